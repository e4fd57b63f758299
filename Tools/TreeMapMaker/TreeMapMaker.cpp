// Writes the tree collision map of the sample terrain; see HELP.
#include "Game/World/TreeMaps/TreeCollisionMap.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Tools/Support/ToolUsage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// The first line must stay the usage line, since UsageError prints the text only up to the first
// line break.
constexpr const char* HELP =
    "usage: TreeMapMaker <output file> <grid size>\n"
    "Writes the tree collision map of the sample terrain Britain_MS_01 (a flat sector of 12000\n"
    "units from (-6000, -6000) at height 10, as the scene Britain_MS_00 lays it out) with the\n"
    "woods the terrain's tree plug-in would place, through the game's own map builder. The grid\n"
    "size is a positive multiple of 4. It reads nothing.\n"
    "Exit codes: 0 the file written; 1 it could not be written; 2 a wrong command line.\n";

// A round wood: trees of one model on a square pattern inside a circle.
struct STreeMapMakerWood
{
    // Centre, radius and spacing are in terrain units; the scale is handed to each tree unchanged.
    float m_fX, m_fY, m_fRadius, m_fSpacing, m_fScale;
    const char* m_szModel;
};

const STreeMapMakerWood g_aTreeMapMakerWoods[] = {
    {2000.0f, 2500.0f, 900.0f, 120.0f, 1.2f, "X_Assets\\SpeedT\\ST_Britain\\SampleBroadleaf_Kursk3_RT.srt"},
    {-3000.0f, -2000.0f, 600.0f, 150.0f, 1.0f, "X_Assets\\SpeedT\\ST_Britain\\BlackGum_Kursk_5_RT.srt"},
    {-2500.0f, 3000.0f, 500.0f, 200.0f, 0.8f, "X_Assets\\SpeedT\\ST_Britain\\CommonHazel_Kursk1_RT.srt"},
};
} // namespace

int main(int argc, char** argv)
{
    if (ToolUsage::AsksForHelp(argc, argv))
        return ToolUsage::PrintHelp(HELP);
    if (const char* szOption = ToolUsage::FindUnknownOption(argc, argv))
        return ToolUsage::UsageError("TreeMapMaker", HELP, (std::string("unknown option ") + szOption).c_str());
    if (argc != 3)
        return ToolUsage::UsageError("TreeMapMaker", HELP);
    const int iGridSize = std::atoi(argv[2]);
    // atoi gives 0 for text that is no number, so such an argument is turned away here as well.
    if (iGridSize <= 0 || iGridSize % 4 != 0 || iGridSize > CTreeCollisionMap::MAX_GRID_SIZE)
        return ToolUsage::UsageError("TreeMapMaker", HELP, "the grid size is not a positive multiple of 4");

    // One square sector from -6000 to 6000 on both axes, which holds all the woods of the table.
    VTerrainConfig config;
    config.m_afOrigin[0] = -6000.0f;
    config.m_afOrigin[1] = -6000.0f;
    config.m_fSectorSize = 12000.0f;
    config.m_iSamplesPerSector = 33;
    config.m_sFileName = "Britain_MS_01/Terrain.vtc";
    float fGround = 10.0f;
    // The height callback ignores its coordinates and returns the value behind the user pointer,
    // which makes the ground flat. The trees below stand at the same fGround.
    VTerrainManager::CreateTerrain(config, [](float, float, void* pUser) { return *static_cast<float*>(pUser); },
                                   &fGround);
    VTerrainSector* pSector = VTerrainManager::GetSector(0);
    // Walks the square around each circle and skips the points outside it. The first wood runs
    // from x = 1100 to 2900 in steps of 120, 16 columns; its corner (1100, 1600) lies about 1273
    // from the centre, beyond the radius of 900, and gets no tree.
    for (const STreeMapMakerWood& wood : g_aTreeMapMakerWoods)
        for (float fY = wood.m_fY - wood.m_fRadius; fY <= wood.m_fY + wood.m_fRadius; fY += wood.m_fSpacing)
            for (float fX = wood.m_fX - wood.m_fRadius; fX <= wood.m_fX + wood.m_fRadius; fX += wood.m_fSpacing)
            {
                if (std::hypot(fX - wood.m_fX, fY - wood.m_fY) > wood.m_fRadius)
                    continue;
                VTreeInstance tree;
                tree.m_afPosition[0] = fX;
                tree.m_afPosition[1] = fY;
                tree.m_afPosition[2] = fGround;
                tree.m_fScale = wood.m_fScale;
                tree.m_sModelFile = wood.m_szModel;
                // Every model gets the same box, 12 units wide and reaching up to 18, because the
                // model files themselves are not read.
                tree.m_afModelBoxMin[0] = tree.m_afModelBoxMin[1] = -6.0f;
                tree.m_afModelBoxMax[0] = tree.m_afModelBoxMax[1] = 6.0f;
                tree.m_afModelBoxMax[2] = 18.0f;
                pSector->AddTree(tree);
            }

    std::error_code error;
    const std::filesystem::path output(argv[1]);
    if (output.has_parent_path())
        std::filesystem::create_directories(output.parent_path(), error);
    // Built only after the trees are in the sector, and under the terrain's own file name.
    const CTreeCollisionMap map(nullptr, false, iGridSize, config.m_sFileName);
    const bool bWritten = map.BuildTreeMap(argv[1]);
    // The sectors go before the result is looked at, so both ways out leave none behind.
    VTerrainManager::RemoveAllSectors();
    if (!bWritten)
    {
        std::fprintf(stderr, "TreeMapMaker: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
