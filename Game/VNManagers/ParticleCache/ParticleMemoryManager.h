// Particle memory for engine effects from large pools allocated up front: an effect's groups get
// their particle arrays from one block of a pool (first fit), and the block goes back to the
// pool when the effect is retired. Blocks are keyed by their offset in the pool's memory, both
// when handed out and when given back. The game makes no pool (its effects use the engine's own
// memory); the benchmark compares the pools with the general allocator. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class VisParticleEffect_cl;

class CParticleMemoryManager
{
public:
    static constexpr const char* MAIN_POOL_NAME = "MainEffectPool";

    // One free or used block: its offset in the pool (its key), size, and the effect it serves.
    struct SMemEntry
    {
        int32_t m_iOffset = 0;
        int32_t m_iSize = 0;
        VisParticleEffect_cl* m_pEffect = nullptr;
    };
    struct SPoolEntry
    {
        std::string m_sName;
        int32_t m_iBlockSize = 0;
        int32_t m_iBlockCount = 0;
        std::unique_ptr<uint8_t[]> m_pMemory; // zero-filled
        std::map<int32_t, SMemEntry> m_freeBlocks; // by offset
        std::map<int32_t, SMemEntry> m_usedBlocks; // by offset
    };

    CParticleMemoryManager() = default;
    virtual ~CParticleMemoryManager();
    CParticleMemoryManager(const CParticleMemoryManager&) = delete;
    CParticleMemoryManager& operator=(const CParticleMemoryManager&) = delete;

    // The pool "MainEffectPool" of one block of that many bytes (false for a size below 1).
    bool AddMainPool(int32_t iSize);
    // A pool of that many blocks of that size (false for sizes below 1 or a total beyond 1 GiB).
    bool AddPool(const char* szName, int32_t iBlockSize, int32_t iBlockCount);
    // Memory for every group of the effect from the first pool, first fit; null when no free
    // block is large enough (the effect keeps the engine's memory).
    void* AllocateForEffect(VisParticleEffect_cl* pEffect);
    // The effect's block goes back to the pool (reported when it is not there).
    void RetrieveMemory(SPoolEntry& pool, VisParticleEffect_cl* pEffect);
    // RetrieveMemory on the pool of that name, when there is one.
    void ReleaseForType(const CStringHashtableKey& typeKey, VisParticleEffect_cl* pEffect);
    int64_t GetTotalMemory() const;
    void DestroyPools();

    // Bytes the effect's groups need: per group the engine's estimate of its live particles
    // times its bytes per particle.
    static int64_t GetEffectMemory(const VisParticleEffect_cl* pEffect);

    int GetPoolCount() const { return static_cast<int>(m_pools.size()); }
    SPoolEntry* GetPool(int i) { return i >= 0 && i < GetPoolCount() ? m_pools[static_cast<size_t>(i)].get() : nullptr; }
    SPoolEntry* FindPool(const char* szName);

private:
    std::vector<std::unique_ptr<SPoolEntry>> m_pools;
};
