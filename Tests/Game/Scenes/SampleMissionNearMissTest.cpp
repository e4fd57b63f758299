// A near miss in the sample mission, on the scene the build writes and the mission's own frames
// (its physics, its pilots, its master AI): a Messerschmitt that a script sends on a fly-to
// meets the Heinkel bomber coming the other way close beside it; the master AI sets it to avoid
// the bomber, and once the two are past each other its avoid-collision order ends and it flies
// the script's fly-to again, not a patrol of its own (an avoidance that has ended is not the end
// of the order it broke off).
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/Controllers/AI/Orders_PP/FlyToOrders.h"
#include "Game/Controllers/AI/Orders_PP/ManoeuvreOrders.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

namespace
{
class CSampleMissionNearMissTest : public MissionTest::CSampleMissionFixture
{
protected:
    CSampleMissionNearMissTest() : CSampleMissionFixture(true) {}
    // One frame at 0.05 s in the phases of the engine's frame that there is no application here
    // to run: the scene's update callbacks, the physics module's step, then the mission.
    void Frame()
    {
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        vPhysXModule::GetInstance()->OnRunPhysics(FRAME_TIME);
        m_pMission->OnNextFrame(FRAME_TIME);
    }

    static constexpr float FRAME_TIME = 0.05f; // s
};
} // namespace

TEST_F(CSampleMissionNearMissTest, APlaneGoesBackToItsScriptsFlyToOnceItHasAvoidedAnother)
{
    CVorennaMission& mission = Begin();
    CMasterAI* pMasterAI = mission.GetMasterAI();
    CBasePlane* pPlane = mission.GetPlane("Enemy_1");
    CBasePlane* pBomber = mission.GetPlane("Enemy_2");
    CSpawnPoint* pSpawn = mission.GetSpawnPoint("Enemy_Spawn");
    ASSERT_TRUE(pMasterAI && pPlane && pBomber && pSpawn);
    CAIPlaneController& pilot = *pPlane->GetControllerManager()->GetAIPilot();
    auto* pAvoid = dynamic_cast<CAvoidCollisionOrder_PP*>(pilot.GetOrders().m_spAvoidCollision.get());
    ASSERT_NE(pAvoid, nullptr);
    for (int i = 0; i < 20; ++i)
        Frame();
    // A script sends the Messerschmitt to a point 3000 straight ahead of it.
    const OrvexVector3f vAhead = pPlane->GetGlobalDirection();
    const OrvexVector3f vGoal = pPlane->GetGlobalPosition() + vAhead * 3000.0f;
    pSpawn->SetGlobalPosition(vGoal);
    pMasterAI->FlyTo("Enemy_1", "Enemy_Spawn", "", 120.0f);
    ASSERT_EQ(pilot.GetOrderType(), EPOT_FLYTO);
    Frame();
    // The bomber comes the other way at 120, from 200 ahead of it and 20 to its side.
    pSpawn->SetGlobalPosition(pPlane->GetGlobalPosition() + vAhead * 200.0f + pPlane->GetGlobalSideDirection() * 20.0f);
    pSpawn->SetGlobalOrientation(-vAhead, pPlane->GetGlobalUpDirection());
    mission.TeleportObject("Enemy_2", "Enemy_Spawn", 120.0f);
    bool bAvoided = false;
    bool bEnded = false;
    int iFrames = 0;
    for (; iFrames < 200 && !bEnded; ++iFrames)
    {
        Frame();
        bEnded = bAvoided && !pilot.IsAvoiding();
        if (pilot.IsAvoiding())
        {
            bAvoided = true;
            EXPECT_EQ(pAvoid->GetOther(), static_cast<ICockpit*>(pBomber)) << "frame " << iFrames;
            EXPECT_EQ(pilot.GetOrderType(), EPOT_FLYTO) << "the script's order waits";
        }
    }
    ASSERT_TRUE(bAvoided) << "the master AI saw the pair";
    ASSERT_TRUE(bEnded) << "after " << iFrames << " frames";
    EXPECT_EQ(pAvoid->GetState(), COrder::STATE_FINISHED) << "the bomber is farther than when it began";
    EXPECT_GT((pPlane->GetGlobalPosition() - pBomber->GetGlobalPosition()).Length(), 30.0f);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_FLYTO) << "back to the script's order";
    Frame();
    EXPECT_EQ(pilot.GetOrderType(), EPOT_FLYTO);
    const auto* pFlyTo = dynamic_cast<const CFlyToOrderBase*>(pilot.GetOrders().m_spPatrolFlyTo.get());
    ASSERT_NE(pFlyTo, nullptr);
    EXPECT_NEAR((pFlyTo->GetTargetPoint() - vGoal).Length(), 0.0f, 1e-2f) << "still bound for the script's point";
}
