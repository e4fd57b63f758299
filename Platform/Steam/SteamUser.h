// The logged-on user of the online-store client. The user and the logged-on state come
// from SteamSettings.
#pragma once

#include "Platform/Steam/SteamTypes.h"

class ISteamUser
{
public:
    virtual ~ISteamUser() = default;
    // True when the client is logged on to the store.
    virtual bool BLoggedOn() = 0;
    // The user's 64-bit id.
    virtual CSteamID GetSteamID() = 0;
};

// The user interface; null before SteamAPI_Init and after SteamAPI_Shutdown.
ISteamUser* SteamUser();
