#include "OrvexEngine/Implementation/Managers/RenderManager/RenderManagerImpl.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisFont.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisRender2DInterface.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"

#include <cmath>

namespace
{
// The font of the overlay texts.
const char* const OVERLAY_FONT = "Arial.fnt";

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

// The frozen frame covers the window, opaque, never hidden by depth, unfiltered (pixel for pixel).
const VSimpleRenderState_t FROZEN_FRAME_STATE(VIS_TRANSP_NONE, VIS_RENDERSTATEFLAG_ALWAYSVISIBLE);
// The frozen-frame texture's format: a colour format a resolve can copy into.
constexpr int32_t FROZEN_FRAME_FORMAT = VTEXTURE_FORMAT_A8R8G8B8;

// Overlays blend by their alpha and are never hidden by depth.
const VSimpleRenderState_t OVERLAY_STATE(VIS_TRANSP_ALPHA, VIS_RENDERSTATEFLAG_ALWAYSVISIBLE | VIS_RENDERSTATEFLAG_FILTERING);
} // namespace

void CRenderManagerImpl::GetWindowSize(int32_t& iWidth, int32_t& iHeight) const
{
    // The size is read only while the video is initialised; otherwise both are 0.
    const bool bVideo = Vision::Video.IsInitialized();
    iWidth = bVideo ? Vision::Video.GetXRes() : 0;
    iHeight = bVideo ? Vision::Video.GetYRes() : 0;
}

IVRender2DInterface* CRenderManagerImpl::BeginScreen2D(const SScreenViewport& viewport)
{
    VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    if (!pContext)
        pContext = VisRenderContext_cl::GetMainRenderContext();
    pContext->SetViewport(static_cast<int>(viewport.m_fLeft), static_cast<int>(viewport.m_fTop),
                          static_cast<int>(viewport.m_fRight - viewport.m_fLeft),
                          static_cast<int>(viewport.m_fBottom - viewport.m_fTop));
    return Vision::RenderLoopHelper.BeginOverlayRendering();
}

void CRenderManagerImpl::EndScreen2D() { Vision::RenderLoopHelper.EndOverlayRendering(); }

bool CRenderManagerImpl::ProjectWithCurrentNode(const OrvexVector3f& vPoint, float& fPixelX, float& fPixelY) const
{
    IVRendererNode* pNode = Vision::Renderer.GetCurrentRendererNode();
    VisRenderContext_cl* pContext = pNode ? pNode->GetReferenceContext() : nullptr;
    if (!pContext)
        return false;
    // A point the camera cannot see still comes out where the engine puts it.
    pContext->Project2D(VisVector_cl(vPoint.x, vPoint.y, vPoint.z), fPixelX, fPixelY);
    return true;
}

VisFont_cl* CRenderManagerImpl::GetOverlayFont()
{
    VisFont_cl* pFont = Vision::Fonts.FindFont(OVERLAY_FONT);
    if (pFont || m_bOverlayFontTried)
        return pFont;
    // Tried once: a missing font is reported by the engine, not on every frame.
    m_bOverlayFontTried = true;
    return Vision::Fonts.LoadFont(OVERLAY_FONT);
}

VTextureObject* CRenderManagerImpl::FrozenFrameTexture()
{
    if (m_spFrozenFrame)
        return m_spFrozenFrame;
    int iWidth = 0;
    int iHeight = 0;
    VisRenderContext_cl::GetMainRenderContext()->GetSize(iWidth, iHeight);
    if (iWidth <= 0 || iHeight <= 0)
        return nullptr;
    m_spFrozenFrame = ScratchTexturePool_cl::GlobalManager().GetScratchTexture(iWidth, iHeight, FROZEN_FRAME_FORMAT, -1,
                                                                               0, 0, 0, 0);
    return m_spFrozenFrame;
}

void CRenderManagerImpl::RenderOverlays(const std::vector<SOverlayDrawRecord>& vRecords, const OrvexVector2f& vWindowSize,
                                        const OrvexVector2f& vReferenceSize, bool bResolve, bool bShowFrozenFrame)
{
    VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
    if (bResolve)
    {
        // The picture the main context drew last: what the paused frames show from now on.
        VTextureObject* pFrozen = FrozenFrameTexture();
        if (pFrozen)
            pMain->ResolveToTexture(pFrozen, 0, 0, 0, 0);
    }
    pMain->SetViewport(0, 0, static_cast<int>(vWindowSize.x), static_cast<int>(vWindowSize.y));
    pMain->Activate();
    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    if (bShowFrozenFrame)
    {
        VTextureObject* pFrozen = FrozenFrameTexture();
        if (pFrozen)
            p2D->DrawTexturedQuad(0.0f, 0.0f, vWindowSize.x, vWindowSize.y, pFrozen, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu,
                                  FROZEN_FRAME_STATE);
    }

    // Reference units to pixels: the reference area covers the whole window.
    const float fScaleX = vReferenceSize.x > 0.0f ? vWindowSize.x / vReferenceSize.x : 0.0f;
    const float fScaleY = vReferenceSize.y > 0.0f ? vWindowSize.y / vReferenceSize.y : 0.0f;
    const float fHalfWidth = vReferenceSize.x * 0.5f;
    const float fHalfHeight = vReferenceSize.y * 0.5f;
    for (const SOverlayDrawRecord& record : vRecords)
    {
        const uint32_t uColour = ToEngineColour(record.m_Color);
        if (record.m_eKind == SOverlayDrawRecord::KIND_TEXT)
        {
            VisFont_cl* pFont = GetOverlayFont();
            const OrvexWideString sText = OrvexWideString::FromUtf8(record.m_sText.c_str());
            VisRect_t rect;
            if (!pFont || sText.IsEmpty() || !pFont->GetTextDimension(sText.GetBuffer(), -1, rect))
                continue;
            std::vector<VisVertex2D_t> vVertices(static_cast<size_t>(sText.GetLength()) * 6);
            VTextureObject* pTexture = nullptr;
            const int iCount =
                pFont->GenerateVertices(sText.GetBuffer(), vVertices.data(), static_cast<int>(vVertices.size()), pTexture);
            // The text's block aligned in its area (font units as reference units), y down.
            const float fBlockWidth = rect.m_fMaxX - rect.m_fMinX;
            const float fBlockHeight = rect.m_fMaxY - rect.m_fMinY;
            const float fAreaLeft = record.m_vPosition.x - record.m_vSize.x * 0.5f;
            const float fAreaTop = record.m_vPosition.y - record.m_vSize.y * 0.5f;
            const int32_t iAlignX = record.m_iHorizontalAlignment;
            const int32_t iAlignY = record.m_iVerticalAlignment;
            const float fLeft = fAreaLeft + (iAlignX == 0 ? 0.0f : (record.m_vSize.x - fBlockWidth) * (iAlignX == 1 ? 0.5f : 1.0f));
            const float fTop = fAreaTop + (iAlignY == 0 ? 0.0f : (record.m_vSize.y - fBlockHeight) * (iAlignY == 1 ? 0.5f : 1.0f));
            for (int i = 0; i < iCount; ++i)
            {
                VisVertex2D_t& vertex = vVertices[static_cast<size_t>(i)];
                vertex.x = (fLeft + vertex.x + fHalfWidth) * fScaleX;
                vertex.y = (fTop + (rect.m_fMaxY - vertex.y) + fHalfHeight) * fScaleY;
                vertex.m_uColour = uColour;
            }
            if (iCount > 0)
                p2D->DrawTriangleList(iCount, vVertices.data(), pTexture, OVERLAY_STATE);
            continue;
        }

        // A quad turned about its centre: corners top left, top right, bottom right, bottom left.
        VTextureObject* pTexture =
            record.m_sTexture.empty() ? nullptr : Vision::TextureManager.FindTexture(record.m_sTexture.c_str());
        const float fCos = std::cos(record.m_fRotation);
        const float fSin = std::sin(record.m_fRotation);
        const float fHalfX = record.m_vSize.x * 0.5f;
        const float fHalfY = record.m_vSize.y * 0.5f;
        const float fU = record.m_vTexelOffset.x;
        const float fV = record.m_vTexelOffset.y;
        const float afCorner[4][4] = {{-fHalfX, -fHalfY, fU, fV},
                                      {fHalfX, -fHalfY, 1.0f + fU, fV},
                                      {fHalfX, fHalfY, 1.0f + fU, 1.0f + fV},
                                      {-fHalfX, fHalfY, fU, 1.0f + fV}};
        VisVertex2D_t aCorners[4];
        for (int i = 0; i < 4; ++i)
        {
            // Clockwise on the screen (y down) for a positive angle.
            const float fX = afCorner[i][0] * fCos - afCorner[i][1] * fSin;
            const float fY = afCorner[i][0] * fSin + afCorner[i][1] * fCos;
            aCorners[i] = VisVertex2D_t{(record.m_vPosition.x + fX + fHalfWidth) * fScaleX,
                                        (record.m_vPosition.y + fY + fHalfHeight) * fScaleY, afCorner[i][2], afCorner[i][3],
                                        uColour};
        }
        const VisVertex2D_t aTriangles[6] = {aCorners[3], aCorners[2], aCorners[0], aCorners[2], aCorners[1], aCorners[0]};
        p2D->DrawTriangleList(6, aTriangles, pTexture, OVERLAY_STATE);
    }
    Vision::RenderLoopHelper.EndOverlayRendering();
}
