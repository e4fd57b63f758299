// Raw images of configuration records: a record stored as one fixed-size block, laid out byte
// for byte as the record sat in memory in the 32-bit build that made the game-data file (four-
// byte alignment, four-byte pointers, one-byte flags, padding included). The image is never
// copied to or from a structure: a record names each field with its byte offset and width in
// one template, SerializeImage, which CRecordImageReader runs to take the fields out of an
// image and CRecordImageWriter runs to put them in one. The writer starts from an image of zero
// bytes, so padding and pointer fields are written as zeros; the reader never takes a pointer
// from an image.
//
// A record type T that has an image provides:
//   static constexpr size_t IMAGE_SIZE;           bytes of the image
//   static constexpr const char* RECORD_NAME;     names the record in reports
//   template <class TImage> void SerializeImage(TImage& image);
#pragma once

#include "Game/GlobalData/GDString.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CIStream;
class COStream;

// The data file the records come from, as reports name it.
constexpr const char* GAME_DATA_FILE_NAME = "GlobalData_WIN32.bin";

// Takes the fields of one record out of its image. A damaged image (a text without its end, a
// count beyond the room the record has, an unknown kind) is reported once as bad input naming
// the record, and every later field is left alone; Ok tells whether the image was sound.
//
// A checking reader (CRecordImageCheck, STORE false) makes every check and report of a
// reading one but stores nothing, so that a record can be read in place: checked first, then
// read only when sound, staying as it was otherwise. That suits records whose fields lie where
// the layout puts them whatever their values (no count or kind of the image steers which fields
// are read).
template <bool STORE>
class TRecordImageReader
{
public:
    static constexpr bool IS_READING = true;

    // szRecord and szSource (kept, not copied: they outlive the reader) name the record in
    // reports and the data it comes from.
    TRecordImageReader(const uint8_t* pImage, size_t uSize, const char* szRecord, const char* szSource);

    void Int(size_t uOffset, int32_t& iValue)
    {
        if (Take(uOffset, 4))
            iValue = DecodeInt(m_pImage + m_uBase + uOffset);
    }
    void UInt(size_t uOffset, uint32_t& uValue)
    {
        if (Take(uOffset, 4))
            uValue = static_cast<uint32_t>(DecodeInt(m_pImage + m_uBase + uOffset));
    }
    void Real(size_t uOffset, float& fValue)
    {
        if (Take(uOffset, 4))
        {
            const uint32_t uBits = static_cast<uint32_t>(DecodeInt(m_pImage + m_uBase + uOffset));
            std::memcpy(&fValue, &uBits, sizeof(fValue));
        }
    }
    void Byte(size_t uOffset, uint8_t& uValue)
    {
        if (Take(uOffset, 1))
            uValue = m_pImage[m_uBase + uOffset];
    }
    // one byte; anything but 0 is true
    void Flag(size_t uOffset, bool& bValue)
    {
        if (Take(uOffset, 1))
            bValue = m_pImage[m_uBase + uOffset] != 0;
    }
    // x, y, z, w
    void Vector(size_t uOffset, OrvexVector3f& vValue)
    {
        Real(uOffset, vValue.x);
        Real(uOffset + 4, vValue.y);
        Real(uOffset + 8, vValue.z);
        Real(uOffset + 12, vValue.w);
    }
    // Bytes kept as they stand (reserved fields).
    void Bytes(size_t uOffset, void* pBytes, size_t uCount);
    // A pointer field: four bytes that mean nothing here; the record's pointer is cleared.
    template <class TPointer>
    void Pointer(size_t uOffset, TPointer& pPointer)
    {
        if (Take(uOffset, 4))
            pPointer = TPointer();
    }
    // A count of used places of an array with iCapacity places; beyond that the image is damaged.
    void Count(size_t uOffset, int32_t& iCount, int32_t iCapacity, const char* szWhat);
    // A value that must lie within iMin .. iMax.
    void Enum(size_t uOffset, int32_t& iValue, int32_t iMin, int32_t iMax, const char* szWhat);

    template <int N>
    void String(size_t uOffset, TGDString<N>& sValue)
    {
        using TString = TGDString<N>;
        if (!Check(uOffset, TString::IMAGE_SIZE))
            return;
        const uint8_t* pField = m_pImage + m_uBase + uOffset;
        const int32_t iLength = DecodeInt(pField + TString::IMAGE_TEXT_SIZE);
        const char* pCharacters = reinterpret_cast<const char*>(pField);
        if (STORE ? !sValue.SetFromImage(pCharacters, TString::IMAGE_TEXT_SIZE, iLength)
                  : !TString::IsImageSound(pCharacters, TString::IMAGE_TEXT_SIZE, iLength))
            Fail(uOffset, "a text of at most %d characters is damaged (stored length %d)", N, iLength);
    }

    // A record inside this one, whose image starts at uOffset.
    template <class T>
    void Record(size_t uOffset, T& record)
    {
        if (!Check(uOffset, T::IMAGE_SIZE))
            return;
        const size_t uOuterBase = m_uBase;
        m_uBase += uOffset;
        record.SerializeImage(*this);
        m_uBase = uOuterBase;
    }

    bool Ok() const { return !m_bFailed; }
    // Reports the damage (only the first) and stops the reading.
    void Fail(size_t uOffset, const char* szFormat, ...) ORVEX_PRINTF_LIKE(3, 4);

private:
    // The field lies inside the image and the reading goes on; otherwise reported, false.
    bool Check(size_t uOffset, size_t uWidth)
    {
        if (m_bFailed)
            return false;
        const size_t uStart = m_uBase + uOffset;
        if (uStart > m_uSize || uWidth > m_uSize - uStart)
        {
            FailOutside(uOffset, uWidth);
            return false;
        }
        return true;
    }
    // Check, and the field is to be stored.
    bool Take(size_t uOffset, size_t uWidth) { return Check(uOffset, uWidth) && STORE; }
    void FailOutside(size_t uOffset, size_t uWidth);
    static int32_t DecodeInt(const uint8_t* pBytes)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(pBytes[0]) | static_cast<uint32_t>(pBytes[1]) << 8 |
                                    static_cast<uint32_t>(pBytes[2]) << 16 | static_cast<uint32_t>(pBytes[3]) << 24);
    }

    const uint8_t* m_pImage;
    size_t m_uSize;
    size_t m_uBase = 0; // where the record being read starts in the image
    const char* m_szRecord;
    const char* m_szSource;
    bool m_bFailed = false;
};

using CRecordImageReader = TRecordImageReader<true>;
using CRecordImageCheck = TRecordImageReader<false>;

// Puts the fields of one record into its image, which it first fills with zero bytes.
class CRecordImageWriter
{
public:
    static constexpr bool IS_READING = false;

    CRecordImageWriter(uint8_t* pImage, size_t uSize);

    void Int(size_t uOffset, const int32_t& iValue);
    void UInt(size_t uOffset, const uint32_t& uValue);
    void Real(size_t uOffset, const float& fValue);
    void Byte(size_t uOffset, const uint8_t& uValue);
    void Flag(size_t uOffset, const bool& bValue);
    void Vector(size_t uOffset, const OrvexVector3f& vValue);
    void Bytes(size_t uOffset, const void* pBytes, size_t uCount);
    // Four zero bytes.
    template <class TPointer>
    void Pointer(size_t uOffset, const TPointer&)
    {
        Put(uOffset, nullptr, 4);
    }
    void Count(size_t uOffset, const int32_t& iCount, int32_t, const char*) { Int(uOffset, iCount); }
    void Enum(size_t uOffset, const int32_t& iValue, int32_t, int32_t, const char*) { Int(uOffset, iValue); }

    template <int N>
    void String(size_t uOffset, const TGDString<N>& sValue)
    {
        Put(uOffset, sValue.GetCharacters(), static_cast<size_t>(N) + 1);
        Int(uOffset + TGDString<N>::IMAGE_TEXT_SIZE, sValue.GetLength());
    }

    template <class T>
    void Record(size_t uOffset, const T& record)
    {
        const size_t uOuterBase = m_uBase;
        m_uBase += uOffset;
        const_cast<T&>(record).SerializeImage(*this);
        m_uBase = uOuterBase;
    }

    // A field outside the image is a fault of the record's layout; it is reported and skipped.
    bool Ok() const { return !m_bFailed; }

private:
    // Copies uCount bytes (zeros for null) to the field.
    void Put(size_t uOffset, const void* pBytes, size_t uCount);

    uint8_t* m_pImage;
    size_t m_uSize;
    size_t m_uBase = 0;
    bool m_bFailed = false;
};

// Takes a record out of its image (T::IMAGE_SIZE bytes). The record changes only when the image
// is sound; false (reported) otherwise.
template <class T>
bool DecodeRecordImage(const uint8_t* pImage, T& record, const char* szSource = GAME_DATA_FILE_NAME)
{
    std::unique_ptr<T> pRead(new T);
    CRecordImageReader reader(pImage, T::IMAGE_SIZE, T::RECORD_NAME, szSource);
    pRead->SerializeImage(reader);
    if (!reader.Ok())
        return false;
    record = std::move(*pRead);
    return true;
}

// Takes a record of a fixed layout (see CRecordImageCheck) out of its image in place: the image is
// checked first, with every report a reading gives, and read into the record only when sound,
// so that a damaged image leaves the record as it was. False (reported) for a damaged image.
template <class T>
bool ReadRecordInPlace(const uint8_t* pImage, T& record, const char* szSource = GAME_DATA_FILE_NAME)
{
    CRecordImageCheck check(pImage, T::IMAGE_SIZE, T::RECORD_NAME, szSource);
    record.SerializeImage(check);
    if (!check.Ok())
        return false;
    CRecordImageReader reader(pImage, T::IMAGE_SIZE, T::RECORD_NAME, szSource);
    record.SerializeImage(reader);
    return reader.Ok();
}

// Writes a record's image into T::IMAGE_SIZE bytes.
template <class T>
void EncodeRecordImage(const T& record, uint8_t* pImage)
{
    CRecordImageWriter writer(pImage, T::IMAGE_SIZE);
    const_cast<T&>(record).SerializeImage(writer);
}

// Reads one image from the stream and takes the record out of it. A stream that ends inside
// the image is reported naming the record; the record then stays as it was.
bool ReadImageBytes(CIStream& stream, uint8_t* pImage, size_t uSize, const char* szRecord, const char* szSource);

// The next uSize bytes of the stream, passed over: where they lie when the stream is in memory,
// otherwise read into vCopy. Null (reported as ReadImageBytes reports) when the data ends first.
const uint8_t* TakeImageBytes(CIStream& stream, size_t uSize, std::vector<uint8_t>& vCopy, const char* szRecord,
                              const char* szSource);

template <class T>
bool ReadRecordImage(CIStream& stream, T& record, const char* szSource = GAME_DATA_FILE_NAME)
{
    std::vector<uint8_t> vImage(T::IMAGE_SIZE);
    if (!ReadImageBytes(stream, vImage.data(), vImage.size(), T::RECORD_NAME, szSource))
        return false;
    return DecodeRecordImage(vImage.data(), record, szSource);
}

void WriteImageBytes(COStream& stream, const uint8_t* pImage, size_t uSize);

template <class T>
void WriteRecordImage(COStream& stream, const T& record)
{
    std::vector<uint8_t> vImage(T::IMAGE_SIZE);
    EncodeRecordImage(record, vImage.data());
    WriteImageBytes(stream, vImage.data(), vImage.size());
}
