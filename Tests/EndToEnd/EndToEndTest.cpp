// The program played as a user plays it: started on the built data, the sample mission chosen
// in the main menu and flown under an input plan to its end, back to the menu and quit from it.
// Each run is judged by its run log (its key lines in their order) and by the profile it saved.
// The engine clock steps a 60th of a second a frame and the plans wait for the states they
// follow, so a run plays the same on a busy machine as on a quiet one.
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Tests/Game/GlobalData/ProfileData/ProfileTestSupport.h"
#include "Tests/Support/ProgramRun.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const fs::path RUN_FOLDER = fs::path(SKARROW_BINARY_DIR) / "run";
const fs::path SAMPLE_PLAN = fs::path(SKARROW_SOURCE_DIR) / "Data" / "InputPlans" / "SampleMission.txt";
const fs::path LOST_PLAN = fs::path(SKARROW_SOURCE_DIR) / "Tests" / "EndToEnd" / "SampleMissionLost.txt";
constexpr const char* MISSION = "mission Britain_MS_00.vscene: ";

struct SPlayedRun
{
    int m_iExitCode = -1;
    std::string m_sLog;
};

class CEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(RUN_FOLDER / "Skarrow"))
            GTEST_SKIP() << "the program and its data are not built in " << RUN_FOLDER;
        // A store user of this process's own: its save folder is the test's alone.
        m_sUserId = std::to_string(76561197960265729ull + 500000ull + static_cast<uint64_t>(::getpid()));
        m_SaveFolder = RUN_FOLDER / "Nand" / "steam" / m_sUserId;
        std::error_code error;
        fs::remove_all(m_SaveFolder, error);
    }
    void TearDown() override
    {
        std::error_code error;
        if (!m_SaveFolder.empty())
            fs::remove_all(m_SaveFolder, error);
    }

    // Plays the plan on a stepped clock; five minutes of the game's time at most (the runs take
    // a minute and a half).
    SPlayedRun Play(const fs::path& plan)
    {
        const TestSupport::SProgramRun run = TestSupport::RunProgram(
            (RUN_FOLDER / "Skarrow").string(), {}, RUN_FOLDER.string(),
            {"SKARROW_STEAM_USER_ID=" + m_sUserId, "SKARROW_MAX_FRAMES=0", "SKARROW_MAX_SECONDS=300",
             "SKARROW_FRAME_STEP=0.0166666667", "SKARROW_INPUT_PLAN=" + plan.string()});
        return {run.m_iExitCode, run.m_sOutput + run.m_sErrors};
    }

    // A profile of this test's user saved before the run, as the game writes it.
    void PrepareProfile(SProfile& profile)
    {
        profile.m_ulOwnerId = std::stoull(m_sUserId);
        fs::create_directories(m_SaveFolder);
        TestSupport::WriteBytes(m_SaveFolder / SProfile::FILE_NAME, ProfileTestSupport::ImageOf(profile));
    }

    // The profile the run saved last.
    bool ReadSavedProfile(SProfile& profile) const
    {
        const std::vector<uint8_t> vBytes = TestSupport::ReadBytes(m_SaveFolder / SProfile::FILE_NAME);
        return !vBytes.empty() && ProfileTestSupport::Parse(vBytes, profile) == PROFILE_READ_OK;
    }

    // Each pattern matched after the one before it; the first that is not, or "".
    static std::string FirstMissingInOrder(const std::string& sLog, const std::vector<std::string>& vPatterns)
    {
        auto at = sLog.cbegin();
        for (const std::string& sPattern : vPatterns)
        {
            std::smatch match;
            if (!std::regex_search(at, sLog.cend(), match, std::regex(sPattern)))
                return sPattern;
            at = match[0].second;
        }
        return "";
    }

    std::string m_sUserId;
    fs::path m_SaveFolder;
};

int FirstNumber(const std::string& sLog, const std::string& sPattern)
{
    std::smatch match;
    return std::regex_search(sLog, match, std::regex(sPattern)) ? std::stoi(match[1].str()) : -1;
}

TEST_F(CEndToEndTest, TheSampleMissionIsFlownFromTheMenuToItsSuccessAndTheProfileKeepsItsResult)
{
    const SPlayedRun run = Play(SAMPLE_PLAN);
    EXPECT_EQ(run.m_iExitCode, 0) << run.m_sLog;
    const std::string sMissing = FirstMissingInOrder(
        run.m_sLog, {"main menu: starting the mission Britain_MS_00\\.vscene\n",
                     std::string(MISSION) + "objective STR_OBJ_BRITAIN_00_RENDEZVOUS accomplished\n",
                     "kill: Player destroyed Enemy_1 with machine gun\n",
                     std::string(MISSION) + "ended with success \\(score [0-9]+, [1-9][0-9]* kills, [1-9][0-9]* hits\\)\n",
                     "mission statistics of Britain_MS_00\\.vscene: score [0-9]+, rating [0-9]+, medal ",
                     // The result is saved in the background, before or after the press that leaves.
                     std::string(MISSION) + "quit to the main menu at start point 1\n",
                     "main menu: movie MenuScaleform/MainMenu\\.swf at start point 1\n",
                     "the run ends: quit from the menu\n"});
    EXPECT_EQ(sMissing, "") << run.m_sLog;
    EXPECT_NE(run.m_sLog.find("profile saved (mission result)\n", run.m_sLog.find("mission statistics of ")),
              std::string::npos)
        << run.m_sLog;
    EXPECT_EQ(run.m_sLog.find("bad input"), std::string::npos) << run.m_sLog;
    // The AI pilots, the turrets and the flak fired, and some of it hit.
    EXPECT_GT(FirstNumber(run.m_sLog, "bullet factory: [0-9]+ bullets fired, [0-9]+ in flight, ([0-9]+) hits"), 0)
        << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "turret AI: [0-9]+ controllers, [0-9]+ engaged, ([0-9]+) bursts"), 0) << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "flak zone Town_Flak: ([0-9]+) shells fired"), 0) << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "AI orders: attack [0-9]+ \\(([0-9]+) bursts"), 0) << run.m_sLog;

    // The saved profile holds the mission's result on the normal difficulty, with the score the
    // log gave, both primary objectives accomplished, the player's kill, and the next mission.
    SProfile saved;
    ASSERT_TRUE(ReadSavedProfile(saved));
    const int iScore = FirstNumber(run.m_sLog, "ended with success \\(score ([0-9]+),");
    const SMissionResult& result = saved.m_aMissionProgress[0].m_aResults[1];
    EXPECT_EQ(result.m_iBestScore, iScore);
    EXPECT_GE(result.m_iBestSoloRating, 0);
    EXPECT_EQ(result.m_aiPrimaryObjectiveStates[0], 1);
    EXPECT_EQ(result.m_aiPrimaryObjectiveStates[1], 1);
    EXPECT_GE(result.m_BestRunStatistics.m_iCountedKills, 1);
    EXPECT_EQ(saved.m_iNextMission, 1);
    EXPECT_EQ(saved.m_aMissionProgress[1].m_bUnlocked, 1);
}

TEST_F(CEndToEndTest, ThePlayersPlaneFlownIntoTheGroundLosesTheMissionAndRecordsNoResult)
{
    // A pilot on the hard difficulty, which gives no flying assist to pull the plane up.
    SProfile profile;
    profile.SetDifficulty(2);
    PrepareProfile(profile);
    const SPlayedRun run = Play(LOST_PLAN);
    EXPECT_EQ(run.m_iExitCode, 0) << run.m_sLog;
    const std::string sMissing =
        FirstMissingInOrder(run.m_sLog, {"profile: loaded ", "main menu: starting the mission Britain_MS_00\\.vscene\n",
                                         "plane Player: Flying -> Falling\n",
                                         "player 0: out of the match after 0 respawns\n",
                                         std::string(MISSION) + "ended with failure \\(score [0-9]+, [0-9]+ kills, [0-9]+ hits\\)\n",
                                         "in-game menu: shown \\(failed\\) for player 0\n",
                                         std::string(MISSION) + "quit to the main menu at start point 1\n",
                                         "main menu: movie MenuScaleform/MainMenu\\.swf at start point 1\n",
                                         "the run ends: quit from the menu\n"});
    EXPECT_EQ(sMissing, "") << run.m_sLog;
    // The leave is saved in the background, before or after the menu comes back.
    EXPECT_NE(run.m_sLog.find("profile saved (mission left)\n", run.m_sLog.find("quit to the main menu at start point 1")),
              std::string::npos)
        << run.m_sLog;
    EXPECT_EQ(run.m_sLog.find("ended with success"), std::string::npos) << run.m_sLog;
    EXPECT_EQ(run.m_sLog.find("profile saved (mission result)"), std::string::npos) << run.m_sLog;
    EXPECT_EQ(run.m_sLog.find("bad input"), std::string::npos) << run.m_sLog;
    SProfile saved;
    ASSERT_TRUE(ReadSavedProfile(saved));
    EXPECT_EQ(saved.GetDifficulty(), 2);
    EXPECT_EQ(saved.m_aMissionProgress[0].m_aResults[2].m_iBestSoloRating, SMissionResult::NO_RATING);
    EXPECT_EQ(saved.m_iNextMission, -1);
}
} // namespace
