// The movement orders and evasive manoeuvres on simulated planes over flat ground at height 0:
// path and point following, taxiing, lining up and the take-off run, the landing's approach,
// final, gear and rollout, collision avoidance between two planes, button clearing, the fake
// steer's kept buttons, the simple evade's side and throttle, leveling, and the barrel roll, tilt
// and zigzags. Where an order is run, the plane flies by what the actions write.
#include "Game/Controllers/AI/Orders_PP/AIClock.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/EvasionManoeuvres.h"
#include "Game/Controllers/AI/Orders_PP/GroundOrders.h"
#include "Game/Controllers/AI/Orders_PP/LandingOrders.h"
#include "Game/Controllers/AI/Orders_PP/ManoeuvreOrders.h"
#include "Game/Controllers/AI/Orders_PP/MovementOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/PathOrders.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VisClockControl.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Controllers/AI/AIActionTestSupport.h"
#include "Tests/Game/Controllers/AI/OrderWorldTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace AIActionTest;

namespace
{
// A cockpit whose buttons stay as the test holds them down.
class CButtonCockpit : public CSimCockpit
{
public:
    using CSimCockpit::CSimCockpit;
    bool GetButton(int32_t iButton) const override { return iButton >= 0 && iButton < 4 && m_abDown[iButton]; }
    bool m_abDown[4] = {};
};

// Own plane at 1000 over flat ground, nose along x, speed 100, flying; its type's record with AI
// speeds 60 to 160 and rates yaw 0.7, pitch 1, roll 3, inertia 4.5 (restored after the test); a
// second plane; the frame time 0.02 s.
class CMovementOrdersTest : public ::testing::Test
{
protected:
    CMovementOrdersTest() : m_spPlane(std::make_unique<CSimPlane>(0)), m_Cockpit(*m_spPlane) {}

    void SetUp() override
    {
        m_spWorld = std::make_unique<COrderTestWorld>();
        m_pRecord = SetOrderTestPlaneRecord(m_OldRecord);
        ASSERT_NE(m_pRecord, nullptr);
        m_fOldFrameTime = Session().m_frameTime;
        Session().m_frameTime = ORDER_STEP;
        m_spPlane->SetPlaneState(EPS_FLYING);
        m_spPlane->SetSpeed(100.0f);
        m_Other.SetPlaneState(EPS_FLYING);
        m_Other.SetSpeed(100.0f);
        m_spSet = std::make_unique<CActionSet>(&m_Cockpit);
        CAIMovementOrderCounter::Reset();
        MsvcSrand(5);
    }
    void TearDown() override
    {
        if (m_pRecord)
            *m_pRecord = m_OldRecord;
        Session().m_frameTime = m_fOldFrameTime;
        m_spWorld.reset();
    }
    static SGameSession& Session() { return CGlobalData::GetInstance()->m_session; }

    std::unique_ptr<COrderTestWorld> m_spWorld;
    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_OldRecord;
    float m_fOldFrameTime = 0.0f;
    std::unique_ptr<CSimPlane> m_spPlane;
    CButtonCockpit m_Cockpit;
    CSimPlane m_Other;
    std::unique_ptr<CActionSet> m_spSet;
};

// A path of the points, owning its nodes.
class CTestPath
{
public:
    explicit CTestPath(const std::vector<OrvexVector3f>& vPoints)
    {
        m_Path.SetName(OrvexString("Test_Route"));
        for (const OrvexVector3f& p : vPoints)
        {
            m_vNodes.push_back(std::make_unique<PathNode3D>(p, p, p));
            m_Path.AddNode(m_vNodes.back().get());
        }
    }
    CPath3D m_Path;
    std::vector<std::unique_ptr<PathNode3D>> m_vNodes;
};

// A runway with one boundary from A to B (its first), not occupied.
struct STestRunway
{
    STestRunway(const OrvexVector3f& vA, const OrvexVector3f& vB, const char* szName = "Main")
        : m_spRunway(std::make_unique<CAirport::CRunway>(900.0f, 40.0f, szName, 1))
    {
        m_pBoundary = new CAirport::CRunwayBoundry("Final", "Threshold", vA, vB);
        m_spRunway->AddBoundary(m_pBoundary);
    }
    std::unique_ptr<CAirport::CRunway> m_spRunway;
    CAirport::CRunwayBoundry* m_pBoundary; // the runway's
};
} // namespace

// --- Path and point --------------------------------------------------------------------------------

// A three-point path started at index 2 finishes within the reach radius of point 2; a start index
// at or beyond the count keeps the earlier target and finishes when that is reached.
TEST_F(CMovementOrdersTest, APathFinishesAfterItsLastPointAndAnIndexBeyondItKeepsTheEarlierTarget)
{
    CTestPath route({START + OrvexVector3f(600.0f, 0.0f, 0.0f), START + OrvexVector3f(1200.0f, 300.0f, 0.0f),
                     START + OrvexVector3f(1800.0f, 0.0f, 0.0f)});
    CFollowPathOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&route.m_Path, 100.0f, 150.0f * 150.0f, 2);
    EXPECT_EQ(order.GetIndex(), 2);
    EXPECT_FLOAT_EQ(order.GetTargetPoint().x, START.x + 1800.0f);
    m_spPlane->Place(START + OrvexVector3f(1800.0f - 149.0f, 0.0f, 0.0f));
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->DoNothing()));
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
    EXPECT_EQ(CAIMovementOrderCounter::Get().m_iPathPoints, 1);

    // Started at 3 (the count): the target stays point 2, and reaching it ends the path.
    m_spPlane->Place(START);
    order.Init(&route.m_Path, 100.0f, 150.0f * 150.0f, 3);
    EXPECT_FLOAT_EQ(order.GetTargetPoint().x, START.x + 1800.0f);
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->SoftDirection()))
        << "a fresh order eases towards its point";
    EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
    m_spPlane->Place(START + OrvexVector3f(1800.0f, 100.0f, 0.0f));
    order.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
}

// Flown from the start, the plane passes within the radius of every point in turn; the level flag
// stays on for a point that moved, off for a repeated one.
TEST_F(CMovementOrdersTest, APathIsFlownPointByPoint)
{
    const OrvexVector3f a = START + OrvexVector3f(800.0f, 0.0f, 0.0f);
    const OrvexVector3f b = START + OrvexVector3f(1600.0f, 600.0f, 50.0f);
    CTestPath route({a, b, b});
    CFollowPathOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&route.m_Path, 100.0f, 200.0f * 200.0f, 0);
    std::vector<int32_t> vIndices;
    for (float t = 0.0f; t < 60.0f && order.GetState() != COrder::STATE_FINISHED; t += ORDER_STEP)
    {
        if (vIndices.empty() || vIndices.back() != order.GetIndex())
            vIndices.push_back(order.GetIndex());
        if (order.GetIndex() == 2)
        {
            EXPECT_FALSE(order.IsLevelling()) << "the third point repeats the second";
        }
        order.UpdateActions(ORDER_STEP, 7);
        m_Cockpit.Fly(ORDER_STEP);
    }
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
    EXPECT_EQ(vIndices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(CAIMovementOrderCounter::Get().m_iPathPoints, 3);
}

// A path without points has nothing to fly: the order ends at once, said once.
TEST_F(CMovementOrdersTest, APathWithoutPointsFinishesWithAReport)
{
    CReportCapture reports;
    CTestPath empty({});
    CFollowPathOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&empty.m_Path, 100.0f, 100.0f, 0);
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
    EXPECT_TRUE(reports.Contains("path has no points"));
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&m_spSet->DoNothing()));
}

// Obstacles are probed only on the way to point 0: a hill ahead on leg 1 is not measured, and the
// last measure keeps raising the throttle: 0.5 with minimum speed 60 at speed 100 asks for 130.
// Flying at exactly the order's speed keeps it for 100 s; 0.01 off reaches for it.
TEST_F(CMovementOrdersTest, ThePathProbesOnlyOnItsFirstLegAndItsThrottleFollowsTheLastMeasure)
{
    CTestPath route({START + OrvexVector3f(10.0f, 0.0f, 0.0f), START + OrvexVector3f(2000.0f, 0.0f, 0.0f)});
    CFollowPathOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&route.m_Path, 100.0f, 200.0f, 0);
    order.SelectSteerAction(COrder::SELECT_FINISHED); // point 0 reached: leg 1
    ASSERT_EQ(order.GetIndex(), 1);
    // Heading straight at the ground: a probe would see it.
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 60.0f), OrvexVector3f(1.0f, 0.0f, -1.0f));
    order.SetObstacle(0.5f);
    order.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_FLOAT_EQ(order.GetObstacle(), 0.5f) << "not measured again";
    EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&m_spSet->ReachSpeed()));
    EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), 130.0f);

    struct SCase
    {
        float m_fSpeed;
        bool m_bKeep;
    };
    for (const SCase& c : {SCase{100.0f, true}, SCase{100.01f, false}, SCase{99.99f, false}})
    {
        order.SetObstacle(0.0f);
        m_spPlane->SetSpeed(c.m_fSpeed);
        CAction* pThrottle = order.SelectThrottleAction(COrder::SELECT_FINISHED);
        EXPECT_EQ(pThrottle, c.m_bKeep ? static_cast<CAction*>(&m_spSet->KeepSpeed())
                                       : static_cast<CAction*>(&m_spSet->ReachSpeed()))
            << c.m_fSpeed;
    }
    EXPECT_FLOAT_EQ(m_spSet->KeepSpeed().GetTimeLeft(), 100.0f);

    // On leg 0 the same dive is measured and climbed away from.
    CFollowPathOrder_PP first(&m_Cockpit, m_spSet.get());
    first.Init(&route.m_Path, 100.0f, 1.0f, 0);
    CAction* pSteer = first.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_GT(first.GetObstacle(), 0.0f);
    EXPECT_TRUE(first.IsAvoiding());
    EXPECT_FLOAT_EQ(TargetOf(pSteer).z, 60.0f + CFollowPathOrder_PP::CLIMB_HEIGHT);
}

// The bombers' path steers straight at a fresh point, at every selection straight and level at a
// point that moved and, at a repeated point, eases towards it without levelling; it never keeps
// the action it ran. The way to point 0 climbs from obstacles as the plain path does.
TEST_F(CMovementOrdersTest, TheBombersPathSteersStraightAtMovedPointsAndEasesAtRepeatedOnes)
{
    const OrvexVector3f a = START + OrvexVector3f(3000.0f, 0.0f, 0.0f);
    const OrvexVector3f b = START + OrvexVector3f(6000.0f, 900.0f, 0.0f);
    CTestPath route({a, b, b});
    CBomberFollowPathOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&route.m_Path, 100.0f, 100.0f * 100.0f, 0);
    struct SCase
    {
        int32_t m_iIndex;
        int32_t m_iLastResult;
        bool m_bSoft;
        bool m_bLevel;
    };
    const SCase cases[] = {
        {0, COrder::SELECT_FINISHED, false, true}, // fresh
        {0, COrder::SELECT_AGAIN, false, true},    // far off, re-evaluated: the plain path would keep its action
        {0, COrder::SELECT_FINISHED, false, true},
        {1, COrder::SELECT_AGAIN, false, true},    // point 1 moved
        {2, COrder::SELECT_AGAIN, true, false},    // point 2 repeats point 1
        {2, COrder::SELECT_FINISHED, true, false},
    };
    for (const SCase& c : cases)
    {
        if (c.m_iIndex > order.GetIndex())
        {
            m_spPlane->Place(order.GetTargetPoint() + OrvexVector3f(-10.0f, 0.0f, 0.0f));
            order.SelectSteerAction(COrder::SELECT_FINISHED);
            m_spPlane->Place(START);
        }
        ASSERT_EQ(order.GetIndex(), c.m_iIndex);
        CAction* pSteer = order.SelectSteerAction(c.m_iLastResult);
        EXPECT_EQ(pSteer, c.m_bSoft ? static_cast<CAction*>(&m_spSet->SoftDirection())
                                    : static_cast<CAction*>(&m_spSet->Direction()))
            << c.m_iIndex << " " << c.m_iLastResult;
        auto* pDirection = dynamic_cast<CDirectionSteerAction*>(pSteer);
        ASSERT_NE(pDirection, nullptr);
        EXPECT_EQ(pDirection->IsLevelling(), c.m_bLevel) << c.m_iIndex;
        EXPECT_FLOAT_EQ(pDirection->GetTarget().x, order.GetTargetPoint().x);
        EXPECT_FLOAT_EQ(pDirection->GetTarget().y, order.GetTargetPoint().y);
        EXPECT_FALSE(order.IsFresh());
    }
    // Reaching the last point ends it with the idle action, as the plain path does.
    m_spPlane->Place(b);
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&m_spSet->DoNothing()));
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);

    // Heading at the ground on the way to point 0: the climb, then the kept direction.
    CBomberFollowPathOrder_PP climbing(&m_Cockpit, m_spSet.get());
    climbing.Init(&route.m_Path, 100.0f, 1.0f, 0);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 60.0f), OrvexVector3f(1.0f, 0.0f, -1.0f));
    EXPECT_FLOAT_EQ(TargetOf(climbing.SelectSteerAction(COrder::SELECT_AGAIN)).z,
                    60.0f + CFollowPathOrder_PP::CLIMB_HEIGHT);
    EXPECT_TRUE(climbing.IsAvoiding());
    m_spPlane->Place(START);
    EXPECT_EQ(climbing.SelectSteerAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&m_spSet->KeepDirection()));
}

// Flown, the bombers' path passes every point in turn and finishes.
TEST_F(CMovementOrdersTest, ABomberFliesItsPathToTheEnd)
{
    CTestPath route({START + OrvexVector3f(800.0f, 0.0f, 0.0f), START + OrvexVector3f(1600.0f, 600.0f, 50.0f)});
    CBomberFollowPathOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&route.m_Path, 100.0f, 200.0f * 200.0f, 0);
    EXPECT_GT(RunOrderUntilState(order, m_Cockpit, COrder::STATE_FINISHED, 60.0f), 0.0f);
    EXPECT_EQ(CAIMovementOrderCounter::Get().m_iPathPoints, 2);
}

// The point order steers at the object where it is now and never finishes.
TEST_F(CMovementOrdersTest, ThePointOrderFollowsTheObjectWhereverItGoes)
{
    CFollowPointOrder_PP order(&m_Cockpit, m_spSet.get());
    m_Other.Place(START + OrvexVector3f(500.0f, 200.0f, 0.0f));
    order.Init(&m_Other, 120.0f, true);
    EXPECT_FLOAT_EQ(TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED)).y, START.y + 200.0f);
    m_Other.Place(START + OrvexVector3f(500.0f, -300.0f, 0.0f));
    EXPECT_FLOAT_EQ(TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED)).y, START.y - 300.0f);
    EXPECT_EQ(RunOrderUntilState(order, m_Cockpit, COrder::STATE_FINISHED, 5.0f), -1.0f);
    EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), 120.0f);
}

// --- Ground movement and take-off --------------------------------------------------------------

// Arrived within 10 (height ignored): done, braking at -1; finished only at speed exactly 0.
TEST_F(CMovementOrdersTest, TaxiingIsDoneWithinTenAndFinishedOnlyStandingStill)
{
    struct SCase
    {
        float m_fDistance;
        float m_fSpeed;
        bool m_bDone;
        bool m_bFinished;
    };
    const SCase aCases[] = {
        {9.9f, 0.5f, true, false}, {9.9f, 0.0f, true, true}, {10.0f, 0.0f, false, false}, {0.0f, 0.01f, true, false}};
    for (const SCase& c : aCases)
    {
        CGroundMovementOrder_PP order(&m_Cockpit, m_spSet.get());
        m_spPlane->SetPlaneState(EPS_LANDED);
        m_spPlane->Place(OrvexVector3f(100.0f, 50.0f, 2.0f));
        m_spPlane->SetSpeed(c.m_fSpeed);
        order.Init(100.0f + c.m_fDistance, 50.0f, 500.0f, 1.0f, 10.0f, true);
        EXPECT_FLOAT_EQ(order.GetTarget().z, 0.0f);
        EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&m_spSet->DirectionOnGround()))
            << "the first selection aims";
        EXPECT_FALSE(order.IsDone()) << c.m_fDistance;
        order.SelectSteerAction(COrder::SELECT_AGAIN);
        EXPECT_EQ(order.IsDone(), c.m_bDone) << c.m_fDistance;
        EXPECT_EQ(order.GetState() == COrder::STATE_FINISHED, c.m_bFinished) << c.m_fDistance << " " << c.m_fSpeed;
        CAction* pThrottle = order.SelectThrottleAction(COrder::SELECT_FINISHED);
        if (c.m_bDone)
        {
            ASSERT_EQ(pThrottle, static_cast<CAction*>(&m_spSet->SetThrottle()));
            EXPECT_FLOAT_EQ(m_spSet->SetThrottle().GetValue(), -1.0f);
        }
        else
        {
            EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), 10.0f);
        }
    }
}

// Lined up once the nose is within cos 0.975 of the point: a plane already pointing at it
// finishes on the second selection; one 15 degrees off does not.
TEST_F(CMovementOrdersTest, LiningUpNeedsTheNoseWithinTheCosine)
{
    for (float fDegrees : {0.0f, 12.0f, 13.0f})
    {
        CPrepareToTakeOffOrder_PP order(&m_Cockpit, m_spSet.get());
        const float a = fDegrees * PI / 180.0f;
        m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 2.0f), OrvexVector3f(std::cos(a), std::sin(a), 0.0f));
        order.Init(500.0f, 0.0f, 0.0f, 1.0f, 50.0f, true);
        order.SelectSteerAction(COrder::SELECT_AGAIN);
        EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
        order.SelectSteerAction(COrder::SELECT_AGAIN);
        // cos 12 degrees is 0.978, cos 13 degrees 0.974.
        EXPECT_EQ(order.GetState() == COrder::STATE_FINISHED, fDegrees < 12.5f) << fDegrees;
        EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->ReachSpeed()));
        EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), 50.0f);
    }
}

// The run: full throttle once, the climb point 500 along the boundary used and 100 up, the gear
// raised once while taking off when it was down (never when it was up), done above +40.
TEST_F(CMovementOrdersTest, TheStartOrderRunsAlongTheBoundaryUsedAndRaisesTheGearOnce)
{
    STestRunway runway(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 900.0f, 0.0f));
    auto* pSecond = new CAirport::CRunwayBoundry("West", "East", OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(900.0f, 0.0f, 0.0f));
    runway.m_spRunway->AddBoundary(pSecond);
    m_spPlane->SetPlaneState(EPS_TAKINGOFF);
    m_spPlane->Place(OrvexVector3f(10.0f, 0.0f, 5.0f));
    for (bool bGearDown : {true, false})
    {
        m_spPlane->SetLandingGearPosition(bGearDown ? 1.0f : 0.0f);
        CStartOrder_PP order(&m_Cockpit, m_spSet.get());
        order.Init(runway.m_spRunway.get(), pSecond);
        EXPECT_FLOAT_EQ(order.GetClimbPoint().x, 510.0f) << "along the boundary used, not the first";
        EXPECT_FLOAT_EQ(order.GetClimbPoint().y, 0.0f);
        EXPECT_FLOAT_EQ(order.GetClimbPoint().z, 105.0f);
        EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&m_spSet->SetThrottle()));
        EXPECT_FLOAT_EQ(m_spSet->SetThrottle().GetValue(), 1.0f);
        EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_FINISHED), nullptr) << "then the channel's own action";
        int iPresses = 0;
        for (int i = 0; i < 3; ++i)
        {
            order.SelectButtonAction(COrder::SELECT_FINISHED)->Execute(ORDER_STEP);
            EXPECT_EQ(m_Cockpit.m_iLastButton, CB_LANDING_GEAR);
            iPresses += m_Cockpit.m_bLastButtonState ? 1 : 0;
        }
        EXPECT_EQ(iPresses, bGearDown ? 1 : 0) << bGearDown;
    }
    CStartOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(runway.m_spRunway.get());
    EXPECT_FLOAT_EQ(order.GetClimbPoint().y, 500.0f) << "the runway's first boundary";
    m_spPlane->Place(OrvexVector3f(10.0f, 0.0f, 45.0f));
    EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING) << "40 up is not above 40";
    m_spPlane->Place(OrvexVector3f(10.0f, 0.0f, 45.1f));
    EXPECT_FLOAT_EQ(order.GetStartHeight(), 5.0f);
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
    EXPECT_EQ(CAIMovementOrderCounter::Get().m_iAirborne, 1);
}

// A boundary whose points lie one above the other gives no direction: the climb follows the nose,
// said once.
TEST_F(CMovementOrdersTest, AVerticalBoundaryClimbsOutAlongTheNoseWithAReport)
{
    CReportCapture reports;
    STestRunway runway(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 30.0f));
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 5.0f), OrvexVector3f(0.0f, -1.0f, 0.0f));
    CStartOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(runway.m_spRunway.get());
    EXPECT_FLOAT_EQ(order.GetClimbPoint().y, -500.0f);
    EXPECT_TRUE(std::isfinite(order.GetClimbPoint().x));
    EXPECT_TRUE(reports.Contains("lie one above the other"));
}

// --- Landing -----------------------------------------------------------------------------------

// The approach point lies 1000 beyond B and 100 up; 79 from it final begins, at 80 not; on final
// the speed falls from the maximum at the final height to the minimum at A's height and below.
TEST_F(CMovementOrdersTest, FinalBeginsWithinEightyAndTheSpeedFallsDownTheGlide)
{
    STestRunway runway(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(-800.0f, 0.0f, 0.0f));
    const OrvexVector3f X(-1800.0f, 0.0f, 100.0f);
    struct SCase
    {
        float m_fDistance;
        bool m_bFinal;
    };
    for (const SCase& c : {SCase{79.0f, true}, SCase{80.0f, false}})
    {
        CLandOrder_PP order(&m_Cockpit, m_spSet.get());
        ASSERT_TRUE(order.Init(runway.m_spRunway.get()));
        EXPECT_FLOAT_EQ(order.GetApproachPoint().x, X.x);
        EXPECT_FLOAT_EQ(order.GetApproachPoint().z, X.z);
        m_spPlane->Place(X + OrvexVector3f(0.0f, 0.0f, c.m_fDistance), OrvexVector3f(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->AceDirection()));
        EXPECT_EQ(order.IsFinal(), c.m_bFinal) << c.m_fDistance;
        EXPECT_FLOAT_EQ(order.SelectThrottleAction(COrder::SELECT_FINISHED) ? m_spSet->ReachSpeed().GetTargetSpeed() : 0.0f,
                        160.0f);
    }
    CLandOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(runway.m_spRunway.get());
    m_spPlane->Place(X, OrvexVector3f(1.0f, 0.0f, 0.0f));
    order.SelectSteerAction(COrder::SELECT_FINISHED);
    ASSERT_TRUE(order.IsFinal());
    struct SHeight
    {
        float m_fZ;
        float m_fSpeed;
    };
    for (const SHeight& h : {SHeight{100.0f, 160.0f}, SHeight{50.0f, 110.0f}, SHeight{0.0f, 60.0f}, SHeight{-10.0f, 50.0f}})
    {
        m_spPlane->Place(OrvexVector3f(-1500.0f, 0.0f, h.m_fZ), OrvexVector3f(1.0f, 0.0f, 0.0f));
        order.SelectThrottleAction(COrder::SELECT_FINISHED);
        EXPECT_NEAR(m_spSet->ReachSpeed().GetTargetSpeed(), h.m_fSpeed, 1e-3f) << h.m_fZ;
    }
}

// On final the glide point lies halfway to B and 60 % down to its height; heading away from the
// runway while descending it lies beyond the plane. Passing 70 from B horizontally, at any height,
// is touchdown: throttle -0.5 and steering at A on the ground; at 0.1 the plane has not finished,
// at exactly 0 it has. The gear goes down on final on a re-evaluation step only.
TEST_F(CMovementOrdersTest, TheGlideLeadsToBAndTouchdownRollsOutTowardsAUntilStopped)
{
    STestRunway runway(OrvexVector3f(0.0f, 0.0f, 10.0f), OrvexVector3f(-800.0f, 0.0f, 10.0f));
    CLandOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(runway.m_spRunway.get());
    m_spPlane->Place(order.GetApproachPoint(), OrvexVector3f(1.0f, 0.0f, 0.0f));
    order.SelectSteerAction(COrder::SELECT_FINISHED);
    ASSERT_TRUE(order.IsFinal());
    m_spPlane->Place(OrvexVector3f(-1400.0f, 0.0f, 110.0f), OrvexVector3f(1.0f, 0.0f, -0.1f));
    OrvexVector3f t = TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED));
    EXPECT_FLOAT_EQ(t.x, -1100.0f);
    EXPECT_FLOAT_EQ(t.z, 0.4f * 110.0f + 0.6f * 10.0f);
    m_spPlane->Place(OrvexVector3f(-1400.0f, 0.0f, 110.0f), OrvexVector3f(-1.0f, 0.0f, -0.1f));
    t = TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED));
    EXPECT_FLOAT_EQ(t.x, -800.0f - 1.5f * 600.0f) << "heading away and down: beyond the plane";

    m_spPlane->SetLandingGearPosition(0.0f);
    order.SelectButtonAction(COrder::SELECT_FINISHED)->Execute(ORDER_STEP);
    EXPECT_FALSE(m_Cockpit.m_bLastButtonState) << "not on a finished step";
    order.SelectButtonAction(COrder::SELECT_AGAIN)->Execute(ORDER_STEP);
    EXPECT_EQ(m_Cockpit.m_iLastButton, CB_LANDING_GEAR);
    EXPECT_TRUE(m_Cockpit.m_bLastButtonState);

    m_spPlane->Place(OrvexVector3f(-870.0f, 0.0f, 300.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    order.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_TRUE(order.IsTouchedDown());
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->LandedDirection()));
    EXPECT_FLOAT_EQ(m_spSet->LandedDirection().GetTarget().x, 0.0f) << "towards A";
    EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->SetThrottle()));
    EXPECT_FLOAT_EQ(m_spSet->SetThrottle().GetValue(), -0.5f);
    m_spPlane->SetSpeed(0.1f);
    EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
    m_spPlane->SetSpeed(0.0f);
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
    EXPECT_EQ(CAIMovementOrderCounter::Get().m_iStopped, 1);
}

// The runway query takes the first free runway with a boundary; with all of them held there is
// none and the pilot keeps holding. A boundary whose ends coincide is refused, said once.
TEST_F(CMovementOrdersTest, TheLandingRunwayIsAFreeOneWithAUsableBoundary)
{
    CReportCapture reports;
    CAirport field(1);
    auto* pBare = new CAirport::CRunway(900.0f, 40.0f, "Bare", 1);
    auto* pMain = new CAirport::CRunway(900.0f, 40.0f, "Main", 1);
    pMain->AddBoundary(new CAirport::CRunwayBoundry("A", "B", OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(500.0f, 0.0f, 0.0f)));
    auto* pCross = new CAirport::CRunway(900.0f, 40.0f, "Cross", 1);
    pCross->AddBoundary(new CAirport::CRunwayBoundry("C", "D", OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 500.0f, 0.0f)));
    field.AddRunway(pBare);
    field.AddRunway(pMain);
    field.AddRunway(pCross);
    CLandOrder_PP order(&m_Cockpit, m_spSet.get());
    CKurskLandOrder_PP kursk(&m_Cockpit, m_spSet.get());
    EXPECT_EQ(order.FindRunway(&field), pMain);
    EXPECT_EQ(kursk.FindRunway(&field), pMain) << "the second runway";
    pMain->SetOccupant(&m_Other);
    EXPECT_EQ(order.FindRunway(&field), pCross);
    EXPECT_EQ(kursk.FindRunway(&field), nullptr);
    pCross->SetOccupant(&m_Other);
    EXPECT_EQ(order.FindRunway(&field), nullptr);

    STestRunway point(OrvexVector3f(5.0f, 5.0f, 5.0f), OrvexVector3f(5.0f, 5.0f, 5.0f), "Point");
    EXPECT_FALSE(order.Init(point.m_spRunway.get()));
    EXPECT_FALSE(order.Init(point.m_spRunway.get()));
    int iReports = 0;
    for (const CReportCapture::SReport& report : reports.Reports())
        iReports += report.m_sMessage.find("coincide") != std::string::npos ? 1 : 0;
    EXPECT_EQ(iReports, 1);
    EXPECT_EQ(CAIMovementOrderCounter::Get().m_iLandings, 0);
}

// --- Avoid collision ---------------------------------------------------------------------------

// H is 150 diving, 136.5 level and 96 climbing straight up.
TEST_F(CMovementOrdersTest, TheGroundHeightOfTheAvoidanceDependsOnThePitch)
{
    EXPECT_NEAR(CAvoidCollisionOrder_PP::GroundReferenceHeight(-1.0f), 150.0f, 1e-4f);
    EXPECT_NEAR(CAvoidCollisionOrder_PP::GroundReferenceHeight(0.0f), 136.5f, 1e-4f);
    EXPECT_NEAR(CAvoidCollisionOrder_PP::GroundReferenceHeight(1.0f), 96.0f, 1e-4f);
}

// A farther plane while the first is alive changes nothing; a range above 250000 keeps the old
// one; beyond 500 the avoidance ends whatever the range.
TEST_F(CMovementOrdersTest, TheAvoidanceKeepsTheNearerPlaneAndItsRangeAndEndsBeyondFiveHundred)
{
    CSimPlane far;
    CSimCockpit farCockpit(far);
    CSimCockpit otherCockpit(m_Other);
    m_Other.Place(START + OrvexVector3f(200.0f, 0.0f, 0.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f));
    far.Place(START + OrvexVector3f(400.0f, 0.0f, 0.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f));
    CAvoidCollisionOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&otherCockpit, 90000.0f);
    order.Init(&farCockpit, 10000.0f);
    EXPECT_EQ(order.GetOther(), &otherCockpit);
    EXPECT_FLOAT_EQ(order.GetSquaredRange(), 90000.0f);
    m_Other.Place(START + OrvexVector3f(200.0f, 0.0f, 0.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    order.Init(&otherCockpit, 300000.0f);
    EXPECT_FLOAT_EQ(order.GetSquaredRange(), 90000.0f) << "above 250000: kept";
    EXPECT_EQ(CAIMovementOrderCounter::Get().m_iAvoids, 2);
    order.Init(&otherCockpit, 250000.0f);
    EXPECT_FLOAT_EQ(order.GetSquaredRange(), 250000.0f);
    m_Other.Place(START + OrvexVector3f(499.0f, 0.0f, 0.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    order.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
    m_Other.Place(START + OrvexVector3f(501.0f, 0.0f, 0.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    order.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
}

// Two planes head-on, one 10 above the other, each avoiding the other, pass well clear; flying
// straight on they would pass 10 apart.
TEST_F(CMovementOrdersTest, TwoPlanesOnACollisionCourseAvoidEachOther)
{
    for (bool bAvoid : {false, true})
    {
        CSimCockpit otherCockpit(m_Other);
        CActionSet otherSet(&otherCockpit);
        m_spPlane->Place(START, OrvexVector3f(1.0f, 0.0f, 0.0f));
        m_Other.Place(START + OrvexVector3f(480.0f, 0.0f, 10.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f));
        m_Cockpit.SetSteering(OrvexVector2f(0.0f, 0.0f), 0.0f);
        CAvoidCollisionOrder_PP mine(&m_Cockpit, m_spSet.get());
        CAvoidCollisionOrder_PP theirs(&otherCockpit, &otherSet);
        mine.Init(&otherCockpit, 240000.0f);
        theirs.Init(&m_Cockpit, 240000.0f);
        EXPECT_GT(mine.GetSideVector().y, 0.0f);
        EXPECT_FLOAT_EQ(mine.GetSideVector().z, 0.0f);
        float fClosest = 1e9f;
        for (float t = 0.0f; t < 5.0f; t += ORDER_STEP)
        {
            if (bAvoid)
            {
                mine.UpdateActions(ORDER_STEP, 7);
                theirs.UpdateActions(ORDER_STEP, 7);
            }
            m_Cockpit.Fly(ORDER_STEP);
            otherCockpit.Fly(ORDER_STEP);
            fClosest = std::fmin(fClosest, (m_spPlane->GetGlobalPosition() - m_Other.GetGlobalPosition()).Length());
        }
        if (bAvoid)
        {
            EXPECT_GT(fClosest, 100.0f);
        }
        else
        {
            EXPECT_NEAR(fClosest, 10.0f, 0.5f);
        }
    }
}

// --- Clear buttons and fake steer ------------------------------------------------------------

// Both buttons up: finished after two re-evaluations; a button held down keeps it going.
TEST_F(CMovementOrdersTest, ClearingButtonsTakesTwoReevaluationsOrAsLongAsAButtonStaysDown)
{
    CClearButtonsOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init();
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_AGAIN), nullptr);
    order.SelectButtonAction(COrder::SELECT_AGAIN);
    EXPECT_EQ(order.GetButtonsLeft(), 1);
    order.SelectButtonAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
    EXPECT_EQ(order.SelectButtonAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->DoNothing()));

    order.Init();
    m_Cockpit.m_abDown[CB_PRIMARY_FIRE] = true;
    for (int i = 0; i < 3; ++i)
        order.SelectButtonAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(order.GetButtonsLeft(), 2);
    m_Cockpit.m_abDown[CB_PRIMARY_FIRE] = false;
    m_Cockpit.m_abDown[CB_SECONDARY_FIRE] = true;
    order.SelectButtonAction(COrder::SELECT_FINISHED);
    order.SelectButtonAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(order.GetButtonsLeft(), 1);
    EXPECT_EQ(m_spSet->Button().Execute(ORDER_STEP), CAction::RESULT_FINISHED);
    EXPECT_EQ(m_Cockpit.m_iLastButton, CB_SECONDARY_FIRE);
    EXPECT_FALSE(m_Cockpit.m_bLastButtonState);
    // Run as the pilot runs it: the throttle channel repeats the button action; the throttle is
    // never written.
    m_Cockpit.m_abDown[CB_SECONDARY_FIRE] = false;
    const int iThrottleWrites = m_Cockpit.m_iThrottleWrites;
    EXPECT_GE(RunOrderUntilState(order, m_Cockpit, COrder::STATE_FINISHED, 1.0f), 0.0f);
    EXPECT_EQ(m_Cockpit.m_iThrottleWrites, iThrottleWrites);
}

// On an enforced path a plane firing when the path began keeps firing.
TEST_F(CMovementOrdersTest, TheFakeSteerKeepsTheLastButtonCommand)
{
    m_spSet->Button().Set(CB_PRIMARY_FIRE, 1);
    CFakeSteerOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(0.0f, 0.0f, 0.0f, 1.0f, 30.0f, true);
    EXPECT_FLOAT_EQ(order.GetSpeed(), 30.0f);
    for (int i = 0; i < 5; ++i)
        order.UpdateActions(ORDER_STEP, 7);
    EXPECT_EQ(m_Cockpit.m_iLastButton, CB_PRIMARY_FIRE);
    EXPECT_TRUE(m_Cockpit.m_bLastButtonState);
    EXPECT_EQ(order.GetSteerAction(), static_cast<CAction*>(&m_spSet->FakeSteer()));
    EXPECT_EQ(order.GetThrottleAction(), nullptr);
    EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
}

// --- Simple evade and leveling -----------------------------------------------------------------

// Pointed at from 150: the speed formula; 70 degrees off at 150: the minimum speed; farther than
// 200 at 70 degrees: the formula again; pointing away: the channel's own action.
TEST_F(CMovementOrdersTest, TheSimpleEvadeSlowsWhileTheOtherPlanePointsAtItFromNearBy)
{
    struct SCase
    {
        const char* m_szCase;
        float m_fDistance;
        float m_fDegreesOff;
        float m_fSpeed; // 0: the channel's own action
    };
    const float fFormula = 60.0f + 0.75f * 100.0f;
    const SCase aCases[] = {{"at it from 150", 150.0f, 0.0f, fFormula},
                            {"70 degrees off at 150", 150.0f, 70.0f, 60.0f},
                            {"70 degrees off at 201", 201.0f, 70.0f, fFormula},
                            {"away", 150.0f, 180.0f, 0.0f}};
    for (const SCase& c : aCases)
    {
        CSimpleEvadeOrder_PP order(&m_Cockpit, m_spSet.get());
        EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED) << "not yet given a plane";
        const float a = c.m_fDegreesOff * PI / 180.0f;
        m_Other.Place(START - OrvexVector3f(c.m_fDistance, 0.0f, 0.0f), OrvexVector3f(std::cos(a), std::sin(a), 0.0f));
        order.Init(&m_Other);
        EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
        CAction* pThrottle = order.SelectThrottleAction(COrder::SELECT_FINISHED);
        if (c.m_fSpeed == 0.0f)
        {
            EXPECT_EQ(pThrottle, nullptr) << c.m_szCase;
        }
        else
        {
            ASSERT_EQ(pThrottle, static_cast<CAction*>(&m_spSet->ReachSpeed())) << c.m_szCase;
            EXPECT_NEAR(m_spSet->ReachSpeed().GetTargetSpeed(), c.m_fSpeed, 1e-3f) << c.m_szCase;
        }
    }
}

// The evade flies 90 % along the heading and 10 % to its side; above the middle of the altitude
// band a climb with the heading captured climbing turns into a descent; a second Init with the same
// plane keeps the side.
TEST_F(CMovementOrdersTest, TheSimpleEvadeBlendsItsSideAndTurnsBackTowardsTheMiddleAltitude)
{
    STerrainInfo terrain;
    terrain.m_fMinHeight = 100.0f;
    terrain.m_fMaxHeight = 900.0f; // middle 500
    Session().m_pTerrainInfo = &terrain;
    CSimpleEvadeOrder_PP order(&m_Cockpit, m_spSet.get());
    m_spPlane->Place(START);
    order.Init(&m_Other);
    EXPECT_FLOAT_EQ(order.GetMiddleAltitude(), 500.0f);
    const OrvexVector3f E = order.GetEvadeDirection();
    EXPECT_NEAR(E.x, 0.9f, 1e-5f);
    EXPECT_NEAR(std::fabs(E.y), 0.1f, 1e-5f);
    EXPECT_NEAR(E.y, order.GetSide() ? 0.1f : -0.1f, 1e-5f) << "towards the lateral axis for side set";
    const bool bSide = order.GetSide();
    for (int i = 0; i < 8; ++i)
    {
        order.Init(&m_Other);
        EXPECT_EQ(order.GetSide(), bSide);
    }
    EXPECT_EQ(CAIMovementOrderCounter::Get().m_iSimpleEvades, 1);

    // Nose 30 degrees up at the start and now, 1000 high (above the middle): the climb is turned
    // down, scaled by the blend.
    CSimPlane third;
    const OrvexVector3f vUp = Unit(OrvexVector3f(1.0f, 0.0f, std::tan(PI / 6.0f)));
    m_spPlane->Place(START, vUp);
    CSimpleEvadeOrder_PP climbing(&m_Cockpit, m_spSet.get());
    climbing.Init(&third);
    const OrvexVector3f F = climbing.GetEvadeDirection();
    EXPECT_NEAR(F.z, -0.9f * vUp.z * 0.1f, 1e-4f);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 300.0f), vUp);
    EXPECT_NEAR(climbing.GetEvadeDirection().z, 0.9f * vUp.z * 0.1f, 1e-4f) << "below the middle it climbs on";
}

// Leveling heads for a point far along the horizontal heading, along the up axis for a nose
// straight up; the throttle reaches the middle speed on a re-evaluation.
TEST_F(CMovementOrdersTest, LevelingUsesTheUpAxisForAVerticalNose)
{
    CLevelingOrder_PP order(&m_Cockpit, m_spSet.get());
    m_spPlane->Place(START, OrvexVector3f(0.0f, 0.0f, 1.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f));
    OrvexVector3f t = TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED));
    EXPECT_NEAR(t.x, START.x - 1.0e6f, 1.0f);
    EXPECT_FLOAT_EQ(t.z, START.z);
    m_spPlane->Place(START, Unit(OrvexVector3f(1.0f, 1.0f, 1.0f)));
    t = TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED));
    EXPECT_NEAR(t.y / t.x, 1.0f, 1e-4f) << "|z| 0.58: along the nose";
    EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_FINISHED), nullptr);
    order.SelectThrottleAction(COrder::SELECT_AGAIN);
    EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), 110.0f);
}

// --- Barrel roll, tilt, zigzags ---------------------------------------------------------------

// Below 80 the roll climbs first whatever its phase; then, with nothing ahead, one step of keeping
// the course and six seconds of full roll.
TEST_F(CMovementOrdersTest, TheBarrelRollClimbsFirstBelowEightyThenRolls)
{
    CBarrelRoll_AL roll(&m_Cockpit, m_spSet.get());
    EXPECT_TRUE(roll.Start(1.0f));
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 79.0f));
    CAction* pSteer = roll.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(pSteer, static_cast<CAction*>(&m_spSet->Direction()));
    EXPECT_FLOAT_EQ(TargetOf(pSteer).z, 1079.0f);
    EXPECT_EQ(roll.GetPhase(), CEvasionManoeuvre_AL::PHASE_STARTED);

    CBarrelRoll_AL flown(&m_Cockpit, m_spSet.get());
    flown.Start(1.0f);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 2000.0f));
    int iFullRollSteps = 0;
    float t = 0.0f;
    for (; t < 10.0f && flown.GetState() != COrder::STATE_FINISHED; t += ORDER_STEP)
    {
        flown.UpdateActions(ORDER_STEP, 7);
        iFullRollSteps += m_Cockpit.GetSteering().x == 1.0f && m_Cockpit.GetSteering().y == 0.0f ? 1 : 0;
        m_Cockpit.Fly(ORDER_STEP);
    }
    EXPECT_GT(iFullRollSteps, 250) << "full stick roll for most of six seconds";
    EXPECT_FLOAT_EQ(flown.GetRollAction().GetDuration(), 6.0f);
    // Six seconds of roll steps, the windows' ends not counted, and two short selections.
    EXPECT_GT(t, 6.0f);
    EXPECT_LT(t, 7.0f);
    EXPECT_EQ(CAIMovementOrderCounter::Get().m_iBarrelRolls, 2);
}

// A tilt begun below 100 finishes at once; at 100 it levels out first. Its hold times are the
// time to roll 60 and pitch 15 degrees at the record's AI rates; a record without rates is used
// with the least rate, said.
TEST_F(CMovementOrdersTest, ATiltBelowAHundredFinishesAtOnceAndDegenerateRatesAreClamped)
{
    for (float fHeight : {99.0f, 100.0f})
    {
        CTiltOrder_AL tilt(&m_Cockpit, m_spSet.get());
        tilt.Start(true);
        m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, fHeight));
        CAction* pSteer = tilt.SelectSteerAction(COrder::SELECT_FINISHED);
        EXPECT_EQ(tilt.GetState() == COrder::STATE_FINISHED, fHeight < 100.0f) << fHeight;
        EXPECT_EQ(pSteer == static_cast<CAction*>(&tilt.GetOwnDirection()), fHeight >= 100.0f) << fHeight;
    }
    CTiltOrder_AL tilt(&m_Cockpit, m_spSet.get());
    EXPECT_NEAR(tilt.GetRollHoldTime(), (6.28319f / 6.0f) / 3.0f, 1e-5f);
    EXPECT_NEAR(tilt.GetPitchHoldTime(), (6.28319f / 24.0f) / 1.0f, 1e-5f);

    CReportCapture reports;
    m_pRecord->m_AngularVelocity.m_vRates = OrvexVector3f(0.7f, 0.0f, -1.0f);
    CTiltOrder_AL degenerate(&m_Cockpit, m_spSet.get());
    EXPECT_NEAR(degenerate.GetRollHoldTime(), (6.28319f / 6.0f) / CTiltOrder_AL::MIN_RATE, 1e-3f);
    EXPECT_TRUE(std::isfinite(degenerate.GetPitchHoldTime()));
    int iReports = 0;
    for (const CReportCapture::SReport& report : reports.Reports())
        iReports += report.m_sMessage.find("gives no tilt time") != std::string::npos ? 1 : 0;
    EXPECT_EQ(iReports, 2);
}

// The tilt's phases: wings level, roll and pull, roll and pull hard, onto the back (within 5
// degrees), pull, level out, keep the course.
TEST_F(CMovementOrdersTest, TheTiltGoesThroughItsPhases)
{
    CTiltOrder_AL tilt(&m_Cockpit, m_spSet.get());
    EXPECT_TRUE(tilt.Start(false));
    EXPECT_EQ(tilt.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&tilt.GetOwnDirection()));
    EXPECT_EQ(tilt.SelectSteerAction(COrder::SELECT_AGAIN), nullptr) << "a window's end keeps the (channel's) action";
    EXPECT_EQ(tilt.GetPhase(), 0);
    EXPECT_EQ(tilt.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->SetRotation()));
    EXPECT_EQ(tilt.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&tilt.GetHoldAction()));
    EXPECT_FLOAT_EQ(tilt.GetHoldAction().GetRoll(), -1.0f);
    EXPECT_FLOAT_EQ(tilt.GetHoldAction().GetPitch(), -0.2f);
    tilt.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_FLOAT_EQ(tilt.GetHoldAction().GetPitch(), -1.0f);
    EXPECT_EQ(tilt.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->SetRotation()));
    EXPECT_NEAR(m_spSet->SetRotation().GetAngleTolerance(), 6.28319f / 72.0f, 1e-6f);
    tilt.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_FLOAT_EQ(tilt.GetHoldAction().GetRoll(), 0.0f);
    EXPECT_FLOAT_EQ(tilt.GetHoldAction().GetDuration(), tilt.GetPitchHoldTime());
    EXPECT_EQ(tilt.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&tilt.GetOwnDirection()));
    EXPECT_EQ(tilt.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->KeepDirection()));
    EXPECT_EQ(tilt.GetState(), COrder::STATE_FINISHED);
}

// The zigzag's legs switch on the engine clock, not the frame time: with the clock frozen it
// never switches however many frames pass; 2.5 s of clock is not more than 2.5, 2.501 is. Legs
// alternate to either side at 45 degrees; after the second it returns to the stored course.
TEST_F(CMovementOrdersTest, TheZigzagSwitchesLegsOnTheEngineClock)
{
    VisClockControl::UseTestClock(1000.0);
    CAIClock::StartMission();
    CZigzagOrder_AL zigzag(&m_Cockpit, m_spSet.get());
    EXPECT_TRUE(zigzag.Start(45.0f));
    EXPECT_EQ(zigzag.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&zigzag.GetOwnDirection()));
    EXPECT_EQ(zigzag.GetLegCount(), 2);
    CAction* pLeg = zigzag.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(zigzag.GetLegCount(), 3);
    const OrvexVector3f vFirst = TargetOf(pLeg);
    EXPECT_FLOAT_EQ(vFirst.x, START.x + 1000.0f);
    EXPECT_FLOAT_EQ(vFirst.y, START.y + 1000.0f) << "odd leg: s -1 on F x up, to the left";
    for (int i = 0; i < 500; ++i)
        zigzag.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(zigzag.GetLegCount(), 3) << "frames alone switch nothing";
    VisClockControl::AdvanceTestClock(2.5);
    zigzag.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_EQ(zigzag.GetLegCount(), 3);
    VisClockControl::AdvanceTestClock(0.001);
    pLeg = zigzag.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_EQ(zigzag.GetLegCount(), 4);
    EXPECT_FLOAT_EQ(TargetOf(pLeg).y, START.y - 1000.0f);
    VisClockControl::AdvanceTestClock(1.0);
    zigzag.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_EQ(zigzag.GetLegCount(), 4) << "counted from the last switch";
    VisClockControl::AdvanceTestClock(1.6);
    zigzag.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_EQ(zigzag.GetLegCount(), 9);
    EXPECT_EQ(zigzag.SelectSteerAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&zigzag.GetOwnDirection()));
    EXPECT_EQ(zigzag.GetLegCount(), 10);
    EXPECT_EQ(zigzag.SelectThrottleAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&m_spSet->ReachSpeed()));
    EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), 160.0f);
    EXPECT_EQ(zigzag.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->SetRotation()));
    EXPECT_EQ(zigzag.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->KeepDirection()));
    EXPECT_FLOAT_EQ(m_spSet->KeepDirection().GetTimeLeft(), 0.1f);
    EXPECT_EQ(zigzag.GetState(), COrder::STATE_RUNNING);
    zigzag.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(zigzag.GetState(), COrder::STATE_FINISHED);
    VisClockControl::UseRealClock();
    CAIClock::StartMission();
}

// The vertical zigzag climbs first below 80; its legs are the course turned about the wing axis
// by minus and plus the amplitude in turn: up first, then down, up, down.
TEST_F(CMovementOrdersTest, TheVerticalZigzagAlternatesDivesAndClimbs)
{
    CVerticalZigzagOrder_AL zigzag(&m_Cockpit, m_spSet.get());
    EXPECT_TRUE(zigzag.Start(30.0f));
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 60.0f));
    EXPECT_EQ(zigzag.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->Direction()));
    m_spPlane->Place(START);
    zigzag.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(zigzag.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->SetRotation()));
    std::vector<float> vLegZ;
    for (int i = 0; i < 4; ++i)
    {
        CAction* pLeg = zigzag.SelectSteerAction(COrder::SELECT_FINISHED);
        ASSERT_EQ(pLeg, static_cast<CAction*>(&zigzag.GetLegAction()));
        vLegZ.push_back(zigzag.GetLegAction().GetTarget().z);
    }
    for (size_t i = 0; i < vLegZ.size(); ++i)
        EXPECT_NEAR(vLegZ[i], (i % 2 == 0 ? 1.0f : -1.0f) * 0.5f, 1e-4f) << i;
    EXPECT_EQ(zigzag.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->KeepDirection()));
    EXPECT_EQ(zigzag.GetState(), COrder::STATE_FINISHED);
    EXPECT_EQ(CAIMovementOrderCounter::Get().m_iZigzags, 1);
}

// Flown through, the tilt ends with the plane levelled out on a course again.
TEST_F(CMovementOrdersTest, AFlownTiltEndsLevelledOut)
{
    CTiltOrder_AL tilt(&m_Cockpit, m_spSet.get());
    tilt.Start(true);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 2000.0f));
    EXPECT_GT(RunOrderUntilState(tilt, m_Cockpit, COrder::STATE_FINISHED, 30.0f), 1.0f);
    EXPECT_LT(std::fabs(m_spPlane->Attitude().m_vForward.z), 0.1f);
}

// The Kursk variant lands on the runway's own ends, its approach point 200 up.
TEST_F(CMovementOrdersTest, TheKurskLandingUsesTheRunwaysOwnEnds)
{
    CAirport::CRunway runway(900.0f, 40.0f, "Kursk", 1);
    OrvexVector3f vStart, vEnd;
    runway.GetStartPoint(vStart);
    runway.GetEndPoint(vEnd);
    CKurskLandOrder_PP order(&m_Cockpit, m_spSet.get());
    ASSERT_TRUE(order.Init(&runway));
    EXPECT_FLOAT_EQ(order.GetTouchdownPoint().x, vStart.x);
    EXPECT_FLOAT_EQ(order.GetFarPoint().x, vEnd.x);
    const OrvexVector3f d = (vStart - vEnd) * (1.0f / (vStart - vEnd).Length());
    EXPECT_NEAR(order.GetApproachPoint().x, vStart.x + 1000.0f * d.x, 1e-2f);
    EXPECT_NEAR(order.GetApproachPoint().z, vStart.z + 200.0f, 1e-2f);
    m_spPlane->Place(order.GetApproachPoint());
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->Direction()))
        << "the plain direction action";
}

// The manoeuvres release the guns (button 0) whenever asked.
TEST_F(CMovementOrdersTest, TheManoeuvresReleaseTheGuns)
{
    CAvoidCollisionOrder_PP avoid(&m_Cockpit, m_spSet.get());
    CSimpleEvadeOrder_PP evade(&m_Cockpit, m_spSet.get());
    CLevelingOrder_PP leveling(&m_Cockpit, m_spSet.get());
    CBarrelRoll_AL roll(&m_Cockpit, m_spSet.get());
    CFollowPointOrder_PP point(&m_Cockpit, m_spSet.get());
    CGroundMovementOrder_PP taxi(&m_Cockpit, m_spSet.get());
    for (CBaseOrder* pOrder : std::vector<CBaseOrder*>{&avoid, &evade, &leveling, &roll, &point, &taxi})
    {
        m_Cockpit.m_iLastButton = -1;
        m_Cockpit.m_bLastButtonState = true;
        CAction* pButton = pOrder->SelectButtonAction(COrder::SELECT_FINISHED);
        ASSERT_EQ(pButton, static_cast<CAction*>(&m_spSet->Button()));
        pButton->Execute(ORDER_STEP);
        EXPECT_EQ(m_Cockpit.m_iLastButton, CB_PRIMARY_FIRE);
        EXPECT_FALSE(m_Cockpit.m_bLastButtonState);
    }
}

// The avoidance steers towards its side vector; it keeps its start speed while the other plane is
// ahead or abeam and takes the other plane's speed once it is behind, even half a unit.
TEST_F(CMovementOrdersTest, TheAvoidanceSteersToItsSideAndMatchesAPlaneBehind)
{
    CSimCockpit otherCockpit(m_Other);
    m_Other.Place(START + OrvexVector3f(300.0f, 0.0f, 10.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f));
    m_Other.SetSpeed(70.0f);
    CAvoidCollisionOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&otherCockpit, 200000.0f);
    const OrvexVector3f t = TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED));
    EXPECT_FLOAT_EQ(t.y, START.y + order.GetSideVector().y);
    EXPECT_GT(t.y, START.y);
    struct SCase
    {
        OrvexVector3f m_vOffset;
        float m_fSpeed;
    };
    const SCase aCases[] = {{OrvexVector3f(300.0f, 0.0f, 0.0f), 100.0f},
                            {OrvexVector3f(0.0f, 100.0f, 0.0f), 100.0f},
                            {OrvexVector3f(-0.5f, 100.0f, 0.0f), 70.0f},
                            {OrvexVector3f(-300.0f, 0.0f, 0.0f), 70.0f}};
    for (const SCase& c : aCases)
    {
        m_Other.Place(START + c.m_vOffset, OrvexVector3f(1.0f, 0.0f, 0.0f));
        ASSERT_EQ(order.SelectThrottleAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->ReachSpeed()));
        EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), c.m_fSpeed) << c.m_vOffset.x << " " << c.m_vOffset.y;
    }
}

// The simple evade draws its side when it is made and again at each Init of another plane;
// each draw is one number of the game's sequence.
TEST_F(CMovementOrdersTest, TheSimpleEvadeDrawsItsSideWhenMadeAndAtEachNewPlane)
{
    for (const uint32_t uSeed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        MsvcSrand(uSeed);
        const int32_t iFirst = MsvcRand(), iSecond = MsvcRand(), iThird = MsvcRand();
        MsvcSrand(uSeed);
        CSimpleEvadeOrder_PP order(&m_Cockpit, m_spSet.get());
        EXPECT_EQ(order.GetSide(), (iFirst & 1) != 0) << uSeed;
        order.Init(&m_Other);
        EXPECT_EQ(order.GetSide(), (iSecond & 1) != 0) << uSeed;
        order.Init(&m_Other); // the plane already evaded: no draw
        EXPECT_EQ(MsvcRand(), iThird) << uSeed;
    }
}

// The simple evade measures the ground and the obstacles ahead in turn: diving at the ground from
// 300 the ground ratio sees nothing, the next measure the ground ahead, and the plane climbs.
TEST_F(CMovementOrdersTest, TheSimpleEvadeMeasuresTheGroundAndObstaclesInTurn)
{
    CSimpleEvadeOrder_PP order(&m_Cockpit, m_spSet.get());
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 300.0f), OrvexVector3f(0.0f, 0.0f, -1.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    order.Init(&m_Other);
    CAction* pFirst = order.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_FLOAT_EQ(order.GetDanger(), 0.0f) << "the ground ratio alone";
    EXPECT_LT(TargetOf(pFirst).z, 300.0f);
    CAction* pSecond = order.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_GT(order.GetDanger(), 0.0f) << "the obstacle probe";
    EXPECT_FLOAT_EQ(TargetOf(pSecond).z, 300.0f + CSimpleEvadeOrder_PP::CLIMB_HEIGHT);
}

// Each path order says at most 20 reached points; a new path says them again.
TEST_F(CMovementOrdersTest, ThePathsRunLogLinesAreCappedPerPath)
{
    std::vector<OrvexVector3f> vPoints(CFollowPathOrder_PP::MAX_LOGGED_POINTS + 2, START);
    CTestPath route(vPoints);
    CFollowPathOrder_PP order(&m_Cockpit, m_spSet.get());
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    order.Init(&route.m_Path, 100.0f, 100.0f, 0);
    for (size_t i = 0; i < vPoints.size(); ++i)
        order.SelectSteerAction(COrder::SELECT_FINISHED);
    order.Init(&route.m_Path, 100.0f, 100.0f, 0);
    order.SelectSteerAction(COrder::SELECT_FINISHED);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    size_t uLines = 0;
    for (size_t u = sLog.find("path Test_Route point "); u != std::string::npos; u = sLog.find("path Test_Route point ", u + 1))
        ++uLines;
    EXPECT_EQ(uLines, static_cast<size_t>(CFollowPathOrder_PP::MAX_LOGGED_POINTS + 1));
    EXPECT_EQ(CAIMovementOrderCounter::Get().m_iPathPoints, static_cast<int64_t>(vPoints.size() + 1));
}

