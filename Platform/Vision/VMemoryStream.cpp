/*
 * Keeps a file's bytes in memory and serves them as a file stream. CopyFromStream fills a block
 * from another stream's current position; VMemoryInStream then reads it with a position of its
 * own, so several readers can share one block.
 */
#include "Platform/Vision/VMemoryStream.h"

#include <algorithm>
#include <cstring>

VMemoryStream::VMemoryStream(const char* szName, size_t iReserve) : m_sName(szName ? szName : "")
{
    m_Bytes.reserve(iReserve);
}

bool VMemoryStream::CopyFromStream(IVFileInStream* pStream, size_t uMaxBytes)
{
    if (!pStream)
        return false;
    const int64_t iLeft = pStream->GetSize() - pStream->GetPos();
    // At position 30 of 100, 70 bytes are left; a limit of 69 refuses them before the block
    // changes.
    if (iLeft < 0 || static_cast<uint64_t>(iLeft) > uMaxBytes)
        return false;
    const size_t uStart = m_Bytes.size();
    m_Bytes.resize(uStart + static_cast<size_t>(iLeft));
    const size_t uRead = iLeft > 0 ? pStream->Read(m_Bytes.data() + uStart, static_cast<size_t>(iLeft)) : 0;
    if (uRead != static_cast<size_t>(iLeft))
    {
        // The bytes that did arrive stay in the block even though the result is false.
        m_Bytes.resize(uStart + uRead);
        return false;
    }
    return true;
}

VMemoryInStream::VMemoryInStream(VMemoryStream* pMemory, const char* szFileName) : m_spMemory(pMemory)
{
    // An empty block stands in for null, so the other methods need no test.
    if (!m_spMemory)
        m_spMemory = new VMemoryStream("mem:");
    m_sName = szFileName ? szFileName : m_spMemory->GetName();
}

size_t VMemoryInStream::Read(void* pBuffer, size_t iSize)
{
    if (!pBuffer || iSize == 0 || m_iPos >= GetSize())
        return 0;
    const size_t uCount = std::min(iSize, static_cast<size_t>(GetSize() - m_iPos));
    std::memcpy(pBuffer, m_spMemory->GetBytes().data() + m_iPos, uCount);
    m_iPos += static_cast<int64_t>(uCount);
    return uCount;
}

bool VMemoryInStream::SetPos(int64_t iOffset, int iOrigin)
{
    int64_t iBase = 0;
    switch (iOrigin)
    {
    case VFS_SETPOS_SET:
        break;
    case VFS_SETPOS_CURRENT:
        iBase = m_iPos;
        break;
    case VFS_SETPOS_END:
        iBase = GetSize();
        break;
    default:
        return false;
    }
    const int64_t iTarget = iBase + iOffset;
    // The end itself is a valid position; a refused seek leaves m_iPos unchanged.
    if (iTarget < 0 || iTarget > GetSize())
        return false;
    m_iPos = iTarget;
    return true;
}
