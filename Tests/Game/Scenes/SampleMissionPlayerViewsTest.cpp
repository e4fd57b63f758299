// The sample mission's player and its plane's views, on the built data: the ace button pressed
// on the plane's cockpit hands the plane to the AI before the plane cameras look, so the ace view
// of the plane's record comes after its delay.
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/InteractiveObjectDesc.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/ObjectWithCockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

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
    // The bomber 300 behind, in the mission and marked: the ace view turns round to it.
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

    CObjectWithCockpit::SCockpitState ace;
    ace.m_bAceMode = true;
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
