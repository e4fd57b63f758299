#include "OrvexEngine/Implementation/Managers/RenderManager/RenderManagerImpl.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"

namespace
{
uint32_t ToByte(float fChannel)
{
    const float fScaled = fChannel * 255.0f + 0.5f;
    return fScaled <= 0.0f ? 0u : (fScaled >= 255.0f ? 255u : static_cast<uint32_t>(fScaled));
}

// 0xAARRGGBB, as the 3D engine takes colours.
uint32_t ToEngineColour(const OrvexColorRGBAf& color)
{
    return (ToByte(color.a) << 24) | (ToByte(color.r) << 16) | (ToByte(color.g) << 8) | ToByte(color.b);
}

VisDraw2DKind_e ToEngineKind(SOverlayDrawRecord::EKind eKind)
{
    switch (eKind)
    {
    case SOverlayDrawRecord::KIND_QUAD:
        return VIS_DRAW2D_SOLID_QUAD;
    case SOverlayDrawRecord::KIND_SPRITE:
        return VIS_DRAW2D_TEXTURED_QUAD;
    case SOverlayDrawRecord::KIND_TEXT:
        return VIS_DRAW2D_TEXT;
    }
    return VIS_DRAW2D_SOLID_QUAD;
}
} // namespace

void CRenderManagerImpl::GetWindowSize(int32_t& iWidth, int32_t& iHeight) const
{
    // The size is read only while the video is initialised; otherwise both are 0.
    const bool bVideo = Vision::Video.IsInitialized();
    iWidth = bVideo ? Vision::Video.GetXRes() : 0;
    iHeight = bVideo ? Vision::Video.GetYRes() : 0;
}

void CRenderManagerImpl::RenderOverlays(int32_t iScreen, bool bResolve, bool bShowFrozenFrame,
                                        const std::vector<SOverlayDrawRecord>& vRecords, const OrvexVector2f& vWindowSize,
                                        const OrvexVector2f& vReferenceSize)
{
    VisOverlayPass_t pass;
    pass.m_iScreen = iScreen;
    pass.m_bResolve = bResolve;
    pass.m_bShowFrozenFrame = bShowFrozenFrame;
    Vision::Renderer.BeginOverlayRendering(pass);

    // Reference units to pixels: the reference area covers the whole window.
    const float fScaleX = vReferenceSize.x > 0.0f ? vWindowSize.x / vReferenceSize.x : 0.0f;
    const float fScaleY = vReferenceSize.y > 0.0f ? vWindowSize.y / vReferenceSize.y : 0.0f;
    for (const SOverlayDrawRecord& record : vRecords)
    {
        VisDraw2D_t draw;
        draw.m_eKind = ToEngineKind(record.m_eKind);
        draw.m_iScreen = iScreen;
        draw.m_iPriority = record.m_iPriority;
        const float fLeft = record.m_vPosition.x - record.m_vSize.x * 0.5f + vReferenceSize.x * 0.5f;
        const float fTop = record.m_vPosition.y - record.m_vSize.y * 0.5f + vReferenceSize.y * 0.5f;
        draw.m_fLeft = fLeft * fScaleX;
        draw.m_fTop = fTop * fScaleY;
        draw.m_fRight = (fLeft + record.m_vSize.x) * fScaleX;
        draw.m_fBottom = (fTop + record.m_vSize.y) * fScaleY;
        draw.m_fRotation = record.m_fRotation;
        draw.m_uColour = ToEngineColour(record.m_Color);
        draw.m_sTexture = record.m_sTexture;
        draw.m_sText = record.m_sText;
        draw.m_iAlignX = record.m_iHorizontalAlignment;
        draw.m_iAlignY = record.m_iVerticalAlignment;
        Vision::Renderer.Draw2D(draw);
    }
    Vision::Renderer.EndOverlayRendering();
}
