// The order framework: the step that runs an order's actions channel by channel (the mask, the
// results that make the order choose again, a channel without an action) and the shared order
// geometry (look-ahead, ground ratio, throttle by danger, side point, lead, rotation).
#include "Tests/Game/Controllers/AI/AIActionTestSupport.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Platform/Win32/Rand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace AIActionTest;

namespace
{
// Answers each select with the action the test sets and logs the calls ("S0", "B2", "T1").
class CScriptedOrder : public CBaseOrder
{
public:
    using CBaseOrder::CBaseOrder;
    CAction* SelectSteerAction(int32_t iLast) override { return Log('S', iLast, m_pNextSteer); }
    CAction* SelectButtonAction(int32_t iLast) override { return Log('B', iLast, m_pNextButton); }
    CAction* SelectThrottleAction(int32_t iLast) override { return Log('T', iLast, m_pNextThrottle); }
    int32_t GetState() override { return STATE_RUNNING; }

    CAction* m_pNextSteer = nullptr;
    CAction* m_pNextButton = nullptr;
    CAction* m_pNextThrottle = nullptr;
    std::vector<std::string> m_vCalls;

private:
    CAction* Log(char cChannel, int32_t iLast, CAction* pNext)
    {
        m_vCalls.push_back(std::string(1, cChannel) + std::to_string(iLast));
        return pNext;
    }
};

using Calls = std::vector<std::string>;

class COrderFrameworkTest : public CSimPlaneFixture
{
protected:
    CActionSet m_Set{&m_Cockpit};
    CScriptedOrder m_Order{&m_Cockpit, &m_Set};
    CScriptedAction m_Steer{&m_Cockpit};
    CScriptedAction m_Button{&m_Cockpit};
    CScriptedAction m_Throttle{&m_Cockpit};
};
} // namespace

// Channels without actions ask in the order buttons, throttle, steer; the answers run from the
// next step on; a running action is kept without asking.
TEST_F(COrderFrameworkTest, ChannelsAskInTheirOrderAndRunWhatTheyChoseFromTheNextStep)
{
    EXPECT_EQ(m_Order.GetPlane(), m_spPlane.get());
    m_Order.m_pNextSteer = &m_Steer;
    m_Order.m_pNextButton = &m_Button;
    m_Order.m_pNextThrottle = &m_Throttle;
    m_Order.UpdateActions(0.02f, 7);
    EXPECT_EQ(m_Order.m_vCalls, (Calls{"B2", "T2", "S2"}));
    EXPECT_EQ(m_Steer.m_iRuns + m_Button.m_iRuns + m_Throttle.m_iRuns, 0);
    m_Order.m_vCalls.clear();
    m_Order.UpdateActions(0.02f, 7);
    EXPECT_TRUE(m_Order.m_vCalls.empty());
    EXPECT_EQ(m_Steer.m_iRuns + m_Button.m_iRuns + m_Throttle.m_iRuns, 3);
    EXPECT_EQ(m_Order.GetLastSteerResult(), CAction::RESULT_RUNNING);
}

// A finished action and a window that ran out hand the channel back with their result; a select
// that answers none leaves the channel idle and is asked again with 2 on the next step.
TEST_F(COrderFrameworkTest, FinishedAndTimedOutActionsAskAgainWithTheirResult)
{
    m_Order.m_pNextSteer = &m_Steer;
    m_Order.m_pNextThrottle = &m_Throttle;
    m_Order.UpdateActions(0.02f, 3);
    m_Steer.m_iResult = CAction::RESULT_FINISHED;
    m_Order.m_pNextSteer = nullptr;
    m_Order.m_vCalls.clear();
    m_Order.UpdateActions(0.1f, 3);
    EXPECT_EQ(m_Order.m_vCalls, (Calls{"B1", "S0"})) << "the steer finished; the throttle runs on";
    EXPECT_EQ(m_Order.GetLastSteerResult(), CAction::RESULT_FINISHED);
    EXPECT_EQ(m_Order.GetSteerAction(), nullptr);
    const int iSteerRuns = m_Steer.m_iRuns;
    m_Order.m_pNextThrottle = nullptr;
    m_Order.m_vCalls.clear();
    m_Order.UpdateActions(0.1f, 3);
    EXPECT_EQ(m_Order.m_vCalls, (Calls{"B1", "T2", "S2"})) << "the throttle's window ran out; the idle steer asks again";
    EXPECT_EQ(m_Order.GetLastThrottleResult(), CAction::RESULT_TIMED_OUT);
    EXPECT_EQ(m_Order.GetThrottleAction(), nullptr);
    EXPECT_EQ(m_Steer.m_iRuns, iSteerRuns);
}

// A channel outside the mask asks with 1, its answer ignored and its action neither run nor
// changed; back in the mask its old action runs again.
TEST_F(COrderFrameworkTest, ChannelOutsideTheMaskKeepsItsAction)
{
    m_Order.m_pNextSteer = &m_Steer;
    m_Order.m_pNextThrottle = &m_Throttle;
    m_Order.UpdateActions(0.02f, 1);
    EXPECT_EQ(m_Order.m_vCalls, (Calls{"B1", "T1", "S2"}));
    EXPECT_EQ(m_Order.GetThrottleAction(), nullptr) << "the answer of a channel outside the mask is ignored";
    m_Order.m_pNextThrottle = nullptr;
    m_Order.m_pNextSteer = &m_Throttle;
    m_Order.m_vCalls.clear();
    for (int i = 0; i < 3; ++i)
        m_Order.UpdateActions(0.02f, 6);
    EXPECT_EQ(m_Order.m_vCalls, (Calls{"B2", "T2", "S1", "B2", "T2", "S1", "B2", "T2", "S1"}));
    EXPECT_EQ(m_Order.GetSteerAction(), &m_Steer);
    EXPECT_EQ(m_Steer.m_iRuns, 0);
    m_Order.UpdateActions(0.02f, 1);
    EXPECT_EQ(m_Steer.m_iRuns, 1);
    EXPECT_EQ(m_Throttle.m_iRuns, 0);
    EXPECT_EQ(m_Order.GetSteerAction(), &m_Steer);
}

// The order types' names live with the orders; the pilot answers with the same.
TEST(COrderTypeTest, NamesOfSingleBitsOnly)
{
    EXPECT_STREQ(GetPlaneOrderTypeName(EPOT_ACE_ATTACK), "ACE_ATTACK");
    EXPECT_STREQ(GetPlaneOrderTypeName(EPOT_ATTACK | EPOT_EVADE), "UNKNOWN");
    EXPECT_STREQ(CAIPlaneController::GetOrderTypeName(EPOT_IMMELMANN), "IMMELMANN");
}

// The look-ahead: k / (inertia x rate) by the up axis' z, with memory, at most the cap; rates
// that give no turn look as far as the cap.
TEST(COrderGeometryTest, LookAheadTimeByAttitudeDangerAndCap)
{
    struct SCase
    {
        const char* m_szName;
        OrvexVector3f m_vUp;
        SLookAheadRates m_Rates;
        float m_fDanger, m_fPrevious, k, m_fCap, m_fTime;
    };
    const SCase aCases[] = {
        {"level, rates 1, capped", {0, 0, 1}, {1, 1, 1}, 0, 0, 10, 5, 5.0f},
        {"level, the pitch rate", {0, 0, 1}, {1, 4, 1}, 0, 0, 10, 5, 2.5f},
        {"on a wing tip, the yaw rate", {0, -1, 0}, {4, 1, 1}, 0, 0, 10, 5, 2.5f},
        {"inverted, the pitch rate", {0, 0, -1}, {1, 5, 2}, 0, 0, 10, 5, 1.0f},
        {"banked 45 degrees", {0, -0.70710678f, 0.70710678f}, {2, 6, 1}, 0, 0, 10, 5, 2.5f},
        {"with memory 0.5 and 0.2", {0, 0, 1}, {1, 5, 1}, 0.5f, 0.2f, 10, 5, 3.6f},
        {"with memory, capped", {0, 0, 1}, {1, 5, 1}, 1.0f, 1.0f, 10, 5, 5.0f},
        {"order's constant and cap", {0, 0, 1}, {1, 5, 1}, 0, 0, 40, 20, 8.0f},
        {"no steering factor", {0, 0, 1}, {1, 5, 0}, 0, 0, 10, 5, 5.0f},
        {"no turn rate", {0, 0, 1}, {1, 0, 3}, 0, 0, 10, 5, 5.0f},
    };
    for (const SCase& c : aCases)
    {
        SPlaneAttitude attitude;
        attitude.m_vUp = c.m_vUp;
        EXPECT_NEAR(GetLookAheadTimeWithMemory(attitude, c.m_Rates, c.m_fDanger, c.m_fPrevious, c.k, c.m_fCap), c.m_fTime,
                    1e-5f)
            << c.m_szName;
    }
    SPlaneAttitude level;
    level.m_vUp = OrvexVector3f(0, 0, 1);
    EXPECT_FLOAT_EQ(GetLookAheadTime(level, {1, 1, 1}), 5.0f);
    EXPECT_FLOAT_EQ(GetLookAheadTime(level, {1, 4, 1}), 2.5f);
}

// Ground ratio, throttle by danger (never a negative speed), random draws, side points, leads and
// the rotation around an axis.
TEST_F(COrderFrameworkTest, SharedGeometry)
{
    EXPECT_NEAR(GetGroundRatio(0.0f, 70.0f, 100.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(GetGroundRatio(0.0f, 140.0f, 100.0f), -1.0f, 1e-6f);
    EXPECT_NEAR(GetGroundRatio(-1.0f, 50.0f, 100.0f), 0.5f, 1e-6f) << "a dive raises the reference to H";
    EXPECT_NEAR(GetGroundRatio(0.5f, 0.0f, 100.0f), 1.0f, 1e-6f);

    struct SDanger
    {
        float m_fDanger, m_fSpeed;
    };
    for (const SDanger& c : {SDanger{0.0f, 120.0f}, SDanger{0.25f, 90.0f}, SDanger{1.0f, 0.0f}, SDanger{1.7f, 0.0f}})
    {
        EXPECT_EQ(SetThrottleByDanger(m_Set, 120.0f, c.m_fDanger), &m_Set.ReachSpeed());
        EXPECT_FLOAT_EQ(m_Set.ReachSpeed().GetTargetSpeed(), c.m_fSpeed) << c.m_fDanger;
    }

    MsvcSrand(1);
    const int iFirst = MsvcRand();
    const int iSecond = MsvcRand();
    MsvcSrand(1);
    EXPECT_EQ(RandomSide(), iFirst & 1);
    EXPECT_FLOAT_EQ(RandomDistance(100.0f, 50.0f), 100.0f + 50.0f * static_cast<float>(iSecond) / 32767.0f);

    SPlaneAttitude attitude = m_spPlane->Attitude();
    const OrvexVector3f vSide0 = GetSidePoint(attitude, 0);
    const OrvexVector3f vSide1 = GetSidePoint(attitude, 1);
    EXPECT_NEAR(vSide0.y, -1000.0f, 1e-3f);
    EXPECT_NEAR(vSide1.y, 1000.0f, 1e-3f);
    EXPECT_NEAR(vSide0.z, attitude.m_vPosition.z, 1e-3f);

    // A crossing target 1000 away at 100 units per second, a bullet of 500: 200 ahead of it.
    const OrvexVector3f vLead = ComputeLead(OrvexVector3f(0, 0, 0), OrvexVector3f(1000, 0, 0), OrvexVector3f(0, 1, 0),
                                            100.0f, 500.0f);
    EXPECT_NEAR(vLead.y, 200.0f, 1e-3f);
    EXPECT_NEAR(vLead.x, 0.0f, 1e-6f);
    const OrvexVector3f vNone = ComputeLead(OrvexVector3f(0, 0, 0), OrvexVector3f(1000, 0, 0), OrvexVector3f(0, 1, 0),
                                            100.0f, 0.0f);
    EXPECT_FLOAT_EQ(vNone.Length(), 0.0f);
    m_spPlane->SetSpeed(150.0f);
    const OrvexVector3f vPlaneLead = ComputeTargetLead(START + OrvexVector3f(0, -600, 800), *m_spPlane, 300.0f);
    EXPECT_NEAR(vPlaneLead.x, 500.0f, 1e-2f);
    GameObjectsTest::CPartsObject building(EOT_BUILDING);
    EXPECT_FLOAT_EQ(ComputeTargetLead(OrvexVector3f(0, 0, 0), building, 300.0f).Length(), 0.0f);

    const OrvexVector3f vTurned = RotateVectorAroundAxis(OrvexVector3f(1, 0, 0), OrvexVector3f(0, 0, 1), PI / 2);
    EXPECT_NEAR(vTurned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(vTurned.y, 1.0f, 1e-6f);
    EXPECT_NEAR(vTurned.z, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(vTurned.w, 1.0f);
    const OrvexVector3f vTilted = RotateVectorAroundAxis(OrvexVector3f(0, 2, 0), OrvexVector3f(1, 0, 0), -PI / 2);
    EXPECT_NEAR(vTilted.z, -2.0f, 1e-5f);
}
