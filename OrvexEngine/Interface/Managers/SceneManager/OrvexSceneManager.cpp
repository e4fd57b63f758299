/*
 * Runs one current scene and changes it behind an overlay curtain. ChangeScene only books the
 * change: the current scene moves to the releasing slot, the curtain fades in and the successor
 * waits in the next slot. Later Update calls release the old scene once the curtain covers, start
 * the new one and, after a countdown, fade the curtain out. The manager owns the scenes and
 * curtains handed to it. Where the scene lock and the curtain mutex are nested, the scene lock is
 * taken first.
 */
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"

#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SceneConfigurationMenu.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugScreenConsole.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>

namespace
{
// Raises the engine's pause counter for the life of a scope (nothing without an engine).
class CPauseScope
{
public:
    CPauseScope() : m_pEngine(GetOrvexEngine())
    {
        if (m_pEngine)
            m_pEngine->Pause();
    }
    ~CPauseScope()
    {
        if (m_pEngine)
            m_pEngine->Unpause();
    }
    CPauseScope(const CPauseScope&) = delete;
    CPauseScope& operator=(const CPauseScope&) = delete;

private:
    // Kept from construction, so the destructor unpauses the same engine that was paused.
    COrvexEngine* m_pEngine;
};

void ReportNoCurtain(const char* szMethod) { ORVEX_REPORT(szMethod, "Scene curtain is not set !"); }
} // namespace

COrvexSceneManager::COrvexSceneManager()
{
    InitializeCriticalSection(&m_ReleaseLock);
    InitializeCriticalSection(&m_SceneLock);
}

COrvexSceneManager::~COrvexSceneManager()
{
    delete m_pDebugScreenConsole;
    m_pDebugScreenConsole = nullptr;
    {
        CCriticalSectionLock lock(m_SceneLock);
        if (COrvexScene* pScene = m_pCurrentScene.load())
        {
            COrvexEngine* pEngine = GetOrvexEngine();
            if (CDebugDrawManager* pDebugDraw = pEngine ? pEngine->GetDebugDrawManager() : nullptr)
                pDebugDraw->RemoveAll();
            pScene->DeInit();
            delete pScene;
            m_pCurrentScene.store(nullptr);
        }
    }
    DestroyReleasingScene();
    // A scene that never started and the queued ones were never initialised.
    delete m_pNextScene;
    m_pNextScene = nullptr;
    for (int i = 0; i < m_vSceneQueue.GetCount(); ++i)
        delete m_vSceneQueue[i];
    m_vSceneQueue.Clear();
    {
        std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
        if (m_pCurrentCurtain)
        {
            m_pCurrentCurtain->DeInit();
            delete m_pCurrentCurtain;
            m_pCurrentCurtain = nullptr;
        }
        // A pending curtain gets no DeInit, because Init is called only when ReplaceCurtain
        // installs it.
        delete m_pPendingCurtain;
        m_pPendingCurtain = nullptr;
    }
    delete m_pStartupShutdownCurtain.exchange(nullptr);
    // The locks go last: the teardown above, DestroyReleasingScene included, still enters them.
    DeleteCriticalSection(&m_SceneLock);
    DeleteCriticalSection(&m_ReleaseLock);
}

// Takes ownership of the console and deletes the previous one; null just removes it. Setting the
// same console again must do nothing, or the one being kept would be deleted.
void COrvexSceneManager::SetDebugScreenConsole(CSceneDebugScreenConsole* pConsole)
{
    if (pConsole == m_pDebugScreenConsole)
        return;
    delete m_pDebugScreenConsole;
    m_pDebugScreenConsole = pConsole;
}

void COrvexSceneManager::Update(float fDt)
{
    if (m_pDebugScreenConsole)
        m_pDebugScreenConsole->Update(fDt);
    if (m_pEngineServices)
        m_pEngineServices->RefreshVisibilityCollectors();
    // The order matters: release comes before start, so once the curtain covers, the old scene is
    // deleted and the next one initialised within a single Update.
    UpdateCoverMode();
    UpdatePendingCurtain();
    UpdateSceneRelease();
    UpdateSceneStart();
    UpdateRevealCountdown();

    // The scene may call ChangeScene from its own OnNextFrame, which enters this lock again on the
    // same thread. That call only moves the scene to the releasing slot; the deletion waits for a
    // later Update, so the scene outlives its own frame.
    CCriticalSectionLock lock(m_SceneLock);
    COrvexScene* pScene = m_pCurrentScene.load();
    if (pScene && (!m_pConfigurationMenu || !m_pConfigurationMenu->IsOpen()))
        pScene->OnNextFrame(fDt);
}

void COrvexSceneManager::UpdateCurtain(float fDt)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (m_pCurrentCurtain)
        m_pCurrentCurtain->Update(fDt);
}

// Drives the curtain from an absolute millisecond clock instead of a frame time. With a last
// reading of 1000, a call with 1016 advances it by 0.016 s; a following 990 advances it by 0 and
// leaves the clock at 1016. A negative last reading means there is nothing to measure from yet.
void COrvexSceneManager::AdvanceCurtainToClock(int64_t iNowMs, bool bHeld)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    const int64_t iLastMs = m_iCurtainClockMs;
    // The clock moves on even while held, so the held time is not made up in one jump afterwards.
    m_iCurtainClockMs = std::max(iNowMs, iLastMs);
    const bool bMoves = !bHeld && iLastMs >= 0 && iNowMs > iLastMs;
    if (m_pCurrentCurtain)
        m_pCurrentCurtain->Update(bMoves ? static_cast<float>(iNowMs - iLastMs) * 0.001f : 0.0f);
}

void COrvexSceneManager::Render(int32_t iScreenIndex)
{
    // Fires before the scene lock is taken, and also while no scene is current.
    m_RenderDelegate.Fire(iScreenIndex);
    CCriticalSectionLock lock(m_SceneLock);
    if (COrvexScene* pScene = m_pCurrentScene.load())
        pScene->Render(iScreenIndex);
}

// Takes ownership of the scene. If no scene is current because an earlier change is still waiting,
// the releasing scene stays as it is and only the successor is replaced.
void COrvexSceneManager::ChangeScene(COrvexScene* pScene)
{
    // The scene that runs (or is being released) would be deleted before it is started again,
    // and no scene would leave the screen with nothing to start.
    if (!pScene)
    {
        ORVEX_REPORT("COrvexSceneManager::ChangeScene", "No scene to change to; the current scene stays !");
        return;
    }
    if (pScene == m_pCurrentScene.load() || pScene == m_pReleasingScene)
    {
        ORVEX_REPORT("COrvexSceneManager::ChangeScene", "Scene %s is already the current scene; nothing changes !",
                     pScene->GetName());
        return;
    }
    GetOrvexFrameFlags().m_bRenderingAllowed.store(true);
    {
        CCriticalSectionLock lock(m_SceneLock);
        if (COrvexScene* pCurrent = m_pCurrentScene.load())
        {
            m_pReleasingScene = pCurrent;
            m_pCurrentScene.store(nullptr);
            std::lock_guard<std::recursive_mutex> curtainLock(m_CurtainMutex);
            if (m_pCurrentCurtain)
                m_pCurrentCurtain->FadeIn();
            else
                ReportNoCurtain("COrvexSceneManager::ChangeScene");
        }
    }
    // A scene displaced before it started was never initialised.
    if (m_pNextScene && m_pNextScene != pScene)
        delete m_pNextScene;
    // Asking again for the scene that already waits is harmless: the check above spares it from
    // deletion.
    m_pNextScene = pScene;
}

void COrvexSceneManager::EnqueueScene(COrvexScene* pScene)
{
    if (!pScene)
    {
        ORVEX_REPORT("COrvexSceneManager::EnqueueScene", "No scene to enqueue !");
        return;
    }
    // Owned from here on; the destructor deletes whatever is still queued.
    m_vSceneQueue.PushBack(pScene);
}

void COrvexSceneManager::ChangeToNextEnqueuedScene()
{
    if (m_vSceneQueue.IsEmpty())
    {
        ORVEX_REPORT("COrvexSceneManager::ChangeToNextEnqueuedScene", "There is no enqueued scene to load !");
        return;
    }
    COrvexScene* pScene = m_vSceneQueue[0];
    // Removed before the change so that the scene has one owner; left in the queue, it would be
    // deleted a second time by the destructor. The ordered removal keeps first in, first out.
    m_vSceneQueue.RemoveAtOrdered(0);
    ChangeScene(pScene);
}

void COrvexSceneManager::UpdateSceneRelease()
{
    CCriticalSectionLock lock(m_ReleaseLock);
    // The releasing scene is tested first, so a missing curtain is not reported on frames that
    // have nothing to release.
    if (!m_pReleasingScene || m_bReleaseInProgress || CurrentCurtainState() != COverlayCurtain::CURTAIN_COVERING)
        return;
    // The lock does not stop the same thread from entering again. The flag does: a listener or
    // DeInit that reaches DestroyReleasingScene returns there instead of deleting the scene twice.
    m_bReleaseInProgress = true;
    {
        CPauseScope pause;
        OrvexRunLog("scene %s released behind the curtain", m_pReleasingScene->GetName());
        FireSceneEvent(SE_BEFORE_DEINIT);
        m_pReleasingScene->DeInit();
        FireSceneEvent(SE_AFTER_DEINIT);
        delete m_pReleasingScene;
        m_pReleasingScene = nullptr;
        if (m_pEngineServices)
        {
            // Purged only after the delete, when resources held by the old scene alone have lost
            // their last user.
            const int iPurged = m_pEngineServices->PurgeUnusedResources();
            OrvexRunLog("%d unreferenced engine resources purged", iPurged);
        }
    }
    m_bReleaseInProgress = false;
}

void COrvexSceneManager::UpdateSceneStart()
{
    if (!m_pNextScene)
        return;
    // With nothing to release, as for the very first scene, the start does not wait for the
    // curtain.
    if (m_pReleasingScene && CurrentCurtainState() != COverlayCurtain::CURTAIN_COVERING)
        return;
    CPauseScope pause;
    // Taken before Init, so that a scene asking for its successor from Init keeps it.
    COrvexScene* pScene = m_pNextScene;
    m_pNextScene = nullptr;
    {
        // Made current before Init, so a ChangeScene called from Init finds this scene and books
        // its release. The lock is dropped again before Init runs.
        CCriticalSectionLock lock(m_SceneLock);
        m_pCurrentScene.store(pScene);
    }
    FireSceneEvent(SE_BEFORE_INIT);
    pScene->Init();
    FireSceneEvent(SE_AFTER_INIT);
    // UpdateRevealCountdown runs later in the same Update and already takes one off: a count of 3
    // would reach 0 two Updates after this one.
    m_iRevealCountdown = REVEAL_COUNTDOWN;
    OrvexRunLog("scene %s started", pScene->GetName());
}

void COrvexSceneManager::UpdateRevealCountdown()
{
    // 0 means idle. If the scene leaves during the countdown, the count stands still until the
    // next start sets it afresh.
    if (!m_pCurrentScene.load() || m_iRevealCountdown == 0)
        return;
    if (--m_iRevealCountdown != 0)
        return;
    GetStartupShutdownCurtain()->Show(false);
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (m_pCurrentCurtain)
    {
        OrvexRunLog("the curtain uncovers scene %s", m_pCurrentScene.load()->GetName());
        m_pCurrentCurtain->FadeOut();
    }
    else
        ReportNoCurtain("COrvexSceneManager::UpdateRevealCountdown");
}

// Switches rendering off while a curtain requested through ShowCurtain covers the screen, and back
// on as soon as either condition ends. A scene change alone does not set the request, so it does
// not switch rendering off.
void COrvexSceneManager::UpdateCoverMode()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (!pEngine)
        return;
    if (m_bCurtainRequested && CurrentCurtainState() == COverlayCurtain::CURTAIN_COVERING)
    {
        // Acts only on the transition. Saving again on the next frame would store the forced fixed
        // step over the user's setting, and uncovering would then restore the wrong value.
        if (pEngine->IsRenderingEnabled())
        {
            pEngine->SetRenderingEnabled(false);
            m_bSavedUseFixedStep = pEngine->GetUseFixedTimeStep();
            if (m_bFixedStepWhenCovered)
                pEngine->SetUseFixedTimeStep(true);
        }
    }
    else if (!pEngine->IsRenderingEnabled())
    {
        pEngine->SetRenderingEnabled(true);
        pEngine->SetUseFixedTimeStep(m_bSavedUseFixedStep);
    }
}

void COrvexSceneManager::ShowCurtain(bool bShow)
{
    // Recorded even when no curtain is set, so UpdateCoverMode still honours the request once a
    // curtain covers.
    m_bCurtainRequested = bShow;
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (!m_pCurrentCurtain)
    {
        ReportNoCurtain("COrvexSceneManager::ShowCurtain");
        return;
    }
    if (bShow)
        m_pCurrentCurtain->FadeIn();
    else
        m_pCurrentCurtain->FadeOut();
}

// Takes ownership. The new curtain is installed at once if none is set or the current one is
// hidden; otherwise it waits for UpdatePendingCurtain, since a swap in view would uncover the
// screen abruptly.
void COrvexSceneManager::SetCurtain(COverlayCurtain* pCurtain)
{
    if (!pCurtain)
    {
        ORVEX_REPORT("COrvexSceneManager::SetCurtain", "No curtain to set !");
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // Only one curtain can wait; a newer one displaces it.
    delete m_pPendingCurtain;
    m_pPendingCurtain = nullptr;
    if (m_pCurrentCurtain && m_pCurrentCurtain->GetState() != COverlayCurtain::CURTAIN_HIDDEN)
    {
        m_pPendingCurtain = pCurtain;
        return;
    }
    ReplaceCurtain(pCurtain);
}

void COrvexSceneManager::UpdatePendingCurtain()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (!m_pPendingCurtain)
        return;
    if (m_pCurrentCurtain && m_pCurrentCurtain->GetState() != COverlayCurtain::CURTAIN_HIDDEN)
        return;
    COverlayCurtain* pCurtain = m_pPendingCurtain;
    m_pPendingCurtain = nullptr;
    ReplaceCurtain(pCurtain);
}

// Both callers hold the curtain mutex. The new curtain is initialised and hidden before it becomes
// current, and the old one is torn down last.
void COrvexSceneManager::ReplaceCurtain(COverlayCurtain* pCurtain)
{
    pCurtain->Init();
    pCurtain->HideImmediately();
    COverlayCurtain* pOld = m_pCurrentCurtain;
    m_pCurrentCurtain = pCurtain;
    if (pOld)
    {
        pOld->DeInit();
        delete pOld;
    }
}

int32_t COrvexSceneManager::CurrentCurtainState() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (!m_pCurrentCurtain)
    {
        ReportNoCurtain("COrvexSceneManager::CurrentCurtainState");
        return 0;
    }
    return m_pCurrentCurtain->GetState();
}

// The lock ends with the call, and the manager keeps ownership: the pointer is good only until the
// curtain is replaced.
COverlayCurtain* COrvexSceneManager::GetCurrentCurtain() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (!m_pCurrentCurtain)
        ReportNoCurtain("COrvexSceneManager::GetCurrentCurtain");
    return m_pCurrentCurtain;
}

COverlayCurtain* COrvexSceneManager::GetPendingCurtain() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_pPendingCurtain;
}

CStartupShutdownCourtain* COrvexSceneManager::GetStartupShutdownCurtain()
{
    CStartupShutdownCourtain* pCurtain = m_pStartupShutdownCurtain.load();
    if (pCurtain)
        return pCurtain;
    std::lock_guard<std::mutex> lock(m_StartupCurtainMutex);
    // Read again under the mutex, since another thread may have created the curtain between the
    // first read and the lock; without this, two could be made.
    pCurtain = m_pStartupShutdownCurtain.load();
    if (!pCurtain)
    {
        pCurtain = new CStartupShutdownCourtain;
        m_pStartupShutdownCurtain.store(pCurtain);
    }
    return pCurtain;
}

// Tears down the current and the releasing scene at once, without waiting for the curtain or
// firing scene events. The next scene and the queue are kept.
void COrvexSceneManager::DestroyScenes()
{
    {
        CCriticalSectionLock lock(m_SceneLock);
        if (COrvexScene* pScene = m_pCurrentScene.load())
        {
            pScene->DeInit();
            delete pScene;
            m_pCurrentScene.store(nullptr);
        }
    }
    DestroyReleasingScene();
}

void COrvexSceneManager::DestroyReleasingScene()
{
    CCriticalSectionLock lock(m_ReleaseLock);
    // A release already under way finishes the job itself.
    if (m_bReleaseInProgress || !m_pReleasingScene)
        return;
    m_bReleaseInProgress = true;
    m_pReleasingScene->DeInit();
    delete m_pReleasingScene;
    m_pReleasingScene = nullptr;
    m_bReleaseInProgress = false;
}
