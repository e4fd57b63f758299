// The AI pilot in a small world: planes with their controller managers on a test airfield, a
// mission area, bullets from planes of either side. Order types and their names, the patrol box
// and points, the owner check, the waiting queue, control bits and leveling, skill thresholds and
// levels, the reaction to bullets, the evasion tables, the turn-back with the controller
// manager's override, the manager's owner kinds and assists, and the landing and take-off faults.
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Orders_PP/AerobaticOrders.h"
#include "Game/Controllers/AI/Orders_PP/AttackOrders.h"
#include "Game/Controllers/AI/Orders_PP/FlyToOrders.h"
#include "Game/Controllers/AI/Orders_PP/FollowOrder.h"
#include "Game/Controllers/AI/Orders_PP/EvasionManoeuvres.h"
#include "Game/Controllers/AI/Orders_PP/GroundOrders.h"
#include "Game/Controllers/AI/Orders_PP/LandingOrders.h"
#include "Game/Controllers/AI/Orders_PP/ManoeuvreOrders.h"
#include "Game/Controllers/AI/Orders_PP/MovementOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/OrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/PathOrders.h"
#include "Game/Controllers/AI/Orders_PP/SpareOrders.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Controllers/ManualControllers/PlaneManualController.h"
#include "Game/Controllers/SteeringModes/PlaneControllerMode.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Controllers/AI/AIPilotTestSupport.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>

using namespace PlaneTest;

// The pilot's attack clock, which the tests set to reach the reaction phase at will.
class CAIPlaneControllerTestAccess
{
public:
    static void SetAttackClock(CAIPlaneController& pilot, float fClock) { pilot.m_fAttackClock = fClock; }
};

namespace
{
// A plane type of the bomber class.
constexpr int32_t BOMBER_TYPE = 9;

// A fly-back manoeuvre whose end the test decides.
class CFakeFlyBack : public IFlyBackManoeuvre
{
public:
    void Start(const OrvexVector3f& vTarget, int32_t iMode, float fAltitude) override
    {
        m_vTarget = vTarget;
        m_iMode = iMode;
        m_fAltitude = fAltitude;
        ++m_iStarts;
        m_iState = 0;
    }
    int32_t GetState() override { return m_iState; }
    void Update(float, int32_t iMask) override
    {
        ++m_iUpdates;
        m_iLastMask = iMask;
    }

    OrvexVector3f m_vTarget{0.0f, 0.0f, 0.0f};
    int32_t m_iMode = -1;
    float m_fAltitude = 0.0f;
    int m_iStarts = 0;
    int m_iUpdates = 0;
    int32_t m_iLastMask = 0;
    int32_t m_iState = 0;
};

// An order whose state the test sets; it selects no actions.
class CFakeOrder : public CBaseOrder
{
public:
    CFakeOrder(ICockpit* pCockpit, CActionSet* pSet) : CBaseOrder(pCockpit, pSet) {}
    CAction* SelectSteerAction(int32_t) override { return nullptr; }
    CAction* SelectButtonAction(int32_t) override { return nullptr; }
    CAction* SelectThrottleAction(int32_t) override { return nullptr; }
    int32_t GetState() override { return m_iState; }
    int32_t m_iState = STATE_RUNNING;
};

class CAIPilotTest : public AIPilotTest::CAIPilotFixture
{
protected:
    static CPlaneControllerManager& Manager(CBasePlane& plane) { return *plane.GetControllerManager(); }
};

// Counts a plane's first cockpit-state events and keeps the last state.
struct SCockpitStateLog
{
    void OnState(const CObjectWithCockpit::SCockpitState& state)
    {
        ++m_iEvents;
        m_Last = state;
    }
    int m_iEvents = 0;
    CObjectWithCockpit::SCockpitState m_Last;
};

// A skill record with the tables' weights in the record's order (Immelmann .. tilt, basic).
SPilotSkillDesc Skill(const int32_t (&aiOther)[SPilotSkillDesc::MANOEUVRES_COUNT], float fEvadeProbability = 1.0f)
{
    SPilotSkillDesc skill;
    skill.m_Evade = {0.0f, 0.0f, fEvadeProbability, 0.1f, 0.3f};
    skill.m_Attack = {2.0f, 4.0f, 0.75f, 330.0f, 0.0f};
    for (int i = 0; i < SPilotSkillDesc::MANOEUVRES_COUNT; ++i)
        skill.m_aiEvadeBack[i] = skill.m_aiEvadeFront[i] = skill.m_aiEvadeOther[i] = aiOther[i];
    skill.m_bValid = true;
    return skill;
}
} // namespace

// Each single order bit has its own name; no bit, a combination or an unknown bit is
// "UNKNOWN". Only a single attack bit counts as an attack order.
TEST(CAIPlaneControllerTest, EachSingleOrderBitHasItsOwnNameAndOnlySingleAttackBitsAreAttacks)
{
    std::set<std::string> names;
    for (int32_t iBit = 0; iBit < 22; ++iBit)
    {
        const std::string sName = CAIPlaneController::GetOrderTypeName(1 << iBit);
        EXPECT_NE(sName, "UNKNOWN") << "bit " << iBit;
        names.insert(sName);
    }
    EXPECT_EQ(names.size(), 22u) << "every name once";

    struct SCase
    {
        int32_t m_iType;
        const char* m_szName;
        bool m_bAttack;
    };
    const SCase aCases[] = {
        {EPOT_KEEP_ALIVE, "KEEP_ALIVE", false},   {EPOT_ATTACK, "ATTACK", true},
        {EPOT_GROUNDATTACK, "GROUNDATTACK", true}, {EPOT_FLYING_ATTACK, "FLYING_ATTACK", true},
        {EPOT_ROUND_ATTACK, "ROUND_ATTACK", true}, {EPOT_ACE_ATTACK, "ACE_ATTACK", true},
        {EPOT_KILL, "KILL", false},               {EPOT_FLYTO, "FLYTO", false},
        {EPOT_IMMELMANN, "IMMELMANN", false},     {EPOT_ATTACK | EPOT_FORCE_PATH, "UNKNOWN", false},
        {EPOT_ATTACK | EPOT_GROUNDATTACK, "UNKNOWN", false}, {0, "UNKNOWN", false},
        {0x400000, "UNKNOWN", false},
    };
    for (const SCase& c : aCases)
    {
        EXPECT_STREQ(CAIPlaneController::GetOrderTypeName(c.m_iType), c.m_szName) << c.m_iType;
        EXPECT_EQ(CAIPlaneController::IsAttackOrder(c.m_iType), c.m_bAttack) << c.m_szName << " " << c.m_iType;
    }
}

// An AI plane patrols inside the mission area (500 from its sides, its top 300 below the
// ceiling); a player's plane may use all of it. Patrol points lie in the box, and the climb or
// dive to one stays within about 35 degrees.
TEST_F(CAIPilotTest, ThePatrolBoxKeepsAnAIPlaneInsideTheAreaAndItsPointsWithinAGentleClimb)
{
    struct SCase
    {
        int32_t m_iPlayer;
        float m_afCentre[3];
        float m_afHalf[3];
    };
    const SCase aCases[] = {{0, {0.0f, 0.0f, 950.0f}, {4500.0f, 3500.0f, 850.0f}},
                            {1, {0.0f, 0.0f, 1100.0f}, {5000.0f, 4000.0f, 1000.0f}}};
    for (const SCase& c : aCases)
    {
        CAIPlaneController& pilot = Pilot(Flying(c.m_iPlayer, OrvexVector3f(0.0f, 0.0f, 300.0f)));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(pilot.GetPatrolBox().m_afCentre[i], c.m_afCentre[i]) << c.m_iPlayer << " " << i;
            EXPECT_FLOAT_EQ(pilot.GetPatrolBox().m_afHalfExtents[i], c.m_afHalf[i]) << c.m_iPlayer << " " << i;
        }
    }
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 300.0f));
    CAIPlaneController& pilot = Pilot(plane);
    EXPECT_GT(pilot.GetPatrolSpeed(), 0.0f);
    for (int i = 0; i < 200; ++i)
    {
        const OrvexVector3f p = pilot.PickPatrolPoint();
        EXPECT_LE(std::fabs(p.x), 4500.0f);
        EXPECT_LE(std::fabs(p.y), 3500.0f);
        EXPECT_GE(p.z, 300.0f - 1.0f) << "never below the plane's way down out of the box";
        const float d2 = p.x * p.x + p.y * p.y;
        EXPECT_LE((p.z - 300.0f) * (p.z - 300.0f) - 50.0f, d2 * 0.5f) << "a climb of at most about 35 degrees";
    }
    // The first frame of patrolling picks a point; flying on far from it keeps it.
    pilot.Update(0.02f);
    const OrvexVector3f vFirst = pilot.GetPatrolPoint();
    pilot.Update(0.02f);
    EXPECT_EQ(pilot.GetPatrolPoint().x, vFirst.x);
    // Within 500 of it a new point is picked.
    Place(plane, vFirst + OrvexVector3f(0.0f, 0.0f, 499.0f));
    pilot.Update(0.02f);
    EXPECT_NE(pilot.GetPatrolPoint().x, vFirst.x);
}

// Attack and kamikaze are refused while a human holds any channel of the plane (owner kinds 1, 2
// and 3); the four loops need no owner check. Each change of type is told with its target.
TEST_F(CAIPilotTest, OrdersReachOnlyAPilotThatOwnsAllControlsButTheLoopsAlways)
{
    CTestPlane& target = Flying(1, OrvexVector3f(500.0f, 0.0f, 800.0f), ECS_ENEMY);
    struct SCase
    {
        int32_t m_iOwner;
        bool m_bApplied;
    };
    const SCase aCases[] = {{0, true}, {1, false}, {2, false}, {3, false}};
    for (const SCase& c : aCases)
    {
        CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
        Manager(plane).SetControlOwner(c.m_iOwner);
        CAIPlaneController& pilot = Pilot(plane);
        pilot.OrderAttack(&target, false);
        EXPECT_EQ(pilot.GetOrderType(), c.m_bApplied ? EPOT_ATTACK : EPOT_KEEP_ALIVE) << c.m_iOwner;
        EXPECT_EQ(pilot.GetTarget(), c.m_bApplied ? &target : nullptr) << c.m_iOwner;
        EXPECT_EQ(pilot.GetPlayerTarget(), c.m_bApplied ? &target : nullptr) << "a human's plane is remembered";
        pilot.OrderKamikaze(&target, false);
        EXPECT_EQ(pilot.GetOrderType() == EPOT_KAMIKAZE, c.m_bApplied) << c.m_iOwner;
        pilot.OrderOuterLoop(false);
        EXPECT_EQ(pilot.GetOrderType(), EPOT_IMMELMANN) << c.m_iOwner;
        EXPECT_EQ(pilot.GetPreviousOrderType(), EPOT_KEEP_ALIVE);
    }
}

// With the queue off every order replaces the current one. With it on, orders given while the
// pilot is busy wait; back on patrol the pilot applies one per frame, in arrival order, and each
// applied order makes it busy again.
TEST_F(CAIPilotTest, WaitingOrdersAreAppliedOnePerFrameInArrivalOrderWhileThePilotPatrols)
{
    CTestPlane& target = Flying(0, OrvexVector3f(500.0f, 0.0f, 800.0f), ECS_ENEMY);
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CAIPlaneController& pilot = Pilot(plane);

    pilot.OrderAttack(&target, true);
    pilot.OrderFlyTo(1.0f, 2.0f, 3.0f, 1.0f, 90.0f, true);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_FLYTO) << "queue off: replaced at once";
    EXPECT_EQ(pilot.GetWaitingOrderCount(), 0);

    pilot.SetQueueOn(true);
    pilot.OrderKeepAliveInDefaultBox();
    pilot.OrderAttack(&target, true);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_ATTACK) << "patrolling: applied at once";
    pilot.OrderFlyTo(1.0f, 2.0f, 3.0f, 1.0f, 90.0f, true);
    pilot.OrderInnerLoop(true);
    pilot.OrderAceAttack(&target, false);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_ACE_ATTACK) << "an order given without queue is applied";
    EXPECT_EQ(pilot.DescribeWaitingOrders(), (std::vector<std::string>{"fly to", "inner loop"}));

    pilot.OrderKeepAliveInDefaultBox();
    pilot.Update(0.02f);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_FLYTO);
    EXPECT_EQ(pilot.GetWaitingOrderCount(), 1);
    pilot.Update(0.02f);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_FLYTO) << "busy again: the next one waits";
    pilot.OrderKeepAliveInDefaultBox();
    pilot.Update(0.02f);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_IMMELMANN);
    EXPECT_EQ(pilot.GetWaitingOrderCount(), 0);
}

// A waiting order repeats the owner check when it is applied: a plane a human took over in the
// meantime keeps patrolling.
TEST_F(CAIPilotTest, AWaitingOrderChecksTheOwnerAgainWhenApplied)
{
    CTestPlane& target = Flying(0, OrvexVector3f(500.0f, 0.0f, 800.0f), ECS_ENEMY);
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CAIPlaneController& pilot = Pilot(plane);
    pilot.SetQueueOn(true);
    pilot.OrderFlyTo(1.0f, 2.0f, 3.0f, 1.0f, 90.0f, true);
    pilot.OrderAttack(&target, true);
    ASSERT_EQ(pilot.GetWaitingOrderCount(), 1);
    Manager(plane).SetControlOwner(CPlaneControllerManager::OWNER_SHARED);
    pilot.OrderKeepAliveInDefaultBox(); // refused: a human holds throttle and buttons
    EXPECT_EQ(pilot.GetOrderType(), EPOT_FLYTO);
    Manager(plane).SetControlOwner(CPlaneControllerManager::OWNER_AI);
    pilot.OrderKeepAliveInDefaultBox();
    Manager(plane).SetControlOwner(CPlaneControllerManager::OWNER_SHARED);
    pilot.Update(0.02f);
    EXPECT_EQ(pilot.GetWaitingOrderCount(), 0) << "taken from the queue";
    EXPECT_EQ(pilot.GetOrderType(), EPOT_KEEP_ALIVE) << "and refused";
}

// Bits 0: no order runs and the forced fire is not pressed that frame. Leveling on stops the
// frame after the leveling order, but not while the plane is landed.
TEST_F(CAIPilotTest, ControlBitsZeroRunNothingAndLevelingIsIgnoredWhileLanded)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CAIPlaneController& pilot = Pilot(plane);
    pilot.SetForceShooting(true);
    EXPECT_TRUE(plane.GetButton(CB_PRIMARY_FIRE)) << "pressed at once";

    struct SCase
    {
        int32_t m_iBits;
        bool m_bLeveling;
        int32_t m_iState;
        bool m_bPressed;
    };
    const SCase aCases[] = {
        {0, false, EPS_FLYING, false}, {7, false, EPS_FLYING, true}, {1, false, EPS_FLYING, true},
        {7, true, EPS_FLYING, false},  {7, true, EPS_LANDED, true},
    };
    for (const SCase& c : aCases)
    {
        plane.SetPlaneState(c.m_iState);
        pilot.SetControlBits(c.m_iBits);
        pilot.SetLeveling(c.m_bLeveling);
        plane.SetButton(CB_PRIMARY_FIRE, false);
        pilot.Update(0.02f);
        EXPECT_EQ(plane.GetButton(CB_PRIMARY_FIRE), c.m_bPressed)
            << "bits " << c.m_iBits << " leveling " << c.m_bLeveling << " state " << c.m_iState;
    }
}

// The weights become running sums in the order basic, Immelmann, reverse Immelmann, inner loop,
// outer loop, zigzag, vertical zigzag, barrel roll, tilt. All weights 0: every roll is the basic
// evade; a sum of 100 or more leaves no roll to the basic evade beyond the table.
TEST_F(CAIPilotTest, SkillWeightsBecomeCumulativeThresholdsAndPickTheEvasion)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CTestPlane& attacker = Flying(0, OrvexVector3f(0.0f, 2000.0f, 800.0f), ECS_ENEMY);
    CAIPlaneController& pilot = Pilot(plane);
    struct SCase
    {
        int32_t m_aiWeights[SPilotSkillDesc::MANOEUVRES_COUNT]; // record order: Immelmann .. tilt, basic
        int32_t m_aiThresholds[CAIPlaneController::EV_COUNT];
    };
    const SCase aCases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{10, 5, 5, 5, 5, 5, 5, 5, 20}, {20, 30, 35, 40, 45, 50, 55, 60, 65}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 100}, {100, 100, 100, 100, 100, 100, 100, 100, 100}},
        {{0, 0, 0, 0, 0, 0, 0, 150, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 150}},
    };
    for (const SCase& c : aCases)
    {
        const SPilotSkillDesc skill = Skill(c.m_aiWeights);
        pilot.SetPilotSkill(&skill);
        for (int i = 0; i < CAIPlaneController::EV_COUNT; ++i)
            EXPECT_EQ(pilot.GetEvasionThreshold(CAIPlaneController::TABLE_OTHER, i), c.m_aiThresholds[i]) << i;
        std::set<int32_t> picked;
        for (int i = 0; i < 300; ++i)
        {
            pilot.ChooseEvasion(&attacker);
            picked.insert(pilot.GetLastEvasion());
        }
        const int32_t iLast = c.m_aiThresholds[CAIPlaneController::EV_COUNT - 1];
        if (iLast == 0)
        {
            EXPECT_EQ(picked, (std::set<int32_t>{CAIPlaneController::EV_BASIC})) << "all zero: the basic evade";
        }
        if (iLast >= 150)
        {
            EXPECT_EQ(picked, (std::set<int32_t>{CAIPlaneController::EV_TILT})) << "the tilt takes every roll";
        }
        if (iLast == 65)
        {
            EXPECT_EQ(picked.size(), 9u) << "every manoeuvre comes up";
        }
    }
    // Without an attacker the basic evade, whatever the table says.
    pilot.ChooseEvasion(nullptr);
    EXPECT_EQ(pilot.GetLastEvasion(), CAIPlaneController::EV_BASIC);
    EXPECT_EQ(pilot.GetPilotSkill()->m_aiEvadeOther[SPilotSkillDesc::TILT], 150) << "the record is kept";
    // A record the game data does not hold keeps the skill.
    pilot.SetPilotSkill(nullptr);
    EXPECT_EQ(pilot.GetEvasionThreshold(CAIPlaneController::TABLE_OTHER, 8), 150);
    EXPECT_NE(pilot.GetPilotSkill(), nullptr);
}

// The skill level for player 0's difficulty: the wingmen fly better on the easier ones; other
// planes get difficulty + offset when that is a level other than Normal, else Normal.
TEST(CAIPlaneControllerTest, TheSkillLevelFollowsTheDifficultyTheOffsetAndTheWingmenRule)
{
    struct SCase
    {
        int32_t m_iDifficulty, m_iOffset;
        bool m_bWingman;
        int32_t m_iLevel;
    };
    const SCase aCases[] = {
        {0, 0, false, 0}, {1, 0, false, 1}, {2, 0, false, 2}, {3, 0, false, 3}, {4, 0, false, 4},
        {4, 1, false, 2}, {3, 1, false, 4}, {0, -1, false, 2}, {1, 1, false, 2}, {0, 0, true, 4},
        {1, 0, true, 3},  {2, 0, true, 2},  {3, 0, true, 3},   {4, 1, true, 2},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(CAIPlaneController::ComputeSkillLevel(c.m_iDifficulty, c.m_iOffset, c.m_bWingman), c.m_iLevel)
            << c.m_iDifficulty << " " << c.m_iOffset << " " << c.m_bWingman;
}

namespace
{
int32_t g_iSkillDifficulty = 0;
int32_t SkillDifficulty() { return g_iSkillDifficulty; }
} // namespace

// A plane takes the scene's skill value as its pilot's offset; joining a group sets the pilot's
// level from player 0's difficulty, that offset and the group's name, and joining another group
// sets it again.
TEST_F(CAIPilotTest, JoiningAGroupSetsTheSkillFromTheDifficultyTheSceneValueAndTheGroup)
{
    struct SCase
    {
        int32_t m_iDifficulty, m_iSceneSkill;
        const char* m_szGroup;
        int32_t m_iLevel;
    };
    const SCase aCases[] = {
        {0, 0, "Enemies", 0}, {1, 0, "Enemies", 1}, {2, 0, "Enemies", 2}, {0, 1, "Enemies", 1},
        {2, 1, "Enemies", 3}, {2, 2, "Enemies", 4}, {1, 1, "Enemies", 2}, {0, -1, "Enemies", 2},
        {0, 0, "Wingmen", 4}, {1, 0, "Wingmen", 3}, {2, 1, "Wingmen", 2}, {0, 3, "Wingmen", 4},
    };
    const CDifficultySource::Reader previous = CDifficultySource::SetReader(&SkillDifficulty);
    for (const SCase& c : aCases)
    {
        g_iSkillDifficulty = c.m_iDifficulty;
        m_vPlanes.push_back(std::make_unique<CTestPlane>(0));
        CTestPlane& plane = *m_vPlanes.back();
        plane.SetPilotSkill(c.m_iSceneSkill);
        plane.SetDescription(PlaneTest::PlaneDesc(0, 0));
        CInteractiveObjectsGroup group(nullptr);
        group.SetName(c.m_szGroup);
        plane.SetGroup(&group);
        group.AddPlane(&plane);
        EXPECT_EQ(Pilot(plane).GetSkillLevel(), c.m_iLevel)
            << c.m_iDifficulty << " " << c.m_iSceneSkill << " " << c.m_szGroup;
        // Moved to a group of another name, at another difficulty, it is set again.
        g_iSkillDifficulty = 0;
        CInteractiveObjectsGroup other(nullptr);
        other.SetName(std::strcmp(c.m_szGroup, "Wingmen") == 0 ? "Enemies" : "Wingmen");
        plane.SetGroup(&other);
        other.AddPlane(&plane);
        const int32_t iAgain = CAIPlaneController::ComputeSkillLevel(0, c.m_iSceneSkill, std::strcmp(other.GetName(), "Wingmen") == 0);
        EXPECT_EQ(Pilot(plane).GetSkillLevel(), iAgain) << c.m_szGroup;
        plane.SetGroup(nullptr);
    }
    CDifficultySource::SetReader(previous);
}

// A friendly bullet only makes the shooter's pilot hold fire for |d1 - d2|^2 seconds (head-on 4,
// the same heading 0). An enemy bullet starts an evasion once the evasion clock has passed the
// delay. A plane a human flies does not react.
TEST_F(CAIPilotTest, BulletsMakeFriendsHoldFireAndEnemiesEvade)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
    CTestPlane& headOn =
        Flying(0, OrvexVector3f(300.0f, 0.0f, 800.0f), ECS_ALLIED, 0, OrvexVector3f(-1.0f, 0.0f, 0.0f));
    CTestPlane& alongside = Flying(0, OrvexVector3f(0.0f, 50.0f, 800.0f), ECS_ALLIED);
    Shoot(headOn, plane);
    Shoot(alongside, plane);
    EXPECT_NEAR(Pilot(headOn).GetHoldFireTime(), 4.0f, 1e-4f);
    EXPECT_NEAR(Pilot(alongside).GetHoldFireTime(), 0.0f, 1e-6f);
    EXPECT_FALSE(Pilot(plane).IsEvading());
    // The hold-fire keeps the shooter's gun released while it lasts.
    Pilot(headOn).SetForceShooting(false);
    headOn.SetButton(CB_PRIMARY_FIRE, true);
    Pilot(headOn).Update(0.1f);
    EXPECT_FALSE(headOn.GetButton(CB_PRIMARY_FIRE));
    EXPECT_NEAR(Pilot(headOn).GetHoldFireTime(), 3.9f, 1e-4f);

    const int32_t aiNone[SPilotSkillDesc::MANOEUVRES_COUNT] = {};
    const SPilotSkillDesc skill = Skill(aiNone, 1.0f);
    CTestPlane& enemy = Flying(0, OrvexVector3f(-200.0f, 0.0f, 800.0f), ECS_ENEMY);
    CAIPlaneController& pilot = Pilot(plane);
    pilot.SetPilotSkill(&skill); // always evades; the delay drawn before stays
    Shoot(enemy, plane);
    EXPECT_FALSE(pilot.IsEvading()) << "the evasion clock has not reached the delay";
    for (int i = 0; i < 1000 && pilot.GetEvasionClock() < pilot.GetEvasionDelay(); ++i)
        pilot.Update(0.05f);
    Shoot(enemy, plane);
    EXPECT_TRUE(pilot.IsEvading());
    EXPECT_EQ(pilot.GetEvasionsStarted(), 1);
    EXPECT_EQ(pilot.GetManoeuvresLeft(), 2);
    EXPECT_EQ(pilot.GetLastEvasionTable(), CAIPlaneController::TABLE_BACK) << "the attacker 200 behind";
    EXPECT_FLOAT_EQ(pilot.GetEvasionClock(), 0.0f);
    EXPECT_FLOAT_EQ(pilot.GetEvasionDelay(), 0.0f) << "drawn anew from the record's bounds";
    // With all weights 0 the manoeuvre is the basic evade, flown from the next frame on.
    EXPECT_EQ(pilot.GetLastEvasion(), CAIPlaneController::EV_BASIC);
    pilot.Update(0.05f);
    EXPECT_TRUE(pilot.IsEvading());
    EXPECT_EQ(pilot.GetEffectiveType(), EPOT_EVADE);

    CTestPlane& human = Flying(1, OrvexVector3f(0.0f, 500.0f, 800.0f), ECS_ALLIED);
    Manager(human).SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    Pilot(human).SetPilotSkill(&skill);
    Shoot(enemy, human);
    EXPECT_FALSE(Pilot(human).IsEvading());
    EXPECT_EQ(Pilot(human).GetEvasionsStarted(), 0);
}

// The evasion table by the attacker's place: nearer than 300 and within the front cone
// (cosine above 0.86) Front, behind within the back cone (above 0.7) Back, anything else Other.
TEST_F(CAIPilotTest, TheEvasionTableFollowsWhereTheAttackerIs)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CTestPlane& attacker = Flying(0, OrvexVector3f(0.0f, 0.0f, 0.0f), ECS_ENEMY);
    struct SCase
    {
        OrvexVector3f m_vOffset;
        int32_t m_iTable;
    };
    const SCase aCases[] = {
        {{200.0f, 0.0f, 0.0f}, CAIPlaneController::TABLE_FRONT},
        {{200.0f, 110.0f, 0.0f}, CAIPlaneController::TABLE_FRONT}, // cos 0.876
        {{200.0f, 125.0f, 0.0f}, CAIPlaneController::TABLE_OTHER}, // cos 0.848
        {{-200.0f, 0.0f, 0.0f}, CAIPlaneController::TABLE_BACK},
        {{-200.0f, 200.0f, 0.0f}, CAIPlaneController::TABLE_BACK}, // cos 0.707
        {{-200.0f, 210.0f, 0.0f}, CAIPlaneController::TABLE_OTHER},
        {{0.0f, 200.0f, 0.0f}, CAIPlaneController::TABLE_OTHER},
        {{301.0f, 0.0f, 0.0f}, CAIPlaneController::TABLE_OTHER},
    };
    for (const SCase& c : aCases)
    {
        Place(attacker, plane.GetGlobalPosition() + c.m_vOffset);
        Pilot(plane).ChooseEvasion(&attacker);
        EXPECT_EQ(Pilot(plane).GetLastEvasionTable(), c.m_iTable) << c.m_vOffset.x << " " << c.m_vOffset.y;
        EXPECT_FLOAT_EQ(Pilot(plane).GetEvasionTimeLimit(),
                        Pilot(plane).GetLastEvasion() == CAIPlaneController::EV_H_ZIGZAG ? 20.0f : 10.0f);
    }
}

// Without a box the plane is always free and in zone 0. Leaving the box starts the fly-back
// (event true): the controller manager gives the AI all channels, also of a player's plane, and
// the pilot's orders stop. Back inside with the manoeuvre over, the event fires false and the
// owner's split returns.
TEST_F(CAIPilotTest, AHumansPlaneLeavingTheBoxIsFlownBackByTheAIAndHandedBack)
{
    CTestPlane& plane = Flying(1, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CPlaneControllerManager& manager = Manager(plane);
    manager.SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    CAIPlaneController& pilot = Pilot(plane);
    EXPECT_TRUE(pilot.IsFreeToFight());
    EXPECT_EQ(pilot.GetAltitudeZone(), 0);

    CVNAABox box(OrvexVector3f(-1000.0f, -1000.0f, 100.0f), OrvexVector3f(1000.0f, 1000.0f, 1500.0f));
    pilot.SetMissionArea(&box);
    auto spFlyBack = std::make_unique<CFakeFlyBack>();
    CFakeFlyBack& flyBack = *spFlyBack;
    pilot.SetFlyBackManoeuvre(std::move(spFlyBack));
    manager.Update(0.02f);
    EXPECT_TRUE(pilot.IsFreeToFight());
    EXPECT_EQ(pilot.GetControlBits(), 0);

    // The fly-back drops the player's ace and target-camera requests and says so once.
    SCockpitStateLog log;
    plane.GetCockpitStateEvent().Add(&log, &SCockpitStateLog::OnState);
    plane.GetCockpitState().m_bAceMode = true;
    plane.GetCockpitState().m_bTargetCamera = true;
    Place(plane, OrvexVector3f(1500.0f, 0.0f, 800.0f));
    manager.Update(0.02f);
    EXPECT_FALSE(pilot.IsFreeToFight());
    EXPECT_EQ(flyBack.m_iStarts, 1);
    EXPECT_EQ(log.m_iEvents, 1);
    EXPECT_FALSE(log.m_Last.m_bAceMode);
    EXPECT_FALSE(log.m_Last.m_bTargetCamera);
    plane.GetCockpitStateEvent().Remove(&log, &SCockpitStateLog::OnState);
    EXPECT_EQ(flyBack.m_iMode, IFlyBackManoeuvre::MODE_POINT);
    EXPECT_NEAR(flyBack.m_vTarget.x, 1500.0f - 360.0f, 1e-3f) << "360 towards the centre";
    EXPECT_TRUE(manager.IsAIOverride());
    EXPECT_EQ(pilot.GetControlBits(), 7);
    EXPECT_EQ(pilot.GetAltitudeZone(), 2);
    EXPECT_EQ(pilot.GetTurnBacks(), 1);
    manager.Update(0.25f);
    EXPECT_EQ(flyBack.m_iStarts, 1) << "the running fly-back goes on outside";
    EXPECT_FLOAT_EQ(pilot.GetTimeOutside(), 0.25f);
    EXPECT_EQ(flyBack.m_iLastMask, 7);

    Place(plane, OrvexVector3f(900.0f, 0.0f, 800.0f));
    manager.Update(0.02f);
    EXPECT_FALSE(pilot.IsFreeToFight()) << "inside, the manoeuvre still running";
    EXPECT_EQ(pilot.GetAltitudeZone(), 2);
    flyBack.m_iState = 1;
    manager.Update(0.02f);
    EXPECT_TRUE(pilot.IsFreeToFight());
    EXPECT_FALSE(manager.IsAIOverride());
    EXPECT_EQ(pilot.GetControlBits(), 0) << "the player's split again";
    EXPECT_EQ(pilot.GetAltitudeZone(), 0);

    // Above the box's top but inside its extent the player is not turned back; an AI plane is.
    Place(plane, OrvexVector3f(0.0f, 0.0f, 1800.0f));
    EXPECT_TRUE(pilot.IsInsideMissionArea());
    CTestPlane& ai = Flying(0, OrvexVector3f(0.0f, 0.0f, 1800.0f));
    Pilot(ai).SetMissionArea(&box);
    EXPECT_FALSE(Pilot(ai).IsInsideMissionArea());
    Pilot(ai).Update(0.02f);
    EXPECT_EQ(Pilot(ai).GetAltitudeZone(), 1);
    EXPECT_FLOAT_EQ(Pilot(ai).GetTargetAltitude(), 1450.0f);
    Pilot(ai).SetMissionArea(nullptr);
}

// Turning turn-back off while the plane is outside waits until it is back and the event has
// said so; turning it on is at once.
TEST_F(CAIPilotTest, DisablingTurnBackOutsideTakesEffectOnlyOnceThePlaneIsBack)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CAIPlaneController& pilot = Pilot(plane);
    CVNAABox box(OrvexVector3f(-1000.0f, -1000.0f, 100.0f), OrvexVector3f(1000.0f, 1000.0f, 1500.0f));
    pilot.SetMissionArea(&box);
    Place(plane, OrvexVector3f(0.0f, 0.0f, 50.0f));
    pilot.Update(0.02f);
    ASSERT_TRUE(pilot.IsOutsideSignalled());
    pilot.SetTurnBackEnabled(false);
    EXPECT_TRUE(pilot.IsTurnBackEnabled()) << "pending";
    Place(plane, OrvexVector3f(0.0f, 0.0f, 800.0f));
    pilot.Update(0.02f);
    EXPECT_FALSE(pilot.IsOutsideSignalled());
    EXPECT_FALSE(pilot.IsTurnBackEnabled());
    pilot.SetTurnBackEnabled(true);
    EXPECT_TRUE(pilot.IsTurnBackEnabled());
    pilot.SetMissionArea(nullptr);
}

// Owner kinds and their splits: 3 freezes both controllers, 2 leaves the AI the steering. A
// player's plane handed to the AI and back gets its split back; the same kind twice changes
// nothing.
TEST_F(CAIPilotTest, OwnerKindsSplitTheChannelsAndAPlayerCanBeHandedToTheAIAndBack)
{
    CTestPlane& plane = Flying(1, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CPlaneControllerManager& manager = Manager(plane);
    CAIPlaneController& pilot = Pilot(plane);
    struct SCase
    {
        int32_t m_iOwner, m_iAIBits;
        bool m_bAIRuns;
    };
    const SCase aCases[] = {{1, 0, false}, {0, 7, true}, {1, 0, false}, {2, 1, true}, {3, 0, false}, {9, 0, false}};
    for (const SCase& c : aCases)
    {
        manager.SetControlOwner(c.m_iOwner);
        EXPECT_EQ(manager.GetControlOwner(), c.m_iOwner);
        EXPECT_EQ(pilot.GetControlBits(), c.m_iAIBits) << c.m_iOwner;
        pilot.SetForceShooting(true);
        plane.SetButton(CB_PRIMARY_FIRE, false);
        manager.Update(0.02f);
        // The pilot's frame runs unless nobody holds the controls; with bits 0 it stops early.
        EXPECT_EQ(plane.GetButton(CB_PRIMARY_FIRE), c.m_bAIRuns) << c.m_iOwner;
    }
    EXPECT_EQ(pilot.GetControlBits(), 0) << "an unknown kind keeps the last bits";
}

namespace
{
int32_t g_iAssistDifficulty = 0;
int32_t AssistDifficulty() { return g_iAssistDifficulty; }
} // namespace

// A player's plane on the pad with the enemy it targets 150 away (halfway between the assist's
// minimum and average distance): the automatic throttle sets -0.5 on easy, on normal outside the
// simulation scheme, unless the profile is in hardcore mode; not while the AI flies or nothing
// is targeted. A locked input (the game paused) stops neither the manual controller nor the
// assists. The manual controller's bits follow the owner and the
// turn-back override.
TEST_F(CAIPilotTest, TheEasyAssistsFollowDifficultySchemeHardcoreAndOwner)
{
    CGlobalData& data = *CGlobalData::GetInstance();
    const bool bHadProfiles = data.HasProfileData();
    SProfile& profile = *data.GetProfileData()->GetProfile(0);
    const uint8_t uHardcore = profile.m_bHardcoreMode;
    const CDifficultySource::Reader previous = CDifficultySource::SetReader(&AssistDifficulty);

    CTestPlane& plane = Flying(1, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
    CTestPlane& target = Flying(0, OrvexVector3f(150.0f, 0.0f, 800.0f), ECS_ENEMY);
    CPlaneControllerManager& manager = Manager(plane);
    manager.SetPlayer(0);
    manager.SetManualControllerMode(CControllerManager::EMCM_ARCADE);
    manager.SetManualControllerType(CControllerManager::EMCT_PAD);
    ASSERT_NE(manager.GetManualController(), nullptr);
    EXPECT_EQ(manager.GetManualController()->GetControlBits(), 0) << "the AI flies";
    manager.SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    EXPECT_EQ(manager.GetManualController()->GetControlBits(), 7);
    manager.SetAIOverride(true);
    EXPECT_EQ(manager.GetManualController()->GetControlBits(), 0);
    manager.SetAIOverride(false);
    EXPECT_EQ(manager.GetManualController()->GetControlBits(), 7);
    m_Mission.m_Objects.m_pPlayerTarget = &target;

    struct SCase
    {
        int32_t m_iDifficulty, m_iMode, m_iOwner;
        bool m_bHardcore, m_bLocked, m_bTarget, m_bAssist;
    };
    const int32_t A = CControllerManager::EMCM_ARCADE, S = CControllerManager::EMCM_SIMULATION;
    const int32_t M = CPlaneControllerManager::OWNER_MANUAL, AI = CPlaneControllerManager::OWNER_AI;
    const SCase aCases[] = {
        {0, A, M, false, false, true, true},  {1, A, M, false, false, true, true},
        {0, S, M, false, false, true, true},  {1, S, M, false, false, true, false},
        {2, A, M, false, false, true, false}, {0, A, M, true, false, true, false},
        {0, A, AI, false, false, true, false}, {0, A, M, false, true, true, true},
        {0, A, M, false, false, false, false},
    };
    for (const SCase& c : aCases)
    {
        g_iAssistDifficulty = c.m_iDifficulty;
        profile.m_bHardcoreMode = c.m_bHardcore ? 1 : 0;
        manager.SetManualControllerMode(c.m_iMode);
        manager.SetManualControllerType(CControllerManager::EMCT_JOYSTICK);
        manager.SetManualControllerType(CControllerManager::EMCT_PAD);
        manager.SetControlOwner(c.m_iOwner);
        manager.SetInputLocked(c.m_bLocked);
        m_Mission.m_Objects.m_pPlayerTarget = c.m_bTarget ? &target : nullptr;
        plane.SetThrottleDirect(0.75f);
        manager.Update(0.02f);
        EXPECT_EQ(std::fabs(plane.GetThrottle() + 0.5f) < 1e-4f, c.m_bAssist)
            << c.m_iDifficulty << " " << c.m_iMode << " " << c.m_iOwner << " " << c.m_bHardcore << " " << c.m_bLocked
            << " " << c.m_bTarget << ": " << plane.GetThrottle();
        manager.SetInputLocked(false);
    }
    // A target whose model is hidden gets no assist.
    ASSERT_NE(target.GetShapeModelImpl(), nullptr);
    g_iAssistDifficulty = 0;
    profile.m_bHardcoreMode = 0;
    manager.SetManualControllerMode(A);
    manager.SetControlOwner(M);
    m_Mission.m_Objects.m_pPlayerTarget = &target;
    target.GetShapeModelImpl()->SetVisible(false);
    plane.SetThrottleDirect(0.75f);
    manager.Update(0.02f);
    EXPECT_GT(plane.GetThrottle(), 0.5f) << "a hidden target: the player's throttle";
    target.GetShapeModelImpl()->SetVisible(true);
    manager.Update(0.02f);
    EXPECT_NEAR(plane.GetThrottle(), -0.5f, 1e-4f) << "shown again";

    // The manual controller writes the buttons the player does not hold: released.
    g_iAssistDifficulty = 2;
    plane.SetButton(CB_PRIMARY_FIRE, true);
    manager.Update(0.02f);
    EXPECT_FALSE(plane.GetButton(CB_PRIMARY_FIRE));
    // The first frame after a lock forgets the held input once (the order given too).
    manager.SetInputLocked(true);
    manager.SetInputLocked(false);
    plane.SetOrder(ICockpit::ECO_FOLLOW_ME);
    manager.Update(0.02f);
    EXPECT_EQ(plane.GetOrderRequest(), ICockpit::ECO_NONE);
    plane.SetOrder(ICockpit::ECO_FOLLOW_ME);
    manager.Update(0.02f);
    EXPECT_EQ(plane.GetOrderRequest(), ICockpit::ECO_FOLLOW_ME) << "once only";
    plane.SetOrder(ICockpit::ECO_NONE);

    // The automatic ace mode (the AI holding the guns while it turns the plane back): the
    // target ahead in range presses the ace-mode button; the flag lasts one frame.
    g_iAssistDifficulty = 0;
    manager.SetAIOverride(true);
    Pilot(plane).SetForceShooting(true);
    m_Mission.m_Objects.m_pPlayerTarget = &target;
    plane.SetButton(CB_ACE_MODE, false);
    manager.Update(0.02f);
    EXPECT_TRUE(manager.WasAceModeTriggered());
    EXPECT_TRUE(plane.GetButton(CB_ACE_MODE));
    Place(target, OrvexVector3f(50.0f, 0.0f, 800.0f));
    manager.Update(0.02f);
    EXPECT_FALSE(manager.WasAceModeTriggered()) << "nearer than the minimum distance";
    manager.SetAIOverride(false);
    Pilot(plane).SetForceShooting(false);

    m_Mission.m_Objects.m_pPlayerTarget = nullptr;
    CDifficultySource::SetReader(previous);
    profile.m_bHardcoreMode = uHardcore;
    if (!bHadProfiles)
        data.DestroyProfileData();
}

// Every pilot has its race order, the gate drawn for its plane: 25 x the maximum speed squared,
// give or take 2500.
TEST_F(CAIPilotTest, ThePilotHasItsRaceOrderWithTheGateDrawnForItsPlane)
{
    for (const uint32_t uSeed : {1u, 7u, 11u})
    {
        MsvcSrand(uSeed);
        CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
        int32_t iType = EPOT_RACE_FLY_TO;
        auto* pRace = dynamic_cast<CRaceFlyToOrder_PP*>(Pilot(plane).Dispatch(iType, 0.02f, true));
        ASSERT_NE(pRace, nullptr) << uSeed;
        EXPECT_EQ(iType, EPOT_RACE_FLY_TO);
        const float fMax = GetOrderPlaneRecord(plane).m_fMaxSpeed;
        ASSERT_GT(fMax, 0.0f);
        EXPECT_NEAR(pRace->GetGateRadiusSquared(), 25.0f * fMax * fMax, 2500.0f) << uSeed;
    }
}

// An owner kind outside the table keeps the split the controllers had: the end of a turn-back
// hands them that split again, not nothing.
TEST_F(CAIPilotTest, AnUnknownOwnerKindKeepsTheSplitTheTurnBackRestores)
{
    CTestPlane& plane = Flying(1, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
    CPlaneControllerManager& manager = Manager(plane);
    manager.SetPlayer(0);
    manager.SetManualControllerMode(CControllerManager::EMCM_ARCADE);
    manager.SetManualControllerType(CControllerManager::EMCT_PAD);
    ASSERT_NE(manager.GetManualController(), nullptr);
    struct SCase
    {
        int32_t m_iOwner, m_iAIBits, m_iManualBits;
    };
    const SCase aCases[] = {
        {CPlaneControllerManager::OWNER_AI, 7, 0},
        {CPlaneControllerManager::OWNER_MANUAL, 0, 7},
        {CPlaneControllerManager::OWNER_SHARED, 1, 6},
        {CPlaneControllerManager::OWNER_NONE, 0, 0},
    };
    for (const SCase& c : aCases)
        for (const int32_t iUnknown : {-1, 4, 9})
        {
            manager.SetControlOwner(c.m_iOwner);
            manager.SetControlOwner(iUnknown);
            EXPECT_EQ(manager.GetControlOwner(), iUnknown);
            manager.SetAIOverride(true);
            manager.SetAIOverride(false);
            EXPECT_EQ(Pilot(plane).GetControlBits(), c.m_iAIBits) << c.m_iOwner << " then " << iUnknown;
            EXPECT_EQ(manager.GetManualController()->GetControlBits(), c.m_iManualBits)
                << c.m_iOwner << " then " << iUnknown;
            EXPECT_EQ(manager.GetAIControlBits(), c.m_iAIBits);
        }
}

namespace
{
// A mission whose players have the terrain avoidance switched on.
class CTerrainAssistObjects : public GameObjectsTest::CRecordingObjectAccess
{
public:
    bool IsPlayerTerrainAssistOn(int32_t /*iPlayer*/) override { return true; }
};
class CTerrainAssistMission : public GameObjectsTest::CTestMission
{
public:
    IObjectAccess* GetObjectAccess() override { return &m_Assisted; }
    CTerrainAssistObjects m_Assisted;
};
} // namespace

// The terrain avoidance has the last word after the easy assists: in a frame where it holds the
// ace mode released, the automatic ace mode pressed before it does not stay pressed. Without the
// avoidance the automatic ace mode stays.
TEST_F(CAIPilotTest, TheTerrainAvoidanceRunsAfterTheEasyAssists)
{
    const CDifficultySource::Reader previous = CDifficultySource::SetReader(&AssistDifficulty);
    g_iAssistDifficulty = 0;
    for (const bool bAvoidance : {false, true})
    {
        CTerrainAssistMission mission;
        CTestPlane& plane = Flying(1, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
        CTestPlane& target = Flying(0, OrvexVector3f(150.0f, 0.0f, 800.0f), ECS_ENEMY);
        plane.SetLandingGearPosition(bAvoidance ? 0.0f : 1.0f); // the avoidance leaves a plane with its gear out
        CPlaneControllerManager& manager = Manager(plane);
        manager.SetPlayer(0);
        manager.SetManualControllerMode(CControllerManager::EMCM_ARCADE);
        manager.SetManualControllerType(CControllerManager::EMCT_PAD);
        manager.SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
        ASSERT_NE(manager.GetTerrainAvoidance(), nullptr);
        ASSERT_NE(plane.GetVirtualPlane(), nullptr);
        mission.m_Assisted.m_pPlayerTarget = &target;
        manager.SetAIOverride(true); // the AI holds the guns and fires
        Pilot(plane).SetForceShooting(true);
        plane.SetButton(CB_ACE_MODE, false);
        // A frame of no time: the avoidance, which never acted, still holds the ace mode released.
        manager.Update(0.0f);
        EXPECT_TRUE(manager.WasAceModeTriggered());
        EXPECT_EQ(plane.GetButton(CB_ACE_MODE), !bAvoidance) << "avoidance " << bAvoidance;
        Pilot(plane).SetForceShooting(false);
        manager.SetAIOverride(false);
    }
    SetGlobalAccess(&m_Mission);
    CDifficultySource::SetReader(previous);
}

// The automatic throttle rises linearly from -1 at the minimum distance through 0 at the average
// to 1 at the maximum distance and beyond.
TEST(CPlaneControllerManagerTest, TheAutomaticThrottleFollowsTheDistanceToTheTarget)
{
    const float aafCases[][2] = {{50.0f, -1.0f}, {100.0f, -1.0f}, {150.0f, -0.5f}, {200.0f, 0.0f},
                                 {250.0f, 0.5f},  {300.0f, 1.0f},  {900.0f, 1.0f}};
    for (const auto& c : aafCases)
        EXPECT_FLOAT_EQ(CPlaneControllerManager::ComputeAutoThrottle(c[0], 100.0f, 200.0f, 300.0f), c[1]) << c[0];
}

// A land order to an airport without runways holds over the airport; a landing runway without
// a boundary is not held: the plane keeps circling, and says so once.
TEST_F(CAIPilotTest, LandingNeedsARunwayAndARunwayWithABoundary)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CAIPlaneController& pilot = Pilot(plane);
    CReportCapture reports;
    CAirport bare(1);
    bare.SetName("Bare_Field");
    bare.SetPosition(OrvexVector3f(-4000.0f, 1000.0f, 20.0f));
    pilot.OrderLand(&bare, false);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_LAND);
    EXPECT_NEAR(pilot.GetPatrolBox().m_afCentre[0], -4000.0f, 100.0f) << "holding over the airport";
    EXPECT_NEAR(pilot.GetPatrolBox().m_afCentre[1], 1000.0f, 100.0f);
    for (int i = 0; i < 5; ++i)
        pilot.Update(0.02f);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_LAND);
    EXPECT_EQ(pilot.GetHeldRunway(), nullptr);
    EXPECT_EQ(reports.Count(), 0u);

    CAirport field(1);
    field.SetName("Grass_Field");
    field.AddRunway(new CAirport::CRunway(900.0f, 40.0f, "Grass", 1));
    pilot.OrderLand(&field, false);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_LAND);
    const size_t nBefore = reports.Count();
    for (int i = 0; i < 5; ++i)
        pilot.Update(0.02f);
    EXPECT_EQ(pilot.GetHeldRunway(), nullptr) << "a runway without boundary is not held";
    EXPECT_EQ(reports.Count(), nBefore + 1) << "said once";
    EXPECT_TRUE(reports.Contains("has no runway boundary"));
    EXPECT_EQ(pilot.GetOrderType(), EPOT_LAND);
}

namespace
{
// A land order that keeps to one runway of the airport, whatever the others.
class CFixedRunwayLandOrder : public CLandOrder_PP
{
public:
    CFixedRunwayLandOrder(ICockpit* pCockpit, CActionSet* pSet, int iRunway)
        : CLandOrder_PP(pCockpit, pSet), m_iRunway(iRunway)
    {
    }
    IAirport::IRunway* FindRunway(IAirport* pAirport) override
    {
        ++m_iAsked;
        return pAirport->GetRunway(m_iRunway);
    }
    int m_iRunway;
    int m_iAsked = 0;
};
} // namespace

// The landing place is the land order's choice: the pilot holds the runway its land order names
// (a boundary half a unit long still gives a direction), and holds none (circling) when that
// runway has no boundary.
TEST_F(CAIPilotTest, TheLandOrderChoosesTheRunway)
{
    CAirport field(1);
    field.SetName("Two_Strips");
    auto* pBare = new CAirport::CRunway(900.0f, 40.0f, "Bare", 1);
    field.AddRunway(pBare);
    CAirport::CRunway* apStrips[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        apStrips[i] = new CAirport::CRunway(900.0f, 40.0f, i == 0 ? "First" : "Second", 1);
        apStrips[i]->AddBoundary(new CAirport::CRunwayBoundry(i == 0 ? "A" : "B", i == 0 ? "AEnd" : "BEnd",
                                                              OrvexVector3f(0.0f, 200.0f * i, 0.0f),
                                                              OrvexVector3f(i == 0 ? 800.0f : 0.5f, 200.0f * i, 0.0f)));
        field.AddRunway(apStrips[i]);
    }
    struct SCase
    {
        int m_iRunway;
        IAirport::IRunway* m_pHeld;
    };
    const SCase aCases[] = {{2, apStrips[1]}, {1, apStrips[0]}, {0, nullptr}};
    for (const SCase& c : aCases)
    {
        CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
        CAIPlaneController& pilot = Pilot(plane);
        auto spLand = std::make_unique<CFixedRunwayLandOrder>(pilot.GetCockpit(), pilot.GetActionSet(), c.m_iRunway);
        CFixedRunwayLandOrder& land = *spLand;
        pilot.GetOrders().m_spLand = std::move(spLand);
        pilot.OrderLand(&field, false);
        pilot.Update(0.02f);
        EXPECT_GT(land.m_iAsked, 0) << c.m_iRunway;
        EXPECT_EQ(pilot.GetHeldRunway(), c.m_pHeld) << c.m_iRunway;
        EXPECT_EQ(pilot.GetOrderType(), EPOT_LAND);
        if (c.m_pHeld)
        {
            EXPECT_TRUE(c.m_pHeld->IsOccupied());
            c.m_pHeld->ClearOccupant();
        }
    }
}

// A take-off needs a landed plane; it lines up on the boundary given (the second of its runway)
// and keeps it for the climb, or picks the first free runway's first boundary.
TEST_F(CAIPilotTest, ATakeOffKeepsTheBoundaryItLinesUpOn)
{
    CAirport field(1);
    auto* pRunway = new CAirport::CRunway(900.0f, 40.0f, "Main", 1);
    auto* pFirst = new CAirport::CRunwayBoundry("North", "NorthEnd", OrvexVector3f(0.0f, 0.0f, 0.0f),
                                                OrvexVector3f(100.0f, 0.0f, 0.0f));
    auto* pSecond = new CAirport::CRunwayBoundry("South", "SouthEnd", OrvexVector3f(0.0f, 50.0f, 0.0f),
                                                 OrvexVector3f(-100.0f, 50.0f, 0.0f));
    pRunway->AddBoundary(pFirst);
    pRunway->AddBoundary(pSecond);
    field.AddRunway(pRunway);

    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CAIPlaneController& pilot = Pilot(plane);
    pilot.OrderTakeOff(&field, pRunway, pSecond);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_KEEP_ALIVE) << "not landed: ignored";

    plane.SetPlaneState(EPS_LANDED);
    pilot.OrderTakeOff(&field, pRunway, pSecond);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_TAKEOFF);
    EXPECT_EQ(pilot.GetTakeOffPhase(), 4);
    pilot.Update(0.02f);
    EXPECT_EQ(pilot.GetTakeOffPhase(), 3);
    EXPECT_EQ(pilot.GetTakeOffBoundary(), pSecond);
    EXPECT_TRUE(pRunway->IsOccupiedBy(&plane));

    CTestPlane& other = MakePlane(0);
    other.SetPlaneState(EPS_LANDED);
    pRunway->ClearOccupant();
    Pilot(other).OrderTakeOff(&field, nullptr, nullptr);
    Pilot(other).Update(0.02f);
    EXPECT_EQ(Pilot(other).GetTakeOffBoundary(), pFirst) << "a runway picked by the pilot: its first boundary";
}

// A bombing run never evades and keeps its type under an escort order; a pilot taking off keeps
// its place under its group's orders; the leash is let go for the pilot's own plane; leaving and
// joining the group's orders tell the group.
TEST_F(CAIPilotTest, BombingRunsTakeOffsAndTheLeashKeepTheirRules)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CTestPlane& leader = Flying(0, OrvexVector3f(300.0f, 0.0f, 800.0f));
    CAIPlaneController& pilot = Pilot(plane);

    EXPECT_TRUE(pilot.IsEvadeEnabled());
    pilot.SetOrderType(EPOT_BOMBING_RUN);
    EXPECT_FALSE(pilot.IsEvadeEnabled());
    pilot.OrderEscort(&leader, 300.0f, 0.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_BOMBING_RUN);
    pilot.SetOrderType(EPOT_FLYTO);
    pilot.OrderEscort(&leader, 300.0f, 0.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_FOLLOW);

    struct CListener
    {
        int m_iJoins = 0, m_iLeaves = 0;
        void OnJoin(CAIPlaneController*) { ++m_iJoins; }
        void OnLeave(CAIPlaneController*) { ++m_iLeaves; }
    } listener;
    pilot.GetJoinEvent().Bind(&listener, &CListener::OnJoin);
    pilot.GetLeaveEvent().Bind(&listener, &CListener::OnLeave);
    pilot.SetOrderType(EPOT_TAKEOFF);
    pilot.SetFollowGroupOrders(false);
    EXPECT_TRUE(pilot.IsFollowingGroupOrders()) << "taking off";
    pilot.SetOrderType(EPOT_FLYTO);
    pilot.SetFollowGroupOrders(false);
    pilot.SetFollowGroupOrders(false);
    EXPECT_FALSE(pilot.IsFollowingGroupOrders());
    pilot.SetFollowGroupOrders(true);
    EXPECT_EQ(listener.m_iLeaves, 1);
    EXPECT_EQ(listener.m_iJoins, 1);
    pilot.GetJoinEvent().Unbind();
    pilot.GetLeaveEvent().Unbind();

    pilot.SetKeepClose(&leader, 100.0f, 50.0f);
    EXPECT_EQ(pilot.GetKeepCloseTarget(), &leader);
    EXPECT_FLOAT_EQ(pilot.GetKeepCloseStartDistance(), 10000.0f);
    pilot.SetKeepClose(&plane, 100.0f, 50.0f);
    EXPECT_EQ(pilot.GetKeepCloseTarget(), nullptr);
}

// A typical evasion: the chosen manoeuvre, then one basic evade; each finished manoeuvre restarts
// the evasion clock, and after the second one the pilot flies its order again.
TEST_F(CAIPilotTest, AnEvasionIsTheChosenManoeuvreThenOneBasicEvade)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CTestPlane& enemy = Flying(0, OrvexVector3f(0.0f, 2000.0f, 800.0f), ECS_ENEMY);
    CAIPlaneController& pilot = Pilot(plane);
    auto spBasic = std::make_unique<CFakeOrder>(&plane, pilot.GetActionSet());
    CFakeOrder& basic = *spBasic;
    pilot.GetOrders().m_spBasicEvade = std::move(spBasic);
    const int32_t aiNone[SPilotSkillDesc::MANOEUVRES_COUNT] = {};
    const SPilotSkillDesc skill = Skill(aiNone, 1.0f);
    pilot.SetPilotSkill(&skill);
    for (int i = 0; i < 1000 && pilot.GetEvasionClock() < pilot.GetEvasionDelay(); ++i)
        pilot.Update(0.05f);
    // The shot's first draw decides the counter-attack (below one half): a sequence that starts
    // above it keeps the patrol.
    uint32_t uSeed = 1;
    for (MsvcSrand(uSeed); MsvcRand() < 16384; MsvcSrand(++uSeed))
    {
    }
    MsvcSrand(uSeed);
    Shoot(enemy, plane);
    ASSERT_TRUE(pilot.IsEvading());
    for (int i = 0; i < 5; ++i)
        pilot.Update(0.05f);
    EXPECT_TRUE(pilot.IsEvading()) << "the manoeuvre runs";
    EXPECT_EQ(pilot.GetOrderTypeBits(), EPOT_KEEP_ALIVE | EPOT_EVADE);
    basic.m_iState = COrder::STATE_FINISHED;
    pilot.Update(0.05f);
    EXPECT_TRUE(pilot.IsEvading());
    EXPECT_EQ(pilot.GetManoeuvresLeft(), 1);
    EXPECT_FLOAT_EQ(pilot.GetEvasionClock(), 0.0f);
    pilot.Update(0.05f);
    EXPECT_EQ(pilot.GetManoeuvresLeft(), 0);
    EXPECT_FALSE(pilot.IsEvading());
    EXPECT_EQ(pilot.GetEffectiveType(), EPOT_KEEP_ALIVE);
}

// An enemy's bullet makes a fighter attack its shooter (one time in two) while it patrols or
// follows its group; a pilot on an order of its own keeps it.
TEST_F(CAIPilotTest, APatrollingFighterCounterAttacksItsShooter)
{
    struct SCase
    {
        int32_t m_iType;
        bool m_bFollowing;
        bool m_bCounters;
    };
    const SCase aCases[] = {{EPOT_KEEP_ALIVE, false, true}, {EPOT_FLYTO, true, true}, {EPOT_FLYTO, false, false}};
    for (const SCase& c : aCases)
    {
        CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
        CAIPlaneController& pilot = Pilot(plane);
        pilot.SetOrderType(c.m_iType);
        pilot.SetFollowGroupOrders(c.m_bFollowing);
        for (int i = 0; i < 40 && pilot.GetOrderType() == c.m_iType; ++i)
            Shoot(Flying(0, OrvexVector3f(0.0f, 2000.0f + i, 800.0f), ECS_ENEMY), plane);
        EXPECT_EQ(pilot.GetOrderType() == EPOT_ATTACK, c.m_bCounters) << c.m_iType << " " << c.m_bFollowing;
        EXPECT_EQ(pilot.GetCounterAttacked() != nullptr, c.m_bCounters);
    }
}

// The patrol speed is the mean of the record's AI engine speeds. A patrol point that needs no
// gentler climb keeps its height; a keep-close point lies within 200 of the object.
TEST_F(CAIPilotTest, PatrolSpeedPointsAndKeepClosePoints)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CAIPlaneController& pilot = Pilot(plane);
    const SBasePlaneConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(plane.GetPlaneType());
    EXPECT_FLOAT_EQ(pilot.GetPatrolSpeed(),
                    (pRecord->m_AIMotion.m_fEngineMaxSpeed + pRecord->m_AIMotion.m_fEngineMinSpeed) * 0.5f);
    const float afCentre[4] = {3000.0f, 0.0f, 1000.0f, 1.0f};
    const float afHalf[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    pilot.OrderKeepAlive(afCentre, afHalf);
    EXPECT_FLOAT_EQ(pilot.PickPatrolPoint().z, 1000.0f) << "a climb of 200 over 3000 stays";
    Place(plane, OrvexVector3f(2990.0f, 0.0f, 800.0f));
    EXPECT_LT(pilot.PickPatrolPoint().z, 812.0f) << "a climb of 200 over 10 is flattened";

    CTestPlane& leader = Flying(0, OrvexVector3f(3000.0f, 0.0f, 1000.0f));
    const float afWide[4] = {5000.0f, 5000.0f, 1000.0f, 1.0f};
    pilot.OrderKeepAlive(afCentre, afWide);
    pilot.OrderKeepClose(&leader);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_KEEP_CLOSE);
    for (int i = 0; i < 50; ++i)
    {
        const OrvexVector3f p = pilot.PickKeepClosePoint();
        EXPECT_LE(std::fabs(p.x - 3000.0f), 200.0f);
        EXPECT_LE(std::fabs(p.y), 200.0f);
        EXPECT_LE(std::fabs(p.z - 1000.0f), 200.0f);
    }
}

// A secondary order without an order object falls back at once; an avoidance without its order
// ends in the next frame with its clock back at 0; a bombing run's fly order that signals a
// finished pass sends the pilot back to patrolling.
TEST_F(CAIPilotTest, SecondaryOrdersAvoidanceAndTheBombingPassEnd)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CTestPlane& other = Flying(0, OrvexVector3f(50.0f, 0.0f, 800.0f));
    CAIPlaneController& pilot = Pilot(plane);
    pilot.SetOrderType(EPOT_ROUND_ATTACK);
    pilot.SetCurrentOrderAsSecondary();
    EXPECT_EQ(pilot.GetSecondaryOrderType(), EPOT_ROUND_ATTACK);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_KEEP_ALIVE);
    pilot.Update(0.05f);
    EXPECT_EQ(pilot.GetSecondaryOrderType(), EPOT_KEEP_ALIVE);

    // An avoid-collision order that reports itself done at once: the avoidance ends in the next
    // frame, and the pilot goes back to its own order (not to patrolling).
    auto spAvoid = std::make_unique<CFakeOrder>(&plane, pilot.GetActionSet());
    spAvoid->m_iState = COrder::STATE_FINISHED;
    pilot.GetOrders().m_spAvoidCollision = std::move(spAvoid);
    pilot.SetOrderType(EPOT_FOLLOW);
    pilot.StartAvoidCollision(&other, 2500.0f);
    EXPECT_TRUE(pilot.IsAvoiding());
    EXPECT_EQ(pilot.GetEffectiveType(), EPOT_AVOID);
    pilot.Update(0.05f);
    EXPECT_FALSE(pilot.IsAvoiding());
    EXPECT_FLOAT_EQ(pilot.GetAvoidClock(), 0.0f);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_FOLLOW);
    pilot.SetOrderType(EPOT_KEEP_ALIVE);

    auto spFly = std::make_unique<CFakeOrder>(&plane, pilot.GetActionSet());
    CFakeOrder& fly = *spFly;
    pilot.GetOrders().m_spBombingFly = std::move(spFly);
    pilot.GetOrders().m_spBombingRun = std::make_unique<CFakeOrder>(&plane, pilot.GetActionSet());
    pilot.OrderBombingRun(&other, true, 1.0f, 2.0f);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_BOMBING_RUN);
    pilot.Update(0.05f);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_BOMBING_RUN);
    fly.m_iState = COrder::STATE_SIGNAL;
    pilot.Update(0.05f);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_KEEP_ALIVE);
}

// The controllers moved to another plane: the pilot hears the new plane's bullets and no longer
// the old one's, acts through an action set of the new plane, and the steering mode writes the
// new plane. The same cockpit again changes nothing.
TEST_F(CAIPilotTest, ControllersMovedToAnotherPlaneFollowItsCockpit)
{
    CTestPlane& first = Flying(1, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
    CTestPlane& second = MakePlane(0, BOMBER_TYPE);
    second.GetDesc().m_eConflictSide = ECS_ALLIED;
    Place(second, OrvexVector3f(0.0f, 900.0f, 800.0f));
    second.SetPlaneState(EPS_FLYING);
    second.SetFlightSpeed(100.0f);
    CTestPlane& enemy = Flying(0, OrvexVector3f(-200.0f, 0.0f, 800.0f), ECS_ENEMY);
    CPlaneControllerManager& manager = Manager(first);
    CAIPlaneController& pilot = Pilot(first);
    manager.SetManualControllerMode(CControllerManager::EMCM_SIMULATION);
    const CActionSet* pOldSet = pilot.GetActionSet();
    const int32_t aiNone[SPilotSkillDesc::MANOEUVRES_COUNT] = {};
    const SPilotSkillDesc skill = Skill(aiNone, 1.0f);
    pilot.SetPilotSkill(&skill);
    pilot.GetOrders().m_spBasicEvade = std::make_unique<CFakeOrder>(&first, pilot.GetActionSet());
    EXPECT_EQ(pilot.GetPlaneClass(), 0);

    manager.SetPlane(&second);
    EXPECT_EQ(pilot.GetPlaneClass(), 1) << "the bomber's class";
    ASSERT_NE(pilot.GetOrders().m_spBasicEvade, nullptr);
    EXPECT_EQ(dynamic_cast<CFakeOrder*>(pilot.GetOrders().m_spBasicEvade.get()), nullptr)
        << "an order made for the old plane";
    EXPECT_EQ(pilot.GetOrders().m_spBasicEvade->GetCockpit(), &second);
    ASSERT_NE(pilot.GetOrders().m_spAttack, nullptr);
    EXPECT_EQ(pilot.GetOrders().m_spAttack->GetCockpit(), &second);
    EXPECT_EQ(manager.GetCockpit(), &second);
    EXPECT_EQ(pilot.GetCockpit(), &second);
    ASSERT_NE(pilot.GetActionSet(), nullptr);
    EXPECT_NE(pilot.GetActionSet(), pOldSet);
    CPlaneControllerMode* pMode = manager.GetSteeringMode();
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->GetPlane(), &second);
    pMode->SetSteering(OrvexVector2f(0.5f, -0.25f), 0.0f);
    EXPECT_FLOAT_EQ(second.GetSteering().x, 0.5f);
    EXPECT_FLOAT_EQ(first.GetSteering().x, 0.0f);

    for (int i = 0; i < 1000 && pilot.GetEvasionClock() < pilot.GetEvasionDelay(); ++i)
        pilot.Update(0.05f);
    Shoot(enemy, first);
    EXPECT_EQ(pilot.GetEvasionsStarted(), 0) << "the old plane's bullets";
    Shoot(enemy, second);
    EXPECT_EQ(pilot.GetEvasionsStarted(), 1);

    const CActionSet* pSet = pilot.GetActionSet();
    manager.SetPlane(&second);
    EXPECT_EQ(pilot.GetActionSet(), pSet) << "the same cockpit";
    manager.SetPlane(&first);
    EXPECT_EQ(pMode->GetPlane(), &first);
    pilot.Update(0.05f);
    ASSERT_FALSE(pilot.IsEvading());
    Shoot(enemy, second);
    EXPECT_EQ(pilot.GetEvasionsStarted(), 1) << "moved back, the second plane's bullets";
    Shoot(enemy, first);
    EXPECT_EQ(pilot.GetEvasionsStarted(), 2);
}

// The order operations give the orders that serve their types their tasks: the attack and the
// kamikaze their target, the escort and the follow the object with their radii (wider for a
// bomber), the fly-to its point in the air only, the ground kill the kill order its target and aim
// point, the loops their start, the patrol its point.
TEST_F(CAIPilotTest, OrderOperationsGiveTheirOrdersTheirTasks)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
    CTestPlane& enemy = Flying(0, OrvexVector3f(600.0f, 0.0f, 800.0f), ECS_ENEMY, 0, OrvexVector3f(0.0f, 1.0f, 0.0f));
    CTestPlane& bomber = MakePlane(0, BOMBER_TYPE);
    Place(bomber, OrvexVector3f(0.0f, 2000.0f, 800.0f));
    bomber.SetPlaneState(EPS_FLYING);
    CAIPlaneController& pilot = Pilot(plane);
    CAIPlaneController::SOrders& orders = pilot.GetOrders();

    pilot.OrderAttack(&enemy, false);
    auto* pAttack = dynamic_cast<CAttackOrder_PP*>(orders.m_spAttack.get());
    ASSERT_NE(pAttack, nullptr);
    EXPECT_EQ(pAttack->GetTarget(), &enemy);

    pilot.OrderKamikaze(&enemy, false);
    auto* pKamikaze = dynamic_cast<CKamikazeOrder_PP*>(orders.m_spKamikaze.get());
    ASSERT_NE(pKamikaze, nullptr);
    EXPECT_FLOAT_EQ(pKamikaze->GetCapturedPosition().x, 600.0f);

    struct SFollowCase
    {
        CAIPlaneController* m_pPilot;
        bool m_bEscort;
        float m_fInner;
        float m_fOuter;
    };
    const SFollowCase aFollow[] = {{&pilot, true, 50.0f, 200.0f},
                                   {&Pilot(bomber), true, 80.0f, 400.0f},
                                   {&pilot, false, 200.0f, 250.0f},
                                   {&Pilot(bomber), false, 200.0f, 250.0f}};
    for (const SFollowCase& c : aFollow)
    {
        if (c.m_bEscort)
            c.m_pPilot->OrderEscort(&enemy, 300.0f, 0.0f, 0.0f, 1.0f, false);
        else
            c.m_pPilot->OrderFollow(&enemy, 300.0f, 0.0f, 0.0f, 1.0f);
        auto* pFollow = dynamic_cast<CFollowOrder_PP*>(c.m_pPilot->GetOrders().m_spFollow.get());
        ASSERT_NE(pFollow, nullptr);
        EXPECT_EQ(pFollow->GetFollowed(), &enemy);
        EXPECT_FLOAT_EQ(pFollow->GetInnerRadiusSquared(), c.m_fInner * c.m_fInner) << c.m_bEscort;
        EXPECT_FLOAT_EQ(pFollow->GetOuterRadiusSquared(), c.m_fOuter * c.m_fOuter) << c.m_bEscort;
        EXPECT_EQ(c.m_pPilot->GetOrderType(), EPOT_FOLLOW);
    }

    auto* pFlyTo = dynamic_cast<CFlyToOrder_PP*>(orders.m_spPatrolFlyTo.get());
    ASSERT_NE(pFlyTo, nullptr);
    pilot.OrderFlyTo(1000.0f, 2000.0f, 900.0f, 1.0f, 120.0f, false);
    EXPECT_FLOAT_EQ(pFlyTo->GetTargetPoint().y, 2000.0f);
    EXPECT_FLOAT_EQ(pFlyTo->GetWantedSpeed(), 120.0f);
    plane.SetPlaneState(EPS_LANDED);
    pilot.OrderFlyTo(-1000.0f, 0.0f, 0.0f, 1.0f, 10.0f, false);
    EXPECT_FLOAT_EQ(pFlyTo->GetTargetPoint().y, 2000.0f) << "on the ground the fly-to keeps its point";
    plane.SetPlaneState(EPS_FLYING);

    pilot.SetKillOrderParams(5.0f, 6.0f, 7.0f, 1.0f);
    pilot.OrderGroundKill(&enemy);
    auto* pKill = dynamic_cast<CKillOrder_PP*>(orders.m_spKill.get());
    ASSERT_NE(pKill, nullptr);
    EXPECT_EQ(pKill->GetTarget(), &enemy);
    EXPECT_FLOAT_EQ(pKill->GetAimPoint().y, 6.0f);
    pilot.SetKillOrderParams(8.0f, 9.0f, 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(pKill->GetAimPoint().z, 10.0f);

    void (CAIPlaneController::*const aLoops[])(bool) = {&CAIPlaneController::OrderImmelmann,
                                                        &CAIPlaneController::OrderReverseImmelmann,
                                                        &CAIPlaneController::OrderInnerLoop,
                                                        &CAIPlaneController::OrderOuterLoop};
    for (int i = 0; i < 4; ++i)
    {
        auto* pLoop = dynamic_cast<CLoopOrder_AL*>(orders.m_aspAerobatic[i].get());
        ASSERT_NE(pLoop, nullptr) << i;
        EXPECT_NE(pLoop->GetPhase(), CLoopOrder_AL::PHASE_STARTED) << i;
        (pilot.*aLoops[i])(false);
        EXPECT_EQ(pLoop->GetPhase(), CLoopOrder_AL::PHASE_STARTED) << i;
        int32_t iType = EPOT_IMMELMANN;
        EXPECT_EQ(pilot.Dispatch(iType, 0.05f, false), pLoop) << i;
    }

    const float afCentre[4] = {0.0f, 0.0f, 1000.0f, 1.0f};
    const float afHalf[4] = {10.0f, 10.0f, 10.0f, 1.0f};
    pilot.OrderKeepAlive(afCentre, afHalf);
    EXPECT_LE(std::fabs(pFlyTo->GetTargetPoint().x - pilot.GetPatrolPoint().x), 1e-3f);
    EXPECT_LE(std::fabs(pFlyTo->GetTargetPoint().z - pilot.GetPatrolPoint().z), 1e-3f);
    EXPECT_FLOAT_EQ(pFlyTo->GetWantedSpeed(), pilot.GetPatrolSpeed());
}

// During the reaction phase of an attack the patrol flies on and the attack fly-to is only primed
// (at the mission area's centre, lowered to the plane's height, at its speed): its actions never
// run. Once the phase is over the attack order runs; a destroyed target ends it and the pilot
// patrols again.
TEST_F(CAIPilotTest, TheAttackFlyToIsPrimedNotRunDuringTheReactionPhase)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
    CTestPlane& enemy = Flying(0, OrvexVector3f(2000.0f, 0.0f, 800.0f), ECS_ENEMY);
    CVNAABox box(OrvexVector3f(-3000.0f, -3000.0f, 100.0f), OrvexVector3f(3000.0f, 5000.0f, 2100.0f));
    CAIPlaneController& pilot = Pilot(plane);
    pilot.SetMissionArea(&box);
    const int32_t aiNone[SPilotSkillDesc::MANOEUVRES_COUNT] = {};
    SPilotSkillDesc skill = Skill(aiNone, 0.0f);
    skill.m_Attack = {3.0f, 4.0f, 1.0f, 330.0f, 0.0f};
    pilot.SetPilotSkill(&skill);
    pilot.OrderAttack(&enemy, false);
    // The clock starts at the reaction minimum: back to 0 puts the pilot in the reaction phase.
    int32_t iType = EPOT_ATTACK;
    CBaseOrder* pAttackFlyTo = pilot.GetOrders().m_spAttackFlyTo.get();
    auto* pPrimed = dynamic_cast<CFlyToOrderBase*>(pAttackFlyTo);
    ASSERT_NE(pPrimed, nullptr);
    CAIPlaneControllerTestAccess::SetAttackClock(pilot, 0.0f);
    EXPECT_EQ(pilot.Dispatch(iType, 0.05f, true), pilot.GetOrders().m_spPatrolFlyTo.get());
    EXPECT_FLOAT_EQ(pPrimed->GetTargetPoint().x, 0.0f);
    EXPECT_FLOAT_EQ(pPrimed->GetTargetPoint().y, 1000.0f);
    EXPECT_FLOAT_EQ(pPrimed->GetTargetPoint().z, 800.0f) << "the centre at 1100 lowered to the plane";
    EXPECT_FLOAT_EQ(pPrimed->GetWantedSpeed(), 100.0f);
    EXPECT_TRUE(pPrimed->IsLevelling());
    for (int i = 0; i < 10; ++i)
    {
        CAIPlaneControllerTestAccess::SetAttackClock(pilot, 0.0f);
        pilot.Update(0.05f);
    }
    EXPECT_EQ(pAttackFlyTo->GetSteerAction(), nullptr) << "never run";
    EXPECT_EQ(pAttackFlyTo->GetThrottleAction(), nullptr);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_ATTACK);

    for (int i = 0; i < 200 && pilot.GetOrders().m_spAttack->GetSteerAction() == nullptr; ++i)
        pilot.Update(0.05f);
    EXPECT_NE(pilot.GetOrders().m_spAttack->GetSteerAction(), nullptr) << "the attack flies after the phase";
    enemy.SetDestroyed(true);
    pilot.Update(0.05f);
    EXPECT_EQ(pilot.GetOrderType(), EPOT_KEEP_ALIVE);

    // Without a mission area the attack fly-to is primed 50 behind the plane.
    pilot.SetMissionArea(nullptr);
    enemy.SetDestroyed(false);
    pilot.OrderAttack(&enemy, false);
    CAIPlaneControllerTestAccess::SetAttackClock(pilot, 0.0f);
    pilot.Dispatch(iType, 0.05f, true);
    EXPECT_NEAR(pPrimed->GetTargetPoint().x, plane.GetGlobalPosition().x - 50.0f, 1e-3f);
    EXPECT_NEAR(pPrimed->GetTargetPoint().z, plane.GetGlobalPosition().z, 1e-3f);
}

// The evasion table reaches the loops: a record that gives every roll to the Immelmann starts it
// as the evasion; the turn-back layer flies the fly-back order.
TEST_F(CAIPilotTest, EvasionsStartTheLoopsAndTheTurnBackFliesTheFlyBackOrder)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
    CTestPlane& enemy = Flying(0, OrvexVector3f(-200.0f, 0.0f, 800.0f), ECS_ENEMY);
    CAIPlaneController& pilot = Pilot(plane);
    int32_t aiWeights[SPilotSkillDesc::MANOEUVRES_COUNT] = {};
    aiWeights[SPilotSkillDesc::IMMELMANN] = 100;
    const SPilotSkillDesc skill = Skill(aiWeights, 1.0f);
    pilot.SetPilotSkill(&skill);
    CBaseOrder* pEvasion = pilot.ChooseEvasion(&enemy);
    EXPECT_EQ(pilot.GetLastEvasion(), CAIPlaneController::EV_IMMELMANN);
    EXPECT_EQ(pEvasion, pilot.GetOrders().m_aspAerobatic[0].get());
    auto* pLoop = dynamic_cast<CImmelmannOrder_AL*>(pEvasion);
    ASSERT_NE(pLoop, nullptr);
    EXPECT_EQ(pLoop->GetPhase(), CLoopOrder_AL::PHASE_STARTED) << "started by the choice";
    EXPECT_NE(dynamic_cast<CFlyBackOrder_AL*>(pilot.GetFlyBackManoeuvre()), nullptr);

    // An evasion begun by a bullet gives the evasion fly-to the plane's position and speed.
    for (int i = 0; i < 1000 && pilot.GetEvasionClock() < pilot.GetEvasionDelay(); ++i)
        pilot.Update(0.05f);
    Shoot(enemy, plane);
    ASSERT_TRUE(pilot.IsEvading());
    auto* pEvasionFlyTo = dynamic_cast<CFlyToOrder_PP*>(pilot.GetOrders().m_spEvasionFlyTo.get());
    ASSERT_NE(pEvasionFlyTo, nullptr);
    EXPECT_NEAR(pEvasionFlyTo->GetTargetPoint().y, plane.GetGlobalPosition().y, 1e-3f);
    EXPECT_FLOAT_EQ(pEvasionFlyTo->GetWantedSpeed(), plane.GetPlaneSpeed());
}

// --- Movement orders and the manoeuvres the evasion tables reach ------------------------------

// A record that gives every roll to one manoeuvre starts it as the evasion: the zigzags, the
// barrel roll and the tilt, each begun by the choice.
TEST_F(CAIPilotTest, EvasionsReachTheZigzagsTheBarrelRollAndTheTilt)
{
    struct SCase
    {
        int32_t m_iWeight;
        int32_t m_iEvasion;
        int32_t m_iIndex;
    };
    const SCase aCases[] = {{SPilotSkillDesc::H_ZIGZAG, CAIPlaneController::EV_H_ZIGZAG, 4},
                            {SPilotSkillDesc::V_ZIGZAG, CAIPlaneController::EV_V_ZIGZAG, 5},
                            {SPilotSkillDesc::BARREL_ROLL, CAIPlaneController::EV_BARREL_ROLL, 6},
                            {SPilotSkillDesc::TILT, CAIPlaneController::EV_TILT, 7}};
    for (const SCase& c : aCases)
    {
        CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
        CTestPlane& enemy = Flying(0, OrvexVector3f(-200.0f, 0.0f, 800.0f), ECS_ENEMY);
        CAIPlaneController& pilot = Pilot(plane);
        int32_t aiWeights[SPilotSkillDesc::MANOEUVRES_COUNT] = {};
        aiWeights[c.m_iWeight] = 100;
        const SPilotSkillDesc skill = Skill(aiWeights, 1.0f);
        pilot.SetPilotSkill(&skill);
        CAIMovementOrderCounter::Reset();
        CBaseOrder* pEvasion = pilot.ChooseEvasion(&enemy);
        EXPECT_EQ(pilot.GetLastEvasion(), c.m_iEvasion);
        ASSERT_EQ(pEvasion, pilot.GetOrders().m_aspAerobatic[c.m_iIndex].get()) << c.m_iIndex;
        auto* pManoeuvre = dynamic_cast<CEvasionManoeuvre_AL*>(pEvasion);
        ASSERT_NE(pManoeuvre, nullptr) << c.m_iIndex;
        EXPECT_EQ(pManoeuvre->GetPhase(), CEvasionManoeuvre_AL::PHASE_STARTED) << "started by the choice";
        const SAIMovementOrderCounts& counts = CAIMovementOrderCounter::Get();
        EXPECT_EQ(counts.m_iZigzags + counts.m_iBarrelRolls + counts.m_iTilts, 1) << c.m_iIndex;
    }
}

// The take-off taxies to the first point of the boundary it uses, lines up on its second and runs
// along it: the climb point lies along that boundary, not the runway's first one.
TEST_F(CAIPilotTest, TheTakeOffRunClimbsAlongTheBoundaryItLinedUpOn)
{
    CAirport field(1);
    field.SetName("Field");
    auto* pRunway = new CAirport::CRunway(900.0f, 40.0f, "Main", 1);
    auto* pFirst = new CAirport::CRunwayBoundry("East", "EastEnd", OrvexVector3f(0.0f, 0.0f, 0.0f),
                                                OrvexVector3f(400.0f, 0.0f, 0.0f));
    auto* pSecond = new CAirport::CRunwayBoundry("West", "WestEnd", OrvexVector3f(0.0f, 50.0f, 0.0f),
                                                 OrvexVector3f(-400.0f, 50.0f, 0.0f));
    pRunway->AddBoundary(pFirst);
    pRunway->AddBoundary(pSecond);
    field.AddRunway(pRunway);
    CTestPlane& plane = MakePlane(0);
    Place(plane, OrvexVector3f(2.0f, 50.0f, 0.0f));
    // Nose west, lined up on the second boundary already.
    plane.SetOrientation(OrvexMatrix3x3::FromColumns(OrvexVector3f(-1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, -1.0f, 0.0f),
                                                     OrvexVector3f(0.0f, 0.0f, 1.0f)));
    plane.SetPlaneState(EPS_LANDED);
    CAIPlaneController& pilot = Pilot(plane);
    pilot.OrderTakeOff(&field, pRunway, pSecond);
    for (int i = 0; i < 100 && pilot.GetTakeOffPhase() != 0; ++i)
        pilot.Update(0.05f);
    ASSERT_EQ(pilot.GetTakeOffPhase(), 0);
    auto* pPrepare = dynamic_cast<CPrepareToTakeOffOrder_PP*>(pilot.GetOrders().m_spPrepareToTakeOff.get());
    auto* pTaxi = dynamic_cast<CGroundMovementOrder_PP*>(pilot.GetOrders().m_spGroundMovement.get());
    auto* pStart = dynamic_cast<CStartOrder_PP*>(pilot.GetOrders().m_spStart.get());
    ASSERT_TRUE(pPrepare && pTaxi && pStart);
    EXPECT_FLOAT_EQ(pTaxi->GetTarget().y, 50.0f);
    EXPECT_FLOAT_EQ(pTaxi->GetSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(pPrepare->GetTarget().x, -400.0f);
    EXPECT_FLOAT_EQ(pPrepare->GetSpeed(), 50.0f);
    EXPECT_NEAR(pStart->GetClimbPoint().x, plane.GetGlobalPosition().x - CStartOrder_PP::CLIMB_DISTANCE, 1.0f);
    EXPECT_FALSE(pRunway->IsOccupied()) << "let go for the run";
}

// The order operations give the movement orders their tasks: the path with its squared radius,
// the leash's point order at the record's AI maximum speed, the avoidance with the other plane,
// the enforced path's fake steer, a taxi on the ground at half the AI minimum speed, and the
// clear-buttons order at every order change. Switching leveling on is counted once per switch.
TEST_F(CAIPilotTest, TheOrderOperationsGiveTheMovementOrdersTheirTasks)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CTestPlane& other = Flying(0, OrvexVector3f(100.0f, 0.0f, 810.0f));
    CAIPlaneController& pilot = Pilot(plane);
    const SBasePlaneConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(plane.GetPlaneType());
    ASSERT_NE(pRecord, nullptr);
    CAIMovementOrderCounter::Reset();

    CPath3D path;
    PathNode3D node(OrvexVector3f(0.0f, 900.0f, 800.0f), OrvexVector3f(), OrvexVector3f());
    path.AddNode(&node);
    EXPECT_EQ(pilot.OrderFollowPath(&path, 90.0f, 30.0f, 0, false), pilot.GetOrders().m_spFollowPath.get());
    auto* pPath = dynamic_cast<CFollowPathOrder_PP*>(pilot.GetOrders().m_spFollowPath.get());
    ASSERT_NE(pPath, nullptr);
    EXPECT_FLOAT_EQ(pPath->GetSpeed(), 90.0f);
    EXPECT_FLOAT_EQ(pPath->GetSquaredReachRadius(), 900.0f);
    auto* pClear = dynamic_cast<CClearButtonsOrder_PP*>(pilot.GetOrders().m_spClearButtons.get());
    ASSERT_NE(pClear, nullptr);
    EXPECT_EQ(pClear->GetButtonsLeft(), 2);

    pilot.SetKeepClose(&other, 300.0f, 100.0f);
    auto* pPoint = dynamic_cast<CFollowPointOrder_PP*>(pilot.GetOrders().m_spFollowPoint.get());
    ASSERT_NE(pPoint, nullptr);
    EXPECT_EQ(pPoint->GetObject(), &other);
    EXPECT_FLOAT_EQ(pPoint->GetSpeed(), pRecord->m_AIMotion.m_fEngineMaxSpeed);

    pilot.SetOrderType(EPOT_KEEP_ALIVE);
    pilot.StartAvoidCollision(&other, 10100.0f);
    ASSERT_TRUE(pilot.IsAvoiding());
    auto* pAvoid = dynamic_cast<CAvoidCollisionOrder_PP*>(pilot.GetOrders().m_spAvoidCollision.get());
    ASSERT_NE(pAvoid, nullptr);
    EXPECT_EQ(pAvoid->GetOther(), static_cast<ICockpit*>(&other));
    EXPECT_FLOAT_EQ(pAvoid->GetSquaredRange(), 10100.0f);

    pilot.StartEnforcedPath(nullptr, 40.0f);
    auto* pFake = dynamic_cast<CFakeSteerOrder_PP*>(pilot.GetOrders().m_spFakeSteer.get());
    ASSERT_NE(pFake, nullptr);
    EXPECT_FLOAT_EQ(pFake->GetSpeed(), 40.0f);
    pilot.StopEnforcedPath();

    plane.SetPlaneState(EPS_LANDED);
    pilot.OrderFlyTo(50.0f, 60.0f, 70.0f, 1.0f, 120.0f, false);
    auto* pTaxi = dynamic_cast<CGroundMovementOrder_PP*>(pilot.GetOrders().m_spGroundMovement.get());
    ASSERT_NE(pTaxi, nullptr);
    EXPECT_FLOAT_EQ(pTaxi->GetTarget().x, 50.0f);
    EXPECT_FLOAT_EQ(pTaxi->GetSpeed(), pRecord->m_AIMotion.m_fEngineMinSpeed * 0.5f);

    pilot.SetLeveling(true);
    pilot.SetLeveling(true);
    pilot.SetLeveling(false);
    pilot.SetLeveling(true);
    const SAIMovementOrderCounts& counts = CAIMovementOrderCounter::Get();
    EXPECT_EQ(counts.m_iLevelings, 2);
    EXPECT_EQ(counts.m_iPaths, 1);
    EXPECT_EQ(counts.m_iPoints, 1);
    EXPECT_EQ(counts.m_iAvoids, 1);
    EXPECT_EQ(counts.m_iFakeSteers, 1);
    EXPECT_EQ(counts.m_iGroundMoves, 1);
    EXPECT_EQ(counts.m_iClearButtons, 2) << "the path and the fly-to";
}

// A landing runway whose only boundary has coinciding ends is not held: the pilot keeps holding,
// said once; a usable runway is held and the land order given it.
TEST_F(CAIPilotTest, ALandingRunwayWithADegenerateBoundaryIsNotHeld)
{
    CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f));
    CAIPlaneController& pilot = Pilot(plane);
    CReportCapture reports;
    CAirport field(1);
    field.SetName("Field");
    auto* pPoint = new CAirport::CRunway(900.0f, 40.0f, "Point", 1);
    pPoint->AddBoundary(new CAirport::CRunwayBoundry("P", "Q", OrvexVector3f(10.0f, 0.0f, 0.0f), OrvexVector3f(10.0f, 0.0f, 0.0f)));
    field.AddRunway(pPoint);
    pilot.OrderLand(&field, false);
    for (int i = 0; i < 5; ++i)
        pilot.Update(0.02f);
    EXPECT_EQ(pilot.GetHeldRunway(), nullptr);
    EXPECT_FALSE(pPoint->IsOccupied());
    int iReports = 0;
    for (const CReportCapture::SReport& report : reports.Reports())
        iReports += report.m_sMessage.find("coincide") != std::string::npos ? 1 : 0;
    EXPECT_EQ(iReports, 1);

    auto* pGood = new CAirport::CRunway(900.0f, 40.0f, "Good", 1);
    pGood->AddBoundary(new CAirport::CRunwayBoundry("A", "B", OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 500.0f, 0.0f)));
    field.AddRunway(pGood);
    pilot.Update(0.02f);
    EXPECT_EQ(pilot.GetHeldRunway(), pGood);
    auto* pLand = dynamic_cast<CLandOrder_PP*>(pilot.GetOrders().m_spLand.get());
    ASSERT_NE(pLand, nullptr);
    EXPECT_FLOAT_EQ(pLand->GetApproachPoint().y, 1500.0f);
}

// An attack whose skill record sets no time limit draws at each return from its reaction phase:
// a failed draw switches the pilot to its simple evade against the target, which the run's
// order line counts as a simple evade (once a switch) apart from the basic evade. A record with
// a time limit always takes the attack.
TEST_F(CAIPilotTest, AnAttackWithoutATimeLimitFallsBackOnTheSimpleEvadeByItsDraw)
{
    struct SCase
    {
        const char* m_szName;
        float m_fProbability;
        float m_fMaxTime;
        bool m_bEvades;
    };
    const SCase aCases[] = {
        {"no time limit, the draw always fails", 0.0f, 0.0f, true},
        {"no time limit, the draw always holds", 1.0f, 0.0f, false},
        {"a time limit", 0.0f, 20.0f, false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CAIOrderCounter::Reset();
        CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
        CTestPlane& enemy = Flying(0, OrvexVector3f(2000.0f, 0.0f, 800.0f), ECS_ENEMY);
        CAIPlaneController& pilot = Pilot(plane);
        const int32_t aiNone[SPilotSkillDesc::MANOEUVRES_COUNT] = {};
        SPilotSkillDesc skill = Skill(aiNone, 0.0f);
        skill.m_Attack = {1.0f, 2.0f, c.m_fProbability, 330.0f, c.m_fMaxTime};
        pilot.SetPilotSkill(&skill);
        pilot.OrderAttack(&enemy, false);
        // Back to the reaction phase: the attack is drawn for again once it is over.
        CAIPlaneControllerTestAccess::SetAttackClock(pilot, 0.0f);
        CBaseOrder* pEvade = pilot.GetOrders().m_spSimpleEvade.get();
        bool bFlownAgainstTheEnemy = false;
        for (int i = 0; i < 60; ++i)
        {
            pilot.Update(0.05f);
            bFlownAgainstTheEnemy |= pEvade->GetSteerAction() != nullptr;
        }
        EXPECT_EQ(bFlownAgainstTheEnemy, c.m_bEvades);
        EXPECT_EQ(pilot.GetOrderType(), EPOT_ATTACK) << "the order stays the attack";
        const SAIOrderCounts& counts = CAIOrderCounter::Get();
        EXPECT_EQ(counts.m_iSimpleEvades > 0, c.m_bEvades);
        EXPECT_EQ(counts.m_iBasicEvades, 0);
        const std::string sLine = CAIOrderCounter::Describe();
        EXPECT_NE(sLine.find(", simple evade " + std::to_string(counts.m_iSimpleEvades) + ", basic evade 0, fly-back "),
                  std::string::npos)
            << sLine;
    }
}
