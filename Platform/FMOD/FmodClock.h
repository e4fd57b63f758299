// The sound clock: events advance by the time that passed on it between two updates of the
// event system. It follows the process's steady clock (stepped in a stepped run, Platform/Win32/Clock.h),
// or a clock that tests set (FmodTestAccess).
#pragma once

// Seconds; only differences between two readings mean anything.
double FmodClockNow();
// Test access: a clock that moves only when told to, and back to the steady clock.
void FmodClockUseTest(double fStartSeconds);
void FmodClockAdvance(double fSeconds);
void FmodClockUseReal();
