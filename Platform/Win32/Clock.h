// Steady millisecond clocks. They never go backwards and ignore changes of the wall clock.
#pragma once
#include "Platform/Win32/Types.h"

// Milliseconds since the process started, wrapping at 2^32 as on Windows.
DWORD GetTickCount();
// Milliseconds since the process started, without wrapping.
ULONGLONG GetTickCount64();
// Seconds since the process started, with sub-millisecond resolution. On a stepped clock, the
// seconds the steps added up to.
double GetSteadySeconds();

// A stepped clock: from UseSteppedClock on, GetSteadySeconds stands still between steps and
// moves on by the step at each AdvanceSteppedClock (a headless run steps it once a frame, so
// that the run plays the same on a busy or stalled machine as on a quiet one). A step outside
// (0, 1] s leaves the clock as it is and returns false. Any thread.
bool UseSteppedClock(double fStepSeconds);
void AdvanceSteppedClock();
bool IsClockStepped();
// Back to the steady clock, which goes on from where the steps left it.
void UseRealClockAgain();
