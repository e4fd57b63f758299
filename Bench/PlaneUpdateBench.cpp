// The update of 32 flying planes, in one run: AI planes built as the scene builds them (their
// description, a machine gun, their physics body in the physics scene), spread over the sky
// and enabled, so that their first enabling puts them in the air; each iteration is one 60 fps
// frame in which every plane runs its whole update (controllers, engine, flight model, cockpit,
// visual model, sound, weapons, cockpit state, speed shakes).
//
// Counters: frame_share, the planes' update time per frame as a share of a 60 fps frame
// (goal: under 0.10); us/plane, the update of one plane in microseconds; flying, the planes
// still flying after the run (all 32, or the frame is not what it claims to be).
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/World/Physics/VNPhysXManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
using PlaneBenchClock = std::chrono::steady_clock;

constexpr int PLANE_BENCH_PLANES = 32;
constexpr int32_t PLANE_BENCH_TYPE = 0;
constexpr float PLANE_BENCH_FRAME = 1.0f / 60.0f; // s

void PlaneUpdateOf32FlyingPlanes(benchmark::State& state)
{
    CVNPhysXManager physics;
    SBasePlaneConfig& record = *CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(PLANE_BENCH_TYPE);
    const SBasePlaneConfig savedRecord = record;
    // The AI's engine settles on the throttle's speed; one gun mount.
    record.m_AIMotion.m_fEngineInertia = 0.8f;
    record.m_Weapons.m_Slots.Clear();
    SWeaponSlotConfig gun;
    gun.m_bGun = true;
    record.m_Weapons.m_Slots.PushBack(gun);

    std::vector<std::unique_ptr<CBasePlane>> vPlanes;
    for (int i = 0; i < PLANE_BENCH_PLANES; ++i)
    {
        auto spPlane = std::make_unique<CBasePlane>(PLANE_BENCH_TYPE);
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iTypeIndex = PLANE_BENCH_TYPE;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        spPlane->QueueWeaponMount(0, EWT_MACHINEGUN);
        spPlane->SetDescription(desc);
        spPlane->SetPosition(OrvexVector3f(static_cast<float>(i % 8) * 300.0f, static_cast<float>(i / 8) * 300.0f,
                                           1000.0f + static_cast<float>(i) * 10.0f));
        spPlane->ReapplyEnabled();
        vPlanes.push_back(std::move(spPlane));
    }

    PlaneBenchClock::duration total{};
    long long llFrames = 0;
    for (auto _ : state)
    {
        const PlaneBenchClock::time_point start = PlaneBenchClock::now();
        for (const std::unique_ptr<CBasePlane>& spPlane : vPlanes)
            spPlane->Update(PLANE_BENCH_FRAME);
        total += PlaneBenchClock::now() - start;
        ++llFrames;
    }

    int iFlying = 0;
    for (const std::unique_ptr<CBasePlane>& spPlane : vPlanes)
        iFlying += spPlane->GetPlaneState().m_iState == EPS_FLYING ? 1 : 0;
    const double fFrame = llFrames > 0 ? std::chrono::duration<double>(total).count() / static_cast<double>(llFrames) : 0.0;
    state.counters["frame_share"] = fFrame / static_cast<double>(PLANE_BENCH_FRAME);
    state.counters["us/plane"] = 1e6 * fFrame / PLANE_BENCH_PLANES;
    state.counters["flying"] = iFlying;
    if (iFlying != PLANE_BENCH_PLANES)
        state.SkipWithError("planes left the air during the run");
    vPlanes.clear();
    record = savedRecord;
}
} // namespace

BENCHMARK(PlaneUpdateOf32FlyingPlanes)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
