/*
 * Gives scripts access to clip planes, depth of field, motion blur and the cascades of the plane
 * shadow. Each call finds its target afresh, through the renderer node or the light, and stores
 * nothing, so it keeps working after nodes or lights are replaced. A missing target is an ordinary
 * result, told by the return value, and leaves output arguments untouched.
 */
#include "Game/World/ScriptRenderSettings.h"

#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisPostProcessing.h"
#include "Platform/Vision/VisRenderer.h"

namespace
{
VShadowMapComponentSpotDirectional* PlaneShadowMap()
{
    // Null both when the light is not found and when it has no shadow map component; callers
    // cannot tell the two apart.
    const VisLightSource_cl* pLight = VisLightSource_cl::SearchLight(CScriptRenderSettings::PLANE_SHADOW_LIGHT);
    return pLight ? pLight->GetShadowMapComponent() : nullptr;
}

VPostProcessDepthOfField* NodeDepthOfField(int iNode)
{
    const IVRendererNode* pNode = Vision::Renderer.GetRendererNode(iNode);
    if (!pNode)
        return nullptr;
    // The first match in the node's order wins; a later depth of field on the same node is not
    // reached.
    for (int i = 0; i < pNode->GetPostProcessorCount(); ++i)
        if (VPostProcessDepthOfField* pDof = dynamic_cast<VPostProcessDepthOfField*>(pNode->GetPostProcessor(i)))
            return pDof;
    return nullptr;
}

VisRenderContext_cl* FirstNodeContext()
{
    const IVRendererNode* pFirst = Vision::Renderer.GetRendererNode(0);
    return pFirst ? pFirst->GetReferenceContext() : nullptr;
}
} // namespace

bool CScriptRenderSettings::SetNearClip(float fDistance)
{
    VisRenderContext_cl* pContext = FirstNodeContext();
    if (!pContext)
        return false;
    // The context takes both planes together, so the far one is read first and handed back
    // unchanged. Only node 0 is affected.
    float fNear = 0.0f, fFar = 0.0f;
    pContext->GetClipPlanes(fNear, fFar);
    pContext->SetClipPlanes(fDistance, fFar);
    return true;
}

bool CScriptRenderSettings::SetClipPlanes(int iNode, float fNear, float fFar)
{
    const IVRendererNode* pNode = Vision::Renderer.GetRendererNode(iNode);
    VisRenderContext_cl* pContext = pNode ? pNode->GetReferenceContext() : nullptr;
    if (!pContext)
        return false;
    pContext->SetClipPlanes(fNear, fFar);
    return true;
}

bool CScriptRenderSettings::GetClipPlanes(int iNode, float& fNear, float& fFar)
{
    const IVRendererNode* pNode = Vision::Renderer.GetRendererNode(iNode);
    const VisRenderContext_cl* pContext = pNode ? pNode->GetReferenceContext() : nullptr;
    if (!pContext)
        return false;
    pContext->GetClipPlanes(fNear, fFar);
    return true;
}

bool CScriptRenderSettings::GetDepthOfFieldParams(int iNode, float (&afParams)[3])
{
    const VPostProcessDepthOfField* pDof = NodeDepthOfField(iNode);
    if (!pDof)
        return false;
    // Written only once the component is found, so a failed call keeps the caller's values.
    for (int i = 0; i < 3; ++i)
        afParams[i] = pDof->GetParam(i);
    return true;
}

bool CScriptRenderSettings::SetDepthOfFieldParams(int iNode, float fParam1, float fParam2, float fParam3)
{
    VPostProcessDepthOfField* pDof = NodeDepthOfField(iNode);
    if (pDof)
        pDof->SetParams(fParam1, fParam2, fParam3);
    // True means that the node has a depth of field, not that its values changed.
    return pDof != nullptr;
}

bool CScriptRenderSettings::SetDepthOfFieldActive(int iNode, bool bActive)
{
    VPostProcessDepthOfField* pDof = NodeDepthOfField(iNode);
    if (pDof)
        pDof->SetActive(bActive);
    return pDof != nullptr;
}

bool CScriptRenderSettings::IsDepthOfFieldActive(int iNode)
{
    // False for a node without the effect as well as for one where it is switched off.
    const VPostProcessDepthOfField* pDof = NodeDepthOfField(iNode);
    return pDof && pDof->IsActive();
}

int CScriptRenderSettings::SetMotionBlurActive(bool bOn, bool bSecond, float fFadeTime)
{
    int iSwitched = 0;
    // Nodes that do not exist or have no motion blur are skipped and not counted, so 0 tells the
    // caller that nothing was switched.
    for (int iNode = 0; iNode < RENDERER_NODES; ++iNode)
        if (CPostProcessMotionBlur* pBlur = CScriptRenderSettings::GetMotionBlurOfNode(iNode))
        {
            pBlur->SetActive(bOn, bSecond, fFadeTime);
            ++iSwitched;
        }
    return iSwitched;
}

bool CScriptRenderSettings::IsMotionBlurActive()
{
    // Node 0 answers for all, although SetMotionBlurActive switches every node; a blur found only
    // on another node is not seen here.
    const CPostProcessMotionBlur* pBlur = CScriptRenderSettings::GetMotionBlurOfNode(0);
    return pBlur && pBlur->IsTargetActive();
}

CScriptRenderSettings::EShadowResult CScriptRenderSettings::SetPlaneShadowBias(int iCascade, float fBias)
{
    VShadowMapComponentSpotDirectional* pShadow = PlaneShadowMap();
    if (!pShadow)
        return SHADOW_NO_COMPONENT;
    // The component itself refuses a bad cascade index, which keeps this failure distinct from a
    // missing light or component.
    return pShadow->SetCascadeBias(iCascade, fBias) ? SHADOW_SET : SHADOW_NO_CASCADE;
}

CScriptRenderSettings::EShadowResult CScriptRenderSettings::SetPlaneShadowCascadeRange(int iCascade, float fRange)
{
    VShadowMapComponentSpotDirectional* pShadow = PlaneShadowMap();
    if (!pShadow)
        return SHADOW_NO_COMPONENT;
    return pShadow->SetCascadeRange(iCascade, fRange) ? SHADOW_SET : SHADOW_NO_CASCADE;
}

bool CScriptRenderSettings::GetPlaneShadowCascade(int iCascade, float& fBias, float& fRange)
{
    const VShadowMapComponentSpotDirectional* pShadow = PlaneShadowMap();
    // The getters below return plain values with no sign of failure, so the index is checked here:
    // with 3 cascades, 0 to 2 pass. The null test must come first, as the count is read through
    // the pointer.
    if (!pShadow || iCascade < 0 || iCascade >= pShadow->GetCascadeCount())
        return false;
    fBias = pShadow->GetCascadeBias(iCascade);
    fRange = pShadow->GetCascadeRange(iCascade);
    return true;
}

CPostProcessMotionBlur* CScriptRenderSettings::GetMotionBlurOfNode(int iNode)
{
    const IVRendererNode* pNode = Vision::Renderer.GetRendererNode(iNode);
    if (!pNode)
        return nullptr;
    // Same walk as NodeDepthOfField: the first motion blur on the node, null when the node is
    // missing or has none. The node keeps ownership, so callers must not delete the result.
    for (int i = 0; i < pNode->GetPostProcessorCount(); ++i)
        if (CPostProcessMotionBlur* pBlur = dynamic_cast<CPostProcessMotionBlur*>(pNode->GetPostProcessor(i)))
            return pBlur;
    return nullptr;
}
