// The collision tracers against the physics queries they wrap: a world trace of terrain,
// static meshes and water should cost about its three queries, a height above the ground its
// terrain height and one water ray, with nothing allocated by the tracers themselves.
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Terrain/VisTerrain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
float TracerBenchHeight(float fX, float fY, void*) { return 0.01f * fX + 0.02f * fY; }

// A 4 x 4 sector terrain, a water and the tracers, for the whole program.
struct STracerBenchWorld
{
    STracerBenchWorld()
    {
        m_pManager = std::make_unique<CVNPhysXManager>();
        VTerrainConfig config;
        config.m_afOrigin[0] = -2000.0f;
        config.m_afOrigin[1] = -2000.0f;
        config.m_afOrigin[2] = 0.0f;
        config.m_fSectorSize = 1000.0f;
        config.m_iSectorsX = 4;
        config.m_iSectorsY = 4;
        config.m_iSamplesPerSector = 33;
        VTerrainManager::CreateTerrain(config, &TracerBenchHeight, nullptr);
        m_pTerrain = std::make_unique<CPhysXTerrainCollisionalObject>();
        m_pTerrain->SetGroup(0x2);
        const float afPosition[3] = {0.0f, 0.0f, 30.0f};
        VisMirrorManager_cl::CreatePlanarWater(afPosition, 800.0f, 800.0f);
        m_pWater = std::make_unique<CPhysXWaterCollisionalObject>();
        m_pWater->SetGroup(0x4);
        CCollisionTracers::Create();
    }
    std::unique_ptr<CVNPhysXManager> m_pManager;
    std::unique_ptr<CPhysXTerrainCollisionalObject> m_pTerrain;
    std::unique_ptr<CPhysXWaterCollisionalObject> m_pWater;
};

STracerBenchWorld& TracerBenchWorld()
{
    static STracerBenchWorld s_World;
    return s_World;
}

SRay TracerBenchRay(int i)
{
    SRay ray;
    ray.m_vOrigin = OrvexVector3f(static_cast<float>(i % 1000) - 500.0f, static_cast<float>(i % 777) - 388.0f, 200.0f);
    ray.m_vDirection = OrvexVector3f(0.6f, 0.0f, -0.8f);
    return ray;
}

void BM_TerrainRaycastAlone(benchmark::State& state)
{
    TracerBenchWorld();
    int i = 0;
    for (auto _ : state)
    {
        const SRay ray = TracerBenchRay(i++);
        OrvexVector3f vNormal, vPoint;
        float fDistance = 0.0f;
        benchmark::DoNotOptimize(RaycastTerrain(ray.m_vOrigin, ray.m_vDirection, 1000.0f, vNormal, vPoint, fDistance));
    }
}
BENCHMARK(BM_TerrainRaycastAlone);

void BM_WorldTraceOfTerrainStaticMeshesAndWater(benchmark::State& state)
{
    TracerBenchWorld();
    int i = 0;
    for (auto _ : state)
    {
        SWorldTraceResult result;
        benchmark::DoNotOptimize(TraceRayAgainstWorld(TracerBenchRay(i++), 1000.0f, result, true, true, true));
    }
}
BENCHMARK(BM_WorldTraceOfTerrainStaticMeshesAndWater);

void BM_HeightAboveGround(benchmark::State& state)
{
    TracerBenchWorld();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetHeightAboveGroundValue(TracerBenchRay(i++).m_vOrigin));
}
BENCHMARK(BM_HeightAboveGround);
} // namespace

BENCHMARK_MAIN();
