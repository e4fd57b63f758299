// Basic types of the online-store client: the 64-bit user id, result codes and the callback
// id ranges.
#pragma once

#include <cstdint>

using uint64 = uint64_t;
using uint32 = uint32_t;
using uint8 = uint8_t;
using AppId_t = uint32_t;
using int32 = int32_t;
// A pending call of the client; its answer is fetched with ISteamUtils::GetAPICallResult or
// delivered to a CCallResult.
using SteamAPICall_t = uint64_t;
constexpr SteamAPICall_t k_uAPICallInvalid = 0;
// A leaderboard of the game (0: none) and one downloaded set of its entries.
using SteamLeaderboard_t = uint64_t;
using SteamLeaderboardEntries_t = uint64_t;

enum ELeaderboardSortMethod
{
    k_ELeaderboardSortMethodNone = 0,
    k_ELeaderboardSortMethodAscending = 1,
    k_ELeaderboardSortMethodDescending = 2
};

enum ELeaderboardDisplayType
{
    k_ELeaderboardDisplayTypeNone = 0,
    k_ELeaderboardDisplayTypeNumeric = 1,
    k_ELeaderboardDisplayTypeTimeSeconds = 2,
    k_ELeaderboardDisplayTypeTimeMilliSeconds = 3
};

enum ELeaderboardUploadScoreMethod
{
    k_ELeaderboardUploadScoreMethodNone = 0,
    k_ELeaderboardUploadScoreMethodKeepBest = 1,
    k_ELeaderboardUploadScoreMethodForceUpdate = 2
};

enum ELeaderboardDataRequest
{
    k_ELeaderboardDataRequestGlobal = 0,
    k_ELeaderboardDataRequestGlobalAroundUser = 1,
    k_ELeaderboardDataRequestFriends = 2,
    k_ELeaderboardDataRequestUsers = 3
};

// The outcome of a request.
enum EResult
{
    k_EResultOK = 1,
    k_EResultFail = 2
};

// Callback ids are a base per interface plus the callback's number within it.
enum ESteamCallbackBase
{
    k_iSteamUserCallbacks = 100,
    k_iSteamFriendsCallbacks = 300,
    k_iSteamUserStatsCallbacks = 1100
};

// A user's 64-bit id.
class CSteamID
{
public:
    CSteamID() = default;
    explicit CSteamID(uint64 ulSteamID) : m_ulSteamID(ulSteamID) {}

    uint64 ConvertToUint64() const { return m_ulSteamID; }
    // The account number within the universe: the low 32 bits.
    uint32 GetAccountID() const { return static_cast<uint32>(m_ulSteamID & 0xFFFFFFFFu); }
    bool IsValid() const { return GetAccountID() != 0; }
    bool operator==(const CSteamID& other) const { return m_ulSteamID == other.m_ulSteamID; }
    bool operator!=(const CSteamID& other) const { return m_ulSteamID != other.m_ulSteamID; }

private:
    uint64 m_ulSteamID = 0;
};

// One entry of a downloaded set.
struct LeaderboardEntry_t
{
    CSteamID m_steamIDUser;
    int32 m_nGlobalRank = 0; // 1 for the best
    int32 m_nScore = 0;
    int32 m_cDetails = 0;
};
