/*
 * Implements the game-data record encoding in both directions, with a bounded reader and a writer
 * over streams. CRecordReader settles its source once, in the constructor: bytes in memory are
 * taken by advancing an offset, while another stream is read through its own calls. The first
 * fault latches m_bFailed, after which field reads do nothing, so a Serialize can run to its end
 * unchecked and be judged by Ok(). The writer latches its failure too but goes on writing.
 * ReadString and WriteString encode a string in the same layout for code that works on a bare
 * stream.
 */
#include "Game/GlobalData/RecordReader.h"

#include "Game/GlobalData/GameDataFileStream.h"

#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "OrvexEngine/Interface/Useful/IO/Stream.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// Shifting the value instead of copying its memory fixes the byte order whatever the machine's own
// order: 300 (0x12C) goes out as 2C 01 00 00.
void WriteLittleEndian(COStream& stream, uint32_t uValue)
{
    uint8_t aBytes[4];
    for (int i = 0; i < 4; ++i)
        aBytes[i] = static_cast<uint8_t>(uValue >> (8 * i));
    stream.Write(aBytes, 4);
}

// Reads a 32-bit little-endian value; false when the stream falls short or is in error.
bool ReadLittleEndian(CIStream& stream, uint32_t& uValue)
{
    if (stream.HasError())
        return false;
    uint8_t aBytes[4] = {};
    stream.Read(aBytes, 4);
    if (stream.HasError())
        return false;
    // Each byte is widened to unsigned before its shift, since a byte of 0x80 or more shifted by
    // 24 as an int would run into the sign bit. The caller's value is assigned only here, after a
    // whole read.
    uValue = static_cast<uint32_t>(aBytes[0]) | static_cast<uint32_t>(aBytes[1]) << 8 |
             static_cast<uint32_t>(aBytes[2]) << 16 | static_cast<uint32_t>(aBytes[3]) << 24;
    return true;
}

// Reads the text of a string whose length is already known to be 0 .. 255.
bool ReadText(CIStream& stream, int32_t iLength, OrvexString& sTarget)
{
    // One place more than the longest text, so that the zero for a 255-byte text lands on index
    // 255. The caller must have checked the length, as nothing here bounds it.
    char acText[GAME_DATA_MAX_STRING_LENGTH + 1];
    if (iLength > 0)
    {
        stream.Read(acText, iLength);
        if (stream.HasError())
            return false;
    }
    // The text ends at its first zero byte, as the C text it was written from.
    acText[iLength] = 0;
    sTarget = acText;
    return true;
}
} // namespace

namespace
{
// The error state is tested before the extraction, so that a failed stream is not read again, and
// after it, so that a short read is not passed off as a value.
template <class T>
bool ReadStreamScalar(CIStream& stream, T& value)
{
    if (stream.HasError())
        return false;
    stream >> value;
    return !stream.HasError();
}
} // namespace

bool ReadStreamValue(CIStream& stream, int32_t& iValue) { return ReadStreamScalar(stream, iValue); }

bool ReadStreamValue(CIStream& stream, float& fValue) { return ReadStreamScalar(stream, fValue); }

bool ReadStreamValue(CIStream& stream, uint8_t& uValue) { return ReadStreamScalar(stream, uValue); }

bool ReadStreamBytes(CIStream& stream, void* pBytes, int32_t iCount)
{
    if (stream.HasError())
        return false;
    stream.Read(pBytes, iCount);
    return !stream.HasError();
}

bool ReadString(OrvexString& sTarget, CIStream& stream)
{
    // Emptied first, so that a refused length also leaves the target empty.
    sTarget.Reset();
    uint32_t uLength = 0;
    if (!ReadLittleEndian(stream, uLength))
        return false;
    // A length with its top bit set turns negative here (0xFFFFFFFF becomes -1) and fails the
    // range test, which has to come before ReadText fills its fixed buffer.
    const int32_t iLength = static_cast<int32_t>(uLength);
    if (iLength < 0 || iLength > GAME_DATA_MAX_STRING_LENGTH)
        return false;
    if (!ReadText(stream, iLength, sTarget))
    {
        sTarget.Reset();
        return false;
    }
    return true;
}

bool WriteString(const char* szText, COStream& stream)
{
    size_t uLength = szText ? std::strlen(szText) : 0;
    bool bWhole = true;
    if (uLength > static_cast<size_t>(GAME_DATA_MAX_STRING_LENGTH))
    {
        ORVEX_REPORT("WriteString", "A text of %zu bytes is longer than the %d a string holds; cut (\"%.40s...\")",
                     uLength, GAME_DATA_MAX_STRING_LENGTH, szText);
        // The length is cut before it is written, so that prefix and bytes agree and a reader
        // finds the next field: a 300-byte text is stored as 255 and 255 bytes, with false
        // returned.
        uLength = GAME_DATA_MAX_STRING_LENGTH;
        bWhole = false;
    }
    WriteLittleEndian(stream, static_cast<uint32_t>(uLength));
    if (uLength)
        stream.Write(szText, static_cast<int32_t>(uLength));
    return bWhole;
}

CRecordReader::CRecordReader(CIStream& stream, const char* szRecord, const char* szSource)
    : m_szRecord(szRecord ? szRecord : "record"), m_szSource(szSource ? szSource : GAME_DATA_FILE_NAME)
{
    int32_t iSize = 0;
    const uint8_t* pBytes = InMemoryBytes(stream, iSize);
    // A memory stream that yields no bytes still counts as in memory. It keeps a size of 0, so the
    // first field of any length fails as data that ends too early.
    const bool bInMemory = pBytes || dynamic_cast<CMemoryStream*>(&stream);
    if (!bInMemory)
    {
        m_pStream = &stream;
        return;
    }
    // An error already set stops the reading at once, as a stream read would.
    m_pInMemory = &stream;
    m_iFirstPosition = stream.GetPostion();
    if (stream.HasError() || !pBytes)
        return;
    m_pData = pBytes + m_iFirstPosition;
    m_uSize = static_cast<size_t>(iSize - m_iFirstPosition);
}

CRecordReader::CRecordReader(const uint8_t* pData, size_t uSize, const char* szRecord, const char* szSource,
                             int32_t iFirstPosition)
    : m_pData(pData), m_uSize(pData ? uSize : 0), m_iFirstPosition(iFirstPosition),
      m_szRecord(szRecord ? szRecord : "record"), m_szSource(szSource ? szSource : GAME_DATA_FILE_NAME)
{
}

// Fields taken in place leave the stream's own position alone, so it is brought up to date here: a
// reader begun at 100 that took 12 bytes seeks to 112. Until the reader is destroyed, other code
// using the stream sees the old position.
CRecordReader::~CRecordReader()
{
    if (m_pInMemory && m_uPosition)
        m_pInMemory->Seek(m_iFirstPosition + static_cast<int32_t>(m_uPosition));
}

int32_t CRecordReader::Position()
{
    return m_pStream ? m_pStream->GetPostion() : m_iFirstPosition + static_cast<int32_t>(m_uPosition);
}

void CRecordReader::Fail(const char* szFormat, ...)
{
    if (m_bFailed)
        return;
    m_bFailed = true;
    char szDetail[256];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szDetail, sizeof(szDetail), szFormat, args);
    va_end(args);
    // The report names the reading method after the record, for example
    // "SSceneConfig::ReadBinary".
    const std::string sMethod = std::string(m_szRecord) + "::ReadBinary";
    ORVEX_REPORT_BAD_INPUT(sMethod.c_str(), m_szSource, "%s: %s; the record is refused", m_szRecord, szDetail);
}

// The way out of ReadBytes when its in-memory copy does not apply: the reading has stopped, the
// source is a stream, or too few bytes are left.
bool CRecordReader::ReadBytesSlowly(void* pBytes, size_t uCount)
{
    if (!Ok())
        return false;
    if (uCount == 0)
        return true;
    // Noted before the read, because a failing stream read may move the position and the report
    // should name the field's start.
    const int32_t iStart = Position();
    bool bRead = false;
    if (m_pStream)
    {
        if (!m_pStream->HasError())
            m_pStream->Read(pBytes, static_cast<int32_t>(uCount));
        bRead = !m_pStream->HasError();
    }
    else if (uCount <= m_uSize - m_uPosition)
    {
        std::memcpy(pBytes, m_pData + m_uPosition, uCount);
        m_uPosition += uCount;
        bRead = true;
    }
    if (!bRead)
        Fail("the data ends inside a field of %zu bytes at byte %d", uCount, static_cast<int>(iStart));
    return bRead;
}

void CRecordReader::String(OrvexString& sValue)
{
    if (!Ok())
        return;
    const int32_t iStart = Position();
    int32_t iLength = 0;
    Int(iLength);
    if (!Ok())
        return;
    if (iLength < 0 || iLength > GAME_DATA_MAX_STRING_LENGTH)
    {
        Fail("a string at byte %d is %d bytes long, outside 0 .. %d", static_cast<int>(iStart), iLength,
             GAME_DATA_MAX_STRING_LENGTH);
        return;
    }
    if (const uint8_t* pText = TakeInPlace(static_cast<size_t>(iLength)))
    {
        // The text ends at its first zero byte, as the C text it was written from.
        const char* szText = reinterpret_cast<const char*>(pText);
        // The whole stored length has been passed over already; only the text is cut. Five bytes
        // "AB", 0, "CD" give a text of 2, and the next field still starts after all five.
        const void* pZero = std::memchr(szText, 0, static_cast<size_t>(iLength));
        const int32_t iText = pZero ? static_cast<int32_t>(static_cast<const char*>(pZero) - szText) : iLength;
        sValue = OrvexString(szText, iText);
        return;
    }
    // Without a stream, a null from TakeInPlace can only mean that fewer bytes are left than the
    // length claims, so it fails directly.
    if (m_pStream ? !ReadText(*m_pStream, iLength, sValue) : true)
        Fail("the data ends inside a string of %d bytes at byte %d", iLength, static_cast<int>(iStart));
}

void CRecordReader::Pad(size_t uCount)
{
    uint8_t aPad[16];
    // Drops the bytes in pieces of at most 16, so 40 go as 16, 16 and 8. Testing Ok() ends the
    // loop at the first short piece, however large the count.
    while (uCount > 0 && Ok())
    {
        const size_t uPiece = uCount < sizeof(aPad) ? uCount : sizeof(aPad);
        ReadBytes(aPad, uPiece);
        uCount -= uPiece;
    }
}

bool CRecordReader::Count(int32_t& iCount, int32_t iLimit, const char* szWhat)
{
    if (!Ok())
        return false;
    const int32_t iStart = Position();
    int32_t iRead = 0;
    Int(iRead);
    if (!Ok())
        return false;
    // The limit itself is allowed. The caller's count is stored only after this test, so a refused
    // one never reaches it.
    if (iRead < 0 || iRead > iLimit)
    {
        Fail("the count of %s at byte %d is %d, outside 0 .. %d", szWhat, static_cast<int>(iStart), iRead, iLimit);
        return false;
    }
    iCount = iRead;
    return true;
}

CRecordWriter::CRecordWriter(COStream& stream) : m_Stream(stream) {}

// Marks the output as unreadable but does not stop it, and reports on each call, where the
// reader's Fail reports only once.
void CRecordWriter::Refuse(const char* szFormat, ...)
{
    m_bFailed = true;
    char szDetail[256];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szDetail, sizeof(szDetail), szFormat, args);
    va_end(args);
    ORVEX_REPORT("CRecordWriter", "%s", szDetail);
}

void CRecordWriter::Int(const int32_t& iValue) { WriteLittleEndian(m_Stream, static_cast<uint32_t>(iValue)); }

void CRecordWriter::UInt(const uint32_t& uValue) { WriteLittleEndian(m_Stream, uValue); }

void CRecordWriter::Real(const float& fValue)
{
    uint32_t uBits;
    // Copies the bit pattern, where a cast would convert the number: 1.0 is 0x3F800000 and is
    // written as 00 00 80 3F.
    std::memcpy(&uBits, &fValue, sizeof(uBits));
    WriteLittleEndian(m_Stream, uBits);
}

void CRecordWriter::Byte(const uint8_t& uValue) { m_Stream.Write(&uValue, 1); }

void CRecordWriter::Flag(const bool& bValue)
{
    // Written as exactly 1 or 0 in one byte, independent of how the compiler stores a bool.
    const uint8_t uValue = bValue ? 1 : 0;
    m_Stream.Write(&uValue, 1);
}

void CRecordWriter::Vector(const OrvexVector3f& vValue)
{
    Real(vValue.x);
    Real(vValue.y);
    Real(vValue.z);
    Real(vValue.w);
}

void CRecordWriter::String(const OrvexString& sValue)
{
    // Only ever sets the failure, so a later string that fits does not clear an earlier cut one.
    if (!WriteString(sValue.GetBuffer(), m_Stream))
        m_bFailed = true;
}

void CRecordWriter::Bytes(const void* pBytes, size_t uCount)
{
    if (uCount)
        m_Stream.Write(pBytes, static_cast<int32_t>(uCount));
}

void CRecordWriter::Pad(size_t uCount)
{
    static const uint8_t s_aZeros[16] = {};
    while (uCount > 0)
    {
        const size_t uPiece = uCount < sizeof(s_aZeros) ? uCount : sizeof(s_aZeros);
        m_Stream.Write(s_aZeros, static_cast<int32_t>(uPiece));
        uCount -= uPiece;
    }
}
