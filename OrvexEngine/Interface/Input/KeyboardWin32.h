// The PC keyboard device, "KeyboardWin32": the keyboard over the 3D engine's keyboard. Created
// by the Win32 device connector at its first update and kept until the connector dies.
#pragma once

#include "OrvexEngine/Interface/Input/Keyboard.h"

class CKeyboardWin32 : public CKeyboard
{
public:
    static constexpr const char* DEVICE_NAME = "KeyboardWin32";

    CKeyboardWin32();
    ~CKeyboardWin32() override;
};
