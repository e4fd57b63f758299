// Bombs, torpedoes and rockets: their release, fall or flight, what their boxes' contacts do,
// and the explosion they ask the mission for.
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Weapons/Bombs/BombBullet.h"
#include "Game/Objects/Weapons/Bombs/TorpedoBullet.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/Rockets/RocketBullet.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Tests/Game/Objects/Weapons/HeavyWeaponsTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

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

TEST_F(CExplosiveBulletsTest, ABombTouchingOnlyItsOwnPlaneSwitchesItsBoxOffAndAnotherObjectExplodesIt)
{
    auto pRack = ReadyRack<CBombWeapon>(m_Plane);
    CBombBullet bomb;
    Release(*pRack, bomb);
    bomb.Update(0.01f);
    CTestShape ownHull(&m_Plane, 0x10);
    CTestShape nobody(nullptr, 0x10);
    bomb.OnHit(CContacts().With(&nobody).With(&ownHull).Get());
    EXPECT_EQ(bomb.GetBox()->GetMask(), 0);
    EXPECT_EQ(bomb.GetState(), 1) << "still falling";

    CHitTarget truck(EOT_VEHICLE);
    CTestShape body(&truck, 0x40);
    bomb.OnHit(CContacts().With(&body).Get());
    EXPECT_EQ(truck.m_iHits, 1);
    EXPECT_EQ(truck.m_iLastPart, 0);
    EXPECT_EQ(bomb.GetHitObject(), &truck);
    EXPECT_EQ(bomb.GetState(), 2);
    EXPECT_EQ(m_Sounds.CountOf("torpedo explosion/1000kg bomb hits object"), 2);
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
            ASSERT_TRUE(pRack->PredictImpact().m_bValid);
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
            ASSERT_TRUE(pRack->PredictImpact().m_bValid);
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
