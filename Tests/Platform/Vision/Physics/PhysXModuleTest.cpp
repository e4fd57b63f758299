// The physics module's table of shape proxies: one counted reference per proxy, found by name,
// replaced by name, purged of proxies nobody else holds; shapes cooked from model files read
// through the file manager; the newest module is the instance while it lives.
#include "Platform/Vision/Physics/VisPhysXModule.h"

#include "Platform/Vision/Resources/VisModelFile.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

TEST(vPhysXModule, TheNewestModuleIsTheInstanceWhileItLives)
{
    EXPECT_EQ(vPhysXModule::GetInstance(), nullptr);
    {
        // The smart pointer is the only holder, so the end of the scope destroys the module and
        // with it the instance.
        VSmartPtr<vPhysXModule> spModule = new vPhysXModule;
        EXPECT_EQ(vPhysXModule::GetInstance(), spModule.GetPtr());
    }
    EXPECT_EQ(vPhysXModule::GetInstance(), nullptr);
}

TEST(vPhysXModule, TheTableHoldsOneReferencePerProxyAndReplacesByName)
{
    // The live count is shared by all proxies in the process, so the test compares against its
    // starting value rather than zero.
    const int iLive = vPhysXShapeProxy::GetLiveProxyCount();
    VSmartPtr<vPhysXModule> spModule = new vPhysXModule;
    VSmartPtr<vPhysXShapeProxy> spFirst = new vPhysXShapeProxy("Plane");
    spModule->AddShapeProxy(spFirst);
    // One reference belongs to spFirst and one to the table.
    EXPECT_EQ(spFirst->GetRefCount(), 2);
    // The new proxy is held by the table alone. Taking over the name keeps the count at one entry
    // and drops the table's reference to the first proxy, from 2 to 1.
    spModule->AddShapeProxy(new vPhysXShapeProxy("Plane"));
    EXPECT_EQ(spModule->GetShapeProxyCount(), 1);
    EXPECT_EQ(spFirst->GetRefCount(), 1);
    // Comparing addresses is meaningful because spFirst still keeps the old proxy alive, so the
    // new one cannot occupy the same memory.
    EXPECT_NE(spModule->FindShapeProxy("Plane"), spFirst.GetPtr());
    // An index equal to the count is already out of range and gives null, as an unknown name does.
    EXPECT_EQ(spModule->GetShapeProxy(1), nullptr);
    EXPECT_EQ(spModule->FindShapeProxy("Ship"), nullptr);
    spModule->RemoveShapeProxy("Plane");
    EXPECT_EQ(spModule->GetShapeProxyCount(), 0);
    // Removal by name has already freed the second proxy; this releases the last reference to the
    // first, which brings the live count back to its start.
    spFirst = nullptr;
    EXPECT_EQ(vPhysXShapeProxy::GetLiveProxyCount(), iLive);
}

TEST(vPhysXModule, APurgeLetsGoOfTheProxiesOnlyTheTableHolds)
{
    const int iLive = vPhysXShapeProxy::GetLiveProxyCount();
    VSmartPtr<vPhysXModule> spModule = new vPhysXModule;
    VSmartPtr<vPhysXShapeProxy> spHeld = new vPhysXShapeProxy("Held");
    // The held proxy is added between two free ones, so the purge has to remove entries on both
    // sides of one it keeps.
    spModule->AddShapeProxy(new vPhysXShapeProxy("Free"));
    spModule->AddShapeProxy(spHeld);
    spModule->AddShapeProxy(new vPhysXShapeProxy("Free too"));
    EXPECT_EQ(spModule->PurgeUnusedShapeProxies(), 2);
    ASSERT_EQ(spModule->GetShapeProxyCount(), 1);
    EXPECT_EQ(spModule->GetShapeProxy(0), spHeld.GetPtr());
    EXPECT_EQ(vPhysXShapeProxy::GetLiveProxyCount(), iLive + 1);
    // Dropping the outside reference does not itself empty the table; the proxy stays alive there
    // until the next purge finds the table as its only holder.
    spHeld = nullptr;
    EXPECT_EQ(spModule->PurgeUnusedShapeProxies(), 1);
    EXPECT_EQ(vPhysXShapeProxy::GetLiveProxyCount(), iLive);
}

namespace
{
// The sample models and a model whose collision mesh lists each corner of a box twice, in a
// data directory of a fresh engine, and a physics module.
class CPhysXShapeTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Data.String(), sError)) << sError;
        VisModelData_t twice = SampleModels::Plane();
        // The corners are copied first because a vector's insert must not be given a range of the
        // same vector. The indices stay as they were, so the 8 appended corners are duplicates
        // that no triangle uses.
        const std::vector<float> corners = twice.m_CollisionPositions;
        twice.m_CollisionPositions.insert(twice.m_CollisionPositions.end(), corners.begin(), corners.end());
        m_Data.Write("Models/Twice.model", VisModelFile::Write(twice));
        m_Data.WriteText("Models/Broken.model", "VMDL but not a model");
        VisModelData_t points; // vertices but no triangles
        points.m_Vertices.resize(3);
        // Moving two of the vertices along different axes keeps the three points distinct, so
        // dropping duplicates still leaves 3.
        points.m_Vertices[1].m_afPosition[0] = 1.0f;
        points.m_Vertices[2].m_afPosition[1] = 1.0f;
        m_Data.Write("Models/Points.model", VisModelFile::Write(points));
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        m_spModule = new vPhysXModule;
    }
    void TearDown() override
    {
        // The module is released before the base class tears down; as a plain member it would
        // otherwise live until the fixture is destroyed, after TearDown.
        m_spModule = nullptr;
        CVisionTest::TearDown();
    }

    // The lowest and highest coordinate of a shape on an axis.
    static std::pair<float, float> Extent(const vPhysXShapeData& shape, int iAxis)
    {
        // The limits start the wrong way round so that the first coordinate replaces both. A shape
        // without positions returns them unchanged, with low above high.
        float fLow = std::numeric_limits<float>::max();
        float fHigh = -fLow;
        // Positions lie as x, y, z in one flat array, so axis 2 reads elements 2, 5, 8 and so on.
        for (size_t i = static_cast<size_t>(iAxis); i < shape.m_Positions.size(); i += 3)
        {
            fLow = std::min(fLow, shape.m_Positions[i]);
            fHigh = std::max(fHigh, shape.m_Positions[i]);
        }
        return {fLow, fHigh};
    }

    TestSupport::CTemporaryFolder m_Data{"physics-shapes"};
    VSmartPtr<vPhysXModule> m_spModule;
};
} // namespace

TEST_F(CPhysXShapeTest, AModelsCollisionMeshIsCookedScaledAsATriangleMeshOrItsDistinctPoints)
{
    const float afScale[3] = {2.0f, 1.0f, 0.5f};
    VSmartPtr<vPhysXShapeProxy> spMesh = m_spModule->LoadFromFile("Models/Plane.model", afScale, false);
    ASSERT_NE(spMesh, nullptr);
    const vPhysXShapeData& mesh = spMesh->GetShapeData();
    EXPECT_FALSE(mesh.m_bConvex);
    EXPECT_EQ(mesh.GetVertexCount(), 8) << "the collision box, not the render geometry";
    EXPECT_EQ(mesh.GetTriangleCount(), 12);
    // The scale works per axis: 8 / 2 gives a box of -4 to 4 along x in the model, y is unchanged
    // at scale 1, and z from -1 to 1.5 is halved to -0.5 to 0.75.
    EXPECT_EQ(Extent(mesh, 0), std::make_pair(-8.0f, 8.0f));
    EXPECT_EQ(Extent(mesh, 1), std::make_pair(-5.0f, 5.0f));
    EXPECT_EQ(Extent(mesh, 2), std::make_pair(-0.5f, 0.75f));
    // Each index must point into the 8 cooked vertices.
    for (uint32_t uIndex : mesh.m_Indices)
        EXPECT_LT(uIndex, 8u);

    // The file lists 16 corners, of which 8 are distinct. A convex shape keeps only points, hence
    // no triangles, and the scale applies as it does to the mesh.
    VSmartPtr<vPhysXShapeProxy> spConvex = m_spModule->LoadFromFile("Models/Twice.model", afScale, true);
    const vPhysXShapeData& convex = spConvex->GetShapeData();
    EXPECT_TRUE(convex.m_bConvex);
    EXPECT_EQ(convex.GetVertexCount(), 8) << "each corner once";
    EXPECT_EQ(convex.GetTriangleCount(), 0);
    EXPECT_EQ(Extent(convex, 0), std::make_pair(-8.0f, 8.0f));
    EXPECT_EQ(Extent(convex, 2), std::make_pair(-0.5f, 0.75f));
    EXPECT_EQ(m_spModule->GetShapeProxyCount(), 2);
}

TEST_F(CPhysXShapeTest, AModelWithoutCollisionMeshGivesItsRenderGeometry)
{
    VSmartPtr<vPhysXShapeProxy> spMesh = m_spModule->LoadFromFile("Models/Hangar.model", nullptr, false);
    const VisModelData_t hangar = SampleModels::Hangar();
    // Guards the premise: if the sample had a collision mesh, the checks below would no longer
    // exercise the fallback to render geometry.
    ASSERT_FALSE(hangar.m_bHasCollisionMesh);
    EXPECT_EQ(spMesh->GetShapeData().GetVertexCount(), static_cast<int>(hangar.m_Vertices.size()));
    EXPECT_EQ(spMesh->GetShapeData().m_Indices, hangar.m_Indices);
    EXPECT_EQ(Extent(spMesh->GetShapeData(), 2).first, 0.0f);
}

TEST_F(CPhysXShapeTest, TheSameModelScaleAndKindGiveTheSameProxy)
{
    const float afScale[3] = {1.0f, 1.0f, 1.0f};
    const float afOther[3] = {1.0f, 1.0f, 2.0f};
    // Raw pointers are enough here because the table keeps a reference to each proxy that loaded
    // successfully, and nothing purges it during the test.
    vPhysXShapeProxy* pFirst = m_spModule->LoadFromFile("Models/Plane.model", afScale, true);
    EXPECT_EQ(m_spModule->LoadFromFile("Models/Plane.model", nullptr, true), pFirst) << "no scale is (1, 1, 1)";
    EXPECT_NE(m_spModule->LoadFromFile("Models/Plane.model", afScale, false), pFirst);
    EXPECT_NE(m_spModule->LoadFromFile("Models/Plane.model", afOther, true), pFirst);
    // Four loads give three entries, since only the call without a scale matches an earlier one;
    // kind and scale are both part of the key.
    EXPECT_EQ(m_spModule->GetShapeProxyCount(), 3);
    // GetShapeName builds the name under which LoadFromFile stores a proxy, so a caller can look a
    // shape up without loading it.
    EXPECT_EQ(m_spModule->FindShapeProxy(vPhysXModule::GetShapeName("Models/Plane.model", afScale, true).c_str()),
              pFirst);
    EXPECT_EQ(pFirst->GetRefCount(), 1) << "only the table holds it";
}

TEST_F(CPhysXShapeTest, AModelThatCannotBeReadOrAScaleThatIsNoNumberGivesAnEmptyShapeTheTableDoesNotKeep)
{
    // Both kinds of non-finite value are tried, each on a different axis, so checking only the
    // first component or only for NaN would not pass.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInfinity = std::numeric_limits<float>::infinity();
    const float afNaN[3] = {1.0f, fNaN, 1.0f};
    const float afInfinite[3] = {1.0f, 1.0f, -fInfinity};
    struct SCase
    {
        const char* m_szModel;
        const float* m_pScale;
        const char* m_szReport;
    } cases[] = {{"Models/Missing.model", nullptr, "Models/Missing.model' cannot be loaded"},
                 {"Models/Broken.model", nullptr, "Models/Broken.model' cannot be loaded"},
                 {"Models/Plane.model", afNaN, "the scale is not a finite number"},
                 {"Models/Plane.model", afInfinite, "the scale is not a finite number"}};
    const int iLive = vPhysXShapeProxy::GetLiveProxyCount();
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_szModel);
        // Two cases expect the same report text, so an earlier report has to be cleared or it
        // would satisfy the later case.
        VisionTestAccess::ClearReports();
        // The table does not keep a failed shape, so this smart pointer holds the only reference
        // and frees the proxy at the end of each round.
        VSmartPtr<vPhysXShapeProxy> spProxy = m_spModule->LoadFromFile(test.m_szModel, test.m_pScale, true);
        // A failed load still returns a proxy, with an empty shape, instead of null.
        ASSERT_NE(spProxy, nullptr);
        EXPECT_TRUE(spProxy->GetShapeData().IsEmpty());
        EXPECT_EQ(spProxy->GetShapeData().GetTriangleCount(), 0);
        EXPECT_TRUE(VisionTestAccess::HasReportContaining(test.m_szReport));
        EXPECT_EQ(m_spModule->GetShapeProxyCount(), 0);
    }
    EXPECT_EQ(vPhysXShapeProxy::GetLiveProxyCount(), iLive) << "the caller's release freed each";

    // A model that reads but has no triangles gives no triangle mesh, only its points.
    VSmartPtr<vPhysXShapeProxy> spNoMesh = m_spModule->LoadFromFile("Models/Points.model", nullptr, false);
    // Asked for as a triangle mesh, the model yields an empty shape that stays out of the table;
    // as a convex shape the same file gives its 3 points and is kept.
    EXPECT_TRUE(spNoMesh->GetShapeData().IsEmpty());
    EXPECT_EQ(m_spModule->GetShapeProxyCount(), 0);
    EXPECT_EQ(m_spModule->LoadFromFile("Models/Points.model", nullptr, true)->GetShapeData().GetVertexCount(), 3);
    EXPECT_EQ(m_spModule->GetShapeProxyCount(), 1);
}

TEST_F(CPhysXShapeTest, UnloadingTheWorldPurgesTheShapesNobodyHolds)
{
    VSmartPtr<vPhysXShapeProxy> spHeld = m_spModule->LoadFromFile("Models/Plane.model", nullptr, true);
    // The result is not stored, so the table is the only holder of this shape and the unload drops
    // it, while spHeld protects the other.
    m_spModule->LoadFromFile("Models/Hangar.model", nullptr, true);
    ASSERT_EQ(m_spModule->GetShapeProxyCount(), 2);
    // The test calls no purge itself; the module has to react to the world being unloaded.
    Vision::World.UnloadWorld();
    ASSERT_EQ(m_spModule->GetShapeProxyCount(), 1);
    EXPECT_EQ(m_spModule->GetShapeProxy(0), spHeld.GetPtr());
}

TEST(vPhysXModule, AnObjectOutlivingTheModuleHoldsNoActor)
{
    // Declared outside the inner scope so that the object is destroyed after the module and its
    // scene.
    vPhysXObject object;
    {
        VSmartPtr<vPhysXModule> spModule = new vPhysXModule;
        NxActorDesc desc;
        desc.shape.type = NX_SHAPE_BOX;
        desc.shape.dimensions = NxVec3(1.0f, 1.0f, 1.0f);
        ASSERT_TRUE(object.CreateActor(spModule->GetPhysXScene(), desc));
        EXPECT_NE(object.GetActor(), nullptr);
    }
    EXPECT_EQ(object.GetActor(), nullptr) << "its actor went with the module's scene";
    // Releasing once the scene has already taken the actor must be harmless, as must the object's
    // own destruction afterwards.
    object.ReleaseActor();
}
