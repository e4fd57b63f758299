// An overlay text: a UTF-16 text aligned in an area around its position, in a colour, with a
// font (not owned; none draws with the shared overlay font).
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"

class CFont;

class COverlayText2D : public COverlayDrawable
{
public:
    enum EAlignment : int32_t
    {
        ALIGN_LEFT_OR_TOP = 0,
        ALIGN_CENTER = 1,
        ALIGN_RIGHT_OR_BOTTOM = 2,
    };

    // Visible, white, left and top aligned, empty text.
    explicit COverlayText2D(CFont* pFont = nullptr);
    ~COverlayText2D() override;

    // 0 left (top), 1 centre, any other value right (bottom).
    void SetAlignment(int32_t iHorizontal, int32_t iVertical);
    int32_t GetHorizontalAlignment() const;
    int32_t GetVerticalAlignment() const;
    // The area in which the text is aligned, reference units.
    void SetAreaSize(float fWidth, float fHeight);
    OrvexVector2f GetAreaSize() const;
    // Bytes red, green, blue, alpha; kept as floats divided by 255.
    void SetColor(const OrvexColorRGBA& color);
    OrvexColorRGBAf GetColor() const;
    // A null text gives the empty text; the second argument is ignored.
    void SetText(const char16_t* szText, int32_t iIgnored = 0);
    OrvexWideString GetText() const;
    CFont* GetFont() const;
    void SetFont(CFont* pFont);

    // Offset of the area's centre from the screen's centre, reference units.
    void SetPosition(const OrvexVector2f& vPosition);
    void SetPosition(float fX, float fY) { SetPosition(OrvexVector2f(fX, fY)); }
    OrvexVector2f GetPosition() const;

    void PreRender(COverlayRenderContext*) override {}
    // Puts down the text.
    void Render(COverlayRenderContext* pContext) override;
    void PostRender(COverlayRenderContext*) override {}

private:
    void Describe(SOverlayDrawRecord& record) const;

    CFont* m_pFont; // not owned
    OrvexWideString m_sText;
    OrvexColorRGBAf m_Color;
    OrvexVector2f m_vAreaSize;
    OrvexVector2f m_vPosition;
    int32_t m_iHorizontalAlignment = ALIGN_LEFT_OR_TOP;
    int32_t m_iVerticalAlignment = ALIGN_LEFT_OR_TOP;
};
