/*
 * Shows a button's state in the colour of its label. Presses, hover changes and enabling each pick
 * a colour from m_Desc and write it to the label's text, which is the only place the current
 * colour is kept. The two-line button lets the one-line code run first and then copies the
 * resulting colour to its second label. Each class deletes the label it created.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleTextButton.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"

namespace
{
// The share of the scaled font height between a two-line button's centre and each label.
constexpr float LABEL_OFFSET = 0.25f;
} // namespace

// The label is created in the initialiser list because SetTextColor writes straight to it.
CSimpleTextButton::CSimpleTextButton(SDesc desc)
    : CBaseButton(desc.m_fWidth, desc.m_fHeight), m_Desc(desc),
      m_pLabel(new CSimpleLabel(desc.m_fWidth, desc.m_fHeight, desc.m_pFont))
{
    m_pLabel->SetAlignment(1);
    SetTextColor(m_Desc.m_NormalColor);
    AddChild(m_pLabel);
}

CSimpleTextButton::~CSimpleTextButton() { delete m_pLabel; }

void CSimpleTextButton::SetTextColor(const OrvexColorRGBAf& colour) { m_pLabel->GetText2D()->SetColor(colour); }

OrvexColorRGBAf CSimpleTextButton::GetTextColor() const { return m_pLabel->GetText2D()->GetColor(); }

void CSimpleTextButton::HandleButtonEvent(const SButtonEventInfo& info)
{
    // A release after the pointer has left the button stops here and calls no hook;
    // SetHovered(false) has already brought back the normal colour.
    if (!IsEnabled() || !IsHovered())
        return;
    switch (info.m_iEvent)
    {
    case BUTTON_EVENT_PRESSED:
        SetTextColor(m_Desc.m_PressedColor);
        m_PressedFunctor.Call(info);
        break;
    case BUTTON_EVENT_HELD:
        SetTextColor(m_Desc.m_PressedColor);
        break;
    default:
        // The colour is set before the hook is called, so a hook that disables the button leaves
        // the disabled colour showing.
        SetTextColor(m_Desc.m_NormalColor);
        m_ReleasedFunctor.Call(info);
        break;
    }
}

void CSimpleTextButton::SetEnabled(bool bEnabled)
{
    CBaseButton::SetEnabled(bEnabled);
    m_iState = bEnabled ? STATE_ENABLED : STATE_DISABLED;
    // Enabling picks the normal colour without looking at the hover flag; the next change of hover
    // picks the hovered one.
    SetTextColor(bEnabled ? m_Desc.m_NormalColor : m_Desc.m_DisabledColor);
}

void CSimpleTextButton::SetVisible(bool bVisible)
{
    CBaseButton::SetVisible(bVisible);
    m_pLabel->SetVisible(bVisible);
}

void CSimpleTextButton::SetPriority(int iPriority) { m_pLabel->SetPriority(iPriority); }

void CSimpleTextButton::SetAlpha(float fAlpha)
{
    // The enabled state is read at the time of the call: 0.8 is recorded as 0.4 while disabled.
    // SetEnabled does not work the alpha out again, so set the alpha after it.
    if (!IsEnabled())
        fAlpha *= 0.5f;
    CBaseButton::SetAlpha(fAlpha);
    m_pLabel->SetAlpha(fAlpha);
}

void CSimpleTextButton::SetHovered(bool bHovered)
{
    // Repeating the same hover value changes nothing, so the pressed colour survives while the
    // pointer rests on a held button. While disabled, the hover flag keeps its last value.
    if (bHovered == IsHovered() || !IsEnabled())
        return;
    CBaseButton::SetHovered(bHovered);
    SetTextColor(bHovered ? m_Desc.m_HoveredColor : m_Desc.m_NormalColor);
}

float CSimpleTextButton::GetHeight() const { return m_fHeight - HEIGHT_MARGIN; }

void CSimpleTextButton::SetTextScale(float fScale) { m_pLabel->SetTextScale(fScale); }

void CSimpleTextButton::SetText(const char16_t* szText) { m_pLabel->SetText(szText); }

void CSimpleTextButton::SetAlignment(int iAlignment) { m_pLabel->SetAlignment(iAlignment); }

float CSimpleTextButton::GetTextWidth() const { return m_pLabel->GetTextWidth(m_pLabel->GetText2D()->GetText()); }

// The one-line constructor has already filled m_Desc and coloured the first label; SetTextColor
// reaches only that one, so the second is coloured directly.
CSimpleTwoLineTextButton::CSimpleTwoLineTextButton(SDesc desc)
    : CSimpleTextButton(desc), m_pSecondLabel(new CSimpleLabel(desc.m_fWidth, desc.m_fHeight, desc.m_pFont))
{
    m_pSecondLabel->SetAlignment(1);
    m_pSecondLabel->GetText2D()->SetColor(m_Desc.m_NormalColor);
    AddChild(m_pSecondLabel);
}

// Deletes only the second label; the base destructor runs next and deletes the first.
CSimpleTwoLineTextButton::~CSimpleTwoLineTextButton() { delete m_pSecondLabel; }

// Reads the colour back from the first label instead of choosing it again, so cases where the
// one-line code returns early need no handling here.
void CSimpleTwoLineTextButton::FollowColor() { m_pSecondLabel->GetText2D()->SetColor(GetTextColor()); }

void CSimpleTwoLineTextButton::SetPosition(const OrvexVector2f& vPosition)
{
    CSimpleTextButton::SetPosition(vPosition);
    const float fFontHeight = m_Desc.m_pFont ? static_cast<float>(m_Desc.m_pFont->GetHeight()) : 0.0f;
    // A font height of 40 at text scale 0.5 gives 40 x 0.25 x 0.5 = 5, so the labels sit at +5 and
    // -5. Without a font both sit at the centre. The scale is read only here, so after
    // SetTextScale the position must be set again to move the labels.
    const float fOffset = fFontHeight * LABEL_OFFSET * m_pLabel->GetTextScale();
    m_pLabel->SetPosition(OrvexVector2f(0.0f, fOffset));
    m_pSecondLabel->SetPosition(OrvexVector2f(0.0f, -fOffset));
}

void CSimpleTwoLineTextButton::HandleButtonEvent(const SButtonEventInfo& info)
{
    // The hooks run inside this call, before the second label has taken the new colour.
    CSimpleTextButton::HandleButtonEvent(info);
    FollowColor();
}

void CSimpleTwoLineTextButton::SetEnabled(bool bEnabled)
{
    CSimpleTextButton::SetEnabled(bEnabled);
    FollowColor();
}

void CSimpleTwoLineTextButton::SetHovered(bool bHovered)
{
    CSimpleTextButton::SetHovered(bHovered);
    FollowColor();
}

void CSimpleTwoLineTextButton::SetVisible(bool bVisible)
{
    CSimpleTextButton::SetVisible(bVisible);
    m_pSecondLabel->SetVisible(bVisible);
}

void CSimpleTwoLineTextButton::SetPriority(int iPriority)
{
    CSimpleTextButton::SetPriority(iPriority);
    m_pSecondLabel->SetPriority(iPriority);
}

void CSimpleTwoLineTextButton::SetAlpha(float fAlpha)
{
    CSimpleTextButton::SetAlpha(fAlpha);
    m_pSecondLabel->SetAlpha(fAlpha);
}

void CSimpleTwoLineTextButton::SetTextScale(float fScale)
{
    CSimpleTextButton::SetTextScale(fScale);
    m_pSecondLabel->SetTextScale(fScale);
}

void CSimpleTwoLineTextButton::SetSecondText(const char16_t* szText) { m_pSecondLabel->SetText(szText); }

void CSimpleTwoLineTextButton::SetAlignment(int iAlignment)
{
    CSimpleTextButton::SetAlignment(iAlignment);
    m_pSecondLabel->SetAlignment(iAlignment);
}
