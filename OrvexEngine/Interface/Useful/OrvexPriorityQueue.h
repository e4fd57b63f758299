// Prioritised lists: the 2D renderer's per-screen draw lists and the other lists drawn in order
// of a priority. An OrvexPriorityQueue keeps its COrvexPrioritable items in ascending order of
// priority; an item inserted (or re-prioritised) goes before the items of equal priority. Each
// item knows the queues that hold it, so changing its priority re-sorts it in all of them.
//
// Neither owns the other: the owner of an item takes it out of its queues before destroying it.
// A queue may name the critical section that guards it (the 2D renderer's lists name the 2D
// lock); SetPriority then re-sorts the item under that lock. Who inserts or removes takes the
// lock itself.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Win32/CriticalSection.h"

class OrvexPriorityQueue;

class COrvexPrioritable
{
public:
    COrvexPrioritable() = default;
    COrvexPrioritable(const COrvexPrioritable&) = delete;
    COrvexPrioritable& operator=(const COrvexPrioritable&) = delete;

    // Stores the priority and, when it changed, re-sorts the item in every queue that holds it
    // (as a new item of that priority: before the others of equal priority).
    virtual void SetPriority(int iPriority);
    virtual int GetPriority() const { return m_iPriority; }

    // The queues that hold the item.
    const CVectorSimple<OrvexPriorityQueue*>& GetQueues() const { return m_vQueues; }

protected:
    // Frees the list of queues only: the owner has taken the item out of them.
    ~COrvexPrioritable() = default;

private:
    friend class OrvexPriorityQueue;

    CVectorSimple<OrvexPriorityQueue*> m_vQueues{5, 1.5f}; // not owned
    int m_iPriority = 0;
};

class OrvexPriorityQueue
{
public:
    // An empty queue guarded by pLock (null: by its owner alone).
    explicit OrvexPriorityQueue(int iFirstCapacity = 5, CRITICAL_SECTION* pLock = nullptr);
    OrvexPriorityQueue(const OrvexPriorityQueue&) = delete;
    OrvexPriorityQueue& operator=(const OrvexPriorityQueue&) = delete;

    // Places the item before the first item of greater or equal priority. An item this queue
    // holds already is reported ("Object is already in this queue !") and left where it is.
    void Insert(COrvexPrioritable* pItem);
    // Takes the item out, keeping the order of the rest; an item not in the queue changes
    // nothing.
    void Remove(COrvexPrioritable* pItem);

    bool Contains(const COrvexPrioritable* pItem) const;
    int GetCount() const { return m_vItems.GetCount(); }
    int GetCapacity() const { return m_vItems.GetCapacity(); }
    // Lowest priority first; the index is not checked.
    COrvexPrioritable* GetAt(int iIndex) const { return m_vItems[iIndex]; }

    CRITICAL_SECTION* GetLock() const { return m_pLock; }

private:
    CVectorSimple<COrvexPrioritable*> m_vItems; // not owned
    CRITICAL_SECTION* m_pLock;                  // not owned; may be null
};
