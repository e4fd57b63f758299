// The sample mission's pass-by shake, on the game data and the scene the build writes: an enemy
// plane that a script sends head-on at the player's camera flies through the camera's pass-by
// box, the physics hears it there (the planes and the box are kept apart in the scene; the
// physics manager hears the pair by overlap after each step), the camera shakes and the
// player's rumble gets the passing plane's impulse, once as the plane comes in.
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

namespace
{
class CSampleMissionPassByTest : public MissionTest::CSampleMissionFixture
{
protected:
    // One frame at 0.05 s in the phases of the engine's frame that there is no application here
    // to run: the scene's update callbacks (entities hand their place to their collision sets),
    // the physics module's step, then the mission.
    void Frame()
    {
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        vPhysXModule::GetInstance()->OnRunPhysics(FRAME_TIME);
        m_pMission->OnNextFrame(FRAME_TIME);
    }

    static constexpr float FRAME_TIME = 0.05f; // s
};
} // namespace

TEST_F(CSampleMissionPassByTest, AnEnemyPlaneFlyingThroughThePassByBoxShakesTheCameraAndRumbles)
{
    CVorennaMission& mission = Begin();
    ASSERT_NE(vPhysXModule::GetInstance(), nullptr);
    CPlayer* pPlayer = mission.GetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    CPlayerVNCameraManager* pCameras = pPlayer->GetCameraManager();
    const CRumbleManager* pRumble = pPlayer->GetRumbleManager();
    ASSERT_NE(pRumble, nullptr);
    // 6 s in, the plane cameras stand behind the player's plane.
    for (int i = 0; i < 120; ++i)
        Frame();
    ASSERT_EQ(pCameras->GetCurrentManager(), pCameras->GetPlaneCameras());
    const int32_t iImpulses = pRumble->GetImpulseCount();
    EXPECT_EQ(pCameras->GetPassingPlane(), nullptr);
    // The script's spawn point, 250 ahead of the camera and 30 to its side, turned to face it;
    // the script sends the enemy there at 120, head-on at the player.
    CSpawnPoint* pSpawn = mission.GetSpawnPoint("Enemy_Spawn");
    CBasePlane* pEnemy = mission.GetPlane("Enemy_1");
    ASSERT_TRUE(pSpawn && pEnemy);
    const OrvexVector3f vAhead = pCameras->GetGlobalDirection();
    pSpawn->SetGlobalPosition(pCameras->GetGlobalPosition() + vAhead * 250.0f + pCameras->GetGlobalSideDirection() * 30.0f);
    pSpawn->SetGlobalOrientation(-vAhead, pCameras->GetGlobalUpDirection());
    mission.TeleportObject("Enemy_1", "Enemy_Spawn", 120.0f);
    int iFrames = 0;
    while (pRumble->GetImpulseCount() == iImpulses && iFrames < 20)
    {
        Frame();
        ++iFrames;
    }
    EXPECT_EQ(pRumble->GetImpulseCount(), iImpulses + 1) << "after " << iFrames << " frames";
    EXPECT_GT(iFrames, 1) << "it flew into the box, 50 beyond it at first";
    EXPECT_EQ(pCameras->GetPassingPlane(), pEnemy);
    EXPECT_GT(pCameras->GetShakeIntensity(), 0.0f);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(pRumble->GetImpulseCount(), iImpulses + 1) << "as it came in, not while it stays";
}
