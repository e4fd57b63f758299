// The 3D engine's input layer: pad activity, input maps with dead zones, motors, the cursor
// and the table from this machine's key codes to engine controls.
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputDevice.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"
#include "Platform/Vision/Input/InputMap.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Vision/Input/LinuxKeyTable.h"
#include "Platform/Vision/Input/Mouse.h"
#include "Tests/Support/ParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#if __has_include(<linux/input-event-codes.h>)
#include <linux/input-event-codes.h>
#define SKARROW_HAS_EVDEV_CODES 1
#endif

namespace
{
// Fixture for the tests that touch devices. Pads, keyboard, mouse and cursor are reached through
// static calls and so are shared by the whole process. The reset on both sides keeps a key held or
// a pad plugged by one test out of the next, and also clears up after a test that stopped at a
// failed ASSERT.
class InputLayerTest : public ::testing::Test
{
protected:
    void SetUp() override { VInputTestAccess::Reset(); }
    void TearDown() override { VInputTestAccess::Reset(); }
};

TEST_F(InputLayerTest, PadIsActiveOnlyWhenPluggedAndThePadLayerIsStarted)
{
    IVJoypad* pPad = VInputDeviceManagerPC::GetPad(2);
    ASSERT_NE(pPad, nullptr);
    // Plugged in before Init on purpose: the false results that follow are then owed to the layer
    // not being started, not to an empty port.
    VInputTestAccess::PlugPad(2);
    EXPECT_FALSE(pPad->IsActive()) << "before Init";

    EXPECT_FALSE(VInputDeviceManagerPC::IsInitialized());
    VInputDeviceManagerPC::EnsurePadsInitializedAndActive();  // too early: ignored
    EXPECT_FALSE(pPad->IsActive());

    EXPECT_TRUE(VInputDeviceManagerPC::Init(2, 2, true, true, true));
    EXPECT_TRUE(VInputDeviceManagerPC::IsInitialized());
    EXPECT_FALSE(pPad->IsActive()) << "pad layer not started yet";
    // The same call as the ignored one above; it counts now because Init has run. The order a
    // caller must keep is Init first, then this.
    VInputDeviceManagerPC::EnsurePadsInitializedAndActive();
    EXPECT_TRUE(pPad->IsActive());
    EXPECT_FALSE(VInputDeviceManagerPC::GetPad(1)->IsActive()) << "nothing plugged into port 1";

    // Pulling the pad shows at once through the pointer fetched at the start, with no further call
    // to the manager.
    VInputTestAccess::UnplugPad(2);
    EXPECT_FALSE(pPad->IsActive());

    // Init's arguments can be read back as they were passed. The count of 1 shows that the two
    // calls that start the pads did not run Init again.
    const VInputDeviceManagerPC::SInitArguments args = VInputDeviceManagerPC::GetInitArguments();
    EXPECT_EQ(args.m_iKeyboardBufferSize, 2);
    EXPECT_EQ(args.m_iMouseBufferSize, 2);
    EXPECT_TRUE(args.m_bKeyboard && args.m_bMouse && args.m_bPads);
    EXPECT_EQ(VInputDeviceManagerPC::GetInitCount(), 1);
}

TEST_F(InputLayerTest, PadPortsOutsideZeroToThreeDoNotExist)
{
    // One below the range, one just above it and one far off. Callers that take a port number from
    // elsewhere must check for null.
    for (int i : {-1, 4, 100})
        EXPECT_EQ(VInputDeviceManagerPC::GetPad(i), nullptr) << i;
    for (int i = 0; i < VInputDeviceManagerPC::MAX_PADS; ++i)
        EXPECT_EQ(VInputDeviceManagerPC::GetPad(i)->GetPadIndex(), i);
    VInputTestAccess::PlugPad(7);  // ignored, no crash
    EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(7, 0), 0);
}

// One reading of a trigger through a map: the raw value, the dead zone and inversion it is mapped
// with, and the value the map must give back.
struct SDeadZoneCase
{
    float m_fFed;
    float m_fDeadZone;
    bool m_bInvert;
    float m_fRead;
};

// InputLayerTest already brings in testing::Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class InputMapDeadZoneTest : public InputLayerTest, public ::testing::WithParamInterface<SDeadZoneCase>
{
};

TEST_P(InputMapDeadZoneTest, ValueThroughTheMap)
{
    const SDeadZoneCase& c = GetParam();
    IVJoypad& pad = *VInputDeviceManagerPC::GetPad(0);
    // One control with one alternative: the -1 below, which asks for a free alternative, can then
    // be answered with 0 alone.
    VInputMap map(1, 1);
    ASSERT_EQ(map.MapInputDeviceControlValue(0, -1, pad, CT_PAD_LEFT_TRIGGER, c.m_fDeadZone, nullptr, c.m_bInvert), 0);
    // Fed after the mapping was made, so the map has to read the pad when asked and cannot rely on
    // a value taken at mapping time.
    VInputTestAccess::PressTrigger(0, 0, c.m_fFed);
    EXPECT_FLOAT_EQ(map.GetValue(0), c.m_fRead);
}

// A value below the dead zone reads as 0, one on or above it passes unscaled: 0.5 with a zone of
// 0.2 stays 0.5 and does not become (0.5 - 0.2) / 0.8 = 0.375. Fed values are held to 0 to 1
// first, so 1.7 reads 1 and -0.4 reads 0, and NaN reads 0 as well. Inversion gives 1 - 0.25 =
// 0.75.
INSTANTIATE_TEST_SUITE_P(Cases, InputMapDeadZoneTest,
                         ::testing::Values(SDeadZoneCase{0.0f, 0.2f, false, 0.0f},
                                           SDeadZoneCase{0.1f, 0.2f, false, 0.0f},    // resting slightly off
                                           SDeadZoneCase{0.19f, 0.2f, false, 0.0f},
                                           SDeadZoneCase{0.2f, 0.2f, false, 0.2f},    // at the edge: passes
                                           SDeadZoneCase{0.5f, 0.2f, false, 0.5f},    // not rescaled
                                           SDeadZoneCase{1.0f, 0.2f, false, 1.0f},
                                           SDeadZoneCase{1.7f, 0.2f, false, 1.0f},    // fed values clamp
                                           SDeadZoneCase{-0.4f, 0.2f, false, 0.0f},
                                           SDeadZoneCase{std::numeric_limits<float>::quiet_NaN(), 0.2f, false, 0.0f},
                                           SDeadZoneCase{0.1f, 0.0f, false, 0.1f},
                                           SDeadZoneCase{0.25f, 0.2f, true, 0.75f}),
                         [](const ::testing::TestParamInfo<SDeadZoneCase>& info) {
                             // Googletest takes letters, digits and underscores in these names and
                             // wants each name once in the suite, so a new row must differ in fed
                             // value, dead zone or inversion.
                             return "Fed" + TestSupport::NumberName(info.param.m_fFed) + "DeadZone" +
                                    TestSupport::NumberName(info.param.m_fDeadZone) + (info.param.m_bInvert ? "Inverted" : "");
                         });

TEST_F(InputLayerTest, MapAlternativesAndRanges)
{
    VKeyboardPC& keyboard = VInputDeviceManagerPC::GetKeyboard();
    VInputMap map(2, 2);
    // A start value that no call returns, so the check for 0 proves that the result was written
    // through the pointer.
    int iResult = 99;
    EXPECT_EQ(map.MapInputDeviceControlValue(0, -1, keyboard, CT_KB_ENTER, 0.2f, &iResult), 0);
    EXPECT_EQ(iResult, 0);
    // With -1 the map picks the lowest free alternative: Enter took 0, Space takes 1, and Tab
    // finds none left. The return value and the optional out value agree, also on failure.
    EXPECT_EQ(map.MapInputDeviceControlValue(0, -1, keyboard, CT_KB_SPACE, 0.2f), 1);
    EXPECT_EQ(map.MapInputDeviceControlValue(0, -1, keyboard, CT_KB_TAB, 0.2f, &iResult), -1) << "no free alternative";
    EXPECT_EQ(iResult, -1);
    EXPECT_EQ(map.MapInputDeviceControlValue(2, -1, keyboard, CT_KB_TAB, 0.2f), -1) << "index out of range";
    // Control 1 exists but has the alternatives 0 and 1 only. The refused call leaves it unbound,
    // which the read of control 1 near the end relies on.
    EXPECT_EQ(map.MapInputDeviceControlValue(1, 2, keyboard, CT_KB_TAB, 0.2f), -1) << "alternative out of range";

    // Either alternative presses control 0.
    VInputTestAccess::PressKey(CT_KB_SPACE);
    EXPECT_FLOAT_EQ(map.GetValue(0), 1.0f);
    VInputTestAccess::ReleaseKey(CT_KB_SPACE);
    EXPECT_FLOAT_EQ(map.GetValue(0), 0.0f);

    // Replacing alternative 1 drops the space key.
    EXPECT_EQ(map.MapInputDeviceControlValue(0, 1, keyboard, CT_KB_TAB, 0.2f), 1);
    // Space stays held from here to the end. The 0 that follows shows its binding is gone, and the
    // later 1 can come from Tab alone.
    VInputTestAccess::PressKey(CT_KB_SPACE);
    EXPECT_FLOAT_EQ(map.GetValue(0), 0.0f);
    VInputTestAccess::PressKey(CT_KB_TAB);
    EXPECT_FLOAT_EQ(map.GetValue(0), 1.0f);

    // Tab is still held, so a reading of 0 after this can only mean that the binding went.
    map.UnmapControl(0);
    EXPECT_FLOAT_EQ(map.GetValue(0), 0.0f);
    EXPECT_FLOAT_EQ(map.GetValue(1), 0.0f) << "unbound";
    // Reading with an index out of range gives 0, unlike mapping, which reports -1; a reader
    // cannot tell a bad index from a control at rest.
    EXPECT_FLOAT_EQ(map.GetValue(-1), 0.0f);
    EXPECT_FLOAT_EQ(map.GetValue(5), 0.0f);
    EXPECT_FLOAT_EQ(keyboard.GetControlValue(CT_KB_CONTROL_COUNT), 0.0f) << "no such control";
}

// A stick position, the ids of that stick's four direction controls and the value expected from
// each, in the order up, down, left, right.
struct SStickCase
{
    int m_iStick;
    // Positive x is right and positive y is up, both from -1 to 1 in these cases.
    float m_fX, m_fY;
    int m_iUp, m_iDown, m_iLeft, m_iRight;
    float m_fUp, m_fDown, m_fLeft, m_fRight;
};

// Each signed axis is split over two controls that do not go negative: y = -0.75 reads as down
// 0.75 and up 0, x = 0.25 as right 0.25 and left 0.
TEST_F(InputLayerTest, SticksFeedTheirFourDirections)
{
    const SStickCase cases[] = {
        {0, 0.5f, 0.0f, CT_PAD_LEFT_STICK_UP, CT_PAD_LEFT_STICK_DOWN, CT_PAD_LEFT_STICK_LEFT, CT_PAD_LEFT_STICK_RIGHT,
         0.0f, 0.0f, 0.0f, 0.5f},
        {0, -1.0f, 1.0f, CT_PAD_LEFT_STICK_UP, CT_PAD_LEFT_STICK_DOWN, CT_PAD_LEFT_STICK_LEFT, CT_PAD_LEFT_STICK_RIGHT,
         1.0f, 0.0f, 1.0f, 0.0f},
        {1, 0.25f, -0.75f, CT_PAD_RIGHT_STICK_UP, CT_PAD_RIGHT_STICK_DOWN, CT_PAD_RIGHT_STICK_LEFT,
         CT_PAD_RIGHT_STICK_RIGHT, 0.0f, 0.75f, 0.0f, 0.25f},
    };
    const IVJoypad& pad = *VInputDeviceManagerPC::GetPad(3);
    // There is no reset between the cases, so the second one also proves that the 0.5 to the right
    // left by the first goes back to 0 when the stick moves left.
    for (const SStickCase& c : cases)
    {
        VInputTestAccess::MoveStick(3, c.m_iStick, c.m_fX, c.m_fY);
        EXPECT_FLOAT_EQ(pad.GetControlValue(c.m_iUp), c.m_fUp);
        EXPECT_FLOAT_EQ(pad.GetControlValue(c.m_iDown), c.m_fDown);
        EXPECT_FLOAT_EQ(pad.GetControlValue(c.m_iLeft), c.m_fLeft);
        EXPECT_FLOAT_EQ(pad.GetControlValue(c.m_iRight), c.m_fRight);
    }
}

TEST_F(InputLayerTest, MotorsRunUntilStoppedOrTheLostPadIsReset)
{
    IVJoypad& pad = *VInputDeviceManagerPC::GetPad(1);
    // One call sets both motors and counts as one. Port 1 is not plugged in here; speeds and
    // controls are kept for it all the same.
    pad.SetMotorSpeed(65535, 1000);
    EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(1, 0), 65535);
    EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(1, 1), 1000);
    EXPECT_EQ(VInputTestAccess::GetPadMotorCallCount(1), 1);

    // Gives the reset a held control to clear, besides the two running motors.
    VInputTestAccess::PressPadControl(1, CT_PAD_A);
    pad.Reset();
    EXPECT_EQ(pad.GetMotorSpeed(0), 0);
    EXPECT_EQ(pad.GetMotorSpeed(1), 0);
    EXPECT_FLOAT_EQ(pad.GetControlValue(CT_PAD_A), 0.0f);
    EXPECT_EQ(VInputTestAccess::GetPadResetCount(1), 1);
    EXPECT_EQ(pad.GetMotorSpeed(2), 0) << "only two motors";
}

TEST_F(InputLayerTest, CursorAndMouseButtons)
{
    // The cursor position is read from Vision::Mouse, the buttons from the device manager's mouse.
    // The test access feeds both, and its reset must clear both.
    VInputTestAccess::SetMouseCursor(320.0f, 10.5f);
    EXPECT_FLOAT_EQ(Vision::Mouse.GetX(), 320.0f);
    EXPECT_FLOAT_EQ(Vision::Mouse.GetY(), 10.5f);
    VInputTestAccess::SetMouseButton(CT_MOUSE_RIGHT_BUTTON, true);
    EXPECT_FLOAT_EQ(VInputDeviceManagerPC::GetMouse().GetControlValue(CT_MOUSE_RIGHT_BUTTON), 1.0f);
    EXPECT_FLOAT_EQ(VInputDeviceManagerPC::GetMouse().GetControlValue(CT_MOUSE_LEFT_BUTTON), 0.0f);

    VInputTestAccess::Reset();
    EXPECT_FLOAT_EQ(Vision::Mouse.GetX(), 0.0f);
    EXPECT_FLOAT_EQ(VInputDeviceManagerPC::GetMouse().GetControlValue(CT_MOUSE_RIGHT_BUTTON), 0.0f);
}

// Without the fixture, since the table is looked up and no device is pressed.
TEST(LinuxKeyTableTest, EveryKeyMapsToADistinctKeyboardControl)
{
    int iCount = 0;
    const VLinuxKeyMapping* pTable = VGetLinuxKeyTable(iCount);
    // Stops here on an empty table, where the loop below would check nothing.
    ASSERT_GT(iCount, 0);
    std::set<int> codes;
    std::set<int> controls;
    for (int i = 0; i < iCount; ++i)
    {
        EXPECT_GE(pTable[i].m_iControl, CT_KB_FIRST) << pTable[i].m_szName;
        EXPECT_LE(pTable[i].m_iControl, CT_KB_LAST) << pTable[i].m_szName;
        // The second member of insert's result is false when the value was there already. Two rows
        // with one code would make the lookup depend on their order, and two codes for one control
        // would let releasing one key undo the other.
        EXPECT_TRUE(codes.insert(pTable[i].m_iLinuxKeyCode).second) << "code twice: " << pTable[i].m_szName;
        EXPECT_TRUE(controls.insert(pTable[i].m_iControl).second) << "control twice: " << pTable[i].m_szName;
        EXPECT_EQ(VKeyboardControlFromLinuxKey(pTable[i].m_iLinuxKeyCode), pTable[i].m_iControl);
    }
    // Every letter, digit and function key is there.
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(controls.count(VKeyboardControlOfLetter(c)), 1u) << c;
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_EQ(controls.count(VKeyboardControlOfDigit(c)), 1u) << c;
    // Counts through the ids, so the function key controls must stay consecutive from F1 to F12;
    // the keypad loop below asks the same of its digits.
    for (int i = CT_KB_F1; i <= CT_KB_F12; ++i)
        EXPECT_EQ(controls.count(i), 1u) << i;
    for (int i = CT_KB_KP_0; i <= CT_KB_KP_9; ++i)
        EXPECT_EQ(controls.count(i), 1u) << i;
    EXPECT_EQ(VKeyboardControlFromLinuxKey(0), -1);
    EXPECT_EQ(VKeyboardControlFromLinuxKey(84), -1) << "no key has this code";
    // Linux numbers keys and mouse buttons in one code space, 0x110 being the left button, so the
    // key lookup has to refuse it rather than give back a keyboard control.
    EXPECT_EQ(VKeyboardControlFromLinuxKey(0x110), -1) << "a mouse button is no key";
}

#ifdef SKARROW_HAS_EVDEV_CODES
// Built where the kernel's header is found. It holds the table against the names from that header,
// which the table's own consistency test cannot do.
TEST(LinuxKeyTableTest, AgreesWithTheKernelsKeyNames)
{
    // The samples sit where the kernel's order departs from a plain count: letters follow the
    // keyboard's rows, 0 comes after 9, and F11 does not follow F10. The engine's function keys do
    // run on, so F10 is F1 + 9.
    const struct
    {
        int m_iCode;
        int m_iControl;
    } cases[] = {
        {KEY_ESC, CT_KB_ESCAPE},     {KEY_ENTER, CT_KB_ENTER},   {KEY_SPACE, CT_KB_SPACE},
        {KEY_Q, VKeyboardControlOfLetter('Q')}, {KEY_A, CT_KB_A}, {KEY_Z, CT_KB_Z},
        {KEY_M, VKeyboardControlOfLetter('M')}, {KEY_1, CT_KB_1}, {KEY_0, CT_KB_0},
        {KEY_9, CT_KB_9},            {KEY_F1, CT_KB_F1},         {KEY_F10, CT_KB_F1 + 9},
        {KEY_F11, CT_KB_F1 + 10},    {KEY_F12, CT_KB_F12},       {KEY_UP, CT_KB_UP},
        {KEY_DOWN, CT_KB_DOWN},      {KEY_LEFT, CT_KB_LEFT},     {KEY_RIGHT, CT_KB_RIGHT},
        {KEY_LEFTALT, CT_KB_LALT},   {KEY_RIGHTCTRL, CT_KB_RCTRL}, {KEY_LEFTSHIFT, CT_KB_LSHIFT},
        {KEY_KP0, CT_KB_KP_0},       {KEY_KP7, CT_KB_KP_0 + 7},  {KEY_KPENTER, CT_KB_KP_ENTER},
        {KEY_KPSLASH, CT_KB_KP_DIVIDE}, {KEY_HOME, CT_KB_HOME},  {KEY_PAGEDOWN, CT_KB_PAGEDOWN},
        {KEY_DELETE, CT_KB_DELETE},  {KEY_GRAVE, CT_KB_GRAVE},   {KEY_BACKSPACE, CT_KB_BACKSPACE},
        {KEY_PAUSE, CT_KB_PAUSE},    {KEY_LEFTMETA, CT_KB_LWIN}, {KEY_102ND, CT_KB_OEM_102},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VKeyboardControlFromLinuxKey(c.m_iCode), c.m_iControl) << c.m_iCode;
    EXPECT_EQ(VMouseControlFromLinuxButton(BTN_LEFT), CT_MOUSE_LEFT_BUTTON);
    EXPECT_EQ(VMouseControlFromLinuxButton(BTN_RIGHT), CT_MOUSE_RIGHT_BUTTON);
    EXPECT_EQ(VMouseControlFromLinuxButton(BTN_MIDDLE), CT_MOUSE_MIDDLE_BUTTON);
    // A button without an engine control gives -1, as an unknown key does.
    EXPECT_EQ(VMouseControlFromLinuxButton(BTN_SIDE), -1);
}
#endif

TEST_F(InputLayerTest, LinuxKeysPressEngineKeys)
{
    const VKeyboardPC& keyboard = VInputDeviceManagerPC::GetKeyboard();
    // The code goes through the key table and the return value tells whether it was found there.
    // The device then reads 1 or 0 just as for an engine key pressed directly.
    EXPECT_TRUE(VInputTestAccess::PressLinuxKey(28));  // Enter
    EXPECT_FLOAT_EQ(keyboard.GetControlValue(CT_KB_ENTER), 1.0f);
    EXPECT_TRUE(VInputTestAccess::ReleaseLinuxKey(28));
    EXPECT_FLOAT_EQ(keyboard.GetControlValue(CT_KB_ENTER), 0.0f);
    EXPECT_FALSE(VInputTestAccess::PressLinuxKey(240)) << "unknown key code";
}
}  // namespace
