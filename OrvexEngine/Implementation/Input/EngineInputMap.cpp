/*
 * Builds the map once per device and reduces its analog values to 0 or 1 for the callers.
 */
#include "OrvexEngine/Implementation/Input/EngineInputMap.h"

#include "Platform/Vision/Input/InputMap.h"

std::unique_ptr<VInputMap> CreateEngineInputMap(IVInputDevice* pDevice, const int* aiDeviceControls, int iCount)
{
    // Made even without a device, so callers can read it without a null check.
    std::unique_ptr<VInputMap> pMap(new VInputMap(iCount, 1));
    if (pDevice)
    {
        for (int i = 0; i < iCount; ++i)
            pMap->MapInputDeviceControlValue(i, -1, *pDevice, aiDeviceControls[i], ENGINE_MAP_DEAD_ZONE, nullptr, false);
    }
    return pMap;
}

int32_t ReadEngineMapButton(const VInputMap& map, int iControl)
{
    return map.GetValue(iControl) > ENGINE_MAP_PRESSED_THRESHOLD ? 1 : 0;
}
