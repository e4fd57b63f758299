#include "Game/VNManagers/GroupParticleLimiter/GroupParticleLimiter.h"

#include "Game/Objects/InteractiveObjectsGroup.h"

void CGroupParticleLimiter::AddGroupLimit(IInteractiveObjectsGroup* pGroup, int32_t iLimit)
{
    if (!pGroup)
        return;
    SGroupLimit& record = m_Limits[pGroup->GetName() ? pGroup->GetName() : ""];
    record.m_iLimit = iLimit;
    record.m_pGroup = pGroup;
}

const CGroupParticleLimiter::SGroupLimit* CGroupParticleLimiter::GetGroupLimit(const char* szGroup) const
{
    const auto it = m_Limits.find(szGroup ? szGroup : "");
    return it == m_Limits.end() ? nullptr : &it->second;
}
