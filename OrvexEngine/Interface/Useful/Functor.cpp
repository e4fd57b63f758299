#include "OrvexEngine/Interface/Useful/Functor.h"

#include "OrvexEngine/Interface/Useful/Report.h"

namespace OrvexFunctor
{
namespace
{
// Growth of every handler list and of the lists of records waiting to be freed.
constexpr float kListGrowth = 1.5f;
} // namespace

// --- single holders ---

CSingleHolderBase::CSingleHolderBase() : m_vRetired(0, kListGrowth) { InitializeCriticalSection(&m_Section); }

CSingleHolderBase::~CSingleHolderBase()
{
    {
        CCriticalSectionLock lock(m_Section);
        delete m_pHandler;
        m_pHandler = nullptr;
        for (IFunctorRecord* pRecord : m_vRetired)
            delete pRecord;
        m_vRetired.Clear();
    }
    DeleteCriticalSection(&m_Section);
}

bool CSingleHolderBase::IsBound() const
{
    CCriticalSectionLock lock(m_Section);
    return m_pHandler != nullptr;
}

void CSingleHolderBase::SetHandler(IFunctorRecord* pHandler)
{
    CCriticalSectionLock lock(m_Section);
    IFunctorRecord* pOld = m_pHandler;
    m_pHandler = pHandler;
    if (!pOld)
        return;
    if (m_iCalling == 0)
    {
        delete pOld;
        return;
    }
    // The old handler may be the one running: free it when the call has returned.
    const int iCount = m_vRetired.GetCount();
    m_vRetired.PushBack(pOld);
    if (m_vRetired.GetCount() == iCount)
        ORVEX_REPORT("CFunctorSingle::Bind", "No memory to retire the running handler; it is leaked");
}

void CSingleHolderBase::EndCall()
{
    if (--m_iCalling > 0)
        return;
    for (IFunctorRecord* pRecord : m_vRetired)
        delete pRecord;
    m_vRetired.Clear();
}

void CSingleHolderBase::ReportRefusedBind(const char* szMethod) const
{
    ORVEX_REPORT(szMethod, "No memory for the handler record; the holder stays unbound");
}

// --- list holders ---

CListHolderBase::CListHolderBase(int iCapacity) : m_vHandlers(iCapacity, kListGrowth), m_vRetired(0, kListGrowth)
{
    InitializeCriticalSection(&m_Section);
}

CListHolderBase::~CListHolderBase()
{
    {
        CCriticalSectionLock lock(m_Section);
        for (IFunctorRecord* pRecord : m_vHandlers)
            delete pRecord;
        m_vHandlers.Clear();
        for (IFunctorRecord* pRecord : m_vRetired)
            delete pRecord;
        m_vRetired.Clear();
    }
    DeleteCriticalSection(&m_Section);
}

int CListHolderBase::GetCount() const
{
    CCriticalSectionLock lock(m_Section);
    return m_vHandlers.GetCount() - m_iHoles;
}

void CListHolderBase::Append(IFunctorRecord* pHandler, const char* szMethod)
{
    if (!pHandler)
    {
        ORVEX_REPORT(szMethod, "No memory for the handler record; nothing added");
        return;
    }
    const int iCount = m_vHandlers.GetCount();
    m_vHandlers.PushBack(pHandler);
    if (m_vHandlers.GetCount() == iCount)
    {
        ORVEX_REPORT(szMethod, "The handler list cannot grow past %d; nothing added", iCount);
        delete pHandler;
    }
}

void CListHolderBase::RemoveHandlerAt(int iIndex)
{
    IFunctorRecord* pRecord = m_vHandlers[iIndex];
    if (m_iFiring == 0)
    {
        delete pRecord;
        m_vHandlers.RemoveAt(iIndex);
        return;
    }
    // A round is running over the list: keep every other handler where it is and free the
    // record once the round is over (it may be the one running now).
    m_vHandlers[iIndex] = nullptr;
    ++m_iHoles;
    const int iCount = m_vRetired.GetCount();
    m_vRetired.PushBack(pRecord);
    if (m_vRetired.GetCount() == iCount)
        ORVEX_REPORT("CListHolderBase::RemoveHandlerAt", "No memory to retire the removed handler; it is leaked");
}

void CListHolderBase::EndFire()
{
    if (--m_iFiring > 0)
        return;
    // Close the places freed during the round, lowest first, with the last handler.
    for (int i = 0; m_iHoles > 0 && i < m_vHandlers.GetCount();)
    {
        if (m_vHandlers[i])
        {
            ++i;
            continue;
        }
        m_vHandlers.RemoveAt(i);
        --m_iHoles;
    }
    m_iHoles = 0;
    for (IFunctorRecord* pRecord : m_vRetired)
        delete pRecord;
    m_vRetired.Clear();
}

void CListHolderBase::ReportRefusedAdd(const char* szMethod) const
{
    ORVEX_REPORT(szMethod, "Null object or member function; nothing added");
}
} // namespace OrvexFunctor
