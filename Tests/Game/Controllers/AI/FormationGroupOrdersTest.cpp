// The group orders that fly formations (fly-to, follow path, escort, bombing) and share targets
// by their own rules (kamikaze group, free for all), on real pilots in the order world.
#include "Game/Controllers/AI/AIGroupController.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Formations/Formation.h"
#include "Game/Controllers/AI/GroupOrderStatistics.h"
#include "Game/Controllers/AI/GroupOrders.h"
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/Controllers/AI/Orders_PP/FollowOrder.h"
#include "Game/Controllers/AI/Orders_PP/PathOrders.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CFormationOrderTest : public PlaneTest::CPlaneFixture
{
protected:
    CBasePlane& Plane(CInteractiveObjectsGroup& group, const OrvexVector3f& vAt, int32_t iSide = ECS_ALLIED,
                      int32_t iType = 0, int32_t iPlayer = 0)
    {
        CBasePlane& plane = MakePlane(iPlayer, iType);
        plane.SetPlaneState(EPS_FLYING);
        plane.SetPosition(vAt);
        plane.GetDesc().m_eConflictSide = iSide;
        group.AddObject(&plane, true);
        return plane;
    }
    static CAIPlaneController& Pilot(CBasePlane& plane) { return *plane.GetControllerManager()->GetAIPilot(); }
    template <class TOrder>
    static TOrder& Running(CInteractiveObjectsGroup& group)
    {
        auto* pOrder =
            dynamic_cast<TOrder*>(group.GetController()->GetOrder(group.GetController()->GetCurrentOrderType()));
        EXPECT_NE(pOrder, nullptr);
        return *pOrder;
    }
    // A ground object in the group (a ship of that health).
    GameObjectsTest::CPartsObject& Ground(CInteractiveObjectsGroup& group, const OrvexVector3f& vAt,
                                          float fHealth = 100.0f)
    {
        m_vGround.push_back(std::make_unique<GameObjectsTest::CPartsObject>(EOT_SHIP));
        GameObjectsTest::CPartsObject& object = *m_vGround.back();
        object.AddPart(fHealth);
        object.SetPosition(vAt);
        object.GetDesc().m_eConflictSide = ECS_ENEMY;
        group.AddObject(&object, true);
        return object;
    }

    // The group follows the path in a left wing at 100, each point reached within 50.
    static void FollowPathInLeftWing(CInteractiveObjectsGroup& group, CPath3D& path)
    {
        SGroupOrder_FollowPath record;
        record.m_pPath = &path;
        record.m_eFormation = CFormation::KIND_LEFT_WING;
        record.m_fSpeed = 100.0f;
        record.m_fPointRadius = 50.0f;
        group.GetController()->SetOrder(record);
    }
    // Four points 2000 apart along x, at height 800.
    void FourPointPath(CPath3D& path)
    {
        for (int i = 0; i < 4; ++i)
        {
            m_vPathNodes.push_back(std::make_unique<PathNode3D>(OrvexVector3f(2000.0f * (i + 1), 0.0f, 800.0f),
                                                                OrvexVector3f(), OrvexVector3f()));
            path.AddNode(m_vPathNodes.back().get());
        }
    }

    std::unique_ptr<CVNPhysXManager> m_pPhysics = std::make_unique<CVNPhysXManager>();
    std::vector<std::unique_ptr<PathNode3D>> m_vPathNodes;
    std::vector<std::unique_ptr<GameObjectsTest::CPartsObject>> m_vGround;
    CInteractiveObjectsGroup m_Flight{nullptr};
    CInteractiveObjectsGroup m_Other{nullptr};
};

// --- Fly to and follow a path ------------------------------------------------------------------

// Without an eligible member the fly-to order makes no formation and ends on its first update;
// with members the leader flies to the point and the others keep their places, and the order
// runs while any of them is busy.
TEST_F(CFormationOrderTest, FlyToEndsAtOnceWithoutEligibleMembersAndLeadsWithTheFirst)
{
    struct SCase
    {
        const char* m_szName;
        int m_iDestroyed; // of the two members, from the first
        bool m_bFormation;
        bool m_bRunning;
    };
    const SCase aCases[] = {
        {"both destroyed", 2, false, false},
        {"the first destroyed", 1, true, true},
        {"both alive", 0, true, true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CInteractiveObjectsGroup group(nullptr);
        CBasePlane& first = Plane(group, OrvexVector3f(0.0f, 0.0f, 500.0f));
        CBasePlane& second = Plane(group, OrvexVector3f(100.0f, 0.0f, 500.0f));
        first.GetDesc().m_bDestroyed = c.m_iDestroyed >= 1;
        second.GetDesc().m_bDestroyed = c.m_iDestroyed >= 2;
        SGroupOrder_FlyTo record;
        record.m_vPosition = OrvexVector3f(5000.0f, 0.0f, 800.0f);
        record.m_fSpeed = 120.0f;
        record.m_eFormation = CFormation::KIND_V;
        group.GetController()->SetOrder(record);
        auto& order = Running<CGroupOrder_FlyTo_PP>(group);
        EXPECT_EQ(order.GetFormation() != nullptr, c.m_bFormation);
        EXPECT_EQ(group.Update(0.1f), c.m_bRunning);
        if (!c.m_bRunning)
            continue;
        CBasePlane& leader = c.m_iDestroyed == 1 ? second : first;
        EXPECT_EQ(order.GetLeaderPlane(), &leader);
        EXPECT_EQ(Pilot(leader).GetOrderType(), EPOT_FLYTO);
        if (c.m_iDestroyed == 0)
        {
            EXPECT_EQ(Pilot(second).GetOrderType(), EPOT_FOLLOW) << "the follower keeps its place";
        }
    }
}

// A path of four points; the leader has reached point 2 when it is lost (destroyed, or taken
// out of the group's orders): the next leader goes on from point 2.
TEST_F(CFormationOrderTest, FollowPathResumesAtTheReachedPointWithTheNextLeader)
{
    CPath3D path;
    FourPointPath(path);
    const char* const aWays[] = {"destroyed", "leaves the group's orders"};
    for (int iWay = 0; iWay < 2; ++iWay)
    {
        SCOPED_TRACE(aWays[iWay]);
        CInteractiveObjectsGroup group(nullptr);
        CBasePlane& first = Plane(group, OrvexVector3f(0.0f, 0.0f, 500.0f));
        CBasePlane& second = Plane(group, OrvexVector3f(-60.0f, 60.0f, 500.0f));
        FollowPathInLeftWing(group, path);
        auto& order = Running<CGroupOrder_FollowPath_PP>(group);
        EXPECT_EQ(Pilot(first).GetOrderType(), EPOT_FOLLOW_PATH);
        EXPECT_EQ(order.GetReachedIndex(), 0);
        auto* pFirstPath = dynamic_cast<CFollowPathOrder_PP*>(Pilot(first).GetOrders().m_spFollowPath.get());
        ASSERT_NE(pFirstPath, nullptr);
        pFirstPath->Init(&path, 100.0f, 2500.0f, 2); // as though points 0 and 1 were passed
        if (iWay == 0)
            first.GetDesc().m_bDestroyed = true;
        else
            Pilot(first).SetFollowGroupOrders(false);
        EXPECT_TRUE(group.Update(0.1f));
        EXPECT_EQ(order.GetLeaderPlane(), &second);
        EXPECT_EQ(Pilot(second).GetOrderType(), EPOT_FOLLOW_PATH);
        auto* pSecondPath = dynamic_cast<CFollowPathOrder_PP*>(Pilot(second).GetOrders().m_spFollowPath.get());
        ASSERT_NE(pSecondPath, nullptr);
        EXPECT_EQ(pSecondPath->GetIndex(), 2);
        EXPECT_EQ(order.GetReachedIndex(), 2);

        // The leader past the path's end: the order is over.
        Pilot(second).SetOrderType(EPOT_KEEP_ALIVE);
        group.Update(0.1f);
        EXPECT_EQ(group.GetController()->GetCurrentOrderState(), 1);

        // Given again, the path starts from its first point.
        Pilot(first).SetFollowGroupOrders(true);
        FollowPathInLeftWing(group, path);
        EXPECT_EQ(order.GetReachedIndex(), 0);
    }
}

// The leader's pilot makes its orders anew (moved to another cockpit and back), which frees the
// path order the group order kept: the group order reads it no more, does not end, and gives the
// leader the path again from the point it headed for; a later leader goes on from there too.
TEST_F(CFormationOrderTest, FollowPathOutlivesItsLeadersOrdersMadeAnew)
{
    CPath3D path;
    FourPointPath(path);
    CInteractiveObjectsGroup group(nullptr);
    CBasePlane& first = Plane(group, OrvexVector3f(0.0f, 0.0f, 500.0f));
    CBasePlane& second = Plane(group, OrvexVector3f(-60.0f, 60.0f, 500.0f));
    CBasePlane& spare = MakePlane(0);
    spare.SetPlaneState(EPS_FLYING);
    FollowPathInLeftWing(group, path);
    auto& order = Running<CGroupOrder_FollowPath_PP>(group);
    auto* pOldPath = dynamic_cast<CFollowPathOrder_PP*>(Pilot(first).GetOrders().m_spFollowPath.get());
    ASSERT_NE(pOldPath, nullptr);
    pOldPath->Init(&path, 100.0f, 2500.0f, 2); // as though points 0 and 1 were passed
    EXPECT_TRUE(group.Update(0.1f));
    EXPECT_EQ(order.GetReachedIndex(), 2);

    CPlaneControllerManager& manager = *first.GetControllerManager();
    manager.SetPlane(&spare);
    manager.SetPlane(&first);
    EXPECT_EQ(order.GetReachedIndex(), 2);
    EXPECT_TRUE(group.Update(0.1f));
    EXPECT_EQ(group.GetController()->GetCurrentOrderState(), 0);
    EXPECT_EQ(order.GetLeaderPlane(), &first);
    EXPECT_EQ(Pilot(first).GetOrderType(), EPOT_FOLLOW_PATH);
    auto* pNewPath = dynamic_cast<CFollowPathOrder_PP*>(Pilot(first).GetOrders().m_spFollowPath.get());
    ASSERT_NE(pNewPath, nullptr);
    EXPECT_EQ(pNewPath->GetIndex(), 2);

    // Rebuilt once more and then leaving before any update: the next leader starts where the
    // first was heading.
    manager.SetPlane(&spare);
    manager.SetPlane(&first);
    Pilot(first).SetFollowGroupOrders(false);
    EXPECT_TRUE(group.Update(0.1f));
    EXPECT_EQ(order.GetLeaderPlane(), &second);
    auto* pSecondPath = dynamic_cast<CFollowPathOrder_PP*>(Pilot(second).GetOrders().m_spFollowPath.get());
    ASSERT_NE(pSecondPath, nullptr);
    EXPECT_EQ(pSecondPath->GetIndex(), 2);
    EXPECT_EQ(order.GetReachedIndex(), 2);
}

// --- Escorts -----------------------------------------------------------------------------------

// A gun of a shooter and the bullet it fired.
struct SShot
{
    explicit SShot(CInteractiveObject* pShooter) : m_Weapon(pShooter), m_Bullet(&m_Weapon, 0, 1.0f, 0.0f) {}
    GameObjectsTest::CFakeWeapon m_Weapon;
    GameObjectsTest::CFakeBullet m_Bullet;
};

// Two escorts of a bomber: the leader escorts it; each hit by an enemy plane sends the last free
// escort unless one is already after that shooter; friendly fire and a gun on a ship send
// nobody; while a member that left has not joined again, nobody is sent. The order ends with the
// bomber.
TEST_F(CFormationOrderTest, EscortsDefendTheirBomberOnePerShooter)
{
    CBasePlane& bomber = Plane(m_Other, OrvexVector3f(0.0f, 0.0f, 600.0f));
    CBasePlane& lead = Plane(m_Flight, OrvexVector3f(-100.0f, 0.0f, 600.0f));
    CBasePlane& wing = Plane(m_Flight, OrvexVector3f(-150.0f, 50.0f, 600.0f));
    CBasePlane& enemyA = Plane(m_Other, OrvexVector3f(-800.0f, 0.0f, 650.0f), ECS_ENEMY);
    CBasePlane& enemyB = Plane(m_Other, OrvexVector3f(-800.0f, 200.0f, 650.0f), ECS_ENEMY);
    CBasePlane& friendly = Plane(m_Other, OrvexVector3f(-800.0f, -200.0f, 650.0f), ECS_ALLIED);
    GameObjectsTest::CPartsObject& ship = Ground(m_Other, OrvexVector3f(0.0f, 0.0f, 0.0f));
    SGroupOrder_Escort record;
    record.m_pEscorted = &bomber;
    record.m_eFormation = CFormation::KIND_V;
    m_Flight.GetController()->SetOrder(record);
    auto& order = Running<CGroupOrder_Escort_PP>(m_Flight);
    EXPECT_EQ(Pilot(lead).GetOrderType(), EPOT_FOLLOW);
    EXPECT_EQ(order.GetLeaderPlane(), &lead);
    // The leader flies with the bomber itself (a plane is escorted in its wake, not from above).
    const auto* pFollow = dynamic_cast<CFollowOrder_PP*>(Pilot(lead).GetOrders().m_spFollow.get());
    ASSERT_NE(pFollow, nullptr);
    EXPECT_EQ(pFollow->GetFollowed(), &bomber);
    const OrvexVector3f vPoint = pFollow->GetFollowPoint();
    const OrvexVector3f vBomber = bomber.GetGlobalPosition();
    EXPECT_FLOAT_EQ(vPoint.x, vBomber.x);
    EXPECT_FLOAT_EQ(vPoint.y, vBomber.y);
    EXPECT_FLOAT_EQ(vPoint.z, vBomber.z);

    struct SHit
    {
        const char* m_szName;
        CInteractiveObject* m_pShooter;
        CBasePlane* m_pSent; // the escort sent, or none
    };
    const SHit aHits[] = {
        {"an enemy: the last free escort", &enemyA, &wing},
        {"the same enemy again: nobody more", &enemyA, nullptr},
        {"friendly fire", &friendly, nullptr},
        {"a gun on a ship", &ship, nullptr},
        {"another enemy: the other escort", &enemyB, &lead},
    };
    for (const SHit& h : aHits)
    {
        SCOPED_TRACE(h.m_szName);
        const int iBefore = order.GetDefences();
        SShot shot(h.m_pShooter);
        bomber.GetBulletHitEvent().Fire(&shot.m_Bullet);
        EXPECT_EQ(order.GetDefences(), iBefore + (h.m_pSent ? 1 : 0));
        if (h.m_pSent)
        {
            EXPECT_EQ(Pilot(*h.m_pSent).GetTarget(), h.m_pShooter);
            EXPECT_EQ(Pilot(*h.m_pSent).GetOrderType(), EPOT_ATTACK);
        }
    }

    // A member left: hits send nobody until one joins again.
    Pilot(wing).OrderKeepAliveInDefaultBox();
    Pilot(lead).OrderKeepAliveInDefaultBox();
    Pilot(wing).SetFollowGroupOrders(false);
    CBasePlane& enemyC = Plane(m_Other, OrvexVector3f(800.0f, 0.0f, 650.0f), ECS_ENEMY);
    SShot shot(&enemyC);
    bomber.GetBulletHitEvent().Fire(&shot.m_Bullet);
    EXPECT_EQ(order.GetDefences(), 2);
    Pilot(wing).SetFollowGroupOrders(true);
    bomber.GetBulletHitEvent().Fire(&shot.m_Bullet);
    EXPECT_EQ(order.GetDefences(), 3);

    EXPECT_TRUE(m_Flight.Update(0.1f));
    bomber.GetDesc().m_bDestroyed = true;
    EXPECT_FALSE(m_Flight.Update(0.1f)) << "the escorted plane is down";
    bomber.GetDesc().m_bDestroyed = false;
    bomber.GetBulletHitEvent().Fire(&shot.m_Bullet);
    EXPECT_EQ(order.GetDefences(), 3) << "a stopped order listens no more";

    // An escorted plane deleted before the escorting group goes is not touched again
    // (AddressSanitizer watches the group's end, which stops the order).
    {
        CInteractiveObjectsGroup guards(nullptr);
        Plane(guards, OrvexVector3f(-100.0f, 500.0f, 600.0f));
        CBasePlane& lone = Plane(m_Other, OrvexVector3f(0.0f, 500.0f, 600.0f));
        record.m_pEscorted = &lone;
        guards.GetController()->SetOrder(record);
        for (auto& pPlane : m_vPlanes)
            if (pPlane.get() == &lone)
                pPlane.reset();
    }
}

// An escort group follows the leader of the escorted group's formation 40 units to its side and
// 50 above, takes up the next leader when that one is shot down, answers a hit on any escorted
// plane with a ground attack, and ends when the escorted group's order has no leader.
TEST_F(CFormationOrderTest, AnEscortGroupFollowsTheEscortedLeaderAndItsSuccessor)
{
    CBasePlane& bomberA = Plane(m_Other, OrvexVector3f(0.0f, 0.0f, 600.0f));
    CBasePlane& bomberB = Plane(m_Other, OrvexVector3f(-60.0f, 60.0f, 600.0f));
    CBasePlane& escort = Plane(m_Flight, OrvexVector3f(-200.0f, 0.0f, 650.0f));
    CInteractiveObjectsGroup enemies(nullptr);
    CBasePlane& enemy = Plane(enemies, OrvexVector3f(-900.0f, 0.0f, 650.0f), ECS_ENEMY);
    SGroupOrder_FlyTo flight;
    flight.m_vPosition = OrvexVector3f(9000.0f, 0.0f, 600.0f);
    flight.m_fSpeed = 100.0f;
    flight.m_eFormation = CFormation::KIND_LEFT_WING;
    m_Other.GetController()->SetOrder(flight);

    SGroupOrder_EscortGroup record;
    record.m_pEscortedGroup = &m_Other;
    record.m_eFormation = CFormation::KIND_V;
    m_Flight.GetController()->SetOrder(record);
    auto& order = Running<CGroupOrder_EscortGroup_PP>(m_Flight);
    EXPECT_EQ(order.GetEscortedLeaderPlane(), &bomberA);
    EXPECT_EQ(order.GetEscortedCount(), 2);
    EXPECT_EQ(Pilot(escort).GetOrderType(), EPOT_FOLLOW);

    SShot shot(&enemy);
    bomberB.GetBulletHitEvent().Fire(&shot.m_Bullet);
    EXPECT_EQ(Pilot(escort).GetOrderType(), EPOT_GROUNDATTACK);
    EXPECT_EQ(Pilot(escort).GetTarget(), &enemy);
    Pilot(escort).OrderKeepAliveInDefaultBox();

    bomberA.GetDesc().m_bDestroyed = true;
    m_Other.Update(0.1f);
    EXPECT_TRUE(m_Flight.Update(0.1f));
    EXPECT_EQ(order.GetEscortedLeaderPlane(), &bomberB);
    EXPECT_EQ(Pilot(escort).GetOrderType(), EPOT_FOLLOW) << "re-formed behind the new leader";

    SGroupOrder_AttackGroup leaderless;
    leaderless.m_pTargetGroup = &enemies;
    m_Other.GetController()->SetOrder(leaderless);
    bomberB.GetDesc().m_bDestroyed = true;
    EXPECT_FALSE(m_Flight.Update(0.1f)) << "no escorted leader is left";
    EXPECT_EQ(order.GetEscortedCount(), 0);
    Pilot(escort).OrderKeepAliveInDefaultBox();
    bomberB.GetBulletHitEvent().Fire(&shot.m_Bullet);
    EXPECT_EQ(Pilot(escort).GetOrderType(), EPOT_KEEP_ALIVE) << "a stopped order listens no more";
}

// The master AI has a group escort an object that is not a plane from above: the leader follows
// the point over it.
class CEscortObjects : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    IInteractiveObjectsGroup* GetGroup(const char* szName) override
    {
        return std::strcmp(szName, "Flight") == 0 ? m_pFlight : nullptr;
    }
    CInteractiveObject* GetInteractiveObject(const char* szName) override
    {
        return std::strcmp(szName, "Ship") == 0 ? m_pShip : nullptr;
    }
    IInteractiveObjectsGroup* m_pFlight = nullptr;
    CInteractiveObject* m_pShip = nullptr;
};

TEST_F(CFormationOrderTest, AnObjectThatIsNoPlaneIsEscortedFromAbove)
{
    CBasePlane& leader = Plane(m_Flight, OrvexVector3f(0.0f, 0.0f, 600.0f));
    CEscortObjects objects;
    objects.m_pFlight = &m_Flight;
    GameObjectsTest::CPartsObject& ship = Ground(m_Other, OrvexVector3f(100.0f, 50.0f, 0.0f));
    objects.m_pShip = &ship;
    CMasterAI ai(&objects);
    ai.GroupEscort("Flight", "Ship", "V");
    ASSERT_EQ(m_Flight.GetController()->GetCurrentOrderType(), GO_ESCORT);
    EXPECT_EQ(Pilot(leader).GetOrderType(), EPOT_FOLLOW);
    const auto* pFollow = dynamic_cast<CFollowOrder_PP*>(Pilot(leader).GetOrders().m_spFollow.get());
    ASSERT_NE(pFollow, nullptr);
    EXPECT_EQ(pFollow->GetFollowed(), &ship);
    const OrvexVector3f vPoint = pFollow->GetFollowPoint();
    EXPECT_FLOAT_EQ(vPoint.x, 100.0f);
    EXPECT_FLOAT_EQ(vPoint.y, 50.0f);
    EXPECT_FLOAT_EQ(vPoint.z, CGroupOrder_Escort_PP::SURFACE_ESCORT_HEIGHT);
}

// --- Bombing -----------------------------------------------------------------------------------

constexpr int32_t BOMBING_PLANE_TYPE = 4;

// A bombing-object order in V: the first bomber bombs on its own judgement, the others follow;
// without a formation shape every bomber bombs on its own judgement.
TEST_F(CFormationOrderTest, BombingObjectLeadersBombOnTheirOwnJudgement)
{
    for (int32_t iKind : {CFormation::KIND_V, CFormation::KIND_NONE})
    {
        SCOPED_TRACE(iKind);
        CInteractiveObjectsGroup bombers(nullptr);
        CInteractiveObjectsGroup targets(nullptr);
        GameObjectsTest::CPartsObject& target = Ground(targets, OrvexVector3f(5000.0f, 0.0f, 0.0f));
        CBasePlane& first = Plane(bombers, OrvexVector3f(0.0f, 0.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
        CBasePlane& second = Plane(bombers, OrvexVector3f(-75.0f, 75.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
        SGroupOrder_BombObject record;
        record.m_pTarget = &target;
        record.m_eFormation = iKind;
        record.m_fBombingHeight = 800.0f;
        record.m_fBombingSpeed = 90.0f;
        bombers.GetController()->SetOrder(record);
        EXPECT_EQ(Pilot(first).GetBombingRunTarget(), &target);
        EXPECT_EQ(Pilot(second).GetBombingRunTarget(), &target);
        EXPECT_TRUE(Pilot(first).IsBombingOnOwnJudgement());
        EXPECT_EQ(Pilot(second).IsBombingOnOwnJudgement(), iKind == CFormation::KIND_NONE);
        EXPECT_TRUE(bombers.Update(0.1f));
        target.GetDesc().m_bDestroyed = true;
        EXPECT_FALSE(bombers.Update(0.1f));
    }
}

// Bombing a group: every bomber takes target 0 without a formation shape; when target 0 is
// lost every bomber is given its run again on the same update, on the target now first; the
// order ends with the last target.
TEST_F(CFormationOrderTest, ABombingGroupLosingItsFirstTargetGivesEveryBomberANewRun)
{
    GameObjectsTest::CPartsObject& depot = Ground(m_Other, OrvexVector3f(5000.0f, 0.0f, 0.0f));
    GameObjectsTest::CPartsObject& bridge = Ground(m_Other, OrvexVector3f(5000.0f, 500.0f, 0.0f));
    GameObjectsTest::CPartsObject& rails = Ground(m_Other, OrvexVector3f(5000.0f, -500.0f, 0.0f));
    rails.SetEnabled(false);
    CBasePlane& first = Plane(m_Flight, OrvexVector3f(0.0f, 0.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
    CBasePlane& second = Plane(m_Flight, OrvexVector3f(-75.0f, 75.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
    SGroupOrder_BombGroup record;
    record.m_pTargetGroup = &m_Other;
    record.m_eFormation = CFormation::KIND_NONE;
    record.m_fBombingHeight = 800.0f;
    record.m_fBombingSpeed = 90.0f;
    m_Flight.GetController()->SetOrder(record);
    auto& order = Running<CGroupOrder_BombGroup_PP>(m_Flight);
    ASSERT_EQ(order.GetTargets().GetCount(), 2) << "a target disabled at the start is never added";
    EXPECT_EQ(Pilot(first).GetBombingRunTarget(), &depot);
    EXPECT_EQ(Pilot(second).GetBombingRunTarget(), &depot);
    m_Flight.Update(0.1f);
    m_Flight.Update(0.1f);
    const int iRuns = order.GetRunsGiven();
    EXPECT_TRUE(m_Flight.Update(0.1f));
    EXPECT_EQ(order.GetRunsGiven(), iRuns) << "busy bombers on the first target are left alone";

    depot.GetDesc().m_bDestroyed = true;
    EXPECT_TRUE(m_Flight.Update(0.1f));
    EXPECT_EQ(order.GetRunsGiven(), iRuns + 2);
    EXPECT_EQ(Pilot(first).GetBombingRunTarget(), &bridge);
    EXPECT_EQ(Pilot(second).GetBombingRunTarget(), &bridge);
    bridge.GetDesc().m_bDestroyed = true;
    EXPECT_FALSE(m_Flight.Update(0.1f));
}

// A bombing-group order given to a parent group: the child group's order flies in the parent's
// formation. The parent's order stopping first leaves the formation to the child (which then
// is asked for the leader's run); the last to stop deletes it (AddressSanitizer watches both).
TEST_F(CFormationOrderTest, TheSubtreeSharesOneBombingFormationUntilItsLastUser)
{
    CInteractiveObjectsGroup child(&m_Flight);
    m_Flight.AddChild(&child);
    GameObjectsTest::CPartsObject& depot = Ground(m_Other, OrvexVector3f(5000.0f, 0.0f, 0.0f));
    Plane(m_Flight, OrvexVector3f(0.0f, 0.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
    CBasePlane& follower = Plane(child, OrvexVector3f(-75.0f, 75.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
    SGroupOrder_BombGroup record;
    record.m_pTargetGroup = &m_Other;
    record.m_eFormation = CFormation::KIND_V;
    m_Flight.GetController()->SetOrder(record);
    auto& parent = Running<CGroupOrder_BombGroup_PP>(m_Flight);
    auto& borrower = Running<CGroupOrder_BombGroup_PP>(child);
    EXPECT_TRUE(parent.OwnsFormation());
    EXPECT_FALSE(borrower.OwnsFormation());
    ASSERT_NE(parent.GetFormation(), nullptr);
    EXPECT_EQ(borrower.GetFormation(), parent.GetFormation());
    EXPECT_EQ(parent.GetFormation()->GetMemberCount(), 2);
    EXPECT_FALSE(Pilot(follower).IsBombingOnOwnJudgement()) << "it follows the parent's leader";

    parent.Stop();
    ASSERT_NE(borrower.GetFormation(), nullptr);
    EXPECT_EQ(borrower.GetFormation()->GetMemberCount(), 1);
    EXPECT_EQ(borrower.GetFormation()->GetOwner(), &borrower);
    EXPECT_TRUE(child.Update(0.1f));
    EXPECT_EQ(Pilot(follower).GetBombingRunTarget(), &depot);
    EXPECT_TRUE(Pilot(follower).IsBombingOnOwnJudgement()) << "now it leads";
    borrower.Stop();
    EXPECT_EQ(borrower.GetFormation(), nullptr);
    borrower.AddMember(&Pilot(follower));
    EXPECT_TRUE(borrower.GetBombers().IsEmpty()) << "a stopped order takes nobody in";

    // Alone again, the child's order makes its own formation. Bombers leaving the group's orders
    // leave the formation and the bombers, and come back into both; a destroyed one leaves the
    // bombers at the next update.
    CBasePlane& second = Plane(child, OrvexVector3f(-150.0f, 150.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
    CBasePlane& third = Plane(child, OrvexVector3f(-225.0f, 225.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
    child.GetController()->SetOrder(record);
    EXPECT_TRUE(borrower.OwnsFormation());
    const auto& bombers = borrower.GetBombers();
    ASSERT_EQ(bombers.GetCount(), 3);
    Pilot(third).SetFollowGroupOrders(false);
    EXPECT_EQ(bombers.GetCount(), 2);
    EXPECT_EQ(bombers.Find(&Pilot(third)), bombers.GetCount());
    EXPECT_EQ(borrower.GetFormation()->GetMemberCount(), 2);
    Pilot(third).SetFollowGroupOrders(true);
    EXPECT_EQ(bombers.GetCount(), 3);
    EXPECT_EQ(borrower.GetFormation()->GetMemberCount(), 3);
    Pilot(follower).SetFollowGroupOrders(false);
    EXPECT_EQ(bombers.Find(&Pilot(follower)), bombers.GetCount()) << "the first entry leaves too";
    ASSERT_EQ(bombers.GetCount(), 2);
    EXPECT_EQ(bombers[0], &Pilot(third));
    third.GetDesc().m_bDestroyed = true;
    EXPECT_TRUE(child.Update(0.1f));
    ASSERT_EQ(bombers.GetCount(), 1);
    EXPECT_EQ(bombers[0], &Pilot(second));
}

// A bombing order on a group without live targets gives nobody a run and ends at once.
TEST_F(CFormationOrderTest, BombingAGroupWithoutLiveTargetsEndsAtOnce)
{
    GameObjectsTest::CPartsObject& wreck = Ground(m_Other, OrvexVector3f(5000.0f, 0.0f, 0.0f));
    wreck.GetDesc().m_bDestroyed = true;
    CBasePlane& bomber = Plane(m_Flight, OrvexVector3f(0.0f, 0.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
    SGroupOrder_BombGroup record;
    record.m_pTargetGroup = &m_Other;
    record.m_eFormation = CFormation::KIND_V;
    m_Flight.GetController()->SetOrder(record);
    EXPECT_EQ(Pilot(bomber).GetBombingRunTarget(), nullptr);
    EXPECT_EQ(Running<CGroupOrder_BombGroup_PP>(m_Flight).GetRunsGiven(), 0);
    EXPECT_FALSE(m_Flight.Update(0.1f));
}

// A bombing order given to a group inside a group inside the ordered group, whose only bombers
// are in the last child: the grandchild's order flies in that child's formation.
TEST_F(CFormationOrderTest, AGrandchildFindsTheFormationOfTheLastChild)
{
    CInteractiveObjectsGroup empty(&m_Flight), last(&m_Flight), inner(&last);
    m_Flight.AddChild(&empty);
    m_Flight.AddChild(&last);
    last.AddChild(&inner);
    Ground(m_Other, OrvexVector3f(5000.0f, 0.0f, 0.0f));
    Plane(last, OrvexVector3f(0.0f, 0.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
    Plane(inner, OrvexVector3f(-75.0f, 75.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
    SGroupOrder_BombGroup record;
    record.m_pTargetGroup = &m_Other;
    record.m_eFormation = CFormation::KIND_V;
    m_Flight.GetController()->SetOrder(record);
    auto& maker = Running<CGroupOrder_BombGroup_PP>(last);
    auto& borrower = Running<CGroupOrder_BombGroup_PP>(inner);
    ASSERT_NE(maker.GetFormation(), nullptr);
    EXPECT_EQ(borrower.GetFormation(), maker.GetFormation());
}

// A parent group without bombers: the first child's order makes the formation and the second
// child's order flies in it.
TEST_F(CFormationOrderTest, ChildGroupsShareTheFirstChildsBombingFormation)
{
    CInteractiveObjectsGroup first(&m_Flight), second(&m_Flight);
    m_Flight.AddChild(&first);
    m_Flight.AddChild(&second);
    Ground(m_Other, OrvexVector3f(5000.0f, 0.0f, 0.0f));
    Plane(first, OrvexVector3f(0.0f, 0.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
    Plane(second, OrvexVector3f(-75.0f, 75.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
    SGroupOrder_BombGroup record;
    record.m_pTargetGroup = &m_Other;
    record.m_eFormation = CFormation::KIND_V;
    m_Flight.GetController()->SetOrder(record);
    EXPECT_EQ(Running<CGroupOrder_BombGroup_PP>(m_Flight).GetFormation(), nullptr);
    auto& maker = Running<CGroupOrder_BombGroup_PP>(first);
    auto& borrower = Running<CGroupOrder_BombGroup_PP>(second);
    EXPECT_TRUE(maker.OwnsFormation());
    EXPECT_FALSE(borrower.OwnsFormation());
    EXPECT_EQ(borrower.GetFormation(), maker.GetFormation());
}

// Each bomber of a formation takes the target that suits its side: in a V the one most nearly
// ahead and nearest, on a left wing the one lying most to its right, on a right wing the one most
// to its left.
TEST_F(CFormationOrderTest, BombersChooseTheirTargetsByTheFormationsSide)
{
    struct SCase
    {
        int32_t m_iKind;
        int m_iExpected; // 0 ahead, 1 left, 2 right
    };
    const SCase aCases[] = {{CFormation::KIND_V, 0}, {CFormation::KIND_LEFT_WING, 2}, {CFormation::KIND_RIGHT_WING, 1}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_iKind);
        CInteractiveObjectsGroup bombers(nullptr);
        CInteractiveObjectsGroup targets(nullptr);
        CBasePlane& bomber = Plane(bombers, OrvexVector3f(0.0f, 0.0f, 900.0f), ECS_ALLIED, BOMBING_PLANE_TYPE);
        // A second ahead at its speed lies the target ahead.
        static_cast<PlaneTest::CTestPlane&>(bomber).SetFlightSpeed(1500.0f);
        const OrvexVector3f vAt = bomber.GetGlobalPosition();
        const OrvexVector3f vForward = bomber.GetGlobalDirection();
        const OrvexVector3f vLeft = bomber.GetGlobalSideDirection();
        CInteractiveObject* apTargets[] = {
            &Ground(targets, vAt + vForward * 1500.0f),
            &Ground(targets, vAt + vForward * 1000.0f + vLeft * 600.0f),
            &Ground(targets, vAt + vForward * 1000.0f - vLeft * 600.0f),
            &Ground(targets, vAt + vForward * 5000.0f + vLeft * 100.0f), // nobody's choice
        };
        SGroupOrder_BombGroup record;
        record.m_pTargetGroup = &targets;
        record.m_eFormation = c.m_iKind;
        bombers.GetController()->SetOrder(record);
        EXPECT_EQ(Pilot(bomber).GetBombingRunTarget(), apTargets[c.m_iExpected]);
    }
}

// --- Kamikaze group ----------------------------------------------------------------------------

// Against planes only, the attackers spread one by one, the nearer first on equal counts, and an
// unattacked player's plane is taken first. Against two ground objects an idle attacker takes
// the nearer B while A's share is still whole; each attacker lowers its target's share by the
// target's maximum health over its own hit points, and one shot down gives it back.
TEST_F(CFormationOrderTest, KamikazeAttackersAreSharedOutByCountAndShare)
{
    CBasePlane& far = Plane(m_Other, OrvexVector3f(3000.0f, 0.0f, 500.0f), ECS_ENEMY);
    CBasePlane& near = Plane(m_Other, OrvexVector3f(1000.0f, 0.0f, 500.0f), ECS_ENEMY);
    CBasePlane& player = Plane(m_Other, OrvexVector3f(6000.0f, 0.0f, 500.0f), ECS_ENEMY, 0, 1);
    std::vector<CBasePlane*> vAttackers;
    for (int i = 0; i < 4; ++i)
        vAttackers.push_back(&Plane(m_Flight, OrvexVector3f(0.0f, 20.0f * i, 500.0f)));
    SGroupOrder_KamikazeGroup record;
    record.m_pTargetGroup = &m_Other;
    m_Flight.GetController()->SetOrder(record);
    auto& order = Running<CGroupOrder_KamikazeGroup_PP>(m_Flight);
    EXPECT_EQ(order.GetPriorityTarget(), &player);
    m_Flight.Update(0.1f);
    const CInteractiveObject* aExpected[] = {&player, &near, &far, &near};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Pilot(*vAttackers[i]).GetTarget(), aExpected[i]) << "attacker " << i;
        EXPECT_EQ(Pilot(*vAttackers[i]).GetOrderType(), EPOT_KAMIKAZE);
    }
    // An attacker that has its target is not sent again, idle or not.
    Pilot(*vAttackers[0]).SetOrderType(EPOT_KEEP_ALIVE);
    m_Flight.Update(0.1f);
    ASSERT_EQ(order.GetTargets().GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(order.GetTargets()[i].m_iAttackers, i == 1 ? 2 : 1) << "target " << i;

    CInteractiveObjectsGroup ground(nullptr);
    CInteractiveObjectsGroup crashers(nullptr);
    GameObjectsTest::CPartsObject& a = Ground(ground, OrvexVector3f(4000.0f, 0.0f, 0.0f), 100.0f);
    GameObjectsTest::CPartsObject& b = Ground(ground, OrvexVector3f(1000.0f, 0.0f, 0.0f), 100.0f);
    CBasePlane& one = Plane(crashers, OrvexVector3f(0.0f, 0.0f, 500.0f));
    CBasePlane& two = Plane(crashers, OrvexVector3f(0.0f, 30.0f, 500.0f));
    record.m_pTargetGroup = &ground;
    crashers.GetController()->SetOrder(record);
    auto& shares = Running<CGroupOrder_KamikazeGroup_PP>(crashers);
    crashers.Update(0.1f);
    const float fCost = CGroupOrder_KamikazeGroup_PP::CostOf(&Pilot(one), &b);
    ASSERT_GT(fCost, 0.0f);
    EXPECT_EQ(Pilot(one).GetTarget(), &b) << "A's share is whole: the nearer B";
    EXPECT_EQ(Pilot(one).GetOrderType(), EPOT_GROUND_KAMIKAZE);
    ASSERT_EQ(shares.GetTargets().GetCount(), 2);
    const auto& entryB = shares.GetTargets()[1];
    EXPECT_EQ(entryB.m_pTarget, &b);
    // A's share whole, B nearer: the second attacker takes B too, whatever B's share.
    EXPECT_EQ(entryB.m_iAttackers, 2);
    EXPECT_FLOAT_EQ(entryB.m_fShare, 1.0f - 2.0f * fCost);
    EXPECT_EQ(Pilot(two).GetTarget(), &b);

    one.GetDesc().m_bDestroyed = true;
    const int iBefore = shares.GetTargets()[1].m_iAttackers;
    crashers.Update(0.1f);
    EXPECT_EQ(shares.GetTargets()[1].m_iAttackers, iBefore - 1);
    EXPECT_FLOAT_EQ(shares.GetTargets()[1].m_fShare, 1.0f - fCost * static_cast<float>(iBefore - 1));
    // A member out of the group's orders leaves the attackers and gives its cost back; back
    // again it is an attacker without target.
    Pilot(two).SetFollowGroupOrders(false);
    EXPECT_EQ(shares.GetAttackers().GetCount(), 0);
    EXPECT_FLOAT_EQ(shares.GetTargets()[1].m_fShare, 1.0f);
    Pilot(two).SetFollowGroupOrders(true);
    ASSERT_EQ(shares.GetAttackers().GetCount(), 1);
    EXPECT_EQ(shares.GetAttackers()[0].m_pTarget, nullptr);

    a.GetDesc().m_bDestroyed = true;
    b.GetDesc().m_bDestroyed = true;
    EXPECT_FALSE(crashers.Update(0.1f));
    shares.AddMember(&Pilot(two));
    EXPECT_TRUE(shares.GetAttackers().IsEmpty()) << "a stopped order takes nobody in";
}

// --- Free for all ------------------------------------------------------------------------------

// The chaser counts are true when each is the number of fighters whose opponent it is.
void ExpectTrueCounts(const CGroupOrder_MultiPlayerFreeForAll_PP& order)
{
    const auto& active = order.GetActive();
    for (int i = 0; i < active.GetCount(); ++i)
    {
        int iChasers = 0;
        for (int k = 0; k < active.GetCount(); ++k)
            iChasers += active[k].m_pOpponent == active[i].m_pMember ? 1 : 0;
        EXPECT_EQ(active[i].m_iChasers, iChasers) << "fighter " << i;
        EXPECT_LE(active[i].m_iChasers, 2);
    }
}

// One plane finds nobody; two choose each other; four keep true counts as fighters choose again
// and one is shot down (those after it choose again on the same update), and it returns.
TEST_F(CFormationOrderTest, FreeForAllKeepsItsChaserCountsTrue)
{
    CInteractiveObjectsGroup alone(nullptr);
    CBasePlane& single = Plane(alone, OrvexVector3f(0.0f, 0.0f, 500.0f));
    SGroupOrder_MultiPlayerFreeForAll record;
    record.m_pGroup = &alone;
    alone.GetController()->SetOrder(record);
    alone.Update(0.1f);
    EXPECT_EQ(Pilot(single).GetOrderType(), EPOT_KEEP_ALIVE) << "one plane: no order";

    std::vector<CBasePlane*> vFighters;
    for (int i = 0; i < 4; ++i)
        vFighters.push_back(&Plane(m_Flight, OrvexVector3f(400.0f * i, 0.0f, 500.0f)));
    record.m_pGroup = &m_Flight;
    m_Flight.GetController()->SetOrder(record);
    auto& order = Running<CGroupOrder_MultiPlayerFreeForAll_PP>(m_Flight);
    EXPECT_TRUE(m_Flight.Update(0.1f));
    for (CBasePlane* pFighter : vFighters)
    {
        EXPECT_EQ(Pilot(*pFighter).GetOrderType(), EPOT_ATTACK);
        EXPECT_NE(Pilot(*pFighter).GetTarget(), pFighter);
    }
    ExpectTrueCounts(order);

    // Everyone idle again, several rounds: the counts stay true.
    for (int iRound = 0; iRound < 3; ++iRound)
    {
        for (CBasePlane* pFighter : vFighters)
            Pilot(*pFighter).OrderKeepAliveInDefaultBox();
        m_Flight.Update(0.1f);
        ExpectTrueCounts(order);
    }

    CBasePlane* pDown = vFighters[1];
    pDown->GetDesc().m_bDestroyed = true;
    m_Flight.Update(0.1f);
    EXPECT_EQ(order.GetActive().GetCount(), 3);
    EXPECT_EQ(order.GetInactive().GetCount(), 1);
    ExpectTrueCounts(order);
    for (int i = 0; i < order.GetActive().GetCount(); ++i)
        EXPECT_NE(order.GetActive()[i].m_pOpponent, nullptr) << "its chasers chose again";
    pDown->GetDesc().m_bDestroyed = false;
    m_Flight.Update(0.1f);
    EXPECT_EQ(order.GetActive().GetCount(), 4);
    ExpectTrueCounts(order);

    // A fighter deleted with its pilot leaves the order and its chasers (AddressSanitizer
    // watches the next update).
    for (auto& pPlane : m_vPlanes)
        if (pPlane.get() == vFighters[3])
            pPlane.reset();
    EXPECT_EQ(order.GetActive().GetCount(), 3);
    m_Flight.Update(0.1f);
    ExpectTrueCounts(order);
}

// The run's summary counts each kind of the orders built here.
TEST_F(CFormationOrderTest, TheSummaryCountsTheFormationAndSharingOrders)
{
    CAIGroupOrderCounter::Reset();
    Plane(m_Flight, OrvexVector3f(0.0f, 0.0f, 500.0f));
    CBasePlane& escorted = Plane(m_Other, OrvexVector3f(100.0f, 0.0f, 500.0f));
    SGroupOrder_FlyTo fly;
    m_Flight.GetController()->SetOrder(fly);
    SGroupOrder_Escort escort;
    escort.m_pEscorted = &escorted;
    m_Flight.GetController()->SetOrder(escort);
    SGroupOrder_BombObject bomb;
    bomb.m_pTarget = &escorted;
    m_Flight.GetController()->SetOrder(bomb);
    SGroupOrder_KamikazeGroup kamikaze;
    kamikaze.m_pTargetGroup = &m_Other;
    m_Flight.GetController()->SetOrder(kamikaze);
    SGroupOrder_MultiPlayerFreeForAll all;
    all.m_pGroup = &m_Flight;
    m_Flight.GetController()->SetOrder(all);
    EXPECT_EQ(CAIGroupOrderCounter::DescribeOrders(),
              "group orders: fly-to 1, follow path 0, follow player 0, escort 1, bomb 1, players' attackers 0, fire at "
              "will 0, kamikaze 1, free-for-all 1");
    CAIGroupOrderCounter::Reset();
}
} // namespace
