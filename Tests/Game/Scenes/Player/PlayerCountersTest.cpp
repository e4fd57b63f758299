// The player's kill and score counters: kill chains, multi-kill and multi-hit groups, the
// machine-gun award, marks, sides and the paused clock; the kill kinds the HUD is told.
#include "Game/GlobalData/PlayerScoreInfo.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Objects/InteractiveObjectDesc.h"
#include "Game/Scenes/BaseScene/Player/PlayerKillCounter.h"
#include "Game/Scenes/BaseScene/Player/PlayerScoreCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
// Every difficulty: a plane kill by machine gun 100, by rocket 200 (a rocket hit 200 x 0.25 x
// 0.02 -> 50), by bomb 600; a ship by bomb 1000, by torpedo 1200; a building by rocket 400.
SPlayerScoreInfo CountersTestScores()
{
    SPlayerScoreInfo scores;
    scores.m_bFilled = true;
    // The same figures go to each difficulty, so the expected scores don't depend on which one the
    // counter reads. The cells set are the ones the tests expect points from; the gun column and
    // the vehicle row stay as constructed, and the cases using them expect 0.
    for (auto& aKinds : scores.m_afScores)
    {
        aKinds[SPlayerScoreInfo::KIND_PLANE][SPlayerScoreInfo::COLUMN_MACHINEGUN] = 100.0f;
        aKinds[SPlayerScoreInfo::KIND_PLANE][SPlayerScoreInfo::COLUMN_ROCKET] = 200.0f;
        aKinds[SPlayerScoreInfo::KIND_PLANE][SPlayerScoreInfo::COLUMN_BOMB] = 600.0f;
        aKinds[SPlayerScoreInfo::KIND_SHIP][SPlayerScoreInfo::COLUMN_BOMB] = 1000.0f;
        aKinds[SPlayerScoreInfo::KIND_SHIP][SPlayerScoreInfo::COLUMN_TORPEDO] = 1200.0f;
        aKinds[SPlayerScoreInfo::KIND_BUILDING][SPlayerScoreInfo::COLUMN_ROCKET] = 400.0f;
    }
    return scores;
}

// Builds a victim from the object type that picks the table row and the bullet type that picks the
// column. The remaining flags keep their defaults; a test that needs one, such as m_bSameSide or
// m_bDead, sets it on its own copy.
SScoredObject Scored(int32_t iType, int32_t iBullet, bool bMarked = true)
{
    SScoredObject object;
    object.m_iObjectType = iType;
    object.m_iBulletType = iBullet;
    object.m_bMarked = bMarked;
    return object;
}

// What happens, in order: a kill, a hit, or an update of dt.
struct SStep
{
    enum EKind
    {
        KILL,
        HIT,
        UPDATE,
        PAUSE,
        RESUME,
    } m_eKind;
    // Read for KILL and HIT alone; the other kinds carry a default object.
    SScoredObject m_Object;
    // Seconds passed to Update, read for UPDATE alone; 0 in the other steps.
    float m_fDt;
};
// These helpers fill SStep by position, so its members must stay in the order kind, object, time.
SStep Kill(const SScoredObject& o) { return {SStep::KILL, o, 0.0f}; }
SStep Hit(const SScoredObject& o) { return {SStep::HIT, o, 0.0f}; }
SStep Wait(float fDt) { return {SStep::UPDATE, SScoredObject(), fDt}; }
SStep Pause() { return {SStep::PAUSE, SScoredObject(), 0.0f}; }
SStep Resume() { return {SStep::RESUME, SScoredObject(), 0.0f}; }
} // namespace

TEST(CPlayerScoreCounterTest, KillsAndHitsScoreByChainsGroupsAndAwards)
{
    const SScoredObject plane = Scored(EOT_PLANE, CStatistics::WEAPON_MACHINEGUN);
    SScoredObject bonusPlane = plane;
    // Added to the table's score for the kill: 100 + 50 = 150 for a chain of one.
    bonusPlane.m_fExtraKillScore = 50.0f;
    const SScoredObject rocketPlane = Scored(EOT_PLANE, CStatistics::WEAPON_ROCKET);
    const SScoredObject rocketBuilding = Scored(EOT_BUILDING, CStatistics::WEAPON_ROCKET);
    const SScoredObject bombShip = Scored(EOT_SHIP, CStatistics::WEAPON_BOMB);
    const SScoredObject unmarked = Scored(EOT_PLANE, CStatistics::WEAPON_MACHINEGUN, false);
    SScoredObject friendly = rocketPlane;
    friendly.m_bSameSide = true;
    SScoredObject dead = rocketPlane;
    dead.m_bDead = true;
    SScoredObject quietShip = Scored(EOT_SHIP, CStatistics::WEAPON_MACHINEGUN);
    // Five machine-gun hits would otherwise earn 5 points, so the case with this ship makes five
    // hits and expects 0.
    quietShip.m_bNoMachineGunHitScore = true;
    const SScoredObject vehicleHit = Scored(EOT_VEHICLE, CStatistics::WEAPON_ROCKET);
    const SScoredObject gunKill = Scored(EOT_PLANE, CStatistics::WEAPON_GUN);
    struct SCase
    {
        const char* m_szName;
        std::vector<SStep> m_Steps;
        int32_t m_iScore;
    };
    // Kills and every fifth machine-gun hit score at once, while groups of kills and of heavy hits
    // are settled in Update. A group closes on the update after the one that takes it past its
    // time: waits of 0.1 and 0.15 leave a rocket hit at 0, while 0.3 then 0.1 pay its 50. Two
    // quick kills give 100 x 1 + 100 x 2 for the chain, plus 2000 for the group. A building hit by
    // a rocket gives 50 from the plane row; its own 400 would have given 100.
    const SCase aCases[] = {
        {"one kill", {Kill(plane), Wait(0.3f), Wait(0.1f)}, 100},
        {"a plane's own kill score is added", {Kill(bonusPlane), Wait(0.3f), Wait(0.1f)}, 150},
        {"two kills within 0.2 s", {Kill(plane), Wait(0.1f), Kill(plane), Wait(0.15f), Wait(0.1f)}, 100 + 200 + 2000},
        {"two kills 1 s apart: a chain, no group", {Kill(plane), Wait(0.3f), Wait(0.7f), Kill(plane), Wait(0.3f), Wait(0.1f)}, 300},
        {"two kills 5 s apart: still a chain", {Kill(plane), Wait(0.3f), Wait(4.7f), Kill(plane), Wait(0.3f), Wait(0.1f)}, 300},
        {"the chain ends after 5.5 s", {Kill(plane), Wait(0.3f), Wait(5.3f), Kill(plane), Wait(0.3f), Wait(0.1f)}, 200},
        {"one rocket hit, its group still open", {Hit(rocketPlane), Wait(0.1f), Wait(0.15f)}, 0},
        {"one rocket hit after the group closes", {Hit(rocketPlane), Wait(0.3f), Wait(0.1f)}, 50},
        {"one bomb hit on a ship", {Hit(bombShip), Wait(0.3f), Wait(0.1f)}, 300},
        {"one rocket hit on a building scores as a plane", {Hit(rocketBuilding), Wait(0.3f), Wait(0.1f)}, 50},
        {"three rocket hits", {Hit(rocketPlane), Hit(rocketPlane), Hit(rocketPlane), Wait(0.3f), Wait(0.1f)}, 1500},
        {"four machine-gun hits", {Hit(plane), Hit(plane), Hit(plane), Hit(plane)}, 0},
        {"the fifth machine-gun hit", {Hit(plane), Hit(plane), Hit(plane), Hit(plane), Hit(plane)}, 5},
        {"fourteen machine-gun hits", std::vector<SStep>(14, Hit(plane)), 10},
        {"a ship that gives machine-gun hits nothing", std::vector<SStep>(5, Hit(quietShip)), 0},
        {"an unmarked victim", {Kill(unmarked), Hit(unmarked), Wait(0.3f), Wait(0.1f)}, 0},
        {"a friendly or dead target", {Hit(friendly), Hit(dead), Wait(0.3f), Wait(0.1f)}, 0},
        {"a vehicle hit", {Hit(vehicleHit), Wait(0.3f), Wait(0.1f)}, 0},
        {"a gun kill", {Kill(gunKill), Wait(0.3f), Wait(0.1f)}, 0},
        {"paused: the group stays open, the kills count",
         {Pause(), Kill(plane), Wait(1.0f), Kill(plane), Wait(1.0f), Resume(), Wait(0.1f), Wait(0.15f), Wait(0.1f)},
         100 + 200 + 2000},
        {"paused: the chain does not run out", {Kill(plane), Wait(0.3f), Wait(0.1f), Pause(), Wait(10.0f), Resume(), Kill(plane), Wait(0.3f), Wait(0.1f)}, 300},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        // The counter is given pointers to the table and the statistics, so both are declared
        // before it and outlive it. Making all three anew for each case keeps chains, open groups
        // and scores from leaking into the next.
        SPlayerScoreInfo scores = CountersTestScores();
        CStatistics statistics;
        CPlayerScoreCounter counter(&statistics, &scores);
        for (const SStep& step : c.m_Steps)
        {
            switch (step.m_eKind)
            {
            case SStep::KILL:
                counter.CountKill(step.m_Object);
                break;
            case SStep::HIT:
                counter.CountHit(step.m_Object);
                break;
            case SStep::UPDATE:
                counter.Update(step.m_fDt);
                break;
            case SStep::PAUSE:
                counter.SetPaused(true);
                break;
            case SStep::RESUME:
                counter.SetPaused(false);
                break;
            }
        }
        EXPECT_EQ(c.m_iScore, counter.GetScore());
        EXPECT_EQ(c.m_iScore, statistics.m_Current.m_iScore) << "the statistics keep the score";
    }
}

TEST(CPlayerScoreCounterTest, HeavyHitPointsAreWholeFiftiesOfTheTableShare)
{
    // 1200 x 0.5 x 0.02 = 12 -> 600; 1000 x 0.33 x 0.02 = 6.6 -> 300.
    SPlayerScoreInfo scores = CountersTestScores();
    // The counter also works without statistics; the score is then read from the counter itself.
    CPlayerScoreCounter counter(nullptr, &scores);
    counter.CountHit(Scored(EOT_SHIP, CStatistics::WEAPON_TORPEDO));
    // The first update takes the group past its time and the second, however short, closes it and
    // pays the points. With the first alone the score would still be 0.
    counter.Update(0.25f);
    counter.Update(0.01f);
    EXPECT_EQ(600, counter.GetScore());
    EXPECT_EQ(600, counter.GetLastPopupPoints());
    EXPECT_EQ(0, counter.GetLastPopupCount()) << "one hit: its points alone";
    // Three hits: 500 each, shown as 500 with the count.
    counter.CountHit(Scored(EOT_SHIP, CStatistics::WEAPON_TORPEDO));
    // A group of three pays 3 x 500 on top of the earlier 600, which makes 2100, and replaces the
    // hits' own points. Those would be 600 + 300 + 600, also 1500, so it is the popup's 500 and
    // count of 3 that tell the group award from a plain sum.
    counter.CountHit(Scored(EOT_SHIP, CStatistics::WEAPON_BOMB));
    counter.CountHit(Scored(EOT_SHIP, CStatistics::WEAPON_TORPEDO));
    counter.Update(0.25f);
    counter.Update(0.01f);
    EXPECT_EQ(2100, counter.GetScore());
    EXPECT_EQ(500, counter.GetLastPopupPoints());
    EXPECT_EQ(3, counter.GetLastPopupCount());
}

// Whatever the table holds, a kill's points and the score stay within 32 bits: held at the
// nearer end, 0 for a score that is not a number, and never wrapping round.
TEST(CPlayerScoreCounterTest, PointsAndScoresSaturateWhateverTheTableHolds)
{
    SPlayerScoreInfo scores = CountersTestScores();
    for (auto& aKinds : scores.m_afScores)
    {
        // The largest finite float, its negative and a NaN are all values that can't be converted
        // to a 32-bit integer directly, so the counter has to bound them first.
        aKinds[SPlayerScoreInfo::KIND_PLANE][SPlayerScoreInfo::COLUMN_MACHINEGUN] = std::numeric_limits<float>::max();
        aKinds[SPlayerScoreInfo::KIND_PLANE][SPlayerScoreInfo::COLUMN_ROCKET] = -std::numeric_limits<float>::max();
        aKinds[SPlayerScoreInfo::KIND_PLANE][SPlayerScoreInfo::COLUMN_BOMB] = std::nanf("");
        aKinds[SPlayerScoreInfo::KIND_SHIP][SPlayerScoreInfo::COLUMN_TORPEDO] = std::numeric_limits<float>::max();
    }
    const struct
    {
        SScoredObject m_Victim;
        int32_t m_iPoints;
    } cases[] = {
        {Scored(EOT_PLANE, CStatistics::WEAPON_MACHINEGUN), INT32_MAX},
        {Scored(EOT_PLANE, CStatistics::WEAPON_ROCKET), INT32_MIN},
        {Scored(EOT_PLANE, CStatistics::WEAPON_BOMB), 0},
    };
    for (const auto& c : cases)
    {
        CStatistics statistics;
        CPlayerScoreCounter counter(&statistics, &scores);
        // No Update follows in this loop: the kill's points are in the score at once, and closing
        // the group of two would add its award, moving the INT32_MIN and 0 rows off their expected
        // values.
        counter.CountKill(c.m_Victim);
        EXPECT_EQ(c.m_iPoints, counter.GetLastPopupPoints());
        EXPECT_EQ(0, counter.GetLastPopupCount()) << "a chain of one shows no count";
        EXPECT_EQ(c.m_iPoints, counter.GetScore());
        counter.CountKill(c.m_Victim); // the second of a chain: twice the points
        EXPECT_EQ(2, counter.GetLastPopupCount());
        EXPECT_EQ(c.m_iPoints, counter.GetScore());
        EXPECT_EQ(c.m_iPoints, statistics.m_Current.m_iScore);
    }
    // A heavy hit: its share of the table in whole fifties, held too.
    CPlayerScoreCounter hits(nullptr, &scores);
    // The share is max x 0.5 x 0.02 in fifties, about half the largest float, still far beyond 32
    // bits.
    hits.CountHit(Scored(EOT_SHIP, CStatistics::WEAPON_TORPEDO));
    hits.Update(0.25f);
    hits.Update(0.01f);
    EXPECT_EQ(INT32_MAX, hits.GetScore());
}

// With the table and the plane's own kill score at their bound, a long chain of kills reaches
// the top of the score and stays there; so do the awards of huge groups of kills and hits.
TEST(CPlayerScoreCounterTest, LongChainsAndHugeGroupsHoldTheScoreAtItsTop)
{
    SPlayerScoreInfo scores = CountersTestScores();
    for (auto& aKinds : scores.m_afScores)
        aKinds[SPlayerScoreInfo::KIND_PLANE][SPlayerScoreInfo::COLUMN_MACHINEGUN] = SPlayerScoreInfo::MAX_KILL_SCORE;
    SScoredObject ace = Scored(EOT_PLANE, CStatistics::WEAPON_MACHINEGUN);
    // Each kill is worth twice the bound times its place in the chain, so the sum grows with 1 + 2
    // + ... + 1200 = 720600 such steps.
    ace.m_fExtraKillScore = SPlayerScoreInfo::MAX_KILL_SCORE;
    CPlayerScoreCounter chain(nullptr, &scores);
    int32_t iLast = 0;
    for (int i = 0; i < 1200; ++i)
    {
        chain.CountKill(ace);
        // One second is well below the 5.5 s that end a chain, so the count reaches 1200.
        chain.Update(1.0f); // each kill its own group, the chain going on
        // A score that wrapped round would drop below the previous one, and the assert stops at
        // the first kill where that happens.
        ASSERT_GE(chain.GetScore(), iLast) << i;
        iLast = chain.GetScore();
    }
    EXPECT_EQ(1200, chain.GetKillChainCount());
    EXPECT_EQ(INT32_MAX, chain.GetScore());

    // Groups past 2^31 points of awards: kills and hits that score nothing themselves.
    const SScoredObject truck = Scored(EOT_VEHICLE, CStatistics::WEAPON_MACHINEGUN);
    const SScoredObject shipHit = Scored(EOT_SHIP, CStatistics::WEAPON_ROCKET);
    CPlayerScoreCounter groups(nullptr, &scores);
    // The <= runs the loop once more than the quotient, so the count times the award just passes
    // INT32_MAX. At 1000 a kill that is 2147484 kills and 2147484000 points.
    for (int32_t i = 0; i <= INT32_MAX / CPlayerScoreCounter::MULTI_KILL_POINTS; ++i)
        groups.CountKill(truck);
    groups.Update(0.25f);
    groups.Update(0.01f);
    // The popup shows the award for one kill, not the total, so it stays exact while the score is
    // held.
    EXPECT_EQ(CPlayerScoreCounter::MULTI_KILL_POINTS, groups.GetLastPopupPoints());
    EXPECT_EQ(INT32_MAX, groups.GetScore());
    CPlayerScoreCounter hitGroups(nullptr, &scores);
    // At 500 a hit this takes 4294968 hits, again 2147484000 points.
    for (int32_t i = 0; i <= INT32_MAX / CPlayerScoreCounter::MULTI_HIT_POINTS; ++i)
        hitGroups.CountHit(shipHit);
    hitGroups.Update(0.25f);
    hitGroups.Update(0.01f);
    EXPECT_EQ(CPlayerScoreCounter::MULTI_HIT_POINTS, hitGroups.GetLastPopupPoints());
    EXPECT_EQ(INT32_MAX, hitGroups.GetScore());
}

TEST(CPlayerScoreCounterTest, AHigherRestoredScoreIsTakenOverAndEndsTheChain)
{
    SPlayerScoreInfo scores = CountersTestScores();
    CStatistics statistics;
    CPlayerScoreCounter counter(&statistics, &scores);
    counter.CountKill(Scored(EOT_PLANE, CStatistics::WEAPON_MACHINEGUN));
    EXPECT_EQ(1, counter.GetKillChainCount());
    // Stands for a score restored from outside the counter. Update compares the two and takes the
    // higher one, so the 100 from the kill is replaced, not added.
    statistics.m_Current.m_iScore = 5000;
    counter.Update(0.01f);
    EXPECT_EQ(5000, counter.GetScore());
    EXPECT_EQ(0, counter.GetKillChainCount());
    statistics.m_Current.m_iScore = 10; // lower: the counter keeps its own
    counter.Update(0.01f);
    EXPECT_EQ(5000, counter.GetScore());
}

TEST(CPlayerKillCounterTest, MarkedKillsTellTheirKindAndAPlaneBuildingCountsAsAPlane)
{
    CPlayerKillCounter counter;
    struct SListener
    {
        // Kinds in the order the event delivers them, so the check covers order as well as
        // content.
        std::vector<int> m_Kinds;
        void On(int iKind) { m_Kinds.push_back(iKind); }
    } listener;
    counter.GetKillEvent().Bind(&listener, &SListener::On);
    SScoredObject planeBuilding = Scored(EOT_BUILDING, -1);
    // Makes the counter report EOT_PLANE although the object type is a building; the plain
    // building killed after it still reports EOT_BUILDING.
    planeBuilding.m_bPlaneBuilding = true;
    counter.CountKill(Scored(EOT_SHIP, 1));
    // Unmarked, so it is neither told to the listener nor counted: four kills, three kinds.
    counter.CountKill(Scored(EOT_PLANE, 0, false));
    counter.CountKill(planeBuilding);
    counter.CountKill(Scored(EOT_BUILDING, 3));
    EXPECT_EQ((std::vector<int>{EOT_SHIP, EOT_PLANE, EOT_BUILDING}), listener.m_Kinds);
    EXPECT_EQ(3, counter.GetCountedKills());
    // The listener is declared after the counter and destroyed before it, so the event lets go of
    // its pointer first.
    counter.GetKillEvent().Unbind();
}
