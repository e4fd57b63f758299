// A UTF-16 text drawn in a bitmap font (Objects/2D/Font.h) as a 2D entity
// (Objects/2D/Entity2D.h) and a prioritised 2D drawable (Managers/RenderManager/Drawable2D.h).
// Labels, text boxes, buttons, list boxes and HUD texts are built on it; overlay texts use one
// as their layout. A new text is empty, without font, white, left aligned, at scale 1 with no
// extra character spacing, drawn on screen 0 from then on.
//
// The font lays the glyphs out (y up, line feeds break lines, nothing wraps by itself); the
// first line is centred vertically on the text's position and, left aligned, starts at it;
// centred and right-aligned texts move left by half or all of MeasureTextWidth. The glyphs are
// asked of the font again only after a change of font or text; the screen vertices are
// recomputed after a change of alignment, scale, spacing, transform (its own or an ancestor's),
// screens, font or text; a change of colour is written into them at once.
//
// The face of CText2DImpl (OrvexEngine/Implementation/Objects/2D/Text2DImpl.h), built inside
// it. Drawn on the main thread under the 2D lock, like sprites.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Drawable2D.h"
#include "OrvexEngine/Interface/Objects/2D/Entity2D.h"
#include "OrvexEngine/Interface/Objects/2D/TextInterface.h"

class CText2DImpl;

template <>
struct TFaceStorage<CText2DImpl>
{
    static constexpr size_t kSize = 160;
};

class CText2D : public CEntity2D, public ITextInterface, public CDrawable2D, public TFace<CText2DImpl>
{
public:
    CText2D();
    // Unregisters first, so the renderer never meets a half-destroyed text.
    ~CText2D() override;

    // Reference units per font unit.
    virtual void SetScale(float fScale);
    virtual float GetScale() const;
    // Reference units added between glyphs (before the scale).
    virtual void SetCharacterSpacing(float fSpacing);
    virtual float GetCharacterSpacing() const;

    void SetFont(CFont* pFont) override;
    CFont* GetFont() const override;
    void SetText(const char16_t* szText) override;
    const char16_t* GetText() const override;
    void SetAlignment(const int32_t& iAlignment) override;
    int32_t GetAlignment() const override;
    void SetColor(const OrvexColorRGBAf& color) override;
    OrvexColorRGBAf GetColor() const override;

    // The entity's hook: the screen vertices are recomputed at the next draw.
    void OnTransformChanged() override;

    void Draw(int iUnused) override;
    void AddScreen(int iScreen) override;
    void RemoveScreen(int iScreen) override;
    void SetScreens(const CVectorSimple<int>& vScreens) override;
    void SetScreen(int iScreen) override;
    // "Text2D, , ".
    void GetDebugName(OrvexString& sName) const override;

    // The width the text would lay the string out in, reference units: the font's width of it
    // plus the spacing between its characters, times the scale. 0 for a null string, without a
    // font, or when the font cannot measure it.
    static float MeasureTextWidth(const char16_t* szText, const CFont* pFont, float fSpacing, float fScale);

    CText2DImpl* GetTextImpl() const { return TFace<CText2DImpl>::GetImplementation(); }

    static const char* const kInterfaceSource;
};
