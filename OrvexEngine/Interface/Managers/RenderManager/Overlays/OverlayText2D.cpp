#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"

namespace
{
int32_t NormalisedAlignment(int32_t iAlignment)
{
    if (iAlignment == COverlayText2D::ALIGN_LEFT_OR_TOP || iAlignment == COverlayText2D::ALIGN_CENTER)
        return iAlignment;
    return COverlayText2D::ALIGN_RIGHT_OR_BOTTOM;
}
} // namespace

COverlayText2D::COverlayText2D(CFont* pFont) : m_pFont(pFont), m_Color(1.0f, 1.0f, 1.0f, 1.0f) { Register(); }

COverlayText2D::~COverlayText2D() { Unregister(); }

void COverlayText2D::SetAlignment(int32_t iHorizontal, int32_t iVertical)
{
    CCriticalSectionLock lock(Lock());
    m_iHorizontalAlignment = NormalisedAlignment(iHorizontal);
    m_iVerticalAlignment = NormalisedAlignment(iVertical);
}

int32_t COverlayText2D::GetHorizontalAlignment() const
{
    CCriticalSectionLock lock(Lock());
    return m_iHorizontalAlignment;
}

int32_t COverlayText2D::GetVerticalAlignment() const
{
    CCriticalSectionLock lock(Lock());
    return m_iVerticalAlignment;
}

void COverlayText2D::SetAreaSize(float fWidth, float fHeight)
{
    CCriticalSectionLock lock(Lock());
    m_vAreaSize.Set(fWidth, fHeight);
}

OrvexVector2f COverlayText2D::GetAreaSize() const
{
    CCriticalSectionLock lock(Lock());
    return m_vAreaSize;
}

void COverlayText2D::SetColor(const OrvexColorRGBA& color)
{
    CCriticalSectionLock lock(Lock());
    m_Color = OrvexColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

OrvexColorRGBAf COverlayText2D::GetColor() const
{
    CCriticalSectionLock lock(Lock());
    return m_Color;
}

void COverlayText2D::SetText(const char16_t* szText, int32_t)
{
    CCriticalSectionLock lock(Lock());
    m_sText = szText;
}

OrvexWideString COverlayText2D::GetText() const
{
    CCriticalSectionLock lock(Lock());
    return m_sText;
}

CFont* COverlayText2D::GetFont() const
{
    CCriticalSectionLock lock(Lock());
    return m_pFont;
}

void COverlayText2D::SetFont(CFont* pFont)
{
    CCriticalSectionLock lock(Lock());
    m_pFont = pFont;
}

void COverlayText2D::SetPosition(const OrvexVector2f& vPosition)
{
    CCriticalSectionLock lock(Lock());
    m_vPosition = vPosition;
}

OrvexVector2f COverlayText2D::GetPosition() const
{
    CCriticalSectionLock lock(Lock());
    return m_vPosition;
}

void COverlayText2D::Render(COverlayRenderContext* pContext)
{
    if (!pContext)
        return;
    SOverlayDrawRecord record;
    record.m_iPriority = GetPriority();
    Describe(record);
    pContext->AddRecord(record);
}

void COverlayText2D::Describe(SOverlayDrawRecord& record) const
{
    record.m_eKind = SOverlayDrawRecord::KIND_TEXT;
    record.m_vPosition = m_vPosition;
    record.m_vSize = m_vAreaSize;
    record.m_Color = m_Color;
    record.m_sText = m_sText.ToUtf8();
    record.m_iHorizontalAlignment = m_iHorizontalAlignment;
    record.m_iVerticalAlignment = m_iVerticalAlignment;
}
