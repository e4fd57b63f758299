// The scene manager: owns the current scene, the queue of scenes that run one after another and
// the curtain that covers the screen while one scene is torn down and the next one is built.
// A change goes: the curtain fades in; once it covers, the old scene is released with the
// engine paused (DeInit, deletion, purge of the 3D engine's unreferenced resources), the next
// scene is initialised, and the curtain uncovers in the fourth update counting the one in which
// the scene started. Update, Render, the scene changes and the curtain changes run on the main
// thread; UpdateCurtain on the engine's secondary thread (serialised with every replacement or
// deletion of a curtain by the curtain lock).
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Win32/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class COrvexScene;
class COverlayCurtain;
class CSceneConfigurationMenu;
class CSceneDebugScreenConsole;
class CStartupShutdownCourtain;

// What a scene change needs of the 3D engine; the engine object's implementation supplies it.
// Without it (a manager on its own) these steps do nothing.
class ISceneManagerEngineServices
{
public:
    virtual ~ISceneManagerEngineServices() = default;
    // Stores the visibility collectors the 3D objects' was-visible test uses; once per frame.
    virtual void RefreshVisibilityCollectors() = 0;
    // Lets go of the engine resources nothing references any more; returns how many went.
    virtual int PurgeUnusedResources() = 0;
};

class COrvexSceneManager
{
public:
    enum ESceneEvent : int32_t
    {
        SE_BEFORE_INIT = 0,
        SE_AFTER_INIT = 1,
        SE_BEFORE_DEINIT = 2,
        SE_AFTER_DEINIT = 3,
    };

    // Updates counted from a scene's start until the curtain uncovers, the start included.
    static constexpr int32_t REVEAL_COUNTDOWN = 4;
    // First capacity of the scene queue.
    static constexpr int SCENE_QUEUE_CAPACITY = 5;

    COrvexSceneManager();
    // Tears down the current and releasing scene and deletes the curtains, the queued scenes,
    // a next scene that never started and the debug console.
    virtual ~COrvexSceneManager();
    COrvexSceneManager(const COrvexSceneManager&) = delete;
    COrvexSceneManager& operator=(const COrvexSceneManager&) = delete;

    // Set by ShowCurtain; game code reads it to learn whether a requested curtain is up.
    bool m_bCurtainRequested = false;
    // Switch the engine's fixed time step on while a requested curtain covers the screen.
    bool m_bFixedStepWhenCovered = false;

    // The running scene, or null; no lock.
    COrvexScene* GetCurrentScene() const { return m_pCurrentScene.load(); }
    // The scene replaced and waiting for the curtain to cover, or null.
    COrvexScene* GetReleasingScene() const { return m_pReleasingScene; }
    // The scene to start, or null.
    COrvexScene* GetNextScene() const { return m_pNextScene; }

    // The curtain of scene changes; reports "Scene curtain is not set !" when none is set.
    COverlayCurtain* GetCurrentCurtain() const;
    // A curtain waiting for the current one to be hidden, or null.
    COverlayCurtain* GetPendingCurtain() const;
    // Takes the curtain (owned from now on; null is refused). A curtain already waiting is
    // deleted. While the current curtain is not hidden the new one waits; otherwise it is
    // initialised, hidden at once and made current, and the old one is de-initialised and
    // deleted.
    void SetCurtain(COverlayCurtain* pCurtain);
    // The start-up and shutdown curtain, created (shown) on the first call from either thread.
    CStartupShutdownCourtain* GetStartupShutdownCurtain();
    // A scene or script asks the curtain to cover (true) or uncover (false) the screen
    // outside a scene change.
    void ShowCurtain(bool bShow);

    // Makes the scene (owned from now on) the next one and begins the change: the current
    // scene is replaced and the curtain fades in. A next scene that had not started yet is
    // displaced and deleted unstarted. The first call allows the engine to render. No scene,
    // the current scene and the scene being released are refused with a report.
    void ChangeScene(COrvexScene* pScene);
    // Appends the scene (owned from now on) at the back of the queue; no lock.
    void EnqueueScene(COrvexScene* pScene);
    // Changes to the front scene of the queue; with an empty queue reports "There is no
    // enqueued scene to load !" and changes nothing.
    void ChangeToNextEnqueuedScene();
    int GetEnqueuedScenesCount() const { return m_vSceneQueue.GetCount(); }

    // Main thread, once per engine frame: debug console, visibility collectors, cover mode,
    // waiting curtain, release, start, reveal, then the current scene's OnNextFrame.
    void Update(float fDt);
    // Secondary thread: the current curtain's Update when there is one.
    void UpdateCurtain(float fDt);
    // Either thread: the current curtain moves on by the engine clock's time (ms) since it last
    // moved on, whichever thread moved it; the first call, and a call while bHeld (the curtain
    // stands still), move it by 0. So the main frames and the secondary thread both drive it
    // without counting any time twice, and a curtain fades in the frames' time even where those
    // run faster than the secondary thread ticks.
    void AdvanceCurtainToClock(int64_t iNowMs, bool bHeld);
    // Before the 3D engine renders screen viewport iScreenIndex: the render delegate, then the
    // current scene's Render under the scene lock.
    void Render(int32_t iScreenIndex);
    // The application's shutdown: de-initialises and deletes the current and the releasing
    // scene; no scene events.
    void DestroyScenes();

    // Frames left before the curtain uncovers a started scene.
    int32_t GetRevealCountdown() const { return m_iRevealCountdown; }
    // Fired with the screen index by Render.
    TFunctorArrayOneArg<int>& GetRenderDelegate() { return m_RenderDelegate; }
    // Fired around every scene start and release.
    TFunctorArrayOneArg<ESceneEvent>& GetSceneEventDelegate() { return m_SceneEventDelegate; }

    // Debug set-ups only: a configuration menu that, while open, withholds OnNextFrame from
    // the current scene (not owned), and a console updated every frame (owned).
    void SetConfigurationMenu(CSceneConfigurationMenu* pMenu) { m_pConfigurationMenu = pMenu; }
    CSceneConfigurationMenu* GetConfigurationMenu() const { return m_pConfigurationMenu; }
    void SetDebugScreenConsole(CSceneDebugScreenConsole* pConsole);
    CSceneDebugScreenConsole* GetDebugScreenConsole() const { return m_pDebugScreenConsole; }

    // Installed by the engine object (not owned).
    void SetEngineServices(ISceneManagerEngineServices* pServices) { m_pEngineServices = pServices; }

private:
    void UpdateCoverMode();
    void UpdatePendingCurtain();
    void UpdateSceneRelease();
    void UpdateSceneStart();
    void UpdateRevealCountdown();
    // Makes the curtain current (Init, HideImmediately) and de-initialises and deletes the old
    // one; under the curtain lock.
    void ReplaceCurtain(COverlayCurtain* pCurtain);
    // The current curtain's state, 0 (and a report) without one.
    int32_t CurrentCurtainState() const;
    // DeInit and deletion of the releasing scene, unless a release is in progress.
    void DestroyReleasingScene();
    void FireSceneEvent(ESceneEvent eEvent) { m_SceneEventDelegate.Fire(eEvent); }

    bool m_bSavedUseFixedStep = false;
    CVectorSimple<COrvexScene*> m_vSceneQueue{SCENE_QUEUE_CAPACITY, 1.5f}; // owned
    // Serialises the secondary thread's curtain update with every replacement and deletion
    // of a curtain.
    mutable std::recursive_mutex m_CurtainMutex;
    COverlayCurtain* m_pCurrentCurtain = nullptr;   // owned
    COverlayCurtain* m_pPendingCurtain = nullptr;   // owned; never initialised
    int64_t m_iCurtainClockMs = -1;                 // under the curtain lock: when it last moved on
    std::atomic<COrvexScene*> m_pCurrentScene{nullptr}; // owned
    COrvexScene* m_pReleasingScene = nullptr;       // owned
    COrvexScene* m_pNextScene = nullptr;            // owned
    CRITICAL_SECTION m_ReleaseLock;                 // guards the releasing scene
    bool m_bReleaseInProgress = false;
    CRITICAL_SECTION m_SceneLock;                   // guards the current scene
    CSceneConfigurationMenu* m_pConfigurationMenu = nullptr; // not owned
    std::mutex m_StartupCurtainMutex;               // guards the creation of the start-up curtain
    std::atomic<CStartupShutdownCourtain*> m_pStartupShutdownCurtain{nullptr}; // owned
    int32_t m_iRevealCountdown = 0;
    TFunctorArrayOneArg<int> m_RenderDelegate;
    TFunctorArrayOneArg<ESceneEvent> m_SceneEventDelegate;
    CSceneDebugScreenConsole* m_pDebugScreenConsole = nullptr; // owned
    ISceneManagerEngineServices* m_pEngineServices = nullptr;  // not owned
};
