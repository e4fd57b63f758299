#include "OrvexEngine/Interface/Useful/StateMachine.h"

#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace
{
constexpr int32_t ENTER = CStateMachine::STATE_EVENT_ENTER;
constexpr int32_t UPDATE = CStateMachine::STATE_EVENT_UPDATE;
constexpr int32_t LEAVE = CStateMachine::STATE_EVENT_LEAVE;

struct SSeen
{
    int32_t m_iState;
    int32_t m_iEvent;
    float m_fDt;
    bool operator==(const SSeen& other) const
    {
        return m_iState == other.m_iState && m_iEvent == other.m_iEvent && m_fDt == other.m_fDt;
    }
};

std::ostream& operator<<(std::ostream& stream, const SSeen& seen)
{
    return stream << "{" << seen.m_iState << ", " << seen.m_iEvent << ", " << seen.m_fDt << "}";
}

// The owner of a machine: records every notification and runs a reaction, when one is set,
// from inside the handler.
class COwner
{
public:
    COwner()
    {
        m_Machine.SetStatesCount(4);
        m_Machine.GetHandler().Bind(this, &COwner::OnStateEvent);
    }

    void OnStateEvent(CStateMachine::SStateEventInfo* pInfo)
    {
        m_vSeen.push_back({pInfo->m_iState, pInfo->m_iEvent, pInfo->m_fDt});
        if (m_React)
            m_React(*pInfo);
    }

    // The owner's events only.
    std::vector<int32_t> OwnEvents() const
    {
        std::vector<int32_t> vEvents;
        for (const SSeen& seen : m_vSeen)
            if (seen.m_iEvent != ENTER && seen.m_iEvent != UPDATE && seen.m_iEvent != LEAVE)
                vEvents.push_back(seen.m_iEvent);
        return vEvents;
    }

    CStateMachine m_Machine;
    std::vector<SSeen> m_vSeen;
    std::function<void(const CStateMachine::SStateEventInfo&)> m_React;
};
} // namespace

TEST(CStateMachine, GoToStateLeavesTheOldStateThenEntersTheNew)
{
    COwner owner;
    EXPECT_EQ(owner.m_Machine.GetCurrentState(), CStateMachine::NO_STATE);
    owner.m_Machine.GoToState(2);
    EXPECT_EQ(owner.m_vSeen, (std::vector<SSeen>{{2, ENTER, 0.0f}}));

    owner.m_vSeen.clear();
    owner.m_Machine.GoToState(1);
    owner.m_Machine.GoToState(1); // the same state is left and entered again
    EXPECT_EQ(owner.m_vSeen, (std::vector<SSeen>{{2, LEAVE, 0.0f}, {1, ENTER, 0.0f}, {1, LEAVE, 0.0f}, {1, ENTER, 0.0f}}));
    EXPECT_EQ(owner.m_Machine.GetCurrentState(), 1);
}

TEST(CStateMachine, NothingHappensBeforeTheFirstState)
{
    COwner owner;
    owner.m_Machine.SendEvent(5, 0.0f);
    owner.m_Machine.SendEvent(6, 0.1f);
    owner.m_Machine.Update(1.0f);
    EXPECT_TRUE(owner.m_vSeen.empty());

    // The dropped delayed event does not turn up later either.
    owner.m_Machine.GoToState(0);
    for (int i = 0; i < 3; ++i)
        owner.m_Machine.Update(1.0f);
    EXPECT_TRUE(owner.OwnEvents().empty());
}

TEST(CStateMachine, EventWithoutDelayIsDeliveredAtOnce)
{
    COwner owner;
    owner.m_Machine.GoToState(3);
    owner.m_vSeen.clear();
    owner.m_Machine.SendEvent(42, 0.0f);
    EXPECT_EQ(owner.m_vSeen, (std::vector<SSeen>{{3, 42, 0.0f}}));
}

TEST(CStateMachine, DelayedEventCountsDownFromTheUpdateAfterItWasSent)
{
    // 0.5 s with updates of 0.2 s: the first update only takes the event in; it then has
    // 0.3, 0.1 and -0.1 s left and arrives in the fourth update, before that update's tick.
    COwner owner;
    owner.m_Machine.GoToState(1);
    owner.m_Machine.SendEvent(7, 0.5f);
    owner.m_vSeen.clear();
    for (int i = 0; i < 4; ++i)
        owner.m_Machine.Update(0.2f);
    EXPECT_EQ(owner.m_vSeen, (std::vector<SSeen>{{1, UPDATE, 0.2f},
                                                 {1, UPDATE, 0.2f},
                                                 {1, UPDATE, 0.2f},
                                                 {1, 7, 0.0f},
                                                 {1, UPDATE, 0.2f}}));
}

TEST(CStateMachine, DueEventsLeaveInSwapWithLastOrder)
{
    // Pending [a, b, c] with a and c due: a, then c (moved into a's place), then b is checked
    // (and is not due yet).
    COwner owner;
    owner.m_Machine.GoToState(0);
    owner.m_Machine.SendEvent(1, 1.0f); // a
    owner.m_Machine.SendEvent(2, 3.0f); // b
    owner.m_Machine.SendEvent(3, 1.0f); // c
    owner.m_Machine.Update(0.0f);       // takes them in
    owner.m_Machine.Update(1.0f);
    EXPECT_EQ(owner.OwnEvents(), (std::vector<int32_t>{1, 3}));
    owner.m_Machine.Update(2.0f);
    EXPECT_EQ(owner.OwnEvents(), (std::vector<int32_t>{1, 3, 2}));

    // Three due at once with a later one between: [a, b, c, d] with a, b, d due gives a, d, b.
    owner.m_vSeen.clear();
    owner.m_Machine.SendEvent(11, 0.5f);
    owner.m_Machine.SendEvent(12, 0.5f);
    owner.m_Machine.SendEvent(13, 9.0f);
    owner.m_Machine.SendEvent(14, 0.5f);
    owner.m_Machine.Update(0.0f);
    owner.m_Machine.Update(0.5f);
    EXPECT_EQ(owner.OwnEvents(), (std::vector<int32_t>{11, 14, 12}));
}

TEST(CStateMachine, GoToStateDropsPendingButKeepsIncomingEvents)
{
    COwner owner;
    owner.m_Machine.GoToState(0);
    owner.m_Machine.SendEvent(1, 0.1f);
    owner.m_Machine.Update(0.0f);       // event 1 is pending now
    owner.m_Machine.SendEvent(2, 0.1f); // event 2 is incoming
    owner.m_Machine.GoToState(1);
    owner.m_vSeen.clear();
    owner.m_Machine.Update(0.1f); // takes event 2 in
    owner.m_Machine.Update(0.1f);
    owner.m_Machine.Update(0.1f);
    // Event 2 arrives in the new state; event 1 never.
    EXPECT_EQ(owner.m_vSeen, (std::vector<SSeen>{{1, UPDATE, 0.1f}, {1, 2, 0.0f}, {1, UPDATE, 0.1f}, {1, UPDATE, 0.1f}}));
}

TEST(CStateMachine, HandlerMayChangeStateAndSendEventsWhileNotified)
{
    COwner owner;
    owner.m_React = [&](const CStateMachine::SStateEventInfo& info) {
        if (info.m_iState == 0 && info.m_iEvent == ENTER)
            owner.m_Machine.SendEvent(100, 0.0f); // delivered inside the enter notification
        if (info.m_iState == 0 && info.m_iEvent == 5)
            owner.m_Machine.GoToState(2); // from a delayed event, while others are pending
        if (info.m_iState == 2 && info.m_iEvent == ENTER)
            owner.m_Machine.SendEvent(200, 0.25f);
    };
    owner.m_Machine.GoToState(0);
    owner.m_Machine.SendEvent(5, 0.5f);
    owner.m_Machine.SendEvent(6, 0.5f); // due in the same update as 5, but dropped by its GoToState
    owner.m_Machine.Update(0.0f);
    owner.m_Machine.Update(0.5f);
    owner.m_Machine.Update(0.25f);
    EXPECT_EQ(owner.m_vSeen, (std::vector<SSeen>{{0, ENTER, 0.0f},
                                                 {0, 100, 0.0f},
                                                 {0, UPDATE, 0.0f},
                                                 {0, 5, 0.0f},
                                                 {0, LEAVE, 0.0f},
                                                 {2, ENTER, 0.0f},
                                                 {2, UPDATE, 0.5f},
                                                 {2, 200, 0.0f},
                                                 {2, UPDATE, 0.25f}}));
}

TEST(CStateMachine, ManyDelayedEventsGrowTheLists)
{
    COwner owner;
    owner.m_Machine.GoToState(0);
    for (int32_t i = 0; i < 20; ++i)
        owner.m_Machine.SendEvent(i, 1.0f + static_cast<float>(i));
    owner.m_Machine.Update(0.0f);
    for (int i = 0; i < 20; ++i)
        owner.m_Machine.Update(1.0f);
    std::vector<int32_t> vExpected;
    for (int32_t i = 0; i < 20; ++i)
        vExpected.push_back(i);
    EXPECT_EQ(owner.OwnEvents(), vExpected);
}

TEST(CStateMachine, BadCountsAndStatesAreReportedAndKept)
{
    CReportCapture reports;
    COwner owner;
    owner.m_Machine.SetStatesCount(0);
    EXPECT_TRUE(reports.Contains("CStateMachine::SetStatesCount - States count must be positive !"));
    EXPECT_EQ(owner.m_Machine.GetStatesCount(), 0);

    owner.m_Machine.SetStatesCount(3);
    reports.Clear();
    owner.m_Machine.GoToState(3);
    EXPECT_TRUE(reports.Contains("CStateMachine::GoToState - State index out of range !"));
    EXPECT_EQ(owner.m_Machine.GetCurrentState(), 3);
    EXPECT_EQ(owner.m_vSeen, (std::vector<SSeen>{{3, ENTER, 0.0f}}));
}

TEST(CStateMachine, UnboundMachineStillKeepsItsState)
{
    CStateMachine machine;
    machine.SetStatesCount(2);
    machine.GoToState(1);
    machine.SendEvent(3, 0.0f);
    machine.SendEvent(4, 0.1f);
    machine.Update(0.2f);
    machine.Update(0.2f);
    EXPECT_EQ(machine.GetCurrentState(), 1);
}
