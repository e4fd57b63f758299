// The engine layer's growable array. Every owner gives the first capacity and the growth
// factor (most pass 5 and 1.5); a full array grows to int(capacity x growth) + 1 places.
// Blocks come from CDynArrayMemPool. The array never owns what its pointer elements point to
// and takes no lock: its owner serialises access.
//
// Element kinds differ only in how places are made and unmade:
// - plain values and pointers (trivially copyable, trivially constructible): places are left
//   unset and copied bitwise;
// - everything else (texts, counted references, vectors whose constructor sets w = 1): every
//   place of a block is constructed with T(), elements are moved into a new block, every place
//   is destroyed with the block. A place that falls out of use (removal, Clear) is reset to T(),
//   so a counted reference is released as soon as its element leaves the array.
#pragma once

#include "OrvexEngine/Interface/Useful/DynArrayMemPool.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
class CVectorSimple
{
public:
    // True when places are left unset and copied bitwise.
    static constexpr bool kPlainElements =
        std::is_trivially_copyable<T>::value && std::is_trivially_default_constructible<T>::value;

    static_assert(alignof(T) <= alignof(std::max_align_t), "CVectorSimple: over-aligned element type");

    // Takes a block of iCapacity places (none for 0); count 0.
    CVectorSimple(int iCapacity, float fGrowth) : m_fGrowth(fGrowth)
    {
        if (iCapacity < 0)
        {
            ORVEX_REPORT("CVectorSimple::CVectorSimple", "Negative capacity %d, starting empty", iCapacity);
            iCapacity = 0;
        }
        if (iCapacity > 0)
            Grow(iCapacity);
    }

    CVectorSimple(const CVectorSimple& other) : m_fGrowth(other.m_fGrowth)
    {
        if (other.m_iCapacity > 0)
            Grow(other.m_iCapacity);
        *this = other;
    }

    // Takes over the other array's block; the other is left empty with capacity 0.
    CVectorSimple(CVectorSimple&& other) noexcept
        : m_pItems(other.m_pItems), m_iCapacity(other.m_iCapacity), m_iCount(other.m_iCount), m_fGrowth(other.m_fGrowth)
    {
        other.m_pItems = nullptr;
        other.m_iCapacity = 0;
        other.m_iCount = 0;
    }

    ~CVectorSimple() { FreeBlock(m_pItems, m_iCapacity); }

    CVectorSimple& operator=(CVectorSimple&& other) noexcept
    {
        if (this == &other)
            return *this;
        FreeBlock(m_pItems, m_iCapacity);
        m_pItems = other.m_pItems;
        m_iCapacity = other.m_iCapacity;
        m_iCount = other.m_iCount;
        m_fGrowth = other.m_fGrowth;
        other.m_pItems = nullptr;
        other.m_iCapacity = 0;
        other.m_iCount = 0;
        return *this;
    }

    // Copies the growth factor and the elements; grows to exactly the source's count first
    // when the capacity is smaller.
    CVectorSimple& operator=(const CVectorSimple& other)
    {
        if (this == &other)
            return *this;
        m_fGrowth = other.m_fGrowth;
        if (m_iCapacity < other.m_iCount && !Grow(other.m_iCount))
            return *this;
        for (int i = 0; i < other.m_iCount; ++i)
            m_pItems[i] = other.m_pItems[i];
        for (int i = other.m_iCount; i < m_iCount; ++i)
            ResetPlace(i);
        m_iCount = other.m_iCount;
        return *this;
    }

    // The capacity a full array grows to: int(capacity x growth) + 1 in single precision, and
    // always at least one place more, whatever the growth factor.
    int NextCapacity() const
    {
        if (m_iCapacity == INT_MAX)
            return INT_MAX;
        int iNext = m_iCapacity + 1;
        const float fNext = static_cast<float>(m_iCapacity) * m_fGrowth;
        if (std::isfinite(fNext) && fNext > 0.0f && fNext < static_cast<float>(INT_MAX - 1))
        {
            const int iRule = static_cast<int>(fNext) + 1;
            if (iRule > iNext)
                iNext = iRule;
        }
        return iNext;
    }

    // Resizes the block to iCapacity places; 0 means the next capacity. A negative capacity or
    // one below the count is refused with a report. Returns false when refused or out of memory.
    bool Grow(int iCapacity = 0)
    {
        if (iCapacity == 0)
        {
            if (m_iCapacity == INT_MAX)
            {
                ORVEX_REPORT("CVectorSimple::Grow", "The array is at its largest capacity %d", m_iCapacity);
                return false;
            }
            iCapacity = NextCapacity();
        }
        if (iCapacity < 0)
        {
            ORVEX_REPORT("CVectorSimple::Grow", "Negative capacity %d, refused", iCapacity);
            return false;
        }
        if (iCapacity < m_iCount)
        {
            ORVEX_REPORT("CVectorSimple::Grow", "New capacity %d is below the count %d, refused", iCapacity, m_iCount);
            return false;
        }
        if (iCapacity == m_iCapacity)
            return true;

        T* pBlock = static_cast<T*>(CDynArrayMemPool::Get()->Alloc(static_cast<size_t>(iCapacity) * sizeof(T)));
        if (!pBlock)
        {
            ORVEX_REPORT("CVectorSimple::Grow", "No memory for %d places", iCapacity);
            return false;
        }
        if constexpr (kPlainElements)
        {
            if (m_iCount > 0)
                std::memcpy(static_cast<void*>(pBlock), static_cast<const void*>(m_pItems), static_cast<size_t>(m_iCount) * sizeof(T));
        }
        else
        {
            for (int i = 0; i < iCapacity; ++i)
                new (pBlock + i) T();
            for (int i = 0; i < m_iCount; ++i)
                pBlock[i] = std::move(m_pItems[i]);
        }
        FreeBlock(m_pItems, m_iCapacity);
        m_pItems = pBlock;
        m_iCapacity = iCapacity;
        return true;
    }

    // Appends, growing first when full. Returns the stored element; when the array cannot
    // grow, reports and returns the argument without storing it.
    const T& PushBack(const T& element)
    {
        if (m_iCount == m_iCapacity)
        {
            // The element may live in this array's own block, which growing frees.
            T copy(element);
            if (!Grow())
                return element;
            m_pItems[m_iCount] = std::move(copy);
        }
        else
        {
            m_pItems[m_iCount] = element;
        }
        return m_pItems[m_iCount++];
    }

    // Removes the element at iIndex by moving the last element into its place (the order of the
    // rest is not kept). An index outside 0 .. count - 1 changes nothing.
    void RemoveAt(int iIndex)
    {
        if (iIndex < 0 || iIndex >= m_iCount)
            return;
        const int iLast = m_iCount - 1;
        if (iIndex != iLast)
            m_pItems[iIndex] = std::move(m_pItems[iLast]);
        ResetPlace(iLast);
        m_iCount = iLast;
    }

    // Removes the element at iIndex and moves every later element down by one, keeping their
    // order. An index outside 0 .. count - 1 changes nothing.
    void RemoveAtOrdered(int iIndex)
    {
        if (iIndex < 0 || iIndex >= m_iCount)
            return;
        for (int i = iIndex; i + 1 < m_iCount; ++i)
            m_pItems[i] = std::move(m_pItems[i + 1]);
        ResetPlace(m_iCount - 1);
        --m_iCount;
    }

    // Removes the first element equal to value as RemoveAt does; returns its index, or the
    // count when the value is absent.
    int Remove(const T& value)
    {
        const int iIndex = Find(value);
        if (iIndex < m_iCount)
            RemoveAt(iIndex);
        return iIndex;
    }

    // Index of the first element equal to value, or the count when absent.
    int Find(const T& value) const
    {
        for (int i = 0; i < m_iCount; ++i)
            if (m_pItems[i] == value)
                return i;
        return m_iCount;
    }

    // Count becomes 0; the block stays allocated for reuse.
    void Clear()
    {
        for (int i = 0; i < m_iCount; ++i)
            ResetPlace(i);
        m_iCount = 0;
    }

    int GetCount() const { return m_iCount; }
    int GetCapacity() const { return m_iCapacity; }
    float GetGrowth() const { return m_fGrowth; }
    bool IsEmpty() const { return m_iCount == 0; }

    // Element access trusts the index: the caller keeps it below the count.
    T& operator[](int iIndex) { return m_pItems[iIndex]; }
    const T& operator[](int iIndex) const { return m_pItems[iIndex]; }
    T& GetAt(int iIndex) { return m_pItems[iIndex]; }
    const T& GetAt(int iIndex) const { return m_pItems[iIndex]; }

    T* GetData() { return m_pItems; }
    const T* GetData() const { return m_pItems; }
    T* begin() { return m_pItems; }
    T* end() { return m_pItems + m_iCount; }
    const T* begin() const { return m_pItems; }
    const T* end() const { return m_pItems + m_iCount; }

private:
    void ResetPlace(int iIndex)
    {
        if constexpr (!kPlainElements)
            m_pItems[iIndex] = T();
        else
            (void)iIndex;
    }

    static void FreeBlock(T* pBlock, int iCapacity)
    {
        if (!pBlock)
            return;
        if constexpr (!std::is_trivially_destructible<T>::value)
            for (int i = 0; i < iCapacity; ++i)
                pBlock[i].~T();
        CDynArrayMemPool::Get()->Dealloc(pBlock);
    }

    T* m_pItems = nullptr;  // the element block, owned; null while the capacity is 0
    int32_t m_iCapacity = 0;  // element places in the block
    int32_t m_iCount = 0;     // places in use, from index 0
    float m_fGrowth;          // growth factor; callers pass 1.5
};
