// Sets of engine-layer objects that a model exposes (its meshes, its materials): a growable
// array of pointers that never deletes its elements (their owner does). Get with an index
// outside the set reports and yields null.
#pragma once

#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

// The set operations, in slot order; T is the element pointer type (CMesh*, CMaterial*).
template <class T>
class IObjectsSet
{
public:
    virtual T Get(int32_t iIndex) const = 0;
    virtual int32_t GetCount() const = 0;
    virtual ~IObjectsSet() = default;
};

template <class T>
class TObjectsSet : public IObjectsSet<T>
{
public:
    // First capacity 5, growth 1.5.
    TObjectsSet() : m_vItems(5, 1.5f) {}

    T Get(int32_t iIndex) const override
    {
        if (iIndex < 0 || iIndex >= m_vItems.GetCount())
        {
            ORVEX_REPORT("TObjectsSet::Get", "Index %d outside the set of %d", iIndex, m_vItems.GetCount());
            return nullptr;
        }
        return m_vItems[iIndex];
    }
    int32_t GetCount() const override { return m_vItems.GetCount(); }
    void Append(T item) { m_vItems.PushBack(item); }

private:
    CVectorSimple<T> m_vItems;
};
