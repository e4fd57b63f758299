#include "Game/Controllers/AI/AIPlaneController.h"

#include "Game/Objects/InteractiveObject.h"

void CAIPlaneController::SetPilotSkill(const SPilotSkillDesc* pSkill)
{
    if (!pSkill)
        return;
    m_Skill = *pSkill;
    m_bHasSkill = true;
}

void CAIPlaneController::SetKeepClose(CInteractiveObject* pTarget, float fStartDistance, float fStopDistance)
{
    ++m_iKeepCloseCalls;
    if (!pTarget || pTarget == m_pOwnPlane)
    {
        m_pLeashObject = nullptr;
        return;
    }
    m_pLeashObject = pTarget;
    m_fLeashStart = fStartDistance * fStartDistance;
    m_fLeashStop = fStopDistance * fStopDistance;
}

void CAIPlaneController::StartEnforcedPath(CEntity3D* /*pPath*/, float /*fValue*/)
{
    m_bEvading = false;
    m_bEnforcedPath = true;
}

void CAIPlaneController::SetFollowGroupOrders(bool bFollow)
{
    if (bFollow == m_bFollowGroupOrders || m_iOrderType == EPOT_TAKEOFF)
        return;
    m_bFollowGroupOrders = bFollow;
}

void CAIPlaneController::SetConflictSide(const SAIPlaneArea& area)
{
    m_SideArea = area;
    ++m_iSideBindings;
}

CInteractiveObject* CAIPlaneController::GetAliveTarget() const
{
    return (m_pAttackTarget && !m_pAttackTarget->IsDestroyed()) ? m_pAttackTarget : nullptr;
}
