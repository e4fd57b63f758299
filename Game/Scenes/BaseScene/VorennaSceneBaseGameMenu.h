// The pause-menu layer of the mission scene: the in-game menu. The menu comes with the front
// end; until then the layer keeps the nesting of the chain: the players layer's Init first,
// its DeInit last.
#pragma once

#include "Game/Scenes/BaseScene/VorennaSceneBaseObjectAccess.h"

class CVorennaSceneBaseGameMenu : public CVorennaSceneBaseObjectAccess
{
public:
    using CVorennaSceneBaseObjectAccess::CVorennaSceneBaseObjectAccess;

    void Init() override
    {
        CVorennaSceneBaseObjectAccess::Init();
        SceneAllocation::Trace("CVorennaSceneBaseGameMenu::Init");
    }
    void DeInit() override
    {
        SceneAllocation::Trace("CVorennaSceneBaseGameMenu::DeInit");
        CVorennaSceneBaseObjectAccess::DeInit();
    }
};
