/*
 * Keeps a plane at a leader or at an offset from it. The two selections feed each other: steering
 * computes the danger that makes the throttle add speed, and the throttle computes the squared
 * distance and heading cosine that steering uses to choose between flying parallel and closing in.
 * Each therefore works with what the other left at its latest run. Danger outranks the leader in
 * both, and a missing or destroyed leader leaves the previous action in place.
 */
#include "Game/Controllers/AI/Orders_PP/FollowOrder.h"

#include "Game/Controllers/AI/AIPlaneTypes.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/Controllers/AI/Orders_PP/OrderStatistics.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

// Ignores letter case and treats both slashes alike, so "scripts/britain_ms_03.LUA" equals
// "Scripts\Britain_MS_03.lua". A null path equals nothing, not even another null.
bool IsSameScriptPath(const char* szA, const char* szB)
{
    if (!szA || !szB)
        return false;
    for (;; ++szA, ++szB)
    {
        // The cast to unsigned char is required, since tolower is undefined for negative values,
        // which a plain char above 127 can be.
        const char a = *szA == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(*szA)));
        const char b = *szB == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(*szB)));
        if (a != b)
            return false;
        if (a == '\0')
            return true;
    }
}

const char* const CFollowOrder_PP::NO_DANGER_MISSIONS[2] = {"Scripts\\Britain_MS_03.lua", "Scripts\\Russia_MS_05.lua"};

// Answers false while there is no global data or terrain info. The follow order asks once, in its
// constructor, so its danger checks stay on or off for the object's lifetime.
bool IsMissionScriptOneOf(const char* const* pszScripts, size_t uCount)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const STerrainInfo* pTerrain = pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr;
    if (!pTerrain)
        return false;
    for (size_t u = 0; u < uCount; ++u)
        if (IsSameScriptPath(pTerrain->m_sMissionScript.GetBuffer(), pszScripts[u]))
            return true;
    return false;
}

CFollowOrder_PP::CFollowOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CFollowOrder(pCockpit, pActionSet), m_bNoDangerChecks(IsMissionScriptOneOf(NO_DANGER_MISSIONS, std::size(NO_DANGER_MISSIONS))),
      m_fAlignmentLimit(GetAIPlaneClass(m_pPlane->GetPlaneType()) == 1 ? 0.95f : 0.6f),
      m_Record(GetOrderPlaneRecord(*m_pPlane))
{
}

void CFollowOrder_PP::Init(CInteractiveObject* pFollowed, float fInnerRadius, float fOuterRadius, float x, float y,
                           float z, float w)
{
    // Radii are kept squared because they are compared with squared distances, which saves the
    // square roots.
    m_fInnerSquared = fInnerRadius * fInnerRadius;
    m_fOuterSquared = fOuterRadius * fOuterRadius;
    m_pFollowed = pFollowed;
    // An offset of exactly zero means following the leader's own position, and the ground is then
    // watched in any case. With a real offset that depends on the leader's m_iPlayer being
    // nonzero.
    if (x * x + y * y + z * z > 0.0f)
    {
        m_bUseOffset = true;
        m_vOffset = OrvexVector3f(x, y, z);
        m_vOffset.w = w;
        m_bWatchGround = pFollowed && pFollowed->GetDesc().m_iPlayer != 0;
    }
    else
    {
        m_bUseOffset = false;
        m_bWatchGround = true;
    }
    ++CAIOrderCounter::Get().m_iFollows;
}

bool CFollowOrder_PP::IsFollowedFlying() const
{
    const auto* pPlane = dynamic_cast<const CBasePlane*>(m_pFollowed);
    // Any other object is followed as if it flew.
    return !pPlane || pPlane->GetPlaneState().m_iState == EPS_FLYING;
}

// Anything that is not a plane counts as standing still, which makes the matching speed in the
// throttle selection 0.
float CFollowOrder_PP::GetFollowedSpeed() const
{
    const auto* pPlane = dynamic_cast<const CBasePlane*>(m_pFollowed);
    return pPlane ? pPlane->GetPlaneSpeed() : 0.0f;
}

OrvexVector3f CFollowOrder_PP::GetFollowPoint() const
{
    if (!m_pFollowed)
        return m_pPlane->GetGlobalPosition();
    const SPlaneAttitude followed = GetAttitude(*m_pFollowed);
    if (!m_bUseOffset)
        return followed.m_vPosition;
    const OrvexVector3f vUp(0.0f, 0.0f, 1.0f);
    // The offset's x runs along the leader's nose, y sideways and z straight up in the world.
    // Crossing the up axis with the nose gives a horizontal side vector, so the leader's banking
    // does not swing the point. For a nose of (1, 0, 0), an offset of (-50, 20, 10) is added
    // unchanged.
    return followed.m_vPosition + followed.m_vForward * m_vOffset.x + vUp.Cross(followed.m_vForward * m_vOffset.y) +
           OrvexVector3f(0.0f, 0.0f, m_vOffset.z);
}

CAction* CFollowOrder_PP::SelectButtonAction(int32_t /*iLastResult*/) { return &m_pActionSet->DisableStream(); }

CAction* CFollowOrder_PP::SelectSteerAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    if (iLastResult == SELECT_AGAIN && !m_bNoDangerChecks)
    {
        // The obstacle and ground measures take turns on successive SELECT_AGAIN calls, and the
        // danger is the larger of the new value and the other's last one. When the ground is not
        // watched the toggle stays false and obstacles are measured each time.
        if (!m_bMeasureToggle)
        {
            m_bMeasureToggle = m_bWatchGround;
            const SLookAheadRates rates = m_Record.GetLookAheadRates();
            m_fLookAhead = ::GetLookAheadTime(own, rates);
            m_fObstacleMeasure = GetObstacleProximity(*m_pCockpit, m_fLookAhead, OBSTACLE_DROP);
            m_fDanger = std::max(m_fGroundMeasure, m_fObstacleMeasure);
        }
        else
        {
            m_bMeasureToggle = false;
            if (m_bWatchGround)
            {
                // H is the height below which the ground counts as danger. It is 100 by default,
                // but without present danger it follows a flying leader: level flight 44 above it
                // gives 50, and a height of 40 then measures 1 - 40 / 50 = 0.2. Diving raises H,
                // as a nose z of -0.5 demands at least 50.
                float H = 100.0f;
                if (m_fDanger <= 0.0f && m_pFollowed && IsFollowedFlying())
                    H = std::max(-100.0f * own.m_vForward.z,
                                 std::min(500.0f, own.m_vPosition.z - m_pFollowed->GetGlobalPosition().z + 6.0f));
                // A reference height of 0 (a plane right at its leader's height less 6, flying
                // level) measures nothing rather than dividing by it.
                m_fGroundMeasure = H != 0.0f ? 1.0f - GetHeightAboveGroundValue(own.m_vPosition) / H : 0.0f;
            }
            m_fDanger = std::max(m_fObstacleMeasure, m_fGroundMeasure);
        }
    }
    CDirectionSteerAction& direction = m_pActionSet->Direction();
    OrvexVector3f p;
    if (m_fDanger > 0.0f)
        p = own.m_vPosition + OrvexVector3f(0.0f, 0.0f, 1000.0f);
    else if (!m_pFollowed || m_pFollowed->IsDestroyed())
        return m_pSteerAction;
    else if (IsFollowedFlying())
    {
        const OrvexVector3f vFollowed = m_pFollowed->GetGlobalPosition();
        const OrvexVector3f vAway = own.m_vPosition - vFollowed;
        // Inside the keep-clear distance the target lies directly away from the leader. Otherwise,
        // within the outer radius but with the follow point too far off the nose, the plane flies
        // parallel to the leader rather than turning hard for a point close by.
        if (vAway.Dot(vAway) < KEEP_CLEAR_SQUARED)
            p = own.m_vPosition + vAway;
        else if (m_fFollowDistanceSquared <= m_fOuterSquared && m_fHeadingCosine <= m_fAlignmentLimit)
            p = own.m_vPosition + GetAttitude(*m_pFollowed).m_vForward * 100.0f;
        else
            p = GetFollowPoint();
    }
    else
    {
        // A leader that is not flying is approached 100 above it. Within 500 of that point the
        // plane flies straight on along its own horizontal heading instead of circling tightly
        // over it.
        const OrvexVector3f vAbove = m_pFollowed->GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, 100.0f);
        if ((vAbove - own.m_vPosition).Length() < 500.0f)
            p = own.m_vPosition + OrvexVector3f(own.m_vForward.x, own.m_vForward.y, 0.0f) * 1000.0f;
        else
            p = vAbove;
    }
    direction.SetTarget(p.x, p.y, p.z, 1.0f, true);
    return &direction;
}

// Looks for a group member within MEMBER_NEAR of a point MEMBER_AHEAD along the nose, so members
// beside or behind that sphere do not count. Empty group slots are skipped.
bool CFollowOrder_PP::IsMemberAhead() const
{
    const IInteractiveObjectsGroup* pGroup = m_pPlane->GetDesc().m_pGroup;
    if (!pGroup)
        return false;
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f vAhead = own.m_vPosition + own.m_vForward * MEMBER_AHEAD;
    for (int i = 0; i < pGroup->GetMemberCount(); ++i)
        if (const CInteractiveObject* pMember = pGroup->GetMember(i))
        {
            const OrvexVector3f d = pMember->GetGlobalPosition() - vAhead;
            if (d.Dot(d) < MEMBER_NEAR * MEMBER_NEAR)
                return true;
        }
    return false;
}

CAction* CFollowOrder_PP::SelectThrottleAction(int32_t /*iLastResult*/)
{
    CThrottleAction_ReachSpeed_PP& reach = m_pActionSet->ReachSpeed();
    if (m_fDanger != 0.0f)
    {
        // The extra is added to the present speed, not to a wanted one: speed 100, minimum 40 and
        // danger 0.5 ask for 120.
        reach.SetSpeed(m_pPlane->GetPlaneSpeed() + m_fDanger * m_Record.m_fMinSpeed);
        return &reach;
    }
    if (!m_pFollowed || m_pFollowed->IsDestroyed())
        return m_pThrottleAction;
    // Slows down behind a group member unless the query reports true; with no query set the check
    // is skipped altogether.
    if (m_EvadeQuery && !m_EvadeQuery() && IsMemberAhead())
    {
        reach.SetSpeed(m_Record.m_fMinSpeed);
        return &reach;
    }
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    OrvexVector3f v = GetFollowPoint() - own.m_vPosition;
    // Exactly on the follow point there is no direction to compare, so the plane's own nose stands
    // in and it counts as being on course.
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f)
        v = own.m_vForward;
    m_fFollowDistanceSquared = v.Dot(v);
    const float fMin = m_Record.m_fMinSpeed;
    const float fMax = m_Record.m_fMaxSpeed;
    if (!IsFollowedFlying() && m_fFollowDistanceSquared < 500.0f * 500.0f)
    {
        reach.SetSpeed((fMin + fMax) * 0.5f);
        return &reach;
    }
    m_fHeadingCosine = DirectionCosine(own.m_vForward, v);
    // A cosine of 0.9 is about 26 degrees. With the point further off the nose, or behind after an
    // overshoot, the plane slows to its minimum so that it can turn or be caught up.
    if (m_fHeadingCosine < 0.9f)
    {
        reach.SetSpeed(fMin);
        return &reach;
    }
    const float d = m_fFollowDistanceSquared;
    // The part of the leader's speed that counts along the line to the follow point, used as the
    // matching speed at the inner radius.
    const float L = GetFollowedSpeed() * m_fHeadingCosine;
    float fSpeed;
    if (d > m_fOuterSquared)
        fSpeed = fMax;
    else if (d < m_fInnerSquared)
        fSpeed = d / m_fInnerSquared * (L - fMin) + fMin;
    else if (m_fOuterSquared > m_fInnerSquared)
    {
        // j runs from -1 at the inner radius to 0 at the outer, so the speed meets L at one end
        // and the maximum at the other without a jump. The eighth power makes it climb early: at j
        // = -0.5 it is already over 99 percent of the way to the maximum.
        const float j = (d - m_fInnerSquared) / (m_fOuterSquared - m_fInnerSquared) - 1.0f;
        const float j2 = j * j;
        const float j4 = j2 * j2;
        fSpeed = (1.0f - j4 * j4) * (fMax - L) + L;
    }
    else
        fSpeed = fMax; // equal radii: the ramp has no width, d sits on the outer radius
    reach.SetSpeed(fSpeed);
    return &reach;
}
