/*
 * Hooks the render manager up to the 3D engine's renderer, with split-screen rendering as its main
 * work. SetUpSplitRendering first takes down what an earlier set-up left, then gives node 0 and
 * the player nodes a render target each through SetUpFirstNode and SetUpPlayerNode, and installs
 * the loop that composes the pictures. Both helpers get their target from CreateNodeTarget, so the
 * face's screen viewports must be up to date before the set-up runs. Player nodes then receive
 * node 0's post-processing from CopyPostProcessors. The remaining methods are short calls into the
 * engine for the window size, the 2D pass, projection and shadows.
 */
#include "OrvexEngine/Implementation/Managers/RenderManager/RenderManagerImpl.h"

#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Implementation/Managers/RenderManager/SplitScreenRenderLoop.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisPostProcessing.h"
#include "Platform/Vision/VisRender2DInterface.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

void CRenderManagerImpl::GetWindowSize(int32_t& iWidth, int32_t& iHeight) const
{
    // The size is read only while the video is initialised; otherwise both are 0.
    const bool bVideo = Vision::Video.IsInitialized();
    iWidth = bVideo ? Vision::Video.GetXRes() : 0;
    iHeight = bVideo ? Vision::Video.GetYRes() : 0;
}

// Opens an overlay pass that EndScreen2D has to close. The viewport set here stays on the context
// after the pass, as nothing in either method puts the former one back.
IVRender2DInterface* CRenderManagerImpl::BeginScreen2D(const SScreenViewport& viewport)
{
    VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    if (!pContext)
        pContext = VisRenderContext_cl::GetMainRenderContext();
    // The size is truncated after the subtraction, not edge by edge: left 0.5 and right 100.4 give
    // x 0 and width 99, although the truncated edges lie 100 apart.
    pContext->SetViewport(static_cast<int>(viewport.m_fLeft), static_cast<int>(viewport.m_fTop),
                          static_cast<int>(viewport.m_fRight - viewport.m_fLeft),
                          static_cast<int>(viewport.m_fBottom - viewport.m_fTop));
    return Vision::RenderLoopHelper.BeginOverlayRendering();
}

void CRenderManagerImpl::NameScreen2DDrawable(IVRender2DInterface* p2D, int32_t iPriority)
{
    if (p2D)
        p2D->SetDrawLabel(iPriority, nullptr, nullptr);
}

void CRenderManagerImpl::EndScreen2D() { Vision::RenderLoopHelper.EndOverlayRendering(); }

CRenderManagerImpl::EProjection CRenderManagerImpl::ProjectWithCurrentNode(const OrvexVector3f& vPoint, float& fPixelX,
                                                                            float& fPixelY) const
{
    IVRendererNode* pNode = Vision::Renderer.GetCurrentRendererNode();
    VisRenderContext_cl* pContext = pNode ? pNode->GetReferenceContext() : nullptr;
    if (!pContext)
        return PROJECTION_NO_NODE;
    // A point behind the camera still comes out where the engine puts it (mirrored through
    // the camera); one the engine leaves without a place (on the camera's plane) fails.
    float fX = std::numeric_limits<float>::quiet_NaN();
    float fY = std::numeric_limits<float>::quiet_NaN();
    // A false result alone is not a failure. Both coordinates start as NaN, so one that is still
    // NaN shows that the engine gave it no value; false with two real numbers is accepted as a
    // point behind the camera.
    if (!pContext->Project2D(VisVector_cl(vPoint.x, vPoint.y, vPoint.z), fX, fY) && (std::isnan(fX) || std::isnan(fY)))
        return PROJECTION_FAILED;
    fPixelX = fX;
    fPixelY = fY;
    return PROJECTION_DONE;
}

namespace
{
// The player nodes made here: 1 to 3.
constexpr int FIRST_PLAYER_NODE = 1;
// Both bounds are inclusive, so loops over the player nodes run with <=.
constexpr int LAST_PLAYER_NODE = 3;

// The post-processors whose settings a player node copies from node 0, with the variables
// copied; other kinds are left out.
struct SCopiedPostProcessor
{
    // The type is held as a function and not as a value, so it is asked for only when a
    // post-processor is compared and not while the table is being built.
    const VType* (*m_pfnType)();
    VPostProcessingBaseComponent* (*m_pfnCreate)();
    std::vector<const char*> m_Variables;
};

// A constructor has no address to store in a table, so this wraps it in a plain function. The
// caller owns the new object until it hands it to a node.
template <class T>
VPostProcessingBaseComponent* NewPostProcessor()
{
    return new T;
}

// Built on the first call and kept for the life of the process. The names are looked up as text at
// run time, so a misspelt one does not fail to compile; CopyPostProcessors just passes over it.
const std::vector<SCopiedPostProcessor>& CopiedPostProcessors()
{
    static const std::vector<SCopiedPostProcessor> s_Kinds = {
        {&VPostProcessToneMapping::GetClassTypeId,
         &NewPostProcessor<VPostProcessToneMapping>,
         {"ToneMapType", "Grading3DTexture", "Saturation", "TintColor", "Contrast", "Brightness", "MotionBlurFeedback",
          "FlareChangeInTime", "FlareChangeOutTime", "FlareColor", "m_bAllowLerp"}},
        {&VPostProcessGlow::GetClassTypeId,
         &NewPostProcessor<VPostProcessGlow>,
         {"DownscaleMode", "Bias", "Exponent", "Scale", "BlurPasses"}},
        {&VPostProcessDepthOfField::GetClassTypeId,
         &NewPostProcessor<VPostProcessDepthOfField>,
         {"QuarterSize", "FocusPoint", "FocusDepth", "BlurRadius"}},
    };
    return s_Kinds;
}

// Room for a variable's value as text.
constexpr size_t VARIABLE_TEXT_SIZE = 1024;

// The 3D objects' visibility cache takes the collectors of nodes 0 and 1 again.
void RefreshVisibilityCaches()
{
    // Without a registered 3D-objects interface there is no cache to refresh, and the call does
    // nothing.
    if (CVisionApplication_XPW::IObjectsFrameInterface* pObjects = CVisionApplication_XPW::GetObjectsFrame())
        pObjects->RefreshVisibilityCollectors();
}
} // namespace

VTextureObject* CRenderManagerImpl::CreateNodeTarget(int iNode)
{
    // Nodes count from 0 and screen viewports from 1 here, so node 2 takes its size from viewport
    // 3.
    const SScreenViewport* pViewport = m_pFace->GetScreenViewport(iNode + 1);
    VForwardRenderingSystem* pNode0 = dynamic_cast<VForwardRenderingSystem*>(Vision::Renderer.GetRendererNode(0));
    if (!pViewport || !pNode0)
    {
        ORVEX_REPORT("CRenderManagerImpl::SetUpSplitRendering", "There is no screen viewport %d for renderer node %d !",
                     iNode + 1, iNode);
        return nullptr;
    }
    // Starting from node 0's configuration keeps every view's target alike in all but its size. A
    // viewport from 640 to 1280 across gives a width of 640.
    VisRenderableTextureConfig_t config = pNode0->GetRenderTargetConfig();
    config.m_iWidth = static_cast<int32_t>(pViewport->m_fRight - pViewport->m_fLeft);
    config.m_iHeight = static_cast<int32_t>(pViewport->m_fBottom - pViewport->m_fTop);
    char szName[16];
    std::snprintf(szName, sizeof(szName), "<Node%dRT>", iNode);
    VTextureObject* pTarget = Vision::TextureManager.CreateRenderableTexture(szName, config);
    if (!pTarget)
        ORVEX_REPORT("CRenderManagerImpl::SetUpSplitRendering", "The render target %s of %d x %d pixels cannot be made !",
                     szName, static_cast<int>(config.m_iWidth), static_cast<int>(config.m_iHeight));
    return pTarget;
}

// The cast is unchecked: the caller must already know that node 0 is a forward rendering system,
// as SetUpSplitRendering does from its dynamic_cast.
bool CRenderManagerImpl::SetUpFirstNode(IVRendererNode* pNode0, float fNear, float fFar)
{
    VForwardRenderingSystem* pForward = static_cast<VForwardRenderingSystem*>(pNode0);
    // The target comes first, so a failure returns before node 0 is touched and it goes on drawing
    // into the main render context.
    VTextureObject* pTarget = CreateNodeTarget(0);
    if (!pTarget)
        return false;
    VisRenderContext_cl* pContext = new VisRenderContext_cl("Node0Target");
    pContext->SetClipPlanes(fNear, fFar);
    pContext->SetRenderTarget(0, pTarget);
    // Node 0 shares the main render context's camera object, so the first view follows whatever
    // moves the main camera. The player nodes get cameras of their own instead.
    pContext->SetCamera(VisRenderContext_cl::GetMainRenderContext()->GetCamera());
    pForward->AddContext(pContext);
    // This context is now what GetFinalTargetContext returns. The next SetUpSplitRendering
    // recognises it by its not being the main context and removes it, and the split-screen loop
    // reads the picture from its render target 0.
    pForward->SetFinalTargetContext(pContext);
    return true;
}

bool CRenderManagerImpl::SetUpPlayerNode(int iNode, float fNear, float fFar)
{
    // As in SetUpFirstNode, nothing else is made until the target exists, so on failure the slot
    // stays empty as SetUpSplitRendering left it.
    VTextureObject* pTarget = CreateNodeTarget(iNode);
    if (!pTarget)
        return false;
    char szName[16];
    std::snprintf(szName, sizeof(szName), "Node%dTarget", iNode);
    VisRenderContext_cl* pContext = new VisRenderContext_cl(szName);
    pContext->SetClipPlanes(fNear, fFar);
    pContext->SetRenderTarget(0, pTarget);
    // A fresh camera lets this view move independently of the others; nothing here places it.
    pContext->SetCamera(new VisContextCamera_cl);
    VForwardRenderingSystem* pNode = new VForwardRenderingSystem(pContext);
    Vision::Renderer.SetRendererNode(iNode, pNode);
    pNode->AddContext(pContext);
    return true;
}

// The event is fired even when there is no node 0, but not when node 0 is of another kind, because
// that case returns early.
void CRenderManagerImpl::ResetMainViewRenderer()
{
    VSmartPtr<IVRendererNode> spNode0 = Vision::Renderer.GetRendererNode(0);
    if (spNode0)
    {
        VForwardRenderingSystem* pForward = dynamic_cast<VForwardRenderingSystem*>(spNode0.GetPtr());
        if (!pForward)
            return;
        pForward->ResetRenderer();
    }
    m_pFace->GetViewportReadyEvent().Fire(0);
}

// The order matters: the old player nodes go first, then node 0 is turned back to the main
// context, and only then are new targets made. That makes the method repeatable, since each run
// starts from an unsplit state whatever the last layout was.
void CRenderManagerImpl::SetUpSplitRendering()
{
    // Emptying all three slots also covers a change from four players to two, where nodes 2 and 3
    // are not made again.
    for (int i = FIRST_PLAYER_NODE; i <= LAST_PLAYER_NODE; ++i)
        Vision::Renderer.SetRendererNode(i, nullptr);

    VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
    VSmartPtr<IVRendererNode> spNode0 = Vision::Renderer.GetRendererNode(0);
    TFunctorArrayOneArg<int>& viewportReady = m_pFace->GetViewportReadyEvent();
    if (!spNode0)
    {
        pMain->SetRenderLoop(nullptr);
        viewportReady.Fire(0);
        RefreshVisibilityCaches();
        return;
    }
    VForwardRenderingSystem* pForward = dynamic_cast<VForwardRenderingSystem*>(spNode0.GetPtr());
    if (!pForward)
    {
        RefreshVisibilityCaches();
        return;
    }

    // The counted reference keeps node 0's reference context alive while its target contexts are
    // swapped below; it is let go at the end.
    VSmartPtr<VisRenderContext_cl> spReference = pForward->GetReferenceContext();
    float fNear = 0.0f;
    float fFar = 0.0f;
    // Read once here and given to each new context, so that all views cut off at the same near and
    // far distances.
    pForward->GetClipPlanes(fNear, fFar);
    // Counted too, so the old context still exists when it is removed, after the node has stopped
    // using it as its final target.
    VSmartPtr<VisRenderContext_cl> spOldTarget = pForward->GetFinalTargetContext();
    if (spOldTarget.GetPtr() != pMain)
    {
        // What a previous split set-up made: node 0 draws into the main render context again.
        pForward->SetFinalTargetContext(pMain);
        pForward->RemoveContext(spOldTarget);
    }

    // A break after a failed step leaves the switch, not the method, so the visibility caches are
    // still refreshed. The nodes set up before the failure stay in place and no event is fired for
    // the missing ones.
    switch (m_pFace->GetScreenLayout())
    {
    case SCREEN_LAYOUT_SPLIT_VERTICAL:
    case SCREEN_LAYOUT_SPLIT_HORIZONTAL:
        if (!SetUpFirstNode(pForward, fNear, fFar))
            break;
        // The loop is in place before node 0 is announced. Should node 1 fail afterwards, the loop
        // stays and simply leaves that picture out.
        pMain->SetRenderLoop(new CSplit2ScreenRenderLoop);
        viewportReady.Fire(0);
        if (!SetUpPlayerNode(1, fNear, fFar))
            break;
        // Copied before the event, so that handlers for node 1 find its post-processing already
        // there.
        CopyPostProcessors(Vision::Renderer.GetRendererNode(1));
        viewportReady.Fire(1);
        break;
    case SCREEN_LAYOUT_QUAD:
        if (!SetUpFirstNode(pForward, fNear, fFar))
            break;
        pMain->SetRenderLoop(new CSplit4ScreenRenderLoop);
        viewportReady.Fire(0);
        for (int iNode = FIRST_PLAYER_NODE; iNode <= LAST_PLAYER_NODE; ++iNode)
        {
            // Leaves only the for loop. If node 2 cannot be made, node 1 remains and node 3 is not
            // tried.
            if (!SetUpPlayerNode(iNode, fNear, fFar))
                break;
            // The last node is announced before its post-processing is copied.
            if (iNode == LAST_PLAYER_NODE)
                viewportReady.Fire(iNode);
            CopyPostProcessors(Vision::Renderer.GetRendererNode(iNode));
            if (iNode != LAST_PLAYER_NODE)
                viewportReady.Fire(iNode);
        }
        break;
    case SCREEN_LAYOUT_SINGLE:
        viewportReady.Fire(0);
        break;
    default:
        // The three-view layouts have viewports but no split rendering.
        break;
    }
    spReference = nullptr;
    RefreshVisibilityCaches();
}

// Walks node 0's list and makes one new object for each post-processor of a known kind.
// SetUpSplitRendering calls it once for each freshly made node.
void CRenderManagerImpl::CopyPostProcessors(IVRendererNode* pTargetNode)
{
    const VForwardRenderingSystem* pNode0 = dynamic_cast<VForwardRenderingSystem*>(Vision::Renderer.GetRendererNode(0));
    VForwardRenderingSystem* pTarget = dynamic_cast<VForwardRenderingSystem*>(pTargetNode);
    if (!pNode0 || !pTarget)
        return;
    char szValue[VARIABLE_TEXT_SIZE];
    for (int i = 0; i < pNode0->GetPostProcessorCount(); ++i)
    {
        const VPostProcessingBaseComponent* pSource = pNode0->GetPostProcessor(i);
        if (!pSource)
            continue;
        for (const SCopiedPostProcessor& kind : CopiedPostProcessors())
        {
            if (!pSource->IsOfType(kind.m_pfnType()))
                continue;
            VPostProcessingBaseComponent* pCopy = kind.m_pfnCreate();
            for (const char* szVariable : kind.m_Variables)
            {
                // Values travel as text: the source's variable is written into the buffer and the
                // copy parses it by name. A variable that the source lacks, or whose text cannot
                // be had, keeps the value the new object was made with.
                const VisVariable_cl* pVariable = pSource->GetVariable(szVariable);
                if (!pVariable)
                    continue;
                if (!pVariable->GetValue(pSource, szValue, sizeof(szValue)))
                {
                    ORVEX_REPORT("CRenderManagerImpl::CopyPostProcessors", "The value of %s does not fit its buffer; not copied !",
                                 szVariable);
                    continue;
                }
                pCopy->SetVariable(szVariable, szValue);
            }
            pCopy->SetActive(pSource->IsActive());
            pTarget->AddPostProcessor(pCopy);
            // The first matching kind wins, so a post-processor is copied at most once even if a
            // later entry of the table would match as well.
            break;
        }
    }
}

void CRenderManagerImpl::DisableShadows()
{
    Vision::Renderer.SetShadowCasters(0, 0);
    Vision::Renderer.SetShadowReceivers(0, 0);
    Vision::Renderer.m_uShadowOption = 0;
}

void CRenderManagerImpl::SetFakeShadowDirection(float fX, float fY, float fZ, float fW)
{
    Vision::Renderer.SetFakeShadowDirection(VisVector4_t{fX, fY, fZ, fW});
}

void CRenderManagerImpl::SetFakeShadowColor(const OrvexColorRGBAf&)
{
    // The engine is always given a colour of all-zero channels.
    Vision::Renderer.SetFakeShadowColor(0x00000000u);
}
