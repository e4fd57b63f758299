#include "Game/VNManagers/TrophyManager/TrophyManager.h"

#include "Game/GlobalData/GlobalData.h"

CTrophyManager::CTrophyManager(int32_t iPlayer, int32_t iGameType, int32_t iMenuMode)
    : m_iPlayer(iPlayer), m_iGameType(iGameType), m_iMenuMode(iMenuMode)
{
}

void CTrophyManager::Start()
{
    m_bStarted = true;
    ++m_iStarts;
}

void CTrophyManager::Stop()
{
    if (!m_bStarted)
        return;
    m_bStarted = false;
    ++m_iStops;
}

void CTrophyManager::CheckEndGame() { ++m_iEndGameChecks; }

int32_t CTrophyManager::GetSessionGameType()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_gameType : 0;
}
