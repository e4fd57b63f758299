// The first mission of each theatre besides Britain (the desert, the Eastern front, the
// Pacific), played from the built data by its own script: its record in the main menu's mission
// file (campaign = theatre, act 0), a start with no bad input and its objectives open, the
// success path (the raid shot down) to the success menu, and the failure path (the defended
// object destroyed) to the failure menu.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/GameMenuFlash.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/BaseScene/SceneTables.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNManagers/MissionObjectivesManager/MissionObjectivesManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using TheatreStates = CVorennaSceneBaseStateProcessing;
using TheatreObjectives = CMissionObjectivesManager;

class CTheatreTestMission : public CVorennaMission
{
public:
    using CVorennaMission::CVorennaMission;
    COrvexScene* CreateMainMenuScene(int32_t /*iStartPoint*/) override { return nullptr; }
};

struct STheatreMission
{
    const char* m_szScene;
    int32_t m_iTheatre;
    const char* m_szFirstObjective; // the objective the script announces at the start
    std::vector<const char*> m_vRaid; // the planes whose loss wins the mission
    const char* m_szDefended;         // the object whose loss fails it
    const char* m_szWonGoal;          // the script function the raid's last loss calls
};

void PrintTo(const STheatreMission& mission, std::ostream* pStream) { *pStream << mission.m_szScene; }

const STheatreMission THEATRE_MISSIONS[] = {
    {"Africa_MS_01.vscene", 1, "STR_OBJ_AFRICA_01_STUKAS", {"Stuka_1", "Stuka_2"}, "Supply_Depot", "OnStukasDown"},
    {"Russia_MS_02.vscene", 2, "STR_OBJ_RUSSIA_02_BOMBERS", {"Bomber_1", "Bomber_2"}, "Bridge_Bunker", "OnBombersDown"},
    {"Pacific_MS_01.vscene", 3, "STR_OBJ_PACIFIC_01_RAIDERS", {"Raider_1", "Raider_2", "Raider_3"}, "Landing_Ship",
     "OnRaidersDown"},
};

class CTheatreMissionTest : public MissionTest::CSampleDataFixture, public testing::WithParamInterface<STheatreMission>
{
protected:
    CTheatreMissionTest() : MissionTest::CSampleDataFixture(GetParam().m_szScene) {}

    void SetUp() override
    {
        m_PreviousBadInputSink = OrvexSetBadInputSink([this](const char* szDataFile, const char* szMessage) {
            m_vBadInput.push_back(std::string(szDataFile ? szDataFile : "") + ": " + (szMessage ? szMessage : ""));
        });
        MissionTest::CSampleDataFixture::SetUp();
    }
    void TearDown() override
    {
        if (m_pMission)
            End();
        MissionTest::CSampleDataFixture::TearDown();
        OrvexSetBadInputSink(m_PreviousBadInputSink);
    }
    // The mission's record from the built mission file, its objectives made the session's as the
    // main menu makes them; the mission started, the run log of its start kept.
    CTheatreTestMission& Begin()
    {
        CMainMenuDataHandler data("MenuScaleform/MissionData.xml");
        const SMissionDataRecord* pRecord = data.FindMission(GetParam().m_szScene);
        EXPECT_NE(pRecord, nullptr);
        SGameSession& session = CGlobalData::GetInstance()->m_session;
        session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
        for (size_t i = 0; pRecord && i < pRecord->m_aObjectives[0].size() && i < 2; ++i)
            session.m_primaryObjectives[i] = pRecord->m_aObjectives[0][i].c_str();
        for (size_t i = 0; pRecord && i < pRecord->m_aObjectives[1].size() && i < 2; ++i)
            session.m_secondaryObjectives[i] = pRecord->m_aObjectives[1][i].c_str();
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        m_pMission = std::make_unique<CTheatreTestMission>(GetParam().m_szScene, 1);
        m_pMission->Init();
        m_sStartLog = testing::internal::GetCapturedStdout();
        return *m_pMission;
    }
    void End()
    {
        testing::internal::CaptureStdout();
        m_pMission->DeInit();
        m_sEndLog = testing::internal::GetCapturedStdout();
        m_pMission.reset();
    }
    // Frames of a quarter second until the mission reaches the state (at most iFrames).
    std::string PlayUntil(int32_t iState, int iFrames = 240)
    {
        testing::internal::CaptureStdout();
        for (int i = 0; i < iFrames && m_pMission->GetMissionState() != iState; ++i)
            m_pMission->OnNextFrame(0.25f);
        return testing::internal::GetCapturedStdout();
    }
    static std::string Memory(const char* szKey)
    {
        const char* szValue = CLuaMemoryManager::GetInstance().GetEntry(szKey);
        return szValue ? szValue : "(none)";
    }
    std::string Scene() const { return GetParam().m_szScene; }

    std::unique_ptr<CTheatreTestMission> m_pMission;
    std::string m_sStartLog;
    std::string m_sEndLog;
    std::vector<std::string> m_vBadInput;

private:
    OrvexBadInputSink m_PreviousBadInputSink;
};

// The main menu lists the mission as the first of act 0 of its theatre's campaign, and the
// mission starts from the built data with its script's objectives open and nothing reported.
TEST_P(CTheatreMissionTest, TheMissionIsItsTheatresFirstAndStartsWithItsObjectivesOpen)
{
    const STheatreMission& param = GetParam();
    {
        CMainMenuDataHandler data("MenuScaleform/MissionData.xml");
        const CMainMenuDataHandler::SMissionData* pFound = nullptr;
        for (const CMainMenuDataHandler::SMissionData& mission : data.GetMissionData())
            if (Scene() == mission.m_scene.AsChar())
                pFound = &mission;
        ASSERT_NE(pFound, nullptr);
        EXPECT_EQ(pFound->m_campaign, param.m_iTheatre);
        EXPECT_EQ(pFound->m_act, 0);
        EXPECT_EQ(pFound->m_indexInCampaign, 0);
        EXPECT_EQ(GetSceneTheatre(GetSceneEnumFromFileName(param.m_szScene)), param.m_iTheatre);
    }
    CTheatreTestMission& mission = Begin();
    EXPECT_NE(m_sStartLog.find("mission " + Scene() + ": state play, OnMissionStart called"), std::string::npos)
        << m_sStartLog;
    EXPECT_NE(m_sStartLog.find("mission " + Scene() + ": objective " + param.m_szFirstObjective + " new"),
              std::string::npos)
        << m_sStartLog;
    EXPECT_EQ(Memory("stage"), "raid");
    TheatreObjectives* pObjectives = mission.GetMissionObjectivesManager();
    EXPECT_EQ(pObjectives->GetPrimaryObjectiveState(0), TheatreObjectives::OBJECTIVE_IN_PROGRESS);
    EXPECT_EQ(pObjectives->GetPrimaryObjectiveState(1), TheatreObjectives::OBJECTIVE_IN_PROGRESS);
    EXPECT_EQ(pObjectives->GetSecondaryObjectiveState(0), TheatreObjectives::OBJECTIVE_IN_PROGRESS);

    // Five seconds of flying: the leader's line is said, the mission goes on.
    const std::string sFlightLog = PlayUntil(TheatreStates::STATE_MISSION_COMPLETE, 20);
    EXPECT_EQ(mission.GetMissionState(), TheatreStates::STATE_PLAY);
    EXPECT_NE(sFlightLog.find("dialogue: STR_SPEAKER_"), std::string::npos) << sFlightLog;
    End();
    EXPECT_NE(m_sEndLog.find("0 bad arguments"), std::string::npos) << m_sEndLog;
    EXPECT_TRUE(m_vBadInput.empty()) << m_vBadInput.front();
}

// The raid's last plane down with the defended object standing: the objectives accomplished,
// the success menu, the script's arcade unlock, the mission's result in the profile.
TEST_P(CTheatreMissionTest, ShootingDownTheRaidWinsTheMission)
{
    const STheatreMission& param = GetParam();
    CTheatreTestMission& mission = Begin();
    for (const char* szPlane : param.m_vRaid)
        mission.KillObject(szPlane);
    const std::string sLog = PlayUntil(TheatreStates::STATE_MISSION_COMPLETE);
    ASSERT_EQ(mission.GetMissionState(), TheatreStates::STATE_MISSION_COMPLETE) << sLog;
    EXPECT_NE(sLog.find(std::string("fired: ") + param.m_szWonGoal), std::string::npos) << sLog;
    TheatreObjectives* pObjectives = mission.GetMissionObjectivesManager();
    EXPECT_EQ(pObjectives->GetPrimaryObjectiveState(0), TheatreObjectives::OBJECTIVE_ACCOMPLISHED);
    EXPECT_EQ(pObjectives->GetPrimaryObjectiveState(1), TheatreObjectives::OBJECTIVE_ACCOMPLISHED);
    EXPECT_EQ(mission.GetGameMenu()->GetMenuKind(), CGameMenuFlash::MENU_ACCOMPLISHED);
    EXPECT_EQ(Memory("arcade"), "unlocked") << "the success menu calls UnlockArcade";
    const int iScene = GetSceneEnumFromFileName(param.m_szScene);
    EXPECT_NE(sLog.find("profile: result of mission " + std::to_string(iScene) + " recorded"), std::string::npos)
        << sLog;
    End();
    EXPECT_NE(m_sEndLog.find("mission " + Scene() + ": left in state mission complete"), std::string::npos)
        << m_sEndLog;
}

// The defended object destroyed while the raid still flies: the mission is lost.
TEST_P(CTheatreMissionTest, LosingTheDefendedObjectFailsTheMission)
{
    CTheatreTestMission& mission = Begin();
    mission.KillObject(GetParam().m_szDefended);
    const std::string sLog = PlayUntil(TheatreStates::STATE_MISSION_FAILED);
    ASSERT_EQ(mission.GetMissionState(), TheatreStates::STATE_MISSION_FAILED) << sLog;
    EXPECT_EQ(mission.GetMissionObjectivesManager()->GetPrimaryObjectiveState(1), TheatreObjectives::OBJECTIVE_FAILED);
    EXPECT_EQ(mission.GetGameMenu()->GetMenuKind(), CGameMenuFlash::MENU_FAILED);
}

INSTANTIATE_TEST_SUITE_P(Table, CTheatreMissionTest, testing::ValuesIn(THEATRE_MISSIONS));
} // namespace
