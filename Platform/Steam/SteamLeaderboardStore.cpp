#include "Platform/Steam/SteamLeaderboardStore.h"

#include "Platform/Steam/SteamCallbackQueue.h"
#include "Platform/Steam/SteamCallbackTypes.h"
#include "Platform/Steam/SteamClientState.h"
#include "Platform/Steam/SteamReport.h"
#include "Platform/Steam/SteamStatsStore.h"
#include "Platform/Win32/Files.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace
{
// The most downloaded sets kept; the oldest is forgotten past it.
constexpr size_t MAX_DOWNLOADED_SETS = 64;
constexpr size_t MAX_LEADERBOARD_NAME = 64;
constexpr const char* FLY_TIME_STAT = "FlyTime";

struct SLeaderboardState
{
    std::mutex m_Mutex;
    std::vector<std::string> m_Names; // handle = index + 1
    std::map<SteamLeaderboardEntries_t, std::vector<LeaderboardEntry_t>> m_Sets;
    SteamLeaderboardEntries_t m_hNextSet = 1;
    std::map<uint64_t, int32_t> m_FlyTimes;
    std::set<std::string> m_InternedNames; // never shrinks: the names handed out stay valid
    std::map<uint64_t, const std::string*> m_PersonaNames;
};

SLeaderboardState& LeaderboardState()
{
    // Never destroyed: command threads may still ask during exit.
    static SLeaderboardState* s_pState = new SLeaderboardState();
    return *s_pState;
}

template <class T>
bool ParseWord(const std::string& sWord, T& value)
{
    const char* pEnd = sWord.data() + sWord.size();
    const auto result = std::from_chars(sWord.data(), pEnd, value);
    return result.ec == std::errc() && result.ptr == pEnd;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The next word of the line from uAt on (spaces skipped); empty at the end.
std::string NextWord(const std::string& sLine, size_t& uAt)
{
    while (uAt < sLine.size() && sLine[uAt] == ' ')
        ++uAt;
    const size_t uStart = uAt;
    while (uAt < sLine.size() && sLine[uAt] != ' ')
        ++uAt;
    return sLine.substr(uStart, uAt - uStart);
}

// A row of the line, or the reason it is not one.
const char* ParseRow(const std::string& sLine, SSteamLeaderboardRow& row)
{
    size_t uAt = 0;
    const std::string sUser = NextWord(sLine, uAt);
    const std::string sScore = NextWord(sLine, uAt);
    const std::string sFlyTime = NextWord(sLine, uAt);
    const std::string sKind = NextWord(sLine, uAt);
    if (!ParseWord(sUser, row.m_ulUser) || (row.m_ulUser & 0xFFFFFFFFu) == 0)
        return "no valid user id";
    if (!ParseWord(sScore, row.m_iScore))
        return "no score";
    if (!ParseWord(sFlyTime, row.m_iFlyTime) || row.m_iFlyTime < 0)
        return "no flying time";
    if (sKind != "friend" && sKind != "other")
        return "neither friend nor other";
    row.m_bFriend = sKind == "friend";
    while (uAt < sLine.size() && sLine[uAt] == ' ')
        ++uAt;
    std::string sName = sLine.substr(uAt);
    while (!sName.empty() && sName.back() == ' ')
        sName.pop_back();
    if (sName.empty())
        return "no persona name";
    if (sName.size() > STEAM_PERSONA_NAME_MAX_BYTES)
        return "a persona name too long";
    for (char c : sName)
        if (IsControl(static_cast<unsigned char>(c)))
            return "a control character in the persona name";
    row.m_sName = sName;
    return nullptr;
}

// Remembers the users of the rows (names and flying times); the caller holds the lock.
void LearnUsers(SLeaderboardState& state, const std::vector<SSteamLeaderboardRow>& rows)
{
    for (const SSteamLeaderboardRow& row : rows)
    {
        state.m_FlyTimes[row.m_ulUser] = row.m_iFlyTime;
        state.m_PersonaNames[row.m_ulUser] = &*state.m_InternedNames.insert(row.m_sName).first;
    }
}

// The rows of the leaderboard's file (made from the sample on first use); false when the file
// cannot be read (reported), so that nothing is written over it.
bool LoadRows(const std::string& sName, std::vector<SSteamLeaderboardRow>& rows)
{
    rows.clear();
    const std::string sPath = SteamLeaderboardPath(sName.c_str());
    std::string sText;
    bool bMissing = false;
    if (SteamReadTextFile(sPath, STEAM_LEADERBOARD_MAX_BYTES, sText, bMissing))
        return SteamParseLeaderboard(sText.data(), sText.size(), sPath.c_str(), rows);
    return bMissing;
}

bool SaveRows(const std::string& sName, const std::vector<SSteamLeaderboardRow>& rows)
{
    const std::string sPath = SteamLeaderboardPath(sName.c_str());
    if (SteamWriteTextFileAtomically(sPath, SteamFormatLeaderboard(rows)))
        return true;
    SteamReport("the leaderboard %s could not be stored in %s; the previous one is kept", sName.c_str(), sPath.c_str());
    return false;
}

// Best first; equal scores by user id.
void SortRows(std::vector<SSteamLeaderboardRow>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const SSteamLeaderboardRow& a, const SSteamLeaderboardRow& b) {
        return a.m_iScore != b.m_iScore ? a.m_iScore > b.m_iScore : a.m_ulUser < b.m_ulUser;
    });
}

// The leaderboard's name; empty for an unknown handle. The caller holds the lock.
std::string NameOf(const SLeaderboardState& state, SteamLeaderboard_t hLeaderboard)
{
    if (hLeaderboard == 0 || hLeaderboard > state.m_Names.size())
        return std::string();
    return state.m_Names[static_cast<size_t>(hLeaderboard - 1)];
}

// Answers a download with the chosen rows of the sorted leaderboard.
SteamAPICall_t AnswerDownload(SLeaderboardState& state, SteamLeaderboard_t hLeaderboard,
                              const std::vector<SSteamLeaderboardRow>& sorted, const std::vector<bool>& chosen)
{
    std::vector<LeaderboardEntry_t> entries;
    for (size_t i = 0; i < sorted.size(); ++i)
        if (chosen[i])
        {
            LeaderboardEntry_t entry;
            entry.m_steamIDUser = CSteamID(sorted[i].m_ulUser);
            entry.m_nGlobalRank = static_cast<int32>(i + 1);
            entry.m_nScore = sorted[i].m_iScore;
            entries.push_back(entry);
        }
    if (state.m_Sets.size() >= MAX_DOWNLOADED_SETS)
        state.m_Sets.erase(state.m_Sets.begin());
    LeaderboardScoresDownloaded_t answer{};
    answer.m_hSteamLeaderboard = hLeaderboard;
    answer.m_hSteamLeaderboardEntries = state.m_hNextSet++;
    answer.m_cEntryCount = static_cast<int32>(entries.size());
    state.m_Sets[answer.m_hSteamLeaderboardEntries] = std::move(entries);
    return SteamIssueCall(LeaderboardScoresDownloaded_t::k_iCallback, &answer, sizeof(answer));
}

SteamAPICall_t FailedDownload(SteamLeaderboard_t hLeaderboard)
{
    LeaderboardScoresDownloaded_t answer{};
    answer.m_hSteamLeaderboard = hLeaderboard;
    return SteamIssueCall(LeaderboardScoresDownloaded_t::k_iCallback, &answer, sizeof(answer), true);
}
} // namespace

bool SteamParseLeaderboard(const char* pData, size_t uSize, const char* szSource, std::vector<SSteamLeaderboardRow>& rows)
{
    rows.clear();
    if (uSize > static_cast<size_t>(STEAM_LEADERBOARD_MAX_BYTES))
    {
        SteamReport("%s has %zu bytes, more than the %lld a leaderboard may have; not read", szSource, uSize,
                    static_cast<long long>(STEAM_LEADERBOARD_MAX_BYTES));
        return false;
    }
    if (!pData)
        return true;
    std::set<uint64_t> users;
    size_t uAt = 0;
    int iLine = 0;
    while (uAt < uSize)
    {
        const char* pEnd = static_cast<const char*>(std::memchr(pData + uAt, '\n', uSize - uAt));
        const size_t uEnd = pEnd ? static_cast<size_t>(pEnd - pData) : uSize;
        std::string sLine(pData + uAt, uEnd - uAt);
        uAt = uEnd + 1;
        ++iLine;
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        const size_t uFirst = sLine.find_first_not_of(' ');
        if (uFirst == std::string::npos || sLine[uFirst] == '#')
            continue;
        SSteamLeaderboardRow row;
        const char* szWhy = ParseRow(sLine, row);
        if (!szWhy && users.count(row.m_ulUser))
            szWhy = "a second row of its user";
        if (!szWhy && rows.size() >= STEAM_LEADERBOARD_MAX_ROWS)
            szWhy = "a row past the most a leaderboard keeps";
        if (szWhy)
        {
            SteamReport("%s line %d has %s; skipped", szSource, iLine, szWhy);
            continue;
        }
        users.insert(row.m_ulUser);
        rows.push_back(std::move(row));
    }
    return true;
}

std::string SteamFormatLeaderboard(const std::vector<SSteamLeaderboardRow>& rows)
{
    std::string sText = "# The store's leaderboard: <user id> <score> <fly time> friend|other <persona name>\n";
    for (const SSteamLeaderboardRow& row : rows)
        sText += std::to_string(row.m_ulUser) + " " + std::to_string(row.m_iScore) + " " +
                 std::to_string(row.m_iFlyTime) + (row.m_bFriend ? " friend " : " other ") + row.m_sName + "\n";
    return sText;
}

std::string SteamBoundPersonaName(const std::string& sName)
{
    std::string sBound;
    for (char c : sName)
        if (!IsControl(static_cast<unsigned char>(c)))
            sBound += c;
    if (sBound.size() > STEAM_PERSONA_NAME_MAX_BYTES)
    {
        size_t uCut = STEAM_PERSONA_NAME_MAX_BYTES;
        // Never in the middle of a UTF-8 sequence.
        while (uCut > 0 && (static_cast<unsigned char>(sBound[uCut]) & 0xC0) == 0x80)
            --uCut;
        sBound.resize(uCut);
    }
    while (!sBound.empty() && sBound.back() == ' ')
        sBound.pop_back();
    const size_t uFirst = sBound.find_first_not_of(' ');
    return uFirst == std::string::npos ? std::string("?") : sBound.substr(uFirst);
}

bool SteamIsLeaderboardName(const char* szName)
{
    if (!szName || !*szName || std::strlen(szName) > MAX_LEADERBOARD_NAME)
        return false;
    for (const char* p = szName; *p; ++p)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '_'))
            return false;
    return true;
}

std::string SteamLeaderboardPath(const char* szName)
{
    return GetSaveFolderRoot() + "/Leaderboard_" + std::string(szName ? szName : "") + ".txt";
}

SteamAPICall_t SteamLeaderboardFind(const char* szName, ELeaderboardSortMethod eSort, ELeaderboardDisplayType eDisplay)
{
    LeaderboardFindResult_t answer{};
    if (!SteamIsLeaderboardName(szName) || eSort != k_ELeaderboardSortMethodDescending ||
        eDisplay == k_ELeaderboardDisplayTypeNone)
    {
        SteamReport("FindOrCreateLeaderboard: '%s' is not a descending leaderboard name the store takes",
                    szName ? szName : "");
        return SteamIssueCall(LeaderboardFindResult_t::k_iCallback, &answer, sizeof(answer));
    }
    SLeaderboardState& state = LeaderboardState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    const std::string sPath = SteamLeaderboardPath(szName);
    bool bIOFailure = false;
    if (!FileExists(sPath))
    {
        // A new leaderboard starts with the sample rows the game's data ships, if any.
        std::vector<SSteamLeaderboardRow> rows;
        const std::string sSample = GetWorkingFolder() + "/Steam/" + szName + ".txt";
        std::string sText;
        bool bMissing = false;
        if (SteamReadTextFile(sSample, STEAM_LEADERBOARD_MAX_BYTES, sText, bMissing))
            SteamParseLeaderboard(sText.data(), sText.size(), sSample.c_str(), rows);
        bIOFailure = !SaveRows(szName, rows);
    }
    if (!bIOFailure)
    {
        const auto it = std::find(state.m_Names.begin(), state.m_Names.end(), szName);
        if (it == state.m_Names.end())
            state.m_Names.push_back(szName);
        answer.m_hSteamLeaderboard =
            static_cast<SteamLeaderboard_t>(std::find(state.m_Names.begin(), state.m_Names.end(), szName) -
                                            state.m_Names.begin() + 1);
        answer.m_bLeaderboardFound = 1;
    }
    return SteamIssueCall(LeaderboardFindResult_t::k_iCallback, &answer, sizeof(answer), bIOFailure);
}

SteamAPICall_t SteamLeaderboardUpload(SteamLeaderboard_t hLeaderboard, ELeaderboardUploadScoreMethod eMethod,
                                      int32_t iScore)
{
    const SteamSettings session = SteamGetSession();
    SLeaderboardState& state = LeaderboardState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    LeaderboardScoreUploaded_t answer{};
    answer.m_hSteamLeaderboard = hLeaderboard;
    answer.m_nScore = iScore;
    const std::string sName = NameOf(state, hLeaderboard);
    std::vector<SSteamLeaderboardRow> rows;
    if (sName.empty() || !session.m_bLoggedOn || !LoadRows(sName, rows))
        return SteamIssueCall(LeaderboardScoreUploaded_t::k_iCallback, &answer, sizeof(answer), true);
    SortRows(rows);
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const SSteamLeaderboardRow& row) { return row.m_ulUser == session.m_ulUserId; });
    answer.m_nGlobalRankPrevious = it == rows.end() ? 0 : static_cast<int32>(it - rows.begin() + 1);
    if (it == rows.end() && rows.size() < STEAM_LEADERBOARD_MAX_ROWS)
    {
        SSteamLeaderboardRow row;
        row.m_ulUser = session.m_ulUserId;
        row.m_iScore = iScore;
        rows.push_back(row);
        it = rows.end() - 1;
        answer.m_bScoreChanged = 1;
    }
    else if (it != rows.end() &&
             (eMethod == k_ELeaderboardUploadScoreMethodForceUpdate || (eMethod == k_ELeaderboardUploadScoreMethodKeepBest && iScore > it->m_iScore)))
    {
        it->m_iScore = iScore;
        answer.m_bScoreChanged = 1;
    }
    if (it != rows.end())
        it->m_sName = SteamBoundPersonaName(session.m_sPersonaName);
    const bool bStored = it != rows.end() && SaveRows(sName, rows);
    answer.m_bSuccess = bStored ? 1 : 0;
    if (bStored)
    {
        SortRows(rows);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].m_ulUser == session.m_ulUserId)
                answer.m_nGlobalRankNew = static_cast<int32>(i + 1);
    }
    return SteamIssueCall(LeaderboardScoreUploaded_t::k_iCallback, &answer, sizeof(answer), !bStored);
}

SteamAPICall_t SteamLeaderboardDownload(SteamLeaderboard_t hLeaderboard, ELeaderboardDataRequest eRequest, int iStart,
                                        int iEnd)
{
    const SteamSettings session = SteamGetSession();
    const uint64_t ulSelf = session.m_ulUserId;
    SLeaderboardState& state = LeaderboardState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    const std::string sName = NameOf(state, hLeaderboard);
    std::vector<SSteamLeaderboardRow> rows;
    // Entries are downloaded for a logged-on user only.
    if (sName.empty() || !session.m_bLoggedOn || !LoadRows(sName, rows))
        return FailedDownload(hLeaderboard);
    SortRows(rows);
    LearnUsers(state, rows);
    std::vector<bool> chosen(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int64_t iRank = static_cast<int64_t>(i) + 1;
        if (eRequest == k_ELeaderboardDataRequestGlobal)
            chosen[i] = iRank >= std::max(iStart, 1) && iRank <= iEnd;
        else if (eRequest == k_ELeaderboardDataRequestFriends)
            chosen[i] = rows[i].m_bFriend || rows[i].m_ulUser == ulSelf;
    }
    return AnswerDownload(state, hLeaderboard, rows, chosen);
}

SteamAPICall_t SteamLeaderboardDownloadForUsers(SteamLeaderboard_t hLeaderboard, const CSteamID* pUsers, int iCount)
{
    const bool bLoggedOn = SteamGetSession().m_bLoggedOn;
    SLeaderboardState& state = LeaderboardState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    const std::string sName = NameOf(state, hLeaderboard);
    std::vector<SSteamLeaderboardRow> rows;
    if (sName.empty() || !bLoggedOn || !pUsers || iCount < 0 || !LoadRows(sName, rows))
        return FailedDownload(hLeaderboard);
    SortRows(rows);
    LearnUsers(state, rows);
    std::vector<bool> chosen(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i)
        chosen[i] = std::any_of(pUsers, pUsers + iCount, [&](const CSteamID& user) { return user.ConvertToUint64() == rows[i].m_ulUser; });
    return AnswerDownload(state, hLeaderboard, rows, chosen);
}

bool SteamLeaderboardGetEntry(SteamLeaderboardEntries_t hEntries, int iIndex, LeaderboardEntry_t* pEntry)
{
    SLeaderboardState& state = LeaderboardState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    const auto it = state.m_Sets.find(hEntries);
    if (!pEntry || it == state.m_Sets.end() || iIndex < 0 || static_cast<size_t>(iIndex) >= it->second.size())
        return false;
    *pEntry = it->second[static_cast<size_t>(iIndex)];
    return true;
}

bool SteamLeaderboardKnowsUser(uint64_t ulUser)
{
    SLeaderboardState& state = LeaderboardState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    return state.m_FlyTimes.count(ulUser) != 0;
}

bool SteamLeaderboardUserStat(uint64_t ulUser, const char* szName, int32_t* piData)
{
    if (!piData || !szName || std::strcmp(szName, FLY_TIME_STAT) != 0)
        return false;
    SLeaderboardState& state = LeaderboardState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    const auto it = state.m_FlyTimes.find(ulUser);
    if (it == state.m_FlyTimes.end())
        return false;
    *piData = it->second;
    return true;
}

const char* SteamLeaderboardPersonaName(uint64_t ulUser)
{
    SLeaderboardState& state = LeaderboardState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    const auto it = state.m_PersonaNames.find(ulUser);
    return it == state.m_PersonaNames.end() ? nullptr : it->second->c_str();
}

void SteamResetLeaderboards()
{
    SLeaderboardState& state = LeaderboardState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    state.m_Names.clear();
    state.m_Sets.clear();
    state.m_FlyTimes.clear();
    state.m_PersonaNames.clear();
}
