// The sample mission's player and its plane's views, on the built data: the ace button pressed
// on the plane's cockpit hands the plane to the AI before the plane cameras look, so the ace view
// of the plane's record comes after its delay.
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/CustomRenderLoop/CustomRenderLoop.h"
#include "Game/Objects/InteractiveObjectDesc.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/ObjectWithCockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Platform/Vision/VisRenderer.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CSampleMissionPlayerViewsTest : public MissionTest::CSampleMissionFixture
{
};
} // namespace

TEST_F(CSampleMissionPlayerViewsTest, TheAceButtonOnTheCockpitBringsTheAceViewAfterItsDelay)
{
    CVorennaMission& mission = Begin();
    CPlayer* pPlayer = mission.GetPlayer(0);
    ASSERT_TRUE(pPlayer && pPlayer->GetPlane());
    CBasePlane& plane = *pPlayer->GetPlane();
    // The bomber 300 behind, in the mission and marked.
    CBasePlane* pTarget = mission.GetPlane("Enemy_2");
    ASSERT_NE(pTarget, nullptr);
    pTarget->SetPosition(plane.GetGlobalPosition() - plane.GetGlobalDirection() * 300.0f);
    pTarget->SetEnabled(true);
    pTarget->GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_TARGETABLE;
    pPlayer->SetTarget(pTarget);
    // The plane's cameras shown behind it, as after the intro.
    CPlayerVNCameraManager& cameras = *pPlayer->GetCameraManager();
    cameras.SwitchToView(0, 0.0f);
    for (int i = 0; i < 10; ++i)
        cameras.Update(0.05f);
    CPlaneVNCameraManager& views = *cameras.GetPlaneCameras();
    ASSERT_EQ(views.GetPlane(), &plane);

    // Behind the camera, no ace camera point frames the target: no ace view comes.
    CObjectWithCockpit::SCockpitState ace;
    ace.m_bAceMode = true;
    plane.GetCockpitStateEvent().Fire(ace);
    ASSERT_TRUE(pPlayer->GetAceModeHelper()->IsActive());
    EXPECT_EQ(plane.GetControllerManager()->GetControlOwner(), CPlaneControllerManager::OWNER_SHARED);
    EXPECT_FALSE(views.IsAcePending()) << "a target behind";
    for (int i = 0; i < 60; ++i)
        cameras.Update(0.05f);
    EXPECT_NE(views.GetView(), EPCV_ACE);
    plane.GetCockpitStateEvent().Fire(CObjectWithCockpit::SCockpitState());

    // The bomber 300 ahead and 100 to the side: the ace view comes for it.
    pTarget->SetPosition(plane.GetGlobalPosition() + plane.GetGlobalDirection() * 300.0f +
                         plane.GetGlobalSideDirection() * 100.0f);
    plane.GetCockpitStateEvent().Fire(ace);
    ASSERT_TRUE(pPlayer->GetAceModeHelper()->IsActive());
    EXPECT_EQ(plane.GetControllerManager()->GetControlOwner(), CPlaneControllerManager::OWNER_SHARED);
    EXPECT_TRUE(views.IsAcePending()) << "the cameras saw the AI steering";
    ASSERT_NE(views.GetAcePoint(), nullptr);
    for (int i = 0; i < 60 && views.GetView() != EPCV_ACE; ++i)
        cameras.Update(0.05f);
    EXPECT_EQ(views.GetView(), EPCV_ACE);

    // Released, the ace view gives way to the player's view.
    plane.GetCockpitStateEvent().Fire(CObjectWithCockpit::SCockpitState());
    EXPECT_FALSE(pPlayer->GetAceModeHelper()->IsActive());
    EXPECT_NE(views.GetView(), EPCV_ACE);
}

// The view of the player's plane blurs with its speed: nothing up to half the plane's top speed,
// then up to a full blur at the top speed, set on the render loop of the player's view as the
// view is drawn; none while the player is suspended or the target view shows, and the ace view
// blurs as the player's own views do.
TEST_F(CSampleMissionPlayerViewsTest, TheDrawnViewBlursWithThePlanesSpeedInThePlayersOwnViews)
{
    CVorennaMission& mission = Begin();
    CPlayer* pPlayer = mission.GetPlayer(0);
    ASSERT_TRUE(pPlayer && pPlayer->GetPlane());
    ASSERT_EQ(pPlayer->GetViewportIndex(), 1);
    CBasePlane& plane = *pPlayer->GetPlane();
    const float fTop = plane.GetMaxSpeed();
    ASSERT_GT(fTop, 0.0f);
    const IVRendererNode* pNode = Vision::Renderer.GetRendererNode(0);
    VisRenderContext_cl* pContext = pNode ? pNode->GetReferenceContext() : VisRenderContext_cl::GetMainRenderContext();
    auto* pLoop = dynamic_cast<CCustomRenderLoop_Xbox360_PS3_Win32*>(pContext->GetRenderLoop());
    ASSERT_NE(pLoop, nullptr) << "the mission's view is drawn through the game's loop";
    CPlayerVNCameraManager& cameras = *pPlayer->GetCameraManager();
    cameras.SwitchToView(0, 0.0f);
    for (int i = 0; i < 10; ++i)
        cameras.Update(0.05f);
    CPlaneVNCameraManager& views = *cameras.GetPlaneCameras();
    ASSERT_TRUE(views.IsPlayerViewActive(false));
    // The blur the view is drawn with, starting from a stale one.
    const auto drawnBlur = [&](float fSpeed, int32_t iScreen = 1) {
        plane.RestartMotion(fSpeed);
        pLoop->SetSpeedBlur(0.25f);
        mission.Render(iScreen);
        return pLoop->GetSpeedBlur();
    };

    testing::internal::CaptureStdout();
    const struct
    {
        float m_fShare; // of the top speed
        float m_fBlur;
    } speeds[] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.6f, 0.2f}, {0.75f, 0.5f}, {1.0f, 1.0f}, {1.5f, 1.0f}};
    for (const auto& c : speeds)
        EXPECT_NEAR(drawnBlur(c.m_fShare * fTop), c.m_fBlur, 1e-5f) << c.m_fShare;
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sLog.find("player 0 view 1: speed blur 0.20 at"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("speed blur 0.50"), std::string::npos) << "only the first blur is told";

    // A second view drawn through the same loop, as on a split screen: its drawing leaves the
    // first player's blur alone.
    VSmartPtr<IVRendererNode> spSavedSecond = Vision::Renderer.GetRendererNode(1);
    VSmartPtr<IVRendererNode> spSecond = new IVRendererNode(new VisRenderContext_cl("Second"));
    spSecond->GetReferenceContext()->SetRenderLoop(pLoop);
    Vision::Renderer.SetRendererNode(1, spSecond);
    EXPECT_FLOAT_EQ(drawnBlur(0.75f * fTop, 2), 0.25f) << "another view's drawing leaves the blur alone";
    Vision::Renderer.SetRendererNode(1, spSavedSecond);
    // A plane without a top speed does not blur.
    plane.SetMaxSpeed(0.0f);
    EXPECT_EQ(drawnBlur(0.0f), 0.0f) << "no top speed, standing";
    EXPECT_EQ(drawnBlur(100.0f), 0.0f) << "no top speed, moving";
    plane.SetMaxSpeed(fTop);
    pPlayer->SetPaused(true);
    EXPECT_EQ(drawnBlur(fTop), 0.0f) << "suspended";
    pPlayer->SetPaused(false);

    // The bomber 300 ahead and 100 to the side, marked: the target view looks at it without
    // blur.
    CBasePlane* pTarget = mission.GetPlane("Enemy_2");
    ASSERT_NE(pTarget, nullptr);
    pTarget->SetPosition(plane.GetGlobalPosition() + plane.GetGlobalDirection() * 300.0f +
                         plane.GetGlobalSideDirection() * 100.0f);
    pTarget->SetEnabled(true);
    pTarget->GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_TARGETABLE;
    pPlayer->SetTarget(pTarget);
    views.ShowTargetView();
    ASSERT_EQ(views.GetView(), EPCV_TARGET);
    EXPECT_EQ(drawnBlur(fTop), 0.0f) << "the target view";
    views.LeaveTargetView();

    CObjectWithCockpit::SCockpitState ace;
    ace.m_bAceMode = true;
    plane.GetCockpitStateEvent().Fire(ace);
    for (int i = 0; i < 60 && views.GetView() != EPCV_ACE; ++i)
        cameras.Update(0.05f);
    ASSERT_EQ(views.GetView(), EPCV_ACE);
    EXPECT_FLOAT_EQ(drawnBlur(0.75f * fTop), 0.5f) << "the ace view";
    plane.GetCockpitStateEvent().Fire(CObjectWithCockpit::SCockpitState());

    // A player away from play draws no blur of its own.
    pPlayer->SetActive(false);
    EXPECT_FLOAT_EQ(drawnBlur(fTop), 0.25f) << "inactive";
    pPlayer->SetActive(true);
}
