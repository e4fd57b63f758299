/*
 * Keeps the installed allocator in one atomic pointer and draws the kit's heap through it, with
 * live counts of blocks, bytes and objects beside it. Memory::Alloc writes a header in front of
 * the payload, and Free and Realloc go by that header instead of the current allocator, so Init or
 * Destroy may run between a block's birth and its end. RefCountBase sends new and delete through
 * the same heap and keeps the object count that Destroy reports.
 */
#include "Platform/GFx/GFxSystem.h"

#include "Platform/GFx/GFxReport.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Scaleform
{
namespace
{
// Every block starts with its allocator and its size; the header keeps the payload aligned.
struct SBlockHeader
{
    SysAlloc* m_pAlloc; // null: the C library
    UPInt m_uSize;      // bytes of the payload
};
constexpr UPInt HEADER_SIZE = 16;
constexpr UPInt BLOCK_ALIGN = 16;
static_assert(sizeof(SBlockHeader) <= HEADER_SIZE, "the block header must fit its room");

std::atomic<SysAlloc*> s_pAlloc{nullptr};
std::atomic<int64_t> s_iLiveBlocks{0};
std::atomic<int64_t> s_iLiveBytes{0};
std::atomic<int64_t> s_iLiveObjects{0};
std::atomic<int> s_iInitCount{0};

SBlockHeader* HeaderOf(void* pBlock)
{
    return reinterpret_cast<SBlockHeader*>(static_cast<unsigned char*>(pBlock) - HEADER_SIZE);
}

void* RawAlloc(SysAlloc* pAlloc, UPInt uBytes)
{
    return pAlloc ? pAlloc->Alloc(uBytes, BLOCK_ALIGN) : std::malloc(uBytes);
}

void RawFree(SysAlloc* pAlloc, void* pRaw, UPInt uBytes)
{
    if (pAlloc)
        pAlloc->Free(pRaw, uBytes, BLOCK_ALIGN);
    else
        std::free(pRaw);
}
} // namespace

void System::Init(SysAlloc* pAlloc, const MemoryHeapDesc&)
{
    if (!pAlloc)
    {
        GFxReport("System::Init: no allocator given; the kit stays stopped");
        return;
    }
    SysAlloc* pExpected = nullptr;
    // The exchange succeeds only from null, so when two threads start the kit at once one wins and
    // the other gets the report.
    if (!s_pAlloc.compare_exchange_strong(pExpected, pAlloc))
    {
        GFxReport("System::Init: the kit is already started");
        return;
    }
    s_iInitCount.fetch_add(1);
}

void System::Destroy()
{
    if (!s_pAlloc.exchange(nullptr))
    {
        GFxReport("System::Destroy: the kit is not started");
        return;
    }
    const int64_t iObjects = s_iLiveObjects.load();
    if (iObjects > 0)
        GFxReport("System::Destroy: %lld kit objects are still alive", static_cast<long long>(iObjects));
}

bool System::IsInitialized() { return s_pAlloc.load() != nullptr; }

namespace Memory
{
void* Alloc(UPInt uSize)
{
    // The limit is tested before the header is added: a size near the top of the range would wrap
    // round in the sum and get a tiny block.
    if (uSize > (static_cast<UPInt>(1) << 40))
        return nullptr;
    SysAlloc* pAlloc = s_pAlloc.load();
    // A request of 100 bytes takes 116 from the allocator, returns the address 16 past the start
    // and counts 100 live bytes. Size 0 still gives a block of its own, with an empty payload.
    void* pRaw = RawAlloc(pAlloc, uSize + HEADER_SIZE);
    if (!pRaw)
        return nullptr;
    SBlockHeader* pHeader = static_cast<SBlockHeader*>(pRaw);
    pHeader->m_pAlloc = pAlloc;
    pHeader->m_uSize = uSize;
    s_iLiveBlocks.fetch_add(1);
    s_iLiveBytes.fetch_add(static_cast<int64_t>(uSize));
    return static_cast<unsigned char*>(pRaw) + HEADER_SIZE;
}

void Free(void* pBlock)
{
    if (!pBlock)
        return;
    SBlockHeader* pHeader = HeaderOf(pBlock);
    s_iLiveBlocks.fetch_sub(1);
    s_iLiveBytes.fetch_sub(static_cast<int64_t>(pHeader->m_uSize));
    // The allocator gets back the size it was asked for, header included.
    RawFree(pHeader->m_pAlloc, pHeader, pHeader->m_uSize + HEADER_SIZE);
}

void* Realloc(void* pBlock, UPInt uNewSize)
{
    if (!pBlock)
        return uNewSize ? Alloc(uNewSize) : nullptr;
    if (uNewSize == 0)
    {
        Free(pBlock);
        return nullptr;
    }
    if (uNewSize > (static_cast<UPInt>(1) << 40))
        return nullptr;
    // The block stays with the allocator it was made by, even if the kit has been stopped or
    // started since.
    SBlockHeader* pHeader = HeaderOf(pBlock);
    const UPInt uOldSize = pHeader->m_uSize;
    SysAlloc* pAlloc = pHeader->m_pAlloc;
    void* pRaw = nullptr;
    if (pAlloc)
        pRaw = pAlloc->Realloc(pHeader, uOldSize + HEADER_SIZE, uNewSize + HEADER_SIZE, BLOCK_ALIGN);
    else
        pRaw = std::realloc(pHeader, uNewSize + HEADER_SIZE);
    // Neither the header nor the counts have been changed yet, so they still describe the old
    // block.
    if (!pRaw)
        return nullptr;
    pHeader = static_cast<SBlockHeader*>(pRaw);
    pHeader->m_uSize = uNewSize;
    // The signed difference also serves shrinking: from 100 to 40 bytes adds -60.
    s_iLiveBytes.fetch_add(static_cast<int64_t>(uNewSize) - static_cast<int64_t>(uOldSize));
    return static_cast<unsigned char*>(pRaw) + HEADER_SIZE;
}
} // namespace Memory

RefCountBase::~RefCountBase() = default;

void RefCountBase::Release()
{
    // fetch_sub gives the count before the subtraction, so exactly one thread sees 1 and deletes.
    if (m_iRefCount.fetch_sub(1) == 1)
        delete this;
}

void* RefCountBase::operator new(size_t uSize)
{
    void* pBlock = Memory::Alloc(uSize);
    if (!pBlock)
        throw std::bad_alloc();
    s_iLiveObjects.fetch_add(1);
    return pBlock;
}

void RefCountBase::operator delete(void* pBlock)
{
    if (!pBlock)
        return;
    s_iLiveObjects.fetch_sub(1);
    Memory::Free(pBlock);
}

// Figures for test access (GFxTestAccess.cpp).
int64_t GFxLiveBlocks() { return s_iLiveBlocks.load(); }
int64_t GFxLiveBytes() { return s_iLiveBytes.load(); }
int64_t GFxLiveObjects() { return s_iLiveObjects.load(); }
int GFxInitCount() { return s_iInitCount.load(); }
void GFxResetInitCount() { s_iInitCount.store(0); }
} // namespace Scaleform
