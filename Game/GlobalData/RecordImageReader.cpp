/*
 * Moves record fields between a little-endian byte image and program variables, and moves whole
 * images to and from streams. On the way in, ReadImageBytes or TakeImageBytes obtains the block,
 * then the record's SerializeImage calls the reader once per field. On the way out, the same calls
 * on the writer fill a block that WriteImageBytes sends on. Both sides add a base offset, which
 * moves while a nested record is handled, and both keep a sticky failure flag. A reader ignores
 * fields after its first failure, while a writer goes on with the next field.
 */
#include "Game/GlobalData/RecordImageReader.h"

#include "Game/GlobalData/GameDataFileStream.h"
#include "OrvexEngine/Interface/Useful/IO/Stream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
void EncodeUInt(uint32_t uValue, uint8_t* pBytes)
{
    // Shifting puts the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02
    // 01, which DecodeInt reassembles.
    for (int i = 0; i < 4; ++i)
        pBytes[i] = static_cast<uint8_t>(uValue >> (8 * i));
}

uint32_t BitsFromFloat(float fValue)
{
    uint32_t uBits;
    // Copying the bytes keeps the exact bit pattern without breaking aliasing rules; 1.0f gives
    // 0x3F800000.
    std::memcpy(&uBits, &fValue, sizeof(uBits));
    return uBits;
}
} // namespace

// A null image gets size 0, so Check refuses a field with any width before the pointer is used.
template <bool STORE>
TRecordImageReader<STORE>::TRecordImageReader(const uint8_t* pImage, size_t uSize, const char* szRecord,
                                              const char* szSource)
    : m_pImage(pImage), m_uSize(pImage ? uSize : 0), m_szRecord(szRecord ? szRecord : "record"),
      m_szSource(szSource ? szSource : GAME_DATA_FILE_NAME)
{
}

template <bool STORE>
void TRecordImageReader<STORE>::FailOutside(size_t uOffset, size_t uWidth)
{
    Fail(uOffset, "a field of %zu bytes lies outside the record's %zu", uWidth, m_uSize);
}

template <bool STORE>
void TRecordImageReader<STORE>::Fail(size_t uOffset, const char* szFormat, ...)
{
    // Later failures usually follow from the first, so only that one is reported.
    if (m_bFailed)
        return;
    m_bFailed = true;
    char szDetail[256];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szDetail, sizeof(szDetail), szFormat, args);
    va_end(args);
    const std::string sMethod = std::string(m_szRecord) + "::ReadImage";
    // uOffset is relative to the current record; adding the base gives the place in the whole
    // image, so field 8 of a record nested at 40 is reported as byte 48.
    ORVEX_REPORT_BAD_INPUT(sMethod.c_str(), m_szSource, "%s image, byte %zu: %s; the record is refused", m_szRecord,
                           m_uBase + uOffset, szDetail);
}

template <bool STORE>
void TRecordImageReader<STORE>::Bytes(size_t uOffset, void* pBytes, size_t uCount)
{
    // A zero count skips memcpy, which must not be given null pointers even for no bytes.
    if (Take(uOffset, uCount) && uCount)
        std::memcpy(pBytes, m_pImage + m_uBase + uOffset, uCount);
}

template <bool STORE>
void TRecordImageReader<STORE>::Count(size_t uOffset, int32_t& iCount, int32_t iCapacity, const char* szWhat)
{
    // Check rather than Take, because a checking reader must also decode the value and test its
    // range.
    if (!Check(uOffset, 4))
        return;
    const int32_t iRead = DecodeInt(m_pImage + m_uBase + uOffset);
    // A count equal to the capacity is a full array and passes: with 4 places, 4 is accepted and 5
    // refused.
    if (iRead < 0 || iRead > iCapacity)
    {
        Fail(uOffset, "%s %d is outside 0 .. %d", szWhat, iRead, iCapacity);
        return;
    }
    if constexpr (STORE)
        iCount = iRead;
}

template <bool STORE>
void TRecordImageReader<STORE>::Enum(size_t uOffset, int32_t& iValue, int32_t iMin, int32_t iMax, const char* szWhat)
{
    if (!Check(uOffset, 4))
        return;
    const int32_t iRead = DecodeInt(m_pImage + m_uBase + uOffset);
    if (iRead < iMin || iRead > iMax)
    {
        Fail(uOffset, "%s %d is outside %d .. %d", szWhat, iRead, iMin, iMax);
        return;
    }
    if constexpr (STORE)
        iValue = iRead;
}

// The member bodies above are visible only here, so both variants are instantiated for the other
// sources to link against.
template class TRecordImageReader<true>;
template class TRecordImageReader<false>;

CRecordImageWriter::CRecordImageWriter(uint8_t* pImage, size_t uSize) : m_pImage(pImage), m_uSize(pImage ? uSize : 0)
{
    if (m_uSize)
        std::memset(m_pImage, 0, m_uSize);
}

void CRecordImageWriter::Put(size_t uOffset, const void* pBytes, size_t uCount)
{
    const size_t uStart = m_uBase + uOffset;
    // Subtracting from the size avoids a sum that could wrap. With 16 bytes and a start of 12, a
    // 4-byte field fits and an 8-byte one is refused.
    if (uStart > m_uSize || uCount > m_uSize - uStart)
    {
        ORVEX_REPORT("CRecordImageWriter::Put", "A field of %zu bytes at byte %zu lies outside the image's %zu", uCount,
                     uStart, m_uSize);
        m_bFailed = true;
        return;
    }
    if (!uCount)
        return;
    // Null stands for zeros, which is how Pointer writes its field.
    if (pBytes)
        std::memcpy(m_pImage + uStart, pBytes, uCount);
    else
        std::memset(m_pImage + uStart, 0, uCount);
}

void CRecordImageWriter::Int(size_t uOffset, const int32_t& iValue) { UInt(uOffset, static_cast<uint32_t>(iValue)); }

void CRecordImageWriter::UInt(size_t uOffset, const uint32_t& uValue)
{
    uint8_t aBytes[4];
    EncodeUInt(uValue, aBytes);
    Put(uOffset, aBytes, 4);
}

void CRecordImageWriter::Real(size_t uOffset, const float& fValue) { UInt(uOffset, BitsFromFloat(fValue)); }

void CRecordImageWriter::Byte(size_t uOffset, const uint8_t& uValue) { Put(uOffset, &uValue, 1); }

void CRecordImageWriter::Flag(size_t uOffset, const bool& bValue)
{
    const uint8_t uValue = bValue ? 1 : 0;
    Put(uOffset, &uValue, 1);
}

void CRecordImageWriter::Vector(size_t uOffset, const OrvexVector3f& vValue)
{
    Real(uOffset, vValue.x);
    Real(uOffset + 4, vValue.y);
    Real(uOffset + 8, vValue.z);
    Real(uOffset + 12, vValue.w);
}

void CRecordImageWriter::Bytes(size_t uOffset, const void* pBytes, size_t uCount) { Put(uOffset, pBytes, uCount); }

bool ReadImageBytes(CIStream& stream, uint8_t* pImage, size_t uSize, const char* szRecord, const char* szSource)
{
    // Taken before the read moves the position, since the report names where the image began.
    const int32_t iStart = stream.GetPostion();
    if (!stream.HasError())
        stream.Read(pImage, static_cast<int32_t>(uSize));
    if (stream.HasError())
    {
        const std::string sRecord = szRecord ? szRecord : "record";
        const std::string sMethod = sRecord + "::ReadImage";
        ORVEX_REPORT_BAD_INPUT(sMethod.c_str(), szSource ? szSource : GAME_DATA_FILE_NAME,
                               "%s image of %zu bytes from byte %d: the data ends inside it; the record is refused",
                               sRecord.c_str(), uSize, static_cast<int>(iStart));
        return false;
    }
    return true;
}

const uint8_t* TakeImageBytes(CIStream& stream, size_t uSize, std::vector<uint8_t>& vCopy, const char* szRecord,
                              const char* szSource)
{
    int32_t iSize = 0;
    const uint8_t* pBytes = InMemoryBytes(stream, iSize);
    if (pBytes && !stream.HasError())
    {
        const int32_t iPosition = stream.GetPostion();
        // The image must fit in what remains: at position 80 of 100, 20 bytes are taken in place
        // and 21 go to the path below.
        if (uSize <= static_cast<size_t>(iSize - iPosition))
        {
            // The stream has to end up past the image, as it would after a real read.
            stream.Seek(iPosition + static_cast<int32_t>(uSize));
            return pBytes + iPosition;
        }
    }
    // Also reached when too few bytes remain in memory, so that ReadImageBytes makes the report.
    // The result then points into vCopy, which must stay alive and unresized while it is used.
    vCopy.resize(uSize);
    return ReadImageBytes(stream, vCopy.data(), uSize, szRecord, szSource) ? vCopy.data() : nullptr;
}

void WriteImageBytes(COStream& stream, const uint8_t* pImage, size_t uSize)
{
    stream.Write(pImage, static_cast<int32_t>(uSize));
}
