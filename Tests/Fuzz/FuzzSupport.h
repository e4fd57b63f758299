// Shared pieces of the fuzz targets: the input size cap, a report sink that formats every
// report (so a bad format argument is caught) without printing it, the seeds a target writes
// when asked, and temporary folders that go when the process ends.
#pragma once

#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace SkarrowFuzz
{
// Inputs above this size are skipped by a target that sets no cap of its own. A reader
// with a size limit sets its cap a little above that limit, so that the fuzzer reaches the
// refusal too, and its MAX_LEN in CMakeLists.txt to match.
constexpr size_t MAX_INPUT_SIZE = 64 * 1024;

// Installs a sink that reads each formatted report to its end and drops it.
inline void InstallQuietReportSink()
{
    OrvexSetReportSink([](const char* szFile, const char* szMethod, int, const char* szMessage) {
        volatile size_t uLength = std::strlen(szFile) + std::strlen(szMethod) + std::strlen(szMessage);
        (void)uLength;
    });
}

// A broken invariant: says which and aborts, so libFuzzer records the input as a crash.
[[noreturn]] inline void Fail(const char* szWhat)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", szWhat);
    std::abort();
}

// With SKARROW_FUZZ_WRITE_SEEDS=<folder> in the environment (make_corpus.sh), writes the
// target's seeds into that folder and ends the process; otherwise does nothing.
inline void WriteSeedsIfAsked(void (*pWriteSeeds)(const char* szFolder))
{
    if (const char* szFolder = std::getenv("SKARROW_FUZZ_WRITE_SEEDS"))
    {
        pWriteSeeds(szFolder);
        std::exit(0);
    }
}

// A new, empty folder "<szPrefix>-XXXXXX" under TMPDIR (else /tmp), removed with all it holds
// when the process ends.
inline std::string MakeTemporaryFolder(const char* szPrefix)
{
    static std::vector<std::string> s_vFolders;
    const char* szTemp = std::getenv("TMPDIR");
    std::string sTemplate = std::string(szTemp && *szTemp ? szTemp : "/tmp") + "/" + szPrefix + "-XXXXXX";
    if (!mkdtemp(sTemplate.data()))
        Fail("could not make a temporary folder");
    if (s_vFolders.empty())
        std::atexit([] {
            for (const std::string& sFolder : s_vFolders)
            {
                std::error_code error;
                std::filesystem::remove_all(sFolder, error);
            }
        });
    s_vFolders.push_back(sTemplate);
    return sTemplate;
}
} // namespace SkarrowFuzz

#define SKARROW_FUZZ_CHECK(condition)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            SkarrowFuzz::Fail(#condition);                                                                             \
    } while (0)
