// The achievements the stand-in keeps (engine internals, for test access).
#pragma once

#include <cstdint>

// Marks an achievement of a user achieved or not, as if the store had it so.
void SteamSetStoredAchievement(uint64_t ulUserId, const char* szName, bool bAchieved);
// How often StoreStats ran since the last reset.
int SteamGetStoreCount();
// Statistics requests are answered with k_EResultFail (true) or k_EResultOK.
void SteamSetStatsRequestsFail(bool bFail);
// Forgets every achievement, the store count and the failing requests.
void SteamResetUserStats();
