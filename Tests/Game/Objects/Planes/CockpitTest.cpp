// The plane's cockpit: the shaping of steering, rudder and throttle on their way in (rate
// limits, the control factor, the hand-over between AI pilot and player), the buttons and
// their blocks, the control-factor blend, the reset of the controls and the buttons released
// when the plane goes down.
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace PlaneTest;

namespace
{
// Drives a test plane's control setters call by call and compares the stored values with figures
// worked out by hand. Which route the steering takes depends on the plane's player and on the
// owner and mode held by its controller manager; the control factor can scale the axes and, when
// low, holds the buttons. Rate-limited axes advance once per setter call by the time last given to
// SetFrameTime, so that time has to be set before the input it is meant for. The closing tests
// need no plane and check the channel bits that divide control between the AI pilot and the
// player.
class CCockpitTest : public CPlaneFixture
{
};
} // namespace

// One call moves the pitch by at most ten times the frame time. The swing from -1 to 1 therefore
// takes 20 calls at 0.01 s, 4 at 0.05 s and 2 at 0.1 s, which is 0.2 s in each case.
TEST_F(CCockpitTest, AnAIPlanesPitchMovesAtTenUnitsASecondAtAnyFrameRate)
{
    for (float fDeltaTime : {0.01f, 0.05f, 0.1f})
    {
        CTestPlane& plane = MakePlane(0);
        SetFrameTime(fDeltaTime);
        plane.SetSteering(OrvexVector2f(0.0f, -1.0f), 0.0f);
        // With the call above these make eleven steps. At 0.01 s a step is 0.1, so ten just reach
        // -1 and one is left over for rounding; at the longer frame times the pitch arrives sooner
        // and the remaining calls hold it there.
        for (int i = 0; i < 10; ++i) // from 0 to -1 takes 0.1 s
            plane.SetSteering(OrvexVector2f(0.0f, -1.0f), 0.0f);
        ASSERT_FLOAT_EQ(plane.GetSteering().y, -1.0f);
        float fTime = 0.0f;
        // The one-second limit keeps a pitch that never reaches 1 from hanging the test; the
        // checks after the loop fail instead.
        while (plane.GetSteering().y < 1.0f && fTime < 1.0f)
        {
            plane.SetSteering(OrvexVector2f(0.0f, 1.0f), 0.0f);
            fTime += fDeltaTime;
        }
        EXPECT_NEAR(fTime, 0.2f, 1e-4f) << "dt " << fDeltaTime;
        EXPECT_FLOAT_EQ(plane.GetSteering().y, 1.0f);
    }
}

TEST_F(CCockpitTest, AnAIPlanesInputIsScaledByTheControlFactorAndRollAndRudderFollowAtOnce)
{
    CTestPlane& plane = MakePlane(0);
    SetFrameTime(0.05f); // a step of 0.5
    plane.SetControlFactor(0.5f, 0.0f);
    // Roll and rudder take input times factor in one call: 0.8 * 0.5 = 0.4 and -0.6 * 0.5 = -0.3.
    // Pitch is still limited, and its step of 0.5 is halved as well, so it gets to 0.25 and not to
    // its scaled target of 0.5.
    plane.SetSteering(OrvexVector2f(0.8f, 1.0f), -0.6f);
    EXPECT_FLOAT_EQ(plane.GetSteering().x, 0.4f);
    EXPECT_FLOAT_EQ(plane.GetRudder(), -0.3f);
    EXPECT_FLOAT_EQ(plane.GetSteering().y, 0.25f) << "the step is scaled too";
    // The raw input 0.5 is 0.25 away from the present pitch, less than the unscaled step of 0.5,
    // so the pitch lands on 0.5 * 0.5 = 0.25.
    plane.SetSteering(OrvexVector2f(0.8f, 0.5f), -0.6f);
    EXPECT_FLOAT_EQ(plane.GetSteering().y, 0.25f) << "within a step: the scaled target";

    // 0.0625 and the values derived from it are exact in binary, so the next case can sit
    // precisely on the boundary without rounding deciding the branch.
    SetFrameTime(0.0625f); // a step of 0.625
    CTestPlane& other = MakePlane(0);
    other.SetControlFactor(0.5f, 0.0f);
    other.SetSteering(OrvexVector2f(0.0f, 1.0f), 0.0f);
    ASSERT_FLOAT_EQ(other.GetSteering().y, 0.3125f);
    // The distance is taken from the raw input to the present value, 0.9375 - 0.3125 = 0.625, and
    // equals the unscaled step. Equality counts as a full step, so the pitch gains 0.3125 and
    // becomes 0.625; the other branch would have given the scaled target, 0.46875.
    other.SetSteering(OrvexVector2f(0.0f, 0.9375f), 0.0f);
    EXPECT_FLOAT_EQ(other.GetSteering().y, 0.625f) << "exactly a step away: one scaled step";
}

TEST_F(CCockpitTest, APlayerSteeringAloneGetsTheScaledInputAtOnce)
{
    CTestPlane& plane = MakePlane(1);
    plane.GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    SetFrameTime(0.05f);
    plane.SetControlFactor(0.5f, 0.0f);
    // An AI plane's pitch would move only 0.25 in this frame, while here it gets the whole 1.0 *
    // 0.5. The first call already counts, so giving a new plane to the player is not treated as a
    // hand-over.
    plane.SetSteering(OrvexVector2f(-1.0f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(plane.GetSteering().x, -0.5f);
    EXPECT_FLOAT_EQ(plane.GetSteering().y, 0.5f);
    EXPECT_FLOAT_EQ(plane.GetRudder(), 0.25f);
}

// When control passes between player and AI, the first steering call ignores its input and loads
// the axes from the plane's present turn rates, so the controls continue from the motion the plane
// already has. From the second call on the input counts.
TEST_F(CCockpitTest, AHandOverFirstCopiesThePlanesTurnRatesThenTheInputCounts)
{
    CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    const float fSavedInertia = physics.m_fAceModeInertia;
    physics.m_fAceModeInertia = 2.0f; // read by the cockpit when it is made
    CTestPlane& plane = MakePlane(1);
    // The cockpit keeps the inertia it read when it was made, so the shared physics data can be
    // restored at once, before a failing check could leave it changed for other tests.
    physics.m_fAceModeInertia = fSavedInertia;
    CPlaneControllerManager& controllers = *plane.GetControllerManager();
    controllers.SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    SetFrameTime(0.1f);
    plane.SetMaxAngularVelocity(OrvexVector3f(0.5f, 1.0f, 2.0f));
    plane.SetTurnRates(OrvexVector3f(0.25f, -0.5f, 1.0f)); // shares 0.5, -0.5, 0.5

    controllers.SetControlOwner(CPlaneControllerManager::OWNER_SHARED); // the AI steers (ace mode)
    plane.SetSteering(OrvexVector2f(0.9f, 0.9f), 0.9f);
    EXPECT_FLOAT_EQ(plane.GetRudder(), 0.5f) << "the yaw share";
    EXPECT_FLOAT_EQ(plane.GetSteering().y, 0.5f) << "the pitch share negated";
    EXPECT_FLOAT_EQ(plane.GetSteering().x, -0.5f) << "the roll share negated";

    // Now the AI's input follows with the ace-mode inertia of the physics data.
    const float k = 1.0f - std::exp(-0.1f * 2.0f);
    // Each axis closes the fraction k of its distance to the input, with k = 1 - exp(-0.2), about
    // 0.181. Rudder and pitch have 0.5 to go and reach about 0.591; roll has 1.5 to go and reaches
    // about -0.228.
    plane.SetSteering(OrvexVector2f(1.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(plane.GetRudder(), 0.5f + 0.5f * k);
    EXPECT_FLOAT_EQ(plane.GetSteering().y, 0.5f + 0.5f * k);
    EXPECT_FLOAT_EQ(plane.GetSteering().x, -0.5f + 1.5f * k);

    // The player back alone: again the rates first, then the plain input.
    plane.SetTurnRates(OrvexVector3f(0.0f, 0.0f, 0.0f));
    // With the turn rates zeroed, the copy has to give 0, which differs both from the smoothed
    // roll left over and from the 0.7 being sent, so the check can tell the three apart.
    controllers.SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    plane.SetSteering(OrvexVector2f(0.7f, 0.7f), 0.7f);
    EXPECT_FLOAT_EQ(plane.GetSteering().x, 0.0f);
    plane.SetSteering(OrvexVector2f(0.7f, 0.7f), 0.7f);
    EXPECT_FLOAT_EQ(plane.GetSteering().x, 0.7f);
}

TEST_F(CCockpitTest, WhileTheAIFliesAPlayersPlaneItsInputIsSmoothedOrInSimulationTakenAsItIs)
{
    CTestPlane& plane = MakePlane(1);
    CPlaneControllerManager& controllers = *plane.GetControllerManager();
    controllers.SetControlOwner(CPlaneControllerManager::OWNER_AI);
    SetFrameTime(0.1f);
    plane.SetControlFactor(0.5f, 0.0f);
    plane.SetSteering(OrvexVector2f(0.0f, 0.0f), 0.0f); // the hand-over copy
    // The exponent -0.3 over a frame of 0.1 s means a smoothing rate of 3 per second, so one call
    // covers about 0.259 of the way from 0 to full input. Had the factor of 0.5 applied, the
    // result would be half that.
    plane.SetSteering(OrvexVector2f(1.0f, -1.0f), 1.0f);
    const float k = 1.0f - std::exp(-0.3f);
    EXPECT_FLOAT_EQ(plane.GetSteering().x, k) << "the factor does not scale the AI's input";
    EXPECT_FLOAT_EQ(plane.GetSteering().y, -k);
    EXPECT_FLOAT_EQ(plane.GetRudder(), k);

    // Changing the mode while the owner stays the same causes no hand-over copy: the very next
    // input is taken whole, with neither smoothing nor the factor, which is still 0.5.
    controllers.SetManualControllerMode(CControllerManager::EMCM_SIMULATION);
    plane.SetSteering(OrvexVector2f(0.3f, -0.2f), 0.1f);
    EXPECT_FLOAT_EQ(plane.GetSteering().x, 0.3f);
    EXPECT_FLOAT_EQ(plane.GetSteering().y, -0.2f);
    EXPECT_FLOAT_EQ(plane.GetRudder(), 0.1f);
}

// The throttle follows the same rule as an AI plane's pitch, here on a player's plane: a full step
// while the raw request is at least an unscaled step away, otherwise the scaled request itself.
TEST_F(CCockpitTest, TheThrottleMovesAtTenUnitsASecondTowardsTheScaledRequest)
{
    CTestPlane& plane = MakePlane(1);
    SetFrameTime(0.05f);
    plane.SetThrottle(1.0f);
    EXPECT_FLOAT_EQ(plane.GetThrottle(), 0.5f);
    plane.SetThrottle(1.0f);
    EXPECT_FLOAT_EQ(plane.GetThrottle(), 1.0f) << "a step equal to the distance still steps";
    plane.SetThrottle(-1.0f);
    EXPECT_FLOAT_EQ(plane.GetThrottle(), 0.5f);
    plane.SetControlFactor(0.5f, 0.0f);
    // The request is 1.5 away, so a step is taken, but the factor cuts it from 0.5 to 0.25 and the
    // throttle goes from 0.5 to 0.25.
    plane.SetThrottle(-1.0f);
    EXPECT_FLOAT_EQ(plane.GetThrottle(), 0.25f) << "the factor scales the step";
    plane.SetThrottle(0.3f);
    EXPECT_FLOAT_EQ(plane.GetThrottle(), 0.15f) << "within a step: the scaled request";
    // The direct setter skips both the rate limit and the factor, which is still 0.5 here; other
    // tests use it to put the throttle at an exact value in one call.
    plane.SetThrottleDirect(-0.8f);
    EXPECT_FLOAT_EQ(plane.GetThrottle(), -0.8f);
}

TEST_F(CCockpitTest, ButtonsDoNotChangeBelowAFactorOfAQuarterNorTheGearWhileBlocked)
{
    CTestPlane& plane = MakePlane(1);
    plane.SetButton(CB_PRIMARY_FIRE, true);
    // The limit of 0.25 is itself allowed, so this value just below it and the 0.25 further down
    // bracket it. A change refused here is dropped and not made up later: the fire button stays
    // pressed although its release was sent.
    plane.SetControlFactor(0.2499f, 0.0f);
    plane.SetButton(CB_PRIMARY_FIRE, false);
    plane.SetButton(CB_BOOST, true);
    EXPECT_TRUE(plane.GetButton(CB_PRIMARY_FIRE)) << "a release is lost too";
    EXPECT_FALSE(plane.GetButton(CB_BOOST));
    plane.SetControlFactor(0.25f, 0.0f);
    plane.SetButton(CB_BOOST, true);
    EXPECT_TRUE(plane.GetButton(CB_BOOST));

    plane.SetLandingGearBlocked(false); // the test record's plane has no gear: blocked at first
    plane.SetButton(CB_LANDING_GEAR, true);
    plane.SetLandingGearBlocked(true);
    plane.SetButton(CB_LANDING_GEAR, false);
    EXPECT_TRUE(plane.GetButton(CB_LANDING_GEAR));
    plane.SetButton(CB_TARGET_CAMERA, true);
    EXPECT_TRUE(plane.GetButton(CB_TARGET_CAMERA)) << "only the gear is blocked";
    plane.SetLandingGearBlocked(false);
    plane.SetButton(CB_LANDING_GEAR, false);
    EXPECT_FALSE(plane.GetButton(CB_LANDING_GEAR));
}

// The cut-off lies at -0.1 and includes it: -0.1 still boosts and -0.11 does not. The throttle is
// set last in each case, so the answer has to follow the present throttle and not the one at the
// moment of the press.
TEST_F(CCockpitTest, BoostIsRequestedWithTheButtonAllowedAndTheThrottleAboveFullReverse)
{
    struct SCase
    {
        bool m_bButton;
        bool m_bAllowed;
        float m_fThrottle;
        bool m_bRequested;
    };
    for (const SCase& c : {SCase{true, true, 0.0f, true}, SCase{true, true, -0.1f, true},
                           SCase{true, true, -0.11f, false}, SCase{true, true, -1.0f, false},
                           SCase{false, true, 1.0f, false}, SCase{true, false, 1.0f, false}})
    {
        CTestPlane& plane = MakePlane(1);
        plane.SetButton(CB_BOOST, c.m_bButton);
        plane.SetBoostAllowed(c.m_bAllowed);
        plane.SetThrottleDirect(c.m_fThrottle);
        EXPECT_EQ(plane.IsBoostRequested(), c.m_bRequested) << c.m_bButton << c.m_bAllowed << c.m_fThrottle;
    }
}

// The blend eases in and out over a = elapsed / duration: 2a^2 in the first half, 1 - 2(a - 1)^2
// in the second. Rising from 0 to 1 in one second, it passes the buttons' limit of 0.25 at a of
// about 0.354.
TEST_F(CCockpitTest, TheControlFactorBlendsInAndOutAndKeepsButtonsForItsFirstThirdOfASecond)
{
    CTestPlane& plane = MakePlane(1);
    plane.SetControlFactor(0.0f, 0.0f);
    plane.UpdateControlFactor(5.0f);
    EXPECT_FLOAT_EQ(plane.GetControlFactor(), 0.0f) << "set at once: no blend runs";
    plane.SetControlFactor(1.0f, 1.0f);
    plane.UpdateControlFactor(0.25f);
    EXPECT_FLOAT_EQ(plane.GetControlFactor(), 0.125f); // 2 a^2
    // The elapsed time is now 0.35 s, giving 2 * 0.1225 = 0.245, just under the limit, so the
    // press that follows is refused.
    plane.UpdateControlFactor(0.1f);
    EXPECT_NEAR(plane.GetControlFactor(), 0.245f, 1e-6f);
    plane.SetButton(CB_PRIMARY_FIRE, true);
    EXPECT_FALSE(plane.GetButton(CB_PRIMARY_FIRE));
    plane.UpdateControlFactor(0.4f);
    EXPECT_NEAR(plane.GetControlFactor(), 0.875f, 1e-6f); // 1 - 2 (a - 1)^2 at 0.75
    plane.SetButton(CB_PRIMARY_FIRE, true);
    EXPECT_TRUE(plane.GetButton(CB_PRIMARY_FIRE));
    plane.UpdateControlFactor(0.5f);
    EXPECT_FLOAT_EQ(plane.GetControlFactor(), 1.0f) << "the end is clamped";
    plane.SetControlFactor(0.5f, 0.0f);
    plane.UpdateControlFactor(0.5f);
    EXPECT_FLOAT_EQ(plane.GetControlFactor(), 0.5f) << "the ended blend stays ended";

    // This blend starts from 0.5 and lasts two seconds; after one second a is 0.5, the curve is at
    // its middle and the factor has fallen halfway, to 0.25.
    plane.SetControlFactor(0.0f, 2.0f);
    plane.UpdateControlFactor(1.0f);
    EXPECT_FLOAT_EQ(plane.GetControlFactor(), 0.25f) << "a blend down from the present value";
    plane.UpdateControlFactor(1.5f);
    plane.SetControlFactor(1.0f, 2.0f);
    // Half a second of two gives a = 0.25 and 2 * 0.0625 = 0.125. Time carried over from the blend
    // before would have finished this one at once, with a factor of 1.
    plane.UpdateControlFactor(0.5f);
    EXPECT_FLOAT_EQ(plane.GetControlFactor(), 0.125f) << "a new blend counts its time from its start";
}

TEST_F(CCockpitTest, ResetZeroesTheAxesAndReleasesTheActionButtonsUnlessTheFactorHoldsThem)
{
    CTestPlane& plane = MakePlane(1);
    // With the player as owner the steering takes its input in a single call, so the axes hold 0.5
    // before the reset whatever the frame time is.
    plane.GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    plane.SetThrottleDirect(0.7f);
    plane.SetSteering(OrvexVector2f(0.5f, 0.5f), 0.5f);
    ASSERT_FLOAT_EQ(plane.GetSteering().y, 0.5f);
    ASSERT_FLOAT_EQ(plane.GetRudder(), 0.5f);
    plane.SetLook(OrvexVector2f(0.3f, -0.3f));
    plane.SetViewMode(1); // by hand: no controller or steering mode ever sends a view mode
    plane.SetOrder(ICockpit::ECO_FOLLOW_ME);
    // A blocked gear would refuse the press in the loop below, and the later check that the gear
    // button survives the reset would fail.
    plane.SetLandingGearBlocked(false);
    for (int32_t i = 0; i < CB_COUNT; ++i)
        plane.SetButton(i, true);
    plane.ResetControls();
    EXPECT_FLOAT_EQ(plane.GetSteering().x, 0.0f);
    EXPECT_FLOAT_EQ(plane.GetSteering().y, 0.0f);
    EXPECT_FLOAT_EQ(plane.GetRudder(), 0.0f);
    EXPECT_FLOAT_EQ(plane.GetThrottle(), 0.0f);
    // The reset releases only the fire, weapon change, secondary aim and boost buttons. The others
    // stay pressed, as the look, the view mode and the order keep their values.
    for (int32_t i = 0; i < CB_COUNT; ++i)
    {
        const bool bReleased = i == CB_PRIMARY_FIRE || i == CB_SECONDARY_FIRE || i == CB_PREVIOUS_WEAPON ||
                               i == CB_NEXT_WEAPON || i == CB_SECONDARY_AIM || i == CB_BOOST;
        EXPECT_EQ(plane.GetButton(i), !bReleased) << "button " << i;
    }
    EXPECT_FLOAT_EQ(plane.GetLook().x, 0.3f);
    EXPECT_EQ(plane.GetViewMode(), 1);
    EXPECT_EQ(plane.GetOrderRequest(), ICockpit::ECO_FOLLOW_ME);

    // A respawn resets first, then drops the factor; the other way round the buttons stay.
    plane.SetButton(CB_PRIMARY_FIRE, true);
    plane.SetControlFactor(0.0f, 0.0f);
    // The factor of 0 holds the buttons against the reset as it does against the pilot, so the
    // fire button remains pressed.
    plane.ResetControls();
    EXPECT_TRUE(plane.GetButton(CB_PRIMARY_FIRE));
}

TEST_F(CCockpitTest, APlaneGoingDownReleasesItsActionButtons)
{
    struct SCase
    {
        int32_t m_iState;
        bool m_bReleased;
    };
    for (const SCase& c : {SCase{EPS_FALLING, true}, SCase{EPS_CRASHING, true}, SCase{EPS_CRASHED, true},
                           SCase{EPS_FLYING, false}, SCase{EPS_LANDED, false}})
    {
        CTestPlane& plane = MakePlane(1);
        plane.SetButton(CB_PRIMARY_FIRE, true);
        plane.SetButton(CB_BOOST, true);
        // A button outside the released group, pressed to show that going down does not simply
        // clear them all.
        plane.SetButton(CB_ACE_MODE, true);
        plane.SetPlaneState(c.m_iState);
        EXPECT_EQ(plane.GetButton(CB_PRIMARY_FIRE), !c.m_bReleased) << c.m_iState;
        EXPECT_EQ(plane.GetButton(CB_BOOST), !c.m_bReleased) << c.m_iState;
        EXPECT_TRUE(plane.GetButton(CB_ACE_MODE)) << c.m_iState;
    }
    CTestPlane& detached = MakePlane(1);
    detached.SetButton(CB_PRIMARY_FIRE, true);
    detached.Detach();
    detached.SetPlaneState(EPS_FALLING);
    EXPECT_TRUE(detached.GetButton(CB_PRIMARY_FIRE)) << "a detached cockpit does not hear the plane";
    detached.Attach();
    // A different state is needed here: CBasePlane reports a repeated state only once, so setting
    // EPS_FALLING again would tell the cockpit nothing even after it is attached.
    detached.SetPlaneState(EPS_CRASHED);
    EXPECT_FALSE(detached.GetButton(CB_PRIMARY_FIRE));
}

TEST_F(CCockpitTest, TheRelativeTurnRatesAreSharesOfTheLargestRates)
{
    CTestPlane& plane = MakePlane(0);
    plane.SetTurnRates(OrvexVector3f(0.35f, -1.0f, 1.5f));
    // Largest rates of zero must give a share of 0 and not a division by zero. The turn rates are
    // set before either set of maxima, so the share has to be worked out with the maxima in force
    // when it is read.
    plane.SetMaxAngularVelocity(OrvexVector3f(0.0f, 0.0f, 0.0f)); // the test record's are set
    EXPECT_FLOAT_EQ(plane.GetRelativeAngularVelocity().x, 0.0f) << "no largest rates yet";
    plane.SetMaxAngularVelocity(OrvexVector3f(0.7f, 2.0f, 3.0f));
    const OrvexVector3f v = plane.GetRelativeAngularVelocity();
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, -0.5f);
    EXPECT_FLOAT_EQ(v.z, 0.5f);
}

TEST(CPlaneControllerTest, ANewControllerHoldsAllThreeChannelsAndItsBitsAreReplacedNarrowedAndWidened)
{
    struct CTestController : CPlaneController
    {
    } controller;
    EXPECT_EQ(controller.GetControlBits(), 7);
    EXPECT_TRUE(controller.HoldsControl(CPlaneController::CONTROL_ALL));

    controller.AndControlBits(CPlaneController::CONTROL_STEERING | CPlaneController::CONTROL_BUTTONS);
    EXPECT_EQ(controller.GetControlBits(), 5);
    EXPECT_FALSE(controller.HoldsControl(CPlaneController::CONTROL_THROTTLE));
    controller.OrControlBits(CPlaneController::CONTROL_THROTTLE);
    EXPECT_EQ(controller.GetControlBits(), 7);
    controller.SetControlBits(CPlaneController::CONTROL_THROTTLE);
    EXPECT_EQ(controller.GetControlBits(), 2);
    EXPECT_TRUE(controller.HoldsControl(CPlaneController::CONTROL_THROTTLE));
    // Holding control means holding every channel asked for; the throttle bit alone does not
    // satisfy a question about throttle and steering together.
    EXPECT_FALSE(controller.HoldsControl(CPlaneController::CONTROL_THROTTLE | CPlaneController::CONTROL_STEERING));
}

TEST(CPlaneControllerTest, APlanesAIPilotIsAPlaneControllerAndItsManagerAController)
{
    CPlaneControllerManager manager(nullptr);
    CPlaneController* pPilot = manager.GetAIPilot();
    ASSERT_NE(pPilot, nullptr);
    EXPECT_EQ(pPilot->GetControlBits(), CPlaneController::CONTROL_ALL);
    // The calls go through the base class reference and are read back from the manager itself,
    // which shows that its own versions are the ones reached. The manager is built with a null
    // argument, so this much works without a plane.
    CControllerManager& asInterface = manager;
    asInterface.SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    asInterface.SetPlayer(1);
    EXPECT_EQ(manager.GetControlOwner(), CPlaneControllerManager::OWNER_MANUAL);
    EXPECT_EQ(manager.GetPlayer(), 1);
    // The player holds every channel, the AI pilot none.
    EXPECT_EQ(pPilot->GetControlBits(), 0);
}
