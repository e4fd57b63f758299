// The collision tracers: the world trace's nearest record and its ties, lengths that skip the
// terrain and static meshes but not the water, heights above terrain and ground over a real
// physics scene, segments of no length, obstacle proximity and intercept points, for bodies and for planes
// flown through their cockpits.
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Controllers/AI/Orders_PP/AimActions.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Tests/Game/Controllers/AI/AIActionTestSupport.h"
#include "Tests/Game/Objects/Tracers/FlatGroundTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// A tracer that answers a hit at a fixed distance (or none) and counts its queries.
class CFixedTracer : public CCollisionTracer
{
public:
    CFixedTracer(bool bHit, float fDistance) : m_bHit(bHit), m_fDistance(fDistance) {}
    bool Trace(const SRay&, float, STraceResult& result) override
    {
        ++m_iQueries;
        result.m_bHit = m_bHit;
        if (m_bHit)
            result.m_fDistance = m_fDistance;
        return m_bHit;
    }
    bool m_bHit;
    float m_fDistance;
    int m_iQueries = 0;
};

SRay TracerDownRay(float fX, float fY, float fZ)
{
    SRay ray;
    ray.m_vOrigin = OrvexVector3f(fX, fY, fZ);
    ray.m_vDirection = OrvexVector3f(0.0f, 0.0f, -1.0f);
    return ray;
}

// A flat terrain at height 10 over (-1000, -1000) .. (1000, 1000) and, where asked, a water
// whose surface is at height 40 over (0, 0) +- (200, 100); the tracers made.
class CCollisionTracerWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spGround = std::make_unique<TracerTest::CFlatGroundTestWorld>(1000.0f, 10.0f);
    }
    void MakeWater(float fHeight = 40.0f)
    {
        const float afPosition[3] = {0.0f, 0.0f, fHeight};
        VisMirrorManager_cl::CreatePlanarWater(afPosition, 400.0f, 200.0f);
        m_pWater = std::make_unique<CPhysXWaterCollisionalObject>();
        m_pWater->SetGroup(0x4);
    }
    void TearDown() override
    {
        m_pWater.reset();
        m_spGround.reset();
        VisMirrorManager_cl::RemoveAllMirrors();
    }
    std::unique_ptr<TracerTest::CFlatGroundTestWorld> m_spGround;
    std::unique_ptr<CPhysXWaterCollisionalObject> m_pWater;
};
} // namespace

TEST(CCollisionTracerTest, TheNearestHitWinsAndOnEqualDistancesTheLaterOfTerrainStaticWater)
{
    struct SCase
    {
        float m_fTerrain, m_fStatic, m_fWater; // < 0: no hit
        int m_iNearest;                        // 0 terrain, 1 static, 2 water, -1 none
    };
    const SCase cases[] = {
        {5, 7, 9, 0}, {9, 5, 7, 1}, {9, 7, 5, 2}, {5, 5, 9, 1}, {5, 5, 5, 2}, {5, -1, 5, 2},
        {5, 9, 5, 2}, {-1, -1, -1, -1}, {-1, 3, -1, 1},
    };
    for (const SCase& c : cases)
    {
        CFixedTracer terrain(c.m_fTerrain >= 0, c.m_fTerrain), statics(c.m_fStatic >= 0, c.m_fStatic),
            water(c.m_fWater >= 0, c.m_fWater);
        SWorldTraceResult result;
        const bool bHit =
            TraceRayAgainstWorldWith(&terrain, &statics, &water, TracerDownRay(0, 0, 0), 100.0f, result, true, true, true);
        const STraceResult* apRecords[] = {&result.m_Terrain, &result.m_StaticMesh, &result.m_Water};
        EXPECT_EQ(bHit, c.m_iNearest >= 0) << c.m_fTerrain << " " << c.m_fStatic << " " << c.m_fWater;
        EXPECT_EQ(result.m_pNearest, c.m_iNearest >= 0 ? apRecords[c.m_iNearest] : nullptr)
            << c.m_fTerrain << " " << c.m_fStatic << " " << c.m_fWater;
    }
}

TEST(CCollisionTracerTest, OnlyTheSelectedTestsRunAndNoneSelectedLeavesNoNearest)
{
    CFixedTracer terrain(true, 1), statics(true, 2), water(true, 3);
    SWorldTraceResult result;
    result.m_Terrain.m_bHit = true; // left over from an earlier trace
    EXPECT_FALSE(TraceRayAgainstWorldWith(&terrain, &statics, &water, TracerDownRay(0, 0, 0), 10, result, false, false, false));
    EXPECT_EQ(result.m_pNearest, nullptr);
    EXPECT_FALSE(result.m_Terrain.m_bHit);
    EXPECT_EQ(terrain.m_iQueries + statics.m_iQueries + water.m_iQueries, 0);
    EXPECT_TRUE(TraceRayAgainstWorldWith(&terrain, &statics, &water, TracerDownRay(0, 0, 0), 10, result, false, true, true));
    EXPECT_EQ(result.m_pNearest, &result.m_StaticMesh);
    EXPECT_EQ(terrain.m_iQueries, 0);
}

TEST(CCollisionTracerTest, ASegmentOfNoLengthHitsNothingAndQueriesNothing)
{
    CFixedTracer tracer(true, 0.0f);
    STraceResult result;
    result.m_bHit = true;
    const OrvexVector3f vPoint(5, 5, 5);
    EXPECT_FALSE(tracer.TraceSegment(vPoint, vPoint, result));
    EXPECT_FALSE(result.m_bHit);
    EXPECT_EQ(tracer.m_iQueries, 0);
    const float fNan = std::nanf("");
    EXPECT_FALSE(tracer.TraceSegment(vPoint, OrvexVector3f(fNan, 0, 0), result));
    EXPECT_EQ(tracer.m_iQueries, 0);
    EXPECT_TRUE(tracer.TraceSegment(vPoint, OrvexVector3f(5, 5, 0), result)) << "a real segment is traced";
    SWorldTraceResult world;
    CCollisionTracers::Create();
    EXPECT_FALSE(TraceSegmentAgainstWorld(vPoint, vPoint, world, true, true, true));
    EXPECT_EQ(world.m_pNearest, nullptr);
    CCollisionTracers::Destroy();
}

TEST(CCollisionTracerTest, InterceptPoints)
{
    const OrvexVector3f vShooter(0, 0, 0);
    struct SCase
    {
        const char* m_szWhat;
        float m_fProjectile, m_fTarget;
        OrvexVector3f m_vTarget, m_vDirection, m_vExpected;
    };
    const SCase cases[] = {
        {"a standing target", 100, 0, {50, 0, 0}, {1, 0, 0}, {50, 0, 0}},
        // A = 0, flying at the shooter: the projectile and the target meet half way.
        {"equal speeds head on", 100, 100, {100, 0, 0}, {-1, 0, 0}, {50, 0, 0}},
        // A = 0, flying away: s < 0, the target's position.
        {"equal speeds flying away", 100, 100, {100, 0, 0}, {1, 0, 0}, {100, 0, 0}},
        // A = 0 and B = 0: flying across at equal speed never meets on a straight course.
        {"equal speeds across", 100, 100, {100, 0, 0}, {0, 1, 0}, {100, 0, 0}},
        // Faster than the projectile and flying away: no non-negative root.
        {"a faster target flying away", 100, 200, {100, 0, 0}, {1, 0, 0}, {100, 0, 0}},
        // Slower target flying away: s = 100 / (vb / vt - 1) = 100 for vb = 2 vt.
        {"a slower target flying away", 200, 100, {100, 0, 0}, {1, 0, 0}, {200, 0, 0}},
        // Faster and flying at the shooter: both roots ahead (66.7 and 200), the nearer one.
        {"a faster target flying at the shooter", 100, 200, {100, 0, 0}, {-1, 0, 0}, {33.333333f, 0, 0}},
    };
    for (const SCase& c : cases)
    {
        const OrvexVector3f v = ComputeInterceptPoint(c.m_fProjectile, vShooter, c.m_fTarget, c.m_vTarget, c.m_vDirection);
        EXPECT_NEAR(v.x, c.m_vExpected.x, 1e-3f) << c.m_szWhat;
        EXPECT_NEAR(v.y, c.m_vExpected.y, 1e-3f) << c.m_szWhat;
        EXPECT_NEAR(v.z, c.m_vExpected.z, 1e-3f) << c.m_szWhat;
    }
}

TEST_F(CCollisionTracerWorldTest, ALengthOfZeroOrLessSkipsTheTerrainAndTheStaticMeshes)
{
    // From a point on the terrain: a ray of any positive length finds it at once.
    SWorldTraceResult result;
    ASSERT_TRUE(TraceRayAgainstWorld(TracerDownRay(500, 500, 10.5f), 1.0f, result, true, true, false));
    EXPECT_EQ(result.m_pNearest, &result.m_Terrain);
    for (float fLength : {0.0f, -5.0f})
    {
        STraceResult terrain;
        terrain.m_bHit = true;
        EXPECT_FALSE(CCollisionTracers::Terrain()->Trace(TracerDownRay(500, 500, 10.5f), fLength, terrain)) << fLength;
        EXPECT_FALSE(terrain.m_bHit);
        STraceResult statics;
        EXPECT_FALSE(CCollisionTracers::StaticMeshes()->Trace(TracerDownRay(500, 500, 10.5f), fLength, statics));
        EXPECT_FALSE(TraceRayAgainstWorld(TracerDownRay(500, 500, 10.5f), fLength, result, true, true, false)) << fLength;
        EXPECT_EQ(result.m_pNearest, nullptr);
    }
    SWorldTraceResult far;
    ASSERT_TRUE(TraceRayAgainstWorld(TracerDownRay(500, 500, 60), 100.0f, far, true, true, true));
    EXPECT_EQ(far.m_pNearest, &far.m_Terrain);
    EXPECT_NEAR(far.m_Terrain.m_fDistance, 50.0f, 0.05f);
}

TEST_F(CCollisionTracerWorldTest, TheWaterIsTracedWhateverTheLengthAndWinsWhenNearer)
{
    MakeWater();
    SWorldTraceResult result;
    ASSERT_TRUE(TraceRayAgainstWorld(TracerDownRay(0, 0, 60), 100.0f, result, true, true, true));
    EXPECT_EQ(result.m_pNearest, &result.m_Water);
    EXPECT_NEAR(result.m_Water.m_fDistance, 20.0f, 0.05f);
    EXPECT_TRUE(result.m_Terrain.m_bHit);
    STraceResult water;
    EXPECT_TRUE(CCollisionTracers::Water()->Trace(TracerDownRay(0, 0, 60), 3.4028235e38f, water)) << "no length limit";
}

TEST_F(CCollisionTracerWorldTest, HeightsAboveTheTerrainAndTheGround)
{
    float fHeight = 0;
    EXPECT_TRUE(GetHeightAboveTerrain(OrvexVector3f(500, 500, 60), fHeight));
    EXPECT_NEAR(fHeight, 50.0f, 1e-3f);
    EXPECT_FALSE(GetHeightAboveTerrain(OrvexVector3f(5000, 0, 60), fHeight)) << "outside the terrain";
    EXPECT_EQ(fHeight, TRACE_NO_HEIGHT);

    EXPECT_TRUE(GetHeightAboveGround(OrvexVector3f(500, 500, 40), fHeight)) << "terrain only";
    EXPECT_NEAR(fHeight, 30.0f, 1e-3f);
    MakeWater();
    // 50 above the terrain and 20 above the water: the water, and false.
    EXPECT_FALSE(GetHeightAboveGround(OrvexVector3f(0, 0, 60), fHeight));
    EXPECT_NEAR(fHeight, 20.0f, 1e-3f);
    EXPECT_NEAR(GetHeightAboveGroundValue(OrvexVector3f(0, 0, 60)), 20.0f, 1e-3f);
    EXPECT_FALSE(GetHeightAboveGround(OrvexVector3f(5000, 0, 60), fHeight)) << "neither";
    EXPECT_EQ(fHeight, 0.0f);
}

// Water whose surface lies at the terrain's height: the same height above both, and the terrain
// wins the tie. (The water is found by a physics ray, a tenth of a millimetre off; 4000 above it
// that is less than half a float's step, so the two heights are one number.)
TEST_F(CCollisionTracerWorldTest, AtEqualHeightsAboveTerrainAndWaterTheTerrainWins)
{
    MakeWater(10.0f);
    const OrvexVector3f vPoint(0, 0, 4010);
    float fTerrain = 0;
    ASSERT_TRUE(GetHeightAboveTerrain(vPoint, fTerrain));
    STraceResult water;
    ASSERT_TRUE(CCollisionTracers::Water()->Trace(TracerDownRay(0, 0, 1000), 3.4028235e38f, water));
    ASSERT_EQ(fTerrain, vPoint.z - water.m_vPoint.z) << "a tie";
    float fHeight = 0;
    EXPECT_TRUE(GetHeightAboveGround(vPoint, fHeight));
    EXPECT_EQ(fHeight, 4000.0f);
}

TEST_F(CCollisionTracerWorldTest, HeightsWithoutTracersFindNothing)
{
    CCollisionTracers::Destroy();
    float fHeight = 0;
    EXPECT_FALSE(GetHeightAboveTerrain(OrvexVector3f(500, 500, 60), fHeight));
    EXPECT_FALSE(GetHeightAboveGround(OrvexVector3f(500, 500, 60), fHeight));
    EXPECT_EQ(fHeight, 0.0f);
}

TEST_F(CCollisionTracerWorldTest, ObstacleProximityAlongTheLookAhead)
{
    struct SCase
    {
        const char* m_szWhat;
        float m_fSpeed, m_fTime, m_fDrop;
        float m_fExpected;
    };
    // A body 50 above the terrain at 10, heading straight down.
    const SCase cases[] = {
        {"standing still", 0, 2, 0, 0},
        {"no look-ahead time and no drop", 50, 0, 0, 0},
        {"a negative look-ahead time", 50, -1, 0, 0},
        {"the ground at a quarter of 200", 100, 2, 0, 0.75f},
        {"the ground beyond the look-ahead", 10, 2, 0, 0},
    };
    for (const SCase& c : cases)
    {
        SMovingBody body;
        body.m_vPosition = OrvexVector3f(500, 500, 60);
        body.m_vForward = OrvexVector3f(0, 0, -1);
        body.m_fSpeed = c.m_fSpeed;
        const float f = GetObstacleProximity(body, c.m_fTime, c.m_fDrop);
        EXPECT_TRUE(std::isfinite(f)) << c.m_szWhat;
        EXPECT_NEAR(f, c.m_fExpected, 1e-3f) << c.m_szWhat;
    }
}

// An object of the objects' group (category 0x20) on the way counts when it is nearer than the
// world; the world when it is nearer than the object.
TEST_F(CCollisionTracerWorldTest, ObstacleProximityTakesTheNearerOfTheObjectAndTheWorld)
{
    struct SCase
    {
        const char* m_szWhat;
        float m_fX;                  // the body's and the object's place, 50 above the terrain at 10 inside it
        float m_fObjectBottom, m_fObjectTop;
        float m_fExpected;           // look-ahead 200 straight down from 60
    };
    const SCase cases[] = {
        {"an object 30 ahead, the ground 50", 500, 20, 30, 0.85f},
        {"an object below the ground", 500, -30, -20, 0.75f},
        {"an object 30 ahead and no ground", 5000, 20, 30, 0.85f},
        {"an object 100 ahead and no ground", 5000, -50, -40, 0.5f},
    };
    for (const SCase& c : cases)
    {
        CPhysXBox box(OrvexVector3f(-5, -5, c.m_fObjectBottom), OrvexVector3f(5, 5, c.m_fObjectTop),
                      OrvexVector3f(c.m_fX, 500, 0), true);
        box.SetGroup(0x20);
        SMovingBody body;
        body.m_vPosition = OrvexVector3f(c.m_fX, 500, 60);
        body.m_vForward = OrvexVector3f(0, 0, -1);
        body.m_fSpeed = 100;
        EXPECT_NEAR(GetObstacleProximity(body, 2, 0), c.m_fExpected, 1e-3f) << c.m_szWhat;
    }
}

// The cockpit forms: the plane flown through the cockpit as the moving body, its obstacles and
// the aim point at another plane the same as the body forms give.
TEST_F(CCollisionTracerWorldTest, CockpitFormsReadThePlaneFlownThroughIt)
{
    GameObjectsTest::CTestMission mission;
    AIActionTest::CSimPlane plane;
    AIActionTest::CSimCockpit cockpit(plane);
    plane.Place(OrvexVector3f(500, 500, 60), OrvexVector3f(0, 0, -1), OrvexVector3f(1, 0, 0));
    plane.SetSpeed(100.0f);
    const SMovingBody body = GetMovingBody(cockpit);
    EXPECT_FLOAT_EQ(body.m_vPosition.z, 60.0f);
    EXPECT_NEAR(body.m_vForward.z, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(body.m_fSpeed, 100.0f);
    EXPECT_NEAR(GetObstacleProximity(cockpit, 2, 0), 0.75f, 1e-3f);
    plane.SetSpeed(0.0f);
    EXPECT_FLOAT_EQ(GetObstacleProximity(cockpit, 2, 0), 0.0f);

    AIActionTest::CSimPlane target;
    AIActionTest::CSimCockpit targetCockpit(target);
    target.Place(OrvexVector3f(500, 1500, 300), OrvexVector3f(1, 0, 0));
    target.SetSpeed(120.0f);
    const OrvexVector3f vAim = ComputeAimPointForWeapon(cockpit, targetCockpit);
    const OrvexVector3f vBody = ComputeAimPointForWeapon(OrvexVector3f(500, 500, 60), GetMovingBody(targetCockpit));
    EXPECT_FLOAT_EQ(vAim.x, vBody.x);
    EXPECT_FLOAT_EQ(vAim.y, vBody.y);
}

// The ace aim looks ahead along its nose: ground within the look-ahead makes it climb straight up
// for half a second, whatever its aim point.
TEST_F(CCollisionTracerWorldTest, AceAimClimbsAwayFromGroundAhead)
{
    GameObjectsTest::CTestMission mission;
    AIActionTest::CSimPlane plane;
    AIActionTest::CSimCockpit cockpit(plane);
    plane.Place(OrvexVector3f(500, 500, 60), OrvexVector3f(1, 0, -1));
    plane.SetSpeed(100.0f);
    CSteerAction_AceAim_PP aceAim(&cockpit);
    const OrvexVector3f vAim(600, 500, 10);
    aceAim.SetTarget(&vAim, true);
    aceAim.Execute(0.02f);
    EXPECT_NEAR(aceAim.GetPullUpTime(), 0.48f, 1e-5f);
    EXPECT_LT(cockpit.m_vSteering.y, 0.0f) << "the nose comes up";
    plane.Place(OrvexVector3f(500, 500, 900), OrvexVector3f(1, 0, -1));
    for (int i = 0; i < 23; ++i)
    {
        aceAim.Execute(0.02f);
        EXPECT_LT(cockpit.m_vSteering.y, 0.0f) << "still climbing at step " << i;
    }
    aceAim.Execute(0.02f);
    EXPECT_LE(aceAim.GetPullUpTime(), 0.0f);
    aceAim.Execute(0.02f);
    EXPECT_GT(cockpit.m_vSteering.y, 0.0f) << "back on the aim point below";
}
