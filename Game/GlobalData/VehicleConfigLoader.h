// Fills ground-vehicle, air-vehicle and train-carriage records from their XML files (root
// "VehicleConfig"): models, scale, agility, sounds, muzzle-flash materials, one weapon, two
// effects, up to twenty turret slots and the description. A missing element leaves its fields
// as they were unless the loader names a default; a missing attribute of a present element
// reads as 0.
#pragma once

#include "Game/GlobalData/ConfigLoader.h"

class TiXmlDocument;
class TiXmlElement;

class CVehicleConfigLoader : public CConfigLoaderBase<SBaseVehicleConfig_>
{
public:
    ~CVehicleConfigLoader() override = default;
    // False, with the record unchanged, when the file cannot be loaded or its root is not
    // "VehicleConfig"; otherwise fills the record, marks it loaded and returns true.
    bool LoadConfig(const char* szFileName, SBaseVehicleConfig_& record) override;

    // Fills the record from a "VehicleConfig" element. A vehicle whose <Model> names no file
    // (it would have no body) is bad input at the root element.
    static void ReadVehicle(const TiXmlElement* pRoot, SBaseVehicleConfig_& record);
};

class CTrainCarriegeConfigLoader : public CConfigLoaderBase<STrainCarriegeConfig>
{
public:
    ~CTrainCarriegeConfigLoader() override = default;
    // The vehicle part first (false when that fails), then "CarriegeLength" / "value" from the
    // same file read again; marks the record loaded.
    bool LoadConfig(const char* szFileName, STrainCarriegeConfig& record) override;
};
