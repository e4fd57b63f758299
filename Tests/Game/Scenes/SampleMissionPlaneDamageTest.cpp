// The planes of the sample mission, on the game data and the scene the build writes: their
// parts and weapons from their records, the reserve plane parked on its stand, a blast beside a
// flying plane, and the player's plane shot part by part until it falls, crashes on the
// terrain through its body's contacts and respawns immortal.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNManagers/DamageExplosionManager/DamageExplosionManager.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
class CSampleMissionPlaneDamageTest : public MissionTest::CSampleMissionFixture
{
protected:
    CSampleMissionPlaneDamageTest() : CSampleMissionFixture(true) {}
    // The mission's frames for the seconds, in the phases of the engine's frame.
    void Play(float fSeconds)
    {
        for (float fTime = 0.0f; fTime < fSeconds; fTime += FRAME_TIME)
        {
            Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
            vPhysXModule::GetInstance()->OnRunPhysics(FRAME_TIME);
            m_pMission->OnNextFrame(FRAME_TIME);
        }
    }
    static constexpr float FRAME_TIME = 0.05f; // s
    CEntity3D m_BlastPoint;
};
} // namespace

TEST_F(CSampleMissionPlaneDamageTest, ThePlanesHaveTheirPartsAndWeaponsAndTheReserveStandsOnItsLandingPlace)
{
    CReportCapture reports;
    CVorennaMission& mission = Begin();
    Play(0.5f);
    CBasePlane* pBomber = mission.GetPlane("Enemy_2");
    CBasePlane* pReserve = mission.GetPlane("Reserve_1");
    ASSERT_TRUE(pBomber && pReserve);
    EXPECT_EQ(pBomber->DescribeLoadout(), "plane Enemy_2 (GER_HE111): 6 parts, weapons: machine gun 1, bomb 2, rocket 0, torpedo 0");
    EXPECT_EQ(pBomber->GetSecondWeapon(), EWT_BOMB);
    ASSERT_NE(pReserve->GetLandingPlace(), nullptr);
    EXPECT_STREQ(pReserve->GetLandingPlace()->GetName().AsChar(), "Biggin_Hill");
    // Its stand is the cross runway's (the airport's third parking point).
    IAirport* pAirfield = pReserve->GetLandingPlace();
    ASSERT_EQ(pAirfield->GetParkingPointsCount(), 3);
    const OrvexVector3f vStand = pAirfield->GetParkingPoint(2)->GetGlobalPosition();
    EXPECT_STREQ(pAirfield->GetParkingPoint(2)->GetPointName().AsChar(), "Stand_3");
    EXPECT_LT(std::fabs(vStand.x - pReserve->GetGlobalPosition().x) + std::fabs(vStand.y - pReserve->GetGlobalPosition().y), 5.0f)
        << "it stands on its stand";
    EXPECT_EQ(pReserve->GetPlaneState().m_iState, EPS_LANDED);
    EXPECT_FALSE(pReserve->IsDestroyed()) << "standing still harms nothing";
    EXPECT_FALSE(reports.Contains("bad input"));
}

TEST_F(CSampleMissionPlaneDamageTest, ABlastBesideAFlyingPlaneDamagesIt)
{
    CVorennaMission& mission = Begin();
    Play(0.5f);
    CBasePlane* pBomber = mission.GetPlane("Enemy_2");
    ASSERT_NE(pBomber, nullptr);
    ASSERT_EQ(pBomber->GetPlaneState().m_iState, EPS_FLYING);
    const float fBefore = pBomber->GetTotalHitPoints();
    m_BlastPoint.SetGlobalPosition(pBomber->GetGlobalPosition() + OrvexVector3f(3.0f, 0.0f, 0.0f));
    ASSERT_NE(mission.GetDamageExplosionManager()->CreateExplosion(&m_BlastPoint, 15.0f, 30.0f, 0, nullptr), nullptr);
    Play(0.3f);
    EXPECT_LT(pBomber->GetTotalHitPoints(), fBefore);
}

TEST_F(CSampleMissionPlaneDamageTest, APlayersPlaneShotPartByPartFallsCrashesOnTheTerrainAndRespawnsImmortal)
{
    CVorennaMission& mission = Begin();
    Play(0.5f);
    CBasePlane* pPlane = mission.GetPlane("Wingman_1");
    ASSERT_NE(pPlane, nullptr);
    pPlane->GetDesc().m_iPlayer = 1; // flown as a player's: it gets a respawn point
    ASSERT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING);
    // The right wing tip, then the right wing: the wing's loss starts the fall.
    for (int iPart : {4, 3})
    {
        pPlane->DamagePart(iPart, 2.0f);
        pPlane->GetPhysicalStateEvent().Fire(pPlane->GetPhysicalState());
    }
    EXPECT_TRUE(pPlane->IsDestroyed());
    EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_FALLING);
    const OrvexVector3f vDied = pPlane->GetGlobalPosition();
    float fTime = 0.0f;
    while (pPlane->GetPlaneState().m_iState == EPS_FALLING && fTime < 60.0f)
    {
        Play(FRAME_TIME);
        fTime += FRAME_TIME;
    }
    ASSERT_EQ(pPlane->GetPlaneState().m_iState, EPS_CRASHING) << "after " << fTime << " s";
    EXPECT_LT(pPlane->GetGlobalPosition().z, vDied.z - 100.0f) << "it fell to the terrain";
    Play(2.5f);
    EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_CRASHED);
    EXPECT_GE(pPlane->GetDamageTally().m_iFell, 1);
    EXPECT_GE(pPlane->GetDamageTally().m_iCrashed, 1);
    // The respawn point lies 500 over where it died, raised to clear air.
    EXPECT_GT(pPlane->GetRespawnPosition().z, 100.0f);
    pPlane->Respawn();
    EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING);
    EXPECT_TRUE(pPlane->IsImmortal());
    EXPECT_FALSE(pPlane->IsDestroyed());
    Play(1.0f);
    EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING) << "immortal, nothing brings it down";
    pPlane->FinishRespawn();
    EXPECT_FALSE(pPlane->IsImmortal());
}

// A plane shot down over the water falls into it: its body meets the water in the physics, it
// breaks up there, sinks for two seconds and is crashed. (The sample's sea lies under its flat
// ground: a lake of the same kind of water is laid over the ground here.)
TEST_F(CSampleMissionPlaneDamageTest, APlaneShotDownOverTheWaterBreaksUpOnItSinksAndIsCrashed)
{
    CVorennaMission& mission = Begin();
    const OrvexVector3f vLake(3000.0f, -3000.0f, 40.0f);
    const float afLake[3] = {vLake.x, vLake.y, vLake.z};
    VisMirrorManager_cl::CreatePlanarWater(afLake, 1000.0f, 1000.0f);
    auto pLake = std::make_unique<CPhysXWaterCollisionalObject>();
    pLake->SetGroup(0x4);
    Play(0.5f);
    CBasePlane* pPlane = mission.GetPlane("Enemy_1");
    ASSERT_NE(pPlane, nullptr);
    pPlane->SetPosition(vLake + OrvexVector3f(0.0f, 0.0f, 250.0f));
    Play(FRAME_TIME);
    ASSERT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING);
    for (int iPart : {4, 3})
    {
        pPlane->DamagePart(iPart, 2.0f);
        pPlane->GetPhysicalStateEvent().Fire(pPlane->GetPhysicalState());
    }
    ASSERT_EQ(pPlane->GetPlaneState().m_iState, EPS_FALLING);
    float fTime = 0.0f;
    while (pPlane->GetPlaneState().m_iState == EPS_FALLING && fTime < 60.0f)
    {
        Play(FRAME_TIME);
        fTime += FRAME_TIME;
    }
    ASSERT_EQ(pPlane->GetPlaneState().m_iState, EPS_CRASHING) << "after " << fTime << " s";
    EXPECT_TRUE(pPlane->IsBrokenUp()) << "broken up on the water";
    const float fSurface = pPlane->GetGlobalPosition().z;
    EXPECT_NEAR(fSurface, vLake.z, 15.0f) << "at the water";
    Play(2.5f);
    EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_CRASHED);
    EXPECT_LT(pPlane->GetGlobalPosition().z, fSurface - 1.0f) << "it sank";
    pLake.reset();
}
