/*
 * Brings the game up, runs its frames and takes it down again. Run goes through StartUp, which
 * loads the plug-ins, opens the window, creates the engine object and starts the secondary thread,
 * and then repeats MainLoopIteration until it answers false. Window messages come in through
 * OnHandleCallback, which sets the minimised flag that the loop reads to choose between a full
 * frame and an idle one. Shutdown is a separate entry that releases things in an order where users
 * go before what they use. Both Run and Shutdown finish by ending the process.
 */
#include "OrvexEngine/Implementation/Engine/OrvexApplicationImpl.h"

#include "OrvexEngine/Implementation/Engine/OrvexEngineImpl.h"
#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/EngineSecondaryThread.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "OrvexEngine/Interface/Engine/StandardScreensDescriptor.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "Platform/Vision/VThreadManager.h"
#include "Platform/Vision/VisAppConfig.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisClock.h"
#include "Platform/Vision/VisConsole.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisPlugin.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisWindow.h"
#include "Platform/Steam/SteamClient.h"
#include "Platform/Win32/Process.h"
#include "Platform/Win32/Threads.h"

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<COrvexApplicationImpl*> s_pApplication{nullptr};
std::atomic<IVisPlugin_cl*> s_pEngineLayerPlugin{nullptr};

// Controller type of a player who steers with the mouse; the cursor then stays with the game.
constexpr int32_t CONTROLLER_TYPE_MOUSE = 1;
// Application flags that are always set again after the cursor bit was chosen.
constexpr uint32_t APP_FLAGS_ALWAYS = 0xC8;

// Exit code of a program that could not open its window, and the shutdown order it passes.
constexpr UINT EXIT_NO_WINDOW = 1;
constexpr DWORD APPLICATION_SHUTDOWN_LEVEL = 0x280;
constexpr DWORD APPLICATION_SHUTDOWN_NORETRY = 1;

// Half of the visibility zone's edge that the 3D engine's scene manager starts with.
constexpr float START_ZONE_HALF_SIZE = 1.0f;
} // namespace

IOrvexApplicationInterface* CreateOrvexApplication() { return new COrvexApplicationImpl; }

void DestroyOrvexApplication(IOrvexApplicationInterface* pApplication)
{
    // The cast is unchecked, so the pointer must be a COrvexApplicationImpl, as
    // CreateOrvexApplication returns, or null.
    delete static_cast<COrvexApplicationImpl*>(pApplication);
}

COrvexApplicationImpl* COrvexApplicationImpl::GetInstance() { return s_pApplication.load(); }

void COrvexApplicationImpl::SetEngineLayerPlugin(IVisPlugin_cl* pPlugin) { s_pEngineLayerPlugin.store(pPlugin); }

COrvexApplicationImpl::COrvexApplicationImpl()
{
    // The object constructed last becomes the one GetInstance answers.
    s_pApplication.store(this);
    VInputCallbacks::OnPreTranslateMessage.RegisterCallback(this);
}

COrvexApplicationImpl::~COrvexApplicationImpl()
{
    VInputCallbacks::OnPreTranslateMessage.DeregisterCallback(this);
    // Normally the process ends first; an application destroyed without Shutdown still
    // joins its thread before anything it uses goes.
    if (m_pSecondaryThread)
    {
        m_pSecondaryThread->Stop();
        delete m_pSecondaryThread;
        m_pSecondaryThread = nullptr;
    }
    COrvexApplicationImpl* pThis = this;
    // Clears the process-wide pointer only if it still names this object, so a later instance
    // stays registered. The local copy is needed because a failed exchange overwrites its first
    // argument.
    s_pApplication.compare_exchange_strong(pThis, nullptr);
}

const CConfigData& COrvexApplicationImpl::GetConfig()
{
    // Looked up on first use and then kept, so a configuration given through SetConfigData before
    // that takes precedence.
    if (!m_pConfig)
        m_pConfig = GetConfigData();
    return *m_pConfig;
}

void COrvexApplicationImpl::LoadPluginOrDie(const char* szName, const char* szFatalText)
{
    if (Vision::Plugins.LoadEnginePlugin(szName))
    {
        OrvexRunLog("plug-in %s loaded", szName);
        return;
    }
    OrvexRunLog("plug-in %s could not be loaded", szName);
    // The text goes through "%s" so that a percent sign in it would not be read as a format.
    Vision::Error.FatalError("%s", szFatalText);
}

void COrvexApplicationImpl::CentreWindow(VVideoConfig& video)
{
    // Each half is an integer half.
    VVideoMode desktop{};
    VVideo::GetCurrentAdapterMode(video.m_iAdapter, desktop);
    // On a 1920 x 1080 desktop an 800 x 600 window lands at (960 - 400, 540 - 300) = (560, 240). A
    // window larger than the desktop gets a negative position.
    video.m_iXPos = desktop.m_iXRes / 2 - video.m_iXRes / 2;
    video.m_iYPos = desktop.m_iYRes / 2 - video.m_iYRes / 2;
}

void COrvexApplicationImpl::BuildAppConfig(const CConfigData& config, VisAppConfig_cl& appConfig)
{
    VVideoConfig& video = appConfig.m_videoConfig;
    video.m_sWindowTitle = WINDOW_TITLE;
    video.m_iXRes = config.GetWidth();
    video.m_iYRes = config.GetHeight();
    video.m_iAdapter = config.GetAdapterIndex();
    // A bad index is only reported here and stays in the configuration; OpenWindow's log line maps
    // it to 0 by the same range test.
    if (video.m_iAdapter < 0 || video.m_iAdapter >= VVideo::GetAdapterCount())
        ORVEX_REPORT_BAD_INPUT("COrvexApplicationImpl::BuildAppConfig", config.GetFileName().c_str(),
                               "Resolution deviceIndex=\"%d\": there is no display adapter %d (the adapters are 0 to "
                               "%d); the 3D engine opens the window on adapter 0",
                               video.m_iAdapter, video.m_iAdapter, VVideo::GetAdapterCount() - 1);
    video.m_bWaitVRetrace = config.GetVSync();
    const bool bWindowed = config.IsWindowed();
    video.m_bFullScreen = !bWindowed;
    if (bWindowed)
    {
        // Needs the size and adapter set above. In full screen the position, style and window
        // flags keep the values they came with.
        CentreWindow(video);
        // Neither resizable nor maximisable.
        video.m_uWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        video.m_uWindowConfigFlags |= VWINDOWCONFIG_FIXED_SIZE;
    }

    uint32_t uFlags = VAPP_INIT_DEFAULTS;
    // One mouse player in either of the two controller slots is enough to keep the cursor with the
    // game, even in a window.
    const bool bMouseSteering = config.GetControllerType(0) == CONTROLLER_TYPE_MOUSE ||
                                config.GetControllerType(1) == CONTROLLER_TYPE_MOUSE;
    if (bWindowed && !bMouseSteering)
        uFlags |= VAPP_FREE_MOUSE_CURSOR;
    else
        uFlags &= ~VAPP_FREE_MOUSE_CURSOR;
    uFlags |= APP_FLAGS_ALWAYS;
    appConfig.m_uAppFlags = uFlags;
}

void COrvexApplicationImpl::Run()
{
    // The system's requests to end the program close the window, so the game quits as when
    // its window is closed.
    VGLCloseOnTerminationSignals();
    if (!StartUp())
        return;
    // All the work is in the condition: each call runs one iteration and the first false ends the
    // loop.
    while (MainLoopIteration())
    {
    }
    OrvexRunLog("main loop ended after %u frames", m_uFrameCount);
    COrvexEngineImpl::TerminateCurrentProcess();
}

bool COrvexApplicationImpl::StartUp()
{
    // The engine's own outputs go quiet; its reports reach the engine layer's report routine.
    Vision::Error.SetOutput(false, false, nullptr);
    COrvexEngineImpl::ForwardEngineReports();

    m_spVisionApplication = new CVisionApplication(WINDOW_TITLE);
    Vision::SetApplication(m_spVisionApplication);
    // From here on the program runs as the game, not inside a host.
    GetOrvexFrameFlags().m_bStandAlone.store(false);
    OrvexRunLog("3D engine application created");

    LoadPluginOrDie("VisionEnginePlugin", "Could not load VisionEnginePlugin.vPlugin(D)");
    // Read once, at this point, so a plug-in handed over later in the run is not initialised.
    if (IVisPlugin_cl* pPlugin = s_pEngineLayerPlugin.load())
    {
        pPlugin->InitEnginePlugin();
        OrvexRunLog("plug-in %s initialised", pPlugin->GetPluginName());
    }
    LoadPluginOrDie("vPhysX", "Could not load vPhysX.vPlugin(D)");
    LoadPluginOrDie("Speedtree5EnginePlugin", "Could not load Speedtree5EnginePlugin.vPlugin(D)");

    OrvexRunLog("OnInit");
    // This hook runs before the display settings are read and before there is a window or an
    // engine object, so it can still supply the configuration but must not rely on GetOrvexEngine.
    m_BeforeStart.Call();

    VisAppConfig_cl appConfig;
    BuildAppConfig(GetConfig(), appConfig);
    Vision::GetConsoleManager()->Enable(false);
    if (!OpenWindow(appConfig))
        return false;

    CStandardScreensDescriptor screens;
    CreateOrvexEngine(screens);
    OrvexRunLog("engine object created with its managers");

    // The thread is given the engine pointer, so the engine object must exist before this and
    // outlive the thread; Shutdown keeps the reverse order.
    m_pSecondaryThread = new CEngineSecondaryThread(GetOrvexEngine());
    m_pSecondaryThread->Start();
    OrvexRunLog("secondary thread started");

    OrvexRunLog("OnStarted");
    // By now the window, the engine object and the running secondary thread all exist, so the hook
    // shares the engine with that thread.
    m_AfterStart.Call();

    m_bQuit.store(false);
    Vision::GetSceneManager()->AddVisibilityZone(new VisVisibilityZone_cl(
        VisBoundingBox_cl(VisVector_cl(-START_ZONE_HALF_SIZE, -START_ZONE_HALF_SIZE, -START_ZONE_HALF_SIZE),
                          VisVector_cl(START_ZONE_HALF_SIZE, START_ZONE_HALF_SIZE, START_ZONE_HALF_SIZE))));
    Vision::Error.SetReportStatus(false);
    const int iProcessors = VThreadManager::GetNumberOfProcessors();
    VThreadManager::GetManager().SetThreadCount(iProcessors);
    OrvexRunLog("worker threads: %d; entering the main loop", iProcessors);
    return true;
}

bool COrvexApplicationImpl::OpenWindow(VisAppConfig_cl& appConfig)
{
    VVideoConfig& video = appConfig.m_videoConfig;
    // Captures the settings by reference, so after a fallback the same line logs 800 x 600 and the
    // new position.
    auto logOpened = [&video] {
        // An adapter that does not exist is replaced by the first (reported as bad input).
        const int iAdapter = video.m_iAdapter >= 0 && video.m_iAdapter < VVideo::GetAdapterCount() ? video.m_iAdapter : 0;
        OrvexRunLog("window \"%s\" opened: %d x %d %s at (%d, %d), adapter %d%s", video.m_sWindowTitle.c_str(),
                    video.m_iXRes, video.m_iYRes, video.m_bFullScreen ? "full screen" : "windowed", video.m_iXPos,
                    video.m_iYPos, iAdapter, video.m_bWaitVRetrace ? ", vertical sync" : "");
    };
    if (m_spVisionApplication->InitEngine(&appConfig))
    {
        logOpened();
        return true;
    }
    // The configured size is kept because the fallback overwrites it in video, while both messages
    // below must name the mode that failed. When the configured mode already is the fallback,
    // there is no second attempt.
    const int iWidth = video.m_iXRes;
    const int iHeight = video.m_iYRes;
    if (iWidth != FALLBACK_WIDTH || iHeight != FALLBACK_HEIGHT)
    {
        // The display settings come from Config.xml: a mode no display can have falls back
        // to the settings' default mode.
        ORVEX_REPORT_BAD_INPUT("COrvexApplicationImpl::StartUp", CConfigData::CONFIG_FILE_NAME,
                               "video mode %d x %d cannot be opened; using %d x %d instead", iWidth, iHeight,
                               FALLBACK_WIDTH, FALLBACK_HEIGHT);
        video.m_iXRes = FALLBACK_WIDTH;
        video.m_iYRes = FALLBACK_HEIGHT;
        // The position was worked out from the old size, so it is computed again; full screen has
        // no position to correct.
        if (!video.m_bFullScreen)
            CentreWindow(video);
        if (m_spVisionApplication->InitEngine(&appConfig))
        {
            logOpened();
            return true;
        }
    }

    // Without a window there is no game: say so and end, as the game does when it cannot start.
    SteamAPI_Shutdown();
    char szMessage[256];
    std::snprintf(szMessage, sizeof(szMessage),
                  "the game's window could not be opened (video mode %d x %d): check the display settings in %s",
                  iWidth, iHeight, CConfigData::CONFIG_FILE_NAME);
    SetProcessShutdownParameters(APPLICATION_SHUTDOWN_LEVEL, APPLICATION_SHUTDOWN_NORETRY);
    OrvexFatalError(EXIT_NO_WINDOW, "%s", szMessage);
    return false;
}

bool COrvexApplicationImpl::MainLoopIteration()
{
    // Tested only at the top, so a RequestQuit made during a frame lets that frame finish and
    // stops the next call.
    if (m_bQuit.load())
        return false;

    COrvexEngine* pEngine = GetOrvexEngine();
    if (m_bMinimized.load())
    {
        // RunFrame is skipped in this branch, so messages are pumped here; otherwise the WM_SIZE
        // that clears m_bMinimized would not be handled and the game would stay idle.
        VGLRunMessagePump();
        if (pEngine)
            pEngine->IdleFrame();
        Sleep(MINIMIZED_SLEEP_MS);
        // No frame ran, so the answer of the last real one is repeated. It starts as true, which
        // keeps the loop alive if the window is minimised before the first frame.
        return m_bLastFrameGoesOn;
    }

    // Update answers 0 to go on, and a missing engine object counts as going on. The result is
    // only returned at the end, so the last iteration still renders and calls the frame hook.
    const bool bGoesOn = !pEngine || pEngine->Update() == 0;
    if (m_spVisionApplication)
        m_spVisionApplication->RunFrame();
    m_Frame.Call();
    ++m_uFrameCount;
    const double fNow = VisClockNow();
    // The first frame only starts the interval. If it runs at 10.0 s, a frame at 10.98 s logs
    // nothing, and one at 11.02 s logs the count and starts the next interval from 11.02.
    if (m_fLastFrameLog < 0.0)
        m_fLastFrameLog = fNow;
    else if (fNow - m_fLastFrameLog >= FRAME_LOG_INTERVAL)
    {
        m_fLastFrameLog = fNow;
        OrvexRunLog("%u frames run", m_uFrameCount);
    }
    m_bLastFrameGoesOn = bGoesOn;
    return bGoesOn;
}

void COrvexApplicationImpl::Shutdown()
{
    // Comes first so that no window message reaches OnHandleCallback, which uses the engine and
    // its sound manager, while these are being taken down.
    VInputCallbacks::OnPreTranslateMessage.DeregisterCallback(this);
    // The thread works with the engine object, so it has to end before the hook and
    // DestroyOrvexEngine run.
    if (m_pSecondaryThread)
    {
        // Stop returns once the thread has ended.
        m_pSecondaryThread->Stop();
        delete m_pSecondaryThread;
        m_pSecondaryThread = nullptr;
    }
    OrvexRunLog("OnDeInit");
    // The hook still finds the engine object alive; it is destroyed right after.
    m_Shutdown.Call();
    DestroyOrvexEngine();
    // The application is de-initialised while this pointer still holds it, and is let go before
    // the plug-ins are unloaded and Vision itself shuts down.
    if (m_spVisionApplication)
        m_spVisionApplication->DeInitEngine();
    m_spVisionApplication = nullptr;
    Vision::SetApplication(nullptr);
    Vision::Plugins.UnloadAllEnginePlugins();
    Vision::Shutdown();
    OrvexRunLog("shut down after %u frames", m_uFrameCount);
    COrvexEngineImpl::TerminateCurrentProcess();
}

void COrvexApplicationImpl::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    // The sender identifies the type of the data object, so this test must come before the
    // unchecked cast below.
    if (!pData || pData->m_pSender != &VInputCallbacks::OnPreTranslateMessage)
        return;
    const VWindowsMessageDataObject* pMessageData = static_cast<const VWindowsMessageDataObject*>(pData);
    if ( !pMessageData->m_pMsg || pMessageData->m_pMsg->message != WM_SIZE)
        return;
    if (!GetConfig().IsWindowed())
        return;

    // WM_SIZE carries the client width in the low 16 bits and the height in the next 16: 800 x 600
    // arrives as 0x02580320. Only 0 x 0 counts as minimised, and the mask ignores the upper half
    // of a 64-bit lParam.
    const bool bMinimized = (pMessageData->m_pMsg->lParam & 0xFFFFFFFF) == 0;
    m_bMinimized.store(bMinimized);
    COrvexEngine* pEngine = GetOrvexEngine();
    // Messages can arrive from construction on, before StartUp has created the engine object, so
    // both pointers may be null; the flag is then set without touching the sound.
    CSoundManager* pSoundManager = pEngine ? pEngine->GetSoundManager() : nullptr;
    if (pSoundManager)
        pSoundManager->SetMasterVolume(bMinimized ? 0.0f : 1.0f);
    OrvexRunLog(bMinimized ? "window minimised" : "window restored");
}
