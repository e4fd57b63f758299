// The pooled allocator that every growable array takes its element blocks from. Freed blocks
// are kept in free lists by size class and handed out again, so arrays that grow and die
// every frame do not go to the system allocator each time. Safe to call from any thread.
#pragma once

#include <cstddef>

class CDynArrayMemPool
{
public:
    // The process-wide pool. Created on first use and never destroyed, so arrays that live in
    // static objects can still give their blocks back at exit.
    static CDynArrayMemPool* Get();

    // A block of at least iBytes bytes aligned for any type, or null when no memory is left.
    void* Alloc(size_t iBytes);
    // Gives back a block from Alloc; null is ignored.
    void Dealloc(void* pBlock);

    // Blocks handed out and not yet given back (for leak checks).
    size_t GetBlocksInUse() const;

    CDynArrayMemPool(const CDynArrayMemPool&) = delete;
    CDynArrayMemPool& operator=(const CDynArrayMemPool&) = delete;

private:
    CDynArrayMemPool();
    ~CDynArrayMemPool();

    struct SState;
    SState* m_pState;
};
