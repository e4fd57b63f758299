// The goals that read the engine and the vehicles themselves: the view goal on the render
// manager's player screens and their cameras, and the path goal on a ground vehicle driving its
// road.
#include "Game/GoalManager/StateGoals.h"
#include "Game/GoalManager/TimerGoals.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/GroundVehicleControlManager.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Weapons/BaseTurret.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Objects/Vehicles/VehicleTestSupport.h"
#include "Tests/Game/Objects/Weapons/TurretTestSupport.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Two players' views side by side: screen 1's camera at the origin looking along +x, screen
// 2's at the origin looking along +y, both 1 rad wide and high.
class CGoalScreensTest : public CEngineFixture
{
protected:
    // The window opens before the engine is created, and the cameras go on only once the split
    // layout has made the viewports. The viewports take raw pointers to the fixture's own cameras,
    // so TearDown must remove them.
    void SetUp() override
    {
        CEngineFixture::SetUp();
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
        CreateEngine();
        m_pRender = GetOrvexEngine()->GetRenderManager();
        m_pRender->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
        // Viewports 1 and 2 are the two players' halves; both must exist before the cameras are
        // assigned below.
        ASSERT_EQ(m_pRender->GetScreenViewportCount(), 3);
        m_First.SetFieldOfView(1.0f, 1.0f);
        m_Second.SetFieldOfView(1.0f, 1.0f);
        m_Second.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(
            OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f)));
        m_pRender->GetScreenViewport(1)->m_pCamera = &m_First;
        m_pRender->GetScreenViewport(2)->m_pCamera = &m_Second;
    }
    void TearDown() override
    {
        // SetUp is undone in reverse: cameras off while the render manager still exists, then the
        // engine, then the window.
        m_pRender->GetScreenViewport(1)->m_pCamera = nullptr;
        m_pRender->GetScreenViewport(2)->m_pCamera = nullptr;
        CEngineFixture::TearDown();
        VisHeadlessWindow::Close();
    }

    // Whether the enter goal of the player selector fires for the object at the point.
    bool Enters(int32_t iPlayer, const OrvexVector3f& vPoint)
    {
        m_Object.SetPosition(vPoint);
        // A new goal for each call, so one that fired for an earlier point cannot affect this
        // answer. Players 0 and 1 ask about a single view, 2 about both at once.
        CEnterLeaveFrustumGoal goal(iPlayer, true, &m_Object, 1.0f, 500.0f);
        goal.Check(0.1f);
        return goal.GetState();
    }

    CRenderManager* m_pRender = nullptr;
    CCamera m_First;
    CCamera m_Second;
    GameObjectsTest::CPartsObject m_Object;
};

class CGoalVehicleTest : public VehicleTest::CVehicleTest
{
};
} // namespace

TEST_F(CGoalScreensTest, EachPlayerSeesThroughTheCameraOfItsOwnScreen)
{
    // Each point lies on one camera's axis and a right angle (about 1.57 rad) off the other's,
    // well outside the half width of 0.5 rad.
    const OrvexVector3f vEast(100, 0, 0);
    const OrvexVector3f vNorth(0, 100, 0);
    EXPECT_TRUE(Enters(0, vEast));
    EXPECT_FALSE(Enters(0, vNorth));
    EXPECT_TRUE(Enters(1, vNorth));
    EXPECT_FALSE(Enters(1, vEast));
    EXPECT_FALSE(Enters(2, vEast)) << "both players must see it";
    m_First.SetGlobalOrientation(m_Second.GetGlobalOrientationMatrix());
    EXPECT_TRUE(Enters(2, vNorth));
    // A player's screen without a camera sees nothing.
    m_pRender->GetScreenViewport(2)->m_pCamera = nullptr;
    EXPECT_FALSE(Enters(1, vNorth));
}

TEST_F(CGoalVehicleTest, APathGoalFollowsTheTruckAlongItsRoadAndNotAnother)
{
    // Declared before the roads and so destroyed after them: AddNode is given raw pointers, and
    // the nodes stay owned here.
    std::vector<std::unique_ptr<PathNode3D>> vNodes;
    CPath3D road;
    CPath3D other;
    for (const OrvexVector3f& v : {OrvexVector3f(0, 0, 0), OrvexVector3f(100, 0, 0)})
    {
        // Each road gets its own nodes at the same points, so the two differ in identity and not
        // in shape.
        vNodes.push_back(std::make_unique<PathNode3D>(v, v, v));
        road.AddNode(vNodes.back().get());
        vNodes.push_back(std::make_unique<PathNode3D>(v, v, v));
        other.AddNode(vNodes.back().get());
    }
    road.SetLength(100.0f);
    other.SetLength(100.0f);
    SInteractiveObjectDesc desc = Desc();
    desc.m_eObjectType = EOT_VEHICLE;
    CBaseGroundVehicle truck(0);
    truck.SetVehicleScale(OrvexVector3f(1.0f, 1.0f, 1.0f));
    truck.SetDescription(desc);
    CPathProgressGoal onRoad(&truck, &road, 0.25f);
    // With a threshold of zero this goal would be met at once if progress on the wrong road
    // counted.
    CPathProgressGoal onOther(&truck, &other, 0.0f);
    truck.GetGroundControlManager()->FollowPath(&road, 10.0f, 0.0f);
    int iFrames = 0;
    // The update comes first so that the goals read the position just reached. The cap of 600
    // frames, 60 seconds of game time, ends the loop if the truck gets nowhere, and the assertion
    // after it then fails.
    while (!onRoad.GetState() && iFrames < 600)
    {
        truck.Update(0.1f);
        onRoad.Check(0.1f);
        onOther.Check(0.1f);
        ++iFrames;
    }
    ASSERT_TRUE(onRoad.GetState());
    const float fPosition = truck.GetGroundControlManager()->GetPathPosition();
    EXPECT_GE(fPosition, 0.25f);
    // At speed 10 a frame of 0.1 s covers 1 unit of the 100, or 0.01 of the road, so the first
    // check past 0.25 finds less than 0.26; the extra 0.001 is for rounding.
    EXPECT_LT(fPosition, 0.25f + 0.011f) << "fired at the first check past a quarter";
    EXPECT_FALSE(onOther.GetState());
}

TEST_F(CGoalVehicleTest, ATurretsGoalWaitsForTheVehiclesLastTurretAndAShipWithoutTurretsFiresAtOnce)
{
    TurretTest::CTurretRecords records;
    // The turret's record and the vehicle's slot are filled in before the truck is given its
    // description.
    records.Set(GER_Flak38_Turret);
    GroundRecord()->m_aTurretSlots[0] = TurretTest::TurretEntry(GER_Flak38_Turret);
    GroundRecord()->m_iTurretSlotsCount = 1;
    SInteractiveObjectDesc desc = Desc();
    desc.m_eObjectType = EOT_VEHICLE;
    CBaseGroundVehicle truck(0);
    truck.SetVehicleScale(OrvexVector3f(1.0f, 1.0f, 1.0f));
    truck.SetDescription(desc);
    // Without a turret the goal would fire at once, as it does for the ship below, and the first
    // check would prove nothing.
    ASSERT_EQ(truck.GetTurrets()->GetTurretCount(), 1);
    CDestroyTurretsGoal flak(&truck);
    flak.Check(0.1f);
    EXPECT_FALSE(flak.GetState());
    truck.GetTurrets()->GetTurrets()[0]->SetDestroyed(true);
    flak.Check(0.1f);
    EXPECT_TRUE(flak.GetState());

    CBaseShip ship(0);
    ship.SetVehicleScale(OrvexVector3f(1.0f, 1.0f, 1.0f));
    ship.SetDescription(Desc(900.0f));
    // Desc() describes a ship unless the type is overwritten, as it is for the trucks above.
    ASSERT_EQ(ship.GetDesc().m_eObjectType, EOT_SHIP);
    ASSERT_EQ(ship.GetTurrets()->GetTurretCount(), 0);
    CDestroyTurretsGoal bare(&ship);
    bare.Check(0.1f);
    EXPECT_TRUE(bare.GetState());
}
