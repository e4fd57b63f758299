#include "Game/World/VorennaWorld.h"

CVorennaWorld::CVorennaWorld(const char* szSceneFileName)
{
    LoadScene(szSceneFileName, 0);
}

CVorennaWorld::~CVorennaWorld()
{
    UnloadScene();
}

void CVorennaWorld::UnloadScene()
{
    // The destructor unloads too; a scene already unloaded by its mission is unloaded once.
    if (m_bSceneUnloaded)
        return;
    m_bSceneUnloaded = true;
    CWorld::UnloadScene();
}

void CVorennaWorld::Update(float /*fDt*/)
{
}

void CVorennaWorld::PreRenderUpdate(int32_t /*iScreenIndex*/)
{
}
