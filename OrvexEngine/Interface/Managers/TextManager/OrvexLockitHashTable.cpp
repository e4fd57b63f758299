/*
 * Loads tables of key and text pairs from a file or from memory and answers lookups by key. Both
 * loaders have ReadPairCount check the header, decode the rest into 16-bit units and pass that
 * buffer to ParseUnits, which walks the zero-terminated strings and calls Insert for each pair.
 * The texts live in the decoded buffers, so the table keeps a buffer once a text from it was
 * added. Damaged input is reported, and the pairs that are complete before the damage are still
 * loaded.
 */
#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"

#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>

namespace
{
// Built from single bytes, so the result does not depend on the machine's byte order: 5B 01 gives
// 0x015B.
uint16_t ReadLittleEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int32_t ReadLittleEndian32(const uint8_t* p)
{
    // Widened to unsigned before shifting, since a high byte of 0x80 or more would not fit a
    // signed int after a shift by 24. Four FF bytes become -1, which ReadPairCount refuses.
    const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(u);
}

// Index of the first 0 unit at or after iFrom and before iEnd, or -1.
int64_t FindTerminator(const char16_t* pUnits, int64_t iFrom, int64_t iEnd)
{
    for (int64_t i = iFrom; i < iEnd; ++i)
        if (pUnits[i] == 0)
            return i;
    return -1;
}
} // namespace

namespace
{
// A table holds at least one bucket.
int32_t UsableBucketCount(int32_t iBucketCount)
{
    if (iBucketCount >= 1)
        return iBucketCount;
    ORVEX_REPORT("OrvexLockitHashTable::OrvexLockitHashTable", "Bucket count %d too small, using 1", iBucketCount);
    return 1;
}
} // namespace

// The count is corrected inside the initialiser, because m_Texts receives it at construction.
OrvexLockitHashTable::OrvexLockitHashTable(int32_t iBucketCount) : m_Texts(UsableBucketCount(iBucketCount)) {}

OrvexLockitHashTable::~OrvexLockitHashTable() = default;

int32_t OrvexLockitHashTable::Hash(const char* szKey)
{
    return CStringHashtableKey::ComputeHash(szKey);
}

bool OrvexLockitHashTable::Insert(const char16_t* szText, const char16_t* szKey)
{
    // An ASCII key converts character for character.
    const OrvexString sKey(OrvexWideString::ToUtf8(szKey));
    // Checked before the listener is called, so it does not hear of a text that a full table turns
    // away.
    if (m_Texts.IsFull())
    {
        ORVEX_REPORT("OrvexLockitHashTable::Insert", "Table of %d buckets is full, text \"%s\" not added",
                     m_Texts.GetBucketCount(), sKey.GetBuffer());
        return false;
    }
    if (m_pListener)
        m_pListener->OnTextAdded(sKey.GetBuffer(), szText);
    return m_Texts.Insert(szText, CStringHashtableKey(sKey));
}

const char16_t* OrvexLockitHashTable::Find(const char* szKey) const
{
    if (!szKey)
        return nullptr;
    return m_Texts.FindByView(CStringHashtableKeyView(szKey));
}

bool OrvexLockitHashTable::Remove(const char* szKey)
{
    if (!szKey)
        return false;
    if (m_pListener)
        m_pListener->OnTextRemoved(szKey);
    return m_Texts.Remove(CStringHashtableKey(szKey));
}

// Returns -1 for an unusable header and 0 for a table without pairs; both loaders stop on either.
// uSize is the size of the whole table, though only header bytes are read through pHeader, so
// LoadFromFile can pass the header alone.
int32_t OrvexLockitHashTable::ReadPairCount(const uint8_t* pHeader, size_t uSize, const char* szSource)
{
    if (uSize < 1)
    {
        ORVEX_REPORT_BAD_INPUT("OrvexLockitHashTable::Load", szSource, "CLoadString::LoadString: File is empty!");
        return -1;
    }
    if (uSize < HEADER_SIZE)
    {
        ORVEX_REPORT_BAD_INPUT("OrvexLockitHashTable::Load", szSource,
                               "%zu bytes are too few for a table header; nothing loaded", uSize);
        return -1;
    }
    const int32_t iPairCount = ReadLittleEndian32(pHeader + PAIR_COUNT_OFFSET);
    if (iPairCount < 0)
    {
        ORVEX_REPORT_BAD_INPUT("OrvexLockitHashTable::Load", szSource, "negative pair count %d; nothing loaded",
                               iPairCount);
        return -1;
    }
    if ((uSize - HEADER_SIZE) % 2 != 0)
        ORVEX_REPORT_BAD_INPUT("OrvexLockitHashTable::Load", szSource,
                               "odd byte count %zu; the last byte is not part of any text", uSize);
    return iPairCount;
}

// Each pair is a key, a 0, a text and a 0. For the units K 1 0 H i 0 the key starts at 0 and ends
// at 2, the text starts at 3 and ends at 5, and the next pair starts at 6.
int32_t OrvexLockitHashTable::ParseUnits(std::unique_ptr<char16_t[]> pUnits, int64_t iUnitCount, int32_t iPairCount,
                                         const char* szSource)
{
    int32_t iAdded = 0;
    int64_t iCursor = 0;
    int32_t iPair = 0;
    for (; iPair < iPairCount; ++iPair)
    {
        // Both the key and the text must end inside the bytes that were read.
        const int64_t iKeyEnd = FindTerminator(pUnits.get(), iCursor, iUnitCount);
        const int64_t iTextEnd = iKeyEnd < 0 ? -1 : FindTerminator(pUnits.get(), iKeyEnd + 1, iUnitCount);
        if (iTextEnd < 0)
            break;
        if (Insert(pUnits.get() + iKeyEnd + 1, pUnits.get() + iCursor))
            ++iAdded;
        iCursor = iTextEnd + 1;
    }
    if (iPair < iPairCount)
        ORVEX_REPORT_BAD_INPUT("OrvexLockitHashTable::Load", szSource,
                               "pair count %d runs past the end of the file (damaged or truncated); %d pairs kept",
                               iPairCount, iPair);

    // Moving the pointer leaves the array where it is, so the texts inserted above stay valid.
    // When nothing was added, the buffer is freed on return.
    if (iAdded > 0)
        m_vFileBuffers.push_back(std::move(pUnits));
    return iAdded;
}

int32_t OrvexLockitHashTable::LoadFromMemory(const uint8_t* pBytes, size_t uSize, const char* szName)
{
    const char* szSource = szName ? szName : "";
    // A null pointer counts as size 0 and is refused as empty. A positive result also proves that
    // uSize is at least HEADER_SIZE, so the subtraction below cannot wrap.
    const int32_t iPairCount = ReadPairCount(pBytes, pBytes ? uSize : 0, szSource);
    if (iPairCount <= 0)
        return 0;
    const int64_t iUnitCount = static_cast<int64_t>((uSize - HEADER_SIZE) / 2);

    // The units, decoded from little-endian, with a spare 0 after the last one.
    std::unique_ptr<char16_t[]> pUnits(new char16_t[static_cast<size_t>(iUnitCount) + 1]);
    for (int64_t i = 0; i < iUnitCount; ++i)
        pUnits[static_cast<size_t>(i)] = ReadLittleEndian16(pBytes + HEADER_SIZE + 2 * static_cast<size_t>(i));
    pUnits[static_cast<size_t>(iUnitCount)] = 0;
    return ParseUnits(std::move(pUnits), iUnitCount, iPairCount, szSource);
}

int32_t OrvexLockitHashTable::LoadFromFile(const char* szPath)
{
    std::string sPath = szPath ? szPath : "";
    std::replace(sPath.begin(), sPath.end(), '\\', '/');
    if (sPath.empty())
        return 0;

    CDataFile file;
    if (!file.Open(sPath.c_str()))
        return 0; // a missing table loads nothing, silently
    const int64_t iSize = file.GetSize();
    // Refused before any buffer is allocated; a file of exactly MAX_FILE_SIZE bytes is still
    // accepted.
    if (iSize > MAX_FILE_SIZE)
    {
        ORVEX_REPORT_BAD_INPUT("OrvexLockitHashTable::LoadFromFile", sPath.c_str(),
                               "%lld bytes are more than a table may hold (%lld); not loaded",
                               static_cast<long long>(iSize), static_cast<long long>(MAX_FILE_SIZE));
        file.Close();
        return 0;
    }

    // The header alone first: a table without pairs is not read any further.
    uint8_t aHeader[HEADER_SIZE] = {};
    // A negative size becomes 0 here; cast directly, it would turn into a huge unsigned number.
    const size_t uFileSize = static_cast<size_t>(std::max<int64_t>(iSize, 0));
    const size_t uHeaderWanted = std::min(uFileSize, HEADER_SIZE);
    const size_t uHeaderRead = file.Read(aHeader, uHeaderWanted);
    if (uHeaderRead < uHeaderWanted)
    {
        ORVEX_REPORT("OrvexLockitHashTable::LoadFromFile", "OrvexLockitHashTable::LoadFromFile: ERROR reading file!");
        ORVEX_REPORT_BAD_INPUT("OrvexLockitHashTable::LoadFromFile", sPath.c_str(), "%zu of %zu bytes read",
                               uHeaderRead, uFileSize);
    }
    // After a short read only the bytes that arrived are counted, so the header is refused.
    // Otherwise the full file size is passed, which the odd-byte check needs.
    const int32_t iPairCount =
        ReadPairCount(aHeader, uHeaderRead < HEADER_SIZE ? uHeaderRead : uFileSize, sPath.c_str());
    if (iPairCount <= 0)
    {
        file.Close();
        return 0;
    }

    // The pairs are read straight into the buffer the texts will live in, then decoded from
    // little-endian in place (each unit's two bytes are read before the unit is written).
    const size_t uUnitCount = (uFileSize - HEADER_SIZE) / 2;
    std::unique_ptr<char16_t[]> pUnits(new char16_t[uUnitCount + 1]);
    uint8_t* pBytes = reinterpret_cast<uint8_t*>(pUnits.get());
    const size_t uWanted = uUnitCount * 2;
    const size_t uRead = file.Read(pBytes, uWanted);
    file.Close();
    if (uRead < uWanted)
    {
        ORVEX_REPORT("OrvexLockitHashTable::LoadFromFile", "OrvexLockitHashTable::LoadFromFile: ERROR reading file!");
        ORVEX_REPORT_BAD_INPUT("OrvexLockitHashTable::LoadFromFile", sPath.c_str(), "%zu of %zu bytes read",
                               HEADER_SIZE + uRead, uFileSize);
    }
    // Only the units that arrived whole are parsed.
    const int64_t iUnitsRead = static_cast<int64_t>(uRead / 2);
    for (int64_t i = 0; i < iUnitsRead; ++i)
        pUnits[static_cast<size_t>(i)] = ReadLittleEndian16(pBytes + 2 * static_cast<size_t>(i));
    // Ends the units that arrived and overwrites a stray half unit: with 7 bytes read, 3 units are
    // kept and index 3, which holds the seventh byte, becomes 0.
    pUnits[static_cast<size_t>(iUnitsRead)] = 0;
    return ParseUnits(std::move(pUnits), iUnitsRead, iPairCount, sPath.c_str());
}
