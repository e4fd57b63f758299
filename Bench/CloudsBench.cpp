// The in-cloud test of a layer of 5,000 clouds through its quadtree against a scan of every
// cloud, on the same random boxes in one run: the counter scan/quadtree says how many times
// faster the quadtree answers, so the figure compares across machines. And the cost of
// preparing the layer for a view (culling, sorting, building the particle instances) from a
// camera in the layer looking along it with a 90 degree view 15 km deep.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/World/Clouds/CloudRand.h"
#include "Game/World/Clouds/CloudsSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
using CloudsBenchClock = std::chrono::steady_clock;

// 5,000 single clouds (no groups) over 40 km x 40 km between 900 and 1500 m.
std::unique_ptr<CCloudsSystem> MakeCloudsBenchLayer()
{
    STerrainCloudConfig layer;
    layer.m_sType = "cumulus";
    layer.m_iCount = 5000;
    layer.m_fDensity = 12.0f;
    layer.m_fMinAltitude = 900.0f;
    layer.m_fMaxAltitude = 1500.0f;
    layer.m_fLod1Distance = 1.0e6f;
    layer.m_fLod2Distance = 1.6e7f;
    layer.m_fParticleCloudScale = 1.0f;
    layer.m_fCloudScale = 200.0f;
    layer.m_fCloudHeight = 1.0f;
    const float afPoints[8] = {-20000.0f, -20000.0f, 20000.0f, -20000.0f, 20000.0f, 20000.0f, -20000.0f, 20000.0f};
    for (int i = 0; i < 8; ++i)
        layer.m_afPoints[i] = afPoints[i];
    layer.m_vLightDir = OrvexVector3f(0.3f, -0.8f, 0.5f);
    layer.m_iCloudsInGroupMin = 2;
    layer.m_iCloudsInGroupMax = 1;
    layer.m_iPositionSeed = 17;
    layer.m_iShapeSeed = 41;
    CVectorSimple<STerrainCloudConfig> layers(5, 1.5f);
    layers.PushBack(layer);
    return std::make_unique<CCloudsSystem>(layers, GAME_TYPE_SINGLE_SCREEN, CloudGroundHeightFn(), false);
}

void CloudsBenchIsInCloud(benchmark::State& state)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeCloudsBenchLayer();
    CCloudsManager& layer = *pSystem->GetLayer(0);
    // Boxes of 10 to 200 m (a plane and its surroundings) anywhere in the layer's space.
    std::vector<OrvexAabb3d> boxes;
    CloudSeed(5);
    for (int i = 0; i < 1024; ++i)
    {
        const float x = CloudRand01() * 42000.0f - 21000.0f;
        const float y = CloudRand01() * 42000.0f - 21000.0f;
        const float z = 800.0f + CloudRand01() * 900.0f;
        const float s = 5.0f + CloudRand01() * 95.0f;
        boxes.push_back(OrvexAabb3d(OrvexVector3f(x - s, y - s, z - s), OrvexVector3f(x + s, y + s, z + s)));
    }
    double fTree = 0.0;
    double fScan = 0.0;
    int iInside = 0;
    for (auto _ : state)
    {
        const auto start = CloudsBenchClock::now();
        for (const OrvexAabb3d& box : boxes)
            iInside += layer.IsInCloud(box) ? 1 : 0;
        const auto middle = CloudsBenchClock::now();
        for (const OrvexAabb3d& box : boxes)
            iInside -= layer.IsInCloudByScan(box) ? 1 : 0;
        const auto end = CloudsBenchClock::now();
        fTree += std::chrono::duration<double>(middle - start).count();
        fScan += std::chrono::duration<double>(end - middle).count();
    }
    if (iInside != 0)
        state.SkipWithError("the quadtree and the scan disagree");
    state.counters["clouds"] = static_cast<double>(layer.GetClouds().size());
    state.counters["scan/quadtree"] = fTree > 0.0 ? fScan / fTree : 0.0;
    state.counters["quadtree_us/box"] =
        1e6 * fTree / (static_cast<double>(state.iterations()) * static_cast<double>(boxes.size()));
}
BENCHMARK(CloudsBenchIsInCloud)->Unit(benchmark::kMillisecond);

void CloudsBenchPrepareFrame(benchmark::State& state)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeCloudsBenchLayer();
    SCloudView view;
    const float cx = -20000.0f, cy = 0.0f, cz = 1200.0f;
    view.m_vCamera = OrvexVector3f(cx, cy, cz);
    view.m_fFarClip = 15000.0f;
    // Looking along +x: a point is inside where a x + b y + c z + d <= 0 for every plane.
    view.m_Frustum.AddPlane(-1.0f, 1.0f, 0.0f, cx - cy);
    view.m_Frustum.AddPlane(-1.0f, -1.0f, 0.0f, cx + cy);
    view.m_Frustum.AddPlane(-0.5f, 0.0f, 1.0f, 0.5f * cx - cz);
    view.m_Frustum.AddPlane(-0.5f, 0.0f, -1.0f, 0.5f * cx + cz);
    view.m_Frustum.AddPlane(1.0f, 0.0f, 0.0f, -cx - view.m_fFarClip);
    for (auto _ : state)
        pSystem->PrepareFrame(view);
    const CCloudsManager& layer = *pSystem->GetLayer(0);
    size_t uInstances = 0;
    for (int m = 0; m < CCloudsManager::MODEL_COUNT; ++m)
        uInstances += layer.GetInstances(m).size();
    state.counters["visible_clouds"] = static_cast<double>(layer.GetVisibleClouds().size());
    state.counters["instances"] = static_cast<double>(uInstances);
}
BENCHMARK(CloudsBenchPrepareFrame)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
