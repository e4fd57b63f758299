// The state records of the vehicles: each kind keeps its current and previous state in one and
// publishes every change through a state event whose payload is the record itself, so a
// handler (the control manager switching its control, the shape, explosion and sound models)
// sees the new state and the one before it. The highest value of each record means not
// started: no control and no model reaction belongs to it.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

struct SGroundVehicleState
{
    enum : int32_t
    {
        STANDING = 0,
        FOLLOWING_PATH = 1,
        FOLLOWING_VEHICLE_PATH = 2,
        PHYSICS_SIMULATION = 3,
        DYING = 4,
        STOPPED_FOR_GOOD = 5,
        NOT_STARTED = 6,
    };
    int32_t m_iCurrentState = NOT_STARTED;
    int32_t m_iPreviousState = NOT_STARTED;
};

struct SSeaVehicleState
{
    enum : int32_t
    {
        AT_REST = 0,
        FOLLOWING_PATH = 1,
        FOLLOWING_SMOOTH_PATH = 2,
        SINKING = 3,
        RAMMING = 4,
        NOT_STARTED = 5,
    };
    int32_t m_iCurrentState = NOT_STARTED;
    int32_t m_iPreviousState = NOT_STARTED;
};

struct STrainCarriegeState
{
    enum : int32_t
    {
        BUILT = 0,
        HEAD_RUNNING = 1,
        FOLLOWING_CARRIAGE = 2,
        DESTROYED_STOPPING = 3,
        HEAD_DESTROYED_RUNNING = 4,
        NOT_STARTED = 5,
    };
    int32_t m_iCurrentState = NOT_STARTED;
    int32_t m_iPreviousState = NOT_STARTED;
};

struct SAirVehicleState
{
    enum : int32_t
    {
        INTACT = 0,
        FALLING = 1,
        CRASHED = 2,
        SWITCHED_OFF = 3,
        NOT_STARTED = 4,
    };
    int32_t m_iCurrentState = NOT_STARTED;
    int32_t m_iPreviousState = NOT_STARTED;
};

// The state event of a vehicle: first capacity 5, growth 1.5, its own lock.
template <class TState>
using TVehicleStateEvent = TFunctorArrayOneArg<const TState&>;

// A state change: previous = current, current = the new value, then the event with the record.
// Which changes a vehicle admits is its own setter's rule; a change to the current value fires
// again with both equal.
template <class TState>
void ChangeVehicleState(TState& state, int32_t iNewState, TVehicleStateEvent<TState>& event)
{
    state.m_iPreviousState = state.m_iCurrentState;
    state.m_iCurrentState = iNewState;
    event.Fire(state);
}
