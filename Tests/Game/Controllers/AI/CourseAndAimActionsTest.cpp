// The course, altitude, bank and ground steering actions and the aim actions on a simulated
// plane: each brought to its goal, the ground rudder's curves, the bank's side, the aim point
// straight below, the blending by the steering factor and the ace aim's pull-out.
#include "Tests/Game/Controllers/AI/AIActionTestSupport.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/VirtualPlane.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace AIActionTest;

namespace
{

class CCourseActionsTest : public CSimPlaneFixture
{
protected:
    CActionSet m_Set{&m_Cockpit};
};

// The AI steering factor of type 0 set for the test, restored afterwards.
class CSteeringFactor
{
public:
    explicit CSteeringFactor(float fFactor)
        : m_fSaved(CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0)->m_AngularVelocity.m_fInertia)
    {
        CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0)->m_AngularVelocity.m_fInertia = fFactor;
    }
    ~CSteeringFactor() { CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0)->m_AngularVelocity.m_fInertia = m_fSaved; }

private:
    float m_fSaved;
};
} // namespace

// The course is the nose's at Start; turned away, the plane comes back to it with wings level,
// whether or not the time is up.
TEST_F(CCourseActionsTest, KeepDirectionComesBackToItsCourse)
{
    m_Set.KeepDirection().Start(0.1f);
    m_spPlane->Place(START, OrvexVector3f(1.0f, 0.4f, 0.2f), OrvexVector3f(0.0f, -0.3f, 1.0f));
    EXPECT_GE(RunUntilFinished(m_Set.KeepDirection(), m_Cockpit, 30.0f), 0.0f);
    EXPECT_LT(m_Set.KeepDirection().GetTimeLeft(), 0.0f);
    EXPECT_GT(m_spPlane->Attitude().m_vForward.x, 0.99f);
}

// Climbing to an altitude on the heading: done only when level and within 0.1 of the height; a
// vertical nose takes the negated up axis as its heading.
TEST_F(CCourseActionsTest, SetAltitudeLevelsOffAtTheHeight)
{
    m_spPlane->SetSpeed(40.0f);
    m_Set.SetAltitude().SetAltitude(1030.0f);
    EXPECT_GE(RunUntilFinished(m_Set.SetAltitude(), m_Cockpit, 120.0f), 0.0f);
    const SPlaneAttitude a = m_spPlane->Attitude();
    EXPECT_NEAR(a.m_vPosition.z, 1030.0f, 0.1f);
    EXPECT_LT(std::fabs(a.m_vForward.z), 0.05f);

    m_spPlane->Place(START, OrvexVector3f(0, 0, 1), OrvexVector3f(-1, 0, 0));
    m_Set.SetAltitude().SetAltitude(1000.0f);
    const OrvexVector3f vHeading = m_Set.SetAltitude().GetHeading();
    EXPECT_NEAR(vHeading.x, 1.0f, 1e-6f);
    EXPECT_NEAR(vHeading.z, 0.0f, 1e-6f);
    EXPECT_EQ(m_Set.SetAltitude().Execute(0.02f), CAction::RESULT_RUNNING);
}

// Bank angles: the angle is the one between the up axis and the side vector fixed when asked
// (so 90 degrees is wings level); -90 degrees is stored as pi/2 against the opposite side, which
// only an inverted plane finishes. Each is flown to and finished with the up axis on the asked
// side; the final bank is read as the up axis' roll to the right.
TEST_F(CCourseActionsTest, SetRotationBanksToTheAskedSide)
{
    struct SCase
    {
        float m_fDegrees;
        float m_fStored;
        int m_iSide;
        float m_fFinalBank;
    };
    const SCase aCases[] = {{30.0f, 30.0f, 1, 60.0f},
                            {-90.0f, 90.0f, -1, 180.0f},
                            {-30.0f, 150.0f, -1, 120.0f},
                            {390.0f, 30.0f, 1, 60.0f},
                            {90.0f, 90.0f, 1, 0.0f},
                            {0.0f, 0.0f, 1, 90.0f}};
    // The first step from level flight rolls fully one way.
    for (const SCase& c : aCases)
    {
        m_spPlane->Place(START);
        m_Set.SetRotation().SetAngle(c.m_fDegrees * PI / 180.0f);
        if (c.m_fFinalBank != 0.0f)
        {
            EXPECT_EQ(m_Set.SetRotation().Execute(0.02f), CAction::RESULT_RUNNING) << c.m_fDegrees;
            EXPECT_FLOAT_EQ(m_Cockpit.m_vSteering.x, 1.0f) << c.m_fDegrees;
        }
    }
    for (const SCase& c : aCases)
    {
        m_spPlane->Place(START);
        m_Set.SetRotation().SetAngle(c.m_fDegrees * PI / 180.0f);
        EXPECT_NEAR(m_Set.SetRotation().GetBankAngle(), c.m_fStored * PI / 180.0f, 1e-4f) << c.m_fDegrees;
        EXPECT_EQ(m_Set.SetRotation().GetSideSign(), c.m_iSide) << c.m_fDegrees;
        EXPECT_GE(RunUntilFinished(m_Set.SetRotation(), m_Cockpit, 20.0f), 0.0f) << c.m_fDegrees;
        const float fBank = std::atan2(-m_spPlane->Attitude().m_vUp.y, m_spPlane->Attitude().m_vUp.z);
        EXPECT_NEAR(std::fabs(fBank * 180.0f / PI), c.m_fFinalBank, 0.1f) << c.m_fDegrees;
    }
}

// Close to the asked bank the roll is 5 x the error (damped by the roll rate over the steering
// factor): also from the wrong side of the side vector; on the wing tip the side does not count
// as reached; a steering factor of 0 damps nothing.
TEST_F(CCourseActionsTest, SetRotationRollsByTheErrorNearTheBank)
{
    struct SCase
    {
        const char* m_szName;
        float m_fAskedDegrees;
        float m_fUpDegrees; // the up axis' roll to the right
        float m_fRollRate;
        float m_fFactor;
        float m_fRoll;
        int32_t m_iResult;
    };
    const float r = PI / 180.0f;
    const SCase aCases[] = {
        {"6 degrees short", 30.0f, 54.0f, 0.0f, 1.0f, 5.0f * 6.0f * r, 1},
        {"6 degrees short, rolling", 30.0f, 54.0f, -0.1f, 2.0f, 5.0f * (6.0f * r - 0.02f), 1},
        {"no steering factor", 30.0f, 54.0f, -0.1f, 0.0f, 5.0f * 6.0f * r, 1},
        {"half a steering factor", 30.0f, 54.0f, -0.1f, 0.5f, 5.0f * (6.0f * r - 0.08f), 1},
        {"the wrong side, 6 degrees off", -1.0f, 85.0f, 0.0f, 1.0f, 5.0f * 6.0f * r, 1},
        {"on the wing tip", 0.0f, 90.0f, 0.0f, 1.0f, 0.0f, 1},
        {"reached", 30.0f, 60.0f, 0.0f, 1.0f, 0.0f, 0},
    };
    for (const SCase& c : aCases)
    {
        CSteeringFactor factor(c.m_fFactor);
        CSteerAction_SetRotation_PP rotation(&m_Cockpit);
        m_spPlane->Place(START);
        rotation.SetAngle(c.m_fAskedDegrees * r);
        const float fUp = c.m_fUpDegrees * r;
        const OrvexVector3f vUp = c.m_fUpDegrees == 90.0f ? OrvexVector3f(0, -1, 0)
                                                          : OrvexVector3f(0, -std::sin(fUp), std::cos(fUp));
        m_spPlane->Place(START, OrvexVector3f(1, 0, 0), vUp);
        m_spPlane->SetRates(OrvexVector3f(0.0f, 0.0f, c.m_fRollRate));
        m_Cockpit.SetSteering(OrvexVector2f(0.0f, 0.0f), 0.0f);
        EXPECT_EQ(rotation.Execute(0.02f), c.m_iResult) << c.m_szName;
        EXPECT_NEAR(m_Cockpit.m_vSteering.x, c.m_fRoll, 1e-4f) << c.m_szName;
        EXPECT_TRUE(std::isfinite(m_Cockpit.m_vSteering.x)) << c.m_szName;
    }
}

// The ground rudder: the quadratic curve within 200 units, the quartic beyond; a target nearly
// behind always turns the same way; the landed rudder is SteerShape of the side cosine.
TEST_F(CCourseActionsTest, GroundSteeringUsesTheRudderAlone)
{
    struct SCase
    {
        const char* m_szName;
        OrvexVector3f m_vOffset;
        float m_fRudder;
    };
    const float fSide = std::sin(0.5f * PI / 180.0f);
    const float fNear = 1.0f - 40.0f * fSide;
    const SCase aCases[] = {
        {"half a degree left, near", {100.0f, 100.0f * fSide, 0.0f}, -(1.0f - fNear * fNear)},
        {"half a degree left, far", {300.0f, 300.0f * fSide, 0.0f}, -(1.0f - fNear * fNear * fNear * fNear)},
        {"left, higher", {300.0f, 300.0f * fSide, 500.0f}, -(1.0f - fNear * fNear * fNear * fNear)},
        {"behind, a little left", {-300.0f, 10.0f, 0.0f}, 1.0f},
        {"behind, a little right", {-300.0f, -10.0f, 0.0f}, 1.0f},
        {"well right of behind", {-100.0f, -100.0f, 0.0f}, 1.0f},
        {"well left of behind", {-100.0f, 100.0f, 0.0f}, -1.0f},
        {"right ahead", {100.0f, -100.0f, 0.0f}, 1.0f},
    };
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 0.0f));
    for (const SCase& c : aCases)
    {
        m_Set.DirectionOnGround().SetTarget(c.m_vOffset.x, c.m_vOffset.y, c.m_vOffset.z, 1.0f, true);
        EXPECT_EQ(m_Set.DirectionOnGround().Execute(0.02f), CAction::RESULT_RUNNING) << c.m_szName;
        EXPECT_NEAR(m_Cockpit.m_fRudder, c.m_fRudder, 1e-4f) << c.m_szName;
        EXPECT_FLOAT_EQ(m_Cockpit.m_vSteering.x, 0.0f) << c.m_szName;
    }
    m_Set.DirectionOnGround().SetTarget(0.0f, 0.0f, 50.0f, 1.0f, true);
    EXPECT_EQ(m_Set.DirectionOnGround().Execute(0.02f), CAction::RESULT_FINISHED) << "the target's z is dropped";

    m_spPlane->Place(OrvexVector3f(-50.0f, 0.0f, 0.0f));
    m_Set.LandedDirection().SetTarget(50.0f, 100.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(m_Set.LandedDirection().Execute(0.02f), CAction::RESULT_RUNNING);
    EXPECT_NEAR(m_Cockpit.m_fRudder, SteerShape(-std::sqrt(0.5f)), 1e-5f);
}

// The fake steer shows the plane's turn: full input from 1 % of the largest rate.
TEST_F(CCourseActionsTest, FakeSteerMirrorsTheTurnRates)
{
    m_spPlane->SetMaxRates(OrvexVector3f(1.0f, 2.0f, 4.0f));
    m_spPlane->SetRates(OrvexVector3f(0.01f, -0.01f, 0.02f));
    EXPECT_EQ(m_Set.FakeSteer().Execute(0.02f), CAction::RESULT_RUNNING);
    EXPECT_NEAR(m_Cockpit.m_fRudder, 1.0f, 1e-5f);
    EXPECT_NEAR(m_Cockpit.m_vSteering.y, -0.5f, 1e-5f);
    EXPECT_NEAR(m_Cockpit.m_vSteering.x, 0.5f, 1e-5f);
}

// An aim point straight below along the up axis: both aim actions roll fully, +1, in that step.
TEST_F(CCourseActionsTest, AimPointStraightBelowRollsFully)
{
    CSteeringFactor factor(1.0f);
    const OrvexVector3f vBelow = START - OrvexVector3f(0.0f, 0.0f, 300.0f);
    CSteerAction_Aim_PP aim(&m_Cockpit);
    CSteerAction_AceAim_PP aceAim(&m_Cockpit);
    CAimSteerAction* const apActions[] = {&aim, &aceAim};
    for (CAimSteerAction* pAction : apActions)
    {
        pAction->SetTarget(&vBelow, true);
        EXPECT_EQ(pAction->Execute(0.02f), CAction::RESULT_RUNNING) << pAction->GetKind();
        EXPECT_FLOAT_EQ(m_Cockpit.m_vSteering.x, 1.0f) << pAction->GetKind();
        EXPECT_GT(m_Cockpit.m_vSteering.y, 0.0f) << pAction->GetKind();
        EXPECT_TRUE(std::isfinite(m_Cockpit.m_fRudder)) << pAction->GetKind();
    }
}

// The aim point is read through its pointer: both aim actions follow it as it moves and keep the
// nose on it; an aim point at the plane finishes.
TEST_F(CCourseActionsTest, AimActionsKeepTheNoseOnAMovingPoint)
{
    CSteeringFactor factor(1.0f);
    CSteerAction_Aim_PP aim(&m_Cockpit);
    CSteerAction_AceAim_PP aceAim(&m_Cockpit);
    CAimSteerAction* const apActions[] = {&aim, &aceAim};
    for (CAimSteerAction* pAction : apActions)
    {
        m_spPlane->Place(START);
        OrvexVector3f vAim = START + OrvexVector3f(800.0f, -500.0f, 300.0f);
        pAction->SetTarget(&vAim, true);
        for (int i = 0; i < 1500; ++i)
        {
            vAim += OrvexVector3f(0.0f, 0.2f, 0.0f);
            pAction->ExecuteTimed(0.02f);
            m_Cockpit.Fly(0.02f);
        }
        const SPlaneAttitude a = m_spPlane->Attitude();
        EXPECT_GT(DirectionCosine(vAim - a.m_vPosition, a.m_vForward), 0.998f) << pAction->GetKind();
        vAim = a.m_vPosition;
        EXPECT_EQ(pAction->Execute(0.02f), CAction::RESULT_FINISHED) << pAction->GetKind();
    }
}

// The steering factor blends the new inputs into the last ones: 1 or more unblended, 0 never
// changes them.
TEST_F(CCourseActionsTest, AimBlendsByTheSteeringFactor)
{
    const OrvexVector3f vAim = START + OrvexVector3f(500.0f, 500.0f, 200.0f);
    {
        CSteeringFactor factor(0.0f);
        CSteerAction_Aim_PP aim(&m_Cockpit);
        aim.SetTarget(&vAim, true);
        for (int i = 0; i < 3; ++i)
        {
            aim.Execute(0.02f);
            EXPECT_FLOAT_EQ(m_Cockpit.m_vSteering.x, 0.0f);
            EXPECT_FLOAT_EQ(m_Cockpit.m_vSteering.y, 0.0f);
            EXPECT_FLOAT_EQ(m_Cockpit.m_fRudder, 0.0f);
        }
    }
    CSteeringFactor half(0.5f);
    CSteerAction_Aim_PP aim(&m_Cockpit);
    aim.SetTarget(&vAim, true);
    aim.Execute(0.02f);
    const float fFirst = m_Cockpit.m_fRudder;
    EXPECT_LT(fFirst, 0.0f);
    aim.Execute(0.02f);
    EXPECT_NEAR(m_Cockpit.m_fRudder, 1.5f * fFirst, 1e-5f) << "half of the same input added to half of the last";
}

// The ace aim at a ground target less than one second ahead pulls out towards a point ahead and
// above; at an air target it dives on.
TEST_F(CCourseActionsTest, AceAimPullsOutOverAGroundTargetCloseAhead)
{
    CSteeringFactor factor(1.0f);
    m_spPlane->SetSpeed(150.0f);
    const OrvexVector3f vTarget = START + OrvexVector3f(100.0f, 0.0f, -20.0f);
    struct SCase
    {
        int32_t m_iObjectType;
        bool m_bGround;
        int m_iPitch;
    };
    const SCase aCases[] = {{EOT_VEHICLE, true, -1}, {EOT_SHIP, true, -1}, {EOT_PLANE, false, 1}, {EOT_AIRVEHICLE, false, 1}};
    for (const SCase& c : aCases)
    {
        GameObjectsTest::CPartsObject target(c.m_iObjectType);
        CSteerAction_AceAim_PP aceAim(&m_Cockpit);
        aceAim.SetTargetObject(&target);
        EXPECT_EQ(aceAim.IsGroundTarget(), c.m_bGround) << c.m_iObjectType;
        aceAim.SetTarget(&vTarget, true);
        aceAim.Execute(0.02f);
        EXPECT_EQ(m_Cockpit.m_vSteering.y > 0.0f ? 1 : -1, c.m_iPitch) << c.m_iObjectType;
    }
}

// A plane whose manual steering follows its virtual plane: the ace aim steers against the virtual
// plane's axes, finishes at every step, banks in the air and on the ground turns with an
// unclamped rudder of up to 2.
TEST_F(CCourseActionsTest, AceAimInAVirtualSteeringModeSteersAgainstTheVirtualPlane)
{
    CSteeringFactor factor(1.0f);
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    desc.m_iPlayer = 1;
    m_spPlane->SetDescription(desc);
    m_spPlane->Place(START);
    ASSERT_NE(m_spPlane->GetControllerManager(), nullptr);
    ASSERT_NE(m_spPlane->GetVirtualPlane(), nullptr);
    m_spPlane->GetVirtualPlane()->ResetToPlane();
    // A plane set on the ground stands on a runway below it.
    PlaneTest::CTestAirport airport;
    struct SCase
    {
        int32_t m_iMode;
        int32_t m_iState;
        float m_fRoll, m_fPitch, m_fYaw;
    };
    const SCase aCases[] = {
        {CControllerManager::EMCM_ARCADE, EPS_FLYING, -1.0f, -1.0f, 0.0f},
        {CControllerManager::EMCM_POINTER, EPS_FLYING, -1.0f, -1.0f, 0.0f},
        {CControllerManager::EMCM_ARCADE, EPS_LANDED, 0.0f, -1.0f, -1.6f},
        {CControllerManager::EMCM_POINTER, EPS_TAKINGOFF, 0.0f, -1.0f, -1.6f},
    };
    for (const SCase& c : aCases)
    {
        m_spPlane->GetControllerManager()->SetManualControllerMode(c.m_iMode);
        if (c.m_iState != EPS_FLYING)
            airport.Hold(*m_spPlane);
        m_spPlane->SetPlaneState(c.m_iState);
        ASSERT_EQ(m_spPlane->GetPlaneState().m_iState, c.m_iState);
        // Straight to the virtual plane's lateral side and a little above.
        const OrvexVector3f vAim = m_spPlane->GetGlobalPosition() + OrvexVector3f(0.0f, 800.0f, 600.0f);
        CSteerAction_AceAim_PP aceAim(&m_Cockpit);
        aceAim.SetTarget(&vAim, true);
        EXPECT_EQ(aceAim.Execute(0.02f), CAction::RESULT_FINISHED) << c.m_iMode << "/" << c.m_iState;
        EXPECT_NEAR(m_Cockpit.m_vSteering.x, c.m_fRoll, 1e-5f) << c.m_iMode << "/" << c.m_iState;
        EXPECT_NEAR(m_Cockpit.m_vSteering.y, c.m_fPitch, 1e-5f) << c.m_iMode << "/" << c.m_iState;
        EXPECT_NEAR(m_Cockpit.m_fRudder, c.m_fYaw, 1e-5f) << c.m_iMode << "/" << c.m_iState;
    }
    // In the simulation scheme the same aim point is flown at and the action runs on.
    m_spPlane->GetControllerManager()->SetManualControllerMode(CControllerManager::EMCM_SIMULATION);
    m_spPlane->SetPlaneState(EPS_FLYING);
    const OrvexVector3f vAim = m_spPlane->GetGlobalPosition() + OrvexVector3f(0.0f, 800.0f, 600.0f);
    CSteerAction_AceAim_PP aceAim(&m_Cockpit);
    aceAim.SetTarget(&vAim, true);
    EXPECT_EQ(aceAim.Execute(0.02f), CAction::RESULT_RUNNING);
}

// The first step of both aim actions by where the point lies: they bank and yaw towards its side
// and pitch towards it.
TEST_F(CCourseActionsTest, AimActionsTurnTowardsThePointsSide)
{
    CSteeringFactor factor(1.0f);
    struct SCase
    {
        const char* m_szName;
        OrvexVector3f m_vOffset;
        int m_iRoll, m_iPitch, m_iYaw;
    };
    const SCase aCases[] = {
        {"left", {500, 500, 0}, -1, 0, -1},
        {"right", {500, -500, 0}, 1, 0, 1},
        {"above", {500, 0, 500}, 0, -1, 0},
        {"below", {500, 0, -500}, 0, 1, 0},
    };
    const auto Sign = [](float v) { return v > 1e-6f ? 1 : (v < -1e-6f ? -1 : 0); };
    for (const SCase& c : aCases)
    {
        const OrvexVector3f vAim = START + c.m_vOffset;
        CSteerAction_Aim_PP aim(&m_Cockpit);
        CSteerAction_AceAim_PP aceAim(&m_Cockpit);
        CAimSteerAction* const apActions[] = {&aim, &aceAim};
        for (CAimSteerAction* pAction : apActions)
        {
            m_spPlane->Place(START);
            pAction->SetTarget(&vAim, true);
            pAction->Execute(0.02f);
            EXPECT_EQ(Sign(m_Cockpit.m_vSteering.x), c.m_iRoll) << pAction->GetKind() << " " << c.m_szName;
            EXPECT_EQ(Sign(m_Cockpit.m_vSteering.y), c.m_iPitch) << pAction->GetKind() << " " << c.m_szName;
            EXPECT_EQ(Sign(m_Cockpit.m_fRudder), c.m_iYaw) << pAction->GetKind() << " " << c.m_szName;
        }
    }
}

// The ace aim banks harder towards a point below its wing plane than towards the same point
// mirrored above it.
TEST_F(CCourseActionsTest, AceAimBanksHarderTowardsAPointBelow)
{
    CSteeringFactor factor(1.0f);
    CSteerAction_AceAim_PP aceAim(&m_Cockpit);
    const OrvexVector3f vAbove = START + OrvexVector3f(1000.0f, 50.0f, 50.0f);
    const OrvexVector3f vBelow = START + OrvexVector3f(1000.0f, 50.0f, -50.0f);
    aceAim.SetTarget(&vAbove, true);
    aceAim.Execute(0.02f);
    const float fRollAbove = m_Cockpit.m_vSteering.x;
    aceAim.SetTarget(&vBelow, true);
    aceAim.Execute(0.02f);
    EXPECT_LT(fRollAbove, 0.0f);
    EXPECT_LT(m_Cockpit.m_vSteering.x, fRollAbove);
    // Below: r = -cs - cs / (1 - |cu|) with the gain 3 - 0.18 / angle + the steering factor.
    const float fLength = std::sqrt(1000.0f * 1000.0f + 2.0f * 50.0f * 50.0f);
    const float cs = 50.0f / fLength;
    const float fGain = 3.0f - 0.18f / std::acos(1000.0f / fLength) + 1.0f;
    const float fRoll = (-cs - cs / (1.0f - cs) - cs) * fGain;
    EXPECT_NEAR(m_Cockpit.m_vSteering.x, EaseShape(fRoll), 1e-4f);
}

// The pull-out over a close ground target steers exactly as an aim at the point 200 ahead on the
// level and 10 above, whatever the dive.
TEST_F(CCourseActionsTest, AceAimPullOutAimsAtAPointAheadOnTheLevel)
{
    CSteeringFactor factor(1.0f);
    m_spPlane->SetSpeed(150.0f);
    const OrvexVector3f vForward = Unit(OrvexVector3f(1.0f, 0.5f, -1.0f));
    m_spPlane->Place(START, vForward);
    const OrvexVector3f vTarget = START + vForward * 100.0f;
    const OrvexVector3f vFlat = Unit(OrvexVector3f(vForward.x, vForward.y, 0.0f));
    const OrvexVector3f vPullOut = START + vFlat * 200.0f + OrvexVector3f(0.0f, 0.0f, 10.0f);
    GameObjectsTest::CPartsObject ground(EOT_VEHICLE);
    GameObjectsTest::CPartsObject air(EOT_AIRVEHICLE);
    CSteerAction_AceAim_PP pullOut(&m_Cockpit);
    pullOut.SetTargetObject(&ground);
    pullOut.SetTarget(&vTarget, true);
    pullOut.Execute(0.02f);
    const OrvexVector2f vPullOutSteering = m_Cockpit.m_vSteering;
    const float fPullOutRudder = m_Cockpit.m_fRudder;
    CSteerAction_AceAim_PP direct(&m_Cockpit);
    direct.SetTargetObject(&air);
    direct.SetTarget(&vPullOut, true);
    direct.Execute(0.02f);
    EXPECT_NEAR(vPullOutSteering.x, m_Cockpit.m_vSteering.x, 1e-5f);
    EXPECT_NEAR(vPullOutSteering.y, m_Cockpit.m_vSteering.y, 1e-5f);
    EXPECT_NEAR(fPullOutRudder, m_Cockpit.m_fRudder, 1e-5f);
    EXPECT_LT(vPullOutSteering.y, 0.0f) << "the nose comes up";
}
