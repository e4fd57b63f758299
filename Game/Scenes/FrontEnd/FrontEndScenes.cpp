/*
 * Runs the front end's main menu scene, whose pages are a movie driven by data files. Init reads
 * the menu configuration, makes the movie and the data handler, hands them to the communication
 * components and then subscribes to profile, input and content events; DeInit takes this down
 * again, with the components going before the movie and the handler they point to. The movie calls
 * back into the scene through the table in InstallFunctions. Storage, content and join events
 * leave flags that OnNextFrame takes and acts on, so the heavier work happens at a known point of
 * the frame. Co-op joining rests on three things kept in step: the lobby flag, the pending-join
 * flag and the second player's button handler.
 */
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"

#include "Game/FileSystem/ContentManager.h"
#include "Game/Scenes/FrontEnd/ThreadedPreloadTask.h"
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/DifficultySource.h"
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
#include "Game/Scenes/FrontEnd/PlanePreview/PlaneRendererHelper.h"
#include "Game/Scenes/FrontEnd/StandardFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/UnlockFlashCommunicationComponents.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Game/VNManagers/TrophyManager/TrophyManager.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystemImplInterface.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Threads.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

// The main menu reads its mission file under the mission file reader's own limit.
static_assert(CMainMenuFlashScene::MAX_MISSION_DATA_SIZE == CMainMenuDataHandler::MAX_FILE_SIZE,
              "one limit for the mission file");

// Fills the record from the first <Mission> of a file already in memory. On failure sError tells
// why and the caller's record keeps its old values, because the result is built in a local and
// copied at the end.
bool CMainMenuFlashScene::ReadFirstMissionRecord(const char* pBytes, size_t uSize, SMenuMissionRecord& record,
                                                 std::string& sError)
{
    // The elements found below live inside this document, so it must stay in scope until the
    // mission has been read.
    TiXmlDocument document;
    const TiXmlElement* pRoot = CMainMenuDataHandler::ParseMissionFile(pBytes, uSize, MISSION_DATA_FILE, document, sError);
    if (!pRoot)
        return false;
    const TiXmlElement* pMission = pRoot->FirstChildElement("Mission");
    const char* szScene = pMission ? pMission->Attribute("scene") : nullptr;
    // A missing element, a missing attribute and an empty scene name all end here, so a record
    // that is returned has a scene to start.
    if (!szScene || !*szScene)
    {
        sError = "the first <Mission> names no scene";
        return false;
    }
    SMissionDataRecord mission;
    CMainMenuDataHandler::ReadMission(*pMission, mission);
    SMenuMissionRecord read;
    // With three keys in list 0 and one in list 1, the record gets the first two of list 0 and the
    // single one of list 1; the second slot of list 1 stays as the record was made.
    read.m_sScene = mission.m_sScene;
    // Two keys a list are kept; further ones are not recorded.
    for (int iList = 0; iList < 2; ++iList)
        for (size_t i = 0; i < mission.m_aObjectives[iList].size() && i < 2; ++i)
            read.m_asObjectives[iList][i] = mission.m_aObjectives[iList][i];
    read.m_iPlane = mission.m_iPlane;
    record = read;
    return true;
}

// Reads the whole mission file into memory and passes it to ReadFirstMissionRecord. Each failure
// is reported once here and returns false with the caller's record unchanged.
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
    // The sign is tested before the cast, so a size of -1 is refused as such. Passing this check
    // also means that the size fits size_t and that the allocation below is bounded by
    // MAX_MISSION_DATA_SIZE.
    if (iSize < 0 || static_cast<uint64_t>(iSize) > MAX_MISSION_DATA_SIZE)
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuFlashScene::LoadFirstMissionRecord", MISSION_DATA_FILE,
                               "%lld bytes is more than the %zu read; no mission starts",
                               static_cast<long long>(iSize), MAX_MISSION_DATA_SIZE);
        return false;
    }
    std::vector<char> vBytes(static_cast<size_t>(iSize));
    // An empty file skips the read and goes to the parser with a length of 0. A short read counts
    // as a failure, since a cut-off file must not be parsed as if it were complete.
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

// Cleans up along one of two paths, chosen by m_bInitialised. DeInit clears that flag, so after a
// normal shutdown the second path runs and finds its pointers already null, which delete accepts.
// Called from a destructor, DeInit resolves to this class's own version, while the base scene
// still exists.
CMainMenuFlashScene::~CMainMenuFlashScene()
{
    // A scene deleted while it runs (the scene manager de-initialises it first otherwise).
    if (m_bInitialised)
        DeInit();
    else
    {
        // A scene that never ran: the lobby's handlers it may have added, and its data.
        if (CInputAdapter::IsCreated())
        {
            CInputAdapter::GetInstance()->GetButtonInfoFunctors().Remove(this, &CMainMenuFlashScene::OnSecondPlayerButton);
            CInputAdapter::GetInstance()->GetButtonInfoFunctors().Remove(this, &CMainMenuFlashScene::OnFirstPlayerButton);
        }
        delete m_pDataHandler;
        m_pDataHandler = nullptr;
        // The movie its configuration made, when only the configuration was read.
        delete m_pMovie;
        m_pMovie = nullptr;
        // The achievement managers a frame of its own made.
        DeleteTrophyManager(0);
        DeleteTrophyManager(1);
    }
}

// Takes ownership of the handler and deletes the one held before. The components receive the raw
// pointer in CreateComponents, so a handler has to be set before that; ApplyConfiguration then
// keeps it instead of making its own.
void CMainMenuFlashScene::SetDataHandler(CMainMenuDataHandler* pHandler)
{
    // Setting the handler already held must do nothing, or the scene would delete it and keep a
    // dangling pointer.
    if (pHandler == m_pDataHandler)
        return;
    delete m_pDataHandler;
    m_pDataHandler = pHandler;
}

// A configuration that cannot be loaded is logged and not fatal: m_pMovie is not made here, and
// the code that depends on it tests for null.
void CMainMenuFlashScene::LoadConfiguration()
{
    SFlashMenuConfiguration configuration;
    if (!configuration.Load())
    {
        OrvexRunLog("main menu: no menu configuration (%s); the menu runs without a movie",
                    SFlashMenuConfiguration::FILE_NAME);
        return;
    }
    ApplyConfiguration(configuration);
}

// Turns the configuration into the scene's movie, leaderboards file name and data handler. A movie
// or handler that already exists is kept, so a second call does not replace objects the components
// point to.
void CMainMenuFlashScene::ApplyConfiguration(const SFlashMenuConfiguration& configuration)
{
    m_iPlatform = configuration.m_iPlatform;
    const char* szMovie = configuration.m_sMainMenu.c_str();
    if (configuration.m_sMainMenu.empty() || !CDataFile::Exists(szMovie))
        ORVEX_REPORT_BAD_INPUT("CMainMenuFlashScene::LoadConfiguration", SFlashMenuConfiguration::FILE_NAME,
                               "the main menu's movie \"%s\" is not in the data; the menu shows no movie", szMovie);
    else if (!m_pMovie)
    {
        m_pMovie = new CVectorAnimation(szMovie, false, 1);
        m_pMovie->SetVisible(true);
        m_pMovie->SetScreen(0);
    }
    // The leaderboards' own movie; the smaller one on screens below 720 lines.
    COrvexEngine* pEngine = GetOrvexEngine();
    // A height of 480 picks the smaller file and 720 the normal one. A height of 0 or a missing
    // render manager counts as unknown and also gets the normal one.
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const bool bSmall = pRenderManager && pRenderManager->GetWindowHeight() > 0 && pRenderManager->GetWindowHeight() < 720;
    m_sLeaderboardsFile = bSmall ? configuration.m_sLeaderboards480 : configuration.m_sLeaderboards;
    if (configuration.m_sMissionData.empty())
        ORVEX_REPORT_BAD_INPUT("CMainMenuFlashScene::LoadConfiguration", SFlashMenuConfiguration::FILE_NAME,
                               "no MissionData file: the menu offers no missions");
    else if (!m_pDataHandler)
        m_pDataHandler = new CMainMenuDataHandler(configuration.m_sMissionData.c_str());
    // The settings go to a handler given through SetDataHandler as well as to one made just above.
    if (m_pDataHandler)
    {
        m_pDataHandler->m_bFlow = configuration.m_bFlow;
        m_pDataHandler->m_bUnlockAllMissions = configuration.m_bUnlockAllMissions;
        m_pDataHandler->m_bUnlockAllPlanes = configuration.m_bUnlockAllPlanes;
        m_pDataHandler->m_fLeaderboardsOverall = configuration.m_fLeaderboardsOverall;
        m_pDataHandler->m_fLeaderboardsFriends = configuration.m_fLeaderboardsFriends;
        m_pDataHandler->m_fLeaderboardsMy = configuration.m_fLeaderboardsMy;
    }
}

// Makes the components that talk to the movie, so LoadConfiguration must have run first. They keep
// the movie and the data handler without owning them here, and the handler may be null. The input
// and leaderboards components are made later, in Init.
void CMainMenuFlashScene::CreateComponents()
{
    if (!m_pMovie)
        return;
    m_pStandard = new CStandardFlashCommunicatonComponent(m_pMovie, m_iPlatform);
    m_pOptions = new COptionsFlashCommunicatonComponent(m_pMovie);
    m_pMenuStatistics = new CMissionMenuStatisticsFlashCommunicationComponent(m_pMovie, m_pDataHandler);
    m_pMissionData = new CMissionMenuDataCommunicationComponent(m_pMovie, m_pDataHandler);
    m_pCredits = new CCreditsFlashCommunicationComponent(m_pMovie, m_pDataHandler ? m_pDataHandler->GetCreditsData() : nullptr);
    m_pContent = new CDownloadableContentFlashCommunicationComponent(m_pMovie);
    m_pPlaneRender = new CPlaneRenderComponent(m_pMovie, m_pDataHandler);
    // From here on the preview can take the first player's rotate signal away and give it back,
    // through OnPlaneShown.
    m_pPlaneRender->GetPlaneShownEvent().Bind(this, &CMainMenuFlashScene::OnPlaneShown);
    m_pOverlay = new CXBoxArcadeCommunicationComponent(m_pMovie);
}

// Registers the scene's member functions under the names the movie calls. Nothing is registered
// without a movie.
void CMainMenuFlashScene::InstallFunctions()
{
    if (!m_pMovie)
        return;
    using C = CMainMenuFlashScene;
    struct SFunction
    {
        void (C::*m_pMember)(CVectorAnimationArgs*);
        const char* m_szName;
        const char* m_szSignature;
    };
    // The signature has a letter for each argument: SetDifficultyLevel is "ff" and its handler
    // reads two numbers. The array size is fixed by FUNCTIONS, so a row too many does not compile,
    // while a row too few leaves a null entry that the loop still registers; change the constant
    // together with the table. The movie's OnEnterCoopLobby goes to OnEnterCoopLobbyCall, because
    // the plain name belongs to the version without arguments.
    static const SFunction s_aFunctions[FUNCTIONS] = {
        {&C::OnStartMission, "StartMission", "sss"},
        {&C::OnStartCoopMission, "StartCoopMission", "sssss"},
        {&C::OnStartSkyduel, "StartSkyduel", "sssssbfff"},
        {&C::OnStartMultiSkyduel, "StartMultiSkyduel", "sssssbfff"},
        {&C::OnStartSurvival, "StartSurvival", "sssb"},
        {&C::OnStartCoopSurvival, "StartCoopSurvival", "sssssb"},
        {&C::OnGetMenuStartPoint, "GetMenuStartPoint", ""},
        {&C::OnGetStartPointParameters, "GetStartPointParameters", ""},
        {&C::OnSetDifficultyLevel, "SetDifficultyLevel", "ff"},
        {&C::OnEnterCoopLobbyCall, "OnEnterCoopLobby", ""},
        {&C::OnLeaveCoopLobby, "OnLeaveCoopLobby", ""},
        {&C::OnCoopPlayerLeft, "OnCoopPlayerLeft", ""},
        {&C::OnLeaveCoopMenu, "OnLeaveCoopMenu", ""},
        {&C::OnClearUnusedTextures, "ClearUnusedTextures", ""},
        {&C::OnCreditsWatchedAchievementUnlocked, "CreditsWatchedAchievementUnlocked", ""},
        {&C::OnGetDLC, "GetDLC", ""},
        {&C::OnMissionChosen, "MissionChosen", "s"},
        {&C::OnEnableCoopJoin, "EnableCoopJoin", "b"},
    };
    for (const SFunction& function : s_aFunctions)
        m_pMovie->RegisterCallback(this, function.m_pMember, CBaseFlashCommunicationComponent::FUNCTIONS_PATH,
                                   function.m_szName, function.m_szSignature);
}

// Replaces the player's manager, deleting an earlier one first, so a repeated call leaks nothing.
// The player must be 0 or 1, as the index is not checked here.
void CMainMenuFlashScene::CreateTrophyManager(int32_t iPlayer)
{
    DeleteTrophyManager(iPlayer);
    m_apTrophies[iPlayer] = new CTrophyManager(iPlayer, CTrophyManager::MENU_GAME_TYPE, 1);
    m_apTrophies[iPlayer]->Start(nullptr);
}

// Stops the manager before deleting it and clears the slot, which makes a second call for the same
// player harmless.
void CMainMenuFlashScene::DeleteTrophyManager(int32_t iPlayer)
{
    if (CTrophyManager* pTrophies = m_apTrophies[iPlayer])
    {
        pTrophies->Stop();
        delete pTrophies;
        m_apTrophies[iPlayer] = nullptr;
    }
}

// Brings the menu up in dependency order: profile and file data, background, configuration,
// components, subscriptions, input, leaderboards and last the unlock script. Engine parts that do
// not exist are skipped one by one, so the scene also comes up with some of them absent.
void CMainMenuFlashScene::Init()
{
    m_bInitialised = true;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Set ahead of the base scene's Init, so code reached from there already reads the front-end
    // game type.
    if (pGlobalData)
        pGlobalData->m_session.m_gameType = GAME_TYPE_FRONT_END;
    COrvexScene::Init();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    if (pProfiles)
    {
        pProfiles->SetPresence(PRESENCE_IN_MENU, 0);
        pProfiles->SetPresence(PRESENCE_NONE, 1);
    }
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::IsCreated() ? CVNFileSystemManager::GetInstance() : nullptr;
    if (pFileSystem)
        pFileSystem->LoadGameData();
    // A sound the screen before left playing ends here.
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->ReleaseCurrentEvent();

    // The black background under the movie, twice the window's size.
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (!m_pBackground)
    {
        m_pBackground = new CSprite2D;
        m_pBackground->SetPriority(0);
        // A window of 1280 by 720 gives a sprite of 2560 by 1440. Without a render manager both
        // sides are 0, and the background covers nothing.
        const float fWidth = pRenderManager ? static_cast<float>(pRenderManager->GetWindowWidth()) : 0.0f;
        const float fHeight = pRenderManager ? static_cast<float>(pRenderManager->GetWindowHeight()) : 0.0f;
        m_pBackground->SetSize(2.0f * fWidth, 2.0f * fHeight);
        m_pBackground->SetVisible(true);
        m_pBackground->GetMaterial()->SetColor(OrvexColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    }

    // The configuration makes the movie and the handler that CreateComponents passes on, so these
    // two calls cannot be swapped.
    LoadConfiguration();
    CreateComponents();
    // A player whose last storage operation has not succeeded gets no manager here.
    // OnStorageOperation asks for one once a fitting operation has succeeded.
    for (int32_t i = 0; pProfiles && i < 2; ++i)
        if (pProfiles->IsPlayerSignedIn(i) && pProfiles->GetLastStorageStatus(i).m_bSucceeded)
        {
            CreateTrophyManager(i);
            OrvexRunLog("main menu: achievement manager of player %d made (its profile's last operation succeeded)", i);
        }
    // The flag keeps a second pass from adding the same handlers twice, and tells DeInit whether
    // there is anything to remove.
    if (pProfiles && !m_bSubscribed)
    {
        pProfiles->GetStorageStatusFunctors().Add(this, &CMainMenuFlashScene::OnStorageOperation);
        pProfiles->GetProfileResetAFunctors().Add(this, &CMainMenuFlashScene::DropCoopPlayer);
        m_bSubscribed = true;
    }
    InstallFunctions();
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->PlayMusic(MENU_MUSIC, 2.0f, 1.0f);

    // A channel of -1 means that the player has none. For player 0 the scene then waits for a
    // press on a device nobody owns, which OnFirstPlayerButton turns into the assignment.
    if (CInputAdapter::IsCreated() && pProfiles)
    {
        CInputAdapter* pInput = CInputAdapter::GetInstance();
        // A keyboard-and-mouse set has no channel of its own: a player holding a set keeps it.
        if (pProfiles->GetPlayerChannel(0) == -1 && !pInput->IsPlayerDeviceActive(0))
        {
            pInput->GetButtonInfoFunctors().Add(this, &CMainMenuFlashScene::OnFirstPlayerButton);
            m_bFirstPlayerButtonAdded = true;
            pInput->UnassignPlayerDevice(0);
        }
        if (pProfiles->GetPlayerChannel(1) == -1)
            pInput->UnassignPlayerDevice(1);
    }
    if (m_pMovie)
        m_pInput = new CInputFlashCommunicationComponent(m_pMovie, 1);
    // The leaderboards component takes the movie, the input component and the data handler, so it
    // is made after all three. An empty file name means no leaderboards and is not reported.
    if (m_pMovie && !m_sLeaderboardsFile.empty())
    {
        if (CDataFile::Exists(m_sLeaderboardsFile.c_str()))
            m_pLeaderboards = new CLeaderboardsComponent(m_sLeaderboardsFile.c_str(), m_pMovie, m_pInput, m_pDataHandler);
        else
            ORVEX_REPORT_BAD_INPUT("CMainMenuFlashScene::Init", SFlashMenuConfiguration::FILE_NAME,
                                   "the leaderboards' movie \"%s\" is not in the data; no leaderboards",
                                   m_sLeaderboardsFile.c_str());
    }
    // The profile data starts listening before RunUnlockScript is called below, so it is in place
    // when the script unlocks something.
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
        if (pProfiles)
            pScripts->AddUnlocksListener(pProfiles);
    if (CContentManager* pContent = pFileSystem ? pFileSystem->GetContentManager() : nullptr)
        pContent->GetContentChangedEvent().Add(this, &CMainMenuFlashScene::OnAvailableContentChanged);
    RunUnlockScript();
    if (pFileSystem && pFileSystem->IsArchiveMode())
        pFileSystem->SetSceneDataArchives("dummy", false);

    // With a movie the listed components have all been made by now, nine in total, and the list
    // pairs each with the name used for it in the log. The leaderboards component is left out,
    // since it may be null even with a movie.
    if (m_pMovie)
    {
        const SNamedComponent aComponents[] = {{"standard", m_pStandard},
                                               {"options", m_pOptions},
                                               {"input", m_pInput},
                                               {"mission data", m_pMissionData},
                                               {"menu statistics", m_pMenuStatistics},
                                               {"credits", m_pCredits},
                                               {"content", m_pContent},
                                               {"plane render", m_pPlaneRender},
                                               {"overlay", m_pOverlay}};
        LogMenuMovieFunctions(m_pMovie->GetFileName().AsChar(), aComponents,
                              static_cast<int>(sizeof(aComponents) / sizeof(aComponents[0])));
        OrvexRunLog("main menu: movie %s at start point %d", m_pMovie->GetFileName().AsChar(), m_iStartPoint);
    }
    else
        OrvexRunLog("main menu: no movie at start point %d", m_iStartPoint);
}

// Undoes Init and leaves the pointers null, so that the destructor or a later Init starts from a
// clean state. Preloading stops first, and the listeners are removed before the movie and the
// handler are deleted.
void CMainMenuFlashScene::DeInit()
{
    // Cleared at once, so the destructor does not run DeInit a second time.
    m_bInitialised = false;
    StopPreload();
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
        if (pProfiles)
            pScripts->RemoveUnlocksListener(pProfiles);
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::IsCreated() ? CVNFileSystemManager::GetInstance() : nullptr;
    if (CContentManager* pContent = pFileSystem ? pFileSystem->GetContentManager() : nullptr)
        pContent->GetContentChangedEvent().Remove(this, &CMainMenuFlashScene::OnAvailableContentChanged);
    delete m_pInput;
    m_pInput = nullptr;
    COrvexScene::DeInit();
    if (CInputAdapter::IsCreated())
    {
        CInputAdapter* pInput = CInputAdapter::GetInstance();
        // Removed whether or not they were added, since the lobby code adds and removes the join
        // handler on its own schedule.
        pInput->GetButtonInfoFunctors().Remove(this, &CMainMenuFlashScene::OnSecondPlayerButton);
        pInput->GetButtonInfoFunctors().Remove(this, &CMainMenuFlashScene::OnFirstPlayerButton);
    }
    m_bFirstPlayerButtonAdded = false;
    for (int32_t i = 0; i < 2; ++i)
        DeleteTrophyManager(i);
    // DropCoopPlayer calls into the movie, so the profile events are released before the movie is
    // deleted further down.
    if (pProfiles && m_bSubscribed)
    {
        pProfiles->GetStorageStatusFunctors().Remove(this, &CMainMenuFlashScene::OnStorageOperation);
        pProfiles->GetProfileResetAFunctors().Remove(this, &CMainMenuFlashScene::DropCoopPlayer);
    }
    m_bSubscribed = false;
    // These components were given the movie, and some of them the data handler or its credits
    // data. They are therefore deleted before the handler and the movie, and anything added here
    // that borrows either pointer belongs above those two deletes.
    delete m_pOptions;
    m_pOptions = nullptr;
    delete m_pStandard;
    m_pStandard = nullptr;
    delete m_pMenuStatistics;
    m_pMenuStatistics = nullptr;
    delete m_pMissionData;
    m_pMissionData = nullptr;
    delete m_pCredits;
    m_pCredits = nullptr;
    delete m_pContent;
    m_pContent = nullptr;
    delete m_pPlaneRender;
    m_pPlaneRender = nullptr;
    delete m_pOverlay;
    m_pOverlay = nullptr;
    delete m_pLeaderboards;
    m_pLeaderboards = nullptr;
    delete m_pDataHandler;
    m_pDataHandler = nullptr;
    delete m_pMovie;
    m_pMovie = nullptr;
    delete m_pBackground;
    m_pBackground = nullptr;
    // The next Init then finds the input unconnected, and UpdateMenuInput connects it when the
    // curtain opens.
    m_bMenuInputConnected = false;
}

// Tells the movie about a new level and leaves the profiles alone; writing the level to them is
// the work of OnSetDifficultyLevel.
void CMainMenuFlashScene::OnDifficultyChanged(int32_t iLevel)
{
    InvokeMovieFunction(m_pMovie, "DifficultyChanged", "%d", iLevel);
}

// One frame of the menu. The input connection and the flagged requests come first, then the movie
// and its components, then the achievement store and the profile, then a pending join, the storage
// indicator and the input devices.
void CMainMenuFlashScene::OnNextFrame(float fDt)
{
    UpdatePreloadCurtain();
    const int64_t iFrameStart = MenuPreload::NowMs();
    COrvexScene::OnNextFrame(fDt);
    UpdateMenuInput();
    // The exchange reads and clears the flag in one step. A request from the storage thread that
    // arrives during the rebuild sets it again and is served by the next frame, where a separate
    // read and clear could lose it.
    for (int32_t i = 0; i < 2; ++i)
        if (m_abReloadTrophies[i].exchange(false))
            CreateTrophyManager(i);
    if (m_bContentChanged.exchange(false))
        RunUnlockScript();
    if (m_pMovie)
    {
        // The movie advances before its components update, so they work on this frame's state of
        // the movie.
        m_pMovie->Advance(fDt);
        if (m_pLeaderboards)
            m_pLeaderboards->Update(fDt);
        if (m_pInput)
            m_pInput->Update(fDt);
        if (m_pOptions)
            m_pOptions->Update(fDt);
        if (m_pPlaneRender)
            m_pPlaneRender->Update(fDt);
    }
    // A start handler may have asked for another scene: this one is on its way out.
    COrvexEngine* pEngine = GetOrvexEngine();
    CTrophySystem* pTrophies = pEngine ? pEngine->GetTrophySystem() : nullptr;
    ITrophySystem_ImplInterface* pStore = pTrophies ? pTrophies->GetImplementation() : nullptr;
    // Statistics are asked for while the store is idle; in any other state the request is not
    // repeated.
    if (pStore && pStore->GetState() == TROPHY_STATE_IDLE)
        pStore->RequestStats();
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    // Tested each frame, because the store may become ready and player 0 may get a channel long
    // after Init. The load is requested when both hold, and no longer once the profile is loaded.
    if (pProfiles && !pProfiles->IsProfileLoaded() && pStore && pStore->GetState() == TROPHY_STATE_READY &&
        pProfiles->GetPlayerChannel(0) != -1)
        pProfiles->LoadProfile();
    CompletePendingJoin();
    // The storage indicator's frame, unless a preload still holds the menu within its time.
    if (pProfiles && (MenuPreload::GetHeldState() != MenuPreload::HELD_RUNNING || MenuPreload::IsPastDeadline()))
        pProfiles->UpdateStorageIndicator(fDt);
    // The players' input of the frame: a lost controller holds the menu until it is back.
    if (CInputAdapter::IsCreated())
        CInputAdapter::GetInstance()->Update(fDt);
    // The menu does not spin the processor.
    if (ShouldSleepAfterFrame(static_cast<float>(MenuPreload::NowMs() - iFrameStart) / 1000.0f))
        Sleep(FRAME_SLEEP_MS);
}

// Finishes a join that OnSecondPlayerButton, OnEnterCoopLobby or UpdateMenuInput has flagged.
// Taking the flag with an exchange means that several requests before this point lead to one join.
void CMainMenuFlashScene::CompletePendingJoin()
{
    if (!m_bSecondPlayerJoinPending.exchange(false))
        return;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    if (pProfiles)
    {
        // The player is marked as joined first; the menu presence follows only for a player who is
        // signed in.
        pProfiles->SetSecondPlayerJoined();
        if (pProfiles->IsPlayerSignedIn(1))
            pProfiles->SetPresence(PRESENCE_IN_MENU, 1);
    }
    InvokeMovieFunction(m_pMovie, "OnInputEvent", "%d%d", 1, 1);
    if (m_pInput)
    {
        m_pInput->StartForwardingMenuSignals(1);
        m_pInput->StartForwardingRotateSignal(1);
    }
}

// Opens the join for a second device. Removing the handler before adding it keeps a single
// registration, although the lobby entry, the curtain, the movie and a dropped player can each
// call this in turn.
void CMainMenuFlashScene::AddSecondPlayerButton()
{
    if (!CInputAdapter::IsCreated())
        return;
    auto& event = CInputAdapter::GetInstance()->GetButtonInfoFunctors();
    event.Remove(this, &CMainMenuFlashScene::OnSecondPlayerButton);
    event.Add(this, &CMainMenuFlashScene::OnSecondPlayerButton);
}

void CMainMenuFlashScene::RemoveSecondPlayerButton()
{
    if (CInputAdapter::IsCreated())
        CInputAdapter::GetInstance()->GetButtonInfoFunctors().Remove(this, &CMainMenuFlashScene::OnSecondPlayerButton);
}

// Enters the lobby state. A second player who already has a channel needs no button press and is
// flagged as joining; otherwise the count goes back to one player and the join button is awaited.
void CMainMenuFlashScene::OnEnterCoopLobby()
{
    m_bInCoopLobby = true;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    if (pProfiles && pProfiles->GetPlayerChannel(1) != -1)
    {
        m_bSecondPlayerJoinPending = true;
        return;
    }
    if (CInputAdapter::IsCreated())
        CInputAdapter::GetInstance()->SetPlayersCount(1);
    AddSecondPlayerButton();
}

// Connects the menu's input when the curtain has gone and disconnects it when the curtain returns.
// m_bMenuInputConnected remembers the last state, so the work is done once per change and not each
// frame. Having no curtain object counts as closed.
void CMainMenuFlashScene::UpdateMenuInput()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    COverlayCurtain* pCurtain = pScenes ? pScenes->GetCurrentCurtain() : nullptr;
    const bool bOpen = pCurtain && pCurtain->GetState() == COverlayCurtain::CURTAIN_HIDDEN;
    CPlaneRendererHelper* pPreview = m_pPlaneRender ? m_pPlaneRender->GetPreview() : nullptr;
    // While a plane is requested, the first player's rotate signal is left to OnPlaneShown, so
    // neither branch below touches it.
    const bool bNoPlane = !pPreview || pPreview->GetRequestedPlane() == CPlaneRendererHelper::NO_PLANE;
    if (bOpen && !m_bMenuInputConnected)
    {
        m_bMenuInputConnected = true;
        if (m_pInput)
        {
            m_pInput->StartForwardingMenuSignals(0);
            if (bNoPlane)
                m_pInput->StartForwardingRotateSignal(0);
        }
        // A lobby entered behind a closed curtain, or interrupted by one, gets its join set up
        // again here by the same choice OnEnterCoopLobby makes.
        if (m_bInCoopLobby)
        {
            CGlobalData* pGlobalData = CGlobalData::GetInstance();
            CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
            if (pProfiles && pProfiles->GetPlayerChannel(1) != -1)
                m_bSecondPlayerJoinPending = true;
            else
            {
                if (CInputAdapter::IsCreated())
                    CInputAdapter::GetInstance()->SetPlayersCount(1);
                AddSecondPlayerButton();
            }
        }
    }
    else if (!bOpen && m_bMenuInputConnected)
    {
        m_bMenuInputConnected = false;
        if (m_pInput)
        {
            m_pInput->StopForwardingMenuSignals(0);
            if (bNoPlane)
                CInputFlashCommunicationComponent::StopForwardingRotateSignal(0);
        }
        if (m_bInCoopLobby)
        {
            if (m_pInput)
                m_pInput->StopForwardingMenuSignals(1);
            // This call is static and works without an input component, so it stands outside the
            // null check.
            CInputFlashCommunicationComponent::StopForwardingRotateSignal(1);
            RemoveSecondPlayerButton();
        }
    }
}

// While a plane is shown, the first player's rotate signal does not go to the menu through the
// input component; it returns when the plane is gone.
void CMainMenuFlashScene::OnPlaneShown(bool bShown)
{
    if (bShown)
        CInputFlashCommunicationComponent::StopForwardingRotateSignal(0);
    else if (m_pInput)
        m_pInput->StartForwardingRotateSignal(0);
}

void CMainMenuFlashScene::OnFirstPlayerButton(const CInputAdapter::SBaseButtonInfo& info)
{
    // Ignores releases and devices that already belong to a player, whose index is not -1.
    if (info.m_iReleased != 0 || info.m_iPlayerIndex != -1 || !CInputAdapter::IsCreated())
        return;
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    pInput->AssignDeviceToPlayer(0, info.m_Device);
    // The handler takes itself out after one assignment, so the next free device to press a button
    // cannot replace the first as player 0's.
    pInput->GetButtonInfoFunctors().Remove(this, &CMainMenuFlashScene::OnFirstPlayerButton);
}

// Lets a free device join by pressing JOIN_BUTTON. The device is assigned at once, while the
// profile and movie side waits for CompletePendingJoin in the frame.
void CMainMenuFlashScene::OnSecondPlayerButton(const CInputAdapter::SBaseButtonInfo& info)
{
    if (info.m_iReleased != 0 || info.m_iButton != JOIN_BUTTON || info.m_iPlayerIndex != -1 ||
        !CInputAdapter::IsCreated())
        return;
    m_bSecondPlayerJoinPending = true;
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    // The count is raised to two before the device is given to player 1, so that the player exists
    // for the adapter when the assignment is made.
    pInput->SetPlayersCount(2);
    pInput->AssignDeviceToPlayer(1, info.m_Device);
    pInput->GetButtonInfoFunctors().Remove(this, &CMainMenuFlashScene::OnSecondPlayerButton);
}

void CMainMenuFlashScene::OnStorageOperation(const CProfileData::SStorageOperationStatus& status)
{
    // The storage thread's event: the manager is made anew by the next frame.
    if (status.m_iOperation == 2 && status.m_bSucceeded && (status.m_iPlayer == 0 || status.m_iPlayer == 1))
        m_abReloadTrophies[status.m_iPlayer] = true;
}

// Called when a player's profile is reset. Losing player 0 ends the preload and nothing more;
// losing player 1 frees the device and, in the lobby, tells the movie and opens the join again.
void CMainMenuFlashScene::DropCoopPlayer(int iPlayer)
{
    if (iPlayer != 0 && iPlayer != 1)
        return;
    DeleteTrophyManager(iPlayer);
    if (iPlayer == 0)
    {
        StopPreload();
        CancelPreload();
        return;
    }
    if (m_bInCoopLobby)
    {
        if (m_pInput)
            m_pInput->StopForwardingMenuSignals(1);
        CInputFlashCommunicationComponent::StopForwardingRotateSignal(1);
        InvokeMovieFunction(m_pMovie, "DropCoopPlayer", "");
        AddSecondPlayerButton();
    }
    if (CInputAdapter::IsCreated())
    {
        // OnSecondPlayerButton refuses a device that still has a player, so the device is released
        // here to let the same one join again.
        CInputAdapter::GetInstance()->UnassignPlayerDevice(1);
        CInputAdapter::GetInstance()->SetPlayersCount(1);
    }
}

// Just leaves a flag: the unlock script runs from OnNextFrame, and several changes before that
// frame cost a single run.
void CMainMenuFlashScene::OnAvailableContentChanged(int /*iMask*/) { m_bContentChanged = true; }

// Loads the unlock script, calls its one function and unloads it. Init runs it once, and
// OnNextFrame runs it again after the available content has changed.
void CMainMenuFlashScene::RunUnlockScript()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CLuaScriptManager* pScripts = pEngine ? pEngine->GetLuaScriptManager() : nullptr;
    if (!pScripts)
        return;
    // A script that is not there ends nothing: the unlocks stay as they are.
    if (!CDataFile::Exists(UNLOCK_SCRIPT))
    {
        ORVEX_REPORT_BAD_INPUT("CMainMenuFlashScene::RunUnlockScript", UNLOCK_SCRIPT,
                               "the unlock script is not in the data; nothing is unlocked by it");
        return;
    }
    pScripts->LoadFileScript(UNLOCK_SCRIPT);
    pScripts->ExecuteFunction(UNLOCK_FUNCTION, "");
    pScripts->UnloadScript();
}

// --- the movie's functions of the menu itself (the starts are in MainMenuStart.cpp)

void CMainMenuFlashScene::OnGetMenuStartPoint(CVectorAnimationArgs* pArgs)
{
    MovieValues::ReturnNumber(pArgs, static_cast<float>(m_iStartPoint));
}

// Takes the level and an optional second number; a non-zero second number sets player 1's profile
// too. A level outside DIFFICULTY_EASY to DIFFICULTY_HARD changes neither profile.
void CMainMenuFlashScene::OnSetDifficultyLevel(CVectorAnimationArgs* pArgs)
{
    int32_t iLevel = 0;
    if (!MovieValues::GetIndex(pArgs, 0, DIFFICULTY_EASY, DIFFICULTY_HARD, iLevel, "SetDifficultyLevel"))
        return;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    if (!pProfiles)
        return;
    pProfiles->GetProfile(0)->SetDifficulty(iLevel);
    if (VectorAnimationArgs::GetCount(pArgs) > 1 && MovieValues::ToInt(VectorAnimationArgs::GetNumber(pArgs, 1)) != 0)
        pProfiles->GetProfile(1)->SetDifficulty(iLevel);
}

void CMainMenuFlashScene::OnEnterCoopLobbyCall(CVectorAnimationArgs* /*pArgs*/) { OnEnterCoopLobby(); }

// Closes the join and cancels the preload but leaves a joined second player in place;
// OnLeaveCoopMenu is the call that removes the player.
void CMainMenuFlashScene::OnLeaveCoopLobby(CVectorAnimationArgs* /*pArgs*/)
{
    m_bInCoopLobby = false;
    RemoveSecondPlayerButton();
    CancelPreload();
}

// The movie itself reports this departure, so unlike DropCoopPlayer nothing is sent back to it.
// The player's signals stop, the profile data drops the player and the join opens again.
void CMainMenuFlashScene::OnCoopPlayerLeft(CVectorAnimationArgs* /*pArgs*/)
{
    if (m_pInput)
        m_pInput->StopForwardingMenuSignals(1);
    CInputFlashCommunicationComponent::StopForwardingRotateSignal(1);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr)
        pProfiles->RemoveSecondPlayer();
    AddSecondPlayerButton();
    OrvexRunLog("main menu: the second player left; the co-op join is open again");
}

void CMainMenuFlashScene::OnLeaveCoopMenu(CVectorAnimationArgs* /*pArgs*/)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr)
        pProfiles->RemoveSecondPlayer();
    OrvexRunLog("main menu: the co-op page left; no second player");
}

void CMainMenuFlashScene::OnClearUnusedTextures(CVectorAnimationArgs* /*pArgs*/)
{
    if (m_pMovie)
        m_pMovie->ReleaseUnusedImages();
    OrvexRunLog("main menu: the images no page shows are released");
}

void CMainMenuFlashScene::OnCreditsWatchedAchievementUnlocked(CVectorAnimationArgs* /*pArgs*/)
{
    // Player 0's manager may be null here, for instance when no storage operation of that player
    // has succeeded; the log line then says so.
    CTrophyManager::OnCreditsWatched(m_apTrophies[0]);
    OrvexRunLog("main menu: the credits watched to their end: achievement %d of player 0%s",
                static_cast<int>(CTrophyManager::CREDITS_WATCHED), m_apTrophies[0] ? "" : " (no achievements here)");
}

void CMainMenuFlashScene::OnGetDLC(CVectorAnimationArgs* pArgs)
{
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::IsCreated() ? CVNFileSystemManager::GetInstance() : nullptr;
    CContentManager* pContent = pFileSystem ? pFileSystem->GetContentManager() : nullptr;
    const int iMask = pContent ? pContent->GetAvailableContentMask() : AVAILABLE_CONTENT_NONE;
    // Reduces the mask to the two packs the menu knows, so other content bits never reach the
    // movie. With just the Africa pack present, the movie gets that flag's value alone.
    const int iPacks = iMask & (AVAILABLE_CONTENT_RUSSIA | AVAILABLE_CONTENT_AFRICA);
    MovieValues::ReturnNumber(pArgs, static_cast<float>(iPacks));
    OrvexRunLog("main menu: downloadable content: mask %d (Russia %s, Africa %s)", iPacks,
                (iPacks & AVAILABLE_CONTENT_RUSSIA) ? "present" : "absent", (iPacks & AVAILABLE_CONTENT_AFRICA) ? "present" : "absent");
}

// Opens or closes the join as the movie asks. Once a second player has joined, the call returns
// before reading its argument, so the button handler is not added again behind a player who is
// already in.
void CMainMenuFlashScene::OnEnableCoopJoin(CVectorAnimationArgs* pArgs)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    if (pProfiles && pProfiles->IsSecondPlayerJoined())
    {
        OrvexRunLog("main menu: co-op join unchanged: the second player has joined");
        return;
    }
    const bool bOpen = VectorAnimationArgs::GetBool(pArgs, 0, "EnableCoopJoin");
    if (bOpen)
        AddSecondPlayerButton();
    else
        RemoveSecondPlayerButton();
    OrvexRunLog("main menu: co-op join %s", bOpen ? "open: a second device may join" : "closed");
}

CMainMenuFlashScene* CreateMainMenuScene(int32_t iStartPoint)
{
    return SceneAllocation::New<CMainMenuFlashScene>("CMainMenuFlashScene", iStartPoint);
}
