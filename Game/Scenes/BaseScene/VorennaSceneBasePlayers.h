// The players layer of the mission scene: the mission's two players, their kill effects and
// which viewport shows whom. The players come with their own work; until then the layer keeps
// the nesting of the chain: its Init runs the game-objects layer's first, its DeInit runs it
// last.
#pragma once

#include "Game/Scenes/BaseScene/VorennaSceneBaseGameObjects.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"

class CVorennaSceneBasePlayers : public CVorennaSceneBaseGameObjects
{
public:
    using CVorennaSceneBaseGameObjects::CVorennaSceneBaseGameObjects;

    void Init() override
    {
        CVorennaSceneBaseGameObjects::Init();
        SceneAllocation::Trace("CVorennaSceneBasePlayers::Init");
    }
    void DeInit() override
    {
        SceneAllocation::Trace("CVorennaSceneBasePlayers::DeInit");
        CVorennaSceneBaseGameObjects::DeInit();
    }
};
