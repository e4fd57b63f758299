// Fills ship records from their XML files: the vehicle part as the vehicle loader reads it,
// then the ship's own elements of the same file (root "VehicleConfig"): deck, draft, sway,
// gun-damage multiplier, chimneys, wake particles and damage fires.
#pragma once

#include "Game/GlobalData/ConfigLoader.h"

class TiXmlElement;

class CBaseShipConfigLoader : public CConfigLoaderBase<SBaseShipConfig>
{
public:
    // Ships hold at most this many damage fires unless their file names a number.
    static constexpr int32_t DEFAULT_MAX_DAMAGE_FIRES = 16;
    // The wake size class of a file that names none, or one outside 0 .. 3.
    static constexpr int32_t DEFAULT_SHIP_SIZE = 2;

    ~CBaseShipConfigLoader() override = default;
    // The vehicle part, the ship part and the bounding box in turn; false as soon as one fails
    // (a failed ship part leaves the vehicle part filled).
    bool LoadConfig(const char* szFileName, SBaseShipConfig& record) override;
    // The ship's own elements; false, the ship part unchanged, when the file cannot be loaded
    // or its root is not "VehicleConfig". Marks the record loaded.
    bool LoadShipConfig(const char* szFileName, SBaseShipConfig& record);
    // The bounding box comes with the model in this configuration: reports and succeeds.
    bool LoadShipBoundingBox(const char* szFileName, SBaseShipConfig& record);

    // Fills the ship part from a "VehicleConfig" element.
    static void ReadShip(const TiXmlElement* pRoot, SBaseShipConfig& record);
};
