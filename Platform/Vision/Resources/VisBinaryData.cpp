/*
 * Decodes and builds little-endian data one byte at a time, so the byte order of the machine does
 * not matter. Reads go through Take, which checks the bounds and moves the position; a failure
 * there or in a later check is kept by Fail and turns the following reads into zeros, so a caller
 * can read a group of fields and ask HasError once. The writer appends to one vector, in which
 * Begin and End bracket a chunk. Split walks such chunks back and hands out pointers into the
 * caller's bytes.
 */
#include "Platform/Vision/Resources/VisBinaryData.h"

#include <algorithm>
#include <cstring>

const uint8_t* VisByteReader::Take(size_t uSize)
{
    if (HasError())
        return nullptr;
    // Compared with the bytes left, because m_uPosition + uSize could wrap for a huge uSize. On
    // failure the position stays, so the error names the offset where the field begins.
    if (uSize > m_uSize - m_uPosition)
    {
        Fail("the data ends " + std::to_string(m_uSize - m_uPosition) + " byte(s) short of a " + std::to_string(uSize) +
             "-byte field");
        return nullptr;
    }
    const uint8_t* pBytes = m_pData + m_uPosition;
    m_uPosition += uSize;
    return pBytes;
}

void VisByteReader::Fail(const std::string& sReason)
{
    if (!HasError())
        m_sError = "offset " + std::to_string(GetFileOffset()) + ": " + sReason;
}

void VisByteReader::AddErrorContext(const std::string& sContext)
{
    if (!HasError())
        return;
    // Fail puts "offset N: " first, so the first ": " ends the offset whatever the reason holds.
    // With the context "mesh 3: ", "offset 12: too long" becomes "offset 12: mesh 3: too long". A
    // context added later lands in front of it, so callers add them from the innermost outwards.
    const size_t uColon = m_sError.find(": ");
    m_sError.insert(uColon == std::string::npos ? 0 : uColon + 2, sContext);
}

uint8_t VisByteReader::ReadU8()
{
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
}

uint16_t VisByteReader::ReadU16()
{
    const uint8_t* p = Take(2);
    return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
}

uint32_t VisByteReader::ReadU32()
{
    const uint8_t* p = Take(4);
    if (!p)
        return 0;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

int32_t VisByteReader::ReadI32() { return static_cast<int32_t>(ReadU32()); }

float VisByteReader::ReadFloat()
{
    const uint32_t uBits = ReadU32();
    float fValue;
    std::memcpy(&fValue, &uBits, sizeof(fValue));
    return fValue;
}

std::string VisByteReader::ReadString(size_t uMaxLength)
{
    const uint16_t uLength = ReadU16();
    // A failed length read gives 0 as well, which would pass for an empty text without this check.
    if (HasError())
        return std::string();
    if (uLength > uMaxLength)
    {
        Fail("a text of " + std::to_string(uLength) + " bytes is longer than " + std::to_string(uMaxLength));
        return std::string();
    }
    const uint8_t* p = Take(uLength);
    if (!p)
        return std::string();
    if (std::memchr(p, 0, uLength))
    {
        Fail("a text holds a zero byte");
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(p), uLength);
}

void VisByteReader::ReadBytes(void* pTarget, size_t uSize)
{
    const uint8_t* p = Take(uSize);
    if (p)
        std::memcpy(pTarget, p, uSize);
    else if (uSize)
        std::memset(pTarget, 0, uSize);
}

uint32_t VisByteReader::ReadCount(size_t uRecordSize, uint32_t uMaxCount, const char* szWhat)
{
    const uint32_t uCount = ReadU32();
    if (HasError())
        return 0;
    if (uCount > uMaxCount)
    {
        Fail(std::to_string(uCount) + " " + szWhat + " are more than " + std::to_string(uMaxCount));
        return 0;
    }
    // The division avoids the overflow that uCount * uRecordSize could have. With 100 bytes left
    // and 12-byte records, 100 / 12 = 8, so a count of 9 is refused. A record size of 0 leaves
    // only the uMaxCount limit.
    if (uRecordSize && uCount > GetRemaining() / uRecordSize)
    {
        Fail(std::to_string(uCount) + " " + szWhat + " do not fit in the " + std::to_string(GetRemaining()) +
             " bytes left");
        return 0;
    }
    return uCount;
}

void VisByteReader::Skip(size_t uSize) { Take(uSize); }

void VisByteWriter::WriteU16(uint16_t uValue)
{
    m_Bytes.push_back(static_cast<uint8_t>(uValue));
    m_Bytes.push_back(static_cast<uint8_t>(uValue >> 8));
}

void VisByteWriter::WriteU32(uint32_t uValue)
{
    for (int i = 0; i < 4; ++i)
        m_Bytes.push_back(static_cast<uint8_t>(uValue >> (8 * i)));
}

void VisByteWriter::WriteFloat(float fValue)
{
    uint32_t uBits;
    std::memcpy(&uBits, &fValue, sizeof(uBits));
    WriteU32(uBits);
}

void VisByteWriter::WriteString(const std::string& sText)
{
    const size_t uLength = sText.size() > 0xFFFF ? 0xFFFF : sText.size();
    WriteU16(static_cast<uint16_t>(uLength));
    WriteBytes(sText.data(), uLength);
}

void VisByteWriter::WriteBytes(const void* pData, size_t uSize)
{
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    m_Bytes.insert(m_Bytes.end(), p, p + uSize);
}

void VisByteWriter::PatchU32(size_t uOffset, uint32_t uValue)
{
    if (uOffset + 4 > m_Bytes.size())
        return;
    for (int i = 0; i < 4; ++i)
        m_Bytes[uOffset + static_cast<size_t>(i)] = static_cast<uint8_t>(uValue >> (8 * i));
}

std::string VisChunk::IdName(uint32_t uId)
{
    std::string sName;
    for (int i = 0; i < 4; ++i)
    {
        const char c = static_cast<char>((uId >> (8 * i)) & 0xFF);
        // A byte from 0x80 up fails one of the two tests whether char is signed or not.
        sName += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return sName;
}

bool VisChunk::Split(const uint8_t* pData, size_t uSize, uint32_t uMagic, uint32_t uVersion,
                     std::initializer_list<uint32_t> knownIds, std::vector<SChunk>& chunks, std::string& sError,
                     SChunk* pRepeated)
{
    chunks.clear();
    VisByteReader reader(pData, uSize);
    const uint32_t uFileMagic = reader.ReadU32();
    const uint32_t uFileVersion = reader.ReadU32();
    if (reader.HasError() || uFileMagic != uMagic)
    {
        sError = "the file does not begin with \"" + IdName(uMagic) + "\"";
        return false;
    }
    if (uFileVersion != uVersion)
    {
        sError = "version " + std::to_string(uFileVersion) + " is not " + std::to_string(uVersion);
        return false;
    }
    while (!reader.IsAtEnd())
    {
        SChunk chunk;
        chunk.m_uId = reader.ReadU32();
        const uint32_t uChunkSize = reader.ReadU32();
        if (reader.HasError() || uChunkSize > reader.GetRemaining())
        {
            sError = "offset " + std::to_string(reader.GetFileOffset()) + ": chunk '" + IdName(chunk.m_uId) +
                     "' runs past the end of the file";
            chunks.clear();
            return false;
        }
        // The reader has no base offset, so its file offset is also the index into pData. The
        // chunk borrows those bytes, which must outlive it.
        chunk.m_uOffset = reader.GetFileOffset();
        chunk.m_pData = pData + chunk.m_uOffset;
        chunk.m_uSize = uChunkSize;
        reader.Skip(uChunkSize);
        // Tested after the skip, so an unknown chunk still has to fit in the file but may repeat.
        if (std::find(knownIds.begin(), knownIds.end(), chunk.m_uId) == knownIds.end())
            continue;
        // At most one chunk of each known id is kept, so this look stays short.
        for (const SChunk& earlier : chunks)
            if (earlier.m_uId == chunk.m_uId)
            {
                sError = "chunk '" + IdName(chunk.m_uId) + "' at offset " + std::to_string(chunk.m_uOffset) +
                         " appears twice";
                if (pRepeated)
                    *pRepeated = chunk;
                chunks.clear();
                return false;
            }
        chunks.push_back(chunk);
    }
    return true;
}

size_t VisChunk::Begin(VisByteWriter& writer, uint32_t uId)
{
    writer.WriteU32(uId);
    const size_t uSizeAt = writer.GetSize();
    writer.WriteU32(0);
    return uSizeAt;
}

void VisChunk::End(VisByteWriter& writer, size_t uBegin)
{
    // uBegin is where the size field sits, and neither the id nor that field counts. A chunk begun
    // at offset 8 has its size at 12; with 10 data bytes the writer ends at 26, and 26 - 12 - 4 =
    // 10.
    writer.PatchU32(uBegin, static_cast<uint32_t>(writer.GetSize() - uBegin - 4));
}
