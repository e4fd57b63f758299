// The 3D engine's allocators: plain blocks (VBaseAlloc_rel) and aligned blocks
// (VBaseAlignedAlloc_rel), each freed by its own counterpart. Live blocks are counted for test
// access, and the bytes handed out and given back (the blocks' usable sizes) for the engine's
// memory figures. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>

void* VBaseAlloc_rel(size_t uSize);
void VBaseDealloc_rel(void* pBlock);
// The alignment must be a power of two (others are raised to 16).
void* VBaseAlignedAlloc_rel(size_t uSize, size_t uAlignment);
void VBaseAlignedDealloc_rel(void* pBlock);

// Blocks handed out and not yet freed, both kinds together.
int64_t VBaseGetLiveBlockCount();
// Bytes of every block handed out since the start, and of every block given back.
int64_t VBaseGetAllocatedBytes();
int64_t VBaseGetFreedBytes();
