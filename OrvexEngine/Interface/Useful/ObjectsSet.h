// Growable sets of pointers: the skeleton's bones, a model's meshes and materials, the volumes
// of a bounding-volume set, the objects a collision touched. IObjectsSet is what a holder
// offers (read by index); TObjectsSet keeps the pointers in a growable array (first capacity
// 5, growth 1.5 unless the owner says otherwise). A set never owns what its pointers point
// to and takes no lock.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"

// Instantiated with the element pointer type, as IObjectsSet<CBoundigVolume*>.
template <class TElement>
class IObjectsSet
{
public:
    // Null for an index outside the set.
    virtual TElement Get(int iIndex) const = 0;
    virtual int GetCount() const = 0;
    virtual ~IObjectsSet() = default;
};

template <class TElement>
class TObjectsSet : public IObjectsSet<TElement>
{
public:
    static constexpr int kDefaultCapacity = 5;
    static constexpr float kDefaultGrowth = 1.5f;

    TObjectsSet() : m_vItems(kDefaultCapacity, kDefaultGrowth) {}
    TObjectsSet(int iCapacity, float fGrowth) : m_vItems(iCapacity, fGrowth) {}

    TElement Get(int iIndex) const override
    {
        if (iIndex < 0 || iIndex >= m_vItems.GetCount())
            return nullptr;
        return m_vItems[iIndex];
    }
    int GetCount() const override { return m_vItems.GetCount(); }

    // Appends, growing to int(capacity x growth) + 1 places when full. False when the array
    // could not grow (reported by the array).
    bool Add(TElement pElement)
    {
        const int iCount = m_vItems.GetCount();
        m_vItems.PushBack(pElement);
        return m_vItems.GetCount() > iCount;
    }
    // Removes the first occurrence by moving the last element into its place; false when absent.
    bool Remove(TElement pElement)
    {
        const int iCount = m_vItems.GetCount();
        return m_vItems.Remove(pElement) < iCount;
    }
    bool Contains(TElement pElement) const { return m_vItems.Find(pElement) < m_vItems.GetCount(); }
    // Empties the set; the storage stays for reuse.
    void Clear() { m_vItems.Clear(); }

    int GetCapacity() const { return m_vItems.GetCapacity(); }

private:
    CVectorSimple<TElement> m_vItems;  // not owned
};
