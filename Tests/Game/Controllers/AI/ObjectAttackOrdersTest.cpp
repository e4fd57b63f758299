// The orders against objects, the ace attack and the bombing orders on a simulated plane over flat
// ground at height 0: the flying attack's break-away, ramp and fire thresholds, the gun attack's
// fire cone and run-out start, the ground kill that never ends, the torpedo's weapon choice and
// drop window, the rocket attack's set-up and fire range, the round attack's circle, the ace
// attack's phases by difficulty, its attacker list and threat scan, the bomb attack's drop by fall
// time, the bombing run's predicted impact, the bombing fly order's pass and turn, and the dive
// bomber's phases, release cone and siren.
#include "Game/Controllers/AI/Orders_PP/AceAttackOrder.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/AttackOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/BombOrders.h"
#include "Game/Controllers/AI/Orders_PP/GroundAttackOrders.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/PlaneSoundModel.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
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
constexpr float STEP = 0.02f;
constexpr int32_t AGAIN = COrder::SELECT_AGAIN;
constexpr int32_t FINISHED = COrder::SELECT_FINISHED;

// A target on the ground, on the water or in the air, placed by the test.
class CTargetObject : public GameObjectsTest::CPartsObject
{
public:
    explicit CTargetObject(int32_t eType = EOT_BUILDING) : CPartsObject(eType) {}
    void Place(const OrvexVector3f& v) { SetPosition(v); }
    // Its course along the horizontal direction.
    void Face(const OrvexVector3f& vForward)
    {
        const OrvexVector3f f = Unit(vForward);
        const OrvexVector3f l = Unit(OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(f));
        SetOrientation(OrvexMatrix3x3::FromColumns(f, l, f.Cross(l)));
    }
};

// A simulated plane whose previous speed the test sets too.
class CSpeedPlane : public CSimPlane
{
public:
    void SetSpeeds(float fSpeed, float fPrevious)
    {
        SetSpeed(fSpeed);
        m_fPreviousSpeed = fPrevious;
    }
};

// A sound model that counts the siren's starts and stops.
class CSirenSound : public CPlaneSoundModel
{
public:
    explicit CSirenSound(IPlaneSoundOwner* pOwner) : CPlaneSoundModel(pOwner) {}
    void StartSiren() override { ++m_iStarts; m_bOn = true; }
    void StopSiren() override { ++m_iStops; m_bOn = false; }
    int m_iStarts = 0;
    int m_iStops = 0;
    bool m_bOn = false;
};

int32_t DifficultyReaderValue = 1;
int32_t ReadTestDifficulty() { return DifficultyReaderValue; }

// Own plane (type 0: AI speeds 60 to 120, two gun mounts, a bomb rack, a torpedo and a rocket
// rail) at 1000 over flat ground, nose along x, speed 100, with its action set.
class CObjectOrdersTest : public CSimPlaneFixture
{
protected:
    void SetUp() override
    {
        m_spWorld = std::make_unique<COrderTestWorld>();
        m_pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
        m_Saved = *m_pRecord;
        m_pRecord->m_bPhysicalModelDataPresent = false;
        m_pRecord->m_AIMotion.m_fEngineMinSpeed = 60.0f;
        m_pRecord->m_AIMotion.m_fEngineMaxSpeed = 120.0f;
        m_pRecord->m_AngularVelocity.m_vRates = OrvexVector3f(0.7f, 1.0f, 2.0f);
        m_pRecord->m_AngularVelocity.m_fInertia = 2.0f;
        m_pRecord->m_Weapons.m_Slots.Clear();
        for (int i = 0; i < 5; ++i)
        {
            SWeaponSlotConfig slot;
            slot.m_bGun = i < 2;
            slot.m_bBomb = i == 2;
            slot.m_bTorpedo = i == 3;
            slot.m_bRocket = i == 4;
            m_pRecord->m_Weapons.m_Slots.PushBack(slot);
        }
        m_spPlane->SetPlaneState(EPS_FLYING);
        m_spPlane->SetSpeed(100.0f);
        m_spSet = std::make_unique<CActionSet>(&m_Cockpit);
        CAIAttackOrderCounter::Reset();
        m_pOldReader = CDifficultySource::SetReader(&ReadTestDifficulty);
        MsvcSrand(7);
    }
    void TearDown() override
    {
        CDifficultySource::SetReader(m_pOldReader);
        *m_pRecord = m_Saved;
        m_spWorld.reset();
    }
    // The plane's secondary weapons of these kinds with this many rounds each; the last current.
    void Arm(std::initializer_list<int32_t> kinds, int iRounds)
    {
        int32_t iLast = EWT_NONE;
        for (int32_t iKind : kinds)
        {
            const int32_t iMount = iKind == EWT_BOMB ? 2 : iKind == EWT_TORPEDO ? 3 : 4;
            m_spPlane->QueueWeaponMount(iMount, iKind);
            iLast = iKind;
        }
        // The description makes the queued weapons.
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        m_spPlane->SetDescription(desc);
        m_spPlane->SetPlaneState(EPS_FLYING);
        for (int32_t iKind : kinds)
            m_spPlane->GetWeapon(iKind)->SetAmmo(iRounds);
        m_spPlane->ChangeSecondWeapon(iLast);
    }
    // Runs one button selection and its action; the button and state the cockpit got.
    std::pair<int32_t, bool> Press(CBaseOrder& order, int32_t iLastResult)
    {
        m_Cockpit.m_iLastButton = -1;
        CAction* pAction = order.SelectButtonAction(iLastResult);
        if (pAction)
            pAction->Execute(STEP);
        return {m_Cockpit.m_iLastButton, m_Cockpit.m_bLastButtonState};
    }
    static void ExpectNear(const OrvexVector3f& a, const OrvexVector3f& b, float fTolerance, const std::string& sCase)
    {
        EXPECT_NEAR(a.x, b.x, fTolerance) << sCase;
        EXPECT_NEAR(a.y, b.y, fTolerance) << sCase;
        EXPECT_NEAR(a.z, b.z, fTolerance) << sCase;
    }
    // A point at the distance from the plane's start, the angle (degrees) to the left of its nose.
    static OrvexVector3f Off(float fDistance, float fDegrees, float fDz = 0.0f)
    {
        const float a = fDegrees * PI / 180.0f;
        return START + OrvexVector3f(fDistance * std::cos(a), fDistance * std::sin(a), fDz);
    }

    std::unique_ptr<COrderTestWorld> m_spWorld;
    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_Saved;
    std::unique_ptr<CActionSet> m_spSet;
    CDifficultySource::Reader m_pOldReader = nullptr;
};
} // namespace

// --- Flying attack -----------------------------------------------------------------------------

// With the target behind (aim cosine below 0) a climbing plane turns back through its side point
// at the given height and any other climbs straight up 1000; a target ahead (cosine 0 included)
// is steered at; every one level.
TEST_F(CObjectOrdersTest, TheTurnBackAtATargetBehindDependsOnTheClimb)
{
    const OrvexVector3f vTarget(3000.0f, 500.0f, 0.0f);
    struct SCase
    {
        float m_fAimCosine;
        float m_fNoseZ;
        const char* m_szExpected;
    };
    const SCase cases[] = {{0.5f, 0.3f, "target"},  {0.0f, 0.3f, "target"}, {-0.1f, 0.3f, "side"},
                           {-0.1f, 0.0f, "up"},     {-0.1f, -0.3f, "up"}};
    for (const SCase& c : cases)
    {
        m_spPlane->Place(START, OrvexVector3f(1.0f, 0.0f, c.m_fNoseZ));
        const SPlaneAttitude own = GetAttitude(*m_spPlane);
        CAction* pSteer = SteerBackAtTarget(*m_spSet, own, 1, vTarget, c.m_fAimCosine, 250.0f);
        const std::string sExpected = c.m_szExpected;
        OrvexVector3f vWanted = vTarget;
        if (sExpected == "side")
        {
            vWanted = GetSidePoint(own, 1);
            vWanted.z = 250.0f;
        }
        else if (sExpected == "up")
            vWanted = START + OrvexVector3f(0.0f, 0.0f, 1000.0f);
        ExpectNear(TargetOf(pSteer), vWanted, 0.01f, sExpected + " " + std::to_string(c.m_fAimCosine));
        auto* pDirection = dynamic_cast<CDirectionSteerAction*>(pSteer);
        ASSERT_NE(pDirection, nullptr);
        EXPECT_TRUE(pDirection->IsLevelling()) << sExpected;
    }
}

// Aimed straight at the target the plane breaks away below 100, flying away below 200 (or 300 when
// behind); the break-away point is the target mirrored through the plane at the target's height.
TEST_F(CObjectOrdersTest, FlyingAttackBreaksAwayByDistanceAndAim)
{
    struct SCase
    {
        const char* m_szCase;
        float m_fDistance;
        float m_fDegrees;
        bool m_bBreak;
    };
    const SCase aCases[] = {
        {"aimed at 99", 99.0f, 0.0f, true},
        {"aimed at 100", 100.0f, 0.0f, false},
        {"120 degrees off at 150", 150.0f, 120.0f, true},
        {"behind at 299", 299.0f, 100.0f, true},
        {"behind at 301", 301.0f, 100.0f, false},
    };
    for (const SCase& c : aCases)
    {
        CTargetObject balloon(EOT_AIRVEHICLE);
        balloon.Place(Off(c.m_fDistance, c.m_fDegrees));
        CFlyingAttackOrder_PP order(&m_Cockpit, m_spSet.get());
        order.Init(&balloon);
        order.SelectButtonAction(FINISHED);
        order.SelectThrottleAction(FINISHED);
        CAction* pSteer = order.SelectSteerAction(FINISHED);
        OrvexVector3f vMirror = START * 2.0f - balloon.GetGlobalPosition();
        vMirror.z = balloon.GetGlobalPosition().z;
        if (c.m_bBreak)
            ExpectNear(TargetOf(pSteer), vMirror, 0.01f, c.m_szCase);
        else if (pSteer != &m_spSet->Aim())
            ExpectNear(TargetOf(pSteer), balloon.GetGlobalPosition(), 0.01f, c.m_szCase);
    }
}

// The ramp gives 30 at 200 with speeds 60 to 120; the guns fire at 799 with cosine 0.96, not at 800
// nor at 0.94; state 2 below 400 and 1 once the target is destroyed.
TEST_F(CObjectOrdersTest, FlyingAttackRampFireAndState)
{
    CTargetObject balloon(EOT_AIRVEHICLE);
    balloon.Place(Off(200.0f, 60.0f));
    CFlyingAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&balloon);
    order.SelectButtonAction(FINISHED);
    order.SelectThrottleAction(FINISHED);
    EXPECT_NEAR(order.GetAimCosine(), 0.5f, 1e-4f);
    EXPECT_NEAR(order.GetTargetSpeed(), 30.0f, 0.01f);

    struct SCase
    {
        float m_fDistance;
        float m_fCosine;
        bool m_bFire;
    };
    for (const SCase& c : {SCase{799.0f, 0.96f, true}, SCase{800.0f, 0.96f, false}, SCase{700.0f, 0.94f, false}})
    {
        balloon.Place(Off(c.m_fDistance, std::acos(c.m_fCosine) * 180.0f / PI));
        order.SelectThrottleAction(FINISHED);
        const auto pressed = Press(order, FINISHED);
        EXPECT_EQ(pressed.first, CB_PRIMARY_FIRE);
        EXPECT_EQ(pressed.second, c.m_bFire) << c.m_fDistance << " " << c.m_fCosine;
    }
    for (const auto& row : {std::pair<float, int32_t>{399.0f, COrder::STATE_SIGNAL}, {400.0f, COrder::STATE_RUNNING}})
    {
        balloon.Place(Off(row.first, 0.0f));
        order.SelectThrottleAction(FINISHED);
        EXPECT_EQ(order.GetState(), row.second) << row.first;
    }
    balloon.SetDestroyed(true);
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
    EXPECT_EQ(CAIAttackOrderCounter::Get().m_iFlying, 1);
}

// --- Gun attack and ground kill ----------------------------------------------------------------

// From its start the gun attack's aim action aims at the target's live position: where the
// target moves before the attack aims itself, the aim goes with it.
TEST_F(CObjectOrdersTest, AGroundAttackAimsAtItsTargetsLivePositionFromItsStart)
{
    CGroundAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    CTargetObject truck(EOT_VEHICLE);
    truck.Place(OrvexVector3f(2000.0f, 0.0f, 0.0f));
    order.Init(&truck);
    const OrvexVector3f* pAim = m_spSet->Aim().GetAimPoint();
    ASSERT_NE(pAim, nullptr);
    EXPECT_NEAR(pAim->x, 2000.0f, 1e-3f);
    EXPECT_TRUE(m_spSet->Aim().IsLevelling());
    truck.Place(OrvexVector3f(2100.0f, 300.0f, 0.0f));
    order.SelectButtonAction(AGAIN); // the order's step looks at its target
    EXPECT_NEAR(m_spSet->Aim().GetAimPoint()->x, 2100.0f, 1e-3f) << "the target moved";
    EXPECT_NEAR(m_spSet->Aim().GetAimPoint()->y, 300.0f, 1e-3f);
}

// Over its target at 550 the plane fires with the aim cosine 0.995, not at 0.99.
TEST_F(CObjectOrdersTest, GroundAttackFiresInItsConeWithinSixHundred)
{
    for (const auto& row : {std::pair<float, bool>{0.995f, true}, {0.99f, false}})
    {
        CTargetObject bunker;
        const float fDrop = 550.0f * std::tan(std::acos(row.first));
        bunker.Place(START + OrvexVector3f(550.0f, 0.0f, -fDrop));
        CGroundAttackOrder_PP order(&m_Cockpit, m_spSet.get());
        order.Init(&bunker);
        const auto pressed = Press(order, FINISHED);
        EXPECT_EQ(pressed.first, CB_PRIMARY_FIRE);
        EXPECT_EQ(pressed.second, row.second) << row.first;
        EXPECT_NEAR(order.GetDistance(), 550.0f, 0.01f) << "horizontal";
        Press(order, FINISHED);
    }
    EXPECT_EQ(CAIAttackOrderCounter::Get().m_iGroundBursts, 1) << "a burst is the guns pressed after a release";
}

// Low over the ground the ground ratio is a danger: at 599 from the target it starts a run-out,
// at 600 the plane only climbs; both steer straight up and draw a new run-out distance.
TEST_F(CObjectOrdersTest, GroundAttackDangerStartsARunOutOnlyWithinSixHundred)
{
    for (const auto& row : {std::pair<float, bool>{599.0f, true}, {600.0f, false}})
    {
        m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 40.0f));
        CTargetObject bunker;
        bunker.Place(OrvexVector3f(row.first, 0.0f, 0.0f));
        CGroundAttackOrder_PP order(&m_Cockpit, m_spSet.get());
        order.Init(&bunker);
        order.SelectButtonAction(FINISHED);
        order.SelectThrottleAction(AGAIN); // the obstacle probe
        order.SelectThrottleAction(AGAIN); // the ground ratio
        ASSERT_GT(order.GetDanger(), 0.0f);
        CAction* pSteer = order.SelectSteerAction(FINISHED);
        EXPECT_EQ(order.IsRunningOut(), row.second) << row.first;
        ExpectNear(TargetOf(pSteer), OrvexVector3f(0.0f, 0.0f, 1040.0f), 0.01f, "straight up");
        EXPECT_GE(order.GetRunOutDistance(), 700.0f);
        EXPECT_LE(order.GetRunOutDistance(), 900.0f);
    }
}

// 300 above the ground, over the descend height (200 without a terrain), the plane descends to
// 100 above the target.
TEST_F(CObjectOrdersTest, GroundAttackDescendsToTheAttackHeightFirst)
{
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 300.0f));
    CTargetObject bunker;
    bunker.Place(OrvexVector3f(2000.0f, 0.0f, 5.0f));
    CGroundAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&bunker);
    order.SelectButtonAction(FINISHED);
    EXPECT_EQ(order.GetDescendHeight(), 200.0f);
    CAction* pSteer = order.SelectSteerAction(FINISHED);
    ASSERT_EQ(pSteer, &m_spSet->SetAltitude());
    EXPECT_NEAR(m_spSet->SetAltitude().GetAltitude(), 105.0f, 1e-3f);
}

// The ground kill never ends, not even with its target destroyed, and steers the ace aim at its
// aim point.
TEST_F(CObjectOrdersTest, GroundKillNeverReportsFinished)
{
    CTargetObject bunker;
    bunker.Place(Off(500.0f, 0.0f, -900.0f));
    CGroundKillOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&bunker);
    order.SetKillAimPoint(1.0f, 2.0f, 3.0f, 1.0f);
    bunker.SetDestroyed(true);
    EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
    CAction* pSteer = order.SelectSteerAction(FINISHED);
    ASSERT_EQ(pSteer, &m_spSet->AceAim());
    ASSERT_NE(m_spSet->AceAim().GetAimPoint(), nullptr);
    EXPECT_EQ(m_spSet->AceAim().GetAimPoint()->z, 3.0f);
    CGroundAttackOrder_PP attack(&m_Cockpit, m_spSet.get());
    attack.Init(&bunker);
    EXPECT_EQ(attack.GetState(), COrder::STATE_FINISHED) << "the gun attack ends";
}

// --- Torpedo -----------------------------------------------------------------------------------

// With bombs selected button 4 is pressed at each timed re-evaluation (released at the others)
// until the torpedo is selected; then, level and aligned, button 1 drops within 500 and not at
// 501, never banked; with the last torpedo gone the plane has dropped.
TEST_F(CObjectOrdersTest, TorpedoSelectsItsWeaponAndDropsInItsWindow)
{
    Arm({EWT_TORPEDO, EWT_BOMB}, 1);
    CTargetObject ship(EOT_SHIP);
    ship.Place(Off(499.0f, 0.0f));
    CTorpedoAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&ship);
    EXPECT_EQ(order.GetAttackHeight(), 50.0f);
    EXPECT_EQ(Press(order, FINISHED), (std::pair<int32_t, bool>{CB_NEXT_WEAPON, false}));
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_NEXT_WEAPON, true}));
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_NEXT_WEAPON, true})) << "until selected";
    m_spPlane->ChangeSecondWeapon(EWT_TORPEDO);

    ship.Place(Off(501.0f, 0.0f));
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_NEXT_WEAPON, true}))
        << "out of range: the button action as it was";
    m_spPlane->Place(START, OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, -0.5f, 1.0f));
    ship.Place(Off(400.0f, 0.0f));
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_SECONDARY_FIRE, false})) << "banked";
    m_spPlane->Place(START);
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_SECONDARY_FIRE, true}));
    EXPECT_FALSE(order.HasDropped()) << "a torpedo is still aboard";
    m_spPlane->GetWeapon(EWT_TORPEDO)->SetAmmo(0);
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_SECONDARY_FIRE, true}));
    EXPECT_TRUE(order.HasDropped());
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_SECONDARY_FIRE, false}));
    order.Init(&ship);
    EXPECT_FALSE(order.HasDropped()) << "a new task";
}

// --- Rockets -----------------------------------------------------------------------------------

// Begun 400 away the rocket attack flies past: 600 beyond the target and 300 above it, shifted
// by 50 to 100 in x and y.
TEST_F(CObjectOrdersTest, RocketAttackBegunCloseFliesPastFirst)
{
    CTargetObject bunker;
    bunker.Place(Off(400.0f, 0.0f, -995.0f));
    CRocketAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&bunker);
    EXPECT_EQ(order.SelectSteerAction(FINISHED), &m_spSet->Aim());
    EXPECT_EQ(order.GetPhase(), CRocketAttackOrder_PP::PHASE_FLY_PAST);
    const OrvexVector3f d = order.GetWayPoint() - bunker.GetGlobalPosition();
    EXPECT_GE(d.x, 650.0f);
    EXPECT_LE(d.x, 700.0f);
    EXPECT_GE(d.y, 50.0f);
    EXPECT_LE(d.y, 100.0f);
    EXPECT_NEAR(d.z, 300.0f, 1e-3f);

    // Begun 600 away: straight to an approach point 350 to 450 short of the target, 300 above.
    bunker.Place(Off(600.0f, 0.0f, -995.0f));
    order.Init(&bunker);
    order.SelectSteerAction(FINISHED);
    EXPECT_EQ(order.GetPhase(), CRocketAttackOrder_PP::PHASE_APPROACH);
    const OrvexVector3f a = order.GetWayPoint() - bunker.GetGlobalPosition();
    EXPECT_LE(a.x, -350.0f);
    EXPECT_GE(a.x, -450.0f);
    EXPECT_NEAR(a.z, 300.0f, 1e-3f);

    // At the approach point with it 40 degrees off the nose: set up again, the steering unchanged.
    order.SetWayPoint(Off(100.0f, 40.0f));
    EXPECT_EQ(order.SelectSteerAction(FINISHED), order.GetSteerAction());
    EXPECT_EQ(order.GetPhase(), CRocketAttackOrder_PP::PHASE_SET_UP);
}

// Rockets fire only on timed re-evaluations, only with rockets selected and only nearer than 500.
TEST_F(CObjectOrdersTest, RocketsFireOnlySelectedTimedAndWithinFiveHundred)
{
    Arm({EWT_BOMB, EWT_ROCKET}, 4);
    m_spPlane->SetSpeed(0.0f);
    CTargetObject bunker;
    bunker.Place(Off(499.0f, 0.0f));
    CRocketAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&bunker);
    EXPECT_EQ(Press(order, FINISHED), (std::pair<int32_t, bool>{CB_NEXT_WEAPON, false}));
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_SECONDARY_FIRE, true}));
    bunker.Place(Off(500.0f, 0.0f));
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_SECONDARY_FIRE, false})) << "squared 250000";
    bunker.Place(Off(499.0f, 0.0f));
    m_spPlane->ChangeSecondWeapon(EWT_BOMB);
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_NEXT_WEAPON, true}));
}

// --- Round attack ------------------------------------------------------------------------------

// Begun 800 from the target the plane circles it at 800 wherever it moves, one radian ahead on
// the side the target lay on, and touches no button.
TEST_F(CObjectOrdersTest, RoundAttackCirclesAtItsStartRadiusAndPressesNothing)
{
    CTargetObject truck(EOT_VEHICLE);
    truck.Place(Off(800.0f, 90.0f, -1000.0f)); // on the left, the lateral axis' side
    CRoundGroundTurretAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&truck);
    EXPECT_NEAR(order.GetRadius(), std::sqrt(800.0f * 800.0f + 1000.0f * 1000.0f), 0.1f);
    EXPECT_TRUE(order.GetSide());
    EXPECT_EQ(order.SelectButtonAction(AGAIN), &m_spSet->DoNothing());
    truck.Place(OrvexVector3f(300.0f, 1000.0f, 0.0f));
    CAction* pSteer = order.SelectSteerAction(FINISHED);
    ASSERT_EQ(pSteer, &m_spSet->CircleTurn());
    const OrvexVector3f vPoint = TargetOf(pSteer);
    const OrvexVector3f d = vPoint - truck.GetGlobalPosition();
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), order.GetRadius() * std::sin(1.0f) / std::sin(1.0f), order.GetRadius() * 0.6f);
    EXPECT_EQ(m_Cockpit.m_iButtonWrites, 0);
}

// --- Ace attack --------------------------------------------------------------------------------

// Phase lengths by difficulty: the first tick only counts down, the second enters the turning
// phase for the drawn length (the entering tick included); a hit by the target cuts it to the
// hit cut; hunting lasts the hunting length.
TEST_F(CObjectOrdersTest, AceAttackPhasesFollowTheDifficultyTable)
{
    struct SCase
    {
        int32_t m_iDifficulty;
        int m_iTurnMin, m_iTurnMax, m_iHunting, m_iHitCut;
        bool m_bRockets;
    };
    for (const SCase& c : {SCase{0, 19, 28, 16, 9, false}, SCase{1, 10, 28, 31, 6, false}, SCase{2, 10, 19, 46, 3, true}})
    {
        DifficultyReaderValue = c.m_iDifficulty;
        CSimPlane target;
        target.Place(Off(3000.0f, 0.0f, 500.0f));
        CAceAttackOrder_PP order(&m_Cockpit, m_spSet.get());
        order.Init(&target);
        EXPECT_EQ(order.AreRocketsAllowed(), c.m_bRockets);
        order.SelectSteerAction(AGAIN);
        EXPECT_FALSE(order.IsTurning()) << "the first tick counts down";
        // Ticks after which the order turns, then ticks after which it hunts.
        int iTurning = 0;
        for (order.SelectSteerAction(AGAIN); order.IsTurning() && iTurning < 100; order.SelectSteerAction(AGAIN))
            ++iTurning;
        EXPECT_GE(iTurning, c.m_iTurnMin) << c.m_iDifficulty;
        EXPECT_LE(iTurning, c.m_iTurnMax) << c.m_iDifficulty;
        int iHunting = 1;
        for (order.SelectSteerAction(AGAIN); !order.IsTurning() && iHunting < 100; order.SelectSteerAction(AGAIN))
            ++iHunting;
        EXPECT_EQ(iHunting, c.m_iHunting) << c.m_iDifficulty;
        order.AddAttacker(&target);
        EXPECT_LE(order.GetPhaseCounter(), c.m_iHitCut) << "a hit by the target while turning";
    }
    DifficultyReaderValue = 1;
}

// Only planes join the attacker list, each once; a plane 180 away flying away at 150 threatens a
// plane flying at 200, and a threatened plane never fires whatever its aim.
TEST_F(CObjectOrdersTest, AceAttackListsPlanesOnlyAndThreatenedPlanesHoldFire)
{
    m_spPlane->SetSpeed(200.0f);
    CSimPlane target;
    target.SetSpeed(100.0f);
    target.Place(Off(300.0f, 0.0f));
    CAceAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&target);
    CTargetObject turret(EOT_TURRET);
    order.AddAttacker(&turret);
    order.AddAttacker(&target);
    EXPECT_EQ(order.GetAttackers().size(), 1u) << "the target alone";

    CSimPlane chaser;
    chaser.SetSpeed(150.0f);
    chaser.Place(START + OrvexVector3f(0.0f, 180.0f, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f)); // flying away
    chaser.GetDesc().m_eObjectType = EOT_PLANE;
    order.AddAttacker(&chaser);
    EXPECT_EQ(order.GetAttackers().size(), 2u);
    order.SelectThrottleAction(FINISHED);
    const auto aimed = Press(order, FINISHED);
    EXPECT_EQ(aimed, (std::pair<int32_t, bool>{CB_PRIMARY_FIRE, true})) << "not yet threatened";
    order.SelectSteerAction(FINISHED);
    EXPECT_TRUE(order.IsThreatened());
    EXPECT_EQ(Press(order, FINISHED), (std::pair<int32_t, bool>{CB_PRIMARY_FIRE, false}));
    // A destroyed attacker leaves the list at the next scan.
    chaser.SetDestroyed(true);
    order.SelectSteerAction(FINISHED);
    EXPECT_EQ(order.GetAttackers().size(), 1u);
    EXPECT_FALSE(order.IsThreatened());
    // The target destroyed, no player hunted: the order ends.
    target.SetDestroyed(true);
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
}

// --- Bomb attack -------------------------------------------------------------------------------

// 200 above the point at 100: the bombs drop once the horizontal distance is below about 639;
// banked or inverted never.
TEST_F(CObjectOrdersTest, BombAttackDropsByFallTimeLevelOnly)
{
    struct SCase
    {
        const char* m_szCase;
        float m_fDistance;
        OrvexVector3f m_vUp;
        bool m_bDrop;
    };
    const SCase aCases[] = {
        {"638", 638.0f, OrvexVector3f(0.0f, 0.0f, 1.0f), true},
        {"640", 640.0f, OrvexVector3f(0.0f, 0.0f, 1.0f), false},
        {"banked", 500.0f, OrvexVector3f(0.0f, -0.5f, 1.0f), false},
        {"inverted", 500.0f, OrvexVector3f(0.0f, 0.0f, -1.0f), false},
    };
    Arm({EWT_BOMB}, 2);
    for (const SCase& c : aCases)
    {
        m_spPlane->Place(START, OrvexVector3f(1.0f, 0.0f, 0.0f), c.m_vUp);
        CTargetObject bunker;
        bunker.Place(START + OrvexVector3f(c.m_fDistance, 0.0f, -200.0f));
        CBombAttackOrder_PP order(&m_Cockpit, m_spSet.get());
        order.Init(&bunker);
        order.SelectSteerAction(AGAIN); // the target ahead beyond the run-out distance: a new pass
        ASSERT_FALSE(order.IsRunningOut()) << c.m_szCase;
        const auto pressed = Press(order, AGAIN);
        EXPECT_EQ(pressed.first, CB_SECONDARY_FIRE) << c.m_szCase;
        EXPECT_EQ(pressed.second, c.m_bDrop) << c.m_szCase;
    }
}

// A plane target at 10 leads the approach point by 36.4 along its course, 130 above it.
TEST_F(CObjectOrdersTest, BombAttackLeadsAMovingTargetByItsCourse)
{
    CSimPlane plane;
    plane.SetSpeed(10.0f);
    plane.Place(OrvexVector3f(2000.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f));
    ExpectNear(ComputeBombLead(plane), OrvexVector3f(0.0f, 36.4f, 0.0f), 1e-3f, "lead");
    CBombAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&plane);
    ExpectNear(order.GetApproachPoint(), OrvexVector3f(2000.0f, 36.4f, 130.0f), 1e-3f, "approach");
    CTargetObject bunker;
    ExpectNear(ComputeBombLead(bunker), OrvexVector3f(0.0f, 0.0f, 0.0f), 0.0f, "a building stands");
}

// --- Bombing run -------------------------------------------------------------------------------

// 300 above the target flying level at 100 under gravity -9.8, the bomb falls sqrt(600 / 9.8) s
// and lands about 782 ahead; the release is held between about 682 and 882 short of the target.
TEST_F(CObjectOrdersTest, BombingRunReleasesWhenThePredictedImpactIsWithinOneHundred)
{
    const OrvexVector3f I = CBombingRunOrder_PP::PredictImpact(START, OrvexVector3f(1.0f, 0.0f, 0.0f), 100.0f,
                                                               START.z - 300.0f, -9.8f);
    EXPECT_NEAR(I.x, 100.0f * std::sqrt(600.0f / 9.8f), 0.1f);
    EXPECT_NEAR(I.z, START.z - 300.0f, 0.01f);

    auto spPlane = std::make_unique<CSpeedPlane>();
    CSimCockpit cockpit(*spPlane);
    CActionSet set(&cockpit);
    spPlane->SetPlaneState(EPS_FLYING);
    spPlane->SetSpeeds(100.0f, 100.0f);
    spPlane->Place(START);
    CGlobalData::GetInstance()->m_physicsData.m_fGravity = -9.8f;
    CBombingRunOrder_PP order(&cockpit, &set);
    CTargetObject bunker;
    order.Init(&bunker);
    EXPECT_EQ(order.SelectThrottleAction(AGAIN), order.GetButtonAction()) << "the throttle is never set";
    // Without bombs selected the run only asks for the next weapon.
    cockpit.m_iLastButton = -1;
    order.SelectButtonAction(AGAIN)->Execute(STEP);
    EXPECT_EQ(cockpit.m_iLastButton, CB_NEXT_WEAPON);
    EXPECT_TRUE(cockpit.m_bLastButtonState);
    spPlane->QueueWeaponMount(2, EWT_BOMB);
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
    spPlane->SetDescription(desc);
    spPlane->SetPlaneState(EPS_FLYING);
    spPlane->SetSpeeds(100.0f, 100.0f);
    spPlane->GetWeapon(EWT_BOMB)->SetAmmo(4);
    struct SCase
    {
        float m_fShort;
        bool m_bRelease;
    };
    for (const SCase& c : {SCase{680.0f, false}, SCase{684.0f, true}, SCase{782.0f, true}, SCase{880.0f, true},
                           SCase{884.0f, false}})
    {
        bunker.Place(START + OrvexVector3f(c.m_fShort, 0.0f, -300.0f));
        order.SelectButtonAction(AGAIN)->Execute(STEP);
        EXPECT_EQ(cockpit.m_iLastButton, CB_SECONDARY_FIRE) << c.m_fShort;
        EXPECT_EQ(cockpit.m_bLastButtonState, c.m_bRelease) << c.m_fShort;
    }
    // The slower of the two speeds counts.
    spPlane->SetSpeeds(100.0f, 80.0f);
    bunker.Place(START + OrvexVector3f(782.0f, 0.0f, -300.0f));
    order.SelectButtonAction(AGAIN)->Execute(STEP);
    EXPECT_FALSE(cockpit.m_bLastButtonState) << "at 80 the bomb lands about 626 ahead";
    CGlobalData::GetInstance()->m_physicsData.SetDefaults();
}

// The bombing fly order reports 2 only after a turn: lined up from the start it passes over the
// target reporting 0, turns round and reports 2 once it faces the target again.
TEST_F(CObjectOrdersTest, BombingFlyReportsPassedOnlyAfterATurn)
{
    CTargetObject bunker;
    bunker.Place(OrvexVector3f(1500.0f, 0.0f, 0.0f));
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 300.0f));
    CBombingFlyOrder_PP order(&m_Cockpit, m_spSet.get());
    order.StartBombingFly(&bunker, 300.0f, 100.0f);
    bool bPassedOver = false;
    bool bTurned = false;
    float t = 0.0f;
    for (; t < 200.0f && order.GetState() != COrder::STATE_SIGNAL; t += STEP)
    {
        order.UpdateActions(STEP, 7);
        m_Cockpit.Fly(STEP);
        bPassedOver = bPassedOver || m_spPlane->GetGlobalPosition().x > 1500.0f;
        bTurned = bTurned || order.IsTurning();
        if (!bTurned)
        {
            EXPECT_EQ(order.GetState(), COrder::STATE_RUNNING);
        }
    }
    EXPECT_TRUE(bPassedOver);
    EXPECT_TRUE(bTurned);
    EXPECT_EQ(order.GetState(), COrder::STATE_SIGNAL) << t;
    EXPECT_FALSE(order.IsTurning()) << "lined up again";
    EXPECT_GT(DirectionCosine(m_spPlane->Attitude().m_vForward, bunker.GetGlobalPosition() - m_spPlane->GetGlobalPosition()),
              0.2f)
        << "facing the target";
}

// The two missions without danger checks are found by their script path whatever its separators
// and case; the fly-to kind's Init is reported as the wrong one.
TEST_F(CObjectOrdersTest, BombingFlyKnowsTheMissionsWithoutDangerChecks)
{
    STerrainInfo terrain;
    CGlobalData::GetInstance()->m_session.m_pTerrainInfo = &terrain;
    for (const auto& row : {std::pair<const char*, bool>{"Scripts\\Britain_MS_03.lua", true},
                            {"scripts/russia_ms_05.lua", true},
                            {"Scripts\\Britain_MS_00.lua", false}})
    {
        terrain.m_sMissionScript = row.first;
        CBombingFlyOrder_PP order(&m_Cockpit, m_spSet.get());
        EXPECT_EQ(order.IsMissionWithoutDangerChecks(), row.second) << row.first;
    }
    CReportCapture reports;
    CBombingFlyOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(1.0f, 2.0f, 3.0f, 1.0f, 90.0f, true);
    EXPECT_TRUE(reports.Contains("wrong Init"));
    EXPECT_EQ(order.GetWantedSpeed(), 90.0f);
}

// --- Dive bombing ------------------------------------------------------------------------------

// Begun 400 from the target the plane runs out to about 600 ahead of it and 245 above, shifted by
// 50 to 100; begun farther it climbs straight to 350 above the target.
TEST_F(CObjectOrdersTest, DiveBomberRunsOutOrClimbsByItsStartDistance)
{
    CTargetObject truck(EOT_VEHICLE);
    truck.Place(OrvexVector3f(400.0f, 0.0f, 0.0f));
    CDiveBombingAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&truck);
    EXPECT_EQ(order.SelectSteerAction(FINISHED), &m_spSet->AceAim());
    EXPECT_EQ(order.GetPhase(), CDiveBombingAttackOrder_PP::PHASE_RUN_OUT);
    const OrvexVector3f d = order.GetWayPoint() - truck.GetGlobalPosition();
    EXPECT_GE(d.x, 650.0f);
    EXPECT_LE(d.x, 700.0f);
    EXPECT_GE(d.y, 50.0f);
    EXPECT_LE(d.y, 100.0f);
    EXPECT_NEAR(d.z, 245.0f, 1e-3f);

    truck.Place(OrvexVector3f(501.0f, 0.0f, 0.0f));
    order.Init(&truck);
    order.SelectSteerAction(FINISHED);
    EXPECT_EQ(order.GetPhase(), CDiveBombingAttackOrder_PP::PHASE_CLIMB);
    ExpectNear(order.GetWayPoint(), OrvexVector3f(501.0f, 0.0f, 350.0f), 1e-3f, "over the target");
}

// Within 250 of the point 350 above the target the dive starts with the siren, aiming 200 above
// the target 50 towards the plane; the bombs drop only in the dive with the nose within 0.98 of
// the target; within 20 of the dive point the plane pulls out and the siren stops; a pull-up
// near the ground interrupts the dive with the siren still on.
TEST_F(CObjectOrdersTest, DiveBomberDivesWithTheSirenAndReleasesInTheCone)
{
    auto* pSound = new CSirenSound(m_spPlane.get());
    m_spPlane->CBasePlane::CSoundExtension::SetModel(pSound);
    Arm({EWT_BOMB}, 3);
    CTargetObject truck(EOT_VEHICLE);
    truck.Place(OrvexVector3f(0.0f, 0.0f, 600.0f));
    m_spPlane->Place(OrvexVector3f(-100.0f, 0.0f, 1100.0f), OrvexVector3f(1.0f, 0.0f, -1.0f));
    CDiveBombingAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&truck);
    order.SetPhase(CDiveBombingAttackOrder_PP::PHASE_CLIMB);
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_SECONDARY_FIRE, false})) << "not diving";
    CAction* pSteer = order.SelectSteerAction(FINISHED);
    EXPECT_EQ(order.GetPhase(), CDiveBombingAttackOrder_PP::PHASE_DIVE);
    EXPECT_EQ(pSound->m_iStarts, 1);
    ExpectNear(TargetOf(pSteer), OrvexVector3f(-50.0f, 0.0f, 800.0f), 1e-3f, "the dive point");

    // In the dive: the nose on the target releases, 15 degrees off keeps the last state.
    m_spPlane->Place(OrvexVector3f(-100.0f, 0.0f, 1100.0f), OrvexVector3f(0.2f, 0.0f, -1.0f));
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_SECONDARY_FIRE, true}));
    m_spPlane->Place(OrvexVector3f(-100.0f, 0.0f, 1100.0f), OrvexVector3f(0.5f, 0.0f, -1.0f));
    EXPECT_EQ(Press(order, AGAIN), (std::pair<int32_t, bool>{CB_SECONDARY_FIRE, true}))
        << "outside the cone the button keeps its last state";

    // Near the ground the plane pulls up; the dive and its siren go on.
    m_spPlane->Place(OrvexVector3f(-100.0f, 0.0f, 90.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    ExpectNear(TargetOf(order.SelectSteerAction(FINISHED)), OrvexVector3f(-100.0f, 0.0f, 100.0f), 1e-3f, "pull-up");
    EXPECT_EQ(order.GetPhase(), CDiveBombingAttackOrder_PP::PHASE_DIVE);
    EXPECT_TRUE(pSound->m_bOn);

    m_spPlane->Place(OrvexVector3f(-60.0f, 0.0f, 810.0f), OrvexVector3f(1.0f, 0.0f, -1.0f));
    m_spPlane->GetWeapon(EWT_BOMB)->SetAmmo(1);
    order.SelectButtonAction(FINISHED);
    EXPECT_EQ(order.SelectSteerAction(FINISHED), order.GetSteerAction());
    EXPECT_EQ(order.GetPhase(), CDiveBombingAttackOrder_PP::PHASE_START);
    EXPECT_EQ(pSound->m_iStops, 1);
    EXPECT_EQ(order.GetDives(), 1);
    EXPECT_EQ(CAIAttackOrderCounter::Get().m_iDiveBombsReleased, 2);
    truck.SetEnabled(false);
    EXPECT_EQ(order.GetState(), COrder::STATE_FINISHED);
}

// --- Degenerate records ------------------------------------------------------------------------

// A record with rates of 0, an inertia that is not a number and a maximum speed below the
// minimum is mended by the one check at load, one line per value; the orders then fly it as
// loaded and say nothing more.
TEST_F(CObjectOrdersTest, DegenerateRecordsAreMendedAtLoadAndFlownAsLoaded)
{
    m_pRecord->m_bLoaded = true;
    m_pRecord->m_AngularVelocity.m_vRates = OrvexVector3f(0.0f, -1.0f, 0.0f);
    m_pRecord->m_AngularVelocity.m_fInertia = NAN;
    m_pRecord->m_AIMotion.m_fEngineMinSpeed = 80.0f;
    m_pRecord->m_AIMotion.m_fEngineMaxSpeed = 40.0f;
    CReportCapture reports;
    EXPECT_EQ(m_pRecord->ClampDivisors("GlobalData_WIN32.bin", "ENG_Test"), 5);
    EXPECT_EQ(reports.Count(), 5u);
    const SOrderPlaneRecord record = GetOrderPlaneRecord(*m_spPlane);
    const SAngularVelocityConfig defaults;
    EXPECT_EQ(record.m_fYawRate, defaults.m_vRates.x);
    EXPECT_EQ(record.m_fPitchRate, defaults.m_vRates.y);
    EXPECT_EQ(record.m_fInertia, defaults.m_fInertia);
    EXPECT_EQ(record.m_fMinSpeed, 80.0f);
    EXPECT_EQ(record.m_fMaxSpeed, 180.0f) << "the minimum and the span a record starts with";
    // Flown with it, the look-ahead and the throttle stay finite, and no order reports again.
    reports.Clear();
    CTargetObject bunker;
    bunker.Place(Off(2000.0f, 0.0f, -1000.0f));
    CFlyingAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&bunker);
    for (int i = 0; i < 20; ++i)
    {
        order.UpdateActions(STEP, 7);
        m_Cockpit.Fly(STEP);
    }
    EXPECT_TRUE(std::isfinite(m_Cockpit.m_fRequestedThrottle));
    EXPECT_EQ(reports.Count(), 0u);
}

// --- Thresholds and counts ---------------------------------------------------------------------

// The flying attack's speed: a target heading at the plane within 1600 asks for the maximum, at
// 1601 beside the plane the minimum; within 400 of a target heading at it, aimed, the plane climbs
// straight up.
TEST_F(CObjectOrdersTest, FlyingAttackHeadOnSpeedAndClimb)
{
    CTargetObject balloon(EOT_AIRVEHICLE);
    CFlyingAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&balloon);
    for (const auto& row : {std::pair<float, float>{1600.0f, 120.0f}, {1601.0f, 60.0f}})
    {
        balloon.Place(Off(row.first, 90.0f));
        balloon.Face(OrvexVector3f(0.0f, -1.0f, 0.0f));
        order.SelectButtonAction(FINISHED);
        order.SelectThrottleAction(FINISHED);
        EXPECT_EQ(order.GetTargetSpeed(), row.second) << row.first;
    }
    balloon.Place(Off(300.0f, 0.0f));
    balloon.Face(OrvexVector3f(-1.0f, 0.0f, 0.0f));
    order.SelectButtonAction(FINISHED);
    order.SelectThrottleAction(FINISHED);
    ExpectNear(TargetOf(order.SelectSteerAction(FINISHED)), START + OrvexVector3f(0.0f, 0.0f, 1e6f), 1.0f, "climb");
}

// The gun attack probes for obstacles without the drop on a run at the target within 700, with it
// farther away: 40 above flat ground the dropped probe finds the ground.
TEST_F(CObjectOrdersTest, GroundAttackProbesWithoutTheDropOnItsRun)
{
    for (const auto& row : {std::pair<float, bool>{600.0f, false}, {800.0f, true}})
    {
        m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 40.0f));
        CTargetObject bunker;
        bunker.Place(OrvexVector3f(row.first, 0.0f, 0.0f));
        CGroundAttackOrder_PP order(&m_Cockpit, m_spSet.get());
        order.Init(&bunker);
        order.SelectButtonAction(FINISHED);
        order.SelectThrottleAction(AGAIN);
        EXPECT_EQ(order.GetDanger() > 0.0f, row.second) << row.first;
    }
}

// Every order counts its task once, at its first button selection after Init.
TEST_F(CObjectOrdersTest, EachOrderCountsItsTaskOnceAtItsFirstStep)
{
    CTargetObject bunker;
    bunker.Place(Off(3000.0f, 0.0f, -995.0f));
    CSimPlane target;
    target.Place(Off(3000.0f, 0.0f));
    SAIAttackOrderCounts& counts = CAIAttackOrderCounter::Get();
    struct SCase
    {
        std::unique_ptr<CBaseOrder> m_spOrder;
        int64_t* m_piCount;
    };
    std::vector<SCase> vCases;
    vCases.push_back({std::make_unique<CFlyingAttackOrder_PP>(&m_Cockpit, m_spSet.get()), &counts.m_iFlying});
    vCases.push_back({std::make_unique<CGroundAttackOrder_PP>(&m_Cockpit, m_spSet.get()), &counts.m_iGround});
    vCases.push_back({std::make_unique<CGroundKamikazeOrder_PP>(&m_Cockpit, m_spSet.get()), &counts.m_iGroundKamikazes});
    vCases.push_back({std::make_unique<CTorpedoAttackOrder_PP>(&m_Cockpit, m_spSet.get()), &counts.m_iTorpedo});
    vCases.push_back({std::make_unique<CRocketAttackOrder_PP>(&m_Cockpit, m_spSet.get()), &counts.m_iRocket});
    vCases.push_back({std::make_unique<CRoundGroundTurretAttackOrder_PP>(&m_Cockpit, m_spSet.get()), &counts.m_iRound});
    vCases.push_back({std::make_unique<CBombAttackOrder_PP>(&m_Cockpit, m_spSet.get()), &counts.m_iBomb});
    vCases.push_back({std::make_unique<CBombingRunOrder_PP>(&m_Cockpit, m_spSet.get()), &counts.m_iBombingRuns});
    vCases.push_back({std::make_unique<CDiveBombingAttackOrder_PP>(&m_Cockpit, m_spSet.get()), &counts.m_iDiveBombing});
    for (SCase& c : vCases)
    {
        auto& order = dynamic_cast<CGroundAttackOrder&>(*c.m_spOrder);
        order.Init(&bunker);
        order.SelectButtonAction(AGAIN);
        order.SelectButtonAction(AGAIN);
        EXPECT_EQ(*c.m_piCount, 1) << c.m_spOrder->GetSteerAction();
    }
    CAceAttackOrder_PP ace(&m_Cockpit, m_spSet.get());
    ace.Init(&target);
    ace.SelectButtonAction(AGAIN);
    ace.SelectButtonAction(AGAIN);
    EXPECT_EQ(counts.m_iAce, 1);
    EXPECT_EQ(CAIAttackOrderCounter::Describe(),
              "AI attack orders: flying 1, ground 1 (0 bursts, 0 run-outs), torpedo 1, rocket 1, round 1, ace 1, bomb 1, "
              "bombing run 1 (0 released), dive bombing 1 (0 dives, 0 released)");
}

// The ace's steering: a danger with no previous one climbs to a finite point far above; threats
// are steered from by the mean of their terms (the target's term raised above it below the combat
// floor); an unthreatened hunter more than 500 away aims while the aim cosine is above -0.5.
TEST_F(CObjectOrdersTest, AceAttackSteersFromDangerAndThreats)
{
    m_spPlane->SetSpeed(200.0f);
    CSimPlane target;
    target.SetSpeed(100.0f);
    // Behind the plane, heading at it, below the combat floor of 100.
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 50.0f));
    target.Place(OrvexVector3f(-300.0f, 0.0f, 50.0f));
    CAceAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&target);
    ExpectNear(TargetOf(order.SelectSteerAction(FINISHED)), OrvexVector3f(-200.0f, 0.0f, 100.0f), 1e-3f, "the target");
    EXPECT_TRUE(order.IsThreatened());

    target.Place(Off(600.0f, 100.0f));
    m_spPlane->Place(START);
    order.Init(&target);
    order.SelectThrottleAction(FINISHED);
    order.SelectButtonAction(FINISHED);
    ASSERT_LT(order.GetAimCosine(), 0.0f);
    EXPECT_EQ(order.SelectSteerAction(FINISHED), &m_spSet->Aim());

    // Diving at the ground: the first danger climbs to a finite point.
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(1.0f, 0.0f, -1.0f));
    order.SelectThrottleAction(AGAIN);
    const OrvexVector3f vClimb = TargetOf(order.SelectSteerAction(FINISHED));
    EXPECT_TRUE(std::isfinite(vClimb.z));
    EXPECT_GT(vClimb.z, 1e5f);
}

// Out of the pass and low, the bomb attack climbs to 180 above the target; the bombing fly order
// releases the guns and leaves a throttle outside its mask alone.
TEST_F(CObjectOrdersTest, BombAttackClimbsOutAndTheBombingFlyKeepsItsHands)
{
    CTargetObject bunker;
    bunker.Place(OrvexVector3f(3000.0f, 0.0f, 20.0f));
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 120.0f));
    CBombAttackOrder_PP order(&m_Cockpit, m_spSet.get());
    order.Init(&bunker);
    ASSERT_EQ(order.SelectSteerAction(FINISHED), &m_spSet->SetAltitude());
    EXPECT_EQ(m_spSet->SetAltitude().GetAltitude(), 200.0f);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 140.0f));
    EXPECT_EQ(order.SelectSteerAction(FINISHED), order.GetSteerAction()) << "high enough: the steering kept";

    CBombingFlyOrder_PP fly(&m_Cockpit, m_spSet.get());
    fly.StartBombingFly(&bunker, 300.0f, 100.0f);
    EXPECT_EQ(Press(fly, AGAIN), (std::pair<int32_t, bool>{CB_PRIMARY_FIRE, false}));
    EXPECT_EQ(fly.SelectThrottleAction(COrder::SELECT_OUTSIDE_MASK), fly.GetThrottleAction());
    EXPECT_EQ(fly.SelectThrottleAction(AGAIN), &m_spSet->ReachSpeed());
}

// The flying attack climbs straight up from a danger; the gun attack aims at where a moving
// target will be (its lead for the guns' bullets), not where it was given; a low kamikaze with its
// target far behind turns at the side point 50 above the target.
TEST_F(CObjectOrdersTest, ClimbsLeadsAndSidePoints)
{
    CTargetObject balloon(EOT_AIRVEHICLE);
    balloon.Place(Off(3000.0f, 0.0f));
    CFlyingAttackOrder_PP flying(&m_Cockpit, m_spSet.get());
    flying.Init(&balloon);
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 300.0f), OrvexVector3f(1.0f, 0.0f, -1.0f));
    flying.SelectThrottleAction(AGAIN);
    ASSERT_GT(flying.GetDanger(), 0.0f);
    const OrvexVector3f vClimb = TargetOf(flying.SelectSteerAction(FINISHED));
    EXPECT_EQ(vClimb.x, 0.0f);
    EXPECT_EQ(vClimb.y, 0.0f);
    EXPECT_GT(vClimb.z, 1e4f);

    float(&afGun)[DIFFICULTIES_COUNT][CPhysicsData::WEAPON_VALUES_COUNT] =
        CGlobalData::GetInstance()->m_physicsData.m_afWeapons[EWT_MACHINEGUN];
    for (auto& afValues : afGun)
        afValues[CPhysicsData::WV_BULLET_SPEED] = 800.0f;
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 150.0f));
    CSimPlane taxiing;
    taxiing.SetSpeed(40.0f);
    taxiing.Place(OrvexVector3f(400.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f));
    CGroundAttackOrder_PP attack(&m_Cockpit, m_spSet.get());
    attack.Init(&taxiing);
    attack.SelectButtonAction(FINISHED);
    ASSERT_EQ(attack.SelectSteerAction(FINISHED), &m_spSet->Aim());
    const OrvexVector3f vLed = attack.GetTargetAimPoint();
    EXPECT_GT(vLed.y, taxiing.GetGlobalPosition().y + 1.0f);
    ExpectNear(*m_spSet->Aim().GetAimPoint(), vLed, 1e-3f, "led");
    CGlobalData::GetInstance()->m_physicsData.SetDefaults();

    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 40.0f), OrvexVector3f(1.0f, 0.0f, 0.2f));
    CTargetObject bunker;
    bunker.Place(OrvexVector3f(-1100.0f, 0.0f, -20.0f));
    CGroundKamikazeOrder_PP kamikaze(&m_Cockpit, m_spSet.get());
    kamikaze.Init(&bunker);
    kamikaze.SelectButtonAction(AGAIN);
    kamikaze.SelectThrottleAction(FINISHED);
    const OrvexVector3f vSide = TargetOf(kamikaze.SelectSteerAction(FINISHED));
    EXPECT_FALSE(kamikaze.IsDirect());
    EXPECT_NEAR(vSide.z, 30.0f, 1e-3f);
    EXPECT_GT(std::fabs(vSide.y), 900.0f) << "1000 beside the plane";

    // The torpedo plane likewise, 50 above a ship far behind.
    CTargetObject ship(EOT_SHIP);
    ship.Place(OrvexVector3f(-1100.0f, 0.0f, 0.0f));
    CTorpedoAttackOrder_PP torpedo(&m_Cockpit, m_spSet.get());
    torpedo.Init(&ship);
    torpedo.SelectButtonAction(FINISHED);
    EXPECT_NEAR(TargetOf(torpedo.SelectSteerAction(FINISHED)).z, 50.0f, 1e-3f);
}

// The remaining steering rules: the ace's head-on guard (the target's turning rate widens it),
// its threat term above the combat floor and its level turn; the flying attack's full speed when
// aimed beyond 800 / 3; the bomb attack's soft turn and its climb to 150 when a new task finds it
// running out; the bombing fly order's line over the target; the kamikaze's climb, its direct
// flag and its aim.
TEST_F(CObjectOrdersTest, TheRemainingSteeringRules)
{
    // Ace: head-on at 200, the target turning at (0, 2, 2): the guard steers past its tail.
    CSimPlane target;
    target.SetSpeed(100.0f);
    target.Place(Off(200.0f, 0.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f));
    target.SetRates(OrvexVector3f(0.0f, 2.0f, 2.0f));
    CAceAttackOrder_PP ace(&m_Cockpit, m_spSet.get());
    ace.Init(&target);
    ace.SelectThrottleAction(FINISHED);
    ExpectNear(TargetOf(ace.SelectSteerAction(FINISHED)), Off(700.0f, 0.0f), 1e-2f, "head-on guard");
    target.SetRates(OrvexVector3f(0.0f, 0.0f, 0.0f));
    EXPECT_NE(TargetOf(ace.SelectSteerAction(FINISHED)).x, Off(700.0f, 0.0f).x) << "no turning: no guard at 200";
    // The target behind and above the floor: its term is lowered by half its speed.
    target.Place(START - OrvexVector3f(300.0f, 0.0f, 0.0f));
    ace.Init(&target);
    ExpectNear(TargetOf(ace.SelectSteerAction(FINISHED)), START + OrvexVector3f(-200.0f, 0.0f, -50.0f), 1e-3f, "above");
    // Two ticks enter the turning phase: a level turn, the point at the plane's height.
    target.Place(Off(3000.0f, 0.0f));
    ace.Init(&target);
    ace.SelectSteerAction(AGAIN);
    CAction* pTurn = ace.SelectSteerAction(AGAIN);
    ASSERT_TRUE(ace.IsTurning());
    EXPECT_EQ(TargetOf(pTurn).z, START.z);

    // Flying attack aimed at 300: the maximum.
    CTargetObject balloon(EOT_AIRVEHICLE);
    balloon.Place(Off(300.0f, 0.0f));
    CFlyingAttackOrder_PP flying(&m_Cockpit, m_spSet.get());
    flying.Init(&balloon);
    flying.SelectButtonAction(FINISHED);
    flying.SelectThrottleAction(FINISHED);
    EXPECT_EQ(flying.GetTargetSpeed(), 120.0f);

    // Bomb attack: the target behind at the start: the soft turn, level, 130 over the target.
    CTargetObject bunker;
    bunker.Place(START - OrvexVector3f(300.0f, 0.0f, 100.0f));
    CBombAttackOrder_PP bomb(&m_Cockpit, m_spSet.get());
    bomb.Init(&bunker);
    ASSERT_EQ(bomb.SelectSteerAction(AGAIN), &bomb.GetTurnAction());
    EXPECT_TRUE(bomb.GetTurnAction().IsLevelling());
    ExpectNear(bomb.GetTurnAction().GetTarget(), bunker.GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, 130.0f), 1e-3f,
               "turn");
    // Ahead: a pass; behind again: running out within the drawn distance; a new task there climbs.
    bunker.Place(START + OrvexVector3f(300.0f, 0.0f, -100.0f));
    bomb.SelectSteerAction(AGAIN);
    ASSERT_FALSE(bomb.IsRunningOut());
    bunker.Place(START - OrvexVector3f(300.0f, 0.0f, 100.0f));
    bomb.SelectSteerAction(AGAIN);
    ASSERT_TRUE(bomb.IsRunningOut());
    bomb.Init(&bunker);
    ASSERT_EQ(bomb.SelectSteerAction(AGAIN), &m_spSet->SetAltitude());
    EXPECT_EQ(m_spSet->SetAltitude().GetAltitude(), START.z - 100.0f + 150.0f);

    // Bombing fly: just past the target the plane flies on 1000 ahead at the bombing height.
    m_spPlane->Place(OrvexVector3f(100.0f, 0.0f, 300.0f));
    CTargetObject depot;
    CBombingFlyOrder_PP fly(&m_Cockpit, m_spSet.get());
    fly.StartBombingFly(&depot, 250.0f, 100.0f);
    ExpectNear(TargetOf(fly.SelectSteerAction(FINISHED)), OrvexVector3f(1100.0f, 0.0f, 250.0f), 1e-3f, "over");
    // A danger climbs; the fly-to kind's start clears the climb, so the next selection climbs again.
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(1.0f, 0.0f, -1.0f));
    ExpectNear(TargetOf(fly.SelectSteerAction(AGAIN)), OrvexVector3f(0.0f, 0.0f, 1100.0f), 1e-3f, "climb");
    fly.Init(0.0f, 0.0f, 0.0f, 1.0f, 100.0f, true);
    ExpectNear(TargetOf(fly.SelectSteerAction(FINISHED)), OrvexVector3f(0.0f, 0.0f, 1100.0f), 1e-3f, "climb again");

    // Kamikaze diving at the ground with the target far: a finite climb.
    CTargetObject tank(EOT_VEHICLE);
    tank.Place(OrvexVector3f(3000.0f, 0.0f, 0.0f));
    CGroundKamikazeOrder_PP kamikaze(&m_Cockpit, m_spSet.get());
    kamikaze.Init(&tank);
    kamikaze.SelectThrottleAction(AGAIN);
    const OrvexVector3f vClimb = TargetOf(kamikaze.SelectSteerAction(FINISHED));
    EXPECT_TRUE(std::isfinite(vClimb.z));
    EXPECT_GT(vClimb.z, 1e5f);
    // Low over the ground (40) with the target below it: high above the ground the plane goes
    // direct; back low and beyond the run-out distance it is not direct any more.
    CTargetObject pit;
    pit.Place(OrvexVector3f(-1100.0f, 0.0f, -20.0f));
    CGroundKamikazeOrder_PP low(&m_Cockpit, m_spSet.get());
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 60.0f), OrvexVector3f(1.0f, 0.0f, 0.2f));
    low.Init(&pit);
    low.SelectButtonAction(AGAIN);
    low.SelectThrottleAction(FINISHED);
    low.SelectSteerAction(FINISHED);
    EXPECT_TRUE(low.IsDirect());
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 40.0f), OrvexVector3f(1.0f, 0.0f, 0.2f));
    low.SelectSteerAction(FINISHED);
    EXPECT_FALSE(low.IsDirect());
    // Within 1000, not aligned: the aim action at the target.
    m_spSet->Aim().SetTarget(nullptr, true);
    pit.Place(OrvexVector3f(900.0f, 300.0f, -20.0f));
    m_spPlane->Place(OrvexVector3f(0.0f, 0.0f, 40.0f));
    low.Init(&pit);
    low.SelectButtonAction(AGAIN);
    low.SelectThrottleAction(FINISHED);
    ASSERT_EQ(low.SelectSteerAction(FINISHED), &m_spSet->Aim());
    ASSERT_NE(m_spSet->Aim().GetAimPoint(), nullptr);
    ExpectNear(*m_spSet->Aim().GetAimPoint(), pit.GetGlobalPosition(), 1e-3f, "aim");
}
