// The online-store client's files: the statistics schema ("Steam/UserStats.txt" of the working
// folder) and a user's record ("Nand/steam/<user id>/SteamUserStats.txt"). Each input is put in
// both places of a working folder of this process's own and read by both readers through their
// files (so their size limit is met first): as the schema, and as a user's record against the
// sample data's schema with two more statistics.
//
// Promises: a file above the limit is not read (the empty schema naming the file, the empty
// record); every name of a schema is one the store takes (printable, no space or '#', at most 128
// characters), and the schema written out line by line reads back the same; a record holds only
// names of its schema with values of the schema's kind (floats finite), its text reads back to
// the same record, and stored and loaded again it is the same.
#include "Platform/Steam/SteamStatsStore.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace
{
namespace fs = std::filesystem;

// bytes, the largest statistics file the store reads.
constexpr size_t STEAM_STATS_FILE_LIMIT = 256 * 1024;
constexpr size_t STEAM_STATS_FUZZ_MAX_INPUT = STEAM_STATS_FILE_LIMIT + SkarrowFuzz::ABOVE_LIMIT;
constexpr uint64_t STEAM_FUZZ_USER = 76561197960265729ull;

fs::path s_StatsFolder;   // this process's working folder while an input runs
fs::path s_StatsPrevious; // the folder libFuzzer started in
SSteamStatsSchema s_RecordSchema;

// Works in s_StatsFolder for the life of the object; the store's reports of the input go with
// it, so that what an input allocates it also frees (libFuzzer looks for a leak in an input
// that does not, which costs more than the input).
class CInStatsFolder
{
public:
    CInStatsFolder()
    {
        fs::current_path(s_StatsFolder);
        SteamTestAccess::ClearReports();
    }
    ~CInStatsFolder()
    {
        SteamTestAccess::ClearReports();
        fs::current_path(s_StatsPrevious);
    }
};

// The file in a folder that exists (made once, before the first input).
void WriteStatsFile(const fs::path& path, const uint8_t* pData, size_t uSize)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(uSize));
    if (!file)
        SkarrowFuzz::Fail("a statistics file cannot be written");
}

bool IsStoreName(const std::string& sName)
{
    if (sName.empty() || sName.size() > 128)
        return false;
    for (char c : sName)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F || c == '#')
            return false;
    return true;
}

bool SameSchema(const SSteamStatsSchema& a, const SSteamStatsSchema& b)
{
    return a.m_Achievements == b.m_Achievements && a.m_Stats == b.m_Stats;
}

bool SameRecord(const SSteamUserRecord& a, const SSteamUserRecord& b)
{
    return a.m_Achieved == b.m_Achieved && a.m_IntStats == b.m_IntStats && a.m_FloatStats == b.m_FloatStats;
}

void CheckSchema(const SSteamStatsSchema& schema)
{
    std::string sText;
    for (const std::string& sName : schema.m_Achievements)
    {
        SKARROW_FUZZ_CHECK(IsStoreName(sName));
        sText += "achievement " + sName + "\n";
    }
    for (const auto& stat : schema.m_Stats)
    {
        SKARROW_FUZZ_CHECK(IsStoreName(stat.first));
        sText += "stat " + stat.first + (stat.second == STEAM_STAT_INT ? " int\n" : " float\n");
    }
    SKARROW_FUZZ_CHECK(SameSchema(SteamParseStatsSchema(sText, "written"), schema));
}

void CheckRecord(const SSteamUserRecord& record, const SSteamStatsSchema& schema)
{
    for (const std::string& sName : record.m_Achieved)
        SKARROW_FUZZ_CHECK(schema.m_Achievements.count(sName) == 1);
    for (const auto& stat : record.m_IntStats)
    {
        const auto it = schema.m_Stats.find(stat.first);
        SKARROW_FUZZ_CHECK(it != schema.m_Stats.end() && it->second == STEAM_STAT_INT);
    }
    for (const auto& stat : record.m_FloatStats)
    {
        const auto it = schema.m_Stats.find(stat.first);
        SKARROW_FUZZ_CHECK(it != schema.m_Stats.end() && it->second == STEAM_STAT_FLOAT);
        SKARROW_FUZZ_CHECK(std::isfinite(stat.second));
    }
    const std::string sText = SteamFormatUserRecord(record);
    SKARROW_FUZZ_CHECK(SameRecord(SteamParseUserRecord(sText, schema, "formatted"), record));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    SteamTestAccess::SetReportsPrinted(false);
    s_StatsPrevious = fs::current_path();
    // Storing a record flushes it to disk: in memory that costs an input nothing.
    s_StatsFolder = SkarrowFuzz::MakeTemporaryFolder("skarrow-steam-fuzz", true);
#ifdef SKARROW_STEAM_SCHEMA_FILE
    std::ifstream sample(SKARROW_STEAM_SCHEMA_FILE, std::ios::binary);
    const std::string sSample((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
#else
    const std::string sSample;
#endif
    s_RecordSchema = SteamParseStatsSchema(sSample + "\nstat Accuracy float\nstat Kills int\n", "sample");
    // The folders the two files go in, made once.
    CInStatsFolder inFolder;
    std::error_code error;
    fs::create_directories(fs::path(STEAM_STATS_SCHEMA_FILE).parent_path(), error);
    fs::create_directories(fs::path(SteamUserRecordPath(STEAM_FUZZ_USER)).parent_path(), error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > STEAM_STATS_FUZZ_MAX_INPUT)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, STEAM_STATS_FUZZ_MAX_INPUT);
    CInStatsFolder inFolder;
    const fs::path recordPath(SteamUserRecordPath(STEAM_FUZZ_USER));
    WriteStatsFile(fs::path(STEAM_STATS_SCHEMA_FILE), pData, uSize);
    WriteStatsFile(recordPath, pData, uSize);

    const SSteamStatsSchema schema = SteamLoadStatsSchema();
    const SSteamUserRecord record = SteamLoadUserRecord(STEAM_FUZZ_USER, s_RecordSchema);
    if (uSize > STEAM_STATS_FILE_LIMIT)
    {
        SKARROW_FUZZ_CHECK(schema.m_Achievements.empty() && schema.m_Stats.empty() && !schema.m_sMissingFrom.empty());
        SKARROW_FUZZ_CHECK(record.m_Achieved.empty() && record.m_IntStats.empty() && record.m_FloatStats.empty());
        return 0;
    }
    SKARROW_FUZZ_CHECK(schema.m_sMissingFrom.empty());
    CheckSchema(schema);
    CheckRecord(record, s_RecordSchema);
    CheckRecord(SteamLoadUserRecord(STEAM_FUZZ_USER, schema), schema);

    // Stored and loaded again: the same record.
    SKARROW_FUZZ_CHECK(SteamSaveUserRecord(STEAM_FUZZ_USER, record));
    SKARROW_FUZZ_CHECK(SameRecord(SteamLoadUserRecord(STEAM_FUZZ_USER, s_RecordSchema), record));
    return 0;
}
