/*
 * Wraps the C allocator and keeps three atomic counters over plain and aligned blocks alike.
 * Allocated minus freed bytes gives the bytes in use, though counters read one after another may
 * differ by calls running between them.
 */
#include "Platform/Vision/VBaseMem.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>

namespace
{
std::atomic<int64_t> s_iLiveBlocks{0};
std::atomic<int64_t> s_iAllocatedBytes{0};
std::atomic<int64_t> s_iFreedBytes{0};

void CountAllocated(void* pBlock)
{
    s_iLiveBlocks.fetch_add(1);
    s_iAllocatedBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(pBlock)));
}

// Must run before the block is freed, because its usable size is read from the live block.
void CountFreed(void* pBlock)
{
    s_iLiveBlocks.fetch_sub(1);
    s_iFreedBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(pBlock)));
}
} // namespace

void* VBaseAlloc_rel(size_t uSize)
{
    // A request for zero bytes takes one, so null means failure only.
    void* pBlock = std::malloc(uSize ? uSize : 1);
    if (pBlock)
        CountAllocated(pBlock);
    return pBlock;
}

void VBaseDealloc_rel(void* pBlock)
{
    if (!pBlock)
        return;
    CountFreed(pBlock);
    std::free(pBlock);
}

void* VBaseAlignedAlloc_rel(size_t uSize, size_t uAlignment)
{
    // A power of two shares no bit with itself minus one; 24 & 23 is 16, so 24 is replaced.
    if (uAlignment < sizeof(void*) || (uAlignment & (uAlignment - 1)) != 0)
        uAlignment = 16;
    // aligned_alloc wants a multiple of the alignment.
    const size_t uRounded = ((uSize ? uSize : 1) + uAlignment - 1) / uAlignment * uAlignment;
    // 100 bytes at alignment 16 round up to 112; near the top of size_t the sum wraps to a small
    // number, caught here.
    if (uRounded < uSize)
        return nullptr;
    void* pBlock = std::aligned_alloc(uAlignment, uRounded);
    if (pBlock)
        CountAllocated(pBlock);
    return pBlock;
}

void VBaseAlignedDealloc_rel(void* pBlock)
{
    if (!pBlock)
        return;
    CountFreed(pBlock);
    std::free(pBlock);
}

int64_t VBaseGetLiveBlockCount() { return s_iLiveBlocks.load(); }

int64_t VBaseGetAllocatedBytes() { return s_iAllocatedBytes.load(); }

int64_t VBaseGetFreedBytes() { return s_iFreedBytes.load(); }
