// Static objects: a static mesh placed by a transform, its submeshes in the visibility zones
// that hold them and drawn from there; a new mesh keeps the transform; a mesh that cannot
// load leaves an object that draws nothing.
#include "Tests/OrvexEngine/Objects/ModelFixture.h"

#include "OrvexEngine/Implementation/Objects/StaticObject3DImpl.h"
#include "OrvexEngine/Interface/Objects/StaticObject3D.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Tests/Support/ReportCapture.h"

#include <memory>

namespace
{
// The fixture stacks two zones that meet at z = 5. Each test places the hangar or cloud model with
// At, then reads the zones' instance counts or the drawn frame to see where the submeshes went.
class CStaticObject3DTest : public CModelFixture
{
protected:
    void SetUp() override
    {
        CModelFixture::SetUp();
        m_spGround = new VisVisibilityZone_cl(VisBoundingBox_cl({-100, -100, -10}, {100, 100, 5}), "Ground");
        // Added second, this is the zone the first test expects as index 1.
        m_spSky = new VisVisibilityZone_cl(VisBoundingBox_cl({-100, -100, 5}, {100, 100, 100}), "Sky");
        Vision::GetSceneManager()->AddVisibilityZone(m_spGround);
        Vision::GetSceneManager()->AddVisibilityZone(m_spSky);
    }

    static OrvexMatrix4x4 At(float fX, float fY, float fZ)
    {
        OrvexMatrix4x4 m;
        m.SetTranslation(OrvexVector3f(fX, fY, fZ));
        return m;
    }

    // Held here as well as handed to the scene manager, so that a test can ask a zone for its
    // count directly.
    VSmartPtr<VisVisibilityZone_cl> m_spGround;
    VSmartPtr<VisVisibilityZone_cl> m_spSky;
};
} // namespace

TEST_F(CStaticObject3DTest, SubmeshesGoIntoTheZonesThatHoldThemAndAreDrawnFromThere)
{
    CStaticObject3D hangar(At(20.0f, 0.0f, 0.0f), "Models/Hangar.model");
    EXPECT_STREQ(hangar.GetMeshFileName(), "Models/Hangar.model");
    EXPECT_EQ(hangar.GetCollisional(), nullptr);
    // The walls' centre is at height 3, the roof's at 7.
    EXPECT_EQ(m_spGround->GetStaticGeometryInstanceCount(), 1);
    EXPECT_EQ(m_spSky->GetStaticGeometryInstanceCount(), 1);
    const std::vector<VisRecordedStaticGeometry_t> geometry = DrawFrame().GetStaticGeometry("Scene");
    ASSERT_EQ(geometry.size(), 2u);
    EXPECT_EQ(geometry[0].m_sMesh, "Models/Hangar.model");
    // The drawn box is in world space: the hangar reaches 10 units to each side of its origin in
    // x, so at x = 20 its least x is 10.
    EXPECT_EQ(geometry[0].m_vBoxMin, VisVector_cl(10.0f, -10.0f, 0.0f));
    EXPECT_EQ(geometry[1].m_iZone, 1);
}

TEST_F(CStaticObject3DTest, SetTransformMovesTheGeometryBetweenZones)
{
    CStaticObject3D hangar(At(0.0f, 0.0f, 0.0f), "Models/Hangar.model");
    EXPECT_TRUE(hangar.GetImpl()->GetInstance()->IsIdentityTransform());
    // Raised by 50, the submesh centres lie at 53 and 57, both above the border at 5 and below the
    // sky's top at 100, so the ground zone must give its submesh up.
    hangar.SetTransform(At(0.0f, 0.0f, 50.0f));
    EXPECT_FALSE(hangar.GetImpl()->GetInstance()->IsIdentityTransform());
    EXPECT_EQ(m_spGround->GetStaticGeometryInstanceCount(), 0);
    EXPECT_EQ(m_spSky->GetStaticGeometryInstanceCount(), 2);
    hangar.SetTransform(At(500.0f, 0.0f, 0.0f)); // outside every zone
    EXPECT_EQ(m_spSky->GetStaticGeometryInstanceCount(), 0);
    EXPECT_TRUE(DrawFrame().GetStaticGeometry("Scene").empty());
}

TEST_F(CStaticObject3DTest, LoadMeshKeepsTheTransform)
{
    CStaticObject3D object(At(30.0f, 40.0f, 0.0f), "Models/Hangar.model");
    object.LoadMesh("Models/Cloud.model");
    EXPECT_STREQ(object.GetMeshFileName(), "Models/Cloud.model");
    ASSERT_NE(object.GetImpl()->GetInstance(), nullptr);
    EXPECT_EQ(object.GetImpl()->GetInstance()->GetTransform().GetTranslation(), VisVector_cl(30.0f, 40.0f, 0.0f));
    // The hangar's walls stood in this zone too, so a count of 1 also shows that the old mesh's
    // submeshes were taken out; left behind, they would make it 2.
    EXPECT_EQ(m_spGround->GetStaticGeometryInstanceCount(), 1); // the cloud's one submesh
}

TEST_F(CStaticObject3DTest, MeshThatCannotLoadDrawsNothingAndTheTransformWaitsForTheNext)
{
    // Capturing starts before the object is built, because the constructor itself loads the mesh
    // and reports the failure.
    CReportCapture reports;
    CStaticObject3D object(At(5.0f, 0.0f, 0.0f), "Models/None.model");
    EXPECT_TRUE(reports.Contains("Models/None.model"));
    EXPECT_TRUE(reports.Contains("draws nothing"));
    EXPECT_EQ(object.GetImpl()->GetInstance(), nullptr);
    EXPECT_STREQ(object.GetMeshFileName(), "");
    // There is no instance to move now, so the object has to remember this transform itself. The
    // later load must use x = 6, not the 5 given at construction.
    object.SetTransform(At(6.0f, 0.0f, 0.0f));
    EXPECT_TRUE(DrawFrame().GetStaticGeometry("Scene").empty());
    object.LoadMesh("Models/Hangar.model");
    ASSERT_NE(object.GetImpl()->GetInstance(), nullptr);
    EXPECT_EQ(object.GetImpl()->GetInstance()->GetTransform().GetTranslation(), VisVector_cl(6.0f, 0.0f, 0.0f));
}

TEST_F(CStaticObject3DTest, DestroyedObjectLeavesItsZonesAndLetsGoOfItsMesh)
{
    auto pObject = std::make_unique<CStaticObject3D>(At(0.0f, 0.0f, 0.0f), "Models/Hangar.model");
    // Counted while the object is alive, so the drop of exactly one is this object's own instance,
    // whatever else exists.
    const int iLive = VisStaticMeshInstance_cl::GetLiveInstanceCount();
    pObject.reset();
    EXPECT_EQ(VisStaticMeshInstance_cl::GetLiveInstanceCount(), iLive - 1);
    EXPECT_EQ(m_spGround->GetStaticGeometryInstanceCount(), 0);
    EXPECT_EQ(m_spSky->GetStaticGeometryInstanceCount(), 0);
    // Destroying the object only releases its mesh; the resource stays until a purge. A purge that
    // frees something and leaves no live mesh shows that no reference was left.
    EXPECT_GT(Vision::ResourceSystem.PurgeAllResources(), 0);
    EXPECT_EQ(VisStaticMesh_cl::GetLiveMeshCount(), 0);
}
