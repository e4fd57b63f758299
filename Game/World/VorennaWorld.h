// The game world of one mission or quick-play match: the mission scene constructs it with the
// scene file name (for example "Britain_MS_00.vscene") while the loading curtain covers the
// screen, updates it every frame, has it aim the sun and weather at each rendered view and
// deletes it when the scene ends. For now the constructor loads the engine scene file only;
// the world's own objects (trail pools, physics, weather, static collision) join it here.
#pragma once

#include "OrvexEngine/Interface/Objects/World.h"

#include <cstdint>

class CVNPhysXManager;
class CPath3D;
class IAirport;

class CVorennaWorld : public CWorld
{
public:
    // The load sequence: the engine scene file is loaded through the engine-layer world.
    explicit CVorennaWorld(const char* szSceneFileName);
    ~CVorennaWorld() override;

    // Removes the game objects of the scene file, then unloads the engine scene.
    void UnloadScene() override;

    // Once per frame before the players and objects, when the session is not paused.
    void Update(float fDt);
    // Once per rendered view, with that view's screen index (1 for the first 3D view).
    void PreRenderUpdate(int32_t iScreenIndex);

    CVNPhysXManager* GetPhysXManager() const { return m_pPhysXManager; }

    int32_t GetPathCount() const { return 0; }
    CPath3D* GetPath(int32_t /*iIndex*/) const { return nullptr; }
    int32_t GetAirportCount() const { return 0; }
    IAirport* GetAirport(int32_t /*iIndex*/) const { return nullptr; }

private:
    CVNPhysXManager* m_pPhysXManager = nullptr;
    bool m_bSceneUnloaded = false;
};
