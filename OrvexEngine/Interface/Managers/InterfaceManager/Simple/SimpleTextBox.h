// A rectangle of wrapped lines (the wrapping is CBaseTextBox's, InterfaceManager/BaseTextBox.h):
// one 2D text per line that fits the box when it is built, placed from the top. A text that
// wraps to more lines than that shows an error line instead. CSimpleTextBoxWithSlider is the
// same box built at unit scale. It takes no pointer event. Owns its line texts; the font is
// not owned.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/BaseTextBox.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleTextLines.h"

class CSimpleTextBox : public CBaseTextBox
{
public:
    // What the first line shows when the text has more lines than the box.
    static constexpr const char16_t* TOO_MANY_LINES_TEXT = u"CSimpleTextBox::OnTextUpdate() error";
    // Extra gap between lines, before the scale.
    static constexpr float DEFAULT_LINE_SPACING = 2.0f;

    struct SDesc
    {
        float m_fWidth = 0.0f;
        float m_fHeight = 0.0f;
        CFont* m_pFont = nullptr;
        float m_fScale = 1.0f;
    };

    explicit CSimpleTextBox(const SDesc& desc);

    void SetVisible(bool bVisible) override;
    void SetPriority(int iPriority) override;
    // Every line's alpha; the control's alpha is not recorded.
    void SetAlpha(float fAlpha) override;
    void SetScreen(int iScreen) override;
    void RemoveScreen(int iScreen) override;
    void SetEnabled(bool bEnabled) override;

    void OnTextUpdate() override;
    int MeasureText(const OrvexWideString& sText) override;
    void SetTextColor(const OrvexColorRGBAf& colour) override;
    // Places the lines from the top by the alignment.
    void SetHorizontalAlignment(const int& iAlignment) override;
    // 1 centres the used lines in the box, 2 puts them at its bottom, others at its top.
    void SetVerticalAlignment(const int& iAlignment) override;
    void SetLineSpacing(float fSpacing) override;
    // A new spacing wraps the text again.
    void SetSpacing(float fSpacing) override;
    // A new scale wraps the text again; the number of line texts stays.
    void SetScale(float fScale) override;

    const CSimpleTextLines& GetLineTexts() const { return m_Lines; }

private:
    CSimpleTextLines m_Lines;
};

class CSimpleTextBoxWithSlider : public CSimpleTextBox
{
public:
    CSimpleTextBoxWithSlider(float fWidth, float fHeight, CFont* pFont);
};
