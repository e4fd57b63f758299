/*
 * Turns a player's keys or pad sticks into four steering values and hands them to the paratrooper.
 * The manager owns one manual controller and updates it through a separate active pointer, which
 * is set only while the player holds the controls. Each controller fills its own values from the
 * input adapter or its device, then passes them on through the shared Write. Changing the type
 * destroys the old controller, so the active pointer is dropped first and set again from the
 * stored control owner.
 */
#include "Game/Objects/Paratrooper/ParatrooperControllerManager.h"

#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "OrvexEngine/Interface/Input/StandardGamePad.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>

namespace
{
// One value's pair of keys: the first held moves it by its sign, else the second by its own.
struct SParatrooperKeys
{
    uint8_t m_uFirst;
    float m_fFirstSign;
    uint8_t m_uSecond;
    float m_fSecondSign;
};

// Row i drives value i, so the order of the rows must match the steering indices. Rows 0 and 1 are
// the pair CParatrooperControl reads for the glide.
constexpr SParatrooperKeys PARATROOPER_KEYS[CParatrooperManualController::STEERING_VALUES] = {
    {CParatrooperPCController::KEY_LEFT, -1.0f, CParatrooperPCController::KEY_RIGHT, 1.0f},
    {CParatrooperPCController::KEY_UP, 1.0f, CParatrooperPCController::KEY_DOWN, -1.0f},
    {CParatrooperPCController::KEY_A, -1.0f, CParatrooperPCController::KEY_D, 1.0f},
    {CParatrooperPCController::KEY_W, 1.0f, CParatrooperPCController::KEY_S, -1.0f},
};

CInputAdapter* ParatrooperInput() { return CInputAdapter::IsCreated() ? CInputAdapter::GetInstance() : nullptr; }
} // namespace

void CParatrooperManualController::Write()
{
    for (int i = 0; i < STEERING_VALUES; ++i)
    {
        // The clamped value is stored back, so a key held long does not pile up beyond 1 and a
        // reversal takes effect at once.
        m_afValues[i] = std::clamp(m_afValues[i], -1.0f, 1.0f);
        m_pParatrooper->SetSteering(i, m_afValues[i]);
    }
}

void CParatrooperPCController::Update(float fDeltaTime)
{
    const CInputAdapter* pInput = ParatrooperInput();
    for (int i = 0; i < STEERING_VALUES; ++i)
    {
        const SParatrooperKeys& keys = PARATROOPER_KEYS[i];
        // At 4 a second a value goes from 0 to 1 in 0.25 s, and from -1 to 1 in 0.5 s.
        if (pInput && pInput->IsEngineKeyHeld(keys.m_uFirst))
            m_afValues[i] += keys.m_fFirstSign * KEY_RATE * fDeltaTime;
        else if (pInput && pInput->IsEngineKeyHeld(keys.m_uSecond))
            m_afValues[i] += keys.m_fSecondSign * KEY_RATE * fDeltaTime;
        else
            m_afValues[i] *= 1.0f - DECAY_RATE * fDeltaTime;
    }
    Write();
}

CParatrooperXBoxController::CParatrooperXBoxController(CParatrooper* pParatrooper, int32_t iPlayer)
    : CParatrooperManualController(pParatrooper, iPlayer)
{
    TakeDevice();
}

void CParatrooperXBoxController::SetPlayer(int32_t iPlayer)
{
    // The same player keeps the device already taken; it is not looked up again.
    if (iPlayer == m_iPlayerIndex)
        return;
    // Must be set before TakeDevice, which looks the device up by this index.
    m_iPlayerIndex = iPlayer;
    TakeDevice();
}

void CParatrooperXBoxController::TakeDevice()
{
    CInputAdapter* pInput = ParatrooperInput();
    m_Device = pInput ? pInput->GetPlayerDevice(m_iPlayerIndex) : TInputDeviceHandle();
    m_bValid = m_Device.GetIndex() != -1 || m_Device.GetIdentity() != -1;
}

void CParatrooperXBoxController::Update(float /*fDeltaTime*/)
{
    // Returns before Write, so the paratrooper keeps the steering it last had.
    if (!m_bValid)
        return;
    // A pad's sticks are read whole (the polling thread may move them); a device that is no pad
    // (the keyboard of a keyboard set), or a pad gone since, reads 0.
    OrvexVector2f vFirst(0.0f, 0.0f), vSecond(0.0f, 0.0f);
    if (auto* pPad = dynamic_cast<CStandardGamePad*>(m_Device.GetDevice()))
    {
        vFirst = pPad->GetStick(0);
        vSecond = pPad->GetStick(1);
    }
    // Sticks are absolute positions, so no time step is needed: a second stick at (0.5, -0.2)
    // gives values 0 and 1 as -0.5 and -0.2.
    m_afValues[0] = -vSecond.x;
    m_afValues[1] = vSecond.y;
    m_afValues[2] = vFirst.x;
    m_afValues[3] = -vFirst.y;
    Write();
}

CParatrooperControllerManager::CParatrooperControllerManager(CParatrooper* pOwner) : m_pOwner(pOwner)
{
    m_pManual.reset(new CParatrooperPCController(pOwner, 0));
}

CParatrooperControllerManager::~CParatrooperControllerManager() = default;

void CParatrooperControllerManager::Update(float fDt)
{
    if (m_pActive)
        m_pActive->Update(fDt);
}

void CParatrooperControllerManager::SetControlOwner(int32_t iOwner)
{
    m_iControlOwner = iOwner;
    // An owner other than 0, 1 or 3 leaves the active pointer as it was.
    if (iOwner == 0 || iOwner == 3)
        m_pActive = nullptr;
    else if (iOwner == 1)
        m_pActive = m_pManual.get();
}

void CParatrooperControllerManager::SetManualControllerType(int32_t iType)
{
    if (iType == m_iControllerType)
        return;
    m_iControllerType = iType;
    // Cleared before the controller it may point to is destroyed.
    m_pActive = nullptr;
    m_pManual.reset();
    switch (iType)
    {
    case EMCT_PAD:
    case EMCT_JOYSTICK:
        m_pManual.reset(new CParatrooperXBoxController(m_pOwner, m_iPlayer));
        break;
    case EMCT_KEYBOARD:
    case EMCT_KEYBOARD_MOUSE:
        // The fixed keys serve a keyboard-and-mouse player as well as a keyboard one.
        m_pManual.reset(new CParatrooperPCController(m_pOwner, m_iPlayer));
        break;
    default:
        ORVEX_REPORT("CParatrooperControllerManager::SetManualControllerType", "Unknown controller type !");
        break;
    }
    // Makes the new controller active if the player already holds the controls; after an unknown
    // type there is none, and updates do nothing.
    SetControlOwner(m_iControlOwner);
    SetPlayer(m_iPlayer);
}

void CParatrooperControllerManager::SetPlayer(int32_t iPlayer)
{
    m_iPlayer = iPlayer;
    if (m_pManual)
        m_pManual->SetPlayer(iPlayer);
}
