// What the game-data record tests share: records to bytes and back through memory streams, and
// little-endian values read out of bytes at an offset.
#pragma once

#include "Game/GlobalData/RecordImageReader.h"
#include "Game/GlobalData/RecordReader.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace GameDataTest
{
// A stream that reads the bytes.
class CByteSource
{
public:
    explicit CByteSource(const std::vector<uint8_t>& vBytes) : m_Stream(static_cast<uint32_t>(vBytes.size()) + 1, 1.5f)
    {
        if (!vBytes.empty())
            m_Stream.Write(vBytes.data(), static_cast<int32_t>(vBytes.size()));
        m_Stream.SeekBegin();
    }
    CIStream& Stream() { return m_Stream; }
    int32_t Position() { return m_Stream.GetPostion(); }

private:
    CIOMemoryStream m_Stream;
};

inline std::vector<uint8_t> StreamBytes(COMemoryStream& stream)
{
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

// The bytes a stream-encoded record writes.
template <class T>
std::vector<uint8_t> Encode(const T& record)
{
    COMemoryStream stream(128, 1.5f);
    EXPECT_TRUE(record.WriteBinary(stream));
    return StreamBytes(stream);
}

// Reads a stream-encoded record from the bytes; checks that it read all of them when it succeeds.
template <class T>
bool Decode(const std::vector<uint8_t>& vBytes, T& record)
{
    CByteSource source(vBytes);
    const bool bRead = record.ReadBinary(source.Stream());
    if (bRead)
    {
        EXPECT_EQ(source.Position(), static_cast<int32_t>(vBytes.size()));
    }
    return bRead;
}

// The image of a raw record.
template <class T>
std::vector<uint8_t> EncodeImage(const T& record)
{
    std::vector<uint8_t> vImage(T::IMAGE_SIZE);
    EncodeRecordImage(record, vImage.data());
    return vImage;
}

inline uint32_t U32(const std::vector<uint8_t>& vBytes, size_t uOffset)
{
    return static_cast<uint32_t>(vBytes.at(uOffset)) | static_cast<uint32_t>(vBytes.at(uOffset + 1)) << 8 |
           static_cast<uint32_t>(vBytes.at(uOffset + 2)) << 16 | static_cast<uint32_t>(vBytes.at(uOffset + 3)) << 24;
}
inline int32_t I32(const std::vector<uint8_t>& vBytes, size_t uOffset) { return static_cast<int32_t>(U32(vBytes, uOffset)); }
inline float F32(const std::vector<uint8_t>& vBytes, size_t uOffset)
{
    const uint32_t uBits = U32(vBytes, uOffset);
    float fValue;
    std::memcpy(&fValue, &uBits, sizeof(fValue));
    return fValue;
}
// The zero-terminated text at the offset.
inline std::string Text(const std::vector<uint8_t>& vBytes, size_t uOffset)
{
    std::string sText;
    for (size_t i = uOffset; i < vBytes.size() && vBytes[i]; ++i)
        sText += static_cast<char>(vBytes[i]);
    return sText;
}

inline void PutU32(std::vector<uint8_t>& vBytes, size_t uOffset, uint32_t uValue)
{
    for (int i = 0; i < 4; ++i)
        vBytes.at(uOffset + static_cast<size_t>(i)) = static_cast<uint8_t>(uValue >> (8 * i));
}

// Bytes of the string encoding of a text: its length, then its characters.
inline std::vector<uint8_t> StringBytes(const std::string& sText)
{
    std::vector<uint8_t> vBytes(4);
    PutU32(vBytes, 0, static_cast<uint32_t>(sText.size()));
    vBytes.insert(vBytes.end(), sText.begin(), sText.end());
    return vBytes;
}
} // namespace GameDataTest
