/*
 * Lets unlocks and queries reach the store only in the ready state. RequestStats moves the state
 * to requested, and the store's answer moves it on to ready or failed, so Unlock does nothing
 * until a request has been answered.
 */
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem_Steam.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Steam/SteamUser.h"
#include "Platform/Steam/SteamUserStats.h"
#include "Platform/Steam/SteamUtils.h"

namespace
{
// The store answers only for a logged-on user.
bool CanAskTheStore()
{
    ISteamUser* pUser = SteamUser();
    return SteamUserStats() && pUser && pUser->BLoggedOn();
}
} // namespace

CTrophySystem_Steam::CTrophySystem_Steam() : m_StatsCallback(this, &CTrophySystem_Steam::OnUserStatsReceived) {}

CTrophySystem_Steam::~CTrophySystem_Steam() = default;

void CTrophySystem_Steam::RequestStats()
{
    // Set before asking, so that an answer arriving on the other thread is not overwritten. With
    // no user logged on nothing is sent and the state stays requested.
    m_iState.store(TROPHY_STATE_STATS_REQUESTED);
    if (CanAskTheStore())
        SteamUserStats()->RequestCurrentStats();
}

void CTrophySystem_Steam::OnUserStatsReceived(UserStatsReceived_t* pCallback)
{
    ISteamUtils* pUtils = SteamUtils();
    if (!pCallback || !pUtils)
        return;
    const uint64 ulGame = pCallback->m_nGameID;
    // The upper half of the 64-bit id must be zero and the lower half the app id: for app 0x1E0,
    // the id 0x1000001E0 is ignored.
    if (static_cast<uint32>(ulGame >> 32) != 0 || static_cast<uint32>(ulGame) != pUtils->GetAppID())
        return;
    m_iState.store(pCallback->m_eResult == k_EResultOK ? TROPHY_STATE_READY : TROPHY_STATE_REQUEST_FAILED);
}

void CTrophySystem_Steam::Unlock(const char* szName)
{
    if (m_iState.load() != TROPHY_STATE_READY)
        return;
    ISteamUserStats* pStats = SteamUserStats();
    if (!pStats)
        return;
    if (!pStats->SetAchievement(szName))
        ORVEX_REPORT("CTrophySystem_Steam::Unlock", "The store refused the achievement %s", szName ? szName : "");
    if (!pStats->StoreStats())
        ORVEX_REPORT("CTrophySystem_Steam::Unlock", "The store could not store the achievement %s", szName ? szName : "");
    // Asks directly instead of through RequestStats, so the state stays ready and further unlocks
    // pass while the answer is awaited.
    if (CanAskTheStore())
        pStats->RequestCurrentStats();
}

bool CTrophySystem_Steam::IsUnlocked(const char* szName)
{
    if (m_iState.load() != TROPHY_STATE_READY)
        return false;
    ISteamUserStats* pStats = SteamUserStats();
    bool bAchieved = false;
    return pStats && pStats->GetAchievement(szName, &bAchieved) && bAchieved;
}
