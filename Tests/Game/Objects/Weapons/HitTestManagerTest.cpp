/*
 * Checks what a shot is found to hit when CHitTestManager follows its ray through linked objects
 * and the world. The fixture gives the manager an object access and a world whose answers the test
 * sets; a test places targets, casts a segment, a sphere test or a batch, and reads target, part
 * and times from the result. Times are distance over round speed, so at 1000 a hit at 300 comes at
 * 0.3 s. The manager is given addresses, and a local event handler or world is detached before its
 * test ends.
 */
#include "Game/Objects/Weapons/HitTestManager.h"

#include "Game/World/Physics/PhysXCollisionalObject.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"

#include "Tests/Game/Objects/Weapons/WeaponsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace WeaponsTest;

namespace
{
// Records the objects the hit event announces.
class CHitTestEventRecord
{
public:
    // Appends in order of arrival and keeps repeats, so the record shows both the order of the
    // walk and an object announced twice.
    void OnHit(CInteractiveObject* pObject) { m_vObjects.push_back(pObject); }
    std::vector<CInteractiveObject*> m_vObjects;
};

// A ship's collision body whose ray casts meet it at a set distance, counting the casts.
class CHitTestShipBody : public CPhysXCollisionalObject
{
public:
    CHitTestShipBody() : CPhysXCollisionalObject("hit test ship") {}
    bool TestShapesA(const OrvexVector3f&, const OrvexVector3f&, const OrvexMatrix3x3&) override { return false; }
    bool TestShapesB(const OrvexVector3f&, const OrvexVector3f&) override { return false; }
    void SetDebugVisible(bool) override {}
    int GetActorCount() override { return 0; }
    NxActor* GetActor(int) override { return nullptr; }
    void StartSimulation() override {}
    void SyncToPhysics() override {}
    bool IsCollisionActive() override { return true; }
    // Answers with the set distance whatever the direction of the ray, so a test that expects no
    // ship needs it ruled out before the cast. The first output vector is left unwritten.
    bool Raycast(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fMaxLength, OrvexVector3f&,
                 OrvexVector3f& vImpact, float& fDistance) override
    {
        // Counted before the length check, so a cast that falls short counts as well; 0 means the
        // body was not asked.
        ++m_iCasts;
        if (m_fDistance > fMaxLength)
            return false;
        fDistance = m_fDistance;
        vImpact = vOrigin + vDirection * m_fDistance;
        return true;
    }
    // 10 less than the 300 at which the ships are placed, so a result shows whether it holds the
    // cast's distance or that of the ship's centre.
    float m_fDistance = 290.0f;
    int m_iCasts = 0;
};

// m_HitTests is given the address of m_Objects, so m_Objects has to stay declared before it.
// Targets made by AddPlane live in m_Targets until the fixture goes.
class CHitTestManagerTest : public ::testing::Test
{
protected:
    CHitTestManagerTest() : m_HitTests(&m_Objects)
    {
        m_HitTests.SetWorld(&m_World);
        // With 1 for the three kinds of shooter the sphere of a plane keeps its full size, 10 for
        // the default shape.
        m_HitTests.SetSphereMultipliers(1.0f, 1.0f, 1.0f);
        m_Shooter.Place(OrvexVector3f());
        // The shooter is linked like its targets and stands at the origin, where many of the rays
        // start. It has no parts, and an object without parts is no candidate.
        m_Objects.Add(&m_Shooter);
    }

    // A plane at the place with one part around its centre.
    CTestTarget& AddPlane(const OrvexVector3f& vPosition, int32_t eType = EOT_PLANE)
    {
        // The targets are held by pointer so that a returned reference stays valid when a later
        // call makes the vector grow.
        m_Targets.emplace_back(new CTestTarget(eType));
        CTestTarget& target = *m_Targets.back();
        target.Place(vPosition);
        target.AddPart(OrvexVector3f(), 2.0f);
        m_Objects.Add(&target);
        return target;
    }

    static SHitTestRay Ray(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection)
    {
        SHitTestRay ray;
        ray.m_vOrigin = vOrigin;
        // The direction is brought to length 1 so that lengths along the ray are true distances. A
        // zero vector would divide by 0, so callers pass a direction with some length.
        const float fLength = vDirection.Length();
        ray.m_vDirection = vDirection * (1.0f / fLength);
        return ray;
    }

    CGunTuning m_Tuning;
    CTestObjectAccess m_Objects;
    CTestWorld m_World;
    CHitTestManager m_HitTests;
    // Player 1 marks the shots as a player's, which the ship tests, the sphere multiplier and the
    // ground points of a batch depend on; an AI shooter is made with player 0.
    CTestTarget m_Shooter{EOT_PLANE, 1};
    std::vector<std::unique_ptr<CTestTarget>> m_Targets;
};
} // namespace

TEST_F(CHitTestManagerTest, TheNearestPlaneOnTheRayIsTheTargetWithTheExactPartAndItsTime)
{
    // The far plane is linked first, so the nearer one has to win by distance and not by its place
    // in the list.
    CTestTarget& far = AddPlane(OrvexVector3f(400.0f, 0.0f, 0.0f));
    CTestTarget& near = AddPlane(OrvexVector3f(200.0f, 0.0f, 0.0f));
    // Part 1 lies 8 above the ray and is missed. Part 2 has the centre of part 0, so the ray meets
    // both boxes and the lower index is kept.
    near.AddPart(OrvexVector3f(0.0f, 0.0f, 8.0f), 1.0f);
    near.AddPart(OrvexVector3f(0.0f, 0.0f, 0.0f), 1.0f);
    CHitTestEventRecord events;
    m_HitTests.GetHitEvent().Bind(&events, &CHitTestEventRecord::OnHit);
    SHitTestResult result;
    EXPECT_TRUE(m_HitTests.TestSegment(Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f)), 1000.0f, 2.0f, result,
                                       CHitTestManager::MASK_PLANES, &m_Shooter, true));
    EXPECT_EQ(result.m_pTarget, &near);
    EXPECT_EQ(result.m_iPartIndex, 0) << "the first part whose box the ray meets";
    EXPECT_TRUE(result.m_bPartHitExactly);
    EXPECT_FLOAT_EQ(result.m_fDistanceSquared, 40000.0f);
    EXPECT_FLOAT_EQ(result.m_fTimeToTarget, 0.2f);
    EXPECT_FLOAT_EQ(result.m_fHitTime, 0.2f);
    EXPECT_EQ(events.m_vObjects, (std::vector<CInteractiveObject*>{&far, &near})) << "both passed the sphere tests";
    // events is a local and goes before the manager, so it is unbound here.
    m_HitTests.GetHitEvent().Unbind();
}

TEST_F(CHitTestManagerTest, ACrossingPlaneIsMetAtItsInterceptPoint)
{
    // Moving along +y at 100: a 1000-speed round from the origin meets it near (300, 0, 0).
    const float fSpeed = 1000.0f;
    // It covers y0 while the round covers 300.
    const float y0 = 300.0f * 100.0f / fSpeed;
    // y0 is 300 * 100 / 1000 = 30: in the 0.3 s the round needs for 300, the plane moves 30 and
    // reaches the ray.
    CTestTarget& crossing = AddPlane(OrvexVector3f(300.0f, -y0, 0.0f));
    crossing.Place(OrvexVector3f(300.0f, -y0, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f));
    crossing.m_fSpeed = 100.0f;
    SHitTestResult result;
    EXPECT_TRUE(m_HitTests.TestSegment(Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f)), fSpeed, 2.0f, result,
                                       CHitTestManager::MASK_PLANES, &m_Shooter, true));
    EXPECT_EQ(result.m_pTarget, &crossing);
    EXPECT_TRUE(result.m_bPartHitExactly);
    const OrvexVector3f vMeet = CHitTestManager::ComputeInterceptPoint(fSpeed, OrvexVector3f(), 100.0f,
                                                                       crossing.GetGlobalPosition(), OrvexVector3f(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(vMeet.y, 0.0f, 0.01f);
    // Standing still it would be missed.
    crossing.m_fSpeed = 0.0f;
    EXPECT_FALSE(m_HitTests.TestSegment(Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f)), fSpeed, 2.0f, result,
                                        CHitTestManager::MASK_PLANES, &m_Shooter, true));
}

TEST_F(CHitTestManagerTest, TheInterceptPointCases)
{
    struct SCase
    {
        float s;
        float v;
        OrvexVector3f P;
        OrvexVector3f u;
        OrvexVector3f vExpected;
    };
    // With the shooter at the origin, in the third case both close at 100, so 50 - 100t = 100t
    // gives t = 0.25 and a meeting at 25. In the second and fourth the round never catches the
    // target, and the target's present place comes back instead.
    const SCase aCases[] = {
        {100.0f, 0.0f, {50.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {50.0f, 0.0f, 0.0f}},    // standing target
        {100.0f, 100.0f, {50.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}},  // as fast, running away: none
        {100.0f, 100.0f, {50.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {25.0f, 0.0f, 0.0f}}, // as fast, coming on: linear
        {10.0f, 100.0f, {50.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}},   // too fast to catch
    };
    for (const SCase& c : aCases)
    {
        const OrvexVector3f v = CHitTestManager::ComputeInterceptPoint(c.s, OrvexVector3f(), c.v, c.P, c.u);
        EXPECT_NEAR(v.x, c.vExpected.x, 1e-3f) << "s " << c.s << " v " << c.v << " u.x " << c.u.x;
        EXPECT_NEAR(v.y, c.vExpected.y, 1e-3f);
    }
}

TEST_F(CHitTestManagerTest, APlaneBehindTheShooterIsFoundOnlyWithoutFrontOnly)
{
    CTestTarget& behind = AddPlane(OrvexVector3f(-200.0f, 0.0f, 0.0f));
    SHitTestResult result;
    // The ray points straight at the plane, so the front-only flag alone decides between the two
    // calls.
    const SHitTestRay ray = Ray(OrvexVector3f(), OrvexVector3f(-1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_PLANES, &m_Shooter, true));
    EXPECT_EQ(result.m_pTarget, nullptr);
    EXPECT_FLOAT_EQ(result.m_fHitTime, 2.0f) << "nothing found keeps the life time";
    EXPECT_TRUE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_PLANES, &m_Shooter, false));
    EXPECT_EQ(result.m_pTarget, &behind);
}

TEST_F(CHitTestManagerTest, ARayThroughTheSphereButNoBoxWithinFiveHundredTakesTheNearestPart)
{
    CTestTarget& plane = AddPlane(OrvexVector3f(300.0f, 0.0f, 0.0f));
    // The ray runs at y = 4. Part 1 at 6 is 2 away from it, part 0 at 0 is 4 away and part 2 at -8
    // is 12 away, so part 1 is the nearest.
    plane.AddPart(OrvexVector3f(0.0f, 6.0f, 0.0f), 1.0f);
    plane.AddPart(OrvexVector3f(0.0f, -8.0f, 0.0f), 1.0f);
    SHitTestResult result;
    // Passes 4 to the side of the centre: inside the 10 sphere, outside every box.
    EXPECT_TRUE(m_HitTests.TestSegment(Ray(OrvexVector3f(0.0f, 4.0f, 0.0f), OrvexVector3f(1.0f, 0.0f, 0.0f)), 1000.0f, 2.0f,
                                       result, CHitTestManager::MASK_PLANES, &m_Shooter, true));
    EXPECT_EQ(result.m_pTarget, &plane);
    EXPECT_EQ(result.m_iPartIndex, 1);
    EXPECT_FALSE(result.m_bPartHitExactly);
    EXPECT_FLOAT_EQ(result.m_fHitTime, 2.0f) << "an inexact part leaves the hit time";
    // The time to the target is filled in even without an exact part; it is the hit time that
    // keeps the life time.
    EXPECT_GT(result.m_fTimeToTarget, 0.0f);
}

TEST_F(CHitTestManagerTest, BeyondFiveHundredAPartIsDrawnAndAnObjectWithoutPartsIsNoCandidate)
{
    // At 800 the part is drawn at random, although this ray runs through the box of part 0.
    CTestTarget& plane = AddPlane(OrvexVector3f(800.0f, 0.0f, 0.0f));
    plane.AddPart(OrvexVector3f(0.0f, 5.0f, 0.0f), 1.0f);
    plane.AddPart(OrvexVector3f(0.0f, -5.0f, 0.0f), 1.0f);
    std::set<int> drawn;
    // 60 draws make it very unlikely that one of the three parts never comes: with even odds,
    // (2/3)^60 is about 3 in 100 billion for a given part.
    for (int i = 0; i < 60; ++i)
    {
        SHitTestResult result;
        ASSERT_TRUE(m_HitTests.TestSegment(Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f)), 1000.0f, 2.0f, result,
                                           CHitTestManager::MASK_PLANES, &m_Shooter, true));
        EXPECT_FALSE(result.m_bPartHitExactly);
        drawn.insert(result.m_iPartIndex);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));

    CTestTarget bare;
    bare.Place(OrvexVector3f(700.0f, 0.0f, 0.0f));
    CTestObjectAccess only;
    only.Add(&bare);
    CHitTestManager alone(&only);
    alone.SetWorld(&m_World);
    alone.SetSphereMultipliers(1.0f, 1.0f, 1.0f);
    SHitTestResult result;
    EXPECT_FALSE(alone.TestSegment(Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f)), 1000.0f, 2.0f, result,
                                   CHitTestManager::MASK_PLANES, &m_Shooter, true));
    EXPECT_EQ(result.m_pTarget, nullptr);
}

TEST_F(CHitTestManagerTest, AFarPlaneWhoseSphereReachesFiveHundredIsNotHit)
{
    CTestTarget& big = AddPlane(OrvexVector3f(800.0f, 0.0f, 0.0f));
    // The extent of 1000 gives a sphere of 500, as the default 20 gives one of 10. The ray passes
    // through its centre, and still a plane beyond 500 with a sphere this large is no hit.
    big.m_vShapeMin = OrvexVector3f(-500.0f, -500.0f, -3.0f);
    big.m_vShapeMax = OrvexVector3f(500.0f, 500.0f, 3.0f);
    SHitTestResult result;
    EXPECT_FALSE(m_HitTests.TestSegment(Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f)), 1000.0f, 2.0f, result,
                                        CHitTestManager::MASK_PLANES, &m_Shooter, true));
}

TEST_F(CHitTestManagerTest, WithEverySphereMultiplierZeroNoPlaneIsEverFound)
{
    AddPlane(OrvexVector3f(200.0f, 0.0f, 0.0f));
    m_HitTests.SetSphereMultipliers(0.0f, 0.0f, 0.0f);
    SHitTestResult result;
    EXPECT_FALSE(m_HitTests.TestSegment(Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f)), 1000.0f, 2.0f, result,
                                        CHitTestManager::MASK_PLANES, &m_Shooter, true));
    EXPECT_FALSE(m_HitTests.TestSphere(m_Targets[0].get(), Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f)), 1000.0f,
                                       2.0f, result));
}

TEST_F(CHitTestManagerTest, TheSphereMultiplierFollowsTheShooter)
{
    AddPlane(OrvexVector3f(300.0f, 0.0f, 0.0f));
    // A ray 7 to the side of the centre: inside a 10 sphere, outside a 5 one.
    const SHitTestRay ray = Ray(OrvexVector3f(0.0f, 7.0f, 0.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    struct SCase
    {
        int32_t m_eShooterType;
        int32_t m_iShooterPlayer;
        bool m_bFound;
    };
    // from planes 0.5, from the player 1, from others 0.5
    m_HitTests.SetSphereMultipliers(0.5f, 1.0f, 0.5f);
    // The player's multiplier 1 leaves the sphere at 10, beyond the offset of 7; 0.5 makes it 5,
    // which the ray misses. The last case shows that player 1 in a vehicle is counted with the
    // others: the player's multiplier needs a plane.
    const SCase aCases[] = {{EOT_PLANE, 1, true}, {EOT_PLANE, 0, false}, {EOT_VEHICLE, 1, false}};
    for (const SCase& c : aCases)
    {
        CTestTarget shooter(c.m_eShooterType, c.m_iShooterPlayer);
        shooter.Place(OrvexVector3f());
        SHitTestResult result;
        EXPECT_EQ(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_PLANES, &shooter, true), c.m_bFound)
            << "shooter kind " << c.m_eShooterType << ", player " << c.m_iShooterPlayer;
    }
}

TEST_F(CHitTestManagerTest, ListedObjectsUseTheirFullExtentAndNeedAMesh)
{
    // The centre is 12 beside the ray: outside a sphere of 10, within the extent of 20 used for
    // listed objects. The part added next lies at 12 - 12 = 0, on the ray.
    CTestTarget& truck = AddPlane(OrvexVector3f(300.0f, 12.0f, 0.0f), EOT_VEHICLE);
    truck.AddPart(OrvexVector3f(0.0f, -12.0f, 0.0f), 1.0f);
    SHitTestResult result;
    const SHitTestRay ray = Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_PLANES, &m_Shooter, true))
        << "vehicles are not in the planes' bit";
    EXPECT_TRUE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_VEHICLES, &m_Shooter, true));
    EXPECT_EQ(result.m_pTarget, &truck);
    EXPECT_EQ(result.m_iPartIndex, 1);
    EXPECT_TRUE(result.m_bPartHitExactly);
    // The bounds stay the same and the last argument drops the mesh, so the mesh alone decides.
    truck.SetShape(truck.m_vShapeMin, truck.m_vShapeMax, false);
    EXPECT_FALSE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_VEHICLES, &m_Shooter, true));
}

// A listed object is found only while the flight's length plus the object's reach (its largest
// extent, 20 here) is beyond its distance from the ray's start.
TEST_F(CHitTestManagerTest, AListedObjectBeyondTheFlightAndItsReachIsNotFound)
{
    struct SCase
    {
        int32_t m_eType;
        uint32_t m_uMask;
    };
    const SCase aKinds[] = {{EOT_AIRVEHICLE, CHitTestManager::MASK_AIR_VEHICLES},
                            {EOT_TRAIN, CHitTestManager::MASK_TRAINS},
                            {EOT_VEHICLE, CHitTestManager::MASK_VEHICLES},
                            {EOT_BUILDING, CHitTestManager::MASK_BUILDINGS}};
    const SHitTestRay ray = Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f));
    for (const SCase& c : aKinds)
    {
        // A flight of 100 x 1 s.
        for (float fDistance : {119.0f, 121.0f})
        {
            CTestObjectAccess objects;
            CHitTestManager hitTests(&objects);
            hitTests.SetWorld(&m_World);
            CTestTarget object(c.m_eType);
            object.Place(OrvexVector3f(fDistance, 0.0f, 0.0f));
            object.AddPart(OrvexVector3f(), 2.0f);
            objects.Add(&object);
            SHitTestResult result;
            // At 119 the flight ends 19 short of the centre and is still within the reach of 20:
            // 100 + 20 = 120. At 121 it falls 1 short.
            EXPECT_EQ(hitTests.TestSegment(ray, 100.0f, 1.0f, result, c.m_uMask, &m_Shooter, true), fDistance < 120.0f)
                << "kind " << c.m_eType << " at " << fDistance;
            EXPECT_EQ(result.m_pTarget, fDistance < 120.0f ? &object : nullptr) << "kind " << c.m_eType;
        }
    }
}

// An object of a class without a hit-test shape (IHitTestShape) is passed over in every list,
// however near the ray: its class decides it, for the object's whole life.
TEST_F(CHitTestManagerTest, AnObjectWithoutAHitTestShapeIsPassedOver)
{
    // Its description makes it a vehicle, so it belongs to the kind the mask asks for, but it does
    // not override GetHitTestShape, which then answers null.
    class CShapelessVehicle : public CInteractiveObject
    {
    public:
        CShapelessVehicle() { m_Desc.m_eObjectType = EOT_VEHICLE; }
        SPhysicalState& GetPhysicalState() override { return m_State; }
        const SPhysicalState& GetConstPhysicalState() const override { return m_State; }

    private:
        SPhysicalState m_State;
    };
    CShapelessVehicle shapeless;
    shapeless.SetGlobalPosition(OrvexVector3f(100.0f, 0.0f, 0.0f));
    m_Objects.Add(&shapeless);
    CTestTarget& truck = AddPlane(OrvexVector3f(300.0f, 0.0f, 0.0f), EOT_VEHICLE);
    EXPECT_EQ(shapeless.GetHitTestShape(), nullptr);
    EXPECT_EQ(truck.GetHitTestShape(), static_cast<const IHitTestShape*>(&truck));
    CHitTestEventRecord events;
    m_HitTests.GetHitEvent().Bind(&events, &CHitTestEventRecord::OnHit);
    SHitTestResult result;
    const SHitTestRay ray = Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f));
    // Two shots, because an object passed over once has to stay passed over when the lists have
    // not changed.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_VEHICLES, &m_Shooter, true));
        EXPECT_EQ(result.m_pTarget, &truck);
    }
    EXPECT_EQ(events.m_vObjects, (std::vector<CInteractiveObject*>{&truck, &truck}));
    m_HitTests.GetHitEvent().Unbind();
}

// The ship's body answers every ray: an AI's shot casts none at it, a player's finds it.
TEST_F(CHitTestManagerTest, AnAIShotNeverTestsShips)
{
    CTestTarget& ship = AddPlane(OrvexVector3f(300.0f, 0.0f, 0.0f), EOT_SHIP);
    CHitTestShipBody body;
    ship.GetCollisional()->AddObject(&body);
    CTestTarget ai(EOT_PLANE, 0);
    ai.Place(OrvexVector3f());
    const SHitTestRay ray = Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f));
    SHitTestResult result;
    EXPECT_FALSE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_SHIPS, &ai, true));
    EXPECT_EQ(result.m_pTarget, nullptr);
    // No cast at all: the ship is ruled out by the shooter before its body is asked.
    EXPECT_EQ(body.m_iCasts, 0);
    EXPECT_TRUE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_SHIPS, &m_Shooter, true));
    EXPECT_EQ(result.m_pTarget, &ship);
    EXPECT_EQ(body.m_iCasts, 1);
}

TEST_F(CHitTestManagerTest, TheWorldTestReportsGroundOrWaterAndTheirTimes)
{
    struct SCase
    {
        bool m_bWater;
        float m_fDistance;
    };
    // At speed 1000 the distances 500 and 800 become 0.5 s and 0.8 s, both inside the life time of
    // 2 s.
    const SCase aCases[] = {{false, 500.0f}, {true, 800.0f}};
    for (const SCase& c : aCases)
    {
        m_World.m_bHit = true;
        m_World.m_bWater = c.m_bWater;
        m_World.m_fDistance = c.m_fDistance;
        m_World.m_vPoint = OrvexVector3f(1.0f, 2.0f, 0.0f);
        SHitTestResult result;
        EXPECT_TRUE(m_HitTests.TestSegment(Ray(OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(1.0f, 0.0f, -0.2f)), 1000.0f,
                                           2.0f, result, CHitTestManager::MASK_WORLD_IN_VIEW, &m_Shooter, true));
        EXPECT_EQ(result.m_bGroundHit, !c.m_bWater);
        EXPECT_EQ(result.m_bWaterHit, c.m_bWater);
        EXPECT_FLOAT_EQ(result.m_fHitTime, c.m_fDistance / 1000.0f);
        EXPECT_FLOAT_EQ(c.m_bWater ? result.m_fTimeToWater : result.m_fTimeToGround, c.m_fDistance / 1000.0f);
        EXPECT_TRUE(m_World.m_bLastTerrain);
        EXPECT_TRUE(m_World.m_bLastWater);
        EXPECT_FALSE(m_World.m_bLastStatic) << "static meshes only with the always bit";
    }
}

TEST_F(CHitTestManagerTest, OriginsAboveThreeThousandNeverReportGroundOrWater)
{
    m_World.m_bHit = true;
    // A hit at 100 is well within the flight of 2000, so the height of the start is what decides.
    m_World.m_fDistance = 100.0f;
    struct SCase
    {
        float m_fHeight;
        bool m_bFound;
    };
    const SCase aCases[] = {{2999.0f, true}, {3000.0f, true}, {3001.0f, false}};
    for (const SCase& c : aCases)
    {
        SHitTestResult result;
        EXPECT_EQ(m_HitTests.TestSegment(Ray(OrvexVector3f(0.0f, 0.0f, c.m_fHeight), OrvexVector3f(1.0f, 0.0f, -1.0f)), 1000.0f,
                                         2.0f, result, CHitTestManager::MASK_WORLD_ALWAYS, &m_Shooter, true),
                  c.m_bFound)
            << c.m_fHeight;
        EXPECT_EQ(result.m_bGroundHit, c.m_bFound);
    }
}

TEST_F(CHitTestManagerTest, TheViewCheckDropsFlightsEndingOutsideTheFirstPlayersViewAndIsSkippedWithoutOne)
{
    m_World.m_bHit = true;
    m_World.m_fDistance = 100.0f;
    // The first player looks along +x from the origin, 90 degrees wide and high.
    m_World.m_vViewPosition = OrvexVector3f();
    m_World.m_mViewRotation = OrvexMatrix3x3();
    struct SCase
    {
        bool m_bView;
        OrvexVector3f m_vOrigin;
        OrvexVector3f m_vDirection;
        uint32_t m_uMask;
        bool m_bFound;
    };
    // A falling flight is judged where it reaches height 0: from (0, 0, 100) along (1, 0, -1) that
    // is x = 100. A level or rising one has no such point ahead, so the end of the segment is
    // used. The last case needs this: from (-10, 0, 100) along (-1, 0, 0.1) the line crosses
    // height 0 at t = -1000, at x = 990, which is in view although the round flies away from it.
    const SCase aCases[] = {
        {true, {0.0f, 0.0f, 100.0f}, {1.0f, 0.0f, -1.0f}, CHitTestManager::MASK_WORLD_IN_VIEW, true},   // ends at (100, 0, 0)
        {true, {0.0f, 0.0f, 100.0f}, {-1.0f, 0.0f, -1.0f}, CHitTestManager::MASK_WORLD_IN_VIEW, false}, // behind the view
        {true, {0.0f, 0.0f, 100.0f}, {-1.0f, 0.0f, -1.0f}, CHitTestManager::MASK_WORLD_ALWAYS, true},   // no check
        {false, {0.0f, 0.0f, 100.0f}, {-1.0f, 0.0f, -1.0f}, CHitTestManager::MASK_WORLD_IN_VIEW, true}, // no view: no check
        // A level ray: its end is the segment's (2000 ahead or behind), not a division by 0.
        {true, {0.0f, 0.0f, 100.0f}, {1.0f, 0.0f, 0.0f}, CHitTestManager::MASK_WORLD_IN_VIEW, true},
        {true, {0.0f, 0.0f, 100.0f}, {-1.0f, 0.0f, 0.0f}, CHitTestManager::MASK_WORLD_IN_VIEW, false},
        {true, {0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, CHitTestManager::MASK_WORLD_IN_VIEW, false}, // at height 0
        // Rising from above 0: the segment's end.
        {true, {-10.0f, 0.0f, 100.0f}, {-1.0f, 0.0f, 0.1f}, CHitTestManager::MASK_WORLD_IN_VIEW, false},
    };
    for (const SCase& c : aCases)
    {
        m_World.m_bView = c.m_bView;
        SHitTestResult result;
        EXPECT_EQ(m_HitTests.TestSegment(Ray(c.m_vOrigin, c.m_vDirection), 1000.0f, 2.0f, result, c.m_uMask, &m_Shooter, true),
                  c.m_bFound)
            << "view " << c.m_bView << ", direction " << c.m_vDirection.x << " " << c.m_vDirection.z << ", mask "
            << c.m_uMask;
        EXPECT_TRUE(std::isfinite(result.m_fHitTime));
    }
}

TEST_F(CHitTestManagerTest, AnExactPartHitSkipsTheWorldUnlessAlwaysAndThenOnlyANearerWorldHitCounts)
{
    AddPlane(OrvexVector3f(300.0f, 0.0f, 0.0f));
    m_World.m_bHit = true;
    const SHitTestRay ray = Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f));
    SHitTestResult result;
    // The world hit lies at 100, before the plane at 300, so a trace would change the result: it
    // stays at 0.3 because no trace is made.
    m_World.m_fDistance = 100.0f;
    m_World.m_iTraces = 0;
    EXPECT_TRUE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_PLANES | CHitTestManager::MASK_WORLD_IN_VIEW,
                                       &m_Shooter, true));
    EXPECT_EQ(m_World.m_iTraces, 0);
    EXPECT_FALSE(result.m_bGroundHit);
    EXPECT_FLOAT_EQ(result.m_fHitTime, 0.3f);

    // The always bit keeps the trace for static meshes after an exact hit, and the earlier time
    // wins: 100 / 1000 = 0.1 against 0.3.
    const uint32_t uAlways = CHitTestManager::MASK_PLANES | CHitTestManager::MASK_WORLD_ALWAYS;
    EXPECT_TRUE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, uAlways, &m_Shooter, true));
    EXPECT_FALSE(m_World.m_bLastTerrain) << "terrain and water are not traced after an exact hit";
    EXPECT_TRUE(m_World.m_bLastStatic);
    EXPECT_TRUE(result.m_bGroundHit) << "a static mesh before the plane";
    EXPECT_FLOAT_EQ(result.m_fHitTime, 0.1f);
    // 0.5 s is later than the plane's 0.3 s. The result object still holds the ground hit of the
    // last call, so this also shows that a call clears it.
    m_World.m_fDistance = 500.0f;
    EXPECT_TRUE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, uAlways, &m_Shooter, true));
    EXPECT_FALSE(result.m_bGroundHit) << "a static mesh behind the plane";
    EXPECT_FLOAT_EQ(result.m_fHitTime, 0.3f);
}

TEST_F(CHitTestManagerTest, ABatchTestsItsEndRaysAndCopiesTheNearerEndsTarget)
{
    CTestTarget& left = AddPlane(OrvexVector3f(300.0f, 100.0f, 0.0f));
    CTestTarget& right = AddPlane(OrvexVector3f(300.0f, -100.0f, 0.0f));
    CTestTarget sentinel;
    struct SCase
    {
        int m_iCount;
        std::vector<CInteractiveObject*> m_vTargets;
    };
    // Results between the ends copy the end with the nearer index. With 4, index 1 takes the first
    // and index 2 the last; with 3, the middle one is as near to both and takes the last.
    const SCase aCases[] = {
        {1, {&left}},
        {2, {&left, &right}},
        {3, {&left, &right, &right}},
        {4, {&left, &left, &right, &right}},
    };
    for (const SCase& c : aCases)
    {
        SHitTestRay aRays[4];
        SHitTestResult aResults[4];
        SHitTestResult* apResults[4];
        for (int i = 0; i < c.m_iCount; ++i)
        {
            aResults[i].m_pTarget = &sentinel;
            apResults[i] = &aResults[i];
            // The last ray aims at the right plane and the others at the left. With a count of 1
            // the single ray is also the last, and i > 0 keeps it on the left. With 3 and 4 a ray
            // before the last aims left and still gets the right plane, so its result was copied
            // and not tested.
            aRays[i] = Ray(OrvexVector3f(), OrvexVector3f(300.0f, i == c.m_iCount - 1 && i > 0 ? -100.0f : 100.0f, 0.0f));
        }
        m_HitTests.TestBulletBatch(aRays, apResults, c.m_iCount, 1000.0f, 2.0f, CHitTestManager::MASK_PLANES, &m_Shooter, true);
        for (int i = 0; i < c.m_iCount; ++i)
            EXPECT_EQ(aResults[i].m_pTarget, c.m_vTargets[i]) << "count " << c.m_iCount << ", result " << i;
    }
    // A count of 0 (a gun without barrels) tests nothing.
    SHitTestResult untouched;
    // With a count of 0 there is no first or last ray; the sentinel shows that the result passed
    // in is not written.
    untouched.m_pTarget = &sentinel;
    SHitTestResult* pUntouched = &untouched;
    SHitTestRay ray;
    m_HitTests.TestBulletBatch(&ray, &pUntouched, 0, 1000.0f, 2.0f, CHitTestManager::MASK_PLANES, &m_Shooter, true);
    EXPECT_EQ(untouched.m_pTarget, &sentinel);
}

TEST_F(CHitTestManagerTest, APlayersBatchInterpolatesTheGroundPointsAtIOverCount)
{
    m_World.m_bHit = true;
    m_World.m_fDistance = 400.0f;
    SHitTestRay aRays[4];
    SHitTestResult aResults[4];
    SHitTestResult* apResults[4];
    for (int i = 0; i < 4; ++i)
    {
        apResults[i] = &aResults[i];
        aRays[i] = Ray(OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(1.0f, 0.0f, -0.25f));
    }
    // The end rays meet the ground at different places: the world answers by call.
    class CTwoPointWorld : public CTestWorld
    {
    public:
        // Lets the base count the call and then replaces its answer: the first trace gets 400 and
        // a later one 800. This relies on the first ray of the batch being traced before the last.
        bool TraceRay(const OrvexVector3f& O, const OrvexVector3f& d, float L, bool t, bool s, bool w,
                      SHitTestWorldHit& result) override
        {
            const bool bHit = CTestWorld::TraceRay(O, d, L, t, s, w, result);
            result.m_fDistance = m_iTraces == 1 ? 400.0f : 800.0f;
            result.m_vPoint = m_iTraces == 1 ? OrvexVector3f(400.0f, 0.0f, 0.0f) : OrvexVector3f(800.0f, 80.0f, 0.0f);
            return bHit;
        }
    } world;
    world.m_bHit = true;
    world.m_fDistance = 400.0f;
    m_HitTests.SetWorld(&world);
    m_HitTests.TestBulletBatch(aRays, apResults, 4, 1000.0f, 2.0f, CHitTestManager::MASK_WORLD_ALWAYS, &m_Shooter, true);
    for (int i = 1; i <= 2; ++i)
    {
        // The fraction is i / 4 and not i / 3. For i = 1 the distance is 400 + 400 * 0.25 = 500, y
        // is 20 and the time 0.5 s; for i = 2 they are 600, 40 and 0.6 s.
        const float f = static_cast<float>(i) / 4.0f;
        EXPECT_TRUE(aResults[i].m_bGroundHit);
        EXPECT_FLOAT_EQ(aResults[i].m_fGroundDistance, 400.0f + 400.0f * f);
        EXPECT_FLOAT_EQ(aResults[i].m_vGroundPoint.x, 400.0f + 400.0f * f);
        EXPECT_FLOAT_EQ(aResults[i].m_vGroundPoint.y, 80.0f * f);
        EXPECT_FLOAT_EQ(aResults[i].m_fTimeToGround, (400.0f + 400.0f * f) / 1000.0f);
    }
    // An AI's burst copies nothing of the ground.
    CTestTarget ai(EOT_PLANE, 0);
    ai.Place(OrvexVector3f());
    SHitTestResult aAI[4];
    SHitTestResult* apAI[4] = {&aAI[0], &aAI[1], &aAI[2], &aAI[3]};
    world.m_iTraces = 0;
    m_HitTests.TestBulletBatch(aRays, apAI, 4, 1000.0f, 2.0f, CHitTestManager::MASK_WORLD_ALWAYS, &ai, true);
    EXPECT_FALSE(aAI[1].m_bGroundHit);
    EXPECT_FALSE(aAI[2].m_bGroundHit);
    // world is a local that goes before the manager, so the fixture's world is put back.
    m_HitTests.SetWorld(&m_World);
}

TEST_F(CHitTestManagerTest, TestSphereTestsThePlaneWhereItIsAndRecordsTheSegmentLength)
{
    CTestTarget& plane = AddPlane(OrvexVector3f(300.0f, 0.0f, 0.0f));
    // The speed would shift the plane if the test aimed ahead; TestSphere takes it where it is, at
    // 300, within the flight of 1000 * 0.4 = 400.
    plane.m_fSpeed = 500.0f;
    SHitTestResult result;
    EXPECT_TRUE(m_HitTests.TestSphere(&plane, Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f)), 1000.0f, 0.4f, result));
    EXPECT_EQ(result.m_pTarget, &plane);
    // 400 squared, the length of the flight; the plane's own distance would give 90000.
    EXPECT_FLOAT_EQ(result.m_fDistanceSquared, 160000.0f);
    EXPECT_TRUE(result.m_bPartHitExactly);
    SHitTestResult missed;
    plane.Place(OrvexVector3f(300.0f, 50.0f, 0.0f));
    EXPECT_FALSE(m_HitTests.TestSphere(&plane, Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f)), 1000.0f, 0.4f, missed));
    EXPECT_EQ(missed.m_pTarget, nullptr);
}

TEST_F(CHitTestManagerTest, APlayersShotFindsAShipInFrontByItsBodysRayCastAndAnAIsNever)
{
    CTestTarget& ship = AddPlane(OrvexVector3f(300.0f, 0.0f, 0.0f), EOT_SHIP);
    CHitTestShipBody body;
    ship.GetCollisional()->AddObject(&body);
    CTestTarget ai(EOT_PLANE, 0);
    ai.Place(OrvexVector3f());
    struct SCase
    {
        CTestTarget* m_pShooter;
        OrvexVector3f m_vDirection;
        bool m_bFrontOnly;
        bool m_bFound;
    };
    const SCase aCases[] = {
        {&m_Shooter, {1.0f, 0.0f, 0.0f}, true, true},
        {&m_Shooter, {1.0f, 0.0f, 0.0f}, false, true},
        {&ai, {1.0f, 0.0f, 0.0f}, true, false},   // an AI's shot never tests ships
        {&m_Shooter, {1.0f, 1.0f, 0.0f}, true, false}, // the line passes far from the ship
    };
    for (const SCase& c : aCases)
    {
        SHitTestResult result;
        EXPECT_EQ(m_HitTests.TestSegment(Ray(OrvexVector3f(), c.m_vDirection), 1000.0f, 2.0f, result, CHitTestManager::MASK_SHIPS,
                                         c.m_pShooter, c.m_bFrontOnly),
                  c.m_bFound)
            << "player " << c.m_pShooter->GetDesc().m_iPlayer << ", direction y " << c.m_vDirection.y;
        if (!c.m_bFound)
            continue;
        EXPECT_EQ(result.m_pTarget, &ship);
        EXPECT_EQ(result.m_iPartIndex, 0);
        EXPECT_TRUE(result.m_bPartHitExactly);
        // The distance of the body's cast, 290, and not the 300 to the ship's centre; 290 / 1000
        // gives 0.29 s.
        EXPECT_FLOAT_EQ(result.m_fDistanceSquared, 290.0f * 290.0f);
        EXPECT_FLOAT_EQ(result.m_fHitTime, 0.29f);
    }
    // A ship behind the shooter is never tested, whatever front-only says.
    ship.Place(OrvexVector3f(-300.0f, 0.0f, 0.0f));
    // The body would answer a ray in this direction as well, so the unchanged count is what shows
    // that the ship was dropped before the cast.
    const int iCasts = body.m_iCasts;
    SHitTestResult result;
    EXPECT_FALSE(m_HitTests.TestSegment(Ray(OrvexVector3f(), OrvexVector3f(-1.0f, 0.0f, 0.0f)), 1000.0f, 2.0f, result,
                                        CHitTestManager::MASK_SHIPS, &m_Shooter, false));
    EXPECT_EQ(body.m_iCasts, iCasts);
    // The body is a local, while the ship lives on in m_Targets, so the body is taken off here.
    ship.GetCollisional()->RemoveObject(&body);
}

// The manager keeps what it tests of the listed objects (place, extent) in a copy of the lists
// when the access counts their changes; whether it does or not, the tests follow an object
// that moved (by itself or with its parent), whose shape changed, or that was linked or
// unlinked since the last ray.
TEST_F(CHitTestManagerTest, TheListedObjectsAreTestedWhereAndAsTheyAreNow)
{
    for (bool bCounted : {true, false})
    {
        SCOPED_TRACE(bCounted ? "a counted access" : "an access walked every time");
        CTestObjectAccess objects;
        objects.m_bCounted = bCounted;
        CHitTestManager hitTests(&objects);
        hitTests.SetWorld(&m_World);
        CTestTarget far(EOT_VEHICLE);
        far.Place(OrvexVector3f(300.0f, 0.0f, 0.0f));
        far.AddPart(OrvexVector3f(), 2.0f);
        objects.Add(&far);
        const SHitTestRay ray = Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f));
        auto Target = [&]() -> const CInteractiveObject* {
            SHitTestResult result;
            hitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_VEHICLES, &m_Shooter, true);
            return result.m_pTarget;
        };
        EXPECT_EQ(Target(), &far);
        far.Place(OrvexVector3f(300.0f, 200.0f, 0.0f));
        EXPECT_EQ(Target(), nullptr) << "moved off the ray";
        far.Place(OrvexVector3f(300.0f, 30.0f, 0.0f));
        EXPECT_EQ(Target(), nullptr) << "30 beside the ray, beyond its extent of 20";
        // The largest extent is now 80, above the 30 the object lies off the ray. The object has
        // not moved, so this shows that a change of shape is noticed by itself.
        far.SetShape(OrvexVector3f(-40.0f, -40.0f, -3.0f), OrvexVector3f(40.0f, 40.0f, 3.0f));
        EXPECT_EQ(Target(), &far) << "within its grown extent";

        // Moved with its parent.
        CEntity3D carrier;
        // The object stands at y = 30, so the carrier's 500 takes it to 530 and -30 brings it to
        // 0, on the ray. The parent alone is moved; the object's own Place is not called.
        far.AttachObject(&carrier);
        carrier.SetPosition(OrvexVector3f(0.0f, 500.0f, 0.0f));
        EXPECT_EQ(Target(), nullptr) << "carried off the ray";
        carrier.SetPosition(OrvexVector3f(0.0f, -30.0f, 0.0f));
        EXPECT_EQ(Target(), &far) << "carried back onto the ray";

        CTestTarget near(EOT_VEHICLE);
        near.Place(OrvexVector3f(200.0f, 0.0f, 0.0f));
        near.AddPart(OrvexVector3f(), 2.0f);
        objects.Add(&near);
        EXPECT_EQ(Target(), &near) << "linked after the last ray";
        objects.UnlinkObject(&near);
        EXPECT_EQ(Target(), &far) << "unlinked";
        // carrier is declared after far and so is destroyed first; far has to let go of its parent
        // before that.
        far.AttachObject(nullptr);
    }
}

// A handler of the hit event may change the lists: the test goes on through the lists as they
// are after it (an object unlinked there is neither announced nor hit).
TEST_F(CHitTestManagerTest, TheWalkFollowsListsTheHitEventChanged)
{
    // Linked first though farther, so the walk announces it first and the handler can act before
    // the second is reached.
    CTestTarget& first = AddPlane(OrvexVector3f(300.0f, 0.0f, 0.0f), EOT_BUILDING);
    CTestTarget& second = AddPlane(OrvexVector3f(200.0f, 0.0f, 0.0f), EOT_BUILDING);
    class CUnlinkOnHit
    {
    public:
        void OnHit(CInteractiveObject* pObject)
        {
            m_vObjects.push_back(pObject);
            // Unlinks once: m_pUnlink is null in the first shot, which just records, and is
            // cleared after use so that a later event leaves the lists alone.
            if (m_pObjects && m_pUnlink)
                m_pObjects->UnlinkObject(m_pUnlink);
            m_pUnlink = nullptr;
        }
        CTestObjectAccess* m_pObjects = nullptr;
        CInteractiveObject* m_pUnlink = nullptr;
        std::vector<CInteractiveObject*> m_vObjects;
    } events;
    events.m_pObjects = &m_Objects;
    m_HitTests.GetHitEvent().Bind(&events, &CUnlinkOnHit::OnHit);
    const SHitTestRay ray = Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f));
    SHitTestResult result;
    EXPECT_TRUE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_BUILDINGS, &m_Shooter, true));
    EXPECT_EQ(result.m_pTarget, &second) << "the nearer one";
    EXPECT_EQ(events.m_vObjects, (std::vector<CInteractiveObject*>{&first, &second}));

    events.m_vObjects.clear();
    // The event of the first building unlinks the second before the walk gets there. The second
    // would have won with 200 against 300, so hitting the first shows that the changed list is
    // used. m_Targets still owns the unlinked object.
    events.m_pUnlink = &second;
    EXPECT_TRUE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_BUILDINGS, &m_Shooter, true));
    EXPECT_EQ(result.m_pTarget, &first);
    EXPECT_EQ(events.m_vObjects, (std::vector<CInteractiveObject*>{&first})) << "unlinked by the first one's event";
    m_HitTests.GetHitEvent().Unbind();
}

// Objects tell the instance that they moved: a manager that is not (or no longer) the instance
// tests them where they are all the same.
TEST_F(CHitTestManagerTest, AManagerThatIsNotTheInstanceTestsMovedObjectsWhereTheyAre)
{
    CTestTarget& truck = AddPlane(OrvexVector3f(300.0f, 0.0f, 0.0f), EOT_VEHICLE);
    const SHitTestRay ray = Ray(OrvexVector3f(), OrvexVector3f(1.0f, 0.0f, 0.0f));
    SHitTestResult result;
    // This shot comes before the move, so that anything the manager remembers of the truck is its
    // old place.
    EXPECT_TRUE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_VEHICLES, &m_Shooter, true));
    {
        // A new manager becomes the instance, and its end leaves none: m_HitTests does not get the
        // place back.
        CHitTestManager later(&m_Objects);
        EXPECT_EQ(CHitTestManager::GetInstance(), &later);
    }
    EXPECT_EQ(CHitTestManager::GetInstance(), nullptr);
    // There is no instance to be told of this move, and the truck is now 200 off the ray. A
    // remembered place would still give a hit.
    truck.Place(OrvexVector3f(300.0f, 200.0f, 0.0f));
    EXPECT_FALSE(m_HitTests.TestSegment(ray, 1000.0f, 2.0f, result, CHitTestManager::MASK_VEHICLES, &m_Shooter, true));
}
