#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"

#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "OrvexEngine/Interface/Useful/Report.h"

COrvexSceneManager::COrvexSceneManager() { InitializeCriticalSection(&m_SceneLock); }

COrvexSceneManager::~COrvexSceneManager()
{
    {
        CCriticalSectionLock lock(m_SceneLock);
        if (m_pCurrentScene)
        {
            m_pCurrentScene->DeInit();
            delete m_pCurrentScene;
            m_pCurrentScene = nullptr;
        }
        delete m_pNextScene;
        m_pNextScene = nullptr;
        for (COrvexScene* pScene : m_EnqueuedScenes)
            delete pScene;
        m_EnqueuedScenes.clear();
    }
    if (m_pCurrentCurtain)
    {
        m_pCurrentCurtain->DeInit();
        delete m_pCurrentCurtain;
        m_pCurrentCurtain = nullptr;
    }
    delete m_pPendingCurtain;
    m_pPendingCurtain = nullptr;
    delete m_pStartupShutdownCurtain.exchange(nullptr);
    DeleteCriticalSection(&m_SceneLock);
}

void COrvexSceneManager::Update(float fDt)
{
    UpdatePendingCurtain();
    CCriticalSectionLock lock(m_SceneLock);
    StartNextScene();
    if (m_pCurrentScene)
        m_pCurrentScene->OnNextFrame(fDt);
}

void COrvexSceneManager::StartNextScene()
{
    if (!m_pNextScene)
        return;
    COrvexScene* pOld = m_pCurrentScene;
    m_pCurrentScene = nullptr;
    if (pOld)
    {
        pOld->DeInit();
        delete pOld;
    }
    m_pCurrentScene = m_pNextScene;
    m_pNextScene = nullptr;
    m_pCurrentScene->Init();
}

void COrvexSceneManager::ChangeScene(COrvexScene* pScene)
{
    CCriticalSectionLock lock(m_SceneLock);
    if (m_pNextScene != pScene)
        delete m_pNextScene;
    m_pNextScene = pScene;
}

void COrvexSceneManager::EnqueueScene(COrvexScene* pScene)
{
    if (!pScene)
        return;
    CCriticalSectionLock lock(m_SceneLock);
    m_EnqueuedScenes.push_back(pScene);
}

void COrvexSceneManager::ChangeToNextEnqueuedScene()
{
    CCriticalSectionLock lock(m_SceneLock);
    if (m_EnqueuedScenes.empty())
    {
        ORVEX_REPORT("COrvexSceneManager::ChangeToNextEnqueuedScene", "There is no enqueued scene to load !");
        return;
    }
    COrvexScene* pScene = m_EnqueuedScenes.front();
    m_EnqueuedScenes.pop_front();
    ChangeScene(pScene);
}

int COrvexSceneManager::GetEnqueuedScenesCount() const
{
    CCriticalSectionLock lock(m_SceneLock);
    return static_cast<int>(m_EnqueuedScenes.size());
}

void COrvexSceneManager::UpdateCurtain(float fDt)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (m_pCurrentCurtain)
        m_pCurrentCurtain->Update(fDt);
}

void COrvexSceneManager::SetCurtain(COverlayCurtain* pCurtain)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    delete m_pPendingCurtain;
    m_pPendingCurtain = nullptr;
    if (m_pCurrentCurtain && m_pCurrentCurtain->GetState() != COverlayCurtain::CURTAIN_HIDDEN)
    {
        m_pPendingCurtain = pCurtain;
        return;
    }
    ReplaceCurtain(pCurtain);
}

void COrvexSceneManager::ReplaceCurtain(COverlayCurtain* pCurtain)
{
    if (pCurtain)
    {
        pCurtain->Init();
        pCurtain->HideImmediately();
    }
    COverlayCurtain* pOld = m_pCurrentCurtain;
    m_pCurrentCurtain = pCurtain;
    if (pOld)
    {
        pOld->DeInit();
        delete pOld;
    }
}

void COrvexSceneManager::UpdatePendingCurtain()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (!m_pPendingCurtain || (m_pCurrentCurtain && m_pCurrentCurtain->GetState() != COverlayCurtain::CURTAIN_HIDDEN))
        return;
    COverlayCurtain* pCurtain = m_pPendingCurtain;
    m_pPendingCurtain = nullptr;
    ReplaceCurtain(pCurtain);
}

void COrvexSceneManager::Render(int32_t iScreenIndex)
{
    CCriticalSectionLock lock(m_SceneLock);
    if (m_pCurrentScene)
        m_pCurrentScene->Render(iScreenIndex);
}

COverlayCurtain* COrvexSceneManager::GetCurrentCurtain() const
{
    if (!m_pCurrentCurtain)
        ORVEX_REPORT("COrvexSceneManager::GetCurrentCurtain", "Scene curtain is not set !");
    return m_pCurrentCurtain;
}

CStartupShutdownCourtain* COrvexSceneManager::GetStartupShutdownCurtain()
{
    CStartupShutdownCourtain* pCurtain = m_pStartupShutdownCurtain.load();
    if (pCurtain)
        return pCurtain;
    std::lock_guard<std::mutex> lock(m_StartupCurtainMutex);
    pCurtain = m_pStartupShutdownCurtain.load();
    if (!pCurtain)
    {
        pCurtain = new CStartupShutdownCourtain;
        m_pStartupShutdownCurtain.store(pCurtain);
    }
    return pCurtain;
}
