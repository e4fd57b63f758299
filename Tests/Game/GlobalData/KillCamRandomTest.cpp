/*
 * Checks how a kill-camera setting turns its stored minimum and maximum into a random kill count,
 * and when it gives 0 instead.
 */
#include "Game/GlobalData/KillCamData.h"

#include "Platform/Win32/Rand.h"

#include <gtest/gtest.h>

namespace
{
CKillCamData MakeRanges()
{
    CKillCamData data;
    // Setting 0 has a usable range, so its 0 must come from being off; setting 3 has its minimum
    // above its maximum.
    const int32_t aRanges[4][2] = {{5, 9}, {3, 3}, {1, 4}, {6, 2}};
    for (int i = 0; i < 4; ++i)
    {
        data.m_aiPlayRanges[i][0] = aRanges[i][0];
        data.m_aiPlayRanges[i][1] = aRanges[i][1];
    }
    return data;
}
} // namespace

TEST(CKillCamRandomTest, OffOrAnEmptyRangeGivesNoKillCamera)
{
    CKillCamData data = MakeRanges();
    EXPECT_EQ(data.GetRandomKillCam(0), 0) << "off, whatever its range";
    EXPECT_EQ(data.GetRandomKillCam(4), 0) << "outside the settings";
    EXPECT_EQ(data.GetRandomKillCam(-1), 0);
    data.m_aiPlayRanges[2][1] = 0;
    EXPECT_EQ(data.GetRandomKillCam(2), 0);
}

TEST(CKillCamRandomTest, KillsLieInTheRangeAndAnInvertedRangeGivesItsMin)
{
    // With a fixed seed, whether 200 draws reach all of 1 to 4 is the same in every run.
    MsvcSrand(1);
    CKillCamData data = MakeRanges();
    bool abSeen[5] = {};
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(data.GetRandomKillCam(1), 3);
        const int32_t iKills = data.GetRandomKillCam(2);
        ASSERT_GE(iKills, 1);
        ASSERT_LE(iKills, 4);
        abSeen[iKills] = true;
        EXPECT_EQ(data.GetRandomKillCam(3), 6);
    }
    EXPECT_TRUE(abSeen[1] && abSeen[2] && abSeen[3] && abSeen[4]);
}
