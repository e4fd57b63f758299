// The trophy system over the store stand-in: unlocks queued until the statistics arrive and
// passed on one per frame, answers for other games ignored, and unlocked achievements kept by
// the store across a restart.
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystemImplInterface.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem_Steam.h"
#include "Platform/Steam/SteamApi.h"
#include "Platform/Steam/SteamSettings.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr uint64_t USER_ID = 76561197960287930ull;
constexpr float FRAME = 1.0f / 60.0f; // s

// Gives each test its own current directory and a freshly started store. The store keeps its
// record under the current directory, so a test neither finds nor leaves achievements elsewhere.
class CTrophySystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        SteamTestAccess::Reset();
        SteamTestAccess::SetStatsSchema({"NEW_RECRUIT", "WAR_HERO", "SNOWMAN", "BLIZZARD"}, {"FlyTime"});
        StartStore();
    }
    void TearDown() override
    {
        SteamTestAccess::Reset();
        // Leaves the temporary folder while m_Folder still exists: members are destroyed after
        // TearDown, and Windows does not remove a directory that is a process's current one.
        std::filesystem::current_path(m_Previous);
    }

    // Shuts down first so that it also serves as a restart in the middle of a test. The settings
    // go in between shutdown and start, so the new session begins with them.
    static void StartStore(bool bLoggedOn = true)
    {
        SteamAPI_Shutdown();
        SteamSettings settings;
        settings.m_ulUserId = USER_ID;
        settings.m_bLoggedOn = bLoggedOn;
        SteamSettings::Set(settings);
        SteamAPI_Init();
    }

    // Asks for the statistics and pumps the answer, as the secondary thread would.
    static void Ready(CTrophySystem& trophies)
    {
        trophies.GetImplementation()->RequestStats();
        SteamAPI_RunCallbacks();
        // A failure here leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_EQ(trophies.GetState(), TROPHY_STATE_READY);
    }

    // Gives one flag per name, in the order of vNames, so a test can compare the whole state after
    // a frame in one line.
    static std::vector<bool> Unlocked(CTrophySystem& trophies, const std::vector<const char*>& vNames)
    {
        std::vector<bool> vUnlocked;
        for (const char* szName : vNames)
            vUnlocked.push_back(trophies.GetImplementation()->IsUnlocked(szName));
        return vUnlocked;
    }

    TestSupport::CTemporaryFolder m_Folder{"trophy"};
    std::filesystem::path m_Previous;
};
} // namespace

TEST_F(CTrophySystemTest, AnUnlockBeforeTheStatisticsIsSentOnTheFirstFrameAfterThem)
{
    CTrophySystem trophies;
    EXPECT_EQ(trophies.GetState(), TROPHY_STATE_IDLE);
    trophies.Unlock("NEW_RECRUIT");
    EXPECT_EQ(trophies.GetPendingCount(), 1);

    trophies.GetImplementation()->RequestStats();
    EXPECT_EQ(trophies.GetState(), TROPHY_STATE_STATS_REQUESTED);
    // A frame while the answer is outstanding must neither send the unlock nor drop it: the count
    // stays 1 and nothing is stored.
    trophies.Update(FRAME);
    EXPECT_EQ(trophies.GetPendingCount(), 1); // still waiting for the answer
    EXPECT_EQ(SteamTestAccess::GetStoreCount(), 0);

    SteamAPI_RunCallbacks();
    EXPECT_EQ(trophies.GetState(), TROPHY_STATE_READY);
    trophies.Update(FRAME);
    EXPECT_EQ(trophies.GetPendingCount(), 0);
    EXPECT_EQ(SteamTestAccess::GetStoreCount(), 1);
    SteamAPI_RunCallbacks(); // the request that follows every unlock
    EXPECT_TRUE(trophies.GetImplementation()->IsUnlocked("NEW_RECRUIT"));

    // Once ready, an unlock goes at once.
    trophies.Unlock("WAR_HERO");
    EXPECT_EQ(trophies.GetPendingCount(), 0);
    EXPECT_TRUE(trophies.GetImplementation()->IsUnlocked("WAR_HERO"));
}

// The queue starts as NEW_RECRUIT, WAR_HERO, SNOWMAN. The first frame sends NEW_RECRUIT and
// SNOWMAN moves into its place, so the second frame sends SNOWMAN and the third WAR_HERO. Code
// that relies on unlocks leaving in the order they were made would break here.
TEST_F(CTrophySystemTest, QueuedUnlocksGoOnePerFrameTheLastTakingTheFirstPlace)
{
    CTrophySystem trophies;
    trophies.Unlock("NEW_RECRUIT");
    trophies.Unlock("WAR_HERO");
    trophies.Unlock("SNOWMAN");
    Ready(trophies);
    const std::vector<const char*> vNames = {"NEW_RECRUIT", "WAR_HERO", "SNOWMAN"};
    trophies.Update(FRAME);
    EXPECT_EQ(Unlocked(trophies, vNames), std::vector<bool>({true, false, false}));
    trophies.Update(FRAME);
    EXPECT_EQ(Unlocked(trophies, vNames), std::vector<bool>({true, false, true}));
    trophies.Update(FRAME);
    EXPECT_EQ(Unlocked(trophies, vNames), std::vector<bool>({true, true, true}));
    EXPECT_EQ(SteamTestAccess::GetStoreCount(), 3);
}

TEST_F(CTrophySystemTest, TheQueueKeepsItsOwnCopiesOfTheNames)
{
    CTrophySystem trophies;
    char szName[32];
    std::strcpy(szName, "BLIZZARD");
    trophies.Unlock(szName);
    // Overwrites the caller's buffer while the unlock is still waiting. A queue that held the
    // pointer would send "garbage", which is not in the schema, and BLIZZARD would stay locked.
    std::strcpy(szName, "garbage");
    Ready(trophies);
    trophies.Update(FRAME);
    EXPECT_TRUE(trophies.GetImplementation()->IsUnlocked("BLIZZARD"));
}

TEST_F(CTrophySystemTest, AnswersForAnotherGameChangeNothingAndAFailedAnswerKeepsTheQueue)
{
    CTrophySystem trophies;
    trophies.Unlock("NEW_RECRUIT");
    trophies.GetImplementation()->RequestStats();
    SteamTestAccess::ClearReports();
    // The trophy system outlives this restart and still waits for its answer, so the posted
    // answers below are the ones it gets to judge.
    SteamAPI_Shutdown(); // drop the real answer
    StartStore();

    // The second id is 4294967297, whose low 32 bits are 1, so a comparison cut down to 32 bits
    // would take it for game 1. The result is OK in both answers, which leaves the game id as the
    // reason to ignore them.
    for (uint64_t ulGame : {uint64_t(2), (uint64_t(1) << 32) | 1u})
    {
        UserStatsReceived_t answer{};
        answer.m_nGameID = ulGame;
        answer.m_eResult = k_EResultOK;
        ASSERT_TRUE(SteamTestAccess::PostCallback(UserStatsReceived_t::k_iCallback, &answer, sizeof(answer)));
        SteamAPI_RunCallbacks();
        EXPECT_EQ(trophies.GetState(), TROPHY_STATE_STATS_REQUESTED) << ulGame;
    }

    // A failed answer changes the state but not the queue. The frame after it sends nothing, and a
    // later request that succeeds lets the same unlock go out.
    SteamTestAccess::SetStatsRequestsFail(true);
    trophies.GetImplementation()->RequestStats();
    SteamAPI_RunCallbacks();
    EXPECT_EQ(trophies.GetState(), TROPHY_STATE_REQUEST_FAILED);
    trophies.Update(FRAME);
    EXPECT_EQ(trophies.GetPendingCount(), 1);

    SteamTestAccess::SetStatsRequestsFail(false);
    Ready(trophies);
    trophies.Update(FRAME);
    EXPECT_EQ(trophies.GetPendingCount(), 0);
}

TEST_F(CTrophySystemTest, NotUnlockedBeforeTheStatisticsEvenWhenTheAccountHasIt)
{
    // The account is changed first and the store started again after it, so the new session begins
    // with WAR_HERO unlocked. The implementation still says no until its statistics have arrived,
    // and says no again after ResetState.
    SteamTestAccess::SetAchievementOnAccount(USER_ID, "WAR_HERO", true);
    StartStore();
    CTrophySystem trophies;
    EXPECT_FALSE(trophies.GetImplementation()->IsUnlocked("WAR_HERO"));
    Ready(trophies);
    EXPECT_TRUE(trophies.GetImplementation()->IsUnlocked("WAR_HERO"));
    trophies.GetImplementation()->ResetState();
    EXPECT_FALSE(trophies.GetImplementation()->IsUnlocked("WAR_HERO"));
}

TEST_F(CTrophySystemTest, WithoutALoggedOnUserNothingIsAskedAndUnlocksWait)
{
    StartStore(false);
    CTrophySystem trophies;
    trophies.GetImplementation()->RequestStats();
    // No callback waiting means that no request was made, since a request would have queued an
    // answer.
    EXPECT_EQ(SteamTestAccess::GetPendingCallbackCount(), 0u);
    trophies.Unlock("NEW_RECRUIT");
    trophies.Update(FRAME);
    EXPECT_EQ(trophies.GetPendingCount(), 1);
}

TEST_F(CTrophySystemTest, UnlockedAchievementsSurviveARestartOfTheStore)
{
    {
        // This scope destroys the first trophy system before the store shuts down. The unlock
        // needs no Update because the system is ready, and the second system has to learn of it
        // from the store.
        CTrophySystem trophies;
        Ready(trophies);
        trophies.Unlock("SNOWMAN");
    }
    SteamAPI_Shutdown();
    StartStore();
    CTrophySystem trophies;
    Ready(trophies);
    EXPECT_TRUE(trophies.GetImplementation()->IsUnlocked("SNOWMAN"));
    EXPECT_FALSE(trophies.GetImplementation()->IsUnlocked("BLIZZARD"));
}

TEST_F(CTrophySystemTest, TheAnswerArrivesOnThePumpingThreadWhileTheMainThreadReadsTheState)
{
    CTrophySystem trophies;
    trophies.Unlock("NEW_RECRUIT");
    std::atomic<bool> bStop{false};
    // The pump runs before the request is made, so the answer may arrive at any point of the loop
    // below, also between two reads of the state.
    std::thread secondary([&] {
        while (!bStop.load())
        {
            SteamAPI_RunCallbacks();
            std::this_thread::yield();
        }
    });
    trophies.GetImplementation()->RequestStats();
    // Ends once the other thread has pumped the answer and an Update here has then sent the
    // unlock.
    while (trophies.GetPendingCount() > 0)
    {
        trophies.Update(FRAME);
        std::this_thread::yield();
    }
    bStop.store(true);
    // Joined before the locals go: the thread uses bStop by reference, and destroying a joinable
    // std::thread ends the program.
    secondary.join();
    EXPECT_TRUE(trophies.GetImplementation()->IsUnlocked("NEW_RECRUIT"));
}

TEST_F(CTrophySystemTest, TheStatisticsCallbackLivesWithTheImplementation)
{
    {
        // Constructing the system registers one statistics callback and destroying it removes that
        // one, so no answer can reach an implementation that is gone.
        CTrophySystem trophies;
        EXPECT_EQ(SteamTestAccess::GetRegisteredCallbackCount(UserStatsReceived_t::k_iCallback), 1);
        EXPECT_NE(trophies.GetUnlockedFunctor(), nullptr);
    }
    EXPECT_EQ(SteamTestAccess::GetRegisteredCallbackCount(UserStatsReceived_t::k_iCallback), 0);

    // The bare interface answers nothing.
    CTrophySystem bare(new ITrophySystem_ImplInterface);
    // The state stays idle, so the unlock is queued and the frame leaves it there.
    bare.Unlock("NEW_RECRUIT");
    bare.Update(FRAME);
    EXPECT_EQ(bare.GetState(), TROPHY_STATE_IDLE);
    EXPECT_EQ(bare.GetUnlockedFunctor(), nullptr);
    EXPECT_EQ(bare.GetPendingCount(), 1);
}
