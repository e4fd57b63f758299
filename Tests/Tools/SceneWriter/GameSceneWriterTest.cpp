// The scene writer with the game's scene objects: the sample mission's description is written
// as the build writes it, also when an editor or xmllint has re-saved it (a UTF-8 byte-order
// mark, Windows line ends, comments between the elements), and the game's elements' faults
// name their line; a renderer node's component is written with its variables.
#include "Tests/OrvexEngine/EnginePlugin/EditorObjectsFixture.h"

#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Platform/Vision/VArchive.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/SceneWriter/GameSceneObjects.h"
#include "Tools/SceneWriter/SceneDescription.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{
// Each test passes a scene description as text through Write, which gives back the scene's bytes
// and collects the faults, and compares both with what is expected. The fixture brings up the
// game's engine plugin on top of the editor objects and registers the game's element kinds in
// m_Description, so both must be in place before a test writes anything. The expected bytes come
// from a second writing, from the build's own output or from a component serialised by the test.
const std::string SAMPLE_MISSION = std::string(SKARROW_SOURCE_DIR) + "/Data/Scenes/Britain_MS_00.xml";

class CGameSceneWriterTest : public CEditorObjectsFixture
{
protected:
    void SetUp() override
    {
        CEditorObjectsFixture::SetUp();
        // Set before InitEnginePlugin so that it already holds while the plugin starts.
        VNEnginePlugin_cl::SetDataPreload(false);
        GetVNEnginePlugin()->InitEnginePlugin();
        RegisterGameSceneObjectKinds(m_Description);
    }
    void TearDown() override
    {
        // Taking down runs against the order of setting up: the editor objects go while the plugin
        // is still initialised, and the base fixture goes last.
        GetVNEnginePlugin()->DisposeEditorObjects();
        GetVNEnginePlugin()->DeInitEnginePlugin();
        CEditorObjectsFixture::TearDown();
    }

    std::vector<uint8_t> Write(const std::string& sText, std::vector<std::string>& vFaults)
    {
        std::vector<uint8_t> vBytes;
        // "Mission.xml" is only the name that faults begin with; the text comes from memory. The
        // writer's own result is dropped, as the tests judge by the bytes and the faults.
        m_Description.WriteSceneFromText(sText.data(), sText.size(), "Mission.xml", vBytes, vFaults);
        return vBytes;
    }

    static std::string ReadText(const std::string& sPath)
    {
        // Binary mode keeps the line ends as they are in the file. A file that cannot be opened
        // gives an empty string, which the caller has to check.
        std::ifstream file(sPath, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    CSceneDescription m_Description;
};
} // namespace

TEST_F(CGameSceneWriterTest, ADescriptionResavedWithAByteOrderMarkWindowsLineEndsAndCommentsWritesTheSameScene)
{
    const std::string sPlain = ReadText(SAMPLE_MISSION);
    ASSERT_FALSE(sPlain.empty());
    std::string sResaved = "\xEF\xBB\xBF";
    for (char c : sPlain)
    {
        // The comment goes after each '>' wherever it stands, so "<a/>" and a line feed become
        // "<a/><!-- re-saved -->" and "\r\n".
        if (c == '\n')
            sResaved += "\r\n";
        else
            sResaved += c;
        // A comment after every element that closes a line.
        if (c == '>')
            sResaved += "<!-- re-saved -->";
    }
    std::vector<std::string> vPlainFaults, vResavedFaults;
    const std::vector<uint8_t> vPlain = Write(sPlain, vPlainFaults);
    const std::vector<uint8_t> vResaved = Write(sResaved, vResavedFaults);
    // front() is reached only when the expectation fails, and then the list is not empty.
    EXPECT_TRUE(vPlainFaults.empty()) << vPlainFaults.front();
    EXPECT_TRUE(vResavedFaults.empty()) << vResavedFaults.front();
    ASSERT_FALSE(vPlain.empty());
    EXPECT_EQ(vPlain, vResaved);
    // The build wrote the same file.
    EXPECT_EQ(TestSupport::ReadBytes(SKARROW_BINARY_DIR "/run/Scenes/Britain_MS_00.vscene"), vPlain);
}

TEST_F(CGameSceneWriterTest, FaultsOfTheGamesElementsNameTheirLine)
{
    std::vector<std::string> vFaults;
    Write("<Scene>\n<WayPoint name=\"W\" groups=\"A//B\"/>\n<Camera attach=\"300\"/>\n<Particles/>\n"
          "<Airport><Hangar/><Runway start=\"0 0 0\"/></Airport>\n<Terrain centre=\"1 2 3\"/>\n"
          "<FlakZone guns=\"x\"/></Scene>",
          vFaults);
    const std::vector<std::string> vExpected = {
        "Mission.xml:2: <WayPoint>: groups=\"A//B\" names an empty group",
        "Mission.xml:3: <Camera>: attach and spare are bytes from 0 to 255",
        "Mission.xml:4: <Particles>: a particle emitter needs its effect type",
        "Mission.xml:5: <Hangar>: an airport holds only <Runway> elements",
        "Mission.xml:5: <Runway>: a runway needs its start and end",
        "Mission.xml:6: <Terrain>: a terrain needs its name (its file name without \".xml\")",
        "Mission.xml:6: <Terrain>: centre=\"1 2 3\" is not two numbers",
        "Mission.xml:7: <FlakZone>: guns=\"x\": 'x' is not a number"};
    EXPECT_EQ(vFaults, vExpected);
}

TEST_F(CGameSceneWriterTest, ARendererNodesComponentIsWrittenWithItsVariablesAndTheirDefaults)
{
    std::vector<std::string> vFaults;
    const std::vector<uint8_t> vBytes =
        Write("<Scene>\n<CPostProcessScattering node=\"2\" m_fFogRangeNear=\"4500\" m_iBluuStepMode=\"Precise\"/>\n"
              "<CPostProcessScattering node=\"17\" m_vTintColor=\"1,2\" m_bBluuActive=\"maybe\"/>\n</Scene>",
              vFaults);
    const std::vector<std::string> vExpected = {
        "Mission.xml:3: <CPostProcessScattering>: node 17 is not a renderer node from 1 to 16",
        "Mission.xml:3: <CPostProcessScattering>: m_bBluuActive \"maybe\" is not a value of the variable",
        "Mission.xml:3: <CPostProcessScattering>: m_vTintColor \"1,2\" is not a value of the variable"};
    EXPECT_EQ(vFaults, vExpected);

    // The first element alone: its record, read back, holds its values and the defaults.
    vFaults.clear();
    const std::vector<uint8_t> vGood =
        Write("<Scene><CPostProcessScattering node=\"2\" m_fFogRangeNear=\"4500\" m_iBluuStepMode=\"Precise\"/></Scene>",
              vFaults);
    ASSERT_TRUE(vFaults.empty()) << vFaults.front();
    CPostProcessScattering expected;
    // Every variable is first set from its declared default, and the two given values follow; the
    // other way round the defaults would wipe them out.
    for (int i = 0; i < expected.GetVariableCount(); ++i)
        expected.SetVariable(expected.GetVariableAt(i)->GetName(), expected.GetVariableAt(i)->GetDefaultValue().c_str());
    expected.SetVariable("m_fFogRangeNear", "4500");
    expected.SetVariable("m_iBluuStepMode", "Precise");
    // The slot is the number of the node attribute, unshifted: node="2" is slot 2.
    expected.SetOwnerSlot(2);
    VArchive record;
    record.WriteObject(&expected);
    const std::vector<uint8_t>& vRecord = record.GetBytes();
    // The record must appear as one unbroken run of bytes, so a single differing variable fails
    // the test, while its place in the scene is left open.
    EXPECT_NE(std::search(vGood.begin(), vGood.end(), vRecord.begin(), vRecord.end()), vGood.end())
        << "the scene holds the component's record";
}
