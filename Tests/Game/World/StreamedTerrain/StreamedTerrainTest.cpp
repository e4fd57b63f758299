/*
 * Runs the streamed terrain end to end on small files written to a temporary folder: reading the
 * tables, loading meshes and materials when a node is first seen, counting their memory, and
 * evicting old meshes. Most tests describe a terrain, encode it, perhaps damage it, and then drive
 * a loader or a CVorennaTerrain through Draw and Update. Draw loads what the view sees, and the
 * next Update adds it to the loaded lists and the memory total, so the order of the two matters.
 * Two further tests cover the switch of surface effects by distance and the memory line on the
 * debug console.
 */
#include "Game/World/StreamedTerrain/TerrainEffectSet.h"
#include "Game/World/StreamedTerrain/VorennaTerrain.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugScreenConsole.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Scene/VisMatrix3x3.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisError.h"
#include "Tests/Game/World/StreamedTerrain/StreamedTerrainFiles.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
using StreamedTerrainFiles::SMaterial;
using StreamedTerrainFiles::SMesh;
using StreamedTerrainFiles::STerrain;

// A camera 1000 units west of the terrain's middle looking east along +x.
class CStreamedTerrainTestView : public IVorennaTerrainView
{
public:
    // The default matrix keeps the view along +x, so moving m_fX past the nodes is enough to put
    // them behind the camera.
    void GetCamera(VisVector_cl& vPosition, VisMatrix3x3_cl& mRotation, float& fFovX, float& fFovY) const override
    {
        vPosition = VisVector_cl(m_fX, 0.0f, 100.0f);
        mRotation = VisMatrix3x3_cl();
        fFovX = 90.0f;
        fFovY = 60.0f;
    }
    // Both callbacks add to one string, so a test can check that they came once each and in order:
    // "begin end".
    void OnBeginView() override { m_Calls += "begin "; }
    void OnEndView() override { m_Calls += "end"; }
    float m_fX = -1000.0f;
    std::string m_Calls;
};

// Two materials (the first with a texture and an effect), two nodes in front of the camera.
STerrain StreamedTerrainSample()
{
    STerrain terrain;
    // The first library has no name on purpose: it must keep its slot, so that the second stays at
    // index 1.
    terrain.m_Libraries = {"", "Shaders/Terrain.ShaderLib"};
    SMaterial textured;
    textured.m_asStrings[0] = "Textures/Ground.dds";
    textured.m_asStrings[3] = "GroundEffect";
    textured.m_asStrings[4] = "Tiling=4";
    terrain.m_Materials = {textured, SMaterial()};
    SMesh first;
    first.m_iMeshIndex = 0;
    first.m_afMin[0] = 100.0f;
    first.m_afMax[0] = 300.0f;
    first.m_iMaterial = 0;
    // Copied after the bounds are set, so both nodes fill the same box, x from 100 to 300, and are
    // seen or missed together.
    SMesh second = first;
    second.m_iMeshIndex = 1;
    second.m_iMaterial = 1;
    second.m_iVertices = 4;
    second.m_Indices = {0, 1, 2, 2, 3, 0};
    terrain.m_Meshes = {first, second};
    return terrain;
}

// Three nodes of 49152 vertices each: 3 x 64 x 49152 bytes = 9 MiB exactly.
STerrain StreamedTerrainNineMiB()
{
    STerrain terrain = StreamedTerrainSample();
    terrain.m_Meshes.resize(3, terrain.m_Meshes[0]);
    for (int32_t i = 0; i < 3; ++i)
    {
        terrain.m_Meshes[static_cast<size_t>(i)].m_iMeshIndex = i;
        // At 64 counted bytes a vertex, 49152 vertices come to 3145728 bytes, which is 3 MiB a
        // mesh.
        terrain.m_Meshes[static_cast<size_t>(i)].m_iVertices = 49152;
        // Indices count 4 bytes each towards the memory, so they are left out to hit 9 MiB
        // exactly. An empty list still passes as whole triangles.
        terrain.m_Meshes[static_cast<size_t>(i)].m_Indices.clear();
    }
    return terrain;
}

class CStreamedTerrainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vision::Error.SetOutput(false, false);
        m_Folder.WriteText("Shaders/Terrain.ShaderLib", "effect GroundEffect\npixel Tiling\n");
        // These two effects are the ones the effect set puts on surfaces for full and low detail.
        // GroundEffect comes from the other library, which the sample terrain names itself.
        m_Folder.WriteText("Shaders/VorennaShaders.ShaderLib",
                           "effect TerrainEffect\npixel Tiling\neffect TerrainEffectLoDetail\npixel Tiling\n");
        // The tests use relative names such as Terrain/t.meshes, which are found through this
        // directory. The list is global, so TearDown empties it again.
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.String().c_str()));
    }
    void TearDown() override { Vision::File.RemoveAllDataDirectories(); }

    // Encodes and writes both files under fixed names, replacing those of an earlier call.
    void Write(const STerrain& terrain)
    {
        std::vector<uint8_t> materials, meshes;
        StreamedTerrainFiles::Encode(terrain, materials, meshes);
        m_Folder.Write("Terrain/t.materials", materials);
        m_Folder.Write("Terrain/t.meshes", meshes);
    }

    TestSupport::CTemporaryFolder m_Folder{"streamedterrain"};
};
} // namespace

TEST_F(CStreamedTerrainTest, TheTablesAreReadBigEndianAndMeshesFollowMaterialsInOneIndexSpace)
{
    Write(StreamedTerrainSample());
    CVorennaTerrainLoaderWin32 loader;
    ASSERT_TRUE(loader.Load("Terrain/t.materials", "Terrain/t.meshes"));
    // Had the bytes been taken in the wrong order, these bounds would not come out as the values
    // written.
    EXPECT_FLOAT_EQ(loader.GetBounds().m_vMin.x, -1000.0f);
    EXPECT_FLOAT_EQ(loader.GetBounds().m_vMax.z, 500.0f);
    ASSERT_EQ(loader.GetMaterialCount(), 2);
    ASSERT_EQ(loader.GetMeshCount(), 2);
    ASSERT_EQ(loader.GetNodeCount(), 2);
    EXPECT_EQ(loader.GetNodeMeshIndex(1), 1);
    EXPECT_EQ(loader.GetNodeMaterialIndex(1), 1);
    EXPECT_FLOAT_EQ(loader.GetNodeBounds(0).m_vMax.x, 300.0f);
    EXPECT_EQ(loader.GetShaderLibraryCount(), 2);
    EXPECT_EQ(loader.GetShaderLibrary(0), nullptr) << "an empty name leaves its slot empty";
    EXPECT_NE(loader.GetShaderLibrary(1), nullptr);
    EXPECT_EQ(loader.GetMaterial(1)->GetResourceIndex(), 1);
    EXPECT_EQ(loader.GetMesh(0)->GetResourceIndex(), 2) << "mesh i has index M + i";
    // An index past either end gives null instead of a neighbour's resource.
    EXPECT_EQ(loader.GetMesh(2), nullptr);
    EXPECT_EQ(loader.GetMaterial(-1), nullptr);

    loader.LoadResource(2); // index M: mesh 0
    // Only the resource asked for is loaded: its neighbours in the shared index space, the other
    // mesh and the last material, stay as they were.
    EXPECT_TRUE(loader.GetMesh(0)->IsLoaded());
    EXPECT_FALSE(loader.GetMesh(1)->IsLoaded());
    EXPECT_FALSE(loader.GetMaterial(1)->IsLoaded());
    loader.LoadResource(1); // index M - 1: material M - 1
    EXPECT_TRUE(loader.GetMaterial(1)->IsLoaded());
    EXPECT_FALSE(loader.GetMaterial(0)->IsLoaded());

    // The mesh's 32-byte vertices: position, normal, then u and v; 4 bytes an index, 64 a vertex.
    const CVorennaTerrainMeshWin32* pMesh = static_cast<CVorennaTerrainMeshWin32*>(loader.GetMesh(0));
    ASSERT_NE(pMesh->GetMeshBuffer(), nullptr);
    EXPECT_EQ(pMesh->GetVertexCount(), 3);
    EXPECT_EQ(pMesh->GetIndexCount(), 3);
    // 12 bytes of indices and 192 of vertices, 204 together. The 64 a vertex is the size used for
    // the memory budget, not the 32 bytes held in the buffer checked below.
    EXPECT_EQ(pMesh->GetMemorySize(), 4u * 3u + 64u * 3u);
    const std::vector<uint8_t>& bytes = pMesh->GetMeshBuffer()->GetWrittenVertexBytes();
    ASSERT_EQ(bytes.size(), 3u * 32u);
    float af[8];
    // The third vertex, at byte 64, since its values differ from one another and a shifted read
    // would show.
    std::memcpy(af, bytes.data() + 2 * 32, sizeof af);
    // For v = 2 the file has (2, 4, 6), then u and v, then the normal. The buffer has the normal
    // before u and v, so this checks the reordering as well.
    const float afExpected[8] = {2.0f, 4.0f, 6.0f, 0.0f, 0.0f, 1.0f, 2.0f, -2.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(af[i], afExpected[i]) << i;
}

TEST_F(CStreamedTerrainTest, AMaterialLoadsItsTexturesAndTechniqueAndAnEmptyEffectNameGivesNone)
{
    // The file exists but holds no image. The checks on this material are therefore about its
    // technique and not its texture.
    m_Folder.WriteText("Textures/Ground.dds", "not a texture");
    Write(StreamedTerrainSample());
    CVorennaTerrainLoaderWin32 loader;
    ASSERT_TRUE(loader.Load("Terrain/t.materials", "Terrain/t.meshes"));
    loader.GetMaterial(0)->RequestLoad();
    loader.GetMaterial(1)->RequestLoad();
    const auto* pTextured = static_cast<CVorennaTerrainMaterialWin32*>(loader.GetMaterial(0));
    const auto* pPlain = static_cast<CVorennaTerrainMaterialWin32*>(loader.GetMaterial(1));
    EXPECT_NE(pTextured->GetTechnique(), nullptr);
    // An empty effect name is a valid material without a technique, not a failed load, so the
    // material still counts as loaded below.
    EXPECT_EQ(pPlain->GetTechnique(), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pPlain->GetTexture(i), nullptr);
    EXPECT_TRUE(pPlain->IsLoaded());
    EXPECT_FALSE(pPlain->IsDrawnLate());
}

TEST_F(CStreamedTerrainTest, DamagedFilesAreRefusedWholeAndDamagedRecordsLoadNothing)
{
    // Damage comes in two steps: one function changes the description before it is encoded, the
    // other changes the finished bytes, for faults that the description cannot express.
    struct SCase
    {
        const char* szWhat;
        std::function<void(STerrain&)> damage;
        std::function<void(std::vector<uint8_t>& materials, std::vector<uint8_t>& meshes)> cut;
        bool bLoads;        // the files' tables are taken
        // Null where the case expects no particular report; the text is then not checked.
        const char* szReport;
    };
    const std::string sLong(1024, 'x');
    // Limits are tried from both sides where they are exact: a library name of 511 loads and one
    // of 512 is refused. The headers are cut to 60 of 64 and 31 of 32 bytes. Byte 32 + 8 is the
    // top byte of node 1's offset, so 0x7F there points about two billion bytes into the file. A
    // minimum x of 5000 lies above the maximum of 1000.
    const SCase aCases[] = {
        {"sound", [](STerrain&) {}, nullptr, true, nullptr},
        {"materials header cut", [](STerrain&) {}, [](auto& m, auto&) { m.resize(60); }, false, "shorter than its header"},
        {"meshes header cut", [](STerrain&) {}, [](auto&, auto& s) { s.resize(31); }, false, "shorter than its header"},
        {"node count past the table", [](STerrain& t) { t.m_iNodeCount = 1000; }, nullptr, false, "mesh table"},
        {"negative material count", [](STerrain& t) { t.m_iMaterialCount = -5; }, nullptr, false, "out of range"},
        {"huge material count", [](STerrain& t) { t.m_iMaterialCount = 0x7FFFFFFF; }, nullptr, false, "out of range"},
        {"library count past the file", [](STerrain& t) { t.m_iLibraryCount = 100; }, nullptr, false, "shader library"},
        {"table offset past the file", [](STerrain& t) { t.m_iTableOffset = 0x100000; }, nullptr, false, "material table"},
        {"negative table offset", [](STerrain& t) { t.m_iTableOffset = -8; }, nullptr, false, "material table"},
        {"library name of 512", [](STerrain& t) { t.m_Libraries[1] = std::string(512, 'L'); }, nullptr, false, "too long"},
        {"library name of 511", [](STerrain& t) { t.m_Libraries[1] = std::string(511, 'L'); }, nullptr, true, nullptr},
        {"mesh record past the file", [](STerrain&) {}, [](auto&, auto& s) { s[32 + 8 + 0] = 0x7F; }, false, "mesh record"},
        {"NaN bounds", [](STerrain& t) { t.m_afMax[1] = std::nanf(""); }, nullptr, false, "bounds"},
        {"bounds inside out", [](STerrain& t) { t.m_afMin[0] = 5000.0f; }, nullptr, false, "bounds"},
    };
    for (const SCase& c : aCases)
    {
        STerrain terrain = StreamedTerrainSample();
        c.damage(terrain);
        std::vector<uint8_t> materials, meshes;
        StreamedTerrainFiles::Encode(terrain, materials, meshes);
        // A case given nullptr here has an empty function, which tests false and must not be
        // called.
        if (c.cut)
            c.cut(materials, meshes);
        m_Folder.Write("Terrain/t.materials", materials);
        m_Folder.Write("Terrain/t.meshes", meshes);
        // The capture has to exist before the terrain, because the files are read and reported on
        // in its constructor.
        CReportCapture reports;
        CVorennaTerrain streamed("Terrain/t.materials", "Terrain/t.meshes");
        // A damaged table refuses the whole file: the counts are 0, not the number of records
        // before the damage.
        EXPECT_EQ(streamed.GetNodeCount(), c.bLoads ? 2 : 0) << c.szWhat;
        EXPECT_EQ(streamed.GetLoader().GetMaterialCount(), c.bLoads ? 2 : 0) << c.szWhat;
        if (c.szReport)
        {
            EXPECT_TRUE(reports.Contains(c.szReport)) << c.szWhat;
        }
        CStreamedTerrainTestView view;
        streamed.Draw(view);
        // An empty terrain still opens and closes the view, so a view can rely on the pair.
        EXPECT_EQ(view.m_Calls, "begin end") << c.szWhat;
        EXPECT_EQ(streamed.GetDrawnNodeCount(), c.bLoads ? 2 : 0) << c.szWhat;
    }
}

TEST_F(CStreamedTerrainTest, ARecordThatDoesNotHoldWhatItStatesLoadsEmptyOnceAndDrawsNothing)
{
    struct SCase
    {
        const char* szWhat;
        std::function<void(STerrain&)> damage;
        const char* szReport;
    };
    // Here the tables are sound and one record is not, so both nodes exist and the fault appears
    // on loading. Index 3 is one past the vertices 0 to 2, and 60000 stated vertices of 44 bytes
    // need far more than the file has. With -1 vertices the count goes out negative, as
    // m_iStatedVertices is unset.
    const SCase aCases[] = {
        {"index past the vertices", [](STerrain& t) { t.m_Meshes[0].m_Indices = {0, 1, 3}; }, "names no vertex"},
        {"indices not whole triangles", [](STerrain& t) { t.m_Meshes[0].m_Indices = {0, 1}; }, "whole triangles"},
        {"vertex count past the file", [](STerrain& t) { t.m_Meshes[1].m_iStatedVertices = 60000; }, "vertex count"},
        {"vertex count negative", [](STerrain& t) { t.m_Meshes[0].m_iVertices = -1; }, "vertex count"},
        {"a texture name of 1024", [](STerrain& t) { t.m_Materials[0].m_asStrings[0] = std::string(1024, 't'); },
         "too long"},
    };
    for (const SCase& c : aCases)
    {
        STerrain terrain = StreamedTerrainSample();
        c.damage(terrain);
        std::vector<uint8_t> materials, meshes;
        StreamedTerrainFiles::Encode(terrain, materials, meshes);
        m_Folder.Write("Terrain/t.materials", materials);
        m_Folder.Write("Terrain/t.meshes", meshes);
        CReportCapture reports;
        CVorennaTerrain streamed("Terrain/t.materials", "Terrain/t.meshes");
        ASSERT_EQ(streamed.GetNodeCount(), 2) << c.szWhat;
        CStreamedTerrainTestView view;
        streamed.Draw(view);
        // The second draw would read the record again, and report again, if a failed load were not
        // remembered.
        streamed.Draw(view);
        EXPECT_TRUE(reports.Contains(c.szReport)) << c.szWhat;
        EXPECT_EQ(reports.Count(), 1u) << c.szWhat << ": read once, not every frame";
        // The last case damages a material, so its mesh must load as usual; the others damage a
        // mesh.
        const bool bMaterial = std::string(c.szWhat) == "a texture name of 1024";
        const bool bSecond = std::string(c.szWhat) == "vertex count past the file";
        // The stated vertex count is damaged in the second mesh, the other mesh cases in the
        // first.
        const auto* pMesh = static_cast<CVorennaTerrainMeshWin32*>(streamed.GetLoader().GetMesh(bSecond ? 1 : 0));
        // A damaged mesh counts as loaded but has no buffer and no memory, which is what stops it
        // from being read every frame.
        EXPECT_TRUE(pMesh->IsLoaded());
        EXPECT_EQ(pMesh->GetMeshBuffer() == nullptr, !bMaterial) << c.szWhat;
        EXPECT_EQ(pMesh->GetMemorySize(), bMaterial ? 4u * 3u + 64u * 3u : 0u) << c.szWhat;
    }
}

TEST_F(CStreamedTerrainTest, ANodeNamingNoMeshOrMaterialDrawsNothingAndAMissingFileGivesAnEmptyTerrain)
{
    STerrain terrain = StreamedTerrainSample();
    // Mesh 7 is past the two in the file, and material -1 is below the range. Both are accepted in
    // the tables and become null pointers on their nodes.
    terrain.m_Meshes[0].m_iMeshIndex = 7;
    terrain.m_Meshes[1].m_iMaterial = -1;
    Write(terrain);
    CVorennaTerrain streamed("Terrain/t.materials", "Terrain/t.meshes");
    ASSERT_EQ(streamed.GetNodeCount(), 2);
    EXPECT_EQ(streamed.GetNode(0)->GetMesh(), nullptr);
    EXPECT_EQ(streamed.GetNode(1)->GetMaterial(), nullptr);
    CStreamedTerrainTestView view;
    streamed.Draw(view);
    EXPECT_EQ(streamed.GetDrawnNodeCount(), 0);
    // Called directly, past the checks that Draw on the terrain makes, to show that a node without
    // its mesh or material can take these calls.
    streamed.GetNode(0)->Draw();
    streamed.GetNode(1)->Begin();
    streamed.GetNode(1)->End();

    CReportCapture reports;
    CVorennaTerrain missing("Terrain/none.materials", "Terrain/t.meshes");
    EXPECT_EQ(missing.GetNodeCount(), 0);
    EXPECT_TRUE(reports.Contains("missing"));
    // A terrain whose file was not found stays usable: the owner may go on drawing and updating
    // it.
    missing.Draw(view);
    missing.Update(10.0f);
}

TEST_F(CStreamedTerrainTest, DrawingLoadsOnFirstSightAndTheUpdateCountsWhatWasLoaded)
{
    Write(StreamedTerrainSample());
    CVorennaTerrain streamed("Terrain/t.materials", "Terrain/t.meshes");
    CStreamedTerrainTestView view;
    // The nodes end at x = 300 and the camera looks along +x from 2000, so both are behind it and
    // nothing is loaded.
    view.m_fX = 2000.0f; // looking away from the nodes
    streamed.Draw(view);
    EXPECT_EQ(streamed.GetDrawnNodeCount(), 0);
    EXPECT_FALSE(streamed.GetLoader().GetMesh(0)->IsLoaded());
    view.m_fX = -1000.0f;
    streamed.Draw(view);
    EXPECT_EQ(streamed.GetDrawnNodeCount(), 2);
    EXPECT_TRUE(streamed.GetLoader().GetMesh(1)->IsLoaded());
    // Draw puts fresh meshes on a separate list, which Update empties into the loaded list and the
    // memory total.
    EXPECT_EQ(streamed.GetNewlyLoadedMeshes().size(), 2u);
    EXPECT_EQ(streamed.GetMeshMemory(), 0u) << "counted from the next update";
    streamed.Update(0.1f);
    EXPECT_TRUE(streamed.GetNewlyLoadedMeshes().empty());
    EXPECT_EQ(streamed.GetLoadedMeshes().size(), 2u);
    EXPECT_EQ(streamed.GetLoadedMaterials().size(), 2u);
    // 12 + 192 = 204 bytes for the first mesh and 24 + 256 = 280 for the second, 484 together.
    EXPECT_EQ(streamed.GetMeshMemory(), (4u * 3u + 64u * 3u) + (4u * 6u + 64u * 4u));
    streamed.Draw(view);
    EXPECT_TRUE(streamed.GetNewlyLoadedMeshes().empty()) << "loaded once";
}

TEST_F(CStreamedTerrainTest, EvictionRunsFromExactlyNineMiBAfterMoreThanFiveSecondsOldestByTheAgeRule)
{
    Write(StreamedTerrainNineMiB());
    CVorennaTerrain streamed("Terrain/t.materials", "Terrain/t.meshes");
    ASSERT_EQ(streamed.GetNodeCount(), 3);
    CStreamedTerrainTestView view;
    streamed.Draw(view);
    // This adds the new meshes to the total. Half a second is below the five that start an
    // eviction check, so the checks here come from the direct EvictMeshes calls.
    streamed.Update(0.5f);
    ASSERT_EQ(streamed.GetMeshMemory(), 9u * 1024u * 1024u);
    const std::vector<CVorennaTerrainMesh*> meshes = streamed.GetLoadedMeshes();
    ASSERT_EQ(meshes.size(), 3u);
    // Ages are counted in frames before this one and turned into seconds by the dt passed to
    // EvictMeshes.
    const uint32_t uNow = VorennaTerrainFrameCounter();

    // Seen within the last 2 s (frames x dt): nothing goes, the total stays at 9 MiB.
    for (CVorennaTerrainMesh* pMesh : meshes)
        pMesh->SetLastUseFrame(uNow - 20);
    // 20 frames x 0.1 s = 2 s, which is not more than 2 s, so nothing qualifies even though the
    // total has reached the limit.
    streamed.EvictMeshes(0.1f);
    EXPECT_EQ(streamed.GetMeshMemory(), 9u * 1024u * 1024u);

    // The oldest above 2 s goes, and then the total is below 9 MiB.
    meshes[0]->SetLastUseFrame(uNow - 25); // 2.5 s
    meshes[1]->SetLastUseFrame(uNow - 40); // 4 s
    // Mesh 1, 4 s old, goes before mesh 0 at 2.5 s. That leaves 6 MiB, below the limit, so mesh 0
    // stays although it too is older than 2 s.
    streamed.EvictMeshes(0.1f);
    EXPECT_EQ(streamed.GetMeshMemory(), 6u * 1024u * 1024u);
    EXPECT_FALSE(meshes[1]->IsLoaded());
    EXPECT_TRUE(meshes[0]->IsLoaded());

    // Back at 9 MiB with two meshes older than 5 s: the first in list order goes, whatever the ages.
    streamed.Draw(view);
    streamed.Update(0.5f);
    ASSERT_EQ(streamed.GetMeshMemory(), 9u * 1024u * 1024u);
    // Read afresh, because a mesh was evicted and loaded again and the earlier copy need not match
    // the list's present order.
    const std::vector<CVorennaTerrainMesh*> order = streamed.GetLoadedMeshes();
    const uint32_t uLater = VorennaTerrainFrameCounter();
    order[0]->SetLastUseFrame(uLater - 60);  // 6 s
    order[1]->SetLastUseFrame(uLater - 90);  // 9 s
    order[2]->SetLastUseFrame(uLater);
    streamed.EvictMeshes(0.1f);
    // The 6 s mesh goes and the 9 s one stays: above 5 s the position in the list decides. One
    // eviction again brings the total under the limit.
    EXPECT_FALSE(order[0]->IsLoaded());
    EXPECT_TRUE(order[1]->IsLoaded());

    // An evicted mesh is loaded again when its node is seen.
    streamed.Draw(view);
    EXPECT_TRUE(order[0]->IsLoaded());
}

TEST_F(CStreamedTerrainTest, TheEvictionCheckWaitsForMoreThanFiveSecondsOfFrameTime)
{
    Write(StreamedTerrainNineMiB());
    CVorennaTerrain streamed("Terrain/t.materials", "Terrain/t.meshes");
    CStreamedTerrainTestView view;
    streamed.Draw(view);
    streamed.Update(2.5f);
    // Makes the meshes old enough to go at once, so that the timer alone holds them back.
    for (CVorennaTerrainMesh* pMesh : streamed.GetLoadedMeshes())
        pMesh->SetLastUseFrame(VorennaTerrainFrameCounter() - 1000);
    streamed.Update(2.5f); // exactly 5 s: no check
    EXPECT_FLOAT_EQ(streamed.GetSecondsSinceCheck(), 5.0f);
    EXPECT_EQ(streamed.GetMeshMemory(), 9u * 1024u * 1024u);
    // 5.25 s is more than 5, so the check runs, restarts the timer from zero and evicts one mesh:
    // 9 - 3 = 6 MiB is below the limit.
    streamed.Update(0.25f);
    EXPECT_FLOAT_EQ(streamed.GetSecondsSinceCheck(), 0.0f);
    EXPECT_EQ(streamed.GetMeshMemory(), 6u * 1024u * 1024u);
}

TEST_F(CStreamedTerrainTest, TheEffectSetSwitchesEverySurfaceOnlyWhenTheSideOf1100Changes)
{
    VisSurface_cl first, second;
    VSmartPtr<VShaderEffectLib> spLibrary = Vision::Shaders.LoadShaderLibrary("Shaders/Terrain.ShaderLib");
    VSmartPtr<VCompiledEffect> spOwn = Vision::Shaders.CreateEffect("GroundEffect", "Tiling=8");
    // The first surface has an effect with parameters of its own, the second has none, so both
    // starting points are covered.
    first.SetEffect(spOwn);
    CTerrainEffectSet set;
    set.AddSurface(&first);
    set.AddSurface(&second);
    ASSERT_NE(set.GetLowDetailEffect(0), nullptr);
    // Each surface gets its own pair of effects, built with the parameters it had when it was
    // added.
    EXPECT_EQ(set.GetFullDetailEffect(0)->GetParams(), "Tiling=8");
    EXPECT_EQ(set.GetFullDetailEffect(1)->GetParams(), "") << "a surface without a technique has no parameters";

    set.UpdateDetail(1099.0f);
    EXPECT_EQ(first.GetEffectName(), "GroundEffect") << "the first call below 1100 sets nothing";
    // The limit itself belongs to the low-detail side: 1099 is near, 1100 is far.
    set.UpdateDetail(1100.0f);
    EXPECT_TRUE(set.IsLowDetail());
    EXPECT_EQ(first.GetEffectName(), "TerrainEffectLoDetail");
    EXPECT_EQ(second.GetEffectName(), "TerrainEffectLoDetail");
    // Puts a foreign effect on the surface, so that a needless second switch would overwrite it
    // and be seen.
    first.SetEffect(spOwn);
    set.UpdateDetail(5000.0f);
    EXPECT_EQ(first.GetEffectName(), "GroundEffect") << "the same side again changes nothing";
    set.UpdateDetail(1099.9f);
    EXPECT_FALSE(set.IsLowDetail());
    // Coming back gives the set's full-detail effect, not the GroundEffect the surface had at
    // first; the parameters are carried over.
    EXPECT_EQ(first.GetEffectName(), "TerrainEffect");
    EXPECT_EQ(first.GetEffectParams(), "Tiling=8");
}

namespace
{
// The engine object with a scene manager that shows the debug console.
class CConsoleEngine : public ManagerTestSupport::CTestEngine
{
public:
    // Hands out the member below, so the test can put a console into the same scene manager that
    // the terrain finds through the engine.
    COrvexSceneManager* GetSceneManager() override { return &m_Scenes; }
    COrvexSceneManager m_Scenes;
};
} // namespace

// Each update puts the meshes' memory on the engine layer's debug console, when there is one:
// printed when it changes and again before the console lets the last print go, never filling
// the console with the same size every frame.
TEST_F(CStreamedTerrainTest, TheMeshesSizeShowsOnTheDebugConsoleWhenItChangesAndBeforeItLeaves)
{
    STerrain terrain = StreamedTerrainNineMiB();
    for (auto& mesh : terrain.m_Meshes)
        mesh.m_iVertices = 1024; // 64 KB each
    Write(terrain);
    CVorennaTerrain streamed("Terrain/t.materials", "Terrain/t.meshes");
    // Neither this update nor the next has anywhere to print, and neither may count as having
    // shown the size: the first step below still expects a line.
    streamed.Update(0.1f); // no engine object: nothing shown anywhere
    CConsoleEngine engine;
    streamed.Update(0.1f); // no console
    auto* pConsole = new CSceneDebugScreenConsole;
    engine.m_Scenes.SetDebugScreenConsole(pConsole);
    CStreamedTerrainTestView view;
    // m_iShown is the number of lines on the console after the step, so a repeated number means
    // that nothing was printed.
    struct SStep
    {
        const char* m_szWhat;
        bool m_bDraw;
        float m_fDt;
        int32_t m_iShown;
        const char16_t* m_szLast;
    };
    // The 192 KB line is printed in the third step. Then 5.7 s pass without a new one, and 0.3 s
    // more make 6 s and bring the repeat, which restarts the wait.
    const SStep aSteps[] = {{"the first update", false, 0.1f, 1, u"Meshes size 0 KB"},
                            {"the same size", false, 0.1f, 1, u"Meshes size 0 KB"},
                            {"three meshes loaded", true, 0.1f, 2, u"Meshes size 192 KB"},
                            {"the same size for 5.7 s", false, 5.7f, 2, u"Meshes size 192 KB"},
                            {"6 s after the last print", false, 0.3f, 3, u"Meshes size 192 KB"},
                            {"then the same size again", false, 0.1f, 3, u"Meshes size 192 KB"}};
    for (const SStep& step : aSteps)
    {
        SCOPED_TRACE(step.m_szWhat);
        if (step.m_bDraw)
            streamed.Draw(view);
        streamed.Update(step.m_fDt);
        pConsole->Update(0.0f); // writes the lines
        // Stops the test on a wrong count, because the next line uses it as an index.
        ASSERT_EQ(pConsole->GetShownCount(), step.m_iShown);
        EXPECT_EQ(std::u16string(pConsole->GetLineText(step.m_iShown - 1)), step.m_szLast);
    }
    // A console that comes back shows the size at once, unchanged as it is.
    engine.m_Scenes.SetDebugScreenConsole(nullptr);
    // This update finds no console, and that makes the terrain forget what it last printed. The
    // new console therefore gets the unchanged 192 KB at its first update, without the 6 s wait.
    streamed.Update(0.1f);
    pConsole = new CSceneDebugScreenConsole;
    engine.m_Scenes.SetDebugScreenConsole(pConsole);
    streamed.Update(0.1f);
    pConsole->Update(0.0f);
    ASSERT_EQ(pConsole->GetShownCount(), 1);
    EXPECT_EQ(std::u16string(pConsole->GetLineText(0)), u"Meshes size 192 KB");
}
