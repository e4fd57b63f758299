// The PC mouse device, "MouseWin32": two analog inputs for the cursor (x and y, -1..1 across
// the screen, y up) and three digital inputs for the buttons. The device keeps the cursor
// position and turns button changes into one list of mouse events; a click of at most
// SHORT_CLICK_TIME of polled time also gives a short-click event. Created by the Win32 device
// connector at its first update and never lost.
#pragma once

#include "OrvexEngine/Interface/Input/ArrayInputDeviceContext.h"
#include "OrvexEngine/Interface/Input/InputDevice.h"
#include "OrvexEngine/Interface/Math/AtomicVector2f.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"

class CMouseWin32 : public CInputDevice
{
public:
    static constexpr const char* DEVICE_NAME = "MouseWin32";
    static constexpr int BUTTONS_COUNT = 3;
    // s: a press released within this time is a short click.
    static constexpr float SHORT_CLICK_TIME = 0.02f;

    enum EMouseButtonState : int32_t
    {
        MOUSE_PRESSED = 0,
        MOUSE_RELEASED = 1,
        MOUSE_SHORT_CLICK = 2
    };

    struct SMouseEventInfo
    {
        int32_t m_iButton;             // 0, 1 or 2
        int32_t m_iState;              // 0 pressed, 1 released, 2 short click
        OrvexVector2f* m_pPosition;    // the cursor position at the event; valid during the call only
    };
    typedef TFunctorArrayOneArg<const SMouseEventInfo&> TMouseFunctors;

    // The mouse's context: the x and y axes (-1..1) and the buttons, with their lists. Its
    // own read only ages them.
    class Context : public TArrayInputDeviceContext<2, BUTTONS_COUNT>
    {
    public:
        Context();

        void ResetInputs() override {}
    };

    CMouseWin32();
    ~CMouseWin32() override;

    TMouseFunctors* GetMouseFunctors() { return &m_MouseFunctors; }
    // x and y of the cursor, -1..1; the screen's top-left corner is (-1, 1). A copy, both
    // axes from one read: the polling thread may move the cursor at any time.
    OrvexVector2f GetPosition() const { return m_vPosition.Load(); }
    // Whole wheel notches turned since the last take (positive away from the user); the
    // count starts again from 0.
    int32_t TakeWheelMovement();

private:
    void OnAxisChanged(const IInputDeviceContext::SAnalogInputStateChangeInfo& info);
    void OnButtonChanged(const IInputDeviceContext::SDigitalInputStateChangeInfo& info);

    TMouseFunctors m_MouseFunctors;
    OrvexAtomicVector2f m_vPosition; // written by the polling thread only
};
