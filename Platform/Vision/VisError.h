// The 3D engine's error output: warnings, errors and the fatal error. Every report is kept
// for test access and handed to an installed handler (the engine layer may forward reports
// to its own report routine); the outputs (standard error standing in for message boxes and
// the debugger, a log file) can be switched off. Reports may come from any thread.
#pragma once

#include <functional>

#if defined(__GNUC__)
#define VIS_PRINTF_LIKE(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))
#else
#define VIS_PRINTF_LIKE(fmtIndex, argIndex)
#endif

enum VisReportKind_e
{
    VIS_REPORT_WARNING = 0,
    VIS_REPORT_ERROR = 1,
    VIS_REPORT_FATAL = 2,
    VIS_REPORT_MESSAGE = 3 // a system message: information from a component, not a fault
};

// The type of a message handed to the error callbacks.
enum VisMessageType_e : int
{
    VIS_MESSAGETYPE_INFO = 0,    // a system message
    VIS_MESSAGETYPE_WARNING = 1,
    VIS_MESSAGETYPE_ERROR = 2    // an error or the fatal error
};

// An error callback: the message, its type and the user pointer given with it; returns 1.
using VisErrorCallback_t = int (*)(const char* szMessage, VisMessageType_e eType, void* pUserData);

class VisError_cl
{
public:
    using Handler = std::function<void(VisReportKind_e eKind, const char* szText)>;

    // Chooses the outputs: message boxes and debug output both go to standard error here;
    // a log file name (or null for none) receives every report appended.
    void SetOutput(bool bMessageBox, bool bDebugOutput, const char* szLogFile = nullptr);
    // Switches the engine's on-screen report list on or off (reports are still recorded).
    void SetReportStatus(bool bStatus);
    bool GetReportStatus() const;

    void Warning(const char* szFormat, ...) VIS_PRINTF_LIKE(2, 3);
    void Error(const char* szFormat, ...) VIS_PRINTF_LIKE(2, 3);
    // Reports the text and ends the process with exit code 1 without running destructors
    // (Platform/Win32/Process.h, EndProcessWithFatalError: the reason is said once, whatever
    // the outputs). Under test access a hook may take the call instead; then this returns (or
    // the hook throws).
    void FatalError(const char* szFormat, ...) VIS_PRINTF_LIKE(2, 3);

    // A component's message (the Flash player's log): recorded and handed to the handler like
    // a report, written to the outputs as a message.
    void SystemMessage(const char* szText);

    // Installs a handler that sees every report (an empty one removes it); returns the previous.
    Handler SetHandler(Handler handler);

    // Error callbacks, called in the order added with every report after the handler; the same
    // callback and user pointer are added once. Remove takes that pair away again.
    void AddCallback(VisErrorCallback_t pfnCallback, void* pUserData);
    void RemoveCallback(VisErrorCallback_t pfnCallback, void* pUserData);
    int GetCallbackCount() const;
};

namespace Vision
{
extern VisError_cl Error;
}
