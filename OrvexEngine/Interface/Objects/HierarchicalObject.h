// Parent and children of entities, 2D entities and screens. IHierarchicalObject is what a face
// offers; THierarchicalObject keeps the list and the parent link inside an implementation and
// tells the implementation about every child added or removed.
//
// Children and parents are never owned. An object is in at most one children list: adding a
// child that has a parent detaches it from that parent first. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

template <class T>
class IHierarchicalObject
{
public:
    virtual ~IHierarchicalObject() = default;
    // Makes the object a child of this one; the index of the new child, -1 when refused.
    virtual int AddChild(T* pChild) = 0;
    // Does nothing unless the object is a child of this one.
    virtual void RemoveChild(T* pChild) = 0;
    // An index outside the list changes nothing.
    virtual void RemoveChildAt(int iIndex) = 0;
    virtual int GetChildrenCount() const = 0;
    // Null for an index outside the list.
    virtual T* GetChild(int iIndex) const = 0;
    // Null for a top-level object.
    virtual T* GetParent() const = 0;
};

// The children list of an implementation T (which derives from THierarchicalObject<T>).
// Removal moves the last child into the freed place, so the order of the rest is not kept.
template <class T>
class THierarchicalObject : public IHierarchicalObject<T>
{
public:
    THierarchicalObject(int iFirstCapacity, float fGrowth) : m_vChildren(iFirstCapacity, fGrowth) {}
    THierarchicalObject(const THierarchicalObject&) = delete;
    THierarchicalObject& operator=(const THierarchicalObject&) = delete;

    int AddChild(T* pChild) override
    {
        if (!pChild)
        {
            ORVEX_REPORT("THierarchicalObject::AddChild", "No child given");
            return -1;
        }
        // An object cannot become its own child or the child of one of its descendants.
        for (const THierarchicalObject* pNode = this; pNode; pNode = pNode->m_pParent)
        {
            if (pNode == Node(pChild))
            {
                ORVEX_REPORT("THierarchicalObject::AddChild", "The child is this object or one of its ancestors, refused");
                return -1;
            }
        }
        // A child has one parent: the previous one lets go of it first.
        if (T* pOldParent = Node(pChild)->m_pParent)
            pOldParent->RemoveChild(pChild);

        const int iIndex = m_vChildren.GetCount();
        m_vChildren.PushBack(pChild);
        if (m_vChildren.GetCount() == iIndex)
            return -1;  // the list could not grow; reported by the list
        Node(pChild)->m_pParent = Self();
        OnChildAdded(pChild);
        return iIndex;
    }

    void RemoveChild(T* pChild) override
    {
        if (!pChild || Node(pChild)->m_pParent != Self())
            return;
        const int iIndex = m_vChildren.Find(pChild);
        if (iIndex < m_vChildren.GetCount())
            RemoveChildAt(iIndex);
    }

    void RemoveChildAt(int iIndex) override
    {
        if (iIndex < 0 || iIndex >= m_vChildren.GetCount())
            return;
        T* pChild = m_vChildren[iIndex];
        Node(pChild)->m_pParent = nullptr;
        m_vChildren.RemoveAt(iIndex);
        OnChildRemoved(pChild);
    }

    int GetChildrenCount() const override { return m_vChildren.GetCount(); }

    T* GetChild(int iIndex) const override
    {
        if (iIndex < 0 || iIndex >= m_vChildren.GetCount())
            return nullptr;
        return m_vChildren[iIndex];
    }

    T* GetParent() const override { return m_pParent; }

    // Runs after the child was appended and linked to this parent.
    virtual void OnChildAdded(T* /*pChild*/) {}
    // Runs after the child was unlinked and taken out of the list.
    virtual void OnChildRemoved(T* /*pChild*/) {}

protected:
    ~THierarchicalObject() = default;

private:
    T* Self() { return static_cast<T*>(this); }
    static THierarchicalObject* Node(T* pObject) { return pObject; }

    CVectorSimple<T*> m_vChildren;  // not owned
    T* m_pParent = nullptr;         // null for a top-level object
};
