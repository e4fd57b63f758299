#include "Game/GlobalData/GameData.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
struct SSceneNameCase
{
    const char* m_szName;
    int32_t m_iScene;
};

class SceneNameTest : public ::testing::TestWithParam<SSceneNameCase>
{
};

TEST_P(SceneNameTest, ScenesAreFoundByTheirExactFileName)
{
    EXPECT_EQ(CGlobalData::GetSceneEnumFromFileName(GetParam().m_szName), GetParam().m_iScene);
}

// Numbers don't follow from the names: Britain_MS_05 is scene 4. The last three show that letter
// case counts, that an empty name finds nothing, and that Britain_MS_01 is no scene although a
// terrain file has that name.
INSTANTIATE_TEST_SUITE_P(GameDataTables, SceneNameTest,
                         ::testing::Values(SSceneNameCase{"Britain_MS_00.vscene", 0},
                                           SSceneNameCase{"Britain_MS_05.vscene", 4},
                                           SSceneNameCase{"Africa_MS_01.vscene", 9},
                                           SSceneNameCase{"Pacific_MS_09.vscene", 29},
                                           SSceneNameCase{"QP_London.vscene", 30},
                                           SSceneNameCase{"QP_Zaporizhia.vscene", 38},
                                           SSceneNameCase{"Brenholt_Test.vscene", 44},
                                           SSceneNameCase{"qp_london.vscene", SCENE_NONE},
                                           SSceneNameCase{"", SCENE_NONE},
                                           SSceneNameCase{"Britain_MS_01.vscene", SCENE_NONE}));

// A round trip through both directions of the table. Two scenes sharing a file name would fail
// here, since a name can lead back to only one number.
TEST(GameDataTables, EverySceneNameLeadsBackToItsNumber)
{
    for (int32_t i = 0; i < SCENE_COUNT; ++i)
        EXPECT_EQ(GetSceneEnumFromSceneFileName(GetSceneFileName(i)), i) << i;
}

// SCENE_NONE and -1 give null quietly, while 46 gives null with a report. The count is checked
// before 46 is asked for, so the silence is proved for the first two alone.
TEST(GameDataTables, SceneFileNamesOutsideTheTableAreNone)
{
    CReportCapture reports;
    EXPECT_EQ(GetSceneFileName(SCENE_NONE), nullptr);
    EXPECT_EQ(GetSceneFileName(-1), nullptr);
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_EQ(GetSceneFileName(46), nullptr);
    EXPECT_TRUE(reports.Contains("GetSceneFileName - 46 scene not found"));
}

struct STerrainCase
{
    int32_t m_iScene;
    int32_t m_iTerrain;
};

class SceneTerrainTest : public ::testing::TestWithParam<STerrainCase>
{
};

TEST_P(SceneTerrainTest, ScenesPlayOnTheirTerrain)
{
    EXPECT_EQ(CSceneDataHelpers::GetTerrainEnumFromSceneEnum(GetParam().m_iScene), GetParam().m_iTerrain);
}

// Scene and terrain numbers drift apart, as scene 4 on terrain 5 and scene 29 on terrain 38 show,
// so neither can be used for the other. Scenes 40 and 45 have no terrain, and neither has -1.
INSTANTIATE_TEST_SUITE_P(GameDataTables, SceneTerrainTest,
                         ::testing::Values(STerrainCase{0, 0}, STerrainCase{4, 5}, STerrainCase{13, 16},
                                           STerrainCase{21, 28}, STerrainCase{29, 38}, STerrainCase{33, 47},
                                           STerrainCase{38, 53}, STerrainCase{39, 1}, STerrainCase{40, TERRAIN_NONE},
                                           STerrainCase{43, 57}, STerrainCase{44, 12}, STerrainCase{45, TERRAIN_NONE},
                                           STerrainCase{-1, TERRAIN_NONE}));

TEST(GameDataTables, TerrainsAreFoundByTheirFileNameButNotTheSharedQuickPlayOne)
{
    EXPECT_EQ(GetTerrainEnumFromXMLName("Britain_MS_01.xml"), 0);
    EXPECT_EQ(GetTerrainEnumFromXMLName("Britain_MS_03B.xml"), 3);
    EXPECT_EQ(GetTerrainEnumFromXMLName("Pacific_MS_09.xml"), 38);
    EXPECT_EQ(GetTerrainEnumFromXMLName("Extra_MS_05.xml"), 61);
    EXPECT_EQ(GetTerrainEnumFromXMLName("QP_London.xml"), TERRAIN_NONE);
    EXPECT_EQ(GetTerrainEnumFromXMLName("XML\\TerrainConfig\\Britain_MS_01.xml"), TERRAIN_NONE);
    EXPECT_STREQ(GetTerrainXMLConfigFileName(39), "XML\\TerrainConfig\\QP_London.xml");
}

// Planes are served up to 129 and turrets up to 80. PLANE_NONE is reported as 130, just past the
// last plane, so it is refused like other numbers outside the table.
TEST(GameDataTables, FileNamesAreBuiltFromTheTablesAndRefusedOutsideThem)
{
    EXPECT_STREQ(GetPlaneXMLConfigFileName(0), "XML\\PlaneConfig\\ENG_Hurricane.xml");
    EXPECT_STREQ(GetPlaneXMLConfigFileName(129), "XML\\PlaneConfig\\JAP_JudySEA.xml");
    EXPECT_STREQ(GetTurretXMLConfigFileName(80), "XML\\TurretConfig\\JAP_Soryu_Turret02.xml");
    EXPECT_STREQ(GetAISkillXMLConfigFileName(AI_SKILL_NORMAL), "XML\\AISkillConfig\\Normal.xml");
    CReportCapture reports;
    EXPECT_EQ(GetPlaneXMLConfigFileName(PLANE_NONE), nullptr);
    EXPECT_EQ(GetTurretXMLConfigFileName(81), nullptr);
    EXPECT_EQ(GetAISkillXMLConfigFileName(5), nullptr);
    EXPECT_EQ(GetTerrainXMLConfigFileName(62), nullptr);
    EXPECT_TRUE(reports.Contains("130 plane not implemented"));
    EXPECT_TRUE(reports.Contains("81 turret not implemented"));
    EXPECT_TRUE(reports.Contains("5 AI skill not implemented"));
    EXPECT_TRUE(reports.Contains("62 terrain not implemented"));
}

// The test framework makes a new fixture for each test, so records, flags and counts changed in
// one test don't reach the next.
class GameDataTest : public ::testing::Test
{
protected:
    std::unique_ptr<CGameData> m_pData{new CGameData};
};

// Unlike the terrain lookup by file name, this one wants the folder and extension too. A bare
// plane name, an empty text and null all give PLANE_NONE.
TEST_F(GameDataTest, PlanesAreFoundByTheirFullFileName)
{
    EXPECT_EQ(m_pData->GetPlaneEnumByName("XML\\PlaneConfig\\ENG_Hurricane.xml"), 0);
    EXPECT_EQ(m_pData->GetPlaneEnumByName("XML\\PlaneConfig\\GER_Me109.xml"), 8);
    EXPECT_EQ(m_pData->GetPlaneEnumByName("XML\\PlaneConfig\\JAP_JudySEA.xml"), 129);
    EXPECT_EQ(m_pData->GetPlaneEnumByName("ENG_Hurricane"), PLANE_NONE);
    EXPECT_EQ(m_pData->GetPlaneEnumByName(""), PLANE_NONE);
    EXPECT_EQ(m_pData->GetPlaneEnumByName(nullptr), PLANE_NONE);
}

TEST_F(GameDataTest, ASceneOutsideTheRecordsGetsSceneZero)
{
    for (int32_t iScene : {39, 45, -1})
        EXPECT_EQ(m_pData->GetSceneConfig(iScene), &m_pData->m_aScenes[0]) << iScene;
    EXPECT_EQ(m_pData->GetSceneConfig(38), &m_pData->m_aScenes[38]);
}

// Terrains are the exception here: a bad number gives null, while the other tables hand out record
// 0. TERRAIN_NONE is 62, one past the last terrain, 61; likewise building 200 falls back while 199
// gets its own record.
TEST_F(GameDataTest, NumbersOutsideATableAreReportedAndGetItsFirstRecord)
{
    CReportCapture reports;
    EXPECT_EQ(m_pData->GetTerrainDesc(TERRAIN_NONE), nullptr) << "no terrain stands in for none";
    EXPECT_EQ(m_pData->GetTerrainDesc(-1), nullptr);
    EXPECT_EQ(m_pData->GetBasePlaneConfig(PLANE_NONE), &m_pData->m_aPlanes[0]);
    EXPECT_EQ(m_pData->GetBaseTurretConfig(-1), &m_pData->m_aTurrets[0]);
    EXPECT_EQ(m_pData->GetAISkillDesc(5), &m_pData->m_aSkills[0]);
    EXPECT_EQ(m_pData->GetBuildingConfig(200), &m_pData->m_aBuildings[0]);
    EXPECT_EQ(m_pData->GetShipConfig(50), &m_pData->m_aShips[0]);
    EXPECT_EQ(m_pData->GetVehicleConfig(60), &m_pData->m_aVehicles[0]);
    EXPECT_EQ(m_pData->GetAirVehicleConfig(10), &m_pData->m_aAirVehicles[0]);
    EXPECT_EQ(m_pData->GetTrainCarriegeConfig(-3), &m_pData->m_aTrainCarriages[0]);
    EXPECT_TRUE(reports.Contains("62 is outside the table of 62 terrains; no terrain is served"));
    EXPECT_TRUE(reports.Contains("-1 is outside the table of 62 terrains"));
    EXPECT_TRUE(reports.Contains("-3 is outside the table of 10"));
    EXPECT_EQ(m_pData->GetBuildingConfig(199), &m_pData->m_aBuildings[199]);
    EXPECT_EQ(m_pData->GetTerrainDesc(61), &m_pData->m_aTerrains[61]);
}

// The shared name gives no terrain number by itself, yet the record lookup answers with terrain
// 39. It must do so without asking the table for TERRAIN_NONE, which would leave an "outside the
// table" report.
TEST_F(GameDataTest, TheSharedQuickPlayTerrainFileGivesTheFirstQuickPlayTerrain)
{
    CReportCapture reports;
    EXPECT_EQ(m_pData->GetTerrainDescByXMLName("QP_London.xml"), &m_pData->m_aTerrains[39]);
    EXPECT_EQ(m_pData->GetTerrainDescByXMLName("Africa_MS_01.xml"), &m_pData->m_aTerrains[11]);
    EXPECT_FALSE(reports.Contains("outside the table"));
}

// A scene plays on its own terrain when that terrain is the file's: each quick-play scene on
// its own of the terrains that share the quick-play file; otherwise the file decides.
TEST(SceneTerrainTest, AQuickPlaySceneTakesItsOwnTerrainOfTheSharedFile)
{
    // Scene 31 with the shared file takes its own terrain, 40. Scene 4 owns terrain 5, so with
    // Britain_MS_04.xml the file decides and gives 4. Scene 0 with the shared file gets none: its
    // own terrain uses another file, and the shared name can't pick one. A null file gives none
    // too.
    const struct
    {
        int32_t m_iScene;
        const char* m_szFile;
        int32_t m_iTerrain;
    } aCases[] = {{30, "QP_London.xml", 39},      {31, "QP_London.xml", 40},       {38, "QP_London.xml", 53},
                  {0, "Britain_MS_01.xml", 0},    {4, "Britain_MS_05.xml", 5},     {4, "Britain_MS_04.xml", 4},     {30, "Britain_MS_01.xml", 0},
                  {0, "QP_London.xml", TERRAIN_NONE}, {-1, "QP_London.xml", TERRAIN_NONE}, {45, "QP_London.xml", TERRAIN_NONE},
                  {40, "QP_London.xml", TERRAIN_NONE}, {30, nullptr, TERRAIN_NONE},   {43, "Extra_MS_01.xml", 57}};
    for (const auto& c : aCases)
        EXPECT_EQ(GetSceneTerrainEnum(c.m_iScene, c.m_szFile), c.m_iTerrain) << c.m_iScene << " " << (c.m_szFile ? c.m_szFile : "null");
}

TEST_F(GameDataTest, TheGameDataHoldsATerrainWhoseRecordWasRead)
{
    // The loaded flag decides the answer, not the name's place in the table. The flag on terrain
    // 39 is the one set for the shared quick-play file.
    m_pData->m_aTerrains[0].m_bLoaded = true;
    m_pData->m_aTerrains[39].m_bLoaded = true;
    m_pData->m_aTerrains[61].m_bLoaded = true;
    EXPECT_TRUE(m_pData->HoldsTerrain("Britain_MS_01.xml"));
    EXPECT_TRUE(m_pData->HoldsTerrain("QP_London.xml")) << "the quick-play terrains' one record";
    EXPECT_TRUE(m_pData->HoldsTerrain("Extra_MS_05.xml")) << "the last terrain";
    EXPECT_FALSE(m_pData->HoldsTerrain("Britain_MS_02.xml")) << "in the table, not read";
    EXPECT_FALSE(m_pData->HoldsTerrain("Pacific_MS_08.xml")) << "no terrain of the table";
    EXPECT_FALSE(m_pData->HoldsTerrain(nullptr));
}

// A named skill is found by its text only while its record is marked valid. Slot 3 is found though
// the test fills no slot before it.
TEST_F(GameDataTest, AnUnknownSkillNameGetsTheNormalLevelSkill)
{
    SPilotSkillDesc& named = m_pData->m_aNamedSkills[3];
    std::strcpy(named.m_acConfigName, "Skill_Ace_Wingman");
    named.m_bValid = true;
    EXPECT_EQ(m_pData->GetAISkillConfig("Skill_Ace_Wingman"), &named);
    CReportCapture reports;
    EXPECT_EQ(m_pData->GetAISkillConfig("Skill_Nobody"), &m_pData->m_aSkills[AI_SKILL_NORMAL]);
    EXPECT_TRUE(reports.Contains("config file Skill_Nobody not exist in binary file"));
    // The name stays in the record; clearing the flag alone is enough to bring back the normal
    // skill.
    named.m_bValid = false;
    EXPECT_EQ(m_pData->GetAISkillConfig("Skill_Ace_Wingman"), &m_pData->m_aSkills[AI_SKILL_NORMAL]);
}

// Train types resolve by name, with -1 and a report for an unknown one. The building and ship
// lookups refuse with -1 or null, and their reports say that names can't be resolved while the
// binary file is in use.
TEST_F(GameDataTest, NameLookupsOfTheObjectListsRefuseAndTrainTypesResolve)
{
    CReportCapture reports;
    EXPECT_EQ(m_pData->GetTrainTypeIDByName("EZ_CARRIEGE_FLAK"), 4);
    EXPECT_EQ(m_pData->GetTrainTypeIDByName("EZ_ENGINE"), 0);
    EXPECT_EQ(m_pData->GetTrainTypeIDByName("EZ_TENDER"), -1);
    EXPECT_TRUE(reports.Contains("Unresoved train type name : EZ_TENDER"));
    EXPECT_EQ(m_pData->GetBuildingTypeIDByName("Hangar"), -1);
    EXPECT_TRUE(reports.Contains("CGameData::GetBuildingTypeIDByName(const char *) - Can't resolve ID by name while "
                                 "using binary file. (INITIALIZE_GAMEDATA_FROM_BIN_FILE is set)"));
    EXPECT_EQ(m_pData->GetShipTypeNameByID(0), nullptr);
    EXPECT_TRUE(reports.Contains("CGameData::GetShipTypeNameByID(int) - Can't resolve name by ID"));
}

TEST_F(GameDataTest, APlaneWithoutAGalleryViewGetsTheDefaultView)
{
    EXPECT_EQ(m_pData->FindKeyedRecord(12)->m_fCameraDistance, 14.0f);
    SPlaneGalleryTable& gallery = m_pData->GetPlaneGalleryTable();
    gallery.m_aViews[0].m_iPlaneEnum = 12;
    gallery.m_aViews[0].m_fCameraDistance = 22.0f;
    EXPECT_EQ(m_pData->FindKeyedRecord(12), &m_pData->GetPlaneGalleryTable().m_DefaultView)
        << "a view beyond the count in use is not looked at";
    // Raising the count to 1 brings view 0 into the search, so plane 12 gets its 22.0 instead of
    // the default 14.0. Whoever adds a view must raise the count as well.
    gallery.m_iViewCount = 1;
    EXPECT_EQ(m_pData->FindKeyedRecord(12)->m_fCameraDistance, 22.0f);
}
} // namespace
