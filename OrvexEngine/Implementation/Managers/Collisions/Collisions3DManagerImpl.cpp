/*
 * Holds the object and node lists of the collisions manager and ties their resets to the shared
 * list pool. ResetTree creates the pool, Clear empties it but keeps it, and ReleaseTree frees it.
 */
#include "OrvexEngine/Implementation/Managers/Collisions/Collisions3DManagerImpl.h"

CCollisions3DManagerImpl::CCollisions3DManagerImpl(CCollisions3DManager* pFace)
    : m_pFace(pFace),
      m_avObjects{TObjectList(kListCapacity, kListGrowth), TObjectList(kListCapacity, kListGrowth)},
      m_vChangedNodes(kListCapacity, kListGrowth),
      m_vLeafNodes(kListCapacity, kListGrowth),
      m_vRemovalCandidates(kListCapacity, kListGrowth)
{
}

int32_t CCollisions3DManagerImpl::GetObjectsCount() const
{
    int32_t iCount = 0;
    for (const TObjectList& list : m_avObjects)
        iCount += list.GetCount();
    return iCount;
}

const CCollisions3DManagerImpl::TObjectList& CCollisions3DManagerImpl::GetObjects(int iCategory) const
{
    // Every category other than 1 yields list 0, so a number such as 2 or -1 cannot index outside
    // the array.
    return m_avObjects[iCategory == 1 ? 1 : 0];
}

void CCollisions3DManagerImpl::ResetBookkeeping()
{
    m_vChangedNodes.Clear();
    m_vLeafNodes.Clear();
    m_vRemovalCandidates.Clear();
    m_iChangeStamp = 0;
}

void CCollisions3DManagerImpl::Clear()
{
    for (TObjectList& list : m_avObjects)
        list.Clear();
    ResetBookkeeping();
    CCollisions3DListPool::Clear();
}

void CCollisions3DManagerImpl::ResetTree()
{
    m_bDebugDraw = false;
    // Only the node lists and the stamp are reset here; the two object lists keep their contents
    // until Clear.
    ResetBookkeeping();
    CCollisions3DListPool::Create();
}

void CCollisions3DManagerImpl::ReleaseTree() { CCollisions3DListPool::Release(); }
