// The sample mission seen through the player's cameras, on the built data and whole engine
// frames: the intro's scene camera first, then (the script's switch 5 s after the start) the
// plane cameras, whose steering far camera stands behind the player's plane within its record's
// distances; the first render context of each frame looks through the camera shown. The target
// camera keeps above the sample terrain.
#include "Game/Cameras/PlaneSteeringCamera.h"
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Cameras/TargetCamera.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/CloudParticleIndicator.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisFrameRecordFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CSampleMissionCamerasTest : public MissionTest::CSampleWindowFixture
{
protected:
    VisFrameRecord_t RunFrame()
    {
        GetOrvexEngine()->GetSceneManager()->Update(FRAME_TIME);
        VisionTestAccess::ClearFrameRecord();
        m_Frames.Run();
        return VisionTestAccess::GetLastFrame();
    }
};

bool NearlyEqual(const VisVector_cl& a, const OrvexVector3f& b)
{
    return std::fabs(a.x - b.x) < 1e-2f && std::fabs(a.y - b.y) < 1e-2f && std::fabs(a.z - b.z) < 1e-2f;
}
} // namespace

TEST_F(CSampleMissionCamerasTest, TheIntroGivesWayToThePlaneCamerasBehindThePlayersPlane)
{
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    CVorennaMission* pMission = StartMission();
    ASSERT_NE(pMission, nullptr);
    CPlayer* pPlayer = pMission->GetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    CPlayerVNCameraManager* pCameras = pPlayer->GetCameraManager();
    CBasePlane* pPlane = pPlayer->GetPlane();
    ASSERT_NE(pPlane, nullptr);

    // The intro's camera first: the frame's first context looks through it.
    VisFrameRecord_t frame = RunFrame();
    ASSERT_FALSE(frame.m_Contexts.empty());
    EXPECT_EQ(GetOrvexEngine()->GetRenderManager()->GetScreenViewport(1)->m_pCamera,
              static_cast<CCamera*>(pCameras));
    EXPECT_EQ(pCameras->DescribeShown(), "IntroCamera");
    EXPECT_TRUE(NearlyEqual(frame.m_Contexts[0].m_Camera.m_vPosition, pCameras->GetGlobalPosition()));
    EXPECT_EQ(frame.m_Contexts[0].m_Camera.m_sLabel, "IntroCamera") << "the frame record names the view shown";
    EXPECT_NE(VisFrameRecordFile::FormatFrame(frame).find(" camera=IntroCamera dof=0 "), std::string::npos)
        << VisFrameRecordFile::FormatFrame(frame);

    // 5 s into the mission the script shows the plane's cameras, blending over 1 s.
    for (int i = 0; i < 140; ++i)
        frame = RunFrame();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("plane cameras of player 0: attached to Player, view far"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("camera of player 0: IntroCamera -> Player (steering far)"), std::string::npos) << sLog;
    // The plane cameras' own switch before they were shown is no switch of the screen.
    size_t uLines = 0;
    for (size_t u = sLog.find("camera of player 0: "); u != std::string::npos; u = sLog.find("camera of player 0: ", u + 1))
        ++uLines;
    EXPECT_EQ(uLines, 2u) << sLog;
    EXPECT_NE(sLog.find("camera of player 0: none -> IntroCamera"), std::string::npos) << sLog;
    ASSERT_EQ(pCameras->GetCurrentManager(), pCameras->GetPlaneCameras());
    ASSERT_FALSE(pCameras->IsSwitching());
    // A switch of the plane cameras while shown is one of the screen's.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    pCameras->GetPlaneCameras()->OnStallState(ESS_ENTRY);
    const std::string sStall = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sStall.find("camera of player 0: Player (steering far) -> Player (stall)"), std::string::npos) << sStall;
    pCameras->GetPlaneCameras()->OnStallState(ESS_OUT);
    for (int i = 0; i < 70; ++i)
        frame = RunFrame();
    const auto* pSteering = dynamic_cast<const CPlaneSteeringCamera*>(pCameras->GetActiveCamera());
    ASSERT_NE(pSteering, nullptr);
    EXPECT_EQ(pSteering->GetKind(), CPlaneSteeringCamera::KIND_FAR);

    // The frame looks through the camera shown, which stands behind the plane within the
    // record's far distances (scaled for the screen's shape) and above it.
    ASSERT_FALSE(frame.m_Contexts.empty());
    EXPECT_TRUE(NearlyEqual(frame.m_Contexts[0].m_Camera.m_vPosition, pCameras->GetGlobalPosition()));
    EXPECT_EQ(frame.m_Contexts[0].m_Camera.m_sLabel, "steering far") << "a plane view by its view alone";
    const SBasePlaneConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType());
    ASSERT_NE(pRecord, nullptr);
    const VisVector_cl& vEye = frame.m_Contexts[0].m_Camera.m_vPosition;
    const OrvexVector3f vToPlane = pPlane->GetGlobalPosition() - OrvexVector3f(vEye.x, vEye.y, vEye.z);
    const float fBehind = vToPlane.Dot(pPlane->GetGlobalDirection()) / pSteering->GetPositionScale();
    EXPECT_GE(fBehind, pRecord->m_SteeringCameraFar.m_fMinDistance * 0.9f) << fBehind;
    EXPECT_LE(fBehind, pRecord->m_SteeringCameraFar.m_fMaxDistance * 1.1f) << fBehind;
    EXPECT_LT(vToPlane.Dot(pPlane->GetGlobalUpDirection()), 0.0f) << "the camera is above the plane";
    // It looks the plane's way.
    const VisVector_cl vLook = frame.m_Contexts[0].m_Camera.m_mRotation.GetColumn(0);
    EXPECT_GT(vLook.x * pPlane->GetGlobalDirection().x + vLook.y * pPlane->GetGlobalDirection().y +
                  vLook.z * pPlane->GetGlobalDirection().z,
              0.9f);
}

// The script switches the in-cloud effect on at the start; it plays ahead of the player's
// camera, facing its way, while the screen shows the plane's steering-far camera, and stops
// while a scene camera is shown.
TEST_F(CSampleMissionCamerasTest, TheInCloudEffectPlaysAheadOfThePlanesCamerasOnly)
{
    CVorennaMission* pMission = StartMission();
    ASSERT_NE(pMission, nullptr);
    CPlayer* pPlayer = pMission->GetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    CPlayerVNCameraManager* pCameras = pPlayer->GetCameraManager();
    const CCloudParticleIndicator* pIndicator = pPlayer->GetCloudIndicator();
    RunFrame();
    EXPECT_TRUE(pIndicator->IsActive()) << "switched on by the sample script";
    EXPECT_TRUE(pIndicator->GetEmitter()->IsPaused()) << "the intro's camera";
    for (int i = 0; i < 210; ++i)
        RunFrame();
    ASSERT_EQ(pCameras->GetCurrentManager(), pCameras->GetPlaneCameras());
    ASSERT_EQ(pCameras->GetActiveCamera(), pCameras->GetPlaneCameras()->GetViewCamera(EPCV_STEERING_FAR));
    EXPECT_FALSE(pIndicator->GetEmitter()->IsPaused());
    const OrvexVector3f vAhead = pIndicator->GetEmitter()->GetGlobalPosition() - pCameras->GetGlobalPosition();
    ASSERT_GT(vAhead.Length(), 0.5f);
    EXPECT_GT(vAhead.Dot(pCameras->GetGlobalDirection()), 0.9f * vAhead.Length()) << "ahead of the camera";

    // A scene camera, then the plane's cameras again.
    pCameras->SwitchToCamera("IntroCamera", 0.0f);
    for (int i = 0; i < 5; ++i)
        RunFrame();
    EXPECT_EQ(pCameras->DescribeShown(), "IntroCamera");
    EXPECT_TRUE(pIndicator->GetEmitter()->IsPaused()) << "a scene camera";
    pCameras->SwitchToCamera("Player", 0.0f);
    for (int i = 0; i < 5; ++i)
        RunFrame();
    EXPECT_FALSE(pIndicator->GetEmitter()->IsPaused()) << "the plane's cameras again";
}

TEST_F(CSampleMissionCamerasTest, TheTargetCameraKeepsAboveTheSampleTerrain)
{
    // The world's traces, as the application makes them at its start.
    CCollisionTracers::Create();
    m_bTestTracers = true;
    CVorennaMission* pMission = StartMission();
    ASSERT_NE(pMission, nullptr);
    // The reserve plane stands on its airfield; a target straight above it puts the camera's
    // line into the ground under it.
    CBasePlane* pReserve = pMission->GetPlane("Reserve_1");
    ASSERT_NE(pReserve, nullptr);
    CEntity3D target;
    target.SetGlobalPosition(pReserve->GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, 500.0f));
    CTargetCamera* pCamera =
        static_cast<CTargetCamera*>(pMission->GetPlayer(0)->GetCameraManager()->GetPlaneCameras()->GetViewCamera(EPCV_TARGET));
    pCamera->SetPlane(pReserve);
    pCamera->SetTarget(&target);
    pCamera->Activate();
    pCamera->Update(FRAME_TIME);
    float fHeight = 0.0f;
    ASSERT_TRUE(GetHeightAboveTerrain(pCamera->GetGlobalPosition(), fHeight));
    EXPECT_NEAR(fHeight, CTargetCamera::MIN_SURFACE_HEIGHT, 0.1f);
    EXPECT_GT(pCamera->GetGlobalPosition().z, pReserve->GetGlobalPosition().z - pCamera->GetDistance())
        << "lifted from its place on the line, under the ground";
    pCamera->SetTarget(nullptr);
    pCamera->SetPlane(nullptr);

    // Any camera's frame ends at least 1 above the terrain: 0.4 above it is lifted to 1.
    CBaseCamera low(0);
    low.SetGlobalPosition(pReserve->GetGlobalPosition() + OrvexVector3f(50.0f, 50.0f, 0.0f));
    ASSERT_TRUE(GetHeightAboveTerrain(low.GetGlobalPosition(), fHeight));
    low.IncGlobalPosition(OrvexVector3f(0.0f, 0.0f, 0.4f - fHeight));
    low.Update(FRAME_TIME);
    ASSERT_TRUE(GetHeightAboveTerrain(low.GetGlobalPosition(), fHeight));
    EXPECT_NEAR(fHeight, 1.0f, 1e-3f);
}

// A plane starting to fall while the plane cameras stand more than 200 above the terrain shows
// the falling view or the one without rotation by the draw; lower, always the falling view.
TEST_F(CSampleMissionCamerasTest, FallingHighAboveTheTerrainDrawsEitherFallingView)
{
    CCollisionTracers::Create();
    m_bTestTracers = true;
    CVorennaMission* pMission = StartMission();
    ASSERT_NE(pMission, nullptr);
    CBasePlane* pEnemy = pMission->GetPlane("Enemy_1");
    ASSERT_NE(pEnemy, nullptr);
    CPlaneVNCameraManager* pCameras = pMission->GetPlayer(0)->GetCameraManager()->GetPlaneCameras();
    pCameras->AttachToPlane(pEnemy);
    const OrvexVector3f vGround = pEnemy->GetGlobalPosition();
    float fHeight = 0.0f;
    ASSERT_TRUE(GetHeightAboveTerrain(vGround, fHeight));
    const OrvexVector3f vTerrain = vGround - OrvexVector3f(0.0f, 0.0f, fHeight);
    for (const float fAbove : {250.0f, 150.0f})
    {
        pCameras->SetGlobalPosition(vTerrain + OrvexVector3f(0.0f, 0.0f, fAbove));
        int aiViews[EPCV_COUNT] = {};
        for (unsigned int uSeed = 1; uSeed <= 8; ++uSeed)
        {
            // The plane's state event, with the draw the handler makes first.
            SPlaneState state;
            state.m_pPlane = pEnemy;
            state.m_iPreviousState = EPS_FLYING;
            state.m_iState = EPS_FLYING;
            pCameras->OnPlaneState(state);
            state.m_iState = EPS_FALLING;
            MsvcSrand(uSeed);
            pCameras->OnPlaneState(state);
            ++aiViews[pCameras->GetView()];
            // High up, an odd draw is the falling view, an even one the view without rotation.
            MsvcSrand(uSeed);
            if (fAbove > 200.0f)
            {
                EXPECT_EQ(pCameras->GetView(), MsvcRand() % 2 == 1 ? EPCV_FALLING : EPCV_FALLING_NO_ROTATION) << uSeed;
            }
        }
        EXPECT_EQ(aiViews[EPCV_FALLING] + aiViews[EPCV_FALLING_NO_ROTATION], 8) << fAbove;
        EXPECT_EQ(aiViews[EPCV_FALLING_NO_ROTATION] > 0, fAbove > 200.0f) << fAbove;
        EXPECT_GT(aiViews[EPCV_FALLING], 0) << fAbove;
    }
    pCameras->AttachToPlane(nullptr);
}
