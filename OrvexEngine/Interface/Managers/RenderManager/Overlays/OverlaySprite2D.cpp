#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"

#include "OrvexEngine/Interface/Objects/2D/Texture.h"

COverlaySprite2D::COverlaySprite2D() : COverlayColoredQuad(SNoRegistration()) { Register(); }

COverlaySprite2D::~COverlaySprite2D() { Unregister(); }

namespace
{
// Half a texel of a texture of that many texels across, in texture units; 0 for one texel.
float HalfTexel(int32_t iTexels) { return iTexels > 1 ? 0.5f / static_cast<float>(iTexels - 1) : 0.0f; }
} // namespace

void COverlaySprite2D::SetMaterial(const CMaterial& source)
{
    CCriticalSectionLock lock(Lock());
    m_Material.SetColor(source.GetColor());
    CTexture* pTexture = source.GetTexture();
    m_Material.SetTexture(pTexture);
    m_vTexelOffset = pTexture ? OrvexVector2f(HalfTexel(pTexture->GetWidth()), HalfTexel(pTexture->GetHeight()))
                              : OrvexVector2f(0.0f, 0.0f);
}

OrvexVector2f COverlaySprite2D::GetTexelOffset() const
{
    CCriticalSectionLock lock(Lock());
    return m_vTexelOffset;
}

void COverlaySprite2D::Describe(SOverlayDrawRecord& record) const
{
    COverlayColoredQuad::Describe(record);
    record.m_eKind = SOverlayDrawRecord::KIND_SPRITE;
    record.m_Color = m_Material.GetColor();
    const CTexture* pTexture = m_Material.GetTexture();
    record.m_sTexture = pTexture ? pTexture->GetFileName().GetStdString() : std::string();
    record.m_vTexelOffset = m_vTexelOffset;
}
