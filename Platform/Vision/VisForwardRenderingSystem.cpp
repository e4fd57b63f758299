#include "Platform/Vision/VisForwardRenderingSystem.h"

#include "Platform/Vision/VisFrameRecord.h"

namespace
{
// The context that draws the node's scene, seeing what the target context sees.
VisRenderContext_cl* NewReferenceContext(VisRenderContext_cl* pTarget)
{
    VisRenderContext_cl* pContext =
        new VisRenderContext_cl(((pTarget ? pTarget->GetName() : std::string("Forward")) + " scene").c_str());
    // It sees the scene through the engine's own collector.
    pContext->SetVisibilityCollector(new VisionVisibilityCollector_cl);
    if (!pTarget)
        return pContext;
    pContext->SetCamera(pTarget->GetCamera());
    float fFovX = 0.0f;
    float fFovY = 0.0f;
    pTarget->GetFOV(fFovX, fFovY);
    pContext->SetFOV(fFovX, fFovY);
    float fNear = 0.0f;
    float fFar = 0.0f;
    pTarget->GetClipPlanes(fNear, fFar);
    pContext->SetClipPlanes(fNear, fFar);
    return pContext;
}
} // namespace

VForwardRenderingSystem::VForwardRenderingSystem(VisRenderContext_cl* pTargetContext, int iFlags, int iMultiSampling)
    : IVRendererNode(NewReferenceContext(pTargetContext)), m_spMadeFor(pTargetContext), m_spFinalTarget(pTargetContext)
{
    int iWidth = 0;
    int iHeight = 0;
    if (pTargetContext)
        pTargetContext->GetSize(iWidth, iHeight);
    m_RenderTargetConfig.m_iWidth = iWidth;
    m_RenderTargetConfig.m_iHeight = iHeight;
    m_RenderTargetConfig.m_iFormat = VTEXTURE_FORMAT_A8R8G8B8;
    m_RenderTargetConfig.m_iMultiSampling = iMultiSampling;
    m_RenderTargetConfig.m_iFlags = iFlags;
    // The node's picture has its size from the start.
    GetReferenceContext()->SetRenderTarget(0, pTargetContext ? pTargetContext->GetRenderTarget(0) : nullptr);
}

VForwardRenderingSystem::~VForwardRenderingSystem() = default;

void VForwardRenderingSystem::ResetRenderer()
{
    ++m_iResets;
    m_spFinalTarget = m_spMadeFor;
    if (m_spFinalTarget)
        m_spFinalTarget->SetRenderLoop(nullptr);
}

void VForwardRenderingSystem::RenderContexts()
{
    // The scene goes straight into the final target's texture (or the back buffer).
    VisRenderContext_cl* pReference = GetReferenceContext();
    pReference->SetRenderTarget(0, m_spFinalTarget ? m_spFinalTarget->GetRenderTarget(0) : nullptr);
    for (int i = 0; i < GetContextCount(); ++i)
    {
        VisRenderContext_cl* pContext = GetContext(i);
        if (IsPostProcessContext(pContext))
            continue; // drawn in its post-processor's turn
        if (pContext == m_spFinalTarget.GetPtr())
        {
            // It takes the picture.
            pContext->SetRecentlyRendered(true);
            continue;
        }
        RenderContext(pContext);
    }
    RunPostProcessors();
}

VTextureObject* VForwardRenderingSystem::GetColorBuffer()
{
    if (m_spFinalTarget && m_spFinalTarget->GetRenderTarget(0))
        return m_spFinalTarget->GetRenderTarget(0);
    return IVRendererNode::GetColorBuffer();
}
