// The game pad built from the generic inputs of its context: digital inputs 0 to 13 are the
// buttons, analog inputs 0 to 3 the two sticks' axes (first and second axis of stick 0, then
// of stick 1, each -1..1) and analog inputs 4 and 5 the triggers (0..1). The pad turns every
// input change into its button, stick or trigger event.
#pragma once

#include "OrvexEngine/Interface/Input/StandardGamePad.h"

class CGamePadX : public CStandardGamePad
{
public:
    // The pad's context: 6 analog and 14 digital inputs with their lists, and the index of
    // the engine pad it reads. Its own read only ages the inputs; implementations read a pad.
    class Context : public IInputDeviceContext
    {
    public:
        static constexpr int ANALOG_INPUTS_COUNT = 6;
        static constexpr int DIGITAL_INPUTS_COUNT = 14;
        static constexpr int STICK_AXES_COUNT = 4;  // analog inputs 0 to 3; 4 and 5 are the triggers

        explicit Context(int32_t iPadIndex);

        int32_t GetAnalogInputsCount() override { return ANALOG_INPUTS_COUNT; }
        int32_t GetDigitalInputsCount() override { return DIGITAL_INPUTS_COUNT; }
        // Inputs and lists by index; null (reported) for an index that does not exist.
        CAnalogInput* GetAnalogInput(int32_t iIndex) override;
        CDigitalInput* GetDigitalInput(int32_t iIndex) override;
        TAnalogInputFunctors* GetAnalogInputFunctors(int32_t iIndex) override;
        TDigitalInputFunctors* GetDigitalInputFunctors(int32_t iIndex) override;
        void ReadDeviceState(float fDt) override;
        // Releases held buttons and sets every stick axis and trigger to 0, firing each list.
        void ResetInputs() override;

        int32_t GetPadIndex() const { return m_iPadIndex; }

    protected:
        CAnalogInput m_aAnalogInputs[ANALOG_INPUTS_COUNT];
        CDigitalInput m_aDigitalInputs[DIGITAL_INPUTS_COUNT];
        TAnalogInputFunctors m_aAnalogFunctors[ANALOG_INPUTS_COUNT];
        TDigitalInputFunctors m_aDigitalFunctors[DIGITAL_INPUTS_COUNT];
        int32_t m_iPadIndex;
    };

    // Subscribes to the context's lists. The context belongs to the concrete pad, which
    // deletes it (with its lists) in its destructor.
    CGamePadX(const char* szName, Context* pContext);

private:
    void OnButtonChanged(const IInputDeviceContext::SDigitalInputStateChangeInfo& info);
    void OnStickChanged(const IInputDeviceContext::SAnalogInputStateChangeInfo& info);
    void OnTriggerChanged(const IInputDeviceContext::SAnalogInputStateChangeInfo& info);
};
