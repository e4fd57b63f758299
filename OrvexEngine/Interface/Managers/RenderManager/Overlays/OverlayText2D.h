// An overlay text: a UTF-16 text in a bitmap font, a 2D entity placed in overlay reference
// units (origin at the screen's centre, y down). A hidden 2D text (Objects/2D/Text2D.h), never
// drawn by the 2D renderer, lays the glyphs out: left aligned the first line starts at the
// position, centred or right aligned it ends there or has its middle there, and the first line
// is centred vertically on it. Before each frame's drawing the text brings that layout up to
// date and, when the layout or the transform changed, gives its screen mask one rectangle of
// the font's page per glyph; the 3D engine draws the mask over the whole window in the text's
// colour.
//
// A text without a font of its own uses the overlay font, "Arial.fnt", one font shared by every
// overlay text, loaded on first need while the file exists (a text made before then gets it at
// its next SetText, SetScale, SetColor or SetAlignment). Without any font a text draws nothing.
// Shown texts are in the overlay layer's list, hidden ones are not. Any thread: every operation
// takes the overlay layer's lock.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Objects/2D/Entity2D.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"

class CFont;
class CText2D;
class COverlayMaskImpl;

class COverlayText2D : public COverlayDrawable, public CEntity2D
{
public:
    enum EAlignment : int32_t
    {
        ALIGN_LEFT_OR_TOP = 0,
        ALIGN_CENTER = 1,
        ALIGN_RIGHT_OR_BOTTOM = 2,
    };

    // The overlay font's file.
    static constexpr const char* OVERLAY_FONT_FILE = "Arial.fnt";

    // Visible, white, left aligned, scale 1, empty text; the font given (not owned) or the
    // overlay font.
    explicit COverlayText2D(CFont* pFont = nullptr);
    ~COverlayText2D() override;

    // A change moves the text to its place in the overlay layer's list; the mask's order
    // becomes -priority in any case.
    void SetPriority(int iPriority) override;
    // In the overlay layer's list exactly while shown; the mask shows or hides in any case.
    void SetVisible(bool bVisible) override;

    // Horizontal: 0 left, 1 centred, any other value right. The vertical alignment is kept for
    // the caller (the first line is always centred vertically on the position).
    void SetAlignment(int32_t iHorizontal, int32_t iVertical = ALIGN_CENTER);
    int32_t GetHorizontalAlignment() const;
    int32_t GetVerticalAlignment() const;
    // Kept for the caller: the text is neither clipped nor wrapped to it.
    void SetAreaSize(float fWidth, float fHeight);
    OrvexVector2f GetAreaSize() const;
    // Bytes red, green, blue, alpha; kept as floats divided by 255. The glyphs are drawn in it.
    void SetColor(const OrvexColorRGBA& color);
    OrvexColorRGBAf GetColor() const;
    // Reference units per font unit.
    void SetScale(float fScale);
    float GetScale() const;
    // A null text gives the empty text; the second argument is ignored.
    void SetText(const char16_t* szText, int32_t iIgnored = 0);
    OrvexWideString GetText() const;
    CFont* GetFont() const;
    void SetFont(CFont* pFont);

    // Moves and turns under the overlay layer's lock.
    void SetPosition(const OrvexVector2f& vPosition) override;
    void IncPosition(const OrvexVector2f& vDelta) override;
    void SetRotation(float fAngle) override;
    void Rotate(float fDelta) override;
    using CEntity2D::SetPosition;

    // The layout text follows the entity.
    void OnTransformChanged() override;

    // Brings the layout up to date and, after a change, the glyph rectangles of the mask.
    void PreRender(COverlayRenderContext* pContext) override;
    void Render(COverlayRenderContext*) override {}
    void PostRender(COverlayRenderContext*) override {}

    // The shared overlay font, loaded on first need; null while "Arial.fnt" does not exist or
    // cannot be loaded (tried again at the next need).
    static CFont* GetOverlayFont();

    const CText2D* GetLayoutText() const { return m_pLayout; }
    COverlayMaskImpl* GetMaskImpl() const { return m_pMask; }

private:
    friend class COverlayTestAccess;
    // Lets go of the overlay font (test access).
    static void ForgetOverlayFont();

    // The layout text without a font gets the overlay font.
    void EnsureFont();
    // The layout text's position and rotation for the entity's transform now.
    void PlaceLayout();

    CText2D* m_pLayout;        // owned, hidden from the 2D renderer
    COverlayMaskImpl* m_pMask; // owned
    OrvexVector2f m_vAreaSize;
    int32_t m_iVerticalAlignment = ALIGN_CENTER;
};
