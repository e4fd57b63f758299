// Localisation table files ("Lockit"): the bytes are loaded into a small table, so that a
// few hundred bytes already fill it and wrap its probes around. Every text the loader
// stores must then be found under its key, must end inside the loaded buffer, and must go
// away when its key is removed.
#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Tables are read whole up to 16 MiB; a megabyte holds far more texts than the small table
// takes, with long texts and pair counts that run far past the end.
constexpr size_t MAX_INPUT_SIZE = 1024 * 1024;

// Small and prime, as the game's own bucket count is.
constexpr int32_t BUCKET_COUNT = 61;

// Remembers each key the loader stores, and reads each text to its end.
class CRecordingListener : public ILockitTableListener
{
public:
    void OnTextAdded(const char* szKey, const char16_t* szText) override
    {
        m_vKeys.emplace_back(szKey);
        size_t uLength = 0;
        while (szText[uLength] != 0)
            ++uLength;
        m_uTextUnits += uLength;
    }
    void OnTextRemoved(const char*) override {}

    std::vector<std::string> m_vKeys;
    size_t m_uTextUnits = 0;
};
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
    SkarrowFuzz::ExpandInput(pData, uSize,
                             static_cast<size_t>(OrvexLockitHashTable::MAX_FILE_SIZE) + SkarrowFuzz::ABOVE_LIMIT);

    OrvexLockitHashTable table(BUCKET_COUNT);
    CRecordingListener listener;
    table.SetListener(&listener);

    const int32_t iAdded = table.LoadFromMemory(pData, uSize, "fuzz.bin");
    SKARROW_FUZZ_CHECK(iAdded >= 0);
    SKARROW_FUZZ_CHECK(static_cast<size_t>(iAdded) == listener.m_vKeys.size());
    SKARROW_FUZZ_CHECK(table.GetEntryCount() == iAdded);
    SKARROW_FUZZ_CHECK(table.GetEntryCount() <= table.GetBucketCount());

    for (const std::string& sKey : listener.m_vKeys)
    {
        const char16_t* szText = table.Find(sKey.c_str());
        SKARROW_FUZZ_CHECK(szText != nullptr);
        while (*szText)
            ++szText;
    }
    for (const std::string& sKey : listener.m_vKeys)
        SKARROW_FUZZ_CHECK(table.Remove(sKey.c_str()));
    SKARROW_FUZZ_CHECK(table.GetEntryCount() == 0);
    for (const std::string& sKey : listener.m_vKeys)
        SKARROW_FUZZ_CHECK(table.Find(sKey.c_str()) == nullptr);
    return 0;
}
