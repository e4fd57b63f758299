// The keyboard's 88 keys through the engine's control table, and the mouse: the cursor across
// the screen, button events and the short click.
#include "OrvexEngine/Implementation/Input/KeyboardWin32ContextVisionImpl.h"
#include "OrvexEngine/Interface/Input/KeyboardWin32.h"
#include "OrvexEngine/Interface/Input/MouseWin32.h"
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Vision/Input/LinuxKeyTable.h"
#include "Platform/Vision/VisAppConfig.h"
#include "Platform/Vision/VisionApp.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/EventLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Subscribes one handler to every digital input of a context and logs each change as
// "index=value", so a test can compare whole event sequences. Declare it after the keyboard it
// listens to: it is then destroyed first and can still unsubscribe from a live context.
class CKeyListener
{
public:
    explicit CKeyListener(IInputDeviceContext& context) : m_Context(context)
    {
        for (int i = 0; i < context.GetDigitalInputsCount(); ++i)
            context.GetDigitalInputFunctors(i)->Add(this, &CKeyListener::OnKey);
    }
    ~CKeyListener()
    {
        for (int i = 0; i < m_Context.GetDigitalInputsCount(); ++i)
            m_Context.GetDigitalInputFunctors(i)->Remove(this, &CKeyListener::OnKey);
    }
    void OnKey(const IInputDeviceContext::SDigitalInputStateChangeInfo& info)
    {
        m_Log.Add(std::to_string(info.m_iIndex) + "=" + std::to_string(info.m_pInput->GetValue()));
    }
    // The tests below rely on each call returning just what was logged since the one before.
    std::vector<std::string> Take() { return m_Log.Take(); }

private:
    IInputDeviceContext& m_Context;
    CEventLog m_Log;
};

class KeyboardTest : public ::testing::Test
{
protected:
    // Key states are set through static calls and so outlive a keyboard object. Resetting on both
    // sides keeps a key left down by one test from firing in the next.
    void SetUp() override { VInputTestAccess::Reset(); }
    void TearDown() override { VInputTestAccess::Reset(); }
};

// Presses keys by way of the same table the keyboard reads, so this proves that each entry drives
// its own index and nothing else. Two keys sharing a control would log two events for one press
// and fail the comparison.
TEST_F(KeyboardTest, EveryKeyReadsItsOwnEngineControl)
{
    CKeyboardWin32 keyboard;
    EXPECT_EQ(keyboard.GetName(), "KeyboardWin32");
    CKeyListener listener(*keyboard.GetContext());
    for (int iKey = 0; iKey < CKeyboard::Context::KEYS_COUNT; ++iKey)
    {
        SCOPED_TRACE(iKey);
        const int iControl = CKeyboardWin32ContextVisionImpl::kEngineKeyControls[iKey];
        VInputTestAccess::PressKey(iControl);
        // Pressing only sets the engine's state; the event fires when Update reads it.
        keyboard.Update(0.016f);
        EXPECT_EQ(listener.Take(), (std::vector<std::string>{std::to_string(iKey) + "=1"}));
        VInputTestAccess::ReleaseKey(iControl);
        keyboard.Update(0.016f);
        EXPECT_EQ(listener.Take(), (std::vector<std::string>{std::to_string(iKey) + "=0"}));
    }
}

// The keys the game's menus name, by this machine's key codes (evdev).
struct SNamedKey
{
    int m_iKey;
    int m_iLinuxKeyCode;
    const char* m_szName;
};

// The expected indices are written out by hand here. Two entries swapped in kEngineKeyControls
// would still pass the test above, but fail this one.
TEST_F(KeyboardTest, TheKeysTheMenusNameAreTheRightPhysicalKeys)
{
    const SNamedKey cases[] = {
        {0, 16, "Q"},      {2, 18, "E"},      {3, 19, "R"},      {4, 20, "T"},       {9, 25, "P"},
        {10, 30, "A"},     {12, 32, "D"},     {21, 46, "C"},     {22, 47, "V"},      {25, 50, "M"},
        {26, 2, "1"},      {35, 11, "0"},     {45, 28, "Enter"}, {46, 1, "Escape"},  {47, 59, "F1"},
        {58, 88, "F12"},   {59, 82, "KP0"},   {68, 73, "KP9"},   {74, 103, "Up"},    {75, 108, "Down"},
        {76, 105, "Left"}, {77, 106, "Right"}, {44, 57, "Space"},
    };
    CKeyboardWin32 keyboard;
    CKeyListener listener(*keyboard.GetContext());
    for (const SNamedKey& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        ASSERT_TRUE(VInputTestAccess::PressLinuxKey(c.m_iLinuxKeyCode));
        keyboard.Update(0.016f);
        EXPECT_EQ(listener.Take(), (std::vector<std::string>{std::to_string(c.m_iKey) + "=1"}));
        VInputTestAccess::ReleaseLinuxKey(c.m_iLinuxKeyCode);
        keyboard.Update(0.016f);
        // Throws the release event away, so that the next case sees its own press alone.
        listener.Take();
    }
}

// Searches the Linux key table for each key's engine control. A failure names both the key index
// and the control that has no entry.
TEST_F(KeyboardTest, EveryKeyCanBeTypedOnThisMachine)
{
    int iCount = 0;
    const VLinuxKeyMapping* pTable = VGetLinuxKeyTable(iCount);
    for (int iKey = 0; iKey < CKeyboard::Context::KEYS_COUNT; ++iKey)
    {
        const int iControl = CKeyboardWin32ContextVisionImpl::kEngineKeyControls[iKey];
        bool bFound = false;
        for (int i = 0; i < iCount && !bFound; ++i)
            bFound = pTable[i].m_iControl == iControl;
        EXPECT_TRUE(bFound) << "key " << iKey << " (engine control " << iControl << ")";
    }
}

struct SThresholdCase
{
    float m_fValue;
    int m_iPressed;
};

// The threshold is exclusive: 0.5 still reads 0, while 0.51 reads 1.
TEST_F(KeyboardTest, AKeyIsPressedAboveHalfWay)
{
    const SThresholdCase cases[] = {{0.1f, 0}, {0.3f, 0}, {0.5f, 0}, {0.51f, 1}, {1.0f, 1}};
    for (const SThresholdCase& c : cases)
    {
        SCOPED_TRACE(c.m_fValue);
        // Each case gets fresh input state and a new keyboard, so a value from the case before
        // cannot count as the previous state.
        VInputTestAccess::Reset();
        CKeyboardWin32 keyboard;
        VInputTestAccess::SetKeyValue(CT_KB_ENTER, c.m_fValue);
        keyboard.Update(0.016f);
        // 45 is the index of Enter, the key whose control was set above.
        EXPECT_EQ(keyboard.GetContext()->GetDigitalInput(45)->GetValue(), c.m_iPressed);
    }
}

// Events fire on changes, not on reads. The step of the read that notices a change still counts
// towards the old state: the press is seen at the first update, four more steps and the releasing
// one make 5 x 0.1 = 0.5 s held, and the last update gives 0.1 s in the released state.
TEST_F(KeyboardTest, AHeldKeyFiresOnceDownAndOnceUp)
{
    CKeyboardWin32 keyboard;
    CKeyListener listener(*keyboard.GetContext());
    VInputTestAccess::PressKey(CT_KB_LEFT);
    for (int i = 0; i < 5; ++i)
        keyboard.Update(0.1f);
    VInputTestAccess::ReleaseKey(CT_KB_LEFT);
    keyboard.Update(0.1f);
    keyboard.Update(0.1f);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"76=1", "76=0"}));
    const IInputDeviceContext::CDigitalInput& key = *keyboard.GetContext()->GetDigitalInput(76);
    EXPECT_NEAR(key.GetPrevStateTime(0), 0.5f, 1e-5f) << "held for five reads";
    EXPECT_NEAR(key.GetTimeInState(), 0.1f, 1e-6f);
}

// The analog count is 0, yet the accessors return one shared object for every index tried,
// negative ones included, so callers get no null here. Update leaves that object alone, even its
// time.
TEST_F(KeyboardTest, TheKeyboardHasOneInertAnalogInputForAnyIndex)
{
    CKeyboardWin32 keyboard;
    IInputDeviceContext& context = *keyboard.GetContext();
    EXPECT_EQ(context.GetAnalogInputsCount(), 0);
    EXPECT_EQ(context.GetDigitalInputsCount(), 88);
    IInputDeviceContext::CAnalogInput* pInput = context.GetAnalogInput(0);
    ASSERT_NE(pInput, nullptr);
    EXPECT_EQ(context.GetAnalogInput(5), pInput);
    EXPECT_EQ(context.GetAnalogInput(-3), pInput);
    EXPECT_EQ(context.GetAnalogInputFunctors(7), context.GetAnalogInputFunctors(0));
    keyboard.Update(1.0f);
    EXPECT_FLOAT_EQ(pInput->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(pInput->GetTimeInState(), 0.0f) << "never read";
    // Digital inputs do check the index: the last key is 87, so 88 gives null.
    EXPECT_EQ(context.GetDigitalInput(88), nullptr);
}

// Logs mouse events as "button:state" from the single list that serves all buttons. In the tests
// state 0 is down, 1 is up and 2 is the short click. As with the key listener, it must go before
// the mouse it is registered with.
class CMouseListener
{
public:
    explicit CMouseListener(CMouseWin32& mouse) : m_Mouse(mouse) { mouse.GetMouseFunctors()->Add(this, &CMouseListener::OnMouse); }
    ~CMouseListener() { m_Mouse.GetMouseFunctors()->Remove(this, &CMouseListener::OnMouse); }
    void OnMouse(const CMouseWin32::SMouseEventInfo& info)
    {
        // The mouse must store its new position before it fires events; otherwise a handler asking
        // the mouse would get a different point from the one in the event.
        EXPECT_EQ(info.m_pPosition->x, m_Mouse.GetPosition().x);
        EXPECT_EQ(info.m_pPosition->y, m_Mouse.GetPosition().y);
        m_Log.Add(std::to_string(info.m_iButton) + ":" + std::to_string(info.m_iState));
    }
    std::vector<std::string> Take() { return m_Log.Take(); }

private:
    CMouseWin32& m_Mouse;
    CEventLog m_Log;
};

class MouseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        VInputTestAccess::Reset();
    }
    void TearDown() override
    {
        VInputTestAccess::Reset();
        VisionTestAccess::ResetEngine();
    }
};

struct SCursorCase
{
    float m_fPixelX, m_fPixelY;
    float m_fX, m_fY;
};

// The cases fit x = 2 * px / width - 1 and y = 1 - 2 * py / height. For pixel (200, 450) on 800 x
// 600 that gives 400 / 800 - 1 = -0.5 and 1 - 900 / 600 = -0.5.
TEST_F(MouseTest, TheCursorSpansMinusOneToOneAcrossTheScreenWithYUp)
{
    VisionApp_cl app("InputTest");
    VisAppConfig_cl config(800, 600);
    // The screen size comes from this config, so the engine has to be up before the first Update.
    ASSERT_TRUE(app.InitEngine(&config));
    const SCursorCase cases[] = {
        {400.0f, 300.0f, 0.0f, 0.0f},   // centre
        {0.0f, 0.0f, -1.0f, 1.0f},      // top-left
        {800.0f, 600.0f, 1.0f, -1.0f},  // bottom-right
        {200.0f, 450.0f, -0.5f, -0.5f},
        {800.0f, 0.0f, 1.0f, 1.0f},
    };
    CMouseWin32 mouse;
    for (const SCursorCase& c : cases)
    {
        VInputTestAccess::SetMouseCursor(c.m_fPixelX, c.m_fPixelY);
        mouse.Update(0.016f);
        EXPECT_FLOAT_EQ(mouse.GetPosition().x, c.m_fX) << c.m_fPixelX;
        EXPECT_FLOAT_EQ(mouse.GetPosition().y, c.m_fY) << c.m_fPixelY;
    }
    app.DeInitEngine();
}

// The engine is not initialised here, so there is no screen size to scale by, and pixel (123, 45)
// must still give (0, 0).
TEST_F(MouseTest, WithoutAVideoModeTheCursorStaysInTheCentre)
{
    CMouseWin32 mouse;
    VInputTestAccess::SetMouseCursor(123.0f, 45.0f);
    mouse.Update(0.016f);
    EXPECT_FLOAT_EQ(mouse.GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(mouse.GetPosition().y, 0.0f);
}

struct SClickCase
{
    std::vector<float> m_vHeldReads;  // s, the reads while the button is down, the last one releasing it
    bool m_bShortClick;
};

TEST_F(MouseTest, AClickOfAtMostTwoHundredthsOfASecondIsAlsoAShortClick)
{
    const SClickCase cases[] = {
        {{0.01f}, true},
        {{0.02f}, true},  // at the limit
        {{0.01f, 0.01f}, true},
        {{0.021f}, false},
        {{0.016f, 0.016f}, false},
        {{0.5f}, false},
    };
    // Relies on the button controls being consecutive, starting at the left button.
    for (int iButton = 0; iButton < CMouseWin32::BUTTONS_COUNT; ++iButton)
    {
        for (const SClickCase& c : cases)
        {
            SCOPED_TRACE(std::to_string(iButton) + " after " + std::to_string(c.m_vHeldReads.size()) + " reads");
            VInputTestAccess::Reset();
            CMouseWin32 mouse;
            CMouseListener listener(mouse);
            VInputTestAccess::SetMouseButton(CT_MOUSE_LEFT_BUTTON + iButton, true);
            // The read that notices the press. Its 0.016 s is not part of the hold, or the {0.01}
            // case would come to 0.026 and miss the limit.
            mouse.Update(0.016f);
            for (size_t i = 0; i < c.m_vHeldReads.size(); ++i)
            {
                // The button is let go before the last read, so that read's step still counts as
                // held: {0.01, 0.01} adds up to 0.02 and is short, {0.016, 0.016} to 0.032 and is
                // not.
                if (i + 1 == c.m_vHeldReads.size())
                    VInputTestAccess::SetMouseButton(CT_MOUSE_LEFT_BUTTON + iButton, false);
                mouse.Update(c.m_vHeldReads[i]);
            }
            const std::string sButton = std::to_string(iButton);
            // The short click comes in addition to down and up, and after them.
            std::vector<std::string> expected{sButton + ":0", sButton + ":1"};
            if (c.m_bShortClick)
                expected.push_back(sButton + ":2");
            EXPECT_EQ(listener.Take(), expected);
        }
    }
}
}  // namespace
