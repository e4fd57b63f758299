// Paths written in the game's data (scene files, XML records, scripts) before they reach the
// file system: a path that is accepted must stay inside the data roots, and normalising it
// again must give the same components.
#include "Platform/Vision/VisFilePath.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    // Data texts end at their first 0, as the readers hand them over.
    const std::string sPath(reinterpret_cast<const char*>(pData), uSize);

    std::vector<std::string> vComponents;
    if (!VisFilePath::Normalize(sPath.c_str(), vComponents))
        return 0;
    for (const std::string& sComponent : vComponents)
    {
        SKARROW_FUZZ_CHECK(!sComponent.empty());
        SKARROW_FUZZ_CHECK(sComponent != "." && sComponent != "..");
        SKARROW_FUZZ_CHECK(sComponent.find_first_of("/\\:") == std::string::npos);
    }
    const std::string sJoined = VisFilePath::Join(vComponents);
    std::vector<std::string> vAgain;
    SKARROW_FUZZ_CHECK(VisFilePath::Normalize(sJoined.c_str(), vAgain));
    SKARROW_FUZZ_CHECK(vAgain == vComponents);
    return 0;
}
