// The collision tracers against the physics queries they wrap, in worlds of terrain, static
// meshes and water at three sizes (1: 4 x 4 terrain sectors, 16 static meshes, 1 water; 10 and
// 100: ten and a hundred times as many sectors, meshes and waters over a larger ground). Each
// iteration casts the same 256 rays, down and across the world, through each query on its own
// and through the tracers, timing each inside one run.
//
// Counters: trace/queries, a world trace of terrain, static meshes and water over its three
// queries alone (the terrain ray, the static meshes' closest ray, the water ray; goal: about 1);
// height/queries, a height above the ground over the terrain's height and one water ray (goal:
// about 1); allocations, what the tracers allocate themselves over all iterations (goal: 0);
// trace_hits, the rays a world trace finds something on (the same at every size: the world
// grows, the rays' share of hits does not).
#include "Bench/CountedAllocations.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Terrain/VisTerrain.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>


namespace
{
using Clock = std::chrono::steady_clock;

constexpr float TRACER_BENCH_SECTOR = 1000.0f; // m
constexpr int TRACER_BENCH_RAYS = 256;
constexpr float TRACER_BENCH_LENGTH = 1000.0f;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

float TracerBenchHeight(float fX, float fY, void*) { return 20.0f + 10.0f * std::sin(0.003f * fX) * std::cos(0.002f * fY); }

// A closed box of twelve triangles, fSize across and fHeight high, standing at the place.
void AddTracerBenchMesh(vPhysXModule& module, float fX, float fY, float fZ, float fSize, float fHeight)
{
    const float h = fSize * 0.5f;
    const std::vector<float> vPositions = {-h, -h, 0, h, -h, 0, h, h, 0, -h, h, 0,
                                           -h, -h, fHeight, h, -h, fHeight, h, h, fHeight, -h, h, fHeight};
    const std::vector<uint32_t> vIndices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                            1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    const float afTransform[16] = {1, 0, 0, fX, 0, 1, 0, fY, 0, 0, 1, fZ, 0, 0, 0, 1};
    module.AddStaticMeshPhysics(vPositions, vIndices, afTransform);
}

// A world of iScale times the first size: the terrain's side grows by the square root of the
// scale (4, 13 and 40 sectors), and so does the grid of static meshes (4 x 4 per 4 x 4 sectors)
// and the row of waters. Made for one benchmark and taken apart after it.
class CTracerBenchWorld
{
public:
    explicit CTracerBenchWorld(int iScale)
    {
        m_pManager = std::make_unique<CVNPhysXManager>();
        const int iSectors = static_cast<int>(std::lround(4.0 * std::sqrt(static_cast<double>(iScale))));
        m_fSide = static_cast<float>(iSectors) * TRACER_BENCH_SECTOR;
        VTerrainConfig config;
        config.m_afOrigin[0] = -m_fSide * 0.5f;
        config.m_afOrigin[1] = -m_fSide * 0.5f;
        config.m_afOrigin[2] = 0.0f;
        config.m_fSectorSize = TRACER_BENCH_SECTOR;
        config.m_iSectorsX = iSectors;
        config.m_iSectorsY = iSectors;
        config.m_iSamplesPerSector = 33;
        VTerrainManager::CreateTerrain(config, &TracerBenchHeight, nullptr);
        m_pTerrain = std::make_unique<CPhysXTerrainCollisionalObject>();
        m_pTerrain->SetGroup(0x2);
        // Meshes every 250 m, 40 m across and 60 high, on the ground.
        vPhysXModule* pModule = vPhysXModule::GetInstance();
        for (int i = 0; pModule && i < iSectors * 4; ++i)
            for (int j = 0; j < iSectors * 4; ++j)
            {
                const float fX = -m_fSide * 0.5f + (static_cast<float>(i) + 0.5f) * 250.0f;
                const float fY = -m_fSide * 0.5f + (static_cast<float>(j) + 0.5f) * 250.0f;
                AddTracerBenchMesh(*pModule, fX, fY, TracerBenchHeight(fX, fY, nullptr) - 5.0f, 40.0f, 60.0f);
            }
        m_pMeshes = std::make_unique<CPhysXStaticMeshCollisionalObject>();
        m_pMeshes->SetGroup(CStaticMeshTracer::STATIC_MESH_GROUPS);
        // Waters of 800 x 800 at height 30, along the diagonal.
        for (int i = 0; i < iScale; ++i)
        {
            const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(iScale) - 0.5f;
            const float afPosition[3] = {f * m_fSide * 0.9f, f * m_fSide * 0.9f, 30.0f};
            VisMirrorManager_cl::CreatePlanarWater(afPosition, 800.0f, 800.0f);
        }
        m_pWater = std::make_unique<CPhysXWaterCollisionalObject>();
        m_pWater->SetGroup(0x4);
        CCollisionTracers::Create();
        // The rays: from 200 m up, down at 53 degrees in eight headings, spread over the world.
        for (int i = 0; i < TRACER_BENCH_RAYS; ++i)
        {
            SRay ray;
            const float fU = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) - 0.5f;
            const float fV = std::fmod(static_cast<float>(i) * 0.381966f + 0.25f, 1.0f) - 0.5f;
            ray.m_vOrigin = OrvexVector3f(fU * m_fSide * 0.95f, fV * m_fSide * 0.95f, 200.0f);
            const float fHeading = static_cast<float>(i % 8) * 0.785398f;
            ray.m_vDirection = OrvexVector3f(0.6f * std::cos(fHeading), 0.6f * std::sin(fHeading), -0.8f);
            m_vRays.push_back(ray);
        }
    }
    ~CTracerBenchWorld()
    {
        CCollisionTracers::Destroy();
        m_pWater.reset();
        m_pMeshes.reset();
        m_pTerrain.reset();
        if (vPhysXModule* pModule = vPhysXModule::GetInstance())
            pModule->RemoveAllStaticMeshPhysics();
        m_pManager.reset();
        VTerrainManager::RemoveAllSectors();
        VisMirrorManager_cl::RemoveAllMirrors();
    }

    const std::vector<SRay>& GetRays() const { return m_vRays; }

private:
    std::unique_ptr<CVNPhysXManager> m_pManager;
    std::unique_ptr<CPhysXTerrainCollisionalObject> m_pTerrain;
    std::unique_ptr<CPhysXStaticMeshCollisionalObject> m_pMeshes;
    std::unique_ptr<CPhysXWaterCollisionalObject> m_pWater;
    float m_fSide = 0.0f;
    std::vector<SRay> m_vRays;
};

void TracersAgainstTheirQueries(benchmark::State& state)
{
    const CTracerBenchWorld world(static_cast<int>(state.range(0)));
    const std::vector<SRay>& vRays = world.GetRays();
    double fTrace = 0.0, fQueries = 0.0, fHeight = 0.0, fHeightQueries = 0.0;
    long long llAllocations = 0;
    int64_t iTraceHits = 0;
    for (auto _ : state)
    {
        // The three queries on their own.
        Clock::time_point start = Clock::now();
        for (const SRay& ray : vRays)
        {
            OrvexVector3f vNormal, vPoint;
            float fDistance = 0.0f;
            benchmark::DoNotOptimize(RaycastTerrain(ray.m_vOrigin, ray.m_vDirection, TRACER_BENCH_LENGTH, vNormal, vPoint, fDistance));
            benchmark::DoNotOptimize(PhysXRaycastClosest(ray.m_vOrigin, ray.m_vDirection, true, CStaticMeshTracer::STATIC_MESH_GROUPS,
                                                         TRACER_BENCH_LENGTH, vNormal, vPoint, fDistance));
            benchmark::DoNotOptimize(RaycastWater(ray.m_vOrigin, ray.m_vDirection, TRACER_BENCH_LENGTH, vNormal, vPoint, fDistance));
        }
        fQueries += Seconds(Clock::now() - start);

        // The world trace of the three.
        long long llBefore = BenchAllocations().load();
        start = Clock::now();
        for (const SRay& ray : vRays)
        {
            SWorldTraceResult result;
            const bool bHit = TraceRayAgainstWorld(ray, TRACER_BENCH_LENGTH, result, true, true, true);
            benchmark::DoNotOptimize(bHit);
            iTraceHits += bHit ? 1 : 0;
        }
        fTrace += Seconds(Clock::now() - start);
        llAllocations += BenchAllocations().load() - llBefore;

        // A height above the ground's two queries: the terrain's height and a water ray down.
        start = Clock::now();
        for (const SRay& ray : vRays)
        {
            float fTerrain = 0.0f;
            benchmark::DoNotOptimize(GetTerrainHeight(ray.m_vOrigin.x, ray.m_vOrigin.y, fTerrain));
            OrvexVector3f vNormal, vPoint;
            float fDistance = 0.0f;
            benchmark::DoNotOptimize(RaycastWater(OrvexVector3f(ray.m_vOrigin.x, ray.m_vOrigin.y, 1000.0f),
                                                  OrvexVector3f(0.0f, 0.0f, -1.0f), 3.4028235e38f, vNormal, vPoint, fDistance));
        }
        fHeightQueries += Seconds(Clock::now() - start);

        // The height above the ground.
        llBefore = BenchAllocations().load();
        start = Clock::now();
        for (const SRay& ray : vRays)
            benchmark::DoNotOptimize(GetHeightAboveGroundValue(ray.m_vOrigin));
        fHeight += Seconds(Clock::now() - start);
        llAllocations += BenchAllocations().load() - llBefore;
    }
    const double fIterations = static_cast<double>(state.iterations());
    state.counters["trace/queries"] = fQueries > 0.0 ? fTrace / fQueries : 0.0;
    state.counters["height/queries"] = fHeightQueries > 0.0 ? fHeight / fHeightQueries : 0.0;
    state.counters["allocations"] = static_cast<double>(llAllocations);
    state.counters["trace_hits"] = fIterations > 0.0 ? static_cast<double>(iTraceHits) / fIterations : 0.0;
    state.counters["trace_us/ray"] = fIterations > 0.0 ? 1e6 * fTrace / fIterations / TRACER_BENCH_RAYS : 0.0;
}
} // namespace

BENCHMARK(TracersAgainstTheirQueries)->Arg(1)->Arg(10)->Arg(100)->ArgName("scale")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
