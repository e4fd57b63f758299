// Fills building records from their XML files (root "BuildingConfig"): gun-damage multiplier,
// scale, models, one effect, explosion sound and the description.
#pragma once

#include "Game/GlobalData/ConfigLoader.h"

class TiXmlElement;

class CBaseBuildingConfigLoader : public CConfigLoaderBase<SBaseBuildingConfig>
{
public:
    ~CBaseBuildingConfigLoader() override = default;
    // False, with the record unchanged, when the file cannot be loaded or its root is not
    // "BuildingConfig"; otherwise fills the record, marks it loaded and returns true.
    bool LoadConfig(const char* szFileName, SBaseBuildingConfig& record) override;

    // Fills the record from a "BuildingConfig" element.
    static void ReadBuilding(const TiXmlElement* pRoot, SBaseBuildingConfig& record);
};
