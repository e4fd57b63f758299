// The keyboard-and-mouse controller from the keys and the mouse through the input adapter to
// the plane's steering mode and cockpit: the key axes with their rates and return to centre,
// invert-Y, the mouse in the pointer and simulation schemes, buttons and orders.
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Tests/Game/Controllers/Manual/ManualControllerFixture.h"
#include "Game/Controllers/AI/AIPlaneController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ManualControllerTest;

namespace
{
// Keys held for a number of frames.
struct SKeyPhase
{
    std::vector<int32_t> m_vKeys;
    int m_iFrames;
};

struct SKeyAxesCase
{
    const char* m_szName;
    bool m_bInvert;
    std::vector<SKeyPhase> m_vPhases;
    float m_fRoll, m_fPitch, m_fRudder, m_fThrottle;
};

void PrintTo(const SKeyAxesCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

class KeyAxes : public CManualControllerTest, public ::testing::WithParamInterface<SKeyAxesCase>
{
};

constexpr int32_t ROLL_LEFT = CConfigData::KEY_ROLL_LEFT;
constexpr int32_t ROLL_RIGHT = CConfigData::KEY_ROLL_RIGHT;
constexpr int32_t PITCH_UP = CConfigData::KEY_PITCH_UP;
constexpr int32_t STEER_LEFT = CConfigData::KEY_STEER_LEFT;
constexpr int32_t THROTTLE_UP = CConfigData::KEY_THROTTLE_UP;
} // namespace

TEST_P(KeyAxes, MoveAtTheirRateAndSpringBackOnlyWithBothKeysUp)
{
    const SKeyAxesCase& c = GetParam();
    Profile(0).m_bInvertYAxis = c.m_bInvert;
    Fly(CControllerManager::EMCT_KEYBOARD, CControllerManager::EMCM_SIMULATION);
    for (const SKeyPhase& phase : c.m_vPhases)
    {
        for (int32_t iKey : phase.m_vKeys)
            Key(iKey, true);
        Frames(phase.m_iFrames);
        for (int32_t iKey : phase.m_vKeys)
            Key(iKey, false);
    }
    const CPCPlaneController& pc = PC();
    EXPECT_NEAR(c.m_fRoll, pc.GetRoll(), 1e-4f);
    EXPECT_NEAR(c.m_fPitch, pc.GetPitch(), 1e-4f);
    EXPECT_NEAR(c.m_fRudder, pc.GetRudder(), 1e-4f);
    EXPECT_NEAR(c.m_fThrottle, pc.GetThrottle(), 1e-4f);
    // What the controller holds is what the steering mode passed to the cockpit.
    const CPlaneControllerMode& mode = *Controllers().GetSteeringMode();
    EXPECT_FLOAT_EQ(pc.GetRoll(), mode.GetLastSteering().x);
    EXPECT_FLOAT_EQ(pc.GetPitch(), mode.GetLastSteering().y);
    EXPECT_FLOAT_EQ(pc.GetRudder(), mode.GetLastRudder());
    EXPECT_FLOAT_EQ(pc.GetRoll(), Plane().GetSteering().x);
    EXPECT_FLOAT_EQ(pc.GetRudder(), Plane().GetRudder());
}

// 2.5 per second while held (0.05 a frame), 2 per second back (0.04 a frame).
INSTANTIATE_TEST_SUITE_P(
    Table, KeyAxes,
    ::testing::Values(
        SKeyAxesCase{"RollRight", false, {{{ROLL_RIGHT}, 10}}, 0.5f, 0.0f, 0.0f, 0.0f},
        SKeyAxesCase{"RollLeft", false, {{{ROLL_LEFT}, 10}}, -0.5f, 0.0f, 0.0f, 0.0f},
        SKeyAxesCase{"ClampedAtOne", false, {{{ROLL_RIGHT}, 30}}, 1.0f, 0.0f, 0.0f, 0.0f},
        // Both roll keys: both steps apply and the axis does not spring back.
        SKeyAxesCase{"BothRollKeys", false, {{{ROLL_RIGHT}, 10}, {{ROLL_LEFT, ROLL_RIGHT}, 10}}, 0.5f, 0.0f, 0.0f, 0.0f},
        // The frame a key comes up it still holds its axis; the next one springs back.
        SKeyAxesCase{"ReleasedThisFrame", false, {{{ROLL_RIGHT}, 10}, {{}, 1}}, 0.5f, 0.0f, 0.0f, 0.0f},
        SKeyAxesCase{"SpringsBack", false, {{{ROLL_RIGHT}, 10}, {{}, 6}}, 0.3f, 0.0f, 0.0f, 0.0f},
        // Into the band (0.02 after 12 frames), then shrinking by (1 - 0.04) a frame.
        SKeyAxesCase{"ShrinksInsideTheBand", false, {{{ROLL_RIGHT}, 10}, {{}, 20}}, 0.015030f, 0.0f, 0.0f, 0.0f},
        SKeyAxesCase{"PitchUp", false, {{{PITCH_UP}, 4}}, 0.0f, 0.2f, 0.0f, 0.0f},
        // Inverted, the pitch-up state polls the pitch-down key.
        SKeyAxesCase{"PitchUpInverted", true, {{{PITCH_UP}, 4}}, 0.0f, -0.2f, 0.0f, 0.0f},
        SKeyAxesCase{"Rudder", false, {{{STEER_LEFT}, 6}}, 0.0f, 0.0f, -0.3f, 0.0f},
        // The throttle springs back to cruise too.
        SKeyAxesCase{"Throttle", false, {{{THROTTLE_UP}, 10}, {{}, 2}}, 0.0f, 0.0f, 0.0f, 0.46f}));

TEST(KeyAxisCentre, FallsAtItsRateOutsideTheBandShrinksInsideAndStaysOnItsEdge)
{
    struct SCase
    {
        float m_fValue, m_fRate, m_fExpected;
    };
    const SCase cases[] = {
        {0.5f, 0.1f, 0.4f},   {-0.5f, 0.1f, -0.4f}, {0.08f, 0.1f, 0.0f},  {-0.08f, 0.1f, 0.0f},
        {0.02f, 0.1f, 0.018f}, {-0.02f, 0.1f, -0.018f}, {0.05f, 0.1f, 0.05f}, {-0.05f, 0.1f, -0.05f},
    };
    for (const SCase& c : cases)
        EXPECT_FLOAT_EQ(c.m_fExpected, CPCPlaneController::Centre(c.m_fValue, c.m_fRate)) << c.m_fValue;
}

namespace
{
struct SMouseCase
{
    const char* m_szName;
    int32_t m_iMode;
    bool m_bInvert;
    float m_fSensitivity;
    float m_fDX, m_fDY; // pixels, y downwards
    float m_fRoll, m_fPitch;
    float m_fLookX, m_fLookY; // the cockpit's look pair afterwards
};

void PrintTo(const SMouseCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

class MouseSteering : public CManualControllerTest, public ::testing::WithParamInterface<SMouseCase>
{
};
} // namespace

TEST_P(MouseSteering, ReplacesRollAndPitch)
{
    const SMouseCase& c = GetParam();
    Profile(0).m_bInvertYAxis = c.m_bInvert;
    Profile(0).m_fMouseSensitivity = c.m_fSensitivity;
    Fly(CControllerManager::EMCT_KEYBOARD_MOUSE, c.m_iMode);
    VInputTestAccess::SetMouseCursor(400.0f, 300.0f);
    Frames(2);
    // Roll keys do nothing while the mouse steers.
    Key(ROLL_RIGHT, true);
    VInputTestAccess::SetMouseCursor(400.0f + c.m_fDX, 300.0f + c.m_fDY);
    Frames(1);
    Key(ROLL_RIGHT, false);
    // A still mouse keeps its values.
    Frames(3);
    EXPECT_NEAR(c.m_fRoll, PC().GetRoll(), 1e-4f);
    EXPECT_NEAR(c.m_fPitch, PC().GetPitch(), 1e-4f);
    EXPECT_NEAR(c.m_fLookX, Plane().GetLook().x, 1e-4f);
    EXPECT_NEAR(c.m_fLookY, Plane().GetLook().y, 1e-4f);
}

// 100 pixels at sensitivity 1 are 0.1; y is scaled by 800 / 600.
INSTANTIATE_TEST_SUITE_P(
    Table, MouseSteering,
    ::testing::Values(
        // Pointer: roll twice mouse x, pitch 1.2 times mouse y, the look follows the mouse.
        SMouseCase{"Pointer", CControllerManager::EMCM_POINTER, false, 1.0f, 100.0f, 30.0f, 0.2f, 0.048f, 0.1f, 0.04f},
        SMouseCase{"PointerClamped", CControllerManager::EMCM_POINTER, false, 1.0f, 600.0f, 0.0f, 1.0f, 0.0f, 0.6f, 0.0f},
        SMouseCase{"PointerInverted", CControllerManager::EMCM_POINTER, true, 2.0f, -50.0f, 30.0f, -0.2f, -0.096f, -0.1f,
                   -0.08f},
        // Simulation: roll the mouse x, pitch minus mouse y, and the look pair is dropped.
        SMouseCase{"Simulation", CControllerManager::EMCM_SIMULATION, false, 1.0f, 100.0f, 30.0f, 0.1f, -0.04f, 0.0f,
                   0.0f},
        // Arcade: the virtual mode, but not the pointer scheme: the look stays as it was.
        SMouseCase{"Arcade", CControllerManager::EMCM_ARCADE, false, 1.0f, -100.0f, 0.0f, -0.1f, 0.0f, 0.0f, 0.0f}));

namespace
{
// A key held for a number of frames and what the cockpit's button then shows each frame.
struct SButtonCase
{
    const char* m_szName;
    int32_t m_iKey;
    int32_t m_iButton;
    std::vector<bool> m_vFrames; // the button in each frame while the key is held, then one frame after
};

void PrintTo(const SButtonCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

class KeyButtons : public CManualControllerTest, public ::testing::WithParamInterface<SButtonCase>
{
};
} // namespace

TEST_P(KeyButtons, FollowTheirKeysOrPulseOnPress)
{
    const SButtonCase& c = GetParam();
    Fly(CControllerManager::EMCT_KEYBOARD, CControllerManager::EMCM_SIMULATION);
    Frames(1);
    std::vector<bool> vSeen;
    Key(c.m_iKey, true);
    for (size_t i = 0; i + 1 < c.m_vFrames.size(); ++i)
    {
        Frames(1);
        vSeen.push_back(Plane().GetButton(c.m_iButton));
    }
    Key(c.m_iKey, false);
    Frames(1);
    vSeen.push_back(Plane().GetButton(c.m_iButton));
    EXPECT_EQ(c.m_vFrames, vSeen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyButtons,
    ::testing::Values(SButtonCase{"Fire", CConfigData::KEY_PRIMARY_FIRE, CB_PRIMARY_FIRE, {true, true, false}},
                      SButtonCase{"Boost", CConfigData::KEY_BOOST, CB_BOOST, {true, true, false}},
                      SButtonCase{"AceMode", CConfigData::KEY_ACE_MODE, CB_ACE_MODE, {true, true, false}},
                      SButtonCase{"TargetCamera", CConfigData::KEY_TARGET_CAMERA, CB_TARGET_CAMERA, {true, true, false}},
                      // A gun: the secondary fire pulses on press and never aims.
                      SButtonCase{"SecondaryFire", CConfigData::KEY_SECONDARY_FIRE, CB_SECONDARY_FIRE, {true, false, false}},
                      SButtonCase{"SecondaryAim", CConfigData::KEY_SECONDARY_FIRE, CB_SECONDARY_AIM, {false, false, false}},
                      SButtonCase{"SwitchTarget", CConfigData::KEY_SWITCH_TARGET, CB_NEXT_TARGET, {true, false, false}},
                      SButtonCase{"ChangeWeapon", CConfigData::KEY_CHANGE_WEAPON, CB_NEXT_WEAPON, {true, false, false}},
                      SButtonCase{"LandingGear", CConfigData::KEY_LANDING_GEAR, CB_LANDING_GEAR, {true, false, false}},
                      // Nothing of the keyboard's makes the attacker-target button.
                      SButtonCase{"NoAttackerTarget", CConfigData::KEY_SWITCH_TARGET, CB_ATTACKER_TARGET,
                                  {false, false, false, false}}));

namespace
{
// Wheel turns, notches each, given within one frame; then the previous- and next-weapon buttons
// of that frame and of the frame after.
struct SWheelCase
{
    const char* m_szName;
    int32_t m_iType;
    std::vector<int> m_vTurns;
    bool m_bPrevious;
    bool m_bNext;
};

void PrintTo(const SWheelCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

class MouseWheel : public CManualControllerTest, public ::testing::WithParamInterface<SWheelCase>
{
};
} // namespace

TEST_P(MouseWheel, PulsesThePreviousOrNextWeaponForOneFrame)
{
    const SWheelCase& c = GetParam();
    Fly(c.m_iType, CControllerManager::EMCM_SIMULATION);
    Frames(1);
    for (int iNotches : c.m_vTurns)
        VInputTestAccess::TurnMouseWheel(iNotches);
    Frames(1);
    EXPECT_EQ(c.m_bPrevious, Plane().GetButton(CB_PREVIOUS_WEAPON));
    EXPECT_EQ(c.m_bNext, Plane().GetButton(CB_NEXT_WEAPON));
    Frames(1);
    EXPECT_FALSE(Plane().GetButton(CB_PREVIOUS_WEAPON)) << "the wheel was still";
    EXPECT_FALSE(Plane().GetButton(CB_NEXT_WEAPON)) << "the wheel was still";
}

INSTANTIATE_TEST_SUITE_P(
    Table, MouseWheel,
    ::testing::Values(SWheelCase{"Back", CControllerManager::EMCT_KEYBOARD_MOUSE, {-1}, true, false},
                      SWheelCase{"On", CControllerManager::EMCT_KEYBOARD_MOUSE, {2}, false, true},
                      // The turns of a frame add up.
                      SWheelCase{"OnThenFurtherBack", CControllerManager::EMCT_KEYBOARD_MOUSE, {1, -3}, true, false},
                      SWheelCase{"BackAndOnAgain", CControllerManager::EMCT_KEYBOARD_MOUSE, {-1, 1}, false, false},
                      // Steering by keys, the wheel is not read.
                      SWheelCase{"KeysSteer", CControllerManager::EMCT_KEYBOARD, {-1, -1, 3}, false, false}));

TEST_F(CManualControllerTest, OrderKeysGiveTheirOrdersOnlyWithTheButtonBit)
{
    Fly(CControllerManager::EMCT_KEYBOARD, CControllerManager::EMCM_SIMULATION);
    Frames(1);
    Key(CConfigData::KEY_ORDER_FOLLOW_ME, true);
    Frames(1);
    EXPECT_EQ(ICockpit::ECO_FOLLOW_ME, Plane().GetOrderRequest());
    Plane().ClearOrderRequest();
    Frames(1); // held: no second order
    EXPECT_EQ(ICockpit::ECO_NONE, Plane().GetOrderRequest());
    Key(CConfigData::KEY_ORDER_FOLLOW_ME, false);
    // Two order keys in one frame: both go, the last one sent stays.
    Key(CConfigData::KEY_ORDER_ATTACK_MY_TARGET, true);
    Key(CConfigData::KEY_ORDER_PROTECT_ME, true);
    Frames(1);
    EXPECT_EQ(ICockpit::ECO_PROTECT_ME, Plane().GetOrderRequest());
    Key(CConfigData::KEY_ORDER_ATTACK_MY_TARGET, false);
    Key(CConfigData::KEY_ORDER_PROTECT_ME, false);
    Plane().ClearOrderRequest();
    Frames(1);

    // With the steering bit alone: no orders, buttons or throttle.
    Controllers().GetManualController()->SetControlBits(CPlaneController::CONTROL_STEERING);
    Key(CConfigData::KEY_ORDER_ATTACK_ANY_TARGET, true);
    Key(CConfigData::KEY_PRIMARY_FIRE, true);
    Key(THROTTLE_UP, true);
    Frames(3);
    EXPECT_EQ(ICockpit::ECO_NONE, Plane().GetOrderRequest());
    EXPECT_FALSE(Plane().GetButton(CB_PRIMARY_FIRE));
    EXPECT_EQ(0.0f, Plane().GetThrottle());
    Key(CConfigData::KEY_ORDER_ATTACK_ANY_TARGET, false);
    Key(CConfigData::KEY_PRIMARY_FIRE, false);
    Key(THROTTLE_UP, false);
}

TEST_F(CManualControllerTest, SharedControlLeavesTheSteeringToTheAI)
{
    // Ace mode: the controller holds throttle and buttons, not the stick.
    Fly(CControllerManager::EMCT_KEYBOARD, CControllerManager::EMCM_SIMULATION, CPlaneControllerManager::OWNER_SHARED);
    EXPECT_EQ(6, Controllers().GetManualController()->GetControlBits());
    EXPECT_EQ(1, Controllers().GetAIPilot()->GetControlBits());
    Key(ROLL_RIGHT, true);
    Key(THROTTLE_UP, true);
    Key(CConfigData::KEY_BOOST, true);
    Frames(4);
    Key(ROLL_RIGHT, false);
    Key(THROTTLE_UP, false);
    Key(CConfigData::KEY_BOOST, false);
    EXPECT_FLOAT_EQ(0.2f, PC().GetRoll());
    EXPECT_FLOAT_EQ(0.0f, Controllers().GetSteeringMode()->GetLastSteering().x);
    EXPECT_NEAR(0.2f, Plane().GetThrottle(), 1e-4f);
    EXPECT_TRUE(Plane().GetButton(CB_BOOST));
    EXPECT_EQ(0.0, Controllers().GetManualController()->GetSteeringTimes().m_fRoll);

    // The player takes the stick back.
    Controllers().SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    Key(ROLL_RIGHT, true);
    Frames(5);
    Key(ROLL_RIGHT, false);
    EXPECT_NEAR(0.45f, Controllers().GetSteeringMode()->GetLastSteering().x, 1e-4f);
    EXPECT_NEAR(0.1, Controllers().GetManualController()->GetSteeringTimes().m_fRoll, 1e-6);
    EXPECT_EQ("keyboard, roll 0.1 s, pitch 0.0 s, rudder 0.0 s", Controllers().DescribeSteering());
}

TEST_F(CManualControllerTest, WithABombTheSecondaryFireGoesOnReleaseAndAimsWhileHeld)
{
    SBasePlaneConfig& record = *CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
    const SBasePlaneConfig saved = record;
    SWeaponSlotConfig bomb;
    bomb.m_bBomb = true;
    record.m_Weapons.m_Slots.Clear();
    record.m_Weapons.m_Slots.PushBack(bomb);
    // A plane of the type as it is now, with the bomb mount.
    m_pPlane = std::make_unique<PlaneTest::CTestPlane>(0);
    m_pPlane->SetDescription(PlaneTest::PlaneDesc(0, 1));
    ASSERT_TRUE(Plane().AddSecondaryWeapon(EWT_BOMB));
    Plane().CreateWeapons();
    ASSERT_EQ(EWT_BOMB, Plane().GetSecondWeapon());
    // The fire and aim buttons frame by frame: pressed, held, released, after.
    const std::vector<std::pair<bool, bool>> vExpected = {{false, false}, {false, true}, {true, false}, {false, false}};
    for (int32_t iType : {CControllerManager::EMCT_KEYBOARD, CControllerManager::EMCT_PAD})
    {
        Fly(iType, CControllerManager::EMCM_SIMULATION);
        Frames(1);
        std::vector<std::pair<bool, bool>> vSeen;
        for (size_t i = 0; i < vExpected.size(); ++i)
        {
            if (iType == CControllerManager::EMCT_KEYBOARD)
                Key(CConfigData::KEY_SECONDARY_FIRE, i < 2);
            else if (i == 0 || i == 2)
                Signal(1, i == 0);
            Frames(1);
            vSeen.emplace_back(Plane().GetButton(CB_SECONDARY_FIRE), Plane().GetButton(CB_SECONDARY_AIM));
        }
        // The pad's press shows the aim at once.
        std::vector<std::pair<bool, bool>> vWanted = vExpected;
        if (iType == CControllerManager::EMCT_PAD)
            vWanted[0].second = true;
        EXPECT_EQ(vWanted, vSeen) << iType;
    }
    m_pPlane.reset();
    record = saved;
}
