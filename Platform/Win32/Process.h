// Starting other programs and ending this one, as the Windows process calls do it, and the
// machine's name.
// Programs are started directly by their absolute path: no command interpreter and no
// search path choose what runs. Ending the process runs the registered end hooks (so a
// log can be flushed), then leaves at once without running destructors, as
// TerminateProcess does.
#pragma once

#include "Platform/Win32/Types.h"

#include <functional>
#include <string>
#include <vector>

using HANDLE = void*;

// What to start: the program's absolute path, its arguments (argv[0] is the path) and the
// folder it starts in (empty: this process's working folder).
struct SProcessStart
{
    std::string m_sPath;
    std::vector<std::string> m_vArguments;
    std::string m_sWorkingFolder;
};

// Starts the program without waiting for it. Returns true when it runs; otherwise false
// with the reason in *psError. The id (for WaitForProcess) goes to *piProcessId.
bool StartProcess(const SProcessStart& start, std::string* psError = nullptr, int* piProcessId = nullptr);

// Waits until a program started by StartProcess ends; its exit code, or -1 when it did not
// exit normally or is not a child of this process.
int WaitForProcess(int iProcessId);

// The pseudo handle of the calling process.
HANDLE GetCurrentProcess();

// Accepted and ignored: the shutdown order among processes means nothing here.
BOOL SetProcessShutdownParameters(DWORD dwLevel, DWORD dwFlags);

// The machine's name (the host name here) into the buffer of *pSize characters, ended by a
// zero; *pSize becomes its length. FALSE when it cannot be read, or when the buffer is too
// small (then *pSize is the size it needs, the zero included).
BOOL GetComputerNameA(char* szBuffer, DWORD* pSize);

// Ends the current process with the exit code (EndProcess without a message). Other
// processes cannot be ended: FALSE.
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);

// Ends the current process: writes the message (when there is one) to standard error, runs
// the end hooks in the order they were added, flushes the C streams and leaves with the
// exit code, skipping destructors and atexit handlers. Returns only when a test has
// installed an end interceptor (ProcessTestAccess.h).
void EndProcess(UINT uExitCode, const char* szMessage = nullptr);

// Says why the program gives up, once and in one line (control characters shown as '?'): to the
// fatal-error hook when one is installed (the program's run log), else on standard error as
// "fatal error: <why>". Any thread.
void SayFatalError(const char* szWhy);
// Says why (SayFatalError) and ends the process as EndProcess does, with the exit code; a
// code of 0 becomes 1, since the program failed. Returns only under an end interceptor, which
// is given the reason as the message.
void EndProcessWithFatalError(UINT uExitCode, const char* szWhy);
// Installs the hook that says a fatal error (null: standard error); returns the previous one.
using FatalErrorHook = void (*)(const char* szWhy);
FatalErrorHook SetFatalErrorHook(FatalErrorHook pHook);

// Adds a hook that EndProcess runs before the process ends (for instance a log flush);
// returns its id for RemoveProcessEndHook. Hooks run on the ending thread.
int AddProcessEndHook(std::function<void()> hook);
void RemoveProcessEndHook(int iHookId);
