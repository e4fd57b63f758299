#include "Game/Application/VNApplication.h"

#include "Game/FileSystem/ContentManager.h"
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/Curtains/VNFadingSceneCurtain.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/Leaderboards/LeaderboardsInterface.h"
#include "OrvexEngine/Interface/Engine/EngineVideo.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/DummyScene.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SimpleCurtain.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/FatalErrorGameExitSystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Managers/SaveManager/NandFile.h"
#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystemImplInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Steam/SteamClient.h"
#include "Platform/Win32/MessageBox.h"
#include "Platform/Win32/Rand.h"

#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>


namespace
{
bool s_bNetworked = false;
bool s_bHost = true;
std::string s_sServerHost;
CVNApplication::InstallSceneFactory s_pInstallSceneFactory = nullptr;
// The thread that runs the hooks.
std::thread::id s_MainThread;

// The exit codes of a start that found no store client, had no memory for the application or
// found no usable game-data file.
constexpr int EXIT_NO_STORE_CLIENT = 1;
constexpr int EXIT_NO_APPLICATION = 1;
constexpr unsigned int EXIT_NO_GAME_DATA = 3;
// the port a server listens on
constexpr int32_t SERVER_PORT = 1234;

// Keeps the first piece of bad input this thread reports while it lives ("<data file>:
// <message>"), handing every piece on to the sink installed before.
class CFirstBadInput
{
public:
    CFirstBadInput()
        : m_Thread(std::this_thread::get_id())
    {
        OrvexBadInputSink previous = OrvexSetBadInputSink([this](const char* szDataFile, const char* szMessage) {
            OrvexBadInputSink handOn;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                handOn = m_Previous;
                if (m_sFirst.empty() && std::this_thread::get_id() == m_Thread)
                    m_sFirst = std::string(szDataFile) + ": " + szMessage;
            }
            if (handOn)
                handOn(szDataFile, szMessage);
        });
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Previous = std::move(previous);
    }
    ~CFirstBadInput() { OrvexSetBadInputSink(m_Previous); }
    CFirstBadInput(const CFirstBadInput&) = delete;
    CFirstBadInput& operator=(const CFirstBadInput&) = delete;

    std::string Get() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_sFirst;
    }

private:
    const std::thread::id m_Thread;
    mutable std::mutex m_Mutex;
    std::string m_sFirst;
    OrvexBadInputSink m_Previous;
};

// The game data, read once the data is mounted, through the game's file layer (from the data
// archives, or the data folder without them). Without it the game cannot run: the player is
// told, the run log says why (the first fault met since the mounting began) and the process
// ends.
void LoadGameDataOrStop(const CFirstBadInput& firstBadInput)
{
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance();
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pFileSystem && pGlobalData && pFileSystem->LoadGameData())
    {
        pGlobalData->m_bNetworked = s_bNetworked;
        pGlobalData->m_bIsHost = s_bHost;
        if (s_bNetworked && s_bHost)
        {
            pGlobalData->m_serverAddress = "127.0.0.1";
            pGlobalData->m_serverPort = SERVER_PORT;
        }
        else if (s_bNetworked)
            pGlobalData->m_serverAddress = s_sServerHost.c_str();
        return;
    }
    // The message box tells the player; the run log says why.
    const std::string sMessage = std::string("The game data (") + GAME_DATA_FILE_NAME +
                                 ") could not be read; the run log says why. The game cannot start.";
    MessageBoxA(nullptr, sMessage.c_str(), "Skarrow", MB_OK);
    const std::string sFirstFault = firstBadInput.Get();
    OrvexFatalError(EXIT_NO_GAME_DATA, "the game data (%s) could not be read; the first fault: %s", GAME_DATA_FILE_NAME,
                    sFirstFault.empty() ? "none reported" : sFirstFault.c_str());
}
// Says which text tables the language's texts come from: only those the data holds (a table
// that is missing loads nothing, and the game shows the texts' keys in place of its texts).
void LogLoadedTexts(int32_t iLanguage)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    std::string sLoaded;
    const std::string sPack = LocalisationPacks::GetLanguagePackName(iLanguage);
    for (const std::string& sTable : {sPack, std::string(LocalisationPacks::HINTS_PACK)})
    {
        if (CDataFile::Exists(sTable.c_str()))
            sLoaded += (sLoaded.empty() ? "" : " and ") + sTable;
        else if (sTable == sPack)
            ORVEX_REPORT_BAD_INPUT("CVNApplication::OnStarted", sTable.c_str(),
                                   "the text table of the language Config.xml names (%s) is not in the data; the "
                                   "game's texts show as their keys",
                                   COSManager::GetLanguageAsChar(iLanguage, 0));
        else
            ORVEX_REPORT_BAD_INPUT("CVNApplication::OnStarted", sTable.c_str(),
                                   "the loading-screen hints are not in the data; they show as their keys");
    }
    const OrvexLockitHashTable* pTable = pTexts ? pTexts->GetTable() : nullptr;
    OrvexRunLog("texts loaded: %s (%d texts)", sLoaded.empty() ? "none" : sLoaded.c_str(),
                pTable ? static_cast<int>(pTable->GetEntryCount()) : 0);
}
} // namespace

bool IsNetworkedFromCommandLine() { return s_bNetworked; }
bool IsHostFromCommandLine() { return s_bHost; }

const std::string& GetServerHostFromCommandLine() { return s_sServerHost; }

void CVNApplication::SetInstallSceneFactory(InstallSceneFactory pFactory) { s_pInstallSceneFactory = pFactory; }

CVNApplication::CVNApplication() = default;

CVNApplication::~CVNApplication()
{
    delete m_pInstallScene;
}

void CVNApplication::OnInit()
{
    // The main thread's generator starts from the time in seconds, as every engine thread's does.
    MsvcSrand(MsvcClockSeed());
    s_MainThread = std::this_thread::get_id();
    // The game's file layer exists before the engine object loads anything.
    CVNFileSystemManager::GetInstance();
    // The game's scene objects become known to the engine; the game data is read later, when
    // the game initialises, not by the plug-in.
    VNEnginePlugin_cl::SetDataPreload(false);
    GetVNEnginePlugin()->InitEnginePlugin();
}

void CVNApplication::OnStarted()
{
    m_iStartupState = STARTUP_WAITING;
    m_iFreeSpace = 0;
    m_iRequiredSpace = 0;
    m_bCheckAnswered = false;
    CreateInstallScene();
    OrvexEngineVideo::ResumeRendering();
    if (COrvexEngine* pEngine = GetOrvexEngine())
        pEngine->GetQuitRequestedFunctors().Add(this, &CVNApplication::OnQuitRequested);
    // A check answered at once has chosen the data: it is mounted and the game data read now,
    // so that a start without usable game data ends before the main loop.
    if (m_bCheckAnswered && m_iStartupState == STARTUP_WAITING)
        MountDataAndReadGameData();
}

void CVNApplication::MountDataAndReadGameData()
{
    if (m_bDataMounted)
        return;
    m_bDataMounted = true;
    const CFirstBadInput firstBadInput;
    if (CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance())
    {
        pFileSystem->SetDataRoot(GetCurrentDataRoot());
        pFileSystem->MountDataArchives();
    }
    LoadGameDataOrStop(firstBadInput);
}

void CVNApplication::OnQuitRequested(int32_t iCode)
{
    if (iCode != ORVEX_QUIT_IMMEDIATE || std::this_thread::get_id() != s_MainThread)
        return;
    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (COrvexSceneManager* pScenes = pEngine->GetSceneManager())
            pScenes->DestroyScenes();
    // The leaderboard's commands (a mission's write among them) end and are joined before the
    // store client goes.
    CLeaderboardsInterface::GetInstance()->Shutdown();
}

void CVNApplication::CreateInstallScene()
{
    m_pInstallScene = s_pInstallSceneFactory ? s_pInstallSceneFactory() : new (std::nothrow) CInstallScene();
    if (!m_pInstallScene)
    {
        // Nothing to check without it: the game starts on the data it has.
        ORVEX_REPORT("CVNApplication::CreateInstallScene", "The installation scene could not be made");
        m_bCheckAnswered = true;
        return;
    }
    m_pInstallScene->GetResultEvent().Add(this, &CVNApplication::OnInstallationCheckResult);
    m_pInstallScene->StartCheck();
}

void CVNApplication::OnInstallationCheckResult(CInstallScene::EInstallationCheckResult eResult)
{
    if (!m_pInstallScene)
        return;
    m_pInstallScene->GetResultEvent().Remove(this, &CVNApplication::OnInstallationCheckResult);
    m_iCheckResult = eResult;
    m_iFreeSpace = m_pInstallScene->GetFreeSpace();
    switch (eResult)
    {
    case CInstallScene::ICR_INSTALLED:
    {
        SetInstalledDataFlag(true);
        const std::string sDirectory = m_pInstallScene->GetInstallDirectory();
        if (!sDirectory.empty())
            SetInstalledDataPath(sDirectory.c_str());
        m_bCheckAnswered = true;
        break;
    }
    case CInstallScene::ICR_SPACE_COUNTED:
        m_iRequiredSpace += m_pInstallScene->GetRequiredSpace();
        m_bCheckAnswered = true;
        break;
    case CInstallScene::ICR_ERROR:
        m_bCheckAnswered = true;
        m_iMessageId = MESSAGE_INSTALLATION_ERROR;
        m_iStartupState = STARTUP_ERROR;
        break;
    default:
        m_bCheckAnswered = true;
        break;
    }
}

void CVNApplication::FinishInstallScene()
{
    if (!m_pInstallScene)
        return;
    if (m_iStartupState == STARTUP_ERROR)
    {
        m_pInstallScene->ReleaseBuffers();
        delete m_pInstallScene;
        m_pInstallScene = nullptr;
        return;
    }
    if (m_pInstallScene->IsInstalling())
        return;
    SetInstalledDataFlag(true);
    const std::string sDirectory = m_pInstallScene->GetInstallDirectory();
    if (!sDirectory.empty())
        SetInstalledDataPath(sDirectory.c_str());
    m_pInstallScene->ReleaseBuffers();
    delete m_pInstallScene;
    m_pInstallScene = nullptr;
    m_iStartupState = STARTUP_READY;
}

void CVNApplication::OnFrame()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CSystemMessagesManager* pMessages = pEngine ? pEngine->GetSystemMessagesManager() : nullptr;
    if (m_iStartupState == STARTUP_WAITING)
    {
        if (!m_bCheckAnswered)
        {
            if (m_pInstallScene)
                m_pInstallScene->Update();
            return;
        }
        if (m_iFreeSpace < m_iRequiredSpace)
        {
            m_iMessageId = MESSAGE_NOT_ENOUGH_SPACE;
            if (auto* pMessage = dynamic_cast<CFatalErrorGameExitSystemMessage*>(
                    pMessages ? pMessages->GetMessage(MESSAGE_NOT_ENOUGH_SPACE) : nullptr))
                pMessage->SetNumber(m_iRequiredSpace - m_iFreeSpace);
            m_iStartupState = STARTUP_ERROR;
        }
        else if (m_iCheckResult == CInstallScene::ICR_SPACE_COUNTED)
        {
            if (m_pInstallScene)
                m_pInstallScene->StartInstall();
            m_iStartupState = STARTUP_INSTALLING;
        }
        else
        {
            delete m_pInstallScene;
            m_pInstallScene = nullptr;
            m_iStartupState = STARTUP_READY;
        }
    }
    if (m_iStartupState == STARTUP_INSTALLING)
        FinishInstallScene();
    if (m_iStartupState == STARTUP_ERROR)
    {
        ISystemMessage* pMessage = pMessages ? pMessages->GetMessage(m_iMessageId) : nullptr;
        if (auto* pFatal = dynamic_cast<CFatalErrorGameExitSystemMessage*>(pMessage))
            pFatal->SetText(PRODUCT_CODE);
        // The installation scene goes first; the game ends once the message has told why.
        FinishInstallScene();
        m_iStartupState = STARTUP_ERROR_SHOWN;
        if (pMessage)
            pMessage->ShowAndBlockUntilFinished();
        if (auto* pFatal = dynamic_cast<CFatalErrorGameExitSystemMessage*>(pMessage))
            pFatal->EndProcess();
    }
    if (m_iStartupState == STARTUP_READY)
    {
        InitGame();
        StartFirstScenes();
        if (COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr)
            pScenes->ChangeToNextEnqueuedScene();
        m_iStartupState = STARTUP_RUNNING;
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        if (CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr)
            pProfiles->LoadProfile();
        // The devices follow the profile's controller types.
        CInputAdapter::GetInstance();
    }
    CVNLuaInterface::GetInstance();
    // Input signals raised on the secondary thread during a modal wait reach their handlers
    // here on the main thread, when no scene's update has handed them out yet.
    if (CInputAdapter::IsCreated())
        CInputAdapter::GetInstance()->DeliverQueuedSignals();
    if (OrvexEngineVideo::IsRenderingSuspended())
        OrvexEngineVideo::ResumeRendering();
}

void CVNApplication::InitGame()
{
    if (m_bGameInitialised)
        return;
    m_bGameInitialised = true;
    OrvexEngineVideo::SwitchErrorOutputOff();
    MountDataAndReadGameData();
    // The world's ray tracers serve the game's objects from now on.
    CCollisionTracers::Create();
    // Player 0's profile gives the language (the operating system's, which the OS manager read
    // from the configuration, until a profile says otherwise).
    COrvexEngine* pEngine = GetOrvexEngine();
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance();
    if (CContentManager* pContent = pFileSystem ? pFileSystem->GetContentManager() : nullptr)
        pContent->Start();
    const int32_t iLanguage = LocalisationPacks::LoadLockitFiles();
    LogLoadedTexts(iLanguage);
    // The system messages take these texts, in the game's first font; the profile's storage
    // shows them from now on.
    if (CSystemMessagesManager* pMessages = pEngine ? pEngine->GetSystemMessagesManager() : nullptr)
    {
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
        pMessages->SetScreenParameter(pFonts ? pFonts->GetFont(0) : nullptr);
        pMessages->RebuildScreens();
    }
    OrvexEngineVideo::SetClearColour(0, 0, 0, 255);
    OrvexEngineVideo::ResumeRendering();
}

// The first scene or curtain could not be made: nothing can be shown, so the run ends.
static void VNApplicationStopWithoutFirstScenes(const char* szWhat)
{
    ORVEX_REPORT("CVNApplication::StartFirstScenes", "%s could not be made; the game cannot start", szWhat);
    OrvexFatalError(CVNApplication::EXIT_FIRST_SCENES_NOT_MADE, "%s could not be made; the game cannot start", szWhat);
}

void CVNApplication::StartFirstScenes()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    if (!pScenes)
        return;
    pScenes->GetStartupShutdownCurtain()->Show(false);
    CSimpleCurtain* pCurtain = SceneAllocation::New<CSimpleCurtain>("CSimpleCurtain", 0.0f, 0.0f, 0.0f, 1.0f,
                                                                    START_CURTAIN_FADE_TIME);
    if (!pCurtain)
        return VNApplicationStopWithoutFirstScenes("the scene curtain");
    pScenes->SetCurtain(pCurtain);
    if (COverlayCurtain* pCurrent = pScenes->GetCurrentCurtain())
        pCurrent->ShowImmediately();

    CSimpleCurtain* pLogoCurtain = SceneAllocation::New<CSimpleCurtain>("CSimpleCurtain", 0.0f, 0.0f, 0.0f, 1.0f,
                                                                        START_CURTAIN_FADE_TIME);
    if (!pLogoCurtain)
        return VNApplicationStopWithoutFirstScenes("the company logo's curtain");
    VNPellmarkLogoScene* pLogo = SceneAllocation::New<VNPellmarkLogoScene>("VNPellmarkLogoScene", pLogoCurtain);
    if (!pLogo)
    {
        delete pLogoCurtain;
        return VNApplicationStopWithoutFirstScenes("the company logo scene");
    }
    pScenes->EnqueueScene(pLogo);
    CVNFadingSceneCurtain* pLoadingCurtain = SceneAllocation::New<CVNFadingSceneCurtain>("CVNFadingSceneCurtain");
    if (!pLoadingCurtain)
        return VNApplicationStopWithoutFirstScenes("the loading curtain");
    CDummyScene* pDummy = SceneAllocation::New<CDummyScene>("CDummyScene", pLoadingCurtain);
    if (!pDummy)
    {
        delete pLoadingCurtain;
        return VNApplicationStopWithoutFirstScenes("the loading scene");
    }
    pScenes->EnqueueScene(pDummy);
    CFMVScene* pVideo = SceneAllocation::New<CFMVScene>("CFMVScene");
    if (!pVideo)
        return VNApplicationStopWithoutFirstScenes("the intro video scene");
    pScenes->EnqueueScene(pVideo);
    // The press-start step is passed: the profile is chosen by the platform here, and player
    // 0's profile is marked as the press-start scene marks it.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    if (SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr)
        pProfile->m_bIntroSeen = 1;
    CMainMenuFlashScene* pMenu = CreateMainMenuScene(0);
    if (!pMenu)
        return VNApplicationStopWithoutFirstScenes("the main menu scene");
    pScenes->EnqueueScene(pMenu);
    OrvexRunLog("first scenes queued: %d", pScenes->GetEnqueuedScenesCount());
}

void CVNApplication::OnDeInit()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (pEngine)
        pEngine->GetQuitRequestedFunctors().Remove(this, &CVNApplication::OnQuitRequested);
    CTrophySystem* pTrophies = pEngine ? pEngine->GetTrophySystem() : nullptr;
    if (ITrophySystem_ImplInterface* pImplementation = pTrophies ? pTrophies->GetImplementation() : nullptr)
        pImplementation->ResetState();
    // The scenes go while every manager they use still exists: a running mission ends here.
    if (COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr)
        pScenes->DestroyScenes();
    CMissionSoundManager_XPW::ShutdownSoundSystem();
    if (CVNFileSystemManager::IsCreated())
        CVNFileSystemManager::GetInstance()->ReleaseContentManager();
    // The input adapter follows the profiles: it goes first.
    CInputAdapter::DestroyInstance();
    CCollisionTracers::Destroy();
    CGlobalData::DestroyInstance();
    if (CParticleCache* pParticles = CParticleCache::GetInstance())
        pParticles->ReleaseEffectFiles();
    // The leaderboard's commands end and are joined while the store is still up.
    CLeaderboardsInterface::GetInstance()->Shutdown();
    SteamAPI_Shutdown();
}

void CVNApplication::ParseCommandLine(int iArgc, char** pArgv)
{
    // The network role follows the arguments alone: not networked and host unless they say.
    s_bNetworked = false;
    s_bHost = true;
    s_sServerHost.clear();
    if (!pArgv)
        return;
    if ((iArgc == 2 || iArgc == 3) && pArgv[1] && std::strcmp(pArgv[1], "client") == 0)
    {
        s_bNetworked = true;
        s_bHost = false;
        const char* szHost = iArgc == 3 && pArgv[2] ? pArgv[2] : "";
        // No host name is longer; a longer one is no host, and none is kept.
        if (std::strlen(szHost) > MAX_SERVER_HOST)
            ORVEX_REPORT_BAD_INPUT("CVNApplication::ParseCommandLine", "command line",
                                   "the host after \"client\" is longer than %zu characters; no host is used",
                                   MAX_SERVER_HOST);
        else
            s_sServerHost = szHost;
    }
    else if (iArgc == 2 && pArgv[1] && std::strcmp(pArgv[1], "server") == 0)
    {
        s_bNetworked = true;
    }
}

int ApplicationMain(int iArgc, char** pArgv)
{
    // Config.xml first; when it cannot be read the launcher starts and the process ends here.
    std::error_code error;
    const std::filesystem::path configPath = std::filesystem::absolute(CConfigData::CONFIG_FILE_NAME, error);
    OrvexRunLog("reading the configuration %s", error ? CConfigData::CONFIG_FILE_NAME : configPath.c_str());
    GetConfigData();
    OrvexRunLog("configuration read");

    if (!SteamAPI_Init())
    {
        MessageBoxA(nullptr, "Steam client is not running!", "Skarrow", MB_OK);
        // The game never started: say so to whoever started the program.
        OrvexSayFatalError("the store client (Steam) is not running; the game cannot start without it");
        return EXIT_NO_STORE_CLIENT;
    }
    OrvexRunLog("Steam client started");
    bool bOnline = false;
    const std::string sSaves = CNandFile::GetSaveFolderPath(&bOnline);
    OrvexRunLog("saves go to %s%s", sSaves.c_str(), bOnline ? "" : " (offline: no store user is logged on)");

    CVNApplication* pApplication = CVNApplication::GetInstance();
    if (!pApplication)
    {
        OrvexSayFatalError("there is no memory for the game application; the game cannot start");
        return EXIT_NO_APPLICATION;
    }
    pApplication->ParseCommandLine(iArgc, pArgv);
    pApplication->GetApplicationImpl().Run();

    SteamAPI_Shutdown();
    return 0;
}
