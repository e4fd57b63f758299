// Models of the engine layer on the sample plane: surfaces with their textures and materials,
// the skeleton (a bone name that two bones carry finds the later one), the animation
// sequences, the bounding box; material changes reaching every object that shows the model;
// models that cannot load left empty.
#include "Tests/OrvexEngine/Objects/ModelFixture.h"

#include "Tests/OrvexEngine/Objects/ObjectsTestSupport.h"

#include "OrvexEngine/Implementation/Objects/2D/TextureImpl.h"
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimation.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimationSequence.h"
#include "OrvexEngine/Interface/Objects/Bone.h"
#include "OrvexEngine/Interface/Objects/MaterialSet.h"
#include "OrvexEngine/Interface/Objects/MeshSet.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Objects/Skeleton.h"
#include "OrvexEngine/Interface/Useful/DataFileName.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Tests/Support/ReportCapture.h"

#include <cfloat>
#include <memory>

namespace
{
// Loads the sample models through CModel3D and compares what it and its CModel3DImpl report with
// the engine's mesh, textures and entities. CModelFixture writes the sample files and mounts their
// folder before each test, so models are named by paths relative to that folder. Where the drawn
// result matters, a CObject3D shows the model and its entity is looked up in the record that
// DrawFrame returns. Calls that are expected to be reported run while a CReportCapture is open. An
// object still showing a model when either is destroyed causes a report, so tests detach with
// SetModel(nullptr) unless that report is what they check.
class CModel3DTest : public CModelFixture
{
};

// The pointer returned is also the key by which FindEntity picks the object out of a frame record.
VisBaseEntity_cl* EngineEntity(const CObject3D& object) { return object.GetObject3DImpl()->GetEngineEntity(); }
} // namespace

TEST_F(CModel3DTest, PlaneLoadsSurfacesTexturesMaterialsAndBox)
{
    CModel3D model("Models/Plane.model");
    // The assertion ends the test on a failed load, because the checks below index surfaces and
    // dereference textures that an empty model does not have.
    ASSERT_TRUE(model.IsLoaded());
    EXPECT_STREQ(model.GetFileName(), "Models/Plane.model");
    ASSERT_EQ(model.GetSurfaceCount(), 3);
    ASSERT_EQ(model.GetMeshSet()->GetCount(), 3);
    EXPECT_EQ(model.GetMeshSet()->GetModel(), &model);
    ASSERT_EQ(model.GetMaterialSet()->GetCount(), 3);
    EXPECT_EQ(model.GetMaterialIndex(2), 2);

    CModel3DImpl* pImpl = model.GetImpl();
    // Textures lie two to a surface, the first at surface * 2 and the second one after it. Places
    // 0 and 1 belong to surface 0, and place 3 is the second texture of surface 1, the wings: 1 *
    // 2 + 1.
    ASSERT_NE(pImpl->GetTexture(0), nullptr);
    EXPECT_EQ(pImpl->GetTexture(0)->GetFileName(), "Textures/Plane.dds");
    EXPECT_EQ(pImpl->GetTexture(0)->GetWidth(), 64);
    ASSERT_NE(pImpl->GetTexture(1), nullptr);
    EXPECT_EQ(pImpl->GetTexture(1)->GetFileName(), "Textures/PlaneDetail.dds");
    // The wings have no second texture: its place stays empty and the material has none.
    EXPECT_EQ(pImpl->GetTexture(3), nullptr);
    EXPECT_EQ(model.GetMaterialSet()->Get(1)->GetSecondTexture(), nullptr);
    // These compare pointers, so the material must refer to the very texture the model holds, not
    // to another one loaded from the same file.
    EXPECT_EQ(model.GetMaterialSet()->Get(0)->GetTexture(), pImpl->GetTexture(0));
    EXPECT_EQ(model.GetMaterialSet()->Get(0)->GetSecondTexture(), pImpl->GetTexture(1));

    const OrvexAabb3d& box = model.GetBoundingBox();
    // A tolerance of 0 makes the comparison exact: the box has to carry the file's numbers
    // unchanged.
    EXPECT_TRUE(ObjectsTest::VectorNear(box.m_vMin, -4.0f, -5.0f, -1.0f, 0.0f));
    EXPECT_TRUE(ObjectsTest::VectorNear(box.m_vMax, 4.0f, 5.0f, 1.5f, 0.0f));
}

TEST_F(CModel3DTest, SkeletonFindsBonesByIndexAndTheLastOfANameByName)
{
    CModel3D model("Models/Plane.model");
    CSkeleton* pSkeleton = model.GetSkeleton();
    ASSERT_NE(pSkeleton, nullptr);
    EXPECT_EQ(pSkeleton->GetModel(), &model);
    ASSERT_EQ(pSkeleton->GetBonesCount(), 5);
    EXPECT_STREQ(pSkeleton->GetBone(2)->GetName(), "Propeller");
    // Bone 4 is the last of the five, so a search that stopped at the first "Flap" would return a
    // lower index and fail here.
    EXPECT_EQ(pSkeleton->GetBone("Flap"), pSkeleton->GetBone(4));
    EXPECT_EQ(pSkeleton->GetBone("Root"), pSkeleton->GetBone(0));
    EXPECT_EQ(pSkeleton->GetBone("Tail"), nullptr);
    EXPECT_EQ(pSkeleton->GetBone(4)->GetSkeleton(), pSkeleton);
    // The bone data comes back as an untyped pointer, so the reader has to know that it holds
    // floats. Element 1 is the y component.
    const float* pfPosition = static_cast<const float*>(pSkeleton->GetBone(4)->GetBoneDataA());
    EXPECT_FLOAT_EQ(pfPosition[1], 3.0f);
    const float* pfRotation = static_cast<const float*>(pSkeleton->GetBone(4)->GetBoneDataB());
    EXPECT_FLOAT_EQ(pfRotation[3], 1.0f);
    // Opened after the lookups by name, so the count covers just the two bad indices: 5, one past
    // the last bone, and -1. Each gives null and one report.
    CReportCapture reports;
    EXPECT_EQ(pSkeleton->GetBone(5), nullptr);
    EXPECT_EQ(pSkeleton->GetBone(-1), nullptr);
    EXPECT_EQ(reports.Count(), 2u);
}

TEST_F(CModel3DTest, AnimationFindsSequencesByIndexAndTheLastOfANameByName)
{
    CModel3D model("Models/Plane.model");
    CSkeletonAnimation* pAnimation = model.GetAnimation();
    ASSERT_NE(pAnimation, nullptr);
    EXPECT_EQ(pAnimation->GetModel(), &model);
    ASSERT_EQ(pAnimation->GetSequencesCount(), 3);
    // Sequences 0 and 2 are both called "Idle". The name has to lead to 2, and the length of 1
    // second is read through that same lookup.
    EXPECT_EQ(pAnimation->GetSequence("Idle"), pAnimation->GetSequence(2));
    EXPECT_FLOAT_EQ(pAnimation->GetSequence("Idle")->GetLength(), 1.0f);
    EXPECT_STREQ(pAnimation->GetSequence(0)->GetName(), "Idle");
    EXPECT_FLOAT_EQ(pAnimation->GetSequence("Roll")->GetLength(), 4.0f);
    EXPECT_EQ(pAnimation->GetSequence(1)->GetAnimation(), pAnimation);
    EXPECT_EQ(pAnimation->GetSequence("Loop"), nullptr);
    CReportCapture reports;
    EXPECT_EQ(pAnimation->GetSequence(3), nullptr);
}

TEST_F(CModel3DTest, ModelWithoutSkeletonOrSequencesHasNeither)
{
    CModel3D model("Models/Cloud.model");
    ASSERT_TRUE(model.IsLoaded());
    // What is absent is a null pointer, not an empty skeleton or animation, so callers have to
    // test for null even when the model is loaded.
    EXPECT_EQ(model.GetSkeleton(), nullptr);
    EXPECT_EQ(model.GetAnimation(), nullptr);
    EXPECT_EQ(model.GetSurfaceCount(), 1);
}

TEST_F(CModel3DTest, MaterialsAreFoundBySurfaceName)
{
    CModel3D model("Models/Plane.model");
    EXPECT_EQ(model.GetMaterialSet()->GetMaterialBySurfaceName("Wings"), model.GetMaterialSet()->Get(1));
    // The lookup is case-sensitive. A wrong case, an unknown name and a null name all give null.
    EXPECT_EQ(model.GetMaterialSet()->GetMaterialBySurfaceName("wings"), nullptr);
    EXPECT_EQ(model.GetMaterialSet()->GetMaterialBySurfaceName("Tail"), nullptr);
    EXPECT_EQ(model.GetMaterialSet()->GetMaterialBySurfaceName(nullptr), nullptr);
}

TEST_F(CModel3DTest, MaterialChangeReachesTheSurfaceOnEveryObjectShowingTheModel)
{
    CModel3D model("Models/Plane.model");
    CObject3D first;
    CObject3D second;
    first.SetModel(&model);
    second.SetModel(&model);
    CTexture cloud;
    ASSERT_TRUE(cloud.Load("Textures/Cloud.dds"));
    // Taken after SetModel, which itself gives the entity the model's texture set; the difference
    // measured below then comes from the material change alone.
    const int iFirstSets = EngineEntity(first)->GetCustomTextureSetCount();
    const int iSecondSets = EngineEntity(second)->GetCustomTextureSetCount();

    model.GetMaterialSet()->Get(2)->SetTexture(&cloud);
    // Each user's engine entity is given the texture set again.
    EXPECT_EQ(EngineEntity(first)->GetCustomTextureSetCount(), iFirstSets + 1);
    EXPECT_EQ(EngineEntity(second)->GetCustomTextureSetCount(), iSecondSets + 1);

    const VisFrameRecord_t frame = DrawFrame();
    // One entry per surface, in surface order. Just the third differs from the file's textures,
    // since material 2 was changed.
    const std::vector<std::string> expected = {"Textures/Plane.dds", "Textures/PlaneWings.dds", "Textures/Cloud.dds"};
    for (const CObject3D* pObject : {&first, &second})
    {
        const VisRecordedEntity_t* pEntity = frame.FindEntity("Scene", EngineEntity(*pObject));
        ASSERT_NE(pEntity, nullptr);
        EXPECT_EQ(pEntity->m_DiffuseTextures, expected);
    }
    // The model's second texture of surface 0 stays, and a new second texture reaches it.
    VisSurfaceTextureSet_cl* pSet = model.GetImpl()->GetTextureSet();
    EXPECT_EQ(pSet->GetTextures(0)->m_spSecondTexture->GetFilename(), "Textures/PlaneDetail.dds");
    model.GetMaterialSet()->Get(0)->SetSecondTexture(&cloud);
    // Compares engine texture pointers, not file names, so the surface has to hold the texture
    // that was passed in.
    EXPECT_EQ(pSet->GetTextures(0)->m_spSecondTexture.GetPtr(), cloud.GetImpl()->GetEngineTexture());
    // A material without a second texture leaves the surface's as it was.
    model.GetMaterialSet()->Get(0)->SetSecondTexture(nullptr);
    EXPECT_EQ(pSet->GetTextures(0)->m_spSecondTexture.GetPtr(), cloud.GetImpl()->GetEngineTexture());
    // Both objects are destroyed before the model, being declared after it; detaching first keeps
    // them from going while they still show it.
    first.SetModel(nullptr);
    second.SetModel(nullptr);
}

TEST_F(CModel3DTest, TwoModelsOfOneFileHaveTheirOwnTextureSetsAndMaterials)
{
    CModel3D first("Models/Plane.model");
    CModel3D second("Models/Plane.model");
    // The mesh is shared between models of one file, so a model's texture changes have to be kept
    // in its own texture set. Kept in the mesh, they would show on the other model too.
    EXPECT_EQ(first.GetImpl()->GetMesh(), second.GetImpl()->GetMesh());
    EXPECT_NE(first.GetImpl()->GetTextureSet(), second.GetImpl()->GetTextureSet());
    EXPECT_NE(first.GetMaterialSet()->Get(0), second.GetMaterialSet()->Get(0));
    CTexture cloud;
    cloud.Load("Textures/Cloud.dds");
    first.GetMaterialSet()->Get(1)->SetTexture(&cloud);
    EXPECT_EQ(second.GetImpl()->GetTextureSet()->GetTextures(1)->m_spDiffuseTexture->GetFilename(),
              "Textures/PlaneWings.dds");
    // A model of its own gets a mesh of its own.
    CModel3D own("Models/Plane.model", 1);
    // The second constructor argument asks for an unshared mesh, although the file is already
    // loaded for the first two models.
    EXPECT_NE(own.GetImpl()->GetMesh(), first.GetImpl()->GetMesh());
}

TEST_F(CModel3DTest, UsersAreKeptOnceAndOnlyUsersAreReset)
{
    CModel3D model("Models/Plane.model");
    CObject3D object;
    CObject3D stranger;
    CModel3DImpl* pImpl = model.GetImpl();
    pImpl->AddUser(object.GetObject3DImpl());
    // Adding the same user again must not make a second entry: the single RemoveUser below has to
    // bring the count from 1 to 0.
    pImpl->AddUser(object.GetObject3DImpl());
    EXPECT_EQ(pImpl->GetUserCount(), 1);
    EXPECT_EQ(EngineEntity(object)->GetCustomTextureSet(), pImpl->GetTextureSet());
    // The stranger never used this model. Removing it must leave its entity's texture set alone,
    // which an unchanged call count proves; a reset could take away a set that belongs to another
    // model.
    const int iCalls = EngineEntity(stranger)->GetCustomTextureSetCount();
    pImpl->RemoveUser(stranger.GetObject3DImpl());
    EXPECT_EQ(EngineEntity(stranger)->GetCustomTextureSetCount(), iCalls);
    pImpl->RemoveUser(object.GetObject3DImpl());
    EXPECT_EQ(pImpl->GetUserCount(), 0);
    // Removing a real user also takes the model's texture set off its engine entity.
    EXPECT_EQ(EngineEntity(object)->GetCustomTextureSet(), nullptr);
}

// Files a model cannot load: each gives an empty model, named in the run log.
namespace
{
// One row per way of failing: how the file comes to be, and the words its report must contain.
struct SBadModelCase
{
    const char* m_szName;
    const char* m_szFile;
    std::vector<uint8_t> m_Bytes; // written under m_szFile; none: the file is missing
    // A part of the expected report, not the whole text.
    const char* m_szFault;
};

// GoogleTest finds this by the parameter's namespace and prints the short name in place of a dump
// of the bytes.
void PrintTo(const SBadModelCase& bad, std::ostream* pStream) { *pStream << bad.m_szName; }

// GoogleTest calls this while registering the tests, before any SetUp has run, so it builds bytes
// in memory and leaves writing them to the test. Rows without bytes are never written: one names a
// file that does not exist, the other a path that climbs out of the data folder.
std::vector<SBadModelCase> BadModelCases()
{
    std::vector<uint8_t> plane = VisModelFile::Write(SampleModels::Plane());
    // The first half keeps the file's beginning intact, so loading gets past the opening check and
    // fails where the data stops.
    std::vector<uint8_t> truncated(plane.begin(), plane.begin() + static_cast<long>(plane.size() / 2));
    VisModelData_t badIndex = SampleModels::Plane();
    // The model is otherwise the valid plane and goes through the same writer, so it is the range
    // check on the index that must reject it.
    badIndex.m_Indices[0] = 1000;
    return {
        {"Missing", "Models/None.model", {}, "not in the data directories"},
        {"Truncated", "Models/Truncated.model", truncated, "runs past the end"},
        {"NotAModel", "Models/Text.model", {'h', 'e', 'l', 'l', 'o', '\n'}, "does not begin with"},
        {"IndexOutOfRange", "Models/BadIndex.model", VisModelFile::Write(badIndex), "names no vertex"},
        {"LeavesTheData", "../Models/Plane.model", {}, "leaves the data directories"},
    };
}

// CModelFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class CBadModelTest : public CModelFixture, public ::testing::WithParamInterface<SBadModelCase>
{
};
} // namespace

TEST_P(CBadModelTest, GivesAnEmptyModelNamedInTheRunLogThatDrawsNothing)
{
    const SBadModelCase& bad = GetParam();
    // The file has to be in place before the model is built, because the constructor does the
    // loading.
    if (!bad.m_Bytes.empty())
        m_Data.Write(bad.m_szFile, bad.m_Bytes);
    // Opened before the model for the same reason: the faults are reported during construction.
    CReportCapture reports;
    CModel3D model(bad.m_szFile);
    EXPECT_FALSE(model.IsLoaded());
    EXPECT_TRUE(reports.Contains(bad.m_szFault)) << bad.m_szFault;
    EXPECT_TRUE(reports.Contains("the model is empty"));
    EXPECT_EQ(model.GetSurfaceCount(), 0);
    EXPECT_EQ(model.GetMeshSet()->GetCount(), 0);
    EXPECT_EQ(model.GetMaterialSet()->GetCount(), 0);
    EXPECT_EQ(model.GetSkeleton(), nullptr);
    EXPECT_EQ(model.GetAnimation(), nullptr);
    // An empty box is inverted, with its minimum at the largest float and its maximum at the
    // lowest. Merging a first point x = 2 into it by min and max would give 2 for both.
    EXPECT_EQ(model.GetBoundingBox().m_vMin.x, FLT_MAX);
    EXPECT_EQ(model.GetBoundingBox().m_vMax.x, -FLT_MAX);
    EXPECT_STREQ(model.GetFileName(), OrvexSkipLeadingSeparator(bad.m_szFile));

    CObject3D object;
    // An empty model may still be shown. The entity stays in the frame record but has no surfaces
    // to draw.
    object.SetModel(&model);
    const VisFrameRecord_t frame = DrawFrame();
    const VisRecordedEntity_t* pEntity = frame.FindEntity("Scene", EngineEntity(object));
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->m_iSurfaceCount, 0);
    EXPECT_FALSE(object.WasVisible());
    object.SetModel(nullptr);
}

// The returned name becomes part of the test's name, so each m_szName has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, CBadModelTest, ::testing::ValuesIn(BadModelCases()),
                         [](const ::testing::TestParamInfo<SBadModelCase>& info) { return info.param.m_szName; });

TEST(DataFileNameTest, OneLeadingSeparatorGoesUnlessABackslashFollows)
{
    EXPECT_STREQ(OrvexSkipLeadingSeparator("\\Models\\Plane.model"), "Models\\Plane.model");
    EXPECT_STREQ(OrvexSkipLeadingSeparator("/Models/Plane.model"), "Models/Plane.model");
    // Two leading backslashes begin a network path, which would lose its meaning if one were
    // dropped, so the name stays whole.
    EXPECT_STREQ(OrvexSkipLeadingSeparator("\\\\server\\Plane.model"), "\\\\server\\Plane.model");
    // The exception is for a following backslash alone. Here a slash follows, so the first one
    // goes, and no more than one is removed.
    EXPECT_STREQ(OrvexSkipLeadingSeparator("//Plane.model"), "/Plane.model");
    EXPECT_STREQ(OrvexSkipLeadingSeparator("Plane.model"), "Plane.model");
    // Null becomes an empty string, so the result can be used as a string without a check.
    EXPECT_STREQ(OrvexSkipLeadingSeparator(nullptr), "");
}

TEST_F(CModel3DTest, EmptyModelShowsTheNameItWasAskedForWithoutItsLeadingSeparator)
{
    // Both loads below fail and are reported; what matters is the name the empty model keeps.
    CReportCapture reports;
    CModel3D model("\\Models\\None.model");
    EXPECT_STREQ(model.GetFileName(), "Models\\None.model");
    CModel3D network("\\\\server\\None.model");
    EXPECT_STREQ(network.GetFileName(), "\\\\server\\None.model");
}

TEST_F(CModel3DTest, ModelAndObjectThatGoInTheWrongOrderLeaveNothingBehind)
{
    CReportCapture reports;
    // Held by unique_ptr so that the test decides which of the two is destroyed first.
    auto pModel = std::make_unique<CModel3D>("Models/Plane.model");
    auto pObject = std::make_unique<CObject3D>();
    pObject->SetModel(pModel.get());
    // The object goes first. It has to leave the model's list of users, or the model would later
    // reach for an object that no longer exists.
    pObject.reset();
    EXPECT_EQ(pModel->GetImpl()->GetUserCount(), 0);
    EXPECT_TRUE(reports.Contains("still shows model"));

    CObject3D object;
    object.SetModel(pModel.get());
    // Now the model goes first. It has to clear both the object's model pointer and the entity's
    // mesh, or the object would go on showing a destroyed model.
    pModel.reset();
    EXPECT_EQ(object.GetModel(), nullptr);
    EXPECT_EQ(EngineEntity(object)->GetMesh(), nullptr);
    EXPECT_TRUE(reports.Contains("still show it"));
}
