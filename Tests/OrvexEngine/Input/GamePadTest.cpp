// Game pads over the 3D engine's pads: buttons, sticks with their dead zone, triggers and the
// timed vibration.
#include "OrvexEngine/Implementation/Input/GamePadContextVisionImpl.h"
#include "OrvexEngine/Interface/Input/GamePadWin32.h"
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Tests/Support/EventLog.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::string FormatStick(const CStandardGamePad::SSickEventInfo& info)
{
    char szText[96];
    // The event carries pointers to the two positions. They are turned into text while the
    // callback runs, so the log does not depend on them afterwards.
    std::snprintf(szText, sizeof(szText), "stick (%.2f,%.2f) from (%.2f,%.2f) %d", info.m_pValue->x, info.m_pValue->y,
                  info.m_pPrevious->x, info.m_pPrevious->y, info.m_iStick);
    return szText;
}

std::string FormatTrigger(const CStandardGamePad::STriggerEventInfo& info)
{
    char szText[96];
    std::snprintf(szText, sizeof(szText), "trigger %.2f from %.2f %d", info.m_fValue, info.m_fPrevious, info.m_iTrigger);
    return szText;
}

// Records the pad's own events.
class CPadListener
{
public:
    // The listener subscribes to the pad-wide button list and to each button's own list, so one
    // press is logged twice. The order of the two entries is the order in which the pad fires the
    // lists.
    explicit CPadListener(CStandardGamePad& pad) : m_Pad(pad)
    {
        pad.GetPadButtonFunctors()->Add(this, &CPadListener::OnAnyButton);
        for (int i = 0; i < CStandardGamePad::BUTTONS_COUNT; ++i)
            pad.GetButtonFunctors(i)->Add(this, &CPadListener::OnButton);
        pad.GetStickFunctors()->Add(this, &CPadListener::OnStick);
        pad.GetTriggerFunctors()->Add(this, &CPadListener::OnTrigger);
    }
    // Each subscription is taken back with the same object and method, because the lists refer to
    // this listener. The pad must therefore outlive it, which the tests ensure by declaring the
    // pad first.
    ~CPadListener()
    {
        m_Pad.GetPadButtonFunctors()->Remove(this, &CPadListener::OnAnyButton);
        for (int i = 0; i < CStandardGamePad::BUTTONS_COUNT; ++i)
            m_Pad.GetButtonFunctors(i)->Remove(this, &CPadListener::OnButton);
        m_Pad.GetStickFunctors()->Remove(this, &CPadListener::OnStick);
        m_Pad.GetTriggerFunctors()->Remove(this, &CPadListener::OnTrigger);
    }

    void OnAnyButton(const CStandardGamePad::SPadButtonEventInfo& info)
    {
        // The state is 0 for a press and 1 for a release, as the expected texts below show.
        m_Log.Add("all " + std::to_string(info.m_iButton) + "," + std::to_string(info.m_iState));
    }
    void OnButton(const CStandardGamePad::SPadButtonEventInfo& info)
    {
        m_Log.Add("button " + std::to_string(info.m_iButton) + "," + std::to_string(info.m_iState));
    }
    void OnStick(const CStandardGamePad::SSickEventInfo& info)
    {
        m_Log.Add(FormatStick(info));
    }
    void OnTrigger(const CStandardGamePad::STriggerEventInfo& info)
    {
        m_Log.Add(FormatTrigger(info));
    }

    // Taking the log also empties it, so each check sees only the events since the previous one.
    std::vector<std::string> Take() { return m_Log.Take(); }

private:
    CStandardGamePad& m_Pad;
    CEventLog m_Log;
};

// The engine's input state is shared by the whole process. It is reset before and after each test,
// so that a control left pressed does not reach the next one.
class GamePadTest : public ::testing::Test
{
protected:
    void SetUp() override { VInputTestAccess::Reset(); }
    void TearDown() override { VInputTestAccess::Reset(); }
};

// The engine pad control behind each of the fourteen buttons.
const int kButtonControls[CStandardGamePad::BUTTONS_COUNT] = {
    CT_PAD_UP, CT_PAD_DOWN, CT_PAD_LEFT, CT_PAD_RIGHT, CT_PAD_Y, CT_PAD_A, CT_PAD_X,
    CT_PAD_B, CT_PAD_LEFT_THUMB, CT_PAD_RIGHT_THUMB, CT_PAD_LEFT_SHOULDER, CT_PAD_RIGHT_SHOULDER, CT_PAD_SELECT, CT_PAD_START};

TEST_F(GamePadTest, EachButtonComesFromItsEngineControl)
{
    // A pad other than the first is used, so a pad that ignored its port number would read
    // nothing.
    CGamePadWin32 pad(2);
    EXPECT_EQ(pad.GetName(), "GamePadWin32");
    CPadListener listener(pad);
    for (int iButton = 0; iButton < CStandardGamePad::BUTTONS_COUNT; ++iButton)
    {
        SCOPED_TRACE(iButton);
        const std::string sButton = std::to_string(iButton);
        VInputTestAccess::PressPadControl(2, kButtonControls[iButton]);
        pad.Update(0.016f);
        EXPECT_EQ(listener.Take(), (std::vector<std::string>{"all " + sButton + ",0", "button " + sButton + ",0"}));
        // Exactly one button may be down, which catches two buttons that share a control as well
        // as a wrong assignment.
        for (int i = 0; i < CStandardGamePad::BUTTONS_COUNT; ++i)
            EXPECT_EQ(pad.IsButtonPressed(i), i == iButton) << i;

        VInputTestAccess::ReleasePadControl(2, kButtonControls[iButton]);
        pad.Update(0.016f);
        EXPECT_EQ(listener.Take(), (std::vector<std::string>{"all " + sButton + ",1", "button " + sButton + ",1"}));
        EXPECT_FALSE(pad.IsButtonPressed(iButton));
    }
    // The valid indices are 0 to 13. The first one beyond them reads as not pressed and has no
    // list of functors, so callers must test for null.
    EXPECT_FALSE(pad.IsButtonPressed(14));
    EXPECT_EQ(pad.GetButtonFunctors(14), nullptr);
}

struct SButtonValueCase
{
    float m_fFed;
    bool m_bPressed;
};

TEST_F(GamePadTest, AButtonHalfWayDownIsNeitherPressedNorAChangeOnEveryRead)
{
    // Buttons take the control's value truncated: only a full press counts, and a value that
    // rests in between fires nothing however often it is read.
    const SButtonValueCase cases[] = {{0.1f, false}, {0.5f, false}, {0.99f, false}, {1.0f, true}};
    for (const SButtonValueCase& c : cases)
    {
        SCOPED_TRACE(c.m_fFed);
        VInputTestAccess::Reset();
        CGamePadWin32 pad(0);
        CPadListener listener(pad);
        // CT_PAD_A is entry 5 of the table above, hence button 5 in the checks.
        VInputTestAccess::SetPadControl(0, CT_PAD_A, c.m_fFed);
        for (int i = 0; i < 3; ++i)
            pad.Update(0.016f);
        EXPECT_EQ(pad.IsButtonPressed(5), c.m_bPressed);
        EXPECT_EQ(listener.Take(), c.m_bPressed ? (std::vector<std::string>{"all 5,0", "button 5,0"})
                                                : std::vector<std::string>{});
        const IInputDeviceContext::CDigitalInput& input = *pad.GetContext()->GetDigitalInput(5);
        // A press adds one entry to the initial one, and the two further reads add none.
        EXPECT_EQ(input.GetPrevStatesCount(), c.m_bPressed ? 2 : 1) << "the first entry is the initial one";
        // The time restarts on the read that sees the change. After three reads of 0.016 s a
        // pressed button has 2 * 0.016 = 0.032 s, while an unchanged one has all three, 0.048 s.
        EXPECT_NEAR(input.GetTimeInState(), c.m_bPressed ? 0.032f : 0.048f, 1e-6f);
    }
}

TEST_F(GamePadTest, APadForAPortThatDoesNotExistIsReportedAndStaysAtRest)
{
    CReportCapture reports;
    // Ports run from 0 to 3, so 4 is the first invalid one. Creating the pad makes the single
    // report; it remains usable but reads nothing.
    CGamePadWin32 pad(4);
    EXPECT_EQ(reports.Count(), 1u);
    CPadListener listener(pad);
    // The control is pressed on each existing pad, so falling back to one of them would show up as
    // an event.
    for (int iPad = 0; iPad < 4; ++iPad)
        VInputTestAccess::PressPadControl(iPad, CT_PAD_A);
    // The vibration is given 1 s and the two reads use it up, so starting and stopping motors on a
    // missing port are both exercised.
    pad.SetVibration(1.0f, 1.0f);
    pad.Update(0.5f);
    pad.Update(0.5f);
    EXPECT_TRUE(listener.Take().empty());
    EXPECT_FALSE(pad.IsButtonPressed(5));
}

TEST_F(GamePadTest, AnotherPadsButtonsAreNotRead)
{
    CGamePadWin32 pad(0);
    CPadListener listener(pad);
    VInputTestAccess::PressPadControl(1, CT_PAD_A);
    pad.Update(0.016f);
    EXPECT_TRUE(listener.Take().empty());
}

TEST_F(GamePadTest, OneAxisOfStickZeroFiresOnceWithItsPreviousPosition)
{
    CGamePadWin32 pad(0);
    CPadListener listener(pad);
    VInputTestAccess::MoveStick(0, 0, 0.5f, 0.0f);
    pad.Update(0.016f);
    // Only x has changed, so there is one event, and it carries the whole position together with
    // the one before.
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"stick (0.50,0.00) from (0.00,0.00) 0"}));
    EXPECT_FLOAT_EQ(pad.GetStick(0).x, 0.5f);
    EXPECT_FLOAT_EQ(pad.GetStick(0).y, 0.0f);

    VInputTestAccess::MoveStick(0, 0, -1.0f, 0.0f);  // left and back to the centre, y up
    pad.Update(0.016f);
    VInputTestAccess::MoveStick(0, 0, -1.0f, 0.75f);
    pad.Update(0.016f);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"stick (-1.00,0.00) from (0.50,0.00) 0",
                                                         "stick (-1.00,0.75) from (-1.00,0.00) 0"}));
}

TEST_F(GamePadTest, BothAxesOfStickOneInOneReadFireTwice)
{
    CGamePadWin32 pad(3);
    CPadListener listener(pad);
    VInputTestAccess::MoveStick(3, 1, 0.5f, -0.25f);
    pad.Update(0.016f);
    // The axes are handled one after the other, x first. The first event therefore shows (0.50,
    // 0.00), a position the stick never had, and a listener that needs the final position has to
    // wait for the second.
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"stick (0.50,0.00) from (0.00,0.00) 1",
                                                         "stick (0.50,-0.25) from (0.50,0.00) 1"}));
    EXPECT_FLOAT_EQ(pad.GetStick(0).x, 0.0f) << "stick 0 untouched";
}

struct SDeadZoneCase
{
    float m_fFed;
    float m_fRead;
};

TEST_F(GamePadTest, StickAndTriggerValuesInsideTheDeadZoneReadAsRest)
{
    // 0.19 reads as rest while 0.2 passes, so the limit itself is outside the dead zone. Values
    // beyond it are not rescaled: 0.3 stays 0.3. The sign plays no part in the limit.
    const SDeadZoneCase cases[] = {{0.1f, 0.0f}, {0.19f, 0.0f}, {-0.15f, 0.0f}, {0.2f, 0.2f},
                                   {0.3f, 0.3f}, {-0.6f, -0.6f}, {1.0f, 1.0f}, {-1.0f, -1.0f}};
    for (const SDeadZoneCase& c : cases)
    {
        SCOPED_TRACE(c.m_fFed);
        VInputTestAccess::Reset();
        CGamePadWin32 pad(0);
        CPadListener listener(pad);
        VInputTestAccess::MoveStick(0, 1, c.m_fFed, 0.0f);
        // A trigger has no negative side, so negative cases feed it 0 and test the stick alone.
        VInputTestAccess::PressTrigger(0, 0, c.m_fFed > 0.0f ? c.m_fFed : 0.0f);
        pad.Update(0.016f);
        EXPECT_FLOAT_EQ(pad.GetStick(1).x, c.m_fRead);
        EXPECT_FLOAT_EQ(pad.GetTrigger(0), c.m_fRead > 0.0f ? c.m_fRead : 0.0f);
        // A positive value outside the dead zone moves both stick and trigger, giving two events.
        // A negative one such as -0.6 moves only the stick and gives one.
        EXPECT_EQ(listener.Take().size(), c.m_fRead == 0.0f ? 0u : (c.m_fRead > 0.0f ? 2u : 1u)) << "no event at rest";
    }
}

TEST_F(GamePadTest, TriggersFireWithTheirPreviousValue)
{
    CGamePadWin32 pad(1);
    CPadListener listener(pad);
    VInputTestAccess::PressTrigger(1, 0, 1.0f);
    pad.Update(0.016f);
    VInputTestAccess::PressTrigger(1, 1, 1.0f);
    pad.Update(0.016f);
    VInputTestAccess::PressTrigger(1, 1, 0.5f);
    pad.Update(0.016f);
    // Trigger 0 stays fully pressed during the later reads and does not fire again; only a changed
    // value makes an event.
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"trigger 1.00 from 0.00 0", "trigger 1.00 from 0.00 1",
                                                         "trigger 0.50 from 1.00 1"}));
    EXPECT_FLOAT_EQ(pad.GetTrigger(0), 1.0f);
    EXPECT_FLOAT_EQ(pad.GetTrigger(1), 0.5f);
    // There are two triggers, and an index beyond them reads as 0.
    EXPECT_FLOAT_EQ(pad.GetTrigger(2), 0.0f);
}

struct SVibrationCase
{
    float m_fStrength;
    float m_fDuration;  // s
    // The strength, limited to 0 to 1, times 65535 with the fraction cut off: 0.5 gives 32767.5
    // and so 32767, 0.25 gives 16383.
    WORD m_wSpeed;
    // One less than the number of reads that use up the time: 1 s lasts four reads, so the motors
    // run after three and stand still after the fourth.
    int m_iReadsRunning;  // reads of 0.25 s after which the motors still run
};

TEST_F(GamePadTest, VibrationRunsForItsPolledTimeThenStops)
{
    const SVibrationCase cases[] = {
        {1.5f, 2.0f, 65535, 7},   // clamped to full; stops on the 8th read (2 s)
        {1.0f, 0.5f, 65535, 1},
        {0.5f, 1.0f, 32767, 3},
        {-0.5f, 1.0f, 0, 3},      // clamped to still
        {0.25f, 0.3f, 16383, 1},  // 0.3 s: stops on the read that uses it up
    };
    for (const SVibrationCase& c : cases)
    {
        SCOPED_TRACE(c.m_fStrength);
        VInputTestAccess::Reset();
        CGamePadWin32 pad(0);
        pad.SetVibration(c.m_fStrength, c.m_fDuration);
        // The motors start inside SetVibration, before any read. Update only counts the time down
        // and stops them.
        EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(0, 0), c.m_wSpeed);
        EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(0, 1), c.m_wSpeed);
        for (int i = 0; i < c.m_iReadsRunning; ++i)
        {
            pad.Update(0.25f);
            EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(0, 0), c.m_wSpeed) << "read " << i + 1;
        }
        pad.Update(0.25f);
        EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(0, 0), 0);
        EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(0, 1), 0);
    }
}

TEST_F(GamePadTest, ALaterRequestReplacesTheRunningOne)
{
    CGamePadWin32 pad(0);
    pad.SetVibration(1.0f, 2.0f);
    pad.Update(0.5f);
    // The first request still has 1.5 s left here. If the two were added or queued, the motors
    // would still be running after the next read of 0.5 s.
    pad.SetVibration(0.25f, 0.5f);
    EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(0, 0), 16383);
    pad.Update(0.5f);
    EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(0, 0), 0);
    pad.Update(0.5f);
    EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(0, 0), 0) << "the first request is gone";
}

TEST_F(GamePadTest, PausedReadsStopTheMotorsAndRequestsAreNotStored)
{
    CGamePadWin32 pad(0);
    // The time left and the suspended state are read from the implementation class. The cast is
    // unchecked, so it holds only while the pad creates this kind of context.
    const auto& context = static_cast<const CGamePadWin32ContextVisionImpl&>(*pad.GetContext());
    pad.SetVibration(1.0f, 2.0f);
    pad.Update(0.5f);
    EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(0, 0), 65535);

    pad.Update(0.0f);  // the paused engine polls with no time
    EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(0, 0), 0);
    EXPECT_TRUE(context.IsVibrationSuspended());

    pad.SetVibration(0.5f, 10.0f);  // not stored while suspended
    // 2 s less the 0.5 s read before the pause leaves 1.5 s. The paused read took nothing off, and
    // the new request changed neither time nor strength.
    EXPECT_FLOAT_EQ(context.GetVibrationTimeLeft(), 1.5f);
    EXPECT_FLOAT_EQ(context.GetVibrationStrength(), 1.0f);
    // A tiny step still counts as paused, so the pause is not recognised by comparing with exactly
    // zero.
    pad.Update(0.000001f);
    EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(0, 0), 0) << "every paused read stops the motors";

    pad.Update(0.5f);  // running again: the old request's time goes on
    EXPECT_FALSE(context.IsVibrationSuspended());
    // Time counts again from where it stopped, 1.5 - 0.5 = 1.0 s, and from this read on new
    // requests are accepted.
    EXPECT_FLOAT_EQ(context.GetVibrationTimeLeft(), 1.0f);
    pad.SetVibration(0.5f, 1.0f);
    EXPECT_EQ(VInputTestAccess::GetPadMotorSpeed(0, 0), 32767);
    EXPECT_FLOAT_EQ(context.GetVibrationTimeLeft(), 1.0f);
}
}  // namespace
