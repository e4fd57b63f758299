#include "Tools/GameDataBuilder/GameDataSources.h"

#include "Game/GlobalData/BuildingConfigLoader.h"
#include "Game/GlobalData/ConfigLoader.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ShipConfigLoader.h"
#include "Game/GlobalData/VehicleConfigLoader.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <cstring>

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
        return bOk;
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
