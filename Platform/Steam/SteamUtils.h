// The client's facts about the running game. The application id comes from SteamSettings.
#pragma once

#include "Platform/Steam/SteamTypes.h"

class ISteamUtils
{
public:
    virtual ~ISteamUtils() = default;
    // The game's application id.
    virtual AppId_t GetAppID() = 0;
    // Whether the call has been answered, and whether it failed; false while unanswered, for an
    // unknown call and while the store's answers are stalled (a test setting).
    virtual bool IsAPICallCompleted(SteamAPICall_t hSteamAPICall, bool* pbFailed) = 0;
    // Copies the answer (callback id and size must match the call's) and forgets the call.
    virtual bool GetAPICallResult(SteamAPICall_t hSteamAPICall, void* pCallback, int cubCallback,
                                  int iCallbackExpected, bool* pbFailed) = 0;
    // Whether the overlay can be shown (SteamSettings).
    virtual bool IsOverlayEnabled() = 0;
};

// The interface; null before SteamAPI_Init and after SteamAPI_Shutdown.
ISteamUtils* SteamUtils();
