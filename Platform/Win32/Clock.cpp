#include "Platform/Win32/Clock.h"

#include <chrono>

namespace
{
const std::chrono::steady_clock::time_point s_Start = std::chrono::steady_clock::now();
}

ULONGLONG GetTickCount64()
{
    return static_cast<ULONGLONG>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_Start).count());
}

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

double GetSteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_Start).count();
}
