/*
 * Draws one view of the game's scene in a fixed order of passes and offers a render hook between
 * them, where other code can add its own drawing. OnDoRenderLoop enters RenderScene, which takes
 * the visible objects from the current context's collector, then draws sky, static geometry,
 * entities, shadows, lights, scattering, particles with clouds, translucent entities, flares and
 * the optional full-screen effect. The steps share the screen render context, found anew for each
 * view, and the particle groups, sorted early and drawn late. The last function creates the loop
 * once and installs it on the context that draws the scene.
 */
#include "Game/CustomRenderLoop/CustomRenderLoop.h"

#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/World/Clouds/CloudsSystem.h"
#include "Game/World/CraterManager.h"
#include "Game/World/Trails/VaporTrail.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/ModelViewMatrixStack.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/Scene/VisFrustum.h"
#include "Platform/Vision/Scene/VisParticleGroup.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisEditorManager.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr float CLOUD_VIEW_DEGREES_TO_RADIANS = 0.017453292f;
constexpr float CLOUD_VIEW_RADIANS_TO_DEGREES = 57.295776f;

// The view of a render context as the clouds cull and sort against it: its camera, its frustum
// (the vertical angle from the viewport's aspect when the context gives none), its far clip and
// its filter mask. False for a context whose view cannot be made (no angle or no far clip):
// it sees nothing, as the engine's scene drawing sees nothing there.
bool CloudViewOf(const VisRenderContext_cl& context, SCloudView& view)
{
    // Without a camera the eye and rotation keep their default values.
    VisVector_cl vEye;
    VisMatrix3x3_cl mRotation;
    if (const VisContextCamera_cl* pCamera = context.GetCamera())
    {
        vEye = pCamera->GetPosition();
        mRotation = pCamera->GetRotationMatrix();
    }
    view.m_vCamera = OrvexVector3f(vEye.x, vEye.y, vEye.z);
    float fFovX = 0.0f;
    float fFovY = 0.0f;
    context.GetFOV(fFovX, fFovY);
    // The vertical angle follows from the horizontal one through the tangents, not by scaling the
    // angle itself: 90 degrees across at 1280 x 720 gives 2 x atan(1 x 0.5625), about 58.7
    // degrees. An empty viewport counts as square.
    if (fFovY <= 0.0f)
    {
        int iX = 0, iY = 0, iWidth = 0, iHeight = 0;
        context.GetViewport(iX, iY, iWidth, iHeight);
        const float fAspect = iWidth > 0 && iHeight > 0 ? static_cast<float>(iHeight) / static_cast<float>(iWidth) : 1.0f;
        fFovY = 2.0f * std::atan(std::tan(fFovX * 0.5f * CLOUD_VIEW_DEGREES_TO_RADIANS) * fAspect) *
                CLOUD_VIEW_RADIANS_TO_DEGREES;
    }
    float fNear = 0.0f;
    float fFar = 0.0f;
    context.GetClipPlanes(fNear, fFar);
    VisFrustum_cl frustum;
    frustum.Set(vEye, mRotation, fFovX, fFovY, fNear, fFar, false);
    // By now the camera position is already written, so after false the view is only partly filled
    // and must not be used.
    if (frustum.m_iPlaneCount == 0)
        return false;
    // The planes are added to what the view's frustum already holds, so callers pass a freshly
    // made view.
    for (uint32_t i = 0; i < frustum.m_iPlaneCount && i < VisFrustum_cl::MAX_PLANES; ++i)
        view.m_Frustum.AddPlane(frustum.m_Planes[i].a, frustum.m_Planes[i].b, frustum.m_Planes[i].c,
                                frustum.m_Planes[i].d);
    view.m_fFarClip = fFar;
    view.m_uFilterMask = context.GetRenderFilterMask();
    return true;
}

CRenderManager* LoopRenderManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetRenderManager() : nullptr;
}

// The viewport of the render manager's current screen, or null (no engine, no current screen).
SScreenViewport* LoopCurrentScreen()
{
    CRenderManager* pRenderManager = LoopRenderManager();
    return pRenderManager ? pRenderManager->GetCurrentScreenViewport() : nullptr;
}

// Handed to the global data as a function pointer; its Release answers the AddRef made when the
// loop was created.
void ReleaseGameRenderLoop(CCustomRenderLoop* pLoop)
{
    if (pLoop)
        pLoop->Release();
}
} // namespace

CCustomRenderLoop_Xbox360_PS3_Win32::CCustomRenderLoop_Xbox360_PS3_Win32()
    : m_pParticleSystem(std::make_unique<CParticleSystem>())
{
    // The engine's own sorting of particle groups is switched off because RenderScene orders them
    // itself through CParticleSystem::SortGroups. Both settings are static, so they are not
    // limited to this loop.
    VisParticleGroup_cl::SetSortParticleGroups(0);
    VisParticleGroup_cl::SetSortParticleGroupsDistanceSorting(false);
}

CCustomRenderLoop_Xbox360_PS3_Win32::~CCustomRenderLoop_Xbox360_PS3_Win32()
{
    m_pParticleSystem.reset();
    DestroySkyBox();
}

void CCustomRenderLoop_Xbox360_PS3_Win32::CreateSkyBox(const char* szModelFile, float /*fFirstValue*/,
                                                       float /*fSecondValue*/)
{
    // An existing sky box stays and the new model name is ignored; to change the model, call
    // DestroySkyBox first.
    if (m_pSkyBox)
        return;
    m_pSkyBox = std::make_unique<CSkyBox>();
    m_pSkyBox->Init(szModelFile);
}

void CCustomRenderLoop_Xbox360_PS3_Win32::DestroySkyBox()
{
    if (!m_pSkyBox)
        return;
    // The box gives up what it holds through Release before the object itself is deleted.
    m_pSkyBox->Release();
    m_pSkyBox.reset();
}

void CCustomRenderLoop_Xbox360_PS3_Win32::SetSpeedBlur(float fAmount)
{
    // Kept within 0 to 1: 1.7 becomes 1 and -0.2 becomes 0. A NaN fails the comparison and becomes
    // 0 as well.
    m_fSpeedBlur = fAmount > 0.0f ? std::min(fAmount, 1.0f) : 0.0f;
}

// Viewports count from 1 and renderer nodes from 0, so viewport 2 reads node 1. Only viewport 1
// falls back to the main context, and only when its node does not exist. The result is null when
// the context runs a loop of another type.
CCustomRenderLoop_Xbox360_PS3_Win32* CCustomRenderLoop_Xbox360_PS3_Win32::GetViewportLoop(int32_t iViewport)
{
    VisRenderContext_cl* pContext = nullptr;
    if (const IVRendererNode* pNode = Vision::Renderer.GetRendererNode(iViewport - 1))
        pContext = pNode->GetReferenceContext();
    else if (iViewport == 1)
        pContext = VisRenderContext_cl::GetMainRenderContext();
    return pContext ? dynamic_cast<CCustomRenderLoop_Xbox360_PS3_Win32*>(pContext->GetRenderLoop()) : nullptr;
}

// The world is borrowed, not owned, and the drawing steps use it whenever it is set, so it has to
// be cleared with null before the world is deleted.
void CCustomRenderLoop_Xbox360_PS3_Win32::SetWorld(CVorennaWorld* pWorld)
{
    m_pWorld = pWorld;
    // Clearing the world leaves the counters as they were, so they can still be read afterwards;
    // they start again with the next world.
    if (!pWorld)
        return;
    m_iViewsDrawn = 0;
    m_iHooksLastView = 0;
    m_iScatteringPasses = 0;
    m_iGlowPasses = 0;
    // The particle system's count runs on across worlds; this start value lets the groups of the
    // current world be told apart by subtraction.
    m_iGroupsAtWorld = m_pParticleSystem->GetGroupsTaken();
}

void CCustomRenderLoop_Xbox360_PS3_Win32::SetFullScreenEffect(IBaseFSEffect* pEffect, bool bEnabled)
{
    // Deletes the effect held before. Init then runs on the new one even if it starts disabled, so
    // enabling it later needs no further setup.
    m_pFullScreenEffect.reset(pEffect);
    m_bFullScreenEffectEnabled = bEnabled;
    if (m_pFullScreenEffect)
        m_pFullScreenEffect->Init();
}

void CCustomRenderLoop_Xbox360_PS3_Win32::SetFullScreenEffectEnabled(bool bEnabled)
{
    // Without an effect the call changes nothing; the flag is not remembered for an effect set
    // later.
    if (m_pFullScreenEffect)
        m_bFullScreenEffectEnabled = bEnabled;
}

void CCustomRenderLoop_Xbox360_PS3_Win32::DeleteFullScreenEffect()
{
    m_pFullScreenEffect.reset();
    m_bFullScreenEffectEnabled = false;
}

void CCustomRenderLoop_Xbox360_PS3_Win32::OnDoRenderLoop(void* /*pUserData*/)
{
    if (Vision::Editor.IsInEditor())
    {
        const VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
        const VisContextCamera_cl* pContextCamera = pContext ? pContext->GetCamera() : nullptr;
        const SScreenViewport* pScreen = LoopCurrentScreen();
        // In the editor the context's camera is the one that moves. Its position and rotation are
        // copied to the screen's camera before drawing, because the particle sorting in
        // RenderScene measures from the screen's camera.
        if (pContextCamera && pScreen && pScreen->m_pCamera)
        {
            const VisVector_cl& v = pContextCamera->GetPosition();
            pScreen->m_pCamera->SetPosition(OrvexVector3f(v.x, v.y, v.z));
            const VisMatrix3x3_cl& m = pContextCamera->GetRotationMatrix();
            OrvexMatrix3x3 mRotation;
            for (int iRow = 0; iRow < 3; ++iRow)
                for (int iColumn = 0; iColumn < 3; ++iColumn)
                    mRotation(iRow, iColumn) = m(iRow, iColumn);
            pScreen->m_pCamera->SetOrientation(mRotation);
        }
    }
    RenderScene();
}

// The hook is passed on in either case; only the count depends on hooks being enabled.
void CCustomRenderLoop_Xbox360_PS3_Win32::OfferHook(uint32_t uHook)
{
    if (AreRenderHooksEnabled())
        ++m_iHooksThisView;
    RenderHook(uHook);
}

// On false the output is left untouched, and the callers here then pass a null camera on to the
// particle system.
bool CCustomRenderLoop_Xbox360_PS3_Win32::GetCurrentScreenCamera(OrvexVector3f& vCamera)
{
    const SScreenViewport* pScreen = LoopCurrentScreen();
    if (!pScreen || !pScreen->m_pCamera)
        return false;
    vCamera = pScreen->m_pCamera->GetGlobalPosition();
    return true;
}

// The order of steps matters: later passes draw over or blend with earlier ones, and hook
// listeners rely on what has been drawn by their point. Switching off static geometry, entities,
// sky or particles skips the drawing but not the hooks.
void CCustomRenderLoop_Xbox360_PS3_Win32::RenderScene()
{
    VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    if (!pContext)
        return;
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;

    // 2. A player's view is cleared before it is drawn (the whole window's is not, nor is a
    // view drawn outside any screen).
    if (const SScreenViewport* pScreen = LoopCurrentScreen())
        if (pScreen->m_bPlayerView)
        {
            // With fog on, the clear takes the fog's colour, so places nothing is drawn to match
            // the fogged distance.
            const uint32_t uColour = Vision::World.IsLinearDepthFogEnabled() ? Vision::World.GetFogColour()
                                                                             : Vision::Renderer.GetGlobalClearColor();
            helper.ClearScreen(0, uColour, 1.0f, 0, 1);
        }

    // 3. The frame of the engine's loop and its shader provider.
    IncFrameCounter();
    TakeShaderProvider();

    // 4. What the context sees. A context without a collector of its own (the window's context
    // while renderer node 0 draws the scene: the engine layer takes its collector away) has
    // nothing to draw: the view stops after its clear.
    IVisVisibilityCollector_cl* pCollector = pContext->GetVisibilityCollector();
    if (!pCollector)
        return;
    TakeVisibleObjects(pCollector, m_bEntities);
    // Counted after the collector check, so a view that was only cleared does not count.
    ++m_iViewsDrawn;
    // The trails of this view: the mesh groups take their resources again, then the visible
    // trails inside the context's frustum are copied into them.
    SCloudView trailView;
    if (m_pWorld && CloudViewOf(*pContext, trailView))
    {
        CVaporTrail::RebindMeshes();
        CVaporTrail::PrepareRender(trailView.m_Frustum);
    }
    // Counted afresh for each view and copied to m_iHooksLastView at the end, so a reader never
    // gets a partial count from there.
    m_iHooksThisView = 0;

    // 5.
    HandleVisibleVisibilityObjects();
    // Has to come before the first OfferHook, which asks whether hooks are enabled.
    EnableRenderHooksForFrame();

    // 6. The particle groups by distance, farthest first.
    {
        OrvexVector3f vCamera;
        const bool bCamera = GetCurrentScreenCamera(vCamera);
        // Sorts the collector's own collection in place; RenderParticleStage later takes the same
        // collection in this order.
        if (pCollector)
            CParticleSystem::SortGroups(pCollector->GetVisibleParticleGroups(), bCamera ? &vCamera : nullptr);
    }

    // 7.
    OfferHook(VIS_RENDERHOOK_BEFORE_SKY);
    if (m_bRenderSky)
        DrawSky();

    // 8. Screen 0's render context starts from the identity; the sky box draws at the hook.
    m_pScreenRenderContext = nullptr;
    if (CRenderManager* pRenderManager = LoopRenderManager())
        if (CScreen* pScreen = pRenderManager->GetScreen(0))
            m_pScreenRenderContext = pScreen->GetRenderContext();
    if (m_pScreenRenderContext)
        if (CModelViewMatrixStack* pStack = m_pScreenRenderContext->GetModelViewMatrixStack())
            pStack->SetTop(OrvexMatrix4x4());
    OfferHook(VIS_RENDERHOOK_AFTER_SKY);

    // 9. Drawn without the depth fog.
    const bool bFog = Vision::World.IsLinearDepthFogEnabled();
    Vision::World.SetLinearDepthFogEnabled(false);
    OfferHook(VIS_RENDERHOOK_UNFOGGED);
    Vision::World.SetLinearDepthFogEnabled(bFog);

    // 10.
    if (m_bStaticGeometry)
        DrawStaticGeometry(2, 1);
    OfferHook(VIS_RENDERHOOK_AFTER_PRIMARY_GEOMETRY);

    // 11.
    DrawFakeShadows();
    OfferHook(VIS_RENDERHOOK_AFTER_FAKE_SHADOWS);

    // 12.
    PerformHardwareOcclusionQueries();
    if (m_bStaticGeometry)
        DrawStaticGeometry(1, 1);
    if (m_bEntities)
        DrawOpaqueEntities();
    // The bombs' craters lie on the ground drawn so far.
    if (CCraterManager* pCraters = m_pWorld ? m_pWorld->GetCraterManager() : nullptr)
        if (m_pScreenRenderContext)
            pCraters->Render(m_pScreenRenderContext);
    OfferHook(VIS_RENDERHOOK_AFTER_OPAQUE_ENTITIES);

    // 13.
    DrawStaticShadows();
    OfferHook(VIS_RENDERHOOK_AFTER_STATIC_SHADOWS);
    DrawDynamicLights();
    if (m_bStaticGeometry)
        DrawStaticGeometry(1, 2);
    OfferHook(VIS_RENDERHOOK_AFTER_DYNAMIC_LIGHTS);
    OfferHook(VIS_RENDERHOOK_AFTER_SECONDARY_GEOMETRY);
    OfferHook(VIS_RENDERHOOK_BEFORE_FULLSCREEN_PASSES);

    // 14. The scattering's full-screen passes (the editor runs the component by itself).
    if (!Vision::Editor.IsInEditor())
        DrawScattering();

    // 15.
    if (m_pScreenRenderContext)
        RenderParticleStage(pCollector);
    OfferHook(VIS_RENDERHOOK_AFTER_PARTICLES);

    // 16.
    if (m_bEntities)
    {
        // Translucent surfaces blend with what is already on the screen, so they follow the opaque
        // passes and the particles.
        DrawTranslucentEntities();
        DrawForegroundEntities();
    }
    OfferHook(VIS_RENDERHOOK_AFTER_TRANSLUCENT);

    // 17.
    if (pContext->GetRenderFlags() & VIS_RENDERCONTEXT_FLAG_CORONAS_AND_FLARES)
    {
        if (Vision::Renderer.GetCoronasEnabled())
            DrawCoronas(true, true);
        if (Vision::Renderer.GetLensFlaresEnabled())
            DrawLensFlares();
    }

    // 18.
    if (m_pFullScreenEffect && m_bFullScreenEffectEnabled)
        m_pFullScreenEffect->Draw();

    // 19.
    if (pContext->GetRenderFlags() & VIS_RENDERCONTEXT_FLAG_PROFILING)
        DrawProfiling(PROFILING_VALUE);

    // 20.
    OfferHook(VIS_RENDERHOOK_BEFORE_DEBUG);
    OfferHook(VIS_RENDERHOOK_FRAME_END);
    // Gives back what TakeShaderProvider took, after the last hook, so every hook still runs with
    // the provider in place.
    ReleaseShaderProvider();
    DrawDebugLines();

    // 21.
    if (Vision::Editor.IsInEditor())
        PrintMessage(EDITOR_MESSAGE_X, EDITOR_MESSAGE_Y, EDITOR_MESSAGE);
    m_iHooksLastView = m_iHooksThisView;
}

// Looks through the node's post processors for the scattering component and runs its two passes at
// this point of the scene. The first match ends the search, even when it is inactive.
void CCustomRenderLoop_Xbox360_PS3_Win32::DrawScattering()
{
    // The node being drawn; a view drawn outside the nodes (the window's context while the
    // scene's node holds no forward renderer) is renderer node 0's.
    const IVRendererNode* pNode = Vision::Renderer.GetCurrentRendererNode();
    if (!pNode)
        pNode = Vision::Renderer.GetRendererNode(0);
    if (!pNode)
        return;
    for (int i = 0; i < pNode->GetPostProcessorCount(); ++i)
    {
        VPostProcessingBaseComponent* pComponent = pNode->GetPostProcessor(i);
        // Compared as a std::string, since comparing two char pointers would compare addresses.
        // The matching name is what makes the static_cast below valid.
        if (!pComponent || std::string(pComponent->GetTypeId()->GetName()) != "CPostProcessScattering")
            continue;
        CPostProcessScattering* pScattering = static_cast<CPostProcessScattering*>(pComponent);
        if (!pScattering->IsActive())
            return;
        // The two passes are independent: the glow is tried even if the scattering drew nothing,
        // and each counter rises only when its pass reports true.
        if (pScattering->DrawScatteringPass())
            ++m_iScatteringPasses;
        if (pScattering->DrawGlowPass())
            ++m_iGlowPasses;
        return;
    }
}

// Draws clouds and particles together when there are clouds and a usable view, otherwise the
// particles alone. With particles switched off, Prepare gets null groups, but the clouds are still
// drawn.
void CCustomRenderLoop_Xbox360_PS3_Win32::RenderParticleStage(IVisVisibilityCollector_cl* pCollector)
{
    OrvexVector3f vCamera;
    const bool bCamera = GetCurrentScreenCamera(vCamera);
    VisParticleGroupCollection_cl* pGroups =
        m_bParticles && pCollector ? &pCollector->GetVisibleParticleGroups() : nullptr;
    m_pParticleSystem->Prepare(pGroups, bCamera ? &vCamera : nullptr);
    const VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    CCloudsSystem* pClouds = m_pWorld ? m_pWorld->GetClouds() : nullptr;
    SCloudView view;
    if (pClouds && pContext && CloudViewOf(*pContext, view))
    {
        pClouds->PrepareFrame(view);
        // The clouds take over the groups still to be drawn, hence the return: RenderRemaining is
        // for views without clouds.
        pClouds->Render(m_pParticleSystem->TakeRemainingGroups());
        return;
    }
    // Without a context the mask has all bits set, so it excludes no group.
    m_pParticleSystem->RenderRemaining(pContext ? pContext->GetRenderFilterMask() : 0xFFFFFFFFu);
}

// ---- the global game data's loop

CCustomRenderLoop* CGlobalData::SetMainRenderContextRenderLoop()
{
    // The loop is made once and kept; later calls only install the same one again, for instance
    // after the renderer node has changed.
    if (!m_pRenderLoop)
    {
        m_pRenderLoop = new CCustomRenderLoop;
        // The global data's own reference, which keeps the loop alive when a context lets go of
        // it.
        m_pRenderLoop->AddRef();
        m_pfnReleaseRenderLoop = &ReleaseGameRenderLoop;
    }
    // The cast gives null both for a missing node and for one that is not a forward renderer; the
    // loop then goes to the main context.
    const VForwardRenderingSystem* pForward = dynamic_cast<VForwardRenderingSystem*>(Vision::Renderer.GetRendererNode(0));
    VisRenderContext_cl* pContext = pForward ? pForward->GetReferenceContext() : nullptr;
    if (!pContext)
        pContext = VisRenderContext_cl::GetMainRenderContext();
    pContext->SetRenderLoop(m_pRenderLoop);
    return m_pRenderLoop;
}
