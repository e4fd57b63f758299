// From device input to signals: the pad's buttons, triggers and sticks, the keyboard, the
// joystick, the per-frame keyboard-and-mouse axes, the button information and the listeners'
// own removal.
#include "Tests/Game/VNManagers/InputAdapter/InputAdapterFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace InputAdapterTest;

namespace
{
typedef std::vector<std::string> TSignals;

// One row of the table: a pad button and the signals its press must raise, in order. The release
// is not listed because the test derives it.
struct SPadButtonCase
{
    int32_t m_iButton;
    TSignals m_vPressed;
};

// GoogleTest finds this by its name and the argument's type, and prints "button 5" for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const SPadButtonCase& c, std::ostream* pStream) { *pStream << "button " << c.m_iButton; }

class PadButtons : public CInputAdapterTest, public ::testing::WithParamInterface<SPadButtonCase>
{
};

// An input with a history: the value before, then the value now.
template <class TInput, class TValue>
void Change(TInput& input, TValue before, TValue now)
{
    // The order matters: the last value pushed is the current one and the one before it is the
    // previous, and the handlers compare the two to find a change.
    input.PushPrevState(before);
    input.PushPrevState(now);
}
} // namespace

// Runs once for each row, with a fresh adapter from the fixture. The handler is called directly,
// so no pad has to be plugged in and player 1 keeps the keyboard set.
TEST_P(PadButtons, RaiseTheirMenuSignalThenTheirGameSignal)
{
    const SPadButtonCase& c = GetParam();
    CSignalRecorder recorder(Adapter(), 0);
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(0);
    // The second field is the state, 0 for pressed and 1 for released, and it comes back as the
    // last character of the recorded text.
    player.OnPadButton({c.m_iButton, 0});
    EXPECT_EQ(c.m_vPressed, recorder.Take());
    player.OnPadButton({c.m_iButton, 1});
    // A release must give the same signals in the same order with only the state changed: "M3:0"
    // becomes "M3:1". An empty row stays empty.
    TSignals vReleased = c.m_vPressed;
    for (std::string& s : vReleased)
        s.back() = '1';
    EXPECT_EQ(vReleased, recorder.Take());
}

// Some buttons depart from the menu-then-game pair: 5 raises two menu signals, 11 only a game
// signal, 12 and 13 only a menu signal. Button 10 raises nothing here because the player's set is
// not a motion set.
INSTANTIATE_TEST_SUITE_P(Table, PadButtons,
                         ::testing::Values(SPadButtonCase{0, {"M3:0", "G8:0"}}, SPadButtonCase{1, {"M4:0", "G9:0"}},
                                           SPadButtonCase{2, {"M5:0", "G10:0"}}, SPadButtonCase{3, {"M6:0", "G11:0"}},
                                           SPadButtonCase{4, {"M7:0", "G2:0"}}, SPadButtonCase{5, {"M1:0", "M14:0"}},
                                           SPadButtonCase{6, {"M8:0", "G3:0"}}, SPadButtonCase{7, {"M2:0", "G7:0"}},
                                           SPadButtonCase{8, {"M9:0", "G5:0"}}, SPadButtonCase{9, {"M11:0", "G1:0"}},
                                           SPadButtonCase{10, {}}, SPadButtonCase{11, {"G6:0"}},
                                           SPadButtonCase{12, {"M13:0"}}, SPadButtonCase{13, {"M0:0"}}));

TEST_F(CInputAdapterTest, PadButtonTenBoostsOnlyInAMotionSet)
{
    CSignalRecorder recorder(Adapter(), 0);
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(0);
    // Kept so that the player's real set can be put back at the end.
    SDeviceSet* pHeld = player.GetDeviceSet();
    SDeviceSet motion;
    motion.m_iKind = CControllerManager::EMCT_OTHER;
    player.SetDeviceSet(&motion);
    player.OnPadButton({10, 0});
    EXPECT_EQ(TSignals{"G6:0"}, recorder.Take());
    // In a motion set stick 0 steers the rudder and the throttle.
    OrvexVector2f vValue(0.5f, 0.25f);
    OrvexVector2f vPrevious(0.0f, 0.0f);
    player.OnStick({&vValue, &vPrevious, 0});
    // The x value arrives with its sign turned, 0.5 as -0.50, while y passes unchanged. No menu,
    // axis or rotate signal comes with them.
    EXPECT_EQ((TSignals{"A0:-0.50", "A3:0.25"}), recorder.Take());
    // The motion set lives on this test's stack, so the player must let go of it before the
    // function returns.
    player.SetDeviceSet(pHeld);
}

TEST_F(CInputAdapterTest, TriggersCrossAtOneHalf)
{
    CSignalRecorder recorder(Adapter(), 0);
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(0);
    // The fields are the value now, the value before and the trigger. Reaching exactly 0.5 from
    // 0.4 is a press; 0.9 after 0.5 stays on the same side and raises nothing. Falling to 0.49 is
    // the release, and 0.2 after 0.49 is silent again. Trigger 1 has its own pair of signals.
    player.OnTrigger({0.5f, 0.4f, 0});
    player.OnTrigger({0.9f, 0.5f, 0});
    player.OnTrigger({0.49f, 0.9f, 0});
    player.OnTrigger({0.2f, 0.49f, 0});
    player.OnTrigger({0.7f, 0.1f, 1});
    EXPECT_EQ((TSignals{"M10:0", "G4:0", "M10:1", "G4:1", "M12:0", "G0:0"}), recorder.Take());
}

TEST_F(CInputAdapterTest, StickZeroGivesMenuDirectionsOnceAndEveryValueWithoutDeadZone)
{
    CSignalRecorder recorder(Adapter(), 0);
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(0);
    auto move = [&](float x, float y, float px, float py) {
        OrvexVector2f vValue(x, y);
        OrvexVector2f vPrevious(px, py);
        player.OnStick({&vValue, &vPrevious, 0});
    };
    // Crossing 0.75 raises the menu direction first, then the two game values and the two axes.
    move(0.9f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ((TSignals{"M6:0", "A2:0.90", "A1:0.00", "X0:0.90", "X1:0.00"}), recorder.Take());
    // The stick is still beyond the limit, so the menu press is not repeated, yet a y of only 0.01
    // is passed on as it is.
    move(0.9f, 0.01f, 0.9f, 0.0f);
    EXPECT_EQ((TSignals{"A2:0.90", "A1:0.01", "X0:0.90", "X1:0.01"}), recorder.Take());
    // 0.74 is just under the limit, so the direction is released, and only once.
    move(0.74f, 0.0f, 0.9f, 0.01f);
    EXPECT_EQ(1u, recorder.Count("M6:1"));
    recorder.Take();
    // Exactly 0.75 either way counts as beyond.
    move(-0.75f, 0.75f, 0.0f, 0.0f);
    TSignals vSignals = recorder.Take();
    // Only the first two entries are compared, the x direction before the y direction; the analog
    // values that follow are covered above.
    EXPECT_EQ((TSignals{"M5:0", "M3:0"}), TSignals(vSignals.begin(), vSignals.begin() + 2));
}

TEST_F(CInputAdapterTest, InvertingTurnsThePitchButNotTheMenuDirection)
{
    Profile(0).SetInvertYAxis(true);
    CSignalRecorder recorder(Adapter(), 0);
    OrvexVector2f vValue(0.0f, 1.0f);
    OrvexVector2f vPrevious(0.0f, 0.0f);
    Adapter().GetPlayer(0).OnStick({&vValue, &vPrevious, 0});
    // The stick pushed fully up still gives menu signal 3, while the pitch and the y axis turn
    // from 1.00 to -1.00.
    EXPECT_EQ((TSignals{"M3:0", "A2:0.00", "A1:-1.00", "X0:0.00", "X1:-1.00"}), recorder.Take());
}

TEST_F(CInputAdapterTest, StickOneRotatesTheMenuAndSteersRudderAndThrottle)
{
    CSignalRecorder recorder(Adapter(), 0);
    OrvexVector2f vValue(0.3f, -0.6f);
    OrvexVector2f vPrevious(0.0f, 0.0f);
    Adapter().GetPlayer(0).OnStick({&vValue, &vPrevious, 1});
    // Here x goes to R0 and A0 and y to R1 and A3, both with their signs kept, unlike stick 0 in a
    // motion set. The y of -0.60 raises no menu direction.
    EXPECT_EQ((TSignals{"R2:0.00", "R0:0.30", "R1:-0.60", "A0:0.30", "A3:-0.60"}), recorder.Take());
}

TEST_F(CInputAdapterTest, KeysRaiseMenuSignalsOnChangesOnly)
{
    CSignalRecorder recorder(Adapter(), 0);
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(0);
    // Each pair is a keyboard input and the menu signal it raises; -1 marks a key that must raise
    // none.
    const std::vector<std::pair<int32_t, int32_t>> keys = {
        {0, 9},   {2, 11},  {3, 8},  {4, 14}, {9, 28}, {10, 10}, {12, 12}, {21, 27}, {42, 7},  {45, 1},
        {46, 2},  {47, 15}, {58, 26}, {74, 3}, {75, 4}, {76, 5},  {77, 6},  {22, -1}, {25, -1}, {87, -1}};
    for (const auto& key : keys)
    {
        // A new input for each key, so no history carries over from the one before.
        IInputDeviceContext::CDigitalInput input;
        Change(input, 0, 1);
        player.OnKey({key.first, &input});
        const TSignals vExpected = key.second < 0 ? TSignals{} : TSignals{"M" + std::to_string(key.second) + ":0"};
        EXPECT_EQ(vExpected, recorder.Take()) << "key " << key.first;
    }
    // A value that did not change from 0 to 1 or back raises nothing.
    IInputDeviceContext::CDigitalInput held;
    Change(held, 1, 1);
    player.OnKey({45, &held});
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(CInputAdapterTest, JoystickInputs)
{
    CSignalRecorder recorder(Adapter(), 0);
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(0);
    IInputDeviceContext::CDigitalInput button;
    Change(button, 0, 1);
    player.OnJoystickDigital({1, &button});
    // A step from 1 to 2 counts as letting go: input 4 is expected with state 1, "M0:1".
    Change(button, 1, 2);
    player.OnJoystickDigital({4, &button});
    EXPECT_EQ((TSignals{"M6:0", "G11:0", "M0:1"}), recorder.Take());

    IInputDeviceContext::CAnalogInput axis(1.0f, -1.0f);
    // A move to -0.6 is enough for a menu press here, though stick 0 of a pad needs 0.75.
    Change(axis, 0.0f, -0.6f);
    player.OnJoystickAnalog({1, &axis});
    EXPECT_EQ((TSignals{"M4:0", "A1:-0.60", "X1:-0.60"}), recorder.Take());
    // The axis was already past one half, so no menu press comes. The rotate value fits the part
    // beyond one half, scaled to the full range with its sign turned: (0.8 - 0.5) / 0.5 = 0.60.
    Change(axis, -0.6f, -0.8f);
    player.OnJoystickAnalog({3, &axis});
    EXPECT_EQ((TSignals{"R2:0.60", "A3:-0.80"}), recorder.Take());
    // Coming from 0 this does cross one half, so M12 is raised, and the rotate value is -(0.6 -
    // 0.5) / 0.5 = -0.20.
    Change(axis, 0.0f, 0.6f);
    player.OnJoystickAnalog({3, &axis});
    EXPECT_EQ((TSignals{"M12:0", "R2:-0.20", "A3:0.60"}), recorder.Take());
}

TEST_F(CInputAdapterTest, RemovingAListenerLeavesAnotherListenersHandler)
{
    struct SListener
    {
        int m_iCalls = 0;
        void On(const CInputAdapter::SSignalEvent&) { ++m_iCalls; }
    } first, second;
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(1);
    // Slot 0 is used because pad button 13 raises menu signal 0 and nothing else.
    player.m_aMenuSignals[0].Bind(&first, &SListener::On);
    // A second listener takes the event over; the first one's late removal must not clear it.
    player.m_aMenuSignals[0].Bind(&second, &SListener::On);
    Adapter().RemoveSignalListener(0, 1, &first);
    player.OnPadButton({13, 0});
    EXPECT_EQ(0, first.m_iCalls);
    EXPECT_EQ(1, second.m_iCalls);
    // The listener now bound does clear the slot, so the release below reaches nobody and its
    // count stays at 1.
    Adapter().RemoveSignalListener(0, 1, &second);
    player.OnPadButton({13, 1});
    EXPECT_EQ(1, second.m_iCalls);
    // Removing a listener that was never bound does nothing.
    Adapter().RemoveSignalListener(0, 1, &first);
    EXPECT_EQ(nullptr, player.m_aMenuSignals[0].GetBoundObject());
}

TEST_F(CInputAdapterTest, KeyboardAndMouseAxesComeEveryFrameAndKeyAxesOnlyWhileHeld)
{
    Profile(0).SetControllerType(CControllerManager::EMCT_KEYBOARD_MOUSE);
    Profile(0).m_fMouseSensitivity = 2.0f;
    CSignalRecorder recorder(Adapter(), 0);
    CSignalRecorder second(Adapter(), 1);
    // Two frames show that the axes are sent again even when their value has not changed, unlike
    // the menu signals.
    Adapter().Update(0.016f);
    Adapter().Update(0.016f);
    // A still mouse: both axes 0 every frame. Player 2 holds the pad type: nothing.
    EXPECT_EQ((TSignals{"X0:0.00", "X1:0.00", "X0:0.00", "X1:0.00"}), recorder.Take());
    EXPECT_TRUE(second.Take().empty());
    // The cursor's move in the window's units comes back as pixels, y downwards: 80 pixels
    // right and 30 up in an 800 x 600 window.
    int32_t iX = 0;
    int32_t iY = 0;
    // The cursor moves from (0.1, 0.2) to (0.3, 0.3), and one unit is half the window: 0.2 * 800 /
    // 2 = 80 and 0.1 * 600 / 2 = 30, negative because pixels count downwards.
    CInputAdapter::MouseMovementInPixels(0.1f, 0.2f, 0.3f, 0.3f, 800, 600, iX, iY);
    EXPECT_EQ(80, iX);
    EXPECT_EQ(-30, iY);

    // With the keyboard alone the axes come from keys, and none is held, so the frame is silent.
    Profile(0).SetControllerType(CControllerManager::EMCT_KEYBOARD);
    Adapter().Update(0.016f);
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(CInputAdapterTest, EngineKeyCodesNameTheKeyboardsKeys)
{
    // The expected numbers run along the rows of a QWERTY keyboard: Q to P are 0 to 9, A to L 10
    // to 18, Z to M 19 to 25. The digits follow from '1' at 26, with '0' last at 35.
    EXPECT_EQ(10, CInputAdapter::KeyboardInputOfEngineKey('A'));
    EXPECT_EQ(12, CInputAdapter::KeyboardInputOfEngineKey('D'));
    EXPECT_EQ(1, CInputAdapter::KeyboardInputOfEngineKey('W'));
    EXPECT_EQ(25, CInputAdapter::KeyboardInputOfEngineKey('M'));
    EXPECT_EQ(26, CInputAdapter::KeyboardInputOfEngineKey('1'));
    EXPECT_EQ(35, CInputAdapter::KeyboardInputOfEngineKey('0'));
    EXPECT_EQ(74, CInputAdapter::KeyboardInputOfEngineKey(28));
    EXPECT_EQ(77, CInputAdapter::KeyboardInputOfEngineKey(31));
    EXPECT_EQ(45, CInputAdapter::KeyboardInputOfEngineKey(13));
    EXPECT_EQ(47, CInputAdapter::KeyboardInputOfEngineKey(110));
    // A code that names no known key gives -1.
    EXPECT_EQ(-1, CInputAdapter::KeyboardInputOfEngineKey(0));
    EXPECT_EQ(-1, CInputAdapter::KeyboardInputOfEngineKey(200));

    EXPECT_FALSE(Adapter().IsEngineKeyHeld('S'));
    VInputTestAccess::PressKey(VKeyboardControlOfLetter('S'));
    // The held state comes from the last read of the devices, so the press shows only after this
    // poll.
    Poll();
    EXPECT_TRUE(Adapter().IsEngineKeyHeld('S'));
    VInputTestAccess::ReleaseKey(VKeyboardControlOfLetter('S'));
    Poll();
}

TEST_F(CInputAdapterTest, KeysFromTheKeyboardDevice)
{
    // The keyboard is player 1's: Enter and F1 reach player 1's block.
    CSignalRecorder recorder(Adapter(), 0);
    VInputTestAccess::PressKey(CT_KB_ENTER);
    VInputTestAccess::PressKey(CT_KB_F1);
    Poll();
    VInputTestAccess::ReleaseKey(CT_KB_ENTER);
    VInputTestAccess::ReleaseKey(CT_KB_F1);
    Poll();
    TSignals vSignals = recorder.Take();
    // Both keys change within one poll, so their order is not tested. As text "M15" sorts before
    // "M1:", because '5' comes before ':'.
    std::sort(vSignals.begin(), vSignals.end());
    EXPECT_EQ((TSignals{"M15:0", "M15:1", "M1:0", "M1:1"}), vSignals);
}

TEST_F(CInputAdapterTest, ButtonInformationFromTheKeyboardAndPads)
{
    CButtonRecorder buttons(Adapter());
    PlugPad(0);
    VInputTestAccess::PressKey(CT_KB_ENTER);
    VInputTestAccess::PressPadControl(0, CT_PAD_START);
    // The direction pad's up and the mouse's click reach the listener but are no button.
    VInputTestAccess::PressPadControl(0, CT_PAD_UP);
    VInputTestAccess::SetMouseButton(CT_MOUSE_LEFT_BUTTON, true);
    Poll();
    VInputTestAccess::ReleaseKey(CT_KB_ENTER);
    Poll();
    TSignals vButtons = buttons.Take();
    std::sort(vButtons.begin(), vButtons.end());
    // The pad belongs to nobody, as player 2 is not active, so its start button is told with
    // player -1. Enter belongs to the keyboard's owner, player 0, and is told on both press and
    // release.
    EXPECT_EQ((TSignals{"B0:0 player -1", "B1:0 player 0", "B1:1 player 0"}), vButtons);
    VInputTestAccess::SetMouseButton(CT_MOUSE_LEFT_BUTTON, false);
}
