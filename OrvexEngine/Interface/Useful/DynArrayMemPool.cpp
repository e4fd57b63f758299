/*
 * Hands out memory blocks rounded up to power-of-two size classes and keeps freed ones in one
 * linked list per class for reuse. Alloc tries the list first and turns to the system when it is
 * empty; Dealloc reads the class from the bytes before the block and either lists the block or
 * releases it. One mutex guards the lists and their counts, and it is not held during system
 * calls.
 */
#include "OrvexEngine/Interface/Useful/DynArrayMemPool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

namespace
{
// Every block starts with a header that remembers its size class; the caller's bytes follow,
// aligned like max_align_t.
constexpr size_t kHeaderBytes = alignof(std::max_align_t) > 16 ? alignof(std::max_align_t) : 16;
// Size classes of 16, 32, ... 32768 payload bytes; larger blocks go straight to the system.
constexpr int kClassCount = 12;
constexpr size_t kSmallestClassBytes = 16;
constexpr int kDirectClass = -1;
// A free list keeps at most this many blocks; the rest go back to the system.
constexpr int kMaxFreePerClass = 256;

struct SHeader
{
    int32_t m_iClass;
};

struct SFreeBlock
{
    // The link is written over the caller's first bytes while a block is free, so the smallest
    // class must have room for a pointer.
    SFreeBlock* m_pNext;
};

int ClassOf(size_t iBytes)
{
    // A request for 100 bytes passes 16, 32 and 64 and lands in class 3 (128 bytes); 0 bytes gives
    // class 0, and 32769 gives kDirectClass.
    size_t iClassBytes = kSmallestClassBytes;
    for (int iClass = 0; iClass < kClassCount; ++iClass, iClassBytes <<= 1)
        if (iBytes <= iClassBytes)
            return iClass;
    return kDirectClass;
}

size_t ClassBytes(int iClass) { return kSmallestClassBytes << iClass; }
} // namespace

struct CDynArrayMemPool::SState
{
    std::mutex m_Mutex;
    SFreeBlock* m_pFree[kClassCount] = {};
    int m_iFreeCount[kClassCount] = {};
    // Atomic because Alloc and Dealloc also change it outside the mutex.
    std::atomic<size_t> m_iInUse{0};
};

CDynArrayMemPool::CDynArrayMemPool() : m_pState(new SState) {}

CDynArrayMemPool::~CDynArrayMemPool()
{
    for (int iClass = 0; iClass < kClassCount; ++iClass)
    {
        while (SFreeBlock* pBlock = m_pState->m_pFree[iClass])
        {
            m_pState->m_pFree[iClass] = pBlock->m_pNext;
            ::operator delete(reinterpret_cast<char*>(pBlock) - kHeaderBytes);
        }
    }
    delete m_pState;
}

CDynArrayMemPool* CDynArrayMemPool::Get()
{
    // Deliberately never deleted: see the header.
    static CDynArrayMemPool* s_pPool = new CDynArrayMemPool;
    return s_pPool;
}

void* CDynArrayMemPool::Alloc(size_t iBytes)
{
    const int iClass = ClassOf(iBytes);
    if (iClass != kDirectClass)
    {
        std::lock_guard<std::mutex> lock(m_pState->m_Mutex);
        if (SFreeBlock* pBlock = m_pState->m_pFree[iClass])
        {
            m_pState->m_pFree[iClass] = pBlock->m_pNext;
            --m_pState->m_iFreeCount[iClass];
            ++m_pState->m_iInUse;
            // The class number in front of a reused block is still the one written when it was
            // first allocated.
            return pBlock;
        }
    }
    else if (iBytes > static_cast<size_t>(PTRDIFF_MAX) - kHeaderBytes)
    {
        // Refused here because adding the header would push the total past PTRDIFF_MAX.
        return nullptr;
    }

    // A pooled block gets its full class size, so it can later serve a larger request of the same
    // class.
    const size_t iPayload = iClass == kDirectClass ? iBytes : ClassBytes(iClass);
    void* pRaw = ::operator new(kHeaderBytes + iPayload, std::nothrow);
    if (!pRaw)
        return nullptr;
    static_cast<SHeader*>(pRaw)->m_iClass = iClass;
    ++m_pState->m_iInUse;
    return static_cast<char*>(pRaw) + kHeaderBytes;
}

void CDynArrayMemPool::Dealloc(void* pBlock)
{
    if (!pBlock)
        return;
    char* pRaw = static_cast<char*>(pBlock) - kHeaderBytes;
    const int iClass = reinterpret_cast<SHeader*>(pRaw)->m_iClass;
    --m_pState->m_iInUse;
    if (iClass != kDirectClass)
    {
        std::lock_guard<std::mutex> lock(m_pState->m_Mutex);
        if (m_pState->m_iFreeCount[iClass] < kMaxFreePerClass)
        {
            SFreeBlock* pFree = static_cast<SFreeBlock*>(pBlock);
            pFree->m_pNext = m_pState->m_pFree[iClass];
            m_pState->m_pFree[iClass] = pFree;
            ++m_pState->m_iFreeCount[iClass];
            return;
        }
    }
    ::operator delete(pRaw);
}

size_t CDynArrayMemPool::GetBlocksInUse() const { return m_pState->m_iInUse.load(); }
