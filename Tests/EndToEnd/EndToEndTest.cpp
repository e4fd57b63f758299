// The program played as a user plays it: started on the built data, the sample mission chosen
// in the main menu and flown under an input plan to its end, back to the menu and quit from it;
// quick play's survival and the split-screen dog fight started from the menu and left for it.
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
const fs::path QUICK_PLAY_PLAN = fs::path(SKARROW_SOURCE_DIR) / "Data" / "InputPlans" / "QuickPlay.txt";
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

    // Plays the plan on a stepped clock; ten minutes of the game's time at most, as the run
    // command gives (the runs take a minute and a half).
    SPlayedRun Play(const fs::path& plan)
    {
        const TestSupport::SProgramRun run = TestSupport::RunProgram(
            (RUN_FOLDER / "Skarrow").string(), {}, RUN_FOLDER.string(),
            {"SKARROW_STEAM_USER_ID=" + m_sUserId, "SKARROW_MAX_FRAMES=0", "SKARROW_MAX_SECONDS=600",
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
    // The plan's features, each by its line, in the order the plan reaches them.
    const std::string sMissing = FirstMissingInOrder(
        run.m_sLog, {// The title page lists the packs; the campaign page's pictures changed.
                     "main menu: downloadable content: mask [0-9]+ \\(Russia (present|absent), Africa (present|absent)\\)\n",
                     "main menu: the images no page shows are released\n",
                     "main menu: starting the mission Britain_MS_00\\.vscene\n",
                     std::string(MISSION) + "objective STR_OBJ_BRITAIN_00_RENDEZVOUS accomplished\n",
                     // The Messerschmitt ahead taken as the target; beaten, it brings the escort's
                     // time onto the HUD, and the kill camera shows it shot down (the kill below:
                     // a burst that brings it down at once has the goals wait for the kill camera).
                     "player 0 target: Enemy_1\n",
                     // Ace mode turns onto it until it shows ahead: the game slowed, the guns' damage doubled.
                     "ace mode of player 0: on, attacking Enemy_1\n",
                     "ace mode of player 0: Enemy_1 in view; slow motion at 0\\.50 of the game speed, gun damage x2\\.00\n",
                     "hud timer of player 0: STR_HUD_BRITAIN_00_ESCORT_TIME from 24 s, its bar from 24 s\n",
                     // The camera-view key steps through the plane's views once they show.
                     "camera of player 0: Player \\(steering far\\) -> Player \\(steering close\\)\n",
                     "camera of player 0: Player \\(steering close\\) -> Player \\(nose\\)\n",
                     "camera of player 0: Player \\(nose\\) -> Player \\(steering far\\)\n",
                     // The leader's plane down and back.
                     "player 0: plane destroyed\n", "player 0: respawn 1\n",
                     "player 0: respawn 1 in play after [0-9.]+ s of the camera's switch\n",
                     // The pause menu over the common HUD's fade, and back.
                     // The pause menu shows both objective lists with their states.
                     "common HUD: fades out under the pause menu",
                     "in-game menu 0: objectives STR_OBJ_BRITAIN_00_ESCORT open, STR_OBJ_BRITAIN_00_RENDEZVOUS done; "
                     "secondary STR_OBJ_BRITAIN_00_GATES open\n",
                     "in-game menu: shown \\(pause\\) for player 0\n", "in-game menu: left with option 0\n", "common HUD: fades back in after the pause menu",
                     // A target ahead attacked in ace mode for three seconds.
                     "player 0 target: [A-Za-z_0-9]+\n", "ace mode of player 0: on, attacking [A-Za-z_0-9]+\n",
                     "ace mode of player 0: off\n", "hud timer of player 0: stopped with ",
                     // The finale's cut-scene, letterboxed; the first press shows the skip hint, the
                     // second skips it.
                     std::string(MISSION) + "cut-scene starts\n", "letterbox of viewport 1: bars in over ",
                     "cut-scene: skip hint shown \\(STR_INF_Enter_To_Skip\\)\n", "cut-scene: skip hint hidden ",
                     std::string(MISSION) + "cut-scene skipped: ",
                     std::string(MISSION) + "cut-scene ends \\(skipped\\)\n",
                     std::string(MISSION) + "ended with success \\(score [0-9]+, [1-9][0-9]* kills, [1-9][0-9]* hits\\)\n",
                     "mission statistics of Britain_MS_00\\.vscene: score [0-9]+, rating [0-9]+, medal ",
                     // The result is saved in the background, before or after the press that leaves.
                     std::string(MISSION) + "quit to the main menu at start point 1\n",
                     // The player's bomb, where the targeting indicator showed it would fall.
                     "targeting indicator of player 0: bomb marker [1-9][0-9]* frames, torpedo line 0 frames; [1-9][0-9]* bombs? "
                     "dropped",
                     "main menu: movie MenuScaleform/MainMenu\\.swf at start point 1\n",
                     "the run ends: quit from the menu\n"});
    EXPECT_EQ(sMissing, "") << run.m_sLog;
    EXPECT_NE(run.m_sLog.find("kill: Player destroyed Enemy_1 with machine gun\n", run.m_sLog.find("player 0 target: Enemy_1\n")),
              std::string::npos)
        << run.m_sLog;
    EXPECT_NE(run.m_sLog.find("profile saved (mission result)\n", run.m_sLog.find("mission statistics of ")),
              std::string::npos)
        << run.m_sLog;
    EXPECT_EQ(run.m_sLog.find("bad input"), std::string::npos) << run.m_sLog;
    // The AI pilots, the turrets and the flak fired, and some of it hit.
    EXPECT_GT(FirstNumber(run.m_sLog, "bullet factory: [0-9]+ bullets fired, [0-9]+ in flight, ([0-9]+) hits"), 0)
        << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "turret AI: [0-9]+ controllers, [0-9]+ engaged, ([0-9]+) bursts"), 0) << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "flak zone Town_Flak: ([0-9]+) shells fired"), 0) << run.m_sLog;
    // The town's flak bursts are heard once the plane is back over the town (the long summary of
    // the sounds started goes on over more lines).
    EXPECT_GT(FirstNumber(run.m_sLog, "sound: [^\n]*torpedo explosion/flak in air explosion x ([0-9]+)"), 0) << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "AI orders: attack [0-9]+ \\(([0-9]+) bursts"), 0) << run.m_sLog;
    // The AI pilots' evasions and turn-backs, side breaks, a fly-to that arrived, a loop and a
    // fly-back from the mission area's edge.
    EXPECT_TRUE(std::regex_search(run.m_sLog, std::regex("AI [A-Za-z_0-9]+: [A-Z_]+, skill [0-9a-z]+, [1-9][0-9]* evasions")))
        << run.m_sLog;
    EXPECT_TRUE(std::regex_search(run.m_sLog, std::regex("AI [A-Za-z_0-9]+: [A-Z_]+, skill [0-9a-z]+, [0-9]+ evasions, "
                                                         "[1-9][0-9]* turn-backs")))
        << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "AI orders: attack [0-9]+ \\([0-9]+ bursts, ([0-9]+) side break"), 0) << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "AI orders: [^\n]*, fly-to [0-9]+ \\(([0-9]+) arrived\\)"), 0) << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "AI orders: [^\n]*, loops ([0-9]+) "), 0) << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "AI orders: [^\n]*, fly-back ([0-9]+)\n"), 0) << run.m_sLog;
    // The radio: the flight's chatter before the first story line, and the wingmen's order once
    // the leader's line is over; the sun low ahead of the flight glares on the screen.
    EXPECT_GT(FirstNumber(run.m_sLog, "mission sound: [^\n]*\\(story [0-9]+, order ([0-9]+),"), 0) << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "mission sound: [^\n]*, chatter ([0-9]+)\\)"), 0) << run.m_sLog;
    EXPECT_EQ(FirstNumber(run.m_sLog, "mission sound: [^\n]*wingman orders [0-9]+ given \\(([0-9]+) not said\\)"), 0)
        << run.m_sLog;
    // The sample mission's scene has no wingman to answer an order.
    EXPECT_NE(run.m_sLog.find("voice order 2: no wingman answers it in scene 0\n"), std::string::npos) << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "post-process of player 0: [^\n]*SunGlare ([0-9]+)"), 0) << run.m_sLog;
    // Ace mode's look was asked for, each plane view shown, and a plane passing the camera shook it.
    EXPECT_GT(FirstNumber(run.m_sLog, "post-process of player 0: [^\n]*AceMode ([0-9]+)"), 0) << run.m_sLog;
    EXPECT_TRUE(std::regex_search(run.m_sLog, std::regex("cameras of player 0: [^\n]*steering close [0-9.]+ s, nose [0-9.]+ s")))
        << run.m_sLog;
    EXPECT_TRUE(std::regex_search(run.m_sLog, std::regex("camera of player 0: [A-Za-z_0-9]+ passes by at [0-9]+ m, shake ")))
        << run.m_sLog;
    EXPECT_GT(FirstNumber(run.m_sLog, "rumble of player 0: [0-9]+ envelopes, ([0-9]+) impulses"), 0) << run.m_sLog;
    // The scene cameras: the intro's travels its path over the airfield; once the rendezvous is
    // reached the data place shows where and when, and once the convoy is under way the persistent
    // info its call sign; the script awards the convoy's medal; the finale's camera travels its
    // path and cuts to the camera by the town's flak, which takes its place there, and back to
    // the player's plane.
    EXPECT_EQ(FirstMissingInOrder(
                  run.m_sLog,
                  {"camera of player 0: none -> IntroCamera\n",
                   "scene camera IntroCamera: travelled IntroPath from \\(-900, 600, 80\\) to \\(-1350, 1050, 320\\) in [0-9.]+ s\n",
                   "camera of player 0: IntroCamera -> Player \\(steering far\\)\n",
                   "data place: STR_HUD_BRITAIN_00_PLACE / STR_HUD_BRITAIN_00_DATE for 5 s\n",
                   "persistent info display: STR_HUD_BRITAIN_00_CONVOY_INFO",
                   "medal COMBAT_EFFICIENCY awarded by the mission's script\n",
                   "camera of player 0: Player \\(steering far\\) -> FinaleCamera\n",
                   "scene camera FinaleCamera: travelled FinalePath from \\(1300, -100, 300\\) to \\(2500, -1100, 150\\) in "
                   "[0-9.]+ s\n",
                   "camera of player 0: FinaleCamera -> TargetCamera\n",
                   "scene camera TargetCamera: switched on at \\(200, 200, 60\\), watching Town_Flak\n",
                   "camera of player 0: TargetCamera -> Player \\(steering far\\)\n"}),
              "")
        << run.m_sLog;
    // The coastal patrol in V: its group flies to its meeting point, then follows its route.
    EXPECT_EQ(FirstMissingInOrder(run.m_sLog, {"group Coastal: FLY_TO started, 2 members: Coastal_1, Coastal_2\n",
                                               "group Coastal: FOLLOW_PATH started, [12] members?: Coastal_",
                                               "group orders: fly-to 1, follow path 1, "}),
              "")
        << run.m_sLog;
    // The ordnance: the player's rocket off its rail and where it ended, the Heinkel's torpedo
    // dropped on its run over the Channel at the landing ship afloat there, running on the water
    // (at sea level) into the ship or to the end of its run.
    EXPECT_EQ(FirstMissingInOrder(run.m_sLog, {"rocket of Player: launched at [0-9]+ m/s, ",
                                               "rocket of Player: exploded (on [A-Za-z_0-9]+|on the ground|on the "
                                               "water|in the air) at \\("}),
              "")
        << run.m_sLog;
    EXPECT_EQ(FirstMissingInOrder(run.m_sLog,
                                  {"ship Convoy_LST: afloat on the water at 0\\.0 \\(its draft [0-9.]+\\), the sea floor at "
                                   "-20\\.0\n",
                                   "torpedo of Enemy_7: dropped at [0-9]+ m/s from ",
                                   "torpedo of Enemy_7: (exploded on Convoy_LST|exploded at the end of its run) at "
                                   "\\([-0-9]+, [-0-9]+, 0\\)\n"}),
              "")
        << run.m_sLog;
    // The Stukas turn from the convoy to the farm by the road: their bombs bring a barn down, which
    // goes up and takes the other with it (which of the two the bombs strike first depends on
    // where they fall); the script lets one wreck of the farm burn, so the second barn's fire puts
    // the first one's out.
    EXPECT_EQ(FirstMissingInOrder(run.m_sLog,
                                  {"explosion limit of group Farm: 1 burning wrecks at most, 2 of its objects watched\n",
                                   "goal CTimerGoal of Britain_MS_00\\.lua fired: OnStukasOverTheFarm\n",
                                   "group Stukas: ATTACK_OBJECT on Barn_1 started, 1 member: Enemy_3\n",
                                   "building Barn_[12] destroyed: burns for [0-9.]+ s, its fire sounds for [0-9.]+ s\n",
                                   "kill: [A-Za-z_0-9]+ destroyed Barn_[12] with (bomb|rocket)\n",
                                   "building Barn_[12] destroyed: burns for [0-9.]+ s, ",
                                   "explosion limit of group Farm: Barn_([12]) destroyed, 2 wrecks would burn, over the "
                                   "limit of 1; the fire and smoke of Barn_(?!\\1)[12] put out\n",
                                   std::string(MISSION) + "ended with success "}),
              "")
        << run.m_sLog;
    // The rain of the terrain thickens with the bombers and eases for the finale.
    EXPECT_EQ(FirstMissingInOrder(run.m_sLog, {"goal CTimerGoal of Britain_MS_00\\.lua fired: OnBombingRun\n",
                                               "rain: intensity 0\\.60 -> 1\\.00, given to 1 screen \\(fade [0-9.]+, on\\)\n",
                                               "goal CTimerGoal of Britain_MS_00\\.lua fired: OnEscortDone\n",
                                               "rain: intensity 1\\.00 -> 0\\.30, given to 1 screen ",
                                               std::string(MISSION) + "ended with success "}),
              "")
        << run.m_sLog;
    // The paratrooper jumps over the airfield's circuit, glides down onto its landing place and
    // the landing goal fires.
    EXPECT_EQ(FirstMissingInOrder(run.m_sLog, {"paratrooper Paratrooper jumps from Paratrooper_Jump at ",
                                               "paratrooper Paratrooper landed at \\([-0-9]+, [-0-9]+, 11\\), on target\n",
                                               "goal CParatrooperLandedSuccessfullyGoal of Britain_MS_00\\.lua fired: "
                                               "OnParatrooperLanded\n"}),
              "")
        << run.m_sLog;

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

    // The particle effects come with the game data, before any scene; the mission's world has the
    // all-planes archive mounted before it preloads the mission's planes.
    EXPECT_EQ(FirstMissingInOrder(run.m_sLog, {"data: [1-9][0-9]* particle effect files preloaded with the game data\n",
                                               "main menu: starting the mission Britain_MS_00\\.vscene\n",
                                               "data: the all-planes archive (mounted|stays mounted) for the mission's "
                                               "planes\n"}),
              "")
        << run.m_sLog;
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

TEST_F(CEndToEndTest, QuickPlaysSurvivalReachesItsSecondWaveAndTheSplitScreenDogFightRunsThenTheMenuQuits)
{
    const SPlayedRun run = Play(QUICK_PLAY_PLAN);
    EXPECT_EQ(run.m_iExitCode, 0) << run.m_sLog;
    const std::string sMissing = FirstMissingInOrder(
        run.m_sLog, {"main menu: quick play, survival over STR_MENU_QP_Location_1\n",
                     "main menu: starting the survival match QP_Dover\\.vscene\n",
                     "survival: wave 0 \\(2 of aircraft 8\\): ", "quick play QP_Dover\\.vscene: survival for 1 player\n",
                     "survival: wave 1 \\(4 of aircraft 4\\): ", "in-game menu: shown \\(pause\\) for player 0\n",
                     "mission QP_Dover\\.vscene: quit to the main menu at start point 1\n",
                     "quick play QP_Dover\\.vscene ended: survival reached wave 1 with ",
                     "main menu: quick play, a dog fight for two players over STR_MENU_QP_Location_1\n",
                     "main menu: starting the split-screen dog fight QP_Dover\\.vscene\n",
                     // Two players share the particles and the time.
                     "split screen of QP_Dover\\.vscene: particles at 0\\.50 \\(were 1\\.00\\), time scale locked at 1\\.00\n",
                     "split screen of QP_Dover\\.vscene: split for two players \\(the mission starts\\); both re-read their "
                     "post-processing\n",
                     "split screen of QP_Dover\\.vscene: player 0 flies Player on viewport 1, player 1 flies Player_2 on "
                     "viewport 2\n",
                     "quick play QP_Dover\\.vscene: free-for-all for 2 players to 5 points",
                     // The teams' meeting as a cut-scene on one view, then the split again.
                     "mission QP_Dover\\.vscene: cut-scene starts\n",
                     "split screen of QP_Dover\\.vscene: one view for the cut-scene; both re-read their post-processing\n",
                     "mission QP_Dover\\.vscene: cut-scene ends\n",
                     "split screen of QP_Dover\\.vscene: split for two players \\(the cut-scene is over\\); both re-read their "
                     "post-processing\n",
                     "in-game menu: shown \\(pause\\) for player 0\n",
                     "mission QP_Dover\\.vscene: quit to the main menu at start point 1\n",
                     "main menu: movie MenuScaleform/MainMenu\\.swf at start point 1\n",
                     // The credits, watched to their end, unlock their achievement (this run's fresh
                     // profile, never loaded, gives the menu no achievement manager).
                     "main menu: credits, [0-9]+ blocks\n",
                     "main menu: the credits watched to their end: achievement 29 of player 0( \\(no achievements here\\))?\n",
                     "the run ends: quit from the menu\n"});
    EXPECT_EQ(sMissing, "") << run.m_sLog;
    EXPECT_EQ(run.m_sLog.find("bad input"), std::string::npos) << run.m_sLog;
    // Around the split start, the co-op page: the join opens as the dog fight's entry is
    // selected, the second player leaves with the page, and the join closes as the match starts.
    EXPECT_EQ(FirstMissingInOrder(run.m_sLog, {"mission QP_Dover\\.vscene: quit to the main menu at start point 1\n",
                                               "main menu: downloadable content: mask [0-9]+ ",
                                               "main menu: the images no page shows are released\n",
                                               "main menu: co-op join open: a second device may join\n",
                                               "main menu: the second player left; the co-op join is open again\n",
                                               "main menu: the co-op page left; no second player\n",
                                               "main menu: co-op join closed\n",
                                               "main menu: co-op join open: a second device may join\n",
                                               "main menu: co-op join closed\n",
                                               "main menu: quick play, a dog fight for two players over "}),
              "")
        << run.m_sLog;
    // A quick-play match has no objectives to show in its pause menu.
    EXPECT_NE(run.m_sLog.find("in-game menu 0: objectives none; secondary none\n"), std::string::npos) << run.m_sLog;

    // The script's orders: each survival wave goes for the players' planes, each dog-fight team
    // for the other team; the teams' AI planes fire, and the easy pilots of the dog fight break
    // off into their simple evade by their skill's draw; a hit in the dog fight is heard as a
    // remark over the radio.
    EXPECT_EQ(FirstMissingInOrder(
                  run.m_sLog, {"survival: wave 0 \\(2 of aircraft 8\\): ",
                               "group SkyduelGroup0: ATTACK_GROUP_QP on Survival started, 2 members: AI1 -> Player, AI2 -> "
                               "Player\n",
                               "survival: wave 1 \\(4 of aircraft 4\\): ",
                               "group SkyduelGroup0: ATTACK_GROUP_QP on Survival started, 6 members: ",
                               "main menu: starting the split-screen dog fight QP_Dover\\.vscene\n",
                               "group SkyduelGroup0: ATTACK_GROUP_QP on Team1 started, 3 members: ",
                               "group SkyduelGroup1: ATTACK_GROUP_QP on Team0 started, 3 members: ",
                               "split screen of QP_Dover\\.vscene: split for two players \\(the cut-scene is over\\)",
                               "voice remark: VO_WINGMAN_0[78] ", "in-game menu: shown \\(pause\\) for player 0\n"}),
              "")
        << run.m_sLog;
    const size_t uDogFight = run.m_sLog.find("main menu: starting the split-screen dog fight");
    ASSERT_NE(uDogFight, std::string::npos) << run.m_sLog;
    const std::string sDogFight = run.m_sLog.substr(uDogFight);
    EXPECT_GT(FirstNumber(sDogFight, "AI orders: attack [0-9]+ \\(([0-9]+) bursts"), 0) << run.m_sLog;
    EXPECT_GT(FirstNumber(sDogFight, "AI orders: [^\n]*, simple evade ([0-9]+), basic evade "), 0) << run.m_sLog;
    EXPECT_GT(FirstNumber(sDogFight, "mission sound: [^\n]*remarks ([0-9]+)"), 0) << run.m_sLog;
    // The AI planes aim true: a plane of the dog fight is shot down and the other team scores.
    EXPECT_EQ(FirstMissingInOrder(sDogFight, {"quick play: team [01] scores, AI[0-9]+ shot down: 1 points\n",
                                              "kill: AI[0-9]+ destroyed AI[0-9]+ with machine gun\n",
                                              "quick play QP_Dover\\.vscene ended: team 0 scored "}),
              "")
        << run.m_sLog;
    EXPECT_GT(FirstNumber(sDogFight, "ended: team 0 scored ([0-9]+)") + FirstNumber(sDogFight, "team 1 scored ([0-9]+)"), 0)
        << run.m_sLog;
}

// A mission script that does not load: the game quits at once, after the store client's
// shutdown, with exit code 1 and the reason as the run log's last line. The run plays on a copy of the run folder
// (links to its files) whose data root holds a broken mission script, which is found before
// the one in the data archives.
TEST_F(CEndToEndTest, AMissionScriptThatDoesNotLoadIsToldAndTheGameQuitsAtOnce)
{
    TestSupport::CTemporaryFolder copy("broken-script");
    const auto linkEach = [](const fs::path& from, const fs::path& to, const fs::path& except) {
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from))
            if (entry.path().filename() != except)
                fs::create_symlink(entry.path(), to / entry.path().filename());
    };
    linkEach(RUN_FOLDER, copy.Path(), "DvdRoot_XBOX");
    linkEach(RUN_FOLDER / "DvdRoot_XBOX", copy.Path() / "DvdRoot_XBOX", "");
    TestSupport::WriteText(copy.Path() / "DvdRoot_XBOX" / "Scripts" / "Britain_MS_00.lua", "function OnMissionStart(\n");

    const TestSupport::SProgramRun run = TestSupport::RunProgram(
        (copy.Path() / "Skarrow").string(), {}, copy.Path().string(),
        {"SKARROW_STEAM_USER_ID=" + m_sUserId, "SKARROW_MAX_FRAMES=0", "SKARROW_MAX_SECONDS=300",
         "SKARROW_FRAME_STEP=0.0166666667", "SKARROW_INPUT_PLAN=" + SAMPLE_PLAN.string()});
    const std::string sLog = run.m_sOutput + run.m_sErrors;
    // A failed start: the process says so with the fatal error's code and, as the run log's last
    // line, why.
    EXPECT_EQ(run.m_iExitCode, 1) << sLog;
    EXPECT_EQ(FirstMissingInOrder(run.m_sOutput,
                                  {"main menu: starting the mission Britain_MS_00\\.vscene\n",
                                   "bad input: Scripts.Britain_MS_00\\.lua: the script could not be loaded: ",
                                   "quit requested: the process ends at once \\(quit code 3, exit code 1\\)\n",
                                   "Steam client shut down; the process ends after [0-9]+ frames\n",
                                   "fatal error: A fatal error stopped the game: the script Scripts.Britain_MS_00\\.lua "
                                   "could not be loaded \\("}),
              "")
        << sLog;
    const size_t uLast = run.m_sOutput.rfind("fatal error: ");
    ASSERT_NE(uLast, std::string::npos) << sLog;
    EXPECT_EQ(run.m_sOutput.find('\n', uLast), run.m_sOutput.size() - 1) << "the last line says why: " << sLog;
    EXPECT_EQ(sLog.find("[MessageBox]"), std::string::npos) << "a console's screen shows nothing here: " << sLog;
    EXPECT_EQ(sLog.find("the run ends"), std::string::npos) << sLog;
}
} // namespace
