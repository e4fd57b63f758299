// The configuration part of the global game data: the records of every scene, terrain, aircraft,
// turret, AI pilot skill, building, ship, ground and air vehicle and train carriage, the
// particle list, the kill-score table and the menu's plane gallery, each found by the number of
// its enumeration (GameDataTables.h). The game fills them once at start-up from the game-data
// file (blocks 1 to 14, ReadBinary) and only reads them afterwards; the data builder fills
// them from the XML configuration and writes them (WriteBinary).
//
// In this configuration the records come only from the game-data file: the per-record XML
// loading of the lazy getters declines (it reports and serves the record as read), and the
// name lookups of buildings, ships and vehicles refuse. Every getter checks its number against
// its table; a number outside it is reported and gets the table's first record.
#pragma once

#include "Game/GlobalData/BaseBuildingConfig.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/BaseShipConfig.h"
#include "Game/GlobalData/BaseTurretConfig.h"
#include "Game/GlobalData/BaseVehicleConfig.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/GlobalData/PilotSkillDesc.h"
#include "Game/GlobalData/PlaneGalleryTable.h"
#include "Game/GlobalData/PlayerScoreInfo.h"
#include "Game/GlobalData/SceneConfig.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"

#include <cstdint>

class CIStream;
class COStream;
template <class TRecord>
class IConfigLoader;

class CGameData
{
public:
    static constexpr int32_t NAMED_SKILLS_COUNT = 10;
    static constexpr int32_t BUILDINGS_CAPACITY = 200;
    static constexpr int32_t SHIPS_CAPACITY = 50;
    static constexpr int32_t VEHICLES_CAPACITY = 60;
    static constexpr int32_t AIR_VEHICLES_CAPACITY = 10;
    static constexpr int32_t TRAIN_CARRIAGES_CAPACITY = 10;
    static constexpr int PLANE_NAME_BUCKETS = 260;
    // added to a plane's number in the plane-name table, so that a found value is never 0
    static constexpr int32_t PLANE_NAME_VALUE_OFFSET = 10;

    CGameData();
    virtual ~CGameData();
    CGameData(const CGameData&) = delete;
    CGameData& operator=(const CGameData&) = delete;

    // Record getters (the record stays owned here).
    // Any number outside 0..38 gives scene 0's record.
    SSceneConfig* GetSceneConfig(int32_t iScene);
    // A number outside 0..61 (62 is "no terrain") is reported and gets none: no terrain's
    // clouds, weather or sky stand in for it.
    STerrainDesc* GetTerrainDesc(int32_t iTerrain);
    // The terrain of GetTerrainEnumFromXMLName; the quick-play file "QP_London.xml", which the
    // eighteen quick-play terrains share, gives the first of them.
    STerrainDesc* GetTerrainDescByXMLName(const char* szXmlName);
    // Whether the game data holds the description of the terrain of that XML file name (the
    // number GetTerrainDescByXMLName takes, and its record read from the game-data file).
    bool HoldsTerrain(const char* szXmlName) const;
    // Whether the game data holds the description of that terrain number.
    bool HoldsTerrainRecord(int32_t iTerrain) const;
    SBasePlaneConfig* GetBasePlaneConfig(int32_t iPlane);
    SBaseTurretConfig* GetBaseTurretConfig(int32_t iTurret);
    SPilotSkillDesc* GetAISkillDesc(int32_t iLevel);
    // The named skill with that configuration name; an unknown name is reported and gets the
    // "Normal" level skill.
    SPilotSkillDesc* GetAISkillConfig(const char* szConfigName);
    SBaseBuildingConfig* GetBuildingConfig(int32_t iIndex);
    const char* GetBuildingConfigName(int32_t iIndex);
    SBaseShipConfig* GetShipConfig(int32_t iIndex);
    const char* GetShipConfigName(int32_t iIndex);
    SBaseVehicleConfig_* GetVehicleConfig(int32_t iIndex);
    const char* GetVehicleConfigName(int32_t iIndex);
    SBaseVehicleConfig_* GetAirVehicleConfig(int32_t iIndex);
    const char* GetAirVehicleConfigName(int32_t iIndex);
    STrainCarriegeConfig* GetTrainCarriegeConfig(int32_t iIndex);
    SPlayerScoreInfo* GetPlayerScoreInfo() { return &m_PlayerScoreInfo; }
    ParticlesVector& GetParticles() { return m_Particles; }
    // The gallery view of the aircraft, or the default view.
    const SPlaneGalleryView* FindKeyedRecord(int32_t iPlane) const { return &m_PlaneGallery.FindView(iPlane); }
    SPlaneGalleryTable& GetPlaneGalleryTable() { return m_PlaneGallery; }

    // The number of a plane's XML file name ("XML\\PlaneConfig\\ENG_Hurricane.xml"); 130 when
    // unknown.
    int32_t GetPlaneEnumByName(const char* szXmlFileName) const;
    // Train part type 0..4 by its name; -1 (reported) when unknown.
    int32_t GetTrainTypeIDByName(const char* szName) const;
    // Refused while the data comes from the game-data file: reported, -1 or null.
    int32_t GetBuildingTypeIDByName(const char* szName) const;
    int32_t GetShipTypeIDByName(const char* szName) const;
    int32_t GetVehicleTypeIDByName(const char* szName) const;
    int32_t GetAirVehicleTypeIDByName(const char* szName) const;
    const char* GetBuildingTypeNameByID(int32_t iID) const;
    const char* GetShipTypeNameByID(int32_t iID) const;
    const char* GetVehicleTypeNameByID(int32_t iID) const;
    const char* GetAirVehicleTypeNameByID(int32_t iID) const;
    const char* GetTrainTypeNameByID(int32_t iID) const;
    // Refused: the bounding boxes come with the records.
    bool LoadPlaneBoundingBox(int32_t iPlane);
    // Loads "XML\\ParticleConfig.xml" into the particle list (the data builder's source).
    bool LoadDefaultParticleConfig();

    // Counts of the records in use.
    int32_t GetBuildingCount() const { return m_iBuildingCount; }
    int32_t GetShipCount() const { return m_iShipCount; }
    int32_t GetVehicleCount() const { return m_iVehicleCount; }
    int32_t GetAirVehicleCount() const { return m_iAirVehicleCount; }
    int32_t GetTrainCarriegeCount() const { return m_iTrainCarriegeCount; }

    // Reads blocks 1 to 14 of the game-data file in order. False at the first block that is
    // short or damaged (reported naming the block); the records read before it stay. A ground
    // or air vehicle or train carriage in use without a model file, or with hit points below 0,
    // is bad input said in the run log; such hit points become the description's default.
    bool ReadBinary(CIStream& stream, const char* szSource = GAME_DATA_FILE_NAME);
    // Writes blocks 1 to 14; false when something was written that the reader would refuse.
    bool WriteBinary(COStream& stream) const;

    // Direct access for the data builder and the tests.
    SSceneConfig m_aScenes[SCENE_CONFIG_COUNT];
    STerrainDesc m_aTerrains[TERRAIN_COUNT];
    SBasePlaneConfig m_aPlanes[PLANE_COUNT];
    SBaseTurretConfig m_aTurrets[TURRET_COUNT];
    SPilotSkillDesc m_aSkills[AI_SKILL_COUNT];
    SPilotSkillDesc m_aNamedSkills[NAMED_SKILLS_COUNT];
    SBaseBuildingConfig m_aBuildings[BUILDINGS_CAPACITY];
    int32_t m_iBuildingCount = 0;
    SBaseShipConfig m_aShips[SHIPS_CAPACITY];
    int32_t m_iShipCount = 0;
    SBaseVehicleConfig_ m_aVehicles[VEHICLES_CAPACITY];
    int32_t m_iVehicleCount = 0;
    SBaseVehicleConfig_ m_aAirVehicles[AIR_VEHICLES_CAPACITY];
    int32_t m_iAirVehicleCount = 0;
    STrainCarriegeConfig m_aTrainCarriages[TRAIN_CARRIAGES_CAPACITY];
    int32_t m_iTrainCarriegeCount = 0;
    SPlayerScoreInfo m_PlayerScoreInfo;
    ParticlesVector m_Particles;
    SPlaneGalleryTable m_PlaneGallery;

private:
    // The per-record XML loading, which declines in this configuration (reported).
    void InitFromXml(const char* szMethod, const char* szFailure, int32_t iNumber);

    IConfigLoader<SBaseBuildingConfig>* m_pBuildingLoader = nullptr;
    IConfigLoader<SBaseShipConfig>* m_pShipLoader = nullptr;
    IConfigLoader<SBaseVehicleConfig_>* m_pVehicleLoader = nullptr;
    IConfigLoader<SBaseVehicleConfig_>* m_pAirVehicleLoader = nullptr;
    IConfigLoader<STrainCarriegeConfig>* m_pTrainCarriegeLoader = nullptr;
    OrvexHashTable<int32_t, CStringHashtableKey> m_PlaneNames{PLANE_NAME_BUCKETS};
    int32_t m_aiPlaneNameValues[PLANE_COUNT] = {};
    bool m_bPlaneNameTableBuilt = false;
};
