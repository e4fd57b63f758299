// A collisional object whose volumes form a tree organised by levels of detail: level 0 holds
// the coarse root nodes, each further level refines the nodes of the level above, and the
// level walks descend it. Each node keeps its volumes twice, in the object's own frame (local)
// and in world space (global); moving the object only marks the global volumes stale, and a
// node brings them up to date when it is next read, so a walk updates only the nodes it
// visits. Axis-aligned node boxes are moved with the object but never turned; oriented boxes
// turn with it. The collision-object builder and files fill such objects; the triangle-mesh
// object is a one-level instance. Implemented by CHierarchicalCollisionObject3dImpl
// (OrvexEngine/Implementation/Objects/Collisions/HierarchicalCollisionObject3dImpl.h).
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"

class CHierarchicalCollisionObject3dImpl;

template <>
struct TFaceStorage<CHierarchicalCollisionObject3dImpl>
{
    static constexpr size_t kSize = 80;
};

// The tree's operations (the declaration order is the slot order).
class IHierarchicalCollisionObject3dInterface
{
public:
    virtual ~IHierarchicalCollisionObject3dInterface() = default;
    // Marks the global volumes of every node of every level stale.
    virtual void InvalidateNodes() = 0;
    // Node iIndex of level 0 (iParent -1), or child iIndex of node iParent of level iLod - 1,
    // brought up to date; null (reported) when there is no such node.
    virtual CBoundingVolumeSet* GetNode(int iLod, int iParent, int iIndex) = 0;
    // The same node's local volumes, not updated.
    virtual CBoundingVolumeSet* GetLocalNodeVolumes(int iLod, int iParent, int iIndex) = 0;
    // Level 0: its node count; otherwise the number of children of node iParent of level iLod - 1.
    virtual int GetNodesCount(int iLod, int iParent) = 0;
    virtual int GetLodCount() = 0;
    // Level 0: 0; otherwise the index within level iLod of node iParent's first child (-1
    // when it has none).
    virtual int GetFirstNodeGlobalIdx(int iLod, int iParent) = 0;
};

class CHierarchicalCollisionObject3d : public CCollisionalObject3d, public TFace<CHierarchicalCollisionObject3dImpl>
{
public:
    // An object without levels; the builder, the files or a derived shape add them.
    CHierarchicalCollisionObject3d();
    // Deletes the nodes and levels, then leaves the collisional object's tree nodes.
    ~CHierarchicalCollisionObject3d() override;

    void OnMatrixChange() override;
    CBoundingVolumeSet* GetGlobalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    CBoundingVolumeSet* GetLocalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    int GetNodesCount(int iLod, int iParent) override;
    int GetFirstNodeGlobalIdx(int iLod, int iParent) override;
    int GetLodCount() override;

    // The levels and nodes, for those who build the tree.
    CHierarchicalCollisionObject3dImpl* GetHierarchy() const { return TFace<CHierarchicalCollisionObject3dImpl>::GetImplementation(); }

    static const char* const kInterfaceSource;

protected:
    explicit CHierarchicalCollisionObject3d(const char* szInterfaceSource);
};
