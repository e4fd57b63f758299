/*
 * Runs the engine's life cycle and its frame loop for one application at a time. InitEngine checks
 * the video mode, opens the window, resets the per-session counters and then calls the hooks;
 * DeInitEngine undoes this and may be repeated. In between, Run pumps messages and RunFrame
 * updates, presents and asks whether to quit. The registered application and the physics module
 * are each held by one counted reference, swapped so that the new one is acquired before the old
 * one is released.
 */
#include "Platform/Vision/VisionApp.h"

#include "Platform/Vision/Scene/VisParticleEffect.h"
#include "Platform/Vision/VisAppConfig.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisTimer.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VThreadManager.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace
{
std::mutex s_AppMutex;
// The registered application, holding one counted reference. Never destroyed at exit, so
// that no application is torn down after the engine's statics.
VisionApp_cl* s_pApplication = nullptr;
// Process-wide, beside each application's own m_bInitialized: it stops a second application from
// initialising the engine while the first has it open.
std::atomic<bool> s_bEngineInitialized{false};
} // namespace

VisionApp_cl::VisionApp_cl(const char* szAppName)
{
    // A null name becomes empty, and one longer than 63 characters is cut to fit with its
    // terminator.
    std::snprintf(m_szAppName, sizeof(m_szAppName), "%s", szAppName ? szAppName : "");
}

VisionApp_cl::~VisionApp_cl()
{
    // The derived part is already destroyed here, so a derived OnEngineDeInitializing no longer
    // runs. An application that needs that hook must call DeInitEngine before its last reference
    // goes.
    if (m_bInitialized)
        VisionApp_cl::DeInitEngine();
    VisionApp_cl::SetPhysicsModule(nullptr);
}

bool VisionApp_cl::Run()
{
    // Presenting pumps as well, so a step that presents delivers messages both before its update
    // and after it.
    VGLRunMessagePump();
    return RunFrame();
}

void VisionApp_cl::UpdateFrame()
{
    VisTimer_cl* pTimer = Vision::GetTimer();
    // The timer must advance first, or the phases would run with the previous frame's time step.
    pTimer->Update();
    RunUpdatePhases(pTimer->GetTimeDifference());
}

void VisionApp_cl::RunUpdatePhases(float fTimeDelta)
{
    IVisPhysicsModule_cl* pPhysics = GetPhysicsModule();
    // Decided once per frame, so a callback that changes the module or its mode midway cannot make
    // physics run twice or not at all. Without a module the synchronous order applies.
    const bool bPhysicsAfterUpdateLoop = pPhysics && pPhysics->GetUseAsynchronousPhysics();

    // Presenting compares this counter with the last one shown, so a present without a new update
    // counts as a wait present.
    Vision::Game.IncFrameCounter();
    Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
    Vision::GetSceneManager()->Tick(fTimeDelta);
    Vision::Game.ProcessMessageQueue();
    Vision::Game.FreeRemovedEntities();

    Vision::Game.RunPreThinkFunction(fTimeDelta);
    // Drained a second time so that messages queued during pre-think are handled before the think
    // phase.
    Vision::Game.ProcessMessageQueue();
    if (!bPhysicsAfterUpdateLoop)
    {
        // Results are fetched at once, so the think phase already sees this frame's physics.
        Vision::Game.RunPhysics(fTimeDelta);
        Vision::Game.FetchPhysicsResults();
    }
    Vision::Game.RunThinkFunction(fTimeDelta);
    Vision::Game.HandleAllLightSources(fTimeDelta);

    Vision::Game.RunUpdateLoop();
    Vision::Game.ResetUpdatedEntitiesList();
    VisParticleGroupManager_cl::GlobalManager().Tick(fTimeDelta);
    if (bPhysicsAfterUpdateLoop)
        Vision::Game.RunPhysics(fTimeDelta);

    Vision::Game.HandleAllNodeTransitions();
    Vision::Game.UpdatePreRenderStatus();
    Vision::Callbacks.OnFrameUpdatePreRender.TriggerCallbacks();
    Vision::Game.UpdateProfiling();
}

void VisionApp_cl::OnLoadSceneStatus(int /*iStatus*/, float fPercentage) { m_LoadingProgress.m_fPercentage = fPercentage; }

void VisionApp_cl::OnLoadWorldStatus(int /*iStatus*/, float fPercentage) { m_LoadingProgress.m_fPercentage = fPercentage; }

bool VisionApp_cl::InitEngine(VisAppConfig_cl* pConfig)
{
    // Refuses before anything is touched, so a failed second call leaves the running engine as it
    // was.
    if (m_bInitialized || s_bEngineInitialized)
    {
        Vision::Error.Warning("VisionApp_cl::InitEngine: the engine is already initialised");
        return false;
    }
    // The run's time limit counts from here, whether a window opens or not.
    VisHeadlessWindow::StartRunClock();
    VisAppConfig_cl defaults;
    const VisAppConfig_cl& config = pConfig ? *pConfig : defaults;
    // A copy, so the corrections to adapter and position below do not reach the caller's
    // configuration.
    VVideoConfig video = config.m_videoConfig;
    // Sides from 1 to 16384 pass. A refusal opens no window and leaves the engine uninitialised,
    // but the run clock has already started.
    if (video.m_iXRes <= 0 || video.m_iYRes <= 0 || video.m_iXRes > VVideo::MAX_MODE_SIZE ||
        video.m_iYRes > VVideo::MAX_MODE_SIZE || VisHeadlessWindow::GetOpenFails())
    {
        Vision::Error.Error("VisionApp_cl::InitEngine: video mode %d x %d cannot be set", video.m_iXRes, video.m_iYRes);
        return false;
    }
    if (video.m_iAdapter < 0 || video.m_iAdapter >= VVideo::GetAdapterCount())
    {
        Vision::Error.Warning("VisionApp_cl::InitEngine: there is no adapter %d; using adapter 0", video.m_iAdapter);
        video.m_iAdapter = 0;
    }
    if (video.m_bFullScreen)
    {
        // A full-screen window covers the desktop from its corner.
        video.m_iXPos = 0;
        video.m_iYPos = 0;
    }

    VisHeadlessWindow::Open(video, config.m_uAppFlags);
    // Both counters restart together, because the frame limit adds them up: counts left from an
    // earlier session would bring the limit closer.
    VisVideoResetPresentCount();
    Vision::Game.m_uFrameCounter = 0;
    Vision::GetTimer()->Init();
    // The flags are set before the hooks, so a hook sees an initialised engine and a Quit called
    // from it is not wiped out.
    m_bInitialized = true;
    m_bQuit = false;
    s_bEngineInitialized = true;

    OnEngineInitialized();
    Vision::Callbacks.OnEngineInit.TriggerCallbacks();
    return true;
}

void VisionApp_cl::DeInitEngine()
{
    if (!m_bInitialized)
        return;
    // The hook and the callback run while the window is still open and the engine still counts as
    // initialised.
    OnEngineDeInitializing();
    Vision::Callbacks.OnEngineDeInit.TriggerCallbacks();
    VisHeadlessWindow::Close();
    m_bInitialized = false;
    s_bEngineInitialized = false;
}

bool VisionApp_cl::WantsToQuit() { return m_bQuit || VGLWantClose() != 0; }

void VisionApp_cl::Quit() { m_bQuit = true; }

bool VisionApp_cl::IsInitialized() const { return m_bInitialized; }

void VisionApp_cl::SetPhysicsModule(IVisPhysicsModule_cl* pModule)
{
    // The new reference is taken first, so setting the module already held cannot delete it. The
    // exchange hands each old pointer to exactly one caller, even when threads set modules at the
    // same time.
    if (pModule)
        pModule->AddRef();
    if (IVisPhysicsModule_cl* pOld = m_pPhysicsModule.exchange(pModule))
        pOld->Release();
}

IVisPhysicsModule_cl* VisionApp_cl::GetPhysicsModule() const { return m_pPhysicsModule.load(); }

const char* VisionApp_cl::GetAppName() const { return m_szAppName; }

bool VisionApp_cl::RunFrame()
{
    // The update comes before the quit check, so with a frame limit of 1 the first call still runs
    // a whole frame, then finds the counter at 1 and returns false.
    UpdateFrame();
    if (m_bUpdateScreen)
        Vision::Video.UpdateScreen();
    return !WantsToQuit();
}

void Vision::SetApplication(VisionApp_cl* pApplication)
{
    VisionApp_cl* pOld = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_AppMutex);
        if (pApplication)
            pApplication->AddRef();
        pOld = s_pApplication;
        s_pApplication = pApplication;
    }
    // Released outside the lock: the last release deletes the application.
    if (pOld)
        pOld->Release();
}

// Adds no reference: the pointer is good only while the application stays registered or the caller
// holds a reference of its own.
VisionApp_cl* Vision::GetApplication()
{
    std::lock_guard<std::mutex> lock(s_AppMutex);
    return s_pApplication;
}

bool Vision::IsInitialized() { return s_bEngineInitialized; }

void Vision::Shutdown()
{
    // Workers stop before the data directories go, so none is left running without them.
    VThreadManager::GetManager().DeInit();
    Vision::File.RemoveAllDataDirectories();
}
