#include "Game/Useful/PauseCounter.h"

#include <gtest/gtest.h>

// Pauses nest, and a resume with none left leaves the counter at none (a later pause still
// pauses).
TEST(PauseCounterTest, PausesNestAndResumesStopAtNone)
{
    CPauseCounter pauses;
    EXPECT_FALSE(pauses.IsPaused());
    pauses.Set(true);
    pauses.Set(true);
    EXPECT_EQ(pauses.GetCount(), 2);
    pauses.Set(false);
    EXPECT_TRUE(pauses.IsPaused());
    pauses.Set(false);
    EXPECT_FALSE(pauses.IsPaused());
    pauses.Set(false);
    EXPECT_EQ(pauses.GetCount(), 0);
    pauses.Set(true);
    EXPECT_TRUE(pauses.IsPaused());
    EXPECT_EQ(pauses.GetCount(), 1);
}
