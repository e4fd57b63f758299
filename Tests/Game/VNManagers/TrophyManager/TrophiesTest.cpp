// The in-game achievements: one table of scripted event sequences, a family of achievements per
// group of rows, each ending with whether the achievement unlocked (and so reached the platform
// once). The boundaries are rows: the 60 s window, the same bomb at another instant, a health
// change between kills, a plane change, a fighter not falling, the thresholds of the counters,
// 8 May, a week since the last save to the second.
#include "Tests/Game/VNManagers/TrophyManager/TrophyTestSupport.h"

#include <functional>

using namespace TrophyTest;

namespace
{
// Plays scripted kills, hits, counter values and dates against a fresh trophy manager and compares
// the tested achievement's unlock state with the expected one. The helpers move a fake clock and
// hand destroyed objects to the fixture, whose events the started manager listens to. An unlock
// then shows both on the achievement and, in the table test, in the fake platform's list. Names
// have to be registered before the manager is made, and Start has to come before the script. The
// profile, the statistics and the list of names outlive a manager, so the tests put back what they
// changed.
constexpr int32_t kFighter = 1;
constexpr int32_t kBomber = 4;
constexpr int32_t kUncounted = 10;

// The helpers are public because the scripts call them through a reference to this class. The test
// body belongs to a class derived from it, which could not reach protected members that way.
class CInGameTrophyTest : public CTrophyFixture
{
public:
    // Kills of n enemy fighters shot down (falling), at the given times.
    void ShootDownAt(std::initializer_list<float> times)
    {
        for (float fTime : times)
        {
            // The times are absolute seconds on the fake clock, not steps, and the clock is moved
            // before the kill so that the kill is stamped with its own time.
            m_Clock.m_fTime = fTime;
            Kill(MakePlane(kFighter, 1, EPS_FALLING));
        }
    }
    void KillObjects(int32_t iType, int n, float fTime = 0.0f)
    {
        // The clock is set once for the whole batch, so the n objects die at the same instant. A
        // time window is then met with certainty, and the number and type of the kills decide the
        // result.
        m_Clock.m_fTime = fTime;
        for (int i = 0; i < n; ++i)
            Kill(MakeObject(iType, 1));
    }
    static void SaveDate(int32_t iYear, int32_t iMonth, int32_t iDay, int32_t iHour, int32_t iMinute, int32_t iSecond)
    {
        // The order year, month, day, hour, minute, second is the order in which the profile
        // stores its six numbers. The write goes to the shared profile, so a caller has to put the
        // date back.
        const int32_t aiDate[] = {iYear, iMonth, iDay, iHour, iMinute, iSecond};
        std::copy(std::begin(aiDate), std::end(aiDate), Profile()->m_aiSaveDate);
    }
    void Today(int32_t iYear, int32_t iMonth, int32_t iDay, int32_t iHour, int32_t iMinute, int32_t iSecond)
    {
        // This sets the calendar date alone. The running time in m_fTime, which the kill windows
        // use, is a separate value and stays where it was.
        m_Clock.m_Date.m_iYear = iYear;
        m_Clock.m_Date.m_iMonth = iMonth;
        m_Clock.m_Date.m_iDay = iDay;
        m_Clock.m_Date.m_iHour = iHour;
        m_Clock.m_Date.m_iMinute = iMinute;
        m_Clock.m_Date.m_iSecond = iSecond;
    }
};

struct SSequence
{
    const char* m_szName;
    int32_t m_iId;
    // The script receives the fixture instead of capturing it, so the table can be built once and
    // each row run later on the manager made for it.
    std::function<void(CInGameTrophyTest&)> m_Script;
    bool m_bUnlocked;
    bool m_bMenu = false; // the main menu's manager
};

TEST_F(CInGameTrophyTest, EachFamilyUnlocksAtItsConditionAndTellsThePlatformOnce)
{
    using T = CInGameTrophyTest;
    // In the window rows the kills since the oldest one still counted matter. With {0, 15, 20, 30,
    // 50, 70, 72} the first six span 70 s, but the last six run from 15 to 72, which is 57 s and
    // unlocks. Ending at 75 instead makes the span exactly 60 s, which is already too long.
    const SSequence aCases[] = {
        // The time window: six planes shot down within less than 60 s.
        {"six planes within 50 s", CTrophy::ACE_OF_THE_SKIES, [](T& t) { t.ShootDownAt({0, 10, 20, 30, 40, 50}); }, true},
        {"six planes, the sixth 60 s after the first", CTrophy::ACE_OF_THE_SKIES,
         [](T& t) { t.ShootDownAt({0, 12, 24, 36, 48, 60}); }, false},
        {"the first dropped: a seventh less than 60 s after the second", CTrophy::ACE_OF_THE_SKIES,
         [](T& t) { t.ShootDownAt({0, 15, 20, 30, 50, 70, 72}); }, true},
        {"the first dropped: a seventh 60 s after the second", CTrophy::ACE_OF_THE_SKIES,
         [](T& t) { t.ShootDownAt({0, 15, 20, 30, 50, 70, 75}); }, false},
        {"planes not falling, friendly, or of type 10 do not count", CTrophy::ACE_OF_THE_SKIES,
         [](T& t) {
             // Five valid kills leave the count one short of six. The three that follow happen at
             // the same 4 s and each differ in a single property (state, side, type), so a mistake
             // in one of those checks would complete the six.
             t.ShootDownAt({0, 1, 2, 3, 4});
             t.Kill(t.MakePlane(kFighter, 1, EPS_CRASHED));
             t.Kill(t.MakePlane(kFighter, 0, EPS_FALLING));
             t.Kill(t.MakePlane(kUncounted, 1, EPS_FALLING));
         },
         false},
        {"five ships within a minute", CTrophy::FLYING_HUNTER, [](T& t) { t.KillObjects(EOT_SHIP, 5); }, true},
        {"four ships", CTrophy::FLYING_HUNTER, [](T& t) { t.KillObjects(EOT_SHIP, 4); }, false},
        {"nine vehicles within a minute", CTrophy::THE_BOMBARDIER, [](T& t) { t.KillObjects(EOT_VEHICLE, 9); }, true},
        {"eight vehicles and a ship", CTrophy::THE_BOMBARDIER,
         [](T& t) {
             // Eight vehicles are one short of nine, and the ship must not fill the gap: the kinds
             // are counted separately.
             t.KillObjects(EOT_VEHICLE, 8);
             t.KillObjects(EOT_SHIP, 1);
         },
         false},
        // The bomb group: one bomb, one instant.
        {"three vehicles by one bomb at one instant", CTrophy::ACCURACY_300_PERCENT,
         [](T& t) {
             // One bullet object is passed to the three kills, and the clock stays at the 0 the
             // loop set, so both bomb and instant match.
             IBullet* pBomb = t.MakeBullet(1);
             for (int i = 0; i < 3; ++i)
                 t.Kill(t.MakeObject(EOT_VEHICLE, 1), pBomb);
         },
         true},
        {"the same bomb's third vehicle a frame later", CTrophy::ACCURACY_300_PERCENT,
         [](T& t) {
             IBullet* pBomb = t.MakeBullet(1);
             t.Kill(t.MakeObject(EOT_VEHICLE, 1), pBomb);
             t.Kill(t.MakeObject(EOT_VEHICLE, 1), pBomb);
             // 0.05 s is enough to break the group: two kills belong to instant 0 and the third
             // stands alone, although the bomb is the same.
             t.m_Clock.m_fTime = 0.05f;
             t.Kill(t.MakeObject(EOT_VEHICLE, 1), pBomb);
         },
         false},
        {"another bomb at the same instant", CTrophy::ACCURACY_300_PERCENT,
         [](T& t) {
             IBullet* pBomb = t.MakeBullet(1);
             t.Kill(t.MakeObject(EOT_VEHICLE, 1), pBomb);
             t.Kill(t.MakeObject(EOT_VEHICLE, 1), pBomb);
             // MakeBullet is called again here, so the third kill has the same bullet type and the
             // same time but comes from a different bomb.
             t.Kill(t.MakeObject(EOT_VEHICLE, 1), t.MakeBullet(1));
         },
         false},
        {"one rocket's three vehicles", CTrophy::ACCURACY_300_PERCENT,
         [](T& t) {
             // This is the successful bomb row with the bullet type changed from 1 to 3, so the
             // type alone makes it fail.
             IBullet* pRocket = t.MakeBullet(3);
             for (int i = 0; i < 3; ++i)
                 t.Kill(t.MakeObject(EOT_VEHICLE, 1), pRocket);
         },
         false},
        // Three planes without the player's plane's health changing.
        {"three planes", CTrophy::FIRE_DODGE_FIRE_DODGE, [](T& t) { t.ShootDownAt({0, 1, 2}); }, true},
        {"kill, kill, hit, kill", CTrophy::FIRE_DODGE_FIRE_DODGE,
         [](T& t) {
             t.ShootDownAt({0, 1});
             // The hit falls between the second and third kill. The count starts again, and the
             // kill at 2 s is the first of a new run instead of the third.
             t.m_pOwnPlane->GetHealthRatioEvent().Fire(0.9f);
             t.ShootDownAt({2});
         },
         false},
        {"a plane change before the hit: the new plane's health resets", CTrophy::FIRE_DODGE_FIRE_DODGE,
         [](T& t) {
             CBasePlane* pNew = t.MakePlane(kFighter, 0);
             t.ShootDownAt({0, 1});
             t.ChangePlane(pNew);
             // The hit is fired on the plane flown after the change, so the row fails to hold if
             // the achievement does not move its handler to the new plane.
             pNew->GetHealthRatioEvent().Fire(0.5f);
             t.ShootDownAt({2});
         },
         false},
        {"a plane change: the old plane's health is no longer heard", CTrophy::FIRE_DODGE_FIRE_DODGE,
         [](T& t) {
             CBasePlane* pOld = t.m_pOwnPlane;
             t.ShootDownAt({0, 1});
             t.ChangePlane(t.MakePlane(kFighter, 0));
             // The hit goes to the plane that was left. The row still expects an unlock, which
             // also shows that changing planes does not itself break the run of three kills.
             pOld->GetHealthRatioEvent().Fire(0.5f);
             t.ShootDownAt({2});
         },
         true},
        // A fighter shot down by a rocket, falling.
        {"a falling fighter by a rocket", CTrophy::A_CONFIRMED_KILL,
         [](T& t) { t.Kill(t.MakePlane(kFighter, 1, EPS_FALLING), t.MakeBullet(3)); }, true},
        {"a fighter by a rocket on the ground", CTrophy::A_CONFIRMED_KILL,
         [](T& t) { t.Kill(t.MakePlane(kFighter, 1, EPS_CRASHED), t.MakeBullet(3)); }, false},
        {"a falling bomber by a rocket", CTrophy::A_CONFIRMED_KILL,
         [](T& t) { t.Kill(t.MakePlane(kBomber, 1, EPS_FALLING), t.MakeBullet(3)); }, false},
        {"a falling fighter by machine gun", CTrophy::A_CONFIRMED_KILL,
         [](T& t) { t.Kill(t.MakePlane(kFighter, 1, EPS_FALLING), t.MakeBullet(0)); }, false},
        // A plane taking off, or landed and rolling, bombed.
        {"a plane bombed as it took off", CTrophy::MOVING_TARGET,
         [](T& t) { t.Kill(t.MakePlane(kFighter, 1, EPS_CRASHING, EPS_TAKINGOFF), t.MakeBullet(1)); }, true},
        // A plane set down without a landing place under it falls at once: its previous state
        // is Landed.
        {"a plane bombed as it rolled after landing", CTrophy::MOVING_TARGET,
         [](T& t) {
             CTestPlane* pRolling = t.MakePlane(kFighter, 1, EPS_LANDED, EPS_LANDED);
             // This guards the setup, since the row means nothing if the plane has another
             // previous state. A failed ASSERT returns from this lambda only, and the loop then
             // still carries out its own checks.
             ASSERT_EQ(pRolling->GetPlaneState().m_iPreviousState, EPS_LANDED);
             // The speed is the one difference from the parked plane in the next row; state and
             // previous state are equal in both.
             pRolling->SetSpeed(3.0f);
             t.Kill(pRolling, t.MakeBullet(1));
         },
         true},
        {"a parked plane bombed", CTrophy::MOVING_TARGET,
         [](T& t) {
             CTestPlane* pParked = t.MakePlane(kFighter, 1, EPS_LANDED, EPS_LANDED);
             ASSERT_EQ(pParked->GetPlaneState().m_iPreviousState, EPS_LANDED);
             t.Kill(pParked, t.MakeBullet(1));
         },
         false},
        {"a plane taking off shot by machine gun", CTrophy::MOVING_TARGET,
         [](T& t) { t.Kill(t.MakePlane(kFighter, 1, EPS_CRASHING, EPS_TAKINGOFF), t.MakeBullet(0)); }, false},
        // A side-1 kamikaze rammed.
        {"a kamikaze rammed", CTrophy::DIVINE_THUNDER,
         [](T& t) {
             CBasePlane* pKamikaze = t.MakePlane(kFighter, 1);
             pKamikaze->SetKamikaze(true);
             // Ramming is reported through the player's own collision event, without a bullet or a
             // call to Kill, so the kamikaze flag must be set on the plane before the event is
             // fired.
             t.m_Player.GetCollisionKillEvent().Fire(pKamikaze);
         },
         true},
        {"a plane rammed that flies no kamikaze attack", CTrophy::DIVINE_THUNDER,
         [](T& t) { t.m_Player.GetCollisionKillEvent().Fire(t.MakePlane(kFighter, 1)); }, false},
        // The statistics' counters at their thresholds.
        {"100 rockets", CTrophy::TRIGGER_HAPPY, [](T&) { Statistics()->m_Current.SetRocketsFired(100); }, true},
        {"99 rockets", CTrophy::TRIGGER_HAPPY, [](T&) { Statistics()->m_Current.SetRocketsFired(99); }, false},
        {"100 vehicles", CTrophy::MR_DESTRUCTO, [](T&) { Statistics()->m_Current.SetVehiclesDestroyed(100); }, true},
        {"300 career fighters", CTrophy::AIR_SUPERIORITY,
         [](T&) { Statistics()->m_Career.SetFightersDestroyed(300); }, true},
        {"300 fighters of the mission are not the career's", CTrophy::AIR_SUPERIORITY,
         [](T&) { Statistics()->m_Current.SetFightersDestroyed(300); }, false},
        {"500 fighters in the mission", CTrophy::AIR_SUPERIORITY_II,
         [](T&) { Statistics()->m_Current.SetFightersDestroyed(500); }, true},
        {"699 fighters in the mission", CTrophy::AIR_SUPERIORITY_III,
         [](T&) { Statistics()->m_Current.SetFightersDestroyed(699); }, false},
        {"700 fighters in the mission", CTrophy::AIR_SUPERIORITY_III,
         [](T&) { Statistics()->m_Current.SetFightersDestroyed(700); }, true},
        {"18000 s flown", CTrophy::HEAVIER_THAN_AIR, [](T&) { Statistics()->AddFlyingTime(18000.0f); }, true},
        {"17999 s flown", CTrophy::HEAVIER_THAN_AIR, [](T&) { Statistics()->AddFlyingTime(17999.0f); }, false},
        {"every wingman order given", CTrophy::FULL_METAL_JACKET,
         [](T&) {
             // The order kinds are 0 to 3, and the flag is reached by recording them one by one.
             // The row below stops at 2 and must stay locked.
             for (int32_t iOrder = 0; iOrder < 4; ++iOrder)
                 Statistics()->RecordOrder(iOrder);
         },
         true},
        {"the orders' flag cleared", CTrophy::FULL_METAL_JACKET, [](T&) { Statistics()->SetAllOrderKindsUsed(false); },
         false},
        {"three of the four orders", CTrophy::FULL_METAL_JACKET,
         [](T&) {
             for (int32_t iOrder = 0; iOrder < 3; ++iOrder)
                 Statistics()->RecordOrder(iOrder);
         },
         false},
        // The main menu's: the date, and the time since the last save.
        {"8 May", CTrophy::WORLD_AT_WAR,
         [](T& t) {
             // The script runs after Start, so the date is changed on a running manager and the
             // timer is then called by hand to have the new date looked at.
             t.Today(2026, 5, 8, 10, 0, 0);
             static_cast<WORLD_AT_WAR*>(t.m_pManager->GetTrophy(CTrophy::WORLD_AT_WAR))->OnTimer(1.0f);
         },
         true, true},
        {"9 May", CTrophy::WORLD_AT_WAR,
         [](T& t) {
             t.Today(2026, 5, 9, 10, 0, 0);
             static_cast<WORLD_AT_WAR*>(t.m_pManager->GetTrophy(CTrophy::WORLD_AT_WAR))->OnTimer(1.0f);
         },
         false, true},
    };
    for (const SSequence& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        // An achievement without a platform name is not created, so the names come before
        // MakeManager. They are needed again in each round because the list is cleared at its end.
        NameEveryAchievement();
        m_Clock.m_fTime = 0.0f;
        CTrophyManager& manager = MakeManager(GAME_TYPE_SINGLE_SCREEN, c.m_bMenu ? 1 : 0);
        manager.Start(&m_Player);
        // The scripts and the checks below use this pointer without testing it, and the menu
        // scripts cast it to the concrete class.
        ASSERT_NE(manager.GetTrophy(c.m_iId), nullptr);
        c.m_Script(*this);
        const std::string sName = CTrophy::GetTrophyName(c.m_iId);
        EXPECT_EQ(manager.GetTrophy(c.m_iId)->IsUnlocked(), c.m_bUnlocked);
        // The count is compared exactly, so an unlock that reaches the platform twice fails just
        // like one that does not reach it.
        EXPECT_EQ(m_pPlatform->Count(sName), c.m_bUnlocked ? 1 : 0);
        manager.Stop();
        // The manager goes before the names and counters are reset, so its achievements cannot
        // react to the resets.
        m_pManager.reset();
        // The fake platform outlives the manager. Without this, the third row would find the
        // unlock of the first, for the same achievement, and count 2.
        m_pPlatform->m_vUnlocked.clear();
        CTrophyManager::ClearAdditionalAchievements();
        Statistics()->Reset();
        // The career has its own reset. One row sets 300 career fighters and the next expects that
        // same achievement locked, so a leftover 300 would meet its condition.
        Statistics()->GetCareer().Reset();
        // Some rows leave the player in another plane; the next row starts from the original one
        // again.
        ChangePlane(m_pOwnPlane);
    }
}

// The week since the last save, counted between local calendar times.
TEST_F(CInGameTrophyTest, WarNoMoreUnlocksWhenTheMenuStartsMoreThanAWeekAfterTheLastSave)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_aiNow[6];
        bool m_bUnlocked;
    };
    // Seven days are 7 * 86,400 = 604,800 s, and the limit has to be exceeded, not just reached.
    // The year-later row has a smaller hour than the save, so comparing the date field by field
    // would go wrong, and the row before the save gives a negative span of 60 s.
    const SCase aCases[] = {
        {"604,800 s after", {2026, 1, 8, 12, 0, 0}, false},
        {"604,801 s after", {2026, 1, 8, 12, 0, 1}, true},
        {"a year later, earlier in the day", {2027, 1, 1, 11, 0, 0}, true},
        {"a minute before the save", {2026, 1, 1, 11, 59, 0}, false},
        {"a week across February's end", {2026, 3, 4, 12, 0, 0}, false},
        {"a week and a second across February's end", {2026, 3, 4, 12, 0, 1}, true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        NameEveryAchievement();
        // The March rows are measured from 25 February 2026 and the others from 1 January, both at
        // noon. February has 28 days that year, so 25 February to 4 March is 3 + 4 = 7 days.
        SaveDate(2026, c.m_aiNow[1] == 3 ? 2 : 1, c.m_aiNow[1] == 3 ? 25 : 1, 12, 0, 0);
        Today(c.m_aiNow[0], c.m_aiNow[1], c.m_aiNow[2], c.m_aiNow[3], c.m_aiNow[4], c.m_aiNow[5]);
        CTrophyManager& manager = MakeManager(CTrophyManager::MENU_GAME_TYPE, 1);
        // The menu has no player, hence the null. No timer or update follows, so the unlock has to
        // come from Start itself, and both dates must be set before it.
        manager.Start(nullptr);
        EXPECT_EQ(manager.GetTrophy(CTrophy::WAR_NO_MORE)->IsUnlocked(), c.m_bUnlocked);
        m_pManager.reset();
        CTrophyManager::ClearAdditionalAchievements();
    }
    // The save date lives in the shared profile, so the last row's date is wiped before other
    // tests run.
    SaveDate(0, 0, 0, 0, 0, 0);
}

TEST_F(CInGameTrophyTest, AnAchievementDeletedAfterAPlaneChangeLeavesNoHandlerOnEitherPlane)
{
    NameEveryAchievement();
    CTrophyManager& manager = MakeManager();
    manager.Start(&m_Player);
    CBasePlane* pOld = m_pOwnPlane;
    // Counted after Start, so the achievement's handler is included and the change must lower it
    // by one. The new plane is counted before it is flown, which makes its number a baseline
    // without that handler.
    const int iOldHandlers = pOld->GetHealthRatioEvent().GetCount();
    CBasePlane* pNew = MakePlane(kFighter, 0);
    const int iNewHandlers = pNew->GetHealthRatioEvent().GetCount();
    ChangePlane(pNew);
    EXPECT_EQ(pOld->GetHealthRatioEvent().GetCount(), iOldHandlers - 1) << "the old plane is let go at the change";
    EXPECT_EQ(pNew->GetHealthRatioEvent().GetCount(), iNewHandlers + 1);
    EXPECT_EQ(static_cast<FIRE_DODGE_FIRE_DODGE*>(manager.GetTrophy(CTrophy::FIRE_DODGE_FIRE_DODGE))->GetWatchedPlane(),
              pNew);
    // Deleted without a Stop: the achievement still lets go of the plane it hears.
    m_pManager.reset();
    EXPECT_EQ(pNew->GetHealthRatioEvent().GetCount(), iNewHandlers);
    EXPECT_EQ(m_Player.GetKillEvent().GetCount(), 0);
    EXPECT_EQ(m_Player.GetPlaneChangeEvent().GetCount(), 0);
    // No expectation follows: with the achievement deleted, firing both events runs through
    // whatever handlers are left, and one pointing at the deleted object would be called here.
    pOld->GetHealthRatioEvent().Fire(0.5f);
    pNew->GetHealthRatioEvent().Fire(0.5f);
}

TEST_F(CInGameTrophyTest, AnUnlockedAchievementFiresNoSecondUnlockAndStopsListeningAtTheNextUpdate)
{
    NameEveryAchievement();
    CTrophyManager& manager = MakeManager();
    manager.Start(&m_Player);
    // Taken while the manager is started and nothing is unlocked, so the later drop by exactly one
    // is the unlocked achievement's own handler.
    const int iKillListeners = m_Player.GetKillEvent().GetCount();
    Kill(MakePlane(kFighter, 1, EPS_FALLING), MakeBullet(3));
    Kill(MakePlane(kFighter, 1, EPS_FALLING), MakeBullet(3));
    EXPECT_EQ(m_pPlatform->Count("A_CONFIRMED_KILL"), 1) << "a further qualifying kill in the same frame";
    EXPECT_TRUE(manager.IsStopPending(CTrophy::A_CONFIRMED_KILL));
    // The unlock happens inside the kill event's call. The handler is marked for removal and taken
    // off in Update, so the event's list is not shortened while it is being walked.
    EXPECT_EQ(m_Player.GetKillEvent().GetCount(), iKillListeners) << "still listening until the update";
    manager.Update();
    EXPECT_FALSE(manager.IsStopPending(CTrophy::A_CONFIRMED_KILL));
    EXPECT_EQ(m_Player.GetKillEvent().GetCount(), iKillListeners - 1);
    // Setting an unlocked achievement again is the third chance to report it, after the two kills;
    // platform and manager both still count one.
    manager.GetTrophy(CTrophy::A_CONFIRMED_KILL)->SetUnlocked(true);
    EXPECT_EQ(m_pPlatform->Count("A_CONFIRMED_KILL"), 1);
    EXPECT_EQ(manager.GetUnlockCount(), 1);
    // Stopped, the manager's achievements hear nothing more; a second Stop changes nothing.
    manager.Stop();
    EXPECT_FALSE(manager.IsStarted());
    EXPECT_EQ(m_Player.GetKillEvent().GetCount(), 0);
    EXPECT_EQ(m_Player.GetPlaneChangeEvent().GetCount(), 0);
    manager.Stop();
    // The second Stop finds the manager already stopped and is not counted.
    EXPECT_EQ(manager.GetStopCount(), 1);
}
} // namespace
