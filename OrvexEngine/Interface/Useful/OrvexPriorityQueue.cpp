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
    const SOrvexQueuePlace place{pItem->GetPriority(), m_uNextAge--};
    // The item's lists take the queue first: when they cannot grow (reported by the list), the
    // queue is left as it was.
    const int iQueues = pItem->m_vQueues.GetCount();
    pItem->m_vQueues.PushBack(this);
    pItem->m_vPlaces.PushBack(place);
    if (pItem->m_vQueues.GetCount() == iQueues || pItem->m_vPlaces.GetCount() == iQueues)
    {
        if (pItem->m_vQueues.GetCount() > iQueues)
            pItem->m_vQueues.RemoveAt(iQueues);
        return;
    }
    const auto it = m_Items.emplace(place, pItem).first;
    // An item that goes last extends the list read by index; anywhere else the list is made
    // again when it is next read.
    if (m_bOrderValid && std::next(it) == m_Items.end())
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
    const auto it = m_Items.find(pItem->m_vPlaces[iQueue]);
    if (it != m_Items.end() && it->second == pItem)
    {
        // The last item leaves the list read by index as it is, less its end.
        if (m_bOrderValid && std::next(it) == m_Items.end() && m_vOrder.GetCount() > 0)
            m_vOrder.RemoveAt(m_vOrder.GetCount() - 1);
        else
            m_bOrderValid = false;
        m_Items.erase(it);
    }
    // The item's lists lose this queue by moving their last entry into its place.
    pItem->m_vQueues.RemoveAt(iQueue);
    pItem->m_vPlaces.RemoveAt(iQueue);
}

void OrvexPriorityQueue::MakeOrder() const
{
    m_vOrder.Clear();
    if (m_vOrder.GetCapacity() < GetCount() && !m_vOrder.Grow(GetCount()))
        return; // reported by the list
    for (const auto& entry : m_Items)
        m_vOrder.PushBack(entry.second);
    m_bOrderValid = true;
}
