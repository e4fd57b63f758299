// The platform side of the trophy system: asks the platform for the player's statistics,
// unlocks achievements and tells whether one is unlocked. CTrophySystem_Steam is the one the
// program makes. The interface's own bodies do nothing and answer 0, false or null.
#pragma once

#include <cstdint>

template <typename A>
class TFunctorSingleOneArg;

// States of an implementation.
enum ETrophySystemState : int32_t
{
    TROPHY_STATE_IDLE = 0,
    TROPHY_STATE_STATS_REQUESTED = 1,
    TROPHY_STATE_READY = 2,          // the statistics were received
    TROPHY_STATE_REQUEST_FAILED = 3, // the request was answered with an error
};

class ITrophySystem_ImplInterface
{
public:
    virtual ~ITrophySystem_ImplInterface() = default;
    // Once per frame with the frame's step in s.
    virtual void Update(float) {}
    virtual void RequestStats() {}
    virtual void ResetState() {}
    virtual int32_t GetState() { return TROPHY_STATE_IDLE; }
    virtual void Unlock(const char*) {}
    virtual bool IsUnlocked(const char*) { return false; }
    // The delegate fired with the name of an achievement the platform reports unlocked.
    virtual TFunctorSingleOneArg<const char*>* GetUnlockedFunctor() { return nullptr; }
};
