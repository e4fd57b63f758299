/*
 * Breaks a text into lines that fit the control's width and keeps them for the derived box to
 * draw. SetText does the work: it takes one unit at a time, measures it through the derived class,
 * closes the line when the unit would not fit or a break character follows, and calls OnTextUpdate
 * at the end. Resizing wraps the stored text again, while the other setters here only store
 * values.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/BaseTextBox.h"

#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cmath>

CBaseTextBox::CBaseTextBox(float fWidth, float fHeight, CFont* pFont, float fScale)
    : CControl(fWidth, fHeight), m_pFont(pFont), m_fScale(fScale)
{
    m_iVisibleLineCount = ComputeVisibleLineCount(fScale);
}

CBaseTextBox::~CBaseTextBox()
{
    for (int i = 0; i < m_vLines.GetCount(); ++i)
        delete m_vLines[i];
}

float CBaseTextBox::GetFontHeight() const { return m_pFont ? static_cast<float>(m_pFont->GetHeight()) : 0.0f; }

int CBaseTextBox::ComputeVisibleLineCount(float fScale) const
{
    // Without a font the divisor is 0 and the quotient is infinite or not a number, which the test
    // below turns into 0. The upper limit also keeps the cast within int. A height of 100 with a
    // font height of 20 and scale 1.5 gives 3.33, so 3 lines.
    const float fCount = GetHeight() / (GetFontHeight() * fScale);
    if (!std::isfinite(fCount) || fCount <= 0.0f || fCount > 1.0e6f)
        return 0;
    return static_cast<int>(fCount);
}

void CBaseTextBox::SetSize(const OrvexVector2f& vSize)
{
    m_fWidth = vSize.x;
    m_fHeight = vSize.y;
    // SetText overwrites m_sText, so it is given a separate copy instead of that string's own
    // buffer.
    const OrvexWideString sCopy = m_sText;
    SetText(sCopy.GetBuffer(), u'\n');
    // The parameter is a reference, and the local copy keeps it from referring to the member being
    // assigned. The call is virtual, so a derived box can place its lines in it.
    const int iAlignment = m_iHorizontalAlignment;
    SetHorizontalAlignment(iAlignment);
}

CFont* CBaseTextBox::GetFont() const { return m_pFont; }

void CBaseTextBox::SetText(const char16_t* szText, char16_t cLineBreak)
{
    if (!szText)
        return;
    m_sText = OrvexWideString(szText);

    OrvexWideString sLine;
    int iLine = 0;
    int iWidth = 0; // the running width of the current line's units and blanks
    bool bLineStart = true;
    // The scaled spacing is truncated: scale 1.5 and spacing 3 add 4 units to the measured blank.
    const int iBlank = MeasureText(OrvexWideString(u" ")) + static_cast<int>(m_fScale * m_fSpacing);

    // The first line begins with the indent rounded up to whole blanks. A blank without width
    // could never fill it: one blank stands for the indent then.
    if (m_iIndent > 0 && iBlank <= 0)
    {
        ORVEX_REPORT("CBaseTextBox::SetText", "A blank is %d wide; the indent of %d is one blank", iBlank, m_iIndent);
        sLine += u' ';
    }
    else
    {
        // An indent of 25 with blanks of 10 runs at 0, 10 and 20 and so adds three blanks.
        for (int iIndented = 0; iIndented < m_iIndent; iIndented += iBlank)
            sLine += u' ';
    }

    const char16_t* pCurrent = m_sText.GetBuffer();
    while (*pCurrent)
    {
        OrvexWideString sUnit;
        if (m_bWrapByWords)
        {
            // Blanks before a word are not copied, but each adds its width. A run inside a line
            // therefore shows as one blank and still uses up the room of the whole run.
            while (*pCurrent == u' ')
            {
                iWidth += iBlank;
                ++pCurrent;
            }
            // The word may be empty when a break follows at once; this is how two breaks in a row
            // produce an empty line.
            const char16_t* pEnd = pCurrent;
            while (*pEnd && *pEnd != u' ' && *pEnd != cLineBreak)
                ++pEnd;
            sUnit = OrvexWideString(pCurrent, static_cast<int32_t>(pEnd - pCurrent));
            pCurrent = pEnd;
        }
        else
        {
            sUnit = OrvexWideString(pCurrent, 1);
            ++pCurrent;
        }

        const int iUnit = MeasureText(sUnit);
        // With a width of 200, no indent, a blank of 5 and 120 already used, a unit of 60 needs
        // 195 and stays, while one of 70 needs 205 and starts a new line.
        const int iNeeded = (iLine == 0 ? m_iIndent : 0) + iBlank + iUnit + iWidth + LINE_END_MARGIN;
        if (static_cast<float>(iNeeded) > GetWidth())
        {
            // The pending line is closed before the unit is added, and the unit is not measured
            // again. A word too wide for the box is therefore not split but runs past the edge on
            // its own line.
            SetLine(sLine, iLine++);
            sLine.Reset();
            bLineStart = true;
            iWidth = 0;
        }
        else if (!bLineStart)
        {
            sLine += u' ';
        }
        sLine += sUnit;
        iWidth += iUnit;
        if (!bLineStart)
            iWidth += iBlank;
        bLineStart = false;

        // The terminating zero is never taken for a line break, whatever the break character.
        if (*pCurrent && *pCurrent == cLineBreak)
        {
            SetLine(sLine, iLine++);
            ++pCurrent;
            sLine.Reset();
            bLineStart = true;
            iWidth = 0;
        }
    }
    // The last line is stored even when empty, so an empty text makes one line and a text ending
    // in a break gets an empty line after it.
    SetLine(sLine, iLine);
    m_iLineCount = iLine + 1;
    for (int i = m_iLineCount; i < m_vLines.GetCount(); ++i)
        m_vLines[i]->Reset();
    // Called last, when the lines and their count both match the new text.
    OnTextUpdate();
}

const char16_t* CBaseTextBox::GetText() const { return m_sText.GetBuffer(); }

void CBaseTextBox::SetHorizontalAlignment(const int& iAlignment) { m_iHorizontalAlignment = iAlignment; }

void CBaseTextBox::SetVerticalAlignment(const int& iAlignment) { m_iVerticalAlignment = iAlignment; }

int CBaseTextBox::GetHorizontalAlignment() const { return m_iHorizontalAlignment; }

int CBaseTextBox::GetLineCount() const { return m_iLineCount; }

void CBaseTextBox::SetLineSpacing(float fSpacing) { m_fLineSpacing = fSpacing; }

// Takes effect at the next wrap; the existing lines stay as they are.
void CBaseTextBox::SetSpacing(float fSpacing) { m_fSpacing = fSpacing; }

void CBaseTextBox::SetIndent(int iIndent) { m_iIndent = iIndent; }

void CBaseTextBox::SetScale(float fScale)
{
    m_fScale = fScale;
    m_iVisibleLineCount = ComputeVisibleLineCount(fScale);
}

void CBaseTextBox::SetLine(const OrvexWideString& sText, int iIndex)
{
    // Line objects left from an earlier text are reused.
    if (iIndex >= 0 && iIndex < m_vLines.GetCount())
    {
        *m_vLines[iIndex] = sText;
        return;
    }
    // The nothrow form returns null when the line object cannot be allocated, which the test below
    // needs. SetText asks for indexes in rising order, so the appended line lands at iIndex; an
    // index further ahead would land at the first free place instead.
    OrvexWideString* pLine = new (std::nothrow) OrvexWideString(sText);
    if (!pLine)
    {
        ORVEX_REPORT("CBaseTextBox::SetLine", "No memory for line %d", iIndex);
        return;
    }
    m_vLines.PushBack(pLine);
}

OrvexWideString CBaseTextBox::GetLine(int iIndex) const
{
    if (iIndex < 0 || iIndex >= m_vLines.GetCount())
        return OrvexWideString();
    return *m_vLines[iIndex];
}
