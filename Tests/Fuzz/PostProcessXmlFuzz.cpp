// Post-processing settings XML (root "PostProcessSettings"): the one XML loader's Parse, then
// the seven situation blocks read from the root. Every value read is a finite number, the
// flags are 0 or 1, and the cinematic block's depth of field is off.
#include "Game/GlobalData/PostProcessData.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr size_t MAX_INPUT_SIZE = SkarrowFuzz::MAX_INPUT_SIZE;
// bytes, the largest post-processing settings file the game reads (PostProcessDataXml.cpp).
constexpr size_t SETTINGS_FILE_LIMIT = 256 * 1024;

float FloatAt(const uint8_t* pBlock, size_t uOffset)
{
    float fValue = 0.0f;
    std::memcpy(&fValue, pBlock + uOffset, sizeof(fValue));
    return fValue;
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
    SkarrowFuzz::ExpandInput(pData, uSize, SETTINGS_FILE_LIMIT + SkarrowFuzz::ABOVE_LIMIT);
    TiXmlDocument document;
    if (!CXmlLoader::Parse(reinterpret_cast<const char*>(pData), uSize, SETTINGS_FILE_LIMIT, document, "fuzz.xml"))
        return 0;
    CPostProcessData data;
    data.ReadXml(document.FirstChildElement("PostProcessSettings"), uSize % 3);
    for (int b = 0; b < CPostProcessData::BLOCKS_COUNT; ++b)
    {
        const uint8_t* pBlock = data.GetBlock(b);
        for (size_t uOffset : {0, 4, 8, 12, 16, 20, 32, 36, 44, 48, 52, 64, 76, 80, 84})
            SKARROW_FUZZ_CHECK(std::isfinite(FloatAt(pBlock, uOffset)));
        for (size_t uOffset : {28, 40, 41, 68, 69, 92, 93})
            SKARROW_FUZZ_CHECK(pBlock[uOffset] <= 1);
    }
    SKARROW_FUZZ_CHECK(data.GetBlock(1)[CPostProcessData::DOF_ENABLED_OFFSET] == 0);
    return 0;
}
