#include "OrvexEngine/Interface/Useful/StateMachine.h"

#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
constexpr int EVENT_LIST_CAPACITY = 5;
constexpr float EVENT_LIST_GROWTH = 1.5f;
} // namespace

CStateMachine::CStateMachine()
    : m_vPendingEvents(EVENT_LIST_CAPACITY, EVENT_LIST_GROWTH), m_vIncomingEvents(EVENT_LIST_CAPACITY, EVENT_LIST_GROWTH)
{
}

CStateMachine::~CStateMachine() = default;

void CStateMachine::SetStatesCount(int32_t iCount)
{
    if (iCount <= 0)
        ORVEX_REPORT("CStateMachine::SetStatesCount", "CStateMachine::SetStatesCount - States count must be positive !");
    m_iStatesCount = iCount;
}

void CStateMachine::GoToState(int32_t iState)
{
    if (iState < 0 || iState >= m_iStatesCount)
        ORVEX_REPORT("CStateMachine::GoToState", "CStateMachine::GoToState - State index out of range !");

    // Events sent since the last update stay: they belong to whatever state is current when
    // that update runs.
    m_vPendingEvents.Clear();

    if (m_iCurrentState != NO_STATE)
        Deliver(m_iCurrentState, STATE_EVENT_LEAVE, 0.0f);
    m_iCurrentState = iState;
    Deliver(iState, STATE_EVENT_ENTER, 0.0f);
}

void CStateMachine::SendEvent(int32_t iEvent, float fDelay)
{
    if (m_iCurrentState == NO_STATE)
        return;
    if (fDelay == 0.0f)
    {
        Deliver(m_iCurrentState, iEvent, 0.0f);
        return;
    }
    m_vIncomingEvents.PushBack({iEvent, fDelay});
}

void CStateMachine::Update(float fDt)
{
    if (m_iCurrentState == NO_STATE)
        return;

    // The count is read again at every step: a handler may send events or change state
    // (which empties the list) while it is notified.
    for (int i = 0; i < m_vPendingEvents.GetCount();)
    {
        SDelayedEvent& pending = m_vPendingEvents[i];
        pending.m_fDelay -= fDt;
        if (pending.m_fDelay > 0.0f)
        {
            ++i;
            continue;
        }
        const int32_t iEvent = pending.m_iEvent;
        // The last event moves into place i, which is examined again.
        m_vPendingEvents.RemoveAt(i);
        Deliver(m_iCurrentState, iEvent, 0.0f);
    }

    for (const SDelayedEvent& incoming : m_vIncomingEvents)
        m_vPendingEvents.PushBack(incoming);
    m_vIncomingEvents.Clear();

    Deliver(m_iCurrentState, STATE_EVENT_UPDATE, fDt);
}

void CStateMachine::Deliver(int32_t iState, int32_t iEvent, float fDt)
{
    SStateEventInfo info{iState, iEvent, fDt};
    m_Handler.Call(&info);
}
