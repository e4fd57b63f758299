// The verbose run's line of a report (OrvexReportLine): the input is the source file's name, the
// method and the message, separated by zero bytes; the line number is the input's length. Reports
// carry what the data held (a file name, a key, a script's text), so any bytes may come.
//
// Promises: one line without control characters, "report: <method> (<file>:<line>): <message>"
// with the method and message as given but for their trailing line ends (dropped) and other
// control characters ('?'), and the file the end of the one given, with no "./" or "../" left
// at its start.
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The text with its trailing line ends dropped and other control characters shown as '?'.
std::string Shown(std::string sText)
{
    while (!sText.empty() && (sText.back() == '\n' || sText.back() == '\r'))
        sText.pop_back();
    for (char& c : sText)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return sText;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    // The three texts: the input cut at its first two zero bytes; a missing one is empty.
    std::vector<std::string> vTexts;
    size_t uStart = 0;
    for (int i = 0; i < 3; ++i)
    {
        const uint8_t* pZero =
            uStart < uSize && i < 2 ? static_cast<const uint8_t*>(std::memchr(pData + uStart, 0, uSize - uStart)) : nullptr;
        const size_t uEnd = pZero ? static_cast<size_t>(pZero - pData) : uSize;
        vTexts.emplace_back(reinterpret_cast<const char*>(pData + std::min(uStart, uSize)), uEnd - std::min(uStart, uSize));
        uStart = uEnd + 1;
    }
    // A message's zero byte ends it, as a C string's does.
    vTexts[2] = vTexts[2].c_str();
    const int iLine = static_cast<int>(uSize);
    const std::string sLine = OrvexReportLine(vTexts[0].c_str(), vTexts[1].c_str(), iLine, vTexts[2].c_str());

    for (const char c : sLine)
        SKARROW_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    const std::string sHead = "report: " + Shown(vTexts[1]) + " (";
    const std::string sTail = ":" + std::to_string(iLine) + "): " + Shown(vTexts[2]);
    SKARROW_FUZZ_CHECK(sLine.size() >= sHead.size() + sTail.size());
    SKARROW_FUZZ_CHECK(sLine.compare(0, sHead.size(), sHead) == 0);
    SKARROW_FUZZ_CHECK(sLine.compare(sLine.size() - sTail.size(), sTail.size(), sTail) == 0);
    const std::string sFile = sLine.substr(sHead.size(), sLine.size() - sHead.size() - sTail.size());
    SKARROW_FUZZ_CHECK(sFile.compare(0, 2, "./") != 0 && sFile.compare(0, 3, "../") != 0);
    // Only a prefix goes: the file's name is the end of the one given.
    const std::string sGiven = Shown(vTexts[0]);
    SKARROW_FUZZ_CHECK(sGiven.size() >= sFile.size() && sGiven.compare(sGiven.size() - sFile.size(), sFile.size(), sFile) == 0);
    return 0;
}
