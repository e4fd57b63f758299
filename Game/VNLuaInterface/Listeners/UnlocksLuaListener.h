// What the script functions "UNLOCK_SetNextMission", "UNLOCK_Plane", "UNLOCK_Mission" and
// "UNLOCK_GetBestMissionRating" reach: every listener in the script interface's unlocks list
// (the profile manager, while a mission or the main menu runs). The scripts may hand on the
// scene number 45 and the plane number 130 for names they do not know; a listener takes
// nothing from them.
#pragma once

#include <cstdint>

class IUnlocksLuaListener
{
public:
    virtual ~IUnlocksLuaListener() = default;
    // The mission that follows, -1 none, or -2, -3, -4 for the special scenes.
    virtual void SetNextMission(int32_t iMission) = 0;
    // iPlane: an EPlanes value.
    virtual void UnlockPlane(int32_t iPlane) = 0;
    virtual void UnlockMission(int32_t iMission) = 0;
    // The best rating the first player has reached in the mission; -1 unless overridden. The
    // script function asks the listeners in order until one answers other than -2.
    virtual int32_t GetBestMissionRating(int32_t iMission)
    {
        (void)iMission;
        return -1;
    }
};
