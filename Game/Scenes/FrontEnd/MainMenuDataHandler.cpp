#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"

#include "Game/GlobalData/GameDataTables.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"

#include <tinyxml.h>

#include <cstring>

CMainMenuDataHandler::CMainMenuDataHandler(const char* szFileName) : m_sFileName(szFileName ? szFileName : "")
{
    const char* szFile = m_sFileName.c_str();
    CDataFile file;
    if (!file.Open(szFile))
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::CMainMenuDataHandler", szFile,
                               "the mission file is not in the data; there are no missions");
        return;
    }
    const int64_t iSize = file.GetSize();
    if (iSize < 0 || static_cast<uint64_t>(iSize) > MAX_FILE_SIZE)
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::CMainMenuDataHandler", szFile,
                               "%lld bytes is more than the %zu read; there are no missions",
                               static_cast<long long>(iSize), MAX_FILE_SIZE);
        return;
    }
    std::vector<char> bytes(static_cast<size_t>(iSize));
    if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != bytes.size())
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::CMainMenuDataHandler", szFile,
                               "the file could not be read whole; there are no missions");
        return;
    }
    std::string sError;
    if (!ReadText(bytes.data(), bytes.size(), sError))
        ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::CMainMenuDataHandler", szFile, "%s; there are no missions",
                               sError.c_str());
}

bool CMainMenuDataHandler::ReadText(const char* pBytes, size_t uSize, std::string& sError)
{
    m_Missions.clear();
    const char* szFile = m_sFileName.c_str();
    TiXmlDocument document;
    const TiXmlElement* pRoot = ParseMissionFile(pBytes, uSize, szFile, document, sError);
    if (!pRoot)
        return false;
    for (const TiXmlElement* pMission = pRoot->FirstChildElement("Mission"); pMission;
         pMission = pMission->NextSiblingElement("Mission"))
    {
        const char* szScene = pMission->Attribute("scene");
        if (!szScene || !*szScene)
        {
            ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::ReadText", szFile,
                                   "a <Mission> (line %d) names no scene; it is skipped", pMission->Row());
            continue;
        }
        if (m_Missions.size() >= MAX_MISSIONS)
        {
            ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::ReadText", szFile,
                                   "more than %zu missions; the rest are left out", MAX_MISSIONS);
            break;
        }
        SMissionDataRecord record;
        ReadMission(*pMission, record);
        m_Missions.push_back(std::move(record));
    }
    return true;
}

const TiXmlElement* CMainMenuDataHandler::ParseMissionFile(const char* pBytes, size_t uSize, const char* szFile,
                                                          TiXmlDocument& document, std::string& sError)
{
    if (!CXmlLoader::Parse(pBytes, uSize, MAX_FILE_SIZE, document, szFile))
    {
        sError = "not a readable XML document";
        return nullptr;
    }
    const TiXmlElement* pRoot = document.RootElement();
    if (!pRoot || std::strcmp(pRoot->Value(), "MissionObjectivesMapping") != 0)
    {
        sError = "the root is not <MissionObjectivesMapping>";
        return nullptr;
    }
    return pRoot;
}

void CMainMenuDataHandler::ReadMission(const TiXmlElement& mission, SMissionDataRecord& record)
{
    const char* szScene = mission.Attribute("scene");
    record.m_sScene = szScene ? szScene : "";
    for (const TiXmlElement* pObjective = mission.FirstChildElement("Objective"); pObjective;
         pObjective = pObjective->NextSiblingElement("Objective"))
    {
        int iType = 0;
        pObjective->QueryIntAttribute("type", &iType);
        const char* szKey = pObjective->Attribute("lockitId");
        std::vector<std::string>& list = record.m_aObjectives[iType == 0 ? 0 : 1];
        if (szKey && list.size() < MAX_OBJECTIVES)
            list.push_back(szKey);
    }
    // The first plane marked default; its file names the plane.
    for (const TiXmlElement* pPlane = mission.FirstChildElement("Plane"); pPlane; pPlane = pPlane->NextSiblingElement("Plane"))
    {
        const char* szDefault = pPlane->Attribute("default");
        const char* szXml = pPlane->Attribute("xml");
        if (!szXml || !szDefault || (std::strcmp(szDefault, "true") != 0 && std::strcmp(szDefault, "1") != 0))
            continue;
        for (int32_t iPlane = 0; iPlane < PLANE_COUNT; ++iPlane)
        {
            const char* szName = GetPlaneXMLConfigFileName(iPlane);
            if (szName && std::strcmp(szName, szXml) == 0)
            {
                record.m_iPlane = iPlane;
                break;
            }
        }
        break;
    }
}

const SMissionDataRecord* CMainMenuDataHandler::FindMission(const char* szScene) const
{
    if (!szScene)
        return nullptr;
    for (const SMissionDataRecord& record : m_Missions)
        if (record.m_sScene == szScene)
            return &record;
    return nullptr;
}
