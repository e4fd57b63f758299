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

OrvexLockitHashTable::OrvexLockitHashTable(int32_t iBucketCount) : m_iBucketCount(iBucketCount)
{
    if (m_iBucketCount < 1)
    {
        ORVEX_REPORT("OrvexLockitHashTable::OrvexLockitHashTable", "Bucket count %d too small, using 1", iBucketCount);
        m_iBucketCount = 1;
    }
    m_pBuckets.reset(new SBucket[static_cast<size_t>(m_iBucketCount)]);
}

OrvexLockitHashTable::~OrvexLockitHashTable() = default;

int32_t OrvexLockitHashTable::Hash(const char* szKey)
{
    return CStringHashtableKey::ComputeHash(szKey);
}

int32_t OrvexLockitHashTable::HomeOf(const char* szKey) const
{
    return static_cast<int32_t>(static_cast<uint32_t>(Hash(szKey)) % static_cast<uint32_t>(m_iBucketCount));
}

bool OrvexLockitHashTable::Insert(const char16_t* szText, const char16_t* szKey)
{
    if (m_iEntryCount >= m_iBucketCount)
    {
        ORVEX_REPORT("OrvexLockitHashTable::Insert", "Table of %d buckets is full, text \"%s\" not added",
                     m_iBucketCount, OrvexWideString::ToUtf8(szKey).c_str());
        return false;
    }
    // An ASCII key converts character for character.
    const OrvexString sKey(OrvexWideString::ToUtf8(szKey));
    if (m_pListener)
        m_pListener->OnTextAdded(sKey.GetBuffer(), szText);

    const int32_t iHome = HomeOf(sKey.GetBuffer());
    SBucket& home = m_pBuckets[static_cast<size_t>(iHome)];
    int32_t iSlot = iHome;
    if (home.m_iHomeCount != 0 || home.m_iHome != -1)
    {
        // The home slot holds an entry: the first empty slot above it (wrapping). The table is
        // not full, so there is one.
        if (home.m_iHomeCount == 0)
            iSlot = (iSlot + 1) % m_iBucketCount;
        while (m_pBuckets[static_cast<size_t>(iSlot)].m_iHome != -1)
            iSlot = (iSlot + 1) % m_iBucketCount;
    }
    SBucket& slot = m_pBuckets[static_cast<size_t>(iSlot)];
    slot.m_iHome = iHome;
    slot.m_pText = szText;
    slot.m_sKey = sKey;
    ++home.m_iHomeCount;
    ++m_iEntryCount;
    return true;
}

const char16_t* OrvexLockitHashTable::Find(const char* szKey) const
{
    if (!szKey)
        return nullptr;
    const int32_t iHome = HomeOf(szKey);
    int32_t iLeft = m_pBuckets[static_cast<size_t>(iHome)].m_iHomeCount;
    if (iLeft <= 0)
        return nullptr;
    for (int32_t i = 0, iSlot = iHome; i < m_iBucketCount; ++i, iSlot = (iSlot + 1) % m_iBucketCount)
    {
        const SBucket& slot = m_pBuckets[static_cast<size_t>(iSlot)];
        if (slot.m_iHome != iHome)
            continue;
        if (slot.m_sKey == szKey)
            return slot.m_pText;
        if (--iLeft == 0)
            return nullptr;
    }
    return nullptr;
}

bool OrvexLockitHashTable::Remove(const char* szKey)
{
    if (!szKey)
        return false;
    if (m_pListener)
        m_pListener->OnTextRemoved(szKey);
    const int32_t iHome = HomeOf(szKey);
    SBucket& home = m_pBuckets[static_cast<size_t>(iHome)];
    int32_t iLeft = home.m_iHomeCount;
    if (iLeft <= 0)
        return false;
    for (int32_t i = 0, iSlot = iHome; i < m_iBucketCount; ++i, iSlot = (iSlot + 1) % m_iBucketCount)
    {
        SBucket& slot = m_pBuckets[static_cast<size_t>(iSlot)];
        if (slot.m_iHome != iHome)
            continue;
        if (slot.m_sKey == szKey)
        {
            slot.m_iHome = -1;
            slot.m_pText = nullptr;
            slot.m_sKey.Reset();
            --home.m_iHomeCount;
            --m_iEntryCount;
            return true;
        }
        if (--iLeft == 0)
            return false;
    }
    return false;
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
