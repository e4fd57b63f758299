// The game's state machine: the engine layer's machine that also remembers the state that was
// current before the last change. The mission scene runs its states on it. Driven by its owner
// on one thread, as the engine layer's machine.
#pragma once

#include "OrvexEngine/Interface/Useful/StateMachine.h"

#include <cstdint>

class CVNStateMachine : public CStateMachine
{
public:
    CVNStateMachine() = default;
    ~CVNStateMachine() override = default;

    // The engine layer's update: delayed events that are due, then the update tick.
    void Update(float fDt) override;
    // Remembers the current state (NO_STATE when none was set) as the previous one, then
    // leaves it and enters the new one; the leave handler already sees the new previous state.
    void GoToState(int32_t iState) override;

    int32_t GetPreviousState() const { return m_iPreviousState; }

private:
    int32_t m_iPreviousState = 0; // 0 until the first change
};
