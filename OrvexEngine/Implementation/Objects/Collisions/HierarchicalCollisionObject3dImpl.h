// The tree behind CHierarchicalCollisionObject3d: levels (CLod) of nodes (CNode). Indexing: on
// level 0 the nodes under parent -1 are all nodes of the level; on level l > 0, (l, parent,
// index) names child index of node parent of level l - 1. The children of one node must be
// contiguous in their level, starting at the first child's index within the level, so that the
// level walks can turn (level, first + i) into the next parent; the builders add nodes level by
// level, each node's children together.
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Objects/Collisions/HierarchicalCollisionObject3d.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CCollisionalObject3dImpl;

class CHierarchicalCollisionObject3dImpl : public IHierarchicalCollisionObject3dInterface,
                                           public TImplementation<CHierarchicalCollisionObject3d, CCollisionalObject3dImpl>
{
public:
    class CLod;

    // A node: a set whose members are its global volumes, with its local volumes beside them
    // (global volume i is computed from local volume i). The node owns its global volumes, and
    // its local set with its volumes when it created that set.
    class CNode : public CBoundingVolumeSet
    {
    public:
        // An empty node with a local set of its own; joins the parent's children.
        CNode(CNode* pParent, CCollisionalObject3d* pOwner);
        // A node over a given local set, which it does not own: each axis-aligned or oriented
        // local volume gets a copy as global volume; other kinds are reported and skipped.
        CNode(CNode* pParent, CCollisionalObject3d* pOwner, CBoundingVolumeSet* pLocalSet);
        ~CNode() override;

        // Adds an axis-aligned box as a local and a global volume (local set of its own only).
        bool AddAabb(const OrvexVector3f& vMin, const OrvexVector3f& vMax);
        // Adds a pair of volumes of one kind, axis-aligned or oriented: the local one to the
        // local set, the global one to the node, which takes both over (local set of its own
        // only; otherwise, or for another kind, both are deleted and false returned).
        bool AddVolumes(CBoundigVolume* pLocal, CBoundigVolume* pGlobal);

        // Recomputes the global volumes from the local ones with the owner's position P and
        // orientation R: an axis-aligned box is moved by P (not turned); an oriented box gets
        // orientation R . local orientation and position P + R . local position, its corners
        // unchanged. Then the node is valid.
        void UpdateMatrixces();

        void Invalidate() { m_bGlobalValid = false; }
        bool IsGlobalValid() const { return m_bGlobalValid; }
        CBoundingVolumeSet* GetLocalSet() const { return m_pLocalSet; }
        CNode* GetParentNode() const { return m_pParent; }
        int GetChildrenCount() const { return m_vChildren.GetCount(); }
        CNode* GetChild(int iIndex) const;
        // The node's index within its level, given by CLod::AddNode.
        int GetIndex() const { return m_iIndex; }

    private:
        friend class CLod;

        bool AppendPair(CBoundigVolume* pGlobal, int iLocalIndex);

        CBoundingVolumeSet* m_pLocalSet;
        bool m_bOwnsLocalSet;
        bool m_bGlobalValid = false;
        CNode* m_pParent;
        CVectorSimple<CNode*> m_vChildren;   // deleted with their level, not here
        CCollisionalObject3d* m_pOwner;      // whose position and orientation apply
        int32_t m_iIndex = 0;
        CVectorSimple<int32_t> m_vLocalIndices;  // for global volume i, the local volume it comes from
    };

    // One level: its nodes and a set of all their global volumes (pointers, not copies).
    class CLod
    {
    public:
        explicit CLod(int iCapacity = 5, float fGrowth = 1.5f);
        CLod(const CLod&) = delete;
        CLod& operator=(const CLod&) = delete;
        // Frees the node array and the set; the nodes are deleted by DeleteNodes.
        ~CLod() = default;

        // Gives the node its index (the current count), appends it and adds its global
        // volumes, brought up to date, to the level's set.
        void AddNode(CNode* pNode);
        int GetNodesCount() const { return m_vNodes.GetCount(); }
        CNode* GetNode(int iIndex) const;
        CBoundingVolumeSet& GetVolumes() { return m_Volumes; }
        // Deletes every node of the level.
        void DeleteNodes();

    private:
        CVectorSimple<CNode*> m_vNodes;  // owned through DeleteNodes
        CBoundingVolumeSet m_Volumes;
    };

    CHierarchicalCollisionObject3dImpl(CHierarchicalCollisionObject3d* pFace, CCollisionalObject3dImpl* pOwner);
    ~CHierarchicalCollisionObject3dImpl() override;

    void InvalidateNodes() override;
    CBoundingVolumeSet* GetNode(int iLod, int iParent, int iIndex) override;
    CBoundingVolumeSet* GetLocalNodeVolumes(int iLod, int iParent, int iIndex) override;
    int GetNodesCount(int iLod, int iParent) override;
    int GetLodCount() override { return m_vLods.GetCount(); }
    int GetFirstNodeGlobalIdx(int iLod, int iParent) override;

    // Appends a level, which the object then owns; the levels are appended in level order.
    bool AddLod(CLod* pLod);
    CLod* GetLod(int iLod) const;
    // Deletes every node and level.
    void DeleteNodes();

private:
    // The node, or null (reported) when the indices name none.
    CNode* FindNode(int iLod, int iParent, int iIndex, const char* szMethod) const;
    CNode* FindParent(int iLod, int iParent, const char* szMethod) const;

    CVectorSimple<CLod*> m_vLods;  // owned
};
