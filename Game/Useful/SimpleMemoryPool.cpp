/*
 * Hands out pieces of one heap block by walking a chain of entries, where each header's size leads
 * to the next entry. Alloc splits a free entry and moves the rover past it, and Free joins entries
 * again. The sizes must always add up to the block size, because each walk relies on them to land
 * on headers.
 */
#include "Game/Useful/SimpleMemoryPool.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstdlib>

// Adding 7 and clearing the low three bits rounds up: 13 becomes 20, then 16.
static int32_t SimpleMemoryPoolRoundUp(int32_t iBytes) { return (iBytes + 7) & ~7; }

CSimpleMemoryPool::CSimpleMemoryPool(int32_t iSize)
{
    if (iSize < HEADER_SIZE || iSize > MAX_SIZE)
    {
        ORVEX_REPORT("CSimpleMemoryPool::CSimpleMemoryPool", "bad pool size %d\n", iSize);
        return;
    }
    const int32_t iRounded = SimpleMemoryPoolRoundUp(iSize);
    m_pBlock = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(iRounded)));
    if (!m_pBlock)
    {
        ORVEX_REPORT("CSimpleMemoryPool::CSimpleMemoryPool", "no memory for a pool of %d bytes\n", iRounded);
        return;
    }
    // Set only once the block exists, so a failed pool keeps size 0.
    m_iBlockSize = iRounded;
    *EntryAt(0) = SEntryHeader{0, iRounded};
}

CSimpleMemoryPool::~CSimpleMemoryPool() { std::free(m_pBlock); }

CSimpleMemoryPool::SEntryHeader* CSimpleMemoryPool::EntryAt(int32_t iOffset) const
{
    return reinterpret_cast<SEntryHeader*>(m_pBlock + iOffset);
}

int32_t CSimpleMemoryPool::FindFree(int32_t iFrom, int32_t iTo, int32_t iNeeded) const
{
    for (int32_t iAt = iFrom; iAt < iTo; iAt += EntryAt(iAt)->m_iSize)
    {
        const SEntryHeader* pEntry = EntryAt(iAt);
        if (pEntry->m_iUsed == 0 && pEntry->m_iSize - HEADER_SIZE >= iNeeded)
            return iAt;
    }
    return -1;
}

void* CSimpleMemoryPool::Alloc(int32_t iBytes)
{
    // Checked before rounding, so the addition of 7 cannot overflow.
    if (!m_pBlock || iBytes < 0 || iBytes > m_iBlockSize)
        return nullptr;
    const int32_t iNeeded = SimpleMemoryPoolRoundUp(iBytes);
    int32_t iAt = FindFree(m_iRover, m_iBlockSize, iNeeded);
    if (iAt < 0)
        iAt = FindFree(0, m_iRover, iNeeded);
    if (iAt < 0)
        return nullptr;
    SEntryHeader* pEntry = EntryAt(iAt);
    const int32_t iRest = pEntry->m_iSize - (iNeeded + HEADER_SIZE);
    pEntry->m_iUsed = -1;
    // Sizes are multiples of 8, so the rest is 0 or holds at least a header. In a fresh 64-byte
    // pool, Alloc(13) takes 24 bytes and leaves a free entry of 40, whose payload is 32.
    if (iRest > 7)
    {
        pEntry->m_iSize = iNeeded + HEADER_SIZE;
        *EntryAt(iAt + pEntry->m_iSize) = SEntryHeader{0, iRest};
    }
    m_iRover = iAt + pEntry->m_iSize;
    if (m_iRover >= m_iBlockSize)
        m_iRover = 0;
    return m_pBlock + iAt + HEADER_SIZE;
}

void CSimpleMemoryPool::Free(void* pPayload)
{
    uint8_t* pBytes = static_cast<uint8_t*>(pPayload);
    if (!pBytes || !m_pBlock || pBytes < m_pBlock + HEADER_SIZE || pBytes >= m_pBlock + m_iBlockSize)
    {
        ORVEX_REPORT("CSimpleMemoryPool::Free", "pointer outside the pool\n");
        return;
    }
    const int32_t iTarget = static_cast<int32_t>(pBytes - m_pBlock) - HEADER_SIZE;
    // Only the start of an entry in use may be freed: walk the chain to find it.
    int32_t iAt = 0;
    // The sizes lead from header to header, so a pointer into the middle of a payload is overshot
    // and fails the test below.
    while (iAt < iTarget)
        iAt += EntryAt(iAt)->m_iSize;
    SEntryHeader* pEntry = EntryAt(iAt);
    if (iAt != iTarget || pEntry->m_iUsed == 0)
    {
        ORVEX_REPORT("CSimpleMemoryPool::Free", "pointer is not an entry in use\n");
        return;
    }
    pEntry->m_iUsed = 0;
    while (iAt + pEntry->m_iSize < m_iBlockSize && EntryAt(iAt + pEntry->m_iSize)->m_iUsed == 0)
        pEntry->m_iSize += EntryAt(iAt + pEntry->m_iSize)->m_iSize;
    // A rover on an entry just merged would start the next search at a header that is no longer
    // part of the chain.
    if (m_iRover > iAt && m_iRover < iAt + pEntry->m_iSize)
        m_iRover = iAt;
}

int32_t CSimpleMemoryPool::GetFreeBytes() const
{
    int32_t iFree = 0;
    for (int32_t iAt = 0; m_pBlock && iAt < m_iBlockSize; iAt += EntryAt(iAt)->m_iSize)
        if (EntryAt(iAt)->m_iUsed == 0)
            iFree += EntryAt(iAt)->m_iSize - HEADER_SIZE;
    // The sum may be spread over several entries, so one Alloc of this size can still return null.
    return iFree;
}
