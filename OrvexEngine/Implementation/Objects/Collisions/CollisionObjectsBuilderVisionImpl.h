// The collision-object builder over the 3D engine: a hierarchical collision object from the
// collision mesh of an engine mesh. The root node holds the whole mesh; each node's triangles
// are divided into up to eight groups by the three planes through its box's centre along the
// box's axes (a triangle goes to the side of each plane that any of its vertices lies beyond,
// never cut), and each group becomes a child with a box of its own: the group's axis-aligned
// box, or, when asked for and smaller, an oriented box fitted to it. A group that cannot be
// divided, holds at most 7 triangles or sits on the last level asked for is a leaf. Each tree
// level becomes one level of detail of the object, its nodes holding their parent's children
// together, in the order the walk reaches them.
//
// The object built (CMeshCollisionalObject3d) keeps the construction tree, with each node's
// triangles, for its lifetime.
#pragma once

#include "OrvexEngine/Implementation/Objects/Collisions/HierarchicalCollisionObject3dImpl.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/Obb3d.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionObjectsTool.h"
#include "OrvexEngine/Interface/Objects/Collisions/HierarchicalCollisionObject3d.h"
#include "OrvexEngine/Interface/Useful/NaryTree/RecursiveNaryTree.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCollisionObjectsBuilderVisionImpl : public ICollisionObjectsBuilder
{
public:
    // The only arity built: a node divides into up to eight groups, one child each.
    static constexpr int kArity = 8;
    // Groups of more triangles than this are divided further.
    static constexpr int kLeafTriangles = 7;
    // The root's cube: its half size is this many times the mesh box's largest half size, so
    // that the cube around the object's origin holds the mesh however the object turns.
    static constexpr float kRootCubeFactor = 1.8f;
    // Levels asked for beyond this are not built (the groups stop dividing long before).
    static constexpr int kMaxLevels = 32;
    // A level is first sized for 8^level nodes, at most this many (it grows when needed).
    static constexpr int kMaxLevelFirstCapacity = 4096;

    // A triangle list: vertices (w = 1) and three vertex indices per triangle.
    class CMeshInfo
    {
    public:
        // iVertexCount vertices at (0, 0, 0, 1) and iIndexCount indices of 0.
        CMeshInfo(int iVertexCount, int iIndexCount);
        virtual ~CMeshInfo() = default;

        // The triangles of an engine collision geometry of iVertexCount vertices (three floats
        // each) and iIndexCount indices, whose whole size is iSizeInBytes: 12 per vertex plus 2
        // per index for 16-bit indices (read unsigned), or at least 4 per index for 32-bit ones.
        // Null (reported) for negative counts or a size that fits neither width. Triangles with
        // an index outside the vertices are left out (reported once); indices past the last
        // whole triangle are ignored.
        static std::unique_ptr<CMeshInfo> FromGeometry(int iVertexCount, int iIndexCount, const float* pfPositions,
                                                       const void* pIndices, int64_t iSizeInBytes);
        static std::unique_ptr<CMeshInfo> FromGeometry(const VisCollisionMesh_cl& geometry);

        int GetVertexCount() const { return static_cast<int>(m_vVertices.size()); }
        int GetIndexCount() const { return static_cast<int>(m_vIndices.size()); }
        int GetTriangleCount() const { return GetIndexCount() / 3; }

        // The box of every vertex (used by a triangle or not), w = 1; empty without vertices.
        OrvexAabb3d GetMeshBox() const;
        // The place of the first index of a whole triangle that names no vertex, or -1 when
        // every triangle's indices lie within the vertices.
        int FindBadIndex() const;

        std::vector<OrvexVector3f> m_vVertices;
        std::vector<int32_t> m_vIndices;
    };

    // The payload of a construction-tree node.
    struct CNodeData
    {
        std::unique_ptr<CMeshInfo> m_pMesh;  // the node's triangles; null for a node without
        // The node's box; its spare vector holds the box's full size where the box came from a
        // mesh box.
        OrvexObb3d m_Box;
        std::unique_ptr<CMeshInfo> m_apSubMeshes[kArity];  // the node's groups, taken by its children
        CHierarchicalCollisionObject3dImpl::CNode* m_pSet = nullptr;  // the node's volumes; owned by its level
    };

    typedef TRecursiveNaryTree<CNodeData, kArity> TConstructionTree;

    // The box of a mesh box [min, max]: corners -h and h around the centre, identity
    // orientation, spare 2h.
    static OrvexObb3d BoxFromMeshBox(const OrvexAabb3d& meshBox);
    // An oriented box fitted to the mesh: its first axis along the two farthest vertices, its
    // third normal to the plane through them and the vertex farthest from their line, its
    // extents those of five points along the three axes: these three vertices and the two
    // farthest in front of and behind the plane. Other vertices may lie outside it. False (box
    // unchanged) when the vertices coincide or lie on one line.
    static bool FitObb(const CMeshInfo& mesh, OrvexObb3d& box);
    // Divides the triangles by the three planes through the box's position along its axes into
    // octant groups (octant = bit 0 + 2 bit 1 + 4 bit 2, bit k set when a vertex lies beyond
    // plane k). Returns 0 and leaves the groups as they were when every triangle falls in one
    // octant, or (reported) when an index names no vertex; otherwise fills every group (null
    // for an empty octant; vertices each once, in order of first use) and returns the number
    // of groups.
    static int SplitMesh8(const CMeshInfo& mesh, std::unique_ptr<CMeshInfo> (&apGroups)[kArity], const OrvexObb3d& box);

    // The object the builder makes: a hierarchical collision object that keeps its
    // construction tree. Built entirely by its constructor.
    template <int N>
    class CMeshCollisionalObject3d : public CHierarchicalCollisionObject3d
    {
    public:
        CMeshCollisionalObject3d(std::unique_ptr<CMeshInfo> pMesh, int iLevels, bool bFitObb, bool bRootIsMeshBox);
        // The construction tree with its triangles first, then the levels and nodes.
        ~CMeshCollisionalObject3d() override;

        const TConstructionTree* GetConstructionTree() const { return m_pTree.get(); }

    private:
        // Both the viewer that builds the nodes and the (idle) manager of the tree.
        class TreeAdaptor : public TConstructionTree::IViewer, public TConstructionTree::IManager
        {
        public:
            TreeAdaptor(CMeshCollisionalObject3d* pObject, std::unique_ptr<CMeshInfo> pMesh, int iLevels, bool bFitObb,
                        bool bRootIsMeshBox);

            void OnNodeCreate(typename TConstructionTree::TNode*, int, int) override {}
            void OnNodeDestroy(typename TConstructionTree::TNode*, int, int) override {}
            int ViewNode(typename TConstructionTree::TNode* pNode, int iLevel, int iChildIndex) override;

        private:
            int ViewRoot(CNodeData& node);
            int ViewChild(CNodeData& node, CNodeData& parent, int iLevel, int iChildIndex);
            CHierarchicalCollisionObject3dImpl::CLod* LevelFor(int iLevel);

            std::unique_ptr<CMeshInfo> m_pRootMesh;  // handed to the root node
            int m_iLevels;
            CMeshCollisionalObject3d* m_pObject;
            std::vector<CHierarchicalCollisionObject3dImpl::CLod*> m_vLods;  // per level, once made
            bool m_bFitObb;
            bool m_bRootIsMeshBox;
        };

        std::unique_ptr<TreeAdaptor> m_pAdaptor;
        std::unique_ptr<TConstructionTree> m_pTree;
    };

    CHierarchicalCollisionObject3d* BuildFromModel(CModel3D* pModel, int iArity, int iLevels) override;
    CHierarchicalCollisionObject3d* BuildFromMesh(const VisCollisionMesh_cl* pGeometry, int iArity, int iLevels, bool bFitObb,
                                                  bool bRootIsMeshBox) override;
    // The same over triangles already read; null (reported) when an index names no vertex.
    CHierarchicalCollisionObject3d* BuildFromMeshInfo(std::unique_ptr<CMeshInfo> pMesh, int iArity, int iLevels, bool bFitObb,
                                                      bool bRootIsMeshBox);
};
