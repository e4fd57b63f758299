// The leaderboards menu over the store stand-in: pages read while the movie is shown (logged on
// and off), rows handed out by number with empty rows outside the page, names as plain text,
// large scores kept positive, the progress handler withdrawn with its component, and the
// menu input moved to the leaderboards and back, queued to the main thread in missions.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/InputFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/LeaderboardsComponent.h"
#include "Game/VNManagers/Leaderboards/Command.h"
#include "Game/VNManagers/Leaderboards/LeaderboardsInterface.h"
#include "Game/VNManagers/Leaderboards/SteamManager.h"
#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "OrvexEngine/Implementation/Objects/2D/VectorAnimation_VisionImpl.h"
#include "Platform/Steam/SteamClient.h"
#include "Platform/Steam/SteamSettings.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/Game/Scenes/MenuMovieCalls.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Game/Scenes/StandInInput.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Each line holds a user id, two numbers, the word friend or other, and a name that runs to the
// line's end, spaces included. The tests expect both numbers and the name back in a row, with the
// rank following the order here, so changing a line means changing the expected rows below.
const char BOARD_SAMPLE[] = "76561197960265801 48250 91320 other Red Baron's Nephew\n"
                            "76561197960265802 31700 40210 friend Wing Commander Hale\n"
                            "76561197960265803 22040 25870 other Kestrel\n";

// A value the way the test movie describes it.
std::string DescribeValue(const CVectorAnimationRegisterParameter& value)
{
    // Strings get the prefix "s:" so that the text "0" and the number 0 look different in a
    // comparison. Numbers go through %g, which keeps six significant digits: 48250 prints exactly,
    // while 2147483648 becomes 2.14748e+09. Arrays recurse, so a row reads like
    // [3,s:Kestrel,22040,25870].
    char szNumber[32];
    switch (value.GetType())
    {
    case CVectorAnimationRegisterParameter::TYPE_NUMBER:
        std::snprintf(szNumber, sizeof(szNumber), "%g", static_cast<double>(value.GetNumber()));
        return szNumber;
    case CVectorAnimationRegisterParameter::TYPE_STRING: return "s:" + std::string(value.GetString().AsChar());
    case CVectorAnimationRegisterParameter::TYPE_BOOL: return value.GetBool() ? "true" : "false";
    case CVectorAnimationRegisterParameter::TYPE_ARRAY:
    {
        std::string s = "[";
        for (int i = 0; i < value.GetArraySize(); ++i)
            s += (i ? "," : "") + DescribeValue(*value.GetArrayElement(i));
        return s + "]";
    }
    default: return "undefined";
    }
}

// Holds the owner movie, the main menu's input component when a test wants one, the leaderboards
// component, and the store client with the thread that pumps its callbacks. A plain return from
// SetUp does not stop gtest from running the test body, which is why each test asks IsSetUp()
// again.
class CLeaderboardsMenuTest : public MissionTest::CSampleDataFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        if (!IsSetUp())
            return;
        OpenMenuScreen();
        if (HasFatalFailure())
            return;
        // StartStore writes its files under the relative folder "Steam", so the test works inside
        // its own temporary folder. The old path is kept for TearDown, and it stays empty if SetUp
        // returned earlier.
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        SteamTestAccess::Reset();
        SteamTestAccess::SetReportsPrinted(false);
        m_pOwner.reset(new CVectorAnimation("Movies/MenuCalls.swf", false, 1));
        CGlobalData::GetInstance()->GetProfileData()->SetPlayerChannel(0, 0);
    }
    // The order follows who points at whom. The leaderboards component was given raw pointers to
    // the owner movie and its input, so it goes first. The command queue is shut down and the
    // platform unset before the manager behind them is deleted, and the pump runs until after
    // that.
    void TearDown() override
    {
        m_pBoards.reset();
        m_pOwnerInput.reset();
        m_pOwner.reset();
        CInputAdapter::DestroyInstance();
        CLeaderboardsInterface::GetInstance()->GetCommands().Shutdown(-1);
        CLeaderboardsInterface::GetInstance()->SetPlatform(nullptr);
        m_pSteam.reset();
        // The flag has to drop before the join, or the pump loop would never end. Tests without a
        // store, or that joined already, have no joinable thread here, and join() on one would
        // throw.
        m_bPumping = false;
        if (m_Pump.joinable())
            m_Pump.join();
        SteamTestAccess::Reset();
        if (!m_Previous.empty())
            std::filesystem::current_path(m_Previous);
        if (IsSetUp())
            CGlobalData::GetInstance()->DestroyProfileData();
        MissionTest::CSampleDataFixture::TearDown();
    }

    // The store client with the sample board, its callbacks pumped as the secondary thread
    // pumps them, behind the leaderboard front.
    void StartStore(bool bLoggedOn)
    {
        // The board, the stats and the settings are in place before SteamAPI_Init. Each ofstream
        // is a temporary, so its file is flushed and closed at the end of its own statement.
        std::filesystem::create_directories("Steam");
        std::ofstream("Steam/Leaderboards.txt") << BOARD_SAMPLE;
        std::ofstream("Steam/UserStats.txt") << "stat FlyTime int\n";
        SteamSettings settings;
        settings.m_bLoggedOn = bLoggedOn;
        SteamSettings::Set(settings);
        // A failed ASSERT returns from this helper only, before the thread starts. A caller that
        // must not go on has to check HasFatalFailure() itself.
        ASSERT_TRUE(SteamAPI_Init());
        // Set before the thread starts, since the loop tests it first and would otherwise end at
        // once. The lambda captures the fixture, so the thread must be joined before the fixture
        // is destroyed.
        m_bPumping = true;
        m_Pump = std::thread([this] {
            while (m_bPumping.load())
            {
                SteamAPI_RunCallbacks();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        m_pSteam.reset(new CSteamManager());
        m_pSteam->SetWaitLimit(300);
        CLeaderboardsInterface::GetInstance()->SetPlatform(m_pSteam.get());
        CLeaderboardsInterface::GetInstance()->SetWaitLimit(2000);
    }
    void MakeMenu(const char* szMovie, bool bOwnerInput)
    {
        // Without an owner input the component below receives a null pointer for it, which is how
        // the pause menu in a mission uses it.
        if (bOwnerInput)
            m_pOwnerInput.reset(new CInputFlashCommunicationComponent(m_pOwner.get(), 1));
        m_pBoards.reset(new CLeaderboardsComponent(szMovie, m_pOwner.get(), m_pOwnerInput.get()));
    }
    // Calls a handler of the communication component with number arguments.
    std::string Ask(void (CLeaderboardsFlashCommunicationComponent::*pMember)(CVectorAnimationArgs*),
                    const std::vector<float>& vArgs = {})
    {
        // The handler finds its arguments at the front of this list and appends its result behind
        // them.
        CVectorAnimationArgs args(VectorAnimationArgs::ARGS_CAPACITY, 1.5f);
        for (float f : vArgs)
        {
            CVectorAnimationRegisterParameter value;
            value.SetNumber(f);
            args.PushBack(value);
        }
        (m_pBoards->GetCommunication()->*pMember)(&args);
        // The result sits right after the arguments: for {1, 10} they take indexes 0 and 1, and
        // the result is at 2. A handler that appends nothing leaves the count at the number of
        // arguments and reads as "undefined", which differs from an empty row.
        const std::string s = args.GetCount() > static_cast<int>(vArgs.size())
                                  ? DescribeValue(args[static_cast<int>(vArgs.size())])
                                  : "undefined";
        // Arrays are released only now, because DescribeValue reads their elements. The text in s
        // is a copy and outlives them.
        for (int i = 0; i < args.GetCount(); ++i)
            args[i].ClearArray();
        return s;
    }
    std::string MovieGlobal(CVectorAnimation* pMovie, const char* szName) { return MenuMovieTest::Variable(pMovie, szName); }

    TestSupport::CTemporaryFolder m_Folder;
    std::filesystem::path m_Previous;
    // Atomic because the test thread writes it while the pump thread reads it.
    std::atomic<bool> m_bPumping{false};
    std::thread m_Pump;
    std::unique_ptr<CSteamManager> m_pSteam;
    std::unique_ptr<CVectorAnimation> m_pOwner;
    std::unique_ptr<CInputFlashCommunicationComponent> m_pOwnerInput;
    std::unique_ptr<CLeaderboardsComponent> m_pBoards;
};

typedef CLeaderboardsFlashCommunicationComponent LB;

TEST_F(CLeaderboardsMenuTest, PagesComeFromTheStoreOnlyWhileShownAndRowsOutsideThePageAreEmpty)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    // Each round builds the store and the menu anew and takes both down at its end, so the logged
    // off round inherits no rows from the first.
    for (bool bLoggedOn : {true, false})
    {
        StartStore(bLoggedOn);
        MakeMenu("MenuScaleform/Leaderboards.swf", true);
        EXPECT_EQ(m_pBoards->GetCommunication()->GetInstalledCount(), LB::FUNCTIONS);
        // Closed: no read.
        EXPECT_EQ(Ask(&LB::OnLoadLeaderboardsData, {1, 10}), "false");
        m_pBoards->Open(0);
        ASSERT_TRUE(m_pBoards->IsActive());
        const std::string sEmpty = "[0,s:,0,0]";
        if (bLoggedOn)
        {
            // The request is for ten rows from row 1 on, but the board holds three, so the count
            // below is 3.
            EXPECT_EQ(Ask(&LB::OnLoadLeaderboardsData, {1, 10}), "true");
            EXPECT_EQ(Ask(&LB::OnGetLeaderboardRowsCount), "3");
            EXPECT_EQ(Ask(&LB::OnGetLeaderboardLoadStatus), "0");
            const struct
            {
                // Row numbers arrive as floats and count from 1. 3.9 is cut to row 3; 0 and 4 lie
                // just outside the page. The smallest 32-bit integer would overflow if one were
                // subtracted from it, and a NaN has no integer value, so both must be caught
                // before they become an index.
                float m_fRow;
                const char* m_szRow;
            } aRows[] = {{1, "[1,s:Red Baron's Nephew,48250,91320]"}, {3.9f, "[3,s:Kestrel,22040,25870]"},
                         {0, "[0,s:,0,0]"}, {4, "[0,s:,0,0]"}, {-2147483648.0f, "[0,s:,0,0]"},
                         {std::nanf(""), "[0,s:,0,0]"}};
            for (const auto& r : aRows)
                EXPECT_EQ(Ask(&LB::OnGetLeaderboardsRow, {r.m_fRow}), r.m_szRow) << r.m_fRow;
            EXPECT_EQ(Ask(&LB::OnGetLeaderboardsRow), sEmpty) << "no row number";
            // The gamer card of row 2 opens the overlay at that row's user.
            SteamTestAccess::ClearReports();
            // The reports were cleared just before, so a match in the loop below can only come
            // from this call.
            EXPECT_EQ(Ask(&LB::OnShowGamerCard, {2, 0}), "undefined");
            bool bCard = false;
            for (const std::string& sReport : SteamTestAccess::GetReports())
                bCard = bCard || sReport.find("steamid page of user 76561197960265802") != std::string::npos;
            EXPECT_TRUE(bCard);
            // Friends around player 0 from row 0 on: the friend only.
            EXPECT_EQ(Ask(&LB::OnLoadFriendsLeaderboardsData, {1, 10, 0}), "true");
            // The friend is row 1 of this page but keeps rank 2 from the whole board.
            EXPECT_EQ(Ask(&LB::OnGetLeaderboardsRow, {1}), "[2,s:Wing Commander Hale,31700,40210]");
            EXPECT_EQ(Ask(&LB::OnLoadFriendsLeaderboardsData, {1, 10, 2}), "false") << "no player 2";
            // A read that fails also empties the page: the friend's row from the read before is
            // gone.
            EXPECT_EQ(Ask(&LB::OnGetLeaderboardRowsCount), "0");
        }
        else
        {
            EXPECT_EQ(Ask(&LB::OnLoadLeaderboardsData, {1, 10}), "false");
            EXPECT_EQ(Ask(&LB::OnGetLeaderboardRowsCount), "0");
            EXPECT_EQ(Ask(&LB::OnGetLeaderboardsRow, {1}), sEmpty);
            EXPECT_EQ(Ask(&LB::OnGetLeaderboardLoadStatus), "1");
        }
        // No such player gives no value at all, while player 0, who exists but has no score, gets
        // an empty row below.
        EXPECT_EQ(Ask(&LB::OnGetLeaderboardsGamerRow, {5}), "undefined");
        // The store's user has no row on the sample board: an empty row, the page kept.
        const std::string sCount = Ask(&LB::OnGetLeaderboardRowsCount);
        EXPECT_EQ(Ask(&LB::OnGetLeaderboardsGamerRow, {0}), sEmpty);
        EXPECT_EQ(Ask(&LB::OnGetLeaderboardRowsCount), sCount);
        // ShowGamerCard outside the rows does nothing.
        EXPECT_EQ(Ask(&LB::OnShowGamerCard, {0, 0}), "undefined");
        EXPECT_EQ(Ask(&LB::OnShowGamerCard, {-2147483648.0f, 0}), "undefined");
        m_pBoards->Close();
        EXPECT_FALSE(m_pBoards->IsActive());
        m_pBoards.reset();
        m_pOwnerInput.reset();
        CLeaderboardsInterface::GetInstance()->SetPlatform(nullptr);
        m_pSteam.reset();
        // The pump is joined here because the next StartStore assigns a new thread to m_Pump, and
        // assigning over a joinable thread terminates the program. Shutting the client down only
        // after the join keeps SteamAPI_RunCallbacks from running during or after it.
        m_bPumping = false;
        m_Pump.join();
        SteamAPI_Shutdown();
    }
    // Without the store client there is no user: no row at all.
    MakeMenu("MenuScaleform/Leaderboards.swf", false);
    m_pBoards->Open(0);
    EXPECT_EQ(Ask(&LB::OnGetLeaderboardsGamerRow, {0}), "undefined");
}

TEST_F(CLeaderboardsMenuTest, NamesArePlainTextAndLargeScoresStayPositive)
{
    if (!IsSetUp())
        return;
    MakeMenu("MenuScaleform/Leaderboards.swf", false);
    CLeaderboardRows rows(2);
    rows[0].m_iRank = 1;
    // The control characters 0x01, newline and 0x7f are dropped from the name, while the font tag
    // stays as literal text.
    rows[0].m_sName = "\x01<font color='#ff0000'>Ace</font>\n\x7f";
    // As a signed number this is -2147483648. The row must show it as 2147483648, so the score is
    // read as unsigned.
    rows[0].m_iScore = static_cast<int32_t>(0x80000000u);
    // 200 characters go in and 128 come out. The rank is not set here and reads as 0.
    rows[1].m_sName = std::string(200, 'x').c_str();
    m_pBoards->GetCommunication()->TakeRows(rows);
    EXPECT_EQ(Ask(&LB::OnGetLeaderboardsRow, {1}), "[1,s:<font color='#ff0000'>Ace</font>,2.14748e+09,0]");
    EXPECT_EQ(Ask(&LB::OnGetLeaderboardsRow, {2}), "[0,s:" + std::string(128, 'x') + ",0,0]");
    // Five rows more than the page can hold: the surplus is cut and the count stops at MAX_ROWS.
    CLeaderboardRows many(LB::MAX_ROWS + 5);
    m_pBoards->GetCommunication()->TakeRows(many);
    EXPECT_EQ(Ask(&LB::OnGetLeaderboardRowsCount), std::to_string(LB::MAX_ROWS));
}

TEST_F(CLeaderboardsMenuTest, TheProgressHandlerGoesWithItsComponent)
{
    if (!IsSetUp())
        return;
    // There is a single handler slot, and the second component's registration replaces the
    // first's. Deleting the first must therefore clear the slot only if it is still its own.
    TFunctorSingleOneArg<float>& progress = CLeaderboardsInterface::GetInstance()->GetProgressHandler();
    auto* pFirst = new CLeaderboardsFlashCommunicationComponent(m_pOwner.get(), 0);
    auto* pSecond = new CLeaderboardsFlashCommunicationComponent(m_pOwner.get(), 0);
    delete pFirst; // the second's registration stays
    progress.Call(0.005f);
    delete pSecond;
    progress.Call(0.005f); // reaches no deleted component (the sanitizer would say)
    auto* pThird = new CLeaderboardsFlashCommunicationComponent(nullptr, 0);
    progress.Call(0.005f);
    delete pThird;
}

// Two players, the first on the keyboard, the second on a pad: the second opens the leaderboards
// from the main menu, whose input listens to the first.
TEST_F(CLeaderboardsMenuTest, TheOpeningPlayersInputMovesOverAndPlayerZerosComesBack)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    pInput->SetPlayersCount(2);
    StandInInput::PlugPad(0);
    // Player 0 holds the keyboard, so the pad with index 0 belongs to player 1. The pad presses
    // below rely on this.
    ASSERT_EQ(pInput->DescribePlayerDevices(0), "KeyboardWin32");
    ASSERT_EQ(pInput->DescribePlayerDevices(1), "GamePadWin32");
    MakeMenu("MenuScaleform/Leaderboards.swf", true);
    m_pOwnerInput->StartForwardingMenuSignals(0);
    // The owner's movie opens it for player 1.
    m_pOwner->Invoke("Call", "%s%s", "OpenLeaderboardFlash", "1.5");
    ASSERT_TRUE(m_pBoards->IsActive());
    // The movie passes the player as text: "1.5" is cut to player 1.
    EXPECT_EQ(m_pBoards->GetOpeningPlayer(), 1);
    m_pOwner->Invoke("Call", "%s%s", "OpenLeaderboardFlash", "7");
    EXPECT_EQ(m_pBoards->GetOpeningPlayer(), 1) << "no player 7";
    // Player 0's back key stays the main menu's and does not close it.
    StandInInput::PressAndRelease(CT_KB_ESCAPE);
    EXPECT_EQ(m_pOwnerInput->GetQueuedCount(), 1u);
    m_pBoards->Update(0.016f);
    EXPECT_TRUE(m_pBoards->IsActive());
    // Player 1's back button (its release does nothing) closes it at the update.
    VInputTestAccess::PressPadControl(0, CT_PAD_B);
    StandInInput::ReadDevices();
    EXPECT_EQ(m_pBoards->GetQueuedCount(), 1u);
    EXPECT_TRUE(m_pBoards->IsActive()) << "queued, not handled at once";
    VInputTestAccess::ReleasePadControl(0, CT_PAD_B);
    StandInInput::ReadDevices();
    EXPECT_EQ(m_pBoards->GetQueuedCount(), 1u) << "a release is not queued";
    m_pBoards->Update(0.016f);
    EXPECT_FALSE(m_pBoards->IsActive());
    // The menu's input is player 0's again; player 1's pad reaches neither.
    for (int32_t iSignal : CInputFlashCommunicationComponent::MENU_SIGNALS)
    {
        EXPECT_EQ(pInput->GetPlayer(0).m_aMenuSignals[iSignal].GetBoundObject(), m_pOwnerInput.get()) << iSignal;
        EXPECT_EQ(pInput->GetPlayer(1).m_aMenuSignals[iSignal].GetBoundObject(), nullptr) << iSignal;
    }
}

// A read the movie asks for, finished by the store, drops the presses made before it finished.
TEST_F(CLeaderboardsMenuTest, AFinishedReadDropsThePressesMadeWhileItWasAsked)
{
    if (!IsSetUp())
        return;
    StartStore(true);
    // An ASSERT that fails inside StartStore does not end this test, and without a store the read
    // below could not succeed.
    if (HasFatalFailure())
        return;
    CInputAdapter::GetInstance();
    MakeMenu("Movies/MenuCalls.swf", true);
    m_pOwner->Invoke("Call", "%s%s", "OpenLeaderboardFlash", "0");
    ASSERT_TRUE(m_pBoards->IsActive());
    StandInInput::PressAndRelease(CT_KB_DOWN);
    ASSERT_EQ(m_pBoards->GetQueuedCount(), 1u);
    EXPECT_EQ(MenuMovieTest::Call(m_pBoards->GetMovie(), "LoadLeaderboardsData", {"1", "10"}, 2), "true");
    EXPECT_EQ(MenuMovieTest::Call(m_pBoards->GetMovie(), "GetLeaderboardRowsCount", {}, 0), "3");
    // The press was queued before the read, and no Update has run since, so only the finished read
    // can have emptied the queue.
    EXPECT_EQ(m_pBoards->GetQueuedCount(), 0u);
    m_pBoards->Update(0.016f);
    EXPECT_EQ(MovieGlobal(m_pBoards->GetMovie(), "calls"), "") << "the press dropped reaches the movie neither";
}

TEST_F(CLeaderboardsMenuTest, InAMissionPressesFromTheInputThreadReachTheMovieOnlyAtTheUpdate)
{
    if (!IsSetUp())
        return;
    MakeMenu("Movies/MenuCalls.swf", false); // the pause menu's case: no input components
    m_pBoards->Open(0);
    std::thread input([this] {
        for (int i = 0; i < 40; ++i)
            m_pBoards->OnInput({5, 0, 0});
    });
    // Joined before anything is checked, so all 40 calls are over and an empty call list proves
    // that OnInput itself never touched the movie.
    input.join();
    EXPECT_EQ(MovieGlobal(m_pBoards->GetMovie(), "calls"), "") << "the movie is called on the main thread only";
    // 40 presses are more than the queue takes. It stops at its limit and drops the rest instead
    // of growing while no Update runs.
    EXPECT_EQ(m_pBoards->GetQueuedCount(), CLeaderboardsComponent::MAX_QUEUED_SIGNALS);
    m_pBoards->Update(0.016f);
    const std::string sCalls = MovieGlobal(m_pBoards->GetMovie(), "calls");
    // rfind with position 0 matches only at the start of the text, so this checks the first call
    // and leaves open how many follow.
    EXPECT_EQ(sCalls.rfind("OnInputEvent 5 0;", 0), 0u) << sCalls;
    // Signal 2 closes the leaderboards, and like the others it takes effect only at the Update.
    m_pBoards->OnInput({2, 0, 0});
    m_pBoards->Update(0.016f);
    EXPECT_FALSE(m_pBoards->IsActive());
}
} // namespace
