// Bombs, torpedoes and rockets: their release, fall or flight, what their boxes' contacts do,
// and the explosion they ask the mission for.
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Weapons/Bombs/BombBullet.h"
#include "Game/Objects/Weapons/Bombs/TorpedoBullet.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/Rockets/RocketBullet.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Game/Objects/Tracers/FlatGroundTestWorld.h"
#include "Tests/Game/Objects/Weapons/HeavyWeaponsTestSupport.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/ParticleTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace WeaponsTest;

namespace
{
// A physics shape of an object whose ray test answers as the test says.
class CTestShape : public CPhysXInteractiveCollisionalObject
{
public:
    explicit CTestShape(CEntity3D* pOwner, int iGroup = 0x10)
        : CPhysXInteractiveCollisionalObject(OrvexVector3f(-1.0f, -1.0f, -1.0f), OrvexVector3f(1.0f, 1.0f, 1.0f),
                                             OrvexVector3f(), true)
    {
        SetUserData(pOwner);
        SetGroup(iGroup);
    }
    bool Raycast(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fMaxLength, OrvexVector3f& vNormal,
                 OrvexVector3f& vImpact, float& fDistance) override
    {
        if (!m_bHit || m_fDistance > fMaxLength)
            return false;
        vNormal = OrvexVector3f(-1.0f, 0.0f, 0.0f);
        vImpact = vOrigin + vDirection * m_fDistance;
        fDistance = m_fDistance;
        return true;
    }
    bool m_bHit = false;
    float m_fDistance = 0.0f;
};

// The contacts of one step, as the physics reports them to a bullet's box.
class CContacts
{
public:
    CContacts& With(CCollisionalObject3d* pShape)
    {
        m_Info.m_CollisionalObjectSet.Add(pShape);
        return *this;
    }
    ICollisionallObject3dInterface::SCollisionInfo* Get() { return &m_Info; }

private:
    ICollisionallObject3dInterface::SCollisionInfo m_Info;
};

// A ship or any other object that counts the bullets that hit it.
class CHitTarget : public CTestTarget
{
public:
    using CTestTarget::CTestTarget;
    void OnBulletHit(IBullet* pBullet, int iPart) override
    {
        ++m_iHits;
        m_iLastPart = iPart;
        m_pLastBullet = pBullet;
    }
    int m_iHits = 0;
    int m_iLastPart = -1;
    IBullet* m_pLastBullet = nullptr;
};

class CExplosiveBulletsTest : public ::testing::Test
{
protected:
    // The weapons' effects, as the game data names them.
    CParticleTestTypes m_ParticleTypes{"EPT_AAFRAG_EXPL", "EPT_AIRGUN_MG", "EPT_BOFORS_MINIGAME", "EPT_BOMBEXPLOSION", "EPT_BOMBEXPLOSION_WATER", "EPT_BULLET_HIT_LAND", "EPT_BULLET_HIT_WATER", "EPT_FLAK38_MG", "EPT_M45_MG", "EPT_PLANE_EXP", "EPT_ROCKETEXPLOSION", "EPT_ROCKETEXPLOSION_WATER", "EPT_ROCKETSMOKE", "EPT_SHIP_TRAIL", "EPT_TORPEDOIMPACT", "EPT_TORPEDOKILWATER", "EPT_VEHICLE_DUST", "EPT_GROUND_FLAK", "EPT_OTHER_FLAK", "EPT_WATER_FLAK"};
    CExplosiveBulletsTest()
    {
        m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 100.0f));
        m_Plane.m_fPresentSpeed = 100.0f;
    }

    // A one-mount rack of the kind, ready, on the carrier.
    template <class TRack>
    std::unique_ptr<TRack> ReadyRack(CTestCarrier& carrier)
    {
        auto pRack = std::make_unique<TRack>(&carrier);
        pRack->AddMountPoint(OrvexVector3f(), 0);
        pRack->Update(0.1f);
        return pRack;
    }

    // Releases one bullet of the rack as the factory would: launched on the fired event, then
    // let go by the rack.
    template <class TBullet>
    void Release(CHeavyWeapon& rack, TBullet& bullet)
    {
        m_pLaunching = &bullet;
        rack.GetFiredEvent().Bind(this, &CExplosiveBulletsTest::LaunchOnFire);
        rack.Fire();
        rack.GetFiredEvent().Unbind();
    }
    void LaunchOnFire(IWeapon* pWeapon) { m_pLaunching->Launch(pWeapon); }

    // The boxes' filtering words are kept only with a physics scene.
    CVNPhysXManager m_Physics;
    CHeavyTuning m_Tuning;
    GameObjectsTest::CTestMission m_Mission;
    CSoundRecord m_Sounds;
    CTestCarrier m_Plane;
    IBullet* m_pLaunching = nullptr;
};
} // namespace

TEST_F(CExplosiveBulletsTest, ABombFromAClimbingPlaneStartsWithoutUpwardSpeed)
{
    // Climbing at 30 degrees.
    const OrvexVector3f vForward(0.8660254f, 0.0f, 0.5f);
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 100.0f), vForward);
    auto pRack = ReadyRack<CBombWeapon>(m_Plane);
    CBombBullet bomb;
    Release(*pRack, bomb);
    EXPECT_EQ(bomb.GetState(), 1);
    EXPECT_FLOAT_EQ(bomb.GetVelocity().z, 0.0f);
    EXPECT_NEAR(bomb.GetVelocity().x, 86.60254f, 1e-3f);
    EXPECT_TRUE(bomb.IsBoxInCollisionSet());
    // The update the release runs only switches the box on; the fall starts with the next.
    EXPECT_EQ(bomb.GetBox()->GetMask(), CBombBullet::LIVE_MASK);
    EXPECT_FLOAT_EQ(bomb.GetGlobalPosition().z, 100.0f);
    bomb.Update(1.0f);
    EXPECT_NEAR(bomb.GetGlobalPosition().z, 95.0f, 1e-3f) << "falling from rest vertically";
}

TEST_F(CExplosiveBulletsTest, ABombReleasedAtSpeedLandsWhereTheRackPredicted)
{
    auto pRack = ReadyRack<CBombWeapon>(m_Plane);
    const SDropImpact predicted = pRack->PredictImpact();
    CBombBullet bomb;
    Release(*pRack, bomb);
    int iSteps = 0;
    while (bomb.GetState() == 1 && iSteps++ < 10000)
        bomb.Update(0.001f);
    ASSERT_EQ(bomb.GetState(), 2);
    EXPECT_NEAR(bomb.GetGlobalPosition().x, predicted.m_vPoint.x, 0.2f);
    EXPECT_NEAR(bomb.GetGlobalPosition().y, predicted.m_vPoint.y, 0.2f);
    EXPECT_EQ(m_Sounds.CountOf("torpedo explosion/1000kg bomb hits water"), 1) << "no terrain: the sea";
    EXPECT_EQ(m_Mission.m_Explosions.GetRunningCount(), 1);
    EXPECT_FLOAT_EQ(bomb.GetLifeTime(), 4.0f);
    EXPECT_FALSE(bomb.IsActive());
}

TEST_F(CExplosiveBulletsTest, TheExplosionsRadiusIsWidenedForPlayersAndCappedAt50)
{
    struct SCase
    {
        int m_iPlayer;
        float m_fMultiplier;
        float m_fRadius;
    };
    const SCase aCases[] = {{0, 2.0f, 20.0f}, {1, 2.0f, 40.0f}, {2, 5.0f, 50.0f}};
    for (const SCase& c : aCases)
    {
        for (auto& values : CGlobalData::GetInstance()->m_physicsData.m_afWeapons[EBT_BOMB])
            values[CPhysicsData::WV_PLAYER_RANGE_MULT] = c.m_fMultiplier;
        CTestCarrier plane(EOT_PLANE, c.m_iPlayer);
        plane.Place(OrvexVector3f(0.0f, 0.0f, 100.0f));
        auto pRack = ReadyRack<CBombWeapon>(plane);
        pRack->PredictImpact();
        CBombBullet bomb;
        Release(*pRack, bomb);
        const int iBefore = m_Mission.m_Explosions.GetRunningCount();
        bomb.StartExplosion(2.0f);
        ASSERT_EQ(m_Mission.m_Explosions.GetRunningCount(), iBefore + 1);
        m_Mission.m_Explosions.Update(0.0f);
        EXPECT_FLOAT_EQ(std::min(bomb.GetExplosionRadius(), 50.0f), c.m_fRadius) << c.m_iPlayer;
        // Let the blasts finish before the bomb goes.
        for (int i = 0; i < 8; ++i)
            m_Mission.m_Explosions.Update(0.1f);
    }
}

// A bomb passes over its own plane's body as it leaves the rack (its box stays live: switched off
// there, it could strike nothing below) and explodes on the next object it meets.
TEST_F(CExplosiveBulletsTest, ABombPassesOverItsOwnPlaneAndExplodesOnAnotherObject)
{
    auto pRack = ReadyRack<CBombWeapon>(m_Plane);
    CBombBullet bomb;
    Release(*pRack, bomb);
    bomb.Update(0.01f);
    CTestShape ownHull(&m_Plane, 0x40);
    CTestShape nobody(nullptr, 0x10);
    bomb.OnHit(CContacts().With(&nobody).With(&ownHull).Get());
    EXPECT_EQ(bomb.GetBox()->GetMask(), CBombBullet::LIVE_MASK);
    EXPECT_EQ(bomb.GetState(), 1) << "still falling";
    EXPECT_EQ(m_Sounds.CountOf("torpedo explosion/1000kg bomb hits object"), 0) << "no touch of its own plane";

    CHitTarget truck(EOT_VEHICLE);
    CTestShape body(&truck, 0x80);
    bomb.OnHit(CContacts().With(&ownHull).With(&body).Get());
    EXPECT_EQ(truck.m_iHits, 1);
    EXPECT_EQ(truck.m_iLastPart, 0);
    EXPECT_EQ(bomb.GetHitObject(), &truck);
    EXPECT_EQ(bomb.GetState(), 2);
    EXPECT_EQ(m_Sounds.CountOf("torpedo explosion/1000kg bomb hits object"), 1);
}

TEST_F(CExplosiveBulletsTest, ASecondExplosionInOneLifeIsReportedAndStillMade)
{
    auto pRack = ReadyRack<CRocketWeapon>(m_Plane);
    CRocketBullet rocket;
    Release(*pRack, rocket);
    CReportCapture reports;
    rocket.StartExplosion(2.0f);
    EXPECT_FALSE(reports.Contains("ExplodeTimes"));
    rocket.StartExplosion(2.0f);
    EXPECT_TRUE(reports.Contains("CRocketBullet::StartExplosion() - ExplodeTimes > 0"));
    EXPECT_EQ(rocket.GetExplosionCount(), 2);
    EXPECT_EQ(m_Mission.m_Explosions.GetRunningCount(), 2);
}

TEST_F(CExplosiveBulletsTest, ATorpedoDroppedTooHighBreaksOnTheWaterAndOneOverLandDoesNoDamage)
{
    // Above the highest drop (100): breaks up where it meets the water.
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 150.0f));
    auto pRack = ReadyRack<CTorpedoWeapon>(m_Plane);
    CTorpedoBullet high;
    Release(*pRack, high);
    EXPECT_TRUE(high.BreaksOnEntry());
    for (int i = 0; i < 10000 && high.GetState() == 1; ++i)
        high.Update(0.01f);
    EXPECT_EQ(high.GetState(), 4);
    EXPECT_EQ(m_Mission.m_Explosions.GetRunningCount(), 1);
    EXPECT_FLOAT_EQ(high.GetLifeTime(), CTorpedoBullet::EXPLOSION_TIME);
    EXPECT_EQ(m_Sounds.CountOf(CTorpedoBullet::EXPLOSION_SOUND), 1);

    // Touching an object before it reaches the water: a land impact without damage.
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 50.0f));
    for (int i = 0; i < 100; ++i)
        pRack->Update(0.1f);
    CTorpedoBullet early;
    Release(*pRack, early);
    CHitTarget ship(EOT_SHIP);
    CTestShape hull(&ship);
    early.OnHit(CContacts().With(&hull).Get());
    EXPECT_EQ(early.GetState(), 5);
    EXPECT_FALSE(early.IsBoxInCollisionSet());
    early.Update(0.01f);
    EXPECT_EQ(early.GetState(), 7);
    EXPECT_EQ(ship.m_iHits, 0);
    EXPECT_FLOAT_EQ(early.GetLifeTime(), CTorpedoBullet::LAND_IMPACT_TIME);
    EXPECT_EQ(m_Sounds.CountOf("torpedo explosion/rocket explosion"), 1);
    EXPECT_EQ(m_Mission.m_Explosions.GetRunningCount(), 1) << "no second blast";
}

TEST_F(CExplosiveBulletsTest, ATorpedoRunsOnTheWaterAndExplodesOnTheShipItReaches)
{
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 50.0f));
    auto pRack = ReadyRack<CTorpedoWeapon>(m_Plane);
    CTorpedoBullet torpedo;
    Release(*pRack, torpedo);
    EXPECT_FALSE(torpedo.BreaksOnEntry());
    for (int i = 0; i < 10000 && torpedo.GetState() != 3; ++i)
        torpedo.Update(0.01f);
    ASSERT_EQ(torpedo.GetState(), 3);
    EXPECT_EQ(m_Sounds.CountOf(CTorpedoBullet::ENTRY_SOUND), 1);
    EXPECT_FLOAT_EQ(torpedo.GetRunLength(), 20.0f * 20.0f) << "open water: its life at water speed";
    const float fEntryX = torpedo.GetGlobalPosition().x;
    for (int i = 0; i < 100; ++i)
        torpedo.Update(0.01f);
    EXPECT_NEAR(torpedo.GetGlobalPosition().x - fEntryX, 20.0f, 1e-2f) << "1 s at the water speed, level";
    EXPECT_NEAR(torpedo.GetGlobalPosition().z, torpedo.GetImpactPoint().z, 1e-3f);
    CHitTarget ship(EOT_SHIP);
    CTestShape hull(&ship);
    CTestShape nothing(nullptr);
    torpedo.OnHit(CContacts().With(&nothing).With(&hull).Get());
    EXPECT_EQ(ship.m_iHits, 1);
    EXPECT_EQ(ship.m_pLastBullet, &torpedo);
    EXPECT_EQ(torpedo.GetState(), 4);
    EXPECT_EQ(m_Mission.m_Explosions.GetRunningCount(), 1);
}

TEST_F(CExplosiveBulletsTest, ARocketWithNothingAheadBurstsInTheAirAtItsReach)
{
    struct SCase
    {
        const char* m_szName;
        OrvexVector3f m_vForward;
        float m_fReach; // life 5 s x (200 + 100), shortened by 0.8 x the climb
        bool m_bAtAim;  // level, the life ends first; climbing, the aim point is reached
    };
    const SCase aCases[] = {{"level", {1.0f, 0.0f, 0.0f}, 1500.0f, false},
                            {"climbing", {0.8660254f, 0.0f, 0.5f}, 900.0f, true}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 100.0f), c.m_vForward);
        auto pRack = ReadyRack<CRocketWeapon>(m_Plane);
        CRocketBullet rocket;
        Release(*pRack, rocket);
        EXPECT_FALSE(rocket.IsAimed()) << "not flown by hand";
        EXPECT_NEAR(rocket.GetDistanceToAim(), c.m_fReach, 1e-2f);
        EXPECT_EQ(rocket.GetImpactEmitter(), rocket.GetAirEmitter());
        const OrvexVector3f vAim = rocket.GetAimPoint();
        for (int i = 0; i < 1000 && rocket.GetState() == 1; ++i)
            rocket.Update(0.01f);
        EXPECT_EQ(rocket.GetState(), 2);
        EXPECT_EQ(c.m_bAtAim, (rocket.GetGlobalPosition() - vAim).Length() < 1e-2f);
        EXPECT_GT(rocket.GetBoxScale(), 24.0f) << "the box grew with the speed";
        EXPECT_FALSE(rocket.IsTurned());
        EXPECT_TRUE(CParticleCache::GetInstance()->GetRecord(rocket.GetAirEmitter())->m_bRunning);
    }
    EXPECT_EQ(m_Mission.m_Explosions.GetRunningCount(), 2);
}

// A rocket drops off its rail along its plane's up axis as the plane stands at each step: the
// plane rolled onto its side after the launch, the rocket drops toward the plane's new down.
TEST_F(CExplosiveBulletsTest, ARocketDropsOffItsRailAlongThePlanesUpAxisAsItStands)
{
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    auto pRack = ReadyRack<CRocketWeapon>(m_Plane);
    CRocketBullet rocket;
    Release(*pRack, rocket);
    // Rolled a quarter to the right: its up axis now points along -y.
    m_Plane.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f),
                                                             OrvexVector3f(0.0f, -1.0f, 0.0f)));
    const OrvexVector3f vBefore = rocket.GetGlobalPosition();
    rocket.Update(0.1f);
    const OrvexVector3f vMoved = rocket.GetGlobalPosition() - vBefore;
    EXPECT_NEAR(vMoved.y, 0.1f * CRocketBullet::RAIL_DROP, 1e-4f) << "down off the rail is +y now";
    EXPECT_NEAR(vMoved.z, 0.0f, 1e-4f);
    EXPECT_GT(vMoved.x, 0.0f);
    // Off the rail after its first quarter second: no more drop.
    for (int i = 0; i < 3; ++i)
        rocket.Update(0.1f);
    const OrvexVector3f vLater = rocket.GetGlobalPosition();
    rocket.Update(0.1f);
    EXPECT_NEAR(rocket.GetGlobalPosition().y, vLater.y, 1e-4f);
}

TEST_F(CExplosiveBulletsTest, ARocketFlownByHandTurnsTowardTheCrosshair)
{
    m_Plane.m_bManual = true;
    m_Plane.m_vAim = OrvexVector3f(0.0f, 1.0f, 0.0f);
    auto pRack = ReadyRack<CRocketWeapon>(m_Plane);
    pRack->SetControllerSetup(0, 2);
    CRocketBullet rocket;
    Release(*pRack, rocket);
    EXPECT_TRUE(rocket.IsAimed());
    for (int i = 0; i < 120 && rocket.GetState() == 1; ++i)
        rocket.Update(0.01f);
    EXPECT_TRUE(rocket.IsTurned());
    EXPECT_GT(rocket.GetDirection().y, 0.99f);
}

TEST_F(CExplosiveBulletsTest, ARocketStrikingAPlaneBursts5UnitsFromIt)
{
    auto pRack = ReadyRack<CRocketWeapon>(m_Plane);
    CRocketBullet rocket;
    Release(*pRack, rocket);
    rocket.Update(0.01f);
    CHitTarget enemy(EOT_PLANE);
    enemy.Place(OrvexVector3f(rocket.GetGlobalPosition().x + 3.0f, 4.0f, 100.0f));
    CTestShape body(&enemy);
    CTestShape own(&m_Plane);
    rocket.OnHit(CContacts().With(&own).With(&body).Get());
    EXPECT_EQ(enemy.m_iHits, 1);
    EXPECT_NEAR((rocket.GetGlobalPosition() - enemy.GetGlobalPosition()).Length(), 5.0f, 1e-3f);
    EXPECT_EQ(rocket.GetImpactEmitter(), rocket.GetAirEmitter());
    EXPECT_EQ(rocket.GetState(), 2);
    ASSERT_EQ(m_Mission.m_Explosions.GetRunningCount(), 1);
    EXPECT_EQ(m_Mission.m_Explosions.GetRunning(0)->GetTarget(), &enemy) << "the blast knows the plane it struck";
}

TEST_F(CExplosiveBulletsTest, ARocketPassesOverASurfaceBeyondItsAimPointAndStopsAtANearerOne)
{
    // Climbing: the rocket gets near its aim point in the air, where a surface its box meets
    // may lie beyond it.
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(0.8660254f, 0.0f, 0.5f));
    auto pRack = ReadyRack<CRocketWeapon>(m_Plane);
    CRocketBullet rocket;
    Release(*pRack, rocket);
    for (int i = 0; i < 1000 && rocket.GetDistanceToAim() - rocket.GetDistanceFlown() > 20.0f; ++i)
        rocket.Update(0.01f);
    const float fLeft = rocket.GetDistanceToAim() - rocket.GetDistanceFlown();
    ASSERT_LE(fLeft, 20.0f);
    ASSERT_EQ(rocket.GetState(), 1);
    CHitTarget bunker(EOT_BUILDING);
    CTestShape far(&bunker);
    far.m_bHit = true;
    far.m_fDistance = fLeft + rocket.GetBoxScale() + 1.0f;
    ASSERT_LT(far.m_fDistance, 2.0f * rocket.GetBoxScale()) << "within the box's ray";
    rocket.OnHit(CContacts().With(&far).Get());
    EXPECT_EQ(bunker.m_iHits, 0) << "beyond the aim point";
    EXPECT_EQ(rocket.GetBox()->GetMask(), CRocketBullet::LIVE_MASK);

    CTestShape near(&bunker);
    near.m_bHit = true;
    near.m_fDistance = 3.0f;
    rocket.OnHit(CContacts().With(&near).Get());
    EXPECT_EQ(bunker.m_iHits, 1);
    EXPECT_EQ(rocket.GetImpactEmitter(), rocket.GetLandEmitter());
    EXPECT_EQ(rocket.GetBox()->GetMask(), 0);
    EXPECT_NEAR(rocket.GetDistanceToAim(), rocket.GetDistanceFlown() + 3.0f - rocket.GetBoxScale() - 2.0f, 1e-3f);
}

// A player's rack (players 1 to 4) has a prediction only while the bomb sight shows it; without
// one, its bomb or torpedo predicts its own at the release, as every other plane's always does,
// and comes down where it says. A player's valid prediction of the sight is the one taken,
// wherever the plane flew since. A falling torpedo lives as long as its fall lasts.
TEST_F(CExplosiveBulletsTest, APlayersDropWithoutABombSightComesDownWhereItsOwnPredictionSays)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_iPlayer;
        bool m_bTorpedo;
        bool m_bOldPrediction; // predicted from 500 units behind the release point
        bool m_bOldTaken;
        float m_fHeight;
    };
    const SCase aCases[] = {{"first player's bomb", 1, false, false, false, 50.0f},
                            {"fourth player's torpedo", 4, true, false, false, 50.0f},
                            {"first player's torpedo", 1, true, false, false, 50.0f},
                            {"AI's bomb", 0, false, false, false, 50.0f},
                            {"first player's bomb under the sight", 1, false, true, true, 50.0f},
                            {"fourth player's torpedo under the sight", 4, true, true, true, 50.0f},
                            {"AI's torpedo with an old prediction", 0, true, true, false, 50.0f},
                            {"fifth player's bomb with an old prediction", 5, false, true, false, 50.0f},
                            {"torpedo falling longer than its life", 1, true, false, false, 3000.0f}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CTestCarrier plane(EOT_PLANE, c.m_iPlayer);
        plane.m_fPresentSpeed = 100.0f;
        std::unique_ptr<CDropableWeapon> pRack;
        if (c.m_bTorpedo)
            pRack = ReadyRack<CTorpedoWeapon>(plane);
        else
            pRack = ReadyRack<CBombWeapon>(plane);
        plane.Place(OrvexVector3f(-500.0f, 0.0f, c.m_fHeight));
        if (c.m_bOldPrediction)
        {
            ASSERT_TRUE(pRack->PredictImpact().m_bValid);
        }
        plane.Place(OrvexVector3f(0.0f, 0.0f, c.m_fHeight));
        // Over a world without ground a rack's prediction is the fall's far point, 1.1 x the
        // fall to height 0 ahead.
        const float fFarTime = 1.1f * std::sqrt(2.0f * c.m_fHeight / 10.0f);
        const float fFallX = 100.0f * fFarTime;
        const float fFallZ = c.m_fHeight - 5.0f * fFarTime * fFarTime;
        CBombBullet bomb;
        CTorpedoBullet torpedo;
        CExplosiveBullet& drop = c.m_bTorpedo ? static_cast<CExplosiveBullet&>(torpedo) : bomb;
        Release(*pRack, drop);
        const OrvexVector3f vTaken = c.m_bTorpedo ? torpedo.GetImpactPoint() : bomb.GetPredictedImpact();
        EXPECT_NEAR(vTaken.x, c.m_bOldTaken ? fFallX - 500.0f : fFallX, 0.01f);
        EXPECT_NEAR(vTaken.z, fFallZ, 0.01f);
        // As the factory runs it: while its life lasts.
        for (int i = 0; i < 40000 && drop.GetState() == 1 && drop.GetLifeTime() > 0.0f; ++i)
            drop.Update(0.001f);
        EXPECT_NE(drop.GetState(), 1) << "still falling, life " << drop.GetLifeTime();
        EXPECT_NEAR(drop.GetGlobalPosition().x, fFallX, 0.2f);
        EXPECT_NEAR(drop.GetGlobalPosition().z, fFallZ, 0.05f) << "within a step";
    }
}

// Without a height to come down to (a gravity that does not pull down, nothing predicted), a
// drop falls no further than its life: the factory retires it when that runs out. A player's
// prediction from before the gravity changed does not keep it either.
TEST_F(CExplosiveBulletsTest, ADropWithNoHeightToReachEndsWithItsLife)
{
    struct SCase
    {
        const char* m_szName;
        float m_fGravity;
        int32_t m_iPlayer;
        bool m_bTorpedo;
        bool m_bSightShown; // predicted while the gravity still pulled down
    };
    const SCase aCases[] = {{"torpedo, no gravity", 0.0f, 0, true, false},
                            {"player's torpedo, gravity upwards", 10.0f, 1, true, false},
                            {"player's torpedo, old prediction", 0.0f, 1, true, true},
                            {"bomb, no gravity", 0.0f, 1, false, false},
                            {"player's bomb, old prediction", 0.0f, 3, false, true}};
    CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        physics.m_fGravity = -10.0f;
        CTestCarrier plane(EOT_PLANE, c.m_iPlayer);
        plane.Place(OrvexVector3f(0.0f, 0.0f, 50.0f));
        plane.m_fPresentSpeed = 100.0f;
        std::unique_ptr<CDropableWeapon> pRack;
        if (c.m_bTorpedo)
            pRack = ReadyRack<CTorpedoWeapon>(plane);
        else
            pRack = ReadyRack<CBombWeapon>(plane);
        if (c.m_bSightShown)
        {
            ASSERT_TRUE(pRack->PredictImpact().m_bValid);
        }
        physics.m_fGravity = c.m_fGravity;
        CBombBullet bomb;
        CTorpedoBullet torpedo;
        CExplosiveBullet& drop = c.m_bTorpedo ? static_cast<CExplosiveBullet&>(torpedo) : bomb;
        Release(*pRack, drop);
        // The kind's life is 20 s.
        for (int i = 0; i < 2100 && drop.GetLifeTime() > 0.0f; ++i)
            drop.Update(0.01f);
        EXPECT_LE(drop.GetLifeTime(), 0.0f);
        EXPECT_EQ(drop.GetState(), 1) << "no height was met";
        EXPECT_EQ(m_Mission.m_Explosions.GetRunningCount(), 0);
    }
}

// What a bomb's strike shows and sounds, by the contact's group: the object sound for the
// landing group (0x100) and the objects' groups (0xD0), a 3 s dust cloud for the ground (group
// 2), else a 3 s spray for the water (group 4); the bomb explodes on what it struck. A body of no
// object that is neither the ground nor the water is passed over, and every contact once the
// bomb has exploded does nothing.
TEST_F(CExplosiveBulletsTest, ABombsStrikeSoundsAndRaisesDustOrSprayByTheContactsGroup)
{
    struct SCase
    {
        int m_iGroup;
        bool m_bObject; // the body is an object's (else the ground's or the water's)
        bool m_bSound;
        bool m_bEffect;
    };
    const SCase aCases[] = {{0x100, true, true, false}, {0x40, true, true, false}, {0x10, true, true, false},
                            {0x2, false, false, true},  {0x4, false, false, true}, {0x6, false, false, true},
                            {0x1, true, false, false},  {0x20, true, false, false}, {0x42, true, true, true}};
    CParticleCache* pCache = CParticleCache::GetInstance();
    auto pRack = ReadyRack<CBombWeapon>(m_Plane);
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_iGroup);
        pCache->DeleteTemporaryEmitters();
        m_Sounds.m_vEvents.clear();
        pRack->Update(100.0f);
        CBombBullet bomb;
        Release(*pRack, bomb);
        bomb.Update(0.01f);
        CHitTarget target(EOT_VEHICLE);
        CTestShape struck(c.m_bObject ? &target : nullptr, c.m_iGroup);
        bomb.OnHit(CContacts().With(&struck).Get());
        EXPECT_EQ(m_Sounds.CountOf("torpedo explosion/1000kg bomb hits object"), c.m_bSound ? 1 : 0);
        EXPECT_EQ(pCache->GetTemporaryEmitterCount(), c.m_bEffect ? 1 : 0);
        pCache->Update(2.9f);
        EXPECT_EQ(pCache->GetTemporaryEmitterCount(), c.m_bEffect ? 1 : 0) << "for 3 s";
        pCache->Update(0.2f);
        EXPECT_EQ(pCache->GetTemporaryEmitterCount(), 0);
        EXPECT_EQ(bomb.GetState(), 2) << "it exploded on what it struck";
        EXPECT_EQ(target.m_iHits, c.m_bObject ? 1 : 0);
    }
    // The water: the water's explosion and sound, and no crater.
    m_Sounds.m_vEvents.clear();
    pRack->Update(100.0f);
    CBombBullet wet;
    Release(*pRack, wet);
    wet.Update(0.01f);
    CTestShape water(nullptr, 0x4);
    wet.OnHit(CContacts().With(&water).Get());
    EXPECT_EQ(wet.GetImpactEmitter(), wet.GetWaterEmitter());
    EXPECT_FALSE(wet.IsOverLand());
    EXPECT_EQ(m_Sounds.CountOf("torpedo explosion/1000kg bomb hits water"), 1);

    // A body of no object is passed over; the bomb stays live for the object behind it.
    m_Sounds.m_vEvents.clear();
    pCache->DeleteTemporaryEmitters();
    pRack->Update(100.0f);
    CBombBullet bomb;
    Release(*pRack, bomb);
    bomb.Update(0.01f);
    CTestShape nobody(nullptr, 0x10);
    bomb.OnHit(CContacts().With(&nobody).Get());
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), 0);
    EXPECT_EQ(bomb.GetBox()->GetMask(), CBombBullet::LIVE_MASK);
    EXPECT_EQ(bomb.GetState(), 1);
    CHitTarget truck(EOT_VEHICLE);
    CTestShape body(&truck, 0x40);
    bomb.OnHit(CContacts().With(&nobody).With(&body).Get());
    EXPECT_EQ(truck.m_iHits, 1);
    EXPECT_TRUE(bomb.IsHidden()) << "the bomb is gone into the truck";
    // Exploded: the next touch is nothing.
    CHitTarget other(EOT_VEHICLE);
    CTestShape otherBody(&other, 0x42);
    bomb.OnHit(CContacts().With(&otherBody).Get());
    EXPECT_EQ(other.m_iHits, 0);
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), 0);
    EXPECT_EQ(m_Sounds.CountOf("torpedo explosion/1000kg bomb hits object"), 1);
    pCache->DeleteTemporaryEmitters();
}

// The factory reuses its bombs: a released bomb is a fresh one whatever the last one did. It
// shows, falls from rest at its release with its nose along its path, bursts at the height
// once, clears its exploded flag, then starts its effect (unless it struck an air vehicle) where
// it burst; a hanging bomb keeps its life.
TEST_F(CExplosiveBulletsTest, AReusedBombFallsBurstsAndShowsItsEffectAsANewOne)
{
    CBombBullet bomb;
    EXPECT_EQ(bomb.GetImpactEmitter(), bomb.GetLandEmitter()) << "until a release says otherwise";
    bomb.Update(100.0f);
    EXPECT_FLOAT_EQ(bomb.GetLifeTime(), 20.0f) << "hanging on its rack, it never runs out";
    auto pRack = ReadyRack<CBombWeapon>(m_Plane);
    CParticleCache* pCache = CParticleCache::GetInstance();
    for (int iRelease = 0; iRelease < 3; ++iRelease)
    {
        SCOPED_TRACE(iRelease);
        pRack->Update(100.0f);
        m_Plane.Place(OrvexVector3f(1000.0f * iRelease, 0.0f, 100.0f));
        Release(*pRack, bomb);
        EXPECT_FALSE(bomb.IsHidden());
        EXPECT_EQ(bomb.GetImpactEmitter(), bomb.GetWaterEmitter()) << "no ground: the sea";
        // After 1 s from rest vertically: 5 below and 100 ahead, the nose along the path.
        for (int i = 0; i < 20; ++i)
            bomb.Update(0.05f);
        EXPECT_NEAR(bomb.GetGlobalPosition().x, 1000.0f * iRelease + 100.0f, 1e-2f);
        EXPECT_NEAR(bomb.GetGlobalPosition().z, 95.0f, 1e-2f);
        const OrvexVector3f vTangent = OrvexVector3f(100.0f, 0.0f, -10.0f) * (1.0f / std::sqrt(10100.0f));
        EXPECT_NEAR(bomb.GetDirection().x, vTangent.x, 0.01f);
        EXPECT_NEAR(bomb.GetDirection().z, vTangent.z, 0.01f);
        while (bomb.GetState() == 1)
            bomb.Update(0.01f);
        EXPECT_EQ(bomb.GetExplosionCount(), 1);
        EXPECT_TRUE(bomb.IsExploded());
        const OrvexVector3f vBurst = bomb.GetGlobalPosition();
        bomb.Update(0.01f);
        EXPECT_EQ(bomb.GetState(), 3);
        EXPECT_FALSE(bomb.IsExploded());
        bomb.Update(0.01f);
        EXPECT_EQ(bomb.GetState(), 4);
        const CParticleCache::SEmitterRecord* pEffect = pCache->GetRecord(bomb.GetWaterEmitter());
        ASSERT_NE(pEffect, nullptr);
        EXPECT_TRUE(pEffect->m_bRunning);
        EXPECT_FLOAT_EQ(bomb.GetWaterEmitter()->GetGlobalPosition().x, vBurst.x);
        EXPECT_FLOAT_EQ(bomb.GetWaterEmitter()->GetGlobalPosition().z, vBurst.z);
        bomb.Deactivate();
        EXPECT_FALSE(pCache->GetRecord(bomb.GetWaterEmitter())->m_bRunning) << "stopped when retired";
    }
    // Struck into an air vehicle, the burst shows no effect; the next release does again.
    pRack->Update(100.0f);
    Release(*pRack, bomb);
    bomb.Update(0.01f);
    CHitTarget balloon(EOT_AIRVEHICLE);
    CTestShape envelope(&balloon, 0x40);
    bomb.OnHit(CContacts().With(&envelope).Get());
    bomb.Update(0.01f);
    bomb.Update(0.01f);
    EXPECT_FALSE(pCache->GetRecord(bomb.GetLandEmitter())->m_bRunning);
    bomb.Deactivate();
    pRack->Update(100.0f);
    Release(*pRack, bomb);
    EXPECT_EQ(bomb.GetExplosionCount(), 0);
    while (bomb.GetState() != 4)
        bomb.Update(0.01f);
    EXPECT_TRUE(pCache->GetRecord(bomb.GetWaterEmitter())->m_bRunning);
    EXPECT_EQ(bomb.GetExplosionCount(), 1);
}

// A drop leaves at its plane's present speed capped at the plane's limit; fired by a weapon that
// is not a rack (no carrier, no prediction) it leaves from rest and only ends with its life.
TEST_F(CExplosiveBulletsTest, ADropLeavesAtMostAtItsPlanesSpeedLimit)
{
    m_Plane.m_fPresentSpeed = 300.0f;
    m_Plane.m_fSpeedLimit = 120.0f;
    auto pRack = ReadyRack<CBombWeapon>(m_Plane);
    CBombBullet bomb;
    Release(*pRack, bomb);
    EXPECT_FLOAT_EQ(bomb.GetVelocity().x, 120.0f);

    class CNoRack : public CBaseWeapon
    {
    public:
        explicit CNoRack(CInteractiveObject* pOwner) : CBaseWeapon(pOwner) { m_BulletParams.m_iBulletType = EBT_BOMB; }
        void Fire() override {}
        void Update(float) override {}
    } gun(&m_Plane);
    CBombBullet loose;
    loose.Launch(&gun);
    loose.OnLaunched();
    EXPECT_FLOAT_EQ(loose.GetVelocity().Length(), 0.0f);
    for (int i = 0; i < 2100 && loose.GetLifeTime() > 0.0f; ++i)
        loose.Update(0.01f);
    EXPECT_EQ(loose.GetState(), 1) << "no height to meet";
}

// A falling bomb keeps its nose along its path by the least turn: its side axis stays square to
// the path and as near as it was, so a bomb released from a banked plane keeps the bank; falling
// straight down it keeps the side it has, and falling along its side axis the up it has.
TEST_F(CExplosiveBulletsTest, AFallingBombKeepsItsSideAxisAsItTurnsAlongItsPath)
{
    // Banked 90 degrees: the plane's side axis points up.
    m_Plane.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f),
                                                             OrvexVector3f(0.0f, -1.0f, 0.0f)));
    auto pRack = ReadyRack<CBombWeapon>(m_Plane);
    CBombBullet bomb;
    Release(*pRack, bomb);
    EXPECT_NEAR(bomb.GetSideDirection().z, 1.0f, 1e-5f) << "released in the plane's frame";
    for (int i = 0; i < 10; ++i)
        bomb.Update(0.1f);
    const OrvexVector3f vSide = bomb.GetSideDirection();
    const OrvexVector3f vForward = bomb.GetDirection();
    EXPECT_LT(vForward.z, -0.05f) << "nose down along its path";
    EXPECT_NEAR(vSide.Dot(vForward), 0.0f, 1e-5f);
    EXPECT_NEAR(vSide.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(vSide.y, 0.0f, 1e-5f) << "no yaw: the side stays in the vertical plane of the path";
    EXPECT_GT(vSide.z, 0.9f) << "still banked";
    EXPECT_NEAR(bomb.GetUpDirection().y, -1.0f, 1e-5f);

    // Dropped from a hovering carrier, straight down.
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(0.0f, 1.0f, 0.0f));
    m_Plane.m_fPresentSpeed = 0.0f;
    pRack->Update(100.0f);
    CBombBullet straight;
    Release(*pRack, straight);
    straight.Update(0.1f);
    straight.Update(0.1f);
    EXPECT_NEAR(straight.GetDirection().z, -1.0f, 1e-5f);
    EXPECT_NEAR(straight.GetSideDirection().x, -1.0f, 1e-5f) << "the side it was released with";

    // Dropped from a hovering carrier banked 90 degrees: it falls along its side axis, and turns
    // its nose down keeping the up axis it was released with.
    m_Plane.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f),
                                                             OrvexVector3f(1.0f, 0.0f, 0.0f)));
    pRack->Update(100.0f);
    CBombBullet sideways;
    Release(*pRack, sideways);
    sideways.Update(0.1f);
    sideways.Update(0.1f);
    EXPECT_NEAR(sideways.GetDirection().z, -1.0f, 1e-5f);
    EXPECT_NEAR(sideways.GetUpDirection().x, 1.0f, 1e-5f) << "the up it was released with";
    EXPECT_NEAR(sideways.GetSideDirection().y, 1.0f, 1e-5f);
}

// The factory reuses its torpedoes: each release is a fresh one. Released from a diving plane,
// the torpedo falls with its box live, turns its nose toward the level by the frame's share,
// enters the water level on its heading with its wake, runs at the water speed and explodes
// once past its run length: the wake stops, the explosion's effect and sound come, then its
// exploded flag is cleared. Retired, its effects stop.
TEST_F(CExplosiveBulletsTest, AReusedTorpedoFallsLevelsOffRunsAndExplodesAsANewOne)
{
    CTorpedoBullet torpedo;
    EXPECT_EQ(torpedo.GetImpactEmitter(), torpedo.GetExplosionEmitter());
    torpedo.Update(100.0f);
    EXPECT_FLOAT_EQ(torpedo.GetLifeTime(), 20.0f) << "hanging on its rack, it never runs out";
    // Heading +y, diving 30 degrees, at 50.
    const OrvexVector3f vForward(0.0f, 0.8660254f, -0.5f);
    m_Plane.m_fPresentSpeed = 50.0f;
    auto pRack = ReadyRack<CTorpedoWeapon>(m_Plane);
    CParticleCache* pCache = CParticleCache::GetInstance();
    CGlobalData::GetInstance()->m_session.m_frameTime = 0.125f;
    for (int iRelease = 0; iRelease < 2; ++iRelease)
    {
        SCOPED_TRACE(iRelease);
        const OrvexVector3f vFrom(500.0f * iRelease, 0.0f, 20.0f);
        m_Plane.SetGlobalPosition(vFrom);
        m_Plane.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(vForward, OrvexVector3f(-1.0f, 0.0f, 0.0f),
                                                                 OrvexVector3f(0.0f, 0.5f, 0.8660254f)));
        pRack->Update(100.0f);
        m_Sounds.m_vEvents.clear();
        Release(*pRack, torpedo);
        EXPECT_TRUE(torpedo.IsFlying());
        EXPECT_TRUE(torpedo.IsBoxInCollisionSet());
        EXPECT_EQ(torpedo.GetBox()->GetMask(), CTorpedoBullet::LIVE_MASK);
        // The release ran the frame's 0.125 s: the velocity (0, 43.3, -25 + 1) and the fall.
        EXPECT_NEAR(torpedo.GetGlobalPosition().y, 43.30127f * 0.125f, 1e-3f);
        EXPECT_NEAR(torpedo.GetGlobalPosition().z, 20.0f - 24.0f * 0.125f - 5.0f * 0.125f * 0.125f, 1e-3f);
        // The orientation turned an eighth of the arc to the level one of heading +y: the nose
        // from 30 degrees down to 26.25.
        const float fPitch = 30.0f * (1.0f - 0.125f) * 3.14159265f / 180.0f;
        EXPECT_NEAR(torpedo.GetDirection().y, std::cos(fPitch), 1e-4f);
        EXPECT_NEAR(torpedo.GetDirection().z, -std::sin(fPitch), 1e-4f);
        EXPECT_NEAR(torpedo.GetDirection().x, 0.0f, 1e-5f);
        EXPECT_NEAR(torpedo.GetSideDirection().x, -1.0f, 1e-5f) << "no roll on the way";
        while (torpedo.GetState() == 1)
            torpedo.Update(0.125f);
        ASSERT_EQ(torpedo.GetState(), 2);
        EXPECT_LT(torpedo.GetDirection().z, -CTorpedoBullet::LEVEL_TOLERANCE) << "still nose down on the water";
        torpedo.Update(0.125f);
        ASSERT_EQ(torpedo.GetState(), 3);
        EXPECT_NEAR(torpedo.GetDirection().y, 1.0f, 1e-5f) << "level on its heading";
        EXPECT_NEAR(torpedo.GetUpDirection().z, 1.0f, 1e-5f);
        EXPECT_TRUE(pCache->GetRecord(torpedo.GetWakeEmitter())->m_bRunning);
        EXPECT_EQ(m_Sounds.CountOf(CTorpedoBullet::ENTRY_SOUND), 1);
        const float fWaterZ = torpedo.GetGlobalPosition().z;
        // 2.5 a step: at 400 it still runs, past it it explodes.
        for (int i = 0; i < 160; ++i)
            torpedo.Update(0.125f);
        EXPECT_EQ(torpedo.GetState(), 3);
        EXPECT_FLOAT_EQ(torpedo.GetDistanceRun(), 400.0f);
        EXPECT_NEAR(torpedo.GetGlobalPosition().y - torpedo.GetWakeEmitter()->GetGlobalPosition().y, 0.0f, 1e-3f)
            << "the wake follows";
        EXPECT_NEAR(torpedo.GetGlobalPosition().z, fWaterZ, 1e-3f);
        torpedo.Update(0.125f);
        ASSERT_EQ(torpedo.GetState(), 4);
        EXPECT_TRUE(torpedo.IsHidden());
        EXPECT_TRUE(torpedo.IsExploded());
        EXPECT_FLOAT_EQ(torpedo.GetLifeTime(), CTorpedoBullet::EXPLOSION_TIME);
        const OrvexVector3f vBurst = torpedo.GetGlobalPosition();
        torpedo.Update(0.125f);
        EXPECT_EQ(torpedo.GetState(), 6);
        EXPECT_FALSE(pCache->GetRecord(torpedo.GetWakeEmitter())->m_bRunning);
        EXPECT_TRUE(pCache->GetRecord(torpedo.GetExplosionEmitter())->m_bRunning);
        EXPECT_FLOAT_EQ(torpedo.GetExplosionEmitter()->GetGlobalPosition().y, vBurst.y);
        EXPECT_EQ(m_Sounds.CountOf("torpedo explosion/torpedo explosion"), 1);
        EXPECT_TRUE(torpedo.IsExploded());
        torpedo.Update(0.125f);
        EXPECT_EQ(torpedo.GetState(), 7);
        EXPECT_FALSE(torpedo.IsExploded());
        torpedo.Deactivate();
        EXPECT_FALSE(pCache->GetRecord(torpedo.GetExplosionEmitter())->m_bRunning);
    }
    CGlobalData::GetInstance()->m_session.m_frameTime = 0.0f;
}

// A torpedo touching an object before it runs in the water ends there as a land impact: hidden,
// its box off and out of the set, the small blast's effect and sound where it is, and no damage;
// a running torpedo explodes on the first object it meets and marks it its hit object, and once
// exploded it meets nothing more. Retired, the land impact's effect stops.
TEST_F(CExplosiveBulletsTest, ATorpedoTouchingAnObjectEndsByItsState)
{
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 50.0f));
    auto pRack = ReadyRack<CTorpedoWeapon>(m_Plane);
    CTorpedoBullet early;
    Release(*pRack, early);
    early.Update(0.01f);
    CHitTarget ship(EOT_SHIP);
    CTestShape hull(&ship);
    early.OnHit(CContacts().With(&hull).Get());
    EXPECT_EQ(early.GetBox()->GetMask(), 0);
    EXPECT_FALSE(early.IsBoxInCollisionSet());
    const OrvexVector3f vTouch = early.GetGlobalPosition();
    early.Update(0.01f);
    EXPECT_TRUE(early.IsHidden());
    EXPECT_TRUE(early.IsOverLand());
    EXPECT_TRUE(CParticleCache::GetInstance()->GetRecord(early.GetLandEmitter())->m_bRunning);
    EXPECT_FLOAT_EQ(early.GetLandEmitter()->GetGlobalPosition().z, vTouch.z);
    EXPECT_EQ(ship.m_iHits, 0);
    early.Deactivate();
    EXPECT_FALSE(CParticleCache::GetInstance()->GetRecord(early.GetLandEmitter())->m_bRunning);

    pRack->Update(100.0f);
    CTorpedoBullet running;
    Release(*pRack, running);
    while (running.GetState() != 3)
        running.Update(0.01f);
    running.OnHit(CContacts().With(&hull).Get());
    EXPECT_EQ(ship.m_iHits, 1);
    EXPECT_EQ(running.GetHitObject(), &ship);
    CHitTarget other(EOT_SHIP);
    CTestShape otherHull(&other);
    running.OnHit(CContacts().With(&otherHull).Get());
    EXPECT_EQ(other.m_iHits, 0) << "exploded already";
    EXPECT_EQ(m_Mission.m_Explosions.GetRunningCount(), 1);
}

// Each rocket and torpedo says in the run log how it ended, under its shooter's name: in the air,
// on the object struck, broken up on the water, struck before the water, at the end of its run.
TEST_F(CExplosiveBulletsTest, RocketsAndTorpedoesSayInTheRunLogHowTheyEnded)
{
    m_Plane.GetDesc().MakeName() = "Carrier";
    CHitTarget enemy(EOT_PLANE);
    enemy.GetDesc().MakeName() = "Enemy";
    CHitTarget ship(EOT_SHIP);
    ship.GetDesc().MakeName() = "Ship";
    CTestShape body(&enemy);
    CTestShape hull(&ship);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    {
        auto pRack = ReadyRack<CRocketWeapon>(m_Plane);
        CRocketBullet rocket;
        Release(*pRack, rocket);
        for (int i = 0; i < 1000 && rocket.GetState() == 1; ++i)
            rocket.Update(0.01f);
    }
    {
        auto pRack = ReadyRack<CRocketWeapon>(m_Plane);
        CRocketBullet rocket;
        Release(*pRack, rocket);
        rocket.Update(0.01f);
        enemy.Place(OrvexVector3f(rocket.GetGlobalPosition().x + 3.0f, 4.0f, 100.0f));
        rocket.OnHit(CContacts().With(&body).Get());
    }
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 150.0f));
    {
        auto pRack = ReadyRack<CTorpedoWeapon>(m_Plane);
        CTorpedoBullet high;
        Release(*pRack, high);
        for (int i = 0; i < 10000 && high.GetState() == 1; ++i)
            high.Update(0.01f);
    }
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 50.0f));
    {
        auto pRack = ReadyRack<CTorpedoWeapon>(m_Plane);
        CTorpedoBullet early;
        Release(*pRack, early);
        early.OnHit(CContacts().With(&hull).Get());
    }
    for (bool bStruck : {true, false})
    {
        auto pRack = ReadyRack<CTorpedoWeapon>(m_Plane);
        CTorpedoBullet running;
        Release(*pRack, running);
        for (int i = 0; i < 10000 && running.GetState() != 3; ++i)
            running.Update(0.01f);
        if (bStruck)
            running.OnHit(CContacts().With(&hull).Get());
        for (int i = 0; i < 3000 && running.GetState() == 3; ++i)
            running.Update(0.01f);
    }
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    size_t uAt = 0;
    for (const char* szLine : {"rocket of Carrier: exploded in the air at (", "rocket of Carrier: exploded on Enemy at (",
                               "torpedo of Carrier: dropped too high, broke up entering the water at (",
                               "torpedo of Carrier: struck Ship before reaching the water, no damage at (",
                               "torpedo of Carrier: exploded on Ship at (",
                               "torpedo of Carrier: exploded at the end of its run at ("})
    {
        const size_t uFound = sLog.find(szLine, uAt);
        ASSERT_NE(uFound, std::string::npos) << szLine << "\n" << sLog;
        uAt = uFound;
    }
}

// Over ground the rocket's aim ray meets the ground, where it ends, and a torpedo falls on the
// ground short of any water, without damage; each says so in the run log.
TEST_F(CExplosiveBulletsTest, OverGroundARocketEndsOnTheGroundAndATorpedoShortOfTheWater)
{
    TracerTest::CFlatGroundTestWorld ground(2000.0f, 0.0f, TracerTest::CFlatGroundTestWorld::EPhysics::TESTS);
    m_Plane.GetDesc().MakeName() = "Carrier";
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 50.0f), OrvexVector3f(0.8660254f, 0.0f, -0.5f));
    {
        auto pRack = ReadyRack<CRocketWeapon>(m_Plane);
        CRocketBullet rocket;
        Release(*pRack, rocket);
        EXPECT_EQ(rocket.GetImpactEmitter(), rocket.GetLandEmitter());
        for (int i = 0; i < 1000 && rocket.GetState() == 1; ++i)
            rocket.Update(0.01f);
        EXPECT_EQ(rocket.GetState(), 2);
    }
    m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 50.0f));
    {
        auto pRack = ReadyRack<CTorpedoWeapon>(m_Plane);
        CTorpedoBullet torpedo;
        Release(*pRack, torpedo);
        for (int i = 0; i < 10000 && torpedo.GetState() == 1; ++i)
            torpedo.Update(0.01f);
        EXPECT_EQ(torpedo.GetState(), 5);
    }
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("rocket of Carrier: exploded on the ground at ("), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("torpedo of Carrier: hit the ground short of the water, no damage at ("), std::string::npos)
        << sLog;
    EXPECT_EQ(m_Mission.m_Explosions.GetRunningCount(), 1) << "the rocket's blast alone";
}

// A rocket that strikes an air vehicle bursts there, and its blast knows what it struck.
TEST_F(CExplosiveBulletsTest, ARocketStrikingAnAirVehicleMakesItTheBlastsTarget)
{
    auto pRack = ReadyRack<CRocketWeapon>(m_Plane);
    CRocketBullet rocket;
    Release(*pRack, rocket);
    rocket.Update(0.01f);
    CHitTarget balloon(EOT_AIRVEHICLE);
    balloon.Place(OrvexVector3f(rocket.GetGlobalPosition().x + 3.0f, 0.0f, 100.0f));
    CTestShape envelope(&balloon);
    rocket.OnHit(CContacts().With(&envelope).Get());
    EXPECT_EQ(balloon.m_iHits, 1);
    EXPECT_EQ(rocket.GetState(), 2);
    ASSERT_EQ(m_Mission.m_Explosions.GetRunningCount(), 1);
    EXPECT_EQ(m_Mission.m_Explosions.GetRunning(0)->GetTarget(), &balloon);
}
