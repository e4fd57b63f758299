// The fire of a destroyed object (full, fading, stopped; paused while disabled; again at full
// strength after a revival) and the blast entity (its damage by distance and by ray hit, its
// body's group and life).
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Explosions/ExplosionModel.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/PhysX/NxScene.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"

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

TEST(Entity3DExplosion, TheBodyIsLiveForFiveUpdatesInTheGroupOfItsKind)
{
    for (bool bKind : {false, true})
    {
        SCOPED_TRACE(bKind);
        CEntity3D source;
        source.SetGlobalPosition(OrvexVector3f(5.0f, 6.0f, 7.0f));
        CEntity3DExplosion explosion;
        EXPECT_EQ(explosion.GetBodyGroup(), 0);
        explosion.Setup(&source, 8.0f, 50.0f, bKind, nullptr);
        EXPECT_FALSE(explosion.IsBodyLive());
        int iLiveUpdates = 0;
        for (int i = 0; i < 6; ++i)
        {
            explosion.Update(0.02f);
            if (i == 0)
            {
                EXPECT_EQ(explosion.GetBodyGroup(), bKind ? 0x80000 : 0x40000);
                EXPECT_EQ(explosion.GetBodyMax().x, 8.0f);
                EXPECT_EQ(explosion.GetBodyMin().z, -8.0f);
                EXPECT_EQ(explosion.GetGlobalPosition().y, 6.0f);
            }
            iLiveUpdates += explosion.IsBodyLive() ? 1 : 0;
        }
        EXPECT_EQ(iLiveUpdates, 5);
        EXPECT_EQ(explosion.GetFramesLeft(), -1);
        EXPECT_EQ(explosion.GetBodyGroup(), 0);
    }
}

TEST(Entity3DExplosion, DeactivateEndsTheBodyOnceAndASecondCallDoesNothing)
{
    CEntity3D source;
    CEntity3DExplosion explosion;
    explosion.Setup(&source, 8.0f, 50.0f, false, nullptr);
    explosion.Update(0.02f);
    explosion.Deactivate();
    EXPECT_FALSE(explosion.IsBodyLive());
    EXPECT_EQ(explosion.GetBodyMax().x, 0.0f);
    EXPECT_EQ(explosion.GetFramesLeft(), -1);
    explosion.Deactivate();
    EXPECT_EQ(explosion.GetFramesLeft(), -1);
    explosion.Update(0.02f);
    EXPECT_EQ(explosion.GetFramesLeft(), -1);
    EXPECT_EQ(explosion.GetStrength(), 50.0f) << "Deactivate leaves the blast's values to the manager's reset";
}
