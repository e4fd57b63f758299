/*
 * Picks the button, throttle and steering actions with which an AI plane attacks, kills or rams
 * another plane. The selections work through shared members: the throttle selection measures
 * distance, target course and obstacle danger, the button selection works out how well the nose
 * points at the aim point, and the steering selection reads these results. Init has to set the
 * target first. The attack order computes its own aim point, the kill order is given one, and the
 * kamikaze order dives at the position it captured in Init. In the attack and kamikaze orders,
 * obstacle danger overrides the pursuit and sends the plane upwards.
 */
#include "Game/Controllers/AI/Orders_PP/AttackOrders.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/Controllers/AI/Orders_PP/OrderStatistics.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Platform/Win32/Rand.h"

#include <cmath>

SOrderPlaneRecord GetOrderPlaneRecord(const CBasePlane& plane)
{
    SOrderPlaneRecord record;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pConfig = pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(plane.GetPlaneType()) : nullptr;
    // Without global data or a config for this plane type, the caller gets the record's default
    // values.
    if (!pConfig)
        return record;
    record.m_fYawRate = pConfig->m_AngularVelocity.m_vRates.x;
    record.m_fPitchRate = pConfig->m_AngularVelocity.m_vRates.y;
    record.m_fInertia = pConfig->m_AngularVelocity.m_fInertia;
    record.m_fMinSpeed = pConfig->m_AIMotion.m_fEngineMinSpeed;
    record.m_fMaxSpeed = pConfig->m_AIMotion.m_fEngineMaxSpeed;
    return record;
}

namespace
{
// Without global data the frame time is 0, so the aim lead vanishes and the side timer stands
// still.
float AttackFrameTime()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_frameTime : 0.0f;
}

float AttackCombatFloor()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const int32_t iTerrain = pGlobalData ? pGlobalData->m_session.m_currentTerrain : TERRAIN_NONE;
    // This check also protects the pointer used below: without global data the terrain is
    // TERRAIN_NONE, which must stay outside 0 to TERRAIN_COUNT - 1.
    if (iTerrain < 0 || iTerrain >= TERRAIN_COUNT)
        return 0.0f;
    const STerrainDesc* pDesc = pGlobalData->m_gameData.GetTerrainDesc(iTerrain);
    return pDesc ? pDesc->m_fLowestAIAltitude : 0.0f;
}

// An offset, not a direction: it is added to the plane's position to get a point to climb towards.
const OrvexVector3f STRAIGHT_UP(0.0f, 0.0f, 1000.0f);
} // namespace

// --- Attack ------------------------------------------------------------------------------------

CAttackOrder_PP::CAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CAttackOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane)),
      m_fCombatFloor(AttackCombatFloor()), m_pAim(&pActionSet->Aim()),
      m_spChase(std::make_unique<CSteerAction_SetDirection2_PP>(pCockpit))
{
    m_spChase->SetTarget(0.0f, 0.0f, 0.0f, 1.0f, true);
}

CAttackOrder_PP::~CAttackOrder_PP() = default;

// Null both without a target and when the target cockpit has no plane, so callers check the
// result.
CBasePlane* CAttackOrder_PP::GetTargetPlane() const { return m_pTarget ? m_pTarget->GetPlane() : nullptr; }

void CAttackOrder_PP::Init(ICockpit* pTarget)
{
    m_pTarget = pTarget;
    // The aim action follows the target plane's live position until the order's first look
    // gives it the aim point (the target is not deleted while the mission runs).
    const CBasePlane* pTargetPlane = GetTargetPlane();
    m_pAim->SetTarget(pTargetPlane ? &pTargetPlane->GetGlobalPosition() : &m_vAimPoint, true);
    ++CAIOrderCounter::Get().m_iAttacks;
}

int32_t CAttackOrder_PP::GetState()
{
    const CBasePlane* pTargetPlane = GetTargetPlane();
    if (!pTargetPlane || pTargetPlane->IsDestroyed() || !pTargetPlane->IsEnabled())
        return STATE_FINISHED;
    // A distance of exactly 0 does not signal. The distance comes from SelectThrottleAction.
    return m_fDistance > 0.0f && m_fDistance < CLOSE_DISTANCE ? STATE_SIGNAL : STATE_RUNNING;
}

CAction* CAttackOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    CButtonAction_SetButtonState& button = m_pActionSet->Button();
    CBasePlane* pTargetPlane = GetTargetPlane();
    bool bFire = false;
    if (pTargetPlane)
    {
        const SPlaneAttitude own = GetAttitude(*m_pPlane);
        const SPlaneAttitude target = GetAttitude(*pTargetPlane);
        const OrvexVector3f vSum = own.m_vForward + target.m_vForward;
        // The squared length of the summed headings is 4 on the same course, 2 at right angles and
        // 0 head-on. It scales the lead: a target at speed 100 with a 0.05 s frame is led by 20
        // units on the same course and by nothing head-on.
        const float s = vSum.Dot(vSum);
        const float fTargetSpeed = pTargetPlane->GetPlaneSpeed();
        const OrvexVector3f vLead = target.m_vForward * (fTargetSpeed * AttackFrameTime() * s);
        m_vAimPoint = ComputeAimPointForWeapon(*m_pCockpit, *m_pTarget) + vLead;
        m_fAimCosine = DirectionCosine(own.m_vForward, m_vAimPoint - own.m_vPosition);
        // The range test uses the distance about one second ahead, counting only the target's
        // motion. At speed 100 and distance 300, a target flying straight away counts as 400 and
        // one coming straight on as 200. Distance and course cosine are those last stored by
        // SelectThrottleAction.
        bFire = m_fAimCosine > FIRE_COSINE && m_fDistance > FIRE_MIN_DISTANCE &&
                fTargetSpeed * m_fTargetCourseCosine + m_fDistance < FIRE_RANGE;
    }
    // Only the change from not firing to firing counts, so a held trigger is one burst.
    if (bFire && !m_bFiring)
        ++CAIOrderCounter::Get().m_iBursts;
    m_bFiring = bFire;
    // Set on every call, so the guns are released as soon as a condition fails or the target plane
    // is gone.
    button.Set(0, bFire ? 1 : 0);
    return &button;
}

// The look-ahead time for the obstacle check grows as the plane turns more slowly and as recent
// danger rises. u is the vertical part of the up axis: at 1 or -1 the pitch rate alone counts, at
// 0 the yaw rate replaces one of its factors. With fTurn = 0.85 and no danger the result is 3;
// with both dangers at 0.5 it is 2 * 2.25 + 1 = 5.5.
float CAttackOrder_PP::GetAttackLookAhead(float u) const
{
    const float fTurn = m_Record.m_fPitchRate *
                        (m_Record.m_fYawRate * (1.0f - u * u) + m_Record.m_fPitchRate * u * u) * m_Record.m_fInertia;
    // Zero or NaN rates would spoil the division, so the result is set just above the cap.
    if (!(fTurn > 0.0f))
        return LOOK_AHEAD_CAP + 1.0f;
    return 1.7f / fTurn * (1.0f + m_fDanger) * (1.0f + m_fPreviousDanger) + 1.0f;
}

CAction* CAttackOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    CBasePlane* pTargetPlane = GetTargetPlane();
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    float fSpeed = m_Record.m_fMaxSpeed;
    if (pTargetPlane)
    {
        const SPlaneAttitude target = GetAttitude(*pTargetPlane);
        const OrvexVector3f d = target.m_vPosition - own.m_vPosition;
        m_fDistance = d.Length();
        m_fTargetCourseCosine = DirectionCosine(target.m_vForward, d);
        // The plane slows down to turn when the aim point is not ahead, except against a nearly
        // head-on target within 1200 or during a break-away.
        if (!m_bBreakAway && (m_fTargetCourseCosine > -0.9f || m_fDistance > 1200.0f) && !(m_fAimCosine > 0.1f))
        {
            // Full speed stays for a close target behind: aim cosine -0.5, course cosine 0.2 and
            // distance 400 give the maximum speed, while distance 800 gives the minimum.
            const bool bTurnIn = m_fAimCosine < m_fTargetCourseCosine && m_fAimCosine < 0.0f && m_fDistance < 600.0f;
            fSpeed = bTurnIn ? m_Record.m_fMaxSpeed : m_Record.m_fMinSpeed;
        }
    }
    // The obstacle danger is refreshed only for these two results; otherwise the last readings
    // stay in force.
    if (iLastResult == SELECT_OUTSIDE_MASK || iLastResult == SELECT_AGAIN)
    {
        const float fUpLength = own.m_vUp.Length();
        const float u = fUpLength > 0.0f ? Clamp(own.m_vUp.z / fUpLength, -1.0f, 1.0f) : 0.0f;
        // Computed before the readings shift, so it uses the two danger values from earlier
        // checks.
        const float fLookAhead = GetAttackLookAhead(u);
        m_fPreviousDanger = m_fDanger;
        m_fDanger = GetObstacleProximity(*m_pCockpit, fLookAhead, 0.0f);
        // The running throttle action is kept here, but distance, course and danger have already
        // been updated for the other selections.
        if (iLastResult == SELECT_OUTSIDE_MASK)
            return m_pThrottleAction;
    }
    m_pActionSet->ReachSpeed().SetSpeed(fSpeed);
    return &m_pActionSet->ReachSpeed();
}

CAction* CAttackOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    CDirectionSteerAction& direction = m_pActionSet->Direction();
    // This comes before the mask check, so a climb away from danger can replace any steering
    // action. Both readings must be 0, which holds the climb for one more check after the danger
    // clears.
    if (m_fDanger != 0.0f || m_fPreviousDanger != 0.0f || GetHeightAboveGroundValue(own.m_vPosition) < PULL_UP_HEIGHT)
    {
        m_bBreakAway = false;
        const OrvexVector3f p = own.m_vPosition + STRAIGHT_UP;
        direction.SetTarget(p.x, p.y, p.z, 1.0f, false);
        return &direction;
    }
    if (iLastResult == SELECT_OUTSIDE_MASK)
        return m_pSteerAction;
    // The side is drawn again only after SIDE_PERIOD, so the break point does not jump across the
    // target at every step. Time spent in the returns above does not count.
    m_fSideTimer += AttackFrameTime();
    if (m_fSideTimer > SIDE_PERIOD)
    {
        m_iSide = MsvcRand() % 2;
        m_fSideTimer = 0.0f;
    }
    // Below the terrain's lowest AI altitude the plane climbs before it pursues. Unlike the danger
    // climb, this one asks for levelling.
    if (own.m_vPosition.z < m_fCombatFloor)
    {
        const OrvexVector3f p = own.m_vPosition + STRAIGHT_UP;
        direction.SetTarget(p.x, p.y, p.z, 1.0f, true);
        return &direction;
    }
    CBasePlane* pTargetPlane = GetTargetPlane();
    if (!pTargetPlane)
        return m_pSteerAction;
    if (m_fDistance > BREAK_DISTANCE)
    {
        m_bBreakingToSide = false;
        const float fLimit = 0.9f * m_Record.m_fPitchRate;
        // Both planes turning at over 90% of this plane's pitch rate, with its nose above the
        // horizon, starts a break-away. That stops SelectThrottleAction from slowing down until a
        // danger climb clears the flag.
        if (std::fabs(pTargetPlane->GetAngularVelocity().y) > fLimit && std::fabs(m_pPlane->GetAngularVelocity().y) > fLimit &&
            own.m_vForward.z > 0.0f)
            m_bBreakAway = true;
        if (m_fAimCosine > 0.0f)
        {
            // The action gets the address of the member, so each new lead point from
            // SelectButtonAction reaches it without another call. The chase action below is given
            // coordinates and has to be updated at every step.
            m_pAim->SetTarget(&m_vAimPoint, true);
            return m_pAim;
        }
        m_spChase->SetTarget(m_vAimPoint.x, m_vAimPoint.y, m_vAimPoint.z, 1.0f, true);
        return m_spChase.get();
    }
    // Counted on entry only; the flag resets once the distance exceeds BREAK_DISTANCE again.
    if (!m_bBreakingToSide)
        ++CAIOrderCounter::Get().m_iSideBreaks;
    m_bBreakingToSide = true;
    const SPlaneAttitude target = GetAttitude(*pTargetPlane);
    // Too close to keep aiming, the plane heads for a point BREAK_DISTANCE to one side of the
    // target, along the target's own lateral axis.
    const OrvexVector3f vSide = target.m_vLateral * BREAK_DISTANCE;
    const OrvexVector3f p = m_iSide == 0 ? target.m_vPosition + vSide : target.m_vPosition - vSide;
    direction.SetTarget(p.x, p.y, p.z, 1.0f, true);
    return &direction;
}

// --- Kill --------------------------------------------------------------------------------------

CKillOrder_PP::CKillOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CAttackOrder_PP(pCockpit, pActionSet), m_pAceAim(&pActionSet->AceAim())
{
}

void CKillOrder_PP::Init(ICockpit* pTarget)
{
    m_pTarget = pTarget;
    // Unlike the attack order, this follows m_vAimPoint from the start, so SetAimPoint should
    // supply a point before the first step.
    m_pAim->SetTarget(&m_vAimPoint, true);
    ++CAIOrderCounter::Get().m_iKills;
}

void CKillOrder_PP::SetAimPoint(float x, float y, float z, float w)
{
    m_vAimPoint = OrvexVector3f(x, y, z);
    // w is set separately because the constructor call takes only three coordinates.
    m_vAimPoint.w = w;
}

CAction* CKillOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    // Set again on each selection, since the action belongs to the action set and does not keep
    // this order's target by itself.
    m_pAceAim->SetTarget(&m_vAimPoint, true);
    m_pAceAim->SetTargetObject(GetTargetPlane());
    return m_pAceAim;
}

CAction* CKillOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    // The aim point is used as it was given: no weapon correction or lead is added here.
    m_fAimCosine = DirectionCosine(own.m_vForward, m_vAimPoint - own.m_vPosition);
    const CBasePlane* pTargetPlane = GetTargetPlane();
    const float fTargetSpeed = pTargetPlane ? pTargetPlane->GetPlaneSpeed() : 0.0f;
    // Same one-second range estimate as in the attack order, but against KILL_FIRE_RANGE. A
    // missing target plane holds the fire.
    const bool bFire = pTargetPlane && m_fAimCosine > FIRE_COSINE && m_fDistance > FIRE_MIN_DISTANCE &&
                       fTargetSpeed * m_fTargetCourseCosine + m_fDistance < KILL_FIRE_RANGE;
    if (bFire && !m_bFiring)
        ++CAIOrderCounter::Get().m_iBursts;
    m_bFiring = bFire;
    m_pActionSet->Button().Set(0, bFire ? 1 : 0);
    return &m_pActionSet->Button();
}

// --- Kamikaze ----------------------------------------------------------------------------------

CKamikazeOrder_PP::CKamikazeOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CAttackOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane))
{
}

void CKamikazeOrder_PP::Init(ICockpit* pTarget)
{
    m_pTarget = pTarget;
    if (CBasePlane* pTargetPlane = pTarget ? pTarget->GetPlane() : nullptr)
    {
        const SPlaneAttitude target = GetAttitude(*pTargetPlane);
        // Position and heading are captured once and not followed afterwards, so the dive goes to
        // where the target was at this moment. Without a target plane the earlier values stay.
        m_vCapturedPosition = target.m_vPosition;
        m_vCapturedForward = target.m_vForward;
    }
    ++CAIOrderCounter::Get().m_iKamikazes;
}

// Only the loss of the own plane changes the state; the target's fate is not looked at.
int32_t CKamikazeOrder_PP::GetState() { return m_pPlane->IsDestroyed() ? STATE_SIGNAL : STATE_RUNNING; }

CAction* CKamikazeOrder_PP::SelectButtonAction(int32_t iLastResult)
{
    if (iLastResult == SELECT_AGAIN)
    {
        const SPlaneAttitude own = GetAttitude(*m_pPlane);
        const float fReach = (m_vCapturedPosition - own.m_vPosition).Length();
        // The lead is 0.4 of the remaining distance: 200 ahead of the captured position from 500
        // away, shrinking to 0 as the plane closes in.
        m_vLeadPoint = m_vCapturedPosition + m_vCapturedForward * (0.4f * fReach);
        m_fAimCosine = DirectionCosine(own.m_vForward, m_vLeadPoint - own.m_vPosition);
    }
    // The guns stay released for the whole dive.
    m_pActionSet->Button().Set(0, 0);
    return &m_pActionSet->Button();
}

CAction* CKamikazeOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f d = m_vCapturedPosition - own.m_vPosition;
    m_fDistance = d.Length();
    m_fTargetCourseCosine = DirectionCosine(m_vCapturedForward, d);
    // Full speed for a nearly head-on course within 1000, for a lead point roughly ahead, or for a
    // close target behind. Aim cosine -0.3 and course cosine 0.2 give full speed at distance 400
    // and the minimum at 800.
    const bool bFast = (m_fTargetCourseCosine <= -0.9f && m_fDistance <= 1000.0f) || m_fAimCosine > 0.1f ||
                       (m_fTargetCourseCosine > m_fAimCosine && m_fAimCosine < 0.0f && m_fDistance < 500.0f);
    const float fSpeed = bFast ? m_Record.m_fMaxSpeed : m_Record.m_fMinSpeed;
    const SLookAheadRates rates = m_Record.GetLookAheadRates();
    const float fLookAhead = GetLookAheadTimeWithMemory(own, rates, m_fDanger, m_fPreviousDanger);
    if (iLastResult == SELECT_AGAIN)
    {
        // The old reading has to move over before the new one replaces it, because steering tests
        // both.
        m_fPreviousDanger = m_fDanger;
        m_fDanger = GetObstacleProximity(*m_pCockpit, fLookAhead, OBSTACLE_DROP);
    }
    return SetThrottleByDanger(*m_pActionSet, fSpeed, m_fDanger);
}

CAction* CKamikazeOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    CDirectionSteerAction& direction = m_pActionSet->Direction();
    OrvexVector3f p;
    // One non-zero reading is enough to climb, so the small constants keep a zero in the other
    // from dividing by zero. Readings of 0.5 and 0.5 put the point about 40 above the plane; 1 and
    // 0 put it about a million above. Without danger the plane flies to the captured position
    // while far away, then to the lead point raised by LEAD_LIFT.
    if (m_fDanger != 0.0f || m_fPreviousDanger != 0.0f)
        p = own.m_vPosition +
            OrvexVector3f(0.0f, 0.0f, 10.0f / (m_fDanger + 0.00001f) / (m_fPreviousDanger + 0.00001f));
    else if (m_fDistance > LEAD_DISTANCE)
        p = m_vCapturedPosition;
    else
        p = m_vLeadPoint + OrvexVector3f(0.0f, 0.0f, LEAD_LIFT);
    direction.SetTarget(p.x, p.y, p.z, 1.0f, true);
    return &direction;
}
