/*
 * Runs the queue of debug primitives: adding builds and stores one, each update draws, ages or
 * deletes them, and destruction empties the queue.
 */
#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"

#include <atomic>

namespace
{
std::atomic<CDebugDrawManager::CText3DMaker> g_pText3DMaker{nullptr};
} // namespace

void CDebugDrawManager::SetText3DMaker(CText3DMaker pMaker) { g_pText3DMaker.store(pMaker); }

CDebugDrawManager::CText3DMaker CDebugDrawManager::GetText3DMaker() { return g_pText3DMaker.load(); }

CDebugDrawManager::~CDebugDrawManager() { RemoveAll(); }

void CDebugDrawManager::Update(float fDt)
{
    for (int i = 0; i < m_vQueue.GetCount();)
    {
        CDebugPrimitive* pPrimitive = m_vQueue[i];
        // Tested before drawing: with steps of 0.016 s, a lifetime of 0.03 s is drawn at 0.03 and
        // 0.014, then deleted at -0.002.
        if (pPrimitive->GetLifetime() < 0.0f)
        {
            m_vQueue.RemoveAt(i);
            delete pPrimitive;
            // The index stays, since another primitive may now occupy this place.
            continue;
        }
        pPrimitive->Draw();
        pPrimitive->Age(fDt);
        ++i;
    }
}

void CDebugDrawManager::RemoveAll()
{
    while (!m_vQueue.IsEmpty())
    {
        CDebugPrimitive* pPrimitive = m_vQueue[0];
        m_vQueue.RemoveAt(0);
        delete pPrimitive;
    }
}

void CDebugDrawManager::AddPrimitive(CDebugPrimitive* pPrimitive)
{
    if (!pPrimitive)
        return;
    pPrimitive->Build();
    m_vQueue.PushBack(pPrimitive);
}
