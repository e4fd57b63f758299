// The AI pilot with its orders against objects: which bombing orders a plane type gets, the
// orders an order operation gives their target, the ground-attack dispatch by the target's kind,
// and the ace attack hearing of its shooters.
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Orders_PP/AceAttackOrder.h"
#include "Game/Controllers/AI/Orders_PP/BombOrders.h"
#include "Game/Controllers/AI/Orders_PP/GroundAttackOrders.h"
#include "Game/Controllers/AI/Orders_PP/PathOrders.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Controllers/AI/AIPilotTestSupport.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace PlaneTest;

namespace
{
// The generator seeded with 3.
class CPilotObjectAttacksTest : public AIPilotTest::CAIPilotFixture
{
protected:
    CPilotObjectAttacksTest() : CAIPilotFixture(3) {}

    std::vector<std::unique_ptr<GameObjectsTest::CPartsObject>> m_vObjects;
};

// An object of the kind at the position.
class CGroundThing : public GameObjectsTest::CPartsObject
{
public:
    CGroundThing(int32_t eType, const OrvexVector3f& v) : CPartsObject(eType) { SetPosition(v); }
};
} // namespace

// Dive bombers (model 5) dive, every other plane bombs in level passes; only bombers and the
// models 3, 17 and 18 have a bombing run; bombers other than the dive bombers fly their paths the
// bombers' way.
TEST_F(CPilotObjectAttacksTest, ThePlaneTypeChoosesTheBombingOrders)
{
    struct SCase
    {
        int32_t m_iType;
        bool m_bDive;
        bool m_bBombingRun;
        bool m_bBomberPath;
    };
    for (const SCase& c : {SCase{5, true, true, false}, SCase{4, false, true, true}, SCase{1, false, false, false},
                           SCase{3, false, true, false}})
    {
        CAIPlaneController& pilot = Pilot(Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED, c.m_iType));
        CAIPlaneController::SOrders& orders = pilot.GetOrders();
        EXPECT_EQ(dynamic_cast<CDiveBombingAttackOrder_PP*>(orders.m_spBombing.get()) != nullptr, c.m_bDive) << c.m_iType;
        EXPECT_EQ(dynamic_cast<CBombAttackOrder_PP*>(orders.m_spBombing.get()) != nullptr, !c.m_bDive) << c.m_iType;
        EXPECT_EQ(orders.m_spBombingRun != nullptr, c.m_bBombingRun) << c.m_iType;
        ASSERT_NE(dynamic_cast<CFollowPathOrder_PP*>(orders.m_spFollowPath.get()), nullptr) << c.m_iType;
        EXPECT_EQ(dynamic_cast<CBomberFollowPathOrder_PP*>(orders.m_spFollowPath.get()) != nullptr, c.m_bBomberPath)
            << c.m_iType;
        for (CBaseOrder* pOrder : {orders.m_spFlyingAttack.get(), orders.m_spAceAttack.get(), orders.m_spGroundAttack.get(),
                                   orders.m_spGroundKill.get(), orders.m_spRocket.get(), orders.m_spTorpedo.get(),
                                   orders.m_spGroundKamikaze.get(), orders.m_spRoundAttack.get(), orders.m_spBombingFly.get()})
            EXPECT_NE(pOrder, nullptr) << c.m_iType;
    }
}

// A ground attack gives its target to every order against objects; the dispatch flies the flying
// attack at an air vehicle and the gun attack at a building when the plane carries no bombs,
// rockets or torpedoes; a target destroyed sends the pilot back to patrolling.
TEST_F(CPilotObjectAttacksTest, AGroundAttackIsFlownByTheOrderOfItsTarget)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED, 1);
    CAIPlaneController& pilot = Pilot(plane);
    CGroundThing balloon(EOT_AIRVEHICLE, OrvexVector3f(2000.0f, 0.0f, 400.0f));
    CGroundThing bunker(EOT_BUILDING, OrvexVector3f(2000.0f, 0.0f, 0.0f));

    pilot.OrderGroundAttack(&balloon, false);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_GROUNDATTACK);
    int32_t iType = EPOT_GROUNDATTACK;
    EXPECT_EQ(pilot.Dispatch(iType, 0.05f, true), pilot.GetOrders().m_spFlyingAttack.get());
    EXPECT_EQ(pilot.GetOrders().m_spFlyingAttack->GetState(), COrder::STATE_RUNNING) << "given its target";

    pilot.OrderGroundAttack(&bunker, false);
    EXPECT_EQ(pilot.Dispatch(iType, 0.05f, true), pilot.GetOrders().m_spGroundAttack.get());
    for (CBaseOrder* pOrder : {pilot.GetOrders().m_spGroundAttack.get(), pilot.GetOrders().m_spBombing.get(),
                               pilot.GetOrders().m_spRocket.get(), pilot.GetOrders().m_spTorpedo.get()})
        EXPECT_EQ(pOrder->GetState(), COrder::STATE_RUNNING);
    pilot.Update(0.05f);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_GROUNDATTACK);
    bunker.SetDestroyed(true);
    pilot.Update(0.05f);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_KEEP_ALIVE);

    // The round attack, the ground kamikaze and the bombing run start their orders too.
    CGroundThing truck(EOT_VEHICLE, OrvexVector3f(800.0f, 0.0f, 0.0f));
    pilot.OrderRoundAttack(&truck, false);
    EXPECT_NEAR(dynamic_cast<CRoundGroundTurretAttackOrder_PP&>(*pilot.GetOrders().m_spRoundAttack).GetRadius(),
                std::sqrt(800.0f * 800.0f + 800.0f * 800.0f), 0.1f);
    pilot.OrderGroundKamikaze(&truck, false);
    EXPECT_EQ(pilot.GetOrders().m_spGroundKamikaze->GetState(), COrder::STATE_RUNNING);
    CAIPlaneController& bomber = Pilot(Flying(0, OrvexVector3f(0.0f, 500.0f, 800.0f), ECS_ALLIED, 4));
    bomber.OrderBombingRun(&truck, true, 100.0f, 300.0f);
    auto& fly = dynamic_cast<CBombingFlyOrder_PP&>(*bomber.GetOrders().m_spBombingFly);
    EXPECT_EQ(fly.GetBombingHeight(), 300.0f);
    EXPECT_EQ(fly.GetWantedSpeed(), 100.0f);
    EXPECT_EQ(bomber.GetOrders().m_spBombingRun->GetState(), COrder::STATE_RUNNING);
}

// Under the ace-attack lock an enemy plane's bullet joins the ace attack's attacker list.
TEST_F(CPilotObjectAttacksTest, TheAceAttackHearsOfThePlanesThatHitIt)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED, 1);
    CTestPlane& target = Flying(0, OrvexVector3f(1000.0f, 0.0f, 800.0f), ECS_ENEMY, 8);
    CTestPlane& other = Flying(0, OrvexVector3f(0.0f, 1000.0f, 800.0f), ECS_ENEMY, 8);
    CAIPlaneController& pilot = Pilot(plane);
    pilot.OrderAceAttack(&target, false);
    auto& ace = dynamic_cast<CAceAttackOrder_PP&>(*pilot.GetOrders().m_spAceAttack);
    ASSERT_EQ(ace.GetTarget(), &target);
    GameObjectsTest::CFakeWeapon weapon(&other);
    GameObjectsTest::CFakeBullet bullet(&weapon, EBT_MACHINEGUN, 1.0f, 0.0f);
    plane.GetBulletCreatedEvent().Fire(&bullet);
    EXPECT_EQ(ace.GetAttackers().size(), 2u);
}
