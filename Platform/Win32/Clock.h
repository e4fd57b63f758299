// Steady millisecond clocks. They never go backwards and ignore changes of the wall clock.
#pragma once
#include "Platform/Win32/Types.h"

// Milliseconds since the process started, wrapping at 2^32 as on Windows.
DWORD GetTickCount();
// Milliseconds since the process started, without wrapping.
ULONGLONG GetTickCount64();
// Seconds since the process started, with sub-millisecond resolution.
double GetSteadySeconds();
