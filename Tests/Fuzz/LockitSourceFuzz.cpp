// Localisation table sources (Tools/LockitWriter): whatever the source holds, the table the
// writer makes from the entries it accepts gives every one of them back through the engine's
// reader, under its key and with its whole text (the first text of a key given twice).
#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tools/LockitWriter/LockitSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace
{
// Sources are text files of a few thousand lines; 64 KiB holds thousands of short entries.
constexpr size_t MAX_INPUT_SIZE = SkarrowFuzz::MAX_INPUT_SIZE;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > MAX_INPUT_SIZE)
        return -1;
    const std::string sSource(reinterpret_cast<const char*>(pData), uSize);
    std::vector<std::string> vErrors;
    std::vector<std::string> vWarnings;
    const std::vector<SLockitEntry> vEntries = ParseLockitSource(sSource, "fuzz.txt", &vErrors, &vWarnings);

    std::map<std::string, std::u16string> firstTexts;
    for (const SLockitEntry& entry : vEntries)
    {
        SKARROW_FUZZ_CHECK(!entry.m_sKey.empty());
        firstTexts.emplace(entry.m_sKey, entry.m_sText);
    }

    const std::vector<uint8_t> vTable = EncodeLockitTable(vEntries);
    // Room for every entry, so that nothing is left out for want of space.
    OrvexLockitHashTable table(static_cast<int32_t>(2 * vEntries.size() + 61));
    const int32_t iAdded = table.LoadFromMemory(vTable.data(), vTable.size(), "fuzz.bin");
    SKARROW_FUZZ_CHECK(iAdded >= static_cast<int32_t>(firstTexts.size()));
    SKARROW_FUZZ_CHECK(iAdded <= static_cast<int32_t>(vEntries.size()));
    for (const auto& [sKey, sText] : firstTexts)
    {
        const char16_t* szText = table.Find(sKey.c_str());
        SKARROW_FUZZ_CHECK(szText != nullptr);
        SKARROW_FUZZ_CHECK(std::u16string(szText) == sText);
    }
    return 0;
}
