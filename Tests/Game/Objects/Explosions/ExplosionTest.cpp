// The fire of a destroyed object (full, fading, stopped; paused while disabled; again at full
// strength after a revival) and the blast entity (its damage by distance and by ray hit, its
// body's group and life).
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Explosions/ExplosionModel.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxScene.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Tests/Support/ParticleTestTypes.h"

#include <gtest/gtest.h>

using namespace GameObjectsTest;

namespace
{
const CParticleCache::SEmitterRecord& ExplosionTestRecord(const CExplosionModel& model)
{
    const CParticleCache::SEmitterRecord* pRecord = CParticleCache::GetInstance()->GetRecord(model.GetEmitter());
    EXPECT_NE(pRecord, nullptr);
    static const CParticleCache::SEmitterRecord s_None;
    return pRecord ? *pRecord : s_None;
}

// A building-like object with one part and its fire of duration 10, wind (4, 0, 2).
class CExplosionModelTest : public ::testing::Test
{
protected:
    CExplosionModelTest() { m_Object.AddPart(100.0f); }

    CParticleTestTypes m_ParticleTypes{"EPT_BUILDINGFIRE"};
    CPartsObject m_Object;
    CExplosionModel m_Model{&m_Object, "EPT_BUILDINGFIRE", OrvexVector3f(0.0f, 0.0f, 3.0f), OrvexVector3f(4.0f, 0.0f, 2.0f),
                            10.0f};
};
} // namespace

TEST_F(CExplosionModelTest, TheEmitterIsMadeStoppedAsTheOwnersChildAtTheOffset)
{
    ASSERT_NE(m_Model.GetEmitter(), nullptr);
    EXPECT_EQ(m_Model.GetEmitter()->GetParent(), &m_Object);
    EXPECT_EQ(m_Model.GetEmitter()->GetPosition().z, 3.0f);
    EXPECT_EQ(m_Model.GetEmitter()->GetType(), OrvexString("EPT_BUILDINGFIRE"));
    EXPECT_FALSE(ExplosionTestRecord(m_Model).m_bRunning);
    m_Model.Update(1.0f);
    EXPECT_FALSE(ExplosionTestRecord(m_Model).m_bRunning) << "no fire before the destruction";
}

TEST_F(CExplosionModelTest, ABurnOfTenSecondsIsFullToSixFadesToNothingAtTenAndStopsAfter)
{
    m_Object.SetDestroyed(true);
    EXPECT_TRUE(m_Model.IsStarted());
    EXPECT_FALSE(ExplosionTestRecord(m_Model).m_bRunning) << "the emitter starts on the next update";
    struct SCase
    {
        float m_fUntil;     // elapsed after the steps
        bool m_bRunning;
        float m_fIntensity; // expected intensity
        float m_fWindX;
    };
    const SCase aCases[] = {
        {0.5f, true, 1.0f, 4.0f},   {6.0f, true, 1.0f, 4.0f},  {8.0f, true, 0.5f, 2.0f},
        {10.0f, true, 0.0f, 0.0f},  {10.5f, false, 0.0f, 0.0f},
    };
    float fElapsed = 0.0f;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_fUntil);
        while (fElapsed < c.m_fUntil - 1e-3f)
        {
            m_Model.Update(0.25f);
            fElapsed += 0.25f;
        }
        EXPECT_EQ(ExplosionTestRecord(m_Model).m_bRunning, c.m_bRunning);
        EXPECT_NEAR(m_Model.GetIntensity(), c.m_fIntensity, 1e-4f);
        EXPECT_NEAR(m_Model.GetWind().x, c.m_fWindX, 1e-4f);
        EXPECT_NEAR(m_Model.GetWind().z, c.m_fWindX / 2.0f, 1e-4f);
    }
    EXPECT_NEAR(ExplosionTestRecord(m_Model).m_fIntensity, 0.0f, 1e-4f);
    EXPECT_FALSE(m_Model.IsStarted());
}

TEST_F(CExplosionModelTest, DisablingPausesTheFireAndEnablingWithinTheDurationResumesIt)
{
    m_Object.SetDestroyed(true);
    m_Model.Update(1.0f);
    m_Model.SetEnabled(false);
    EXPECT_FALSE(ExplosionTestRecord(m_Model).m_bRunning);
    m_Model.Update(1.0f);
    EXPECT_FALSE(ExplosionTestRecord(m_Model).m_bRunning);
    m_Model.SetEnabled(true);
    EXPECT_TRUE(ExplosionTestRecord(m_Model).m_bRunning);
    // Enabling an object that never burnt shows no fire.
    CPartsObject other;
    other.AddPart(10.0f);
    CExplosionModel idle(&other, "EPT_BUILDINGFIRE", OrvexVector3f(), OrvexVector3f(), 10.0f);
    idle.SetEnabled(true);
    EXPECT_FALSE(ExplosionTestRecord(idle).m_bRunning);
}

TEST_F(CExplosionModelTest, ARevivedObjectDestroyedAgainBurnsAtFullStrength)
{
    m_Object.SetDestroyed(true);
    for (int i = 0; i < 50; ++i)
        m_Model.Update(0.25f);
    ASSERT_FALSE(m_Model.IsStarted());
    m_Object.SetHitPoints(0.0f);  // the parts follow the destruction
    m_Object.SetHitPoints(50.0f); // revived
    ASSERT_FALSE(m_Object.IsDestroyed());
    m_Object.SetDestroyed(true);
    m_Model.Update(0.25f);
    EXPECT_TRUE(ExplosionTestRecord(m_Model).m_bRunning);
    EXPECT_EQ(m_Model.GetIntensity(), 1.0f);
    EXPECT_EQ(ExplosionTestRecord(m_Model).m_fIntensity, 1.0f);
    EXPECT_EQ(ExplosionTestRecord(m_Model).m_vWind.x, 4.0f);
}

TEST_F(CExplosionModelTest, AFinishedModelNeverStartsAgainAndARunningStartChangesNothing)
{
    m_Object.SetDestroyed(true);
    m_Model.Update(7.0f);
    const float fIntensity = m_Model.GetIntensity();
    m_Model.Start(&m_Object); // running: nothing
    EXPECT_EQ(m_Model.GetElapsed(), 7.0f);
    EXPECT_EQ(m_Model.GetIntensity(), fIntensity);
    m_Model.Finish();
    EXPECT_TRUE(m_Model.IsFinished());
    EXPECT_FALSE(ExplosionTestRecord(m_Model).m_bRunning);
    m_Model.Start(&m_Object);
    m_Model.Update(1.0f);
    EXPECT_FALSE(ExplosionTestRecord(m_Model).m_bRunning);
}

TEST_F(CExplosionModelTest, TheModelLeavesTheOwnerAndItsEventWhenDeleted)
{
    const int iEmitters = CParticleCache::GetInstance()->GetEmitterCount();
    {
        CExplosionModel model(&m_Object, "EPT_BUILDINGFIRE", OrvexVector3f(), OrvexVector3f(), 5.0f);
        EXPECT_EQ(CParticleCache::GetInstance()->GetEmitterCount(), iEmitters + 1);
    }
    EXPECT_EQ(CParticleCache::GetInstance()->GetEmitterCount(), iEmitters);
    EXPECT_EQ(m_Object.GetChildrenCount(), 1); // the fixture's own fire only
    m_Object.SetDestroyed(true);               // no handler of the deleted model is left
    EXPECT_TRUE(m_Model.IsStarted());
}

TEST(Entity3DExplosion, DamageAtFallsToHalfAtTheDamageRadiusAndToNothingBeyond)
{
    CEntity3D source;
    CEntity3DExplosion explosion;
    explosion.Setup(&source, 10.0f, 100.0f, false, nullptr);
    struct SCase
    {
        float m_fDistance;
        float m_fDamage;
    };
    for (const SCase& c : {SCase{0.0f, 100.0f}, SCase{14.1f, 50.0f}, SCase{20.0f, 0.0f}})
    {
        SCOPED_TRACE(c.m_fDistance);
        EXPECT_NEAR(explosion.DamageAt(OrvexVector3f(c.m_fDistance, 0.0f, 0.0f)), c.m_fDamage, 1e-3f);
    }
}

TEST(Entity3DExplosion, ARayHitWithinTheDamageRadiusDamagesAndOneBeyondItDoesNot)
{
    CEntity3D source;
    CEntity3DExplosion explosion;
    explosion.Setup(&source, 10.0f, 100.0f, false, nullptr);
    EXPECT_NEAR(explosion.GetDamageRadius(), 14.1f, 1e-5f);
    struct SCase
    {
        bool m_bHit;
        float m_fDistance;
        float m_fDamage;
    };
    for (const SCase& c : {SCase{true, 7.05f, 87.5f}, SCase{true, 15.0f, 0.0f}, SCase{true, 14.1f, 50.0f},
                           SCase{false, 0.0f, 100.0f}})
    {
        SCOPED_TRACE(c.m_fDistance);
        EXPECT_NEAR(explosion.DamageFromRayHit(c.m_bHit, c.m_fDistance), c.m_fDamage, 1e-3f);
    }
}

TEST(Entity3DExplosion, AShapeTakesTheDamageOfWhereTheBlastFirstMeetsIt)
{
    // A blast of radius 10 (damage radius 14.1) and strength 100 at the origin; a physics box
    // 2 long in x, placed at a position, its corners relative to that position.
    CVNPhysXManager manager;
    CEntity3D source;
    struct SCase
    {
        const char* m_szName;
        float m_fPositionX;
        float m_fMinX; // of the box, from its position; the box is 2 long
        float m_fDamage;
    };
    for (const SCase& c : {SCase{"near face at 7.05", 8.05f, -1.0f, 87.5f},
                           SCase{"near face at 15, beyond the radius", 16.0f, -1.0f, 0.0f},
                           SCase{"the centre inside the box", 0.5f, -1.0f, 100.0f},
                           SCase{"far away, the ray longer than the distance", 41.0f, -1.0f, 0.0f},
                           // The position ahead at 5, the box itself behind the blast from -10 to
                           // -8: the ray away from the position meets it at 8.
                           SCase{"the box behind the blast", 5.0f, -15.0f, 83.904f}})
    {
        SCOPED_TRACE(c.m_szName);
        CPhysXBox box(OrvexVector3f(c.m_fMinX, -1.0f, -1.0f), OrvexVector3f(c.m_fMinX + 2.0f, 1.0f, 1.0f),
                      OrvexVector3f(c.m_fPositionX, 0.0f, 0.0f), true);
        manager.GetScene()->simulate(1.0f / 60.0f);
        manager.Update(1.0f / 60.0f);
        CEntity3DExplosion explosion;
        explosion.Setup(&source, 10.0f, 100.0f, false, nullptr);
        explosion.Update(1.0f / 60.0f);
        EXPECT_NEAR(explosion.DamageToObject(&box), c.m_fDamage, 1e-2f);
    }
}

namespace
{
// A blast's world: the mission's physics, and a frame that steps the scene, lets the physics
// manager deliver the step's contacts and then updates the blast (as the mission does).
class CExplosionBodyTest : public ::testing::Test
{
protected:
    static constexpr float FRAME = 1.0f / 60.0f; // s

    void Frame(CEntity3DExplosion& explosion)
    {
        m_Manager.GetScene()->simulate(FRAME);
        m_Manager.Update(FRAME);
        explosion.Update(FRAME);
    }
    // The half extents the body's box has in the physics scene.
    static NxVec3 BoxHalfExtents(const CEntity3DExplosion& explosion)
    {
        NxActor* pActor = explosion.GetBody()->GetActor(0);
        return pActor ? pActor->getShapes()[0]->getDimensions() : NxVec3(-1.0f, -1.0f, -1.0f);
    }

    CTuning m_Tuning{1.0f, 1.0f, 1.0f}; // no friendly-fire or AI-against-AI reduction
    CVNPhysXManager m_Manager;
    CEntity3D m_Source;
};

// An object that hears of blasts through a body of its own: a 2 m box in the ground
// vehicles' group (which meets blasts) listening for them. Its body is simulated: the physics
// reports contacts of pairs in which one body moves under it, and the blast's is frozen.
class CBlastTarget
{
public:
    explicit CBlastTarget(const OrvexVector3f& vPosition)
        : m_Body(OrvexVector3f(-1.0f, -1.0f, -1.0f), OrvexVector3f(1.0f, 1.0f, 1.0f), OrvexVector3f(), false)
    {
        m_Object.AddPart(1000.0f);
        m_Object.SetGlobalPosition(vPosition);
        m_Body.SetUserData(static_cast<CEntity3D*>(&m_Object));
        m_Body.SetGroup(GROUND_VEHICLE_GROUP);
        m_Body.SetMask(CInteractiveObject::EXPLOSION_GROUP);
        CInteractiveObject* pObject = &m_Object;
        m_Body.GetCollisionEvent().Add(pObject, &CInteractiveObject::OnObjectCollision);
        m_Object.GetCollisional()->AddObject(&m_Body);
        SPhysicSimulationParams params;
        m_Body.StartPhysicSimulation(params);
    }
    ~CBlastTarget() { m_Object.GetCollisional()->RemoveAllObjects(); }
    float Damage() const { return 1000.0f - m_Object.GetTotalHitPoints(); }

    static constexpr int GROUND_VEHICLE_GROUP = 0x80;
    CPartsObject m_Object;
    CPhysXInteractiveCollisionalObject m_Body;
};
} // namespace

TEST_F(CExplosionBodyTest, TheBodyIsACubeOfTheRadiusInTheGroupOfItsKindForFiveUpdates)
{
    for (bool bKind : {false, true})
    {
        SCOPED_TRACE(bKind);
        m_Source.SetGlobalPosition(OrvexVector3f(5.0f, 6.0f, 7.0f));
        CEntity3DExplosion explosion;
        ASSERT_NE(explosion.GetBody(), nullptr);
        EXPECT_EQ(explosion.GetBody()->GetUserData(), static_cast<void*>(static_cast<CEntity3D*>(&explosion)));
        EXPECT_EQ(explosion.GetBodyGroup(), 0);
        explosion.Setup(&m_Source, 8.0f, 50.0f, bKind, nullptr);
        EXPECT_FALSE(explosion.IsBodyLive());
        int iLiveUpdates = 0;
        for (int i = 0; i < 6; ++i)
        {
            Frame(explosion);
            if (i == 0)
            {
                EXPECT_EQ(explosion.GetBodyGroup(), bKind ? 0x80000 : 0x40000);
                EXPECT_EQ(explosion.GetGlobalPosition().y, 6.0f);
                EXPECT_EQ(explosion.GetCollisional()->GetObject(0), explosion.GetBody());
            }
            if (i == 1)
            {
                // The corners took effect at the step after the first update.
                EXPECT_EQ(BoxHalfExtents(explosion).x, 8.0f);
                EXPECT_EQ(explosion.GetBody()->GetPosition().z, 7.0f);
            }
            iLiveUpdates += explosion.IsBodyLive() ? 1 : 0;
        }
        EXPECT_EQ(iLiveUpdates, 5);
        EXPECT_EQ(explosion.GetFramesLeft(), -1);
        EXPECT_EQ(explosion.GetBodyGroup(), 0);
        EXPECT_EQ(explosion.GetCollisional()->GetObjectsCount(), 0);
        Frame(explosion);
        EXPECT_EQ(BoxHalfExtents(explosion).x, 0.0f) << "the finished blast's box shrinks to nothing";
    }
}

TEST_F(CExplosionBodyTest, DeactivateTakesTheBodyOutOnceAndASecondCallDoesNothing)
{
    CEntity3DExplosion explosion;
    explosion.Setup(&m_Source, 8.0f, 50.0f, false, nullptr);
    Frame(explosion);
    explosion.Deactivate();
    EXPECT_FALSE(explosion.IsBodyLive());
    EXPECT_EQ(explosion.GetCollisional()->GetObjectsCount(), 0);
    EXPECT_EQ(explosion.GetFramesLeft(), -1);
    explosion.Deactivate();
    EXPECT_EQ(explosion.GetFramesLeft(), -1);
    Frame(explosion);
    EXPECT_EQ(explosion.GetFramesLeft(), -1);
    EXPECT_EQ(BoxHalfExtents(explosion).x, 0.0f);
    EXPECT_EQ(explosion.GetStrength(), 50.0f) << "Deactivate leaves the blast's values to the manager's reset";
}

TEST_F(CExplosionBodyTest, ABlastDamagesTheObjectInsideItsBoxOnceAndNothingOutside)
{
    // Radius 10 (damage radius 14.1), strength 100 at the origin: the object 5 away is inside
    // the box and takes 100 x (1 - 0.5 (5 / 14.1)^2); the one 30 away is outside.
    CBlastTarget inside(OrvexVector3f(5.0f, 0.0f, 0.0f));
    CBlastTarget outside(OrvexVector3f(30.0f, 0.0f, 0.0f));
    CEntity3DExplosion explosion;
    explosion.Setup(&m_Source, 10.0f, 100.0f, false, nullptr);
    int iUpdates = 0;
    while (explosion.GetFramesLeft() >= 0 && iUpdates < 10)
    {
        Frame(explosion);
        ++iUpdates;
    }
    EXPECT_NEAR(inside.Damage(), 100.0f * (1.0f - 0.5f * (5.0f / 14.1f) * (5.0f / 14.1f)), 0.01f);
    EXPECT_EQ(outside.Damage(), 0.0f);
    EXPECT_LT(iUpdates, 6) << "the first object damaged ends the blast";
    EXPECT_FALSE(explosion.IsBodyLive());
    for (int i = 0; i < 5; ++i)
        Frame(explosion);
    EXPECT_NEAR(inside.Damage(), 93.71f, 0.01f) << "one blast damages once";
}

TEST_F(CExplosionBodyTest, ABlastOfTheOtherKindOrOneThatHasEndedDamagesNothing)
{
    struct SCase
    {
        const char* m_szName;
        bool m_bKind;
        int m_iUpdatesBeforeTheObject; // the object is placed after these updates
    };
    for (const SCase& c : {SCase{"kind true: a group the object does not listen for", true, 0},
                           SCase{"placed after the blast's five updates", false, 6}})
    {
        SCOPED_TRACE(c.m_szName);
        CEntity3DExplosion explosion;
        explosion.Setup(&m_Source, 10.0f, 100.0f, c.m_bKind, nullptr);
        for (int i = 0; i < c.m_iUpdatesBeforeTheObject; ++i)
            Frame(explosion);
        CBlastTarget target(OrvexVector3f(3.0f, 0.0f, 0.0f));
        for (int i = 0; i < 8; ++i)
            Frame(explosion);
        EXPECT_EQ(target.Damage(), 0.0f);
    }
}
