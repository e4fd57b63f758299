// The statistics the client holds (engine internals, for the client and test access).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Marks an achievement of a user achieved or not in the store's record, as if the store had it
// so; the client sees it at the next statistics request.
void SteamSetStoredAchievement(uint64_t ulUserId, const char* szName, bool bAchieved);
// How often StoreStats stored the statistics since the last reset.
int SteamGetStoreCount();
// Statistics requests are answered with k_EResultFail (true) or k_EResultOK.
void SteamSetStatsRequestsFail(bool bFail);
// The names the game declares, in place of the schema file (until the next reset).
void SteamSetStatsSchema(const std::vector<std::string>& vAchievements, const std::vector<std::string>& vIntStats,
                         const std::vector<std::string>& vFloatStats);
// The client starts: reads the schema file (unless a test set the schema); nothing received.
void SteamStartUserStats();
// The client stops: what was set and not stored is lost.
void SteamStopUserStats();
// Forgets the client's statistics, the store count, the failing requests and the test schema.
void SteamResetUserStats();
