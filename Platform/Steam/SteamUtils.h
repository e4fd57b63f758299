// The client's facts about the running game. The application id comes from SteamSettings.
#pragma once

#include "Platform/Steam/SteamTypes.h"

class ISteamUtils
{
public:
    virtual ~ISteamUtils() = default;
    // The game's application id.
    virtual AppId_t GetAppID() = 0;
};

// The interface; null before SteamAPI_Init and after SteamAPI_Shutdown.
ISteamUtils* SteamUtils();
