// The steering shapes and the direction actions, each driving a simulated plane: the inputs of
// the first step by where the target lies (at the plane, 5 degrees off the nose, straight
// behind, straight below) and whether the plane comes round to the target.
#include "Tests/Game/Controllers/AI/AIActionTestSupport.h"

#include "Game/Controllers/AI/Orders_PP/DirectionActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace AIActionTest;

namespace
{

// The sign of an input: -1, 0 or +1.
int Sign(float v)
{
    return v > 1e-6f ? 1 : (v < -1e-6f ? -1 : 0);
}

struct SMember
{
    const char* m_szName;
    std::function<std::unique_ptr<CDirectionSteerAction>(ICockpit*)> m_Make;
    // Expected first-step signs: roll 5 degrees off the nose, pitch with the target behind, roll
    // with the target straight below; whether a target straight behind is "reached".
    int m_iRollFiveDegrees;
    int m_iPitchBehind;
    int m_iRollBelow;
    bool m_bBehindReached;
};

template <class T>
std::function<std::unique_ptr<CDirectionSteerAction>(ICockpit*)> Maker()
{
    return [](ICockpit* pCockpit) { return std::make_unique<T>(pCockpit); };
}

const SMember MEMBERS[] = {
    {"plain", Maker<CSteerAction_SetDirection_PP>(), 0, 0, 0, true},
    {"bomber", Maker<CSteerAction_BomberSetDirection_PP>(), 0, -1, 0, true},
    {"circle turn", Maker<CSteerAction_CircleTurn_PP>(), -1, -1, 0, true},
    {"soft", Maker<CSteerAction_SetSoftDirection_PP>(), -1, -1, 0, true},
    {"ace", Maker<CSteerAction_AceSetDirection_PP>(), 0, -1, 1, true},
    {"midway first", Maker<CSteerAction_SetDirection2_PP>(), 0, 0, 0, false},
    {"aerobatic", [](ICockpit* p) { return std::make_unique<CSteerAction_SetDirection_AL>(p, false, false, false, true, 0.05f); },
     0, 0, 0, true},
};

class CDirectionActionsTest : public CSimPlaneFixture
{
protected:
    // The member aimed at START + offset, one step run.
    int32_t FirstStep(const SMember& member, const OrvexVector3f& vOffset,
                      const OrvexVector3f& vForward = OrvexVector3f(1, 0, 0), const OrvexVector3f& vUp = OrvexVector3f(0, 0, 1))
    {
        m_spPlane->Place(START, vForward, vUp);
        m_spAction = member.m_Make(&m_Cockpit);
        const OrvexVector3f vTarget = START + vOffset;
        m_spAction->SetTarget(vTarget.x, vTarget.y, vTarget.z, 1.0f, true);
        return m_spAction->Execute(0.02f);
    }
    std::unique_ptr<CDirectionSteerAction> m_spAction;
};
} // namespace

// SteerShape is steep near 0 and flat at 1; the ease and quadratic shapes; FastSine follows the
// sine within its error bounds.
TEST(CSteerMathTest, ShapesMatchTheirCurves)
{
    struct SCase
    {
        float m_fInput, m_fSteer, m_fEase, m_fQuadratic;
    };
    const SCase aCases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},         {0.1f, 0.3439f, 0.02f, 0.19f},  {0.3f, 0.7599f, 0.18f, 0.51f},
        {0.5f, 0.9375f, 0.5f, 0.75f},     {0.75f, 0.99609375f, 0.875f, 0.9375f}, {1.0f, 1.0f, 1.0f, 1.0f},
        {2.5f, 1.0f, 1.0f, 1.0f},         {-0.1f, -0.3439f, -0.02f, -0.19f}, {-4.0f, -1.0f, -1.0f, -1.0f},
    };
    for (const SCase& c : aCases)
    {
        EXPECT_NEAR(SteerShape(c.m_fInput), c.m_fSteer, 1e-5f) << c.m_fInput;
        EXPECT_NEAR(EaseShape(c.m_fInput), c.m_fEase, 1e-5f) << c.m_fInput;
        EXPECT_NEAR(QuadraticShape(c.m_fInput), c.m_fQuadratic, 1e-5f) << c.m_fInput;
    }
    // The measures of a vector without length are 0.
    EXPECT_EQ(DirectionCosine(OrvexVector3f(0, 0, 0), OrvexVector3f(1, 0, 0)), 0.0f);
    EXPECT_EQ(DirectionSine(OrvexVector3f(1, 0, 0), OrvexVector3f(0, 0, 0)), 0.0f);
    EXPECT_NEAR(DirectionSine(OrvexVector3f(2, 0, 0), OrvexVector3f(1, 1, 0)), std::sqrt(0.5f), 1e-6f);
    for (float x = -6.0f; x <= 6.0f; x += 0.05f)
    {
        EXPECT_NEAR(FastSine(x, false), std::sin(x), 0.06f) << x;
        EXPECT_NEAR(FastSine(x, true), std::sin(x), 0.0011f) << x;
    }
}

// The levelling term by attitude: none with level wings, the full term inverted whatever the
// tilt, twice the lateral z for a slight bank, the tilt otherwise.
TEST(CSteerMathTest, LevellingTermFollowsTheAttitude)
{
    struct SCase
    {
        const char* m_szName;
        OrvexVector3f m_vForward, m_vUp;
        float m_fTerm;
    };
    const float s45 = std::sqrt(0.5f);
    const SCase aCases[] = {
        {"level", {1, 0, 0}, {0, 0, 1}, 0.0f},
        {"inverted", {1, 0, 0}, {0, 0, -1}, 1.0f},
        {"inverted, nose 30 degrees up", {0.8660254f, 0, 0.5f}, {-0.5f, 0, -0.8660254f}, 0.75f},
        {"slight bank", {1, 0, 0}, {0, -0.05f, 0.99875f}, 0.1f},
        {"bank of 45 degrees", {1, 0, 0}, {0, -s45, s45}, s45},
        {"on a wing tip", {1, 0, 0}, {0, -1, 0}, 1.0f},
    };
    for (const SCase& c : aCases)
    {
        SPlaneAttitude attitude;
        attitude.m_vForward = c.m_vForward;
        attitude.m_vUp = c.m_vUp;
        attitude.m_vLateral = c.m_vUp.Cross(c.m_vForward);
        EXPECT_NEAR(GetLevellingTerm(attitude), c.m_fTerm, 1e-4f) << c.m_szName;
    }
}

// The midway direction between a direction and the nose, each angle the short way round.
TEST(CSteerMathTest, MidwayDirectionTakesTheShortWayRound)
{
    struct SCase
    {
        OrvexVector3f a, b, m_vMid;
    };
    const float s = std::sqrt(0.5f);
    const SCase aCases[] = {
        {{0, 1, 0}, {1, 0, 0}, {s, s, 0}},
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}},
        {{0, 0, 1}, {1, 0, 0}, {s, 0, s}},
        {{-s, -s, 0}, {-s, s, 0}, {-1, 0, 0}},
    };
    for (const SCase& c : aCases)
    {
        const OrvexVector3f v = MidwayDirection(c.a, c.b);
        EXPECT_NEAR(v.x, c.m_vMid.x, 1e-5f);
        EXPECT_NEAR(v.y, c.m_vMid.y, 1e-5f);
        EXPECT_NEAR(v.z, c.m_vMid.z, 1e-5f);
    }
}

// A target at the plane finishes every member at once without writing.
TEST_F(CDirectionActionsTest, TargetAtThePlaneFinishesWithoutWriting)
{
    for (const SMember& member : MEMBERS)
    {
        const int iWrites = m_Cockpit.m_iSteeringWrites;
        EXPECT_EQ(FirstStep(member, OrvexVector3f(0, 0, 0)), CAction::RESULT_FINISHED) << member.m_szName;
        EXPECT_EQ(m_Cockpit.m_iSteeringWrites, iWrites) << member.m_szName;
    }
}

// 5 degrees to the lateral side: every member yaws towards it; only those without a dead zone
// bank.
TEST_F(CDirectionActionsTest, FiveDegreesOffTheNoseYawsAndOnlySomeMembersBank)
{
    const OrvexVector3f vOffset(1000.0f * std::cos(5.0f * PI / 180.0f), 1000.0f * std::sin(5.0f * PI / 180.0f), 0);
    for (const SMember& member : MEMBERS)
    {
        EXPECT_EQ(FirstStep(member, vOffset), CAction::RESULT_RUNNING) << member.m_szName;
        EXPECT_EQ(Sign(m_Cockpit.m_fRudder), -1) << member.m_szName;
        EXPECT_EQ(Sign(m_Cockpit.m_vSteering.y), 0) << member.m_szName;
        EXPECT_EQ(Sign(m_Cockpit.m_vSteering.x), member.m_iRollFiveDegrees) << member.m_szName;
    }
}

// Straight behind the sine to the nose is 0: the target counts as reached in that step, and the
// members that know "behind" pull the nose up; the midway member turns to one side instead.
TEST_F(CDirectionActionsTest, StraightBehindCountsAsReachedButSomeMembersPullUp)
{
    for (const SMember& member : MEMBERS)
    {
        const int32_t iResult = FirstStep(member, OrvexVector3f(-1000, 0, 0));
        EXPECT_EQ(iResult == CAction::RESULT_FINISHED, member.m_bBehindReached) << member.m_szName;
        EXPECT_EQ(Sign(m_Cockpit.m_vSteering.y), member.m_iPitchBehind) << member.m_szName;
    }
    FirstStep(MEMBERS[1], OrvexVector3f(-1000, 0, 0));
    EXPECT_FLOAT_EQ(m_Cockpit.m_vSteering.y, -1.0f) << "the bomber's full pull";
}

// Straight below: the nose goes down; the ace member's bank term has no sideways measure there
// and rolls fully.
TEST_F(CDirectionActionsTest, StraightBelowPushesTheNoseDown)
{
    for (const SMember& member : MEMBERS)
    {
        EXPECT_EQ(FirstStep(member, OrvexVector3f(0, 0, -1000)), CAction::RESULT_RUNNING) << member.m_szName;
        EXPECT_EQ(Sign(m_Cockpit.m_vSteering.y), 1) << member.m_szName;
        EXPECT_EQ(Sign(m_Cockpit.m_vSteering.x), member.m_iRollBelow) << member.m_szName;
        EXPECT_EQ(Sign(m_Cockpit.m_fRudder), 0) << member.m_szName;
    }
}

// Well off the nose every member banks towards the target's side.
TEST_F(CDirectionActionsTest, WellOffTheNoseEveryMemberBanksTowardsTheTarget)
{
    for (const SMember& member : MEMBERS)
    {
        FirstStep(member, OrvexVector3f(700, 700, 0));
        EXPECT_EQ(Sign(m_Cockpit.m_vSteering.x), -1) << member.m_szName << " to the left";
        FirstStep(member, OrvexVector3f(700, -700, 0));
        EXPECT_EQ(Sign(m_Cockpit.m_vSteering.x), 1) << member.m_szName << " to the right";
    }
}

// With the target on the nose the levelling term alone rolls a banked plane back, the circle
// turn's gently; an inverted plane with its wings level rolls one fixed way.
TEST_F(CDirectionActionsTest, TheLevellingTermRollsABankedPlaneBack)
{
    const float s = std::sqrt(0.5f);
    float fPlainRoll = 0.0f;
    float fCircleRoll = 0.0f;
    for (const SMember& member : MEMBERS)
    {
        // Banked 45 degrees to the lateral side: the lateral axis points down.
        FirstStep(member, OrvexVector3f(1000, 0, 0), OrvexVector3f(1, 0, 0), OrvexVector3f(0, s, s));
        EXPECT_EQ(Sign(m_Cockpit.m_vSteering.x), 1) << member.m_szName;
        if (member.m_szName == MEMBERS[0].m_szName)
            fPlainRoll = m_Cockpit.m_vSteering.x;
        if (member.m_szName == MEMBERS[2].m_szName)
            fCircleRoll = m_Cockpit.m_vSteering.x;
        FirstStep(member, OrvexVector3f(1000, 0, 0), OrvexVector3f(1, 0, 0), OrvexVector3f(0, 0, -1));
        EXPECT_EQ(Sign(m_Cockpit.m_vSteering.x), -1) << member.m_szName << " inverted";
    }
    EXPECT_NEAR(fCircleRoll, SteerShape(0.09f * s), 1e-5f);
    EXPECT_NEAR(fPlainRoll, SteerShape(s), 1e-5f);

    // The ace member scales the term by (1 - |cs|): banked 20 degrees, the target 5 degrees to
    // the lateral side (inside the dead zone of its bank term).
    const float fBank = 20.0f * PI / 180.0f;
    const OrvexVector3f vUp(0.0f, std::sin(fBank), std::cos(fBank));
    FirstStep(MEMBERS[4], OrvexVector3f(1000.0f * std::cos(5.0f * PI / 180.0f), 1000.0f * std::sin(5.0f * PI / 180.0f), 0),
              OrvexVector3f(1, 0, 0), vUp);
    const OrvexVector3f vLateral = vUp.Cross(OrvexVector3f(1, 0, 0));
    const float cs = DirectionCosine(OrvexVector3f(std::cos(5.0f * PI / 180.0f), std::sin(5.0f * PI / 180.0f), 0), vLateral);
    EXPECT_NEAR(m_Cockpit.m_vSteering.x, EaseShape(std::sin(fBank) * (1.0f - std::fabs(cs))), 1e-5f);
}

// Every member brings the simulated plane round to targets off the nose, above, below and behind
// it, and reports it reached.
TEST_F(CDirectionActionsTest, EveryMemberBringsThePlaneRoundToItsTarget)
{
    const OrvexVector3f aOffsets[] = {{1000, 87, 0}, {500, 600, 300}, {200, -800, -400}, {0, 0, -1000},
                                      {-800, 300, 100}};
    for (const SMember& member : MEMBERS)
        for (const OrvexVector3f& vOffset : aOffsets)
        {
            FirstStep(member, vOffset);
            const float fTime = RunUntilFinished(*m_spAction, m_Cockpit, 30.0f);
            EXPECT_GE(fTime, 0.0f) << member.m_szName << " to (" << vOffset.x << ", " << vOffset.y << ", " << vOffset.z
                                   << ")";
            const SPlaneAttitude a = m_spPlane->Attitude();
            EXPECT_LT(DirectionSine(START + vOffset - a.m_vPosition, a.m_vForward), 0.05f) << member.m_szName;
            EXPECT_GT(DirectionCosine(START + vOffset - a.m_vPosition, a.m_vForward), 0.0f) << member.m_szName;
        }
}

// The soft turn never finishes and writes its turn unshaped; at the plane's position it writes
// nothing.
TEST_F(CDirectionActionsTest, SoftTurnKeepsTurning)
{
    CSteerAction_SoftTurn_PP turn(&m_Cockpit);
    turn.SetTarget(START.x, START.y, START.z, 1.0f, true);
    EXPECT_EQ(turn.Execute(0.02f), CAction::RESULT_RUNNING);
    EXPECT_EQ(m_Cockpit.m_iSteeringWrites, 0);
    turn.SetTarget(0.0f, 0.0f, 0.0f, 1.0f, true);
    EXPECT_EQ(turn.Execute(0.02f), CAction::RESULT_RUNNING);
    EXPECT_FLOAT_EQ(m_Cockpit.m_vSteering.x, 1.0f);
    EXPECT_FLOAT_EQ(m_Cockpit.m_vSteering.y, 0.0f);
    EXPECT_FLOAT_EQ(m_Cockpit.m_fRudder, 1.0f);
    // Banked 30 degrees to the lateral side: lat.z = -0.5.
    m_spPlane->Place(START, OrvexVector3f(1, 0, 0), OrvexVector3f(0, 0.5f, 0.8660254f));
    EXPECT_EQ(turn.Execute(0.02f), CAction::RESULT_RUNNING);
    const float fLevel = 0.5f * 0.5f * 0.5f * 0.5f;
    EXPECT_NEAR(m_Cockpit.m_vSteering.x, -0.75f + fLevel, 1e-5f);
    EXPECT_NEAR(m_Cockpit.m_vSteering.y, -0.25f, 1e-5f);
    EXPECT_NEAR(m_Cockpit.m_fRudder, -0.8660254f, 1e-5f);
}

// The aerobatic member keeps its own threshold, steers along a direction unless relative, and
// with all three inputs switched off writes zeros yet still finishes on the direction.
TEST_F(CDirectionActionsTest, AerobaticMemberKeepsItsThresholdAndSwitchedOffInputs)
{
    CSteerAction_SetDirection_AL frozen(&m_Cockpit, true, true, true, false, 0.2f);
    frozen.SetTarget(0.0f, 1.0f, 0.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(frozen.GetThreshold(), 0.2f);
    EXPECT_EQ(frozen.Execute(0.02f), CAction::RESULT_RUNNING);
    EXPECT_FLOAT_EQ(m_Cockpit.m_vSteering.x, 0.0f);
    EXPECT_FLOAT_EQ(m_Cockpit.m_vSteering.y, 0.0f);
    EXPECT_FLOAT_EQ(m_Cockpit.m_fRudder, 0.0f);
    frozen.SetTarget(1.0f, 0.15f, 0.0f, 1.0f, true); // about 8.5 degrees off: within 0.2
    EXPECT_EQ(frozen.Execute(0.02f), CAction::RESULT_FINISHED);

    CSteerAction_SetDirection_AL yawOnly(&m_Cockpit, true, true, false, false, 0.05f);
    yawOnly.SetTarget(0.0f, 1.0f, 1.0f, 1.0f, true);
    yawOnly.Execute(0.02f);
    EXPECT_LT(m_Cockpit.m_fRudder, 0.0f);
    EXPECT_FLOAT_EQ(m_Cockpit.m_vSteering.y, 0.0f);
}
