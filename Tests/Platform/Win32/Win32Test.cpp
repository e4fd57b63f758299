#include "Platform/Win32/Clock.h"
#include "Platform/Win32/CriticalSection.h"
#include "Platform/Win32/Rand.h"
#include "Platform/Win32/Threads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <thread>
#include <vector>

TEST(MsvcRand, FirstValuesFromDefaultSeedMatchTheRuntime)
{
    // A new thread starts with seed 1, as the runtime does.
    std::vector<int> values;
    std::thread([&] {
        for (int i = 0; i < 5; ++i)
            values.push_back(MsvcRand());
    }).join();
    EXPECT_EQ(values, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(MsvcRand, SeedRestartsSequenceAndStaysInRange)
{
    MsvcSrand(12345);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i)
    {
        first.push_back(MsvcRand());
        ASSERT_GE(first.back(), 0);
        ASSERT_LE(first.back(), MSVC_RAND_MAX);
    }
    MsvcSrand(12345);
    // The same seed must give the same thousand values again, in the same order.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(MsvcRand(), first[i]);
}

TEST(MsvcRand, StateIsPerThread)
{
    MsvcSrand(7);
    const int iMainFirst = MsvcRand();
    std::thread([] { MsvcSrand(99); MsvcRand(); MsvcRand(); }).join();
    MsvcSrand(7);
    EXPECT_EQ(MsvcRand(), iMainFirst);
}

// The clock seed is the wall clock's seconds until a seed is fixed, then that seed on every
// thread, until it is unfixed again.
TEST(MsvcRand, ClockSeedFollowsTheWallClockUnlessFixed)
{
    UnfixClockSeed();
    // The time is read before and after the seed, so the test holds even if a second passes in
    // between.
    const auto uBefore = static_cast<unsigned int>(std::time(nullptr));
    const unsigned int uSeed = MsvcClockSeed();
    EXPECT_GE(uSeed, uBefore);
    EXPECT_LE(uSeed, static_cast<unsigned int>(std::time(nullptr)));
    FixClockSeed(5);
    unsigned int uOnThread = 0;
    std::thread([&] { uOnThread = MsvcClockSeed(); }).join();
    EXPECT_EQ(MsvcClockSeed(), 5u);
    EXPECT_EQ(uOnThread, 5u);
    UnfixClockSeed();
    EXPECT_GE(MsvcClockSeed(), uBefore);
    // Leaves the seed fixed at 1, so later callers in this process get 1 and not the time.
    FixClockSeed(1);
}

TEST(CriticalSection, IsReentrantForItsOwner)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    // Starts true so that the false below must come from the failed try on the other thread.
    bool bOtherGotIt = true;
    std::thread([&] { bOtherGotIt = TryEnterCriticalSection(&section); }).join();
    EXPECT_FALSE(bOtherGotIt);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    // Two enters need two leaves before another thread gets in. That thread must also leave by
    // itself, as the section belongs to the thread that entered it.
    std::thread([&] {
        bOtherGotIt = TryEnterCriticalSection(&section);
        if (bOtherGotIt)
            LeaveCriticalSection(&section);
    }).join();
    EXPECT_TRUE(bOtherGotIt);
    DeleteCriticalSection(&section);
}

TEST(Threads, IdsDifferPerThreadAndAreStable)
{
    const DWORD uMain = GetCurrentThreadId();
    EXPECT_NE(uMain, 0u);
    EXPECT_EQ(GetCurrentThreadId(), uMain);
    DWORD uOther = 0;
    std::thread([&] { uOther = GetCurrentThreadId(); }).join();
    EXPECT_NE(uOther, uMain);
}

TEST(Clock, SleepAdvancesTheSteadyClock)
{
    const ULONGLONG uStart = GetTickCount64();
    Sleep(20);
    EXPECT_GE(GetTickCount64() - uStart, 20u);
}

TEST(Clock, ASteppedClockMovesOnlyByItsStepsAndGoesOnFromThemWhenReal)
{
    // Zero, negative, above one and not a number are all refused, and a refusal leaves the real
    // clock running. A step of exactly 1.0 is accepted further down.
    for (const double fBad : {0.0, -0.5, 1.5, std::nan("")})
    {
        EXPECT_FALSE(UseSteppedClock(fBad)) << fBad;
        EXPECT_FALSE(IsClockStepped());
    }
    ASSERT_TRUE(UseSteppedClock(0.25));
    const double fStart = GetSteadySeconds();
    Sleep(5);
    EXPECT_EQ(fStart, GetSteadySeconds()) << "real time does not move it";
    AdvanceSteppedClock();
    AdvanceSteppedClock();
    // Two steps of 0.25 s make 0.5 s; the 5 ms slept add nothing.
    EXPECT_DOUBLE_EQ(fStart + 0.5, GetSteadySeconds());
    // A second use changes the step, not the time.
    ASSERT_TRUE(UseSteppedClock(1.0));
    EXPECT_DOUBLE_EQ(fStart + 0.5, GetSteadySeconds());
    for (int i = 0; i < 5; ++i)
        AdvanceSteppedClock();
    const double fStepped = GetSteadySeconds();
    // The 0.5 s from before plus five steps of 1.0 s.
    EXPECT_DOUBLE_EQ(fStart + 5.5, fStepped) << "ahead of real time";
    UseRealClockAgain();
    EXPECT_FALSE(IsClockStepped());
    const double fReal = GetSteadySeconds();
    // The stepped clock has run about 5.5 s ahead, so going back to plain real time would make it
    // jump backwards. It goes on from the stepped time instead, and the upper bound shows that it
    // does not leap ahead either.
    EXPECT_GE(fReal, fStepped) << "never back";
    EXPECT_LT(fReal, fStepped + 1.0);
    Sleep(2);
    EXPECT_GT(GetSteadySeconds(), fReal) << "real time moves it again";
}
