// The credits of the menus, read once from "MenuScaleform\Credits.xml": blocks of entries, each
// entry a heading key and name keys (localisation keys, so the credits read in the player's
// language), in file order. A missing or broken file gives empty credits (reported). A key
// longer than 256 characters is cut there (reported); a Header or Name without "lockit"
// repeats the key read before it.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TiXmlElement;

class ICreditsData
{
public:
    virtual ~ICreditsData() = default;
    // Appends the entry's name keys; nothing for a block or entry out of range.
    virtual void GetNames(int32_t iBlock, int32_t iEntry, CVectorSimple<OrvexString>& names) const = 0;
    // 0 for a block out of range.
    virtual int32_t GetEntryCount(int32_t iBlock) const = 0;
    // "" for a block or entry out of range.
    virtual OrvexString GetHeader(int32_t iBlock, int32_t iEntry) const = 0;
    virtual int32_t GetBlockCount() const = 0;
};

struct SCreditsEntry
{
    OrvexString m_header;
    std::vector<OrvexString> m_names;
};

struct SCreditsBlock
{
    std::vector<SCreditsEntry> m_entries;
};

class CCreditsDataHandler : public ICreditsData
{
public:
    static constexpr const char* FILE_NAME = "MenuScaleform\\Credits.xml";
    static constexpr size_t MAX_FILE_SIZE = 256 * 1024; // bytes
    // The longest key kept (characters).
    static constexpr size_t MAX_KEY_LENGTH = 256;
    // Keys (headings and names) kept in all; the rest are left out, reported.
    static constexpr size_t MAX_KEYS = 4096;

    // Reads FILE_NAME.
    CCreditsDataHandler();
    // Reads a credits document's text (for tests and the fuzz target); szName names it in reports.
    CCreditsDataHandler(const char* pBytes, size_t uSize, const char* szName);

    void GetNames(int32_t iBlock, int32_t iEntry, CVectorSimple<OrvexString>& names) const override;
    int32_t GetEntryCount(int32_t iBlock) const override;
    OrvexString GetHeader(int32_t iBlock, int32_t iEntry) const override;
    int32_t GetBlockCount() const override { return static_cast<int32_t>(m_blocks.size()); }

private:
    void Read(const TiXmlElement* pRoot, const char* szName);
    const SCreditsEntry* FindEntry(int32_t iBlock, int32_t iEntry) const;

    std::vector<SCreditsBlock> m_blocks;
};

// Copies an attribute's text into a key of at most uMaxLength characters: a longer text is cut
// (reported, naming the file). False, the key unchanged, when the attribute is missing.
bool CopyKeyAttribute(const TiXmlElement* pElement, const char* szAttribute, size_t uMaxLength, OrvexString& sKey,
                      const char* szFile);
