// The mission's states: play, pause menu, cinematic with its two-press skip, success pending,
// the success and failure menus, the freeze of game time under a menu (a fixed step of 0),
// the players' suspend requests, the menu signals and the four ways of leaving a mission.
#include "Game/Cameras/BaseCamera.h"
#include "Game/Cameras/KillEffect.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/ControllerManager.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/CustomRenderLoop/CustomRenderLoop.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/KillCamData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/GoalManager/GoalManager.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/HudComponents.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/PlayerHudManager.h"
#include "Game/Hud/GameMenuFlash.h"
#include "Game/Hud/HealthBar.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"
#include "Game/Scenes/BaseScene/SceneTables.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/Scenes/BaseScene/VNDialogManager.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/Useful/VNStateMachine.h"
#include "Game/Useful/VNTimer.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/VNManagers/Leaderboards/Command.h"
#include "Game/VNManagers/Leaderboards/LeaderboardsInterface.h"
#include "Game/VNManagers/MissionObjectivesManager/MissionObjectivesManager.h"
#include "Game/VNManagers/TrophyManager/TrophyManager.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/StorageAccessIndicator.h"
#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerImpl.h"
#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerTestAccess.h"
#include "OrvexEngine/Interface/Engine/PhysicsModule.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayFpsMeter.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/AchievementsAllowed.h"
#include "Tests/Game/Scenes/MissionTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using S = CVorennaSceneBaseStateProcessing;

// The mission's sound as the states use it, each call written down ("muted 1") before the
// manager does it.
class CRecordingMissionSound : public CMissionSoundManager_XPW
{
public:
    // Keeps just the address of the record. The overrides append to that one vector, so entries
    // from different calls stay in the order in which they were made, and a test can compare the
    // whole sequence.
    explicit CRecordingMissionSound(std::vector<std::string>* pCalls) : m_pCalls(pCalls) {}
    // Like the other overrides here, it writes its entry before it calls the base class. If the
    // base method reached another of these virtual methods, the outer call would still stand first
    // in the record.
    void SetVoiceChannelsState(uint32_t uState) override
    {
        Record("voice channels", static_cast<int>(uState));
        CMissionSoundManager_XPW::SetVoiceChannelsState(uState);
    }
    void MuteRandomVoices(bool bMuted) override
    {
        Record("random voices muted", bMuted);
        CMissionSoundManager_XPW::MuteRandomVoices(bMuted);
    }
    void SetGameSoundsMuted(bool bMuted) override
    {
        Record("muted", bMuted);
        CMissionSoundManager_XPW::SetGameSoundsMuted(bMuted);
    }
    void SetGameSoundsPaused(bool bPaused) override
    {
        Record("paused", bPaused);
        CMissionSoundManager_XPW::SetGameSoundsPaused(bPaused);
    }
    void StopPlaneSounds(bool bStop) override
    {
        Record("plane sounds stopped", bStop);
        CMissionSoundManager_XPW::StopPlaneSounds(bStop);
    }
    void ReleaseMissionSounds() override
    {
        // The release takes no argument, so its entry is the bare word without a number, unlike
        // the entries that Record builds.
        m_pCalls->push_back("released");
        CMissionSoundManager_XPW::ReleaseMissionSounds();
    }

private:
    // The text and the number are joined by one space, and a bool turns into 1 or 0 on the way in,
    // so SetGameSoundsMuted(true) leaves "muted 1". The sound table compares these exact strings;
    // a changed wording must be changed there too.
    void Record(const char* szWhat, int iValue) { m_pCalls->push_back(std::string(szWhat) + " " + std::to_string(iValue)); }

    std::vector<std::string>* m_pCalls; // the mission's record, which outlives the manager
};

// A campaign mission whose dialogue queue the test fills and whose way to the main menu the
// test records instead of changing scenes.
class CStatesTestMission : public CVorennaMission
{
public:
    using CVorennaMission::CVorennaMission;
    // Success pending asks for this each time it looks whether the last line was spoken, so a test
    // holds the mission there with a count above 0 and lets it go by setting 0.
    bool IsDialogueQueueEmpty() const override { return m_iDialogueLines == 0; }
    // Writes the start point down and hands back no scene, so leaving a mission builds no main
    // menu. Tests compare the whole vector with a single element, which also proves that the menu
    // was asked for exactly once.
    COrvexScene* CreateMainMenuScene(int32_t iStartPoint) override
    {
        m_vMenuStartPoints.push_back(iStartPoint);
        return nullptr;
    }
    // Delivers a signal through the mission's own input entry point, so the routing by player,
    // state and controls runs as for real input. Without the optional arguments it is a press by
    // player 0.
    void Signal(int32_t iSignal, int32_t iPlayer = 0, bool bRelease = false)
    {
        OnInputSignal({iSignal, bRelease ? CInputAdapter::SIGNAL_RELEASED : CInputAdapter::SIGNAL_PRESSED, iPlayer});
    }
    // Goes straight to the state machine and so passes by the routing in OnInputSignal. Use Signal
    // where the routing itself is under test, and Send where the state change is what matters.
    void Send(int32_t iEvent) { GetStateMachine()->SendEvent(iEvent, 0.0f); }
    // The recorder is handed over as a raw pointer and not kept here; its calls land in
    // m_vSoundCalls of this mission, which TakeSoundCalls empties.
    IMissionSoundManager* CreateMissionSoundManager() override { return new CRecordingMissionSound(&m_vSoundCalls); }
    // The test's step before each player is made (planes registered for it, for example).
    void CreatePlayer(int32_t iPlayer, int32_t iViewport) override
    {
        // Most tests set no step, and calling an empty std::function throws, hence the check. The
        // step runs before the base class makes the player, so planes and cameras it registers are
        // there when the player picks its first view.
        if (m_BeforeCreatePlayer)
            m_BeforeCreatePlayer(*this, iPlayer);
        CVorennaMission::CreatePlayer(iPlayer, iViewport);
    }
    std::function<void(CStatesTestMission&, int32_t)> m_BeforeCreatePlayer;
    std::vector<std::string> TakeSoundCalls()
    {
        // The swap hands the record over and leaves an empty one behind, so each take holds just
        // the calls since the take before. The sound table uses this twice: once to drop what the
        // set-up caused, once to read the step.
        std::vector<std::string> vCalls;
        vCalls.swap(m_vSoundCalls);
        return vCalls;
    }

    // The number of lines still to be spoken; 0, the start value, lets an accomplished mission go
    // on to its menu at the next frame.
    int m_iDialogueLines = 0;
    // One start point for each request for the main menu, in order; it stays empty while the
    // mission has not been left for the menu.
    std::vector<int32_t> m_vMenuStartPoints;
    std::vector<std::string> m_vSoundCalls;
};

// The shared ground for the tests below. Start runs one mission at a time and keeps the ended ones
// in a vector until the tear-down, so references to them stay valid. The session, the profiles and
// the Lua memory are process-wide, which is why SetUp and TearDown put them into a known state
// around each test.
class CMissionStatesTest : public MissionTest::CMissionFixture
{
protected:
    // The profile as start-up leaves it: its storage allows achievements.
    CAchievementsAllowed m_AchievementsAllowed;
    void SetUp() override
    {
        MissionTest::CMissionFixture::SetUp();
        // The Lua memory is a singleton, so a checkpoint or an entry left by another test would
        // otherwise decide how this test's mission starts.
        CLuaMemoryManager::GetInstance().Clear();
        // One player on one screen is the ground state. Tests that need another type set it before
        // Start when the mission must be made with it, or after Start when just a later event
        // should see it.
        CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
        // -1 stands for no next mission; a value left by another test would change where the
        // success menu leads. The check lets the set-up pass when there is no profile data.
        if (CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData())
            pProfiles->GetProfile(0)->m_iNextMission = -1;
    }
    void TearDown() override
    {
        // The order counts: the running mission is ended, then the missions are destroyed, and the
        // planes, being members of the fixture, go after that. The base fixture comes down last,
        // since the steps before it still use the global data.
        EndRunningMission();
        m_vMissions.clear();
        // The saved flags are there just when AllowOnePlayerRespawns ran. If it ran twice, the
        // vector holds two rounds and the second round saved the values already changed; reading
        // from index 0 restores the first round, the true originals.
        if (!m_vSavedRespawnFlags.empty())
            for (int i = 0; i < DIFFICULTIES_COUNT; ++i)
                CGlobalData::GetInstance()->m_physicsData.m_aPlayer[i].m_bSinglePlayerRespawnEnabled = m_vSavedRespawnFlags[i];
        CLuaMemoryManager::GetInstance().Clear();
        CMissionObjectivesManager::ClearMissionObjectiveNames();
        MissionTest::CMissionFixture::TearDown();
    }
    // One mission runs at a time, as under the scene manager: the one before ends first.
    void EndRunningMission()
    {
        // The flag makes the call repeatable: a test may end its mission itself and TearDown then
        // finds nothing to do, so DeInit runs once for each started mission. The last entry is the
        // one that runs, since Start appends.
        if (!m_vMissions.empty() && m_bRunning)
            m_vMissions.back()->DeInit();
        m_bRunning = false;
    }
    // Ends the mission before, then builds the new one, gives it the step for its players and runs
    // Init. The vector holds pointers, so a later Start that makes it grow moves the pointers and
    // leaves the missions, and the references returned earlier, where they are.
    CStatesTestMission& Start(int32_t iPlayers = 1,
                              std::function<void(CStatesTestMission&, int32_t)> beforeCreatePlayer = nullptr,
                              const char* szScene = "Nowhere.vscene")
    {
        EndRunningMission();
        // From here EndRunningMission takes the last entry of the vector for the running mission,
        // which is the one added next.
        m_bRunning = true;
        m_vMissions.push_back(std::make_unique<CStatesTestMission>(szScene, iPlayers));
        // The step must be in place before Init, because Init is what makes the players; set after
        // it, the step would come too late for them.
        m_vMissions.back()->m_BeforeCreatePlayer = std::move(beforeCreatePlayer);
        m_vMissions.back()->Init();
        return *m_vMissions.back();
    }
    // A plane of type 1 with its description (so it has its controllers), named; it outlives
    // the missions of the test.
    CBasePlane& MakePlane(const char* szName)
    {
        // Each plane sits behind its own pointer, so the returned reference survives later calls
        // that make the vector grow. Tests rely on that when they make two planes in a row.
        m_vPlanes.push_back(std::make_unique<CBasePlane>(1));
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        // The same type index as the constructor was given above; the description and the plane
        // must agree on it.
        desc.m_iTypeIndex = 1;
        // The name is what the start-camera tests look a plane up by, so it must be set in the
        // description before the description is given to the plane.
        desc.MakeName() = szName;
        m_vPlanes.back()->SetDescription(desc);
        return *m_vPlanes.back();
    }
    // A one-player game respawns a shot-down player, as a difficulty's data may allow.
    void AllowOnePlayerRespawns()
    {
        // All difficulties are changed, so the result does not hang on the one the session has
        // chosen. The old values are pushed in index order, which is the order in which TearDown
        // reads them back.
        for (int i = 0; i < DIFFICULTIES_COUNT; ++i)
        {
            // A reference, so that the assignment below changes the global data itself and not a
            // copy.
            bool& bEnabled = CGlobalData::GetInstance()->m_physicsData.m_aPlayer[i].m_bSinglePlayerRespawnEnabled;
            m_vSavedRespawnFlags.push_back(bEnabled);
            bEnabled = true;
        }
    }
    // The player given a plane and the plane shot down, its hit points gone: the player's own
    // death is what suspends it.
    CBasePlane& ShootDownPlayersPlane(CStatesTestMission& mission, int32_t iPlayer)
    {
        // The two players get planes of different names, so that their planes can be told apart
        // when both are shot down in one test.
        CBasePlane& plane = MakePlane(iPlayer == 0 ? "Spitfire" : "Hurricane");
        mission.GetPlayer(iPlayer)->SetPlane(&plane);
        // Takes one point more than the plane's total: with a total of 100 the change is -101. The
        // margin makes sure that rounding cannot leave a sliver of life, and without a death
        // nothing would suspend the player.
        plane.ChangeHitPoints(-(plane.GetTotalHitPoints() + 1.0f));
        return plane;
    }
    // The dead player presses skip and the frames run until its respawned plane is in play
    // again, which resumes it; false when it never is.
    static bool RespawnUntilInPlay(CStatesTestMission& mission, int32_t iPlayer)
    {
        CPlayer* pPlayer = mission.GetPlayer(iPlayer);
        // The limit of 200 frames at 0.1 s, 20 s of game time, turns a player that never comes
        // back into a failed check instead of a test that hangs.
        for (int i = 0; i < 200 && pPlayer->GetRespawnState() != EPLS_PLAYING; ++i)
        {
            // Skip is pressed again in every frame in which the player is still dead, because a
            // press that comes before the wait may be skipped does nothing. Once the respawn is
            // under way the presses stop.
            if (pPlayer->GetRespawnState() == EPLS_DEAD)
                mission.Signal(S::SIGNAL_SKIP, iPlayer);
            mission.OnNextFrame(0.1f);
        }
        return pPlayer->GetRespawnState() == EPLS_PLAYING;
    }
    static bool SessionPaused() { return CGlobalData::GetInstance()->m_session.m_bPaused; }
    static COrvexSceneManager* Scenes() { return GetOrvexEngine()->GetSceneManager(); }

    // The respawn flags as they were, one for each difficulty; empty means that there is nothing
    // to restore.
    std::vector<bool> m_vSavedRespawnFlags;
    std::vector<std::unique_ptr<CBasePlane>> m_vPlanes; // before the missions: they go last
    std::vector<std::unique_ptr<CStatesTestMission>> m_vMissions;
    // True from Start until DeInit has run. The vector alone cannot tell this, as ended missions
    // stay in it until the tear-down.
    bool m_bRunning = false;
};

TEST_F(CMissionStatesTest, AMissionStartsInPlayWithItsClockStoppedAndItsMenuHidden)
{
    CStatesTestMission& mission = Start();
    ASSERT_NE(mission.GetStateMachine(), nullptr);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY);
    // No state before play shows that play is the state the machine began in, not one it passed
    // into.
    EXPECT_EQ(mission.GetStateMachine()->GetPreviousState(), CStateMachine::NO_STATE);
    EXPECT_EQ(mission.GetStateMachine()->GetStatesCount(), 7);
    EXPECT_TRUE(mission.GetSceneTimer()->IsStopped()) << "entering play stops the mission clock";
    ASSERT_NE(mission.GetGameMenu(), nullptr);
    EXPECT_FALSE(mission.GetGameMenu()->IsShown());
    EXPECT_EQ(mission.GetLeaveCode(), S::LEAVE_NONE);
    ASSERT_NE(mission.GetPlayer(0), nullptr);
    EXPECT_EQ(mission.GetPlayer(1), nullptr) << "a one-player mission makes one player";
    // Without a second player the second viewport also answers with player 0, so code that asks by
    // viewport still gets a player that exists.
    EXPECT_EQ(mission.GetViewportPlayer(1), 0);
    EXPECT_TRUE(mission.GetPlayer(0)->IsActive());
}

// The pause menu suspends the game; the next render step still runs the effects, the one
// after freezes time with a fixed step of 0 and the physics paused; resuming lets it run.
// The profile's storage indicator takes each of the mission's frames, under the pause menu too.
TEST_F(CMissionStatesTest, TheStorageIndicatorTakesEachFramePausedOrNot)
{
    // The profile data as the program makes it, with the engine there: with its indicator.
    CGlobalData::GetInstance()->DestroyProfileData();
    const CStorageAccessIndicator* pIndicator = CGlobalData::GetInstance()->GetProfileData()->GetStorageIndicator();
    ASSERT_NE(pIndicator, nullptr);
    CStatesTestMission& mission = Start();
    // The count is taken after Start, so whatever the start itself added does not matter; the
    // checks below look at the difference alone.
    const int32_t iFrames = pIndicator->GetFramesUpdated();
    mission.OnNextFrame(0.1f);
    EXPECT_EQ(pIndicator->GetFramesUpdated(), iFrames + 1);
    mission.Signal(S::SIGNAL_PAUSE);
    mission.OnNextFrame(0.1f);
    // The second frame runs under the pause menu and still adds one, so the indicator goes on
    // while the players stand still.
    EXPECT_EQ(pIndicator->GetFramesUpdated(), iFrames + 2);
    // The mission goes first, since it still uses the profile data that the next line destroys.
    // The next GetProfileData makes the data anew.
    EndRunningMission();
    CGlobalData::GetInstance()->DestroyProfileData();
}

TEST_F(CMissionStatesTest, ThePauseMenuFreezesTimeWithAFixedStepOfZeroOneFrameLateAndResumingThawsIt)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    // A step with a value of its own, with fixed stepping off. The checks can then tell the saved
    // 0.02 from the frozen 0 and from the -1 that means nothing is saved.
    pEngine->SetFixedTimeStep(0.02f);
    pEngine->SetUseFixedTimeStep(false);
    CStatesTestMission& mission = Start();
    mission.Signal(S::SIGNAL_PAUSE);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PAUSE_MENU);
    EXPECT_TRUE(SessionPaused());
    EXPECT_EQ(mission.GetGameMenu()->GetMenuKind(), CGameMenuFlash::MENU_PAUSE);
    EXPECT_FALSE(mission.GetSceneTimer()->IsStopped()) << "the clock runs while the game is suspended";
    EXPECT_TRUE(mission.GetPlayer(0)->GetPauseEffect());

    // Opening the menu does not touch the engine's clock by itself. The freeze is applied in the
    // render step and waits for one of them: after this first one time still runs, after the
    // second the fixed step is on and 0.
    mission.Render(1);
    EXPECT_FALSE(pEngine->GetUseFixedTimeStep()) << "one more frame with running effects";
    mission.Render(1);
    EXPECT_TRUE(pEngine->GetUseFixedTimeStep());
    EXPECT_EQ(pEngine->GetFixedTimeStep(), 0.0f);
    // The step in use before the freeze is put aside, because the engine's own value is
    // overwritten with 0 and could not be restored from there.
    EXPECT_FLOAT_EQ(mission.GetSavedFixedTimeStep(), 0.02f);
    if (vPhysXModule::GetInstance())
    {
        EXPECT_TRUE(CPhysicsModule::IsPaused());
    }
    const int iUpdatesBefore = mission.GetPlayer(0)->GetUpdateCount();
    // Frozen time gives a step of 0, so that is what the frame gets. The update count must stand
    // still all the same: paused players are not advanced at all, rather than advanced by nothing.
    mission.OnNextFrame(0.0f);
    EXPECT_EQ(mission.GetPlayer(0)->GetUpdateCount(), iUpdatesBefore) << "paused players do not advance";

    mission.OnPauseMenuLeave(CGameMenuFlash::LEAVE_RESUME);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY);
    EXPECT_FALSE(SessionPaused());
    EXPECT_FALSE(mission.GetGameMenu()->IsShown());
    // The thaw too is looked at after a render step, where fixed stepping goes off again and 0.02
    // comes back.
    mission.Render(1);
    EXPECT_FALSE(pEngine->GetUseFixedTimeStep());
    EXPECT_FLOAT_EQ(pEngine->GetFixedTimeStep(), 0.02f);
    // -1 marks that no step is saved. Should the 0.02 remain here, a later pause could not be told
    // from one that is still on.
    EXPECT_FLOAT_EQ(mission.GetSavedFixedTimeStep(), -1.0f);
    EXPECT_FALSE(CPhysicsModule::IsPaused());
    mission.OnNextFrame(0.1f);
    // Exactly one more than before the pause: the frame under the menu was not made up for
    // afterwards.
    EXPECT_EQ(mission.GetPlayer(0)->GetUpdateCount(), iUpdatesBefore + 1);
}

// One row for each combination of the two things that block a pause, with the state the mission
// must be in after the signal.
struct SPauseIgnoredCase
{
    const char* m_szName;
    bool m_bSkipping;      // a cut-scene skip is in progress
    bool m_bSessionPaused; // the game session is paused already
    int32_t m_iExpectedState;
};

class CPauseIgnoredTest : public CMissionStatesTest, public ::testing::WithParamInterface<SPauseIgnoredCase>
{
};

TEST_P(CPauseIgnoredTest, APauseSignalIsIgnoredWhileSkippingOrWhileTheSessionIsPaused)
{
    const SPauseIgnoredCase& c = GetParam();
    CStatesTestMission& mission = Start();
    if (c.m_bSkipping)
    {
        mission.Send(S::EVENT_ENTER_CINEMATIC);
        // The first press shows the prompt just while the curtain is hidden, so with another
        // curtain state the two presses below would not start the skip, and the case would test
        // the wrong thing.
        ASSERT_EQ(Scenes()->GetCurrentCurtain()->GetState(), COverlayCurtain::CURTAIN_HIDDEN);
        mission.Signal(S::SIGNAL_SKIP);
        mission.Signal(S::SIGNAL_SKIP);
        ASSERT_TRUE(mission.IsSkipping());
    }
    // Set last and by hand, after the start and the skip have done their own work, so that the row
    // alone decides what the pause signal finds.
    CGlobalData::GetInstance()->m_session.m_bPaused = c.m_bSessionPaused;
    const int32_t iBefore = mission.GetMissionState();
    mission.Signal(S::SIGNAL_PAUSE);
    EXPECT_EQ(mission.GetMissionState(), c.m_iExpectedState) << "from state " << iBefore;
}

// The first row, with neither condition, is the one that opens the menu. The others stay in the
// state they had: play for the paused session, the cinematic for a skip, and the cinematic again
// when both hold.
INSTANTIATE_TEST_SUITE_P(Table, CPauseIgnoredTest,
                         ::testing::Values(SPauseIgnoredCase{"Play", false, false, S::STATE_PAUSE_MENU},
                                           SPauseIgnoredCase{"PlayPaused", false, true, S::STATE_PLAY},
                                           SPauseIgnoredCase{"Skipping", true, false, S::STATE_CINEMATIC},
                                           SPauseIgnoredCase{"SkippingPaused", true, true, S::STATE_CINEMATIC}),
                         [](const ::testing::TestParamInfo<SPauseIgnoredCase>& info) { return info.param.m_szName; });

// Skipping a cut-scene takes two presses: the first shows the prompt (only while the curtain
// is hidden), the second covers the screen, pauses the physics and runs time in fixed steps. The
// run log says when the cut-scene starts, is skipped and ends.
TEST_F(CMissionStatesTest, SkippingACutSceneNeedsTwoPressesWithTheCurtainHidden)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CStatesTestMission& mission = Start();
    OrvexSetRunLogEnabled(true);
    // The output is captured in three stretches: the start, the first press, and the skip with the
    // end. Each check then sees the lines of its own stretch, so that "no prompt before a press"
    // can be told from the prompt that follows.
    testing::internal::CaptureStdout();
    // The physics scene whose simulation the skip switches (through the physics manager).
    std::unique_ptr<CVNPhysXManager> pPhysics;
    // A physics manager is made just when there is none yet, so an existing one is left in place.
    // One made here belongs to the pointer and goes at the end of the test.
    if (!CVNPhysXManager::GetInstance())
        pPhysics = std::make_unique<CVNPhysXManager>();
    vPhysXModule* pModule = vPhysXModule::GetInstance();
    ASSERT_NE(pModule, nullptr);
    mission.Send(S::EVENT_ENTER_CINEMATIC);
    ASSERT_EQ(mission.GetMissionState(), S::STATE_CINEMATIC);
    EXPECT_TRUE(CGlobalData::GetInstance()->m_session.m_bCinematicMode);
    // The player is paused as soon as the cinematic is entered, before any skip; leaving it below
    // lets the player go.
    EXPECT_TRUE(mission.GetPlayer(0)->IsPaused());
    COverlayCurtain* pCurtain = Scenes()->GetCurrentCurtain();
    ASSERT_NE(pCurtain, nullptr);
    // The precondition for the first press to show the prompt.
    ASSERT_EQ(pCurtain->GetState(), COverlayCurtain::CURTAIN_HIDDEN);

    const std::string sStartLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sStartLog.find("[skarrow] mission Nowhere.vscene: cut-scene starts\n"), std::string::npos) << sStartLog;
    EXPECT_EQ(sStartLog.find("skip hint"), std::string::npos) << "no prompt before a press" << sStartLog;
    testing::internal::CaptureStdout();
    // The first press changes nothing but the prompt; the second, further down, does the work. The
    // release between them must not count as that second press.
    mission.Signal(S::SIGNAL_SKIP);
    EXPECT_TRUE(mission.IsSkipPromptShown());
    EXPECT_FALSE(mission.IsSkipping());
    mission.Signal(S::SIGNAL_SKIP, 0, true); // a release goes to the menu
    EXPECT_FALSE(mission.IsSkipping());
    const std::string sPromptLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sPromptLog.find("cut-scene skipped"), std::string::npos) << "the prompt alone skips nothing" << sPromptLog;
    EXPECT_NE(sPromptLog.find("[skarrow] cut-scene: skip hint shown"), std::string::npos) << sPromptLog;
    testing::internal::CaptureStdout();
    mission.Signal(S::SIGNAL_SKIP);
    EXPECT_TRUE(mission.IsSkipping());
    EXPECT_FALSE(mission.IsSkipPromptShown());
    EXPECT_TRUE(pEngine->GetUseFixedTimeStep());
    // The skip does not jump to the end: the cut-scene runs on behind the curtain in fixed steps,
    // so that its script still goes through all it has to do.
    EXPECT_FLOAT_EQ(pEngine->GetFixedTimeStep(), S::SKIP_FIXED_TIME_STEP);
    EXPECT_TRUE(Scenes()->m_bCurtainRequested);
    EXPECT_FALSE(pModule->IsSimulationEnabled());

    // The script leaves cinematic mode: play again, the physics runs, the players resume.
    mission.Send(S::EVENT_LEAVE_CINEMATIC);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY);
    EXPECT_FALSE(mission.IsSkipping());
    EXPECT_FALSE(Scenes()->m_bCurtainRequested);
    EXPECT_TRUE(pModule->IsSimulationEnabled());
    EXPECT_EQ(pCurtain->GetState(), COverlayCurtain::CURTAIN_FADING_OUT) << "the skip's curtain uncovers";
    EXPECT_FALSE(mission.GetPlayer(0)->IsPaused());
    EXPECT_FALSE(CGlobalData::GetInstance()->m_session.m_bCinematicMode);
    const std::string sSkipLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    // The place of this line in the log is the mark that the next checks compare with: the end of
    // the cut-scene must come after it and the hiding of the prompt before it.
    const size_t uSkipped =
        sSkipLog.find("[skarrow] mission Nowhere.vscene: cut-scene skipped: it runs on behind the curtain at 0.1 s a frame\n");
    EXPECT_NE(uSkipped, std::string::npos) << sSkipLog;
    const size_t uEnds = sSkipLog.find("[skarrow] mission Nowhere.vscene: cut-scene ends (skipped)\n");
    EXPECT_NE(uEnds, std::string::npos) << sSkipLog;
    EXPECT_GT(uEnds, uSkipped) << sSkipLog;
    const size_t uHidden = sSkipLog.find("[skarrow] cut-scene: skip hint hidden");
    // A line that is missing gives npos, the largest size_t, which is not less than a real
    // position. So this one comparison fails for a missing line as well as for one that comes too
    // late.
    EXPECT_LT(uHidden, uSkipped) << "the skip takes the prompt away" << sSkipLog;
    // The search begins at the skip's line, so a prompt shown or hidden a second time after the
    // skip would be found.
    EXPECT_EQ(sSkipLog.find("skip hint", uSkipped), std::string::npos) << "once" << sSkipLog;
}

// The controller stops shaking as play is left for a cut-scene: the rumble the script asked for
// is gone, not held until play comes back.
TEST_F(CMissionStatesTest, LeavingPlayForACutSceneStopsThePlayersRumble)
{
    CStatesTestMission& mission = Start();
    CRumbleManager* pRumble = mission.GetPlayer(0)->GetRumbleManager();
    mission.AddRumble(0, 0.5f, 5.0f);
    // Makes sure that there is a rumble to lose; without it the empty list below would prove
    // nothing.
    ASSERT_EQ(pRumble->GetRumbles().size(), 1u);
    mission.Send(S::EVENT_ENTER_CINEMATIC);
    ASSERT_EQ(mission.GetMissionState(), S::STATE_CINEMATIC);
    EXPECT_TRUE(pRumble->GetRumbles().empty());
    mission.Send(S::EVENT_LEAVE_CINEMATIC);
    // One frame in play after the cut-scene, so that the rumble manager works out its total again.
    // A rumble merely held back during the cut-scene would show up in it.
    mission.OnNextFrame(0.1f);
    EXPECT_EQ(pRumble->GetLastTotal(), 0.0f) << "nothing comes back with play";
}

// A prompt asked for and never followed by a skip goes with the cut-scene.
TEST_F(CMissionStatesTest, ASkipPromptLeftUnansweredGoesWithTheCutScene)
{
    CStatesTestMission& mission = Start();
    mission.Send(S::EVENT_ENTER_CINEMATIC);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    // A single press, so that the prompt is shown and no skip begins.
    mission.Signal(S::SIGNAL_SKIP);
    mission.Send(S::EVENT_LEAVE_CINEMATIC);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_FALSE(mission.IsSkipPromptShown());
    // The line break directly after "ends" picks the form of the line for a cut-scene that was not
    // skipped, as the other form reads "ends (skipped)".
    EXPECT_LT(sLog.find("[skarrow] cut-scene: skip hint shown"), sLog.find("cut-scene ends\n")) << sLog;
    EXPECT_NE(sLog.find("[skarrow] cut-scene: skip hint hidden"), std::string::npos) << sLog;
}

// A cut-scene the player lets run ends without a skip, and the run log says so.
TEST_F(CMissionStatesTest, ACutSceneLetRunEndsUnskippedInTheRunLog)
{
    CStatesTestMission& mission = Start();
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    mission.Send(S::EVENT_ENTER_CINEMATIC);
    mission.Send(S::EVENT_ENTER_CINEMATIC); // a second start in cinematic mode is no cut-scene of its own
    mission.Send(S::EVENT_LEAVE_CINEMATIC);
    mission.Send(S::EVENT_LEAVE_CINEMATIC); // nor is a second end in play
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY);
    // Counts how often a text stands in the log. The search goes on one character after each find,
    // so it moves forward each time and stops at npos. Counting, not just finding, is what shows
    // that the doubled events logged nothing more.
    const auto count = [&sLog](const std::string& sLine) {
        int iCount = 0;
        for (size_t u = sLog.find(sLine); u != std::string::npos; u = sLog.find(sLine, u + 1))
            ++iCount;
        return iCount;
    };
    EXPECT_EQ(count("[skarrow] mission Nowhere.vscene: cut-scene starts\n"), 1) << sLog;
    EXPECT_EQ(count("[skarrow] mission Nowhere.vscene: cut-scene ends\n"), 1) << sLog;
    EXPECT_LT(sLog.find("cut-scene starts"), sLog.find("cut-scene ends")) << sLog;
    // The word appears in both lines that a skip writes, so a count of 0 rules out the two of them
    // at once.
    EXPECT_EQ(count("skipped"), 0) << sLog;
}

TEST_F(CMissionStatesTest, ASkipPressWhileTheCurtainIsNotHiddenShowsNoPrompt)
{
    CStatesTestMission& mission = Start();
    mission.Send(S::EVENT_ENTER_CINEMATIC);
    COverlayCurtain* pCurtain = Scenes()->GetCurrentCurtain();
    ASSERT_NE(pCurtain, nullptr);
    // Covers the screen at once, without waiting for a fade, so that both presses meet a curtain
    // that is not hidden.
    pCurtain->ShowImmediately();
    mission.Signal(S::SIGNAL_SKIP);
    // Two presses, because after a single one a wrongly accepted prompt and a skip could not be
    // told apart: had the first one counted, this one would start the skip.
    mission.Signal(S::SIGNAL_SKIP);
    EXPECT_FALSE(mission.IsSkipPromptShown());
    EXPECT_FALSE(mission.IsSkipping());
    // The curtain belongs to the scene manager and outlives the mission, so it is hidden again for
    // whatever runs next.
    pCurtain->HideImmediately();
}

TEST_F(CMissionStatesTest, SuccessWaitsForTheLastLineOfDialogueThenShowsTheSuccessMenu)
{
    CStatesTestMission& mission = Start();
    CMissionObjectivesManager* pObjectives = mission.GetMissionObjectivesManager();
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    session.m_primaryObjectives[0] = "STR_OBJ_Bridge";
    session.m_secondaryObjectives[0] = "STR_OBJ_Train";
    // The flag tells primary from secondary: false for the bridge, which is read back as primary,
    // true for the train, which is read back as secondary. The names must match those put into the
    // session above, as that is how an index finds its objective.
    pObjectives->SetMissionObjectiveState("STR_OBJ_Bridge", false, CMissionObjectivesManager::ACTION_CREATE);
    pObjectives->SetMissionObjectiveState("STR_OBJ_Train", true, CMissionObjectivesManager::ACTION_CREATE);
    mission.m_iDialogueLines = 2;
    mission.MissionAccomplished(0.0f);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_SUCCESS_PENDING);
    // Several frames with lines still waiting, to show that the pending state is held by the queue
    // and does not run out after a frame or two.
    for (int i = 0; i < 3; ++i)
        mission.OnNextFrame(0.1f);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_SUCCESS_PENDING);
    EXPECT_FALSE(mission.GetGameMenu()->IsShown());
    mission.m_iDialogueLines = 0;
    // The empty queue is noticed in a frame, not at the moment it becomes empty, so one more frame
    // is needed to reach the menu.
    mission.OnNextFrame(0.1f);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_MISSION_COMPLETE);
    EXPECT_EQ(mission.GetGameMenu()->GetMenuKind(), CGameMenuFlash::MENU_ACCOMPLISHED);
    EXPECT_TRUE(SessionPaused());
    // Success settles the objectives still open in two ways: the open primary one counts as
    // accomplished, since the mission is won, while the open secondary one was never done and
    // fails.
    EXPECT_EQ(pObjectives->GetPrimaryObjectiveState(0), CMissionObjectivesManager::OBJECTIVE_ACCOMPLISHED);
    EXPECT_EQ(pObjectives->GetSecondaryObjectiveState(0), CMissionObjectivesManager::OBJECTIVE_FAILED);
}

TEST_F(CMissionStatesTest, FailureShowsTheFailureMenuAndFailsTheOpenObjectives)
{
    CStatesTestMission& mission = Start();
    CMissionObjectivesManager* pObjectives = mission.GetMissionObjectivesManager();
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    session.m_primaryObjectives[0] = "STR_OBJ_Bridge";
    session.m_primaryObjectives[1] = "STR_OBJ_Depot";
    // The depot is created first although it stands second in the session. The checks below read
    // it at index 1, so the order in the session counts and not the order of creation.
    pObjectives->SetMissionObjectiveState("STR_OBJ_Depot", false, CMissionObjectivesManager::ACTION_CREATE);
    pObjectives->SetMissionObjectiveState("STR_OBJ_Bridge", false, CMissionObjectivesManager::ACTION_CREATE);
    // The bridge is done before the mission fails, and a failure must leave it so; the depot,
    // still open, is the one that turns to failed.
    pObjectives->SetMissionObjectiveState("STR_OBJ_Bridge", false, CMissionObjectivesManager::ACTION_ACCOMPLISH);
    mission.MissionFailed("STR_FAIL", 0.0f);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_MISSION_FAILED);
    EXPECT_EQ(mission.GetGameMenu()->GetMenuKind(), CGameMenuFlash::MENU_FAILED);
    EXPECT_EQ(pObjectives->GetPrimaryObjectiveState(1), CMissionObjectivesManager::OBJECTIVE_FAILED);
    EXPECT_EQ(pObjectives->GetPrimaryObjectiveState(0), CMissionObjectivesManager::OBJECTIVE_ACCOMPLISHED);
    EXPECT_EQ(mission.GetPlayer(0)->GetRumbleClears(), 2) << "leaving play and entering failure";
    // Sent in the failure state, where this event has no effect; the leave code stays at none, and
    // the quit that follows is still accepted.
    mission.Send(S::EVENT_NEXT_MISSION);
    EXPECT_EQ(mission.GetLeaveCode(), S::LEAVE_NONE) << "the failure menu has no next mission";
    mission.Send(S::EVENT_QUIT);
    EXPECT_EQ(mission.GetLeaveCode(), S::LEAVE_QUIT);
    // One request with start point 1. The refused event before the quit asked for no menu, or the
    // vector would hold two.
    EXPECT_EQ(mission.m_vMenuStartPoints, std::vector<int32_t>{1});
}

// Under each of the mission's menus the players' HUDs show their pause views and their timers
// hold; the pause menu left, both come back.
struct SMenuHudCase
{
    const char* m_szName;
    std::function<void(CStatesTestMission&)> m_Open;
    int32_t m_iState;
};

class CMenuHudTest : public CMissionStatesTest, public ::testing::WithParamInterface<SMenuHudCase>
{
};

TEST_P(CMenuHudTest, EachMenuShowsThePlayersPauseViewsAndHoldsTheirTimers)
{
    const SMenuHudCase& c = GetParam();
    CStatesTestMission& mission = Start(2);
    for (int32_t i = 0; i < 2; ++i)
        mission.GetPlayer(i)->GetHud()->GetTimer()->Start("STR_HUD_TIME", 60, 60);
    // Taken before the menu opens. The view under the menu must be this value cut down by the
    // mask, and after a resume this very value again.
    const uint32_t uShown = mission.GetPlayer(1)->GetHud()->GetVisibility();
    // If nothing outside the mask were shown, the view would look the same with and without the
    // menu, and the check further down could not fail.
    ASSERT_NE(uShown & ~CPlayerHudManager::MASK_PAUSE_MENU_KEEP, 0u) << "something for the pause view to hide";
    c.m_Open(mission);
    ASSERT_EQ(mission.GetMissionState(), c.m_iState);
    for (int32_t i = 0; i < 2; ++i)
    {
        CPlayerHud* pHud = mission.GetPlayer(i)->GetHud();
        EXPECT_TRUE(pHud->GetTimer()->IsPaused()) << "player " << i;
        const float fRemaining = pHud->GetTimer()->GetRemaining();
        // Two seconds go to the HUD manager directly, past the paused mission. A running countdown
        // of 60 would have dropped, so an unchanged value shows that the timer itself is held.
        mission.GetPlayer(i)->GetHudManager()->Update(2.0f);
        EXPECT_FLOAT_EQ(pHud->GetTimer()->GetRemaining(), fRemaining) << "player " << i << "'s countdown waits";
    }
    EXPECT_EQ(mission.GetPlayer(1)->GetHud()->GetVisibility(), uShown & CPlayerHudManager::MASK_PAUSE_MENU_KEEP);
    // The pause menu is the one of the three that leads back to play, so the other two cases end
    // here.
    if (c.m_iState != S::STATE_PAUSE_MENU)
        return;
    mission.OnPauseMenuLeave(CGameMenuFlash::LEAVE_RESUME);
    EXPECT_FALSE(mission.GetPlayer(1)->GetHud()->GetTimer()->IsPaused());
    EXPECT_EQ(mission.GetPlayer(1)->GetHud()->GetVisibility(), uShown);
}

// The success row needs a frame after MissionAccomplished, because the mission first waits in the
// pending state; with no dialogue lines set, that one frame is enough.
INSTANTIATE_TEST_SUITE_P(
    Table, CMenuHudTest,
    ::testing::Values(SMenuHudCase{"Pause", [](CStatesTestMission& m) { m.Send(S::EVENT_PAUSE); }, S::STATE_PAUSE_MENU},
                      SMenuHudCase{"Success", [](CStatesTestMission& m) { m.MissionAccomplished(0.0f); m.OnNextFrame(0.1f); },
                                   S::STATE_MISSION_COMPLETE},
                      SMenuHudCase{"Failure", [](CStatesTestMission& m) { m.MissionFailed("STR_FAIL", 0.0f); },
                                   S::STATE_MISSION_FAILED}),
    [](const ::testing::TestParamInfo<SMenuHudCase>& info) { return info.param.m_szName; });

// The profile's next mission before the success menu is left, with the start point it must lead to
// and the value the profile must hold afterwards.
struct SNextMissionCase
{
    const char* m_szName;
    int32_t m_iNextMission;
    int32_t m_iExpectedStartPoint;
    int32_t m_iExpectedNextAfter;
};

class CNextMissionTest : public CMissionStatesTest, public ::testing::WithParamInterface<SNextMissionCase>
{
};

TEST_P(CNextMissionTest, TheNextMissionOfTheProfileDecidesWhereTheSuccessMenuLeadsWithLeaveCodeOne)
{
    const SNextMissionCase& c = GetParam();
    SProfile* pProfile = CGlobalData::GetInstance()->GetProfileData()->GetProfile(0);
    // Put into the profile before the mission starts; the set-up had reset it to -1.
    pProfile->m_iNextMission = c.m_iNextMission;
    CStatesTestMission& mission = Start();
    // Something for the memory to lose: a checkpoint entry of the finished mission must not reach
    // the next one.
    CLuaMemoryManager::GetInstance().SetEntry("key", "value");
    mission.MissionAccomplished(0.0f);
    mission.OnNextFrame(0.1f);
    ASSERT_EQ(mission.GetMissionState(), S::STATE_MISSION_COMPLETE);
    mission.Send(S::EVENT_NEXT_MISSION);
    EXPECT_EQ(mission.GetLeaveCode(), S::LEAVE_NEXT_SCENE);
    // The success menu passes through the main menu scene in every row; what differs is the start
    // point it opens on.
    EXPECT_EQ(mission.m_vMenuStartPoints, std::vector<int32_t>{c.m_iExpectedStartPoint});
    EXPECT_EQ(pProfile->m_iNextMission, c.m_iExpectedNextAfter);
    EXPECT_EQ(CLuaMemoryManager::GetInstance().GetEntry("key"), nullptr);
    if (c.m_iNextMission >= 0)
    {
        EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_lastScene, c.m_iNextMission);
    }
}

// The two special rows lead to 4 for -2 and 6 for -4, which is 2 minus the value, and are used up:
// the profile goes back to -1. A numbered mission such as 5 opens start point 1, stays in the
// profile and is also written into the session as its last scene.
INSTANTIATE_TEST_SUITE_P(Table, CNextMissionTest,
                         ::testing::Values(SNextMissionCase{"None", -1, 1, -1}, SNextMissionCase{"Special2", -2, 4, -1},
                                           SNextMissionCase{"Special4", -4, 6, -1},
                                           SNextMissionCase{"Mission5", 5, 1, 5}),
                         [](const ::testing::TestParamInfo<SNextMissionCase>& info) { return info.param.m_szName; });

class CCinematicSuspendTest : public CMissionStatesTest, public ::testing::WithParamInterface<int32_t>
{
};

TEST_P(CCinematicSuspendTest, ASuspendDuringACinematicIsReplayedWhenTheCinematicEnds)
{
    const int32_t iPlayer = GetParam();
    // Set before Start, so that the mission is made as a split-screen game with its two players.
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
    CStatesTestMission& mission = Start(2);
    ASSERT_NE(mission.GetPlayer(iPlayer), nullptr);
    mission.Send(S::EVENT_ENTER_CINEMATIC);
    // The player dies in the middle of the cinematic. The request to suspend is remembered as the
    // player's number and carried out when the cinematic ends; run at once, it would pause the
    // goals under the cut-scene.
    ShootDownPlayersPlane(mission, iPlayer);
    EXPECT_EQ(mission.GetPendingSuspendedPlayer(), iPlayer);
    EXPECT_EQ(mission.GetGoalManager()->GetPauseCount(), 0) << "held while the cinematic runs";
    mission.Send(S::EVENT_LEAVE_CINEMATIC);
    // -1 means that no request is waiting, so the same suspend is not replayed at the next
    // cut-scene.
    EXPECT_EQ(mission.GetPendingSuspendedPlayer(), -1);
    EXPECT_TRUE(mission.GetPlayer(iPlayer)->IsPaused()) << "the remembered suspend ran";
    EXPECT_EQ(mission.GetGoalManager()->GetPauseCount(), 1);
    // With players 0 and 1, 1 - iPlayer is the other one, whose play must not be touched by its
    // partner's death.
    EXPECT_FALSE(mission.GetPlayer(1 - iPlayer)->IsPaused());
    // This split-screen game respawns its player without AllowOnePlayerRespawns, which is needed
    // in a one-player game.
    ASSERT_TRUE(RespawnUntilInPlay(mission, iPlayer));
    EXPECT_FALSE(mission.GetPlayer(iPlayer)->IsPaused());
}

INSTANTIATE_TEST_SUITE_P(Players, CCinematicSuspendTest, ::testing::Values(0, 1));

TEST_F(CMissionStatesTest, ACrashedPlaneFailsAMissionButNeverEndsSurvival)
{
    CStatesTestMission& mission = Start();
    // Changed after the start, which works because the game type is read when the crash arrives.
    // Survival is tried first, since the failure that follows ends play for good.
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SURVIVAL;
    mission.GetPlayer(0)->GetPlaneCrashedEvent().Call(0);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY);
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    mission.GetPlayer(0)->GetPlaneCrashedEvent().Call(0);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_MISSION_FAILED);
}

// In a one-player game whose difficulty allows no respawn, the player's plane shot down takes
// the player out of the match once it may skip the wait (the skip signal, as its button gives
// it), and that fails the mission.
TEST_F(CMissionStatesTest, AOnePlayersPlaneShotDownWithoutARespawnFailsTheMission)
{
    AllowOnePlayerRespawns(); // keeps the flags for the tear-down
    // The call above was wanted for the values it saves; the flags it raised are lowered here
    // again, and TearDown later puts the originals back.
    for (int i = 0; i < DIFFICULTIES_COUNT; ++i)
        CGlobalData::GetInstance()->m_physicsData.m_aPlayer[i].m_bSinglePlayerRespawnEnabled = false;
    CStatesTestMission& mission = Start();
    CPlayer* pPlayer = mission.GetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    ShootDownPlayersPlane(mission, 0);
    ASSERT_EQ(pPlayer->GetRespawnState(), EPLS_DEAD);
    // The death alone does not fail the mission. It fails when the player is out of the match,
    // which the loop below brings about.
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    // The same press and step as in RespawnUntilInPlay, but waiting for the mission to leave play,
    // since here the player never returns to it. The limit of 200 frames keeps a mission that does
    // not fail from running for ever.
    for (int i = 0; i < 200 && mission.GetMissionState() == S::STATE_PLAY; ++i)
    {
        if (pPlayer->GetRespawnState() == EPLS_DEAD)
            mission.Signal(S::SIGNAL_SKIP, 0);
        mission.OnNextFrame(0.1f);
    }
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_MISSION_FAILED);
    EXPECT_NE(sLog.find("player 0: out of the match after 0 respawns"), std::string::npos) << sLog;
}

// A player's HUD timer holds while the player is suspended only in a one-player game off the
// network's host; a resume lets it run again off the host only, and a crashed plane always does.
TEST_F(CMissionStatesTest, APlayersHudTimerHoldsOnlyInAOnePlayerGameOffTheHostAndACrashAlwaysLetsItRun)
{
    // Which of the player's events the case sends. They are called directly, so that the mission's
    // answer is seen without a real death or respawn around it.
    enum EStep
    {
        SUSPEND,
        RESUME,
        CRASH
    };
    struct SCase
    {
        const char* m_szName;
        int32_t m_iGameType;
        bool m_bHost;
        EStep m_eStep;
        // The timer's state is forced to the first value, so that a case can show a change or the
        // lack of one. "Resume on the host" starts paused and must stay paused.
        bool m_bPausedBefore, m_bPausedAfter;
    };
    const SCase aCases[] = {
        {"suspend, one player, off the host", GAME_TYPE_SINGLE_SCREEN, false, SUSPEND, false, true},
        {"suspend, one player, on the host", GAME_TYPE_SINGLE_SCREEN, true, SUSPEND, false, false},
        {"suspend, split screen, off the host", GAME_TYPE_SPLIT_SCREEN, false, SUSPEND, false, false},
        {"resume off the host", GAME_TYPE_SINGLE_SCREEN, false, RESUME, true, false},
        {"resume on the host", GAME_TYPE_SINGLE_SCREEN, true, RESUME, true, true},
        // (In survival: elsewhere a crash fails the mission, whose menu holds every timer.)
        {"crash on the host", GAME_TYPE_SURVIVAL, true, CRASH, true, false},
    };
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // The host flag is global and the fixture does not restore it, so it is kept here and put back
    // after the last case.
    const bool bWasHost = pGlobalData->m_bIsHost;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        pGlobalData->m_session.m_gameType = c.m_iGameType;
        pGlobalData->m_bIsHost = c.m_bHost;
        // A new mission for each case, which ends the one before. The timer and the players are
        // thus fresh, and no event of an earlier case can colour the next.
        CStatesTestMission& mission = Start();
        CPlayer* pPlayer = mission.GetPlayer(0);
        ASSERT_NE(pPlayer, nullptr);
        CTimer* pTimer = pPlayer->GetHud()->GetTimer();
        ASSERT_NE(pTimer, nullptr);
        // Comes after the start and right before the event, so that nothing between the two can
        // change the timer.
        pTimer->SetPaused(c.m_bPausedBefore);
        if (c.m_eStep == SUSPEND)
            pPlayer->GetSuspendEvent().Call(0);
        else if (c.m_eStep == RESUME)
            pPlayer->GetResumeEvent().Call(0);
        else
            pPlayer->GetPlaneCrashedEvent().Call(0);
        EXPECT_EQ(pTimer->IsPaused(), c.m_bPausedAfter);
    }
    pGlobalData->m_bIsHost = bWasHost;
}

TEST_F(CMissionStatesTest, RestartClearsTheCheckpointMemoryAndRestartFromCheckpointKeepsAndCountsIt)
{
    CStatistics* pStatistics = CGlobalData::GetInstance()->GetProfileData()->GetStatistics(0);
    // The count belongs to the profile and may already be above 0, so the checks look at the
    // difference.
    const int32_t iRestarts = pStatistics->m_iCheckpointRestarts;
    // A mission's own scene: its checkpoint is kept for it.
    const char* szScene = GetSceneFileNameForMission(3);
    {
        // The braces end the use of this reference, not the mission: it runs on until the second
        // Start below ends it.
        CStatesTestMission& mission = Start(1, nullptr, szScene);
        CLuaMemoryManager::GetInstance().SetEntry("bridge", "down");
        mission.MissionFailed("", 0.0f);
        mission.Send(S::EVENT_RESTART_FROM_CHECKPOINT);
        EXPECT_EQ(mission.GetLeaveCode(), S::LEAVE_RESTART_FROM_CHECKPOINT);
        // The memory outlives the leaving of the mission, which is what a start from the
        // checkpoint needs to pick up the state of the bridge.
        EXPECT_STREQ(CLuaMemoryManager::GetInstance().GetEntry("bridge"), "down");
        EXPECT_EQ(pStatistics->m_iCheckpointRestarts, iRestarts + 1);
    }
    CStatesTestMission& second = Start(1, nullptr, szScene);
    second.Signal(S::SIGNAL_PAUSE);
    // The plain restart begins from nothing, so the entry must go; and as it uses no checkpoint,
    // the count of checkpoint restarts stays where it was.
    second.OnPauseMenuLeave(CGameMenuFlash::LEAVE_RESTART);
    EXPECT_EQ(second.GetLeaveCode(), S::LEAVE_RESTART);
    EXPECT_EQ(CLuaMemoryManager::GetInstance().GetEntry("bridge"), nullptr);
    EXPECT_EQ(pStatistics->m_iCheckpointRestarts, iRestarts + 1);
    // Each restart handed the scene manager a new mission of the same scene.
    COrvexScene* pNext = Scenes()->GetNextScene();
    ASSERT_NE(pNext, nullptr);
    EXPECT_STREQ(pNext->GetName(), szScene);
}

// A mission started afresh judges its medals and achievements on itself alone: the flags and
// the checkpoint restarts of the missions before are gone; a start from a checkpoint keeps them.
TEST_F(CMissionStatesTest, AFreshStartForgetsTheMissionsBeforeAndACheckpointStartKeepsThem)
{
    CStatistics* pStatistics = CGlobalData::GetInstance()->GetProfileData()->GetStatistics(0);
    // Gives each of the six values something other than 0, so that a fresh start that forgot one
    // of them would be noticed.
    const auto mark = [pStatistics]() {
        pStatistics->SetAllSecondaryObjectivesDone();
        pStatistics->SetBestRatingImproved();
        pStatistics->SetControlsChanged();
        pStatistics->SetAllOrderKindsUsed(true);
        pStatistics->AddCheckpointRestart();
        pStatistics->m_iQuickPlayScore = 7;
    };
    // Gathers the six values into one vector, the flags as 0 or 1, so that a single comparison
    // covers them all and prints them all when it fails.
    const auto marked = [pStatistics]() {
        return std::vector<int32_t>{pStatistics->m_bAllSecondaryObjectivesDone, pStatistics->m_bBestRatingImproved,
                                    pStatistics->m_bControlsChanged,            pStatistics->m_bAllOrderKindsUsed,
                                    pStatistics->m_iCheckpointRestarts,         pStatistics->m_iQuickPlayScore};
    };
    // A mission's own scene: its checkpoint is kept for it.
    const char* szScene = GetSceneFileNameForMission(3);
    // The current mission and the scene started below are both mission 3. Together with the
    // checkpoint set next, this makes the start count as a return to the same mission.
    CGlobalData::GetInstance()->m_session.m_currentScene = 3;
    CLuaMemoryManager::GetInstance().Clear();
    CLuaMemoryManager::GetInstance().SetCheckpoint("OnBridgeReached");
    mark();
    const std::vector<int32_t> vMarked = marked();
    Start(1, nullptr, szScene);
    EXPECT_EQ(marked(), vMarked) << "the same mission from its checkpoint";
    // The first mission is ended before the memory is cleared. Without a checkpoint the next
    // start, of the very same scene, counts as a fresh one, so it is the memory and not the scene
    // that decides.
    EndRunningMission();
    CLuaMemoryManager::GetInstance().Clear();
    Start(1, nullptr, szScene);
    EXPECT_EQ(marked(), std::vector<int32_t>(6, 0)) << "a mission of its own";
}

TEST_F(CMissionStatesTest, QuitFromThePauseMenuLeavesWithCodeTwoForTheMainMenu)
{
    CStatesTestMission& mission = Start();
    // A known value for the current scene, which quitting must copy into the last scene, checked
    // below.
    CGlobalData::GetInstance()->m_session.m_currentScene = 3;
    mission.Signal(S::SIGNAL_PAUSE);
    mission.OnPauseMenuLeave(CGameMenuFlash::LEAVE_QUIT);
    EXPECT_EQ(mission.GetLeaveCode(), S::LEAVE_QUIT);
    EXPECT_EQ(mission.m_vMenuStartPoints, std::vector<int32_t>{1});
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_lastScene, 3);
    // The mission keeps the state in which it was left, so it can still be told that it was quit
    // from the pause menu and not from another one.
    EXPECT_EQ(mission.GetLeftInState(), S::STATE_PAUSE_MENU);
}

// The menu signals: player 1's are ignored in a one-player game, signal 13 cycles the camera
// in play only, signal 2 pauses only for a keyboard player, the rest go to the menu.
TEST_F(CMissionStatesTest, MenuSignalsAreRoutedByPlayerStateAndControls)
{
    CStatesTestMission& mission = Start();
    mission.Signal(S::SIGNAL_PAUSE, 1);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY) << "player 1 does not play a one-player game";
    mission.Signal(S::SIGNAL_CYCLE_CAMERA);
    EXPECT_EQ(mission.GetPlayer(0)->GetCameraViewCycles(), 1);
    // -1 means that nothing is queued for the menu. The read also takes a signal off the queue, so
    // each check below sees just what was sent after the check before.
    EXPECT_EQ(mission.GetGameMenu()->TakeQueuedSignal(), -1) << "the camera signal goes nowhere else";

    SProfile* pProfile = CGlobalData::GetInstance()->GetProfileData()->GetProfile(0);
    // The same signal is sent twice with the two kinds of control. With a pad it ends up in the
    // menu's queue and the mission plays on; with keyboard and mouse it opens the pause menu.
    pProfile->SetControllerType(CControllerManager::EMCT_PAD);
    mission.Signal(S::SIGNAL_KEYBOARD_PAUSE);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY);
    EXPECT_EQ(mission.GetGameMenu()->TakeQueuedSignal(), S::SIGNAL_KEYBOARD_PAUSE);
    pProfile->SetControllerType(CControllerManager::EMCT_KEYBOARD_MOUSE);
    mission.Signal(S::SIGNAL_KEYBOARD_PAUSE);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PAUSE_MENU);

    mission.Signal(S::SIGNAL_CYCLE_CAMERA);
    EXPECT_EQ(mission.GetPlayer(0)->GetCameraViewCycles(), 1) << "only in play";
    // A signal without a meaning of its own for the mission, so it is handed on to the menu
    // unchanged.
    mission.Signal(5);
    EXPECT_EQ(mission.GetGameMenu()->TakeQueuedSignal(), 5);
    mission.Signal(S::SIGNAL_PAUSE);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY) << "the pause signal resumes from the pause menu";
}

TEST_F(CMissionStatesTest, AProfileResetLetsTheCheckpointMemoryGoAndLeavesTheScene)
{
    CStatesTestMission& mission = Start();
    CLuaMemoryManager::GetInstance().SetEntry("a", "b");
    // The profile data's reset tells the scene (its own profile kept for the tests after).
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    // A full copy of the profile is held while the reset wipes the shared one, and is written back
    // right after. The checks concern the mission and the memory, so they are not affected by the
    // write.
    auto pSaved = std::make_unique<SProfile>();
    *pSaved = *pProfiles->GetProfile(0);
    pProfiles->ResetProfile(0);
    *pProfiles->GetProfile(0) = *pSaved;
    EXPECT_EQ(CLuaMemoryManager::GetInstance().GetEntry("a"), nullptr);
    // The reset changes neither the state nor the leave code: the mission hears of it and clears
    // the memory, but does not leave by itself.
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY);
    EXPECT_EQ(mission.GetLeaveCode(), S::LEAVE_NONE);
}
} // namespace

namespace
{
using SMissionStep = std::function<void(CStatesTestMission&)>;

// What one step of the mission asks of the mission's sound.
struct SSoundStepCase
{
    const char* m_szName;
    SMissionStep m_Before; // not recorded; may be empty
    SMissionStep m_Step;   // recorded; empty: the mission's start is the step
    std::vector<std::string> m_vExpected;
};

class CMissionSoundStepsTest : public CMissionStatesTest, public ::testing::WithParamInterface<SSoundStepCase>
{
};

TEST_P(CMissionSoundStepsTest, EachStateChangeSetsTheMissionSoundAsItsStateNeeds)
{
    const SSoundStepCase& c = GetParam();
    CStatesTestMission& mission = Start();
    // For the mission's start the record is read as Start left it. Dropping it first, as the other
    // cases do, would throw away the very calls to be checked.
    if (!c.m_Step)
    {
        EXPECT_EQ(mission.TakeSoundCalls(), c.m_vExpected);
        return;
    }
    // An empty std::function throws when called, and rows that start from plain play have no step
    // before.
    if (c.m_Before)
        c.m_Before(mission);
    // Drops what the start and the step before have recorded, so that the comparison covers
    // c.m_Step alone.
    mission.TakeSoundCalls();
    c.m_Step(mission);
    EXPECT_EQ(mission.TakeSoundCalls(), c.m_vExpected);
}

// These three are functions and not lambdas because several rows share them, some as the step
// before and some as the step under test.
void EnterCinematic(CStatesTestMission& mission) { mission.Send(S::EVENT_ENTER_CINEMATIC); }
void PressSkip(CStatesTestMission& mission) { mission.Signal(S::SIGNAL_SKIP); }
void PressPause(CStatesTestMission& mission) { mission.Signal(S::SIGNAL_PAUSE); }

// Both the calls and their order must match. Leaving a cinematic sends no counterpart to "plane
// sounds stopped 1", and the success and failure menus mute the sounds but do not pause them as
// the pause menu does. An empty list demands that the step calls nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, CMissionSoundStepsTest,
    ::testing::Values(
        SSoundStepCase{"MissionStart", nullptr, nullptr, {"muted 0"}},
        SSoundStepCase{"EnterCinematic", nullptr, EnterCinematic,
                       {"muted 0", "random voices muted 1", "plane sounds stopped 1"}},
        SSoundStepCase{"LeaveCinematic", EnterCinematic,
                       [](CStatesTestMission& m) { m.Send(S::EVENT_LEAVE_CINEMATIC); },
                       {"muted 0", "random voices muted 0"}},
        SSoundStepCase{"FirstSkipPressShowsThePromptOnly", EnterCinematic, PressSkip, {}},
        SSoundStepCase{"SecondSkipPress",
                       [](CStatesTestMission& m) {
                           // Brings the cinematic to the point where the prompt is shown, so that
                           // the press under test is the second one.
                           EnterCinematic(m);
                           PressSkip(m);
                       },
                       PressSkip, {"muted 1"}},
        SSoundStepCase{"PauseMenuOpens", nullptr, PressPause, {"muted 1", "voice channels 1", "paused 1"}},
        SSoundStepCase{"PauseMenuCloses", PressPause,
                       [](CStatesTestMission& m) { m.OnPauseMenuLeave(CGameMenuFlash::LEAVE_RESUME); },
                       {"muted 0", "voice channels 0", "paused 0"}},
        SSoundStepCase{"MissionComplete", nullptr,
                       [](CStatesTestMission& m) {
                           // The mute comes with the menu and not with the pending state, so the
                           // step includes the frame that opens the menu.
                           m.MissionAccomplished(0.0f);
                           m.OnNextFrame(0.1f);
                       },
                       {"muted 1"}},
        SSoundStepCase{"MissionFailed", nullptr, [](CStatesTestMission& m) { m.MissionFailed("", 0.0f); },
                       {"muted 1"}},
        SSoundStepCase{"ProfileReset", nullptr, [](CStatesTestMission& m) { m.OnProfileReset(0); }, {"released"}}),
    [](const ::testing::TestParamInfo<SSoundStepCase>& info) { return info.param.m_szName; });

// The plane sound models listen for the cut-scene's start through the mission sound's event.
struct SPlaneSoundsListener
{
    void OnPlaneSounds(bool bStop) { m_vCalls.push_back(bStop); }
    std::vector<bool> m_vCalls;
};

TEST_F(CMissionStatesTest, ACutSceneTellsThePlanesSoundsToStopAndTheDialogueIsSuppressedWhileItIsSkipped)
{
    CStatesTestMission& mission = Start();
    SPlaneSoundsListener listener;
    TFunctorArrayOneArg<bool>* pEvent = mission.GetMissionSoundManager()->GetPlaneSoundsEvent();
    ASSERT_NE(pEvent, nullptr);
    // Added after the start and before the cinematic, so the list holds what the cut-scene itself
    // sends: one call with true.
    pEvent->Add(&listener, &SPlaneSoundsListener::OnPlaneSounds);
    EXPECT_FALSE(S::IsCinematicActive());
    mission.Send(S::EVENT_ENTER_CINEMATIC);
    EXPECT_EQ(listener.m_vCalls, std::vector<bool>{true});
    EXPECT_TRUE(S::IsCinematicActive());
    // The cast holds because CreateMissionSoundManager of the test mission makes a recorder, which
    // derives from this class.
    auto* pSound = static_cast<CMissionSoundManager_XPW*>(mission.GetMissionSoundManager());
    EXPECT_TRUE(pSound->AreRandomVoicesMuted());

    CVNDialogManager* pDialogs = mission.GetDialogManager();
    mission.Signal(S::SIGNAL_SKIP);
    EXPECT_FALSE(pDialogs->IsVoiceSuppressed()) << "the first press only shows the prompt";
    mission.Signal(S::SIGNAL_SKIP);
    EXPECT_TRUE(pDialogs->IsVoiceSuppressed());
    mission.Send(S::EVENT_LEAVE_CINEMATIC);
    EXPECT_FALSE(pDialogs->IsVoiceSuppressed());
    EXPECT_FALSE(pSound->AreRandomVoicesMuted());
    EXPECT_FALSE(S::IsCinematicActive());
    // The listener lives on the stack while the mission runs on until the tear-down. Left in the
    // event, it would be a dangling pointer from the end of this test.
    pEvent->Remove(&listener, &SPlaneSoundsListener::OnPlaneSounds);
}

TEST_F(CMissionStatesTest, EachPlayersTrophiesStartOnceAreJudgedAtCompletionAndStopWhenTheMissionIsLeft)
{
    // Player 0's storage allows achievements; player 1's never said so, and it tracks none.
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    // The trophy managers are made during the start, so the log is captured around it to catch the
    // line about player 1.
    CStatesTestMission& mission = Start(2);
    const std::string sStartLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    CTrophyManager* pTrophies = mission.GetPlayer(0)->GetTrophyManager();
    ASSERT_NE(pTrophies, nullptr);
    // Player 1 has no manager: the scripts' achievement calls for it reach nothing, and the
    // mission's end judges nothing for it.
    EXPECT_EQ(mission.GetPlayer(1)->GetTrophyManager(), nullptr);
    // The scripts reach the trophies through a list for each player. An empty list is what makes
    // an achievement call for player 1 reach nothing, with no check needed in the script.
    EXPECT_EQ(CVNLuaInterface::GetInstance()->GetTrophyListeners(1).GetCount(), 0);
    ASSERT_EQ(CVNLuaInterface::GetInstance()->GetTrophyListeners(0).GetCount(), 1);
    EXPECT_EQ(CVNLuaInterface::GetInstance()->GetTrophyListeners(0)[0], pTrophies);
    EXPECT_EQ(pTrophies->GetPlayerIndex(), 0);
    EXPECT_EQ(pTrophies->GetGameType(), GAME_TYPE_SPLIT_SCREEN);
    // Counted, not just asked whether it is started, so that a second start of the same manager
    // would be noticed.
    EXPECT_EQ(pTrophies->GetStartCount(), 1);
    EXPECT_TRUE(pTrophies->IsStarted());
    EXPECT_NE(sStartLog.find("achievements of player 1: none tracked (its profile's storage does not allow them)"),
              std::string::npos)
        << sStartLog;
    mission.MissionAccomplished(0.0f);
    mission.OnNextFrame(0.1f);
    ASSERT_EQ(mission.GetMissionState(), S::STATE_MISSION_COMPLETE);
    // The judgement falls as the success menu opens, while the manager still runs; it is stopped
    // later, when the menu is left.
    EXPECT_EQ(pTrophies->GetEndGameCheckCount(), 1);
    EXPECT_EQ(pTrophies->GetStopCount(), 0);
    mission.Send(S::EVENT_QUIT);
    EXPECT_EQ(pTrophies->GetStopCount(), 1);
    EXPECT_FALSE(pTrophies->IsStarted());
    // Still one: stopping the trophies on the way out must not judge the same mission again.
    EXPECT_EQ(pTrophies->GetEndGameCheckCount(), 1);
}

TEST_F(CMissionStatesTest, AFailedMissionJudgesNoTrophiesAndARestartStopsThem)
{
    CStatesTestMission& mission = Start();
    CTrophyManager* pTrophies = mission.GetPlayer(0)->GetTrophyManager();
    mission.MissionFailed("", 0.0f);
    mission.Send(S::EVENT_RESTART);
    // Checked after the restart, so it covers both the failure menu and the way out of it: neither
    // judges, and the way out stops the manager once.
    EXPECT_EQ(pTrophies->GetEndGameCheckCount(), 0);
    EXPECT_EQ(pTrophies->GetStopCount(), 1);
}

// The leaderboard is written when a campaign mission is left, for player 0's channel, only
// when the player has one and the leaderboard can be reached.
struct SLeaderboardCase
{
    const char* m_szName;
    int32_t m_iGameType;
    // The channel of player 0's input: -1 stands for none, while -2 is the keyboard's and a real
    // channel, as the second row of the table shows.
    int32_t m_iChannel;
    bool m_bAvailable;
    bool m_bWritten;
};

// A leaderboard service that keeps the writes it was sent (on the command threads).
class CRecordingLeaderboards : public ILeaderboardsPlatformManager
{
public:
    bool m_bAvailable = false;
    // Guards m_Writes, since Write is called on the command threads. The test reads the vector
    // without it, after the command queue has been shut down.
    std::mutex m_Mutex;
    std::vector<std::array<int32_t, 3>> m_Writes; // score, fly time, channel

    bool IsAvailable(int32_t) override { return m_bAvailable; }
    // The user and read requests answer with failure; the test needs the writes alone.
    bool GetUserId(uint64_t&, int32_t) override { return false; }
    bool ReadOverall(int32_t, int32_t, CLeaderboardRows&) override { return false; }
    bool ReadUser(int32_t, CLeaderboardRows&) override { return false; }
    bool ReadFriends(int32_t, int32_t, int32_t, CLeaderboardRows&) override { return false; }
    bool Write(int32_t iScore, int32_t iFlyTime, int32_t iChannel) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Writes.push_back({iScore, iFlyTime, iChannel});
        return true;
    }
    void ShowGamerCard(uint64_t, int32_t) override {}
    void ShowDownloadableItems(int32_t) override {}
};

class CLeaderboardStepTest : public CMissionStatesTest, public ::testing::WithParamInterface<SLeaderboardCase>
{
protected:
    void SetUp() override
    {
        CMissionStatesTest::SetUp();
        // The interface gets the address of a member of this fixture, so it must be taken back
        // before the fixture goes, as TearDown does.
        CLeaderboardsInterface::GetInstance()->SetPlatform(&m_Leaderboards);
    }
    void TearDown() override
    {
        // The commands are shut down before the platform is taken away, so that no command thread
        // can still call into m_Leaderboards afterwards. The channel goes back to -1, no channel,
        // for the tests that follow.
        CLeaderboardsInterface::GetInstance()->GetCommands().Shutdown(-1);
        CLeaderboardsInterface::GetInstance()->SetPlatform(nullptr);
        CGlobalData::GetInstance()->GetProfileData()->SetPlayerChannel(0, -1);
        CMissionStatesTest::TearDown();
    }
    CRecordingLeaderboards m_Leaderboards;
};

TEST_P(CLeaderboardStepTest, QuittingWritesPlayerZerosScoreAndFlyingTimeForACampaignMissionOnly)
{
    const SLeaderboardCase& c = GetParam();
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    SProfile* pProfile = pProfiles->GetProfile(0);
    // A fraction above a half, so that cutting off and rounding give different results: the board
    // must get 4321 and not 4322.
    pProfile->m_CareerStatistics.m_fFlyingTime = 4321.75f;
    pProfiles->SetPlayerChannel(0, c.m_iChannel);
    m_Leaderboards.m_bAvailable = c.m_bAvailable;
    CStatesTestMission& mission = Start();
    // Set after Start, since the type counts when the mission is left; each row can thus start the
    // same plain mission.
    CGlobalData::GetInstance()->m_session.m_gameType = c.m_iGameType;
    mission.Signal(S::SIGNAL_PAUSE);
    mission.OnPauseMenuLeave(CGameMenuFlash::LEAVE_QUIT);
    ASSERT_EQ(mission.GetLeaveCode(), S::LEAVE_QUIT);
    // The write happens on another thread. The queue must have shut down successfully before the
    // writes are counted, or a late one would be missed and the rows without a write would pass
    // too easily.
    ASSERT_TRUE(CLeaderboardsInterface::GetInstance()->GetCommands().Shutdown(-1));
    // The exact number is checked, so a board written twice on one way out fails as well as one
    // not written at all.
    ASSERT_EQ(m_Leaderboards.m_Writes.size(), c.m_bWritten ? 1u : 0u);
    if (c.m_bWritten)
    {
        EXPECT_EQ(m_Leaderboards.m_Writes[0][0], pProfile->GetTotalBestScore());
        EXPECT_EQ(m_Leaderboards.m_Writes[0][1], 4321);
        EXPECT_EQ(m_Leaderboards.m_Writes[0][2], c.m_iChannel);
    }
}

// The game types are bits: the single screen joined with free-for-all or survival is no campaign
// mission and writes nothing. The last two rows take away the channel and the service, one at a
// time, from a case that would otherwise write.
INSTANTIATE_TEST_SUITE_P(
    Table, CLeaderboardStepTest,
    ::testing::Values(SLeaderboardCase{"Campaign", GAME_TYPE_SINGLE_SCREEN, 2, true, true},
                      SLeaderboardCase{"KeyboardChannel", GAME_TYPE_SINGLE_SCREEN, -2, true, true},
                      SLeaderboardCase{"FreeForAll", GAME_TYPE_SINGLE_SCREEN | GAME_TYPE_FREE_FOR_ALL, 2, true, false},
                      SLeaderboardCase{"Survival", GAME_TYPE_SINGLE_SCREEN | GAME_TYPE_SURVIVAL, 2, true, false},
                      SLeaderboardCase{"NoChannel", GAME_TYPE_SINGLE_SCREEN, -1, true, false},
                      SLeaderboardCase{"NotAvailable", GAME_TYPE_SINGLE_SCREEN, 2, false, false}),
    [](const ::testing::TestParamInfo<SLeaderboardCase>& info) { return info.param.m_szName; });

// A clock that moves just when the test moves it, so the meter's figures do not depend on how fast
// the machine is.
uint64_t g_uFpsClockMs = 0;
uint64_t FpsTestClock() { return g_uFpsClockMs; }

TEST_F(CMissionStatesTest, TheFrameRateMeterStartsAfreshWithTheMissionAndHoldsStillUnderThePauseMenu)
{
    COverlayFpsMeter* pMeter = COverlayFpsMeter::GetInstance();
    pMeter->SetClock(&FpsTestClock);
    // Four frames 20 ms apart give the meter something to forget; the check after the loop makes
    // sure that it really counted them.
    for (int i = 0; i < 4; ++i)
    {
        pMeter->PreRender(nullptr);
        g_uFpsClockMs += 20;
    }
    ASSERT_GT(pMeter->GetFrameCount(), 0u);
    // Paused on purpose before the start, so that the check for a running meter proves that the
    // mission released it and did not merely find it running.
    pMeter->SetPaused(true);
    CStatesTestMission& mission = Start();
    EXPECT_EQ(pMeter->GetFrameCount(), 0u) << "the statistics are reset when the mission starts";
    EXPECT_FALSE(pMeter->IsPaused());
    mission.Signal(S::SIGNAL_PAUSE);
    EXPECT_TRUE(pMeter->IsPaused());
    mission.OnPauseMenuLeave(CGameMenuFlash::LEAVE_RESUME);
    EXPECT_FALSE(pMeter->IsPaused());
    // The mission is ended before the meter is destroyed, as it still works with it. The instance
    // that was given the test's clock goes with it.
    EndRunningMission();
    COverlayFpsMeter::DestroyInstance();
}

// On its way out a mission on one full screen hands the main view back as the engine made it,
// its scene drawn by the game's loop again; a split-screen one leaves its views to the next
// scene.
class CMainViewResetTest : public CMissionStatesTest, public ::testing::WithParamInterface<EScreenLayout>
{
};

TEST_P(CMainViewResetTest, LeavingAMissionResetsTheMainViewsRendererOnlyOnOneFullScreen)
{
    const EScreenLayout eLayout = GetParam();
    VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
    VSmartPtr<VForwardRenderingSystem> spNode = new VForwardRenderingSystem(pMain);
    // Puts the test's own renderer node into the main view, so that its count of resets starts
    // from 0 and can be read after the mission is left.
    Vision::Renderer.SetRendererNode(0, spNode);
    CRenderManager* pRenderManager = GetOrvexEngine()->GetRenderManager();
    CStatesTestMission& mission = Start();
    // Must follow Start, because a starting mission takes its layout from the session and would
    // overwrite one set before.
    pRenderManager->SetScreenLayout(eLayout);
    // Takes the loop away from the main view, so that finding the game's loop there later shows
    // that leaving the mission put it back.
    pMain->SetRenderLoop(nullptr);
    mission.Signal(S::SIGNAL_PAUSE);
    mission.OnPauseMenuLeave(CGameMenuFlash::LEAVE_QUIT);
    if (eLayout == SCREEN_LAYOUT_SINGLE)
    {
        EXPECT_EQ(spNode->GetResetCount(), 1);
        EXPECT_EQ(spNode->GetFinalTargetContext(), pMain);
        ASSERT_NE(CGlobalData::GetInstance()->GetRenderLoop(), nullptr);
        EXPECT_EQ(spNode->GetReferenceContext()->GetRenderLoop(), CGlobalData::GetInstance()->GetRenderLoop())
            << "the game's loop draws the main view's scene again";
    }
    else
    {
        EXPECT_EQ(spNode->GetResetCount(), 0);
    }
    // The renderer, the layout and the main view are shared by all tests. The mission ends while
    // they are still in place, and they are put back after that.
    EndRunningMission();
    pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
    pMain->SetRenderLoop(nullptr);
    Vision::Renderer.SetRendererNode(0, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CMainViewResetTest,
                         ::testing::Values(SCREEN_LAYOUT_SINGLE, SCREEN_LAYOUT_SPLIT_VERTICAL));

// A suspended player pauses the dialogue once more, and holds it in a one-player game; the
// player's resume lets both go.
struct SDialogueHoldCase
{
    const char* m_szName;
    int32_t m_iGameType;
    int32_t m_iPlayers;
    bool m_bHeld;
};

class CDialogueHoldTest : public CMissionStatesTest, public ::testing::WithParamInterface<SDialogueHoldCase>
{
};

TEST_P(CDialogueHoldTest, SuspendingAPlayerPausesTheDialogueAndGoalsAndHoldsTheDialogueOnlyInAOnePlayerGame)
{
    const SDialogueHoldCase& c = GetParam();
    CGlobalData::GetInstance()->m_session.m_gameType = c.m_iGameType;
    // Needed for the one-player row, whose player would otherwise be out of the match and could
    // not show the resume.
    AllowOnePlayerRespawns();
    CStatesTestMission& mission = Start(c.m_iPlayers);
    CVNDialogManager* pDialogs = mission.GetDialogManager();
    CGoalManager* pGoals = mission.GetGoalManager();
    CCommonHudManager* pHud = mission.GetCommonHudManager();
    ASSERT_NE(pGoals, nullptr);
    ASSERT_NE(pHud, nullptr);
    // What the common HUD shows in play; the resume must bring back exactly this.
    const uint32_t uShown = pHud->GetHud()->GetVisibility();
    CBasePlane& plane = ShootDownPlayersPlane(mission, 0);
    // Pauses are counted, so that several reasons can hold the dialogue at once. One death must
    // add one, and the resume must take that one away again.
    EXPECT_EQ(pDialogs->GetPauseCount(), 1);
    EXPECT_EQ(pDialogs->IsSuspended(), c.m_bHeld);
    EXPECT_EQ(pGoals->GetPauseCount(), 1);
    // The type is tested by its bit, as game types can be joined. In split screen the other player
    // goes on flying, so a different view is kept than in a one-player game.
    EXPECT_EQ(pHud->GetHud()->GetVisibility(), (c.m_iGameType & GAME_TYPE_SPLIT_SCREEN) != 0
                                                    ? CCommonHudManager::MASK_PAUSED_SPLIT
                                                    : CCommonHudManager::MASK_PAUSED)
        << "the common HUD keeps only what a suspended player needs";
    EXPECT_FALSE(mission.GetPlayer(0)->GetHud()->GetTimer()->IsPaused())
        << "the network's host (every game off the network) keeps the player's timer running";
    EXPECT_EQ(mission.GetGameMenu()->IsPlayerPaused(), c.m_bHeld) << "the tutorial pop-ups wait in a one-player game";
    ASSERT_TRUE(RespawnUntilInPlay(mission, 0));
    EXPECT_EQ(pDialogs->GetPauseCount(), 0);
    EXPECT_FALSE(pDialogs->IsSuspended());
    EXPECT_EQ(pGoals->GetPauseCount(), 0);
    EXPECT_EQ(pHud->GetHud()->GetVisibility(), uShown) << "and shows what it showed again";
    EXPECT_FALSE(mission.GetPlayer(0)->GetHud()->GetTimer()->IsPaused());
    EXPECT_FALSE(mission.GetGameMenu()->IsPlayerPaused());
    // The total is read again, so the same margin of one point applies to the respawned plane. The
    // second death is needed because the crash must find a pause to release.
    plane.ChangeHitPoints(-(plane.GetTotalHitPoints() + 1.0f)); // shot down again
    ASSERT_EQ(pDialogs->GetPauseCount(), 1);
    // The crash is sent as an event, which releases the dialogue and the goals without waiting for
    // a respawn.
    mission.GetPlayer(0)->GetPlaneCrashedEvent().Call(0);
    EXPECT_EQ(pDialogs->GetPauseCount(), 0) << "a crash lets the dialogue go as a resume does";
    EXPECT_FALSE(pDialogs->IsSuspended());
    EXPECT_EQ(pGoals->GetPauseCount(), 0) << "and the goals";
    // A crashed player out of the match is never resumed; a late resume still must not count
    // the goals' pauses below none, so it is sent here by hand.
    mission.GetPlayer(0)->GetResumeEvent().Call(0);
    EXPECT_EQ(pGoals->GetPauseCount(), 0) << "never fewer than no pauses";
}

INSTANTIATE_TEST_SUITE_P(Table, CDialogueHoldTest,
                         ::testing::Values(SDialogueHoldCase{"OnePlayer", GAME_TYPE_SINGLE_SCREEN, 1, true},
                                           SDialogueHoldCase{"SplitScreen", GAME_TYPE_SPLIT_SCREEN, 2, false}),
                         [](const ::testing::TestParamInfo<SDialogueHoldCase>& info) { return info.param.m_szName; });
float DopplerScale()
{
    // -1 is returned when there is no sound system; it matches neither the 0 nor the 1 the test
    // looks for. FMOD hands out its three settings together, so the other two need somewhere to
    // go.
    float fDoppler = -1.0f, fDistance = 0.0f, fRolloff = 0.0f;
    FMOD::System* pSystem = GetOrvexEngine()->GetSoundManager()->GetSystem();
    if (pSystem)
        pSystem->get3DSettings(&fDoppler, &fDistance, &fRolloff);
    return fDoppler;
}

TEST_F(CMissionStatesTest, SuspendingAPlayersEffectsStopsTheDopplerShiftUntilThePlayerResumes)
{
    AllowOnePlayerRespawns();
    CStatesTestMission& mission = Start();
    ASSERT_NE(GetOrvexEngine()->GetSoundManager()->GetSystem(), nullptr);
    // The plane shot down and, once the player skips, respawned: the respawn suspends the
    // player's effects, and the plane back in play resumes them.
    CPlayer* pPlayer = mission.GetPlayer(0);
    ShootDownPlayersPlane(mission, 0);
    EXPECT_EQ(DopplerScale(), 1.0f) << "the death alone leaves the Doppler shift";
    std::vector<float> vScales;
    for (int i = 0; i < 200 && pPlayer->GetRespawnState() != EPLS_PLAYING; ++i)
    {
        if (pPlayer->GetRespawnState() == EPLS_DEAD)
            mission.Signal(S::SIGNAL_SKIP, 0);
        mission.OnNextFrame(0.1f);
        // One value for each frame, taken after the frame, so that the moment of the change can be
        // found by counting back from the end.
        vScales.push_back(DopplerScale());
    }
    ASSERT_EQ(pPlayer->GetRespawnState(), EPLS_PLAYING);
    // The next line reads the value before the last. With fewer than two entries the unsigned
    // index would wrap round to a huge number.
    ASSERT_GE(vScales.size(), 2u);
    // The loop ends with the frame that puts the plane back in play, and that frame restores the
    // scale. So the last entry belongs to the resume and the one before it is the last of the
    // wait.
    EXPECT_EQ(vScales[vScales.size() - 2], 0.0f) << "suspended while the respawned plane waits";
    EXPECT_EQ(DopplerScale(), 1.0f);
}
// The objective names the front end put into the session go when the mission is left for the
// menu or the next mission or a profile is reset; a restart keeps them for the same mission.
struct SObjectiveNamesCase
{
    const char* m_szName;
    SMissionStep m_Leave;
    bool m_bCleared;
};

class CObjectiveNamesTest : public CMissionStatesTest, public ::testing::WithParamInterface<SObjectiveNamesCase>
{
};

TEST_P(CObjectiveNamesTest, LeavingTheMissionClearsTheSessionsObjectiveNamesExceptOnARestart)
{
    const SObjectiveNamesCase& c = GetParam();
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    CStatesTestMission& mission = Start();
    // Two primary names and one secondary, in slots 0 and 1, so that clearing just the first slot
    // or just one of the two lists would be noticed.
    session.m_primaryObjectives[0] = "STR_OBJ_Bridge";
    session.m_primaryObjectives[1] = "STR_OBJ_Depot";
    session.m_secondaryObjectives[1] = "STR_OBJ_Train";
    // The names are set after Start and looked at right after this step, before the mission is
    // ended, so that it is the step which cleared or kept them.
    c.m_Leave(mission);
    EXPECT_EQ(session.m_primaryObjectives[0].IsEmpty(), c.m_bCleared);
    EXPECT_EQ(session.m_primaryObjectives[1].IsEmpty(), c.m_bCleared);
    EXPECT_EQ(session.m_secondaryObjectives[1].IsEmpty(), c.m_bCleared);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CObjectiveNamesTest,
    ::testing::Values(SObjectiveNamesCase{"Quit", [](CStatesTestMission& m) { m.QuitMission(); }, true},
                      SObjectiveNamesCase{"NextMissionNone", [](CStatesTestMission& m) { m.GoToNextScene(); }, true},
                      SObjectiveNamesCase{"NextMissionNumbered",
                                          [](CStatesTestMission& m) {
                                              // Set inside the step, since the fixture has put the
                                              // profile at -1. A numbered next mission takes
                                              // another way through GoToNextScene than none does,
                                              // and both must clear the names.
                                              CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->m_iNextMission = 5;
                                              m.GoToNextScene();
                                          },
                                          true},
                      SObjectiveNamesCase{"ProfileReset", [](CStatesTestMission& m) { m.OnProfileReset(0); }, true},
                      SObjectiveNamesCase{"Restart", [](CStatesTestMission& m) { m.RestartMission(); }, false},
                      SObjectiveNamesCase{"RestartFromCheckpoint",
                                          [](CStatesTestMission& m) { m.RestartFromCheckpoint(); }, false}),
    [](const ::testing::TestParamInfo<SObjectiveNamesCase>& info) { return info.param.m_szName; });

TEST_F(CMissionStatesTest, TheMissionTakesTheScreenLayoutTheSessionAsksFor)
{
    CRenderManager* pRenderManager = GetOrvexEngine()->GetRenderManager();
    ASSERT_EQ(pRenderManager->GetScreenLayout(), SCREEN_LAYOUT_SINGLE);
    CGlobalData::GetInstance()->m_session.m_splitScreenMode = SCREEN_LAYOUT_SPLIT_HORIZONTAL;
    // The mission reads the layout from the session while it starts, so the session must be set
    // before. This is also why the renderer test sets its layout after Start.
    Start();
    EXPECT_EQ(pRenderManager->GetScreenLayout(), SCREEN_LAYOUT_SPLIT_HORIZONTAL);
    // Starting with the single layout both proves the way back and leaves the render manager as
    // the first check found it.
    CGlobalData::GetInstance()->m_session.m_splitScreenMode = SCREEN_LAYOUT_SINGLE;
    Start();
    EXPECT_EQ(pRenderManager->GetScreenLayout(), SCREEN_LAYOUT_SINGLE) << "a mission is one full screen again";
    EndRunningMission();
}
} // namespace

// The common HUD follows the mission's states: the cut-scene view while a cinematic runs (the
// first at once), the pause menu's view (everything fading out) while the pause menu is shown
// (over a cinematic as well), and back to what it showed.
struct SHudViewCase
{
    const char* m_szName;
    std::vector<int32_t> m_vEvents;
    bool m_bCinematic;
    uint32_t m_uMask;
};

class CCommonHudViewTest : public CMissionStatesTest, public ::testing::WithParamInterface<SHudViewCase>
{
};

TEST_P(CCommonHudViewTest, TheCommonHudShowsTheCutSceneAndPauseMenuViewsOfTheState)
{
    const SHudViewCase& c = GetParam();
    CStatesTestMission& mission = Start();
    CCommonHudManager* pHud = mission.GetCommonHudManager();
    ASSERT_NE(pHud, nullptr);
    // Sent without a frame between them, so the view must be right as soon as the state has
    // changed. EVENT_PAUSE sent a second time closes the menu that the first one opened.
    for (int32_t iEvent : c.m_vEvents)
        mission.Send(iEvent);
    EXPECT_EQ(pHud->IsCutsceneMode(), c.m_bCinematic);
    EXPECT_EQ(pHud->GetHud()->GetVisibility(), c.m_uMask);
}

// The rows come in pairs, a view entered and then left, to show that the old one returns. A menu
// opened over a cinematic keeps the cut-scene mode on, so closing it gives the cut-scene's view
// again and not that of play.
INSTANTIATE_TEST_SUITE_P(
    Table, CCommonHudViewTest,
    ::testing::Values(SHudViewCase{"Play", {}, false, 0xFE4BA7D0u},
                      SHudViewCase{"Cinematic", {S::EVENT_ENTER_CINEMATIC}, true, 0x40010B00u},
                      SHudViewCase{"CinematicLeft", {S::EVENT_ENTER_CINEMATIC, S::EVENT_LEAVE_CINEMATIC}, false, 0xFE4BA7D0u},
                      SHudViewCase{"PauseMenu", {S::EVENT_PAUSE}, false, 1u},
                      SHudViewCase{"PauseMenuLeft", {S::EVENT_PAUSE, S::EVENT_PAUSE}, false, 0xFE4BA7D0u},
                      SHudViewCase{"PauseMenuOverACinematic", {S::EVENT_ENTER_CINEMATIC, S::EVENT_PAUSE}, true, 1u},
                      SHudViewCase{"BackToTheCinematic",
                                   {S::EVENT_ENTER_CINEMATIC, S::EVENT_PAUSE, S::EVENT_PAUSE},
                                   true,
                                   0x40010B00u}),
    [](const ::testing::TestParamInfo<SHudViewCase>& info) { return info.param.m_szName; });

// Suspending the game locks the players' planes' input and stops their controllers shaking;
// resuming from the pause menu unlocks the input. The success and failure menus keep the game
// suspended.
struct SGameSuspendCase
{
    const char* m_szName;
    SMissionStep m_Suspend;
    SMissionStep m_Resume; // empty: the game stays suspended
};

class CGameSuspendTest : public CMissionStatesTest, public ::testing::WithParamInterface<SGameSuspendCase>
{
};

TEST_P(CGameSuspendTest, SuspendingTheGameLocksThePlayersInputAndStopsTheirControllersShaking)
{
    const SGameSuspendCase& c = GetParam();
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
    CStatesTestMission& mission = Start(2);
    // The planes are made before they are given to the players. The two pointers stay good, as
    // MakePlane keeps each plane behind a pointer of its own.
    CBasePlane* apPlanes[2] = {&MakePlane("Spitfire"), &MakePlane("Hurricane")};
    for (int i = 0; i < 2; ++i)
    {
        mission.GetPlayer(i)->SetPlane(apPlanes[i]);
        // A rumble for each player, so that the empty lists after the suspend mean that something
        // was stopped.
        mission.GetPlayer(i)->GetRumbleManager()->AddRumble(0.5f, 1.0f, 0);
        ASSERT_NE(apPlanes[i]->GetControllerManager(), nullptr);
        EXPECT_FALSE(apPlanes[i]->GetControllerManager()->IsInputLocked());
    }
    c.m_Suspend(mission);
    ASSERT_TRUE(SessionPaused());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(apPlanes[i]->GetControllerManager()->IsInputLocked()) << "player " << i;
        EXPECT_TRUE(mission.GetPlayer(i)->GetRumbleManager()->GetRumbles().empty()) << "player " << i;
        EXPECT_TRUE(mission.GetPlayer(i)->GetPauseEffect());
    }
    if (c.m_Resume)
    {
        // Added while the game is suspended and expected to be there still after the resume: it is
        // the suspend that clears the rumbles, not the way back.
        mission.GetPlayer(0)->GetRumbleManager()->AddRumble(0.5f, 1.0f, 0);
        c.m_Resume(mission);
        ASSERT_FALSE(SessionPaused());
        for (int i = 0; i < 2; ++i)
            EXPECT_FALSE(apPlanes[i]->GetControllerManager()->IsInputLocked()) << "player " << i;
        EXPECT_EQ(mission.GetPlayer(0)->GetRumbleManager()->GetRumbles().size(), 1u)
            << "resuming leaves the rumble alone";
    }
    // The players let their planes go before the tear-down ends the mission.
    for (int i = 0; i < 2; ++i)
        mission.GetPlayer(i)->SetPlane(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CGameSuspendTest,
    ::testing::Values(SGameSuspendCase{"PauseMenu", PressPause,
                                       [](CStatesTestMission& m) { m.OnPauseMenuLeave(CGameMenuFlash::LEAVE_RESUME); }},
                      SGameSuspendCase{"Failure", [](CStatesTestMission& m) { m.MissionFailed("", 0.0f); }, nullptr},
                      SGameSuspendCase{"Success",
                                       [](CStatesTestMission& m) {
                                           m.MissionAccomplished(0.0f);
                                           m.OnNextFrame(0.1f);
                                       },
                                       nullptr}),
    [](const ::testing::TestParamInfo<SGameSuspendCase>& info) { return info.param.m_szName; });

// Each player has its kill effect, which the player listens to and which advances right after
// its player every frame; while the game is paused neither advances.
TEST_F(CMissionStatesTest, EachFrameStepsEachPlayerAndThenItsKillEffectUnlessTheGameIsPaused)
{
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
    CStatesTestMission& mission = Start(2);
    for (int i = 0; i < 2; ++i)
    {
        CKillEffect* pKillEffect = mission.GetKillEffect(i);
        ASSERT_NE(pKillEffect, nullptr);
        EXPECT_EQ(mission.GetPlayer(i)->GetKillEffect(), pKillEffect);
        EXPECT_TRUE(pKillEffect->GetFinishedEvent().IsBound()) << "the player listens to its kill effect";
    }
    // Two frames must give exactly two updates to each player and each effect, which rules out an
    // update that is missed as well as one done twice, once for each player.
    mission.OnNextFrame(0.02f);
    mission.OnNextFrame(0.02f);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(mission.GetPlayer(i)->GetUpdateCount(), 2);
        EXPECT_EQ(mission.GetKillEffect(i)->GetUpdateCount(), 2) << "player " << i;
    }
    // The session is paused by hand, without a menu, so the flag alone must be what stops the
    // frame's updates. It is lowered right after the frame, as it is global.
    CGlobalData::GetInstance()->m_session.m_bPaused = true;
    mission.OnNextFrame(0.02f);
    CGlobalData::GetInstance()->m_session.m_bPaused = false;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(mission.GetKillEffect(i)->GetUpdateCount(), 2) << "no kill effect advances while paused";
}

TEST_F(CMissionStatesTest, APlayerGivenAnotherKillEffectLetsTheOldOneGo)
{
    CStatesTestMission& mission = Start();
    CPlayer* pPlayer = mission.GetPlayer(0);
    CKillEffect* pSceneEffect = mission.GetKillEffect(0);
    // The scene's effect has other listeners besides the player, so the checks go by the
    // difference: one fewer while the player listens elsewhere, and the old number after it comes
    // back.
    const int iSceneListeners = pSceneEffect->GetStartedEvent().GetCount();
    {
        // The second effect lives just within these braces. The player must be given the scene's
        // effect again before they close, or it would be left with a pointer to an effect that is
        // gone.
        CKillEffect other(pPlayer->GetCameraManager(), 0);
        pPlayer->SetKillEffect(&other);
        EXPECT_FALSE(pSceneEffect->GetFinishedEvent().IsBound());
        EXPECT_EQ(pSceneEffect->GetStartedEvent().GetCount(), iSceneListeners - 1);
        EXPECT_TRUE(other.GetFinishedEvent().IsBound());
        EXPECT_EQ(other.GetStartedEvent().GetCount(), 1);
        pPlayer->SetKillEffect(pSceneEffect);
        EXPECT_FALSE(other.GetFinishedEvent().IsBound());
        EXPECT_EQ(other.GetStartedEvent().GetCount(), 0);
    }
    EXPECT_TRUE(pSceneEffect->GetFinishedEvent().IsBound());
    EXPECT_EQ(pSceneEffect->GetStartedEvent().GetCount(), iSceneListeners);
}

// The in-game menu holds its tutorial pop-ups while a kill effect of either player plays; the
// first stop of either effect lets them go. Each effect is started by a kill of its player's
// plane and stops at the end of its own time, as in play.
class CKillEffectHoldTest : public CMissionStatesTest, public ::testing::WithParamInterface<int32_t>
{
protected:
    void SetUp() override
    {
        CMissionStatesTest::SetUp();
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        // The copy is taken before the list is cleared below; TearDown puts it back whole.
        m_SavedKillCameras = pGlobalData->m_killCamData.m_Settings;
        m_pProfile = pGlobalData->GetProfileData()->GetProfile(0);
        m_iSavedFrequency = m_pProfile->m_iKillCameraFrequency;
        m_pProfile->m_iKillCameraFrequency = 3;
        m_fSavedStep = GetOrvexEngine()->GetUnscaledTimeStep();
        // The engine's unscaled step is made equal to the 0.1 s that the test gives to each frame,
        // so that the effects' own time and the mission's frames go forward together.
        GetOrvexEngine()->SetUnscaledTimeStep(0.1f);
        // Two kill cameras told apart by distance: a short one up to 150 and a long one beyond.
        CVectorSimple<SKillCamSetting>& settings = pGlobalData->m_killCamData.m_Settings;
        settings.Clear();
        SKillCamSetting shortEffect;
        shortEffect.m_fTotalTime = 1.0f;
        shortEffect.m_fKillTime = 0.5f;
        shortEffect.m_fMaxDistance = 150.0f;
        settings.PushBack(shortEffect);
        // Starts as a copy of the short one, so the kill time of 0.5 is kept while the total time
        // and the distances are replaced.
        SKillCamSetting longEffect = shortEffect;
        longEffect.m_fTotalTime = 3.0f;
        // Begins where the short one ends. The test keeps away from the border itself, with kills
        // at 100 and 300, so it is clear which camera each takes.
        longEffect.m_fMinDistance = 150.0f;
        longEffect.m_fMaxDistance = 1000.0f;
        settings.PushBack(longEffect);
    }
    void TearDown() override
    {
        // The missions end first: their kill effects stop on the kill cameras they started.
        EndRunningMission();
        GetOrvexEngine()->SetUnscaledTimeStep(m_fSavedStep);
        m_pProfile->m_iKillCameraFrequency = m_iSavedFrequency;
        CGlobalData::GetInstance()->m_killCamData.m_Settings = m_SavedKillCameras;
        CMissionStatesTest::TearDown();
    }
    // The player's plane kills a plane the given distance ahead of it; true when its kill
    // effect started.
    bool Kill(CStatesTestMission& mission, int32_t iPlayer, float fDistance)
    {
        // Each call makes two new planes and gives the killer to the player in place of the one it
        // had.
        CBasePlane& killer = MakePlane("Killer");
        CBasePlane& victim = MakePlane("Victim");
        mission.GetPlayer(iPlayer)->SetPlane(&killer);
        // The victim is put straight ahead along the killer's direction, so the distance between
        // the two is fDistance, the value the kill cameras are chosen by.
        victim.SetPosition(killer.GetGlobalPosition() + killer.GetGlobalDirection() * fDistance);
        return mission.GetKillEffect(iPlayer)->Start(&victim, &killer);
    }

    // The two constructor values do not matter for the test; SetUp replaces the content with the
    // saved settings.
    CVectorSimple<SKillCamSetting> m_SavedKillCameras{5, 1.5f};
    SProfile* m_pProfile = nullptr;
    int32_t m_iSavedFrequency = 0;
    float m_fSavedStep = 0.0f;
};

TEST_P(CKillEffectHoldTest, AKillEffectOfEitherPlayerHoldsTheMenusTutorialsUntilOneStops)
{
    const int32_t iPlayer = GetParam();
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
    CStatesTestMission& mission = Start(2);
    CGameMenuFlash* pMenu = mission.GetGameMenu();
    ASSERT_NE(pMenu, nullptr);
    CKillEffect* pLong = mission.GetKillEffect(iPlayer);
    CKillEffect* pShort = mission.GetKillEffect(1 - iPlayer);
    EXPECT_FALSE(pMenu->IsKillEffectHold());
    // At 300 the long camera is taken, 3 s, and at 100 the short one, 1 s. Started without a frame
    // between them, the other player's effect ends first while this one still runs.
    ASSERT_TRUE(Kill(mission, iPlayer, 300.0f));
    EXPECT_TRUE(pMenu->IsKillEffectHold());
    ASSERT_TRUE(Kill(mission, 1 - iPlayer, 100.0f));
    // The short effect needs about 10 frames of 0.1 s. The limit of 30 keeps an effect that never
    // stops from hanging the test, and the checks after the loop would then fail.
    for (int i = 0; i < 30 && pShort->IsRunning(); ++i)
        mission.OnNextFrame(0.1f);
    ASSERT_FALSE(pShort->IsRunning());
    // The long effect must still be running, or the release checked next could have come from it.
    ASSERT_TRUE(pLong->IsRunning());
    EXPECT_FALSE(pMenu->IsKillEffectHold()) << "the first stop of either effect releases the pop-ups";
    for (int i = 0; i < 40 && pLong->IsRunning(); ++i)
        mission.OnNextFrame(0.1f);
    ASSERT_FALSE(pLong->IsRunning());
    EXPECT_FALSE(pMenu->IsKillEffectHold());
    // Both effects have ended by now, so this shows that an early release does not wear the hold
    // out.
    ASSERT_TRUE(Kill(mission, iPlayer, 100.0f));
    EXPECT_TRUE(pMenu->IsKillEffectHold()) << "a later kill holds them again";
}

INSTANTIATE_TEST_SUITE_P(Players, CKillEffectHoldTest, ::testing::Values(0, 1));

// A mission ended in its cinematic state leaves no cut-scene running behind it.
TEST_F(CMissionStatesTest, AMissionEndedDuringACutSceneLeavesNoCutSceneRunning)
{
    CStatesTestMission& mission = Start();
    mission.Send(S::EVENT_ENTER_CINEMATIC);
    // Asked of the class and not of a mission, so the answer is shared by all of them. Had the
    // ended mission left it true, the next one would seem to begin in a cut-scene.
    ASSERT_TRUE(S::IsCinematicActive());
    EndRunningMission();
    EXPECT_FALSE(S::IsCinematicActive());
}

// A player switched from its plane to a paratrooper leaves the plane without a pilot in control.
TEST_F(CMissionStatesTest, APlayerThatTakesAParatrooperLeavesItsPlaneUncontrolled)
{
    CStatesTestMission& mission = Start();
    CBasePlane& plane = MakePlane("Spitfire");
    CPlayer* pPlayer = mission.GetPlayer(0);
    pPlayer->SetPlane(&plane);
    // Giving the plane to the player puts it under manual control; this is the state that the
    // switch must undo.
    ASSERT_EQ(plane.GetControllerManager()->GetControlOwner(), CPlaneControllerManager::OWNER_MANUAL);
    CParatrooper paratrooper{SInteractiveObjectDesc()};
    pPlayer->SetParatrooper(&paratrooper);
    EXPECT_EQ(pPlayer->GetPlane(), nullptr);
    EXPECT_EQ(pPlayer->GetControlledObject(), &paratrooper);
    EXPECT_EQ(plane.GetControllerManager()->GetControlOwner(), CPlaneControllerManager::OWNER_NONE);
    // -1 is no player. Both the owner and the player must be cleared, or the plane would still be
    // tied to someone who no longer flies it.
    EXPECT_EQ(plane.GetControllerManager()->GetPlayer(), -1);
    // The paratrooper is a local object and the mission outlives this function, so the player must
    // let it go before it is destroyed.
    pPlayer->SetParatrooper(nullptr);
}

TEST_F(CMissionStatesTest, AnAddedPlayerTakesTheFirstFreeSlotWithoutAKillEffect)
{
    CStatesTestMission& mission = Start();
    // The result is the slot taken: 1, as a one-player mission fills slot 0 alone. With both
    // filled the next call gives -1 and adds nobody.
    EXPECT_EQ(mission.AddPlayer(), 1);
    ASSERT_NE(mission.GetPlayer(1), nullptr);
    EXPECT_TRUE(mission.GetPlayer(1)->IsActive());
    EXPECT_EQ(mission.GetKillEffect(1), nullptr);
    EXPECT_EQ(mission.GetPlayer(1)->GetKillEffect(), nullptr);
    EXPECT_EQ(mission.AddPlayer(), -1) << "both slots taken";
    // Players made at the start have a kill effect and this one has none, so the frame must cope
    // with a null one and still advance the player.
    mission.OnNextFrame(0.02f);
    EXPECT_EQ(mission.GetPlayer(1)->GetUpdateCount(), 1) << "a player without a kill effect still advances";
}

// Player 0 starts with a cut to the camera the terrain description names first, else to the
// camera named like its plane.
struct SStartCameraCase
{
    const char* m_szName;
    bool m_bTerrain;
    const char* m_szTerrainCamera;
    const char* m_szViewed; // the plane the first view shows; null: none
};

class CStartCameraTest : public CMissionStatesTest, public ::testing::WithParamInterface<SStartCameraCase>
{
};

TEST_P(CStartCameraTest, PlayerZeroStartsOnTheTerrainsStartCameraElseOnItsPlane)
{
    const SStartCameraCase& c = GetParam();
    STerrainInfo terrain;
    terrain.m_asCameraTexts[0] = c.m_szTerrainCamera;
    // Without this the session has no terrain description at all, which is not the same as one
    // that names no camera. The table tries both, and both must end on the player's own plane.
    if (c.m_bTerrain)
        CGlobalData::GetInstance()->m_session.m_pTerrainInfo = &terrain;
    CBasePlane& own = MakePlane("Spitfire");
    CBasePlane& lead = MakePlane("Lead");
    // The planes are registered before player 0 is made, because its first view is chosen while it
    // is made. The step captures by reference, which holds as it runs within Start, while the
    // locals are alive.
    CStatesTestMission& mission = Start(1, [&](CStatesTestMission& m, int32_t iPlayer) {
        // The step runs once for each player, but the planes are to be registered once.
        if (iPlayer != 0)
            return;
        EXPECT_TRUE(m.AddPlane(&own, &own));
        EXPECT_TRUE(m.AddPlane(&lead, &lead));
        m.SetPlayerPlane(0, &own);
    });
    CPlayerVNCameraManager* pCameras = mission.GetPlayer(0)->GetCameraManager();
    EXPECT_EQ(mission.GetPlayer(0)->GetPlane(), &own);
    if (c.m_szViewed)
    {
        ASSERT_NE(pCameras->GetViewedPlane(), nullptr);
        EXPECT_STREQ(pCameras->GetViewedPlane()->GetDesc().m_pName->GetBuffer(), c.m_szViewed);
        EXPECT_EQ(pCameras->GetCurrentView(), CPlayerVNCameraManager::VIEW_PLANE);
    }
    else
        EXPECT_EQ(pCameras->GetViewedPlane(), nullptr);
    // A blend time of 0 means that the view jumps to the camera and does not glide there from an
    // earlier one.
    EXPECT_EQ(pCameras->GetLastBlendTime(), 0.0f) << "the first view is a cut";
    // The session points to the local terrain description, so the mission is ended first and the
    // pointer is cleared before that object goes out of scope.
    EndRunningMission();
    CGlobalData::GetInstance()->m_session.m_pTerrainInfo = nullptr;
}

// A name that fits a camera wins over the player's own plane, and no name falls back to it. A name
// that fits nothing does not fall back: the player then views no plane.
INSTANTIATE_TEST_SUITE_P(Table, CStartCameraTest,
                         ::testing::Values(SStartCameraCase{"TerrainNamesTheCamera", true, "Lead", "Lead"},
                                           SStartCameraCase{"TerrainNamesNone", true, "", "Spitfire"},
                                           SStartCameraCase{"NoTerrain", false, "", "Spitfire"},
                                           SStartCameraCase{"TerrainNamesAnUnknownCamera", true, "Nobody", nullptr}),
                         [](const ::testing::TestParamInfo<SStartCameraCase>& info) { return info.param.m_szName; });

TEST_F(CMissionStatesTest, PlayerZeroStartsOnTheSceneCameraTheTerrainNamesAndTheRunLogSaysSo)
{
    STerrainInfo terrain;
    terrain.m_asCameraTexts[0] = "IntroCamera";
    CGlobalData::GetInstance()->m_session.m_pTerrainInfo = &terrain;
    // Lives on the stack like the terrain description, so the mission that uses both is ended
    // before the function returns.
    CBaseCamera camera;
    camera.GetName() = "IntroCamera";
    CStatesTestMission& mission = Start(1, [&](CStatesTestMission& m, int32_t iPlayer) {
        if (iPlayer == 0)
        {
            // The camera is registered under the very name that the terrain description gives, and
            // before player 0 is made, or the player would find nothing to start on.
            EXPECT_TRUE(m.AddCamera(&camera, OrvexString("IntroCamera")));
        }
    });
    EXPECT_EQ(mission.GetPlayer(0)->GetCameraManager()->GetCurrentSceneCamera(), &camera);
    // The whole text is compared. The player flies nothing here, since this test registers a
    // camera and no plane.
    EXPECT_EQ(mission.DescribePlayers(),
              "players of Nowhere.vscene: player 0 flies nothing, on camera IntroCamera, with its kill effect; 0 planes "
              "flown by their AI pilots");
    EndRunningMission();
    CGlobalData::GetInstance()->m_session.m_pTerrainInfo = nullptr;
}

// The mission's start function as the run log tells it: called; missing; failed; stopped over
// its budget (a start function that loops for ever). A failure and a stop are reported as bad
// input naming the script, and the mission goes on in play either way.
TEST_F(CMissionStatesTest, TheStartFunctionsOutcomeIsToldAndAFailedOrEndlessOneLeavesTheMissionInPlay)
{
    TestSupport::CTemporaryFolder data("mission-start-scripts");
    ASSERT_TRUE(Vision::File.AddDataDirectory(data.String().c_str()));
    // The instruction limit is lowered to 200000, so that the endless script is stopped soon; the
    // expected message in the last row quotes the same number and must change with it.
    LuaScriptManagerTestAccess::SetLimits(CLuaScriptManagerImpl::DEFAULT_MEMORY_LIMIT, 200000, 30.0);
    STerrainInfo terrain;
    terrain.m_sMissionScript = "Scripts/Start.lua";
    CGlobalData::GetInstance()->m_session.m_pTerrainInfo = &terrain;
    // Each row gives the script, the text that must follow "state play, " in the log, and the
    // report of bad input, or null when there must be none.
    const struct
    {
        const char* m_szScript;
        const char* m_szLogged;
        const char* m_szBadInput; // null: none
    } aCases[] = {
        {"function OnMissionStart() started = true end", "OnMissionStart called\n", nullptr},
        {"function Other() end", "OnMissionStart not called (the mission has no script function of that name)", nullptr},
        {"function OnMissionStart() error('no plane') end", "OnMissionStart called and failed",
         "bad input: Scripts/Start.lua: OnMissionStart failed: Scripts/Start.lua:1: no plane"},
        {"function OnMissionStart() while true do end end", "OnMissionStart called and stopped over its budget",
         "bad input: Scripts/Start.lua: OnMissionStart was stopped: Scripts/Start.lua:1: over its budget: instruction "
         "limit of 200000 reached"},
    };
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(test.m_szScript);
        // Every row writes to the same file, replacing the script of the row before. It must be
        // written before Start, since the start function runs while the mission starts.
        data.WriteText("Scripts/Start.lua", test.m_szScript);
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        CStatesTestMission& mission = Start();
        const std::string sLog = testing::internal::GetCapturedStdout();
        EXPECT_NE(sLog.find(std::string("mission Nowhere.vscene: state play, ") + test.m_szLogged), std::string::npos)
            << sLog;
        // Compares two yes-or-no answers: a report naming the script must be there exactly when
        // the row expects one. So the first two rows fail on a report, and the last two on a
        // missing one.
        EXPECT_EQ(sLog.find("bad input: Scripts/Start.lua") != std::string::npos, test.m_szBadInput != nullptr) << sLog;
        if (test.m_szBadInput)
        {
            EXPECT_NE(sLog.find(test.m_szBadInput), std::string::npos) << sLog;
        }
        // A failed script must not ask the program to end either; the frame after this shows that
        // the mission can still be played.
        EXPECT_TRUE(ExitCodes().empty()) << "the mission goes on";
        mission.OnNextFrame(0.1f);
        EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY);
        // Ended inside the loop, so that the script can be replaced with no mission running on it.
        EndRunningMission();
    }
    // The log switch, the terrain pointer, the script limits and the data directory are all
    // process-wide. They are put back while the terrain description and the temporary folder still
    // exist.
    OrvexSetRunLogEnabled(false);
    CGlobalData::GetInstance()->m_session.m_pTerrainInfo = nullptr;
    LuaScriptManagerTestAccess::ResetLimits();
    Vision::File.RemoveDataDirectory(data.String().c_str());
}
