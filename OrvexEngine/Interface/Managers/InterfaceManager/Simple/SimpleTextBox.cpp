/*
 * Shows text as a column of line texts inside a box. When the text changes, OnTextUpdate copies
 * the wrapped lines in m_vLines to the drawn ones in m_Lines. Positions come from m_Lines.Place,
 * so a change of scale, spacing or alignment ends in SetHorizontalAlignment, which places the
 * lines again from the top. Visibility and screen go to both the control and its lines.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleTextBox.h"

#include "OrvexEngine/Interface/Objects/2D/Text2D.h"

namespace
{
// Fills a descriptor in one expression, so that a constructor's initialiser list can pass it on.
CSimpleTextBox::SDesc MakeDesc(float fWidth, float fHeight, CFont* pFont, float fScale)
{
    CSimpleTextBox::SDesc desc;
    desc.m_fWidth = fWidth;
    desc.m_fHeight = fHeight;
    desc.m_pFont = pFont;
    desc.m_fScale = fScale;
    return desc;
}
} // namespace

// The base is built before m_Lines, so m_iVisibleLineCount is already set when it sizes the list.
// The line texts, spacing and scale must be in place before SetHorizontalAlignment, which reads
// them all.
CSimpleTextBox::CSimpleTextBox(const SDesc& desc)
    : CBaseTextBox(desc.m_fWidth, desc.m_fHeight, desc.m_pFont, desc.m_fScale), m_Lines(m_iVisibleLineCount)
{
    m_fLineSpacing = DEFAULT_LINE_SPACING;
    m_Lines.Create(m_iVisibleLineCount, this, m_pFont, desc.m_fScale);
    m_fScale = desc.m_fScale;
    SetHorizontalAlignment(0);
    m_bEnabled = false;
}

void CSimpleTextBox::SetVisible(bool bVisible)
{
    CControl::SetVisible(bVisible);
    m_Lines.SetVisible(bVisible);
}

void CSimpleTextBox::SetPriority(int iPriority) { m_Lines.SetPriority(iPriority); }

void CSimpleTextBox::SetAlpha(float fAlpha) { m_Lines.SetAlpha(fAlpha); }

void CSimpleTextBox::SetScreen(int iScreen)
{
    CControl::SetScreen(iScreen);
    m_Lines.SetScreen(iScreen);
}

void CSimpleTextBox::RemoveScreen(int iScreen)
{
    CControl::RemoveScreen(iScreen);
    m_Lines.RemoveScreen(iScreen);
}

void CSimpleTextBox::SetEnabled(bool bEnabled) { CControl::SetEnabled(bEnabled); }

void CSimpleTextBox::OnTextUpdate()
{
    if (m_iLineCount > m_Lines.GetCount())
    {
        m_Lines.SetText(0, TOO_MANY_LINES_TEXT);
        return;
    }
    // Lines past the wrapped text are emptied, so nothing of a longer earlier text stays: with 3
    // line texts and 2 wrapped lines, the third gets an empty string.
    for (int i = 0; i < m_Lines.GetCount(); ++i)
        m_Lines.SetText(i, i < m_iLineCount ? m_vLines[i]->GetBuffer() : u"");
}

int CSimpleTextBox::MeasureText(const OrvexWideString& sText)
{
    // The cast drops the fraction: a width of 57.9 is returned as 57.
    return static_cast<int>(CText2D::MeasureTextWidth(sText.GetBuffer(), m_pFont, m_fSpacing, m_fScale));
}

void CSimpleTextBox::SetTextColor(const OrvexColorRGBAf& colour) { m_Lines.SetColor(colour); }

void CSimpleTextBox::SetHorizontalAlignment(const int& iAlignment)
{
    m_iHorizontalAlignment = iAlignment;
    m_Lines.Place(iAlignment, GetWidth(), GetHeight(), GetFontHeight(), m_fScale, m_fLineSpacing);
}

void CSimpleTextBox::SetVerticalAlignment(const int& iAlignment)
{
    m_iVerticalAlignment = iAlignment;
    // Placing first puts the lines back at the top, so repeated calls do not add up their shifts.
    // For a box 100 high, font height 20, scale 1 and spacing 2, two filled lines use 44: centring
    // moves them down by 28, bottom alignment by 56. The used height depends on the text, so set
    // the text first.
    const float fUsed = m_Lines.Place(m_iHorizontalAlignment, GetWidth(), GetHeight(), GetFontHeight(), m_fScale,
                                      m_fLineSpacing);
    if (iAlignment == 1)
        m_Lines.Move(-(GetHeight() - fUsed) / 2.0f);
    else if (iAlignment == 2)
        m_Lines.Move(-(GetHeight() - fUsed));
}

void CSimpleTextBox::SetLineSpacing(float fSpacing)
{
    if (fSpacing == m_fLineSpacing)
        return;
    m_fLineSpacing = fSpacing;
    // Line spacing does not affect line widths, so the lines are only placed again, not wrapped
    // again.
    SetHorizontalAlignment(m_iHorizontalAlignment);
}

void CSimpleTextBox::SetSpacing(float fSpacing)
{
    if (fSpacing == m_fSpacing)
        return;
    // Stored before SetText, because MeasureText reads it. The local string keeps the text held
    // while SetText runs, which may replace m_sText.
    m_fSpacing = fSpacing;
    const OrvexWideString sText = m_sText;
    SetText(sText.GetBuffer(), u'\n');
    m_Lines.SetCharacterSpacing(fSpacing);
    SetHorizontalAlignment(m_iHorizontalAlignment);
}

void CSimpleTextBox::SetScale(float fScale)
{
    if (fScale == m_fScale)
        return;
    CBaseTextBox::SetScale(fScale);
    const OrvexWideString sText = m_sText;
    SetText(sText.GetBuffer(), u'\n');
    m_Lines.SetScale(fScale);
    SetHorizontalAlignment(m_iHorizontalAlignment);
}

CSimpleTextBoxWithSlider::CSimpleTextBoxWithSlider(float fWidth, float fHeight, CFont* pFont)
    : CSimpleTextBox(MakeDesc(fWidth, fHeight, pFont, 1.0f))
{
}
