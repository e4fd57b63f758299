/*
 * Draws step a thread-local state without any lock, while the override of the clock seed is a pair
 * of atomics shared by all threads.
 */
#include "Platform/Win32/Rand.h"

#include <atomic>
#include <cstdint>
#include <ctime>

namespace
{
thread_local uint32_t t_uRandState = 1;

// The fixed clock seed, and whether it stands in for the wall clock.
std::atomic<unsigned int> g_uFixedSeed{1};
std::atomic<bool> g_bSeedFixed{false};
} // namespace

int MsvcRand()
{
    t_uRandState = t_uRandState * 214013u + 2531011u;
    return static_cast<int>((t_uRandState >> 16) & 0x7FFFu);
}

void MsvcSrand(unsigned int uSeed) { t_uRandState = uSeed; }

unsigned int MsvcClockSeed()
{
    if (g_bSeedFixed.load())
        return g_uFixedSeed.load();
    return static_cast<unsigned int>(std::time(nullptr));
}

void FixClockSeed(unsigned int uSeed)
{
    // The seed goes in before the flag, so a thread that sees the flag set reads this seed or a
    // later one.
    g_uFixedSeed.store(uSeed);
    g_bSeedFixed.store(true);
}

void UnfixClockSeed() { g_bSeedFixed.store(false); }
