// The game's own store application id: the store overlay opens the game's store page at it.
// Header only, so the store manager under the game's managers reads it without the application.
#pragma once

#include <cstdint>

// The game's own store application id.
inline int32_t GetSteamAppId()
{
    constexpr int32_t SKARROW_STEAM_APP_ID = 480370;
    return SKARROW_STEAM_APP_ID;
}
