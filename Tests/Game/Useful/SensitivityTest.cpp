/*
 * Checks a value that moves to a target over a set time, along an optional curve, and then turns
 * inactive.
 */
#include "Game/Useful/Sensitivity.h"

#include <gtest/gtest.h>

namespace
{
float SensitivityTestSquare(float fShare) { return fShare * fShare; }
} // namespace

TEST(CSensitivityTest, AFreshRampReachesHalfWayInFiveSecondsAndStopsAtTheEnd)
{
    CSensitivity sensitivity;
    EXPECT_TRUE(sensitivity.IsActive());
    for (int i = 0; i < 5; ++i)
        sensitivity.Update(1.0f);
    EXPECT_FLOAT_EQ(sensitivity.GetValue(), 0.5f);
    // 12 s in all overshoots the ramp; the value must stop at 1.
    sensitivity.Update(7.0f);
    EXPECT_FLOAT_EQ(sensitivity.GetValue(), 1.0f);
    EXPECT_FALSE(sensitivity.IsActive());
    sensitivity.Update(1.0f);
    EXPECT_FLOAT_EQ(sensitivity.GetValue(), 1.0f);
}

TEST(CSensitivityTest, DurationZeroJumpsAtOnce)
{
    CSensitivity sensitivity;
    sensitivity.SetTarget(3.0f, 0.0f);
    EXPECT_FLOAT_EQ(sensitivity.GetValue(), 3.0f);
    EXPECT_FALSE(sensitivity.IsActive());
    sensitivity.Update(1.0f);
    EXPECT_FLOAT_EQ(sensitivity.GetValue(), 3.0f);
}

TEST(CSensitivityTest, ANewTargetStartsFromThePresentValueAlongTheCurve)
{
    CSensitivity sensitivity;
    sensitivity.SetTarget(2.0f, 0.0f);
    sensitivity.SetTarget(6.0f, 4.0f);
    sensitivity.SetCurve(&SensitivityTestSquare);
    EXPECT_TRUE(sensitivity.IsActive());
    // 2 of 4 s is a share of 0.5, squared 0.25, so the value is 2 + 4 * 0.25 = 3.
    sensitivity.Update(2.0f);
    EXPECT_FLOAT_EQ(sensitivity.GetValue(), 2.0f + 4.0f * 0.25f);
    // Without a curve the share counts as it is: 3 of 4 s gives 5. The elapsed time is kept.
    sensitivity.SetCurve(nullptr);
    sensitivity.Update(1.0f);
    EXPECT_FLOAT_EQ(sensitivity.GetValue(), 2.0f + 4.0f * 0.75f);
}
