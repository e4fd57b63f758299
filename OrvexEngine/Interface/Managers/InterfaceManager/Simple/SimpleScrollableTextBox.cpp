/*
 * Maps a window of the wrapped lines in m_vLines onto a set of line texts. The window starts at
 * m_iFirstShownLine and is m_iVisibleLineCount lines long; scrolling moves the start by one and
 * calls OnTextUpdate to write the texts again. Changes of alignment, line spacing and scale all
 * end in SetHorizontalAlignment, which places the line texts anew.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleScrollableTextBox.h"

#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

CSimpleScrollableTextBox::CSimpleScrollableTextBox(float fWidth, float fHeight, CFont* pFont, float fScale)
    : CBaseTextBox(fWidth, fHeight, pFont, 1.0f), m_Lines(5)
{
    m_fScale = fScale;
    m_fLineSpacing = DEFAULT_LINE_SPACING;
    // Has to be known before Create, which is asked for that many line texts.
    m_iVisibleLineCount = ComputeVisibleLineCount(fScale);
    m_Lines.Create(m_iVisibleLineCount, this, m_pFont, fScale);
}

void CSimpleScrollableTextBox::SetVisible(bool bVisible)
{
    CControl::SetVisible(bVisible);
    m_Lines.SetVisible(bVisible);
}

void CSimpleScrollableTextBox::SetPriority(int iPriority) { m_Lines.SetPriority(iPriority); }

void CSimpleScrollableTextBox::SetAlpha(float fAlpha) { m_Lines.SetAlpha(fAlpha); }

void CSimpleScrollableTextBox::SetScreen(int iScreen)
{
    CControl::SetScreen(iScreen);
    m_Lines.SetScreen(iScreen);
}

void CSimpleScrollableTextBox::OnTextUpdate()
{
    // Only line texts that exist are written: after SetScale the shown line count can differ
    // from the number of line texts.
    const int iLines = m_iLineCount;
    const int iShown = m_iVisibleLineCount;
    const int iFirst = m_iFirstShownLine;
    if (iLines < iShown)
    {
        for (int i = iFirst; i < iLines; ++i)
            m_Lines.SetText(i, m_vLines[i]->GetBuffer());
        for (int i = iLines; i < iShown; ++i)
            m_Lines.SetText(i, u"");
        return;
    }
    for (int i = 0; i < m_Lines.GetCount(); ++i)
        m_Lines.SetText(i, u"");
    for (int k = 0; k < iShown && iFirst + k < iLines; ++k)
        m_Lines.SetText(k, m_vLines[iFirst + k]->GetBuffer());
}

int CSimpleScrollableTextBox::MeasureText(const OrvexWideString& sText)
{
    // Uses the current spacing and scale, so a width measured before either changes no longer
    // holds. The fraction is cut off.
    return static_cast<int>(CText2D::MeasureTextWidth(sText.GetBuffer(), m_pFont, m_fSpacing, m_fScale));
}

void CSimpleScrollableTextBox::SetTextColor(const OrvexColorRGBAf& colour) { m_Lines.SetColor(colour); }

void CSimpleScrollableTextBox::SetHorizontalAlignment(const int& iAlignment)
{
    // Recorded so that SetLineSpacing and SetScale can place the lines again; they pass this very
    // member in, which makes the assignment harmless.
    m_iHorizontalAlignment = iAlignment;
    m_Lines.Place(iAlignment, GetWidth(), GetHeight(), GetFontHeight(), m_fScale, m_fLineSpacing);
}

void CSimpleScrollableTextBox::SetLineSpacing(float fSpacing)
{
    if (fSpacing == m_fLineSpacing)
        return;
    m_fLineSpacing = fSpacing;
    SetHorizontalAlignment(m_iHorizontalAlignment);
}

void CSimpleScrollableTextBox::SetSpacing(float fSpacing)
{
    m_fSpacing = fSpacing;
    m_Lines.SetCharacterSpacing(fSpacing);
}

void CSimpleScrollableTextBox::SetScale(float fScale)
{
    if (fScale == m_fScale)
        return;
    CBaseTextBox::SetScale(fScale);
    // A separate string keeps the buffer valid during SetText even if that call replaces m_sText.
    const OrvexWideString sText = m_sText;
    SetText(sText.GetBuffer(), u'\n');
    m_Lines.SetScale(fScale);
    SetHorizontalAlignment(m_iHorizontalAlignment);
}

void CSimpleScrollableTextBox::SetVisibleLine(bool bVisible, int iIndex)
{
    // Indices count from 0, so an index equal to the count is already past the end.
    if (iIndex >= m_Lines.GetCount())
    {
        ORVEX_REPORT("CSimpleScrollableTextBox::SetVisibleLine", "CSimpleScrollableTextBox::SetVisibleLine - there is no %d line \n",
                     iIndex);
        return;
    }
    if (CText2D* pText = m_Lines.Get(iIndex))
        pText->SetVisible(bVisible);
}

void CSimpleScrollableTextBox::ScrollUp()
{
    if (m_iFirstShownLine < 1)
        return;
    --m_iFirstShownLine;
    OnTextUpdate();
}

void CSimpleScrollableTextBox::ScrollDown()
{
    // With 10 lines, 4 shown and 2 extra lines, the start stops at 10 + 2 - 4 = 8. A text that
    // fits the window does not scroll, whatever the extra lines.
    if (m_iVisibleLineCount < m_iLineCount && m_iFirstShownLine < m_iLineCount + m_iExtraLines - m_iVisibleLineCount)
    {
        ++m_iFirstShownLine;
        OnTextUpdate();
    }
}

int CSimpleScrollableTextBox::GetTotalLineCount() const { return m_iLineCount; }

int CSimpleScrollableTextBox::GetShownLineCount() const { return m_iVisibleLineCount; }

void CSimpleScrollableTextBox::SetExtraLines(int iCount) { m_iExtraLines = iCount; }

// The line texts keep their old content until the next OnTextUpdate.
void CSimpleScrollableTextBox::ResetScroll() { m_iFirstShownLine = 0; }
