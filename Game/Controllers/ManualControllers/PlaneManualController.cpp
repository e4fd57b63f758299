/*
 * Turns a player's game and analog signals into cockpit buttons, orders, steering and throttle.
 * The signal handlers mostly just store flags and analog values; wingman orders alone go out at
 * once. The frame's update then writes the stored flags to the cockpit and clears the pulses. The
 * pad and joystick classes run that shared update first, then work out their four stick values and
 * send them. Control bits decide what reaches the cockpit, so input is still tracked while another
 * controller flies.
 */
#include "Game/Controllers/ManualControllers/PlaneManualController.h"

#include "Game/Objects/Planes/BasePlane.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// The order the buttons go to the cockpit, with and without the device.
constexpr int32_t SIGNAL_BUTTON_ORDER[CB_COUNT] = {0, 1, 3, 4, 2, 6, 5, 7, 8, 9, 10};
// The one-frame pulses of the signals.
constexpr int32_t SIGNAL_PULSES[] = {1, 3, 4, 7, 2};
// Game signals 8 .. 11 on press: these orders.
constexpr ICockpit::ECockpitOrders SIGNAL_ORDERS[4] = {ICockpit::ECO_ATTACK_MY_TARGET, ICockpit::ECO_FOLLOW_ME,
                                                       ICockpit::ECO_PROTECT_ME, ICockpit::ECO_ATTACK_ANY_TARGET};

float ClampUnit(float f) { return std::min(1.0f, std::max(-1.0f, f)); }
} // namespace

CPlaneManualController::CPlaneManualController(ICockpit* pMode, int32_t iPlayerIndex)
    : CManualController(iPlayerIndex)
{
    SetCockpit(pMode);
    if (pMode)
        pMode->SetOrder(ICockpit::ECO_NONE);
    // Binding does not wait for a cockpit: with pMode null the signals are stored already, and
    // Update sends nothing until a cockpit is set.
    Bind(iPlayerIndex);
}

CPlaneManualController::~CPlaneManualController() { Unbind(); }

CInputAdapter* CPlaneManualController::Adapter()
{
    return CInputAdapter::IsCreated() ? CInputAdapter::GetInstance() : nullptr;
}

// Without an adapter, or with a player outside 0 .. PLAYERS - 1, nothing is bound and
// m_iBoundPlayer stays as it was, which is -1 at construction and after Unbind.
void CPlaneManualController::Bind(int32_t iPlayer)
{
    CInputAdapter* pAdapter = Adapter();
    if (!pAdapter || iPlayer < 0 || iPlayer >= CInputAdapter::PLAYERS)
        return;
    CInputAdapter::CPlayerInputAdapter& player = pAdapter->GetPlayer(iPlayer);
    for (auto& signal : player.m_aGameSignals)
        signal.Bind(this, &CPlaneManualController::OnGameSignal);
    for (auto& signal : player.m_aGameAnalogSignals)
        signal.Bind(this, &CPlaneManualController::OnAnalogSignal);
    m_iBoundPlayer = iPlayer;
}

void CPlaneManualController::Unbind()
{
    // The handlers come off the player they were bound to, not m_iPlayerIndex, which
    // SetPlayerIndex has already changed by now. With the adapter gone only the index is cleared.
    CInputAdapter* pAdapter = Adapter();
    if (pAdapter && m_iBoundPlayer >= 0)
    {
        for (int32_t i = 0; i < CInputAdapter::GAME_SIGNALS; ++i)
            pAdapter->RemoveGameSignalListener(i, m_iBoundPlayer, this);
        for (int32_t i = 0; i < CInputAdapter::ANALOG_GAME_SIGNALS; ++i)
            pAdapter->RemoveGameAnalogSignalListener(i, m_iBoundPlayer, this);
    }
    m_iBoundPlayer = -1;
}

void CPlaneManualController::SetPlayerIndex(int32_t iPlayerIndex)
{
    m_iPlayerIndex = iPlayerIndex;
    if (iPlayerIndex == m_iBoundPlayer)
        return;
    Unbind();
    Bind(iPlayerIndex);
}

void CPlaneManualController::ResetActions()
{
    std::fill(std::begin(m_abFlags), std::end(m_abFlags), false);
    if (GetCockpit())
        GetCockpit()->SetOrder(ICockpit::ECO_NONE);
    std::fill(std::begin(m_afAnalog), std::end(m_afAnalog), 0.0f);
    m_fLongPressTime = 0.0f;
}

// A missing cockpit, plane or weapon counts as an ordinary weapon, so the fire flag then follows
// the press.
bool CPlaneManualController::IsReleaseWeaponSelected()
{
    CBasePlane* pPlane = GetCockpit() ? GetCockpit()->GetPlane() : nullptr;
    IWeapon* pWeapon = pPlane ? pPlane->GetWeapon(pPlane->GetSecondWeapon()) : nullptr;
    return pWeapon && (pWeapon->GetWeaponType() == EWT_BOMB || pWeapon->GetWeaponType() == EWT_TORPEDO);
}

void CPlaneManualController::OnGameSignal(const CInputAdapter::SGameSignalEvent& signal)
{
    const bool bPressed = signal.m_iState == CInputAdapter::SIGNAL_PRESSED;
    switch (signal.m_iId)
    {
    case 0: m_abFlags[CB_PRIMARY_FIRE] = bPressed; break;
    case 1:
        // Bombs and torpedoes go on release, after the aim held with the press.
        if (!IsReleaseWeaponSelected())
            m_abFlags[CB_SECONDARY_FIRE] = bPressed;
        else if (!bPressed)
            m_abFlags[CB_SECONDARY_FIRE] = true;
        // The aim flag follows the press for either kind of weapon. With a bomb, pressing sets
        // this flag alone; letting go clears it and sets the fire flag.
        m_abFlags[CB_SECONDARY_AIM] = bPressed;
        break;
    case 2:
        if (bPressed)
            m_abFlags[CB_NEXT_WEAPON] = true;
        break;
    case 3:
        if (bPressed)
            m_abFlags[CB_LANDING_GEAR] = true;
        break;
    case 4: m_abFlags[CB_ACE_MODE] = bPressed; break;
    case 5:
        if (bPressed)
        {
            m_bLongPressHeld = true;
        }
        else
        {
            // A release after 0.5 s picks the next target, and so does one at exactly 0.75 s.
            // After a longer hold Update has already set the attacker-target flag, so the release
            // adds nothing.
            if (m_fLongPressTime <= LONG_PRESS_TIME)
                m_abFlags[CB_NEXT_TARGET] = true;
            m_bLongPressHeld = false;
        }
        m_fLongPressTime = 0.0f;
        break;
    case 6: m_abFlags[CB_BOOST] = bPressed; break;
    case 7: m_abFlags[CB_TARGET_CAMERA] = bPressed; break;
    case 8:
    case 9:
    case 10:
    case 11:
        // Orders bypass the flags and go straight to the cockpit, once per press: signal 9 gives
        // SIGNAL_ORDERS[1], follow me.
        if (bPressed && (GetControlBits() & CONTROL_BUTTONS) && GetCockpit())
            GetCockpit()->SetOrder(SIGNAL_ORDERS[signal.m_iId - 8]);
        break;
    default: break;
    }
}

void CPlaneManualController::OnAnalogSignal(const CInputAdapter::SGameAnalogSignal& signal)
{
    if (signal.m_iId >= 0 && signal.m_iId < CInputAdapter::ANALOG_GAME_SIGNALS)
        m_afAnalog[signal.m_iId] = signal.m_fValue;
}

void CPlaneManualController::Update(float fDeltaTime)
{
    ICockpit* pCockpit = GetCockpit();
    if (!pCockpit)
        return;
    const CInputAdapter* pAdapter = Adapter();
    if (pAdapter && pAdapter->IsPlayerDeviceActive(m_iPlayerIndex))
    {
        if (m_bLongPressHeld)
        {
            m_fLongPressTime += fDeltaTime;
            m_abFlags[CB_ATTACKER_TARGET] = m_fLongPressTime > LONG_PRESS_TIME;
        }
        else
        {
            m_abFlags[CB_ATTACKER_TARGET] = false;
        }
        if (GetControlBits() & CONTROL_BUTTONS)
        {
            for (int32_t iButton : SIGNAL_BUTTON_ORDER)
                pCockpit->SetButton(iButton, m_abFlags[iButton]);
        }
        else
        {
            // The other buttons are left alone without the button bit, but boost is let go, so one
            // held when the bit was taken away does not stay on.
            pCockpit->SetButton(CB_BOOST, false);
        }
        // Cleared even when the bit kept them from the cockpit; otherwise an old press would take
        // effect as soon as the bit came back.
        for (int32_t iButton : SIGNAL_PULSES)
            m_abFlags[iButton] = false;
        return;
    }
    // No device: everything let go.
    SendSteering(0.0f, 0.0f, 0.0f, fDeltaTime);
    SendThrottle(0.0f);
    if (GetControlBits() & CONTROL_BUTTONS)
        for (int32_t iButton : SIGNAL_BUTTON_ORDER)
            pCockpit->SetButton(iButton, false);
    m_bLongPressHeld = false;
    m_fLongPressTime = 0.0f;
}

void CPlaneManualController::SendSteering(float fRoll, float fPitch, float fRudder, float fDeltaTime)
{
    // Returning here also stops the steering times, so input held back by the bits is not counted.
    // Beyond that only size matters: -0.5 counts like 0.5, while 0.005 is sent but adds no time.
    if (!(GetControlBits() & CONTROL_STEERING) || !GetCockpit())
        return;
    GetCockpit()->SetSteering(OrvexVector2f(fRoll, fPitch), fRudder);
    m_SteeringTimes.m_fRoll += std::fabs(fRoll) >= STEERING_INPUT_MIN ? fDeltaTime : 0.0f;
    m_SteeringTimes.m_fPitch += std::fabs(fPitch) >= STEERING_INPUT_MIN ? fDeltaTime : 0.0f;
    m_SteeringTimes.m_fRudder += std::fabs(fRudder) >= STEERING_INPUT_MIN ? fDeltaTime : 0.0f;
}

void CPlaneManualController::SendThrottle(float fThrottle)
{
    // Stored before the bit is tested, so GetThrottleInput, which the manager's automatic throttle
    // reads, tells what the player asks for even when it is not sent.
    m_fThrottleInput = fThrottle;
    if ((GetControlBits() & CONTROL_THROTTLE) && GetCockpit())
        GetCockpit()->SetThrottle(fThrottle);
}

// ---------------------------------------------------------------------------------------------
// Pad and joystick

float CStandardPadPlaneController::Follow(float fValue, float fTarget, float fRate)
{
    // fRate is already multiplied by the frame time. From 0 towards 1 at 0.16 the gap is large, so
    // the step is 0.25 x 0.16 = 0.04, and the next is 0.29 x 0.16 = 0.046. The 0.25 lets a value
    // leave 0 at all. With a gap of 0.1 the step is 0.1 x 0.16 = 0.016.
    const float fGap = fTarget - fValue;
    if (fGap > fRate)
        fValue += (std::fabs(fValue) + 0.25f) * fRate;
    else if (fGap < -fRate)
        fValue -= (std::fabs(fValue) + 0.25f) * fRate;
    else
        fValue += fGap * fRate;
    return ClampUnit(fValue);
}

void CStickPlaneController::Reset()
{
    m_fX = m_fY = m_fRudder = m_fThrottle = 0.0f;
}

void CStickPlaneController::UpdateStick(float fDeltaTime)
{
    CPlaneManualController::Update(fDeltaTime);
    const CInputAdapter* pAdapter = Adapter();
    // The base update reports nothing back, so its tests are repeated. Without the device it has
    // already sent zeros, which the stored stick values must not overwrite.
    if (!GetCockpit() || !pAdapter || !pAdapter->IsPlayerDeviceActive(m_iPlayerIndex))
        return;
    NextStick(fDeltaTime);
    SendSteering(m_fX, m_fY, m_fRudder, fDeltaTime);
    SendThrottle(m_fThrottle);
}

void CStandardPadPlaneController::NextStick(float fDeltaTime)
{
    // At a frame of 0.016 s this is 0.16. Squaring the targets gives finer control near the
    // centre: a stick at 0.5 aims for 0.25, one at -0.5 for -0.25.
    const float fRate = PAD_FOLLOW_RATE * fDeltaTime;
    m_fX = Follow(m_fX, SignedSquare(m_afAnalog[2]), fRate);
    m_fY = Follow(m_fY, SignedSquare(m_afAnalog[1]), fRate);
    m_fRudder = Follow(m_fRudder, SignedSquare(m_afAnalog[0]), fRate);
    m_fThrottle = Follow(m_fThrottle, SignedSquare(m_afAnalog[3]), fRate);
}

void CStandardJoystickPlaneController::NextStick(float /*fDeltaTime*/)
{
    // No smoothing, so the frame time is unused: an axis at 0.5 gives roll 0.5 at once, but pitch
    // 0.25.
    m_fRudder = ClampUnit(m_afAnalog[0]);
    m_fThrottle = ClampUnit(m_afAnalog[3]);
    m_fX = ClampUnit(m_afAnalog[2]);
    m_fY = ClampUnit(SignedSquare(m_afAnalog[1]));
}
