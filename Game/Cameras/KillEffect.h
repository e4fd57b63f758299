// A player's kill effect: the slow-motion kill camera shown when the player's shot destroys a
// plane. Its cameras, its time scale and the starting and stopping of the effect come with the
// kill camera; until then it keeps the one request scripts make of it (show the next kill
// whatever the player's settings), counts its frames and holds the events it raises: started
// and stopped (with the victim; the in-game menu holds its tutorial pop-ups between them) and
// finished (one listener, its player). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

class CInteractiveObject;
class CPlayerVNCameraManager;

class CKillEffect
{
public:
    // pCameras: the player's camera manager; not owned.
    CKillEffect(CPlayerVNCameraManager* pCameras, int32_t iPlayer) : m_pCameras(pCameras), m_iPlayer(iPlayer) {}
    virtual ~CKillEffect() = default;

    CKillEffect(const CKillEffect&) = delete;
    CKillEffect& operator=(const CKillEffect&) = delete;

    // The next kill is shown; a started effect clears the request.
    void ForceOnNextKill() { m_bForceNextKill = true; }
    bool IsForcedOnNextKill() const { return m_bForceNextKill; }
    int32_t GetPlayerIndex() const { return m_iPlayer; }
    CPlayerVNCameraManager* GetCameraManager() const { return m_pCameras; }

    // One frame of the effect; dt in s. Nothing plays yet, so it only counts the frames.
    void Update(float /*fDt*/) { ++m_iUpdates; }
    int32_t GetUpdateCount() const { return m_iUpdates; }

    TFunctorArrayOneArg<CInteractiveObject*>& GetStartedEvent() { return m_StartedEvent; }
    TFunctorArrayOneArg<CInteractiveObject*>& GetStoppedEvent() { return m_StoppedEvent; }
    TFunctorSingleOneArg<CInteractiveObject*>& GetFinishedEvent() { return m_FinishedEvent; }

private:
    CPlayerVNCameraManager* m_pCameras;
    int32_t m_iPlayer;
    bool m_bForceNextKill = false;
    int32_t m_iUpdates = 0;
    TFunctorArrayOneArg<CInteractiveObject*> m_StartedEvent{5};
    TFunctorArrayOneArg<CInteractiveObject*> m_StoppedEvent{5};
    TFunctorSingleOneArg<CInteractiveObject*> m_FinishedEvent;
};
