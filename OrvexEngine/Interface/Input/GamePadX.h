// The game pad built from the generic inputs of its context: digital inputs 0 to 13 are the
// buttons, analog inputs 0 to 3 the two sticks' axes (first and second axis of stick 0, then
// of stick 1, each -1..1) and analog inputs 4 and 5 the triggers (0..1). The pad turns every
// input change into its button, stick or trigger event.
#pragma once

#include "OrvexEngine/Interface/Input/ArrayInputDeviceContext.h"
#include "OrvexEngine/Interface/Input/StandardGamePad.h"

class CGamePadX : public CStandardGamePad
{
public:
    // The pad's context: 6 analog and 14 digital inputs with their lists, and the index of
    // the engine pad it reads. Its own read only ages the inputs; implementations read a pad.
    class Context : public TArrayInputDeviceContext<6, 14>
    {
    public:
        static constexpr int STICK_AXES_COUNT = 4;  // analog inputs 0 to 3; 4 and 5 are the triggers

        explicit Context(int32_t iPadIndex);

        // Releases held buttons and sets every stick axis and trigger to 0, firing each list.
        void ResetInputs() override;

        int32_t GetPadIndex() const { return m_iPadIndex; }

    protected:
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
