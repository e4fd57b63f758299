// The sample mission played through its states by its own script: the start ("OnMissionStart",
// whose thread waits 5 s of mission time before the objectives), a checkpoint, the success path
// (the escort on the HUD's timer, the finale's cut-scene) to the success menu (with "UnlockArcade"),
// the failure path, a restart from the checkpoint that resumes at the checkpoint's function, and
// the run log's lines at the start and the end.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/GameMenuFlash.h"
#include "Game/Hud/HealthBar.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Scenes/FrontEnd/MissionStatisticsFlashCommunicationComponents.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Weapons/FragZone/FragObject.h"
#include "Game/Objects/Weapons/FragZone/FragWeapon.h"
#include "Game/Objects/Weapons/FragZone/PlayerFakeFragWeapon.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/BaseScene/VNDialogManager.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/Useful/VNStateMachine.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/VNManagers/MissionObjectivesManager/MissionObjectivesManager.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/AchievementsAllowed.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using S = CVorennaSceneBaseStateProcessing;

class CFlowTestMission : public CVorennaMission
{
public:
    using CVorennaMission::CVorennaMission;
    COrvexScene* CreateMainMenuScene(int32_t /*iStartPoint*/) override { return nullptr; }
};

class CMissionFlowTest : public MissionTest::CSampleDataFixture
{
protected:
    // The profile as start-up leaves it: its storage allows achievements.
    CAchievementsAllowed m_AchievementsAllowed;
    CMissionFlowTest() : MissionTest::CSampleDataFixture("Britain_MS_00.vscene") {}

    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        if (!IsSetUp())
            return;
        StartSampleCampaignSession();
    }
    void TearDown() override
    {
        if (m_pMission)
            End();
        MissionTest::CSampleDataFixture::TearDown();
    }
    // Starts the sample mission; the run log's lines of the start are kept.
    CFlowTestMission& Begin()
    {
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        m_pMission = std::make_unique<CFlowTestMission>("Britain_MS_00.vscene", 1);
        m_pMission->Init();
        m_sStartLog = testing::internal::GetCapturedStdout();
        return *m_pMission;
    }
    // Ends it; the run log's lines of the end are kept.
    void End()
    {
        testing::internal::CaptureStdout();
        m_pMission->DeInit();
        m_sEndLog = testing::internal::GetCapturedStdout();
        m_pMission.reset();
    }
    static bool Call(const char* szFunction)
    {
        return GetOrvexEngine()->GetLuaScriptManager()->ExecuteFunction(szFunction, "");
    }
    static std::string Memory(const char* szKey)
    {
        const char* szValue = CLuaMemoryManager::GetInstance().GetEntry(szKey);
        return szValue ? szValue : "(none)";
    }
    static std::string Checkpoint()
    {
        const char* szFunction = CLuaMemoryManager::GetInstance().GetCheckpointFunction();
        return szFunction ? szFunction : "(none)";
    }

    std::unique_ptr<CFlowTestMission> m_pMission;
    std::string m_sStartLog;
    std::string m_sEndLog;
};

TEST_F(CMissionFlowTest, TheSampleMissionIsWonThroughItsScriptAndSaysSoInTheRunLog)
{
    CFlowTestMission& mission = Begin();
    EXPECT_NE(m_sStartLog.find("mission Britain_MS_00.vscene: state play, OnMissionStart called"), std::string::npos)
        << m_sStartLog;
    // The player's achievements start after the game's sounds come on.
    const size_t uSoundsOn = m_sStartLog.find("mission Britain_MS_00.vscene: game sounds on");
    EXPECT_NE(uSoundsOn, std::string::npos) << m_sStartLog;
    const size_t uTracked = m_sStartLog.find("achievements of player 0: 14 tracked (8 in game, 6 at the end)");
    EXPECT_NE(uTracked, std::string::npos) << m_sStartLog;
    EXPECT_GT(uTracked, uSoundsOn) << m_sStartLog;

    EXPECT_EQ(Memory("stage"), "escort");
    EXPECT_EQ(Checkpoint(), "OnMissionStart") << "a fresh start is the first checkpoint";
    CMissionObjectivesManager* pObjectives = mission.GetMissionObjectivesManager();
    // The objectives the mission's record names are open from the start.
    EXPECT_NE(m_sStartLog.find("mission Britain_MS_00.vscene: objective STR_OBJ_BRITAIN_00_ESCORT new"),
              std::string::npos)
        << m_sStartLog;
    EXPECT_EQ(pObjectives->GetPrimaryObjectiveState(1), CMissionObjectivesManager::OBJECTIVE_IN_PROGRESS);
    // The script's thread forms the flight up for 5 s of mission time before it announces the
    // objective and Control speaks; while the mission is paused the time does not count.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 19; ++i)
        MissionTest::RunSceneFrame(mission, 0.25f);
    CGlobalData::GetInstance()->m_session.m_bPaused = true;
    for (int i = 0; i < 8; ++i)
        MissionTest::RunSceneFrame(mission, 0.25f);
    CGlobalData::GetInstance()->m_session.m_bPaused = false;
    const std::string sFormingLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sFormingLog.find("objectives display: STR_INF_Obj_New"), std::string::npos) << "4.75 s of mission time";
    testing::internal::CaptureStdout();
    MissionTest::RunSceneFrame(mission, 0.25f);
    MissionTest::RunSceneFrame(mission, 0.25f);
    const std::string sWaitLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sWaitLog.find("script Britain_MS_00.lua: a wait of 5.0 s ended"), std::string::npos) << sWaitLog;
    // The wait over, the objective shows and Control's first line starts with its subtitle.
    EXPECT_NE(sWaitLog.find("objectives display: STR_INF_Obj_New STR_OBJ_BRITAIN_00_RENDEZVOUS"), std::string::npos)
        << sWaitLog;
    EXPECT_NE(sWaitLog.find("dialogue: CONTROL VO_CONTROL_01 ("), std::string::npos) << sWaitLog;
    EXPECT_NE(sWaitLog.find("dialogue display: CONTROL: VO_CONTROL_01, 1 pages"), std::string::npos)
        << "the test's data has no texts: the keys show" << sWaitLog;
    // The flight, 450 ahead of its start by now, is over the rendezvous as soon as the briefing is
    // queued: Control's third line joins the two.
    EXPECT_NE(sWaitLog.find("goal CDistanceGoal of Britain_MS_00.lua fired: OnRendezvousReached"), std::string::npos)
        << sWaitLog;
    EXPECT_EQ(mission.GetDialogManager()->GetQueuedCount(), 3);
    EXPECT_EQ(pObjectives->GetPrimaryObjectiveState(1), CMissionObjectivesManager::OBJECTIVE_ACCOMPLISHED);
    EXPECT_EQ(Checkpoint(), "OnDefenceCheckpoint");
    ASSERT_TRUE(Call("OnRadarLost"));
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY) << "the radar still stands";
    // Nobody flies the player's plane here, and no physics holds it over the ground: it is kept
    // whole, or the trees under it would bring it down long before the script does (the
    // leader's respawn is played by the end-to-end run).
    CPlayer* pPlayer = mission.GetScenePlayer(0);
    ASSERT_TRUE(pPlayer && pPlayer->GetPlane());
    pPlayer->GetPlane()->SetImmortal(true);
    // The raid's fighter turns up ahead of the player 12 s in; shot down, it is beaten.
    testing::internal::CaptureStdout();
    CBasePlane* pChaser = mission.GetPlane("Enemy_1");
    ASSERT_NE(pChaser, nullptr);
    for (int i = 0; i < 40 && pChaser->GetHitPoints() > 0.2f * pChaser->GetDesc().m_fMaxHitPoints + 0.01f; ++i)
        MissionTest::RunSceneFrame(mission, 0.25f);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY) << "the fighter is still up";
    mission.KillObject("Enemy_1");
    const CTimer* pTimer = pPlayer->GetHud()->GetTimer();
    ASSERT_NE(pTimer, nullptr);
    for (int i = 0; i < 40 && !pTimer->IsRunning(); ++i)
        MissionTest::RunSceneFrame(mission, 0.25f);
    const std::string sChaseLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sChaseLog.find("goal CTimerGoal of Britain_MS_00.lua fired: OnEnemyAhead"), std::string::npos)
        << sChaseLog;
    ASSERT_NE(sChaseLog.find("goal CHPGoal of Britain_MS_00.lua fired: OnChaserBeaten"), std::string::npos)
        << sChaseLog;
    EXPECT_NE(sChaseLog.find("hud timer of player 0: STR_HUD_BRITAIN_00_ESCORT_TIME from 24 s, its bar from 24 s"),
              std::string::npos)
        << sChaseLog;
    ASSERT_TRUE(pTimer->IsRunning());
    // The escort's 24 s run, on the HUD's timer, once the raid's fighter is beaten as well; 6 s
    // into them the script has the town's flak bring the leader's plane down.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 23; ++i)
        MissionTest::RunSceneFrame(mission, 0.25f);
    const std::string sEscortLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sEscortLog.find("fired: OnLeaderHit"), std::string::npos) << "5.75 s of the escort" << sEscortLog;
    EXPECT_NEAR(pTimer->GetRemaining(), 24.0f - 23 * 0.25f, 0.5f) << "the HUD's timer counts down";
    testing::internal::CaptureStdout();
    for (int i = 0; i < 4; ++i)
        MissionTest::RunSceneFrame(mission, 0.25f);
    const std::string sHitLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sHitLog.find("goal CTimerGoal of Britain_MS_00.lua fired: OnLeaderHit"), std::string::npos) << sHitLog;
    // The escort's end starts the finale's cut-scene, whose 8 s end in the mission's success.
    testing::internal::CaptureStdout();
    int iEscortFrames = 25;
    for (; iEscortFrames < 400 && mission.GetMissionState() == S::STATE_PLAY; ++iEscortFrames)
        MissionTest::RunSceneFrame(mission, 0.25f);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_CINEMATIC);
    int iFinaleFrames = 0;
    for (; iFinaleFrames < 400 && mission.GetMissionState() == S::STATE_CINEMATIC; ++iFinaleFrames)
        MissionTest::RunSceneFrame(mission, 0.25f);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_SUCCESS_PENDING);
    const std::string sFinaleLog = testing::internal::GetCapturedStdout();
    EXPECT_GE(iEscortFrames, 24 * 4) << sFinaleLog;
    EXPECT_GE(iFinaleFrames, 8 * 4) << sFinaleLog;
    EXPECT_LE(iFinaleFrames, 8 * 4 + 2) << sFinaleLog;
    for (const char* szLine :
         {"goal CTimerGoal of Britain_MS_00.lua fired: OnEscortDone", "hud timer of player 0: stopped with ",
          "mission Britain_MS_00.vscene: objective STR_OBJ_BRITAIN_00_ESCORT accomplished",
          "mission Britain_MS_00.vscene: cut-scene starts",
          "camera of player 0: Player (steering far) -> FinaleCamera",
          "goal CTimerGoal of Britain_MS_00.lua fired: OnFinaleOver", "mission Britain_MS_00.vscene: cut-scene ends\n"})
        EXPECT_NE(sFinaleLog.find(szLine), std::string::npos) << szLine << "\n" << sFinaleLog;
    EXPECT_EQ(sFinaleLog.find("skip hint"), std::string::npos) << "no skip asked for, no prompt" << sFinaleLog;
    testing::internal::CaptureStdout();
    // Success waits for Control's last line to be said (the voices do not play here: each line
    // lasts its 4 s and its 1 s hold); the briefing's last line called the script back long ago.
    CVNDialogManager* pDialogs = mission.GetDialogManager();
    EXPECT_GT(pDialogs->GetQueuedCount(), 0);
    mission.GetStateMachine()->Update(0.1f);
    EXPECT_EQ(mission.GetMissionState(), S::STATE_SUCCESS_PENDING);
    for (int i = 0; i < 200 && pDialogs->GetQueuedCount() > 0; ++i)
        pDialogs->Update(0.1f);
    mission.GetStateMachine()->Update(0.1f);
    const std::string sCompleteLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(mission.GetMissionState(), S::STATE_MISSION_COMPLETE);
    EXPECT_EQ(Memory("briefing"), "heard");
    EXPECT_NE((sFinaleLog + sCompleteLog).find("dialogue: CONTROL VO_CONTROL_05 (silent, 4.0 s)"), std::string::npos)
        << sFinaleLog << sCompleteLog;
    // The medals: no plane destroyed, no death (the player's plane was kept whole), and the
    // script's own medal for the convoy, judged as the mission's result goes into the profile.
    const size_t uMedals =
        sCompleteLog.find("medals of Britain_MS_00.vscene: PERSEVERANCE_MEDAL, COMBAT_EFFICIENCY of 3 judged");
    EXPECT_NE(uMedals, std::string::npos) << sCompleteLog;
    EXPECT_GT(uMedals, sCompleteLog.find("profile: result of mission 0 recorded")) << sCompleteLog;
    EXPECT_NE(sCompleteLog.find("mission Britain_MS_00.vscene: ended with success (score 0, 0 kills, 0 hits)"),
              std::string::npos)
        << sCompleteLog;
    const uint8_t* abWon = CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->m_aMissionProgress[0].m_abMissionMedalWon;
    EXPECT_EQ(std::vector<int>({abWon[0], abWon[1], abWon[2]}), std::vector<int>({0, 1, 1}));
    // The debrief shows the medals judged: the first of them, once they are in the profile.
    const std::string sFirstMedal = CMissionBaseStatisticsFlashCommunicationComponent::GetMedalNameKey(0, 1);
    ASSERT_FALSE(sFirstMedal.empty());
    const size_t uDebrief = sCompleteLog.find("mission statistics of Britain_MS_00.vscene: score 0, rating ");
    ASSERT_NE(uDebrief, std::string::npos) << sCompleteLog;
    const std::string sDebrief = sCompleteLog.substr(uDebrief, sCompleteLog.find('\n', uDebrief) - uDebrief);
    EXPECT_NE(sDebrief.find(", medal " + sFirstMedal), std::string::npos) << sDebrief;
    EXPECT_GT(uDebrief, uMedals) << sCompleteLog;
    EXPECT_EQ(mission.GetGameMenu()->GetMenuKind(), CGameMenuFlash::MENU_ACCOMPLISHED);
    EXPECT_EQ(Memory("arcade"), "unlocked") << "the success menu calls UnlockArcade";
    EXPECT_EQ(pObjectives->GetPrimaryObjectiveState(0), CMissionObjectivesManager::OBJECTIVE_ACCOMPLISHED);
    EXPECT_EQ(pObjectives->GetSecondaryObjectiveState(0), CMissionObjectivesManager::OBJECTIVE_FAILED);

    End();
    EXPECT_NE(m_sEndLog.find("mission Britain_MS_00.vscene: left in state mission complete with leave code 0"),
              std::string::npos)
        << m_sEndLog;
    // The script's calls by group: its goals, sound (the radio remarks among it), HUD (the convoy's
    // radio and count, and the escort's timer, among it) and dialogue, the unlocks when won, and no
    // argument it got wrong.
    EXPECT_NE(m_sEndLog.find("script functions of Britain_MS_00.lua: "), std::string::npos) << m_sEndLog;
    // Control's four lines and the leader's one were said (the test's sound plays no voice) and
    // the mission's end closed the open secondary objective.
    EXPECT_NE(m_sEndLog.find("dialogues: 5 lines (0 voiced, 5 silent), 1 callbacks, 0 left"), std::string::npos)
        << m_sEndLog;
    EXPECT_NE(m_sEndLog.find("objectives of Britain_MS_00.vscene: primary 2 accomplished, 0 open, 0 failed; "
                             "secondary 0 accomplished, 0 open, 1 failed"),
              std::string::npos)
        << m_sEndLog;
    EXPECT_NE(m_sEndLog.find("random actions: 1 tanks, "), std::string::npos) << m_sEndLog;
    EXPECT_NE(m_sEndLog.find("hud status of player 0: score "), std::string::npos) << m_sEndLog;
    EXPECT_NE(m_sEndLog.find("GOAL_ 20, ORDER_ 21, SND_ 10, HUD_ 12, DIALOG_ 5, UNLOCK_ 2, MEDAL_ 1, TROPHY_ 0), "
                             "0 bad arguments"),
              std::string::npos)
        << m_sEndLog;
}

TEST_F(CMissionFlowTest, TheSampleMissionIsLostAndRestartedFromItsCheckpoint)
{
    {
        CFlowTestMission& mission = Begin();
        ASSERT_TRUE(Call("OnRendezvousReached"));
        ASSERT_TRUE(Call("OnRadarLost"));
        EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY) << "the radar still stands";
        mission.KillObject("Radar_Box");
        testing::internal::CaptureStdout();
        ASSERT_TRUE(Call("OnRadarLost"));
        const std::string sFailLog = testing::internal::GetCapturedStdout();
        EXPECT_EQ(mission.GetMissionState(), S::STATE_MISSION_FAILED);
        EXPECT_NE(sFailLog.find("mission Britain_MS_00.vscene: ended with failure (score 0, 0 kills, 0 hits)"),
                  std::string::npos)
            << sFailLog;
        EXPECT_EQ(mission.GetGameMenu()->GetMenuKind(), CGameMenuFlash::MENU_FAILED);
        mission.GetStateMachine()->SendEvent(S::EVENT_RESTART_FROM_CHECKPOINT, 0.0f);
        EXPECT_EQ(mission.GetLeaveCode(), S::LEAVE_RESTART_FROM_CHECKPOINT);
        End();
        EXPECT_NE(m_sEndLog.find("left in state mission failed with leave code 4"), std::string::npos) << m_sEndLog;
    }
    // The new mission resumes at the checkpoint's function, not at "OnMissionStart".
    CFlowTestMission& again = Begin();
    EXPECT_NE(m_sStartLog.find("state play, OnDefenceCheckpoint called"), std::string::npos) << m_sStartLog;
    EXPECT_EQ(Memory("stage"), "defence");
    EXPECT_EQ(again.GetMissionObjectivesManager()->GetPrimaryObjectiveState(1),
              CMissionObjectivesManager::OBJECTIVE_ACCOMPLISHED);
    // A plain restart clears the memory: the next start is a fresh one.
    again.MissionFailed("", 0.0f);
    again.GetStateMachine()->SendEvent(S::EVENT_RESTART, 0.0f);
    EXPECT_EQ(again.GetLeaveCode(), S::LEAVE_RESTART);
    EXPECT_EQ(Checkpoint(), "(none)");
    EXPECT_EQ(Memory("stage"), "(none)");
}
} // namespace

TEST_F(CMissionFlowTest, TheTownsFlakFiresThroughTheBulletFactoryAndAScriptSwitchesThePlayersFakeFlak)
{
    CFlowTestMission& mission = Begin();
    CBulletFabric* pFabric = mission.GetBulletFabric();
    CFragObject* pZone = mission.GetFragObject("Town_Flak");
    ASSERT_NE(pZone, nullptr);
    // Each gun waits 2 to 8 s; the convoy's AI flak gun fires through the factory as well.
    for (int i = 0; i < 40 && pZone->GetWeapon()->GetShellsFired() == 0; ++i)
        mission.OnNextFrame(0.25f);
    EXPECT_GT(pZone->GetWeapon()->GetShellsFired(), 0);
    EXPECT_GE(pFabric->GetFiredCount(), pZone->GetWeapon()->GetShellsFired());

    CPlayer* pPlayer = mission.GetScenePlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    CPlayerFakeFragWeapon* pFakeFlak = pPlayer->GetFakeFragWeapon();
    ASSERT_NE(pFakeFlak, nullptr);
    EXPECT_FALSE(pFakeFlak->IsActive());
    ASSERT_TRUE(GetOrvexEngine()->GetLuaScriptManager()->ExecuteFunction("GAME_FakeFragWeapon", "iff", -1, 1.0, 50.0));
    ASSERT_TRUE(pFakeFlak->IsActive()) << "the player flies the plane \"Player\"";
    const int iZoneShells = pZone->GetWeapon()->GetShellsFired();
    const int iFired = pFabric->GetFiredCount();
    mission.OnNextFrame(0.25f);
    EXPECT_GT(pFabric->GetFiredCount() - iFired, pZone->GetWeapon()->GetShellsFired() - iZoneShells)
        << "the fake flak's bursts go through the factory too";
    ASSERT_TRUE(GetOrvexEngine()->GetLuaScriptManager()->ExecuteFunction("GAME_FakeFragWeapon", "iff", 0, 0.0, 0.0));
    EXPECT_FALSE(pFakeFlak->IsActive());

    End();
    EXPECT_NE(m_sEndLog.find("flak zone Town_Flak: "), std::string::npos) << m_sEndLog;
}

// A player whose effects are suspended hears no bullet hits on the plane it flies until it is
// resumed.
TEST_F(CMissionFlowTest, APlayerWhoseEffectsAreSuspendedHearsNoBulletHitsUntilResumed)
{
    CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
    pSound->LoadProject(CMissionSoundManager_XPW::PROJECT_FILE);
    ASSERT_NE(pSound->GetProject(), nullptr);
    CFlowTestMission& mission = Begin();
    CPlayer* pPlayer = mission.GetPlayer(0);
    ASSERT_NE(pPlayer->GetPlane(), nullptr);
    ASSERT_NE(pPlayer->GetPlane()->GetSoundModel(), nullptr);
    const char* szHit = "bullet hits/plane bullet hit";
    pPlayer->GetSuspendEffectsEvent().Call(0);
    pSound->PlayEvent(szHit, 1.0f, 0.0f);
    pSound->Update(0.016f);
    std::vector<FmodTestAccess::SInstanceView> vSounding = FmodTestAccess::GetSounding(szHit);
    ASSERT_FALSE(vSounding.empty());
    EXPECT_TRUE(vSounding.back().m_bEffectivelyMuted);
    pPlayer->GetResumeEvent().Call(0);
    pSound->Update(0.016f);
    vSounding = FmodTestAccess::GetSounding(szHit);
    ASSERT_FALSE(vSounding.empty());
    EXPECT_FALSE(vSounding.back().m_bEffectivelyMuted);
}
