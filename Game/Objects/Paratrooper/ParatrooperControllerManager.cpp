#include "Game/Objects/Paratrooper/ParatrooperControllerManager.h"

#include "Game/Objects/Paratrooper/Paratrooper.h"

#include <algorithm>

void CParatrooperControllerManager::SetKeys(int iIndex, bool bLower, bool bRaise)
{
    if (iIndex < 0 || iIndex >= STEERING_VALUES)
        return;
    m_abLower[iIndex] = bLower;
    m_abRaise[iIndex] = bRaise;
}

void CParatrooperControllerManager::Update(float fDt)
{
    if (m_iControllerType != CONTROLLER_PC)
        return;
    for (int i = 0; i < STEERING_VALUES; ++i)
    {
        float fValue = m_pOwner->GetSteering(i);
        if (m_abLower[i] != m_abRaise[i])
            fValue += (m_abRaise[i] ? KEY_RATE : -KEY_RATE) * fDt;
        else
            fValue *= 1.0f - DECAY_RATE * fDt;
        m_pOwner->SetSteering(i, std::clamp(fValue, -1.0f, 1.0f));
    }
}
