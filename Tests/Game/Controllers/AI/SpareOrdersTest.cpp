// The spare orders on simulated planes over flat ground at height 0: when each finishes or
// abandons its task, the loops' progress, the keep-alive order's box and speed law, the race
// order's blocker and throttle, the second ground attack's phases and waypoints, and the
// degenerate plane records.
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/SpareOrders.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Controllers/AI/OrderWorldTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace AIActionTest;

namespace
{
// Own plane at 1000 over flat ground, nose along x, speed 100, flying; its type's record with AI
// speeds 60 to 160 and rates yaw 0.7, pitch 1, roll 3, inertia 4.5 (restored after the test).
class CSpareOrdersTest : public ::testing::Test
{
protected:
    CSpareOrdersTest() : m_spPlane(std::make_unique<CSimPlane>(0)), m_Cockpit(*m_spPlane) {}

    void SetUp() override
    {
        m_spWorld = std::make_unique<COrderTestWorld>();
        m_pRecord = SetOrderTestPlaneRecord(m_OldRecord);
        ASSERT_NE(m_pRecord, nullptr);
        m_spPlane->SetPlaneState(EPS_FLYING);
        m_spPlane->SetSpeed(100.0f);
        m_Other.SetPlaneState(EPS_FLYING);
        m_Other.SetSpeed(100.0f);
        m_spSet = std::make_unique<CActionSet>(&m_Cockpit);
        MsvcSrand(5);
    }
    void TearDown() override
    {
        if (m_pRecord)
            *m_pRecord = m_OldRecord;
        m_spWorld.reset();
    }
    // What the set's button action writes to the cockpit.
    bool ButtonPressed()
    {
        m_spSet->Button().Execute(ORDER_STEP);
        return m_Cockpit.m_bLastButtonState;
    }
    // Runs the order on the own plane until it reports the state or the time is up; the time it
    // took, or -1. The watcher sees every step.
    float RunUntilState(CBaseOrder& order, int32_t iState, float fSeconds, const std::function<void()>& watch = {})
    {
        return RunOrderUntilState(order, m_Cockpit, iState, fSeconds, watch);
    }

public:
    std::unique_ptr<COrderTestWorld> m_spWorld;
    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_OldRecord;
    std::unique_ptr<CSimPlane> m_spPlane;
    CSimCockpit m_Cockpit;
    CSimPlane m_Other;
    std::unique_ptr<CActionSet> m_spSet;
};
} // namespace

// --- Finish and abandon -----------------------------------------------------------------------------

// Each order started at a height: whether (and within how long) it reports finished. The loops
// abandon at once where the circle would reach the ground (radius 100 here); the Immelmann, the
// keep-alive and the race never finish by themselves.
TEST_F(CSpareOrdersTest, EachOrderFinishesOrAbandonsWhereItShould)
{
    CSimPlane gate;
    gate.Place(OrvexVector3f(3000.0f, 0.0f, 1000.0f));
    struct SCase
    {
        const char* m_szName;
        float m_fHeight;
        std::function<std::unique_ptr<CBaseOrder>(CSpareOrdersTest&)> m_Make;
        float m_fSeconds;
        float m_fFinishedBefore; // -1: never within the time
        float m_fNotBefore;
    };
    auto inner = [](CSpareOrdersTest& t) {
        auto sp = std::make_unique<CInnerLoopOrder_PP>(&t.m_Cockpit, t.m_spSet.get());
        sp->Start();
        return std::unique_ptr<CBaseOrder>(std::move(sp));
    };
    auto outer = [](CSpareOrdersTest& t) {
        auto sp = std::make_unique<COuterLoopOrder_PP>(&t.m_Cockpit, t.m_spSet.get());
        sp->Start();
        return std::unique_ptr<CBaseOrder>(std::move(sp));
    };
    auto reverse = [](CSpareOrdersTest& t) {
        auto sp = std::make_unique<CReverseImmelmannOrder_PP>(&t.m_Cockpit, t.m_spSet.get());
        sp->Start();
        return std::unique_ptr<CBaseOrder>(std::move(sp));
    };
    auto immelmann = [](CSpareOrdersTest& t) {
        auto sp = std::make_unique<CImmelmannOrder_PP>(&t.m_Cockpit, t.m_spSet.get());
        sp->Start();
        return std::unique_ptr<CBaseOrder>(std::move(sp));
    };
    auto altitude = [](CSpareOrdersTest& t) {
        auto sp = std::make_unique<CReachAltitudeOrder_PP>(&t.m_Cockpit, t.m_spSet.get());
        sp->Start(t.m_spPlane->GetGlobalPosition().z + 200.0f);
        return std::unique_ptr<CBaseOrder>(std::move(sp));
    };
    auto keepAlive = [](CSpareOrdersTest& t) {
        return std::unique_ptr<CBaseOrder>(std::make_unique<CKeepAliveOrder_PP>(&t.m_Cockpit, t.m_spSet.get()));
    };
    auto race = [&gate](CSpareOrdersTest& t) {
        auto sp = std::make_unique<CRaceFlyToOrder_PP>(&t.m_Cockpit, t.m_spSet.get());
        sp->Start(&gate, {&t.m_Other});
        return std::unique_ptr<CBaseOrder>(std::move(sp));
    };
    const SCase aCases[] = {
        {"inner loop high", 1000.0f, inner, 30.0f, 30.0f, 2.0f},
        {"inner loop low (loop height 100)", 60.0f, inner, 5.0f, 2.0f, 0.0f},
        {"outer loop low (loop height 300)", 250.0f, outer, 5.0f, 2.0f, 0.0f},
        {"reverse Immelmann low (loop height 300)", 250.0f, reverse, 5.0f, 3.0f, 0.0f},
        {"reverse Immelmann high", 1500.0f, reverse, 40.0f, 40.0f, 2.0f},
        {"Immelmann", 1000.0f, immelmann, 60.0f, -1.0f, 0.0f},
        {"reach altitude", 1000.0f, altitude, 60.0f, 60.0f, 1.0f},
        {"keep alive", 1000.0f, keepAlive, 30.0f, -1.0f, 0.0f},
        {"race", 1000.0f, race, 20.0f, -1.0f, 0.0f},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, c.m_fHeight));
        m_Cockpit.m_vSteering = OrvexVector2f(0.0f, 0.0f);
        m_spSet = std::make_unique<CActionSet>(&m_Cockpit);
        std::unique_ptr<CBaseOrder> spOrder = c.m_Make(*this);
        const float fTook = RunUntilState(*spOrder, COrder::STATE_FINISHED, c.m_fSeconds);
        if (c.m_fFinishedBefore < 0.0f)
            EXPECT_LT(fTook, 0.0f) << "never finishes";
        else
        {
            EXPECT_GE(fTook, c.m_fNotBefore);
            EXPECT_LE(fTook, c.m_fFinishedBefore);
        }
    }
}

// A flown inner loop: its progress never falls, passes 0.5 over the top and ends at 1 with the
// plane level again; an abandoned one reports 1 at once.
TEST_F(CSpareOrdersTest, TheInnerLoopsProgressNeverFallsAndEndsLevel)
{
    CInnerLoopOrder_PP loop(&m_Cockpit, m_spSet.get());
    loop.Start();
    float fPrevious = 0.0f;
    float fHighest = 0.0f;
    bool bFell = false;
    const float fTook = RunUntilState(loop, COrder::STATE_FINISHED, 30.0f, [&] {
        bFell = bFell || loop.GetProgress() < fPrevious;
        fPrevious = loop.GetProgress();
        fHighest = std::fmax(fHighest, m_spPlane->GetGlobalPosition().z);
    });
    ASSERT_GT(fTook, 0.0f);
    EXPECT_FALSE(bFell);
    EXPECT_FLOAT_EQ(loop.GetProgress(), 1.0f);
    EXPECT_TRUE(loop.HasPassedVertical());
    EXPECT_NEAR(loop.GetRadius(), 100.0f, 1e-3f) << "speed / pitch rate";
    EXPECT_GT(fHighest, 1000.0f + loop.GetRadius()) << "over the top of the circle";
    EXPECT_LT(std::fabs(m_spPlane->Attitude().m_vForward.z), 0.6f) << "level again";
    EXPECT_EQ(loop.GetSteerAction(), &m_spSet->KeepDirection()) << "holds its course";
}

// The restart flag waits for the next steer selection: two starts before it begin the loop once.
TEST_F(CSpareOrdersTest, TwoStartsBeforeTheNextSelectionBeginTheLoopOnce)
{
    CInnerLoopOrder_PP loop(&m_Cockpit, m_spSet.get());
    EXPECT_EQ(loop.SelectSteerAction(COrder::SELECT_FINISHED), nullptr) << "never started: nothing";
    m_spSet->Button().Set(0, 1);
    loop.SelectButtonAction(COrder::SELECT_AGAIN);
    EXPECT_FALSE(ButtonPressed()) << "the guns are released";
    loop.Start();
    loop.Start();
    EXPECT_EQ(loop.SelectSteerAction(COrder::SELECT_AGAIN), &m_spSet->SetRotation());
    EXPECT_FALSE(loop.IsStarted());
    loop.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_TRUE(loop.IsStarted()) << "the roll is over: the circle begins, no second roll";
    EXPECT_NEAR(loop.GetCentre().z, 1100.0f, 1e-3f) << "centre above the plane";
}

// The loop heights that decide the ground test, over and under the plane.
TEST_F(CSpareOrdersTest, TheLoopHeightDependsOnTheAxesAndWhereTheCentreLies)
{
    struct SCase
    {
        bool m_bBelow;
        float m_fForwardZ, m_fUpZ, m_fExpected;
    };
    const SCase aCases[] = {
        {false, 0.0f, 1.0f, 100.0f}, {false, 0.0f, 0.0f, 200.0f}, {false, 1.0f, 1.0f, 0.0f},
        {true, 0.0f, 1.0f, 300.0f},  {true, 0.5f, 0.0f, 100.0f},  {true, -0.5f, -1.0f, 150.0f},
    };
    for (const SCase& c : aCases)
        EXPECT_FLOAT_EQ(CCircleLoopOrder_PP::LoopHeight(c.m_bBelow, c.m_fForwardZ, c.m_fUpZ, 100.0f), c.m_fExpected)
            << c.m_bBelow << " " << c.m_fForwardZ << " " << c.m_fUpZ;
}

// A record without rates, steering factor or minimum speed is mended by its check at load (a line
// for each): the orders flying it as loaded keep the loop's radius and the race's far test finite.
TEST_F(CSpareOrdersTest, ADegenerateRecordIsMendedAtLoadAndTheOrdersStayFinite)
{
    m_pRecord->m_AngularVelocity.m_vRates = OrvexVector3f(0.0f, 0.0f, 0.0f);
    m_pRecord->m_AngularVelocity.m_fInertia = 0.0f;
    m_pRecord->m_AIMotion.m_fEngineMinSpeed = -5.0f;
    {
        CReportCapture reports;
        EXPECT_EQ(m_pRecord->ClampDivisors("GlobalData_WIN32.bin", "ENG_Test"), 5);
        EXPECT_EQ(reports.Count(), 5u);
    }
    CInnerLoopOrder_PP loop(&m_Cockpit, m_spSet.get());
    CRaceFlyToOrder_PP race(&m_Cockpit, m_spSet.get());
    loop.Start();
    loop.SelectSteerAction(COrder::SELECT_AGAIN);
    loop.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_TRUE(std::isfinite(loop.GetRadius()));
    EXPECT_TRUE(std::isfinite(loop.GetTargetPoint().x));
    CSimPlane gate;
    gate.Place(OrvexVector3f(3000.0f, 0.0f, 1000.0f));
    race.Start(&gate, {});
    for (int32_t r : {COrder::SELECT_AGAIN, COrder::SELECT_FINISHED})
    {
        EXPECT_TRUE(std::isfinite(TargetOf(race.SelectSteerAction(r)).x));
        auto* pThrottle = dynamic_cast<CThrottleAction_ReachSpeed_PP*>(race.SelectThrottleAction(r));
        ASSERT_NE(pThrottle, nullptr);
        EXPECT_TRUE(std::isfinite(pThrottle->GetTargetSpeed()));
        EXPECT_GE(pThrottle->GetTargetSpeed(), 0.0f);
    }
}

// The Immelmann's steps after its levelling and roll: up, back over the top, a roll, the altitude
// and then its course; a new start begins again from the levelling.
TEST_F(CSpareOrdersTest, TheImmelmannStepsThroughItsPhasesAndRestarts)
{
    CImmelmannOrder_PP order(&m_Cockpit, m_spSet.get());
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        SCOPED_TRACE(iRun);
        order.Start();
        EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_AGAIN), &m_spSet->SetAltitude());
        EXPECT_EQ(order.GetPhase(), 0);
        EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_AGAIN), &m_spSet->SetAltitude()) << "roll armed: hold again";
        EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), &m_spSet->SetRotation());
        EXPECT_FALSE(order.IsRollArmed());
        const OrvexVector3f up = TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED));
        EXPECT_EQ(order.GetPhase(), 1);
        EXPECT_FLOAT_EQ(up.z, 2000.0f);
        EXPECT_FALSE(m_spSet->Direction().IsLevelling());
        EXPECT_FLOAT_EQ(order.GetStartAltitude(), 1000.0f);
        EXPECT_FLOAT_EQ(order.GetRadius(), 100.0f);
        const OrvexVector3f back = TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED));
        EXPECT_FLOAT_EQ(back.x, -1000.0f);
        EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_AGAIN), order.GetSteerAction() ? order.GetSteerAction() : nullptr);
        EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), &m_spSet->SetRotation());
        EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), &m_spSet->SetAltitude());
        EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), &m_spSet->KeepDirection());
        EXPECT_EQ(order.GetPhase(), 5);
        EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
    }
}

// --- Reach altitude ---------------------------------------------------------------------------------

TEST_F(CSpareOrdersTest, ReachAltitudeHoldsItsActionsAndDisablesTheStream)
{
    CReachAltitudeOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Start(1500.0f);
    EXPECT_EQ(order.GetSteerAction(), &m_spSet->SetAltitude());
    EXPECT_EQ(order.GetThrottleAction(), &m_spSet->KeepSpeed());
    EXPECT_EQ(order.SelectButtonAction(COrder::SELECT_AGAIN), &m_spSet->DisableStream());
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_AGAIN), &m_spSet->SetAltitude());
    EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING) << "a re-selection is no arrival";
    // Towards the ground an obstacle lies ahead: it climbs and slows by the danger.
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 150.0f), OrvexVector3f(1.0f, 0.0f, -1.0f));
    CAction* pSteer = order.SelectSteerAction(COrder::SELECT_AGAIN);
    ASSERT_GT(order.GetDanger(), 0.0f);
    EXPECT_FLOAT_EQ(TargetOf(pSteer).z, 1150.0f);
    auto* pThrottle = dynamic_cast<CThrottleAction_ReachSpeed_PP*>(order.SelectThrottleAction(COrder::SELECT_AGAIN));
    ASSERT_NE(pThrottle, nullptr);
    EXPECT_NEAR(pThrottle->GetTargetSpeed(), (1.0f - order.GetDanger()) * 100.0f, 1e-3f);
    // Clear again: the danger ending finishes the order.
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 1000.0f));
    order.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
}

// The height counts as reached once the plane flies level within the hold band of it; nearer
// than that still climbing or diving, or level beyond the band, the order goes on.
TEST_F(CSpareOrdersTest, ReachAltitudeEndsLevelWithinTheBandTheFlightModelHolds)
{
    struct SCase
    {
        float m_fOffset;  // plane height - altitude
        float m_fNoseZ;   // forward axis z before normalising
        bool m_bFinished;
    };
    const float B = CReachAltitudeOrder_PP::HOLD_BAND;
    const SCase aCases[] = {
        {0.0f, 0.0f, true},       {0.5f * B, 0.0f, true},  {-0.9f * B, 0.02f, true}, {1.1f * B, 0.0f, false},
        {-1.1f * B, 0.0f, false}, {0.5f * B, 0.3f, false}, {0.0f, -0.06f, false},
    };
    for (const SCase& c : aCases)
    {
        CReachAltitudeOrder_PP order(&m_Cockpit, m_spSet.get());
        m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 1000.0f + c.m_fOffset), OrvexVector3f(1.0f, 0.0f, c.m_fNoseZ));
        order.Start(1000.0f);
        EXPECT_EQ(order.GetState() == COrder::STATE_FINISHED, c.m_bFinished) << c.m_fOffset << " " << c.m_fNoseZ;
    }
}

// --- Keep alive -------------------------------------------------------------------------------------

// Below 100 over the ground it climbs whatever its point, danger or last result.
TEST_F(CSpareOrdersTest, KeepAliveClimbsBelowAHundredWhatever)
{
    CKeepAliveOrder_PP order(&m_Cockpit, m_spSet.get());
    for (float z : {20.0f, 99.0f})
        for (int32_t r : {COrder::SELECT_FINISHED, COrder::SELECT_AGAIN})
        {
            m_spPlane->Place(OrvexVector3f(-500.0f, 300.0f, z), OrvexVector3f(1.0f, 0.0f, -0.3f));
            order.SetPoint(OrvexVector3f(-500.0f, 300.0f, 0.0f));
            const OrvexVector3f t = TargetOf(order.SelectSteerAction(r));
            EXPECT_FLOAT_EQ(t.z, z + 1000.0f) << z << " " << r;
            EXPECT_FLOAT_EQ(t.x, -500.0f);
        }
    EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
}

// Its points lie in the fixed box of the world at least 2000 from the plane; a plane far outside
// it takes the first point drawn.
TEST_F(CSpareOrdersTest, KeepAlivePointsLieInTheFixedBox)
{
    CKeepAliveOrder_PP order(&m_Cockpit, m_spSet.get());
    for (const OrvexVector3f& p : {OrvexVector3f(-1000.0f, 0.0f, 1000.0f), OrvexVector3f(-1900.0f, 1900.0f, 800.0f),
                                   OrvexVector3f(6000.0f, -7000.0f, 900.0f)})
    {
        m_spPlane->Place(p);
        MsvcSrand(11);
        const float fFirstY = -2000.0f + 4000.0f * static_cast<float>(MsvcRand()) / 32767.0f;
        const float fFirstX = -2000.0f + 2000.0f * static_cast<float>(MsvcRand()) / 32767.0f;
        MsvcSrand(11);
        order.SetPoint(OrvexVector3f(p.x, p.y, 0.0f));
        order.SelectSteerAction(COrder::SELECT_AGAIN);
        const OrvexVector3f q = order.GetPoint();
        EXPECT_GE(q.x, -2000.0f);
        EXPECT_LE(q.x, 0.0f);
        EXPECT_GE(q.y, -2000.0f);
        EXPECT_LE(q.y, 2000.0f);
        EXPECT_GE(std::hypot(q.x - p.x, q.y - p.y), 2000.0f);
        if (p.x > 2000.0f)
        {
            EXPECT_FLOAT_EQ(q.x, fFirstX);
            EXPECT_FLOAT_EQ(q.y, fFirstY);
        }
    }
}

// Moving away from its point with nothing ahead, it steers at the point raised by the climb rule.
TEST_F(CSpareOrdersTest, KeepAliveSteersAtItsPointWhenMovingAway)
{
    CKeepAliveOrder_PP order(&m_Cockpit, m_spSet.get());
    m_spPlane->Place(OrvexVector3f(1000.0f, 0.0f, 1000.0f), OrvexVector3f(1.0f, 0.0f, 0.5f));
    order.SetPoint(OrvexVector3f(-1000.0f, 0.0f, 0.0f));
    const OrvexVector3f t = TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED));
    EXPECT_FLOAT_EQ(t.x, -1000.0f);
    EXPECT_FLOAT_EQ(t.z, CKeepAliveOrder_PP::ClimbHeight(2000.0f, m_spPlane->Attitude().m_vForward.z, 1000.0f));
    EXPECT_TRUE(m_spSet->Direction().IsLevelling());
    // Nearing it with nothing ahead: a re-selection keeps the action, a finished one takes none.
    m_spPlane->Place(OrvexVector3f(900.0f, 0.0f, 1000.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    CAction* pKept = order.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_EQ(pKept, order.GetSteerAction());
    // Finished while nearing it: down to 80 over the ground, levelled.
    m_spPlane->Place(OrvexVector3f(800.0f, 0.0f, 1000.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), &m_spSet->SetAltitude());
    EXPECT_TRUE(order.IsLevelled());
    EXPECT_FLOAT_EQ(m_spSet->SetAltitude().GetAltitude(), 80.0f);
    // With an obstacle ahead (diving at the ground) it pulls up towards its point.
    m_spPlane->Place(OrvexVector3f(700.0f, 0.0f, 150.0f), OrvexVector3f(1.0f, 0.0f, -1.0f));
    const OrvexVector3f vUp = TargetOf(order.SelectSteerAction(COrder::SELECT_AGAIN));
    ASSERT_GT(order.GetDanger(), 0.0f);
    EXPECT_GT(vUp.z, 150.0f);
    EXPECT_FALSE(order.IsLevelled());
}

TEST_F(CSpareOrdersTest, KeepAliveSpeedAndClimbRules)
{
    struct SSpeed
    {
        float p, v;
    };
    for (const SSpeed& c : {SSpeed{0.0f, 100.0f}, SSpeed{1.0f, 50.0f}, SSpeed{0.5f, 71.875f}})
        EXPECT_FLOAT_EQ(CKeepAliveOrder_PP::SpeedForDanger(c.p), c.v) << c.p;
    // Level: the parabolic sine of pi/2 is about 1, the point at the nose's height ratio (0).
    EXPECT_FLOAT_EQ(CKeepAliveOrder_PP::ClimbHeight(1000.0f, 0.0f, 700.0f), 0.0f);
    // Climbing the point rises; diving (negative) or straight down (no sine) takes the plane's z.
    EXPECT_GT(CKeepAliveOrder_PP::ClimbHeight(1000.0f, 0.5f, 700.0f), 400.0f);
    EXPECT_FLOAT_EQ(CKeepAliveOrder_PP::ClimbHeight(1000.0f, -0.5f, 700.0f), 700.0f);
    EXPECT_FLOAT_EQ(CKeepAliveOrder_PP::ClimbHeight(1000.0f, -1.0f, 700.0f), 700.0f);
    CKeepAliveOrder_PP order(&m_Cockpit, m_spSet.get());
    EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_FINISHED), &m_spSet->KeepSpeed());
    auto* pReach = dynamic_cast<CThrottleAction_ReachSpeed_PP*>(order.SelectThrottleAction(COrder::SELECT_AGAIN));
    ASSERT_NE(pReach, nullptr);
    EXPECT_FLOAT_EQ(pReach->GetTargetSpeed(), 100.0f);
}

// --- Race -------------------------------------------------------------------------------------------

// A plane straight ahead nearer than the gate blocks the way (guns pressed, aimed at); it is
// dropped once farther from the gate than the gate radius, or destroyed.
TEST_F(CSpareOrdersTest, ARaceBlockerIsDroppedOutsideTheGateOrDestroyed)
{
    CSimPlane gate;
    gate.Place(OrvexVector3f(1500.0f, 0.0f, 1000.0f));
    CRaceFlyToOrder_PP race(&m_Cockpit, m_spSet.get());
    EXPECT_GT(race.GetGateRadiusSquared(), 25.0f * 160.0f * 160.0f - 2500.0f);
    EXPECT_LT(race.GetGateRadiusSquared(), 25.0f * 160.0f * 160.0f + 2500.0f);
    struct SCase
    {
        const char* m_szName;
        std::function<void(CSimPlane&)> m_Change;
    };
    const SCase aCases[] = {
        {"beyond the gate radius", [](CSimPlane& p) { p.Place(OrvexVector3f(1000.0f, 900.0f, 1000.0f)); }},
        {"destroyed", [](CSimPlane& p) { p.GetDesc().m_bDestroyed = true; }},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        m_Other.GetDesc().m_bDestroyed = false;
        m_Other.Place(OrvexVector3f(1000.0f, 0.0f, 1000.0f));
        race.Start(&gate, {nullptr, &m_Other, m_spPlane.get()});
        race.SelectSteerAction(COrder::SELECT_AGAIN);
        ASSERT_EQ(race.GetBlocker(), &m_Other);
        EXPECT_TRUE(race.IsBlocked());
        race.SelectButtonAction(COrder::SELECT_AGAIN);
        EXPECT_TRUE(ButtonPressed()) << "guns";
        EXPECT_EQ(race.SelectSteerAction(COrder::SELECT_FINISHED), &m_spSet->Aim());
        c.m_Change(m_Other);
        race.SelectSteerAction(COrder::SELECT_FINISHED);
        EXPECT_EQ(race.GetBlocker(), nullptr);
    }
}

// The throttle by where the gate lies: ahead and far the minimum plus the cosine's share, inside
// the gate the maximum, behind and outside the minimum.
TEST_F(CSpareOrdersTest, TheRaceThrottleFollowsWhereTheGateLies)
{
    CSimPlane gate;
    CRaceFlyToOrder_PP race(&m_Cockpit, m_spSet.get());
    struct SCase
    {
        OrvexVector3f m_vGate;
        float m_fSpeed;
    };
    const SCase aCases[] = {
        {OrvexVector3f(3000.0f, 0.0f, 1000.0f), 160.0f},  // straight ahead: cosine 1
        {OrvexVector3f(0.0f, 3000.0f, 1000.0f), 60.0f},   // abeam: cosine 0
        {OrvexVector3f(300.0f, 0.0f, 1000.0f), 160.0f},   // ahead, inside
        {OrvexVector3f(-300.0f, 0.0f, 1000.0f), 160.0f},  // behind, inside
        {OrvexVector3f(-3000.0f, 0.0f, 1000.0f), 60.0f},  // behind, outside
    };
    for (const SCase& c : aCases)
    {
        gate.Place(c.m_vGate);
        race.Start(&gate, {});
        auto* pThrottle = dynamic_cast<CThrottleAction_ReachSpeed_PP*>(race.SelectThrottleAction(COrder::SELECT_AGAIN));
        ASSERT_NE(pThrottle, nullptr);
        EXPECT_NEAR(pThrottle->GetTargetSpeed(), c.m_fSpeed, 1e-2f) << c.m_vGate.x << " " << c.m_vGate.y;
    }
    // Far ahead the plane aims 80 along the gate's forward axis (y here), level.
    gate.Place(OrvexVector3f(3000.0f, 0.0f, 1000.0f), OrvexVector3f(0.0f, 1.0f, 0.0f));
    race.Start(&gate, {});
    const OrvexVector3f vFar = TargetOf(race.SelectSteerAction(COrder::SELECT_FINISHED));
    EXPECT_NEAR(vFar.x, 3000.0f, 1e-2f);
    EXPECT_NEAR(vFar.y, 80.0f, 1e-2f);
    EXPECT_TRUE(m_spSet->Direction().IsLevelling());
    // With an obstacle ahead (diving at the ground) the throttle adds the minimum speed's share.
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 60.0f), OrvexVector3f(1.0f, 0.0f, -1.0f));
    const OrvexVector3f vClimb = TargetOf(race.SelectSteerAction(COrder::SELECT_AGAIN));
    const float p = race.GetObstacle();
    ASSERT_GT(p, 0.0f);
    EXPECT_TRUE(race.IsClimbing());
    EXPECT_FLOAT_EQ(vClimb.z, 1060.0f) << "climbing out";
    auto* pObstacle = dynamic_cast<CThrottleAction_ReachSpeed_PP*>(race.SelectThrottleAction(COrder::SELECT_AGAIN));
    ASSERT_NE(pObstacle, nullptr);
    EXPECT_NEAR(pObstacle->GetTargetSpeed(), 60.0f + 60.0f * (1.0f - (1.0f - p) * (1.0f - p)), 1e-3f);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 1000.0f));
    // Inside the gate, passed: on along the gate's forward axis.
    gate.Place(OrvexVector3f(-300.0f, 0.0f, 1000.0f), OrvexVector3f(0.0f, 1.0f, 0.0f));
    race.Start(&gate, {});
    const OrvexVector3f t = TargetOf(race.SelectSteerAction(COrder::SELECT_FINISHED));
    EXPECT_NEAR(t.x, -300.0f, 1e-2f);
    EXPECT_NEAR(t.y, 1000.0f, 1e-2f);
}

// --- Ground attack, second variant -----------------------------------------------------------------

// The phases from far away: climb to the run-in height, hold it, run in, jink, guns; finished
// once the target is destroyed.
TEST_F(CSpareOrdersTest, TheSecondGroundAttackGoesThroughItsPhases)
{
    CSimPlane target;
    target.Place(OrvexVector3f(3000.0f, 0.0f, 300.0f));
    CGroundAttackOrder_MK order(&m_Cockpit, m_spSet.get());
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED) << "no target";
    order.Init(&target);
    EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
    const OrvexVector3f w1 = TargetOf(order.SelectSteerAction(COrder::SELECT_AGAIN));
    EXPECT_EQ(order.GetPhase(), CGroundAttackOrder_MK::PHASE_CLIMB);
    EXPECT_GE(order.GetHeightOffset(), 150);
    EXPECT_LE(order.GetHeightOffset(), 250);
    EXPECT_FLOAT_EQ(w1.x, 3000.0f);
    EXPECT_FLOAT_EQ(w1.y, 0.0f);
    EXPECT_FLOAT_EQ(w1.z, 300.0f + static_cast<float>(order.GetHeightOffset()));
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), &m_spSet->SetAltitude());
    EXPECT_EQ(order.GetPhase(), CGroundAttackOrder_MK::PHASE_HEIGHT);
    order.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(order.GetPhase(), CGroundAttackOrder_MK::PHASE_RUN_IN);
    m_spPlane->Place(OrvexVector3f(2100.0f, 0.0f, 500.0f));
    const OrvexVector3f w2 = TargetOf(order.SelectSteerAction(COrder::SELECT_AGAIN));
    EXPECT_EQ(order.GetPhase(), CGroundAttackOrder_MK::PHASE_JINK);
    EXPECT_NEAR(w2.x, 2300.0f, 1e-2f);
    EXPECT_GE(std::fabs(w2.y), 25.0f);
    EXPECT_LE(std::fabs(w2.y), 450.0f);
    m_spPlane->Place(w2);
    order.SelectSteerAction(COrder::SELECT_AGAIN);
    if (order.HasSecondWaypoint())
    {
        EXPECT_EQ(order.GetPhase(), CGroundAttackOrder_MK::PHASE_SECOND_JINK);
        m_spPlane->Place(order.GetThirdWaypoint());
        order.SelectSteerAction(COrder::SELECT_AGAIN);
    }
    EXPECT_EQ(order.GetPhase(), CGroundAttackOrder_MK::PHASE_GUNS);
    // The gun run: fire only aligned and within 500.
    m_spPlane->Place(OrvexVector3f(2600.0f, 0.0f, 300.0f));
    EXPECT_FLOAT_EQ(TargetOf(order.SelectSteerAction(COrder::SELECT_AGAIN)).x, 3000.0f);
    order.SelectButtonAction(COrder::SELECT_AGAIN);
    EXPECT_TRUE(ButtonPressed());
    m_spPlane->Place(OrvexVector3f(2400.0f, 0.0f, 300.0f));
    order.SelectButtonAction(COrder::SELECT_AGAIN);
    EXPECT_FALSE(ButtonPressed()) << "600 away";
    auto* pThrottle = dynamic_cast<CThrottleAction_ReachSpeed_PP*>(order.SelectThrottleAction(COrder::SELECT_AGAIN));
    ASSERT_NE(pThrottle, nullptr);
    EXPECT_FLOAT_EQ(pThrottle->GetTargetSpeed(), 150.0f);
    target.GetDesc().m_bDestroyed = true;
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
}

// The phase goes back to the approach only beyond 1100 while the distance grows; the second jink
// waypoint exists only when the target was farther than 700 at the run-in.
TEST_F(CSpareOrdersTest, TheSecondGroundAttacksResetAndSecondWaypointRules)
{
    CSimPlane target;
    target.Place(OrvexVector3f(0.0f, 0.0f, 0.0f));
    CGroundAttackOrder_MK order(&m_Cockpit, m_spSet.get());
    order.Init(&target);
    struct SStep
    {
        float m_fX;
        int32_t m_iPhase;
    };
    // In the gun phase: within 1100, or closing beyond it, the phase stays; receding beyond it
    // resets to the approach, which at once climbs towards the first waypoint again.
    const SStep aSteps[] = {{-1500.0f, 5}, {-1050.0f, 5}, {-1500.0f, 1}};
    m_spPlane->Place(OrvexVector3f(-1600.0f, 0.0f, 300.0f));
    order.SelectSteerAction(COrder::SELECT_AGAIN);
    for (const SStep& s : aSteps)
    {
        order.SetPhase(CGroundAttackOrder_MK::PHASE_GUNS);
        m_spPlane->Place(OrvexVector3f(s.m_fX, 0.0f, 300.0f));
        order.SelectSteerAction(COrder::SELECT_AGAIN);
        EXPECT_EQ(order.GetPhase(), s.m_iPhase) << s.m_fX;
    }
    struct SCase
    {
        float m_fDistance;
        bool m_bSomeSecond;
    };
    for (const SCase& c : {SCase{650.0f, false}, SCase{950.0f, true}})
    {
        int iSeconds = 0;
        for (unsigned uSeed = 1; uSeed <= 20; ++uSeed)
        {
            MsvcSrand(uSeed);
            order.SetPhase(CGroundAttackOrder_MK::PHASE_RUN_IN);
            m_spPlane->Place(OrvexVector3f(-c.m_fDistance, 0.0f, 0.0f));
            order.SelectSteerAction(COrder::SELECT_AGAIN);
            ASSERT_EQ(order.GetPhase(), CGroundAttackOrder_MK::PHASE_JINK);
            iSeconds += order.HasSecondWaypoint() ? 1 : 0;
        }
        EXPECT_EQ(iSeconds > 0, c.m_bSomeSecond) << c.m_fDistance;
    }
}

// An obstacle in the gun run draws a break-away point above the target and steers there; once
// within 150 of it the run-in begins again.
TEST_F(CSpareOrdersTest, AnObstacleInTheGunRunBreaksAway)
{
    CSimPlane target;
    target.Place(OrvexVector3f(200.0f, 0.0f, 0.0f));
    CGroundAttackOrder_MK order(&m_Cockpit, m_spSet.get());
    order.Init(&target);
    order.SetPhase(CGroundAttackOrder_MK::PHASE_GUNS);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(1.0f, 0.0f, -1.0f));
    const OrvexVector3f b = TargetOf(order.SelectSteerAction(COrder::SELECT_AGAIN));
    ASSERT_GT(order.GetDanger(), 0.0f);
    EXPECT_EQ(order.GetPhase(), CGroundAttackOrder_MK::PHASE_BREAK_AWAY);
    EXPECT_TRUE(order.IsBreakingAway());
    EXPECT_GE(b.z, 200.0f);
    EXPECT_LE(b.z, 400.0f);
    EXPECT_GE(b.x, 500.0f - 1e-2f);
    EXPECT_LE(b.x, 800.0f + 1e-2f);
    EXPECT_LE(std::fabs(b.y), 700.0f + 1e-2f);
    // The same point, level, while the danger lasts.
    EXPECT_FLOAT_EQ(TargetOf(order.SelectSteerAction(COrder::SELECT_AGAIN)).x, b.x);
    EXPECT_TRUE(m_spSet->Direction().IsLevelling());
    // An obstacle outside the gun run and the break-away climbs over the target.
    order.SetPhase(CGroundAttackOrder_MK::PHASE_CLIMB);
    const OrvexVector3f up = TargetOf(order.SelectSteerAction(COrder::SELECT_AGAIN));
    EXPECT_FLOAT_EQ(up.x, 200.0f);
    EXPECT_FLOAT_EQ(up.z, 1000.0f);
    EXPECT_EQ(order.GetPhase(), CGroundAttackOrder_MK::PHASE_CLIMB);
    m_spPlane->Place(b + OrvexVector3f(0.0f, 0.0f, 100.0f));
    order.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_EQ(order.GetPhase(), CGroundAttackOrder_MK::PHASE_RUN_IN);
}
