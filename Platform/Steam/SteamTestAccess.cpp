#include "Platform/Steam/SteamTestAccess.h"

#include "Platform/Steam/SteamCallbackQueue.h"
#include "Platform/Steam/SteamCallbackTypes.h"
#include "Platform/Steam/SteamClient.h"
#include "Platform/Steam/SteamLeaderboardStore.h"
#include "Platform/Steam/SteamReport.h"
#include "Platform/Steam/SteamSettings.h"
#include "Platform/Steam/SteamUserStatsState.h"

void SteamTestAccess::Reset()
{
    SteamAPI_Shutdown(); // also empties the queue
    SteamClearReports();
    SteamSetReportsPrinted(true);
    SteamResetUserStats();
    SteamClearCalls();
    SteamResetLeaderboards();
    SteamSettings::Set(SteamSettings());
}

void SteamTestAccess::SetCallsStalled(bool bStalled) { SteamSetCallsStalled(bStalled); }

size_t SteamTestAccess::GetPendingCallCount() { return SteamGetPendingCallCount(); }

bool SteamTestAccess::RaiseOverlay(bool bActive)
{
    GameOverlayActivated_t overlay{};
    overlay.m_bActive = bActive ? 1 : 0;
    return SteamQueueCallback(GameOverlayActivated_t::k_iCallback, &overlay, sizeof(overlay));
}

bool SteamTestAccess::PostCallback(int iCallback, const void* pData, size_t uSize)
{
    return SteamQueueCallback(iCallback, pData, uSize);
}

size_t SteamTestAccess::GetPendingCallbackCount() { return SteamGetQueuedCallbackCount(); }

int SteamTestAccess::GetRegisteredCallbackCount(int iCallback) { return SteamGetRegisteredCallbackCount(iCallback); }

void SteamTestAccess::SetAchievementOnAccount(uint64_t ulUserId, const char* szName, bool bAchieved)
{
    SteamSetStoredAchievement(ulUserId, szName, bAchieved);
}

void SteamTestAccess::SetStatsSchema(const std::vector<std::string>& vAchievements,
                                     const std::vector<std::string>& vIntStats,
                                     const std::vector<std::string>& vFloatStats)
{
    SteamSetStatsSchema(vAchievements, vIntStats, vFloatStats);
}

int SteamTestAccess::GetStoreCount() { return SteamGetStoreCount(); }

void SteamTestAccess::SetStatsRequestsFail(bool bFail) { SteamSetStatsRequestsFail(bFail); }

std::vector<std::string> SteamTestAccess::GetReports() { return SteamGetReports(); }

void SteamTestAccess::ClearReports() { SteamClearReports(); }

void SteamTestAccess::SetReportsPrinted(bool bPrinted) { SteamSetReportsPrinted(bPrinted); }
