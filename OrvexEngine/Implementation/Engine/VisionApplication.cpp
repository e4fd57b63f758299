/*
 * Drives one frame from the timer to the screen. RunFrame first lets UpdateFrame settle the time
 * step and run the update phases, then picks a black frame, an idle frame or full rendering by the
 * shared frame flags. A full frame draws the early render contexts, then each usable renderer node
 * with its camera copied in, then the late contexts, and last the 2D layers. The render manager's
 * current screen index follows these steps: -1 outside rendering, 0 for the main contexts, 1 and
 * up for the nodes.
 */
#include "OrvexEngine/Implementation/Engine/VisionApplication.h"

#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Renderer.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "Platform/Vision/Scene/VisMatrix3x3.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisMath.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisTimer.h"
#include "Platform/Vision/VisVideo.h"

#include <atomic>
#include <limits>

namespace
{
// Atomic, so that a reader sees either the old or the new pointer whole. It is not owned: a
// registered object has to outlive its registration, and each use below loads the pointer and
// checks it for null.
std::atomic<CVisionApplication_XPW::IObjectsFrameInterface*> s_pObjectsFrame{nullptr};

// The frame clears to black: colour and alpha 0, depth 1.
constexpr uint32_t CLEAR_COLOUR = 0x000000u;
constexpr float CLEAR_ALPHA = 0.0f;
constexpr float CLEAR_DEPTH = 1.0f;
} // namespace

void CVisionApplication_XPW::SetObjectsFrame(IObjectsFrameInterface* pObjects) { s_pObjectsFrame.store(pObjects); }

CVisionApplication_XPW::IObjectsFrameInterface* CVisionApplication_XPW::GetObjectsFrame() { return s_pObjectsFrame.load(); }

CVisionApplication_XPW::CVisionApplication_XPW(const char* szAppName) : VisionApp_cl(szAppName)
{
    m_LoadingProgress.m_fStepSize = LOADING_PROGRESS_STEP;
}

CVisionApplication_XPW::~CVisionApplication_XPW() = default;

void CVisionApplication_XPW::OnLoadWorldStatus(int iStatus, float fPercentage)
{
    VisionApp_cl::OnLoadWorldStatus(iStatus, fPercentage);
}

bool CVisionApplication_XPW::InitEngine(VisAppConfig_cl* pConfig)
{
    const bool bResult = VisionApp_cl::InitEngine(pConfig);
    // Done whether or not the start succeeded, and only after the base call, so a module set
    // during that call is dropped as well.
    SetPhysicsModule(nullptr);
    return bResult;
}

// The engine object gets the measured time step before a fixed one can replace it, so the real
// frame time stays readable. With a fixed step the timer is overwritten too; otherwise code that
// asks the timer would work with another step than the update phases.
void CVisionApplication_XPW::UpdateFrame()
{
    VisTimer_cl* pTimer = Vision::GetTimer();
    pTimer->Update();
    float fTimeDelta = pTimer->GetTimeDifference();
    COrvexEngine* pEngine = GetOrvexEngine();
    if (pEngine)
    {
        pEngine->SetUnscaledTimeStep(fTimeDelta);
        if (pEngine->GetUseFixedTimeStep())
        {
            fTimeDelta = pEngine->GetFixedTimeStep();
            pTimer->SetTimeDifference(fTimeDelta);
        }
    }

    RunUpdatePhases(fTimeDelta);
}

bool CVisionApplication_XPW::RunFrame()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    SOrvexFrameFlags& flags = GetOrvexFrameFlags();

    // No view is being drawn while the frame updates: work done for one player's view waits
    // for that view's own step below.
    if (pRenderManager)
        pRenderManager->SetCurrentScreenIndex(-1);
    UpdateFrame();

    // Until the first scene change every frame is black.
    if (!flags.m_bRenderingAllowed.load())
    {
        Vision::Renderer.FinishScene();
        Vision::Renderer.ClearScreen(CLEAR_COLOUR, CLEAR_ALPHA, CLEAR_DEPTH);
        Vision::Video.UpdateScreen();
        return true;
    }
    // While 3D rendering is off, or a paused image is being drawn, the idle frame shows the
    // last image again.
    if (flags.m_bPausedFrameInProgress.load() || flags.m_bRenderingDisabled.load())
    {
        Vision::Renderer.FinishScene();
        if (pEngine)
            pEngine->IdleFrame();
        return true;
    }

    // Set only once both early exits are behind, so black and idle frames never count as a frame
    // in progress. From here on there is no return before the flag is cleared at the end.
    flags.m_bFrameInProgress.store(true);
    VisRenderContext_cl* pMainContext = VisRenderContext_cl::GetMainRenderContext();
    // With a renderer node present, the main context gives up its visibility collector before the
    // visibility tests run below.
    if (Vision::Renderer.GetRendererNode(0) && pMainContext->GetVisibilityCollector())
        pMainContext->SetVisibilityCollector(nullptr);

    Vision::Renderer.BeginRendering();
    if (pRenderManager)
        pRenderManager->SetCurrentScreenIndex(0);
    Vision::Renderer.ResetLastRendererNode();
    // Listeners hear of a null node first, so that the early contexts are not taken for part of a
    // node's view.
    VisRendererNodeDataObject_cl noNode(&Vision::Callbacks.OnRendererNodeChanged, nullptr);
    Vision::Callbacks.OnRendererNodeChanged.TriggerCallbacks(&noNode);
    Vision::Renderer.GetContexts().PerformVisibilityTests();
    // Everything below the late priority, with no lower bound. The second call starts at exactly
    // that priority, so a context at 1000000 is drawn once, after the nodes.
    RenderContexts(-std::numeric_limits<float>::infinity(), LATE_CONTEXT_PRIORITY);

    COrvexSceneManager* pSceneManager = pEngine ? pEngine->GetSceneManager() : nullptr;
    int iRenderedNodes = 0;
    for (int i = 0; i < VisRenderer_cl::MAX_RENDERER_NODES; ++i)
    {
        IVRendererNode* pNode = Vision::Renderer.GetRendererNode(i);
        if (!pNode || !pNode->IsInitialized() || !pNode->GetEnabled())
            continue;
        // Screen indices of nodes start at 1 because 0 stands for the main contexts: node 0 draws
        // screen 1, node 3 screen 4. Skipped nodes leave a gap, so an index always means the same
        // node slot.
        const int iScreenIndex = i + 1;
        CopyCameraToNode(iScreenIndex, pNode);
        if (pRenderManager)
            pRenderManager->SetCurrentScreenIndex(iScreenIndex);
        Vision::Renderer.SetCurrentRendererNode(pNode);
        if (pSceneManager)
            pSceneManager->Render(iScreenIndex);
        // After the scene manager's step and before the node draws, so that transforms changed up
        // to this point are in this node's picture.
        if (IObjectsFrameInterface* pObjects = s_pObjectsFrame.load())
            pObjects->SyncActiveEntities();
        VisRendererNodeDataObject_cl nodeData(&Vision::Callbacks.OnRendererNodeChanged, pNode);
        Vision::Callbacks.OnRendererNodeChanged.TriggerCallbacks(&nodeData);
        pNode->RenderContexts();
        ++iRenderedNodes;
    }
    // No node has drawn a picture, so the screen is cleared here before the late contexts and 2D
    // layers go on top.
    if (iRenderedNodes == 0)
        Vision::Renderer.ClearScreen(CLEAR_COLOUR, CLEAR_ALPHA, CLEAR_DEPTH);
    if (pRenderManager)
        pRenderManager->SetCurrentScreenIndex(0);
    Vision::Renderer.ResetLastRendererNode();

    // The main render context composes the nodes' pictures when it has a loop of its own (the
    // split screen's), then the late contexts.
    Vision::Renderer.RenderMainContextLoop();
    RenderContexts(LATE_CONTEXT_PRIORITY, std::numeric_limits<float>::infinity());

    // The 2D layers over the 3D scene.
    Vision::Renderer.Set2DMode(true);
    // Still under screen index 0, and between the two 2D mode switches: the renderer's own 2D work
    // first, then the overlays, with the screen masks over both.
    if (pRenderManager)
    {
        if (CRenderer* pRenderer = pRenderManager->GetRenderer())
            pRenderer->Render();
        pRenderManager->RenderOverlays(false, false);
    }
    Vision::Renderer.RenderScreenMasks();
    Vision::Renderer.Set2DMode(false);
    Vision::Renderer.EndRendering();

    // Between frames no view is current.
    if (pRenderManager)
        pRenderManager->SetCurrentScreenIndex(-1);
    Vision::Renderer.FinishScene();
    // A full frame has replaced the paused image, so that image no longer counts as drawn.
    flags.m_bPausedFrameDrawn.store(false);
    if (m_bUpdateScreen)
        Vision::Video.UpdateScreen();
    flags.m_bFrameInProgress.store(false);
    return !WantsToQuit();
}

void CVisionApplication_XPW::CopyCameraToNode(int iScreenIndex, IVRendererNode* pNode)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    SScreenViewport* pViewport = pRenderManager ? pRenderManager->GetScreenViewport(iScreenIndex) : nullptr;
    IObjectsFrameInterface* pObjects = s_pObjectsFrame.load();
    // On this or the next early return the node keeps the field of view and camera it already had,
    // and is still drawn.
    if (!pViewport || !pViewport->m_pCamera || !pObjects)
        return;

    float fFovX = 0.0f;
    float fFovY = 0.0f;
    VisVector_cl vPosition;
    VisMatrix3x3_cl mRotation;
    if (!pObjects->ReadCameraView(pViewport->m_pCamera, fFovX, fFovY, vPosition, mRotation))
        return;
    // A camera of 1 radian both ways gives the node about 44.1 degrees across (57.295776 * 0.77)
    // and 47.6 degrees down (57.295776 * 0.83). This is set even when the node has no camera
    // object to take the position and rotation.
    pNode->SetFieldOfView(fFovX * RADIANS_TO_DEGREES * HORIZONTAL_FOV_FACTOR,
                          fFovY * RADIANS_TO_DEGREES * VERTICAL_FOV_FACTOR);
    VisContextCamera_cl* pNodeCamera = pNode->GetCamera();
    if (pNodeCamera)
    {
        pNodeCamera->SetPosition(vPosition);
        pNodeCamera->SetRotationMatrix(mRotation);
        pNodeCamera->SetLabel(pObjects->ReadViewLabel(pViewport->m_pCamera));
    }
}

// Walks the container in its own order; priority only selects contexts here and does not sort
// them.
void CVisionApplication_XPW::RenderContexts(float fLow, float fHigh)
{
    VisRenderContextContainer_cl& contexts = Vision::Renderer.GetContexts();
    for (int i = 0; i < contexts.GetCount(); ++i)
    {
        VisRenderContext_cl* pContext = contexts.GetAt(i);
        const float fPriority = pContext->GetRenderPriority();
        if (fPriority < fLow || fPriority >= fHigh)
            continue;
        if (!pContext->GetRenderingEnabled())
        {
            pContext->SetRecentlyRendered(false);
            continue;
        }
        VisRenderContextDataObject_cl data(&Vision::Renderer.OnRenderContext, Vision::Renderer.GetCurrentRendererNode(),
                                           pContext);
        Vision::Renderer.OnRenderContext.TriggerCallbacks(&data);
        // A listener of the callback can veto the drawing. The context then keeps its
        // recently-rendered mark as it was, unlike a disabled one, whose mark is cleared.
        if (data.m_bSkipRendering)
            continue;
        pContext->SetRecentlyRendered(true);
        pContext->Activate();
        pContext->Tick();
        pContext->Render();
    }
    // A separate pass once the drawing is over, over all contexts whatever their priority or
    // enabled state.
    for (int i = 0; i < contexts.GetCount(); ++i)
        if (IVisVisibilityCollector_cl* pCollector = contexts.GetAt(i)->GetVisibilityCollector())
            pCollector->OnFrameEnded();
}
