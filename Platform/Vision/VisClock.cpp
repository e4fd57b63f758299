/*
 * Serves engine seconds from the steady clock or from a settable test value, with one mutex
 * guarding both the flag and the value so that readers see a matching pair.
 */
#include "Platform/Vision/VisClock.h"

#include "Platform/Vision/VisClockControl.h"
#include "Platform/Win32/Clock.h"

#include <mutex>

namespace
{
std::mutex s_Mutex;
bool s_bTestClock = false;
double s_fTestSeconds = 0.0;
} // namespace

double VisClockNow()
{
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        if (s_bTestClock)
            return s_fTestSeconds;
    }
    return GetSteadySeconds();
}

bool VisClockIsReal()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return !s_bTestClock;
}

void VisClockControl::UseTestClock(double fStartSeconds)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_bTestClock = true;
    s_fTestSeconds = fStartSeconds;
}

void VisClockControl::SetTestClock(double fSeconds)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    // Leaves the flag alone, so readings follow this value only while the test clock is in use.
    s_fTestSeconds = fSeconds;
}

void VisClockControl::AdvanceTestClock(double fSeconds)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_fTestSeconds += fSeconds;
}

void VisClockControl::UseRealClock()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_bTestClock = false;
}
