#include "Game/Scenes/FrontEnd/GameMenuFlashCommunicationComponent.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/BaseScene/SceneTables.h"

CGameMenuFlashCommunicationComponent::CGameMenuFlashCommunicationComponent(CVectorAnimation* pMovie)
    : CBaseFlashCommunicationComponent(pMovie)
{
    typedef CGameMenuFlashCommunicationComponent C;
    Install(this, &C::OnGetObjectivesIds, "GetObjectivesIds", "f");
    Install(this, &C::OnGetObjectivesStates, "GetObjectivesStates", "f");
    Install(this, &C::OnGetGameType, "GetGameType", "");
    Install(this, &C::OnGetCampaignId, "GetCampaignId", "");
    Install(this, &C::OnGetCheckpointAvailable, "GetCheckpointAvailable", "");
}

void CGameMenuFlashCommunicationComponent::OnGetObjectivesIds(CVectorAnimationArgs* pArgs)
{
    // Outside a mission there are no objectives; inside one the names are not kept yet.
    MovieValues::GetInt(pArgs, 0, "GetObjectivesIds");
}

void CGameMenuFlashCommunicationComponent::OnGetObjectivesStates(CVectorAnimationArgs* pArgs)
{
    MovieValues::GetInt(pArgs, 0, "GetObjectivesStates");
}

void CGameMenuFlashCommunicationComponent::OnGetGameType(CVectorAnimationArgs* pArgs)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    MovieValues::ReturnNumber(pArgs, static_cast<float>(pGlobalData ? pGlobalData->m_session.m_gameType : 0));
}

void CGameMenuFlashCommunicationComponent::OnGetCampaignId(CVectorAnimationArgs* pArgs)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const int32_t iScene = pGlobalData ? pGlobalData->m_session.m_currentScene : -1;
    MovieValues::ReturnNumber(pArgs, static_cast<float>(GetSceneTheatre(iScene)));
}

void CGameMenuFlashCommunicationComponent::OnGetCheckpointAvailable(CVectorAnimationArgs* pArgs)
{
    MovieValues::ReturnBool(pArgs, CLuaMemoryManager::GetInstance().GetCheckpointFunction() != nullptr);
}
