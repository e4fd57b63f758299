// The 3D engine's screen mask behind an overlay quad, sprite or text
// (OrvexEngine/Interface/Managers/RenderManager/Overlays/). The engine draws the masks over the
// whole window after the overlay pass, also in frames where the 3D scene is not redrawn; a lower
// order lies on top, so an overlay of priority p gives its mask the order -p.
//
// Overlay positions and sizes are in the overlay reference units (COverlayRenderer): a quad's
// mask is placed in pixels of the engine's video mode, scaled by video size / reference size,
// centred on the quad's position (origin at the window's centre, y down). A text's mask draws
// one rectangle of the font's page per glyph, laid out by the text's layout text.
//
// Each operation writes the engine mask under the engine's mask lock; callers from several
// threads take the overlay lock around what belongs together.
#pragma once

#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisScreenMask.h"

#include <cstdint>
#include <vector>

class CTexture;
class CText2DImpl;

class COverlayMaskImpl
{
public:
    enum EKind
    {
        KIND_QUAD = 0, // shows the engine's plain white texture until given one
        KIND_TEXT = 1, // shows the font's page once it has glyphs
    };

    // Alpha blended, shown, order 0, white; the depth-write option cleared; the texture not
    // wrapped (quads) or the visibility normalised (texts).
    explicit COverlayMaskImpl(EKind eKind);
    COverlayMaskImpl(const COverlayMaskImpl&) = delete;
    COverlayMaskImpl& operator=(const COverlayMaskImpl&) = delete;

    void SetVisible(bool bVisible);
    bool IsVisible() const;
    void SetOrder(int iOrder);
    int GetOrder() const;
    // 0xAARRGGBB.
    void SetColor(uint32_t uColour);
    uint32_t GetColor() const;

    // The texture of the face (null: the plain white texture); false when the mask showed it
    // already. A new texture sets the mask's size to the texture's: place the quad again.
    bool SetTexture(CTexture* pTexture);
    // The part of the texture shown, texture units.
    void SetTextureRange(float fU0, float fV0, float fU1, float fV1);

    // A quad of that size (reference units) centred on that position (reference units from the
    // window's centre, y down), turned by the angle (rad, clockwise): pixel size, rotation
    // centre, top-left corner and rotation of the mask.
    void PlaceQuad(const OrvexVector2f& vSize, const OrvexVector2f& vPosition, float fRotation);
    // False when the video mode or the reference size changed since the last placement (a quad
    // made before the video mode existed, or a new window size): the quad is placed again.
    bool IsPlacementCurrent() const;

    // One rectangle per glyph from the layout text's screen vertices (six per glyph: the sixth
    // is the glyph's top-left corner, the fourth its bottom-right one), the font's page as the
    // texture; the mask draws those rectangles only. The list is made anew only when the glyph
    // count changes.
    void SetGlyphs(const CText2DImpl& layout);
    int GetGlyphCount() const { return m_iGlyphCount; }

    // The pixel size per reference unit of the video mode now (0 while there is none).
    static OrvexVector2f GetPixelsPerUnit();

    VisScreenMask_cl* GetEngineMask() const { return m_spMask; }

private:
    VSmartPtr<VisScreenMask_cl> m_spMask;
    // The video size and pixels per reference unit of the last placement.
    OrvexVector2f m_vPlacedVideo;
    OrvexVector2f m_vPlacedScale;
    std::vector<VisScreenMaskRect_t> m_Glyphs;
    int m_iGlyphCount = 0;
};
