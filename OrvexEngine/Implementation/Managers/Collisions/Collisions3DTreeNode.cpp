/*
 * Stores objects in a node's per-category lists and reuses emptied lists through one static pool.
 * A list belongs either to a node or to the pool: Take hands it to the node, GiveBack returns it.
 * The node's destructor deletes its lists directly, without passing them through the pool.
 */
#include "OrvexEngine/Implementation/Managers/Collisions/Collisions3DTreeNode.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <new>

namespace
{
typedef CCollisions3DTreeNode::TObjectList TObjectList;

CVectorSimple<TObjectList*>* s_pPool = nullptr;  // owned with the lists in it
} // namespace

CCollisions3DTreeNode::~CCollisions3DTreeNode()
{
    for (TObjectList*& pList : m_apObjects)
    {
        delete pList;
        pList = nullptr;
    }
}

bool CCollisions3DTreeNode::AddObject(CCollisionalObject3d* pObject, int iCategory)
{
    if (iCategory < 0 || iCategory >= kCategoryCount)
    {
        ORVEX_REPORT("CCollisions3DTreeNode::AddObject", "Object category %d out of range", iCategory);
        return false;
    }
    // A reference to the node's own slot, so a list taken below is stored in the node at once.
    TObjectList*& pList = m_apObjects[iCategory];
    if (!pList)
        pList = CCollisions3DListPool::Take();
    if (!pList)
        return false;
    // The count before and after PushBack shows whether the object was really stored.
    const int iCount = pList->GetCount();
    pList->PushBack(pObject);
    return pList->GetCount() > iCount;
}

void CCollisions3DTreeNode::RemoveObject(CCollisionalObject3d* pObject)
{
    for (TObjectList*& pList : m_apObjects)
    {
        if (!pList)
            continue;
        // Removing A from [A, B, A] moves the last A to place 0, which is tested again and
        // removed, leaving [B].
        for (int i = 0; i < pList->GetCount();)
        {
            if ((*pList)[i] == pObject)
                pList->RemoveAt(i);  // the last element moved here: look at this place again
            else
                ++i;
        }
        if (pList->IsEmpty())
        {
            CCollisions3DListPool::GiveBack(pList);
            pList = nullptr;
        }
    }
}

const TObjectList* CCollisions3DTreeNode::GetObjects(int iCategory) const
{
    if (iCategory < 0 || iCategory >= kCategoryCount)
        return nullptr;
    return m_apObjects[iCategory];
}

void CCollisions3DListPool::Create()
{
    // If the allocation fails the pointer stays null, and Take and GiveBack carry on as they do
    // without a pool.
    if (!s_pPool)
        s_pPool = new (std::nothrow) CVectorSimple<TObjectList*>(kListCapacity, kListGrowth);
}

void CCollisions3DListPool::Release()
{
    // Must come before the delete, as Clear reaches the lists through s_pPool.
    Clear();
    delete s_pPool;
    s_pPool = nullptr;
}

void CCollisions3DListPool::Clear()
{
    if (!s_pPool)
        return;
    for (int i = 0; i < s_pPool->GetCount(); ++i)
        delete (*s_pPool)[i];
    s_pPool->Clear();
}

bool CCollisions3DListPool::Exists() { return s_pPool != nullptr; }

int CCollisions3DListPool::GetCount() { return s_pPool ? s_pPool->GetCount() : 0; }

TObjectList* CCollisions3DListPool::Take()
{
    if (s_pPool && !s_pPool->IsEmpty())
    {
        // Taking the last list means no other entry has to move.
        TObjectList* pList = (*s_pPool)[s_pPool->GetCount() - 1];
        s_pPool->RemoveAt(s_pPool->GetCount() - 1);
        return pList;
    }
    TObjectList* pList = new (std::nothrow) TObjectList(kListCapacity, kListGrowth);
    if (!pList)
        ORVEX_REPORT("CCollisions3DListPool::Take", "No memory for an object list");
    return pList;
}

void CCollisions3DListPool::GiveBack(TObjectList* pList)
{
    if (!pList)
        return;
    pList->Clear();
    if (s_pPool)
    {
        // An unchanged count means the pool did not keep the list, which is then deleted below
        // instead of leaking.
        const int iCount = s_pPool->GetCount();
        s_pPool->PushBack(pList);
        if (s_pPool->GetCount() > iCount)
            return;
    }
    delete pList;
}
