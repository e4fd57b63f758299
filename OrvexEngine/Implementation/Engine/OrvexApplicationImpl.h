// The engine-layer application object: owns the program's life between the game's main
// routine and the end of the process. Run brings up the 3D engine (error output, application,
// plug-ins, window), creates the engine object with its managers, starts the secondary thread,
// calls the game's hooks at their points and runs the main loop on the main thread until the
// engine says the program quits; then the process ends. It also receives every window message
// before translation, to follow the window's minimised state. Main thread only, except
// RequestQuit.
#pragma once

#include "OrvexEngine/Interface/Engine/OrvexApplication.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisCallback.h"

#include <atomic>

class CConfigData;
class CEngineSecondaryThread;
class CVisionApplication;
class IVisPlugin_cl;
class VisAppConfig_cl;
struct VVideoConfig;

class COrvexApplicationImpl : public IOrvexApplicationInterface, public IVisCallbackHandler_cl
{
public:
    // Registers this object as the process-wide application and on the window-message callback.
    COrvexApplicationImpl();
    ~COrvexApplicationImpl() override;
    COrvexApplicationImpl(const COrvexApplicationImpl&) = delete;
    COrvexApplicationImpl& operator=(const COrvexApplicationImpl&) = delete;

    CFunctorSingle& GetBeforeStartFunctor() override { return m_BeforeStart; }
    CFunctorSingle& GetAfterStartFunctor() override { return m_AfterStart; }
    CFunctorSingle& GetShutdownFunctor() override { return m_Shutdown; }
    CFunctorSingle& GetFrameFunctor() override { return m_Frame; }
    // StartUp, the main loop, then the end of the process.
    void Run() override;
    void RequestQuit() override { m_bQuit.store(true); }
    void Shutdown() override;

    // Every window message before translation: follows WM_SIZE in windowed mode.
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    int GetCallbackSortingKey(VisCallback_cl*) override { return 0; }

    // The two halves of Run, which tests also drive one by one. StartUp runs the start-up
    // sequence up to the main loop; it answers false when the window could not be opened in
    // the configured mode nor in the default one, after ending the process with code 1 and a
    // message (an end a test intercepts). MainLoopIteration runs one iteration and answers
    // whether the loop goes on.
    bool StartUp();
    bool MainLoopIteration();

    // The configuration Run uses; the process's Config.xml unless one was given.
    void SetConfigData(const CConfigData* pConfig) { m_pConfig = pConfig; }
    // Fills the 3D engine's application configuration from the display settings: title,
    // size, adapter, vertical sync, window mode, position centred on the desktop, style and
    // application flags.
    static void BuildAppConfig(const CConfigData& config, VisAppConfig_cl& appConfig);
    // Places a window of the mode's size in the middle of its adapter's desktop.
    static void CentreWindow(VVideoConfig& video);

    // The engine layer's own engine plug-in, initialised by Run after "VisionEnginePlugin";
    // registered by the plug-in's unit before Run (none: the step is skipped).
    static void SetEngineLayerPlugin(IVisPlugin_cl* pPlugin);

    bool IsQuitRequested() const { return m_bQuit.load(); }
    bool IsMinimized() const { return m_bMinimized.load(); }
    CEngineSecondaryThread* GetSecondaryThread() const { return m_pSecondaryThread; }
    CVisionApplication* GetVisionApplication() const { return m_spVisionApplication; }
    // Main-loop iterations that ran a frame.
    unsigned int GetFrameCount() const { return m_uFrameCount; }

    // The process-wide application object, or null.
    static COrvexApplicationImpl* GetInstance();

    // ms the main loop sleeps per iteration while the window is minimised.
    static constexpr unsigned int MINIMIZED_SLEEP_MS = 100;
    // s on the engine clock between two notes of the frame count in the run log.
    static constexpr double FRAME_LOG_INTERVAL = 1.0;
    // pixels, the mode a window falls back to when the configured one cannot be opened: the
    // display settings' default.
    static constexpr int FALLBACK_WIDTH = 800;
    static constexpr int FALLBACK_HEIGHT = 600;
    // Title of the game's window.
    static constexpr const char* WINDOW_TITLE = "Skarrow";

private:
    const CConfigData& GetConfig();
    void LoadPluginOrDie(const char* szName, const char* szFatalText);
    // Opens the window in the configured mode, else in the fallback mode (reported as bad
    // input of Config.xml), else ends the process; false in that last case.
    bool OpenWindow(VisAppConfig_cl& appConfig);

    VSmartPtr<CVisionApplication> m_spVisionApplication;
    std::atomic<bool> m_bQuit{false};
    CFunctorSingle m_BeforeStart;
    CFunctorSingle m_AfterStart;
    CFunctorSingle m_Shutdown;
    CFunctorSingle m_Frame;
    CEngineSecondaryThread* m_pSecondaryThread = nullptr; // owned
    std::atomic<bool> m_bMinimized{false};

    const CConfigData* m_pConfig = nullptr;
    bool m_bLastFrameGoesOn = true; // outcome of the last frame that ran
    unsigned int m_uFrameCount = 0;
    double m_fLastFrameLog = -1.0; // engine clock, s; < 0 before the first frame
};
