// The script listener on the sample mission's own vehicles, ship and bomber: vehicle
// simulation walks a group's ground vehicles only, the ship's sway takes the script's values
// (first and third in hundredths, once per call), the ship rams a named object, and the scene's "PlaneShadow" light carries
// the shadow map the shadow operations set (unless the quality took it off).
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/World/ScriptRenderSettings.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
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
