// The mission's objectives by name: opened from the session's names, changed by the script's
// actions, closed by the mission's end, and read back by the session's names for the profile.
#include "Game/GlobalData/GlobalData.h"
#include "Game/VNManagers/MissionObjectivesManager/MissionObjectivesManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using M = CMissionObjectivesManager;

// The session is global and the manager reads its names on construction, so every test needs the
// names in place before it makes an M. SetUp gives two primaries, one secondary and an empty
// second slot; a test that wants other names calls SetNames first. The clearing in TearDown
// matters because whatever is set here outlives the test.
class CMissionObjectivesTest : public ::testing::Test
{
protected:
    void SetUp() override { SetNames({"Bridge", "Depot"}, {"Train", ""}); }
    void TearDown() override { M::ClearMissionObjectiveNames(); }

    // Both lists need at least M::OBJECTIVES entries, since the indexing is unchecked. An unused
    // slot is passed as an empty string, not left out.
    static void SetNames(const std::vector<const char*>& primary, const std::vector<const char*>& secondary)
    {
        SGameSession& session = CGlobalData::GetInstance()->m_session;
        for (int i = 0; i < M::OBJECTIVES; ++i)
        {
            session.m_primaryObjectives[i] = primary[static_cast<size_t>(i)];
            session.m_secondaryObjectives[i] = secondary[static_cast<size_t>(i)];
        }
    }
    // "name=state" for each entry of a list, in order.
    static std::string Describe(const std::vector<SMissionObjective>& list)
    {
        std::string s;
        // The separator depends on s being empty, so only later entries get a leading space:
        // states 1 and 0 give "Bridge=1 Depot=0". An empty list gives an empty string, and an
        // entry with an empty name shows as "=2".
        for (const SMissionObjective& objective : list)
            s += (s.empty() ? "" : " ") + std::string(objective.m_sName.GetBuffer()) + "=" +
                 std::to_string(objective.m_eState);
        return s;
    }
};

TEST_F(CMissionObjectivesTest, TheSessionsNamesAreOpenFromTheStartAndEachChangeIsARunLogLine)
{
    // Log and capture must both be on before the manager is made, because its construction already
    // writes the three "new" lines.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    M objectives("Test.vscene");
    objectives.SetMissionObjectiveState("Bridge", false, M::ACTION_ACCOMPLISH);
    objectives.SetMissionObjectiveState("Train", true, M::ACTION_FAIL);
    // The same action a second time: Train is already failed, so the log below has five lines and
    // not six.
    objectives.SetMissionObjectiveState("Train", true, M::ACTION_FAIL);
    const std::string sLog = testing::internal::GetCapturedStdout();
    // The switch is global, so it goes off before the checks and later tests do not write to the
    // log.
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(Describe(objectives.GetPrimaryObjectives()), "Bridge=1 Depot=0");
    // The empty second secondary name has made no entry, so Train stands alone here and in the
    // summary's count.
    EXPECT_EQ(Describe(objectives.GetSecondaryObjectives()), "Train=2");
    EXPECT_EQ(sLog, "[skarrow] mission Test.vscene: objective Bridge new\n"
                    "[skarrow] mission Test.vscene: objective Depot new\n"
                    "[skarrow] mission Test.vscene: objective Train new\n"
                    "[skarrow] mission Test.vscene: objective Bridge accomplished\n"
                    "[skarrow] mission Test.vscene: objective Train failed\n")
        << "a state set again is no change";
    EXPECT_EQ(objectives.DescribeSummary(),
              "objectives of Test.vscene: primary 1 accomplished, 1 open, 0 failed; secondary 0 accomplished, 0 open, 1 failed");
}

// One script action on a list and what the list holds after it, with the reports it makes.
struct SActionCase
{
    // This becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores, as GoogleTest demands.
    const char* m_szName;
    std::vector<std::pair<const char*, int32_t>> m_Actions; // name, action, on the primary list
    const char* m_szList;
    const char* m_szReport; // a text of the last report; null for none at all
};

class CObjectiveActionTest : public CMissionObjectivesTest, public ::testing::WithParamInterface<SActionCase>
{
};

TEST_P(CObjectiveActionTest, TheActionsChangeThePrimaryListByName)
{
    const SActionCase& c = GetParam();
    M objectives;
    // Made after the manager, so that the count covers the actions and not the opening of the
    // session's names.
    CReportCapture reports;
    for (const auto& action : c.m_Actions)
        objectives.SetMissionObjectiveState(action.first, false, action.second);
    EXPECT_EQ(Describe(objectives.GetPrimaryObjectives()), c.m_szList);
    if (!c.m_szReport)
        EXPECT_EQ(reports.Count(), 0u);
    else
    {
        // An assertion that ends the test, because back() on an empty list of reports would be
        // undefined.
        ASSERT_GT(reports.Count(), 0u);
        EXPECT_NE(reports.Reports().back().m_sMessage.find(c.m_szReport), std::string::npos)
            << reports.Reports().back().m_sMessage;
    }
}

// Each case starts from a new manager holding "Bridge=0 Depot=0". Going over the maximum is
// reported, yet the entry is still added, as ThirdIsKept shows. In the last case null creates an
// entry named "", the following fail finds it by "" and sets it to 2, and the last report is still
// the one from the creation. Unknown actions are silent even for a name not in the list.
const SActionCase kActionCases[] = {
    {"CreateExisting", {{"Bridge", M::ACTION_CREATE}}, "Bridge=0 Depot=0",
     "there is already such an objective in place: Bridge"},
    {"AccomplishThenFail", {{"Depot", M::ACTION_ACCOMPLISH}, {"Depot", M::ACTION_FAIL}}, "Bridge=0 Depot=2", nullptr},
    {"FailMissing", {{"Tower", M::ACTION_FAIL}}, "Bridge=0 Depot=0", "there is no such an objective in place: Tower"},
    {"AccomplishMissing", {{"Tower", M::ACTION_ACCOMPLISH}}, "Bridge=0 Depot=0", "no such an objective in place"},
    {"RemoveMovesTheLastIn", {{"Bridge", M::ACTION_REMOVE}}, "Depot=0", nullptr},
    {"RemoveMissing", {{"Tower", M::ACTION_REMOVE}}, "Bridge=0 Depot=0", nullptr},
    {"ThirdIsKept", {{"Tower", M::ACTION_CREATE}}, "Bridge=0 Depot=0 Tower=0", "maximum objective count exceeded"},
    {"RemovedThenCreatedGoesLast", {{"Bridge", M::ACTION_REMOVE}, {"Bridge", M::ACTION_CREATE}}, "Depot=0 Bridge=0",
     nullptr},
    {"UnknownActionChangesNothing", {{"Bridge", 7}, {"Tower", -1}}, "Bridge=0 Depot=0", nullptr},
    {"NullNameIsTheEmptyName", {{nullptr, M::ACTION_CREATE}, {"", M::ACTION_FAIL}}, "Bridge=0 Depot=0 =2",
     "maximum objective count exceeded"},
};

// The generator replaces the running number, so the first case runs as
// Table/CObjectiveActionTest.TheActionsChangeThePrimaryListByName/CreateExisting.
INSTANTIATE_TEST_SUITE_P(Table, CObjectiveActionTest, ::testing::ValuesIn(kActionCases),
                         [](const ::testing::TestParamInfo<SActionCase>& info) { return info.param.m_szName; });

TEST_F(CMissionObjectivesTest, TheStatesAreReadByTheSessionsNames)
{
    M objectives;
    objectives.SetMissionObjectiveState("Depot", false, M::ACTION_FAIL);
    objectives.SetMissionObjectiveState("Train", true, M::ACTION_ACCOMPLISH);
    // The index is a slot of the session's names, not a place in the manager's list: slot 1 is
    // Depot, which was failed above.
    EXPECT_EQ(objectives.GetPrimaryObjectiveState(0), M::OBJECTIVE_IN_PROGRESS);
    EXPECT_EQ(objectives.GetPrimaryObjectiveState(1), M::OBJECTIVE_FAILED);
    EXPECT_EQ(objectives.GetSecondaryObjectiveState(0), M::OBJECTIVE_ACCOMPLISHED);
    EXPECT_EQ(objectives.GetSecondaryObjectiveState(1), M::OBJECTIVE_NONE) << "an empty name";
    EXPECT_EQ(objectives.GetSecondaryObjectiveState(2), M::OBJECTIVE_NONE) << "out of range";
    EXPECT_EQ(objectives.GetPrimaryObjectiveState(-1), M::OBJECTIVE_NONE);
    // Train is accomplished and the empty slot does not count against it.
    EXPECT_TRUE(objectives.AreAllSecondaryObjectivesAccomplished());
    // A secondary objective the script added itself counts too.
    objectives.SetMissionObjectiveState("Lighthouse", true, M::ACTION_CREATE);
    EXPECT_FALSE(objectives.AreAllSecondaryObjectivesAccomplished());
}

TEST_F(CMissionObjectivesTest, DeletedPrimariesReadOpenUntilTheMissionIsAccomplished)
{
    M objectives;
    // This empties the list but leaves the session's names, so slot 0 still has a name without an
    // entry, and that reads as in progress.
    objectives.DeletePrimaryObjectives();
    EXPECT_TRUE(objectives.GetPrimaryObjectives().empty());
    EXPECT_EQ(objectives.GetSecondaryObjectives().size(), 1u);
    EXPECT_EQ(objectives.GetPrimaryObjectiveState(0), M::OBJECTIVE_IN_PROGRESS);
    // The primary list is empty at this point, yet slot 0 reads accomplished afterwards. The open
    // secondary Train goes the other way, to failed.
    objectives.CompleteOpenObjectives();
    EXPECT_EQ(objectives.GetPrimaryObjectiveState(0), M::OBJECTIVE_ACCOMPLISHED);
    EXPECT_EQ(objectives.GetSecondaryObjectiveState(0), M::OBJECTIVE_FAILED) << "open secondaries fail";
    objectives.DeleteSecondaryObjectives();
    EXPECT_EQ(objectives.GetSecondaryObjectiveState(0), M::OBJECTIVE_IN_PROGRESS) << "a named one never closed";
}

TEST_F(CMissionObjectivesTest, WithoutSecondaryNamesTheyReadNoneAndAreNotAllAccomplished)
{
    // Replaces the names from SetUp, and has to come before the manager is made.
    SetNames({"Bridge", ""}, {"", ""});
    M objectives;
    EXPECT_EQ(objectives.GetSecondaryObjectiveState(0), M::OBJECTIVE_NONE);
    EXPECT_EQ(objectives.GetPrimaryObjectiveState(1), M::OBJECTIVE_NONE);
    // With no secondary at all the answer is false, so an empty list does not pass as all
    // accomplished.
    EXPECT_FALSE(objectives.AreAllSecondaryObjectivesAccomplished());
}

TEST_F(CMissionObjectivesTest, AccomplishingThePrimariesRestoresARemovedOneAndLeavesTheSecondaries)
{
    M objectives;
    objectives.SetMissionObjectiveState("Bridge", false, M::ACTION_REMOVE);
    objectives.SetMissionObjectiveState("Depot", false, M::ACTION_FAIL);
    objectives.SetMissionObjectiveState("Extra", false, M::ACTION_CREATE);
    // The primaries end up as the session's names, all accomplished: the removed Bridge is back,
    // the failed Depot goes from 2 to 1, and Extra, which the session does not name, is dropped.
    objectives.SetPrimaryObjectivesAccomplished();
    EXPECT_EQ(Describe(objectives.GetPrimaryObjectives()), "Bridge=1 Depot=1") << "the script's own one goes";
    EXPECT_EQ(Describe(objectives.GetSecondaryObjectives()), "Train=0");
    objectives.FailOpenSecondaryObjectives();
    EXPECT_EQ(Describe(objectives.GetSecondaryObjectives()), "Train=2");
}

TEST_F(CMissionObjectivesTest, AFailedMissionFailsEveryOpenObjectiveAndKeepsTheClosedOnes)
{
    M objectives;
    objectives.SetMissionObjectiveState("Bridge", false, M::ACTION_ACCOMPLISH);
    objectives.FailOpenObjectives();
    EXPECT_EQ(Describe(objectives.GetPrimaryObjectives()), "Bridge=1 Depot=2");
    EXPECT_EQ(Describe(objectives.GetSecondaryObjectives()), "Train=2");
    // One failed primary is enough for false, although Bridge is accomplished.
    EXPECT_FALSE(objectives.IsPrimaryAccomplished());
    // Nothing is open any more, so this changes nothing: Depot stays at 2, where
    // SetPrimaryObjectivesAccomplished would have made it 1.
    objectives.CompleteOpenObjectives();
    EXPECT_EQ(Describe(objectives.GetPrimaryObjectives()), "Bridge=1 Depot=2") << "only open ones change";
}

TEST(MissionObjectivesNames, EachStateHasItsText)
{
    EXPECT_STREQ(M::GetObjectiveStateName(0), "NOT ACOMPLISHED");
    EXPECT_STREQ(M::GetObjectiveStateName(1), "ACOMPLISHED");
    EXPECT_STREQ(M::GetObjectiveStateName(2), "FAILED");
    // Values on both sides of the range 0 to 2 get the fallback text, so a caller may pass any
    // state number.
    EXPECT_STREQ(M::GetObjectiveStateName(3), "YOU SHOULD NOT SEE THIS");
    EXPECT_STREQ(M::GetObjectiveStateName(-1), "YOU SHOULD NOT SEE THIS");
}
} // namespace
