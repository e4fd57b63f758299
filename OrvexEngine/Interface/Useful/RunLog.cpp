/*
 * Writes run-log lines to standard output and ends the process with its reason said once. Lines
 * are formatted on the caller's stack, then written under one mutex so threads cannot mix them.
 * Enabling the log also hooks fatal errors, so the fatal routines just format a reason and pass it
 * on.
 */
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include "Platform/Win32/LineWatch.h"
#include "Platform/Win32/Process.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace
{
std::atomic<bool> s_bEnabled{false};
std::mutex s_Mutex;

void LogFatalError(const char* szWhy) { OrvexRunLog("fatal error: %s", szWhy); }
} // namespace

void OrvexRunLog(const char* szFormat, ...)
{
    if (!s_bEnabled.load() || !szFormat)
        return;
    char szLine[1024];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szLine, sizeof(szLine), szFormat, args);
    va_end(args);
    // Still held during Offer; the mutex is not recursive, so nothing Offer runs on this thread
    // may log.
    std::lock_guard<std::mutex> lock(s_Mutex);
    std::fprintf(stdout, "[skarrow] %s\n", szLine);
    std::fflush(stdout);
    LineWatch::Offer(szLine);
}

void OrvexSetRunLogEnabled(bool bEnabled)
{
    s_bEnabled.store(bEnabled);
    // Only ours is taken away again.
    const FatalErrorHook pPrevious = SetFatalErrorHook(bEnabled ? &LogFatalError : nullptr);
    if (!bEnabled && pPrevious != &LogFatalError)
        SetFatalErrorHook(pPrevious);
}

bool OrvexIsRunLogEnabled() { return s_bEnabled.load(); }

void OrvexEndRun(unsigned int uExitCode, const char* szMessage)
{
    if (s_bEnabled.load() && szMessage && *szMessage)
    {
        OrvexRunLog("the run ends: %s", szMessage);
        EndProcess(uExitCode);
        // EndProcess returns when a test intercepts it; falling through would end the run twice
        // and repeat the message.
        return;
    }
    EndProcess(uExitCode, szMessage);
}

namespace
{
// A fatal error's reason as the caller formats it ("" without a format).
struct SFatalReason
{
    // Starts empty so that a null format still leaves a terminated text to pass on.
    char m_szText[1024] = "";
    void Format(const char* szFormat, va_list args)
    {
        if (szFormat)
            std::vsnprintf(m_szText, sizeof(m_szText), szFormat, args);
    }
};
} // namespace

void OrvexFatalError(unsigned int uExitCode, const char* szFormat, ...)
{
    SFatalReason why;
    va_list args;
    va_start(args, szFormat);
    why.Format(szFormat, args);
    va_end(args);
    EndProcessWithFatalError(uExitCode, why.m_szText);
}

void OrvexSayFatalError(const char* szFormat, ...)
{
    SFatalReason why;
    va_list args;
    va_start(args, szFormat);
    why.Format(szFormat, args);
    va_end(args);
    SayFatalError(why.m_szText);
}
