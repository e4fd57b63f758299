// The Flash kit's system allocator and the kit's start and stop. The kit takes all its memory
// from the 3D engine's aligned allocator through MySysAlloc; it is started when a movie
// instance is about to be created while none lives, and stopped when a movie drawable goes
// and no instance lives any more (the live count is VScaleformMovieInstance's). Main thread.
#pragma once

#include "Platform/GFx/GFxSystem.h"

class MySysAlloc : public Scaleform::SysAlloc
{
public:
    void* Alloc(Scaleform::UPInt uSize, Scaleform::UPInt uAlign) override;
    void Free(void* pBlock, Scaleform::UPInt uSize, Scaleform::UPInt uAlign) override;
    // A new block, min(old, new) bytes copied, the old block freed; null (the old block kept)
    // when no new block can be had.
    void* Realloc(void* pBlock, Scaleform::UPInt uOldSize, Scaleform::UPInt uNewSize, Scaleform::UPInt uAlign) override;

    // The one allocator, made on first use, destroyed at process exit.
    static MySysAlloc& GetInstance();
};

namespace ScaleformKit
{
// Starts the kit when no movie instance lives (and it is not started yet).
void StartForNewInstance();
// Stops the kit when no movie instance lives.
void StopWhenUnused();
bool IsStarted();
} // namespace ScaleformKit
