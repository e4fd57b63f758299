#include "Platform/Vision/VBaseMem.h"

#include <atomic>
#include <cstdlib>

namespace
{
std::atomic<int64_t> s_iLiveBlocks{0};
}

void* VBaseAlloc_rel(size_t uSize)
{
    void* pBlock = std::malloc(uSize ? uSize : 1);
    if (pBlock)
        s_iLiveBlocks.fetch_add(1);
    return pBlock;
}

void VBaseDealloc_rel(void* pBlock)
{
    if (!pBlock)
        return;
    s_iLiveBlocks.fetch_sub(1);
    std::free(pBlock);
}

void* VBaseAlignedAlloc_rel(size_t uSize, size_t uAlignment)
{
    if (uAlignment < sizeof(void*) || (uAlignment & (uAlignment - 1)) != 0)
        uAlignment = 16;
    // aligned_alloc wants a multiple of the alignment.
    const size_t uRounded = ((uSize ? uSize : 1) + uAlignment - 1) / uAlignment * uAlignment;
    if (uRounded < uSize)
        return nullptr;
    void* pBlock = std::aligned_alloc(uAlignment, uRounded);
    if (pBlock)
        s_iLiveBlocks.fetch_add(1);
    return pBlock;
}

void VBaseAlignedDealloc_rel(void* pBlock)
{
    if (!pBlock)
        return;
    s_iLiveBlocks.fetch_sub(1);
    std::free(pBlock);
}

int64_t VBaseGetLiveBlockCount() { return s_iLiveBlocks.load(); }
