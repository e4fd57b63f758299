// The table of localised texts: narrow keys to UTF-16 texts, loaded from localisation table
// files ("Lockit" files). The entries live in the engine layer's OrvexHashTable with text
// keys, so the table never grows and keeps duplicate keys (the entry inserted first is
// found). Texts are not copied: they point into the file buffers the table keeps until it is
// destroyed. No lock: the owner loads files only while no other thread looks texts up.
//
// Table file, little-endian: 4 bytes the loader ignores, int32 pair count N, then N pairs,
// each the key and then the text as UTF-16LE units, each ending with a 0x0000 unit.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Observer of the texts added to and removed from a table (for tools); not owned by the table.
class ILockitTableListener
{
public:
    virtual ~ILockitTableListener() = default;
    // Before a text is stored under the key.
    virtual void OnTextAdded(const char* szKey, const char16_t* szText) = 0;
    // Before the entry of the key is removed.
    virtual void OnTextRemoved(const char* szKey) = 0;
};

class OrvexLockitHashTable
{
public:
    // Offsets of a table file.
    static constexpr size_t HEADER_SIZE = 8;      // the ignored word and the pair count
    static constexpr size_t PAIR_COUNT_OFFSET = 4;
    // bytes, the largest table file loaded: a full language table of 12007 texts is well
    // under a megabyte; anything larger is refused before it is read.
    static constexpr int64_t MAX_FILE_SIZE = 16 * 1024 * 1024;

    explicit OrvexLockitHashTable(int32_t iBucketCount);
    ~OrvexLockitHashTable();
    OrvexLockitHashTable(const OrvexLockitHashTable&) = delete;
    OrvexLockitHashTable& operator=(const OrvexLockitHashTable&) = delete;

    // Loads a table file found through the 3D engine's data directories (backslashes are
    // taken as forward slashes). A file that cannot be opened loads nothing, silently; an
    // empty, short, damaged or too large (MAX_FILE_SIZE) file is reported and only what lies
    // within its bytes is kept. The header is read first: a table that holds no pairs is not
    // read further, and the pairs are read once, into the buffer the texts stay in.
    // Returns the number of pairs added.
    int32_t LoadFromFile(const char* szPath);
    // Parses the bytes of a table file (copied into a buffer the table keeps). szName names
    // the source in reports. Returns the number of pairs added.
    int32_t LoadFromMemory(const uint8_t* pBytes, size_t uSize, const char* szName);

    // Stores the text under the key (converted to a narrow text). The text must live as long
    // as the table. No duplicate check. A full table refuses the entry with a report and
    // returns false.
    bool Insert(const char16_t* szText, const char16_t* szKey);
    // The text of the first entry of the key, or null.
    const char16_t* Find(const char* szKey) const;
    // Removes the first entry of the key; true when one was removed.
    bool Remove(const char* szKey);

    // The string keys' hash, CStringHashtableKey::ComputeHash: djb2 over the key's bytes taken
    // as signed 8-bit values; a null or empty key gives 5381.
    static int32_t Hash(const char* szKey);

    void SetListener(ILockitTableListener* pListener) { m_pListener = pListener; }
    ILockitTableListener* GetListener() const { return m_pListener; }

    int32_t GetBucketCount() const { return m_Texts.GetBucketCount(); }
    // Number of entries stored.
    int32_t GetEntryCount() const { return m_Texts.GetCount(); }

private:
    // The pair count of a header, or -1 (reported) when the file cannot hold pairs.
    static int32_t ReadPairCount(const uint8_t* pHeader, size_t uSize, const char* szSource);
    // Inserts up to iPairCount pairs from the units (iUnitCount of them and a spare 0 after
    // them) and keeps the units when any pair was added.
    int32_t ParseUnits(std::unique_ptr<char16_t[]> pUnits, int64_t iUnitCount, int32_t iPairCount,
                       const char* szSource);

    // Each text points into one of the file buffers.
    OrvexHashTable<const char16_t, CStringHashtableKey> m_Texts;
    // The UTF-16 units of every loaded file, each ending with a spare 0 unit.
    std::vector<std::unique_ptr<char16_t[]>> m_vFileBuffers;
    ILockitTableListener* m_pListener = nullptr; // not owned
};
