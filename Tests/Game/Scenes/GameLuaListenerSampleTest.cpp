// The script listener on the sample mission's own vehicles, ship and bomber: vehicle
// simulation walks a group's ground vehicles only, the ship's sway takes the script's values
// (first and third in hundredths, once per call), the ship rams a named object, the scene's
// "PlaneShadow" light carries the shadow map the shadow operations set (unless the quality took
// it off), and the script's rain intensity is the rain's own and a new one is told as the
// screens take it.
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Useful/LifeMark.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/World/Precipitation/PrecipitationManager.h"
#include "Game/World/ScriptRenderSettings.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class CGameLuaListenerSampleTest : public MissionTest::CSampleMissionFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleMissionFixture::SetUp();
        if (IsSetUp())
            Begin();
    }
    void TearDown() override
    {
        EndMission();
        m_pGroup.reset();
        m_pSpawn.reset();
        MissionTest::CSampleMissionFixture::TearDown();
    }
    // A group of the scene's objects of those names, registered with the mission.
    void MakeGroup(const char* szName, std::initializer_list<const char*> members)
    {
        m_pGroup = std::make_unique<CInteractiveObjectsGroup>(nullptr);
        m_pGroup->SetName(szName);
        for (const char* szMember : members)
        {
            CInteractiveObject* pObject = m_pMission->GetInteractiveObject(szMember);
            ASSERT_NE(pObject, nullptr) << szMember;
            m_pGroup->AddObject(pObject, false);
        }
        ASSERT_TRUE(m_pMission->AddGroup(m_pGroup.get()));
    }

    std::unique_ptr<CInteractiveObjectsGroup> m_pGroup;
    std::unique_ptr<CSpawnPoint> m_pSpawn;
};

// The player's plane teleported onto the airfield stands there, landed, its steering ghost with
// it; teleported into the air again it flies.
TEST_F(CGameLuaListenerSampleTest, APlaneTeleportedOntoAnAirfieldStandsThereAndOneInTheAirFlies)
{
    CBasePlane* pPlane = m_pMission->GetPlane("Player");
    ASSERT_NE(pPlane, nullptr);
    ASSERT_NE(pPlane->GetVirtualPlane(), nullptr);
    // A spawn point on Biggin Hill's field, registered with the mission for the test's length.
    m_pSpawn = std::make_unique<CSpawnPoint>();
    m_pSpawn->GetDesc().MakeName() = "Stand";
    m_pSpawn->SetPosition(OrvexVector3f(-1200.0f, 800.0f, 14.0f));
    ASSERT_TRUE(m_pMission->AddSpawnPoint(m_pSpawn.get()));

    m_pMission->TeleportObject("Player", "Stand", -1.0f);
    EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_LANDED);
    EXPECT_NE(pPlane->GetLandingPlace(), nullptr);
    EXPECT_FLOAT_EQ(pPlane->GetVirtualPlane()->GetGlobalPosition().x, -1200.0f);
    EXPECT_FLOAT_EQ(pPlane->GetVirtualPlane()->GetGlobalPosition().z, 14.0f);

    m_pMission->TeleportObject("Player", "Enemy_Spawn", 90.0f);
    EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING);
    EXPECT_EQ(pPlane->GetLandingPlace(), nullptr);
    EXPECT_FLOAT_EQ(pPlane->GetVirtualPlane()->GetGlobalPosition().z, 1200.0f);
    EXPECT_FLOAT_EQ(pPlane->GetSpeed(), 90.0f);
    // Its flight model flies on from that speed.
    m_pMission->OnNextFrame(0.01f);
    EXPECT_NEAR(pPlane->GetSpeed(), 90.0f, 2.0f);
}

// The player's plane teleported: its visual model is at the spawn point at once, and its
// player's view ends a running blend rather than sweeping across the jump. Another plane's jump
// leaves the player's view alone.
TEST_F(CGameLuaListenerSampleTest, ATeleportedPlayersPlaneTakesItsModelAlongAndItsPlayersViewCatchesUpAtOnce)
{
    CBasePlane* pPlane = m_pMission->GetPlane("Player");
    CPlayer* pPlayer = m_pMission->GetScenePlayer(0);
    ASSERT_TRUE(pPlane && pPlayer);
    ASSERT_EQ(pPlayer->GetPlane(), pPlane);
    CPlaneVNCameraManager* pCameras = pPlayer->GetCameraManager()->GetPlaneCameras();
    ASSERT_NE(pCameras, nullptr);
    const CSpawnPoint* pSpawn = m_pMission->GetSpawnPoint("Enemy_Spawn");
    ASSERT_NE(pSpawn, nullptr);
    const OrvexVector3f vSpawn = pSpawn->GetGlobalPosition();
    // The player is shown its plane's cameras.
    pPlayer->GetCameraManager()->SwitchToView(CPlayerVNCameraManager::VIEW_PLANE, 0.0f);
    m_pMission->OnNextFrame(0.05f);
    struct SCase
    {
        const char* m_szPlane;
        bool m_bViewCatchesUp;
        int32_t m_iView; // the view the blend goes to
    };
    for (const SCase& c : {SCase{"Wingman_1", false, EPCV_STEERING_CLOSE}, SCase{"Player", true, EPCV_STEERING_FAR}})
    {
        SCOPED_TRACE(c.m_szPlane);
        // The player's view blends to another camera.
        pCameras->SetCurrentCamera(pCameras->GetViewCamera(c.m_iView), 1.0f, true);
        ASSERT_GT(pCameras->GetBlendTime(), 0.0f);
        ASSERT_LT(pCameras->GetBlendElapsed(), pCameras->GetBlendTime() * 0.5f);
        m_pMission->TeleportObject(c.m_szPlane, "Enemy_Spawn", 90.0f);
        CBasePlane* pMoved = m_pMission->GetPlane(c.m_szPlane);
        const OrvexVector3f vModel = pMoved->GetModelEntity()->GetGlobalPosition();
        EXPECT_NEAR(vModel.x, vSpawn.x, 0.01f);
        EXPECT_NEAR(vModel.y, vSpawn.y, 0.01f);
        EXPECT_NEAR(vModel.z, vSpawn.z, 1.0f) << "up to the floating wobble";
        if (c.m_bViewCatchesUp)
            EXPECT_FLOAT_EQ(pCameras->GetBlendElapsed(), pCameras->GetBlendTime() * 0.999f);
        else
            EXPECT_LT(pCameras->GetBlendElapsed(), pCameras->GetBlendTime() * 0.5f);
        // The view settles before the next case.
        for (int i = 0; i < 40; ++i)
            m_pMission->OnNextFrame(0.05f);
    }
}

// A plane standing on the airfield sphere-teleported up to a target in the air flies there: its
// visual model follows at once, it leaves its landing place and its cockpit inputs are cleared.
TEST_F(CGameLuaListenerSampleTest, APlaneSphereTeleportedIntoTheAirFliesWithItsModelAndItsInputsCleared)
{
    CBasePlane* pPlane = m_pMission->GetPlane("Wingman_1");
    ASSERT_NE(pPlane, nullptr);
    m_pSpawn = std::make_unique<CSpawnPoint>();
    m_pSpawn->GetDesc().MakeName() = "Stand";
    m_pSpawn->SetPosition(OrvexVector3f(-1200.0f, 800.0f, 14.0f));
    ASSERT_TRUE(m_pMission->AddSpawnPoint(m_pSpawn.get()));
    m_pMission->TeleportObject("Wingman_1", "Stand", -1.0f);
    ASSERT_EQ(pPlane->GetPlaneState().m_iState, EPS_LANDED);
    pPlane->SetThrottleDirect(0.7f);
    pPlane->SetSteering(OrvexVector2f(0.5f, -0.5f), 0.25f);

    m_pMission->SphereTeleportObject("Wingman_1", "Enemy_1", 300.0f);
    const OrvexVector3f vAt = pPlane->GetPosition();
    EXPECT_FLOAT_EQ(vAt.z, m_pMission->GetPlane("Enemy_1")->GetPosition().z);
    EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING);
    EXPECT_EQ(pPlane->GetLandingPlace(), nullptr);
    EXPECT_EQ(pPlane->GetThrottle(), 0.0f);
    EXPECT_EQ(pPlane->GetSteering().x, 0.0f);
    EXPECT_EQ(pPlane->GetRudder(), 0.0f);
    const OrvexVector3f vModel = pPlane->GetModelEntity()->GetGlobalPosition();
    EXPECT_NEAR(vModel.x, vAt.x, 0.01f);
    EXPECT_NEAR(vModel.y, vAt.y, 0.01f);
    EXPECT_NEAR(vModel.z, vAt.z, 1.0f);
}

// The sample scene marks its paratrooper's landing place: the mission holds the paratrooper
// "Paratrooper", hidden and idle until a script makes it jump. It jumps from the named spawn
// point (or plane) facing as it faces, as the run log says, takes part in the mission (which
// steps it down through its fall and opening into its glide); the mission's end deletes it.
TEST_F(CGameLuaListenerSampleTest, TheScenesParatrooperJumpsWhenTheScriptSaysAndGoesWithTheMission)
{
    CParatrooper* pParatrooper = m_pMission->GetParatrooper("Paratrooper");
    ASSERT_NE(pParatrooper, nullptr);
    EXPECT_NE(m_sStartLog.find("paratrooper Paratrooper waits to jump; it is to land at Paratrooper_Landing"),
              std::string::npos)
        << m_sStartLog;
    EXPECT_FALSE(pParatrooper->IsEnabled());
    EXPECT_TRUE(pParatrooper->IsDismissed());
    EXPECT_EQ(pParatrooper->GetState(), CParatrooper::STATE_IDLE);
    const CSpawnPoint* pLanding = m_pMission->GetSpawnPoint("Paratrooper_Landing");
    ASSERT_NE(pLanding, nullptr);
    ASSERT_NE(pParatrooper->GetLandingPlace(), nullptr);
    EXPECT_FLOAT_EQ(pParatrooper->GetLandingPlace()->GetPosition().x, pLanding->GetGlobalPosition().x);

    // A low jump 60 above the landing place, heading north.
    m_pSpawn = std::make_unique<CSpawnPoint>();
    m_pSpawn->GetDesc().MakeName() = "Low_Jump";
    const OrvexVector3f vJump = pLanding->GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, 60.0f);
    m_pSpawn->SetPosition(vJump);
    m_pSpawn->SetOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(m_pMission->AddSpawnPoint(m_pSpawn.get()));
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    m_pMission->JumpParatrooper("Low_Jump", 0);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("paratrooper Paratrooper jumps from Low_Jump at"), std::string::npos) << sLog;
    EXPECT_EQ(pParatrooper->GetState(), CParatrooper::STATE_FREE_FALL);
    EXPECT_TRUE(pParatrooper->IsEnabled());
    EXPECT_FALSE(pParatrooper->IsDismissed());
    EXPECT_FLOAT_EQ(pParatrooper->GetPosition().z, vJump.z);
    EXPECT_NEAR(pParatrooper->GetDirection().y, 1.0f, 1e-4f);
    // The mission steps it: it falls, opens its canopy, glides down and lands on what lies below.
    bool bGlided = false;
    for (int i = 0; i < 600 && pParatrooper->GetState() != CParatrooper::STATE_LANDED; ++i)
    {
        m_pMission->OnNextFrame(0.05f);
        bGlided = bGlided || pParatrooper->GetState() == CParatrooper::STATE_GLIDING;
    }
    EXPECT_TRUE(bGlided);
    EXPECT_EQ(pParatrooper->GetState(), CParatrooper::STATE_LANDED);
    EXPECT_LT(pParatrooper->GetPosition().z, vJump.z - 20.0f);

    // From a plane: from where the plane is.
    const CBasePlane* pPlane = m_pMission->GetPlane("Wingman_1");
    ASSERT_NE(pPlane, nullptr);
    m_pMission->JumpParatrooper("Wingman_1", 0);
    EXPECT_EQ(pParatrooper->GetState(), CParatrooper::STATE_FREE_FALL);
    EXPECT_FLOAT_EQ(pParatrooper->GetPosition().x, pPlane->GetGlobalPosition().x);

    const CLifeWatch watch = pParatrooper->GetLifeMark().Watch();
    EndMission();
    EXPECT_FALSE(watch.IsAlive());
}

TEST_F(CGameLuaListenerSampleTest, VehicleSimulationOfAGroupWalksOnlyItsGroundVehicles)
{
    CBaseGroundVehicle* pTruck = m_pMission->GetGroundVehicle("Convoy_Truck");
    CBaseShip* pShip = m_pMission->GetShip("Convoy_LST");
    ASSERT_NE(pTruck, nullptr);
    ASSERT_NE(pShip, nullptr);
    MakeGroup("Column", {"Convoy_LST", "Convoy_Truck"});
    const int iShipState = pShip->GetShipState().m_iCurrentState;
    m_pMission->EnableVehicleSimulation("Column", true);
    EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::PHYSICS_SIMULATION);
    EXPECT_EQ(pShip->GetShipState().m_iCurrentState, iShipState);
    m_pMission->EnableVehicleSimulation("Convoy_Truck", false);
    EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::STANDING);
}

// The angle and the speed arrive in hundredths; a group reaches each of its ships (and nothing
// else), and a second call scales its own values only.
TEST_F(CGameLuaListenerSampleTest, SwayTakesTheFirstAndThirdValuesInHundredthsOncePerCall)
{
    CBaseShip* pShip = m_pMission->GetShip("Convoy_LST");
    ASSERT_NE(pShip, nullptr);
    m_pMission->SetSwayParameters("Convoy_LST", 50.0f, 2.0f, 30.0f, 4.0f);
    EXPECT_FLOAT_EQ(pShip->GetSway().x, 0.5f);
    EXPECT_FLOAT_EQ(pShip->GetSway().y, 2.0f);
    EXPECT_FLOAT_EQ(pShip->GetSway().z, 0.3f);
    EXPECT_FLOAT_EQ(pShip->GetSway().w, 4.0f);
    MakeGroup("Fleet", {"Convoy_Truck", "Convoy_LST"});
    m_pMission->SetSwayParameters("Fleet", 10.0f, 1.0f, 20.0f, 1.0f);
    EXPECT_FLOAT_EQ(pShip->GetSway().x, 0.1f);
    EXPECT_FLOAT_EQ(pShip->GetSway().z, 0.2f);
    EXPECT_EQ(m_pMission->GetReportedNameCount(), 0u);
}

TEST_F(CGameLuaListenerSampleTest, TheShipRamsTheNamedObjectAtTheGivenSpeed)
{
    CBaseShip* pShip = m_pMission->GetShip("Convoy_LST");
    ASSERT_NE(pShip, nullptr);
    m_pMission->ShipKamikaze("Convoy_LST", "Nobody", 12.0f);
    EXPECT_NE(pShip->GetShipState().m_iCurrentState, SSeaVehicleState::RAMMING) << "no target, no run";
    m_pMission->ShipKamikaze("Convoy_LST", "Hangar_1", 12.0f);
    EXPECT_EQ(pShip->GetShipState().m_iCurrentState, SSeaVehicleState::RAMMING);
}

// A script asking a plane's type and camouflage reads its record's two names: the model id and
// the camouflage id; a plane the mission lacks answers nothing.
TEST_F(CGameLuaListenerSampleTest, APlanesTypeAndCamouflageAreItsRecordsModelAndCamouflageIds)
{
    const CBasePlane* pPlane = m_pMission->GetPlane("Player");
    ASSERT_NE(pPlane, nullptr);
    const SBasePlaneConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType());
    ASSERT_NE(pRecord, nullptr);
    ASSERT_GT(pRecord->m_sMenuName.GetLength(), 0);
    const char* szType = m_pMission->GetPlaneType("Player");
    ASSERT_NE(szType, nullptr);
    EXPECT_EQ(std::string(szType), pRecord->m_sMenuName.AsChar());
    const char* szCamouflage = m_pMission->GetPlaneCamouflage("Player");
    ASSERT_NE(szCamouflage, nullptr);
    EXPECT_EQ(std::string(szCamouflage), "STR_PLANE_CAMO_RAF");
    EXPECT_EQ(m_pMission->GetReportedNameCount(), 0u);
    CReportCapture reports; // the missing plane is named
    EXPECT_EQ(m_pMission->GetPlaneType("Nobody"), nullptr);
    EXPECT_EQ(m_pMission->GetPlaneCamouflage("Nobody"), nullptr);
    EXPECT_EQ(m_pMission->GetReportedNameCount(), 2u);
}

TEST_F(CGameLuaListenerSampleTest, TheScenesPlaneShadowLightTakesTheScriptsCascadeRange)
{
    const VisLightSource_cl* pLight = VisLightSource_cl::SearchLight(CScriptRenderSettings::PLANE_SHADOW_LIGHT);
    ASSERT_NE(pLight, nullptr);
    const CConfigData* pConfig = GetConfigData();
    const int32_t iQuality = pConfig ? pConfig->GetQualityLevel() : 1;
    EXPECT_EQ(pLight->HasShadowComponent(), iQuality != 0) << "quality " << iQuality;
    m_pMission->SetShadowCascadeRange(2, 750.0f);
    m_pMission->SetShadowBias(2, 0.01f);
    float fBias = 0.0f, fRange = 0.0f;
    if (pLight->HasShadowComponent())
    {
        ASSERT_TRUE(CScriptRenderSettings::GetPlaneShadowCascade(2, fBias, fRange));
        EXPECT_FLOAT_EQ(fRange, 750.0f);
        EXPECT_FLOAT_EQ(fBias, 0.01f);
    }
    EXPECT_EQ(m_pMission->GetReportedNameCount(), 0u);
}
} // namespace

// The script's rain intensity is the sample terrain's rain manager's own: the mission's frames
// keep it and give it (times the fade) to every screen's rain.
TEST_F(CGameLuaListenerSampleTest, TheScriptsRainIntensityIsTheRainsOwnThroughTheFrames)
{
    CVorennaWorld* pWorld = m_pMission->GetVorennaWorld();
    ASSERT_NE(pWorld, nullptr);
    CPrecipitationManager* pRain = pWorld->GetPrecipitation();
    ASSERT_NE(pRain, nullptr) << "the sample terrain rains";
    ASSERT_FLOAT_EQ(pRain->m_fIntensity, 0.6f);
    m_pMission->RainIntensity(0.25f);
    EXPECT_FLOAT_EQ(pRain->m_fIntensity, 0.25f);
    for (int i = 0; i < 5; ++i)
        m_pMission->OnNextFrame(0.05f);
    EXPECT_FLOAT_EQ(pRain->m_fIntensity, 0.25f) << "kept through the frames";
}

// A new intensity is told once, as the next frame gives it to the screens' rain; the frames
// after it, which give the same, tell nothing.
TEST_F(CGameLuaListenerSampleTest, ANewRainIntensityIsToldOnceAsTheFramesGiveItToTheScreens)
{
    CVorennaWorld* pWorld = m_pMission->GetVorennaWorld();
    ASSERT_NE(pWorld, nullptr);
    CPrecipitationManager* pRain = pWorld->GetPrecipitation();
    ASSERT_NE(pRain, nullptr) << "the sample terrain rains";
    m_pMission->OnNextFrame(0.05f);
    EXPECT_FLOAT_EQ(pRain->GetGivenIntensity(), 0.6f) << "the terrain's";
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    m_pMission->RainIntensity(1.0f);
    for (int i = 0; i < 5; ++i)
        m_pMission->OnNextFrame(0.05f);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    const std::string sLine = "[skarrow] rain: intensity 0.60 -> 1.00, given to " + std::to_string(pRain->GetEntryCount()) +
                              (pRain->GetEntryCount() == 1 ? " screen" : " screens");
    const size_t uAt = sLog.find(sLine);
    EXPECT_NE(uAt, std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("rain: intensity", uAt + sLine.size()), std::string::npos) << "told once: " << sLog;
    EXPECT_FLOAT_EQ(pRain->GetGivenIntensity(), 1.0f);
    for (int i = 0; i < pRain->GetEntryCount(); ++i)
        EXPECT_FLOAT_EQ(pRain->GetObject(i)->m_fIntensity, pRain->GetFade()) << i;
}
