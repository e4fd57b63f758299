// The sliders: the thumb's place for each value, stepping with the arrows up to the ends of
// the range, events passed on to the arrows, the thumb and the track, the step count's lower
// limit, and a slider worked with the mouse through the interface manager.
#include "OrvexEngine/Interface/Managers/InterfaceManager/Form.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Panel.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageButton.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleSlider.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "Tests/OrvexEngine/Managers/InterfaceManager/WidgetFixture.h"
#include "Tests/Support/ReportCapture.h"

namespace
{
// Builds sliders of known sizes from generated pictures and checks their value and the thumb's
// place after button events. MakeHorizontal and MakeVertical give a slider centred on the origin,
// At makes an event at a point on it, and most tests hand that event straight to
// HandleButtonEvent; the last one goes through the fixture's mouse, a form and a panel instead.
// With a 20 long arrow at each end of 200, the thumb's centre travels 160, from -80 to 80, and the
// expected thumb places follow from that. CArrowHooks listens on one arrow to show what the slider
// passes on.
class SliderTest : public CWidgetFixture
{
protected:
    // 200 wide, 20 x 20 arrows, a 10 x 20 thumb, a track 8 high.
    std::unique_ptr<CSimpleHorizontalSlider> MakeHorizontal()
    {
        CSimpleHorizontalSlider::SDesc desc;
        // Picture writes a texture of this size and returns its name. The track's 64 is stretched
        // to the slider's 200, while its height of 8 stays.
        desc.m_sTrack = Picture(64, 8);
        desc.m_sThumb = Picture(10, 20);
        desc.m_iThumbId = 7;
        desc.m_sLeftNormal = Picture(20, 20);
        desc.m_iLeftId = 1;
        desc.m_sRightNormal = Picture(20, 20);
        desc.m_iRightId = 2;
        return std::make_unique<CSimpleHorizontalSlider>(200.0f, 20.0f, desc);
    }
    // 200 high, 20 x 20 arrows, a 20 x 10 thumb, a track 8 wide.
    std::unique_ptr<CSimpleVerticalSlider> MakeVertical()
    {
        CSimpleVerticalSlider::SDesc desc;
        desc.m_sTrack = Picture(8, 64);
        desc.m_sThumb = Picture(20, 10);
        // Top is the first arrow, at y 90, and bottom the second, at y -90, since y grows upwards.
        desc.m_sTop = Picture(20, 20);
        desc.m_iTopId = 1;
        desc.m_sBottom = Picture(20, 20);
        desc.m_iBottomId = 2;
        return std::make_unique<CSimpleVerticalSlider>(20.0f, 200.0f, desc);
    }

    static CClickable::SButtonEventInfo At(int iEvent, float fX, float fY)
    {
        // Only the kind and the point are filled in; the id is left alone, so an id seen by an
        // arrow's hook was put there by the slider.
        CClickable::SButtonEventInfo info;
        info.m_iEvent = iEvent;
        info.m_fX = fX;
        info.m_fY = fY;
        return info;
    }
};

// Notes the id of the events an arrow fires its hooks for.
class CArrowHooks
{
public:
    explicit CArrowHooks(CSimpleImageButton& arrow)
    {
        // Both functors keep a pointer to this object, so it must live for as long as the arrow
        // may fire. One handler serves both, and the event number in the log tells them apart.
        arrow.GetPressedFunctor().Bind(this, &CArrowHooks::On);
        arrow.GetReleasedFunctor().Bind(this, &CArrowHooks::On);
    }
    void On(const CClickable::SButtonEventInfo& info)
    {
        m_vLog.push_back(std::to_string(info.m_iEvent) + " id" + std::to_string(info.m_iId));
    }
    std::vector<std::string> m_vLog;
};
} // namespace

TEST_F(SliderTest, TheThumbMovesAnEqualShareOfTheTrackPerStep)
{
    auto pSlider = MakeHorizontal();
    pSlider->SetSteps(9);
    CSimpleImageButton* pThumb = pSlider->GetThumb();
    EXPECT_EQ(pThumb->GetPosition().x, -80.0f);
    pSlider->SetValue(9);
    EXPECT_FLOAT_EQ(pThumb->GetPosition().x, 80.0f);
    pSlider->SetValue(1);
    // One step of nine is 160 / 9, about 17.8, which puts the thumb near -62.2.
    EXPECT_FLOAT_EQ(pThumb->GetPosition().x, -80.0f + 160.0f / 9.0f);
    EXPECT_EQ(pSlider->GetFirstArrow()->GetPosition().x, -90.0f);
    EXPECT_EQ(pSlider->GetSecondArrow()->GetPosition().x, 90.0f);
    EXPECT_EQ(pSlider->GetTrackSprite()->GetWidth(), 200.0f);
    EXPECT_EQ(pSlider->GetTrackSprite()->GetHeight(), 8.0f);
}

TEST_F(SliderTest, TheThumbLiesOnTheArrowsAndTheArrowsOnTheTrack)
{
    auto pSlider = MakeHorizontal();
    // A lower priority is drawn in front. At either end the thumb's centre is at the arrow's inner
    // edge, so half of its 10 covers the arrow and the order shows.
    EXPECT_LT(pSlider->GetThumb()->GetSprite()->GetPriority(), pSlider->GetFirstArrow()->GetSprite()->GetPriority());
    EXPECT_EQ(pSlider->GetFirstArrow()->GetSprite()->GetPriority(), pSlider->GetSecondArrow()->GetSprite()->GetPriority());
    EXPECT_LT(pSlider->GetSecondArrow()->GetSprite()->GetPriority(), pSlider->GetTrackSprite()->GetPriority());
}

TEST_F(SliderTest, ReleasesOnTheArrowsStepTheValueUpToTheEndsOfItsRange)
{
    auto pHorizontal = MakeHorizontal();
    pHorizontal->SetSteps(9);
    // Twelve releases against nine steps: the last three must leave both the value and the thumb
    // where they are.
    for (int i = 0; i < 12; ++i)
        pHorizontal->HandleButtonEvent(At(3, 90.0f, 0.0f));
    EXPECT_EQ(pHorizontal->GetValue(), 9);
    EXPECT_NEAR(pHorizontal->GetThumb()->GetPosition().x, 80.0f, 1e-3f);
    for (int i = 0; i < 12; ++i)
        pHorizontal->HandleButtonEvent(At(3, -90.0f, 0.0f));
    EXPECT_EQ(pHorizontal->GetValue(), 0);
    EXPECT_NEAR(pHorizontal->GetThumb()->GetPosition().x, -80.0f, 1e-3f);

    auto pVertical = MakeVertical();
    pVertical->SetSteps(9);
    for (int i = 0; i < 12; ++i)
        pVertical->HandleButtonEvent(At(3, 0.0f, -90.0f));
    EXPECT_EQ(pVertical->GetValue(), 8) << "the vertical slider stops one short";
    // Value 0 is at the top and y falls as the value grows: 80 - 160 * 8 / 9 is about -62.2.
    EXPECT_NEAR(pVertical->GetThumb()->GetPosition().y, 80.0f - 160.0f * 8.0f / 9.0f, 1e-3f);
    pVertical->HandleButtonEvent(At(3, 0.0f, 90.0f));
    EXPECT_EQ(pVertical->GetValue(), 7);
}

TEST_F(SliderTest, PressAndHeldOnAnArrowChangeNothingButReachTheArrowWithItsId)
{
    auto pSlider = MakeHorizontal();
    pSlider->SetSteps(9);
    CArrowHooks hooks(*pSlider->GetSecondArrow());
    // The events below skip the pointer update that would set the hover, so it is set by hand.
    pSlider->GetSecondArrow()->SetHovered(true);
    pSlider->HandleButtonEvent(At(1, 90.0f, 0.0f));
    pSlider->HandleButtonEvent(At(2, 90.0f, 0.0f));
    EXPECT_EQ(pSlider->GetValue(), 0);
    pSlider->HandleButtonEvent(At(3, 90.0f, 0.0f));
    EXPECT_EQ(pSlider->GetValue(), 1);
    // Event 2 is missing because only the pressed and released functors are bound. The 2 after
    // "id" is the m_iRightId given in MakeHorizontal.
    EXPECT_EQ(hooks.m_vLog, (std::vector<std::string>{"1 id2", "3 id2"}));
}

TEST_F(SliderTest, AClickOnTheThumbChangesNothingAndTheTrackStepsTowardsThePoint)
{
    auto pSlider = MakeHorizontal();
    pSlider->SetSteps(4); // 40 per step
    pSlider->SetValue(2); // thumb at 0
    // The thumb is 10 wide and covers -5 to 5, so x 2 hits it.
    pSlider->HandleButtonEvent(At(3, 2.0f, 0.0f));
    EXPECT_EQ(pSlider->GetValue(), 2);
    // Right of the thumb means one step up, to 3, and the thumb moves to 40. That is why x -20
    // below counts as left of it and steps back to 2.
    pSlider->HandleButtonEvent(At(3, 60.0f, 0.0f));
    EXPECT_EQ(pSlider->GetValue(), 3);
    pSlider->HandleButtonEvent(At(3, -20.0f, 2.0f));
    EXPECT_EQ(pSlider->GetValue(), 2);
    // A press on the track does nothing; only a release steps. The release after it is at y 5,
    // past the track's half height of 4 though still inside the slider's 10.
    pSlider->HandleButtonEvent(At(1, 60.0f, 0.0f));
    pSlider->HandleButtonEvent(At(3, 60.0f, 5.0f)); // above the track picture
    EXPECT_EQ(pSlider->GetValue(), 2);

    auto pVertical = MakeVertical();
    pVertical->SetSteps(4);
    // The thumb starts at y 80 and one click moves it one step, to 40, not to the clicked point.
    // The next click at 75 is then above it and steps back to 0.
    pVertical->HandleButtonEvent(At(3, 0.0f, -50.0f)); // below the thumb: down the list
    EXPECT_EQ(pVertical->GetValue(), 1);
    pVertical->HandleButtonEvent(At(3, 0.0f, 75.0f));
    EXPECT_EQ(pVertical->GetValue(), 0);
}

TEST_F(SliderTest, TheStepCountStartsAtOneAndNeverDropsBelowIt)
{
    auto pSlider = MakeHorizontal();
    EXPECT_EQ(pSlider->GetSteps(), 1);
    // With a single step, one release carries the thumb across the whole 160.
    pSlider->HandleButtonEvent(At(3, 90.0f, 0.0f));
    EXPECT_EQ(pSlider->GetValue(), 1);
    EXPECT_FLOAT_EQ(pSlider->GetThumb()->GetPosition().x, 80.0f);
    CReportCapture reports;
    // The travel is divided by the step count, so 0 has to be refused. Each refusal makes one
    // report and leaves the count at 1.
    pSlider->SetSteps(0);
    pSlider->SetSteps(-3);
    EXPECT_EQ(pSlider->GetSteps(), 1);
    EXPECT_EQ(reports.Count(), 2u);
    pSlider->SetValue(0);
    EXPECT_FLOAT_EQ(pSlider->GetThumb()->GetPosition().x, -80.0f);
}

TEST_F(SliderTest, TheVerticalSliderLightsItsButtonsWhenThePointerEnters)
{
    auto pSlider = MakeVertical();
    // The origin is over neither arrow nor the thumb, which rests at y 80; entering the slider
    // anywhere lights them together.
    pSlider->UpdateHover(OrvexVector2f(0.0f, 0.0f));
    EXPECT_TRUE(pSlider->GetFirstArrow()->IsHovered());
    EXPECT_TRUE(pSlider->GetThumb()->IsHovered());
    // x 100 is well outside the slider's half width of 10.
    pSlider->UpdateHover(OrvexVector2f(100.0f, 0.0f));
    EXPECT_TRUE(pSlider->GetSecondArrow()->IsHovered()) << "leaving leaves them lit";
}

TEST_F(SliderTest, TheMouseStepsASliderInAPanelToItsEnd)
{
    CSingleForm form(400.0f, 400.0f);
    CPanel panel(400.0f, 400.0f);
    form.AddPanel(&panel);
    auto pSlider = MakeHorizontal();
    pSlider->SetSteps(2);
    pSlider->SetEnabled(true);
    panel.AddControl(pSlider.get());
    // Form, panel and slider share the centre of the window, so the arrow's place in the slider is
    // also the mouse's 2D point.
    MoveTo(90.0f, 0.0f);
    // Each click is a press and a release in separate updates, and the release steps. The third
    // click finds the value already at 2.
    for (int i = 0; i < 3; ++i)
        Click();
    EXPECT_EQ(pSlider->GetValue(), 2);
    MoveTo(-90.0f, 0.0f);
    Click();
    EXPECT_EQ(pSlider->GetValue(), 1);
    // The panel was given a plain pointer, and pSlider, declared later, is destroyed before it.
    // Taking the control out first keeps the panel from holding a dead pointer.
    panel.RemoveControl(pSlider.get());
}
