/*
 * Flies a computer pilot's attacks on one target: gun runs, ramming, torpedo drops, rocket dives
 * and circling. Each order is started by Init and then asked for a button, a throttle and a steer
 * action; the actions belong to the shared CActionSet and are configured just before they are
 * returned. The steps talk through cached members: aim cosine and distance usually come from the
 * button step, the danger values from the throttle step, and steering reads what was last stored,
 * so a skipped step leaves older measures in force. Steering is a priority list in which the first
 * matching case returns, so the order of its tests matters.
 */
#include "Game/Controllers/AI/Orders_PP/GroundAttackOrders.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/AttackOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Weapons/Weapon.h"

#include <algorithm>
#include <cmath>

namespace
{
const STerrainDesc* GroundOrderTerrain()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const int32_t iTerrain = pGlobalData ? pGlobalData->m_session.m_currentTerrain : TERRAIN_NONE;
    // This test also covers missing global data: iTerrain is then TERRAIN_NONE, which has to lie
    // outside 0 to TERRAIN_COUNT - 1, or the next statement would use a null pointer.
    if (iTerrain < 0 || iTerrain >= TERRAIN_COUNT)
        return nullptr;
    return pGlobalData->m_gameData.GetTerrainDesc(iTerrain);
}

// Gives 0 without global data, so callers that compute a lead from it have to cope with a zero
// speed.
float GroundOrderBulletSpeed(int32_t iKind)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_physicsData.GetBulletSpeed(iKind, true) : 0.0f;
}

// The forward axis flattened and made a unit vector; (1, 0, 0) when it points straight up or down.
OrvexVector3f GroundOrderFlatUnit(const OrvexVector3f& v)
{
    OrvexVector3f f(v.x, v.y, 0.0f);
    const float fLength = f.Length();
    return fLength > 0.0f ? f * (1.0f / fLength) : OrvexVector3f(1.0f, 0.0f, 0.0f);
}

float GroundOrderHorizontalLength(const OrvexVector3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// World up is +z; the circling order turns its radius vector around this axis.
const OrvexVector3f GROUND_ORDER_UP(0.0f, 0.0f, 1.0f);
} // namespace

// --- Shared ------------------------------------------------------------------------------------

bool IsOrderTargetGone(const CInteractiveObject* pTarget)
{
    // The null test has to come first, as the other two use the pointer. A disabled target counts
    // as gone just like a destroyed one, which ends the orders below even though the object still
    // exists.
    return !pTarget || pTarget->IsDestroyed() || !pTarget->IsEnabled();
}

// Without a terrain the floor is 0, so the flying attack then forces a climb only below z = 0.
float GetOrderCombatFloor()
{
    const STerrainDesc* pDesc = GroundOrderTerrain();
    return pDesc ? pDesc->m_fLowestAIAltitude : 0.0f;
}

float GetOrderDescendHeight()
{
    const STerrainDesc* pDesc = GroundOrderTerrain();
    const float fHeight = pDesc ? pDesc->m_fAIReferenceAltitude : 0.0f;
    // Never less than 200: a reference altitude of 150 gives 200, one of 350 stays 350, and no
    // terrain gives 200.
    return fHeight < 200.0f ? 200.0f : fHeight;
}

CAction* SteerDirectionAt(CActionSet& set, const OrvexVector3f& vPoint, bool bLevel)
{
    // The action is the set's own object, held by reference and overwritten here, so a second call
    // on the same set replaces the point given by the first.
    CDirectionSteerAction& direction = set.Direction();
    direction.SetTarget(vPoint.x, vPoint.y, vPoint.z, 1.0f, bLevel);
    return &direction;
}

CAction* SteerAltitudeTo(CActionSet& set, float fAltitude)
{
    // The accessor is called twice and must yield the same object both times, otherwise the
    // returned action would lack the altitude set here.
    set.SetAltitude().SetAltitude(fAltitude);
    return &set.SetAltitude();
}

// Sets the ammunition count that the next Look compares with; without it the first Look would
// measure from an unrelated older count.
void CReleaseCounter::Reset(const CBasePlane& plane, int32_t iKind) { m_iLastAmmo = plane.GetWeaponAmmo(iKind); }

// Counts rounds gone since the last look. A refill counts as nothing released and becomes the new
// base: going 4, 3, 6, 5 reports 1, then 0, then 1.
int32_t CReleaseCounter::Look(const CBasePlane& plane, int32_t iKind)
{
    const int32_t iAmmo = plane.GetWeaponAmmo(iKind);
    const int32_t iReleased = iAmmo < m_iLastAmmo ? m_iLastAmmo - iAmmo : 0;
    m_iLastAmmo = iAmmo;
    return iReleased;
}

// Brings the nose back to the target in three cases: a target ahead or exactly abeam is flown at
// directly; with the target behind and the nose up, the plane turns through a point at its side,
// at fSideHeight; with the target behind and the nose level or down, it first climbs towards a
// point 1000 above itself.
CAction* SteerBackAtTarget(CActionSet& set, const SPlaneAttitude& own, int32_t iSide, const OrvexVector3f& vTarget,
                           float fAimCosine, float fSideHeight)
{
    if (fAimCosine >= 0.0f)
        return SteerDirectionAt(set, vTarget, true);
    if (own.m_vForward.z > 0.0f)
    {
        OrvexVector3f vSide = GetSidePoint(own, iSide);
        vSide.z = fSideHeight;
        return SteerDirectionAt(set, vSide, true);
    }
    return SteerDirectionAt(set, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, 1000.0f), true);
}

COrderAimPoint::COrderAimPoint(CActionSet& set) : m_pAim(&set.Aim()) {}

CAction* COrderAimPoint::AimAt(const OrvexVector3f& v)
{
    // The argument may be m_vPoint itself, as in the flying attack; the assignment then changes
    // nothing.
    m_vPoint = v;
    Attach();
    return m_pAim;
}

// Hands over the address of the member, not of a local, so this object must stay in place while
// the action may follow the point. AimAt attaches anew each time because the aim action is shared
// and may have been pointed elsewhere.
void COrderAimPoint::Attach() { m_pAim->SetTarget(&m_vPoint, true); }

// --- Flying attack -----------------------------------------------------------------------------

CFlyingAttackOrder_PP::CFlyingAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CGroundAttackOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane)),
      m_fCombatFloor(GetOrderCombatFloor()), m_Aim(*pActionSet)
{
}

// Seeds the aim point so that steering has one before the first button step; a null target leaves
// the earlier point in place.
void CFlyingAttackOrder_PP::Init(CInteractiveObject* pTarget)
{
    m_pTarget = pTarget;
    if (pTarget)
        m_Aim.Point() = pTarget->GetGlobalPosition();
    m_Aim.Attach();
    m_bFresh = true;
}

int32_t CFlyingAttackOrder_PP::GetState()
{
    if (IsOrderTargetGone(m_pTarget))
        return STATE_FINISHED;
    // The lower bound keeps a distance of exactly 0 from raising the signal. The distance is the
    // one the throttle step last measured.
    return m_fDistance > 0.0f && m_fDistance < CLOSE_DISTANCE ? STATE_SIGNAL : STATE_RUNNING;
}

CAction* CFlyingAttackOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    CButtonAction_SetButtonState& button = m_pActionSet->Button();
    // The flag makes the statistics count an order once per Init and not once per button step; the
    // orders below do the same.
    if (m_bFresh)
    {
        m_bFresh = false;
        ++CAIAttackOrderCounter::Get().m_iFlying;
    }
    bool bFire = false;
    if (!IsOrderTargetGone(m_pTarget))
    {
        const SPlaneAttitude own = GetAttitude(*m_pPlane);
        m_Aim.Point() = m_pTarget->GetGlobalPosition();
        m_fAimCosine = DirectionCosine(own.m_vForward, m_Aim.Point() - own.m_vPosition);
        // The cosine is fresh, but the distance is from the last throttle step. For a target that
        // is gone neither is touched and the trigger is released below.
        bFire = m_fAimCosine > FIRE_COSINE && m_fDistance < FIRE_RANGE;
    }
    button.Set(CB_PRIMARY_FIRE, bFire ? 1 : 0);
    return &button;
}

// Picks the wanted speed from distance and the two cosines. A course cosine of -0.9 or less means
// that the target is coming nearly head-on, and within 1600 that calls for full speed whatever the
// plane's own aim.
float CFlyingAttackOrder_PP::GetTargetSpeed() const
{
    const float fMax = m_Record.m_fMaxSpeed;
    const float fMin = m_Record.m_fMinSpeed;
    if (m_fTargetCourseCosine <= -0.9f && m_fDistance <= 1600.0f)
        return fMax;
    // Worked ramp for speeds 200 to 500: the span is 600, so at distance 200 the result is 600 *
    // 200 * 0.00375 - 300 + 200 = 350, and at 800 / 3 it reaches 500, joining the maximum without
    // a jump.
    if (m_fAimCosine > 0.1f)
    {
        // A straight ramp from minimum speed - 300 at the target to the maximum at 800 / 3.
        if (m_fDistance * 3.0f < 800.0f)
            return (fMax - fMin + 300.0f) * m_fDistance * 0.00375f - 300.0f + fMin;
        return fMax;
    }
    // Target abeam or behind: the plane slows to minimum speed, unless the target is behind,
    // nearer than 800 and the aim cosine is below the course cosine, when it runs at full speed.
    return m_fAimCosine < m_fTargetCourseCosine && m_fAimCosine < 0.0f && m_fDistance < 800.0f ? fMax : fMin;
}

CAction* CFlyingAttackOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    if (!IsOrderTargetGone(m_pTarget))
    {
        const SPlaneAttitude target = GetAttitude(*m_pTarget);
        const OrvexVector3f d = target.m_vPosition - own.m_vPosition;
        // This is where the flying attack's distance is measured; the button step, the steer step
        // and GetState all rely on it.
        m_fDistance = d.Length();
        m_fTargetCourseCosine = DirectionCosine(target.m_vForward, d);
    }
    if (iLastResult == SELECT_AGAIN)
    {
        const float fLookAhead =
            GetLookAheadTimeWithMemory(own, m_Record.GetLookAheadRates(), m_fDanger, m_fPreviousDanger);
        // The shift must come after the look-ahead, which uses the two older values, and before
        // the new measurement, which would otherwise overwrite the value to be remembered.
        m_fPreviousDanger = m_fDanger;
        m_fDanger = GetObstacleProximity(*m_pCockpit, fLookAhead, OBSTACLE_DROP);
    }
    return SetThrottleByDanger(*m_pActionSet, GetTargetSpeed(), m_fDanger);
}

CAction* CFlyingAttackOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    // The floor and the obstacle climb come before the test for a lost target, so the plane keeps
    // clear of the ground even with nothing left to attack.
    if (own.m_vPosition.z < m_fCombatFloor)
        return SteerDirectionAt(*m_pActionSet, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, 1000.0f), true);
    if (m_fDanger != 0.0f || m_fPreviousDanger != 0.0f)
    {
        // The small terms prevent a division by zero when just one value is 0. Two dangers of 0.5
        // give about 10 / 0.5 / 0.5 = 40, while 0.5 and 0 give about two million; the point lies
        // straight above the plane in both cases.
        const float h = 10.0f / (m_fDanger + 0.00001f) / (m_fPreviousDanger + 0.00001f);
        return SteerDirectionAt(*m_pActionSet, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, h), true);
    }
    if (IsOrderTargetGone(m_pTarget))
        return m_pSteerAction;
    const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
    // Too close: 100 aimed straight at the target, 200 flying straight away; or behind within 300.
    if (m_fDistance < ((1.0f - m_fAimCosine) * 0.5f + 1.0f) * BREAK_DISTANCE ||
        (m_fDistance < 300.0f && m_fAimCosine < 0.0f))
    {
        // Reflects the target through the plane, giving a point directly away from it: with the
        // plane at x = 100 and the target at x = 160, the point is at x = 40. The height is then
        // taken from the target, so the escape itself does not climb or dive away.
        OrvexVector3f vMirror = own.m_vPosition * 2.0f - vTarget;
        vMirror.z = vTarget.z;
        return SteerDirectionAt(*m_pActionSet, vMirror, true);
    }
    // What fails this test is a target within CLOSE_DISTANCE coming nearly head-on, with the nose
    // on it or with no more than 100 left between the two. Such a plane pulls up below instead of
    // flying on into the target.
    if (m_fDistance > CLOSE_DISTANCE || m_fTargetCourseCosine > -0.9f || (m_fAimCosine < 0.9f && m_fDistance > 100.0f))
    {
        if (m_fAimCosine > 0.0f)
        {
            return m_Aim.AimAt(m_Aim.Point());
        }
        return SteerDirectionAt(*m_pActionSet, m_Aim.Point(), true);
    }
    // Both dangers are 0 whenever this is reached, as any other value has returned above, so h
    // comes to about 1,000,000.
    const float h = 10.0f / (m_fPreviousDanger + m_fDanger + 0.00001f);
    return SteerDirectionAt(*m_pActionSet, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, h), true);
}

// --- Gun attack --------------------------------------------------------------------------------

CGroundAttackOrder_PP::CGroundAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CGroundAttackOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane)),
      m_fDescendHeight(GetOrderDescendHeight()), m_Aim(*pActionSet)
{
}

// With a target, the aim action gets the address of the target's own position, so it depends on
// that object until AimAt points it at the order's point.
void CGroundAttackOrder_PP::Init(CInteractiveObject* pTarget)
{
    m_pTarget = pTarget;
    // The aim action follows the target's live position until the order aims it itself.
    if (pTarget)
        m_Aim.Action()->SetTarget(&pTarget->GetGlobalPosition(), true);
    else
        m_Aim.Attach();
    m_bRunOut = false;
    m_bFresh = true;
}

int32_t CGroundAttackOrder_PP::GetState() { return IsOrderTargetGone(m_pTarget) ? STATE_FINISHED : STATE_RUNNING; }

// The target's position plus the lead for machine-gun bullets from where the plane is now. A null
// target yields the last stored point.
OrvexVector3f CGroundAttackOrder_PP::GetTargetAimPoint() const
{
    if (!m_pTarget)
        return m_Aim.Point();
    const OrvexVector3f vPosition = m_pPlane->GetGlobalPosition();
    return m_pTarget->GetGlobalPosition() +
           ComputeTargetLead(vPosition, *m_pTarget, GroundOrderBulletSpeed(EWT_MACHINEGUN));
}

CAction* CGroundAttackOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    CButtonAction_SetButtonState& button = m_pActionSet->Button();
    if (m_bFresh)
    {
        m_bFresh = false;
        ++CAIAttackOrderCounter::Get().m_iGround;
    }
    bool bFire = false;
    if (!IsOrderTargetGone(m_pTarget))
    {
        const SPlaneAttitude own = GetAttitude(*m_pPlane);
        m_vAimVector = GetTargetAimPoint() - own.m_vPosition;
        m_fAimCosine = DirectionCosine(own.m_vForward, m_vAimVector);
        // Flattened only after the cosine has used the full vector. From here on the distance is
        // horizontal: an offset of (300, 400, -200) gives 500, not about 539.
        m_vAimVector.z = 0.0f;
        m_fDistance = m_vAimVector.Length();
        bFire = m_fAimCosine > FIRE_COSINE && m_fDistance < FIRE_RANGE;
    }
    // Counts a burst at the change from not firing to firing: the sequence no, yes, yes, no, yes
    // makes two.
    if (bFire && !m_bFiring)
        ++CAIAttackOrderCounter::Get().m_iGroundBursts;
    m_bFiring = bFire;
    button.Set(CB_PRIMARY_FIRE, bFire ? 1 : 0);
    return &button;
}

CAction* CGroundAttackOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    // Slow only while turning back, that is with the target behind, the plane beyond the run-out
    // distance and no run-out in progress; approaching and running out are flown at full speed.
    const float fSpeed = m_fAimCosine < 0.0f && m_fDistance > m_fRunOutDistance && !m_bRunOut ? m_Record.m_fMinSpeed
                                                                                                : m_Record.m_fMaxSpeed;
    if (iLastResult == SELECT_AGAIN)
    {
        const SPlaneAttitude own = GetAttitude(*m_pPlane);
        float v;
        // Each re-evaluation renews one of the two measures and takes the larger of it and the
        // other's stored value. A danger seen by one measure therefore holds until that measure's
        // own turn comes again.
        if (!m_bToggle)
        {
            m_bToggle = true;
            const float fLookAhead = GetLookAheadTime(own, m_Record.GetLookAheadRates());
            const float fDrop = m_fDistance < 700.0f && m_fAimCosine > 0.0f ? 0.0f : OBSTACLE_DROP;
            m_fObstacleDanger = GetObstacleProximity(*m_pCockpit, fLookAhead, fDrop);
            v = std::max(m_fObstacleDanger, m_fGroundRatio);
        }
        else
        {
            m_bToggle = false;
            m_fGroundRatio =
                GetGroundRatio(own.m_vForward.z, GetHeightAboveGroundValue(own.m_vPosition), m_fAttackHeight);
            v = std::max(m_fGroundRatio, m_fObstacleDanger);
        }
        // Steering looks at both values, so it goes back to attacking only after two zero results
        // in a row: with 0.4, 0, 0 it still climbs after the second and resumes after the third.
        m_fPreviousDanger = m_fDanger;
        m_fDanger = v;
    }
    return SetThrottleByDanger(*m_pActionSet, fSpeed, m_fDanger);
}

// Works down from climbing away from danger, through losing excess height and running out past the
// target, to aiming and approaching. m_bRunOut carries the run-out from one call to the next.
CAction* CGroundAttackOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const float H = m_fAttackHeight;
    if (m_fDanger != 0.0f || m_fPreviousDanger != 0.0f)
    {
        if (m_fDistance < FIRE_RANGE)
        {
            if (!m_bRunOut)
                ++CAIAttackOrderCounter::Get().m_iRunOuts;
            m_bRunOut = true;
        }
        // Drawn anew on every call that climbs from danger, so the distance at which the next
        // approach begins varies.
        m_fRunOutDistance = RandomDistance(RUN_OUT_MIN, RUN_OUT_SPREAD);
        return SteerDirectionAt(*m_pActionSet, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, 1000.0f), true);
    }
    if (IsOrderTargetGone(m_pTarget))
        return m_pSteerAction;
    const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
    if (m_fDistance > m_fRunOutDistance)
    {
        // Far enough out, the run-out ends. The side is drawn before the flag is cleared, so it
        // changes once per run-out and not on every call out here.
        if (m_bRunOut)
            m_iSide = RandomSide();
        m_bRunOut = false;
    }
    const float h = GetHeightAboveGroundValue(own.m_vPosition);
    // Coming down has priority over everything below: above the descend height the plane neither
    // aims nor starts a run-out.
    if (h > m_fDescendHeight)
        return SteerAltitudeTo(*m_pActionSet, vTarget.z + H);
    // Too low, or nearly over the target. This starts a run-out only inside half the run-out
    // distance; farther out the plane carries on with its approach.
    if (h < H || own.m_vPosition.z < vTarget.z + H || m_fDistance < 100.0f)
        if (m_fDistance < m_fRunOutDistance * 0.5f)
        {
            if (!m_bRunOut)
                ++CAIAttackOrderCounter::Get().m_iRunOuts;
            m_bRunOut = true;
        }
    if (m_bRunOut)
    {
        if (m_fAimCosine > 0.0f && m_fDistance < FIRE_RANGE)
            return SteerDirectionAt(*m_pActionSet,
                                    OrvexVector3f(own.m_vPosition.x + 1000.0f * own.m_vForward.x,
                                                  own.m_vPosition.y + 1000.0f * own.m_vForward.y,
                                                  own.m_vPosition.z + vTarget.z + H),
                                    true);
        // Aims halfway between the present height and the target's height plus the mean of H and
        // the descend height. With H = 100, descend height 300, target at 20 and plane at 180 that
        // is (200 + 20 + 180) / 2 = 200.
        return SteerAltitudeTo(*m_pActionSet, ((H + m_fDescendHeight) * 0.5f + vTarget.z + own.m_vPosition.z) * 0.5f);
    }
    if (m_fDistance < FIRE_RANGE && m_fAimCosine > 0.8f)
    {
        return m_Aim.AimAt(GetTargetAimPoint());
    }
    // The target behind: the turn to the side is compared on the flattened aim vector's slope,
    // which the button step left at 0, so the plane turns back at the target itself.
    const float fSlope = m_fDistance > 0.0f ? m_vAimVector.z / m_fDistance : 0.0f;
    if (m_fAimCosine < 0.0f && fSlope > 0.0f)
    {
        OrvexVector3f vSide = GetSidePoint(own, m_iSide);
        vSide.z = vTarget.z + H;
        return SteerDirectionAt(*m_pActionSet, vSide, true);
    }
    // Beyond the run-out distance the approach is flown high: with H = 100 the point is raised by
    // 200. Nearer in, the plane descends at the led target itself.
    OrvexVector3f vAim = GetTargetAimPoint();
    if (m_fDistance > m_fRunOutDistance)
        vAim.z += 2.0f * H;
    return SteerDirectionAt(*m_pActionSet, vAim, true);
}

// --- Ground kill -------------------------------------------------------------------------------

CGroundKillOrder_PP::CGroundKillOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CGroundAttackOrder_PP(pCockpit, pActionSet), m_pAceAim(&pActionSet->AceAim())
{
}

void CGroundKillOrder_PP::SetKillAimPoint(float x, float y, float z, float w)
{
    m_vKillAimPoint = OrvexVector3f(x, y, z);
    // The constructor used here takes three components, so the fourth is set separately.
    m_vKillAimPoint.w = w;
}

// Replaces the gun attack's steering completely: neither the danger values nor the run-out flag is
// looked at here. The kill point has to be given through SetKillAimPoint beforehand, and its
// address goes to the action.
CAction* CGroundKillOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    m_pAceAim->SetTarget(&m_vKillAimPoint, true);
    m_pAceAim->SetTargetObject(m_pTarget);
    return m_pAceAim;
}

// --- Ground kamikaze ---------------------------------------------------------------------------

CGroundKamikazeOrder_PP::CGroundKamikazeOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CGroundAttackOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane)),
      m_Aim(*pActionSet)
{
}

void CGroundKamikazeOrder_PP::Init(CInteractiveObject* pTarget)
{
    m_pTarget = pTarget;
    if (pTarget)
    {
        m_Aim.Point() = pTarget->GetGlobalPosition();
        // Gives the throttle step a real distance before the first re-evaluation by the button
        // step, which is the only other place that sets this vector.
        m_vAimVector = m_Aim.Point() - m_pPlane->GetGlobalPosition();
    }
    m_bDirect = false;
    m_bFresh = true;
}

int32_t CGroundKamikazeOrder_PP::GetState()
{
    // A lost target takes precedence: if target and plane are both destroyed, the order is
    // finished rather than signalling.
    if (IsOrderTargetGone(m_pTarget))
        return STATE_FINISHED;
    return m_pPlane->IsDestroyed() ? STATE_SIGNAL : STATE_RUNNING;
}

CAction* CGroundKamikazeOrder_PP::SelectButtonAction(int32_t iLastResult)
{
    if (m_bFresh)
    {
        m_bFresh = false;
        ++CAIAttackOrderCounter::Get().m_iGroundKamikazes;
    }
    // The aim is measured only on re-evaluations; in between, throttle and steering work with the
    // older vector and cosine.
    if (iLastResult == SELECT_AGAIN && !IsOrderTargetGone(m_pTarget))
    {
        const SPlaneAttitude own = GetAttitude(*m_pPlane);
        m_vAimVector = m_pTarget->GetGlobalPosition() - own.m_vPosition;
        m_fAimCosine = DirectionCosine(own.m_vForward, m_vAimVector);
    }
    // This order rams and does not shoot, so the trigger is actively released in case it was still
    // held down.
    m_pActionSet->Button().Set(CB_PRIMARY_FIRE, 0);
    return &m_pActionSet->Button();
}

CAction* CGroundKamikazeOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    m_fDistance = m_vAimVector.Length();
    const float fSpeed = m_fAimCosine < DIVE_COSINE && m_fDistance > m_fRunOutDistance && !m_bDirect
                             ? m_Record.m_fMinSpeed
                             : m_Record.m_fMaxSpeed;
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const float fLookAhead = GetLookAheadTimeWithMemory(own, m_Record.GetLookAheadRates(), m_fDanger, m_fPreviousDanger);
    if (iLastResult == SELECT_AGAIN)
    {
        m_fPreviousDanger = m_fDanger;
        m_fDanger = GetObstacleProximity(*m_pCockpit, fLookAhead, OBSTACLE_DROP);
    }
    // In the dive, aimed well enough and within DIVE_DISTANCE, danger no longer governs the
    // throttle. fSpeed is then the maximum, as the slow case needs a cosine below DIVE_COSINE.
    if (m_fAimCosine < DIVE_COSINE || m_fDistance > DIVE_DISTANCE)
        return SetThrottleByDanger(*m_pActionSet, fSpeed, m_fDanger);
    m_pActionSet->ReachSpeed().SetSpeed(fSpeed);
    return &m_pActionSet->ReachSpeed();
}

CAction* CGroundKamikazeOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    if (IsOrderTargetGone(m_pTarget))
        return m_pSteerAction;
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
    // Tested before the danger values on purpose of the dive: the target itself may register as an
    // obstacle, and the climb below would otherwise break off the ramming.
    if (m_fAimCosine > DIVE_COSINE && m_fDistance < DIVE_DISTANCE)
    {
        return m_Aim.AimAt(vTarget);
    }
    if (m_fDanger != 0.0f || m_fPreviousDanger != 0.0f)
    {
        m_bDirect = true;
        m_fRunOutDistance = RandomDistance(RUN_OUT_MIN, RUN_OUT_SPREAD);
        const float h = 10.0f / (m_fDanger + 0.00001f) / (m_fPreviousDanger + 0.00001f);
        return SteerDirectionAt(*m_pActionSet, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, h), true);
    }
    if (m_fDistance > m_fRunOutDistance)
    {
        if (m_bDirect)
            m_iSide = RandomSide();
        m_bDirect = false;
    }
    // Only a plane within ATTACK_HEIGHT of the ground yet at least that far above the target
    // escapes this. With a height of 100, a plane at 200 over ground at 150 and a target at 50 is
    // such a case.
    if (GetHeightAboveGroundValue(own.m_vPosition) > ATTACK_HEIGHT || own.m_vPosition.z < vTarget.z + ATTACK_HEIGHT)
        m_bDirect = true;
    if (m_bDirect)
        return SteerDirectionAt(*m_pActionSet, vTarget, true);
    if (m_fDistance < DIVE_DISTANCE)
    {
        return m_Aim.AimAt(vTarget);
    }
    // The last argument matters only when the turn goes through the side point; taking the lower
    // value makes ATTACK_HEIGHT above the target its ceiling.
    return SteerBackAtTarget(*m_pActionSet, own, m_iSide, vTarget, m_fAimCosine,
                             std::min(vTarget.z + ATTACK_HEIGHT, vTarget.z - SLOPE * m_fDistance));
}

// --- Torpedo attack ----------------------------------------------------------------------------

CTorpedoAttackOrder_PP::CTorpedoAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CGroundAttackOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane)),
      m_Aim(*pActionSet)
{
}

void CTorpedoAttackOrder_PP::Init(CInteractiveObject* pTarget)
{
    m_pTarget = pTarget;
    // The object type is tested before the cast, so anything other than a ship, and a null target
    // too, ends with a null pShip and gets LOW_HEIGHT.
    const auto* pShip = pTarget && pTarget->GetDesc().m_eObjectType == EOT_SHIP ? dynamic_cast<const CBaseShip*>(pTarget)
                                                                                 : nullptr;
    m_fAttackHeight = pShip && pShip->GetShipType() == HIGH_SHIP_TYPE ? HIGH_HEIGHT : LOW_HEIGHT;
    m_bDropped = false;
    // Takes the present torpedo count as the base, so releases before this order do not enter its
    // statistics.
    m_Released.Reset(*m_pPlane, EWT_TORPEDO);
    m_bFresh = true;
}

int32_t CTorpedoAttackOrder_PP::GetState() { return IsOrderTargetGone(m_pTarget) ? STATE_FINISHED : STATE_RUNNING; }

CAction* CTorpedoAttackOrder_PP::SelectButtonAction(int32_t iLastResult)
{
    CButtonAction_SetButtonState& button = m_pActionSet->Button();
    if (m_bFresh)
    {
        m_bFresh = false;
        ++CAIAttackOrderCounter::Get().m_iTorpedo;
    }
    // Runs before any return, so torpedoes released since the previous button step are counted on
    // every path.
    CAIAttackOrderCounter::Get().m_iTorpedoesDropped += m_Released.Look(*m_pPlane, EWT_TORPEDO);
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    if (!IsOrderTargetGone(m_pTarget))
    {
        m_vAimVector = m_pTarget->GetGlobalPosition() - own.m_vPosition;
        m_fAimCosine = DirectionCosine(own.m_vForward, m_vAimVector);
        m_fDistance = m_vAimVector.Length();
    }
    // Between re-evaluations the weapon switch is let go, which makes each change of weapon a
    // press followed by a release; without that the button would stay down.
    if (iLastResult != SELECT_AGAIN)
    {
        button.Set(CB_NEXT_WEAPON, 0);
        return &button;
    }
    if (m_pPlane->GetSecondWeapon() != EWT_TORPEDO)
    {
        button.Set(CB_NEXT_WEAPON, 1);
        return &button;
    }
    // Drops need the plane upright and its lateral axis tilted up by less than 0.2.
    if (!m_bDropped && own.m_vLateral.z < 0.2f && own.m_vUp.z > 0.0f)
    {
        if (m_fAimCosine > DROP_COSINE && m_fDistance < DROP_DISTANCE)
        {
            button.Set(CB_SECONDARY_FIRE, 1);
            // The run counts as done only when the torpedo count is 0; while any are left, the
            // flag stays false and the button is pressed again.
            if (m_pPlane->GetWeaponAmmo(EWT_TORPEDO) == 0)
                m_bDropped = true;
        }
        return &button;
    }
    button.Set(CB_SECONDARY_FIRE, 0);
    return &button;
}

CAction* CTorpedoAttackOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    const bool bNoTorpedo = m_pPlane->GetWeaponAmmo(EWT_TORPEDO) == 0;
    // Slow in three cases: turning back from beyond the run-out distance, the drop run itself, and
    // flying beyond the drop distance with no torpedo left.
    const bool bSlow = (m_fAimCosine < DROP_COSINE && m_fDistance > RUN_OUT_DISTANCE && !m_bDropped) ||
                       (m_fDistance < DROP_DISTANCE && !m_bDropped) || (m_fDistance > DROP_DISTANCE && bNoTorpedo);
    const float fSpeed = bSlow ? m_Record.m_fMinSpeed : m_Record.m_fMaxSpeed;
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const float fLookAhead = GetLookAheadTimeWithMemory(own, m_Record.GetLookAheadRates(), m_fDanger, m_fPreviousDanger);
    // Within the drop distance the danger values stay frozen, so throttle control keeps the last
    // ones measured outside. Steering is not affected, as it probes for obstacles itself.
    if (iLastResult == SELECT_AGAIN && m_fDistance >= DROP_DISTANCE)
    {
        m_fPreviousDanger = m_fDanger;
        // Only a third of the look-ahead is probed: a time of 6 becomes 2, so obstacles count
        // later than in the other attacks.
        m_fDanger = GetObstacleProximity(*m_pCockpit, fLookAhead / 3.0f, OBSTACLE_DROP);
    }
    return SetThrottleByDanger(*m_pActionSet, fSpeed, m_fDanger);
}

CAction* CTorpedoAttackOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    if (GetObstacleProximity(*m_pCockpit, 5.0f, 0.0f) != 0.0f)
        return SteerDirectionAt(*m_pActionSet, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, 10.0f), true);
    if (IsOrderTargetGone(m_pTarget))
        return m_pSteerAction;
    const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
    if (m_fDistance > RUN_OUT_DISTANCE)
    {
        // Coming out of the run-out draws a new turning side once, then clears the flag so that
        // another run can start.
        if (m_bDropped)
            m_iSide = RandomSide();
        m_bDropped = false;
    }
    // After the drop the plane leaves at m_fAttackHeight above the target or higher; the larger of
    // the two values decides.
    if (m_bDropped)
        return SteerAltitudeTo(*m_pActionSet, vTarget.z + std::max(m_fAttackHeight, -SLOPE * m_fDistance * 0.5f));
    // Speed is added to the distance, so a faster plane starts its final aim earlier: were
    // DROP_DISTANCE 400, a speed of 100 would move the start to 500.
    if (m_fDistance < m_pPlane->GetPlaneSpeed() + DROP_DISTANCE && m_fAimCosine > 0.0f)
    {
        return m_Aim.AimAt(vTarget);
    }
    return SteerBackAtTarget(*m_pActionSet, own, m_iSide, vTarget, m_fAimCosine,
                             std::min(vTarget.z + m_fAttackHeight, vTarget.z - SLOPE * m_fDistance));
}

// --- Rocket attack -----------------------------------------------------------------------------

CRocketAttackOrder_PP::CRocketAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CGroundAttackOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane)),
      m_pAim(&pActionSet->Aim())
{
}

void CRocketAttackOrder_PP::Init(CInteractiveObject* pTarget)
{
    m_pTarget = pTarget;
    m_pAim->SetTarget(&m_vWayPoint, true);
    m_iPhase = PHASE_SET_UP;
    m_bFresh = true;
}

int32_t CRocketAttackOrder_PP::GetState() { return IsOrderTargetGone(m_pTarget) ? STATE_FINISHED : STATE_RUNNING; }

OrvexVector3f CRocketAttackOrder_PP::GetRocketAimPoint() const
{
    if (!m_pTarget)
        return m_vWayPoint;
    // The plane's own speed is added to the rocket's: 300 and 100 give a lead computed for 400.
    const float fSpeed = GroundOrderBulletSpeed(EWT_ROCKET) + m_pPlane->GetPlaneSpeed();
    return m_pTarget->GetGlobalPosition() + ComputeTargetLead(m_pPlane->GetGlobalPosition(), *m_pTarget, fSpeed);
}

CAction* CRocketAttackOrder_PP::SelectButtonAction(int32_t iLastResult)
{
    CButtonAction_SetButtonState& button = m_pActionSet->Button();
    if (m_bFresh)
    {
        m_bFresh = false;
        ++CAIAttackOrderCounter::Get().m_iRocket;
    }
    // One thing per call: release the switch button, or press it until rockets are selected, or
    // decide on firing. The fire button is therefore updated only on re-evaluations with rockets
    // selected.
    if (iLastResult != SELECT_AGAIN)
        button.Set(CB_NEXT_WEAPON, 0);
    else if (m_pPlane->GetSecondWeapon() != EWT_ROCKET)
        button.Set(CB_NEXT_WEAPON, 1);
    else
    {
        bool bFire = false;
        if (!IsOrderTargetGone(m_pTarget))
        {
            const SPlaneAttitude own = GetAttitude(*m_pPlane);
            const OrvexVector3f d = GetRocketAimPoint() - own.m_vPosition;
            // Compares squared lengths, so FIRE_SQUARED_RANGE must hold the square of the range.
            bFire = d.Dot(d) < FIRE_SQUARED_RANGE && DirectionCosine(own.m_vForward, d) > FIRE_COSINE;
        }
        button.Set(CB_SECONDARY_FIRE, bFire ? 1 : 0);
    }
    return &button;
}

CAction* CRocketAttackOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    float v;
    if (iLastResult != SELECT_AGAIN && own.m_vForward.z <= 0.1f)
    {
        // A cheap ground measure between obstacle probes, for a nose at or below 0.1: with
        // ATTACK_HEIGHT 200, a height of 50 gives 0.75. Above that height it turns negative, but
        // the larger value is kept, so in this branch the danger can rise and not fall.
        v = ATTACK_HEIGHT > 0.0f ? 1.0f - GetHeightAboveGroundValue(own.m_vPosition) / ATTACK_HEIGHT : 0.0f;
        v = std::max(v, m_fDanger);
    }
    else
    {
        const float fLookAhead =
            GetLookAheadTimeWithMemory(own, m_Record.GetLookAheadRates(), m_fDanger, m_fPreviousDanger, 6.0f, 2.0f);
        v = GetObstacleProximity(*m_pCockpit, fLookAhead, OBSTACLE_DROP);
    }
    // Unlike in the other orders, the values shift on every call, so the previous danger may come
    // from an in-between pass. Here danger acts on the throttle only; steering makes its own
    // probe.
    m_fPreviousDanger = m_fDanger;
    m_fDanger = v;
    return SetThrottleByDanger(*m_pActionSet, m_Record.m_fMaxSpeed, m_fDanger);
}

CAction* CRocketAttackOrder_PP::AimAtWayPoint()
{
    m_pAim->SetTarget(&m_vWayPoint, true);
    return m_pAim;
}

// Gives a point on the plane's own side of the aim point, 300 above it. With the aim at the
// origin, the plane at (800, 600, 250) and distance 400, the flat direction is (0.8, 0.6) and the
// result (320, 240, 300).
OrvexVector3f CRocketAttackOrder_PP::ApproachPoint(const OrvexVector3f& vPosition, const OrvexVector3f& vAim,
                                                   float fDistance) const
{
    const OrvexVector3f c = GroundOrderFlatUnit(vPosition - vAim);
    return vAim + OrvexVector3f(0.0f, 0.0f, 300.0f) + c * fDistance;
}

// Runs a cycle: set up, then approach, or fly past first when too near, then dive, then set up
// again. Phase and way point persist between calls; an obstacle or a lost target returns before
// the switch and leaves both unchanged.
CAction* CRocketAttackOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f& P = own.m_vPosition;
    const float r = RandomDistance(350.0f, 100.0f);
    // The dive probes only half as far ahead, since it heads for the ground and a longer probe
    // would break it off sooner.
    const float fLookAhead = m_iPhase == PHASE_DIVE ? 1.0f : 2.0f;
    if (GetObstacleProximity(*m_pCockpit, fLookAhead, 0.0f) != 0.0f)
        return SteerDirectionAt(*m_pActionSet, P + OrvexVector3f(0.0f, 0.0f, 10.0f), true);
    if (IsOrderTargetGone(m_pTarget))
        return m_pSteerAction;
    const OrvexVector3f T = GetRocketAimPoint();
    switch (m_iPhase)
    {
    case PHASE_SET_UP:
    {
        // Within 500 horizontally there is no room for an approach, so the plane first flies on to
        // a point about 600 beyond the target along its heading.
        if (GroundOrderHorizontalLength(P - T) > 500.0f)
        {
            m_iPhase = PHASE_APPROACH;
            m_vWayPoint = ApproachPoint(P, T, r);
        }
        else
        {
            m_iPhase = PHASE_FLY_PAST;
            m_vWayPoint = T + GroundOrderFlatUnit(own.m_vForward) * 600.0f + OrvexVector3f(0.0f, 0.0f, 300.0f);
            m_vWayPoint.x += RandomDistance(50.0f, 50.0f);
            m_vWayPoint.y += RandomDistance(50.0f, 50.0f);
        }
        return AimAtWayPoint();
    }
    case PHASE_FLY_PAST:
        if ((P - m_vWayPoint).Length() < 30.0f)
        {
            m_iPhase = PHASE_APPROACH;
            m_vWayPoint = ApproachPoint(P, T, r);
        }
        return AimAtWayPoint();
    case PHASE_APPROACH:
    {
        const float E = (P - m_vWayPoint).Length();
        // Close to the way point but not heading for it, the plane could circle it without ever
        // coming within 30, so the cycle starts over.
        if (E < 150.0f && DirectionCosine(own.m_vForward, m_vWayPoint - P) < 0.8f)
        {
            m_iPhase = PHASE_SET_UP;
            return m_pSteerAction;
        }
        if (E < 30.0f)
        {
            m_iPhase = PHASE_DIVE;
            // Fixes the dive point at this moment. It does not follow a moving target during the
            // dive, while the button step keeps computing a fresh aim point for firing.
            m_vWayPoint = T;
        }
        return AimAtWayPoint();
    }
    case PHASE_DIVE:
        // Ends the dive 250 short of its point; the next set-up then chooses between flying past
        // and approaching.
        if ((P - m_vWayPoint).Length() < 250.0f)
        {
            m_vWayPoint = T;
            m_iPhase = PHASE_SET_UP;
        }
        return AimAtWayPoint();
    default:
        return m_pSteerAction;
    }
}

// --- Round ground-turret attack ----------------------------------------------------------------

CRoundGroundTurretAttackOrder_PP::CRoundGroundTurretAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CGroundAttackOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane))
{
}

void CRoundGroundTurretAttackOrder_PP::Init(CInteractiveObject* pTarget)
{
    m_pTarget = pTarget;
    m_bFresh = true;
    if (!pTarget)
        return;
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f d = pTarget->GetGlobalPosition() - own.m_vPosition;
    // Radius, height and speed are taken once at the start and define the circle for the whole
    // order.
    m_fRadius = d.Length();
    m_fStartHeight = own.m_vPosition.z;
    m_fSpeed = m_pPlane->GetPlaneSpeed();
    const OrvexVector3f s = own.m_vLateral + d;
    // For a unit lateral axis this asks whether the target lies on the side that axis points to.
    // With the target 100 away along the axis, 101 squared is 10201, above 10001; on the opposite
    // side 99 squared is 9801, below it.
    m_bSide = s.Dot(s) > m_fRadius * m_fRadius + 1.0f;
}

int32_t CRoundGroundTurretAttackOrder_PP::GetState()
{
    return IsOrderTargetGone(m_pTarget) ? STATE_FINISHED : STATE_RUNNING;
}

CAction* CRoundGroundTurretAttackOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    if (m_bFresh)
    {
        m_bFresh = false;
        ++CAIAttackOrderCounter::Get().m_iRound;
    }
    return &m_pActionSet->DoNothing();
}

CAction* CRoundGroundTurretAttackOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    if (iLastResult == SELECT_AGAIN)
    {
        const SPlaneAttitude own = GetAttitude(*m_pPlane);
        float v;
        // The same alternation as in the gun attack: one measure is renewed per re-evaluation and
        // the other's stored value still counts.
        if (m_bToggle)
        {
            m_bToggle = false;
            m_fGroundRatio =
                GetGroundRatio(own.m_vForward.z, GetHeightAboveGroundValue(own.m_vPosition), ATTACK_HEIGHT);
            v = std::max(m_fGroundRatio, m_fObstacleDanger);
        }
        else
        {
            m_bToggle = true;
            const float fLookAhead = GetLookAheadTime(own, m_Record.GetLookAheadRates(), 6.0f);
            m_fObstacleDanger = GetObstacleProximity(*m_pCockpit, fLookAhead, OBSTACLE_DROP);
            v = std::max(m_fObstacleDanger, m_fGroundRatio);
        }
        m_fPreviousDanger = m_fDanger;
        m_fDanger = v;
    }
    return SetThrottleByDanger(*m_pActionSet, m_fSpeed, m_fDanger);
}

CAction* CRoundGroundTurretAttackOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    if (IsOrderTargetGone(m_pTarget))
        return m_pSteerAction;
    const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
    const OrvexVector3f v = m_pPlane->GetGlobalPosition() - vTarget;
    // Turns the line from target to plane by one step in the chosen sense, so the steering point
    // stays ahead on the circle and the plane keeps following it round.
    OrvexVector3f w = RotateVectorAroundAxis(v, GROUND_ORDER_UP, m_bSide ? 1.0f : -1.0f);
    const float fLength = w.Length();
    // Over the target itself there is no way round: the circle starts along the x axis.
    w = fLength > 0.0f ? w * (m_fRadius / fLength) : OrvexVector3f(m_fRadius, 0.0f, 0.0f);
    // The height is the mean of the starting height and that of the turned point, which halves any
    // drift: with a start at 300, the target at 50 and w.z at 150, it is (300 + 200) / 2 = 250.
    const OrvexVector3f vPoint(vTarget.x + w.x, vTarget.y + w.y, (m_fStartHeight + vTarget.z + w.z) * 0.5f);
    CSteerAction_CircleTurn_PP& circle = m_pActionSet->CircleTurn();
    circle.SetTarget(vPoint.x, vPoint.y, vPoint.z, 1.0f, true);
    return &circle;
}
