// Hooks for tests of the online-store client: raise callbacks (the overlay), inspect the
// queue and the registrations, the achievements kept for a user, read reports, reset. The
// game never includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SteamTestAccess
{
public:
    // Shuts the client down, empties the queue and the reports, forgets every achievement,
    // settings from defaults (not the environment). Registrations of live callback objects
    // stay.
    static void Reset();

    // The user opens (true) or closes (false) the overlay: queues GameOverlayActivated_t.
    // False when the client is not initialised (nothing is queued).
    static bool RaiseOverlay(bool bActive);
    // Queues any callback with its payload bytes; false when the client is not initialised.
    static bool PostCallback(int iCallback, const void* pData, size_t uSize);

    static size_t GetPendingCallbackCount();
    static int GetRegisteredCallbackCount(int iCallback);

    // The user has (or has not) achieved the achievement on the store.
    static void SetAchievementOnAccount(uint64_t ulUserId, const char* szName, bool bAchieved);
    // How often ISteamUserStats::StoreStats ran.
    static int GetStoreCount();
    // Statistics requests are answered with k_EResultFail from now on (true) or with
    // k_EResultOK again.
    static void SetStatsRequestsFail(bool bFail);

    static std::vector<std::string> GetReports();
    static void ClearReports();
};
