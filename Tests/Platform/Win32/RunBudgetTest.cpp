// The budget of a hosted run: the allocator's accounting against the memory cap, the nesting of
// runs (the outermost one counts and times, inner ones share), the looks that stop a run over
// its instructions or its time (and say so again at every later look), and the host's time
// given back.
#include "Platform/Win32/RunBudget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// bytes
constexpr size_t RUN_BUDGET_MEMORY = 1000;
} // namespace

TEST(RunBudget, TheAllocatorKeepsWithinTheMemoryCapAndCountsWhatItHolds)
{
    CRunBudget budget(RUN_BUDGET_MEMORY, 100, 10.0);
    void* pBlock = CRunBudget::Allocate(&budget, nullptr, 0, 600);
    ASSERT_NE(pBlock, nullptr);
    std::memset(pBlock, 7, 600);
    EXPECT_EQ(budget.GetMemoryUsed(), 600u);
    EXPECT_EQ(CRunBudget::Allocate(&budget, nullptr, 0, 401), nullptr) << "past the cap";
    EXPECT_EQ(CRunBudget::Allocate(&budget, pBlock, 600, 1001), nullptr) << "a growth past the cap keeps the block";
    EXPECT_EQ(static_cast<unsigned char*>(pBlock)[599], 7);
    EXPECT_EQ(budget.GetMemoryUsed(), 600u);
    pBlock = CRunBudget::Allocate(&budget, pBlock, 600, 1000);
    ASSERT_NE(pBlock, nullptr) << "up to the cap itself";
    EXPECT_EQ(budget.GetMemoryUsed(), 1000u);
    pBlock = CRunBudget::Allocate(&budget, pBlock, 1000, 10);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(pBlock)[9], 7) << "a shrink keeps what the block held";
    EXPECT_EQ(budget.GetMemoryUsed(), 10u);
    void* pOther = CRunBudget::Allocate(&budget, nullptr, 0, 990);
    ASSERT_NE(pOther, nullptr);
    EXPECT_EQ(CRunBudget::Allocate(&budget, pOther, 990, 0), nullptr);
    EXPECT_EQ(CRunBudget::Allocate(&budget, pBlock, 10, 0), nullptr);
    EXPECT_EQ(budget.GetMemoryUsed(), 0u);
    EXPECT_EQ(CRunBudget::Allocate(&budget, nullptr, 0, 0), nullptr) << "nothing asked, nothing given";
    budget.SetLimits(100, 100, 10.0);
    EXPECT_EQ(CRunBudget::Allocate(&budget, nullptr, 0, 101), nullptr) << "a new cap holds at once";
}

// The allocator runs on the block functions it is given.
TEST(RunBudget, TheAllocatorUsesTheBlockFunctionsItIsGiven)
{
    static int s_iReallocs = 0;
    static int s_iFrees = 0;
    s_iReallocs = s_iFrees = 0;
    CRunBudget budget(
        RUN_BUDGET_MEMORY, 100, 10.0,
        [](void* pBlock, size_t uSize) {
            ++s_iReallocs;
            return uSize == 500 || uSize == 40 ? nullptr : std::realloc(pBlock, uSize);
        },
        [](void* pBlock) {
            ++s_iFrees;
            std::free(pBlock);
        });
    void* pBlock = CRunBudget::Allocate(&budget, nullptr, 0, 100);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(CRunBudget::Allocate(&budget, pBlock, 100, 500), nullptr) << "refused by the block functions";
    EXPECT_EQ(budget.GetMemoryUsed(), 100u);
    EXPECT_EQ(CRunBudget::Allocate(&budget, pBlock, 100, 40), pBlock) << "a refused shrink keeps the block";
    EXPECT_EQ(budget.GetMemoryUsed(), 40u);
    CRunBudget::Allocate(&budget, pBlock, 40, 0);
    EXPECT_EQ(s_iReallocs, 3);
    EXPECT_EQ(s_iFrees, 1);
    EXPECT_EQ(budget.GetMemoryUsed(), 0u);
}

// Runs nest: the outermost one starts the count with the limits in force, the inner ones share
// it; outside every run nothing is counted and no look stops anything.
TEST(RunBudget, TheOutermostRunCountsItsInstructionsAndInnerRunsShareTheCount)
{
    CRunBudget budget(RUN_BUDGET_MEMORY, 2500, 1000.0);
    EXPECT_EQ(budget.Look(100000), nullptr) << "no run";
    EXPECT_EQ(budget.GetInstructions(), 0);
    budget.Enter();
    EXPECT_EQ(budget.Look(1000), nullptr);
    budget.SetLimits(RUN_BUDGET_MEMORY, 1, 1000.0);
    budget.Enter();
    EXPECT_EQ(budget.GetDepth(), 2);
    EXPECT_EQ(budget.Look(1000), nullptr) << "an inner run keeps the outermost run's limit";
    EXPECT_EQ(budget.GetInstructions(), 2000);
    budget.Leave();
    EXPECT_STREQ(budget.Look(1000), "instruction limit of 2500 reached");
    EXPECT_TRUE(budget.IsOutOfInstructions());
    EXPECT_STREQ(budget.Look(0), "instruction limit of 2500 reached") << "every later look, calls too";
    budget.Leave();
    EXPECT_EQ(budget.GetDepth(), 0);
    EXPECT_TRUE(budget.IsExhausted()) << "the last run's verdict stays to be read";
    budget.Leave();
    EXPECT_EQ(budget.GetDepth(), 0) << "leaving no run";

    budget.Enter();
    EXPECT_FALSE(budget.IsExhausted()) << "a new run starts afresh";
    EXPECT_EQ(budget.GetInstructions(), 0);
    EXPECT_EQ(budget.GetInstructionLimit(), 1) << "with the limits in force";
    EXPECT_EQ(budget.Look(1), nullptr) << "the limit itself is within the budget";
    EXPECT_STREQ(budget.Look(1), "instruction limit of 1 reached");
    budget.Leave();
}

// A run over its time is stopped at its next look, and stays stopped; the host's time is given
// back to it.
TEST(RunBudget, ARunOverItsTimeIsStoppedAndTheHostsTimeIsGivenBack)
{
    CRunBudget budget(RUN_BUDGET_MEMORY, 1000000, -1.0);
    budget.Enter();
    EXPECT_STREQ(budget.Look(0), "time limit of -1 s reached");
    EXPECT_TRUE(budget.IsOutOfTime());
    budget.Leave();
    EXPECT_TRUE(budget.IsExhausted());

    // Time the run spent in the program's functions, an hour more than the run has had at all:
    // the run has had less than no time of its own.
    budget.Enter();
    budget.AddHostTime(std::chrono::hours(1));
    EXPECT_EQ(budget.Look(0), nullptr);
    EXPECT_DOUBLE_EQ(budget.GetTimeLimit(), -1.0);
    budget.Leave();

    budget.Enter();
    EXPECT_STREQ(budget.Look(0), "time limit of -1 s reached") << "the time given back belonged to the run before";
    budget.Leave();

    budget.SetTimeLimit(1000.0);
    budget.Enter();
    EXPECT_EQ(budget.Look(0), nullptr) << "well within its time";
    EXPECT_DOUBLE_EQ(budget.GetTimeLimit(), 1000.0);
    budget.Leave();
}
