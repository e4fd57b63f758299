/*
 * Carves particle memory for effects out of large preallocated pools. A pool is one zeroed array
 * described by two maps of blocks keyed by offset, one free and one used. Allocation moves a range
 * from the free map to the used one and points the effect's groups into it; retrieval finds the
 * block again through the first group's address, so that pointer must stay unchanged in between.
 */
#include "Game/VNManagers/ParticleCache/ParticleMemoryManager.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Scene/VisParticleEffect.h"

#include <cstring>
#include <new>

CParticleMemoryManager::~CParticleMemoryManager() { DestroyPools(); }

bool CParticleMemoryManager::AddMainPool(int32_t iSize) { return AddPool(MAIN_POOL_NAME, iSize, 1); }

bool CParticleMemoryManager::AddPool(const char* szName, int32_t iBlockSize, int32_t iBlockCount)
{
    // The limit keeps every block offset within int32_t; the product is taken in 64 bits so that
    // it cannot overflow before the comparison.
    constexpr int64_t kMaxPoolBytes = int64_t(1) << 30;
    if (iBlockSize < 1 || iBlockCount < 1 || int64_t(iBlockSize) * iBlockCount > kMaxPoolBytes)
    {
        ORVEX_REPORT("CParticleMemoryManager::AddPool", "Pool %s of %d blocks of %d bytes refused", szName ? szName : "",
                     iBlockCount, iBlockSize);
        return false;
    }
    auto pPool = std::make_unique<SPoolEntry>();
    pPool->m_sName = szName ? szName : "";
    pPool->m_iBlockSize = iBlockSize;
    pPool->m_iBlockCount = iBlockCount;
    const size_t uBytes = static_cast<size_t>(iBlockSize) * static_cast<size_t>(iBlockCount);
    pPool->m_pMemory.reset(new (std::nothrow) uint8_t[uBytes]);
    // A failed allocation leaves the pool list as it was, because the entry is added only at the
    // end.
    if (!pPool->m_pMemory)
        return false;
    std::memset(pPool->m_pMemory.get(), 0, uBytes);
    // Three blocks of 256 bytes get the keys 0, 256 and 512.
    for (int32_t i = 0; i < iBlockCount; ++i)
        pPool->m_freeBlocks[i * iBlockSize] = SMemEntry{i * iBlockSize, iBlockSize, nullptr};
    m_pools.push_back(std::move(pPool));
    return true;
}

int64_t CParticleMemoryManager::GetEffectMemory(const VisParticleEffect_cl* pEffect)
{
    // Stays 0 for a null effect or one without a source file, and a group without a descriptor
    // adds nothing. A group of 100 estimated particles at 64 bytes each adds 6400.
    int64_t iBytes = 0;
    const VisParticleEffectFile_cl* pFile = pEffect ? pEffect->GetSourceEffect() : nullptr;
    for (int i = 0; pFile && i < pEffect->GetParticleGroupCount(); ++i)
    {
        const VisParticleDescriptor_t* pDesc =
            pFile->GetDescriptor(pEffect->GetParticleGroup(i)->GetDescriptorIndex());
        if (pDesc)
            iBytes += int64_t(pDesc->GetParticleEstimate()) * pDesc->m_iStride;
    }
    return iBytes;
}

void* CParticleMemoryManager::AllocateForEffect(VisParticleEffect_cl* pEffect)
{
    SPoolEntry* pPool = GetPool(0);
    if (!pPool || !pEffect)
        return nullptr;
    const int64_t iNeeded = GetEffectMemory(pEffect);
    if (iNeeded <= 0)
        return nullptr;
    // The map is ordered by offset, so the search takes the lowest block that is large enough, not
    // the tightest one.
    auto it = pPool->m_freeBlocks.begin();
    while (it != pPool->m_freeBlocks.end() && it->second.m_iSize < iNeeded)
        ++it;
    if (it == pPool->m_freeBlocks.end())
        return nullptr;
    // The cast loses nothing, since iNeeded is at most the block's own int32_t size. Needing 300
    // bytes from a free block of 1000 at offset 0 gives a used block 0 to 299 and a free rest of
    // 700 at offset 300.
    SMemEntry used{it->second.m_iOffset, static_cast<int32_t>(iNeeded), pEffect};
    if (it->second.m_iSize == iNeeded)
        pPool->m_freeBlocks.erase(it);
    else
    {
        // The rest stays free, filed under its new offset.
        SMemEntry rest{it->second.m_iOffset + used.m_iSize, it->second.m_iSize - used.m_iSize, nullptr};
        pPool->m_freeBlocks.erase(it);
        pPool->m_freeBlocks[rest.m_iOffset] = rest;
    }
    pPool->m_usedBlocks[used.m_iOffset] = used;
    uint8_t* pAddress = pPool->m_pMemory.get() + used.m_iOffset;
    // Not null here: without a source file the size above would have been 0.
    const VisParticleEffectFile_cl* pFile = pEffect->GetSourceEffect();
    // The groups lie one after another, advanced by the same product GetEffectMemory summed, so
    // together they fill the block exactly. The two calculations must stay alike.
    for (int i = 0; i < pEffect->GetParticleGroupCount(); ++i)
    {
        VisParticleGroup_cl* pGroup = pEffect->GetParticleGroup(i);
        pGroup->SetCustomParticleMemory(pAddress);
        const VisParticleDescriptor_t* pDesc =
            pFile->GetDescriptor(pGroup->GetDescriptorIndex());
        if (pDesc)
            pAddress += int64_t(pDesc->GetParticleEstimate()) * pDesc->m_iStride;
    }
    return pPool->m_pMemory.get() + used.m_iOffset;
}

void CParticleMemoryManager::RetrieveMemory(SPoolEntry& pool, VisParticleEffect_cl* pEffect)
{
    // Group 0 was given the start of the block, so its address less the pool's base is the block's
    // key.
    const VisParticleGroup_cl* pFirst = pEffect ? pEffect->GetParticleGroup(0) : nullptr;
    const uint8_t* pAddress = pFirst ? static_cast<const uint8_t*>(pFirst->GetCustomParticleMemory()) : nullptr;
    const uint8_t* pBase = pool.m_pMemory.get();
    const size_t uBytes = static_cast<size_t>(pool.m_iBlockSize) * static_cast<size_t>(pool.m_iBlockCount);
    // The range is checked before subtracting, so an address from outside this pool, or none, ends
    // in the report below.
    const auto it = pAddress && pAddress >= pBase && pAddress < pBase + uBytes
                        ? pool.m_usedBlocks.find(static_cast<int32_t>(pAddress - pBase))
                        : pool.m_usedBlocks.end();
    if (it == pool.m_usedBlocks.end() || it->second.m_pEffect != pEffect)
    {
        ORVEX_REPORT("CParticleMemoryManager::RetrieveMemory",
                     "CParticleMemoryManager::RetrieveMemory() - Retrieving memmory failed. Unable to find entry!");
        return;
    }
    // Copied before the erase, which invalidates the iterator.
    SMemEntry freed = it->second;
    freed.m_pEffect = nullptr;
    pool.m_usedBlocks.erase(it);
    pool.m_freeBlocks[freed.m_iOffset] = freed;
    // With the addresses cleared, retrieving the same effect twice is reported instead of freeing
    // a block twice.
    for (int i = 0; i < pEffect->GetParticleGroupCount(); ++i)
        pEffect->GetParticleGroup(i)->SetCustomParticleMemory(nullptr);
}

CParticleMemoryManager::SPoolEntry* CParticleMemoryManager::FindPool(const char* szName)
{
    // A null name finds a pool stored with an empty one, as AddPool does the same conversion;
    // among equal names the earliest added wins.
    for (auto& pPool : m_pools)
        if (pPool->m_sName == (szName ? szName : ""))
            return pPool.get();
    return nullptr;
}

void CParticleMemoryManager::ReleaseForType(const CStringHashtableKey& typeKey, VisParticleEffect_cl* pEffect)
{
    // Without a pool of that name nothing happens and nothing is reported.
    if (SPoolEntry* pPool = FindPool(typeKey.GetText()))
        RetrieveMemory(*pPool, pEffect);
}

int64_t CParticleMemoryManager::GetTotalMemory() const
{
    // Counts whole pools, whether their blocks are free or used.
    int64_t iTotal = 0;
    for (const auto& pPool : m_pools)
        iTotal += int64_t(pPool->m_iBlockSize) * pPool->m_iBlockCount;
    return iTotal;
}

// Frees the arrays without touching the groups that point into them, so effects holding blocks
// must give them back first.
void CParticleMemoryManager::DestroyPools() { m_pools.clear(); }
