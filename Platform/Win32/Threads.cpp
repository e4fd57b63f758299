/*
 * A thread gets its id from a shared counter at its first GetCurrentThreadId call, so ids follow
 * the order of first calls.
 */
#include "Platform/Win32/Threads.h"

#include <atomic>
#include <chrono>
#include <thread>

DWORD GetCurrentThreadId()
{
    static std::atomic<DWORD> s_uNextId{1};
    thread_local DWORD t_uId = s_uNextId.fetch_add(1);
    return t_uId;
}

void Sleep(DWORD uMilliseconds)
{
    if (uMilliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(uMilliseconds));
}
