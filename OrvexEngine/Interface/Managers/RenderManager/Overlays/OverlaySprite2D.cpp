#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"

#include "OrvexEngine/Interface/Objects/2D/Texture.h"

COverlaySprite2D::COverlaySprite2D() : COverlayColoredQuad(SNoRegistration()) { Register(); }

COverlaySprite2D::~COverlaySprite2D() { Unregister(); }

void COverlaySprite2D::Describe(SOverlayDrawRecord& record) const
{
    COverlayColoredQuad::Describe(record);
    record.m_eKind = SOverlayDrawRecord::KIND_SPRITE;
    record.m_Color = m_Material.GetColor();
    const CTexture* pTexture = m_Material.GetTexture();
    record.m_sTexture = pTexture ? pTexture->GetFileName().GetStdString() : std::string();
}
