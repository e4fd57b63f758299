// The engine input map through which the device contexts read an engine pad, keyboard or
// mouse: map control i reads engine control aiDeviceControls[i] of the device, with the one
// dead zone of the engine layer; a button or key counts as pressed above half way.
#pragma once

#include <cstdint>
#include <memory>

class IVInputDevice;
class VInputMap;

// Map values below this read as 0: a stick at rest slightly off centre stays at rest.
constexpr float ENGINE_MAP_DEAD_ZONE = 0.2f;
// A button or key whose map value is above this is pressed; exactly this is released.
constexpr float ENGINE_MAP_PRESSED_THRESHOLD = 0.5f;

// A map of iCount controls with one alternative each, control i bound to engine control
// aiDeviceControls[i] of the device. Without a device nothing is bound: every control reads 0.
std::unique_ptr<VInputMap> CreateEngineInputMap(IVInputDevice* pDevice, const int* aiDeviceControls, int iCount);

// 1 when map control iControl is pressed, else 0.
int32_t ReadEngineMapButton(const VInputMap& map, int iControl);
