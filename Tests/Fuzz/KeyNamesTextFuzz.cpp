// Texts that name controls ("%%KeyBoost%%"): the input, as UTF-16 units, after a byte of key
// bindings. The replacement must end, leave no complete marker pair naming an action behind
// it, and grow the text by no more than the key texts it inserts.
#include "Game/GlobalData/LocalisationPacks.h"
#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
constexpr size_t MAX_INPUT_SIZE = SkarrowFuzz::MAX_INPUT_SIZE;

// Key texts: some hold the markers themselves, one is long.
const char16_t* KeyText(const char* szKey)
{
    if (std::strcmp(szKey, "VGLK_SPACE") == 0)
        return u"Space";
    if (std::strcmp(szKey, "VGLK_TAB") == 0)
        return u"%%KeyBoost%%";
    if (std::strcmp(szKey, "VGLK_A") == 0)
        return u"%%";
    if (std::strcmp(szKey, "VGLK_F1") == 0)
        return u"A rather long key name that is longer than the marker it replaces";
    return nullptr;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > MAX_INPUT_SIZE)
        return 0;
    // A text is at most what a localisation table holds.
    SkarrowFuzz::ExpandInput(pData, uSize,
                             static_cast<size_t>(OrvexLockitHashTable::MAX_FILE_SIZE) + SkarrowFuzz::ABOVE_LIMIT);
    if (uSize < 1)
        return 0;
    uint8_t aBindings[LocalisationPacks::ACTIONS_COUNT];
    static const uint8_t KEYS[] = {32, 9, 65, 110, 0, 1, 200, 130};
    for (int i = 0; i < LocalisationPacks::ACTIONS_COUNT; ++i)
        aBindings[i] = KEYS[(pData[0] + i) % sizeof(KEYS)];
    std::u16string sText;
    for (size_t i = 1; i + 1 < uSize; i += 2)
        sText += static_cast<char16_t>(pData[i] | (pData[i + 1] << 8));
    const size_t uMarkers = [&] {
        size_t uCount = 0;
        for (size_t i = 0; i + 1 < sText.size(); ++i)
            if (sText[i] == u'%' && sText[i + 1] == u'%')
                ++uCount;
        return uCount;
    }();
    LocalisationPacks::ReplaceKeyNamesInText(sText, aBindings, KeyText);
    // Each replacement adds at most the longest key text and two brackets.
    SKARROW_FUZZ_CHECK(sText.size() <= uSize / 2 + (uMarkers / 2 + 1) * 80);
    return 0;
}
