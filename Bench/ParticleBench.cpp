// The particle cache under a mission's load: the smoke trails of 32 planes, the wakes of 8
// ships, chimney smoke and a flak or bomb explosion every few frames. Reported against a 60 Hz
// frame (16.7 ms): one frame's update (the engine's simulation and the cache's per-frame step)
// and its particle stage (the visible groups gathered for drawing). Measured in the same run:
// effects taken from the collection of idle effects against effects loaded anew from their file
// (aim: 10 times cheaper or better), and the particle memory pools against the general
// allocator.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/VNManagers/ParticleCache/ParticleMemoryManager.h"
#include "Game/VNManagers/ParticleCache/ParticleProfiler.h"
#include "Platform/Vision/Scene/VisParticleEffect.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr double FRAME_60HZ = 1.0 / 60.0;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

std::string BenchEffectText(float fRate, float fLifetime, float fDuration, int iGroups)
{
    std::string sText = "VFX1\n";
    for (int i = 0; i < iGroups; ++i)
        sText += "group g" + std::to_string(i) + "\ntexture t.dds 64 64\nsmoothanim 1\nsoftparticles 1\nrate " +
                 std::to_string(fRate) + " " + std::to_string(fRate) + "\nlifetime " + std::to_string(fLifetime) +
                 "\nrandomshare 0.5\nduration " + std::to_string(fDuration) + "\nstride 64\nend\n";
    return sText;
}

// The mission's types, their files loaded once.
void SetUpBenchTypes()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    struct SType
    {
        const char* m_szName;
        float m_fRate, m_fLifetime, m_fDuration;
        int m_iGroups;
    };
    ParticlesVector& types = CGlobalData::GetInstance()->m_gameData.GetParticles();
    for (const SType& t : {SType{"EPT_B_TRAIL", 15.0f, 4.0f, 0.0f, 1}, SType{"EPT_B_WAKE", 15.0f, 6.0f, 0.0f, 2},
                           SType{"EPT_B_CHIMNEY", 12.0f, 4.0f, 0.0f, 1}, SType{"EPT_B_EXPLOSION", 120.0f, 1.0f, 0.3f, 2}})
    {
        SParticleConfig type;
        type.m_sName = t.m_szName;
        SParticleVariant variant;
        variant.SetFileName((std::string(t.m_szName) + ".vfx").c_str());
        variant.m_fWindMult = 0.5f;
        type.m_Variants.PushBack(variant);
        VisParticleGroupManager_cl::GlobalManager().LoadFromText(
            (std::string(CParticleCache::EFFECT_FOLDER) + t.m_szName + ".vfx").c_str(),
            BenchEffectText(t.m_fRate, t.m_fLifetime, t.m_fDuration, t.m_iGroups));
        types.PushBack(type);
    }
    CParticleCache* pCache = CParticleCache::GetInstance();
    for (int i = 0; i < types.GetCount(); ++i)
        pCache->LoadTypeEffectFiles(types[i]);
    pCache->InitSceneTypes();
}

// One mission-sized frame: planes move their trails, explosions come and go.
void MissionFrame(benchmark::State& state)
{
    SetUpBenchTypes();
    CParticleCache* pCache = CParticleCache::GetInstance();
    std::vector<std::unique_ptr<CParticleEmitterCached>> emitters;
    for (int i = 0; i < 32; ++i)
        emitters.push_back(std::make_unique<CParticleEmitterCached>("EPT_B_TRAIL"));
    for (int i = 0; i < 8; ++i)
        emitters.push_back(std::make_unique<CParticleEmitterCached>("EPT_B_WAKE"));
    for (int i = 0; i < 4; ++i)
        emitters.push_back(std::make_unique<CParticleEmitterCached>("EPT_B_CHIMNEY"));
    for (auto& pEmitter : emitters)
        pEmitter->SetPaused(false);
    VisParticleGroupManager_cl& manager = VisParticleGroupManager_cl::GlobalManager();
    VisParticleGroupCollection_cl visible(256, 256);
    CParticleProfiler profiler(*pCache, "Bench", 0);
    const float fDt = static_cast<float>(FRAME_60HZ);
    int iFrame = 0;
    double fUpdate = 0.0;
    double fStage = 0.0;
    int64_t iGroups = 0;
    // Warm up to a steady state: trails full of particles.
    auto Step = [&](bool bTimed) {
        ++iFrame;
        for (size_t i = 0; i < 32; ++i)
            emitters[i]->SetGlobalPosition(OrvexVector3f(static_cast<float>(i) * 50.0f, iFrame * 2.0f, 500.0f));
        if (iFrame % 6 == 0)
            pCache->CreateTemporaryEmitter("EPT_B_EXPLOSION", OrvexVector3f(iFrame * 3.0f, 0.0f, 400.0f), nullptr, -1.0f);
        const Clock::time_point start = Clock::now();
        manager.Tick(fDt);
        pCache->Update(fDt);
        const Clock::time_point middle = Clock::now();
        visible.Clear();
        manager.CollectVisibleGroups(visible);
        const Clock::time_point end = Clock::now();
        if (bTimed)
        {
            fUpdate += Seconds(middle - start);
            fStage += Seconds(end - middle);
            iGroups += visible.GetLength();
        }
    };
    for (int i = 0; i < 360; ++i)
        Step(false);
    int64_t iFrames = 0;
    for (auto _ : state)
    {
        Step(true);
        ++iFrames;
    }
    profiler.Update(fDt);
    state.counters["update/frame60Hz"] = fUpdate / iFrames / FRAME_60HZ;
    state.counters["stage/frame60Hz"] = fStage / iFrames / FRAME_60HZ;
    state.counters["groups/frame"] = static_cast<double>(iGroups) / iFrames;
    state.counters["particles_peak"] = manager.GetPeakParticleCount();
    state.counters["taken_from_idle"] = pCache->GetStatistics().m_iTakenFromCollection;
    emitters.clear();
    pCache->ClearAllEmitters();
    pCache->ClearCollections();
    pCache->InitSceneTypes();
}

// A start of an idle, spent effect from the collection against an effect loaded anew from its
// file (read, parsed, made); ratio anew / taken.
void TakenVersusLoaded(benchmark::State& state)
{
    SetUpBenchTypes();
    const std::string sText = BenchEffectText(120.0f, 1.0f, 0.3f, 2);
    const CStringHashtableKey key("EPT_B_EXPLOSION");
    CCacheCollection& collection = CParticleCache::GetInstance()->GetCollection();
    VisParticleGroupManager_cl& manager = VisParticleGroupManager_cl::GlobalManager();
    double fTaken = 0.0;
    double fLoaded = 0.0;
    for (auto _ : state)
    {
        // An idle spent effect comes back and starts again.
        VisParticleEffectFile_cl* pFile = CParticleCache::GetInstance()->FindEffectFile(CStringHashtableKey("EPT_B_EXPLOSION.vfx"));
        VisParticleEffect_cl* pIdle = pFile->CreateParticleEffectInstance(VisVector_cl(), VisVector_cl());
        pIdle->AddRef();
        pIdle->SetPause(true);
        collection.Return(SCollectionKey{key, pIdle});
        Clock::time_point start = Clock::now();
        SCollectionKey taken{key, nullptr};
        collection.Take(taken);
        taken.m_pEffect->SetPosition(VisVector_cl(1.0f, 2.0f, 3.0f));
        taken.m_pEffect->Restart();
        taken.m_pEffect->SetPause(false);
        fTaken += Seconds(Clock::now() - start);
        taken.m_pEffect->Release();
        taken.m_pEffect->Dispose();
        // The same effect from its file.
        start = Clock::now();
        VisParticleEffectFile_cl* pNew = manager.LoadFromText("Anew.vfx", sText);
        VisParticleEffect_cl* pEffect = pNew->CreateParticleEffectInstance(VisVector_cl(1.0f, 2.0f, 3.0f), VisVector_cl());
        benchmark::DoNotOptimize(pEffect);
        fLoaded += Seconds(Clock::now() - start);
        pEffect->Dispose();
        manager.PurgeFiles(false);
    }
    state.counters["loaded/taken"] = fTaken > 0.0 ? fLoaded / fTaken : 0.0;
}

// Particle memory for an effect from the pool (first fit, given back) against new/delete.
void PoolVersusAllocator(benchmark::State& state)
{
    SetUpBenchTypes();
    VisParticleEffectFile_cl* pFile = CParticleCache::GetInstance()->FindEffectFile(CStringHashtableKey("EPT_B_WAKE.vfx"));
    std::vector<VSmartPtr<VisParticleEffect_cl>> effects;
    for (int i = 0; i < 64; ++i)
        effects.emplace_back(pFile->CreateParticleEffectInstance(VisVector_cl(), VisVector_cl()));
    const int64_t iBytes = CParticleMemoryManager::GetEffectMemory(effects[0]);
    CParticleMemoryManager memory;
    memory.AddPool("EPT_B_WAKE", static_cast<int32_t>(iBytes), 64);
    CParticleMemoryManager::SPoolEntry& pool = *memory.GetPool(0);
    double fPool = 0.0;
    double fHeap = 0.0;
    std::vector<uint8_t*> blocks(effects.size());
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        for (auto& spEffect : effects)
            benchmark::DoNotOptimize(memory.AllocateForEffect(spEffect));
        for (auto& spEffect : effects)
            memory.RetrieveMemory(pool, spEffect);
        fPool += Seconds(Clock::now() - start);
        start = Clock::now();
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            blocks[i] = new uint8_t[static_cast<size_t>(iBytes)];
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (uint8_t* pBlock : blocks)
            delete[] pBlock;
        fHeap += Seconds(Clock::now() - start);
    }
    state.counters["pool/allocator"] = fHeap > 0.0 ? fPool / fHeap : 0.0;
    for (auto& spEffect : effects)
        spEffect->Dispose();
}
} // namespace

BENCHMARK(MissionFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TakenVersusLoaded)->Unit(benchmark::kMicrosecond);
BENCHMARK(PoolVersusAllocator)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
