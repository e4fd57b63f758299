/*
 * Exercises the machine gun by hanging it on scripted owners and reading back what each shot would
 * launch. A typical test builds an owner, then a gun that points at it, adds mount points, and
 * alternates Update, which lets time pass, with Fire, which fills one set of bullet parameters per
 * barrel. Focus, heat and aim are read from the gun between these calls. Sounds, world traces,
 * reports and the session frame time reach the gun from outside its constructor, so the helpers
 * for them must exist before the gun is updated.
 */
#include "Game/Objects/Weapons/MachinegunWeapon.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/Game/Objects/Weapons/WeaponsTestSupport.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace WeaponsTest;

namespace
{
// Counts the shots the fired event announces.
class CMachinegunShotCounter
{
public:
    // Counts accepted Fire calls, not bullets: a gun with 14 barrels still adds 1 for one Fire,
    // and a Fire refused during cooldown or while locked adds nothing.
    void OnFired(IWeapon*) { ++m_iShots; }
    int m_iShots = 0;
};

class CMachinegunWeaponTest : public ::testing::Test
{
protected:
    // Never handed to a gun, yet it has to be a fixture member: it is constructed before the test
    // body runs, so each gun built there finds its values, such as damage 10, focus distance 400
    // and time to lock 3.
    CGunTuning m_Tuning;
};

void MachinegunAmmoRecord(IWeapon::SWeaponAmmoChangeDesc* pChange);
// Outlives a single test, so a test that reads it must clear it first; otherwise the deltas of an
// earlier run would be counted as well.
std::vector<int> g_vMachinegunAmmoDeltas;
void MachinegunAmmoRecord(IWeapon::SWeaponAmmoChangeDesc* pChange) { g_vMachinegunAmmoDeltas.push_back(pChange->m_iDelta); }

// The event binds to a member function of an object, so this class does no more than pass the
// change on to the free function that logs it.
class CMachinegunAmmoListener
{
public:
    void OnAmmo(IWeapon::SWeaponAmmoChangeDesc* pChange) { MachinegunAmmoRecord(pChange); }
};
} // namespace

TEST_F(CMachinegunWeaponTest, TakesItsDescriptionFromTheTuningAndADamageOtherThanMinusOneReplacesTheBallisticDamage)
{
    CTestTarget plane;
    // The arguments after the owner are the tracer interval in shots, the seconds between two
    // shots and the damage. Damage -1 keeps the tuned 10, while the 7 given further down takes its
    // place.
    CMachinegunWeapon tuned(&plane, 5, 0.1f, -1.0f);
    EXPECT_EQ(tuned.GetWeaponType(), EWT_MACHINEGUN);
    EXPECT_EQ(tuned.GetBulletType(), 0);
    EXPECT_FLOAT_EQ(tuned.GetBulletParams()->m_fDamage, 10.0f);
    EXPECT_FLOAT_EQ(tuned.GetBulletParams()->m_fSpeed, 1000.0f);
    EXPECT_FLOAT_EQ(tuned.GetBulletParams()->m_fLifeTime, 2.0f);
    EXPECT_FLOAT_EQ(tuned.GetFocusDistance(), 400.0f);
    EXPECT_FLOAT_EQ(tuned.GetTimeToLock(), 3.0f);
    EXPECT_FLOAT_EQ(tuned.GetLockTime(), 1.0f);
    CMachinegunWeapon given(&plane, 5, 0.1f, 7.0f);
    EXPECT_FLOAT_EQ(given.GetBulletParams()->m_fDamage, 7.0f);
}

TEST_F(CMachinegunWeaponTest, AmmunitionChangesAreReportedWithTheirDeltaAndNeverGoBelowZero)
{
    CTestTarget plane;
    CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
    CMachinegunAmmoListener listener;
    // Bound before the first change, so that the very first SetAmmo is logged too.
    gun.GetAmmoChangedEvent().Bind(&listener, &CMachinegunAmmoListener::OnAmmo);
    g_vMachinegunAmmoDeltas.clear();
    struct SCase
    {
        bool m_bSet;
        int m_iValue;
        int m_iAmmo;
        int m_iDelta;
    };
    // The rows run in order on one gun, each starting from the ammunition the row before left.
    // From 3, adding -10 stops at 0 and reports the change really made, -3, not the -10 asked for.
    // Setting 5 on a gun that holds 5 reports 0.
    const SCase aCases[] = {
        {true, 3, 3, 3}, {false, -10, 0, -3}, {false, 0, 0, 0}, {false, 5, 5, 5}, {true, 5, 5, 0}, {true, 2, 2, -3},
    };
    for (const SCase& c : aCases)
    {
        if (c.m_bSet)
            gun.SetAmmo(c.m_iValue);
        else
            gun.AddAmmo(c.m_iValue);
        EXPECT_EQ(gun.GetAmmo(), c.m_iAmmo) << (c.m_bSet ? "SetAmmo " : "AddAmmo ") << c.m_iValue;
        // Stops the test here when nothing was logged, because back() on an empty vector is
        // undefined behaviour.
        ASSERT_FALSE(g_vMachinegunAmmoDeltas.empty());
        EXPECT_EQ(g_vMachinegunAmmoDeltas.back(), c.m_iDelta) << (c.m_bSet ? "SetAmmo " : "AddAmmo ") << c.m_iValue;
    }
    // The loop looks only at the last delta, so a change reported twice would pass it; comparing
    // the total with the 6 rows catches that.
    EXPECT_EQ(g_vMachinegunAmmoDeltas.size(), std::size(aCases)) << "every change notifies, also one of 0";
}

TEST_F(CMachinegunWeaponTest, TwoBarrelsWithTracerIntervalFiveTakeTurnsMakingTracers)
{
    CTestTarget plane;
    CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
    gun.AddMountPoint(OrvexVector3f(0.0f, -1.0f, 0.0f), 0);
    gun.AddMountPoint(OrvexVector3f(0.0f, 1.0f, 0.0f), 0);
    // The counters start at 0 and 4 and rise by one per shot. Barrel 1 therefore reaches 5 on shot
    // 1 and 10 on shot 6, while barrel 0 reaches 5 on shot 5 and 10 on shot 10.
    EXPECT_EQ(gun.GetShotCounter(0), 0);
    EXPECT_EQ(gun.GetShotCounter(1), 4);
    // Shot n: barrel 0 makes a tracer when n is a multiple of 5, barrel 1 when n + 4 is.
    const bool abBarrel0[] = {false, false, false, false, true, false, false, false, false, true};
    const bool abBarrel1[] = {true, false, false, false, false, true, false, false, false, false};
    for (int iShot = 0; iShot < 10; ++iShot)
    {
        gun.Fire();
        // The full 0.1 s between shots has to pass here. With less, the next Fire would be
        // refused, the barrels would keep the flags of the previous shot and the tables would be
        // one shot out of step.
        gun.Update(0.1f);
        EXPECT_EQ(gun.GetBarrelParams(0).m_bVisibleAtLaunch, abBarrel0[iShot]) << "shot " << iShot + 1;
        EXPECT_EQ(gun.GetBarrelParams(0).m_bTrailAtLaunch, abBarrel0[iShot]) << "shot " << iShot + 1;
        EXPECT_EQ(gun.GetBarrelParams(1).m_bVisibleAtLaunch, abBarrel1[iShot]) << "shot " << iShot + 1;
        EXPECT_EQ(gun.GetBarrelParams(1).m_bTrailAtLaunch, abBarrel1[iShot]) << "shot " << iShot + 1;
    }
}

// The detail factor f spaces the barrels' smoke trails to every (5 x f)-th shot, barrel 1 put
// f x 5 / 2 shots ahead of barrel 0; the tracers keep every fifth shot whatever the factor.
TEST_F(CMachinegunWeaponTest, TheDetailFactorSpacesTheSmokeTrailsStaggeredOverTheBarrelsButNotTheTracers)
{
    struct SCase
    {
        int m_iFactor;
        std::vector<int> m_vTrails0; // the shots (1-based, of 80) whose barrel 0 trails smoke
        std::vector<int> m_vTrails1;
    };
    // Lists the shots from iFirst on in steps of iStep, ending at 80 because the firing loop below
    // also makes 80 shots. The two limits must stay equal, or the expected lists would name shots
    // that are never fired.
    const auto every = [](int iFirst, int iStep) {
        std::vector<int> v;
        for (int i = iFirst; i <= 80; i += iStep)
            v.push_back(i);
        return v;
    };
    // With factor 4 the period is 20 shots. Barrel 1 starts at 4 and gets a lead of 4 x 5 / 2 =
    // 10, so shot 6 brings it to 20. With factor 16 the period is 80 and the start 4 + 40 = 44, so
    // shot 36 is its one trail within 80 shots. With factor 1 the trails fall on the tracer shots
    // themselves.
    const SCase aCases[] = {
        {1, every(5, 5), every(1, 5)},
        {4, every(20, 20), every(6, 20)},
        {16, {80}, {36}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "factor " << c.m_iFactor);
        CTestTarget plane;
        CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
        gun.AddMountPoint(OrvexVector3f(0.0f, -1.0f, 0.0f), 0);
        gun.AddMountPoint(OrvexVector3f(0.0f, 1.0f, 0.0f), 0);
        // Set after both barrels are mounted and before the first shot, so that all 80 shots run
        // under the same period.
        gun.SetTrailPeriodFactor(c.m_iFactor);
        std::vector<int> vTrails[2];
        for (int iShot = 1; iShot <= 80; ++iShot)
        {
            gun.Fire();
            gun.Update(0.1f);
            for (int iBarrel = 0; iBarrel < 2; ++iBarrel)
            {
                if (gun.GetBarrelParams(iBarrel).m_bTrailAtLaunch)
                    vTrails[iBarrel].push_back(iShot);
                const int iTracerFrom = iBarrel == 0 ? 0 : 1; // barrel 1's counter starts at 4
                // Checked on each shot for each factor: barrel 1's tracers come on shots 1, 6, 11
                // and so on, barrel 0's on 5, 10, 15, whether or not that shot trails smoke.
                EXPECT_EQ(gun.GetBarrelParams(iBarrel).m_bVisibleAtLaunch, (iShot - iTracerFrom) % 5 == 0)
                    << "shot " << iShot << ", barrel " << iBarrel;
            }
        }
        EXPECT_EQ(vTrails[0], c.m_vTrails0);
        EXPECT_EQ(vTrails[1], c.m_vTrails1);
    }
}

// The kill camera's display flags reach every barrel of the shots that follow: with both set
// each bullet is shown and trails smoke; cleared, the tracer interval rules again.
TEST_F(CMachinegunWeaponTest, TheBulletDisplayFlagsShowEveryBulletOfTheShotsThatFollow)
{
    struct SCase
    {
        bool m_bShowBullets;
        bool m_bShowStreak;
    };
    // All four combinations, since a bullet may be shown without smoke and smoke may trail from a
    // bullet that is not shown.
    const SCase aCases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "bullets " << c.m_bShowBullets << ", streak " << c.m_bShowStreak);
        CTestTarget plane;
        CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
        gun.AddMountPoint(OrvexVector3f(0.0f, -1.0f, 0.0f), 0);
        gun.AddMountPoint(OrvexVector3f(0.0f, 1.0f, 0.0f), 0);
        static_cast<IWeapon&>(gun).SetBulletDisplay(c.m_bShowBullets, c.m_bShowStreak);
        // Shot 2 makes no tracer in either barrel.
        for (int iShot = 0; iShot < 2; ++iShot)
        {
            gun.Fire();
            gun.Update(0.1f);
        }
        for (int iBarrel = 0; iBarrel < 2; ++iBarrel)
        {
            // After two shots the counters stand at 2 and 6, neither a multiple of 5. The interval
            // alone would leave both flags false, so a true one can only come from the display
            // setting.
            EXPECT_EQ(gun.GetBarrelParams(iBarrel).m_bVisibleAtLaunch, c.m_bShowBullets) << "barrel " << iBarrel;
            EXPECT_EQ(gun.GetBarrelParams(iBarrel).m_bTrailAtLaunch, c.m_bShowStreak) << "barrel " << iBarrel;
        }
    }
}

TEST_F(CMachinegunWeaponTest, TracerCountersStartSpreadOverOneInterval)
{
    struct SCase
    {
        int m_iInterval;
        int m_iBarrels;
        std::vector<int> m_vCounters;
    };
    // The starts follow i x (interval - 1) / (barrels - 1) in whole numbers. For interval 9 and 4
    // barrels that is 0, 8 / 3 = 2, 16 / 3 = 5 and 24 / 3 = 8. A single barrel starts at 0, and
    // with interval 1 each barrel starts at its own number.
    const SCase aCases[] = {
        {5, 1, {0}}, {1, 1, {0}}, {1, 3, {0, 1, 2}}, {5, 2, {0, 4}}, {5, 3, {0, 2, 4}}, {9, 4, {0, 2, 5, 8}},
    };
    for (const SCase& c : aCases)
    {
        CTestTarget plane;
        CMachinegunWeapon gun(&plane, c.m_iInterval, 0.1f, -1.0f);
        for (int i = 0; i < c.m_iBarrels; ++i)
            gun.AddMountPoint(OrvexVector3f(0.0f, static_cast<float>(i), 0.0f), i);
        // Read only after the last barrel is mounted, because the spread depends on how many there
        // are: barrel 1 starts at 4 of two barrels but at 2 of three.
        for (int i = 0; i < c.m_iBarrels; ++i)
            EXPECT_EQ(gun.GetShotCounter(i), c.m_vCounters[i]) << "interval " << c.m_iInterval << ", barrel " << i;
    }
}

TEST_F(CMachinegunWeaponTest, TracerIntervalOneMakesEveryBulletATracer)
{
    CTestTarget plane;
    // With interval 1 any counter value is a multiple of the interval, so no shot is skipped.
    CMachinegunWeapon gun(&plane, 1, 0.1f, -1.0f);
    gun.AddMountPoint(OrvexVector3f(), 0);
    for (int i = 0; i < 3; ++i)
    {
        gun.Fire();
        gun.Update(0.2f);
        EXPECT_TRUE(gun.GetBarrelParams(0).m_bVisibleAtLaunch);
    }
}

TEST_F(CMachinegunWeaponTest, OnlyTheFirstBulletOfTheGunsLifeIsVisualOnly)
{
    CTestTarget plane;
    CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
    gun.AddMountPoint(OrvexVector3f(0.0f, -1.0f, 0.0f), 0);
    gun.AddMountPoint(OrvexVector3f(0.0f, 1.0f, 0.0f), 0);
    gun.Fire();
    // The flag falls on barrel 0 of the first Fire alone; barrel 1 of the same Fire already
    // launches an ordinary bullet. It belongs to the gun's life and not to a burst, so the second
    // Fire does not set it again.
    EXPECT_TRUE(gun.GetBarrelParams(0).m_bVisualOnly);
    EXPECT_FALSE(gun.GetBarrelParams(1).m_bVisualOnly);
    gun.Update(0.2f);
    gun.Fire();
    EXPECT_FALSE(gun.GetBarrelParams(0).m_bVisualOnly);
    EXPECT_FALSE(gun.GetBarrelParams(1).m_bVisualOnly);
}

TEST_F(CMachinegunWeaponTest, BarrelsAimAtTheFocusPointAheadWithOnlyPositiveSpreadAndStartTenToThirtyAhead)
{
    CTestTarget plane;
    // Away from the origin, so that a start position computed without the owner's position would
    // miss the range checked below.
    plane.Place(OrvexVector3f(100.0f, 200.0f, 300.0f));
    CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
    gun.AddMountPoint(OrvexVector3f(2.0f, -4.0f, 0.0f), 0);
    gun.AddMountPoint(OrvexVector3f(2.0f, 4.0f, 0.0f), 0);
    // Spread and start distance vary from shot to shot, so the limits are checked over 20 shots of
    // both barrels instead of on exact values.
    for (int iShot = 0; iShot < 20; ++iShot)
    {
        gun.Fire();
        gun.Update(0.2f);
        for (int i = 0; i < 2; ++i)
        {
            const SBulletParams& barrel = gun.GetBarrelParams(i);
            const OrvexVector3f vOffset(2.0f, i == 0 ? -4.0f : 4.0f, 0.0f);
            // direction = normalise(aim + spread - offset); spread in [0, 3] per axis.
            const float fLength = barrel.m_vDirection.Length();
            EXPECT_NEAR(fLength, 1.0f, 1e-5f);
            // The focus point of the barrel lies 400 ahead of the owner, shifted by at most 3 per axis.
            const OrvexVector3f vAimed = barrel.m_vDirection * (OrvexVector3f(400.0f, 0.0f, 0.0f) - vOffset).Length();
            const OrvexVector3f vSpread = vAimed + vOffset - OrvexVector3f(400.0f, 0.0f, 0.0f);
            EXPECT_GT(vSpread.y, -0.2f) << "spread offsets are only positive";
            EXPECT_LT(vSpread.y, 3.2f);
            EXPECT_GT(vSpread.z, -0.2f);
            EXPECT_LT(vSpread.z, 3.2f);
            // The start is measured from the barrel's mounted place, not from the owner's centre.
            const float fAhead = (barrel.m_vStartPosition - (plane.GetGlobalPosition() + vOffset)).Length();
            EXPECT_GE(fAhead, 10.0f - 1e-3f);
            EXPECT_LE(fAhead, 30.0f + 1e-3f);
        }
    }
}

TEST_F(CMachinegunWeaponTest, AFireWhileCoolingDownIsNoShot)
{
    CTestTarget plane;
    CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
    gun.AddMountPoint(OrvexVector3f(), 0);
    CMachinegunShotCounter counter;
    gun.GetFiredEvent().Bind(&counter, &CMachinegunShotCounter::OnFired);
    gun.Fire();
    // No time has passed since the shot before, so this is refused. The 0.05 s below is still only
    // half the cooldown, and the second 0.05 s completes the 0.1 s.
    gun.Fire();
    EXPECT_EQ(counter.m_iShots, 1);
    gun.Update(0.05f);
    gun.Fire();
    EXPECT_EQ(counter.m_iShots, 1);
    gun.Update(0.05f);
    gun.Fire();
    EXPECT_EQ(counter.m_iShots, 2);
}

TEST_F(CMachinegunWeaponTest, APlayersGunOverheatsLocksClicksEveryHalfSecondAndIsReleasedOnceCooled)
{
    CSoundRecord sounds;
    CTestTarget plane(EOT_PLANE, 1);
    // Heat applies only to a plane flown manually by a player; with another control kind the loop
    // below would run to its limit without locking.
    plane.m_iControl = IMachinegunOwner::ECOK_MANUAL;
    CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
    gun.AddMountPoint(OrvexVector3f(), 0);
    CMachinegunShotCounter counter;
    gun.GetFiredEvent().Bind(&counter, &CMachinegunShotCounter::OnFired);

    // Holding fire: each frame the update, then the fire.
    int iFrames = 0;
    // The limit of 100 frames, 10 s of fire against a time to lock of 3 s, turns a gun that never
    // locks into a failed assertion instead of an endless loop.
    while (!gun.IsOverheated() && iFrames < 100)
    {
        gun.Update(0.1f);
        gun.Fire();
        ++iFrames;
    }
    ASSERT_TRUE(gun.IsOverheated());
    EXPECT_GE(gun.GetHeat(), 3.0f - 1e-4f) << "the shot made at the threshold locks the gun";
    EXPECT_EQ(counter.m_iShots, iFrames) << "the shot that locks the gun still fires";
    EXPECT_EQ(sounds.CountOf("shots/gun overheat"), 1);

    // Further attempts: a click at most every 0.5 s, no shot.
    const int iShots = counter.m_iShots;
    // Ten attempts 0.1 s apart cover 1 s, which leaves room for two clicks at 0.5 s spacing. The
    // attempts neither fire nor repeat the overheat sound, which belongs to the moment of locking.
    for (int i = 0; i < 10; ++i)
    {
        gun.Update(0.1f);
        gun.Fire();
    }
    EXPECT_EQ(counter.m_iShots, iShots);
    EXPECT_EQ(sounds.CountOf("shots/gun locked"), 2) << "1 s of attempts";
    EXPECT_EQ(sounds.CountOf("shots/gun overheat"), 1);

    // Released once the heat is the lock time below the threshold; the heat is then 0.
    int iCooling = 0;
    // Only Update is called, so the gun cools without attempts to fire. With a time to lock of 3
    // and a lock time of 1, the release comes once the heat is down to 2, and it then drops to 0
    // at once.
    while (gun.IsOverheated() && iCooling < 100)
    {
        gun.Update(0.1f);
        ++iCooling;
    }
    EXPECT_FALSE(gun.IsOverheated());
    EXPECT_FLOAT_EQ(gun.GetHeat(), 0.0f);
    gun.Update(0.1f);
    gun.Fire();
    EXPECT_EQ(counter.m_iShots, iShots + 1);
}

TEST_F(CMachinegunWeaponTest, TheAINeverHeatsOrLocksAndPlaysNoSound)
{
    // Shared by all cases and checked after the loop, so a sound from any of them fails the test.
    CSoundRecord sounds;
    struct SCase
    {
        int32_t m_iPlayer;
        int m_iControl;
        int32_t m_eType;
    };
    // An AI plane; a player's plane flown by the AI override; a player's ground vehicle.
    const SCase aCases[] = {
        {0, IMachinegunOwner::ECOK_AI, EOT_PLANE},
        {1, IMachinegunOwner::ECOK_AI, EOT_PLANE},
        {1, IMachinegunOwner::ECOK_MANUAL, EOT_VEHICLE},
    };
    for (const SCase& c : aCases)
    {
        CTestTarget owner(c.m_eType, c.m_iPlayer);
        owner.m_iControl = c.m_iControl;
        CMachinegunWeapon gun(&owner, 5, 0.1f, -1.0f);
        gun.AddMountPoint(OrvexVector3f(), 0);
        CMachinegunShotCounter counter;
        gun.GetFiredEvent().Bind(&counter, &CMachinegunShotCounter::OnFired);
        // 100 frames of 0.1 s are 10 s of continuous fire, more than three times what locks a
        // manually flown player's gun. Each of the 100 calls must be a shot.
        for (int i = 0; i < 100; ++i)
        {
            gun.Update(0.1f);
            gun.Fire();
        }
        EXPECT_FALSE(gun.IsOverheated()) << "player " << c.m_iPlayer << ", control " << c.m_iControl;
        EXPECT_EQ(gun.GetHeat(), 0.0f);
        EXPECT_EQ(counter.m_iShots, 100);
        EXPECT_EQ(gun.GetControlKind(), c.m_eType == EOT_PLANE ? c.m_iControl : 0)
            << "an owner that is not a plane counts as the AI's";
    }
    EXPECT_TRUE(sounds.m_vEvents.empty());
}

TEST_F(CMachinegunWeaponTest, MountPointsBeyondFourteenAreIgnoredWithAReport)
{
    CTestTarget plane;
    CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
    // Fills the gun to its limit, the mount values running from 0 to 13, so that the next call is
    // the first one refused.
    for (int i = 0; i < CMachinegunWeapon::MAX_BARRELS; ++i)
        gun.AddMountPoint(OrvexVector3f(0.0f, static_cast<float>(i), 0.0f), i);
    CReportCapture reports;
    // A refused mount still returns a valid reference, that of the last accepted mount. Its value
    // is therefore 13 and not 99, and a caller must not take the return as proof that its barrel
    // was added.
    const SWeaponMountPoint& last = gun.AddMountPoint(OrvexVector3f(0.0f, 99.0f, 0.0f), 99);
    EXPECT_EQ(gun.GetMountPoints().GetCount(), CMachinegunWeapon::MAX_BARRELS);
    EXPECT_EQ(last.m_iValue, CMachinegunWeapon::MAX_BARRELS - 1);
    EXPECT_TRUE(reports.Contains("at most 14 barrels"));
    CMachinegunShotCounter counter;
    gun.GetFiredEvent().Bind(&counter, &CMachinegunShotCounter::OnFired);
    gun.Fire();
    EXPECT_EQ(counter.m_iShots, 1);
}

TEST_F(CMachinegunWeaponTest, BulletsTakeTheBarrelsInTurnAndEachFireStartsAgainAtBarrelZero)
{
    CTestTarget plane;
    CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
    for (int i = 0; i < 3; ++i)
        gun.AddMountPoint(OrvexVector3f(0.0f, static_cast<float>(i), 0.0f), i);
    gun.Fire();
    for (int i = 0; i < 3; ++i)
    {
        // The step comes before the read: right after Fire the first AdvanceBarrel selects barrel
        // 0, not barrel 1. After the third barrel the next step wraps back to 0. Comparing
        // addresses shows that the gun hands out the barrel's own parameters.
        gun.AdvanceBarrel();
        EXPECT_EQ(gun.GetBulletParams(), &gun.GetBarrelParams(i));
    }
    gun.AdvanceBarrel();
    EXPECT_EQ(gun.GetCurrentBarrel(), 0);
}

TEST_F(CMachinegunWeaponTest, TheFocusIsMeasuredEveryQuarterSecondAndTheSecondPlayersGunsAnEighthLater)
{
    CTestObjectAccess objects;
    CHitTestManager hitTests(&objects);
    CTestWorld world;
    hitTests.SetWorld(&world);
    CTestTarget first(EOT_PLANE, 1);
    first.m_iControl = IMachinegunOwner::ECOK_MANUAL;
    CTestTarget second(EOT_PLANE, 2);
    second.m_iControl = IMachinegunOwner::ECOK_MANUAL;
    CMachinegunWeapon gunOne(&first, 5, 0.1f, -1.0f);
    CMachinegunWeapon gunTwo(&second, 5, 0.1f, -1.0f);
    EXPECT_FLOAT_EQ(gunOne.GetFocusRefreshTimer(), 0.0f);
    // The offset is half the 0.25 s period, so the two players' guns do not trace in the same
    // frame.
    EXPECT_FLOAT_EQ(gunTwo.GetFocusRefreshTimer(), 0.125f);
    std::vector<int> vOne;
    std::vector<int> vTwo;
    for (int iFrame = 0; iFrame < 8; ++iFrame)
    {
        // Both guns trace through the one world, so the counter is read before each Update to tell
        // whose trace it was.
        const int iBefore = world.m_iTraces;
        // The frame is a quarter of the period and a power of two, so the timers reach 0 exactly,
        // with no rounding. A measure falls every 4 frames: on 0 and 4 for the first gun, and on 2
        // and 6 for the second, whose 0.125 s take two frames to run out.
        gunOne.Update(0.0625f);
        if (world.m_iTraces != iBefore)
            vOne.push_back(iFrame);
        const int iMiddle = world.m_iTraces;
        gunTwo.Update(0.0625f);
        if (world.m_iTraces != iMiddle)
            vTwo.push_back(iFrame);
    }
    EXPECT_EQ(vOne, (std::vector<int>{0, 4}));
    EXPECT_EQ(vTwo, (std::vector<int>{2, 6}));
}

TEST_F(CMachinegunWeaponTest, TheFocusTakesTheNearestHitAndPlanesNearTheNoseLineWithinOneHundredToTheMaximum)
{
    CTestObjectAccess objects;
    CHitTestManager hitTests(&objects);
    CTestWorld world;
    hitTests.SetWorld(&world);
    CTestTarget player(EOT_PLANE, 1);
    player.m_iControl = IMachinegunOwner::ECOK_MANUAL;
    player.Place(OrvexVector3f());
    // The gun's own plane is among the objects as well. It lies on the line at distance 0, so if
    // it counted, the result would be the minimum of 100 and the first case could not give 400.
    objects.Add(&player);
    CTestTarget near(EOT_PLANE, 0);
    objects.Add(&near);
    struct SCase
    {
        bool m_bWorldHit;
        float m_fWorld;
        OrvexVector3f m_vPlane;
        float m_fTarget;
    };
    const SCase aCases[] = {
        {false, 0.0f, OrvexVector3f(5000.0f, 0.0f, 0.0f), 400.0f},   // nothing within reach
        {true, 250.0f, OrvexVector3f(5000.0f, 0.0f, 0.0f), 250.0f},  // the ground
        {true, 250.0f, OrvexVector3f(200.0f, 20.0f, 0.0f), 200.99751f}, // a plane 20 from the line: its distance
        {true, 250.0f, OrvexVector3f(200.0f, 30.0f, 0.0f), 250.0f},  // 30 from the line
        {false, 0.0f, OrvexVector3f(-150.0f, 0.0f, 0.0f), 150.0f},   // behind: the line, not the half-line
        {true, 40.0f, OrvexVector3f(5000.0f, 0.0f, 0.0f), 100.0f},   // never nearer than 100
    };
    for (const SCase& c : aCases)
    {
        world.m_bHit = c.m_bWorldHit;
        world.m_fDistance = c.m_fWorld;
        near.Place(c.m_vPlane);
        // A new gun for each case, because its refresh timer starts at 0 and its first Update
        // measures. An older gun would keep the previous case's result until its quarter second
        // was over.
        CMachinegunWeapon gun(&player, 5, 0.1f, -1.0f);
        gun.Update(0.01f);
        EXPECT_FLOAT_EQ(gun.GetTargetFocusDistance(), c.m_fTarget) << "plane at " << c.m_vPlane.x << ", " << c.m_vPlane.y;
    }
}

TEST_F(CMachinegunWeaponTest, TheAIOverrideFiresAHotGunWithoutLockingIt)
{
    CSoundRecord sounds;
    CTestTarget plane(EOT_PLANE, 1);
    plane.m_iControl = IMachinegunOwner::ECOK_MANUAL;
    CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
    gun.AddMountPoint(OrvexVector3f(), 0);
    CMachinegunShotCounter counter;
    gun.GetFiredEvent().Bind(&counter, &CMachinegunShotCounter::OnFired);
    for (int i = 0; i < 100; ++i)
    {
        gun.Update(0.1f);
        // Leaves the loop between Update and Fire, with the heat at the threshold but the gun not
        // yet locked: the lock is made by the Fire that follows. Firing here would end the state
        // the test needs.
        if (gun.GetHeat() >= gun.GetTimeToLock())
            break;
        gun.Fire();
    }
    ASSERT_GE(gun.GetHeat(), gun.GetTimeToLock());
    const int iShots = counter.m_iShots;
    // Changed on the owner after the gun was built; the gun must follow the control kind of the
    // moment, not the one it started with.
    plane.m_iControl = IMachinegunOwner::ECOK_AI;
    gun.Fire();
    EXPECT_EQ(counter.m_iShots, iShots + 1);
    EXPECT_FALSE(gun.IsOverheated());
    EXPECT_EQ(sounds.CountOf("shots/gun overheat"), 0);
}

namespace
{
// A plane whose cockpit holds a crosshair and whose manual controller is a given player's.
class CCrosshairPlane : public CTestTarget
{
public:
    using CTestTarget::CTestTarget;
    void GetLookValue(float& fX, float& fY) const override
    {
        fX = m_fLookX;
        fY = m_fLookY;
    }
    // Counts from 0, so player 0 belongs to screen viewport 1 and player 1 to viewport 2.
    int GetManualPlayerIndex() const override { return m_iManualPlayer; }

    float m_fLookX = 0.0f;
    float m_fLookY = 0.0f;
    int m_iManualPlayer = 0;
};

// Two players' views side by side: screen 1's camera 10 behind the origin looking along +x,
// screen 2's 10 to the south looking along +y, both 90 degrees wide and high.
class CMachinegunCrosshairTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        // The window is opened before the engine is created and closed after the engine is torn
        // down.
        VisHeadlessWindow::Open(config, 0);
        CreateEngine();
        m_pRender = GetOrvexEngine()->GetRenderManager();
        m_pRender->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
        ASSERT_EQ(m_pRender->GetScreenViewportCount(), 3);
        const float fRightAngle = 1.5707964f;
        m_FirstView.SetFieldOfView(fRightAngle, fRightAngle);
        m_FirstView.SetGlobalPosition(OrvexVector3f(-10.0f, 0.0f, 3.0f));
        m_SecondView.SetFieldOfView(fRightAngle, fRightAngle);
        m_SecondView.SetGlobalPosition(OrvexVector3f(0.0f, -10.0f, 3.0f));
        // The first column is the viewing direction, here +y, the third is up. The first view
        // needs no orientation, as a camera looks along +x by default.
        m_SecondView.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(
            OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f)));
        m_pRender->GetScreenViewport(1)->m_pCamera = &m_FirstView;
        m_pRender->GetScreenViewport(2)->m_pCamera = &m_SecondView;
        m_Plane.Place(OrvexVector3f());
        m_Plane.m_iControl = IMachinegunOwner::ECOK_MANUAL;
        // The swing of the aim takes its time from here and not from the argument of Update.
        // TearDown sets it back to 0 so that later tests do not inherit it.
        CGlobalData::GetInstance()->m_session.m_frameTime = 0.125f;
    }
    void TearDown() override
    {
        CGlobalData::GetInstance()->m_session.m_frameTime = 0.0f;
        // The cameras are members of this fixture while the viewports belong to the render
        // manager, so the pointers are cleared while the manager still exists.
        m_pRender->GetScreenViewport(1)->m_pCamera = nullptr;
        m_pRender->GetScreenViewport(2)->m_pCamera = nullptr;
        CEngineFixture::TearDown();
        VisHeadlessWindow::Close();
    }

    static void ExpectDirection(const OrvexVector3f& vGot, const OrvexVector3f& vWanted, const char* szWhat)
    {
        EXPECT_NEAR(vGot.x, vWanted.x, 1e-4f) << szWhat;
        EXPECT_NEAR(vGot.y, vWanted.y, 1e-4f) << szWhat;
        EXPECT_NEAR(vGot.z, vWanted.z, 1e-4f) << szWhat;
    }

    CGunTuning m_Tuning;
    CRenderManager* m_pRender = nullptr;
    CCamera m_FirstView;
    CCamera m_SecondView;
    CCrosshairPlane m_Plane{EOT_PLANE, 1};
};
} // namespace

// In the crosshair mode (controller mode 2) the gun aims from the owner toward the point 300
// along the ray through the crosshair of its manual player's screen: the look value 1 puts the
// ray on the view's edge. Without that mode, a screen or a plane it aims along the nose.
TEST_F(CMachinegunCrosshairTest, TheAimRunsThroughTheCrosshairOfTheManualPlayersScreen)
{
    const OrvexVector3f vNose(1.0f, 0.0f, 0.0f);
    struct SCase
    {
        const char* m_szName;
        int32_t m_eOwnerType;
        int m_iMode;
        int m_iManualPlayer;
        float m_fLookX;
        float m_fLookY;
        OrvexVector3f m_vAim;
    };
    // Look x of 1 turns the first player's aim toward -y and 0.5 turns the second's toward +x,
    // each being the right-hand side of its view. A negative look y raises the aim. Player 2 would
    // need viewport 3, but the split layout has only viewports 0 to 2, so that gun falls back to
    // the nose.
    const SCase aCases[] = {
        {"first player at the right edge", EOT_PLANE, 2, 0, 1.0f, 0.0f, {0.72316345f, -0.69060788f, -0.00976667f}},
        {"second player, right and up", EOT_PLANE, 2, 1, 0.5f, -0.5f, {0.39888863f, 0.83034639f, 0.38911790f}},
        {"no third screen", EOT_PLANE, 2, 2, 0.5f, -0.5f, vNose},
        {"steering mode", EOT_PLANE, 1, 0, 1.0f, 0.0f, vNose},
        {"a vehicle's gun", EOT_VEHICLE, 2, 0, 1.0f, 0.0f, vNose},
    };
    for (const SCase& c : aCases)
    {
        CCrosshairPlane owner(c.m_eOwnerType, 1);
        owner.Place(OrvexVector3f());
        owner.m_iControl = IMachinegunOwner::ECOK_MANUAL;
        owner.m_iManualPlayer = c.m_iManualPlayer;
        owner.m_fLookX = c.m_fLookX;
        owner.m_fLookY = c.m_fLookY;
        CMachinegunWeapon gun(&owner, 5, 0.1f, -1.0f);
        gun.SetControllerSetup(0, c.m_iMode);
        ExpectDirection(gun.GetAimDirection(), c.m_vAim, c.m_szName);
        // The aim point lies the focus distance (400) along it.
        ExpectDirection(gun.GetAimPoint() * (1.0f / 400.0f), c.m_vAim, c.m_szName);
    }
}

// A manual player's hidden gun fires toward the crosshair; shown (an outside view), or flown
// split, it fires along the nose. Shown, the aim swings to the nose over 0.5 s of frame time
// with a smooth start and end, and hidden again it swings back.
TEST_F(CMachinegunCrosshairTest, TheGunFiresTowardTheCrosshairAndSwingsToTheNoseWhileShown)
{
    const OrvexVector3f vNose(1.0f, 0.0f, 0.0f);
    const OrvexVector3f vCrosshair(0.72316345f, -0.69060788f, -0.00976667f);
    m_Plane.m_fLookX = 1.0f;
    CMachinegunWeapon gun(&m_Plane, 5, 0.1f, -1.0f);
    gun.AddMountPoint(OrvexVector3f(), 0);
    // Without spread the barrel's direction can be compared exactly; the barrel also sits at the
    // owner's centre, so it points just where the aim does.
    gun.SetSpread(0.0f);
    gun.SetControllerSetup(0, 2);
    gun.Update(0.1f);
    gun.Fire();
    ExpectDirection(gun.GetBarrelParams(0).m_vDirection, vCrosshair, "hidden");

    m_Plane.m_iControl = IMachinegunOwner::ECOK_SPLIT;
    gun.Update(0.1f);
    gun.Fire();
    ExpectDirection(gun.GetBarrelParams(0).m_vDirection, vNose, "split");
    // Split, the aim started its swing to the nose; manual and hidden it swings back at once.
    m_Plane.m_iControl = IMachinegunOwner::ECOK_MANUAL;
    gun.Update(0.1f);
    ExpectDirection(gun.GetAimPoint() * (1.0f / 400.0f), vCrosshair, "back at the crosshair");

    // Shown: the blend time rises by the frame's 0.125 s; the factor is (2 x time - 1) squared.
    gun.SetVisible(true);
    // Blend times 0.125, 0.25, 0.375 and 0.5 give 0.75, 0.5, 0.25 and 0, squared. The fifth entry
    // repeats 0 because the time stops at 0.5; going on to 0.625 would turn the aim back toward
    // the crosshair.
    const float afFactors[] = {0.5625f, 0.25f, 0.0625f, 0.0f, 0.0f};
    for (float fFactor : afFactors)
    {
        gun.Update(0.1f);
        // The blend is a straight line between two directions and is not normalised, so the aim
        // point comes nearer on the way: at factor 0.5625 its length is about 0.93, some 372 ahead
        // instead of 400.
        const OrvexVector3f vBlend = vNose + (vCrosshair - vNose) * fFactor;
        ExpectDirection(gun.GetAimPoint() * (1.0f / 400.0f), vBlend, "swinging to the nose");
        gun.Fire();
        ExpectDirection(gun.GetBarrelParams(0).m_vDirection, vNose, "a shown gun fires along the nose");
    }
    gun.SetVisible(false);
    gun.Update(0.1f);
    // One hidden frame takes the blend time from 0.5 down to 0.375, and (0.75 - 1) squared is
    // 0.0625. The way back starts from where the swing stood and does not jump.
    ExpectDirection(gun.GetAimPoint() * (1.0f / 400.0f), vNose + (vCrosshair - vNose) * 0.0625f, "swinging back");
}

// Seen from the nose, the player's barrels move: those near the middle 3 below the nose,
// the others 4 further out to their side; from any other view they stay where they are mounted.
TEST_F(CMachinegunWeaponTest, TheNoseViewMovesTheBarrelsDownOrOutward)
{
    struct SCase
    {
        OrvexVector3f m_vMount;
        bool m_bNoseView;
        OrvexVector3f m_vOffset;
    };
    // For a barrel near the middle the height becomes -3 whatever it was: 1 turns into -3, not
    // into -2. The outer ones keep their height and move by 4 on y, from 2 to 6 or from -2 to -6.
    // Here 0.9 to the side still counts as the middle and 2 does not.
    const SCase aCases[] = {{{2.0f, 0.5f, 1.0f}, true, {2.0f, 0.5f, -3.0f}},
                            {{2.0f, -0.9f, 1.0f}, true, {2.0f, -0.9f, -3.0f}},
                            {{2.0f, 2.0f, 1.0f}, true, {2.0f, 6.0f, 1.0f}},
                            {{2.0f, -2.0f, 1.0f}, true, {2.0f, -6.0f, 1.0f}},
                            {{2.0f, 2.0f, 1.0f}, false, {2.0f, 2.0f, 1.0f}},
                            {{2.0f, 0.5f, 1.0f}, false, {2.0f, 0.5f, 1.0f}}};
    for (const SCase& c : aCases)
    {
        CTestTarget plane(EOT_PLANE, 1);
        plane.Place(OrvexVector3f(100.0f, 0.0f, 0.0f));
        plane.m_iControl = IMachinegunOwner::ECOK_MANUAL;
        plane.m_bNoseView = c.m_bNoseView;
        CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
        gun.AddMountPoint(c.m_vMount, 0);
        gun.SetSpread(0.0f);
        gun.Fire();
        // The barrel aims from its place at the focus point 400 ahead of the plane, and its
        // bullet starts on that line.
        const SBulletParams& barrel = gun.GetBarrelParams(0);
        const OrvexVector3f vToFocus = OrvexVector3f(400.0f, 0.0f, 0.0f) - c.m_vOffset;
        const OrvexVector3f vWanted = vToFocus * (1.0f / vToFocus.Length());
        EXPECT_NEAR(barrel.m_vDirection.x, vWanted.x, 1e-5f) << c.m_vMount.y << (c.m_bNoseView ? " nose" : "");
        EXPECT_NEAR(barrel.m_vDirection.y, vWanted.y, 1e-5f) << c.m_vMount.y << (c.m_bNoseView ? " nose" : "");
        EXPECT_NEAR(barrel.m_vDirection.z, vWanted.z, 1e-5f) << c.m_vMount.y << (c.m_bNoseView ? " nose" : "");
        // The start lies a varying distance ahead, so only the line is checked: the cross product
        // with the wanted direction is zero when both are parallel, whatever that distance is.
        const OrvexVector3f vAhead = barrel.m_vStartPosition - plane.GetGlobalPosition() - c.m_vOffset;
        EXPECT_NEAR(vAhead.Cross(vWanted).Length(), 0.0f, 1e-3f);
    }
}

// A player's focus distance follows the measured one smoothly, closing 1 - e^-dt of the gap each
// update; an AI-flown gun keeps its distance.
TEST_F(CMachinegunWeaponTest, TheFocusDistanceClosesOnTheMeasuredOneSmoothly)
{
    CTestObjectAccess objects;
    CHitTestManager hitTests(&objects);
    CTestWorld world;
    world.m_bHit = true;
    world.m_fDistance = 250.0f;
    hitTests.SetWorld(&world);
    for (int iControl : {IMachinegunOwner::ECOK_MANUAL, IMachinegunOwner::ECOK_AI})
    {
        CTestTarget player(EOT_PLANE, 1);
        player.Place(OrvexVector3f());
        player.m_iControl = iControl;
        CMachinegunWeapon gun(&player, 5, 0.1f, -1.0f);
        // This step still closes on the initial 400, so the distance does not move yet; the 250 is
        // measured only after it and takes effect from the second update.
        gun.Update(0.5f);
        ASSERT_FLOAT_EQ(gun.GetTargetFocusDistance(), 250.0f) << "measured at the first update";
        EXPECT_FLOAT_EQ(gun.GetFocusDistance(), 400.0f) << "the measure comes after the step";
        gun.Update(0.5f);
        // 1 - e^-0.5 is about 0.393, so the first real step closes about 59 of the gap of 150 and
        // leaves the focus near 341. The AI's gun measures 250 as well but stays at 400.
        const float fAfterOne = iControl == IMachinegunOwner::ECOK_AI ? 400.0f : 400.0f - 150.0f * (1.0f - std::exp(-0.5f));
        EXPECT_NEAR(gun.GetFocusDistance(), fAfterOne, 1e-3f) << "control " << iControl;
        EXPECT_NEAR(gun.GetAimPoint().x, fAfterOne, 1e-3f) << "the aim point lies at the focus";
        // Forty more steps shrink the gap to 150 x e^-20.5, far below the tolerance of 0.01.
        for (int i = 0; i < 40; ++i)
            gun.Update(0.5f);
        EXPECT_NEAR(gun.GetFocusDistance(), iControl == IMachinegunOwner::ECOK_AI ? 400.0f : 250.0f, 0.01f);
    }
}
