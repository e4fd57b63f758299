#include "Game/VNManagers/MissionObjectivesManager/MissionObjectivesManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
bool ObjectivesManagerCheck(int32_t iObjective, const char* szMethod)
{
    if (iObjective >= 0 && iObjective < CMissionObjectivesManager::OBJECTIVES)
        return true;
    ORVEX_REPORT(szMethod, "There is no objective %d !", iObjective);
    return false;
}
} // namespace

void CMissionObjectivesManager::ClearMissionObjectiveNames()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData)
        return;
    for (int i = 0; i < OBJECTIVES; ++i)
    {
        pGlobalData->m_session.m_primaryObjectives[i] = OrvexString();
        pGlobalData->m_session.m_secondaryObjectives[i] = OrvexString();
    }
}

CMissionObjectivesManager::CMissionObjectivesManager()
{
    for (int i = 0; i < OBJECTIVES; ++i)
    {
        m_aiPrimary[i] = OBJECTIVE_NONE;
        m_aiSecondary[i] = OBJECTIVE_NONE;
    }
}

int32_t CMissionObjectivesManager::GetPrimaryObjectiveState(int32_t iObjective) const
{
    return ObjectivesManagerCheck(iObjective, "CMissionObjectivesManager::GetPrimaryObjectiveState") ? m_aiPrimary[iObjective]
                                                                                                    : OBJECTIVE_NONE;
}

int32_t CMissionObjectivesManager::GetSecondaryObjectiveState(int32_t iObjective) const
{
    return ObjectivesManagerCheck(iObjective, "CMissionObjectivesManager::GetSecondaryObjectiveState")
               ? m_aiSecondary[iObjective]
               : OBJECTIVE_NONE;
}

void CMissionObjectivesManager::SetPrimaryObjectiveState(int32_t iObjective, int32_t iState)
{
    if (ObjectivesManagerCheck(iObjective, "CMissionObjectivesManager::SetPrimaryObjectiveState"))
        m_aiPrimary[iObjective] = iState;
}

void CMissionObjectivesManager::SetSecondaryObjectiveState(int32_t iObjective, int32_t iState)
{
    if (ObjectivesManagerCheck(iObjective, "CMissionObjectivesManager::SetSecondaryObjectiveState"))
        m_aiSecondary[iObjective] = iState;
}

bool CMissionObjectivesManager::AreAllSecondaryObjectivesAccomplished() const
{
    bool bAny = false;
    for (int32_t iState : m_aiSecondary)
    {
        if (iState == OBJECTIVE_NONE)
            continue;
        if (iState != OBJECTIVE_ACCOMPLISHED)
            return false;
        bAny = true;
    }
    return bAny;
}
