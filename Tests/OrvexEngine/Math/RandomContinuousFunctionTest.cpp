#include "OrvexEngine/Interface/Math/RandomContinuousFunction.h"

#include "Platform/Win32/Rand.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Shows the target and direction, which the function keeps to itself.
class CInspectedFunction : public CRandomContinuousFunction
{
public:
    using CRandomContinuousFunction::CRandomContinuousFunction;
    float Target() const { return m_fTarget; }
    float Direction() const { return m_fDirection; }
};

std::vector<float> Trajectory(unsigned int uSeed, float fMin, float fMax, float fSpeed, float fDt, int iSteps)
{
    MsvcSrand(uSeed);
    CRandomContinuousFunction f(fMin, fMax);
    f.SetSpeed(fSpeed);
    std::vector<float> values;
    for (int i = 0; i < iSteps; ++i)
    {
        f.Update(fDt);
        values.push_back(f.GetValue());
    }
    return values;
}
} // namespace

// Constructed with (-1, 1): the value starts at the centre 0; the first update finds the
// target (also 0) reached, leaves the value there, turns to -1 and draws a target in [-1, 0].
TEST(RandomContinuousFunctionTest, FirstUpdateTurnsAndDrawsATarget)
{
    MsvcSrand(1); // first draw: 41
    CInspectedFunction f(-1.0f, 1.0f);
    EXPECT_EQ(f.GetValue(), 0.0f);
    EXPECT_EQ(f.Target(), 0.0f);
    EXPECT_EQ(f.Direction(), 1.0f);

    f.Update(0.5f);
    EXPECT_EQ(f.GetValue(), 0.0f);
    EXPECT_EQ(f.Direction(), -1.0f);
    EXPECT_EQ(f.Target(), -(41.0f / 32767.0f));

    f.Update(0.001f);
    EXPECT_EQ(f.GetValue(), -0.001f);
}

// Between turns the value moves by speed * dt towards the target.
TEST(RandomContinuousFunctionTest, MovesBySpeedTimesDt)
{
    const struct
    {
        float fSpeed, fDt, fExpected;
    } cases[] = {{1.0f, 0.25f, 9.75f}, {2.0f, 0.25f, 9.5f}, {4.0f, 0.125f, 9.5f}, {0.5f, 0.0f, 10.0f}};
    for (const auto& c : cases)
    {
        MsvcSrand(9788); // first draw 32002: the target lands near 0
        CInspectedFunction f(0.0f, 20.0f); // centre 10, half range 10
        f.SetSpeed(c.fSpeed);
        f.Update(c.fDt); // turn: direction -1, target in [0, 10]
        ASSERT_LT(f.Target(), 10.0f - c.fSpeed * c.fDt);
        f.Update(c.fDt);
        EXPECT_FLOAT_EQ(f.GetValue(), c.fExpected) << "speed " << c.fSpeed << ", dt " << c.fDt;
    }
}

// The value swings back and forth across the centre and stays in the range (give or take one
// step past a target before it settles on it).
TEST(RandomContinuousFunctionTest, SwingsAcrossTheCentreWithinTheRange)
{
    MsvcSrand(2024);
    CInspectedFunction f(2.0f, 10.0f);
    f.SetSpeed(3.0f);
    const float fDt = 0.01f, fStep = 3.0f * fDt;
    int iCrossings = 0;
    bool bAbove = f.GetValue() > 6.0f;
    for (int i = 0; i < 20000; ++i)
    {
        f.Update(fDt);
        ASSERT_GE(f.Target(), 2.0f);
        ASSERT_LE(f.Target(), 10.0f);
        ASSERT_GE(f.GetValue(), 2.0f - fStep);
        ASSERT_LE(f.GetValue(), 10.0f + fStep);
        const bool bNowAbove = f.GetValue() > 6.0f;
        if (bNowAbove != bAbove)
            ++iCrossings;
        bAbove = bNowAbove;
        // Each target lies on the side the value is heading to.
        ASSERT_GE(f.Direction() * (f.Target() - 6.0f), 0.0f);
    }
    EXPECT_GT(iCrossings, 20);
}

TEST(RandomContinuousFunctionTest, SetRangeMovesTheCentreNotTheValue)
{
    MsvcSrand(5);
    CInspectedFunction f(-1.0f, 1.0f);
    f.Update(0.1f);
    const float fValue = f.GetValue(), fTarget = f.Target();
    f.SetRange(100.0f, 200.0f);
    EXPECT_EQ(f.GetValue(), fValue);
    EXPECT_EQ(f.Target(), fTarget);
    // The value still reaches the old target first; the turn there draws around the new
    // centre, on the far side: [150, 200].
    for (int i = 0; i < 100 && f.Direction() < 0.0f; ++i)
        f.Update(0.1f);
    EXPECT_EQ(f.Direction(), 1.0f);
    EXPECT_GE(f.Target(), 150.0f);
    EXPECT_LE(f.Target(), 200.0f);
}

// Two functions on the same seed follow the same path; another seed gives another.
TEST(RandomContinuousFunctionTest, SameSeedSamePath)
{
    EXPECT_EQ(Trajectory(99, -5.0f, 5.0f, 2.0f, 1.0f / 60.0f, 2000), Trajectory(99, -5.0f, 5.0f, 2.0f, 1.0f / 60.0f, 2000));
    EXPECT_NE(Trajectory(99, -5.0f, 5.0f, 2.0f, 1.0f / 60.0f, 2000), Trajectory(100, -5.0f, 5.0f, 2.0f, 1.0f / 60.0f, 2000));
}
