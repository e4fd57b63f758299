// The medals: each judged from a mission's statistics at its end (thresholds, deaths and
// restarts, the plane's model group, the rating), the script-only ones won only by a script's
// award, a script's award of a medal with a condition overridden by the judgement, and the
// scripts' calls for medals the mission does not offer (and the run-log line of each award).
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/MedalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/VNManagers/MedalManager/MedalManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One row of the table below: a medal, the mission's number for it, what happened in the mission,
// and whether the medal is held after the judgement.
struct SMedalCase
{
    const char* m_szName;
    int32_t m_iMedal;
    // Read differently by each medal: a count to reach (5 planes), deaths allowed (2), seconds not
    // to exceed (30), or a plane whose model group counts (2).
    int32_t m_iValue;
    // Plays the mission by filling in the statistics, the profile or the judgement that the medal
    // is judged from.
    std::function<void(CStatistics&, SProfile&, SMedalJudgement&)> m_Play;
    // Whether a script awards the medal before the judgement.
    bool m_bScriptAward;
    bool m_bWon;
};

// Runs each row with fresh data through the same steps: play, create the mission's medals, award
// by script if asked, judge, then compare.
TEST(CMedalManagerTest, EachMedalIsJudgedFromTheMissionsStatisticsAtItsEnd)
{
    using S = CStatistics;
    using P = SProfile;
    using J = SMedalJudgement;
    // Rows often come in pairs around a limit: 5 planes of 5 win and 4 do not; 30 seconds of ace
    // mode win and 30.5 do not. Others swap the cause, such as ships sunk by bombs for a torpedo
    // medal. For the plane medals, 87 shares plane 2's group and wins, while 11 is not in plane
    // 10's group and does not.
    const SMedalCase aCases[] = {
        {"5 planes of 5", CMedal::SILVER_COMBAT, 5, [](S& s, P&, J&) { s.m_Current.m_iPlanesDestroyed = 5; }, false, true},
        {"4 planes of 5", CMedal::SILVER_COMBAT, 5, [](S& s, P&, J&) { s.m_Current.m_iPlanesDestroyed = 4; }, false, false},
        {"4 planes of 5, awarded by a script", CMedal::GOLD_COMBAT, 5,
         [](S& s, P&, J&) { s.m_Current.m_iPlanesDestroyed = 4; }, true, false},
        {"torpedoed ships", CMedal::ORDNANCE_TORPEDO, 2, [](S& s, P&, J&) { s.m_Current.m_iShipsSunkByTorpedoes = 2; }, false, true},
        {"bombed ships are not torpedoed", CMedal::ORDNANCE_TORPEDO, 2,
         [](S& s, P&, J&) { s.m_Current.m_iShipsSunkByBombs = 2; }, false, false},
        {"bombed ships", CMedal::NAVAL_OPERATIONS, 1, [](S& s, P&, J&) { s.m_Current.m_iShipsSunkByBombs = 1; }, false, true},
        {"tanks", CMedal::ANTI_ARMOUR_SERVICE, 3, [](S& s, P&, J&) { s.m_Current.m_iTanksDestroyed = 3; }, false, true},
        {"vehicles by machine gun", CMedal::GUNNER_PIN, 3,
         [](S& s, P&, J&) { s.m_Current.m_iVehiclesDestroyedByMachineGun = 3; }, false, true},
        {"fighters", CMedal::AERIAL_COMBAT, 4, [](S& s, P&, J&) { s.m_Current.m_iFightersDestroyed = 4; }, false, true},
        {"bombers", CMedal::ANTI_BOMBER_SERVICE, 4, [](S& s, P&, J&) { s.m_Current.m_iBombersDestroyed = 3; }, false, false},
        {"flagged planes and K ships", CMedal::VIGILANCE_BADGE, 1,
         [](S& s, P&, J&) { s.m_Current.m_iFlaggedPlanesAndKShips = 1; }, false, true},
        {"buildings by rockets", CMedal::ORDNANCE_ROCKETSA, 2,
         [](S& s, P&, J&) { s.m_Current.m_iBuildingsDestroyedByRockets = 2; }, false, true},
        {"buildings by bombs", CMedal::ORDNANCE_BOMBS, 2,
         [](S& s, P&, J&) { s.m_Current.m_iBuildingsDestroyedByRockets = 2; }, false, false},
        {"planes on the ground", CMedal::TACTICAL_BADGE, 1,
         [](S& s, P&, J&) { s.m_Current.m_iGroundPlanesAndPBuildings = 1; }, false, true},
        {"inverted kills", CMedal::ANTIPODEAN_ACE, 2, [](S& s, P&, J&) { s.m_Current.m_iInvertedKills = 2; }, false, true},
        {"no death, no restart, v = 0", CMedal::PERSEVERANCE_MEDAL, 0, [](S&, P&, J&) {}, false, true},
        {"one death, v = 0", CMedal::PERSEVERANCE_MEDAL, 0, [](S& s, P&, J&) { s.RecordDeath(); }, false, false},
        {"a checkpoint restart, v = 0", CMedal::PERSEVERANCE_MEDAL, 0, [](S& s, P&, J&) { s.AddCheckpointRestart(); },
         false, false},
        {"two deaths, v = 2", CMedal::PERSEVERANCE_MEDAL, 2,
         [](S& s, P&, J&) {
             // Two deaths against an allowance of 2 still win, so the limit itself is allowed;
             // with 0 allowed, a single death already loses the medal.
             s.RecordDeath();
             s.RecordDeath();
         },
         false, true},
        {"ace mode within its seconds", CMedal::EXPERIENCED_PILOT, 30, [](S& s, P&, J&) { s.AddAceModeTime(30.0f); }, false, true},
        {"ace mode too long", CMedal::EXPERIENCED_PILOT, 30, [](S& s, P&, J&) { s.AddAceModeTime(30.5f); }, false, false},
        {"every secondary objective", CMedal::OPERATIONAL_EFFICIENCY, 0,
         [](S& s, P&, J&) { s.SetAllSecondaryObjectivesDone(); }, false, true},
        {"a secondary objective left, awarded by a script", CMedal::OPERATIONAL_EFFICIENCY, 0, [](S&, P&, J&) {}, true, false},
        {"the best rating improved", CMedal::PURSUIT_OF_EXCELLENCE, 0, [](S& s, P&, J&) { s.SetBestRatingImproved(); },
         false, true},
        {"the best solo rating is 4", CMedal::PURSUIT_OF_EXCELLENCE, 0,
         [](S&, P& p, J& j) {
             // The judgement's mission number has to match the progress entry filled on the next
             // line, as it selects the mission whose ratings are looked at.
             j.m_iMission = 3;
             p.m_aMissionProgress[3].m_aResults[0].m_iBestSoloRating = 4;
         },
         false, true},
        {"a co-op rating of 4", CMedal::PURSUIT_OF_EXCELLENCE, 0,
         [](S&, P& p, J& j) {
             // Same mission, slot and rating as the row before, but in the co-op field, which this
             // medal does not count.
             j.m_iMission = 3;
             p.m_aMissionProgress[3].m_aResults[0].m_iBestCoopRating = 4;
         },
         false, false},
        {"a plane of the same model group", CMedal::BRITISH_VERSA_I, 2, [](S&, P&, J& j) { j.m_iPlane = 87; }, false, true},
        {"a plane of another group", CMedal::SOVIET_VERSA_II, 2, [](S&, P&, J& j) { j.m_iPlane = 6; }, false, false},
        {"plane 10 is alone in its group", CMedal::AMERICAN_VERSA_I, 10, [](S&, P&, J& j) { j.m_iPlane = 11; }, false, false},
        {"plane 10 itself", CMedal::AMERICAN_VERSA_II, 10, [](S&, P&, J& j) { j.m_iPlane = 10; }, false, true},
        {"no plane chosen", CMedal::BRITISH_VERSA_II, 1, [](S&, P&, J& j) { j.m_iPlane = 130; }, false, false},
        {"script only, awarded", CMedal::COMBAT_EFFICIENCY, 0, [](S&, P&, J&) {}, true, true},
        {"script only, not awarded", CMedal::SELFLESS_SERVICE, 0, [](S& s, P&, J&) { s.m_Current.m_iPlanesDestroyed = 9; },
         false, false},
        {"script only, awarded", CMedal::EXCELLENT_AERIAL, 0, [](S&, P&, J&) {}, true, true},
        {"script only, awarded", CMedal::RECONNAISSANCE_PIN, 0, [](S&, P&, J&) {}, true, true},
        {"script only, awarded", CMedal::EXEPTIONAL_BRAVERY, 0, [](S&, P&, J&) {}, true, true},
    };
    for (const SMedalCase& c : aCases)
    {
        // Adds the medal's name because several rows share the label "script only, awarded".
        SCOPED_TRACE(std::string(c.m_szName) + " (" + CMedal::GetMedalName(c.m_iMedal) + ")");
        // New for each row, so that no count or rating carries over to the next medal.
        CStatistics statistics;
        std::unique_ptr<SProfile> pProfile(new SProfile);
        SMedalJudgement judgement;
        // The judgement holds plain pointers, so both objects have to live until EvaluateAll has
        // run.
        judgement.m_pStatistics = &statistics;
        judgement.m_pProfile = pProfile.get();
        c.m_Play(statistics, *pProfile, judgement);
        SMissionMedalDesc mission;
        mission.m_aEntries[0].m_iMedalId = c.m_iMedal;
        mission.m_aEntries[0].m_iNumberParameter = c.m_iValue;
        // The two ids just outside the valid range, one on each side. Both entries must be
        // skipped, leaving only the medal of entry 0.
        mission.m_aEntries[1].m_iMedalId = -1;
        mission.m_aEntries[2].m_iMedalId = CMedal::MEDAL_COUNT;
        CMedalManager medals;
        medals.CreateMissionMedals(mission);
        ASSERT_EQ(medals.GetMedalCount(), 1) << "an entry outside 0..27 gives no medal";
        // Comes before the judgement on purpose. With 4 planes of 5 the judgement takes the award
        // back, while a script-only medal has no condition and keeps it.
        if (c.m_bScriptAward)
            medals.AchieveById(c.m_iMedal);
        medals.EvaluateAll(judgement);
        EXPECT_EQ(medals.IsAchievedById(c.m_iMedal), c.m_bWon);
    }
    // Drops the singleton that medal managers register with, so the next test starts with a new
    // one. The managers of the loop are gone by now.
    CVNLuaInterface::DestroyInstance();
}

// Awards and queries medals by name and by id, for offered, unoffered and unknown ones, and
// compares the run log word for word. It also checks that a manager registers itself for the
// scripts while it lives.
TEST(CMedalManagerTest, TheScriptsReachTheMissionsMedalsByNameOrIdAndAnyOtherAnswersFalse)
{
    // The medals named as in the game's medal XML.
    CMedalData& data = CGlobalData::GetInstance()->m_medalData;
    {
        CReportCapture missing; // the test's data has no medal XML
        // Gets the failing load and its report over with before the test reads names of its own
        // into the same data.
        data.EnsureLoaded();
    }
    std::string sXml = "<MedalData>";
    // One entry for each medal id, pairing it with the name GetMedalName gives, so that a lookup
    // by name has to lead back to the same id.
    for (int32_t i = 0; i < CMedal::MEDAL_COUNT; ++i)
        sXml += std::string("<MedalDesc friendly_name='") + CMedal::GetMedalName(i) + "' vn_id='" + std::to_string(i) + "'/>";
    sXml += "</MedalData>";
    TiXmlDocument document;
    document.Parse(sXml.c_str());
    data.ReadXml(document.RootElement());
    {
        CMedalManager medals;
        // Creating the manager is enough to register it as a listener; the count is back at 0 once
        // the inner scope has ended.
        ASSERT_EQ(CVNLuaInterface::GetInstance()->GetMedalListeners().GetCount(), 1);
        SMissionMedalDesc mission;
        mission.m_aEntries[0].m_iMedalId = CMedal::COMBAT_EFFICIENCY;
        mission.m_aEntries[1].m_iMedalId = CMedal::SILVER_COMBAT;
        mission.m_aEntries[1].m_iNumberParameter = 1;
        // Offered but never awarded, so the description further down names two medals of three.
        mission.m_aEntries[2].m_iMedalId = CMedal::PERSEVERANCE_MEDAL;
        medals.CreateMissionMedals(mission);
        EXPECT_FALSE(medals.IsAchievedByName("COMBAT_EFFICIENCY"));
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        medals.AchieveByName("COMBAT_EFFICIENCY");
        EXPECT_TRUE(medals.IsAchievedById(CMedal::COMBAT_EFFICIENCY));
        medals.AchieveByName("SILVER_COMBAT");
        // Id 0 is a valid medal, so a lookup that treated 0 as "not found" would fail here.
        EXPECT_TRUE(medals.IsAchievedByName("SILVER_COMBAT")) << "medal 0 by its name";
        // Starts after the valid awards, so it collects reports from the refused ones only.
        CReportCapture reports;
        medals.AchieveById(CMedal::GOLD_COMBAT);
        EXPECT_FALSE(medals.IsAchievedById(CMedal::GOLD_COMBAT)) << "a medal the mission does not offer";
        // Ids outside the range have to be refused by the award and answered with false by the
        // query, on both sides of it.
        medals.AchieveById(99);
        EXPECT_FALSE(medals.IsAchievedById(99));
        EXPECT_FALSE(medals.IsAchievedById(-1));
        medals.AchieveByName("Medal99");
        EXPECT_FALSE(medals.IsAchievedByName("Medal99"));
        EXPECT_TRUE(reports.Contains("no medal is named \"Medal99\""));
        // Compared as a whole, so an extra line from any of the refused awards would fail the
        // test.
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);
        EXPECT_EQ(sLog, "[skarrow] medal COMBAT_EFFICIENCY awarded by the mission's script\n"
                        "[skarrow] medal SILVER_COMBAT awarded by the mission's script\n")
            << "a line for each medal the mission offers, none for the others";
        // No judgement has run in this test: the names listed are the script's awards, in the
        // order of the mission's entries.
        EXPECT_EQ(medals.DescribeJudged("Britain_MS_00.vscene"),
                  "medals of Britain_MS_00.vscene: COMBAT_EFFICIENCY, SILVER_COMBAT of 3 judged");
        medals.DeleteMedals();
        EXPECT_EQ(medals.DescribeJudged("Britain_MS_00.vscene"), "medals of Britain_MS_00.vscene: none of 0 judged");
    }
    // The manager has to take itself off the list when it is destroyed, or the scripts' interface
    // would keep a pointer to a dead object.
    EXPECT_EQ(CVNLuaInterface::GetInstance()->GetMedalListeners().GetCount(), 0);
    CVNLuaInterface::DestroyInstance();
}
} // namespace

namespace
{
// Uses the calls without arguments of their own: the medals come from the global mission table,
// and the judgement from player 0's statistics, profile and chosen plane. Judging twice shows that
// each judgement replaces the result before.
TEST(CMedalManagerTest, AtTheMissionsEndTheMedalsAreJudgedOnPlayerZerosStatisticsAndPlane)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData->GetProfileData();
    constexpr int32_t kScene = 5;
    // Points into the global table itself, so these writes are what TakeMissionMedals finds for
    // the scene.
    SMissionMedalEntry* aEntries = pGlobalData->m_medalData.m_aMissions[kScene].m_aEntries;
    aEntries[0].m_iMedalId = CMedal::SILVER_COMBAT;
    aEntries[0].m_iNumberParameter = 2;
    aEntries[1].m_iMedalId = CMedal::BRITISH_VERSA_I;
    aEntries[1].m_iNumberParameter = 2; // model group 1
    aEntries[2].m_iMedalId = CMedal::PURSUIT_OF_EXCELLENCE;
    pGlobalData->m_session.m_currentScene = kScene;
    // Plane 87 is in the row {2, 30, 31, 87, 88} of the groups below, as is the medal's plane 2.
    pGlobalData->m_session.m_selectedPlane[0] = 87;
    pProfiles->GetStatistics(0)->m_Current.m_iPlanesDestroyed = 2;
    // Slot 2 of the results, where the table test above fills slot 0; a solo rating of 4 wins the
    // medal from either.
    pProfiles->GetProfile(0)->m_aMissionProgress[kScene].m_aResults[2].m_iBestSoloRating = 4;
    {
        CMedalManager medals;
        {
            CReportCapture unread; // the test's data has no medal XML
            medals.TakeMissionMedals(kScene);
        }
        EXPECT_EQ(medals.GetScene(), kScene);
        ASSERT_EQ(medals.GetMedalCount(), 3);
        // A script award of a medal with a condition counts until the judgement.
        medals.AchieveById(CMedal::SILVER_COMBAT);
        EXPECT_TRUE(medals.IsAchievedById(CMedal::SILVER_COMBAT));
        medals.EvaluateAll();
        EXPECT_TRUE(medals.IsAchievedById(CMedal::SILVER_COMBAT));
        EXPECT_TRUE(medals.IsAchievedById(CMedal::BRITISH_VERSA_I)) << "plane 87 flies in plane 2's group";
        EXPECT_TRUE(medals.IsAchievedById(CMedal::PURSUIT_OF_EXCELLENCE)) << "rated 4 on hard";
        // Now 1 plane of 2, and plane 3, which belongs to another group than plane 2: both medals
        // were held a moment ago and have to be lost again.
        pProfiles->GetStatistics(0)->m_Current.m_iPlanesDestroyed = 1;
        pGlobalData->m_session.m_selectedPlane[0] = 3;
        medals.EvaluateAll();
        EXPECT_FALSE(medals.IsAchievedById(CMedal::SILVER_COMBAT));
        EXPECT_FALSE(medals.IsAchievedById(CMedal::BRITISH_VERSA_I));
    }
    // The global data outlives the test, so the entries, session, statistics and progress changed
    // above are put back to their defaults for the tests that follow.
    pGlobalData->m_medalData.m_aMissions[kScene] = SMissionMedalDesc();
    pGlobalData->m_session = SGameSession();
    pProfiles->GetStatistics(0)->Reset();
    pProfiles->GetProfile(0)->m_aMissionProgress[kScene] = SMissionProgress();
    CVNLuaInterface::DestroyInstance();
}

// The plane medals' model groups: the planes of each row share their row's group, and no other.
TEST(CMedalModelGroupTest, ThePlanesOfEachGroupShareItAndNoOtherPlaneHasIt)
{
    // A row's position is its group number, counted from 0: plane 87 stands in the second row, so
    // its group is 1. Reordering the rows changes the expected numbers.
    const std::vector<std::vector<int32_t>> vGroups = {
        {1, 28, 37, 83, 84, 85, 86}, {2, 30, 31, 87, 88}, {6, 32, 33, 93}, {3, 39, 41, 117, 118}, {4, 34, 42},
        {5, 40, 43}, {7, 92}, {8, 35, 36, 73}, {9, 76}, {10}, {11, 25, 29}, {13, 107}, {14, 72, 110},
        {15, 44, 114}, {16, 51}, {17}, {18, 129}, {19, 90, 91}, {20, 26, 127}, {21}, {22, 119}, {23, 128},
        {24, 111}, {27}, {47, 48, 120}, {67, 121}, {45, 74, 75}, {46, 115}, {49, 116}, {50, 125},
        {52, 109, 112}, {53, 102, 103}, {54, 99, 100, 101}, {55, 97}, {56, 123}, {57, 124}, {58, 98},
        {59, 89}, {60, 71}, {61, 94, 95}, {62, 104, 105}, {63, 122}, {64, 126}, {65, 108}, {66, 70, 113},
        {69, 96}, {0, 38, 68, 81, 82, 106}, {12, 77, 78, 79, 80}};
    int32_t iPlanes = 0;
    for (size_t uGroup = 0; uGroup < vGroups.size(); ++uGroup)
        for (int32_t iPlane : vGroups[uGroup])
        {
            // A plane listed in two rows would fail in one of them, since GetModelGroup gives a
            // single number.
            EXPECT_EQ(CMedal::GetModelGroup(iPlane), static_cast<int32_t>(uGroup)) << "plane " << iPlane;
            ++iPlanes;
        }
    // Guards the table itself: a plane left out of the rows would otherwise go unchecked without a
    // failure.
    EXPECT_EQ(iPlanes, 130) << "every plane has its group";
    // The planes are numbered 0 to 129, so -1 and 130 are the nearest values outside. They need an
    // answer unlike any row's number, or an unchosen plane could win a plane medal.
    for (int32_t iOutside : {-1, 130, 1000})
        EXPECT_EQ(CMedal::GetModelGroup(iOutside), CMedal::NO_MODEL_GROUP);
}
} // namespace
