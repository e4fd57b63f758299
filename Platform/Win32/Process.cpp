/*
 * Starts child processes with posix_spawn and ends this one through a single path, EndProcessWith,
 * which TerminateProcess, EndProcess and EndProcessWithFatalError all reach. That path copies the
 * hooks and the interceptor under the state's mutex, runs the hooks unlocked, then calls the
 * interceptor or leaves with _exit. Interceptors and end hooks share one mutex-guarded state,
 * while the fatal-error hook is a separate atomic pointer that is read without that lock.
 */
#include "Platform/Win32/Process.h"

#include "Platform/Win32/ProcessTestAccess.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// The value GetCurrentProcess hands out, as Windows' (HANDLE)-1.
HANDLE const CURRENT_PROCESS_HANDLE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

// The mutex guards all the fields below. Hooks are kept in the order they were added, each with
// its id.
struct SProcessState
{
    std::mutex m_Mutex;
    std::vector<std::pair<int, std::function<void()>>> m_vEndHooks;
    int m_iNextHookId = 1;
    ProcessEndInterceptor m_EndInterceptor;
    ProcessStartInterceptor m_StartInterceptor;
};

// Never destroyed: the process may end from any thread at any time.
SProcessState& ProcessState()
{
    static SProcessState* s_pState = new SProcessState;
    return *s_pState;
}

std::atomic<FatalErrorHook> s_pFatalErrorHook{nullptr};

// Set while this thread runs the end hooks, so a hook that ends the process again
// does not run them a second time.
thread_local bool t_bRunningEndHooks = false;

void SetError(std::string* psError, std::string sText)
{
    if (psError)
        *psError = std::move(sText);
}
} // namespace

bool StartProcess(const SProcessStart& start, std::string* psError, int* piProcessId)
{
    // Set before anything can fail, so the caller has -1 after each failure and also when an
    // interceptor takes the request.
    if (piProcessId)
        *piProcessId = -1;
    if (start.m_sPath.empty() || start.m_sPath[0] != '/')
    {
        SetError(psError, "Not an absolute path: \"" + start.m_sPath + "\"");
        return false;
    }

    // Copied out so that it runs without the lock and may itself call functions that take it.
    ProcessStartInterceptor interceptor;
    {
        std::lock_guard<std::mutex> lock(ProcessState().m_Mutex);
        interceptor = ProcessState().m_StartInterceptor;
    }
    if (interceptor)
        return interceptor(start, psError);

    // The array borrows the strings of start, which outlive the spawn call. It must end in a null
    // pointer, and the casts only satisfy the C signature.
    std::vector<char*> vArgv;
    vArgv.push_back(const_cast<char*>(start.m_sPath.c_str()));
    for (const std::string& sArgument : start.m_vArguments)
        vArgv.push_back(const_cast<char*>(sArgument.c_str()));
    vArgv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    // The posix_spawn functions return their error number instead of setting errno, so iError
    // carries the first failure through to the message.
    int iError = posix_spawn_file_actions_init(&actions);
    // The folder change happens in the child alone; this process and its other threads keep their
    // working folder.
    if (iError == 0 && !start.m_sWorkingFolder.empty())
        iError = posix_spawn_file_actions_addchdir_np(&actions, start.m_sWorkingFolder.c_str());
    pid_t pid = -1;
    // posix_spawn, not posix_spawnp: the path is used as it stands.
    if (iError == 0)
        iError = posix_spawn(&pid, start.m_sPath.c_str(), &actions, nullptr, vArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    if (iError != 0)
    {
        std::string sText = "Could not start \"" + start.m_sPath + "\"";
        if (!start.m_sWorkingFolder.empty())
            sText += " in \"" + start.m_sWorkingFolder + "\"";
        SetError(psError, sText + ": " + std::generic_category().message(iError));
        return false;
    }
    if (piProcessId)
        *piProcessId = static_cast<int>(pid);
    return true;
}

int WaitForProcess(int iProcessId)
{
    // waitpid reads 0 and negative ids as groups of children or any child, so such an id could
    // collect the wrong one.
    if (iProcessId <= 0)
        return -1;
    int iStatus = 0;
    pid_t result;
    do
        result = waitpid(static_cast<pid_t>(iProcessId), &iStatus, 0);
    while (result < 0 && errno == EINTR);
    // A child ended by a signal has no exit code and also gives -1.
    if (result < 0 || !WIFEXITED(iStatus))
        return -1;
    return WEXITSTATUS(iStatus);
}

HANDLE GetCurrentProcess() { return CURRENT_PROCESS_HANDLE; }

BOOL SetProcessShutdownParameters(DWORD, DWORD) { return TRUE; }

BOOL GetComputerNameA(char* szBuffer, DWORD* pSize)
{
    if (!pSize)
        return FALSE;
    char szName[256] = {};
    // One byte is held back because a cut-off host name may come without its ending zero; the
    // zeroed array then supplies it.
    if (gethostname(szName, sizeof(szName) - 1) != 0)
        return FALSE;
    const DWORD uLength = static_cast<DWORD>(std::strlen(szName));
    // For the name "box", a size of 3 fails and is set to 4, the zero included, while a size of 4
    // succeeds and is set to 3. A null buffer is a way to ask for the size.
    if (!szBuffer || *pSize <= uLength)
    {
        *pSize = uLength + 1;
        return FALSE;
    }
    std::memcpy(szBuffer, szName, uLength + 1);
    *pSize = uLength;
    return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode)
{
    if (hProcess != CURRENT_PROCESS_HANDLE)
        return FALSE;
    // Comes back only under an end interceptor, and then TRUE is reported.
    EndProcess(uExitCode);
    return TRUE;
}

namespace
{
// Ends the process as EndProcess says; the message is written to standard error only when
// bWriteMessage (an interceptor is given it either way).
void EndProcessWith(UINT uExitCode, const char* szMessage, bool bWriteMessage)
{
    // Working on copies lets a hook add or remove hooks without a deadlock. Such changes do not
    // affect the run in progress.
    std::vector<std::function<void()>> vHooks;
    ProcessEndInterceptor interceptor;
    {
        std::lock_guard<std::mutex> lock(ProcessState().m_Mutex);
        for (const auto& hook : ProcessState().m_vEndHooks)
            vHooks.push_back(hook.second);
        interceptor = ProcessState().m_EndInterceptor;
    }

    if (bWriteMessage && szMessage && *szMessage && !interceptor)
        std::fprintf(stderr, "%s\n", szMessage);

    // When a hook ends the process again, the inner call skips this block and, without an
    // interceptor, exits at once, so the hooks after it do not run.
    if (!t_bRunningEndHooks)
    {
        t_bRunningEndHooks = true;
        for (const std::function<void()>& hook : vHooks)
            hook();
        // Matters when an interceptor lets the call return: a later end on this thread runs the
        // hooks again.
        t_bRunningEndHooks = false;
    }

    if (interceptor)
    {
        interceptor(uExitCode, szMessage ? szMessage : "");
        return;
    }
    // _exit does not flush the C streams, so it is done here, after the hooks, to include what
    // they wrote. The system passes on only the low 8 bits of the code: 256 arrives as 0.
    std::fflush(nullptr);
    _exit(static_cast<int>(uExitCode));
}
} // namespace

void EndProcess(UINT uExitCode, const char* szMessage) { EndProcessWith(uExitCode, szMessage, true); }

void SayFatalError(const char* szWhy)
{
    // One line, whatever the reason quotes (a file name, a message of the data).
    std::string sText = szWhy && *szWhy ? szWhy : "(no reason given)";
    // The cast keeps UTF-8 text intact: where char is signed, bytes from 0x80 up are negative and
    // would pass as below 0x20.
    for (char& c : sText)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    // Loaded once, so the pointer tested is the one called even if another thread swaps the hook.
    if (const FatalErrorHook pHook = s_pFatalErrorHook.load())
        pHook(sText.c_str());
    else
        std::fprintf(stderr, "fatal error: %s\n", sText.c_str());
}

void EndProcessWithFatalError(UINT uExitCode, const char* szWhy)
{
    // Comes before the end hooks, so a hook that flushes a log can still write this reason out.
    SayFatalError(szWhy);
    // Said once: a test's interceptor is given the reason, standard error is not again.
    EndProcessWith(uExitCode != 0 ? uExitCode : 1, szWhy, false);
}

FatalErrorHook SetFatalErrorHook(FatalErrorHook pHook) { return s_pFatalErrorHook.exchange(pHook); }

int AddProcessEndHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> lock(ProcessState().m_Mutex);
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // hook.
    const int iId = ProcessState().m_iNextHookId++;
    ProcessState().m_vEndHooks.emplace_back(iId, std::move(hook));
    return iId;
}

void RemoveProcessEndHook(int iHookId)
{
    std::lock_guard<std::mutex> lock(ProcessState().m_Mutex);
    auto& vHooks = ProcessState().m_vEndHooks;
    // An unknown id is ignored. The erase invalidates the iterator, so the function returns right
    // after it.
    for (auto it = vHooks.begin(); it != vHooks.end(); ++it)
        if (it->first == iHookId)
        {
            vHooks.erase(it);
            return;
        }
}

ProcessEndInterceptor SetProcessEndInterceptor(ProcessEndInterceptor interceptor)
{
    std::lock_guard<std::mutex> lock(ProcessState().m_Mutex);
    // After the swap the parameter holds the previous interceptor, which the caller can keep and
    // put back later. Passing an empty one restores the real process end.
    std::swap(ProcessState().m_EndInterceptor, interceptor);
    return interceptor;
}

ProcessStartInterceptor SetProcessStartInterceptor(ProcessStartInterceptor interceptor)
{
    std::lock_guard<std::mutex> lock(ProcessState().m_Mutex);
    // Works as the swap above; an empty interceptor makes StartProcess spawn programs again.
    std::swap(ProcessState().m_StartInterceptor, interceptor);
    return interceptor;
}
