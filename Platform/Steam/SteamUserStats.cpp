#include "Platform/Steam/SteamUserStats.h"

#include "Platform/Steam/SteamCallbackQueue.h"
#include "Platform/Steam/SteamCallbackTypes.h"
#include "Platform/Steam/SteamClientState.h"
#include "Platform/Steam/SteamLeaderboardStore.h"
#include "Platform/Steam/SteamReport.h"
#include "Platform/Steam/SteamStatsStore.h"
#include "Platform/Steam/SteamUserStatsState.h"

#include <mutex>
#include <string>

namespace
{
struct SStatsState
{
    std::mutex m_Mutex;
    SSteamStatsSchema m_Schema;
    bool m_bSchemaSetByTest = false;
    // The statistics the client holds: received for m_ulUser by the last request.
    bool m_bReceived = false;
    uint64_t m_ulUser = 0;
    SSteamUserRecord m_Record;
    int m_iStoreCount = 0;
    bool m_bRequestsFail = false;
};

SStatsState& UserStatsState()
{
    static SStatsState* s_pState = new SStatsState();
    return *s_pState;
}

bool IsName(const char* szName) { return szName && *szName; }

class CSteamUserStats : public ISteamUserStats
{
public:
    bool RequestCurrentStats() override
    {
        const SteamSettings session = SteamGetSession();
        if (!SteamClientIsUp() || !session.m_bLoggedOn)
            return false;
        UserStatsReceived_t answer{};
        answer.m_nGameID = session.m_uAppId;
        answer.m_steamIDUser = CSteamID(session.m_ulUserId);
        {
            SStatsState& state = UserStatsState();
            std::lock_guard<std::mutex> lock(state.m_Mutex);
            if (state.m_bRequestsFail)
                answer.m_eResult = k_EResultFail;
            else
            {
                // What was set and not stored gives way to what the store has.
                state.m_Record = SteamLoadUserRecord(session.m_ulUserId, state.m_Schema);
                state.m_ulUser = session.m_ulUserId;
                state.m_bReceived = true;
                answer.m_eResult = k_EResultOK;
            }
        }
        return SteamQueueCallback(UserStatsReceived_t::k_iCallback, &answer, sizeof(answer));
    }

    bool SetAchievement(const char* pchName) override
    {
        const uint64_t ulUser = SteamGetSession().m_ulUserId;
        std::lock_guard<std::mutex> lock(UserStatsState().m_Mutex);
        if (!CanUse(ulUser, "SetAchievement", pchName) || !IsAchievement("SetAchievement", pchName))
            return false;
        UserStatsState().m_Record.m_Achieved.insert(pchName);
        return true;
    }

    bool GetAchievement(const char* pchName, bool* pbAchieved) override
    {
        const uint64_t ulUser = SteamGetSession().m_ulUserId;
        std::lock_guard<std::mutex> lock(UserStatsState().m_Mutex);
        if (!pbAchieved || !CanUse(ulUser, "GetAchievement", pchName) || !IsAchievement("GetAchievement", pchName))
            return false;
        *pbAchieved = UserStatsState().m_Record.m_Achieved.count(pchName) != 0;
        return true;
    }

    bool SetStat(const char* pchName, int32_t iData) override
    {
        const uint64_t ulUser = SteamGetSession().m_ulUserId;
        std::lock_guard<std::mutex> lock(UserStatsState().m_Mutex);
        if (!CanUse(ulUser, "SetStat", pchName) || !IsStat("SetStat", pchName, STEAM_STAT_INT))
            return false;
        UserStatsState().m_Record.m_IntStats[pchName] = iData;
        return true;
    }

    bool SetStat(const char* pchName, float fData) override
    {
        const uint64_t ulUser = SteamGetSession().m_ulUserId;
        std::lock_guard<std::mutex> lock(UserStatsState().m_Mutex);
        if (!CanUse(ulUser, "SetStat", pchName) || !IsStat("SetStat", pchName, STEAM_STAT_FLOAT))
            return false;
        UserStatsState().m_Record.m_FloatStats[pchName] = fData;
        return true;
    }

    bool GetStat(const char* pchName, int32_t* piData) override
    {
        const uint64_t ulUser = SteamGetSession().m_ulUserId;
        std::lock_guard<std::mutex> lock(UserStatsState().m_Mutex);
        if (!piData || !CanUse(ulUser, "GetStat", pchName) || !IsStat("GetStat", pchName, STEAM_STAT_INT))
            return false;
        const auto it = UserStatsState().m_Record.m_IntStats.find(pchName);
        *piData = it == UserStatsState().m_Record.m_IntStats.end() ? 0 : it->second;
        return true;
    }

    bool GetStat(const char* pchName, float* pfData) override
    {
        const uint64_t ulUser = SteamGetSession().m_ulUserId;
        std::lock_guard<std::mutex> lock(UserStatsState().m_Mutex);
        if (!pfData || !CanUse(ulUser, "GetStat", pchName) || !IsStat("GetStat", pchName, STEAM_STAT_FLOAT))
            return false;
        const auto it = UserStatsState().m_Record.m_FloatStats.find(pchName);
        *pfData = it == UserStatsState().m_Record.m_FloatStats.end() ? 0.0f : it->second;
        return true;
    }

    bool StoreStats() override
    {
        const uint64_t ulUser = SteamGetSession().m_ulUserId;
        SStatsState& state = UserStatsState();
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        if (!HasReceived(ulUser, "StoreStats"))
            return false;
        if (!SteamSaveUserRecord(state.m_ulUser, state.m_Record))
            return false;
        ++state.m_iStoreCount;
        return true;
    }

    SteamAPICall_t FindOrCreateLeaderboard(const char* pchLeaderboardName, ELeaderboardSortMethod eSortMethod,
                                           ELeaderboardDisplayType eDisplayType) override
    {
        return SteamLeaderboardFind(pchLeaderboardName, eSortMethod, eDisplayType);
    }
    SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t hLeaderboard, ELeaderboardUploadScoreMethod eMethod,
                                          int32 nScore, const int32*, int) override
    {
        return SteamLeaderboardUpload(hLeaderboard, eMethod, nScore);
    }
    SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t hLeaderboard, ELeaderboardDataRequest eRequest,
                                              int nRangeStart, int nRangeEnd) override
    {
        return SteamLeaderboardDownload(hLeaderboard, eRequest, nRangeStart, nRangeEnd);
    }
    SteamAPICall_t DownloadLeaderboardEntriesForUsers(SteamLeaderboard_t hLeaderboard, CSteamID* prgUsers,
                                                      int cUsers) override
    {
        return SteamLeaderboardDownloadForUsers(hLeaderboard, prgUsers, cUsers);
    }
    bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t hEntries, int index,
                                       LeaderboardEntry_t* pLeaderboardEntry, int32*, int) override
    {
        return SteamLeaderboardGetEntry(hEntries, index, pLeaderboardEntry);
    }
    SteamAPICall_t RequestUserStats(CSteamID steamIDUser) override
    {
        const SteamSettings session = SteamGetSession();
        UserStatsReceived_t answer{};
        answer.m_nGameID = session.m_uAppId;
        answer.m_steamIDUser = steamIDUser;
        bool bFail = false;
        {
            std::lock_guard<std::mutex> lock(UserStatsState().m_Mutex);
            bFail = UserStatsState().m_bRequestsFail;
        }
        const uint64_t ulUser = steamIDUser.ConvertToUint64();
        const bool bKnown = ulUser == session.m_ulUserId || SteamLeaderboardKnowsUser(ulUser);
        answer.m_eResult = !bFail && bKnown ? k_EResultOK : k_EResultFail;
        return SteamIssueCall(UserStatsReceived_t::k_iCallback, &answer, sizeof(answer));
    }
    bool GetUserStat(CSteamID steamIDUser, const char* pchName, int32_t* pData) override
    {
        const uint64_t ulUser = steamIDUser.ConvertToUint64();
        if (!pData || !IsName(pchName))
            return false;
        if (ulUser != SteamGetSession().m_ulUserId)
            return SteamLeaderboardUserStat(ulUser, pchName, pData);
        SSteamStatsSchema schema;
        {
            std::lock_guard<std::mutex> lock(UserStatsState().m_Mutex);
            schema = UserStatsState().m_Schema;
        }
        const SSteamUserRecord record = SteamLoadUserRecord(ulUser, schema);
        const auto it = record.m_IntStats.find(pchName);
        if (it == record.m_IntStats.end())
            return false;
        *pData = it->second;
        return true;
    }

private:
    // The caller holds the lock and passes the session's user (read before taking it).
    static bool HasReceived(uint64_t ulUser, const char* szMethod)
    {
        const SStatsState& state = UserStatsState();
        if (!state.m_bReceived || state.m_ulUser != ulUser)
        {
            SteamReport("ISteamUserStats::%s: the user's statistics have not been received", szMethod);
            return false;
        }
        return true;
    }
    static bool CanUse(uint64_t ulUser, const char* szMethod, const char* pchName)
    {
        if (!IsName(pchName))
        {
            SteamReport("ISteamUserStats::%s: no name", szMethod);
            return false;
        }
        return HasReceived(ulUser, szMethod);
    }
    static std::string MissingSchemaNote()
    {
        const std::string& sFile = UserStatsState().m_Schema.m_sMissingFrom;
        return sFile.empty() ? std::string() : " (its list " + sFile + " could not be read)";
    }
    static bool IsAchievement(const char* szMethod, const char* pchName)
    {
        if (UserStatsState().m_Schema.m_Achievements.count(pchName))
            return true;
        SteamReport("ISteamUserStats::%s: '%s' is not an achievement of the game%s", szMethod, pchName,
                    MissingSchemaNote().c_str());
        return false;
    }
    static bool IsStat(const char* szMethod, const char* pchName, ESteamStatKind eKind)
    {
        const auto it = UserStatsState().m_Schema.m_Stats.find(pchName);
        if (it != UserStatsState().m_Schema.m_Stats.end() && it->second == eKind)
            return true;
        SteamReport("ISteamUserStats::%s: '%s' is not a%s statistic of the game%s", szMethod, pchName,
                    eKind == STEAM_STAT_INT ? "n integer" : " float", MissingSchemaNote().c_str());
        return false;
    }
};

CSteamUserStats s_UserStats;
} // namespace

ISteamUserStats* SteamUserStats() { return SteamClientIsUp() ? &s_UserStats : nullptr; }

void SteamSetStoredAchievement(uint64_t ulUserId, const char* szName, bool bAchieved)
{
    if (!IsName(szName))
        return;
    SStatsState& state = UserStatsState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    SSteamStatsSchema schema = state.m_Schema;
    schema.m_Achievements.insert(szName);
    SSteamUserRecord record = SteamLoadUserRecord(ulUserId, schema);
    if (bAchieved)
        record.m_Achieved.insert(szName);
    else
        record.m_Achieved.erase(szName);
    SteamSaveUserRecord(ulUserId, record);
}

int SteamGetStoreCount()
{
    std::lock_guard<std::mutex> lock(UserStatsState().m_Mutex);
    return UserStatsState().m_iStoreCount;
}

void SteamSetStatsRequestsFail(bool bFail)
{
    std::lock_guard<std::mutex> lock(UserStatsState().m_Mutex);
    UserStatsState().m_bRequestsFail = bFail;
}

void SteamSetStatsSchema(const std::vector<std::string>& vAchievements, const std::vector<std::string>& vIntStats,
                         const std::vector<std::string>& vFloatStats)
{
    SStatsState& state = UserStatsState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    state.m_Schema = SSteamStatsSchema();
    state.m_Schema.m_Achievements.insert(vAchievements.begin(), vAchievements.end());
    for (const std::string& sName : vIntStats)
        state.m_Schema.m_Stats[sName] = STEAM_STAT_INT;
    for (const std::string& sName : vFloatStats)
        state.m_Schema.m_Stats[sName] = STEAM_STAT_FLOAT;
    state.m_bSchemaSetByTest = true;
}

void SteamStartUserStats()
{
    SStatsState& state = UserStatsState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    if (!state.m_bSchemaSetByTest)
        state.m_Schema = SteamLoadStatsSchema();
    state.m_bReceived = false;
    state.m_Record = SSteamUserRecord();
}

void SteamStopUserStats()
{
    SStatsState& state = UserStatsState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    state.m_bReceived = false;
    state.m_Record = SSteamUserRecord();
}

void SteamResetUserStats()
{
    SStatsState& state = UserStatsState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    state.m_Schema = SSteamStatsSchema();
    state.m_bSchemaSetByTest = false;
    state.m_bReceived = false;
    state.m_ulUser = 0;
    state.m_Record = SSteamUserRecord();
    state.m_iStoreCount = 0;
    state.m_bRequestsFail = false;
}
