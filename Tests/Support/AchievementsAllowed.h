// While it lives, player 0's last storage operation allows achievements, as a profile loaded
// or created at start-up leaves it; the status before comes back afterwards.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"

class CAchievementsAllowed
{
public:
    CAchievementsAllowed()
    {
        if (CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData())
        {
            m_Saved = pProfiles->GetLastStorageStatus(0);
            CProfileData::SStorageOperationStatus status = m_Saved;
            status.m_bAchievementsAllowed = 1;
            pProfiles->SetLastStorageStatus(0, status);
        }
    }
    ~CAchievementsAllowed()
    {
        if (CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData())
            pProfiles->SetLastStorageStatus(0, m_Saved);
    }
    CAchievementsAllowed(const CAchievementsAllowed&) = delete;
    CAchievementsAllowed& operator=(const CAchievementsAllowed&) = delete;

private:
    CProfileData::SStorageOperationStatus m_Saved;
};
