/*
 * Feeds scripted input straight into the input layer's devices. Pad calls look the pad up by index
 * and do nothing, or return 0, when the lookup gives null; sticks and triggers are broken down
 * into single control values. Linux key codes are first turned into engine controls and then set
 * on the keyboard, while the cursor and wheel go to Vision::Mouse and the mouse buttons to the
 * mouse device. Nothing is stored here, so a press lasts until a release is sent or the devices
 * are reset.
 */
#include "Platform/Vision/Input/InputTestAccess.h"

#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputDevice.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"
#include "Platform/Vision/Input/LinuxKeyTable.h"
#include "Platform/Vision/Input/Mouse.h"

namespace
{
// Splits an axis value into its negative and positive direction controls.
void FeedAxis(IVJoypad& pad, int iNegativeControl, int iPositiveControl, float fValue)
{
    // Both sides are written each time, so the direction the stick has left drops back to 0: -0.25
    // gives 0.25 and 0, and 0 clears both.
    pad.SetControlValue(iNegativeControl, fValue < 0.0f ? -fValue : 0.0f);
    pad.SetControlValue(iPositiveControl, fValue > 0.0f ? fValue : 0.0f);
}
}  // namespace

void VInputTestAccess::Reset()
{
    VInputDeviceManagerPC::ResetForTest();
    Vision::Mouse.SetPosition(0.0f, 0.0f);
    // Taking the pending movement and dropping the result leaves the wheel still.
    Vision::Mouse.TakeWheelMovement();
}

void VInputTestAccess::PlugPad(int iPad)
{
    if (IVJoypad* pPad = VInputDeviceManagerPC::GetPad(iPad))
        pPad->SetPlugged(true);
}

void VInputTestAccess::UnplugPad(int iPad)
{
    if (IVJoypad* pPad = VInputDeviceManagerPC::GetPad(iPad))
        pPad->SetPlugged(false);
}

void VInputTestAccess::SetPadControl(int iPad, int iControl, float fValue)
{
    if (IVJoypad* pPad = VInputDeviceManagerPC::GetPad(iPad))
        pPad->SetControlValue(iControl, fValue);
}

void VInputTestAccess::MoveStick(int iPad, int iStick, float fX, float fY)
{
    IVJoypad* pPad = VInputDeviceManagerPC::GetPad(iPad);
    // Other stick numbers must stop here, because the else below would move the right stick for
    // them.
    if (!pPad || iStick < 0 || iStick > 1)
        return;
    if (iStick == 0)
    {
        FeedAxis(*pPad, CT_PAD_LEFT_STICK_LEFT, CT_PAD_LEFT_STICK_RIGHT, fX);
        FeedAxis(*pPad, CT_PAD_LEFT_STICK_DOWN, CT_PAD_LEFT_STICK_UP, fY);
    }
    else
    {
        FeedAxis(*pPad, CT_PAD_RIGHT_STICK_LEFT, CT_PAD_RIGHT_STICK_RIGHT, fX);
        FeedAxis(*pPad, CT_PAD_RIGHT_STICK_DOWN, CT_PAD_RIGHT_STICK_UP, fY);
    }
}

void VInputTestAccess::PressTrigger(int iPad, int iTrigger, float fValue)
{
    if (iTrigger == 0)
        SetPadControl(iPad, CT_PAD_LEFT_TRIGGER, fValue);
    else if (iTrigger == 1)
        SetPadControl(iPad, CT_PAD_RIGHT_TRIGGER, fValue);
}

WORD VInputTestAccess::GetPadMotorSpeed(int iPad, int iMotor)
{
    IVJoypad* pPad = VInputDeviceManagerPC::GetPad(iPad);
    // A 0 can mean a motor at rest or no such pad.
    return pPad ? pPad->GetMotorSpeed(iMotor) : 0;
}

int VInputTestAccess::GetPadMotorCallCount(int iPad)
{
    IVJoypad* pPad = VInputDeviceManagerPC::GetPad(iPad);
    return pPad ? pPad->GetMotorCallCount() : 0;
}

int VInputTestAccess::GetPadResetCount(int iPad)
{
    IVJoypad* pPad = VInputDeviceManagerPC::GetPad(iPad);
    return pPad ? pPad->GetResetCount() : 0;
}

void VInputTestAccess::SetKeyValue(int iControl, float fValue)
{
    VInputDeviceManagerPC::GetKeyboard().SetControlValue(iControl, fValue);
}

bool VInputTestAccess::PressLinuxKey(int iLinuxKeyCode)
{
    const int iControl = VKeyboardControlFromLinuxKey(iLinuxKeyCode);
    // The -1 of an unknown code must not reach the keyboard as a control number.
    if (iControl < 0)
        return false;
    PressKey(iControl);
    return true;
}

bool VInputTestAccess::ReleaseLinuxKey(int iLinuxKeyCode)
{
    const int iControl = VKeyboardControlFromLinuxKey(iLinuxKeyCode);
    if (iControl < 0)
        return false;
    ReleaseKey(iControl);
    return true;
}

void VInputTestAccess::SetMouseButton(int iControl, bool bPressed)
{
    VInputDeviceManagerPC::GetMouse().SetControlValue(iControl, bPressed ? 1.0f : 0.0f);
}

void VInputTestAccess::SetMouseCursor(float fX, float fY)
{
    Vision::Mouse.SetPosition(fX, fY);
}

void VInputTestAccess::TurnMouseWheel(int iNotches)
{
    Vision::Mouse.AddWheelMovement(iNotches);
}
