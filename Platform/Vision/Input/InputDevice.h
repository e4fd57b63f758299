// The 3D engine's input devices: a device is a row of numbered controls, each holding a value
// from 0 to 1 (see InputControls.h for the numbers). A backend (or a test, through
// InputTestAccess.h) feeds the values; input maps read them. Values are atomic, so a backend
// may feed them on one thread while the game polls on another.
#pragma once

#include "Platform/Win32/Types.h"

#include <atomic>
#include <memory>

class IVInputDevice
{
public:
    explicit IVInputDevice(int iControlCount);
    virtual ~IVInputDevice();

    IVInputDevice(const IVInputDevice&) = delete;
    IVInputDevice& operator=(const IVInputDevice&) = delete;

    int GetControlCount() const { return m_iControlCount; }

    // The value of a control, 0 to 1; 0 for a number the device does not have.
    float GetControlValue(int iControl) const;

    // Feeds a control, the value clamped to 0..1 (NaN reads as 0). Numbers the device does
    // not have are ignored.
    void SetControlValue(int iControl, float fValue);

    // Every control back to 0.
    void ClearControlValues();

    // Whether the device is there to be read. Keyboard and mouse always are.
    virtual bool IsActive() const { return true; }

private:
    int m_iControlCount;
    std::unique_ptr<std::atomic<float>[]> m_afValues;
};

// A game pad: controls 0 to 23, an active flag (plugged in and the pad layer started), two
// rumble motors with 16-bit speeds.
class IVJoypad : public IVInputDevice
{
public:
    explicit IVJoypad(int iPadIndex);

    int GetPadIndex() const { return m_iPadIndex; }

    // Plugged in, and the pad layer of the input device manager is started.
    bool IsActive() const override;

    // Brings the pad to rest after it was lost: controls to 0, motors stopped.
    void Reset();

    // Both motor speeds, 0 (still) to 65535 (full).
    void SetMotorSpeed(WORD wLeft, WORD wRight);
    WORD GetMotorSpeed(int iMotor) const;

    // What the pad has been asked to do, for tests and the run log.
    int GetResetCount() const { return m_iResetCount.load(); }
    int GetMotorCallCount() const { return m_iMotorCalls.load(); }

    // Whether a pad is plugged into this port (set by the backend or test access).
    void SetPlugged(bool bPlugged) { m_bPlugged.store(bPlugged); }
    bool IsPlugged() const { return m_bPlugged.load(); }

private:
    friend class VInputDeviceManagerPC;
    friend class VInputTestAccess;
    // Back to the state of a fresh process: unplugged, at rest, counters 0 (test access).
    void ResetForTest();

    int m_iPadIndex;
    std::atomic<bool> m_bPlugged{false};
    std::atomic<WORD> m_awMotor[2] = {};
    std::atomic<int> m_iResetCount{0};
    std::atomic<int> m_iMotorCalls{0};
};

// The keyboard: controls 74 to 210.
class VKeyboardPC : public IVInputDevice
{
public:
    VKeyboardPC();
};

// The mouse buttons: controls 31 to 33. The cursor is Vision::Mouse (Mouse.h).
class VMousePC : public IVInputDevice
{
public:
    VMousePC();
};
