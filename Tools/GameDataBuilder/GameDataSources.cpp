#include "Tools/GameDataBuilder/GameDataSources.h"

#include "Game/GlobalData/BuildingConfigLoader.h"
#include "Game/GlobalData/ConfigLoader.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ShipConfigLoader.h"
#include "Game/GlobalData/VehicleConfigLoader.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "Tools/GameDataBuilder/RecordSources.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <cstring>
#include <functional>

namespace
{
void Problem(std::vector<std::string>* pvProblems, const std::string& sProblem)
{
    ORVEX_REPORT("GameDataSources::Read", "%s", sProblem.c_str());
    if (pvProblems)
        pvProblems->push_back(sProblem);
}

// Reads every child named szName into the records through the loader, in document order; the
// record's type name comes from "type". Returns the count read.
template <class TRecord, class TLoad>
int32_t ReadList(const TiXmlElement* pRoot, const char* szName, TRecord* pRecords, int32_t iCapacity, TLoad load,
                 std::vector<std::string>* pvProblems, bool& bOk)
{
    int32_t iCount = 0;
    for (const TiXmlElement* pItem = pRoot->FirstChildElement(szName); pItem;
         pItem = pItem->NextSiblingElement(szName))
    {
        const char* szFile = GetXmlTextAttribute(pItem, "file");
        if (iCount >= iCapacity)
        {
            Problem(pvProblems, std::string(szName) + ": more than " + std::to_string(iCapacity) + " records");
            bOk = false;
            break;
        }
        TRecord record;
        if (!szFile || !load(szFile, record))
        {
            Problem(pvProblems, std::string(szName) + " " + (szFile ? szFile : "(no file)") + " cannot be read");
            bOk = false;
            continue;
        }
        CopyXmlTextAttribute(pItem, "type", record.m_sTypeName);
        pRecords[iCount++] = std::move(record);
    }
    return iCount;
}

// The numbers 0..iCount-1 whose file name (from the table) is the one given, compared without
// regard to the separator; several numbers may share a file (the quick-play terrains).
std::vector<int32_t> NumbersOfFile(const std::string& sFile, int32_t iCount,
                                   const std::function<const char*(int32_t)>& fileName)
{
    auto same = [](const std::string& sA, const char* szB) {
        if (!szB || sA.size() != std::strlen(szB))
            return false;
        for (size_t i = 0; i < sA.size(); ++i)
        {
            const char cA = sA[i] == '/' ? '\\' : sA[i];
            const char cB = szB[i] == '/' ? '\\' : szB[i];
            if (cA != cB)
                return false;
        }
        return true;
    };
    std::vector<int32_t> vNumbers;
    for (int32_t i = 0; i < iCount; ++i)
        if (same(sFile, fileName(i)))
            vNumbers.push_back(i);
    return vNumbers;
}

// Reads every child named szName ("name" attribute) into the records its file belongs to:
// the file is szFolder + name + ".xml", the records those whose table names that file. A name
// no record has, or a file that cannot be read, is a problem. Returns the records read, for
// the caller's own attributes.
template <class TRecord, class TRead, class TAfter>
void ReadNumberedList(const TiXmlElement* pRoot, const char* szName, const char* szFolder, TRecord* pRecords,
                      int32_t iCount, const std::function<const char*(int32_t)>& fileName, TRead read, TAfter after,
                      std::vector<std::string>* pvProblems, bool& bOk)
{
    for (const TiXmlElement* pItem = pRoot->FirstChildElement(szName); pItem;
         pItem = pItem->NextSiblingElement(szName))
    {
        const char* szRecordName = GetXmlTextAttribute(pItem, "name");
        const std::string sFile = std::string(szFolder) + (szRecordName ? szRecordName : "") + ".xml";
        const std::vector<int32_t> vNumbers = szRecordName ? NumbersOfFile(sFile, iCount, fileName) : std::vector<int32_t>();
        if (vNumbers.empty())
        {
            Problem(pvProblems, std::string(szName) + " \"" + (szRecordName ? szRecordName : "") + "\" is no " +
                                    szName + " of the game");
            bOk = false;
            continue;
        }
        TRecord record;
        if (!read(sFile.c_str(), record))
        {
            Problem(pvProblems, std::string(szName) + " " + sFile + " cannot be read");
            bOk = false;
            continue;
        }
        after(pItem, record);
        for (int32_t iNumber : vNumbers)
            pRecords[iNumber] = record;
    }
}

// The named pilot skills ("NamedSkill" with "file" and "name", at most 10, names of at most 32
// characters), in document order.
void ReadNamedSkills(const TiXmlElement* pRoot, CGameData& gameData, std::vector<std::string>* pvProblems, bool& bOk)
{
    int32_t iCount = 0;
    for (const TiXmlElement* pItem = pRoot->FirstChildElement("NamedSkill"); pItem;
         pItem = pItem->NextSiblingElement("NamedSkill"))
    {
        const char* szFile = GetXmlTextAttribute(pItem, "file");
        const char* szName = GetXmlTextAttribute(pItem, "name");
        if (iCount >= CGameData::NAMED_SKILLS_COUNT)
        {
            Problem(pvProblems, "NamedSkill: more than " + std::to_string(CGameData::NAMED_SKILLS_COUNT) + " records");
            bOk = false;
            break;
        }
        if (!szName || !*szName || std::strlen(szName) > SPilotSkillDesc::NAME_SIZE)
        {
            Problem(pvProblems, std::string("NamedSkill \"") + (szName ? szName : "") + "\": a name of 1 to " +
                                    std::to_string(SPilotSkillDesc::NAME_SIZE) + " characters is needed");
            bOk = false;
            continue;
        }
        SPilotSkillDesc skill;
        if (!szFile || !RecordSources::ReadPilotSkill(szFile, skill))
        {
            Problem(pvProblems, std::string("NamedSkill ") + (szFile ? szFile : "(no file)") + " cannot be read");
            bOk = false;
            continue;
        }
        std::memset(skill.m_acConfigName, 0, sizeof(skill.m_acConfigName));
        std::memcpy(skill.m_acConfigName, szName, std::strlen(szName));
        gameData.m_aNamedSkills[iCount++] = skill;
    }
}

// Every scene's post-processing settings as the game would make them when the scene loads and
// nothing else filled its record: the defaults file with the tuning's tone offsets, then the
// scene's own file (named in its configuration) read over them. The records are stored at
// display quality 0; the reader applies the configured quality. A file that is named or
// present but cannot be read is a problem.
void ReadPostProcessSettings(CGlobalData& data, std::vector<std::string>* pvProblems, bool& bOk)
{
    const CPhysicsData& physics = data.m_physicsData;
    const bool bDefaults = CDataFile::Exists(CPostProcessData::DEFAULTS_FILE);
    for (int32_t i = 0; i < SCENE_CONFIG_COUNT; ++i)
    {
        CPostProcessData& postProcess = data.m_postProcessData[i];
        if (bDefaults)
        {
            postProcess.LoadDefaults(0, physics.GetWorldSaturation(), physics.GetWorldContrast(),
                                     physics.GetWorldBrightness());
            if (!postProcess.IsLoaded())
            {
                Problem(pvProblems, std::string(CPostProcessData::DEFAULTS_FILE) + " cannot be read");
                bOk = false;
                return;
            }
        }
        const char* szOwn = data.m_gameData.m_aScenes[i].m_sExternalPostprocessConfig.GetBuffer();
        if (szOwn && *szOwn && !postProcess.LoadData(szOwn, 0))
        {
            Problem(pvProblems, std::string("the post-processing settings ") + szOwn + " of scene " + std::to_string(i) +
                                    " cannot be read");
            bOk = false;
        }
    }
}

bool ReadOptional(bool bPresent, bool bRead, const char* szFile, std::vector<std::string>* pvProblems)
{
    if (bPresent && !bRead)
    {
        Problem(pvProblems, std::string(szFile) + " cannot be read");
        return false;
    }
    return true;
}
} // namespace

bool GameDataSources::Read(CGlobalData& data, std::vector<std::string>* pvProblems)
{
    bool bOk = true;
    CGameData& gameData = data.m_gameData;
    if (CDataFile::Exists("XML\\ParticleConfig.xml"))
        bOk = ReadOptional(true, gameData.LoadDefaultParticleConfig(), "XML\\ParticleConfig.xml", pvProblems) && bOk;
    if (CDataFile::Exists(PHYSICS_FILE_NAME))
        bOk = ReadOptional(true, data.m_physicsData.LoadPhysicData(PHYSICS_FILE_NAME), PHYSICS_FILE_NAME, pvProblems) &&
              bOk;
    if (CDataFile::Exists(SPlayerScoreInfo::XML_FILE_NAME))
    {
        gameData.m_PlayerScoreInfo.Initialize();
        gameData.m_PlayerScoreInfo.m_bFilled = true;
    }
    if (CDataFile::Exists(data.m_medalData.m_sFileName.c_str()))
        bOk = ReadOptional(true, data.m_medalData.Initialize(), data.m_medalData.m_sFileName.c_str(), pvProblems) && bOk;
    if (CDataFile::Exists(data.m_missionRatingData.m_sFileName.c_str()))
        bOk = ReadOptional(true, data.m_missionRatingData.InitializeRatingMissions(),
                           data.m_missionRatingData.m_sFileName.c_str(), pvProblems) &&
              bOk;
    if (CDataFile::Exists(CSurvivalData::XML_FILE_NAME))
        data.m_survivalData.InitializeSurvivalMissionData();
    if (CDataFile::Exists(SPlaneGalleryTable::XML_FILE_NAME))
        bOk = ReadOptional(true, gameData.m_PlaneGallery.LoadXml(), SPlaneGalleryTable::XML_FILE_NAME, pvProblems) && bOk;

    if (!CDataFile::Exists(SOURCES_FILE_NAME))
    {
        ReadPostProcessSettings(data, pvProblems, bOk);
        return bOk;
    }
    TiXmlDocument document;
    const TiXmlElement* pRoot = LoadConfigDocument(SOURCES_FILE_NAME, "GameDataSources", document);
    if (!pRoot)
    {
        Problem(pvProblems, std::string(SOURCES_FILE_NAME) + " cannot be read");
        return false;
    }
    CBaseBuildingConfigLoader buildingLoader;
    CBaseShipConfigLoader shipLoader;
    CVehicleConfigLoader vehicleLoader;
    CTrainCarriegeConfigLoader carriageLoader;
    gameData.m_iBuildingCount = ReadList(
        pRoot, "Building", gameData.m_aBuildings, CGameData::BUILDINGS_CAPACITY,
        [&](const char* szFile, SBaseBuildingConfig& record) { return buildingLoader.LoadConfig(szFile, record); },
        pvProblems, bOk);
    gameData.m_iShipCount = ReadList(
        pRoot, "Ship", gameData.m_aShips, CGameData::SHIPS_CAPACITY,
        [&](const char* szFile, SBaseShipConfig& record) { return shipLoader.LoadConfig(szFile, record); }, pvProblems,
        bOk);
    gameData.m_iVehicleCount = ReadList(
        pRoot, "Vehicle", gameData.m_aVehicles, CGameData::VEHICLES_CAPACITY,
        [&](const char* szFile, SBaseVehicleConfig_& record) { return vehicleLoader.LoadConfig(szFile, record); },
        pvProblems, bOk);
    gameData.m_iAirVehicleCount = ReadList(
        pRoot, "AirVehicle", gameData.m_aAirVehicles, CGameData::AIR_VEHICLES_CAPACITY,
        [&](const char* szFile, SBaseVehicleConfig_& record) { return vehicleLoader.LoadConfig(szFile, record); },
        pvProblems, bOk);
    gameData.m_iTrainCarriegeCount = ReadList(
        pRoot, "TrainCarriage", gameData.m_aTrainCarriages, CGameData::TRAIN_CARRIAGES_CAPACITY,
        [&](const char* szFile, STrainCarriegeConfig& record) { return carriageLoader.LoadConfig(szFile, record); },
        pvProblems, bOk);

    // The records that only the game-data file carries.
    auto nothing = [](const TiXmlElement*, auto&) {};
    ReadNumberedList(pRoot, "Plane", "XML\\PlaneConfig\\", gameData.m_aPlanes, PLANE_COUNT,
                     [](int32_t i) { return GetPlaneXMLConfigFileName(i); }, RecordSources::ReadPlane,
                     [](const TiXmlElement* pItem, SBasePlaneConfig& record) {
                         if (const char* szMenu = GetXmlTextAttribute(pItem, "menuName"))
                             record.m_sMenuName = szMenu;
                         if (const char* szList = GetXmlTextAttribute(pItem, "listName"))
                             record.m_sListName = szList;
                     },
                     pvProblems, bOk);
    ReadNumberedList(pRoot, "Turret", "XML\\TurretConfig\\", gameData.m_aTurrets, TURRET_COUNT,
                     [](int32_t i) { return GetTurretXMLConfigFileName(i); }, RecordSources::ReadTurret, nothing,
                     pvProblems, bOk);
    ReadNumberedList(pRoot, "AISkill", "XML\\AISkillConfig\\", gameData.m_aSkills, AI_SKILL_COUNT,
                     [](int32_t i) { return GetAISkillXMLConfigFileName(i); }, RecordSources::ReadPilotSkill, nothing,
                     pvProblems, bOk);
    ReadNumberedList(pRoot, "Terrain", "XML\\TerrainConfig\\", gameData.m_aTerrains, TERRAIN_COUNT,
                     [](int32_t i) { return GetTerrainXMLConfigFileName(i); }, RecordSources::ReadTerrain, nothing,
                     pvProblems, bOk);
    // A scene's file is named after its scene file: "XML\\SceneConfig\\Britain_MS_00.xml".
    std::vector<std::string> vSceneFiles;
    for (int32_t i = 0; i < SCENE_CONFIG_COUNT; ++i)
    {
        std::string sScene = GetSceneFileName(i);
        vSceneFiles.push_back("XML\\SceneConfig\\" + sScene.substr(0, sScene.rfind('.')) + ".xml");
    }
    ReadNumberedList(pRoot, "Scene", "XML\\SceneConfig\\", gameData.m_aScenes, SCENE_CONFIG_COUNT,
                     [&](int32_t i) { return vSceneFiles[static_cast<size_t>(i)].c_str(); }, RecordSources::ReadScene,
                     nothing, pvProblems, bOk);
    ReadNamedSkills(pRoot, gameData, pvProblems, bOk);
    ReadPostProcessSettings(data, pvProblems, bOk);
    return bOk;
}

bool GameDataSources::Encode(const CGlobalData& data, std::vector<uint8_t>& vBytes)
{
    COMemoryStream stream(1024 * 1024, 1.5f);
    const bool bOk = data.WriteBinary(stream);
    if (stream.HasError())
        return false;
    const uint8_t* pBytes = stream.GetBuffer();
    vBytes.assign(pBytes, pBytes + stream.GetSize());
    return bOk;
}
