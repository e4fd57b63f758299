// Reference counting of the 3D engine: objects start at 0, every holder adds a reference,
// and the last release deletes the object through DeleteThis. Counts are interlocked.
#pragma once

#include <atomic>

class VRefCounter
{
public:
    VRefCounter() = default;
    VRefCounter(const VRefCounter&) : m_iRefCount(0) {}
    VRefCounter& operator=(const VRefCounter&) { return *this; }

    virtual ~VRefCounter() = default;
    // Deletes the object; called by the last Release.
    virtual void DeleteThis() { delete this; }

    int AddRef() { return m_iRefCount.fetch_add(1) + 1; }
    // Drops one reference; deletes the object when none is left. Returns the new count.
    int Release()
    {
        const int iLeft = m_iRefCount.fetch_sub(1) - 1;
        if (iLeft == 0)
            DeleteThis();
        return iLeft;
    }
    int GetRefCount() const { return m_iRefCount.load(); }

private:
    std::atomic<int> m_iRefCount{0};
};

// A counted reference: assigning takes the new reference first, then releases the old one.
template <class T>
class VSmartPtr
{
public:
    VSmartPtr() = default;
    VSmartPtr(T* pObject) { Assign(pObject); }
    VSmartPtr(const VSmartPtr& other) { Assign(other.m_pObject); }
    ~VSmartPtr() { Assign(nullptr); }
    VSmartPtr& operator=(const VSmartPtr& other)
    {
        Assign(other.m_pObject);
        return *this;
    }
    VSmartPtr& operator=(T* pObject)
    {
        Assign(pObject);
        return *this;
    }

    T* GetPtr() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    operator T*() const { return m_pObject; }

private:
    void Assign(T* pObject)
    {
        if (pObject)
            pObject->AddRef();
        T* pOld = m_pObject;
        m_pObject = pObject;
        if (pOld)
            pOld->Release();
    }

    T* m_pObject = nullptr;
};
