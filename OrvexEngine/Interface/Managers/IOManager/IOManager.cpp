#include "OrvexEngine/Interface/Managers/IOManager/IOManager.h"

#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "OrvexEngine/Interface/Useful/Report.h"

CIOManager::CIOManager() = default;

CIOManager::~CIOManager()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (m_pCurrentCurtain)
    {
        m_pCurrentCurtain->DeInit();
        delete m_pCurrentCurtain;
        m_pCurrentCurtain = nullptr;
    }
}

void CIOManager::Update(float) {}

void CIOManager::SecondaryUpdate(float fDt)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (m_pCurrentCurtain)
        m_pCurrentCurtain->Update(fDt);
}

COverlayCurtain* CIOManager::GetCurrentCurtain() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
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
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        pPrevious = m_pCurrentCurtain;
        m_pCurrentCurtain = pCurtain;
    }
    if (!pPrevious || pPrevious == pCurtain)
        return;
    if (pPrevious->GetState() != COverlayCurtain::CURTAIN_HIDDEN)
        ORVEX_REPORT("CIOManager::ChangeIOErrorCurtain", "Can't change to new curtain, when current is not hidden !");
    pPrevious->DeInit();
    delete pPrevious;
}
