// Planes on the ground, on the test runway: a take-off roll to lift-off with and without
// permission, a landing to a stop, the touchdown bump, the landing that finds no surface, the
// throttle at cruise that brakes a rolling plane and the taking-off state's two steps.
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include "Game/Controllers/PlaneEngines/PlaneEngine.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/LandedPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/LandingPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/TakingOffControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace PlaneTest;

namespace
{
// Steps planes through their ground states with a fixed frame time and checks states, speeds and
// positions after the steps. The fixture writes known motion numbers into the shared record before
// a test makes its plane, so distances and timings follow from those numbers. Run is the common
// driver: it calls UpdateFlight and returns the states passed through, which the tests compare as
// a sequence. Tests of one control or one rule skip Run and call the control, the bump curve or
// the tilt directly.
constexpr float DT = 0.05f;

class CGroundControlsTest : public CPlaneRecordFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that the numbers below are laid over the record it
        // leaves and are not overwritten by it.
        CPlaneRecordFixture::SetUp();
        SPlaneMotionConfig& motion = m_pRecord->m_AIMotion;
        motion.m_fEngineMinSpeed = 20.0f;
        motion.m_fEngineAvgSpeed = 60.0f;
        motion.m_fEngineMaxSpeed = 100.0f;
        // The roll test without permission compares with this 50: its plane has to be faster than
        // this and still be in the landed state.
        motion.m_fEngineMinSpeedToStart = 50.0f;
        motion.m_fLandedSpeedInertia = 0.5f;
        motion.m_fLandedSlowDownInertiaMultiplier = 2.0f;
        // Both distortions and the bump amplitude further down are zero, so that the tests can
        // expect a height of 0 within 1e-3 on the runway.
        motion.m_fLandedVerticalDistortion = 0.0f;
        motion.m_fLandedHorizontalDistortion = 0.0f;
        motion.m_fLandingSpeedInertia = 0.5f;
        motion.m_fLandingSlowDownInertiaMultiplier = 2.0f;
        motion.m_fLandingMaxTime = 1.0f;
        motion.m_fLandingBumpAmplitude = 0.0f;
        motion.m_fTakingOffSpeedInertia = 1.0f;
        motion.m_fTakingOffTime = 1.0f;
        // The frame time is the same DT that Run hands to UpdateFlight, so code reading either one
        // sees the same step.
        SetFrameTime(DT);
    }
    // The plane's flight for the time, its states on the way.
    std::vector<int32_t> Run(CTestPlane& plane, float fSeconds)
    {
        std::vector<int32_t> vStates;
        // The limit lies half a step short of the time, so rounding in the summed t can neither
        // add nor lose a step. For 1 s it is 0.975: t runs from 0 to 0.95, which is 20 steps. A
        // time of DT gives exactly one.
        for (float t = 0.0f; t < fSeconds - 0.5f * DT; t += DT)
        {
            plane.UpdateFlight(DT);
            const int32_t iState = plane.GetPlaneState().m_iState;
            // A state is added when it differs from the last one added, so a long stay counts
            // once, while a state left and entered again shows up twice. The state before the
            // first step is not recorded.
            if (vStates.empty() || vStates.back() != iState)
                vStates.push_back(iState);
        }
        return vStates;
    }
};
} // namespace

TEST_F(CGroundControlsTest, AFullThrottleRollLiftsOffWithPermissionAndRollsOnWithout)
{
    for (bool bPermission : {true, false})
    {
        CTestPlane& plane = MakePlane(0);
        plane.SetPosition(OrvexVector3f(-1500.0f, 0.0f, 0.0f));
        plane.SetTakeOffPermission(bPermission);
        plane.SetPlaneState(EPS_LANDED);
        plane.SetThrottleDirect(1.0f);
        const std::vector<int32_t> vStates = Run(plane, 12.0f);
        if (bPermission)
        {
            // The whole sequence is compared, so a skipped state, a bounce back to the runway or a
            // later change within the 12 s fails the test.
            EXPECT_EQ((std::vector<int32_t>{EPS_LANDED, EPS_TAKINGOFF, EPS_FLYING}), vStates);
            EXPECT_GT(plane.GetPosition().x, -1400.0f);
            EXPECT_EQ(nullptr, plane.GetLandingPlace()) << "leaving the ground leaves the landing place";
        }
        else
        {
            EXPECT_EQ((std::vector<int32_t>{EPS_LANDED}), vStates);
            // Lifted off the runway, the rolling plane is put back on it in its next step.
            plane.IncPosition(OrvexVector3f(0.0f, 0.0f, 2.0f));
            // A single step has to undo the lift of 2 units.
            Run(plane, DT);
            EXPECT_NEAR(0.0f, plane.GetPosition().z, 1e-3f);
            const auto* pLanded = dynamic_cast<const CLandedPlaneControl*>(plane.GetControlManager()->GetControl(PCS_LANDED));
            ASSERT_NE(pLanded, nullptr);
            // Past take-off speed, still accelerating, level, on the runway.
            EXPECT_GT(pLanded->GetSpeed(), 50.0f);
            EXPECT_NEAR(0.0f, plane.GetPosition().z, 1e-3f);
            EXPECT_EQ(&m_Airport.Get(), plane.GetLandingPlace());
        }
    }
}

TEST_F(CGroundControlsTest, TakingOffLastsTwoPositionStepsAndReportsItsNoseUpRate)
{
    CTestPlane& plane = MakePlane(0);
    plane.SetPlaneState(EPS_LANDED);
    plane.SetPlaneState(EPS_TAKINGOFF);
    auto* pControl = dynamic_cast<CTakingOffControl*>(plane.GetControlManager()->GetControl(PCS_TAKINGOFF));
    ASSERT_NE(pControl, nullptr);
    // The state changes in SetPosition, not in SetOrientation: the first call stays in taking-off
    // and the second one, below, hands over to flying. Calling it once more or once less moves the
    // change.
    pControl->SetPosition(DT);
    EXPECT_EQ(EPS_TAKINGOFF, plane.GetPlaneState().m_iState);
    const OrvexVector3f* pRates = pControl->SetOrientation(DT);
    EXPECT_NEAR(CTakingOffControl::NOSE_UP_RATE, pRates->y, 1e-6f);
    pControl->SetPosition(DT);
    EXPECT_EQ(EPS_FLYING, plane.GetPlaneState().m_iState);
    EXPECT_TRUE(std::fabs(plane.GetUpDirection().z - 1.0f) < 1e-5f) << "levelled";
}

TEST_F(CGroundControlsTest, ALandingComesDownOntoTheRunwayAndRollsToAStop)
{
    CTestPlane& plane = MakePlane(0);
    plane.SetPlaneState(EPS_FLYING);
    plane.SetFlightSpeed(60.0f); // cruising
    plane.SetPosition(OrvexVector3f(-1500.0f, 0.0f, 4.0f));
    // The plane has to belong to the test airport before it lands; without a landing place it
    // would end up falling, as the test over no surface shows.
    m_Airport.Hold(plane);
    plane.SetThrottleDirect(-1.0f);
    plane.SetPlaneState(EPS_LANDING);
    const std::vector<int32_t> vStates = Run(plane, 30.0f);
    EXPECT_EQ((std::vector<int32_t>{EPS_LANDING, EPS_LANDED}), vStates);
    const auto* pLanded = dynamic_cast<const CLandedPlaneControl*>(plane.GetControlManager()->GetControl(PCS_LANDED));
    ASSERT_NE(pLanded, nullptr);
    // Compared exactly: the roll has to reach zero and not just creep towards it, and the plane's
    // speed has to agree with the control's.
    EXPECT_EQ(0.0f, pLanded->GetSpeed());
    EXPECT_EQ(0.0f, plane.GetSpeed());
    EXPECT_NEAR(0.0f, plane.GetPosition().z, 1e-3f) << "on its wheels on the runway";
    const float fStoppedAt = plane.GetPosition().x;
    EXPECT_GT(fStoppedAt, -1500.0f);
    Run(plane, 1.0f);
    EXPECT_FLOAT_EQ(fStoppedAt, plane.GetPosition().x) << "a throttle at minimum keeps it standing";
    EXPECT_EQ(&m_Airport.Get(), plane.GetLandingPlace());
}

TEST_F(CGroundControlsTest, AThrottleAtCruiseBrakesARollingPlaneAndAFullOneAcceleratesIt)
{
    struct SCase
    {
        float m_fCockpitThrottle;
        bool m_bFaster;
    };
    // Each plane starts at 30 and rolls for 20 steps. A throttle of 0.08, just above cruise at 0,
    // is already enough to gain speed; false asks for 30 or less at the end.
    for (const SCase& c : {SCase{0.0f, false}, SCase{0.08f, true}, SCase{-0.5f, false}})
    {
        CTestPlane& plane = MakePlane(0);
        plane.SetPosition(OrvexVector3f(-1500.0f, 0.0f, 0.0f));
        plane.SetPlaneState(EPS_LANDED);
        plane.GetControlManager()->SetSpeed(30.0f);
        plane.SetThrottleDirect(c.m_fCockpitThrottle);
        Run(plane, 1.0f);
        const auto* pLanded = dynamic_cast<const CLandedPlaneControl*>(plane.GetControlManager()->GetControl(PCS_LANDED));
        ASSERT_NE(pLanded, nullptr);
        EXPECT_EQ(c.m_bFaster, pLanded->GetSpeed() > 30.0f) << c.m_fCockpitThrottle;
    }
}

TEST_F(CGroundControlsTest, ALandingOverNoSurfaceKeepsItsHeightForHalfASecondThenFalls)
{
    CTestPlane& plane = MakePlane(0);
    plane.SetPlaneState(EPS_FLYING);
    plane.SetLandingPlace(nullptr);
    plane.SetPosition(OrvexVector3f(0.0f, 0.0f, 300.0f));
    plane.SetFlightSpeed(60.0f);
    plane.SetPlaneState(EPS_LANDING);
    // 0.45 s are nine steps, still inside the half second. The 0.2 s below add four more and reach
    // 0.65 s, past it, so the last state there is falling.
    EXPECT_EQ((std::vector<int32_t>{EPS_LANDING}), Run(plane, 0.45f));
    EXPECT_FLOAT_EQ(300.0f, plane.GetPosition().z);
    EXPECT_TRUE(std::isfinite(plane.GetPosition().x));
    const std::vector<int32_t> vLater = Run(plane, 0.2f);
    EXPECT_EQ(EPS_FALLING, vLater.back());
}

TEST(LandingBump, PeaksAtHalfTheTouchdownTimeAndIsZeroOutsideTheMiddleHalf)
{
    struct SCase
    {
        float m_fT, m_fExpected;
    };
    // Times are given as shares of a touchdown of 2 s: 0.375 is 0.75 s. The expected values lie on
    // 1 - (4t - 2)^2 within the middle half: at 0.375 that is 1 - 0.25 = 0.75, and at 0.25 and
    // 0.75 it meets zero without a jump.
    for (const SCase& c : {SCase{0.0f, 0.0f}, SCase{0.25f, 0.0f}, SCase{0.5f, 1.0f}, SCase{0.375f, 0.75f},
                           SCase{0.75f, 0.0f}, SCase{0.9f, 0.0f}})
        EXPECT_NEAR(c.m_fExpected, CLandingPlaneControl::Bump(c.m_fT * 2.0f, 2.0f), 1e-5f) << c.m_fT;
}

TEST_F(CGroundControlsTest, ALandingPlaceCarriesThePlaneAndLetsItGoWhereItStands)
{
    CTestPlane& plane = MakePlane(0);
    plane.SetPosition(OrvexVector3f(10.0f, 20.0f, 5.0f));
    CAirport other(1);
    other.SetPosition(OrvexVector3f(500.0f, -200.0f, 30.0f));
    // The plane already stands on the test airport here, so the count has to fall by one when it
    // changes places.
    const int iHeld = m_Airport.Get().GetChildrenCount();

    plane.SetLandingPlace(&other);
    EXPECT_EQ(iHeld - 1, m_Airport.Get().GetChildrenCount()) << "the old place lets go";
    EXPECT_EQ(static_cast<CEntity3D*>(&other), plane.GetParent());
    EXPECT_NEAR(10.0f, plane.GetGlobalPosition().x, 1e-3f) << "kept its place in the world";
    EXPECT_NEAR(5.0f, plane.GetGlobalPosition().z, 1e-3f);
    // Moving the airport by 10 along x has to carry the plane from 10 to 20 without any call on
    // the plane itself.
    other.SetPosition(OrvexVector3f(510.0f, -200.0f, 30.0f));
    EXPECT_NEAR(20.0f, plane.GetGlobalPosition().x, 1e-3f) << "moves with its landing place";

    plane.SetLandingPlace(nullptr);
    EXPECT_EQ(nullptr, plane.GetParent());
    EXPECT_EQ(0, other.GetChildrenCount());
    EXPECT_NEAR(20.0f, plane.GetGlobalPosition().x, 1e-3f);
    EXPECT_NEAR(5.0f, plane.GetGlobalPosition().z, 1e-3f);
    EXPECT_EQ(nullptr, plane.GetLandingPlace());
}

TEST_F(CGroundControlsTest, TiltingOnTheSuspensionLevelsTurnsAboutTheLeftAxisAndKeepsTheSuspensionPoint)
{
    m_pRecord->m_vSuspensionOffset = OrvexVector3f(1.0f, 0.5f, -1.5f);
    m_pRecord->m_vSuspensionOffset.w = 1.0f;
    OrvexVector3f vOffset = m_pRecord->m_vSuspensionOffset;
    // With w at 0 the offset is turned by the matrix as a direction, and the plane's position is
    // added once, by hand, in the sums below.
    vOffset.w = 0.0f;
    struct SCase
    {
        float m_fAngle;
        OrvexVector3f m_vDirection, m_vUp; // before, wings level
    };
    const float s = std::sqrt(0.5f);
    // The angle counts from level, not from the attitude before. The third plane dives at 45
    // degrees along -x and ends at 30: its direction becomes (-0.866, 0, -0.5).
    const SCase cases[] = {
        {10.0f, OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f)},
        {-5.0f, OrvexVector3f(0.0f, s, s), OrvexVector3f(0.0f, -s, s)},
        {30.0f, OrvexVector3f(-s, 0.0f, -s), OrvexVector3f(-s, 0.0f, s)},
        {0.0f, OrvexVector3f(s, -s, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_fAngle);
        CTestPlane& plane = MakePlane(0);
        plane.SetLandingPlace(nullptr);
        plane.SetPosition(OrvexVector3f(10.0f, 20.0f, 5.0f));
        plane.SetOrientation(c.m_vDirection, c.m_vUp);
        const OrvexVector3f vPoint = plane.GetPosition() + plane.GetOrientationMatrix() * vOffset;
        // The result is the plane's height above its suspension point. At angle 0 the offset's z
        // of -1.5 stays upright, so the height is 1.5.
        const float fHeight = plane.TiltOnSuspension(c.m_fAngle);
        const OrvexVector3f vAfter = plane.GetPosition() + plane.GetOrientationMatrix() * vOffset;
        EXPECT_NEAR(vPoint.x, vAfter.x, 1e-4f);
        EXPECT_NEAR(vPoint.y, vAfter.y, 1e-4f);
        EXPECT_NEAR(vPoint.z, vAfter.z, 1e-4f);
        EXPECT_NEAR(plane.GetPosition().z - vPoint.z, fHeight, 1e-4f);
        // The heading kept, the nose lowered by the angle, the wings level.
        const float fRadians = c.m_fAngle * 3.14159265f / 180.0f;
        // Dividing by the horizontal length strips the old pitch from the heading: (-0.707, 0,
        // -0.707) becomes (-1, 0) before the new angle is applied.
        const float fHorizontal = std::sqrt(c.m_vDirection.x * c.m_vDirection.x + c.m_vDirection.y * c.m_vDirection.y);
        const OrvexVector3f& d = plane.GetDirection();
        EXPECT_NEAR(std::cos(fRadians) * c.m_vDirection.x / fHorizontal, d.x, 1e-4f);
        EXPECT_NEAR(std::cos(fRadians) * c.m_vDirection.y / fHorizontal, d.y, 1e-4f);
        EXPECT_NEAR(-std::sin(fRadians), d.z, 1e-4f);
        EXPECT_NEAR(0.0f, plane.GetSideDirection().z, 1e-4f);
        EXPECT_NEAR(std::cos(fRadians), plane.GetUpDirection().z, 1e-4f);
    }
}
