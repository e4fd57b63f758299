/*
 * Keeps the registered 2D drawables in one priority list per screen and draws them screen by
 * screen. AddDrawable and RemoveDrawable file a drawable under the screens it names. Render
 * publishes each screen's 2D interface and index before it calls the drawables, which reach that
 * interface through GetCurrent2DInterface. One process-wide lock is shared by the lists and the
 * drawing loop.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Renderer.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/RenderManagerImpl.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Drawable2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"

#include <atomic>

namespace
{
std::atomic<IVRender2DInterface*> g_pCurrent2DInterface{nullptr};

bool IsListedScreen(int iScreen) { return iScreen >= 0 && iScreen < CRenderer::SCREEN_LIST_COUNT; }
} // namespace

// The static's initialiser runs once even when several threads call first, so no caller gets the
// lock before it is initialised.
CRITICAL_SECTION& CRenderer::Get2DLock()
{
    // Never destroyed: drawables owned by static objects may unregister at exit.
    static CRITICAL_SECTION* s_pLock = [] {
        CRITICAL_SECTION* pLock = new CRITICAL_SECTION;
        InitializeCriticalSection(pLock);
        return pLock;
    }();
    return *s_pLock;
}

IVRender2DInterface* CRenderer::GetCurrent2DInterface() { return g_pCurrent2DInterface.load(); }

CRenderer* CRenderer::GetEngineRenderer()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    return pRenderManager ? pRenderManager->GetRenderer() : nullptr;
}

CRenderer::CRenderer(CRenderManager& renderManager) : m_RenderManager(renderManager)
{
    for (OrvexPriorityQueue*& pList : m_apLists)
        pList = new OrvexPriorityQueue(5, &Get2DLock());
    m_vDefaultScreens.PushBack(0);
}

CRenderer::~CRenderer()
{
    CCriticalSectionLock lock(Get2DLock());
    for (OrvexPriorityQueue*& pList : m_apLists)
    {
        // Each pass takes out the last entry, so the count falls to zero and the loop ends.
        while (pList->GetCount() > 0)
            pList->Remove(pList->GetAt(pList->GetCount() - 1));
        delete pList;
        pList = nullptr;
    }
}

void CRenderer::AddDrawable(CDrawable2D* pDrawable)
{
    if (!pDrawable)
        return;
    CCriticalSectionLock lock(Get2DLock());
    for (int iScreen : pDrawable->GetScreens())
        if (IsListedScreen(iScreen))
            m_apLists[iScreen]->Insert(pDrawable);
}

// Goes by the screens the drawable names now: its screen list must still be the one it was added
// with, or an entry stays behind. With screens 0, 2 and 7, lists 0 and 2 are searched and 7 is
// skipped.
void CRenderer::RemoveDrawable(CDrawable2D* pDrawable)
{
    if (!pDrawable)
        return;
    CCriticalSectionLock lock(Get2DLock());
    for (int iScreen : pDrawable->GetScreens())
        if (IsListedScreen(iScreen))
            m_apLists[iScreen]->Remove(pDrawable);
}

void CRenderer::Render()
{
    const int32_t iPreviousScreen = m_RenderManager.GetCurrentScreenIndex();
    CRenderManagerImpl* pImpl = m_RenderManager.GetImpl();
    // With the four-player layout this runs 4, 3, 2, 1, 0, so the whole window's 2D lands on top
    // of the players' views.
    for (int32_t iScreen = m_RenderManager.GetScreenViewportCount() - 1; iScreen >= 0; --iScreen)
    {
        if (!IsListedScreen(iScreen))
            continue;
        const SScreenViewport* pViewport = m_RenderManager.GetScreenViewport(iScreen);
        IVRender2DInterface* p2D = pImpl->BeginScreen2D(*pViewport);
        g_pCurrent2DInterface.store(p2D);
        m_RenderManager.SetCurrentScreenIndex(iScreen);
        {
            // Taken anew for each screen and held over its loop, so no other thread can change the
            // list between the count and the last draw.
            CCriticalSectionLock lock(Get2DLock());
            const OrvexPriorityQueue& list = *m_apLists[iScreen];
            // The list is sorted lowest first, so priorities 1, 5, 9 are drawn as 9, 5, 1.
            for (int i = list.GetCount() - 1; i >= 0; --i)
            {
                CDrawable2D* pDrawable = static_cast<CDrawable2D*>(list.GetAt(i));
                // The frame record keeps each draw's drawable priority.
                CRenderManagerImpl::NameScreen2DDrawable(p2D, pDrawable->GetPriority());
                pDrawable->Draw(0);
            }
        }
        // Cleared before the screen is ended, so that nothing draws through an interface whose
        // pass is over.
        g_pCurrent2DInterface.store(nullptr);
        pImpl->EndScreen2D();
    }
    m_RenderManager.SetCurrentScreenIndex(iPreviousScreen);
}
