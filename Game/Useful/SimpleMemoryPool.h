// A first-fit allocator inside one block taken from the C heap. The block is a chain of
// entries, each an 8-byte header (used flag, size with the header) followed by its payload;
// sizes are multiples of 8. A search starts where the last allocation ended (the rover) and
// wraps round once. Freeing merges an entry with the free entries that follow it, never with
// the one before. Nothing in the game uses it yet. Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

class CSimpleMemoryPool
{
public:
    // A block of iSize bytes rounded up to a multiple of 8, one free entry. A size below one
    // header, or above MAX_SIZE, gives an empty pool (reported) from which nothing is allocated.
    explicit CSimpleMemoryPool(int32_t iSize);
    virtual ~CSimpleMemoryPool();
    CSimpleMemoryPool(const CSimpleMemoryPool&) = delete;
    CSimpleMemoryPool& operator=(const CSimpleMemoryPool&) = delete;

    // iBytes rounded up to 8; null when no free entry holds them (or iBytes is negative or
    // larger than the pool).
    void* Alloc(int32_t iBytes);
    // Frees an entry that Alloc gave; a null pointer, one outside the pool or one not in use is
    // reported and ignored.
    void Free(void* pPayload);

    // Sum of the payloads of the free entries.
    int32_t GetFreeBytes() const;
    int32_t GetTotalBytes() const { return m_iBlockSize; }
    int32_t GetRover() const { return m_iRover; }

    static constexpr int32_t HEADER_SIZE = 8;
    static constexpr int32_t MAX_SIZE = 1 << 30; // bytes

private:
    struct SEntryHeader
    {
        int32_t m_iUsed; // 0 free, -1 in use
        int32_t m_iSize; // bytes with the header
    };
    SEntryHeader* EntryAt(int32_t iOffset) const;
    // First fit among the entries starting in [iFrom, iTo); -1 when none.
    int32_t FindFree(int32_t iFrom, int32_t iTo, int32_t iNeeded) const;

    uint8_t* m_pBlock = nullptr;
    int32_t m_iBlockSize = 0; // bytes, a multiple of 8
    int32_t m_iRover = 0;     // offset of the entry where the next search starts
};
