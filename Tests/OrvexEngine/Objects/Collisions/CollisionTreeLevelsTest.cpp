// Collision trees of several levels: where a group of triangles stops being divided (more than
// seven triangles divide), and trees of up to the six levels a collision file holds written to a
// file and read back byte for byte.
#include "OrvexEngine/Implementation/Objects/Collisions/CollisionObjectSerializatorVisionImpl.h"
#include "OrvexEngine/Implementation/Objects/Collisions/CollisionObjectsBuilderVisionImpl.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionObjectsTool.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Tests/OrvexEngine/Objects/Collisions/CollisionTestSupport.h"
#include "Tests/OrvexEngine/Objects/ModelFixture.h"
#include "Tests/Support/MemoryFileStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace CollisionTest;
typedef std::unique_ptr<CHierarchicalCollisionObject3d> TTreeObject;

// Triangles as positions and 16-bit indices.
struct STreeGeometry
{
    std::vector<float> m_vPositions;
    std::vector<uint32_t> m_vIndices;

    uint32_t Vertex(float x, float y, float z)
    {
        m_vPositions.insert(m_vPositions.end(), {x, y, z});
        return static_cast<uint32_t>(m_vPositions.size() / 3 - 1);
    }
    // A triangle of sides 0.1 with its corner at (x, y, z).
    void SmallTriangle(float x, float y, float z)
    {
        const uint32_t a = Vertex(x, y, z);
        const uint32_t b = Vertex(x + 0.1f, y, z);
        const uint32_t c = Vertex(x, y + 0.1f, z);
        m_vIndices.insert(m_vIndices.end(), {a, b, c});
    }
    TTreeObject Build(int iLevels, bool bFit) const
    {
        CCollisionObjectsBuilderVisionImpl builder;
        const VisCollisionMesh_cl mesh(m_vPositions, m_vIndices, 2);
        return TTreeObject(builder.BuildFromMesh(&mesh, CCollisionObjectsBuilderVisionImpl::kArity, iLevels, bFit, false));
    }
};

// A grid of n x n quads over [0, size] in x and y, its heights rolling.
STreeGeometry RollingGround(int n, float fSize)
{
    STreeGeometry ground;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            ground.Vertex(fSize * x / n, fSize * y / n, std::sin(0.7f * x) * std::cos(0.4f * y) * 3.0f);
    const uint32_t uRow = static_cast<uint32_t>(n) + 1;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const uint32_t a = static_cast<uint32_t>(y) * uRow + static_cast<uint32_t>(x);
            ground.m_vIndices.insert(ground.m_vIndices.end(), {a, a + 1, a + uRow, a + 1, a + uRow + 1, a + uRow});
        }
    return ground;
}

// The number of nodes on each level, walking the parents in order.
std::vector<int> LevelSizes(CCollisionalObject3d& object)
{
    std::vector<int> vSizes;
    int iParents = 1;
    for (int l = 0; l < object.GetLodCount(); ++l)
    {
        int iTotal = 0;
        for (int p = 0; p < iParents; ++p)
            iTotal += object.GetNodesCount(l, l == 0 ? -1 : p);
        vSizes.push_back(iTotal);
        iParents = iTotal;
    }
    return vSizes;
}

// The number of children of each node, level by level (the root's level counts the roots).
std::vector<std::vector<int>> TreeShape(CCollisionalObject3d& object)
{
    std::vector<std::vector<int>> vShape;
    int iParents = 1;
    for (int l = 0; l < object.GetLodCount(); ++l)
    {
        std::vector<int> vChildren;
        int iTotal = 0;
        for (int p = 0; p < iParents; ++p)
        {
            vChildren.push_back(object.GetNodesCount(l, l == 0 ? -1 : p));
            iTotal += vChildren.back();
        }
        vShape.push_back(vChildren);
        iParents = iTotal;
    }
    return vShape;
}

std::vector<uint8_t> RecordOf(CCollisionalObject3d& object)
{
    TestSupport::CMemoryOutStream stream;
    EXPECT_TRUE(CCollisionObjectSerializatorVisionImpl::WriteObject(&object, stream));
    return stream.m_vBytes;
}
} // namespace

// The root divides whatever it holds; below it a group of up to seven triangles is a leaf and
// one of eight is divided again. The group here lies in the root's low octant, half its
// triangles at its own low corner and half at its high one; one more triangle lies far off.
TEST(CollisionTreeLevelsTest, AGroupOfSevenTrianglesIsALeafAndOfEightIsDivided)
{
    struct SCase
    {
        int m_iTriangles; // in the group
        std::vector<int> m_vLevelSizes;
    };
    const SCase aCases[] = {{2, {1, 2}}, {7, {1, 2}}, {8, {1, 2, 2}}, {9, {1, 2, 2}}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_iTriangles);
        STreeGeometry geometry;
        for (int i = 0; i < c.m_iTriangles; ++i)
        {
            const float fCorner = i % 2 ? 10.0f : 0.0f;
            geometry.SmallTriangle(fCorner, fCorner + 0.01f * static_cast<float>(i / 2), fCorner);
        }
        geometry.SmallTriangle(100.0f, 100.0f, 100.0f);
        TTreeObject spObject = geometry.Build(4, false);
        ASSERT_NE(spObject, nullptr);
        EXPECT_EQ(LevelSizes(*spObject), c.m_vLevelSizes);
    }
}

// Trees of two to six levels (the most a file holds) go into a file and come back with the same
// levels and nodes; the object read writes the very bytes of the file again.
class CCollisionTreeFilesTest : public CModelFixture
{
protected:
    CCollisionObjectsTool m_Tool;
};

TEST_F(CCollisionTreeFilesTest, TreesOfUpToSixLevelsComeBackByteForByte)
{
    const STreeGeometry ground = RollingGround(64, 100.0f);
    for (int iLevels = 2; iLevels <= CCollisionObjectSerializatorVisionImpl::kMaxLods; ++iLevels)
    {
        SCOPED_TRACE(iLevels);
        TTreeObject spObject = ground.Build(iLevels, true);
        ASSERT_NE(spObject, nullptr);
        ASSERT_EQ(spObject->GetLodCount(), iLevels) << "the ground fills every level asked for";
        const std::string sFile = "Collision/Ground" + std::to_string(iLevels) + ".col";
        ASSERT_TRUE(m_Tool.SaveObject(spObject.get(), sFile.c_str()));
        const std::vector<uint8_t> vFile = m_Data.Read(sFile);
        EXPECT_EQ(vFile, RecordOf(*spObject));
        TTreeObject spRead(m_Tool.LoadObject(sFile.c_str(), V(1, 1, 1)));
        ASSERT_NE(spRead, nullptr);
        EXPECT_EQ(TreeShape(*spRead), TreeShape(*spObject));
        EXPECT_EQ(RecordOf(*spRead), vFile);
    }
}
