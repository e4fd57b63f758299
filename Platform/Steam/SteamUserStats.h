// The user's statistics and achievements for the game. Statistics are asked for with
// RequestCurrentStats; the answer, UserStatsReceived_t, arrives through the callback queue
// (SteamAPI_RunCallbacks). Until it has been asked for and answered, nothing can be read or
// set. Set values stay with the client until StoreStats sends them to the store, which keeps
// them across restarts (SteamStatsStore.h). Names the game did not declare are refused. Any
// thread.
#pragma once

#include "Platform/Steam/SteamTypes.h"

#include <cstdint>

class ISteamUserStats
{
public:
    virtual ~ISteamUserStats() = default;
    // Asks for the logged-on user's statistics; UserStatsReceived_t follows. False (nothing
    // follows) when no user is logged on.
    virtual bool RequestCurrentStats() = 0;
    // Marks the achievement achieved; false for a missing or unknown name, or before the
    // statistics were received.
    virtual bool SetAchievement(const char* pchName) = 0;
    // Whether the user has achieved the achievement, in *pbAchieved; false (nothing written)
    // for a missing or unknown name, a missing flag, or before the statistics were received.
    virtual bool GetAchievement(const char* pchName, bool* pbAchieved) = 0;
    // Sets a statistic of the matching kind; false for a missing or unknown name, the other
    // kind, or before the statistics were received.
    virtual bool SetStat(const char* pchName, int32_t iData) = 0;
    virtual bool SetStat(const char* pchName, float fData) = 0;
    // Reads a statistic of the matching kind (0 until set); false as for SetStat.
    virtual bool GetStat(const char* pchName, int32_t* piData) = 0;
    virtual bool GetStat(const char* pchName, float* pfData) = 0;
    // Sends the statistics and achievements set so far to the store; false when they could
    // not be stored (the store keeps what it had) or before the statistics were received.
    virtual bool StoreStats() = 0;

    // The leaderboards (SteamLeaderboardStore.h). Each call answers through the call's result:
    // LeaderboardFindResult_t, LeaderboardScoreUploaded_t, LeaderboardScoresDownloaded_t,
    // UserStatsReceived_t. k_uAPICallInvalid when the client is down.
    virtual SteamAPICall_t FindOrCreateLeaderboard(const char* pchLeaderboardName, ELeaderboardSortMethod eSortMethod,
                                                   ELeaderboardDisplayType eDisplayType) = 0;
    // Details are not kept; the logged-on user's row, named by the user's persona name.
    virtual SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t hLeaderboard,
                                                  ELeaderboardUploadScoreMethod eMethod, int32 nScore,
                                                  const int32* pScoreDetails, int cScoreDetailsCount) = 0;
    // Global: the ranks nRangeStart to nRangeEnd (1 the best); friends: the user and friends.
    virtual SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t hLeaderboard,
                                                      ELeaderboardDataRequest eRequest, int nRangeStart,
                                                      int nRangeEnd) = 0;
    virtual SteamAPICall_t DownloadLeaderboardEntriesForUsers(SteamLeaderboard_t hLeaderboard, CSteamID* prgUsers,
                                                              int cUsers) = 0;
    // One entry of a downloaded set; false for an index out of it.
    virtual bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t hEntries, int index,
                                               LeaderboardEntry_t* pLeaderboardEntry, int32* pDetails,
                                               int cDetailsMax) = 0;
    // Another user's statistics; answered k_EResultFail for a user no leaderboard listed.
    virtual SteamAPICall_t RequestUserStats(CSteamID steamIDUser) = 0;
    virtual bool GetUserStat(CSteamID steamIDUser, const char* pchName, int32_t* pData) = 0;
};

// The interface; null before SteamAPI_Init and after SteamAPI_Shutdown.
ISteamUserStats* SteamUserStats();
