// Fixed-size open-addressing hash tables from a key (IOrvexHashKey) to a value pointer.
// The bucket count never changes: owners size their tables well above the entries they expect.
// Entries never move; a removal leaves a hole that lookups walk over and a later insert may
// fill. Inserting an equal key again stores a second entry, and lookups find the one inserted
// first. Values are never owned and the tables take no lock: the owner serialises access.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <new>

template <class V, class K>
class OrvexHashTable
{
public:
    explicit OrvexHashTable(int iBucketCount)
    {
        if (iBucketCount <= 0)
        {
            ORVEX_REPORT("OrvexHashTable::OrvexHashTable", "Bucket count %d: the table can hold nothing", iBucketCount);
            return;
        }
        m_pBuckets = new (std::nothrow) SBucket[iBucketCount];
        if (!m_pBuckets)
        {
            ORVEX_REPORT("OrvexHashTable::OrvexHashTable", "No memory for %d buckets", iBucketCount);
            return;
        }
        m_iBucketCount = iBucketCount;
    }

    virtual ~OrvexHashTable() { delete[] m_pBuckets; }

    OrvexHashTable(const OrvexHashTable&) = delete;
    OrvexHashTable& operator=(const OrvexHashTable&) = delete;

    // Stores the value under a copy of the key. A table whose every slot is taken refuses the
    // entry with a report and returns false.
    virtual bool Insert(V* pValue, const K& key) { return InsertSlot(pValue, key) >= 0; }

    // The value of the first-inserted entry with an equal key, or null.
    virtual V* Find(const K& key) const
    {
        const int iSlot = FindSlot(key);
        return iSlot >= 0 ? m_pBuckets[iSlot].m_pValue : nullptr;
    }

    // Find with a lookup key of another class that hashes as K does and compares itself with
    // stored keys (L::GetHash, L::Equals(const K&)), such as CStringHashtableKeyView for text
    // keys, so that a lookup by name copies nothing.
    template <class L>
    V* FindByView(const L& lookup) const
    {
        const int iSlot = FindSlot(lookup);
        return iSlot >= 0 ? m_pBuckets[iSlot].m_pValue : nullptr;
    }

    // Removes one entry with an equal key (the one Find returns); true when one was removed.
    virtual bool Remove(const K& key) { return RemoveSlot(key) >= 0; }

    // Empties every bucket; keys stay in place but no longer count.
    virtual void Clear()
    {
        for (int i = 0; i < m_iBucketCount; ++i)
        {
            m_pBuckets[i].m_iHomeCount = 0;
            m_pBuckets[i].m_iHome = -1;
            m_pBuckets[i].m_pValue = nullptr;
        }
        m_iEntryCount = 0;
    }

    int GetBucketCount() const { return m_iBucketCount; }
    // Entries stored.
    int GetCount() const { return m_iEntryCount; }
    bool IsFull() const { return m_iEntryCount >= m_iBucketCount; }

    // Home bucket of a key: its hash taken as an unsigned 32-bit number, modulo the bucket
    // count, so negative hashes land in range too. -1 for a table without buckets.
    template <class L>
    int HomeOf(const L& key) const
    {
        if (m_iBucketCount <= 0)
            return -1;
        return static_cast<int>(static_cast<uint32_t>(key.GetHash()) % static_cast<uint32_t>(m_iBucketCount));
    }

protected:
    struct SBucket
    {
        int32_t m_iHomeCount = 0;   // entries whose home is this bucket, wherever they sit
        int32_t m_iHome = -1;       // home of the entry in this slot; -1 when the slot is empty
        V* m_pValue = nullptr;      // not owned
        K m_Key = K();              // a copy of the entry's key
    };

    int NextSlot(int iSlot) const { return iSlot + 1 < m_iBucketCount ? iSlot + 1 : 0; }

    // Stores the entry and returns its slot, or -1 when refused.
    int InsertSlot(V* pValue, const K& key)
    {
        if (IsFull())
        {
            ORVEX_REPORT("OrvexHashTable::Insert", "The table is full (%d entries in %d buckets), entry refused", m_iEntryCount,
                         m_iBucketCount);
            return -1;
        }
        const int iHome = HomeOf(key);
        SBucket& home = m_pBuckets[iHome];
        // The first empty slot from the home upward, wrapping; there is one because the table
        // is not full. A home with entries elsewhere starts its walk at the home itself, an empty
        // home takes the slot, an occupied one walks on from the next slot.
        int iSlot = iHome;
        while (m_pBuckets[iSlot].m_iHome != -1)
            iSlot = NextSlot(iSlot);

        SBucket& slot = m_pBuckets[iSlot];
        slot.m_iHome = iHome;
        slot.m_pValue = pValue;
        slot.m_Key = key;
        ++home.m_iHomeCount;
        ++m_iEntryCount;
        return iSlot;
    }

    // Slot of the first entry with an equal key, or -1. L is K or a lookup key (FindByView).
    template <class L>
    int FindSlot(const L& key) const
    {
        const int iHome = HomeOf(key);
        if (iHome < 0)
            return -1;
        int iLeft = m_pBuckets[iHome].m_iHomeCount;
        if (iLeft <= 0)
            return -1;
        // Holes and entries of other homes are passed over; the walk ends after the home's
        // entries have been seen, and never goes round the table more than once.
        int iSlot = iHome;
        for (int iStep = 0; iStep < m_iBucketCount; ++iStep, iSlot = NextSlot(iSlot))
        {
            const SBucket& slot = m_pBuckets[iSlot];
            if (slot.m_iHome != iHome)
                continue;
            if (key.Equals(slot.m_Key))
                return iSlot;
            if (--iLeft <= 0)
                return -1;
        }
        return -1;
    }

    // Removes the entry Find would return; returns its slot, or -1 when there was none.
    int RemoveSlot(const K& key)
    {
        const int iSlot = FindSlot(key);
        if (iSlot < 0)
            return -1;
        SBucket& slot = m_pBuckets[iSlot];
        --m_pBuckets[slot.m_iHome].m_iHomeCount;
        slot.m_iHome = -1;
        slot.m_pValue = nullptr;
        slot.m_Key = K();
        --m_iEntryCount;
        return iSlot;
    }

    int32_t m_iBucketCount = 0;      // fixed at construction
    SBucket* m_pBuckets = nullptr;   // one record per slot, owned
    int32_t m_iEntryCount = 0;       // entries stored, at most the bucket count
};

// A table that also remembers its entries in insertion order, for iteration by index. A
// removal moves the last index into the freed place of the order, as the growable array does.
template <class V, class K>
class OrvexVectorHashTable : public OrvexHashTable<V, K>
{
    typedef OrvexHashTable<V, K> TBase;

public:
    explicit OrvexVectorHashTable(int iBucketCount)
        : TBase(iBucketCount), m_vOrder(iBucketCount > 0 ? iBucketCount : 0, kOrderGrowth)
    {
    }

    bool Insert(V* pValue, const K& key) override
    {
        const int iSlot = TBase::InsertSlot(pValue, key);
        if (iSlot < 0)
            return false;
        m_vOrder.PushBack(iSlot);
        return true;
    }

    bool Remove(const K& key) override
    {
        const int iSlot = TBase::RemoveSlot(key);
        if (iSlot < 0)
            return false;
        m_vOrder.Remove(iSlot);
        return true;
    }

    void Clear() override
    {
        TBase::Clear();
        m_vOrder.Clear();
    }

    // The value of the i-th entry in order; null with a report for an index out of range.
    virtual V* GetAt(int iIndex) const
    {
        if (iIndex < 0 || iIndex >= m_vOrder.GetCount())
        {
            ORVEX_REPORT("OrvexVectorHashTable::GetAt", "Index %d outside 0 .. %d", iIndex, m_vOrder.GetCount() - 1);
            return nullptr;
        }
        return this->m_pBuckets[m_vOrder[iIndex]].m_pValue;
    }

private:
    static constexpr float kOrderGrowth = 1.5f;

    CVectorSimple<int32_t> m_vOrder;  // slot indices in insertion order
};
