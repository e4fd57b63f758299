// Test access to the 3D engine's input layer: plug and unplug pads, press keys, buttons and
// triggers, move sticks and the cursor, read the rumble motors. Tests and the headless run's
// scripted input use it; the game never does. Pad indices outside 0..3 and control numbers a
// device does not have are ignored.
#pragma once

#include "Platform/Win32/Types.h"

class VInputTestAccess
{
public:
    // Back to the state of a fresh process: layer not initialised, pads unplugged and at
    // rest, no key or button held, cursor at (0, 0), wheel still.
    static void Reset();

    // Pads.
    static void PlugPad(int iPad);
    static void UnplugPad(int iPad);
    static void SetPadControl(int iPad, int iControl, float fValue);
    static void PressPadControl(int iPad, int iControl) { SetPadControl(iPad, iControl, 1.0f); }
    static void ReleasePadControl(int iPad, int iControl) { SetPadControl(iPad, iControl, 0.0f); }
    // Stick 0 (left) or 1 (right) to (x, y), each -1..1, x positive to the right and y
    // positive upwards; fed as the four direction controls of the stick.
    static void MoveStick(int iPad, int iStick, float fX, float fY);
    // Trigger 0 (left) or 1 (right), 0..1.
    static void PressTrigger(int iPad, int iTrigger, float fValue);
    static WORD GetPadMotorSpeed(int iPad, int iMotor);
    static int GetPadMotorCallCount(int iPad);
    static int GetPadResetCount(int iPad);

    // Keyboard, by engine control number (74..210) or by this machine's key code.
    static void SetKeyValue(int iControl, float fValue);
    static void PressKey(int iControl) { SetKeyValue(iControl, 1.0f); }
    static void ReleaseKey(int iControl) { SetKeyValue(iControl, 0.0f); }
    // False when the key code is not in the key table.
    static bool PressLinuxKey(int iLinuxKeyCode);
    static bool ReleaseLinuxKey(int iLinuxKeyCode);

    // Mouse buttons (31..33), the cursor in pixels and the wheel in notches (positive away
    // from the user).
    static void SetMouseButton(int iControl, bool bPressed);
    static void SetMouseCursor(float fX, float fY);
    static void TurnMouseWheel(int iNotches);
};
