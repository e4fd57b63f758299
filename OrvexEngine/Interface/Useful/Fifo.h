// A bounded first-in first-out queue over a growable array: entries are appended at the tail
// and dropped from the head. Dropped places at the front are reclaimed only when the array is
// full, by moving the live entries back to the front, so a queue whose owner keeps it below
// its capacity never allocates after construction. Takes no lock; its owner serialises access.
#pragma once

#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

template <class T>
class TFifo
{
public:
    TFifo(int iCapacity, float fGrowth) : m_vData(iCapacity, fGrowth) {}

    // Appends an entry. When the array is full and entries were dropped at the front, the
    // live entries move to the front first; otherwise the array grows by its own rule.
    void Push(const T& entry)
    {
        const int iLive = m_iTail - m_iHead;
        if (m_iTail >= m_vData.GetCapacity() && m_vData.GetCount() != iLive)
        {
            if (iLive >= m_vData.GetCount())
            {
                ORVEX_REPORT("TFifo::Push", "TFifo<T>::Push - queue can't be shorter then data vector");
                return;
            }
            for (int i = 0; i < iLive; ++i)
                m_vData[i] = m_vData[m_iHead + i];
            while (m_vData.GetCount() > iLive)
                m_vData.RemoveAt(m_vData.GetCount() - 1);
            m_iHead = 0;
            m_vData.PushBack(entry);
            m_iTail = m_vData.GetCount();
            return;
        }
        const int iCountBefore = m_vData.GetCount();
        m_vData.PushBack(entry);
        // An array that could not grow stored nothing; the tail stays on the last stored entry.
        if (m_vData.GetCount() > iCountBefore)
            ++m_iTail;
    }

    // Drops the oldest live entry; nothing when the queue is empty.
    void PopFront()
    {
        if (m_iHead < m_iTail)
            ++m_iHead;
    }

    // Number of live entries.
    int GetCount() const { return m_iTail - m_iHead; }
    bool IsEmpty() const { return m_iTail == m_iHead; }

    // The i-th live entry, 0 being the oldest; the caller keeps i below GetCount.
    const T& GetAt(int i) const { return m_vData[m_iHead + i]; }
    // The n-th newest live entry, 0 being the one pushed last; the caller keeps n below GetCount.
    const T& GetNewest(int n) const { return m_vData[m_iTail - 1 - n]; }

    // The storage's places (for tests of the no-allocation rule).
    int GetStorageCapacity() const { return m_vData.GetCapacity(); }
    int GetStorageCount() const { return m_vData.GetCount(); }

private:
    CVectorSimple<T> m_vData;  // entries head .. tail - 1 are live
    int32_t m_iHead = 0;       // index of the oldest live entry
    int32_t m_iTail = 0;       // entries written into the storage, equal to its count
};
