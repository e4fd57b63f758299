// The quick-play modes on the built quick-play scene QP_Dover.vscene with its own script: a
// free-for-all battle and survival rounds played to their ends with scripted kills, the
// re-use of dead planes, the end test, the game types, and the bad input a scene or a script
// can give (missing spawn points and groups, waves outside the list, team indices).
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Hud/Bloodstains.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/SmallLabels.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/VNManagers/PresenceManager/PresenceManager.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/QuickPlay/QuickPlaySpawner.h"
#include "Game/Scenes/QuickPlay/SkyduelImpl.h"
#include "Game/Scenes/QuickPlay/SkyduelSingle.h"
#include "Game/Scenes/QuickPlay/SurvivalFightImpl.h"
#include "Game/Scenes/QuickPlay/SurvivalFightSingle.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/World/Clouds/CloudsSystem.h"
#include "Game/World/LensFlares/LensFlares.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/SceneWriter/GameSceneObjects.h"
#include "Tools/SceneWriter/SceneDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using S = CVorennaSceneBaseStateProcessing;

constexpr const char* QUICK_PLAY_SCENE = "QP_Dover.vscene";
constexpr int32_t DOVER_SCENE = 31;

class CQuickPlayTest : public MissionTest::CSampleDataFixture
{
protected:
    CQuickPlayTest() : MissionTest::CSampleDataFixture("QP_Dover.vscene") {}

    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        if (!IsSetUp())
            return;
        ResetWaves();
    }
    void TearDown() override
    {
        if (m_pScene)
        {
            m_pScene->DeInit();
            m_pScene.reset();
        }
        if (m_bWindow)
        {
            // A test's scene run through the scene manager, in a window of its own.
            m_Frames.Release();
            GetOrvexEngine()->GetSceneManager()->DestroyScenes();
            VisHeadlessWindow::Close();
        }
        ResetWaves();
        MissionTest::CSampleDataFixture::TearDown();
    }
    // Each test reads the waves afresh (some replace the scene's list).
    static void ResetWaves()
    {
        CSurvivalData& data = CGlobalData::GetInstance()->m_survivalData;
        data.m_bLoaded = false;
        data.m_iWavesCount = -1;
        for (CVectorSimple<SSurvivalWave>& list : data.m_aLists)
            list.Clear();
    }
    // The quick-play scene's survival waves become these.
    static void SetWaves(std::initializer_list<SSurvivalWave> waves)
    {
        CSurvivalData& data = CGlobalData::GetInstance()->m_survivalData;
        data.GetSurvivalWavesCount();
        CVectorSimple<SSurvivalWave>& list = *data.GetSurvivalMissionData(DOVER_SCENE);
        list.Clear();
        for (const SSurvivalWave& wave : waves)
            list.PushBack(wave);
    }
    // Makes the scene and runs its Init, as the scene manager does.
    template <class TScene, class... TArgs>
    TScene& Start(TArgs... args)
    {
        auto* pScene = new TScene(args...);
        m_pScene.reset(pScene);
        pScene->Init();
        return *pScene;
    }
    static bool Call(const char* szFunction) { return Scripts()->ExecuteFunction(szFunction, ""); }
    // A scripted kill: the named plane of the running mission is destroyed, as a shot or a
    // crash destroys it (planes have no damageable parts yet for a script's hit points to take).
    static void Kill(const char* szName)
    {
        IGlobalAccess* pAccess = GetGlobalAccess();
        CBasePlane* pPlane = pAccess ? pAccess->GetObjectAccess()->GetPlane(szName) : nullptr;
        ASSERT_NE(pPlane, nullptr) << szName;
        pPlane->SetDestroyed(true);
    }
    static void SpawnPlane(int iTeam, const char* szPoint)
    {
        ASSERT_TRUE(Scripts()->ExecuteFunction("QP_SpawnPlane", "is", iTeam, szPoint));
    }
    static ILuaScriptManagerInterface* Scripts() { return GetOrvexEngine()->GetLuaScriptManager(); }
    static CStatistics* Statistics(int iPlayer)
    {
        return CGlobalData::GetInstance()->GetProfileData()->GetStatistics(iPlayer);
    }
    static bool HasMember(IInteractiveObjectsGroup* pGroup, const CInteractiveObject* pObject)
    {
        for (int i = 0; pGroup && i < pGroup->GetMemberCount(); ++i)
            if (pGroup->GetMember(i) == pObject)
                return true;
        return false;
    }

    // The scene's plane list walked from its head (or from its tail, given back head first),
    // each walk cut after MAX_WALK planes so that a list closed into a loop ends.
    static std::vector<CInteractiveObject*> PlaneList(CVorennaSceneBaseGameObjects& scene, bool bFromTail)
    {
        constexpr size_t MAX_WALK = 1000;
        std::vector<CInteractiveObject*> vList;
        for (CInteractiveObject* pPlane = bFromTail ? scene.GetLastObject(EOT_PLANE) : scene.GetFirstObject(EOT_PLANE);
             pPlane && vList.size() < MAX_WALK;
             pPlane = bFromTail ? scene.GetPreviousObject(pPlane) : scene.GetNextObject(pPlane))
            vList.push_back(pPlane);
        if (bFromTail)
            std::reverse(vList.begin(), vList.end());
        return vList;
    }
    // The enabled planes of the scene's plane collection.
    static std::set<CInteractiveObject*> EnabledPlanes(CVorennaSceneBaseGameObjects& scene)
    {
        std::set<CInteractiveObject*> planes;
        CObjectColection<CBasePlane>& collection = *scene.GetPlanes();
        for (int i = 0; i < collection.GetCount(); ++i)
            if (collection.GetAt(i)->IsEnabled())
                planes.insert(collection.GetAt(i));
        return planes;
    }

    // A scene handed to the scene manager, its whole frames drawn in a window of 1280 x 720.
    template <class TScene, class... TArgs>
    TScene& StartDrawn(TArgs... args)
    {
        OpenScreen();
        m_bWindow = true;
        auto* pScene = new TScene(args...);
        COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
        pScenes->ChangeScene(pScene);
        pScenes->Update(0.1f);
        EXPECT_EQ(pScenes->GetCurrentScene(), pScene);
        return *pScene;
    }
    // One whole frame of the engine: the scene's step, then its views drawn.
    void DrawnFrame(float fDt)
    {
        GetOrvexEngine()->GetSceneManager()->Update(fDt);
        m_Frames.Run();
    }

    // A script's jump of the player's plane to where it is, turned to fly on along the direction
    // (a unit vector) at 100 with its wings level, through the spawn point Skyduel_1_1.
    static void TurnAlong(CVorennaSceneBaseGameLuaListener& scene, int32_t iPlayer, const OrvexVector3f& vAhead)
    {
        CPlayer* pPlayer = scene.GetScenePlayer(iPlayer);
        ASSERT_TRUE(pPlayer && pPlayer->GetPlane()) << iPlayer;
        CBasePlane& plane = *pPlayer->GetPlane();
        CSpawnPoint* pSpawn = scene.GetSpawnPoint("Skyduel_1_1");
        ASSERT_NE(pSpawn, nullptr);
        pSpawn->SetGlobalPosition(plane.GetGlobalPosition());
        pSpawn->SetGlobalOrientation(vAhead, vAhead.Cross(MissionTest::HorizontalLeftOf(vAhead)));
        scene.TeleportObject(plane.GetName()->AsChar(), "Skyduel_1_1", 100.0f);
    }

    std::unique_ptr<CVorennaScene> m_pScene;
    bool m_bWindow = false;
    MissionTest::CEngineFrames m_Frames;
};

// The planes a match brings in are linked into the scene's plane list once each: walked from
// either end the list holds every enabled plane once, a plane disabled leaves it, and linking a
// plane that is in the list already is refused.
TEST_F(CQuickPlayTest, SpawnedPlanesAreInThePlaneListOnceAndADisabledOneLeavesIt)
{
    SSkyduelSettings settings;
    settings.m_aiPlaneTypes[0] = 1;
    settings.m_aiPlaneTypes[1] = 8;
    settings.m_iMaxEnemies = 2;
    CReportCapture startReports;
    CSkyduelSingle& battle = Start<CSkyduelSingle>(QUICK_PLAY_SCENE, &settings);
    EXPECT_FALSE(startReports.Contains("in its list already")) << "each plane is enabled once";
    const CSkyduelPlayer& team1 = *battle.GetRules()->GetTeam(1);
    ASSERT_EQ(team1.m_vAIPlanes.GetCount(), 2);
    const auto ExpectEachEnabledPlaneOnce = [&](const char* szWhen) {
        const std::vector<CInteractiveObject*> vForward = PlaneList(battle, false);
        EXPECT_EQ(PlaneList(battle, true), vForward) << szWhen;
        const std::set<CInteractiveObject*> enabled = EnabledPlanes(battle);
        EXPECT_EQ(vForward.size(), enabled.size()) << szWhen;
        EXPECT_EQ(std::set<CInteractiveObject*>(vForward.begin(), vForward.end()), enabled) << szWhen;
    };
    ExpectEachEnabledPlaneOnce("after the script's start");
    EXPECT_GE(EnabledPlanes(battle).size(), 5u) << "the player's and four AI planes";

    CBasePlane* pGone = team1.m_vAIPlanes[0];
    pGone->SetEnabled(false);
    ExpectEachEnabledPlaneOnce("after one plane is disabled");
    const std::vector<CInteractiveObject*> vList = PlaneList(battle, false);
    EXPECT_EQ(std::count(vList.begin(), vList.end(), pGone), 0);

    CBasePlane* pStaying = team1.m_vAIPlanes[1];
    {
        CReportCapture reports;
        battle.LinkObject(pStaying);
        EXPECT_TRUE(reports.Contains("AI4 is in its list already")) << reports.Count();
    }
    EXPECT_EQ(PlaneList(battle, false), vList);
    ExpectEachEnabledPlaneOnce("after a second link");
}

// The planes a match brings in are handed to the scene as its extra planes (AddPlayerPlane):
// every team's AI plane is one of them, and the scene deletes them at its end.
TEST_F(CQuickPlayTest, SpawnedPlanesAreTheScenesExtraPlanes)
{
    SSkyduelSettings settings;
    settings.m_iMaxEnemies = 2;
    CSkyduelSingle& battle = Start<CSkyduelSingle>(QUICK_PLAY_SCENE, &settings);
    const std::vector<CBasePlane*>& vExtra = battle.GetExtraPlanes();
    int iAIPlanes = 0;
    for (int32_t iTeam = 0; iTeam < 2; ++iTeam)
    {
        const CSkyduelPlayer& team = *battle.GetRules()->GetTeam(iTeam);
        for (int i = 0; i < team.m_vAIPlanes.GetCount(); ++i, ++iAIPlanes)
            EXPECT_EQ(std::count(vExtra.begin(), vExtra.end(), team.m_vAIPlanes[i]), 1) << "team " << iTeam << " plane " << i;
    }
    ASSERT_EQ(iAIPlanes, 4);
    EXPECT_EQ(vExtra.size(), 4u);
    battle.DeInit();
    EXPECT_TRUE(battle.GetExtraPlanes().empty()) << "the scene let them go";
    m_pScene.reset();
}

// The planes a match makes carry the rockets their mounts take, and their AI pilots fly the
// pilot skill of the match's level: the battle's, and in survival the level in force when a
// wave plane is made, recycled or re-used.
TEST_F(CQuickPlayTest, MatchPlanesCarryRocketsAndTheirPilotsFlyTheSkillOfTheLevel)
{
    CGameData& gameData = CGlobalData::GetInstance()->m_gameData;
    std::vector<SPilotSkillDesc> vSaved;
    for (int32_t i = 0; i < AI_SKILL_COUNT; ++i)
    {
        vSaved.push_back(*gameData.GetAISkillDesc(i));
        gameData.GetAISkillDesc(i)->m_Evade.m_fPropability = 0.1f * static_cast<float>(i + 1);
    }
    const auto SkillOf = [](const CBasePlane* pPlane) {
        const SPilotSkillDesc* pSkill = pPlane->GetControllerManager()->GetAIPilot()->GetPilotSkill();
        return pSkill ? pSkill->m_Evade.m_fPropability : -1.0f;
    };
    {
        SSkyduelSettings settings;
        settings.m_aiPlaneTypes[0] = 1;
        settings.m_aiPlaneTypes[1] = 8;
        settings.m_iMaxEnemies = 2;
        settings.m_iAISkillLevel = 3;
        CSkyduelSingle& battle = Start<CSkyduelSingle>(QUICK_PLAY_SCENE, &settings);
        for (int iTeam = 0; iTeam < 2; ++iTeam)
        {
            const CVectorSimple<CBasePlane*>& vPlanes = battle.GetRules()->GetTeam(iTeam)->m_vAIPlanes;
            ASSERT_GT(vPlanes.GetCount(), 0) << iTeam;
            for (int i = 0; i < vPlanes.GetCount(); ++i)
            {
                EXPECT_TRUE(vPlanes[i]->HasWeapon(EWT_ROCKET)) << iTeam << " " << i;
                EXPECT_FALSE(vPlanes[i]->HasWeapon(EWT_BOMB)) << iTeam << " " << i;
                EXPECT_FLOAT_EQ(SkillOf(vPlanes[i]), 0.4f) << iTeam << " " << i;
                EXPECT_EQ(vPlanes[i]->GetPilotSkill(), 3);
            }
        }
        m_pScene->DeInit();
        m_pScene.reset();
    }
    SetWaves({SSurvivalWave{0, 8, 25}, SSurvivalWave{1, 8, 25}});
    CSurvivalFightSingle& survival = Start<CSurvivalFightSingle>(QUICK_PLAY_SCENE, false);
    const CVectorSimple<CBasePlane*>& vWave = survival.GetRules()->GetWavePlanes();
    ASSERT_EQ(vWave.GetCount(), 23);
    EXPECT_FLOAT_EQ(SkillOf(vWave[0]), 0.3f) << "the survival's first level, 2";
    EXPECT_TRUE(vWave[0]->HasWeapon(EWT_ROCKET));
    survival.SetSpawningPlanesSkillLevel(4);
    Kill("AI1");
    Kill("AI2");
    Kill("AI3");
    EXPECT_FLOAT_EQ(SkillOf(vWave[0]), 0.5f) << "recycled with the level in force";
    survival.SetSpawningPlanesSkillLevel(0);
    ASSERT_TRUE(Call("NextWave"));
    EXPECT_TRUE(vWave[0]->IsEnabled());
    EXPECT_FLOAT_EQ(SkillOf(vWave[0]), 0.1f) << "re-used with the level in force";
    for (int32_t i = 0; i < AI_SKILL_COUNT; ++i)
        *gameData.GetAISkillDesc(i) = vSaved[static_cast<size_t>(i)];
}

// The planes a match makes come in flying at their AI cruise speed, not hanging in the air.
TEST_F(CQuickPlayTest, MatchPlanesComeInFlyingAtTheirCruiseSpeed)
{
    SSkyduelSettings settings;
    settings.m_aiPlaneTypes[0] = 1;
    settings.m_aiPlaneTypes[1] = 8;
    settings.m_iMaxEnemies = 2;
    CSkyduelSingle& battle = Start<CSkyduelSingle>(QUICK_PLAY_SCENE, &settings);
    for (int iTeam = 0; iTeam < 2; ++iTeam)
    {
        const CVectorSimple<CBasePlane*>& vPlanes = battle.GetRules()->GetTeam(iTeam)->m_vAIPlanes;
        ASSERT_GT(vPlanes.GetCount(), 0) << iTeam;
        CBasePlane* pPlane = vPlanes[0];
        const float fCruise =
            CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType())->m_AIMotion.m_fEngineAvgSpeed;
        ASSERT_GT(fCruise, 0.0f);
        EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING) << iTeam;
        const OrvexVector3f vStart = pPlane->GetGlobalPosition();
        pPlane->Update(0.1f);
        EXPECT_NEAR(pPlane->GetPlaneSpeed(), fCruise, 0.1f * fCruise) << iTeam;
        EXPECT_GT((pPlane->GetGlobalPosition() - vStart).Length(), 0.05f * fCruise) << "it moves along at once";
    }
}

// One plane of a team, one of the other team, the first player's own plane: each destroyed
// plane scores for the other team; the battle ends in the frame the maximum is reached, once.
TEST_F(CQuickPlayTest, ABattleEndsOnceAtTheMaximumScoreAndAPlayersLossScoresForTheOpponent)
{
    SSkyduelSettings settings;
    settings.m_aiPlaneTypes[0] = 1;
    settings.m_aiPlaneTypes[1] = 8;
    settings.m_iMaxScore = 3;
    settings.m_iMaxEnemies = 2;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    CSkyduelSingle& battle = Start<CSkyduelSingle>(QUICK_PLAY_SCENE, &settings);
    const std::string sStartLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sStartLog.find("quick play QP_Dover.vscene: free-for-all for 1 player to 3 points"), std::string::npos)
        << sStartLog;
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_gameType, CSkyduelSingle::GAME_TYPE_FLAGS);
    CSkyduelImpl& rules = *battle.GetRules();
    const CSkyduelPlayer& team0 = *rules.GetTeam(0);
    const CSkyduelPlayer& team1 = *rules.GetTeam(1);

    // The script's start brought two AI planes in for each team, named over the whole match.
    ASSERT_EQ(team0.m_vAIPlanes.GetCount(), 2);
    ASSERT_EQ(team1.m_vAIPlanes.GetCount(), 2);
    EXPECT_STREQ(team0.m_vAIPlanes[0]->GetName()->GetBuffer(), "AI1");
    EXPECT_STREQ(team1.m_vAIPlanes[0]->GetName()->GetBuffer(), "AI3");
    CBasePlane* pEnemy = battle.GetPlane("AI3");
    ASSERT_EQ(pEnemy, team1.m_vAIPlanes[0]);
    EXPECT_EQ(pEnemy->GetPlaneType(), 8);
    EXPECT_EQ(pEnemy->GetDesc().m_eConflictSide, 1);
    EXPECT_TRUE(pEnemy->IsEnabled());
    EXPECT_TRUE(HasMember(battle.GetGroup("SkyduelGroup1"), pEnemy));
    const OrvexVector3f vSpawn = battle.GetSpawnPoint("Skyduel_1_1")->GetGlobalPosition();
    EXPECT_EQ(pEnemy->GetPosition().x, vSpawn.x);
    EXPECT_EQ(pEnemy->GetPosition().z, vSpawn.z);
    ASSERT_NE(team0.m_pPlayerPlane, nullptr);
    EXPECT_EQ(team0.m_pPlayerPlane, battle.GetPlane("Player"));
    EXPECT_NE(team0.m_pPlayerPlane->GetDesc().m_uFlags & CSkyduelImpl::PLAYER_PLANE_MARKER, 0u);
    EXPECT_TRUE(team1.m_bNoStatistics) << "nobody flies for team 1";

    Kill("AI3");
    EXPECT_EQ(team0.m_iScore, 1);
    EXPECT_EQ(Statistics(0)->GetCurrent().m_iTeam1Destroyed, 1) << "the player's kill";
    Kill("Player");
    EXPECT_EQ(team1.m_iScore, 1) << "the player's loss scores for the other team";
    EXPECT_EQ(Statistics(0)->GetCurrent().m_iTeam0Destroyed, 1) << "the player's loss";
    EXPECT_EQ(team0.m_pLastLostPlane, team0.m_pPlayerPlane);
    Kill("AI1");
    EXPECT_EQ(team1.m_iScore, 2);
    EXPECT_EQ(team0.m_pPreviousLostPlane, team0.m_pPlayerPlane);
    Kill("AI4");
    battle.OnNextFrame(0.1f);
    EXPECT_EQ(battle.GetMissionState(), S::STATE_PLAY) << "2 : 2 is no end";
    EXPECT_FALSE(battle.IsMatchEnded());
    // The player's scoreboard shows both teams' scores each frame.
    CSkyduelScoreboard* pBoard = battle.GetScenePlayer(0)->GetHud()->GetScoreboard();
    ASSERT_NE(pBoard, nullptr);
    EXPECT_EQ(pBoard->GetScore(0), 2);
    EXPECT_EQ(pBoard->GetScore(1), 2);
    EXPECT_NE(pBoard->GetText().find(u": 2    /    "), std::u16string::npos);

    testing::internal::CaptureStdout();
    Kill("AI2");
    EXPECT_EQ(team1.m_iScore, 3);
    battle.OnNextFrame(0.1f);
    EXPECT_TRUE(battle.IsMatchEnded());
    EXPECT_EQ(battle.GetMissionState(), S::STATE_SUCCESS_PENDING);
    // Further frames at the maximum, a further kill and more frames do not end it again.
    battle.OnNextFrame(0.1f);
    SpawnPlane(0, "Skyduel_0_1");
    Kill("AI5");
    battle.OnNextFrame(0.1f);
    battle.OnNextFrame(0.1f);
    const std::string sLog = testing::internal::GetCapturedStdout();
    // Each kill is said with the team that scores and its points.
    EXPECT_NE(sLog.find("quick play: team 1 scores, AI2 shot down: 3 points"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("quick play: team 1 scores, AI5 shot down: 4 points"), std::string::npos) << sLog;
    const std::string sEnd = "team 1 reached 3 points; the battle is won";
    ASSERT_NE(sLog.find(sEnd), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find(sEnd, sLog.find(sEnd) + 1), std::string::npos) << "the battle ends once";
    EXPECT_EQ(team1.m_iScore, 4);
    EXPECT_EQ(rules.GetPlayerScores(1), 4);
}

// A match's start clears the player's deaths, counted kills and the two sides' planes destroyed
// (rows 3, 4, 30 and 32); what scripts destroyed (rows 31 and 33) and every other row stay.
// (Each match start resets the statistics just before, so the clear is read here right after
// it, on the rows a match counts.)
TEST_F(CQuickPlayTest, AMatchStartClearsDeathsKillsAndTheSidesLossesOnly)
{
    CStatistics* pStatistics = Statistics(0);
    ASSERT_NE(pStatistics, nullptr);
    SMissionStatistics& current = pStatistics->GetCurrent();
    struct SRow
    {
        const char* m_szName;
        int32_t SMissionStatistics::*m_pRow;
        bool m_bCleared;
    };
    const SRow aRows[] = {
        {"deaths", &SMissionStatistics::m_iDeaths, true},
        {"counted kills", &SMissionStatistics::m_iCountedKills, true},
        {"team 1 destroyed", &SMissionStatistics::m_iTeam1Destroyed, true},
        {"team 0 destroyed", &SMissionStatistics::m_iTeam0Destroyed, true},
        {"team 1 destroyed by scripts", &SMissionStatistics::m_iTeam1DestroyedByScripts, false},
        {"team 0 destroyed by scripts", &SMissionStatistics::m_iTeam0DestroyedByScripts, false},
        {"planes destroyed", &SMissionStatistics::m_iPlanesDestroyed, false},
    };
    for (const SRow& row : aRows)
        current.*row.m_pRow = 4;
    ClearQuickPlayStatistics(0);
    for (const SRow& row : aRows)
        EXPECT_EQ(current.*row.m_pRow, row.m_bCleared ? 0 : 4) << row.m_szName;
}

// With a maximum of one AI plane a team holds three before it re-uses its dead ones, never the
// two it lost last; with none eligible nothing comes in.
TEST_F(CQuickPlayTest, ABattleTeamReusesItsDeadPlanesButNeverTheTwoLostLast)
{
    SSkyduelSettings settings;
    settings.m_aiPlaneTypes[1] = 8;
    settings.m_iMaxEnemies = 1;
    CSkyduelSingle& battle = Start<CSkyduelSingle>(QUICK_PLAY_SCENE, &settings);
    const CSkyduelPlayer& team1 = *battle.GetRules()->GetTeam(1);
    ASSERT_EQ(team1.m_vAIPlanes.GetCount(), 1) << "the script's start";
    SpawnPlane(1, "Skyduel_1_2");
    SpawnPlane(1, "Skyduel_1_3");
    ASSERT_EQ(team1.m_vAIPlanes.GetCount(), 3) << "the maximum and two spare";
    SpawnPlane(1, "Skyduel_1_1");
    EXPECT_EQ(team1.m_vAIPlanes.GetCount(), 3) << "no dead plane to re-use";
    EXPECT_EQ(battle.GetRules()->GetAIPlaneCounter(), 4);

    CBasePlane* pFirst = team1.m_vAIPlanes[0];
    Kill(pFirst->GetName()->GetBuffer());
    Kill(team1.m_vAIPlanes[1]->GetName()->GetBuffer());
    Kill(team1.m_vAIPlanes[2]->GetName()->GetBuffer());
    pFirst->SetPosition(OrvexVector3f(5.0f, 5.0f, 5.0f));
    SpawnPlane(1, "Skyduel_1_3");
    EXPECT_FALSE(pFirst->IsDestroyed()) << "the plane lost first comes back";
    EXPECT_NE(pFirst->GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE, 0u) << "with its HUD marker";
    EXPECT_EQ(pFirst->GetHitPoints(), pFirst->GetDesc().m_fMaxHitPoints);
    EXPECT_EQ(pFirst->GetPosition().z, battle.GetSpawnPoint("Skyduel_1_3")->GetGlobalPosition().z);
    SpawnPlane(1, "Skyduel_1_3");
    EXPECT_TRUE(team1.m_vAIPlanes[1]->IsDestroyed()) << "the two lost last stay wrecks";
    EXPECT_TRUE(team1.m_vAIPlanes[2]->IsDestroyed());
    EXPECT_EQ(team1.m_vAIPlanes.GetCount(), 3);
    // The re-used plane scores again when it is lost again.
    const int32_t iScore = battle.GetRules()->GetTeam(0)->m_iScore;
    Kill(pFirst->GetName()->GetBuffer());
    EXPECT_EQ(battle.GetRules()->GetTeam(0)->m_iScore, iScore + 1);
}

// On a split screen each team has its player: team 1 counts statistics, and its kills go to
// the second player's.
TEST_F(CQuickPlayTest, ASplitScreenBattleCountsTheSecondTeamsKillsForTheSecondPlayer)
{
    SSkyduelSettings settings;
    settings.m_iMaxEnemies = 0;
    CSkyduelMulti& battle = Start<CSkyduelMulti>(QUICK_PLAY_SCENE, &settings);
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_gameType, CSkyduelMulti::GAME_TYPE_FLAGS);
    const CSkyduelPlayer& team0 = *battle.GetRules()->GetTeam(0);
    const CSkyduelPlayer& team1 = *battle.GetRules()->GetTeam(1);
    EXPECT_FALSE(team1.m_bNoStatistics);
    EXPECT_TRUE(battle.IsSecondPlayerActive());
    SpawnPlane(0, "Skyduel_0_1");
    ASSERT_EQ(team0.m_vAIPlanes.GetCount(), 1);
    Kill("AI1");
    EXPECT_EQ(team1.m_iScore, 1);
    EXPECT_EQ(Statistics(1)->GetCurrent().m_iTeam1Destroyed, 1) << "the second player's kill";
    EXPECT_EQ(Statistics(0)->GetCurrent().m_iTeam0Destroyed, 1) << "the first player's loss";
    EXPECT_EQ(Statistics(0)->GetCurrent().m_iTeam1Destroyed, 0);
    // Each player's scoreboard shows that player's own points.
    battle.OnNextFrame(0.1f);
    const CSkyduelScoreboard* pFirst = battle.GetScenePlayer(0)->GetHud()->GetScoreboard();
    const CSkyduelScoreboard* pSecond = battle.GetScenePlayer(1)->GetHud()->GetScoreboard();
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->GetScore(1), 1);
    EXPECT_EQ(pFirst->GetScore(0), 0);
    EXPECT_EQ(pSecond->GetText().substr(pSecond->GetText().size() - 2), u" 1");
}

// On a split screen each player's HUD steps in that player's own view: the second player's
// plane, on the other team, shoots the first player's plane from the left of the first
// player's view, and the stain lights the left edge of the first player's screen, whatever the
// second player's view (drawn after it) shows.
TEST_F(CQuickPlayTest, OnASplitScreenAShooterOnTheFirstPlayersLeftLightsTheLeftEdgeOfItsScreen)
{
    SSkyduelSettings settings;
    settings.m_iMaxEnemies = 1;
    CSkyduelMulti& battle = StartDrawn<CSkyduelMulti>(QUICK_PLAY_SCENE, &settings);
    CPlayer* pFirst = battle.GetScenePlayer(0);
    CPlayer* pSecond = battle.GetScenePlayer(1);
    ASSERT_TRUE(pFirst && pSecond && pFirst->GetPlane() && pSecond->GetPlane());
    ASSERT_EQ(pFirst->GetViewportIndex(), 1);
    ASSERT_EQ(pSecond->GetViewportIndex(), 2);
    CBasePlane& target = *pFirst->GetPlane();
    // Team 1's AI plane: an enemy of the first player's.
    ASSERT_EQ(battle.GetRules()->GetTeam(1)->m_vAIPlanes.GetCount(), 1);
    CBasePlane& shooter = *battle.GetRules()->GetTeam(1)->m_vAIPlanes[0];
    ASSERT_NE(shooter.GetDesc().m_eConflictSide, target.GetDesc().m_eConflictSide);
    // The second player flies 300 to the left of the first: in its view, drawn after the first
    // player's, the fight lies on the right.
    CBasePlane& second = *pSecond->GetPlane();
    second.SetPosition(target.GetGlobalPosition() + MissionTest::HorizontalLeftOf(target.GetGlobalDirection()) * 300.0f);
    second.SetGlobalOrientation(target.GetGlobalDirection(), OrvexVector3f(0.0f, 0.0f, 1.0f));
    for (int i = 0; i < 10; ++i)
        DrawnFrame(0.02f);
    const SScreenViewport* pView = GetOrvexEngine()->GetRenderManager()->GetScreenViewport(1);
    ASSERT_TRUE(pView && pView->m_pCamera);
    const OrvexVector3f vEye = pView->m_pCamera->GetGlobalPosition();
    const OrvexVector3f vAhead = pView->m_pCamera->GetGlobalDirection();
    const OrvexVector3f vLeft = MissionTest::HorizontalLeftOf(vAhead);
    ASSERT_GT(vLeft.Length(), 0.1f) << "the view is not vertical";

    // The shooter 150 ahead of the target and 30 to the left, at the height of the first
    // player's camera, its nose on where the target will be when the shots arrive (the target
    // flies nearly along their line, so a frame early or late they meet it all the same); its
    // gun fires once.
    constexpr float STEP = 0.005f;
    const OrvexVector3f vFrom = target.GetGlobalPosition();
    DrawnFrame(STEP);
    const OrvexVector3f vVelocity = (target.GetGlobalPosition() - vFrom) * (1.0f / STEP);
    OrvexVector3f vPlace = target.GetGlobalPosition() + vAhead * 150.0f + vLeft * 30.0f;
    vPlace.z = vEye.z;
    shooter.RestartMotion(0.0f);
    shooter.SetPosition(vPlace);
    const float fFlight = (target.GetGlobalPosition() - vPlace).Length() / 900.0f;
    OrvexVector3f vAim = target.GetGlobalPosition() + vVelocity * fFlight - vPlace;
    vAim = vAim * (1.0f / vAim.Length());
    shooter.SetGlobalOrientation(vAim, OrvexVector3f(0.0f, 0.0f, 1.0f));
    auto* pGun = dynamic_cast<CMachinegunWeapon*>(shooter.GetWeapon(EWT_MACHINEGUN));
    ASSERT_NE(pGun, nullptr);
    pGun->SetSpread(0.0f);
    pGun->Update(1.0f);
    pGun->Fire();
    CBloodstains* pStains = pFirst->GetHud()->GetBloodstains();
    ASSERT_NE(pStains, nullptr);
    const auto hits = [&] {
        int64_t iHits = 0;
        for (int32_t iEdge = 0; iEdge < CBloodstains::EDGES; ++iEdge)
            iHits += pStains->GetHitsFrom(iEdge);
        return iHits;
    };
    for (int i = 0; i < 100 && hits() == 0; ++i)
        DrawnFrame(STEP);
    ASSERT_GT(hits(), 0) << "the shots reached the first player's plane";
    EXPECT_EQ(pStains->GetHitsFrom(CBloodstains::EDGE_LEFT), hits())
        << "top " << pStains->GetHitsFrom(CBloodstains::EDGE_TOP) << ", right " << pStains->GetHitsFrom(CBloodstains::EDGE_RIGHT)
        << ", bottom " << pStains->GetHitsFrom(CBloodstains::EDGE_BOTTOM);
    EXPECT_TRUE(MissionTest::BrightestStainOnTheLeftEdge(*pStains, pView->m_fReferenceWidth, pView->m_fReferenceHeight));
}

// The split dog fight's two views share the sun's lens flare, and each view's step places it for
// that view's camera: the player flying towards the sun sees the flare, the one flying away
// from it does not, whichever of the two views is drawn first.
TEST_F(CQuickPlayTest, OnASplitScreenEachViewsStepPlacesTheLensFlareForThatViewsCamera)
{
    SSkyduelSettings settings;
    settings.m_iMaxEnemies = 0;
    CSkyduelMulti& battle = StartDrawn<CSkyduelMulti>(QUICK_PLAY_SCENE, &settings);
    const CLensFlares* pFlares = battle.GetWorld()->GetLensFlares();
    ASSERT_NE(pFlares, nullptr) << "the quick-play terrain has a lens flare";
    const OrvexVector3f vSun = pFlares->GetSunSource() * (1.0f / pFlares->GetSunSource().Length());
    for (int iFacingTheSun : {0, 1})
    {
        SCOPED_TRACE(iFacingTheSun == 0 ? "the first player faces the sun" : "the second player faces the sun");
        TurnAlong(battle, iFacingTheSun, vSun);
        TurnAlong(battle, 1 - iFacingTheSun, vSun * -1.0f);
        for (int i = 0; i < 5; ++i)
            DrawnFrame(0.02f);
        std::vector<int> views;
        GetOrvexEngine()->GetSceneManager()->Update(0.02f);
        m_Frames.RunCheckingEachView([&](int iView) {
            views.push_back(iView);
            EXPECT_EQ(pFlares->IsHidden(), iView != iFacingTheSun) << "view " << iView;
            if (iView == iFacingTheSun)
            {
                EXPECT_GT(pFlares->GetFlareAlpha(), 0.0f) << "the sun inside the view";
            }
        });
        EXPECT_EQ(views, (std::vector<int>{0, 1}));
    }
}

// A plane is judged on screen with the shape of the view drawn: a split view is half the window
// wide, so a camera without a vertical angle of its own sees higher and lower there than the
// window would. An enemy above the middle of one player's view, inside that view but outside
// what the window's shape would show, keeps its detailed model while the other player looks
// away. The players' cameras always set their vertical angle from their view's aspect; the
// view's camera is given none here, as the engine's own cameras start.
TEST_F(CQuickPlayTest, OnASplitScreenAPlaneNearTheTopOfOnlyOneViewKeepsItsDetailedModel)
{
    SSkyduelSettings settings;
    settings.m_iMaxEnemies = 1;
    CSkyduelMulti& battle = StartDrawn<CSkyduelMulti>(QUICK_PLAY_SCENE, &settings);
    ASSERT_EQ(battle.GetRules()->GetTeam(1)->m_vAIPlanes.GetCount(), 1);
    CBasePlane& enemy = *battle.GetRules()->GetTeam(1)->m_vAIPlanes[0];
    CRenderManager* pRender = GetOrvexEngine()->GetRenderManager();
    for (int iSeeing : {0, 1})
    {
        SCOPED_TRACE(iSeeing == 0 ? "the first player sees it" : "the second player sees it");
        const OrvexVector3f vNorth(0.0f, 1.0f, 0.0f);
        TurnAlong(battle, iSeeing, vNorth);
        TurnAlong(battle, 1 - iSeeing, vNorth * -1.0f);
        for (int i = 0; i < 5; ++i)
            DrawnFrame(0.02f);
        GetOrvexEngine()->GetSceneManager()->Update(0.02f);
        const SScreenViewport* pView = pRender->GetScreenViewport(iSeeing + 1);
        ASSERT_TRUE(pView && pView->m_pCamera);
        CCamera& camera = *pView->m_pCamera;
        const OrvexVector2f vFieldOfView = camera.GetFieldOfView();
        camera.SetFieldOfView(vFieldOfView.x, 0.0f);
        // The enemy 100 from the camera, raised halfway between the top of the window's shape
        // and the top of the view.
        const float fHalfX = std::tan(vFieldOfView.x * 0.5f);
        const float fViewHeight = (pView->m_fBottom - pView->m_fTop) / (pView->m_fRight - pView->m_fLeft);
        const float fWindowHeight = 720.0f / 1280.0f;
        ASSERT_GT(fViewHeight, 1.5f * fWindowHeight) << "a split view is taller than the window's shape";
        const float fAngle = 0.5f * (std::atan(fHalfX * fViewHeight) + std::atan(fHalfX * fWindowHeight));
        const OrvexVector3f vAhead = camera.GetGlobalDirection();
        const OrvexVector3f vUp = vAhead.Cross(MissionTest::HorizontalLeftOf(vAhead));
        enemy.SetPosition(camera.GetGlobalPosition() + (vAhead * std::cos(fAngle) + vUp * std::sin(fAngle)) * 100.0f);
        m_Frames.Run();
        camera.SetFieldOfView(vFieldOfView);
        EXPECT_NE(enemy.GetShapeModelImpl()->GetCurrentLOD(), CPlaneShapeModel_XPW::LOD_LOW);
    }
}

// Each team's planes fight on the side of the team's index: in the split battle the second
// player's plane is on team 1's side, so team 0's planes are its enemies; in split survival both
// players fight the waves on the side against them. A scene that puts a player's plane on
// another side than its team's is bad input, said once, and the plane fights for its team.
TEST_F(CQuickPlayTest, EachPlayerFightsOnItsTeamsSideAndASceneSayingOtherwiseIsBadInput)
{
    SSkyduelSettings settings;
    settings.m_iMaxEnemies = 0;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    {
        CSkyduelMulti& battle = Start<CSkyduelMulti>(QUICK_PLAY_SCENE, &settings);
        for (int32_t iPlayer : {0, 1})
        {
            ASSERT_NE(battle.GetPlayerObject(iPlayer), nullptr) << iPlayer;
            EXPECT_EQ(battle.GetPlayerObject(iPlayer)->GetDesc().m_eConflictSide, iPlayer) << "team " << iPlayer;
        }
        m_pScene->DeInit();
        m_pScene.reset();
    }
    {
        CSurvivalFightMulti& survival = Start<CSurvivalFightMulti>(QUICK_PLAY_SCENE, true);
        for (int32_t iPlayer : {0, 1})
        {
            ASSERT_NE(survival.GetPlayerObject(iPlayer), nullptr) << iPlayer;
            EXPECT_EQ(survival.GetPlayerObject(iPlayer)->GetDesc().m_eConflictSide, CSurvivalFightImpl::PLAYERS_SIDE)
                << "player " << iPlayer << " against the waves";
        }
        m_pScene->DeInit();
        m_pScene.reset();
    }
    const std::string sGoodLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sGoodLog.find("bad input"), std::string::npos) << sGoodLog;

    // The same scene with the second player's plane on team 0's side, mounted over the run's.
    std::ifstream source(SKARROW_SOURCE_DIR "/Data/Scenes/QP_Dover.xml");
    std::stringstream text;
    text << source.rdbuf();
    std::string sScene = text.str();
    const std::string sSide = "mounts=\"0 0\" side=\"1\" groups=\"Team1\"";
    const size_t uSide = sScene.find(sSide);
    ASSERT_NE(uSide, std::string::npos);
    sScene.replace(uSide, sSide.size(), "mounts=\"0 0\" side=\"0\" groups=\"Team1\"");
    CSceneDescription description;
    RegisterGameSceneObjectKinds(description);
    std::vector<uint8_t> vBytes;
    std::vector<std::string> vFaults;
    ASSERT_TRUE(description.WriteSceneFromText(sScene.c_str(), sScene.size(), "QP_Dover.xml", vBytes, vFaults))
        << (vFaults.empty() ? std::string() : vFaults.front());
    TestSupport::CTemporaryFolder data("quick-play-sides");
    data.Write("Scenes/QP_Dover.vscene", vBytes);
    ASSERT_TRUE(Vision::File.RemoveDataDirectory(SKARROW_BINARY_DIR "/run"));
    ASSERT_TRUE(Vision::File.AddDataDirectory(data.String().c_str()));
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"));
    testing::internal::CaptureStdout();
    CSkyduelMulti& battle = Start<CSkyduelMulti>(QUICK_PLAY_SCENE, &settings);
    const std::string sLog = testing::internal::GetCapturedStdout();
    Vision::File.RemoveDataDirectory(data.String().c_str());
    ASSERT_NE(battle.GetPlayerObject(1), nullptr);
    EXPECT_EQ(battle.GetPlayerObject(1)->GetDesc().m_eConflictSide, 1) << "it fights for team 1";
    EXPECT_EQ(battle.GetPlayerObject(0)->GetDesc().m_eConflictSide, 0);
    const size_t uLine = sLog.find("bad input");
    ASSERT_NE(uLine, std::string::npos) << sLog;
    EXPECT_NE(sLog.find("player plane \"Player_2\": its side 0 is not team 1's", uLine), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("bad input", uLine + 1), std::string::npos) << "one line" << sLog;
}

// A spawn point or team the scene does not have, a scene without the teams' groups or a wave
// outside the list: reported as bad input, no plane placed, the counters kept.
TEST_F(CQuickPlayTest, MissingSpawnPointsGroupsTeamsAndWavesPlaceNoPlaneAndKeepTheCounters)
{
    SSkyduelSettings settings;
    settings.m_iMaxEnemies = 0;
    CSkyduelSingle& battle = Start<CSkyduelSingle>(QUICK_PLAY_SCENE, &settings);
    CSkyduelImpl& rules = *battle.GetRules();
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    {
        CReportCapture reports;
        SpawnPlane(1, "Nowhere");
        SpawnPlane(1, "Nowhere");
        SpawnPlane(2, "Skyduel_1_1");
        SpawnPlane(-1, "Skyduel_1_1");
        EXPECT_GE(reports.Count(), 4u);
    }
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rules.GetTeam(1)->m_vAIPlanes.GetCount(), 0);
    EXPECT_EQ(rules.GetAIPlaneCounter(), 0);
    EXPECT_NE(sLog.find("bad input: QP_Dover.vscene: spawn point \"Nowhere\": the scene has none"), std::string::npos)
        << sLog;
    EXPECT_EQ(sLog.find("spawn point \"Nowhere\"", sLog.find("spawn point \"Nowhere\"") + 1), std::string::npos)
        << "said once";
    EXPECT_NE(sLog.find("team \"2\""), std::string::npos) << sLog;
    {
        CReportCapture reports;
        EXPECT_EQ(battle.GetPlayerScores(2), -1);
        EXPECT_EQ(battle.GetPlayerScores(-1), -1);
        EXPECT_EQ(reports.Count(), 2u);
    }
    battle.DeInit();
    m_pScene.reset();

    // The campaign scene has neither the teams' groups nor any wave.
    CSkyduelSingle& elsewhere = Start<CSkyduelSingle>("Britain_MS_00.vscene", &settings);
    {
        CReportCapture reports;
        elsewhere.SpawnPlaneForPlayer(0, "Player_Spawn");
        EXPECT_TRUE(reports.Contains("group \"SkyduelGroup0\": the scene has none"));
    }
    EXPECT_EQ(elsewhere.GetRules()->GetAIPlaneCounter(), 0);
    EXPECT_EQ(elsewhere.GetRules()->GetTeam(0)->m_vAIPlanes.GetCount(), 0);
    elsewhere.DeInit();
    m_pScene.reset();
    CSurvivalFightSingle& survivalElsewhere = Start<CSurvivalFightSingle>("Britain_MS_00.vscene", true);
    {
        CReportCapture reports;
        survivalElsewhere.SpawnSurvivalWave(0);
        EXPECT_TRUE(reports.Contains("wave \"0\""));
    }
    EXPECT_EQ(survivalElsewhere.GetRules()->GetWaveCounter(), -1);
    EXPECT_EQ(survivalElsewhere.GetRules()->GetSpawnedCount(), 0);
    survivalElsewhere.DeInit();
    m_pScene.reset();

    // On the quick-play scene, a wave index outside its list of three.
    CSurvivalFightSingle& survival = Start<CSurvivalFightSingle>(QUICK_PLAY_SCENE, true);
    CSurvivalFightImpl& waves = *survival.GetRules();
    ASSERT_EQ(waves.GetWaveCounter(), 0) << "the script's first wave";
    const int32_t iSpawned = waves.GetSpawnedCount();
    for (int32_t iWave : {3, -1, 1000})
    {
        CReportCapture reports;
        survival.SpawnSurvivalWave(iWave);
        EXPECT_TRUE(reports.Contains("wave list holds 3 waves")) << iWave;
    }
    EXPECT_EQ(waves.GetWaveCounter(), 0);
    EXPECT_EQ(waves.GetSpawnedCount(), iSpawned);
    EXPECT_EQ(waves.GetWavePlanes().GetCount(), iSpawned);
}

// A wave of 25 at the start makes 23 planes and places no more while no disabled plane of its
// type waits; a destroyed plane is recycled once two more are destroyed, and a later wave
// re-uses it. The spawned count grows by the wave's size either way.
TEST_F(CQuickPlayTest, ASurvivalWaveOfTwentyFiveMakesTwentyThreePlanesAndLaterWavesReuseRecycledOnes)
{
    SetWaves({SSurvivalWave{0, 8, 25}, SSurvivalWave{1, 8, 25}, SSurvivalWave{2, 4, 2}});
    CSurvivalFightSingle& survival = Start<CSurvivalFightSingle>(QUICK_PLAY_SCENE, false);
    CSurvivalFightImpl& rules = *survival.GetRules();
    ASSERT_EQ(rules.GetWaveCounter(), 0);
    EXPECT_EQ(rules.GetWavePlanes().GetCount(), 23);
    EXPECT_EQ(rules.GetSpawnedCount(), 25);
    EXPECT_EQ(survival.GetMaximumPlayerScores(), 25);
    EXPECT_STREQ(rules.GetWavePlanes()[22]->GetName()->GetBuffer(), "AI23");
    CBasePlane* pFirst = rules.GetWavePlanes()[0];
    EXPECT_EQ(pFirst->GetDesc().m_eConflictSide, 1);
    EXPECT_TRUE(HasMember(survival.GetGroup("SkyduelGroup0"), pFirst));
    EXPECT_FALSE(rules.GetCrosshair(0).IsActive()) << "the crosshair switch of the match";
    EXPECT_TRUE(HasMember(survival.GetGroup("Survival"), survival.GetPlane("Player")));

    Kill("AI1");
    Kill("AI2");
    EXPECT_TRUE(pFirst->IsEnabled()) << "two wrecks stay";
    Kill("AI3");
    EXPECT_FALSE(pFirst->IsEnabled()) << "the third-last destroyed waits for re-use";
    EXPECT_FALSE(pFirst->IsDestroyed());
    EXPECT_TRUE(rules.GetWavePlanes()[1]->IsDestroyed());

    ASSERT_TRUE(Call("NextWave"));
    EXPECT_EQ(rules.GetWaveCounter(), 1);
    EXPECT_TRUE(pFirst->IsEnabled()) << "re-used by the next wave of its type";
    EXPECT_EQ(rules.GetWavePlanesLeft(), 1) << "the re-used plane is the new wave's one plane in the air";
    EXPECT_NE(pFirst->GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE, 0u) << "with its HUD marker";
    EXPECT_EQ(rules.GetWavePlanes().GetCount(), 23);
    EXPECT_EQ(rules.GetSpawnedCount(), 50);
    EXPECT_EQ(Statistics(0)->m_iQuickPlayScore, 1) << "the wave reached";

    // A wave of another type finds no disabled plane of its type.
    Kill("AI4");
    Kill("AI5");
    Kill("AI6");
    ASSERT_TRUE(Call("NextWave"));
    EXPECT_FALSE(rules.GetWavePlanes()[3]->IsEnabled()) << "AI4 waits, its type is not the wave's";
    EXPECT_EQ(rules.GetSpawnedCount(), 52);

    // The survival answers of the scene.
    EXPECT_EQ(survival.GetMaximumEnemiesCount(), -1);
    EXPECT_EQ(survival.GetPlayerScores(0), 0);
    survival.SpawnPlaneForPlayer(0, "Survival_1");
    EXPECT_EQ(rules.GetWavePlanes().GetCount(), 23);
    // The script's skill for the wave planes: a pilot-skill level, 0 to 4; any other is bad
    // input that keeps the level before.
    const struct
    {
        int32_t m_iGiven;
        int32_t m_iKept;
        bool m_bReported;
    } aSkills[] = {{4, 4, false}, {5, 4, true}, {0, 0, false}, {-1, 0, true}, {1000, 0, true}, {3, 3, false}};
    for (const auto& skill : aSkills)
    {
        CReportCapture reports;
        survival.SetSpawningPlanesSkillLevel(skill.m_iGiven);
        EXPECT_EQ(rules.GetSkillLevel(), skill.m_iKept) << skill.m_iGiven;
        EXPECT_EQ(reports.Contains("skill level \"" + std::to_string(skill.m_iGiven) + "\""), skill.m_bReported)
            << skill.m_iGiven;
    }
    Kill("AI7");
    Kill("AI8");
    Kill("AI9");
    EXPECT_EQ(rules.GetWavePlanes()[6]->GetPilotSkill(), 3) << "recycled with the level in force";
}

// Each plane of a wave comes in at a spawn point drawn with the C runtime's generator: up to 11
// draws for a point not yet used in the wave, else the last one drawn (each plane's AI pilot draws
// its first evasion delay, its race gate and its simple evade's side, and its model its
// propellers' angles, from the same generator as it is made). With the generator seeded, a wave
// of 20 takes 19 distinct points and, for one plane, a used one after 11 draws.
TEST_F(CQuickPlayTest, ASurvivalWaveDrawsEachSpawnPointUpToElevenTimesForOneNotYetUsed)
{
    SetWaves({SSurvivalWave{0, 8, 1}, SSurvivalWave{1, 8, 20}});
    CSurvivalFightSingle& survival = Start<CSurvivalFightSingle>(QUICK_PLAY_SCENE, false);
    const CSurvivalFightImpl& rules = *survival.GetRules();
    ASSERT_EQ(rules.GetWavePlanes().GetCount(), 1);
    MsvcSrand(25);
    survival.SpawnSurvivalWave(1);
    ASSERT_EQ(rules.GetWavePlanes().GetCount(), 21);
    std::vector<int> vPoints;
    for (int i = 1; i < rules.GetWavePlanes().GetCount(); ++i)
    {
        const OrvexVector3f vPosition = rules.GetWavePlanes()[i]->GetPosition();
        int iPoint = 0;
        for (int k = 1; k <= CSurvivalFightImpl::SPAWN_POINTS && iPoint == 0; ++k)
        {
            const CSpawnPoint* pPoint = survival.GetSpawnPoint(("Survival_" + std::to_string(k)).c_str());
            ASSERT_NE(pPoint, nullptr) << k;
            const OrvexVector3f vPoint = pPoint->GetGlobalPosition();
            if (vPoint.x == vPosition.x && vPoint.y == vPosition.y && vPoint.z == vPosition.z)
                iPoint = k;
        }
        vPoints.push_back(iPoint);
    }
    EXPECT_EQ(vPoints, (std::vector<int>{1, 2, 16, 10, 12, 9, 15, 8, 20, 11, 19, 18, 7, 14, 4, 6, 5, 17, 3, 3}));
}

// Quick play's presence: the first player's in the single-screen scenes, both players' on a
// split screen; a player the scene does not have is not asked for.
// A quick-play scene flies in the weather of its own terrain record (the quick-play file's: one
// layer of cumulus, no rain, no moon), not in another terrain's.
TEST_F(CQuickPlayTest, AQuickPlaySceneFliesInItsOwnTerrainsWeather)
{
    SSkyduelSettings settings;
    CReportCapture reports;
    CSkyduelSingle& battle = Start<CSkyduelSingle>(QUICK_PLAY_SCENE, &settings);
    const SGameSession& session = CGlobalData::GetInstance()->m_session;
    EXPECT_EQ(session.m_currentTerrain, CSceneDataHelpers::GetTerrainEnumFromSceneEnum(DOVER_SCENE));
    CVorennaWorld* pWorld = battle.GetVorennaWorld();
    ASSERT_NE(pWorld, nullptr);
    EXPECT_EQ(pWorld->GetPrecipitation(), nullptr) << "no rain";
    EXPECT_EQ(pWorld->GetMoon(), nullptr) << "no moon";
    const CCloudsSystem* pClouds = pWorld->GetClouds();
    ASSERT_NE(pClouds, nullptr);
    EXPECT_EQ(pClouds->GetLayerCount(), 1);
    EXPECT_FALSE(reports.Contains("outside the table")) << "no terrain number outside the table";
}

TEST_F(CQuickPlayTest, EachSceneSetsThePresenceOfItsPlayersOnly)
{
    SSkyduelSettings settings;
    const struct
    {
        const char* m_szName;
        std::function<CVorennaScene*()> m_make;
        bool m_bSecondPlayer;
    } aCases[] = {
        {"CSkyduelSingle", [&] { return new CSkyduelSingle(QUICK_PLAY_SCENE, &settings); }, false},
        {"CSkyduelMulti", [&] { return new CSkyduelMulti(QUICK_PLAY_SCENE, &settings); }, true},
        {"CSurvivalFightSingle", [] { return new CSurvivalFightSingle(QUICK_PLAY_SCENE, true); }, false},
        {"CSurvivalFightMulti", [] { return new CSurvivalFightMulti(QUICK_PLAY_SCENE, true); }, true},
    };
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(test.m_szName);
        for (int32_t i = 0; i < CProfileData::PLAYERS; ++i)
            pProfiles->SetPresence(CPresenceData_VN::PRESENCE_NONE, i);
        std::unique_ptr<CVorennaScene> pScene(test.m_make());
        CReportCapture reports;
        pScene->UpdatePresence();
        EXPECT_FALSE(reports.Contains("There is no player")) << reports.Count();
        EXPECT_EQ(pProfiles->GetPresence(0), CSkyduelSingle::QUICK_PLAY_PRESENCE);
        EXPECT_EQ(pProfiles->GetPresence(1),
                  test.m_bSecondPlayer ? CSkyduelSingle::QUICK_PLAY_PRESENCE : CPresenceData_VN::PRESENCE_NONE);
    }
}

// The four scenes write their game-type flags into the session when they are made and report
// their own game type.
TEST_F(CQuickPlayTest, EachQuickPlaySceneWritesItsGameTypeFlagsAndReportsItsGameType)
{
    SSkyduelSettings settings;
    const struct
    {
        const char* m_szName;
        std::function<CVorennaSceneBaseStateProcessing*()> m_make;
        int32_t m_iFlags;
        int32_t m_iGameType;
        bool m_bSecondPlayer;
    } aCases[] = {
        {"CSkyduelSingle", [&] { return new CSkyduelSingle(QUICK_PLAY_SCENE, &settings); }, 5, 6, false},
        {"CSkyduelMulti", [&] { return new CSkyduelMulti(QUICK_PLAY_SCENE, &settings); }, 6, 6, true},
        {"CSurvivalFightSingle", [] { return new CSurvivalFightSingle(QUICK_PLAY_SCENE, true); }, 9, 7, false},
        {"CSurvivalFightMulti", [] { return new CSurvivalFightMulti(QUICK_PLAY_SCENE, true); }, 10, 7, true},
    };
    for (const auto& test : aCases)
    {
        std::unique_ptr<CVorennaSceneBaseStateProcessing> pScene(test.m_make());
        EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_gameType, test.m_iFlags) << test.m_szName;
        EXPECT_EQ(pScene->GetGameType(), test.m_iGameType) << test.m_szName;
        auto* pListener = dynamic_cast<IQuickPlayLuaListener*>(pScene.get());
        ASSERT_NE(pListener, nullptr);
        EXPECT_EQ(pListener->IsSecondPlayerActive(), test.m_bSecondPlayer) << test.m_szName;
        // Quick play keeps no checkpoints: a restart from one only reports.
        CReportCapture reports;
        pScene->RestartFromCheckpoint();
        EXPECT_TRUE(reports.Contains("Quick play dont have checkpoints!")) << test.m_szName;
        EXPECT_EQ(pScene->GetLeaveCode(), S::LEAVE_NONE) << test.m_szName;
    }
}

// A restart hands the scene manager a new match of the same kind on the same scene, with the
// same settings and nothing of the old match's scores.
TEST_F(CQuickPlayTest, ARestartStartsANewMatchOfTheSameKindWithTheSameSettings)
{
    SSkyduelSettings settings;
    settings.m_iMaxScore = 7;
    settings.m_iMaxEnemies = 1;
    CSkyduelSingle& battle = Start<CSkyduelSingle>(QUICK_PLAY_SCENE, &settings);
    Kill("AI2");
    ASSERT_EQ(battle.GetRules()->GetTeam(0)->m_iScore, 1);
    battle.RestartMission();
    EXPECT_EQ(battle.GetLeaveCode(), S::LEAVE_RESTART);
    auto* pNext = dynamic_cast<CSkyduelSingle*>(GetOrvexEngine()->GetSceneManager()->GetNextScene());
    ASSERT_NE(pNext, nullptr);
    EXPECT_STREQ(pNext->GetName(), QUICK_PLAY_SCENE);
    EXPECT_EQ(pNext->GetSettings().m_iMaxScore, 7);
    EXPECT_EQ(pNext->GetRules()->GetTeam(0)->m_iScore, 0);
    battle.DeInit();
    m_pScene.reset();

    CSurvivalFightSingle& survival = Start<CSurvivalFightSingle>(QUICK_PLAY_SCENE, false);
    survival.RestartMission();
    auto* pNextSurvival = dynamic_cast<CSurvivalFightSingle*>(GetOrvexEngine()->GetSceneManager()->GetNextScene());
    ASSERT_NE(pNextSurvival, nullptr);
    EXPECT_EQ(pNextSurvival->GetRules()->GetWaveCounter(), -1);
}

// The scene's own waves played out by its script: each wave's planes (aircraft of the data, of
// the enemy's side, each at a spawn point) shot down finish the wave, which the run log says,
// and the script then calls up the next; the last wave's end wins the match.
TEST_F(CQuickPlayTest, EachSurvivalWaveShotDownIsFinishedAndTheScriptCallsUpTheNextUntilTheMatchIsWon)
{
    OrvexSetRunLogEnabled(true);
    CSurvivalFightSingle& survival = Start<CSurvivalFightSingle>(QUICK_PLAY_SCENE, false);
    CSurvivalFightImpl& rules = *survival.GetRules();
    const struct
    {
        int32_t m_iType;
        int32_t m_iCount;
    } aWaves[] = {{8, 2}, {4, 4}, {3, 6}}; // QuickPlaySurvivalWaves.xml's waves of QP_Dover.vscene
    int32_t iFirst = 0;
    for (int32_t iWave = 0; iWave < 3; ++iWave)
    {
        SCOPED_TRACE("wave " + std::to_string(iWave));
        const int32_t iCount = aWaves[iWave].m_iCount;
        ASSERT_EQ(rules.GetWaveCounter(), iWave);
        ASSERT_EQ(rules.GetWavePlanesLeft(), iCount) << "every plane of the wave placed";
        ASSERT_EQ(rules.GetWavePlanes().GetCount(), iFirst + iCount);
        for (int32_t i = iFirst; i < iFirst + iCount; ++i)
        {
            const CBasePlane* pPlane = rules.GetWavePlanes()[i];
            EXPECT_EQ(pPlane->GetPlaneType(), aWaves[iWave].m_iType);
            EXPECT_EQ(pPlane->GetDesc().m_eConflictSide, 1);
            EXPECT_TRUE(pPlane->IsEnabled() && !pPlane->IsDestroyed());
        }
        testing::internal::CaptureStdout();
        for (int32_t i = iFirst; i < iFirst + iCount - 1; ++i)
            Kill(("AI" + std::to_string(i + 1)).c_str());
        survival.OnNextFrame(0.1f);
        EXPECT_EQ(rules.GetWaveCounter(), iWave) << "one plane of the wave still flies";
        EXPECT_EQ(rules.GetWavePlanesLeft(), 1);
        EXPECT_EQ(rules.GetFinishedWaves(), iWave);
        Kill(("AI" + std::to_string(iFirst + iCount)).c_str());
        EXPECT_EQ(rules.GetFinishedWaves(), iWave + 1);
        survival.OnNextFrame(0.1f);
        const std::string sLog = testing::internal::GetCapturedStdout();
        const std::string sFinished = "survival: wave " + std::to_string(iWave) + " of QP_Dover.vscene finished: its " +
                                      std::to_string(iCount) + " planes destroyed; " + std::to_string(iWave + 1) +
                                      " waves finished";
        EXPECT_NE(sLog.find(sFinished), std::string::npos) << sLog;
        EXPECT_NE(sLog.find("fired: OnWaveDown"), std::string::npos) << sLog;
        EXPECT_EQ(sLog.find("bad input"), std::string::npos) << sLog;
        iFirst += iCount;
    }
    EXPECT_EQ(rules.GetWaveCounter(), 2) << "no wave after the last";
    // The last wave met wins the match (its success may already be through by the frame's end).
    const int32_t iState = survival.GetMissionState();
    EXPECT_TRUE(iState == S::STATE_SUCCESS_PENDING || iState == S::STATE_MISSION_COMPLETE) << iState;
}

// A wave called up before the last one is finished takes the count over: the earlier wave's
// planes shot down later finish nothing, the new wave's do.
TEST_F(CQuickPlayTest, AWaveCalledUpEarlyIsTheOneWhoseLastPlaneFinishesIt)
{
    SetWaves({SSurvivalWave{0, 8, 2}, SSurvivalWave{1, 8, 1}});
    OrvexSetRunLogEnabled(true);
    CSurvivalFightSingle& survival = Start<CSurvivalFightSingle>(QUICK_PLAY_SCENE, false);
    CSurvivalFightImpl& rules = *survival.GetRules();
    Kill("AI1");
    survival.SpawnSurvivalWave(1);
    EXPECT_EQ(rules.GetWavePlanesLeft(), 1) << "the new wave's one plane";
    Kill("AI3");
    EXPECT_EQ(rules.GetFinishedWaves(), 1);
    EXPECT_EQ(rules.GetWavePlanesLeft(), 0);
    Kill("AI2");
    EXPECT_EQ(rules.GetFinishedWaves(), 1) << "the earlier wave's last plane finishes nothing";
}

// In survival a player whose plane is down is out; the match is lost once every player is.
TEST_F(CQuickPlayTest, SurvivalIsLostOnceEveryPlayersPlaneIsDown)
{
    struct SCase
    {
        bool m_bSplit;
        std::vector<const char*> m_vDown;
        int32_t m_iState;
    };
    const SCase aCases[] = {{false, {"Player"}, S::STATE_MISSION_FAILED},
                            {true, {"Player_2"}, S::STATE_PLAY},
                            {true, {"Player_2", "Player"}, S::STATE_MISSION_FAILED}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.m_bSplit ? "two players, " : "one player, ") + std::to_string(c.m_vDown.size()) +
                     " down");
        CVorennaScene* pScene = nullptr;
        if (c.m_bSplit)
            pScene = &Start<CSurvivalFightMulti>(QUICK_PLAY_SCENE, false);
        else
            pScene = &Start<CSurvivalFightSingle>(QUICK_PLAY_SCENE, false);
        for (const char* szPlane : c.m_vDown)
        {
            CBasePlane* pPlane = pScene->GetPlane(szPlane);
            ASSERT_NE(pPlane, nullptr);
            pPlane->SetPlaneState(EPS_CRASHED);
        }
        pScene->OnNextFrame(0.1f);
        EXPECT_EQ(pScene->GetMissionState(), c.m_iState);
        m_pScene->DeInit();
        m_pScene.reset();
        CLuaMemoryManager::GetInstance().Clear();
    }
}

// In split-screen survival the respawn-reached label shows for the first crash of the match
// only, and a crash ends nothing. The scene's handler is called here for two crashes in a row;
// ASplitScreenSurvivorsPlaneThatCrashesShowsTheRespawnLabelAndTheMatchGoesOn reaches it from a
// plane that really crashes.
TEST_F(CQuickPlayTest, SplitScreenSurvivalShowsTheRespawnLabelForTheFirstCrashOnly)
{
    CSurvivalFightMulti& survival = Start<CSurvivalFightMulti>(QUICK_PLAY_SCENE, true);
    EXPECT_TRUE(survival.IsSecondPlayerActive());
    EXPECT_FALSE(CSurvivalFightMulti::IsRespawnLabelShown());
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    survival.OnPlayerPlaneCrashed(1);
    survival.OnPlayerPlaneCrashed(0);
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(CSurvivalFightMulti::IsRespawnLabelShown());
    EXPECT_TRUE(survival.GetScenePlayer(1)->GetHud()->GetSurvivalLabel()->IsActivated());
    EXPECT_FALSE(survival.GetScenePlayer(0)->GetHud()->GetSurvivalLabel()->IsActivated()) << "only the first crash";
    EXPECT_NE(sLog.find("player 1's plane crashed"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("player 0's plane crashed"), std::string::npos) << sLog;
    EXPECT_EQ(survival.GetMissionState(), S::STATE_PLAY);
    CSurvivalFightMulti next(QUICK_PLAY_SCENE, true);
    EXPECT_FALSE(CSurvivalFightMulti::IsRespawnLabelShown()) << "a new match clears it";
}

// A split-screen survivor shot down falls until its plane crashes on the scene; once the crash
// has lain a while the player is out of the match (survival has no respawn), its plane-crashed
// event reaches the scene, which shows the respawn-reached label and goes on.
TEST_F(CQuickPlayTest, ASplitScreenSurvivorsPlaneThatCrashesShowsTheRespawnLabelAndTheMatchGoesOn)
{
    CSurvivalFightMulti& survival = Start<CSurvivalFightMulti>(QUICK_PLAY_SCENE, true);
    CPlayer* pSecond = survival.GetScenePlayer(1);
    ASSERT_NE(pSecond, nullptr);
    CBasePlane* pPlane = pSecond->GetPlane();
    ASSERT_NE(pPlane, nullptr);
    survival.OnNextFrame(0.1f);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    pPlane->ChangeHitPoints(-(pPlane->GetTotalHitPoints() + 1.0f));
    int iFrames = 0;
    bool bCrashed = false;
    for (; iFrames < 3000 && !CSurvivalFightMulti::IsRespawnLabelShown(); ++iFrames)
    {
        survival.OnNextFrame(0.1f);
        bCrashed = bCrashed || pPlane->GetPlaneState().m_iState == EPS_CRASHED;
    }
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(bCrashed) << "the plane came down on the scene";
    EXPECT_TRUE(CSurvivalFightMulti::IsRespawnLabelShown()) << iFrames << " frames";
    EXPECT_TRUE(pSecond->GetHud()->GetSurvivalLabel()->IsActivated());
    EXPECT_FALSE(survival.GetScenePlayer(0)->GetHud()->GetSurvivalLabel()->IsActivated());
    EXPECT_NE(sLog.find("player 1: out of the match"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("player 1's plane crashed; the respawn-reached label is shown"), std::string::npos) << sLog;
    EXPECT_EQ(survival.GetMissionState(), S::STATE_PLAY);
}
} // namespace

// The whole engine: a survival round started on the built scene through the scene manager, its
// frames drawn by the game's render loop with the world's clouds, played by its script to the
// end with scripted kills.
TEST_F(CQuickPlayTest, ASurvivalRoundRunsThroughTheSceneManagerDrawsItsCloudsAndEndsByItsScript)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    COrvexSceneManager* pScenes = pEngine->GetSceneManager();
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    auto* pSurvival = new CSurvivalFightSingle(QUICK_PLAY_SCENE, true);
    pScenes->ChangeScene(pSurvival);
    pScenes->Update(0.1f);
    ASSERT_EQ(pScenes->GetCurrentScene(), pSurvival);
    CSurvivalFightImpl& rules = *pSurvival->GetRules();
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_currentScene, DOVER_SCENE);
    EXPECT_EQ(CVNLuaInterface::GetInstance()->GetQuickPlayListeners().GetCount(), 1);
    EXPECT_EQ(rules.GetWaveCounter(), 0);
    ASSERT_EQ(rules.GetWavePlanes().GetCount(), 2) << "the first wave of the scene's list";
    EXPECT_EQ(rules.GetWavePlanes()[0]->GetPlaneType(), 8);
    EXPECT_EQ(CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->GetDifficulty(),
              CSurvivalFightImpl::SURVIVAL_DIFFICULTY);
    EXPECT_TRUE(rules.GetCrosshair(0).IsActive());

    // A frame of the engine: the game's render loop draws the world's clouds in batches.
    CCloudsSystem* pClouds = pSurvival->GetVorennaWorld()->GetClouds();
    ASSERT_NE(pClouds, nullptr);
    ASSERT_TRUE(pClouds->HasDrawingResources());
    VSmartPtr<CVisionApplication> spApplication = new CVisionApplication("Skarrow");
    Vision::SetApplication(spApplication);
    GetOrvexFrameFlags().m_bRenderingAllowed = true;
    VisionTestAccess::ClearFrameRecord();
    spApplication->RunFrame();
    spApplication->RunFrame();
    const VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();
    int iCloudBatches = 0;
    for (const VisRecordedMeshDraw_t& draw : frame.m_MeshDraws)
        iCloudBatches += draw.m_sEffect == "CloudEffectInstancing" ? 1 : 0;
    EXPECT_GT(iCloudBatches, 0) << ::testing::PrintToString(frame.GetCallSequence());
    EXPECT_GE(pClouds->GetViewsDrawn(), 2) << "each frame draws the clouds";
    Vision::SetApplication(nullptr);
    spApplication = nullptr;

    for (const char* szPlane : {"AI1", "AI2"})
        Kill(szPlane);
    ASSERT_TRUE(Call("NextWave"));
    ASSERT_TRUE(Call("NextWave"));
    EXPECT_EQ(rules.GetWaveCounter(), 2);
    // A frame: the common HUD's wave counter shows the wave (checked once the log is read).
    pScenes->Update(0.1f);
    const CSurvivalWavesCounter* pCounter = pSurvival->GetCommonHud()->GetSurvivalWavesCounter();
    const int32_t iShownWave = pCounter ? pCounter->GetWave() : -1;
    const std::u16string sWaveText = pCounter ? pCounter->GetText() : u"";
    const bool bWaveWanted = pCounter && pCounter->IsWanted();
    EXPECT_EQ(rules.GetSpawnedCount(), 12);
    EXPECT_EQ(pSurvival->GetMissionState(), S::STATE_PLAY) << "the crashes and kills end nothing";
    ASSERT_TRUE(Call("NextWave"));
    EXPECT_EQ(pSurvival->GetMissionState(), S::STATE_SUCCESS_PENDING) << "the script ends the match";

    pScenes->DestroyScenes();
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CVNLuaInterface::GetInstance()->GetQuickPlayListeners().GetCount(), 0);
    for (const char* szLine : {"quick play QP_Dover.vscene: survival for 1 player",
                               "survival: wave 1 (4 of aircraft 4): 4 new, 0 re-used, 0 not placed",
                               "quick play QP_Dover.vscene ended: survival reached wave 2 with 12 wave planes, 12 made",
                               "clouds: layer 0 cumulus", "views drawn in"})
        EXPECT_NE(sLog.find(szLine), std::string::npos) << szLine << "\n" << sLog;
    EXPECT_EQ(sLog.find("bad input"), std::string::npos) << sLog;
    EXPECT_EQ(iShownWave, 2);
    EXPECT_EQ(sWaveText.substr(sWaveText.find(u' ')), u" 2") << "the wave word and the wave";
    EXPECT_TRUE(bWaveWanted) << "shown in survival";
}
