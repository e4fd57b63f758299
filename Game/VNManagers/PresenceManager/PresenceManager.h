// Presence: what each local player is doing (menus, a mission, a quick-play match), as the
// platform's friends list would show it. The profile manager owns the manager and reports a
// player's state when it changes. This platform shows no presence: its manager only reports
// a call without data for a player on a controller channel.
#pragma once

#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstdint>

// What a player is doing, as the profile manager passes it.
class IPresenceData
{
public:
    virtual ~IPresenceData() = default;
};

class CPresenceData_VN : public IPresenceData
{
public:
    // Presence states as the game sets them.
    enum EPresenceState : int32_t
    {
        PRESENCE_NONE = 0,
        PRESENCE_SINGLE_PLAYER_MISSION = 1,
        PRESENCE_SPLIT_SCREEN_MISSION = 2,
        PRESENCE_MENUS = 3,
        PRESENCE_QUICK_PLAY = 4,
    };

    explicit CPresenceData_VN(int32_t iState) : m_iState(iState) {}
    int32_t GetState() const { return m_iState; }

private:
    int32_t m_iState;
};

class IPresenceManager
{
public:
    // pData: the state to show; iChannel: the player's controller channel (-1 none).
    virtual void SetPresence(IPresenceData* pData, int32_t iChannel) = 0;
    virtual ~IPresenceManager() = default;
};

class CPresenceManager_VN : public IPresenceManager
{
public:
    void SetPresence(IPresenceData* pData, int32_t iChannel) override
    {
        if (!pData && iChannel >= 0)
            ORVEX_REPORT("CPresenceManager_VN::SetPresence", "CPresenceManager_VN::SetPresence() - pPresenceData is NULL!");
    }
};
