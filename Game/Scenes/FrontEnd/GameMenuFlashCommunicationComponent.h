// The in-mission menu movie's questions about the running mission: its objectives and their
// states, the game type, the campaign of the current scene and whether a checkpoint can be
// resumed. The objective queries take a kind (0 the primary objectives, any other value the
// secondary ones) and answer the running mission's names, or their states (0 open, 1
// accomplished, 2 failed), in list order; an empty list, and every list outside a mission,
// answers nothing (undefined to the movie).
#pragma once

#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"

class CGameMenuFlashCommunicationComponent : public CBaseFlashCommunicationComponent
{
public:
    static constexpr int32_t FUNCTIONS = 5;

    explicit CGameMenuFlashCommunicationComponent(CVectorAnimation* pMovie);

    virtual void OnGetObjectivesIds(CVectorAnimationArgs* pArgs);
    virtual void OnGetObjectivesStates(CVectorAnimationArgs* pArgs);
    virtual void OnGetGameType(CVectorAnimationArgs* pArgs);
    // The campaign of the current scene (its theatre, GetSceneTheatre; -1 outside a campaign).
    virtual void OnGetCampaignId(CVectorAnimationArgs* pArgs);
    virtual void OnGetCheckpointAvailable(CVectorAnimationArgs* pArgs);
};
