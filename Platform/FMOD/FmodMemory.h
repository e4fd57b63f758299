// The sound system's memory. The program hands it one fixed block before creating anything
// (FMOD_Memory_Initialize); the stand-in keeps its objects on the heap but charges each against
// the block's size, so loading more than the block holds fails as it would with the real pool.
// Without a block nothing is refused. Any thread.
#pragma once

#include "Platform/FMOD/FmodTypes.h"

#include <cstddef>

typedef void* (*FMOD_MEMORY_ALLOCCALLBACK)(unsigned int uSize, unsigned int uType);
typedef void* (*FMOD_MEMORY_REALLOCCALLBACK)(void* pMemory, unsigned int uSize, unsigned int uType);
typedef void (*FMOD_MEMORY_FREECALLBACK)(void* pMemory, unsigned int uType);

// Takes the block (or callbacks, which are not called here). Refused (FMOD_ERR_INITIALIZED)
// while any event system exists; a null block with a length, or a negative length, is
// FMOD_ERR_INVALID_PARAM.
FMOD_RESULT FMOD_Memory_Initialize(void* pPool, int iPoolLength, FMOD_MEMORY_ALLOCCALLBACK pAlloc,
                                   FMOD_MEMORY_REALLOCCALLBACK pRealloc, FMOD_MEMORY_FREECALLBACK pFree,
                                   unsigned int uMemTypeFlags = 0);
// Bytes charged now and the most ever charged.
FMOD_RESULT FMOD_Memory_GetStats(int* piCurrentAllocated, int* piMaxAllocated, bool bBlocking = true);

namespace FmodMemory
{
// Charges bytes; false (nothing charged) when the block would overflow.
bool Charge(size_t uBytes);
void Refund(size_t uBytes);
// Counts event systems, which must not exist while the block changes.
void AddSystem();
void RemoveSystem();
// Test access: forget the block and the figures.
void Reset();
} // namespace FmodMemory
