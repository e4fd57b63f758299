/*
 * Checks how a bullet factory turns a weapon's fired event into live bullets, ages and retires
 * them, and reuses them from pools. Each test binds the factory's Fire to a weapon's fired event,
 * fires, then drives time by hand through Update, so life times and step lengths decide what is
 * live, pooled or hit at each check. Machine-gun rounds also go through hit tests against the
 * registered objects: the target is chosen at the shot and the damage lands later. The registered
 * bullet creators and the physics data are shared by the whole program, not owned by one factory.
 */
#include "Game/Objects/Weapons/BulletFabric.h"

#include "Game/Objects/Weapons/BaseWeapon.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Tests/Game/Objects/Weapons/WeaponsTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace WeaponsTest;

namespace
{
// A weapon of any kind with any bullet kind, its description aimed along +x.
class CFabricTestWeapon : public CBaseWeapon
{
public:
    CFabricTestWeapon(CInteractiveObject* pOwner, int iWeaponType, int iBulletType) : CBaseWeapon(pOwner)
    {
        m_iWeaponType = iWeaponType;
        m_BulletParams.m_iBulletType = iBulletType;
        m_BulletParams.m_fLifeTime = 1.0f;
        m_BulletParams.m_fSpeed = 100.0f;
        m_BulletParams.m_vDirection = OrvexVector3f(1.0f, 0.0f, 0.0f);
        m_BulletParams.m_bVisualOnly = true;
    }
    // Raises the event with no rate of fire, ammunition or readiness check, so a test can launch
    // several bullets within the same instant.
    void Fire() override { m_FiredEvent.Call(this); }
    void Update(float) override {}
};

// A bullet whose life the test sets, recording its updates in a shared list.
class CFabricTestBullet : public CBaseBullet
{
public:
    explicit CFabricTestBullet(int iKind) : CBaseBullet(iKind) {}
    void UpdateBullet(float) override { s_vUpdated.push_back(this); }
    void OnHit(ICollisionallObject3dInterface::SCollisionInfo*) override {}
    // One list for every bullet of this class, in the order they were updated. It must be cleared
    // before each pass that is checked, or the earlier pass's entries stay in it. The pointers are
    // not owned.
    static inline std::vector<IBullet*> s_vUpdated;
};

IBullet* CreateFabricTestBullet(int iKind) { return new CFabricTestBullet(iKind); }

class CBulletFabricTest : public ::testing::Test
{
protected:
    CBulletFabricTest() : m_HitTests(&m_Objects)
    {
        m_HitTests.SetWorld(&m_World);
        m_Shooter.Place(OrvexVector3f());
        m_Objects.Add(&m_Shooter);
        CRayMachineGunBullet::SetImpactSoundTimer(0.0f);
    }

    CGunTuning m_Tuning;
    CTestObjectAccess m_Objects;
    CTestWorld m_World;
    // Takes the address of m_Objects, so it is declared after it: members are built in declaration
    // order and destroyed in reverse.
    CHitTestManager m_HitTests;
    CTestTarget m_Shooter{EOT_PLANE, 1};
};
} // namespace

// A machine gun launches one bullet per mount point, while the other weapon kinds launch one
// however many mounts they have. Kind 48 is accepted; 49, -1 and 1000 launch nothing and are
// reported.
TEST_F(CBulletFabricTest, TheBurstSizeFollowsTheWeaponKind)
{
    struct SCase
    {
        int m_iWeaponType;
        int m_iBulletType;
        int m_iMounts;
        int m_iFired;
        bool m_bReported;
    };
    const SCase aCases[] = {
        {EWT_MACHINEGUN, 0, 4, 4, false},
        {EWT_MACHINEGUN, 0, 1, 1, false},
        {EWT_GUN, 6, 4, 1, false},
        {EWT_GUN, 0, 3, 1, false},   // a bomber's gun position fires machine-gun rounds one at a time
        {EWT_GUN, 48, 1, 1, false},
        {EWT_BOMB, 1, 2, 1, false},  // one bomb per release
        {EWT_FLAK, 4, 1, 1, false},
        {EWT_GUN, 49, 1, 0, true},   // a weapon that never described its bullet
        {EWT_GUN, -1, 1, 0, true},
        {EWT_GUN, 1000, 1, 0, true},
    };
    for (const SCase& c : aCases)
    {
        CBulletFabric fabric;
        CFabricTestWeapon weapon(&m_Shooter, c.m_iWeaponType, c.m_iBulletType);
        for (int i = 0; i < c.m_iMounts; ++i)
            weapon.AddMountPoint(OrvexVector3f(0.0f, static_cast<float>(i), 0.0f), i);
        weapon.GetFiredEvent().Bind(&fabric, &CBulletFabric::Fire);
        // Made anew for each case just before the shot, so a report from an earlier case cannot
        // satisfy this one.
        CReportCapture reports;
        weapon.Fire();
        EXPECT_EQ(fabric.GetLiveCount(), c.m_iFired) << "weapon " << c.m_iWeaponType << ", bullet " << c.m_iBulletType;
        // A dropped shot does not count as fired: for bullet kind 49 both counts stay 0.
        EXPECT_EQ(fabric.GetFiredCount(), c.m_iFired);
        EXPECT_EQ(reports.Contains("shot dropped"), c.m_bReported) << "weapon " << c.m_iWeaponType << ", bullet " << c.m_iBulletType;
        for (int i = 0; i < fabric.GetLiveCount(); ++i)
            EXPECT_EQ(fabric.GetLive(i)->GetBulletType(), c.m_iBulletType);
    }
}

TEST_F(CBulletFabricTest, ABulletIsRetiredAtTheNextUpdateAndTheBulletMovedIntoItsPlaceIsUpdatedInTheSamePass)
{
    // Creators are registered for the class, not for one factory, so the one in use for kind 7 is
    // kept here and registered again after the inner block, when the factory and its test bullets
    // are gone.
    CBulletFabric::BulletCreator pSaved = CBulletFabric::GetBulletCreator(7);
    CBulletFabric::RegisterBulletKind(7, &CreateFabricTestBullet);
    {
        CBulletFabric fabric;
        CFabricTestWeapon weapon(&m_Shooter, EWT_GUN, 7);
        weapon.GetFiredEvent().Bind(&fabric, &CBulletFabric::Fire);
        for (int i = 0; i < 3; ++i)
            weapon.Fire();
        ASSERT_EQ(fabric.GetLiveCount(), 3);
        // The pointers are taken now because retiring a bullet changes which one stands at an
        // index.
        IBullet* pFirst = fabric.GetLive(0);
        IBullet* pLast = fabric.GetLive(2);
        // The other two keep the weapon's 1 s. After one step of 0.1 this one is at about -0.05
        // and the others at 0.9, so only this one is due at the second step.
        pFirst->SetLifeTime(0.05f);

        CFabricTestBullet::s_vUpdated.clear();
        fabric.Update(0.1f);
        EXPECT_EQ(CFabricTestBullet::s_vUpdated.size(), 3u) << "a life time running out still updates that frame";
        EXPECT_EQ(fabric.GetLiveCount(), 3);
        EXPECT_LT(pFirst->GetLifeTime(), 0.0f);

        CFabricTestBullet::s_vUpdated.clear();
        fabric.Update(0.1f);
        EXPECT_EQ(fabric.GetLiveCount(), 2);
        EXPECT_EQ(fabric.GetLive(0), pLast) << "the last bullet takes the freed place";
        // Checks the order as well as the members: the moved bullet is updated first, at index 0,
        // then the one at index 1. A loop that stepped on after the removal would skip the moved
        // bullet for a frame.
        EXPECT_EQ(CFabricTestBullet::s_vUpdated, (std::vector<IBullet*>{pLast, fabric.GetLive(1)}));
        EXPECT_EQ(fabric.GetPooledCount(7), 1);
        EXPECT_FALSE(pFirst->IsFlying());
        EXPECT_EQ(pFirst->GetWeapon(), nullptr) << "a pooled bullet has no weapon";
        EXPECT_FALSE(pFirst->IsActive());
    }
    CBulletFabric::RegisterBulletKind(7, pSaved);
}

TEST_F(CBulletFabricTest, PoolsAreRecycledWithoutMakingNewBullets)
{
    CBulletFabric fabric;
    CFabricTestWeapon weapon(&m_Shooter, EWT_GUN, 6);
    weapon.GetFiredEvent().Bind(&fabric, &CBulletFabric::Fire);
    weapon.Fire();
    IBullet* pBullet = fabric.GetLive(0);
    EXPECT_EQ(pBullet->GetModel(), fabric.GetModel(6)) << "a new bullet shows its kind's model";
    // The life is 1 s: after eleven steps of 0.1 it is below zero whatever the rounding, and the
    // twelfth step retires the bullet at the latest.
    for (int i = 0; i < 12; ++i)
        fabric.Update(0.1f);
    ASSERT_EQ(fabric.GetLiveCount(), 0);
    EXPECT_EQ(fabric.GetPooledCount(6), 1);
    weapon.Fire();
    EXPECT_EQ(fabric.GetLive(0), pBullet) << "the same object again";
    EXPECT_EQ(fabric.GetCreatedCount(), 1);
    // Sends the live bullet back to its pool at once, with life left and without an update.
    fabric.ReleaseAll();
    EXPECT_EQ(fabric.GetLiveCount(), 0);
    EXPECT_EQ(fabric.GetPooledCount(6), 1);
    EXPECT_FALSE(pBullet->IsActive());
}

TEST_F(CBulletFabricTest, OnlyGrowthAfterTheWarmUpCounts)
{
    CBulletFabric fabric;
    CFabricTestWeapon weapon(&m_Shooter, EWT_GUN, 6);
    weapon.GetFiredEvent().Bind(&fabric, &CBulletFabric::Fire);
    // Eight rounds of one second's life, retired before the warm-up ends.
    for (int i = 0; i < 8; ++i)
        weapon.Fire();
    // Two steps are needed: the first takes the life from 1 to about -0.1, the second finds it run
    // out and retires the bullets.
    fabric.Update(1.1f);
    fabric.Update(0.1f);
    ASSERT_EQ(fabric.GetLiveCount(), 0);
    // This step alone lasts the whole warm-up, so the eight bullets made so far do not count as
    // growth. None is live, so it ages nothing.
    fabric.Update(CBulletFabric::WARM_UP_TIME);
    EXPECT_EQ(fabric.GetGrowthAfterWarmUp(), 0);
    for (int i = 0; i < 8; ++i)
        weapon.Fire();
    fabric.Update(1.1f);
    fabric.Update(0.1f);
    EXPECT_EQ(fabric.GetGrowthAfterWarmUp(), 0) << "the pool serves as many as before";
    // No update comes between the shots, so all nine must be live at once, and the eight pooled
    // bullets cannot serve the last.
    for (int i = 0; i < 9; ++i)
        weapon.Fire();
    EXPECT_GT(fabric.GetGrowthAfterWarmUp(), 0) << "one more than ever before";
}

TEST_F(CBulletFabricTest, ABurstFromAPlaneStrikesTheNearestPlaneAndDamagesThePartWhenTheTimeToTargetRunsOut)
{
    CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    // Set for every difficulty, so the expected damage does not depend on which one is current.
    for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
    {
        physics.m_aFireReduction[d].m_fFriendlyFire = 0.5f;
        physics.m_aPlayer[d].m_fMGDamageMultiplier = 2.0f;
    }
    // The shooter, a player of the allies, flies along +x; its damage is scaled by 1.5.
    m_Shooter.m_iControl = IMachinegunOwner::ECOK_MANUAL;
    m_Shooter.GetDesc().m_eConflictSide = ECS_ALLIED;
    m_Shooter.SetDamageMultiplier(1.5f);
    // An allied plane crosses the line of fire at 100 along +y, met at (300, 0, 0); another one
    // further along the line stays untouched.
    CTestTarget crossing(EOT_PLANE, 0);
    crossing.GetDesc().m_eConflictSide = ECS_ALLIED;
    // At 100 the plane covers about 27 to 29 while the rounds fly, from y = -30 to between -3 and
    // -1, where its body of size 4 reaches the barrels' lines at y = -0.5 and 0.5. Tested where it
    // stands now, it would be missed by some 30 units.
    crossing.Place(OrvexVector3f(300.0f, -30.0f, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f));
    crossing.m_fSpeed = 100.0f;
    // Added before the body, so the part expected to be hit is not the first one. It sits 8 above
    // the rays and must keep its full health.
    const int iWing = crossing.AddPart(OrvexVector3f(0.0f, 0.0f, 8.0f), 2.0f);
    const int iBody = crossing.AddPart(OrvexVector3f(), 4.0f);
    m_Objects.Add(&crossing);
    CTestTarget beyond(EOT_PLANE, 0);
    beyond.Place(OrvexVector3f(600.0f, 0.0f, 0.0f));
    beyond.AddPart(OrvexVector3f(), 4.0f);
    m_Objects.Add(&beyond);

    CBulletFabric fabric;
    CMachinegunWeapon gun(&m_Shooter, 5, 0.1f, -1.0f);
    gun.AddMountPoint(OrvexVector3f(0.0f, -0.5f, 0.0f), 0);
    gun.AddMountPoint(OrvexVector3f(0.0f, 0.5f, 0.0f), 1);
    // Without spread both rays run straight along +x, leaving the random start as the only
    // variation the bounds below must allow for.
    gun.SetSpread(0.0f);
    gun.GetFiredEvent().Bind(&fabric, &CBulletFabric::Fire);
    gun.Fire();
    ASSERT_EQ(fabric.GetLiveCount(), 2);
    // The hits are counted at the shot, before any update; only the damage waits for the bullets'
    // life to run out.
    EXPECT_EQ(fabric.GetHitCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        CRayMachineGunBullet* pBullet = dynamic_cast<CRayMachineGunBullet*>(fabric.GetLive(i));
        ASSERT_NE(pBullet, nullptr);
        EXPECT_EQ(pBullet->GetHitTestResult().m_pTarget, &crossing);
        EXPECT_EQ(pBullet->GetHitTestResult().m_iPartIndex, iBody);
        // Rays start 10 to 30 ahead of the barrels, 30 +- 0.5 beside the crossing plane: the
        // strike comes after 0.27 to 0.29 s, wherever the random start falls.
        const float fDistance = (crossing.GetGlobalPosition() - pBullet->GetParams().m_vStartPosition).Length();
        EXPECT_NEAR(pBullet->GetLifeTime(), fDistance / 1000.0f, 1e-4f) << "the bullet ends where it strikes";
        // Starting 30 ahead leaves 270 along x and starting 10 ahead leaves 290; the barrels at
        // 0.5 to either side make the sideways offset 29.5 to 30.5. The distance is thus about
        // 271.6 to 291.6, with 0.01 for rounding.
        EXPECT_GT(fDistance, std::sqrt(270.0f * 270.0f + 29.5f * 29.5f) - 0.01f);
        EXPECT_LT(fDistance, std::sqrt(290.0f * 290.0f + 30.5f * 30.5f) + 0.01f);
    }
    const float fHealth = crossing.GetConstPhysicalState()[iBody].m_fHealth;
    for (int i = 0; i < 2; ++i)
        fabric.Update(0.1f);
    EXPECT_FLOAT_EQ(crossing.GetConstPhysicalState()[iBody].m_fHealth, fHealth) << "not yet arrived";
    // The third step brings the time to 0.3 s, past both life times of 0.27 to 0.29 s, so both
    // rounds do their damage in this one update.
    fabric.Update(0.1f);
    // 10 per round x 0.5 (same side) x 2 (a player's machine gun) x 1.5 (the shooter's multiplier).
    EXPECT_FLOAT_EQ(crossing.GetConstPhysicalState()[iBody].m_fHealth, fHealth - 2.0f * 15.0f);
    EXPECT_FLOAT_EQ(crossing.GetConstPhysicalState()[iWing].m_fHealth, 1000.0f);
    EXPECT_FLOAT_EQ(beyond.GetConstPhysicalState()[0].m_fHealth, 1000.0f);
    fabric.Update(0.1f);
    EXPECT_EQ(fabric.GetLiveCount(), 0) << "both retired the frame after their hit";
    EXPECT_EQ(fabric.GetPooledCount(0), 2);
}

// A machine-gun burst is tested against every kind of object for a player's plane, against the
// planes only for the AI's, and never against a plane behind the shooter's nose, even when the
// rays fly that way.
TEST_F(CBulletFabricTest, APlayersBurstTestsEveryObjectAnAIsOnlyThePlanesAndNeitherAPlaneBehindTheNose)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_iShooterPlayer;
        // False turns the shooter to face -x while the weapon still fires along +x, which puts the
        // target behind the nose yet on the rays' line.
        bool m_bFacingAlongTheRays;
        int32_t m_eTargetType;
        bool m_bHit;
    };
    const SCase aCases[] = {{"player on a truck", 1, true, EOT_VEHICLE, true},
                            {"AI on a truck", 0, true, EOT_VEHICLE, false},
                            {"player on a building", 2, true, EOT_BUILDING, true},
                            {"AI on a building", 0, true, EOT_BUILDING, false},
                            {"AI on a plane", 0, true, EOT_PLANE, true},
                            {"player on a plane behind the nose", 1, false, EOT_PLANE, false},
                            {"AI on a plane behind the nose", 0, false, EOT_PLANE, false},
                            {"player on a truck behind the nose", 1, false, EOT_VEHICLE, true}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        // Each case has its own object list, so the fixture's shooter and earlier targets take no
        // part.
        CTestObjectAccess objects;
        CHitTestManager hitTests(&objects);
        hitTests.SetWorld(&m_World);
        CTestTarget shooter(EOT_PLANE, c.m_iShooterPlayer);
        shooter.Place(OrvexVector3f(), OrvexVector3f(c.m_bFacingAlongTheRays ? 1.0f : -1.0f, 0.0f, 0.0f));
        objects.Add(&shooter);
        // On the rays' line (+x from the origin), 50 ahead.
        CTestTarget target(c.m_eTargetType, 0);
        // Rays start 10 to 30 ahead of the barrel, so at 50, with a part of size 4, the target
        // lies beyond every possible start.
        target.Place(OrvexVector3f(50.0f, 0.0f, 0.0f));
        target.AddPart(OrvexVector3f(), 4.0f);
        objects.Add(&target);
        CBulletFabric fabric;
        // The test weapon serves here because its direction is fixed at +x whichever way its owner
        // faces.
        CFabricTestWeapon gun(&shooter, EWT_MACHINEGUN, 0);
        gun.AddMountPoint(OrvexVector3f(), 0);
        gun.GetFiredEvent().Bind(&fabric, &CBulletFabric::Fire);
        gun.Fire();
        // The bullet is launched whether or not its ray found a target; a miss shows only in the
        // null target and the hit count.
        ASSERT_EQ(fabric.GetLiveCount(), 1);
        auto* pBullet = dynamic_cast<CRayMachineGunBullet*>(fabric.GetLive(0));
        ASSERT_NE(pBullet, nullptr);
        EXPECT_EQ(pBullet->GetHitTestResult().m_pTarget, c.m_bHit ? &target : nullptr);
        EXPECT_EQ(fabric.GetHitCount(), c.m_bHit ? 1 : 0);
    }
}
