/*
 * Keeps a copy of the main context's picture in a texture, shows it through an opaque screen mask,
 * and brackets the engine's overlay pass. Resolve and ShowFrozenFrame(true) both go through
 * Prepare, which makes the texture and mask on demand, but the picture itself arrives only with
 * Resolve. BeginPass and EndPass belong in pairs around the overlay drawing. After Release the
 * next Prepare builds both again.
 */
#include "OrvexEngine/Implementation/Managers/RenderManager/Overlays/OverlayRendererImpl.h"

#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"

namespace
{
// A colour format a resolve can copy into.
constexpr int32_t FROZEN_FRAME_FORMAT = VTEXTURE_FORMAT_A8R8G8B8;
// White; the alpha is not read by an opaque mask.
constexpr uint32_t FROZEN_FRAME_COLOUR = 0x00FFFFFFu;

void VideoSize(int& iWidth, int& iHeight)
{
    const bool bVideo = Vision::Video.IsInitialized();
    iWidth = bVideo ? Vision::Video.GetXRes() : 0;
    iHeight = bVideo ? Vision::Video.GetYRes() : 0;
}
} // namespace

bool COverlayRendererImpl::Prepare()
{
    int iWidth = 0;
    int iHeight = 0;
    VisRenderContext_cl::GetMainRenderContext()->GetSize(iWidth, iHeight);
    // Leaves before anything is touched, so an earlier texture and mask stay as they were.
    if (iWidth <= 0 || iHeight <= 0)
        return false;
    if (!m_spTexture || m_spTexture->GetTextureWidth() != iWidth || m_spTexture->GetTextureHeight() != iHeight)
        m_spTexture =
            ScratchTexturePool_cl::GlobalManager().GetScratchTexture(iWidth, iHeight, FROZEN_FRAME_FORMAT, -1, 0, 0, 0, 0);
    if (!m_spTexture)
        return false;
    if (!m_spMask)
    {
        m_spMask = new VisScreenMask_cl;
        m_spMask->SetVisibleBitmask(0xFFFFFFFFu);
        m_spMask->SetTransparency(VIS_TRANSP_NONE);
        m_spMask->SetFiltering(false);
        m_spMask->SetOrder(FROZEN_FRAME_ORDER);
        m_spMask->SetColor(FROZEN_FRAME_COLOUR);
    }
    // The mask outlives a size change, so it has to be pointed at the replacement texture.
    if (m_spMask->GetTextureObject() != m_spTexture)
        m_spMask->SetTextureObject(m_spTexture);
    int iVideoWidth = 0;
    int iVideoHeight = 0;
    VideoSize(iVideoWidth, iVideoHeight);
    // The texture has the main context's size but the mask covers the video size; when the two
    // differ the picture is scaled.
    m_spMask->SetTargetSize(static_cast<float>(iVideoWidth), static_cast<float>(iVideoHeight));
    return true;
}

void COverlayRendererImpl::Resolve()
{
    if (Prepare())
        VisRenderContext_cl::GetMainRenderContext()->ResolveToTexture(m_spTexture, 0, 0, 0, 0);
}

void COverlayRendererImpl::ShowFrozenFrame(bool bShow)
{
    // Hiding skips Prepare, so it works while the context has no size and makes no mask just to
    // hide it.
    if (bShow && !Prepare())
        return;
    if (m_spMask)
        m_spMask->SetVisibleBitmask(bShow ? 0xFFFFFFFFu : 0u);
}

void COverlayRendererImpl::BeginPass()
{
    int iWidth = 0;
    int iHeight = 0;
    VideoSize(iWidth, iHeight);
    VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
    pMain->SetViewport(0, 0, iWidth, iHeight);
    pMain->Activate();
    Vision::RenderLoopHelper.BeginOverlayRendering();
}

void COverlayRendererImpl::EndPass() { Vision::RenderLoopHelper.EndOverlayRendering(); }

void COverlayRendererImpl::Release()
{
    m_spMask = nullptr;
    m_spTexture = nullptr;
}
