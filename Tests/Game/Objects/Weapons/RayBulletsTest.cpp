/*
 * Tests rounds that settle their target with a ray at launch and apply the hit later, when their
 * shortened lifetime runs out. A test weapon supplies the launch parameters, and the fixture holds
 * the shooter, targets, world and hit-test manager that the ray is answered from. A typical test
 * launches a bullet, reads its hit result and lifetime, then steps Update by hand and watches the
 * target's health. The last two tests follow smoke ribbons instead: lent at launch, drawn while
 * the bullet flies, faded in their pool and lent again. The impact sound timer and the trail state
 * are static, so they are shared by all the bullets and have to be set up before use.
 */
#include "Game/Objects/Weapons/RayBullets.h"

#include "Game/Objects/Weapons/BaseWeapon.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/World/Trails/TrailManagers.h"
#include "Game/World/Trails/VaporTrail.h"
#include "Tests/Game/Objects/Weapons/WeaponsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using namespace WeaponsTest;

namespace
{
// A turret gun or a machine gun's description, aimed along +x from the origin.
class CRayTestWeapon : public CBaseWeapon
{
public:
    // The speed of 1000 turns distances into hit times: a target 200 units away is reached in 0.2
    // s. The 2 s lifetime gives an unobstructed round 2000 units, far beyond the targets placed
    // here.
    CRayTestWeapon(CInteractiveObject* pOwner, int iWeaponType, int iBulletType) : CBaseWeapon(pOwner)
    {
        m_iWeaponType = iWeaponType;
        m_BulletParams.m_iBulletType = iBulletType;
        m_BulletParams.m_fLifeTime = 2.0f;
        m_BulletParams.m_fSpeed = 1000.0f;
        m_BulletParams.m_fDamage = 10.0f;
        m_BulletParams.m_vDirection = OrvexVector3f(1.0f, 0.0f, 0.0f);
    }
    void Fire() override {}
    void Update(float) override {}
    // Changes must be made before Launch, because the bullet takes its values from here at that
    // moment.
    SBulletParams& Params() { return m_BulletParams; }
};

class CRayBulletsTest : public ::testing::Test
{
protected:
    // The manager receives the address of m_Objects, which is declared before it and is therefore
    // already constructed.
    CRayBulletsTest() : m_HitTests(&m_Objects)
    {
        m_HitTests.SetWorld(&m_World);
        m_HitTests.SetSphereMultipliers(1.0f, 1.0f, 1.0f);
        m_Shooter.Place(OrvexVector3f());
        m_Objects.Add(&m_Shooter);
        // The timer is static and would otherwise carry time over from rounds flown in an earlier
        // test.
        CRayMachineGunBullet::SetImpactSoundTimer(0.0f);
    }

    // Player 0, the default, stands for an AI. The returned reference stays valid when more
    // targets are added, since the vector owns pointers and the targets themselves do not move.
    CTestTarget& AddTarget(const OrvexVector3f& vPosition, int32_t iPlayer = 0)
    {
        m_Targets.emplace_back(new CTestTarget(EOT_PLANE, iPlayer));
        CTestTarget& target = *m_Targets.back();
        target.Place(vPosition);
        target.AddPart(OrvexVector3f(), 4.0f);
        m_Objects.Add(&target);
        return target;
    }

    CGunTuning m_Tuning;
    CTestObjectAccess m_Objects;
    CTestWorld m_World;
    CHitTestManager m_HitTests;
    CTestTarget m_Shooter{EOT_PLANE, 0};
    std::vector<std::unique_ptr<CTestTarget>> m_Targets;
};
} // namespace

// Each fixed turret type is checked against the one bullet kind it must give, and the two minigame
// turrets against the set of kinds they draw from.
TEST(CTurretBulletKindTest, TurretTypesGiveTheirGunsBulletKind)
{
    struct SCase
    {
        int m_iTurret;
        std::set<int> m_Kinds;
    };
    // The last two rows lie outside the range of turret types, one past the end and one below
    // zero, and both must fall back to kind 6.
    const SCase aCases[] = {
        {ENG_HE111_Top, {0}},         {ENG_HE111Des_Bottom, {0}},     {JAP_Yamato_Turret02, {25}},
        {JAP_Akagi_Turret01, {7}},    {USA_Princeton_Turret_Hi, {19}}, {USA_Washington_T_HI, {22}},
        {USA_YorkTown_Turret02_Hi, {27}}, {GER_Flak38D_Turret, {13}},  {ENG_Crusader3AA_Turret, {12}},
        {GER_PanzerFlak_Turret, {39}}, {ITA_Cavour_Turret05, {37}},    {JAP_Cruiser01_Turret02, {32}},
        {ENG_Minigame_Bofors_Turret, {46}}, {JAP_Akagi_Turret03, {9}}, {Moffet_Turret_C, {48}},
        {ENG_Halifax_Tail_Turret, {6}}, {JAP_Soryu_Turret02, {6}},     {TURRET_TYPES_COUNT, {6}},
        {-1, {6}},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(c.m_Kinds.count(GetTurretBulletType(c.m_iTurret)), 1u) << "turret " << c.m_iTurret;
    // Pins the number of turret types, so that adding one fails here and the table above gets
    // looked at again.
    EXPECT_EQ(TURRET_TYPES_COUNT, 81);
    std::set<int> flak;
    std::set<int> m45;
    // With three kinds to draw from, 200 calls make it practically impossible for an even draw to
    // miss one. The comparison of whole sets below also fails if a kind outside the three turns
    // up.
    for (int i = 0; i < 200; ++i)
    {
        flak.insert(GetTurretBulletType(GER_Minigame_Flak38_Turret));
        m45.insert(GetTurretBulletType(USA_Minigame_M45_Turret));
    }
    EXPECT_EQ(flak, (std::set<int>{40, 41, 42})) << "drawn anew at each call";
    EXPECT_EQ(m45, (std::set<int>{43, 44, 45}));
}

TEST_F(CRayBulletsTest, ATurretBulletTestsItsOwnRayAndHitsWhenItsTimeRunsOut)
{
    CTestTarget& target = AddTarget(OrvexVector3f(200.0f, 0.0f, 0.0f));
    CRayTestWeapon weapon(&m_Shooter, EWT_GUN, 12);
    CRayTurretBullet bullet(12);
    bullet.Launch(&weapon);
    EXPECT_EQ(bullet.GetHitTestResult().m_pTarget, &target);
    // Launch has cut the weapon's 2 s to the flight time of the hit: 200 units / 1000 units a
    // second = 0.2 s. The distance counts to the part's centre; the 4 given to AddPart does not
    // shorten it.
    EXPECT_FLOAT_EQ(bullet.GetLifeTime(), 0.2f);
    const float fHealth = target.GetConstPhysicalState()[0].m_fHealth;
    bullet.Update(0.1f);
    // Half the flight time has passed, so the target is already known but must still be undamaged.
    EXPECT_FLOAT_EQ(target.GetConstPhysicalState()[0].m_fHealth, fHealth);
    EXPECT_NEAR(bullet.GetGlobalPosition().x, 100.0f, 1e-3f) << "flies along its ray";
    // As floats, 0.2 is exactly twice 0.1, so this second step brings the remaining time down to
    // zero and the hit falls due.
    bullet.Update(0.1f);
    EXPECT_FLOAT_EQ(target.GetConstPhysicalState()[0].m_fHealth, fHealth - 10.0f);
    EXPECT_LE(bullet.GetLifeTime(), 0.0f);
    EXPECT_EQ(bullet.GetHitTestResult().m_pTarget, nullptr) << "the hit is applied once";
}

TEST_F(CRayBulletsTest, AVisualOnlyTurretShotTouchesNothing)
{
    CTestTarget& target = AddTarget(OrvexVector3f(200.0f, 0.0f, 0.0f));
    CRayTestWeapon weapon(&m_Shooter, EWT_GUN, 12);
    // Set before Launch, so that no ray is tested and the lifetime keeps its full 2 s rather than
    // being cut to 0.2 s.
    weapon.Params().m_bVisualOnly = true;
    CRayTurretBullet bullet(12);
    bullet.Launch(&weapon);
    EXPECT_EQ(bullet.GetHitTestResult().m_pTarget, nullptr);
    EXPECT_FLOAT_EQ(bullet.GetLifeTime(), 2.0f);
    // 25 steps of 0.1 s make 2.5 s, which outlasts the lifetime and carries the round past the
    // target, so a late hit would show up as well.
    for (int i = 0; i < 25; ++i)
        bullet.Update(0.1f);
    EXPECT_FLOAT_EQ(target.GetConstPhysicalState()[0].m_fHealth, 1000.0f);
}

// The target is chosen at launch, but for a player's plane the position counts again when the hit
// falls due. Moving the plane between those two moments imitates a dodge.
TEST_F(CRayBulletsTest, APlayersPlaneThatDodgedTakesNoDamageButTheBulletStillEnds)
{
    CTestTarget& player = AddTarget(OrvexVector3f(200.0f, 0.0f, 0.0f), 1);
    CRayTestWeapon weapon(&m_Shooter, EWT_GUN, 12);
    struct SCase
    {
        OrvexVector3f m_vThen;
        bool m_bDamaged;
    };
    // The first row leaves the plane where it was and it is damaged; the second moves it 60 units
    // sideways, well off the ray.
    const SCase aCases[] = {{OrvexVector3f(200.0f, 0.0f, 0.0f), true}, {OrvexVector3f(200.0f, 60.0f, 0.0f), false}};
    for (const SCase& c : aCases)
    {
        // Both cases share one plane, so it goes back onto the ray before the launch, and its
        // health is read afresh because the first case has already lowered it.
        player.Place(OrvexVector3f(200.0f, 0.0f, 0.0f));
        const float fHealth = player.GetConstPhysicalState()[0].m_fHealth;
        CRayTurretBullet bullet(12);
        bullet.Launch(&weapon);
        ASSERT_EQ(bullet.GetHitTestResult().m_pTarget, &player);
        player.Place(c.m_vThen);
        bullet.Update(0.1f);
        bullet.Update(0.1f);
        EXPECT_EQ(player.GetConstPhysicalState()[0].m_fHealth < fHealth, c.m_bDamaged) << "moved to y " << c.m_vThen.y;
        // A dodge cancels the damage and not the end of the round: its lifetime was cut to 0.2 s
        // at launch and is used up either way.
        EXPECT_LE(bullet.GetLifeTime(), 0.0f);
    }
}

TEST_F(CRayBulletsTest, AnAIMachineGunRoundNeverShownStillHitsOnTime)
{
    CTestTarget& target = AddTarget(OrvexVector3f(100.0f, 0.0f, 0.0f));
    // A turret gun position firing machine-gun rounds: the round tests its own ray.
    CRayTestWeapon weapon(&m_Shooter, EWT_GUN, 0);
    CRayMachineGunBullet bullet;
    bullet.Launch(&weapon);
    // The round is not active even straight after launch, yet it has a target and a hit time. Hit
    // handling must therefore not depend on IsActive.
    EXPECT_FALSE(bullet.IsActive());
    ASSERT_EQ(bullet.GetHitTestResult().m_pTarget, &target);
    // 100 units at 1000 units a second, so the single update below is enough to deliver the 10
    // damage, from 1000 to 990.
    EXPECT_FLOAT_EQ(bullet.GetLifeTime(), 0.1f);
    bullet.Update(0.1f);
    EXPECT_FLOAT_EQ(target.GetConstPhysicalState()[0].m_fHealth, 990.0f);
    EXPECT_FALSE(bullet.IsActive());
}

TEST_F(CRayBulletsTest, ImpactSoundsWaitUntilTheLiveRoundsHaveAddedAQuarterSecond)
{
    CSoundRecord sounds;
    m_Shooter.SetCheckTurretBulletsWithStaticMeshes(true);
    // The test world is told to report a hit 50 units along the ray. That is 0.05 s of flight, so
    // one update of 0.1 s ends the round.
    m_World.m_bHit = true;
    m_World.m_fDistance = 50.0f;
    CRayTestWeapon weapon(&m_Shooter, EWT_GUN, 0);
    weapon.Params().m_vStartPosition = OrvexVector3f(0.0f, 0.0f, 100.0f);
    weapon.Params().m_vDirection = OrvexVector3f(0.6f, 0.0f, -0.8f);
    // Launches and finishes one round that strikes the ground. These rounds must add nothing to
    // the timer: if their 0.1 s counted, the first impact and the two flying steps would make 0.3
    // s, and the second impact would already sound.
    const auto impact = [&]() {
        CRayMachineGunBullet bullet;
        bullet.Launch(&weapon);
        EXPECT_TRUE(bullet.GetHitTestResult().m_bGroundHit);
        bullet.Update(0.1f);
        EXPECT_LE(bullet.GetLifeTime(), 0.0f) << "ends at its hit time";
    };
    const int iGround = 0;
    impact();
    EXPECT_EQ(sounds.CountOf("bullet hits/small, ground"), iGround) << "the timer starts at 0";

    // A round flying on its own adds its time.
    CRayTestWeapon quiet(&m_Shooter, EWT_GUN, 0);
    // Visual only, so the world's scripted hit does not end this round and it can go on adding
    // time between impacts.
    quiet.Params().m_bVisualOnly = true;
    CRayMachineGunBullet flying;
    flying.Launch(&quiet);
    flying.Update(0.1f);
    flying.Update(0.1f);
    impact();
    EXPECT_EQ(sounds.CountOf("bullet hits/small, ground"), 0) << "0.2 s is not enough";
    // The third step brings the total to 0.3 s, past the quarter second, so the next impact sounds
    // and sets the timer back to 0.
    flying.Update(0.1f);
    impact();
    EXPECT_EQ(sounds.CountOf("bullet hits/small, ground"), 1);
    EXPECT_FLOAT_EQ(CRayMachineGunBullet::GetImpactSoundTimer(), 0.0f);
    impact();
    EXPECT_EQ(sounds.CountOf("bullet hits/small, ground"), 1) << "silent again until the timer has grown";
}

TEST_F(CRayBulletsTest, ARoundLaunchedTwiceTakesTheSecondWeaponsDescriptionWithItsDamageMultiplier)
{
    CRayTestWeapon first(&m_Shooter, EWT_GUN, 12);
    first.Params().m_bVisualOnly = true;
    first.Params().m_fDamage = 4.0f;
    CRayTestWeapon second(&m_Shooter, EWT_GUN, 12);
    second.Params().m_bVisualOnly = true;
    second.Params().m_fDamage = 6.0f;
    second.Params().m_fLifeTime = 3.0f;
    second.SetDamageMultiplier(2.5f);
    CRayTurretBullet bullet(12);
    bullet.Launch(&first);
    // The same bullet object is launched again after this, as a reused one would be; nothing of
    // the first weapon's 4 damage or 2 s may remain.
    bullet.Deactivate();
    bullet.Launch(&second);
    EXPECT_EQ(bullet.GetWeapon(), &second);
    // 6 damage times the multiplier of 2.5. The product belongs to the bullet alone, so launching
    // again from the same weapon does not multiply twice.
    EXPECT_FLOAT_EQ(bullet.GetDamage(), 15.0f);
    EXPECT_FLOAT_EQ(bullet.GetLifeTime(), 3.0f);
    EXPECT_FLOAT_EQ(second.Params().m_fDamage, 6.0f) << "the weapon's description is unchanged";
    EXPECT_TRUE(bullet.IsFlying());
    EXPECT_EQ(bullet.GetBulletType(), 12);
}

// A machine-gun round of a gun position tests its own ray against the planes, and for a
// player's also against the buildings; a turret round against the planes only.
TEST_F(CRayBulletsTest, APlayersGunPositionRoundAlsoTestsTheBuildings)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_iShooterPlayer;
        bool m_bTurretRound;
        int32_t m_eTargetType;
        bool m_bHit;
    };
    const SCase aCases[] = {{"player's round on a building", 1, false, EOT_BUILDING, true},
                            {"AI's round on a building", 0, false, EOT_BUILDING, false},
                            {"player's round on a truck", 1, false, EOT_VEHICLE, false},
                            {"player's turret round on a building", 1, true, EOT_BUILDING, false},
                            {"AI's round on a plane", 0, false, EOT_PLANE, true}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        // Every case builds its own object list and manager, so a target from an earlier row
        // cannot lie on the ray. The target is registered in this list alone, so the expected hits
        // depend on the launch consulting this local manager and not the fixture's.
        CTestObjectAccess objects;
        CHitTestManager hitTests(&objects);
        hitTests.SetWorld(&m_World);
        CTestTarget shooter(EOT_PLANE, c.m_iShooterPlayer);
        shooter.Place(OrvexVector3f());
        objects.Add(&shooter);
        CTestTarget target(c.m_eTargetType, 0);
        target.Place(OrvexVector3f(100.0f, 0.0f, 0.0f));
        target.AddPart(OrvexVector3f(), 4.0f);
        objects.Add(&target);
        CRayTestWeapon weapon(&shooter, EWT_GUN, c.m_bTurretRound ? 12 : 0);
        CRayMachineGunBullet round;
        CRayTurretBullet turretRound(12);
        // Both rounds exist but one is launched. The cast gives the two branches a common type,
        // which the conditional operator could not find between two sibling classes.
        IBullet& bullet = c.m_bTurretRound ? static_cast<IBullet&>(turretRound) : round;
        bullet.Launch(&weapon);
        const SHitTestResult& result = c.m_bTurretRound ? turretRound.GetHitTestResult() : round.GetHitTestResult();
        EXPECT_EQ(result.m_pTarget, c.m_bHit ? &target : nullptr);
    }
}

namespace
{
// A bullet kind and its pool of smoke ribbons, as the world makes them.
struct STracerCase
{
    const char* m_szWhat;
    // Also decides which manager the spare ribbon is handed back to.
    int m_iWeaponType;
    // The caller owns the new bullet.
    std::function<IBullet*()> m_MakeBullet;
    // Casts down without a check, so it must be given a bullet from the same case's m_MakeBullet.
    // Null means that the bullet has no ribbon.
    std::function<CVaporTrail*(IBullet*)> m_TrailOf;
    // Returns null once the pool has nothing left to lend, which is what ends the loop that
    // empties it.
    std::function<CVaporTrail*()> m_Borrow;
    std::function<void(float)> m_FadePool;
};

// Steps the bullet and the trails' geometry as a frame does.
void FlyFrames(IBullet* pBullet, int iFrames)
{
    // The bullet moves first, so that the trail geometry is built from its position in the same
    // frame. Six frames make 0.12 s of flight.
    for (int i = 0; i < iFrames; ++i)
    {
        pBullet->Update(0.02f);
        CVaporTrail::StaticUpdate();
    }
}

// Whether any station of the ribbon, the newest on, shows.
bool RibbonShows(const CVaporTrail& trail)
{
    for (int k = 0; k < CVaporTrail::STATIONS; ++k)
        if (trail.GetStationAlpha(k) > 0)
            return true;
    return false;
}
} // namespace

TEST_F(CRayBulletsTest, ATracerRibbonTakenBackFromThePoolStartsAfreshAndShows)
{
    // The managers below lend trails, so the shared trail state is set up before they are created.
    CVaporTrail::StaticInit();
    CBulletSmokeManager bulletSmoke;
    CTurretBulletSmokeManager turretSmoke;
    const STracerCase cases[] = {
        {"machine-gun round", EWT_MACHINEGUN, [] { return static_cast<IBullet*>(new CRayMachineGunBullet()); },
         [](IBullet* p) { return static_cast<CRayMachineGunBullet*>(p)->GetTrail(); },
         [] { return CBulletSmokeManager::GetTrailFromPool(); }, [&](float dt) { bulletSmoke.Update(dt); }},
        {"turret round", EWT_GUN, [] { return static_cast<IBullet*>(new CRayTurretBullet(12)); },
         [](IBullet* p) {
             auto* pBullet = static_cast<CRayTurretBullet*>(p);
             return pBullet->GetTrailCount() > 0 ? pBullet->GetTrail(0) : nullptr;
         },
         [] { return CTurretBulletSmokeManager::GetTrailFromPool(); }, [&](float dt) { turretSmoke.Update(dt); }},
    };
    for (const STracerCase& c : cases)
    {
        // Every ribbon lent but one, handed back and freed at once: each bullet of the kind
        // takes that one.
        std::vector<CVaporTrail*> held;
        while (CVaporTrail* pHeld = c.m_Borrow())
            held.push_back(pHeld);
        ASSERT_FALSE(held.empty()) << c.m_szWhat;
        CVaporTrail* pOnly = held.back();
        // A ribbon that is already fully transparent has nothing to fade, so a single pool update
        // frees it.
        pOnly->m_fOpacity = 0.0f;
        if (c.m_iWeaponType == EWT_MACHINEGUN)
            CBulletSmokeManager::ReturnTrailToPool(pOnly);
        else
            CTurretBulletSmokeManager::ReturnTrailToPool(pOnly);
        c.m_FadePool(0.1f);

        CRayTestWeapon weapon(&m_Shooter, c.m_iWeaponType, 12);
        weapon.Params().m_bTrailAtLaunch = true;
        weapon.Params().m_bVisibleAtLaunch = true;
        weapon.Params().m_bVisualOnly = true;
        // The second shot is the real check: its ribbon comes back with detached stations from the
        // first fade, and the launch must have cleared them for the count to be 0 again.
        for (int iShot = 0; iShot < 2; ++iShot)
        {
            std::unique_ptr<IBullet> pBullet(c.m_MakeBullet());
            pBullet->Launch(&weapon);
            CVaporTrail* pTrail = c.m_TrailOf(pBullet.get());
            ASSERT_EQ(pTrail, pOnly) << c.m_szWhat;
            pTrail->m_fOpacity = 1.0f; // the terrain's smoke look
            FlyFrames(pBullet.get(), 6);
            EXPECT_EQ(pTrail->GetDetachedCount(), 0) << c.m_szWhat << ", shot " << iShot;
            EXPECT_TRUE(RibbonShows(*pTrail)) << c.m_szWhat << ", shot " << iShot;
            EXPECT_TRUE(pTrail->HasShownSinceLent()) << c.m_szWhat << ", shot " << iShot;
            // The bullet ends; its ribbon fades out in the pool, adding stations where the bullet
            // was last seen, and is free again.
            pBullet->Deactivate();
            // The pool needs repeated updates to fade the ribbon. The limit of 40 steps, or 4 s,
            // turns a ribbon that is never freed into a failed assertion instead of an endless
            // loop.
            for (int i = 0; i < 40 && pTrail->m_bActive; ++i)
            {
                c.m_FadePool(0.1f);
                CVaporTrail::StaticUpdate();
            }
            // The next shot depends on this: the other ribbons are still held, so a busy one would
            // leave the pool with nothing to lend.
            ASSERT_FALSE(pTrail->m_bActive) << c.m_szWhat;
            EXPECT_GT(pTrail->GetDetachedCount(), 0) << c.m_szWhat << ": faded without its bullet";
        }
    }
    CVaporTrail::StaticShutdown();
}

// The run's count of ribbons that drew nothing leaves out the bullets that hit before their
// ribbon had two stations of its own: those have nothing to draw. A bullet that flew shows.
TEST_F(CRayBulletsTest, ARibbonFreedBeforeTwoStationsOfItsBulletIsNotCountedAsDark)
{
    CVaporTrail::StaticInit();
    CBulletSmokeManager bulletSmoke;
    CRayTestWeapon weapon(&m_Shooter, EWT_MACHINEGUN, 12);
    weapon.Params().m_bTrailAtLaunch = true;
    weapon.Params().m_bVisibleAtLaunch = true;
    weapon.Params().m_bVisualOnly = true;
    // Six frames give the ribbon stations of its own to show; zero frames stand for a bullet that
    // ends as soon as it is launched.
    for (int iFrames : {6, 0})
    {
        SCOPED_TRACE(iFrames);
        std::unique_ptr<CRayMachineGunBullet> pBullet(new CRayMachineGunBullet());
        pBullet->Launch(&weapon);
        CVaporTrail* pTrail = pBullet->GetTrail();
        ASSERT_NE(pTrail, nullptr);
        pTrail->m_fOpacity = 1.0f;
        FlyFrames(pBullet.get(), iFrames);
        pBullet->Deactivate();
        for (int i = 0; i < 40 && pTrail->m_bActive; ++i)
        {
            bulletSmoke.Update(0.1f);
            CVaporTrail::StaticUpdate();
        }
        ASSERT_FALSE(pTrail->m_bActive);
    }
    // One lending per pass of the loop. The counts are static, so these exact figures hold only if
    // they stand at zero when the test begins.
    EXPECT_EQ(CVaporTrail::GetLendingCount(), 2);
    EXPECT_EQ(CVaporTrail::GetShortLendingCount(), 1) << "the bullet that never flew";
    EXPECT_EQ(CVaporTrail::GetDarkLendingCount(), 0);
    CVaporTrail::StaticShutdown();
}
