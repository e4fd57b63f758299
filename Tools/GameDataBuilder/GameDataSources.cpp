#include "Tools/GameDataBuilder/GameDataSources.h"

#include "Game/GlobalData/BuildingConfigLoader.h"
#include "Game/GlobalData/ConfigLoader.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/PostProcessData.h"
#include "Game/GlobalData/ShipConfigLoader.h"
#include "Game/GlobalData/VehicleConfigLoader.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "Tools/GameDataBuilder/RecordSources.h"
#include "Tools/GameDataBuilder/SourceDiagnostics.h"

#include <tinyxml.h>

#include <algorithm>
#include <iterator>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace
{
// Where the game's tables of aircraft, turrets, AI skill levels, terrains and scenes are, for a
// name that is none of theirs.
constexpr const char* GAME_TABLES_SOURCE = "Game/GlobalData/GameDataTables.cpp";

// The first element of each value of a list entry's attribute, to find an entry listed twice.
using TFirstEntries = std::map<std::string, const TiXmlElement*>;

// True when the data holds the file; otherwise a fault at the entry's attribute.
bool SourceFileThere(const TiXmlElement* pItem, const char* szAttribute, const std::string& sFile,
                     CSourceDiagnostics& diagnostics)
{
    if (CDataFile::Exists(sFile.c_str()))
        return true;
    std::string sShown = sFile;
    std::replace(sShown.begin(), sShown.end(), '\\', '/');
    diagnostics.AddLeftOut(pItem, szAttribute, sShown + " is not in the data; the record is left out");
    return false;
}

// Reads every child named szName into the records through the loader, in document order; the
// record's type name comes from "type". Returns the count read.
template <class TRecord, class TLoad>
int32_t ReadList(const TiXmlElement* pRoot, const char* szName, TRecord* pRecords, int32_t iCapacity, TLoad load,
                 CSourceDiagnostics& diagnostics)
{
    int32_t iCount = 0;
    TFirstEntries types;
    for (const TiXmlElement* pItem = GetXmlChild(pRoot, szName); pItem; pItem = GetXmlNextSibling(pItem, szName))
    {
        const char* szFile = GetXmlTextAttribute(pItem, "file");
        const char* szType = GetXmlTextAttribute(pItem, "type");
        if (iCount >= iCapacity)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "GameDataSources::Read", pItem, nullptr,
                                 "more than %d %s records; this one and the rest are left out",
                                 static_cast<int>(iCapacity), szName);
            break;
        }
        if (!szFile || !*szFile)
        {
            diagnostics.AddLeftOut(pItem, nullptr, "no file; the record is left out");
            continue;
        }
        if (!szType || !*szType)
        {
            diagnostics.AddLeftOut(pItem, nullptr, "no type: the scenes know a record by its type; left out");
            continue;
        }
        // The record keeps a type name of a few characters: a longer one would be cut, and two
        // types alike in their kept characters could not be told apart.
        const size_t uTypeLength = std::strlen(szType);
        if (uTypeLength > static_cast<size_t>(decltype(TRecord::m_sTypeName)::CAPACITY))
        {
            diagnostics.AddLeftOut(pItem, "type",
                                   std::string("\"") + szType + "\" is " + std::to_string(uTypeLength) +
                                       " characters long, more than the " +
                                       std::to_string(decltype(TRecord::m_sTypeName)::CAPACITY) +
                                       " a type name keeps; the record is left out");
            continue;
        }
        const auto first = types.emplace(szType, pItem);
        if (!first.second)
            diagnostics.AddAt(true, pItem, "type",
                              std::string("\"") + szType + "\" is the type of the " + szName + " at line " +
                                  std::to_string(GetXmlLine(first.first->second)) +
                                  " too; the scenes could not tell the two apart");
        if (!SourceFileThere(pItem, "file", szFile, diagnostics))
            continue;
        TRecord record;
        // A file that cannot be read is reported by the loader, with its reason. The file of a
        // type listed twice is read for its own faults, not kept.
        if (!load(szFile, record) || !first.second)
            continue;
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

// The record names the table knows: its file names without the folder and ".xml", each once.
std::vector<std::string> NamesOfTable(int32_t iCount, const std::function<const char*(int32_t)>& fileName)
{
    std::vector<std::string> vNames;
    for (int32_t i = 0; i < iCount; ++i)
    {
        std::string sName = fileName(i) ? fileName(i) : "";
        const size_t uSlash = sName.find_last_of("\\/");
        if (uSlash != std::string::npos)
            sName.erase(0, uSlash + 1);
        if (sName.size() > 4 && sName.compare(sName.size() - 4, 4, ".xml") == 0)
            sName.resize(sName.size() - 4);
        if (!sName.empty() && std::find(vNames.begin(), vNames.end(), sName) == vNames.end())
            vNames.push_back(sName);
    }
    return vNames;
}

// Why a name is none of the table's: the valid ones when they are few, else the nearest and
// where the rest are.
std::string NotInTable(const std::string& sName, const char* szKind, const std::vector<std::string>& vNames)
{
    std::string sText = "\"" + sName + "\" is no " + szKind + " of the game";
    if (vNames.size() <= 12)
        return sText + " (the names are " + CSourceDiagnostics::List(vNames) + ")";
    const std::vector<std::string> vNearest = CSourceDiagnostics::Nearest(sName, vNames, 3);
    if (!vNearest.empty())
        sText += "; did you mean " + CSourceDiagnostics::List(vNearest) + "?";
    return sText + " (all " + std::to_string(vNames.size()) + " names are in " + GAME_TABLES_SOURCE + ")";
}

// Reads every child named szName ("name" attribute) into the records its file belongs to:
// the file is szFolder + name + ".xml", the records those whose table names that file. A name
// no record has, or a file that is not there, is a fault; a name listed again is read again
// and wins (a warning).
template <class TRecord, class TRead, class TAfter>
void ReadNumberedList(const TiXmlElement* pRoot, const char* szName, const char* szKind, const char* szFolder,
                      TRecord* pRecords, int32_t iCount, const std::function<const char*(int32_t)>& fileName,
                      TRead read, TAfter after, CSourceDiagnostics& diagnostics)
{
    TFirstEntries names;
    for (const TiXmlElement* pItem = GetXmlChild(pRoot, szName); pItem; pItem = GetXmlNextSibling(pItem, szName))
    {
        const char* szRecordName = GetXmlTextAttribute(pItem, "name");
        if (!szRecordName || !*szRecordName)
        {
            diagnostics.AddLeftOut(pItem, nullptr, "no name; nothing is read");
            continue;
        }
        const std::string sFile = std::string(szFolder) + szRecordName + ".xml";
        const std::vector<int32_t> vNumbers = NumbersOfFile(sFile, iCount, fileName);
        if (vNumbers.empty())
        {
            diagnostics.AddLeftOut(pItem, "name", NotInTable(szRecordName, szKind, NamesOfTable(iCount, fileName)));
            continue;
        }
        const auto first = names.emplace(szRecordName, pItem);
        if (!first.second)
            diagnostics.AddAt(false, pItem, "name",
                              std::string("\"") + szRecordName + "\" is listed at line " +
                                  std::to_string(GetXmlLine(first.first->second)) +
                                  " too; this later entry is the one built");
        if (!SourceFileThere(pItem, "name", sFile, diagnostics))
            continue;
        TRecord record;
        if (!read(sFile.c_str(), record))
            continue;
        after(pItem, record);
        for (int32_t iNumber : vNumbers)
            pRecords[iNumber] = record;
    }
}

// An aircraft's availability flags: "available" gives them in order, each "1" (set) or "0"
// (clear), e.g. "110"; flags it does not give stay clear, so an aircraft without it is not
// offered in the menus.
void ReadAvailability(const TiXmlElement* pItem, SBasePlaneConfig& record)
{
    const char* szFlags = GetXmlTextAttribute(pItem, "available");
    for (int i = 0; i < SBasePlaneConfig::AVAILABILITY_FLAGS; ++i)
    {
        const bool bGiven = szFlags && *szFlags;
        record.m_abAvailable[i] = bGiven && *szFlags == '1' ? 1 : 0;
        if (bGiven)
            ++szFlags;
    }
}

// The named pilot skills ("NamedSkill" with "file" and "name", at most 10, names of at most 32
// characters), in document order.
void ReadNamedSkills(const TiXmlElement* pRoot, CGameData& gameData, CSourceDiagnostics& diagnostics)
{
    int32_t iCount = 0;
    TFirstEntries names;
    for (const TiXmlElement* pItem = GetXmlChild(pRoot, "NamedSkill"); pItem;
         pItem = GetXmlNextSibling(pItem, "NamedSkill"))
    {
        const char* szFile = GetXmlTextAttribute(pItem, "file");
        const char* szName = GetXmlTextAttribute(pItem, "name");
        if (iCount >= CGameData::NAMED_SKILLS_COUNT)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "GameDataSources::Read", pItem, nullptr,
                                 "more than %d NamedSkill records; this one and the rest are left out",
                                 static_cast<int>(CGameData::NAMED_SKILLS_COUNT));
            break;
        }
        if (!szName || !*szName || std::strlen(szName) > SPilotSkillDesc::NAME_SIZE)
        {
            diagnostics.AddLeftOut(pItem, "name",
                                   "a name of 1 to " + std::to_string(SPilotSkillDesc::NAME_SIZE) +
                                       " characters is needed; the record is left out");
            continue;
        }
        if (!szFile || !*szFile)
        {
            diagnostics.AddLeftOut(pItem, nullptr, "no file; the record is left out");
            continue;
        }
        const auto first = names.emplace(szName, pItem);
        if (!first.second)
            diagnostics.AddAt(false, pItem, "name",
                              std::string("\"") + szName + "\" names the NamedSkill at line " +
                                  std::to_string(GetXmlLine(first.first->second)) +
                                  " too; scripts that ask for it get that one, never this one");
        if (!SourceFileThere(pItem, "file", szFile, diagnostics))
            continue;
        SPilotSkillDesc skill;
        if (!RecordSources::ReadPilotSkill(szFile, skill))
            continue;
        std::memset(skill.m_acConfigName, 0, sizeof(skill.m_acConfigName));
        std::memcpy(skill.m_acConfigName, szName, std::strlen(szName));
        gameData.m_aNamedSkills[iCount++] = skill;
    }
}

// A scene's configuration file, named after its scene file: "XML\\SceneConfig\\Britain_MS_00.xml".
std::string SceneConfigFileName(int32_t iScene)
{
    const std::string sScene = GetSceneFileName(iScene);
    return "XML\\SceneConfig\\" + sScene.substr(0, sScene.rfind('.')) + ".xml";
}

// Every scene's post-processing settings as the game would make them when the scene loads and
// nothing else filled its record: the defaults file with the tuning's tone offsets, then the
// scene's own file (named in its configuration) read over them. The records are stored at
// display quality 0; the reader applies the configured quality. A file that is named but not
// there, or cannot be read, is a fault.
void ReadPostProcessSettings(CGlobalData& data, CSourceDiagnostics& diagnostics)
{
    const CPhysicsData& physics = data.m_physicsData;
    const bool bDefaults = CDataFile::Exists(CPostProcessData::DEFAULTS_FILE);
    if (!bDefaults)
        diagnostics.Add(true, CPostProcessData::DEFAULTS_FILE, 0,
                        "missing: the game data needs it for the scenes' post-processing settings");
    for (int32_t i = 0; i < SCENE_CONFIG_COUNT; ++i)
    {
        CPostProcessData& postProcess = data.m_postProcessData[i];
        if (bDefaults)
        {
            const int iFaults = diagnostics.GetFaultCount();
            postProcess.LoadDefaults(0, physics.GetWorldSaturation(), physics.GetWorldContrast(),
                                     physics.GetWorldBrightness());
            if (!postProcess.IsLoaded())
            {
                if (diagnostics.GetFaultCount() == iFaults)
                    diagnostics.Add(true, CPostProcessData::DEFAULTS_FILE, 0, "cannot be read");
                return;
            }
        }
        const char* szOwn = data.m_gameData.m_aScenes[i].m_sExternalPostprocessConfig.GetBuffer();
        if (!szOwn || !*szOwn)
            continue;
        if (!CDataFile::Exists(szOwn))
        {
            diagnostics.Add(true, SceneConfigFileName(i), 0,
                            std::string("ExternalPostprocessConfig file: \"") + szOwn +
                                "\" is not in the data; the scene's post-processing settings cannot be built");
            continue;
        }
        const int iFaults = diagnostics.GetFaultCount();
        if (!postProcess.LoadData(szOwn, 0) && diagnostics.GetFaultCount() == iFaults)
            diagnostics.Add(true, szOwn, 0, "cannot be read");
    }
}

// A source every game-data file is built from: reads it when it is there (its loader reports
// why it cannot be read), a fault when it is not.
void ReadFixedSource(const char* szFile, const char* szWhat, const std::function<bool()>& read,
                     CSourceDiagnostics& diagnostics)
{
    if (!CDataFile::Exists(szFile))
    {
        diagnostics.Add(true, szFile, 0, std::string("missing: the game data needs it for ") + szWhat);
        return;
    }
    const int iFaults = diagnostics.GetFaultCount();
    if (!read() && diagnostics.GetFaultCount() == iFaults)
        diagnostics.Add(true, szFile, 0, "cannot be read");
}

std::string LowerDataName(std::string sName)
{
    std::replace(sName.begin(), sName.end(), '\\', '/');
    for (char& c : sName)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return sName;
}
} // namespace

bool GameDataSources::Read(CGlobalData& data, CSourceDiagnostics& diagnostics)
{
    if (!CDataFile::Exists(SOURCES_FILE_NAME))
    {
        diagnostics.Add(true, SOURCES_FILE_NAME, 0,
                        "missing: this file lists the records of the game data, and nothing is built without it "
                        "(is the folder given the data folder, Data/?)");
        return false;
    }
    CGameData& gameData = data.m_gameData;
    ReadFixedSource("XML\\ParticleConfig.xml", "the particle effects",
                    [&] { return gameData.LoadDefaultParticleConfig(); }, diagnostics);
    ReadFixedSource(PHYSICS_FILE_NAME, "the physics and gameplay tuning",
                    [&] { return data.m_physicsData.LoadPhysicData(PHYSICS_FILE_NAME); }, diagnostics);
    ReadFixedSource(SPlayerScoreInfo::XML_FILE_NAME, "the kill scores", [&] {
        gameData.m_PlayerScoreInfo.Initialize();
        gameData.m_PlayerScoreInfo.m_bFilled = true;
        return true;
    }, diagnostics);
    ReadFixedSource(data.m_medalData.m_sFileName.c_str(), "the medals", [&] { return data.m_medalData.Initialize(); },
                    diagnostics);
    ReadFixedSource(data.m_missionRatingData.m_sFileName.c_str(), "the mission ratings",
                    [&] { return data.m_missionRatingData.InitializeRatingMissions(); }, diagnostics);
    ReadFixedSource(CSurvivalData::XML_FILE_NAME, "the survival waves", [&] {
        data.m_survivalData.InitializeSurvivalMissionData();
        return true;
    }, diagnostics);
    ReadFixedSource(CKillCamData::XML_FILE_NAME, "the kill cameras",
                    [&] { return data.m_killCamData.LoadXml(CKillCamData::XML_FILE_NAME); }, diagnostics);
    ReadFixedSource(SPlaneGalleryTable::XML_FILE_NAME, "the plane gallery",
                    [&] { return gameData.m_PlaneGallery.LoadXml(); }, diagnostics);

    TiXmlDocument document;
    const TiXmlElement* pRoot = LoadConfigDocument(SOURCES_FILE_NAME, "GameDataSources", document);
    if (!pRoot)
        return false;
    CBaseBuildingConfigLoader buildingLoader;
    CBaseShipConfigLoader shipLoader;
    CVehicleConfigLoader vehicleLoader;
    CTrainCarriegeConfigLoader carriageLoader;
    gameData.m_iBuildingCount = ReadList(
        pRoot, "Building", gameData.m_aBuildings, CGameData::BUILDINGS_CAPACITY,
        [&](const char* szFile, SBaseBuildingConfig& record) { return buildingLoader.LoadConfig(szFile, record); },
        diagnostics);
    gameData.m_iShipCount = ReadList(
        pRoot, "Ship", gameData.m_aShips, CGameData::SHIPS_CAPACITY,
        [&](const char* szFile, SBaseShipConfig& record) { return shipLoader.LoadConfig(szFile, record); },
        diagnostics);
    gameData.m_iVehicleCount = ReadList(
        pRoot, "Vehicle", gameData.m_aVehicles, CGameData::VEHICLES_CAPACITY,
        [&](const char* szFile, SBaseVehicleConfig_& record) { return vehicleLoader.LoadConfig(szFile, record); },
        diagnostics);
    gameData.m_iAirVehicleCount = ReadList(
        pRoot, "AirVehicle", gameData.m_aAirVehicles, CGameData::AIR_VEHICLES_CAPACITY,
        [&](const char* szFile, SBaseVehicleConfig_& record) { return vehicleLoader.LoadConfig(szFile, record); },
        diagnostics);
    gameData.m_iTrainCarriegeCount = ReadList(
        pRoot, "TrainCarriage", gameData.m_aTrainCarriages, CGameData::TRAIN_CARRIAGES_CAPACITY,
        [&](const char* szFile, STrainCarriegeConfig& record) { return carriageLoader.LoadConfig(szFile, record); },
        diagnostics);

    // The records that only the game-data file carries.
    auto nothing = [](const TiXmlElement*, auto&) {};
    ReadNumberedList(pRoot, "Plane", "aircraft", "XML\\PlaneConfig\\", gameData.m_aPlanes, PLANE_COUNT,
                     [](int32_t i) { return GetPlaneXMLConfigFileName(i); }, RecordSources::ReadPlane,
                     [](const TiXmlElement* pItem, SBasePlaneConfig& record) {
                         if (const char* szMenu = GetXmlTextAttribute(pItem, "menuName"))
                             record.m_sMenuName = szMenu;
                         if (const char* szList = GetXmlTextAttribute(pItem, "listName"))
                             record.m_sListName = szList;
                         ReadAvailability(pItem, record);
                     },
                     diagnostics);
    ReadNumberedList(pRoot, "Turret", "turret", "XML\\TurretConfig\\", gameData.m_aTurrets, TURRET_COUNT,
                     [](int32_t i) { return GetTurretXMLConfigFileName(i); }, RecordSources::ReadTurret, nothing,
                     diagnostics);
    ReadNumberedList(pRoot, "AISkill", "AI skill level", "XML\\AISkillConfig\\", gameData.m_aSkills, AI_SKILL_COUNT,
                     [](int32_t i) { return GetAISkillXMLConfigFileName(i); }, RecordSources::ReadPilotSkill, nothing,
                     diagnostics);
    ReadNumberedList(pRoot, "Terrain", "terrain", "XML\\TerrainConfig\\", gameData.m_aTerrains, TERRAIN_COUNT,
                     [](int32_t i) { return GetTerrainXMLConfigFileName(i); }, RecordSources::ReadTerrain, nothing,
                     diagnostics);
    std::vector<std::string> vSceneFiles;
    for (int32_t i = 0; i < SCENE_CONFIG_COUNT; ++i)
        vSceneFiles.push_back(SceneConfigFileName(i));
    ReadNumberedList(pRoot, "Scene", "scene", "XML\\SceneConfig\\", gameData.m_aScenes, SCENE_CONFIG_COUNT,
                     [&](int32_t i) { return vSceneFiles[static_cast<size_t>(i)].c_str(); }, RecordSources::ReadScene,
                     nothing, diagnostics);
    ReadNamedSkills(pRoot, gameData, diagnostics);
    ReadPostProcessSettings(data, diagnostics);
    return !diagnostics.HasFaults();
}

void GameDataSources::CheckUnlistedFiles(const std::string& sFolder, CSourceDiagnostics& diagnostics)
{
    namespace fs = std::filesystem;
    // What the game reads by itself while it runs: the films' subtitles, the missions' lists
    // of aircraft to preload and the debug menu's list of levels.
    const std::string asRunTimeFolders[] = {"xml/subtitles/", "xml/planesbymission/", "xml/debugmenu.xml"};

    std::vector<std::string> vRead;
    for (const std::string& sDocument : diagnostics.GetDocuments())
        vRead.push_back(LowerDataName(sDocument));
    // A file that an entry of the list names is that entry's business (its name misspelt, say).
    TiXmlDocument sources;
    IXmlReadObserver* pObserver = SetXmlReadObserver(nullptr);
    if (LoadXmlConfigDocument(SOURCES_FILE_NAME, sources) && sources.RootElement())
        for (const TiXmlElement* pItem = sources.RootElement()->FirstChildElement(); pItem;
             pItem = pItem->NextSiblingElement())
            if (const char* szFile = pItem->Attribute("file"))
                vRead.push_back(LowerDataName(szFile));
    SetXmlReadObserver(pObserver);
    std::error_code error;
    const fs::path base(sFolder);
    std::vector<std::string> vUnread;
    for (fs::recursive_directory_iterator it(base / "XML", error), end; !error && it != end; it.increment(error))
    {
        if (!it->is_regular_file(error))
            continue;
        const std::string sName = it->path().lexically_relative(base).generic_string();
        const std::string sKey = LowerDataName(sName);
        if (sKey.size() < 4 || sKey.compare(sKey.size() - 4, 4, ".xml") != 0)
            continue;
        if (std::find(vRead.begin(), vRead.end(), sKey) != vRead.end() ||
            std::any_of(std::begin(asRunTimeFolders), std::end(asRunTimeFolders), [&sKey](const std::string& sFolder) {
                return sKey.compare(0, sFolder.size(), sFolder) == 0;
            }))
            continue;
        vUnread.push_back(sName);
    }
    std::sort(vUnread.begin(), vUnread.end());
    for (const std::string& sName : vUnread)
        diagnostics.Add(true, sName, 0,
                        std::string("read by nothing: no entry of ") + SOURCES_FILE_NAME +
                            " names it, so the game data leaves it out (name it there, or move it out of XML/)");
}

bool GameDataSources::ReadAndCheck(const std::string& sFolder, CGlobalData& data, CSourceDiagnostics& diagnostics)
{
    // Without the list of sources, every file would be one that nothing reads.
    if (Read(data, diagnostics) || CDataFile::Exists(SOURCES_FILE_NAME))
    {
        diagnostics.CheckUnreadParts();
        CheckUnlistedFiles(sFolder, diagnostics);
    }
    return !diagnostics.HasFaults();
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
