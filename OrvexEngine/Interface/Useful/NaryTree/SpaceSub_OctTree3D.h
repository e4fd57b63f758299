// An octree over a box of space: each node splits its box at the centre in x, y and z. Objects
// are stored in every deepest node their box overlaps and found again by frustum, box or ray.
// The tree's depth is fixed at construction and the whole tree of that depth is allocated then.
// The tree never owns its objects. Main thread only; see SpaceTree.h for the shared rules.
// Depth: deeper is not faster. For some 10,000 boxes of up to 20 m in a scene 1 km across,
// depth 2 (leaves of 250 m, 73 nodes) answers frustums fastest, depth 3 (leaves of 125 m) rays:
// a leaf's boxes are tested four at a time, so a few large leaves cost less than the many nodes
// along a frustum's sides that smaller ones bring (Bench/SpaceTreeBench.cpp).
#pragma once

#include "OrvexEngine/Interface/Useful/NaryTree/SpaceTree.h"

class CSpaceSub_OctTree3D
{
public:
    // What the octree stores: an object with a box and the search stamp the tree marks it with.
    class IObject
    {
    public:
        virtual ~IObject() = default;
        // The object's box, read during the call.
        virtual const OrvexAabb3d& GetAabb() const = 0;

        int32_t m_iSearchStamp = 0;
    };

    typedef TSpaceTree<IObject, 8> TCore;
    typedef TCore::TData SNodeData;
    typedef TCore::CTreeManager CTreeManager;
    typedef TCore::CAddObjectViewer CAddObjectViewer;
    typedef TCore::CDebugDrawTreeViewer CDebugDrawTreeViewer;
    typedef TCore::CFrustumViewer CSearchVisibleInFrustumTreeViewer;
    typedef TCore::CAabbViewer CSearchInCollisionWithAabbTreeViewer;
    typedef TCore::CRayViewer CSearchRayTracedTreeViewer;
    typedef TCore::TTree TTree;
    typedef TCore::TObjectList TObjectList;

    CSpaceSub_OctTree3D(int iDepth, const OrvexAabb3d& rootBox);
    virtual ~CSpaceSub_OctTree3D();
    CSpaceSub_OctTree3D(const CSpaceSub_OctTree3D&) = delete;
    CSpaceSub_OctTree3D& operator=(const CSpaceSub_OctTree3D&) = delete;

    // Stores the object (its stamp is reset to 0).
    void AddObject(IObject* pObject);
    // Empties the list and appends every stored object whose box the frustum sees, each once.
    void SearchVisibleInFrustum(const OrvexFrustum& frustum, TObjectList& result);
    // Empties the list and appends every stored object whose box overlaps the box, each once.
    void SearchInCollisionWithAabb(const OrvexAabb3d& box, TObjectList& result);
    // Empties the list and appends every stored object whose box the ray segment hits, each once.
    void SearchRayTraced(const SSpaceTreeRay& ray, TObjectList& result);
    // Draws the nodes and the stored boxes through the debug box drawer.
    void DebugDraw();

    TTree& GetTree() { return m_Core.GetTree(); }
    int GetDepth() { return m_Core.GetTree().GetDepth(); }

private:
    TCore m_Core;
};
