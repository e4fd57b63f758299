// Shared pieces of the fuzz targets: the input size cap, a report sink that formats every
// report (so a bad format argument is caught) without printing it, the seeds a target writes
// when asked, temporary folders that go when the process ends, and small inputs that stand for
// large files.
#pragma once

#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace SkarrowFuzz
{
// Inputs above this size are skipped by a target that sets no cap of its own. A reader
// with a size limit sets its cap a little above that limit, so that the fuzzer reaches the
// refusal too, and its MAX_LEN in CMakeLists.txt to match.
constexpr size_t MAX_INPUT_SIZE = 64 * 1024;

// A small input that stands for a large file: "\xFFRPT", a count (3 bytes, little-endian), the
// lengths of a head and of a body (2 bytes each, little-endian), then the head, the body and a
// tail (the rest). It stands for head + body x count + tail, the count cut so that the whole
// is at most uMaxSize bytes. So a reader whose cost grows with a file's length or with its
// count of lines, elements, chunks or records meets files up to its size limit (and just above
// it) from inputs of a few bytes, which libFuzzer finds and mutates quickly.
constexpr char REPEAT_MARK[4] = {'\xFF', 'R', 'P', 'T'};
constexpr size_t REPEAT_HEADER_SIZE = 4 + 3 + 2 + 2;

// vOut = the file the input stands for, and true, when the input is one of those; false (vOut
// untouched) when the input stands for itself.
inline bool ExpandRepeats(const uint8_t* pData, size_t uSize, size_t uMaxSize, std::vector<uint8_t>& vOut)
{
    if (uSize < REPEAT_HEADER_SIZE || std::memcmp(pData, REPEAT_MARK, sizeof(REPEAT_MARK)) != 0)
        return false;
    const size_t uCount = static_cast<size_t>(pData[4]) | static_cast<size_t>(pData[5]) << 8 |
                          static_cast<size_t>(pData[6]) << 16;
    const size_t uHeadSize = static_cast<size_t>(pData[7]) | static_cast<size_t>(pData[8]) << 8;
    const size_t uBodySize = static_cast<size_t>(pData[9]) | static_cast<size_t>(pData[10]) << 8;
    const uint8_t* pHead = pData + REPEAT_HEADER_SIZE;
    const size_t uRest = uSize - REPEAT_HEADER_SIZE;
    const size_t uHead = std::min(uHeadSize, uRest);
    const size_t uBody = std::min(uBodySize, uRest - uHead);
    const size_t uTail = uRest - uHead - uBody;
    const size_t uFixed = uHead + uTail;
    if (uFixed > uMaxSize)
        return false;
    const size_t uTimes = uBody == 0 ? 0 : std::min(uCount, (uMaxSize - uFixed) / uBody);
    vOut.clear();
    vOut.reserve(uFixed + uBody * uTimes);
    vOut.insert(vOut.end(), pHead, pHead + uHead);
    for (size_t i = 0; i < uTimes; ++i)
        vOut.insert(vOut.end(), pHead + uHead, pHead + uHead + uBody);
    vOut.insert(vOut.end(), pHead + uHead + uBody, pHead + uRest);
    return true;
}

// Makes pData and uSize the file the input stands for (ExpandRepeats, at most uMaxSize bytes,
// kept in a buffer of the process until the next input), or leaves them as they are. A target
// whose reader takes files larger than its input cap calls it first, with the reader's size
// limit and a little more as uMaxSize.
inline void ExpandInput(const uint8_t*& pData, size_t& uSize, size_t uMaxSize)
{
    static std::vector<uint8_t> s_vExpanded;
    if (ExpandRepeats(pData, uSize, uMaxSize, s_vExpanded))
    {
        pData = s_vExpanded.data();
        uSize = s_vExpanded.size();
    }
}

// A little more than a reader's size limit: the files a target makes reach this far, so that the
// reader's refusal of larger files is reached too.
constexpr size_t ABOVE_LIMIT = 4096;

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
// when the process ends. bInMemory puts it in /dev/shm when there is one: a target whose reader
// or writer flushes files to disk for each input then pays no disk for it.
inline std::string MakeTemporaryFolder(const char* szPrefix, bool bInMemory = false)
{
    static std::vector<std::string> s_vFolders;
    const char* szTemp = std::getenv("TMPDIR");
    std::string sBase = szTemp && *szTemp ? szTemp : "/tmp";
    std::error_code error;
    if (bInMemory && std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0)
        sBase = "/dev/shm";
    std::string sTemplate = sBase + "/" + szPrefix + "-XXXXXX";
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
