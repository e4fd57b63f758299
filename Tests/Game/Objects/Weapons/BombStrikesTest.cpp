// Bombs striking what lies below them through the physics, frame by frame as the game runs them:
// a balloon (the air vehicles' group, which the scene keeps apart from the bombs' and the
// manager hears by overlap), the ground and the water. Each bomb first leaves the body of its
// own plane, whose rack lies inside it.
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Vehicles/BaseAirVehicle.h"
#include "Game/Objects/Weapons/Bombs/BombBullet.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Objects/Tracers/FlatGroundTestWorld.h"
#include "Tests/Game/Objects/Vehicles/VehicleTestSupport.h"
#include "Tests/Game/Objects/Weapons/HeavyWeaponsTestSupport.h"
#include "Tests/Support/ParticleTestTypes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace WeaponsTest;

namespace
{
class CBombStrikesTest : public VehicleTest::CVehicleTest
{
protected:
    CParticleTestTypes m_ParticleTypes{"EPT_BOMBEXPLOSION", "EPT_BOMBEXPLOSION_WATER", "EPT_SHIP_TRAIL",
                                       "EPT_VEHICLE_DUST", "EPT_VEHICLEFIRE"};
    CHeavyTuning m_Tuning;
    GameObjectsTest::CTestMission m_Mission;
    CSoundRecord m_Sounds;
    // A carrier hovering at the height, its body (a plane's) around its bomb rack.
    CTestCarrier m_Plane;
    std::unique_ptr<CPhysXBox> m_pPlaneBody;
    std::unique_ptr<CBombWeapon> m_pRack;
    std::unique_ptr<CBombBullet> m_pBomb; // made with the mission's physics

    void Carry(float fHeight)
    {
        m_Plane.Place(OrvexVector3f(0.0f, 0.0f, fHeight));
        m_pPlaneBody = std::make_unique<CPhysXBox>(OrvexVector3f(-5, -5, -2), OrvexVector3f(5, 5, 2), OrvexVector3f(), false);
        m_pPlaneBody->SetUserData(static_cast<CEntity3D*>(&m_Plane));
        m_pPlaneBody->SetGroup(0x40);
        m_Plane.GetCollisional()->AddObject(m_pPlaneBody.get());
        if (!m_pBomb)
            m_pBomb = std::make_unique<CBombBullet>();
        m_pRack = std::make_unique<CBombWeapon>(&m_Plane);
        m_pRack->AddMountPoint(OrvexVector3f(), 0);
        m_pRack->Update(0.1f);
        Frame(0.0f);
    }
    void Drop()
    {
        m_pRack->GetFiredEvent().Bind(this, &CBombStrikesTest::LaunchOnFire);
        m_pRack->Fire();
        m_pRack->GetFiredEvent().Unbind();
    }
    void LaunchOnFire(IWeapon* pWeapon) { m_pBomb->Launch(pWeapon); }
    // A frame as the game runs it: the bomb falls, the entities hand their places to their
    // collision sets, the physics steps and delivers its contacts.
    void Frame(float fDt = VehicleTest::VEHICLE_TEST_FRAME)
    {
        if (fDt > 0.0f && m_pBomb)
            m_pBomb->Update(fDt);
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        PhysicsFrame();
    }
    // Frames until the bomb explodes (at most 10 s).
    void FallUntilItStrikes()
    {
        for (int i = 0; i < 600 && m_pBomb->GetState() == 1; ++i)
            Frame();
    }
    void TearDown() override
    {
        m_Plane.GetCollisional()->RemoveAllObjects();
        m_pBomb.reset();
        m_pRack.reset();
        m_pPlaneBody.reset();
        CParticleCache::GetInstance()->DeleteTemporaryEmitters();
        VehicleTest::CVehicleTest::TearDown();
    }
};
} // namespace

// Dropped from its plane (its rack inside the plane's body) over a balloon, the bomb keeps its
// box live past its own plane and bursts on the balloon: the balloon takes the hit, the blast
// knows what it struck and the bomb's ground effect stays off.
TEST_F(CBombStrikesTest, ABombLeavingItsPlaneStrikesTheBalloonBelow)
{
    auto pBalloon = std::make_unique<CBaseAirVehicle>(0);
    pBalloon->SetPosition(OrvexVector3f(0.0f, 0.0f, 100.0f));
    pBalloon->SetVehicleScale(OrvexVector3f(1.0f, 1.0f, 1.0f));
    pBalloon->SetDescription(Desc(60.0f));
    Carry(150.0f);
    Drop();
    FallUntilItStrikes();
    ASSERT_EQ(m_pBomb->GetState(), 2) << "exploded on the balloon";
    EXPECT_EQ(m_pBomb->GetHitObject(), pBalloon.get());
    EXPECT_GT(m_pBomb->GetGlobalPosition().z, 95.0f) << "at the balloon, not below it";
    ASSERT_EQ(m_Mission.m_Explosions.GetRunningCount(), 1);
    EXPECT_EQ(m_Mission.m_Explosions.GetRunning(0)->GetTarget(), pBalloon.get()) << "the blast knows what it struck";
    Frame();
    Frame();
    EXPECT_EQ(m_pBomb->GetState(), 4);
    EXPECT_EQ(m_pBomb->GetImpactEmitter(), m_pBomb->GetLandEmitter()) << "an object struck: the land's effect";
    EXPECT_TRUE(m_pBomb->GetImpactEmitter()->IsPaused()) << "no ground effect in the air";
    EXPECT_EQ(m_Sounds.CountOf("torpedo explosion/1000kg bomb hits object"), 1) << "the balloon, not its own plane";
}

// Dropped over the ground it bursts where it strikes it, raising dust; over the water it bursts
// with the water's explosion and raises spray.
TEST_F(CBombStrikesTest, ABombStrikingTheGroundRaisesDustAndTheWaterSpray)
{
    for (const bool bWater : {false, true})
    {
        SCOPED_TRACE(bWater ? "water" : "ground");
        std::unique_ptr<TracerTest::CFlatGroundTestWorld> pGround;
        std::unique_ptr<CPhysXWaterCollisionalObject> pWater;
        if (bWater)
        {
            const float afPosition[3] = {0.0f, 0.0f, 0.0f};
            VisMirrorManager_cl::CreatePlanarWater(afPosition, 400.0f, 400.0f);
            pWater = std::make_unique<CPhysXWaterCollisionalObject>();
            pWater->SetGroup(0x4);
        }
        else
            pGround = std::make_unique<TracerTest::CFlatGroundTestWorld>(
                1000.0f, 0.0f, TracerTest::CFlatGroundTestWorld::EPhysics::TESTS);
        CParticleCache* pCache = CParticleCache::GetInstance();
        pCache->DeleteTemporaryEmitters();
        Carry(60.0f);
        Drop();
        FallUntilItStrikes();
        ASSERT_EQ(m_pBomb->GetState(), 2);
        EXPECT_EQ(m_pBomb->GetHitObject(), nullptr);
        EXPECT_LT(m_pBomb->GetGlobalPosition().z, 10.0f);
        EXPECT_EQ(pCache->GetTemporaryEmitterCount(), 1) << "the dust or the spray of the strike";
        EXPECT_EQ(m_pBomb->GetImpactEmitter(), bWater ? m_pBomb->GetWaterEmitter() : m_pBomb->GetLandEmitter());
        EXPECT_EQ(m_Sounds.CountOf(bWater ? "torpedo explosion/1000kg bomb hits water"
                                          : "torpedo explosion/1000kg bomb hits ground"),
                  1);
        m_Plane.GetCollisional()->RemoveAllObjects();
        m_pBomb->Deactivate();
        pWater.reset();
        pGround.reset();
        VisMirrorManager_cl::RemoveAllMirrors();
        m_Sounds.m_vEvents.clear();
    }
}

// A player's bomb is released on the bomb sight's last prediction, which may be stale: taken over
// the sea beyond the coast, then the plane flew on over the land and let go. The bomb strikes the
// ground and bursts as what it struck, with the land's effect and sound, not the water's it was
// released for.
TEST_F(CBombStrikesTest, ABombReleasedForTheWaterThatStrikesTheGroundBurstsAsOnLand)
{
    TracerTest::CFlatGroundTestWorld ground(100.0f, 0.0f, TracerTest::CFlatGroundTestWorld::EPhysics::TESTS);
    m_Plane.GetDesc().m_iPlayer = 1;
    Carry(60.0f);
    m_Plane.Place(OrvexVector3f(500.0f, 0.0f, 60.0f));
    ASSERT_TRUE(m_pRack->PredictImpact().m_bWater) << "the sight over the sea";
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 60.0f));
    Frame(0.0f);
    Drop();
    EXPECT_FALSE(m_pBomb->IsOverLand()) << "released for the water";
    FallUntilItStrikes();
    ASSERT_EQ(m_pBomb->GetState(), 2);
    EXPECT_EQ(m_pBomb->GetHitObject(), nullptr);
    EXPECT_TRUE(m_pBomb->IsOverLand());
    EXPECT_EQ(m_pBomb->GetImpactEmitter(), m_pBomb->GetLandEmitter());
    EXPECT_EQ(m_Sounds.CountOf("torpedo explosion/1000kg bomb hits ground"), 1);
    EXPECT_EQ(m_Sounds.CountOf("torpedo explosion/1000kg bomb hits water"), 0);
    m_Plane.GetCollisional()->RemoveAllObjects();
    m_pBomb->Deactivate();
}
