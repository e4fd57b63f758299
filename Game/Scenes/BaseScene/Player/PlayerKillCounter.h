// A player's kill counter: each kill of an object marked for the player becomes a notice of the
// killed object's kind (EObjectType; a building standing for a plane counts as a plane), which
// the HUD's kill-count component shows. Owned by the player (CPlayer). Main thread only.
#pragma once

#include "Game/Scenes/BaseScene/Player/ScoredObject.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

class CPlayerKillCounter
{
public:
    CPlayerKillCounter() = default;
    virtual ~CPlayerKillCounter() = default;
    CPlayerKillCounter(const CPlayerKillCounter&) = delete;
    CPlayerKillCounter& operator=(const CPlayerKillCounter&) = delete;

    // A kill by the player: nothing unless the victim is marked for the player.
    void CountKill(const SScoredObject& victim);
    // The kill-kind event (one listener, the HUD's kill-count component).
    TFunctorSingleOneArg<int>& GetKillEvent() { return m_KillEvent; }
    int32_t GetCountedKills() const { return m_iCounted; }

private:
    TFunctorSingleOneArg<int> m_KillEvent;
    int32_t m_iCounted = 0;
};
