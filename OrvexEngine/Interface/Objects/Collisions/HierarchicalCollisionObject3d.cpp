/*
 * Connects the collisional object interface to a tree of nodes kept by
 * CHierarchicalCollisionObject3dImpl. Level, parent and index are passed through unchanged, so the
 * tree's own rules for them apply to callers here.
 */
#include "OrvexEngine/Interface/Objects/Collisions/HierarchicalCollisionObject3d.h"

#include "OrvexEngine/Implementation/Objects/Collisions/CollisionalObject3dImpl.h"
#include "OrvexEngine/Implementation/Objects/Collisions/HierarchicalCollisionObject3dImpl.h"

const char* const CHierarchicalCollisionObject3d::kInterfaceSource =
    "OrvexEngine/Interface/Objects/Collisions/HierarchicalCollisionObject3d";

CHierarchicalCollisionObject3d::CHierarchicalCollisionObject3d() : CHierarchicalCollisionObject3d(kInterfaceSource) {}

// Derived shapes come in through this constructor to give the base their own source name; the
// public constructor delegates to it with this class's name.
CHierarchicalCollisionObject3d::CHierarchicalCollisionObject3d(const char* szInterfaceSource) : CCollisionalObject3d(szInterfaceSource)
{
    TFace<CHierarchicalCollisionObject3dImpl>::ConstructImplementation(this, GetCollisionalImpl());
}

CHierarchicalCollisionObject3d::~CHierarchicalCollisionObject3d()
{
    // The nodes are reached through the implementation, so they must be deleted before it is
    // destroyed. The base destructor runs after both steps.
    GetHierarchy()->DeleteNodes();
    TFace<CHierarchicalCollisionObject3dImpl>::DestroyImplementation();
}

// Only marks nodes stale, so a move recomputes no volumes until GetGlobalBoundingVolumes next
// reads a node.
void CHierarchicalCollisionObject3d::OnMatrixChange() { GetHierarchy()->InvalidateNodes(); }

CBoundingVolumeSet* CHierarchicalCollisionObject3d::GetGlobalBoundingVolumes(int iLod, int iParent, int iIndex)
{
    return GetHierarchy()->GetNode(iLod, iParent, iIndex);
}

CBoundingVolumeSet* CHierarchicalCollisionObject3d::GetLocalBoundingVolumes(int iLod, int iParent, int iIndex)
{
    return GetHierarchy()->GetLocalNodeVolumes(iLod, iParent, iIndex);
}

int CHierarchicalCollisionObject3d::GetNodesCount(int iLod, int iParent) { return GetHierarchy()->GetNodesCount(iLod, iParent); }

int CHierarchicalCollisionObject3d::GetFirstNodeGlobalIdx(int iLod, int iParent)
{
    return GetHierarchy()->GetFirstNodeGlobalIdx(iLod, iParent);
}

int CHierarchicalCollisionObject3d::GetLodCount() { return GetHierarchy()->GetLodCount(); }
