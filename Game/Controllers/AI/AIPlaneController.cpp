#include "Game/Controllers/AI/AIPlaneController.h"

#include "Game/Objects/InteractiveObject.h"

const char* CAIPlaneController::GetOrderTypeName(int32_t iType)
{
    switch (iType)
    {
    case EPOT_KEEP_ALIVE: return "KEEP_ALIVE";
    case EPOT_ATTACK: return "ATTACK";
    case EPOT_KILL: return "KILL";
    case EPOT_FOLLOW: return "FOLLOW";
    case EPOT_FLYTO: return "FLYTO";
    case EPOT_KEEP_CLOSE: return "KEEP_CLOSE";
    case EPOT_GROUNDATTACK: return "GROUNDATTACK";
    case EPOT_EVADE: return "EVADE";
    case EPOT_LAND: return "LAND";
    case EPOT_TAKEOFF: return "TAKEOFF";
    case EPOT_BOMBING_RUN: return "BOMBING_RUN";
    case EPOT_KAMIKAZE: return "KAMIKAZE";
    case EPOT_GROUND_KAMIKAZE: return "GROUND_KAMIKAZE";
    case EPOT_FOLLOW_PATH: return "FOLLOW_PATH";
    case EPOT_GROUND_KILL: return "GROUND_KILL";
    case EPOT_AVOID: return "AVOID";
    case EPOT_FLYING_ATTACK: return "FLYING_ATTACK";
    case EPOT_ROUND_ATTACK: return "ROUND_ATTACK";
    case EPOT_RACE_FLY_TO: return "RACE_FLY_TO";
    case EPOT_ACE_ATTACK: return "ACE_ATTACK";
    case EPOT_FORCE_PATH: return "FORCE_PATH";
    case EPOT_IMMELMANN: return "IMMELMANN";
    default: return "UNKNOWN";
    }
}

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
