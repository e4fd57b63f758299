#include "Game/VNManagers/Leaderboards/Command.h"
#include "Game/VNManagers/Leaderboards/LeaderboardsInterface.h"
#include "Game/VNManagers/Leaderboards/SteamManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Steam/SteamApi.h"
#include "Platform/Steam/SteamSettings.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Platform/Win32/FilesTestAccess.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace
{
constexpr uint64_t PLAYER = 76561197960287930ull;

// The store stand-in in a folder of its own, its callbacks pumped on a thread of their own as
// the engine's secondary thread pumps them, and a leaderboard front talking to it through its
// command threads. The waits on the store are short, so that a stalled store ends quickly.
class CLeaderboardCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store's files are opened by relative paths, so the working directory decides which
        // ones a test sees. The old path is kept for TearDown.
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        SteamTestAccess::Reset();
        SteamTestAccess::SetReportsPrinted(false);
    }
    void TearDown() override
    {
        // Null when Start was left early: a failed ASSERT_TRUE returns from Start before the front
        // is made.
        if (m_pFront)
        {
            // Joins the commands while the steam manager they use still exists and the pump still
            // delivers the results they wait for. A limit of -1 waits until they have ended.
            EXPECT_TRUE(m_pFront->GetCommands().Shutdown(-1));
        }
        m_pFront.reset();
        // Goes after the front, which holds only the raw pointer given to SetPlatform.
        m_pSteam.reset();
        // The pump stops last of the threads. It must be joined before the fixture goes, as
        // destroying a joinable std::thread ends the process.
        m_bPumping = false;
        if (m_Pump.joinable())
            m_Pump.join();
        SteamTestAccess::Reset();
        FilesTestAccess::Reset();
        // Leaves the temporary folder before m_Folder's destructor runs; Windows does not remove a
        // directory that is some process's current one.
        std::filesystem::current_path(m_Previous);
    }

    // Starts the client (with the sample rows, when given) and the front.
    void Start(const std::string& sSample = std::string())
    {
        if (!sSample.empty())
        {
            std::filesystem::create_directories("Steam");
            // The unnamed stream closes at the end of this statement, so the rows are on disk
            // before the client starts.
            std::ofstream("Steam/Leaderboards.txt") << sSample;
        }
        std::filesystem::create_directories("Steam");
        std::ofstream("Steam/UserStats.txt") << "stat FlyTime int\n";
        SteamSettings settings;
        settings.m_ulUserId = PLAYER;
        settings.m_sPersonaName = "Pilot";
        SteamSettings::Set(settings);
        ASSERT_TRUE(SteamAPI_Init());
        // Set before the thread starts; otherwise the loop could read false and end at once.
        m_bPumping = true;
        m_Pump = std::thread([this] {
            while (m_bPumping.load())
            {
                SteamAPI_RunCallbacks();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        m_pSteam.reset(new CSteamManager());
        // Room for a loaded machine; the stalled-store test sets a short limit of its own.
        m_pSteam->SetWaitLimit(2000);
        m_pFront.reset(new CLeaderboardsInterface());
        m_pFront->SetPlatform(m_pSteam.get());
    }

    TestSupport::CTemporaryFolder m_Folder;
    std::filesystem::path m_Previous;
    // Atomic because the test's thread clears it while the pump reads it.
    std::atomic<bool> m_bPumping{false};
    std::thread m_Pump;
    std::unique_ptr<CSteamManager> m_pSteam;
    std::unique_ptr<CLeaderboardsInterface> m_pFront;
};

// One player a line: user id, score, flying time, relation to the player, then the name, which may
// hold spaces. Ranks follow the score downwards, so 31700 is rank 2.
const char* const SAMPLE = "76561197960265801 48250 91320 other Red Baron's Nephew\n"
                           "76561197960265802 31700 40210 friend Wing Commander Hale\n"
                           "76561197960265803 22040 25870 other Kestrel\n";

TEST_F(CLeaderboardCommandsTest, AnEmptyLeaderboardReadsAsSuccessWithNoRows)
{
    Start();
    // Starts with one row, so the empty result shows that a read clears what the caller passed in.
    CLeaderboardRows rows(1);
    EXPECT_TRUE(m_pFront->ReadOverall(1, 10, rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(m_pFront->ReadUser(0, rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_NE(m_pSteam->GetLeaderboard(), 0u);
}

TEST_F(CLeaderboardCommandsTest, ReadsGiveRanksNamesAndFlyingTimesOfTheirRange)
{
    Start(SAMPLE);
    CLeaderboardRows rows;
    // The second number counts the rows after the first rank: 2 and 1 give ranks 2 to 3.
    ASSERT_TRUE(m_pFront->ReadOverall(2, 1, rows));
    ASSERT_EQ(rows.size(), 2u) << "ranks 2 to 3";
    EXPECT_EQ(rows[0].m_iRank, 2);
    EXPECT_STREQ(rows[0].m_sName.GetBuffer(), "Wing Commander Hale");
    EXPECT_EQ(rows[0].m_iScore, 31700);
    EXPECT_EQ(rows[0].m_iFlyTime, 40210);
    EXPECT_EQ(rows[1].m_ulUser, 76561197960265803ull);

    m_pFront->Write(100, 60, 0);
    // Makes sure the write has landed before the read. The manager still takes commands after a
    // Shutdown, as the next line relies on.
    ASSERT_TRUE(m_pFront->GetCommands().Shutdown(-1));
    ASSERT_TRUE(m_pFront->ReadFriends(1, 10, 0, rows));
    ASSERT_EQ(rows.size(), 2u) << "the friend and the player";
    // Friends keep their rank on the whole board: the player's 100 stands below 48250, 31700 and
    // 22040, hence rank 4 in a list of two rows.
    EXPECT_EQ(rows[0].m_iRank, 2);
    EXPECT_EQ(rows[1].m_iRank, 4);
    EXPECT_STREQ(rows[1].m_sName.GetBuffer(), "Pilot");
}

TEST_F(CLeaderboardCommandsTest, TwoWritesOnTwoThreadsKeepTheBestScore)
{
    Start(SAMPLE);
    testing::internal::CaptureStdout();
    OrvexSetRunLogEnabled(true);
    // Three writes with the best in the middle; 40000 must survive whichever thread reaches the
    // store last. It lies between 48250 and 31700, which makes it rank 2.
    m_pFront->Write(700, 30, 0);
    m_pFront->Write(40000, 90, -2);
    m_pFront->Write(900, 95, 0);
    const bool bJoined = m_pFront->GetCommands().Shutdown(-1);
    OrvexSetRunLogEnabled(false);
    const std::string sLog = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(bJoined);
    EXPECT_EQ(m_pFront->GetCommands().GetRunCount(), 3);
    EXPECT_EQ(m_pFront->GetCommands().GetRetiredCount(), 3);
    EXPECT_EQ(m_pFront->GetCommands().GetLiveCount(), 0) << "joined and deleted";
    CLeaderboardRows rows;
    ASSERT_TRUE(m_pFront->ReadUser(0, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].m_iScore, 40000);
    EXPECT_EQ(rows[0].m_iRank, 2);
    EXPECT_EQ(m_pSteam->GetLastKeptScore(), 40000);
    EXPECT_NE(sLog.find("leaderboard Leaderboards: best 40000 kept for Pilot"), std::string::npos) << sLog;
}

TEST_F(CLeaderboardCommandsTest, ACancelledReadLeavesItsRowsToTheNextRead)
{
    Start(SAMPLE);
    // Longer than the 2000 ms set on the steam manager in Start, so the front's own limit does not
    // end the read before the cancel does.
    m_pFront->SetWaitLimit(5000);
    SteamTestAccess::SetCallsStalled(true);
    // The menu closes while the first read waits on the stalled store.
    std::thread menu([this] {
        // Cancelling before a command exists would miss it, so the thread waits for the run count
        // to leave 0 and then gives the read a little time to reach its wait.
        while (m_pFront->GetCommands().GetRunCount() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_pFront->CancelCurrentCommand();
    });
    CLeaderboardRows rows;
    EXPECT_FALSE(m_pFront->ReadOverall(1, 1, rows));
    menu.join();
    EXPECT_TRUE(rows.empty());
    SteamTestAccess::SetCallsStalled(false);
    // Starts at rank 3 of three, so exactly one row fits. A row of rank 1 or 2 here would have
    // come from the cancelled read.
    ASSERT_TRUE(m_pFront->ReadOverall(3, 1, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].m_iRank, 3) << "only the second read's rows";
    ASSERT_TRUE(m_pFront->GetCommands().Shutdown(-1));
    EXPECT_EQ(m_pFront->GetCommands().GetCancelledCount(), 1);
    // The cancelled command retires like the finished one, so both are counted here.
    EXPECT_EQ(m_pFront->GetCommands().GetRetiredCount(), 2);
    EXPECT_EQ(m_pFront->GetCommands().GetLiveCount(), 0);
}

TEST_F(CLeaderboardCommandsTest, AStalledStoreEndsEveryWaitWithNoResult)
{
    Start(SAMPLE);
    m_pSteam->SetWaitLimit(300);
    SteamTestAccess::SetCallsStalled(true);
    testing::internal::CaptureStdout();
    OrvexSetRunLogEnabled(true);
    CLeaderboardRows rows;
    const bool bRead = m_pFront->ReadOverall(1, 10, rows);
    m_pFront->Write(5, 5, 0);
    // Can wait without limit even though the store is stalled, because the write's command gives
    // up after its own 300 ms.
    const bool bJoined = m_pFront->GetCommands().Shutdown(-1);
    // The front's own limit ends a read whose command the store holds up.
    m_pSteam->SetWaitLimit(2000);
    // Now the front's 50 ms run out long before the command's 2000 ms, so the read returns while
    // its command is still waiting.
    m_pFront->SetWaitLimit(50);
    const bool bLimited = m_pFront->ReadUser(0, rows);
    SteamTestAccess::SetCallsStalled(false);
    OrvexSetRunLogEnabled(false);
    // Output is taken back before the checks, so that their failure messages are printed and not
    // captured.
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(bRead);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(bJoined);
    EXPECT_FALSE(bLimited);
    EXPECT_NE(sLog.find("leaderboard Leaderboards: no result"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("leaderboard: no result after 50 ms"), std::string::npos) << sLog;
}

// The overlay pages open through a command each, and only with the overlay.
TEST_F(CLeaderboardCommandsTest, OverlayPagesOpenOnlyWithTheOverlay)
{
    Start();
    m_pFront->ShowGamerCard(76561197960265801ull, 0);
    m_pFront->ShowDownloadableItems(0);
    EXPECT_EQ(m_pFront->GetCommands().GetRunCount(), 2);
    const std::vector<std::string> reports = SteamTestAccess::GetReports();
    auto has = [&](const std::string& sText) {
        for (const std::string& sReport : reports)
            if (sReport.find(sText) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("overlay opened on the steamid page of user 76561197960265801"));
    EXPECT_TRUE(has("overlay opened on the store page of application 480370")) << "the game's own store page, not the session's";
    EXPECT_EQ(m_pFront->GetCommands().GetLiveCount(), 0) << "a waited-for command is joined and deleted";
}

// A command that waits until it is let go, counting its runs.
class CHeldCommand : public ICommand
{
public:
    // Keeps a reference, so the flag has to outlive the command and its clones.
    explicit CHeldCommand(std::atomic<bool>& bRelease) : m_bRelease(bRelease) {}
    void Execute() override
    {
        while (!m_bRelease.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The commands given to ExecuteAsync below are temporaries that die with their statement; a
    // clone can run on, and it watches the same flag. The caller owns the new object.
    ICommand* Clone() const override { return new CHeldCommand(m_bRelease); }

private:
    std::atomic<bool>& m_bRelease;
};

// The manager's end waits for the commands still running (their threads retire into it) and
// joins them before it goes.
TEST(CLeaderboardCommandManagerTest, DestroyingTheManagerJoinsTheCommandsStillRunning)
{
    // Declared before the manager so that it is destroyed after it; running commands read it until
    // they are joined.
    std::atomic<bool> bRelease{false};
    auto pManager = std::make_unique<CCommandManager>();
    pManager->ExecuteAsync(CHeldCommand(bRelease));
    pManager->ExecuteAsync(CHeldCommand(bRelease));
    EXPECT_FALSE(pManager->Shutdown(20)) << "a limited wait gives up while they run";
    // Lets the commands go from a second thread, since the reset below blocks this one until they
    // have ended.
    std::thread release([&bRelease] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        bRelease = true;
    });
    pManager.reset();
    release.join();
}
} // namespace
