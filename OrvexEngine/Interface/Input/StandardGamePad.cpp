/*
 * Holds the stored pad states and gives checked access to them. Each indexed getter passes through
 * CheckIndex first and answers a bad index with a neutral value, so the arrays are never read out
 * of range. Vibration is handed on to the context.
 */
#include "OrvexEngine/Interface/Input/StandardGamePad.h"

CStandardGamePad::CStandardGamePad(const char* szName, IInputDeviceContext* pContext) : CInputDevice(szName, pContext)
{
    // Before C++20 a default-constructed atomic has no defined value, so each state is set by
    // hand.
    for (std::atomic<uint8_t>& bButton : m_abButtons)
        bButton.store(0);
    for (std::atomic<float>& fTrigger : m_afTriggers)
        fTrigger.store(0.0f);
}

bool CStandardGamePad::CheckIndex(int32_t iIndex, int32_t iCount, const char* szMethod) const
{
    if (iIndex >= 0 && iIndex < iCount)
        return true;
    // For the fourteen buttons, index 14 is reported as out of range 0..13.
    ORVEX_REPORT(szMethod, "Index %d out of range 0..%d !", iIndex, iCount - 1);
    return false;
}

bool CStandardGamePad::IsButtonPressed(int32_t iButton)
{
    return CheckIndex(iButton, BUTTONS_COUNT, "CStandardGamePad::IsButtonPressed") && m_abButtons[iButton].load() != 0;
}

OrvexVector2f CStandardGamePad::GetStick(int32_t iStick)
{
    return CheckIndex(iStick, STICKS_COUNT, "CStandardGamePad::GetStick") ? m_avSticks[iStick].Load() : OrvexVector2f();
}

float CStandardGamePad::GetTrigger(int32_t iTrigger)
{
    return CheckIndex(iTrigger, TRIGGERS_COUNT, "CStandardGamePad::GetTrigger") ? m_afTriggers[iTrigger].load() : 0.0f;
}

CStandardGamePad::TPadButtonFunctors* CStandardGamePad::GetButtonFunctors(int32_t iButton)
{
    return CheckIndex(iButton, BUTTONS_COUNT, "CStandardGamePad::GetButtonFunctors") ? &m_aButtonFunctors[iButton] : nullptr;
}

void CStandardGamePad::SetVibration(float fStrength, float fDuration)
{
    // Without a context the request is dropped silently.
    if (m_pContext)
        m_pContext->SetVibration(fStrength, fDuration);
}
