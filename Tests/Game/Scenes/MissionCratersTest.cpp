// The sample mission's craters in whole engine frames: the mission's world keeps no crater
// manager and says so in the run log; in a world given one, a bomb's crater in front of the first
// screen's camera is laid on the scene's ground mesh ("Terrain00") when it is made, drawn by the
// game's render loop in the next frame, and counted in the run log when the mission ends.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/World/CraterManager.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
class CMissionCratersTest : public MissionTest::CSampleWindowFixture
{
};
} // namespace

TEST_F(CMissionCratersTest, ACraterInViewLiesOnTheGroundMeshAndIsDrawnByTheLoop)
{
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    CVorennaMission* pMission = StartMission();
    ASSERT_NE(pMission, nullptr);
    pMission->GetWorld()->SetCraterManager(std::make_unique<CCraterManager>("Craters\\Crater", 2));
    CCraterManager* pCraters = pMission->GetWorld()->GetCraterManager();
    ASSERT_NE(pCraters, nullptr);
    ASSERT_TRUE(pCraters->HasTerrain());
    EXPECT_EQ(pCraters->GetModelCount(), 2);
    // The first screen's camera: 100 above the airfield, looking east and down.
    const float fNorm = 1.0f / std::sqrt(1.16f);
    const OrvexVector3f vDirection = OrvexVector3f(1.0f, 0.0f, -0.4f) * fNorm;
    const OrvexVector3f vUp = OrvexVector3f(0.4f, 0.0f, 1.0f) * fNorm;
    CCamera camera;
    camera.SetGlobalPosition(OrvexVector3f(-1200.0f, 800.0f, 100.0f));
    camera.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(vDirection, vUp.Cross(vDirection), vUp));
    SScreenViewport* pViewport = GetOrvexEngine()->GetRenderManager()->GetScreenViewport(1);
    ASSERT_NE(pViewport, nullptr);
    pViewport->m_pCamera = &camera;

    m_Frames.Run();
    // Where the view's axis meets the ground (the sample's ground lies at height 10).
    const OrvexVector3f vCrater = camera.GetGlobalPosition() + vDirection * (90.0f / (0.4f * fNorm));
    ASSERT_TRUE(pCraters->IsVisible(vCrater));
    pCraters->AddCrater(vCrater);
    ASSERT_EQ(pCraters->GetCraterCount(), 1);
    EXPECT_TRUE(pCraters->IsCraterPlaced(0));
    VisionTestAccess::ClearFrameRecord();
    m_Frames.Run();
    int iCraterDraws = 0;
    for (const VisRecordedMeshDraw_t& draw : VisionTestAccess::GetLastFrame().m_MeshDraws)
        if (draw.m_sMesh.find("Crater0") != std::string::npos)
            ++iCraterDraws;
    EXPECT_EQ(iCraterDraws, 1) << "one crater model drawn once";
    EXPECT_EQ(pCraters->GetDrawsLastView(), 1);
    EXPECT_EQ(pCraters->GetCratersDrawn(), 1);

    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    pViewport->m_pCamera = nullptr;
    GetOrvexEngine()->GetSceneManager()->DestroyScenes();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("craters: 1 made, 1 drawn"), std::string::npos) << sLog;
}

TEST_F(CMissionCratersTest, TheMissionsWorldKeepsNoCraterManagerAndTheRunLogSaysSo)
{
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    CVorennaMission* pMission = StartMission();
    ASSERT_NE(pMission, nullptr);
    m_Frames.Run();
    EXPECT_EQ(pMission->GetWorld()->GetCraterManager(), nullptr);

    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    GetOrvexEngine()->GetSceneManager()->DestroyScenes();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("craters: none, the world keeps no crater manager"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("craters: 0 made"), std::string::npos) << sLog;
}
