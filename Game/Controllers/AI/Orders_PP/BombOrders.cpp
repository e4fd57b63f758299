/*
 * Four ways of bombing a target, each a small state machine asked for a button, a throttle and a
 * steer action in every step. The button selections pick the bomb as secondary weapon, decide the
 * release and count the bombs gone; the throttle and steer selections share a measured obstacle
 * danger that raises the speed and turns the nose up. Flags or a phase kept between selections say
 * whether the plane is approaching, running out, turning or diving, so each order must be started
 * by its Init, or by StartBombingFly for the bombing fly order. Most selections return an action
 * owned by the shared action set after setting it up, or the action already running to leave a
 * channel alone.
 */
#include "Game/Controllers/AI/Orders_PP/BombOrders.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/AttackOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/FollowOrder.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
const OrvexVector3f BOMB_ORDER_UP(0.0f, 0.0f, 1.0f);
} // namespace

OrvexVector3f ComputeBombLead(CInteractiveObject& target)
{
    // The lead table's lead for a shooter 3.64 away with a projectile of speed 1: course x speed
    // x 3.64, whatever the real distance.
    const OrvexVector3f vTarget = target.GetGlobalPosition();
    // The shooter is put 3.64 away along x only to fix the distance: 3.64 at a projectile speed of
    // 1 is a flight time of 3.64 s, so a ship moving at 10 is led by 36.4.
    return ComputeTargetLead(vTarget + OrvexVector3f(CBombAttackOrder_PP::BOMB_LEAD_TIME, 0.0f, 0.0f), target, 1.0f);
}

OrvexVector3f ComputeShipLead(const OrvexVector3f& vPlane, CInteractiveObject& target, float fSpeed)
{
    // Written as a negated comparison so that a NaN speed is turned away together with zero and
    // negative ones before the lead divides by it.
    if (target.GetDesc().m_eObjectType != EOT_SHIP || !(fSpeed > 0.0f))
        return OrvexVector3f(0.0f, 0.0f, 0.0f);
    return ComputeTargetLead(vPlane, target, fSpeed);
}

// --- Bomb attack -------------------------------------------------------------------------------

CBombAttackOrder_PP::CBombAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CGroundAttackOrder(pCockpit, pActionSet), m_spTurn(std::make_unique<CSteerAction_SoftTurn_PP>(pCockpit)),
      m_Record(GetOrderPlaneRecord(*m_pPlane))
{
    // Only a starting value: the steer selection sets the real point each time before it hands
    // this action out.
    m_spTurn->SetTarget(0.0f, 0.0f, 0.0f, 1.0f, true);
}

CBombAttackOrder_PP::~CBombAttackOrder_PP() = default;

void CBombAttackOrder_PP::Init(CInteractiveObject* pTarget)
{
    // With the run-out flag set and no turns to count down, the first timed steer selection either
    // starts a pass, if the target lies ahead, or turns towards it. The out-of-bombs flag and the
    // dangers carry over from the previous target; the flag is cleared when a pass starts.
    m_iPassCounter = 0;
    m_pTarget = pTarget;
    m_bRunningOut = true;
    m_Released.Reset(*m_pPlane, EWT_BOMB);
    m_bFresh = true;
}

int32_t CBombAttackOrder_PP::GetState() { return IsOrderTargetGone(m_pTarget) ? STATE_FINISHED : STATE_RUNNING; }

OrvexVector3f CBombAttackOrder_PP::GetApproachPoint() const
{
    // Without a target the plane's own position stands in, so callers get a valid point but no
    // direction to fly in.
    if (!m_pTarget)
        return m_pPlane->GetGlobalPosition();
    return m_pTarget->GetGlobalPosition() + ComputeBombLead(*m_pTarget) + OrvexVector3f(0.0f, 0.0f, APPROACH_HEIGHT);
}

bool CBombAttackOrder_PP::IsDropTime(const SPlaneAttitude& attitude, float fSpeed, const OrvexVector3f& vPoint)
{
    // Level flight counts the full speed and a vertical nose counts none. The test below keeps the
    // division by s * s away from zero.
    const float s = (1.0f - std::fabs(attitude.m_vForward.z)) * fSpeed;
    if (!(s > 0.0f))
        return false;
    const OrvexVector3f v = vPoint - attitude.m_vPosition;
    // Compares squared times, which spares a square root. From 130 above the point the fall takes
    // 130 x 0.204 = 26.5 s squared, about 5.15 s, so at a level speed of 100 the answer turns true
    // some 515 short of the point.
    return std::fabs(v.z) * FALL_FACTOR > (v.x * v.x + v.y * v.y) / (s * s);
}

CAction* CBombAttackOrder_PP::SelectButtonAction(int32_t iLastResult)
{
    CButtonAction_SetButtonState& button = m_pActionSet->Button();
    if (m_bFresh)
    {
        // The order is counted at its first button selection, not in Init, so an order that is
        // started but never run does not show in the statistics.
        m_bFresh = false;
        ++CAIAttackOrderCounter::Get().m_iBomb;
    }
    // Looked at before any return, so that bombs gone since the last selection are counted
    // whichever button is chosen now.
    CAIAttackOrderCounter::Get().m_iBombsReleased += m_Released.Look(*m_pPlane, EWT_BOMB);
    // The next-weapon button is pressed on a timed selection and let go on the others, which makes
    // every step through the weapons a separate press until the bomb comes up.
    if (iLastResult == SELECT_AGAIN && m_pPlane->GetSecondWeapon() != EWT_BOMB)
    {
        button.Set(CB_NEXT_WEAPON, 1);
        return &button;
    }
    // The flag stays set until the steering starts a new pass, so an empty plane finishes its
    // run-out first.
    if (m_pPlane->GetWeaponAmmo(EWT_BOMB) == 0)
        m_bOutOfBombs = true;
    if (iLastResult != SELECT_AGAIN)
    {
        button.Set(CB_NEXT_WEAPON, 0);
        return &button;
    }
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    // Bombs fall only on the approach: never while running out, with the plane upside down or
    // without a target. In all those cases the fire button is let go below.
    if (!m_bOutOfBombs && !m_bRunningOut && own.m_vLateral.z < 0.2f && own.m_vUp.z > 0.0f && !IsOrderTargetGone(m_pTarget))
    {
        const OrvexVector3f vPoint = m_pTarget->GetGlobalPosition() + ComputeBombLead(*m_pTarget);
        button.Set(CB_SECONDARY_FIRE, IsDropTime(own, m_pPlane->GetPlaneSpeed(), vPoint) ? 1 : 0);
        return &button;
    }
    button.Set(CB_SECONDARY_FIRE, 0);
    return &button;
}

CAction* CBombAttackOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    float fSpeed = m_Record.m_fMaxSpeed;
    if (!m_bRunningOut)
    {
        const OrvexVector3f vTarget = m_pTarget ? m_pTarget->GetGlobalPosition() : own.m_vPosition;
        // On the approach the plane flies at the middle of its speed range while the nose is
        // within about 45 degrees of the target, and at its lowest speed while it still has to
        // come round. Running out uses full speed.
        fSpeed = DirectionCosine(own.m_vForward, vTarget - own.m_vPosition) > 0.7f
                     ? (m_Record.m_fMinSpeed + m_Record.m_fMaxSpeed) * 0.5f
                     : m_Record.m_fMinSpeed;
    }
    // The look-ahead depends on the dangers of the last two measurements, so it must be computed
    // before they are shifted.
    const float fLookAhead = GetLookAheadTimeWithMemory(own, m_Record.GetLookAheadRates(), m_fDanger, m_fPreviousDanger);
    if (iLastResult == SELECT_AGAIN)
    {
        // The old danger is saved before it is overwritten. Only timed selections measure, so the
        // pair holds two successive probes.
        m_fPreviousDanger = m_fDanger;
        m_fDanger = GetObstacleProximity(*m_pCockpit, fLookAhead, OBSTACLE_DROP);
    }
    if (iLastResult == SELECT_OUTSIDE_MASK)
        return m_pThrottleAction;
    return SetThrottleByDanger(*m_pActionSet, fSpeed, m_fDanger);
}

CAction* CBombAttackOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    if (iLastResult == SELECT_OUTSIDE_MASK)
        return m_pSteerAction;
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    // The danger was measured by the throttle selection, which runs before this one in the step.
    // It breaks off the pass, draws a new run-out distance and points the nose straight up. It
    // comes before the target check so that a plane whose target is gone still avoids obstacles.
    if (m_fDanger != 0.0f)
    {
        m_bRunningOut = true;
        m_fRunOutDistance = RandomDistance(600.0f, 400.0f);
        return SteerDirectionAt(*m_pActionSet, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, 1000.0f), false);
    }
    if (IsOrderTargetGone(m_pTarget))
        return m_pSteerAction;
    const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
    const OrvexVector3f vOver = vTarget + OrvexVector3f(0.0f, 0.0f, APPROACH_HEIGHT);
    const OrvexVector3f d = vTarget - own.m_vPosition;
    const float fCosine = DirectionCosine(own.m_vForward, d);
    const float fDistance = d.Length();
    bool bTurn = false;
    // On a timed selection a plane running out beyond its run-out distance begins a pass or turns;
    // one on the approach checks whether it has flown past the target. The other selections only
    // correct the height or refresh the aim.
    bool bTimed = iLastResult == SELECT_AGAIN;
    if (bTimed && m_bRunningOut && fDistance > m_fRunOutDistance)
    {
        if (fCosine > 0.0f)
        {
            m_bRunningOut = false;
            // A new pass gives the bombs another chance: the next button selection looks at the
            // ammunition again.
            m_bOutOfBombs = false;
            return SteerDirectionAt(*m_pActionSet, GetApproachPoint(), true);
        }
        bTurn = true;
    }
    else if (bTimed)
    {
        if (!m_bRunningOut)
        {
            // A negative cosine means the target is now behind, so the pass is over and the
            // run-out begins.
            if (fCosine < 0.0f)
            {
                m_bRunningOut = true;
                m_fRunOutDistance = RandomDistance(600.0f, 400.0f);
                // Gives 7 to 10 turning selections, counted down below, after which the plane
                // flies on at 150 above the target until the run-out distance is passed.
                m_iPassCounter = 7 + MsvcRand() % 4;
                if (fDistance < m_fRunOutDistance)
                    return SteerAltitudeTo(*m_pActionSet, vTarget.z + APPROACH_HEIGHT);
            }
            // From here on the flag means a timed selection while running out. An approach that
            // still has the target ahead skips the countdown and goes on to the aim at the end.
            bTimed = m_bRunningOut;
        }
        if (bTimed)
        {
            if (m_iPassCounter < 1)
                return SteerAltitudeTo(*m_pActionSet, vTarget.z + 150.0f);
            --m_iPassCounter;
            bTurn = true;
        }
    }
    if (bTurn)
    {
        // The soft turn is used while the nose is within 30 degrees of the horizon (a z of 0.5); a
        // steeper nose is brought round by the plain direction action.
        if (std::fabs(own.m_vForward.z) < 0.5f)
        {
            m_spTurn->SetTarget(vOver.x, vOver.y, vOver.z, 1.0f, true);
            return m_spTurn.get();
        }
        return SteerDirectionAt(*m_pActionSet, vOver, true);
    }
    // Between timed decisions the running action is kept, unless the plane has sunk below 110
    // above the target; then it climbs to 180. Out of bombs, this also turns the rest of the
    // approach into a run-out.
    if (m_bRunningOut || m_bOutOfBombs)
    {
        if (own.m_vPosition.z < vTarget.z + 110.0f)
        {
            m_bRunningOut = true;
            return SteerAltitudeTo(*m_pActionSet, vTarget.z + 180.0f);
        }
        return m_pSteerAction;
    }
    return SteerDirectionAt(*m_pActionSet, GetApproachPoint(), true);
}

// --- Bombing run -------------------------------------------------------------------------------

CBombingRunOrder_PP::CBombingRunOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CGroundAttackOrder(pCockpit, pActionSet)
{
}

void CBombingRunOrder_PP::Init(CInteractiveObject* pTarget)
{
    m_pTarget = pTarget;
    m_Released.Reset(*m_pPlane, EWT_BOMB);
    m_bFresh = true;
}

int32_t CBombingRunOrder_PP::GetState() { return IsOrderTargetGone(m_pTarget) ? STATE_FINISHED : STATE_RUNNING; }

CAction* CBombingRunOrder_PP::SelectThrottleAction(int32_t /*iLastResult*/) { return m_pButtonAction; }

OrvexVector3f CBombingRunOrder_PP::PredictImpact(const OrvexVector3f& vPosition, const OrvexVector3f& vForward,
                                                 float fSpeed, float fTargetZ, float fGravity)
{
    if (!(fGravity < 0.0f))
        return vPosition; // nothing falls: the bomb stays where it is released
    // The constant lift of 1 takes a little off a dive, and the clamp below treats a climbing
    // plane as flying level, so the bomb never rises after its release.
    OrvexVector3f V = vForward * fSpeed + OrvexVector3f(0.0f, 0.0f, 1.0f);
    V.z = std::min(V.z, 0.0f);
    const float g = fGravity;
    const float q = std::sqrt(std::fabs(2.0f * g * fTargetZ - 2.0f * g * vPosition.z + V.z * V.z));
    // Solves height + V.z t + g t^2 / 2 = target height. Released level at 100 from 490 above the
    // target with g = -9.8, q is 98, t is 10 s and the bomb lands 1000 ahead. The absolute value
    // under the root keeps it real when the target is higher than the plane.
    float t = (-V.z - q) / g;
    if (t < 0.0f)
        t = (-V.z + q) / g;
    OrvexVector3f I = vPosition + V * t;
    // The straight-line step above leaves gravity out, so the height is worked out again with it.
    I.z = vPosition.z + V.z * t + g * t * t * 0.5f;
    return I;
}

CAction* CBombingRunOrder_PP::SelectButtonAction(int32_t iLastResult)
{
    CButtonAction_SetButtonState& button = m_pActionSet->Button();
    if (m_bFresh)
    {
        m_bFresh = false;
        ++CAIAttackOrderCounter::Get().m_iBombingRuns;
    }
    CAIAttackOrderCounter::Get().m_iRunBombsReleased += m_Released.Look(*m_pPlane, EWT_BOMB);
    if (iLastResult != SELECT_AGAIN)
    {
        button.Set(CB_NEXT_WEAPON, 0);
        return &button;
    }
    if (m_pPlane->GetSecondWeapon() != EWT_BOMB)
    {
        button.Set(CB_NEXT_WEAPON, 1);
        return &button;
    }
    bool bRelease = false;
    if (!IsOrderTargetGone(m_pTarget))
    {
        const CGlobalData* pGlobalData = CGlobalData::GetInstance();
        const float g = pGlobalData ? pGlobalData->m_physicsData.GetGravity() : -9.8f;
        const SPlaneAttitude own = GetAttitude(*m_pPlane);
        // The smaller of the current and the previous speed is used, so a plane that is gaining
        // speed is predicted with the lower value.
        const float s = std::min(m_pPlane->GetPlaneSpeed(), m_pPlane->CBasePlane::CControlExtension::GetPreviousSpeed());
        const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
        const OrvexVector3f d = PredictImpact(own.m_vPosition, own.m_vForward, s, vTarget.z, g) - vTarget;
        // The target is taken where it is now, without a lead. The release is held as long as the
        // predicted point stays inside the radius, so several bombs can go in one pass.
        bRelease = d.Dot(d) < RELEASE_SQUARED_RADIUS;
    }
    button.Set(CB_SECONDARY_FIRE, bRelease ? 1 : 0);
    return &button;
}

// --- Bombing fly -------------------------------------------------------------------------------

const char* const CBombingFlyOrder_PP::NO_DANGER_MISSIONS[2] = {"Scripts\\Britain_MS_03.lua",
                                                                 "Scripts\\Russia_MS_05.lua"};

// The cruise speed reads m_Record, so the record must stay declared before it in the class.
// Whether the mission goes without danger checks is settled once, here.
CBombingFlyOrder_PP::CBombingFlyOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CFlyToOrder(pCockpit, pActionSet), m_bNoDangerChecks(IsMissionScriptOneOf(NO_DANGER_MISSIONS, std::size(NO_DANGER_MISSIONS))),
      m_Record(GetOrderPlaneRecord(*m_pPlane)), m_fCruiseSpeed((m_Record.m_fMinSpeed + m_Record.m_fMaxSpeed) * 0.5f)
{
}

void CBombingFlyOrder_PP::StartBombingFly(CInteractiveObject* pTarget, float fBombingHeight, float fSpeed)
{
    m_fLookAhead = 2.0f;
    m_bPassed = false;
    m_bDangerActive = false;
    m_bClimbing = false;
    m_fBombingHeight = fBombingHeight;
    m_bNewTarget = true;
    m_bLevel = true;
    m_pTarget = pTarget;
    m_fWantedSpeed = fSpeed;
}

void CBombingFlyOrder_PP::Init(float x, float y, float z, float w, float fSpeed, bool bLevel)
{
    // The bomb target and the height are left as they were, so the steering goes on towards the
    // earlier target, or keeps its current action when there is none.
    OrvexReport(__FILE__, "CBombingFlyOrder_PP::Init", __LINE__, "wrong Init\n");
    m_vTargetPoint = OrvexVector3f(x, y, z);
    m_vTargetPoint.w = w;
    m_fWantedSpeed = fSpeed;
    m_bLevel = bLevel;
    m_bNewTarget = true;
    m_bPassed = false;
    m_bDangerActive = false;
    m_bClimbing = false;
    m_fLookAhead = 2.0f;
}

CAction* CBombingFlyOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    m_pActionSet->Button().Set(CB_PRIMARY_FIRE, 0);
    return &m_pActionSet->Button();
}

CAction* CBombingFlyOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    if (iLastResult == SELECT_OUTSIDE_MASK)
        return m_pThrottleAction;
    CThrottleAction_ReachSpeed_PP& reach = m_pActionSet->ReachSpeed();
    // Danger adds speed for the climb: with 100 wanted, a lowest speed of 50 and a danger of 0.5
    // the plane is sent to 125. The danger is the one of the previous step, because this order
    // measures it in the steer selection, which runs after the throttle.
    if (m_fDanger != 0.0f)
        reach.SetSpeed(m_fWantedSpeed + m_fDanger * m_Record.m_fMinSpeed);
    else if (m_bTurning)
        reach.SetSpeed(m_fCruiseSpeed);
    else if (iLastResult == SELECT_FINISHED && m_pPlane->GetPlaneSpeed() == m_fWantedSpeed)
    {
        // Holding takes over only when reaching the speed has finished and the plane has exactly
        // the wanted speed; otherwise the reach action is set again.
        m_pActionSet->KeepSpeed().Start(100.0f);
        return &m_pActionSet->KeepSpeed();
    }
    else
        reach.SetSpeed(m_fWantedSpeed);
    return &reach;
}

CAction* CBombingFlyOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    if (iLastResult == SELECT_OUTSIDE_MASK)
        return m_pSteerAction;
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    // In the missions without danger checks m_fDanger is never written and stays 0, so the climb
    // below and the extra speed never come into play.
    if (iLastResult == SELECT_AGAIN && !m_bNoDangerChecks)
    {
        m_fLookAhead = GetLookAheadTime(own, m_Record.GetLookAheadRates());
        m_fDanger = GetObstacleProximity(*m_pCockpit, m_fLookAhead, OBSTACLE_DROP);
    }
    m_bDangerActive = m_fDanger > 0.0f;
    // The climb is ordered once, when a danger appears; m_bClimbing remembers it. Once the danger
    // has gone the plane holds its direction for the look-ahead time before it steers for the
    // target again.
    if (m_bDangerActive && !m_bClimbing)
    {
        m_bClimbing = true;
        return SteerDirectionAt(*m_pActionSet, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, 1000.0f), m_bLevel);
    }
    if (!m_bDangerActive && m_bClimbing)
    {
        m_bClimbing = false;
        m_pActionSet->KeepDirection().Start(m_fLookAhead);
        return &m_pActionSet->KeepDirection();
    }
    if (!m_pTarget)
        return m_pSteerAction;
    const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
    const OrvexVector3f A = vTarget + OrvexVector3f(0.0f, 0.0f, m_fBombingHeight) +
                            ComputeShipLead(own.m_vPosition, *m_pTarget, m_fWantedSpeed);
    OrvexVector3f v = A - own.m_vPosition;
    v.z = 0.0f;
    const float D = v.x * v.x + v.y * v.y;
    const OrvexVector3f vBehind = v + own.m_vForward;
    // With a forward axis of length 1 the second test comes down to 2 v.f + 1 < 0.25, so it holds
    // once the point lies more than 0.375 behind the plane. From there the plane flies straight on
    // at bombing height until it is 800 past the target.
    if (D < OVER_TARGET_SQUARED && vBehind.Dot(vBehind) < D + 0.25f)
    {
        OrvexVector3f p = own.m_vPosition + own.m_vForward * 1000.0f;
        p.z = vTarget.z + m_fBombingHeight;
        return SteerDirectionAt(*m_pActionSet, p, m_bLevel);
    }
    // A cosine of 0.2 is about 78 degrees off the nose. The turning point is set ahead of the
    // plane and 100 to one fixed side, and moves with it, so the turn goes on the same way until
    // the target is back inside that angle.
    if (DirectionCosine(v, own.m_vForward) < TURN_COSINE)
    {
        m_bTurning = true;
        OrvexVector3f p = own.m_vPosition +
                          own.m_vForward * (m_Record.m_fInertia * (m_Record.m_fMaxSpeed - m_Record.m_fMinSpeed)) +
                          own.m_vForward.Cross(BOMB_ORDER_UP) * 100.0f;
        p.z = vTarget.z + m_fBombingHeight;
        CSteerAction_BomberSetDirection_PP& bomber = m_pActionSet->BomberDirection();
        bomber.SetTarget(p.x, p.y, p.z, 1.0f, m_bLevel);
        return &bomber;
    }
    // The end of a turn is what makes GetState report its signal, which then stays until the order
    // is started again.
    if (m_bTurning)
    {
        m_bTurning = false;
        m_bPassed = true;
    }
    return SteerDirectionAt(*m_pActionSet, A, m_bLevel);
}

// --- Dive bombing ------------------------------------------------------------------------------

CDiveBombingAttackOrder_PP::CDiveBombingAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CGroundAttackOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane))
{
}

void CDiveBombingAttackOrder_PP::Init(CInteractiveObject* pTarget)
{
    m_pTarget = pTarget;
    if (pTarget)
        m_vLiveTarget = pTarget->GetGlobalPosition();
    // The aim is given the member, which the button selection refreshes from the target's
    // position. With a null target it keeps its earlier value.
    m_pActionSet->Aim().SetTarget(&m_vLiveTarget, true);
    m_iPhase = PHASE_START;
    m_Released.Reset(*m_pPlane, EWT_BOMB);
    m_iDiveReleased = 0;
    m_bFresh = true;
}

int32_t CDiveBombingAttackOrder_PP::GetState()
{
    return IsOrderTargetGone(m_pTarget) ? STATE_FINISHED : STATE_RUNNING;
}

OrvexVector3f CDiveBombingAttackOrder_PP::GetDivePoint() const
{
    if (!m_pTarget)
        return m_vWayPoint;
    const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
    const OrvexVector3f d = m_pPlane->GetGlobalPosition() - vTarget;
    // A plane 300 away along x from a target at the origin gets the point (50, 0, 200). Straight
    // above the target there is no direction to offset in, and the length check avoids a division
    // by zero.
    OrvexVector3f u(d.x, d.y, 0.0f);
    const float fLength = u.Length();
    u = fLength > 0.0f ? u * (DIVE_POINT_OFFSET / fLength) : OrvexVector3f(0.0f, 0.0f, 0.0f);
    return vTarget + OrvexVector3f(0.0f, 0.0f, DIVE_POINT_HEIGHT) + u;
}

CAction* CDiveBombingAttackOrder_PP::AceAimAtWayPoint()
{
    CSteerAction_AceAim_PP& aceAim = m_pActionSet->AceAim();
    aceAim.SetTarget(&m_vWayPoint, true);
    return &aceAim;
}

void CDiveBombingAttackOrder_PP::StartSiren()
{
    if (CPlaneSoundModel* pSound = m_pPlane->GetSoundModel())
        pSound->StartSiren();
    // Reset even when the plane has no sound model, since the count belongs to the dive and is
    // logged at its end.
    m_iDiveReleased = 0;
}

void CDiveBombingAttackOrder_PP::StopSiren()
{
    if (CPlaneSoundModel* pSound = m_pPlane->GetSoundModel())
        pSound->StopSiren();
    // Stopping the siren also closes the dive: it is counted and logged with the bombs released
    // since StartSiren.
    ++m_iDives;
    ++CAIAttackOrderCounter::Get().m_iDives;
    const OrvexString* pName = m_pPlane->GetName();
    OrvexRunLog("AI %s: dive on %s, siren on, released %d bomb%s", pName ? pName->GetBuffer() : "",
                NameOf(m_pTarget), static_cast<int>(m_iDiveReleased), m_iDiveReleased == 1 ? "" : "s");
}

CAction* CDiveBombingAttackOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f& P = own.m_vPosition;
    // The dive points at the ground on purpose, so it probes only 1 ahead; the 5 of the other
    // phases would break it off earlier.
    const float p = GetObstacleProximity(*m_pCockpit, m_iPhase == PHASE_DIVE ? 1.0f : 5.0f, 0.0f);
    // The pull-up leaves the phase as it is, so the interrupted phase goes on once the way is
    // clear and the plane is at least 100 above the ground.
    if (p != 0.0f || GetHeightAboveGroundValue(P) < PULL_UP_HEIGHT)
        return SteerDirectionAt(*m_pActionSet, P + OrvexVector3f(0.0f, 0.0f, 10.0f), false);
    if (IsOrderTargetGone(m_pTarget))
        return m_pSteerAction;
    const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
    const OrvexVector3f vAbove = vTarget + OrvexVector3f(0.0f, 0.0f, CLIMB_HEIGHT);
    switch (m_iPhase)
    {
    case PHASE_START:
    {
        m_iPhase = PHASE_RUN_OUT;
        const OrvexVector3f d(P.x - vTarget.x, P.y - vTarget.y, 0.0f);
        // A plane already more than 500 away horizontally has room enough and goes straight to the
        // climb.
        if (d.Length() > 500.0f)
        {
            m_iPhase = PHASE_CLIMB;
            m_vWayPoint = vAbove;
        }
        else
        {
            // The run-out point lies 600 beyond the target along the plane's horizontal heading,
            // scattered a little and 245 higher. A vertical nose has no heading, so the x axis is
            // used.
            OrvexVector3f f(own.m_vForward.x, own.m_vForward.y, 0.0f);
            const float fLength = f.Length();
            f = fLength > 0.0f ? f * (1.0f / fLength) : OrvexVector3f(1.0f, 0.0f, 0.0f);
            // Drawn in two statements because the order in which call arguments are evaluated is
            // not fixed in C++; this way x always takes the first number.
            const float dx = RandomDistance(50.0f, 50.0f);
            const float dy = RandomDistance(50.0f, 50.0f);
            m_vWayPoint = vTarget + f * 600.0f + OrvexVector3f(dx, dy, 245.0f);
        }
        return AceAimAtWayPoint();
    }
    case PHASE_RUN_OUT:
        if ((P - m_vWayPoint).Length() < 20.0f)
        {
            m_iPhase = PHASE_CLIMB;
            m_vWayPoint = vAbove;
        }
        return AceAimAtWayPoint();
    case PHASE_CLIMB:
        // Set again in every selection, so the climb follows a moving target.
        m_vWayPoint = vAbove;
        if ((P - m_vWayPoint).Length() < 250.0f)
        {
            StartSiren();
            m_iPhase = PHASE_DIVE;
            return SteerDirectionAt(*m_pActionSet, GetDivePoint(), true);
        }
        return AceAimAtWayPoint();
    case PHASE_DIVE:
    {
        const OrvexVector3f D = GetDivePoint();
        if ((P - D).Length() >= 20.0f)
            return SteerDirectionAt(*m_pActionSet, D, true);
        // The pull-out follows within the same selection: the siren stops and the phase returns to
        // the start. The plane is then close to the target, so the next selection normally chooses
        // a run-out.
        m_iPhase = PHASE_PULL_OUT;
        [[fallthrough]];
    }
    case PHASE_PULL_OUT:
        StopSiren();
        m_iPhase = PHASE_START;
        return m_pSteerAction;
    default:
        return m_pSteerAction;
    }
}

CAction* CDiveBombingAttackOrder_PP::SelectButtonAction(int32_t iLastResult)
{
    CButtonAction_SetButtonState& button = m_pActionSet->Button();
    if (m_bFresh)
    {
        m_bFresh = false;
        ++CAIAttackOrderCounter::Get().m_iDiveBombing;
    }
    const int32_t iReleased = m_Released.Look(*m_pPlane, EWT_BOMB);
    m_iDiveReleased += iReleased;
    CAIAttackOrderCounter::Get().m_iDiveBombsReleased += iReleased;
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    // The distance and aim cosine found here choose the speed in the throttle selection that
    // follows. When the target is gone they keep their last values.
    if (!IsOrderTargetGone(m_pTarget))
    {
        m_vLiveTarget = m_pTarget->GetGlobalPosition();
        m_vAimVector = m_vLiveTarget + ComputeShipLead(own.m_vPosition, *m_pTarget, m_pPlane->GetPlaneSpeed()) -
                       own.m_vPosition;
        m_fDistance = m_vAimVector.Length();
        m_fAimCosine = DirectionCosine(own.m_vForward, m_vAimVector);
    }
    if (iLastResult != SELECT_AGAIN)
    {
        button.Set(CB_NEXT_WEAPON, 0);
        return &button;
    }
    if (m_pPlane->GetSecondWeapon() != EWT_BOMB)
    {
        button.Set(CB_NEXT_WEAPON, 1);
        return &button;
    }
    // Outside the dive the fire button is let go, which also ends a release begun in the dive.
    if (m_iPhase != PHASE_DIVE)
    {
        button.Set(CB_SECONDARY_FIRE, 0);
        return &button;
    }
    // A cosine of 0.98 lets the bomb go while the nose is within about 11 degrees of the target
    // itself, without the ship lead. Off that angle the button action is returned as it was last
    // set.
    if (DirectionCosine(own.m_vForward, m_vLiveTarget - own.m_vPosition) > RELEASE_COSINE)
        button.Set(CB_SECONDARY_FIRE, 1);
    return &button;
}

CAction* CDiveBombingAttackOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    // The lowest speed is used only when the target is more than 1000 away and over about 37
    // degrees off the nose, which is when the plane still has to turn towards it.
    const float fSpeed =
        m_fAimCosine >= 0.8f || m_fDistance <= NEAR_DISTANCE ? m_Record.m_fMaxSpeed : m_Record.m_fMinSpeed;
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    m_fLookAhead =
        GetLookAheadTimeWithMemory(own, m_Record.GetLookAheadRates(), m_fDanger, m_fPreviousDanger, 10.0f, 10.0f);
    if (iLastResult == SELECT_AGAIN)
    {
        m_fPreviousDanger = m_fDanger;
        m_fDanger = GetObstacleProximity(*m_pCockpit, m_fLookAhead, OBSTACLE_DROP);
    }
    return SetThrottleByDanger(*m_pActionSet, fSpeed, m_fDanger);
}
