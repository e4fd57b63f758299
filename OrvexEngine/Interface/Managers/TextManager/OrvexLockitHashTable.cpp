#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"

#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"

#include <algorithm>

namespace
{
uint16_t ReadLittleEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int32_t ReadLittleEndian32(const uint8_t* p)
{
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

int32_t OrvexLockitHashTable::LoadFromMemory(const uint8_t* pBytes, size_t uSize, const char* szName)
{
    const char* szSource = szName ? szName : "";
    if (!pBytes || uSize < 1)
    {
        ORVEX_REPORT("OrvexLockitHashTable::LoadFromMemory", "CLoadString::LoadString: File is empty!");
        return 0;
    }
    if (uSize < HEADER_SIZE)
    {
        ORVEX_REPORT("OrvexLockitHashTable::LoadFromMemory",
                     "%s: %zu bytes are too few for a table header, nothing loaded", szSource, uSize);
        return 0;
    }
    const int32_t iPairCount = ReadLittleEndian32(pBytes + PAIR_COUNT_OFFSET);
    if (iPairCount < 0)
    {
        ORVEX_REPORT("OrvexLockitHashTable::LoadFromMemory", "%s: negative pair count %d, nothing loaded", szSource,
                     iPairCount);
        return 0;
    }
    const size_t uPayloadBytes = uSize - HEADER_SIZE;
    if (uPayloadBytes % 2 != 0)
        ORVEX_REPORT("OrvexLockitHashTable::LoadFromMemory",
                     "%s: odd byte count %zu, the last byte is not part of any text", szSource, uSize);
    const int64_t iUnitCount = static_cast<int64_t>(uPayloadBytes / 2);

    // The units, decoded from little-endian, with a spare 0 after the last one.
    std::unique_ptr<char16_t[]> pUnits(new char16_t[static_cast<size_t>(iUnitCount) + 1]);
    for (int64_t i = 0; i < iUnitCount; ++i)
        pUnits[static_cast<size_t>(i)] = ReadLittleEndian16(pBytes + HEADER_SIZE + 2 * static_cast<size_t>(i));
    pUnits[static_cast<size_t>(iUnitCount)] = 0;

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
        ORVEX_REPORT("OrvexLockitHashTable::LoadFromMemory",
                     "%s: pair count %d runs past the end of the file (damaged or truncated), %d pairs kept",
                     szSource, iPairCount, iPair);

    if (iAdded > 0)
        m_vFileBuffers.push_back(std::move(pUnits));
    return iAdded;
}

int32_t OrvexLockitHashTable::LoadFromFile(const char* szPath)
{
    std::string sPath = szPath ? szPath : "";
    std::replace(sPath.begin(), sPath.end(), '\\', '/');
    if (sPath.empty())
        return 0;

    IVFileInStream* pStream = Vision::File.Open(sPath.c_str());
    if (!pStream)
        return 0; // a missing table loads nothing, silently
    const int64_t iSize = pStream->GetSize();
    if (iSize < 1)
    {
        ORVEX_REPORT("OrvexLockitHashTable::LoadFromFile", "CLoadString::LoadString: File is empty!");
        pStream->Close();
        return 0;
    }
    std::vector<uint8_t> vBytes(static_cast<size_t>(iSize));
    const size_t uRead = pStream->Read(vBytes.data(), vBytes.size());
    pStream->Close();
    if (uRead < vBytes.size())
    {
        ORVEX_REPORT("OrvexLockitHashTable::LoadFromFile", "OrvexLockitHashTable::LoadFromFile: ERROR reading file!");
        ORVEX_REPORT("OrvexLockitHashTable::LoadFromFile", "%s: %zu of %lld bytes read", sPath.c_str(), uRead,
                     static_cast<long long>(iSize));
    }
    // Only the bytes that arrived are parsed.
    return LoadFromMemory(vBytes.data(), uRead, sPath.c_str());
}
