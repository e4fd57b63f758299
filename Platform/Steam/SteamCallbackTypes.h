// The payloads of the client's callbacks, each with its callback id.
#pragma once

#include "Platform/Steam/SteamTypes.h"

// The overlay was shown (m_bActive 1) or hidden (0).
struct GameOverlayActivated_t
{
    enum { k_iCallback = k_iSteamFriendsCallbacks + 31 }; // 331
    uint8 m_bActive;
};

// The answer to ISteamUserStats::RequestCurrentStats: the statistics and achievements of the
// user for the game are known (m_eResult k_EResultOK) or could not be had.
struct UserStatsReceived_t
{
    enum { k_iCallback = k_iSteamUserStatsCallbacks + 1 }; // 1101
    uint64 m_nGameID;       // the game's id: its application id in the low 32 bits
    EResult m_eResult;
    CSteamID m_steamIDUser; // whose statistics they are
};
static_assert(sizeof(UserStatsReceived_t) == 24, "the statistics answer carries 24 bytes");

// The answer to ISteamUserStats::FindOrCreateLeaderboard.
struct LeaderboardFindResult_t
{
    enum { k_iCallback = k_iSteamUserStatsCallbacks + 4 }; // 1104
    SteamLeaderboard_t m_hSteamLeaderboard; // 0 when it was not found
    uint8 m_bLeaderboardFound;
};

// The answer to ISteamUserStats::DownloadLeaderboardEntries(ForUsers).
struct LeaderboardScoresDownloaded_t
{
    enum { k_iCallback = k_iSteamUserStatsCallbacks + 5 }; // 1105
    SteamLeaderboard_t m_hSteamLeaderboard;
    SteamLeaderboardEntries_t m_hSteamLeaderboardEntries;
    int32 m_cEntryCount;
};
static_assert(sizeof(LeaderboardScoresDownloaded_t) == 24, "the download answer carries 24 bytes");

// The answer to ISteamUserStats::UploadLeaderboardScore.
struct LeaderboardScoreUploaded_t
{
    enum { k_iCallback = k_iSteamUserStatsCallbacks + 6 }; // 1106
    uint8 m_bSuccess;
    uint8 m_bScoreChanged;
    SteamLeaderboard_t m_hSteamLeaderboard;
    int32 m_nScore;
    int32 m_nGlobalRankNew;
    int32 m_nGlobalRankPrevious;
};
