// The input model: the bounded history queue, the inputs' history and ageing, and resetting
// contexts.
#include "OrvexEngine/Interface/Input/GamePadWin32.h"
#include "OrvexEngine/Interface/Input/InputDeviceContext.h"
#include "OrvexEngine/Interface/Input/KeyboardWin32.h"
#include "OrvexEngine/Interface/Input/MouseWin32.h"
#include "OrvexEngine/Interface/Useful/Fifo.h"
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Tests/Support/EventLog.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks how inputs store, age and announce their values. The queue tests work on a TFifo
// directly, and the history tests feed single analog and digital inputs. The context tests set
// simulated keys, buttons and sticks, let a device's Update read them, and listen to the events
// that a reset or a second read produces. In an input, Update adds time to the current value, and
// PushPrevState then files that value with its age and installs the new one, so the order of the
// two calls matters.
typedef IInputDeviceContext::CAnalogInput CAnalogInput;
typedef IInputDeviceContext::CDigitalInput CDigitalInput;

// Index 0 is the oldest live entry; places already dropped from the front are not visible here.
std::vector<int> FifoContents(const TFifo<int>& fifo)
{
    std::vector<int> result;
    for (int i = 0; i < fifo.GetCount(); ++i)
        result.push_back(fifo.GetAt(i));
    return result;
}

TEST(FifoTest, DroppedPlacesAreReclaimedOnlyWhenTheStorageIsFull)
{
    TFifo<int> fifo(4, 1.5f);
    for (int i = 1; i <= 4; ++i)
        fifo.Push(i);
    // Popping advances the front and leaves the storage as it is, which is why it still holds four
    // places with two live entries.
    fifo.PopFront();
    fifo.PopFront();
    EXPECT_EQ(FifoContents(fifo), (std::vector<int>{3, 4}));
    EXPECT_EQ(fifo.GetStorageCount(), 4) << "dropped places stay until the storage is full";

    fifo.Push(5);  // full: the live entries move to the front
    EXPECT_EQ(FifoContents(fifo), (std::vector<int>{3, 4, 5}));
    // Entries 3 and 4 moved to the front and 5 went behind them: three of four places are used,
    // and nothing had to grow.
    EXPECT_EQ(fifo.GetStorageCount(), 3);
    EXPECT_EQ(fifo.GetStorageCapacity(), 4);
    // Counts backwards from the end, so 0 gives 5 and 2 gives the oldest entry, 3.
    EXPECT_EQ(fifo.GetNewest(0), 5);
    EXPECT_EQ(fifo.GetNewest(2), 3);

    fifo.Push(6);
    fifo.Push(7);  // full and nothing dropped: grows by the array's rule, int(4 x 1.5) + 1
    EXPECT_EQ(FifoContents(fifo), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(fifo.GetStorageCapacity(), 7);

    // Five entries and ten pops: the last five find the queue empty and must not push the front
    // past the end, or the 8 below would be lost.
    for (int i = 0; i < 10; ++i)
        fifo.PopFront();  // more than there are: stops at empty
    EXPECT_TRUE(fifo.IsEmpty());
    fifo.Push(8);
    EXPECT_EQ(FifoContents(fifo), (std::vector<int>{8}));
}

TEST(InputHistoryTest, ElevenChangesKeepTheNewestTenAndNeverGrowTheStorage)
{
    CAnalogInput input;
    for (int i = 1; i <= 11; ++i)
    {
        input.Update(0.125f * i);  // held value i - 1 for 0.125 * i s
        input.PushPrevState(static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(input.GetValue(), 11.0f);
    // Filing the old value restarts the clock for the new one.
    EXPECT_FLOAT_EQ(input.GetTimeInState(), 0.0f);
    ASSERT_EQ(input.GetPrevStatesCount(), 10);
    // Oldest first: the initial 0 was dropped; 1 (held 0.25 s) is the oldest kept.
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_FLOAT_EQ(input.GetHistory().GetAt(i).m_Value, static_cast<float>(i + 1));
        // Value v was held for 0.125 * (v + 1) seconds, and entry i holds v = i + 1. Entry 0 is
        // value 1 with 0.25 s, and entry 9 is value 10 with 1.375 s.
        EXPECT_FLOAT_EQ(input.GetHistory().GetAt(i).m_fTime, 0.125f * (i + 2));
    }
    EXPECT_FLOAT_EQ(input.GetPrevStateValue(0), 10.0f);
    EXPECT_FLOAT_EQ(input.GetPrevStateTime(0), 0.125f * 11);
    EXPECT_FLOAT_EQ(input.GetPrevStateValue(9), 1.0f);
    // An eleventh entry never enters the storage beside the other ten: the oldest is dropped
    // first, and its place is reclaimed by the push.
    EXPECT_EQ(input.GetHistory().GetStorageCapacity(), 10);

    for (int i = 12; i <= 40; ++i)
        input.PushPrevState(static_cast<float>(i));
    EXPECT_EQ(input.GetPrevStatesCount(), 10);
    EXPECT_EQ(input.GetHistory().GetStorageCapacity(), 10);
    // The current value is 40 and is not part of the history, so the previous ones run from 39
    // back to 30.
    EXPECT_FLOAT_EQ(input.GetPrevStateValue(0), 39.0f);
    EXPECT_FLOAT_EQ(input.GetPrevStateValue(9), 30.0f);
}

TEST(InputHistoryTest, DefaultsAndAHistoryIndexOutsideTheEntries)
{
    CAnalogInput analog;
    EXPECT_FLOAT_EQ(analog.GetMaximum(), 1.0f);
    EXPECT_FLOAT_EQ(analog.GetMinimum(), 0.0f);
    EXPECT_FLOAT_EQ(analog.GetValue(), 0.0f);
    CDigitalInput digital;
    EXPECT_EQ(digital.GetMaximum(), 1);
    EXPECT_EQ(digital.GetMinimum(), 0);

    digital.Update(0.5f);
    digital.PushPrevState(1);
    // The initial 0 is filed as a previous value with the half second it was held, although
    // nothing had ever set it.
    EXPECT_EQ(digital.GetPrevStateValue(0), 0);
    EXPECT_FLOAT_EQ(digital.GetPrevStateTime(0), 0.5f);

    CReportCapture reports;
    // An index outside the entries, above or below, gives zero and one report.
    EXPECT_EQ(digital.GetPrevStateValue(1), 0) << "only one entry";
    EXPECT_FLOAT_EQ(digital.GetPrevStateTime(-1), 0.0f);
    EXPECT_EQ(reports.Count(), 2u);
}

// Records every list of a context.
class CContextListener
{
public:
    // Subscribes to each digital and analog list of the context, and the destructor walks the same
    // lists again, so the context must outlive the listener.
    explicit CContextListener(IInputDeviceContext& context) : m_Context(context)
    {
        for (int i = 0; i < context.GetDigitalInputsCount(); ++i)
            context.GetDigitalInputFunctors(i)->Add(this, &CContextListener::OnDigital);
        for (int i = 0; i < context.GetAnalogInputsCount(); ++i)
            context.GetAnalogInputFunctors(i)->Add(this, &CContextListener::OnAnalog);
    }
    ~CContextListener()
    {
        for (int i = 0; i < m_Context.GetDigitalInputsCount(); ++i)
            m_Context.GetDigitalInputFunctors(i)->Remove(this, &CContextListener::OnDigital);
        for (int i = 0; i < m_Context.GetAnalogInputsCount(); ++i)
            m_Context.GetAnalogInputFunctors(i)->Remove(this, &CContextListener::OnAnalog);
    }

    void OnDigital(const IInputDeviceContext::SDigitalInputStateChangeInfo& info)
    {
        // The value is read through the input while the handler runs, so the log also shows that
        // the new value is in place before the event is sent.
        m_Log.Add("d" + std::to_string(info.m_iIndex) + "=" + std::to_string(info.m_pInput->GetValue()));
    }
    void OnAnalog(const IInputDeviceContext::SAnalogInputStateChangeInfo& info)
    {
        // std::to_string prints a float with six decimals, hence entries such as "a0=0.000000".
        m_Log.Add("a" + std::to_string(info.m_iIndex) + "=" + std::to_string(info.m_pInput->GetValue()));
    }

    CEventLog m_Log;

private:
    IInputDeviceContext& m_Context;
};

class InputContextTest : public ::testing::Test
{
protected:
    void SetUp() override { VInputTestAccess::Reset(); }
    void TearDown() override { VInputTestAccess::Reset(); }
};

TEST_F(InputContextTest, ResettingAPadReleasesHeldButtonsAndZeroesEveryAnalogInput)
{
    CGamePadWin32 pad(0);
    VInputTestAccess::PressPadControl(0, CT_PAD_DOWN);  // button 1
    VInputTestAccess::PressPadControl(0, CT_PAD_LEFT);  // button 2
    VInputTestAccess::PressPadControl(0, CT_PAD_A);     // button 5
    VInputTestAccess::MoveStick(0, 0, 0.5f, 0.0f);
    pad.Update(0.1f);
    // Button 1 was pressed but is up by the time of the reset, so it must not appear among the
    // releases.
    VInputTestAccess::ReleasePadControl(0, CT_PAD_DOWN);
    pad.Update(0.1f);  // button 1 is up again

    IInputDeviceContext& context = *pad.GetContext();
    // Attached after the presses, so the log holds nothing but the reset's own events.
    CContextListener listener(context);
    context.ResetInputs();
    // Digital inputs are announced only if they were held, here 2 and 5. All six analog inputs are
    // announced, even a1 to a5, which were already zero.
    EXPECT_EQ(listener.m_Log.Events(),
              (std::vector<std::string>{"d2=0", "d5=0", "a0=0.000000", "a1=0.000000", "a2=0.000000", "a3=0.000000",
                                        "a4=0.000000", "a5=0.000000"}));
    EXPECT_FALSE(pad.IsButtonPressed(2));
    EXPECT_FALSE(pad.IsButtonPressed(5));
    EXPECT_FLOAT_EQ(pad.GetStick(0).x, 0.0f);
}

TEST_F(InputContextTest, ResettingTheKeyboardOrTheMouseChangesNothing)
{
    CKeyboardWin32 keyboard;
    CMouseWin32 mouse;
    VInputTestAccess::PressKey(CT_KB_ENTER);
    VInputTestAccess::SetMouseButton(CT_MOUSE_LEFT_BUTTON, true);
    keyboard.Update(0.1f);
    mouse.Update(0.1f);

    // Attached after the first read, so an empty log means the reset itself sent nothing.
    CContextListener keyboardListener(*keyboard.GetContext());
    CContextListener mouseListener(*mouse.GetContext());
    keyboard.GetContext()->ResetInputs();
    mouse.GetContext()->ResetInputs();
    EXPECT_TRUE(keyboardListener.m_Log.Events().empty());
    EXPECT_TRUE(mouseListener.m_Log.Events().empty());
    EXPECT_EQ(keyboard.GetContext()->GetDigitalInput(45)->GetValue(), 1) << "Enter stays down";
    EXPECT_EQ(mouse.GetContext()->GetDigitalInput(0)->GetValue(), 1);
}

TEST_F(InputContextTest, AReadWithoutChangeFiresNothingAndOnlyAgesTheInputs)
{
    CGamePadWin32 pad(1);
    CKeyboardWin32 keyboard;
    VInputTestAccess::PressPadControl(1, CT_PAD_START);
    VInputTestAccess::PressKey(CT_KB_SPACE);
    pad.Update(0.1f);
    keyboard.Update(0.1f);

    CContextListener padListener(*pad.GetContext());
    CContextListener keyboardListener(*keyboard.GetContext());
    pad.Update(0.25f);
    keyboard.Update(0.25f);
    EXPECT_TRUE(padListener.m_Log.Events().empty());
    EXPECT_TRUE(keyboardListener.m_Log.Events().empty());
    // The first update ages the old state and then stores the press with time 0. Only the second
    // one counts, which gives 0.25 and not 0.35.
    EXPECT_FLOAT_EQ(pad.GetContext()->GetDigitalInput(13)->GetTimeInState(), 0.25f);
    EXPECT_FLOAT_EQ(keyboard.GetContext()->GetDigitalInput(44)->GetTimeInState(), 0.25f);
}

TEST_F(InputContextTest, AnIndexOutsideAContextIsNullAndReportedUnderItsClass)
{
    CGamePadWin32 pad(0);
    CKeyboardWin32 keyboard;
    CMouseWin32 mouse;
    struct SCase
    {
        IInputDeviceContext* m_pContext;
        const char* m_szClass;
        bool m_bAnalogChecked;  // the keyboard hands out its inert analog input for any index
    };
    const SCase aCases[] = {
        {pad.GetContext(), "CGamePadX::Context", true},
        {keyboard.GetContext(), "CKeyboard::Context", false},
        {mouse.GetContext(), "CMouseWin32::Context", true},
    };
    for (const SCase& c : aCases)
    {
        IInputDeviceContext& context = *c.m_pContext;
        // Valid indices end at the count minus one, so the count itself is the smallest index that
        // must be refused.
        const int iDigital = context.GetDigitalInputsCount();
        const int iAnalog = context.GetAnalogInputsCount();
        EXPECT_NE(context.GetDigitalInput(iDigital - 1), nullptr) << c.m_szClass;
        EXPECT_NE(context.GetDigitalInputFunctors(0), nullptr) << c.m_szClass;

        // Created anew in each round, so the report counts start at zero for each context.
        CReportCapture reports;
        EXPECT_EQ(context.GetDigitalInput(iDigital), nullptr) << c.m_szClass;
        EXPECT_EQ(context.GetDigitalInputFunctors(-1), nullptr) << c.m_szClass;
        // Asserted, because the lines below index into the reports.
        ASSERT_EQ(reports.Count(), 2u) << c.m_szClass;
        EXPECT_EQ(reports.Reports()[0].m_sMethod, std::string(c.m_szClass) + "::GetDigitalInput");
        // For the pad, with 14 digital inputs, the text is "Input 14 out of range 0..13 !".
        EXPECT_EQ(reports.Reports()[0].m_sMessage,
                  "Input " + std::to_string(iDigital) + " out of range 0.." + std::to_string(iDigital - 1) + " !");
        EXPECT_EQ(reports.Reports()[1].m_sMethod, std::string(c.m_szClass) + "::GetDigitalInputFunctors");
        if (!c.m_bAnalogChecked)
            continue;
        EXPECT_EQ(context.GetAnalogInput(-1), nullptr) << c.m_szClass;
        EXPECT_EQ(context.GetAnalogInputFunctors(iAnalog), nullptr) << c.m_szClass;
        ASSERT_EQ(reports.Count(), 4u) << c.m_szClass;
        EXPECT_EQ(reports.Reports()[2].m_sMethod, std::string(c.m_szClass) + "::GetAnalogInput");
        EXPECT_EQ(reports.Reports()[3].m_sMethod, std::string(c.m_szClass) + "::GetAnalogInputFunctors");
    }
}

TEST_F(InputContextTest, PadInputsStartWithOnePreviousValue)
{
    CGamePadWin32 pad(0);
    IInputDeviceContext& context = *pad.GetContext();
    EXPECT_EQ(context.GetAnalogInputsCount(), 6);
    EXPECT_EQ(context.GetDigitalInputsCount(), 14);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(context.GetAnalogInput(i)->GetPrevStatesCount(), 1) << i;
        // The first four analog inputs are the stick axes, with a range down to -1; the last two
        // are the triggers, which start at 0.
        EXPECT_FLOAT_EQ(context.GetAnalogInput(i)->GetMinimum(), i < 4 ? -1.0f : 0.0f) << i;
    }
    // The first fourteen inputs in storage order: six analog, then digital 0 to 7.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(context.GetDigitalInput(i)->GetPrevStatesCount(), i < 8 ? 1 : 0) << i;

    CReportCapture reports;
    EXPECT_EQ(context.GetAnalogInput(6), nullptr);
    EXPECT_EQ(context.GetDigitalInputFunctors(-1), nullptr);
    EXPECT_EQ(reports.Count(), 2u);
}
}  // namespace
