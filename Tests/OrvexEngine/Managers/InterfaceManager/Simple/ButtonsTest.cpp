// The push buttons: the image button's pictures per state, its size from the normal picture
// and its hooks; the text buttons' colours, height and hooks; the two-line button's labels;
// and a click through the interface manager.
#include "OrvexEngine/Interface/Managers/InterfaceManager/Form.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Panel.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageButton.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleTextButton.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Tests/OrvexEngine/Managers/InterfaceManager/WidgetFixture.h"

namespace
{
// Notes which hook fired, with the event kind.
class CHookLog
{
public:
    // The hooks are bound to this object, so the log has to exist for as long as a watched button
    // may handle events.
    void Watch(CClickable& clickable)
    {
        clickable.GetPressedFunctor().Bind(this, &CHookLog::OnPressed);
        clickable.GetHeldFunctor().Bind(this, &CHookLog::OnHeld);
        clickable.GetReleasedFunctor().Bind(this, &CHookLog::OnReleased);
    }
    // Swapping with an empty vector hands over the entries and clears the log in one step, so each
    // call returns just what fired since the previous one.
    std::vector<std::string> Take()
    {
        std::vector<std::string> v;
        v.swap(m_vLog);
        return v;
    }

private:
    // An entry is the hook's name followed by the event kind, so two kinds that reach the same
    // hook stay distinguishable, as in "released3" and "released4".
    void OnPressed(const CClickable::SButtonEventInfo& info) { m_vLog.push_back("pressed" + std::to_string(info.m_iEvent)); }
    void OnHeld(const CClickable::SButtonEventInfo& info) { m_vLog.push_back("held" + std::to_string(info.m_iEvent)); }
    void OnReleased(const CClickable::SButtonEventInfo& info) { m_vLog.push_back("released" + std::to_string(info.m_iEvent)); }

    std::vector<std::string> m_vLog;
};

// Fills in the kind and nothing else, because the buttons here decide by kind, hover and enabled
// state. On a hovered image button kind 1 fires the pressed hook, kind 2 the held hook, and kinds
// 3 and 4 the released hook.
CClickable::SButtonEventInfo Event(int iEvent)
{
    CClickable::SButtonEventInfo info;
    info.m_iEvent = iEvent;
    return info;
}

class ButtonsTest : public CWidgetFixture
{
protected:
    // The four state colours all differ, so comparing the label's colour is enough to tell which
    // state the button is showing. The height is left to the caller because one test depends on
    // it.
    CSimpleTextButton::SDesc TextDesc(float fHeight)
    {
        CSimpleTextButton::SDesc desc;
        desc.m_pFont = &m_Font;
        desc.m_fWidth = 100.0f;
        desc.m_fHeight = fHeight;
        desc.m_NormalColor = OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        desc.m_PressedColor = OrvexColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f);
        desc.m_HoveredColor = OrvexColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f);
        desc.m_DisabledColor = OrvexColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
        return desc;
    }
    // As a fixture member it outlives the buttons, which are locals of the test bodies and are
    // bound to it.
    CHookLog m_Hooks;
};
} // namespace

TEST_F(ButtonsTest, AnImageButtonTakesItsNormalPicturesSize)
{
    // Width and height differ, so a swap of the two would be noticed, and neither equals the 10
    // passed in the first two arguments.
    CSimpleImageButton button(10.0f, 10.0f, Picture(32, 24).c_str(), nullptr, nullptr, nullptr);
    EXPECT_EQ(button.GetSize().x, 32.0f);
    EXPECT_EQ(button.GetSize().y, 24.0f);
    EXPECT_EQ(button.GetSprite()->GetWidth(), 32.0f);
    EXPECT_TRUE(button.IsEnabled());
    // State 0 is the resting state: enabled and not hovered.
    EXPECT_EQ(button.GetState(), 0);
}

TEST_F(ButtonsTest, AnImageButtonWithOnlyANormalPictureShowsItInEveryStateAndHalfFadedWhenDisabled)
{
    const std::string sNormal = Picture(16, 16);
    CSimpleImageButton button(10.0f, 10.0f, sNormal.c_str(), "", nullptr, nullptr);
    // Each state without a picture gets a separate texture object loaded from the normal picture's
    // file. The pointers therefore differ while the file names match, which lets the checks below
    // tell which state is shown although the pictures look alike.
    for (CTexture* pTexture : {button.GetHoveredTexture(), button.GetPressedTexture(), button.GetDisabledTexture()})
    {
        EXPECT_NE(pTexture, button.GetNormalTexture()) << "a texture of its own";
        EXPECT_EQ(std::string(pTexture->GetFileName().GetBuffer()), sNormal);
    }
    button.SetEnabled(false);
    EXPECT_EQ(button.GetState(), 3);
    EXPECT_EQ(button.GetShownTexture(), button.GetDisabledTexture());
    // The disabled texture looks just like the normal one, so the alpha of 0.5 is what makes the
    // state visible. Enabling has to bring it back to 1.
    EXPECT_EQ(button.GetSprite()->GetMaterial()->GetColor().a, 0.5f);
    button.SetEnabled(true);
    EXPECT_EQ(button.GetShownTexture(), button.GetNormalTexture());
    EXPECT_EQ(button.GetSprite()->GetMaterial()->GetColor().a, 1.0f);
}

TEST_F(ButtonsTest, AnImageButtonsPictureFollowsHoverPressAndRelease)
{
    // Four different heights give four different picture files, one for each state.
    CSimpleImageButton button(10.0f, 10.0f, Picture(16, 16).c_str(), Picture(16, 17).c_str(), Picture(16, 18).c_str(),
                              Picture(16, 19).c_str());
    m_Hooks.Watch(button);
    // The button has not been hovered yet, so even a press must be dropped without reaching a
    // hook.
    button.HandleButtonEvent(Event(1));
    EXPECT_TRUE(m_Hooks.Take().empty()) << "not hovered";
    button.SetHovered(true);
    EXPECT_EQ(button.GetShownTexture(), button.GetHoveredTexture());
    button.HandleButtonEvent(Event(1));
    EXPECT_EQ(button.GetShownTexture(), button.GetPressedTexture());
    button.HandleButtonEvent(Event(2));
    button.HandleButtonEvent(Event(3));
    // SetHovered(false) was never called, so the normal picture comes from the release itself and
    // not from the pointer leaving. The button still accepts the next event, kind 4.
    EXPECT_EQ(button.GetShownTexture(), button.GetNormalTexture()) << "a release shows the normal picture";
    button.HandleButtonEvent(Event(4));
    EXPECT_EQ(m_Hooks.Take(), (std::vector<std::string>{"pressed1", "held2", "released3", "released4"}));
    // Selection borrows the hovered picture; there is no separate one for it.
    button.SetSelected(true);
    EXPECT_EQ(button.GetShownTexture(), button.GetHoveredTexture());
}

TEST_F(ButtonsTest, ADisabledImageButtonRecordsHoverButKeepsItsPictureAndIgnoresEvents)
{
    CSimpleImageButton button(10.0f, 10.0f, Picture(16, 16).c_str(), Picture(16, 17).c_str(), nullptr, nullptr);
    m_Hooks.Watch(button);
    button.SetEnabled(false);
    button.SetHovered(true);
    // The hover flag is kept while disabled, but the picture does not follow it. The text button
    // behaves differently and drops the hover.
    EXPECT_TRUE(button.IsHovered());
    EXPECT_EQ(button.GetShownTexture(), button.GetDisabledTexture());
    // Hover is already set, so the silence can only come from the button being disabled.
    button.HandleButtonEvent(Event(3));
    EXPECT_TRUE(m_Hooks.Take().empty());
    button.SetSelected(true);
    EXPECT_FALSE(button.IsSelected());
}

TEST_F(ButtonsTest, ATextButtonsColourFollowsItsStateAndAHeldButtonFiresNothing)
{
    CSimpleTextButton button(TextDesc(40.0f));
    m_Hooks.Watch(button);
    CText2D* pText = button.GetLabel()->GetText2D();
    EXPECT_EQ(pText->GetColor(), OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(button.GetLabel()->GetAlignment(), 1);
    button.SetHovered(true);
    EXPECT_EQ(pText->GetColor(), OrvexColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    // A held event recolours the label as pressed yet calls no hook, whereas the image button logs
    // "held2" for the same kind.
    button.HandleButtonEvent(Event(2));
    EXPECT_EQ(pText->GetColor(), OrvexColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(m_Hooks.Take().empty());
    button.HandleButtonEvent(Event(1));
    button.HandleButtonEvent(Event(3));
    // The button is still hovered, but a release goes back to the normal colour and not to the
    // hovered one.
    EXPECT_EQ(pText->GetColor(), OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(m_Hooks.Take(), (std::vector<std::string>{"pressed1", "released3"}));
}

TEST_F(ButtonsTest, ADisabledTextButtonDoesNotRecordHover)
{
    CSimpleTextButton button(TextDesc(40.0f));
    button.SetEnabled(false);
    EXPECT_EQ(button.GetLabel()->GetText2D()->GetColor(), OrvexColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    button.SetHovered(true);
    // The hover is refused outright here, so enabling the button later cannot reveal a stale
    // hover.
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(button.GetState(), 3);
}

TEST_F(ButtonsTest, ATextButtonReportsItsHeightLessTenButHitTestsTheWhole)
{
    CSimpleTextButton button(TextDesc(40.0f));
    // The reported height is 40 - 10 = 30. The hit test uses the full 40, so the edge lies at 40 /
    // 2 = 20 and is included; with 30 it would lie at 15.
    EXPECT_EQ(button.GetHeight(), 30.0f);
    EXPECT_TRUE(button.HitTest(0, 20));
    EXPECT_FALSE(button.HitTest(0, 21));
}

TEST_F(ButtonsTest, ATwoLineButtonPlacesItsLabelsAQuarterFontHeightAboveAndBelow)
{
    CSimpleTwoLineTextButton button(TextDesc(40.0f));
    // The position is set twice on purpose: the label offsets must be set afresh each time, not
    // added to the previous ones.
    button.SetPosition(OrvexVector2f(10.0f, 20.0f));
    button.SetPosition(OrvexVector2f(10.0f, 20.0f));
    // A quarter of the 16 high font is 4, so the labels sit at 4 and -4 relative to the button.
    // Globally the second one is at 20 - 4 = 16.
    EXPECT_EQ(button.GetLabel()->GetPosition().y, 4.0f);
    EXPECT_EQ(button.GetSecondLabel()->GetPosition().y, -4.0f);
    EXPECT_EQ(button.GetSecondLabel()->GetGlobalPosition().y, 16.0f);
    button.SetHovered(true);
    EXPECT_EQ(button.GetSecondLabel()->GetText2D()->GetColor(), OrvexColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(ButtonsTest, ADisabledTwoLineButtonHalvesOnlyItsFirstLabelsAlpha)
{
    CSimpleTwoLineTextButton button(TextDesc(40.0f));
    button.SetEnabled(false);
    // The first label gets 0.8 x 0.5 = 0.4 because the button is already disabled, while the
    // second takes the 0.8 unchanged.
    button.SetAlpha(0.8f);
    EXPECT_FLOAT_EQ(button.GetLabel()->GetText2D()->GetColor().a, 0.4f);
    EXPECT_FLOAT_EQ(button.GetSecondLabel()->GetText2D()->GetColor().a, 0.8f);
}

TEST_F(ButtonsTest, AClickThroughTheInterfaceManagerFiresTheImageButtonsHooks)
{
    CSingleForm form(400.0f, 400.0f);
    CPanel panel(400.0f, 400.0f);
    form.AddPanel(&panel);
    CSimpleImageButton button(10.0f, 10.0f, Picture(32, 32).c_str(), Picture(32, 33).c_str(), nullptr, nullptr);
    m_Hooks.Watch(button);
    panel.AddControl(&button);
    // The move comes first because the button ignores a click until the manager has marked it as
    // hovered.
    MoveTo(5.0f, 5.0f);
    EXPECT_TRUE(button.IsHovered());
    EXPECT_EQ(button.GetShownTexture(), button.GetHoveredTexture());
    Click();
    // One click arrives as kinds 1 and 3, with no held event in between.
    EXPECT_EQ(m_Hooks.Take(), (std::vector<std::string>{"pressed1", "released3"}));
    MoveTo(100.0f, 5.0f);
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(button.GetShownTexture(), button.GetNormalTexture());
    // The panel was given a plain pointer and the button, declared later, is destroyed before it,
    // so the button is taken out while both still exist.
    panel.RemoveControl(&button);
}
