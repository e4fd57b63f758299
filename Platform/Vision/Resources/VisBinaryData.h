// Little-endian binary data of the engine's own file formats (models, scene files), read and
// written field by field with explicit widths. The reader never reads outside its bytes: a
// read past the end, a string longer than its limit or a count the bytes cannot hold sets a
// sticky error with the offset and the reason, and every later read gives zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class VisByteReader
{
public:
    // Reads uSize bytes at pData; offsets in errors are counted from uBaseOffset (where the
    // bytes sit in their file).
    VisByteReader(const uint8_t* pData, size_t uSize, size_t uBaseOffset = 0)
        : m_pData(pData), m_uSize(uSize), m_uBaseOffset(uBaseOffset)
    {
    }

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    int32_t ReadI32();
    float ReadFloat();
    // A string: a 16-bit length, then that many bytes (no terminator). Longer than uMaxLength
    // or holding a zero byte: error.
    std::string ReadString(size_t uMaxLength);
    // Copies uSize bytes (zeros after an error).
    void ReadBytes(void* pTarget, size_t uSize);
    // A count of records of uRecordSize bytes each that must fit in the bytes left and be at
    // most uMaxCount: error (and 0) otherwise.
    uint32_t ReadCount(size_t uRecordSize, uint32_t uMaxCount, const char* szWhat);
    void Skip(size_t uSize);

    bool HasError() const { return !m_sError.empty(); }
    // "offset N: reason" for the first error; empty without one.
    const std::string& GetError() const { return m_sError; }
    // Sets the error at the current offset (the first one stays).
    void Fail(const std::string& sReason);
    // Puts sContext before the reason of the error there is ("offset N: <context><reason>");
    // nothing without an error.
    void AddErrorContext(const std::string& sContext);
    // Offset of the next byte in the file, and the bytes left.
    size_t GetFileOffset() const { return m_uBaseOffset + m_uPosition; }
    size_t GetRemaining() const { return m_uSize - m_uPosition; }
    bool IsAtEnd() const { return m_uPosition == m_uSize; }

private:
    const uint8_t* Take(size_t uSize);

    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uBaseOffset;
    size_t m_uPosition = 0;
    std::string m_sError;
};

class VisByteWriter
{
public:
    void WriteU8(uint8_t uValue) { m_Bytes.push_back(uValue); }
    void WriteU16(uint16_t uValue);
    void WriteU32(uint32_t uValue);
    void WriteI32(int32_t iValue) { WriteU32(static_cast<uint32_t>(iValue)); }
    void WriteFloat(float fValue);
    // A 16-bit length (cut at 65535 bytes) and the bytes.
    void WriteString(const std::string& sText);
    void WriteBytes(const void* pData, size_t uSize);
    // Overwrites four bytes written before (a size filled in later).
    void PatchU32(size_t uOffset, uint32_t uValue);

    size_t GetSize() const { return m_Bytes.size(); }
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
    std::vector<uint8_t>& GetBytes() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// Chunks: a four-character id, a 32-bit size and that many bytes. The chunk files of the
// engine (models, scene files) begin with a four-character magic and a 32-bit version.
namespace VisChunk
{
constexpr uint32_t MakeId(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}
// "ABCD" of an id; unprintable characters as '?'.
std::string IdName(uint32_t uId);

struct SChunk
{
    uint32_t m_uId = 0;
    size_t m_uOffset = 0; // of its first data byte in the file
    const uint8_t* m_pData = nullptr;
    size_t m_uSize = 0;
};

// Splits the bytes after the magic and the version into chunks and keeps those whose id is one
// of knownIds, in file order; other chunks are passed over. One walk over the chunk headers
// whatever their number. False, with the reason, for a wrong magic, a version other than
// uVersion, a chunk that runs past the end, or a known chunk that appears twice ("chunk 'X' at
// offset N appears twice"; pRepeated, when given, receives that chunk).
bool Split(const uint8_t* pData, size_t uSize, uint32_t uMagic, uint32_t uVersion,
           std::initializer_list<uint32_t> knownIds, std::vector<SChunk>& chunks, std::string& sError,
           SChunk* pRepeated = nullptr);

// Begins a chunk (id and a size filled in by End) and ends it.
size_t Begin(VisByteWriter& writer, uint32_t uId);
void End(VisByteWriter& writer, size_t uBegin);
} // namespace VisChunk
