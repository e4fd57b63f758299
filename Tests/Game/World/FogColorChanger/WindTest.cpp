// The wandering wind: its base from two random draws taken x from the second, the oscillation's
// value at phase 0, the phase kept within a turn, and the parabola standing in for the sine.
#include "Game/World/FogColorChanger/Wind.h"
#include "Platform/Win32/Rand.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Wind, TheBaseTakesXFromTheSecondDrawAndYFromTheFirst)
{
    MsvcSrand(77);
    const int iFirst = MsvcRand();
    const int iSecond = MsvcRand();
    // Seeding again makes the constructor draw the same two numbers. Nothing else may draw from
    // the generator in between.
    MsvcSrand(77);
    CWind wind;
    // Maps a draw from 0 to 32767 onto -1 to 1.
    EXPECT_FLOAT_EQ(wind.GetBaseDirection().x, static_cast<float>(iSecond) / 32767.0f * 2.0f - 1.0f);
    EXPECT_FLOAT_EQ(wind.GetBaseDirection().y, static_cast<float>(iFirst) / 32767.0f * 2.0f - 1.0f);
    EXPECT_EQ(wind.GetBaseDirection().z, 0.0f);
    // Equal draws would hide x and y being swapped.
    EXPECT_NE(iFirst, iSecond);
    EXPECT_EQ(wind.GetWind().x, 0.0f) << "no wind before the first update";
    EXPECT_EQ(wind.GetWind().y, 0.0f);
    EXPECT_EQ(wind.GetWind().z, 0.0f);
}

TEST(Wind, TheFirstUpdateGivesHalfTheBasePlusTheOscillationAtPhaseZero)
{
    CWind wind;
    // The wind is worked out at the current phase, 0, and only then does the phase move on by the
    // time.
    wind.Update(0.5f);
    // sinA(pi / 2) = 1 and sinA(1 / 3) = 0.4244132 - 0.0450316.
    const float fInner = 1.2732395f / 3.0f - 0.40528473f / 9.0f;
    // The inner term is about 0.3794, so the oscillation adds 0.569 to the base before both are
    // halved.
    EXPECT_NEAR(wind.GetWind().x, (wind.GetBaseDirection().x + 1.5f * fInner) * 0.5f, 1e-5f);
    EXPECT_NEAR(wind.GetWind().y, (wind.GetBaseDirection().y + 1.5f * fInner) * 0.5f, 1e-5f);
    // The base has no z, which leaves only the oscillation, with 0.5 in place of 1.5: about 0.095.
    EXPECT_NEAR(wind.GetWind().z, 0.5f * fInner * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(wind.GetPhase(), 0.5f);
}

TEST(Wind, ThePhaseTurnsBackOnceItPassesPiAndTheWindFollowsIt)
{
    CWind wind;
    wind.Update(3.0f);
    wind.Update(3.0f); // phase 3.0 is below pi: used as it is
    EXPECT_FLOAT_EQ(wind.GetPhase(), 6.0f);
    wind.Update(0.1f); // 6.0 turns back to 6.0 - 2 pi before use
    // About -0.283, the phase at which the third update works before it adds its 0.1.
    const float p = 6.0f - 6.28318531f;
    const float fHalfPi = 1.57079633f;
    const float fX = 1.5f * CWind::SinApprox(0.71f * p + fHalfPi) * CWind::SinApprox(CWind::SinApprox(0.81f * p + fHalfPi) / 3.0f);
    EXPECT_NEAR(wind.GetWind().x, (wind.GetBaseDirection().x + fX) * 0.5f, 1e-5f);
    EXPECT_NEAR(wind.GetPhase(), p + 0.1f, 1e-5f);
    for (int i = 0; i < 1000; ++i)
    {
        wind.Update(0.37f);
        // The turn back comes before the step is added, so the phase may end up to one step above
        // pi.
        ASSERT_LT(wind.GetPhase(), 3.14159265f + 0.37f + 1e-4f);
        ASSERT_GE(wind.GetPhase(), -3.14159265f);
        // The oscillation is at most 1.5 x 0.3794 = 0.569, so x stays within (1 + 0.569) / 2,
        // about 0.785.
        ASSERT_LE(std::fabs(wind.GetWind().x), 1.0f);
        ASSERT_LE(wind.GetStrength(), 1.0f);
    }
}

TEST(Wind, TheParabolaMatchesTheSineWhereItMustAndBringsArgumentsIntoATurn)
{
    struct SCase
    {
        float m_fX, m_fExpected;
    };
    // At 0.5 the parabola gives 0.6366 - 0.1013 = 0.5353 where the true sine is 0.4794, so the
    // expected values follow the formula. The cases a full turn out must give the same as those
    // within it.
    for (const SCase& c : {SCase{0.0f, 0.0f}, SCase{1.57079633f, 1.0f}, SCase{-1.57079633f, -1.0f}, SCase{3.14159265f, 0.0f},
                           SCase{-3.14159265f, 0.0f}, SCase{1.57079633f + 6.28318531f, 1.0f},
                           SCase{-1.57079633f - 6.28318531f, -1.0f}, SCase{0.5f, 0.5f * 1.2732395f - 0.25f * 0.40528473f},
                           SCase{-0.5f, -0.5f * 1.2732395f + 0.25f * 0.40528473f}})
        EXPECT_NEAR(CWind::SinApprox(c.m_fX), c.m_fExpected, 1e-5f) << c.m_fX;
}
