// The front end's scenes that the start-up queues: the company-logo scene
// (VNPellmarkLogoScene.h), the intro video (FMVScene.h) and the main menu. The main menu
// starts the first campaign mission of "MenuScaleform/MissionData.xml" as its "StartMission" does, once it is current: its scene, its objectives into the game session and
// the player's default plane. Main thread only, like every scene.
#pragma once

#include "Game/Scenes/FrontEnd/FMVScene.h"
#include "Game/Scenes/FrontEnd/VNPellmarkLogoScene.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"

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

class CMainMenuFlashScene : public COrvexScene
{
public:
    // The file of the campaign's missions.
    static constexpr const char* MISSION_DATA_FILE = "MenuScaleform/MissionData.xml";
    // bytes, the largest mission file read
    static constexpr size_t MAX_MISSION_DATA_SIZE = 1024 * 1024;

    explicit CMainMenuFlashScene(int32_t iStartPoint) : m_iStartPoint(iStartPoint) {}
    ~CMainMenuFlashScene() override;
    const char* GetName() const override { return "CMainMenuFlashScene"; }
    // The menu's achievements: a started manager in menu mode for each player whose last
    // storage status allows achievements; DeInit stops and deletes them. Then the menu's
    // configuration, its campaign data and its movie with the standard, options and input
    // components (none when the configuration or the movie is missing, reported).
    void Init() override;
    void DeInit() override;
    // The menu's "CreditsWatchedAchievementUnlocked": FINAL_CREDITS on player 0's manager.
    void OnCreditsWatched();
    // Loads the built-in static meshes listed for the scene of the preload scene file into the
    // file layer's pre-cached resources (general list). Nothing in the menu calls it.
    void PreCacheSceneStaticMeshes();
    // The scene file the menu preloads for the chosen mission; empty while none is chosen.
    const std::string& GetPreloadSceneFile() const { return m_sPreloadSceneFile; }
    void SetPreloadSceneFile(const char* szScene) { m_sPreloadSceneFile = szScene ? szScene : ""; }
    CTrophyManager* GetTrophyManager(int32_t iPlayer) const
    {
        return iPlayer == 0 || iPlayer == 1 ? m_apTrophies[iPlayer] : nullptr;
    }
    // At its first frame the first mission starts (when its record can be read); each frame
    // asks for the store's statistics while the trophy system is idle and ends reading the
    // players' input.
    void OnNextFrame(float fDt) override;

    int32_t GetStartPoint() const { return m_iStartPoint; }
    CVectorAnimation* GetMovie() const { return m_pMovie; }
    CMainMenuDataHandler* GetDataHandler() const { return m_pDataHandler; }
    COptionsFlashCommunicatonComponent* GetOptionsComponent() const { return m_pOptions; }
    CInputFlashCommunicationComponent* GetInputComponent() const { return m_pInput; }
    CLeaderboardsComponent* GetLeaderboards() const { return m_pLeaderboards; }
    CPlaneRenderComponent* GetPlaneRender() const { return m_pPlaneRender; }

    // The first mission record of a mission file's text: false, with the fault in sError,
    // when it has none that names a scene.
    static bool ReadFirstMissionRecord(const char* pBytes, size_t uSize, SMenuMissionRecord& record, std::string& sError);
    // The same from the data (the mission file); false, reported as bad input, when it cannot.
    static bool LoadFirstMissionRecord(SMenuMissionRecord& record);
    // "StartMission": the record's objectives and plane go into the game session and a
    // campaign mission of its scene becomes the next scene; false when it could not be made.
    static bool StartMission(const SMenuMissionRecord& record);

private:
    void DeleteTrophies();
    void LoadMenu();
    // Components first, then the movie, then the data.
    void DeleteMenu();

    int32_t m_iStartPoint;
    CVectorAnimation* m_pMovie = nullptr;                         // owned
    CMainMenuDataHandler* m_pDataHandler = nullptr;               // owned
    CStandardFlashCommunicatonComponent* m_pStandard = nullptr;   // owned
    COptionsFlashCommunicatonComponent* m_pOptions = nullptr;     // owned
    CInputFlashCommunicationComponent* m_pInput = nullptr;        // owned
    CMissionMenuDataCommunicationComponent* m_pMissionData = nullptr;            // owned
    CMissionMenuStatisticsFlashCommunicationComponent* m_pMenuStatistics = nullptr; // owned
    CCreditsFlashCommunicationComponent* m_pCredits = nullptr;                   // owned
    CDownloadableContentFlashCommunicationComponent* m_pContent = nullptr;       // owned
    CXBoxArcadeCommunicationComponent* m_pOverlay = nullptr;                     // owned
    CLeaderboardsComponent* m_pLeaderboards = nullptr;                           // owned
    CPlaneRenderComponent* m_pPlaneRender = nullptr;                             // owned
    bool m_bStarted = false;
    std::string m_sPreloadSceneFile;
    CTrophyManager* m_apTrophies[2] = {}; // owned
};

// The main-menu scene with that start point; null when it cannot be made.
CMainMenuFlashScene* CreateMainMenuScene(int32_t iStartPoint);
