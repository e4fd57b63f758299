// The input device manager: polls the device connector and every connected device, on the
// main thread while the engine runs (Update) and on the secondary thread while it is paused
// (SecondaryUpdate), both under one lock, and tells its subscribers when a device arrives or
// is lost. Device, channel and input events are delivered on the polling thread. Owned by
// the engine object; owns the PC device connector (keyboard, mouse, four pad channels).
#pragma once

#include "OrvexEngine/Interface/Input/DeviceManager.h"

class CInputDeviceConnectorWin32;
class CInputDeviceConnectorWin32VisionImpl;

class CInputDeviceManager : public TDeviceManager<IInputDeviceContext>
{
public:
    // Creates the connector, which at once connects the keyboard, the mouse and the pads
    // already active; then subscribes to its events.
    CInputDeviceManager();
    // Deletes the connector and with it every device; no event fires.
    ~CInputDeviceManager() override;

    // Main thread, once per frame (from TDeviceManager): reads the devices unless the engine
    // is paused.
    using TDeviceManager<IInputDeviceContext>::Update;
    // Secondary thread: reads the devices only while the engine is paused.
    void SecondaryUpdate(float fDt);

    // Channels, keyboard and mouse.
    CInputDeviceConnectorWin32* GetInputDeviceConnector();

private:
    explicit CInputDeviceManager(CInputDeviceConnectorWin32VisionImpl* pConnector);

    CInputDeviceConnectorWin32VisionImpl* m_pConnectorWin32;  // owned; the base's connector too
};
