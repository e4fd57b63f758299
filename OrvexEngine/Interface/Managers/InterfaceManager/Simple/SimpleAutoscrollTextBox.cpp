/*
 * Scrolls a block of text by moving the whole box while its line texts stay at fixed places inside
 * it. The constructor creates as many line texts as are visible at the line scale and registers
 * Update with the engine's function caller. OnTextUpdate copies the base class's lines into those
 * texts. Update then moves the box, tests the last line against the end threshold and sets each
 * line's alpha, both from global y, so the limits do not move with the box.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleAutoscrollTextBox.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"

#include <cmath>

namespace
{
// Null while there is no engine; the box can then still be built and destroyed, but nothing calls
// Update for it.
CFunctionCaller* AutoscrollFunctionCaller()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetFunctionCaller() : nullptr;
}

// Slow in, slow out over 0..1.
float Ease(float fA) { return fA < 0.5f ? 2.0f * fA * fA : 1.0f - 2.0f * (fA - 1.0f) * (fA - 1.0f); }
} // namespace

CSimpleAutoscrollTextBox::CSimpleAutoscrollTextBox(float fWidth, float fHeight, CFont* pFont, float fLineScale)
    : CBaseTextBox(fWidth, fHeight, pFont, 1.0f), m_fLineScale(fLineScale)
{
    m_fLineSpacing = DEFAULT_LINE_SPACING;
    m_iVisibleLineCount = ComputeVisibleLineCount(fLineScale);
    for (int i = 0; i < m_iVisibleLineCount; ++i)
    {
        CText2D* pText = new CText2D();
        pText->SetFont(pFont);
        pText->SetScale(fLineScale);
        AddChild(pText);
        m_vLineTexts.PushBack(pText);
    }
    // Has to follow the loop, because it places only the line texts that already exist.
    SetHorizontalAlignment(1);
    if (CFunctionCaller* pCaller = AutoscrollFunctionCaller())
        pCaller->AddTimed(this, &CSimpleAutoscrollTextBox::Update, UPDATE_INTERVAL);
}

CSimpleAutoscrollTextBox::~CSimpleAutoscrollTextBox()
{
    for (int i = 0; i < m_vLineTexts.GetCount(); ++i)
        delete m_vLineTexts[i];
    m_vLineTexts.Clear();
    // Ends the timed registration made in the constructor, so that Update is not called on a
    // destroyed box.
    if (CFunctionCaller* pCaller = AutoscrollFunctionCaller())
        pCaller->Remove(this);
    m_EndFunctor.Unbind();
}

CText2D* CSimpleAutoscrollTextBox::GetLineText(int iIndex) const
{
    return iIndex >= 0 && iIndex < m_vLineTexts.GetCount() ? m_vLineTexts[iIndex] : nullptr;
}

CText2D* CSimpleAutoscrollTextBox::GetLastLineText() const
{
    // With 12 lines and 8 line texts this is index 7; with no lines it is -1, which GetLineText
    // turns into null.
    const int iLast = (m_iLineCount < m_vLineTexts.GetCount() ? m_iLineCount : m_vLineTexts.GetCount()) - 1;
    return GetLineText(iLast);
}

void CSimpleAutoscrollTextBox::SetVisible(bool bVisible)
{
    CControl::SetVisible(bVisible);
    for (int i = 0; i < m_vLineTexts.GetCount(); ++i)
        m_vLineTexts[i]->SetVisible(bVisible);
}

// Line texts beyond the line count are emptied, so a shorter text leaves nothing of a longer one
// behind.
void CSimpleAutoscrollTextBox::OnTextUpdate()
{
    for (int j = 0; j < m_vLineTexts.GetCount(); ++j)
        m_vLineTexts[j]->SetText(j < m_iLineCount ? m_vLines[j]->GetBuffer() : u"");
}

int CSimpleAutoscrollTextBox::MeasureText(const OrvexWideString& sText)
{
    // Uses the line scale, as the base class was given a scale of 1. The cast drops the fraction:
    // 57.9 becomes 57.
    return static_cast<int>(CText2D::MeasureTextWidth(sText.GetBuffer(), m_pFont, m_fSpacing, m_fLineScale));
}

void CSimpleAutoscrollTextBox::SetHorizontalAlignment(const int& iAlignment)
{
    m_iHorizontalAlignment = iAlignment;
    if (iAlignment < 0 || iAlignment > 2)
        return;
    const float fLineHeight = GetFontHeight() * m_fLineScale;
    const float fStep = fLineHeight + m_fLineSpacing * m_fLineScale;
    const float fX = iAlignment == 0 ? -GetWidth() * 0.5f : (iAlignment == 1 ? 0.0f : GetWidth() * 0.5f);
    // The first line touches the top edge and the others step down: height 100, font height 20,
    // scale 1 and spacing 10 give y = 40, 10, -20.
    float fY = (GetHeight() - fLineHeight) * 0.5f;
    for (int i = 0; i < m_vLineTexts.GetCount(); ++i)
    {
        m_vLineTexts[i]->SetAlignment(iAlignment);
        m_vLineTexts[i]->SetPosition(fX, fY);
        fY -= fStep;
    }
}

void CSimpleAutoscrollTextBox::SetSpacing(float fSpacing)
{
    m_fSpacing = fSpacing;
    for (int i = 0; i < m_vLineTexts.GetCount(); ++i)
        m_vLineTexts[i]->SetCharacterSpacing(fSpacing);
}

void CSimpleAutoscrollTextBox::SkipToEnd()
{
    const CText2D* pLast = GetLastLineText();
    if (!pLast)
        return;
    const float fThreshold = 2.0f * GetFontHeight() * m_fLineScale + m_fLowerLimit;
    // With a lower limit of -200, font height 20 and scale 1 the threshold is -160, so a last line
    // at -500 moves the box up by 340. A line already past it moves the box back down.
    IncPosition(OrvexVector2f(0.0f, fThreshold - pLast->GetGlobalPosition().y));
}

// With the default limits, y = -192.5 is a quarter into the fade-in and gives Ease(0.25) = 0.125;
// y = -100 gives 1; y = 185 is halfway through the fade-out and gives 0.5.
float CSimpleAutoscrollTextBox::ComputeAlpha(float fY) const
{
    if (fY < m_fLowerLimit)
        return 0.0f;
    if (fY <= m_fUpperLimit - m_fFadeDistance)
    {
        const float fA = std::fabs(m_fLowerLimit - fY) / m_fFadeDistance;
        return fA > 1.0f ? 1.0f : Ease(fA);
    }
    const float fA = (m_fUpperLimit - fY) / m_fFadeDistance;
    return fA < 0.0f ? 0.0f : Ease(fA);
}

void CSimpleAutoscrollTextBox::Update(float fElapsed)
{
    // Stopping halts only the movement; the end test and the fading below still run.
    if (!m_bStopped)
        IncPosition(OrvexVector2f(0.0f, m_fSpeed * fElapsed));
    if (m_iLineCount > 0)
    {
        const CText2D* pLast = GetLastLineText();
        if (pLast && pLast->GetGlobalPosition().y > 2.0f * GetFontHeight() * m_fLineScale + m_fLowerLimit)
            m_EndFunctor.Call();
    }
    for (int i = 0; i < m_vLineTexts.GetCount(); ++i)
        SimpleWidgetParts::SetTextAlpha(m_vLineTexts[i], ComputeAlpha(m_vLineTexts[i]->GetGlobalPosition().y));
}
