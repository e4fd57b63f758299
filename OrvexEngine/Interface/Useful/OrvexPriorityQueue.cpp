#include "OrvexEngine/Interface/Useful/OrvexPriorityQueue.h"

#include "OrvexEngine/Interface/Useful/Report.h"

void COrvexPrioritable::SetPriority(int iPriority)
{
    if (iPriority == m_iPriority)
        return;
    m_iPriority = iPriority;
    // Re-inserting changes the item's own list of queues: walk a copy.
    const CVectorSimple<OrvexPriorityQueue*> vQueues(m_vQueues);
    for (OrvexPriorityQueue* pQueue : vQueues)
    {
        // The queue's guard, when it has one, so that its readers never see the item half moved.
        CRITICAL_SECTION* pLock = pQueue->GetLock();
        if (pLock)
            EnterCriticalSection(pLock);
        pQueue->Remove(this);
        pQueue->Insert(this);
        if (pLock)
            LeaveCriticalSection(pLock);
    }
}

OrvexPriorityQueue::OrvexPriorityQueue(int iFirstCapacity, CRITICAL_SECTION* pLock)
    : m_vItems(iFirstCapacity, 1.5f), m_pLock(pLock)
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
    const int iPriority = pItem->GetPriority();
    int iPosition = 0;
    while (iPosition < m_vItems.GetCount() && m_vItems[iPosition]->GetPriority() < iPriority)
        ++iPosition;

    const int iCount = m_vItems.GetCount();
    m_vItems.PushBack(pItem);
    if (m_vItems.GetCount() == iCount)
        return; // no room; reported by the list
    for (int i = iCount; i > iPosition; --i)
        m_vItems[i] = m_vItems[i - 1];
    m_vItems[iPosition] = pItem;
    pItem->m_vQueues.PushBack(this);
}

void OrvexPriorityQueue::Remove(COrvexPrioritable* pItem)
{
    if (!pItem)
        return;
    const int iItem = m_vItems.Find(pItem);
    if (iItem >= m_vItems.GetCount())
        return;
    m_vItems.RemoveAtOrdered(iItem);
    pItem->m_vQueues.Remove(this);
}
