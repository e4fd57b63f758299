// The game's small state blocks: the state machine's previous state, the mission timer on the
// engine's function caller (one firing per period, the excess dropped, nothing while stopped),
// and the control blinker's phase and alphas.
#include "Game/Useful/ControlBlinker.h"
#include "Game/Useful/VNStateMachine.h"
#include "Game/Useful/VNTimer.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageBox.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
// Records what a state machine tells its handler, with the previous state at that moment.
class CStateTimerRecorder
{
public:
    explicit CStateTimerRecorder(CVNStateMachine& machine) : m_Machine(machine)
    {
        // The handler is tied to this object's address, so the recorder has to stay alive and in
        // place while the machine changes state.
        m_Machine.GetHandler().Bind(this, &CStateTimerRecorder::OnStateEvent);
    }
    void OnStateEvent(CStateMachine::SStateEventInfo* pInfo)
    {
        // The previous state is read during the event, because a later transition overwrites it.
        m_vEvents.push_back({pInfo->m_iState, pInfo->m_iEvent, m_Machine.GetPreviousState()});
    }
    // The timer hands over its total running time, not the time since the last firing.
    void OnFired(float fTotal) { m_vFirings.push_back(fTotal); }

    struct SEvent
    {
        int32_t m_iState;
        int32_t m_iEvent;
        int32_t m_iPrevious;
        bool operator==(const SEvent& other) const
        {
            return m_iState == other.m_iState && m_iEvent == other.m_iEvent && m_iPrevious == other.m_iPrevious;
        }
    };
    CVNStateMachine& m_Machine;
    std::vector<SEvent> m_vEvents;
    std::vector<float> m_vFirings;
};

TEST(CVNStateMachineTest, PreviousStateIsZeroThenNoStateThenTheLastOneAndTheLeaveHandlerSeesIt)
{
    CVNStateMachine machine;
    machine.SetStatesCount(7);
    CStateTimerRecorder recorder(machine);
    EXPECT_EQ(machine.GetPreviousState(), 0);
    machine.GoToState(2);
    EXPECT_EQ(machine.GetPreviousState(), CStateMachine::NO_STATE);
    machine.GoToState(5);
    EXPECT_EQ(machine.GetPreviousState(), 2);
    EXPECT_EQ(machine.GetCurrentState(), 5);
    using E = CStateTimerRecorder::SEvent;
    // Going from 2 to 5 sets the previous state to 2 before the leave event is sent, so a leave
    // handler already sees the state being left as the previous one.
    const std::vector<E> vExpected = {{2, CStateMachine::STATE_EVENT_ENTER, -1},
                                      {2, CStateMachine::STATE_EVENT_LEAVE, 2},
                                      {5, CStateMachine::STATE_EVENT_ENTER, 2}};
    EXPECT_EQ(recorder.m_vEvents, vExpected);
    machine.Update(0.5f);
    EXPECT_EQ(recorder.m_vEvents.back(), (E{5, CStateMachine::STATE_EVENT_UPDATE, 2}));
}

TEST(CVNTimerTest, APeriodOfOneTickedElevenTimesByATenthFiresOnceAtTheTenth)
{
    // The 0.1 given here is not the firing period, which is 1 s until it is set.
    CVNTimer timer(0.1f);
    EXPECT_TRUE(timer.IsStopped());
    EXPECT_FLOAT_EQ(timer.GetPeriod(), 1.0f) << "a timer whose period was never set fires each second";
    // Needed only because the recorder cannot be built without a machine; it plays no part in the
    // timing.
    CVNStateMachine machine;
    CStateTimerRecorder recorder(machine);
    timer.GetHandler().Bind(&recorder, &CStateTimerRecorder::OnFired);

    timer.Tick(0.1f);
    EXPECT_FLOAT_EQ(timer.GetTotalTime(), 0.0f) << "a stopped timer counts nothing";
    timer.Start();
    for (int i = 1; i <= 11; ++i)
    {
        // There is no engine in this test, so the timer is ticked by hand. The tenth tick brings
        // the time to the period and fires, and the eleventh starts the next period at 0.1.
        timer.Tick(0.1f);
        EXPECT_EQ(recorder.m_vFirings.size(), i >= 10 ? 1u : 0u) << "tick " << i;
    }
    ASSERT_EQ(recorder.m_vFirings.size(), 1u);
    EXPECT_NEAR(recorder.m_vFirings[0], 1.0f, 1e-5f);
    EXPECT_NEAR(timer.GetTimeSinceLastFiring(), 0.1f, 1e-5f);
}

TEST(CVNTimerTest, TheExcessOverThePeriodIsDroppedAndResetZeroesTheTotal)
{
    CVNTimer timer(0.1f);
    CVNStateMachine machine;
    CStateTimerRecorder recorder(machine);
    timer.GetHandler().Bind(&recorder, &CStateTimerRecorder::OnFired);
    timer.Start();
    timer.Tick(2.5f); // one firing, not two
    EXPECT_EQ(recorder.m_vFirings.size(), 1u);
    // The time since the firing goes to 0 and not to the 1.5 s left over.
    EXPECT_FLOAT_EQ(timer.GetTimeSinceLastFiring(), 0.0f);
    // 0.9 s alone is short of the period; with the 1.5 s carried over it would fire here.
    timer.Tick(0.9f);
    EXPECT_EQ(recorder.m_vFirings.size(), 1u) << "the 1.5 s over the period do not count towards the next";
    timer.Reset();
    // Without the reset the total would be 2.5 + 0.9 + 1.0 = 4.4. The timer still fires, so a
    // reset does not stop it.
    timer.Tick(1.0f);
    ASSERT_EQ(recorder.m_vFirings.size(), 2u);
    EXPECT_FLOAT_EQ(recorder.m_vFirings[1], 1.0f) << "the total restarts at the reset";
    timer.Stop();
    timer.Tick(5.0f);
    EXPECT_EQ(recorder.m_vFirings.size(), 2u);
}

// Uses the engine fixture because these tests need the engine's function caller, with which a
// timer registers itself.
class CVNTimerEngineTest : public CEngineFixture
{
};

TEST_F(CVNTimerEngineTest, TheEnginesFunctionCallerTicksItUntilItIsDeleted)
{
    CreateEngine();
    CFunctionCaller* pCaller = GetOrvexEngine()->GetFunctionCaller();
    ASSERT_NE(pCaller, nullptr);
    // The engine may have entries of its own, so the counts are compared with this one.
    const int iEntriesBefore = pCaller->GetCount();
    CVNStateMachine machine;
    // Declared outside the block so that it outlives the timer and can show that no firing comes
    // afterwards.
    CStateTimerRecorder recorder(machine);
    {
        CVNTimer timer(0.1f);
        EXPECT_EQ(pCaller->GetCount(), iEntriesBefore + 1);
        timer.GetHandler().Bind(&recorder, &CStateTimerRecorder::OnFired);
        timer.Start();
        for (int i = 0; i < 12; ++i)
            pCaller->Update(0.1f);
        EXPECT_EQ(recorder.m_vFirings.size(), 1u);
        EXPECT_GT(timer.GetTotalTime(), 1.0f);
    }
    // The timer stood at 12 ticks, so a timer still registered would fire again within these 12,
    // at the twentieth.
    for (int i = 0; i < 12; ++i)
        pCaller->Update(0.1f);
    EXPECT_EQ(pCaller->GetCount(), iEntriesBefore);
    EXPECT_EQ(recorder.m_vFirings.size(), 1u);
}

class CControlBlinkerTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        CreateEngine();
    }
};

TEST_F(CControlBlinkerTest, SetBlinkingWithTheSameValueKeepsThePhaseAndANewValueRestartsAtFullAlpha)
{
    CSimpleImageBox first("Pictures/none.dds");
    CSimpleImageBox second("Pictures/none.dds");
    // A visible alpha to begin with, so that the zero below can only come from AddControl.
    first.SetAlpha(0.7f);
    CControlBlinker blinker;
    blinker.AddControl(&first);
    blinker.AddControl(&second);
    EXPECT_FLOAT_EQ(first.GetAlpha(), 0.0f) << "an added control starts invisible";
    EXPECT_TRUE(blinker.IsBlinking(1));

    blinker.Update(0.25f);
    // The default speed is 2 a second, so 0.25 s moves the phase to 0.5, and the alpha is the sine
    // of the phase.
    EXPECT_FLOAT_EQ(blinker.GetPhase(), 0.5f);
    EXPECT_FLOAT_EQ(first.GetAlpha(), static_cast<float>(std::sin(0.5)));
    blinker.SetBlinking(true, 0);
    EXPECT_FLOAT_EQ(blinker.GetPhase(), 0.5f) << "the same value keeps the phase";

    // All controls share one phase: switching the second one off restarts the pulse of the first
    // as well.
    blinker.SetBlinking(false, 1);
    EXPECT_FLOAT_EQ(blinker.GetPhase(), CControlBlinker::RESTART_PHASE);
    const float fSecondAlpha = second.GetAlpha();
    // A step this small keeps the phase close to its restart value, where the sine is almost 1.
    blinker.Update(0.01f);
    EXPECT_NEAR(first.GetAlpha(), 1.0f, 1e-3f) << "the pulse restarts near full alpha";
    EXPECT_FLOAT_EQ(second.GetAlpha(), fSecondAlpha) << "a control that does not blink is left alone";
    blinker.SetBlinking(true, 7); // no such control: ignored
    EXPECT_EQ(blinker.GetControlCount(), 2);
}

TEST_F(CControlBlinkerTest, ThePhaseWrapsToZeroAtPiLessATenth)
{
    CSimpleImageBox box("Pictures/none.dds");
    CControlBlinker blinker;
    blinker.AddControl(&box);
    // At speed 1 the phase equals the seconds passed, so the next update lands exactly on the wrap
    // value.
    blinker.SetSpeed(1.0f);
    blinker.Update(CControlBlinker::WRAP_PHASE);
    // Reaching the wrap value is not yet a wrap; the phase has to go past it.
    EXPECT_FLOAT_EQ(blinker.GetPhase(), CControlBlinker::WRAP_PHASE);
    blinker.Update(0.5f);
    // The part beyond the wrap value is dropped and not carried into the next pulse.
    EXPECT_FLOAT_EQ(blinker.GetPhase(), 0.0f);
    EXPECT_FLOAT_EQ(box.GetAlpha(), 0.0f);
}
} // namespace
