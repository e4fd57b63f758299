// The control base: its starting state, the rectangle hit test at its local or global
// position, and the hover hook that fires on entering and leaving only.
#include "OrvexEngine/Interface/Managers/InterfaceManager/BaseButton.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"
#include "Tests/OrvexEngine/Managers/InterfaceManager/WidgetFixture.h"

namespace
{
// Adds nothing but an empty event handler, so the tests see the state and behaviour of CControl
// itself.
class CPlainControl : public CControl
{
public:
    CPlainControl(float fWidth, float fHeight) : CControl(fWidth, fHeight) {}
    void HandleButtonEvent(const SButtonEventInfo&) override {}
};

class ControlTest : public CWidgetFixture
{
};

// The points are meant for a control of 20 x 10 centred at (100, 50), which covers x from 90 to
// 110 and y from 45 to 55. The y axis points up, so the top edge is at 55.
struct SHitCase
{
    const char* m_szName;
    int m_iX, m_iY;
    bool m_bInside;
};

// The fixture already brings in ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add that base a second time.
class ControlHitTest : public CWidgetFixture, public ::testing::WithParamInterface<SHitCase>
{
};
} // namespace

TEST_F(ControlTest, APlainControlStartsDisabledVisibleAndUnselectedAndAButtonStartsEnabled)
{
    CPlainControl control(20.0f, 10.0f);
    EXPECT_FALSE(control.IsEnabled());
    EXPECT_TRUE(control.IsVisible());
    EXPECT_TRUE(control.IsSelectable());
    EXPECT_FALSE(control.IsSelected());
    EXPECT_FALSE(control.IsHovered());
    EXPECT_EQ(control.GetAlpha(), 1.0f);
    EXPECT_EQ(control.GetSize().x, 20.0f);
    EXPECT_EQ(control.GetSize().y, 10.0f);
    // Zero is a filter value, not "no buttons": the filter cases in InterfaceManagerTest.cpp show
    // that it lets the first button through.
    EXPECT_EQ(control.GetAcceptedButtons(), 0);
    std::vector<std::string> vLog;
    // Same base, but the button turns itself on, so a plain control has to be enabled explicitly
    // while a button does not.
    CRecordingButton button(vLog, 1, 1.0f, 1.0f);
    EXPECT_TRUE(button.IsEnabled());
}

TEST_P(ControlHitTest, TheRectangleAroundThePositionIncludesItsEdges)
{
    const SHitCase& c = GetParam();
    CPlainControl control(20.0f, 10.0f);
    control.SetPosition(OrvexVector2f(100.0f, 50.0f));
    EXPECT_EQ(control.HitTest(c.m_iX, c.m_iY), c.m_bInside);
}

// Each edge is tested by a pair of points one unit apart. At x = 110 the distance from the centre
// is 10, exactly half the width, and still counts as inside; 111 does not.
INSTANTIATE_TEST_SUITE_P(Edges, ControlHitTest,
                         ::testing::Values(SHitCase{"centre", 100, 50, true}, SHitCase{"right edge", 110, 50, true},
                                           SHitCase{"beyond right", 111, 50, false},
                                           SHitCase{"left edge", 90, 50, true}, SHitCase{"beyond left", 89, 50, false},
                                           SHitCase{"top edge", 100, 55, true}, SHitCase{"above", 100, 56, false},
                                           SHitCase{"bottom edge", 100, 45, true}, SHitCase{"below", 100, 44, false}),
                         [](const ::testing::TestParamInfo<SHitCase>& info) { return TestSupport::TestName(info.param.m_szName); });

// The same point changes its result once a parent is attached, because the control's centre moves
// from x = 10 to 100 + 10 = 110 without any SetPosition call on it.
TEST_F(ControlTest, AControlWithAParentIsTestedAtItsGlobalPosition)
{
    CEntity2D parent;
    parent.SetPosition(OrvexVector2f(100.0f, 0.0f));
    CPlainControl control(20.0f, 10.0f);
    control.SetPosition(OrvexVector2f(10.0f, 0.0f));
    EXPECT_TRUE(control.HitTest(10, 0));
    parent.AddChild(&control);
    EXPECT_FALSE(control.HitTest(10, 0));
    EXPECT_TRUE(control.HitTest(110, 0));
    // Both objects are locals and neither owns the other, so the link is undone while both still
    // exist.
    parent.RemoveChild(&control);
}

// The increment adds to what was set: (3, 4) plus (1, -1) gives (4, 3). With no parent the global
// position must agree with the local one, so a copy that missed either call would show here.
TEST_F(ControlTest, PositionCopyFollowsSetAndIncrement)
{
    CPlainControl control(20.0f, 10.0f);
    control.SetPosition(OrvexVector2f(3.0f, 4.0f));
    control.IncPosition(OrvexVector2f(1.0f, -1.0f));
    EXPECT_EQ(control.GetPosition().x, 4.0f);
    EXPECT_EQ(control.GetPosition().y, 3.0f);
    EXPECT_EQ(control.GetGlobalPosition().x, 4.0f);
    EXPECT_EQ(control.GetGlobalPosition().y, 3.0f);
}

// Four moves give two log entries: the second move stays inside and the fourth stays outside. In
// the log hover0 is entering and hover1 is leaving.
TEST_F(ControlTest, HoverFiresOnceOnEnteringAndOnceOnLeaving)
{
    std::vector<std::string> vLog;
    // At the origin the button reaches 10 units each way, so (2, 2) is inside and (50, 2) is
    // outside.
    CRecordingButton button(vLog, 7, 20.0f, 20.0f);
    button.UpdateHover(OrvexVector2f(1.0f, 1.0f));
    button.UpdateHover(OrvexVector2f(2.0f, 2.0f));
    EXPECT_TRUE(button.IsHovered());
    button.UpdateHover(OrvexVector2f(50.0f, 2.0f));
    button.UpdateHover(OrvexVector2f(60.0f, 2.0f));
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(vLog, (std::vector<std::string>{"7:hover0", "7:hover1"}));
}

TEST_F(ControlTest, RemoveScreenGoesBackToScreenZeroWhateverTheIndex)
{
    CPlainControl control(1.0f, 1.0f);
    control.SetScreen(1);
    // Index 3 is not the screen the control is on, yet the call still resets it to zero; the
    // argument does not select anything.
    control.RemoveScreen(3);
    EXPECT_EQ(control.GetScreen(), 0);
}
