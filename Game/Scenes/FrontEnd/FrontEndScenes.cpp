#include "Game/Scenes/FrontEnd/FrontEndScenes.h"

#include "Game/Curtains/VNFadingSceneCurtain.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/Scenes/FrontEnd/CreditsDataHandler.h"
#include "Game/Scenes/FrontEnd/CreditsFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/FlashMenuConfiguration.h"
#include "Game/Scenes/FrontEnd/InputFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/LeaderboardsComponent.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/FrontEnd/MissionMenuDataCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/MissionStatisticsFlashCommunicationComponents.h"
#include "Game/Scenes/FrontEnd/OptionsFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/PlanePreview/PlaneRenderComponent.h"
#include "Game/Scenes/FrontEnd/StandardFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/UnlockFlashCommunicationComponents.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Game/VNManagers/TrophyManager/TrophyManager.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystemImplInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

// The main menu reads its mission file under the mission file reader's own limit.
static_assert(CMainMenuFlashScene::MAX_MISSION_DATA_SIZE == CMainMenuDataHandler::MAX_FILE_SIZE,
              "one limit for the mission file");

bool CMainMenuFlashScene::ReadFirstMissionRecord(const char* pBytes, size_t uSize, SMenuMissionRecord& record,
                                                 std::string& sError)
{
    TiXmlDocument document;
    const TiXmlElement* pRoot = CMainMenuDataHandler::ParseMissionFile(pBytes, uSize, MISSION_DATA_FILE, document, sError);
    if (!pRoot)
        return false;
    const TiXmlElement* pMission = pRoot->FirstChildElement("Mission");
    const char* szScene = pMission ? pMission->Attribute("scene") : nullptr;
    if (!szScene || !*szScene)
    {
        sError = "the first <Mission> names no scene";
        return false;
    }
    SMissionDataRecord mission;
    CMainMenuDataHandler::ReadMission(*pMission, mission);
    SMenuMissionRecord read;
    read.m_sScene = mission.m_sScene;
    // Two keys a list are kept; further ones are not recorded.
    for (int iList = 0; iList < 2; ++iList)
        for (size_t i = 0; i < mission.m_aObjectives[iList].size() && i < 2; ++i)
            read.m_asObjectives[iList][i] = mission.m_aObjectives[iList][i];
    read.m_iPlane = mission.m_iPlane;
    record = read;
    return true;
}

bool CMainMenuFlashScene::LoadFirstMissionRecord(SMenuMissionRecord& record)
{
    CDataFile file;
    if (!file.Open(MISSION_DATA_FILE))
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuFlashScene::LoadFirstMissionRecord", MISSION_DATA_FILE,
                               "the campaign's missions are not in the data; no mission starts");
        return false;
    }
    const int64_t iSize = file.GetSize();
    if (iSize < 0 || static_cast<uint64_t>(iSize) > MAX_MISSION_DATA_SIZE)
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuFlashScene::LoadFirstMissionRecord", MISSION_DATA_FILE,
                               "%lld bytes is more than the %zu read; no mission starts",
                               static_cast<long long>(iSize), MAX_MISSION_DATA_SIZE);
        return false;
    }
    std::vector<char> vBytes(static_cast<size_t>(iSize));
    if (!vBytes.empty() && file.Read(vBytes.data(), vBytes.size()) != vBytes.size())
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuFlashScene::LoadFirstMissionRecord", MISSION_DATA_FILE,
                               "the file could not be read whole; no mission starts");
        return false;
    }
    std::string sError;
    if (!ReadFirstMissionRecord(vBytes.data(), vBytes.size(), record, sError))
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuFlashScene::LoadFirstMissionRecord", MISSION_DATA_FILE,
                               "%s; no mission starts", sError.c_str());
        return false;
    }
    return true;
}

bool CMainMenuFlashScene::StartMission(const SMenuMissionRecord& record)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    if (!pScenes)
        return false;
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
    {
        SGameSession& session = pGlobalData->m_session;
        for (int i = 0; i < 2; ++i)
        {
            session.m_primaryObjectives[i] = record.m_asObjectives[0][i].c_str();
            session.m_secondaryObjectives[i] = record.m_asObjectives[1][i].c_str();
        }
        session.m_selectedPlane[0] = record.m_iPlane;
        session.m_selectedPlane[1] = PLANE_NONE;
    }
    CVorennaMission* pMission = SceneAllocation::New<CVorennaMission>("CVorennaMission", record.m_sScene.c_str(), 1);
    if (!pMission)
    {
        ORVEX_REPORT("CMainMenuFlashScene::StartMission", "The mission of %s could not be made", record.m_sScene.c_str());
        OrvexRunLog("the mission %s could not be made; the menu stays", record.m_sScene.c_str());
        return false;
    }
    OrvexRunLog("main menu: starting the mission %s", record.m_sScene.c_str());
    // The mission loads behind the loading screen.
    if (CVNFadingSceneCurtain* pCurtain = SceneAllocation::New<CVNFadingSceneCurtain>("CVNFadingSceneCurtain"))
        pScenes->SetCurtain(pCurtain);
    pScenes->ChangeScene(pMission);
    return true;
}

CMainMenuFlashScene::~CMainMenuFlashScene()
{
    DeleteMenu();
    DeleteTrophies();
}

void CMainMenuFlashScene::LoadMenu()
{
    if (m_pMovie || m_pDataHandler)
        return;
    SFlashMenuConfiguration configuration;
    if (!configuration.Load())
        return;
    if (!configuration.m_sMissionData.empty())
    {
        m_pDataHandler = new CMainMenuDataHandler(configuration.m_sMissionData.c_str());
        m_pDataHandler->m_bFlow = configuration.m_bFlow;
        m_pDataHandler->m_bUnlockAllMissions = configuration.m_bUnlockAllMissions;
        m_pDataHandler->m_bUnlockAllPlanes = configuration.m_bUnlockAllPlanes;
        m_pDataHandler->m_fLeaderboardsOverall = configuration.m_fLeaderboardsOverall;
        m_pDataHandler->m_fLeaderboardsFriends = configuration.m_fLeaderboardsFriends;
        m_pDataHandler->m_fLeaderboardsMy = configuration.m_fLeaderboardsMy;
    }
    const char* szMovie = configuration.m_sMainMenu.c_str();
    if (configuration.m_sMainMenu.empty() || !CDataFile::Exists(szMovie))
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuFlashScene::LoadMenu", SFlashMenuConfiguration::FILE_NAME,
                               "the main menu's movie \"%s\" is not in the data; the menu shows no movie", szMovie);
        return;
    }
    m_pMovie = new CVectorAnimation(szMovie, false, 1);
    m_pStandard = new CStandardFlashCommunicatonComponent(m_pMovie, configuration.m_iPlatform);
    m_pOptions = new COptionsFlashCommunicatonComponent(m_pMovie);
    m_pInput = new CInputFlashCommunicationComponent(m_pMovie, 1);
    m_pMissionData = new CMissionMenuDataCommunicationComponent(m_pMovie, m_pDataHandler);
    m_pMenuStatistics = new CMissionMenuStatisticsFlashCommunicationComponent(m_pMovie, m_pDataHandler);
    m_pCredits = new CCreditsFlashCommunicationComponent(m_pMovie, m_pDataHandler ? m_pDataHandler->GetCreditsData() : nullptr);
    m_pContent = new CDownloadableContentFlashCommunicationComponent(m_pMovie);
    m_pOverlay = new CXBoxArcadeCommunicationComponent(m_pMovie);
    m_pPlaneRender = new CPlaneRenderComponent(m_pMovie, m_pDataHandler);
    // The leaderboards' own movie; the smaller one on screens below 720 lines.
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const bool bSmall = pRenderManager && pRenderManager->GetWindowHeight() > 0 && pRenderManager->GetWindowHeight() < 720;
    const std::string& sBoards = bSmall && !configuration.m_sLeaderboards480.empty() ? configuration.m_sLeaderboards480
                                                                                      : configuration.m_sLeaderboards;
    if (!sBoards.empty() && CDataFile::Exists(sBoards.c_str()))
        m_pLeaderboards = new CLeaderboardsComponent(sBoards.c_str(), m_pMovie, m_pInput, m_pDataHandler);
    const SNamedComponent aComponents[] = {{"standard", m_pStandard},
                                           {"options", m_pOptions},
                                           {"input", m_pInput},
                                           {"mission data", m_pMissionData},
                                           {"menu statistics", m_pMenuStatistics},
                                           {"credits", m_pCredits},
                                           {"content", m_pContent},
                                           {"plane render", m_pPlaneRender},
                                           {"overlay", m_pOverlay}};
    LogMenuMovieFunctions(szMovie, aComponents, static_cast<int>(sizeof(aComponents) / sizeof(aComponents[0])));
}

void CMainMenuFlashScene::DeleteMenu()
{
    delete m_pLeaderboards;
    m_pLeaderboards = nullptr;
    delete m_pPlaneRender;
    m_pPlaneRender = nullptr;
    delete m_pOverlay;
    m_pOverlay = nullptr;
    delete m_pContent;
    m_pContent = nullptr;
    delete m_pCredits;
    m_pCredits = nullptr;
    delete m_pMenuStatistics;
    m_pMenuStatistics = nullptr;
    delete m_pMissionData;
    m_pMissionData = nullptr;
    delete m_pInput;
    m_pInput = nullptr;
    delete m_pOptions;
    m_pOptions = nullptr;
    delete m_pStandard;
    m_pStandard = nullptr;
    delete m_pMovie;
    m_pMovie = nullptr;
    delete m_pDataHandler;
    m_pDataHandler = nullptr;
}

void CMainMenuFlashScene::Init()
{
    COrvexScene::Init();
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    for (int32_t i = 0; pProfiles && i < 2; ++i)
        if (!m_apTrophies[i] && pProfiles->GetLastStorageStatus(i).m_bAchievementsAllowed)
        {
            m_apTrophies[i] = new CTrophyManager(i, CTrophyManager::MENU_GAME_TYPE, 1);
            m_apTrophies[i]->Start(nullptr);
        }
    LoadMenu();
}

void CMainMenuFlashScene::DeInit()
{
    DeleteMenu();
    DeleteTrophies();
    COrvexScene::DeInit();
}

void CMainMenuFlashScene::DeleteTrophies()
{
    for (CTrophyManager*& pTrophies : m_apTrophies)
    {
        delete pTrophies; // stopped as it goes
        pTrophies = nullptr;
    }
}

void CMainMenuFlashScene::OnCreditsWatched() { CTrophyManager::OnCreditsWatched(m_apTrophies[0]); }

void CMainMenuFlashScene::OnNextFrame(float fDt)
{
    // The movie's frame first: its pages read the components' answers.
    if (m_pMovie)
    {
        m_pInput->Update(fDt);
        m_pOptions->Update(fDt);
        m_pMovie->Advance(fDt);
        m_pPlaneRender->Update(fDt);
        if (m_pLeaderboards)
            m_pLeaderboards->Update(fDt);
    }
    if (!m_bStarted)
    {
        m_bStarted = true;
        SMenuMissionRecord record;
        if (LoadFirstMissionRecord(record))
            StartMission(record);
    }
    // The store's statistics are asked for while the achievements' platform side is idle.
    COrvexEngine* pEngine = GetOrvexEngine();
    CTrophySystem* pTrophies = pEngine ? pEngine->GetTrophySystem() : nullptr;
    if (ITrophySystem_ImplInterface* pStore = pTrophies ? pTrophies->GetImplementation() : nullptr)
        if (pStore->GetState() == TROPHY_STATE_IDLE)
            pStore->RequestStats();
    // The players' input of the frame, last: a lost controller holds the menu until it is back.
    if (CInputAdapter::IsCreated())
        CInputAdapter::GetInstance()->Update(fDt);
}

CMainMenuFlashScene* CreateMainMenuScene(int32_t iStartPoint)
{
    return SceneAllocation::New<CMainMenuFlashScene>("CMainMenuFlashScene", iStartPoint);
}
