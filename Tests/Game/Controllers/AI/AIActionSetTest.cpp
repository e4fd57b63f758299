// The action base and the action set: the 0.2 s window of the timed step, the trivial actions,
// which actions a timer reset reaches, the direction slot by plane type, and the run count the
// mission writes at its end.
#include "Tests/Game/Controllers/AI/AIActionTestSupport.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"

#include <gtest/gtest.h>

#include <vector>

using namespace AIActionTest;

namespace
{
class CAIActionSetTest : public CSimPlaneFixture
{
protected:
    void SetUp() override { CAIActionCounter::Reset(); }
    void TearDown() override { CAIActionCounter::Reset(); }
};

class CBomberActionSetTest : public CSimPlaneFixture
{
protected:
    CBomberActionSetTest() : CSimPlaneFixture(4) {}
};
} // namespace

// The window: a step runs while the timer stays above 0; the step that empties it returns 2
// without running and re-arms it; a window as long as the frame never runs the action.
TEST_F(CAIActionSetTest, TimedStepRunsWithinItsWindowAndHandsBackWhenItEnds)
{
    struct SCase
    {
        const char* m_szName;
        std::vector<float> m_vSteps;
        std::vector<int32_t> m_vResults;
        int m_iRuns;
    };
    const SCase aCases[] = {
        {"frames of 0.2 s", {0.2f, 0.2f, 0.2f}, {2, 2, 2}, 0},
        {"frames longer than the window", {0.5f, 1.0f}, {2, 2}, 0},
        {"frames of 0.1 s", {0.1f, 0.1f, 0.1f, 0.1f}, {1, 2, 1, 2}, 2},
        {"frames of 0.06 s", {0.06f, 0.06f, 0.06f, 0.06f, 0.06f}, {1, 1, 1, 2, 1}, 4},
    };
    for (const SCase& c : aCases)
    {
        CScriptedAction action(&m_Cockpit);
        std::vector<int32_t> vResults;
        for (float fStep : c.m_vSteps)
            vResults.push_back(action.ExecuteTimed(fStep));
        EXPECT_EQ(vResults, c.m_vResults) << c.m_szName;
        EXPECT_EQ(action.m_iRuns, c.m_iRuns) << c.m_szName;
    }

    // A reset timer hands the channel back on the next step, even of no time; then a new window.
    CScriptedAction action(&m_Cockpit);
    action.m_iResult = CAction::RESULT_FINISHED;
    EXPECT_EQ(action.ExecuteTimed(0.01f), CAction::RESULT_FINISHED);
    action.ResetTimer();
    EXPECT_EQ(action.ExecuteTimed(0.0f), CAction::RESULT_TIMED_OUT);
    EXPECT_EQ(action.ExecuteTimed(0.01f), CAction::RESULT_FINISHED);
    EXPECT_EQ(action.m_iRuns, 2);
}

// The trivial actions: the wait runs out, the disabled stream never hands back, a button is set
// in one step even when the cockpit ignores it, and the throttle runs until the cockpit reports it.
TEST_F(CAIActionSetTest, TrivialActionsFinishAsTheirGoalsSay)
{
    CActionSet set(&m_Cockpit);

    CAllAction_DoNothing& wait = set.DoNothing();
    wait.SetTime(0.25f);
    EXPECT_EQ(wait.Execute(0.1f), CAction::RESULT_RUNNING);
    EXPECT_EQ(wait.Execute(0.1f), CAction::RESULT_RUNNING);
    EXPECT_EQ(wait.Execute(0.1f), CAction::RESULT_FINISHED);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set.DisableStream().ExecuteTimed(0.3f), CAction::RESULT_RUNNING) << "step " << i;

    set.Button().Set(4, 1);
    EXPECT_EQ(set.Button().Execute(0.01f), CAction::RESULT_FINISHED);
    EXPECT_EQ(m_Cockpit.m_iLastButton, 4);
    EXPECT_TRUE(m_Cockpit.m_bLastButtonState);
    set.Button().Set(0, 0);
    EXPECT_EQ(set.Button().Execute(0.01f), CAction::RESULT_FINISHED);
    EXPECT_EQ(m_Cockpit.m_iLastButton, 0);
    EXPECT_FALSE(m_Cockpit.m_bLastButtonState);
    EXPECT_EQ(m_Cockpit.m_iSteeringWrites + m_Cockpit.m_iThrottleWrites, 0) << "only the button channel";

    // A cockpit that moves its throttle by 0.4 per step reaches 1 from 0 on the third.
    m_Cockpit.m_fThrottleLag = 0.4f;
    set.SetThrottle().SetThrottle(1.0f);
    EXPECT_EQ(set.SetThrottle().Execute(0.01f), CAction::RESULT_RUNNING);
    EXPECT_EQ(set.SetThrottle().Execute(0.01f), CAction::RESULT_RUNNING);
    EXPECT_EQ(set.SetThrottle().Execute(0.01f), CAction::RESULT_FINISHED);
    EXPECT_FLOAT_EQ(m_Cockpit.m_fRequestedThrottle, 1.0f);
}

// A reset reaches every action of the set but the fake throttle, the ace direction, the ace aim
// and the fake steer, whose windows go on.
TEST_F(CAIActionSetTest, ResetTimersReachesAllButTheAceAndFakeActions)
{
    CActionSet set(&m_Cockpit);
    const OrvexVector3f vAim(0.0f, 0.0f, 0.0f);
    set.Aim().SetTarget(&vAim, true);
    set.AceAim().SetTarget(&vAim, true);
    set.ResetTimers();
    CAction* const apReset[] = {&set.DoNothing(),      &set.DisableStream(),     &set.Button(),
                                &set.KeepSpeed(),      &set.ReachSpeed(),        &set.SetThrottle(),
                                &set.SetAltitude(),    &set.PlainDirection(),    &set.KeepDirection(),
                                &set.SetRotation(),    &set.Aim(),               &set.BomberDirection(),
                                &set.DirectionOnGround(), &set.LandedDirection(), &set.SoftDirection(),
                                &set.CircleTurn()};
    for (CAction* pAction : apReset)
    {
        if (pAction != &set.DisableStream())
        {
            EXPECT_EQ(pAction->ExecuteTimed(0.0f), CAction::RESULT_TIMED_OUT) << pAction->GetKind();
        }
    }
    CAction* const apKept[] = {&set.FakeThrottle(), &set.AceDirection(), &set.AceAim(), &set.FakeSteer()};
    for (CAction* pAction : apKept)
        EXPECT_NE(pAction->ExecuteTimed(0.0f), CAction::RESULT_TIMED_OUT) << pAction->GetKind();
}

// The direction slot: the plain action for fighters and dive bombers, the bomber action for the
// other bombers.
TEST_F(CAIActionSetTest, DirectionSlotIsThePlainActionForFightersAndDiveBombers)
{
    CActionSet set(&m_Cockpit);
    EXPECT_EQ(&set.Direction(), &set.PlainDirection());
    EXPECT_FALSE(set.IsSpeedViolationAllowed());
    struct SCase
    {
        int32_t m_iType;
        bool m_bBomber;
    };
    const SCase aCases[] = {{0, false}, {4, true}, {5, false}, {40, false}, {43, false}, {10, false},
                            {119, false}, {115, true}, {129, true}, {130, false}};
    for (const SCase& c : aCases)
        EXPECT_EQ(CActionSet::UsesBomberDirection(c.m_iType), c.m_bBomber) << "type " << c.m_iType;
}

TEST_F(CBomberActionSetTest, BomberTypeSteersThroughTheBomberDirection)
{
    CActionSet set(&m_Cockpit);
    EXPECT_EQ(&set.Direction(), &set.BomberDirection());
}

// The run count: steps by kind, windows that ran out, kinds most run first.
TEST_F(CAIActionSetTest, RunCountNamesTheKindsByTheirSteps)
{
    EXPECT_EQ(CAIActionCounter::Describe(), "AI actions: 0 run, 0 timed out, 0 kinds");
    CActionSet set(&m_Cockpit);
    set.DoNothing().SetTime(10.0f);
    for (int i = 0; i < 3; ++i)
        set.DoNothing().ExecuteTimed(0.06f);
    set.DoNothing().ExecuteTimed(0.06f); // the window ends
    set.DisableStream().ExecuteTimed(0.05f);
    set.Button().ExecuteTimed(0.05f);
    set.Button().ExecuteTimed(0.05f);
    EXPECT_EQ(CAIActionCounter::GetRuns(), 6);
    EXPECT_EQ(CAIActionCounter::GetRuns("DoNothing"), 3);
    EXPECT_EQ(CAIActionCounter::GetTimeouts(), 1);
    EXPECT_EQ(CAIActionCounter::Describe(),
              "AI actions: 6 run, 1 timed out, 3 kinds; DoNothing x 3, SetButtonState x 2, DisableStream x 1");
}

// A kind first made in the middle of a mission starts at no steps and counts its own; a name no
// action has counts none.
TEST_F(CAIActionSetTest, RunCountGivesANewKindItsOwnPlace)
{
    struct CFreshAction : CAction
    {
        CFreshAction(ICockpit* pCockpit, const char* szKind) : CAction(pCockpit, szKind) {}
        int32_t Execute(float /*fDeltaTime*/) override { return RESULT_RUNNING; }
    };
    CActionSet set(&m_Cockpit);
    set.Button().ExecuteTimed(0.05f);
    CFreshAction first(&m_Cockpit, "FreshKindOnlyHere");
    CFreshAction second(&m_Cockpit, "OtherFreshKindOnlyHere");
    EXPECT_EQ(CAIActionCounter::GetRuns("FreshKindOnlyHere"), 0);
    EXPECT_EQ(CAIActionCounter::GetRuns("OtherFreshKindOnlyHere"), 0);
    second.ExecuteTimed(0.05f);
    second.ExecuteTimed(0.05f);
    first.ExecuteTimed(0.05f);
    EXPECT_EQ(CAIActionCounter::GetRuns("FreshKindOnlyHere"), 1);
    EXPECT_EQ(CAIActionCounter::GetRuns("OtherFreshKindOnlyHere"), 2);
    EXPECT_EQ(CAIActionCounter::GetRuns("SetButtonState"), 1);
    EXPECT_EQ(CAIActionCounter::GetRuns("NoActionHasThisKind"), 0);
    EXPECT_EQ(CAIActionCounter::Describe(), "AI actions: 4 run, 0 timed out, 3 kinds; OtherFreshKindOnlyHere x 2, "
                                            "FreshKindOnlyHere x 1, SetButtonState x 1");
}

// Kinds with as many steps are named in name order, and an action made before a reset still
// counts under its own kind after it.
TEST_F(CAIActionSetTest, RunCountBreaksTiesByNameAndOutlivesAReset)
{
    CActionSet set(&m_Cockpit);
    set.DoNothing().SetTime(10.0f);
    set.Button().ExecuteTimed(0.05f);
    set.DisableStream().ExecuteTimed(0.05f);
    set.DoNothing().ExecuteTimed(0.05f);
    EXPECT_EQ(CAIActionCounter::Describe(),
              "AI actions: 3 run, 0 timed out, 3 kinds; DisableStream x 1, DoNothing x 1, SetButtonState x 1");
    CAIActionCounter::Reset();
    EXPECT_EQ(CAIActionCounter::Describe(), "AI actions: 0 run, 0 timed out, 0 kinds");
    set.Button().ExecuteTimed(0.05f);
    EXPECT_EQ(CAIActionCounter::GetRuns("SetButtonState"), 1);
    EXPECT_EQ(CAIActionCounter::GetRuns("DoNothing"), 0);
    EXPECT_EQ(CAIActionCounter::Describe(), "AI actions: 1 run, 0 timed out, 1 kinds; SetButtonState x 1");
}
