#include "Platform/Steam/SteamApi.h"
#include "Platform/Steam/SteamSettings.h"
#include "Platform/Steam/SteamStatsStore.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Platform/Steam/SteamUserStatsState.h"
#include "Platform/Win32/FilesTestAccess.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A client in its start state for each test, working in a folder of its own (where the store
// keeps its records).
class CSteamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        SteamTestAccess::Reset();
    }
    void TearDown() override
    {
        SteamTestAccess::Reset();
        FilesTestAccess::Reset();
        std::filesystem::current_path(m_Previous);
    }

    static void Start(bool bClientRunning = true, bool bLoggedOn = true, uint64_t ulUserId = 76561197960287930ull)
    {
        SteamSettings settings;
        settings.m_bClientRunning = bClientRunning;
        settings.m_bLoggedOn = bLoggedOn;
        settings.m_ulUserId = ulUserId;
        SteamSettings::Set(settings);
        SteamAPI_Init();
    }

    // Asks for the statistics and lets the answer arrive.
    static void Receive()
    {
        ASSERT_TRUE(SteamUserStats()->RequestCurrentStats());
        SteamAPI_RunCallbacks();
    }

    static bool HasReport(const std::string& sText)
    {
        const std::vector<std::string> vReports = SteamTestAccess::GetReports();
        return std::any_of(vReports.begin(), vReports.end(),
                           [&](const std::string& sReport) { return sReport.find(sText) != std::string::npos; });
    }

    TestSupport::CTemporaryFolder m_Folder{"steam"};
    std::filesystem::path m_Previous;
};

// Listens for the overlay as the OS manager does, noting the thread of each delivery.
class COverlayListener
{
public:
    COverlayListener() : m_Callback(this, &COverlayListener::OnGameOverlayActivated) {}

    void OnGameOverlayActivated(GameOverlayActivated_t* pParam)
    {
        m_Active.push_back(pParam->m_bActive != 0);
        m_Threads.push_back(std::this_thread::get_id());
        if (m_pToUnregister)
            m_pToUnregister->Unregister();
    }

    std::vector<bool> m_Active;
    std::vector<std::thread::id> m_Threads;
    CCallback<COverlayListener, GameOverlayActivated_t>* m_pToUnregister = nullptr;
    CCallback<COverlayListener, GameOverlayActivated_t> m_Callback;
};
} // namespace

TEST_F(CSteamTest, InitFailsWhenTheClientIsNotRunning)
{
    Start(false);
    EXPECT_FALSE(SteamAPI_IsInitialized());
    EXPECT_FALSE(SteamAPI_Init());
    EXPECT_EQ(SteamUser(), nullptr);
    EXPECT_FALSE(SteamTestAccess::RaiseOverlay(true));
}

TEST_F(CSteamTest, TheUserComesFromTheSettingsOfTheSession)
{
    Start(true, true, 76561197960287930ull);
    ASSERT_TRUE(SteamAPI_IsInitialized());
    EXPECT_TRUE(SteamAPI_Init()); // a second start keeps the session
    ISteamUser* pUser = SteamUser();
    ASSERT_NE(pUser, nullptr);
    EXPECT_TRUE(pUser->BLoggedOn());
    EXPECT_EQ(pUser->GetSteamID().ConvertToUint64(), 76561197960287930ull);
    EXPECT_EQ(pUser->GetSteamID().GetAccountID(), 22202u);

    // Settings changed during a session apply from the next start.
    SteamSettings settings = SteamSettings::Get();
    settings.m_bLoggedOn = false;
    SteamSettings::Set(settings);
    EXPECT_TRUE(SteamUser()->BLoggedOn());
    SteamAPI_Shutdown();
    EXPECT_EQ(SteamUser(), nullptr);
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_FALSE(SteamUser()->BLoggedOn());
}

TEST_F(CSteamTest, TheUsersPersonaNameComesFromTheSettingsAndOtherUsersHaveNone)
{
    EXPECT_EQ(SteamFriends(), nullptr);
    SteamSettings settings;
    settings.m_sPersonaName = "Kowalski";
    SteamSettings::Set(settings);
    ASSERT_TRUE(SteamAPI_Init());
    ASSERT_NE(SteamFriends(), nullptr);
    EXPECT_STREQ("Kowalski", SteamFriends()->GetPersonaName());
    EXPECT_STREQ("Kowalski", SteamFriends()->GetFriendPersonaName(SteamUser()->GetSteamID()));
    EXPECT_STREQ("", SteamFriends()->GetFriendPersonaName(CSteamID(12345)));

    ::setenv("SKARROW_STEAM_PERSONA_NAME", std::string(300, 'p').c_str(), 1);
    EXPECT_EQ(std::string(255, 'p'), SteamSettings::FromEnvironment().m_sPersonaName);
    EXPECT_TRUE(HasReport("SKARROW_STEAM_PERSONA_NAME"));
    ::setenv("SKARROW_STEAM_PERSONA_NAME", "", 1);
    EXPECT_EQ("Pilot", SteamSettings::FromEnvironment().m_sPersonaName);
    ::unsetenv("SKARROW_STEAM_PERSONA_NAME");
}

TEST_F(CSteamTest, SettingsAreReadFromTheEnvironmentAndBadValuesReported)
{
    ::setenv("SKARROW_STEAM_USER_ID", "76561198000000001", 1);
    ::setenv("SKARROW_STEAM_CLIENT_RUNNING", "0", 1);
    ::setenv("SKARROW_STEAM_LOGGED_ON", "1", 1);
    SteamSettings settings = SteamSettings::FromEnvironment();
    EXPECT_EQ(settings.m_ulUserId, 76561198000000001ull);
    EXPECT_FALSE(settings.m_bClientRunning);
    EXPECT_TRUE(settings.m_bLoggedOn);
    EXPECT_TRUE(SteamTestAccess::GetReports().empty());

    ::setenv("SKARROW_STEAM_USER_ID", "-1", 1);
    ::setenv("SKARROW_STEAM_CLIENT_RUNNING", "yes", 1);
    ::setenv("SKARROW_STEAM_LOGGED_ON", "", 1);
    settings = SteamSettings::FromEnvironment();
    const SteamSettings defaults;
    EXPECT_EQ(settings.m_ulUserId, defaults.m_ulUserId);
    EXPECT_TRUE(settings.m_bClientRunning);
    EXPECT_EQ(SteamTestAccess::GetReports().size(), 2u);
    ::unsetenv("SKARROW_STEAM_USER_ID");
    ::unsetenv("SKARROW_STEAM_CLIENT_RUNNING");
    ::unsetenv("SKARROW_STEAM_LOGGED_ON");
}

TEST_F(CSteamTest, CallbacksArriveOnlyThroughRunCallbacksOnItsThread)
{
    Start();
    COverlayListener listener;
    EXPECT_EQ(SteamTestAccess::GetRegisteredCallbackCount(GameOverlayActivated_t::k_iCallback), 1);
    EXPECT_EQ(listener.m_Callback.GetICallback(), 331);

    // Raised on another thread: queued, not delivered.
    std::thread([] {
        EXPECT_TRUE(SteamTestAccess::RaiseOverlay(true));
        EXPECT_TRUE(SteamTestAccess::RaiseOverlay(false));
    }).join();
    EXPECT_TRUE(listener.m_Active.empty());
    EXPECT_EQ(SteamTestAccess::GetPendingCallbackCount(), 2u);

    // Delivered on the thread that pumps, in raising order.
    std::thread::id pumpThread;
    std::thread([&] {
        pumpThread = std::this_thread::get_id();
        SteamAPI_RunCallbacks();
    }).join();
    EXPECT_EQ(listener.m_Active, (std::vector<bool>{true, false}));
    ASSERT_EQ(listener.m_Threads.size(), 2u);
    EXPECT_EQ(listener.m_Threads[0], pumpThread);
    EXPECT_EQ(listener.m_Threads[1], pumpThread);
    EXPECT_EQ(SteamTestAccess::GetPendingCallbackCount(), 0u);

    SteamAPI_RunCallbacks();
    EXPECT_EQ(listener.m_Active.size(), 2u);
}

TEST_F(CSteamTest, UnregisteredObjectsHearNothing)
{
    Start();
    {
        COverlayListener gone;
    }
    EXPECT_EQ(SteamTestAccess::GetRegisteredCallbackCount(GameOverlayActivated_t::k_iCallback), 0);

    COverlayListener first, second;
    first.m_Callback.Unregister();
    SteamTestAccess::RaiseOverlay(true);
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(first.m_Active.empty());
    EXPECT_EQ(second.m_Active.size(), 1u);

    // A listener that unregisters another during a delivery: the other is skipped.
    first.m_Callback.Register(&first, &COverlayListener::OnGameOverlayActivated);
    second.m_pToUnregister = &first.m_Callback;
    first.m_Active.clear();
    second.m_Active.clear();
    SteamTestAccess::RaiseOverlay(false);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(second.m_Active.size(), 1u);
    EXPECT_TRUE(first.m_Active.empty());
}

TEST_F(CSteamTest, ShutdownDropsTheQueueAndStopsDelivery)
{
    Start();
    COverlayListener listener;
    SteamTestAccess::RaiseOverlay(true);
    SteamAPI_Shutdown();
    EXPECT_EQ(SteamTestAccess::GetPendingCallbackCount(), 0u);
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(listener.m_Active.empty());
    // The registration survives a restart.
    ASSERT_TRUE(SteamAPI_Init());
    SteamTestAccess::RaiseOverlay(true);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(listener.m_Active, (std::vector<bool>{true}));
}

TEST_F(CSteamTest, APayloadOfTheWrongSizeIsNotDelivered)
{
    Start();
    COverlayListener listener;
    const uint8_t bytes[4] = {1, 0, 0, 0};
    ASSERT_TRUE(SteamTestAccess::PostCallback(GameOverlayActivated_t::k_iCallback, bytes, sizeof(bytes)));
    ASSERT_TRUE(SteamTestAccess::PostCallback(GameOverlayActivated_t::k_iCallback, bytes, 1));
    SteamAPI_RunCallbacks();
    EXPECT_EQ(listener.m_Active, (std::vector<bool>{true}));
    ASSERT_EQ(SteamTestAccess::GetReports().size(), 1u);
    EXPECT_NE(SteamTestAccess::GetReports()[0].find("not delivered"), std::string::npos);
}

TEST_F(CSteamTest, CallbacksRaisedFromManyThreadsAreEachDeliveredOnce)
{
    Start();
    // Counts deliveries by the raising thread, which it reads from the payload.
    struct SCounter
    {
        SCounter() : m_Callback(this, &SCounter::OnOverlay) {}
        void OnOverlay(GameOverlayActivated_t* pParam) { ++m_Counts[pParam->m_bActive]; }
        int m_Counts[4] = {};
        CCallback<SCounter, GameOverlayActivated_t> m_Callback;
    } counter;

    constexpr int RAISES_PER_THREAD = 500;
    std::vector<std::thread> raisers;
    for (uint8_t uThread = 0; uThread < 4; ++uThread)
    {
        raisers.emplace_back([uThread] {
            GameOverlayActivated_t overlay{};
            overlay.m_bActive = uThread;
            for (int i = 0; i < RAISES_PER_THREAD; ++i)
                SteamTestAccess::PostCallback(GameOverlayActivated_t::k_iCallback, &overlay, sizeof(overlay));
        });
    }
    // Pumping while they raise, as the secondary thread does.
    for (int i = 0; i < 100; ++i)
        SteamAPI_RunCallbacks();
    for (std::thread& raiser : raisers)
        raiser.join();
    SteamAPI_RunCallbacks();
    for (int iThread = 0; iThread < 4; ++iThread)
        EXPECT_EQ(counter.m_Counts[iThread], RAISES_PER_THREAD);
}

namespace
{
// Listens for statistics answers as the trophy system does.
class CStatsListener
{
public:
    CStatsListener() : m_Callback(this, &CStatsListener::OnUserStatsReceived) {}
    void OnUserStatsReceived(UserStatsReceived_t* pParam) { m_Answers.push_back(*pParam); }

    std::vector<UserStatsReceived_t> m_Answers;
    CCallback<CStatsListener, UserStatsReceived_t> m_Callback;
};
} // namespace

TEST_F(CSteamTest, StatisticsAnswerArrivesThroughTheQueueForThisGameAndUser)
{
    EXPECT_EQ(SteamUserStats(), nullptr);
    EXPECT_EQ(SteamUtils(), nullptr);
    SteamSettings settings;
    settings.m_uAppId = 4242;
    settings.m_ulUserId = 76561197960287930ull;
    SteamSettings::Set(settings);
    ASSERT_TRUE(SteamAPI_Init());
    ASSERT_NE(SteamUtils(), nullptr);
    EXPECT_EQ(SteamUtils()->GetAppID(), 4242u);
    CStatsListener listener;
    EXPECT_EQ(listener.m_Callback.GetICallback(), 1101);

    struct SCase
    {
        bool m_bFail;
        EResult m_eResult;
    };
    for (const SCase& c : {SCase{false, k_EResultOK}, SCase{true, k_EResultFail}})
    {
        SCOPED_TRACE(c.m_bFail ? "failing" : "answering");
        listener.m_Answers.clear();
        SteamTestAccess::SetStatsRequestsFail(c.m_bFail);
        ASSERT_TRUE(SteamUserStats()->RequestCurrentStats());
        EXPECT_TRUE(listener.m_Answers.empty()); // only the pump delivers
        SteamAPI_RunCallbacks();
        ASSERT_EQ(listener.m_Answers.size(), 1u);
        EXPECT_EQ(listener.m_Answers[0].m_nGameID, 4242u); // the application id, high word 0
        EXPECT_EQ(listener.m_Answers[0].m_eResult, c.m_eResult);
        EXPECT_EQ(listener.m_Answers[0].m_steamIDUser, CSteamID(76561197960287930ull));
    }
}

TEST_F(CSteamTest, NoStatisticsAreAskedForWithoutALoggedOnUser)
{
    Start(true, false);
    CStatsListener listener;
    ASSERT_NE(SteamUserStats(), nullptr);
    EXPECT_FALSE(SteamUserStats()->RequestCurrentStats());
    EXPECT_EQ(SteamTestAccess::GetPendingCallbackCount(), 0u);
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(listener.m_Answers.empty());
}

TEST_F(CSteamTest, AchievementsAndStatisticsAreKeptPerUserAndSurviveARestart)
{
    const uint64_t ulFirst = 76561197960287930ull;
    const uint64_t ulSecond = 76561197960287931ull;
    SteamTestAccess::SetStatsSchema({"ACH_FIRST_FLIGHT", "ACH_ACE"}, {"FlyTime"}, {"Accuracy"});
    SteamTestAccess::SetAchievementOnAccount(ulFirst, "ACH_FIRST_FLIGHT", true);
    Start(true, true, ulFirst);
    ISteamUserStats* pStats = SteamUserStats();
    ASSERT_NE(pStats, nullptr);

    // Nothing can be read or set before the statistics arrive.
    bool bAchieved = true;
    EXPECT_FALSE(pStats->GetAchievement("ACH_FIRST_FLIGHT", &bAchieved));
    EXPECT_FALSE(pStats->SetAchievement("ACH_ACE"));
    EXPECT_FALSE(pStats->StoreStats());
    Receive();

    EXPECT_TRUE(pStats->GetAchievement("ACH_FIRST_FLIGHT", &bAchieved));
    EXPECT_TRUE(bAchieved);
    EXPECT_TRUE(pStats->GetAchievement("ACH_ACE", &bAchieved));
    EXPECT_FALSE(bAchieved);
    EXPECT_TRUE(pStats->SetAchievement("ACH_ACE"));
    EXPECT_TRUE(pStats->SetStat("FlyTime", int32_t(3600)));
    EXPECT_TRUE(pStats->SetStat("Accuracy", 0.75f));
    EXPECT_TRUE(pStats->StoreStats());
    EXPECT_EQ(SteamTestAccess::GetStoreCount(), 1);
    EXPECT_TRUE(pStats->SetStat("FlyTime", int32_t(7200))); // set, never stored

    // A restart of the client: what was stored is there, what was only set is not.
    SteamAPI_Shutdown();
    Start(true, true, ulFirst);
    Receive();
    int32_t iFlyTime = 0;
    float fAccuracy = 0.0f;
    EXPECT_TRUE(SteamUserStats()->GetAchievement("ACH_ACE", &bAchieved));
    EXPECT_TRUE(bAchieved);
    EXPECT_TRUE(SteamUserStats()->GetStat("FlyTime", &iFlyTime));
    EXPECT_EQ(iFlyTime, 3600);
    EXPECT_TRUE(SteamUserStats()->GetStat("Accuracy", &fAccuracy));
    EXPECT_EQ(fAccuracy, 0.75f);

    // Another user has achieved nothing.
    SteamAPI_Shutdown();
    Start(true, true, ulSecond);
    Receive();
    EXPECT_TRUE(SteamUserStats()->GetAchievement("ACH_ACE", &bAchieved));
    EXPECT_FALSE(bAchieved);
}

TEST_F(CSteamTest, NamesTheGameDidNotDeclareAreRefused)
{
    SteamTestAccess::SetStatsSchema({"ACH_ACE"}, {"FlyTime"}, {"Accuracy"});
    Start();
    Receive();
    ISteamUserStats* pStats = SteamUserStats();
    bool bAchieved = false;
    int32_t iValue = 0;
    float fValue = 0.0f;
    EXPECT_FALSE(pStats->SetAchievement("ACH_UNKNOWN"));
    EXPECT_TRUE(HasReport("'ACH_UNKNOWN' is not an achievement of the game"));
    EXPECT_FALSE(pStats->GetAchievement("FlyTime", &bAchieved));
    EXPECT_FALSE(pStats->SetStat("FlyTime", 1.0f)); // the other kind
    EXPECT_FALSE(pStats->SetStat("Accuracy", int32_t(1)));
    EXPECT_FALSE(pStats->GetStat("Speed", &iValue));
    EXPECT_FALSE(pStats->GetStat("FlyTime", &fValue));
    // Missing names and flags too.
    EXPECT_FALSE(pStats->SetAchievement(nullptr));
    EXPECT_FALSE(pStats->SetAchievement(""));
    EXPECT_FALSE(pStats->GetAchievement(nullptr, &bAchieved));
    EXPECT_FALSE(pStats->GetAchievement("ACH_ACE", nullptr));
    EXPECT_FALSE(pStats->GetStat("FlyTime", static_cast<int32_t*>(nullptr)));
}

TEST_F(CSteamTest, TheGamesNamesComeFromItsListInTheWorkingFolder)
{
    m_Folder.WriteText("Steam/UserStats.txt", "# names\nachievement ACH_ACE\nstat FlyTime int # seconds\n"
                                              "achievement\nstat Broken double\n");
    Start();
    EXPECT_TRUE(HasReport("line 4"));
    EXPECT_TRUE(HasReport("line 5"));
    Receive();
    EXPECT_TRUE(SteamUserStats()->SetAchievement("ACH_ACE"));
    EXPECT_TRUE(SteamUserStats()->SetStat("FlyTime", int32_t(5)));
    EXPECT_FALSE(SteamUserStats()->SetStat("Broken", 5.0f));

    // Without the list every name is refused, and the refusal says why.
    std::filesystem::remove(m_Folder / "Steam/UserStats.txt");
    SteamAPI_Shutdown();
    Start();
    Receive();
    EXPECT_FALSE(SteamUserStats()->SetAchievement("ACH_ACE"));
    EXPECT_TRUE(HasReport("could not be read"));
}

TEST_F(CSteamTest, TheShippedListDeclaresEveryAchievementAndTheFlyTime)
{
    const std::vector<uint8_t> vBytes = TestSupport::ReadBytes(std::string(SKARROW_SOURCE_DIR) + "/Data/Steam/UserStats.txt");
    const SSteamStatsSchema schema =
        SteamParseStatsSchema(std::string(vBytes.begin(), vBytes.end()), "Data/Steam/UserStats.txt");
    EXPECT_TRUE(SteamTestAccess::GetReports().empty());
    EXPECT_EQ(schema.m_Achievements.size(), 51u);
    EXPECT_TRUE(schema.m_Achievements.count("NEW_RECRUIT"));
    EXPECT_TRUE(schema.m_Achievements.count("AIR_SUPERIORITY_III"));
    ASSERT_EQ(schema.m_Stats.count("FlyTime"), 1u);
    EXPECT_EQ(schema.m_Stats.at("FlyTime"), STEAM_STAT_INT);
}

TEST_F(CSteamTest, ReportsNotPrintedAreStillKeptAndAResetPrintsThemAgain)
{
    SteamTestAccess::SetReportsPrinted(false);
    ::testing::internal::CaptureStderr();
    SteamParseStatsSchema("stat Broken\n", "quiet.txt");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(HasReport("quiet.txt line 1"));
    SteamTestAccess::Reset();
    ::testing::internal::CaptureStderr();
    SteamParseStatsSchema("stat Broken\n", "loud.txt");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Steam: loud.txt line 1"), std::string::npos);
}

TEST_F(CSteamTest, ADamagedRecordIsReportedAndAFailedStoreKeepsThePreviousOne)
{
    const uint64_t ulUser = 76561197960287930ull;
    SteamTestAccess::SetStatsSchema({"ACH_ACE", "ACH_FIRST_FLIGHT"}, {"FlyTime"});
    const std::string sRecord = SteamUserRecordPath(ulUser);
    TestSupport::WriteText(sRecord, "achievement ACH_ACE\n\x01\x02garbage\nstat FlyTime 12x\nstat FlyTime 99\n"
                                    "achievement ACH_GONE\n");
    Start(true, true, ulUser);
    Receive();
    bool bAchieved = false;
    int32_t iFlyTime = 0;
    EXPECT_TRUE(SteamUserStats()->GetAchievement("ACH_ACE", &bAchieved));
    EXPECT_TRUE(bAchieved);
    EXPECT_TRUE(SteamUserStats()->GetStat("FlyTime", &iFlyTime));
    EXPECT_EQ(iFlyTime, 99);
    EXPECT_TRUE(HasReport("line 2"));
    EXPECT_TRUE(HasReport("line 3"));
    EXPECT_TRUE(HasReport("line 5"));

    // The record is written whole or not at all.
    const std::vector<uint8_t> vBefore = TestSupport::ReadBytes(sRecord);
    FilesTestAccess::FailCalls(FILE_CALL_REPLACE, "SteamUserStats.txt");
    EXPECT_TRUE(SteamUserStats()->SetAchievement("ACH_FIRST_FLIGHT"));
    EXPECT_FALSE(SteamUserStats()->StoreStats());
    EXPECT_EQ(TestSupport::ReadBytes(sRecord), vBefore);
    EXPECT_FALSE(std::filesystem::exists(sRecord + ".tmp"));
    EXPECT_TRUE(SteamUserStats()->StoreStats());
    EXPECT_EQ(TestSupport::ReadBytes(sRecord).size() > 0, true);

    // A record too large to be one is not read.
    TestSupport::WriteText(sRecord, std::string(300 * 1024, '#'));
    SteamTestAccess::ClearReports();
    Receive();
    EXPECT_TRUE(SteamUserStats()->GetAchievement("ACH_ACE", &bAchieved));
    EXPECT_FALSE(bAchieved);
    EXPECT_TRUE(HasReport("more than"));
}

TEST(SteamId, AccountNumberIsTheLowWordAndZeroIsInvalid)
{
    EXPECT_FALSE(CSteamID().IsValid());
    EXPECT_FALSE(CSteamID(0x0110000100000000ull).IsValid());
    EXPECT_TRUE(CSteamID(76561197960265729ull).IsValid());
    EXPECT_EQ(CSteamID(76561197960265729ull).GetAccountID(), 1u);
}
