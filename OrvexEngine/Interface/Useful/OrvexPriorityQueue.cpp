#include "OrvexEngine/Interface/Useful/OrvexPriorityQueue.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>
#include <vector>

void COrvexPrioritable::SetPriority(int iPriority)
{
    if (iPriority == GetPriority())
        return;
    // Re-inserting changes the item's own list of queues: walk a copy.
    const CVectorSimple<OrvexPriorityQueue*> vQueues(m_vQueues);
    // The guards of the queues, each once and in one order (by address) so that two threads
    // re-sorting never wait on each other, are taken before the priority changes: a reader that
    // holds a queue's guard never sees the new priority on an item that still stands at its old
    // place.
    std::vector<CRITICAL_SECTION*> vLocks;
    for (const OrvexPriorityQueue* pQueue : vQueues)
        if (CRITICAL_SECTION* pLock = pQueue->GetLock())
            vLocks.push_back(pLock);
    std::sort(vLocks.begin(), vLocks.end());
    vLocks.erase(std::unique(vLocks.begin(), vLocks.end()), vLocks.end());
    for (CRITICAL_SECTION* pLock : vLocks)
        EnterCriticalSection(pLock);
    m_iPriority.store(iPriority, std::memory_order_relaxed);
    for (OrvexPriorityQueue* pQueue : vQueues)
    {
        pQueue->Remove(this);
        pQueue->Insert(this);
    }
    for (auto it = vLocks.rbegin(); it != vLocks.rend(); ++it)
        LeaveCriticalSection(*it);
}

OrvexPriorityQueue::OrvexPriorityQueue(int iFirstCapacity, CRITICAL_SECTION* pLock)
    : m_vOrder(iFirstCapacity, 1.5f), m_pLock(pLock)
{
}

bool OrvexPriorityQueue::Contains(const COrvexPrioritable* pItem) const
{
    return pItem && pItem->m_vQueues.Find(const_cast<OrvexPriorityQueue*>(this)) < pItem->m_vQueues.GetCount();
}

SOrvexQueuePlace& OrvexPriorityQueue::PlaceOf(COrvexPrioritable* pItem) const
{
    return pItem->m_vPlaces[pItem->m_vQueues.Find(const_cast<OrvexPriorityQueue*>(this))];
}

void OrvexPriorityQueue::Insert(COrvexPrioritable* pItem)
{
    if (!pItem)
        return;
    if (Contains(pItem))
    {
        // A second entry would be drawn twice and outlive the first removal.
        ORVEX_REPORT("OrvexPriorityQueue::Insert", "Object is already in this queue !");
        return;
    }
    const int32_t iPriority = pItem->GetPriority();
    // The item's lists take the queue first: when they cannot grow (reported by the list), the
    // queue is left as it was.
    const int iQueues = pItem->m_vQueues.GetCount();
    pItem->m_vQueues.PushBack(this);
    pItem->m_vPlaces.PushBack(SOrvexQueuePlace{iPriority, nullptr, nullptr});
    if (pItem->m_vQueues.GetCount() == iQueues || pItem->m_vPlaces.GetCount() == iQueues)
    {
        if (pItem->m_vQueues.GetCount() > iQueues)
            pItem->m_vQueues.RemoveAt(iQueues);
        return;
    }
    // The item goes before the head of its priority's run, or when it is the first of its
    // priority, before the head of the next priority's run (or last).
    COrvexPrioritable* pNext = nullptr;
    const auto run = m_Runs.try_emplace(iPriority, pItem);
    if (!run.second)
    {
        pNext = run.first->second;
        run.first->second = pItem;
    }
    else if (const auto above = std::next(run.first); above != m_Runs.end())
    {
        pNext = above->second;
    }
    COrvexPrioritable* const pPrevious = pNext ? PlaceOf(pNext).m_pPrevious : m_pLast;
    SOrvexQueuePlace& place = pItem->m_vPlaces[iQueues];
    place.m_pPrevious = pPrevious;
    place.m_pNext = pNext;
    (pPrevious ? PlaceOf(pPrevious).m_pNext : m_pFirst) = pItem;
    (pNext ? PlaceOf(pNext).m_pPrevious : m_pLast) = pItem;
    ++m_iCount;
    // An item that goes last extends the list read by index; anywhere else the list is made
    // again when it is next read.
    if (m_bOrderValid && !pNext)
    {
        const int iCount = m_vOrder.GetCount();
        m_vOrder.PushBack(pItem);
        m_bOrderValid = m_vOrder.GetCount() > iCount;
    }
    else
    {
        m_bOrderValid = false;
    }
}

void OrvexPriorityQueue::Remove(COrvexPrioritable* pItem)
{
    if (!pItem)
        return;
    const int iQueue = pItem->m_vQueues.Find(this);
    if (iQueue >= pItem->m_vQueues.GetCount())
        return;
    const SOrvexQueuePlace place = pItem->m_vPlaces[iQueue];
    SOrvexQueuePlace* pPreviousPlace = place.m_pPrevious ? &PlaceOf(place.m_pPrevious) : nullptr;
    SOrvexQueuePlace* pNextPlace = place.m_pNext ? &PlaceOf(place.m_pNext) : nullptr;
    // Only the head of a run changes it (or the last of it, which takes it away); the
    // neighbours say which.
    const bool bRunFirst = !pPreviousPlace || pPreviousPlace->m_iPriority != place.m_iPriority;
    const bool bRunLast = !pNextPlace || pNextPlace->m_iPriority != place.m_iPriority;
    if (bRunFirst)
    {
        const auto run = m_Runs.find(place.m_iPriority);
        if (run != m_Runs.end())
        {
            if (bRunLast)
                m_Runs.erase(run);
            else
                run->second = place.m_pNext;
        }
    }
    (pPreviousPlace ? pPreviousPlace->m_pNext : m_pFirst) = place.m_pNext;
    (pNextPlace ? pNextPlace->m_pPrevious : m_pLast) = place.m_pPrevious;
    --m_iCount;
    // The last item leaves the list read by index as it is, less its end.
    if (m_bOrderValid && !place.m_pNext && m_vOrder.GetCount() > 0)
        m_vOrder.RemoveAt(m_vOrder.GetCount() - 1);
    else
        m_bOrderValid = false;
    // The item's lists lose this queue by moving their last entry into its place.
    pItem->m_vQueues.RemoveAt(iQueue);
    pItem->m_vPlaces.RemoveAt(iQueue);
}

void OrvexPriorityQueue::MakeOrder() const
{
    m_vOrder.Clear();
    if (m_vOrder.GetCapacity() < GetCount() && !m_vOrder.Grow(GetCount()))
        return; // reported by the list
    for (COrvexPrioritable* pItem = m_pFirst; pItem; pItem = PlaceOf(pItem).m_pNext)
        m_vOrder.PushBack(pItem);
    m_bOrderValid = true;
}
