// Data archives (".v" zip files) as the engine's file manager mounts them: the input is the
// archive. A mounted archive may only offer entries whose names stay inside it (no absolute
// name, no drive, no '..'), each found again by its own name, and every entry that opens
// holds at most the entry limit and reads to the size it states.
#include "Platform/Vision/VZipFileSystem.h"
#include "Platform/Vision/VisFilePath.h"
#include "Platform/Vision/VisFileStream.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr size_t MAX_INPUT_SIZE = 1024 * 1024;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowVisionFuzz::QuietReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > MAX_INPUT_SIZE)
        return 0;
    std::string sProblems;
    std::unique_ptr<VZipFileSystem> pArchive = VZipFileSystem::MountFromMemory(pData, uSize, "fuzz.v", sProblems);
    if (!pArchive)
    {
        SKARROW_FUZZ_CHECK(!sProblems.empty());
        return 0;
    }
    SKARROW_FUZZ_CHECK(pArchive->GetEntryCount() <= VZipFileSystem::MAX_ENTRIES);
    for (const std::string& sName : pArchive->GetEntryNames())
    {
        VisPathComponents path;
        SKARROW_FUZZ_CHECK(VisFilePath::Normalize(sName.c_str(), path));
        SKARROW_FUZZ_CHECK(VisFilePath::Join(path) == sName);
        for (const std::string& sComponent : path)
            SKARROW_FUZZ_CHECK(sComponent != ".." && sComponent != "." && !sComponent.empty());
        SKARROW_FUZZ_CHECK(pArchive->Exists(path));
        IVFileInStream* pStream = pArchive->Open(path, sName);
        if (!pStream)
            continue;
        SKARROW_FUZZ_CHECK(static_cast<uint64_t>(pStream->GetSize()) <= VZipFileSystem::MAX_ENTRY_SIZE);
        std::vector<uint8_t> bytes(static_cast<size_t>(pStream->GetSize()) + 1);
        SKARROW_FUZZ_CHECK(pStream->Read(bytes.data(), bytes.size()) == static_cast<size_t>(pStream->GetSize()));
        pStream->Close();
    }
    return 0;
}
