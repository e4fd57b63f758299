// The uniform model of every input device (game pad, keyboard, mouse): a context with
// numbered analog inputs (floats) and digital inputs (integers, 0 released and 1 pressed).
// Each input keeps its value, how long it has held it and its last ten values, and has its
// own event list that the context fires, on the polling thread, whenever the value changes.
// A context owns its inputs and lists; no list owns its subscribers. The devices' contexts
// keep theirs in arrays (TArrayInputDeviceContext).
#pragma once

#include "OrvexEngine/Interface/Useful/Fifo.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstdint>

class IInputDeviceContext
{
public:
    // One input: its range (descriptive only: nothing clamps to it), its value, the time it
    // has held that value and the values it held before.
    template <class T>
    class TInput
    {
    public:
        // A value the input held and for how long.
        struct SPrevStateInfo
        {
            T m_Value;
            float m_fTime;  // s
        };

        // Live history entries kept; a change beyond them drops the oldest.
        static constexpr int HISTORY_LENGTH = 10;

        TInput(T maximum, T minimum) : m_Maximum(maximum), m_Minimum(minimum), m_History(HISTORY_LENGTH, 1.5f) {}
        virtual ~TInput() = default;

        // Ages the value by dt seconds.
        virtual void Update(float fDt) { m_fTimeInState += fDt; }

        // Records a change of value: the value held so far goes into the history with its
        // time, then the input takes the new value and its time restarts.
        void PushPrevState(T newValue)
        {
            if (m_History.GetCount() == HISTORY_LENGTH)
                m_History.PopFront();
            m_History.Push(SPrevStateInfo{m_Value, m_fTimeInState});
            m_Value = newValue;
            m_fTimeInState = 0.0f;
        }

        // Value and time of the n-th newest history entry (0 = the one pushed last). An n
        // outside the live entries is reported and reads as a zero entry.
        T GetPrevStateValue(int n) const { return CheckHistoryIndex(n) ? m_History.GetNewest(n).m_Value : T(); }
        float GetPrevStateTime(int n) const { return CheckHistoryIndex(n) ? m_History.GetNewest(n).m_fTime : 0.0f; }
        int GetPrevStatesCount() const { return m_History.GetCount(); }
        const TFifo<SPrevStateInfo>& GetHistory() const { return m_History; }

        T GetValue() const { return m_Value; }
        T GetMaximum() const { return m_Maximum; }
        T GetMinimum() const { return m_Minimum; }
        float GetTimeInState() const { return m_fTimeInState; }  // s

    private:
        bool CheckHistoryIndex(int n) const
        {
            if (n >= 0 && n < m_History.GetCount())
                return true;
            ORVEX_REPORT("IInputDeviceContext::TInput::GetPrevState", "History entry %d asked, %d kept !", n,
                         m_History.GetCount());
            return false;
        }

        T m_Maximum;
        T m_Minimum;
        T m_Value = T();
        TFifo<SPrevStateInfo> m_History;  // oldest first
        float m_fTimeInState = 0.0f;      // s since the value last changed
    };

    class CAnalogInput : public TInput<float>
    {
    public:
        explicit CAnalogInput(float fMaximum = 1.0f, float fMinimum = 0.0f) : TInput<float>(fMaximum, fMinimum) {}
    };

    class CDigitalInput : public TInput<int32_t>
    {
    public:
        CDigitalInput() : TInput<int32_t>(1, 0) {}
    };

    // Change events, passed by const reference.
    struct SDigitalInputStateChangeInfo
    {
        int32_t m_iIndex;         // the digital input's index in its context
        CDigitalInput* m_pInput;
    };

    struct SAnalogInputStateChangeInfo
    {
        int32_t m_iIndex;         // the analog input's index in its context
        CAnalogInput* m_pInput;
    };

    typedef TFunctorArrayOneArg<const SAnalogInputStateChangeInfo&> TAnalogInputFunctors;
    typedef TFunctorArrayOneArg<const SDigitalInputStateChangeInfo&> TDigitalInputFunctors;

    IInputDeviceContext() = default;
    IInputDeviceContext(const IInputDeviceContext&) = delete;
    IInputDeviceContext& operator=(const IInputDeviceContext&) = delete;

    virtual ~IInputDeviceContext() = default;
    virtual int32_t GetAnalogInputsCount() = 0;
    virtual int32_t GetDigitalInputsCount() = 0;
    // Inputs by index; the caller keeps the index below the count.
    virtual CAnalogInput* GetAnalogInput(int32_t iIndex) = 0;
    virtual CDigitalInput* GetDigitalInput(int32_t iIndex) = 0;
    // The event list of one input.
    virtual TAnalogInputFunctors* GetAnalogInputFunctors(int32_t iIndex) = 0;
    virtual TDigitalInputFunctors* GetDigitalInputFunctors(int32_t iIndex) = 0;
    // Reads the device, updates every input and fires the lists of those that changed.
    virtual void ReadDeviceState(float fDt) = 0;
    // Strength 0..1, duration in s; only game pads vibrate.
    virtual void SetVibration(float fStrength, float fDuration)
    {
        (void)fStrength;
        (void)fDuration;
    }
    // Brings the inputs to rest and fires their lists (game pads; others do nothing).
    virtual void ResetInputs() = 0;
};
