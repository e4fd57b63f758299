/*
 * Draws a textured quad as two screen-space triangles. Four model vertices hold the quad around
 * the entity's origin; the setters change them or the flips and mark the sprite dirty. The draw
 * callback then rebuilds the six screen vertices from the model quad, the global matrix and the
 * current viewport, and clears the mark once that succeeds. Colour, blending and texture are read
 * from the material at each draw, so changing them needs no rebuild.
 */
#include "OrvexEngine/Implementation/Objects/2D/Sprite2DImpl.h"

#include "OrvexEngine/Implementation/Objects/2D/ScreenTransform.h"
#include "OrvexEngine/Implementation/Objects/2D/TextureImpl.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Renderer.h"
#include "OrvexEngine/Interface/Useful/Report.h"

// New members can push the class past the fixed room its face keeps for it; the build then stops
// here until kSize is raised.
static_assert(sizeof(CSprite2DImpl) <= TFaceStorage<CSprite2DImpl>::kSize, "CSprite2DImpl does not fit its face");

namespace
{
const char* const SPRITE_IMPL_SOURCE = "OrvexEngine/Implementation/Objects/2D/Sprite2DImpl";

// The model vertex each screen vertex takes its position from: the triangles bottom left,
// bottom right, top right and top left, bottom left, top right.
const int POSITION_SOURCES[CSprite2DImpl::SCREEN_VERTEX_COUNT] = {3, 2, 1, 0, 3, 1};
// The model vertex each screen vertex takes its texture coordinates from, by flips (none,
// horizontal, vertical, both): a flip mirrors the coordinates across the quad.
const int TEXTURE_SOURCES[4][CSprite2DImpl::SCREEN_VERTEX_COUNT] = {
    {3, 2, 1, 0, 3, 1}, {2, 3, 0, 1, 2, 0}, {0, 1, 2, 3, 0, 2}, {1, 0, 3, 2, 1, 3}};
} // namespace

CSprite2DImpl::CSprite2DImpl(CSprite2D* pFace, CEntity2DImpl* pEntity) : TImplementation<CSprite2D, CEntity2DImpl>(pFace, pEntity)
{
    InitQuad();
}

CSprite2DImpl::~CSprite2DImpl() = default;

// Puts the sprite back to its default quad; the constructor and SetTexture both come through here.
// The vertex count has to be set before SetSize, which refuses anything under four vertices. Model
// vertices run clockwise from the top left: top left, top right, bottom right, bottom left, with v
// growing downwards.
void CSprite2DImpl::InitQuad()
{
    GetBase()->InitTransform();
    m_RenderState = VSimpleRenderState_t(VIS_TRANSP_ALPHA, RENDER_FLAGS);
    m_bHorizontalFlip = false;
    m_bVerticalFlip = false;
    m_ModelVertices.SetVertexCount(4);
    SetSize(DEFAULT_SIZE, DEFAULT_SIZE);
    if (m_ModelVertices.GetVertexCount() == 4)
    {
        const float afTexture[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        for (int i = 0; i < 4; ++i)
        {
            SVertex& vertex = m_ModelVertices.GetVertexForWrite(i);
            vertex.m_fU = afTexture[i][0];
            vertex.m_fV = afTexture[i][1];
        }
    }
    m_bDirty = true;
}

// Starts from a fresh quad, so flips, a custom size or a custom vertex buffer set earlier are lost
// and have to be applied after this call. A null texture leaves the default size.
void CSprite2DImpl::SetTexture(CTexture* pTexture)
{
    InitQuad();
    m_Material.SetTexture(pTexture);
    if (pTexture)
        SetSize(static_cast<float>(pTexture->GetWidth()), static_cast<float>(pTexture->GetHeight()));
}

// Measured from the top corners rather than stored, so it also follows a quad given by
// SetVertexBuffer. It is the untransformed size, without the entity's matrix.
float CSprite2DImpl::GetWidth() const
{
    if (m_ModelVertices.GetVertexCount() < 4)
        return 0.0f;
    return m_ModelVertices.GetVertex(1).m_vPosition.x - m_ModelVertices.GetVertex(0).m_vPosition.x;
}

float CSprite2DImpl::GetHeight() const
{
    if (m_ModelVertices.GetVertexCount() < 4)
        return 0.0f;
    return m_ModelVertices.GetVertex(0).m_vPosition.y - m_ModelVertices.GetVertex(2).m_vPosition.y;
}

// Centres the quad on the entity's origin: 64 by 32 gives x from -32 to 32 and y from -16 to 16,
// with y upwards. Texture coordinates are left alone, so the whole image stretches to the new
// size.
void CSprite2DImpl::SetSize(float fWidth, float fHeight)
{
    if (m_ModelVertices.GetVertexCount() < 4)
    {
        ORVEX_REPORT("CSprite2DImpl::SetSize", "The sprite has %d model vertices, not a quad", m_ModelVertices.GetVertexCount());
        return;
    }
    const float fHalfWidth = fWidth * 0.5f;
    const float fHalfHeight = fHeight * 0.5f;
    const float afCorners[4][2] = {
        {-fHalfWidth, fHalfHeight}, {fHalfWidth, fHalfHeight}, {fHalfWidth, -fHalfHeight}, {-fHalfWidth, -fHalfHeight}};
    for (int i = 0; i < 4; ++i)
    {
        OrvexVector3f& vPosition = m_ModelVertices.GetVertexForWrite(i).m_vPosition;
        vPosition.x = afCorners[i][0];
        vPosition.y = afCorners[i][1];
        vPosition.z = 1.0f;
    }
    m_bDirty = true;
}

// Unlike SetTexture, this keeps the quad, its size and the flips; a null material changes nothing.
void CSprite2DImpl::SetMaterial(IMaterialInterface* pMaterial)
{
    if (!pMaterial)
        return;
    m_Material.SetColor(pMaterial->GetColor());
    m_Material.SetTexture(pMaterial->GetTexture());
}

void CSprite2DImpl::SetHorizontalFlip(bool bFlip)
{
    m_bHorizontalFlip = bFlip;
    m_bDirty = true;
}

void CSprite2DImpl::SetVerticalFlip(bool bFlip)
{
    m_bVerticalFlip = bFlip;
    m_bDirty = true;
}

// Sets both flips at once, which amounts to turning the image by half a turn inside the quad.
void CSprite2DImpl::SetFlip(bool bFlip)
{
    m_bHorizontalFlip = bFlip;
    m_bVerticalFlip = bFlip;
    m_bDirty = true;
}

// Copies the vertices, so later changes to the given buffer don't reach the sprite. Drawing uses
// the first four and expects InitQuad's corner order; with fewer than four the size reads as 0 and
// the rebuild fails.
void CSprite2DImpl::SetVertexBuffer(IVertexBufferInterface* pVertexBuffer)
{
    if (!pVertexBuffer)
        return;
    const int32_t iCount = pVertexBuffer->GetVertexCount();
    m_ModelVertices.SetVertexCount(iCount);
    for (int32_t i = 0; i < m_ModelVertices.GetVertexCount(); ++i)
    {
        const SVertex& source = pVertexBuffer->GetVertex(i);
        SVertex& target = m_ModelVertices.GetVertexForWrite(i);
        target.m_vPosition = source.m_vPosition;
        target.m_fU = source.m_fU;
        target.m_fV = source.m_fV;
        target.m_uColor = source.m_uColor;
    }
    m_bDirty = true;
}

// The matrix and the viewport are read only here, so a change in either shows once the sprite is
// marked dirty again. Both checks come before any write, so a failure leaves the previous screen
// vertices whole.
bool CSprite2DImpl::RecalculateVertices()
{
    const SScreenViewport* pViewport = CScreenTransform::GetCurrentViewport();
    if (!pViewport)
    {
        OrvexReport(SPRITE_IMPL_SOURCE, "CSprite2DImpl::RecalculateVertices", __LINE__, "There is no current screen !");
        return false;
    }
    if (m_ModelVertices.GetVertexCount() < 4)
    {
        OrvexReport(SPRITE_IMPL_SOURCE, "CSprite2DImpl::RecalculateVertices", __LINE__,
                    "The sprite has %d model vertices, not a quad", m_ModelVertices.GetVertexCount());
        return false;
    }
    const CScreenTransform transform(GetBase()->GetGlobalMatrix(), *pViewport);
    // Horizontal adds 1 and vertical adds 2 to the row number. With only the horizontal flip, row
    // 1 gives the first screen vertex, bottom left, the coordinates of model vertex 2, by default
    // (1, 1) instead of (0, 1). Positions stay put, so a flip leaves the outline unchanged.
    const int* piTextureSources = TEXTURE_SOURCES[(m_bHorizontalFlip ? 1 : 0) + (m_bVerticalFlip ? 2 : 0)];
    for (int i = 0; i < SCREEN_VERTEX_COUNT; ++i)
    {
        const SVertex& position = m_ModelVertices.GetVertex(POSITION_SOURCES[i]);
        const SVertex& texture = m_ModelVertices.GetVertex(piTextureSources[i]);
        VisVertex2D_t& screen = m_aScreenVertices[i];
        transform.Apply(position.m_vPosition.x, position.m_vPosition.y, screen.x, screen.y);
        screen.u = texture.m_fU;
        screen.v = texture.m_fV;
        screen.m_uColour = 0xFFFFFFFFu;
    }
    return true;
}

// A failed rebuild leaves m_bDirty set, so the next callback tries again.
void CSprite2DImpl::OnHandleCallback(int)
{
    if (m_bDirty)
    {
        // Without a screen to place them on, the old vertices stay and nothing is drawn.
        if (!RecalculateVertices())
            return;
        m_bDirty = false;
    }

    // Maps the material's blend factors to the three transparency modes handled here. Any other
    // pair is reported and the sprite is still drawn, with the mode left from before. The alpha
    // reference has to be set after this choice, because each assignment replaces the whole render
    // state.
    const SMaterialBlending blending = m_Material.GetBlending();
    if (!blending.m_bEnabled)
        m_RenderState = VSimpleRenderState_t(VIS_TRANSP_NONE, RENDER_FLAGS);
    else if (blending.m_iSourceFactor == BLEND_FACTOR_SOURCE_ALPHA &&
             blending.m_iDestinationFactor == BLEND_FACTOR_INVERSE_SOURCE_ALPHA)
        m_RenderState = VSimpleRenderState_t(VIS_TRANSP_ALPHA, RENDER_FLAGS);
    else if (blending.m_iSourceFactor == BLEND_FACTOR_SOURCE_ALPHA && blending.m_iDestinationFactor == BLEND_FACTOR_ONE)
        m_RenderState = VSimpleRenderState_t(VIS_TRANSP_ADDITIVE, RENDER_FLAGS);
    else
        OrvexReport(SPRITE_IMPL_SOURCE, "CSprite2DImpl::OnHandleCallback", __LINE__, "Blending mode not impelemented !");

    // A shader pass's render state brings its alpha-test reference.
    m_RenderState.m_uAlphaReference = m_spShaderPass ? m_spShaderPass->GetRenderStateReference() : 0;

    CTexture* pTexture = m_Material.GetTexture();
    VTextureObject* pEngineTexture = pTexture ? pTexture->GetImpl()->GetEngineTexture() : nullptr;
    // Overwrites the white that RecalculateVertices stored, which lets a tint or fade change every
    // frame without rebuilding positions.
    const uint32_t uColour = m_Material.GetColor().ToPackedARGB();
    for (VisVertex2D_t& vertex : m_aScreenVertices)
        vertex.m_uColour = uColour;

    if (IVRender2DInterface* p2D = CRenderer::GetCurrent2DInterface())
        p2D->DrawTriangleList(SCREEN_VERTEX_COUNT, m_aScreenVertices, pEngineTexture, m_RenderState);
}
