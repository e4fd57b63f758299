// The HUD's status components: the dialogue box's pages, the objectives' announcement and
// status, the health bar and the timer, the kills counter, the plane health indicator, the
// number meter, the score with its popups and the score rate.
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/Dialogs.h"
#include "Game/Hud/HealthBar.h"
#include "Game/Hud/KillsCounter.h"
#include "Game/Hud/Objectives.h"
#include "Game/Hud/PlaneHealthIndicator.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/PlayerScore.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleScrollableTextBox.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleTextBox.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "Tests/Game/Hud/HudAtlasFixture.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Suites whose components lay themselves out on the HUD's atlases.
class CHealthBarTest : public HudTest::CHudAtlasFixture
{
};
// TEST_F takes the suite name from the fixture class, so each component gets an empty class of its
// own instead of sharing CHudAtlasFixture directly.
class CTimerTest : public HudTest::CHudAtlasFixture
{
};
class CKillsCounterTest : public HudTest::CHudAtlasFixture
{
};
class CPlaneHealthIndicatorTest : public HudTest::CHudAtlasFixture
{
};
class CScorePopupTest : public HudTest::CHudAtlasFixture
{
};
class CPlayerScoreTest : public HudTest::CHudAtlasFixture
{
};
class CPlayerScoreRateTest : public HudTest::CHudAtlasFixture
{
};

// Reads the alpha straight from the sprite's material, so the sprite must have one. Several
// components hide a digit, star or segment by making it transparent while the sprite itself stays,
// which IsVisible would not tell.
float AlphaOf(CSprite2D* pSprite) { return pSprite->GetMaterial()->GetColor().a; }

// --- Dialogue box -----------------------------------------------------------------------------

// Runs the line in 0.1 s steps and records the time left at each page turn.
std::vector<float> TurnTimes(CDialogs& dialogs, float fTotal)
{
    std::vector<float> vTurns;
    int32_t iPage = dialogs.GetPage();
    // The 5 extra steps run half a second past the end, so a page turn that comes late is still
    // recorded: 10 s give 105 steps.
    for (int i = 0; i < static_cast<int>(fTotal * 10.0f) + 5; ++i)
    {
        dialogs.Update(0.1f);
        if (dialogs.GetPage() != iPage)
        {
            iPage = dialogs.GetPage();
            // The time is read after Update has taken its 0.1 s off, so the recorded value lies
            // one step below the time at which the turning frame began.
            vTurns.push_back(dialogs.GetTimeLeft());
        }
    }
    return vTurns;
}

struct SPageCase
{
    const char16_t* m_szText;
    float m_fTime;
    // A line with n pages turns n - 1 times, so each row below lists one threshold fewer than its
    // page count.
    int32_t m_iPages;
    std::vector<float> m_vTurnsBelow; // each page turns when the time left falls below this
};

class CDialogPagesTest : public ::testing::TestWithParam<SPageCase>
{
protected:
    // Runs after the test body, when its local CDialogs is already gone, and drops the shared Lua
    // interface so that no state passes from one table row to the next.
    void TearDown() override { CVNLuaInterface::DestroyInstance(); }
};

TEST_P(CDialogPagesTest, PagesTurnInProportionToTheirLines)
{
    const SPageCase& c = GetParam();
    CDialogs dialogs;
    dialogs.ShowDialog(u"Leader", c.m_szText, c.m_fTime);
    EXPECT_EQ(dialogs.GetPageCount(), c.m_iPages);
    const std::vector<float> vTurns = TurnTimes(dialogs, c.m_fTime);
    // Stops the test on a wrong number of turns, because the loop below indexes both vectors with
    // the same i.
    ASSERT_EQ(vTurns.size(), c.m_vTurnsBelow.size());
    for (size_t i = 0; i < vTurns.size(); ++i)
    {
        // The page turns in the first frame that starts below the threshold, which then takes
        // its own 0.1 s off.
        EXPECT_LT(vTurns[i], c.m_vTurnsBelow[i]) << i;
        // A frame that starts up to 0.1 s below the threshold ends up to 0.2 s below it; the last
        // 0.01 covers the rounding of many added 0.1 steps. For a threshold of 4.0 the recorded
        // time must lie from 3.79 up to, but not including, 4.0.
        EXPECT_GE(vTurns[i], c.m_vTurnsBelow[i] - 0.21f) << i;
    }
    // After the extra half second the line may not be both busy and still holding time, whatever
    // its number of pages.
    EXPECT_FALSE(dialogs.IsBusy() && dialogs.GetTimeLeft() > 0.0f);
}

// A threshold is the share of lines still to come times the whole time, cut to 0.8 when the page
// being left is a short one. For seven lines in 7 s, the first turn is at (1 - 3/7) x 7 = 4.0 and
// the second at (1 - 5/7) x 7 x 0.8 = 1.6.
INSTANTIATE_TEST_SUITE_P(
    Table, CDialogPagesTest,
    ::testing::Values(SPageCase{u"a\nb", 4.0f, 1, {}},
                      // five lines: the first page (3/5 of the lines) gets 3/5 of the time
                      SPageCase{u"a\nb\nc\nd\ne", 10.0f, 2, {4.0f}},
                      // four lines: two and two, the turn at (1 - 2/4) x 0.8 of the time
                      SPageCase{u"a\nb\nc\nd", 10.0f, 2, {4.0f}},
                      // seven lines: 3, 2, 2; the short pages share 0.8 of their time
                      SPageCase{u"a\nb\nc\nd\ne\nf\ng", 7.0f, 3, {4.0f, 1.6f}}));

TEST(CDialogsTest, ALineReplacedMidPageStartsAgainAtItsFirstPage)
{
    CDialogs dialogs;
    dialogs.ShowDialog(u"Leader", u"a\nb\nc\nd\ne", 10.0f);
    for (int i = 0; i < 70; ++i)
        dialogs.Update(0.1f);
    ASSERT_EQ(dialogs.GetPage(), 2);
    EXPECT_EQ(dialogs.GetTextBox()->GetFirstShownLine(), 3);
    // Six lines make two full pages of three. The call comes while page 2 of the old line is on
    // show, so a page number or scroll position left over from it would fail the checks below.
    dialogs.ShowDialog(nullptr, u"x\ny\nz\nw\nv\nu", 6.0f);
    EXPECT_EQ(dialogs.GetPage(), 1);
    EXPECT_EQ(dialogs.GetPageCount(), 2);
    EXPECT_EQ(dialogs.GetTextBox()->GetFirstShownLine(), 0);
    EXPECT_TRUE(dialogs.GetSpeaker().empty()) << "a null speaker is the empty text";
    dialogs.Update(0.1f);
    EXPECT_EQ(dialogs.GetPage(), 1) << "the new line's first page has its own time";
    dialogs.HideDialog();
    EXPECT_FALSE(dialogs.IsDialogShown());
    EXPECT_FALSE(dialogs.GetBackground()->IsVisible());
}

TEST(CDialogsTest, TheLinesTimeStandsStillWhileTheComponentFades)
{
    CDialogs dialogs;
    dialogs.ShowDialog(u"Leader", u"a", 2.0f);
    // Starts a one-second fade with the line already set. The first 0.5 s is spent wholly on the
    // fade: the alpha reaches 0.5 and the line keeps its full 2.0 s.
    dialogs.Show(1.0f);
    dialogs.Update(0.5f);
    EXPECT_FLOAT_EQ(dialogs.GetTimeLeft(), 2.0f);
    EXPECT_FLOAT_EQ(dialogs.GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(AlphaOf(dialogs.GetBackground()), 0.25f) << "the background at half its own alpha";
    ASSERT_NE(dialogs.GetSpeakerLabel(0)->GetText2D(), nullptr);
    EXPECT_FLOAT_EQ(dialogs.GetSpeakerLabel(0)->GetText2D()->GetColor().a, 0.5f) << "the speaker fades with the line";
    // The first of these two half seconds completes the fade and costs the line nothing; the
    // second is taken off its time, 2.0 - 0.5 = 1.5.
    dialogs.Update(0.5f);
    dialogs.Update(0.5f);
    EXPECT_FLOAT_EQ(dialogs.GetTimeLeft(), 1.5f);
    EXPECT_TRUE(dialogs.IsShown());
}

TEST(CDialogsTest, TheSpeakerShowsWithTheLineAndALetterboxLiftsTheBoxClearOfTheBars)
{
    CDialogs dialogs;
    dialogs.ShowDialog(u"Leader", u"a\nb\nc", 3.0f);
    ASSERT_EQ(dialogs.GetSpeakerLabelCount(), 1);
    EXPECT_TRUE(dialogs.GetSpeakerLabel(0)->IsVisible());
    ASSERT_NE(dialogs.GetSpeakerLabel(0)->GetText2D(), nullptr);
    EXPECT_EQ(std::u16string(dialogs.GetSpeakerLabel(0)->GetText2D()->GetText()), u"Leader") << "one label holds it whole";
    // The position without bars is the base for both lift checks below.
    const float fLow = dialogs.GetTextBox()->GetPosition().y;
    dialogs.SetLetterboxed(true);
    // The lift is 86.4 + 5 - 40 = 51.4 units, with 0.12 of a 720-high screen as the bar. Positive
    // means up, as y points upwards.
    EXPECT_NEAR(dialogs.GetTextBox()->GetPosition().y - fLow, 0.12f * 720.0f + 5.0f - 40.0f, 1e-3f);
    // Showing a line again while letterboxed lays the box out anew. The lift must come out the
    // same and not be added a second time.
    dialogs.ShowDialog(u"Leader", u"a\nb\nc", 3.0f);
    EXPECT_NEAR(dialogs.GetTextBox()->GetPosition().y - fLow, 0.12f * 720.0f + 5.0f - 40.0f, 1e-3f);
    dialogs.HideDialog();
    EXPECT_FALSE(dialogs.GetSpeakerLabel(0)->IsVisible());
    EXPECT_FALSE(dialogs.GetTextBox()->IsVisible());
}

TEST(CDialogsTest, TheTurnBackWarningShowsByZoneOnlyWhenNoLineIsShownAndLetterboxed)
{
    CDialogs dialogs;
    // The warning needs the letterbox, so this is set before any zone. A zone other than 0 then
    // shows the label and zone 0 takes it away.
    dialogs.SetLetterboxed(true);
    dialogs.SetTurnBackZone(1);
    EXPECT_TRUE(dialogs.GetWarningLabel()->IsVisible());
    dialogs.SetTurnBackZone(0);
    EXPECT_FALSE(dialogs.GetWarningLabel()->IsVisible());
    dialogs.ShowDialog(u"Leader", u"a", 2.0f);
    // The zone is stored even though the shown line keeps the label hidden. That stored value
    // decides what the last call of this test does.
    dialogs.SetTurnBackZone(2);
    EXPECT_FALSE(dialogs.GetWarningLabel()->IsVisible()) << "a line is shown";
    EXPECT_EQ(dialogs.GetTurnBackZone(), 2) << "but the zone is kept";
    dialogs.HideDialog();
    // No line is in the way any more, but zone 2 is already the stored one, so the call leaves the
    // label as it was. Only a change of zone would bring the warning up here.
    dialogs.SetTurnBackZone(2);
    EXPECT_FALSE(dialogs.GetWarningLabel()->IsVisible()) << "the same zone again changes nothing";
}

// --- Objectives -------------------------------------------------------------------------------

struct SStatusCase
{
    const char* m_szTitle;
    std::vector<int32_t> m_vStatuses;
};

class CObjectiveStatusTest : public ::testing::TestWithParam<SStatusCase>
{
};

struct SStatusSink
{
    // Every call is appended, so comparing the whole vector checks the value and also that the
    // status came exactly once, or not at all.
    void OnStatus(int32_t iStatus) { m_vStatuses.push_back(iStatus); }
    std::vector<int32_t> m_vStatuses;
};

TEST_P(CObjectiveStatusTest, TheTitleKeyTellsTheStatusOnce)
{
    CObjectives objectives;
    SStatusSink sink;
    // The status is sent from inside ShowObjective, so the sink has to be bound before that call.
    objectives.GetStatusEvent().Bind(&sink, &SStatusSink::OnStatus);
    objectives.ShowObjective(GetParam().m_szTitle, 5.0f, "STR_OBJ_TEXT");
    EXPECT_EQ(sink.m_vStatuses, GetParam().m_vStatuses);
}

// The bonus keys report the same status as the plain ones: 0 for new, 1 for success. The key must
// match as a whole, since one trailing underscore is enough to report nothing, and an empty or
// null key is accepted without a status.
INSTANTIATE_TEST_SUITE_P(Table, CObjectiveStatusTest,
                         ::testing::Values(SStatusCase{"STR_INF_Obj_New", {0}}, SStatusCase{"STR_INF_Obj_Bonus_New", {0}},
                                           SStatusCase{"STR_INF_Obj_Success", {1}},
                                           SStatusCase{"STR_INF_Obj_Bonus_Success", {1}},
                                           SStatusCase{"STR_INF_Obj_New_", {}}, SStatusCase{"", {}},
                                           SStatusCase{nullptr, {}}));

TEST(CObjectivesTest, TheTitleBlinksForItsFirstSecondsAndTheAnnouncementEndsOnTime)
{
    CObjectives objectives;
    // A fade of zero length followed by an update of zero length brings the component fully on
    // before the announcement starts, without using any of its 5 s.
    objectives.Show(0.0f);
    objectives.Update(0.0f);
    objectives.ShowObjective("STR_INF_Obj_New", 5.0f, "STR_NO_SUCH_TEXT");
    EXPECT_EQ(objectives.GetText(), u"STR_NO_SUCH_TEXT") << "a key without text shows the key";
    EXPECT_TRUE(objectives.GetTitle()->IsVisible());
    EXPECT_TRUE(objectives.GetTextBox()->IsVisible());
    // The two extremes start at the opposite ends of the range, so the first sampled phase
    // replaces whichever it should.
    float fLowest = 1.0f;
    float fHighest = 0.0f;
    // 14 steps are 1.4 s, just inside the 1.5 s of blinking, so the title has to blink in each of
    // them. Stepping by 0.1 s also samples the phase often enough to catch its high and low
    // points.
    for (int i = 0; i < 14; ++i)
    {
        objectives.Update(0.1f);
        EXPECT_TRUE(objectives.IsBlinking()) << i;
        fLowest = std::min(fLowest, objectives.GetBlinkPhase());
        fHighest = std::max(fHighest, objectives.GetBlinkPhase());
    }
    EXPECT_FLOAT_EQ(fHighest, 1.0f) << "the phase rose to 1 once";
    EXPECT_LE(fLowest, 0.31f) << "the phase went down to 0.3 once";
    EXPECT_GT(objectives.GetTitle()->GetPosition().y, objectives.GetTextBox()->GetPosition().y + 202.9f)
        << "the text stands under the title";
    EXPECT_LT(objectives.GetTitle()->GetPosition().y, objectives.GetTextBox()->GetPosition().y + 260.0f);
    // Brings the total to 1.7 s. The phase must then rest at 1, so the title is not left half
    // faded when the blinking stops.
    for (int i = 0; i < 3; ++i)
        objectives.Update(0.1f);
    EXPECT_FALSE(objectives.IsBlinking()) << "more than 1.5 s passed";
    EXPECT_FLOAT_EQ(objectives.GetBlinkPhase(), 1.0f);
    for (int i = 0; i < 30; ++i)
        objectives.Update(0.1f);
    EXPECT_TRUE(objectives.IsActive()) << "4.7 s of 5";
    // 4.7 + 0.5 = 5.2 s, past the announcement's 5 s, which hides the title and the text together.
    for (int i = 0; i < 5; ++i)
        objectives.Update(0.1f);
    EXPECT_FALSE(objectives.IsActive());
    EXPECT_FALSE(objectives.GetTitle()->IsVisible());
    EXPECT_FALSE(objectives.GetTextBox()->IsVisible());
}

TEST(CObjectivesTest, WithoutATitleKeyNoTitleAndLetterboxedTheTitleSitsLower)
{
    CObjectives objectives;
    objectives.ShowObjective("", 2.0f, "STR_A");
    EXPECT_FALSE(objectives.GetTitle()->IsVisible());
    // The title has a position even while it is hidden, so the unletterboxed height can be taken
    // from the announcement without a title.
    const float fTop = objectives.GetTitle()->GetPosition().y;
    objectives.SetLetterboxed(true);
    objectives.ShowObjective("STR_INF_Obj_New", 2.0f, nullptr);
    // The constant is subtracted from y: with the bars on, the title stands lower by
    // LETTERBOX_LIFT.
    EXPECT_FLOAT_EQ(fTop - objectives.GetTitle()->GetPosition().y, CObjectives::LETTERBOX_LIFT);
    // Holds when the text box is hidden or when its text is still that of the first announcement;
    // a visible box with any other text fails.
    EXPECT_FALSE(objectives.GetTextBox()->IsVisible() && objectives.GetText() != u"STR_A");
    // The null second key of the last call is kept as an empty string.
    EXPECT_EQ(objectives.GetSecondKey(), "");
}

TEST(CObjectivesTest, TheCommonHudAnswersWithItsObjectivesDisplay)
{
    CCommonHud hud;
    ASSERT_NE(hud.GetObjectives(), nullptr);
    // The manager holds only a pointer to the HUD, so the HUD is declared first and outlives it.
    // The call goes through the manager, and the checks read the HUD's own objectives to show that
    // it arrived there.
    CCommonHudManager manager(&hud);
    manager.ShowObjective("STR_INF_Obj_Success", 3.0f, "STR_OBJ");
    EXPECT_TRUE(hud.GetObjectives()->IsActive());
    EXPECT_EQ(hud.GetObjectives()->GetKey(), "STR_INF_Obj_Success");
    CVNLuaInterface::DestroyInstance();
}

// --- Health bar and timer ---------------------------------------------------------------------

class CListedGroup : public IInteractiveObjectsGroup
{
public:
    const char* GetName() const override { return "convoy"; }
    IInteractiveObjectsGroup* GetParent() const override { return nullptr; }
    // The group is flat. With no children, its objects are exactly its members, which is why
    // GetObjectCount and GetObject just pass on to the member functions.
    int GetChildCount() const override { return 0; }
    IInteractiveObjectsGroup* GetChild(int) const override { return nullptr; }
    int GetMemberCount() const override { return static_cast<int>(m_vMembers.size()); }
    // The group keeps ownership and the caller gets a plain pointer, valid while the group lives.
    // The index is not checked, so it must be from 0 to GetMemberCount() - 1.
    CInteractiveObject* GetMember(int i) const override { return m_vMembers[i].get(); }
    int GetObjectCount() const override { return GetMemberCount(); }
    CInteractiveObject* GetObject(int i) const override { return GetMember(i); }
    CAIGroupController* GetController() const override { return nullptr; }
    bool Update(float) override { return false; }
    // Public, so that tests can add parts to a member or destroy it in place. The unique pointers
    // make the group movable but not copyable.
    std::vector<std::unique_ptr<GameObjectsTest::CPartsObject>> m_vMembers;
};

// The members start without parts. They live on the heap, so their addresses stay the same when
// the group is returned by value.
CListedGroup MakeGroup(int iMembers)
{
    CListedGroup group;
    for (int i = 0; i < iMembers; ++i)
        group.m_vMembers.push_back(std::make_unique<GameObjectsTest::CPartsObject>());
    return group;
}

TEST_F(CHealthBarTest, CountModeFollowsTheLivingShareAtHalfASecond)
{
    CListedGroup group = MakeGroup(4);
    CHealthBar bar(1);
    // In count mode the health is the living members over the expected number, here 4 of 4. The
    // members need no parts for this.
    bar.SetCountMode(true, 4);
    bar.SetGroup(&group);
    bar.Show(0.0f);
    bar.Update(0.1f);
    EXPECT_FLOAT_EQ(bar.GetShownHealth(), 1.0f);
    EXPECT_EQ(bar.GetLitSegments(), 35);
    // Three of four living gives 0.75 as the real value. The shown value walks there at 0.5 a
    // second, so 0.25 s takes it from 1.0 to 0.875 and the next 0.25 s completes it.
    group.m_vMembers[2]->SetDestroyed(true);
    bar.Update(0.25f);
    EXPECT_FLOAT_EQ(bar.GetShownHealth(), 0.875f) << "0.5 a second toward 0.75";
    bar.Update(0.25f);
    bar.Update(1.0f);
    EXPECT_FLOAT_EQ(bar.GetShownHealth(), 0.75f) << "never past the real value";
    // 35 x 0.75 = 26.25 gives 26 segments. Indices start at 0, so segment 25 is the last lit one
    // and 26 the first dark one.
    EXPECT_EQ(bar.GetLitSegments(), 26);
    EXPECT_TRUE(bar.GetBar().m_apSegments[25]->IsVisible());
    EXPECT_FALSE(bar.GetBar().m_apSegments[26]->IsVisible());

    bar.SetCountMode(true, 5);
    EXPECT_FLOAT_EQ(bar.GetHealth(), 0.0f) << "more expected than the group holds";
    // Time enough for the shown value to run all the way down: from 0.75 at 0.5 a second it needs
    // 1.5 s.
    bar.Update(10.0f);
    EXPECT_EQ(bar.GetLitSegments(), 1) << "a bar never shows fewer than one segment";
    bar.Disable();
    EXPECT_FALSE(bar.IsActive());
    EXPECT_FALSE(bar.GetBar().m_pCaption->IsVisible());
}

TEST_F(CHealthBarTest, AnObjectWithASpentCriticalPartShowsOneRedSegment)
{
    GameObjectsTest::CPartsObject object;
    object.AddPart(50.0f);
    // The third argument marks the part as critical, which matters once its health is used up.
    object.AddPart(50.0f, 0.0f, true);
    CHealthBar bar(1);
    bar.SetObject(&object);
    EXPECT_FLOAT_EQ(bar.GetShownHealth(), 1.0f) << "the display starts at the current health";
    // 25 + 25 of 100 is a health of 0.5. From 1.0 the display needs exactly the one second given
    // to it below. 35 x 0.5 = 17.5 shows as 18 segments, so the health bar rounds to the nearest.
    object.GetPhysicalState()[0].m_fHealth = 25.0f;
    object.GetPhysicalState()[1].m_fHealth = 25.0f;
    bar.Update(1.0f);
    EXPECT_FLOAT_EQ(bar.GetShownHealth(), 0.5f);
    EXPECT_EQ(bar.GetLitSegments(), 18);
    const OrvexColorRGBAf half = bar.GetBar().m_apSegments[0]->GetMaterial()->GetColor();
    EXPECT_NEAR(half.r, 0.7155f, 1e-4f);
    EXPECT_NEAR(half.g, 0.3975f, 1e-4f);
    EXPECT_NEAR(half.b, 0.115f, 1e-4f);
    // The other part still has 25 of the 100 points, which as a plain sum would light about 9
    // segments. The spent critical part overrides the sum and brings the bar down to its single
    // red segment.
    object.GetPhysicalState()[1].m_fHealth = 0.0f;
    bar.Update(2.0f);
    EXPECT_EQ(bar.GetLitSegments(), 1);
    const OrvexColorRGBAf red = bar.GetBar().m_apSegments[0]->GetMaterial()->GetColor();
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.g, 0.031f);
}

TEST_F(CHealthBarTest, AGroupSumsItsMembersHealth)
{
    CListedGroup group = MakeGroup(2);
    group.m_vMembers[0]->AddPart(100.0f);
    group.m_vMembers[1]->AddPart(300.0f);
    CHealthBar bar(1);
    bar.SetGroup(&group);
    // The health is 100 + 100 over 100 + 300, so 0.5. Averaging the members' own ratios, 1 and
    // 1/3, would give about 0.67, so the uneven sizes tell the two ways apart.
    group.m_vMembers[1]->GetPhysicalState()[0].m_fHealth = 100.0f;
    EXPECT_FLOAT_EQ(bar.GetHealth(), 0.5f);
}

TEST_F(CHealthBarTest, ANullTextIsEmptyAKeyWithoutTextIsTheKeyAndViewportTwoStaysInert)
{
    CHealthBar bar(1);
    bar.SetText(nullptr);
    EXPECT_TRUE(bar.GetText().empty());
    bar.SetText("STR_HUD_NO_TEXT");
    EXPECT_EQ(bar.GetText(), u"STR_HUD_NO_TEXT");
    // A bar for viewport 2 takes the same calls as any other but stays inactive and shows no
    // sprite, even with a group, a text and a Show.
    CHealthBar second(2);
    CListedGroup group = MakeGroup(1);
    second.SetGroup(&group);
    second.SetText("STR_A");
    second.Show(0.0f);
    second.Update(0.1f);
    EXPECT_TRUE(second.IsInert());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(second.CountVisibleSprites(), 0);
}

TEST_F(CTimerTest, ACountdownLongerThanItsBarHidesAndStopsItself)
{
    CTimer timer(1);
    // 60 s are asked for on a bar that covers 30 s. Start itself accepts this; the first Update is
    // what stops the timer and hides it.
    timer.Start("STR_T", 60, 30);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_TRUE(timer.GetBar().IsCaptionVisible());
    timer.Update(0.1f);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(timer.GetBar().IsCaptionVisible());
    timer.Show(0.0f);
    timer.Update(1.0f);
    EXPECT_FALSE(timer.GetBar().IsCaptionVisible()) << "showing the group leaves it hidden";
    // That first update still took its 0.1 s off 60 before the stop. The full second after it
    // takes nothing.
    EXPECT_NEAR(timer.GetRemaining(), 59.9f, 1e-3f) << "and it stands still";
}

TEST_F(CTimerTest, TheBarEmptiesFromTheRightAndTheTimerStaysAtZero)
{
    CTimer timer(1);
    timer.Start("STR_T", 30, 30);
    // 29.99 of 30 s is 34.99 segments, and the timer rounds down, so 34 stay lit and the last one,
    // index 34, is already dark.
    timer.Update(0.01f);
    EXPECT_EQ(AlphaOf(timer.GetBar().m_apSegments[33]), 1.0f);
    EXPECT_EQ(AlphaOf(timer.GetBar().m_apSegments[34]), 0.0f) << "34 segments just below a full bar";
    // With the first step this makes 1500 steps of 0.01 s, 15 s in all. Half of 35 is 17.5,
    // rounded down to 17, so index 16 is the last lit segment.
    for (int i = 0; i < 1499; ++i)
        timer.Update(0.01f);
    EXPECT_NEAR(timer.GetRemaining(), 15.0f, 0.01f);
    EXPECT_EQ(AlphaOf(timer.GetBar().m_apSegments[16]), 1.0f);
    EXPECT_EQ(AlphaOf(timer.GetBar().m_apSegments[17]), 0.0f);
    timer.Hide(0.0f);
    timer.Update(5.0f);
    EXPECT_NEAR(timer.GetRemaining(), 15.0f, 0.01f) << "hidden, it stands still";
    timer.Show(0.0f);
    // 20 s are more than the 15 left, so the remaining time has to be held at exactly 0 and not go
    // negative.
    timer.Update(20.0f);
    EXPECT_EQ(timer.GetRemaining(), 0.0f);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_TRUE(timer.GetBar().IsCaptionVisible()) << "it does not hide itself at 0";
    timer.Start("STR_T", 0, 30);
    EXPECT_EQ(timer.GetRemaining(), 0.0f) << "a start under 1 s does nothing";
    CTimer second(2);
    second.Start("STR_T", 30, 30);
    EXPECT_FALSE(second.IsRunning());
}

// --- Kills counter ----------------------------------------------------------------------------

class CHudTestObjects : public IObjectAccess
{
public:
    // The player in the kill event test needs an IObjectAccess to be built with; linking and
    // unlinking do nothing here.
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
};

TEST_F(CKillsCounterTest, TheEleventhKillScrollsTheFirstRowAwayAndCountsIt)
{
    CKillsCounterComponent kills(1);
    ASSERT_EQ(kills.GetIconsPerRow(), 5);
    kills.Show(0.0f);
    for (int i = 0; i < 10; ++i)
    {
        // Cycles through the kinds 0 to 3 while two rows of five fill up. Ten icons still fit, so
        // nothing is counted in the number yet.
        kills.OnKill(i % 4);
        kills.Update(0.5f);
    }
    EXPECT_EQ(kills.GetIconCount(), 10);
    EXPECT_EQ(kills.GetNumber(), 0);
    // The eleventh kill starts the scroll. The number takes in the five kills of the top row at
    // once, while their icons stay until the animation ends, leaving 11 - 5 = 6.
    kills.OnKill(EOT_PLANE);
    EXPECT_EQ(kills.GetNumber(), 5);
    for (int i = 0; i < 5; ++i)
        kills.Update(0.5f);
    // The 2.5 s of updates above are enough for the scroll to end.
    EXPECT_EQ(kills.GetIconCount(), 6) << "the top row went at the end of the animation";
    for (int i = 0; i < 5; ++i)
        kills.OnKill(EOT_SHIP); // several in one frame: each ends the one before
    // 6 icons and 5 new kills make 11 again, so the last of them starts a second scroll and the
    // number goes from 5 to 10. The 16 shown kills are those 10 plus 6 icons.
    EXPECT_EQ(kills.GetNumber(), 10);
    kills.Update(2.0f);
    kills.Update(0.0f);
    EXPECT_GE(kills.GetIconCount(), 6);
    EXPECT_LE(kills.GetIconCount(), 10);
    EXPECT_EQ(kills.GetShownKills(), 16);
}

TEST_F(CKillsCounterTest, ANewKillShrinksIntoPlaceThenItsSplashAndCrossShow)
{
    CKillsCounterComponent kills(1);
    kills.Show(0.0f);
    kills.OnKill(EOT_PLANE);
    kills.OnKill(EOT_PLANE);
    // Icons run from the anchor to the left, so the older icon has the larger x and the step is
    // positive.
    const float fStep = kills.GetIcon(0)->GetPosition().x - kills.GetIcon(1)->GetPosition().x;
    EXPECT_FLOAT_EQ(kills.GetAnchorX() - kills.GetIcon(0)->GetPosition().x - fStep, 20.0f) << "the first icon keeps 20 more";
    // The second kill has ended the first one's animation, so icon 0 already has its resting width
    // and serves as the measure for icon 1.
    const float fWidth = kills.GetIcon(0)->GetWidth();
    kills.Update(0.0625f);
    // Adds no time, so the sprites are read at exactly 0.0625 s after one more pass over them. The
    // other pairs of updates in this test work the same way.
    kills.Update(0.0f);
    EXPECT_FLOAT_EQ(kills.GetIcon(1)->GetWidth(), fWidth + 50.0f) << "half way through its shrink";
    EXPECT_EQ(AlphaOf(kills.GetCross(1)), 0.0f);
    kills.Update(0.4375f);
    kills.Update(0.0f);
    EXPECT_FLOAT_EQ(kills.GetIcon(1)->GetWidth(), fWidth);
    EXPECT_EQ(AlphaOf(kills.GetCross(1)), 1.0f);
    EXPECT_TRUE(kills.GetSplash(2)->IsVisible());
    // The formula comes to 1 - 3 x 0.203125 = 0.390625, so the splash is on its way out while the
    // cross is already opaque.
    EXPECT_NEAR(AlphaOf(kills.GetSplash(2)), 1.0f - 3.0f * (1.0625f * 0.25f - 0.0625f), 1e-4f);
    // 2 + 9 = 11 kills, enough to send the top row off. After 0.0625 s its icons and crosses have
    // both lost a quarter of their alpha.
    for (int i = 0; i < 9; ++i)
        kills.OnKill(EOT_PLANE);
    kills.Update(0.0625f);
    kills.Update(0.0f);
    EXPECT_NEAR(AlphaOf(kills.GetCross(0)), 0.75f, 1e-4f) << "the top row fades as it glides away";
    EXPECT_NEAR(AlphaOf(kills.GetIcon(0)), 0.75f, 1e-4f);
}

TEST_F(CKillsCounterTest, AShipKillLeavesAWiderGap)
{
    // Two counters that differ only in the kind of the second kill, so the difference between
    // their steps is the ship's extra gap alone.
    CKillsCounterComponent planes(1), ships(1);
    planes.OnKill(EOT_PLANE);
    planes.OnKill(EOT_PLANE);
    ships.OnKill(EOT_PLANE);
    ships.OnKill(EOT_SHIP);
    const float fPlaneStep = planes.GetIcon(0)->GetPosition().x - planes.GetIcon(1)->GetPosition().x;
    const float fShipStep = ships.GetIcon(0)->GetPosition().x - ships.GetIcon(1)->GetPosition().x;
    EXPECT_FLOAT_EQ(fShipStep - fPlaneStep, 6.0f);
    EXPECT_EQ(CKillsCounterComponent::IconRow(EOT_SHIP), 2);
    EXPECT_EQ(CKillsCounterComponent::IconRow(EOT_VEHICLE), 1);
    EXPECT_EQ(CKillsCounterComponent::IconRow(EOT_TRAIN), 3);
    // A kind without a row of its own falls back to row 0.
    EXPECT_EQ(CKillsCounterComponent::IconRow(42), 0);
}

// A handler that rebinds the kills counter from inside a kill call.
struct SRebinder
{
    void OnKill(int)
    {
        // SetPlayer is called while the kill event is still running its handlers, so the counter
        // changes its binding on the very event that is being fired. The call count goes up only
        // if SetPlayer returns.
        m_pKills->SetPlayer(m_pPlayer);
        ++m_iCalls;
    }
    CKillsCounterComponent* m_pKills = nullptr;
    CPlayer* m_pPlayer = nullptr;
    int m_iCalls = 0;
};

TEST_F(CKillsCounterTest, TheKillEventReachesTheCounterAndRebindingInsideAKillDoesNotDeadlock)
{
    CReportCapture reports;
    CHudTestObjects objects;
    {
        // The inner block destroys the player, and its HUD with it, before the Lua interface is
        // dropped at the end. The object access is declared outside the block, so it outlives the
        // player.
        CPlayer player(&objects, 0, 1, true);
        CKillsCounterComponent* pKills = player.GetHud()->GetKillsCounter();
        ASSERT_NE(pKills, nullptr);
        SScoredObject victim;
        victim.m_bMarked = true;
        victim.m_iObjectType = EOT_VEHICLE;
        player.GetKillCounter().CountKill(victim);
        EXPECT_EQ(pKills->GetLastKillKind(), EOT_VEHICLE);
        SRebinder rebinder;
        rebinder.m_pKills = pKills;
        rebinder.m_pPlayer = &player;
        player.GetKillCounter().GetKillEvent().Bind(&rebinder, &SRebinder::OnKill);
        player.GetKillCounter().CountKill(victim);
        EXPECT_EQ(rebinder.m_iCalls, 1);
        // A different kind from the kills before, so the last kind can only change if the counter
        // is still bound after the rebinding.
        victim.m_iObjectType = EOT_SHIP;
        player.GetKillCounter().CountKill(victim);
        EXPECT_EQ(pKills->GetLastKillKind(), EOT_SHIP) << "bound again from inside the call";
    }
    CVNLuaInterface::DestroyInstance();
}

// --- Plane health -----------------------------------------------------------------------------

std::unique_ptr<CBasePlane> MakeHealthPlane()
{
    // Ends with this function, so it captures only while the plane is being built.
    CReportCapture reports;
    auto pPlane = std::make_unique<CBasePlane>(0);
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    // Current and maximum points are equal, so the plane starts at full health.
    desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
    pPlane->SetDescription(desc);
    return pPlane;
}

TEST_F(CPlaneHealthIndicatorTest, AfterARespawnTheOldPlaneCallsNothing)
{
    std::unique_ptr<CBasePlane> pOld = MakeHealthPlane(), pNew = MakeHealthPlane();
    // Held by pointer so that the test can destroy the indicator while both planes are still alive
    // and look at what it leaves bound.
    auto pIndicator = std::make_unique<CPlaneHealthIndicator>(1);
    const int iOwn = pOld->GetHealthRatioEvent().GetCount(); // the plane's own handlers
    pIndicator->SetPlane(pOld.get());
    EXPECT_EQ(pOld->GetHealthRatioEvent().GetCount(), iOwn + 1);
    pIndicator->SetPlane(pNew.get());
    EXPECT_EQ(pOld->GetHealthRatioEvent().GetCount(), iOwn);
    EXPECT_EQ(pNew->GetHealthRatioEvent().GetCount(), iOwn + 1);
    // Taken after both SetPlane calls, so that any refresh they cause is not counted. From here
    // the old plane's event must add nothing and the new plane's exactly one.
    const int32_t iRefreshes = pIndicator->GetRefreshCount();
    pOld->GetHealthRatioEvent().Fire(0.5f);
    EXPECT_EQ(pIndicator->GetRefreshCount(), iRefreshes);
    pNew->GetHealthRatioEvent().Fire(0.5f);
    EXPECT_EQ(pIndicator->GetRefreshCount(), iRefreshes + 1);
    pIndicator.reset();
    EXPECT_EQ(pNew->GetHealthRatioEvent().GetCount(), iOwn) << "the indicator gone, the plane calls nothing";
}

TEST_F(CPlaneHealthIndicatorTest, SettingThePlaneFlashesTheRingRedOnce)
{
    std::unique_ptr<CBasePlane> pPlane = MakeHealthPlane();
    CPlaneHealthIndicator indicator(1);
    indicator.Show(0.0f);
    indicator.SetPlane(pPlane.get());
    EXPECT_TRUE(indicator.IsRingFlashing());
    EXPECT_EQ(indicator.GetRing()->GetMaterial()->GetColor().r, 1.0f);
    EXPECT_EQ(indicator.GetRing()->GetMaterial()->GetColor().g, 0.0f);
    const int32_t iPercent = indicator.GetLastPercent();
    // After half a second the flash is over and the ring is fully transparent. The percent must
    // not change, since the flash touches only the ring.
    for (int i = 0; i < 5; ++i)
        indicator.Update(0.1f);
    EXPECT_FALSE(indicator.IsRingFlashing());
    EXPECT_EQ(AlphaOf(indicator.GetRing()), 0.0f);
    EXPECT_EQ(indicator.GetLastPercent(), iPercent);
    // Suppressing hides all the indicator's sprites; lifting it brings sprites back without
    // another Show or SetPlane.
    indicator.SetSuppressed(true);
    EXPECT_EQ(indicator.CountVisibleSprites(), 0);
    indicator.SetSuppressed(false);
    EXPECT_GT(indicator.CountVisibleSprites(), 0);
}

// --- Number meter, popups and score -----------------------------------------------------------

struct SMeterCase
{
    int32_t m_iNumber;
    bool m_bLeft;
    int32_t m_iVisible;
    int32_t m_iShown;
    int32_t m_iFirstPlaceX; // home index where the first visible digit stands
};

class CTextureNumberMeterTest : public ::testing::TestWithParam<SMeterCase>
{
};

TEST_P(CTextureNumberMeterTest, LeadingZerosAreTransparentAndTooWideValuesClamp)
{
    const SMeterCase& c = GetParam();
    // Seven digits, so the largest value that fits is 9999999.
    CTextureNumberMeter meter(0, 7, "VorennaProject/UI/NewHUD/score_numbers_bright.dds");
    meter.SetLayout(10.0f, 20.0f, 15.0f);
    meter.SetNumber(c.m_iNumber, c.m_bLeft);
    EXPECT_EQ(meter.GetVisibleDigitCount(), c.m_iVisible);
    EXPECT_EQ(meter.GetShownNumber(), c.m_iShown);
    // The number always fills the last digit sprites, whichever way it is aligned: 1234 uses
    // sprites 3 to 6. Left alignment changes where they stand, not which ones are used.
    const int32_t iFirst = 7 - c.m_iVisible;
    EXPECT_EQ(AlphaOf(meter.GetDigit(iFirst)), 1.0f);
    // A number that fills all seven places has no digit to its left to look at. The value 0 is
    // left out of this check too, while -5, which is shown as 0, is included.
    if (iFirst > 0 && c.m_iNumber != 0)
    {
        EXPECT_EQ(AlphaOf(meter.GetDigit(iFirst - 1)), 0.0f);
    }
    // Places are 15 apart from x = 10. Aligned right, 1234 starts at its home place 3, x = 55;
    // aligned left, the same sprite moves to place 0, x = 10.
    EXPECT_FLOAT_EQ(meter.GetDigit(iFirst)->GetPosition().x, 10.0f + 15.0f * static_cast<float>(c.m_iFirstPlaceX));
}

INSTANTIATE_TEST_SUITE_P(Table, CTextureNumberMeterTest,
                         ::testing::Values(SMeterCase{1234, true, 4, 1234, 0}, SMeterCase{1234, false, 4, 1234, 3},
                                           SMeterCase{0, true, 1, 0, 0}, SMeterCase{-5, false, 1, 0, 6},
                                           SMeterCase{123456789, false, 7, 9999999, 0}));

TEST_F(CScorePopupTest, PointsWithAndWithoutAMultiplierAndTheWordRowByLanguage)
{
    SScorePopup popup;
    popup.SetValue(250, false);
    popup.SetMultiplier(1, true);
    EXPECT_EQ(popup.GetPoints(), 250);
    EXPECT_EQ(AlphaOf(popup.m_pSign), 0.0f);
    // The multiplier applies to the value that was set: 250 x 4 = 1000. The sign is opaque only
    // when there is something to multiply, so at 1 it stays transparent.
    popup.SetMultiplier(4, true);
    EXPECT_EQ(popup.GetPoints(), 1000);
    EXPECT_EQ(AlphaOf(popup.m_pSign), 1.0f);
    // The rows do not follow the language order: 3 and 4 are swapped, and so are 5 and 7. An index
    // outside the table gets row 0.
    const int32_t aiRows[] = {0, 1, 2, 4, 3, 7, 6, 5};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(SScorePopup::WordRow(i), aiRows[i]) << i;
    EXPECT_EQ(SScorePopup::WordRow(9), 0);
}

TEST_F(CPlayerScoreTest, DigitsRollForwardThroughNineToZero)
{
    CPlayerScoreComponent score(1);
    score.Show(0.0f);
    score.SetScore(1990);
    EXPECT_FALSE(score.IsRolling());
    // SetScore places the digits at once, while AddPoints rolls them. The score itself already
    // reads 2040 as the roll starts.
    score.AddPoints(50);
    EXPECT_EQ(score.GetScore(), 2040);
    // Half of the 0.5 s roll. V is the digit divided by 10, and digits only roll forward: the tens
    // go from 9 to 14 for the 4, so half way is 11.5, which wraps to 1.5 and a V of 0.15.
    score.Update(0.25f);
    score.Update(0.0f);
    EXPECT_NEAR(score.GetDigitV(3), 0.15f, 1e-4f) << "thousands 1 -> 2 half way";
    EXPECT_NEAR(score.GetDigitV(4), 0.95f, 1e-4f) << "hundreds 9 -> 0 forward, half way";
    EXPECT_NEAR(score.GetDigitV(5), 0.15f, 1e-4f) << "tens 9 -> 4 through 0, half way";
    EXPECT_NEAR(score.GetDigitV(6), 0.0f, 1e-4f) << "units do not move";
    for (int i = 0; i < 5; ++i)
        score.Update(0.1f);
    EXPECT_FALSE(score.IsRolling());
    const int32_t aiDigits[7] = {0, 0, 0, 2, 0, 4, 0};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(score.GetDigit(i), aiDigits[i]) << i;
}

TEST_F(CPlayerScoreTest, AFourthPopupPushesTheOldestIntoTheScoreAndTheRestCompact)
{
    CPlayerScoreComponent score(1);
    score.Show(0.0f);
    score.AddPopupType0(0);
    EXPECT_EQ(score.GetPopupCount(), 0) << "a type-0 popup of 0 does nothing";
    score.AddPopupType0(100);
    score.AddPopupType1(500, 3);
    score.AddPopupType4(200, 0);
    EXPECT_EQ(score.GetScore(), 0) << "points reach the score when the popup leaves its slot";
    score.Update(1.0f);
    // All three slots are taken, so the fourth popup pushes out the oldest, whose 100 points go to
    // the score now. Popups 1 and 2 move up a slot.
    score.AddPopupType2(300);
    EXPECT_EQ(score.GetScore(), 100);
    EXPECT_EQ(score.GetSlot(0), 1);
    EXPECT_EQ(score.GetSlot(1), 2);
    EXPECT_EQ(score.GetSlot(2), 3) << "the fourth popup takes slot 2";
    EXPECT_FALSE(score.IsPopupInUse(0)) << "the oldest flies into the score";
    EXPECT_FLOAT_EQ(score.GetSlotTime(0), 1.0f) << "slots keep their times as they move up";
    // 4.2 s on top of the 1.0 s already spent takes slot 0 past its 5 s. Its 500 x 3 join the 100:
    // 1600.
    for (int i = 0; i < 42; ++i)
        score.Update(0.1f);
    EXPECT_EQ(score.GetScore(), 1600) << "5 s in its slot, the multiplied popup adds 1500";
    EXPECT_EQ(score.GetSlot(0), 2);
    // Two more seconds bring in the remaining popups, 1600 + 200 + 300 = 2100, and slot 0 is
    // empty.
    for (int i = 0; i < 20; ++i)
        score.Update(0.1f);
    EXPECT_EQ(score.GetScore(), 2100);
    EXPECT_EQ(score.GetSlot(0), CPlayerScoreComponent::EMPTY_SLOT);
}

TEST_F(CPlayerScoreTest, APopupLeavingDuringARollFinishesItAndTheOthersSlideUpInTime)
{
    CPlayerScoreComponent score(1);
    score.Show(0.0f);
    score.AddPoints(10);
    // Only 0.1 s of the 0.5 s roll, so the tens are still between 0 and 1 when the popups arrive.
    score.Update(0.1f);
    ASSERT_TRUE(score.IsRolling());
    score.AddPopupType0(5);
    score.AddPopupType0(5);
    score.AddPopupType0(5);
    const float fSecondY = score.GetPopup(1).GetY();
    score.AddPopupType0(5); // the first popup leaves: the running roll ends first
    score.Update(0.0f);
    EXPECT_NEAR(score.GetDigitV(5), 0.1f, 1e-5f) << "the tens stand at 1, where the first roll ended";
    EXPECT_FLOAT_EQ(score.GetPopup(1).GetY(), fSecondY) << "the slide starts from where the popup stood";
    // 2.5 s let the slide finish but are well short of a popup's 5 s, so no other popup leaves and
    // the score stays at 10 + 5.
    for (int i = 0; i < 25; ++i)
        score.Update(0.1f);
    EXPECT_GT(score.GetPopup(1).GetY(), fSecondY) << "it moved up to slot 0 (y points up)";
    EXPECT_EQ(score.GetScore(), 15);
}

TEST_F(CPlayerScoreTest, APopupTimingOutDuringARollFinishesTheRollFirst)
{
    CPlayerScoreComponent score(1);
    score.Show(0.0f);
    score.AddPopupType0(5);
    // Takes the popup past its 5 s, but it leaves only at the next Update. This gives AddPoints
    // the chance to start a roll first, which the leaving popup then has to finish.
    score.Update(5.1f);
    score.AddPoints(10);
    score.Update(0.0f); // the popup's time is out: it flies into the score
    EXPECT_EQ(score.GetScore(), 15);
    EXPECT_NEAR(score.GetDigitV(5), 0.1f, 1e-5f) << "the new roll starts from the tens the first one reached";
}

TEST_F(CPlayerScoreTest, ScoresOutsideTheSevenPlacesAreClamped)
{
    CPlayerScoreComponent score(1);
    score.SetScore(2500);
    // The digits are right after SetScore alone, with no Show or Update before.
    const int32_t aiDigits[7] = {0, 0, 0, 2, 5, 0, 0};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(score.GetDigit(i), aiDigits[i]) << i;
    score.SetScore(123456789);
    EXPECT_EQ(score.GetScore(), CPlayerScoreComponent::MAX_SCORE);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(score.GetDigit(i), 9) << i;
    // Both ends hold for added points as well: nothing goes above the maximum, and taking 10 from
    // 0 leaves 0.
    score.AddPoints(5);
    EXPECT_EQ(score.GetScore(), CPlayerScoreComponent::MAX_SCORE);
    score.SetScore(-10);
    EXPECT_EQ(score.GetScore(), 0);
    score.AddPoints(-10);
    EXPECT_EQ(score.GetScore(), 0);
}

TEST_F(CPlayerScoreRateTest, NoRatingLightsNoStar)
{
    CPlayerScoreRateComponent rate(1);
    rate.SetScore(0);
    EXPECT_EQ(rate.GetStars(), 0);
    // The star sprites exist even without a rating; they are just fully transparent.
    for (int32_t i = 0; i < CPlayerScoreRateComponent::STARS; ++i)
        EXPECT_EQ(AlphaOf(rate.GetStar(i)), 0.0f);
}
} // namespace
