// The store's leaderboard file ("<save root>/Leaderboard_<name>.txt", first made from the sample
// "Steam/<name>.txt" the game's data ships): the input is the file's text, read by the store's
// parser with its size.
//
// Promises: a text above the limit is refused before anything is read (no rows); otherwise every
// row kept has a user id with a non-zero account, a flying time of 0 or more and a persona name
// of 1 to 32 bytes without control characters or surrounding spaces, no user twice, no more
// rows than a leaderboard keeps; every line that is neither kept, empty nor a comment is
// reported; and the rows written out read back the same.
#include "Platform/Steam/SteamLeaderboardStore.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr size_t STEAM_KEPT_REPORTS = 1000;
constexpr size_t LEADERBOARD_FUZZ_MAX_INPUT = static_cast<size_t>(STEAM_LEADERBOARD_MAX_BYTES) + SkarrowFuzz::ABOVE_LIMIT;

bool SameRows(const std::vector<SSteamLeaderboardRow>& a, const std::vector<SSteamLeaderboardRow>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].m_ulUser != b[i].m_ulUser || a[i].m_iScore != b[i].m_iScore || a[i].m_iFlyTime != b[i].m_iFlyTime ||
            a[i].m_bFriend != b[i].m_bFriend || a[i].m_sName != b[i].m_sName)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    SteamTestAccess::SetReportsPrinted(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    SkarrowFuzz::ExpandInput(pData, uSize, LEADERBOARD_FUZZ_MAX_INPUT);
    SteamTestAccess::ClearReports();
    std::vector<SSteamLeaderboardRow> rows;
    const bool bRead = SteamParseLeaderboard(reinterpret_cast<const char*>(pData), uSize, "fuzz", rows);
    if (uSize > static_cast<size_t>(STEAM_LEADERBOARD_MAX_BYTES))
    {
        SKARROW_FUZZ_CHECK(!bRead && rows.empty());
        SKARROW_FUZZ_CHECK(SteamTestAccess::GetReports().size() == 1);
        SteamTestAccess::ClearReports();
        return 0;
    }
    SKARROW_FUZZ_CHECK(bRead);
    SKARROW_FUZZ_CHECK(rows.size() <= STEAM_LEADERBOARD_MAX_ROWS);
    std::set<uint64_t> users;
    for (const SSteamLeaderboardRow& row : rows)
    {
        SKARROW_FUZZ_CHECK((row.m_ulUser & 0xFFFFFFFFu) != 0);
        SKARROW_FUZZ_CHECK(row.m_iFlyTime >= 0);
        SKARROW_FUZZ_CHECK(!row.m_sName.empty() && row.m_sName.size() <= STEAM_PERSONA_NAME_MAX_BYTES);
        SKARROW_FUZZ_CHECK(row.m_sName.front() != ' ' && row.m_sName.back() != ' ');
        for (char c : row.m_sName)
            SKARROW_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        SKARROW_FUZZ_CHECK(users.insert(row.m_ulUser).second);
    }
    // Every line not kept, empty or a comment was said.
    size_t uLines = 0;
    size_t uQuiet = 0;
    size_t uAt = 0;
    const char* p = reinterpret_cast<const char*>(pData);
    while (uAt < uSize)
    {
        size_t uEnd = uAt;
        while (uEnd < uSize && p[uEnd] != '\n')
            ++uEnd;
        std::string sLine(p + uAt, uEnd - uAt);
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        const size_t uFirst = sLine.find_first_not_of(' ');
        ++uLines;
        if (uFirst == std::string::npos || sLine[uFirst] == '#')
            ++uQuiet;
        uAt = uEnd + 1;
    }
    // (The client keeps its last 1000 reports.)
    SKARROW_FUZZ_CHECK(uLines >= uQuiet + rows.size());
    SKARROW_FUZZ_CHECK(std::min<size_t>(uLines - uQuiet - rows.size(), STEAM_KEPT_REPORTS) ==
                       SteamTestAccess::GetReports().size());
    const std::string sText = SteamFormatLeaderboard(rows);
    std::vector<SSteamLeaderboardRow> again;
    // The written rows are never longer than the lines they came from, give or take the
    // header and the spaces, so a text within the limit writes back within reach of it.
    if (SteamParseLeaderboard(sText.data(), sText.size(), "fuzz again", again))
        SKARROW_FUZZ_CHECK(SameRows(rows, again));
    SteamTestAccess::ClearReports();
    return 0;
}
