/*
 * Routes each unlock either straight to the implementation or into a queue, depending on the state
 * the implementation reports. Update drains that queue, and the mutex guards the queue, not the
 * implementation's own data.
 */
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"

#include "OrvexEngine/Interface/Managers/Trophy/TrophySystemImplInterface.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem_Steam.h"
#include "OrvexEngine/Interface/Useful/Report.h"

CTrophySystem::CTrophySystem() : CTrophySystem(new CTrophySystem_Steam) {}

// A null implementation is replaced by the do-nothing base, so the other methods need no null
// check. Its state stays idle, so names then only collect in the queue.
CTrophySystem::CTrophySystem(ITrophySystem_ImplInterface* pImplementation)
    : m_pImplementation(pImplementation ? pImplementation : new ITrophySystem_ImplInterface), m_vPending(5, 1.5f)
{
}

CTrophySystem::~CTrophySystem() { delete m_pImplementation; }

TFunctorSingleOneArg<const char*>* CTrophySystem::GetUnlockedFunctor()
{
    return m_pImplementation->GetUnlockedFunctor();
}

void CTrophySystem::Update(float fDt)
{
    m_pImplementation->Update(fDt);
    OrvexString sName;
    {
        std::lock_guard<std::mutex> lock(m_PendingMutex);
        if (m_vPending.IsEmpty() || m_pImplementation->GetState() != TROPHY_STATE_READY)
            return;
        // The name is copied out so that the lock is released before the implementation runs. With
        // A, B and C queued, they are passed on as A, C, B.
        sName = m_vPending[0];
        m_vPending.RemoveAt(0);
    }
    m_pImplementation->Unlock(sName.GetBuffer());
}

void CTrophySystem::Unlock(const char* szName)
{
    if (!szName || !*szName)
    {
        ORVEX_REPORT("CTrophySystem::Unlock", "No achievement name");
        return;
    }
    if (m_pImplementation->GetState() == TROPHY_STATE_READY)
    {
        m_pImplementation->Unlock(szName);
        return;
    }
    std::lock_guard<std::mutex> lock(m_PendingMutex);
    m_vPending.PushBack(OrvexString(szName));
}

int32_t CTrophySystem::GetState() { return m_pImplementation->GetState(); }

int CTrophySystem::GetPendingCount()
{
    std::lock_guard<std::mutex> lock(m_PendingMutex);
    return m_vPending.GetCount();
}
