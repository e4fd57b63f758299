// The statistics' recording: shots, hits, kills by the victim's kind and the bullet's, accuracy,
// wingman orders and the checkpoint copy.
#include "Game/GlobalData/ProfileData/Statistics.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// Builds a plane as victim. The flags default to false, so a case names only what makes its plane
// special.
SStatisticsVictim Plane(int32_t iType, bool bParent = false, bool bKamikaze = false, bool bMarked = false)
{
    SStatisticsVictim victim;
    victim.m_iObjectType = CStatistics::VICTIM_PLANE;
    victim.m_iPlaneType = iType;
    victim.m_bHasParent = bParent;
    victim.m_bKamikaze = bKamikaze;
    victim.m_bMarked = bMarked;
    return victim;
}

// Builds a victim that is not a plane. The initial matters to the count: 'T' marks a tank among
// vehicles, 'K' a ship and 'P' a building with a row of their own.
SStatisticsVictim Object(int32_t iType, char cInitial)
{
    SStatisticsVictim victim;
    victim.m_iObjectType = iType;
    victim.m_cRecordInitial = cInitial;
    return victim;
}

// The kill rows of a record, in row order 4, 14 .. 28.
std::vector<int32_t> KillRows(const CStatistics& s)
{
    const SMissionStatistics& c = s.m_Current;
    // The order must match the expected rows in the kill test. Comparing the whole list also
    // catches a kill that was counted in a row where it does not belong.
    return {c.m_iCountedKills,        c.m_iPlanesDestroyed,     c.m_iInvertedKills,
            c.m_iFightersDestroyed,   c.m_iBombersDestroyed,    c.m_iGroundPlanesAndPBuildings,
            c.m_iFlaggedPlanesAndKShips, c.m_iVehiclesDestroyed, c.m_iVehiclesDestroyedByMachineGun,
            c.m_iTanksDestroyed,      c.m_iShipsSunk,           c.m_iShipsSunkByBombs,
            c.m_iShipsSunkByTorpedoes, c.m_iBuildingsDestroyed, c.m_iBuildingsDestroyedByBombs,
            c.m_iBuildingsDestroyedByRockets};
}
} // namespace

// Accuracy is cut to whole hundredths: 3 / 7 = 0.4286 gives 0.42, and 1 / 3 gives 0.33. More hits
// than shots, 5 / 2, is held at 1, and no shot gives 0 even when a hit was recorded.
TEST(CStatisticsTest, AccuracyIsHitsOverShotsRoundedDownAndNeverAboveOne)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_iRounds, m_iRockets, m_iMachineGunHits, m_iRocketHits;
        bool m_bTorpedo; // one torpedo launched besides, which missed
        float m_fAccuracy;
    };
    const SCase aCases[] = {
        {"no shot", 0, 0, 0, 0, false, 0.0f},
        {"no shot but a hit", 0, 0, 1, 0, false, 0.0f},
        {"3 of 7", 5, 2, 2, 1, false, 0.42f},
        {"3 of 7 with a torpedo", 4, 2, 2, 1, true, 0.42f},
        {"hits above shots", 2, 0, 5, 0, false, 1.0f},
        {"every shot hit", 4, 0, 4, 0, false, 1.0f},
        {"1 of 3", 3, 0, 1, 0, false, 0.33f},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CStatistics statistics;
        statistics.RecordShot(CStatistics::WEAPON_MACHINEGUN, c.m_iRounds);
        // Each rocket shot counts as one whatever the second argument, while for the machine gun
        // that argument is the number of rounds.
        for (int i = 0; i < c.m_iRockets; ++i)
            statistics.RecordShot(CStatistics::WEAPON_ROCKET, 4);
        if (c.m_bTorpedo)
            statistics.RecordShot(CStatistics::WEAPON_TORPEDO, 1);
        for (int i = 0; i < c.m_iMachineGunHits; ++i)
            statistics.RecordHit(CStatistics::WEAPON_MACHINEGUN);
        for (int i = 0; i < c.m_iRocketHits; ++i)
            statistics.RecordHit(CStatistics::WEAPON_ROCKET);
        // In the torpedo case this is 4 + 2 + 1 = 7 shots, so a torpedo that missed still lowers
        // the accuracy.
        EXPECT_EQ(c.m_iRounds + c.m_iRockets + (c.m_bTorpedo ? 1 : 0), statistics.GetShotCount());
        EXPECT_EQ(c.m_iMachineGunHits + c.m_iRocketHits, statistics.GetHitCount());
        EXPECT_FLOAT_EQ(c.m_fAccuracy, statistics.GetAccuracy());
    }
}

// Only the machine gun multiplies by the barrels: with 4 passed it counts four rounds, whereas a
// bomb, torpedo or rocket counts one. The gun and the unknown kind 7 leave the checked counters
// alone.
TEST(CStatisticsTest, ShotsAndHitsCountByWeaponKindAndGunsCountNothing)
{
    CStatistics statistics;
    int iRocketNotices = 0;
    struct SListener
    {
        int* m_pCount;
        void On(const int&) { ++*m_pCount; }
    } listener{&iRocketNotices};
    statistics.m_Current.m_RocketsFiredChanged.Add(&listener, &SListener::On);
    statistics.RecordShot(CStatistics::WEAPON_MACHINEGUN, 4); // four barrels: four rounds
    statistics.RecordShot(CStatistics::WEAPON_BOMB, 4);
    statistics.RecordShot(CStatistics::WEAPON_TORPEDO, 4);
    statistics.RecordShot(CStatistics::WEAPON_ROCKET, 4);
    statistics.RecordShot(CStatistics::WEAPON_GUN, 4);
    statistics.RecordShot(7, 4);
    statistics.RecordHit(CStatistics::WEAPON_BOMB);
    statistics.RecordHit(CStatistics::WEAPON_TORPEDO);
    statistics.RecordHit(CStatistics::WEAPON_GUN);
    const SMissionStatistics& c = statistics.m_Current;
    EXPECT_EQ(4, c.m_iMachineGunRounds);
    EXPECT_EQ(1, c.m_iBombsDropped);
    EXPECT_EQ(1, c.m_iTorpedoesLaunched);
    EXPECT_EQ(1, c.m_iRocketsFired);
    // One rocket shot gives one notice, although it was recorded with four barrels.
    EXPECT_EQ(1, iRocketNotices);
    EXPECT_EQ(1, c.m_iBombHits);
    EXPECT_EQ(1, c.m_iTorpedoHits);
    EXPECT_EQ(0, c.m_iMachineGunHits + c.m_iRocketHits);
    // The listener is declared after the statistics and so is destroyed first. Removing it leaves
    // no pointer to it in the event.
    statistics.m_Current.m_RocketsFiredChanged.Remove(&listener, &SListener::On);
}

// Type 129 is a bomber and 130 has no category, which fixes the upper edge of the table; -1 fixes
// the lower one. Type 10 lies inside the range and still has none.
TEST(CStatisticsTest, PlaneCategoriesComeFromTheTableAndUnknownTypesCountInNone)
{
    const int32_t aNone[] = {10, -1, -1000, 130, 131, 5000};
    for (int32_t iType : aNone)
        EXPECT_EQ(CStatistics::CATEGORY_NONE, CStatistics::GetPlaneCategory(iType)) << iType;
    // This category is not the same as none: a plane of type 119 counts as destroyed, but neither
    // as fighter nor as bomber.
    EXPECT_EQ(CStatistics::CATEGORY_OTHER, CStatistics::GetPlaneCategory(119));
    const int32_t aBombers[] = {4, 5, 58, 96, 129};
    for (int32_t iType : aBombers)
        EXPECT_EQ(CStatistics::CATEGORY_BOMBER, CStatistics::GetPlaneCategory(iType)) << iType;
    const int32_t aFighters[] = {0, 1, 8, 97, 118, 120};
    for (int32_t iType : aFighters)
        EXPECT_EQ(CStatistics::CATEGORY_FIGHTER, CStatistics::GetPlaneCategory(iType)) << iType;
}

TEST(CStatisticsTest, KillsCountInTheRowsOfTheVictimsKindAndTheBulletsKind)
{
    using V = std::vector<int32_t>;
    struct SCase
    {
        const char* m_szName;
        SStatisticsVictim m_Victim;
        // Here 0 is the machine gun, 1 a bomb, 2 a torpedo and 3 a rocket; -1 stands for a kill
        // without a bullet.
        int32_t m_iBullet;
        bool m_bInverted;
        // rows 4, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28
        V m_Rows;
        int32_t m_iCareerFighters;
    };
    // One kill can count in several rows. A tank shot by machine gun adds to rows 20, 21 and 22; a
    // K ship hit by a torpedo adds to 19, 23 and 25. A parked fighter adds to row 18 instead of 14
    // and 16, and a P building to 18 instead of 26 and 27. The mark adds to row 4 even for type
    // 10, which counts nowhere else.
    const SCase aCases[] = {
        {"fighter", Plane(1), 0, false, V{0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"marked bomber", Plane(4, false, false, true), 0, false, V{1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"other type", Plane(119), 0, false, V{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"never counted, marked", Plane(10, false, true, true), 0, true, V{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"unknown type", Plane(777), 0, true, V{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"on a carrier, kamikaze", Plane(1, true, true), 0, false, V{0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"upside down", Plane(4), 0, true, V{0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"tank by machine gun", Object(2, 'T'), 0, false, V{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 0},
        {"truck by bomb", Object(2, 'L'), 1, false, V{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"K ship by torpedo", Object(1, 'K'), 2, false, V{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0}, 0},
        {"ship by bomb", Object(1, 'S'), 1, false, V{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0}, 0},
        {"P building by bomb", Object(3, 'P'), 1, false, V{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"building by rocket", Object(3, 'H'), 3, false, V{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1}, 0},
        {"building without bullet", Object(3, 'H'), -1, true, V{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 0},
        {"train", Object(7, 'T'), 0, false, V{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CStatistics statistics;
        // An inverted kill adds row 15 only where the plane itself counts: the bomber gets it,
        // while type 10, the unknown type and the building do not.
        if (c.m_bInverted)
            statistics.RecordInvertedKill(c.m_Victim, c.m_iBullet);
        else
            statistics.RecordKill(c.m_Victim, c.m_iBullet);
        EXPECT_EQ(c.m_Rows, KillRows(statistics));
        // The career count follows row 16, so the fighter on a carrier does not raise it.
        EXPECT_EQ(c.m_iCareerFighters, statistics.GetCareer().m_iFightersDestroyed);
    }
}

// The stored copy has 2 rounds and 1 death. The attempt adds 6 rounds, a kill and 2 deaths;
// restoring brings back 2 rounds and no kill, but leaves 1 + 2 = 3 deaths.
TEST(CStatisticsTest, ACheckpointRestoreKeepsTheDeathsOfTheFailedAttempt)
{
    CStatistics statistics;
    statistics.RecordShot(CStatistics::WEAPON_MACHINEGUN, 2);
    statistics.RecordDeath();
    statistics.StoreCheckpoint();
    statistics.RecordShot(CStatistics::WEAPON_MACHINEGUN, 6);
    statistics.RecordKill(Plane(1), 0);
    statistics.RecordDeath();
    statistics.RecordDeath();
    statistics.RestoreCheckpoint();
    EXPECT_EQ(2, statistics.m_Current.m_iMachineGunRounds);
    EXPECT_EQ(0, statistics.m_Current.m_iPlanesDestroyed);
    EXPECT_EQ(0, statistics.m_Current.m_iFightersDestroyed);
    EXPECT_EQ(3, statistics.m_Current.m_iDeaths);
}

// The answer is the lowest kind not yet given. After 1 and 3 it is 0, after 0 it is 2, and once 2
// is given it is 4, one past the last kind.
TEST(CStatisticsTest, EveryOrderKindGivenSetsTheFlagOnceAndTheFirstUnusedKindIsAnswered)
{
    CStatistics statistics;
    int iNotices = 0;
    struct SListener
    {
        int* m_pCount;
        void On(const bool&) { ++*m_pCount; }
    } listener{&iNotices};
    statistics.m_AllOrderKindsUsedChanged.Add(&listener, &SListener::On);
    EXPECT_EQ(0, statistics.RecordOrder(1));
    EXPECT_EQ(0, statistics.RecordOrder(3));
    EXPECT_EQ(2, statistics.RecordOrder(0));
    // A kind outside 0 to 3 changes nothing, yet still gets the current answer.
    EXPECT_EQ(2, statistics.RecordOrder(4)); // not an order: nothing counted
    EXPECT_EQ(2, statistics.RecordOrder(-1));
    EXPECT_FALSE(statistics.m_bAllOrderKindsUsed);
    EXPECT_EQ(4, statistics.RecordOrder(2));
    // Repeating an order once the flag is set sends no second notice, but the career count of that
    // kind still rises to 2.
    EXPECT_EQ(4, statistics.RecordOrder(2));
    EXPECT_TRUE(statistics.m_bAllOrderKindsUsed);
    EXPECT_EQ(1, iNotices);
    EXPECT_EQ(2, statistics.GetCareer().m_aiOrderCounts[2]);
    // Taken off before the listener, which is destroyed ahead of the statistics, goes out of
    // scope.
    statistics.m_AllOrderKindsUsedChanged.Remove(&listener, &SListener::On);
}
