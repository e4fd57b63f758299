/*
 * Keeps one storage-error curtain and lets the secondary thread update it while another thread may
 * replace it. The lock guards the curtain pointer: an update holds it throughout, and a change
 * holds it just for the swap.
 */
#include "OrvexEngine/Interface/Managers/IOManager/IOManager.h"

#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

CIOManager::CIOManager() { InitializeCriticalSection(&m_Lock); }

CIOManager::~CIOManager()
{
    {
        // The inner block releases the lock before the critical section is deleted below.
        CCriticalSectionLock lock(m_Lock);
        if (m_pCurrentCurtain)
        {
            m_pCurrentCurtain->DeInit();
            delete m_pCurrentCurtain;
            m_pCurrentCurtain = nullptr;
        }
    }
    DeleteCriticalSection(&m_Lock);
}

void CIOManager::Update(float) {}

void CIOManager::SecondaryUpdate(float fDt)
{
    CCriticalSectionLock lock(m_Lock);
    if (m_pCurrentCurtain)
        m_pCurrentCurtain->Update(fDt);
}

COverlayCurtain* CIOManager::GetCurrentCurtain() const
{
    CCriticalSectionLock lock(m_Lock);
    return m_pCurrentCurtain;
}

void CIOManager::ChangeIOErrorCurtain(COverlayCurtain* pCurtain)
{
    if (pCurtain)
    {
        pCurtain->Init();
        pCurtain->HideImmediately();
    }
    COverlayCurtain* pPrevious = nullptr;
    {
        // Taking the lock waits for a running SecondaryUpdate to finish. After the swap later
        // updates see the new curtain, so the old one can be torn down outside the lock.
        CCriticalSectionLock lock(m_Lock);
        pPrevious = m_pCurrentCurtain;
        m_pCurrentCurtain = pCurtain;
    }
    if (!pPrevious || pPrevious == pCurtain)
        return;
    // A curtain still showing is reported, but the change goes ahead and deletes it.
    if (pPrevious->GetState() != COverlayCurtain::CURTAIN_HIDDEN)
        ORVEX_REPORT("CIOManager::ChangeIOErrorCurtain", "Can't change to new curtain, when current is not hidden !");
    pPrevious->DeInit();
    delete pPrevious;
}

void CIOManager::ShowErrorScreen(int32_t iKind)
{
    m_iShownErrorScreen = iKind;
    OrvexRunLog("storage error screen %d", static_cast<int>(iKind));
}
