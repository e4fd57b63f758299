// The scene writer, tried as the build uses it: a description with every kind becomes a scene
// file that the engine loads back field by field through the editor objects; a description
// with a fault writes nothing and names the fault with its line.
#include "Tests/OrvexEngine/EnginePlugin/EditorObjectsFixture.h"
#include "Tests/OrvexEngine/Objects/ObjectsTestSupport.h"

#include "OrvexEngine/EnginePlugin/NativeOrvex_AABox.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Entity3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Object3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Path3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_StaticObject3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Text3D.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/Text3D.h"
#include "OrvexEngine/Interface/Math/NamedAabb3d.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "OrvexEngine/Interface/Objects/World.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisSceneLoader.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Win32/Process.h"
#include "Tests/Support/ParamName.h"
#include "Tools/SceneWriter/SceneDescription.h"

#include <filesystem>
#include <memory>

using namespace ObjectsTest;

namespace
{
// The tests send descriptions through CSceneDescription, in memory with Faults or in a separate
// process with RunTool, and check the faults it names or the scene it makes. A written scene goes
// into the fixture's data folder, from where CWorld loads it by a relative name; the loaded
// objects are then read from m_pPlugin's containers and from the Vision globals. Two parameterised
// suites share the fixture and run tables of faulty descriptions and of terrain grounds. The size
// limits come from constants of the loader, the path and the description, and are tried beyond the
// limit and, for most kinds, at the limit itself.
const std::string FIXTURE = std::string(SKARROW_SOURCE_DIR) + "/Tests/Fixtures/Scenes/EveryEditorObject.xml";

class CSceneWriterTest : public CEditorObjectsFixture
{
protected:
    // Runs the built tool; its exit code, or -1 when it could not be started.
    int RunTool(const std::vector<std::string>& vArguments)
    {
        // The tool is a process of its own, so kinds that a test registers in m_Description are
        // unknown to it.
        const std::string sTool = std::string(SKARROW_BINARY_DIR) + "/Tools/SceneWriter";
        int iProcess = -1;
        std::string sError;
        // Without a process there is nothing to wait for. The -1 differs from the exit codes 0, 1
        // and 2 that the tests expect, so the caller's check fails as well.
        if (!StartProcess({sTool, vArguments, ""}, &sError, &iProcess))
        {
            ADD_FAILURE() << sError;
            return -1;
        }
        return WaitForProcess(iProcess);
    }

    // The description's faults, written in memory; empty when it was written.
    std::vector<std::string> Faults(const std::string& sScene)
    {
        std::vector<uint8_t> vBytes;
        std::vector<std::string> vFaults;
        const bool bWritten = m_Description.WriteSceneFromText(sScene.data(), sScene.size(), "Test.xml", vBytes, vFaults);
        // These two checks hold the writer to its contract for every description that passes
        // through here: it reports success exactly when there is no fault, and gives bytes exactly
        // when it reports success.
        EXPECT_EQ(bWritten, vFaults.empty());
        EXPECT_EQ(bWritten, !vBytes.empty());
        return vFaults;
    }

    // Returns the first object of that name. A missing name is recorded as a failure here, but an
    // object of another type gives only a null pointer, so callers must check the result before
    // they use it.
    template <class T>
    T* Find(const CEditorObjectsContainerBase* pContainer, const char* szName)
    {
        for (int i = 0; i < pContainer->GetCount(); ++i)
            if (pContainer->GetEditorObject(i)->GetName() == szName)
                return dynamic_cast<T*>(pContainer->GetEditorObject(i));
        ADD_FAILURE() << "no editor object " << szName;
        return nullptr;
    }

    // GoogleTest makes a new fixture for each test, so a kind registered in one test is gone in
    // the next.
    CSceneDescription m_Description;
};
} // namespace

TEST_F(CSceneWriterTest, EveryKindWrittenByTheToolIsReadBackFieldByField)
{
    const std::string sScene = (m_Data.Path() / "Scenes" / "Every.vscene").string();
    // The arguments are the description, the scene to write and the data folder, in this order.
    // The data folder is the fixture's own, so the tool checks models and fonts against the same
    // files that the engine loads below.
    ASSERT_EQ(RunTool({FIXTURE, sScene, m_Data.String()}), 0);
    // After a success no temporary file may be left beside the scene.
    EXPECT_FALSE(std::filesystem::exists(sScene + ".temp"));

    CWorld world;
    world.LoadScene("Scenes/Every.vscene", 0);
    // Zones, render contexts and the engine's own entity.
    EXPECT_EQ(Vision::World.GetSceneZoneCount(), 2);
    EXPECT_EQ(Vision::World.GetSceneContextCount(), 2);
    ASSERT_EQ(Vision::World.GetSceneEntityCount(), 1);
    EXPECT_EQ(Vision::World.GetSceneEntity(0)->GetEntityKey(), std::string("Cloud_1"));
    // 2, 3.5 and 0.25 have exact binary values, so they can be compared without a tolerance.
    EXPECT_EQ(Vision::World.GetSceneEntity(0)->GetScaling(), VisVector_cl(2.0f, 3.5f, 0.25f));
    // Renderer node 1 was made for the scene's context, after its own.
    ASSERT_EQ(Vision::Renderer.GetRendererNode(0)->GetContextCount(), 2);
    // Index 0 is the context the node made for itself; the scene's context comes after it.
    VisRenderContext_cl* pContext = Vision::Renderer.GetRendererNode(0)->GetContext(1);
    EXPECT_EQ(pContext->GetRenderPriority(), 1000000.0f);
    EXPECT_TRUE(pContext->GetRenderingEnabled());
    EXPECT_EQ(pContext->GetCamera()->GetPosition(), VisVector_cl(0.0f, -50.0f, 20.0f));
    EXPECT_NEAR(pContext->GetCamera()->GetRotationMatrix().m_f[3], 1.0f, 1e-6f);

    // Ten is the sum of what is checked below: one entity, two 3D objects, one box, two texts, two
    // paths and two static objects. The engine's entity Cloud_1 is not among them.
    EXPECT_EQ(m_pPlugin->GetEditorObjectsCount(), 10);
    CNativeOrvex_Entity3D* pSpawn = Find<CNativeOrvex_Entity3D>(m_pPlugin->GetEntity3DContainer(), "Spawn");
    ASSERT_NE(pSpawn, nullptr);
    EXPECT_TRUE(VectorNear(pSpawn->GetEntity()->GetGlobalPosition(), 1.5f, -2.25f, 300.0f, 0.0f));
    EXPECT_TRUE(MatrixNear(pSpawn->GetEntity()->GetGlobalOrientationMatrix(), TurnedLeft(), 1e-6f));

    CNativeOrvex_Object3D* pPlane = Find<CNativeOrvex_Object3D>(m_pPlugin->GetObject3DContainer(), "Plane");
    ASSERT_NE(pPlane, nullptr);
    ASSERT_NE(pPlane->GetModel(), nullptr);
    EXPECT_STREQ(pPlane->GetModel()->GetFileName(), "Models/Plane.model");
    // The pointers are compared: the 3D object must use the very model that its editor object
    // holds, not a second one loaded from the same file.
    EXPECT_EQ(pPlane->GetObject3D()->GetModel(), pPlane->GetModel());
    EXPECT_TRUE(VectorNear(pPlane->GetObject3D()->GetGlobalPosition(), 0.0f, 0.0f, 100.0f));
    EXPECT_TRUE(MatrixNear(pPlane->GetObject3D()->GetGlobalOrientationMatrix(), Rolled()));
    CNativeOrvex_Object3D* pEmpty = Find<CNativeOrvex_Object3D>(m_pPlugin->GetObject3DContainer(), "Empty");
    ASSERT_NE(pEmpty, nullptr);
    // An Object3D without a model is no fault, unlike one whose model does not load, so code that
    // walks these objects has to expect null.
    EXPECT_EQ(pEmpty->GetModel(), nullptr);

    ASSERT_EQ(m_pPlugin->GetBoxContainer()->GetCount(), 1);
    const OrvexNamedAabb3d* pBox = m_pPlugin->GetBoxContainer()->Get(0);
    EXPECT_EQ(pBox->GetName(), "LandingZone");
    // The loaded box holds its corners, here 4 by 2 by 6 apart, whereas a description gives the
    // box's size.
    EXPECT_TRUE(VectorNear(pBox->m_vMin, 8.0f, -1.0f, 2.0f));
    EXPECT_TRUE(VectorNear(pBox->m_vMax, 12.0f, 1.0f, 8.0f));

    ASSERT_EQ(m_pPlugin->GetText3DContainer()->GetCount(), 2);
    CNativeOrvex_Text3D* pSign = Find<CNativeOrvex_Text3D>(m_pPlugin->GetText3DContainer(), "Sign");
    ASSERT_NE(pSign, nullptr);
    ASSERT_NE(pSign->GetFont(), nullptr);
    EXPECT_STREQ(pSign->GetFont()->GetFileName(), "Fonts/Small.fnt");
    CText3D* pSignText = pSign->GetText3D();
    EXPECT_EQ(pSignText->GetFont(), pSign->GetFont());
    EXPECT_EQ(std::u16string(pSignText->GetText()), u"AVB");
    EXPECT_EQ(pSignText->GetColor(), OrvexColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    ASSERT_NE(pSignText->GetTextMesh(), nullptr);
    // Three letters with six vertices each, which is two triangles a letter.
    EXPECT_EQ(pSignText->GetTextMesh()->GetVertexCount(), 18);
    EXPECT_TRUE(VectorNear(pSignText->GetGlobalPosition(), 0.0f, 10.0f, 50.0f));
    EXPECT_TRUE(MatrixNear(pSignText->GetGlobalOrientationMatrix(), TurnedLeft(), 1e-6f));
    // A text without a font is read and dropped.
    CNativeOrvex_Text3D* pBlank = Find<CNativeOrvex_Text3D>(m_pPlugin->GetText3DContainer(), "Blank");
    ASSERT_NE(pBlank, nullptr);
    // The editor object stays in the container, but it has neither font nor mesh.
    EXPECT_EQ(pBlank->GetFont(), nullptr);
    EXPECT_EQ(pBlank->GetText3D()->GetTextMesh(), nullptr);

    ASSERT_EQ(m_pPlugin->GetPath3DContainer()->GetCount(), 2);
    CPath3D* pRunway = m_pPlugin->GetPath3DContainer()->Get(0);
    EXPECT_EQ(pRunway->GetName(), "Runway");
    EXPECT_EQ(pRunway->GetLength(), 30.0f);
    EXPECT_FALSE(pRunway->IsClosed());
    ASSERT_EQ(pRunway->GetNodeCount(), 2);
    EXPECT_EQ(pRunway->GetNode(0)->GetTypeOut(), PathNode3D::TYPE_LINEAR);
    // GetPoint takes a fraction of the path and not a distance: 0.5 of a straight path 30 long
    // lies at x 15.
    EXPECT_TRUE(VectorNear(pRunway->GetPoint(0.5f), 15.0f, 0.0f, 0.0f));
    CNativeOrvex_Path3D* pCircuit = Find<CNativeOrvex_Path3D>(m_pPlugin->GetPath3DContainer(), "Circuit");
    ASSERT_NE(pCircuit, nullptr);
    EXPECT_EQ(pCircuit->GetLength(), 120.5f);
    EXPECT_TRUE(pCircuit->GetPath()->IsClosed());
    ASSERT_EQ(pCircuit->GetNodeCount(), 4);
    EXPECT_TRUE(VectorNear(pCircuit->GetNodeFirstControlVertex(3), 10.0f, 50.0f, 100.0f));
    EXPECT_TRUE(VectorNear(pCircuit->GetNodeSecondControlVertex(2), 50.0f, 60.0f, 100.0f));
    EXPECT_EQ(pCircuit->GetPath()->GetNode(3)->GetTypeIn(), PathNode3D::TYPE_SMOOTH);
    // The end of a closed path is the point where it began.
    EXPECT_TRUE(VectorNear(pCircuit->GetPath()->GetPoint(1.0f), 0.0f, 0.0f, 100.0f));

    ASSERT_EQ(m_pPlugin->GetStaticObject3DContainer()->GetCount(), 2);
    CStaticObject3D* pHangar = m_pPlugin->GetStaticObject3DContainer()->Get(0);
    ASSERT_NE(pHangar, nullptr);
    EXPECT_STREQ(pHangar->GetMeshFileName(), "Models/Hangar.model");
    EXPECT_EQ(pHangar->GetTransform().m_f[3], 20.0f);
    EXPECT_NEAR(pHangar->GetTransform().m_f[0], -1.0f, 1e-6f);
    // The container counts this editor object although it holds no static object, so a result of
    // Get has to be checked for null even when the index is in range.
    EXPECT_EQ(m_pPlugin->GetStaticObject3DContainer()->Get(1), nullptr);

    world.UnloadScene();
    // Unloading the scene must take its editor objects out of the plugin too, or they would be
    // counted with those of the next scene.
    EXPECT_EQ(m_pPlugin->GetEditorObjectsCount(), 0);
}

TEST_F(CSceneWriterTest, WritingAgainWhatWasReadGivesTheSameBytes)
{
    std::vector<uint8_t> vFirst;
    std::vector<std::string> vFaults;
    // WriteScene reads the description from its file, in this process, so the test does not depend
    // on the tool.
    ASSERT_TRUE(m_Description.WriteScene(FIXTURE.c_str(), vFirst, vFaults)) << vFaults.front();
    m_Data.Write("Scenes/First.vscene", vFirst);
    // Every editor object of the scene, written again in the order they were read.
    CWorld world;
    world.LoadScene("Scenes/First.vscene", 0);
    VArchive ar;
    // The order matters, since the bytes are compared as one run: the objects must come back in
    // the order in which the file holds them.
    for (int i = 0; i < Vision::World.GetSceneObjectCount(); ++i)
        ar.WriteObject(Vision::World.GetSceneObject(i));
    const std::vector<uint8_t>& vAgain = ar.GetBytes();
    // std::equal is true for an empty range, so without this check the test would pass if no
    // object had been loaded.
    ASSERT_GT(vAgain.size(), 100u);
    // The objects are the file's last bytes.
    ASSERT_LT(vAgain.size(), vFirst.size());
    EXPECT_TRUE(std::equal(vAgain.begin(), vAgain.end(), vFirst.end() - static_cast<std::ptrdiff_t>(vAgain.size())));
}

// One faulty description. The name becomes part of the test's name, so it must be unique and made
// of letters and digits; the fault is a part of the expected message, not the whole of it.
struct SFaultCase
{
    const char* m_szName;
    const char* m_szScene;
    const char* m_szFault;
};

// GoogleTest finds this overload by the argument's type and prints the case's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const SFaultCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

// The fixture already derives from ::testing::Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class CSceneDescriptionFaultTest : public CSceneWriterTest, public ::testing::WithParamInterface<SFaultCase>
{
};

TEST_P(CSceneDescriptionFaultTest, AFaultIsNamedWithItsLineAndNothingIsWritten)
{
    // Faults also checks that no bytes came out, which is the second half of what this test
    // claims.
    const std::vector<std::string> vFaults = Faults(GetParam().m_szScene);
    ASSERT_FALSE(vFaults.empty());
    bool bFound = false;
    for (const std::string& sFault : vFaults)
        bFound = bFound || sFault.find(GetParam().m_szFault) != std::string::npos;
    // A description may have several faults, and it is enough that one of them holds the expected
    // text. The message shows only the first.
    EXPECT_TRUE(bFound) << vFaults.front();
}

// Expected texts that begin with "Test.xml:" pin the line too, the others only the wording. 1e39
// is no number here because a float ends near 3.4e38, while -3e38 is a valid float and fails on
// the limit of 1000000 instead. In the last case a side has 8 * 257 = 2056 samples, as each sector
// counts its own edge samples, and 2056 * 2056 = 4227136 is above the 1048576 allowed.
const SFaultCase FAULT_CASES[] = {
    {"NotXml", "<Scene><Entity3D></Scene>", "Test.xml: not a readable XML document"},
    {"RootIsNotScene", "<World/>", "Test.xml:1: the root element is <World>, not <Scene>"},
    {"UnknownElement", "<Scene>\n<Tree/></Scene>", "Test.xml:2: <Tree>: not an element of a scene description"},
    {"UnknownAttribute", "<Scene><Entity3D name=\"a\" postion=\"1 2 3\"/></Scene>", "<Entity3D>: unknown attribute 'postion'"},
    {"NotANumber", "<Scene><Entity3D position=\"1 two 3\"/></Scene>", "'two' is not a number"},
    {"TooFewNumbers", "<Scene><Entity3D position=\"1 2\"/></Scene>", "position=\"1 2\" is not 3 numbers"},
    {"NumberOutOfFloat", "<Scene><Entity3D position=\"1 1e39 3\"/></Scene>", "'1e39' is not a number"},
    {"OrientationAndHeading", "<Scene><Entity3D heading=\"3\" orientation=\"1 0 0 0 1 0 0 0 1\"/></Scene>",
     "give an orientation or a heading, not both"},
    {"ModelThatDoesNotLoad", "<Scene><Object3D model=\"Models/Missing.model\"/></Scene>",
     "model 'Models/Missing.model' does not load"},
    {"MeshThatDoesNotLoad", "<Scene><StaticObject3D mesh=\"Models/Missing.model\"/></Scene>",
     "mesh 'Models/Missing.model' does not load"},
    {"EntityModelThatDoesNotLoad", "<Scene><Entity model=\"Models/Missing.model\"/></Scene>",
     "model 'Models/Missing.model' does not load"},
    {"FontThatDoesNotLoad", "<Scene><Text3D text=\"A\" font=\"Fonts/Missing.fnt\"/></Scene>",
     "font 'Fonts/Missing.fnt' does not load"},
    {"TextWithoutFont", "<Scene><Text3D text=\"A\"/></Scene>", "a text needs its font"},
    {"UnknownEntityClass", "<Scene><Entity class=\"Tree_cl\"/></Scene>", "'Tree_cl' is not an entity class"},
    {"EntityScaleZero", "<Scene><Entity scale=\"1 0 1\"/></Scene>", "scale is not above 0 and at most 1000000"},
    {"EntityScaleNegative", "<Scene><Entity scale=\"-2 2 2\"/></Scene>", "scale is not above 0 and at most 1000000"},
    {"EntityScaleAboveTheLimit", "<Scene><Entity scale=\"1 1 1000001\"/></Scene>", "scale is not above 0 and at most"},
    {"EntityScaleOneNumber", "<Scene><Entity scale=\"2\"/></Scene>", "scale=\"2\" is not 3 numbers"},
    {"BoxWithoutSize", "<Scene><AABox name=\"b\"/></Scene>", "a box needs its size"},
    {"NegativeBoxSize", "<Scene><AABox size=\"1 -1 1\"/></Scene>", "a box's size is not negative"},
    {"NodeWithoutPosition", "<Scene><Path3D><Node first=\"0 0 0\"/></Path3D></Scene>", "a node needs its position"},
    {"ForeignElementInAPath", "<Scene><Path3D><Point/></Path3D></Scene>", "a path holds only <Node> elements"},
    {"ZoneUpsideDown", "<Scene><Zone min=\"1 1 1\" max=\"0 2 2\"/></Scene>", "min corner lies above its max corner"},
    {"ZoneWithoutCorners", "<Scene><Zone name=\"z\"/></Scene>", "a zone needs its min and max corners"},
    {"RendererNodeOutOfRange", "<Scene><RenderContext node=\"17\"/></Scene>", "node 17 is not 0"},
    {"RendererNodeNotWhole", "<Scene><RenderContext node=\"1.5\"/></Scene>", "node is not a whole number"},
    {"FlagThatIsNotAFlag", "<Scene><Path3D closed=\"yes\"/></Scene>", "closed=\"yes\" is not true or false"},
    {"AttributeOnTheRoot", "<Scene version=\"2\"/>", "<Scene>: unknown attribute 'version'"},
    {"ForeignElementInATerrainGrid", "<Scene><TerrainGrid><Lake/></TerrainGrid></Scene>",
     "<Lake>: a terrain grid holds only <SeaFloor> elements"},
    {"SeaFloorOutsideATerrainGrid", "<Scene><SeaFloor min=\"0 0\" max=\"1 1\" floor=\"-1\"/></Scene>",
     "<SeaFloor>: not an element of a scene description"},
    {"SeaFloorWithoutItsFloor", "<Scene><TerrainGrid>\n<SeaFloor min=\"0 0\" max=\"1 1\"/></TerrainGrid></Scene>",
     "Test.xml:2: <SeaFloor>: a sea floor needs its min and max corners (x y) and its floor"},
    {"SeaFloorCornerOfThreeNumbers",
     "<Scene><TerrainGrid><SeaFloor min=\"0 0 0\" max=\"1 1\" floor=\"-1\"/></TerrainGrid></Scene>",
     "min=\"0 0 0\" is not 2 numbers"},
    {"SeaFloorCornersUpsideDown",
     "<Scene><TerrainGrid><SeaFloor min=\"5 0\" max=\"1 1\" floor=\"-1\"/></TerrainGrid></Scene>",
     "a sea floor's min corner does not lie below its max corner"},
    {"SeaFloorAboveTheLand",
     "<Scene><TerrainGrid height=\"10\"><SeaFloor min=\"0 0\" max=\"1 1\" floor=\"12\"/></TerrainGrid></Scene>",
     "a sea floor lies below the terrain's height (10"},
    {"SeaFloorDeeperThanATerrainHolds",
     "<Scene><TerrainGrid><SeaFloor min=\"0 0\" max=\"1 1\" floor=\"-3e38\"/></TerrainGrid></Scene>",
     "a sea floor and the terrain's height lie within 1000000 of the terrain's origin"},
    {"SeaFloorWithANegativeShore",
     "<Scene><TerrainGrid><SeaFloor min=\"0 0\" max=\"1 1\" floor=\"-1\" shore=\"-5\"/></TerrainGrid></Scene>",
     "a sea floor's shore is a width of 0 or more"},
    {"SeaFloorFloorNotANumber",
     "<Scene><TerrainGrid><SeaFloor min=\"0 0\" max=\"1 1\" floor=\"deep\"/></TerrainGrid></Scene>",
     "'deep' is not a number"},
    {"SeaFloorUnknownAttribute",
     "<Scene><TerrainGrid><SeaFloor min=\"0 0\" max=\"1 1\" floor=\"-1\" depth=\"3\"/></TerrainGrid></Scene>",
     "<SeaFloor>: unknown attribute 'depth'"},
    {"SeaTerrainOfMoreSamplesThanWritten",
     "<Scene><TerrainGrid sectors=\"8\" samples=\"257\"><SeaFloor min=\"0 0\" max=\"1 1\" floor=\"-1\"/>"
     "</TerrainGrid></Scene>",
     "a terrain with a sea floor holds at most 1048576 height samples, not 4227136"},
};

// Names the tests after their cases instead of their index, so a new row does not rename those
// after it.
INSTANTIATE_TEST_SUITE_P(Faults, CSceneDescriptionFaultTest, ::testing::ValuesIn(FAULT_CASES),
                         [](const ::testing::TestParamInfo<SFaultCase>& info) { return std::string(info.param.m_szName); });

// A terrain grid's sectors a side and samples a sector: the most the scene loader takes is
// written, one more is a fault.
TEST_F(CSceneWriterTest, ATerrainGridAtTheLoadersMostIsWrittenAndOneMoreIsAFault)
{
    // Builds a grid with just these two attributes, so that the limits can be tried one at a time.
    const auto grid = [](int32_t iSectors, int32_t iSamples) {
        return "<Scene><TerrainGrid sectors=\"" + std::to_string(iSectors) + "\" samples=\"" + std::to_string(iSamples) +
               "\"/></Scene>";
    };
    // Each of the two calls takes one value to its limit and keeps the other small, so that the
    // total size of the grid does not come into play.
    EXPECT_TRUE(Faults(grid(VSceneLoader::MAX_TERRAIN_SECTORS_PER_SIDE, 2)).empty());
    EXPECT_TRUE(Faults(grid(1, VSceneLoader::MAX_TERRAIN_SAMPLES)).empty());
    // One step beyond each end of both ranges: a sector and a sample too many, then 0 sectors and
    // 1 sample. Since 2 samples are accepted above, 2 is the least a sector takes.
    for (const std::string& sScene :
         {grid(VSceneLoader::MAX_TERRAIN_SECTORS_PER_SIDE + 1, 2), grid(1, VSceneLoader::MAX_TERRAIN_SAMPLES + 1), grid(0, 2),
          grid(1, 1)})
    {
        const std::vector<std::string> vFaults = Faults(sScene);
        // Exactly one fault, so a bad grid must not also set off complaints that follow from the
        // first.
        ASSERT_EQ(vFaults.size(), 1u) << sScene;
        EXPECT_NE(vFaults[0].find("a terrain grid has 1 to "), std::string::npos) << vFaults[0];
    }
}

TEST_F(CSceneWriterTest, APathOfMoreNodesThanThePathTakesIsAFault)
{
    std::string sScene = "<Scene><Path3D name=\"Long\">";
    // The <= is meant: counting from 0 up to and including MAX_NODES gives one node more than the
    // path takes. The expected text spells out 256 and 257, so it has to change together with the
    // constant.
    for (int i = 0; i <= CPath3D::MAX_NODES; ++i)
        sScene += "<Node position=\"" + std::to_string(i) + " 0 0\"/>";
    sScene += "</Path3D></Scene>";
    const std::vector<std::string> vFaults = Faults(sScene);
    ASSERT_EQ(vFaults.size(), 1u);
    EXPECT_NE(vFaults[0].find("a path holds at most 256 nodes, not 257"), std::string::npos) << vFaults[0];
}

// Found by SceneDescriptionFuzz: 70 render contexts were written into a scene file that the
// scene loader refuses (it takes 64), and the tool said it had written the scene.
TEST_F(CSceneWriterTest, MoreOfAKindThanTheSceneLoaderTakesIsOneFault)
{
    // The limits are the loader's constants, but the expected texts hold their numbers as words of
    // the message, so a changed limit needs both. Each element carries just what it needs to be
    // valid, so that nothing but the count can be at fault.
    const struct
    {
        const char* m_szElement;
        int32_t m_iLimit;
        const char* m_szFault;
    } cases[] = {{"<RenderContext node=\"0\"/>", VSceneLoader::MAX_CONTEXTS, "more than 64 render contexts"},
                 {"<Zone min=\"0 0 0\" max=\"1 1 1\"/>", VSceneLoader::MAX_ZONES, "more than 4096 zones"},
                 {"<Entity key=\"k\"/>", VSceneLoader::MAX_WORLD_PARTS, "more than 4096 entity keys"}};
    for (const auto& kind : cases)
    {
        std::string sScene = "<Scene>";
        for (int32_t i = 0; i < kind.m_iLimit; ++i)
            sScene += kind.m_szElement;
        // The entities all share the key "k", and with two more of them the limit is passed, so
        // each entity with a key counts, not each different key.
        EXPECT_TRUE(Faults(sScene + "</Scene>").empty()) << kind.m_szFault << ": the limit itself is taken";
        // Two elements too many still give one fault: the limit is reported once for a kind and
        // not for each element beyond it.
        const std::vector<std::string> vFaults = Faults(sScene + kind.m_szElement + kind.m_szElement + "</Scene>");
        ASSERT_EQ(vFaults.size(), 1u) << kind.m_szFault;
        EXPECT_NE(vFaults[0].find(kind.m_szFault), std::string::npos) << vFaults[0];
        EXPECT_NE(vFaults[0].find("the scene loader would refuse the scene"), std::string::npos) << vFaults[0];
    }
}

TEST_F(CSceneWriterTest, KindsRegisteredLaterAreWrittenLikeTheEngineLayersOwn)
{
    // The callback turns one element into its editor object. ReadEntityFields reads what entities
    // have in common, such as name and position, which leaves only the kind's own attributes to
    // read here.
    m_Description.RegisterEditorObjectKind("Marker", [](const CSceneElement& element) -> CNativeOrvex_EditorObject* {
        CNativeOrvex_Entity3D* pMarker = new CNativeOrvex_Entity3D(CNativeOrvex_Entity3D::KIND_OBJECT);
        CSceneDescription::ReadEntityFields(element, *pMarker);
        // Asking for the text of "model" makes the attribute required: an element without it gets
        // the fault checked at the end of this test.
        pMarker->SetModelFile(element.GetText("model").c_str());
        return pMarker;
    });
    std::vector<uint8_t> vBytes;
    std::vector<std::string> vFaults;
    const std::string sScene = "<Scene><Marker name=\"m\" position=\"0 0 7\" model=\"Models/Cloud.model\"/></Scene>";
    ASSERT_TRUE(m_Description.WriteSceneFromText(sScene.data(), sScene.size(), "Marker.xml", vBytes, vFaults))
        << vFaults.front();
    m_Data.Write("Scenes/Marker.vscene", vBytes);
    CWorld world;
    // The marker is loaded as a plain Entity3D, since that is the class the callback made; the
    // element's name "Marker" matters only to the description.
    world.LoadScene("Scenes/Marker.vscene", 0);
    ASSERT_EQ(m_pPlugin->GetEntity3DContainer()->GetCount(), 1);
    EXPECT_EQ(m_pPlugin->GetEntity3DContainer()->GetEditorObject(0)->GetName(), "m");
    EXPECT_EQ(m_pPlugin->GetEntity3DContainer()->Get(0)->GetGlobalPosition().z, 7.0f);
    EXPECT_TRUE(Faults("<Scene><Marker/></Scene>").front().find("the attribute 'model' is missing") != std::string::npos);
}

TEST_F(CSceneWriterTest, TheToolWritesNothingForADescriptionWithFaultsOrAWrongCall)
{
    // All the calls below name the same scene file, so one look at the disk covers every call made
    // before it.
    const std::string sScene = (m_Data.Path() / "Bad.vscene").string();
    const std::string sDescription = m_Data.WriteText("Bad.xml", "<Scene><Tree/></Scene>").string();
    // Exit code 1 means that the description could not be turned into a scene, be it faulty or not
    // there at all.
    EXPECT_EQ(RunTool({sDescription, sScene, m_Data.String()}), 1);
    EXPECT_EQ(RunTool({(m_Data.Path() / "Missing.xml").string(), sScene, m_Data.String()}), 1);
    // Exit code 2 means that the call itself is wrong: an argument is missing, or the data folder
    // does not exist.
    EXPECT_EQ(RunTool({FIXTURE, sScene}), 2);
    EXPECT_EQ(RunTool({FIXTURE, sScene, (m_Data.Path() / "NoSuchFolder").string()}), 2);
    EXPECT_FALSE(std::filesystem::exists(sScene));
    // Without the data, the models it names do not load.
    TestSupport::CTemporaryFolder empty("scenewriter-empty");
    // The folder exists, so the call is right and the code is 1, although the description is the
    // one that succeeds with the full data.
    EXPECT_EQ(RunTool({FIXTURE, sScene, empty.String()}), 1);
    EXPECT_FALSE(std::filesystem::exists(sScene));
}

// The ground of a terrain grid as the scene writes it, loaded back: the heights at points of the
// grid's samples, on either side of a sector's edge.
struct STerrainCase
{
    // As with the fault cases, the name ends up in the test's name.
    const char* m_szName;
    const char* m_szGrid; // the grid's children
    // Positions and heights are in world units, with the terrain's base included. Each case has to
    // fill all six points: one left out would be zeroed, and the test would then expect a height
    // of 0 at 0 0.
    struct SPoint
    {
        float m_fX, m_fY, m_fHeight;
    } m_aPoints[6];
};

void PrintTo(const STerrainCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

// Takes over Faults, m_Description and the data folder from the scene writer's fixture and adds
// only the parameter.
class CTerrainGridTest : public CSceneWriterTest, public ::testing::WithParamInterface<STerrainCase>
{
};

TEST_P(CTerrainGridTest, TheGroundLiesWhereTheDescriptionPutsIt)
{
    // Two by two sectors of 400 with 9 samples a side (one every 50), land at 10 above a base of 5.
    const std::string sScene = std::string("<Scene><TerrainGrid origin=\"0 0 5\" sectorSize=\"400\" sectors=\"2\" "
                                           "samples=\"9\" height=\"10\" file=\"Coast/Terrain.vtc\">") +
                               GetParam().m_szGrid + "</TerrainGrid></Scene>";
    std::vector<uint8_t> vBytes;
    std::vector<std::string> vFaults;
    ASSERT_TRUE(m_Description.WriteSceneFromText(sScene.data(), sScene.size(), "Coast.xml", vBytes, vFaults))
        << vFaults.front();
    // The scene is loaded back through the engine, so the heights checked are those the loader
    // ends up with and not the writer's own figures.
    m_Data.Write("Scenes/Coast.vscene", vBytes);
    CWorld world;
    world.LoadScene("Scenes/Coast.vscene", 0);
    ASSERT_EQ(VTerrainManager::GetTerrainCount(), 1);
    const VTerrain* pTerrain = VTerrainManager::GetTerrain(0);
    EXPECT_EQ(pTerrain->GetConfig().m_sFileName, "Coast/Terrain.vtc");
    // Two sectors a side make four. This is an ASSERT because the points below are looked up in
    // these sectors.
    ASSERT_EQ(pTerrain->GetSectorCount(), 4);
    for (const STerrainCase::SPoint& point : GetParam().m_aPoints)
    {
        int iX = 0, iY = 0;
        float fRelX = 0.0f, fRelY = 0.0f;
        // Finds the sector a point lies in and its place within that sector. With sectors of 400,
        // x 399 and x 401 fall on either side of an edge, so the two neighbours must agree there.
        ASSERT_TRUE(pTerrain->GetSectorAt(point.m_fX, point.m_fY, iX, iY, fRelX, fRelY));
        const VTerrainSector* pSector = pTerrain->GetSector(iX, iY);
        // A sector's heights are relative to the terrain's origin, so its z is added: land at 10
        // on a base of 5 is expected at 15.
        EXPECT_NEAR(pSector->GetHeightAtRelPos(fRelX, fRelY) + pTerrain->GetConfig().m_afOrigin[2], point.m_fHeight, 1e-4f)
            << "at " << point.m_fX << " " << point.m_fY;
    }
}

// On the coast the floor is -20 + 5 = -15. The ground falls over 100 from y 300, so y 250 is
// halfway between 15 and -15, at 0, and y 200 is on the floor. In the bay 600 100 lies 100 from
// every edge and reaches -60 + 5 = -55; 550 100 is 50 inside, halfway from 10 to -60, so -25 + 5 =
// -20, lower than the sea's -15. Sloping cases use multiples of 50, which fall on samples.
const STerrainCase TERRAIN_CASES[] = {
    {"Flat", "", {{50, 50, 15}, {200, 200, 15}, {399, 100, 15}, {401, 100, 15}, {600, 750, 15}, {0, 0, 15}}},
    // A sea over the south of the grid (and beyond it to the west): the coast at y 300, the
    // ground falling from the land to the floor over 100.
    {"Coast",
     "<SeaFloor min=\"-500 -500\" max=\"1000 300\" floor=\"-20\" shore=\"100\"/>",
     {{200, 500, 15}, {200, 300, 15}, {200, 250, 0}, {200, 200, -15}, {0, 0, -15}, {400, 100, -15}}},
    // A sea without a shore drops at once; a deeper bay inside it keeps the lower ground.
    {"SteepSeaWithABay",
     "<SeaFloor min=\"-500 -500\" max=\"1000 300\" floor=\"-20\"/>"
     "<SeaFloor min=\"500 0\" max=\"700 200\" floor=\"-60\" shore=\"100\"/>",
     {{200, 350, 15}, {200, 250, -15}, {600, 100, -55}, {550, 100, -20}, {650, 50, -20}, {450, 100, -15}}},
};

// Each grid becomes a test of its own, so a failure names the ground that is wrong.
INSTANTIATE_TEST_SUITE_P(Grids, CTerrainGridTest, ::testing::ValuesIn(TERRAIN_CASES),
                         [](const ::testing::TestParamInfo<STerrainCase>& info) { return std::string(info.param.m_szName); });

TEST_F(CSceneWriterTest, MoreSeaFloorsThanAGridTakesIsOneFault)
{
    std::string sSeas;
    // The sea floors are all alike. They are accepted up to the limit, so equal ones are no fault,
    // and each of them counts.
    for (size_t i = 0; i < CSceneDescription::MAX_SEA_FLOORS; ++i)
        sSeas += "<SeaFloor min=\"0 0\" max=\"10 10\" floor=\"-1\"/>";
    EXPECT_TRUE(Faults("<Scene><TerrainGrid>" + sSeas + "</TerrainGrid></Scene>").empty());
    // 16 + 1 + 16 = 33 sea floors, far past the limit, and still one fault for the whole grid
    // instead of one for each sea floor too many.
    const std::vector<std::string> vFaults =
        Faults("<Scene><TerrainGrid>" + sSeas + "<SeaFloor min=\"0 0\" max=\"10 10\" floor=\"-1\"/>" + sSeas +
               "</TerrainGrid></Scene>");
    ASSERT_EQ(vFaults.size(), 1u);
    // The message holds the number 16, so it has to follow any change of MAX_SEA_FLOORS.
    EXPECT_NE(vFaults[0].find("a terrain grid holds at most 16 sea floors"), std::string::npos) << vFaults[0];
}
