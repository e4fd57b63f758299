// Parts and damage: a part's arithmetic of health and armour, regeneration, destruction by a
// critical part or by the total, every path that changes hit points with its multipliers and
// the order of its events, and the health the HUD shows.
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Collisions/Obb3dObject.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Support/ParamName.h"

#include <gtest/gtest.h>

#include <memory>

using namespace GameObjectsTest;

namespace
{
// The damage is given to one fresh part, and m_fHealth and m_fArmour are what must be left
// afterwards. The immortal flag belongs to the object that owns the part, not to the part.
struct SPartDamageCase
{
    const char* m_szName;
    float m_fDamage;
    bool m_bImmortal;
    float m_fHealth;
    float m_fArmour;
};

// GoogleTest finds this through the type's namespace and prints the case's name instead of the raw
// bytes of the struct, so it has to stay in the same namespace as the type.
void PrintTo(const SPartDamageCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

class CPartDamageTest : public ::testing::TestWithParam<SPartDamageCase>
{
};
} // namespace

// A part of health 10 and armour 5.
TEST_P(CPartDamageTest, HealthAndArmourTakeTheDamage)
{
    const SPartDamageCase& c = GetParam();
    CPartsObject object;
    CPhysicalPartInfo& part = object.AddPart(10.0f, 5.0f);
    // The flag is set after the part was added and must still count, so the part has to look at
    // its owner when damage arrives instead of remembering the flag from its creation.
    object.GetDesc().m_bImmortal = c.m_bImmortal;
    part.ApplyDamage(c.m_fDamage);
    EXPECT_FLOAT_EQ(part.m_fHealth, c.m_fHealth);
    EXPECT_FLOAT_EQ(part.m_fArmour, c.m_fArmour);
}

// Damage of 8 uses up the 5 of armour and takes the other 3 from health, leaving 7. Damage of
// 9.995 would also leave health if the armour were counted first, but 10 - 9.995 = 0.005 counts as
// nothing left, and that check comes before the armour, so the part is destroyed. An immortal
// owner keeps both values untouched.
INSTANTIATE_TEST_SUITE_P(
    Parts, CPartDamageTest,
    ::testing::Values(SPartDamageCase{"LeavingAlmostNothingDestroysBeforeTheArmour", 9.995f, false, 0.0f, 0.0f},
                      SPartDamageCase{"LessThanTheArmourIsAbsorbed", 3.0f, false, 10.0f, 2.0f},
                      SPartDamageCase{"MoreThanTheArmourTakesTheRestFromHealth", 8.0f, false, 7.0f, 0.0f},
                      SPartDamageCase{"AllOfItDestroys", 25.0f, false, 0.0f, 0.0f},
                      SPartDamageCase{"AnImmortalOwnersPartIsLeftAsItWas", 8.0f, true, 10.0f, 5.0f}),
    TestSupport::SCaseName());

TEST(PhysicalPart, SetHealthAtTheMaximumRestoresTheArmourAndBelowKeepsTheLowest)
{
    CPartsObject object;
    CPhysicalPartInfo& part = object.AddPart(10.0f, 5.0f);
    // The armour of 5 goes first and health drops to 7, so the armour is at zero before SetHealth
    // is tried.
    part.ApplyDamage(8.0f);
    part.SetHealth(4.0f);
    EXPECT_EQ(part.m_fLowestHealth, 4.0f);
    EXPECT_EQ(part.m_fArmour, 0.0f);
    // Raising health to 6 leaves the lowest value at 4, because it remembers the worst state and
    // not the latest one. Only reaching the maximum, done next through the ratio of 1, resets it
    // to 10 and refills the armour.
    part.SetHealth(6.0f);
    EXPECT_EQ(part.m_fLowestHealth, 4.0f);
    part.SetHitPointsRatio(1.0f);
    EXPECT_EQ(part.m_fHealth, 10.0f);
    EXPECT_EQ(part.m_fArmour, 5.0f);
    EXPECT_EQ(part.m_fLowestHealth, 10.0f);
}

TEST(PhysicalPart, APartIsDestroyedWhenTheOneItDependsOnIs)
{
    CPartsObject object;
    object.AddPart(10.0f);
    // The last argument is the index of the part this one depends on. Part 2 depends on part 1 and
    // part 1 on part 0, so the damage to part 0 has to be followed through two links before part 2
    // counts as destroyed, though neither of the others was touched.
    object.AddPart(5.0f, 0.0f, false, 0.0f, 0);
    object.AddPart(5.0f, 0.0f, false, 0.0f, 1);
    CInteractiveObject::SPhysicalState& parts = object.GetPhysicalState();
    EXPECT_FALSE(parts[2].IsDestroyed());
    parts[0].ApplyDamage(100.0f);
    EXPECT_TRUE(parts[2].IsDestroyed());
    EXPECT_TRUE(parts[1].IsDestroyed());
}

TEST(PhysicalPart, RegenerationWaitsForTheDelayThenArmourThenHealthBelowTheThreshold)
{
    CTuning tuning(1.0f, 1.0f, 1.0f);
    // Each entry gets the same values, so the result does not depend on which entry the object's
    // type selects.
    for (auto& heal : CGlobalData::GetInstance()->m_physicsData.m_aAutoHeal)
    {
        heal.m_fDelay = 5.0f;
        heal.m_fFactor = 2.0f;
        heal.m_fTreshold = 0.5f;
    }
    CPartsObject object;
    CPhysicalPartInfo& part = object.AddPart(10.0f, 4.0f);
    part.ApplyDamage(10.0f - 0.02f); // armour 0, health 4.02 ... above the floor
    ASSERT_EQ(part.m_fArmour, 0.0f);
    const float fHealth = part.m_fHealth;
    // Nine frames of 0.5 make 4.5 seconds, just short of the delay of 5. The tenth frame reaches
    // the delay and already heals, by 2 x 0.5 = 1.
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(part.Regenerate(0.5f));
    EXPECT_EQ(part.m_fArmour, 0.0f) << "nothing before the delay";
    // The return value tells whether health was regained, not whether anything changed: this frame
    // adds a point of armour and still returns false.
    EXPECT_FALSE(part.Regenerate(0.5f));
    EXPECT_FLOAT_EQ(part.m_fArmour, 1.0f);
    part.Regenerate(0.5f);
    part.Regenerate(0.5f);
    EXPECT_FLOAT_EQ(part.m_fArmour, 3.0f);
    EXPECT_FLOAT_EQ(part.m_fHealth, fHealth) << "health waits for the armour";
    // The frame that fills the armour regains health too.
    EXPECT_TRUE(part.Regenerate(0.5f));
    EXPECT_FLOAT_EQ(part.m_fArmour, 4.0f);
    EXPECT_FLOAT_EQ(part.m_fHealth, fHealth + 1.0f);
    part.SetHealth(6.0f); // above the threshold ratio
    // At 6 out of 10 the ratio of 0.6 is over the threshold, so health stays put although it is
    // well below the maximum.
    EXPECT_FALSE(part.Regenerate(0.5f));
    EXPECT_FLOAT_EQ(part.m_fHealth, 6.0f);

    CPhysicalPartInfo& dead = object.AddPart(10.0f, 0.0f);
    dead.ApplyDamage(20.0f);
    // Twenty seconds pass, four times the delay, so it is the destroyed state and not the waiting
    // time that prevents healing.
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(dead.Regenerate(1.0f));
    EXPECT_EQ(dead.m_fHealth, 0.0f) << "a destroyed part never heals";
}

TEST(InteractiveObjectDamage, ACriticalPartAtZeroMakesTheTotalZeroAndDestroysTheObject)
{
    CPartsObject object;
    object.AddPart(10.0f);
    object.AddPart(10.0f, 0.0f, true);
    object.AddPart(10.0f);
    EXPECT_EQ(object.GetTotalHitPoints(), 30.0f);
    // The two other parts still hold 10 each. A plain sum would give 20, but a critical part at
    // zero overrides it and the total reads as 0.
    object.GetPhysicalState()[1].ApplyDamage(50.0f);
    EXPECT_EQ(object.GetTotalHitPoints(), 0.0f);
    // The damage went straight to the part, so the object's own check is run by hand here. On the
    // bullet and explosion paths no such call is needed.
    object.NotifyHitPointsChanged();
    EXPECT_TRUE(object.IsDestroyed());
}

TEST(InteractiveObjectDamage, AnObjectWithoutPartsIsDestroyedByItsFirstCheck)
{
    CPartsObject object;
    // With no parts the total is zero, which the check treats the same as all hit points lost. An
    // object therefore needs its parts before anything triggers this check.
    object.NotifyHitPointsChanged();
    EXPECT_TRUE(object.IsDestroyed());
}

namespace
{
// A shooter's machine-gun bullet and a victim of one part of 10 hit points, both watched.
struct SShot
{
    // Members are built in the order they are declared: the weapon takes the shooter's address and
    // the bullet the weapon's, so shooter, weapon and bullet must keep this order. The bullet's 8
    // of damage and 4 of explosion add up to 12 and destroy the part of 10, while either amount
    // alone would not.
    explicit SShot(EObjectType eVictimType) : victim(eVictimType)
    {
        victim.AddPart(10.0f);
        record.Watch(victim, "victim");
        record.Watch(shooter, "shooter");
    }
    CPartsObject shooter{EOT_PLANE};
    CPartsObject victim;
    CFakeWeapon weapon{&shooter};
    CFakeBullet bullet{&weapon, EBT_MACHINEGUN, 8.0f, 4.0f};
    CEventRecord record;
};
} // namespace

TEST(InteractiveObjectDamage, AKillingBulletFiresTheEventsInTheirOrder)
{
    CTuning tuning(1.0f, 1.0f, 1.0f);
    SShot shot(EOT_SHIP);
    shot.shooter.GetDesc().m_eConflictSide = ECS_ALLIED;
    CPartsObject& victim = shot.victim;
    CFakeBullet& bullet = shot.bullet;
    CEventRecord& record = shot.record;
    // The victim is destroyed first, then its state and health ratio are announced, then the hit
    // is reported to both sides, and the kill comes last. A listener that hears of the hit
    // therefore finds the victim already destroyed.
    victim.OnBulletHit(&bullet, 0);
    const std::vector<std::string> vExpected = {"victim:destroyed",         "physical-state",  "health-ratio",
                                                "hit-something:victim",     "hit-by:shooter",  "killed-something:victim",
                                                "killed-by:shooter"};
    EXPECT_EQ(record.m_vEvents, vExpected);
    // The victim keeps a record of the hit, with itself as the target and the bullet that struck
    // it, which can still be read after the call returns.
    EXPECT_EQ(victim.GetHitInfo().pTarget, &victim);
    EXPECT_EQ(victim.GetHitInfo().pBullet, &bullet);
    EXPECT_EQ(record.m_fLastRatio, 0.0f);

    // A second hit on the wreck: hit events again, no kill and no second destruction.
    record.m_vEvents.clear();
    CPartsObject other;
    other.AddPart(100.0f);
    // The wreck still takes hits and still tells both sides about them, so a listener must not
    // take a hit event as a sign that the object was alive.
    victim.OnBulletHit(&bullet, 0);
    EXPECT_EQ(record.m_vEvents, (std::vector<std::string>{"physical-state", "health-ratio", "hit-something:victim",
                                                           "hit-by:shooter"}));
}

// A kill the kill effect already gave its killer (the plane it brought down) is not given
// again by the hit that destroys the falling plane; made whole again, the object can be killed
// anew.
TEST(InteractiveObjectDamage, AKillAlreadyCreditedIsNeitherLoggedNorCreditedAgain)
{
    CTuning tuning(1.0f, 1.0f, 1.0f);
    // The log goes to standard output, so the test has to switch it on before capturing. Otherwise
    // the empty text checked below would prove nothing about the credited kill.
    OrvexSetRunLogEnabled(true);
    SShot shot(EOT_PLANE);
    shot.shooter.GetDesc().MakeName() = "Player";
    CPartsObject& victim = shot.victim;
    victim.GetDesc().MakeName() = "Enemy_1";
    CFakeBullet& bullet = shot.bullet;
    CEventRecord& record = shot.record;
    // This stands in for a kill effect that has already given the kill, and it must come before
    // the hit that destroys the object.
    victim.MarkKillCredited();
    testing::internal::CaptureStdout();
    victim.OnBulletHit(&bullet, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(victim.IsDestroyed());
    // The shooter's killed-something event is the one left out, as it is what would credit the
    // kill a second time. The victim still hears killed-by, and its destruction and hit events
    // come as usual.
    EXPECT_EQ(record.m_vEvents, (std::vector<std::string>{"victim:destroyed", "physical-state", "health-ratio",
                                                           "hit-something:victim", "hit-by:shooter",
                                                           "killed-by:shooter"}));

    // Clearing the destroyed state also clears the credit, but it does not give back health. That
    // is why the part's health is put back by hand before the next hit.
    victim.SetDestroyed(false);
    EXPECT_FALSE(victim.IsKillCredited());
    victim.GetPhysicalState()[0].m_fHealth = 10.0f;
    testing::internal::CaptureStdout();
    victim.OnBulletHit(&bullet, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[skarrow] kill: Player destroyed Enemy_1 with machine gun\n");
    EXPECT_TRUE(victim.IsKillCredited()) << "a kill by a hit is credited once too";

    // Revived by its hit points, it is whole and uncredited again.
    victim.SetHitPoints(10.0f);
    EXPECT_FALSE(victim.IsDestroyed());
    EXPECT_FALSE(victim.IsKillCredited());
    // The switch is global, so it is turned off again to keep later tests from printing kill
    // lines. The checks above do not stop the test when they fail, so this line is still reached.
    OrvexSetRunLogEnabled(false);
}

// The run log names each kill once: the shooter (the weapon's owner), the object destroyed and
// the kind of weapon.
TEST(InteractiveObjectDamage, AKillIsOneRunLogLineNamingShooterVictimAndWeapon)
{
    // A null shooter name means a weapon without an owner, while an empty one means an owner that
    // was given no name. The two produce different words in the log.
    struct SCase
    {
        const char* szShooter; // null: the weapon has no owner
        int iWeaponType;
        const char* szLine;
    };
    // The weapon type is looked up for its wording, and both EWT_NONE and the out-of-range -3 must
    // end in "no known weapon" instead of reading past the names.
    const SCase aCases[] = {
        {"Player", EWT_MACHINEGUN, "[skarrow] kill: Player destroyed Convoy_Truck with machine gun\n"},
        {"Enemy_3", EWT_BOMB, "[skarrow] kill: Enemy_3 destroyed Convoy_Truck with bomb\n"},
        {"Town_Flak", EWT_FLAK, "[skarrow] kill: Town_Flak destroyed Convoy_Truck with flak\n"},
        {"", EWT_ROCKET, "[skarrow] kill: (unnamed object) destroyed Convoy_Truck with rocket\n"},
        {nullptr, EWT_GUN, "[skarrow] kill: nobody destroyed Convoy_Truck with gun\n"},
        {"Player", EWT_NONE, "[skarrow] kill: Player destroyed Convoy_Truck with no known weapon\n"},
        {"Player", -3, "[skarrow] kill: Player destroyed Convoy_Truck with no known weapon\n"},
    };
    CTuning tuning(1.0f, 1.0f, 1.0f);
    OrvexSetRunLogEnabled(true);
    for (const SCase& c : aCases)
    {
        // The objects are made anew for each case, because a victim left destroyed and credited by
        // the case before would log nothing.
        CPartsObject shooter(EOT_PLANE);
        if (c.szShooter && *c.szShooter)
            shooter.GetDesc().MakeName() = c.szShooter;
        CPartsObject victim(EOT_VEHICLE);
        victim.GetDesc().MakeName() = "Convoy_Truck";
        victim.AddPart(10.0f);
        CFakeWeapon weapon(c.szShooter ? &shooter : nullptr, c.iWeaponType);
        // The bullet is of the machine-gun type in each case while the expected wording changes,
        // so the log has to take the kind from the weapon and not from the bullet.
        CFakeBullet bullet(&weapon, EBT_MACHINEGUN, 8.0f, 4.0f);
        testing::internal::CaptureStdout();
        victim.OnBulletHit(&bullet, 0);
        // The wreck hit again is no second kill.
        victim.OnBulletHit(&bullet, 0);
        // The captured text covers both hits and is compared as a whole, so a second line from the
        // hit on the wreck would fail the test.
        const std::string sLog = testing::internal::GetCapturedStdout();
        EXPECT_EQ(sLog, c.szLine) << c.iWeaponType;
    }
    OrvexSetRunLogEnabled(false);
}

TEST(InteractiveObjectDamage, BulletsMissWhatIsImmortalDisabledOrNotAPart)
{
    CTuning tuning(1.0f, 1.0f, 1.0f);
    CPartsObject shooter;
    CFakeWeapon weapon(&shooter);
    CFakeBullet bullet(&weapon, EBT_MACHINEGUN, 5.0f, 0.0f);
    CPartsObject target;
    target.AddPart(10.0f);
    CEventRecord record;
    record.Watch(target, "target");
    // The target has one part, so index 1 is just past the end and -1 is before the start. Either
    // must be rejected before the index is used on the part list.
    target.OnBulletHit(&bullet, 1);
    target.OnBulletHit(&bullet, -1);
    target.GetDesc().m_bImmortal = true;
    target.OnBulletHit(&bullet, 0);
    // Immortality is taken away again before the object is disabled, so that the last hit is
    // stopped by the disabled state alone.
    target.GetDesc().m_bImmortal = false;
    target.GetDesc().m_bEnabled = false;
    target.OnBulletHit(&bullet, 0);
    // A rejected bullet raises no event at all, not even a hit event, so a shooter gets no sign of
    // having struck an immortal or disabled object.
    EXPECT_TRUE(record.m_vEvents.empty());
    EXPECT_EQ(target.GetTotalHitPoints(), 10.0f);
}

namespace
{
// Friendly fire 0.5, AI against AI 0.25, the player's machine gun x 3.
struct SMultiplierCase
{
    const char* m_szName;
    bool m_bSameSide;
    // A player number of 0 means the object is flown by the computer. Any other number used here
    // marks a human player, and players 1 and 2 are treated alike.
    int32_t m_iShooterPlayer;
    int32_t m_iVictimPlayer;
    int m_iBulletType;
    float m_fShooterMultiplier;
    float m_fDamageTaken; // of a bullet of 10 + 2 explosion
};

void PrintTo(const SMultiplierCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

class CBulletMultiplierTest : public ::testing::TestWithParam<SMultiplierCase>
{
};
} // namespace

TEST_P(CBulletMultiplierTest, TheDamageIsMultipliedBySidesPlayersAndTheShooter)
{
    const SMultiplierCase& c = GetParam();
    // The three values are kept different and none is 1, so a factor that is left out or applied
    // in the wrong case changes the result.
    CTuning tuning(0.5f, 0.25f, 3.0f);
    CPartsObject shooter;
    shooter.GetDesc().m_iPlayer = c.m_iShooterPlayer;
    shooter.GetDesc().m_eConflictSide = ECS_ALLIED;
    shooter.SetDamageMultiplier(c.m_fShooterMultiplier);
    CPartsObject victim;
    // The part is far stronger than the largest damage here, 72, so no case is cut off at zero and
    // the loss of hit points equals the damage.
    victim.AddPart(1000.0f);
    victim.GetDesc().m_iPlayer = c.m_iVictimPlayer;
    victim.GetDesc().m_eConflictSide = c.m_bSameSide ? ECS_ALLIED : ECS_ENEMY;
    CFakeWeapon weapon(&shooter);
    CFakeBullet bullet(&weapon, c.m_iBulletType, 10.0f, 2.0f);
    victim.OnBulletHit(&bullet, 0);
    EXPECT_FLOAT_EQ(1000.0f - victim.GetTotalHitPoints(), c.m_fDamageTaken);
}

// The factors are multiplied independently. A player's machine gun on an enemy gives 12 x 3 x 2 =
// 72, and the same player's rocket stays at 12 because the factor of 3 is for the machine gun
// alone. Between two computer-flown friends both reductions apply: 12 x 0.5 x 0.25 = 1.5. As soon
// as one side is a player the 0.25 drops out.
INSTANTIATE_TEST_SUITE_P(
    Bullets, CBulletMultiplierTest,
    ::testing::Values(
        SMultiplierCase{"PlayerMachineGunOnAnAIEnemy", false, 1, 0, EBT_MACHINEGUN, 2.0f, 12.0f * 3.0f * 2.0f},
        SMultiplierCase{"PlayerRocketOnAnAIEnemy", false, 1, 0, EBT_ROCKET, 1.0f, 12.0f},
        SMultiplierCase{"PlayerMachineGunOnAFriend", true, 1, 0, EBT_MACHINEGUN, 1.0f, 12.0f * 0.5f * 3.0f},
        SMultiplierCase{"AIMachineGunOnAnAIEnemy", false, 0, 0, EBT_MACHINEGUN, 1.0f, 12.0f * 0.25f},
        SMultiplierCase{"AIMachineGunOnAnAIFriend", true, 0, 0, EBT_MACHINEGUN, 1.0f, 12.0f * 0.5f * 0.25f},
        SMultiplierCase{"AIMachineGunOnAPlayer", false, 0, 2, EBT_MACHINEGUN, 1.0f, 12.0f},
        SMultiplierCase{"AIBombOnAPlayerFriend", true, 0, 1, EBT_BOMB, 4.0f, 12.0f * 0.5f * 4.0f},
        SMultiplierCase{"PlayerOnAPlayer", false, 2, 1, EBT_MACHINEGUN, 1.0f, 12.0f * 3.0f}),
    TestSupport::SCaseName());

TEST(InteractiveObjectDamage, AnExplosionOnAnotherObjectFallsOffWithDistanceAndFiresNoHitsOfItsOwn)
{
    CTuning tuning(1.0f, 1.0f, 1.0f);
    CPartsObject exploding;
    CPartsObject near;
    near.AddPart(100.0f);
    near.SetGlobalPosition(OrvexVector3f(14.1f, 0.0f, 0.0f));
    CEntity3DExplosion explosion;
    // The null at the end means that no object was struck directly, so the damage depends on
    // distance. Here 100 comes down to about 50 for an object placed at 14.1.
    explosion.Setup(&exploding, 10.0f, 100.0f, false, nullptr);
    CEventRecord record;
    record.Watch(near, "near");
    near.ApplyExplosionDamage(nullptr, &explosion, false);
    EXPECT_NEAR(near.GetTotalHitPoints(), 50.0f, 0.05f);
    EXPECT_EQ(explosion.GetFramesLeft(), -1) << "the first object damaged ends the blast";
    // The source is an object without a bullet, so there is no shooter to report a hit to, and
    // only the changes of state and health ratio are announced.
    EXPECT_EQ(record.m_vEvents, (std::vector<std::string>{"physical-state", "health-ratio"}));
}

TEST(InteractiveObjectDamage, ABulletsExplosionSparesTheObjectTheBulletHitAndScoresForTheShooter)
{
    CTuning tuning(1.0f, 1.0f, 1.0f);
    CPartsObject shooter;
    CPartsObject struck;
    struck.AddPart(100.0f);
    CPartsObject beside;
    beside.AddPart(10.0f);
    CFakeWeapon weapon(&shooter);
    CFakeBullet bullet(&weapon, EBT_BOMB, 0.0f, 50.0f);
    // The explosion looks at this field to spare the object the bullet has already struck, which
    // took the explosion's share as part of the bullet's own damage.
    bullet.m_pHitObject = &struck;
    CEntity3DExplosion explosion;
    explosion.SetupFromBullet(&bullet, 10.0f, 100.0f, false);
    struck.ApplyExplosionDamage(nullptr, &explosion, false);
    EXPECT_EQ(struck.GetTotalHitPoints(), 100.0f);

    CEventRecord record;
    record.Watch(beside, "beside");
    record.Watch(shooter, "shooter");
    // The explosion is set up again so that the second object meets a fresh blast, whatever the
    // first call left behind, as a blast ends with the first object it damages.
    explosion.SetupFromBullet(&bullet, 10.0f, 100.0f, false);
    beside.ApplyExplosionDamage(nullptr, &explosion, false);
    EXPECT_TRUE(beside.IsDestroyed());
    // The order is that of a killing bullet. An explosion that came from a bullet carries the
    // shooter along, so the kill is credited although the bullet itself never touched this object.
    EXPECT_EQ(record.m_vEvents,
              (std::vector<std::string>{"beside:destroyed", "physical-state", "health-ratio", "hit-something:beside",
                                        "hit-by:shooter", "killed-something:beside", "killed-by:shooter"}));
}

namespace
{
// Friendly fire 0.5, AI against AI 0.25, the player's machine gun x 3 (which explosions never
// take); the blast strikes the victim directly with its full 40.
struct SExplosionMultiplierCase
{
    const char* m_szName;
    // When false, the explosion is set up with a null source, and the source fields below must
    // then have no effect.
    bool m_bSource;
    bool m_bSameSide;
    int32_t m_iSourcePlayer;
    int32_t m_iVictimPlayer;
    float m_fSourceMultiplier;
    float m_fDamageTaken;
};

void PrintTo(const SExplosionMultiplierCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

class CExplosionMultiplierTest : public ::testing::TestWithParam<SExplosionMultiplierCase>
{
};
} // namespace

TEST_P(CExplosionMultiplierTest, TheBlastIsMultipliedBySidesPlayersAndItsSource)
{
    const SExplosionMultiplierCase& c = GetParam();
    CTuning tuning(0.5f, 0.25f, 3.0f);
    CPartsObject source;
    source.GetDesc().m_iPlayer = c.m_iSourcePlayer;
    source.GetDesc().m_eConflictSide = ECS_ALLIED;
    source.SetDamageMultiplier(c.m_fSourceMultiplier);
    CPartsObject victim;
    victim.AddPart(1000.0f);
    victim.GetDesc().m_iPlayer = c.m_iVictimPlayer;
    victim.GetDesc().m_eConflictSide = c.m_bSameSide ? ECS_ALLIED : ECS_ENEMY;
    CEntity3DExplosion explosion;
    // Naming the victim as the direct target takes distance out of the calculation, so the
    // multipliers work on exactly 40.
    explosion.Setup(c.m_bSource ? &source : nullptr, 10.0f, 40.0f, false, &victim);
    victim.ApplyExplosionDamage(nullptr, &explosion, false);
    EXPECT_FLOAT_EQ(1000.0f - victim.GetTotalHitPoints(), c.m_fDamageTaken);
}

// A player's blast on an enemy gives 40 x 2 = 80, without the machine-gun factor of 3. A blast
// without a source counts as the computer's against a computer-flown object, giving 40 x 0.25 =
// 10. Neither the friendly-fire factor nor the source's multiplier of 4 is used there, since there
// is no object to read them from.
INSTANTIATE_TEST_SUITE_P(
    Explosions, CExplosionMultiplierTest,
    ::testing::Values(
        SExplosionMultiplierCase{"PlayersBlastOnAnAIEnemy", true, false, 1, 0, 2.0f, 40.0f * 2.0f},
        SExplosionMultiplierCase{"PlayersBlastOnAnAIFriend", true, true, 1, 0, 1.0f, 40.0f * 0.5f},
        SExplosionMultiplierCase{"AIBlastOnAnAIEnemy", true, false, 0, 0, 1.0f, 40.0f * 0.25f},
        SExplosionMultiplierCase{"AIBlastOnAnAIFriend", true, true, 0, 0, 1.0f, 40.0f * 0.5f * 0.25f},
        SExplosionMultiplierCase{"AIBlastOnAPlayer", true, false, 0, 2, 1.0f, 40.0f},
        SExplosionMultiplierCase{"AIBlastOnAPlayerFriendFromAStrongSource", true, true, 0, 1, 4.0f, 40.0f * 0.5f * 4.0f},
        SExplosionMultiplierCase{"SourcelessBlastOnAnAIObject", false, true, 0, 0, 4.0f, 40.0f * 0.25f}),
    TestSupport::SCaseName());

TEST(InteractiveObjectDamage, AnObjectHitDirectlyByAnObjectsExplosionTakesItsFullStrength)
{
    CTuning tuning(1.0f, 1.0f, 1.0f);
    CPartsObject exploding;
    CPartsObject target;
    target.AddPart(100.0f);
    // At 500 the target is far outside a blast of size 10, so the full loss of 30 can come only
    // from its being named as the direct target.
    target.SetGlobalPosition(OrvexVector3f(500.0f, 0.0f, 0.0f));
    CEntity3DExplosion explosion;
    explosion.Setup(&exploding, 10.0f, 30.0f, false, &target);
    target.ApplyExplosionDamage(nullptr, &explosion, false);
    EXPECT_FLOAT_EQ(target.GetTotalHitPoints(), 70.0f);
}

TEST(InteractiveObjectDamage, ANetworkClientTakesNoExplosionOrCollisionDamageAndANetworkedGameNoVolumeDamage)
{
    CTuning tuning(1.0f, 1.0f, 1.0f);
    // A game that is not the host leaves explosion damage alone. The blast is aimed directly at
    // the target, so nothing but the host flag can account for the unchanged hit points.
    CGlobalData::GetInstance()->m_bIsHost = false;
    CPartsObject exploding;
    CPartsObject target;
    target.AddPart(100.0f);
    CEntity3DExplosion explosion;
    explosion.Setup(&exploding, 10.0f, 30.0f, false, &target);
    target.ApplyExplosionDamage(nullptr, &explosion, false);
    EXPECT_EQ(target.GetTotalHitPoints(), 100.0f);

    CGlobalData::GetInstance()->m_bIsHost = true;
    // Damage in a volume is refused by the networked flag even on the host, which is a different
    // condition from the one for explosions above. The call returns false, the same answer as when
    // no part was met.
    CGlobalData::GetInstance()->m_bNetworked = true;
    OrvexAabb3d around;
    around.m_vMin = OrvexVector3f(-50.0f, -50.0f, -50.0f);
    around.m_vMax = OrvexVector3f(50.0f, 50.0f, 50.0f);
    const CAabb3dBoundingVolume volume(around);
    // The volume surrounds the target on all sides, so the refusal cannot be mistaken for a miss.
    EXPECT_FALSE(target.DamagePartsInVolume(&volume, 30.0f));
    EXPECT_EQ(target.GetTotalHitPoints(), 100.0f);
}

TEST(InteractiveObjectDamage, AnExplosionsBodyTouchingTheObjectDamagesItThroughTheCollision)
{
    CTuning tuning(1.0f, 1.0f, 1.0f);
    CPartsObject exploding;
    CPartsObject target;
    target.AddPart(100.0f);
    CEntity3DExplosion explosion;
    explosion.Setup(&exploding, 10.0f, 40.0f, false, &target);
    CObb3dObject body(OrvexVector3f(-1.0f, -1.0f, -1.0f), OrvexVector3f(1.0f, 1.0f, 1.0f), OrvexVector3f(), OrvexMatrix3x3());
    // The owner is converted to CEntity3D before it is stored, as with the ground body in the
    // wreck test, so whoever reads the user data must take it back as that same type.
    body.SetUserData(static_cast<CEntity3D*>(&explosion));
    body.SetGroup(CInteractiveObject::EXPLOSION_GROUP);
    CObb3dObject other(OrvexVector3f(-1.0f, -1.0f, -1.0f), OrvexVector3f(1.0f, 1.0f, 1.0f), OrvexVector3f(), OrvexMatrix3x3());
    other.SetGroup(0x20);
    ICollisionallObject3dInterface::SCollisionInfo collision;
    // A body that is no explosion is added first, so the handler has to search the set for the
    // explosion's group instead of taking its first entry.
    collision.m_CollisionalObjectSet.Add(&other);
    collision.m_CollisionalObjectSet.Add(&body);
    target.OnObjectCollision(&collision);
    EXPECT_FLOAT_EQ(target.GetTotalHitPoints(), 60.0f);
    // A blast of the other kind (its body in the other group) damages nothing here.
    explosion.Setup(&exploding, 10.0f, 40.0f, true, &target);
    body.SetGroup(0x80000);
    target.OnObjectCollision(&collision);
    EXPECT_FLOAT_EQ(target.GetTotalHitPoints(), 60.0f);
    // The body is back in the explosion group and the blast is set up afresh as the first kind, so
    // immortality is the one thing left that can stop the damage.
    body.SetGroup(CInteractiveObject::EXPLOSION_GROUP);
    target.GetDesc().m_bImmortal = true;
    explosion.Setup(&exploding, 10.0f, 40.0f, false, &target);
    target.OnObjectCollision(&collision);
    EXPECT_FLOAT_EQ(target.GetTotalHitPoints(), 60.0f);
}

TEST(InteractiveObjectDamage, AFallingWrecksExplosionGoesWhollyToWhatItLandsOn)
{
    CTestMission mission;
    CPartsObject wreck;
    wreck.AddPart(10.0f);
    wreck.GetDesc().m_fExplosionRange = 20.0f;
    wreck.GetDesc().m_fExplosionDamage = 60.0f;
    // The wreck is already destroyed when its explosion is created, and it still has no target
    // then. The target is filled in later by the collision with whatever it lands on.
    wreck.SetDestroyed(true);
    wreck.CreateExplosion();
    ASSERT_NE(wreck.GetExplosion(), nullptr);
    CPartsObject ground;
    CObb3dObject body(OrvexVector3f(-1.0f, -1.0f, -1.0f), OrvexVector3f(1.0f, 1.0f, 1.0f), OrvexVector3f(), OrvexMatrix3x3());
    body.SetUserData(static_cast<CEntity3D*>(&ground));
    body.SetGroup(0x20);
    ICollisionallObject3dInterface::SCollisionInfo collision;
    collision.m_CollisionalObjectSet.Add(&body);
    wreck.OnObjectCollision(&collision);
    EXPECT_EQ(wreck.GetExplosion()->GetTarget(), nullptr) << "group 0x20 is not landed on";
    // The body and the collision set stay the same and only the group changes, so the group alone
    // decides whether the object counts as landed on.
    body.SetGroup(0x40);
    wreck.OnObjectCollision(&collision);
    EXPECT_EQ(wreck.GetExplosion()->GetTarget(), &ground);
}

TEST(InteractiveObjectDamage, DamageInAVolumeReachesThePartsItMeetsOnceWithOneEvent)
{
    CPartsObject object;
    object.AddPart(10.0f);
    CPhysicalPartInfo& far = object.AddPart(10.0f);
    // A part's box is relative to its object. With the object at 1000 this one spans 1100 to 1102
    // in the world, far from the volume at 998 to 1002, while the first part keeps its default box
    // and is met.
    far.m_vBoxMin = OrvexVector3f(100.0f, 0.0f, 0.0f);
    far.m_vBoxMax = OrvexVector3f(102.0f, 2.0f, 2.0f);
    object.SetGlobalPosition(OrvexVector3f(1000.0f, 0.0f, 0.0f));
    CEventRecord record;
    record.Watch(object, "object");
    OrvexAabb3d box;
    box.m_vMin = OrvexVector3f(998.0f, -2.0f, -2.0f);
    box.m_vMax = OrvexVector3f(1002.0f, 2.0f, 2.0f);
    const CAabb3dBoundingVolume volume(box);
    EXPECT_TRUE(object.DamagePartsInVolume(&volume, 4.0f));
    EXPECT_EQ(object.GetPhysicalState()[0].m_fHealth, 6.0f);
    EXPECT_EQ(object.GetPhysicalState()[1].m_fHealth, 10.0f);
    // One event covers the whole call, and this path does not announce a health ratio as the
    // bullet and explosion paths do.
    EXPECT_EQ(record.m_vEvents, std::vector<std::string>{"physical-state"});
    OrvexAabb3d away;
    // This volume lies around the world's origin, where the first part would be if the object's
    // position were ignored, so it must miss.
    away.m_vMin = OrvexVector3f(-2.0f, -2.0f, -2.0f);
    away.m_vMax = OrvexVector3f(2.0f, 2.0f, 2.0f);
    const CAabb3dBoundingVolume elsewhere(away);
    EXPECT_FALSE(object.DamagePartsInVolume(&elsewhere, 4.0f));
}

TEST(InteractiveObjectDamage, APlaneLosingAllItsHitPointsKeepsItsFirstPartAndAShipIsCappedToZero)
{
    CPartsObject plane(EOT_PLANE);
    plane.GetDesc().m_fMaxHitPoints = 30.0f;
    plane.AddPart(10.0f);
    plane.AddPart(10.0f);
    plane.AddPart(10.0f);
    CEventRecord record;
    record.Watch(plane, "plane");
    // The loss is far greater than the 30 available and the total is held at zero. The plane
    // counts as destroyed although its first part keeps its 10, so a plane's state cannot be told
    // from the health of its parts alone.
    plane.ChangeHitPoints(-1000.0f);
    EXPECT_TRUE(plane.IsDestroyed());
    EXPECT_EQ(plane.GetPhysicalState()[0].m_fHealth, 10.0f);
    EXPECT_EQ(plane.GetPhysicalState()[1].m_fHealth, 0.0f);
    EXPECT_EQ(plane.GetPhysicalState()[2].m_fHealth, 0.0f);
    EXPECT_EQ(record.m_vEvents, (std::vector<std::string>{"plane:destroyed", "physical-state", "health-ratio"}));

    CPartsObject ship(EOT_SHIP);
    ship.GetDesc().m_fMaxHitPoints = 30.0f;
    for (int i = 0; i < 3; ++i)
        ship.AddPart(10.0f);
    // For a ship no part is spared, so the same loss empties all three.
    ship.ChangeHitPoints(-1000.0f);
    EXPECT_TRUE(ship.IsDestroyed());
    for (const CPhysicalPartInfo& part : ship.GetPhysicalState())
        EXPECT_EQ(part.m_fHealth, 0.0f);
}

TEST(InteractiveObjectDamage, HitPointChangesLowerTheHealthiestPartsAndHealEveryPart)
{
    CPartsObject ship;
    ship.GetDesc().m_fMaxHitPoints = 40.0f;
    ship.AddPart(20.0f);
    ship.AddPart(20.0f);
    ship.GetPhysicalState()[1].SetHealth(5.0f); // total 25
    // The total of 25 drops to 20, half of the maximum of 40, and parts above that ratio are
    // lowered to it: 20 becomes 10, while the part at 5 out of 20 is already below and stays. The
    // parts then add up to 15, so the result need not equal the requested total.
    ship.ChangeHitPoints(-5.0f);                // ratio 0.5: only the first part comes down
    EXPECT_FLOAT_EQ(ship.GetPhysicalState()[0].m_fHealth, 10.0f);
    EXPECT_FLOAT_EQ(ship.GetPhysicalState()[1].m_fHealth, 5.0f);
    // Healing works per part: 4 out of 40 is a tenth, and each part gains a tenth of its own
    // maximum of 20, which is 2.
    ship.ChangeHitPoints(4.0f); // a tenth of the maximum for each part
    EXPECT_FLOAT_EQ(ship.GetPhysicalState()[0].m_fHealth, 12.0f);
    EXPECT_FLOAT_EQ(ship.GetPhysicalState()[1].m_fHealth, 7.0f);
    CEventRecord record;
    record.Watch(ship, "ship");
    // A change this small is ignored altogether, so tiny repeated changes neither add up nor flood
    // the listeners with events.
    ship.ChangeHitPoints(0.0005f);
    EXPECT_TRUE(record.m_vEvents.empty());
}

TEST(InteractiveObjectDamage, SetHitPointsRevivesAndTheSameTotalDoesNothing)
{
    CPartsObject ship;
    ship.AddPart(10.0f, 2.0f, false, 0.5f);
    ship.AddPart(10.0f, 2.0f, false, 0.5f);
    CEventRecord record;
    record.Watch(ship, "ship");
    // The parts already add up to 20, so the request changes nothing and must stay silent.
    ship.SetHitPoints(20.0f);
    EXPECT_TRUE(record.m_vEvents.empty());
    ship.SetHitPoints(0.0f);
    EXPECT_TRUE(ship.IsDestroyed());
    // On a destroyed object the amount is not applied as given: both parts come back with full
    // health and armour, so asking for 5 leaves a total of 20.
    ship.SetHitPoints(5.0f);
    EXPECT_FALSE(ship.IsDestroyed());
    for (const CPhysicalPartInfo& part : ship.GetPhysicalState())
    {
        EXPECT_EQ(part.m_fHealth, 10.0f);
        EXPECT_EQ(part.m_fArmour, 2.0f);
    }
    EXPECT_EQ(ship.GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE, 0u) << "the marker stays hidden";
    // On an object that is alive the total is spread as a ratio: 12 out of 20 is 0.6, so each part
    // goes to 6.
    ship.SetHitPoints(12.0f);
    EXPECT_FLOAT_EQ(ship.GetPhysicalState()[0].m_fHealth, 6.0f);
    // The new maximum is shared between the two parts, 20 each, and the object is filled up to it.
    // The health of 6 each from before is not kept.
    ship.SetMaxHitPoints(40.0f);
    EXPECT_FLOAT_EQ(ship.GetPhysicalState()[0].m_fMaxHealth, 20.0f);
    EXPECT_FLOAT_EQ(ship.GetTotalHitPoints(), 40.0f);
    // Scaling works on the maximum, 40 x 0.5 = 20.
    ship.ScaleHitPoints(0.5f);
    EXPECT_FLOAT_EQ(ship.GetDesc().m_fMaxHitPoints, 20.0f);
}

TEST(InteractiveObjectDamage, ACoopHealRestoresTheTuningsAmount)
{
    CTuning tuning(1.0f, 1.0f, 1.0f);
    // Each entry gets the same amount, so the test does not depend on which one belongs to a
    // plane.
    for (float& fHeal : CGlobalData::GetInstance()->m_physicsData.m_afCoopHeal)
        fHeal = 5.0f;
    CPartsObject plane(EOT_PLANE);
    plane.GetDesc().m_fMaxHitPoints = 10.0f;
    plane.AddPart(10.0f);
    plane.GetPhysicalState()[0].SetHealth(2.0f);
    // The heal goes through without a healer being named, and adds the tuning's 5 to the 2 left,
    // still under the maximum of 10.
    plane.ApplyCoopHeal(nullptr);
    EXPECT_FLOAT_EQ(plane.GetTotalHitPoints(), 7.0f);
}

namespace
{
struct SDisplayCase
{
    const char* m_szName;
    // The type selects the rule: a ship shows its first part, while a plane blends its parts.
    int32_t m_eType;
    std::vector<std::pair<bool, float>> m_vParts; // critical, health of 10
    float m_fShown;
};

void PrintTo(const SDisplayCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

class CDisplayHealthTest : public ::testing::TestWithParam<SDisplayCase>
{
};
} // namespace

// Six parts on a plane give 0.4375 + 0.1 - 0.00125 - 0 = 0.53625. With two parts the missing ones
// count as 1 and take nothing off, giving 0.5375, and one intact part gives 0.875 + 0.125 = 1. The
// ship shows 4 / 10 = 0.4, although its second part is critical and worse off.
TEST_P(CDisplayHealthTest, TheHudShowsThePartsBlend)
{
    const SDisplayCase& c = GetParam();
    CPartsObject object(c.m_eType);
    for (const auto& part : c.m_vParts)
    {
        object.AddPart(10.0f, 0.0f, part.first);
        CPhysicalPartInfo& added = object.GetPhysicalState()[object.GetPhysicalState().GetCount() - 1];
        // Health is written directly, so a part can be given any value without the side effects of
        // SetHealth on its armour and lowest health.
        added.m_fHealth = part.second;
    }
    EXPECT_NEAR(object.GetDisplayHealthRatio(), c.m_fShown, 1e-5f);
}

// Sorted: critical 0.5, 0.8, then 0.2, 0.6, 0.9, 1.0; r0 = 0.5, r1 = 0.8, r4 = 0.9, r5 = 1,
// s = 0.25: 0.875 x 0.5 + 0.125 x 0.8 - 0.0125 (1 - r4) - 0.0125 (1 - r5).
INSTANTIATE_TEST_SUITE_P(
    Display, CDisplayHealthTest,
    ::testing::Values(
        SDisplayCase{"AShipShowsItsFirstPart", EOT_SHIP, {{false, 4.0f}, {true, 1.0f}}, 0.4f},
        SDisplayCase{"APlaneOfSixPartsBlendsCriticalFirst",
                     EOT_PLANE,
                     {{false, 2.0f}, {true, 8.0f}, {false, 10.0f}, {true, 5.0f}, {false, 6.0f}, {false, 9.0f}},
                     0.875f * 0.5f + 0.125f * 0.8f - 0.0125f * (1.0f - 0.9f) - 0.0125f * (1.0f - 1.0f)},
        SDisplayCase{"APlaneOfTwoPartsCountsTheMissingOnesAsIntact",
                     EOT_PLANE,
                     {{true, 5.0f}, {true, 8.0f}},
                     0.875f * 0.5f + 0.125f * 0.8f},
        SDisplayCase{"AnIntactPlaneOfOnePartShowsOne", EOT_PLANE, {{false, 10.0f}}, 1.0f}),
    TestSupport::SCaseName());
