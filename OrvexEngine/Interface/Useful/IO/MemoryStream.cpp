/*
 * Keeps one owned heap block with a single size and a single position that reads and writes share,
 * so bytes just written are read back only after a seek. WriteBytes and SetSize obtain room
 * through Reserve, the one place that replaces the block; reads never allocate. The position stays
 * within 0 .. size and the size within the capacity, and the copies rely on both. SetSize and the
 * seeks run even while an error is set.
 */
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// bytes, the most a memory stream holds: sizes and positions are 32-bit signed.
constexpr uint64_t MAX_MEMORY_STREAM_BYTES = 0x7FFFFFFFu;
} // namespace

CMemoryStream::CMemoryStream(uint32_t uCapacity, float fGrowth) : m_fGrowth(fGrowth)
{
    if (uCapacity > 0 && !Reserve(uCapacity))
        ORVEX_REPORT("CMemoryStream::CMemoryStream", "No memory for %u bytes", uCapacity);
}

CMemoryStream::CMemoryStream() = default;

CMemoryStream::~CMemoryStream() { std::free(m_pBuffer); }

int32_t CMemoryStream::GetSize() const { return m_iSize; }

uint8_t* CMemoryStream::GetBuffer() { return m_pBuffer; }

void CMemoryStream::SetSize(int32_t iSize)
{
    if (iSize < 0)
    {
        ORVEX_REPORT("CMemoryStream::SetSize", "Negative size %d", iSize);
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return;
    }
    if (!Reserve(static_cast<uint64_t>(iSize)))
        return;
    // Bytes the data takes in are zeros, never what the block held before.
    if (iSize > m_iSize)
        std::memset(m_pBuffer + m_iSize, 0, static_cast<size_t>(iSize - m_iSize));
    m_iSize = iSize;
    if (m_iPosition > iSize)
        m_iPosition = iSize;
}

void CMemoryStream::Seek(int32_t iPosition)
{
    if (iPosition < 0 || iPosition > m_iSize)
    {
        ORVEX_REPORT("CMemoryStream::Seek", "Position %d is outside the data (size %d)", iPosition, m_iSize);
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return;
    }
    m_iPosition = iPosition;
}

bool CMemoryStream::Reserve(uint64_t uNeeded)
{
    // A request for 0 bytes passes here, so an empty stream can stay without a block.
    if (uNeeded <= m_uCapacity)
        return true;
    if (uNeeded > MAX_MEMORY_STREAM_BYTES)
    {
        ORVEX_REPORT("CMemoryStream::Reserve", "%llu bytes are more than a memory stream holds",
                     static_cast<unsigned long long>(uNeeded));
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return false;
    }
    // Each step multiplies the capacity (truncated toward zero). Where the factor makes no
    // room (an empty or tiny block, a factor of 1 or less) the block takes what is needed.
    uint64_t uCapacity = m_uCapacity;
    while (uCapacity < uNeeded)
    {
        // With capacity 128, factor 1.5 and 300 bytes needed, the steps are 192, 288, 432. From
        // capacity 3 the product truncates to 4, a gain of one byte, so the needed size is taken
        // instead.
        const double dNext = std::floor(static_cast<double>(uCapacity) * static_cast<double>(m_fGrowth));
        if (!std::isfinite(dNext) || dNext <= static_cast<double>(uCapacity + 1))
        {
            uCapacity = uNeeded;
            break;
        }
        uCapacity = dNext >= static_cast<double>(MAX_MEMORY_STREAM_BYTES) ? MAX_MEMORY_STREAM_BYTES
                                                                          : static_cast<uint64_t>(dNext);
    }
    // The old block is released only after the copy, so a failed allocation leaves data, size and
    // position intact.
    uint8_t* pBlock = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(uCapacity)));
    if (!pBlock)
    {
        ORVEX_REPORT("CMemoryStream::Reserve", "No memory for %llu bytes", static_cast<unsigned long long>(uCapacity));
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return false;
    }
    if (m_pBuffer && m_iSize > 0)
        std::memcpy(pBlock, m_pBuffer, static_cast<size_t>(m_iSize));
    std::free(m_pBuffer);
    m_pBuffer = pBlock;
    m_uCapacity = static_cast<uint32_t>(uCapacity);
    return true;
}

void CMemoryStream::ReadBytes(void* pBuffer, int32_t iCount)
{
    if (HasError())
        return;
    if (iCount < 0)
    {
        ORVEX_REPORT("CMemoryStream::Read", "Negative byte count %d", iCount);
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return;
    }
    // Never negative, because Seek and SetSize keep the position inside the data.
    const int32_t iLeft = m_iSize - m_iPosition;
    if (iCount > iLeft)
    {
        // With 10 bytes left and 16 asked for, 10 are copied, the position reaches the end and the
        // last 6 target bytes stay untouched.
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        iCount = iLeft;
    }
    // An empty stream may have a null block, which memcpy must not be given even for zero bytes.
    if (iCount > 0)
        std::memcpy(pBuffer, m_pBuffer + m_iPosition, static_cast<size_t>(iCount));
    m_iPosition += iCount;
}

void CMemoryStream::WriteBytes(const void* pBuffer, int32_t iCount)
{
    if (HasError())
        return;
    if (iCount < 0)
    {
        ORVEX_REPORT("CMemoryStream::Write", "Negative byte count %d", iCount);
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return;
    }
    if (iCount == 0)
        return;
    // Adding in 64 bits keeps the sum from overflowing, so Reserve can refuse an end beyond the
    // 32-bit limit.
    if (!Reserve(static_cast<uint64_t>(m_iPosition) + static_cast<uint64_t>(iCount)))
        return;
    std::memcpy(m_pBuffer + m_iPosition, pBuffer, static_cast<size_t>(iCount));
    m_iPosition += iCount;
    // Overwriting inside the data keeps the size: with size 10, 4 bytes at position 2 leave it at
    // 10, at position 8 they raise it to 12.
    if (m_iPosition > m_iSize)
        m_iSize = m_iPosition;
}

CIStream& CIMemoryStream::Read(void* pBuffer, int32_t iCount)
{
    ReadBytes(pBuffer, iCount);
    return *this;
}

COStream& COMemoryStream::Write(const void* pBuffer, int32_t iCount)
{
    WriteBytes(pBuffer, iCount);
    return *this;
}
