// The particle cache under a mission's load: the smoke trails of 32 planes, the wakes of 8
// ships, chimney smoke and a flak or bomb explosion every few frames. Reported against a 60 Hz
// frame (16.7 ms): one frame's update (the engine's simulation and the cache's per-frame step)
// and its particle stage (the visible groups gathered for drawing). Measured in the same run:
// effects taken from the collection of idle effects against effects loaded anew from their file
// (aim: 10 times cheaper or better), and the particle memory pools against the general
// allocator, each side giving the same effects the same memory laid out alike. The program runs
// in the run folder the build writes (the engine reads its Config.xml there), from whatever
// folder it is started, and fails when a side's answers differ from the other's.
#include "Bench/BenchAnswers.h"
#include "Bench/RunFolder.h"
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

// The mission's types, their files loaded once, in the run folder; false (the reason in sError)
// when the run folder cannot be entered.
bool SetUpBenchTypes(std::string& sError)
{
    static bool s_bDone = false;
    static std::string s_sError;
    if (s_bDone)
    {
        sError = s_sError;
        return s_sError.empty();
    }
    s_bDone = true;
    if (!EnterRunFolder(s_sError))
    {
        sError = s_sError;
        return false;
    }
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
    return true;
}

// One mission-sized frame: planes move their trails, explosions come and go.
void MissionFrame(benchmark::State& state)
{
    std::string sError;
    if (!SetUpBenchTypes(sError))
    {
        FailBenchmark(state, "MissionFrame", sError);
        return;
    }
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
    std::string sError;
    if (!SetUpBenchTypes(sError))
    {
        FailBenchmark(state, "TakenVersusLoaded", sError);
        return;
    }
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

// Particle memory for an effect from the general allocator, handed to the effect as the pool
// hands its blocks: one block of the bytes the effect's groups need (uninitialised, as a pool
// block is handed out as its last effect left it), each group's particles in turn in it.
void* AllocateFromAllocator(VisParticleEffect_cl* pEffect)
{
    const int64_t iNeeded = CParticleMemoryManager::GetEffectMemory(pEffect);
    if (iNeeded <= 0)
        return nullptr;
    uint8_t* pBlock = new uint8_t[static_cast<size_t>(iNeeded)];
    uint8_t* pAddress = pBlock;
    const VisParticleEffectFile_cl* pFile = pEffect->GetSourceEffect();
    for (int i = 0; i < pEffect->GetParticleGroupCount(); ++i)
    {
        VisParticleGroup_cl* pGroup = pEffect->GetParticleGroup(i);
        pGroup->SetCustomParticleMemory(pAddress);
        if (const VisParticleDescriptor_t* pDesc = pFile->GetDescriptor(pGroup->GetDescriptorIndex()))
            pAddress += int64_t(pDesc->GetParticleEstimate()) * pDesc->m_iStride;
    }
    return pBlock;
}

// The effect's block, found from its first group's particles as the pool finds it, goes back
// to the allocator, and its groups lose their memory.
void ReturnToAllocator(VisParticleEffect_cl* pEffect)
{
    const VisParticleGroup_cl* pFirst = pEffect->GetParticleGroup(0);
    delete[] static_cast<uint8_t*>(pFirst ? pFirst->GetCustomParticleMemory() : nullptr);
    for (int i = 0; i < pEffect->GetParticleGroupCount(); ++i)
        pEffect->GetParticleGroup(i)->SetCustomParticleMemory(nullptr);
}

// How an effect's groups hold their particle memory: the bytes the effect asked for and each
// group's place in its block (-1: no memory). A side that gave no block gives no places.
struct SEffectMemory
{
    int64_t m_iBytes = 0;
    std::vector<int64_t> m_vPlaces;

    bool operator==(const SEffectMemory& other) const { return m_iBytes == other.m_iBytes && m_vPlaces == other.m_vPlaces; }
};

SEffectMemory DescribeEffectMemory(const VisParticleEffect_cl* pEffect, const void* pBlock)
{
    SEffectMemory memory;
    memory.m_iBytes = CParticleMemoryManager::GetEffectMemory(pEffect);
    for (int i = 0; pBlock && i < pEffect->GetParticleGroupCount(); ++i)
    {
        const void* pParticles = pEffect->GetParticleGroup(i)->GetCustomParticleMemory();
        memory.m_vPlaces.push_back(pParticles ? static_cast<const uint8_t*>(pParticles) - static_cast<const uint8_t*>(pBlock) : -1);
    }
    return memory;
}

std::string EffectMemoryText(const SEffectMemory& memory)
{
    if (memory.m_vPlaces.empty())
        return "no block";
    std::string sText = std::to_string(memory.m_iBytes) + " bytes, groups at";
    for (int64_t iPlace : memory.m_vPlaces)
        sText += " " + std::to_string(iPlace);
    return sText;
}

// Whether every group of the effects has given its particle memory back.
bool EffectsHoldNoMemory(const std::vector<VSmartPtr<VisParticleEffect_cl>>& effects)
{
    for (const auto& spEffect : effects)
        for (int i = 0; i < spEffect->GetParticleGroupCount(); ++i)
            if (spEffect->GetParticleGroup(i)->GetCustomParticleMemory())
                return false;
    return true;
}

// Particle memory for 64 effects from the pool (first fit, given back) against the same from the
// general allocator: each side finds the bytes each effect needs, hands every group its part of
// one block, then takes the blocks back from the groups. Both sides' blocks and layouts are
// compared after each round (untimed): the same bytes, the groups at the same places in them,
// and no group left holding memory once the blocks are back.
void PoolVersusAllocator(benchmark::State& state)
{
    std::string sError;
    if (!SetUpBenchTypes(sError))
    {
        FailBenchmark(state, "PoolVersusAllocator", sError);
        return;
    }
    VisParticleEffectFile_cl* pFile = CParticleCache::GetInstance()->FindEffectFile(CStringHashtableKey("EPT_B_WAKE.vfx"));
    std::vector<VSmartPtr<VisParticleEffect_cl>> effects;
    for (int i = 0; i < 64; ++i)
        effects.emplace_back(pFile->CreateParticleEffectInstance(VisVector_cl(), VisVector_cl()));
    const int64_t iBytes = CParticleMemoryManager::GetEffectMemory(effects[0]);
    CParticleMemoryManager memory;
    memory.AddPool("EPT_B_WAKE", static_cast<int32_t>(iBytes), static_cast<int32_t>(effects.size()));
    CParticleMemoryManager::SPoolEntry& pool = *memory.GetPool(0);
    double fPool = 0.0;
    double fHeap = 0.0;
    std::vector<void*> vBlocks(effects.size());
    std::vector<SEffectMemory> vFromPool(effects.size());
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        for (size_t i = 0; i < effects.size(); ++i)
            vBlocks[i] = memory.AllocateForEffect(effects[i]);
        fPool += Seconds(Clock::now() - start);
        for (size_t i = 0; i < effects.size(); ++i)
            vFromPool[i] = DescribeEffectMemory(effects[i], vBlocks[i]);
        start = Clock::now();
        for (auto& spEffect : effects)
            memory.RetrieveMemory(pool, spEffect);
        fPool += Seconds(Clock::now() - start);
        const bool bPoolGaveBack = EffectsHoldNoMemory(effects);

        start = Clock::now();
        for (size_t i = 0; i < effects.size(); ++i)
            vBlocks[i] = AllocateFromAllocator(effects[i]);
        fHeap += Seconds(Clock::now() - start);
        std::string sDifference;
        for (size_t i = 0; i < effects.size() && sDifference.empty(); ++i)
        {
            const SEffectMemory fromHeap = DescribeEffectMemory(effects[i], vBlocks[i]);
            if (!(vFromPool[i] == fromHeap) || fromHeap.m_vPlaces.empty())
                sDifference = "effect " + std::to_string(i) + " has " + EffectMemoryText(vFromPool[i]) +
                              " from the pool but " + EffectMemoryText(fromHeap) + " from the allocator";
        }
        start = Clock::now();
        for (auto& spEffect : effects)
            ReturnToAllocator(spEffect);
        fHeap += Seconds(Clock::now() - start);

        if (sDifference.empty() && !(bPoolGaveBack && EffectsHoldNoMemory(effects)))
            sDifference = std::string("the effects' groups still hold memory after the blocks went back to the ") +
                          (bPoolGaveBack ? "allocator" : "pool");
        if (!sDifference.empty())
        {
            FailBenchmark(state, "PoolVersusAllocator", sDifference);
            break;
        }
    }
    state.counters["pool/allocator"] = fHeap > 0.0 ? fPool / fHeap : 0.0;
    for (auto& spEffect : effects)
        spEffect->Dispose();
}
} // namespace

BENCHMARK(MissionFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TakenVersusLoaded)->Unit(benchmark::kMicrosecond);
BENCHMARK(PoolVersusAllocator)->Unit(benchmark::kMicrosecond);
SKARROW_BENCHMARK_MAIN()
