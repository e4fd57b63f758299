/*
 * Flies an ace's attack through three selectors that share their measurements.
 * SelectThrottleAction measures distance, the target's course and obstacle danger;
 * SelectButtonAction computes the aim point and aim cosine and works the triggers;
 * SelectSteerAction counts the phases, scans the attackers and picks a manoeuvre. Each reads what
 * the others stored at their last call, so a value can be one selection old, or zero before the
 * first. Init sets the target and difficulty, and GetState calls it again when the hunted player
 * has a new plane.
 */
#include "Game/Controllers/AI/Orders_PP/AceAttackOrder.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/AttackOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/GroundAttackOrders.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/GlobalData/DifficultySource.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>

namespace
{
// Null when there is no global or object access, or when player 0's object is not a plane.
CBasePlane* AceFirstPlayerPlane()
{
    IGlobalAccess* pAccess = GetGlobalAccess();
    IObjectAccess* pObjects = pAccess ? pAccess->GetObjectAccess() : nullptr;
    return pObjects ? dynamic_cast<CBasePlane*>(pObjects->GetPlayerObject(0)) : nullptr;
}

const OrvexVector3f ACE_UP(0.0f, 0.0f, 1.0f);
} // namespace

// Columns are hunting length, shortest and longest turn, hit cut and rockets. Down the rows the
// hunt grows longer while the turns and the hit cut shrink.
const CAceAttackOrder_PP::SDifficultyRow CAceAttackOrder_PP::DIFFICULTY_TABLE[3] = {
    {15, 18, 27, 9, false},
    {30, 9, 27, 6, false},
    {45, 9, 18, 3, true},
};

CAceAttackOrder_PP::CAceAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CAttackOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane)),
      m_fCombatFloor(std::max(GetOrderCombatFloor(), 100.0f)), m_pAim(&pActionSet->Aim())
{
}

CBasePlane* CAceAttackOrder_PP::GetTargetPlane() const { return m_pTarget ? m_pTarget->GetPlane() : nullptr; }

// Phase, phase counter and threat flag are not reset, so a retarget carries on in the current
// phase. m_bHuntingPlayer is set here but never cleared, so it outlasts a later change of target.
void CAceAttackOrder_PP::Init(ICockpit* pTarget)
{
    // A difficulty outside 0 to 2 leaves the earlier values standing, which are zeros on a new
    // order.
    const int32_t iDifficulty = CDifficultySource::GetDifficulty();
    if (iDifficulty >= 0 && iDifficulty < 3)
    {
        const SDifficultyRow& row = DIFFICULTY_TABLE[iDifficulty];
        m_iHunting = row.m_iHunting;
        m_iTurningMin = row.m_iTurningMin;
        m_iTurningMax = row.m_iTurningMax;
        m_iHitCut = row.m_iHitCut;
        m_bRocketsAllowed = row.m_bRockets;
    }
    CBasePlane* pTargetPlane = pTarget ? pTarget->GetPlane() : nullptr;
    if (pTargetPlane && pTargetPlane == AceFirstPlayerPlane())
        m_bHuntingPlayer = true;
    m_pTarget = pTarget;
    if (pTargetPlane)
        m_vAimPoint = pTargetPlane->GetGlobalPosition();
    // The aim action gets the address of the member that SelectButtonAction refreshes, so this
    // order must not move or go while the action may read it.
    m_pAim->SetTarget(&m_vAimPoint, true);
    m_vAttackers.clear();
    if (pTargetPlane)
        m_vAttackers.push_back(pTargetPlane);
    m_bFresh = true;
}

int32_t CAceAttackOrder_PP::GetState()
{
    if (!IsOrderTargetGone(GetTargetPlane()))
        return STATE_RUNNING;
    if (!m_bHuntingPlayer)
        return STATE_FINISHED;
    CBasePlane* pPlayerPlane = AceFirstPlayerPlane();
    // The comparison above keeps repeated polls from running Init on the same lost plane, which
    // would clear the attackers and count the order again each time.
    if (pPlayerPlane && !pPlayerPlane->IsDestroyed() && pPlayerPlane != GetTargetPlane())
        Init(pPlayerPlane);
    return STATE_RUNNING;
}

void CAceAttackOrder_PP::AddAttacker(CInteractiveObject* pShooter)
{
    if (!pShooter || pShooter->GetDesc().m_eObjectType != EOT_PLANE)
        return;
    auto* pPlane = dynamic_cast<CBasePlane*>(pShooter);
    if (!pPlane)
        return;
    // The cut can only shorten the turn: with a hit cut of 9, a counter of 20 drops to 9 while one
    // of 4 stays.
    if (m_bTurning && pPlane == GetTargetPlane())
        m_iPhaseCounter = std::min<int32_t>(m_iPhaseCounter, m_iHitCut);
    if (std::find(m_vAttackers.begin(), m_vAttackers.end(), pPlane) == m_vAttackers.end())
        m_vAttackers.push_back(pPlane);
}

CAction* CAceAttackOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    CButtonAction_SetButtonState& button = m_pActionSet->Button();
    // Counted at the first button selection after each Init, so an order that never gets that far
    // is not counted.
    if (m_bFresh)
    {
        m_bFresh = false;
        ++CAIAttackOrderCounter::Get().m_iAce;
    }
    CBasePlane* pTargetPlane = GetTargetPlane();
    if (!pTargetPlane)
    {
        button.Set(CB_PRIMARY_FIRE, 0);
        return &button;
    }
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    m_vAimPoint = ComputeAimPointForWeapon(*m_pCockpit, *m_pTarget);
    m_fAimCosine = DirectionCosine(own.m_vForward, m_vAimPoint - own.m_vPosition);
    // Rockets need the nose within about 8 degrees of the aim point, and a target either nearer
    // than 300 or flying almost straight away.
    if (m_bRocketsAllowed && m_fAimCosine > 0.99f && (m_fDistance < 300.0f || m_fTargetCourseCosine > 0.99f) &&
        m_pPlane->GetSecondWeapon() == EWT_ROCKET && m_pPlane->GetWeaponAmmo(EWT_ROCKET) > 0)
    {
        button.Set(CB_SECONDARY_FIRE, 1);
        return &button;
    }
    // One call returns one button action, so the rocket button is released here first and the guns
    // are decided on a later call.
    if (m_pCockpit->GetButton(CB_SECONDARY_FIRE))
    {
        button.Set(CB_SECONDARY_FIRE, 0);
        return &button;
    }
    // The target's speed along the line between the planes is added to the distance: at speed 150,
    // one flying straight away at 900 gives 1050 and holds fire, one coming head-on at 1100 gives
    // 950 and allows it. The nose must be within about 14 degrees.
    const bool bFire = m_fAimCosine > 0.97f &&
                       pTargetPlane->GetPlaneSpeed() * m_fTargetCourseCosine + m_fDistance < 1000.0f && !m_bThreatened;
    button.Set(CB_PRIMARY_FIRE, bFire ? 1 : 0);
    return &button;
}

CAction* CAceAttackOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    float fSpeed = m_Record.m_fMaxSpeed;
    if (CBasePlane* pTargetPlane = GetTargetPlane())
    {
        const SPlaneAttitude target = GetAttitude(*pTargetPlane);
        const OrvexVector3f d = target.m_vPosition - own.m_vPosition;
        m_fDistance = d.Length();
        // The cosine is near 1 when the target flies away from this plane and near -1 when it
        // flies towards it.
        m_fTargetCourseCosine = DirectionCosine(target.m_vForward, d);
        const float fTargetSpeed = pTargetPlane->GetPlaneSpeed();
        // Full speed when the target comes on within 2000, under threat, or in the turning phase.
        if ((m_fTargetCourseCosine <= -0.45f && m_fDistance <= 2000.0f) || m_bThreatened || m_bTurning)
            fSpeed = m_Record.m_fMaxSpeed;
        else if (m_fAimCosine <= 0.1f)
            fSpeed = m_fAimCosine < m_fTargetCourseCosine && m_fAimCosine < 0.0f && m_fDistance < 1000.0f
                         ? m_Record.m_fMinSpeed
                         : fTargetSpeed;
        else if (m_fDistance >= 500.0f)
            fSpeed = m_Record.m_fMaxSpeed;
        else
        {
            // For unit vectors the squared difference is 2 - 2cos, so below 1 means headings less
            // than 60 degrees apart: match the target's speed, otherwise slow down.
            const OrvexVector3f vDelta = own.m_vForward - target.m_vForward;
            fSpeed = vDelta.Dot(vDelta) < 1.0f ? fTargetSpeed : m_Record.m_fMinSpeed;
        }
    }
    const float fLookAhead = GetLookAheadTimeWithMemory(own, m_Record.GetLookAheadRates(), m_fDanger, m_fPreviousDanger);
    // Only these two results take a new obstacle reading and shift the old one into
    // m_fPreviousDanger; any other reuses the stored danger. Outside the mask the reading is still
    // taken, but the running action stays.
    if (iLastResult == SELECT_OUTSIDE_MASK || iLastResult == SELECT_AGAIN)
    {
        m_fPreviousDanger = m_fDanger;
        m_fDanger = GetObstacleProximity(*m_pCockpit, fLookAhead, OBSTACLE_DROP);
        if (iLastResult == SELECT_OUTSIDE_MASK)
            return m_pThrottleAction;
    }
    return SetThrottleByDanger(*m_pActionSet, fSpeed, m_fDanger);
}

CAction* CAceAttackOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    if (iLastResult == SELECT_OUTSIDE_MASK)
        return m_pSteerAction;
    if (iLastResult == SELECT_AGAIN)
    {
        // The counter runs down to -1 before the phase flips, so a length of 18 lasts 19 ticks. On
        // row 0 the draw is 18 + rand % 10, giving 18 to 27.
        if (m_iPhaseCounter < 0)
        {
            m_bTurning = !m_bTurning;
            m_iPhaseCounter = m_bTurning ? m_iTurningMin + MsvcRand() % (m_iTurningMax - m_iTurningMin + 1) : m_iHunting;
        }
        --m_iPhaseCounter;
    }
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    CDirectionSteerAction& direction = m_pActionSet->Direction();
    // Obstacles outrank everything below, and the threat scan is skipped, so m_bThreatened keeps
    // its last value meanwhile.
    if (m_fDanger != 0.0f || m_fPreviousDanger != 0.0f)
    {
        // The point lies straight above the plane: two dangers of 0.5 put it about 40 up. The
        // small terms prevent a division by zero when only one danger is set.
        const float h = 10.0f / (m_fDanger + 0.00001f) / (m_fPreviousDanger + 0.00001f);
        return SteerDirectionAt(*m_pActionSet, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, h), true);
    }
    CBasePlane* pTargetPlane = GetTargetPlane();
    // The threat scan, last entry first; destroyed attackers leave the list.
    m_bThreatened = false;
    int32_t iCount = 0;
    OrvexVector3f vSum(0.0f, 0.0f, 0.0f);
    const float fOwnSpeed = m_pPlane->GetPlaneSpeed();
    for (size_t i = m_vAttackers.size(); i-- > 0;)
    {
        CBasePlane* pAttacker = m_vAttackers[i];
        if (!pAttacker || pAttacker->IsDestroyed())
        {
            // Walking backwards makes this safe: the entry moved in from the end has already been
            // examined.
            m_vAttackers[i] = m_vAttackers.back();
            m_vAttackers.pop_back();
            continue;
        }
        const SPlaneAttitude a = GetAttitude(*pAttacker);
        const OrvexVector3f vFromAttacker = own.m_vPosition - a.m_vPosition;
        const float c = DirectionCosine(a.m_vForward, vFromAttacker);
        // An attacker counts when its nose is within about 37 degrees of this plane, or when it is
        // closer than the plane's own speed value.
        if (!(c > 0.8f || vFromAttacker.Length() < fOwnSpeed))
            continue;
        ++iCount;
        m_bThreatened = true;
        const float fSpeed = pAttacker->GetPlaneSpeed();
        if (pAttacker == pTargetPlane)
        {
            // Below the combat floor the point is shifted along the target's up axis, otherwise
            // against it: at speed 200 it lies 200 ahead of the target and 100 to that side.
            const float s = own.m_vPosition.z < m_fCombatFloor ? 1.0f : -1.0f;
            vSum = vSum + a.m_vPosition + a.m_vForward * fSpeed + a.m_vUp * (0.5f * fSpeed * s);
        }
        else
            vSum = vSum + own.m_vForward.Cross(a.m_vPosition - own.m_vPosition) * fSpeed;
    }
    if (!pTargetPlane)
        return m_pSteerAction;
    const SPlaneAttitude target = GetAttitude(*pTargetPlane);
    // Head-on guard.
    const OrvexVector3f vDelta = own.m_vForward - target.m_vForward;
    const float d2 = vDelta.Dot(vDelta);
    const OrvexVector3f w = pTargetPlane->GetAngularVelocity();
    const float w2 = w.x * w.x + w.y * w.y + w.z * w.z;
    const OrvexVector3f L = own.m_vPosition + own.m_vForward * 15.0f - target.m_vPosition + target.m_vForward * 15.0f;
    // This comes before the turn and the evasion, so it overrides both. With exactly opposite
    // headings and no rotation, d2 is 4 and the guard trips when L is shorter than 140; d2 above 2
    // requires headings more than 90 degrees apart.
    if ((d2 + w2) * 4900.0f > L.Dot(L) && d2 > 2.0f)
    {
        const OrvexVector3f p = target.m_vPosition - target.m_vForward * 500.0f +
                                (target.m_vForward * -1.0f).Cross(own.m_vForward) * 1000.0f;
        direction.SetTarget(p.x, p.y, p.z, 1.0f, false);
        return &direction;
    }
    if (m_bTurning)
    {
        // Dropping z keeps the turn level. The side vector is as long as f, so the point stays 45
        // degrees off the nose and, being recomputed at each selection, is never reached. The sign
        // of the lateral axis's z picks the side.
        const OrvexVector3f f(own.m_vForward.x, own.m_vForward.y, 0.0f);
        const OrvexVector3f vSide = own.m_vLateral.z < 0.0f ? ACE_UP.Cross(f) : f.Cross(ACE_UP);
        return SteerDirectionAt(*m_pActionSet, own.m_vPosition + (f + vSide) * 10000.0f, true);
    }
    if (m_bThreatened && iCount > 0)
        return SteerDirectionAt(*m_pActionSet, vSum * (1.0f / static_cast<float>(iCount)), true);
    // The chase goes on unless the target is within 500 and pointing almost straight at this
    // plane, while this plane points at it too or is within 50.
    if (m_fDistance > 500.0f || m_fTargetCourseCosine > -0.9f || (m_fAimCosine < 0.9f && m_fDistance > 50.0f))
    {
        // Up to 120 degrees off the nose the aim action takes over; a target further behind is
        // turned towards by direction first.
        if (m_fAimCosine > -0.5f)
        {
            m_pAim->SetTarget(&m_vAimPoint, true);
            return m_pAim;
        }
        return SteerDirectionAt(*m_pActionSet, m_vAimPoint, true);
    }
    // Passes the oncoming target by flying against its heading, down or up to the combat floor.
    OrvexVector3f p = own.m_vPosition - target.m_vForward * 1000.0f;
    p.z = m_fCombatFloor;
    return SteerDirectionAt(*m_pActionSet, p, true);
}
