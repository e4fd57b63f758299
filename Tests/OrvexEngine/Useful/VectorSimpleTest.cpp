/*
 * Checks the growable array CVectorSimple and the block pool beneath it through their public
 * calls. The growth cases compare the foretold capacity with the one reached by filling. The other
 * array tests cover removal, assignment, refused shrinking, reuse after Clear and the lifetime of
 * elements that own something. The pool is reached through one static Get() and may already have
 * blocks out, so its tests compare the count in use with a figure taken at their start, not with
 * zero.
 */
#include "OrvexEngine/Interface/Useful/DynArrayMemPool.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Copies the counted elements, not the spare places behind them, so one EXPECT_EQ compares length,
// order and values at once.
template <class T>
std::vector<T> Contents(const CVectorSimple<T>& vArray)
{
    return std::vector<T>(vArray.begin(), vArray.end());
}

// Three elements in five places: a removal case starting from here involves no growth.
CVectorSimple<char> MakeAbc()
{
    CVectorSimple<char> vArray(5, 1.5f);
    for (char c : {'a', 'b', 'c'})
        vArray.PushBack(c);
    return vArray;
}

// A point whose new places read (0, 0, 0, 1), as the engine's vectors do.
struct SPoint
{
    // The 1 in m_fW is what makes the type useful here: a place that was only zero-filled would
    // read 0 there and be told apart from a constructed one.
    float m_fX = 0.0f, m_fY = 0.0f, m_fZ = 0.0f, m_fW = 1.0f;
};
} // namespace

struct SGrowthCase
{
    int m_iCapacity;
    float m_fGrowth;
    // The capacity after a single growth step, not after filling to some size.
    int m_iExpected;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SGrowthCase. A failing case then prints as "5 x 1.5 -> 8".
void PrintTo(const SGrowthCase& growthCase, std::ostream* pStream)
{
    *pStream << growthCase.m_iCapacity << " x " << growthCase.m_fGrowth << " -> " << growthCase.m_iExpected;
}

class VectorSimpleGrowth : public ::testing::TestWithParam<SGrowthCase>
{
};

TEST_P(VectorSimpleGrowth, GrowsToTheRuleAndAlwaysByAtLeastOnePlace)
{
    const SGrowthCase& growthCase = GetParam();
    CVectorSimple<int> vArray(growthCase.m_iCapacity, growthCase.m_fGrowth);
    // Asked before the first push, so it is a forecast that the filling below has to bear out.
    EXPECT_EQ(vArray.NextCapacity(), growthCase.m_iExpected);

    // Filling one past the capacity grows to exactly that capacity and keeps the elements.
    for (int i = 0; i <= growthCase.m_iCapacity; ++i)
        vArray.PushBack(i * 10);
    EXPECT_EQ(vArray.GetCapacity(), growthCase.m_iExpected);
    // An assertion that ends the test, because the loop below indexes up to this count.
    ASSERT_EQ(vArray.GetCount(), growthCase.m_iCapacity + 1);
    for (int i = 0; i <= growthCase.m_iCapacity; ++i)
        EXPECT_EQ(vArray[i], i * 10);
}

// The expected figures follow the product cut to a whole number plus one: 5 x 1.5 = 7.5 gives 8,
// and 8 x 1.5 = 12 gives 13. Where that would not exceed the old capacity, or the factor is not
// finite, one more place is expected: 5 x 0.5 gives 6, not 3.
INSTANTIATE_TEST_SUITE_P(Rule, VectorSimpleGrowth,
                         ::testing::Values(SGrowthCase{5, 1.5f, 8}, SGrowthCase{8, 1.5f, 13}, SGrowthCase{13, 1.5f, 20},
                                           SGrowthCase{47, 1.5f, 71}, SGrowthCase{71, 1.5f, 107}, SGrowthCase{48, 1.5f, 73},
                                           // small and odd factors still make room
                                           SGrowthCase{1, 1.5f, 2}, SGrowthCase{0, 1.5f, 1}, SGrowthCase{1, 1.0f, 2},
                                           SGrowthCase{5, 0.5f, 6}, SGrowthCase{5, 0.0f, 6}, SGrowthCase{5, -2.0f, 6},
                                           SGrowthCase{5, NAN, 6}, SGrowthCase{5, INFINITY, 6}),
                         [](const ::testing::TestParamInfo<SGrowthCase>& info) {
                             // Googletest accepts only letters, digits and underscores in these
                             // names and wants them unique, so the factor, which may hold a point,
                             // a minus or NAN, goes through NumberName.
                             return "Capacity" + std::to_string(info.param.m_iCapacity) + "Growth" +
                                    TestSupport::NumberName(info.param.m_fGrowth);
                         });

TEST(VectorSimple, NineElementsFromFiveGrowTwiceToThirteen)
{
    CVectorSimple<int> vArray(5, 1.5f);
    std::vector<int> vCapacities;
    for (int i = 0; i < 9; ++i)
    {
        vArray.PushBack(i);
        // Notes a capacity only when it changes, so the list also shows how often the array grew:
        // the sixth push takes 5 to 8 and the ninth takes 8 to 13.
        if (vCapacities.empty() || vCapacities.back() != vArray.GetCapacity())
            vCapacities.push_back(vArray.GetCapacity());
    }
    EXPECT_EQ(vCapacities, (std::vector<int>{5, 8, 13}));
    EXPECT_EQ(Contents(vArray), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(VectorSimple, CapacityOneKeepsGrowingUnderManyPushes)
{
    CVectorSimple<int> vArray(1, 1.5f);
    // 1 x 1.5 cut to a whole number is 1 again, so growth by the bare product would be stuck at
    // the first step.
    for (int i = 0; i < 100; ++i)
        vArray.PushBack(i);
    ASSERT_EQ(vArray.GetCount(), 100);
    EXPECT_GE(vArray.GetCapacity(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(vArray[i], i);
}

struct SRemovalCase
{
    const char* m_szName;
    // True calls RemoveAtOrdered, which closes the gap and keeps the order; false calls RemoveAt,
    // which fills the gap with the last element. Removing index 0 of a, b, c leaves b, c or c, b.
    bool m_bOrdered;
    int m_iIndex;
    std::vector<char> m_vExpected;
};

TEST(VectorSimple, RemovalsByIndex)
{
    const SRemovalCase cases[] = {
        {"swap first", false, 0, {'c', 'b'}},
        {"swap middle", false, 1, {'a', 'c'}},
        {"swap last only lowers the count", false, 2, {'a', 'b'}},
        {"swap past the end", false, 3, {'a', 'b', 'c'}},
        {"swap negative", false, -1, {'a', 'b', 'c'}},
        {"ordered first", true, 0, {'b', 'c'}},
        {"ordered middle", true, 1, {'a', 'c'}},
        {"ordered last", true, 2, {'a', 'b'}},
        {"ordered past the end", true, 3, {'a', 'b', 'c'}},
        {"ordered negative", true, -1, {'a', 'b', 'c'}},
    };
    for (const SRemovalCase& removal : cases)
    {
        // Made anew for each case, so no removal sees the result of the one before.
        CVectorSimple<char> vArray = MakeAbc();
        if (removal.m_bOrdered)
            vArray.RemoveAtOrdered(removal.m_iIndex);
        else
            vArray.RemoveAt(removal.m_iIndex);
        EXPECT_EQ(Contents(vArray), removal.m_vExpected) << removal.m_szName;
    }
}

TEST(VectorSimple, RemoveByValueReturnsTheIndexOrTheCount)
{
    CVectorSimple<int> vArray(5, 1.5f);
    for (int i : {1, 2, 3, 2})
        vArray.PushBack(i);
    EXPECT_EQ(vArray.Remove(7), 4);  // absent: the count, nothing changes
    EXPECT_EQ(Contents(vArray), (std::vector<int>{1, 2, 3, 2}));
    EXPECT_EQ(vArray.Remove(2), 1);  // the first 2, replaced by the last element
    // A 2 is still there: one call takes out one match, and the last element that filled its place
    // was the other 2.
    EXPECT_EQ(Contents(vArray), (std::vector<int>{1, 2, 3}));

    CVectorSimple<int> vEmpty(5, 1.5f);
    // With no elements the count is 0, so this 0 means absent. A caller has to compare the result
    // with the count from before the call to tell it from a hit at index 0.
    EXPECT_EQ(vEmpty.Remove(1), 0);
}

TEST(VectorSimple, AssignmentGrowsToExactlyTheSourceCount)
{
    CVectorSimple<int> vSource(16, 2.0f);
    for (int i = 0; i < 10; ++i)
        vSource.PushBack(i);
    CVectorSimple<int> vTarget(5, 1.5f);
    vTarget.PushBack(99);
    vTarget = vSource;
    // Neither the source's capacity of 16 nor the 13 that growth steps from 5 would reach: the
    // target takes just the room it needs. The growth factor comes along, and the old 99 is gone.
    EXPECT_EQ(vTarget.GetCapacity(), 10);
    EXPECT_EQ(vTarget.GetCount(), 10);
    EXPECT_EQ(vTarget.GetGrowth(), 2.0f);
    EXPECT_EQ(Contents(vTarget), Contents(vSource));
}

TEST(VectorSimple, GrowBelowTheCountIsRefusedWithAReport)
{
    CReportCapture capture;
    CVectorSimple<int> vArray(5, 1.5f);
    for (int i = 0; i < 4; ++i)
        vArray.PushBack(i);
    // The argument is the wanted capacity, not an increase; 3 places cannot hold the 4 elements,
    // so the array must stay as it was.
    EXPECT_FALSE(vArray.Grow(3));
    EXPECT_TRUE(capture.Contains("CVectorSimple::Grow"));
    EXPECT_EQ(vArray.GetCapacity(), 5);
    EXPECT_EQ(Contents(vArray), (std::vector<int>{0, 1, 2, 3}));

    // Drops the first report, so the next check can only be met by the second call.
    capture.Clear();
    EXPECT_FALSE(vArray.Grow(-1));
    EXPECT_TRUE(capture.Contains("Negative capacity"));
    EXPECT_EQ(vArray.GetCapacity(), 5);

    CVectorSimple<int> vEmpty(0, 1.5f);
    EXPECT_FALSE(vEmpty.Grow(-3));  // not taken for a huge block either
    EXPECT_EQ(vEmpty.GetCapacity(), 0);

    EXPECT_TRUE(vArray.Grow(4));  // down to the count is allowed
    EXPECT_EQ(vArray.GetCapacity(), 4);
    EXPECT_EQ(Contents(vArray), (std::vector<int>{0, 1, 2, 3}));
}

TEST(VectorSimple, ClearKeepsTheBlockForReuse)
{
    CVectorSimple<int> vArray(5, 1.5f);
    for (int i = 0; i < 7; ++i)
        vArray.PushBack(i);
    // Taken after the seventh push, when the array has already grown from 5 to 8; an earlier
    // address would belong to the block that was given up.
    const int* pBlock = vArray.GetData();
    vArray.Clear();
    EXPECT_EQ(vArray.GetCount(), 0);
    EXPECT_EQ(vArray.GetCapacity(), 8);
    vArray.PushBack(5);
    EXPECT_EQ(vArray.GetData(), pBlock);
}

TEST(VectorSimple, PushingAnOwnElementIntoAFullArrayCopiesItBeforeGrowing)
{
    CVectorSimple<std::string> vArray(1, 1.5f);
    vArray.PushBack(std::string(64, 'x'));  // longer than any in-place buffer
    // The argument refers into the very block that this push has to replace, as the single place
    // is taken. Were it read after the move, the text would already be gone.
    const std::string& sStored = vArray.PushBack(vArray[0]);
    EXPECT_EQ(sStored, std::string(64, 'x'));
    EXPECT_EQ(vArray[1], std::string(64, 'x'));
}

TEST(VectorSimple, TextElementsSurviveGrowthAndRemoval)
{
    CVectorSimple<std::string> vArray(2, 1.5f);
    for (const char* szText : {"first", "second", "third", "fourth", "fifth"})
        vArray.PushBack(szText);
    vArray.RemoveAt(0);
    vArray.RemoveAtOrdered(1);
    // The swap puts "fifth" in the place of "first", giving fifth, second, third, fourth; the
    // ordered removal then takes out "second" at index 1.
    EXPECT_EQ(Contents(vArray), (std::vector<std::string>{"fifth", "third", "fourth"}));

    CVectorSimple<std::string> vCopy(1, 1.5f);
    vCopy = vArray;
    EXPECT_EQ(Contents(vCopy), Contents(vArray));
}

TEST(VectorSimple, NewPlacesOfVectorElementsReadAsPoints)
{
    CVectorSimple<SPoint> vArray(2, 1.5f);
    vArray.PushBack(SPoint{1, 2, 3, 0});
    vArray.PushBack(SPoint{4, 5, 6, 0});
    vArray.PushBack(SPoint{7, 8, 9, 0});  // grows to 4
    ASSERT_EQ(vArray.GetCapacity(), 4);
    EXPECT_EQ(vArray[2].m_fX, 7.0f);
    // Index 3 lies beyond the count of 3, so the unused place is read through the raw data
    // pointer.
    const SPoint& unused = vArray.GetData()[3];
    EXPECT_EQ(unused.m_fX, 0.0f);
    EXPECT_EQ(unused.m_fW, 1.0f);
}

TEST(VectorSimple, CountedReferencesAreReleasedWhenTheyLeaveTheArray)
{
    auto spFirst = std::make_shared<int>(1);
    auto spSecond = std::make_shared<int>(2);
    auto spThird = std::make_shared<int>(3);
    {
        CVectorSimple<std::shared_ptr<int>> vArray(1, 1.5f);
        vArray.PushBack(spFirst);
        vArray.PushBack(spSecond);  // growth moves, it does not copy
        vArray.PushBack(spThird);
        // One reference is the local pointer and one the array's. The pushes grew the array from 1
        // to 2 to 4, and an element left behind in an old block would make this 3.
        EXPECT_EQ(spFirst.use_count(), 2);
        EXPECT_EQ(spSecond.use_count(), 2);

        vArray.RemoveAt(0);  // the third moves into the first place
        EXPECT_EQ(spFirst.use_count(), 1);
        EXPECT_EQ(spThird.use_count(), 2);
        EXPECT_EQ(vArray[0], spThird);

        vArray.Clear();
        EXPECT_EQ(spSecond.use_count(), 1);
        EXPECT_EQ(spThird.use_count(), 1);

        // Left inside on purpose: the end of the scope must release it through the destructor.
        vArray.PushBack(spFirst);
    }
    EXPECT_EQ(spFirst.use_count(), 1);
}

TEST(DynArrayMemPool, ArraysGiveTheirBlocksBack)
{
    CDynArrayMemPool* pPool = CDynArrayMemPool::Get();
    const size_t iBefore = pPool->GetBlocksInUse();
    {
        CVectorSimple<int> vSmall(5, 1.5f);
        CVectorSimple<std::string> vTexts(5, 1.5f);
        for (int i = 0; i < 50; ++i)
        {
            vSmall.PushBack(i);
            vTexts.PushBack(std::to_string(i));
        }
        CVectorSimple<double> vLarge(100000, 1.5f);  // beyond the pooled sizes
        // One block per array, however often it grew, so each growth has given its old block back.
        // The large array is counted as well.
        EXPECT_EQ(pPool->GetBlocksInUse(), iBefore + 3);

        CVectorSimple<std::string> vMoved(std::move(vTexts));
        EXPECT_EQ(vMoved.GetCount(), 50);
        EXPECT_EQ(vTexts.GetCount(), 0);
        vTexts = std::move(vMoved);
        EXPECT_EQ(vTexts[49], "49");
        // Four arrays but still three blocks: moving hands a block over instead of taking another,
        // and the emptied array could be assigned to again.
        EXPECT_EQ(pPool->GetBlocksInUse(), iBefore + 3);
    }
    EXPECT_EQ(pPool->GetBlocksInUse(), iBefore);
}

TEST(DynArrayMemPool, BlocksAreAlignedAndUsableFromManyThreads)
{
    CDynArrayMemPool* pPool = CDynArrayMemPool::Get();
    const size_t iBefore = pPool->GetBlocksInUse();
    std::vector<std::thread> vThreads;
    // Sized before the threads start and not resized after, so each thread can write its own slot
    // without a lock.
    std::vector<int> vFailures(4, 0);
    for (int t = 0; t < 4; ++t)
    {
        // The thread number is copied, as the loop variable moves on while the thread runs.
        vThreads.emplace_back([t, &vFailures] {
            for (int iRound = 0; iRound < 200; ++iRound)
            {
                CVectorSimple<int> vArray(1, 1.5f);
                for (int i = 0; i < 64; ++i)
                    vArray.PushBack(t * 1000 + i);
                // Each thread has its own range of values, so a block handed to two threads at
                // once would show up as foreign numbers.
                for (int i = 0; i < 64; ++i)
                    vFailures[t] += vArray[i] != t * 1000 + i;
                vFailures[t] += reinterpret_cast<uintptr_t>(vArray.GetData()) % alignof(std::max_align_t) != 0;
            }
        });
    }
    // The failures and the block count may be read only after all threads have ended.
    for (std::thread& thread : vThreads)
        thread.join();
    EXPECT_EQ(vFailures, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(pPool->GetBlocksInUse(), iBefore);
}
