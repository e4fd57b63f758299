/*
 * Calls registered handlers from Update, each after a number of frames or a span of time, passing
 * the time accumulated since its previous call. Removal has two stages: Mark flags an entry and
 * queues its handler, and RemovePending deletes it before or after the calling loop. Handlers may
 * therefore add or remove entries during their own call without an entry being freed under the
 * loop.
 */
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"

#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
// First capacity and growth of the entry, removal and secondary lists.
constexpr int kListCapacity = 5;
constexpr float kListGrowth = 1.5f;
} // namespace

CFunctionCaller::CFunctionCaller()
    : m_vEntries(kListCapacity, kListGrowth), m_vPendingRemovals(kListCapacity, kListGrowth), m_SecondaryFunctors(kListCapacity)
{
}

CFunctionCaller::~CFunctionCaller()
{
    // Handlers queued for removal are still owned by their entries, so deleting through the
    // pending list too would free them twice.
    for (SEntry* pEntry : m_vEntries)
    {
        delete pEntry->m_pHandler;
        delete pEntry;
    }
    m_vEntries.Clear();
}

void CFunctionCaller::AddEntry(IHandler* pHandler, const void* pObject, int iFrameInterval, float fTimeInterval,
                               float fTimeLeft, bool bOneShot, const char* szMethod)
{
    // Ownership of the handler passes in with the call: each failure path deletes it, so the
    // caller must not use it afterwards.
    SEntry* pEntry = pHandler ? new (std::nothrow) SEntry : nullptr;
    if (!pEntry)
    {
        ORVEX_REPORT(szMethod, "No memory for the entry; nothing added");
        delete pHandler;
        return;
    }
    *pEntry = SEntry{pHandler, pObject, iFrameInterval, iFrameInterval, fTimeInterval, fTimeLeft, bOneShot, 0.0f, false};
    const int iCount = m_vEntries.GetCount();
    m_vEntries.PushBack(pEntry);
    if (m_vEntries.GetCount() == iCount)
    {
        ORVEX_REPORT(szMethod, "The entry list cannot grow past %d; nothing added", iCount);
        delete pHandler;
        delete pEntry;
    }
}

void CFunctionCaller::Remove(const void* pObject)
{
    if (!pObject)
        return;
    // The object as given to Add, or as the handler's class sees it (a member of a base class).
    for (SEntry* pEntry : m_vEntries)
        if (!pEntry->m_bMarked && (pEntry->m_pObject == pObject || pEntry->m_pHandler->GetObjectAddress() == pObject))
            Mark(pEntry);
}

void CFunctionCaller::Mark(SEntry* pEntry)
{
    const int iCount = m_vPendingRemovals.GetCount();
    m_vPendingRemovals.PushBack(pEntry->m_pHandler);
    // An unchanged count is the sign that the list refused the handler; the entry then stays
    // unmarked and keeps running.
    if (m_vPendingRemovals.GetCount() == iCount)
    {
        ORVEX_REPORT("CFunctionCaller::Remove", "The removal list cannot grow past %d; entry kept", iCount);
        return;
    }
    pEntry->m_bMarked = true;
    m_bRemovalPending = true;
}

void CFunctionCaller::RemovePending()
{
    if (!m_bRemovalPending)
        return;
    for (IHandler* pHandler : m_vPendingRemovals)
    {
        for (int i = 0; i < m_vEntries.GetCount(); ++i)
        {
            SEntry* pEntry = m_vEntries[i];
            if (pEntry->m_pHandler != pHandler)
                continue;
            delete pEntry->m_pHandler;
            delete pEntry;
            m_vEntries.RemoveAt(i);
            break;
        }
    }
    m_vPendingRemovals.Clear();
    m_bRemovalPending = false;
}

void CFunctionCaller::Update(float fDt)
{
    RemovePending();

    // Entries added by a handler wait for the next Update.
    const int iCount = m_vEntries.GetCount();
    // Entries are fetched by index on each pass, since a handler that adds one may make the array
    // reallocate.
    for (int i = 0; i < iCount; ++i)
    {
        SEntry* pEntry = m_vEntries[i];
        if (pEntry->m_bMarked)
            continue;
        pEntry->m_fAccumulated += fDt;
        // A negative frame interval selects timing by seconds.
        if (pEntry->m_iFrameInterval >= 0)
        {
            // The call comes when the countdown is already 0: an interval of 2 counts 2, 1, 0 and
            // calls on the third Update, while 0 calls on each one.
            if (pEntry->m_iFrameCountdown != 0)
            {
                --pEntry->m_iFrameCountdown;
                continue;
            }
            pEntry->m_iFrameCountdown = pEntry->m_iFrameInterval;
        }
        else
        {
            if (pEntry->m_fTimeLeft > 0.0f)
            {
                // With 0.25 left and steps of 0.1, three Updates bring it to about -0.05 and the
                // fourth calls, passing about 0.4. The overshoot is not carried into the next
                // interval.
                pEntry->m_fTimeLeft -= fDt;
                continue;
            }
            pEntry->m_fTimeLeft = pEntry->m_fTimeInterval;
        }

        const float fAccumulated = pEntry->m_fAccumulated;
        pEntry->m_fAccumulated = 0.0f;
        // Marking only queues the deletion, so the handler stays alive through the call below.
        if (pEntry->m_bOneShot)
            Mark(pEntry);
        pEntry->m_pHandler->Call(fAccumulated);
    }

    RemovePending();
}

void CFunctionCaller::SecondaryUpdate(float fDt) { m_SecondaryFunctors.Fire(fDt); }
