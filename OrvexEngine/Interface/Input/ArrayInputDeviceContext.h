// The input device context of every device here (pad, keyboard, mouse): ANALOG_COUNT analog
// and DIGITAL_COUNT digital inputs in fixed arrays, each input with its own event list. It
// hands out inputs and lists by index (null for an index that does not exist, reported under
// the name of the device's context class), its own read only ages every input (digital ones
// first), and it gives implementations the read step of one input.
#pragma once

#include "OrvexEngine/Interface/Input/InputDeviceContext.h"

#include <array>
#include <cstddef>

// Reports an index outside 0..iCount-1 as "szClassName::szMethod"; true for a valid index.
bool CheckInputDeviceContextIndex(const char* szClassName, const char* szMethod, int32_t iIndex, int32_t iCount);

template <int ANALOG_COUNT, int DIGITAL_COUNT>
class TArrayInputDeviceContext : public IInputDeviceContext
{
public:
    static constexpr int ANALOG_INPUTS_COUNT = ANALOG_COUNT;
    static constexpr int DIGITAL_INPUTS_COUNT = DIGITAL_COUNT;

    int32_t GetAnalogInputsCount() override { return ANALOG_COUNT; }
    int32_t GetDigitalInputsCount() override { return DIGITAL_COUNT; }
    CAnalogInput* GetAnalogInput(int32_t iIndex) override { return At(m_aAnalogInputs, iIndex, "GetAnalogInput"); }
    CDigitalInput* GetDigitalInput(int32_t iIndex) override { return At(m_aDigitalInputs, iIndex, "GetDigitalInput"); }
    TAnalogInputFunctors* GetAnalogInputFunctors(int32_t iIndex) override
    {
        return At(m_aAnalogFunctors, iIndex, "GetAnalogInputFunctors");
    }
    TDigitalInputFunctors* GetDigitalInputFunctors(int32_t iIndex) override
    {
        return At(m_aDigitalFunctors, iIndex, "GetDigitalInputFunctors");
    }
    // Ages every input; implementations read their device instead.
    void ReadDeviceState(float fDt) override
    {
        for (CDigitalInput& input : m_aDigitalInputs)
            input.Update(fDt);
        for (CAnalogInput& input : m_aAnalogInputs)
            input.Update(fDt);
    }

protected:
    // szClassName ("CGamePadX::Context") is a literal that names the context in reports.
    // Analog inputs start with the range 0..1.
    explicit TArrayInputDeviceContext(const char* szClassName) : m_szClassName(szClassName) {}

    // One step of a read of input iIndex (in range): ages the input, then takes the raw value
    // when it differs and fires the input's list.
    void ReadAnalogInput(int32_t iIndex, float fDt, float fRaw)
    {
        CAnalogInput& input = m_aAnalogInputs[static_cast<size_t>(iIndex)];
        input.Update(fDt);
        if (fRaw != input.GetValue())
        {
            input.PushPrevState(fRaw);
            m_aAnalogFunctors[static_cast<size_t>(iIndex)].Fire(SAnalogInputStateChangeInfo{iIndex, &input});
        }
    }

    // The raw value is compared once truncated to what the input can hold: a control that
    // rests between 0 and 1 is no change, rather than a change to the same value on every read.
    void ReadDigitalInput(int32_t iIndex, float fDt, int32_t iRaw)
    {
        CDigitalInput& input = m_aDigitalInputs[static_cast<size_t>(iIndex)];
        input.Update(fDt);
        if (iRaw != input.GetValue())
        {
            input.PushPrevState(iRaw);
            m_aDigitalFunctors[static_cast<size_t>(iIndex)].Fire(SDigitalInputStateChangeInfo{iIndex, &input});
        }
    }

    std::array<CAnalogInput, ANALOG_COUNT> m_aAnalogInputs;
    std::array<CDigitalInput, DIGITAL_COUNT> m_aDigitalInputs;
    std::array<TAnalogInputFunctors, ANALOG_COUNT> m_aAnalogFunctors;
    std::array<TDigitalInputFunctors, DIGITAL_COUNT> m_aDigitalFunctors;

private:
    // The element at iIndex, or null (reported as szMethod of the context) outside the array.
    template <class T, size_t COUNT>
    T* At(std::array<T, COUNT>& aItems, int32_t iIndex, const char* szMethod) const
    {
        return CheckInputDeviceContextIndex(m_szClassName, szMethod, iIndex, static_cast<int32_t>(COUNT))
                   ? aItems.data() + iIndex
                   : nullptr;
    }

    const char* m_szClassName;
};
