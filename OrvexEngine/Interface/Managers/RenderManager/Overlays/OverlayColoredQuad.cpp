/*
 * Drives a screen mask from the size, position and rotation of a 2D entity. Size and transform
 * changes go through ApplyPlacement under the overlay layer's lock, while colour, visibility and
 * order go straight to the mask. PreRender places the mask again once it says its placement is out
 * of date.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/Overlays/OverlayMaskImpl.h"

namespace
{
// Size of a new quad, reference units.
constexpr float DEFAULT_QUAD_SIZE = 100.0f;
} // namespace

// Leaves registration to the caller, so a derived kind can finish building before the layer sees
// it; the public constructor registers right after this one.
COverlayColoredQuad::COverlayColoredQuad(SNoRegistration)
    : m_pMask(new COverlayMaskImpl(COverlayMaskImpl::KIND_QUAD)), m_vSize(DEFAULT_QUAD_SIZE, DEFAULT_QUAD_SIZE)
{
    ApplyPlacement();
}

COverlayColoredQuad::COverlayColoredQuad() : COverlayColoredQuad(SNoRegistration()) { Register(); }

COverlayColoredQuad::~COverlayColoredQuad()
{
    // Must come before the delete: PreRender uses the mask for as long as the quad is in the
    // layer's list.
    Unregister();
    delete m_pMask;
}

// Priority 3 becomes order -3, and GetPriority negates it back to 3.
void COverlayColoredQuad::SetPriority(int iPriority) { m_pMask->SetOrder(-iPriority); }

int COverlayColoredQuad::GetPriority() const { return -m_pMask->GetOrder(); }

void COverlayColoredQuad::SetVisible(bool bVisible) { m_pMask->SetVisible(bVisible); }

bool COverlayColoredQuad::IsVisible() const { return m_pMask->IsVisible(); }

void COverlayColoredQuad::SetSize(const OrvexVector2f& vSize)
{
    CCriticalSectionLock lock(Lock());
    m_vSize = vSize;
    ApplyPlacement();
}

OrvexVector2f COverlayColoredQuad::GetSize() const
{
    CCriticalSectionLock lock(Lock());
    return m_vSize;
}

void COverlayColoredQuad::SetColor(const OrvexColorRGBA& color) { m_pMask->SetColor(color.GetWord()); }

OrvexColorRGBA COverlayColoredQuad::GetColor() const { return OrvexColorRGBA::FromWord(m_pMask->GetColor()); }

void COverlayColoredQuad::SetPosition(const OrvexVector2f& vPosition)
{
    CCriticalSectionLock lock(Lock());
    CEntity2D::SetPosition(vPosition);
}

void COverlayColoredQuad::IncPosition(const OrvexVector2f& vDelta)
{
    CCriticalSectionLock lock(Lock());
    CEntity2D::IncPosition(vDelta);
}

void COverlayColoredQuad::SetRotation(float fAngle)
{
    CCriticalSectionLock lock(Lock());
    CEntity2D::SetRotation(fAngle);
}

void COverlayColoredQuad::Rotate(float fDelta)
{
    CCriticalSectionLock lock(Lock());
    CEntity2D::Rotate(fDelta);
}

void COverlayColoredQuad::OnTransformChanged()
{
    // The move and turn methods already hold this lock when the entity's change leads here, so it
    // has to allow re-entry by the same thread.
    CCriticalSectionLock lock(Lock());
    ApplyPlacement();
}

void COverlayColoredQuad::PreRender(COverlayRenderContext*)
{
    CCriticalSectionLock lock(Lock());
    if (!m_pMask->IsPlacementCurrent())
        ApplyPlacement();
}

void COverlayColoredQuad::ApplyPlacement()
{
    m_pMask->PlaceQuad(m_vSize, GetGlobalPosition(), GetGlobalRotation());
}
