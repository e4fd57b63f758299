// A text box (InterfaceManager/BaseTextBox.h) that shows a window of its wrapped lines, as
// many as fit the box when it is built, and scrolls it by whole lines; ScrollDown may run past
// the end by a number of blank lines. Setting new text leaves the scroll position where it
// was. It takes no pointer event. Owns its line texts; the font is not owned.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/BaseTextBox.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleTextLines.h"

class CSimpleScrollableTextBox : public CBaseTextBox
{
public:
    // Extra gap between lines, before the scale.
    static constexpr float DEFAULT_LINE_SPACING = 10.0f;

    CSimpleScrollableTextBox(float fWidth, float fHeight, CFont* pFont, float fScale);

    void SetVisible(bool bVisible) override;
    void SetPriority(int iPriority) override;
    // Every line's alpha; the control's alpha is not recorded.
    void SetAlpha(float fAlpha) override;
    void SetScreen(int iScreen) override;

    void OnTextUpdate() override;
    int MeasureText(const OrvexWideString& sText) override;
    void SetTextColor(const OrvexColorRGBAf& colour) override;
    void SetHorizontalAlignment(const int& iAlignment) override;
    void SetLineSpacing(float fSpacing) override;
    // Gives the spacing to the lines without wrapping again.
    void SetSpacing(float fSpacing) override;
    void SetScale(float fScale) override;

    // Shows or hides one line text; an index past them is reported.
    virtual void SetVisibleLine(bool bVisible, int iIndex);
    virtual void ScrollUp();
    virtual void ScrollDown();
    // Wrapped lines of the text.
    virtual int GetTotalLineCount() const;
    // Lines shown at once.
    virtual int GetShownLineCount() const;
    // Blank lines ScrollDown may scroll past the end.
    virtual void SetExtraLines(int iCount);
    // Back to the first line, without updating the texts.
    virtual void ResetScroll();

    int GetFirstShownLine() const { return m_iFirstShownLine; }
    const CSimpleTextLines& GetLineTexts() const { return m_Lines; }

private:
    CSimpleTextLines m_Lines;
    int32_t m_iFirstShownLine = 0;
    int32_t m_iExtraLines = 0;
};
