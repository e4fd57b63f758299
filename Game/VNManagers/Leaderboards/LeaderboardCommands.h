// The leaderboard's commands: the reads (overall, friends, the user's own row), the write of a
// score, and the overlay pages, each run on a thread of its own against the platform manager.
#pragma once

#include "Game/VNManagers/Leaderboards/Command.h"
#include "Game/VNManagers/Leaderboards/LeaderboardsPlatformManager.h"

#include <atomic>

// The base of the reads: their rows and result. Reads of one kind run one at a time (a lock
// of their class); a cancelled read skips its call.
class CReadLeaderboardsCommand : public ICommand
{
public:
    explicit CReadLeaderboardsCommand(ILeaderboardsPlatformManager* pPlatform) : m_pPlatform(pPlatform) {}

    const CLeaderboardRows& GetRows() const { return m_Rows; }
    bool GetResult() const { return m_bResult.load() != 0; }

protected:
    // Runs the call under the lock unless cancelled; stores its result (0 without a platform).
    template <class F>
    void RunLocked(CRITICAL_SECTION& classLock, F call)
    {
        CCriticalSectionLock lock(classLock);
        if (IsCancelled())
            return;
        m_bResult.store(m_pPlatform && call(*m_pPlatform) ? 1 : 0);
    }

    ILeaderboardsPlatformManager* m_pPlatform;
    CLeaderboardRows m_Rows;
    std::atomic<uint8_t> m_bResult{0};
};

class CReadOverallLeaderboardsCommand : public CReadLeaderboardsCommand
{
public:
    CReadOverallLeaderboardsCommand(ILeaderboardsPlatformManager* pPlatform, int32_t iStart, int32_t iCount)
        : CReadLeaderboardsCommand(pPlatform), m_iStart(iStart), m_iCount(iCount)
    {
    }
    void Execute() override;
    ICommand* Clone() const override;

private:
    int32_t m_iStart;
    int32_t m_iCount;
};

class CReadFriendsLeaderboardsCommand : public CReadLeaderboardsCommand
{
public:
    CReadFriendsLeaderboardsCommand(ILeaderboardsPlatformManager* pPlatform, int32_t iStart, int32_t iCount,
                                    int32_t iChannel)
        : CReadLeaderboardsCommand(pPlatform), m_iStart(iStart), m_iCount(iCount), m_iChannel(iChannel)
    {
    }
    void Execute() override;
    ICommand* Clone() const override;

private:
    int32_t m_iStart;
    int32_t m_iCount;
    int32_t m_iChannel;
};

class CReadUserLeaderbardCommand : public CReadLeaderboardsCommand
{
public:
    CReadUserLeaderbardCommand(ILeaderboardsPlatformManager* pPlatform, int32_t iChannel)
        : CReadLeaderboardsCommand(pPlatform), m_iChannel(iChannel)
    {
    }
    void Execute() override;
    ICommand* Clone() const override;

private:
    int32_t m_iChannel;
};

class CWriteLeaderboardsCommand : public ICommand
{
public:
    CWriteLeaderboardsCommand(ILeaderboardsPlatformManager* pPlatform, int32_t iScore, int32_t iFlyTime,
                              int32_t iChannel)
        : m_pPlatform(pPlatform), m_iScore(iScore), m_iFlyTime(iFlyTime), m_iChannel(iChannel)
    {
    }
    void Execute() override;
    ICommand* Clone() const override;
    bool GetResult() const { return m_bResult.load() != 0; }

private:
    ILeaderboardsPlatformManager* m_pPlatform;
    int32_t m_iScore;
    int32_t m_iFlyTime;
    int32_t m_iChannel;
    std::atomic<uint8_t> m_bResult{0};
};

class CShowGamerCardCommand : public ICommand
{
public:
    CShowGamerCardCommand(ILeaderboardsPlatformManager* pPlatform, uint64_t ulUser, int32_t iChannel)
        : m_pPlatform(pPlatform), m_ulUser(ulUser), m_iChannel(iChannel)
    {
    }
    void Execute() override;
    ICommand* Clone() const override;

private:
    ILeaderboardsPlatformManager* m_pPlatform;
    uint64_t m_ulUser;
    int32_t m_iChannel;
};

class CShowDownloadableItemsCommand : public ICommand
{
public:
    explicit CShowDownloadableItemsCommand(ILeaderboardsPlatformManager* pPlatform) : m_pPlatform(pPlatform) {}
    void Execute() override;
    ICommand* Clone() const override;

private:
    ILeaderboardsPlatformManager* m_pPlatform;
};
