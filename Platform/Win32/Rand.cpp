#include "Platform/Win32/Rand.h"

#include <cstdint>

namespace
{
thread_local uint32_t t_uRandState = 1;
}

int MsvcRand()
{
    t_uRandState = t_uRandState * 214013u + 2531011u;
    return static_cast<int>((t_uRandState >> 16) & 0x7FFFu);
}

void MsvcSrand(unsigned int uSeed) { t_uRandState = uSeed; }
