#include "Game/VNManagers/Leaderboards/LeaderboardsInterface.h"

CLeaderboardsInterface* CLeaderboardsInterface::GetInstance()
{
    static CLeaderboardsInterface s_instance;
    return &s_instance;
}

bool CLeaderboardsInterface::IsAvailable(int32_t /*iChannel*/) const { return m_bAvailable; }

void CLeaderboardsInterface::Write(int32_t iScore, int32_t iFlyTime, int32_t iChannel)
{
    ++m_iWrites;
    m_LastWrite.m_iScore = iScore;
    m_LastWrite.m_iFlyTime = iFlyTime;
    m_LastWrite.m_iChannel = iChannel;
}

void CLeaderboardsInterface::ClearWrites()
{
    m_iWrites = 0;
    m_LastWrite = SWrite();
}
