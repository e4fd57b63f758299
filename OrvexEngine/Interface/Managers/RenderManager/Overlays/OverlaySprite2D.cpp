#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/Overlays/OverlayMaskImpl.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

COverlaySprite2D::COverlaySprite2D() : COverlayColoredQuad(SNoRegistration()) { Register(); }

COverlaySprite2D::~COverlaySprite2D() { Unregister(); }

namespace
{
// Half a texel of a texture of that many texels across, in texture units; 0 for one texel.
float HalfTexel(int32_t iTexels) { return iTexels > 1 ? 0.5f / static_cast<float>(iTexels - 1) : 0.0f; }

// A channel of 0 to 1 as a byte: times 255, truncated.
uint32_t ChannelByte(float fChannel)
{
    const float fScaled = fChannel * 255.0f;
    return fScaled <= 0.0f ? 0u : (fScaled >= 255.0f ? 255u : static_cast<uint32_t>(fScaled));
}
} // namespace

void COverlaySprite2D::SetMaterial(const CMaterial& source)
{
    CCriticalSectionLock lock(Lock());
    m_Material.SetColor(source.GetColor());
    CTexture* pTexture = source.GetTexture();
    m_Material.SetTexture(pTexture);
    m_vTexelOffset = pTexture ? OrvexVector2f(HalfTexel(pTexture->GetWidth()), HalfTexel(pTexture->GetHeight()))
                              : OrvexVector2f(0.0f, 0.0f);
    m_pMask->SetTextureRange(m_vTexelOffset.x, m_vTexelOffset.y, 1.0f + m_vTexelOffset.x, 1.0f + m_vTexelOffset.y);
}

OrvexVector2f COverlaySprite2D::GetTexelOffset() const
{
    CCriticalSectionLock lock(Lock());
    return m_vTexelOffset;
}

void COverlaySprite2D::PreRender(COverlayRenderContext* pContext)
{
    CCriticalSectionLock lock(Lock());
    // A new texture gives the mask the texture's size: the quad's size is applied again.
    if (m_pMask->SetTexture(m_Material.GetTexture()))
        ApplyPlacement();
    COverlayColoredQuad::PreRender(pContext);
    const OrvexColorRGBAf color = m_Material.GetColor();
    m_pMask->SetColor(ChannelByte(color.a) << 24 | ChannelByte(color.r) << 16 | ChannelByte(color.g) << 8 |
                      ChannelByte(color.b));
}
