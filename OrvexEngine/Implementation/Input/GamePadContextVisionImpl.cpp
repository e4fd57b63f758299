#include "OrvexEngine/Implementation/Input/GamePadContextVisionImpl.h"

#include "OrvexEngine/Implementation/Input/EngineInputMap.h"
#include "Platform/Vision/Input/InputDevice.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"
#include "Platform/Vision/Input/InputMap.h"

namespace
{
// Map controls of the analog inputs: each stick axis is the difference of two map controls,
// each trigger one map control.
enum EMapControl
{
    MAP_STICK0_FIRST_PLUS = 16,
    MAP_STICK0_FIRST_MINUS = 17,
    MAP_STICK0_SECOND_PLUS = 14,
    MAP_STICK0_SECOND_MINUS = 15,
    MAP_STICK1_FIRST_PLUS = 20,
    MAP_STICK1_FIRST_MINUS = 21,
    MAP_STICK1_SECOND_PLUS = 18,
    MAP_STICK1_SECOND_MINUS = 19,
    MAP_TRIGGER0 = 22,
    MAP_TRIGGER1 = 23,
};

// Full motor speed.
constexpr float kMotorFullSpeed = 65535.0f;

// Inputs, in storage order (the six analog inputs, then digital inputs 0 to 7), that start
// with one previous value of 0.
constexpr int kInputsWithFirstHistory = 14;

float Clamp01(float fValue)
{
    if (!(fValue > 0.0f))  // also NaN
        return 0.0f;
    return fValue > 1.0f ? 1.0f : fValue;
}
}  // namespace

const int CGamePadContextVisionImpl::kEnginePadControls[MAP_CONTROLS_COUNT] = {
    0, 1, 2, 3, 13, 10, 12, 11, 8, 9, 6, 7, 5, 4,  // buttons 0 to 13
    14, 15, 17, 16,                                // stick 0: second axis +/-, first axis +/-
    18, 19, 21, 20,                                // stick 1: the same
    22, 23,                                        // triggers
};

CGamePadContextVisionImpl::CGamePadContextVisionImpl(int32_t iPadIndex, IVJoypad* pEnginePad)
    : CGamePadX::Context(iPadIndex), m_pInputMap(CreateEngineInputMap(pEnginePad, kEnginePadControls, MAP_CONTROLS_COUNT))
{
    if (!pEnginePad)
        ORVEX_REPORT("CGamePadContextVisionImpl::CGamePadContextVisionImpl", "There is no engine pad %d !", iPadIndex);
    // Every analog input has a previous value from the start.
    for (CAnalogInput& input : m_aAnalogInputs)
        input.PushPrevState(0.0f);
    for (int i = 0; i < kInputsWithFirstHistory - ANALOG_INPUTS_COUNT; ++i)
        m_aDigitalInputs[i].PushPrevState(0);
}

CGamePadContextVisionImpl::~CGamePadContextVisionImpl() = default;

void CGamePadContextVisionImpl::ReadDeviceState(float fDt)
{
    const VInputMap& map = *m_pInputMap;
    for (int32_t i = 0; i < DIGITAL_INPUTS_COUNT; ++i)
        ReadDigitalInput(i, fDt, static_cast<int32_t>(map.GetValue(i)));

    const float afRaw[ANALOG_INPUTS_COUNT] = {
        map.GetValue(MAP_STICK0_FIRST_PLUS) - map.GetValue(MAP_STICK0_FIRST_MINUS),
        map.GetValue(MAP_STICK0_SECOND_PLUS) - map.GetValue(MAP_STICK0_SECOND_MINUS),
        map.GetValue(MAP_STICK1_FIRST_PLUS) - map.GetValue(MAP_STICK1_FIRST_MINUS),
        map.GetValue(MAP_STICK1_SECOND_PLUS) - map.GetValue(MAP_STICK1_SECOND_MINUS),
        map.GetValue(MAP_TRIGGER0),
        map.GetValue(MAP_TRIGGER1),
    };
    for (int32_t i = 0; i < ANALOG_INPUTS_COUNT; ++i)
        ReadAnalogInput(i, fDt, afRaw[i]);
}

void CGamePadContextVisionImpl::SetVibration(float fStrength, float fDuration)
{
    if (m_bVibrationSuspended.load())
        return;
    m_fVibrationStrength.store(Clamp01(fStrength));
    m_fVibrationTimeLeft.store(fDuration);
}

void CGamePadContextVisionImpl::UpdateVibration(float fDt)
{
    if (fDt < PAUSED_STEP)
    {
        m_bVibrationSuspended.store(true);
        SetVibration(0.0f, 0.0f);
        return;
    }
    m_bVibrationSuspended.store(false);
    // Counted down in one exchange, so that a request the game makes meanwhile is not
    // overwritten with the old request's remainder.
    float fLeft = m_fVibrationTimeLeft.load();
    while (fLeft > 0.0f && !m_fVibrationTimeLeft.compare_exchange_weak(fLeft, fLeft - fDt))
    {
    }
    if (fLeft > 0.0f && fLeft - fDt <= 0.0f)
        SetVibration(0.0f, 0.0f);
}

CGamePadWin32ContextVisionImpl::CGamePadWin32ContextVisionImpl(int32_t iPadIndex)
    : CGamePadContextVisionImpl(iPadIndex, VInputDeviceManagerPC::GetPad(iPadIndex))
    , m_pEnginePad(VInputDeviceManagerPC::GetPad(iPadIndex))
{
}

void CGamePadWin32ContextVisionImpl::ReadDeviceState(float fDt)
{
    CGamePadContextVisionImpl::ReadDeviceState(fDt);
    UpdateVibration(fDt);
}

void CGamePadWin32ContextVisionImpl::SetVibration(float fStrength, float fDuration)
{
    CGamePadContextVisionImpl::SetVibration(fStrength, fDuration);
    if (m_pEnginePad)
    {
        const WORD wSpeed = static_cast<WORD>(Clamp01(fStrength) * kMotorFullSpeed);
        m_pEnginePad->SetMotorSpeed(wSpeed, wSpeed);
    }
}
