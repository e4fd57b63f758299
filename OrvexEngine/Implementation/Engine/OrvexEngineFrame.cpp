// The engine object's per-frame work: the main-thread update, the secondary update, the idle
// frame with its paused image, the quit sequence and the master-volume fade.
#include "OrvexEngine/Implementation/Engine/OrvexEngineImpl.h"

#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "OrvexEngine/Interface/Input/InputDeviceManager.h"
#include "OrvexEngine/Interface/Managers/Collisions/Collisions3DManager.h"
#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Managers/IOManager/IOManager.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/OrvexInterfaceManager.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"
#include "OrvexEngine/Interface/Managers/VideoManager/VideoManager.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Steam/SteamClient.h"
#include "Platform/Vision/VisClock.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisTimer.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisWindow.h"
#include "Platform/Win32/Process.h"
#include "Platform/Win32/Threads.h"

#include <cmath>

namespace
{
// Update returns this once the quit sequence has finished.
constexpr int32_t UPDATE_QUIT_DONE = 2;
// The system's process shutdown level and flag passed before terminating.
constexpr DWORD FRAME_SHUTDOWN_LEVEL = 0x280;
constexpr DWORD FRAME_SHUTDOWN_NORETRY = 1;
// ms between two looks at the busy counter while an immediate quit waits for a save.
constexpr int IMMEDIATE_QUIT_POLL_MS = 10;
} // namespace

// Destructors and exit handlers don't run on this path, so whatever must be flushed or closed has
// to be finished by the caller first, as RequestQuit does with the Steam client.
void COrvexEngineImpl::TerminateCurrentProcess()
{
    SetProcessShutdownParameters(FRAME_SHUTDOWN_LEVEL, FRAME_SHUTDOWN_NORETRY);
    // The exit code is fixed at 0, so a quit that has to report a failure goes through
    // OrvexFatalError in RequestQuit and does not reach this call.
    TerminateProcess(GetCurrentProcess(), 0);
}

// Rounds down to whole milliseconds: a clock of 1.2349 s gives 1234. The curtain, the secondary
// tick and the paused frame all measure with this value, so their readings can be compared.
int64_t COrvexEngineImpl::ClockMilliseconds() { return static_cast<int64_t>(std::floor(VisClockNow() * 1000.0)); }

// Returns 0 for a normal frame and UPDATE_QUIT_DONE once the quit sequence is over. Each manager
// is tested for null because a failed allocation leaves its pointer null, and the step is reported
// to the observer either way.
int32_t COrvexEngineImpl::Update()
{
    float fDt = m_fFixedTimeStep;
    if (!m_bUseFixedTimeStep)
    {
        fDt = Vision::GetTimer()->GetTimeDifference();
        // The negated comparison also catches a not-a-number difference, which a plain "less than"
        // would let through. A difference of 0.00002 s becomes 0.0001 s; a fixed step is used as
        // it was set, without this lower limit.
        if (!(fDt >= MIN_TIME_STEP))
            fDt = MIN_TIME_STEP;
    }
    m_fTotalTime += fDt;

    // QuitCheck sets this flag near the end of an earlier Update or in an idle frame, so no
    // manager is updated after the sequence is done.
    if (m_bQuitDone.load())
        return UPDATE_QUIT_DONE;

    if (m_pIOManager)
        m_pIOManager->Update(fDt);
    NotifyStep(STEP_UPDATE, "IOManager");
    if (m_pCollisionsManager)
        m_pCollisionsManager->Update(fDt);
    NotifyStep(STEP_UPDATE, "CollisionsManager");
    if (m_pInterfaceManager)
        m_pInterfaceManager->Update();
    NotifyStep(STEP_UPDATE, "InterfaceManager");
    if (m_pSceneManager)
    {
        // The frame moves the curtain on too, so that a scene change waits for the curtain in
        // the frames' own time, not until the secondary thread's next tick.
        const COverlayCurtain* pIOCurtain = m_pIOManager ? m_pIOManager->GetCurrentCurtain() : nullptr;
        // Uses the same two conditions as SecondaryUpdate. If they differed, one thread would move
        // the curtain on while the other held it.
        const bool bHeld = (pIOCurtain && pIOCurtain->GetState() == COverlayCurtain::CURTAIN_COVERING) ||
                           (m_pOSManager && m_pOSManager->IsSystemUIActive());
        // Both threads pass a reading of the same clock, not a step of their own, so the curtain's
        // progress does not depend on how many calls share an interval.
        m_pSceneManager->AdvanceCurtainToClock(ClockMilliseconds(), bHeld);
        m_pSceneManager->Update(fDt);
    }
    NotifyStep(STEP_UPDATE, "SceneManager");
    if (m_pFunctionCaller)
        m_pFunctionCaller->Update(fDt);
    NotifyStep(STEP_UPDATE, "FunctionCaller");
    if (m_pVideoManager)
        m_pVideoManager->Update(fDt);
    NotifyStep(STEP_UPDATE, "VideoManager");
    if (m_pInputDeviceManager)
        m_pInputDeviceManager->Update(fDt);
    NotifyStep(STEP_UPDATE, "InputDeviceManager");
    // Takes the unscaled step, so debug drawing keeps real time while the rest of the frame runs
    // in slow motion.
    if (m_pDebugDrawManager)
        m_pDebugDrawManager->Update(m_fUnscaledTimeStep);
    NotifyStep(STEP_UPDATE, "DebugDrawManager");
    if (m_pSoundManager)
        m_pSoundManager->Update(fDt);
    NotifyStep(STEP_UPDATE, "SoundManager");
    if (m_pTrophySystem)
        m_pTrophySystem->Update(fDt);
    NotifyStep(STEP_UPDATE, "TrophySystem");
    // May block while the Steam overlay is shown.
    if (m_pOSManager)
        m_pOSManager->Update(fDt);
    NotifyStep(STEP_UPDATE, "OSManager");

    // Comes after the managers have had their update. If the sequence ends here, this call still
    // returns 0 and the next one returns UPDATE_QUIT_DONE.
    QuitCheck();
    NotifyStep(STEP_UPDATE, "QuitCheck");
    VolumeFade(fDt);
    NotifyStep(STEP_UPDATE, "VolumeFade");
    return 0;
}

// Measures its own step from the engine clock and hands it down in a fixed order. The order
// matters because an IO error curtain found halfway sets the step to 0 for the managers that
// follow it.
void COrvexEngineImpl::SecondaryUpdate()
{
    // A modal wait may run this on a second thread while the secondary thread runs it too.
    std::lock_guard<std::recursive_mutex> lock(m_SecondaryUpdateMutex);
    m_bSecondaryUpdateRunning.store(true);

    const int64_t iNow = ClockMilliseconds();
    // The first call sees the initial -1 and starts from the present, so its step is 0 and not the
    // whole time since the clock began.
    if (m_iLastSecondaryTick < 0)
        m_iLastSecondaryTick = iNow;
    // Ticks at 5000 and 5010 ms give a step of 0.01 s.
    float fDt = static_cast<float>(iNow - m_iLastSecondaryTick) * 0.001f;
    m_iLastSecondaryTick = iNow;
    // The scene curtain stands still while an IO error curtain covers or the system overlay shows.
    bool bCurtainHeld = false;

    // Runs before the IO curtain is looked at, so the functors get the real step even while that
    // curtain covers the screen.
    m_SecondaryUpdateFunctors.Fire(fDt);
    NotifyStep(STEP_SECONDARY_UPDATE, "SecondaryFunctors");
    if (m_pFunctionCaller)
        m_pFunctionCaller->SecondaryUpdate(fDt);
    NotifyStep(STEP_SECONDARY_UPDATE, "FunctionCaller");
    // Also gets the real step: QuitCheck waits for this curtain, and an IO error must not hold up
    // the quit.
    if (m_pSceneManager)
        m_pSceneManager->GetStartupShutdownCurtain()->Update(fDt);
    NotifyStep(STEP_SECONDARY_UPDATE, "StartupShutdownCurtain");
    if (m_pIOManager)
    {
        // The IO manager is updated before its curtain is tested, with the step still intact, so
        // the curtain that stops the others is not stopped by itself.
        m_pIOManager->SecondaryUpdate(fDt);
        // An IO error curtain that covers the screen stops everything else.
        COverlayCurtain* pCurtain = m_pIOManager->GetCurrentCurtain();
        if (pCurtain && pCurtain->GetState() == COverlayCurtain::CURTAIN_COVERING)
        {
            // From here the input, OS and system message managers are still called, but with a
            // step of 0, so no time passes for them.
            fDt = 0.0f;
            bCurtainHeld = true;
        }
    }
    NotifyStep(STEP_SECONDARY_UPDATE, "IOManager");
    if (m_pInputDeviceManager)
        m_pInputDeviceManager->SecondaryUpdate(fDt);
    NotifyStep(STEP_SECONDARY_UPDATE, "InputDeviceManager");
    if (m_pOSManager)
        m_pOSManager->SecondaryUpdate(fDt);
    NotifyStep(STEP_SECONDARY_UPDATE, "OSManager");
    if (m_pSystemMessagesManager)
        m_pSystemMessagesManager->Update(fDt);
    NotifyStep(STEP_SECONDARY_UPDATE, "SystemMessagesManager");
    if (m_pOSManager && m_pOSManager->IsSystemUIActive())
    {
        fDt = 0.0f;
        bCurtainHeld = true;
    }
    // Uses the time read at the start of this tick, so time spent in the managers above is not
    // counted until a later call.
    if (m_pSceneManager)
        m_pSceneManager->AdvanceCurtainToClock(iNow, bCurtainHeld);
    NotifyStep(STEP_SECONDARY_UPDATE, "SceneManagerCurtain");

    // While the main thread waits, keep the timer current so that its next difference covers
    // only the time since now, not the whole wait.
    const SOrvexFrameFlags& flags = GetOrvexFrameFlags();
    // The timer is touched only when no frame is running, the engine is paused or rendering is
    // disabled, and no paused image is being drawn. Updating it during a frame would shorten the
    // difference that the frame's own Update reads.
    if (!flags.m_bFrameInProgress.load() && (m_iPauseCounter.load() > 0 || flags.m_bRenderingDisabled.load()) &&
        !flags.m_bPausedFrameInProgress.load())
    {
        Vision::GetTimer()->Update();
        NotifyStep(STEP_SECONDARY_UPDATE, "Timer");
    }

    m_bSecondaryUpdateRunning.store(false);
}

// Called while the main thread waits: it keeps the paused image fresh and still notices a quit,
// since Update does not run in that time.
void COrvexEngineImpl::IdleFrame()
{
    if (GetCurrentThreadId() != m_uMainThreadId)
        return;

    const SOrvexFrameFlags& flags = GetOrvexFrameFlags();
    // Drawing is skipped inside a normal frame, when the engine is neither paused nor has
    // rendering disabled, and when a paused image is already being drawn, which keeps the drawing
    // from entering itself.
    const bool bNothingToDraw = flags.m_bFrameInProgress.load() ||
                                (m_iPauseCounter.load() <= 0 && !flags.m_bRenderingDisabled.load()) ||
                                flags.m_bPausedFrameInProgress.load();
    if (!bNothingToDraw)
    {
        const int64_t iNow = ClockMilliseconds();
        // The first idle frame only sets the starting time; the image is drawn in a later call,
        // once the interval has passed.
        if (m_iLastPausedFrame < 0)
            m_iLastPausedFrame = iNow;
        const float fT = static_cast<float>(iNow - m_iLastPausedFrame) * 0.001f;
        // With whole milliseconds, 16 ms (0.016 s) is still too short and 17 ms (0.017 s) draws,
        // so redraws start at least 17 ms apart.
        if (fT > PAUSED_FRAME_INTERVAL)
        {
            m_iLastPausedFrame = iNow;
            DrawPausedFrame();
        }
        VolumeFade(fT);
    }
    // Stands outside the drawing condition, so a closing window is noticed even when there is
    // nothing to draw.
    QuitCheck();
}

// Presents one image outside the normal frame: the overlays and screen masks when rendering is
// allowed, otherwise a cleared black screen.
void COrvexEngineImpl::DrawPausedFrame()
{
    SOrvexFrameFlags& flags = GetOrvexFrameFlags();
    // Raised before any drawing and lowered after the present. Unpause waits on this flag and
    // SecondaryUpdate leaves the timer alone while it is set, so every path through this method
    // must reach the store at the end.
    flags.m_bPausedFrameInProgress.store(true);
    if (flags.m_bRenderingAllowed.load())
    {
        if (m_pRenderManager)
        {
            m_pRenderManager->SetCurrentScreenIndex(0);
            // The first argument is true only until a paused image has been drawn; the flag stored
            // below makes it false for the redraws that follow.
            m_pRenderManager->RenderOverlays(!flags.m_bPausedFrameDrawn.load(), true);
        }
        flags.m_bPausedFrameDrawn.store(true);

        VisRenderContext_cl* pMainContext = VisRenderContext_cl::GetMainRenderContext();
        // The smart pointer keeps the previous camera alive while the engine's own camera takes
        // its place, so it can be put back after the present.
        VSmartPtr<VisContextCamera_cl> spPreviousCamera = pMainContext->GetCamera();
        pMainContext->SetCamera(m_spContextCamera);
        pMainContext->Activate();
        Vision::Renderer.RenderScreenMasks();
        Vision::Video.UpdateScreen();
        pMainContext->SetCamera(spPreviousCamera);
        if (m_pRenderManager)
            m_pRenderManager->SetCurrentScreenIndex(-1);
    }
    else
    {
        Vision::Renderer.BeginRendering();
        Vision::Renderer.Set2DMode(true);
        Vision::Renderer.ClearScreen(0x000000u, 0.0f, 1.0f);
        Vision::Renderer.Set2DMode(false);
        Vision::Renderer.EndRendering();
        Vision::Video.UpdateScreen();
    }
    flags.m_bPausedFrameInProgress.store(false);
}

// Polled from both Update and IdleFrame, so a quit moves forward whether the main thread is
// running frames or waiting.
void COrvexEngineImpl::QuitCheck()
{
    if (VGLWantClose() == 1)
    {
        // The window may ask to close on many polls. The reason is logged only while no quit is
        // under way, and RequestQuit ignores the repeats by itself.
        if (m_iQuitCode.load() == ORVEX_QUIT_NONE)
            OrvexRunLog("the run ends: %s", VGLDescribeCloseReason(VGLGetCloseReason()).c_str());
        RequestQuit(ORVEX_QUIT_IMMEDIATE);
    }

    if (m_iQuitCode.load() == ORVEX_QUIT_NONE || m_bQuitDone.load() || !m_pSceneManager)
        return;
    // Until the curtain is fully shown the method just returns and a later poll looks again, so
    // the screen is covered before the main loop is told to stop.
    if (m_pSceneManager->GetStartupShutdownCurtain()->GetState() != CStartupShutdownCourtain::STATE_SHOWN)
        return;
    if (m_iBusyCounter.load() <= 0)
    {
        // Unpause waits for a paused frame that is being drawn.
        Pause();
        // From a pause count of 0 the pair goes 0, 1, 0 and Unpause reaches its wait; from 2 it
        // goes 2, 3, 2 and returns at once.
        Unpause();
    }
    m_bQuitDone.store(true);
    OrvexRunLog("the shutdown curtain covers the screen: quit sequence done");
}

// An immediate quit ends the process inside this call; any other code only starts the curtain, and
// QuitCheck finishes the sequence later. SetFatalQuit must come first if the exit is to carry a
// failure code.
void COrvexEngineImpl::RequestQuit(int32_t iCode)
{
    if (iCode == ORVEX_QUIT_NONE)
        return;
    int32_t iExpected = ORVEX_QUIT_NONE;
    // The first non-zero code wins, whichever thread asks.
    if (!m_iQuitCode.compare_exchange_strong(iExpected, iCode))
        return;
    // Copied under the lock and used after it is released, so logging, the functors and the wait
    // for a save don't run with the mutex held.
    uint32_t uFatalExitCode = 0;
    std::string sFatalWhy;
    {
        std::lock_guard<std::mutex> lock(m_SceneNamesMutex);
        uFatalExitCode = m_uFatalExitCode;
        sFatalWhy = m_sFatalWhy;
    }
    if (iCode == ORVEX_QUIT_IMMEDIATE)
        OrvexRunLog("quit requested: the process ends at once (quit code %d, exit code %u)", iCode, uFatalExitCode);
    else
        OrvexRunLog("quit requested: through the shutdown curtain (code %d)", iCode);
    // Reached only by the request that set the code, so the functors fire once. For an immediate
    // quit this is their last chance to act before the process ends.
    GetQuitRequestedFunctors().Fire(iCode);

    if (iCode == ORVEX_QUIT_IMMEDIATE)
    {
        // Give a save that is being written a moment to finish, so the file is not torn.
        for (int iWaited = 0; m_iBusyCounter.load() > 0 && iWaited < IMMEDIATE_QUIT_SAVE_WAIT_MS;
             iWaited += IMMEDIATE_QUIT_POLL_MS)
            Sleep(IMMEDIATE_QUIT_POLL_MS);
        // The wait above makes at most 200 sleeps of 10 ms, so a busy counter that stays up delays
        // the exit by about 2 s but can't block it. Steam is closed by hand because no destructor
        // will run.
        SteamAPI_Shutdown();
        OrvexRunLog("Steam client shut down; the process ends after %u frames", Vision::Game.GetFrameCounter());
        if (uFatalExitCode != 0)
        {
            // The reason is passed as an argument, not as the format, so a percent sign in it is
            // printed as text.
            OrvexFatalError(uFatalExitCode, "%s", sFatalWhy.c_str());
            return;
        }
        TerminateCurrentProcess();
        return;
    }

    {
        // This route carries no scene names, so a list left from before must not be read as
        // belonging to this quit.
        std::lock_guard<std::mutex> lock(m_SceneNamesMutex);
        m_vSceneNames.Clear();
    }
    if (m_pSceneManager)
        m_pSceneManager->GetStartupShutdownCurtain()->Show(true);
}

void COrvexEngineImpl::SetFatalQuit(uint32_t uExitCode, const char* szWhy)
{
    std::lock_guard<std::mutex> lock(m_SceneNamesMutex);
    // Code 0 means "no failure" to RequestQuit, so a caller passing 0 gets 1 and the fatal path is
    // still taken.
    m_uFatalExitCode = uExitCode != 0 ? uExitCode : 1u;
    m_sFatalWhy = szWhy ? szWhy : "";
}

// Shares the quit code with RequestQuit, so only the first request of either kind counts. It goes
// through the curtain whatever the code is, and a request that comes too late leaves the stored
// names unchanged.
void COrvexEngineImpl::RequestShutdown(int32_t iCode, const OrvexString* pSceneNames, int32_t iCount)
{
    if (iCode == ORVEX_QUIT_NONE)
        return;
    int32_t iExpected = ORVEX_QUIT_NONE;
    if (!m_iQuitCode.compare_exchange_strong(iExpected, iCode))
        return;
    OrvexRunLog("shutdown requested with code %d and %d scene names", iCode, iCount);
    GetQuitRequestedFunctors().Fire(iCode);

    // A missing array is reported but does not stop the shutdown; the loop below then copies
    // nothing and the list stays empty.
    if (!pSceneNames && iCount > 0)
        ORVEX_REPORT("COrvexEngineImpl::RequestShutdown", "No scene names for a count of %d !", iCount);
    {
        std::lock_guard<std::mutex> lock(m_SceneNamesMutex);
        m_vSceneNames.Clear();
        for (int32_t i = 0; pSceneNames && i < iCount; ++i)
            m_vSceneNames.PushBack(pSceneNames[i]);
    }
    if (m_pSceneManager)
        m_pSceneManager->GetStartupShutdownCurtain()->Show(true);
}

// Moves the volume a little on each call towards silence or full volume, so a complete fade takes
// about half a second. At a step of 0.016 s, a volume of 1.0 drops to 0.968.
void COrvexEngineImpl::VolumeFade(float fDt)
{
    if (!m_pSoundManager)
        return;
    const float fVolume = m_pSoundManager->GetMasterVolume();
    // Any count above 0 means muted, so the volume rises again only after the last Mute has been
    // matched.
    if (m_iMuteCounter.load() > 0)
    {
        if (fVolume > 0.0f)
            m_pSoundManager->SetMasterVolume(fVolume - VOLUME_FADE_RATE * fDt);
    }
    else if (fVolume < 1.0f)
    {
        m_pSoundManager->SetMasterVolume(fVolume + VOLUME_FADE_RATE * fDt);
    }
}
