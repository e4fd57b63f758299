/*
 * Turns printf-style calls into report texts and sends each through one path, Emit, which keeps
 * it, writes it to the chosen outputs and then calls the handler and the callbacks. The settings,
 * the listeners and the kept reports live in one shared state behind one mutex, which
 * VisErrorRecord reads and resets too. Listeners run on the reporting thread after the lock is
 * released. FatalError leaves this path when a hook is set; otherwise it emits the report and then
 * ends the process.
 */
#include "Platform/Vision/VisError.h"

#include "Platform/Vision/VisErrorRecord.h"
#include "Platform/Win32/Process.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

VisError_cl Vision::Error;

namespace
{
// Reports kept for test access; the oldest go first beyond this.
constexpr size_t MAX_KEPT_REPORTS = 1000;

// VisError_cl has no data of its own, so each of its objects works on this same state.
struct SErrorState
{
    std::recursive_mutex m_Mutex;
    bool m_bMessageBox = true;
    bool m_bDebugOutput = true;
    std::string m_sLogFile;
    // Emit does not consult this, so reports go out the same way while it is off.
    bool m_bReportStatus = true;
    VisError_cl::Handler m_Handler;
    std::vector<std::pair<VisErrorCallback_t, void*>> m_Callbacks;
    std::function<void(const std::string&)> m_FatalHook;
    std::deque<VisErrorRecord::SEntry> m_Kept;
};

SErrorState& State()
{
    // Built on first use, so a report made while another file's statics are being constructed
    // finds it ready.
    static SErrorState s_State;
    return s_State;
}

const char* KindName(VisReportKind_e eKind)
{
    switch (eKind)
    {
    case VIS_REPORT_WARNING:
        return "Warning";
    case VIS_REPORT_ERROR:
        return "Error";
    case VIS_REPORT_FATAL:
        return "Fatal error";
    case VIS_REPORT_MESSAGE:
        return "Message";
    }
    // Reached only by a value outside the enum; with no default case in the switch, a compiler can
    // warn when a new kind is left out.
    return "Report";
}

// Formats in two passes, the first to measure and the second to write. "%d items" with 12 measures
// 8, gets a buffer of 9 for the terminator and is cut back to 8. A null format, an empty result or
// a formatting failure (negative length) gives an empty string.
std::string Format(const char* szFormat, va_list args)
{
    if (!szFormat)
        return std::string();
    // vsnprintf uses up the list it is given, so measuring works on a copy and leaves args for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    const int iLength = std::vsnprintf(nullptr, 0, szFormat, copy);
    va_end(copy);
    if (iLength <= 0)
        return std::string();
    std::string sText(static_cast<size_t>(iLength) + 1, '\0');
    std::vsnprintf(&sText[0], sText.size(), szFormat, args);
    sText.resize(static_cast<size_t>(iLength));
    return sText;
}

// Keeps the report for test access; the caller holds the lock.
void KeepLocked(SErrorState& state, VisReportKind_e eKind, const std::string& sText)
{
    state.m_Kept.push_back({eKind, sText});
    // Each call adds one entry, so dropping one is enough to hold the cap: report 1001 pushes out
    // the first.
    if (state.m_Kept.size() > MAX_KEPT_REPORTS)
        state.m_Kept.pop_front();
}

// Records, writes to the chosen outputs and hands the report to the handler.
void Emit(VisReportKind_e eKind, const std::string& sText)
{
    SErrorState& state = State();
    // Copies are taken under the lock and called after it, so a listener may report, add or remove
    // listeners without disturbing the loop or holding up other threads. A callback that another
    // thread removes meanwhile can still be called from the copy, so its user data has to outlive
    // that call.
    VisError_cl::Handler handler;
    std::vector<std::pair<VisErrorCallback_t, void*>> callbacks;
    {
        std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
        KeepLocked(state, eKind, sText);
        // A fatal error is said once by the process's end (SayFatalError), whatever the outputs.
        if ((state.m_bMessageBox || state.m_bDebugOutput) && eKind != VIS_REPORT_FATAL)
            std::fprintf(stderr, "Vision %s: %s\n", KindName(eKind), sText.c_str());
        // Opening and closing the file for each report gets the text out of the stream buffer
        // before anything later ends the process. If the file cannot be opened, the report still
        // goes on to the listeners.
        if (!state.m_sLogFile.empty())
        {
            if (std::FILE* pLog = std::fopen(state.m_sLogFile.c_str(), "a"))
            {
                std::fprintf(pLog, "%s: %s\n", KindName(eKind), sText.c_str());
                std::fclose(pLog);
            }
        }
        handler = state.m_Handler;
        callbacks = state.m_Callbacks;
    }
    if (handler)
        handler(eKind, sText.c_str());
    const VisMessageType_e eType = eKind == VIS_REPORT_MESSAGE ? VIS_MESSAGETYPE_INFO
                                   : eKind == VIS_REPORT_WARNING ? VIS_MESSAGETYPE_WARNING
                                                                 : VIS_MESSAGETYPE_ERROR;
    for (const std::pair<VisErrorCallback_t, void*>& callback : callbacks)
        callback.first(sText.c_str(), eType, callback.second);
}
} // namespace

void VisError_cl::SetOutput(bool bMessageBox, bool bDebugOutput, const char* szLogFile)
{
    SErrorState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
    // Either flag alone gives one line on standard error, and both together still give one.
    state.m_bMessageBox = bMessageBox;
    state.m_bDebugOutput = bDebugOutput;
    // Leaving out the name also stops a log chosen by an earlier call.
    state.m_sLogFile = szLogFile ? szLogFile : "";
}

void VisError_cl::SetReportStatus(bool bStatus)
{
    SErrorState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
    state.m_bReportStatus = bStatus;
}

bool VisError_cl::GetReportStatus() const
{
    SErrorState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
    return state.m_bReportStatus;
}

void VisError_cl::Warning(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const std::string sText = Format(szFormat, args);
    va_end(args);
    Emit(VIS_REPORT_WARNING, sText);
}

void VisError_cl::Error(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const std::string sText = Format(szFormat, args);
    va_end(args);
    Emit(VIS_REPORT_ERROR, sText);
}

void VisError_cl::SystemMessage(const char* szText) { Emit(VIS_REPORT_MESSAGE, szText ? szText : ""); }

// With a hook set, the report is kept and passed to the hook alone: no log, handler or callback
// sees it. Without one, Emit comes first, so that they get the text while the process still runs.
void VisError_cl::FatalError(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const std::string sText = Format(szFormat, args);
    va_end(args);

    std::function<void(const std::string&)> hook;
    {
        SErrorState& state = State();
        std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
        // Copied so that the hook runs without the lock and may itself be replaced during the
        // call.
        hook = state.m_FatalHook;
        if (hook)
            KeepLocked(state, VIS_REPORT_FATAL, sText);
    }
    if (hook)
    {
        hook(sText);
        return;
    }
    Emit(VIS_REPORT_FATAL, sText);
    // As the engine ended the process: at once, without running destructors under live threads.
    EndProcessWithFatalError(1, sText.c_str());
    // Only a test's end interceptor returns here; the engine's fatal error never returns.
    std::fflush(nullptr);
    // Skips exit handlers and static destructors, and need not flush streams, hence the flush just
    // before.
    _exit(1);
}

VisError_cl::Handler VisError_cl::SetHandler(Handler handler)
{
    SErrorState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
    Handler previous = std::move(state.m_Handler);
    state.m_Handler = std::move(handler);
    return previous;
}

void VisError_cl::AddCallback(VisErrorCallback_t pfnCallback, void* pUserData)
{
    if (!pfnCallback)
        return;
    SErrorState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
    // The function and its user pointer together identify an entry: one function added with two
    // pointers is called twice for each report.
    for (const std::pair<VisErrorCallback_t, void*>& callback : state.m_Callbacks)
        if (callback.first == pfnCallback && callback.second == pUserData)
            return;
    state.m_Callbacks.emplace_back(pfnCallback, pUserData);
}

void VisError_cl::RemoveCallback(VisErrorCallback_t pfnCallback, void* pUserData)
{
    SErrorState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
    for (size_t i = 0; i < state.m_Callbacks.size(); ++i)
        if (state.m_Callbacks[i].first == pfnCallback && state.m_Callbacks[i].second == pUserData)
        {
            // AddCallback keeps pairs unique, so the first match is the only one and the search
            // can stop.
            state.m_Callbacks.erase(state.m_Callbacks.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

int VisError_cl::GetCallbackCount() const
{
    SErrorState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
    return static_cast<int>(state.m_Callbacks.size());
}

std::vector<VisErrorRecord::SEntry> VisErrorRecord::GetKept()
{
    SErrorState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
    // A copy, oldest first, which the caller can walk while other threads go on reporting.
    return std::vector<SEntry>(state.m_Kept.begin(), state.m_Kept.end());
}

void VisErrorRecord::ClearKept()
{
    SErrorState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
    state.m_Kept.clear();
}

void VisErrorRecord::SetFatalHook(std::function<void(const std::string&)> hook)
{
    SErrorState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
    state.m_FatalHook = std::move(hook);
}

// Restores the starting values but leaves the handler and the callbacks installed; those go only
// through SetHandler and RemoveCallback.
void VisErrorRecord::ResetOutputs()
{
    SErrorState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_Mutex);
    state.m_bMessageBox = true;
    state.m_bDebugOutput = true;
    state.m_sLogFile.clear();
    state.m_bReportStatus = true;
    state.m_FatalHook = nullptr;
    state.m_Kept.clear();
}
