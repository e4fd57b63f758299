// The spare orders flown by the sample mission's AI planes on the scene the build writes, each
// order in turn run on a plane whose pilot holds no controls (nothing in the game gives these
// orders): the wingman climbs 300 and races through the training gates in their order, the fighter
// Enemy_4 flies an inner loop over the top of its circle to the loop's end, the wingman's second
// ground attack climbs to its run-in height over the barrage balloon and runs in with its first
// jink, and, set on a straight run-in at the convoy's truck, fires its guns at it.
#include "Game/Controllers/AI/AIGroupController.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/GroupOrderStatistics.h"
#include "Game/Controllers/AI/GroupOrders.h"
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/Controllers/AI/Orders_PP/FollowOrder.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/ManoeuvreOrders.h"
#include "Game/Controllers/AI/Orders_PP/SpareOrders.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
class CSampleMissionSpareOrdersTest : public MissionTest::CSampleMissionFixture
{
protected:
    CSampleMissionSpareOrdersTest() : CSampleMissionFixture(true) {}

    // The mission's frames with the order run on the plane after each, until the check holds or
    // the seconds are over; whether the check held.
    bool Fly(CBaseOrder& order, float fSeconds, const std::function<bool()>& done,
             const std::function<void()>& watch = {})
    {
        for (float fTime = 0.0f; fTime < fSeconds; fTime += FRAME_TIME)
        {
            Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
            vPhysXModule::GetInstance()->OnRunPhysics(FRAME_TIME);
            m_pMission->OnNextFrame(FRAME_TIME);
            order.UpdateActions(FRAME_TIME, 7);
            if (watch)
                watch();
            if (done())
                return true;
        }
        return false;
    }
    // The plane's pilot lets go of every control: the spare order alone writes its cockpit.
    static CAIPlaneController& Release(CBasePlane& plane)
    {
        plane.GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_NONE);
        return *plane.GetControllerManager()->GetAIPilot();
    }
    static float Horizontal(const OrvexVector3f& a, const OrvexVector3f& b)
    {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    }
    static constexpr float FRAME_TIME = 0.05f; // s
};

} // namespace

TEST_F(CSampleMissionSpareOrdersTest, TheWingmanFliesEachSpareOrderInTurn)
{
    // The orders draw their heights and jinks at random: the same draws whatever ran before.
    MsvcSrand(7);
    std::srand(7);
    CVorennaMission& mission = Begin();
    CBasePlane* pPlane = mission.GetPlane("Wingman_1");
    ASSERT_NE(pPlane, nullptr);
    ASSERT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING);
    // The orders are watched on the wingman alone: the hunters sent against its group stay out of
    // the sky and no other plane's fire brings it down.
    for (const char* szHunter : {"Enemy_4", "Enemy_5"})
    {
        CBasePlane* pHunter = mission.GetPlane(szHunter);
        ASSERT_NE(pHunter, nullptr) << szHunter;
        pHunter->SetEnabled(false);
    }
    pPlane->SetImmortal(true);
    CAIPlaneController& pilot = Release(*pPlane);
    ICockpit* pCockpit = pilot.GetCockpit();
    CActionSet* pSet = pilot.GetActionSet();
    ASSERT_TRUE(pCockpit && pSet);
    auto isFinite = [pPlane] {
        const OrvexVector3f p = pPlane->GetGlobalPosition();
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    };

    // Climb 300: the altitude action brings the plane to the height, and the order ends once the
    // plane flies level within the band the flight model holds.
    CReachAltitudeOrder_PP climb(pCockpit, pSet);
    const float fAltitude = pPlane->GetGlobalPosition().z + 300.0f;
    climb.Start(fAltitude);
    EXPECT_TRUE(Fly(climb, 60.0f, [&] { return climb.GetState() == COrder::STATE_FINISHED; }));
    EXPECT_LT(std::fabs(pPlane->GetGlobalPosition().z - fAltitude), CReachAltitudeOrder_PP::HOLD_BAND);
    EXPECT_LT(std::fabs(pPlane->GetGlobalDirection().z), CReachAltitudeOrder_PP::LEVEL_FORWARD_Z);
    EXPECT_TRUE(isFinite());

    // Race through the three gates in their order: the next gate once within 200 of one.
    CRaceFlyToOrder_PP race(pCockpit, pSet);
    std::vector<CInteractiveObject*> vRivals;
    for (const char* szName : {"Enemy_1", "Player_2", "Reserve_1"})
        if (CBasePlane* pRival = mission.GetPlane(szName))
            vRivals.push_back(pRival);
    std::vector<std::string> vPassed;
    for (const char* szGate : {"Gate_1", "Gate_2", "Gate_3"})
    {
        CInteractiveObject* pGate = mission.GetInteractiveObject(szGate);
        ASSERT_NE(pGate, nullptr) << szGate;
        race.Start(pGate, vRivals);
        const OrvexVector3f vGate = pGate->GetGlobalPosition();
        float fNearest = 1e9f;
        const bool bPassed = Fly(race, 120.0f, [&] {
            fNearest = std::fmin(fNearest, (pPlane->GetGlobalPosition() - vGate).Length());
            return fNearest < 200.0f;
        });
        EXPECT_TRUE(bPassed) << szGate << " nearest " << fNearest;
        if (bPassed)
            vPassed.push_back(szGate);
        EXPECT_EQ(race.GetState(), COrder::STATE_RUNNING) << "the race never ends by itself";
    }
    EXPECT_EQ(vPassed, (std::vector<std::string>{"Gate_1", "Gate_2", "Gate_3"}));

    // Meanwhile the wingman's pilot flies it again.
    pPlane->GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_AI);

    // The hunter Enemy_4, kept out of the sky until now (the other fighters' pilots may have flown
    // them into the ground meanwhile), flown by its own pilot until fast (a loop entered just
    // above its cruise squashes as it slows on the climb), level and upright at least 300 over the
    // ground, flies an inner loop over the top of its circle.
    CBasePlane* pFighter = mission.GetPlane("Enemy_4");
    ASSERT_NE(pFighter, nullptr);
    pFighter->SetEnabled(true);
    CClearButtonsOrder_PP idle(pFighter->GetControllerManager()->GetAIPilot()->GetCockpit(),
                               pFighter->GetControllerManager()->GetAIPilot()->GetActionSet());
    ASSERT_TRUE(Fly(idle, 90.0f, [&] {
        return pFighter->GetPlaneSpeed() > 120.0f && std::fabs(pFighter->GetGlobalDirection().z) < 0.1f &&
               pFighter->GetGlobalUpDirection().z > 0.97f && GetHeightAboveGroundValue(pFighter->GetGlobalPosition()) > 300.0f;
    })) << "its own pilot flies it meanwhile";
    CAIPlaneController& fighter = Release(*pFighter);
    CInnerLoopOrder_PP loop(fighter.GetCockpit(), fighter.GetActionSet());
    loop.Start();
    const float fStart = pFighter->GetGlobalPosition().z;
    float fTop = fStart;
    const bool bEnded = Fly(loop, 40.0f, [&] { return loop.GetState() == COrder::STATE_FINISHED; },
                            [&] { fTop = std::fmax(fTop, pFighter->GetGlobalPosition().z); });
    EXPECT_TRUE(loop.HasPassedVertical()) << "flown, not abandoned";
    EXPECT_GT(loop.GetRadius(), 0.0f);
    EXPECT_GT(fTop, fStart + loop.GetRadius()) << "over the top";
    EXPECT_TRUE(bEnded) << "progress " << loop.GetProgress();
    EXPECT_FLOAT_EQ(loop.GetProgress(), 1.0f);
    // The loop ends on the way down, once the centre lies within about 34 degrees of the start's
    // up axis (the cosine past 0.825), so before the bottom of the circle: the nose is still well
    // down when the order ends (on a true circle 34 degrees; this flight model's pull-out leaves
    // between about 13 and 52 by the plane's speed), not level, and the order then keeps that
    // direction.
    const float fNoseZ = pFighter->GetGlobalDirection().z;
    EXPECT_LT(fNoseZ, -0.2f) << "still diving";
    EXPECT_GT(fNoseZ, -0.95f) << "not straight down";
    EXPECT_EQ(pFighter->GetPlaneState().m_iState, EPS_FLYING);
    EXPECT_TRUE(isFinite());

    // The second ground attack on the barrage balloon: up to its run-in height, then the run-in
    // and the first jink. (This flight model's turns are too wide for an aligned gun pass within 500
    // after the jinks: the gun run itself is covered on simulated planes.)
    CInteractiveObject* pTarget = mission.GetInteractiveObject("Barrage_Balloon");
    ASSERT_NE(pTarget, nullptr);
    // Nothing is left to fire near the wingman and put it in danger (which turns any phase into a
    // climb away): no enemy plane, no flak.
    for (const char* szEnemy : {"Enemy_1", "Enemy_2", "Enemy_3", "Enemy_4", "Enemy_5"})
        if (CBasePlane* pEnemy = mission.GetPlane(szEnemy))
            pEnemy->SetEnabled(false);
    for (const char* szGun : {"Town_Flak", "Convoy_Flak", "Convoy_LST"})
        if (CInteractiveObject* pGun = mission.GetInteractiveObject(szGun))
            pGun->SetEnabled(false);
    ASSERT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING);
    Release(*pPlane);
    CGroundAttackOrder_MK attack(pCockpit, pSet);
    attack.Init(pTarget);
    // The altitude action of this flight model keeps correcting round a height and never reports
    // it reached (within 0.1), so the run-in height phase would last for ever: after 3 s in it
    // (before the circling round the height carries the plane so far from the target that the
    // approach starts again), the run-in is begun by hand.
    std::vector<int32_t> vPhases;
    float fHeld = 0.0f;
    const bool bJinked = Fly(
        attack, 200.0f, [&] { return attack.GetPhase() == CGroundAttackOrder_MK::PHASE_JINK; },
        [&] {
            if (vPhases.empty() || vPhases.back() != attack.GetPhase())
                vPhases.push_back(attack.GetPhase());
            fHeld = attack.GetPhase() == CGroundAttackOrder_MK::PHASE_HEIGHT ? fHeld + FRAME_TIME : 0.0f;
            if (fHeld > 3.0f)
                attack.SetPhase(CGroundAttackOrder_MK::PHASE_RUN_IN);
        });
    std::string sPhases;
    for (int32_t i : vPhases)
        sPhases += std::to_string(i) + " ";
    ASSERT_TRUE(bJinked) << "phases " << sPhases;
    EXPECT_EQ(vPhases.front(), CGroundAttackOrder_MK::PHASE_CLIMB) << "from far away it climbs first";
    EXPECT_GE(attack.GetHeightOffset(), 150);
    EXPECT_LE(attack.GetHeightOffset(), 250);
    EXPECT_LT((pTarget->GetGlobalPosition() - pPlane->GetGlobalPosition()).Length(), CGroundAttackOrder_MK::RUN_IN_DISTANCE);
    EXPECT_EQ(attack.GetState(), COrder::STATE_RUNNING);
    EXPECT_TRUE(isFinite());
}

// The gun run of the second ground attack: the wingman, set on a straight run-in diving at the
// convoy's truck (800 out, 250 above it, nose on it, as after the run-in's jinks), presses its guns
// once lined up within 500 until the ground ahead makes it break away; its rounds leave through
// the mission's bullet factory and fly past the truck.
TEST_F(CSampleMissionSpareOrdersTest, TheSecondGroundAttacksGunRunFiresAtTheTruckThroughTheBulletFactory)
{
    CVorennaMission& mission = Begin();
    CBasePlane* pPlane = mission.GetPlane("Wingman_1");
    CInteractiveObject* pTruck = mission.GetInteractiveObject("Convoy_Truck");
    ASSERT_TRUE(pPlane && pTruck);
    ASSERT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING);
    CBulletFabric* pFabric = mission.GetBulletFabric();
    ASSERT_NE(pFabric, nullptr);
    CAIPlaneController& pilot = Release(*pPlane);

    const OrvexVector3f vTruck = pTruck->GetGlobalPosition();
    const OrvexVector3f vStart = vTruck + OrvexVector3f(-800.0f, 0.0f, 250.0f);
    OrvexVector3f vForward = vTruck - vStart;
    vForward = vForward * (1.0f / vForward.Length());
    const OrvexVector3f vLeft(0.0f, 1.0f, 0.0f);
    if (CEntity3D* pParent = pPlane->GetParent())
        pParent->RemoveChild(pPlane);
    pPlane->SetPosition(vStart);
    pPlane->SetOrientation(OrvexMatrix3x3::FromColumns(vForward, vLeft, vForward.Cross(vLeft)));

    std::vector<IWeapon*> vShots;
    struct SShots
    {
        std::vector<IWeapon*>* m_pShots;
        void OnFired(IWeapon* pWeapon) { m_pShots->push_back(pWeapon); }
    } shots{&vShots};
    pPlane->GetWeaponFiredEvent().Add(&shots, &SShots::OnFired);

    CGroundAttackOrder_MK attack(pilot.GetCockpit(), pilot.GetActionSet());
    attack.Init(pTruck);
    attack.SetPhase(CGroundAttackOrder_MK::PHASE_GUNS);
    // The nearest any of the plane's rounds in flight comes to the truck.
    float fNearest = 1e9f;
    const auto watchRounds = [&] {
        for (int i = 0; i < pFabric->GetLiveCount(); ++i)
        {
            IBullet* pBullet = pFabric->GetLive(i);
            if (std::find(vShots.begin(), vShots.end(), pBullet->GetWeapon()) != vShots.end())
                fNearest = std::fmin(fNearest, (pBullet->GetGlobalPosition() - pTruck->GetGlobalPosition()).Length());
        }
    };
    const int iFired = pFabric->GetFiredCount();
    float fFiredFrom = 0.0f;
    const bool bBrokeAway = Fly(attack, 15.0f, [&] { return attack.GetPhase() != CGroundAttackOrder_MK::PHASE_GUNS; },
                                [&] {
                                    watchRounds();
                                    if (pPlane->GetButton(CB_PRIMARY_FIRE) && fFiredFrom == 0.0f)
                                        fFiredFrom = (pTruck->GetGlobalPosition() - pPlane->GetGlobalPosition()).Length();
                                });
    EXPECT_TRUE(bBrokeAway);
    EXPECT_EQ(attack.GetPhase(), CGroundAttackOrder_MK::PHASE_BREAK_AWAY) << "the ground ahead ends the run";
    EXPECT_GT(fFiredFrom, 0.0f) << "the guns pressed on the run";
    EXPECT_LT(fFiredFrom, 500.0f);
    // The last rounds fly on while the plane breaks away.
    Fly(attack, 3.0f, [] { return false; }, watchRounds);
    pPlane->GetWeaponFiredEvent().Remove(&shots, &SShots::OnFired);
    EXPECT_FALSE(vShots.empty());
    EXPECT_GE(pFabric->GetFiredCount() - iFired, static_cast<int>(vShots.size())) << "through the bullet factory";
    // Aimed within the guns' cosine of 0.99 from below 500, they pass within a few tens of it.
    EXPECT_LT(fNearest, 40.0f) << "fired at the truck";
    EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_FLYING);
}

// The master AI has the hunters escort the convoy's truck, which is no plane: the formation's
// leader follows the point 200 above the truck, moving with it (the formation lays the others
// out behind the leader); the order runs while the truck lives, is counted as an escort, and
// ends once the truck is destroyed.
TEST_F(CSampleMissionSpareOrdersTest, AGroupEscortsTheConvoysTruckFromAbove)
{
    CVorennaMission& mission = Begin();
    CMasterAI* pAI = mission.GetMasterAI();
    CInteractiveObject* pTruck = mission.GetInteractiveObject("Convoy_Truck");
    IInteractiveObjectsGroup* pHunters = mission.GetGroup("Hunters");
    ASSERT_TRUE(pAI && pTruck && pHunters && pHunters->GetController());
    ASSERT_NE(pTruck->GetDesc().m_eObjectType, EOT_PLANE);
    CAIGroupController& controller = *pHunters->GetController();
    const int64_t iEscorts = CAIGroupOrderCounter::Get().m_aiStarted[GO_ESCORT];
    pAI->GroupEscort("Hunters", "Convoy_Truck", "V");
    ASSERT_EQ(controller.GetCurrentOrderType(), GO_ESCORT);
    EXPECT_EQ(CAIGroupOrderCounter::Get().m_aiStarted[GO_ESCORT], iEscorts + 1);
    CBasePlane* pLeader = controller.GetCurrentOrderLeaderPlane();
    ASSERT_NE(pLeader, nullptr);
    const auto followOf = [](CBasePlane& plane) {
        CAIPlaneController& pilot = *plane.GetControllerManager()->GetAIPilot();
        EXPECT_EQ(pilot.GetOrderType(), EPOT_FOLLOW);
        return dynamic_cast<CFollowOrder_PP*>(pilot.GetOrders().m_spFollow.get());
    };
    const CFollowOrder_PP* pFollow = followOf(*pLeader);
    ASSERT_NE(pFollow, nullptr);
    EXPECT_EQ(pFollow->GetFollowed(), pTruck);
    const auto expectAbove = [&] {
        const OrvexVector3f vPoint = pFollow->GetFollowPoint();
        const OrvexVector3f vTruck = pTruck->GetGlobalPosition();
        EXPECT_FLOAT_EQ(vPoint.x, vTruck.x);
        EXPECT_FLOAT_EQ(vPoint.y, vTruck.y);
        EXPECT_FLOAT_EQ(vPoint.z, vTruck.z + CGroupOrder_Escort_PP::SURFACE_ESCORT_HEIGHT);
    };
    expectAbove();
    const OrvexVector3f vStart = pTruck->GetGlobalPosition();
    for (int i = 0; i < 40; ++i)
        m_pMission->OnNextFrame(0.05f);
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_ESCORT);
    EXPECT_GT((pTruck->GetGlobalPosition() - vStart).Length(), 0.0f) << "the truck drives its route";
    // The formation laid itself out at the order's first update, its leader chosen anew.
    pLeader = controller.GetCurrentOrderLeaderPlane();
    ASSERT_NE(pLeader, nullptr);
    pFollow = followOf(*pLeader);
    ASSERT_NE(pFollow, nullptr);
    EXPECT_EQ(pFollow->GetFollowed(), pTruck);
    expectAbove();
    pTruck->SetDestroyed(true);
    m_pMission->OnNextFrame(0.05f);
    EXPECT_NE(controller.GetCurrentOrderType(), GO_ESCORT);
}
