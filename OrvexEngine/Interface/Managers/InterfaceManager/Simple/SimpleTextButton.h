// Push buttons that show text: CSimpleTextButton a centred label whose colour follows the
// button's state (normal, hovered, pressed, disabled), CSimpleTwoLineTextButton two such
// labels one above the other. They react to pointer button events only while enabled and
// hovered: a press colours the text pressed and fires the pressed hook, a held button colours
// it pressed, a release (or any other event) colours it normal and fires the released hook.
// A disabled button ignores hover. Own their labels; the font is not owned.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/BaseButton.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"

class CFont;
class CSimpleLabel;

class CSimpleTextButton : public CBaseButton
{
public:
    enum EState : int32_t
    {
        STATE_ENABLED = 0,
        STATE_DISABLED = 3,
    };
    // GetHeight is the button's height less this (reference units); hit tests use the whole.
    static constexpr float HEIGHT_MARGIN = 10.0f;

    struct SDesc
    {
        CFont* m_pFont = nullptr;
        float m_fWidth = 0.0f;
        float m_fHeight = 0.0f;
        OrvexColorRGBAf m_NormalColor{1.0f, 1.0f, 1.0f, 1.0f};
        OrvexColorRGBAf m_PressedColor{1.0f, 1.0f, 1.0f, 1.0f};
        OrvexColorRGBAf m_HoveredColor{1.0f, 1.0f, 1.0f, 1.0f};
        OrvexColorRGBAf m_DisabledColor{1.0f, 1.0f, 1.0f, 1.0f};
    };

    explicit CSimpleTextButton(SDesc desc);
    ~CSimpleTextButton() override;
    CSimpleTextButton(const CSimpleTextButton&) = delete;
    CSimpleTextButton& operator=(const CSimpleTextButton&) = delete;

    void HandleButtonEvent(const SButtonEventInfo& info) override;
    void SetEnabled(bool bEnabled) override;
    void SetVisible(bool bVisible) override;
    void SetPriority(int iPriority) override;
    // Halved while disabled, then recorded and given to the label.
    void SetAlpha(float fAlpha) override;
    void SetHovered(bool bHovered) override;
    float GetHeight() const override;

    // Kept for the button's users; does nothing.
    virtual void Unused() {}
    virtual void SetTextScale(float fScale);

    void SetText(const char16_t* szText);
    void SetAlignment(int iAlignment);
    CSimpleLabel* GetLabel() const { return m_pLabel; }
    // The width of the label's current text.
    float GetTextWidth() const;
    int GetState() const { return m_iState; }
    OrvexColorRGBAf GetTextColor() const;

protected:
    void SetTextColor(const OrvexColorRGBAf& colour);

    SDesc m_Desc;
    int32_t m_iState = STATE_ENABLED;
    CSimpleLabel* m_pLabel;
};

class CSimpleTwoLineTextButton : public CSimpleTextButton
{
public:
    explicit CSimpleTwoLineTextButton(SDesc desc);
    ~CSimpleTwoLineTextButton() override;

    using CSimpleTextButton::SetPosition;
    // The button goes there; the first label sits a quarter of the scaled font height above
    // its centre, the second as far below.
    void SetPosition(const OrvexVector2f& vPosition) override;
    void HandleButtonEvent(const SButtonEventInfo& info) override;
    void SetEnabled(bool bEnabled) override;
    void SetHovered(bool bHovered) override;
    void SetVisible(bool bVisible) override;
    void SetPriority(int iPriority) override;
    // The first label as a one-line button's; the second label takes the alpha unchanged.
    void SetAlpha(float fAlpha) override;
    void SetTextScale(float fScale) override;

    void SetSecondText(const char16_t* szText);
    // Both labels.
    void SetAlignment(int iAlignment);
    CSimpleLabel* GetSecondLabel() const { return m_pSecondLabel; }

private:
    // The second label takes the first one's colour.
    void FollowColor();

    CSimpleLabel* m_pSecondLabel;
};
