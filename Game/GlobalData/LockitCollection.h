// A stand-alone localisation table in the older narrow form: four bytes the reader skips, the
// entry count as a big-endian 32-bit integer, then the entries back to back, each a key and a
// text, both narrow strings ending in a zero byte. The collection owns the file's bytes and
// its entries, which point into them; texts are found by key (the first entry of a key) or
// taken in file order. Nothing in the game creates one. One thread at a time.
#pragma once

#include "OrvexEngine/Interface/Useful/ObjectColection.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One text of the table and its key, both inside the collection's buffer.
struct LockitEntry
{
    const char* m_szText = nullptr;
    const char* m_szKey = nullptr;
};

class CLockitCollection
{
public:
    // The largest file read (bytes); larger ones are refused before they are read.
    static constexpr int64_t MAX_FILE_SIZE = 16 * 1024 * 1024;
    // The most entries a table may have (the game's tables hold a few thousand).
    static constexpr uint32_t MAX_ENTRIES = 65536;
    // Bytes before the first entry: four not read, then the count.
    static constexpr size_t HEADER_SIZE = 8;

    CLockitCollection() = default;
    // Frees the entries and the buffer.
    ~CLockitCollection();
    CLockitCollection(const CLockitCollection&) = delete;
    CLockitCollection& operator=(const CLockitCollection&) = delete;

    // Reads the file ("\" read as "/") through the engine's file manager in place of what the
    // collection held. A file that is missing, larger than the limit, shorter than it says or
    // whose count promises more entries than it holds (or more than the most a table may
    // have) is reported, and the collection keeps
    // what it held; the result tells whether the file was taken.
    bool LoadFromFile(const char* szFileName);
    // The same from bytes in memory (copied); szName names them in reports.
    bool LoadFromMemory(const uint8_t* pBytes, size_t uSize, const char* szName);

    int GetEntryCount() const { return m_pEntries ? m_pEntries->GetCount() : 0; }
    // The iIndex-th entry in file order; null outside the entries.
    const LockitEntry* GetEntry(int iIndex) const;
    // The text of the first entry with the key; null when there is none.
    const char* FindText(const char* szKey) const;

private:
    void FreeEntries();

    std::vector<char> m_vBuffer; // the file's bytes and a closing zero
    std::unique_ptr<CObjectColection<LockitEntry>> m_pEntries; // owns the entries
};
