/*
 * Flies a plane along the points of a path, or towards an object, at a given speed with the guns
 * released. Init stores the task; after that the select methods pick an action whenever a channel
 * asks. The steer select measures obstacles and sets the target, and the throttle select reads
 * that same obstacle value, which dates from an earlier step because the throttle is asked first.
 * The bombers' variant changes only how the plane is steered towards a point. Actions come from
 * the pilot's shared set, so each is given its target or speed before it is returned.
 */
#include "Game/Controllers/AI/Orders_PP/PathOrders.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/MovementOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

namespace
{

float RouteSquaredDistance(const OrvexVector3f& a, const OrvexVector3f& b)
{
    const OrvexVector3f d = a - b;
    return d.Dot(d);
}

// Look-ahead time and obstacle measure of a route order.
float RouteObstacle(ICockpit& cockpit, const SPlaneAttitude& attitude, const SOrderPlaneRecord& record,
                    float& fLookAhead)
{
    // The caller gets two results: the measure as the return value and the time through the
    // reference, which later sets how long the plane holds its direction after a climb.
    fLookAhead = GetLookAheadTime(attitude, record.GetLookAheadRates());
    return GetObstacleProximity(cockpit, fLookAhead, OBSTACLE_DROP);
}
} // namespace

CAction* SelectRouteThrottle(CActionSet& set, CAction* pCurrent, const CBasePlane& plane, int32_t iLastResult,
                             float fSpeed, float fObstacle, float fMinSpeed)
{
    // An obstacle outranks the running action, and its measure adds a share of the minimum speed:
    // speed 400, obstacle 0.5 and minimum 100 ask for 450.
    if (fObstacle != 0.0f)
    {
        set.ReachSpeed().SetSpeed(fSpeed + fObstacle * fMinSpeed);
        return &set.ReachSpeed();
    }
    // A channel without an action yet gets one: keeping "the current action" would leave the
    // throttle unset for the whole route.
    if (iLastResult != COrder::SELECT_FINISHED && pCurrent)
        return pCurrent;
    // Only an exact match holds the speed; any difference, however small, goes back to ReachSpeed.
    if (plane.GetPlaneSpeed() == fSpeed)
    {
        set.KeepSpeed().Start(100.0f);
        return &set.KeepSpeed();
    }
    set.ReachSpeed().SetSpeed(fSpeed);
    return &set.ReachSpeed();
}

// --- Path ----------------------------------------------------------------------------------------

CFollowPathOrder_PP::CFollowPathOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CFollowPathOrder(pCockpit, pActionSet), m_pIdle(&pActionSet->DoNothing()),
      m_Record(GetOrderPlaneRecord(*m_pPlane)), m_pSoftDirection(&pActionSet->SoftDirection())
{
    m_pIdle->SetTime(IDLE_TIME);
}

void CFollowPathOrder_PP::Init(CPath3D* pPath, float fSpeed, float fSquaredReachRadius, int32_t iStartIndex)
{
    m_pPath = pPath;
    m_fSpeed = fSpeed;
    // The radius arrives already squared: a reach of 100 units is passed as 10000.
    m_fSquaredReach = fSquaredReachRadius;
    // Orders are reused, so the steer channel may still hold an action aimed by the previous task;
    // m_bFresh makes the next choice of a target replace it.
    m_bFresh = m_bLevel = true;
    m_iIndex = iStartIndex;
    SetPoint(iStartIndex);
    m_bFinished = m_bObstacleAhead = m_bAvoiding = false;
    m_fLookAhead = 2.0f;
    m_iLoggedPoints = 0;
    ++CAIMovementOrderCounter::Get().m_iPaths;
    // With m_bFinished set, the steer select skips the climb and the distance test and answers
    // with the idle action. The task has been counted by then, points or not.
    if (!m_pPath || m_pPath->GetNodeCount() <= 0)
    {
        ORVEX_REPORT_BAD_INPUT("CFollowPathOrder_PP::Init", m_pPath ? m_pPath->GetName().GetBuffer() : "(none)",
                               "path has no points; %s has nowhere to fly and ends the order",
                               NameOf(m_pPlane));
        m_bFinished = true;
    }
}

void CFollowPathOrder_PP::SetPoint(int32_t iIndex)
{
    // An index out of range leaves the previous target in place.
    if (!m_pPath || iIndex < 0 || iIndex >= m_pPath->GetNodeCount())
        return;
    const PathNode3D* pNode = m_pPath->GetNode(iIndex);
    const OrvexVector3f vPoint = m_pPath->LocalToGlobalPoint(pNode->GetPosition());
    // m_bLevel turns false only when a point lies exactly where the target before it was, as when
    // a path holds the same position twice in a row.
    if (iIndex > 0)
        m_bLevel = RouteSquaredDistance(vPoint, m_vTarget) != 0.0f;
    // The global position is taken once, when the point becomes the target; a path that moves
    // later affects only the points set after that.
    m_vTarget = vPoint;
}

CAction* CFollowPathOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    return ReleaseGuns(*m_pActionSet);
}

CAction* CFollowPathOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    return SelectRouteThrottle(*m_pActionSet, m_pThrottleAction, *m_pPlane, iLastResult, m_fSpeed, m_fObstacle,
                               m_Record.m_fMinSpeed);
}

CAction* CFollowPathOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    // The order matters: a climb answers before the point is tested, so no point is passed on that
    // ask, and the index must advance before a target is chosen, so that the choice sees the new
    // point.
    if (CAction* pClimb = SelectClimb(iLastResult))
        return pClimb;
    if (AdvancePoint())
        return m_pIdle;
    return SelectTowardsPoint(iLastResult);
}

CAction* CFollowPathOrder_PP::SelectClimb(int32_t iLastResult)
{
    // Obstacles are looked for only on the way to point 0; a path started at a later index never
    // climbs here.
    if (m_iIndex != 0 || m_bFinished)
        return nullptr;
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    // The measure is renewed only on SELECT_AGAIN; other asks decide by the last one.
    if (iLastResult == SELECT_AGAIN)
        m_fObstacle = RouteObstacle(*m_pCockpit, own, m_Record, m_fLookAhead);
    m_bObstacleAhead = m_fObstacle > 0.0f;
    // The climb is aimed once, from the height where the obstacle was first seen. Later asks with
    // the obstacle still ahead fall through to the point logic.
    if (m_bObstacleAhead && !m_bAvoiding)
    {
        m_bAvoiding = true;
        const OrvexVector3f p = own.m_vPosition;
        m_pActionSet->Direction().SetTarget(p.x, p.y, p.z + CLIMB_HEIGHT, 1.0f, true);
        return &m_pActionSet->Direction();
    }
    // Once the way is clear the plane holds its direction for the look-ahead time before it turns
    // back to the point.
    if (!m_bObstacleAhead && m_bAvoiding)
    {
        m_bAvoiding = false;
        m_pActionSet->KeepDirection().Start(m_fLookAhead);
        return &m_pActionSet->KeepDirection();
    }
    return nullptr;
}

bool CFollowPathOrder_PP::AdvancePoint()
{
    const OrvexVector3f vPosition = m_pPlane->GetGlobalPosition();
    // The point counts as reached strictly inside the radius: with 10000, a distance of 100 is
    // still outside and 99 (9801) is in. A finished path skips the test, so it adds nothing more
    // to the count.
    if (!m_bFinished && RouteSquaredDistance(m_vTarget, vPosition) >= m_fSquaredReach)
        return false;
    if (!m_bFinished)
    {
        ++CAIMovementOrderCounter::Get().m_iPathPoints;
        // The limit applies to the log lines of one task; the statistics above count each point
        // reached.
        if (m_iLoggedPoints++ < MAX_LOGGED_POINTS)
            OrvexRunLog("AI %s: path %s point %d reached", NameOf(m_pPlane),
                        m_pPath ? m_pPath->GetName().GetBuffer() : "", static_cast<int>(m_iIndex));
    }
    // At most one point is passed per ask. The index goes on growing after the end, so it is no
    // valid node index once the path is finished.
    ++m_iIndex;
    if (m_pPath && m_iIndex < m_pPath->GetNodeCount())
        SetPoint(m_iIndex);
    else
        m_bFinished = true;
    return m_bFinished;
}

CAction* CFollowPathOrder_PP::SelectTowardsPoint(int32_t iLastResult)
{
    if (!m_bFresh)
    {
        // Close to the point the direct action takes over from the soft one and is aimed anew on
        // each ask, even with an obstacle ahead.
        if (RouteSquaredDistance(m_vTarget, m_pPlane->GetGlobalPosition()) < NEAR_SQUARED_DISTANCE)
        {
            m_pActionSet->Direction().SetTarget(m_vTarget.x, m_vTarget.y, m_vTarget.z, m_vTarget.w, m_bLevel);
            return &m_pActionSet->Direction();
        }
        // Farther out the current action stays, a climb included, until it reports that it
        // finished with no obstacle in the way.
        if (m_bObstacleAhead || m_bAvoiding || iLastResult != SELECT_FINISHED)
            return m_pSteerAction;
    }
    m_bFresh = false;
    m_pSoftDirection->SetTarget(m_vTarget.x, m_vTarget.y, m_vTarget.z, m_vTarget.w, true);
    return m_pSoftDirection;
}

// --- Bombers' path -------------------------------------------------------------------------------

CBomberFollowPathOrder_PP::CBomberFollowPathOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CFollowPathOrder_PP(pCockpit, pActionSet), m_pDirection(&pActionSet->Direction())
{
}

CAction* CBomberFollowPathOrder_PP::SelectTowardsPoint(int32_t /*iLastResult*/)
{
    // Unlike the base, this aims again on each ask, whatever the last result. The soft action, not
    // levelled, is left for a point that repeats the position before it.
    if (m_bFresh || m_bLevel)
    {
        m_bFresh = false;
        m_pDirection->SetTarget(m_vTarget.x, m_vTarget.y, m_vTarget.z, m_vTarget.w, true);
        return m_pDirection;
    }
    m_pSoftDirection->SetTarget(m_vTarget.x, m_vTarget.y, m_vTarget.z, m_vTarget.w, false);
    return m_pSoftDirection;
}

// --- Point ---------------------------------------------------------------------------------------

CFollowPointOrder_PP::CFollowPointOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CFollowPointOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane)),
      m_pSoftDirection(&pActionSet->SoftDirection())
{
}

void CFollowPointOrder_PP::Init(CEntity3D* pObject, float fSpeed, bool bLevel)
{
    m_pObject = pObject;
    m_fSpeed = fSpeed;
    m_bLevel = bLevel;
    m_bFresh = true;
    m_bObstacleAhead = m_bAvoiding = false;
    m_fLookAhead = 2.0f;
    ++CAIMovementOrderCounter::Get().m_iPoints;
}

CAction* CFollowPointOrder_PP::SelectButtonAction(int32_t /*iLastResult*/)
{
    return ReleaseGuns(*m_pActionSet);
}

CAction* CFollowPointOrder_PP::SelectThrottleAction(int32_t iLastResult)
{
    return SelectRouteThrottle(*m_pActionSet, m_pThrottleAction, *m_pPlane, iLastResult, m_fSpeed, m_fObstacle,
                               m_Record.m_fMinSpeed);
}

CAction* CFollowPointOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    // Unlike the path order, this one looks for obstacles during the whole task.
    if (iLastResult == SELECT_AGAIN)
        m_fObstacle = RouteObstacle(*m_pCockpit, own, m_Record, m_fLookAhead);
    m_bObstacleAhead = m_fObstacle > 0.0f;
    if (m_bObstacleAhead)
    {
        m_bAvoiding = true;
        const OrvexVector3f p = own.m_vPosition;
        // The climb target is set again on each ask while the obstacle lasts, so it rises with the
        // plane instead of staying at the first height.
        m_pActionSet->Direction().SetTarget(p.x, p.y, p.z + CFollowPathOrder_PP::CLIMB_HEIGHT, 1.0f, m_bLevel);
        return &m_pActionSet->Direction();
    }
    if (m_bAvoiding)
    {
        m_bAvoiding = false;
        m_pActionSet->KeepDirection().Start(m_fLookAhead);
        return &m_pActionSet->KeepDirection();
    }
    // The answer is ignored outside the mask, so the soft action keeps its target there.
    if (iLastResult == SELECT_OUTSIDE_MASK && !m_bFresh)
        return m_pSteerAction;
    m_bFresh = false;
    if (!m_pObject)
        return m_pSteerAction;
    // The position is read on each ask that gets here, which is how a moving object is followed;
    // between asks the action steers to the last position it was given.
    const OrvexVector3f p = m_pObject->GetGlobalPosition();
    m_pSoftDirection->SetTarget(p.x, p.y, p.z, 1.0f, m_bLevel);
    return m_pSoftDirection;
}
