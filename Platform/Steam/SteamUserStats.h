// The user's statistics and achievements for the game. Statistics are asked for with
// RequestCurrentStats; the answer, UserStatsReceived_t, arrives through the
// callback queue (SteamAPI_RunCallbacks). The stand-in keeps each user's achievements for the
// life of the process; StoreStats sends what was set. Any thread.
#pragma once

#include "Platform/Steam/SteamTypes.h"

class ISteamUserStats
{
public:
    virtual ~ISteamUserStats() = default;
    // Asks for the logged-on user's statistics; UserStatsReceived_t follows. False (nothing
    // follows) when no user is logged on.
    virtual bool RequestCurrentStats() = 0;
    // Marks the achievement achieved for the user; false for a missing name.
    virtual bool SetAchievement(const char* pchName) = 0;
    // Sends the statistics set so far to the store.
    virtual bool StoreStats() = 0;
    // Whether the user has achieved the achievement, in *pbAchieved; false for a missing name
    // or flag.
    virtual bool GetAchievement(const char* pchName, bool* pbAchieved) = 0;
};

// The interface; null before SteamAPI_Init and after SteamAPI_Shutdown.
ISteamUserStats* SteamUserStats();
