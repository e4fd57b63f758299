/*
 * Draws repeatable numbers from one shared state; a helper call costs one step, or none for an
 * empty range, so an added or dropped call shifts the draws after it until the next seed.
 */
#include "Game/World/Clouds/CloudRand.h"

namespace
{
uint32_t g_uCloudRandState = 0;
} // namespace

void CloudSeed(int32_t iSeed) { g_uCloudRandState = static_cast<uint32_t>(iSeed); }

int32_t CloudRandState() { return static_cast<int32_t>(g_uCloudRandState); }

int32_t CloudRand()
{
    // The high half is shifted arithmetically: a negative state brings 0xFFFF in from the left.
    const uint32_t uHigh = (g_uCloudRandState >> 16) | ((g_uCloudRandState & 0x80000000u) ? 0xFFFF0000u : 0u);
    // Seed 1 gives 1 * 36969 + 0 = 36969, whose low 15 bits are 4201.
    g_uCloudRandState = (g_uCloudRandState & 0xFFFFu) * 36969u + uHigh;
    return static_cast<int32_t>(g_uCloudRandState & 0x7FFFu);
}

float CloudRand01() { return static_cast<float>(CloudRand()) / 32767.0f; }

int32_t CloudRandMod(int64_t n)
{
    if (n < 1)
        return 0;
    return static_cast<int32_t>(static_cast<int64_t>(CloudRand()) % n);
}

int32_t CloudRandMax(int32_t n) { return CloudRandMod(static_cast<int64_t>(n) + 1); }

int32_t CloudRandRange(int32_t a, int32_t b)
{
    return static_cast<int32_t>(a + CloudRandMod(static_cast<int64_t>(b) - a + 1));
}
