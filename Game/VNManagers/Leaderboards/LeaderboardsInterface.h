// The front of the game's one online leaderboard: whether it can be reached for a controller
// channel, the write of a player's score and career flying time after a campaign mission, the
// reads for the menus and the overlay pages. Each request runs as a command on a thread of its
// own; a read waits for its command with the engine paused and muted, pumping idle frames,
// at most the wait limit. One instance for the process, made on first use; Shutdown joins
// every command before the process exits. Main thread only.
#pragma once

#include "Game/VNManagers/Leaderboards/LeaderboardsPlatformManager.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class CCommandManager;
class ICommand;
class CSteamManager;

class CLeaderboardsInterface
{
public:
    // ms, the longest a read is waited for before it is cancelled with no result.
    static constexpr int32_t DEFAULT_WAIT_LIMIT_MS = 10000;

    static CLeaderboardsInterface* GetInstance();
    CLeaderboardsInterface();
    virtual ~CLeaderboardsInterface();
    CLeaderboardsInterface(const CLeaderboardsInterface&) = delete;
    CLeaderboardsInterface& operator=(const CLeaderboardsInterface&) = delete;

    // Forwarded to the platform (false without one).
    bool IsAvailable(int32_t iChannel);
    bool GetUserId(uint64_t& ulUserId, int32_t iChannel);
    // Sends the score and the flying time for the channel; returns at once.
    void Write(int32_t iScore, int32_t iFlyTime, int32_t iChannel);
    bool ReadOverall(int32_t iStart, int32_t iCount, CLeaderboardRows& rows);
    bool ReadUser(int32_t iChannel, CLeaderboardRows& rows);
    bool ReadFriends(int32_t iStart, int32_t iCount, int32_t iChannel, CLeaderboardRows& rows);
    // Cancels the read being waited for (the menus call it when they close).
    void CancelCurrentCommand();
    void ShowGamerCard(uint64_t ulUserId, int32_t iChannel);
    void ShowDownloadableItems(int32_t iChannel);
    // Whether the channel's store user is signed in (false without a user or a platform).
    bool IsUserSignedIn(int32_t iChannel);
    // The overlay's achievements page.
    void ShowAchievements();
    // Called with the seconds of each wait step while a read is waited for (one handler; a
    // handler that goes away unbinds itself with UnbindIf).
    TFunctorSingleOneArg<float>& GetProgressHandler() { return m_ProgressHandler; }
    // How the last read ended: 0 with a result, 1 without one (failed, cancelled, or no read yet).
    int32_t GetLastResult() const { return m_iLastResult.load(); }

    // The service the commands talk to: the store's (made on first use) unless one was set.
    ILeaderboardsPlatformManager* GetPlatform();
    // Sets the service (not owned; null: the store's again). Only while no command runs.
    void SetPlatform(ILeaderboardsPlatformManager* pPlatform);
    CCommandManager& GetCommands() { return *m_pCommands; }
    void SetWaitLimit(int32_t iLimitMs) { m_iWaitLimitMs = iLimitMs; }
    // Waits for every command, joins and deletes them, and says so in the run log (once).
    void Shutdown();

    // Runs the read and waits for it; its rows and result are taken by OnReadFinished.
    bool RunAndWait(ICommand& command, CLeaderboardRows& rows);

private:
    void OnReadFinished(ICommand* pCommand);

    std::unique_ptr<CCommandManager> m_pCommands;
    std::mutex m_PendingMutex;
    ICommand* m_pPending = nullptr;
    CLeaderboardRows* m_pCallerRows = nullptr;
    uint8_t m_bResult = 0;
    ILeaderboardsPlatformManager* m_pPlatform = nullptr;
    std::unique_ptr<CSteamManager> m_pSteam;
    int32_t m_iWaitLimitMs = DEFAULT_WAIT_LIMIT_MS;
    bool m_bShutDown = false;
    TFunctorSingleOneArg<float> m_ProgressHandler;
    std::atomic<int32_t> m_iLastResult{1};
};
