// Debris bursts: pieces made stopped, drawn in the documented order, started after their
// delays, flying a ballistic path, landing 2 m below the start height, the burst over 3 s
// after the last landing, and nothing once stopped.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/VNManagers/ParticleCache/DebrisEmitterCached.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace
{
float DebrisTestDraw(float fMin, float fMax)
{
    return static_cast<float>(MsvcRand()) / static_cast<float>(MSVC_RAND_MAX) * (fMax - fMin) + fMin;
}

// The pieces' type in the game data, so that the cache registers their emitters.
class CDebrisEmitterCachedTest : public ::testing::Test
{
protected:
    CDebrisEmitterCachedTest() : m_Types(CGlobalData::GetInstance()->m_gameData.GetParticles()), m_iTypes(m_Types.GetCount())
    {
        SParticleConfig type;
        type.m_sName = "EPT_BIGGERPARTICLES";
        m_Types.PushBack(type);
    }
    ~CDebrisEmitterCachedTest() override
    {
        while (m_Types.GetCount() > m_iTypes)
            m_Types.RemoveAt(m_Types.GetCount() - 1);
    }

    ParticlesVector& m_Types;
    int m_iTypes;
};

// One piece straight up from z = 100 at 10 m/s under -9 m/s^2, no delay, no spread.
CDebrisEmitterCached DebrisTestStraightUp(int iPieces = 1)
{
    return CDebrisEmitterCached("EPT_BIGGERPARTICLES", iPieces, OrvexVector3f(0.0f, 0.0f, 0.0f), 0.0f, 10.0f, 10.0f, -9.0f,
                                0.0f, 0.0f, 1.0f);
}

TEST_F(CDebrisEmitterCachedTest, ANewEmitterIsIdleWithItsPiecesStoppedAndRegistered)
{
    const int iEmitters = CParticleCache::GetInstance()->GetEmitterCount();
    {
        CDebrisEmitterCached debris("EPT_BIGGERPARTICLES", 4, OrvexVector3f(), 20.0f, 10.0f, 20.0f, -9.0f, 5.0f, 1.5f, 1.0f);
        EXPECT_FALSE(debris.IsRunning());
        EXPECT_TRUE(debris.IsFinished());
        ASSERT_EQ(debris.GetPieceCount(), 4);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE(debris.GetPiece(i).m_pEmitter->IsPaused());
            EXPECT_EQ(debris.GetPiece(i).m_pEmitter->GetType(), OrvexString("EPT_BIGGERPARTICLES"));
        }
        EXPECT_EQ(CParticleCache::GetInstance()->GetEmitterCount(), iEmitters + 4);
        // The update of an idle emitter does nothing.
        debris.Update(1.0f);
        EXPECT_FALSE(debris.IsRunning());
    }
    EXPECT_EQ(CParticleCache::GetInstance()->GetEmitterCount(), iEmitters);
    EXPECT_EQ(CDebrisEmitterCached("EPT_BIGGERPARTICLES", -3, OrvexVector3f(), 1, 1, 1, -9, 1, 1, 1).GetPieceCount(), 0);
}

// Delay, velocity z, y, x, start offset z, y, x: one draw each, in that order.
TEST_F(CDebrisEmitterCachedTest, EachPieceDrawsDelayVelocityAndOffsetInOrder)
{
    CDebrisEmitterCached debris("EPT_BIGGERPARTICLES", 3, OrvexVector3f(1.0f, 2.0f, 3.0f), 20.0f, 10.0f, 20.0f, -9.0f, 5.0f,
                                1.5f, 1.0f);
    MsvcSrand(77);
    debris.Start(OrvexVector3f(100.0f, 200.0f, 50.0f));
    MsvcSrand(77);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const CDebrisEmitterCached::SPiece& piece = debris.GetPiece(i);
        EXPECT_FLOAT_EQ(piece.m_fDelay, DebrisTestDraw(0.0f, 1.5f));
        EXPECT_FLOAT_EQ(piece.m_vVelocity.z, DebrisTestDraw(10.0f, 20.0f));
        EXPECT_FLOAT_EQ(piece.m_vVelocity.y, DebrisTestDraw(-20.0f, 20.0f));
        EXPECT_FLOAT_EQ(piece.m_vVelocity.x, DebrisTestDraw(-20.0f, 20.0f));
        const float fZ = DebrisTestDraw(0.0f, 2.5f);
        const float fY = DebrisTestDraw(-5.0f, 5.0f);
        const float fX = DebrisTestDraw(-5.0f, 5.0f);
        const OrvexVector3f& vAt = piece.m_pEmitter->GetGlobalPosition();
        EXPECT_FLOAT_EQ(vAt.x, 101.0f + fX);
        EXPECT_FLOAT_EQ(vAt.y, 202.0f + fY);
        EXPECT_FLOAT_EQ(vAt.z, 53.0f + fZ);
        EXPECT_TRUE(piece.m_pEmitter->IsPaused());
        EXPECT_FALSE(piece.m_bLanded);
    }
    EXPECT_TRUE(debris.IsRunning());
    EXPECT_FALSE(debris.IsFinished());
    // The floor is 2 m below the position given, the offset not counted.
    EXPECT_FLOAT_EQ(debris.GetFloorOrTimer(), 48.0f);
}

TEST_F(CDebrisEmitterCachedTest, APieceStartsAfterItsDelayAndOnlyThenMoves)
{
    CDebrisEmitterCached debris("EPT_BIGGERPARTICLES", 1, OrvexVector3f(), 0.0f, 10.0f, 10.0f, -9.0f, 0.0f, 0.0f, 2.0f);
    debris.Start(OrvexVector3f(0.0f, 0.0f, 100.0f));
    const CDebrisEmitterCached::SPiece& piece = debris.GetPiece(0);
    EXPECT_FLOAT_EQ(piece.m_fDelay, 0.0f);
    // Delay 0: the first update with a positive step starts it where it is.
    debris.Update(0.0f);
    EXPECT_TRUE(piece.m_pEmitter->IsPaused());
    debris.Update(0.05f);
    EXPECT_FALSE(piece.m_pEmitter->IsPaused());
    EXPECT_FLOAT_EQ(piece.m_pEmitter->GetGlobalPosition().z, 100.0f);
    // Then it moves by the scaled step (2 x 0.05 s): speed 10 - 0.9, height + 9.1 x 0.1.
    debris.Update(0.05f);
    EXPECT_FLOAT_EQ(piece.m_vVelocity.z, 9.1f);
    EXPECT_FLOAT_EQ(piece.m_pEmitter->GetGlobalPosition().z, 100.91f);
}

TEST_F(CDebrisEmitterCachedTest, APieceLandsBelowTwoMetresUnderTheStartAndTheBurstEndsThreeSecondsLater)
{
    CDebrisEmitterCached debris = DebrisTestStraightUp();
    debris.Start(OrvexVector3f(0.0f, 0.0f, 100.0f));
    const CDebrisEmitterCached::SPiece& piece = debris.GetPiece(0);
    debris.Update(0.01f); // started
    float fHighest = 0.0f;
    int iUpdates = 0;
    while (!piece.m_bLanded && iUpdates < 10000)
    {
        const float fBefore = piece.m_pEmitter->GetGlobalPosition().z;
        ASSERT_GE(fBefore, 98.0f) << "flying below the floor";
        EXPECT_FALSE(piece.m_pEmitter->IsPaused());
        debris.Update(0.01f);
        fHighest = std::max(fHighest, piece.m_pEmitter->GetGlobalPosition().z);
        ++iUpdates;
    }
    ASSERT_TRUE(piece.m_bLanded);
    EXPECT_LT(piece.m_pEmitter->GetGlobalPosition().z, 98.0f);
    EXPECT_TRUE(piece.m_pEmitter->IsPaused());
    // Up 10^2 / (2 x 9) = 5.56 m, a little less in steps of 0.01 s (the speed changes first).
    EXPECT_NEAR(fHighest, 105.5f, 0.1f);
    // About (10 + sqrt(100 + 36)) / 9 = 2.41 s of flight.
    EXPECT_NEAR(iUpdates * 0.01f, 2.41f, 0.03f);
    EXPECT_TRUE(debris.IsRunning());
    EXPECT_FALSE(debris.IsFinished());

    debris.Update(0.5f); // every piece landed: finished, the timer counts from 0
    EXPECT_TRUE(debris.IsFinished());
    EXPECT_FLOAT_EQ(debris.GetFloorOrTimer(), 0.5f);
    debris.Update(2.5f);
    EXPECT_TRUE(debris.IsRunning()) << "3 s exactly is not over 3 s";
    debris.Update(0.01f);
    EXPECT_FALSE(debris.IsRunning());
    EXPECT_TRUE(debris.IsFinished());
}

TEST_F(CDebrisEmitterCachedTest, AStoppedEmitterNeitherStartsNorMovesAgain)
{
    CDebrisEmitterCached debris = DebrisTestStraightUp(2);
    debris.Start(OrvexVector3f(0.0f, 0.0f, 100.0f));
    debris.Update(0.1f);
    ASSERT_FALSE(debris.GetPiece(0).m_pEmitter->IsPaused());
    debris.Stop();
    EXPECT_TRUE(debris.IsDisabled());
    EXPECT_TRUE(debris.GetPiece(0).m_pEmitter->IsPaused());
    EXPECT_TRUE(debris.GetPiece(1).m_pEmitter->IsPaused());
    const float fZ = debris.GetPiece(0).m_pEmitter->GetGlobalPosition().z;
    debris.Update(0.1f);
    EXPECT_FLOAT_EQ(debris.GetPiece(0).m_pEmitter->GetGlobalPosition().z, fZ);
    debris.Start(OrvexVector3f(0.0f, 0.0f, 500.0f));
    EXPECT_FLOAT_EQ(debris.GetPiece(0).m_pEmitter->GetGlobalPosition().z, fZ);
    EXPECT_TRUE(debris.GetPiece(0).m_pEmitter->IsPaused());
}
} // namespace
