/*
 * Checks the tree collision map in both directions: from a file's bytes to cells and canopy
 * density, and from trees back to those bytes. The reading tests write a small hand-made file into
 * a temporary folder that is registered as a data directory, then construct a map, which loads the
 * file in its constructor; the file must therefore be written first. The building tests encode
 * trees, either listed by hand or planted in an engine terrain, and check the bytes or load them
 * again. Data directories and terrain sectors are global engine state, so they are removed again
 * after use.
 */
#include "Game/World/TreeMaps/TreeCollisionMap.h"

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// This name and the file path below belong together: the map drops the last eleven characters,
// "Terrain.vtc", and puts the rest between the folder and "TreeMap". Change one and the map no
// longer finds the file.
constexpr const char* kTreeMapTestTerrain = "Britain_MS_01/Terrain.vtc";
constexpr const char* kTreeMapTestFile = "TreeCollisionMaps/Britain_MS_01/TreeMap";

// A map file of a grid side: the header, then rows of zeros with the given cells set.
struct STreeMapTestCell
{
    // The class must be 0 to 3; a larger one would spill into the next cell's bits.
    int x, y, iClass;
};

// The side must be a multiple of 4, as each byte holds four cells of a row: a side of 64 gives 2 +
// 64 x 16 = 1026 bytes. The header is the lowest canopy height, then the highest.
std::vector<uint8_t> TreeMapTestFile(int n, uint8_t uMin, uint8_t uMax, const std::vector<STreeMapTestCell>& cells)
{
    std::vector<uint8_t> bytes(2 + static_cast<size_t>(n) * static_cast<size_t>(n / 4), 0);
    bytes[0] = uMin;
    bytes[1] = uMax;
    for (const STreeMapTestCell& cell : cells)
    {
        uint8_t& b = bytes[2 + static_cast<size_t>(cell.y) * static_cast<size_t>(n / 4) + static_cast<size_t>(cell.x / 4)];
        const int c = cell.x % 4;
        // The two bits of a class are stored swapped, its low bit in the upper place of the pair.
        // Class 1 at x = 1 sets bit 3 (0x08), class 2 there sets bit 2 (0x04). The OR keeps the
        // other cells of the byte.
        b = static_cast<uint8_t>(b | ((cell.iClass & 1) << (2 * c + 1)) | ((cell.iClass >> 1) << (2 * c)));
    }
    return bytes;
}

// With the ground at 0 a canopy's height is just the scaled height of its model.
float TreeMapTestFlatGround(float, float) { return 0.0f; }

class CTreeCollisionMapTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.String().c_str())); }
    void TearDown() override { Vision::File.RemoveAllDataDirectories(); }

    TestSupport::CTemporaryFolder m_Folder{"treemap"};
};
} // namespace

TEST(TreeCollisionMapName, TheTerrainNameLosesOneLeadingSeparatorAndItsLastElevenCharacters)
{
    struct SCase
    {
        const char* szTerrain;
        const char* szExpected; // null: no map
    };
    // The length is checked after the separator is dropped: "/errain.vtc" has eleven characters
    // but only ten are left, so it gives no map. Two leading slashes lose one, while two leading
    // backslashes both stay.
    const SCase aCases[] = {
        {"Britain_MS_01/Terrain.vtc", "TreeCollisionMaps/Britain_MS_01/TreeMap"},
        {"/Britain_MS_01/Terrain.vtc", "TreeCollisionMaps/Britain_MS_01/TreeMap"},
        {"\\Britain_MS_01\\Terrain.vtc", "TreeCollisionMaps/Britain_MS_01\\TreeMap"},
        {"//Maps/Terrain.vtc", "TreeCollisionMaps//Maps/TreeMap"},
        {"\\\\Server\\Terrain.vtc", "TreeCollisionMaps/\\\\Server\\TreeMap"},
        {"Terrain.vtc", "TreeCollisionMaps/TreeMap"},
        {"/Terrain.vtc", "TreeCollisionMaps/TreeMap"},
        {"errain.vtc", nullptr},
        {"/errain.vtc", nullptr},
        {"", nullptr},
    };
    for (const SCase& c : aCases)
    {
        // A refused name must leave the output string as it was, which this marker shows.
        std::string sName = "unchanged";
        EXPECT_EQ(CTreeCollisionMap::MakeFileName(c.szTerrain, sName), c.szExpected != nullptr) << c.szTerrain;
        EXPECT_EQ(sName, c.szExpected ? c.szExpected : "unchanged") << c.szTerrain;
    }
}

TEST_F(CTreeCollisionMapTest, CellsOfA128GridAndTheWorldSquaresEnds)
{
    m_Folder.Write(kTreeMapTestFile, TreeMapTestFile(128, 0, 40, {{64, 64, 3}, {0, 0, 2}, {127, 127, 1}}));
    // The file is found by the terrain's name; the scene's name, which differs here, has no part
    // in it.
    const CTreeCollisionMap map("Britain_MS_00.vscene", true, 128, kTreeMapTestTerrain);
    ASSERT_TRUE(map.IsEnabled());
    // A cell is 16000 / 128 = 125 units wide, so 0 gives 8000 / 125 = 64. The far edge gives 128,
    // one past the last cell, and a point just below -8000 must round down to -1, not towards 0
    // into the grid.
    EXPECT_EQ(map.WorldToCell(0.0f), 64);
    EXPECT_EQ(map.WorldToCell(-8000.0f), 0);
    EXPECT_EQ(map.WorldToCell(8000.0f), 128);
    EXPECT_EQ(map.WorldToCell(-8000.1f), -1);
    EXPECT_EQ(map.WorldToCell(7999.0f), 127);
    EXPECT_EQ(map.GetCell(64, 64), 3);
    EXPECT_EQ(map.GetCell(0, 0), 2);
    EXPECT_EQ(map.GetCell(127, 127), 1);
    // Outside the grid every cell is 0.
    for (const auto& cell : std::vector<std::pair<int, int>>{{128, 127}, {127, 128}, {-1, 0}, {0, -1}, {128, 128}})
        EXPECT_EQ(map.GetCell(cell.first, cell.second), 0);
    // (8000, 8000) lies in cell (128, 128): only its neighbour (127, 127) is in the grid.
    EXPECT_FLOAT_EQ(map.GetDensityAt(OrvexVector3f(8000.0f, 8000.0f, 0.0f)), 40.0f * 1.0f / 27.0f);
    // This corner lies in cell (0, 0) itself, of class 2; its neighbours outside the grid add 0.
    EXPECT_FLOAT_EQ(map.GetDensityAt(OrvexVector3f(-8000.0f, -8000.0f, 0.0f)), 40.0f * 2.0f / 27.0f);
    // Coordinates far beyond the range of an int must still end up outside the grid.
    EXPECT_FLOAT_EQ(map.GetDensityAt(OrvexVector3f(1.0e30f, -1.0e30f, 0.0f)), 0.0f);
}

TEST_F(CTreeCollisionMapTest, EachCellOfAByteHasItsOwnBitPairLowBitFirst)
{
    struct SCase
    {
        uint8_t uByte;
        int aiClasses[4];
    };
    // Read a byte from its lowest pair up: 0x96 is 10 01 01 10, and with the bits of each pair
    // swapped that is classes 1, 2, 2, 1.
    const SCase aCases[] = {
        {0x02, {1, 0, 0, 0}}, {0x01, {2, 0, 0, 0}}, {0x03, {3, 0, 0, 0}}, {0x08, {0, 1, 0, 0}},
        {0x04, {0, 2, 0, 0}}, {0x20, {0, 0, 1, 0}}, {0x10, {0, 0, 2, 0}}, {0x80, {0, 0, 0, 1}},
        {0x40, {0, 0, 0, 2}}, {0xC0, {0, 0, 0, 3}}, {0xFF, {3, 3, 3, 3}}, {0x96, {1, 2, 2, 1}},
    };
    for (const SCase& c : aCases)
    {
        std::vector<uint8_t> bytes = TreeMapTestFile(4, 0, 27, {});
        // At a side of 4 a row is one byte, so this one follows the header and row 0. Row 0 stays
        // empty to show that rows don't mix.
        bytes[2 + 1] = c.uByte; // row 1
        m_Folder.Write(kTreeMapTestFile, bytes);
        const CTreeCollisionMap map(nullptr, true, 4, kTreeMapTestTerrain);
        for (int x = 0; x < 4; ++x)
        {
            EXPECT_EQ(map.GetCell(x, 1), c.aiClasses[x]) << "byte " << int(c.uByte) << " cell " << x;
            EXPECT_EQ(map.GetCell(x, 0), 0);
        }
    }
}

TEST_F(CTreeCollisionMapTest, TheDensityIsTheNineCellsAroundOverTwentySevenTimesTheHighestCanopy)
{
    std::vector<STreeMapTestCell> forest;
    for (int y = 9; y <= 11; ++y)
        for (int x = 9; x <= 11; ++x)
            forest.push_back({x, y, 3});
    forest.push_back({30, 30, 3});
    m_Folder.Write(kTreeMapTestFile, TreeMapTestFile(64, 12, 40, forest));
    const CTreeCollisionMap map(nullptr, true, 64, kTreeMapTestTerrain);
    EXPECT_FLOAT_EQ(map.GetMinCanopyHeight(), 12.0f);
    EXPECT_FLOAT_EQ(map.GetMaxCanopyHeight(), 40.0f);
    const float fCell = 16000.0f / 64.0f;
    // The half cell puts the point in the middle, away from the borders where rounding could pick
    // a neighbour: cell 10 gives -8000 + 10.5 x 250 = -5375. The height of 500 is far above the
    // canopy and doesn't change the density.
    auto centre = [&](int x, int y) {
        return OrvexVector3f(-8000.0f + (static_cast<float>(x) + 0.5f) * fCell,
                             -8000.0f + (static_cast<float>(y) + 0.5f) * fCell, 500.0f);
    };
    // All nine cells are class 3, so the sum is 27 and the density is the full 40. The lone cell
    // below adds only 3 of 27.
    EXPECT_FLOAT_EQ(map.GetDensityAt(centre(10, 10)), 40.0f);
    EXPECT_FLOAT_EQ(map.GetDensityAt(centre(30, 30)), 40.0f * 3.0f / 27.0f);
    // At the wood's edge it falls off over one cell.
    EXPECT_FLOAT_EQ(map.GetDensityAt(centre(12, 10)), 40.0f * 9.0f / 27.0f);
    // The cells around reach from x = 12 to 14, just past the wood's last column, 11.
    EXPECT_FLOAT_EQ(map.GetDensityAt(centre(13, 10)), 0.0f);
}

TEST_F(CTreeCollisionMapTest, AMissingFileGivesZerosAndADisabledMapAnswersZero)
{
    CReportCapture reports;
    // No file has been written yet. The map reports that but stays enabled, with every cell 0.
    const CTreeCollisionMap missing(nullptr, true, 64, kTreeMapTestTerrain);
    EXPECT_TRUE(missing.IsEnabled());
    EXPECT_FALSE(missing.IsFileLoaded());
    EXPECT_TRUE(reports.Contains("missing"));
    EXPECT_FLOAT_EQ(missing.GetDensityAt(OrvexVector3f()), 0.0f);
    EXPECT_FLOAT_EQ(missing.GetMaxCanopyHeight(), 0.0f);

    m_Folder.Write(kTreeMapTestFile, TreeMapTestFile(64, 12, 40, {{32, 32, 3}}));
    // Drops the report of the missing file, so that the count below belongs to the disabled map
    // alone.
    reports.Clear();
    const CTreeCollisionMap disabled(nullptr, false, 64, kTreeMapTestTerrain);
    EXPECT_FALSE(disabled.IsEnabled());
    // The file now exists and has class 3 here, so a 0 shows that a disabled map doesn't use it.
    EXPECT_EQ(disabled.GetCell(32, 32), 0);
    EXPECT_FLOAT_EQ(disabled.GetDensityAt(OrvexVector3f()), 0.0f);
    EXPECT_EQ(reports.Count(), 0u);
}

TEST_F(CTreeCollisionMapTest, AGridSizeThatIsNotAPositiveMultipleOfFourOrATooShortTerrainNameDisablesTheMap)
{
    // Stored where the bare name "Terrain.vtc" leads, so a bad grid size is refused for itself and
    // not for want of a file.
    m_Folder.Write("TreeCollisionMaps/TreeMap", TreeMapTestFile(64, 12, 40, {{32, 32, 3}}));
    struct SCase
    {
        int32_t iGridSize;
        const char* szTerrain;
        const char* szReport;
    };
    // 62 is positive but not a multiple of 4; 4100 is a multiple of 4 but above the limit of 4096.
    const SCase aCases[] = {
        {0, "Terrain.vtc", "grid size 0"},
        {-64, "Terrain.vtc", "grid size -64"},
        {62, "Terrain.vtc", "grid size 62"},
        {CTreeCollisionMap::MAX_GRID_SIZE + 4, "Terrain.vtc", "grid size 4100"},
        {64, "errain.vtc", "shorter than 11"},
        {64, "", "shorter than 11"},
    };
    for (const SCase& c : aCases)
    {
        // A new capture for each case, so an earlier report can't satisfy a later check.
        CReportCapture reports;
        const CTreeCollisionMap map("Scene.vscene", true, c.iGridSize, c.szTerrain);
        EXPECT_FALSE(map.IsEnabled()) << c.szReport;
        EXPECT_FLOAT_EQ(map.GetDensityAt(OrvexVector3f()), 0.0f) << c.szReport;
        EXPECT_EQ(map.GetCell(32, 32), 0) << c.szReport;
        EXPECT_TRUE(reports.Contains(c.szReport)) << c.szReport;
    }
    // The same file with a sound size and name is read.
    const CTreeCollisionMap sound("Scene.vscene", true, 64, "Terrain.vtc");
    // Shows that the file is good, so the zeros above come from the refusals.
    EXPECT_EQ(sound.GetCell(32, 32), 3);
}

TEST_F(CTreeCollisionMapTest, AShortFileKeepsWhatItHasZeroFillsTheRestAndALongOneIsCut)
{
    struct SCase
    {
        size_t uSize;
        bool bReported;
    };
    // 2 + 8 x 2 = 18 bytes. Cell (0, 0) is in byte 2, the first after the header, and (7, 7) in
    // byte 17, the last, so together they show how much was kept.
    const std::vector<uint8_t> full = TreeMapTestFile(8, 12, 40, {{0, 0, 3}, {7, 7, 3}});
    const SCase aCases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {full.size() - 1, true},
                            {full.size(), false}, {full.size() + 1, true}, {full.size() + 1000, true}};
    for (const SCase& c : aCases)
    {
        std::vector<uint8_t> bytes = full;
        // Shortens the file or pads it with 0xFF, never with zeros that could pass for empty
        // cells.
        bytes.resize(c.uSize, 0xFF);
        m_Folder.Write(kTreeMapTestFile, bytes);
        CReportCapture reports;
        const CTreeCollisionMap map(nullptr, true, 8, kTreeMapTestTerrain);
        EXPECT_EQ(reports.Count(), c.bReported ? 1u : 0u) << c.uSize;
        // Even an empty file counts as loaded, unlike a missing one.
        EXPECT_TRUE(map.IsFileLoaded()) << c.uSize;
        EXPECT_FLOAT_EQ(map.GetMinCanopyHeight(), c.uSize >= 1 ? 12.0f : 0.0f) << c.uSize;
        EXPECT_FLOAT_EQ(map.GetMaxCanopyHeight(), c.uSize >= 2 ? 40.0f : 0.0f) << c.uSize;
        EXPECT_EQ(map.GetCell(0, 0), c.uSize >= 3 ? 3 : 0) << c.uSize;
        EXPECT_EQ(map.GetCell(7, 7), c.uSize >= full.size() ? 3 : 0) << c.uSize;
    }
}

TEST(TreeCollisionMapBuild, ATallTreeMakesItsCellClassThreeAndItsCrownFallsOffAround)
{
    STreeMapTree tree;
    tree.m_afPosition[0] = 10.0f;
    tree.m_afPosition[1] = 10.0f;
    tree.m_fScale = 2.0f;
    tree.m_sModelFile = "X_Assets\\SpeedT\\ST_Britain\\CommonHazel_Kursk1_RT.srt"; // height x 0.75
    tree.m_afModelBoxMin[0] = tree.m_afModelBoxMin[1] = -100.0f;
    tree.m_afModelBoxMax[0] = tree.m_afModelBoxMax[1] = 100.0f;
    tree.m_afModelBoxMax[2] = 20.0f;
    // 20 x 0.3 x 0.75 = 4.5, just under the limit. It stands in cell (12, 32), since (-5000 +
    // 8000) / 250 = 12, and that cell is checked below.
    STreeMapTree low = tree; // below 5 once scaled: skipped
    low.m_afPosition[0] = -5000.0f;
    low.m_fScale = 0.3f;
    const std::vector<uint8_t> bytes = CTreeCollisionMap::EncodeTreeMap(64, {tree, low}, TreeMapTestFlatGround);
    ASSERT_EQ(bytes.size(), 2u + 64u * 16u);
    EXPECT_EQ(bytes[1], 30); // 20 x 2 x 0.75
    EXPECT_EQ(bytes[0], 30); // the one tree used is also the lowest
    TestSupport::CTemporaryFolder folder("treemap-build");
    folder.Write(kTreeMapTestFile, bytes);
    ASSERT_TRUE(Vision::File.AddDataDirectory(folder.String().c_str()));
    const CTreeCollisionMap map(nullptr, true, 64, kTreeMapTestTerrain);
    // The map has already read its file, so the directory can go before the checks, where a
    // failure might end the test.
    Vision::File.RemoveAllDataDirectories();
    EXPECT_EQ(map.GetCell(32, 32), 3);
    // Radius 0.25 x 400 x 10 x 2 = 2000: the crown reaches 9 cells of 250 around.
    EXPECT_GT(map.GetCell(36, 32), 0);
    // 18 cells, or 4500 units, from the tree: well beyond its crown.
    EXPECT_EQ(map.GetCell(32, 50), 0);
    EXPECT_EQ(map.GetCell(12, 32), 0) << "the low tree left nothing";

    EXPECT_TRUE(CTreeCollisionMap::EncodeTreeMap(62, {tree}, TreeMapTestFlatGround).empty());
    // No trees is not an error: the result is a whole map of zeros, where a bad grid size gives no
    // bytes at all.
    const std::vector<uint8_t> none = CTreeCollisionMap::EncodeTreeMap(8, {}, TreeMapTestFlatGround);
    ASSERT_EQ(none.size(), 2u + 16u);
    EXPECT_EQ(none[0], 0);
    EXPECT_EQ(none[1], 0);
}

TEST(TreeCollisionMapBuild, TheBuilderTakesTheTreesOfEveryEngineTerrainSector)
{
    VTerrainConfig config;
    // Two by two sectors of 1000 units cover -1000 to 1000 on both axes. The tree at (500, 500) is
    // in the second column of the second row, hence sector 3.
    config.m_afOrigin[0] = config.m_afOrigin[1] = -1000.0f;
    config.m_fSectorSize = 1000.0f;
    config.m_iSectorsX = config.m_iSectorsY = 2;
    config.m_sFileName = kTreeMapTestTerrain;
    // The terrain reads its height through a pointer to this local, so it must outlive the
    // sectors.
    float fGround = 50.0f;
    VTerrainManager::CreateTerrain(config, [](float, float, void* pUser) { return *static_cast<float*>(pUser); },
                                   &fGround);
    VTreeInstance tree;
    tree.m_afPosition[0] = 500.0f;
    tree.m_afPosition[1] = 500.0f;
    // Planted on the ground at 50, its top is at 75. The canopy must come out as 25, not 75.
    tree.m_afPosition[2] = 50.0f;
    tree.m_afModelBoxMax[0] = tree.m_afModelBoxMax[1] = 4.0f;
    tree.m_afModelBoxMax[2] = 25.0f;
    VTerrainManager::GetSector(3)->AddTree(tree);
    EXPECT_EQ(CTreeCollisionMap::EngineTerrainFileName(), kTreeMapTestTerrain);

    TestSupport::CTemporaryFolder folder("treemap-engine");
    // A disabled map can still build; only its grid size matters here, giving cells of 16000 / 16
    // = 1000 units.
    const CTreeCollisionMap builder(nullptr, false, 16, kTreeMapTestTerrain);
    ASSERT_TRUE(builder.BuildTreeMap((folder / "map").string().c_str()));
    const std::vector<uint8_t> bytes = folder.Read("map");
    VTerrainManager::RemoveAllSectors();
    ASSERT_EQ(bytes.size(), 2u + 16u * 4u);
    EXPECT_EQ(bytes[1], 25) << "the canopy is measured from the ground under the tree";
    // Cell (8, 8) of 1000-unit cells holds (500, 500): byte 2 of row 8, bit pair 0.
    EXPECT_EQ(bytes[2 + 8 * 4 + 2] & 0x03, 0x03);
}
