/*
 * Holds the control values of pads, keyboard and mouse in one array of atomics per device,
 * range-checked and clamped on the way in so that readers get 0 to 1. A pad adds motor speeds,
 * call counters and an active state that also depends on VInputDeviceManagerPC. Each value is
 * atomic by itself, so values read one after another may stem from different moments.
 */
#include "Platform/Vision/Input/InputDevice.h"

#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"

#include <cmath>

// A count of 0 or less gives a device without controls; the one element allocated then is not
// reached, as each index fails the range check.
IVInputDevice::IVInputDevice(int iControlCount)
    : m_iControlCount(iControlCount > 0 ? iControlCount : 0)
    , m_afValues(new std::atomic<float>[m_iControlCount > 0 ? m_iControlCount : 1])
{
    // Before C++20 a default-constructed atomic has no determinate value, so the zeros must be
    // stored before the first read.
    ClearControlValues();
}

IVInputDevice::~IVInputDevice() = default;

float IVInputDevice::GetControlValue(int iControl) const
{
    if (iControl < 0 || iControl >= m_iControlCount)
        return 0.0f;
    return m_afValues[iControl].load(std::memory_order_relaxed);
}

void IVInputDevice::SetControlValue(int iControl, float fValue)
{
    if (iControl < 0 || iControl >= m_iControlCount)
        return;
    if (!(fValue > 0.0f))  // also NaN
        fValue = 0.0f;
    else if (fValue > 1.0f)
        fValue = 1.0f;
    m_afValues[iControl].store(fValue, std::memory_order_relaxed);
}

void IVInputDevice::ClearControlValues()
{
    for (int i = 0; i < m_iControlCount; ++i)
        m_afValues[i].store(0.0f, std::memory_order_relaxed);
}

IVJoypad::IVJoypad(int iPadIndex) : IVInputDevice(CT_PAD_CONTROL_COUNT), m_iPadIndex(iPadIndex) {}

bool IVJoypad::IsActive() const
{
    return m_bPlugged.load() && VInputDeviceManagerPC::ArePadsActive();
}

// Stores to the motors directly, so a reset does not count as a motor call; the plugged flag stays
// as it is.
void IVJoypad::Reset()
{
    ClearControlValues();
    m_awMotor[0].store(0);
    m_awMotor[1].store(0);
    m_iResetCount.fetch_add(1);
}

void IVJoypad::SetMotorSpeed(WORD wLeft, WORD wRight)
{
    m_awMotor[0].store(wLeft);
    m_awMotor[1].store(wRight);
    m_iMotorCalls.fetch_add(1);
}

WORD IVJoypad::GetMotorSpeed(int iMotor) const
{
    if (iMotor < 0 || iMotor > 1)
        return 0;
    return m_awMotor[iMotor].load();
}

void IVJoypad::ResetForTest()
{
    ClearControlValues();
    m_bPlugged.store(false);
    m_awMotor[0].store(0);
    m_awMotor[1].store(0);
    m_iResetCount.store(0);
    m_iMotorCalls.store(0);
}

VKeyboardPC::VKeyboardPC() : IVInputDevice(CT_KB_CONTROL_COUNT) {}

VMousePC::VMousePC() : IVInputDevice(CT_MOUSE_CONTROL_COUNT) {}
