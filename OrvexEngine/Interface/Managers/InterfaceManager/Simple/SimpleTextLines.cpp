/*
 * Keeps a column of 2D texts that a text box fills and moves as one. Create must run before the
 * other calls have anything to work on; Place then sets absolute positions around the box's
 * centre, with y growing upwards, and Move shifts them from there. The remaining setters hand one
 * value to every text.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleTextLines.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"

// A count of 0 or less becomes 5, so the array gets a positive capacity. The texts themselves come
// from Create.
CSimpleTextLines::CSimpleTextLines(int iCapacity) : m_vTexts(iCapacity > 0 ? iCapacity : 5, 1.5f) {}

// As a member of a text box, this list is destroyed before the box's base classes, so the texts go
// while the box's entity part still exists.
CSimpleTextLines::~CSimpleTextLines()
{
    for (int i = 0; i < m_vTexts.GetCount(); ++i)
        delete m_vTexts[i];
}

void CSimpleTextLines::Create(int iCount, CEntity2D* pBox, CFont* pFont, float fScale)
{
    for (int i = 0; i < iCount; ++i)
    {
        CText2D* pText = new CText2D();
        pText->SetFont(pFont);
        pText->SetScale(fScale);
        // Without a box the texts are still created and owned here, but have no parent.
        if (pBox)
            pBox->AddChild(pText);
        m_vTexts.PushBack(pText);
    }
}

float CSimpleTextLines::Place(int iAlignment, float fBoxWidth, float fBoxHeight, float fFontHeight, float fScale,
                              float fLineSpacing)
{
    const float fLineHeight = fFontHeight * fScale;
    const float fGap = fLineSpacing * fScale;
    float fX = 0.0f;
    if (iAlignment == 0)
        fX = -fBoxWidth / 2.0f;
    else if (iAlignment == 2)
        fX = fBoxWidth / 2.0f;
    // With box height 100, font height 10, scale 2 and spacing 2, a line is 20 high and a gap 4:
    // the centres lie at 40, 16 and -8.
    float fY = (fBoxHeight - fLineHeight) / 2.0f;
    float fUsed = 0.0f;
    for (int i = 0; i < m_vTexts.GetCount(); ++i)
    {
        CText2D* pText = m_vTexts[i];
        pText->SetAlignment(iAlignment);
        pText->SetPosition(fX, fY);
        fY -= fLineHeight + fGap;
        // Empty lines get a position but add no height. Two filled lines of the sizes above return
        // 48, the gap after the last one included.
        if (*pText->GetText())
            fUsed += fLineHeight + fGap;
    }
    return fUsed;
}

void CSimpleTextLines::Move(float fDy)
{
    for (int i = 0; i < m_vTexts.GetCount(); ++i)
        m_vTexts[i]->IncPosition(OrvexVector2f(0.0f, fDy));
}

CText2D* CSimpleTextLines::Get(int iIndex) const
{
    return iIndex >= 0 && iIndex < m_vTexts.GetCount() ? m_vTexts[iIndex] : nullptr;
}

void CSimpleTextLines::SetText(int iIndex, const char16_t* szText)
{
    if (CText2D* pText = Get(iIndex))
        pText->SetText(szText);
}

void CSimpleTextLines::SetVisible(bool bVisible)
{
    for (int i = 0; i < m_vTexts.GetCount(); ++i)
        m_vTexts[i]->SetVisible(bVisible);
}

void CSimpleTextLines::SetPriority(int iPriority)
{
    for (int i = 0; i < m_vTexts.GetCount(); ++i)
        m_vTexts[i]->SetPriority(iPriority);
}

void CSimpleTextLines::SetAlpha(float fAlpha)
{
    for (int i = 0; i < m_vTexts.GetCount(); ++i)
        SimpleWidgetParts::SetTextAlpha(m_vTexts[i], fAlpha);
}

// Replaces the alpha as well, so an alpha from SetAlpha lasts only until the next colour.
void CSimpleTextLines::SetColor(const OrvexColorRGBAf& colour)
{
    for (int i = 0; i < m_vTexts.GetCount(); ++i)
        m_vTexts[i]->SetColor(colour);
}

void CSimpleTextLines::SetScreen(int iScreen)
{
    for (int i = 0; i < m_vTexts.GetCount(); ++i)
        m_vTexts[i]->SetScreen(iScreen);
}

void CSimpleTextLines::RemoveScreen(int iScreen)
{
    for (int i = 0; i < m_vTexts.GetCount(); ++i)
        m_vTexts[i]->RemoveScreen(iScreen);
}

void CSimpleTextLines::SetCharacterSpacing(float fSpacing)
{
    for (int i = 0; i < m_vTexts.GetCount(); ++i)
        m_vTexts[i]->SetCharacterSpacing(fSpacing);
}

// Changes the size of the texts but not their positions; the caller has to call Place afterwards.
void CSimpleTextLines::SetScale(float fScale)
{
    for (int i = 0; i < m_vTexts.GetCount(); ++i)
        m_vTexts[i]->SetScale(fScale);
}
