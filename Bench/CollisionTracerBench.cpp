// The collision tracers against the physics queries they wrap, in worlds of terrain, static
// meshes and water at three sizes: 1, 4 x 4 terrain sectors of 1 km with 256 static meshes (a
// grid of 4 x 4 per sector) and 1 water; 10, 13 x 13 sectors, 2704 meshes and 10 waters; 100,
// 40 x 40 sectors, 25600 meshes and 100 waters. Each iteration casts the same 256 rays, down and
// across the world, through each query on its own and through the tracers, timing each inside
// one run. Every answer of the tracers is then held against its queries' (untimed): each kind's
// hit and distance, the world trace's hit and the kind it finds nearest, the height above the
// ground (distances and heights within 1 mm); the program fails on a difference.
//
// Counters: trace/queries, a world trace of terrain, static meshes and water over its three
// queries alone (the terrain ray, the static meshes' closest ray, the water ray; goal: about 1);
// height/queries, a height above the ground over the terrain's height and one water ray (goal:
// about 1); allocations, what the tracers allocate themselves over all iterations (goal: 0);
// trace_hits, the rays a world trace finds something on (about the same at every size: the world
// grows, the rays' share of hits does not); mesh_hits and water_hits, the rays of the last
// iteration that meet a static mesh and the water.
#include "Bench/BenchAnswers.h"
#include "Bench/CountedAllocations.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Terrain/VisTerrain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>


namespace
{
using Clock = std::chrono::steady_clock;

constexpr float TRACER_BENCH_SECTOR = 1000.0f; // m
constexpr int TRACER_BENCH_RAYS = 256;
constexpr float TRACER_BENCH_LENGTH = 1000.0f;
constexpr float TRACER_BENCH_TOLERANCE = 0.001f; // m, between a tracer's distance or height and its query's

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
// scale (4, 13 and 40 sectors), and so does the grid of static meshes (4 x 4 per sector: 16,
// 52 and 160 a side); the row of waters holds iScale. Made for one benchmark and taken apart after it.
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
        // The rays: from 200 m up, down at 53 degrees in eight headings, spread over the world
        // (a two-dimensional low-discrepancy sequence: every part of the ground gets its share,
        // the waters among them).
        for (int i = 0; i < TRACER_BENCH_RAYS; ++i)
        {
            SRay ray;
            const float fU = std::fmod(static_cast<float>(i) * 0.754878f + 0.5f, 1.0f) - 0.5f;
            const float fV = std::fmod(static_cast<float>(i) * 0.569840f + 0.5f, 1.0f) - 0.5f;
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

// What the three queries answered for one ray, in the world trace's order (terrain, static
// meshes, water), and for the height above the ground under its origin.
struct STracerBenchAnswer
{
    STraceResult m_aKinds[3];
    bool m_bTerrainHeight = false;
    float m_fTerrainHeight = 0.0f;
    bool m_bWaterBelow = false;
    float m_fWaterHeight = 0.0f;
};

const char* const TRACER_BENCH_KINDS[3] = {"the terrain", "a static mesh", "the water"};

// The kind nearest along the ray (-1: none), the later in the trace's order on a tie, as the
// world trace chooses it.
int NearestKind(const STraceResult (&aKinds)[3])
{
    int iNearest = -1;
    for (int i = 0; i < 3; ++i)
        if (aKinds[i].m_bHit && (iNearest < 0 || aKinds[i].m_fDistance <= aKinds[iNearest].m_fDistance))
            iNearest = i;
    return iNearest;
}

// The height above the ground the queries give: the nearer of the terrain and the water below,
// the one there is, or 0.
float HeightFromQueries(const STracerBenchAnswer& answer)
{
    if (answer.m_bTerrainHeight && answer.m_bWaterBelow)
        return std::min(answer.m_fTerrainHeight, answer.m_fWaterHeight);
    if (answer.m_bTerrainHeight)
        return answer.m_fTerrainHeight;
    return answer.m_bWaterBelow ? answer.m_fWaterHeight : 0.0f;
}

bool SameDistance(float fA, float fB) { return std::fabs(fA - fB) <= TRACER_BENCH_TOLERANCE; }

std::string DescribeHit(const STraceResult& result)
{
    return result.m_bHit ? "a hit at " + std::to_string(result.m_fDistance) + " m" : "no hit";
}

// What differs between the tracers' answers for the ray and its queries' (empty: nothing): the
// world trace's hit, each kind's hit and distance, the kind hit nearest, and the height above
// the ground under the ray's origin.
std::string TracerBenchDifference(int iRay, const STracerBenchAnswer& queries, bool bTraceHit, const SWorldTraceResult& trace,
                                  float fHeight)
{
    const std::string sRay = "ray " + std::to_string(iRay) + ": ";
    const STraceResult* apTrace[3] = {&trace.m_Terrain, &trace.m_StaticMesh, &trace.m_Water};
    for (int i = 0; i < 3; ++i)
    {
        const STraceResult& query = queries.m_aKinds[i];
        if (apTrace[i]->m_bHit != query.m_bHit || (query.m_bHit && !SameDistance(apTrace[i]->m_fDistance, query.m_fDistance)))
            return sRay + "against " + TRACER_BENCH_KINDS[i] + " the world trace finds " + DescribeHit(*apTrace[i]) +
                   ", its query " + DescribeHit(query);
    }
    const int iNearest = NearestKind(queries.m_aKinds);
    int iTraceNearest = -1;
    for (int i = 0; i < 3; ++i)
        if (trace.m_pNearest == apTrace[i])
            iTraceNearest = i;
    if (bTraceHit != (iNearest >= 0) || iTraceNearest != iNearest)
        return sRay + "the world trace " + (bTraceHit ? "hits " : "misses, ") +
               (iTraceNearest >= 0 ? TRACER_BENCH_KINDS[iTraceNearest] : "nothing") + " nearest, its queries " +
               (iNearest >= 0 ? TRACER_BENCH_KINDS[iNearest] : "nothing");
    const float fExpected = HeightFromQueries(queries);
    if (!SameDistance(fHeight, fExpected))
        return sRay + "the height above the ground is " + std::to_string(fHeight) + " m, its queries give " +
               std::to_string(fExpected) + " m";
    return std::string();
}

void TracersAgainstTheirQueries(benchmark::State& state)
{
    const CTracerBenchWorld world(static_cast<int>(state.range(0)));
    const std::vector<SRay>& vRays = world.GetRays();
    double fTrace = 0.0, fQueries = 0.0, fHeight = 0.0, fHeightQueries = 0.0;
    long long llAllocations = 0;
    int64_t iTraceHits = 0;
    std::vector<STracerBenchAnswer> vQueries(vRays.size());
    std::vector<SWorldTraceResult> vTraces(vRays.size());
    std::vector<char> vTraceHits(vRays.size());
    std::vector<float> vHeights(vRays.size());
    for (auto _ : state)
    {
        // The three queries on their own.
        Clock::time_point start = Clock::now();
        for (size_t i = 0; i < vRays.size(); ++i)
        {
            const SRay& ray = vRays[i];
            STraceResult* aKinds = vQueries[i].m_aKinds;
            OrvexVector3f vNormal, vPoint;
            aKinds[0].m_bHit = RaycastTerrain(ray.m_vOrigin, ray.m_vDirection, TRACER_BENCH_LENGTH, vNormal, vPoint, aKinds[0].m_fDistance);
            aKinds[1].m_bHit = PhysXRaycastClosest(ray.m_vOrigin, ray.m_vDirection, true, CStaticMeshTracer::STATIC_MESH_GROUPS,
                                                   TRACER_BENCH_LENGTH, vNormal, vPoint, aKinds[1].m_fDistance);
            aKinds[2].m_bHit = RaycastWater(ray.m_vOrigin, ray.m_vDirection, TRACER_BENCH_LENGTH, vNormal, vPoint, aKinds[2].m_fDistance);
        }
        benchmark::ClobberMemory();
        fQueries += Seconds(Clock::now() - start);

        // The world trace of the three.
        long long llBefore = BenchAllocations().load();
        start = Clock::now();
        for (size_t i = 0; i < vRays.size(); ++i)
            vTraceHits[i] = TraceRayAgainstWorld(vRays[i], TRACER_BENCH_LENGTH, vTraces[i], true, true, true) ? 1 : 0;
        benchmark::ClobberMemory();
        fTrace += Seconds(Clock::now() - start);
        llAllocations += BenchAllocations().load() - llBefore;

        // A height above the ground's two queries: the terrain's height and a water ray down.
        start = Clock::now();
        for (size_t i = 0; i < vRays.size(); ++i)
        {
            const SRay& ray = vRays[i];
            STracerBenchAnswer& answer = vQueries[i];
            float fTerrain = 0.0f;
            answer.m_bTerrainHeight = GetTerrainHeight(ray.m_vOrigin.x, ray.m_vOrigin.y, fTerrain);
            answer.m_fTerrainHeight = ray.m_vOrigin.z - fTerrain;
            OrvexVector3f vNormal, vPoint;
            float fDistance = 0.0f;
            answer.m_bWaterBelow = RaycastWater(OrvexVector3f(ray.m_vOrigin.x, ray.m_vOrigin.y, 1000.0f), OrvexVector3f(0.0f, 0.0f, -1.0f),
                                                3.4028235e38f, vNormal, vPoint, fDistance);
            answer.m_fWaterHeight = ray.m_vOrigin.z - vPoint.z;
        }
        benchmark::ClobberMemory();
        fHeightQueries += Seconds(Clock::now() - start);

        // The height above the ground.
        llBefore = BenchAllocations().load();
        start = Clock::now();
        for (size_t i = 0; i < vRays.size(); ++i)
            vHeights[i] = GetHeightAboveGroundValue(vRays[i].m_vOrigin);
        benchmark::ClobberMemory();
        fHeight += Seconds(Clock::now() - start);
        llAllocations += BenchAllocations().load() - llBefore;

        // Every answer of the tracers against its queries' (untimed).
        std::string sDifference;
        for (size_t i = 0; i < vRays.size() && sDifference.empty(); ++i)
        {
            sDifference = TracerBenchDifference(static_cast<int>(i), vQueries[i], vTraceHits[i] != 0, vTraces[i], vHeights[i]);
            iTraceHits += vTraceHits[i];
        }
        if (!sDifference.empty())
        {
            FailBenchmark(state, "TracersAgainstTheirQueries/scale:" + std::to_string(state.range(0)), sDifference);
            break;
        }
    }
    const double fIterations = static_cast<double>(state.iterations());
    state.counters["trace/queries"] = fQueries > 0.0 ? fTrace / fQueries : 0.0;
    state.counters["height/queries"] = fHeightQueries > 0.0 ? fHeight / fHeightQueries : 0.0;
    int iMeshHits = 0, iWaterHits = 0;
    for (const SWorldTraceResult& trace : vTraces)
    {
        iMeshHits += trace.m_StaticMesh.m_bHit ? 1 : 0;
        iWaterHits += trace.m_Water.m_bHit ? 1 : 0;
    }
    state.counters["mesh_hits"] = iMeshHits;
    state.counters["water_hits"] = iWaterHits;
    state.counters["allocations"] = static_cast<double>(llAllocations);
    state.counters["trace_hits"] = fIterations > 0.0 ? static_cast<double>(iTraceHits) / fIterations : 0.0;
    state.counters["trace_us/ray"] = fIterations > 0.0 ? 1e6 * fTrace / fIterations / TRACER_BENCH_RAYS : 0.0;
}
} // namespace

BENCHMARK(TracersAgainstTheirQueries)->Arg(1)->Arg(10)->Arg(100)->ArgName("scale")->Unit(benchmark::kMillisecond);
SKARROW_BENCHMARK_MAIN()
