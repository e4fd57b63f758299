// The list box in the fixture font (items 16 high): where the shown items lie, scrolling and
// the thumb at both ends, selection by a release and the two hooks, Clear, the track, and an
// item chosen with the mouse through the interface manager.
#include "OrvexEngine/Interface/Managers/InterfaceManager/Form.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Panel.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageBox.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageButton.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleListBox.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "Tests/OrvexEngine/Managers/InterfaceManager/WidgetFixture.h"

namespace
{
// Both hooks write into one log, so the tests can check their order as well as their number.
class CListHooks
{
public:
    // The hooks are bound to this very object; a copy of it would not receive the calls.
    explicit CListHooks(CSimpleListBox& list)
    {
        list.GetSelectionFunctor().Bind(this, &CListHooks::OnSelection);
        list.GetItemClickFunctor().Bind(this, &CListHooks::OnItemClick);
    }
    void OnSelection(int iIndex) { m_vLog.push_back("selected " + std::to_string(iIndex)); }
    // The entry holds the event kind and not the item, so the item has to be read from the
    // selection entry before it.
    void OnItemClick(const CClickable::SButtonEventInfo& info) { m_vLog.push_back("click " + std::to_string(info.m_iEvent)); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> v;
        v.swap(m_vLog);
        return v;
    }

private:
    std::vector<std::string> m_vLog;
};

// A list 200 x 200 showing 5 items, its scroll bar on the left: a background 20 wide at
// x = -90, 20 x 20 buttons at its top and bottom, a 20 x 10 thumb resting at y = 75.
class ListBoxTest : public CWidgetFixture
{
protected:
    // Index, id and value all differ so that they cannot be mistaken for each other: item 4 has
    // the text "BA", the id 104 and the value 40. Even items read "BA" and odd ones "AB", so texts
    // repeat from the third item on.
    std::unique_ptr<CSimpleListBox> MakeList(int iItems)
    {
        CSimpleListBox::SDesc desc;
        desc.m_sThumb = Picture(20, 10);
        desc.m_fThumbWidth = 20.0f;
        desc.m_fThumbHeight = 10.0f;
        // The scroll buttons' ids follow from this one: the up button gets 70 + 10 = 80 and the
        // down button 70 + 20 = 90.
        desc.m_iThumbId = 70;
        desc.m_sScrollBackground = Picture(20, 64);
        desc.m_fUpWidth = 20.0f;
        desc.m_fUpHeight = 20.0f;
        desc.m_sUpNormal = Picture(20, 20);
        // One pixel taller than the normal picture, which makes it a different file and so a
        // different texture.
        desc.m_sUpHovered = Picture(20, 21);
        desc.m_fDownWidth = 20.0f;
        desc.m_fDownHeight = 20.0f;
        desc.m_sDownNormal = Picture(20, 20);
        desc.m_sDownHovered = Picture(20, 21);
        desc.m_sHighlight = Picture(8, 12);
        desc.m_bScrollBarOnLeft = true;
        // With five rows a list of 8 items has 8 - 5 = 3 steps to scroll, the figure behind most
        // of the numbers in these tests.
        desc.m_iShownItemCount = 5;
        auto pList = std::make_unique<CSimpleListBox>(200.0f, 200.0f, &m_Font, desc);
        for (int i = 0; i < iItems; ++i)
            pList->AddItem(i % 2 ? u"AB" : u"BA", 100 + i, 10 * i);
        return pList;
    }

    // The point is measured from the centre of the list, which stands at the origin, with y
    // growing upwards.
    static CClickable::SButtonEventInfo At(int iEvent, float fX, float fY)
    {
        CClickable::SButtonEventInfo info;
        info.m_iEvent = iEvent;
        info.m_fX = fX;
        info.m_fY = fY;
        return info;
    }
};
} // namespace

TEST_F(ListBoxTest, TheScrollBarStandsAtItsSideWithTheThumbBelowTheUpButton)
{
    auto pList = MakeList(0);
    // The list's left edge is at -100 and the bar is 20 wide, so its centre lies at -90. Its
    // picture is 64 high but is stretched to the list's 200.
    EXPECT_EQ(pList->GetScrollBackground()->GetGlobalPosition().x, -90.0f);
    EXPECT_EQ(pList->GetScrollBackground()->GetHeight(), 200.0f);
    EXPECT_EQ(pList->GetUpButton()->GetId(), 80);
    EXPECT_EQ(pList->GetDownButton()->GetId(), 90);
    EXPECT_EQ(pList->GetThumb()->GetId(), 70);
    // The top edge is at 100, the up button takes 20 and half the thumb another 5: 100 - 20 - 5 =
    // 75.
    EXPECT_EQ(pList->GetThumb()->GetGlobalPosition().y, 75.0f);
    EXPECT_EQ(pList->GetUpButton()->GetGlobalPosition().y, 90.0f);
    EXPECT_EQ(pList->GetDownButton()->GetGlobalPosition().y, -90.0f);
    EXPECT_TRUE(pList->IsEnabled()) << "its scroll buttons start enabled";
    EXPECT_FALSE(pList->GetHighlight()->IsVisible());
}

TEST_F(ListBoxTest, ShownItemsLieOneUnderTheOtherFromTheTop)
{
    auto pList = MakeList(7);
    // The first centre is half an item below the top edge, 100 - 8 = 92. Each further item lies 16
    // + 5 = 21 lower.
    const float afY[] = {92.0f, 71.0f, 50.0f, 29.0f, 8.0f};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(pList->GetItem(i)->GetPosition().y, afY[i]) << i;
        // Items 120 wide and centred at 20 reach from -40 to 80, which keeps them clear of the bar
        // between -100 and -80.
        EXPECT_EQ(pList->GetItem(i)->GetPosition().x, 20.0f) << i;
        EXPECT_TRUE(pList->GetItem(i)->IsVisible()) << i;
        EXPECT_EQ(pList->GetItem(i)->GetWidth(), 120.0f) << i;
    }
    EXPECT_FALSE(pList->GetItem(5)->IsVisible());
    EXPECT_FALSE(pList->GetItem(6)->IsVisible());
}

TEST_F(ListBoxTest, AListThatFitsDoesNotScroll)
{
    auto pList = MakeList(3);
    pList->ScrollDown();
    EXPECT_EQ(pList->GetFirstShownItem(), 0);
    // With nothing to scroll the step is 0, so the thumb has no distance to travel.
    EXPECT_EQ(pList->GetThumbStep(), 0.0f);
    EXPECT_EQ(pList->GetThumb()->GetGlobalPosition().y, 75.0f);
    pList->ScrollToPoint(0.0f, 0.0f); // no thumb step: nothing to scroll to
    EXPECT_EQ(pList->GetFirstShownItem(), 0);
}

TEST_F(ListBoxTest, TheThumbTravelsTheFreeTrackOverTheScrollableItemsAndStopsAtBothEnds)
{
    auto pList = MakeList(8);
    EXPECT_EQ(pList->GetThumbStep(), 50.0f); // (200 - 40 - 10) / 3
    // Five calls for three possible steps: the last two must change neither the items nor the
    // thumb.
    for (int i = 0; i < 5; ++i)
        pList->ScrollDown();
    EXPECT_EQ(pList->GetFirstShownItem(), 3);
    // At -75 the thumb rests on the down button, whose upper edge is at -100 + 20 = -80.
    EXPECT_EQ(pList->GetThumb()->GetGlobalPosition().y, 75.0f - 150.0f);
    EXPECT_TRUE(pList->GetItem(7)->IsVisible());
    EXPECT_FALSE(pList->GetItem(2)->IsVisible());
    // Item 3 is now first and takes the top row; rows belong to the view and not to an item.
    EXPECT_EQ(pList->GetItem(3)->GetPosition().y, 92.0f);
    for (int i = 0; i < 5; ++i)
        pList->ScrollUp();
    EXPECT_EQ(pList->GetFirstShownItem(), 0);
    EXPECT_EQ(pList->GetThumb()->GetGlobalPosition().y, 75.0f);
}

TEST_F(ListBoxTest, AReleaseOnAShownItemSelectsItAndFiresTheSelectionHook)
{
    auto pList = MakeList(8);
    CListHooks hooks(*pList);
    pList->ScrollDown();
    pList->ScrollDown();
    // Two scrolls make item 2 the first one shown. The point y = 50 is the third row, so the index
    // is 2 + 2 = 4.
    pList->HandleButtonEvent(At(3, 20.0f, 50.0f)); // the third shown item
    EXPECT_EQ(pList->GetSelectedIndex(), 4);
    EXPECT_EQ(pList->GetSelectedValue(), 40);
    // Kind 3 fires the selection hook alone; the item click hook is reserved for kind 4.
    EXPECT_EQ(hooks.Take(), (std::vector<std::string>{"selected 4"}));
    EXPECT_TRUE(pList->GetHighlight()->IsVisible());
    // A higher priority is drawn further back, so the highlight lies behind the text it marks.
    EXPECT_EQ(pList->GetHighlight()->GetPriority(), pList->GetItem(4)->GetPriority() + 1);
    // Measured with "BA" because item 4 has an even index.
    const float fTextWidth = pList->GetItem(4)->GetTextWidth(u"BA");
    EXPECT_EQ(pList->GetHighlight()->GetWidth(), fTextWidth);
    // The highlight is as wide as the text and starts at the item's left edge, 20 - 60 = -40;
    // adding half the text width gives its centre.
    EXPECT_EQ(pList->GetHighlight()->GetPosition().x, 20.0f - 60.0f + fTextWidth / 2.0f);
    // The item's lower edge is at 50 - 8 = 42 and the highlight's centre is 5 above it, at 47.
    EXPECT_EQ(pList->GetHighlight()->GetPosition().y, 50.0f - 8.0f + 5.0f);

    // The second row, y = 71, now holds item 2 + 1 = 3. The selection is reported before the
    // click, so a click handler can already read the new index.
    pList->HandleButtonEvent(At(4, 20.0f, 71.0f));
    EXPECT_EQ(hooks.Take(), (std::vector<std::string>{"selected 3", "click 4"}));
    pList->HandleButtonEvent(At(1, 20.0f, 92.0f));
    EXPECT_EQ(pList->GetSelectedIndex(), 2);
    EXPECT_TRUE(hooks.Take().empty()) << "a press selects without firing";
    // Scrolled away, the selection keeps its index but loses its highlight.
    pList->ScrollDown();
    // A third scroll makes item 3 the first one shown, so the selected item 2 has left the view.
    EXPECT_FALSE(pList->GetHighlight()->IsVisible());
}

// An item takes the list's priority - 1 when it is added (in front of the list's background,
// with the highlight between them) and keeps it when the list's priority changes.
TEST_F(ListBoxTest, ItemsLieOneStepInFrontOfTheListAsItWasWhenTheyWereAdded)
{
    // With 7 the first item gets 6. The list then moves to 17, the second item gets 16, and its
    // highlight lies at 17.
    for (const int iPriority : {0, 7, -4})
    {
        SCOPED_TRACE(iPriority);
        auto pList = MakeList(0);
        // Has to come before AddItem, because an item reads the list's priority once, at that
        // moment.
        pList->SetPriority(iPriority);
        pList->AddItem(u"AB", 1, 1);
        EXPECT_EQ(pList->GetItem(0)->GetPriority(), iPriority - 1);
        pList->SetPriority(iPriority + 10);
        pList->AddItem(u"BA", 2, 2);
        EXPECT_EQ(pList->GetItem(0)->GetPriority(), iPriority - 1);
        EXPECT_EQ(pList->GetItem(1)->GetPriority(), iPriority + 9);
        pList->HandleButtonEvent(At(3, 20.0f, 71.0f)); // selects the second item
        ASSERT_EQ(pList->GetSelectedIndex(), 1);
        EXPECT_EQ(pList->GetHighlight()->GetPriority(), iPriority + 10);
    }
}

TEST_F(ListBoxTest, AClickOnTheEmptyAreaSelectsNothing)
{
    auto pList = MakeList(8);
    CListHooks hooks(*pList);
    // The items end at x = 80 and the bar is on the other side, so x = 90 belongs to neither.
    pList->HandleButtonEvent(At(3, 90.0f, 50.0f));
    EXPECT_EQ(pList->GetSelectedIndex(), -1);
    EXPECT_EQ(pList->GetSelectedValue(), -1);
    EXPECT_TRUE(hooks.Take().empty());
    // The point is inside the 200 x 200 rectangle, so the list's hit test is narrower than its
    // outline.
    EXPECT_FALSE(pList->HitTest(90, 50));
}

TEST_F(ListBoxTest, ClearForgetsTheSelectionAndStartsFromTheTop)
{
    auto pList = MakeList(8);
    pList->ScrollDown();
    // After one scroll the top row holds item 1, so Clear has both a selection and a scroll offset
    // to undo.
    pList->HandleButtonEvent(At(3, 20.0f, 92.0f));
    ASSERT_EQ(pList->GetSelectedIndex(), 1);
    pList->Clear();
    EXPECT_EQ(pList->GetItemCount(), 0);
    EXPECT_EQ(pList->GetSelectedIndex(), -1);
    EXPECT_EQ(pList->GetSelectedValue(), -1);
    EXPECT_EQ(pList->GetFirstShownItem(), 0);
    EXPECT_EQ(pList->GetThumb()->GetGlobalPosition().y, 75.0f);
    EXPECT_FALSE(pList->GetHighlight()->IsVisible());
    // Indices start again from 0 after Clear, and the new item is visible at once because the view
    // is back at the top.
    pList->AddItem(u"AB", 1, 7);
    EXPECT_EQ(pList->GetItemValue(0), 7);
    EXPECT_TRUE(pList->GetItem(0)->IsVisible());
    // An index past the end is allowed: the value is then -1 and the item null.
    EXPECT_EQ(pList->GetItemValue(1), -1);
    EXPECT_EQ(pList->GetItem(1), nullptr);
}

TEST_F(ListBoxTest, ItemsAreFoundByIdAndByText)
{
    auto pList = MakeList(3);
    EXPECT_EQ(pList->FindItemById(101), pList->GetItem(1));
    EXPECT_EQ(pList->FindItemById(5), nullptr);
    EXPECT_EQ(pList->FindItemByText(u"AB"), pList->GetItem(1));
    // Items 0 and 2 both read "BA"; the first match is returned.
    EXPECT_EQ(pList->FindItemByText(u"BA"), pList->GetItem(0));
    // The whole text has to match, so a part of it finds nothing.
    EXPECT_EQ(pList->FindItemByText(u"A"), nullptr);
}

TEST_F(ListBoxTest, TheTrackAndThePointScrollTowardsTheirPoint)
{
    auto pList = MakeList(8);
    // The thumb covers 70 to 80. A release anywhere below it scrolls by one item and does not jump
    // to the point.
    pList->HandleButtonEvent(At(3, -90.0f, 0.0f)); // below the thumb
    EXPECT_EQ(pList->GetFirstShownItem(), 1);
    pList->HandleButtonEvent(At(1, -90.0f, 0.0f));
    EXPECT_EQ(pList->GetFirstShownItem(), 1) << "only a release";
    // One step of 50 has brought the thumb from 75 down to 25, so y = 60 is now above it.
    pList->HandleButtonEvent(At(3, -90.0f, 60.0f)); // above it
    EXPECT_EQ(pList->GetFirstShownItem(), 0);
    pList->HandleButtonEvent(At(3, -90.0f, 75.0f)); // on the thumb
    EXPECT_EQ(pList->GetFirstShownItem(), 0);
    pList->ScrollToPoint(0.0f, 60.0f); // band 1: 100 >= y > 50
    EXPECT_EQ(pList->GetFirstShownItem(), 1);
    EXPECT_EQ(pList->GetThumb()->GetPosition().y, 50.0f);
    // The point is 100 + 95 = 195 below the top, and 195 / 50 = 3.9 falls into the fourth band.
    // Four items, 4 to 7, are then left to show.
    pList->ScrollToPoint(0.0f, -95.0f); // band 4, past the last first item: shows what there is
    EXPECT_EQ(pList->GetFirstShownItem(), 4);
    EXPECT_TRUE(pList->GetItem(7)->IsVisible());
}

TEST_F(ListBoxTest, TheScrollButtonsScrollOnReleaseWhileHoveredAndLightUp)
{
    auto pList = MakeList(8);
    pList->HandleButtonEvent(At(3, -90.0f, -90.0f));
    EXPECT_EQ(pList->GetFirstShownItem(), 0) << "an unhovered button ignores the event";
    // No interface manager runs in this test, so the hover is passed on by hand, to each button
    // with a point of its own.
    pList->GetDownButton()->UpdateHover(OrvexVector2f(-90.0f, -90.0f));
    pList->GetUpButton()->UpdateHover(OrvexVector2f(-90.0f, 90.0f));
    EXPECT_EQ(pList->GetDownButton()->GetShownTexture(), pList->GetDownButton()->GetHoveredTexture());
    EXPECT_EQ(pList->GetUpButton()->GetShownTexture(), pList->GetUpButton()->GetHoveredTexture());
    // Both buttons count as hovered now, so it is the event's point that decides which of them
    // scrolls.
    pList->HandleButtonEvent(At(3, -90.0f, -90.0f));
    pList->HandleButtonEvent(At(3, -90.0f, -90.0f));
    EXPECT_EQ(pList->GetFirstShownItem(), 2);
    pList->HandleButtonEvent(At(3, -90.0f, 90.0f));
    EXPECT_EQ(pList->GetFirstShownItem(), 1);
    pList->GetDownButton()->UpdateHover(OrvexVector2f(0.0f, 0.0f));
    EXPECT_EQ(pList->GetDownButton()->GetShownTexture(), pList->GetDownButton()->GetNormalTexture());
}

TEST_F(ListBoxTest, TheMouseChoosesAnItemThroughTheInterfaceManager)
{
    CSingleForm form(400.0f, 400.0f);
    CPanel panel(400.0f, 400.0f);
    form.AddPanel(&panel);
    auto pList = MakeList(8);
    CListHooks hooks(*pList);
    panel.AddControl(pList.get());
    MoveTo(20.0f, 29.0f);
    // The manager reports the list itself and not the item under the mouse, since the list was the
    // control added to the panel.
    EXPECT_EQ(m_pManager->GetHoveredControl(), pList.get());
    Click();
    EXPECT_EQ(pList->GetSelectedIndex(), 3);
    // y = 29 is the fourth row, item 3. The press already selects it silently and the release
    // fires the hook, which leaves a single entry.
    EXPECT_EQ(hooks.Take(), (std::vector<std::string>{"selected 3"}));
    // The panel holds a plain pointer to the list, so the list is removed before its owner
    // destroys it.
    panel.RemoveControl(pList.get());
}
