// What the octree (SpaceSub_OctTree3D.h) and the quadtree (SpaceSubdivisionTree2d.h) share: a
// complete iterative tree of a fixed depth over a root box, in which objects with a box are
// stored only on the deepest level, in every deepest node whose box overlaps theirs, and found
// again by frustum, box and ray searches that walk down the nodes the query reaches. With
// TREE_N = 8 a node splits its box in x, y and z; with TREE_N = 4 in x and y only, every node
// keeping the root's z range.
//
// A stored object (TObject) offers GetAabb() and a search stamp m_iSearchStamp. The tree reads
// the box when the object is added, to choose the nodes that store it, and again whenever a
// search tests the object: an object that moved is found where it is now, as long as a node
// that stores it is reached (it stays in the nodes it was added to). A search marks each object
// it finds with the tree's new stamp, so an object stored in several nodes is found once
// without a set or a sort. Two searches over the same objects must not run at the same time. The tree never owns its objects, and nothing removes
// them.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Frustum.h"
#include "OrvexEngine/Interface/Useful/NaryTree/DebugBoxDrawer.h"
#include "OrvexEngine/Interface/Useful/NaryTree/IterativeNaryTree.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Win32/Rand.h"

#include <cstdint>

// A ray query: the segment from the origin to origin + direction. Nodes and objects are
// first kept to the box spanned by the segment, then tested against the ray itself.
struct SSpaceTreeRay
{
    OrvexVector3f m_vOrigin;
    OrvexVector3f m_vDirection;  // its length is how far the query reaches
};

// The payload of a space-tree node: its box and, on the deepest level, the objects stored in it.
template <class TObject>
struct TSpaceTreeNodeData
{
    static constexpr int kObjectsFirstCapacity = 5;
    static constexpr float kObjectsGrowth = 1.5f;

    // Appends the object.
    void Store(TObject* pObject) { m_vObjects.PushBack(pObject); }

    OrvexAabb3d m_Box;  // empty until the manager sizes the node
    CVectorSimple<TObject*> m_vObjects{kObjectsFirstCapacity, kObjectsGrowth};  // not owned
    // Scratch of the running search: the parts of the query (bit i: frustum plane i) that hold
    // the whole node. Written when the search shows the node, read by its children.
    uint32_t m_uSearchInside = 0;
};

// The queries a search viewer can hold. A query is made of parts (the planes of a frustum;
// the box or the ray as one part). Classify tells whether the query reaches a node's box and
// which parts hold it wholly, given the parts known to hold an enclosing box, so that a node
// is tested only against the parts that do not hold its parent. Reaches tests a stored
// object's box against the whole query (an object may have moved out of its node).
struct SSpaceTreeFrustumQuery
{
    const OrvexFrustum* m_pFrustum = nullptr;

    uint32_t GetPlaneCount() const
    {
        return m_pFrustum->m_uPlaneCount < OrvexFrustum::MAX_PLANES ? m_pFrustum->m_uPlaneCount : OrvexFrustum::MAX_PLANES;
    }
    uint32_t GetAllParts() const
    {
        const uint32_t uCount = GetPlaneCount();
        return uCount >= 32 ? 0xFFFFFFFFu : (1u << uCount) - 1u;
    }

    // The frustum's box test (OrvexFrustum::IntersectsAabb) over the planes not in uKnownInside;
    // uInside receives the planes whose inner side holds the whole box. Every such plane is
    // evaluated, without a branch on the box, before the answer is taken.
    bool Classify(const OrvexAabb3d& box, uint32_t uKnownInside, uint32_t& uInside) const
    {
        uInside = uKnownInside;
        bool bOutside = false;
        for (uint32_t uLeft = GetAllParts() & ~uKnownInside; uLeft != 0; uLeft &= uLeft - 1)
        {
            const uint32_t i = static_cast<uint32_t>(__builtin_ctz(uLeft));
            const OrvexFrustum::SPlane& plane = m_pFrustum->m_Planes[i];
            // The corner deepest inside the plane decides whether the box is outside; the
            // corner farthest out whether the plane holds all of it.
            const bool bA = plane.a > 0.0f, bB = plane.b > 0.0f, bC = plane.c > 0.0f;
            const float fNear = plane.c * (bC ? box.m_vMin.z : box.m_vMax.z) + plane.b * (bB ? box.m_vMin.y : box.m_vMax.y) +
                                plane.a * (bA ? box.m_vMin.x : box.m_vMax.x) + plane.d;
            const float fFar = plane.c * (bC ? box.m_vMax.z : box.m_vMin.z) + plane.b * (bB ? box.m_vMax.y : box.m_vMin.y) +
                               plane.a * (bA ? box.m_vMax.x : box.m_vMin.x) + plane.d;
            bOutside |= fNear > 0.0f;
            uInside |= static_cast<uint32_t>(fFar <= 0.0f) << i;
        }
        return !bOutside;
    }

    // The frustum's box test of a stored object over every plane (the box is outside when it
    // is outside any of them).
    bool Reaches(const OrvexAabb3d& box) const
    {
        bool bOutside = false;
        for (uint32_t i = 0; i < GetPlaneCount(); ++i)
        {
            const OrvexFrustum::SPlane& plane = m_pFrustum->m_Planes[i];
            const float x = plane.a > 0.0f ? box.m_vMin.x : box.m_vMax.x;
            const float y = plane.b > 0.0f ? box.m_vMin.y : box.m_vMax.y;
            const float z = plane.c > 0.0f ? box.m_vMin.z : box.m_vMax.z;
            bOutside |= plane.c * z + plane.b * y + plane.a * x + plane.d > 0.0f;
        }
        return !bOutside;
    }
};

struct SSpaceTreeAabbQuery
{
    OrvexAabb3d m_Box;  // empty until a search hands one over

    uint32_t GetAllParts() const { return 1u; }
    bool Classify(const OrvexAabb3d& box, uint32_t uKnownInside, uint32_t& uInside) const
    {
        uInside = uKnownInside;
        if (uKnownInside)
            return true;
        if (!m_Box.Overlaps(box))
            return false;
        if (m_Box.m_vMin.x <= box.m_vMin.x && m_Box.m_vMin.y <= box.m_vMin.y && m_Box.m_vMin.z <= box.m_vMin.z &&
            m_Box.m_vMax.x >= box.m_vMax.x && m_Box.m_vMax.y >= box.m_vMax.y && m_Box.m_vMax.z >= box.m_vMax.z)
            uInside = 1u;
        return true;
    }
    bool Reaches(const OrvexAabb3d& box) const { return m_Box.Overlaps(box); }
};

struct SSpaceTreeRayQuery
{
    SSpaceTreeRay m_Ray;
    OrvexAabb3d m_RayBox;  // spanned by the segment; empty until a search hands a ray over

    void Set(const SSpaceTreeRay& ray)
    {
        m_Ray = ray;
        const OrvexVector3f vEnd = ray.m_vOrigin + ray.m_vDirection;
        m_RayBox.m_vMin = OrvexAabb3d::ComponentMin(ray.m_vOrigin, vEnd);
        m_RayBox.m_vMax = OrvexAabb3d::ComponentMax(ray.m_vOrigin, vEnd);
        m_RayBox.m_vMax.w = ray.m_vOrigin.w;
    }
    // The segment's box overlaps the box and the ray hits it.
    bool Reaches(const OrvexAabb3d& box) const
    {
        return m_RayBox.Overlaps(box) && box.IntersectsRay(m_Ray.m_vOrigin, m_Ray.m_vDirection);
    }

    // A ray never holds a box.
    uint32_t GetAllParts() const { return 1u; }
    bool Classify(const OrvexAabb3d& box, uint32_t /*uKnownInside*/, uint32_t& uInside) const
    {
        uInside = 0;
        return Reaches(box);
    }
};

// The tree, its manager and its viewers for objects of type TObject and TREE_N = 8 or 4.
template <class TObject, int TREE_N>
class TSpaceTree
{
public:
    static_assert(TREE_N == 8 || TREE_N == 4, "an octree or a quadtree");

    typedef TSpaceTreeNodeData<TObject> TData;
    typedef TIterativeNaryTree<TData, TREE_N> TTree;
    typedef typename TTree::TNode TNode;
    typedef CVectorSimple<TObject*> TObjectList;

    // Sizes each node as it is created: the root takes the root box; a child takes one part
    // of its parent's box, split at the centre. Child index bit 0 clear takes the upper half
    // in x, set the lower; bit 1 likewise in y; for the octree bit 2 clear takes the lower
    // half in z, set the upper. Quadtree nodes keep the root's z range.
    class CTreeManager : public TTree::IManager
    {
    public:
        CTreeManager(const OrvexAabb3d& rootBox, const char* szOutOfRange) : m_RootBox(rootBox), m_szOutOfRange(szOutOfRange) {}

        void OnNodeCreate(TNode* pNode, int /*iLevel*/, int iChildIndex) override
        {
            OrvexAabb3d& box = pNode->m_Data.m_Box;
            const TNode* pParent = pNode->GetParent();
            if (!pParent)
            {
                box.m_vMin.Set(m_RootBox.m_vMin.x, m_RootBox.m_vMin.y, m_RootBox.m_vMin.z);
                box.m_vMax.Set(m_RootBox.m_vMax.x, m_RootBox.m_vMax.y, m_RootBox.m_vMax.z);
                return;
            }
            if (iChildIndex < 0 || iChildIndex >= TREE_N)
            {
                ORVEX_REPORT(m_szOutOfRange, "%s - child idx out of range", m_szOutOfRange);
                return;
            }
            const OrvexAabb3d& parent = pParent->m_Data.m_Box;
            const float fMidX = (parent.m_vMin.x + parent.m_vMax.x) * 0.5f;
            const float fMidY = (parent.m_vMin.y + parent.m_vMax.y) * 0.5f;
            const bool bLowerX = (iChildIndex & 1) != 0;
            const bool bLowerY = (iChildIndex & 2) != 0;
            float fMinZ = m_RootBox.m_vMin.z;
            float fMaxZ = m_RootBox.m_vMax.z;
            if (TREE_N == 8)
            {
                const float fMidZ = (parent.m_vMin.z + parent.m_vMax.z) * 0.5f;
                const bool bUpperZ = (iChildIndex & 4) != 0;
                fMinZ = bUpperZ ? fMidZ : parent.m_vMin.z;
                fMaxZ = bUpperZ ? parent.m_vMax.z : fMidZ;
            }
            box.m_vMin.Set(bLowerX ? parent.m_vMin.x : fMidX, bLowerY ? parent.m_vMin.y : fMidY, fMinZ);
            box.m_vMax.Set(bLowerX ? fMidX : parent.m_vMax.x, bLowerY ? fMidY : parent.m_vMax.y, fMaxZ);
        }

        void OnNodeDestroy(TNode* /*pNode*/, int /*iLevel*/, int /*iChildIndex*/) override {}

        const OrvexAabb3d& GetRootBox() const { return m_RootBox; }

    private:
        OrvexAabb3d m_RootBox;
        const char* m_szOutOfRange;  // the manager's name in the out-of-range report
    };

    // Stores one object in every deepest node that its box overlaps, creating the nodes on the
    // way down.
    class CAddObjectViewer : public TTree::IViewer
    {
    public:
        int ViewNode(TNode* pNode, int iLevel, int /*iChildIndex*/) override
        {
            if (!pNode->m_Data.m_Box.Overlaps(m_pObject->GetAabb()))
                return NARY_SKIP_CHILDREN;
            if (iLevel != m_iTargetLevel)
                return NARY_VISIT_CHILDREN;
            pNode->m_Data.Store(m_pObject);
            return NARY_SKIP_CHILDREN;
        }

        TObject* m_pObject = nullptr;  // the object being added
        int32_t m_iTargetLevel = 0;    // the tree's depth
    };

    // Draws every existing node (shrunk by 1 on each side) and the boxes stored in it.
    class CDebugDrawTreeViewer : public TTree::IViewer
    {
    public:
        int ViewNode(TNode* pNode, int iLevel, int /*iChildIndex*/) override
        {
            const TData& data = pNode->m_Data;
            OrvexAabb3d shrunk = data.m_Box;
            shrunk.m_vMin.Set(shrunk.m_vMin.x + kShrink, shrunk.m_vMin.y + kShrink, shrunk.m_vMin.z + kShrink);
            shrunk.m_vMax.Set(shrunk.m_vMax.x - kShrink, shrunk.m_vMax.y - kShrink, shrunk.m_vMax.z - kShrink);
            OrvexColorRGBA colour(0, 0, 0, 255);  // a node above the deepest level
            if (iLevel == m_iTargetLevel)
                colour = data.m_vObjects.IsEmpty() ? OrvexColorRGBA(255, 0, 0, 255) : OrvexColorRGBA(0, 255, 0, 255);
            OrvexDrawDebugBox(shrunk, colour, kLineWidth);
            for (int i = 0; i < data.m_vObjects.GetCount(); ++i)
                OrvexDrawDebugBox(data.m_vObjects[i]->GetAabb(), OrvexColorRGBA(0, 0, 255, 255), kLineWidth);
            return NARY_VISIT_CHILDREN;
        }

        int32_t m_iTargetLevel = 0;

    private:
        static constexpr float kShrink = 1.0f;  // keeps the boxes of neighbouring nodes apart on screen
        static constexpr float kLineWidth = 1.0f;
    };

    // A search: skips the nodes the query misses, descends into those it reaches and, on the
    // deepest level, appends each object of the node whose box, as it is now, the query reaches
    // and that this search has not found yet. What holds a node holds its children, so each
    // node is tested only against the parts of the query that do not hold its parent.
    template <class TQuery>
    class TSearchViewer : public TTree::IViewer
    {
    public:
        int ViewNode(TNode* pNode, int iLevel, int /*iChildIndex*/) override
        {
            TData& data = pNode->m_Data;
            const TNode* pParent = pNode->GetParent();
            const uint32_t uKnownInside = pParent ? pParent->m_Data.m_uSearchInside : 0u;
            uint32_t uInside = 0;
            if (!m_Query.Classify(data.m_Box, uKnownInside, uInside))
                return NARY_SKIP_CHILDREN;
            data.m_uSearchInside = uInside;
            if (iLevel != m_iTargetLevel)
                return NARY_VISIT_CHILDREN;
            // The node's list does not change during the loop: its start and count are read once.
            TObject* const* ppObjects = data.m_vObjects.GetData();
            const int iCount = data.m_vObjects.GetCount();
            const int32_t iStamp = m_iStamp;
            TObjectList& result = *m_pResult;
            for (int i = 0; i < iCount; ++i)
            {
                TObject* pObject = ppObjects[i];
                if (pObject->m_iSearchStamp == iStamp || !m_Query.Reaches(pObject->GetAabb()))
                    continue;
                pObject->m_iSearchStamp = iStamp;
                result.PushBack(pObject);
            }
            return NARY_VISIT_CHILDREN;
        }

        int32_t m_iTargetLevel = 0;
        int32_t m_iStamp = 0;  // this search's stamp, taken from the tree's counter
        TQuery m_Query;
        TObjectList* m_pResult = nullptr;  // where found objects are appended
    };

    typedef TSearchViewer<SSpaceTreeFrustumQuery> CFrustumViewer;
    typedef TSearchViewer<SSpaceTreeAabbQuery> CAabbViewer;
    typedef TSearchViewer<SSpaceTreeRayQuery> CRayViewer;

    // A tree of the given depth (levels 0 .. iDepth) over the root box. The search stamp starts
    // at a random value.
    TSpaceTree(int iDepth, const OrvexAabb3d& rootBox, const char* szManagerName)
        : m_Manager(rootBox, szManagerName), m_Tree(&m_Manager, iDepth), m_iSearchStamp(MsvcRand())
    {
        const int iTargetLevel = m_Tree.GetDepth();
        m_AddViewer.m_iTargetLevel = iTargetLevel;
        m_DebugViewer.m_iTargetLevel = iTargetLevel;
        m_FrustumViewer.m_iTargetLevel = iTargetLevel;
        m_AabbViewer.m_iTargetLevel = iTargetLevel;
        m_RayViewer.m_iTargetLevel = iTargetLevel;
    }

    // Resets the object's stamp and stores it. Adding an object twice stores it twice (a
    // search still finds it once).
    void Add(TObject* pObject)
    {
        if (!pObject)
            return;
        pObject->m_iSearchStamp = 0;
        m_AddViewer.m_pObject = pObject;
        m_Tree.ViewTree(&m_AddViewer, true);
        m_AddViewer.m_pObject = nullptr;
    }

    void SearchFrustum(const OrvexFrustum& frustum, TObjectList& result)
    {
        m_FrustumViewer.m_Query.m_pFrustum = &frustum;
        Search(m_FrustumViewer, result);
    }
    void SearchAabb(const OrvexAabb3d& box, TObjectList& result)
    {
        m_AabbViewer.m_Query.m_Box = box;
        Search(m_AabbViewer, result);
    }
    void SearchRay(const SSpaceTreeRay& ray, TObjectList& result)
    {
        m_RayViewer.m_Query.Set(ray);
        Search(m_RayViewer, result);
    }

    void DebugDraw() { m_Tree.ViewTree(&m_DebugViewer, false); }

    TTree& GetTree() { return m_Tree; }
    const CTreeManager& GetManager() const { return m_Manager; }
    int32_t GetSearchStamp() const { return m_iSearchStamp; }

private:
    template <class TViewer>
    void Search(TViewer& viewer, TObjectList& result)
    {
        result.Clear();
        // Stamps only grow; 0 is left to objects that were just added.
        m_iSearchStamp = static_cast<int32_t>(static_cast<uint32_t>(m_iSearchStamp) + 1u);
        if (m_iSearchStamp == 0)
            m_iSearchStamp = 1;
        viewer.m_iStamp = m_iSearchStamp;
        viewer.m_pResult = &result;
        if (typename TTree::TIterativeNode* pRoot = m_Tree.GetRoot())
            SearchFrom(viewer, pRoot, 0, 0);
        viewer.m_pResult = nullptr;
    }

    // The walk of a search: what the tree's own walk (ViewTree without creation) shows the
    // viewer, without its calls through the viewer's and the nodes' interfaces. Depth first in
    // child order, which reaches the deepest nodes, where objects are found, in the order of
    // the breadth-first walk (each level in index order), so the found objects come in the
    // same order; a node's parent is always shown before it.
    template <class TViewer>
    void SearchFrom(TViewer& viewer, typename TTree::TIterativeNode* pNode, int iLevel, int iChildIndex)
    {
        if (viewer.TViewer::ViewNode(pNode, iLevel, iChildIndex) != NARY_VISIT_CHILDREN || iLevel >= m_Tree.GetDepth())
            return;
        for (int c = 0; c < TREE_N; ++c)
            if (TNode* pChild = pNode->TTree::TIterativeNode::GetChild(c))
                SearchFrom(viewer, static_cast<typename TTree::TIterativeNode*>(pChild), iLevel + 1, c);
    }

    CAddObjectViewer m_AddViewer;
    CDebugDrawTreeViewer m_DebugViewer;
    CFrustumViewer m_FrustumViewer;
    CAabbViewer m_AabbViewer;
    CRayViewer m_RayViewer;
    CTreeManager m_Manager;
    TTree m_Tree;
    // One counter for all of the tree's searches: they share each object's stamp field.
    int32_t m_iSearchStamp;
};
