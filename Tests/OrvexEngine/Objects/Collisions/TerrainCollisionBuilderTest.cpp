// The collision of a terrain as boxes: one box per sector's collision mesh around its ground,
// in a set the builder keeps with its boxes.
#include "Tests/OrvexEngine/Objects/ModelFixture.h"
#include "Tests/OrvexEngine/Objects/Collisions/CollisionProbe.h"

#include "OrvexEngine/Implementation/Objects/Collisions/TerrainCollisionBuilder.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "Platform/Vision/Terrain/VisTerrain.h"

#include <vector>

namespace
{
// The boxes of the set that the probe meets, by index.
std::vector<int> BoxesMet(const CTerrainCollisionBuilder& builder, const CBoundigVolume& probe)
{
    return CollisionTest::ObjectsMet(builder.GetCollisional(), probe);
}

void ExpectNear(const OrvexVector3f& v, const OrvexVector3f& vExpected)
{
    EXPECT_NEAR(v.x, vExpected.x, 1e-3f);
    EXPECT_NEAR(v.y, vExpected.y, 1e-3f);
    EXPECT_NEAR(v.z, vExpected.z, 1e-3f);
}

// Ground rising with x: height x / 10 over the base.
float Slope(float fX, float, void*) { return fX / 10.0f; }

typedef CModelFixture CTerrainCollisionBuilderTest;
} // namespace

TEST_F(CTerrainCollisionBuilderTest, EachSectorsCollisionMeshBecomesABoxAroundItsGround)
{
    VTerrainConfig config;
    config.m_afOrigin[0] = 100.0f;
    config.m_afOrigin[1] = -200.0f;
    config.m_afOrigin[2] = 5.0f;
    config.m_fSectorSize = 100.0f;
    config.m_iSectorsX = 2;
    config.m_iSectorsY = 2;
    config.m_iSamplesPerSector = 3;
    VTerrain* pTerrain = VTerrainManager::CreateTerrain(config, &Slope, nullptr);
    VTerrainCollisionMesh* pFirstMesh = pTerrain->GetSector(0, 0)->GetCollisionMesh(0);
    ASSERT_NE(pFirstMesh, nullptr);
    EXPECT_FALSE(pFirstMesh->HasBoundingBox());
    EXPECT_EQ(pFirstMesh->GetMesh().GetIndexCount(), 2 * 2 * 6) << "two triangles on each of the 2 x 2 cells";
    EXPECT_EQ(pTerrain->GetSector(0, 0)->GetCollisionMesh(1), nullptr) << "a sector has one collision mesh";

    CTerrainCollisionBuilder builder;
    builder.Build(*pTerrain);
    ASSERT_NE(builder.GetCollisional(), nullptr);
    ASSERT_EQ(builder.GetBoxes().GetCount(), 4);
    ASSERT_EQ(builder.GetCollisional()->GetObjectsCount(), 4);
    EXPECT_TRUE(pFirstMesh->HasBoundingBox());

    struct SBox
    {
        OrvexVector3f m_vMin;
        OrvexVector3f m_vMax;
    };
    // Row by row; each sector 100 wide, its ground from x / 10 to (x + 100) / 10 over the base 5.
    const SBox aBoxes[] = {
        {OrvexVector3f(100, -200, 15), OrvexVector3f(200, -100, 25)},
        {OrvexVector3f(200, -200, 25), OrvexVector3f(300, -100, 35)},
        {OrvexVector3f(100, -100, 15), OrvexVector3f(200, 0, 25)},
        {OrvexVector3f(200, -100, 25), OrvexVector3f(300, 0, 35)},
    };
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(builder.GetCollisional()->GetObject(i), builder.GetBoxes()[i]);
        ExpectNear(builder.GetBoxes()[i]->GetMin(), aBoxes[i].m_vMin);
        ExpectNear(builder.GetBoxes()[i]->GetMax(), aBoxes[i].m_vMax);
    }
    EXPECT_EQ(BoxesMet(builder, CollisionTest::Probe(250, -50, 30)), std::vector<int>{3});
    EXPECT_EQ(BoxesMet(builder, CollisionTest::Probe(250, -50, 40)), std::vector<int>{}) << "above the ground";

    // Building again starts afresh.
    builder.Build(*pTerrain);
    EXPECT_EQ(builder.GetCollisional()->GetObjectsCount(), 4);
}
