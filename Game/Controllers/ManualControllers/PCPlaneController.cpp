/*
 * Turns a local player's keyboard and mouse into steering, throttle, buttons and orders for a
 * cockpit. Each Update first steps the stored key states, then derives the buttons and axes from
 * them, and finally sends the results on. The controller manager decides whether roll and pitch
 * come from the mouse or from keys, while rudder and throttle come from keys either way. Key
 * states, axes and mouse position persist between frames, so Update must run once per frame, and
 * Reset returns them to rest.
 */
#include "Game/Controllers/ManualControllers/PCPlaneController.h"

#include "Game/Controllers/ControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/Player.h"

#include <algorithm>
#include <iterator>

namespace
{
// The keys read every frame, whoever steers; then the keys that only steer without the mouse.
constexpr int32_t ALWAYS_POLLED[] = {
    CConfigData::KEY_STEER_LEFT,       CConfigData::KEY_STEER_RIGHT,         CConfigData::KEY_THROTTLE_UP,
    CConfigData::KEY_THROTTLE_DOWN,    CConfigData::KEY_ORDER_ATTACK_MY_TARGET, CConfigData::KEY_ORDER_ATTACK_ANY_TARGET,
    CConfigData::KEY_ORDER_FOLLOW_ME,  CConfigData::KEY_ORDER_PROTECT_ME,    CConfigData::KEY_BOOST,
    CConfigData::KEY_LANDING_GEAR,     CConfigData::KEY_ACE_MODE,            CConfigData::KEY_SWITCH_TARGET,
    CConfigData::KEY_TARGET_CAMERA,    CConfigData::KEY_TOGGLE_CAMERA};
// The order the buttons go to the cockpit.
constexpr int32_t KEY_BUTTON_ORDER[CB_COUNT] = {0, 1, 2, 4, 3, 6, 5, 7, 8, 9, 10};
// Order keys and the orders they give, in the order they are sent.
struct SOrderKey
{
    int32_t m_iKey;
    ICockpit::ECockpitOrders m_eOrder;
};
constexpr SOrderKey ORDER_KEYS[] = {{CConfigData::KEY_ORDER_ATTACK_MY_TARGET, ICockpit::ECO_ATTACK_MY_TARGET},
                                    {CConfigData::KEY_ORDER_ATTACK_ANY_TARGET, ICockpit::ECO_ATTACK_ANY_TARGET},
                                    {CConfigData::KEY_ORDER_FOLLOW_ME, ICockpit::ECO_FOLLOW_ME},
                                    {CConfigData::KEY_ORDER_PROTECT_ME, ICockpit::ECO_PROTECT_ME}};

float ClampAxis(float f) { return std::min(1.0f, std::max(-1.0f, f)); }

// Null when the global data, the profile data or the profile is missing. Callers then use an
// uninverted y axis and a mouse sensitivity of 1.
const SProfile* PlayerProfile(int32_t iPlayer)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    return pProfiles ? pProfiles->GetProfile(iPlayer) : nullptr;
}
} // namespace

CPCPlaneController::CPCPlaneController(ICockpit* pMode, int32_t iPlayerIndex, const CControllerManager* pManager)
    : CPlaneManualController(pMode, iPlayerIndex), m_pManager(pManager)
{
    // The input adapter comes after Config.xml is read; without it there is nothing to poll and
    // the keys stay unbound.
    if (const CConfigData* pConfig = Adapter() ? GetConfigData() : nullptr)
        m_Controls = pConfig->GetPlayerControls(iPlayerIndex);
}

void CPCPlaneController::Reset()
{
    std::fill(std::begin(m_aiKeys), std::end(m_aiKeys), static_cast<int32_t>(KEY_UP));
    m_fRudder = m_fPitch = m_fRoll = m_fThrottle = m_fMouseX = m_fMouseY = 0.0f;
}

// Pressed and released each last for a single step. A key that is down for two frames and then up
// for two goes pressed, held, released, up. Stepping a key twice in one frame would lose the
// pressed or released state that the buttons and orders wait for.
int32_t CPCPlaneController::NextKeyState(int32_t iState, bool bDown)
{
    const bool bWasDown = iState == KEY_PRESSED || iState == KEY_HELD;
    if (bDown)
        return bWasDown ? KEY_HELD : KEY_PRESSED;
    return bWasDown ? KEY_RELEASED : KEY_UP;
}

float CPCPlaneController::Centre(float fValue, float fRate)
{
    if (fValue > CENTRE_BAND)
        return std::max(0.0f, fValue - fRate);
    if (fValue < -CENTRE_BAND)
        return std::min(0.0f, fValue + fRate);
    if (fValue > -CENTRE_BAND && fValue < CENTRE_BAND)
        return fValue * (1.0f - fRate);
    return fValue;
}

void CPCPlaneController::StepKey(int32_t iState, uint8_t uKeyCode)
{
    const CInputAdapter* pAdapter = Adapter();
    // Key code 0 means unbound and reads as up, as does every key while there is no input adapter.
    const bool bDown = uKeyCode != 0 && pAdapter && pAdapter->IsEngineKeyHeld(uKeyCode);
    m_aiKeys[iState] = NextKeyState(m_aiKeys[iState], bDown);
}

void CPCPlaneController::StepAxis(float& fAxis, int32_t iDownKey, int32_t iUpKey, float fStep) const
{
    // Two separate tests, so that holding both keys cancels out and leaves the axis where it is.
    if (IsDown(iUpKey))
        fAxis += fStep;
    if (IsDown(iDownKey))
        fAxis -= fStep;
}

void CPCPlaneController::CentreAxis(float& fAxis, int32_t iDownKey, int32_t iUpKey, float fRate) const
{
    // Centring waits until both keys are up, otherwise it would work against the key being held.
    if (IsUp(iDownKey) && IsUp(iUpKey))
        fAxis = Centre(fAxis, fRate);
}

void CPCPlaneController::ReadMouse(bool bPointer)
{
    const CInputAdapter* pAdapter = Adapter();
    if (!pAdapter)
        return;
    // The mouse buttons go through the same four states as the keys.
    m_aiKeys[MOUSE_LEFT_STATE] = NextKeyState(m_aiKeys[MOUSE_LEFT_STATE], pAdapter->IsMouseButtonHeld(0));
    m_aiKeys[MOUSE_RIGHT_STATE] = NextKeyState(m_aiKeys[MOUSE_RIGHT_STATE], pAdapter->IsMouseButtonHeld(1));
    // The wheel turned back selects the previous weapon, turned on the next.
    const int32_t iWheel = pAdapter->GetFrameWheelMovement();
    m_abButtons[CB_PREVIOUS_WEAPON] = iWheel < 0;
    m_abButtons[CB_NEXT_WEAPON] = iWheel > 0;
    int32_t iDX = 0;
    int32_t iDY = 0;
    pAdapter->GetFrameMouseMovement(iDX, iDY);
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    pAdapter->GetScreenSize(iWidth, iHeight);
    float fDX = static_cast<float>(iDX);
    float fDY = static_cast<float>(iDY);
    // Stretches vertical movement by the aspect ratio, so crossing the screen's height counts as
    // much as crossing its width. At 1920 by 1080 the factor is about 1.78, and 1080 counts become
    // 1920. The test also avoids dividing by a zero height.
    if (iWidth > 0 && iHeight > 0)
        fDY *= static_cast<float>(iWidth) / static_cast<float>(iHeight);
    const SProfile* pProfile = PlayerProfile(m_iPlayerIndex);
    if (pProfile && pProfile->GetInvertYAxis())
        fDY = -fDY;
    const float fScale = MOUSE_SCALE * (pProfile ? pProfile->m_fMouseSensitivity : 1.0f);
    // Movement adds up to a position that stays put when the mouse stops, like a stick left
    // deflected. Clamping the stored value means that moving back takes effect at once instead of
    // first unwinding an excess.
    m_fMouseX = ClampAxis(m_fMouseX + fDX * fScale);
    m_fMouseY = ClampAxis(m_fMouseY + fDY * fScale);
    // The cockpit is not null here, since Update returns early without one.
    if (bPointer)
        GetCockpit()->SetLook(OrvexVector2f(m_fMouseX, m_fMouseY));
}

void CPCPlaneController::Update(float fDeltaTime)
{
    ICockpit* pCockpit = GetCockpit();
    if (!pCockpit)
        return;
    // Buttons are rebuilt each frame. This has to come before ReadMouse, which already sets the
    // two weapon buttons from the wheel.
    std::fill(std::begin(m_abButtons), std::end(m_abButtons), false);
    // Without a manager both flags are false, and the keys steer.
    const bool bMouse = m_pManager && m_pManager->GetManualControllerType() == CControllerManager::EMCT_KEYBOARD_MOUSE;
    const bool bPointer = m_pManager && m_pManager->GetManualControllerMode() == CControllerManager::EMCM_POINTER;

    for (int32_t iKey : ALWAYS_POLLED)
        StepKey(iKey);
    if (bMouse)
    {
        ReadMouse(bPointer);
    }
    else
    {
        StepKey(CConfigData::KEY_ROLL_LEFT);
        StepKey(CConfigData::KEY_ROLL_RIGHT);
        // Inverted, the pitch keys swap their bindings.
        const SProfile* pProfile = PlayerProfile(m_iPlayerIndex);
        const bool bInvert = pProfile && pProfile->GetInvertYAxis();
        const uint8_t* aKeys = m_Controls.m_aKeyBindings;
        // The swap happens in the binding and not in the state, so the axis code below needs no
        // case for inversion.
        StepKey(CConfigData::KEY_PITCH_UP, aKeys[bInvert ? CConfigData::KEY_PITCH_DOWN : CConfigData::KEY_PITCH_UP]);
        StepKey(CConfigData::KEY_PITCH_DOWN, aKeys[bInvert ? CConfigData::KEY_PITCH_UP : CConfigData::KEY_PITCH_DOWN]);
        StepKey(CConfigData::KEY_PRIMARY_FIRE);
        StepKey(CConfigData::KEY_SECONDARY_FIRE);
        StepKey(CConfigData::KEY_CHANGE_WEAPON);
    }

    // Buttons.
    m_abButtons[CB_PRIMARY_FIRE] = IsDown(CConfigData::KEY_PRIMARY_FIRE);
    // Set already when the wheel turned on.
    m_abButtons[CB_NEXT_WEAPON] =
        m_abButtons[CB_NEXT_WEAPON] || m_aiKeys[CConfigData::KEY_CHANGE_WEAPON] == KEY_PRESSED;
    // Gear and target switching react only in the frame of the press, so holding the key does not
    // repeat them. Ace mode, boost and the target camera stay on while held.
    m_abButtons[CB_LANDING_GEAR] = m_aiKeys[CConfigData::KEY_LANDING_GEAR] == KEY_PRESSED;
    m_abButtons[CB_NEXT_TARGET] = m_aiKeys[CConfigData::KEY_SWITCH_TARGET] == KEY_PRESSED;
    m_abButtons[CB_ACE_MODE] = IsDown(CConfigData::KEY_ACE_MODE);
    m_abButtons[CB_BOOST] = IsDown(CConfigData::KEY_BOOST);
    m_abButtons[CB_TARGET_CAMERA] = IsDown(CConfigData::KEY_TARGET_CAMERA);
    const int32_t iSecondary = m_aiKeys[CConfigData::KEY_SECONDARY_FIRE];
    // A release weapon aims while the button is held and fires when it is let go. Over four frames
    // of pressed, held, held, released it gives nothing, aim, aim, fire. Other weapons fire once
    // on the press and never aim.
    if (IsReleaseWeaponSelected())
    {
        m_abButtons[CB_SECONDARY_FIRE] = iSecondary == KEY_RELEASED;
        m_abButtons[CB_SECONDARY_AIM] = iSecondary == KEY_HELD;
    }
    else
    {
        m_abButtons[CB_SECONDARY_AIM] = false;
        m_abButtons[CB_SECONDARY_FIRE] = iSecondary == KEY_PRESSED;
    }

    // Axes.
    const float fStep = AXIS_RATE * fDeltaTime;
    // Both rates are multiplied by the frame time, so the axes travel at the same speed whatever
    // the frame rate.
    const float fCentre = CENTRE_RATE * fDeltaTime;
    if (!bMouse)
    {
        StepAxis(m_fRoll, CConfigData::KEY_ROLL_LEFT, CConfigData::KEY_ROLL_RIGHT, fStep);
        StepAxis(m_fPitch, CConfigData::KEY_PITCH_DOWN, CConfigData::KEY_PITCH_UP, fStep);
    }
    StepAxis(m_fRudder, CConfigData::KEY_STEER_LEFT, CConfigData::KEY_STEER_RIGHT, fStep);
    StepAxis(m_fThrottle, CConfigData::KEY_THROTTLE_DOWN, CConfigData::KEY_THROTTLE_UP, fStep);
    if (!bMouse)
    {
        CentreAxis(m_fRoll, CConfigData::KEY_ROLL_LEFT, CConfigData::KEY_ROLL_RIGHT, fCentre);
        CentreAxis(m_fPitch, CConfigData::KEY_PITCH_DOWN, CConfigData::KEY_PITCH_UP, fCentre);
    }
    CentreAxis(m_fRudder, CConfigData::KEY_STEER_LEFT, CConfigData::KEY_STEER_RIGHT, fCentre);
    // The throttle centres like the rudder, so letting go of its keys brings it back to 0 instead
    // of holding the setting.
    CentreAxis(m_fThrottle, CConfigData::KEY_THROTTLE_DOWN, CConfigData::KEY_THROTTLE_UP, fCentre);
    if (bMouse)
    {
        // Mouse steering replaces roll and pitch outright. Without the pointer, pitch is the
        // negated mouse y, so 0.4 becomes -0.4.
        m_fRoll = bPointer ? POINTER_ROLL * m_fMouseX : m_fMouseX;
        m_fPitch = bPointer ? POINTER_PITCH * m_fMouseY : -m_fMouseY;
    }
    // The steps above can overshoot, for example 0.95 plus 0.1. The fields carry over to the next
    // frame, so they are clamped themselves and not just the values sent.
    m_fRoll = ClampAxis(m_fRoll);
    m_fPitch = ClampAxis(m_fPitch);
    m_fThrottle = ClampAxis(m_fThrottle);
    m_fRudder = ClampAxis(m_fRudder);
    SendSteering(m_fRoll, m_fPitch, m_fRudder, fDeltaTime);
    SendThrottle(m_fThrottle);

    // Key states were stepped even without the buttons channel. A key already held when the
    // channel comes back therefore reads as held and does not trigger a late press.
    if (!(GetControlBits() & CONTROL_BUTTONS))
        return;
    // Buttons that are off are sent too, which is how the cockpit learns of a release.
    for (int32_t iButton : KEY_BUTTON_ORDER)
        pCockpit->SetButton(iButton, m_abButtons[iButton]);
    // Order keys pressed in the same frame are all sent, one after another.
    for (const SOrderKey& order : ORDER_KEYS)
        if (m_aiKeys[order.m_iKey] == KEY_PRESSED)
            pCockpit->SetOrder(order.m_eOrder);
    if (m_aiKeys[CConfigData::KEY_TOGGLE_CAMERA] == KEY_PRESSED)
        if (CBasePlane* pPlane = pCockpit->GetPlane())
            if (IPlanePlayer* pPlayer = pPlane->GetPlayer())
                pPlayer->CycleCameraView();
}
