/*
 * Tests of distance between objects, group members, players' planes and fixed points, made by
 * polling positions at every check. The goals compare squared values, so no square root is taken,
 * and the group goals stop at the first member or pair that qualifies. A missing or freed subject
 * finishes the goal, whereas a subject that merely fails the test leaves it waiting for the next
 * check.
 */
#include "Game/GoalManager/DistanceGoals.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"

namespace
{
// A member of the group that is there and alive, or null.
CInteractiveObject* LivingMember(const IInteractiveObjectsGroup& group, int i)
{
    CInteractiveObject* pMember = group.GetObject(i);
    // A slot may be null, so the pointer is tested before the object is asked whether it is
    // destroyed.
    return pMember && !pMember->IsDestroyed() ? pMember : nullptr;
}

float SquaredDistanceToPoint(const OrvexVector3f& vPosition, const OrvexVector3f& vPoint)
{
    return GoalSquaredDistance(vPosition, vPoint, true);
}
} // namespace

float GoalSquaredDistance(const OrvexVector3f& vA, const OrvexVector3f& vB, bool b3D)
{
    const float dx = vA.x - vB.x;
    const float dy = vA.y - vB.y;
    const float dz = vA.z - vB.z;
    // For (0, 0, 0) and (3, 4, 12) this gives 169 with b3D and 25 without it, that is distances of
    // 13 and 5.
    return b3D ? dx * dx + dy * dy + dz * dz : dx * dx + dy * dy;
}

void CDistanceGoal::Check(float)
{
    const CInteractiveObject* pA = m_A.Get();
    const CInteractiveObject* pB = m_B.Get();
    if (!pA || !pB)
    {
        SetFinished(true);
        return;
    }
    // A destroyed object that has not been freed keeps the goal waiting; it is finished only once
    // the watched pointer turns null.
    if (pA->IsDestroyed() || pB->IsDestroyed())
        return;
    // A distance of 5 is held as 25: a squared gap of 24 fires and one of exactly 25 does not. A
    // distance of 0 can never fire, as no square is below 0.
    if (m_fSquaredDistance > GoalSquaredDistance(pA->GetGlobalPosition(), pB->GetGlobalPosition(), m_b3D))
        SetState(true);
}

void CDistanceGOGoal::Check(float)
{
    const CInteractiveObject* pObject = m_Object.Get();
    if (!pObject || !m_pGroup)
    {
        SetFinished(true);
        return;
    }
    if (pObject->IsDestroyed())
        return;
    const OrvexVector3f& vPosition = pObject->GetGlobalPosition();
    // The count is read at each check, so later changes to the group are seen; an empty group just
    // leaves the goal waiting.
    for (int i = 0; i < m_pGroup->GetObjectCount(); ++i)
    {
        const CInteractiveObject* pMember = LivingMember(*m_pGroup, i);
        if (pMember && m_fSquaredDistance > GoalSquaredDistance(vPosition, pMember->GetGlobalPosition(), m_b3D))
        {
            SetState(true);
            return;
        }
    }
}

void CDistanceGGGoal::Check(float)
{
    if (!m_pA || !m_pB)
    {
        SetFinished(true);
        return;
    }
    for (int i = 0; i < m_pA->GetObjectCount(); ++i)
    {
        const CInteractiveObject* pA = LivingMember(*m_pA, i);
        if (!pA)
            continue;
        // Up to every pair is measured at each check: groups of 10 and 20 living members cost 200
        // tests while none is close enough.
        for (int j = 0; j < m_pB->GetObjectCount(); ++j)
        {
            const CInteractiveObject* pB = LivingMember(*m_pB, j);
            if (pB && m_fSquaredDistance > GoalSquaredDistance(pA->GetGlobalPosition(), pB->GetGlobalPosition(), m_b3D))
            {
                SetState(true);
                return;
            }
        }
    }
}

void CPlayersDistanceGoal::Check(float)
{
    const CInteractiveObject* pObject = m_Object.Get();
    if (!pObject)
    {
        SetFinished(true);
        return;
    }
    if (pObject->IsDestroyed())
        return;
    IGlobalAccess* pMission = GetGlobalAccess();
    IObjectAccess* pObjects = pMission ? pMission->GetObjectAccess() : nullptr;
    // Without a running mission or its objects the goal waits instead of finishing, since they are
    // looked up again at the next check.
    if (!pObjects)
        return;
    for (int32_t iPlayer = 0; iPlayer < 2; ++iPlayer)
    {
        const CPlayer* pPlayer = pObjects->GetPlayer(iPlayer);
        const CBasePlane* pPlane = pPlayer ? pPlayer->GetPlane() : nullptr;
        // A player without a plane is skipped, so the other player can still meet the goal.
        if (pPlane &&
            m_fSquaredDistance > GoalSquaredDistance(pObject->GetGlobalPosition(), pPlane->GetGlobalPosition(), m_b3D))
        {
            SetState(true);
            return;
        }
    }
}

void CLeaveAreaGoal::Check(float)
{
    const CInteractiveObject* pA = m_A.Get();
    const CInteractiveObject* pB = m_B.Get();
    if (!pA || !pB)
    {
        SetFinished(true);
        return;
    }
    // At a distance of 5 a squared gap of exactly 25 fires here, unlike in the closer-than goals;
    // a distance of 0 fires at the first check.
    if (GoalSquaredDistance(pA->GetGlobalPosition(), pB->GetGlobalPosition(), m_b3D) >= m_fSquaredDistance)
        SetState(true);
}

void CPositionGoal::Check(float)
{
    const CInteractiveObject* pObject = m_Object.Get();
    if (!pObject)
    {
        SetFinished(true);
        return;
    }
    // The radius is squared at the check, so a negative radius acts like the same positive one.
    if (m_fRadius * m_fRadius > SquaredDistanceToPoint(pObject->GetGlobalPosition(), m_vPoint))
        SetState(true);
}

void CPositionGroupGoal::Check(float)
{
    if (!m_pGroup)
    {
        SetFinished(true);
        return;
    }
    const float fRadiusSquared = m_fRadius * m_fRadius;
    for (int i = 0; i < m_pGroup->GetObjectCount(); ++i)
    {
        const CInteractiveObject* pMember = m_pGroup->GetObject(i);
        if (pMember && fRadiusSquared > SquaredDistanceToPoint(pMember->GetPosition(), m_vPoint))
        {
            SetState(true);
            return;
        }
    }
}
