// The check box's knob and toggle, and the autoscroll text box in the fixture font (16 high):
// its line places, the fades at the limits, the movement and the end event.
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleAutoscrollTextBox.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleCheckBox.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"
#include "Tests/OrvexEngine/Managers/InterfaceManager/WidgetFixture.h"

namespace
{
class CheckBoxAndAutoscrollTest : public CWidgetFixture
{
public:
    // The hooks must be public: each test body is a class derived from this fixture, and C++ does
    // not let a derived class form a pointer to a protected member through the base class's name.
    void OnReleased(const CClickable::SButtonEventInfo& info) { m_vLog.push_back("released" + std::to_string(info.m_iEvent)); }
    void OnEnd() { ++m_iEnds; }

protected:

    // Carries no position, since the check box is driven by the event kind alone.
    static CClickable::SButtonEventInfo Event(int iEvent)
    {
        CClickable::SButtonEventInfo info;
        info.m_iEvent = iEvent;
        return info;
    }

    std::vector<std::string> m_vLog;
    // Googletest builds a new fixture for every test, so the count starts from 0 each time.
    int m_iEnds = 0;
};

// One point of the fade curve: a line's y and the alpha expected there.
struct SFadeCase
{
    float m_fY;
    float m_fAlpha;
};
} // namespace

TEST_F(CheckBoxAndAutoscrollTest, TheKnobSitsAtTheLeftEndWhenOffAndAtTheRightEndWhenOn)
{
    CSimpleCheckBox box(Picture(20, 20).c_str(), 100.0f, 30.0f);
    EXPECT_FALSE(box.IsChecked());
    // The knob is 20 wide in a box of 100, so its centre can travel (100 - 20) / 2 = 40 to either
    // side.
    EXPECT_EQ(box.GetKnob()->GetPosition().x, -40.0f);
    box.SetChecked(true);
    EXPECT_EQ(box.GetKnob()->GetPosition().x, 40.0f);
    // Setting the same state again must leave the knob in place; a knob moved by an offset would
    // run past the end.
    box.SetChecked(true);
    EXPECT_EQ(box.GetKnob()->GetPosition().x, 40.0f);
    box.SetAlpha(0.5f);
    EXPECT_EQ(box.GetKnob()->GetMaterial()->GetColor().a, 0.5f);
}

TEST_F(CheckBoxAndAutoscrollTest, OnlyAReleaseTogglesTheCheckBoxAndFiresItsHook)
{
    CSimpleCheckBox box(Picture(20, 20).c_str(), 100.0f, 30.0f);
    box.GetReleasedFunctor().Bind(this, &CheckBoxAndAutoscrollTest::OnReleased);
    box.HandleButtonEvent(Event(1));
    box.HandleButtonEvent(Event(2));
    // Kind 4 counts as a release for the image button, but the check box does not react to it.
    box.HandleButtonEvent(Event(4));
    EXPECT_FALSE(box.IsChecked());
    EXPECT_TRUE(m_vLog.empty());
    // No hover was set beforehand, so unlike the image button the check box takes a release
    // without it.
    box.HandleButtonEvent(Event(3));
    EXPECT_TRUE(box.IsChecked());
    // The hook fires for switching off as well as on. Its argument is the event, so a listener has
    // to read the new state from the box.
    box.HandleButtonEvent(Event(3));
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"released3", "released3"}));
}

TEST_F(CheckBoxAndAutoscrollTest, AnAutoscrollBoxCentresItsLinesFromTheTop)
{
    CSimpleAutoscrollTextBox box(200.0f, 100.0f, &m_Font, 1.0f);
    // An assertion that stops the test, because the checks below read lines by index.
    ASSERT_EQ(box.GetLineTextCount(), 6);
    EXPECT_EQ(box.GetHorizontalAlignment(), 1);
    // The top edge is at 100 / 2 = 50 and a line's centre is half its height lower: 50 - 8 = 42.
    // The next line follows at 42 - 16 - 10 = 16.
    EXPECT_EQ(box.GetLineText(0)->GetPosition().y, 42.0f);
    EXPECT_EQ(box.GetLineText(1)->GetPosition().y, 16.0f) << "one line and a spacing of 10 lower";
    EXPECT_EQ(box.GetLineText(0)->GetPosition().x, 0.0f);
    EXPECT_EQ(box.GetLineText(0)->GetAlignment(), 1);
    box.SetHorizontalAlignment(0);
    // Alignment 0 moves the lines to the left edge, -200 / 2 = -100.
    EXPECT_EQ(box.GetLineText(2)->GetPosition().x, -100.0f);
    box.SetHorizontalAlignment(7);
    EXPECT_EQ(box.GetLineText(2)->GetPosition().x, -100.0f) << "other values are only recorded";
}

TEST_F(CheckBoxAndAutoscrollTest, LinesFadeInAboveTheLowerLimitAndOutBelowTheUpperLimit)
{
    CSimpleAutoscrollTextBox box(200.0f, 100.0f, &m_Font, 1.0f);
    // The fades are eased (slow in, slow out): a quarter of the way gives 1/8, three quarters 7/8.
    const SFadeCase cases[] = {{-201.0f, 0.0f},    {-200.0f, 0.0f},  {-192.5f, 0.125f}, {-185.0f, 0.5f},
                               {-177.5f, 0.875f},  {-170.0f, 1.0f},  {0.0f, 1.0f},      {170.0f, 1.0f},
                               {177.5f, 0.875f},   {185.0f, 0.5f},   {192.5f, 0.125f},  {200.0f, 0.0f},
                               {250.0f, 0.0f}};
    // Each fade spans the 30 units between 170 and 200. At -192.5 the line is 7.5 / 30 = 0.25 of
    // the way in, and 2 x 0.25 x 0.25 = 0.125; the upper side mirrors this.
    for (const SFadeCase& c : cases)
        EXPECT_FLOAT_EQ(box.ComputeAlpha(c.m_fY), c.m_fAlpha) << c.m_fY;
    // The update gives each line the alpha of its place, keeping its colour.
    box.GetLineText(0)->SetColor(OrvexColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    box.SetPosition(OrvexVector2f(0.0f, -227.0f)); // line 0 at -185
    // Zero elapsed time refreshes the alphas without moving the box.
    box.Update(0.0f);
    EXPECT_FLOAT_EQ(box.GetLineText(0)->GetColor().a, 0.5f);
    EXPECT_EQ(box.GetLineText(0)->GetColor().r, 1.0f);
    EXPECT_EQ(box.GetLineText(1)->GetColor().a, 0.0f);
}

TEST_F(CheckBoxAndAutoscrollTest, TheBoxRisesWhileRunningAndFiresItsEndOnceThroughAndAgainAfter)
{
    // Held by pointer so that the box can be destroyed in the middle of the test.
    auto pBox = std::make_unique<CSimpleAutoscrollTextBox>(200.0f, 100.0f, &m_Font, 1.0f);
    pBox->GetEndFunctor().Bind(this, &CheckBoxAndAutoscrollTest::OnEnd);
    pBox->SetText(u"AB\nBA", u'\n');
    pBox->SetPosition(OrvexVector2f(0.0f, -400.0f));
    CFunctionCaller* pCaller = m_pEngine->GetFunctionCaller();
    pCaller->Update(1.0f);
    EXPECT_EQ(pBox->GetPosition().y, -400.0f) << "stopped: no movement";
    pBox->StartScrolling();
    pBox->SetSpeed(10.0f);
    pCaller->Update(0.5f);
    pCaller->Update(0.5f);
    EXPECT_GT(pBox->GetPosition().y, -400.0f) << "the function caller runs it";
    // Put back to the start so that the next step measures an exact distance: -400 + 10 x 1 =
    // -390.
    pBox->SetPosition(OrvexVector2f(0.0f, -400.0f));
    pBox->Update(1.0f);
    EXPECT_FLOAT_EQ(pBox->GetPosition().y, -390.0f);
    EXPECT_EQ(m_iEnds, 0);
    pBox->SkipToEnd(); // the last line on the threshold, 2 x 16 above the lower limit
    EXPECT_FLOAT_EQ(pBox->GetLineText(1)->GetGlobalPosition().y, -168.0f);
    pBox->StopScrolling();
    // A stopped box does not report its end even though its last line already stands on the
    // threshold.
    pBox->Update(1.0f);
    EXPECT_EQ(m_iEnds, 0);
    pBox->StartScrolling();
    pBox->Update(0.5f);
    pBox->Update(0.5f);
    // Each of the two updates fires the hook once, so a listener that wants a single call must
    // stop the box itself.
    EXPECT_EQ(m_iEnds, 2) << "repeats while past the threshold";
    pBox.reset();
    // The caller must no longer reach the destroyed box; the unchanged count shows that no further
    // end was fired.
    pCaller->Update(1.0f); // the box has left the function caller
    EXPECT_EQ(m_iEnds, 2);
}

TEST_F(CheckBoxAndAutoscrollTest, ATextWithMoreLinesThanTheBoxShowsTheFirstOnesAndEndsOnTheLastShown)
{
    CSimpleAutoscrollTextBox box(200.0f, 100.0f, &m_Font, 1.0f);
    box.GetEndFunctor().Bind(this, &CheckBoxAndAutoscrollTest::OnEnd);
    box.SetText(u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", u'\n');
    // All ten lines are counted although the box has only six to show, so the count is no valid
    // bound for GetLineText.
    EXPECT_EQ(box.GetLineCount(), 10);
    EXPECT_EQ(OrvexWideString::ToUtf8(box.GetLineText(5)->GetText()), "6");
    box.SetPosition(OrvexVector2f(0.0f, -400.0f));
    box.SkipToEnd();
    // The sixth line lies at 42 - 5 x 26 = -88 within the box, so the box stops at -80 to bring
    // that line to -168.
    EXPECT_FLOAT_EQ(box.GetLineText(5)->GetGlobalPosition().y, -168.0f);
    box.StartScrolling();
    box.Update(1.0f);
    EXPECT_EQ(m_iEnds, 1);
}
