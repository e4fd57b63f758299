// The controllers of a paratrooper, from the devices through the input adapter to its steering
// pairs: the keyboard controller's fixed keys (4 a second while a key of a pair is held, the
// pair's first key when both are, a decay by (1 - 2 dt) a frame while neither is, each value
// within [-1, 1]), the pad controller's sticks from the device the player's set holds, the
// manager's choice of controller by device type and control owner, and the canopy swing the
// steering turns the paratrooper by.
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "Game/Objects/Paratrooper/ParatrooperControl.h"
#include "Game/Objects/Paratrooper/ParatrooperControllerManager.h"
#include "Tests/Game/VNManagers/InputAdapter/InputAdapterFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
using TValues = std::array<float, CParatrooperManualController::STEERING_VALUES>;

class CParatrooperControllersTest : public InputAdapterTest::CInputAdapterTest
{
protected:
    static constexpr float DT = 0.1f;

    void SetUp() override
    {
        InputAdapterTest::CInputAdapterTest::SetUp();
        CReportCapture reports; // the paratrooper's models are not in the test's data
        m_pParatrooper = std::make_unique<CParatrooper>(SInteractiveObjectDesc());
    }
    void TearDown() override
    {
        m_pParatrooper.reset();
        InputAdapterTest::CInputAdapterTest::TearDown();
        VInputTestAccess::Reset();
    }

    CParatrooperControllerManager& Manager() { return *m_pParatrooper->GetControllerManager(); }
    // Frames as the game runs them: the devices read, then the paratrooper's controllers.
    void Frames(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
        {
            Poll();
            Manager().Update(DT);
        }
    }
    static void Keys(const std::vector<int>& vControls, bool bDown)
    {
        for (int iControl : vControls)
            VInputTestAccess::SetKeyValue(iControl, bDown ? 1.0f : 0.0f);
    }
    TValues Steering() const
    {
        TValues values;
        for (int i = 0; i < CParatrooperManualController::STEERING_VALUES; ++i)
            values[i] = m_pParatrooper->GetSteering(i);
        return values;
    }
    static void ExpectValues(const TValues& actual, const TValues& expected, const char* szWhat)
    {
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-5f) << szWhat << ", value " << i;
    }

    std::unique_ptr<CParatrooper> m_pParatrooper;
};

constexpr int LEFT = CT_KB_LEFT;
constexpr int RIGHT = CT_KB_RIGHT;
constexpr int UP = CT_KB_UP;
constexpr int DOWN = CT_KB_DOWN;
constexpr int KEY_A = VKeyboardControlOfLetter('A');
constexpr int KEY_D = VKeyboardControlOfLetter('D');
constexpr int KEY_S = VKeyboardControlOfLetter('S');
constexpr int KEY_W = VKeyboardControlOfLetter('W');
} // namespace

TEST_F(CParatrooperControllersTest, EachKeyMovesItsValueByFourASecondTheFirstOfAPairWinsAndValuesStayWithinOne)
{
    struct SCase
    {
        const char* m_szName;
        std::vector<int> m_vKeys;
        int m_iFrames;
        TValues m_Values; // first x, first y, second x, second y
    };
    const SCase aCases[] = {
        {"left", {LEFT}, 2, {-0.8f, 0.0f, 0.0f, 0.0f}},
        {"right", {RIGHT}, 2, {0.8f, 0.0f, 0.0f, 0.0f}},
        {"up", {UP}, 2, {0.0f, 0.8f, 0.0f, 0.0f}},
        {"down", {DOWN}, 2, {0.0f, -0.8f, 0.0f, 0.0f}},
        {"A", {KEY_A}, 2, {0.0f, 0.0f, -0.8f, 0.0f}},
        {"D", {KEY_D}, 2, {0.0f, 0.0f, 0.8f, 0.0f}},
        {"W", {KEY_W}, 2, {0.0f, 0.0f, 0.0f, 0.8f}},
        {"S", {KEY_S}, 2, {0.0f, 0.0f, 0.0f, -0.8f}},
        {"left and right: left", {LEFT, RIGHT}, 2, {-0.8f, 0.0f, 0.0f, 0.0f}},
        {"up and down: up", {UP, DOWN}, 2, {0.0f, 0.8f, 0.0f, 0.0f}},
        {"A and D: A", {KEY_A, KEY_D}, 2, {0.0f, 0.0f, -0.8f, 0.0f}},
        {"W and S: W", {KEY_W, KEY_S}, 2, {0.0f, 0.0f, 0.0f, 0.8f}},
        {"held long: 1 at most", {RIGHT, DOWN, KEY_D, KEY_S}, 4, {1.0f, -1.0f, 1.0f, -1.0f}},
        {"held long the other way: -1 at least", {LEFT, UP, KEY_A, KEY_W}, 4, {-1.0f, 1.0f, -1.0f, 1.0f}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        {
            CReportCapture reports; // "none" leaves no controller, said
            Manager().SetManualControllerType(CControllerManager::EMCT_NONE);
            Manager().SetManualControllerType(CControllerManager::EMCT_KEYBOARD);
        }
        Manager().SetControlOwner(1);
        Keys(c.m_vKeys, true);
        Frames(c.m_iFrames);
        Keys(c.m_vKeys, false);
        ExpectValues(Steering(), c.m_Values, "held");
        // Released, each value loses 2 dt of itself a frame: not a linear return.
        Frames(2);
        TValues decayed = c.m_Values;
        for (float& fValue : decayed)
            fValue *= 0.8f * 0.8f;
        ExpectValues(Steering(), decayed, "released two frames");
    }
}

TEST_F(CParatrooperControllersTest, TheKeyControllerRunsOnlyForOwnerOneAndTheSameTypeKeepsItsValues)
{
    Keys({KEY_A}, true);
    Frames(1);
    EXPECT_EQ(m_pParatrooper->GetSteering(2), 0.0f) << "no control owner yet";
    Manager().SetControlOwner(1);
    Frames(1);
    EXPECT_NEAR(m_pParatrooper->GetSteering(2), -0.4f, 1e-5f);
    Keys({KEY_A}, false);
    Manager().SetManualControllerType(CControllerManager::EMCT_KEYBOARD_MOUSE);
    Manager().SetManualControllerType(CControllerManager::EMCT_KEYBOARD_MOUSE);
    Frames(1);
    EXPECT_NEAR(m_pParatrooper->GetSteering(2), 0.0f, 1e-5f) << "a new controller starts at 0";
    Keys({KEY_A}, true);
    Frames(1);
    Keys({KEY_A}, false);
    Manager().SetManualControllerType(CControllerManager::EMCT_KEYBOARD_MOUSE); // the same type: kept
    Frames(1);
    EXPECT_NEAR(m_pParatrooper->GetSteering(2), -0.4f * 0.8f, 1e-5f);
    Manager().SetControlOwner(3);
    Keys({KEY_A}, true);
    Frames(1);
    EXPECT_NEAR(m_pParatrooper->GetSteering(2), -0.4f * 0.8f, 1e-5f) << "owner 3: idle";
    Manager().SetControlOwner(2);
    Frames(1);
    EXPECT_NEAR(m_pParatrooper->GetSteering(2), -0.4f * 0.8f, 1e-5f) << "owner 2 leaves it idle";
    Manager().SetControlOwner(1);
    Frames(1);
    EXPECT_NEAR(m_pParatrooper->GetSteering(2), -0.4f * 0.8f - 0.4f, 1e-5f);
    Manager().SetControlOwner(0);
    Frames(1);
    EXPECT_NEAR(m_pParatrooper->GetSteering(2), -0.4f * 0.8f - 0.4f, 1e-5f) << "owner 0: idle";
}

TEST_F(CParatrooperControllersTest, TheDeviceTypePicksTheControllerAndOtherTypesLeaveNoneSaidOnce)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_iType;
        bool m_bPad;
        bool m_bKeys;
    };
    const SCase aCases[] = {
        {"pad", CControllerManager::EMCT_PAD, true, false},
        {"joystick", CControllerManager::EMCT_JOYSTICK, true, false},
        {"motion", CControllerManager::EMCT_OTHER, false, false},
        {"keyboard", CControllerManager::EMCT_KEYBOARD, false, true},
        {"keyboard and mouse", CControllerManager::EMCT_KEYBOARD_MOUSE, false, true},
        {"none", CControllerManager::EMCT_NONE, false, false},
        {"outside the types", 9, false, false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        Manager().SetControlOwner(1);
        // From a pad (or a joystick for the pad's row), so that every type is a change.
        Manager().SetManualControllerType(c.m_iType == CControllerManager::EMCT_PAD ? CControllerManager::EMCT_JOYSTICK
                                                                                   : CControllerManager::EMCT_PAD);
        CReportCapture reports;
        Manager().SetManualControllerType(c.m_iType);
        Manager().SetManualControllerType(c.m_iType);
        CParatrooperManualController* pManual = Manager().GetManualController();
        EXPECT_EQ(c.m_bPad, dynamic_cast<CParatrooperXBoxController*>(pManual) != nullptr);
        EXPECT_EQ(c.m_bKeys, dynamic_cast<CParatrooperPCController*>(pManual) != nullptr);
        EXPECT_EQ(pManual, Manager().GetActiveController()) << "owner 1: active at once";
        EXPECT_EQ(c.m_bPad || c.m_bKeys ? 0u : 1u, reports.Count());
        EXPECT_EQ(!c.m_bPad && !c.m_bKeys, reports.Contains("Unknown controller type !"));
        EXPECT_EQ(Manager().GetManualControllerType(), c.m_iType);
    }
    // A type taken while nobody holds the controls stays idle until the owner is 1.
    Manager().SetControlOwner(3);
    Manager().SetManualControllerType(CControllerManager::EMCT_KEYBOARD);
    EXPECT_NE(Manager().GetManualController(), nullptr);
    EXPECT_EQ(Manager().GetActiveController(), nullptr);
}

TEST_F(CParatrooperControllersTest, ThePadControllerSteersWithTheSticksOfThePlayersPad)
{
    PlugPad(0);
    Profile(0).SetControllerType(CControllerManager::EMCT_PAD);
    ASSERT_EQ("GamePadWin32", Adapter().DescribePlayerDevices(0));
    Manager().SetControlOwner(1);
    Manager().SetManualControllerType(CControllerManager::EMCT_PAD);
    auto* pPad = dynamic_cast<CParatrooperXBoxController*>(Manager().GetManualController());
    ASSERT_NE(pPad, nullptr);
    EXPECT_TRUE(pPad->IsValid());
    // Stick 0 (a, b), stick 1 (c, d): the pairs (-c, d) and (a, -b).
    VInputTestAccess::MoveStick(0, 0, 0.5f, 0.25f);
    VInputTestAccess::MoveStick(0, 1, -0.75f, 1.0f);
    Frames(1);
    ExpectValues(Steering(), {0.75f, 1.0f, 0.5f, -0.25f}, "the sticks");
    VInputTestAccess::MoveStick(0, 0, 0.0f, 0.0f);
    VInputTestAccess::MoveStick(0, 1, 0.0f, 0.0f);
    Frames(1);
    ExpectValues(Steering(), {0.0f, 0.0f, 0.0f, 0.0f}, "released: at once, no decay");

    // Player 2 has no set: its pad controller stays idle whatever the first pad does.
    Manager().SetPlayer(1);
    EXPECT_FALSE(pPad->IsValid());
    VInputTestAccess::MoveStick(0, 0, 1.0f, 1.0f);
    Frames(1);
    ExpectValues(Steering(), {0.0f, 0.0f, 0.0f, 0.0f}, "another player's pad");
    Manager().SetPlayer(0);
    EXPECT_TRUE(pPad->IsValid());
    Frames(1);
    ExpectValues(Steering(), {0.0f, 0.0f, 1.0f, -1.0f}, "the player's own again");
    // The pad unplugged: its sticks read 0.
    UnplugPad(0);
    Frames(1);
    ExpectValues(Steering(), {0.0f, 0.0f, 0.0f, 0.0f}, "unplugged");
}

TEST_F(CParatrooperControllersTest, APadControllerOfAPlayerOnTheKeyboardReadsNothing)
{
    ASSERT_EQ("KeyboardWin32", Adapter().DescribePlayerDevices(0));
    PlugPad(1); // a pad nobody holds
    Manager().SetControlOwner(1);
    Manager().SetManualControllerType(CControllerManager::EMCT_PAD);
    auto* pPad = dynamic_cast<CParatrooperXBoxController*>(Manager().GetManualController());
    ASSERT_NE(pPad, nullptr);
    EXPECT_TRUE(pPad->IsValid()) << "the keyboard is the player's device";
    m_pParatrooper->SetSteering(0, 0.5f);
    VInputTestAccess::MoveStick(1, 1, -1.0f, 0.0f);
    Keys({LEFT}, true);
    Frames(1);
    ExpectValues(Steering(), {0.0f, 0.0f, 0.0f, 0.0f}, "no pad: 0");
}

// Steered by the player's keys, the paratrooper's canopy swing turns it about a point 4 below
// its origin along its up axis: that point stays where it is while the origin swings round it
// (a turn in place would keep the origin and move the point).
TEST_F(CParatrooperControllersTest, TheSteeredSwingTurnsTheParatrooperAboutAPointFourBelowIt)
{
    {
        CReportCapture reports;
        Manager().SetManualControllerType(CControllerManager::EMCT_KEYBOARD);
    }
    Manager().SetControlOwner(1);
    m_pParatrooper->SetPosition(OrvexVector3f(100.0f, 200.0f, 500.0f));
    Keys({RIGHT, UP}, true);
    Frames(3);
    ASSERT_GT(m_pParatrooper->GetSteering(0), 0.5f);
    ASSERT_GT(m_pParatrooper->GetSteering(1), 0.5f);
    CParatrooperControl* pControl = m_pParatrooper->GetControl();
    ASSERT_NE(pControl, nullptr);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const OrvexVector3f vOrigin = m_pParatrooper->GetPosition();
        const OrvexVector3f vUp = m_pParatrooper->GetUpDirection();
        const OrvexVector3f vPivot = vOrigin - vUp * CParatrooperControl::PIVOT_HEIGHT;
        pControl->UpdateSwing(DT);
        const OrvexVector3f vPivotAfter =
            m_pParatrooper->GetPosition() - m_pParatrooper->GetUpDirection() * CParatrooperControl::PIVOT_HEIGHT;
        EXPECT_NEAR((vPivotAfter - vPivot).Length(), 0.0f, 1e-3f) << "the point below stays";
        EXPECT_GT((m_pParatrooper->GetPosition() - vOrigin).Length(), 0.01f) << "the origin swings round it";
        EXPECT_NEAR((m_pParatrooper->GetUpDirection() - vUp).Length(),
                    (m_pParatrooper->GetPosition() - vOrigin).Length() / CParatrooperControl::PIVOT_HEIGHT, 1e-3f);
    }
    Keys({RIGHT, UP}, false);
}
