// The leaderboard service of the online store: the leaderboard "Leaderboards" (best first,
// numeric), uploads that keep the player's best score, the "FlyTime" statistic, the entries
// (global, friends, the user's own) with each user's flying time, and the overlay pages. The
// operations block on the calling (command) thread and poll the store every 50 ms; every wait
// on the store ends after the wait limit (10 s) with "no result".
#pragma once

#include "Game/VNManagers/Leaderboards/LeaderboardsPlatformManager.h"
#include "Platform/Steam/SteamCallback.h"
#include "Platform/Steam/SteamCallbackTypes.h"

#include <atomic>
#include <mutex>

class CSteamManager : public ILeaderboardsPlatformManager
{
public:
    // ms: the store's answers are polled in these steps, and waited for at most the limit.
    static constexpr int32_t POLL_STEP_MS = 50;
    static constexpr int32_t DEFAULT_WAIT_LIMIT_MS = 10000;
    static constexpr const char* LEADERBOARD_NAME = "Leaderboards";
    static constexpr const char* FLY_TIME_STAT = "FlyTime";

    // Starts the lookup of the leaderboard.
    CSteamManager();
    ~CSteamManager() override;
    CSteamManager(const CSteamManager&) = delete;
    CSteamManager& operator=(const CSteamManager&) = delete;

    bool IsAvailable(int32_t iChannel) override;
    bool GetUserId(uint64_t& ulUserId, int32_t iChannel) override;
    bool ReadOverall(int32_t iStart, int32_t iCount, CLeaderboardRows& rows) override;
    bool ReadUser(int32_t iChannel, CLeaderboardRows& rows) override;
    bool ReadFriends(int32_t iStart, int32_t iCount, int32_t iChannel, CLeaderboardRows& rows) override;
    bool Write(int32_t iScore, int32_t iFlyTime, int32_t iChannel) override;
    void ShowGamerCard(uint64_t ulUserId, int32_t iChannel) override;
    void ShowDownloadableItems(int32_t iChannel) override;
    // A channel of a local player (0 or more) with the store's user logged on.
    bool IsUserSignedIn(int32_t iChannel) override;
    void ShowAchievements() override;

    // Whether the leaderboard is known, looking it up (and waiting for it) when not.
    bool EnsureLeaderboard();
    SteamLeaderboard_t GetLeaderboard() const { return m_hLeaderboard.load(); }
    // ms, the longest wait on one answer of the store (tests shorten it).
    void SetWaitLimit(int32_t iLimitMs) { m_iWaitLimitMs.store(iLimitMs); }
    int32_t GetWaitLimit() const { return m_iWaitLimitMs.load(); }
    // The best score of the user's row read back after the writes so far (0 when unknown). The
    // board keeps the best, so a read-back that a write on another thread overtook, saying less,
    // does not lower it.
    int32_t GetLastKeptScore() const
    {
        std::lock_guard<std::mutex> lock(m_KeptMutex);
        return m_iLastKept;
    }

private:
    void FindLeaderboard();
    void OnLeaderboardFound(LeaderboardFindResult_t* pResult, bool bIOFailure);
    // Polls the call until it completes; false (reported "no result") after the wait limit,
    // or when the call failed.
    bool WaitForCall(SteamAPICall_t hCall, const char* szWhat);
    bool CollectEntries(SteamAPICall_t hCall, CLeaderboardRows& rows);

    std::mutex m_FindMutex;
    CCallResult<CSteamManager, LeaderboardFindResult_t> m_FindResult;
    std::atomic<SteamAPICall_t> m_hFindCall{k_uAPICallInvalid};
    std::atomic<SteamLeaderboard_t> m_hLeaderboard{0};
    std::atomic<int32_t> m_iWaitLimitMs{DEFAULT_WAIT_LIMIT_MS};
    mutable std::mutex m_KeptMutex;
    bool m_bKept = false;     // a score was read back
    int32_t m_iLastKept = 0;  // the best read back
};
