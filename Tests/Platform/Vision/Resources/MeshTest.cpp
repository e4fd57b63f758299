// Meshes of the headless engine on the sample models: dynamic meshes with surfaces, textures,
// skeleton, sequences and collision mesh, shared per file; static meshes placed in visibility
// zones and drawn from there; entities made by class name showing a model; mesh buffers drawn
// by the program; and everything let go by a purge.
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisStaticMesh.h"
#include "Platform/Vision/Resources/VisSurfaceTextureSet.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisVideo.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <string>
#include <vector>

namespace
{
// Each test gets a temporary folder of its own, filled with the sample models and then added as a
// data directory, so names such as "Models/Plane.model" resolve against files written for that
// test. A test can put further files beside them through m_Data, as the one with the broken model
// does.
class CMeshTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        std::string sError;
        // The files are written before their folder is added. A fatal failure in SetUp keeps the
        // test body from running, so the tests take the sample files for granted.
        ASSERT_TRUE(SampleModels::WriteAll(m_Data.String(), sError)) << sError;
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
    }

    // The sample plane with the cloud texture on its third surface (through the texture set
    // given back) and its second sequence posing it a quarter of a second in; null (failing the
    // test) when the pose cannot be made.
    static VSmartPtr<VisBaseEntity_cl> MakeDressedPlane(VSmartPtr<VisSurfaceTextureSet_cl>& spSet)
    {
        VSmartPtr<VisBaseEntity_cl> spPlane =
            Vision::Game.CreateEntity("VisBaseEntity_cl", VisVector_cl(), "Models/Plane.model");
        // The set goes back to the caller through spSet as well as to the entity. Both hold the
        // same object, so a test can change a texture later and see the change in what the entity
        // draws.
        spSet = new VisSurfaceTextureSet_cl(spPlane->GetMesh(), false);
        spSet->GetTextures(2)->m_spDiffuseTexture = Vision::TextureManager.Load2DTexture("Textures/Cloud.dds");
        spPlane->SetCustomTextureSet(spSet);
        VSmartPtr<VisAnimConfig_cl> spConfig = VisAnimConfig_cl::CreateSkeletalConfig(spPlane->GetMesh(), nullptr);
        EXPECT_NE(spConfig, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so the check above merely
        // records the failure and this return stops before the config is used. Callers must test
        // for null.
        if (!spConfig)
            return nullptr;
        VSmartPtr<VisSkeletalAnimControl_cl> spControl =
            new VisSkeletalAnimControl_cl(spPlane->GetMesh()->GetSkeleton(), 0);
        spControl->SetAnimSequence(spPlane->GetMesh()->GetSequenceSet(0)->GetSequence(1));
        // The position is a share of the sequence's length, not a time: 0.25 of "Roll", which is 4
        // long, is recorded as an animation time of 1.
        spControl->SetCurrentSequencePosition(0.25f);
        // The pose reaches the entity through a chain: the control plays the sequence, the
        // config's final result takes the control as its input, and the entity takes the config.
        spConfig->GetFinalResult()->SetSkeletalAnimInput(spControl);
        spPlane->SetAnimConfig(spConfig);
        return spPlane;
    }

    // As a member of the fixture, the folder exists before SetUp and lasts until after TearDown,
    // so a mesh or texture can be loaded at any point of a test.
    TestSupport::CTemporaryFolder m_Data{"meshes"};
};
} // namespace

// The numbers here describe the sample plane as its generator writes it, so a change to that model
// has to be followed here and in the tests below that count its surfaces and textures.
TEST_F(CMeshTest, DynamicMeshBringsSurfacesTexturesSkeletonAndSequences)
{
    VDynamicMesh* pMesh = Vision::Game.LoadDynamicMesh("Models/Plane.model", true);
    ASSERT_NE(pMesh, nullptr) << VisGetLastResourceError();
    EXPECT_EQ(pMesh->GetFilename(), "Models/Plane.model");
    ASSERT_EQ(pMesh->GetSurfaceCount(), 3);
    EXPECT_EQ(pMesh->GetSurface(1)->GetName(), "Wings");
    EXPECT_EQ(pMesh->GetSurface(0)->GetBaseTexture(), Vision::TextureManager.FindTexture("Textures/Plane.dds"));
    ASSERT_NE(pMesh->GetSurface(0)->GetSecondTexture(), nullptr);
    EXPECT_EQ(pMesh->GetSurface(0)->GetSecondTexture()->GetTextureWidth(), 32);
    EXPECT_EQ(pMesh->GetSurface(1)->GetSecondTexture(), nullptr);
    // Valid surface indices are 0 to 2; one past the last gives null instead of reading beyond the
    // list. The sequence set is held to the same rule at the end of the test.
    EXPECT_EQ(pMesh->GetSurface(3), nullptr);
    // The mask is compared as a whole, so a missing stream fails the test and so does an
    // additional one.
    EXPECT_EQ(pMesh->GetSurface(0)->GetTechnique()->GetShader(0)->GetStreamMask(),
              VERTEX_STREAM_POSITION | VERTEX_STREAM_NORMAL | VERTEX_STREAM_TEX0);
    EXPECT_EQ(pMesh->GetBoundingBox().m_vMin, VisVector_cl(-4.0f, -5.0f, -1.0f));
    EXPECT_EQ(pMesh->GetBoundingBox().m_vMax, VisVector_cl(4.0f, 5.0f, 1.5f));
    EXPECT_EQ(pMesh->GetMeshBuffer()->GetVertexCount(), 24);
    EXPECT_EQ(pMesh->GetMeshBuffer()->GetIndexCount(), 108);
    // Three indices make a triangle: 108 / 3 = 36.
    EXPECT_EQ(pMesh->GetMeshBuffer()->GetPrimitiveCount(), 36);
    EXPECT_EQ(pMesh->GetSubmeshCount(), 3);

    VisSkeleton_cl* pSkeleton = pMesh->GetSkeleton();
    ASSERT_NE(pSkeleton, nullptr);
    ASSERT_EQ(pSkeleton->GetBoneCount(), 5);
    EXPECT_EQ(pSkeleton->GetBone(4)->m_sBoneName, "Flap");
    EXPECT_EQ(pSkeleton->GetBone(4)->m_iParentIndex, 1);
    EXPECT_EQ(pSkeleton->GetBone(4)->m_LocalSpacePosition, VisVector_cl(-1.0f, 3.0f, 0.0f));
    EXPECT_EQ(pSkeleton->GetBoneIndexByName("Flap"), 3);

    ASSERT_EQ(pMesh->GetSequenceSetCount(), 1);
    VisAnimSequenceSet_cl* pSet = pMesh->GetSequenceSet(0);
    ASSERT_EQ(pSet->GetSequenceCount(), 3);
    EXPECT_STREQ(pSet->GetSequence(1)->GetName(), "Roll");
    EXPECT_FLOAT_EQ(pSet->GetSequence(1)->GetLength(), 4.0f);
    EXPECT_EQ(pSet->GetSequence(3), nullptr);
}

TEST_F(CMeshTest, CollisionMeshIsTheFilesOrBuiltFromTheRenderMesh)
{
    VDynamicMesh* pPlane = Vision::Game.LoadDynamicMesh("Models/Plane.model", true);
    ASSERT_NE(pPlane, nullptr);
    // With both flags false nothing may be built, so a mesh that comes back here was stored in the
    // model file.
    VisCollisionMesh_cl* pCollision = pPlane->GetCollisionMesh(false, false);
    ASSERT_NE(pCollision, nullptr);
    EXPECT_EQ(pCollision->GetVertexCount(), 8);
    EXPECT_EQ(pCollision->GetIndexCount(), 36);
    EXPECT_EQ(pCollision->GetIndexType(), 2);
    // An index takes 2 bytes, so 36 indices fill 72. The size is in bytes, unlike the count.
    EXPECT_EQ(pCollision->GetIndexBufferSize(), 72);
    // Positions are packed as three floats per vertex, so the y of vertex 7, the last of the 8, is
    // at 3 * 7 + 1 = 22.
    EXPECT_FLOAT_EQ(pCollision->GetVertexPositions()[3 * 7 + 1], 5.0f); // the far corner's y

    VDynamicMesh* pCloud = Vision::Game.LoadDynamicMesh("Models/Cloud.model", true);
    ASSERT_NE(pCloud, nullptr);
    // The cloud's file has no collision mesh. Either flag alone still gives null; with both set,
    // one is built from the render mesh, here its 4 vertices and 2 triangles.
    EXPECT_EQ(pCloud->GetCollisionMesh(false, true), nullptr);
    EXPECT_EQ(pCloud->GetCollisionMesh(true, false), nullptr);
    VisCollisionMesh_cl* pBuilt = pCloud->GetCollisionMesh(true, true);
    ASSERT_NE(pBuilt, nullptr);
    EXPECT_EQ(pBuilt->GetVertexCount(), 4);
    EXPECT_EQ(pBuilt->GetPrimitiveCount(), 2);
    EXPECT_EQ(pCloud->GetSkeleton(), nullptr);
    EXPECT_FALSE(pCloud->HasSequenceSets());
}

TEST_F(CMeshTest, OneFileGivesOneMeshUnlessAMeshOfItsOwnIsAsked)
{
    VDynamicMesh* pMesh = Vision::Game.LoadDynamicMesh("Models/Plane.model", true);
    // The lookup ignores case and the direction of slashes, so another spelling of the same path
    // must give the same object, not a second copy.
    EXPECT_EQ(Vision::Game.LoadDynamicMesh("models\\PLANE.model", true), pMesh);
    // The third argument asks for a mesh that is not shared. The next plain load must still find
    // the first one, which shows that the separate mesh did not take its place under that file
    // name.
    VDynamicMesh* pOwn = Vision::Game.LoadDynamicMesh("Models/Plane.model", true, true);
    ASSERT_NE(pOwn, nullptr);
    EXPECT_NE(pOwn, pMesh);
    EXPECT_EQ(Vision::Game.LoadDynamicMesh("Models/Plane.model", true), pMesh);
    // Its static mesh is another resource.
    VisStaticMesh_cl* pStatic = VisStaticMesh_cl::LoadStaticMesh("Models/Plane.model");
    ASSERT_NE(pStatic, nullptr);
    // The two classes are compared as pointers to their common base. Static and dynamic meshes of
    // one file are separate objects, each shared among loads of its own kind.
    EXPECT_NE(static_cast<VBaseMesh*>(pStatic), static_cast<VBaseMesh*>(pMesh));
    EXPECT_EQ(VisStaticMesh_cl::LoadStaticMesh("MODELS/plane.model"), pStatic);
}

TEST_F(CMeshTest, MeshThatCannotLoadIsNullWithTheReason)
{
    // The content stops just after its BBOX tag, so the loader has to notice the early end and say
    // so in its reason.
    m_Data.Write("Models/Broken.model", {'V', 'M', 'D', 'L', 1, 0, 0, 0, 'B', 'B', 'O', 'X', 24, 0, 0, 0, 1});
    EXPECT_EQ(Vision::Game.LoadDynamicMesh("Models/Broken.model", true), nullptr);
    EXPECT_NE(std::string(VisGetLastResourceError()).find("runs past the end"), std::string::npos);
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("Models/Broken.model"));
    VisionTestAccess::ClearReports();
    // With false as the second argument a failed load is silent: the reason can still be read from
    // the last resource error, but no report is made. The broken model above was loaded with true
    // and did leave a report.
    EXPECT_EQ(Vision::Game.LoadDynamicMesh("Models/None.model", false), nullptr);
    EXPECT_NE(std::string(VisGetLastResourceError()).find("not in the data directories"), std::string::npos);
    EXPECT_FALSE(VisionTestAccess::HasReportContaining("None.model"));
    // A path that climbs out of the data directory gives null even though a model of that name
    // exists inside it, and so does a null name.
    EXPECT_EQ(VisStaticMesh_cl::LoadStaticMesh("../Models/Hangar.model"), nullptr);
    EXPECT_EQ(VisStaticMesh_cl::LoadStaticMesh(nullptr), nullptr);
    // None of the failed loads, dynamic or static, may leave a half-made mesh behind in the
    // manager, where a later load of the same name could find it.
    EXPECT_EQ(VisMeshLoader::GetManager().GetResourceCount(), 0);
}

TEST_F(CMeshTest, StaticMeshInstanceGoesIntoTheZonesOfItsSubmeshesAndIsDrawnFromThere)
{
    IVisSceneManager_cl* pScene = Vision::GetSceneManager();
    // The zones are stacked: both cover x 90 to 110 and y -20 to 20, and they meet at z = 6, so
    // the hangar's two submeshes fall into different ones.
    VSmartPtr<VisVisibilityZone_cl> spLow = new VisVisibilityZone_cl(VisBoundingBox_cl({90, -20, 0}, {110, 20, 6}), "Low");
    VSmartPtr<VisVisibilityZone_cl> spHigh = new VisVisibilityZone_cl(VisBoundingBox_cl({90, -20, 6}, {110, 20, 20}), "High");
    pScene->AddVisibilityZone(spLow);
    pScene->AddVisibilityZone(spHigh);

    VisStaticMesh_cl* pMesh = VisStaticMesh_cl::LoadStaticMesh("Models/Hangar.model");
    ASSERT_NE(pMesh, nullptr);
    VisMatrix4x4_cl mTransform;
    mTransform.SetTranslation(VisVector_cl(100.0f, 0.0f, 0.0f));
    VSmartPtr<VisStaticMeshInstance_cl> spInstance = pMesh->CreateInstance(mTransform);
    ASSERT_EQ(spInstance->GetSubmeshInstanceCount(), 2);
    EXPECT_FALSE(spInstance->IsIdentityTransform());
    // The box is in world space: the instance is moved by 100 along x, so a minimum of 90 here is
    // -10 in the model. This submesh spans z 6 to 8; it touches the top of the low zone at 6 but
    // belongs to the high one.
    EXPECT_EQ(spInstance->GetSubmeshInstance(1)->GetBoundingBox().m_vMin, VisVector_cl(90.0f, -10.0f, 6.0f));
    spInstance->AssignToVisibilityZones();
    EXPECT_EQ(spInstance->GetSubmeshInstance(0)->GetVisibilityZone(), spLow.GetPtr());
    EXPECT_EQ(spInstance->GetSubmeshInstance(1)->GetVisibilityZone(), spHigh.GetPtr());

    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("Scene");
    spContext->RenderScene();
    // The frame has not been presented yet, so the geometry is read from the open frame rather
    // than from the last finished one.
    std::vector<VisRecordedStaticGeometry_t> geometry = VisionTestAccess::GetOpenFrame().GetStaticGeometry("Scene");
    ASSERT_EQ(geometry.size(), 2u);
    EXPECT_EQ(geometry[0].m_sMesh, "Models/Hangar.model");
    // Zones are recorded by number in the order they were added: 0 is the low one, 1 the high one.
    EXPECT_EQ(geometry[0].m_iZone, 0);
    EXPECT_EQ(geometry[1].m_iSubmesh, 1);
    EXPECT_EQ(geometry[1].m_iZone, 1);
    EXPECT_EQ(geometry[1].m_vBoxMax, VisVector_cl(110.0f, 10.0f, 8.0f));

    // Moved away from every zone, it leaves them; destroyed, it is in none.
    mTransform.SetTranslation(VisVector_cl(0.0f, 0.0f, 0.0f));
    // Back at the origin the hangar spans x -10 to 10, far from the zones that begin at 90. Moving
    // it takes three steps: set the transform, recompute the boxes, then assign the zones, which
    // are matched against those boxes.
    spInstance->SetTransform(mTransform);
    spInstance->ReComputeBoundingBoxes(false);
    spInstance->AssignToVisibilityZones();
    EXPECT_EQ(spLow->GetStaticGeometryInstanceCount(), 0);
    EXPECT_EQ(spInstance->GetSubmeshInstance(0)->GetVisibilityZone(), nullptr);
    // The instance is first moved back into the zones, so that the counts of zero after its
    // destruction prove something; they would hold anyway if it were still outside.
    mTransform.SetTranslation(VisVector_cl(100.0f, 0.0f, 0.0f));
    spInstance->SetTransform(mTransform);
    spInstance->ReComputeBoundingBoxes(false);
    spInstance->AssignToVisibilityZones();
    EXPECT_EQ(spLow->GetStaticGeometryInstanceCount(), 1);
    // This drops the test's reference. The zones must not keep the instance's submeshes in their
    // lists once it is destroyed.
    spInstance = nullptr;
    EXPECT_EQ(spLow->GetStaticGeometryInstanceCount(), 0);
    EXPECT_EQ(spHigh->GetStaticGeometryInstanceCount(), 0);
}

// The reverse of the destruction checked above: here the zone goes first and the instance lives
// on, so its submeshes must not keep pointing to a zone that no longer exists.
TEST_F(CMeshTest, ZoneThatGoesLetsGoOfItsGeometry)
{
    VSmartPtr<VisVisibilityZone_cl> spZone = new VisVisibilityZone_cl(VisBoundingBox_cl({-50, -50, -50}, {50, 50, 50}));
    Vision::GetSceneManager()->AddVisibilityZone(spZone);
    VSmartPtr<VisStaticMeshInstance_cl> spInstance =
        VisStaticMesh_cl::LoadStaticMesh("Models/Hangar.model")->CreateInstance(VisMatrix4x4_cl());
    EXPECT_TRUE(spInstance->IsIdentityTransform());
    spInstance->AssignToVisibilityZones();
    // Both submeshes have to be in the zone before it is removed, or the null at the end would
    // show nothing.
    ASSERT_EQ(spZone->GetStaticGeometryInstanceCount(), 2);
    Vision::GetSceneManager()->RemoveVisibilityZone(spZone);
    spZone = nullptr;
    EXPECT_EQ(spInstance->GetSubmeshInstance(0)->GetVisibilityZone(), nullptr);
}

namespace
{
// An entity class of the program, registered by name.
class CTestEntity : public VisBaseEntity_cl
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId()
    {
        // The type object is a function-local static: it is made at the first call and keeps one
        // address, which serves as the identity of the class. It names the factory, the size and
        // the parent type, but making it does not register it; the test below does that
        // explicitly.
        static const VType s_Type("CTestEntity", []() -> VTypedObject* { return new CTestEntity; }, sizeof(CTestEntity),
                                  VisBaseEntity_cl::GetClassTypeId(), Vision::GetEngineModule());
        return &s_Type;
    }
};
} // namespace

TEST_F(CMeshTest, EntitiesAreMadeByClassNameWithTheirModel)
{
    VSmartPtr<VisBaseEntity_cl> spEntity =
        Vision::Game.CreateEntity("VisBaseEntity_cl", VisVector_cl(1.0f, 2.0f, 3.0f), "Models/Plane.model");
    ASSERT_NE(spEntity, nullptr);
    EXPECT_EQ(spEntity->GetPosition(), VisVector_cl(1.0f, 2.0f, 3.0f));
    ASSERT_NE(spEntity->GetMesh(), nullptr);
    EXPECT_EQ(spEntity->GetMesh()->GetFilename(), "Models/Plane.model");

    // The class exists in the program but has not been registered yet, so making it by name gives
    // null and a report.
    EXPECT_EQ(Vision::Game.CreateEntity("CTestEntity", VisVector_cl()), nullptr);
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("'CTestEntity' is not a registered entity class"));
    // The base of typed objects is not an entity class, so its name is refused too.
    EXPECT_EQ(Vision::Game.CreateEntity("VTypedObject", VisVector_cl()), nullptr);
    Vision::GetTypeManager().RegisterType(CTestEntity::GetClassTypeId());
    VSmartPtr<VisBaseEntity_cl> spOwn = Vision::Game.CreateEntity("CTestEntity", VisVector_cl());
    ASSERT_NE(spOwn, nullptr);
    // This shows that the registered factory made the object: a plain VisBaseEntity_cl would not
    // be of the derived type. No model was named, so the entity has no mesh.
    EXPECT_TRUE(spOwn->IsOfType(CTestEntity::GetClassTypeId()));
    EXPECT_EQ(spOwn->GetMesh(), nullptr);

    // A model that cannot load leaves the entity without one.
    VSmartPtr<VisBaseEntity_cl> spBare = Vision::Game.CreateEntity("VisBaseEntity_cl", VisVector_cl(), "Models/None.model");
    // A failed model load does not undo the creation, so callers that need the model must check
    // GetMesh() as well as the entity.
    ASSERT_NE(spBare, nullptr);
    EXPECT_EQ(spBare->GetMesh(), nullptr);
}

TEST_F(CMeshTest, ContextsRecordWhatEachEntityShowedAndCollectorsSeeOnlyModels)
{
    VSmartPtr<VisSurfaceTextureSet_cl> spSet;
    VSmartPtr<VisBaseEntity_cl> spPlane = MakeDressedPlane(spSet);
    ASSERT_NE(spPlane, nullptr);
    // An entity without a model serves as the counterpart: the context still records it, with no
    // surfaces, while the collector does not count it as visible.
    VSmartPtr<VisBaseEntity_cl> spEmpty = Vision::Game.CreateEntity("VisBaseEntity_cl", VisVector_cl());
    spPlane->SetScaling(VisVector_cl(2.0f, 2.0f, 2.0f));
    spPlane->SetCastShadows(true);
    spPlane->SetPrimarySortingKey(-3);

    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("Scene");
    spContext->SetVisibilityCollector(new IVisVisibilityCollector_cl);
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(spContext);
    spNode->RenderContexts();

    // The frame is kept in a local copy because FindEntity gives pointers into it; they are good
    // for as long as the copy is.
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    const VisRecordedEntity_t* pPlane = frame.FindEntity("Scene", spPlane.GetPtr());
    ASSERT_NE(pPlane, nullptr);
    EXPECT_EQ(pPlane->m_sMesh, "Models/Plane.model");
    EXPECT_EQ(pPlane->m_iSurfaceCount, 3);
    // The third name comes from the custom texture set. The first two were never set there by the
    // test and still show the model's own textures.
    EXPECT_EQ(pPlane->m_DiffuseTextures,
              (std::vector<std::string>{"Textures/Plane.dds", "Textures/PlaneWings.dds", "Textures/Cloud.dds"}));
    EXPECT_EQ(pPlane->m_vScaling, VisVector_cl(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(pPlane->m_bCastShadows);
    EXPECT_EQ(pPlane->m_iSortingKey, -3);
    EXPECT_EQ(pPlane->m_sAnimSequence, "Roll");
    EXPECT_FLOAT_EQ(pPlane->m_fAnimTime, 1.0f);
    const VisRecordedEntity_t* pEmpty = frame.FindEntity("Scene", spEmpty.GetPtr());
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->m_iSurfaceCount, 0);

    IVisVisibilityCollector_cl* pCollector = spContext->GetVisibilityCollector();
    EXPECT_TRUE(pCollector->IsEntityVisible(spPlane));
    EXPECT_FALSE(pCollector->IsEntityVisible(spEmpty));
    // Hiding does not change the collector's answer at once. The answer belongs to the last
    // visibility test, which runs again with the next RenderContexts.
    spPlane->SetHidden(true);
    EXPECT_TRUE(pCollector->IsEntityVisible(spPlane)); // until the next test
    // Without this the record from the first rendering would still be in the open frame, and the
    // search for the hidden plane would find it.
    VisionTestAccess::ClearFrameRecord();
    spNode->RenderContexts();
    EXPECT_FALSE(pCollector->IsEntityVisible(spPlane));
    EXPECT_EQ(VisionTestAccess::GetOpenFrame().FindEntity("Scene", spPlane.GetPtr()), nullptr);
    spPlane->SetAnimConfig(nullptr);
}

// Frames of the same entities are recorded into the records of the frames the history let go:
// a record written over shows only what its entity shows now, not what an earlier one did (a
// surface without a texture, no animation, no model).
TEST_F(CMeshTest, AnEntityRecordedOverTheRecordOfAnEarlierFrameShowsOnlyWhatItShowsNow)
{
    VSmartPtr<VisSurfaceTextureSet_cl> spSet;
    VSmartPtr<VisBaseEntity_cl> spPlane = MakeDressedPlane(spSet);
    ASSERT_NE(spPlane, nullptr);
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("Scene");
    spContext->SetVisibilityCollector(new IVisVisibilityCollector_cl);
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(spContext);
    // With a history of one frame, older frames are let go right away and their records come back
    // for reuse within the few frames drawn here.
    VisionTestAccess::SetFrameHistoryCapacity(1);
    // The renderer writes into records it takes back from the frames the history let go, a
    // frame later: two frames of a state make sure the second is written over an earlier record.
    auto DrawAndPresent = [&spNode] {
        for (int i = 0; i < 2; ++i)
        {
            spNode->RenderContexts();
            Vision::Video.UpdateScreen();
        }
    };
    DrawAndPresent();
    DrawAndPresent();
    // This is a copy, so the frames drawn afterwards cannot change it. The two checks below make
    // sure that an animated plane really was recorded; otherwise there would be nothing stale to
    // find later.
    const VisFrameRecord_t animated = VisionTestAccess::GetLastFrame();
    ASSERT_NE(animated.FindEntity("Scene", spPlane.GetPtr()), nullptr);
    ASSERT_EQ(animated.FindEntity("Scene", spPlane.GetPtr())->m_sAnimSequence, "Roll");

    // The entity holds this same set, so the change shows in its next frame without setting the
    // set again.
    spSet->GetTextures(2)->m_spDiffuseTexture = nullptr;
    spPlane->SetAnimConfig(nullptr);
    DrawAndPresent();
    VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();
    const VisRecordedEntity_t* pPlane = frame.FindEntity("Scene", spPlane.GetPtr());
    ASSERT_NE(pPlane, nullptr);
    // A surface without a texture keeps its place as an empty name. The list stays three long, so
    // an index into it is still the surface's index.
    EXPECT_EQ(pPlane->m_DiffuseTextures, (std::vector<std::string>{"Textures/Plane.dds", "Textures/PlaneWings.dds", ""}));
    EXPECT_EQ(pPlane->m_sAnimSequence, "");
    EXPECT_EQ(pPlane->m_fAnimTime, 0.0f);

    // The custom set was made for this mesh, so it is taken off before the mesh is.
    spPlane->SetCustomTextureSet(nullptr);
    spPlane->SetMesh(nullptr);
    DrawAndPresent();
    frame = VisionTestAccess::GetLastFrame();
    // Assigning to the frame replaced the records the old pointer led into, so the entity has to
    // be looked up again.
    pPlane = frame.FindEntity("Scene", spPlane.GetPtr());
    ASSERT_NE(pPlane, nullptr);
    EXPECT_EQ(pPlane->m_sMesh, "");
    EXPECT_EQ(pPlane->m_iSurfaceCount, 0);
    EXPECT_TRUE(pPlane->m_DiffuseTextures.empty());
}

TEST_F(CMeshTest, ProgramDrawnMeshesAreRecordedOnceOrPerInstance)
{
    VDynamicMesh* pCloud = Vision::Game.LoadDynamicMesh("Models/Cloud.model", true);
    ASSERT_NE(pCloud, nullptr);
    VisMeshBuffer_cl* pBuffer = pCloud->GetMeshBuffer();
    VCompiledShaderPass* pPass = pCloud->GetSurface(0)->GetTechnique()->GetShader(0);
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;

    // This draw must leave a report and no record. The report is checked at the end of the test,
    // and the count of exactly two draws shows that nothing was recorded for it.
    helper.RenderMeshes(pPass, 0, 2); // outside Begin and End: nothing
    helper.BeginMeshRendering();
    helper.AddMeshStreams(pBuffer, VERTEX_STREAM_POSITION | VERTEX_STREAM_INDEXBUFFER);
    helper.BindMeshTexture(pCloud->GetSurface(0)->GetBaseTexture(), 0);
    VisMatrix4x4_cl mTransform;
    mTransform.SetTranslation(VisVector_cl(5.0f, 6.0f, 7.0f));
    // The matrix places the single draw that follows, which is recorded at (5, 6, 7).
    helper.SetMeshTransformationMatrix(mTransform);
    helper.RenderMeshes(pPass, 0, 2);
    float afMatrices[32];
    VisMatrix4x4_cl mFirst, mSecond;
    mFirst.SetTranslation(VisVector_cl(1.0f, 0.0f, 0.0f));
    mSecond.SetTranslation(VisVector_cl(0.0f, 2.0f, 0.0f));
    // The instance matrices lie one after the other, 16 floats each: the first at 0 to 15, the
    // second at 16 to 31.
    std::copy(mFirst.m_f, mFirst.m_f + 16, afMatrices);
    std::copy(mSecond.m_f, mSecond.m_f + 16, afMatrices + 16);
    helper.RenderMeshesInstanced(pPass, 0, 2, 2, afMatrices);
    helper.EndMeshRendering();

    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    // The instanced call counts as one draw with two positions, not as two draws.
    ASSERT_EQ(frame.m_MeshDraws.size(), 2u);
    EXPECT_EQ(frame.CountCalls(VIS_CALL_DRAW_MESH), 2);
    EXPECT_EQ(frame.m_MeshDraws[0].m_sMesh, "Models/Cloud.model");
    EXPECT_EQ(frame.m_MeshDraws[0].m_sTexture, "Textures/Cloud.dds");
    EXPECT_EQ(frame.m_MeshDraws[0].m_iPrimitiveCount, 2);
    EXPECT_EQ(frame.m_MeshDraws[0].m_Positions, std::vector<VisVector_cl>{VisVector_cl(5.0f, 6.0f, 7.0f)});
    EXPECT_EQ(frame.m_MeshDraws[1].m_iInstanceCount, 2);
    // Instances are recorded at the places their own matrices give. The matrix set earlier is
    // still in force but is not added: the first is at (1, 0, 0), not (6, 6, 7).
    EXPECT_EQ(frame.m_MeshDraws[1].m_Positions,
              (std::vector<VisVector_cl>{VisVector_cl(1.0f, 0.0f, 0.0f), VisVector_cl(0.0f, 2.0f, 0.0f)}));
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("mesh rendering has not begun"));
}

TEST_F(CMeshTest, PurgeLetsGoOfMeshesAndTheirTexturesOnceNobodyHoldsThem)
{
    // The counts are compared with those at the start, so meshes or textures that were already
    // alive do not matter.
    const int iTexturesBefore = VTextureObject::GetLiveTextureCount();
    const int iMeshesBefore = VBaseMesh::GetLiveMeshCount();
    {
        VSmartPtr<VisBaseEntity_cl> spEntity =
            Vision::Game.CreateEntity("VisBaseEntity_cl", VisVector_cl(), "Models/Plane.model");
        // The result is dropped on purpose: the resource system alone keeps the hangar alive,
        // which makes it the one the first purge can free.
        VisStaticMesh_cl::LoadStaticMesh("Models/Hangar.model");
        EXPECT_EQ(VBaseMesh::GetLiveMeshCount(), iMeshesBefore + 2);
        // Four textures belong to the plane and two to the hangar, so 6 are added here and 4 are
        // left after the first purge.
        EXPECT_EQ(VTextureObject::GetLiveTextureCount(), iTexturesBefore + 6);
        Vision::ResourceSystem.PurgeAllResources();
        // The hangar and its two textures went; the plane is held by its entity.
        EXPECT_EQ(VBaseMesh::GetLiveMeshCount(), iMeshesBefore + 1);
        EXPECT_EQ(VTextureObject::GetLiveTextureCount(), iTexturesBefore + 4);
    }
    // The entity was released at the end of the block, so this second purge can free the plane as
    // well.
    Vision::ResourceSystem.PurgeAllResources();
    EXPECT_EQ(VBaseMesh::GetLiveMeshCount(), iMeshesBefore);
    EXPECT_EQ(VTextureObject::GetLiveTextureCount(), iTexturesBefore);
    // Unlike the other two counts this one has no starting value: no mesh buffer at all may be
    // left.
    EXPECT_EQ(VisMeshBuffer_cl::GetLiveMeshBufferCount(), 0);
}
