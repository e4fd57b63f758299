// Flat ground for the tests that fly, drop or trace over terrain: a flat terrain at a height over
// the square -fHalfSize .. fHalfSize on both axes (2 x 2 sectors), its collision body in the
// terrain group, the collision tracers and, unless the test has its own, the physics; made by the
// constructor and taken down in reverse by the destructor.
#pragma once

#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/Vision/Terrain/VisTerrain.h"

#include <memory>

namespace TracerTest
{
class CFlatGroundTestWorld
{
public:
    // Whether the world makes the physics the terrain body lives in, or the test already has it.
    enum class EPhysics
    {
        OWN,
        TESTS
    };

    explicit CFlatGroundTestWorld(float fHalfSize, float fHeight = 0.0f, EPhysics physics = EPhysics::OWN)
    {
        if (physics == EPhysics::OWN)
            m_spPhysics = std::make_unique<CVNPhysXManager>();
        VTerrainConfig config;
        config.m_afOrigin[0] = -fHalfSize;
        config.m_afOrigin[1] = -fHalfSize;
        config.m_afOrigin[2] = fHeight;
        config.m_fSectorSize = fHalfSize;
        config.m_iSectorsX = 2;
        config.m_iSectorsY = 2;
        config.m_iSamplesPerSector = 5;
        VTerrainManager::CreateTerrain(config, &FlatHeight, nullptr);
        m_spTerrain = std::make_unique<CPhysXTerrainCollisionalObject>();
        m_spTerrain->SetGroup(0x2);
        CCollisionTracers::Create();
    }
    ~CFlatGroundTestWorld()
    {
        CCollisionTracers::Destroy();
        m_spTerrain.reset();
        m_spPhysics.reset();
        VTerrainManager::RemoveAllSectors();
    }
    CFlatGroundTestWorld(const CFlatGroundTestWorld&) = delete;
    CFlatGroundTestWorld& operator=(const CFlatGroundTestWorld&) = delete;

    // The terrain's collision body.
    CPhysXTerrainCollisionalObject* Terrain() const { return m_spTerrain.get(); }

private:
    // The height samples above the terrain's own height.
    static float FlatHeight(float, float, void*) { return 0.0f; }

    std::unique_ptr<CVNPhysXManager> m_spPhysics;
    std::unique_ptr<CPhysXTerrainCollisionalObject> m_spTerrain;
};
} // namespace TracerTest
