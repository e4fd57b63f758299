/*
 * Shows a string through a child text object whose position, relative to the label's centre, is
 * worked out from the label's width and the alignment. A change of either runs the same placement
 * step again. Text, scale, spacing and priority live in the text object, and the label keeps only
 * the font and the alignment.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"

CSimpleLabel::CSimpleLabel(float fWidth, float fHeight, CFont* pFont)
    : CControl(fWidth, fHeight), m_pFont(pFont), m_pText(new CText2D())
{
    AddChild(m_pText);
    SetAlignment(0);
    m_pText->SetFont(pFont);
}

CSimpleLabel::~CSimpleLabel()
{
    // The text is detached before it is deleted, so the base is not left with a pointer to it.
    RemoveChild(m_pText);
    delete m_pText;
}

void CSimpleLabel::SetSize(const OrvexVector2f& vSize)
{
    CControl::SetSize(vSize);
    // The edges moved with the width, so the current alignment is applied again.
    SetAlignment(m_iAlignment);
}

void CSimpleLabel::SetEnabled(bool bEnabled) { CControl::SetEnabled(bEnabled); }

void CSimpleLabel::SetVisible(bool bVisible)
{
    CControl::SetVisible(bVisible);
    m_pText->SetVisible(bVisible);
    // Works in both directions: showing a label also enables it, even if it was disabled on
    // purpose before.
    SetEnabled(bVisible);
}

void CSimpleLabel::SetPriority(int iPriority) { m_pText->SetPriority(iPriority); }

void CSimpleLabel::SetAlpha(float fAlpha)
{
    CControl::SetAlpha(fAlpha);
    SimpleWidgetParts::SetTextAlpha(m_pText, fAlpha);
}

void CSimpleLabel::SetScreen(int iScreen)
{
    CControl::SetScreen(iScreen);
    m_pText->SetScreen(iScreen);
}

void CSimpleLabel::RemoveScreen(int iScreen)
{
    CControl::RemoveScreen(iScreen);
    m_pText->RemoveScreen(iScreen);
}

void CSimpleLabel::SetTextScale(float fScale) { m_pText->SetScale(fScale); }

float CSimpleLabel::GetTextScale() const { return m_pText->GetScale(); }

void CSimpleLabel::SetSpacing(float fSpacing) { m_pText->SetCharacterSpacing(fSpacing); }

int CSimpleLabel::GetPriority() const { return m_pText->GetPriority(); }

void CSimpleLabel::SetAlignment(int iAlignment)
{
    m_iAlignment = iAlignment;
    m_pText->SetAlignment(iAlignment);
    // Positions count from the label's centre: with a width of 200 the text is placed at x -100, 0
    // or 100.
    switch (iAlignment)
    {
    case 0:
        m_pText->SetPosition(-GetWidth() / 2.0f, 0.0f);
        break;
    case 1:
        m_pText->SetPosition(0.0f, 0.0f);
        break;
    case 2:
        m_pText->SetPosition(GetWidth() / 2.0f, 0.0f);
        break;
    default:
        break;
    }
}

void CSimpleLabel::SetText(const char16_t* szText) { m_pText->SetText(szText); }

float CSimpleLabel::GetTextWidth(const char16_t* szText) const
{
    // Measures with the text's current spacing and scale without changing the shown string, so a
    // string can be tried before SetText.
    return CText2D::MeasureTextWidth(szText, m_pFont, m_pText->GetCharacterSpacing(), m_pText->GetScale());
}
