// The keyboard as 88 digital inputs, one per key (0 released, 1 pressed). It has no analog
// input, yet hands out one inert analog input for any index. The keyboard is never lost and
// never reset.
#pragma once

#include "OrvexEngine/Interface/Input/InputDevice.h"

class CKeyboard : public CInputDevice
{
public:
    class Context : public IInputDeviceContext
    {
    public:
        static constexpr int KEYS_COUNT = 88;

        Context() = default;

        int32_t GetAnalogInputsCount() override { return 0; }
        int32_t GetDigitalInputsCount() override { return KEYS_COUNT; }
        // The single inert analog input and its list, whatever the index.
        CAnalogInput* GetAnalogInput(int32_t) override { return &m_AnalogInput; }
        TAnalogInputFunctors* GetAnalogInputFunctors(int32_t) override { return &m_AnalogFunctors; }
        // Keys by index; null (reported) for an index that does not exist.
        CDigitalInput* GetDigitalInput(int32_t iIndex) override;
        TDigitalInputFunctors* GetDigitalInputFunctors(int32_t iIndex) override;
        // Ages the keys.
        void ReadDeviceState(float fDt) override;
        void ResetInputs() override {}

    protected:
        TDigitalInputFunctors m_aDigitalFunctors[KEYS_COUNT];
        CDigitalInput m_aKeys[KEYS_COUNT];
        TAnalogInputFunctors m_AnalogFunctors;
        CAnalogInput m_AnalogInput;  // never read or changed
    };

    CKeyboard(const char* szName, Context* pContext) : CInputDevice(szName, pContext) {}
};
