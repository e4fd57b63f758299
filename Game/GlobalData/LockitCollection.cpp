/*
 * Loads a localisation table of key and text pairs and answers look-ups in it. LoadFromFile reads
 * the bytes and passes them to LoadFromMemory, which checks the whole table before it replaces the
 * current one, so a refused load keeps the old texts. Entries point into m_vBuffer instead of
 * holding copies of their strings, so the buffer and the entries must be replaced together.
 */
#include "Game/GlobalData/LockitCollection.h"

#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstring>
#include <string>

CLockitCollection::~CLockitCollection() { FreeEntries(); }

// The entries are allocated one by one in LoadFromMemory and are deleted here before the
// collection that lists them goes. Resetting the pointer lets a second call return at once.
void CLockitCollection::FreeEntries()
{
    if (!m_pEntries)
        return;
    for (int i = 0; i < m_pEntries->GetCount(); ++i)
        delete m_pEntries->GetAt(i);
    m_pEntries.reset();
}

const LockitEntry* CLockitCollection::GetEntry(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetEntryCount())
        return nullptr;
    return m_pEntries->GetAt(iIndex);
}

// The text points into m_vBuffer, so it must not be kept across a later successful load or the end
// of this object. Null means no table, no key given or no such key.
const char* CLockitCollection::FindText(const char* szKey) const
{
    if (!m_pEntries || !szKey)
        return nullptr;
    const LockitEntry* pEntry = m_pEntries->Find(szKey);
    return pEntry ? pEntry->m_szText : nullptr;
}

bool CLockitCollection::LoadFromFile(const char* szFileName)
{
    std::string sName = szFileName ? szFileName : "";
    for (char& c : sName)
        if (c == '\\')
            c = '/';
    CDataFile file;
    if (!file.Open(sName.c_str()))
    {
        ORVEX_REPORT_BAD_INPUT("CLockitCollection::LoadFromFile", sName.c_str(), "not found in the data; nothing is read");
        return false;
    }
    const int64_t iSize = file.GetSize();
    // Checked before the allocation: a negative size would turn into a huge one when cast to
    // size_t.
    if (iSize < 0 || iSize > MAX_FILE_SIZE)
    {
        ORVEX_REPORT_BAD_INPUT("CLockitCollection::LoadFromFile", sName.c_str(),
                               "%lld bytes, more than the %lld a table may have; not read", static_cast<long long>(iSize),
                               static_cast<long long>(MAX_FILE_SIZE));
        return false;
    }
    std::vector<uint8_t> vBytes(static_cast<size_t>(iSize));
    const size_t uRead = vBytes.empty() ? 0 : file.Read(vBytes.data(), vBytes.size());
    file.Close();
    if (uRead != vBytes.size())
    {
        ORVEX_REPORT_BAD_INPUT("CLockitCollection::LoadFromFile", sName.c_str(), "%zu of %zu bytes could be read",
                               uRead, vBytes.size());
        // A short read is not refused here. Cutting the buffer to what was read stops the
        // zero-filled tail from passing for empty strings, and LoadFromMemory then decides whether
        // the entries are complete.
        vBytes.resize(uRead);
    }
    return LoadFromMemory(vBytes.data(), vBytes.size(), sName.c_str());
}

bool CLockitCollection::LoadFromMemory(const uint8_t* pBytes, size_t uSize, const char* szName)
{
    const char* szSource = szName ? szName : "localisation table";
    // This also keeps uSize - HEADER_SIZE from wrapping round in the entry check further down.
    if (!pBytes || uSize < HEADER_SIZE)
    {
        ORVEX_REPORT_BAD_INPUT("CLockitCollection::LoadFromMemory", szSource,
                               "%zu bytes: shorter than the table's header; nothing is read", pBytes ? uSize : 0);
        return false;
    }
    if (static_cast<int64_t>(uSize) > MAX_FILE_SIZE)
    {
        ORVEX_REPORT_BAD_INPUT("CLockitCollection::LoadFromMemory", szSource, "%zu bytes, more than a table may have; not read",
                               uSize);
        return false;
    }
    // The count is stored big-endian at bytes 4 to 7.
    const uint32_t uCount = static_cast<uint32_t>(pBytes[4]) << 24 | static_cast<uint32_t>(pBytes[5]) << 16 |
                            static_cast<uint32_t>(pBytes[6]) << 8 | static_cast<uint32_t>(pBytes[7]);
    if (uCount > MAX_ENTRIES)
    {
        ORVEX_REPORT_BAD_INPUT("CLockitCollection::LoadFromMemory", szSource,
                               "%u entries, more than the %u a table may have; nothing is read", uCount, MAX_ENTRIES);
        return false;
    }
    // Each entry takes at least its two closing zeros.
    if (uCount > (uSize - HEADER_SIZE) / 2)
    {
        ORVEX_REPORT_BAD_INPUT("CLockitCollection::LoadFromMemory", szSource,
                               "%u entries cannot fit in %zu bytes; nothing is read", uCount, uSize);
        return false;
    }
    // The entries will point into this copy, so the caller may release its bytes afterwards. The
    // search below stops at uSize, so the zero added here never closes an unfinished entry.
    std::vector<char> vBuffer(pBytes, pBytes + uSize);
    vBuffer.push_back('\0');
    // Finds every entry first: each key and text must end inside the file.
    std::vector<LockitEntry> vFound;
    vFound.reserve(uCount);
    size_t uAt = HEADER_SIZE;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        LockitEntry entry;
        const char* apField[2] = {nullptr, nullptr};
        // First the key, then the text, each ended by a zero. With "A", 0, "Hi", 0 at offset n,
        // the key is at n, the text at n + 2 and the next entry at n + 5.
        for (const char*& pField : apField)
        {
            const void* pEnd = uAt < uSize ? std::memchr(vBuffer.data() + uAt, '\0', uSize - uAt) : nullptr;
            if (!pEnd)
            {
                ORVEX_REPORT_BAD_INPUT("CLockitCollection::LoadFromMemory", szSource,
                                       "entry %u of %u runs past the end of the file; nothing is read", i + 1, uCount);
                return false;
            }
            pField = vBuffer.data() + uAt;
            uAt = static_cast<size_t>(static_cast<const char*>(pEnd) - vBuffer.data()) + 1;
        }
        entry.m_szKey = apField[0];
        entry.m_szText = apField[1];
        vFound.push_back(entry);
    }
    // Enough buckets for every entry: the table never grows.
    std::unique_ptr<CObjectColection<LockitEntry>> pEntries(
        new CObjectColection<LockitEntry>(static_cast<int>(uCount + uCount / 2 + 1)));
    for (const LockitEntry& found : vFound)
    {
        LockitEntry* pEntry = new LockitEntry(found);
        // An entry the collection does not take has no other owner, so it is deleted here.
        if (!pEntries->Add(pEntry, pEntry->m_szKey))
            delete pEntry;
    }
    // Nothing can be refused any more. Swapping the vectors hands over the storage itself, so the
    // pointers in the new entries stay valid, where a copy would leave them pointing into the
    // local buffer. The old bytes go when this method returns, after the entries that pointed into
    // them.
    FreeEntries();
    m_vBuffer.swap(vBuffer);
    m_pEntries = std::move(pEntries);
    return true;
}
