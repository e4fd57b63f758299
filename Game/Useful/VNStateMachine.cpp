/*
 * Stores the outgoing state before handing each change to the engine's machine.
 */
#include "Game/Useful/VNStateMachine.h"

void CVNStateMachine::Update(float fDt)
{
    CStateMachine::Update(fDt);
}

void CVNStateMachine::GoToState(int32_t iState)
{
    m_iPreviousState = GetCurrentState();
    CStateMachine::GoToState(iState);
}
