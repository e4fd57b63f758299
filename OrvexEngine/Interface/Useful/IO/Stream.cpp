/*
 * Turns typed values into little-endian bytes and back, using only the virtual Read and Write of
 * the storage. Numbers pass through a 64-bit unsigned value: ReadUnsigned and WriteUnsigned move
 * the bytes, and the operators convert between that value and their own type. Strings add a 4-byte
 * length in front of the text. Each extraction must match the width and order of the insertion
 * that wrote the data, since nothing in the bytes tells a mismatch.
 */
#include "OrvexEngine/Interface/Useful/IO/Stream.h"

#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstring>
#include <string>

namespace
{
// bytes, the piece in which a string's text is read: a damaged length costs at most this
// much memory beyond the bytes the stream really holds.
constexpr uint32_t STRING_READ_PIECE = 4096;

// Starts at the last, most significant byte and shifts it up as lower ones join: bytes 34 12 give
// 0x12, then 0x1234. The host's byte order plays no part.
uint64_t DecodeLittleEndian(const uint8_t* pBytes, int iWidth)
{
    uint64_t uValue = 0;
    for (int i = iWidth - 1; i >= 0; --i)
        uValue = (uValue << 8) | pBytes[i];
    return uValue;
}

// Byte i takes bits 8i to 8i + 7 and the cast drops the rest, so 0x1234 at width 2 becomes 34 12.
void EncodeLittleEndian(uint64_t uValue, uint8_t* pBytes, int iWidth)
{
    for (int i = 0; i < iWidth; ++i)
        pBytes[i] = static_cast<uint8_t>(uValue >> (8 * i));
}

// Reads iWidth bytes; true when all arrived and the stream has no error.
bool ReadExactly(CIStream& stream, uint8_t* pBytes, int iWidth)
{
    // An error left by an earlier read fails this one too, so a chain of extractions can be
    // checked once at its end.
    if (stream.HasError())
        return false;
    stream.Read(pBytes, iWidth);
    return !stream.HasError();
}

// Assigns uValue only after a complete read, which is what lets the numeric operators keep their
// old target on failure. iWidth must not exceed the 8 bytes of the local array.
bool ReadUnsigned(CIStream& stream, int iWidth, uint64_t& uValue)
{
    uint8_t bytes[8] = {};
    if (!ReadExactly(stream, bytes, iWidth))
        return false;
    uValue = DecodeLittleEndian(bytes, iWidth);
    return true;
}

// Sends the low iWidth bytes, at most 8, in one Write. Nothing is returned, so callers learn of a
// failure from the stream's error state.
void WriteUnsigned(COStream& stream, uint64_t uValue, int iWidth)
{
    uint8_t bytes[8] = {};
    EncodeLittleEndian(uValue, bytes, iWidth);
    stream.Write(bytes, iWidth);
}
} // namespace

bool CStream::IsUsable(const char* szMethod) const
{
    // Tested before the open state, so a closed stream already in error is refused without another
    // report.
    if (HasError())
        return false;
    if (!IsOpened())
    {
        ORVEX_REPORT(szMethod, "File is not opened !");
        return false;
    }
    return true;
}

const char* EFileOpenModeToString(int32_t iMode)
{
    switch (iMode)
    {
    case OM_READ:
        return "OM_READ";
    case OM_WRITE:
        return "OM_WRITE";
    case OM_READ_WRITE:
        return "OM_READ_WRITE";
    default:
        return "EFileOpenMode_Unknown";
    }
}

CIStream& CIStream::operator>>(OrvexString& sValue)
{
    uint64_t uLength = 0;
    if (!ReadUnsigned(*this, 4, uLength))
    {
        sValue.Reset();
        return *this;
    }
    std::string sText;
    uint32_t uLeft = static_cast<uint32_t>(uLength);
    char piece[STRING_READ_PIECE];
    while (uLeft > 0)
    {
        // A length of 10000 is read as 4096, 4096 and 1808 bytes. The bound also keeps the cast to
        // a signed count in range.
        const uint32_t uCount = uLeft < STRING_READ_PIECE ? uLeft : STRING_READ_PIECE;
        Read(piece, static_cast<int32_t>(uCount));
        if (HasError())
        {
            // Pieces already gathered are dropped, so the target never holds part of a text.
            sValue.Reset();
            return *this;
        }
        sText.append(piece, uCount);
        uLeft -= uCount;
    }
    // The text ends at its first zero byte, as the C text it was written from.
    sValue = sText.c_str();
    return *this;
}

CIStream& CIStream::operator>>(float& fValue)
{
    uint64_t uBits = 0;
    if (ReadUnsigned(*this, 4, uBits))
    {
        // Narrowed before the copy, because the first 4 bytes of the 64-bit value would be the
        // wrong half on a big-endian host.
        const uint32_t uBits32 = static_cast<uint32_t>(uBits);
        std::memcpy(&fValue, &uBits32, sizeof(fValue));
    }
    return *this;
}

CIStream& CIStream::operator>>(uint8_t& uValue)
{
    uint64_t uRead = 0;
    if (ReadUnsigned(*this, 1, uRead))
        uValue = static_cast<uint8_t>(uRead);
    return *this;
}

CIStream& CIStream::operator>>(int32_t& iValue)
{
    uint64_t uRead = 0;
    // The 4 bytes FF FF FF FF arrive as 4294967295 and become -1 through the 32-bit cast.
    if (ReadUnsigned(*this, 4, uRead))
        iValue = static_cast<int32_t>(static_cast<uint32_t>(uRead));
    return *this;
}

CIStream& CIStream::operator>>(uint32_t& uValue)
{
    uint64_t uRead = 0;
    if (ReadUnsigned(*this, 4, uRead))
        uValue = static_cast<uint32_t>(uRead);
    return *this;
}

CIStream& CIStream::operator>>(char& cValue)
{
    uint64_t uRead = 0;
    if (ReadUnsigned(*this, 1, uRead))
        cValue = static_cast<char>(static_cast<uint8_t>(uRead));
    return *this;
}

CIStream& CIStream::operator>>(int8_t& iValue)
{
    uint64_t uRead = 0;
    if (ReadUnsigned(*this, 1, uRead))
        iValue = static_cast<int8_t>(static_cast<uint8_t>(uRead));
    return *this;
}

CIStream& CIStream::operator>>(int64_t& iValue)
{
    uint64_t uRead = 0;
    if (ReadUnsigned(*this, 8, uRead))
        iValue = static_cast<int64_t>(uRead);
    return *this;
}

CIStream& CIStream::operator>>(bool& bValue)
{
    uint64_t uRead = 0;
    if (ReadUnsigned(*this, 1, uRead))
        bValue = uRead != 0;
    return *this;
}

CIStream& CIStream::operator>>(uint64_t& uValue)
{
    uint64_t uRead = 0;
    if (ReadUnsigned(*this, 8, uRead))
        uValue = uRead;
    return *this;
}

CIStream& CIStream::operator>>(double& dValue)
{
    uint64_t uBits = 0;
    if (ReadUnsigned(*this, 8, uBits))
        std::memcpy(&dValue, &uBits, sizeof(dValue));
    return *this;
}

COStream& COStream::operator<<(const OrvexString& sValue)
{
    const int32_t iLength = sValue.GetLength();
    // The length goes out even when it is 0, because the extraction reads those 4 bytes first in
    // every case.
    WriteUnsigned(*this, static_cast<uint32_t>(iLength), 4);
    if (iLength > 0)
        Write(sValue.GetBuffer(), iLength);
    return *this;
}

COStream& COStream::operator<<(float fValue)
{
    uint32_t uBits = 0;
    // Copies the bit pattern without converting the number: 1.0f is 0x3F800000 and goes out as 00
    // 00 80 3F.
    std::memcpy(&uBits, &fValue, sizeof(uBits));
    WriteUnsigned(*this, uBits, 4);
    return *this;
}

COStream& COStream::operator<<(uint8_t uValue)
{
    WriteUnsigned(*this, uValue, 1);
    return *this;
}

COStream& COStream::operator<<(int32_t iValue)
{
    // The cast keeps the two's complement bits, so -2 is written as FE FF FF FF.
    WriteUnsigned(*this, static_cast<uint32_t>(iValue), 4);
    return *this;
}

COStream& COStream::operator<<(uint32_t uValue)
{
    WriteUnsigned(*this, uValue, 4);
    return *this;
}

COStream& COStream::operator<<(char cValue)
{
    WriteUnsigned(*this, static_cast<uint8_t>(cValue), 1);
    return *this;
}

COStream& COStream::operator<<(int8_t iValue)
{
    WriteUnsigned(*this, static_cast<uint8_t>(iValue), 1);
    return *this;
}

COStream& COStream::operator<<(int64_t iValue)
{
    WriteUnsigned(*this, static_cast<uint64_t>(iValue), 8);
    return *this;
}

COStream& COStream::operator<<(bool bValue)
{
    WriteUnsigned(*this, bValue ? 1u : 0u, 1);
    return *this;
}

COStream& COStream::operator<<(uint64_t uValue)
{
    WriteUnsigned(*this, uValue, 8);
    return *this;
}

COStream& COStream::operator<<(double dValue)
{
    uint64_t uBits = 0;
    std::memcpy(&uBits, &dValue, sizeof(uBits));
    WriteUnsigned(*this, uBits, 8);
    return *this;
}

COStream& COStream::operator<<(const char* szValue)
{
    // Without this overload a C text would select the bool insertion, since a pointer converts to
    // bool ahead of a class type, and a single byte would be written.
    return *this << OrvexString(szValue);
}
