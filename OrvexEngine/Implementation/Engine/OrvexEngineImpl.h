// The engine object over the 3D engine: creates its sixteen managers in a fixed order, drives
// them once per frame on the main thread (Update) and every 10 ms on the secondary thread
// (SecondaryUpdate), draws the paused image while the main thread waits (IdleFrame) and runs
// the quit sequence. Counters and flags shared between threads are atomics; SecondaryUpdate is
// serialised, since a modal wait may run it on a second thread.
#pragma once

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Vision/VRefCounter.h"
#include "Platform/Win32/Types.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

class VisContextCamera_cl;

class COrvexEngineImpl : public COrvexEngine
{
public:
    // What the step observer is told.
    enum EEngineStep
    {
        STEP_CREATE,           // a manager was created
        STEP_DESTROY,          // a manager is about to be deleted
        STEP_UPDATE,           // a step of Update ran
        STEP_SECONDARY_UPDATE, // a step of SecondaryUpdate ran
    };
    // Told the name of each manager as it is created and destroyed and of each step of the two
    // updates as it runs ("RenderManager", "QuitCheck", ...), on the thread that runs it;
    // installed through COrvexEngineTestAccess while no engine exists.
    using StepObserver = std::function<void(EEngineStep eStep, const char* szName)>;
    // Tells the step observer, when there is one.
    static void NotifyStep(EEngineStep eStep, const char* szName);

    // Creates the managers; the engine pointer is valid from the first one on.
    explicit COrvexEngineImpl(const IMainScreensDescriptor& descriptor);
    ~COrvexEngineImpl() override;

    int32_t Update() override;
    void SecondaryUpdate() override;
    TFunctorArrayOneArg<float>& GetSecondaryUpdateFunctors() override { return m_SecondaryUpdateFunctors; }
    void Mute() override;
    void Unmute() override;
    void Pause() override;
    void Unpause() override;
    bool IsPaused() const override { return m_iPauseCounter.load() != 0; }
    void BeginBusy() override;
    void EndBusy() override;
    void SetRenderingEnabled(bool bEnabled) override;
    bool IsRenderingEnabled() const override;
    void SetFixedTimeStep(float fSeconds) override { m_fFixedTimeStep = fSeconds; }
    float GetFixedTimeStep() const override { return m_fFixedTimeStep; }
    void SetUseFixedTimeStep(bool bUse) override { m_bUseFixedTimeStep = bUse; }
    bool GetUseFixedTimeStep() const override { return m_bUseFixedTimeStep; }
    float GetUnscaledTimeStep() const override { return m_fUnscaledTimeStep; }
    void SetTimeScale(float fScale) override;
    void SetTimeScaleLocked(bool bLocked) override { m_bTimeScaleLocked = bLocked; }
    float GetTimeScale() const override { return m_fTimeScale; }
    float GetTotalTime() const override { return m_fTotalTime; }
    void RequestShutdown(int32_t iCode, const OrvexString* pSceneNames, int32_t iCount) override;
    void RequestQuit(int32_t iCode) override;
    void SetFatalQuit(uint32_t uExitCode, const char* szWhy) override;
    COrvexSystemMenu* GetSystemMenu() override { return nullptr; }
    COrvexSceneManager* GetSceneManager() override { return m_pSceneManager; }
    CFunctionCaller* GetFunctionCaller() override { return m_pFunctionCaller; }
    CTextManager* GetTextManager() override { return m_pTextManager; }
    COrvexInterfaceManager* GetInterfaceManager() override { return m_pInterfaceManager; }
    CLuaScriptManager* GetLuaScriptManager() override { return m_pLuaScriptManager; }
    void SetDvdRootDirectory(const char* szRoot) override;
    const OrvexString& GetDvdRootDirectory() const override { return m_sDvdRoot; }
    CCollisions3DManager* GetCollisionsManager() override { return m_pCollisionsManager; }
    CRenderManager* GetRenderManager() override { return m_pRenderManager; }
    CIOManager* GetIOManager() override { return m_pIOManager; }
    CVideoManager* GetVideoManager() override { return m_pVideoManager; }
    CSaveManager* GetSaveManager() override { return m_pSaveManager; }
    CSoundManager* GetSoundManager() override { return m_pSoundManager; }
    COSManager* GetOSManager() override { return m_pOSManager; }
    CInputDeviceManager* GetInputDeviceManager() override { return m_pInputDeviceManager; }
    CDebugDrawManager* GetDebugDrawManager() override { return m_pDebugDrawManager; }
    CTrophySystem* GetTrophySystem() override { return m_pTrophySystem; }
    CSystemMessagesManager* GetSystemMessagesManager() override { return m_pSystemMessagesManager; }
    SOrvexDateTime* GetLocalDateTime() override;
    void IdleFrame() override;
    int32_t GetQuitCode() const override { return m_iQuitCode.load(); }
    void SetUnscaledTimeStep(float fDifference) override;

    // Ends the process at once, skipping every destructor: the end of the main loop, of the
    // application's Shutdown and of an immediate quit.
    static void TerminateCurrentProcess();

    // Hands every report of the 3D engine's error output (warnings, errors, fatal errors) to
    // the engine layer's report routine, where tests and a verbose run see them. Installed by
    // the application's start-up and by the engine object; it stays for the process.
    static void ForwardEngineReports();
    // Makes the engine layer's debug boxes (OrvexDrawDebugBox: tree nodes, collision volumes)
    // wireframes of the 3D engine (VisGame_cl::DrawBoundingBox). Installed by the engine
    // object, taken away by its destruction.
    static void InstallDebugBoxDrawer();
    static void RemoveDebugBoxDrawer();

    // The thread that created the engine; the idle frame runs only on it.
    DWORD GetMainThreadId() const { return m_uMainThreadId; }
    int32_t GetPauseCounter() const { return m_iPauseCounter.load(); }
    int32_t GetMuteCounter() const { return m_iMuteCounter.load(); }
    int32_t GetBusyCounter() const { return m_iBusyCounter.load(); }
    bool IsQuitDone() const { return m_bQuitDone.load(); }
    bool IsSecondaryUpdateRunning() const { return m_bSecondaryUpdateRunning.load(); }
    // Copies of the scene names stored by RequestShutdown.
    int32_t GetSceneNameCount() const;
    OrvexString GetSceneName(int32_t iIndex) const;

    // Smallest step a frame may take, s.
    static constexpr float MIN_TIME_STEP = 0.0001f;
    // Default fixed step, s.
    static constexpr float DEFAULT_FIXED_TIME_STEP = 0.1f;
    // The master volume changes by this much per second while muting or unmuting.
    static constexpr float VOLUME_FADE_RATE = 2.0f;
    // The paused image is redrawn at most this often, s (1/60).
    static constexpr float PAUSED_FRAME_INTERVAL = 0.016666668f;
    // Longest wait, ms, for a running save (busy counter) before an immediate quit.
    static constexpr int IMMEDIATE_QUIT_SAVE_WAIT_MS = 2000;

private:
    friend class COrvexEngineTestAccess;
    static void SetStepObserver(StepObserver observer);

    void CreateManagers(const IMainScreensDescriptor& descriptor);
    void DestroyManagers();
    // Ends the quit sequence once the start-up and shutdown curtain covers the screen; turns
    // a closing window into an immediate quit.
    void QuitCheck();
    void VolumeFade(float fDt);
    void DrawPausedFrame();
    // Milliseconds on the engine clock (the steady clock, or the tests' clock).
    static int64_t ClockMilliseconds();

    DWORD m_uMainThreadId;
    VSmartPtr<VisContextCamera_cl> m_spContextCamera;
    std::atomic<int32_t> m_iPauseCounter{0};
    std::atomic<int32_t> m_iBusyCounter{0};
    std::atomic<int32_t> m_iMuteCounter{0};
    OrvexString m_sDvdRoot;
    COrvexSceneManager* m_pSceneManager = nullptr;
    CFunctionCaller* m_pFunctionCaller = nullptr;
    COrvexInterfaceManager* m_pInterfaceManager = nullptr;
    std::atomic<bool> m_bQuitDone{false};
    bool m_bUseFixedTimeStep = false;
    float m_fFixedTimeStep = DEFAULT_FIXED_TIME_STEP; // s
    float m_fUnscaledTimeStep = MIN_TIME_STEP;        // s, last frame's real step
    float m_fTimeScale = 1.0f;
    bool m_bTimeScaleLocked = false;
    float m_fTotalTime = 0.0f; // s
    SOrvexDateTime m_DateTime;
    std::atomic<int32_t> m_iQuitCode{ORVEX_QUIT_NONE};
    // A fatal immediate quit's exit code (0: the quit is no failure) and reason, under
    // m_SceneNamesMutex.
    uint32_t m_uFatalExitCode = 0;
    std::string m_sFatalWhy;
    mutable std::mutex m_SceneNamesMutex;
    CVectorSimple<OrvexString> m_vSceneNames{5, 1.5f};
    CCollisions3DManager* m_pCollisionsManager = nullptr;
    CLuaScriptManager* m_pLuaScriptManager = nullptr;
    CTextManager* m_pTextManager = nullptr;
    CRenderManager* m_pRenderManager = nullptr;
    CIOManager* m_pIOManager = nullptr;
    CVideoManager* m_pVideoManager = nullptr;
    CSaveManager* m_pSaveManager = nullptr;
    CSoundManager* m_pSoundManager = nullptr;
    COSManager* m_pOSManager = nullptr;
    CInputDeviceManager* m_pInputDeviceManager = nullptr;
    CDebugDrawManager* m_pDebugDrawManager = nullptr;
    CTrophySystem* m_pTrophySystem = nullptr;
    CSystemMessagesManager* m_pSystemMessagesManager = nullptr;
    std::atomic<bool> m_bSecondaryUpdateRunning{false};
    TFunctorArrayOneArg<float> m_SecondaryUpdateFunctors{5};

    // One secondary update at a time, whichever thread runs it.
    std::recursive_mutex m_SecondaryUpdateMutex;
    int64_t m_iLastSecondaryTick = -1; // ms; < 0 until the first secondary update
    int64_t m_iLastPausedFrame = -1;   // ms; < 0 until the first idle frame
};
