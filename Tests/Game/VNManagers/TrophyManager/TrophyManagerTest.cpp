// The trophy manager: which achievements exist per game type and mode, the end-game checks on
// the profile after a mission, unlocks reaching the platform (at once, or one per frame once it
// is ready), and the scripts' calls, with ids and names of no achievement refused.
#include "Tests/Game/VNManagers/TrophyManager/TrophyTestSupport.h"

#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <functional>
#include <thread>

using namespace TrophyTest;

namespace
{
// Checks which achievements a manager creates, how unlocks travel to the platform, and how results
// in the profile are judged after a mission. Tests write ratings, statistics or session data
// first, then make a manager and call CheckEndGame, or call the manager's script functions
// directly. A manager picks its achievements when it is made, so platform names and earlier
// unlocks have to be in place before that. Profile, statistics, session and the list of names are
// shared by the tests, so loops reset them after destroying the manager. One test uses no fixture
// and works on the names from two threads.
class CTrophyManagerTest : public CTrophyFixture
{
public:
    void TearDown() override
    {
        // The base fixture is torn down first and the shared profile is cleaned after it, so
        // ratings written by a test that ended early do not reach the next one.
        CTrophyFixture::TearDown();
        ResetProgress();
    }
    static void ResetProgress()
    {
        for (SMissionProgress& progress : Profile()->m_aMissionProgress)
        {
            progress = SMissionProgress();
        }
        // Two of the end-game rows judge the steering scheme, so it is put back together with the
        // ratings.
        Profile()->SetPadSteeringScheme(CControllerManager::EMCM_POINTER);
    }
    // Missions rated r solo (or co-op) at a difficulty, with (or without) all three medals.
    static void Rate(std::initializer_list<int32_t> missions, int32_t iDifficulty, int32_t iRating, bool bCoop = false,
                     bool bMedals = false)
    {
        for (int32_t iMission : missions)
        {
            // Solo and co-op ratings are kept apart for each difficulty, where 0 is easy, 1 normal
            // and 2 hard. A rating of 0 is a real result: rows that rate missions 0 still unlock,
            // so an unplayed mission must hold something else.
            SMissionResult& result = Profile()->m_aMissionProgress[iMission].m_aResults[iDifficulty];
            (bCoop ? result.m_iBestCoopRating : result.m_iBestSoloRating) = iRating;
            // Medals belong to the mission, not to a difficulty, and they are rewritten on each
            // call. Rating a mission again without bMedals therefore takes away medals given
            // before.
            for (uint8_t& bWon : Profile()->m_aMissionProgress[iMission].m_abMissionMedalWon)
                bWon = bMedals ? 1 : 0;
        }
    }
    static void RateRange(int32_t iFirst, int32_t iLast, int32_t iDifficulty, int32_t iRating, bool bCoop = false,
                          bool bMedals = false)
    {
        // Both ends are included: RateRange(9, 14, ...) rates six missions.
        for (int32_t i = iFirst; i <= iLast; ++i)
            Rate({i}, iDifficulty, iRating, bCoop, bMedals);
    }
    std::vector<int32_t> CreatedIds() const
    {
        // Ids are gathered in ascending order, so the expected lists in the tests have to be
        // sorted to compare equal.
        std::vector<int32_t> vIds;
        for (int32_t i = 0; i < CTrophy::TROPHY_COUNT; ++i)
            if (m_pManager->GetTrophy(i))
                vIds.push_back(i);
        return vIds;
    }
};

TEST_F(CTrophyManagerTest, WhichAchievementsExistDependsOnTheGameTypeTheMenuAndThePlatform)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_iGameType;
        int32_t m_iMenuMode;
        bool m_bEveryName;
        std::vector<int32_t> m_vIds;
    };
    // Ids 28, 29 and 40 belong to the menu's manager, as its row below shows. The remaining ids
    // are what a mission can have when they are named.
    std::vector<int32_t> vEveryMissionId;
    for (int32_t i = 0; i < CTrophy::TROPHY_COUNT; ++i)
        if (i != 28 && i != 29 && i != 40)
            vEveryMissionId.push_back(i);
    // Names widen the set in a mission and in the menu, but free-for-all and survival keep to the
    // same three ids even with every name registered. Game types are bit flags, so those rows
    // combine the mode with a screen type.
    const SCase aCases[] = {
        {"a campaign mission: the fourteen fixed names", GAME_TYPE_SINGLE_SCREEN, 0, false,
         {3, 6, 12, 14, 17, 18, 21, 22, 23, 26, 27, 30, 41, 42}},
        {"split screen", GAME_TYPE_SPLIT_SCREEN, 0, false, {3, 6, 12, 14, 17, 18, 21, 22, 23, 26, 27, 30, 41, 42}},
        {"free-for-all", GAME_TYPE_FREE_FOR_ALL | GAME_TYPE_SINGLE_SCREEN, 0, true, {6, 18, 21}},
        {"survival", GAME_TYPE_SURVIVAL | GAME_TYPE_SPLIT_SCREEN, 0, true, {6, 18, 21}},
        {"the menu without content", CTrophyManager::MENU_GAME_TYPE, 1, false, {}},
        {"the menu with every name", CTrophyManager::MENU_GAME_TYPE, 1, true, {28, 29, 40}},
        {"a mission with every name", GAME_TYPE_SINGLE_SCREEN, 0, true, vEveryMissionId},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        if (c.m_bEveryName)
            NameEveryAchievement();
        CTrophyManager& manager = MakeManager(c.m_iGameType, c.m_iMenuMode);
        EXPECT_EQ(CreatedIds(), c.m_vIds);
        // An achievement is counted in one of the two groups, in game or end game, so together
        // they must give the number created.
        EXPECT_EQ(manager.GetInGameCount() + manager.GetEndGameCount(), static_cast<int32_t>(c.m_vIds.size()));
        m_pManager.reset();
        // The row with no names directly follows rows that registered them, so leftover names
        // would create menu achievements there.
        CTrophyManager::ClearAdditionalAchievements();
    }
}

TEST_F(CTrophyManagerTest, AnAchievementThePlatformReportsUnlockedIsNotMadeAndReadsAsAchieved)
{
    // The earlier unlock is entered before the manager is made, because it decides whether the
    // achievement is created at all.
    m_pPlatform->m_Earlier.insert("TRIGGER_HAPPY");
    CTrophyManager& manager = MakeManager();
    EXPECT_EQ(manager.GetTrophy(CTrophy::TRIGGER_HAPPY), nullptr);
    EXPECT_EQ(manager.GetTrophyCount(), CTrophyManager::FIXED_PLATFORM_NAMES - 1);
    // There is no achievement object to ask here, so the true answer has to come from what the
    // platform reported.
    EXPECT_TRUE(manager.IsAchievedById(CTrophy::TRIGGER_HAPPY));
    EXPECT_TRUE(manager.IsAchievedByName("TRIGGER_HAPPY"));
    EXPECT_FALSE(manager.IsAchievedById(CTrophy::ACE_OF_THE_SKIES));
    // Of the 14 fixed names one is already unlocked, which leaves 13: 7 + 6.
    EXPECT_EQ(manager.DescribeTracked(), "achievements of player 0: 13 tracked (7 in game, 6 at the end)");
}

TEST_F(CTrophyManagerTest, AdditionalAchievementsNameOnlyAchievementsOfTheGame)
{
    EXPECT_EQ(CTrophyManager::GetPlatformTrophyName(CTrophy::SNOWMAN), nullptr);
    // With no platform name given, the achievement's own name is used, as the lookups below show;
    // BLIZZARD gets a separate one.
    EXPECT_TRUE(CTrophyManager::AddAdditionalAchievement("SNOWMAN", nullptr));
    EXPECT_TRUE(CTrophyManager::AddAdditionalAchievement("BLIZZARD", "STORE_BLIZZARD"));
    EXPECT_FALSE(CTrophyManager::AddAdditionalAchievement("snowman", nullptr)) << "names are case-sensitive";
    EXPECT_FALSE(CTrophyManager::AddAdditionalAchievement("KURSK_ACE", nullptr));
    EXPECT_FALSE(CTrophyManager::AddAdditionalAchievement(nullptr, nullptr));
    // Five calls were made and three refused, and a refused call leaves no entry behind.
    EXPECT_EQ(CTrophyManager::GetAdditionalAchievementCount(), 2);
    EXPECT_STREQ(CTrophyManager::GetPlatformTrophyName(CTrophy::SNOWMAN), "SNOWMAN");
    EXPECT_STREQ(CTrophyManager::GetPlatformTrophyName(CTrophy::BLIZZARD), "STORE_BLIZZARD");
    EXPECT_STREQ(CTrophyManager::GetPlatformTrophyName(CTrophy::V_FOR_VICTORY), "V_FOR_VICTORY");
    EXPECT_EQ(CTrophyManager::GetPlatformTrophyName(-1), nullptr);
    // TROPHY_COUNT is one past the last valid id, so this and -1 are the nearest values outside
    // the range.
    EXPECT_EQ(CTrophyManager::GetPlatformTrophyName(CTrophy::TROPHY_COUNT), nullptr);
    // A name handed out stays readable after the list is cleared (the content manager clears it
    // on its own thread while the main thread reports an unlock).
    const char* szSnowman = CTrophyManager::GetPlatformTrophyName(CTrophy::SNOWMAN);
    const char* szBlizzard = CTrophyManager::GetPlatformTrophyName(CTrophy::BLIZZARD);
    CTrophyManager::ClearAdditionalAchievements();
    // The lookup forgets the name at once, while the pointers fetched before the clear must still
    // lead to their text. Callers may keep such a pointer without holding a lock.
    EXPECT_EQ(CTrophyManager::GetPlatformTrophyName(CTrophy::SNOWMAN), nullptr);
    EXPECT_STREQ(szSnowman, "SNOWMAN");
    EXPECT_STREQ(szBlizzard, "STORE_BLIZZARD");
}

// The content manager's thread refills the list while the main thread asks the names.
TEST(CTrophyNamesThreads, NamesAskedWhileAnotherThreadRefillsTheListStayReadable)
{
    constexpr int32_t kRounds = 2000;
    // The lambda can use kRounds without a capture because it is a compile-time constant.
    std::thread refill([]() {
        for (int32_t i = 0; i < kRounds; ++i)
        {
            CTrophyManager::ClearAdditionalAchievements();
            CTrophyManager::AddAdditionalAchievement("SNOWMAN", nullptr);
            CTrophyManager::AddAdditionalAchievement("BLIZZARD", "STORE_BLIZZARD");
        }
    });
    for (int32_t i = 0; i < kRounds; ++i)
    {
        // Null is a valid answer: the other thread may be between its clear and the matching add.
        // What must hold is that a name, once returned, reads in full even if the list is cleared
        // during the comparison.
        if (const char* szName = CTrophyManager::GetPlatformTrophyName(CTrophy::BLIZZARD))
        {
            EXPECT_STREQ(szName, "STORE_BLIZZARD");
        }
        if (const char* szName = CTrophyManager::GetPlatformTrophyName(CTrophy::SNOWMAN))
        {
            EXPECT_STREQ(szName, "SNOWMAN");
        }
    }
    // Destroying a thread that was not joined ends the program, so this line must be reached. The
    // checks in the loop are EXPECTs for that reason to hold: a failed ASSERT would return before
    // the join. Clearing afterwards removes the names the last round left.
    refill.join();
    CTrophyManager::ClearAdditionalAchievements();
}

TEST_F(CTrophyManagerTest, UnlocksBeforeThePlatformIsReadyReachItOnePerFrameOnceItIs)
{
    // The platform is still waiting for its statistics, so the unlocks below have to be queued
    // rather than sent.
    m_pPlatform->m_iState = TROPHY_STATE_STATS_REQUESTED;
    CTrophyManager& manager = MakeManager();
    manager.Start(&m_Player);
    for (const char* szName : {"WAR_HERO", "V_FOR_VICTORY", "GOD_SAVE_THE_KING"})
        manager.AchieveByName(szName);
    EXPECT_TRUE(m_pPlatform->m_vUnlocked.empty());
    EXPECT_EQ(m_pSystem->GetPendingCount(), 3);
    // An update before the platform is ready must neither send nor drop anything; the three
    // entries are still needed by the loop below.
    m_pSystem->Update(0.1f);
    EXPECT_TRUE(m_pPlatform->m_vUnlocked.empty()) << "not ready yet";
    m_pPlatform->m_iState = TROPHY_STATE_READY;
    for (size_t uFrame = 1; uFrame <= 3; ++uFrame)
    {
        m_pSystem->Update(0.1f);
        // The list must be exactly as long as the number of frames run: 1, 2, then 3. Sending the
        // whole queue in the first frame would give 3 at once.
        EXPECT_EQ(m_pPlatform->m_vUnlocked.size(), uFrame);
    }
    EXPECT_EQ(m_pPlatform->Count("WAR_HERO") + m_pPlatform->Count("V_FOR_VICTORY") +
                  m_pPlatform->Count("GOD_SAVE_THE_KING"),
              3);
}

TEST_F(CTrophyManagerTest, ScriptCallsWithAnIdOrNameOfNoAchievementDoNothingAnswerFalseAndAreReported)
{
    CTrophyManager& manager = MakeManager();
    struct SCase
    {
        const char* m_szName;
        std::function<bool(CTrophyManager&)> m_Call;
        const char* m_szReport;
    };
    // Each call first tries the unlock and then returns the answer to the query, so one row covers
    // both functions. Id 51 is the first one past the range, and a null name is reported as an
    // empty one.
    const SCase aCases[] = {
        {"id 51", [](CTrophyManager& m) { m.AchieveById(51); return m.IsAchievedById(51); }, "id 51 is outside 0..50"},
        {"id -1", [](CTrophyManager& m) { m.AchieveById(-1); return m.IsAchievedById(-1); }, "id -1 is outside 0..50"},
        {"an unknown name",
         [](CTrophyManager& m) { m.AchieveByName("NOT_AN_ACHIEVEMENT"); return m.IsAchievedByName("NOT_AN_ACHIEVEMENT"); },
         "no achievement is named \"NOT_AN_ACHIEVEMENT\""},
        {"no name", [](CTrophyManager& m) { m.AchieveByName(nullptr); return m.IsAchievedByName(nullptr); },
         "no achievement is named \"\""},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        // The capture is made anew in each round and before the call, so a report from an earlier
        // row cannot satisfy this one.
        CReportCapture reports;
        EXPECT_FALSE(c.m_Call(manager));
        EXPECT_TRUE(reports.Contains(c.m_szReport));
    }
    // Not id 0: the achievement of id 0 (created when named) is untouched.
    EXPECT_TRUE(m_pPlatform->m_vUnlocked.empty());
    // A created achievement by name and by id (id 0 included, when it is named).
    manager.AchieveByName("WAR_HERO");
    // Unlocked by name and asked by id, then the other way round below, so both ways must lead to
    // the same achievement.
    EXPECT_TRUE(manager.IsAchievedById(CTrophy::WAR_HERO));
    manager.AchieveById(CTrophy::V_FOR_VICTORY);
    EXPECT_TRUE(manager.IsAchievedByName("V_FOR_VICTORY"));
    EXPECT_EQ(m_pPlatform->m_vUnlocked, (std::vector<std::string>{"WAR_HERO", "V_FOR_VICTORY"}));
    // The achievement with id 0 has no fixed platform name. A manager picks its achievements when
    // it is made, so the old one goes, the name is added and a new one is built.
    m_pManager.reset();
    CTrophyManager::AddAdditionalAchievement("VORENNA_COMPLETE_100_PERCENT", nullptr);
    CTrophyManager& named = MakeManager();
    // Asked before and after the unlock, which shows that 0 is treated as an ordinary id and not
    // as a sign for "not found".
    EXPECT_FALSE(named.IsAchievedById(0));
    named.AchieveById(0);
    EXPECT_TRUE(named.IsAchievedById(0));
    EXPECT_EQ(m_pPlatform->m_vUnlocked.back(), "VORENNA_COMPLETE_100_PERCENT");
}

TEST_F(CTrophyManagerTest, EachUnlockIsSaidInTheRunLogAndAManagerGoneLeavesThePlatformsNotificationUnbound)
{
    CTrophyManager& manager = MakeManager();
    manager.Start(&m_Player);
    EXPECT_TRUE(m_pPlatform->m_Unlocked.IsBound());
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    // Setting the counter to its threshold unlocks the achievement within this call, so the log
    // line falls inside the capture without an Update.
    Statistics()->m_Current.SetRocketsFired(100);
    const std::string sLog = testing::internal::GetCapturedStdout();
    // The switch is global, so it is turned off before the checks and other tests stay quiet.
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("achievement unlocked: TRIGGER_HAPPY (player 0)"), std::string::npos) << sLog;
    m_pManager.reset();
    // The platform outlives the manager, so a binding left behind would point at a deleted object.
    EXPECT_FALSE(m_pPlatform->m_Unlocked.IsBound());
}

TEST_F(CTrophyManagerTest, TheScriptsReachTheManagerOfThePlayerTheyName)
{
    CTrophyManager& manager = MakeManager();
    const CVectorSimple<ITrophyLuaListener*>& vListeners = CVNLuaInterface::GetInstance()->GetTrophyListeners(0);
    ASSERT_EQ(vListeners.GetCount(), 1);
    EXPECT_EQ(vListeners[0], &manager);
    m_pManager.reset();
    // The list is asked for again instead of using the reference from above, and it must be empty
    // once the manager is destroyed.
    EXPECT_EQ(CVNLuaInterface::GetInstance()->GetTrophyListeners(0).GetCount(), 0);
}

TEST_F(CTrophyManagerTest, TheCreditsUnlockFinalCreditsOnlyOnTheFirstPlayersMenuManager)
{
    // A null manager is accepted and nothing happens.
    CTrophyManager::OnCreditsWatched(nullptr);
    CTrophyManager& withoutName = MakeManager(CTrophyManager::MENU_GAME_TYPE, 1);
    CTrophyManager::OnCreditsWatched(&withoutName);
    // A menu manager exists here, but FINAL_CREDITS was not named when it was made, so the credits
    // find nothing to unlock.
    EXPECT_TRUE(m_pPlatform->m_vUnlocked.empty()) << "FINAL_CREDITS has no platform name";
    NameEveryAchievement();
    CTrophyManager& menu = MakeManager(CTrophyManager::MENU_GAME_TYPE, 1);
    menu.Start(nullptr);
    CTrophyManager::OnCreditsWatched(&menu);
    EXPECT_EQ(m_pPlatform->m_vUnlocked, std::vector<std::string>{"FINAL_CREDITS"});
    // The id checked is the manager's own constant for the watched credits, so it has to agree
    // with the achievement the platform was told about.
    EXPECT_TRUE(menu.IsAchievedById(CTrophyManager::CREDITS_WATCHED));
}

// The end-game checks, run after the mission's results are in the profile.
struct SEndGameCase
{
    const char* m_szName;
    int32_t m_iId;
    // The setup takes no fixture. It writes to the shared profile, statistics and session, and
    // that is why the loop resets those three after each row.
    std::function<void()> m_Setup;
    bool m_bUnlocked;
};

TEST_F(CTrophyManagerTest, EndGameAchievementsAreJudgedOnTheProfileAndTheMissionsStatistics)
{
    using F = CTrophyManagerTest;
    // The groups in the row names are ranges of missions: group 0 is 0 to 8, group 1 is 9 to 14,
    // group 2 is 15 to 21 and group 3 is 22 to 29. For FIRST_HEROES the range goes on to 38, and
    // stopping at 37 is not enough.
    const SEndGameCase aCases[] = {
        {"any completed mission", CTrophy::RESTLESS_OCEAN, [] {}, true},
        {"never by its check", CTrophy::VORENNA_COMPLETE_100_PERCENT, [] { F::RateRange(0, 38, 2, 4, false, true); }, false},
        {"every mission rated 4 with its medals", CTrophy::FIRST_HEROES, [] { F::RateRange(0, 38, 1, 4, false, true); }, true},
        {"the quick-play maps count too", CTrophy::FIRST_HEROES, [] { F::RateRange(0, 37, 1, 4, false, true); }, false},
        {"a medal missing", CTrophy::FAMOUS_ACE,
         [] {
             F::RateRange(15, 21, 0, 4, false, true);
             // Group 2 is first made complete, then one medal of mission 17 is removed, so that
             // single medal keeps the achievement locked.
             Profile()->m_aMissionProgress[17].m_abMissionMedalWon[2] = 0;
         },
         false},
        {"group 2 rated 4 co-op with its medals", CTrophy::FAMOUS_ACE, [] { F::RateRange(15, 21, 0, 4, true, true); }, true},
        {"group 1 rated 4 with its medals", CTrophy::I_AM_NOT_A_ROOKIE, [] { F::RateRange(9, 14, 2, 4, false, true); }, true},
        {"groups 0 and 3 rated 4 with medals", CTrophy::WAR_HERO,
         [] {
             F::RateRange(0, 8, 2, 4, false, true);
             F::RateRange(22, 29, 2, 4, false, true);
         },
         true},
        {"groups 0 and 3 on hard", CTrophy::V_FOR_VICTORY,
         [] {
             // The rating is 0, so completing these missions on hard is enough here, unlike the
             // rows above that want a 4.
             F::RateRange(0, 8, 2, 0);
             F::RateRange(22, 29, 2, 0);
         },
         true},
        {"group 0 on hard but mission 0", CTrophy::V_FOR_VICTORY,
         [] {
             F::RateRange(1, 8, 2, 0);
             F::RateRange(22, 29, 2, 0);
         },
         false},
        {"group 3 on normal", CTrophy::V_FOR_VICTORY,
         [] {
             F::RateRange(0, 8, 2, 0);
             F::RateRange(22, 29, 1, 0);
         },
         false},
        {"accuracy 0.75", CTrophy::ARCHIBALD_CERTAINLY_NOT,
         [] {
             // The accuracy is hits divided by rounds: 3 / 4 = 0.75 passes, while 2 / 4 = 0.5 in
             // the next row does not.
             Statistics()->m_Current.m_iMachineGunRounds = 4;
             Statistics()->m_Current.m_iMachineGunHits = 3;
         },
         true},
        {"accuracy 0.5", CTrophy::ARCHIBALD_CERTAINLY_NOT,
         [] {
             Statistics()->m_Current.m_iMachineGunRounds = 4;
             Statistics()->m_Current.m_iMachineGunHits = 2;
         },
         false},
        {"the island missions co-op or solo", CTrophy::THE_INVICIBLE_ISLAND,
         [] {
             // Five missions are rated solo on easy and four co-op on hard. Mixing modes and
             // difficulties is accepted as long as the list is covered.
             F::Rate({0, 1, 2, 3, 4}, 0, 1);
             F::Rate({5, 8, 23, 24}, 2, 1, true);
         },
         true},
        {"group 1 on normal or hard", CTrophy::DESERT_SANDS,
         [] {
             F::RateRange(9, 11, 1, 0);
             F::RateRange(12, 14, 2, 0);
         },
         true},
        {"group 1, one mission on easy only", CTrophy::DESERT_SANDS,
         [] {
             F::RateRange(9, 13, 1, 0);
             // Mission 14 has a rating of 3, but on easy. A good rating does not make up for a
             // difficulty that is too low.
             F::Rate({14}, 0, 3);
         },
         false},
        {"group 2 co-op on hard", CTrophy::FROZEN_HELL, [] { F::RateRange(15, 21, 2, 1, true); }, true},
        {"without a shot", CTrophy::I_GOT_MEN_TO_DEAL_WITH_THAT, [] {}, true},
        {"with one rocket", CTrophy::I_GOT_MEN_TO_DEAL_WITH_THAT, [] { Statistics()->RecordShot(3, 1); }, false},
        {"two players in mission 1", CTrophy::TWO_HEADS_ARE_BETTER_THAN_ONE,
         [] {
             SessionOf().m_currentScene = 1;
             SessionOf().m_gameType = GAME_TYPE_SPLIT_SCREEN;
         },
         true},
        {"two players in mission 0", CTrophy::TWO_HEADS_ARE_BETTER_THAN_ONE,
         [] {
             SessionOf().m_currentScene = 0;
             SessionOf().m_gameType = GAME_TYPE_SPLIT_SCREEN;
         },
         false},
        {"a split-screen survival", CTrophy::TWO_HEADS_ARE_BETTER_THAN_ONE,
         [] {
             SessionOf().m_currentScene = 1;
             // Split screen alone would unlock in mission 1, as the first of these rows shows; the
             // added survival flag rules it out.
             SessionOf().m_gameType = GAME_TYPE_SPLIT_SCREEN | GAME_TYPE_SURVIVAL;
         },
         false},
        {"no death and no restart", CTrophy::BULLETPROOF_AIRCRAFT, [] { SessionOf().m_currentScene = 3; }, true},
        {"a checkpoint restart", CTrophy::BULLETPROOF_AIRCRAFT,
         [] {
             SessionOf().m_currentScene = 3;
             Statistics()->AddCheckpointRestart();
         },
         false},
        {"a death", CTrophy::BULLETPROOF_AIRCRAFT,
         [] {
             SessionOf().m_currentScene = 3;
             Statistics()->RecordDeath();
         },
         false},
        {"simulation steering, unchanged, rated", CTrophy::TEST_PILOT,
         [] {
             SessionOf().m_currentScene = 3;
             Profile()->SetPadSteeringScheme(CControllerManager::EMCM_SIMULATION);
             // The rated mission is the current scene, 3. The next two rows keep this setup and
             // break one condition each: changed controls, and mission 0.
             F::Rate({3}, 1, 2);
         },
         true},
        {"the controls changed", CTrophy::TEST_PILOT,
         [] {
             SessionOf().m_currentScene = 3;
             Profile()->SetPadSteeringScheme(CControllerManager::EMCM_SIMULATION);
             F::Rate({3}, 1, 2);
             Statistics()->SetControlsChanged();
         },
         false},
        {"simulation steering in mission 0", CTrophy::TEST_PILOT,
         [] {
             SessionOf().m_currentScene = 0;
             Profile()->SetPadSteeringScheme(CControllerManager::EMCM_SIMULATION);
             F::Rate({0}, 1, 2);
         },
         false},
        {"mission 0 solo", CTrophy::NEW_RECRUIT, [] { F::Rate({0}, 2, 3); }, true},
        {"mission 0 solo on hard, then only as good co-op on normal", CTrophy::NEW_RECRUIT,
         [] {
             // The solo result is on hard and an equally good co-op result sits on normal. The
             // co-op entry must not hide the solo one.
             F::Rate({0}, 2, 2);
             F::Rate({0}, 1, 2, true);
         },
         true},
        {"mission 0 only co-op", CTrophy::NEW_RECRUIT, [] { F::Rate({0}, 0, 2, true); }, false},
        {"mission 0 solo, in split screen", CTrophy::NEW_RECRUIT,
         [] {
             F::Rate({0}, 2, 3);
             // The stored rating is solo and would do, but the session itself is split screen, and
             // that keeps it locked.
             SessionOf().m_gameType = GAME_TYPE_SPLIT_SCREEN;
         },
         false},
        {"without ace mode", CTrophy::ACE_BANDAGE, [] { SessionOf().m_currentScene = 2; }, true},
        {"a moment of ace mode", CTrophy::ACE_BANDAGE,
         [] {
             SessionOf().m_currentScene = 2;
             // A tenth of a second in ace mode is already too much.
             Statistics()->AddAceModeTime(0.1f);
         },
         false},
        {"the onslaught solo", CTrophy::THE_ONSLAUGHT, [] { F::Rate({1, 2, 3, 4, 5, 8, 23, 24}, 1, 0); }, true},
        {"the onslaught, one co-op", CTrophy::THE_ONSLAUGHT,
         [] {
             F::Rate({1, 2, 3, 4, 5, 8, 23}, 1, 0);
             // Seven of the eight missions are solo; the co-op result for mission 24 does not
             // count for this list.
             F::Rate({24}, 1, 0, true);
         },
         false},
        {"the onslaught without mission 4", CTrophy::THE_ONSLAUGHT, [] { F::Rate({1, 2, 3, 5, 8, 23, 24}, 1, 0); }, false},
        {"the road to victory solo", CTrophy::THE_ROAD_TO_VICTORY, [] { F::Rate({6, 7, 22, 25, 26, 27, 28, 29}, 0, 0); }, true},
        {"group 2 solo", CTrophy::EASTERN_WINDS, [] { F::RateRange(15, 21, 0, 1); }, true},
        {"group 1 solo", CTrophy::THE_SANDS_OF_AFRICA, [] { F::RateRange(9, 14, 0, 1); }, true},
        {"group 2 on normal", CTrophy::BLIZZARD, [] { F::RateRange(15, 21, 1, 1); }, true},
        {"group 2 on easy", CTrophy::BLIZZARD, [] { F::RateRange(15, 21, 0, 1); }, false},
        {"group 2 on easy, any", CTrophy::SNOWMAN, [] { F::RateRange(15, 21, 0, 1); }, true},
        {"group 1 on hard", CTrophy::SANDSTORM, [] { F::RateRange(9, 14, 2, 1); }, true},
        {"group 1 on normal", CTrophy::SANDSTORM, [] { F::RateRange(9, 14, 1, 1); }, false},
        {"group 1 on easy, any", CTrophy::SAND_BOX, [] { F::RateRange(9, 14, 0, 1); }, true},
        {"group 1 but one", CTrophy::SAND_BOX, [] { F::RateRange(9, 13, 0, 1); }, false},
    };
    for (const SEndGameCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        NameEveryAchievement();
        // The setup runs before the manager exists and Start is not called, so CheckEndGame has to
        // read the results from the shared data; no event can have delivered them.
        c.m_Setup();
        CTrophyManager& manager = MakeManager();
        manager.CheckEndGame();
        // One check can unlock several achievements, since RESTLESS_OCEAN needs no setup at all.
        // That is why the row's own achievement is tested and its name counted, not the length of
        // the platform's list.
        EXPECT_EQ(manager.GetTrophy(c.m_iId)->IsUnlocked(), c.m_bUnlocked);
        EXPECT_EQ(m_pPlatform->Count(CTrophy::GetTrophyName(c.m_iId)), c.m_bUnlocked ? 1 : 0);
        // Judged once: a second check reports nothing more.
        manager.CheckEndGame();
        EXPECT_EQ(m_pPlatform->Count(CTrophy::GetTrophyName(c.m_iId)), c.m_bUnlocked ? 1 : 0);
        m_pManager.reset();
        m_pPlatform->m_vUnlocked.clear();
        CTrophyManager::ClearAdditionalAchievements();
        // The rows above write to the mission's statistics and not to the career, so this reset is
        // enough here.
        Statistics()->Reset();
        SessionOf() = SGameSession();
        ResetProgress();
    }
}
} // namespace

namespace
{
// The achievements over a fixed list of missions: the list rated is enough, and each mission of
// it is needed.
TEST_F(CTrophyManagerTest, AListOfMissionsIsEarnedByThoseMissionsAndNeedsEachOfThem)
{
    struct SCase
    {
        int32_t m_iId;
        // The lists are written out here instead of taken from the game's code, so a change to a
        // list there shows up as a failure. THE_INVICIBLE_ISLAND is the list of THE_ONSLAUGHT plus
        // mission 0.
        std::vector<int32_t> m_vMissions;
        bool m_bCoop; // a co-op rating counts
    };
    const SCase aCases[] = {
        {CTrophy::THE_INVICIBLE_ISLAND, {0, 1, 2, 3, 4, 5, 8, 23, 24}, true},
        {CTrophy::THE_ONSLAUGHT, {1, 2, 3, 4, 5, 8, 23, 24}, false},
        {CTrophy::THE_ROAD_TO_VICTORY, {6, 7, 22, 25, 26, 27, 28, 29}, false},
    };
    // The names are registered once, because this loop does not clear them between rounds.
    NameEveryAchievement();
    // iLeftOut is a position in the list, and -1 means that no mission is left out. The cast keeps
    // the comparison signed: against an unsigned size, -1 would become a huge number and the loop
    // would not run.
    for (const SCase& c : aCases)
        for (int32_t iLeftOut = -1; iLeftOut < static_cast<int32_t>(c.m_vMissions.size()); ++iLeftOut)
        {
            SCOPED_TRACE(std::string(CTrophy::GetTrophyName(c.m_iId)) + " without the mission at " +
                         std::to_string(iLeftOut));
            // Missions are rated 0 on normal, the lowest result used here. For a list of eight
            // this makes nine rounds: one complete, then one for each missing mission.
            for (int32_t i = 0; i < static_cast<int32_t>(c.m_vMissions.size()); ++i)
                if (i != iLeftOut)
                    Rate({c.m_vMissions[i]}, 1, 0, c.m_bCoop);
            CTrophyManager& manager = MakeManager();
            manager.CheckEndGame();
            EXPECT_EQ(manager.GetTrophy(c.m_iId)->IsUnlocked(), iLeftOut < 0);
            m_pManager.reset();
            // Without this the mission left out now would still be rated from the round before,
            // and the achievement would unlock.
            ResetProgress();
        }
}
} // namespace
