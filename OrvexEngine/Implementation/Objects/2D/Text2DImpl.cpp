/*
 * Lays out a string as glyph quads in font units, places them on the current screen and draws them
 * as one triangle list. Most setters just store a value and raise a dirty flag; the work waits for
 * Draw, which runs Update. Update must rebuild the base vertices before it transforms them,
 * because the transform reads their count and positions. The two vertex arrays share one count and
 * one capacity, and entry i of one matches entry i of the other. Colour skips the flags and goes
 * straight into the finished screen vertices.
 */
#include "OrvexEngine/Implementation/Objects/2D/Text2DImpl.h"

#include "OrvexEngine/Implementation/Objects/2D/FontImpl.h"
#include "OrvexEngine/Implementation/Objects/2D/ScreenTransform.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Renderer.h"
#include "OrvexEngine/Interface/Useful/DynArrayMemPool.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisTextureManager.h"

#include <algorithm>
#include <climits>

// A member added to the class counts against kSize; growing past it stops the build here.
static_assert(sizeof(CText2DImpl) <= TFaceStorage<CText2DImpl>::kSize, "CText2DImpl does not fit its face");

namespace
{
const char* const TEXT_IMPL_SOURCE = "OrvexEngine/Implementation/Objects/2D/Text2DImpl";

// Vertices a drawn glyph takes: two triangles.
constexpr int32_t TEXT_VERTICES_PER_GLYPH = 6;
// The longest text laid out, in UTF-16 units: beyond any screen's worth of glyphs.
constexpr int32_t MAX_TEXT_LENGTH = 1 << 20;

// Null when there is no font object; callers also handle a font object whose engine font is null.
VisFont_cl* EngineFontOf(const CFont* pFont) { return pFont ? pFont->GetImpl()->GetEngineFont() : nullptr; }

// The pool hands out raw memory, so each vertex is constructed in place. FreeBuffers gives the
// block back without running destructors.
VisVertex2D_t* AllocateVertices(int32_t iCount)
{
    void* pBlock = CDynArrayMemPool::Get()->Alloc(static_cast<size_t>(iCount) * sizeof(VisVertex2D_t));
    if (!pBlock)
        return nullptr;
    VisVertex2D_t* pVertices = static_cast<VisVertex2D_t*>(pBlock);
    for (int32_t i = 0; i < iCount; ++i)
        new (pVertices + i) VisVertex2D_t();
    return pVertices;
}
} // namespace

CText2DImpl::CText2DImpl(CText2D* pFace, CEntity2DImpl* pEntity) : TImplementation<CText2D, CEntity2DImpl>(pFace, pEntity)
{
    InitDefaults();
}

CText2DImpl::~CText2DImpl() { FreeBuffers(); }

// Also run by the constructor, so the entity implementation must already be usable by then.
void CText2DImpl::InitDefaults()
{
    GetBase()->InitTransform();
    m_sText.Reset();
    m_pFont = nullptr;
    m_iAlignment = ALIGN_LEFT;
    m_Color.Set(1.0f, 1.0f, 1.0f, 1.0f);
    FreeBuffers();
    m_fScale = 1.0f;
    m_fSpacing = 0.0f;
    m_bTransformDirty = true;
    m_bLayoutDirty = true;
}

// Runs with null arrays too, from the constructor or after a failed allocation. It leaves the
// dirty flags alone: called by itself, it keeps the text undrawn until a new layout is requested.
void CText2DImpl::FreeBuffers()
{
    CDynArrayMemPool::Get()->Dealloc(m_pBaseVertices);
    CDynArrayMemPool::Get()->Dealloc(m_pScreenVertices);
    m_pBaseVertices = nullptr;
    m_pScreenVertices = nullptr;
    m_iVertexCount = 0;
    m_iCapacity = 0;
    m_spFontTexture = nullptr;
}

void CText2DImpl::SetFont(CFont* pFont)
{
    // Only the pointer is compared, so a change inside the same font object starts no new layout.
    // The font is not owned and must stay alive while it is set here.
    if (pFont == m_pFont)
        return;
    m_pFont = pFont;
    m_bLayoutDirty = true;
    m_bTransformDirty = true;
}

void CText2DImpl::SetText(const char16_t* szText)
{
    // Null compares as the empty text, so passing it to an empty text changes nothing.
    if (m_sText == (szText ? szText : u""))
        return;
    m_sText = szText;
    m_bLayoutDirty = true;
    m_bTransformDirty = true;
}

void CText2DImpl::SetAlignment(const int32_t& iAlignment)
{
    if (iAlignment == m_iAlignment)
        return;
    m_iAlignment = iAlignment;
    // Alignment, like scale and spacing, enters only in the transform, so the glyphs need no new
    // layout.
    m_bTransformDirty = true;
}

void CText2DImpl::SetScale(float fScale)
{
    if (fScale == m_fScale)
        return;
    m_fScale = fScale;
    m_bTransformDirty = true;
}

void CText2DImpl::SetCharacterSpacing(float fSpacing)
{
    if (fSpacing == m_fSpacing)
        return;
    m_fSpacing = fSpacing;
    m_bTransformDirty = true;
}

void CText2DImpl::SetColor(const OrvexColorRGBAf& color)
{
    if (color == m_Color)
        return;
    m_Color = color;
    // No flag is needed: existing vertices are recoloured in place, and vertices made later take
    // m_Color in the transform.
    if (!m_pScreenVertices)
        return;
    const uint32_t uColour = m_Color.ToPackedARGB();
    for (int32_t i = 0; i < m_iVertexCount; ++i)
        m_pScreenVertices[i].m_uColour = uColour;
}

void CText2DImpl::RebuildBaseVertices()
{
    VisFont_cl* pFont = EngineFontOf(m_pFont);
    const int32_t iLength = m_sText.GetLength();
    if (!pFont || iLength == 0)
    {
        // The arrays are kept for the next text; a zero count is enough to stop the draw.
        m_iVertexCount = 0;
        return;
    }
    // The limit also keeps the vertex count within 32 bits: 1048576 characters need 6291456
    // vertices.
    if (iLength > MAX_TEXT_LENGTH)
    {
        ORVEX_REPORT("CText2DImpl::RebuildBaseVertices", "A text of %d characters is longer than the %d laid out; not drawn",
                     iLength, MAX_TEXT_LENGTH);
        m_iVertexCount = 0;
        return;
    }
    const int32_t iNeeded = TEXT_VERTICES_PER_GLYPH * iLength;
    // Capacity only grows. Ten characters allocate 60 vertices; a later text of three needs 18 and
    // reuses them. Nothing is copied on growth, since both arrays are refilled.
    if (m_iCapacity < iNeeded)
    {
        FreeBuffers();
        m_pBaseVertices = AllocateVertices(iNeeded);
        m_pScreenVertices = AllocateVertices(iNeeded);
        if (!m_pBaseVertices || !m_pScreenVertices)
        {
            ORVEX_REPORT("CText2DImpl::RebuildBaseVertices", "No memory for %d vertices; the text is not drawn", iNeeded);
            // One of the two allocations may have succeeded; this releases it and leaves the count
            // at zero.
            FreeBuffers();
            return;
        }
        m_iCapacity = iNeeded;
    }
    VTextureObject* pTexture = nullptr;
    m_iVertexCount = pFont->GenerateVertices(m_sText.GetBuffer(), m_pBaseVertices, m_iCapacity, pTexture);
    m_spFontTexture = pTexture;
}

bool CText2DImpl::TransformBaseVertexBuffer()
{
    // Nothing to place counts as done, so Update can clear the flag even without a screen.
    if (!m_pBaseVertices || m_iVertexCount == 0)
        return true;
    const SScreenViewport* pViewport = CScreenTransform::GetCurrentViewport();
    if (!pViewport)
    {
        OrvexReport(TEXT_IMPL_SOURCE, "CText2DImpl::TransformBaseVertexBuffer", __LINE__, "There is no current screen !");
        return false;
    }
    const CScreenTransform transform(GetBase()->GetGlobalMatrix(), *pViewport);
    const uint32_t uColour = m_Color.ToPackedARGB();
    const float fWidth = MeasureTextWidth(m_sText.GetBuffer(), m_pFont, m_fSpacing, m_fScale);
    // The width already includes the scale, so the offset is added outside the scaling below. A
    // width of 112 gives -56 when centred and -112 when right aligned.
    const float fOffset = m_iAlignment == ALIGN_CENTER ? -fWidth * 0.5f : (m_iAlignment == ALIGN_RIGHT ? -fWidth : 0.0f);
    const VisFont_cl* pFont = EngineFontOf(m_pFont);
    const float fHalfHeight = pFont ? pFont->GetFontHeight() * 0.5f : 0.0f;
    for (int32_t i = 0; i < m_iVertexCount; ++i)
    {
        const VisVertex2D_t& base = m_pBaseVertices[i];
        // Integer division gives all six vertices of a glyph the same shift. Vertex 13 belongs to
        // glyph 2; with spacing 1, scale 2, base x 20 and offset -56 it lands at -56 + 2 * (2 +
        // 20) = -12.
        const float fGlyph = static_cast<float>(i / TEXT_VERTICES_PER_GLYPH);
        const float fLocalX = fOffset + m_fScale * (fGlyph * m_fSpacing + base.x);
        // Centres the font's height on the entity's origin: with height 32, y from 0 to 32 becomes
        // -16 to 16 before scaling.
        const float fLocalY = m_fScale * (base.y - fHalfHeight);
        VisVertex2D_t& screen = m_pScreenVertices[i];
        transform.Apply(fLocalX, fLocalY, screen.x, screen.y);
        screen.u = base.u;
        screen.v = base.v;
        screen.m_uColour = uColour;
    }
    return true;
}

bool CText2DImpl::Update()
{
    // Taken before the flags are cleared, so the result is true even when the transform fails and
    // stays pending.
    const bool bPending = m_bLayoutDirty || m_bTransformDirty;
    if (m_bLayoutDirty)
    {
        RebuildBaseVertices();
        m_bLayoutDirty = false;
    }
    // Without a screen to place them on, the old vertices stay until the next draw.
    if (m_bTransformDirty && TransformBaseVertexBuffer())
        m_bTransformDirty = false;
    return bPending;
}

void CText2DImpl::Draw(int)
{
    Update();
    // A flag still set means there was no viewport. The count may then belong to a newer layout
    // than the screen vertices, so they must not be drawn together.
    if (m_bTransformDirty || !m_pScreenVertices || m_iVertexCount == 0)
        return;
    const VSimpleRenderState_t state(VIS_TRANSP_ALPHA, VIS_RENDERSTATEFLAG_ALWAYSVISIBLE | VIS_RENDERSTATEFLAG_FILTERING);
    if (IVRender2DInterface* p2D = CRenderer::GetCurrent2DInterface())
    {
        // The frame record keeps which text this is, in which font.
        const VisFont_cl* pFont = EngineFontOf(m_pFont);
        p2D->SetDrawLabel(GetFace()->GetPriority(), m_sText.GetBuffer(), pFont ? pFont->GetFilename().c_str() : nullptr);
        p2D->DrawTriangleList(m_iVertexCount, m_pScreenVertices, m_spFontTexture, state);
    }
}

float CText2DImpl::MeasureTextWidth(const char16_t* szText, const CFont* pFont, float fSpacing, float fScale)
{
    VisFont_cl* pEngineFont = EngineFontOf(pFont);
    if (!szText || !pEngineFont)
        return 0.0f;
    VisRect_t rect;
    if (!pEngineFont->GetTextDimension(szText, -1, rect))
        return 0.0f;
    int32_t iLength = 0;
    while (szText[iLength] && iLength < INT_MAX)
        ++iLength;
    // The spacing stands between characters: none for an empty or one-character text.
    const float fGaps = static_cast<float>(std::max(iLength - 1, 0));
    // The sum equals maximum plus minimum, so the left margin counts on both sides. With x from 2
    // to 50, five characters, spacing 1 and scale 2: (48 + 4 + 4) * 2 = 112.
    return (rect.m_fMaxX - rect.m_fMinX + 2.0f * rect.m_fMinX + fGaps * fSpacing) * fScale;
}
