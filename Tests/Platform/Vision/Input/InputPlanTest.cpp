// The headless run's input plan: its lines good and bad, its limits, and its playing through
// the input layer.
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"
#include "Platform/Vision/Input/InputDevice.h"
#include "Platform/Vision/Input/InputPlan.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Vision/Input/Mouse.h"
#include "Platform/Win32/LineWatch.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
// One plan line and what the parser must make of it. A null problem means that the line becomes a
// step; otherwise the text is the start of the expected report, after its line number.
struct SLineCase
{
    const char* m_szLine;
    const char* m_szProblem; // the start of the report after "line 1: ", null for a good line
};

// No set-up is needed: these cases stop at parsing, which neither presses a key nor watches the
// log.
class InputPlanLines : public ::testing::TestWithParam<SLineCase>
{
};

TEST_P(InputPlanLines, AreTakenOrReportedAndLeftOut)
{
    const SLineCase& c = GetParam();
    std::vector<std::string> vProblems;
    // The line under test comes second, behind a good step at 0.25 s. That step sets the earliest
    // time allowed: 0.25 is still taken, while 0.1 is reported as earlier. It also shows that a
    // bad line does not take its neighbour with it.
    const VInputPlan plan = VInputPlan::Parse(std::string("0.25 key A down\n") + c.m_szLine + "\n", vProblems);
    if (!c.m_szProblem)
    {
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(vProblems.empty()) << vProblems.front();
        EXPECT_EQ(2u, plan.GetSteps().size());
        return;
    }
    // One bad line gives one report. The test must stop on any other count, as the checks below
    // read the first entry.
    ASSERT_EQ(1u, vProblems.size());
    // rfind with position 0 can match at the very start alone, so this is a test for a prefix; it
    // returns 0 on a match and npos otherwise.
    EXPECT_EQ(0u, vProblems[0].rfind(std::string("line 2: ") + c.m_szProblem, 0)) << vProblems[0];
    EXPECT_NE(std::string::npos, vProblems[0].find("the line is left out"));
    EXPECT_EQ(1u, plan.GetSteps().size());
}

// Rows next to a limit come in pairs: a wheel turn of 1000 is taken and 1001 is not, a move of
// 10000 is taken and 10001 is not. Times may carry a sign, a bare point or an exponent: 25e-2 is
// 0.25 and passes, 2E-1 is 0.2 and is too early, 1e9 is refused although it is a number. The time
// is judged before the rest of the line, so 'soon repeat 2 until x' is reported for its time.
INSTANTIATE_TEST_SUITE_P(
    Table, InputPlanLines,
    ::testing::Values(SLineCase{"1 key Enter up", nullptr}, SLineCase{"1.5 mouse -20 35", nullptr},
                      SLineCase{"0.25 mouse left down", nullptr}, SLineCase{"2 mouse middle up", nullptr},
                      SLineCase{"3 mouse 10000 -10000", nullptr}, SLineCase{"  4\tkey   Z  down  ", nullptr},
                      SLineCase{"1 mouse wheel -1", nullptr}, SLineCase{"1 mouse wheel 1000", nullptr},
                      SLineCase{"1 mouse wheel -1000", nullptr},
                      SLineCase{"1 mouse wheel 1001", "a wheel turn is a whole number"},
                      SLineCase{"1 mouse wheel -1001", "a wheel turn is a whole number"},
                      SLineCase{"1 mouse wheel 1.5", "a wheel turn is a whole number"},
                      SLineCase{"1 mouse wheel up", "a wheel turn is a whole number"},
                      SLineCase{"1 mouse wheel 99999999999999999999", "a wheel turn is a whole number"},
                      SLineCase{"1 mouse wheel", "not '<seconds>"}, SLineCase{"1 mouse wheel 1 2", "not '<seconds>"},
                      SLineCase{"0.1 key A up", "the time is earlier"},
                      SLineCase{"-1 key A up", "'-1' is not a time"}, SLineCase{"1s key A up", "'1s' is not a time"},
                      SLineCase{"nan key A up", "'nan' is not a time"}, SLineCase{"1e9 key A up", "'1e9' is not a time"},
                      // Decimal seconds only, whatever else strtod reads.
                      SLineCase{"0x10 key A up", "'0x10' is not a time"}, SLineCase{"0X1 key A up", "'0X1' is not a time"},
                      SLineCase{"0x1p1 key A up", "'0x1p1' is not a time"},
                      SLineCase{"inf key A up", "'inf' is not a time"},
                      SLineCase{"infinity key A up", "'infinity' is not a time"},
                      SLineCase{"1e key A up", "'1e' is not a time"}, SLineCase{"1e+ key A up", "'1e+' is not a time"},
                      SLineCase{". key A up", "'.' is not a time"}, SLineCase{"1.2.3 key A up", "'1.2.3' is not a time"},
                      SLineCase{"--1 key A up", "'--1' is not a time"},
                      SLineCase{"1.5e0 key A up", nullptr}, SLineCase{"2E-1 key A up", "the time is earlier"},
                      SLineCase{"25e-2 key A up", nullptr}, SLineCase{"+3 key A up", nullptr},
                      SLineCase{"3. key A up", nullptr}, SLineCase{".5 key A up", nullptr},
                      SLineCase{"1e+1 key A up", nullptr},
                      SLineCase{"1 key Nothing down", "no key is named 'Nothing'"},
                      SLineCase{"1 key A sideways", "a key goes"}, SLineCase{"1 mouse left pressed", "a mouse button goes"},
                      SLineCase{"1 mouse 10001 0", "a mouse move is two whole numbers"},
                      SLineCase{"1 mouse 1.5 0", "a mouse move is two whole numbers"},
                      SLineCase{"1 mouse 1", "not '<seconds>"}, SLineCase{"1 mouse 1 2 3", "not '<seconds>"},
                      SLineCase{"1 wheel 1", "not '<seconds>"}, SLineCase{"1", "a time alone"},
                      SLineCase{"wait main menu: ready", nullptr}, SLineCase{"  wait \t x  ", nullptr},
                      SLineCase{"wait", "a wait names the text"}, SLineCase{"wait   \t", "a wait names the text"},
                      SLineCase{"1 wait x", "not '<seconds>"},
                      // A wait that gives up.
                      SLineCase{"wait at most 20 for hud timer of player 0", nullptr},
                      SLineCase{"wait at most 0.5 for x", nullptr},
                      SLineCase{"wait at most 0 for x", "a wait that gives up is"},
                      SLineCase{"wait at most -1 for x", "a wait that gives up is"},
                      SLineCase{"wait at most 1e9 for x", "a wait that gives up is"},
                      SLineCase{"wait at most 20 x", "a wait that gives up is"},
                      SLineCase{"wait at most soon for x", "a wait that gives up is"},
                      SLineCase{"wait at most", "a wait that gives up is"},
                      SLineCase{"wait at most 20 for", "a wait names the text"},
                      SLineCase{"wait at most 20 for   ", "a wait names the text"},
                      // The words of a repeated block, out of their block.
                      SLineCase{"1 end", "an end without a repeat"},
                      SLineCase{"0.1 repeat 2 until x", "the time is earlier"},
                      SLineCase{"1 repeat 0 until x", "a repeat is '<seconds> repeat <n> until <text>'"},
                      SLineCase{"1 repeat 1001 until x", "a repeat is '<seconds> repeat <n> until <text>'"},
                      SLineCase{"1 repeat 2.5 until x", "a repeat is '<seconds> repeat <n> until <text>'"},
                      SLineCase{"1 repeat 2 while x", "a repeat is '<seconds> repeat <n> until <text>'"},
                      SLineCase{"1 repeat 2", "a repeat is '<seconds> repeat <n> until <text>'"},
                      SLineCase{"1 repeat 2 until", "a repeat names the text"},
                      SLineCase{"soon repeat 2 until x", "'soon' is not a time"}));

TEST(InputPlan, ARepeatTakesItsStepsUpToItsEndAndReportsWhatDoesNotBelongThere)
{
    // Of the plan's thirteen lines six become steps: 1, 2, 3, 6, 10 and 11. Times within the
    // repeat count from the start of a round, which is why 0 may follow 5, and why both '1 end'
    // and '0 end' are too early after the step at 1.5.
    std::vector<std::string> vProblems;
    // As long as a wait text may be, so the last repeat is left out for its lack of an end and not
    // for its text.
    const std::string sLongest(VInputPlan::MAX_WAIT_TEXT, 'x');
    const VInputPlan plan = VInputPlan::Parse("4 key A down\n"
                                              "5 repeat 3 until   the chaser: beaten \n"
                                              "0 mouse left down\n"
                                              "wait in the rounds\n"
                                              "1 repeat 2 until nested\n"
                                              "1.5 mouse left up\n"
                                              "1 end\n"
                                              "2 end now\n"
                                              "0 end\n"
                                              "2 end\n"
                                              "0.5 key A up\n"
                                              "1 repeat 1000 until " + sLongest + "\n"
                                              "0.2 key B down\n",
                                              vProblems);
    ASSERT_EQ(6u, plan.GetSteps().size());
    const VInputPlanStep& repeat = plan.GetSteps()[1];
    EXPECT_EQ(VInputPlanStep::REPEAT, repeat.m_eKind);
    EXPECT_EQ(5.0, repeat.m_fSeconds);
    EXPECT_EQ(3, repeat.m_iRounds);
    EXPECT_EQ("the chaser: beaten", repeat.m_sWaitFor) << "the words as written, without the blanks around";
    // The repeat and its end hold each other's index among the steps, 4 and 1 here. These count
    // the steps taken, not the lines of the text, so a line left out in between must not shift
    // them.
    EXPECT_EQ(4u, repeat.m_uPair);
    EXPECT_EQ(VInputPlanStep::REPEAT_END, plan.GetSteps()[4].m_eKind);
    // The time of the end is the length of a round: 2 s, counted from the round's start.
    EXPECT_EQ(2.0, plan.GetSteps()[4].m_fSeconds);
    EXPECT_EQ(1u, plan.GetSteps()[4].m_uPair);
    EXPECT_EQ(10, plan.GetSteps()[4].m_iLine);
    EXPECT_EQ(0.5, plan.GetSteps()[5].m_fSeconds) << "after the end, the times count from it again";
    const std::vector<std::string> vExpected = {
        "line 4: a wait within a repeat's rounds; the line is left out",
        "line 5: a repeat within a repeat's rounds; the line is left out",
        "line 7: the time is earlier than the step before; the line is left out",
        "line 8: a repeat's end is '<seconds> end', the length of a round above 0; the line is left out",
        "line 9: the time is earlier than the step before; the line is left out",
        "line 12: a repeat without its end; it is left out with its steps"};
    EXPECT_EQ(vExpected, vProblems);
    EXPECT_EQ(VInputPlanStep::KEY, plan.GetSteps()[5].m_eKind) << "the steps of the repeat left out go with it";
    EXPECT_EQ(11, plan.GetSteps()[5].m_iLine);
}

// A round with no length would play all its rounds in one frame: its end is reported, and the
// repeat goes without it.
TEST(InputPlan, ARepeatsEndAtNoTimeIsReported)
{
    std::vector<std::string> vProblems;
    const VInputPlan plan =
        VInputPlan::Parse("1 key A down\n2 repeat 3 until beaten\n0 mouse left down\n0 end\n", vProblems);
    // The end at 0 s is not earlier than the step at 0 s before it, so it falls to the rule on the
    // round's length. The repeat's own report comes second although its line is earlier, because
    // it waits for the end of the text.
    const std::vector<std::string> vExpected = {
        "line 4: a repeat's end is '<seconds> end', the length of a round above 0; the line is left out",
        "line 2: a repeat without its end; it is left out with its steps"};
    EXPECT_EQ(vExpected, vProblems);
    ASSERT_EQ(1u, plan.GetSteps().size());
    EXPECT_EQ(VInputPlanStep::KEY, plan.GetSteps()[0].m_eKind);
}

TEST(InputPlan, AWaitTakesTheRestOfItsLineWithinItsLimitAndStartsTheClockAgain)
{
    std::vector<std::string> vProblems;
    const std::string sLongest(VInputPlan::MAX_WAIT_TEXT, 'x');
    const VInputPlan plan = VInputPlan::Parse("5 key A down\nwait  the   menu: up \n1 key A up\nwait " + sLongest +
                                                  "\nwait " + sLongest + "y\n0.5 key B down\n",
                                              vProblems);
    ASSERT_EQ(5u, plan.GetSteps().size());
    EXPECT_EQ(VInputPlanStep::WAIT, plan.GetSteps()[1].m_eKind);
    EXPECT_EQ("the   menu: up", plan.GetSteps()[1].m_sWaitFor) << "the words as written, without the blanks around";
    EXPECT_EQ(1.0, plan.GetSteps()[2].m_fSeconds) << "earlier than the step before the wait, and taken";
    EXPECT_EQ(sLongest, plan.GetSteps()[3].m_sWaitFor);
    ASSERT_EQ(1u, vProblems.size());
    // The report spells the limit out as 200, so a change of MAX_WAIT_TEXT has to be followed
    // here.
    EXPECT_EQ(0u, vProblems[0].rfind("line 5: a wait's text is longer than 200 bytes", 0)) << vProblems[0];
    EXPECT_EQ(0.5, plan.GetSteps()[4].m_fSeconds);
}

TEST(InputPlan, StepsAfterAWaitCountFromTheLogLineItWaitsFor)
{
    VInputTestAccess::Reset();
    // The line watch is shared as the devices are and has its own way back to rest, so the tests
    // that use it disarm it besides resetting the input.
    LineWatch::Disarm();
    std::vector<std::string> vProblems;
    VInputPlan plan = VInputPlan::Parse("1 key W down\nwait menu up\n2 key W up\nwait mission\n0 key Q down\n",
                                        vProblems);
    ASSERT_TRUE(vProblems.empty());
    VKeyboardPC& keyboard = VInputDeviceManagerPC::GetKeyboard();
    const int iW = VKeyboardControlOfLetter('W');
    const int iQ = VKeyboardControlOfLetter('Q');

    // A line logged while the step before the wait still waits for its time counts: the wait
    // watches from the plan's start.
    plan.Play(0.5, 800, 600);
    // The text waited for is 'menu up'; it is enough that the logged line contains it.
    LineWatch::Offer("main menu up at start point 0");
    // W goes down at 1 s and the wait behind it is met in the same play, so the release 2 s later
    // is due at 3.0.
    plan.Play(1.0, 800, 600);
    EXPECT_EQ(1.0f, keyboard.GetControlValue(iW));
    EXPECT_TRUE(plan.GetWaitingFor().empty()) << "the wait was met in the same play";

    // The second wait: nothing goes on until its line, however long it takes; the time of the
    // steps after a wait counts from the play that saw the line.
    plan.Play(2.9, 800, 600);
    EXPECT_EQ(1.0f, keyboard.GetControlValue(iW)) << "2 s after the wait met at 1.0";
    plan.Play(3.0, 800, 600);
    EXPECT_EQ(0.0f, keyboard.GetControlValue(iW));
    EXPECT_EQ("mission", plan.GetWaitingFor());
    // Contains the first wait's text but not 'mission'. A wait already met plays no further part,
    // and after 47 s the second one still holds.
    LineWatch::Offer("menu up again");
    plan.Play(50.0, 800, 600);
    EXPECT_EQ(0.0f, keyboard.GetControlValue(iQ));
    EXPECT_EQ("mission", plan.GetWaitingFor());
    LineWatch::Offer("the mission starts");
    plan.Play(50.5, 800, 600);
    EXPECT_EQ(1.0f, keyboard.GetControlValue(iQ)) << "at 0 s after the wait, in the play that met it";
    EXPECT_EQ(plan.GetSteps().size(), plan.GetPlayedCount());
    // With the plan played to its end the watch must be off; otherwise this line could count as
    // reached for whoever looks next.
    LineWatch::Offer("a line after the plan");
    EXPECT_FALSE(LineWatch::Reached()) << "nothing is watched once the waits are met";
    EXPECT_TRUE(plan.GetWaitingFor().empty()) << "the plan stands at no wait once played";
    VInputTestAccess::Reset();
}

TEST(InputPlan, AWaitThatGivesUpLetsThePlanGoOnAtItsLimitAndSaysSo)
{
    VInputTestAccess::Reset();
    LineWatch::Disarm();
    std::vector<std::string> vProblems;
    // W goes down at 2 s, so the first wait gives up at 2 + 10 = 12 s and the release is due at 13
    // s. The second wait begins there and could last until 23 s.
    VInputPlan plan = VInputPlan::Parse("2 key W down\nwait at most 10 for the timer\n1 key W up\n"
                                        "wait at most 10 for the menu\n0 key Q down\n",
                                        vProblems);
    ASSERT_TRUE(vProblems.empty());
    VKeyboardPC& keyboard = VInputDeviceManagerPC::GetKeyboard();
    const int iW = VKeyboardControlOfLetter('W');
    const int iQ = VKeyboardControlOfLetter('Q');

    // The limit counts from the step before the wait: no line by 12 s, and the plan goes on
    // as if it had come then, whenever the frame that sees it comes.
    plan.Play(2.0, 800, 600);
    plan.Play(11.9, 800, 600);
    EXPECT_EQ("the timer", plan.GetWaitingFor());
    EXPECT_TRUE(plan.TakeNotes().empty());
    // The frame that notices the limit comes half a second late. The clock still starts at 12.0,
    // not at 12.5, so the release is due at 13.0; a wait that is met counts from the play that saw
    // its line instead.
    plan.Play(12.5, 800, 600);
    EXPECT_EQ(1.0f, keyboard.GetControlValue(iW));
    plan.Play(13.0, 800, 600);
    EXPECT_EQ(0.0f, keyboard.GetControlValue(iW)) << "1 s after the limit at 12 s";
    // Taking the notes empties the list, so a caller that asks after each frame passes on each
    // note once.
    const std::vector<std::string> vNotes = plan.TakeNotes();
    ASSERT_EQ(1u, vNotes.size());
    EXPECT_EQ("input plan: the wait of line 2 gave up after 10.0 s without its line; the plan goes on", vNotes[0]);
    EXPECT_TRUE(plan.TakeNotes().empty()) << "taken once";

    // A line that comes within the limit meets it as any wait's does, and nothing is said.
    EXPECT_EQ("the menu", plan.GetWaitingFor());
    // Offered after the play at 13 s, in which the second wait was reached, and seen at 14 s, well
    // within its 10 s.
    LineWatch::Offer("in-game menu: the menu shown");
    plan.Play(14.0, 800, 600);
    EXPECT_EQ(1.0f, keyboard.GetControlValue(iQ));
    EXPECT_EQ(plan.GetSteps().size(), plan.GetPlayedCount());
    EXPECT_TRUE(plan.TakeNotes().empty());
    VInputTestAccess::Reset();
}

TEST(InputPlan, ARepeatPlaysItsRoundsUntilItsLineOrItsCountAndTheStepsAfterCountFromItsEnd)
{
    VInputTestAccess::Reset();
    LineWatch::Disarm();
    VMousePC& mouse = VInputDeviceManagerPC::GetMouse();
    VKeyboardPC& keyboard = VInputDeviceManagerPC::GetKeyboard();
    const int iT = VKeyboardControlOfLetter('T');
    std::vector<std::string> vProblems;
    // Within the repeat the times count from each round's start, and the last step counts from the
    // end of the last round.
    VInputPlan plan = VInputPlan::Parse("wait fired: OnEnemyAhead\n1 repeat 5 until fired: OnChaserBeaten\n"
                                        "0 mouse left down\n1 mouse left up\n2 end\n0.5 key T down\n",
                                        vProblems);
    ASSERT_TRUE(vProblems.empty());
    // Begins the plan so that its first wait is watching when the line is offered. The play at 10
    // s then sees the line, which puts the start of the repeat at 10 + 1 = 11 s.
    plan.Play(0.0, 800, 600);
    LineWatch::Offer("goal fired: OnEnemyAhead");
    plan.Play(10.0, 800, 600);

    // Rounds of 2 s from 11 s: the button down at the start of each, up 1 s into it.
    plan.Play(11.0, 800, 600);
    EXPECT_EQ(1.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON));
    plan.Play(12.0, 800, 600);
    EXPECT_EQ(0.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON));
    // The first round ends and the second begins at 13 s, and one play does both: the end's step
    // and the new press at 0 s into the round.
    plan.Play(13.0, 800, 600);
    EXPECT_EQ(1.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON)) << "the second round";
    // The line that comes within a round lets the round end as it goes.
    LineWatch::Offer("goal fired: OnChaserBeaten");
    // The button still goes up at 14 s: the line stops further rounds but does not cut the present
    // one short, which would leave the button held.
    plan.Play(14.0, 800, 600);
    EXPECT_EQ(0.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON));
    EXPECT_EQ(0.0f, keyboard.GetControlValue(iT));
    // No third round at 15 s; the step after the end comes 0.5 s after it.
    plan.Play(15.4, 800, 600);
    EXPECT_EQ(0.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON));
    EXPECT_EQ(0.0f, keyboard.GetControlValue(iT));
    plan.Play(15.5, 800, 600);
    EXPECT_EQ(1.0f, keyboard.GetControlValue(iT));
    EXPECT_EQ(plan.GetSteps().size(), plan.GetPlayedCount());
    // The note names the repeat by its line in the plan's text and gives the rounds played, not
    // the five allowed.
    EXPECT_EQ(std::vector<std::string>{"input plan: the repeat of line 2 ended after 2 rounds: its line came"},
              plan.TakeNotes());
    VInputTestAccess::Reset();

    // Without the line: its count of rounds, then on.
    LineWatch::Disarm();
    // Rounds of 1 s starting at 0, 1 and 2 s, with T up again in the middle of each; the mouse
    // step is due at 3 s.
    VInputPlan counted = VInputPlan::Parse("0 repeat 3 until never\n0 key T down\n0.5 key T up\n1 end\n"
                                           "0 mouse left down\n",
                                           vProblems);
    ASSERT_TRUE(vProblems.empty());
    counted.Play(0.0, 800, 600);
    EXPECT_EQ(1.0f, keyboard.GetControlValue(iT));
    // Quarters are exact in a double, so the frames fall right on the step times. The last one is
    // 2.25 s, after the third press at 2 s and before its release at 2.5 s.
    for (double fFrame = 0.25; fFrame < 2.3; fFrame += 0.25)
        counted.Play(fFrame, 800, 600);
    EXPECT_EQ(1.0f, keyboard.GetControlValue(iT)) << "the third round's press at 2 s";
    EXPECT_EQ(0.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON));
    // One play from 2.25 to 3 s takes the late release, the end of the last round and the mouse
    // press after it. They can share a frame because T went down in an earlier one.
    counted.Play(3.0, 800, 600);
    EXPECT_EQ(0.0f, keyboard.GetControlValue(iT));
    EXPECT_EQ(1.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON)) << "after the three rounds, at 3 s";
    EXPECT_EQ(std::vector<std::string>{"input plan: the repeat of line 1 ended after 3 rounds: its line did not come"},
              counted.TakeNotes());
    VInputTestAccess::Reset();

    // A line that came before the repeat was reached (from the wait before it on) leaves it
    // without a round.
    LineWatch::Disarm();
    // The line is offered at 0.5 s, before the repeat's time of 2 s, so the watch has to begin
    // with the plan and not with the repeat.
    VInputPlan met = VInputPlan::Parse("1 key T down\n2 repeat 3 until beaten\n0 mouse left down\n1 end\n"
                                       "0 key T up\n",
                                       vProblems);
    ASSERT_TRUE(vProblems.empty());
    met.Play(0.5, 800, 600);
    LineWatch::Offer("the chaser beaten");
    met.Play(3.0, 800, 600);
    // At 3.0 s the press of T and its release are both due, and a control does not change twice in
    // one play. The release needs this second frame.
    met.Play(3.1, 800, 600);
    // Playing no round at all skips the steps inside, so the button was not touched. The step
    // after the repeat still plays, which shows in T being up.
    EXPECT_EQ(0.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON));
    EXPECT_EQ(0.0f, keyboard.GetControlValue(iT));
    EXPECT_EQ(std::vector<std::string>{"input plan: the repeat of line 2 ended after 0 rounds: its line came"},
              met.TakeNotes());
    VInputTestAccess::Reset();
}

// Once a repeat's line came within a round (after its last step, before its end), no other
// round starts, and the wait after the repeat watches from then on: its own line, logged while
// that round still plays, lets the plan go on as soon as the round ends.
TEST(InputPlan, TheWaitAfterARepeatSeesItsLineFromWhenTheRepeatsLineCame)
{
    VInputTestAccess::Reset();
    LineWatch::Disarm();
    VMousePC& mouse = VInputDeviceManagerPC::GetMouse();
    VKeyboardPC& keyboard = VInputDeviceManagerPC::GetKeyboard();
    const int iT = VKeyboardControlOfLetter('T');
    std::vector<std::string> vProblems;
    // One round runs from 5 to 7 s: the button goes down at 5, up at 6, and the last second has no
    // step. Both log lines come in that empty second.
    VInputPlan plan = VInputPlan::Parse("5 repeat 3 until fired: OnChaserBeaten\n0 mouse left down\n1 mouse left up\n"
                                        "2 end\nwait the landing strip reached\n0 key T down\n",
                                        vProblems);
    ASSERT_TRUE(vProblems.empty());
    plan.Play(5.0, 800, 600);
    EXPECT_EQ(1.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON));
    plan.Play(6.0, 800, 600);
    EXPECT_EQ(0.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON));
    LineWatch::Offer("goal fired: OnChaserBeaten");
    // A play between the two lines lets the plan see the repeat's line first; from there on it is
    // the wait's text that is watched for.
    plan.Play(6.5, 800, 600);
    LineWatch::Offer("player 0: the landing strip reached");
    plan.Play(6.9, 800, 600);
    EXPECT_EQ(0.0f, keyboard.GetControlValue(iT)) << "the round plays on";
    // At 7 s the round ends, the wait finds its line already there, and T at 0 s after it goes
    // down, all in one play.
    plan.Play(7.0, 800, 600);
    EXPECT_EQ(0.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON)) << "no second round";
    EXPECT_EQ(1.0f, keyboard.GetControlValue(iT)) << "the wait's line came during the round";
    EXPECT_EQ(plan.GetSteps().size(), plan.GetPlayedCount());
    // A single round is written without the plural, unlike the counts 0, 2 and 3 above.
    EXPECT_EQ(std::vector<std::string>{"input plan: the repeat of line 1 ended after 1 round: its line came"},
              plan.TakeNotes());
    VInputTestAccess::Reset();

    // A repeat that played all its rounds leaves the wait after it to its own line.
    LineWatch::Disarm();
    VInputPlan counted = VInputPlan::Parse("0 repeat 2 until never\n0 key T down\n0.5 key T up\n1 end\n"
                                           "wait the landing strip reached\n0 mouse left down\n",
                                           vProblems);
    ASSERT_TRUE(vProblems.empty());
    // Steps of a quarter add up exactly, so the frame at 2.0 is included. It is the one in which
    // the second round ends and the plan reaches the wait.
    for (double fFrame = 0.0; fFrame <= 2.0; fFrame += 0.25)
        counted.Play(fFrame, 800, 600);
    // The repeat ended by its count and its own line did not come, so nothing may count as the
    // wait's line yet; the plan stands until the offer below.
    EXPECT_EQ("the landing strip reached", counted.GetWaitingFor());
    LineWatch::Offer("player 0: the landing strip reached");
    counted.Play(2.25, 800, 600);
    EXPECT_EQ(1.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON));
    EXPECT_EQ(counted.GetSteps().size(), counted.GetPlayedCount());
    VInputTestAccess::Reset();
}

TEST(InputPlan, CommentsAndBlankLinesAreSkippedAndCountedAsLines)
{
    std::vector<std::string> vProblems;
    const VInputPlan plan = VInputPlan::Parse("# a plan\n\n   \n1 key Q down\n#2 key Q up\nbad\n", vProblems);
    ASSERT_EQ(1u, plan.GetSteps().size());
    EXPECT_EQ(VInputPlanStep::KEY, plan.GetSteps()[0].m_eKind);
    EXPECT_EQ(VKeyboardControlOfLetter('Q'), plan.GetSteps()[0].m_iControl);
    ASSERT_EQ(1u, vProblems.size());
    EXPECT_EQ(0u, vProblems[0].rfind("line 6: ", 0)) << vProblems[0];
}

TEST(InputPlan, TooManyStepsOrBytesAreCutAndSaySo)
{
    // Steps at the same time are allowed, so the number of lines is the one thing wrong with this
    // plan. The three beyond the limit give one report together.
    std::string sText;
    for (size_t i = 0; i < VInputPlan::MAX_STEPS + 3; ++i)
        sText += "1 mouse 1 0\n";
    std::vector<std::string> vProblems;
    EXPECT_EQ(VInputPlan::MAX_STEPS, VInputPlan::Parse(sText, vProblems).GetSteps().size());
    ASSERT_EQ(1u, vProblems.size());
    EXPECT_NE(std::string::npos, vProblems[0].find("the rest is left out"));

    // Beyond the byte limit: read up to it.
    vProblems.clear();
    // The comment line takes the limit less 13 bytes, its line break 1 and '1 key A down' 12,
    // which is the limit exactly. The cut falls right behind the first step, so that one is whole
    // and the second is not read.
    std::string sLong(VInputPlan::MAX_FILE_SIZE - 13, '#');
    sLong += "\n1 key A down\n2 key A up\n";
    const VInputPlan plan = VInputPlan::Parse(sLong, vProblems);
    EXPECT_EQ(1u, plan.GetSteps().size());
    ASSERT_EQ(1u, vProblems.size());
    // The size is spelled out in the report, so MAX_FILE_SIZE and this text have to change
    // together.
    EXPECT_NE(std::string::npos, vProblems[0].find("larger than 65536 bytes"));
}

TEST(InputPlan, FilesAreReadWithinTheLimit)
{
    const TestSupport::CTemporaryFolder folder("input-plan");
    const std::string sGood = (folder / "good.txt").string();
    // The stream is a temporary: it closes at the end of the statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(sGood) << "1 key A down\n2 mouse 5 5\n";
    VInputPlan plan;
    std::vector<std::string> vProblems;
    ASSERT_TRUE(VInputPlan::Load(sGood, plan, vProblems));
    EXPECT_EQ(2u, plan.GetSteps().size());
    EXPECT_TRUE(vProblems.empty());

    const std::string sHuge = (folder / "huge.txt").string();
    // One byte too many makes Load refuse the whole file, whereas Parse reads an overlong text up
    // to the limit.
    std::ofstream(sHuge) << std::string(VInputPlan::MAX_FILE_SIZE + 1, '#');
    EXPECT_FALSE(VInputPlan::Load(sHuge, plan, vProblems));
    ASSERT_EQ(1u, vProblems.size());
    EXPECT_NE(std::string::npos, vProblems[0].find("no plan is played"));
    // Load writes to the plan only on success. The two steps of the good file stay through all
    // three refusals, so a caller can keep using the plan it has.
    EXPECT_EQ(2u, plan.GetSteps().size()) << "a refused file changes nothing";

    // Emptied before each refusal, so that the count of one belongs to that call.
    vProblems.clear();
    EXPECT_FALSE(VInputPlan::Load((folder / "missing.txt").string(), plan, vProblems));
    ASSERT_EQ(1u, vProblems.size());
    EXPECT_EQ(0u, vProblems[0].rfind("cannot be read", 0));

    // A folder opens as a file does and reads as nothing: refused, the plan before kept.
    vProblems.clear();
    EXPECT_FALSE(VInputPlan::Load(folder.Path().string(), plan, vProblems));
    ASSERT_EQ(1u, vProblems.size());
    EXPECT_EQ("is a folder, not a file; no plan is played", vProblems[0]);
    EXPECT_EQ(2u, plan.GetSteps().size());
}

TEST(InputPlan, PlaysTheStepsWhoseTimeHasComeThroughTheInputLayer)
{
    VInputTestAccess::Reset();
    std::vector<std::string> vProblems;
    // Steps that share a time are played in the order written. The three pairs here are due at 1,
    // 2 and 3 s.
    VInputPlan plan = VInputPlan::Parse("1 key W down\n1 mouse 30 -20\n2 mouse left down\n2 mouse -10 0\n"
                                        "3 key W up\n3 mouse left up\n",
                                        vProblems);
    ASSERT_TRUE(vProblems.empty());
    VKeyboardPC& keyboard = VInputDeviceManagerPC::GetKeyboard();
    VMousePC& mouse = VInputDeviceManagerPC::GetMouse();
    const int iW = VKeyboardControlOfLetter('W');

    // Before the first step: the cursor in the window's centre.
    plan.Play(0.5, 800, 600);
    EXPECT_EQ(0u, plan.GetPlayedCount());
    EXPECT_FLOAT_EQ(400.0f, Vision::Mouse.GetX());
    EXPECT_FLOAT_EQ(300.0f, Vision::Mouse.GetY());

    // The moves are relative and start from the centre: 400 + 30 = 430 and 300 - 20 = 280.
    plan.Play(1.0, 800, 600);
    EXPECT_EQ(2u, plan.GetPlayedCount());
    EXPECT_EQ(1.0f, keyboard.GetControlValue(iW));
    EXPECT_FLOAT_EQ(430.0f, Vision::Mouse.GetX());
    EXPECT_FLOAT_EQ(280.0f, Vision::Mouse.GetY());

    // No frame falls on 2 s itself; steps are played by the first one at or after their time. The
    // cursor goes from 430 to 420.
    plan.Play(2.5, 800, 600);
    EXPECT_EQ(1.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON));
    EXPECT_FLOAT_EQ(420.0f, Vision::Mouse.GetX());

    // Seven seconds late, and both releases go in this one play, because their presses were made
    // in earlier ones.
    plan.Play(10.0, 800, 600);
    EXPECT_EQ(6u, plan.GetPlayedCount());
    EXPECT_EQ(0.0f, keyboard.GetControlValue(iW));
    EXPECT_EQ(0.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON));
    // Played steps are not played again.
    VInputTestAccess::PressKey(iW);
    plan.Play(11.0, 800, 600);
    EXPECT_EQ(1.0f, keyboard.GetControlValue(iW));
    VInputTestAccess::Reset();
}

TEST(InputPlan, APressAndItsReleaseDueInOneSlowFrameAreSeenOverTwoFrames)
{
    VInputTestAccess::Reset();
    LineWatch::Disarm();
    std::vector<std::string> vProblems;
    VInputPlan plan = VInputPlan::Parse("2.0 key Escape down\n2.1 key Escape up\n2.2 mouse left down\n"
                                        "2.3 mouse left up\n2.3 mouse 10 0\n",
                                        vProblems);
    ASSERT_TRUE(vProblems.empty());
    VKeyboardPC& keyboard = VInputDeviceManagerPC::GetKeyboard();
    VMousePC& mouse = VInputDeviceManagerPC::GetMouse();
    // Read from the parsed step, so the checks follow the control that the name Escape stands for
    // in a plan.
    const int iEscape = plan.GetSteps()[0].m_iControl;

    // A frame of half a second: the press goes, its release waits for the next frame, and so
    // do the steps after it.
    plan.Play(2.5, 800, 600);
    // All five steps are due at 2.5 s. If the release went too, the key would read as up after the
    // frame and the press would be lost on whoever reads it then.
    EXPECT_EQ(1.0f, keyboard.GetControlValue(iEscape));
    EXPECT_EQ(1u, plan.GetPlayedCount());
    // Escape goes up and the button goes down, which makes three steps. The button's release is
    // due as well but has to wait, for its press belongs to this frame.
    plan.Play(3.0, 800, 600);
    EXPECT_EQ(0.0f, keyboard.GetControlValue(iEscape));
    EXPECT_EQ(1.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON)) << "another control changes in the same frame";
    EXPECT_EQ(3u, plan.GetPlayedCount());
    plan.Play(3.5, 800, 600);
    EXPECT_EQ(0.0f, mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON));
    // The move of 10 had no control to wait for; it was held back behind the button's release
    // because steps do not overtake one another.
    EXPECT_FLOAT_EQ(410.0f, Vision::Mouse.GetX());
    EXPECT_EQ(plan.GetSteps().size(), plan.GetPlayedCount());
    VInputTestAccess::Reset();
}

TEST(InputPlan, WheelTurnsAddUpUntilTheFrameTakesThem)
{
    VInputTestAccess::Reset();
    std::vector<std::string> vProblems;
    VInputPlan plan = VInputPlan::Parse("1 mouse wheel 2\n1 mouse wheel -5\n2 mouse wheel 4\n", vProblems);
    ASSERT_TRUE(vProblems.empty());
    ASSERT_EQ(3u, plan.GetSteps().size());
    EXPECT_EQ(VInputPlanStep::MOUSE_WHEEL, plan.GetSteps()[0].m_eKind);
    EXPECT_EQ(-5, plan.GetSteps()[1].m_iWheel);

    plan.Play(0.5, 800, 600);
    EXPECT_EQ(0, Vision::Mouse.TakeWheelMovement());
    // Both turns due at 1 s are added before the frame asks: 2 - 5 = -3. Taking the sum sets it
    // back to 0.
    plan.Play(1.0, 800, 600);
    EXPECT_EQ(-3, Vision::Mouse.TakeWheelMovement());
    EXPECT_EQ(0, Vision::Mouse.TakeWheelMovement()) << "taken once";
    EXPECT_FLOAT_EQ(400.0f, Vision::Mouse.GetX()) << "the wheel does not move the cursor";
    // Turns the wheel by 4 and leaves it untaken, so that the reset has something to clear.
    plan.Play(2.0, 800, 600);
    VInputTestAccess::Reset();
    EXPECT_EQ(0, Vision::Mouse.TakeWheelMovement()) << "a reset stills the wheel";
}
} // namespace
