/*
 * Loads the mission list and the plane star levels from XML and answers the front end's questions
 * about missions, planes and ratings. One pass over the mission file fills two lists: short
 * records found by scene, and full mission data found by text key through an index map. Questions
 * about unlocked missions and planes combine that data with the first profile and the unlock
 * switches, and plane names are resolved through the global plane configurations. A missing or
 * unreadable file is reported and leaves its list empty, so lookups then give their "not found"
 * answers. Pointers handed out by the lookups last until the next read.
 */
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"

#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "Game/Scenes/FrontEnd/CreditsDataHandler.h"
#include "Game/Scenes/FrontEnd/FlashMenuConfiguration.h"
#include "Game/Useful/XMLConfigLoader.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"

#include <tinyxml.h>

#include <cstring>

CMainMenuDataHandler::CMainMenuDataHandler(const char* szFileName) : m_sFileName(szFileName ? szFileName : "")
{
    // A failed mission file does not stop the construction: the statistics and the credits are
    // still loaded.
    ReadMissionFile();
    TiXmlDocument statistics;
    if (LoadXmlConfigDocument(PLANE_STATISTICS_FILE, statistics, MAX_FILE_SIZE))
        ReadPlaneStatistics(statistics.RootElement(), PLANE_STATISTICS_FILE);
    else
        ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::CMainMenuDataHandler", PLANE_STATISTICS_FILE,
                               "no star levels; every plane rates 0");
    m_pCreditsData.reset(new CCreditsDataHandler);
}

CMainMenuDataHandler::~CMainMenuDataHandler() = default;

void CMainMenuDataHandler::ReadMissionFile()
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
    // The size is checked before the buffer is allocated, so a negative or oversized value never
    // becomes an allocation. The cast to unsigned is reached only for sizes of zero or more.
    if (iSize < 0 || static_cast<uint64_t>(iSize) > MAX_FILE_SIZE)
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::CMainMenuDataHandler", szFile,
                               "%lld bytes is more than the %zu read; there are no missions",
                               static_cast<long long>(iSize), MAX_FILE_SIZE);
        return;
    }
    std::vector<char> bytes(static_cast<size_t>(iSize));
    // An empty file skips the read, since there is nothing to fetch, and goes on to ReadText,
    // where the parser judges it. A short read counts as a failure, so a truncated file is not
    // parsed.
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

// Replaces all mission data with that of the given text. The lists are cleared first, so after a
// failure there are no missions instead of the old ones, and sError says why. Problems inside a
// single mission are reported and do not fail the whole read.
bool CMainMenuDataHandler::ReadText(const char* pBytes, size_t uSize, std::string& sError)
{
    m_Missions.clear();
    m_missionData.clear();
    m_missionByKey.clear();
    const char* szFile = m_sFileName.c_str();
    // The document owns every element, so it has to live as long as pRoot and the loop below use
    // them.
    TiXmlDocument document;
    const TiXmlElement* pRoot = ParseMissionFile(pBytes, uSize, szFile, document, sError);
    if (!pRoot)
        return false;
    // The index counts missions within a run of the same campaign and restarts whenever the
    // campaign differs from that of the mission before. Campaigns 1, 1, 2, 1 give the indices 0,
    // 1, 0, 0, so a campaign's missions must stand together in the file to be numbered through.
    int32_t iPreviousCampaign = -1;
    int32_t iIndexInCampaign = 0;
    for (const TiXmlElement* pMission = pRoot->FirstChildElement("Mission"); pMission;
         pMission = pMission->NextSiblingElement("Mission"))
    {
        // The limit is tested on the full list, which gets an entry for every mission read; the
        // scene records can only be as many or fewer.
        if (m_missionData.size() >= MAX_MISSIONS)
        {
            ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::ReadText", szFile,
                                   "more than %zu missions; the rest are left out", MAX_MISSIONS);
            break;
        }
        SMissionData data;
        ReadMissionData(*pMission, szFile, data);
        if (data.m_campaign != iPreviousCampaign)
        {
            iPreviousCampaign = data.m_campaign;
            iIndexInCampaign = 0;
        }
        data.m_indexInCampaign = iIndexInCampaign++;
        // A repeated key: lookups keep answering from the first.
        m_missionByKey.emplace(data.m_lockitId.AsChar(), m_missionData.size());
        // The map entry made just above holds the list's size before this push, which is the index
        // this mission now takes. An index stays valid when the vector grows, where a pointer
        // would not. The data is moved away, so it must not be read below this line.
        m_missionData.push_back(std::move(data));
        // By now the mission is already in the full list and the key map. Only the scene record is
        // skipped, so positions in the two lists need not match.
        const char* szScene = pMission->Attribute("scene");
        if (!szScene || !*szScene)
        {
            ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::ReadText", szFile,
                                   "a <Mission> (line %d) names no scene; it is skipped", pMission->Row());
            continue;
        }
        SMissionDataRecord record;
        ReadMission(*pMission, record);
        m_Missions.push_back(std::move(record));
    }
    return true;
}

// Returns the root element or null with sError set. The element belongs to the caller's document,
// which is why that is passed in and not created here.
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
        // TinyXML leaves the variable untouched when the attribute is missing, so such an
        // objective has type 0 and goes to the first list. Any other type, be it 1 or 7, goes to
        // the second.
        int iType = 0;
        pObjective->QueryIntAttribute("type", &iType);
        const char* szKey = pObjective->Attribute("lockitId");
        std::vector<std::string>& list = record.m_aObjectives[iType == 0 ? 0 : 1];
        // An objective without a key is left out here, and those beyond the limit are dropped
        // without a report.
        if (szKey && list.size() < MAX_OBJECTIVES)
            list.push_back(szKey);
    }
    // The first plane marked default; its file names the plane.
    for (const TiXmlElement* pPlane = mission.FirstChildElement("Plane"); pPlane; pPlane = pPlane->NextSiblingElement("Plane"))
    {
        const char* szDefault = pPlane->Attribute("default");
        const char* szXml = pPlane->Attribute("xml");
        // Only the exact texts "true" and "1" mark a default. A marked plane that names no file is
        // passed over and the search goes on.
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
        // The first marked plane with a file name ends the search even if no known plane uses that
        // file; the record's plane then keeps its initial value.
        break;
    }
}

// Compares scene names exactly and gives the first match in file order. The pointer leads into
// m_Missions, so it must not be kept across another ReadText.
const SMissionDataRecord* CMainMenuDataHandler::FindMission(const char* szScene) const
{
    if (!szScene)
        return nullptr;
    for (const SMissionDataRecord& record : m_Missions)
        if (record.m_sScene == szScene)
            return &record;
    return nullptr;
}

namespace
{
// A number attribute truncated toward zero; the default when missing or not a number.
int32_t ReadTruncatedInt(const TiXmlElement& element, const char* szAttribute, int32_t iDefault)
{
    double fValue = 0.0;
    // NaN is the one value that differs from itself, so the comparison sends it to the default
    // together with missing and unreadable attributes.
    if (element.QueryDoubleAttribute(szAttribute, &fValue) != TIXML_SUCCESS || !(fValue == fValue))
        return iDefault;
    // Converting a double outside the integer's range is undefined in C++, so both ends are
    // clamped before the cast. 2.9 gives 2, -2.9 gives -2 and 1e12 gives INT32_MAX.
    if (fValue <= -2147483648.0)
        return INT32_MIN;
    if (fValue >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(fValue);
}

float ReadFloat(const TiXmlElement& element, const char* szAttribute)
{
    double fValue = 0.0;
    // Values beyond 3.0e38, just under the largest float, become 0 and are not clamped, infinities
    // included. For a star threshold that means a value of 1e39 turns into the lowest ordinary
    // threshold and not an unreachable one.
    if (element.QueryDoubleAttribute(szAttribute, &fValue) != TIXML_SUCCESS || !(fValue == fValue) ||
        fValue > 3.0e38 || fValue < -3.0e38)
        return 0.0f;
    return static_cast<float>(fValue);
}

bool ReadBool(const TiXmlElement& element, const char* szAttribute) { return IsTrueText(element.Attribute(szAttribute)); }

// Null without global data or for a number outside 0 .. PLANE_COUNT - 1, so the callers below can
// pass any number and need only test the result.
const SBasePlaneConfig* GetPlaneRecord(int32_t iPlane)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || iPlane < 0 || iPlane >= PLANE_COUNT)
        return nullptr;
    return pGlobalData->m_gameData.GetBasePlaneConfig(iPlane);
}

// Without global data the answer is NO_PLANE, which callers reject with the same range test that
// catches a negative number.
int32_t GetPlaneOfName(const OrvexString& sName)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_gameData.GetPlaneEnumByName(sName.AsChar()) : CMainMenuDataHandler::NO_PLANE;
}

// Mission and plane unlocks are judged by profile 0, whichever player the question is about.
SProfile* GetFirstProfile()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->GetProfileData()->GetProfile(0) : nullptr;
}
} // namespace

void CMainMenuDataHandler::ReadMissionData(const TiXmlElement& mission, const char* szFile, SMissionData& data)
{
    data.m_campaign = ReadTruncatedInt(mission, "campaign", 0);
    data.m_act = ReadTruncatedInt(mission, "act", 0);
    data.m_bCoop = ReadBool(mission, "coop");
    data.m_bLocked = ReadBool(mission, "locked");
    // One text buffer for the mission: a missing text repeats the one read before it.
    OrvexString sText;
    // The order of these reads decides what a missing text falls back to: without a descLockitId
    // the mission gets its own lockitId as description. Moving a read changes that fallback.
    CopyKeyAttribute(&mission, "lockitId", MAX_TEXT, sText, szFile);
    data.m_lockitId = sText;
    CopyKeyAttribute(&mission, "descLockitId", MAX_TEXT, sText, szFile);
    data.m_descLockitId = sText;
    CopyKeyAttribute(&mission, "scene", MAX_TEXT, sText, szFile);
    data.m_scene = sText;
    for (const TiXmlElement* pObjective = mission.FirstChildElement("Objective"); pObjective;
         pObjective = pObjective->NextSiblingElement("Objective"))
    {
        // Fractions are cut off, so a type of 0.9 still counts as 0 and lands in the first list.
        const int32_t iType = ReadTruncatedInt(*pObjective, "type", 0);
        CopyKeyAttribute(pObjective, "lockitId", MAX_TEXT, sText, szFile);
        std::vector<OrvexString>& list = data.m_objectiveKeys[iType == 0 ? 0 : 1];
        if (list.size() < MAX_OBJECTIVES)
            list.push_back(sText);
    }
    // The limit is part of the loop condition, so planes past MAX_PLANES are not even read.
    for (const TiXmlElement* pPlane = mission.FirstChildElement("Plane"); pPlane && data.m_planes.size() < MAX_PLANES;
         pPlane = pPlane->NextSiblingElement("Plane"))
    {
        SMissionPlane plane;
        plane.m_bDefault = ReadBool(*pPlane, "default");
        // The plane's name is read into its own string and not into the shared buffer, so it does
        // not take over a text from the mission or from the plane before it.
        CopyKeyAttribute(pPlane, "xml", MAX_TEXT, plane.m_planeName, szFile);
        // A missing player becomes -1, which ForAvailablePlanes takes as a plane for every player.
        plane.m_player = ReadTruncatedInt(*pPlane, "player", -1);
        data.m_planes.push_back(plane);
    }
}

bool CMainMenuDataHandler::ReadPlaneStatisticsText(const char* pBytes, size_t uSize, const char* szName)
{
    // Cleared here as well because a text that does not parse returns before ReadPlaneStatistics
    // would clear the levels.
    m_planeStars.clear();
    TiXmlDocument document;
    if (!CXmlLoader::Parse(pBytes, uSize, MAX_FILE_SIZE, document, szName))
        return false;
    return ReadPlaneStatistics(document.RootElement(), szName);
}

bool CMainMenuDataHandler::ReadPlaneStatistics(const TiXmlElement* pRoot, const char* szName)
{
    m_planeStars.clear();
    // The root is tested for null before its name is compared, so an empty document ends in the
    // same report as one with a wrong root.
    const TiXmlElement* pStatistics =
        pRoot && std::strcmp(pRoot->Value(), "Statistics") == 0 ? pRoot->FirstChildElement("PlaneStatistics") : nullptr;
    if (!pStatistics)
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::ReadPlaneStatistics", szName,
                               "no <Statistics>/<PlaneStatistics>; no star levels");
        return false;
    }
    // A missing count reads as 0, which leaves no levels at all, even if Star elements are
    // present. With stars="2" and three elements, the third is ignored.
    const int32_t iStars = ReadTruncatedInt(*pStatistics, "stars", 0);
    const int32_t iChildren = CXMLConfigLoader::CountChildElements(pStatistics, "Star");
    // The count is the file's word: a level past the Star elements is the default one {id 1,
    // thresholds 0}, which every plane reaches. A count beyond any sensible list is cut.
    int32_t iLevels = iStars < 0 ? 0 : iStars;
    if (iLevels > MAX_STAR_LEVELS)
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::ReadPlaneStatistics", szName,
                               "stars=\"%d\" is more than %d levels; %d are read", iStars, MAX_STAR_LEVELS, MAX_STAR_LEVELS);
        iLevels = MAX_STAR_LEVELS;
    }
    if (iLevels > iChildren)
        ORVEX_REPORT_BAD_INPUT("CMainMenuDataHandler::ReadPlaneStatistics", szName,
                               "stars=\"%d\" but %d <Star> elements; the %d levels past them are {id 1, thresholds 0}",
                               iStars, iChildren, iLevels - iChildren);
    const TiXmlElement* pStar = pStatistics->FirstChildElement("Star");
    for (int32_t i = 0; i < iLevels; ++i)
    {
        SPlaneStarLevel level;
        // Once the elements run out pStar stays null, and the remaining rounds push the level with
        // its defaults. With stars="5" and three elements, levels four and five come from here.
        if (pStar)
        {
            // An element without an id counts as level 1, the same as a level without an element.
            level.id = ReadTruncatedInt(*pStar, "id", 1);
            level.speed = ReadFloat(*pStar, "speed");
            level.agility = ReadFloat(*pStar, "agility");
            level.firePower = ReadFloat(*pStar, "firePower");
            level.armor = ReadFloat(*pStar, "armor");
            pStar = pStar->NextSiblingElement("Star");
        }
        m_planeStars.push_back(level);
    }
    return true;
}

// The map gives a position in m_missionData. A null key is looked up as an empty one. The pointer
// is valid until the next ReadText replaces the list.
const CMainMenuDataHandler::SMissionData* CMainMenuDataHandler::FindMissionData(const char* szKey) const
{
    const auto it = m_missionByKey.find(szKey ? szKey : "");
    return it == m_missionByKey.end() ? nullptr : &m_missionData[it->second];
}

// An unknown key gives an empty text; the result is a copy and stays usable after a reload.
OrvexString CMainMenuDataHandler::GetMissionScene(const char* szKey) const
{
    const SMissionData* pData = FindMissionData(szKey);
    return pData ? pData->m_scene : OrvexString();
}

OrvexString CMainMenuDataHandler::GetMissionKeyByScene(const char* szScene) const
{
    // There is no map by scene, so the list is walked in file order and the first mission with
    // that scene wins when several share it.
    for (const SMissionData& data : m_missionData)
        if (data.m_scene == szScene)
            return data.m_lockitId;
    return OrvexString();
}

OrvexString CMainMenuDataHandler::GetMissionDescription(const char* szKey) const
{
    const SMissionData* pData = FindMissionData(szKey);
    return pData ? pData->m_descLockitId : OrvexString();
}

// Reports only the flag from the file and takes no account of the profile or the unlock switch. It
// is not the opposite of IsMissionUnlocked: for an unknown key both answer false.
bool CMainMenuDataHandler::IsMissionLocked(const char* szKey) const
{
    const SMissionData* pData = FindMissionData(szKey);
    return pData && pData->m_bLocked;
}

bool CMainMenuDataHandler::IsMissionUnlocked(const char* szKey) const
{
    const SMissionData* pData = FindMissionData(szKey);
    if (!pData)
        return false;
    // With m_bFlow set the profile alone decides; neither the file's locked flag nor
    // m_bUnlockAllMissions is looked at.
    if (m_bFlow)
    {
        const int32_t iScene = CGlobalData::GetSceneEnumFromFileName(pData->m_scene.AsChar());
        const SProfile* pProfile = GetFirstProfile();
        // The scene number indexes the progress array, so it is range-checked first. A scene file
        // that maps to no mission slot, or a missing profile, counts as still locked.
        return pProfile && iScene >= 0 && iScene < SProfile::MISSIONS && pProfile->m_aMissionProgress[iScene].m_bUnlocked != 0;
    }
    return m_bUnlockAllMissions || !pData->m_bLocked;
}

int32_t CMainMenuDataHandler::GetMissionCampaign(const char* szKey) const
{
    const SMissionData* pData = FindMissionData(szKey);
    // An unknown key answers 0, which is also what a mission without a campaign attribute has, so
    // the two cannot be told apart here.
    return pData ? pData->m_campaign : 0;
}

// Kind 0 picks the first list and every other kind the second, the same split used when reading.
// Keys are added to the end of the caller's list, which is not cleared.
void CMainMenuDataHandler::GetMissionObjectives(const char* szKey, int32_t iKind, CVectorSimple<OrvexString>& list) const
{
    if (const SMissionData* pData = FindMissionData(szKey))
        for (const OrvexString& sKey : pData->m_objectiveKeys[iKind != 0 ? 1 : 0])
            list.PushBack(sKey);
}

// Adds the keys of the act's missions in file order. Without bCoopOnly all of the act's missions
// are taken, cooperative ones included.
void CMainMenuDataHandler::GetActMissions(int32_t iAct, bool bCoopOnly, CVectorSimple<OrvexString>& list) const
{
    for (const SMissionData& data : m_missionData)
        if (data.m_act == iAct && (!bCoopOnly || data.m_bCoop))
            list.PushBack(data.m_lockitId);
}

// Calls fVisit with the number of each plane the player may take in this mission, in file order.
// It holds the one availability rule that GetMissionPlanes and GetMissionPlaneCamos share, so the
// models offered and their camos agree. A plane listed twice is visited twice.
template <class F>
void CMainMenuDataHandler::ForAvailablePlanes(const SMissionData& data, int32_t iPlayer, F&& fVisit) const
{
    const SProfile* pProfile = GetFirstProfile();
    for (const SMissionPlane& plane : data.m_planes)
    {
        const int32_t iPlane = GetPlaneOfName(plane.m_planeName);
        // Names that resolve to no plane are dropped before the number is used as an index below.
        // A plane meant for player 1 is skipped for player 0, while -1 suits both.
        if (iPlane < 0 || iPlane >= NO_PLANE || (plane.m_player != -1 && plane.m_player != iPlayer))
            continue;
        // Without a profile no plane counts as unlocked, and only the mission's default planes or
        // the unlock switch let one through.
        const bool bUnlocked = pProfile && pProfile->m_abPlaneUnlocked[iPlane] != 0;
        if (bUnlocked || plane.m_bDefault || m_bUnlockAllPlanes)
            fVisit(iPlane);
    }
}

void CMainMenuDataHandler::GetMissionPlanes(const char* szKey, CVectorSimple<OrvexString>& list, int32_t iPlayer) const
{
    const SMissionData* pData = FindMissionData(szKey);
    if (!pData)
        return;
    ForAvailablePlanes(*pData, iPlayer, [&list](int32_t iPlane) {
        const char* szModel = GetPlaneModelId(iPlane);
        // Several planes can share a model and differ only in camo, so a model is added once.
        // Planes A/x, A/y and B/x give A and B. Entries the caller's list already held count as
        // present too.
        for (int i = 0; i < list.GetCount(); ++i)
            if (list[i] == szModel)
                return;
        list.PushBack(OrvexString(szModel));
    });
}

void CMainMenuDataHandler::GetMissionPlaneCamos(const char* szKey, const char* szModelId, CVectorSimple<OrvexString>& list,
                                                int32_t iPlayer) const
{
    const SMissionData* pData = FindMissionData(szKey);
    if (!pData)
        return;
    // A null model becomes an empty text, which matches planes whose model id is empty.
    const std::string sModel = szModelId ? szModelId : "";
    ForAvailablePlanes(*pData, iPlayer, [&](int32_t iPlane) {
        if (sModel == GetPlaneModelId(iPlane))
            list.PushBack(OrvexString(GetPlaneCamoId(iPlane)));
    });
}

// Resolves a model and camo to a plane among those the mission lists. Neither the unlock state nor
// the plane's player is considered, so a locked plane is found as well; the first match wins.
int32_t CMainMenuDataHandler::GetPlaneEnumForMission(const char* szKey, const char* szModelId, const char* szCamoId) const
{
    const SMissionData* pData = FindMissionData(szKey);
    if (!pData || !szModelId || !szCamoId)
        return NO_PLANE;
    for (const SMissionPlane& plane : pData->m_planes)
    {
        const int32_t iPlane = GetPlaneOfName(plane.m_planeName);
        if (iPlane >= 0 && iPlane < NO_PLANE && std::strcmp(GetPlaneModelId(iPlane), szModelId) == 0 &&
            std::strcmp(GetPlaneCamoId(iPlane), szCamoId) == 0)
            return iPlane;
    }
    return NO_PLANE;
}

void CMainMenuDataHandler::GetPlaneStatistics(int32_t iPlane, int32_t& iSpeed, int32_t& iAgility, int32_t& iFirePower,
                                              int32_t& iArmor) const
{
    // All four ratings are set before the first return, so an unknown plane rates 0 and the
    // caller's variables are always written.
    iSpeed = iAgility = iFirePower = iArmor = 0;
    const SBasePlaneConfig* pRecord = GetPlaneRecord(iPlane);
    if (!pRecord)
        return;
    const float fSpeed = pRecord->m_PlayerMotion.m_fEngineMaxSpeed;
    // Agility is the mean of the two z rates: 60 and 40 give 50.
    const float fAgility = (pRecord->m_AngularVelocityArcade.m_vRates.z + pRecord->m_AngularVelocityArcade.m_vRatesIn.z) * 0.5f;
    int32_t iGuns = 0;
    for (int i = 0; i < pRecord->m_Weapons.m_Slots.GetCount(); ++i)
        if (pRecord->m_Weapons.m_Slots[i].m_bGun)
            ++iGuns;
    // Firepower counts only slots marked as guns: four guns with a damage of 2.5 give 10, and
    // other weapons add nothing.
    const float fFirePower = static_cast<float>(iGuns) * pRecord->m_Weapons.m_fMachinegunDamage;
    const float fArmor = pRecord->m_ObjectDesc.m_fMaxHitPoints;
    // Each value is rated on its own and keeps the highest id whose threshold it reaches, so the
    // order of the levels does not matter. With speed thresholds 0, 300 and 500 for the ids 1, 2
    // and 3, a speed of 420 rates 2. Ids of 0 or less have no effect, because the ratings start at
    // 0.
    for (const SPlaneStarLevel& level : m_planeStars)
    {
        if (fSpeed >= level.speed && iSpeed < level.id)
            iSpeed = level.id;
        if (fAgility >= level.agility && iAgility < level.id)
            iAgility = level.id;
        if (fFirePower >= level.firePower && iFirePower < level.id)
            iFirePower = level.id;
        if (fArmor >= level.armor && iArmor < level.id)
            iArmor = level.id;
    }
}

// Gives an empty text and not null for an unknown plane, so callers can hand the result straight
// to strcmp. Otherwise the pointer leads into the plane's record and is not the caller's to free.
const char* GetPlaneModelId(int32_t iPlane)
{
    const SBasePlaneConfig* pRecord = GetPlaneRecord(iPlane);
    return pRecord ? pRecord->m_sMenuName.AsChar() : "";
}

const char* GetPlaneCamoId(int32_t iPlane)
{
    const SBasePlaneConfig* pRecord = GetPlaneRecord(iPlane);
    return pRecord ? pRecord->m_sListName.AsChar() : "";
}

// Searches every plane, unlike GetPlaneEnumForMission, which stays within one mission's list. Both
// ids must match, since a model or a camo name alone may belong to several planes; the lowest
// matching number is returned.
int32_t GetPlaneEnumByIds(const char* szModelId, const char* szCamoId)
{
    if (!szModelId || !szCamoId)
        return CMainMenuDataHandler::NO_PLANE;
    for (int32_t iPlane = 0; iPlane < PLANE_COUNT; ++iPlane)
    {
        const SBasePlaneConfig* pRecord = GetPlaneRecord(iPlane);
        // Planes without a record are passed over, so a gap in the configurations does not end the
        // search.
        if (pRecord && pRecord->m_sMenuName == szModelId && pRecord->m_sListName == szCamoId)
            return iPlane;
    }
    return CMainMenuDataHandler::NO_PLANE;
}
