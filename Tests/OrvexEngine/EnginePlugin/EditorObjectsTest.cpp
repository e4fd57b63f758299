// The engine layer's editor objects: each kind written as a scene file holds it and read back
// field by field, what loading builds (entity placement, the named box, the model, the path's
// node types and tolerance, the static object), damaged path counts, and disposal.
#include "Tests/OrvexEngine/EnginePlugin/EditorObjectsFixture.h"
#include "Tests/OrvexEngine/Objects/ObjectsTestSupport.h"

#include "OrvexEngine/EnginePlugin/NativeOrvex_AABox.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Entity3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Object3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Path3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_StaticObject3D.h"
#include "OrvexEngine/Implementation/Objects/StaticObject3DImpl.h"
#include "OrvexEngine/Interface/Math/NamedAabb3d.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisPath.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"

#include <memory>

using namespace ObjectsTest;

namespace
{
class CEditorObjectsTest : public CEditorObjectsFixture
{
};

// A path editor object with iNodes nodes along x, 10 apart, their control vertices 2 before
// and after them.
std::unique_ptr<CNativeOrvex_Path3D> MakePath(int iNodes, float fLength, bool bClosed = false)
{
    // The path starts as a bare editor object filled through its setters. Nothing is loaded here,
    // so it joins no container of the plug-in until a copy of it is read back from an archive.
    std::unique_ptr<CNativeOrvex_Path3D> pPath = std::make_unique<CNativeOrvex_Path3D>();
    pPath->SetName("Route");
    pPath->SetLength(fLength);
    pPath->SetClosed(bClosed);
    for (int i = 0; i < iNodes; ++i)
    {
        // Node i stands at 10 * i: node 2 is at x = 20 with control vertices at 18 and 22, all at
        // z = 1. The path tests work out the same numbers again, so a change here has to be made
        // there too.
        const float fX = 10.0f * static_cast<float>(i);
        pPath->AddNode(OrvexVector3f(fX, 0.0f, 1.0f), OrvexVector3f(fX - 2.0f, 0.0f, 1.0f), OrvexVector3f(fX + 2.0f, 0.0f, 1.0f));
    }
    return pPath;
}

// The bytes of a path editor object whose node count is iCount but which holds iNodes nodes.
std::vector<uint8_t> PathBytes(int32_t iCount, int iNodes)
{
    // The archive is filled by hand because an editor object would write the count of the nodes it
    // really has. The class name comes first, since the archive reader picks the class to create
    // from it, and the object's own name follows.
    VArchive ar;
    ar.WriteStringBinary("CNativeOrvex_Path3D");
    ar.WriteStringBinary("Damaged");
    // The operand types decide how many bytes are written: a four-byte count, a four-byte float
    // and, through the cast, a single byte. A plain 0 would be an int and shift everything after
    // it.
    ar << iCount << 100.0f << static_cast<uint8_t>(0);
    // A node is three vectors of three floats, 36 bytes, so three nodes leave 108 bytes after the
    // header. The three vectors of a node coincide at (i, 0, 0), which puts node i at x = i.
    for (int i = 0; i < iNodes; ++i)
        for (int j = 0; j < 3; ++j)
            ar << VisVector_cl(static_cast<float>(i), 0.0f, 0.0f);
    return ar.GetBytes();
}
} // namespace

TEST_F(CEditorObjectsTest, AnEntityIsReadBackAtItsPositionAndOrientation)
{
    CNativeOrvex_Entity3D written;
    written.SetName("Spawn");
    written.GetEntity()->SetPosition(OrvexVector3f(1.0f, 2.0f, 3.0f));
    written.GetEntity()->SetOrientation(TurnedLeft());
    // RoundTrip hands back a raw pointer to a new object, and the smart pointer takes it over at
    // once. It is declared after the written object and so dies first, and both are gone before
    // TearDown clears the containers.
    std::unique_ptr<CNativeOrvex_Entity3D> pRead(RoundTrip(&written));
    ASSERT_NE(pRead, nullptr) << m_sError;
    EXPECT_EQ(pRead->GetName(), "Spawn");
    ASSERT_NE(pRead->GetEntity(), nullptr);
    // For this kind the general object and the entity are one and the same, so code that only
    // knows GetObject reaches the entity as well.
    EXPECT_EQ(pRead->GetObject(), pRead->GetEntity());
    EXPECT_TRUE(VectorNear(pRead->GetEntity()->GetGlobalPosition(), 1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(MatrixNear(pRead->GetEntity()->GetGlobalOrientationMatrix(), TurnedLeft()));
    // Without a parent the global placement checked above is also the entity's own placement.
    EXPECT_EQ(pRead->GetEntity()->GetParent(), nullptr);
    // A plain entity: no engine object.
    EXPECT_EQ(pRead->GetEntity()->GetEntity3DImpl()->GetEngineObject(), nullptr);
    // The written entity is still alive here, yet the container counts one. Constructing an editor
    // object does not enter it in the container; reading it from an archive does.
    ASSERT_EQ(m_pPlugin->GetEntity3DContainer()->GetCount(), 1);
    EXPECT_EQ(m_pPlugin->GetEntity3DContainer()->Get(0), pRead->GetEntity());
    EXPECT_EQ(m_pPlugin->GetEntity3DContainer()->GetEditorObject(0), pRead.get());
}

TEST_F(CEditorObjectsTest, ABoxSpansItsSizeAroundItsPositionUnderItsName)
{
    CNativeOrvex_AABox written;
    written.SetName("LandingZone");
    written.GetEntity()->SetPosition(OrvexVector3f(10.0f, 0.0f, 5.0f));
    written.SetSize(OrvexVector3f(4.0f, 2.0f, 6.0f));
    std::unique_ptr<CNativeOrvex_AABox> pRead(RoundTrip(&written));
    ASSERT_NE(pRead, nullptr) << m_sError;
    EXPECT_TRUE(VectorNear(pRead->GetSize(), 4.0f, 2.0f, 6.0f));
    ASSERT_NE(pRead->GetBox(), nullptr);
    // The box is centred on the entity: half of the size (4, 2, 6) is (2, 1, 3), so around (10, 0,
    // 5) it runs from (8, -1, 2) to (12, 1, 8).
    EXPECT_TRUE(VectorNear(pRead->GetBox()->m_vMin, 8.0f, -1.0f, 2.0f));
    EXPECT_TRUE(VectorNear(pRead->GetBox()->m_vMax, 12.0f, 1.0f, 8.0f));
    EXPECT_EQ(pRead->GetBox()->m_vMax.w, 1.0f);
    EXPECT_EQ(pRead->GetBox()->GetName(), "LandingZone");
    // Its entity is an object with an engine entity.
    EXPECT_NE(dynamic_cast<CObject3D*>(pRead->GetEntity()), nullptr);
    ASSERT_EQ(m_pPlugin->GetBoxContainer()->GetCount(), 1);
    EXPECT_EQ(m_pPlugin->GetBoxContainer()->Get(0), pRead->GetBox());
    // The box has an entity of its own, but it is listed only among the boxes. Code that walks the
    // entity container does not meet it.
    EXPECT_EQ(m_pPlugin->GetEntity3DContainer()->GetCount(), 0);
}

TEST_F(CEditorObjectsTest, ABoxWithoutANameHasAnEmptyName)
{
    CNativeOrvex_AABox written;
    // Until it is loaded, the box holds inverted extents, with the minimum at the largest float
    // and the maximum at its negative. Such a box contains no point, and growing it by a first
    // point would give exactly that point.
    EXPECT_EQ(written.GetBox()->m_vMin.x, FLT_MAX);
    EXPECT_EQ(written.GetBox()->m_vMax.x, -FLT_MAX);
    std::unique_ptr<CNativeOrvex_AABox> pRead(RoundTrip(&written));
    ASSERT_NE(pRead, nullptr) << m_sError;
    // The string comparison also fails on a null buffer, so an unnamed box must still own a
    // readable, empty string.
    EXPECT_STREQ(pRead->GetBox()->GetName().GetBuffer(), "");
    // Loading has replaced the inverted extents: an untouched editor object ends up with its
    // minimum at the origin.
    EXPECT_TRUE(VectorNear(pRead->GetBox()->m_vMin, 0.0f, 0.0f, 0.0f));
}

TEST_F(CEditorObjectsTest, AnObjectShowsTheModelItNames)
{
    CNativeOrvex_Object3D written;
    written.SetName("Hangar");
    written.GetEntity()->SetPosition(OrvexVector3f(0.0f, 50.0f, 0.0f));
    written.SetModel("Models/Plane.model");
    // The model is there as soon as SetModel returns. Checking it before the round trip keeps a
    // missing sample model from looking like a reading error.
    ASSERT_NE(written.GetModel(), nullptr);
    std::unique_ptr<CNativeOrvex_Object3D> pRead(RoundTrip(&written));
    ASSERT_NE(pRead, nullptr) << m_sError;
    ASSERT_NE(pRead->GetModel(), nullptr);
    EXPECT_STREQ(pRead->GetModel()->GetFileName(), "Models/Plane.model");
    EXPECT_TRUE(pRead->GetModel()->IsLoaded());
    ASSERT_NE(pRead->GetObject3D(), nullptr);
    // The editor object and the engine object it drives point to the same model; reading must not
    // load a second one for either of them.
    EXPECT_EQ(pRead->GetObject3D()->GetModel(), pRead->GetModel());
    EXPECT_TRUE(VectorNear(pRead->GetObject3D()->GetGlobalPosition(), 0.0f, 50.0f, 0.0f));
    ASSERT_EQ(m_pPlugin->GetObject3DContainer()->GetCount(), 1);
    EXPECT_EQ(m_pPlugin->GetObject3DContainer()->Get(0), pRead->GetObject3D());
}

TEST_F(CEditorObjectsTest, AnObjectWithoutAModelIsReadWithoutOne)
{
    CNativeOrvex_Object3D written;
    // Writing and reading are separate steps here, instead of RoundTrip, so that the stored bytes
    // can be looked at in between.
    const std::vector<uint8_t> bytes = Write(&written);
    // Name, position, orientation, then the has-model byte 0 last.
    EXPECT_EQ(bytes.back(), 0);
    std::unique_ptr<CNativeOrvex_Object3D> pRead(Read<CNativeOrvex_Object3D>(bytes));
    ASSERT_NE(pRead, nullptr) << m_sError;
    EXPECT_EQ(pRead->GetModel(), nullptr);
    // With the flag at 0 no model name follows, and both the editor object and its engine object
    // stay without a model. The object itself is still created.
    EXPECT_EQ(pRead->GetObject3D()->GetModel(), nullptr);
}

// One path to write and what loading must make of it. The first three fields are fed in or only
// label the case; the last two are expectations.
struct SPathCase
{
    const char* m_szName;
    int m_iNodes;
    float m_fLength;
    // Expected as both the incoming and the outgoing type of each node: 0 for the two-node path, 1
    // for the paths with three and five nodes.
    int32_t m_iNodeType;
    // Expected on the engine path after loading; it is not a field of the written object. The rows
    // pair the lengths 0, 0.5 and 4 with the tolerances 1.0, 0.01 and 0.0025.
    float m_fTolerance;
};

// The fixture already derives from the test base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class CPathEditorObjectTest : public CEditorObjectsFixture, public ::testing::WithParamInterface<SPathCase>
{
};

TEST_P(CPathEditorObjectTest, APathIsReadWithItsNodeTypesAndTolerance)
{
    const SPathCase& test = GetParam();
    std::unique_ptr<CNativeOrvex_Path3D> pWritten = MakePath(test.m_iNodes, test.m_fLength, true);
    std::unique_ptr<CNativeOrvex_Path3D> pRead(RoundTrip(pWritten.get()));
    ASSERT_NE(pRead, nullptr) << m_sError;
    EXPECT_EQ(pRead->GetNodeCount(), test.m_iNodes);
    // The length is compared exactly because it is only copied through the archive. The tolerance
    // below is a computed value and gets a comparison that allows for rounding.
    EXPECT_EQ(pRead->GetLength(), test.m_fLength);
    EXPECT_TRUE(pRead->IsClosed());
    // The same data is held twice after loading, in the editor object and in the engine path built
    // from it. Both are checked, since a mistake in the building step would leave the editor
    // object's values correct.
    CPath3D* pPath = pRead->GetPath();
    ASSERT_NE(pPath, nullptr);
    EXPECT_EQ(pPath->GetName(), "Route");
    EXPECT_TRUE(pPath->IsClosed());
    EXPECT_EQ(pPath->GetLength(), test.m_fLength);
    EXPECT_FLOAT_EQ(pPath->GetTolerance(), test.m_fTolerance);
    ASSERT_EQ(pPath->GetNodeCount(), test.m_iNodes);
    for (int i = 0; i < test.m_iNodes; ++i)
    {
        const float fX = 10.0f * static_cast<float>(i);
        EXPECT_TRUE(VectorNear(pRead->GetNodePosition(i), fX, 0.0f, 1.0f));
        EXPECT_TRUE(VectorNear(pRead->GetNodeFirstControlVertex(i), fX - 2.0f, 0.0f, 1.0f));
        EXPECT_TRUE(VectorNear(pRead->GetNodeSecondControlVertex(i), fX + 2.0f, 0.0f, 1.0f));
        PathNode3D* pNode = pPath->GetNode(i);
        EXPECT_TRUE(VectorNear(pNode->GetPosition(), fX, 0.0f, 1.0f));
        EXPECT_TRUE(VectorNear(pNode->GetSecondControlVertex(), fX + 2.0f, 0.0f, 1.0f));
        EXPECT_EQ(pNode->GetTypeIn(), test.m_iNodeType);
        EXPECT_EQ(pNode->GetTypeOut(), test.m_iNodeType);
    }
    // Parameter 0 is the start of the path, so the point must be the first node's position,
    // whatever the number of nodes and their types.
    EXPECT_TRUE(VectorNear(pPath->GetPoint(0.0f), 0.0f, 0.0f, 1.0f));
    ASSERT_EQ(m_pPlugin->GetPath3DContainer()->GetCount(), 1);
    EXPECT_EQ(m_pPlugin->GetPath3DContainer()->Get(0), pPath);
}

// The descriptions contain spaces, which the test framework does not accept in a test name, so the
// generator passes them through TestName.
INSTANTIATE_TEST_SUITE_P(Paths, CPathEditorObjectTest,
                         ::testing::Values(SPathCase{"two nodes are a straight segment", 2, 0.0f, 0, 1.0f},
                                           SPathCase{"three nodes are smooth", 3, 0.5f, 1, 0.01f},
                                           SPathCase{"five nodes are smooth", 5, 4.0f, 1, 0.0025f}),
                         [](const ::testing::TestParamInfo<SPathCase>& info) {
                             return TestSupport::TestName(info.param.m_szName);
                         });

TEST_F(CEditorObjectsTest, ANegativePathNodeCountIsRefused)
{
    CReportCapture reports;
    // A raw pointer is enough because null is expected, and then there is nothing to own. The
    // fixture's Read has stored the archive's error text by the time it returns.
    CNativeOrvex_Path3D* pRead = Read<CNativeOrvex_Path3D>(PathBytes(-1, 0));
    EXPECT_EQ(pRead, nullptr);
    // The message quotes the path's name, so the name has to be read before the count is judged.
    EXPECT_NE(m_sError.find("path 'Damaged' has -1 nodes"), std::string::npos) << m_sError;
    // The refused object was disposed and deleted, and is known nowhere.
    EXPECT_EQ(m_pPlugin->GetPath3DContainer()->GetCount(), 0);
    EXPECT_EQ(m_pPlugin->GetEditorObjectsCount(), 0);
}

TEST_F(CEditorObjectsTest, APathNodeCountBeyondTheRemainingBytesIsRefusedBeforeAnyNodeIsMade)
{
    // The count is taken as a starting value and compared again at the end, so nodes that exist
    // for other reasons do not matter.
    const int iNodes = VisPathNode_cl::GetLiveNodeCount();
    // This count is positive and fits its four bytes, so a check for negative values lets it pass.
    // At 36 bytes a node it would need 72,000,000,000 bytes, a product that does not fit in 32
    // bits.
    EXPECT_EQ(Read<CNativeOrvex_Path3D>(PathBytes(2000000000, 3)), nullptr);
    EXPECT_NE(m_sError.find("has 2000000000 nodes"), std::string::npos) << m_sError;
    // The nearest miss: four nodes need 144 bytes and three nodes supply 108. The count must be
    // refused even when it is wrong by a single node.
    EXPECT_EQ(Read<CNativeOrvex_Path3D>(PathBytes(4, 3)), nullptr);
    EXPECT_NE(m_sError.find("remaining 108 bytes"), std::string::npos) << m_sError;
    EXPECT_EQ(VisPathNode_cl::GetLiveNodeCount(), iNodes);
    EXPECT_EQ(m_pPlugin->GetEditorObjectsCount(), 0);
}

TEST_F(CEditorObjectsTest, APathOfMoreThanTheMostNodesKeepsTheFirstOnesAndIsReported)
{
    // The run log is switched off only for the read. Its earlier state is put back before the
    // first assertion that can leave the test, so later tests find it unchanged.
    const bool bRunLog = OrvexIsRunLogEnabled();
    OrvexSetRunLogEnabled(false);
    CReportCapture reports;
    // Count and contents agree here, so the path is accepted. The 44 nodes beyond the limit still
    // have to be consumed, because Read expects the archive to be at its end; otherwise an object
    // stored after the path would be read from the wrong place.
    std::unique_ptr<CNativeOrvex_Path3D> pRead(Read<CNativeOrvex_Path3D>(PathBytes(300, 300)));
    OrvexSetRunLogEnabled(bRunLog);
    ASSERT_NE(pRead, nullptr) << m_sError;
    EXPECT_TRUE(reports.Contains("path 'Damaged' has 300 nodes; its first 256 are used"));
    EXPECT_EQ(pRead->GetNodeCount(), CPath3D::MAX_NODES);
    EXPECT_EQ(pRead->GetPath()->GetNodeCount(), CPath3D::MAX_NODES);
    // The last node kept has index 255 and stands at x = 255. Parameter 1 must end there, not at
    // the 300th node, which stood at x = 299.
    EXPECT_TRUE(VectorNear(pRead->GetPath()->GetPoint(1.0f), 255.0f, 0.0f, 0.0f));
}

TEST_F(CEditorObjectsTest, AStaticObjectIsReadWithItsMeshAndTransform)
{
    OrvexMatrix4x4 mTransform(TurnedLeft(), OrvexVector3f(30.0f, 40.0f, 0.0f));
    CNativeOrvex_StaticObject3D written;
    written.SetName("Hangar");
    written.SetStaticObject(mTransform, "Models/Hangar.model");
    std::unique_ptr<CNativeOrvex_StaticObject3D> pRead(RoundTrip(&written));
    ASSERT_NE(pRead, nullptr) << m_sError;
    ASSERT_NE(pRead->GetStaticObject(), nullptr);
    EXPECT_STREQ(pRead->GetStaticObject()->GetMeshFileName(), "Models/Hangar.model");
    EXPECT_NE(pRead->GetStaticObject()->GetImpl()->GetMesh(), nullptr);
    // All sixteen elements are compared exactly: the matrix is stored as floats and must come back
    // without being taken apart and rebuilt, which would round it.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pRead->GetStaticObject()->GetTransform().m_f[i], mTransform.m_f[i]) << "element " << i;
    ASSERT_EQ(m_pPlugin->GetStaticObject3DContainer()->GetCount(), 1);
    EXPECT_EQ(m_pPlugin->GetStaticObject3DContainer()->Get(0), pRead->GetStaticObject());
}

TEST_F(CEditorObjectsTest, AStaticObjectEditorObjectWithoutObjectIsStillRegistered)
{
    // SetStaticObject is never called, so the editor object is written while it holds no static
    // object.
    CNativeOrvex_StaticObject3D written;
    std::unique_ptr<CNativeOrvex_StaticObject3D> pRead(RoundTrip(&written));
    ASSERT_NE(pRead, nullptr) << m_sError;
    EXPECT_EQ(pRead->GetStaticObject(), nullptr);
    EXPECT_EQ(pRead->GetObject(), nullptr);
    ASSERT_EQ(m_pPlugin->GetStaticObject3DContainer()->GetCount(), 1);
    // The container can hold a null object beside a valid editor object. Code that walks it has to
    // test the entry before using it, and the index still leads to the editor object.
    EXPECT_EQ(m_pPlugin->GetStaticObject3DContainer()->Get(0), nullptr);
    EXPECT_EQ(m_pPlugin->GetStaticObject3DContainer()->GetEditorObject(0), pRead.get());
}

struct SMeshNameCase
{
    const char* m_szName;
    const char* m_szStored;
    const char* m_szWritten;
};

// The function under test is static and works on the text alone, so these cases need neither the
// plug-in nor the mounted samples.
class CSceneMeshFileNameTest : public ::testing::TestWithParam<SMeshNameCase>
{
};

TEST_P(CSceneMeshFileNameTest, OneLeadingSeparatorIsDroppedUnlessANetworkPathBegins)
{
    // The comparison is by content, so the result may be a pointer into the stored name or a
    // separate string.
    EXPECT_STREQ(CNativeOrvex_StaticObject3D::GetSceneMeshFileName(GetParam().m_szStored), GetParam().m_szWritten);
}

// One slash or backslash is dropped from the front, and only one: two slashes become one. A
// backslash in second place marks a network path, whichever separator comes first, and such a name
// stays whole. The empty name must come through without its missing first character being treated
// as a separator.
INSTANTIATE_TEST_SUITE_P(Names, CSceneMeshFileNameTest,
                         ::testing::Values(SMeshNameCase{"plain", "Models/A.model", "Models/A.model"},
                                           SMeshNameCase{"slash", "/Models/A.model", "Models/A.model"},
                                           SMeshNameCase{"backslash", "\\Models\\A.model", "Models\\A.model"},
                                           SMeshNameCase{"two slashes", "//Models/A.model", "/Models/A.model"},
                                           SMeshNameCase{"network", "\\\\Server\\A.model", "\\\\Server\\A.model"},
                                           SMeshNameCase{"slash backslash", "/\\Server\\A.model", "/\\Server\\A.model"},
                                           SMeshNameCase{"empty", "", ""}),
                         [](const ::testing::TestParamInfo<SMeshNameCase>& info) {
                             return TestSupport::TestName(info.param.m_szName);
                         });

TEST_F(CEditorObjectsTest, TheEngineEntityOfAnEntityIsReachedOnlyWhenThereIsOne)
{
    CReportCapture reports;
    CNativeOrvex_Entity3D plain;
    // A plain entity has no engine entity behind it. The lookup then reports the failed cast and
    // returns null, so its result must be tested before use.
    EXPECT_EQ(CNativeOrvex_Entity3D::CInternalEntity3D::GetVisionBaseEntity(plain.GetEntity()), nullptr);
    EXPECT_TRUE(reports.Contains("CNativeOrvex_Entity3D::CInternalEntity3D::GetVisionBaseEntity - bad casting!!"));
    // No expectation follows: with no engine entity to receive the mesh, the call only has to
    // return.
    plain.SetModelFile("Models/Plane.model");

    CNativeOrvex_Entity3D object(CNativeOrvex_Entity3D::KIND_OBJECT);
    CObject3D* pObject = dynamic_cast<CObject3D*>(object.GetEntity());
    ASSERT_NE(pObject, nullptr);
    VisBaseEntity_cl* pEngineEntity = CNativeOrvex_Entity3D::CInternalEntity3D::GetVisionBaseEntity(pObject);
    ASSERT_NE(pEngineEntity, nullptr);
    // The engine entity was fetched before the model was set and is used again afterwards, so
    // setting a model must change the mesh of the same entity rather than create a new entity.
    object.SetModelFile("Models/Plane.model");
    ASSERT_NE(pEngineEntity->GetMesh(), nullptr);
    EXPECT_EQ(pEngineEntity->GetMesh()->GetFilename(), "Models/Plane.model");

    // This kind creates no entity at all, which derived editor objects and callers of GetEntity
    // have to expect.
    CNativeOrvex_Entity3D none(CNativeOrvex_Entity3D::KIND_NONE);
    EXPECT_EQ(none.GetEntity(), nullptr);
}

TEST_F(CEditorObjectsTest, DisposingDeletesWhatTheEditorObjectsHoldAndDeletingAfterwardsDeletesNoMore)
{
    const int iEntities = VisBaseEntity_cl::GetEntityCount();
    const int iPaths = VisPath_cl::GetLivePathCount();
    std::unique_ptr<CNativeOrvex_Object3D> pObject = std::make_unique<CNativeOrvex_Object3D>();
    pObject->SetModel("Models/Plane.model");
    std::unique_ptr<CNativeOrvex_AABox> pBox = std::make_unique<CNativeOrvex_AABox>();
    std::unique_ptr<CNativeOrvex_Path3D> pPath = MakePath(3, 10.0f);
    std::unique_ptr<CNativeOrvex_Path3D> pLoadedPath(RoundTrip(pPath.get()));
    ASSERT_NE(pLoadedPath, nullptr);
    // The object and the box each own one engine entity. Paths own none.
    EXPECT_EQ(VisBaseEntity_cl::GetEntityCount(), iEntities + 2);
    // Both the path built by hand and the one read back own an engine path, hence two more.
    EXPECT_EQ(VisPath_cl::GetLivePathCount(), iPaths + 2);

    pObject->DisposeObject();
    pBox->DisposeObject();
    pLoadedPath->DisposeObject();
    EXPECT_EQ(pObject->GetObject(), nullptr);
    EXPECT_EQ(pObject->GetModel(), nullptr);
    EXPECT_EQ(pBox->GetEntity(), nullptr);
    // Disposing takes the box's entity but leaves the named box, which stays readable until the
    // editor object itself is deleted.
    EXPECT_NE(pBox->GetBox(), nullptr);
    EXPECT_EQ(pLoadedPath->GetPath(), nullptr);
    EXPECT_EQ(VisBaseEntity_cl::GetEntityCount(), iEntities);
    // One path remains above the starting value because the hand-built path has not been disposed.
    EXPECT_EQ(VisPath_cl::GetLivePathCount(), iPaths + 1);
    // These three were disposed already, so their destructors must find nothing left to delete.
    // The hand-built path goes last without having been disposed, and its destructor has to do the
    // whole work.
    pObject.reset();
    pBox.reset();
    pLoadedPath.reset();
    pPath.reset();
    EXPECT_EQ(VisPath_cl::GetLivePathCount(), iPaths);
    EXPECT_EQ(m_pPlugin->GetEditorObjectsCount(), 0);
}

TEST_F(CEditorObjectsTest, AnEditorObjectDeletedBeforeItWasDisposedDeletesWhatItHolds)
{
    const int iEntities = VisBaseEntity_cl::GetEntityCount();
    const int iPaths = VisPath_cl::GetLivePathCount();
    const int iNodes = VisPathNode_cl::GetLiveNodeCount();
    {
        // The inner scope makes the destructors run before the counts are compared. None of the
        // objects is disposed first.
        CNativeOrvex_Object3D object;
        object.SetModel("Models/Plane.model");
        CNativeOrvex_AABox box;
        std::unique_ptr<CNativeOrvex_Path3D> pPath = MakePath(4, 10.0f);
        std::unique_ptr<CNativeOrvex_Path3D> pLoadedPath(RoundTrip(pPath.get()));
        CNativeOrvex_StaticObject3D scenery;
        scenery.SetStaticObject(OrvexMatrix4x4(), "Models/Hangar.model");
        // Two paths of four nodes are alive, but only four engine nodes. AddNode merely records
        // the positions; the engine nodes are made when a path is loaded.
        EXPECT_EQ(VisPathNode_cl::GetLiveNodeCount(), iNodes + 4);
    }
    EXPECT_EQ(VisBaseEntity_cl::GetEntityCount(), iEntities);
    EXPECT_EQ(VisPath_cl::GetLivePathCount(), iPaths);
    EXPECT_EQ(VisPathNode_cl::GetLiveNodeCount(), iNodes);
    EXPECT_EQ(m_pPlugin->GetEditorObjectsCount(), 0);
}
