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
    // Shuts the client down, empties the queue and the reports (written to standard error
    // again), forgets the statistics the client holds and the schema a test set, settings from
    // defaults (not the environment).
    // Registrations of live callback objects stay; the store's records on disk stay.
    static void Reset();

    // The user opens (true) or closes (false) the overlay: queues GameOverlayActivated_t.
    // False when the client is not initialised (nothing is queued).
    static bool RaiseOverlay(bool bActive);
    // Queues any callback with its payload bytes; false when the client is not initialised.
    static bool PostCallback(int iCallback, const void* pData, size_t uSize);

    static size_t GetPendingCallbackCount();
    // While stalled the store answers no call (a service that hangs); Reset lifts it.
    static void SetCallsStalled(bool bStalled);
    // The calls issued and not yet fetched or delivered.
    static size_t GetPendingCallCount();
    static int GetRegisteredCallbackCount(int iCallback);

    // The user has (or has not) achieved the achievement in the store's record (the record
    // of the working folder's save folders); the client sees it at its next request.
    static void SetAchievementOnAccount(uint64_t ulUserId, const char* szName, bool bAchieved);
    // The achievements and statistics the game declares, in place of the schema file, from
    // the next SteamAPI_Init on (until Reset).
    static void SetStatsSchema(const std::vector<std::string>& vAchievements, const std::vector<std::string>& vIntStats,
                               const std::vector<std::string>& vFloatStats = {});
    // How often ISteamUserStats::StoreStats stored the statistics.
    static int GetStoreCount();
    // Statistics requests are answered with k_EResultFail from now on (true) or with
    // k_EResultOK again.
    static void SetStatsRequestsFail(bool bFail);

    static std::vector<std::string> GetReports();
    static void ClearReports();
    // Reports are written to standard error as well as kept (true, the default) or only kept
    // (false: a fuzz target that reads damaged files by the thousand).
    static void SetReportsPrinted(bool bPrinted);
};
