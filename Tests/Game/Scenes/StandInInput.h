// The scene tests' player input through the 3D engine's input stand-in: keys and pad controls
// pressed and released, pads plugged and sticks moved, each read by the engine's input devices
// as a frame reads them. Read on the test's (the main) thread, the input adapter raises its
// signals from what the devices read at once.
#pragma once

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Input/InputDeviceManager.h"
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputTestAccess.h"

namespace StandInInput
{
// One frame's reading of the devices.
inline void ReadDevices() { GetOrvexEngine()->GetInputDeviceManager()->Update(0.016f); }

// A key of the keyboard (engine control number) pressed, read, released and read.
inline void PressAndRelease(int iKey)
{
    VInputTestAccess::PressKey(iKey);
    ReadDevices();
    VInputTestAccess::ReleaseKey(iKey);
    ReadDevices();
}

// A control of a pad (engine control number) pressed, read, released and read.
inline void PressAndReleasePad(int iPad, int iControl)
{
    VInputTestAccess::PressPadControl(iPad, iControl);
    ReadDevices();
    VInputTestAccess::ReleasePadControl(iPad, iControl);
    ReadDevices();
}

// A pad plugged in and noticed.
inline void PlugPad(int iPad)
{
    VInputTestAccess::PlugPad(iPad);
    ReadDevices();
}

// A pad's stick moved to (x, y) and read.
inline void MoveStick(int iPad, int iStick, float fX, float fY)
{
    VInputTestAccess::MoveStick(iPad, iStick, fX, fY);
    ReadDevices();
}
} // namespace StandInInput
