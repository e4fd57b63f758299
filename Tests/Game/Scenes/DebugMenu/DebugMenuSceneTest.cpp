/*
 * Tests the debug menu from its plain calculations up to the start of a mission. The layout and
 * navigation tests call static functions with numbers alone, while the scene tests write a level
 * list to a temporary folder, build the scene from it and drive it with key presses and frames. A
 * key reaches the scene through the menu signals that Init binds, and an accepted entry is acted
 * on only in the third OnNextFrame after it. The outcome is read from the scene manager's next
 * scene, the global session, the IO manager's error screen or the captured reports. The last test
 * reads the mission records without a scene.
 */
#include "Game/Scenes/DebugMenu/DebugMenuScene.h"

#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "OrvexEngine/Interface/Managers/IOManager/IOManager.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Game/Scenes/MissionTestSupport.h"
#include "Tests/Game/Scenes/StandInInput.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using CDebugMenuPlaces = std::vector<CDebugMenuScene::SPlace>;

// The counts are chosen against the session's two slots for each kind of objective: three primary
// ones are one too many, one secondary leaves a slot over. The default plane is the second, so
// taking simply the first would be noticed.
const char* const kDebugMenuTestMissions =
    "<MissionObjectivesMapping>\n"
    "  <Mission scene=\"Britain_MS_00.vscene\">\n"
    "    <Objective type=\"0\" lockitId=\"P1\"/><Objective type=\"0\" lockitId=\"P2\"/>\n"
    "    <Objective type=\"0\" lockitId=\"P3\"/><Objective type=\"1\" lockitId=\"S1\"/>\n"
    "    <Plane xml=\"XML\\PlaneConfig\\ENG_Spitfire.xml\"/>\n"
    "    <Plane xml=\"XML\\PlaneConfig\\ENG_Hurricane.xml\" default=\"true\"/>\n"
    "  </Mission>\n"
    "</MissionObjectivesMapping>\n";

// Adds to the mission fixture a temporary data folder with the mission records, and leaves the
// level list to each test.
class CDebugMenuSceneTest : public MissionTest::CMissionFixture
{
protected:
    void SetUp() override
    {
        CMissionFixture::SetUp();
        // The game's file layer over the engine's, with a data root as the game gives it.
        CVNFileSystemManager::DestroyInstance();
        // The data root and the first data directory are the same folder, so a file written by a
        // test is found both by the game's file layer and by the engine's.
        CVNFileSystemManager::GetInstance()->SetDataRoot(m_Folder.String().c_str());
        m_Folder.WriteText("MenuScaleform/MissionData.xml", kDebugMenuTestMissions);
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.String().c_str()));
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"));
    }
    void TearDown() override
    {
        // The menu loads the profile on its storage thread; it ends before the next test.
        CGlobalData::GetInstance()->DestroyProfileData();
        CInputAdapter::DestroyInstance();
        CVNFileSystemManager::DestroyInstance();
        // One of these directories is this test's temporary folder, so none may stay registered
        // for the next test.
        Vision::File.RemoveAllDataDirectories();
        CMissionFixture::TearDown();
    }
    // A list file of the levels (name, file name).
    void WriteList(const std::vector<std::pair<std::string, std::string>>& levels)
    {
        std::string sXml = "<DebugMenuData>\n";
        for (const auto& level : levels)
            sXml += "  <Level name=\"" + level.first + "\" FileName=\"" + level.second + "\"/>\n";
        m_Folder.WriteText("XML/DebugList.xml", sXml + "</DebugMenuData>\n");
    }
    // The session is global: the scene writes into the same object that the tests fill beforehand
    // and check afterwards.
    static SGameSession& Session() { return CGlobalData::GetInstance()->m_session; }
    // A key of the keyboard pressed, then released, each read by the input devices as a frame
    // reads them: the input adapter raises the menu signal from it.
    static COrvexSceneManager* Scenes() { return GetOrvexEngine()->GetSceneManager(); }

    TestSupport::CTemporaryFolder m_Folder{"debugmenu"};
};
} // namespace

TEST(DebugMenuLayout, EntriesFillColumnsDownTheScreenAndTheTallestClosedColumnIsTheStep)
{
    // 1280 x 720 with a font 32 high: rows of 22, 32 apart from y0 = 360 - 295.2 - 22, 13 rows
    // before a row's middle would reach the bottom edge.
    CDebugMenuPlaces places;
    // Row 12 lies at 42.8 - 12 * 32 = -341.2, still above the bottom edge at -360; row 13 would
    // lie at -373.2. The 30 entries therefore make columns of 13, 13 and 4.
    EXPECT_EQ(CDebugMenuScene::LayOut(30, 1280.0f, 720.0f, 32.0f, places), 13);
    ASSERT_EQ(places.size(), 30u);
    // Positions count from the middle of the screen with y upwards, hence the half width and half
    // height in both formulas: the first entry is at -433, 42.8.
    const float fX0 = 1280.0f * 0.025f + 175.0f - 640.0f;
    const float fY0 = 360.0f - 720.0f * 0.41f - 22.0f;
    struct SCase
    {
        size_t uEntry;
        float fX, fY;
    };
    // The cases take the first and last entry of each column: 12 and 13 lie on both sides of the
    // first break, 25 and 26 on both sides of the second. Columns are 350 apart.
    const SCase aCases[] = {{0, fX0, fY0},           {1, fX0, fY0 - 32.0f},          {12, fX0, fY0 - 12 * 32.0f},
                            {13, fX0 + 350.0f, fY0}, {25, fX0 + 350.0f, fY0 - 384.0f}, {26, fX0 + 700.0f, fY0},
                            {29, fX0 + 700.0f, fY0 - 96.0f}};
    for (const SCase& c : aCases)
    {
        EXPECT_FLOAT_EQ(places[c.uEntry].m_fX, c.fX) << c.uEntry;
        EXPECT_FLOAT_EQ(places[c.uEntry].m_fY, c.fY) << c.uEntry;
    }
    // Everything in one column: no step.
    EXPECT_EQ(CDebugMenuScene::LayOut(13, 1280.0f, 720.0f, 32.0f, places), 0);
    EXPECT_FLOAT_EQ(places[12].m_fX, fX0);
    // The list still holds 13 places from the call before, so no entries must also mean an emptied
    // list.
    EXPECT_EQ(CDebugMenuScene::LayOut(0, 1280.0f, 720.0f, 32.0f, places), 0);
    EXPECT_TRUE(places.empty());
    // A screen too small for one row still places one entry a column.
    EXPECT_EQ(CDebugMenuScene::LayOut(3, 100.0f, 10.0f, 32.0f, places), 1);
    EXPECT_FLOAT_EQ(places[2].m_fX, 100.0f * 0.025f + 175.0f - 50.0f + 700.0f);
}

TEST(DebugMenuNavigation, UpAndDownWrapLeftAndRightJumpAColumnOrGoToTheFirst)
{
    using S = CDebugMenuScene;
    struct SCase
    {
        int32_t iSignal, iCurrent, iCount, iStep, iExpected;
    };
    // Right from 16 reaches 16 + 13 = 29, the last entry, while from 17 it would reach 30 and goes
    // to the first instead. Left from 4 would go below 0 and also ends at the first. A step of 0
    // leaves the highlight alone for left and right, no entries give -1, and signal 2 moves
    // nothing.
    const SCase aCases[] = {
        {S::SIGNAL_UP, 0, 30, 13, 29},     {S::SIGNAL_UP, 5, 30, 13, 4},     {S::SIGNAL_DOWN, 29, 30, 13, 0},
        {S::SIGNAL_DOWN, 5, 30, 13, 6},    {S::SIGNAL_UP, 0, 1, 0, 0},       {S::SIGNAL_DOWN, 0, 1, 0, 0},
        {S::SIGNAL_RIGHT, 4, 30, 13, 17},  {S::SIGNAL_RIGHT, 16, 30, 13, 29}, {S::SIGNAL_RIGHT, 17, 30, 13, 0},
        {S::SIGNAL_LEFT, 17, 30, 13, 4},   {S::SIGNAL_LEFT, 13, 30, 13, 0},  {S::SIGNAL_LEFT, 4, 30, 13, 0},
        {S::SIGNAL_LEFT, 3, 5, 0, 3},      {S::SIGNAL_RIGHT, 3, 5, 0, 3},    {S::SIGNAL_LEFT, 0, 5, 0, 0},
        {S::SIGNAL_UP, 0, 0, 0, -1},       {S::SIGNAL_RIGHT, 0, 0, 0, -1},   {2, 3, 5, 0, 3},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(S::Navigate(c.iSignal, c.iCurrent, c.iCount, c.iStep), c.iExpected)
            << "signal " << c.iSignal << " from " << c.iCurrent << " of " << c.iCount << " step " << c.iStep;
}

TEST_F(CDebugMenuSceneTest, InitReadsTheListHighlightsTheFirstAndListensToPlayerZero)
{
    // The third name is UTF-8. Its literal is split before the d because d is a hexadecimal digit
    // and would otherwise be read as part of the escape in front of it.
    WriteList({{"Britain 00", "Britain_MS_00.vscene"}, {"Free", "QP_FF_B01"}, {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "X"}});
    // Anything but 0, so that the reset done by Init can be seen below.
    Session().m_splitScreenMode = 2;
    CDebugMenuScene scene("DebugList.xml");
    // The constructor takes the bare file name and puts the XML folder in front.
    EXPECT_EQ(scene.GetListPath(), "XML/DebugList.xml");
    scene.Init();
    ASSERT_EQ(scene.GetEntryCount(), 3);
    EXPECT_STREQ(scene.GetEntryName(2), "\xC5\x81\xC3\xB3" "d\xC5\xBA");
    EXPECT_EQ(scene.GetHighlighted(), 0);
    EXPECT_EQ(Session().m_splitScreenMode, 0);
    // Labels are 400 wide and as high as the data's font, Arial.fnt.
    EXPECT_FLOAT_EQ(scene.GetLabelItem(0)->m_pLabel->GetWidth(), 400.0f);
    EXPECT_FLOAT_EQ(scene.GetLabelItem(0)->m_pLabel->GetHeight(), 32.0f);
    CInputAdapter::CPlayerInputAdapter& player = CInputAdapter::GetInstance()->GetPlayer(0);
    for (int32_t iSignal : {1, 3, 4, 5, 6})
        EXPECT_EQ(player.m_aMenuSignals[iSignal].GetBoundObject(), &scene) << iSignal;
    // The signal the scene has no use for stays unbound.
    EXPECT_EQ(player.m_aMenuSignals[2].GetBoundObject(), nullptr);

    // The keyboard's down arrow moves the highlight once: its release does nothing.
    StandInInput::PressAndRelease(CT_KB_DOWN);
    EXPECT_EQ(scene.GetHighlighted(), 1);

    // Each frame without a selection the labels show the names, the highlighted one red.
    scene.OnNextFrame(0.1f);
    const CDebugMenuScene::SLabelItem* pItem = scene.GetLabelItem(2);
    ASSERT_NE(pItem, nullptr);
    // The list's UTF-8 name has become UTF-16 text on the label.
    EXPECT_EQ(std::u16string(pItem->m_pLabel->GetText2D()->GetText()), u"\u0141\u00F3d\u017A");
    // Green tells the colours apart: it is 0 in the highlighted red and 1 in the other labels.
    EXPECT_EQ(scene.GetLabelItem(1)->m_pLabel->GetText2D()->GetColor().g, 0.0f);
    EXPECT_EQ(scene.GetLabelItem(0)->m_pLabel->GetText2D()->GetColor().g, 1.0f);
    EXPECT_FLOAT_EQ(scene.GetLabelItem(0)->m_pLabel->GetTextScale(), 0.7f);

    // The input adapter outlives this local scene, so a signal left bound would keep pointing at a
    // destroyed object.
    scene.DeInit();
    for (int32_t iSignal : {1, 3, 4, 5, 6})
        EXPECT_EQ(player.m_aMenuSignals[iSignal].GetBoundObject(), nullptr) << iSignal;
}

TEST_F(CDebugMenuSceneTest, AcceptStartsTheMissionOnTheThirdFrameWithTwoObjectivesOfEachKindAtMost)
{
    WriteList({{"Free", "QP_FF_B01"}, {"Britain 00", "Britain_MS_00.vscene"}});
    // Values from before show which slots are written: the mission's single secondary objective
    // leaves slot 1 alone, while its second primary one replaces OLD. The third primary, P3, finds
    // no slot.
    Session().m_secondaryObjectives[1] = "KEPT";
    Session().m_primaryObjectives[1] = "OLD";
    CDebugMenuScene scene("DebugList.xml");
    scene.Init();
    StandInInput::PressAndRelease(CT_KB_UP); // wraps to the last
    StandInInput::PressAndRelease(CT_KB_ENTER);
    EXPECT_TRUE(scene.IsSelected());
    EXPECT_EQ(scene.GetSelectedIndex(), 1);
    scene.OnNextFrame(0.1f);
    scene.OnNextFrame(0.1f);
    EXPECT_EQ(Scenes()->GetNextScene(), nullptr) << "two frames of waiting";
    scene.OnNextFrame(0.1f);
    // The cast also gives null for a scene of another type, so the assertion below covers both no
    // scene and a wrong one.
    CVorennaMission* pMission = dynamic_cast<CVorennaMission*>(Scenes()->GetNextScene());
    ASSERT_NE(pMission, nullptr);
    EXPECT_STREQ(Session().m_primaryObjectives[0].AsChar(), "P1");
    EXPECT_STREQ(Session().m_primaryObjectives[1].AsChar(), "P2");
    EXPECT_STREQ(Session().m_secondaryObjectives[0].AsChar(), "S1");
    EXPECT_STREQ(Session().m_secondaryObjectives[1].AsChar(), "KEPT");
    int32_t iHurricane = -1;
    // The session holds a plane's index, not its file, so the index is looked up by the
    // configuration's file name. Planes without a name are skipped.
    for (int32_t i = 0; i < PLANE_COUNT && iHurricane < 0; ++i)
        if (GetPlaneXMLConfigFileName(i) && std::strcmp(GetPlaneXMLConfigFileName(i), "XML\\PlaneConfig\\ENG_Hurricane.xml") == 0)
            iHurricane = i;
    ASSERT_GE(iHurricane, 0);
    EXPECT_EQ(Session().m_selectedPlane[0], iHurricane) << "the default plane";
}

TEST_F(CDebugMenuSceneTest, ASecondAcceptBeforeTheThirdFrameRestartsTheWaitWithTheEntryThenHighlighted)
{
    WriteList({{"Britain 00", "Britain_MS_00.vscene"}, {"Free", "QP_FF_B01"}});
    CDebugMenuScene scene("DebugList.xml");
    scene.Init();
    // The first accept is for the free flight entry, which starts no mission. A mission at the end
    // can therefore only come from the second accept.
    StandInInput::PressAndRelease(CT_KB_DOWN);
    StandInInput::PressAndRelease(CT_KB_ENTER);
    scene.OnNextFrame(0.1f);
    scene.OnNextFrame(0.1f);
    // Up still moves the highlight while an entry is waiting, and the selection follows it only
    // with the next accept.
    StandInInput::PressAndRelease(CT_KB_UP);
    StandInInput::PressAndRelease(CT_KB_ENTER);
    EXPECT_EQ(scene.GetFrameCounter(), 0);
    EXPECT_EQ(scene.GetSelectedIndex(), 0);
    // Without the restart this would be the third frame since the first accept, and something
    // would already happen here.
    scene.OnNextFrame(0.1f);
    scene.OnNextFrame(0.1f);
    EXPECT_EQ(Scenes()->GetNextScene(), nullptr);
    scene.OnNextFrame(0.1f);
    EXPECT_NE(dynamic_cast<CVorennaMission*>(Scenes()->GetNextScene()), nullptr);
}

TEST_F(CDebugMenuSceneTest, SpecialFileNamesShowTheStorageScreensOrAreRefusedAndAMissingRecordStartsNothing)
{
    struct SCase
    {
        const char* szFile;
        int32_t iScreen;   // the IO manager's screen shown, -1 none
        const char* szReport;
        bool bStaysSelected;
    };
    // The two storage entries show their screen and a missing record is reported, and all three
    // drop the selection. Free flight keeps it, so its refusal comes again with each further
    // frame.
    const SCase aCases[] = {
        {"ERR_NAND_CORRUPT", 4, nullptr, false},
        {"ERR_NAND_UNKNOWN", 5, nullptr, false},
        {"QP_FF_B01", -1, "Free Flight not implemented!", true},
        {"Unknown_MS_99.vscene", -1, "no mission record names the scene Unknown_MS_99.vscene", false},
    };
    for (const SCase& c : aCases)
    {
        WriteList({{"Entry", c.szFile}});
        CIOManager* pIO = GetOrvexEngine()->GetIOManager();
        // Takes away the screen shown by the case before, which would otherwise still be found
        // when this one expects none.
        pIO->ShowErrorScreen(-1);
        CDebugMenuScene scene("DebugList.xml");
        scene.Init();
        // Capturing starts after Init, so only what the accept and the frames report is looked at.
        CReportCapture reports;
        StandInInput::PressAndRelease(CT_KB_ENTER);
        // Two frames of waiting and two in which the entry is acted on; the second of those shows
        // whether the selection was dropped.
        for (int i = 0; i < 4; ++i)
            scene.OnNextFrame(0.1f);
        EXPECT_EQ(pIO->GetShownErrorScreen(), c.iScreen) << c.szFile;
        EXPECT_EQ(Scenes()->GetNextScene(), nullptr) << c.szFile;
        EXPECT_EQ(scene.IsSelected(), c.bStaysSelected) << c.szFile;
        if (c.szReport)
        {
            EXPECT_TRUE(reports.Contains(c.szReport)) << c.szFile;
        }
        if (c.bStaysSelected)
        {
            size_t uRefusals = 0;
            // Each comparison adds 1 for a message containing the refusal and 0 for another one.
            for (const CReportCapture::SReport& report : reports.Reports())
                uRefusals += report.m_sMessage.find(c.szReport) != std::string::npos;
            EXPECT_EQ(uRefusals, 2u) << "the refusal repeats every frame from the third";
        }
        scene.DeInit();
    }
}

TEST_F(CDebugMenuSceneTest, AnEmptyOrMissingListShowsNothingAndIgnoresEverySignal)
{
    for (bool bWritten : {true, false})
    {
        if (bWritten)
            WriteList({});
        CReportCapture reports;
        // The second pass names a file that no test writes, so a list that cannot be opened has to
        // end like one without levels.
        CDebugMenuScene scene(bWritten ? "DebugList.xml" : "NoSuchList.xml");
        scene.Init();
        EXPECT_EQ(scene.GetEntryCount(), 0);
        // -1 stands for no highlight, which leaves the accept key nothing to select.
        EXPECT_EQ(scene.GetHighlighted(), -1);
        EXPECT_TRUE(reports.Contains("no level"));
        for (int iKey : {CT_KB_UP, CT_KB_DOWN, CT_KB_LEFT, CT_KB_RIGHT, CT_KB_ENTER})
            StandInInput::PressAndRelease(iKey);
        EXPECT_FALSE(scene.IsSelected());
        // Longer than the wait of an accepted entry, so a selection made by mistake would have had
        // its effect by now.
        for (int i = 0; i < 4; ++i)
            scene.OnNextFrame(0.1f);
        EXPECT_EQ(Scenes()->GetNextScene(), nullptr);
        scene.DeInit();
    }
}

TEST(MainMenuDataHandler, MissionsAreFoundByTheirSceneWithEveryObjectiveInOrder)
{
    CMainMenuDataHandler missions("fuzz.xml");
    std::string sError;
    // The records come from this text; the file name given to the constructor is not read here.
    ASSERT_TRUE(missions.ReadText(kDebugMenuTestMissions, std::string(kDebugMenuTestMissions).size(), sError));
    const SMissionDataRecord* pRecord = missions.FindMission("Britain_MS_00.vscene");
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_aObjectives[0], (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_EQ(pRecord->m_aObjectives[1], (std::vector<std::string>{"S1"}));
    // The scene's name has to match in upper and lower case as well.
    EXPECT_EQ(missions.FindMission("britain_ms_00.vscene"), nullptr);
    EXPECT_EQ(missions.FindMission(nullptr), nullptr);
    // A text with another root element fails and also drops the records read before it, so no old
    // mission can be found after a failed read.
    EXPECT_FALSE(missions.ReadText("<Other/>", 8, sError));
    EXPECT_TRUE(missions.GetMissions().empty());
}
