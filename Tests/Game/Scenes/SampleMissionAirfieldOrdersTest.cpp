// The sample mission's airfield traffic, flown by the AI on the scene the build writes: the
// reserve Spitfire taxies from its stand, lines up on the cross runway, takes off and flies the
// patrol route its order queue held, then on to the convoy's escort point and an inside loop over
// it; the returning Hurricane comes down the glide path onto the main runway with its gear
// lowered, rolls to a stop and taxies to a free stand.
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Orders_PP/AerobaticOrders.h"
#include "Game/Controllers/AI/Orders_PP/FlyToOrders.h"
#include "Game/Controllers/AI/Orders_PP/GroundOrders.h"
#include "Game/Controllers/AI/Orders_PP/LandingOrders.h"
#include "Game/Controllers/AI/Orders_PP/MovementOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/OrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/PathOrders.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
class CSampleMissionAirfieldOrdersTest : public MissionTest::CSampleMissionFixture
{
protected:
    CSampleMissionAirfieldOrdersTest() : CSampleMissionFixture(true) {}

    // The mission's frames, in the phases of the engine's frame, until the check holds or the
    // seconds are over; after each frame the watcher sees the mission. Whether the check held.
    bool PlayUntil(float fSeconds, const std::function<bool()>& done, const std::function<void()>& watch = {})
    {
        for (float fTime = 0.0f; fTime < fSeconds; fTime += FRAME_TIME)
        {
            Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
            vPhysXModule::GetInstance()->OnRunPhysics(FRAME_TIME);
            m_pMission->OnNextFrame(FRAME_TIME);
            if (watch)
                watch();
            if (done())
                return true;
        }
        return false;
    }
    static CAIPlaneController& PilotOf(CBasePlane& plane) { return *plane.GetControllerManager()->GetAIPilot(); }
    static float Horizontal(const OrvexVector3f& a, const OrvexVector3f& b)
    {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    }
    static constexpr float FRAME_TIME = 0.05f; // s
};

// The run log the mission writes to standard output while the capture is on (checks write there
// too: they run with it off).
class CRunLogText
{
public:
    CRunLogText() { Resume(); }
    ~CRunLogText() { Pause(); }
    void Resume()
    {
        if (!m_bCapturing)
            testing::internal::CaptureStdout();
        m_bCapturing = true;
    }
    // Everything captured so far.
    const std::string& Pause()
    {
        if (m_bCapturing)
            m_sText += testing::internal::GetCapturedStdout();
        m_bCapturing = false;
        return m_sText;
    }
    bool Contains(const char* szLine) const { return m_sText.find(szLine) != std::string::npos; }
    const std::string& Text() const { return m_sText; }

private:
    std::string m_sText;
    bool m_bCapturing = false;
};

// Appends the value when it differs from the last one.
void NoteChange(std::vector<int32_t>& vSeen, int32_t iValue)
{
    if (vSeen.empty() || vSeen.back() != iValue)
        vSeen.push_back(iValue);
}
} // namespace

TEST_F(CSampleMissionAirfieldOrdersTest, TheReserveTakesOffFliesThePatrolRouteThenToTheEscortPointAndLoopsThere)
{
    CReportCapture reports;
    CVorennaMission& mission = Begin();
    CBasePlane* pReserve = mission.GetPlane("Reserve_1");
    ASSERT_TRUE(pReserve && pReserve->GetLandingPlace());
    IAirport* pAirfield = pReserve->GetLandingPlace();
    ASSERT_EQ(pAirfield->GetRunwaysCount(), 2);
    CAIPlaneController& pilot = PilotOf(*pReserve);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_TAKEOFF);
    EXPECT_EQ(pilot.DescribeWaitingOrders(), (std::vector<std::string>{"follow path", "fly to", "inner loop"}))
        << "the path, the fly-to and the loop wait in the queue";

    CRunLogText log;
    std::vector<int32_t> vPhases{pilot.GetTakeOffPhase()}, vStates;
    IAirport::IRunway* pHeld = nullptr;
    OrvexVector3f vLinedUp;
    const bool bAirborne = PlayUntil(
        30.0f, [&] { return pilot.GetOrderType() == EPOT_FOLLOW_PATH; },
        [&] {
            if (pilot.GetOrderType() == EPOT_TAKEOFF)
                NoteChange(vPhases, pilot.GetTakeOffPhase());
            NoteChange(vStates, pReserve->GetPlaneState().m_iState);
            if (!pHeld)
                pHeld = pilot.GetHeldRunway();
            if (pilot.GetTakeOffPhase() == 2)
                vLinedUp = pReserve->GetGlobalPosition();
        });
    log.Pause();
    ASSERT_TRUE(bAirborne) << log.Text();
    // Taxi to the boundary's first point, line up on its second, run: 4 3 2 1 0.
    EXPECT_EQ(vPhases, (std::vector<int32_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(vStates, (std::vector<int32_t>{EPS_LANDED, EPS_TAKINGOFF, EPS_FLYING}));
    // The main runway is the returning plane's: the reserve took the cross runway, held it while
    // it lined up and let it go for the run.
    EXPECT_EQ(pHeld, pAirfield->GetRunway(1));
    EXPECT_FALSE(pAirfield->GetRunway(1)->IsOccupied());
    ASSERT_NE(pilot.GetTakeOffBoundary(), nullptr);
    EXPECT_STREQ(pilot.GetTakeOffBoundary()->GetStartName().AsChar(), "Final_18");
    CEntity3D* pStart = pilot.GetTakeOffBoundary()->GetStart();
    EXPECT_LT(Horizontal(vLinedUp, pStart->GetGlobalPosition()), 10.0f) << "it lined up where it taxied to";
    // The climb-out lies along the boundary (south), 500 on and 100 up from where the run began.
    auto* pStartOrder = dynamic_cast<CStartOrder_PP*>(pilot.GetOrders().m_spStart.get());
    ASSERT_NE(pStartOrder, nullptr);
    EXPECT_NEAR(pStartOrder->GetClimbPoint().x, vLinedUp.x, 15.0f);
    EXPECT_LT(pStartOrder->GetClimbPoint().y, vLinedUp.y - 450.0f);
    EXPECT_GT(pReserve->GetGlobalPosition().z, pStartOrder->GetStartHeight() + CStartOrder_PP::CLEAR_HEIGHT);
    EXPECT_TRUE(log.Contains("AI Reserve_1: airborne from Biggin_Hill (boundary Final_18) after ")) << log.Text();

    // The queued path: its three points, then the queue's fly-to.
    auto* pPath = dynamic_cast<CFollowPathOrder_PP*>(pilot.GetOrders().m_spFollowPath.get());
    ASSERT_NE(pPath, nullptr);
    EXPECT_FLOAT_EQ(pPath->GetSpeed(), 100.0f);
    EXPECT_FLOAT_EQ(pPath->GetSquaredReachRadius(), 40000.0f);
    log.Resume();
    const bool bFlyingOn = PlayUntil(20.0f, [&] { return pilot.GetOrderType() == EPOT_FLYTO; });
    log.Pause();
    ASSERT_TRUE(bFlyingOn) << log.Text();
    for (const char* szLine : {"AI Reserve_1: path Patrol_Route point 0 reached", "AI Reserve_1: path Patrol_Route point 1 reached",
                               "AI Reserve_1: path Patrol_Route point 2 reached", "AI Reserve_1: FOLLOW_PATH -> KEEP_ALIVE",
                               "AI Reserve_1: KEEP_ALIVE -> FLYTO"})
        EXPECT_TRUE(log.Contains(szLine)) << szLine << "\n" << log.Text();
    EXPECT_EQ(pilot.DescribeWaitingOrders(), std::vector<std::string>{"inner loop"});

    // The fly-to takes it to the escort point at the patrol's speed; arrived, it loops there.
    auto* pFlyTo = dynamic_cast<CFlyToOrder_PP*>(pilot.GetOrders().m_spPatrolFlyTo.get());
    ASSERT_NE(pFlyTo, nullptr);
    CInteractiveObject* pEscortPoint = mission.GetInteractiveObject("Escort_Lead");
    ASSERT_NE(pEscortPoint, nullptr);
    const OrvexVector3f vPoint = pEscortPoint->GetGlobalPosition();
    EXPECT_LT((pFlyTo->GetTargetPoint() - vPoint).Length(), 1.0f);
    EXPECT_FLOAT_EQ(pFlyTo->GetWantedSpeed(), 100.0f);
    float fNearest = 1e9f;
    log.Resume();
    const bool bLooping = PlayUntil(
        40.0f, [&] { return pilot.GetOrderType() == EPOT_IMMELMANN; },
        [&] { fNearest = std::fmin(fNearest, (pReserve->GetGlobalPosition() - vPoint).Length()); });
    log.Pause();
    ASSERT_TRUE(bLooping) << log.Text();
    EXPECT_LT(fNearest * fNearest, CFlyToOrderBase::ARRIVAL_SQUARED_DISTANCE) << "it reached the point";
    EXPECT_TRUE(log.Contains("AI Reserve_1: KEEP_ALIVE -> IMMELMANN")) << log.Text();
    EXPECT_TRUE(pilot.DescribeWaitingOrders().empty());
    EXPECT_GE(CAIOrderCounter::Get().m_iArrivals, 1);
    // The inside loop (the third aerobatic figure) has started, with height enough to fly it.
    auto* pLoop = dynamic_cast<CLoopOrder_AL*>(pilot.GetOrders().m_aspAerobatic[2].get());
    ASSERT_NE(pLoop, nullptr);
    EXPECT_EQ(pLoop->GetState(), COrder::STATE_RUNNING);
    EXPECT_GT(pReserve->GetGlobalPosition().z, pLoop->GetMinimumHeight());
    EXPECT_GE(CAIOrderCounter::Get().m_iLoops, 1);
    EXPECT_EQ(pReserve->GetPlaneState().m_iState, EPS_FLYING);
    const SAIMovementOrderCounts& counts = CAIMovementOrderCounter::Get();
    // The reserve's path and its three points, and the coastal patrol's route (at least twice:
    // its group order gives it to the leader as the formation is made and again each time the
    // formation settles) with the points its leader has reached meanwhile.
    EXPECT_GE(counts.m_iPaths, 3);
    EXPECT_GE(counts.m_iPathPoints, 3);
    EXPECT_EQ(counts.m_iTakeOffs, 1);
    EXPECT_EQ(counts.m_iAirborne, 1);
    EXPECT_FALSE(reports.Contains("bad input"));
}

TEST_F(CSampleMissionAirfieldOrdersTest, TheReturningHurricaneLandsRollsToAStopAndTaxiesToAStand)
{
    CReportCapture reports;
    CVorennaMission& mission = Begin();
    CBasePlane* pPlane = mission.GetPlane("Returning_1");
    ASSERT_NE(pPlane, nullptr);
    CAIPlaneController& pilot = PilotOf(*pPlane);
    ASSERT_EQ(pilot.GetOrderType(), EPOT_LAND);
    auto* pLand = dynamic_cast<CLandOrder_PP*>(pilot.GetOrders().m_spLand.get());
    ASSERT_NE(pLand, nullptr);
    IAirport* pAirfield = pilot.GetAirport();
    ASSERT_NE(pAirfield, nullptr);

    CRunLogText log;
    bool bFinalSeen = false, bSlowedOnFinal = false;
    float fGearAtTouchdown = -1.0f;
    OrvexVector3f vTouchdown;
    IAirport::IRunway* pHeld = nullptr;
    const bool bStopped = PlayUntil(
        40.0f, [&] { return pLand->GetState() == COrder::STATE_FINISHED; },
        [&] {
            if (!pHeld)
                pHeld = pilot.GetHeldRunway();
            bFinalSeen = bFinalSeen || pLand->IsFinal();
            bSlowedOnFinal = bSlowedOnFinal || (pLand->IsFinal() && pLand->GetTargetSpeed() < 100.0f);
            if (fGearAtTouchdown < 0.0f && pPlane->GetPlaneState().m_iState == EPS_LANDING)
            {
                fGearAtTouchdown = pPlane->GetLandingGear();
                vTouchdown = pPlane->GetGlobalPosition();
            }
        });
    log.Pause();
    ASSERT_TRUE(bStopped) << log.Text();
    EXPECT_EQ(pHeld, pAirfield->GetRunway(0)) << "the main runway, free at the mission's start";
    EXPECT_TRUE(bFinalSeen);
    EXPECT_TRUE(bSlowedOnFinal) << "the speed falls down the glide";
    EXPECT_TRUE(pLand->IsTouchedDown());
    EXPECT_GE(fGearAtTouchdown, 0.99f) << "the order lowered the gear on final";
    EXPECT_TRUE(pAirfield->GetRunway(0)->IsOnRunway(vTouchdown)) << vTouchdown.x << " " << vTouchdown.y;
    EXPECT_FLOAT_EQ(pPlane->GetPlaneSpeed(), 0.0f);
    EXPECT_TRUE(log.Contains("AI Returning_1: landed at Biggin_Hill, stopped after ")) << log.Text();

    // Then the runway is let go and the plane taxies to the airport's first free stand.
    log.Resume();
    const bool bParked = PlayUntil(30.0f, [&] { return pilot.GetOrderType() == EPOT_KEEP_ALIVE; });
    log.Pause();
    ASSERT_TRUE(bParked) << log.Text();
    EXPECT_FALSE(pAirfield->GetRunway(0)->IsOccupied());
    ASSERT_NE(pilot.GetParkingPoint(), nullptr);
    EXPECT_STREQ(pilot.GetParkingPoint()->GetPointName().AsChar(), "Stand_1");
    EXPECT_LT(Horizontal(pPlane->GetGlobalPosition(), pilot.GetParkingPoint()->GetGlobalPosition()), 10.0f);
    EXPECT_FLOAT_EQ(pPlane->GetPlaneSpeed(), 0.0f);
    EXPECT_EQ(pPlane->GetPlaneState().m_iState, EPS_LANDED);
    EXPECT_EQ(CAIMovementOrderCounter::Get().m_iStopped, 1);
    EXPECT_FALSE(reports.Contains("bad input"));
}
