#include "Game/Useful/SimpleMemoryPool.h"

#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(CSimpleMemoryPoolTest, SizesRoundUpToEightAndEachEntryHasAnEightByteHeader)
{
    CSimpleMemoryPool pool(100);
    EXPECT_EQ(pool.GetTotalBytes(), 104);
    EXPECT_EQ(pool.GetFreeBytes(), 96);
    uint8_t* pFirst = static_cast<uint8_t*>(pool.Alloc(1));
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pool.GetRover(), 16); // a 16-byte entry
    EXPECT_EQ(pool.GetFreeBytes(), 80);
    uint8_t* pSecond = static_cast<uint8_t*>(pool.Alloc(8));
    EXPECT_EQ(pSecond - pFirst, 16);
    EXPECT_EQ(pool.GetFreeBytes(), 64);
}

TEST(CSimpleMemoryPoolTest, FirstFitFromTheRoverWrapsAndFreeMergesOnlyForward)
{
    CSimpleMemoryPool pool(64); // 56 bytes of payload in one entry
    void* pA = pool.Alloc(8);   // entry 0..16
    void* pB = pool.Alloc(8);   // 16..32
    void* pC = pool.Alloc(8);   // 32..48, 16 bytes left: one free entry of 8
    ASSERT_NE(pC, nullptr);
    EXPECT_EQ(pool.GetFreeBytes(), 8);
    EXPECT_EQ(pool.Alloc(16), nullptr);

    pool.Free(pB);
    EXPECT_EQ(pool.GetFreeBytes(), 16);
    pool.Free(pA); // absorbs B behind it
    EXPECT_EQ(pool.GetFreeBytes(), 32);
    // From the rover (48) to the end there is only 8; the search wraps to the merged start.
    void* pD = pool.Alloc(24);
    EXPECT_EQ(pD, pA);
    EXPECT_EQ(pool.GetFreeBytes(), 8);

    // Freeing C merges with the free tail but not with D in front of it.
    pool.Free(pC);
    EXPECT_EQ(pool.GetFreeBytes(), 24);
    EXPECT_EQ(pool.Alloc(24), pC);
}

TEST(CSimpleMemoryPoolTest, ARoverInsideAMergedRangeMovesToItsStart)
{
    CSimpleMemoryPool pool(48);
    void* pA = pool.Alloc(8);
    void* pB = pool.Alloc(8);
    EXPECT_EQ(pool.GetRover(), 32);
    pool.Free(pB); // rover 32 is the free tail's start, now inside B's merged entry (16..48)
    EXPECT_EQ(pool.GetRover(), 16);
    pool.Free(pA);
    EXPECT_EQ(pool.GetRover(), 0);
    EXPECT_EQ(pool.GetFreeBytes(), 40);
}

TEST(CSimpleMemoryPoolTest, BadSizesAndPointersAreReportedAndIgnored)
{
    CReportCapture reports;
    CSimpleMemoryPool empty(4);
    EXPECT_TRUE(reports.Contains("bad pool size"));
    EXPECT_EQ(empty.Alloc(1), nullptr);
    EXPECT_EQ(empty.GetTotalBytes(), 0);

    CSimpleMemoryPool pool(64);
    EXPECT_EQ(pool.Alloc(-1), nullptr);
    EXPECT_EQ(pool.Alloc(1000), nullptr);
    uint8_t* pA = static_cast<uint8_t*>(pool.Alloc(16));
    reports.Clear();
    pool.Free(nullptr);
    pool.Free(pA + 8);
    int iOutside = 0;
    pool.Free(&iOutside);
    EXPECT_EQ(reports.Count(), 3u);
    pool.Free(pA);
    pool.Free(pA); // no longer in use
    EXPECT_EQ(reports.Count(), 4u);
    EXPECT_EQ(pool.GetFreeBytes(), 56);
}
