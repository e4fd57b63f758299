/*
 * Calls the platform manager, one operation per command, on the command's own thread. A read goes
 * through RunLocked, which skips the call after a cancel and otherwise stores its result; the rows
 * gather in the clone that ran, where a finished listener picks them up. The write and the overlay
 * pages do not look at the cancel flag.
 */
#include "Game/VNManagers/Leaderboards/LeaderboardCommands.h"

namespace
{
// The class locks of the reads. Never destroyed: a command thread may still hold one while the
// process exits.
CRITICAL_SECTION& ClassLock(int iKind)
{
    static CRITICAL_SECTION* s_pLocks = new CRITICAL_SECTION[3];
    return s_pLocks[iKind];
}
} // namespace

void CReadOverallLeaderboardsCommand::Execute()
{
    RunLocked(ClassLock(0), [this](ILeaderboardsPlatformManager& platform) {
        return platform.ReadOverall(m_iStart, m_iCount, m_Rows);
    });
}

ICommand* CReadOverallLeaderboardsCommand::Clone() const
{
    // Only parameters and listeners are carried over: the clone starts with no rows, a zero result
    // and a clear cancel flag.
    auto* pClone = new CReadOverallLeaderboardsCommand(m_pPlatform, m_iStart, m_iCount);
    pClone->CopyListenersFrom(*this);
    return pClone;
}

void CReadFriendsLeaderboardsCommand::Execute()
{
    RunLocked(ClassLock(1), [this](ILeaderboardsPlatformManager& platform) {
        return platform.ReadFriends(m_iStart, m_iCount, m_iChannel, m_Rows);
    });
}

ICommand* CReadFriendsLeaderboardsCommand::Clone() const
{
    auto* pClone = new CReadFriendsLeaderboardsCommand(m_pPlatform, m_iStart, m_iCount, m_iChannel);
    pClone->CopyListenersFrom(*this);
    return pClone;
}

void CReadUserLeaderbardCommand::Execute()
{
    RunLocked(ClassLock(2), [this](ILeaderboardsPlatformManager& platform) { return platform.ReadUser(m_iChannel, m_Rows); });
}

ICommand* CReadUserLeaderbardCommand::Clone() const
{
    auto* pClone = new CReadUserLeaderbardCommand(m_pPlatform, m_iChannel);
    pClone->CopyListenersFrom(*this);
    return pClone;
}

void CWriteLeaderboardsCommand::Execute()
{
    // Without a platform the result is 0, the same as for a failed write.
    m_bResult.store(m_pPlatform && m_pPlatform->Write(m_iScore, m_iFlyTime, m_iChannel) ? 1 : 0);
}

ICommand* CWriteLeaderboardsCommand::Clone() const
{
    auto* pClone = new CWriteLeaderboardsCommand(m_pPlatform, m_iScore, m_iFlyTime, m_iChannel);
    pClone->CopyListenersFrom(*this);
    return pClone;
}

void CShowGamerCardCommand::Execute()
{
    // Without a platform the command simply ends and still retires.
    if (m_pPlatform)
        m_pPlatform->ShowGamerCard(m_ulUser, m_iChannel);
}

ICommand* CShowGamerCardCommand::Clone() const
{
    auto* pClone = new CShowGamerCardCommand(m_pPlatform, m_ulUser, m_iChannel);
    pClone->CopyListenersFrom(*this);
    return pClone;
}

void CShowDownloadableItemsCommand::Execute()
{
    // The command carries no channel, so the platform is given 0.
    if (m_pPlatform)
        m_pPlatform->ShowDownloadableItems(0);
}

ICommand* CShowDownloadableItemsCommand::Clone() const
{
    auto* pClone = new CShowDownloadableItemsCommand(m_pPlatform);
    pClone->CopyListenersFrom(*this);
    return pClone;
}
