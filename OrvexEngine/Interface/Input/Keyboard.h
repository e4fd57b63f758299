// The keyboard as 88 digital inputs, one per key (0 released, 1 pressed). It has no analog
// input, yet hands out one inert analog input for any index. The keyboard is never lost and
// never reset.
#pragma once

#include "OrvexEngine/Interface/Input/ArrayInputDeviceContext.h"
#include "OrvexEngine/Interface/Input/InputDevice.h"

class CKeyboard : public CInputDevice
{
public:
    // The keyboard's context: the keys with their lists and the inert analog input. Its own
    // read only ages the keys.
    class Context : public TArrayInputDeviceContext<0, 88>
    {
    public:
        static constexpr int KEYS_COUNT = DIGITAL_INPUTS_COUNT;

        Context() : TArrayInputDeviceContext("CKeyboard::Context") {}

        // The single inert analog input and its list, whatever the index.
        CAnalogInput* GetAnalogInput(int32_t) override { return &m_AnalogInput; }
        TAnalogInputFunctors* GetAnalogInputFunctors(int32_t) override { return &m_AnalogFunctors; }
        void ResetInputs() override {}

    protected:
        TAnalogInputFunctors m_AnalogFunctors;
        CAnalogInput m_AnalogInput;  // never read or changed
    };

    CKeyboard(const char* szName, Context* pContext) : CInputDevice(szName, pContext) {}
};
