/*
 * Turns an overlay's size, position, colour and glyph layout into the state of one engine screen
 * mask. A quad goes through PlaceQuad, which converts reference units to video pixels and
 * remembers the video size and scale it used, so that IsPlacementCurrent can tell when they have
 * gone stale. A text goes through SetGlyphs, which rewrites a rectangle list from laid-out
 * vertices. Visibility, order, colour and texture are kept in the mask alone, and the getters read
 * them back from it.
 */
#include "OrvexEngine/Implementation/Managers/RenderManager/Overlays/OverlayMaskImpl.h"

#include "OrvexEngine/Implementation/Objects/2D/Text2DImpl.h"
#include "OrvexEngine/Implementation/Objects/2D/TextureImpl.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisVideo.h"

namespace
{
constexpr uint32_t ALL_BITS = 0xFFFFFFFFu;
// rad to degrees, as the engine turns masks.
constexpr float DEGREES_PER_RADIAN = 57.295776f;
constexpr int VERTICES_PER_GLYPH = 6;
constexpr int GLYPH_TOP_LEFT = 5;
constexpr int GLYPH_BOTTOM_RIGHT = 3;

// Null for a null face, for a face without an implementation and for an empty texture, so callers
// need to handle just one "no texture" case.
VTextureObject* EngineTextureOf(CTexture* pTexture)
{
    return pTexture && pTexture->GetImpl() ? pTexture->GetImpl()->GetEngineTexture() : nullptr;
}

void VideoSize(float& fWidth, float& fHeight)
{
    // Both sizes are 0 until the video is initialised; a quad placed then gets a scale of 0 and so
    // no area.
    const bool bVideo = Vision::Video.IsInitialized();
    fWidth = bVideo ? static_cast<float>(Vision::Video.GetXRes()) : 0.0f;
    fHeight = bVideo ? static_cast<float>(Vision::Video.GetYRes()) : 0.0f;
}
} // namespace

COverlayMaskImpl::COverlayMaskImpl(EKind eKind) : m_spMask(new VisScreenMask_cl)
{
    // Quads: no texture of their own is the engine's plain white texture.
    if (eKind == KIND_QUAD)
    {
        m_spMask->SetTextureObject(nullptr);
        m_spMask->SetWrapping(false, false);
    }
    m_spMask->SetTransparency(VIS_TRANSP_ALPHA);
    // Masks one bit out of the current options so that the others the engine mask starts with are
    // kept.
    m_spMask->SetOptions(m_spMask->GetOptions() & ~static_cast<uint32_t>(VisScreenMask_cl::OPTION_DEPTH_WRITE));
    m_spMask->SetVisibleBitmask(ALL_BITS);
}

void COverlayMaskImpl::SetVisible(bool bVisible) { m_spMask->SetVisibleBitmask(bVisible ? ALL_BITS : 0u); }

bool COverlayMaskImpl::IsVisible() const { return m_spMask->GetVisibleBitmask() != 0; }

void COverlayMaskImpl::SetOrder(int iOrder) { m_spMask->SetOrder(iOrder); }

int COverlayMaskImpl::GetOrder() const { return m_spMask->GetOrder(); }

void COverlayMaskImpl::SetColor(uint32_t uColour) { m_spMask->SetColor(uColour); }

uint32_t COverlayMaskImpl::GetColor() const { return m_spMask->GetColor(); }

bool COverlayMaskImpl::SetTexture(CTexture* pTexture)
{
    // None: the plain white texture.
    VTextureObject* pEngineTexture = EngineTextureOf(pTexture);
    // Compares engine textures, not faces: two faces that share one engine texture count as no
    // change.
    if (m_spMask->GetTextureObject() == pEngineTexture)
        return false;
    m_spMask->SetTextureObject(pEngineTexture);
    return true;
}

void COverlayMaskImpl::SetTextureRange(float fU0, float fV0, float fU1, float fV1)
{
    m_spMask->SetTextureRange(fU0, fV0, fU1, fV1);
}

OrvexVector2f COverlayMaskImpl::GetPixelsPerUnit()
{
    float fVideoWidth = 0.0f;
    float fVideoHeight = 0.0f;
    VideoSize(fVideoWidth, fVideoHeight);
    const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
    // Each axis scales by itself, so the picture may stretch: a video of 2048 x 768 over a
    // reference of 1024 x 768 gives (2, 1). A reference side that is not above 0 gives 0 instead
    // of a division by zero.
    return OrvexVector2f(vReference.x > 0.0f ? fVideoWidth / vReference.x : 0.0f,
                         vReference.y > 0.0f ? fVideoHeight / vReference.y : 0.0f);
}

void COverlayMaskImpl::PlaceQuad(const OrvexVector2f& vSize, const OrvexVector2f& vPosition, float fRotation)
{
    float fVideoWidth = 0.0f;
    float fVideoHeight = 0.0f;
    VideoSize(fVideoWidth, fVideoHeight);
    const OrvexVector2f vScale = GetPixelsPerUnit();
    // Must be the same values the pixels below are computed from, because IsPlacementCurrent
    // compares against them.
    m_vPlacedVideo = OrvexVector2f(fVideoWidth, fVideoHeight);
    m_vPlacedScale = vScale;
    const float fPixelWidth = vSize.x * vScale.x;
    const float fPixelHeight = vSize.y * vScale.y;
    m_spMask->SetTargetSize(fPixelWidth, fPixelHeight);
    // The centre is counted from the mask's own corner; half the size makes the quad turn about
    // its middle, so rotation does not move it.
    m_spMask->SetRotationCenter(fPixelWidth * 0.5f, fPixelHeight * 0.5f);
    // The mask is placed by its top-left corner, so half the video size is added and half the
    // quad's size taken off. With a 1280 x 720 video and a scale of 2, a 100 x 50 quad at (10,
    // -20) is 200 x 100 pixels with its corner at (20 + 640 - 100, -40 + 360 - 50) = (560, 270).
    m_spMask->SetPos(vPosition.x * vScale.x + fVideoWidth * 0.5f - fPixelWidth * 0.5f,
                     vPosition.y * vScale.y + fVideoHeight * 0.5f - fPixelHeight * 0.5f);
    const float fDegrees = fRotation * DEGREES_PER_RADIAN;
    m_spMask->SetRotationAngle(fDegrees);
    // Only an angle of exactly 0 turns rotation off.
    m_spMask->SetUseRotation(fDegrees != 0.0f);
}

bool COverlayMaskImpl::IsPlacementCurrent() const
{
    float fVideoWidth = 0.0f;
    float fVideoHeight = 0.0f;
    VideoSize(fVideoWidth, fVideoHeight);
    const OrvexVector2f vScale = GetPixelsPerUnit();
    // Exact float comparison works here: unchanged inputs go through the same calculation and give
    // the same values.
    return m_vPlacedVideo.x == fVideoWidth && m_vPlacedVideo.y == fVideoHeight && m_vPlacedScale.x == vScale.x &&
           m_vPlacedScale.y == vScale.y;
}

void COverlayMaskImpl::SetGlyphs(const CText2DImpl& layout)
{
    const VisVertex2D_t* pVertices = layout.GetScreenVertices();
    // The division drops an incomplete last glyph: 13 vertices make 2 glyphs. No vertices make 0.
    const int iCount = pVertices ? layout.GetVertexCount() / VERTICES_PER_GLYPH : 0;
    if (iCount != m_iGlyphCount)
    {
        // A new list only for a new count; every record starts white and covering one texel.
        m_Glyphs.assign(static_cast<size_t>(iCount), VisScreenMaskRect_t());
        m_iGlyphCount = iCount;
    }
    VTextureObject* pPage = layout.GetFontTexture();
    const float fTexelsX = pPage ? static_cast<float>(pPage->GetTextureWidth()) : 0.0f;
    const float fTexelsY = pPage ? static_cast<float>(pPage->GetTextureHeight()) : 0.0f;
    for (int i = 0; i < iCount; ++i)
    {
        // Glyph 1, for example, takes its corners from vertices 11 and 9.
        const VisVertex2D_t& topLeft = pVertices[i * VERTICES_PER_GLYPH + GLYPH_TOP_LEFT];
        const VisVertex2D_t& bottomRight = pVertices[i * VERTICES_PER_GLYPH + GLYPH_BOTTOM_RIGHT];
        VisScreenMaskRect_t& glyph = m_Glyphs[static_cast<size_t>(i)];
        if (pPage)
        {
            // Texture coordinates are fractions of the page and the rectangles want texels. On a
            // page 256 texels wide, u from 0.25 to 0.5 gives left 64 and width 64 + 1 = 65.
            glyph.m_fSourceLeft = topLeft.u * fTexelsX;
            glyph.m_fSourceTop = topLeft.v * fTexelsY;
            glyph.m_fSourceWidth = (bottomRight.u - topLeft.u) * fTexelsX + 1.0f;
            glyph.m_fSourceHeight = (bottomRight.v - topLeft.v) * fTexelsY + 1.0f;
        }
        else
        {
            // Without a page there is no size to scale by, so the source is one texel; the screen
            // rectangle below is still filled in.
            glyph.m_fSourceLeft = 0.0f;
            glyph.m_fSourceTop = 0.0f;
            glyph.m_fSourceWidth = 1.0f;
            glyph.m_fSourceHeight = 1.0f;
        }
        glyph.m_fLeft = topLeft.x;
        glyph.m_fTop = topLeft.y;
        glyph.m_fWidth = bottomRight.x - topLeft.x;
        glyph.m_fHeight = bottomRight.y - topLeft.y;
    }
    // With no page the mask keeps the texture it had.
    if (pPage)
        m_spMask->SetTextureObject(pPage);
    // Only the glyphs are drawn: the mask's own rectangle has no area.
    m_spMask->SetTargetSize(0.0f, 0.0f);
    m_spMask->SetRectangles(m_Glyphs.data(), m_iGlyphCount);
    // The frame record keeps which text the glyphs spell, in which font.
    const char16_t* szText = layout.GetText();
    const char* szFont = layout.GetFont() ? layout.GetFont()->GetFileName() : nullptr;
    m_spMask->SetRecordedText(szText ? szText : u"", szFont ? szFont : "");
}
