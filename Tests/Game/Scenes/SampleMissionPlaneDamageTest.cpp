// The planes of the sample mission, on the game data and the scene the build writes: their
// parts and weapons from their records, the reserve plane parked on its stand, a blast beside a
// flying plane, the player's plane shot part by part until it falls, crashes on the terrain
// through its body's contacts and respawns immortal, and a plane flown into each kind of object
// its body meets.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNManagers/DamageExplosionManager/DamageExplosionManager.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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

namespace
{
// What a plane hears in the stepped scene: the groups of the contacts the physics reports on its
// body and the kinds of the plane's own events.
struct SPlaneWatch
{
    void OnCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
    {
        for (int i = 0; i < pCollision->m_CollisionalObjectSet.GetCount(); ++i)
            if (CCollisionalObject3d* pElement = pCollision->m_CollisionalObjectSet.Get(i))
                m_iGroups |= pElement->GetGroup();
    }
    void OnEvent(const SPlaneEventInfo& info) { m_vKinds.push_back(info.m_iKind); }
    bool Heard(int32_t iKind) const { return std::find(m_vKinds.begin(), m_vKinds.end(), iKind) != m_vKinds.end(); }
    int m_iGroups = 0;
    std::vector<int32_t> m_vKinds;
};
} // namespace

// A plane of the sample flown into each kind of object its body meets: the hangar's static mesh,
// the convoy's landing ship, another plane, the convoy's truck and Biggin Hill's landing-place
// box. The physics reports the contact of that kind on the plane's body and the plane takes it:
// the static mesh ahead and the obstacles covering it crash it (the crash of an obstacle, not
// the terrain's at the nose), planes touching damage each other, and the landing place takes a
// plane coming down shallow onto its runway with the gear down.
TEST_F(CSampleMissionPlaneDamageTest, APlaneFlownIntoEachKindOfObjectMeetsItThroughItsBodyAndTakesItsContact)
{
    enum EOutcome
    {
        CRASHES,      // every part broken, crashing on the obstacle
        DAMAGED_BOTH, // it and the other plane damaged, flying on
        TOUCHES_DOWN, // taken by the landing place
    };
    const struct
    {
        const char* m_szName;
        int m_iKind;
        const char* m_szPlane;
        EOutcome m_eOutcome;
    } cases[] = {
        {"the hangar's static mesh", 0x8, "Enemy_1", CRASHES},
        {"the landing ship", 0x10, "Enemy_2", CRASHES},
        {"another plane", 0x40, "Enemy_4", DAMAGED_BOTH},
        {"the convoy's truck", 0x80, "Enemy_3", CRASHES},
        {"Biggin Hill's landing place", 0x400000, "Coastal_1", TOUCHES_DOWN},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        CVorennaMission& mission = Begin();
        Play(0.5f);
        CBasePlane* pPlane = mission.GetPlane(c.m_szPlane);
        ASSERT_NE(pPlane, nullptr);
        ASSERT_NE(pPlane->GetBody(), nullptr);
        ASSERT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING);
        CAirport* pAirfield = mission.GetPlane("Reserve_1")->GetLandingPlace();
        ASSERT_NE(pAirfield, nullptr);
        CBasePlane* pOther = nullptr;
        OrvexVector3f vDirection(1.0f, 0.0f, 0.0f);
        switch (c.m_iKind)
        {
        case 0x8:
            // 5 west of the hangar's western wall (it stands 20 wide and 8 high on the ground at
            // 10), heading east at half its height.
            pPlane->SetPosition(OrvexVector3f(-1015.0f, 700.0f, 14.0f));
            break;
        case 0x10:
        {
            // 25 off the ship's beam (its hull 15 wide), at the height of its upper hull, heading
            // for it. (A plane set down inside the hull meets none of its walls.)
            CBaseShip* pShip = mission.GetShip("Convoy_LST");
            const OrvexVector3f vAhead = pShip->GetGlobalDirection();
            OrvexVector3f vBeam(-vAhead.y, vAhead.x, 0.0f);
            vBeam = vBeam * (1.0f / vBeam.Length());
            pPlane->SetPosition(pShip->GetGlobalPosition() + vBeam * 25.0f + OrvexVector3f(0.0f, 0.0f, 5.0f));
            vDirection = vBeam * -1.0f;
            break;
        }
        case 0x40:
            // Alongside the other plane of its pair, a unit apart, on its heading.
            pOther = mission.GetPlane("Enemy_5");
            pPlane->SetPosition(pOther->GetGlobalPosition() + OrvexVector3f(1.0f, 0.0f, 0.0f));
            vDirection = pOther->GetGlobalDirection();
            break;
        case 0x80:
            // Low over the truck, its body reaching into the truck's.
            pPlane->SetPosition(mission.GetGroundVehicle("Convoy_Truck")->GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, 1.5f));
            break;
        default:
        {
            // Over the main runway's western part, gear down, a little above it and sinking onto
            // it eastwards.
            OrvexVector3f vStart, vEnd;
            pAirfield->GetRunway(0)->GetStartPoint(vStart);
            pAirfield->GetRunway(0)->GetEndPoint(vEnd);
            vDirection = vEnd - vStart;
            vDirection.z = 0.0f;
            vDirection = vDirection * (1.0f / vDirection.Length());
            vDirection.z = -0.2f;
            pPlane->SetPosition(vStart + (vEnd - vStart) * 0.3f + OrvexVector3f(0.0f, 0.0f, 1.6f));
            pPlane->SetLandingGearPosition(1.0f);
            break;
        }
        }
        pPlane->SetOrientation(vDirection, OrvexVector3f(0.0f, 0.0f, 1.0f));
        const float fBefore = pPlane->GetTotalHitPoints();
        const float fOtherBefore = pOther ? pOther->GetTotalHitPoints() : 0.0f;
        SPlaneWatch watch;
        pPlane->GetBody()->GetCollisionEvent().Add(&watch, &SPlaneWatch::OnCollision);
        pPlane->GetPlaneEvent().Add(&watch, &SPlaneWatch::OnEvent);
        for (int iFrame = 0; iFrame < 10 && !(watch.m_iGroups & c.m_iKind); ++iFrame)
            Play(FRAME_TIME);
        pPlane->GetBody()->GetCollisionEvent().Remove(&watch, &SPlaneWatch::OnCollision);
        pPlane->GetPlaneEvent().Remove(&watch, &SPlaneWatch::OnEvent);
        EXPECT_TRUE(watch.m_iGroups & c.m_iKind) << "the physics reports the contact";
        switch (c.m_eOutcome)
        {
        case CRASHES:
            EXPECT_TRUE(pPlane->IsDestroyed());
            EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_CRASHING);
            EXPECT_TRUE(watch.Heard(SPlaneEventInfo::KIND_CRASH));
            EXPECT_FALSE(watch.Heard(SPlaneEventInfo::KIND_CRASH_AT_NOSE));
            break;
        case DAMAGED_BOTH:
            EXPECT_LT(pPlane->GetTotalHitPoints(), fBefore);
            EXPECT_LT(pOther->GetTotalHitPoints(), fOtherBefore);
            EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING);
            break;
        case TOUCHES_DOWN:
            EXPECT_EQ(pPlane->GetLandingPlace(), pAirfield);
            EXPECT_TRUE(watch.Heard(SPlaneEventInfo::KIND_TOUCHDOWN));
            EXPECT_FLOAT_EQ(pPlane->GetTotalHitPoints(), fBefore) << "a touchdown harms nothing";
            break;
        }
        EndMission();
    }
}
