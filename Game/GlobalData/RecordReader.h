// The field-by-field encoding of the game-data file's records (scenes, terrains, planes,
// particles): every value little-endian at its width with no alignment, integers and reals of
// four bytes, flags of one, vectors as x, y, z, w, a string as its length (0 to 255) and that
// many bytes without a terminator, a counted list as its count and the elements one after the
// other. A record lists its fields once, in file order, in a template Serialize that
// CRecordReader runs to read it and CRecordWriter runs to write it, so that both sides always
// agree on the order.
//
// The reader is the guard against damaged data: a string longer than 255, a count that is
// negative or above its limit, or a stream that ends inside the record is reported once as bad
// input naming the record, and the rest of the record is not read (Ok turns false). A count
// allocates ahead only as far as the data left could hold (one byte an element at least);
// beyond that a list grows by the elements really read.
//
// Over a stream in memory (the game-data file is read whole into one) the reader takes its fields
// straight from the stream's bytes, with one bounds check a field, and moves the stream's
// position past what it read when it goes; over any other stream it reads field by field.
#pragma once

#include "Game/GlobalData/RecordImageReader.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CIStream;
class COStream;
class OrvexString;

// bytes, the longest string the file holds
constexpr int32_t GAME_DATA_MAX_STRING_LENGTH = 255;
// elements, the longest list a record holds: far above any configuration of the game, so a
// larger count can only be damage.
constexpr int32_t GAME_DATA_MAX_LIST_COUNT = 4096;

// One value of a block read straight from the stream, or iCount bytes: false when the stream
// had failed before or ends inside it (the value is then not to be used).
bool ReadStreamValue(CIStream& stream, int32_t& iValue);
bool ReadStreamValue(CIStream& stream, float& fValue);
bool ReadStreamValue(CIStream& stream, uint8_t& uValue);
bool ReadStreamBytes(CIStream& stream, void* pBytes, int32_t iCount);

// Reads a string: a length of 0 to 255, then the text. False when the length is outside that
// range or the stream ends first; the target is then empty (the stream may be left anywhere).
bool ReadString(OrvexString& sTarget, CIStream& stream);
// Writes a C text (null: the empty text) as a string. A text longer than 255 bytes cannot be
// read back: it is reported, its first 255 bytes are written and the result is false.
bool WriteString(const char* szText, COStream& stream);

class CRecordReader
{
public:
    static constexpr bool IS_READING = true;

    // szRecord and szSource (both kept, not copied: they outlive the reader) name the record
    // in reports and the data it comes from.
    CRecordReader(CIStream& stream, const char* szRecord, const char* szSource = GAME_DATA_FILE_NAME);
    // Over uSize bytes in memory; reports count byte positions from iFirstPosition.
    CRecordReader(const uint8_t* pData, size_t uSize, const char* szRecord, const char* szSource = GAME_DATA_FILE_NAME,
                  int32_t iFirstPosition = 0);
    // Over a stream in memory, moves its position past the bytes read.
    ~CRecordReader();
    CRecordReader(const CRecordReader&) = delete;
    CRecordReader& operator=(const CRecordReader&) = delete;

    void Int(int32_t& iValue)
    {
        uint32_t uValue;
        if (Take4(uValue))
            iValue = static_cast<int32_t>(uValue);
    }
    void UInt(uint32_t& uValue)
    {
        uint32_t uRead;
        if (Take4(uRead))
            uValue = uRead;
    }
    void Real(float& fValue)
    {
        uint32_t uBits;
        if (Take4(uBits))
            std::memcpy(&fValue, &uBits, sizeof(fValue));
    }
    void Byte(uint8_t& uValue) { ReadBytes(&uValue, 1); }
    // one byte; anything but 0 is true
    void Flag(bool& bValue)
    {
        uint8_t uValue;
        if (ReadBytes(&uValue, 1))
            bValue = uValue != 0;
    }
    void Vector(OrvexVector3f& vValue)
    {
        Real(vValue.x);
        Real(vValue.y);
        Real(vValue.z);
        Real(vValue.w);
    }
    void String(OrvexString& sValue);
    // Bytes kept as they stand.
    void Bytes(void* pBytes, size_t uCount) { ReadBytes(pBytes, uCount); }
    // Padding: bytes read and dropped.
    void Pad(size_t uCount);

    // A counted list: the count, then each element read by readElement(reader, element) into a
    // fresh element appended in file order. A sound count takes its places at once; on damage
    // the list may keep a part-read last element (the record holding it is refused).
    template <class T, class TReadElement>
    void List(CVectorSimple<T>& list, const char* szWhat, TReadElement readElement)
    {
        int32_t iCount = 0;
        if (!Count(iCount, GAME_DATA_MAX_LIST_COUNT, szWhat))
            return;
        const int iWanted = list.GetCount() + iCount;
        if (iWanted > list.GetCapacity() && CanHold(static_cast<size_t>(iCount)))
            list.Grow(iWanted);
        for (int32_t i = 0; i < iCount && Ok(); ++i)
        {
            const int iBefore = list.GetCount();
            list.PushBack(T());
            if (list.GetCount() == iBefore)
            {
                Fail("no memory for element %d of %s", static_cast<int>(i), szWhat);
                return;
            }
            readElement(*this, list[iBefore]);
        }
    }

    // A fixed-size element stored as its raw image (T::IMAGE_SIZE bytes).
    template <class T>
    void Image(T& element)
    {
        ImageBlock(T::IMAGE_SIZE, T::RECORD_NAME, [&element](CRecordImageReader& image) { element.SerializeImage(image); });
    }

    // uSize bytes stored as a raw image, whose fields serializeImage(CRecordImageReader&) takes
    // out at their offsets.
    template <class TSerializeImage>
    void ImageBlock(size_t uSize, const char* szWhat, TSerializeImage serializeImage)
    {
        if (!Ok())
            return;
        const int32_t iStart = Position();
        std::vector<uint8_t> vCopy;
        const uint8_t* pImage = TakeInPlace(uSize);
        if (!pImage)
        {
            // from a stream that is not in memory, or short (then reported by ReadBytes)
            vCopy.resize(uSize);
            if (!ReadBytes(vCopy.data(), vCopy.size()))
                return;
            pImage = vCopy.data();
        }
        CRecordImageReader image(pImage, uSize, szWhat, m_szSource);
        serializeImage(image);
        if (!image.Ok())
            Fail("the %s image from byte %d is damaged", szWhat, static_cast<int>(iStart));
    }

    // Reads a count; false (reported) when it is negative or above iLimit.
    bool Count(int32_t& iCount, int32_t iLimit, const char* szWhat);

    bool Ok() const { return !m_bFailed; }
    // Reports the damage (only the first) and stops the reading.
    void Fail(const char* szFormat, ...) ORVEX_PRINTF_LIKE(2, 3);

private:
    // Copies the next uCount bytes; false (reported) when the data ends first or the reading
    // has stopped.
    bool ReadBytes(void* pBytes, size_t uCount)
    {
        if (!m_bFailed && !m_pStream && uCount <= m_uSize - m_uPosition)
        {
            if (uCount)
                std::memcpy(pBytes, m_pData + m_uPosition, uCount);
            m_uPosition += uCount;
            return true;
        }
        return ReadBytesSlowly(pBytes, uCount);
    }
    // A 32-bit little-endian value.
    bool Take4(uint32_t& uValue)
    {
        uint8_t aBytes[4];
        if (!ReadBytes(aBytes, 4))
            return false;
        uValue = static_cast<uint32_t>(aBytes[0]) | static_cast<uint32_t>(aBytes[1]) << 8 |
                 static_cast<uint32_t>(aBytes[2]) << 16 | static_cast<uint32_t>(aBytes[3]) << 24;
        return true;
    }
    // The next uCount bytes where they lie in memory, passed over; null when the reader is not
    // over memory or fewer bytes are left (nothing is then read or reported).
    const uint8_t* TakeInPlace(size_t uCount)
    {
        if (m_bFailed || m_pStream || uCount > m_uSize - m_uPosition)
            return nullptr;
        const uint8_t* pBytes = m_pData + m_uPosition;
        m_uPosition += uCount;
        return pBytes;
    }
    // The data left could hold uCount more bytes (unknown over a stream not in memory: false).
    bool CanHold(size_t uCount) const { return !m_pStream && uCount <= m_uSize - m_uPosition; }
    bool ReadBytesSlowly(void* pBytes, size_t uCount);
    int32_t Position();

    CIStream* m_pStream = nullptr;       // read field by field when not in memory
    CIStream* m_pInMemory = nullptr;     // the stream in memory read in place, moved on at the end
    const uint8_t* m_pData = nullptr;    // the bytes read in place
    size_t m_uSize = 0;
    size_t m_uPosition = 0;
    int32_t m_iFirstPosition = 0;        // the position of m_pData[0] in the data, for reports
    const char* m_szRecord;
    const char* m_szSource;
    bool m_bFailed = false;
};

class CRecordWriter
{
public:
    static constexpr bool IS_READING = false;

    explicit CRecordWriter(COStream& stream);

    void Int(const int32_t& iValue);
    void UInt(const uint32_t& uValue);
    void Real(const float& fValue);
    void Byte(const uint8_t& uValue);
    void Flag(const bool& bValue);
    void Vector(const OrvexVector3f& vValue);
    void String(const OrvexString& sValue);
    void Bytes(const void* pBytes, size_t uCount);
    // Zero bytes.
    void Pad(size_t uCount);

    template <class T, class TWriteElement>
    void List(CVectorSimple<T>& list, const char* szWhat, TWriteElement writeElement)
    {
        const int32_t iCount = list.GetCount();
        if (iCount > GAME_DATA_MAX_LIST_COUNT)
            Refuse("%s: %d elements are more than the %d a reader takes", szWhat, iCount, GAME_DATA_MAX_LIST_COUNT);
        Int(iCount);
        for (int32_t i = 0; i < iCount; ++i)
            writeElement(*this, list[i]);
    }

    template <class T>
    void Image(const T& element)
    {
        ImageBlock(T::IMAGE_SIZE, T::RECORD_NAME,
                   [&element](CRecordImageWriter& image) { const_cast<T&>(element).SerializeImage(image); });
    }

    template <class TSerializeImage>
    void ImageBlock(size_t uSize, const char*, TSerializeImage serializeImage)
    {
        std::vector<uint8_t> vImage(uSize);
        CRecordImageWriter image(vImage.data(), vImage.size());
        serializeImage(image);
        Bytes(vImage.data(), vImage.size());
    }

    // False when something was written that the reader would refuse (a string over 255 bytes,
    // a list over its limit); the writing went on, so the stream's layout stays whole.
    bool Ok() const { return !m_bFailed; }

private:
    void Refuse(const char* szFormat, ...) ORVEX_PRINTF_LIKE(2, 3);

    COStream& m_Stream;
    bool m_bFailed = false;
};

// Reads a stream-encoded record T (T::RECORD_NAME, T::Serialize) into a fresh record and hands
// it over only when all of it was sound; false (reported) otherwise, the record unchanged.
template <class T>
bool ReadRecord(CIStream& stream, T& record, const char* szSource = GAME_DATA_FILE_NAME)
{
    std::unique_ptr<T> pRead(new T);
    CRecordReader reader(stream, T::RECORD_NAME, szSource);
    pRead->Serialize(reader);
    if (!reader.Ok())
        return false;
    record = std::move(*pRead);
    return true;
}

// Writes a stream-encoded record; false when the reader would refuse what was written.
template <class T>
bool WriteRecord(COStream& stream, const T& record)
{
    CRecordWriter writer(stream);
    const_cast<T&>(record).Serialize(writer);
    return writer.Ok();
}
