#include "Game/Objects/Weapons/MachinegunWeapon.h"

#include "Tests/Game/Objects/Weapons/WeaponsTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace WeaponsTest;

namespace
{
// Counts the shots the fired event announces.
class CMachinegunShotCounter
{
public:
    void OnFired(IWeapon*) { ++m_iShots; }
    int m_iShots = 0;
};

class CMachinegunWeaponTest : public ::testing::Test
{
protected:
    CGunTuning m_Tuning;
};

void MachinegunAmmoRecord(IWeapon::SWeaponAmmoChangeDesc* pChange);
std::vector<int> g_vMachinegunAmmoDeltas;
void MachinegunAmmoRecord(IWeapon::SWeaponAmmoChangeDesc* pChange) { g_vMachinegunAmmoDeltas.push_back(pChange->m_iDelta); }

class CMachinegunAmmoListener
{
public:
    void OnAmmo(IWeapon::SWeaponAmmoChangeDesc* pChange) { MachinegunAmmoRecord(pChange); }
};
} // namespace

TEST_F(CMachinegunWeaponTest, TakesItsDescriptionFromTheTuningAndADamageOtherThanMinusOneReplacesTheBallisticDamage)
{
    CTestTarget plane;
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
    gun.GetAmmoChangedEvent().Bind(&listener, &CMachinegunAmmoListener::OnAmmo);
    g_vMachinegunAmmoDeltas.clear();
    struct SCase
    {
        bool m_bSet;
        int m_iValue;
        int m_iAmmo;
        int m_iDelta;
    };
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
        ASSERT_FALSE(g_vMachinegunAmmoDeltas.empty());
        EXPECT_EQ(g_vMachinegunAmmoDeltas.back(), c.m_iDelta) << (c.m_bSet ? "SetAmmo " : "AddAmmo ") << c.m_iValue;
    }
    EXPECT_EQ(g_vMachinegunAmmoDeltas.size(), std::size(aCases)) << "every change notifies, also one of 0";
}

TEST_F(CMachinegunWeaponTest, TwoBarrelsWithTracerIntervalFiveTakeTurnsMakingTracers)
{
    CTestTarget plane;
    CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
    gun.AddMountPoint(OrvexVector3f(0.0f, -1.0f, 0.0f), 0);
    gun.AddMountPoint(OrvexVector3f(0.0f, 1.0f, 0.0f), 0);
    EXPECT_EQ(gun.GetShotCounter(0), 0);
    EXPECT_EQ(gun.GetShotCounter(1), 4);
    // Shot n: barrel 0 makes a tracer when n is a multiple of 5, barrel 1 when n + 4 is.
    const bool abBarrel0[] = {false, false, false, false, true, false, false, false, false, true};
    const bool abBarrel1[] = {true, false, false, false, false, true, false, false, false, false};
    for (int iShot = 0; iShot < 10; ++iShot)
    {
        gun.Fire();
        gun.Update(0.1f);
        EXPECT_EQ(gun.GetBarrelParams(0).m_bVisibleAtLaunch, abBarrel0[iShot]) << "shot " << iShot + 1;
        EXPECT_EQ(gun.GetBarrelParams(0).m_bTrailAtLaunch, abBarrel0[iShot]) << "shot " << iShot + 1;
        EXPECT_EQ(gun.GetBarrelParams(1).m_bVisibleAtLaunch, abBarrel1[iShot]) << "shot " << iShot + 1;
        EXPECT_EQ(gun.GetBarrelParams(1).m_bTrailAtLaunch, abBarrel1[iShot]) << "shot " << iShot + 1;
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
    const SCase aCases[] = {
        {5, 1, {0}}, {1, 1, {0}}, {1, 3, {0, 1, 2}}, {5, 2, {0, 4}}, {5, 3, {0, 2, 4}}, {9, 4, {0, 2, 5, 8}},
    };
    for (const SCase& c : aCases)
    {
        CTestTarget plane;
        CMachinegunWeapon gun(&plane, c.m_iInterval, 0.1f, -1.0f);
        for (int i = 0; i < c.m_iBarrels; ++i)
            gun.AddMountPoint(OrvexVector3f(0.0f, static_cast<float>(i), 0.0f), i);
        for (int i = 0; i < c.m_iBarrels; ++i)
            EXPECT_EQ(gun.GetShotCounter(i), c.m_vCounters[i]) << "interval " << c.m_iInterval << ", barrel " << i;
    }
}

TEST_F(CMachinegunWeaponTest, TracerIntervalOneMakesEveryBulletATracer)
{
    CTestTarget plane;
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
    plane.Place(OrvexVector3f(100.0f, 200.0f, 300.0f));
    CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
    gun.AddMountPoint(OrvexVector3f(2.0f, -4.0f, 0.0f), 0);
    gun.AddMountPoint(OrvexVector3f(2.0f, 4.0f, 0.0f), 0);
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
    plane.m_iControl = IMachinegunOwner::ECOK_MANUAL;
    CMachinegunWeapon gun(&plane, 5, 0.1f, -1.0f);
    gun.AddMountPoint(OrvexVector3f(), 0);
    CMachinegunShotCounter counter;
    gun.GetFiredEvent().Bind(&counter, &CMachinegunShotCounter::OnFired);

    // Holding fire: each frame the update, then the fire.
    int iFrames = 0;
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
    for (int i = 0; i < CMachinegunWeapon::MAX_BARRELS; ++i)
        gun.AddMountPoint(OrvexVector3f(0.0f, static_cast<float>(i), 0.0f), i);
    CReportCapture reports;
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
    EXPECT_FLOAT_EQ(gunTwo.GetFocusRefreshTimer(), 0.125f);
    std::vector<int> vOne;
    std::vector<int> vTwo;
    for (int iFrame = 0; iFrame < 8; ++iFrame)
    {
        const int iBefore = world.m_iTraces;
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
        if (gun.GetHeat() >= gun.GetTimeToLock())
            break;
        gun.Fire();
    }
    ASSERT_GE(gun.GetHeat(), gun.GetTimeToLock());
    const int iShots = counter.m_iShots;
    plane.m_iControl = IMachinegunOwner::ECOK_AI;
    gun.Fire();
    EXPECT_EQ(counter.m_iShots, iShots + 1);
    EXPECT_FALSE(gun.IsOverheated());
    EXPECT_EQ(sounds.CountOf("shots/gun overheat"), 0);
}
