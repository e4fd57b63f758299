// Streams of the 3D engine's file manager over bytes in memory, for readers and writers that
// take an IVFileInStream or IVFileOutStream: the input serves its bytes, the output keeps what
// is written and can be given a room after which writes fall short. Close does nothing (the
// streams live on the caller's stack).
#pragma once

#include "Platform/Vision/VisFileStream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace TestSupport
{
class CMemoryInStream : public IVFileInStream
{
public:
    CMemoryInStream(const uint8_t* pBytes, size_t uSize) : m_pBytes(pBytes), m_uSize(uSize) {}
    explicit CMemoryInStream(const std::vector<uint8_t>& vBytes) : CMemoryInStream(vBytes.data(), vBytes.size()) {}
    ~CMemoryInStream() override = default;

    size_t Read(void* pBuffer, size_t uSize) override
    {
        const size_t uLeft = m_uSize - m_uPos;
        const size_t uTaken = uSize < uLeft ? uSize : uLeft;
        if (uTaken > 0)
            std::memcpy(pBuffer, m_pBytes + m_uPos, uTaken);
        m_uPos += uTaken;
        return uTaken;
    }
    bool SetPos(int64_t iOffset, int iOrigin) override
    {
        const int64_t iBase = iOrigin == VFS_SETPOS_CURRENT ? static_cast<int64_t>(m_uPos) : iOrigin == VFS_SETPOS_END ? static_cast<int64_t>(m_uSize) : 0;
        const int64_t iTarget = iBase + iOffset;
        if (iTarget < 0 || iTarget > static_cast<int64_t>(m_uSize))
            return false;
        m_uPos = static_cast<size_t>(iTarget);
        return true;
    }
    int64_t GetPos() const override { return static_cast<int64_t>(m_uPos); }
    int64_t GetSize() const override { return static_cast<int64_t>(m_uSize); }
    bool IsEOF() const override { return m_uPos == m_uSize; }
    const char* GetFileName() const override { return "memory"; }
    void Close() override {}

private:
    const uint8_t* m_pBytes;
    size_t m_uSize;
    size_t m_uPos = 0;
};

class CMemoryOutStream : public IVFileOutStream
{
public:
    ~CMemoryOutStream() override = default;

    size_t Write(const void* pBuffer, size_t uSize) override
    {
        const size_t uTaken = uSize < m_uRoom ? uSize : m_uRoom;
        m_uRoom -= uTaken;
        m_vBytes.insert(m_vBytes.end(), static_cast<const uint8_t*>(pBuffer), static_cast<const uint8_t*>(pBuffer) + uTaken);
        return uTaken;
    }
    bool Flush() override { return true; }
    const char* GetFileName() const override { return "memory"; }
    void Close() override {}

    std::vector<uint8_t> m_vBytes;
    size_t m_uRoom = static_cast<size_t>(-1);  // bytes still taken; writes beyond fall short
};
} // namespace TestSupport
