/*
 * Hands out one process-wide recursive mutex, built on first use.
 */
#include "Platform/FMOD/FmodLock.h"

std::recursive_mutex& FmodLock()
{
    static std::recursive_mutex s_Mutex;
    return s_Mutex;
}
