#include "Game/VNManagers/DirtManager/DirtManager.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>

namespace
{
// s, the lifetimes of the other kinds: earth 5, oil about 5, a mosquito 10.
constexpr float DIRT_OTHER_LIFETIMES[EDT_COUNT] = {CDirtManager::DROP_LIFETIME, 5.0f, 5.0f, 10.0f};
} // namespace

CDirtManager::CDirtManager(CPlayerVNCameraManager* pCameraManager, int32_t iScreen)
    : m_pCameraManager(pCameraManager), m_iScreen(iScreen)
{
}

CDirtManager::~CDirtManager()
{
    Release();
}

void CDirtManager::AddDirt(EDirtType eType)
{
    if (eType < 0 || eType >= EDT_COUNT)
    {
        ORVEX_REPORT("CDirtManager::AddDirt", "CDirtManager::AddDirt - Unknown dirt type !!!");
        return;
    }
    if (eType == EDT_OIL && m_bEnabled)
        return;
    const int iLimit = eType == EDT_DROP ? MAX_DROPS : 1;
    if (GetActiveCount(eType) >= iLimit)
        return;
    m_Active.push_back({eType, DIRT_OTHER_LIFETIMES[eType]});
    ++m_aiStarted[eType];
}

void CDirtManager::Update(float fDt)
{
    for (SDirt& dirt : m_Active)
        dirt.m_fRemaining -= fDt;
    m_Active.erase(std::remove_if(m_Active.begin(), m_Active.end(), [](const SDirt& d) { return d.m_fRemaining <= 0.0f; }),
                   m_Active.end());
}

void CDirtManager::Release()
{
    m_Active.clear();
}

void CDirtManager::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    if (!bEnabled)
        Release();
}

int CDirtManager::GetActiveCount(EDirtType eType) const
{
    return static_cast<int>(std::count_if(m_Active.begin(), m_Active.end(), [eType](const SDirt& d) { return d.m_eType == eType; }));
}

int CDirtManager::GetStartedCount(EDirtType eType) const
{
    return eType >= 0 && eType < EDT_COUNT ? m_aiStarted[eType] : 0;
}
