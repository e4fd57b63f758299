// The file-based trophy system: the trophy file read into achievements, unlocks by id with
// the pop-up they show (icon, name, five seconds, the next one waiting its turn), the file
// written back, and files that are no trophy file.
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem_W.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <string>
#include <vector>

namespace
{
// The values of "unlocked" differ in their first letter on purpose: a capital T means unlocked,
// anything else locked. So 001 ("TRUE") and 002 ("Tomorrow") start unlocked, while 000 ("true")
// and 003 ("FALSE") start locked. The comment element is skipped, which keeps each index equal to
// its id. The bytes C3 A9 are the UTF-8 form of U+00E9.
const char* const TROPHIES = "<?xml version=\"1.0\"?>\n"
                             "<trophyconf>\n"
                             "  <trophy id=\"000\" ttype=\"P\" unlocked=\"true\" name=\"Ace of aces\"/>\n"
                             "  <trophy id=\"001\" ttype=\"Gold\" unlocked=\"TRUE\" name=\"War hero\"/>\n"
                             "  <trophy id=\"002\" ttype=\"s\" unlocked=\"Tomorrow\" name=\"Snowman \xC3\xA9t\xC3\xA9\"/>\n"
                             "  <comment>not an achievement</comment>\n"
                             "  <trophy id=\"003\" ttype=\"Bronze\" unlocked=\"FALSE\" name=\"Blizzard\"/>\n"
                             "</trophyconf>\n";

// Builds a complete trophy folder on disk for each test, so the implementation reads, draws and
// saves real files. A test may replace the trophy file or remove an icon before it calls
// RequestStats.
class CTrophySystemWTest : public CDraw2DFixture
{
protected:
    void SetUp() override
    {
        CDraw2DFixture::SetUp();
        // The folder written first, then the fixtures: the trophy file is saved in the former.
        Vision::File.RemoveAllDataDirectories();
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.Path().string().c_str()));
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));
        const TestSupport::fs::path fixtures = SKARROW_SOURCE_DIR "/Tests/Fixtures";
        // The font goes in under the name Arial.fnt but keeps its own texture, which is why the
        // name's draw shows up as Small_0.dds.
        TestSupport::fs::copy_file(fixtures / "Fonts/Small.fnt", m_Folder.Path() / "Arial.fnt");
        TestSupport::fs::copy_file(fixtures / "Fonts/Small_0.dds", m_Folder.Path() / "Small_0.dds");
        TestSupport::fs::create_directories(m_Folder.Path() / "TROPDIR/Icons");
        // All three icons are copies of one image, so the tests tell them apart by file name. 001
        // and 002 get none: they start unlocked and show no pop-up.
        for (const char* szIcon : {"TROP000.PNG", "TROP003.PNG", "BACKGROUND.PNG"})
            TestSupport::fs::copy_file(fixtures / "Textures/uncompressed.dds", m_Folder.Path() / "TROPDIR/Icons" / szIcon);
        WriteTrophyFile(TROPHIES);
    }
    void TearDown() override
    {
        Vision::File.RemoveAllDataDirectories();
        CDraw2DFixture::TearDown();
    }

    // The new text counts from the next RequestStats; achievements already read do not change.
    void WriteTrophyFile(const std::string& sText) { TestSupport::WriteText(m_Folder.Path() / "TROPDIR/Trophy.xml", sText); }

    // Runs the pop-up's timer for fSeconds in frames of 1/60 s.
    static void Run(CTrophySystem_W& trophies, float fSeconds)
    {
        // The tolerance absorbs rounding in the summed frame times. Without it, sixty steps of
        // 1/60 that end just below 1.0 would run a 61st frame.
        for (float fTime = 0.0f; fTime < fSeconds - 1e-4f; fTime += 1.0f / 60.0f)
            trophies.Update(1.0f / 60.0f);
    }

    // The name the pop-up shows, or "" when it is hidden.
    static std::string Shown(CTrophySystem_W& trophies)
    {
        // There is no name text before RequestStats or after ResetState, so "" stands for a pop-up
        // that is missing as well as for one that is hidden.
        CText2D* pName = trophies.GetNameText();
        if (!pName || !pName->IsVisible())
            return "";
        return OrvexWideString(pName->GetText()).ToUtf8();
    }

    TestSupport::CTemporaryFolder m_Folder{"trophies"};
};

// Counts the delegate's calls. m_bNull starts false, so finding it true proves that a call was
// made and that the last one passed null.
struct SUnlockRecorder
{
    void OnUnlocked(const char* szName)
    {
        ++m_iCalls;
        m_bNull = szName == nullptr;
    }
    int m_iCalls = 0;
    bool m_bNull = false;
};
} // namespace

TEST_F(CTrophySystemWTest, TheTrophyFileGivesTheAchievementsInOrder)
{
    CTrophySystem_W trophies;
    EXPECT_EQ(trophies.GetState(), TROPHY_STATE_IDLE);
    trophies.RequestStats();
    EXPECT_EQ(trophies.GetState(), TROPHY_STATE_READY);
    ASSERT_EQ(trophies.GetAchievementCount(), 4);
    const CTrophySystem_W::SAchievement* pSnowman = trophies.GetAchievement(2);
    EXPECT_EQ(pSnowman->m_sId, "002");
    // The type is kept as written in the file, and the grade is worked out beside it: "s" gives 2.
    EXPECT_EQ(pSnowman->m_sType, "s");
    EXPECT_EQ(pSnowman->m_iGrade, 2);
    EXPECT_TRUE(pSnowman->m_bUnlocked) << "a value beginning with T";
    EXPECT_EQ(pSnowman->m_sName, u"Snowman \u00E9t\u00E9");
    EXPECT_TRUE(pSnowman->m_sDetail.IsEmpty());
    // The path is put together from the id, "002" giving TROP002.PNG, whether or not there is such
    // an icon: SetUp copies none for it.
    EXPECT_EQ(pSnowman->m_sIconPath, "TROPDIR/Icons/TROP002.PNG");
    EXPECT_FALSE(trophies.GetAchievement(0)->m_bUnlocked) << "\"true\" does not begin with T";
    EXPECT_EQ(trophies.GetAchievement(3)->m_sName, u"Blizzard");
    // One past the last valid index, 3, gives null.
    EXPECT_EQ(trophies.GetAchievement(4), nullptr);
    // 001 is unlocked in the file, yet IsUnlocked says no. The flag to read is m_bUnlocked of the
    // achievement.
    EXPECT_FALSE(trophies.IsUnlocked("001")) << "never asked of this implementation";
}

class CTrophyGradeTest : public testing::TestWithParam<std::pair<const char*, int32_t>>
{
};

TEST_P(CTrophyGradeTest, TheTypesFirstLetterGivesTheGrade)
{
    EXPECT_EQ(CTrophySystem_W::GradeOfType(GetParam().first), GetParam().second);
}

// Upper and lower case count alike: G gives 1, S gives 2, B gives 3. Any other letter, an empty
// type and null give 0.
INSTANTIATE_TEST_SUITE_P(Types, CTrophyGradeTest,
                         testing::Values(std::make_pair("Gold", 1), std::make_pair("g", 1), std::make_pair("Silver", 2),
                                         std::make_pair("s", 2), std::make_pair("Bronze", 3), std::make_pair("b", 3),
                                         std::make_pair("Platinum", 0), std::make_pair("", 0),
                                         std::make_pair(static_cast<const char*>(nullptr), 0)),
                         [](const testing::TestParamInfo<std::pair<const char*, int32_t>>& info) {
                             // A std::string must not be made from a null pointer, so null gets a
                             // word of its own. The empty type gets one too, because the generated
                             // test names have to differ.
                             const std::string sType = info.param.first ? info.param.first : "null";
                             return "Type_" + (sType.empty() ? std::string("empty") : sType);
                         });

TEST_F(CTrophySystemWTest, ThePopUpIsBuiltHiddenInTheFirstScreensTopRightCorner)
{
    CTrophySystem_W trophies;
    EXPECT_EQ(trophies.GetBackgroundSprite(), nullptr);
    trophies.RequestStats();
    CSprite2D* pBackground = trophies.GetBackgroundSprite();
    CSprite2D* pIcon = trophies.GetIconSprite();
    ASSERT_NE(pBackground, nullptr);
    ASSERT_NE(pIcon, nullptr);
    EXPECT_FALSE(pBackground->IsVisible());
    EXPECT_FALSE(pIcon->IsVisible());
    EXPECT_FALSE(trophies.GetNameText()->IsVisible());
    EXPECT_TRUE(Render2D().empty());

    // The first screen is 640 x 456.
    EXPECT_FLOAT_EQ(pBackground->GetPosition().x, 320.0f - 100.0f);
    // Half of 640 x 456 is 320 x 228, which puts the background's centre at 220, 138. With its
    // size of 180 x 60 it reaches to 310 on the right and 168 at the top, so 10 units stay free on
    // the right and 60 above.
    EXPECT_FLOAT_EQ(pBackground->GetPosition().y, 228.0f - 90.0f);
    EXPECT_FLOAT_EQ(pBackground->GetWidth(), 180.0f);
    EXPECT_FLOAT_EQ(pBackground->GetHeight(), 60.0f);
    EXPECT_EQ(pBackground->GetPriority(), 12);
    ASSERT_NE(pBackground->GetMaterial()->GetTexture(), nullptr);
    EXPECT_STREQ(pBackground->GetMaterial()->GetTexture()->GetFileName().GetBuffer(), "TROPDIR/Icons/BACKGROUND.PNG");
    EXPECT_EQ(pIcon->GetParent(), pBackground);
    // Relative to the background, whose left edge is at -90. An icon 60 wide centred on -60 covers
    // -90 to -30, flush with that edge.
    EXPECT_FLOAT_EQ(pIcon->GetPosition().x, -60.0f);
    EXPECT_FLOAT_EQ(pIcon->GetWidth(), 60.0f);
    EXPECT_FLOAT_EQ(pIcon->GetHeight(), 60.0f);
    // Lower than the background's 12, and the icon is drawn after the background, on top of it.
    EXPECT_EQ(pIcon->GetPriority(), 11);
    EXPECT_EQ(trophies.GetNameText()->GetParent(), pBackground);

    // A second request reads the file again into a cleared list, 4 achievements and not 8, but
    // keeps the sprites, so pointers to them stay valid.
    trophies.RequestStats();
    EXPECT_EQ(trophies.GetBackgroundSprite(), pBackground) << "built once";
    EXPECT_EQ(trophies.GetAchievementCount(), 4) << "read again, not added to";
}

TEST_F(CTrophySystemWTest, AnUnlockShowsTheIconAndNameForFiveSeconds)
{
    CTrophySystem_W trophies;
    trophies.RequestStats();
    trophies.Unlock("003");
    // The achievement is marked and its pop-up shown within the call itself, before any Update.
    EXPECT_TRUE(trophies.GetAchievement(3)->m_bUnlocked);
    EXPECT_EQ(Shown(trophies), "Blizzard");
    EXPECT_FLOAT_EQ(trophies.GetPopupTimeLeft(), 5.0f);
    CTexture* pIcon = trophies.GetIconSprite()->GetMaterial()->GetTexture();
    ASSERT_NE(pIcon, nullptr);
    EXPECT_STREQ(pIcon->GetFileName().GetBuffer(), "TROPDIR/Icons/TROP003.PNG");
    EXPECT_TRUE(pIcon->IsLoaded());

    // Drawn on the whole window: the background, then the icon and the name on it.
    const std::vector<VisDraw2D_t> vDraws = Render2D();
    ASSERT_EQ(vDraws.size(), 3u);
    EXPECT_EQ(vDraws[0].m_sTexture, "TROPDIR/Icons/BACKGROUND.PNG");
    EXPECT_EQ(vDraws[1].m_sTexture, "TROPDIR/Icons/TROP003.PNG");
    EXPECT_EQ(vDraws[2].m_sTexture, "Small_0.dds");
    // The icon's centre: 60 left of the background's, which is 220 right of and 138 above the
    // window's centre (1280 x 720 pixels, one pixel per unit).
    EXPECT_FLOAT_EQ((vDraws[1].m_fLeft + vDraws[1].m_fRight) * 0.5f, 640.0f + 220.0f - 60.0f);
    // Sprite positions count upwards and window pixels downwards, so 138 is subtracted: 360 - 138
    // = 222. Across, 640 + 220 - 60 = 800.
    EXPECT_FLOAT_EQ((vDraws[1].m_fTop + vDraws[1].m_fBottom) * 0.5f, 360.0f - 138.0f);

    // 4.9 seconds are 294 frames and leave the pop-up a tenth of a second. The six frames after
    // that complete the 300 that make five seconds.
    Run(trophies, 4.9f);
    EXPECT_EQ(Shown(trophies), "Blizzard");
    Run(trophies, 0.1f);
    EXPECT_EQ(Shown(trophies), "");
    EXPECT_FALSE(trophies.GetIconSprite()->IsVisible());
    // Compared exactly: the time left ends at zero and keeps no small remainder from the frame
    // steps.
    EXPECT_EQ(trophies.GetPopupTimeLeft(), 0.0f);
    EXPECT_TRUE(Render2D().empty());
}

TEST_F(CTrophySystemWTest, UnlocksInQuickSuccessionAreShownOneAfterAnotherInOrder)
{
    CTrophySystem_W trophies;
    trophies.RequestStats();
    trophies.Unlock("003");
    Run(trophies, 1.0f);
    trophies.Unlock("000");
    trophies.Unlock("002"); // unlocked in the file: no pop-up of its own
    // The pop-up on show is not counted, so 003 on screen and 000 waiting give a length of 1.
    EXPECT_EQ(trophies.GetPopupQueueLength(), 1);
    EXPECT_EQ(Shown(trophies), "Blizzard");
    // With the second already run this completes the first pop-up's five seconds. The next one
    // appears in that same frame and starts with a full five seconds of its own.
    Run(trophies, 4.0f);
    EXPECT_EQ(Shown(trophies), "Ace of aces") << "right after the first one's five seconds";
    EXPECT_FLOAT_EQ(trophies.GetPopupTimeLeft(), 5.0f);
    EXPECT_STREQ(trophies.GetIconSprite()->GetMaterial()->GetTexture()->GetFileName().GetBuffer(),
                 "TROPDIR/Icons/TROP000.PNG");
    Run(trophies, 5.0f);
    EXPECT_EQ(Shown(trophies), "");
    EXPECT_EQ(trophies.GetPopupQueueLength(), 0);
}

// Unlike the trophy system's queue of unlocks, the waiting pop-ups keep their order. Three have to
// wait to show this: if the last took the first place, B, C, D would come out as B, D, C and the
// result would be "ABDC".
TEST_F(CTrophySystemWTest, WaitingPopUpsKeepTheOrderOfTheirUnlocks)
{
    // An achievement without an "unlocked" attribute is read as locked, so all four unlocks give a
    // pop-up. No icons are copied for these ids, which does not stop the names from showing.
    WriteTrophyFile("<trophyconf><trophy id=\"0\" name=\"A\"/><trophy id=\"1\" name=\"B\"/>"
                    "<trophy id=\"2\" name=\"C\"/><trophy id=\"3\" name=\"D\"/></trophyconf>");
    CTrophySystem_W trophies;
    trophies.RequestStats();
    for (const char* szId : {"0", "1", "2", "3"})
        trophies.Unlock(szId);
    std::string sShown = Shown(trophies);
    for (int i = 0; i < 3; ++i)
    {
        Run(trophies, 5.0f);
        sShown += Shown(trophies);
    }
    EXPECT_EQ(sShown, "ABCD");
}

TEST_F(CTrophySystemWTest, AnIconThatCannotLoadIsReportedAndThePopUpStillShows)
{
    TestSupport::fs::remove(m_Folder.Path() / "TROPDIR/Icons/TROP000.PNG");
    CTrophySystem_W trophies;
    trophies.RequestStats();
    // Starts after RequestStats, so the report it finds comes from the unlock, which is when the
    // icon is loaded.
    CReportCapture reports;
    trophies.Unlock("000");
    EXPECT_TRUE(reports.Contains("TROPDIR/Icons/TROP000.PNG"));
    EXPECT_EQ(Shown(trophies), "Ace of aces");
}

// 001 and 002 are unlocked by the file, so 003 is the last one that counts. Unlocking 000 first
// makes no call; unlocking 003 then makes one, with null in place of a name.
TEST_F(CTrophySystemWTest, TheDelegateIsCalledWithNullOnceEveryAchievementFromTheSecondOnIsUnlocked)
{
    CTrophySystem_W trophies;
    SUnlockRecorder recorder;
    trophies.GetUnlockedFunctor()->Bind(&recorder, &SUnlockRecorder::OnUnlocked);
    trophies.RequestStats();
    trophies.Unlock("000");
    EXPECT_EQ(recorder.m_iCalls, 0) << "achievement 3 is still locked";
    trophies.Unlock("003");
    EXPECT_EQ(recorder.m_iCalls, 1);
    EXPECT_TRUE(recorder.m_bNull);
    // The first achievement does not count.
    CTrophySystem_W others;
    SUnlockRecorder otherRecorder;
    others.GetUnlockedFunctor()->Bind(&otherRecorder, &SUnlockRecorder::OnUnlocked);
    others.RequestStats();
    others.Unlock("003");
    EXPECT_EQ(otherRecorder.m_iCalls, 1);
    // The call came although achievement 0 is still locked.
    EXPECT_FALSE(others.GetAchievement(0)->m_bUnlocked);
}

TEST_F(CTrophySystemWTest, ANameThatIsNoAchievementsIdIsReportedAndIgnored)
{
    CTrophySystem_W trophies;
    SUnlockRecorder recorder;
    trophies.GetUnlockedFunctor()->Bind(&recorder, &SUnlockRecorder::OnUnlocked);
    CReportCapture reports;
    // Even a valid id is refused before RequestStats, because there is no list yet to find it in.
    // Unlock does not queue it for later.
    trophies.Unlock("000");
    EXPECT_EQ(reports.Count(), 1u) << "nothing read yet";
    trophies.RequestStats();
    // Ids are compared as whole strings, so "3" does not match "003", and the display name
    // "Blizzard" is no id. Each of the five adds one report to the first, which makes 6.
    for (const char* szName : {"3", "004", "", "Blizzard", static_cast<const char*>(nullptr)})
        trophies.Unlock(szName);
    EXPECT_EQ(reports.Count(), 6u);
    EXPECT_TRUE(reports.Contains("CTrophySystem_W::Unlock"));
    EXPECT_EQ(Shown(trophies), "");
    EXPECT_EQ(recorder.m_iCalls, 0);
}

TEST_F(CTrophySystemWTest, SavedAchievementsReadBackTheSame)
{
    {
        CTrophySystem_W trophies;
        trophies.RequestStats();
        trophies.Unlock("003");
        ASSERT_TRUE(trophies.SaveTrophies());
    }
    const std::string sSaved = [this] {
        const std::vector<uint8_t> vBytes = TestSupport::ReadBytes(m_Folder.Path() / "TROPDIR/Trophy.xml");
        return std::string(vBytes.begin(), vBytes.end());
    }();
    // Looks for the exact text written, so the order of the attributes and the space before the
    // closing slash are part of the check.
    EXPECT_NE(sSaved.find("<trophy id=\"003\" ttype=\"Bronze\" unlocked=\"TRUE\" name=\"Blizzard\" />"), std::string::npos)
        << sSaved;
    // The file is written from what was read and not copied: "true" was read as locked and comes
    // out as "FALSE", and elements that are no trophy are lost.
    EXPECT_NE(sSaved.find("unlocked=\"FALSE\" name=\"Ace of aces\""), std::string::npos) << sSaved;
    EXPECT_EQ(sSaved.find("comment"), std::string::npos);

    // A new object has to get everything from the file. 002 was "Tomorrow" before and must still
    // read as unlocked, and its name must keep its accented letters.
    CTrophySystem_W again;
    again.RequestStats();
    ASSERT_EQ(again.GetAchievementCount(), 4);
    EXPECT_TRUE(again.GetAchievement(3)->m_bUnlocked);
    EXPECT_TRUE(again.GetAchievement(2)->m_bUnlocked);
    EXPECT_FALSE(again.GetAchievement(0)->m_bUnlocked);
    EXPECT_EQ(again.GetAchievement(2)->m_sName, u"Snowman \u00E9t\u00E9");
    EXPECT_EQ(again.GetAchievement(1)->m_sType, "Gold");
}

TEST_F(CTrophySystemWTest, ResettingDeletesTheAchievementsAndThePopUp)
{
    CTrophySystem_W trophies;
    trophies.RequestStats();
    trophies.Unlock("003");
    // Leaves one pop-up on show and one waiting, so the reset has both to clear.
    trophies.Unlock("000");
    trophies.ResetState();
    EXPECT_EQ(trophies.GetState(), TROPHY_STATE_IDLE);
    EXPECT_EQ(trophies.GetAchievementCount(), 0);
    EXPECT_EQ(trophies.GetBackgroundSprite(), nullptr);
    EXPECT_EQ(trophies.GetPopupQueueLength(), 0);
    EXPECT_TRUE(Render2D().empty()) << "no sprite or text left registered";
    // Runs for longer than a pop-up lasts, to show that Update copes with having no pop-up at all.
    Run(trophies, 6.0f);

    trophies.RequestStats();
    EXPECT_EQ(trophies.GetAchievementCount(), 4);
    // Unlock changes the list in memory, and the file changes with SaveTrophies. That was not
    // called here, so reading again brings the locked state back.
    EXPECT_FALSE(trophies.GetAchievement(3)->m_bUnlocked) << "as the file has it";
    trophies.Unlock("003");
    EXPECT_EQ(Shown(trophies), "Blizzard");
}

// One refused file: the name for the test, the text, and a piece of text that the report must
// contain.
struct SBadTrophyFile
{
    const char* m_szName;
    std::string m_sText;
    const char* m_szReported;
};

class CBadTrophyFileTest : public CTrophySystemWTest, public testing::WithParamInterface<SBadTrophyFile>
{
};

TEST_P(CBadTrophyFileTest, IsReportedAndGivesNoAchievements)
{
    CTrophySystem_W trophies;
    trophies.RequestStats();
    ASSERT_EQ(trophies.GetAchievementCount(), 4);
    // Read directly, a refused text leaves the achievements as they were.
    {
        CReportCapture reports;
        // The last argument is the name the report uses for the text, which is why several cases
        // expect "bad.xml".
        EXPECT_FALSE(trophies.ReadTrophies(GetParam().m_sText.data(), GetParam().m_sText.size(), "bad.xml"));
        EXPECT_TRUE(reports.Contains(GetParam().m_szReported)) << GetParam().m_szReported;
        EXPECT_EQ(trophies.GetAchievementCount(), 4);
    }
    // Read as the trophy file, it leaves none.
    WriteTrophyFile(GetParam().m_sText);
    CReportCapture reports;
    // RequestStats drops the old list before it reads, so a refused file leaves 0 achievements
    // here where the direct read kept 4. The state still becomes ready, so ready does not mean
    // that anything was read.
    trophies.RequestStats();
    EXPECT_EQ(trophies.GetState(), TROPHY_STATE_READY);
    EXPECT_EQ(trophies.GetAchievementCount(), 0);
    EXPECT_GE(reports.Count(), 1u);
    trophies.Unlock("000");
    EXPECT_EQ(Shown(trophies), "");
}

// Builds a well-formed file with the ids 0 to iCount - 1, so that the number of achievements is
// the one reason to refuse it.
static std::string ManyTrophies(int iCount)
{
    std::string sText = "<trophyconf>";
    for (int i = 0; i < iCount; ++i)
        sText += "<trophy id=\"" + std::to_string(i) + "\"/>";
    return sText + "</trophyconf>";
}

// Each text breaks one rule. The count case goes one past the limit, 1025 against 1024. The size
// case is well formed but holds MAX_FILE_SIZE spaces plus 25 characters of tags, so it is over the
// limit by 25.
INSTANTIATE_TEST_SUITE_P(
    Files, CBadTrophyFileTest,
    testing::Values(SBadTrophyFile{"NotWellFormed", "<trophyconf><trophy id=\"1\"></trophyconf>", "bad.xml"},
                    SBadTrophyFile{"AnotherRoot", "<trophies><trophy id=\"1\"/></trophies>", "trophyconf"},
                    SBadTrophyFile{"Empty", "", "bad.xml"},
                    SBadTrophyFile{"TooManyAchievements", ManyTrophies(CTrophySystem_W::MAX_ACHIEVEMENTS + 1),
                                   "more than 1024 achievements"},
                    SBadTrophyFile{"TooLarge",
                                   "<trophyconf>" + std::string(CTrophySystem_W::MAX_FILE_SIZE, ' ') + "</trophyconf>",
                                   "bad.xml"}),
    [](const testing::TestParamInfo<SBadTrophyFile>& info) { return std::string(info.param.m_szName); });

TEST_F(CTrophySystemWTest, AMissingTrophyFileIsReportedAndGivesNoAchievements)
{
    TestSupport::fs::remove(m_Folder.Path() / "TROPDIR/Trophy.xml");
    CTrophySystem_W trophies;
    CReportCapture reports;
    trophies.RequestStats();
    // The trophy file is reported with a backslash, while the icons' paths use forward slashes.
    EXPECT_TRUE(reports.Contains("TROPDIR\\Trophy.xml"));
    // A missing file ends like a refused one: ready, with an empty list.
    EXPECT_EQ(trophies.GetState(), TROPHY_STATE_READY);
    EXPECT_EQ(trophies.GetAchievementCount(), 0);
}

TEST_F(CTrophySystemWTest, ATrophyFileThatCannotBeWrittenIsReported)
{
    CTrophySystem_W trophies;
    trophies.RequestStats();
    // With no data directory left there is nowhere to write the file. The achievements were read
    // before, so saving is the step that fails.
    Vision::File.RemoveAllDataDirectories();
    CReportCapture reports;
    EXPECT_FALSE(trophies.SaveTrophies());
    EXPECT_TRUE(reports.Contains("Could not write TROPDIR\\Trophy.xml"));
}

// The trophy system over the file-based implementation: names are achievement ids, passed on
// at once when ready and queued before, as they are to the store's implementation.
TEST_F(CTrophySystemWTest, TheTrophySystemPassesAchievementIdsToTheFileBasedImplementation)
{
    // The pointer is kept to look into the implementation behind the trophy system. The test hands
    // the object over and does not delete it.
    CTrophySystem_W* pFile = new CTrophySystem_W;
    CTrophySystem trophies(pFile);
    trophies.Unlock("003");
    EXPECT_EQ(trophies.GetPendingCount(), 1) << "queued until the trophy file is read";
    pFile->RequestStats();
    // The file is read without any callback, so the first frame after RequestStats already passes
    // the unlock on and its pop-up shows.
    trophies.Update(1.0f / 60.0f);
    EXPECT_EQ(trophies.GetPendingCount(), 0);
    EXPECT_TRUE(pFile->GetAchievement(3)->m_bUnlocked);
    EXPECT_EQ(Shown(*pFile), "Blizzard");
    trophies.Unlock("000");
    // Unlocked at once, without an Update, even though the pop-up for 003 is still on show.
    EXPECT_TRUE(pFile->GetAchievement(0)->m_bUnlocked);
}
