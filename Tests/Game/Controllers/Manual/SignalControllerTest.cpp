// The pad and joystick controllers from the player's game and analog signals to the cockpit:
// the long press of signal 5, the secondary fire, the stick smoothing, orders; the controllers'
// signal bindings when the player changes; the manager's choice of controller and steering
// mode and the modes themselves.
#include "Tests/Game/Controllers/Manual/ManualControllerFixture.h"

#include "Game/Objects/Planes/VirtualPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

using namespace ManualControllerTest;

namespace
{
// One hold of signal 5 and what the buttons should show. Frame indexes count from 0, the first
// frame run after the press.
struct SLongPressCase
{
    // The release is raised just before the frame with this index, so the signal is down for
    // exactly this many updates.
    int m_iHeldFrames;                 // of 0.02 s
    // A short press pulses in the release frame itself, so a hold of 5 frames expects {5}. A long
    // one expects an empty list, because its release gives no next-target pulse.
    std::vector<int> m_vNextTarget;    // frames (counted from the press) showing button 7
    int m_iFirstAttacker;              // the first frame showing button 8, -1 none
};

class SignalFive : public CManualControllerTest, public ::testing::WithParamInterface<SLongPressCase>
{
};
} // namespace

// Records frame by frame which of the two buttons the cockpit shows, then compares the whole
// record with the case. Comparing the list of indexes, not just a flag, also catches a pulse that
// comes early, comes twice or lasts longer than one frame.
TEST_P(SignalFive, ShortIsOneNextTargetPulseLongHoldsTheAttackerTarget)
{
    const SLongPressCase& c = GetParam();
    Fly(CControllerManager::EMCT_PAD, CControllerManager::EMCM_SIMULATION);
    Signal(5, true);
    std::vector<int> vNextTarget;
    int iFirstAttacker = -1;
    // The release frame and two more, so that a pulse outlasting its frame would add a further
    // index to the list.
    const int iFrames = c.m_iHeldFrames + 3;
    for (int i = 0; i < iFrames; ++i)
    {
        // The release has to come before the frame runs: the button is then already expected up in
        // frame m_iHeldFrames. With 38 held frames the attacker target therefore shows in frame 37
        // alone.
        if (i == c.m_iHeldFrames)
            Signal(5, false);
        Frames(1);
        if (Plane().GetButton(CB_NEXT_TARGET))
            vNextTarget.push_back(i);
        if (Plane().GetButton(CB_ATTACKER_TARGET) && iFirstAttacker < 0)
            iFirstAttacker = i;
        // The attacker target lasts until the release.
        if (i >= c.m_iHeldFrames)
        {
            EXPECT_FALSE(Plane().GetButton(CB_ATTACKER_TARGET)) << i;
        }
    }
    EXPECT_EQ(c.m_vNextTarget, vNextTarget);
    EXPECT_EQ(c.m_iFirstAttacker, iFirstAttacker);
}

// 0.75 s is 37.5 frames: a release after 37 frames is short, one after 38 long (the hold
// passes 0.75 s in frame 38, index 37).
INSTANTIATE_TEST_SUITE_P(Table, SignalFive,
                         ::testing::Values(SLongPressCase{5, {5}, -1}, SLongPressCase{37, {37}, -1},
                                           SLongPressCase{38, {}, 37}, SLongPressCase{60, {}, 37}));

// Each case runs three frames: one after the press, where held and pulsed buttons both show, a
// second that tells them apart, and one after the release, where both must be up. The orders and
// the loss of the control bits follow on the same controller.
TEST_F(CManualControllerTest, PadButtonsFollowTheirSignalsAndPulsesLastOneFrame)
{
    Fly(CControllerManager::EMCT_PAD, CControllerManager::EMCM_SIMULATION);
    struct SCase
    {
        int32_t m_iSignal;
        int32_t m_iButton;
        bool m_bHeld; // the button stays down while the signal is; else a one-frame pulse
    };
    // Signal 1 is listed twice because with this plane's weapon one press both pulses the fire and
    // holds the aim. Signal 5 is left out, since its effect depends on how long it is held.
    const SCase cases[] = {{0, CB_PRIMARY_FIRE, true}, {1, CB_SECONDARY_FIRE, false}, {1, CB_SECONDARY_AIM, true},
                           {2, CB_NEXT_WEAPON, false},  {3, CB_LANDING_GEAR, false},  {4, CB_ACE_MODE, true},
                           {6, CB_BOOST, true},         {7, CB_TARGET_CAMERA, true}};
    for (const SCase& c : cases)
    {
        Signal(c.m_iSignal, true);
        Frames(1);
        EXPECT_TRUE(Plane().GetButton(c.m_iButton)) << c.m_iSignal;
        Frames(1);
        EXPECT_EQ(c.m_bHeld, Plane().GetButton(c.m_iButton)) << c.m_iSignal;
        // For signal 1 this also shows that without a bomb the release does not fire a second
        // time.
        Signal(c.m_iSignal, false);
        Frames(1);
        EXPECT_FALSE(Plane().GetButton(c.m_iButton)) << c.m_iSignal;
    }
    // Orders go at once, on press only.
    const ICockpit::ECockpitOrders orders[] = {ICockpit::ECO_ATTACK_MY_TARGET, ICockpit::ECO_FOLLOW_ME,
                                               ICockpit::ECO_PROTECT_ME, ICockpit::ECO_ATTACK_ANY_TARGET};
    // No frame runs between the signal and the check, so the order must reach the cockpit inside
    // the signal call. Signals 8 to 11 map to the array in its order.
    for (int32_t i = 0; i < 4; ++i)
    {
        Plane().ClearOrderRequest();
        Signal(8 + i, true);
        EXPECT_EQ(orders[i], Plane().GetOrderRequest()) << i;
        // The press has left its order in the cockpit. Without clearing it the check after the
        // release could not tell an old order from a new one.
        Plane().ClearOrderRequest();
        Signal(8 + i, false);
        EXPECT_EQ(ICockpit::ECO_NONE, Plane().GetOrderRequest()) << i;
    }
    // Without bit 2 no order and only the boost is written (released).
    Controllers().SetControlOwner(CPlaneControllerManager::OWNER_AI);
    // Signal 6 is the boost and signal 9 the follow-me order, both of which worked earlier in this
    // test while the manual controller had its bits.
    Signal(6, true);
    Signal(9, true);
    // The controller's own Update is called instead of the manager's, so the result does not hang
    // on what the manager runs under the AI owner.
    Controllers().GetManualController()->Update(DT);
    EXPECT_EQ(ICockpit::ECO_NONE, Plane().GetOrderRequest());
    EXPECT_FALSE(Plane().GetButton(CB_BOOST));
}

// Feeds the analog signals by hand and follows the smoothed values through the steering mode: two
// single steps, the settled state, a reset, and then the step function on its own.
TEST_F(CManualControllerTest, PadSticksAreSquaredAndFollowedSmoothly)
{
    Fly(CControllerManager::EMCT_PAD, CControllerManager::EMCM_SIMULATION);
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(0);
    player.m_aGameAnalogSignals[2].Call({2, 0.5f});  // roll, target 0.25
    player.m_aGameAnalogSignals[1].Call({1, -1.0f}); // pitch, target -1
    player.m_aGameAnalogSignals[0].Call({0, 0.1f});  // rudder, target 0.01
    Frames(1);
    // r = 0.2: far from the target the value moves by (|v| + 0.25) r, near it by the gap x r.
    OrvexVector2f v = Controllers().GetSteeringMode()->GetLastSteering();
    // Roll: 0 + (0 + 0.25) x 0.2 = 0.05. Pitch takes the same step downwards although its target
    // is four times as far, because the far step depends on the value and not on the gap.
    EXPECT_NEAR(0.05f, v.x, 1e-5f);
    EXPECT_NEAR(-0.05f, v.y, 1e-5f);
    // The rudder is already near its target: a gap of 0.01 x 0.2 gives 0.002.
    EXPECT_NEAR(0.002f, Controllers().GetSteeringMode()->GetLastRudder(), 1e-6f);
    Frames(1);
    v = Controllers().GetSteeringMode()->GetLastSteering();
    // The step grows with the value: 0.05 + (0.05 + 0.25) x 0.2 = 0.11.
    EXPECT_NEAR(0.11f, v.x, 1e-5f);
    EXPECT_NEAR(-0.11f, v.y, 1e-5f);
    // Near the target each frame leaves 0.8 of the gap, so the value closes in gradually. 200
    // frames are ample for both axes to come within the tolerance.
    Frames(200);
    v = Controllers().GetSteeringMode()->GetLastSteering();
    EXPECT_NEAR(0.25f, v.x, 1e-4f);
    EXPECT_NEAR(-1.0f, v.y, 1e-4f);

    // A reset (after a teleport) starts the sticks from the centre again.
    Controllers().ResetManualControl();
    // Checked before any frame runs: the reset itself clears the mode's last steering.
    EXPECT_EQ(0.0f, Controllers().GetSteeringMode()->GetLastSteering().x);
    Frames(1);
    // The stick was not signalled again, yet the first step is 0.05 as at the start. The reset
    // drops the smoothed value but keeps the target of 0.25.
    EXPECT_NEAR(0.05f, Controllers().GetSteeringMode()->GetLastSteering().x, 1e-5f);

    // The follow step alone, with the clamp.
    EXPECT_FLOAT_EQ(1.0f, CStandardPadPlaneController::Follow(0.9f, 1.0f, 0.09f));
    // Far on the negative side: -0.5 - (0.5 + 0.25) x 0.1 = -0.575.
    EXPECT_FLOAT_EQ(-0.575f, CStandardPadPlaneController::Follow(-0.5f, -1.0f, 0.1f));
    // The same gap of 0.1 as in the first call now counts as near, because r is larger: 0.9 + 0.1
    // x 0.2 = 0.92.
    EXPECT_FLOAT_EQ(0.92f, CStandardPadPlaneController::Follow(0.9f, 1.0f, 0.2f));
}

// One frame is enough for the full values, as the joystick has no follow step. The pitch keeps its
// sign when squared, so -0.5 becomes -0.25, while the rudder's -0.3 arrives unchanged.
TEST_F(CManualControllerTest, JoystickAxesGoStraightThroughOnlyThePitchSquared)
{
    Fly(CControllerManager::EMCT_JOYSTICK, CControllerManager::EMCM_SIMULATION);
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(0);
    player.m_aGameAnalogSignals[2].Call({2, 0.5f});
    player.m_aGameAnalogSignals[1].Call({1, -0.5f});
    player.m_aGameAnalogSignals[0].Call({0, -0.3f});
    player.m_aGameAnalogSignals[3].Call({3, 1.5f});
    Frames(1);
    const CPlaneControllerMode& mode = *Controllers().GetSteeringMode();
    EXPECT_FLOAT_EQ(0.5f, mode.GetLastSteering().x);
    EXPECT_FLOAT_EQ(-0.25f, mode.GetLastSteering().y);
    EXPECT_FLOAT_EQ(-0.3f, mode.GetLastRudder());
    EXPECT_NEAR(0.2f, Plane().GetThrottle(), 1e-5f); // clamped to 1, then the cockpit's rate
}

TEST_F(CManualControllerTest, WithoutADeviceEverythingIsLetGo)
{
    Fly(CControllerManager::EMCT_PAD, CControllerManager::EMCM_SIMULATION);
    Signal(0, true);
    Adapter().GetPlayer(0).m_aGameAnalogSignals[2].Call({2, 1.0f});
    // Lets the roll build up to 0.05, 0.11 and then 0.182, so that the zero expected below is a
    // real change.
    Frames(3);
    ASSERT_TRUE(Plane().GetButton(CB_PRIMARY_FIRE));
    ASSERT_TRUE(Adapter().UnassignPlayerDevice(0));
    // Only the plane's controllers run here, without a poll or an adapter update. One update must
    // release the button and drop the roll to exactly zero, not ease it back, although no release
    // or centred stick was signalled.
    Controllers().Update(DT);
    EXPECT_FALSE(Plane().GetButton(CB_PRIMARY_FIRE));
    EXPECT_EQ(0.0f, Controllers().GetSteeringMode()->GetLastSteering().x);
}

// The fire signal is pressed once and never released in this test. If the lock kept the held flag,
// the button would come back in the first frame after unlocking.
TEST_F(CManualControllerTest, AnInputLockEndsWithTheHeldButtonsForgotten)
{
    Fly(CControllerManager::EMCT_PAD, CControllerManager::EMCM_SIMULATION);
    Signal(0, true);
    Frames(1);
    ASSERT_TRUE(Plane().GetButton(CB_PRIMARY_FIRE));
    Controllers().SetInputLocked(true);
    Frames(1);
    Controllers().SetInputLocked(false);
    Frames(1);
    EXPECT_FALSE(Plane().GetButton(CB_PRIMARY_FIRE));
}

// Watches which object each player's signals are bound to while planes change players and one is
// destroyed. A controller may only remove handlers that are still its own, or deleting it would
// cut off the controller that took over.
TEST_F(CManualControllerTest, ControllersFollowTheirPlayerAndRemoveOnlyTheirOwnHandlers)
{
    Fly(CControllerManager::EMCT_PAD, CControllerManager::EMCM_SIMULATION);
    CPlaneManualController* pController = Controllers().GetManualController();
    CInputAdapter::CPlayerInputAdapter& first = Adapter().GetPlayer(0);
    CInputAdapter::CPlayerInputAdapter& second = Adapter().GetPlayer(1);
    EXPECT_EQ(pController, first.m_aGameSignals[0].GetBoundObject());

    // The plane becomes the second player's: the handlers move with it.
    Controllers().SetPlayer(1);
    EXPECT_EQ(1, pController->GetBoundPlayerIndex());
    EXPECT_EQ(nullptr, first.m_aGameSignals[0].GetBoundObject());
    // 11 and 3 are the highest game and analog signals used in these tests, so the move is checked
    // beyond the first entry.
    EXPECT_EQ(pController, second.m_aGameSignals[11].GetBoundObject());
    EXPECT_EQ(pController, second.m_aGameAnalogSignals[3].GetBoundObject());
    second.m_aGameSignals[0].Call({0, CInputAdapter::SIGNAL_PRESSED});
    // The flag is set within the signal call; no frame has run since.
    EXPECT_TRUE(pController->GetButtonFlag(CB_PRIMARY_FIRE));

    // Another plane's controller for player 1 takes its signals; deleting the first plane's
    // controller leaves them bound to it.
    PlaneTest::CTestPlane other(0);
    other.SetDescription(PlaneTest::PlaneDesc(0, 1));
    other.GetControllerManager()->SetPlayer(0);
    other.GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    other.SetControllerSettings(CControllerManager::EMCT_PAD, CControllerManager::EMCM_SIMULATION);
    // The other plane was first set up for player 0 and only now takes over the second player's
    // signals, while the first plane's controller is still assigned to that player.
    other.GetControllerManager()->SetPlayer(1);
    CPlaneManualController* pOther = other.GetControllerManager()->GetManualController();
    ASSERT_EQ(pOther, second.m_aGameSignals[0].GetBoundObject());
    m_pPlane.reset();
    EXPECT_EQ(pOther, second.m_aGameSignals[0].GetBoundObject());
    EXPECT_EQ(pOther, second.m_aGameAnalogSignals[0].GetBoundObject());
    // The other controller took its handlers off player 0 when it moved on, and deleting the first
    // plane did not put any back.
    EXPECT_EQ(nullptr, first.m_aGameSignals[0].GetBoundObject());
}

// Compares runtime class names, since typeid on a dereferenced polymorphic pointer gives the
// actual class. Types and schemes without an object are placed between others, so both the removal
// and the creation after it are covered.
TEST_F(CManualControllerTest, TheManagerMakesTheControllerOfTheTypeAndTheModeOfTheScheme)
{
    struct STypeCase
    {
        int32_t m_iType;
        const char* m_szClass; // null: none
    };
    const STypeCase types[] = {{CControllerManager::EMCT_PAD, typeid(CStandardPadPlaneController).name()},
                               {CControllerManager::EMCT_JOYSTICK, typeid(CStandardJoystickPlaneController).name()},
                               {CControllerManager::EMCT_OTHER, nullptr},
                               {CControllerManager::EMCT_KEYBOARD, typeid(CPCPlaneController).name()},
                               {CControllerManager::EMCT_NONE, nullptr},
                               {CControllerManager::EMCT_KEYBOARD_MOUSE, typeid(CPCPlaneController).name()}};
    Controllers().SetPlayer(0);
    Controllers().SetControlOwner(CPlaneControllerManager::OWNER_SHARED);
    for (const STypeCase& c : types)
    {
        Controllers().SetManualControllerType(c.m_iType);
        const CPlaneManualController* pController = Controllers().GetManualController();
        if (!c.m_szClass)
        {
            EXPECT_EQ(nullptr, pController) << c.m_iType;
            continue;
        }
        ASSERT_NE(nullptr, pController) << c.m_iType;
        EXPECT_STREQ(c.m_szClass, typeid(*pController).name());
        // The owner was set once, before the loop. Each newly made controller must still receive
        // the shared bits from the manager.
        EXPECT_EQ(CPlaneControllerManager::MANUAL_BITS_SHARED, pController->GetControlBits());
    }
    // The same type again keeps the controller.
    const CPlaneManualController* pKept = Controllers().GetManualController();
    // This relies on keyboard and mouse being the last entry of the table above, so the current
    // controller is already of that type.
    Controllers().SetManualControllerType(CControllerManager::EMCT_KEYBOARD_MOUSE);
    EXPECT_EQ(pKept, Controllers().GetManualController());

    struct SModeCase
    {
        int32_t m_iMode;
        const char* m_szClass;
    };
    const SModeCase modes[] = {{CControllerManager::EMCM_SIMULATION, typeid(CSimulationPlaneControllerMode).name()},
                               {CControllerManager::EMCM_ARCADE, typeid(CVirtualPlaneControllerMode).name()},
                               {CControllerManager::EMCM_NONE, nullptr},
                               {CControllerManager::EMCM_POINTER, typeid(CVirtualPlaneControllerMode).name()}};
    for (const SModeCase& c : modes)
    {
        Controllers().SetManualControllerMode(c.m_iMode);
        // Without a scheme this is null. The cast keeps it null, so the comparison below also
        // requires that the controller's cockpit was cleared and does not point at the old mode.
        const CPlaneControllerMode* pMode = Controllers().GetSteeringMode();
        // The controller writes to the new mode.
        EXPECT_EQ(static_cast<const ICockpit*>(pMode), Controllers().GetManualController()->GetCockpit()) << c.m_iMode;
        if (!c.m_szClass)
        {
            EXPECT_EQ(nullptr, pMode);
            continue;
        }
        ASSERT_NE(nullptr, pMode);
        EXPECT_STREQ(c.m_szClass, typeid(*pMode).name());
        EXPECT_EQ(&Plane(), const_cast<CPlaneControllerMode*>(pMode)->GetPlane());
    }
}

// Drives each mode by hand as a cockpit, with no player or device involved, and checks what
// reaches the plane behind it and what the mode answers itself.
TEST_F(CManualControllerTest, SteeringModesPassTheStickThroughAndAnswerFullThrottle)
{
    Controllers().SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    for (int32_t iMode : {CControllerManager::EMCM_SIMULATION, CControllerManager::EMCM_POINTER})
    {
        Controllers().SetManualControllerMode(iMode);
        CPlaneControllerMode& mode = *Controllers().GetSteeringMode();
        Plane().SetThrottleDirect(-0.5f);
        // The mode answers 1 whatever the plane's throttle is, and the direct throttle set next is
        // dropped: the plane stays at -0.5.
        EXPECT_EQ(1.0f, mode.GetThrottle());
        mode.SetThrottleDirect(0.7f);
        EXPECT_EQ(-0.5f, Plane().GetThrottle());
        mode.SetSteering(OrvexVector2f(0.3f, -0.2f), 0.1f);
        EXPECT_FLOAT_EQ(0.3f, Plane().GetSteering().x);
        EXPECT_FLOAT_EQ(0.3f, mode.GetSteering().x);
        EXPECT_FLOAT_EQ(0.1f, mode.GetRudder());
        mode.SetButton(CB_PRIMARY_FIRE, true);
        EXPECT_TRUE(Plane().GetButton(CB_PRIMARY_FIRE));
        // Buttons go through to the plane, but the mode does not report them back.
        EXPECT_FALSE(mode.GetButton(CB_PRIMARY_FIRE));
        mode.SetButton(CB_PRIMARY_FIRE, false);
        mode.SetLook(OrvexVector2f(0.4f, 0.5f));
        // Only the pointer scheme's virtual mode hands the look on; the simulation mode drops it.
        const bool bVirtual = iMode == CControllerManager::EMCM_POINTER;
        EXPECT_EQ(bVirtual ? 0.4f : 0.0f, Plane().GetLook().x) << iMode;
        // Clears the look that the virtual mode has passed on, so no turn of the loop leaves it
        // behind in the plane.
        Plane().SetLook(OrvexVector2f(0.0f, 0.0f));
        mode.Reset();
        EXPECT_EQ(0.0f, mode.GetLastSteering().x);
        EXPECT_EQ(0.0f, mode.GetLastRudder());
    }
}

TEST(VirtualPlaneDirection, LevelDirectionsGiveNoRollAndAVerticalOneNoNaN)
{
    CGlobalData::GetInstance();
    // Declared before the plane so that it outlives it: locals are destroyed in reverse order.
    GameObjectsTest::CTestMission mission;
    PlaneTest::CTestPlane plane(0);
    plane.SetDescription(PlaneTest::PlaneDesc(0, 1));
    ASSERT_NE(nullptr, plane.GetVirtualPlane());
    CVirtualPlane& target = *plane.GetVirtualPlane();
    // The length of 3 is deliberate: the direction must come back as a unit vector.
    target.SetDirection(OrvexVector3f(3.0f, 0.0f, 0.0f));
    EXPECT_NEAR(1.0f, target.GetGlobalDirection().x, 1e-6f);
    EXPECT_NEAR(1.0f, target.GetGlobalUpDirection().z, 1e-6f);
    // Climbing to the left: up stays in the vertical plane of the direction (no roll).
    target.SetDirection(OrvexVector3f(0.0f, 1.0f, 1.0f));
    EXPECT_NEAR(0.0f, target.GetGlobalUpDirection().x, 1e-6f);
    // The direction normalises to (0, 0.707, 0.707). The perpendicular in the same vertical plane
    // is (0, -0.707, 0.707), hence the z of sqrt(0.5).
    EXPECT_NEAR(std::sqrt(0.5f), target.GetGlobalUpDirection().z, 1e-5f);
    // Straight up and straight down: a finite orientation along the direction.
    for (float fZ : {1.0f, -2.0f})
    {
        // Here the direction is parallel to the world's vertical, which then cannot define an up
        // vector; normalising their zero cross product would give NaN.
        target.SetDirection(OrvexVector3f(0.0f, 0.0f, fZ));
        const OrvexVector3f vForward = target.GetGlobalDirection();
        const OrvexVector3f vUp = target.GetGlobalUpDirection();
        EXPECT_NEAR(fZ > 0.0f ? 1.0f : -1.0f, vForward.z, 1e-6f);
        // Which way up points is left open for a vertical direction. It only has to be finite, of
        // unit length and perpendicular to the direction.
        EXPECT_TRUE(std::isfinite(vUp.x) && std::isfinite(vUp.y) && std::isfinite(vUp.z));
        EXPECT_NEAR(1.0f, vUp.Length(), 1e-5f);
        EXPECT_NEAR(0.0f, vUp.Dot(vForward), 1e-5f);
    }
}
