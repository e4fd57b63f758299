// A quadtree over a box of space: each node splits its box at the centre in x and y only and
// keeps the root's z range (z is the world's up axis), which suits things spread over the
// ground or the sky (clouds, terrain elements). Elements are stored in every deepest node their
// box overlaps; an element outside the root's z range is stored nowhere. The depth is fixed at
// construction. The tree never owns its elements. Main thread only; see SpaceTree.h.
#pragma once

#include "OrvexEngine/Interface/Useful/NaryTree/SpaceTree.h"

class CSpaceSubdivisionTree2d
{
public:
    // What the quadtree stores: an element with a box and the search stamp the tree marks it
    // with. Elements are owned and deleted through their own classes.
    class IElement
    {
    public:
        // The element's box, read during the call.
        virtual const OrvexAabb3d& GetAabb() const = 0;

        int32_t m_iSearchStamp = 0;

    protected:
        ~IElement() = default;
    };

    typedef TSpaceTree<IElement, 4> TCore;
    typedef TCore::TData STreeData;
    typedef TCore::CTreeManager CTreeManager;
    typedef TCore::CAddObjectViewer CAddObjectViewer;
    typedef TCore::CDebugDrawTreeViewer CDebugDrawTreeViewer;
    typedef TCore::CFrustumViewer CSearchVisibleInfrustumTreeViewer;
    typedef TCore::CAabbViewer CSearchInCollisionWithAabbTreeViewer;
    typedef TCore::CRayViewer CSearchRayTracedTreeViewer;
    typedef TCore::TTree TTree;
    typedef TCore::TObjectList TElementList;

    CSpaceSubdivisionTree2d(int iDepth, const OrvexAabb3d& rootBox);
    virtual ~CSpaceSubdivisionTree2d();
    CSpaceSubdivisionTree2d(const CSpaceSubdivisionTree2d&) = delete;
    CSpaceSubdivisionTree2d& operator=(const CSpaceSubdivisionTree2d&) = delete;

    // Stores the element (its stamp is reset to 0).
    void AddElement(IElement* pElement);
    // Fills the tree's own list of visible elements (GetVisibleElements), valid until the next
    // frustum search.
    void SearchVisibleInFrustum(const OrvexFrustum& frustum);
    const TElementList& GetVisibleElements() const { return m_vVisibleElements; }
    // Empties the list and appends every stored element whose box overlaps the box, each once.
    void SearchInCollisionWithAabb(const OrvexAabb3d& box, TElementList& result);
    // Empties the list and appends every stored element whose box the ray segment hits, each once.
    void SearchRayTraced(const SSpaceTreeRay& ray, TElementList& result);
    // Draws the nodes and the stored boxes through the debug box drawer.
    void DebugDraw();

    TTree& GetTree() { return m_Core.GetTree(); }
    int GetDepth() { return m_Core.GetTree().GetDepth(); }

private:
    TCore m_Core;
    TElementList m_vVisibleElements{5, 1.5f};  // the frustum search's result
};
