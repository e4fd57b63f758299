// A control that keeps a wide text and breaks it into lines that fit its width, by words
// (blank-separated runs) or by single characters. The text-box widgets derive from it: they
// measure texts in their font (MeasureText) and turn the lines into drawn texts
// (OnTextUpdate). The lines are owned; a later text with fewer lines leaves the extra line
// objects allocated and empty. The font is not owned. Main thread.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CFont;

class CBaseTextBox : public CControl
{
public:
    // The text breaks a line at a unit that would end closer than this to the right edge
    // (reference units).
    static constexpr int LINE_END_MARGIN = 10;

    CBaseTextBox(float fWidth, float fHeight, CFont* pFont, float fScale);
    // Deletes the line strings.
    ~CBaseTextBox() override;

    // Text boxes take no pointer event.
    void HandleButtonEvent(const SButtonEventInfo&) override {}
    // Stores the size, wraps the text again ('\n' breaks lines) and places the lines again.
    void SetSize(const OrvexVector2f& vSize) override;

    // Rebuilds the drawn lines after a wrap.
    virtual void OnTextUpdate() = 0;
    // Width of the text in reference units at the box's font, spacing and scale.
    virtual int MeasureText(const OrvexWideString& sText) = 0;
    virtual CFont* GetFont() const;
    // Stores the text and wraps it; a null text changes nothing. cLineBreak also ends a line.
    virtual void SetText(const char16_t* szText, char16_t cLineBreak);
    virtual void SetTextColor(const OrvexColorRGBAf&) {}
    virtual const char16_t* GetText() const;
    // 0 left, 1 centre, 2 right.
    virtual void SetHorizontalAlignment(const int& iAlignment);
    virtual void SetVerticalAlignment(const int& iAlignment);
    virtual int GetHorizontalAlignment() const;
    // Lines made by the last SetText.
    virtual int GetLineCount() const;
    virtual void SetLineSpacing(float fSpacing);
    // Extra width of a blank (times the scale).
    virtual void SetSpacing(float fSpacing);
    // Indent of the first line, reference units.
    virtual void SetIndent(int iIndent);
    // Stores the scale; the visible line count follows it.
    virtual void SetScale(float fScale);

    // Line iIndex becomes the text; an index past the line objects appends a new one.
    void SetLine(const OrvexWideString& sText, int iIndex);
    // false: every character is a unit of its own.
    void SetWrapByWords(bool bWrapByWords) { m_bWrapByWords = bWrapByWords; }

    // Line objects allocated so far (at least the line count).
    int GetLineObjectCount() const { return m_vLines.GetCount(); }
    // The text of line object iIndex; empty outside them.
    OrvexWideString GetLine(int iIndex) const;
    int GetVisibleLineCount() const { return m_iVisibleLineCount; }
    int GetVerticalAlignment() const { return m_iVerticalAlignment; }
    float GetLineSpacing() const { return m_fLineSpacing; }
    float GetSpacing() const { return m_fSpacing; }
    float GetScale() const { return m_fScale; }
    int GetIndent() const { return m_iIndent; }
    bool GetWrapByWords() const { return m_bWrapByWords; }

protected:
    // The font's height; 0 without a font.
    float GetFontHeight() const;
    // truncation of the height / (font height x scale); 0 when that is not a positive number.
    int ComputeVisibleLineCount(float fScale) const;

    CFont* m_pFont; // not owned
    int32_t m_iHorizontalAlignment = 0;
    int32_t m_iVerticalAlignment = 0;
    OrvexWideString m_sText;
    int32_t m_iVisibleLineCount = 0;
    int32_t m_iLineCount = 0;
    float m_fLineSpacing = 0.0f;
    float m_fSpacing = 0.0f;
    float m_fScale;
    int32_t m_iIndent = 0;
    CVectorSimple<OrvexWideString*> m_vLines{5, 1.5f}; // owned
    bool m_bWrapByWords = true;
};
