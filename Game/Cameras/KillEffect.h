// A player's kill effect: the slow-motion kill camera shown when the player's shot destroys a
// plane. Its cameras, its time scale and its start and stop events come with the kill camera;
// until then it keeps the one request scripts make of it, to show the next kill whatever the
// player's settings. Main thread only.
#pragma once

#include <cstdint>

class CPlayerVNCameraManager;

class CKillEffect
{
public:
    // pCameras: the player's camera manager; not owned.
    CKillEffect(CPlayerVNCameraManager* pCameras, int32_t iPlayer) : m_pCameras(pCameras), m_iPlayer(iPlayer) {}

    // The next kill is shown; a started effect clears the request.
    void ForceOnNextKill() { m_bForceNextKill = true; }
    bool IsForcedOnNextKill() const { return m_bForceNextKill; }
    int32_t GetPlayerIndex() const { return m_iPlayer; }
    CPlayerVNCameraManager* GetCameraManager() const { return m_pCameras; }

private:
    CPlayerVNCameraManager* m_pCameras;
    int32_t m_iPlayer;
    bool m_bForceNextKill = false;
};
