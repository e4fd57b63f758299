// The drawn lines of the text-box widgets (CSimpleTextBox, CSimpleScrollableTextBox): a fixed
// list of 2D texts, children of the box, with the box's font and scale, placed one under the
// other from the top of the box. Owns the texts.
#pragma once

#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CEntity2D;
class CFont;
class CText2D;

class CSimpleTextLines
{
public:
    CSimpleTextLines(int iCapacity);
    ~CSimpleTextLines();
    CSimpleTextLines(const CSimpleTextLines&) = delete;
    CSimpleTextLines& operator=(const CSimpleTextLines&) = delete;

    // Appends iCount texts with the font and scale, children of the box.
    void Create(int iCount, CEntity2D* pBox, CFont* pFont, float fScale);
    // Line height = font height x scale, gap = line spacing x scale: the first line's centre at
    // (box height - line height) / 2, each next one a line height and a gap lower; x at the left
    // edge, the centre or the right edge by the alignment, which each text is given too.
    // Returns the height of the non-empty lines (a line height and a gap each).
    float Place(int iAlignment, float fBoxWidth, float fBoxHeight, float fFontHeight, float fScale, float fLineSpacing);
    // Moves every line by (0, fDy).
    void Move(float fDy);

    int GetCount() const { return m_vTexts.GetCount(); }
    CText2D* Get(int iIndex) const;
    // Shows the string on line iIndex when there is one.
    void SetText(int iIndex, const char16_t* szText);

    void SetVisible(bool bVisible);
    void SetPriority(int iPriority);
    void SetAlpha(float fAlpha);
    void SetColor(const OrvexColorRGBAf& colour);
    void SetScreen(int iScreen);
    void RemoveScreen(int iScreen);
    void SetCharacterSpacing(float fSpacing);
    void SetScale(float fScale);

private:
    CVectorSimple<CText2D*> m_vTexts; // owned
};
