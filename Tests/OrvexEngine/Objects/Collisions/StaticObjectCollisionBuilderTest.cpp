// The collision of a static object: one triangle-mesh object per submesh with its box, in a set
// at the object's transform that follows it, and let go with the mesh.
#include "Tests/OrvexEngine/Objects/ModelFixture.h"
#include "Tests/OrvexEngine/Objects/Collisions/CollisionProbe.h"

#include "OrvexEngine/Implementation/Objects/Collisions/StaticObjectCollisionBuilder.h"
#include "OrvexEngine/Implementation/Objects/StaticObject3DImpl.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"
#include "OrvexEngine/Interface/Objects/Collisions/TriangleMeshCollisionalObject3d.h"
#include "OrvexEngine/Interface/Objects/StaticObject3D.h"
#include "Platform/Vision/Resources/VisStaticMesh.h"
#include "Tests/Support/ReportCapture.h"

namespace
{
OrvexMatrix4x4 At(float fX, float fY, float fZ)
{
    OrvexMatrix4x4 m;
    m.SetTranslation(OrvexVector3f(fX, fY, fZ));
    return m;
}

// The parts of the object's collision that the probe meets, by index.
std::vector<int> PartsMet(CStaticObject3D& object, const CBoundigVolume& probe)
{
    return CollisionTest::ObjectsMet(object.GetCollisional(), probe);
}

typedef CModelFixture CStaticObjectCollisionBuilderTest;
} // namespace

TEST_F(CStaticObjectCollisionBuilderTest, EachSubmeshBecomesAPartWithItsBoxAtTheObjectsPlace)
{
    // The hangar: walls from z 0 to 6, roof from 6 to 8, 20 x 20 around its origin.
    CStaticObject3D hangar(At(50, 0, 0), "Models/Hangar.model");
    EXPECT_EQ(hangar.GetCollisional(), nullptr);
    ASSERT_TRUE(CStaticObjectCollisionBuilder::Build(hangar));
    CCollisional* pSet = hangar.GetCollisional();
    ASSERT_NE(pSet, nullptr);
    ASSERT_EQ(pSet->GetObjectsCount(), 2);
    EXPECT_EQ(hangar.GetImpl()->GetCollisionParts().GetCount(), 2);
    EXPECT_EQ(PartsMet(hangar, CollisionTest::Probe(55, 0, 3)), std::vector<int>{0});
    EXPECT_EQ(PartsMet(hangar, CollisionTest::Probe(55, 0, 7)), std::vector<int>{1});
    EXPECT_EQ(PartsMet(hangar, CollisionTest::Probe(5, 0, 3)), std::vector<int>{});  // where the mesh would be unmoved
    EXPECT_EQ(PartsMet(hangar, CollisionTest::Probe(50, 0, 9)), std::vector<int>{});  // above the roof
}

TEST_F(CStaticObjectCollisionBuilderTest, ThePartsFollowTheObjectsTransform)
{
    CStaticObject3D hangar(At(50, 0, 0), "Models/Hangar.model");
    ASSERT_TRUE(CStaticObjectCollisionBuilder::Build(hangar));
    hangar.SetTransform(At(-50, 20, 0));
    EXPECT_EQ(PartsMet(hangar, CollisionTest::Probe(55, 0, 3)), std::vector<int>{});
    EXPECT_EQ(PartsMet(hangar, CollisionTest::Probe(-45, 25, 3)), std::vector<int>{0});
}

TEST_F(CStaticObjectCollisionBuilderTest, ASecondBuildOrAnObjectWithoutAMeshIsRefused)
{
    CStaticObject3D hangar(At(0, 0, 0), "Models/Hangar.model");
    ASSERT_TRUE(CStaticObjectCollisionBuilder::Build(hangar));
    CCollisional* pFirst = hangar.GetCollisional();
    CReportCapture reports;
    EXPECT_FALSE(CStaticObjectCollisionBuilder::Build(hangar));
    EXPECT_TRUE(reports.Contains("built already"));
    EXPECT_EQ(hangar.GetCollisional(), pFirst);

    CStaticObject3D nothing(At(0, 0, 0), "Models/Missing.model");
    EXPECT_FALSE(CStaticObjectCollisionBuilder::Build(nothing));
    EXPECT_TRUE(reports.Contains("has no mesh"));
    EXPECT_EQ(nothing.GetCollisional(), nullptr);
}

TEST_F(CStaticObjectCollisionBuilderTest, ANewMeshLetsGoOfTheOldMeshsCollision)
{
    CStaticObject3D object(At(0, 0, 0), "Models/Hangar.model");
    ASSERT_TRUE(CStaticObjectCollisionBuilder::Build(object));
    object.LoadMesh("Models/Cloud.model");
    EXPECT_EQ(object.GetCollisional(), nullptr);
    EXPECT_EQ(object.GetImpl()->GetCollisionParts().GetCount(), 0);
    ASSERT_TRUE(CStaticObjectCollisionBuilder::Build(object));
    EXPECT_EQ(object.GetCollisional()->GetObjectsCount(), 1);
}

// The triangle-mesh object of one submesh, made from the mesh and the submesh's number: its one
// node holds the box of the mesh's table for that submesh; without a mesh or for a number the
// mesh does not have it reports and holds an empty box that collides with nothing.
TEST_F(CStaticObjectCollisionBuilderTest, ATriangleMeshObjectTakesItsBoxFromTheMeshsSubmeshTable)
{
    VSmartPtr<VisStaticMesh_cl> spMesh = VisStaticMesh_cl::LoadStaticMesh("Models/Hangar.model");
    ASSERT_NE(spMesh.GetPtr(), nullptr);
    ASSERT_EQ(spMesh->GetSubmeshCount(), 2);
    const CAabb3dBoundingVolume inTheRoof = CollisionTest::Probe(0, 0, 7);
    const CAabb3dBoundingVolume inTheWalls = CollisionTest::Probe(0, 0, 3);
    CTriangleMeshCollisionalObject3d roof(spMesh.GetPtr(), 1);
    ASSERT_EQ(roof.GetLodCount(), 1);
    ASSERT_EQ(roof.GetNodesCount(0, -1), 1);
    const CBoundingVolumeSet* pSet = roof.GetLocalBoundingVolumes(0, -1, 0);
    ASSERT_NE(pSet, nullptr);
    const OrvexAabb3d& box = static_cast<const CAabb3dBoundingVolume*>(pSet->Get(0))->GetBox();
    const VisBoundingBox_cl& table = spMesh->GetSubmesh(1)->m_BoundingBox;
    EXPECT_EQ(box.m_vMin.z, table.m_vMin.z);
    EXPECT_EQ(box.m_vMax.z, table.m_vMax.z);
    EXPECT_EQ(box.m_vMax.x, table.m_vMax.x);
    EXPECT_TRUE(roof.IsInCollision(&inTheRoof));
    EXPECT_FALSE(roof.IsInCollision(&inTheWalls)) << "the walls are the other submesh";

    for (int iSubmesh : {2, -1})
    {
        CReportCapture reports;
        CTriangleMeshCollisionalObject3d none(spMesh.GetPtr(), iSubmesh);
        EXPECT_TRUE(reports.Contains("has no submesh")) << iSubmesh;
        EXPECT_EQ(none.GetLodCount(), 1);
        EXPECT_FALSE(none.IsInCollision(&inTheRoof)) << iSubmesh;
        EXPECT_FALSE(none.IsInCollision(&inTheWalls)) << iSubmesh;
    }
    CReportCapture reports;
    CTriangleMeshCollisionalObject3d meshless(nullptr, 0);
    EXPECT_TRUE(reports.Contains("No mesh has no submesh 0"));
    EXPECT_FALSE(meshless.IsInCollision(&inTheWalls));
}
