// The user's names as the online-store client knows them: the logged-on user's persona name
// (from SteamSettings) and the names of other users, which this client has none of.
#pragma once

#include "Platform/Steam/SteamTypes.h"

class ISteamFriends
{
public:
    virtual ~ISteamFriends() = default;
    // The logged-on user's persona name; valid until the next SteamAPI_Init.
    virtual const char* GetPersonaName() = 0;
    // The persona name of a user: the logged-on user's for its own id, the name a leaderboard
    // listed for another, else the empty text. Valid until the next SteamAPI_Init.
    virtual const char* GetFriendPersonaName(CSteamID steamIDFriend) = 0;
    // The overlay's pages: a dialog ("Achievements"), a user's page ("steamid"), the game's
    // store page. Each opening is reported; nothing without the overlay.
    virtual void ActivateGameOverlay(const char* pchDialog) = 0;
    virtual void ActivateGameOverlayToUser(const char* pchDialog, CSteamID steamID) = 0;
    virtual void ActivateGameOverlayToStore(AppId_t nAppID, int eFlag) = 0;
};

// The interface; null before SteamAPI_Init and after SteamAPI_Shutdown.
ISteamFriends* SteamFriends();
