/*
 * Answers every clock reading from one of two sources, the process's steady clock or a test value,
 * chosen by a flag that shares a mutex with that value.
 */
#include "Platform/FMOD/FmodClock.h"

#include "Platform/Win32/Clock.h"

#include <mutex>

namespace
{
std::mutex s_Mutex;
bool s_bTest = false;
double s_fTestSeconds = 0.0;
} // namespace

double FmodClockNow()
{
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        if (s_bTest)
            return s_fTestSeconds;
    }
    // The process's clock, stepped with the engine's in a stepped run.
    return GetSteadySeconds();
}

void FmodClockUseTest(double fStartSeconds)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_bTest = true;
    s_fTestSeconds = fStartSeconds;
}

void FmodClockAdvance(double fSeconds)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    // Moves only the test value; readings show it only while the test clock is on.
    s_fTestSeconds += fSeconds;
}

void FmodClockUseReal()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_bTest = false;
}
