#include "OrvexEngine/Implementation/Objects/Collisions/CollisionObjectsBuilderVisionImpl.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Tests/OrvexEngine/Objects/Collisions/CollisionTestSupport.h"
#include "Tests/OrvexEngine/Objects/ModelFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace CollisionTest;
typedef CCollisionObjectsBuilderVisionImpl CBuilder;
typedef CBuilder::CMeshInfo CMeshInfo;
typedef std::unique_ptr<CHierarchicalCollisionObject3d> TObject;

struct SGeometry
{
    std::vector<float> m_vPositions;
    std::vector<uint32_t> m_vIndices;

    void Vertex(float x, float y, float z) { m_vPositions.insert(m_vPositions.end(), {x, y, z}); }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { m_vIndices.insert(m_vIndices.end(), {a, b, c}); }
    VisCollisionMesh_cl Make(uint32_t uIndexWidth = 2) const { return VisCollisionMesh_cl(m_vPositions, m_vIndices, uIndexWidth); }
};

// The cube of corners (+-1, +-1, +-1), two triangles per face.
SGeometry Cube()
{
    SGeometry cube;
    for (int i = 0; i < 8; ++i)
        cube.Vertex((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    static const uint32_t FACES[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                          {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const uint32_t* pFace : FACES)
        cube.Triangle(pFace[0], pFace[1], pFace[2]);
    return cube;
}

// A grid of n x n quads (two triangles each) over [0, size] in x and y, at heights that vary.
SGeometry Terrain(int n, float fSize)
{
    SGeometry grid;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            grid.Vertex(fSize * x / n, fSize * y / n, std::sin(0.7f * x) * std::cos(0.4f * y) * 3.0f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const uint32_t a = static_cast<uint32_t>(y * (n + 1) + x);
            grid.Triangle(a, a + 1, a + static_cast<uint32_t>(n) + 1);
            grid.Triangle(a + 1, a + static_cast<uint32_t>(n) + 2, a + static_cast<uint32_t>(n) + 1);
        }
    return grid;
}

TObject Build(const SGeometry& geometry, int iLevels, bool bFit = false, bool bRoot = false, int iArity = 8)
{
    CBuilder builder;
    const VisCollisionMesh_cl mesh = geometry.Make();
    return TObject(builder.BuildFromMesh(&mesh, iArity, iLevels, bFit, bRoot));
}

const OrvexAabb3d& AabbOf(CBoundingVolumeSet* pSet, int i = 0)
{
    return static_cast<const CAabb3dBoundingVolume*>(pSet->Get(i))->GetBox();
}
const OrvexObb3d& ObbOf(CBoundingVolumeSet* pSet, int i = 0) { return static_cast<const CObb3dBoundingVolume*>(pSet->Get(i))->GetBox(); }

void ExpectVector(const OrvexVector3f& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// The point in the box's own frame lies within its corners (a small tolerance for rounding).
bool ObbHolds(const OrvexObb3d& box, const OrvexVector3f& p)
{
    const OrvexVector3f d = p - box.m_vPosition;
    const float afLocal[3] = {box.m_mOrientation.GetColumn(0).Dot(d), box.m_mOrientation.GetColumn(1).Dot(d),
                              box.m_mOrientation.GetColumn(2).Dot(d)};
    const float afHalf[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    for (int a = 0; a < 3; ++a)
        if (std::fabs(afLocal[a]) > afHalf[a] + 1e-4f)
            return false;
    return true;
}

TEST(CollisionObjectsBuilderTest, OneLevelIsTheRootAlone)
{
    TObject pObject = Build(Cube(), 1);
    ASSERT_NE(pObject, nullptr);
    ASSERT_EQ(pObject->GetLodCount(), 1);
    EXPECT_EQ(pObject->GetNodesCount(0, -1), 1);
    CBoundingVolumeSet* pRoot = pObject->GetLocalBoundingVolumes(0, -1, 0);
    ASSERT_EQ(pRoot->GetCount(), 1);
    ASSERT_EQ(pRoot->Get(0)->GetType(), BV_AABB);
    // The cube that holds the mesh in every turn: 1.8 x the largest half size.
    ExpectVector(AabbOf(pRoot).m_vMin, -1.8f, -1.8f, -1.8f);
    ExpectVector(AabbOf(pRoot).m_vMax, 1.8f, 1.8f, 1.8f);
}

TEST(CollisionObjectsBuilderTest, ASingleTriangleIsNotDivided)
{
    SGeometry triangle;
    triangle.Vertex(-1, -1, 0);
    triangle.Vertex(1, -1, 0);
    triangle.Vertex(0, 1, 0);
    triangle.Triangle(0, 1, 2);
    TObject pObject = Build(triangle, 3);
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetLodCount(), 1);
}

// Each face's triangles have a vertex beyond the centre on both axes of the face: the faces
// x = +1, y = +1, z = +1 fall in octant 7, x = -1 in 6, y = -1 in 5 and z = -1 in 3.
TEST(CollisionObjectsBuilderTest, TheCubeDividesIntoFourGroupsThatAreLeaves)
{
    TObject pObject = Build(Cube(), 3);
    ASSERT_NE(pObject, nullptr);
    ASSERT_EQ(pObject->GetLodCount(), 2);
    ASSERT_EQ(pObject->GetNodesCount(1, 0), 4);
    EXPECT_EQ(pObject->GetFirstNodeGlobalIdx(1, 0), 0);
    // Children in octant order 3, 5, 6, 7; each an oriented box of its group's mesh box.
    struct SExpected
    {
        OrvexVector3f m_vCentre, m_vHalf;
    };
    const SExpected expected[4] = {{V(0, 0, -1), V(1, 1, 0)}, {V(0, -1, 0), V(1, 0, 1)}, {V(-1, 0, 0), V(0, 1, 1)}, {V(0, 0, 0), V(1, 1, 1)}};
    for (int i = 0; i < 4; ++i)
    {
        CBoundingVolumeSet* pSet = pObject->GetLocalBoundingVolumes(1, 0, i);
        ASSERT_EQ(pSet->GetCount(), 1);
        ASSERT_EQ(pSet->Get(0)->GetType(), BV_OBB);
        const OrvexObb3d& box = ObbOf(pSet);
        ExpectVector(box.m_vPosition, expected[i].m_vCentre.x, expected[i].m_vCentre.y, expected[i].m_vCentre.z);
        ExpectVector(box.m_vMax, expected[i].m_vHalf.x, expected[i].m_vHalf.y, expected[i].m_vHalf.z);
        ExpectVector(box.m_vSpare, 2 * expected[i].m_vHalf.x, 2 * expected[i].m_vHalf.y, 2 * expected[i].m_vHalf.z);
        EXPECT_EQ(box.m_mOrientation.m_f[0], 1.0f);
        EXPECT_EQ(pObject->GetNodesCount(2, i), 0);
    }
    // The six triangles of octant 7 keep their group: it is a leaf at 7 triangles or fewer.
    const auto* pTree = static_cast<CBuilder::CMeshCollisionalObject3d<8>*>(pObject.get())->GetConstructionTree();
    const auto* pRoot = pTree->GetRoot();
    ASSERT_NE(pRoot->GetChild(7), nullptr);
    EXPECT_EQ(pRoot->GetChild(7)->m_Data.m_pMesh->GetTriangleCount(), 6);
    EXPECT_EQ(pRoot->GetChild(7)->m_Data.m_pMesh->GetVertexCount(), 7);
    EXPECT_EQ(pRoot->GetChild(0)->m_Data.m_pMesh, nullptr);  // an empty octant stays empty
}

TEST(CollisionObjectsBuilderTest, TheRootCubeIsAroundTheObjectsOriginNotTheMeshBox)
{
    // A mesh box of half sizes (1, 2, 3) centred at (10, 0, 0).
    SGeometry box;
    box.Vertex(9, -2, -3);
    box.Vertex(11, 2, 3);
    box.Vertex(9, 2, 3);
    box.Triangle(0, 1, 2);
    TObject pCube = Build(box, 1);
    ASSERT_NE(pCube, nullptr);
    ExpectVector(AabbOf(pCube->GetLocalBoundingVolumes(0, -1, 0)).m_vMin, -5.4f, -5.4f, -5.4f);
    ExpectVector(AabbOf(pCube->GetLocalBoundingVolumes(0, -1, 0)).m_vMax, 5.4f, 5.4f, 5.4f);

    TObject pMeshBox = Build(box, 1, false, true);
    ASSERT_NE(pMeshBox, nullptr);
    ExpectVector(AabbOf(pMeshBox->GetLocalBoundingVolumes(0, -1, 0)).m_vMin, 9, -2, -3);
    ExpectVector(AabbOf(pMeshBox->GetLocalBoundingVolumes(0, -1, 0)).m_vMax, 11, 2, 3);
}

TEST(CollisionObjectsBuilderTest, AGroupOfOneTriangleGetsItsMeshBoxEvenWithTheFit)
{
    // Two triangles far apart: two groups of one triangle each.
    SGeometry two;
    two.Vertex(-10, -10, -10);
    two.Vertex(-9, -10, -10);
    two.Vertex(-10, -8, -9);
    two.Vertex(10, 10, 10);
    two.Vertex(9, 10, 10);
    two.Vertex(10, 8, 9);
    two.Triangle(0, 1, 2);
    two.Triangle(3, 4, 5);
    TObject pObject = Build(two, 2, true);
    ASSERT_NE(pObject, nullptr);
    ASSERT_EQ(pObject->GetNodesCount(1, 0), 2);
    const OrvexObb3d& box = ObbOf(pObject->GetLocalBoundingVolumes(1, 0, 0));
    ExpectVector(box.m_vPosition, -9.5f, -9.0f, -9.5f);
    ExpectVector(box.m_vMax, 0.5f, 1.0f, 0.5f);
    EXPECT_EQ(box.m_mOrientation.m_f[4], 1.0f);
}

TEST(CollisionObjectsBuilderTest, TheFitTurnsALongDiagonalGroupAlongItsFarthestVertices)
{
    // A thin stick of two triangles from (1, 1, 1) to (9, 9, 9), and one triangle far off in
    // another octant so that the root divides.
    SGeometry stick;
    stick.Vertex(1, 1, 1);
    stick.Vertex(9, 9, 9);
    stick.Vertex(1.2f, 0.9f, 1.0f);
    stick.Vertex(9.1f, 9.0f, 8.8f);
    stick.Vertex(-9, -9, -9);
    stick.Vertex(-8, -9, -9);
    stick.Vertex(-9, -8, -9);
    stick.Triangle(0, 1, 2);
    stick.Triangle(1, 3, 2);
    stick.Triangle(4, 5, 6);
    TObject pObject = Build(stick, 2, true);
    ASSERT_NE(pObject, nullptr);
    ASSERT_EQ(pObject->GetNodesCount(1, 0), 2);
    const OrvexObb3d& box = ObbOf(pObject->GetLocalBoundingVolumes(1, 0, 1));
    const OrvexVector3f vAxis = box.m_mOrientation.GetColumn(0);
    EXPECT_NEAR(std::fabs(vAxis.Dot(V(1, 1, 1))) / std::sqrt(3.0f), 1.0f, 0.01f);
    // Smaller than the group's axis-aligned box, and holding every vertex of the group.
    EXPECT_LT(box.m_vMax.x * box.m_vMax.y * box.m_vMax.z, 4.05f * 4.05f * 4.1f);
    for (int i = 0; i < 4; ++i)
    {
        const float* p = &stick.m_vPositions[static_cast<size_t>(3 * i)];
        EXPECT_TRUE(ObbHolds(box, V(p[0], p[1], p[2]))) << "vertex " << i;
    }
}

// The fit takes five points: the farthest pair (0 and 1), the vertex farthest from their line
// (4), and the vertices farthest behind (3) and in front of the plane through those three
// (none here). A vertex that is none of them (5) may lie outside the box.
TEST(CollisionObjectsBuilderTest, TheFitHoldsItsFivePointsAndMayLeaveOtherVerticesOut)
{
    const float aafVertices[6][3] = {{0, 0, 0}, {10, 0, 0}, {5, 1, 4}, {5, 3, 0}, {5, 0.5f, 5}, {5, 0.5f, -2}};
    CMeshInfo mesh(6, 0);
    for (int i = 0; i < 6; ++i)
        mesh.m_vVertices[static_cast<size_t>(i)] = V(aafVertices[i][0], aafVertices[i][1], aafVertices[i][2]);
    OrvexObb3d box;
    ASSERT_TRUE(CBuilder::FitObb(mesh, box));
    // The first axis along the farthest pair, from vertex 1 to vertex 0.
    ExpectVector(box.m_mOrientation.GetColumn(0), -1.0f, 0.0f, 0.0f);
    for (int i : {0, 1, 2, 3, 4})
        EXPECT_TRUE(ObbHolds(box, mesh.m_vVertices[static_cast<size_t>(i)])) << "vertex " << i;
    EXPECT_FALSE(ObbHolds(box, mesh.m_vVertices[5])) << "fitted to the five points only";
    // The extents: 10 along the pair, and those of the five points across it.
    EXPECT_NEAR(box.m_vMax.x, 5.0f, 1e-4f);
    EXPECT_NEAR(box.m_vMax.y, 5.0249378f / 2.0f, 1e-4f);
    EXPECT_NEAR(box.m_vMax.z, 2.9851116f / 2.0f, 1e-4f);
    ExpectVector(box.m_vSpare, 10.0f, 5.0249378f, 2.9851116f);
}

TEST(CollisionObjectsBuilderTest, FitOfVerticesOnOneLineOrAtOnePlaceFails)
{
    CMeshInfo line(4, 6);
    for (int i = 0; i < 4; ++i)
        line.m_vVertices[static_cast<size_t>(i)] = V(static_cast<float>(i), 2.0f * i, 0);
    OrvexObb3d box;
    EXPECT_FALSE(CBuilder::FitObb(line, box));
    CMeshInfo point(3, 3);
    EXPECT_FALSE(CBuilder::FitObb(point, box));
}

TEST(CollisionObjectsBuilderTest, DeepLevelsHoldTheirParentsChildrenTogetherAndBoundTheirTriangles)
{
    const SGeometry grid = Terrain(16, 100.0f);
    TObject pObject = Build(grid, 4, true);
    ASSERT_NE(pObject, nullptr);
    ASSERT_GE(pObject->GetLodCount(), 3);
    int iParents = 1;
    for (int iLod = 1; iLod < pObject->GetLodCount(); ++iLod)
    {
        int iNext = 0;
        for (int p = 0; p < iParents; ++p)
        {
            const int iChildren = pObject->GetNodesCount(iLod, p);
            if (iChildren > 0)
            {
                EXPECT_EQ(pObject->GetFirstNodeGlobalIdx(iLod, p), iNext) << "level " << iLod << " parent " << p;
            }
            iNext += iChildren;
        }
        iParents = iNext;
    }
    // A node's box from its mesh box holds every vertex of its triangles; a fitted box (turned)
    // was taken because it is smaller than that mesh box.
    const auto* pTree = static_cast<CBuilder::CMeshCollisionalObject3d<8>*>(pObject.get())->GetConstructionTree();
    std::vector<const CBuilder::TConstructionTree::TNode*> vNodes = {pTree->GetRoot()};
    int iChecked = 0;
    int iFitted = 0;
    while (!vNodes.empty())
    {
        const auto* pNode = vNodes.back();
        vNodes.pop_back();
        for (int c = 0; c < 8; ++c)
            if (pNode->GetChild(c))
                vNodes.push_back(pNode->GetChild(c));
        if (!pNode->m_Data.m_pMesh || pNode->GetParent() == nullptr)
            continue;
        const OrvexObb3d& box = pNode->m_Data.m_Box;
        const OrvexMatrix3x3 mIdentity;
        if (std::equal(box.m_mOrientation.m_f, box.m_mOrientation.m_f + 9, mIdentity.m_f))
        {
            for (const OrvexVector3f& v : pNode->m_Data.m_pMesh->m_vVertices)
                EXPECT_TRUE(ObbHolds(box, v));
        }
        else
        {
            const OrvexAabb3d meshBox = pNode->m_Data.m_pMesh->GetMeshBox();
            const OrvexVector3f vSize = meshBox.m_vMax - meshBox.m_vMin;
            EXPECT_LT(8.0f * box.m_vMax.x * box.m_vMax.y * box.m_vMax.z, std::fabs(vSize.x * vSize.y * vSize.z));
            ++iFitted;
        }
        ++iChecked;
    }
    EXPECT_GT(iChecked, 8);
    EXPECT_GT(iFitted, 0) << "the fit is asked for and turns some boxes";
}

TEST(CollisionObjectsBuilderTest, TheBuiltObjectCollidesWhereItsTrianglesAre)
{
    TObject pObject = Build(Terrain(16, 100.0f), 4);
    ASSERT_NE(pObject, nullptr);
    // A slab through the whole ground (heights stay within 3 of 0) and one far above it. (The
    // level walk follows the first colliding node of each level, so a small volume may be
    // missed where a coarse box reaches it without triangles.)
    const TVolume near = Aabb(Box(-1, -1, -4, 101, 101, 4));
    const TVolume far = Aabb(Box(-1, -1, 50, 101, 101, 58));
    EXPECT_TRUE(pObject->IsInCollision(near.get()));
    EXPECT_FALSE(pObject->IsInCollision(far.get()));
    // Moved with its object.
    pObject->SetPosition(V(0, 0, 51));
    EXPECT_TRUE(pObject->IsInCollision(far.get()));
    EXPECT_FALSE(pObject->IsInCollision(near.get()));
}

TEST(CollisionObjectsBuilderTest, ArityOtherThanEightIsRefused)
{
    for (int iArity : {2, 4, 0, 16})
    {
        CReportCapture reports;
        EXPECT_EQ(Build(Cube(), 3, false, false, iArity), nullptr) << iArity;
        EXPECT_TRUE(reports.Contains("Arity")) << iArity;
    }
}

TEST(CollisionObjectsBuilderTest, GeometryWhoseSizeFitsNeitherIndexWidthIsRefused)
{
    const float afPositions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint32_t auIndices[3] = {0, 1, 2};
    CReportCapture reports;
    // 3 vertices, 3 indices: 16-bit is 36 + 6 bytes, 32-bit at least 36 + 12.
    EXPECT_EQ(CMeshInfo::FromGeometry(3, 3, afPositions, auIndices, 44), nullptr);
    EXPECT_TRUE(reports.Contains("neither"));
    EXPECT_EQ(CMeshInfo::FromGeometry(-1, 3, afPositions, auIndices, 48), nullptr);
    ASSERT_NE(CMeshInfo::FromGeometry(3, 3, afPositions, auIndices, 48), nullptr);
    const uint16_t auShort[3] = {2, 1, 0};
    std::unique_ptr<CMeshInfo> pShort = CMeshInfo::FromGeometry(3, 3, afPositions, auShort, 42);
    ASSERT_NE(pShort, nullptr);
    EXPECT_EQ(pShort->m_vIndices, (std::vector<int32_t>{2, 1, 0}));
}

TEST(CollisionObjectsBuilderTest, TrianglesNamingAMissingVertexAreLeftOut)
{
    SGeometry geometry;
    geometry.Vertex(0, 0, 0);
    geometry.Vertex(1, 0, 0);
    geometry.Vertex(0, 1, 0);
    geometry.Triangle(0, 1, 2);
    geometry.Triangle(0, 1, 7);      // vertex 7 does not exist
    geometry.Triangle(2, 1, 0);
    geometry.m_vIndices.push_back(1);  // a part of a triangle: ignored
    const VisCollisionMesh_cl mesh32 = geometry.Make(4);
    CReportCapture reports;
    std::unique_ptr<CMeshInfo> pMesh = CMeshInfo::FromGeometry(mesh32);
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->m_vIndices, (std::vector<int32_t>{0, 1, 2, 2, 1, 0}));
    EXPECT_TRUE(reports.Contains("left out"));
    // A negative 32-bit index too.
    const int32_t aiNegative[3] = {0, -1, 2};
    const float afPositions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    pMesh = CMeshInfo::FromGeometry(3, 3, afPositions, aiNegative, 48);
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->GetTriangleCount(), 0);
    // Geometry with no triangle left builds nothing.
    CBuilder builder;
    EXPECT_EQ(builder.BuildFromMeshInfo(std::move(pMesh), 8, 3, false, false), nullptr);
}

// Triangle lists made by the program rather than read from a geometry: an index past the
// vertices (or below 0) is reported and nothing is built or divided, instead of a read outside
// the vertex list.
TEST(CollisionObjectsBuilderTest, IndicesOutsideTheVerticesBuildNothingAndDivideNothing)
{
    const SGeometry cube = Cube();
    for (int32_t iBad : {8, 1 << 30, -1})
    {
        std::unique_ptr<CMeshInfo> pMesh = CMeshInfo::FromGeometry(cube.Make());
        ASSERT_NE(pMesh, nullptr);
        ASSERT_EQ(pMesh->FindBadIndex(), -1);
        pMesh->m_vIndices[7] = iBad;
        EXPECT_EQ(pMesh->FindBadIndex(), 7);
        const OrvexObb3d box = CBuilder::BoxFromMeshBox(pMesh->GetMeshBox());
        std::unique_ptr<CMeshInfo> apGroups[8];
        CReportCapture reports;
        EXPECT_EQ(CBuilder::SplitMesh8(*pMesh, apGroups, box), 0) << iBad;
        for (const std::unique_ptr<CMeshInfo>& pGroup : apGroups)
            EXPECT_EQ(pGroup, nullptr);
        CBuilder builder;
        EXPECT_EQ(builder.BuildFromMeshInfo(std::move(pMesh), 8, 3, true, false), nullptr) << iBad;
        EXPECT_EQ(reports.Count(), 2u) << iBad;
        EXPECT_TRUE(reports.Contains("but there are 8 vertices")) << iBad;
    }
    // Indices after the last whole triangle are not read.
    std::unique_ptr<CMeshInfo> pMesh = CMeshInfo::FromGeometry(cube.Make());
    pMesh->m_vIndices.push_back(99);
    EXPECT_EQ(pMesh->FindBadIndex(), -1);
}

TEST(CollisionObjectsBuilderTest, SplittingKeepsEachGroupsVerticesOnceInOrderOfFirstUse)
{
    const SGeometry cube = Cube();
    std::unique_ptr<CMeshInfo> pMesh = CMeshInfo::FromGeometry(cube.Make());
    ASSERT_NE(pMesh, nullptr);
    std::unique_ptr<CMeshInfo> apGroups[8];
    const OrvexObb3d box = CBuilder::BoxFromMeshBox(pMesh->GetMeshBox());
    EXPECT_EQ(CBuilder::SplitMesh8(*pMesh, apGroups, box), 4);
    ASSERT_NE(apGroups[3], nullptr);
    // Octant 3 holds the face z = -1: triangles {0, 2, 1} and {1, 2, 3}.
    EXPECT_EQ(apGroups[3]->m_vIndices, (std::vector<int32_t>{0, 1, 2, 2, 1, 3}));
    ASSERT_EQ(apGroups[3]->GetVertexCount(), 4);
    ExpectVector(apGroups[3]->m_vVertices[1], -1, 1, -1);  // old vertex 2
    // All in one octant: no split, the groups untouched.
    std::unique_ptr<CMeshInfo> apOther[8];
    OrvexObb3d farBox = box;
    farBox.m_vPosition = V(-5, -5, -5);
    EXPECT_EQ(CBuilder::SplitMesh8(*pMesh, apOther, farBox), 0);
    EXPECT_EQ(apOther[7], nullptr);
}

using CCollisionObjectsBuilderModelTest = CModelFixture;

TEST_F(CCollisionObjectsBuilderModelTest, TheSampleModelsCollisionMeshBuildsAnObject)
{
    CModel3D model("Models/Plane.model");
    ASSERT_TRUE(model.IsLoaded());
    CCollisionObjectsTool tool;
    TObject pObject(tool.BuildFromModel(&model, 8, 3));
    ASSERT_NE(pObject, nullptr);
    ASSERT_GE(pObject->GetLodCount(), 2);
    // The collision box is (-4, -5, -1) to (4, 5, 1.5): the root cube is 1.8 x 5 around the origin.
    ExpectVector(AabbOf(pObject->GetLocalBoundingVolumes(0, -1, 0)).m_vMax, 9, 9, 9);
    EXPECT_EQ(tool.BuildFromModel(nullptr, 8, 3), nullptr);
}
} // namespace
