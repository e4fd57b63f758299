// What the 3D engine holds in memory, for the developer's read-outs (the memory meter, the
// scene debug screen): the memory figures of all its resource managers summed, and what its
// allocator handed out and not yet got back. Read through the engine (EngineMemoryImpl.cpp in
// the implementation); any thread.
#pragma once

#include <cstdint>

struct SEngineMemoryFigures
{
    int64_t m_iResourceBytes = 0;  // bytes, every resource of every manager
    int64_t m_iAllocatorBytes = 0; // bytes, allocated minus freed by the engine's allocator
};

SEngineMemoryFigures GetEngineMemoryFigures();
