/*
 * Files interactive objects into named groups, creating missing groups on the way. AddObject walks
 * a path from the root inwards and calls GetOrCreateGroup per level, each result becoming the next
 * level's parent. The flat list m_Groups serves both name lookup and ownership.
 */
#include "Game/Objects/VNIntObjectGroupTree.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"

#include <cstring>

CVNIntObjectGroupTree::~CVNIntObjectGroupTree() { Clear(); }

IInteractiveObjectsGroup* CVNIntObjectGroupTree::FindGroup(const char* szName) const
{
    if (!szName)
        return nullptr;
    for (IInteractiveObjectsGroup* pGroup : m_Groups)
        if (std::strcmp(pGroup->GetName(), szName) == 0)
            return pGroup;
    return nullptr;
}

IInteractiveObjectsGroup* CVNIntObjectGroupTree::GetOrCreateGroup(CInteractiveObject* pObject, const char* szName,
                                                                  IInteractiveObjectsGroup* pParent, bool bDirect)
{
    // The search covers the whole tree by name alone, so an existing group is reused with its old
    // parent, whatever pParent says.
    IInteractiveObjectsGroup* pGroup = FindGroup(szName ? szName : "");
    if (!pGroup)
    {
        CInteractiveObjectsGroup* pNew = new CInteractiveObjectsGroup(pParent);
        pNew->SetName(szName);
        if (CInteractiveObjectsGroup* pParentGroup = dynamic_cast<CInteractiveObjectsGroup*>(pParent))
            pParentGroup->AddChild(pNew);
        m_Groups.PushBack(pNew);
        pGroup = pNew;
    }
    // Only the innermost level is direct, so the object is assigned to one group although every
    // group on its path is told of it.
    if (bDirect && pObject)
        pObject->SetGroup(pGroup);
    if (CInteractiveObjectsGroup* pConcrete = dynamic_cast<CInteractiveObjectsGroup*>(pGroup))
        pConcrete->AddObject(pObject, bDirect);
    return pGroup;
}

IInteractiveObjectsGroup* CVNIntObjectGroupTree::AddObject(CInteractiveObject* pObject, const CVectorSimple<OrvexString*>& vPath)
{
    if (m_Groups.IsEmpty())
    {
        CInteractiveObjectsGroup* pRoot = new CInteractiveObjectsGroup(nullptr);
        pRoot->SetName(ROOT_NAME);
        m_Groups.PushBack(pRoot);
    }
    const int iCount = vPath.GetCount();
    // An empty path makes the root the direct group. The path {"Inner", "Outer"} visits the root,
    // Outer, then Inner, and returns Inner.
    IInteractiveObjectsGroup* pGroup = GetOrCreateGroup(pObject, ROOT_NAME, nullptr, iCount <= 0);
    // From the outermost group (the last name) in to the innermost (the first).
    for (int i = iCount - 1; i >= 0; --i)
    {
        const OrvexString* pName = vPath[i];
        pGroup = GetOrCreateGroup(pObject, pName ? pName->GetBuffer() : "", pGroup, i == 0);
    }
    return pGroup;
}

void CVNIntObjectGroupTree::RemoveObject(CInteractiveObject* /*pObject*/) {}

void CVNIntObjectGroupTree::Clear()
{
    for (IInteractiveObjectsGroup* pGroup : m_Groups)
        delete pGroup;
    m_Groups.Clear();
}
