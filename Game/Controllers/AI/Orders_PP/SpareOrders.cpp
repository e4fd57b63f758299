/*
 * Flying orders that the computer pilot's plane carries out through three channels: steering,
 * throttle and buttons. For a channel, an order picks an action from the shared CActionSet, sets
 * it up and returns a pointer to it, guided by the result of the action before. Steering leads: it
 * moves the phases on and measures obstacles ahead, and several throttle and button selections
 * then read the danger, speed or blocked flag it left in the members. Orders with a Start method
 * need it called before they have something to fly to.
 */
#include "Game/Controllers/AI/Orders_PP/SpareOrders.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/GroundAttackOrders.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float SPARE_HALF_PI = 1.5707964f;
constexpr float SPARE_THIRD_PI = 1.0471976f;
constexpr float SPARE_HOLD_TIME = 10.0f; // s
constexpr float SPARE_CLIMB = 1000.0f;

// Unit length, or the zero vector for one without length.
OrvexVector3f SpareUnit(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    return fLength > 0.0f ? v * (1.0f / fLength) : OrvexVector3f(0.0f, 0.0f, 0.0f);
}

// The horizontal unit vector from a to b (zero when b lies straight above or below a).
OrvexVector3f SpareHorizontalUnit(const OrvexVector3f& a, const OrvexVector3f& b)
{
    return SpareUnit(OrvexVector3f(b.x - a.x, b.y - a.y, 0.0f));
}

// This helper and the three after it set up the set's own action and return its address, so
// nothing is allocated and the order owns nothing. Setting the action up again also changes it for
// a channel that already holds it.
CAction* SpareKeepDirection(CActionSet& set, float fSeconds)
{
    set.KeepDirection().Start(fSeconds);
    return &set.KeepDirection();
}

CAction* SpareKeepSpeed(CActionSet& set, float fSeconds)
{
    set.KeepSpeed().Start(fSeconds);
    return &set.KeepSpeed();
}

CAction* SpareReachSpeed(CActionSet& set, float fSpeed)
{
    set.ReachSpeed().SetSpeed(fSpeed);
    return &set.ReachSpeed();
}

CAction* SpareRoll(CActionSet& set, float fAngle)
{
    set.SetRotation().SetAngle(fAngle);
    return &set.SetRotation();
}

// The loops' throttle: the present speed for 10 s at a time (also when the channel has nothing).
CAction* SpareLoopThrottle(CActionSet& set, CAction* pCurrent, int32_t iLastResult)
{
    if (iLastResult == COrder::SELECT_FINISHED || !pCurrent)
        return SpareKeepSpeed(set, SPARE_HOLD_TIME);
    return pCurrent;
}
} // namespace

// --- Immelmann ---------------------------------------------------------------------------------

CImmelmannOrder_PP::CImmelmannOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CBaseOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane))
{
}

CAction* CImmelmannOrder_PP::SelectButtonAction(int32_t /*iLastResult*/) { return ReleaseGuns(*m_pActionSet); }

// Needs no state of its own: the steering phases run at whatever speed the plane had, renewed in
// slices of 10 s.
CAction* CImmelmannOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    return SpareLoopThrottle(*m_pActionSet, m_pThrottleAction, iLastResult);
}

CAction* CImmelmannOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    // While the roll is armed, a SELECT_AGAIN aims afresh at the present altitude, so the plane
    // levels off where it is instead of returning to the height it had at the restart.
    if (m_bRestart || (m_bRollArmed && iLastResult == SELECT_AGAIN))
    {
        if (m_bRestart)
        {
            m_bRestart = m_bStarted = false;
            m_bRollArmed = true;
            m_iPhase = 0;
        }
        return SteerAltitudeTo(*m_pActionSet, own.m_vPosition.z);
    }
    // From here on, one finished action moves the manoeuvre one step: levelling, then the roll,
    // then phases 1 to 5. Other results keep the action in hand.
    if (iLastResult != SELECT_FINISHED)
        return m_pSteerAction;
    if (m_bRollArmed)
    {
        m_bRollArmed = false;
        m_bStarted = true;
        return SpareRoll(*m_pActionSet, SPARE_HALF_PI);
    }
    if (!m_bStarted)
        return m_pSteerAction;
    // The cap at 5 makes the last phase repeat: after it, each finish just holds the direction for
    // another 10 s.
    m_iPhase = std::min(m_iPhase + 1, 5);
    switch (m_iPhase)
    {
    case 1:
        m_fStartAltitude = own.m_vPosition.z;
        // The heading is kept now because phase 2 starts with the nose pulled up. By then only
        // this copy still tells which way is back.
        m_vForward = own.m_vForward;
        m_vPosition = own.m_vPosition;
        // Radius of a circle flown at this speed and pitch rate: speed 100 at a rate of 0.5 gives
        // 200.
        m_fRadius = m_pPlane->GetPlaneSpeed() / m_Record.m_fPitchRate;
        return SteerDirectionAt(*m_pActionSet, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, SPARE_CLIMB), false);
    // A point 1000 behind, measured along the heading saved in phase 1, brings the plane over the
    // top and onto the opposite course.
    case 2: return SteerDirectionAt(*m_pActionSet, own.m_vPosition - m_vForward * SPARE_CLIMB, false);
    case 3: return SpareRoll(*m_pActionSet, SPARE_HALF_PI);
    case 4: return SteerAltitudeTo(*m_pActionSet, own.m_vPosition.z);
    default: return SpareKeepDirection(*m_pActionSet, SPARE_HOLD_TIME);
    }
}

// --- Circle loops ------------------------------------------------------------------------------

CCircleLoopOrder_PP::CCircleLoopOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet, EKind eKind)
    : CBaseOrder(pCockpit, pActionSet), m_eKind(eKind), m_Record(GetOrderPlaneRecord(*m_pPlane))
{
}

// Height a loop needs, in radii, scaled down as the nose leaves the horizontal and 0 when it
// points straight up or down. Flying level with radius 200, an upright plane gives 3 * 200 = 600
// with the centre below and 1 * 200 = 200 with it above; banked by 90 degrees, both give 400.
float CCircleLoopOrder_PP::LoopHeight(bool bCentreBelow, float fForwardZ, float fUpZ, float fRadius)
{
    const float fLevel = 1.0f - std::fabs(fForwardZ);
    return bCentreBelow ? fLevel * (std::fabs(fUpZ) + 2.0f) * fRadius
                        : (2.0f - std::fabs(fUpZ)) * fLevel * fRadius;
}

CAction* CCircleLoopOrder_PP::SelectButtonAction(int32_t /*iLastResult*/) { return ReleaseGuns(*m_pActionSet); }

CAction* CCircleLoopOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    return SpareLoopThrottle(*m_pActionSet, m_pThrottleAction, iLastResult);
}

// Flies the part before the circle: a roll, preceded by levelling off for the reverse Immelmann.
// bHandled tells whether the returned action counts; when it is false the null result means
// nothing and SelectSteerAction goes on with the circle.
CAction* CCircleLoopOrder_PP::SelectOpening(int32_t iLastResult, bool& bHandled)
{
    bHandled = true;
    const float z = m_pPlane->GetGlobalPosition().z;
    if (m_bRestart)
    {
        m_bRestart = false;
        m_bOpened = true;
        m_fProgress = 0.0f;
        m_fPreviousProgress = -1.0f;
        // Above any real cosine, so the first comparison in FollowCircle finds the cosine falling
        // and takes the branch of the first half.
        m_fPreviousCosine = 2.0f;
        m_bStarted = m_bPassedVertical = m_bDone = m_bLevelling = false;
        if (m_eKind == KIND_REVERSE_IMMELMANN)
        {
            m_bRollArmed = true;
            return SteerAltitudeTo(*m_pActionSet, z);
        }
        return SpareRoll(*m_pActionSet, m_eKind == KIND_OUTER ? SPARE_THIRD_PI : SPARE_HALF_PI);
    }
    if (m_bRollArmed)
    {
        if (iLastResult == SELECT_AGAIN)
            return SteerAltitudeTo(*m_pActionSet, z);
        if (iLastResult == SELECT_FINISHED)
        {
            m_bRollArmed = false;
            return SpareRoll(*m_pActionSet, -SPARE_HALF_PI);
        }
        return m_pSteerAction;
    }
    bHandled = false;
    return nullptr;
}

// Fixes the circle from the attitude after the opening roll, so it must run when that roll has
// finished and not before. It runs once per restart, guarded by m_bStarted.
void CCircleLoopOrder_PP::BeginCircle()
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    m_bStarted = true;
    m_fStartAltitude = own.m_vPosition.z;
    m_fRadius = m_pPlane->GetPlaneSpeed() / m_Record.m_fPitchRate;
    const bool bBelow = m_eKind == KIND_OUTER;
    // Despite its name this is the offset from the plane to the centre, one radius long. It points
    // along the plane's down side for the outer loop, and FollowCircle measures its angles against
    // it.
    m_vUp = own.m_vUp * (bBelow ? -m_fRadius : m_fRadius);
    m_vCentre = own.m_vPosition + m_vUp;
    m_vStartForward = own.m_vForward;
    // The reverse Immelmann tests the ground with the height of a loop under the plane.
    const float h = LoopHeight(m_eKind != KIND_INNER, own.m_vForward.z, own.m_vUp.z, m_fRadius);
    // Both tests must fail the plane: the loop has to need more than its altitude and more than
    // its height above the ground.
    const bool bGround = h > own.m_vPosition.z && h > GetHeightAboveGroundValue(own.m_vPosition);
    if (bGround || GetObstacleProximity(*m_pCockpit, 1.0f / m_Record.m_fPitchRate, OBSTACLE_DROP) > 0.0f)
    {
        // The circle is given up before it begins. FollowCircle, called next in the same
        // selection, sees m_bDone and holds the course.
        m_fProgress = 1.0f;
        m_bDone = true;
    }
}

CAction* CCircleLoopOrder_PP::HoldCourse()
{
    m_fProgress = 1.0f;
    m_bDone = true;
    return SpareKeepDirection(*m_pActionSet, HOLD_TIME);
}

// Steers round the circle by aiming at a moving point on it and works out the progress from the
// angle flown about the centre. The circle ends when progress reaches exactly 1 or the plane comes
// back near its starting angle; the reverse Immelmann then levels off first, the loops hold their
// course at once.
CAction* CCircleLoopOrder_PP::FollowCircle(int32_t iLastResult)
{
    if (m_eKind == KIND_REVERSE_IMMELMANN && m_bLevelling)
    {
        if (iLastResult != SELECT_FINISHED)
            return m_pSteerAction;
        m_bDone = true;
        return SpareKeepDirection(*m_pActionSet, HOLD_TIME);
    }
    if (m_bDone)
        return HoldCourse();
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f D = m_vCentre - own.m_vPosition;
    // The aim lies on the far side of the circle, pushed ahead by the speed. With the plane at the
    // origin, the centre 200 above it and speed 100 along x, the direction is (100, 0, 200), so
    // the aim is about (89, 0, 379).
    m_vTarget = m_vCentre + SpareUnit(D + own.m_vForward * m_pPlane->GetPlaneSpeed()) * m_fRadius;
    // Cosine of the angle flown about the centre: 1 at the start, 0 after a quarter and -1 half
    // way round.
    const float E = DirectionCosine(D, m_vUp);
    if (E < 0.0f)
        m_bPassedVertical = true;
    m_fPreviousProgress = m_fProgress;
    // Here progress runs from 0.5 at the start up to 1.5 on the far side. As soon as the cosine
    // rises again progress falls, which the check below turns into 1, so this kind flies half a
    // circle.
    if (m_eKind == KIND_REVERSE_IMMELMANN)
        m_fProgress = 1.0f - E * 0.5f;
    else if (m_fPreviousCosine >= E)
        m_fProgress = (1.0f - E) * 0.25f;
    else if (m_bPassedVertical && own.m_vForward.Dot(m_vUp) <= 0.0f)
    {
        // The second half (over the top, the nose below the plane it began in): by how far the
        // nose has come back round to its heading at the start.
        const float c = DirectionCosine(own.m_vForward, m_vStartForward);
        // A nose opposite to its first heading gives 0.5, and one within END_NOSE_COSINE of it
        // gives 1. The maximum keeps a wobble of the nose from lowering progress, which would end
        // the circle early.
        m_fProgress = std::max(m_fPreviousProgress, 0.5f + 0.5f * std::min(1.0f, (1.0f + c) / (1.0f + END_NOSE_COSINE)));
    }
    // A fall in progress counts as the end of the circle.
    if (m_fProgress < m_fPreviousProgress)
        m_fProgress = 1.0f;
    m_fPreviousCosine = E;
    // The passed flag is needed because the cosine is also near 1 at the very start.
    if ((m_bPassedVertical && E > END_COSINE) || m_fProgress == 1.0f)
    {
        if (m_eKind != KIND_REVERSE_IMMELMANN)
            return HoldCourse();
        m_fProgress = 1.0f;
        m_bLevelling = true;
        return SteerAltitudeTo(*m_pActionSet, own.m_vPosition.z);
    }
    return SteerDirectionAt(*m_pActionSet, m_vTarget, false);
}

CAction* CCircleLoopOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    bool bHandled = false;
    CAction* pOpening = SelectOpening(iLastResult, bHandled);
    if (bHandled)
        return pOpening;
    if (!m_bStarted)
    {
        // Waits for the opening roll to finish. Before a first restart has opened the order, the
        // held action simply stays.
        if (iLastResult != SELECT_FINISHED || !m_bOpened)
            return m_pSteerAction;
        BeginCircle();
    }
    return FollowCircle(iLastResult);
}

// --- Reach altitude ----------------------------------------------------------------------------

CReachAltitudeOrder_PP::CReachAltitudeOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CBaseOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane))
{
}

// Sets the steer and throttle channels directly, so GetState, which compares the steer action with
// the set's altitude action, can judge the order before a first selection.
void CReachAltitudeOrder_PP::Start(float fAltitude)
{
    m_fAltitude = fAltitude;
    m_bDone = false;
    m_pActionSet->SetAltitude().SetAltitude(fAltitude);
    m_pSteerAction = &m_pActionSet->SetAltitude();
    m_pThrottleAction = SpareKeepSpeed(*m_pActionSet, HOLD_TIME);
}

int32_t CReachAltitudeOrder_PP::GetState()
{
    // The height test counts only while the altitude action is in hand and no obstacle is near. A
    // climb away from an obstacle that happens to cross the wanted height does not finish the
    // order.
    if (!m_bDone && m_fDanger <= 0.0f && m_pSteerAction == &m_pActionSet->SetAltitude())
    {
        const SPlaneAttitude own = GetAttitude(*m_pPlane);
        if (std::fabs(own.m_vForward.z) < LEVEL_FORWARD_Z && std::fabs(own.m_vPosition.z - m_fAltitude) < HOLD_BAND)
            m_bDone = true;
    }
    return m_bDone ? STATE_FINISHED : STATE_RUNNING;
}

CAction* CReachAltitudeOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    return &m_pActionSet->DisableStream();
}

CAction* CReachAltitudeOrder_PP::SelectThrottleAction(int32_t /*iLastResult*/)
{
    // Slows down by the share of danger: 0.4 at speed 100 asks for 60. The present speed is the
    // base, so repeated selections slow the plane further.
    if (m_fDanger > 0.0f)
        return SpareReachSpeed(*m_pActionSet, (1.0f - m_fDanger) * m_pPlane->GetPlaneSpeed());
    // Returned without a new Start, unlike in Start above, so its time is not set again at each
    // selection.
    return &m_pActionSet->KeepSpeed();
}

CAction* CReachAltitudeOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const float T = GetLookAheadTimeWithMemory(own, m_Record.GetLookAheadRates(), m_fDanger, m_fPreviousDanger);
    const float p = GetObstacleProximity(*m_pCockpit, T, OBSTACLE_DROP);
    // Must come before m_fDanger is overwritten, as it compares the old danger with the new. Once
    // an obstacle has been climbed clear of, the order ends at the height reached and does not go
    // back for the wanted one.
    if (p == 0.0f && m_fDanger > 0.0f)
        m_bDone = true;
    m_fPreviousDanger = m_fDanger;
    m_fDanger = p;
    if (p > 0.0f)
        return SteerDirectionAt(*m_pActionSet, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, SPARE_CLIMB), true);
    if (iLastResult == SELECT_FINISHED && m_pSteerAction == &m_pActionSet->SetAltitude())
        m_bDone = true;
    return &m_pActionSet->SetAltitude();
}

// --- Race fly-to -------------------------------------------------------------------------------

CRaceFlyToOrder_PP::CRaceFlyToOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CFlyToOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane))
{
    // Five times the top speed, squared, with a random part so that planes of one type differ. A
    // top speed of 100 gives 250000, a radius of 500, before the random part.
    m_fGateRadiusSquared = 25.0f * m_Record.m_fMaxSpeed * m_Record.m_fMaxSpeed + RandomDistance(-2500.0f, 5000.0f);
}

// A null race point leaves the order as it was. The gate's position is taken once here, while
// GetOffsetPoint reads its direction at each call.
void CRaceFlyToOrder_PP::Start(CInteractiveObject* pRacePoint, const std::vector<CInteractiveObject*>& vPlanes)
{
    if (!pRacePoint)
        return;
    m_pRacePoint = pRacePoint;
    m_vGate = pRacePoint->GetGlobalPosition();
    m_vPlanes = vPlanes;
    m_fSpeed = m_Record.m_fMinSpeed;
    m_pBlocker = nullptr;
    m_bBlocked = m_bObstacleActive = m_bClimbing = false;
}

OrvexVector3f CRaceFlyToOrder_PP::GetOffsetPoint(float k) const
{
    OrvexVector3f v = m_vGate;
    if (m_pRacePoint)
        v += m_pRacePoint->GetGlobalDirection() * k;
    // Puts the gate's height back, so a tilted race point shifts the aim sideways only.
    v.z = m_vGate.z;
    return v;
}

CAction* CRaceFlyToOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    m_pActionSet->Button().Set(0, m_bBlocked ? 1 : 0);
    return &m_pActionSet->Button();
}

CAction* CRaceFlyToOrder_PP::SelectThrottleAction(int32_t /*iLastResult*/)
{
    const float fMin = m_Record.m_fMinSpeed;
    const float fMax = m_Record.m_fMaxSpeed;
    const float p = m_fObstacle;
    // Speeds up towards an obstacle, from m_fSpeed, which Start sets to the minimum. With a
    // minimum of 50 and p = 0.5 this is 50 + 50 * 0.75 = 87.5.
    if (p != 0.0f)
        return SpareReachSpeed(*m_pActionSet, m_fSpeed + fMin * (1.0f - (1.0f - p) * (1.0f - p)));
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f D = m_vGate - own.m_vPosition;
    const float fD2 = D.LengthSquared();
    const bool bInside = fD2 < m_fGateRadiusSquared;
    // For a unit forward vector the left side is fD2 + 2 * D.Dot(forward) + 1, so this is true
    // when the gate lies behind the plane.
    const bool bBehind = (D + own.m_vForward).LengthSquared() < fD2 + 1.0f;
    // The better the nose points at the gate, the faster: with 50 and 100 as limits, 60 degrees
    // off gives 75. A gate behind overrides this, with full speed inside the radius and the
    // minimum outside it, where the plane has to turn back.
    float fSpeed = fMin + (fMax - fMin) * DirectionCosine(own.m_vForward, D);
    if (bBehind)
        fSpeed = bInside ? fMax : fMin;
    else if (bInside)
        fSpeed = fMax;
    return SpareReachSpeed(*m_pActionSet, fSpeed);
}

CAction* CRaceFlyToOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    if (!m_pRacePoint)
        return m_pSteerAction;
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    if (m_pBlocker && ((m_pBlocker->GetGlobalPosition() - m_vGate).LengthSquared() > m_fGateRadiusSquared ||
                       m_pBlocker->IsDestroyed()))
        m_pBlocker = nullptr;
    // Obstacles and planes in the way are measured only on SELECT_AGAIN. Other results work with
    // the values of the last scan, and so do the throttle and the button.
    if (iLastResult == SELECT_AGAIN)
    {
        m_fLookAhead = GetLookAheadTime(own, m_Record.GetLookAheadRates(), 6.0f, LOOK_AHEAD_CAP);
        m_fObstacle = GetObstacleProximity(*m_pCockpit, m_fLookAhead, 0.0f);
        m_bBlocked = false;
        const float fGate2 = (m_vGate - own.m_vPosition).LengthSquared();
        // Runs from the back without stopping at a hit, so of several planes in the way the one
        // nearest the front of the list is kept.
        for (auto it = m_vPlanes.rbegin(); it != m_vPlanes.rend(); ++it)
        {
            CInteractiveObject* pOther = *it;
            if (!pOther || pOther == m_pPlane || pOther->GetDesc().m_eObjectType != EOT_PLANE || !pOther->IsEnabled())
                continue;
            const OrvexVector3f v = pOther->GetGlobalPosition() - own.m_vPosition;
            if (DirectionCosine(own.m_vForward, v) > BLOCKER_COSINE && v.LengthSquared() < fGate2 + BLOCKER_MARGIN)
            {
                m_pBlocker = pOther;
                m_bBlocked = true;
            }
        }
    }
    m_bObstacleActive = m_fObstacle > 0.0f;
    const OrvexVector3f D = m_vGate - own.m_vPosition;
    const float fD2 = D.LengthSquared();
    // Works like the test in the throttle but asks for more: the gate must be over half a unit
    // ahead along the nose, since 2 * D.Dot(forward) has to exceed 1.
    const bool bAhead = (D + own.m_vForward).LengthSquared() > fD2 + 2.0f;
    const bool bInside = fD2 < m_fGateRadiusSquared;
    CPlaneControllerManager* pManager = m_pPlane->GetControllerManager();
    // Evading is switched off while the plane is inside the radius with the gate still ahead, so
    // that it does not break off its last stretch. It is switched on again by the first selection
    // where this no longer holds.
    if (CAIPlaneController* pPilot = pManager ? pManager->GetAIPilot() : nullptr)
        pPilot->SetEvadeEnabled(!(bAhead && bInside));
    const float fReach = (1.0f - m_fObstacle) * m_fLookAhead;
    if (m_bObstacleActive && bAhead && fD2 > fReach * fReach)
    {
        m_bClimbing = true;
        return SteerDirectionAt(*m_pActionSet, own.m_vPosition + OrvexVector3f(0.0f, 0.0f, SPARE_CLIMB), true);
    }
    m_bClimbing = false;
    if (m_pBlocker && !m_pBlocker->IsDestroyed() && bAhead && !bInside)
    {
        SMovingBody body;
        body.m_vPosition = m_pBlocker->GetGlobalPosition();
        body.m_vForward = m_pBlocker->GetGlobalDirection();
        if (auto* pBlockerPlane = dynamic_cast<CBasePlane*>(m_pBlocker))
            body.m_fSpeed = pBlockerPlane->GetPlaneSpeed();
        // Kept in a member because its address goes to the aim action and a local would be gone
        // after the return.
        m_vBlockerAim = ComputeAimPointForWeapon(own.m_vPosition, body);
        m_pActionSet->Aim().SetTarget(&m_vBlockerAim, true);
        return &m_pActionSet->Aim();
    }
    if (bAhead)
    {
        // From far off the aim is 80 beyond the gate along its direction, closer in the gate
        // itself. An inertia of 4 puts the change at a distance of 500; more inertia brings it
        // nearer.
        const bool bFar = fD2 > 1000000.0f / m_Record.m_fInertia;
        return SteerDirectionAt(*m_pActionSet, bFar ? GetOffsetPoint(80.0f) : m_vGate, true);
    }
    // Inside the radius with the gate no longer ahead, it has been passed: fly on along its
    // direction instead of circling back.
    if (bInside)
        return SteerDirectionAt(*m_pActionSet, GetOffsetPoint(1000.0f), true);
    return SteerDirectionAt(*m_pActionSet, m_vGate, false);
}

// --- Keep alive --------------------------------------------------------------------------------

CKeepAliveOrder_PP::CKeepAliveOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CBaseOrder(pCockpit, pActionSet), m_vPoint(0.0f, 0.0f, 0.0f), m_Record(GetOrderPlaneRecord(*m_pPlane))
{
    pActionSet->Button().Set(0, 0);
}

// Falls from 100 without danger to 50 at p = 1. At p = 0.5, a is 0.75 and the speed 50 + 50 *
// 0.4375, about 72.
float CKeepAliveOrder_PP::SpeedForDanger(float p)
{
    const float a = 1.0f - (p - 1.0f) * (p - 1.0f);
    return 50.0f + 50.0f * (1.0f - a * a);
}

// Height the line of the nose gains over the distance d, that is d times the tangent of the climb
// angle. The parabola s stands in for the cosine: with d = 1000 and fForwardZ = 0.5 it is 0.889,
// giving about 563. In a dive the plane's own altitude is returned.
float CKeepAliveOrder_PP::ClimbHeight(float d, float fForwardZ, float fPlaneZ)
{
    const float a = std::asin(Clamp(fForwardZ, -1.0f, 1.0f)) + SPARE_HALF_PI;
    const float s = 1.27324f * a - 0.405285f * a * a;
    // A nose straight up or down makes s zero, so this keeps the division below from failing.
    // Written as a negation, it also catches a value that is not a number.
    if (!(s > 0.0f))
        return fPlaneZ;
    const float z = d * fForwardZ / s;
    return z < 0.0f ? fPlaneZ : z;
}

CAction* CKeepAliveOrder_PP::SelectButtonAction(int32_t /*iLastResult*/) { return ReleaseGuns(*m_pActionSet); }

CAction* CKeepAliveOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    if (iLastResult == SELECT_FINISHED)
        return SpareKeepSpeed(*m_pActionSet, SPARE_HOLD_TIME);
    return SpareReachSpeed(*m_pActionSet, SpeedForDanger(m_fDanger));
}

CAction* CKeepAliveOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f& X = own.m_vPosition;
    const float fHeight = GetHeightAboveGroundValue(X);
    // Low height comes before everything else. The return skips the measuring below, so the
    // danger, the point and the distances keep their earlier values.
    if (fHeight < CLIMB_BELOW)
        return SteerDirectionAt(*m_pActionSet, X + OrvexVector3f(0.0f, 0.0f, SPARE_CLIMB), false);
    const float T = GetLookAheadTimeWithMemory(own, m_Record.GetLookAheadRates(), m_fDanger, 0.0f);
    const float p = GetObstacleProximity(*m_pCockpit, T, OBSTACLE_DROP);
    const float p0 = m_fDanger;
    m_fPreviousDanger = p0;
    m_fDanger = p;
    m_bLevelled = false;

    const OrvexVector3f vGround(X.x, X.y, 0.0f);
    const float d = (m_vPoint - vGround).Length();
    bool bNewPoint = false;
    // The plane has come close to its point, so a new one is drawn. d is not measured again here;
    // the next selection sees the larger distance, which is what the steering branch further down
    // waits for.
    if (d < NEW_POINT_WITHIN)
    {
        // The box holds points 2000 away from anywhere in it; the count only guards the loop.
        for (int i = 0; i < 10000; ++i)
        {
            m_vPoint.y = RandomDistance(-2000.0f, 4000.0f);
            m_vPoint.x = RandomDistance(-2000.0f, 2000.0f);
            m_vPoint.z = 0.0f;
            if ((m_vPoint - vGround).Length() >= NEW_POINT_AWAY)
                break;
        }
        m_vPoint.z = X.z;
        bNewPoint = true;
    }
    if (iLastResult == SELECT_FINISHED && p < 0.1f && d < m_fPreviousDistance)
    {
        if (fHeight >= 75.0f && fHeight <= 85.0f)
            return SpareKeepDirection(*m_pActionSet, 2.0f);
        m_bLevelled = true;
        m_vPoint.z = X.z;
        // X.z - fHeight is the height of the ground, so the plane settles 80 above it: at altitude
        // 300 and 120 above ground, the aim is 260. The band from 75 to 85 before it avoids
        // endless small corrections.
        return SteerAltitudeTo(*m_pActionSet, X.z - fHeight + 80.0f);
    }
    // The obstacle has just gone: hold the direction for the look-ahead time before turning back
    // to the point, which could lead straight at it again.
    if (p == 0.0f && p0 > 0.0f && p0 != 1.0f && iLastResult == SELECT_AGAIN)
    {
        m_vPoint.z = 0.0f;
        return SpareKeepDirection(*m_pActionSet, T);
    }
    if ((iLastResult == SELECT_FINISHED || bNewPoint) && p == 0.0f && d > m_fPreviousDistance)
    {
        if (d != 0.0f)
            m_vPoint.z = ClimbHeight(d, own.m_vForward.z, X.z);
        m_fPreviousDistance = d;
        return SteerDirectionAt(*m_pActionSet, m_vPoint, true);
    }
    m_fPreviousDistance = d;
    if (p == 0.0f)
        return iLastResult == SELECT_AGAIN ? m_pSteerAction : nullptr;
    if (d != 0.0f)
        m_vPoint.z = ClimbHeight(d, own.m_vForward.z, X.z);
    const OrvexVector3f V = SpareUnit(m_vPoint - X);
    const float q = 1.0f - p;
    // Blends the way to the point with straight up by weights that add up to 1. At p = 0.5 it is a
    // quarter point and three quarters up, at p = 1 purely up.
    const OrvexVector3f vAim = X + (V * (q * q) + OrvexVector3f(0.0f, 0.0f, 1.0f - (p - 1.0f) * (p - 1.0f))) * 1000.0f;
    return SteerDirectionAt(*m_pActionSet, vAim, true);
}

// --- Ground attack, second variant -------------------------------------------------------------

CGroundAttackOrder_MK::CGroundAttackOrder_MK(ICockpit* pCockpit, CActionSet* pActionSet)
    : CGroundAttackOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane))
{
}

int32_t CGroundAttackOrder_MK::GetState()
{
    return !m_pTarget || m_pTarget->IsDestroyed() ? STATE_FINISHED : STATE_RUNNING;
}

CAction* CGroundAttackOrder_MK::SelectButtonAction(int32_t /*iLastResult*/)
{
    bool bFire = false;
    if (m_pTarget)
    {
        const SPlaneAttitude own = GetAttitude(*m_pPlane);
        const OrvexVector3f v = m_pTarget->GetGlobalPosition() - own.m_vPosition;
        bFire = DirectionCosine(own.m_vForward, v) > FIRE_COSINE && v.Length() < FIRE_RANGE;
    }
    m_pActionSet->Button().Set(0, bFire ? 1 : 0);
    return &m_pActionSet->Button();
}

CAction* CGroundAttackOrder_MK::SelectThrottleAction(int32_t /*iLastResult*/)
{
    return SpareReachSpeed(*m_pActionSet, m_fSpeed);
}

// Runs the attack as phases: climb above the target, hold that height, run in, one or two jinks,
// then guns. An obstacle during guns leads to a break-away and back to the run-in. The danger is
// measured before the phases are looked at, so avoiding has priority over them.
CAction* CGroundAttackOrder_MK::SelectSteerAction(int32_t iLastResult)
{
    if (!m_pTarget)
        return m_pSteerAction;
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f& X = own.m_vPosition;
    const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
    const float d = (vTarget - X).Length();
    m_fDistance = d;
    // Compares with the last distance before it is overwritten. A plane far off and still moving
    // away starts the attack over.
    if (d > RESET_DISTANCE && d > m_fPreviousDistance)
        m_iPhase = PHASE_APPROACH;
    m_fPreviousDistance = d;
    m_fDanger = GetObstacleProximity(*m_pCockpit, 1.6f, OBSTACLE_DROP);
    m_fSpeed = RUN_SPEED;
    CActionSet& set = *m_pActionSet;
    const bool bGunsOrBreak = m_iPhase == PHASE_GUNS || m_iPhase == PHASE_BREAK_AWAY;
    // Outside guns and break-away the plane climbs over the obstacle without changing phase, so
    // the attack resumes where it was.
    if (m_fDanger > 0.0f && !bGunsOrBreak)
        return SteerDirectionAt(set, vTarget + OrvexVector3f(0.0f, 0.0f, SPARE_CLIMB), true);
    if (m_fDanger > 0.0f)
    {
        // The point is drawn once per break-away. Without the flag each selection with danger
        // would draw another and the plane would swerve about; the next jink clears it.
        if (!m_bBreakAway)
        {
            const OrvexVector3f H = SpareHorizontalUnit(X, vTarget);
            const int32_t iSide = RandomSide();
            // 200 to 400 above the target; the approach further down uses 150 to 250.
            m_iHeightOffset = MsvcRand() % 201 + 200;
            const OrvexVector3f vAcross = SpareUnit(vTarget - X).Cross(OrvexVector3f(0.0f, 0.0f, 1.0f));
            const float a = RandomDistance(500.0f, 300.0f);
            const float b = RandomDistance(0.0f, 700.0f);
            m_vBreakAway = X + H * a + vAcross * (iSide == 1 ? b : -b);
            m_vBreakAway.z = vTarget.z + static_cast<float>(m_iHeightOffset);
            m_iPhase = PHASE_BREAK_AWAY;
            m_bBreakAway = true;
        }
        return SteerDirectionAt(set, m_vBreakAway, true);
    }
    if (d > RUN_IN_DISTANCE && m_iPhase == PHASE_APPROACH)
    {
        m_iPhase = PHASE_CLIMB;
        m_iHeightOffset = MsvcRand() % 101 + 150;
        m_vFirst = vTarget + OrvexVector3f(0.0f, 0.0f, static_cast<float>(m_iHeightOffset));
        return SteerDirectionAt(set, m_vFirst, true);
    }
    if (m_iPhase == PHASE_CLIMB && iLastResult == SELECT_FINISHED)
    {
        m_iPhase = PHASE_HEIGHT;
        return SteerAltitudeTo(set, vTarget.z + static_cast<float>(m_iHeightOffset));
    }
    // The run-in also starts straight from the climb when the plane is already near, so the height
    // phase can be skipped.
    if ((m_iPhase == PHASE_HEIGHT && iLastResult == SELECT_FINISHED) || (m_iPhase == PHASE_CLIMB && d < RUN_IN_DISTANCE))
    {
        m_iPhase = PHASE_RUN_IN;
        return SteerDirectionAt(set, m_vFirst, true);
    }
    if (m_iPhase == PHASE_RUN_IN && d < RUN_IN_DISTANCE)
    {
        m_bBreakAway = false;
        m_iPhase = PHASE_JINK;
        const OrvexVector3f S = own.m_vForward.Cross(OrvexVector3f(0.0f, 0.0f, 1.0f));
        const OrvexVector3f H = SpareHorizontalUnit(X, vTarget);
        const int32_t iFirstSide = RandomSide();
        const int32_t iSecondSide = RandomSide();
        const float a = RandomDistance(25.0f, 425.0f);
        const float fSign = iFirstSide == 1 ? 1.0f : -1.0f;
        m_vSecond = X + H * 200.0f + S * (fSign * a);
        m_bSecondWaypoint = iSecondSide == 1 && d > 700.0f;
        // On the same side as the first jink but closer in and 20 lower. With a = 100 the first
        // point is 200 ahead and 100 aside, this one 400 ahead and 70 aside.
        if (m_bSecondWaypoint)
            m_vThird = X + H * 400.0f + S * (fSign * 0.7f * a) - OrvexVector3f(0.0f, 0.0f, 20.0f);
        return SteerDirectionAt(set, m_vSecond, true);
    }
    // Reaching a point changes the phase but still steers at the old point; the next selection
    // takes up the new aim.
    switch (m_iPhase)
    {
    case PHASE_JINK:
        if ((m_vSecond - X).Length() < 80.0f)
            m_iPhase = m_bSecondWaypoint ? PHASE_SECOND_JINK : PHASE_GUNS;
        return SteerDirectionAt(set, m_vSecond, true);
    case PHASE_SECOND_JINK:
        if ((m_vThird - X).Length() < 50.0f)
            m_iPhase = PHASE_GUNS;
        return SteerDirectionAt(set, m_vThird, true);
    case PHASE_GUNS: return SteerDirectionAt(set, vTarget, true);
    case PHASE_BREAK_AWAY:
        if ((m_vBreakAway - X).Length() < 150.0f)
            m_iPhase = PHASE_RUN_IN;
        return SteerDirectionAt(set, m_vBreakAway, true);
    default: return m_pSteerAction;
    }
}
