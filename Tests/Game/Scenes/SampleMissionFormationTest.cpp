// The sample mission's coastal pair flying its group's orders in a V, on the scene the build
// writes and the mission's own frames (its physics, its pilots, its group orders, its master
// AI): the wingman keeps its place about 83 from its leader, inside the master AI's avoiding
// distance, yet the master AI starts no avoidance between the two, so the wingman holds its
// place and the lead stays with the leader.
#include "Game/Controllers/AI/AIGroupController.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class CSampleMissionFormationTest : public MissionTest::CSampleMissionFixture
{
protected:
    CSampleMissionFormationTest() : CSampleMissionFixture(true) {}
    // One frame at 0.05 s in the phases of the engine's frame that there is no application here
    // to run: the scene's update callbacks, the physics module's step, then the mission.
    void Frame()
    {
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        vPhysXModule::GetInstance()->OnRunPhysics(FRAME_TIME);
        m_pMission->OnNextFrame(FRAME_TIME);
    }
    static const CAIPlaneController& Pilot(const CBasePlane& plane)
    {
        return *plane.GetControllerManager()->GetAIPilot();
    }

    static constexpr float FRAME_TIME = 0.05f; // s
};
} // namespace

TEST_F(CSampleMissionFormationTest, TheCoastalPairFliesItsVWithoutAvoidingItself)
{
    CVorennaMission& mission = Begin();
    CBasePlane* pLeader = mission.GetPlane("Coastal_1");
    CBasePlane* pWingman = mission.GetPlane("Coastal_2");
    IInteractiveObjectsGroup* pGroup = mission.GetGroup("Coastal");
    ASSERT_TRUE(pLeader && pWingman && pGroup);
    CAIGroupController* pController = static_cast<CInteractiveObjectsGroup*>(pGroup)->GetController();
    ASSERT_NE(pController, nullptr);
    int iLeaderChanges = 0;
    int iFramesInPlace = 0;
    float fNearest = 1e9f;
    const CBasePlane* pLead = nullptr;
    // 30 s of the mission: the script sends the pair on its fly-to in a V.
    for (int i = 0; i < 600; ++i)
    {
        Frame();
        const CBasePlane* pNow = pController->GetCurrentOrderLeaderPlane();
        if (pNow && pLead && pNow != pLead)
            ++iLeaderChanges;
        if (pNow)
            pLead = pNow;
        if (Pilot(*pWingman).GetOrderType() == EPOT_FOLLOW)
        {
            ++iFramesInPlace;
            fNearest = std::min(fNearest, (pLeader->GetGlobalPosition() - pWingman->GetGlobalPosition()).Length());
        }
        EXPECT_FALSE(Pilot(*pLeader).IsAvoiding() && Pilot(*pWingman).IsAvoiding()) << "frame " << i;
    }
    EXPECT_GT(iFramesInPlace, 500) << "the wingman holds its place in the V";
    EXPECT_LT(fNearest, 100.0f) << "inside the master AI's avoiding distance";
    // The lead passes only as the leader arrives at the fly-to point (it goes idle and joins
    // its group again behind its wingman, who arrives in turn).
    EXPECT_LE(iLeaderChanges, 2);
    EXPECT_EQ(pLead, pLeader);
}
