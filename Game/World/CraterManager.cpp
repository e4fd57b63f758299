#include "Game/World/CraterManager.h"

void CCraterManager::AddCrater(const OrvexVector3f& vPosition)
{
    ++m_iCratersMade;
    if (static_cast<int>(m_Craters.size()) < MAX_CRATERS)
    {
        m_Craters.push_back(vPosition);
        return;
    }
    m_Craters[static_cast<size_t>(m_iOldest)] = vPosition;
    m_iOldest = (m_iOldest + 1) % MAX_CRATERS;
}

const OrvexVector3f* CCraterManager::GetCrater(int iIndex) const
{
    const int iCount = GetCraterCount();
    if (iIndex < 0 || iIndex >= iCount)
        return nullptr;
    return &m_Craters[static_cast<size_t>((m_iOldest + iIndex) % iCount)];
}
