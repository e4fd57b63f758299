#include "Game/Application/VNApplication.h"

#include "Game/FileSystem/ContentManager.h"
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/DummyScene.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SimpleCurtain.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "OrvexEngine/Interface/Objects/World.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Managers/SaveManager/NandFile.h"
#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Steam/SteamClient.h"
#include "Platform/Win32/MessageBox.h"
#include "Platform/Win32/Process.h"
#include "Platform/Win32/Rand.h"

#include <cstring>
#include <filesystem>
#include <ctime>
#include <string>

#include <unistd.h>

namespace
{
bool s_bNetworked = false;
bool s_bHost = true;
std::string s_sServerHost;

// the exit code of a start that found no usable game-data file
constexpr unsigned int EXIT_NO_GAME_DATA = 3;
// the port a server listens on
constexpr int32_t SERVER_PORT = 1234;

// The game data, read once the data is mounted, through the game's file layer (from the data
// archives, or the data folder without them). Without it the game cannot run: the player is
// told and the process ends.
void LoadGameDataOrStop()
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
    // The message box tells the player (and the headless run, once); the run log has said why.
    const std::string sMessage = std::string("The game data (") + GAME_DATA_FILE_NAME +
                                 ") could not be read; the run log says why. The game cannot start.";
    MessageBoxA(nullptr, sMessage.c_str(), "Skarrow", MB_OK);
    EndProcess(EXIT_NO_GAME_DATA);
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

const char* GetDataRootPath()
{
    static const std::string s_sDataRoot = [] {
        char szFolder[4096];
        if (!::getcwd(szFolder, sizeof(szFolder)))
            return std::string("./DvdRoot_XBOX");
        std::string sFolder(szFolder);
        if (!sFolder.empty() && (sFolder.back() == '/' || sFolder.back() == '\\'))
            return sFolder + "DvdRoot_XBOX";
        return sFolder + "/DvdRoot_XBOX";
    }();
    return s_sDataRoot.c_str();
}

CVNApplication::CVNApplication() = default;

CVNApplication::~CVNApplication() = default;

void CVNApplication::OnInit()
{
    // The main thread's generator starts from the time in seconds, as every engine thread's does.
    MsvcSrand(static_cast<unsigned int>(std::time(nullptr)));

    // The game's file layer goes in front of the engine's before anything is opened, then
    // mounts the data.
    if (CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance())
    {
        pFileSystem->SetDataRoot(GetDataRootPath());
        pFileSystem->MountDataArchives();
    }

    // The game's scene objects become known to the engine; the game data is read later, when
    // the game needs it, not by the plug-in.
    VNEnginePlugin_cl::SetDataPreload(false);
    GetVNEnginePlugin()->InitEnginePlugin();
}

void CVNApplication::OnStarted()
{
    LoadGameDataOrStop();

    // The content packs follow the profile and the system from now on; the texts of the
    // system's language are loaded (the player's profile chooses once it is read).
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance();
    if (CContentManager* pContent = pFileSystem ? pFileSystem->GetContentManager() : nullptr)
        pContent->Start();
    COrvexEngine* pEngine = GetOrvexEngine();
    COSManager* pOS = pEngine ? pEngine->GetOSManager() : nullptr;
    const int32_t iLanguage = pOS ? pOS->GetLanguage() : COSManager::LANGUAGE_ENGLISH;
    LocalisationPacks::LoadLockitFiles(iLanguage);
    LogLoadedTexts(iLanguage);
    // The system messages take these texts; the profile's storage shows them from now on.
    if (CSystemMessagesManager* pMessages = pEngine ? pEngine->GetSystemMessagesManager() : nullptr)
        pMessages->RebuildScreens();
}

void CVNApplication::OnDeInit()
{
    // The mission's scene objects go first, while the game data and the engine still exist.
    if (m_pMissionWorld)
    {
        m_pMissionWorld->UnloadScene();
        m_pMissionWorld.reset();
        OrvexRunLog("mission scene unloaded");
    }
    // The scenes go while every manager they use still exists.
    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (COrvexSceneManager* pScenes = pEngine->GetSceneManager())
            pScenes->DestroyScenes();
    if (CVNFileSystemManager::IsCreated())
        CVNFileSystemManager::GetInstance()->ReleaseContentManager();
    // The input adapter follows the profiles: it goes first.
    CInputAdapter::DestroyInstance();
    CGlobalData::DestroyInstance();
    SteamAPI_Shutdown();
}

void CVNApplication::OnFrame()
{
    if (m_bFirstScenesStarted)
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    if (!pScenes)
        return;
    m_bFirstScenesStarted = true;
    StartFirstScenes();
    pScenes->ChangeToNextEnqueuedScene();
    LoadFirstMissionScene();
}

void CVNApplication::LoadFirstMissionScene()
{
    if (m_pMissionWorld)
        return;
    const std::string sScene = std::string("Scenes/") + GetSceneFileName(0);
    m_pMissionWorld = std::make_unique<CWorld>();
    m_pMissionWorld->LoadScene(sScene.c_str(), 0);
    if (m_pMissionWorld->IsSceneLoaded())
        OrvexRunLog("mission scene %s loaded", sScene.c_str());
    else
        OrvexRunLog("mission scene %s not loaded", sScene.c_str());
}

void CVNApplication::StartFirstScenes()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    if (!pScenes)
        return;
    pScenes->GetStartupShutdownCurtain()->Show(false);
    pScenes->SetCurtain(new CSimpleCurtain(0.0f, 0.0f, 0.0f, 1.0f, START_CURTAIN_FADE_TIME));
    if (COverlayCurtain* pCurtain = pScenes->GetCurrentCurtain())
        pCurtain->ShowImmediately();
    pScenes->EnqueueScene(new CDummyScene());
    OrvexRunLog("first scenes queued: %d", pScenes->GetEnqueuedScenesCount());

    // The player's profile, then the devices, which follow the profile's controller types.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr)
        pProfiles->LoadProfile();
    CInputAdapter::GetInstance();
}

void CVNApplication::ParseCommandLine(int iArgc, char** pArgv)
{
    if (!pArgv)
        return;
    if ((iArgc == 2 || iArgc == 3) && pArgv[1] && std::strcmp(pArgv[1], "client") == 0)
    {
        s_bNetworked = true;
        s_bHost = false;
        s_sServerHost = iArgc == 3 && pArgv[2] ? pArgv[2] : "";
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
        // The message box says it, once.
        MessageBoxA(nullptr, "Steam client is not running!", "Skarrow", MB_OK);
        // The game never started: say so to whoever started the program.
        return 1;
    }
    OrvexRunLog("Steam client started");
    bool bOnline = false;
    const std::string sSaves = CNandFile::GetSaveFolderPath(&bOnline);
    OrvexRunLog("saves go to %s%s", sSaves.c_str(), bOnline ? "" : " (offline: no store user is logged on)");

    CVNApplication* pApplication = CVNApplication::GetInstance();
    if (!pApplication)
        return 1;
    pApplication->ParseCommandLine(iArgc, pArgv);
    pApplication->GetApplicationImpl().Run();

    SteamAPI_Shutdown();
    return 0;
}
