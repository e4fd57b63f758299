/*
 * Answers the leaderboard requests through the Steam interfaces by turning their asynchronous
 * calls into blocking ones. A read or write first makes sure the leaderboard's handle is known,
 * then issues its call, polls until it completes or the wait limit passes, and fetches the answer
 * by the call's handle. The leaderboard's handle is shared by the command threads; a failed lookup
 * leaves it 0, and the next request tries again.
 */
#include "Game/VNManagers/Leaderboards/SteamManager.h"

#include "Game/Application/SteamAppId.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Steam/SteamFriends.h"
#include "Platform/Steam/SteamUser.h"
#include "Platform/Steam/SteamUserStats.h"
#include "Platform/Steam/SteamUtils.h"
#include "Platform/Win32/Threads.h"

#include <chrono>
#include <string>

namespace
{
int64_t ElapsedMs(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}
// bytes, the longest name a row keeps.
constexpr size_t MAX_ROW_NAME_BYTES = 64;

// Another player's name as a row shows it: printable text, bounded, never interpreted.
OrvexString PlainName(const char* szName)
{
    std::string sName;
    // The limit counts the bytes kept, so dropped ones take no room. The cast matters where char
    // is signed: bytes from 0x80 up, which UTF-8 names use, would otherwise compare below 0x20 and
    // be lost. A null name gives an empty string; A, tab, B gives AB.
    for (const char* p = szName ? szName : ""; *p && sName.size() < MAX_ROW_NAME_BYTES; ++p)
        if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F)
            sName += *p;
    return OrvexString(sName);
}
} // namespace

// The lookup is started early, so that it may be answered before the first read or write needs it.
CSteamManager::CSteamManager() { FindLeaderboard(); }

// Withdraws a lookup still open so that its answer is not delivered to a destroyed object.
CSteamManager::~CSteamManager() { m_FindResult.Cancel(); }

void CSteamManager::FindLeaderboard()
{
    ISteamUserStats* pStats = SteamUserStats();
    // Without the interface nothing is started: the handle stays 0 and the next EnsureLeaderboard
    // tries again.
    if (!pStats)
        return;
    const SteamAPICall_t hCall = pStats->FindOrCreateLeaderboard(LEADERBOARD_NAME, k_ELeaderboardSortMethodDescending,
                                                                 k_ELeaderboardDisplayTypeNumeric);
    // Kept besides the call result so that EnsureLeaderboard can poll for the answer itself.
    m_hFindCall.store(hCall);
    m_FindResult.Set(hCall, this, &CSteamManager::OnLeaderboardFound);
}

void CSteamManager::OnLeaderboardFound(LeaderboardFindResult_t* pResult, bool bIOFailure)
{
    m_hLeaderboard.store(pResult && pResult->m_bLeaderboardFound && !bIOFailure ? pResult->m_hSteamLeaderboard : 0);
}

bool CSteamManager::EnsureLeaderboard()
{
    // Held through the whole wait: other commands queue here and then use the handle the first one
    // got, instead of starting lookups of their own.
    std::lock_guard<std::mutex> lock(m_FindMutex);
    if (!m_FindResult.IsActive() && m_hLeaderboard.load() == 0)
        FindLeaderboard();
    // The answer arrives through the callbacks pumped on the engine's secondary thread.
    const auto start = std::chrono::steady_clock::now();
    while (m_FindResult.IsActive())
    {
        // When nobody pumps the callbacks (the process is ending), the answer is fetched here.
        ISteamUtils* pUtils = SteamUtils();
        LeaderboardFindResult_t answer{};
        bool bFailed = false;
        if (pUtils && pUtils->GetAPICallResult(m_hFindCall.load(), &answer, static_cast<int>(sizeof(answer)),
                                               LeaderboardFindResult_t::k_iCallback, &bFailed))
        {
            // Withdrawn first, so that the callback does not deliver the same answer again.
            m_FindResult.Cancel();
            OnLeaderboardFound(&answer, bFailed);
            break;
        }
        if (ElapsedMs(start) >= m_iWaitLimitMs.load())
        {
            OrvexRunLog("leaderboard %s: no result from the store's lookup after %d ms", LEADERBOARD_NAME,
                        static_cast<int>(m_iWaitLimitMs.load()));
            // After this the lookup is neither active nor answered, so the next call starts a new
            // one.
            m_FindResult.Cancel();
            return false;
        }
        Sleep(POLL_STEP_MS);
    }
    return m_hLeaderboard.load() != 0;
}

// Waits for completion only; the caller fetches the answer afterwards. The limit starts anew with
// each call, so a read of 10 rows, one download and 10 statistics requests, can go through 11 such
// waits.
bool CSteamManager::WaitForCall(SteamAPICall_t hCall, const char* szWhat)
{
    ISteamUtils* pUtils = SteamUtils();
    if (!pUtils || hCall == k_uAPICallInvalid)
        return false;
    const auto start = std::chrono::steady_clock::now();
    bool bFailed = false;
    while (!pUtils->IsAPICallCompleted(hCall, &bFailed))
    {
        if (ElapsedMs(start) >= m_iWaitLimitMs.load())
        {
            OrvexRunLog("leaderboard %s: no result for the %s after %d ms", LEADERBOARD_NAME, szWhat,
                        static_cast<int>(m_iWaitLimitMs.load()));
            return false;
        }
        Sleep(POLL_STEP_MS);
        // Asked for again after each sleep, so that the wait ends once Steam has been shut down.
        pUtils = SteamUtils();
        if (!pUtils)
            return false;
    }
    return !bFailed;
}

bool CSteamManager::IsAvailable(int32_t) { return true; }

bool CSteamManager::GetUserId(uint64_t& ulUserId, int32_t)
{
    ISteamUser* pUser = SteamUser();
    ulUserId = pUser ? pUser->GetSteamID().ConvertToUint64() : 0;
    return true;
}

bool CSteamManager::Write(int32_t iScore, int32_t iFlyTime, int32_t)
{
    if (!EnsureLeaderboard())
        return false;
    ISteamUserStats* pStats = SteamUserStats();
    if (!pStats)
        return false;
    const SteamAPICall_t hUpload = pStats->UploadLeaderboardScore(m_hLeaderboard.load(),
                                                                  k_ELeaderboardUploadScoreMethodKeepBest, iScore,
                                                                  nullptr, 0);
    pStats->SetStat(FLY_TIME_STAT, static_cast<int32_t>(iFlyTime));
    if (!WaitForCall(hUpload, "upload"))
        return false;
    LeaderboardScoreUploaded_t answer{};
    bool bFailed = false;
    ISteamUtils* pUtils = SteamUtils();
    // A fetched answer can still report failure, so the fetch, the transfer and the upload's own
    // flag are each checked.
    if (!pUtils ||
        !pUtils->GetAPICallResult(hUpload, &answer, static_cast<int>(sizeof(answer)),
                                  LeaderboardScoreUploaded_t::k_iCallback, &bFailed) ||
        bFailed || !answer.m_bSuccess)
        return false;
    // The row keeps the better of the two; read it back to say which was kept.
    CLeaderboardRows rows;
    // The upload has succeeded by now, so a failed or empty read does not change the result.
    if (ReadUser(0, rows) && !rows.empty())
    {
        {
            std::lock_guard<std::mutex> lock(m_KeptMutex);
            // The first score is taken whatever it is, later ones only when higher: reading 500,
            // 300, 700 leaves 500, 500, 700.
            if (!m_bKept || rows.front().m_iScore > m_iLastKept)
                m_iLastKept = rows.front().m_iScore;
            m_bKept = true;
        }
        OrvexRunLog("leaderboard %s: best %d kept for %s", LEADERBOARD_NAME, static_cast<int>(rows.front().m_iScore),
                    rows.front().m_sName.GetBuffer());
    }
    return true;
}

bool CSteamManager::ReadOverall(int32_t iStart, int32_t iCount, CLeaderboardRows& rows)
{
    ISteamUserStats* pStats = SteamUserStats();
    // Asked for again because the lookup may have waited in between.
    if (!EnsureLeaderboard() || !(pStats = SteamUserStats()))
        return false;
    return CollectEntries(pStats->DownloadLeaderboardEntries(m_hLeaderboard.load(), k_ELeaderboardDataRequestGlobal,
                                                             iStart, iStart + iCount),
                          rows);
}

bool CSteamManager::ReadFriends(int32_t iStart, int32_t iCount, int32_t, CLeaderboardRows& rows)
{
    ISteamUserStats* pStats = SteamUserStats();
    if (!EnsureLeaderboard() || !(pStats = SteamUserStats()))
        return false;
    return CollectEntries(pStats->DownloadLeaderboardEntries(m_hLeaderboard.load(), k_ELeaderboardDataRequestFriends,
                                                             iStart, iStart + iCount),
                          rows);
}

bool CSteamManager::ReadUser(int32_t, CLeaderboardRows& rows)
{
    ISteamUserStats* pStats = SteamUserStats();
    ISteamUser* pUser = SteamUser();
    if (!EnsureLeaderboard() || !(pStats = SteamUserStats()) || !(pUser = SteamUser()))
        return false;
    // One user gives at most one row; a user without an entry gives none, and the read still
    // succeeds.
    CSteamID user = pUser->GetSteamID();
    return CollectEntries(pStats->DownloadLeaderboardEntriesForUsers(m_hLeaderboard.load(), &user, 1), rows);
}

// Appends to the rows without clearing them. When an entry fails, those before it stay: with three
// entries and a failure on the second, one row has been added and the result is false.
bool CSteamManager::CollectEntries(SteamAPICall_t hCall, CLeaderboardRows& rows)
{
    if (!WaitForCall(hCall, "download"))
        return false;
    LeaderboardScoresDownloaded_t downloaded{};
    bool bFailed = false;
    ISteamUtils* pUtils = SteamUtils();
    if (!pUtils || !pUtils->GetAPICallResult(hCall, &downloaded, static_cast<int>(sizeof(downloaded)),
                                             LeaderboardScoresDownloaded_t::k_iCallback, &bFailed) ||
        bFailed)
        return false;
    for (int32_t i = 0; i < downloaded.m_cEntryCount; ++i)
    {
        ISteamUserStats* pStats = SteamUserStats();
        ISteamFriends* pFriends = SteamFriends();
        LeaderboardEntry_t entry;
        if (!pStats || !pFriends ||
            !pStats->GetDownloadedLeaderboardEntry(downloaded.m_hSteamLeaderboardEntries, i, &entry, nullptr, 0))
            return false;
        // Another user's statistics have to be requested before GetUserStat can read them. The
        // entries are handled one after another, so the time grows with their number.
        const SteamAPICall_t hStats = pStats->RequestUserStats(entry.m_steamIDUser);
        if (!WaitForCall(hStats, "user's statistics"))
            return false;
        UserStatsReceived_t received{};
        pUtils = SteamUtils();
        if (!pUtils || !pUtils->GetAPICallResult(hStats, &received, static_cast<int>(sizeof(received)),
                                                 UserStatsReceived_t::k_iCallback, &bFailed) ||
            bFailed || received.m_eResult != k_EResultOK)
            return false;
        int32_t iFlyTime = 0;
        // A missing flying time costs only that value, while a failed statistics request ends the
        // whole read.
        if (!pStats->GetUserStat(entry.m_steamIDUser, FLY_TIME_STAT, &iFlyTime))
            iFlyTime = 0;
        CLeaderboardRow row;
        row.m_ulUser = entry.m_steamIDUser.ConvertToUint64();
        row.m_iRank = entry.m_nGlobalRank;
        // Another player's name is text to show, nothing more.
        row.m_sName = PlainName(pFriends->GetFriendPersonaName(entry.m_steamIDUser));
        row.m_iScore = entry.m_nScore;
        row.m_iFlyTime = iFlyTime;
        rows.push_back(row);
    }
    return true;
}

void CSteamManager::ShowGamerCard(uint64_t ulUserId, int32_t)
{
    ISteamUtils* pUtils = SteamUtils();
    ISteamFriends* pFriends = SteamFriends();
    // Without the overlay nothing could be shown, so the request is dropped silently.
    if (pUtils && pFriends && pUtils->IsOverlayEnabled())
        pFriends->ActivateGameOverlayToUser("steamid", CSteamID(ulUserId));
}

void CSteamManager::ShowDownloadableItems(int32_t)
{
    ISteamUtils* pUtils = SteamUtils();
    ISteamFriends* pFriends = SteamFriends();
    if (pUtils && pFriends && pUtils->IsOverlayEnabled())
        pFriends->ActivateGameOverlayToStore(static_cast<AppId_t>(GetSteamAppId()), 0);
}

bool CSteamManager::IsUserSignedIn(int32_t iChannel)
{
    ISteamUser* pUser = SteamUser();
    // A negative channel gives false; the others share the one Steam user.
    return iChannel >= 0 && pUser && pUser->BLoggedOn();
}

void CSteamManager::ShowAchievements()
{
    ISteamUtils* pUtils = SteamUtils();
    ISteamFriends* pFriends = SteamFriends();
    if (pUtils && pFriends && pUtils->IsOverlayEnabled())
        pFriends->ActivateGameOverlay("Achievements");
}
