#include "Platform/Steam/SteamUserStats.h"

#include "Platform/Steam/SteamCallbackQueue.h"
#include "Platform/Steam/SteamCallbackTypes.h"
#include "Platform/Steam/SteamClientState.h"
#include "Platform/Steam/SteamReport.h"
#include "Platform/Steam/SteamUserStatsState.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace
{
struct SStatsState
{
    std::mutex m_Mutex;
    std::map<uint64_t, std::set<std::string>> m_Achieved; // by user id
    int m_iStoreCount = 0;
    bool m_bRequestsFail = false;
};

SStatsState& State()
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
        bool bFail = false;
        {
            std::lock_guard<std::mutex> lock(State().m_Mutex);
            bFail = State().m_bRequestsFail;
        }
        UserStatsReceived_t answer{};
        answer.m_nGameID = session.m_uAppId;
        answer.m_eResult = bFail ? k_EResultFail : k_EResultOK;
        answer.m_steamIDUser = CSteamID(session.m_ulUserId);
        return SteamQueueCallback(UserStatsReceived_t::k_iCallback, &answer, sizeof(answer));
    }

    bool SetAchievement(const char* pchName) override
    {
        if (!IsName(pchName))
        {
            SteamReport("ISteamUserStats::SetAchievement: no achievement name");
            return false;
        }
        const uint64_t ulUserId = SteamGetSession().m_ulUserId;
        std::lock_guard<std::mutex> lock(State().m_Mutex);
        State().m_Achieved[ulUserId].insert(pchName);
        return true;
    }

    bool StoreStats() override
    {
        std::lock_guard<std::mutex> lock(State().m_Mutex);
        ++State().m_iStoreCount;
        return true;
    }

    bool GetAchievement(const char* pchName, bool* pbAchieved) override
    {
        if (!IsName(pchName) || !pbAchieved)
            return false;
        const uint64_t ulUserId = SteamGetSession().m_ulUserId;
        std::lock_guard<std::mutex> lock(State().m_Mutex);
        const auto it = State().m_Achieved.find(ulUserId);
        *pbAchieved = it != State().m_Achieved.end() && it->second.count(pchName) != 0;
        return true;
    }
};

CSteamUserStats s_UserStats;
} // namespace

ISteamUserStats* SteamUserStats() { return SteamClientIsUp() ? &s_UserStats : nullptr; }

void SteamSetStoredAchievement(uint64_t ulUserId, const char* szName, bool bAchieved)
{
    if (!IsName(szName))
        return;
    std::lock_guard<std::mutex> lock(State().m_Mutex);
    if (bAchieved)
        State().m_Achieved[ulUserId].insert(szName);
    else
        State().m_Achieved[ulUserId].erase(szName);
}

int SteamGetStoreCount()
{
    std::lock_guard<std::mutex> lock(State().m_Mutex);
    return State().m_iStoreCount;
}

void SteamSetStatsRequestsFail(bool bFail)
{
    std::lock_guard<std::mutex> lock(State().m_Mutex);
    State().m_bRequestsFail = bFail;
}

void SteamResetUserStats()
{
    std::lock_guard<std::mutex> lock(State().m_Mutex);
    State().m_Achieved.clear();
    State().m_iStoreCount = 0;
    State().m_bRequestsFail = false;
}
