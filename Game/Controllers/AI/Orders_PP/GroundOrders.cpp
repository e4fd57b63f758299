/*
 * Brings a plane to a point on the ground, turns its nose towards one, and runs it up into the
 * air. Init stores the goal and resets the progress flags; after that the Select methods hand out
 * shared actions from the action set, and GetState tells when the order has ended. In the two
 * ground orders the steer selection also tests for the goal, so their state cannot change unless
 * steering is selected. The take-off instead measures its height in GetState itself.
 */
#include "Game/Controllers/AI/Orders_PP/GroundOrders.h"

#include "Game/Controllers/AI/Orders_PP/AIClock.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/MovementOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

// --- Taxiing -------------------------------------------------------------------------------------

CGroundPointOrder::CGroundPointOrder(ICockpit* pCockpit, CActionSet* pActionSet)
    : CFlyToOrder(pCockpit, pActionSet), m_pGroundDirection(&pActionSet->DirectionOnGround())
{
}

void CGroundPointOrder::Init(float x, float y, float /*z*/, float w, float fSpeed, bool /*bLevel*/)
{
    m_vTarget = OrvexVector3f(x, y, 0.0f);
    m_vTarget.w = w;
    m_fSpeed = fSpeed;
    // Both flags are reset so the order can be used again: a done flag left from the last point
    // would end or brake the new move at once.
    m_bNewTarget = true;
    m_bDone = false;
}

CAction* CGroundPointOrder::SelectButtonAction(int32_t /*iLastResult*/)
{
    return ReleaseGuns(*m_pActionSet);
}

CAction* CGroundPointOrder::AimAtNewTarget()
{
    if (!m_bNewTarget)
        return nullptr;
    // Works once per Init. The callers return early with this action, so their goal test first
    // runs at the following selection.
    m_bNewTarget = false;
    m_pGroundDirection->SetTarget(m_vTarget.x, m_vTarget.y, m_vTarget.z, m_vTarget.w, false);
    return m_pGroundDirection;
}

CGroundMovementOrder_PP::CGroundMovementOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CGroundPointOrder(pCockpit, pActionSet)
{
}

void CGroundMovementOrder_PP::Init(float x, float y, float z, float w, float fSpeed, bool bLevel)
{
    CGroundPointOrder::Init(x, y, z, w, fSpeed, bLevel);
    ++CAIMovementOrderCounter::Get().m_iGroundMoves;
}

CAction* CGroundMovementOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    if (CAction* pAim = AimAtNewTarget())
        return pAim;
    const OrvexVector3f p = m_pPlane->GetGlobalPosition();
    const float dx = p.x - m_vTarget.x;
    const float dy = p.y - m_vTarget.y;
    // The squared limit of 100 means 10 units: offsets of 6 and 7 give 85 and count as arrived, 8
    // and 7 give 113 and do not. The flag stays set if the plane then rolls past the point, so
    // braking goes on.
    if (dx * dx + dy * dy < ARRIVAL_SQUARED_DISTANCE)
        m_bDone = true;
    return m_pSteerAction;
}

CAction* CGroundMovementOrder_PP::SelectThrottleAction(int32_t /*iLastResult*/)
{
    if (m_bDone)
    {
        m_pActionSet->SetThrottle().SetThrottle(-1.0f);
        return &m_pActionSet->SetThrottle();
    }
    m_pActionSet->ReachSpeed().SetSpeed(m_fSpeed);
    return &m_pActionSet->ReachSpeed();
}

int32_t CGroundMovementOrder_PP::GetState()
{
    // Speed alone is not enough, since a plane that has not begun to roll also stands still.
    return m_bDone && m_pPlane->GetPlaneSpeed() == 0.0f ? STATE_FINISHED : STATE_RUNNING;
}

CAction* CPrepareToTakeOffOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    if (CAction* pAim = AimAtNewTarget())
        return pAim;
    const OrvexVector3f p = m_pPlane->GetGlobalPosition();
    const OrvexVector3f v(m_vTarget.x - p.x, m_vTarget.y - p.y, 0.0f);
    // 0.975 is about 13 degrees off the nose. Distance plays no part, and the flag holds even if
    // the nose swings away later.
    if (DirectionCosine(v, m_pPlane->GetGlobalDirection()) > LINED_UP_COSINE)
        m_bDone = true;
    return m_pSteerAction;
}

CAction* CPrepareToTakeOffOrder_PP::SelectThrottleAction(int32_t /*iLastResult*/)
{
    m_pActionSet->ReachSpeed().SetSpeed(m_fSpeed);
    return &m_pActionSet->ReachSpeed();
}

// --- The take-off run ----------------------------------------------------------------------------

void CStartOrder_PP::Init(IAirport::IRunway* pRunway) { Init(pRunway, nullptr); }

void CStartOrder_PP::Init(IAirport::IRunway* pRunway, IAirport::IRunwayBoundry* pBoundary)
{
    if (!pBoundary && pRunway && pRunway->GetBoundaries().GetCount() > 0)
        pBoundary = pRunway->GetBoundaries()[0];
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    // The flattened nose direction is the fallback; a boundary with two horizontally separate
    // points replaces it.
    OrvexVector3f h(own.m_vForward.x, own.m_vForward.y, 0.0f);
    CEntity3D* pA = pBoundary ? pBoundary->GetStart() : nullptr;
    CEntity3D* pB = pBoundary ? pBoundary->GetEnd() : nullptr;
    if (pA && pB)
    {
        const OrvexVector3f d = pB->GetGlobalPosition() - pA->GetGlobalPosition();
        if (d.x != 0.0f || d.y != 0.0f)
            h = OrvexVector3f(d.x, d.y, 0.0f);
        else
            ORVEX_REPORT_BAD_INPUT("CStartOrder_PP::Init", pBoundary->GetStartName().GetBuffer(),
                                   "runway boundary's points lie one above the other; %s climbs out along its nose",
                                   NameOf(m_pPlane));
    }
    const float fLength = h.Length();
    // A nose pointing straight up or down leaves no horizontal part, so the x axis stands in and a
    // division by zero is avoided.
    h = fLength > 0.0f ? h * (1.0f / fLength) : OrvexVector3f(1.0f, 0.0f, 0.0f);
    // From (0, 0, 10) heading along x, the climb point is (500, 0, 110).
    m_vClimb = own.m_vPosition + h * CLIMB_DISTANCE + OrvexVector3f(0.0f, 0.0f, CLIMB_HEIGHT);
    m_vClimb.w = 1.0f;
    m_fStartHeight = own.m_vPosition.z;
    m_bThrottlePending = m_bSteerPending = true;
    m_bGearDown = m_pPlane->GetLandingGear() >= 0.01f;
    m_bAirborne = false;
    ++CAIMovementOrderCounter::Get().m_iTakeOffs;
}

void CStartOrder_PP::SetReportLabel(const std::string& sLabel, double dSince)
{
    m_sLabel = sLabel;
    m_dSince = dSince;
}

CAction* CStartOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    if (!m_bSteerPending)
        return m_pSteerAction;
    m_bSteerPending = false;
    m_pActionSet->Direction().SetTarget(m_vClimb.x, m_vClimb.y, m_vClimb.z, m_vClimb.w, true);
    return &m_pActionSet->Direction();
}

CAction* CStartOrder_PP::SelectThrottleAction(int32_t /*iLastResult*/)
{
    if (!m_bThrottlePending)
        return m_pThrottleAction;
    m_bThrottlePending = false;
    m_pActionSet->SetThrottle().SetThrottle(1.0f);
    return &m_pActionSet->SetThrottle();
}

CAction* CStartOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    // The flag drops with the press, so the next selection sets the button back to 0. With the
    // gear up at Init it is not pressed at all.
    if (m_pPlane->GetPlaneState().m_iState == EPS_TAKINGOFF && m_bGearDown)
    {
        m_bGearDown = false;
        m_pActionSet->Button().Set(CB_LANDING_GEAR, 1);
    }
    else
        m_pActionSet->Button().Set(CB_LANDING_GEAR, 0);
    return &m_pActionSet->Button();
}

int32_t CStartOrder_PP::GetState()
{
    // Starting at height 12, the order runs until the plane is above 52. This is measured afresh
    // at each call, while the airborne flag keeps the count and the log line to once per Init.
    if (!(m_pPlane->GetGlobalPosition().z > m_fStartHeight + CLEAR_HEIGHT))
        return STATE_RUNNING;
    if (!m_bAirborne)
    {
        m_bAirborne = true;
        ++CAIMovementOrderCounter::Get().m_iAirborne;
        if (!m_sLabel.empty())
            OrvexRunLog("AI %s: airborne %s after %.1f s", NameOf(m_pPlane), m_sLabel.c_str(),
                        CAIClock::GetSeconds() - m_dSince);
    }
    return STATE_FINISHED;
}
