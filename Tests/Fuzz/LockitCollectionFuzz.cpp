// The older narrow localisation tables (CLockitCollection): the input as a table's bytes. A
// refused table leaves the collection holding what it held before (a small table loaded first);
// a taken one holds the count it states, within what its bytes can hold, and every entry's key
// and text end inside the buffer, the key finding a text.
#include "Game/GlobalData/LockitCollection.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstring>

namespace
{
// Tables up to the reader's 16 MiB limit are taken; a megabyte holds far more entries than a
// few bytes of count claim.
constexpr size_t MAX_INPUT_SIZE = 1024 * 1024;

const uint8_t PREVIOUS_TABLE[] = {0, 0, 0, 0, 0, 0, 0, 1, 'K', 0, 'v', 0};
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
    CLockitCollection collection;
    SKARROW_FUZZ_CHECK(collection.LoadFromMemory(PREVIOUS_TABLE, sizeof(PREVIOUS_TABLE), "previous"));
    if (!collection.LoadFromMemory(pData, uSize, "fuzz.bin"))
    {
        SKARROW_FUZZ_CHECK(collection.GetEntryCount() == 1);
        SKARROW_FUZZ_CHECK(std::strcmp(collection.FindText("K"), "v") == 0);
        return 0;
    }
    SKARROW_FUZZ_CHECK(uSize >= CLockitCollection::HEADER_SIZE);
    const uint32_t uCount = static_cast<uint32_t>(pData[4]) << 24 | static_cast<uint32_t>(pData[5]) << 16 |
                            static_cast<uint32_t>(pData[6]) << 8 | static_cast<uint32_t>(pData[7]);
    SKARROW_FUZZ_CHECK(static_cast<uint32_t>(collection.GetEntryCount()) == uCount);
    SKARROW_FUZZ_CHECK(uCount <= CLockitCollection::MAX_ENTRIES);
    SKARROW_FUZZ_CHECK(uCount <= (uSize - CLockitCollection::HEADER_SIZE) / 2);
    for (int i = 0; i < collection.GetEntryCount(); ++i)
    {
        const LockitEntry* pEntry = collection.GetEntry(i);
        SKARROW_FUZZ_CHECK(pEntry != nullptr);
        // Read to their ends (AddressSanitizer watches the buffer's bounds).
        const size_t uKey = std::strlen(pEntry->m_szKey);
        const size_t uText = std::strlen(pEntry->m_szText);
        SKARROW_FUZZ_CHECK(uKey + uText + 2 <= uSize);
        SKARROW_FUZZ_CHECK(collection.FindText(pEntry->m_szKey) != nullptr);
    }
    return 0;
}
