// The scene manager: owns the current scene, the queue of scenes to run one after another, the
// curtain that covers scene changes and the start-up and shutdown curtain. Update, Render and
// the scene changes run on the main thread; UpdateCurtain on the engine's secondary thread.
#pragma once

#include "Platform/Win32/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

class COrvexScene;
class COverlayCurtain;
class CStartupShutdownCourtain;

class COrvexSceneManager
{
public:
    COrvexSceneManager();
    virtual ~COrvexSceneManager();
    COrvexSceneManager(const COrvexSceneManager&) = delete;
    COrvexSceneManager& operator=(const COrvexSceneManager&) = delete;

    // Main thread, once per engine frame: the scene changes (a waiting curtain takes over once
    // the current one is hidden), then the current scene's OnNextFrame.
    void Update(float fDt);
    // Secondary thread: the current curtain's Update when there is one.
    void UpdateCurtain(float fDt);
    // Before the 3D engine renders screen viewport iScreenIndex (1 to 16): the current scene's
    // Render under the scene lock.
    void Render(int32_t iScreenIndex);

    // The running scene, or null; no lock.
    COrvexScene* GetCurrentScene() const { return m_pCurrentScene; }
    // Makes the scene (owned from now on) the next one: at the start of the next Update the
    // current scene is released (DeInit, deleted) and the new one started (Init). A scene asked
    // for before and not yet started is deleted. A scene may ask for its own successor from
    // inside its OnNextFrame: it is released only after that frame.
    void ChangeScene(COrvexScene* pScene);
    // Queues the scene (owned from now on) behind the scenes queued before it.
    void EnqueueScene(COrvexScene* pScene);
    // Changes to the first queued scene; with an empty queue reports "There is no enqueued scene
    // to load !" and the current scene stays.
    void ChangeToNextEnqueuedScene();
    int GetEnqueuedScenesCount() const;
    // The curtain of scene changes; reports when none is set.
    COverlayCurtain* GetCurrentCurtain() const;
    // Takes the curtain (owned from now on). While the current curtain is not hidden the new
    // one waits (a curtain already waiting is deleted); otherwise it is initialised, hidden at
    // once and made current, and the old one is de-initialised and deleted.
    void SetCurtain(COverlayCurtain* pCurtain);
    // The start-up and shutdown curtain, created (shown) on first use from either thread.
    CStartupShutdownCourtain* GetStartupShutdownCurtain();

private:
    // Makes the curtain current (Init, HideImmediately) and deletes the old one.
    void ReplaceCurtain(COverlayCurtain* pCurtain);
    // The waiting curtain takes over once the current one is hidden.
    void UpdatePendingCurtain();
    // The scene asked for replaces the current one.
    void StartNextScene();

    // Serialises the curtain's replacement with the secondary thread's UpdateCurtain.
    std::recursive_mutex m_CurtainMutex;
    COverlayCurtain* m_pCurrentCurtain = nullptr; // owned
    COverlayCurtain* m_pPendingCurtain = nullptr; // owned; never initialised
    COrvexScene* m_pCurrentScene = nullptr;       // owned
    COrvexScene* m_pNextScene = nullptr;          // owned; started at the next Update
    std::deque<COrvexScene*> m_EnqueuedScenes;    // owned; guarded by the scene lock
    mutable CRITICAL_SECTION m_SceneLock;         // guards the current, next and queued scenes
    std::mutex m_StartupCurtainMutex;             // guards the creation of the start-up curtain
    std::atomic<CStartupShutdownCourtain*> m_pStartupShutdownCurtain{nullptr}; // owned
};
