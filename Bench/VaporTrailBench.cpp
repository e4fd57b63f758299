// The vapour trails' per-view work: the 250 pooled ribbons (150 bullet smoke, 50 turret smoke,
// 50 wing tips), each fed a station a frame, culled against two views (one looking along the
// ribbons, one looking away from half of them) and copied into their mesh groups. The counter
// "frame share %" is that work for two views as a share of a 60 fps frame (16.7 ms); the aim is
// under 2 %.
#include "Game/World/Trails/VaporTrail.h"
#include "OrvexEngine/Interface/Math/Frustum.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr int VAPOR_BENCH_TRAILS = 250;
constexpr double VAPOR_BENCH_FRAME_MS = 1000.0 / 60.0;

void VaporTrailBenchTwoViews(benchmark::State& state)
{
    CVaporTrail::StaticInit();
    std::vector<std::unique_ptr<CVaporTrail>> trails;
    for (int i = 0; i < VAPOR_BENCH_TRAILS; ++i)
    {
        trails.push_back(std::make_unique<CVaporTrail>());
        trails.back()->m_bActive = true;
        trails.back()->m_fJitter = 0.05f;
    }
    CVaporTrail::CreateMeshes();
    // The first view sees everything; the second only what lies in front of x = -16.
    OrvexFrustum all;
    OrvexFrustum half;
    half.AddPlane(-1.0f, 0.0f, 0.0f, -16.0f);
    double dSeconds = 0.0;
    int64_t iFrames = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (auto& pTrail : trails)
            pTrail->Emit(1.0f / 60.0f);
        CVaporTrail::StaticUpdate();
        CVaporTrail::RebindMeshes();
        CVaporTrail::PrepareRender(all);
        CVaporTrail::RebindMeshes();
        CVaporTrail::PrepareRender(half);
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++iFrames;
    }
    state.counters["frame share %"] = iFrames > 0 ? dSeconds * 1000.0 / static_cast<double>(iFrames) /
                                                        VAPOR_BENCH_FRAME_MS * 100.0
                                                  : 0.0;
    state.counters["groups"] = CVaporTrail::GetGroupCount();
    trails.clear();
    CVaporTrail::StaticShutdown();
}
BENCHMARK(VaporTrailBenchTwoViews)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
