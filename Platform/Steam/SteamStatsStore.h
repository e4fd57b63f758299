// What the store keeps of the game's statistics and achievements (engine internals of the
// client):
// - the schema: the names the game declared to the store, read from "Steam/UserStats.txt" in
//   the working folder when the client starts (the game's data ships it). Each line is
//   "achievement <NAME>" or "stat <NAME> int|float"; '#' starts a comment. Names outside the
//   schema are refused, as the store refuses them;
// - each user's record, "<working folder>/Nand/steam/<user id>/SteamUserStats.txt", beside the
//   game's own save files: "achievement <NAME>" for each achieved one, "stat <NAME> <value>".
//   It is written whole and atomically (a temporary file renamed over it), so achievements
//   survive a restart of the client and a cut-off write never loses them.
// Both files are outside data: each has a size limit, and bad lines are reported and skipped.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

enum ESteamStatKind
{
    STEAM_STAT_INT,
    STEAM_STAT_FLOAT,
};

struct SSteamStatsSchema
{
    std::set<std::string> m_Achievements;
    std::map<std::string, ESteamStatKind> m_Stats;
    std::string m_sMissingFrom; // the schema file that could not be read, for the refusals
};

// One user's statistics and achievements.
struct SSteamUserRecord
{
    std::set<std::string> m_Achieved;
    std::map<std::string, int32_t> m_IntStats;
    std::map<std::string, float> m_FloatStats;
};

// The schema file's name, relative to the working folder.
constexpr const char* STEAM_STATS_SCHEMA_FILE = "Steam/UserStats.txt";

// Reads a schema from the text of a schema file; bad lines are reported and skipped.
SSteamStatsSchema SteamParseStatsSchema(const std::string& sText, const char* szSource);
// Reads the schema file of the working folder; a missing or unreadable file gives the empty
// schema, which names the file (a missing file is said with each refusal, an unreadable or
// damaged one is reported at once).
SSteamStatsSchema SteamLoadStatsSchema();

// The path of a user's record.
std::string SteamUserRecordPath(uint64_t ulUserId);
// Reads a user's record from its text, keeping only names of the schema.
SSteamUserRecord SteamParseUserRecord(const std::string& sText, const SSteamStatsSchema& schema, const char* szSource);
// Reads a user's record; a missing file is an empty record.
SSteamUserRecord SteamLoadUserRecord(uint64_t ulUserId, const SSteamStatsSchema& schema);
// The text of a record, names sorted.
std::string SteamFormatUserRecord(const SSteamUserRecord& record);
// Writes the record atomically; false (reported; the previous record kept) on failure.
bool SteamSaveUserRecord(uint64_t ulUserId, const SSteamUserRecord& record);

// The whole text file, or false when it is missing (bMissing), unreadable or larger than
// iMaxBytes (reported).
bool SteamReadTextFile(const std::string& sPath, int64_t iMaxBytes, std::string& sText, bool& bMissing);
// Writes the text through a temporary file renamed over the path; false (the previous file
// kept) on failure.
bool SteamWriteTextFileAtomically(const std::string& sPath, const std::string& sText);
