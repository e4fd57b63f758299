/*
 * Serves bounds-checked reads from one block of memory. Allocate clears the old state and makes
 * the block, the caller fills it, then Read copies from the position onwards and stops working
 * once an error is set. InMemoryBytes lets readers skip the copying by handing out the block
 * itself.
 */
#include "Game/GlobalData/GameDataFileStream.h"

#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstring>
#include <new>

bool CGameDataFileStream::Allocate(int32_t iSize)
{
    // The old block goes before the size is checked, so a failed call leaves an empty stream and
    // not the earlier data.
    m_pBlock.reset();
    m_iSize = 0;
    m_iPosition = 0;
    m_iError = STREAM_ERROR_NONE;
    if (iSize < 0)
    {
        ORVEX_REPORT("CGameDataFileStream::Allocate", "Negative size %d", iSize);
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return false;
    }
    // Not value-initialised: the bytes are the file's as soon as it is read.
    m_pBlock.reset(new (std::nothrow) uint8_t[iSize > 0 ? static_cast<size_t>(iSize) : 1]);
    if (!m_pBlock)
    {
        ORVEX_REPORT("CGameDataFileStream::Allocate", "No memory for %d bytes", iSize);
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return false;
    }
    m_iSize = iSize;
    return true;
}

CIStream& CGameDataFileStream::Read(void* pBuffer, int32_t iCount)
{
    if (HasError())
        return *this;
    if (iCount < 0)
    {
        ORVEX_REPORT("CGameDataFileStream::Read", "Negative byte count %d", iCount);
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return *this;
    }
    // Never negative, as the reads and seeks keep the position within 0 .. size. With size 10 and
    // position 8, a read of 4 copies 2 bytes, ends at 10 and sets the error.
    const int32_t iLeft = m_iSize - m_iPosition;
    if (iCount > iLeft)
    {
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        iCount = iLeft;
    }
    if (iCount > 0)
        std::memcpy(pBuffer, m_pBlock.get() + m_iPosition, static_cast<size_t>(iCount));
    m_iPosition += iCount;
    return *this;
}

void CGameDataFileStream::Seek(int32_t iPosition)
{
    if (iPosition < 0 || iPosition > m_iSize)
    {
        ORVEX_REPORT("CGameDataFileStream::Seek", "Position %d is outside the data (size %d)", iPosition, m_iSize);
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return;
    }
    m_iPosition = iPosition;
}

const uint8_t* InMemoryBytes(CIStream& stream, int32_t& iSize)
{
    iSize = 0;
    if (CGameDataFileStream* pFile = dynamic_cast<CGameDataFileStream*>(&stream))
    {
        // Allocate(0) still makes one byte, so an empty file gives a non-null pointer with size 0.
        if (!pFile->GetBytes())
            return nullptr;
        iSize = pFile->GetSize();
        return pFile->GetBytes();
    }
    if (CMemoryStream* pMemory = dynamic_cast<CMemoryStream*>(&stream))
    {
        if (!pMemory->GetBuffer())
            return nullptr;
        iSize = pMemory->GetSize();
        return pMemory->GetBuffer();
    }
    return nullptr;
}
