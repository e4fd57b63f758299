/*
 * Turns the parts of a frame that a render loop draws into steps of the frame record, tagged with
 * the current context's name. A loop built from these parts calls TakeVisibleObjects first,
 * because the entity and static geometry steps reuse the counts it leaves in the members. It
 * likewise calls EnableRenderHooksForFrame before RenderHook, which otherwise returns at once. The
 * engine's own OnDoRenderLoop uses none of this and just has the current context render its scene.
 */
#include "Platform/Vision/VisRenderLoop.h"

#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisSceneManager.h"

VisShaderProvider_cl Vision::ShaderProvider;

namespace
{
// A step of the current context.
VisRecordedRenderStep_t RenderLoopStep(VisRenderStep_e eStep, int iArg = 0, int iArg2 = 0, int iCount = 0)
{
    VisRecordedRenderStep_t step;
    step.m_eStep = eStep;
    // With no context current, the step is still built and its context name keeps its default.
    if (const VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext())
        step.m_sContext = pContext->GetName();
    step.m_iArg = iArg;
    step.m_iArg2 = iArg2;
    step.m_iCount = iCount;
    return step;
}

void RecordRenderLoopStep(VisRenderStep_e eStep, int iArg = 0, int iArg2 = 0, int iCount = 0)
{
    VisFrameRecord::RecordRenderStep(RenderLoopStep(eStep, iArg, iArg2, iCount));
}
} // namespace

void VisionRenderLoop_cl::OnDoRenderLoop(void*)
{
    if (VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext())
        pContext->RenderScene();
}

void VisionRenderLoop_cl::TakeShaderProvider()
{
    // Points at the one global provider, and each take adds one to its frame count, so taking it
    // twice in a frame counts two frames.
    m_pShaderProvider = &Vision::ShaderProvider;
    m_pShaderProvider->OnBeginFrame();
}

void VisionRenderLoop_cl::TakeVisibleObjects(IVisVisibilityCollector_cl* pCollector, bool bEntities)
{
    // Cleared before the early return, so a call without a collector or context leaves zeros
    // instead of the previous frame's counts.
    m_iVisibleEntities = 0;
    m_iVisibleForeground = 0;
    m_iVisibleStaticGeometry = 0;
    VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    if (!pCollector || !pContext)
        return;
    // What the context sees is recorded with the context, as its scene.
    pContext->RenderScene();
    // Counts the entities that are not hidden: of 5 with 2 hidden, 3. With bEntities false the
    // count stays 0, and the opaque and translucent steps are still recorded, with count 0.
    if (bEntities)
        for (int i = 0; i < VisBaseEntity_cl::GetEntityCount(); ++i)
            if (!VisBaseEntity_cl::GetEntity(i)->IsHidden())
                ++m_iVisibleEntities;
    const IVisSceneManager_cl* pScene = Vision::GetSceneManager();
    for (int iZone = 0; iZone < pScene->GetNumVisibilityZones(); ++iZone)
        m_iVisibleStaticGeometry += pScene->GetVisibilityZone(iZone)->GetStaticGeometryInstanceCount();
}

void VisionRenderLoop_cl::EnableRenderHooksForFrame()
{
    // Switch and handler count are read once here, so a handler added later in the frame gets no
    // hooks until this is called again.
    m_bHooksEnabled = m_bTriggerCallbacks && Vision::Callbacks.OnRenderHook.GetCallbackCount() > 0;
}

void VisionRenderLoop_cl::RenderHook(uint32_t uHook)
{
    if (!m_bHooksEnabled)
        return;
    VisRecordedRenderHook_t hook;
    hook.m_uHook = uHook;
    if (const VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext())
        hook.m_sContext = pContext->GetName();
    // -1 marks a hook fired with no renderer node current.
    hook.m_iNode = Vision::Renderer.GetCurrentRendererNode() ? VisFrameRecord::GetCurrentNodeIndex() : -1;
    hook.m_iHandlers = Vision::Callbacks.OnRenderHook.GetCallbackCount();
    // Recorded before the handlers run, with their number as it stands at that moment.
    VisFrameRecord::RecordRenderHook(hook);
    VisRenderHookDataObject_cl data(&Vision::Callbacks.OnRenderHook, uHook);
    Vision::Callbacks.OnRenderHook.TriggerCallbacks(&data);
}

void VisionRenderLoop_cl::DrawSky() { RecordRenderLoopStep(VIS_STEP_SKY); }

void VisionRenderLoop_cl::DrawStaticGeometry(int iPassKind, int iPass)
{
    RecordRenderLoopStep(VIS_STEP_STATIC_GEOMETRY, iPassKind, iPass, m_iVisibleStaticGeometry);
}

bool VisionRenderLoop_cl::DrawFakeShadows()
{
    int iStaticCasters = 0, iEntityCasters = 0, iStaticReceivers = 0, iEntityReceivers = 0;
    Vision::Renderer.GetShadowCasters(iStaticCasters, iEntityCasters);
    Vision::Renderer.GetShadowReceivers(iStaticReceivers, iEntityReceivers);
    // With 3 entity casters, shadows and fake shadows on and no entity receivers, the step is
    // recorded; a single entity receiver makes it false with nothing recorded. The static counts
    // play no part.
    if (Vision::Renderer.m_uShadowOption == 0 || iEntityCasters == 0 || !Vision::Renderer.GetFakeShadowsEnabled() ||
        iEntityReceivers != 0)
        return false;
    RecordRenderLoopStep(VIS_STEP_FAKE_SHADOWS, 0, 0, m_iVisibleEntities);
    return true;
}

void VisionRenderLoop_cl::PerformHardwareOcclusionQueries() { RecordRenderLoopStep(VIS_STEP_OCCLUSION_QUERIES); }

void VisionRenderLoop_cl::DrawOpaqueEntities() { RecordRenderLoopStep(VIS_STEP_OPAQUE_ENTITIES, 0, 0, m_iVisibleEntities); }

void VisionRenderLoop_cl::DrawStaticShadows() { RecordRenderLoopStep(VIS_STEP_STATIC_SHADOWS); }

void VisionRenderLoop_cl::DrawDynamicLights() { RecordRenderLoopStep(VIS_STEP_DYNAMIC_LIGHTS); }

void VisionRenderLoop_cl::DrawTranslucentEntities()
{
    RecordRenderLoopStep(VIS_STEP_TRANSLUCENT_ENTITIES, 0, 0, m_iVisibleEntities);
}

void VisionRenderLoop_cl::DrawForegroundEntities()
{
    if (m_iVisibleForeground > 0)
        RecordRenderLoopStep(VIS_STEP_FOREGROUND_ENTITIES, 0, 0, m_iVisibleForeground);
}

void VisionRenderLoop_cl::DrawCoronas(bool bOccluded, bool bFlares)
{
    // The two switches are stored as numbers: occluded without flares gives 1 and 0.
    RecordRenderLoopStep(VIS_STEP_CORONAS, bOccluded ? 1 : 0, bFlares ? 1 : 0);
}

void VisionRenderLoop_cl::DrawLensFlares() { RecordRenderLoopStep(VIS_STEP_LENS_FLARES); }

void VisionRenderLoop_cl::DrawProfiling(int iValue) { RecordRenderLoopStep(VIS_STEP_PROFILING, iValue); }

void VisionRenderLoop_cl::DrawDebugLines() { RecordRenderLoopStep(VIS_STEP_DEBUG_LINES); }

void VisionRenderLoop_cl::PrintMessage(int iX, int iY, const char* szText)
{
    // Built by hand because the text must be added before recording; the position travels in the
    // two arguments, and a null text is recorded as an empty one.
    VisRecordedRenderStep_t step = RenderLoopStep(VIS_STEP_MESSAGE, iX, iY);
    step.m_sText = szText ? szText : "";
    VisFrameRecord::RecordRenderStep(step);
}
