/*
 * Picks steering, throttle and button actions for short manoeuvres: avoiding a collision,
 * releasing buttons, following an imposed path, evading and levelling out. The methods set up
 * actions of the shared action set and return them, so a later call that configures the same
 * action replaces the earlier target. In the avoiding and evading orders the steering step also
 * measures danger from the ground and from obstacles, and the throttle step uses what it stored. A
 * positive danger takes precedence there over the manoeuvre itself and makes the plane climb.
 */
#include "Game/Controllers/AI/Orders_PP/ManoeuvreOrders.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/MovementOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>

namespace
{
// The target lies straight above p, so the plane is asked to pull up rather than to climb along
// its heading.
CAction* ManoeuvreClimb(CActionSet& set, const OrvexVector3f& p, float fHeight, bool bLevel)
{
    set.Direction().SetTarget(p.x, p.y, p.z + fHeight, 1.0f, bLevel);
    return &set.Direction();
}

float ManoeuvreSquaredLength(const OrvexVector3f& v) { return v.Dot(v); }
} // namespace

// --- Avoid collision -----------------------------------------------------------------------------

CAvoidCollisionOrder_PP::CAvoidCollisionOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CAvoidCollisionOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane))
{
}

// The steeper the nose points down, the earlier the ground counts. Level flight gives k = -0.3 and
// 0.91 * 150 = 136.5, straight down gives 150 and straight up 96. For a unit forward vector the
// result is never zero, which the division in SelectSteerAction depends on.
float CAvoidCollisionOrder_PP::GroundReferenceHeight(float fForwardZ)
{
    const float k = 0.7f - 0.3f * fForwardZ - 1.0f;
    return (1.0f - k * k) * GROUND_HEIGHT;
}

void CAvoidCollisionOrder_PP::Init(ICockpit* pOther, float fSquaredRange)
{
    CBasePlane* pNew = pOther ? pOther->GetPlane() : nullptr;
    if (!pNew)
        return;
    const OrvexVector3f vPosition = m_pPlane->GetGlobalPosition();
    CBasePlane* pCurrent = m_pOther ? m_pOther->GetPlane() : nullptr;
    // A destroyed plane loses its claim whatever its distance. On the first call there is no
    // current plane, so both this test and the next one let the new task through.
    if (pCurrent && pCurrent != pNew && !pCurrent->IsDestroyed() &&
        ManoeuvreSquaredLength(pCurrent->GetGlobalPosition() - vPosition) <
            ManoeuvreSquaredLength(pNew->GetGlobalPosition() - vPosition))
        return;
    // For unit vectors the squared difference is 2 - 2 * cosine, so 0.3 corresponds to a cosine of
    // 0.85, or headings about 32 degrees apart.
    if (pCurrent == pNew &&
        ManoeuvreSquaredLength(m_pPlane->GetGlobalDirection() - pNew->GetGlobalDirection()) > 0.3f)
        return;
    m_fStartSpeed = m_pPlane->GetPlaneSpeed();
    m_pOther = pOther;
    if (fSquaredRange <= MAX_SQUARED_RANGE)
        m_fSquaredRange = fSquaredRange;
    m_bDone = m_bClimbing = false;
    m_fLookAhead = 2.0f;
    // Needs m_pOther to be set already. The side is computed once per accepted task, so the plane
    // does not change its mind about the direction half way through.
    ComputeSideVector();
    ++CAIMovementOrderCounter::Get().m_iAvoids;
}

// Dereferences the other plane unchecked; Init has made sure that it exists. In level flight the
// horizontal part of the cross products comes from the z component alone, which is why both
// branches weight the height difference heavily.
void CAvoidCollisionOrder_PP::ComputeSideVector()
{
    const CBasePlane& other = *m_pOther->GetPlane();
    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    const OrvexVector3f vOtherForward = other.GetGlobalDirection();
    OrvexVector3f p = m_pPlane->GetGlobalPosition() - other.GetGlobalPosition();
    const OrvexVector3f q = p + vOtherForward;
    const float fP2 = ManoeuvreSquaredLength(p);
    // With a unit forward vector the first test means that this plane lies ahead of the other one;
    // the second means that they are less than 60 apart.
    if (ManoeuvreSquaredLength(q) > fP2 + 1.0f || fP2 < 3600.0f)
    {
        // For p = (0, 0, 10), a level forward vector and another plane at speed 50, z becomes 100
        // and the side vector is 5000 long, square to the heading.
        p.z = 10.0f * p.z;
        m_vSide = p.Cross(vForward * (-other.GetPlaneSpeed()));
    }
    else
        m_vSide = (vOtherForward * other.GetPlaneSpeed() + OrvexVector3f(0.0f, 0.0f, fP2 * p.z) + p)
                      .Cross(vForward * (-m_pPlane->GetPlaneSpeed()));
    // Keeps the steer target, position plus side vector, at the plane's own height.
    m_vSide.z = 0.0f;
}

CAction* CAvoidCollisionOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    return ReleaseGuns(*m_pActionSet);
}

// The checks run in order of urgency: too low, danger, recovery from a climb, and only then the
// turn aside. The low-height climb returns before the measurements, so m_fDanger keeps its earlier
// value meanwhile.
CAction* CAvoidCollisionOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f& P = own.m_vPosition;
    const float fHeight = GetHeightAboveGroundValue(P);
    if (fHeight < CLIMB_BELOW)
        return ManoeuvreClimb(*m_pActionSet, P, CLIMB_HEIGHT, false);
    // Obstacles and ground are measured on alternate re-evaluations, and the danger is the larger
    // of the two latest values. One of them is therefore always from an earlier step.
    if (iLastResult == SELECT_AGAIN)
    {
        m_bToggle = !m_bToggle;
        if (m_bToggle)
        {
            const float fUpLength = own.m_vUp.Length();
            // The square of u shifts the rate from yaw, when the plane lies on its side, to pitch,
            // when it is upright. With pitch rate 1, yaw rate 0.5, inertia 1 and u = 0.6, the rate
            // is 0.5 * 0.64 + 0.36 = 0.68 and the look-ahead 1.7 / 0.68 = 2.5.
            const float u = fUpLength > 0.0f ? Clamp(own.m_vUp.z / fUpLength, -1.0f, 1.0f) : 0.0f;
            const float fRate = m_Record.m_fYawRate * (1.0f - u * u) + m_Record.m_fPitchRate * u * u;
            const float fTurn = m_Record.m_fPitchRate * fRate * m_Record.m_fInertia;
            // A record without turn rates looks as far as the look-ahead's cap.
            m_fLookAhead = fTurn > 0.0f ? 1.7f / fTurn : LOOK_AHEAD_CAP;
            m_fObstacleMeasure = GetObstacleProximity(*m_pCockpit, m_fLookAhead + 1.0f, OBSTACLE_DROP);
        }
        else
            m_fGroundMeasure = 1.0f - fHeight / GroundReferenceHeight(own.m_vForward.z);
        m_fDanger = std::max(m_fGroundMeasure, m_fObstacleMeasure);
    }
    if (m_fDanger > 0.0f)
    {
        m_bClimbing = true;
        return ManoeuvreClimb(*m_pActionSet, P, CLIMB_HEIGHT, true);
    }
    // Runs once after a climb: the direction action is started with the current look-ahead before
    // the plane turns aside again.
    if (m_bClimbing)
    {
        m_bClimbing = false;
        m_pActionSet->KeepDirection().Start(m_fLookAhead);
        return &m_pActionSet->KeepDirection();
    }
    CBasePlane* pOther = m_pOther ? m_pOther->GetPlane() : nullptr;
    if (!pOther)
    {
        m_bDone = true;
        return m_pSteerAction;
    }
    const float fD2 = ManoeuvreSquaredLength(pOther->GetGlobalPosition() - P);
    // Only marks the order as finished for GetState; this selection still returns a valid turn.
    // The flag stays set until Init accepts another task.
    if (fD2 > m_fSquaredRange || fD2 > MAX_SQUARED_RANGE)
        m_bDone = true;
    const OrvexVector3f t = P + m_vSide;
    m_pActionSet->Direction().SetTarget(t.x, t.y, t.z, 1.0f, true);
    return &m_pActionSet->Direction();
}

CAction* CAvoidCollisionOrder_PP::SelectThrottleAction(int32_t /*iLastResult*/)
{
    // Uses the danger stored by SelectSteerAction, and any value other than zero brings the speed
    // down to the minimum.
    if (m_fDanger != 0.0f)
    {
        m_pActionSet->ReachSpeed().SetSpeed(m_Record.m_fMinSpeed);
        return &m_pActionSet->ReachSpeed();
    }
    CBasePlane* pOther = m_pOther ? m_pOther->GetPlane() : nullptr;
    if (!pOther)
        return m_pThrottleAction;
    const OrvexVector3f r = pOther->GetGlobalPosition() - m_pPlane->GetGlobalPosition();
    // With a unit forward vector this holds when the other plane is not behind. For r = (100, 0,
    // 0) and forward (1, 0, 0), 10001 <= 10201 keeps the starting speed; for r = (-100, 0, 0),
    // 10001 <= 9801 fails and the other plane's speed is matched.
    const bool bAheadOrAbeam =
        ManoeuvreSquaredLength(r) + 1.0f <= ManoeuvreSquaredLength(r + m_pPlane->GetGlobalDirection());
    m_pActionSet->ReachSpeed().SetSpeed(bAheadOrAbeam ? m_fStartSpeed : pOther->GetPlaneSpeed());
    return &m_pActionSet->ReachSpeed();
}

// --- Clear buttons -------------------------------------------------------------------------------

void CClearButtonsOrder_PP::Init()
{
    // The count doubles as the stage: 2 releases the primary button, 1 the secondary one, and 0 is
    // finished.
    m_iLeft = 2;
    ++CAIMovementOrderCounter::Get().m_iClearButtons;
}

CAction* CClearButtonsOrder_PP::SelectSteerAction(int32_t /*iLastResult*/) { return m_pSteerAction; }

CAction* CClearButtonsOrder_PP::SelectThrottleAction(int32_t /*iLastResult*/) { return m_pButtonAction; }

CAction* CClearButtonsOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    // From here on the shared button action is left as it is.
    if (m_iLeft <= 0)
        return &m_pActionSet->DoNothing();
    const int32_t iButton = m_iLeft == 2 ? CB_PRIMARY_FIRE : CB_SECONDARY_FIRE;
    m_pActionSet->Button().Set(iButton, 0);
    // The stage advances only when the cockpit reads the button as up, so a button still held gets
    // its release again on the next selection.
    if (!m_pCockpit->GetButton(iButton))
        --m_iLeft;
    return &m_pActionSet->Button();
}

// --- Fake steer ----------------------------------------------------------------------------------

void CFakeSteerOrder_PP::Init(float /*x*/, float /*y*/, float /*z*/, float /*w*/, float fSpeed, bool /*bLevel*/)
{
    // Kept for GetSpeed; the throttle step of this order does not command it.
    m_fSpeed = fSpeed;
    ++CAIMovementOrderCounter::Get().m_iFakeSteers;
}

CAction* CFakeSteerOrder_PP::SelectSteerAction(int32_t /*iLastResult*/) { return &m_pActionSet->FakeSteer(); }

CAction* CFakeSteerOrder_PP::SelectButtonAction(int32_t /*iLastResult*/) { return &m_pActionSet->Button(); }

CAction* CFakeSteerOrder_PP::SelectThrottleAction(int32_t /*iLastResult*/) { return m_pThrottleAction; }

// --- Simple evade --------------------------------------------------------------------------------

CSimpleEvadeOrder_PP::CSimpleEvadeOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CEvadeOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane))
{
    // A side from the start; each Init draws it again.
    m_bSide = (MsvcRand() & 1) != 0;
}

// Returning early for the same plane keeps the side and the captured heading steady when Init is
// called repeatedly. Without terrain information the middle altitude keeps its previous value.
void CSimpleEvadeOrder_PP::Init(CBasePlane* pOther)
{
    if (pOther == m_pOther)
        return;
    m_fPointingCosine = 1.0f;
    m_bToggle = true;
    m_bEngaged = true;
    m_fBlend = START_BLEND;
    m_bSide = (MsvcRand() & 1) != 0;
    m_vCapturedForward = m_pPlane->GetGlobalDirection();
    m_bFlipAllowed = true;
    m_pOther = pOther;
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (const STerrainInfo* pTerrain = pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr)
        m_fMiddleAltitude = (pTerrain->m_fMinHeight + pTerrain->m_fMaxHeight) * 0.5f;
    ++CAIMovementOrderCounter::Get().m_iSimpleEvades;
}

CAction* CSimpleEvadeOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    return ReleaseGuns(*m_pActionSet);
}

// Blends a tenth of the sideways axis with nine tenths of the forward one. With forward (0.8, 0,
// 0.6), lateral (0, 1, 0) and the side set, E starts as (0.72, 0.1, 0.54).
OrvexVector3f CSimpleEvadeOrder_PP::GetEvadeDirection() const
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f L(own.m_vLateral.x, own.m_vLateral.y, -own.m_vLateral.z);
    const float s = m_bSide ? 1.0f : -1.0f;
    OrvexVector3f E = L * (m_fBlend * s) + own.m_vForward * (1.0f - m_fBlend);
    // Vertical motion is reversed when it leads further from the middle altitude and the heading
    // captured by Init pointed the same way. Above the middle, 0.54 becomes -0.54, and the scaling
    // below leaves -0.054.
    if (m_vCapturedForward.z * E.z > 0.0f && (own.m_vPosition.z - m_fMiddleAltitude) * E.z > 0.0f && m_bFlipAllowed)
        E.z = -E.z;
    E.z *= m_fBlend;
    return E;
}

CAction* CSimpleEvadeOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    // The toggle alternates the two measurements, and Init sets it so that the ground comes first.
    // Each sample is compared with the stored value of the other kind.
    if (iLastResult == SELECT_AGAIN)
    {
        float v;
        if (!m_bToggle)
        {
            m_bToggle = true;
            m_fLookAhead = GetLookAheadTime(own, m_Record.GetLookAheadRates());
            m_fObstacleDanger = GetObstacleProximity(*m_pCockpit, m_fLookAhead, OBSTACLE_DROP);
            v = std::max(m_fObstacleDanger, m_fGroundRatio);
        }
        else
        {
            m_bToggle = false;
            m_fGroundRatio = GetGroundRatio(own.m_vForward.z, GetHeightAboveGroundValue(own.m_vPosition), ATTACK_HEIGHT);
            v = std::max(m_fGroundRatio, m_fObstacleDanger);
        }
        // Must precede the next assignment: the throttle works with the danger of the sample
        // before this one.
        m_fPreviousDanger = m_fDanger;
        m_fDanger = v;
    }
    if (m_fDanger > 0.0f)
        return ManoeuvreClimb(*m_pActionSet, own.m_vPosition, CLIMB_HEIGHT, true);
    // Recomputed from the present position on each call, so the target travels ahead of the plane
    // and is not reached.
    const OrvexVector3f t = own.m_vPosition + GetEvadeDirection() * EVADE_DISTANCE;
    m_pActionSet->Direction().SetTarget(t.x, t.y, t.z, 1.0f, true);
    return &m_pActionSet->Direction();
}

CAction* CSimpleEvadeOrder_PP::SelectThrottleAction(int32_t /*iLastResult*/)
{
    if (!m_pOther)
        return nullptr;
    const OrvexVector3f d = m_pPlane->GetGlobalPosition() - m_pOther->GetGlobalPosition();
    // A cosine of 1 means that the other plane points straight at this one; zero or less means
    // that it points abeam or away, and then no new speed is set.
    m_fPointingCosine = DirectionCosine(m_pOther->GetGlobalDirection(), d);
    m_fSquaredDistance = ManoeuvreSquaredLength(d);
    // With speeds 40 to 120 this gives 40 + 60 = 100 without earlier danger and 20 + 60 = 80 at a
    // danger of 0.5.
    const float fSpeed =
        (1.0f - m_fPreviousDanger) * m_Record.m_fMinSpeed + 0.75f * (m_Record.m_fMaxSpeed - m_Record.m_fMinSpeed);
    if (m_fPointingCosine <= 0.0f)
        return m_pThrottleAction;
    // A cosine of 0.3 gives the minimum speed at a distance of 100 but the computed speed at 300,
    // which is beyond the near limit of 200.
    const bool bFull = m_fPointingCosine > 0.5f || m_fSquaredDistance > NEAR_SQUARED_DISTANCE;
    m_pActionSet->ReachSpeed().SetSpeed(bFull ? fSpeed : m_Record.m_fMinSpeed);
    return &m_pActionSet->ReachSpeed();
}

// --- Leveling ------------------------------------------------------------------------------------

CLevelingOrder_PP::CLevelingOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CFlyToOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane))
{
}

CAction* CLevelingOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f& f = own.m_vForward;
    // A nearly vertical nose has too short a horizontal part to give a steady heading, while the
    // up axis is then close to horizontal.
    const OrvexVector3f& h = (f.z <= STEEP_NOSE && f.z >= -STEEP_NOSE) ? f : own.m_vUp;
    // The zero z offset puts the target at the present height. At the limit of 0.9 a unit forward
    // vector still has a horizontal part of about 0.44, so the target stays some 436000 away.
    const OrvexVector3f t = own.m_vPosition + OrvexVector3f(h.x * FAR_AWAY, h.y * FAR_AWAY, 0.0f);
    m_pActionSet->Direction().SetTarget(t.x, t.y, t.z, 1.0f, true);
    return &m_pActionSet->Direction();
}

CAction* CLevelingOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    // The speed is set on re-evaluation steps only; limits of 40 and 120 give 80.
    if (iLastResult != SELECT_AGAIN)
        return m_pThrottleAction;
    m_pActionSet->ReachSpeed().SetSpeed((m_Record.m_fMinSpeed + m_Record.m_fMaxSpeed) * 0.5f);
    return &m_pActionSet->ReachSpeed();
}

CAction* CLevelingOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    return ReleaseGuns(*m_pActionSet);
}
