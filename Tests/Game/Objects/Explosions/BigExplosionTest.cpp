// A vehicle's big explosion: the fire as every explosion model's, and on the vehicle's
// destruction a debris burst from the vehicle's position plus the offset, updated with the
// fire and stopped for good with it.
#include "Game/Objects/Explosions/BigExplosionModel.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/VNManagers/ParticleCache/DebrisEmitterCached.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Tests/Support/ParticleTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Tests how a vehicle's destruction drives its big explosion, from the launch of the debris to the
// removal of the model. The fixture registers two particle types and places one vehicle; each test
// builds its own model on that vehicle and usually sets it off through SetDestroyed rather than
// Start. The destruction launches the debris at once, while later Update calls move the fire and
// the pieces forward. The model is local to the test body, so it goes before the vehicle and the
// particle types it uses.
class CBigExplosionTestVehicle : public CBaseVehicle
{
public:
    SPhysicalState& GetPhysicalState() override { return m_State; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_State; }

private:
    SPhysicalState m_State;
};

class CBigExplosionModelTest : public ::testing::Test
{
protected:
    CBigExplosionModelTest() { m_Vehicle.SetGlobalPosition(OrvexVector3f(100.0f, 200.0f, 10.0f)); }

    CParticleTestTypes m_ParticleTypes{"EPT_VEHICLEFIRE", "EPT_BIGGERPARTICLES"};
    CBigExplosionTestVehicle m_Vehicle;
};

TEST_F(CBigExplosionModelTest, TheDestructionStartsTheFireAndLaunchesTheDebrisAtTheVehiclePlusTheOffset)
{
    CBigExplosionModel model(&m_Vehicle, "EPT_VEHICLEFIRE", "EPT_BIGGERPARTICLES", 6, OrvexVector3f(0.0f, 0.0f, 2.0f),
                             OrvexVector3f(1.0f, 0.0f, 0.0f), 10.0f);
    ASSERT_NE(model.GetDebris(), nullptr);
    ASSERT_EQ(model.GetDebris()->GetPieceCount(), 6);
    EXPECT_EQ(model.GetDebris()->GetPiece(0).m_pEmitter->GetType(), OrvexString("EPT_BIGGERPARTICLES"));
    EXPECT_EQ(model.GetEmitter()->GetType(), OrvexString("EPT_VEHICLEFIRE"));
    EXPECT_FALSE(model.IsDebrisLaunched());
    model.Update(1.0f);
    EXPECT_FALSE(model.GetDebris()->IsRunning()) << "no debris before the destruction";

    // No Update follows before the checks, so the loop below sees the pieces at their launch
    // values, not after some flight.
    m_Vehicle.SetDestroyed(true);
    EXPECT_TRUE(model.IsStarted());
    EXPECT_TRUE(model.IsDebrisLaunched());
    EXPECT_TRUE(model.GetDebris()->IsRunning());
    // The floor lies 2 m below the launch point (10 + 2); every piece starts within the spread.
    EXPECT_FLOAT_EQ(model.GetDebris()->GetFloorOrTimer(), 10.0f);
    for (int i = 0; i < 6; ++i)
    {
        const OrvexVector3f& vAt = model.GetDebris()->GetPiece(i).m_pEmitter->GetGlobalPosition();
        EXPECT_NEAR(vAt.x, 100.0f, CBigExplosionModel::DEBRIS_SPREAD);
        EXPECT_NEAR(vAt.y, 200.0f, CBigExplosionModel::DEBRIS_SPREAD);
        // The height spreads only upwards and by half the sideways spread: the launch point is 10
        // + 2 = 12, so no piece starts below 12.
        EXPECT_GE(vAt.z, 12.0f);
        EXPECT_LE(vAt.z, 12.0f + CBigExplosionModel::DEBRIS_SPREAD * 0.5f);
        const OrvexVector3f& vVelocity = model.GetDebris()->GetPiece(i).m_vVelocity;
        EXPECT_LE(std::fabs(vVelocity.x), CBigExplosionModel::DEBRIS_HORIZONTAL_SPEED);
        EXPECT_GE(vVelocity.z, CBigExplosionModel::DEBRIS_MIN_UP_SPEED);
        EXPECT_LE(vVelocity.z, CBigExplosionModel::DEBRIS_MAX_UP_SPEED);
        EXPECT_LE(model.GetDebris()->GetPiece(i).m_fDelay, CBigExplosionModel::DEBRIS_MAX_DELAY);
    }
}

TEST_F(CBigExplosionModelTest, TheFireAndTheDebrisAreUpdatedTogetherUntilTheBurstIsOver)
{
    CBigExplosionModel model(&m_Vehicle, "EPT_VEHICLEFIRE", "EPT_BIGGERPARTICLES", 3, OrvexVector3f(), OrvexVector3f(), 20.0f);
    m_Vehicle.SetDestroyed(true);
    // The destruction only marks the fire as started; its emitter runs from the next update, so
    // the pause check needs this step.
    model.Update(0.1f);
    EXPECT_FALSE(model.GetEmitter()->IsPaused());
    // Every piece starts within 1.5 s, lands and the burst ends 3 s later; the fire burns on.
    for (int i = 0; i < 150 && model.GetDebris()->IsRunning(); ++i)
        model.Update(0.1f);
    EXPECT_FALSE(model.GetDebris()->IsRunning());
    EXPECT_TRUE(model.GetDebris()->IsFinished());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(model.GetDebris()->GetPiece(i).m_bLanded);
    // At most 0.1 + 150 x 0.1 = 15.1 s have passed, less than the fire's 20 s, so the fire must
    // outlast the burst.
    EXPECT_TRUE(model.IsStarted());
}

TEST_F(CBigExplosionModelTest, WithoutDebrisPiecesOnlyTheFireRuns)
{
    CBigExplosionModel model(&m_Vehicle, "EPT_VEHICLEFIRE", "EPT_BIGGERPARTICLES", 0, OrvexVector3f(), OrvexVector3f(), 10.0f);
    // The debris object exists even with no pieces, so it can be queried without a null check.
    EXPECT_EQ(model.GetDebris()->GetPieceCount(), 0);
    m_Vehicle.SetDestroyed(true);
    model.Update(0.1f);
    EXPECT_FALSE(model.GetEmitter()->IsPaused());
    model.Update(0.1f);
    // With nothing to land, the burst is over after two short updates.
    EXPECT_TRUE(model.GetDebris()->IsFinished());
}

TEST_F(CBigExplosionModelTest, FinishingStopsTheDebrisForGood)
{
    CBigExplosionModel model(&m_Vehicle, "EPT_VEHICLEFIRE", "EPT_BIGGERPARTICLES", 2, OrvexVector3f(), OrvexVector3f(), 10.0f);
    m_Vehicle.SetDestroyed(true);
    // One step of 2 s goes past the 1.5 s within which every piece starts, so Finish meets a burst
    // already under way.
    model.Update(2.0f);
    model.Finish();
    EXPECT_TRUE(model.IsFinished());
    EXPECT_TRUE(model.GetEmitter()->IsPaused());
    EXPECT_TRUE(model.GetDebris()->IsDisabled());
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(model.GetDebris()->GetPiece(i).m_pEmitter->IsPaused());
    // A later start changes neither.
    model.Start(&m_Vehicle);
    // Since a fire begins on an update, a wrongly accepted Start would show only after this one.
    model.Update(0.1f);
    EXPECT_TRUE(model.GetEmitter()->IsPaused());
    EXPECT_TRUE(model.GetDebris()->GetPiece(0).m_pEmitter->IsPaused());
}

// A start while the fire runs does not restart the fire, but launches the debris again.
TEST_F(CBigExplosionModelTest, AStartWhileTheFireRunsLaunchesTheDebrisAgain)
{
    // The 100 s duration keeps the fire burning through the 10 s of updates below, so the later
    // Start meets a running fire.
    CBigExplosionModel model(&m_Vehicle, "EPT_VEHICLEFIRE", "EPT_BIGGERPARTICLES", 1, OrvexVector3f(), OrvexVector3f(), 100.0f);
    m_Vehicle.SetDestroyed(true);
    for (int i = 0; i < 100; ++i)
        model.Update(0.1f);
    // The piece must have landed first, or the cleared flag after Start would prove no new launch.
    ASSERT_TRUE(model.GetDebris()->GetPiece(0).m_bLanded);
    const float fElapsed = model.GetElapsed();
    // Moving the vehicle shows that the second launch reads its position afresh: 500 with no
    // offset, less 2, gives a floor of 498.
    m_Vehicle.SetGlobalPosition(OrvexVector3f(0.0f, 0.0f, 500.0f));
    model.Start(&m_Vehicle);
    EXPECT_EQ(model.GetElapsed(), fElapsed);
    EXPECT_FALSE(model.GetDebris()->GetPiece(0).m_bLanded);
    EXPECT_FLOAT_EQ(model.GetDebris()->GetFloorOrTimer(), 498.0f);
}

TEST_F(CBigExplosionModelTest, TheModelLeavesTheVehicleAndTheCacheWhenDeleted)
{
    const int iEmitters = CParticleCache::GetInstance()->GetEmitterCount();
    {
        CBigExplosionModel model(&m_Vehicle, "EPT_VEHICLEFIRE", "EPT_BIGGERPARTICLES", 4, OrvexVector3f(), OrvexVector3f(), 10.0f);
        // Four debris pieces and the fire take one emitter each, hence 5.
        EXPECT_EQ(CParticleCache::GetInstance()->GetEmitterCount(), iEmitters + 5);
        // Only one of the five emitters hangs on the vehicle; the debris pieces are not its
        // children.
        EXPECT_EQ(m_Vehicle.GetChildrenCount(), 1);
    }
    EXPECT_EQ(CParticleCache::GetInstance()->GetEmitterCount(), iEmitters);
    EXPECT_EQ(m_Vehicle.GetChildrenCount(), 0);
    // There is no expectation here: a handler left behind would be called on a destroyed model.
    m_Vehicle.SetDestroyed(true); // no handler of the deleted model is left
}
} // namespace
