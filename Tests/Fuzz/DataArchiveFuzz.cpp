// Data archives (".v" zip files) as the engine's file manager mounts them: the input is the
// archive, mounted from memory (VZipFileSystem::MountFromMemory) and, as the program mounts its
// archives, from a file on disk (Vision::File.AddDataDirectory on "<folder>/fuzz.v"). A mounted
// archive may only offer entries whose names stay inside it (no absolute name, no drive, no
// '..'), each found again by its own name, and every entry that opens holds at most the entry
// limit and reads to the size it states. The archive mounted from disk is the same archive:
// it mounts when the one in memory mounts, and every entry reads through the file manager to
// the same bytes.
#include "Platform/Vision/VZipFileSystem.h"
#include "Platform/Vision/VisFilePath.h"
#include "Platform/Vision/VisFileStream.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include "Platform/Vision/VisFile.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr size_t MAX_INPUT_SIZE = 1024 * 1024;

std::string g_sArchivePath; // the archive on disk, in a folder of this process's own

// The whole entry through the stream; the stream is closed.
std::vector<uint8_t> ReadEntry(IVFileInStream* pStream)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(pStream->GetSize()) + 1);
    bytes.resize(pStream->Read(bytes.data(), bytes.size()));
    pStream->Close();
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowVisionFuzz::QuietReports();
    Vision::File.RemoveAllDataDirectories();
    g_sArchivePath = SkarrowFuzz::MakeTemporaryFolder("skarrow-archive-fuzz") + "/fuzz.v";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > MAX_INPUT_SIZE)
        return 0;
    {
        std::ofstream file(g_sArchivePath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(uSize));
        if (!file)
            SkarrowFuzz::Fail("the archive cannot be written");
    }
    const bool bMountedFromDisk = Vision::File.AddDataDirectory(g_sArchivePath.c_str());
    std::string sProblems;
    std::unique_ptr<VZipFileSystem> pArchive = VZipFileSystem::MountFromMemory(pData, uSize, "fuzz.v", sProblems);
    SKARROW_FUZZ_CHECK(bMountedFromDisk == (pArchive != nullptr));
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
        IVFileInStream* pFromDisk = Vision::File.Open(sName.c_str());
        SKARROW_FUZZ_CHECK((pStream != nullptr) == (pFromDisk != nullptr));
        if (!pStream)
            continue;
        const int64_t iSize = pStream->GetSize();
        SKARROW_FUZZ_CHECK(static_cast<uint64_t>(iSize) <= VZipFileSystem::MAX_ENTRY_SIZE);
        SKARROW_FUZZ_CHECK(pFromDisk->GetSize() == iSize);
        const std::vector<uint8_t> bytes = ReadEntry(pStream);
        SKARROW_FUZZ_CHECK(bytes.size() == static_cast<size_t>(iSize));
        SKARROW_FUZZ_CHECK(ReadEntry(pFromDisk) == bytes);
    }
    SKARROW_FUZZ_CHECK(Vision::File.RemoveDataDirectory(g_sArchivePath.c_str()));
    return 0;
}
