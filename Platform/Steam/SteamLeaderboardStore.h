// The store's leaderboards (engine internals of the client). Each leaderboard of the game is a
// text file in the save folders' root, "<save root>/Leaderboard_<name>.txt", made on its first
// lookup from the sample "Steam/<name>.txt" of the working folder when the game's data ships
// one (else empty). One row a line:
//   <user id> <score> <fly time> friend|other <persona name>
// the name being the rest of the line: other players as the store would list them, whether
// they are friends of the logged-on user, and their "FlyTime" statistic. The file is outside
// data: it has a size limit, checked before anything is read, and bad rows are reported and
// skipped. Persona names are plain text of at most STEAM_PERSONA_NAME_MAX_BYTES bytes without
// control characters. Uploads and downloads need a logged-on user. Any thread.
#pragma once

#include "Platform/Steam/SteamTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SSteamLeaderboardRow
{
    uint64_t m_ulUser = 0;
    int32_t m_iScore = 0;
    int32_t m_iFlyTime = 0; // s
    bool m_bFriend = false;
    std::string m_sName;
};

// bytes, the largest leaderboard file read.
constexpr int64_t STEAM_LEADERBOARD_MAX_BYTES = 64 * 1024;
// The most rows a leaderboard keeps.
constexpr size_t STEAM_LEADERBOARD_MAX_ROWS = 1000;
// bytes, the longest persona name kept.
constexpr size_t STEAM_PERSONA_NAME_MAX_BYTES = 32;

// The rows of a leaderboard file's text; false (no rows) when the text is larger than the
// limit. Bad rows (and duplicates of a user) are reported with the source's name and skipped.
bool SteamParseLeaderboard(const char* pData, size_t uSize, const char* szSource, std::vector<SSteamLeaderboardRow>& rows);
std::string SteamFormatLeaderboard(const std::vector<SSteamLeaderboardRow>& rows);
// A persona name as the store keeps it: control characters dropped, cut to the limit on a
// character boundary.
std::string SteamBoundPersonaName(const std::string& sName);
// Whether a leaderboard name can be a file name (letters, digits, '_', at most 64).
bool SteamIsLeaderboardName(const char* szName);
std::string SteamLeaderboardPath(const char* szName);

// The calls of ISteamUserStats that reach the leaderboards (answered through SteamIssueCall).
SteamAPICall_t SteamLeaderboardFind(const char* szName, ELeaderboardSortMethod eSort, ELeaderboardDisplayType eDisplay);
SteamAPICall_t SteamLeaderboardUpload(SteamLeaderboard_t hLeaderboard, ELeaderboardUploadScoreMethod eMethod,
                                      int32_t iScore);
SteamAPICall_t SteamLeaderboardDownload(SteamLeaderboard_t hLeaderboard, ELeaderboardDataRequest eRequest, int iStart,
                                        int iEnd);
SteamAPICall_t SteamLeaderboardDownloadForUsers(SteamLeaderboard_t hLeaderboard, const CSteamID* pUsers, int iCount);
bool SteamLeaderboardGetEntry(SteamLeaderboardEntries_t hEntries, int iIndex, LeaderboardEntry_t* pEntry);
// Another user's statistics as the leaderboards know them ("FlyTime" only).
bool SteamLeaderboardKnowsUser(uint64_t ulUser);
bool SteamLeaderboardUserStat(uint64_t ulUser, const char* szName, int32_t* piData);
// The persona name of a user a leaderboard listed; null when none did. Valid for the process.
const char* SteamLeaderboardPersonaName(uint64_t ulUser);
// Forgets the leaderboards looked up, the downloaded sets and the users (not the files).
void SteamResetLeaderboards();
