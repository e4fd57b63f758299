// What the scene manager needs of the 3D engine: the visibility collectors the 3D objects'
// was-visible test reads (through the frame's 3D-objects interface, when the engine layer's
// plug-in has registered it) and the purge of the resources nothing references any more after
// a scene is released. The engine object installs the one instance in its scene manager.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"

class CSceneManagerEngineServicesImpl : public ISceneManagerEngineServices
{
public:
    // The one instance of the process.
    static CSceneManagerEngineServicesImpl& Get();

    void RefreshVisibilityCollectors() override;
    // Asks every resource manager of the 3D engine to let go of the resources that only it
    // holds; returns how many went.
    int PurgeUnusedResources() override;
};
