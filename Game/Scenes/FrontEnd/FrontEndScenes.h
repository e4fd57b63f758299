// The front end's scenes that the start-up queues: the company-logo scene, the intro video and
// the main menu, from which the player starts campaign missions and quick-play matches. Main
// thread only, like every scene.
#pragma once

#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/FMVScene.h"
#include "Game/Scenes/FrontEnd/VNPellmarkLogoScene.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "OrvexEngine/Interface/Objects/2D/VectorAnimationRegisterParameter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

class COverlayCurtain;

// What the main menu takes of a campaign mission's record.
struct SMenuMissionRecord
{
    std::string m_sScene;                 // the scene file ("Britain_MS_00.vscene")
    std::string m_asObjectives[2][2];     // text keys of list 0 (primary) and 1 (secondary)
    int32_t m_iPlane = 130;               // the default plane of player 0 (EPlanes; 130 none)
};

class CTrophyManager;
class CVectorAnimation;
class CSprite2D;
class CStandardFlashCommunicatonComponent;
class COptionsFlashCommunicatonComponent;
class CInputFlashCommunicationComponent;
class CMainMenuDataHandler;
class CMissionMenuDataCommunicationComponent;
class CCreditsFlashCommunicationComponent;
class CDownloadableContentFlashCommunicationComponent;
class CXBoxArcadeCommunicationComponent;
class CLeaderboardsComponent;
class CPlaneRenderComponent;
class CMissionMenuStatisticsFlashCommunicationComponent;
struct SFlashMenuConfiguration;

// The content packs' bits in the content manager's mask, as the main menu's "GetDLC" answers it.
enum EAvailableContentMask : int32_t
{
    AVAILABLE_CONTENT_NONE = 0,
    AVAILABLE_CONTENT_RUSSIA = 1,
    AVAILABLE_CONTENT_AFRICA = 2,
};

// The main menu between missions: its movie with the communication components that answer it,
// the leaderboards, the players' achievement managers in menu mode, the two-player lobby and
// the join of a second device, the menu input held while a curtain covers the menu, and the
// starts of campaign missions and quick-play matches with the background preload of a chosen
// mission (MainMenuStart.cpp). Created with a start point that tells the movie where to open
// (0 after start-up, 1 after a mission or match, 3 after a language change, 4 to 6 after a
// mission that sends the player to a later menu page).
//
// Main thread, like every scene; the movie's functions run while it advances. The input
// adapter's button events, the storage thread's status events and the content manager's
// change events may arrive on other threads: their handlers only set flags (and, for the
// button events, assign the device), which the next frame acts on.
class CMainMenuFlashScene : public COrvexScene
{
public:
    // The file of the campaign's missions (what the first mission record reads).
    static constexpr const char* MISSION_DATA_FILE = "MenuScaleform/MissionData.xml";
    // bytes, the largest mission file read
    static constexpr size_t MAX_MISSION_DATA_SIZE = 1024 * 1024;
    // The script run whenever the available content changes, and its function.
    static constexpr const char* UNLOCK_SCRIPT = "Scripts\\Unlock.lua";
    static constexpr const char* UNLOCK_FUNCTION = "UnlockArcade";
    static constexpr const char* MENU_MUSIC = "music/MenuMusic";
    // The movie's functions the scene installs itself.
    static constexpr int32_t FUNCTIONS = 18;
    // A frame quicker than this (seconds) is followed by a FRAME_SLEEP_MS sleep.
    static constexpr float FRAME_MIN_TIME = 0.016f;
    static constexpr int FRAME_SLEEP_MS = 15;
    // Presence states: in the menu, and none.
    static constexpr int32_t PRESENCE_IN_MENU = 3;
    static constexpr int32_t PRESENCE_NONE = 0;
    // Button kind that joins a second player.
    static constexpr int32_t JOIN_BUTTON = 1;

    explicit CMainMenuFlashScene(int32_t iStartPoint) : m_iStartPoint(iStartPoint) {}
    ~CMainMenuFlashScene() override;
    const char* GetName() const override { return "CMainMenuFlashScene"; }
    // The front end's game type, the presence, the game data, the background, the
    // configuration and movie, the components, the achievement managers, the event
    // subscriptions, the movie's functions, the menu music, the first player's free device,
    // the input component, the leaderboards, the unlock script; no scene archive stays mounted.
    void Init() override;
    // Stops a running preload, then lets everything go in the reverse of Init's order.
    void DeInit() override;
    // The preload's curtain, the movie and components, the achievements' statistics, the
    // profile load, a second player's join, the lost-controller check, the frame limiter.
    void OnNextFrame(float fDt) override;
    // Reads the menu configuration; without it (or its movie) the menu runs without a movie,
    // reported. Makes the movie, keeps the leaderboards' file and makes the data handler.
    virtual void LoadConfiguration();
    // Tells the movie ("DifficultyChanged").
    virtual void OnDifficultyChanged(int32_t iLevel);

    // The frame limiter's choice: sleep after a frame that took less than FRAME_MIN_TIME.
    static bool ShouldSleepAfterFrame(float fFrameSeconds) { return fFrameSeconds < FRAME_MIN_TIME; }

    // The movie's functions (the signature letters name the arguments).
    void OnStartMission(CVectorAnimationArgs* pArgs);        // "sss"
    void OnStartCoopMission(CVectorAnimationArgs* pArgs);    // "sssss"
    void OnStartSkyduel(CVectorAnimationArgs* pArgs);        // "sssssbfff"
    void OnStartMultiSkyduel(CVectorAnimationArgs* pArgs);   // "sssssbfff"
    void OnStartSurvival(CVectorAnimationArgs* pArgs);       // "sssb"
    void OnStartCoopSurvival(CVectorAnimationArgs* pArgs);   // "sssssb"
    void OnGetMenuStartPoint(CVectorAnimationArgs* pArgs);
    void OnGetStartPointParameters(CVectorAnimationArgs* pArgs);
    void OnSetDifficultyLevel(CVectorAnimationArgs* pArgs);  // "ff"
    void OnEnterCoopLobbyCall(CVectorAnimationArgs* pArgs);
    void OnLeaveCoopLobby(CVectorAnimationArgs* pArgs);
    void OnCoopPlayerLeft(CVectorAnimationArgs* pArgs);
    void OnLeaveCoopMenu(CVectorAnimationArgs* pArgs);
    void OnClearUnusedTextures(CVectorAnimationArgs* pArgs);
    void OnCreditsWatchedAchievementUnlocked(CVectorAnimationArgs* pArgs);
    void OnGetDLC(CVectorAnimationArgs* pArgs);
    void OnMissionChosen(CVectorAnimationArgs* pArgs);       // "s"
    void OnEnableCoopJoin(CVectorAnimationArgs* pArgs);      // "b"

    // The lobby: in it, a second device's press (or player 1's channel) joins the second player.
    void OnEnterCoopLobby();
    // The menu takes input only while the curtain is fully open.
    void UpdateMenuInput();
    void OnPlaneShown(bool bShown);
    // The frame's join step: a pending join of the second player completes (the profile's
    // flag, presence, the movie told, player 1's input forwarded); nothing when none is pending.
    void CompletePendingJoin();
    void OnFirstPlayerButton(const CInputAdapter::SBaseButtonInfo& info);
    void OnSecondPlayerButton(const CInputAdapter::SBaseButtonInfo& info);
    // The profile data's events.
    void OnStorageOperation(const CProfileData::SStorageOperationStatus& status);
    void DropCoopPlayer(int iPlayer);
    // The content manager's event (any thread): the unlock script runs at the next frame.
    void OnAvailableContentChanged(int iMask);
    // Runs the unlock script's function once (main thread).
    void RunUnlockScript();

    // The preload of a chosen mission (MainMenuStart.cpp). The curtain starts covering the menu
    // as the preload starts; each frame uncovers it once the preload has ended (or runs past
    // its deadline).
    void StartPreload(const char* szScene);
    void UpdatePreloadCurtain();
    void StopPreload();
    void CancelPreload();

    // Loads the built-in static meshes listed for the scene of the preload scene file into the
    // file layer's pre-cached resources (general list). Nothing in the menu calls it.
    void PreCacheSceneStaticMeshes();
    // The scene file the menu preloads for the chosen mission; empty while none is chosen.
    const std::string& GetPreloadSceneFile() const { return m_sPreloadScene; }
    void SetPreloadSceneFile(const char* szScene) { m_sPreloadScene = szScene ? szScene : ""; }

    CTrophyManager* GetTrophyManager(int32_t iPlayer) const
    {
        return iPlayer == 0 || iPlayer == 1 ? m_apTrophies[iPlayer] : nullptr;
    }
    int32_t GetStartPoint() const { return m_iStartPoint; }
    int32_t GetPlatform() const { return m_iPlatform; }
    CVectorAnimation* GetMovie() const { return m_pMovie; }
    CSprite2D* GetBackground() const { return m_pBackground; }
    CMainMenuDataHandler* GetDataHandler() const { return m_pDataHandler; }
    COptionsFlashCommunicatonComponent* GetOptionsComponent() const { return m_pOptions; }
    CInputFlashCommunicationComponent* GetInputComponent() const { return m_pInput; }
    CLeaderboardsComponent* GetLeaderboards() const { return m_pLeaderboards; }
    CPlaneRenderComponent* GetPlaneRender() const { return m_pPlaneRender; }
    const std::string& GetLeaderboardsFile() const { return m_sLeaderboardsFile; }
    bool IsInCoopLobby() const { return m_bInCoopLobby; }
    bool IsSecondPlayerJoinPending() const { return m_bSecondPlayerJoinPending.load(); }
    bool IsMenuInputConnected() const { return m_bMenuInputConnected; }
    bool AreSceneArchivesMounted() const { return m_bSceneArchivesMounted; }
    const std::string& GetPreloadScene() const { return m_sPreloadScene; }
    // The data handler, for a test that gives the menu its own missions (taken over).
    void SetDataHandler(CMainMenuDataHandler* pHandler);

    // The first mission record of a mission file's text: false, with the fault in sError,
    // when it has none that names a scene.
    static bool ReadFirstMissionRecord(const char* pBytes, size_t uSize, SMenuMissionRecord& record, std::string& sError);
    // The same from the data (the mission file); false, reported as bad input, when it cannot.
    static bool LoadFirstMissionRecord(SMenuMissionRecord& record);

private:
    void ApplyConfiguration(const SFlashMenuConfiguration& configuration);
    void CreateComponents();
    void InstallFunctions();
    void CreateTrophyManager(int32_t iPlayer);
    void DeleteTrophyManager(int32_t iPlayer);
    void AddSecondPlayerButton();
    void RemoveSecondPlayerButton();
    // Start handlers' common end: the scene made (or null) goes to the scene manager.
    bool ChangeToScene(COrvexScene* pScene, const char* szWhat, const char* szScene);

    int32_t m_iStartPoint;
    CMainMenuDataHandler* m_pDataHandler = nullptr;                                // owned
    COptionsFlashCommunicatonComponent* m_pOptions = nullptr;                      // owned
    CStandardFlashCommunicatonComponent* m_pStandard = nullptr;                    // owned
    CInputFlashCommunicationComponent* m_pInput = nullptr;                         // owned
    CMissionMenuDataCommunicationComponent* m_pMissionData = nullptr;              // owned
    CMissionMenuStatisticsFlashCommunicationComponent* m_pMenuStatistics = nullptr; // owned
    CCreditsFlashCommunicationComponent* m_pCredits = nullptr;                     // owned
    CPlaneRenderComponent* m_pPlaneRender = nullptr;                               // owned
    CXBoxArcadeCommunicationComponent* m_pOverlay = nullptr;                       // owned
    CDownloadableContentFlashCommunicationComponent* m_pContent = nullptr;         // owned
    CVectorAnimation* m_pMovie = nullptr;                                          // owned
    CLeaderboardsComponent* m_pLeaderboards = nullptr;                             // owned
    std::string m_sLeaderboardsFile;
    CTrophyManager* m_apTrophies[2] = {}; // owned
    bool m_bInCoopLobby = false;
    std::atomic<bool> m_bSecondPlayerJoinPending{false};
    int32_t m_iPlatform = -1; // 2 "win32", 1 "ps3", 0 "xbox", -1 none
    CSprite2D* m_pBackground = nullptr; // owned
    bool m_bSceneArchivesMounted = false;
    std::string m_sPreloadScene;
    bool m_bMenuInputConnected = false;
    // Set by events of other threads, acted on by the next frame.
    std::atomic<bool> m_bContentChanged{false};
    std::atomic<bool> m_abReloadTrophies[2] = {{false}, {false}};
    bool m_bSubscribed = false;
    bool m_bFirstPlayerButtonAdded = false;
    bool m_bInitialised = false;
};

// The main-menu scene with that start point; null when it cannot be made.
CMainMenuFlashScene* CreateMainMenuScene(int32_t iStartPoint);
