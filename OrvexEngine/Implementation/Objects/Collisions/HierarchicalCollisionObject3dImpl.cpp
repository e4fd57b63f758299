/*
 * Keeps a tree of collision nodes, stored level by level, in which each box exists twice: a local
 * one in the owner's frame and a global one placed by the owner's position and orientation.
 * InvalidateNodes only clears a flag on the nodes, and GetNode recomputes a node's global boxes
 * when it finds that flag clear. A node joins its parent on construction but gets its index from
 * CLod::AddNode, so it should be filled first and then added in the same order as its siblings
 * were constructed. Nodes are freed through their level, not through their parent.
 */
#include "OrvexEngine/Implementation/Objects/Collisions/HierarchicalCollisionObject3dImpl.h"

#include "OrvexEngine/Implementation/Objects/Collisions/CollisionalObject3dImpl.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <new>

static_assert(sizeof(CHierarchicalCollisionObject3dImpl) <= TFaceStorage<CHierarchicalCollisionObject3dImpl>::kSize,
              "CHierarchicalCollisionObject3dImpl does not fit its face");

namespace
{
const char* const kUnknownKind = "CHierarchicalCollisionObject3dImpl::CNode::UpdateMatrixces - unknown bounding volume type";
// A node that makes its own local set expects children (up to eight from the builder).
const int kOwnSetChildrenCapacity = 8;
const int kGivenSetChildrenCapacity = 5;
const float kHierarchyGrowth = 1.5f;
const int kLodsFirstCapacity = 5;

// Null counts as no box, so AddVolumes can turn down a missing volume and a wrong kind in one
// test.
bool IsBoxKind(const CBoundigVolume* pVolume)
{
    return pVolume && (pVolume->GetType() == BV_AABB || pVolume->GetType() == BV_OBB);
}
} // namespace

// --- Node ---

CHierarchicalCollisionObject3dImpl::CNode::CNode(CNode* pParent, CCollisionalObject3d* pOwner)
    : m_pLocalSet(new CBoundingVolumeSet()),
      m_bOwnsLocalSet(true),
      m_pParent(pParent),
      m_vChildren(kOwnSetChildrenCapacity, kHierarchyGrowth),
      m_pOwner(pOwner),
      m_vLocalIndices(CBoundingVolumeSet::kDefaultCapacity, kHierarchyGrowth)
{
    // The child index is the order of construction, while the level index is the order of
    // CLod::AddNode. GetFirstNodeGlobalIdx plus a child index names the right node only if both
    // orders agree.
    if (pParent)
        pParent->m_vChildren.PushBack(this);
}

CHierarchicalCollisionObject3dImpl::CNode::CNode(CNode* pParent, CCollisionalObject3d* pOwner, CBoundingVolumeSet* pLocalSet)
    : m_pLocalSet(pLocalSet),
      m_bOwnsLocalSet(false),
      m_pParent(pParent),
      m_vChildren(kGivenSetChildrenCapacity, kHierarchyGrowth),
      m_pOwner(pOwner),
      m_vLocalIndices(CBoundingVolumeSet::kDefaultCapacity, kHierarchyGrowth)
{
    if (!m_pLocalSet)
    {
        ORVEX_REPORT("CHierarchicalCollisionObject3dImpl::CNode::CNode", "No local set given; the node starts with one of its own");
        m_pLocalSet = new CBoundingVolumeSet();
        m_bOwnsLocalSet = true;
    }
    // Skipped volumes make the two numberings drift apart, which is why each pair records its
    // local index. With local volumes box, frustum, oriented box, the node gets global volumes 0
    // and 1 with local indices 0 and 2.
    for (int i = 0; i < m_pLocalSet->GetCount(); ++i)
    {
        const CBoundigVolume* pLocal = m_pLocalSet->Get(i);
        CBoundigVolume* pGlobal = nullptr;
        // The copy matters for oriented boxes: UpdateMatrixces later rewrites only their position
        // and orientation, so their corners stay as copied here.
        if (pLocal && pLocal->GetType() == BV_AABB)
            pGlobal = new CAabb3dBoundingVolume(static_cast<const CAabb3dBoundingVolume*>(pLocal)->GetBox());
        else if (pLocal && pLocal->GetType() == BV_OBB)
            pGlobal = new CObb3dBoundingVolume(static_cast<const CObb3dBoundingVolume*>(pLocal)->GetBox());
        if (!pGlobal)
        {
            ORVEX_REPORT("CHierarchicalCollisionObject3dImpl::CNode::CNode", "%s", kUnknownKind);
            continue;
        }
        AppendPair(pGlobal, i);
    }
    if (pParent)
        pParent->m_vChildren.PushBack(this);
}

CHierarchicalCollisionObject3dImpl::CNode::~CNode()
{
    for (int i = 0; i < GetCount(); ++i)
        delete Get(i);
    // A given local set stays untouched, volumes included, because it belongs to whoever passed it
    // in.
    if (m_bOwnsLocalSet)
    {
        for (int i = 0; i < m_pLocalSet->GetCount(); ++i)
            delete m_pLocalSet->Get(i);
        delete m_pLocalSet;
    }
    m_pLocalSet = nullptr;
}

// Keeps m_vLocalIndices in step with the node's global volumes: an index is stored only after the
// volume went in, and a refused volume is deleted because nothing else holds it. The new volume
// has not been placed by the owner's transform yet, so the node turns stale.
bool CHierarchicalCollisionObject3dImpl::CNode::AppendPair(CBoundigVolume* pGlobal, int iLocalIndex)
{
    if (!AddBoundingVolume(pGlobal))
    {
        delete pGlobal;
        return false;
    }
    m_vLocalIndices.PushBack(iLocalIndex);
    m_bGlobalValid = false;
    return true;
}

bool CHierarchicalCollisionObject3dImpl::CNode::AddAabb(const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    const OrvexAabb3d box(vMin, vMax);
    // Two separate objects are needed, since the global box is overwritten on updates while the
    // local one stays the source.
    return AddVolumes(new CAabb3dBoundingVolume(box), new CAabb3dBoundingVolume(box));
}

bool CHierarchicalCollisionObject3dImpl::CNode::AddVolumes(CBoundigVolume* pLocal, CBoundigVolume* pGlobal)
{
    const bool bPair = IsBoxKind(pLocal) && IsBoxKind(pGlobal) && pLocal->GetType() == pGlobal->GetType();
    if (!m_bOwnsLocalSet || !bPair)
    {
        ORVEX_REPORT("CHierarchicalCollisionObject3dImpl::CNode::AddVolumes",
                     bPair ? "The node's local set is not its own" : "Not a pair of boxes of one kind");
        delete pLocal;
        delete pGlobal;
        return false;
    }
    // Read before the add, the count is the index the new volume will take: 0 for the first, 1 for
    // the second.
    const int iLocalIndex = m_pLocalSet->GetCount();
    if (!m_pLocalSet->AddBoundingVolume(pLocal))
    {
        delete pLocal;
        delete pGlobal;
        return false;
    }
    return AppendPair(pGlobal, iLocalIndex);
}

void CHierarchicalCollisionObject3dImpl::CNode::UpdateMatrixces()
{
    const OrvexVector3f& vPosition = m_pOwner->GetPosition();
    const OrvexMatrix3x3& mOrientation = m_pOwner->GetOrientation();
    for (int i = 0; i < GetCount(); ++i)
    {
        CBoundigVolume* pGlobal = Get(i);
        const CBoundigVolume* pLocal = m_pLocalSet->Get(m_vLocalIndices[i]);
        // The casts below trust one type for both volumes, so a pair that differs is left as it
        // was.
        if (!pLocal || pLocal->GetType() != pGlobal->GetType())
        {
            ORVEX_REPORT("CHierarchicalCollisionObject3dImpl::CNode::UpdateMatrixces", "%s", kUnknownKind);
            continue;
        }
        if (pGlobal->GetType() == BV_AABB)
        {
            const OrvexAabb3d& local = static_cast<const CAabb3dBoundingVolume*>(pLocal)->GetBox();
            OrvexAabb3d& global = static_cast<CAabb3dBoundingVolume*>(pGlobal)->GetBox();
            // Always computed from the local box, never from the last global one, so repeated
            // updates do not add up. A local minimum x of -1 with the owner at x = 10 gives 9.
            global.m_vMin = local.m_vMin + vPosition;
            global.m_vMax = local.m_vMax + vPosition;
        }
        else if (pGlobal->GetType() == BV_OBB)
        {
            const OrvexObb3d& local = static_cast<const CObb3dBoundingVolume*>(pLocal)->GetBox();
            OrvexObb3d& global = static_cast<CObb3dBoundingVolume*>(pGlobal)->GetBox();
            // The local turn applies first and the owner's second, so the factors cannot be
            // swapped. The local position is turned by the owner's orientation before the owner's
            // position is added.
            global.m_mOrientation = mOrientation * local.m_mOrientation;
            global.m_vPosition = vPosition + local.m_vPosition.Transform(mOrientation);
        }
        else
        {
            ORVEX_REPORT("CHierarchicalCollisionObject3dImpl::CNode::UpdateMatrixces", "%s", kUnknownKind);
        }
    }
    // Set even when a pair was skipped, so a bad pair is reported once per refresh and not on
    // every read.
    m_bGlobalValid = true;
}

CHierarchicalCollisionObject3dImpl::CNode* CHierarchicalCollisionObject3dImpl::CNode::GetChild(int iIndex) const
{
    if (iIndex < 0 || iIndex >= m_vChildren.GetCount())
        return nullptr;
    return m_vChildren[iIndex];
}

// --- Level ---

CHierarchicalCollisionObject3dImpl::CLod::CLod(int iCapacity, float fGrowth) : m_vNodes(iCapacity, fGrowth), m_Volumes(iCapacity, fGrowth) {}

void CHierarchicalCollisionObject3dImpl::CLod::AddNode(CNode* pNode)
{
    if (!pNode)
        return;
    // Taken before the append, so the first node gets 0 and the index matches the node's place in
    // m_vNodes.
    pNode->m_iIndex = m_vNodes.GetCount();
    m_vNodes.PushBack(pNode);
    if (!pNode->IsGlobalValid())
        pNode->UpdateMatrixces();
    // The level's set shares the node's pointers, so later updates of these volumes show here too.
    // A volume added to the node after this loop does not reach the level's set.
    for (int i = 0; i < pNode->GetCount(); ++i)
        m_Volumes.AddBoundingVolume(pNode->Get(i));
}

CHierarchicalCollisionObject3dImpl::CNode* CHierarchicalCollisionObject3dImpl::CLod::GetNode(int iIndex) const
{
    if (iIndex < 0 || iIndex >= m_vNodes.GetCount())
        return nullptr;
    return m_vNodes[iIndex];
}

void CHierarchicalCollisionObject3dImpl::CLod::DeleteNodes()
{
    for (int i = 0; i < m_vNodes.GetCount(); ++i)
        delete m_vNodes[i];
    m_vNodes.Clear();
    m_Volumes.RemoveAllBoundingVolumes();
}

// --- Object ---

CHierarchicalCollisionObject3dImpl::CHierarchicalCollisionObject3dImpl(CHierarchicalCollisionObject3d* pFace, CCollisionalObject3dImpl* pOwner)
    : TImplementation<CHierarchicalCollisionObject3d, CCollisionalObject3dImpl>(pFace, pOwner), m_vLods(kLodsFirstCapacity, kHierarchyGrowth)
{
}

CHierarchicalCollisionObject3dImpl::~CHierarchicalCollisionObject3dImpl() { DeleteNodes(); }

void CHierarchicalCollisionObject3dImpl::InvalidateNodes()
{
    for (int l = 0; l < m_vLods.GetCount(); ++l)
    {
        const CLod* pLod = m_vLods[l];
        for (int n = 0; n < pLod->GetNodesCount(); ++n)
            pLod->GetNode(n)->Invalidate();
    }
}

// The caller passes its own name in szMethod so that the report points to the public call and not
// to this helper.
CHierarchicalCollisionObject3dImpl::CNode* CHierarchicalCollisionObject3dImpl::FindParent(int iLod, int iParent, const char* szMethod) const
{
    const CLod* pLevelAbove = GetLod(iLod - 1);
    CNode* pParent = pLevelAbove ? pLevelAbove->GetNode(iParent) : nullptr;
    if (!pParent)
        OrvexReport(__FILE__, szMethod, __LINE__, "No node %d on level %d", iParent, iLod - 1);
    return pParent;
}

// On level 0 iParent plays no part in the lookup. Above it, (2, 3, 1) means child 1 of node 3 on
// level 1. When the parent is missing, FindParent reports it and the failed lookup is reported
// here as well.
CHierarchicalCollisionObject3dImpl::CNode* CHierarchicalCollisionObject3dImpl::FindNode(int iLod, int iParent, int iIndex,
                                                                                         const char* szMethod) const
{
    CNode* pNode = nullptr;
    if (iLod == 0)
    {
        const CLod* pLod = GetLod(0);
        pNode = pLod ? pLod->GetNode(iIndex) : nullptr;
    }
    else if (iLod > 0 && iLod < m_vLods.GetCount())
    {
        const CNode* pParent = FindParent(iLod, iParent, szMethod);
        pNode = pParent ? pParent->GetChild(iIndex) : nullptr;
    }
    if (!pNode)
        OrvexReport(__FILE__, szMethod, __LINE__, "No node (%d, %d, %d)", iLod, iParent, iIndex);
    return pNode;
}

CBoundingVolumeSet* CHierarchicalCollisionObject3dImpl::GetNode(int iLod, int iParent, int iIndex)
{
    CNode* pNode = FindNode(iLod, iParent, iIndex, "CHierarchicalCollisionObject3dImpl::GetNode");
    if (pNode && !pNode->IsGlobalValid())
        pNode->UpdateMatrixces();
    return pNode;
}

CBoundingVolumeSet* CHierarchicalCollisionObject3dImpl::GetLocalNodeVolumes(int iLod, int iParent, int iIndex)
{
    CNode* pNode = FindNode(iLod, iParent, iIndex, "CHierarchicalCollisionObject3dImpl::GetLocalNodeVolumes");
    // No update is needed here, as local volumes do not depend on the owner's transform.
    return pNode ? pNode->GetLocalSet() : nullptr;
}

int CHierarchicalCollisionObject3dImpl::GetNodesCount(int iLod, int iParent)
{
    if (iLod == 0)
    {
        const CLod* pLod = GetLod(0);
        return pLod ? pLod->GetNodesCount() : 0;
    }
    // A level outside the tree gives 0 without a report, so a walk may ask below the last level; a
    // missing parent on an existing level is reported.
    if (iLod < 0 || iLod >= m_vLods.GetCount())
        return 0;
    const CNode* pParent = FindParent(iLod, iParent, "CHierarchicalCollisionObject3dImpl::GetNodesCount");
    return pParent ? pParent->GetChildrenCount() : 0;
}

// Turns a parent into the level index of its first child. If node 0 has three children and node 1
// has two, added in that order, node 1 gives 3 and its children are nodes 3 and 4. A parent
// without children gives -1.
int CHierarchicalCollisionObject3dImpl::GetFirstNodeGlobalIdx(int iLod, int iParent)
{
    if (iLod == 0)
        return 0;
    if (iLod < 0 || iLod >= m_vLods.GetCount())
        return -1;
    const CNode* pParent = FindParent(iLod, iParent, "CHierarchicalCollisionObject3dImpl::GetFirstNodeGlobalIdx");
    const CNode* pFirst = pParent ? pParent->GetChild(0) : nullptr;
    return pFirst ? pFirst->GetIndex() : -1;
}

bool CHierarchicalCollisionObject3dImpl::AddLod(CLod* pLod)
{
    if (!pLod)
        return false;
    const int iCount = m_vLods.GetCount();
    m_vLods.PushBack(pLod);
    // An unchanged count means the append did not happen. The level was handed over all the same,
    // so it is freed here with its nodes.
    if (m_vLods.GetCount() > iCount)
        return true;
    pLod->DeleteNodes();
    delete pLod;
    return false;
}

CHierarchicalCollisionObject3dImpl::CLod* CHierarchicalCollisionObject3dImpl::GetLod(int iLod) const
{
    if (iLod < 0 || iLod >= m_vLods.GetCount())
        return nullptr;
    return m_vLods[iLod];
}

void CHierarchicalCollisionObject3dImpl::DeleteNodes()
{
    for (int l = 0; l < m_vLods.GetCount(); ++l)
    {
        // The level's destructor does not delete nodes, so this call must precede the delete.
        // Parents go before their children, which works because a node's destructor reads neither.
        m_vLods[l]->DeleteNodes();
        delete m_vLods[l];
    }
    m_vLods.Clear();
}
