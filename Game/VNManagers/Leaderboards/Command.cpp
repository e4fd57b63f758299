/*
 * Runs each command as a clone on a thread of its own and moves it through lists: from running to
 * retired, by way of cancelled when it is called off. The command's thread retires it after its
 * listeners have run; the manager's owner later joins and deletes it. Where several list locks are
 * held together they are taken in the order running, cancelled, retired, since another order could
 * deadlock.
 */
#include "Game/VNManagers/Leaderboards/Command.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "Platform/Win32/Threads.h"

#include <algorithm>
#include <chrono>

namespace
{
// ms, the step of a main-thread wait.
constexpr int32_t COMMAND_WAIT_STEP_MS = 5;

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

ICommand::~ICommand() { Join(); }

// The listeners run while the command is still listed, so whoever sees it leave the running list
// uncancelled finds their work done. An empty listener is skipped because calling one would throw.
void ICommand::Run()
{
    Execute();
    for (const CFinishedListener& listener : m_FinishedListeners)
        if (listener)
            listener(this);
}

void ICommand::Start() { CThread::Start(); }

// Sets a flag and stops nothing by itself; Execute has to look at it.
void ICommand::Cancel() { m_bCancelled.store(1); }

CCommandManager::CCommandManager()
{
    InitializeCriticalSection(&m_RunningLock);
    InitializeCriticalSection(&m_CancelledLock);
    InitializeCriticalSection(&m_RetiredLock);
}

CCommandManager::~CCommandManager()
{
    // No limit: the threads use these locks to retire, so they must be joined before the locks are
    // deleted.
    Shutdown(-1);
    DeleteCriticalSection(&m_RunningLock);
    DeleteCriticalSection(&m_CancelledLock);
    DeleteCriticalSection(&m_RetiredLock);
}

// The clone stays valid until it has retired and a later DeleteRetired runs, so the caller must
// not rely on the pointer beyond its next call here.
ICommand* CCommandManager::ExecuteAsync(const ICommand& command)
{
    DeleteRetired();
    ICommand* pClone = command.Clone();
    if (pClone)
        Start(pClone);
    return pClone;
}

bool CCommandManager::ExecuteSync(const ICommand& command, int32_t iLimitMs)
{
    ICommand* pClone = command.Clone();
    if (!pClone)
        return false;
    Start(pClone);
    const bool bEnded = WaitWhileRunning(pClone, iLimitMs);
    if (!bEnded)
        CancelCommand(pClone);
    DeleteRetired();
    return bEnded;
}

bool CCommandManager::WaitWhileRunning(const ICommand* pCommand, int32_t iLimitMs) const
{
    return WaitWhileRunning(pCommand, iLimitMs, std::function<void(float)>());
}

bool CCommandManager::WaitWhileRunning(const ICommand* pCommand, int32_t iLimitMs,
                                       const std::function<void(float)>& pfOnStep) const
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (pEngine)
    {
        pEngine->Pause();
        pEngine->Mute();
    }
    const int64_t iStart = NowMs();
    bool bEnded = true;
    while (IsRunning(pCommand))
    {
        // A negative limit waits without end; with 0 a command still running fails at once, before
        // any idle frame.
        if (iLimitMs >= 0 && NowMs() - iStart >= iLimitMs)
        {
            bEnded = false;
            break;
        }
        if (pEngine)
            pEngine->IdleFrame();
        // 5 * 0.001 = 0.005 s, the nominal step rather than the measured time.
        if (pfOnStep)
            pfOnStep(static_cast<float>(COMMAND_WAIT_STEP_MS) * 0.001f);
        Sleep(COMMAND_WAIT_STEP_MS);
    }
    if (pEngine)
    {
        pEngine->Unmute();
        pEngine->Unpause();
    }
    return bEnded;
}

void CCommandManager::Start(ICommand* pCommand)
{
    pCommand->GetFinishedFunctor().Bind(this, &CCommandManager::RetireCommand);
    {
        // Listed before its thread starts: a quick command could otherwise retire first and then
        // be listed as running for good.
        CCriticalSectionLock lock(m_RunningLock);
        m_Running.push_back(pCommand);
    }
    ++m_iRun;
    pCommand->Start();
}

bool CCommandManager::IsRunning(const ICommand* pCommand) const
{
    CCriticalSectionLock lock(m_RunningLock);
    return std::find(m_Running.begin(), m_Running.end(), pCommand) != m_Running.end();
}

// The caller holds the list's lock. Order is not kept: taking A from A, B, C leaves C, B.
bool CCommandManager::Take(std::vector<ICommand*>& list, ICommand* pCommand)
{
    const auto it = std::find(list.begin(), list.end(), pCommand);
    if (it == list.end())
        return false;
    // The last entry takes its place.
    *it = list.back();
    list.pop_back();
    return true;
}

void CCommandManager::CancelCommand(ICommand* pCommand)
{
    if (!pCommand)
        return;
    // Both lists are held so that the command cannot retire between the two steps.
    CCriticalSectionLock running(m_RunningLock);
    CCriticalSectionLock cancelled(m_CancelledLock);
    // A command that has already retired or been cancelled is not found here, so it is neither
    // touched nor counted again.
    if (!Take(m_Running, pCommand))
        return;
    m_Cancelled.push_back(pCommand);
    ++m_iCancelled;
    pCommand->Cancel();
}

void CCommandManager::RetireCommand(IThreadInterface* pThread)
{
    ICommand* pCommand = static_cast<ICommand*>(static_cast<CThread*>(pThread));
    // All three lists at once: a command that has left the running list is in the retired one.
    CCriticalSectionLock running(m_RunningLock);
    CCriticalSectionLock cancelled(m_CancelledLock);
    CCriticalSectionLock retired(m_RetiredLock);
    if (!Take(m_Running, pCommand))
        Take(m_Cancelled, pCommand);
    // Deleted later by the owner, after a join: never here, where another command's thread
    // may still be unwinding.
    m_Retired.push_back(pCommand);
    ++m_iRetired;
}

void CCommandManager::DeleteRetired()
{
    std::vector<ICommand*> retired;
    {
        CCriticalSectionLock lock(m_RetiredLock);
        // Swapped out so that the joins run without the lock and other commands can retire
        // meanwhile.
        retired.swap(m_Retired);
    }
    for (ICommand* pCommand : retired)
    {
        pCommand->Join();
        delete pCommand;
    }
}

int32_t CCommandManager::GetLiveCount() const
{
    CCriticalSectionLock running(m_RunningLock);
    CCriticalSectionLock cancelled(m_CancelledLock);
    CCriticalSectionLock retired(m_RetiredLock);
    return static_cast<int32_t>(m_Running.size() + m_Cancelled.size() + m_Retired.size());
}

bool CCommandManager::Shutdown(int32_t iLimitMs)
{
    const int64_t iStart = NowMs();
    for (;;)
    {
        {
            CCriticalSectionLock running(m_RunningLock);
            CCriticalSectionLock cancelled(m_CancelledLock);
            if (m_Running.empty() && m_Cancelled.empty())
                break;
        }
        if (iLimitMs >= 0 && NowMs() - iStart >= iLimitMs)
        {
            // On the limit, the commands that did finish are still deleted; the rest stay in their
            // lists.
            DeleteRetired();
            return false;
        }
        Sleep(COMMAND_WAIT_STEP_MS);
    }
    DeleteRetired();
    return true;
}
