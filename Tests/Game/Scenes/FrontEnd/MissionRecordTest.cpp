// The main menu's first mission record and the mission file's records: the scene, the
// objectives' text keys by list, and the plane of the first default <Plane>.
#include "Game/GlobalData/GameDataTables.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A mission file whose first mission has three keys in each list and two planes, the first
// not the default.
std::string MissionRecordTestFile()
{
    // Both names come from the game's own plane table, so the indices 0 and 3 compared later
    // follow from the file text and not from spelled-out names.
    const std::string sPlane0 = GetPlaneXMLConfigFileName(0);
    const std::string sPlane3 = GetPlaneXMLConfigFileName(3);
    // The list mixes the cases on purpose. P3 has no type and counts as type 0, the last type 1
    // entry has no key, and the default plane comes second. The third plane is also marked
    // default, written as "1", so a reader that takes the last default would give plane 0 instead
    // of 3.
    return "<MissionObjectivesMapping>"
           "<Mission scene=\"Britain_MS_00.vscene\">"
           "<Objective type=\"0\" lockitId=\"P1\"/><Objective type=\"2\" lockitId=\"S1\"/>"
           "<Objective type=\"0\" lockitId=\"P2\"/><Objective lockitId=\"P3\"/>"
           "<Objective type=\"1\" lockitId=\"S2\"/><Objective type=\"1\" lockitId=\"S3\"/><Objective type=\"1\"/>"
           "<Plane xml=\"" + sPlane0 + "\" default=\"false\"/>"
           "<Plane xml=\"" + sPlane3 + "\" default=\"true\"/>"
           "<Plane xml=\"" + sPlane0 + "\" default=\"1\"/>"
           "</Mission>"
           "<Mission scene=\"Britain_MS_01.vscene\"/>"
           "</MissionObjectivesMapping>";
}
} // namespace

TEST(MainMenuMissionRecord, TheFirstMissionKeepsTwoKeysOfEachListAndItsFirstDefaultPlane)
{
    const std::string sFile = MissionRecordTestFile();
    SMenuMissionRecord record;
    std::string sError;
    ASSERT_TRUE(CMainMenuFlashScene::ReadFirstMissionRecord(sFile.data(), sFile.size(), record, sError)) << sError;
    EXPECT_EQ(record.m_sScene, "Britain_MS_00.vscene");
    EXPECT_EQ(record.m_asObjectives[0][0], "P1");
    EXPECT_EQ(record.m_asObjectives[0][1], "P2");
    // Types 1 and 2 share the second list in file order: S1 has type 2 and S2 has type 1.
    EXPECT_EQ(record.m_asObjectives[1][0], "S1");
    EXPECT_EQ(record.m_asObjectives[1][1], "S2");
    EXPECT_EQ(record.m_iPlane, 3);
}

TEST(MainMenuMissionRecord, AFileThatIsNoMissionFileOrWhoseFirstMissionHasNoSceneIsRefused)
{
    // In turn: another root element, a root without missions, a first mission without a scene
    // although the second has one, and text that breaks off inside a tag.
    for (const char* szFile : {"<Missions><Mission scene=\"A.vscene\"/></Missions>", "<MissionObjectivesMapping/>",
                               "<MissionObjectivesMapping><Mission/><Mission scene=\"A.vscene\"/></MissionObjectivesMapping>",
                               "<MissionObjectivesMapping><Mission"})
    {
        SCOPED_TRACE(szFile);
        CReportCapture reports;
        SMenuMissionRecord record;
        // A value set beforehand shows whether a refused read has touched the caller's record.
        record.m_sScene = "kept";
        std::string sError;
        EXPECT_FALSE(CMainMenuFlashScene::ReadFirstMissionRecord(szFile, std::char_traits<char>::length(szFile), record, sError));
        EXPECT_FALSE(sError.empty());
        EXPECT_EQ(record.m_sScene, "kept");
    }
}

TEST(MainMenuMissionRecord, TheMissionFileKeepsEveryKeyOfEveryMission)
{
    const std::string sFile = MissionRecordTestFile();
    CReportCapture reports;
    // The missions checked below come from the text handed to ReadText, not from this path.
    CMainMenuDataHandler handler("MenuScaleform/NoSuchMissionData.xml");
    std::string sError;
    ASSERT_TRUE(handler.ReadText(sFile.data(), sFile.size(), sError)) << sError;
    ASSERT_EQ(handler.GetMissions().size(), 2u);
    const SMissionDataRecord* pFirst = handler.FindMission("Britain_MS_00.vscene");
    ASSERT_NE(pFirst, nullptr);
    // All three keys stay here, where the menu's record holds two per list. The objective without
    // a key adds no empty entry to the second list.
    EXPECT_EQ(pFirst->m_aObjectives[0], (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_EQ(pFirst->m_aObjectives[1], (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_EQ(pFirst->m_iPlane, 3);
    const SMissionDataRecord* pSecond = handler.FindMission("Britain_MS_01.vscene");
    ASSERT_NE(pSecond, nullptr);
    EXPECT_TRUE(pSecond->m_aObjectives[0].empty());
    // A mission without a plane element reads as plane 130, not as plane 0, which is a real plane.
    EXPECT_EQ(pSecond->m_iPlane, 130);
}
