#include "Game/Scenes/FrontEnd/MainMenuStart.h"

#include "Game/Curtains/VNFadingSceneCurtain.h"
#include "Game/Scenes/FrontEnd/ThreadedPreloadTask.h"
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/FrontEnd/PlanePreview/PlaneRenderComponent.h"
#include "Game/Scenes/FrontEnd/PlanePreview/PlaneRendererHelper.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/Scenes/QuickPlay/SkyduelSingle.h"
#include "Game/Scenes/QuickPlay/SurvivalFightSingle.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cstring>

namespace MainMenuStart
{
const SQuickPlayLocation QUICK_PLAY_LOCATIONS[QUICK_PLAY_LOCATION_COUNT] = {
    {"STR_MENU_QP_Location_1", 31}, {"STR_MENU_QP_Location_2", 30}, {"STR_MENU_QP_Location_3", 32},
    {"STR_MENU_QP_Location_4", 33}, {"STR_MENU_QP_Location_5", 34}, {"STR_MENU_QP_Location_6", 37},
    {"STR_MENU_QP_Location_7", 38}, {"STR_MENU_QP_Location_8", 35}, {"STR_MENU_QP_Location_9", 36},
};

int32_t GetQuickPlayLocationScene(const char* szKey)
{
    if (!szKey)
        return -1;
    for (const SQuickPlayLocation& location : QUICK_PLAY_LOCATIONS)
        if (std::strcmp(location.m_szKey, szKey) == 0)
            return location.m_iScene;
    return -1;
}

std::string GetQuickPlayLocationSceneFile(const char* szKey)
{
    const int32_t iScene = GetQuickPlayLocationScene(szKey);
    const char* szFile = iScene >= 0 ? GetSceneFileName(iScene) : nullptr;
    return szFile ? szFile : "";
}

bool IsSceneNameWithinData(const char* szScene)
{
    if (!szScene || !*szScene)
        return false;
    const size_t uLength = std::strlen(szScene);
    if (uLength > MAX_SCENE_NAME || std::strstr(szScene, "..") != nullptr)
        return false;
    for (size_t i = 0; i < uLength; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(szScene[i]);
        if (c < 0x20 || c >= 0x7f || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

SSkyduelSettings MakeSkyduelSettings(int32_t iPlane0, int32_t iPlane1, float fMaxScore, float fMaxEnemies,
                                     float fSkillLevel, bool bCrosshair)
{
    SSkyduelSettings settings;
    settings.m_aiPlaneTypes[0] = iPlane0;
    settings.m_aiPlaneTypes[1] = iPlane1;
    settings.m_iMaxScore = MovieValues::ToInt(fMaxScore);
    settings.m_iMaxEnemies = MovieValues::ToInt(fMaxEnemies);
    settings.m_iAISkillLevel = MovieValues::ToInt(fSkillLevel);
    settings.m_bCrosshair = bCrosshair ? 1 : 0;
    return settings;
}

void RecordMissionObjectives(const CMainMenuDataHandler& data, const char* szKey, SGameSession& session)
{
    OrvexString* apLists[2] = {session.m_primaryObjectives, session.m_secondaryObjectives};
    for (int32_t iList = 0; iList < 2; ++iList)
    {
        CVectorSimple<OrvexString> keys(4, 1.5f);
        data.GetMissionObjectives(szKey, iList, keys);
        // Two keys a list are kept; further ones are not recorded.
        for (int i = 0; i < 2; ++i)
            apLists[iList][i] = i < keys.GetCount() ? keys[i] : OrvexString("");
    }
}

bool HasStartPointParameters(int32_t iStartPoint)
{
    return iStartPoint != 0 && iStartPoint != 3 && iStartPoint != 4 && iStartPoint != 5 && iStartPoint != 6;
}

std::string GetLastMissionKey(const CMainMenuDataHandler* pData, int32_t iLastScene)
{
    // No scene file (none played, or a number outside the table): no key.
    const char* szFile = iLastScene >= 0 && iLastScene < SCENE_NONE ? GetSceneFileName(iLastScene) : nullptr;
    if (!pData || !szFile)
        return "";
    return pData->GetMissionKeyByScene(szFile).AsChar();
}
} // namespace MainMenuStart

namespace
{
CGlobalData* Global() { return CGlobalData::GetInstance(); }

COrvexSceneManager* SceneManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetSceneManager() : nullptr;
}

CPreCachedResources* PreCachedResources()
{
    CVNFileSystemManager* pManager = CVNFileSystemManager::IsCreated() ? CVNFileSystemManager::GetInstance() : nullptr;
    return pManager ? &pManager->GetPreCachedResources() : nullptr;
}

// The planes of a quick-play start, by the movie's model and camouflage ids.
int32_t PlaneByIds(const CVectorAnimationArgs* pArgs, int iModel, const char* szFunction)
{
    return GetPlaneEnumByIds(VectorAnimationArgs::GetString(pArgs, iModel, szFunction),
                             VectorAnimationArgs::GetString(pArgs, iModel + 1, szFunction));
}
} // namespace

// --- the preload

void CMainMenuFlashScene::StartPreload(const char* szScene)
{
    // The curtain starts covering the menu; the deadline and the task are the held preload's.
    if (COrvexSceneManager* pScenes = SceneManager())
        pScenes->ShowCurtain(true);
    if (!MenuPreload::Start(szScene))
        return;
    m_sPreloadScene = szScene;
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::IsCreated() ? CVNFileSystemManager::GetInstance() : nullptr;
    if (pFileSystem && pFileSystem->IsArchiveMode())
        m_bSceneArchivesMounted = true;
}

void CMainMenuFlashScene::UpdatePreloadCurtain()
{
    COrvexSceneManager* pScenes = SceneManager();
    if (!pScenes || !pScenes->m_bCurtainRequested)
        return;
    switch (MenuPreload::GetHeldState())
    {
    case MenuPreload::HELD_NONE:
        pScenes->ShowCurtain(false);
        break;
    case MenuPreload::HELD_FINISHED:
        MenuPreload::DeleteIfFinished();
        pScenes->ShowCurtain(false);
        break;
    case MenuPreload::HELD_RUNNING:
        // Past its deadline the task no longer holds the menu; it goes on and stays held.
        if (MenuPreload::IsPastDeadline())
        {
            OrvexRunLog("main menu: the preload of %s runs past its deadline; the menu is uncovered",
                        m_sPreloadScene.c_str());
            pScenes->ShowCurtain(false);
        }
        break;
    }
}

void CMainMenuFlashScene::StopPreload()
{
    if (MenuPreload::GetHeldState() != MenuPreload::HELD_RUNNING)
        return;
    MenuPreload::RequestStop();
    COrvexSceneManager* pScenes = SceneManager();
    if (pScenes && pScenes->m_bCurtainRequested)
        pScenes->ShowCurtain(false);
}

void CMainMenuFlashScene::CancelPreload()
{
    MenuPreload::CancelAndWait();
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::IsCreated() ? CVNFileSystemManager::GetInstance() : nullptr;
    if (m_bSceneArchivesMounted && pFileSystem)
    {
        pFileSystem->SetAllPlanesArchiveMounted(false);
        pFileSystem->SetSceneDataArchives(m_sPreloadScene.c_str(), false);
    }
    m_bSceneArchivesMounted = false;
    if (CPreCachedResources* pResources = PreCachedResources())
        pResources->ReleaseAll();
}

// --- the starts

bool CMainMenuFlashScene::ChangeToScene(COrvexScene* pScene, const char* szWhat, const char* szScene)
{
    COrvexSceneManager* pScenes = SceneManager();
    if (!pScene || !pScenes)
    {
        ORVEX_REPORT("CMainMenuFlashScene::ChangeToScene", "The %s of %s could not be made", szWhat, szScene);
        OrvexRunLog("main menu: the %s %s could not be made; the menu stays", szWhat, szScene);
        delete pScene;
        return false;
    }
    OrvexRunLog("main menu: starting the %s %s", szWhat, szScene);
    // The play loads behind the loading screen.
    if (CVNFadingSceneCurtain* pCurtain = SceneAllocation::New<CVNFadingSceneCurtain>("CVNFadingSceneCurtain"))
        pScenes->SetCurtain(pCurtain);
    pScenes->ChangeScene(pScene);
    return true;
}

namespace
{
// The scene of a campaign mission key, checked; empty (reported, the menu stays) when the
// data knows no such mission or its scene is not a plain name of the data.
std::string MissionSceneOf(const CMainMenuDataHandler* pData, const char* szKey, const char* szFunction)
{
    const std::string sScene = pData ? pData->GetMissionScene(szKey).AsChar() : "";
    if (sScene.empty())
    {
        ORVEX_REPORT_BAD_INPUT(szFunction, "MenuScaleform/MainMenu", "no mission \"%s\" in the mission data; the menu stays",
                               szKey);
        return "";
    }
    if (!MainMenuStart::IsSceneNameWithinData(sScene.c_str()))
    {
        ORVEX_REPORT_BAD_INPUT(szFunction, "MenuScaleform/MainMenu",
                               "the scene \"%s\" of mission \"%s\" is not a file of the data; the menu stays",
                               sScene.c_str(), szKey);
        return "";
    }
    return sScene;
}

// The plane type of the mission's first default plane (its file one of the game's table);
// PLANE_NONE when it has none or names no plane of the table.
int32_t DefaultPlaneOf(const CMainMenuDataHandler& data, const char* szKey)
{
    const CMainMenuDataHandler::SMissionData* pMission = data.FindMissionData(szKey);
    if (!pMission)
        return PLANE_NONE;
    for (const SMissionPlane& plane : pMission->m_planes)
    {
        if (!plane.m_bDefault)
            continue;
        for (int32_t iPlane = 0; iPlane < PLANE_COUNT; ++iPlane)
        {
            const char* szName = GetPlaneXMLConfigFileName(iPlane);
            if (szName && std::strcmp(szName, plane.m_planeName.AsChar()) == 0)
                return iPlane;
        }
        return PLANE_NONE;
    }
    return PLANE_NONE;
}

// The name of a plane type in reports: its file, or the mission's default plane as the mission
// file names it when the type is none of the game's.
std::string PlaneNameOf(const CMainMenuDataHandler& data, const char* szKey, int32_t iPlane)
{
    if (iPlane >= 0 && iPlane < PLANE_COUNT)
        return GetPlaneXMLConfigFileName(iPlane);
    if (const CMainMenuDataHandler::SMissionData* pMission = data.FindMissionData(szKey))
        for (const SMissionPlane& plane : pMission->m_planes)
            if (plane.m_bDefault)
                return plane.m_planeName.AsChar();
    return "(none)";
}

// Whether the data holds what the mission is flown with: its scene file, and a record of the
// game data for each plane given (PLANE_NONE among them is none). What it lacks is reported,
// naming the mission file, the mission and the scene or plane; the menu then stays as it is.
bool MissionDataThere(const CMainMenuDataHandler& data, const char* szKey, const std::string& sScene,
                      const int32_t* piPlanes, int iPlanes, const char* szFunction)
{
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::IsCreated() ? CVNFileSystemManager::GetInstance() : nullptr;
    if (pFileSystem && !pFileSystem->IsSceneInData(sScene.c_str()))
    {
        ORVEX_REPORT_BAD_INPUT(szFunction, data.GetFileName().c_str(),
                               "the scene \"%s\" of mission \"%s\" is not in the data; the menu stays", sScene.c_str(),
                               szKey);
        return false;
    }
    CGlobalData* pGlobal = Global();
    for (int i = 0; i < iPlanes; ++i)
    {
        const int32_t iPlane = piPlanes[i];
        const bool bRecord = iPlane >= 0 && iPlane < PLANE_COUNT && pGlobal &&
                             pGlobal->m_gameData.GetBasePlaneConfig(iPlane)->m_bLoaded;
        if (!bRecord)
        {
            ORVEX_REPORT_BAD_INPUT(szFunction, data.GetFileName().c_str(),
                                   "the plane \"%s\" of mission \"%s\" is not in the game data; the menu stays",
                                   PlaneNameOf(data, szKey, iPlane).c_str(), szKey);
            return false;
        }
    }
    return true;
}

// The scene of a quick-play location key; empty (reported, the menu stays) for a key outside
// the table.
std::string LocationSceneOf(const char* szKey, const char* szFunction)
{
    const std::string sScene = MainMenuStart::GetQuickPlayLocationSceneFile(szKey);
    if (sScene.empty())
        ORVEX_REPORT_BAD_INPUT(szFunction, "MenuScaleform/MainMenu", "no quick-play location \"%s\"; the menu stays", szKey);
    return sScene;
}
} // namespace

void CMainMenuFlashScene::OnMissionChosen(CVectorAnimationArgs* pArgs)
{
    const char* szKey = VectorAnimationArgs::GetString(pArgs, 0, "MissionChosen");
    const std::string sScene = MissionSceneOf(m_pDataHandler, szKey, "MissionChosen");
    if (sScene.empty())
        return;
    // Nothing is preloaded for a mission the data cannot fly: its scene and default plane.
    const int32_t iDefaultPlane = DefaultPlaneOf(*m_pDataHandler, szKey);
    if (!MissionDataThere(*m_pDataHandler, szKey, sScene, &iDefaultPlane, 1, "MissionChosen"))
        return;
    if (CPlaneRendererHelper* pPreview = m_pPlaneRender ? m_pPlaneRender->GetPreview() : nullptr)
        pPreview->ResetView();
    // A task still running (a second choice) is left to end; nothing new starts. One that has
    // ended goes, and the new choice is preloaded.
    MenuPreload::DeleteIfFinished();
    if (MenuPreload::GetHeldState() != MenuPreload::HELD_NONE)
        return;
    CPreCachedResources* pResources = PreCachedResources();
    if (pResources && pResources->GetGeneral().GetCount() == 0 && pResources->GetKeyed().GetCount() == 0)
        StartPreload(sScene.c_str());
}

namespace
{
// The held preload ends before the mission is made: a running one is cancelled and waited for,
// a finished one deleted. Left running, its worker would make the physics module and mount the
// theatre's archives while the mission's world makes its own physics on the main thread and
// reads those archives: two modules, one of them the world's scene's, racing for the one place.
void EndHeldPreload()
{
    if (MenuPreload::GetHeldState() == MenuPreload::HELD_RUNNING)
        MenuPreload::CancelAndWait();
    else
        MenuPreload::DeleteIfFinished();
}

// The mission plane of player p by the movie's ids, or (reported) the mission's default plane
// when the mission offers no plane of those ids.
int32_t MissionPlane(const CMainMenuDataHandler& data, const char* szKey, const CVectorAnimationArgs* pArgs, int iModel,
                     const char* szFunction)
{
    const char* szModel = VectorAnimationArgs::GetString(pArgs, iModel, szFunction);
    const char* szCamo = VectorAnimationArgs::GetString(pArgs, iModel + 1, szFunction);
    const int32_t iPlane = data.GetPlaneEnumForMission(szKey, szModel, szCamo);
    if (iPlane != PLANE_NONE)
        return iPlane;
    ORVEX_REPORT_BAD_INPUT(szFunction, "MenuScaleform/MainMenu",
                           "mission \"%s\" offers no plane \"%s\" \"%s\"; its default plane flies", szKey, szModel, szCamo);
    return DefaultPlaneOf(data, szKey);
}
} // namespace

namespace
{
// A campaign start's common part: the mission's scene (empty when the key names none, and then
// nothing changes); the held preload ended; the mission's objectives and the players' planes
// into the session (player 1's from arguments 3 and 4 when bCoop, none otherwise); the
// pre-cached resources cut down to those planes.
std::string PrepareCampaignStart(const CMainMenuDataHandler* pData, CVectorAnimationArgs* pArgs, const char* szFunction,
                                 bool bCoop)
{
    const char* szKey = VectorAnimationArgs::GetString(pArgs, 0, szFunction);
    const std::string sScene = MissionSceneOf(pData, szKey, szFunction);
    CGlobalData* pGlobal = Global();
    if (sScene.empty() || !pGlobal)
        return std::string();
    const int32_t iPlane0 = MissionPlane(*pData, szKey, pArgs, 1, szFunction);
    const int32_t iPlane1 = bCoop ? MissionPlane(*pData, szKey, pArgs, 3, szFunction) : PLANE_NONE;
    // A mission the data cannot fly changes nothing: the preload held, the resources and the
    // session stay as they are, and the menu goes on.
    const int32_t aiPlanes[2] = {iPlane0, iPlane1};
    if (!MissionDataThere(*pData, szKey, sScene, aiPlanes, bCoop ? 2 : 1, szFunction))
        return std::string();
    EndHeldPreload();
    SGameSession& session = pGlobal->m_session;
    MainMenuStart::RecordMissionObjectives(*pData, szKey, session);
    session.m_selectedPlane[0] = iPlane0;
    session.m_selectedPlane[1] = iPlane1;
    if (CPreCachedResources* pResources = PreCachedResources())
        pResources->ReleaseAllExcept(session.m_selectedPlane[0], session.m_selectedPlane[1]);
    return sScene;
}
} // namespace

void CMainMenuFlashScene::OnStartMission(CVectorAnimationArgs* pArgs)
{
    const std::string sScene = PrepareCampaignStart(m_pDataHandler, pArgs, "StartMission", false);
    if (sScene.empty())
        return;
    // The front end's game type goes: a campaign mission for one player (the split-screen
    // mission and the quick-play scenes set their own).
    Global()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    ChangeToScene(SceneAllocation::New<CVorennaMission>("CVorennaMission", sScene.c_str(), 1), "mission", sScene.c_str());
}

void CMainMenuFlashScene::OnStartCoopMission(CVectorAnimationArgs* pArgs)
{
    const std::string sScene = PrepareCampaignStart(m_pDataHandler, pArgs, "StartCoopMission", true);
    if (sScene.empty())
        return;
    ChangeToScene(SceneAllocation::New<CVorennaSplitMission>("CVorennaSplitMission", sScene.c_str(), 1),
                  "co-op mission", sScene.c_str());
}

namespace
{
// The dog fight's planes and settings of a "sssssbfff" call into the session and the record.
SSkyduelSettings ReadSkyduel(CVectorAnimationArgs* pArgs, const char* szFunction, SGameSession& session)
{
    const int32_t iPlane0 = PlaneByIds(pArgs, 1, szFunction);
    const int32_t iPlane1 = PlaneByIds(pArgs, 3, szFunction);
    session.m_selectedPlane[0] = iPlane0;
    session.m_selectedPlane[1] = iPlane1;
    return MainMenuStart::MakeSkyduelSettings(iPlane0, iPlane1, VectorAnimationArgs::GetNumber(pArgs, 6, szFunction),
                                              VectorAnimationArgs::GetNumber(pArgs, 7, szFunction),
                                              VectorAnimationArgs::GetNumber(pArgs, 8, szFunction),
                                              VectorAnimationArgs::GetBool(pArgs, 5, szFunction));
}
} // namespace

void CMainMenuFlashScene::OnStartSkyduel(CVectorAnimationArgs* pArgs)
{
    const std::string sScene = LocationSceneOf(VectorAnimationArgs::GetString(pArgs, 0, "StartSkyduel"), "StartSkyduel");
    CGlobalData* pGlobal = Global();
    if (sScene.empty() || !pGlobal)
        return;
    const SSkyduelSettings settings = ReadSkyduel(pArgs, "StartSkyduel", pGlobal->m_session);
    ChangeToScene(SceneAllocation::New<CSkyduelSingle>("CSkyduelSingle", sScene.c_str(), &settings), "dog fight",
                  sScene.c_str());
}

void CMainMenuFlashScene::OnStartMultiSkyduel(CVectorAnimationArgs* pArgs)
{
    const std::string sScene =
        LocationSceneOf(VectorAnimationArgs::GetString(pArgs, 0, "StartMultiSkyduel"), "StartMultiSkyduel");
    CGlobalData* pGlobal = Global();
    if (sScene.empty() || !pGlobal)
        return;
    const SSkyduelSettings settings = ReadSkyduel(pArgs, "StartMultiSkyduel", pGlobal->m_session);
    ChangeToScene(SceneAllocation::New<CSkyduelMulti>("CSkyduelMulti", sScene.c_str(), &settings),
                  "split-screen dog fight", sScene.c_str());
}

void CMainMenuFlashScene::OnStartSurvival(CVectorAnimationArgs* pArgs)
{
    const std::string sScene = LocationSceneOf(VectorAnimationArgs::GetString(pArgs, 0, "StartSurvival"), "StartSurvival");
    CGlobalData* pGlobal = Global();
    if (sScene.empty() || !pGlobal)
        return;
    pGlobal->m_session.m_selectedPlane[0] = PlaneByIds(pArgs, 1, "StartSurvival");
    const bool bCrosshair = VectorAnimationArgs::GetBool(pArgs, 3, "StartSurvival");
    ChangeToScene(SceneAllocation::New<CSurvivalFightSingle>("CSurvivalFightSingle", sScene.c_str(), bCrosshair),
                  "survival match", sScene.c_str());
}

void CMainMenuFlashScene::OnStartCoopSurvival(CVectorAnimationArgs* pArgs)
{
    const std::string sScene =
        LocationSceneOf(VectorAnimationArgs::GetString(pArgs, 0, "StartCoopSurvival"), "StartCoopSurvival");
    CGlobalData* pGlobal = Global();
    if (sScene.empty() || !pGlobal)
        return;
    pGlobal->m_session.m_selectedPlane[0] = PlaneByIds(pArgs, 1, "StartCoopSurvival");
    pGlobal->m_session.m_selectedPlane[1] = PlaneByIds(pArgs, 3, "StartCoopSurvival");
    const bool bCrosshair = VectorAnimationArgs::GetBool(pArgs, 5, "StartCoopSurvival");
    ChangeToScene(SceneAllocation::New<CSurvivalFightMulti>("CSurvivalFightMulti", sScene.c_str(), bCrosshair),
                  "split-screen survival match", sScene.c_str());
}

void CMainMenuFlashScene::OnGetStartPointParameters(CVectorAnimationArgs* pArgs)
{
    CGlobalData* pGlobal = Global();
    if (!MainMenuStart::HasStartPointParameters(m_iStartPoint) || !pGlobal)
        return;
    const SGameSession& session = pGlobal->m_session;
    CVectorAnimationRegisterParameter result;
    MovieValues::AddString(result, MainMenuStart::GetLastMissionKey(m_pDataHandler, session.m_lastScene).c_str());
    MovieValues::AddNumber(result, static_cast<float>(session.m_lastGameType));
    MovieValues::ReturnArray(pArgs, result);
}
