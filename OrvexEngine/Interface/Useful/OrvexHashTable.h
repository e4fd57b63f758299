// Fixed-size open-addressing hash tables from a key (IOrvexHashKey) to a value pointer.
// The bucket count never changes: owners size their tables well above the entries they expect.
// Entries never move; a removal leaves a hole that lookups walk over and a later insert may
// fill. Inserting an equal key again stores a second entry, and lookups find the one inserted
// first. Values are never owned and the tables take no lock: the owner serialises access.
//
// Each slot keeps its entry's home and hash in a small record, and the value with its key lies
// in a second, densely filled array: a lookup walks the small records and compares a key (for text keys, its
// text) only where the stored hash equals the one looked up. Equal keys have equal hashes.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

// Whether a key's hash tells it apart from every other key of its class (equal hashes, equal
// keys), so that a lookup need not compare the stored key: only for the classes named here.
template <class L>
struct OrvexHashIdentifiesKey
{
    static constexpr bool value = false;
};
// An integer key's hash is its value.
template <>
struct OrvexHashIdentifiesKey<CIntHashTableKey>
{
    static constexpr bool value = true;
};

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
        static_assert(alignof(SEntry) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "entries need a stricter alignment than new gives");
        static_assert(sizeof(SEntry) >= sizeof(int32_t), "a free entry place holds the next one's index");
        m_pSlots = new (std::nothrow) SSlot[iBucketCount];
        m_pEntries = m_pSlots ? static_cast<SEntry*>(::operator new(sizeof(SEntry) * static_cast<size_t>(iBucketCount), std::nothrow))
                              : nullptr;
        if (!m_pEntries)
        {
            delete[] m_pSlots;
            m_pSlots = nullptr;
            ORVEX_REPORT("OrvexHashTable::OrvexHashTable", "No memory for %d buckets", iBucketCount);
            return;
        }
        m_iBucketCount = iBucketCount;
        m_uModuloFactor = UINT64_MAX / static_cast<uint64_t>(iBucketCount) + 1;  // wraps to 0 for one bucket
    }

    virtual ~OrvexHashTable()
    {
        DestroyEntries();
        ::operator delete(m_pEntries);
        delete[] m_pSlots;
    }

    OrvexHashTable(const OrvexHashTable&) = delete;
    OrvexHashTable& operator=(const OrvexHashTable&) = delete;

    // Stores the value under the key (a key made for the call is moved in, not copied). A table
    // whose every slot is taken refuses the entry with a report and returns false.
    virtual bool Insert(V* pValue, K key) { return InsertSlot(pValue, std::move(key)) >= 0; }

    // The value of the first-inserted entry with an equal key, or null.
    virtual V* Find(const K& key) const
    {
        const int iSlot = FindSlot(key);
        return iSlot >= 0 ? EntryOf(iSlot).m_pValue : nullptr;
    }

    // Find with a lookup key of another class that hashes as K does and compares itself with
    // stored keys (L::GetHash, L::Equals(const K&)), such as CStringHashtableKeyView for text
    // keys, so that a lookup by name copies nothing.
    template <class L>
    V* FindByView(const L& lookup) const
    {
        const int iSlot = FindSlot(lookup);
        return iSlot >= 0 ? EntryOf(iSlot).m_pValue : nullptr;
    }

    // Removes one entry with an equal key (the one Find returns); true when one was removed.
    virtual bool Remove(const K& key) { return RemoveSlot(key) >= 0; }

    // Empties every bucket.
    virtual void Clear()
    {
        DestroyEntries();
        for (int i = 0; i < m_iBucketCount; ++i)
            m_pSlots[i] = SSlot();
        m_iEntryCount = 0;
        m_iEntriesUsed = 0;
        m_iFreeEntry = -1;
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
        return HomeOfHash(key.GetHash());
    }
    int HomeOfHash(int32_t iHash) const
    {
        if (m_iBucketCount <= 0)
            return -1;
        return static_cast<int>(Modulo(static_cast<uint32_t>(iHash)));
    }

protected:
    // What a lookup walks: small records, several to a cache line.
    struct SSlot
    {
        int32_t m_iHomeCount = 0;   // entries whose home is this bucket, wherever they sit
        int32_t m_iHome = -1;       // home of the entry in this slot; -1 when the slot is empty
        int32_t m_iHash = 0;        // the entry's hash, compared before its key
        int32_t m_iEntry = -1;      // the entry's place in the entry array
    };
    // The entry of an occupied slot; built in place by an insert, destroyed by its removal.
    // Entries fill the array from its start in the order inserted, a removed one's place going
    // to the next insert, so that a sparse table's entries still lie close together.
    struct SEntry
    {
        V* m_pValue;  // not owned
        K m_Key;
    };

    // uValue mod the bucket count by multiplications instead of a division (Lemire's method:
    // with M = floor((2^64 - 1) / n) + 1, the remainder is the top 64 bits of (M x v mod 2^64)
    // x n, exact for every 32-bit v and n). Only for tables with buckets.
    uint32_t Modulo(uint32_t uValue) const
    {
        const uint64_t uFraction = m_uModuloFactor * uValue;
        const uint64_t uBuckets = static_cast<uint32_t>(m_iBucketCount);
#if defined(__SIZEOF_INT128__)
        // The top 64 bits of the 64 x 32-bit product: one wide multiplication.
        __extension__ typedef unsigned __int128 TWide;
        return static_cast<uint32_t>((static_cast<TWide>(uFraction) * uBuckets) >> 64);
#else
        // The top 64 bits of the 64 x 32-bit product, from its two 32-bit halves.
        const uint64_t uLow = ((uFraction & 0xFFFFFFFFu) * uBuckets) >> 32;
        return static_cast<uint32_t>(((uFraction >> 32) * uBuckets + uLow) >> 32);
#endif
    }

    const SEntry& EntryOf(int iSlot) const { return m_pEntries[m_pSlots[iSlot].m_iEntry]; }

    int NextSlot(int iSlot) const { return iSlot + 1 < m_iBucketCount ? iSlot + 1 : 0; }

    // Stores the entry and returns its slot, or -1 when refused.
    int InsertSlot(V* pValue, K&& key)
    {
        if (IsFull())
        {
            ORVEX_REPORT("OrvexHashTable::Insert", "The table is full (%d entries in %d buckets), entry refused", m_iEntryCount,
                         m_iBucketCount);
            return -1;
        }
        const int32_t iHash = key.GetHash();
        const int iHome = HomeOfHash(iHash);
        // The first empty slot from the home upward, wrapping; there is one because the table
        // is not full. A home with entries elsewhere starts its walk at the home itself, an empty
        // home takes the slot, an occupied one walks on from the next slot.
        int iSlot = iHome;
        while (m_pSlots[iSlot].m_iHome != -1)
            iSlot = NextSlot(iSlot);

        int iEntry = m_iFreeEntry;
        if (iEntry >= 0)
            std::memcpy(&m_iFreeEntry, static_cast<const void*>(&m_pEntries[iEntry]), sizeof(m_iFreeEntry));  // the next free place
        else
            iEntry = m_iEntriesUsed++;
        new (&m_pEntries[iEntry]) SEntry{pValue, std::move(key)};
        m_pSlots[iSlot].m_iHome = iHome;
        m_pSlots[iSlot].m_iHash = iHash;
        m_pSlots[iSlot].m_iEntry = iEntry;
        ++m_pSlots[iHome].m_iHomeCount;
        ++m_iEntryCount;
        return iSlot;
    }

    // Slot of the first entry with an equal key, or -1. L is K or a lookup key (FindByView).
    template <class L>
    int FindSlot(const L& key) const
    {
        const int32_t iHash = key.GetHash();
        const int iHome = HomeOfHash(iHash);
        if (iHome < 0)
            return -1;
        int iLeft = m_pSlots[iHome].m_iHomeCount;
        if (iLeft <= 0)
            return -1;
        // Holes and entries of other homes are passed over; the walk ends after the home's
        // entries have been seen, and never goes round the table more than once (the wrap back
        // to the first slot is the only place that needs counting).
        const SSlot* pSlot = m_pSlots + iHome;
        const SSlot* const pEnd = m_pSlots + m_iBucketCount;
        bool bWrapped = false;
        for (;;)
        {
            if (pSlot->m_iHome == iHome)
            {
                if (pSlot->m_iHash == iHash &&
                    (OrvexHashIdentifiesKey<L>::value || key.Equals(m_pEntries[pSlot->m_iEntry].m_Key)))
                    return static_cast<int>(pSlot - m_pSlots);
                if (--iLeft <= 0)
                    return -1;
            }
            if (++pSlot == pEnd)
            {
                if (bWrapped)
                    return -1;
                bWrapped = true;
                pSlot = m_pSlots;
            }
        }
    }

    // Removes the entry Find would return; returns its slot, or -1 when there was none.
    int RemoveSlot(const K& key)
    {
        const int iSlot = FindSlot(key);
        if (iSlot < 0)
            return -1;
        SSlot& slot = m_pSlots[iSlot];
        --m_pSlots[slot.m_iHome].m_iHomeCount;
        SEntry* pEntry = &m_pEntries[slot.m_iEntry];
        pEntry->~SEntry();
        // The free place keeps the one freed before it.
        std::memcpy(static_cast<void*>(pEntry), &m_iFreeEntry, sizeof(m_iFreeEntry));
        m_iFreeEntry = slot.m_iEntry;
        slot.m_iHome = -1;
        slot.m_iHash = 0;
        slot.m_iEntry = -1;
        --m_iEntryCount;
        return iSlot;
    }

    // Destroys the entry of every occupied slot (the slots still say occupied).
    void DestroyEntries()
    {
        if (m_iFreeEntry < 0)
        {
            // No place freed: the entries fill the array's start.
            for (int i = 0; i < m_iEntriesUsed; ++i)
                m_pEntries[i].~SEntry();
            return;
        }
        int iLeft = m_iEntryCount;
        for (int i = 0; i < m_iBucketCount && iLeft > 0; ++i)
        {
            if (m_pSlots[i].m_iHome != -1)
            {
                m_pEntries[m_pSlots[i].m_iEntry].~SEntry();
                --iLeft;
            }
        }
    }

    int32_t m_iBucketCount = 0;      // fixed at construction
    uint64_t m_uModuloFactor = 0;    // for Modulo, from the bucket count
    SSlot* m_pSlots = nullptr;       // one record per slot, owned
    SEntry* m_pEntries = nullptr;    // room for one entry per slot (built only where in use), owned
    int32_t m_iEntryCount = 0;       // entries stored, at most the bucket count
    int32_t m_iEntriesUsed = 0;      // places of the entry array ever used, from its start
    int32_t m_iFreeEntry = -1;       // the last place freed by a removal, or -1; it holds the one before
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

    bool Insert(V* pValue, K key) override
    {
        const int iSlot = TBase::InsertSlot(pValue, std::move(key));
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
        return this->EntryOf(m_vOrder[iIndex]).m_pValue;
    }

private:
    static constexpr float kOrderGrowth = 1.5f;

    CVectorSimple<int32_t> m_vOrder;  // slot indices in insertion order
};
