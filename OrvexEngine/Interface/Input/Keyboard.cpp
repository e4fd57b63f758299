/*
 * Hands out key inputs and event lists by checked index; index 88 is reported and yields null.
 */
#include "OrvexEngine/Interface/Input/Keyboard.h"

IInputDeviceContext::CDigitalInput* CKeyboard::Context::GetDigitalInput(int32_t iIndex)
{
    if (iIndex >= 0 && iIndex < KEYS_COUNT)
        return &m_aKeys[iIndex];
    ORVEX_REPORT("CKeyboard::Context::GetDigitalInput", "There is no key %d !", iIndex);
    return nullptr;
}

IInputDeviceContext::TDigitalInputFunctors* CKeyboard::Context::GetDigitalInputFunctors(int32_t iIndex)
{
    if (iIndex >= 0 && iIndex < KEYS_COUNT)
        return &m_aDigitalFunctors[iIndex];
    ORVEX_REPORT("CKeyboard::Context::GetDigitalInputFunctors", "There is no key %d !", iIndex);
    return nullptr;
}

void CKeyboard::Context::ReadDeviceState(float fDt)
{
    // Adds fDt to each key's time in state; the values stay as they are and no list fires.
    for (CDigitalInput& key : m_aKeys)
        key.Update(fDt);
}
