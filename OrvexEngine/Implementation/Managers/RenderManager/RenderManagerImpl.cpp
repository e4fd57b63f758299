#include "OrvexEngine/Implementation/Managers/RenderManager/RenderManagerImpl.h"

#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"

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
