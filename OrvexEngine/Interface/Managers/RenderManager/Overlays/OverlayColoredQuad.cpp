#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"

namespace
{
// Size of a new quad, reference units.
constexpr float DEFAULT_QUAD_SIZE = 100.0f;
} // namespace

COverlayColoredQuad::COverlayColoredQuad(SNoRegistration)
    : m_vSize(DEFAULT_QUAD_SIZE, DEFAULT_QUAD_SIZE), m_Color(255, 255, 255, 255)
{
}

COverlayColoredQuad::COverlayColoredQuad() : COverlayColoredQuad(SNoRegistration()) { Register(); }

void COverlayColoredQuad::SetVisible(bool bVisible) { m_bVisible.store(bVisible); }

void COverlayColoredQuad::Render(COverlayRenderContext* pContext)
{
    if (!pContext || !IsVisible())
        return;
    SOverlayDrawRecord record;
    record.m_iPriority = GetPriority();
    Describe(record);
    pContext->AddRecord(record);
}

COverlayColoredQuad::~COverlayColoredQuad() { Unregister(); }

void COverlayColoredQuad::SetSize(const OrvexVector2f& vSize)
{
    CCriticalSectionLock lock(Lock());
    m_vSize = vSize;
}

OrvexVector2f COverlayColoredQuad::GetSize() const
{
    CCriticalSectionLock lock(Lock());
    return m_vSize;
}

void COverlayColoredQuad::SetColor(const OrvexColorRGBA& color)
{
    CCriticalSectionLock lock(Lock());
    m_Color = color;
}

OrvexColorRGBA COverlayColoredQuad::GetColor() const
{
    CCriticalSectionLock lock(Lock());
    return m_Color;
}

void COverlayColoredQuad::SetPosition(const OrvexVector2f& vPosition)
{
    CCriticalSectionLock lock(Lock());
    m_vPosition = vPosition;
}

OrvexVector2f COverlayColoredQuad::GetPosition() const
{
    CCriticalSectionLock lock(Lock());
    return m_vPosition;
}

void COverlayColoredQuad::SetRotation(float fAngle)
{
    CCriticalSectionLock lock(Lock());
    m_fRotation = fAngle;
}

void COverlayColoredQuad::Rotate(float fAngle)
{
    CCriticalSectionLock lock(Lock());
    m_fRotation += fAngle;
}

float COverlayColoredQuad::GetRotation() const
{
    CCriticalSectionLock lock(Lock());
    return m_fRotation;
}

void COverlayColoredQuad::Describe(SOverlayDrawRecord& record) const
{
    record.m_eKind = SOverlayDrawRecord::KIND_QUAD;
    record.m_vPosition = m_vPosition;
    record.m_vSize = m_vSize;
    record.m_fRotation = m_fRotation;
    record.m_Color = OrvexColorRGBAf(m_Color.r / 255.0f, m_Color.g / 255.0f, m_Color.b / 255.0f, m_Color.a / 255.0f);
}
