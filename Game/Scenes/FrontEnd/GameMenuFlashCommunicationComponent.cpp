/*
 * Answers a menu movie's questions about the running game from live state. The constructor ties
 * each handler to a movie function name; when the movie calls one, the handler reads the mission
 * objectives, the session data or the Lua memory manager at that moment and hands the result back
 * through MovieValues. Nothing is cached here, so two calls can differ as the mission moves on.
 * Both objective handlers pick their list through the same helper, which keeps names and states
 * matched by position.
 */
#include "Game/Scenes/FrontEnd/GameMenuFlashCommunicationComponent.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/SceneTables.h"
#include "Game/VNManagers/MissionObjectivesManager/MissionObjectivesManager.h"

#include <vector>

namespace
{
// The running mission's primary objectives for kind 0, its secondary ones for any other kind;
// null outside a mission.
const std::vector<SMissionObjective>* SelectedObjectives(const CVectorAnimationArgs* pArgs, const char* szFunction)
{
    const int32_t iKind = MovieValues::GetInt(pArgs, 0, szFunction);
    IGlobalAccess* pAccess = GetGlobalAccess();
    const CMissionObjectivesManager* pObjectives = pAccess ? pAccess->GetMissionObjectivesManager() : nullptr;
    if (!pObjectives)
        return nullptr;
    // This is the address of the manager's own list, not a copy, so callers use it within the one
    // movie call and don't keep it.
    return iKind == 0 ? &pObjectives->GetPrimaryObjectives() : &pObjectives->GetSecondaryObjectives();
}
} // namespace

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
    // An empty list (and every list outside a mission) answers nothing.
    const std::vector<SMissionObjective>* pList = SelectedObjectives(pArgs, "GetObjectivesIds");
    if (!pList || pList->empty())
        return;
    CVectorAnimationRegisterParameter names;
    for (const SMissionObjective& objective : *pList)
        MovieValues::AddString(names, objective.m_sName.AsChar());
    MovieValues::ReturnArray(pArgs, names);
}

void CGameMenuFlashCommunicationComponent::OnGetObjectivesStates(CVectorAnimationArgs* pArgs)
{
    // Walks the same list in the same order as OnGetObjectivesIds, so entry i here is the state of
    // name i there, provided the list hasn't changed between the two calls.
    const std::vector<SMissionObjective>* pList = SelectedObjectives(pArgs, "GetObjectivesStates");
    if (!pList || pList->empty())
        return;
    CVectorAnimationRegisterParameter states;
    // States travel as plain numbers: a list with an open, an accomplished and a failed objective
    // answers 0, 1, 2.
    for (const SMissionObjective& objective : *pList)
        MovieValues::AddNumber(states, static_cast<float>(objective.m_eState));
    MovieValues::ReturnArray(pArgs, states);
}

void CGameMenuFlashCommunicationComponent::OnGetGameType(CVectorAnimationArgs* pArgs)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Without global data the answer is 0, which the movie can't tell from a real game type 0.
    MovieValues::ReturnNumber(pArgs, static_cast<float>(pGlobalData ? pGlobalData->m_session.m_gameType : 0));
}

void CGameMenuFlashCommunicationComponent::OnGetCampaignId(CVectorAnimationArgs* pArgs)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Without global data the lookup still runs, with -1 in place of a scene.
    const int32_t iScene = pGlobalData ? pGlobalData->m_session.m_currentScene : -1;
    MovieValues::ReturnNumber(pArgs, static_cast<float>(GetSceneTheatre(iScene)));
}

void CGameMenuFlashCommunicationComponent::OnGetCheckpointAvailable(CVectorAnimationArgs* pArgs)
{
    // A checkpoint counts as available while the Lua memory manager holds a checkpoint function;
    // it is only tested for presence here, not run.
    MovieValues::ReturnBool(pArgs, CLuaMemoryManager::GetInstance().GetCheckpointFunction() != nullptr);
}
