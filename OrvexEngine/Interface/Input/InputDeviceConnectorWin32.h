// The PC device connector: four pad channels, and the keyboard and the mouse, which exist
// from its construction (slots 0 and 1, on no channel) until it dies and are never lost.
#pragma once

#include "OrvexEngine/Interface/Input/ChannelInputDeviceConnector.h"

class CKeyboardWin32;
class CMouseWin32;

class CInputDeviceConnectorWin32 : public CChannelInputDeviceConnector<IInputDeviceContext>
{
public:
    static constexpr int CHANNELS_COUNT = 4;

    CInputDeviceConnectorWin32() : CChannelInputDeviceConnector<IInputDeviceContext>(CHANNELS_COUNT) {}

    virtual CKeyboardWin32* GetKeyboard() = 0;
    virtual CMouseWin32* GetMouse() = 0;
};
