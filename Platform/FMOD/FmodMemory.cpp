/*
 * Keeps a byte count against an optional limit and allocates nothing itself. Callers charge before
 * they create and refund on destruction, while the count of live event systems keeps the limit
 * from changing under them. The figures have their own mutex, separate from the sound system's
 * lock.
 */
#include "Platform/FMOD/FmodMemory.h"

#include <mutex>

namespace
{
std::mutex g_FmodMemoryMutex;
size_t s_uLimit = 0;     // bytes; 0: no block given
size_t s_uCurrent = 0;   // bytes charged
size_t s_uMaximum = 0;   // bytes, the most charged at once
int s_iSystems = 0;      // event systems alive

int ClampToInt(size_t uValue) { return uValue > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(uValue); }
} // namespace

FMOD_RESULT FMOD_Memory_Initialize(void* pPool, int iPoolLength, FMOD_MEMORY_ALLOCCALLBACK, FMOD_MEMORY_REALLOCCALLBACK,
                                   FMOD_MEMORY_FREECALLBACK, unsigned int)
{
    std::lock_guard<std::mutex> lock(g_FmodMemoryMutex);
    if (s_iSystems > 0)
        return FMOD_ERR_INITIALIZED;
    if (iPoolLength < 0 || (!pPool && iPoolLength > 0))
        return FMOD_ERR_INVALID_PARAM;
    s_uLimit = pPool ? static_cast<size_t>(iPoolLength) : 0;
    return FMOD_OK;
}

FMOD_RESULT FMOD_Memory_GetStats(int* piCurrentAllocated, int* piMaxAllocated, bool)
{
    std::lock_guard<std::mutex> lock(g_FmodMemoryMutex);
    if (piCurrentAllocated)
        *piCurrentAllocated = ClampToInt(s_uCurrent);
    if (piMaxAllocated)
        *piMaxAllocated = ClampToInt(s_uMaximum);
    return FMOD_OK;
}

namespace FmodMemory
{
bool Charge(size_t uBytes)
{
    std::lock_guard<std::mutex> lock(g_FmodMemoryMutex);
    // Subtracting avoids an overflowing sum. With a limit of 1000 and 900 charged, 100 fits (900 >
    // 900 is false) but 101 does not (900 > 899).
    if (s_uLimit != 0 && (uBytes > s_uLimit || s_uCurrent > s_uLimit - uBytes))
        return false;
    s_uCurrent += uBytes;
    if (s_uCurrent > s_uMaximum)
        s_uMaximum = s_uCurrent;
    return true;
}

void Refund(size_t uBytes)
{
    std::lock_guard<std::mutex> lock(g_FmodMemoryMutex);
    // Stops at 0, since an unsigned count would otherwise wrap to a huge value.
    s_uCurrent = uBytes > s_uCurrent ? 0 : s_uCurrent - uBytes;
}

void AddSystem()
{
    std::lock_guard<std::mutex> lock(g_FmodMemoryMutex);
    ++s_iSystems;
}

void RemoveSystem()
{
    std::lock_guard<std::mutex> lock(g_FmodMemoryMutex);
    if (s_iSystems > 0)
        --s_iSystems;
}

void Reset()
{
    std::lock_guard<std::mutex> lock(g_FmodMemoryMutex);
    // s_iSystems is left alone, as it counts objects that may still be alive.
    s_uLimit = 0;
    s_uCurrent = 0;
    s_uMaximum = 0;
}
} // namespace FmodMemory
