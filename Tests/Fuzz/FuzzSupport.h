// Shared pieces of the fuzz targets: the input size cap and a report sink that formats
// every report (so a bad format argument is caught) without printing it.
#pragma once

#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
} // namespace SkarrowFuzz

#define SKARROW_FUZZ_CHECK(condition)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            SkarrowFuzz::Fail(#condition);                                                                             \
    } while (0)
