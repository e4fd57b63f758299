/*
 * Writes the scene's flags into the session and one presence value into the profile of each
 * player; without the global data or its profiles, the calls do nothing.
 */
#include "Game/Scenes/QuickPlay/QuickPlaySession.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/QuickPlay/SkyduelSingle.h"

void QuickPlaySetGameType(int32_t iFlags)
{
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        pGlobalData->m_session.m_gameType = iFlags;
}

void QuickPlaySetPresence(int32_t iPlayers)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    if (!pProfiles)
        return;
    // A count of 2 sets profiles 0 and 1.
    for (int32_t i = 0; i < iPlayers; ++i)
        pProfiles->SetPresence(CSkyduelSingle::QUICK_PLAY_PRESENCE, i);
}
