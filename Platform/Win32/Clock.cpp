/*
 * Measures time from one steady start point. GetSteadySeconds can be switched to a stepped clock
 * and back, with the mutex guarding that state; the tick counts stay on real time throughout.
 */
#include "Platform/Win32/Clock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace
{
const std::chrono::steady_clock::time_point s_Start = std::chrono::steady_clock::now();

double RealSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_Start).count(); }

std::mutex s_SteppedMutex;
bool s_bStepped = false;
double s_fStep = 0.0;
double s_fSteppedSeconds = 0.0;
// How far the clock is behind real time (or ahead, when negative) since the steps ended: it goes
// on from where they left it.
double s_fRealBehind = 0.0;
} // namespace

ULONGLONG GetTickCount64()
{
    return static_cast<ULONGLONG>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_Start).count());
}

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

double GetSteadySeconds()
{
    std::lock_guard<std::mutex> lock(s_SteppedMutex);
    if (s_bStepped)
        return s_fSteppedSeconds;
    return RealSeconds() - s_fRealBehind;
}

bool UseSteppedClock(double fStepSeconds)
{
    // Written as a negated "is valid" test, so NaN is refused along with 0, negative, infinite and
    // too large steps.
    if (!(std::isfinite(fStepSeconds) && fStepSeconds > 0.0 && fStepSeconds <= 1.0))
        return false;
    // Read before the lock is taken: GetSteadySeconds locks the same non-recursive mutex and would
    // deadlock below it.
    const double fNow = GetSteadySeconds();
    std::lock_guard<std::mutex> lock(s_SteppedMutex);
    // A clock already stepping keeps its seconds and only changes its step.
    if (!s_bStepped)
        s_fSteppedSeconds = fNow;
    s_bStepped = true;
    s_fStep = fStepSeconds;
    return true;
}

void AdvanceSteppedClock()
{
    std::lock_guard<std::mutex> lock(s_SteppedMutex);
    if (s_bStepped)
        s_fSteppedSeconds += s_fStep;
}

bool IsClockStepped()
{
    std::lock_guard<std::mutex> lock(s_SteppedMutex);
    return s_bStepped;
}

void UseRealClockAgain()
{
    std::lock_guard<std::mutex> lock(s_SteppedMutex);
    if (!s_bStepped)
        return;
    s_bStepped = false;
    // With the steps at 5 s and real time at 12 s this is 7, so at real second 13 the clock reads
    // 6.
    s_fRealBehind = RealSeconds() - s_fSteppedSeconds;
}
