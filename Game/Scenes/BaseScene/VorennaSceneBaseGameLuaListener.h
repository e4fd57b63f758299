// The script-listener layer of the mission scene: what mission scripts ask of the mission.
// The operations come with the mission scripting; until then the layer keeps the nesting of
// the chain: its own registration, then the state layer's Init; the state layer's DeInit last.
#pragma once

#include "Game/Scenes/BaseScene/VorennaSceneBaseStateProcessing.h"

class CVorennaSceneBaseGameLuaListener : public CVorennaSceneBaseStateProcessing
{
public:
    using CVorennaSceneBaseStateProcessing::CVorennaSceneBaseStateProcessing;

    void Init() override
    {
        SceneAllocation::Trace("CVorennaSceneBaseGameLuaListener::Init");
        CVorennaSceneBaseStateProcessing::Init();
    }
    void DeInit() override
    {
        SceneAllocation::Trace("CVorennaSceneBaseGameLuaListener::DeInit");
        CVorennaSceneBaseStateProcessing::DeInit();
    }
};
