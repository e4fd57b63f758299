// What the run shows of the sample mission, end to end on the built data: the mission started
// through the scene manager and drawn by whole engine frames with a player's camera on the
// first screen, its frame record written to a file, and at its end the run log's lines of what
// moved and met: the convoy's truck and the train covering ground, the landing ship swaying,
// the flak gun's turret switching its detail with the camera, the input frames read and the
// physics' ray casts through the scene and against the terrain's own shapes; the file shows the
// turrets and the clouds drawn.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/BaseVehicleTurretsSetup.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/Scenes/BaseScene/VorennaScene.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisionSettings.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
class CSampleMissionRunSummaryTest : public MissionTest::CSampleWindowFixture
{
protected:
    // One frame of the mission and of the engine, which draws it.
    void RunFrame()
    {
        GetOrvexEngine()->GetSceneManager()->Update(FRAME_TIME);
        m_Frames.Run();
    }
    // The line of the log that starts with the text; empty when there is none.
    static std::string LineStartingWith(const std::string& sLog, const std::string& sStart)
    {
        std::istringstream lines(sLog);
        for (std::string sLine; std::getline(lines, sLine);)
        {
            const size_t uAt = sLine.find(sStart);
            if (uAt != std::string::npos)
                return sLine.substr(uAt);
        }
        return std::string();
    }
    // The frame record's lines as their counts by name; a word of text (the camera's label) is
    // kept whole as a name counted once.
    static std::vector<std::map<std::string, long long>> ReadFrameRecord(const std::string& sFile)
    {
        std::vector<std::map<std::string, long long>> vLines;
        std::ifstream file(sFile);
        for (std::string sLine; std::getline(file, sLine);)
        {
            if (sLine.empty() || sLine[0] == '#')
                continue;
            std::map<std::string, long long>& counts = vLines.emplace_back();
            std::istringstream words(sLine);
            for (std::string sWord; words >> sWord;)
            {
                const size_t uEquals = sWord.find('=');
                if (uEquals == std::string::npos)
                    continue;
                const std::string sValue = sWord.substr(uEquals + 1);
                if (!sValue.empty() && std::isdigit(static_cast<unsigned char>(sValue[0])))
                    counts[sWord.substr(0, uEquals)] = std::stoll(sValue);
                else
                    counts[sWord] = 1;
            }
        }
        return vLines;
    }
};
} // namespace

TEST_F(CSampleMissionRunSummaryTest, TheMissionsEndSaysWhatMovedAndTheFrameRecordShowsTurretsAndClouds)
{
    // The world's traces, as the application makes them at its start: the fog layers find the
    // ground with them.
    CCollisionTracers::Create();
    m_bTestTracers = true;
    const TestSupport::CTemporaryFolder folder("run-summary");
    const std::string sRecord = (folder.Path() / "frames.txt").string();
    VisionSettings settings;
    settings.m_sFrameRecordFile = sRecord;
    VisionSettings::Set(settings);
    VisionTestAccess::ClearFrameRecord();

    // The input adapter has read frames before the mission: those are not the mission's.
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    ASSERT_NE(pInput, nullptr);
    for (int i = 0; i < 3; ++i)
        pInput->Update(FRAME_TIME);
    const int64_t iInputBefore = pInput->GetUpdateCount();

    COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
    CVorennaMission* pMission = StartMission();
    ASSERT_NE(pMission, nullptr);
    CRenderManager* pRender = GetOrvexEngine()->GetRenderManager();
    ASSERT_NE(pRender->GetScreenViewport(1), nullptr);

    // The player's camera by the flak gun, within its turret's detail distance and beyond the
    // landing ship's.
    CBaseGroundVehicle* pFlak = pMission->GetGroundVehicle("Convoy_Flak");
    CBaseShip* pShip = pMission->GetShip("Convoy_LST");
    ASSERT_NE(pFlak, nullptr);
    ASSERT_NE(pShip, nullptr);
    const float fTurretDistance =
        static_cast<float>(CGlobalData::GetInstance()->m_physicsData.GetGlobalLodSettings()->m_iTurret);
    const OrvexVector3f vNear = pFlak->GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, 5.0f);
    ASSERT_GT((pShip->GetGlobalPosition() - vNear).Length(), fTurretDistance);
    ASSERT_EQ(pFlak->GetTurrets()->GetTurrets().GetCount(), 1);
    CCamera camera;
    camera.SetGlobalPosition(vNear);
    pRender->GetScreenViewport(1)->m_pCamera = &camera;

    // Two seconds by the flak gun, then the camera goes far up, then it leaves the screen to the
    // player's camera.
    for (int i = 0; i < 40; ++i)
    {
        RunFrame();
        pInput->Update(FRAME_TIME);
    }
    EXPECT_FALSE(pFlak->GetTurrets()->AreTurretsHidden());
    camera.SetGlobalPosition(vNear + OrvexVector3f(0.0f, 0.0f, 50000.0f));
    for (int i = 0; i < 10; ++i)
        RunFrame();
    EXPECT_TRUE(pFlak->GetTurrets()->AreTurretsHidden());
    pRender->GetScreenViewport(1)->m_pCamera = nullptr;
    for (int i = 0; i < 2; ++i)
        RunFrame();

    // Two ray casts of the physics: down onto the ground, and up into the empty sky (the planes'
    // machine guns cast their own each frame).
    const NxScene* pPhysicsScene = CVNPhysXManager::GetInstance()->GetScene();
    const int iCastsBefore = pPhysicsScene->GetRaycastCount();
    const int iHitsBefore = pPhysicsScene->GetRaycastHitCount();
    OrvexVector3f vNormal;
    OrvexVector3f vImpact;
    float fDistance = 0.0f;
    EXPECT_TRUE(PhysXRaycastClosest(vNear + OrvexVector3f(0.0f, 0.0f, 500.0f), OrvexVector3f(0.0f, 0.0f, -1.0f), true,
                                    ~0u, 5000.0f, vNormal, vImpact, fDistance));
    EXPECT_FALSE(PhysXRaycastClosest(vNear + OrvexVector3f(0.0f, 0.0f, 500.0f), OrvexVector3f(0.0f, 0.0f, 1.0f), true,
                                     ~0u, 5000.0f, vNormal, vImpact, fDistance));
    EXPECT_EQ(pPhysicsScene->GetRaycastCount() - iCastsBefore, 2);
    EXPECT_EQ(pPhysicsScene->GetRaycastHitCount() - iHitsBefore, 1);
    // And one down onto the terrain's own shapes, which the scene does not count as its own.
    const CVNPhysXManager* pPhysics = CVNPhysXManager::GetInstance();
    const int iBodyCastsBefore = pPhysics->GetBodyRaycastCount();
    const int iBodyHitsBefore = pPhysics->GetBodyRaycastHitCount();
    EXPECT_TRUE(RaycastTerrain(vNear + OrvexVector3f(0.0f, 0.0f, 500.0f), OrvexVector3f(0.0f, 0.0f, -1.0f), 5000.0f,
                               vNormal, vImpact, fDistance));
    EXPECT_EQ(pPhysics->GetBodyRaycastCount() - iBodyCastsBefore, 1);
    EXPECT_EQ(pPhysics->GetBodyRaycastHitCount() - iBodyHitsBefore, 1);
    const std::string sCasts = ", " + std::to_string(pPhysicsScene->GetRaycastCount()) + " ray casts (" +
                               std::to_string(pPhysicsScene->GetRaycastHitCount()) + " hit) through the scene, " +
                               std::to_string(pPhysics->GetBodyRaycastCount()) + " (" +
                               std::to_string(pPhysics->GetBodyRaycastHitCount()) + " hit) against single objects";
    const int64_t iInputFrames = pInput->GetUpdateCount() - iInputBefore;

    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    pScenes->DestroyScenes();
    const std::string sLog = testing::internal::GetCapturedStdout();

    // The truck drove along its road from the mission's start; the train ran east at 20 m/s for
    // the 2.65 s of mission time after its first update (which puts it on its line); the flak
    // gun stood.
    std::smatch match;
    const std::string sMoved = LineStartingWith(sLog, "vehicles moved: ");
    ASSERT_TRUE(std::regex_match(
        sMoved, match, std::regex(R"(vehicles moved: 1 of 2 ground vehicles drove ([0-9.]+) m, 1 of 1 trains ran ([0-9.]+) m)")))
        << sLog;
    EXPECT_GT(std::stof(match[1]), 5.0f) << sMoved;
    EXPECT_NEAR(std::stof(match[2]), 20.0f * (0.1f + 51 * FRAME_TIME), 0.5f) << sMoved;
    // The ship sways on its record's waves: pitch up to 2 degrees, roll up to twice as much.
    const std::string sShips = LineStartingWith(sLog, "ships: ");
    ASSERT_TRUE(std::regex_match(sShips, match, std::regex(R"(ships: 1 of 1 swayed \(up to ([0-9.]+) degrees\), 0 sank)")))
        << sLog;
    EXPECT_GT(std::stof(match[1]), 0.5f) << sShips;
    EXPECT_LE(std::stof(match[1]), 4.0f) << sShips;
    // 52 screens drawn, each with a camera: the screen the test's camera left shows the
    // player's camera again. With the camera gone far up, the truck and
    // the ship switched to their low-detail models (near it both were within their detail
    // distances), and the flak gun's turret switched near, then far.
    EXPECT_EQ(LineStartingWith(sLog, "vehicle detail: "),
              "vehicle detail: 52 screens drawn, 0 without a camera, 2 model switches, 2 turret switches")
        << sLog;
    EXPECT_EQ(LineStartingWith(sLog, "input: "), "input: " + std::to_string(iInputFrames) + " frames read") << sLog;
    EXPECT_GE(iInputFrames, 40);
    const std::string sPhysics = LineStartingWith(sLog, "physics: ");
    EXPECT_NE(sPhysics.find(sCasts), std::string::npos) << sPhysics;

    // The file: the window's line and the player's screen's for each frame drawn; the flak gun's
    // turret (its three models) drawn while the camera was near, and the clouds in the 40 frames
    // by the flak gun and the 2 through the player's camera: 50 km up they lie beyond the
    // world's far clip.
    const std::vector<std::map<std::string, long long>> vRecord = ReadFrameRecord(sRecord);
    int iScreenLines = 0;
    long long iLargestTurretParts = 0;
    int iFramesWithClouds = 0;
    int iUnnamedViews = 0; // the test's own camera names no view
    for (const std::map<std::string, long long>& line : vRecord)
    {
        iScreenLines += line.at("screen") == 1 ? 1 : 0;
        iUnnamedViews += line.at("screen") == 1 && line.count("camera=none") ? 1 : 0;
        iLargestTurretParts = std::max(iLargestTurretParts, line.at("turret_parts"));
        iFramesWithClouds += line.at("clouds") > 0 && line.at("cloud_batches") > 0 ? 1 : 0;
    }
    EXPECT_GE(vRecord.size(), 2u * 52u);
    EXPECT_EQ(iScreenLines, 52);
    EXPECT_EQ(iUnnamedViews, 50) << "the player's camera names the view it shows";
    EXPECT_GE(iLargestTurretParts, 3);
    EXPECT_EQ(iFramesWithClouds, 42);
}

// A scene of the mission chain other than the campaign mission: no trains of its own.
class CRunSummaryPlainScene : public CVorennaScene
{
public:
    using CVorennaScene::CVorennaScene;
    void UpdatePresence() override {}
};

// A mission ended as soon as it has started: nothing has covered ground or switched its detail,
// and the lines are said once, with nothing between them, by the campaign mission (before it
// deletes its trains) and by any other scene of the chain alike.
TEST_F(CSampleMissionRunSummaryTest, AMissionEndedAtItsStartSaysNothingMoved)
{
    struct SCase
    {
        const char* m_szName;
        bool m_bCampaign;
        const char* m_szMoved;
    };
    for (const SCase& c : {SCase{"the campaign mission", true,
                                 "vehicles moved: 0 of 2 ground vehicles drove 0.0 m, 0 of 1 trains ran 0.0 m"},
                           SCase{"another scene", false,
                                 "vehicles moved: 0 of 2 ground vehicles drove 0.0 m, 0 of 0 trains ran 0.0 m"}})
    {
        SCOPED_TRACE(c.m_szName);
        COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
        CVorennaScene* pScene = c.m_bCampaign ? static_cast<CVorennaScene*>(new CVorennaMission("Britain_MS_00.vscene", 1))
                                              : new CRunSummaryPlainScene("Britain_MS_00.vscene", 1);
        pScenes->ChangeScene(pScene);
        pScenes->Update(0.1f);
        ASSERT_EQ(pScenes->GetCurrentScene(), pScene);
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        pScenes->DestroyScenes();
        const std::string sLog = testing::internal::GetCapturedStdout();
        EXPECT_EQ(LineStartingWith(sLog, "vehicles moved: "), c.m_szMoved) << sLog;
        EXPECT_EQ(LineStartingWith(sLog, "vehicle detail: "),
                  "vehicle detail: 0 screens drawn, 0 without a camera, 0 model switches, 0 turret switches")
            << sLog;
        // The ship's first update has set it on its waves already.
        EXPECT_TRUE(std::regex_match(LineStartingWith(sLog, "ships: "),
                                     std::regex(R"(ships: 1 of 1 swayed \(up to [0-9.]+ degrees\), 0 sank)")))
            << sLog;
        // No AI pilot steers through its actions yet.
        EXPECT_EQ(LineStartingWith(sLog, "AI actions: "), "AI actions: 0 run, 0 timed out, 0 kinds") << sLog;
        for (const char* szLine : {"vehicles moved: ", "ships: ", "vehicle detail: ", "AI actions: "})
        {
            const size_t uAt = sLog.find(szLine);
            EXPECT_EQ(sLog.find(szLine, uAt + 1), std::string::npos) << "said once: " << szLine << "\n" << sLog;
        }
        EXPECT_EQ(sLog.find("[skarrow] \n"), std::string::npos) << "no empty line\n" << sLog;
    }
}

// A mission that has not run a frame: its ship has not been on the waves yet.
TEST_F(CSampleMissionRunSummaryTest, AShipThatHasNotSwayedIsNotCounted)
{
    CVorennaMission mission("Britain_MS_00.vscene", 1);
    mission.Init();
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    mission.DeInit();
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(LineStartingWith(sLog, "ships: "), "ships: 0 of 1 swayed (up to 0.0 degrees), 0 sank") << sLog;
}

// A ship that sinks is counted among those that sank; how far it swayed before stays said. An
// input adapter made during the mission has read all its frames in it.
TEST_F(CSampleMissionRunSummaryTest, AShipThatSinksIsCountedAndSoAreTheInputFramesOfAnAdapterMadeMeanwhile)
{
    ASSERT_FALSE(CInputAdapter::IsCreated());
    COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
    CVorennaMission* pMission = StartMission();
    ASSERT_NE(pMission, nullptr);
    CBaseShip* pShip = pMission->GetShip("Convoy_LST");
    ASSERT_NE(pShip, nullptr);
    for (int i = 0; i < 10; ++i)
        pScenes->Update(FRAME_TIME);
    pShip->SetDestroyed(true);
    for (int i = 0; i < 10; ++i)
    {
        pScenes->Update(FRAME_TIME);
        CInputAdapter::GetInstance()->Update(FRAME_TIME);
    }
    EXPECT_EQ(pShip->GetShipState().m_iCurrentState, SSeaVehicleState::SINKING);
    const int64_t iInputFrames = CInputAdapter::GetInstance()->GetUpdateCount();
    EXPECT_GE(iInputFrames, 10);

    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    pScenes->DestroyScenes();
    const std::string sLog = testing::internal::GetCapturedStdout();
    const std::string sShips = LineStartingWith(sLog, "ships: ");
    EXPECT_TRUE(std::regex_match(sShips, std::regex(R"(ships: 1 of 1 swayed \(up to [0-9.]+ degrees\), 1 sank)"))) << sLog;
    EXPECT_EQ(LineStartingWith(sLog, "input: "), "input: " + std::to_string(iInputFrames) + " frames read") << sLog;
    EXPECT_EQ(sLog.find("ships: ", sLog.find("ships: ") + 1), std::string::npos) << "said once\n" << sLog;
}
