// A small machine of numbered states with delayed events. Every state change, every update
// and every event goes to one handler as an SStateEventInfo: the machine's own events
// (enter, update, leave) and the owner's events, which it sends with or without a delay.
// Driven by its owner on one thread; the handler may change state or send events while it
// is being notified.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CStateMachine
{
public:
    // The machine's own events; any other number is one of the owner's.
    enum EStateEvent
    {
        STATE_EVENT_ENTER = 9000,  // the state was entered; dt 0
        STATE_EVENT_UPDATE = 9001, // per-update tick of the current state; dt of the update
        STATE_EVENT_LEAVE = 9002,  // the state is being left; dt 0
    };

    // No state.
    static constexpr int32_t NO_STATE = -1;

    struct SStateEventInfo
    {
        int32_t m_iState;
        int32_t m_iEvent;
        float m_fDt; // s; meaningful for STATE_EVENT_UPDATE only
    };

    using CHandler = TFunctorSingleOneArg<SStateEventInfo*>;

    CStateMachine();
    virtual ~CStateMachine();

    CStateMachine(const CStateMachine&) = delete;
    CStateMachine& operator=(const CStateMachine&) = delete;

    // Counts down the delayed events and delivers those that are due, moves the events sent
    // since the last update to the delayed ones, then delivers the update tick. Nothing while
    // there is no state.
    virtual void Update(float fDt);
    // Delivers the event now (delay 0) or after the delay in seconds, counted from the next
    // update on. Dropped while there is no state.
    virtual void SendEvent(int32_t iEvent, float fDelay);
    // Drops the delayed events, leaves the current state (when there is one) and enters the
    // given one. An index outside the state count is reported and still entered.
    virtual void GoToState(int32_t iState);

    void SetStatesCount(int32_t iCount);
    int32_t GetStatesCount() const { return m_iStatesCount; }
    int32_t GetCurrentState() const { return m_iCurrentState; }

    // The one receiver of all notifications; binding replaces the previous one.
    CHandler& GetHandler() { return m_Handler; }

private:
    struct SDelayedEvent
    {
        int32_t m_iEvent;
        float m_fDelay; // s left
    };

    void Deliver(int32_t iState, int32_t iEvent, float fDt);

    int32_t m_iCurrentState = NO_STATE;
    int32_t m_iStatesCount = 0;
    CVectorSimple<SDelayedEvent> m_vPendingEvents;  // counting down
    CVectorSimple<SDelayedEvent> m_vIncomingEvents; // sent with a delay since the last update
    CHandler m_Handler;
};
