// The payloads of the client's callbacks, each with its callback id.
#pragma once

#include "Platform/Steam/SteamTypes.h"

// The overlay was shown (m_bActive 1) or hidden (0).
struct GameOverlayActivated_t
{
    enum { k_iCallback = k_iSteamFriendsCallbacks + 31 }; // 331
    uint8 m_bActive;
};
