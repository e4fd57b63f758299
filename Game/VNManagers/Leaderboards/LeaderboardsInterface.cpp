/*
 * Turns the game's leaderboard requests into commands and, for the reads, into blocking calls.
 * RunAndWait publishes the caller's rows and the pending command, waits, and then withdraws both;
 * OnReadFinished fills in the rows and the result from the command's thread between those two
 * points. One mutex guards this shared state.
 */
#include "Game/VNManagers/Leaderboards/LeaderboardsInterface.h"

#include "Game/VNManagers/Leaderboards/Command.h"
#include "Game/VNManagers/Leaderboards/LeaderboardCommands.h"
#include "Game/VNManagers/Leaderboards/SteamManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

namespace
{
// ms, the longest the process's end waits for the commands still running (each ends within
// the store's own wait limit).
constexpr int32_t SHUTDOWN_LIMIT_MS = 30000;
} // namespace

CLeaderboardsInterface* CLeaderboardsInterface::GetInstance()
{
    static CLeaderboardsInterface s_instance;
    return &s_instance;
}

CLeaderboardsInterface::CLeaderboardsInterface() : m_pCommands(new CCommandManager()) {}

// The reset must be explicit: members are destroyed in reverse order, which would delete the Steam
// manager before the commands that may be calling it. It waits without limit for the commands to
// end.
CLeaderboardsInterface::~CLeaderboardsInterface()
{
    // The commands go first: they use the platform.
    m_pCommands.reset();
}

ILeaderboardsPlatformManager* CLeaderboardsInterface::GetPlatform()
{
    if (m_pPlatform)
        return m_pPlatform;
    // Made once and kept, so clearing a set platform returns to the same object and its
    // leaderboard lookup.
    if (!m_pSteam)
        m_pSteam.reset(new CSteamManager());
    return m_pSteam.get();
}

void CLeaderboardsInterface::SetPlatform(ILeaderboardsPlatformManager* pPlatform) { m_pPlatform = pPlatform; }

bool CLeaderboardsInterface::IsAvailable(int32_t iChannel)
{
    ILeaderboardsPlatformManager* pPlatform = GetPlatform();
    return pPlatform && pPlatform->IsAvailable(iChannel);
}

bool CLeaderboardsInterface::GetUserId(uint64_t& ulUserId, int32_t iChannel)
{
    ILeaderboardsPlatformManager* pPlatform = GetPlatform();
    return pPlatform && pPlatform->GetUserId(ulUserId, iChannel);
}

void CLeaderboardsInterface::Write(int32_t iScore, int32_t iFlyTime, int32_t iChannel)
{
    // The clone is not waited for, and its result is not read.
    m_pCommands->ExecuteAsync(CWriteLeaderboardsCommand(GetPlatform(), iScore, iFlyTime, iChannel));
}

bool CLeaderboardsInterface::ReadOverall(int32_t iStart, int32_t iCount, CLeaderboardRows& rows)
{
    CReadOverallLeaderboardsCommand command(GetPlatform(), iStart, iCount);
    return RunAndWait(command, rows);
}

bool CLeaderboardsInterface::ReadUser(int32_t iChannel, CLeaderboardRows& rows)
{
    CReadUserLeaderbardCommand command(GetPlatform(), iChannel);
    return RunAndWait(command, rows);
}

bool CLeaderboardsInterface::ReadFriends(int32_t iStart, int32_t iCount, int32_t iChannel, CLeaderboardRows& rows)
{
    CReadFriendsLeaderboardsCommand command(GetPlatform(), iStart, iCount, iChannel);
    return RunAndWait(command, rows);
}

bool CLeaderboardsInterface::RunAndWait(ICommand& command, CLeaderboardRows& rows)
{
    // Added before the command is cloned, since the clone that runs takes its listeners from this
    // object.
    command.AddFinishedListener([this](ICommand* pCommand) { OnReadFinished(pCommand); });
    ICommand* pPending = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_PendingMutex);
        m_bResult = 0;
        m_pCallerRows = &rows;
    }
    {
        // The pending command is known before its thread can finish.
        std::lock_guard<std::mutex> lock(m_PendingMutex);
        pPending = m_pCommands->ExecuteAsync(command);
        m_pPending = pPending;
    }
    // Waited for without the mutex, which the listener needs. CancelCurrentCommand also ends this
    // wait as if the read were done; the result is then still 0.
    if (!m_pCommands->WaitWhileRunning(pPending, m_iWaitLimitMs, [this](float fStep) { m_ProgressHandler.Call(fStep); }))
    {
        OrvexRunLog("leaderboard: no result after %d ms; the read is cancelled", static_cast<int>(m_iWaitLimitMs));
        m_pCommands->CancelCommand(pPending);
    }
    std::lock_guard<std::mutex> lock(m_PendingMutex);
    m_pPending = nullptr;
    // The rows belong to the caller and may be gone after the return, so a late listener must find
    // null here.
    m_pCallerRows = nullptr;
    m_iLastResult.store(m_bResult != 0 ? 0 : 1);
    return m_bResult != 0;
}

void CLeaderboardsInterface::OnReadFinished(ICommand* pCommand)
{
    std::lock_guard<std::mutex> lock(m_PendingMutex);
    // Drops the answer of a read that was cancelled or is no longer waited for.
    if (pCommand != m_pPending || pCommand->IsCancelled() || !m_pCallerRows)
        return;
    // The cast holds only for reads, so RunAndWait must be given nothing else. A failed read also
    // replaces the caller's rows, with those it gathered before failing.
    const auto* pRead = static_cast<const CReadLeaderboardsCommand*>(pCommand);
    *m_pCallerRows = pRead->GetRows();
    m_bResult = pRead->GetResult() ? 1 : 0;
}

void CLeaderboardsInterface::CancelCurrentCommand()
{
    std::lock_guard<std::mutex> lock(m_PendingMutex);
    // If the command has already left the running list, the manager ignores the call.
    if (m_pPending)
        m_pCommands->CancelCommand(m_pPending);
    m_pPending = nullptr;
}

void CLeaderboardsInterface::ShowGamerCard(uint64_t ulUserId, int32_t iChannel)
{
    m_pCommands->ExecuteSync(CShowGamerCardCommand(GetPlatform(), ulUserId, iChannel), m_iWaitLimitMs);
}

void CLeaderboardsInterface::ShowDownloadableItems(int32_t)
{
    m_pCommands->ExecuteSync(CShowDownloadableItemsCommand(GetPlatform()), m_iWaitLimitMs);
}

bool CLeaderboardsInterface::IsUserSignedIn(int32_t iChannel)
{
    ILeaderboardsPlatformManager* pPlatform = GetPlatform();
    return pPlatform && pPlatform->IsUserSignedIn(iChannel);
}

void CLeaderboardsInterface::ShowAchievements()
{
    if (ILeaderboardsPlatformManager* pPlatform = GetPlatform())
        pPlatform->ShowAchievements();
}

void CLeaderboardsInterface::Shutdown()
{
    const bool bJoined = m_pCommands->Shutdown(SHUTDOWN_LIMIT_MS);
    // Said once, at the first quit step that gets here.
    if (m_bShutDown)
        return;
    m_bShutDown = true;
    // A cancelled command also retires when it ends: 12 run with 1 cancelled gives 12 retired once
    // all are joined.
    OrvexRunLog("commands: %d run, %d cancelled, %d retired, %s", static_cast<int>(m_pCommands->GetRunCount()),
                static_cast<int>(m_pCommands->GetCancelledCount()), static_cast<int>(m_pCommands->GetRetiredCount()),
                bJoined ? "all joined" : "some still running");
}
