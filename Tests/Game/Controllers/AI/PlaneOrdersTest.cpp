// The plane orders on simulated planes over flat ground at height 0: the attack's fire, break and
// pull-up thresholds, the kill order's fire rule, the kamikaze's captured course, the fly-to's
// arrival, the follow order's keep-clear distance, speed ramps and the two missions without danger
// checks, the loop figures' minimum heights, the simple evade's five seconds on the AI clock and
// the fly-back's modes. Where an order is run, the plane flies by what the actions write.
#include "Game/Controllers/AI/AIPlaneControllerTurnBack.h"
#include "Game/Controllers/AI/Orders_PP/AIClock.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/AerobaticOrders.h"
#include "Game/Controllers/AI/Orders_PP/AttackOrders.h"
#include "Game/Controllers/AI/Orders_PP/FlyToOrders.h"
#include "Game/Controllers/AI/Orders_PP/FollowOrder.h"
#include "Game/Controllers/AI/Orders_PP/OrderStatistics.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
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
// A turn-back layer that only holds a mission-area box.
class CBoxLayer : public CAIPlaneControllerTurnBack
{
public:
    bool IsFreeToFight() const override { return true; }
    void SetTurnBackEnabled(bool) override {}
    TFunctorArrayOneArg<bool>& GetTurnBackEvent() override { return m_Event; }
    TFunctorArrayOneArg<bool> m_Event{1};
};

// Own plane (flown through a recording cockpit) at 1000, nose along x, speed 100, with its action
// set; a target plane; flat ground at 0 with the collision tracers; the frame time 0.02 s.
class CPlaneOrdersTest : public CSimPlaneFixture
{
protected:
    void SetUp() override
    {
        m_spWorld = std::make_unique<COrderTestWorld>();
        m_fOldFrameTime = Session().m_frameTime;
        // The guns' bullets fly at 800 (the tracers' intercept divides by it).
        float(&afWeapon)[DIFFICULTIES_COUNT][CPhysicsData::WEAPON_VALUES_COUNT] =
            CGlobalData::GetInstance()->m_physicsData.m_afWeapons[EWT_MACHINEGUN];
        for (auto& afValues : afWeapon)
        {
            m_afOldBulletSpeeds.push_back(afValues[CPhysicsData::WV_BULLET_SPEED]);
            afValues[CPhysicsData::WV_BULLET_SPEED] = 800.0f;
        }
        Session().m_frameTime = ORDER_STEP;
        m_spPlane->SetPlaneState(EPS_FLYING);
        m_spPlane->SetSpeed(100.0f);
        m_Target.SetPlaneState(EPS_FLYING);
        m_Target.SetSpeed(100.0f);
        m_spSet = std::make_unique<CActionSet>(&m_Cockpit);
        CAIOrderCounter::Reset();
        MsvcSrand(11);
    }
    void TearDown() override
    {
        Session().m_frameTime = m_fOldFrameTime;
        float(&afWeapon)[DIFFICULTIES_COUNT][CPhysicsData::WEAPON_VALUES_COUNT] =
            CGlobalData::GetInstance()->m_physicsData.m_afWeapons[EWT_MACHINEGUN];
        for (size_t i = 0; i < m_afOldBulletSpeeds.size(); ++i)
            afWeapon[i][CPhysicsData::WV_BULLET_SPEED] = m_afOldBulletSpeeds[i];
        m_spWorld.reset();
    }
    static SGameSession& Session() { return CGlobalData::GetInstance()->m_session; }

    static void ExpectNear(const OrvexVector3f& a, const OrvexVector3f& b, float fTolerance, const std::string& sCase)
    {
        EXPECT_NEAR(a.x, b.x, fTolerance) << sCase;
        EXPECT_NEAR(a.y, b.y, fTolerance) << sCase;
        EXPECT_NEAR(a.z, b.z, fTolerance) << sCase;
    }

    std::unique_ptr<COrderTestWorld> m_spWorld;
    float m_fOldFrameTime = 0.0f;
    std::vector<float> m_afOldBulletSpeeds;
    CSimPlane m_Target;
    std::unique_ptr<CActionSet> m_spSet;
};
} // namespace

// --- Attack ------------------------------------------------------------------------------------

// The guns fire beyond 80 units while the target's closing speed plus the distance stays below
// 600: 80 ahead no, 81 yes; head-on at 700 no (-100 + 700 = 600), at 699 yes; a target off the
// nose does not draw fire.
TEST_F(CPlaneOrdersTest, AttackFiresByDistanceAndClosingSpeed)
{
    struct SCase
    {
        const char* m_szCase;
        float m_fDistance;
        OrvexVector3f m_vTargetForward;
        float m_fSide; // the target this far to the left
        bool m_bFire;
    };
    const SCase aCases[] = {
        {"same way at 80", 80.0f, OrvexVector3f(1.0f, 0.0f, 0.0f), 0.0f, false},
        {"same way at 81", 81.0f, OrvexVector3f(1.0f, 0.0f, 0.0f), 0.0f, true},
        {"head-on at 700", 700.0f, OrvexVector3f(-1.0f, 0.0f, 0.0f), 0.0f, false},
        {"head-on at 699", 699.0f, OrvexVector3f(-1.0f, 0.0f, 0.0f), 0.0f, true},
        {"same way at 300, 45 degrees off", 300.0f, OrvexVector3f(1.0f, 0.0f, 0.0f), 300.0f, false},
    };
    for (const SCase& c : aCases)
    {
        CAttackOrder_PP order(&m_Cockpit, m_spSet.get());
        m_Target.Place(START + OrvexVector3f(c.m_fDistance, c.m_fSide, 0.0f), c.m_vTargetForward);
        order.Init(&m_Target);
        order.SelectThrottleAction(COrder::SELECT_FINISHED); // measures the distance
        CAction* pButton = order.SelectButtonAction(COrder::SELECT_FINISHED);
        ASSERT_EQ(pButton, &m_spSet->Button()) << c.m_szCase;
        pButton->Execute(ORDER_STEP);
        EXPECT_EQ(m_Cockpit.m_iLastButton, 0) << c.m_szCase;
        EXPECT_EQ(m_Cockpit.m_bLastButtonState, c.m_bFire) << c.m_szCase;
    }
    EXPECT_EQ(CAIOrderCounter::Get().m_iBursts, 2) << "each fire a burst of its own order";
}

// From its start the attack's aim action aims at the target plane's live position: where the
// target moves before the attack's first look, the aim goes with it.
TEST_F(CPlaneOrdersTest, AnAttackAimsAtItsTargetsLivePositionFromItsStart)
{
    CAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    m_Target.Place(START + OrvexVector3f(500.0f, 0.0f, 0.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    order.Init(&m_Target);
    const OrvexVector3f* pAim = m_spSet->Aim().GetAimPoint();
    ASSERT_NE(pAim, nullptr);
    ExpectNear(*pAim, START + OrvexVector3f(500.0f, 0.0f, 0.0f), 1e-3f, "at the start");
    EXPECT_TRUE(m_spSet->Aim().IsLevelling());
    m_Target.Place(START + OrvexVector3f(300.0f, 200.0f, 50.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    m_Target.GetGlobalPosition(); // the frame reads the moved target's place
    ExpectNear(*m_spSet->Aim().GetAimPoint(), START + OrvexVector3f(300.0f, 200.0f, 50.0f), 1e-3f, "the target moved");
}

// Breaking to the target's side at 150 or less, chasing at 150.01; the side point lies 150 along
// the target's lateral axis; 99 above the ground the attack pulls up (level flag off), clearing the
// break-away flag; the steering waits for the distance of the same step.
TEST_F(CPlaneOrdersTest, AttackBreaksToTheSideAtOneFiftyAndPullsUpNearTheGround)
{
    struct SCase
    {
        const char* m_szCase;
        float m_fDistance;
        float m_fHeight;
        bool m_bSideBreak;
        bool m_bPullUp;
    };
    const SCase aCases[] = {
        {"150", 150.0f, 1000.0f, true, false},
        {"150.01", 150.01f, 1000.0f, false, false},
        {"99 above the ground", 400.0f, 99.0f, false, true},
        {"101 above the ground", 400.0f, 101.0f, false, false},
    };
    for (const SCase& c : aCases)
    {
        CAttackOrder_PP order(&m_Cockpit, m_spSet.get());
        const OrvexVector3f vOwn(0.0f, 0.0f, c.m_fHeight);
        m_spPlane->Place(vOwn);
        // Entities ignore moves below their threshold: from afar, so that 150.01 is not 150.
        m_Target.Place(OrvexVector3f(0.0f, 5000.0f, 0.0f));
        m_Target.Place(vOwn + OrvexVector3f(c.m_fDistance, 0.0f, 0.0f));
        order.Init(&m_Target);
        order.SelectButtonAction(COrder::SELECT_AGAIN);
        order.SelectThrottleAction(COrder::SELECT_FINISHED);
        CAction* pSteer = order.SelectSteerAction(COrder::SELECT_AGAIN);
        if (c.m_bPullUp)
        {
            ASSERT_EQ(pSteer, &m_spSet->Direction()) << c.m_szCase;
            ExpectNear(TargetOf(pSteer), vOwn + OrvexVector3f(0.0f, 0.0f, 1000.0f), 1e-3f, c.m_szCase);
            EXPECT_FALSE(m_spSet->Direction().IsLevelling()) << c.m_szCase;
            EXPECT_FALSE(order.IsBreakingAway()) << c.m_szCase;
        }
        else if (c.m_bSideBreak)
        {
            ASSERT_EQ(pSteer, &m_spSet->Direction()) << c.m_szCase;
            const SPlaneAttitude target = m_Target.Attitude();
            const float s = order.GetSide() == 0 ? 1.0f : -1.0f;
            ExpectNear(TargetOf(pSteer), target.m_vPosition + target.m_vLateral * (150.0f * s), 1e-3f, c.m_szCase);
            EXPECT_TRUE(m_spSet->Direction().IsLevelling()) << c.m_szCase;
        }
        else
        {
            EXPECT_EQ(pSteer, static_cast<CAction*>(&m_spSet->Aim())) << c.m_szCase << ": the aim with the target ahead";
        }
    }
    EXPECT_EQ(CAIOrderCounter::Get().m_iSideBreaks, 1);
}

// The throttle: the maximum speed with the aim on the target, for a target coming head-on within
// 1200 and to turn in on a target close behind the wing; the minimum speed otherwise.
TEST_F(CPlaneOrdersTest, AttackThrottleAsksForTheSpeedOfTheSituation)
{
    struct SCase
    {
        const char* m_szCase;
        OrvexVector3f m_vTarget; // from the plane
        OrvexVector3f m_vTargetForward;
        bool m_bMax;
    };
    const SCase aCases[] = {
        {"ahead, the same way", OrvexVector3f(300.0f, 0.0f, 0.0f), OrvexVector3f(1.0f, 0.0f, 0.0f), true},
        {"behind within 1200", OrvexVector3f(-300.0f, 0.0f, 0.0f), OrvexVector3f(1.0f, 0.0f, 0.0f), true},
        {"behind beyond 1200", OrvexVector3f(-1300.0f, 0.0f, 0.0f), OrvexVector3f(1.0f, 0.0f, 0.0f), false},
        {"behind the wing within 600", OrvexVector3f(-50.0f, 500.0f, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f), true},
        {"behind the wing beyond 600", OrvexVector3f(-50.0f, 700.0f, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f), false},
    };
    for (const SCase& c : aCases)
    {
        CAttackOrder_PP order(&m_Cockpit, m_spSet.get());
        m_Target.Place(START + c.m_vTarget, c.m_vTargetForward);
        order.Init(&m_Target);
        order.SelectButtonAction(COrder::SELECT_AGAIN); // the aim cosine
        EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->ReachSpeed()));
        EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), c.m_bMax ? 150.0f : 50.0f) << c.m_szCase;
    }
}

// Both planes pitching hard with this plane's nose up set the break-away flag: full speed whatever
// the geometry, until a pull-up clears it.
TEST_F(CPlaneOrdersTest, TheBreakAwayFlagHoldsFullSpeedUntilAPullUp)
{
    CAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    m_spPlane->Place(START, OrvexVector3f(1.0f, 0.0f, 0.2f));
    m_Target.Place(START + OrvexVector3f(400.0f, 0.0f, 0.0f));
    order.Init(&m_Target);
    struct SCase
    {
        float m_fOwnRate;
        float m_fTargetRate;
        bool m_bBreakAway;
    };
    const SCase aCases[] = {{0.89f, 1.0f, false}, {1.0f, 0.89f, false}, {-0.95f, 0.95f, true}};
    for (const SCase& c : aCases)
    {
        m_spPlane->SetRates(OrvexVector3f(0.0f, c.m_fOwnRate, 0.0f));
        m_Target.SetRates(OrvexVector3f(0.0f, c.m_fTargetRate, 0.0f));
        order.SelectButtonAction(COrder::SELECT_AGAIN);
        order.SelectThrottleAction(COrder::SELECT_FINISHED);
        order.SelectSteerAction(COrder::SELECT_AGAIN);
        EXPECT_EQ(order.IsBreakingAway(), c.m_bBreakAway) << c.m_fOwnRate << " " << c.m_fTargetRate;
    }
    // Far behind and flying away: the minimum speed, but for the flag.
    m_Target.Place(START + OrvexVector3f(-700.0f, 0.0f, 0.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f));
    order.SelectButtonAction(COrder::SELECT_AGAIN);
    order.SelectThrottleAction(COrder::SELECT_FINISHED);
    EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), 150.0f);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 99.0f));
    order.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_FALSE(order.IsBreakingAway());
    m_spPlane->Place(START);
    order.SelectThrottleAction(COrder::SELECT_FINISHED);
    EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), 50.0f);
}

// The obstacle probe runs on a window's end (and with the channel outside the mask), not on a
// finished action; the pull-up goes on for one more re-evaluation after the danger cleared.
TEST_F(CPlaneOrdersTest, AttackRemembersTheLastDangerForOneMoreStep)
{
    CAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    m_Target.Place(START + OrvexVector3f(3000.0f, 0.0f, 0.0f));
    order.Init(&m_Target);
    // Diving at 120 above the ground: T = 1.7 / 0.7 / 4.5 + 1, about 1.54 s or 154 units.
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 120.0f), OrvexVector3f(0.0f, 0.0f, -1.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(order.GetAttackLookAhead(0.0f), 1.7f / 0.7f / 4.5f + 1.0f, 1e-5f);
    order.SelectThrottleAction(COrder::SELECT_FINISHED);
    EXPECT_FLOAT_EQ(order.GetDanger(), 0.0f) << "no probe on a finished action";
    EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_OUTSIDE_MASK), nullptr) << "probed, the channel kept";
    const float fDanger = order.GetDanger();
    EXPECT_NEAR(fDanger, (154.0f - 120.0f) / 154.0f, 0.01f);
    m_spPlane->Place(START);
    order.SelectThrottleAction(COrder::SELECT_AGAIN);
    EXPECT_FLOAT_EQ(order.GetDanger(), 0.0f);
    EXPECT_FLOAT_EQ(order.GetPreviousDanger(), fDanger);
    ExpectNear(TargetOf(order.SelectSteerAction(COrder::SELECT_AGAIN)), START + OrvexVector3f(0.0f, 0.0f, 1000.0f), 1e-3f,
               "still pulling up");
    order.SelectThrottleAction(COrder::SELECT_AGAIN);
    EXPECT_NE(order.SelectSteerAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&m_spSet->Direction()));
}

// Below the terrain's lowest AI altitude the attack climbs (level flag on); at it, it attacks.
TEST_F(CPlaneOrdersTest, AttackClimbsBelowTheCombatFloor)
{
    const int32_t iOldTerrain = Session().m_currentTerrain;
    Session().m_currentTerrain = 0;
    STerrainDesc* pDesc = CGlobalData::GetInstance()->m_gameData.GetTerrainDesc(0);
    ASSERT_NE(pDesc, nullptr);
    const float fOldFloor = pDesc->m_fLowestAIAltitude;
    pDesc->m_fLowestAIAltitude = 600.0f;
    for (float fHeight : {599.0f, 600.0f})
    {
        CAttackOrder_PP order(&m_Cockpit, m_spSet.get());
        const OrvexVector3f vOwn(0.0f, 0.0f, fHeight);
        m_spPlane->Place(vOwn);
        m_Target.Place(vOwn + OrvexVector3f(400.0f, 0.0f, 0.0f));
        order.Init(&m_Target);
        order.SelectButtonAction(COrder::SELECT_AGAIN);
        order.SelectThrottleAction(COrder::SELECT_FINISHED);
        CAction* pSteer = order.SelectSteerAction(COrder::SELECT_AGAIN);
        if (fHeight < 600.0f)
        {
            ExpectNear(TargetOf(pSteer), vOwn + OrvexVector3f(0.0f, 0.0f, 1000.0f), 1e-3f, "below the floor");
            EXPECT_TRUE(m_spSet->Direction().IsLevelling());
        }
        else
        {
            EXPECT_EQ(pSteer, static_cast<CAction*>(&m_spSet->Aim()));
        }
    }
    pDesc->m_fLowestAIAltitude = fOldFloor;
    Session().m_currentTerrain = iOldTerrain;
}

// The side is drawn again after 20 s of steering; side 1 breaks to the other side of the target.
TEST_F(CPlaneOrdersTest, AttackBreaksToEitherSideByTheDrawnSide)
{
    CAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    m_Target.Place(START + OrvexVector3f(100.0f, 0.0f, 0.0f));
    order.Init(&m_Target);
    order.SelectThrottleAction(COrder::SELECT_FINISHED);
    int iSteps = 0;
    while (order.GetSide() == 0 && iSteps < 100000)
    {
        order.SelectSteerAction(COrder::SELECT_AGAIN);
        ++iSteps;
    }
    ASSERT_EQ(order.GetSide(), 1);
    EXPECT_GT(static_cast<float>(iSteps) * ORDER_STEP, 20.0f) << "not before 20 s";
    const SPlaneAttitude target = m_Target.Attitude();
    ExpectNear(TargetOf(order.SelectSteerAction(COrder::SELECT_AGAIN)), target.m_vPosition - target.m_vLateral * 150.0f,
               1e-3f, "side 1");
}

// The state: 0 before a throttle selection measured a distance, 2 within 300, 0 beyond, 1 at once
// once the target is destroyed (whatever the distance) or disabled.
TEST_F(CPlaneOrdersTest, AttackStateFollowsTheDistanceAndTheTargetsEnd)
{
    CAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    m_Target.Place(START + OrvexVector3f(200.0f, 0.0f, 0.0f));
    order.Init(&m_Target);
    EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING) << "no distance yet";
    order.SelectThrottleAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(order.GetState(), COrder::STATE_SIGNAL);
    m_Target.Place(START + OrvexVector3f(300.0f, 0.0f, 0.0f));
    order.SelectThrottleAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
    m_Target.GetDesc().m_bEnabled = false;
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
    m_Target.GetDesc().m_bEnabled = true;
    m_Target.SetDestroyed(true);
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
}

// An attacker behind a slower target closes in, fires bursts and breaks away to the target's side
// once it is within 150.
TEST_F(CPlaneOrdersTest, AnAttackFlownBehindASlowerTargetFiresAndBreaksAway)
{
    CAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    m_spPlane->SetSpeed(120.0f);
    m_Target.SetSpeed(60.0f);
    m_Target.Place(START + OrvexVector3f(500.0f, 30.0f, 0.0f));
    order.Init(&m_Target);
    for (float t = 0.0f; t < 20.0f && CAIOrderCounter::Get().m_iSideBreaks == 0; t += ORDER_STEP)
    {
        order.UpdateActions(ORDER_STEP, 7);
        m_Cockpit.Fly(ORDER_STEP);
        const SPlaneAttitude target = m_Target.Attitude();
        m_Target.Place(target.m_vPosition + target.m_vForward * (60.0f * ORDER_STEP), target.m_vForward);
    }
    EXPECT_GE(CAIOrderCounter::Get().m_iBursts, 1);
    EXPECT_EQ(CAIOrderCounter::Get().m_iSideBreaks, 1);
    EXPECT_LE(order.GetDistance(), 150.0f);
}

// --- Kill and kamikaze -------------------------------------------------------------------------

// The kill order fires at the aim point it is given by the attack's rule with 800: aim cosine
// 0.96, distance 100, target speed 200 and target-course cosine 0.5 fire (100 + 100 < 800); 79
// away or an aim cosine of 0.95 do not (both tests are strict).
TEST_F(CPlaneOrdersTest, KillOrderFiresAtItsAimPointWithinEightHundred)
{
    struct SCase
    {
        const char* m_szCase;
        float m_fDistance;
        float m_fAimCosine;
        bool m_bFire;
    };
    const SCase aCases[] = {
        {"cos 0.96 at 100", 100.0f, 0.96f, true},
        {"cos 0.96 at 79", 79.0f, 0.96f, false},
        {"cos 0.95 at 100", 100.0f, 0.95f, false},
        {"cos 0.96 at 700", 700.0f, 0.96f, false}, // 200 x 0.5 + 700 = 800
        {"cos 0.96 at 699", 699.0f, 0.96f, true},
    };
    m_Target.SetSpeed(200.0f);
    for (const SCase& c : aCases)
    {
        CKillOrder_PP order(&m_Cockpit, m_spSet.get());
        // The target course 60 degrees off the line of sight: cosine 0.5.
        m_Target.Place(START + OrvexVector3f(c.m_fDistance, 0.0f, 0.0f), OrvexVector3f(0.5f, 0.8660254f, 0.0f));
        order.Init(&m_Target);
        const float s = std::sqrt(1.0f - c.m_fAimCosine * c.m_fAimCosine);
        order.SetAimPoint(START.x + 100.0f * c.m_fAimCosine, START.y + 100.0f * s, START.z, 1.0f);
        order.SelectThrottleAction(COrder::SELECT_FINISHED);
        EXPECT_NEAR(order.GetTargetCourseCosine(), 0.5f, 1e-5f) << c.m_szCase;
        order.SelectButtonAction(COrder::SELECT_FINISHED)->Execute(ORDER_STEP);
        EXPECT_LE(order.GetAimCosine(), c.m_fAimCosine) << c.m_szCase;
        EXPECT_EQ(m_Cockpit.m_bLastButtonState, c.m_bFire) << c.m_szCase;
        EXPECT_EQ(m_Cockpit.m_iLastButton, 0) << c.m_szCase << ": the guns";
        EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&m_spSet->AceAim()));
        EXPECT_TRUE(m_spSet->AceAim().IsLevelling());
        EXPECT_EQ(m_spSet->AceAim().GetAimPoint(), &order.GetAimPoint());
        EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING) << "never ends by itself";
    }
}

// The kamikaze dives at where the target was when the order was given: at 601 it steers at that
// position, at 600 at the lead point (taken along the captured course) 5 above; the target's
// later moves change nothing; it never fires; it signals 2 once its own plane is destroyed.
TEST_F(CPlaneOrdersTest, KamikazeFliesAtTheCapturedPositionAndLeadsAlongTheCapturedCourse)
{
    struct SCase
    {
        float m_fDistance;
        bool m_bLead;
    };
    const SCase aCases[] = {{601.0f, false}, {600.0f, true}, {2000.0f, false}};
    for (const SCase& c : aCases)
    {
        CKamikazeOrder_PP order(&m_Cockpit, m_spSet.get());
        const OrvexVector3f vCaptured = START + OrvexVector3f(c.m_fDistance, 0.0f, 0.0f);
        m_Target.Place(vCaptured, OrvexVector3f(0.0f, 1.0f, 0.0f));
        order.Init(&m_Target);
        m_Target.Place(START + OrvexVector3f(0.0f, 3000.0f, 500.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f));
        order.SelectButtonAction(COrder::SELECT_AGAIN)->Execute(ORDER_STEP);
        EXPECT_FALSE(m_Cockpit.m_bLastButtonState);
        order.SelectThrottleAction(COrder::SELECT_FINISHED);
        EXPECT_FLOAT_EQ(order.GetDistance(), c.m_fDistance);
        const OrvexVector3f vLead = vCaptured + OrvexVector3f(0.0f, 0.4f * c.m_fDistance, 0.0f);
        ExpectNear(order.GetLeadPoint(), vLead, 1e-2f, "the lead along the captured course");
        const OrvexVector3f vExpected = c.m_bLead ? vLead + OrvexVector3f(0.0f, 0.0f, 5.0f) : vCaptured;
        ExpectNear(TargetOf(order.SelectSteerAction(COrder::SELECT_AGAIN)), vExpected, 1e-2f,
                   std::to_string(c.m_fDistance));
        EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
    }
    CKamikazeOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&m_Target);
    m_spPlane->SetDestroyed(true);
    EXPECT_EQ(order.GetState(), COrder::STATE_SIGNAL);
    EXPECT_EQ(CAIOrderCounter::Get().m_iKamikazes, 4);
}

// The kamikaze probes with memory and a look-ahead of 10 / (inertia x rate), capped at 5 s, dropped
// by 50: diving at 400 the ground lies beyond the look-ahead (3.17 s, 317 units), at 300 it does not;
// the climb-out point then lies 10 / (danger + 0.00001) / (previous danger + 0.00001) above the plane.
TEST_F(CPlaneOrdersTest, KamikazeClimbsOutOfDangerByItsFormula)
{
    CKamikazeOrder_PP order(&m_Cockpit, m_spSet.get());
    m_Target.Place(START + OrvexVector3f(3000.0f, 0.0f, 0.0f));
    order.Init(&m_Target);
    const OrvexVector3f vDown(0.0f, 0.0f, -1.0f);
    const OrvexVector3f vUp(1.0f, 0.0f, 0.0f);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 400.0f), vDown, vUp);
    order.SelectThrottleAction(COrder::SELECT_AGAIN);
    EXPECT_FLOAT_EQ(order.GetDanger(), 0.0f) << "the ground beyond the look-ahead";
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 300.0f), vDown, vUp);
    order.SelectThrottleAction(COrder::SELECT_FINISHED);
    EXPECT_FLOAT_EQ(order.GetDanger(), 0.0f) << "no probe on a finished action";
    order.SelectThrottleAction(COrder::SELECT_AGAIN);
    const float d = order.GetDanger();
    ASSERT_GT(d, 0.0f);
    EXPECT_FLOAT_EQ(order.GetPreviousDanger(), 0.0f);
    const float h = 10.0f / (d + 0.00001f) / 0.00001f;
    const OrvexVector3f vTarget = TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED));
    EXPECT_NEAR(vTarget.z - 300.0f, h, h * 1e-5f);
    EXPECT_GT(vTarget.z, 1.0e6f);
    // Clear again: the danger of the step before still climbs out.
    m_spPlane->Place(START);
    order.SelectThrottleAction(COrder::SELECT_AGAIN);
    EXPECT_FLOAT_EQ(order.GetPreviousDanger(), d);
    EXPECT_GT(TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED)).z, 1.0e6f);
}

// --- Fly-to ------------------------------------------------------------------------------------

// A point 44 away (squared 1936) is reached at the next steer re-evaluation: the do-nothing action
// and state 1; 45 away (2025) is not. The attack fly-to never arrives, even at the point.
TEST_F(CPlaneOrdersTest, FlyToArrivesBelowSquaredTwoThousandAndTheAttackTwinNever)
{
    struct SCase
    {
        float m_fDistance;
        bool m_bAttack;
        bool m_bArrived;
    };
    const SCase aCases[] = {{44.0f, false, true}, {45.0f, false, false}, {0.0f, false, true},
                            {44.0f, true, false}, {0.0f, true, false}};
    for (const SCase& c : aCases)
    {
        std::unique_ptr<CFlyToOrderBase> spOrder;
        if (c.m_bAttack)
            spOrder = std::make_unique<CAttackFlyToOrder_PP>(&m_Cockpit, m_spSet.get());
        else
            spOrder = std::make_unique<CFlyToOrder_PP>(&m_Cockpit, m_spSet.get());
        const OrvexVector3f p = START + OrvexVector3f(0.0f, c.m_fDistance, 0.0f);
        spOrder->Init(p.x, p.y, p.z, 1.0f, 100.0f, true);
        CAction* pSteer = spOrder->SelectSteerAction(COrder::SELECT_AGAIN);
        const std::string sCase = std::to_string(c.m_fDistance) + (c.m_bAttack ? " attack" : "");
        EXPECT_EQ(spOrder->GetState(), c.m_bArrived ? COrder::STATE_FINISHED : COrder::STATE_RUNNING) << sCase;
        if (c.m_bArrived)
        {
            EXPECT_EQ(pSteer, &m_spSet->DoNothing()) << sCase;
        }
        else if (c.m_bAttack)
        {
            EXPECT_EQ(pSteer, static_cast<CAction*>(&m_spSet->Direction())) << sCase;
        }
        else
        {
            EXPECT_EQ(pSteer, static_cast<CAction*>(&m_spSet->SoftDirection())) << sCase;
        }
    }
    EXPECT_EQ(CAIOrderCounter::Get().m_iFlyTos, 3) << "the attack twin is not counted";
    EXPECT_EQ(CAIOrderCounter::Get().m_iArrivals, 2);
}

// Below 60 above the ground the fly-to climbs straight up with the level flag off; a new point is
// passed to the steer action only when the previous one finished or a new point came; the
// throttle reaches the wanted speed and then keeps it.
TEST_F(CPlaneOrdersTest, FlyToClimbsOffTheGroundAndReAimsOnlyOnANewPointOrAFinishedAction)
{
    CFlyToOrder_PP order(&m_Cockpit, m_spSet.get());
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 59.0f));
    order.Init(3000.0f, 0.0f, 500.0f, 1.0f, 100.0f, true);
    CAction* pSteer = order.SelectSteerAction(COrder::SELECT_AGAIN);
    ExpectNear(TargetOf(pSteer), OrvexVector3f(0.0f, 0.0f, 1059.0f), 1e-3f, "59 above the ground");
    EXPECT_FALSE(m_spSet->Direction().IsLevelling());

    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 61.0f));
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&m_spSet->SoftDirection()));
    EXPECT_FALSE(order.IsNewTargetPending());

    m_spPlane->Place(START);
    EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->KeepSpeed()))
        << "at the wanted speed";
    m_spPlane->SetSpeed(80.0f);
    EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->ReachSpeed()));
    EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), 100.0f);
}

// An obstacle ahead (the ground while diving) makes the fly-to climb straight up with its level
// flag and ask for the wanted speed plus danger x minimum speed; once clear it holds its heading
// for the look-ahead time (10 / (inertia x pitch rate) level) and re-aims at the point after.
// The guns stay released.
TEST_F(CPlaneOrdersTest, FlyToClimbsFromAnObstacleThenHoldsItsHeadingForTheLookAhead)
{
    CFlyToOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(3000.0f, 0.0f, 1000.0f, 1.0f, 100.0f, false);
    EXPECT_FLOAT_EQ(order.GetLookAheadTime(), 2.0f);
    order.SelectButtonAction(COrder::SELECT_AGAIN)->Execute(ORDER_STEP);
    EXPECT_EQ(m_Cockpit.m_iLastButton, 0);
    EXPECT_FALSE(m_Cockpit.m_bLastButtonState);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 200.0f), OrvexVector3f(1.0f, 0.0f, -1.0f));
    CAction* pSteer = order.SelectSteerAction(COrder::SELECT_AGAIN);
    ASSERT_GT(order.GetDanger(), 0.0f);
    EXPECT_TRUE(order.IsClimbing());
    ExpectNear(TargetOf(pSteer), OrvexVector3f(0.0f, 0.0f, 1200.0f), 1e-3f, "climbing");
    EXPECT_FALSE(m_spSet->Direction().IsLevelling()) << "the order's level flag";
    order.SelectThrottleAction(COrder::SELECT_FINISHED);
    EXPECT_NEAR(m_spSet->ReachSpeed().GetTargetSpeed(), 100.0f + order.GetDanger() * 50.0f, 1e-3f);
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->SoftDirection()))
        << "the point not yet passed on wins over the climb";
    EXPECT_TRUE(order.IsClimbing());

    m_spPlane->Place(START);
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&m_spSet->KeepDirection()));
    EXPECT_FALSE(order.IsClimbing());
    EXPECT_NEAR(order.GetLookAheadTime(), 10.0f / 4.5f, 1e-4f);
    EXPECT_NEAR(m_spSet->KeepDirection().GetTimeLeft(), 10.0f / 4.5f, 1e-4f);
    EXPECT_EQ(order.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->SoftDirection()));
    order.SelectThrottleAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->KeepSpeed()));
    EXPECT_FLOAT_EQ(m_spSet->KeepSpeed().GetTimeLeft(), 100.0f);
}

// A fly-to flown to a point 1500 away arrives and reports finished.
TEST_F(CPlaneOrdersTest, AFlyToFlownToAPointArrives)
{
    CFlyToOrder_PP order(&m_Cockpit, m_spSet.get());
    const OrvexVector3f p = START + OrvexVector3f(1000.0f, 1000.0f, 100.0f);
    order.Init(p.x, p.y, p.z, 1.0f, 100.0f, true);
    EXPECT_GT(RunOrderUntilState(order, m_Cockpit, COrder::STATE_FINISHED, 60.0f), 0.0f);
    EXPECT_LT((m_spPlane->GetGlobalPosition() - p).Length(), 45.0f);
}

// --- Follow ------------------------------------------------------------------------------------

// Script paths compare without regard to separator or letter case; the two named missions take no
// danger measures, whatever the form of their script's path.
TEST_F(CPlaneOrdersTest, TheMissionsWithoutDangerChecksAreFoundInAnySeparatorAndCase)
{
    struct SCase
    {
        const char* m_szScript;
        bool m_bWithoutChecks;
    };
    const SCase aCases[] = {
        {"Scripts\\Britain_MS_03.lua", true}, {"Scripts/Britain_MS_03.lua", true},
        {"scripts/britain_ms_03.lua", true},  {"SCRIPTS\\RUSSIA_MS_05.LUA", true},
        {"Scripts\\Britain_MS_00.lua", false}, {"Scripts\\Britain_MS_03.lua.bak", false},
        {"Britain_MS_03.lua", false},          {"", false},
    };
    STerrainInfo terrain;
    Session().m_pTerrainInfo = &terrain;
    for (const SCase& c : aCases)
    {
        terrain.m_sMissionScript = c.m_szScript;
        CFollowOrder_PP order(&m_Cockpit, m_spSet.get());
        EXPECT_EQ(order.IsWithoutDangerChecks(), c.m_bWithoutChecks) << c.m_szScript;
    }
    Session().m_pTerrainInfo = nullptr;
    EXPECT_FALSE(CFollowOrder_PP(&m_Cockpit, m_spSet.get()).IsWithoutDangerChecks()) << "no mission";
    EXPECT_FALSE(IsSameScriptPath(nullptr, "a"));
    EXPECT_TRUE(IsSameScriptPath("a/B", "A\\b"));
}

// Following low over the ground: in an ordinary mission the follower climbs away from the ground
// (its danger grows), in a mission without danger checks it never measures and keeps following.
TEST_F(CPlaneOrdersTest, FollowersClimbFromTheGroundExceptInTheNamedMissions)
{
    STerrainInfo terrain;
    Session().m_pTerrainInfo = &terrain;
    for (const char* szScript : {"Scripts\\Britain_MS_00.lua", "scripts/russia_ms_05.lua"})
    {
        terrain.m_sMissionScript = szScript;
        CFollowOrder_PP order(&m_Cockpit, m_spSet.get());
        // The leader 35 lower: the reference height is 40 - 5 + 6 = 41, so 40 above the ground is low.
        m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 40.0f));
        m_Target.Place(OrvexVector3f(500.0f, 0.0f, 5.0f));
        order.Init(&m_Target, 50.0f, 200.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        for (int i = 0; i < 2; ++i)
            order.SelectSteerAction(COrder::SELECT_AGAIN); // the obstacle, then the ground measure
        const bool bChecks = !order.IsWithoutDangerChecks();
        EXPECT_EQ(order.GetDanger() > 0.0f, bChecks) << szScript;
        order.SelectThrottleAction(COrder::SELECT_FINISHED);
        const OrvexVector3f vTarget = TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED));
        ExpectNear(vTarget, bChecks ? OrvexVector3f(0.0f, 0.0f, 1040.0f) : m_Target.GetGlobalPosition(), 1e-3f,
                   szScript);
    }
}

// With an offset behind an AI plane the ground is not watched: every re-evaluation takes the
// obstacle measure, so a follower low over the ground does not climb for it. A reference height of
// 0 (the follower 6 above its leader, flying level) measures no ground danger. The look-ahead of
// the obstacle measure is 10 / (inertia x pitch rate) for a level plane.
TEST_F(CPlaneOrdersTest, FollowerWatchesTheGroundOnlyWhereItShould)
{
    struct SCase
    {
        const char* m_szCase;
        float m_fOffsetX;
        float m_fLeaderZ;
        bool m_bDanger;
    };
    // 60 above the ground the obstacle probe (222 ahead, 50 down) finds nothing; the ground
    // measure's reference height is 60 - leader's height + 6.
    const SCase aCases[] = {{"no offset, leader 58 lower", 0.0f, 2.0f, true},
                            {"offset, leader 58 lower", -100.0f, 2.0f, false},
                            {"no offset, leader 6 higher", 0.0f, 66.0f, false}};
    for (const SCase& c : aCases)
    {
        CFollowOrder_PP order(&m_Cockpit, m_spSet.get());
        m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 60.0f));
        m_Target.Place(OrvexVector3f(500.0f, 0.0f, c.m_fLeaderZ));
        order.Init(&m_Target, 50.0f, 200.0f, c.m_fOffsetX, 0.0f, 0.0f, 1.0f);
        for (int i = 0; i < 4; ++i)
            order.SelectSteerAction(COrder::SELECT_AGAIN);
        EXPECT_EQ(order.GetDanger() > 0.0f, c.m_bDanger) << c.m_szCase;
        EXPECT_TRUE(std::isfinite(order.GetGroundMeasure())) << c.m_szCase;
        EXPECT_NEAR(order.GetLookAheadTime(), 10.0f / 4.5f, 1e-4f) << c.m_szCase;
        if (c.m_bDanger)
        {
            order.SelectThrottleAction(COrder::SELECT_FINISHED);
            EXPECT_NEAR(m_spSet->ReachSpeed().GetTargetSpeed(), 100.0f + order.GetDanger() * 50.0f, 1e-3f);
        }
    }
}

// Near its follow point but off its heading the follower flies parallel to its leader; behind a
// leader on the ground it circles 100 above it (flying straight on within 500) at the mid speed
// once close. A bomber needs the sharper alignment 0.95, a fighter 0.6.
TEST_F(CPlaneOrdersTest, FollowerFliesParallelNearItsPointAndCirclesALeaderOnTheGround)
{
    CFollowOrder_PP order(&m_Cockpit, m_spSet.get());
    EXPECT_FLOAT_EQ(order.GetAlignmentLimit(), 0.6f);
    // The leader 100 to the left, flying along y: the follow point lies 90 degrees off the nose.
    m_Target.Place(START + OrvexVector3f(0.0f, 100.0f, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f));
    order.Init(&m_Target, 50.0f, 200.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    order.SelectThrottleAction(COrder::SELECT_FINISHED);
    ExpectNear(TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED)), START + OrvexVector3f(0.0f, 100.0f, 0.0f),
               1e-3f, "parallel: 100 along the leader's nose");

    m_Target.SetPlaneState(EPS_LANDED);
    m_Target.Place(OrvexVector3f(2000.0f, 0.0f, 0.0f));
    order.SelectThrottleAction(COrder::SELECT_FINISHED);
    ExpectNear(TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED)), OrvexVector3f(2000.0f, 0.0f, 100.0f), 1e-3f,
               "100 above the landed leader");
    m_Target.Place(START + OrvexVector3f(300.0f, 0.0f, -300.0f));
    order.SelectThrottleAction(COrder::SELECT_FINISHED);
    EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), 100.0f) << "the mid speed";
    m_spPlane->Place(START, OrvexVector3f(1.0f, 0.0f, -0.5f));
    ExpectNear(TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED)),
               START + OrvexVector3f(1.0f / std::sqrt(1.25f), 0.0f, 0.0f) * 1000.0f, 1e-2f, "straight on, level");

    CSimPlane bomber(9);
    CSimCockpit bomberCockpit(bomber);
    CActionSet bomberSet(&bomberCockpit);
    EXPECT_FLOAT_EQ(CFollowOrder_PP(&bomberCockpit, &bomberSet).GetAlignmentLimit(), 0.95f);
}

// A follower 49 from a flying leader turns straight away from it, at 51 it steers at the follow
// point (the leader itself without an offset). With an offset the point lies in the leader's
// heading frame: forward, horizontal left, world up.
TEST_F(CPlaneOrdersTest, FollowerKeepsClearWithinFiftyAndOtherwiseSteersAtTheFollowPoint)
{
    for (float fDistance : {49.0f, 51.0f})
    {
        CFollowOrder_PP order(&m_Cockpit, m_spSet.get());
        m_Target.Place(START + OrvexVector3f(fDistance, 0.0f, 0.0f));
        order.Init(&m_Target, 50.0f, 200.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_TRUE(order.IsWatchingGround()) << "no offset";
        order.SelectThrottleAction(COrder::SELECT_FINISHED);
        const OrvexVector3f vExpected = fDistance < 50.0f ? START - OrvexVector3f(fDistance, 0.0f, 0.0f)
                                                          : m_Target.GetGlobalPosition();
        ExpectNear(TargetOf(order.SelectSteerAction(COrder::SELECT_FINISHED)), vExpected, 1e-3f,
                   std::to_string(fDistance));
        EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
    }
    CFollowOrder_PP order(&m_Cockpit, m_spSet.get());
    m_Target.Place(OrvexVector3f(1000.0f, 500.0f, 800.0f), OrvexVector3f(0.0f, 1.0f, 0.0f));
    order.Init(&m_Target, 50.0f, 200.0f, -100.0f, 30.0f, 20.0f, 1.0f);
    EXPECT_FALSE(order.IsWatchingGround()) << "behind an AI plane with an offset";
    ExpectNear(order.GetFollowPoint(), OrvexVector3f(1000.0f - 30.0f, 500.0f - 100.0f, 820.0f), 1e-3f,
               "100 behind, 30 to the leader's left, 20 up");
}

// The speed ramps in squared distance: below the inner radius from the minimum speed up to the
// leader's speed x heading cosine, at the inner radius that speed, at the outer radius and beyond
// the maximum; a heading more than about 26 degrees off the point asks for the minimum speed.
TEST_F(CPlaneOrdersTest, FollowerSpeedRampsInSquaredDistance)
{
    const float fMin = 50.0f;
    const float fMax = 150.0f;
    const float fLeader = 90.0f;
    struct SCase
    {
        float m_fDistance;
        float m_fSide;
        float m_fSpeed;
    };
    const SCase aCases[] = {
        {100.0f, 0.0f, fLeader},
        {400.0f, 0.0f, fMax},
        {500.0f, 0.0f, fMax},
        {50.0f, 0.0f, 50.0f * 50.0f / (100.0f * 100.0f) * (fLeader - fMin) + fMin},
        {250.0f, 0.0f, (1.0f - std::pow(0.35f - 1.0f, 8.0f)) * (fMax - fLeader) + fLeader}, // j = 0.35 - 1
        {300.0f, 200.0f, fMin}, // heading cosine 0.83
    };
    m_Target.SetSpeed(fLeader);
    for (const SCase& c : aCases)
    {
        CFollowOrder_PP order(&m_Cockpit, m_spSet.get());
        const float fAlong = std::sqrt(c.m_fDistance * c.m_fDistance - c.m_fSide * c.m_fSide);
        m_Target.Place(START + OrvexVector3f(fAlong, c.m_fSide, 0.0f));
        order.Init(&m_Target, 100.0f, 400.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(order.SelectThrottleAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->ReachSpeed()));
        EXPECT_NEAR(m_spSet->ReachSpeed().GetTargetSpeed(), c.m_fSpeed, 1e-2f) << c.m_fDistance;
    }
}

// While its pilot does not evade, a member of the plane's group 25 from the point 40 ahead slows it
// to its minimum speed, the followed plane too; the plane itself (40 from that point) never does.
TEST_F(CPlaneOrdersTest, FollowerSlowsBehindAGroupMemberButNotForItself)
{
    CInteractiveObjectsGroup group(nullptr);
    group.AddObject(m_spPlane.get(), true);
    group.AddObject(&m_Target, true);
    m_spPlane->SetGroup(&group);
    bool bEvading = false;
    CFollowOrder_PP order(&m_Cockpit, m_spSet.get());
    order.SetEvadeQuery([&bEvading]() { return bEvading; });
    struct SCase
    {
        float m_fAhead;
        bool m_bEvade;
        bool m_bSlow;
    };
    const SCase aCases[] = {{65.0f, false, true}, {65.0f, true, false}, {75.0f, false, false}};
    for (const SCase& c : aCases)
    {
        bEvading = c.m_bEvade;
        m_Target.Place(START + OrvexVector3f(c.m_fAhead, 0.0f, 0.0f));
        order.Init(&m_Target, 10.0f, 20.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        order.SelectThrottleAction(COrder::SELECT_FINISHED);
        EXPECT_EQ(m_spSet->ReachSpeed().GetTargetSpeed() == 50.0f, c.m_bSlow) << c.m_fAhead << " " << c.m_bEvade;
    }
    m_spPlane->SetGroup(nullptr);
}

// --- Loops ---------------------------------------------------------------------------------------

// A loop whose climb would begin lower than its minimum height above the ground is abandoned: it
// reports finished at once. The minimum heights: 50 for the Immelmann and the inner loop, 2 x mid
// speed / loop rate + 80 and + 50 for the reverse Immelmann and the outer loop (mid speed 100 and
// pitch rate 1 here).
TEST_F(CPlaneOrdersTest, LoopsBegunBelowTheirMinimumHeightAreAbandoned)
{
    struct SCase
    {
        const char* m_szName;
        std::unique_ptr<CLoopOrder_AL> (*m_Make)(ICockpit*, CActionSet*);
        float m_fMinimum;
    };
    const SCase aCases[] = {
        {"Immelmann", [](ICockpit* p, CActionSet* s) -> std::unique_ptr<CLoopOrder_AL> { return std::make_unique<CImmelmannOrder_AL>(p, s); }, 50.0f},
        {"reverse Immelmann", [](ICockpit* p, CActionSet* s) -> std::unique_ptr<CLoopOrder_AL> { return std::make_unique<CReverseImmelmannOrder_AL>(p, s); }, 280.0f},
        {"inner loop", [](ICockpit* p, CActionSet* s) -> std::unique_ptr<CLoopOrder_AL> { return std::make_unique<CInnerLoopOrder_AL>(p, s); }, 50.0f},
        {"outer loop", [](ICockpit* p, CActionSet* s) -> std::unique_ptr<CLoopOrder_AL> { return std::make_unique<COuterLoopOrder_AL>(p, s); }, 250.0f},
    };
    for (const SCase& c : aCases)
        for (float fAbove : {-1.0f, 1.0f})
        {
            const std::string sCase = std::string(c.m_szName) + (fAbove < 0.0f ? " below" : " above");
            std::unique_ptr<CLoopOrder_AL> spLoop = c.m_Make(&m_Cockpit, m_spSet.get());
            EXPECT_FLOAT_EQ(spLoop->GetMinimumHeight(), c.m_fMinimum) << sCase;
            m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, c.m_fMinimum + fAbove));
            EXPECT_TRUE(spLoop->Start());
            EXPECT_EQ(spLoop->GetPhase(), CLoopOrder_AL::PHASE_STARTED);
            EXPECT_EQ(spLoop->SelectSteerAction(COrder::SELECT_AGAIN),
                      static_cast<CAction*>(&m_spSet->SetAltitude())) << sCase << ": levels first";
            EXPECT_EQ(spLoop->SelectSteerAction(COrder::SELECT_FINISHED),
                      static_cast<CAction*>(&m_spSet->SetRotation())) << sCase;
            CAction* pFirst = spLoop->SelectSteerAction(COrder::SELECT_FINISHED);
            EXPECT_EQ(pFirst, static_cast<CAction*>(&spLoop->GetFigureAction())) << sCase;
            EXPECT_EQ(spLoop->GetState(), fAbove < 0.0f ? COrder::STATE_FINISHED : COrder::STATE_RUNNING) << sCase;
        }
    EXPECT_EQ(CAIOrderCounter::Get().m_iLoops, 8);
    EXPECT_EQ(CAIOrderCounter::Get().m_iLoopsAbandoned, 4);
}

// The figures' points and steps, quarter by quarter: each point lies off the plane's position as
// its quarter begins, along the nose F the plane had at the climb's start; a second Start
// restarts from the levelling; the guns are released whenever asked.
TEST_F(CPlaneOrdersTest, TheLoopFiguresPitchThroughTheirPointsAndEndAtPhaseTen)
{
    const OrvexVector3f F(1.0f, 0.0f, 0.0f);
    CInnerLoopOrder_AL inner(&m_Cockpit, m_spSet.get());
    inner.Start();
    inner.SelectSteerAction(COrder::SELECT_AGAIN);
    inner.SelectSteerAction(COrder::SELECT_FINISHED);
    ExpectNear(TargetOf(inner.SelectSteerAction(COrder::SELECT_FINISHED)), START + OrvexVector3f(0.0f, 0.0f, 1000.0f), 1e-3f, "up");
    // At the top of the climb, on its back, the plane is 300 higher and 50 further on.
    const OrvexVector3f top = START + OrvexVector3f(50.0f, 0.0f, 300.0f);
    m_spPlane->Place(top);
    inner.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_EQ(inner.GetPhase(), 1) << "a window's end keeps the quarter";
    ExpectNear(TargetOf(inner.SelectSteerAction(COrder::SELECT_FINISHED)), top - F * 1000.0f, 1e-3f, "back");
    const OrvexVector3f back = top - OrvexVector3f(120.0f, 0.0f, 40.0f);
    m_spPlane->Place(back);
    ExpectNear(TargetOf(inner.SelectSteerAction(COrder::SELECT_FINISHED)), back - OrvexVector3f(0.0f, 0.0f, 1000.0f), 1e-3f, "down");
    const OrvexVector3f bottom = back - OrvexVector3f(60.0f, 0.0f, 250.0f);
    m_spPlane->Place(bottom);
    ExpectNear(TargetOf(inner.SelectSteerAction(COrder::SELECT_FINISHED)), bottom + F * 1000.0f, 1e-3f, "forward");
    m_spPlane->Place(START);
    EXPECT_EQ(inner.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->SetRotation()));
    EXPECT_EQ(inner.GetPhase(), 5);
    inner.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(inner.GetPhase(), CLoopOrder_AL::PHASE_OVER);
    EXPECT_EQ(inner.GetState(), COrder::STATE_FINISHED);
    inner.Start();
    EXPECT_EQ(inner.GetState(), COrder::STATE_RUNNING);
    EXPECT_EQ(inner.SelectSteerAction(COrder::SELECT_AGAIN), static_cast<CAction*>(&m_spSet->SetAltitude()));
    EXPECT_TRUE(inner.IsLevelling());

    CImmelmannOrder_AL immelmann(&m_Cockpit, m_spSet.get());
    immelmann.Start();
    immelmann.SelectSteerAction(COrder::SELECT_AGAIN);
    immelmann.SelectSteerAction(COrder::SELECT_FINISHED);
    ExpectNear(TargetOf(immelmann.SelectSteerAction(COrder::SELECT_FINISHED)), START + OrvexVector3f(0.0f, 0.0f, 10000.0f), 1e-2f, "up");
    // Over the top from where the climb has taken it: the figure ends level, not climbing.
    const OrvexVector3f climbed = START + OrvexVector3f(30.0f, 0.0f, 400.0f);
    m_spPlane->Place(climbed);
    ExpectNear(TargetOf(immelmann.SelectSteerAction(COrder::SELECT_FINISHED)), climbed - F * 10000.0f, 1e-2f, "over the top");
    EXPECT_EQ(immelmann.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->SetRotation()));
    EXPECT_EQ(immelmann.GetPhase(), 4);
    EXPECT_EQ(immelmann.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->KeepDirection()));
    immelmann.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(immelmann.GetState(), COrder::STATE_FINISHED);
    EXPECT_FLOAT_EQ(m_spSet->KeepDirection().GetTimeLeft(), 1.0f) << "the course held 1 s";
    immelmann.SelectButtonAction(COrder::SELECT_AGAIN)->Execute(ORDER_STEP);
    EXPECT_EQ(m_Cockpit.m_iLastButton, 0);
    EXPECT_FALSE(m_Cockpit.m_bLastButtonState);
}

// The figures that begin with a dive: the reverse Immelmann goes down, back, rolls upright (phase
// 4) and holds the course; the outer loop goes down, back, up, forward and rolls upright. The
// figure action pitches and yaws, never rolls.
TEST_F(CPlaneOrdersTest, TheDivingFiguresPassTheirQuartersAndNeverRoll)
{
    const OrvexVector3f X = START;
    const OrvexVector3f F(1.0f, 0.0f, 0.0f);
    CReverseImmelmannOrder_AL reverse(&m_Cockpit, m_spSet.get());
    reverse.Start();
    reverse.SelectSteerAction(COrder::SELECT_AGAIN);
    reverse.SelectSteerAction(COrder::SELECT_FINISHED);
    CAction* pFigure = reverse.SelectSteerAction(COrder::SELECT_FINISHED);
    ExpectNear(TargetOf(pFigure), X - OrvexVector3f(0.0f, 0.0f, 1000.0f), 1e-3f, "down");
    m_Cockpit.m_vSteering = OrvexVector2f(0.0f, 0.0f);
    m_spPlane->Place(START, OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.5f, 1.0f)); // banked
    pFigure->Execute(ORDER_STEP);
    EXPECT_FLOAT_EQ(m_Cockpit.m_vSteering.x, 0.0f) << "no roll";
    EXPECT_NE(m_Cockpit.m_vSteering.y, 0.0f) << "pitching down";
    m_spPlane->Place(START);
    ExpectNear(TargetOf(reverse.SelectSteerAction(COrder::SELECT_FINISHED)), X - F * 1000.0f, 1e-3f, "back");
    EXPECT_EQ(reverse.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->SetRotation()));
    EXPECT_EQ(reverse.GetPhase(), 4);
    EXPECT_EQ(reverse.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->KeepDirection()));
    EXPECT_EQ(reverse.GetPhase(), 5);

    COuterLoopOrder_AL outer(&m_Cockpit, m_spSet.get());
    outer.Start();
    outer.SelectSteerAction(COrder::SELECT_AGAIN);
    outer.SelectSteerAction(COrder::SELECT_FINISHED);
    ExpectNear(TargetOf(outer.SelectSteerAction(COrder::SELECT_FINISHED)), X - OrvexVector3f(0.0f, 0.0f, 1000.0f), 1e-3f, "down");
    ExpectNear(TargetOf(outer.SelectSteerAction(COrder::SELECT_FINISHED)), X - F * 1000.0f, 1e-3f, "back");
    ExpectNear(TargetOf(outer.SelectSteerAction(COrder::SELECT_FINISHED)), X + OrvexVector3f(0.0f, 0.0f, 1000.0f), 1e-3f, "up");
    EXPECT_EQ(outer.GetPhase(), 3);
    ExpectNear(TargetOf(outer.SelectSteerAction(COrder::SELECT_FINISHED)), X + F * 1000.0f, 1e-3f, "forward");
    EXPECT_EQ(outer.GetPhase(), 4);
    EXPECT_EQ(outer.SelectSteerAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->SetRotation()));
    EXPECT_EQ(outer.GetPhase(), 5);
    outer.SelectSteerAction(COrder::SELECT_FINISHED);
    EXPECT_EQ(outer.GetState(), COrder::STATE_FINISHED);
}

// A loop is flown with the record's own AI pitch rate, however slow: the record's check at load
// is the one rule (a rate above 0), and the loops say nothing of their own.
TEST_F(CPlaneOrdersTest, ALoopTakesTheRecordsPitchRateAsLoaded)
{
    SBasePlaneConfig* pConfig = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(m_spPlane->GetPlaneType());
    ASSERT_NE(pConfig, nullptr);
    const float fOldRate = pConfig->m_AngularVelocity.m_vRates.y;
    pConfig->m_AngularVelocity.m_vRates.y = 0.01f;
    CReportCapture capture;
    COuterLoopOrder_AL outer(&m_Cockpit, m_spSet.get());
    CReverseImmelmannOrder_AL reverse(&m_Cockpit, m_spSet.get());
    pConfig->m_AngularVelocity.m_vRates.y = fOldRate;
    EXPECT_FLOAT_EQ(outer.GetLoopRate(), 0.01f);
    EXPECT_FLOAT_EQ(reverse.GetMinimumHeight(), 2.0f * 100.0f / 0.01f + 80.0f);
    EXPECT_FALSE(capture.Contains("CLoopOrder")) << "no rule of the loops' own";
    EXPECT_FALSE(capture.Contains("pitch rate"));
}

// --- Simple evade and fly-back -------------------------------------------------------------------

// The simple evade ends once more than 5.0 s of the AI clock passed since its start, exact even
// when the engine clock has run for months before the mission started.
TEST_F(CPlaneOrdersTest, SimpleEvadeEndsAfterMoreThanFiveSecondsOfTheMissionClock)
{
    for (double fEngineStart : {0.0, 9.0e6})
    {
        VisClockControl::UseTestClock(fEngineStart);
        CAIClock::StartMission();
        VisClockControl::AdvanceTestClock(1234.5);
        CSimplEvade_AL evade(&m_Cockpit, m_spSet.get());
        evade.Start(0.2f);
        VisClockControl::AdvanceTestClock(4.999);
        EXPECT_EQ(evade.GetState(), COrder::STATE_RUNNING) << fEngineStart;
        VisClockControl::AdvanceTestClock(0.001);
        EXPECT_EQ(evade.GetState(), COrder::STATE_RUNNING) << fEngineStart << ": 5.0 s is not more than 5";
        VisClockControl::AdvanceTestClock(0.001);
        EXPECT_EQ(evade.GetState(), COrder::STATE_FINISHED) << fEngineStart;
    }
    VisClockControl::UseRealClock();
    CAIClock::StartMission();
}

// The jink aims 100 ahead and 100 a to the drawn side at the plane's height; below 50 above the
// ground, or with an obstacle ahead, the evade climbs first (level flag off).
TEST_F(CPlaneOrdersTest, SimpleEvadeJinksToItsSideAtItsHeightAndClimbsFirstWhenLow)
{
    CSimplEvade_AL evade(&m_Cockpit, m_spSet.get());
    for (int i = 0; i < 4; ++i)
    {
        evade.Start(0.3f);
        EXPECT_FLOAT_EQ(evade.GetOffset(), 30.0f);
        const float s = evade.GetSide() ? -1.0f : 1.0f; // forward x up points to the right
        ExpectNear(TargetOf(evade.SelectSteerAction(COrder::SELECT_AGAIN)), START + OrvexVector3f(100.0f, 30.0f * s, 0.0f),
                   1e-3f, "jink");
        EXPECT_TRUE(m_spSet->Direction().IsLevelling());
    }
    EXPECT_FALSE(evade.IsClimbing()) << "jinking";
    // A climbing nose: the jink still lies 100 ahead horizontally.
    m_spPlane->Place(START, OrvexVector3f(1.0f, 0.0f, 1.0f));
    evade.Start(0.3f);
    const float s = evade.GetSide() ? -1.0f : 1.0f;
    ExpectNear(TargetOf(evade.SelectSteerAction(COrder::SELECT_FINISHED)), START + OrvexVector3f(100.0f, 30.0f * s, 0.0f),
               1e-3f, "climbing nose");
    EXPECT_EQ(evade.SelectThrottleAction(COrder::SELECT_AGAIN), nullptr) << "keeps the channel's action";
    EXPECT_EQ(evade.SelectThrottleAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->KeepSpeed()));
    EXPECT_FLOAT_EQ(m_spSet->KeepSpeed().GetTimeLeft(), 10.0f);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 49.0f));
    evade.Start(0.3f);
    ExpectNear(TargetOf(evade.SelectSteerAction(COrder::SELECT_AGAIN)), OrvexVector3f(0.0f, 0.0f, 1049.0f), 1e-3f,
               "climb");
    EXPECT_FALSE(m_spSet->Direction().IsLevelling());
    EXPECT_TRUE(evade.IsClimbing());
    EXPECT_EQ(CAIOrderCounter::Get().m_iBasicEvades, 6);
    EXPECT_EQ(CAIOrderCounter::Get().m_iSimpleEvades, 0) << "the basic evade is no simple evade";
}

// The fly-back: in point mode it aims at the point at the plane's height and ends after more than
// 3 s inside the mission area, even far from the point; in climb mode with the limit already below
// the plane it goes straight to turning onto the direction, done once the nose is within 0.9.
TEST_F(CPlaneOrdersTest, FlyBackEndsAfterThreeSecondsInsideOrOnceTurnedOntoItsDirection)
{
    CVNAABox box(OrvexVector3f(-2000.0f, -2000.0f, 0.0f), OrvexVector3f(2000.0f, 2000.0f, 2000.0f));
    CBoxLayer layer;
    layer.SetMissionArea(&box);
    CFlyBackOrder_AL flyBack(&m_Cockpit, m_spSet.get(), &layer);

    flyBack.Start(OrvexVector3f(1800.0f, 0.0f, 50.0f), IFlyBackManoeuvre::MODE_POINT, 0.0f);
    CAction* pAim = flyBack.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_NE(dynamic_cast<CSteerAction_AceAim_PP*>(pAim), nullptr) << "the order's own ace aim";
    EXPECT_NE(pAim, static_cast<CAction*>(&m_spSet->AceAim()));
    EXPECT_FLOAT_EQ(flyBack.GetTarget().z, START.z) << "the point at the plane's height";
    float t = 0.0f;
    for (; t < 10.0f && flyBack.GetState() == COrder::STATE_RUNNING; t += ORDER_STEP)
    {
        EXPECT_TRUE(flyBack.UpdateActionsInArea(ORDER_STEP, 7));
        m_Cockpit.Fly(ORDER_STEP);
    }
    EXPECT_GT(t, 3.0f);
    EXPECT_LE(t, 3.0f + CAction::DEFAULT_PERIOD + 2.0f * ORDER_STEP) << "at the first steer re-evaluation after 3 s";
    EXPECT_GT((m_spPlane->GetGlobalPosition() - flyBack.GetTarget()).Length(), 1000.0f) << "far from the point";

    m_spPlane->Place(OrvexVector3f(5000.0f, 0.0f, 1000.0f));
    flyBack.Start(OrvexVector3f(0.0f, 1.0f, 0.3f), IFlyBackManoeuvre::MODE_CLIMB, 500.0f);
    EXPECT_FALSE(flyBack.UpdateActionsInArea(ORDER_STEP, 0));
    EXPECT_FLOAT_EQ(flyBack.GetTimeInside(), 0.0f);
    ExpectNear(TargetOf(flyBack.SelectSteerAction(COrder::SELECT_AGAIN)), OrvexVector3f(5000.0f, 1000.0f, 1000.0f),
               1e-2f, "turning onto the direction");
    EXPECT_EQ(flyBack.GetFlyBackState(), CFlyBackOrder_AL::STATE_TURNING);
    m_spPlane->Place(OrvexVector3f(5000.0f, 0.0f, 1000.0f), OrvexVector3f(0.0f, 1.0f, 0.0f));
    flyBack.SelectSteerAction(COrder::SELECT_AGAIN);
    EXPECT_EQ(flyBack.GetState(), COrder::STATE_FINISHED);

    m_spPlane->Place(OrvexVector3f(5000.0f, 0.0f, 100.0f));
    flyBack.Start(OrvexVector3f(1.0f, 0.0f, 0.0f), IFlyBackManoeuvre::MODE_CLIMB, 500.0f);
    ExpectNear(TargetOf(flyBack.SelectSteerAction(COrder::SELECT_AGAIN)), OrvexVector3f(5100.0f, 0.0f, 300.0f), 1e-2f,
               "climbing 200 above the way ahead");
    EXPECT_EQ(CAIOrderCounter::Get().m_iFlyBacks, 3);
}

// The fly-back's details: a point nearer than 20 ends the point mode at once, 21 away the order's
// ace aim (level flag on) flies at it; turning ends once the nose is within cosine 0.9 of the
// direction (level flag on while turning); an obstacle within 4 s makes it climb only 10 (level
// flag off); the throttle reaches the mid speed, or holds it 100 s when the plane flies at it.
TEST_F(CPlaneOrdersTest, FlyBackPointReachTurnCosineObstacleAndThrottle)
{
    CFlyBackOrder_AL flyBack(&m_Cockpit, m_spSet.get(), nullptr);
    for (float fDistance : {19.0f, 20.0f, 21.0f})
    {
        flyBack.Start(OrvexVector3f(START.x, START.y + fDistance, 0.0f), IFlyBackManoeuvre::MODE_POINT, 0.0f);
        CAction* pSteer = flyBack.SelectSteerAction(COrder::SELECT_AGAIN);
        EXPECT_EQ(flyBack.GetState(), fDistance < 20.0f ? COrder::STATE_FINISHED : COrder::STATE_RUNNING) << fDistance;
        if (auto* pAim = dynamic_cast<CSteerAction_AceAim_PP*>(pSteer))
        {
            EXPECT_TRUE(pAim->IsLevelling());
        }
        else
        {
            EXPECT_LT(fDistance, 20.0f);
        }
    }
    for (float fCosine : {0.85f, 0.95f})
    {
        flyBack.Start(OrvexVector3f(0.0f, 1.0f, 0.0f), IFlyBackManoeuvre::MODE_DESCEND, 2000.0f);
        m_spPlane->Place(START, OrvexVector3f(std::sqrt(1.0f - fCosine * fCosine), fCosine, 0.0f));
        flyBack.SelectSteerAction(COrder::SELECT_AGAIN);
        EXPECT_EQ(flyBack.GetState(), fCosine > 0.9f ? COrder::STATE_FINISHED : COrder::STATE_RUNNING) << fCosine;
        if (fCosine < 0.9f)
        {
            EXPECT_TRUE(m_spSet->Direction().IsLevelling());
        }
    }
    flyBack.Start(OrvexVector3f(0.0f, 1.0f, 0.0f), IFlyBackManoeuvre::MODE_DESCEND, 0.0f);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 300.0f), OrvexVector3f(0.0f, 0.0f, -1.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    ExpectNear(TargetOf(flyBack.SelectSteerAction(COrder::SELECT_AGAIN)), OrvexVector3f(0.0f, 0.0f, 310.0f), 1e-3f,
               "the ground within 4 s");
    EXPECT_FALSE(m_spSet->Direction().IsLevelling());

    m_spPlane->SetSpeed(100.0f); // the mid speed of the record
    EXPECT_EQ(flyBack.SelectThrottleAction(COrder::SELECT_AGAIN), nullptr) << "keeps the channel's action";
    EXPECT_EQ(flyBack.SelectThrottleAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->KeepSpeed()));
    EXPECT_FLOAT_EQ(m_spSet->KeepSpeed().GetTimeLeft(), 100.0f);
    m_spPlane->SetSpeed(80.0f);
    EXPECT_EQ(flyBack.SelectThrottleAction(COrder::SELECT_FINISHED), static_cast<CAction*>(&m_spSet->ReachSpeed()));
    EXPECT_FLOAT_EQ(m_spSet->ReachSpeed().GetTargetSpeed(), 100.0f);
}
