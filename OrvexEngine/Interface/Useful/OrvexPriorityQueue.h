// Prioritised lists: the 2D renderer's per-screen draw lists and the other lists drawn in order
// of a priority. An OrvexPriorityQueue keeps its COrvexPrioritable items in ascending order of
// priority; an item inserted (or re-prioritised) goes before the items of equal priority. Each
// item knows the queues that hold it, so changing its priority re-sorts it in all of them.
//
// A queue is a chain of its items in order, each item holding its links in every queue it is in,
// and a run per priority present (its first item) in a search tree on the priority:
// an item goes in at the head of its priority's run, and comes out by joining its neighbours.
// Removing costs the same whatever the count; inserting costs the logarithm of the number of
// priorities present, not of the items. Each item keeps the place it was given in each of its
// queues, so a queue never reads its items' priorities again. Reading by index goes through a
// list in drawing order, made again on the first read after a change (an item inserted or
// removed last keeps it), so a frame's walk of an unchanged queue costs nothing more.
//
// Neither owns the other: the owner of an item takes it out of its queues before destroying it.
// A queue may name the critical section that guards it (the 2D renderer's lists name the 2D
// lock); SetPriority then takes that lock before it stores the priority, and re-sorts the item
// under it. Who inserts, removes or reads takes the lock itself.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Win32/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <map>

class COrvexPrioritable;
class OrvexPriorityQueue;

// Where an item stands in a queue: its priority when it went in (the run it is in), and its
// neighbours in the queue's order (null at either end).
struct SOrvexQueuePlace
{
    int32_t m_iPriority;
    COrvexPrioritable* m_pPrevious; // not owned
    COrvexPrioritable* m_pNext;     // not owned
};

class COrvexPrioritable
{
public:
    COrvexPrioritable() = default;
    COrvexPrioritable(const COrvexPrioritable&) = delete;
    COrvexPrioritable& operator=(const COrvexPrioritable&) = delete;

    // When the priority changed: takes the locks of the queues that hold the item, stores it
    // and re-sorts the item in every one of them (as a new item of that priority: before the
    // others of equal priority).
    virtual void SetPriority(int iPriority);
    virtual int GetPriority() const { return m_iPriority.load(std::memory_order_relaxed); }

    // The queues that hold the item.
    const CVectorSimple<OrvexPriorityQueue*>& GetQueues() const { return m_vQueues; }

protected:
    // Frees the list of queues only: the owner has taken the item out of them.
    ~COrvexPrioritable() = default;

private:
    friend class OrvexPriorityQueue;

    CVectorSimple<OrvexPriorityQueue*> m_vQueues{5, 1.5f}; // not owned
    CVectorSimple<SOrvexQueuePlace> m_vPlaces{0, 1.5f};    // the place in each queue of m_vQueues, same index
    std::atomic<int> m_iPriority{0};
};

class OrvexPriorityQueue
{
public:
    // An empty queue guarded by pLock (null: by its owner alone); the list read by index starts
    // with room for iFirstCapacity items.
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
    int GetCount() const { return m_iCount; }
    // Lowest priority first; the index is not checked. Not for two threads at once: the first
    // read after a change makes the list again.
    COrvexPrioritable* GetAt(int iIndex) const
    {
        if (!m_bOrderValid)
            MakeOrder();
        return m_vOrder[iIndex];
    }

    CRITICAL_SECTION* GetLock() const { return m_pLock; }

private:
    // The place of an item this queue holds.
    SOrvexQueuePlace& PlaceOf(COrvexPrioritable* pItem) const;
    void MakeOrder() const;

    std::map<int32_t, COrvexPrioritable*> m_Runs; // the priorities present, each with its run's head
    COrvexPrioritable* m_pFirst = nullptr;       // not owned; the chain's ends
    COrvexPrioritable* m_pLast = nullptr;        // not owned
    int m_iCount = 0;
    mutable CVectorSimple<COrvexPrioritable*> m_vOrder;     // m_Items in order, while m_bOrderValid
    mutable bool m_bOrderValid = true;
    CRITICAL_SECTION* m_pLock;                              // not owned; may be null
};
