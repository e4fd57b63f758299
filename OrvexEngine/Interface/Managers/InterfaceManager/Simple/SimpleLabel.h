// One line of text in a rectangle: a 2D text (Objects/2D/Text2D.h) in the label's font,
// placed at the left edge, the centre or the right edge by the alignment. Hiding a label also
// disables it. It takes no pointer event. Owns the text; the font is not owned.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"

class CFont;
class CText2D;

class CSimpleLabel : public CControl
{
public:
    CSimpleLabel(float fWidth, float fHeight, CFont* pFont);
    ~CSimpleLabel() override;
    CSimpleLabel(const CSimpleLabel&) = delete;
    CSimpleLabel& operator=(const CSimpleLabel&) = delete;

    void HandleButtonEvent(const SButtonEventInfo&) override {}
    // Records the size; the text moves to the new edge.
    void SetSize(const OrvexVector2f& vSize) override;
    void SetEnabled(bool bEnabled) override;
    // Records the flag, shows or hides the text, then enables or disables the label with it.
    void SetVisible(bool bVisible) override;
    void SetPriority(int iPriority) override;
    void SetAlpha(float fAlpha) override;
    void SetScreen(int iScreen) override;
    void RemoveScreen(int iScreen) override;

    virtual void SetTextScale(float fScale);
    virtual float GetTextScale() const;
    // Extra space between the text's characters.
    virtual void SetSpacing(float fSpacing);
    // The text's draw priority.
    virtual int GetPriority() const;

    // 0 left (the text starts at the left edge), 1 centred, 2 right (it ends at the right edge);
    // another value is given to the text, which keeps its place.
    void SetAlignment(int iAlignment);
    int GetAlignment() const { return m_iAlignment; }
    // The text shows a copy of the string.
    void SetText(const char16_t* szText);
    // The width of the string in the label's font, spacing and scale (reference units).
    float GetTextWidth(const char16_t* szText) const;
    CText2D* GetText2D() const { return m_pText; }
    CFont* GetFont() const { return m_pFont; }

private:
    CFont* m_pFont; // not owned
    CText2D* m_pText;
    int32_t m_iAlignment = 0;
};
