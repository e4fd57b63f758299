// Objects kept twice: in a table from name to object for lookup and in an array in the order
// they were added for iteration. Neither part owns the objects.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"

template <class T>
class CObjectColection
{
public:
    typedef OrvexHashTable<T, CStringHashtableKey> TTable;

    // A table of iBucketCount buckets and an array of first capacity iBucketCount.
    explicit CObjectColection(int iBucketCount)
        : m_Table(iBucketCount), m_vObjects(iBucketCount > 0 ? iBucketCount : 0, kArrayGrowth)
    {
    }
    virtual ~CObjectColection() = default;

    CObjectColection(const CObjectColection&) = delete;
    CObjectColection& operator=(const CObjectColection&) = delete;

    // Inserts the object under its name, then appends it. When the table refuses the object
    // (it is full; the table reports) the array is left alone too and false is returned.
    bool Add(T* pObject, const char* szName) { return Add(pObject, CStringHashtableKey(szName)); }
    bool Add(T* pObject, const OrvexString& sName) { return Add(pObject, CStringHashtableKey(sName)); }

    // The first object added under the name, or null. The name is not copied.
    T* Find(const char* szName) const { return m_Table.FindByView(CStringHashtableKeyView(szName)); }
    T* Find(const OrvexString& sName) const { return m_Table.FindByView(CStringHashtableKeyView(sName)); }
    T* Find(const CStringHashtableKey& key) const { return m_Table.Find(key); }

    // Takes the object out of the array, and out of the table when it is the one found under
    // the name; false when the array did not hold it.
    bool Remove(T* pObject, const char* szName)
    {
        if (m_vObjects.Find(pObject) >= m_vObjects.GetCount())
            return false;
        m_vObjects.Remove(pObject);
        const CStringHashtableKey key(szName);
        if (m_Table.Find(key) == pObject)
            m_Table.Remove(key);
        return true;
    }

    int GetCount() const { return m_vObjects.GetCount(); }
    // The i-th object in the order added; the caller keeps the index below the count.
    T* GetAt(int iIndex) const { return m_vObjects[iIndex]; }

    const TTable& GetTable() const { return m_Table; }
    const CVectorSimple<T*>& GetObjects() const { return m_vObjects; }

private:
    bool Add(T* pObject, const CStringHashtableKey& key)
    {
        if (!m_Table.Insert(pObject, key))
            return false;
        m_vObjects.PushBack(pObject);
        return true;
    }

    static constexpr float kArrayGrowth = 1.5f;

    TTable m_Table;                // name -> object
    CVectorSimple<T*> m_vObjects;  // the same objects in the order added
};
