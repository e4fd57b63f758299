/*
 * Formats printf-style messages, stores them in a bounded list and passes each one to the
 * installed handler. Both report functions end in Keep, the one place that adds to the list and
 * calls the handler. A single mutex guards the list and the handler.
 */
#include "Platform/FMOD/FmodReport.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

namespace
{
// Reports kept for test access; the oldest go first beyond this.
constexpr size_t MAX_KEPT_REPORTS = 500;

std::mutex g_FmodReportMutex;
std::deque<std::string> s_Reports;
FmodReportHandler s_Handler;

void Keep(const char* szDataFile, const char* szMessage)
{
    // The handler is copied under the lock and called after it is released, so it may itself
    // report, read the reports or replace the handler without deadlocking on this non-recursive
    // mutex.
    FmodReportHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_FmodReportMutex);
        s_Reports.emplace_back(szDataFile ? std::string(szDataFile) + ": " + szMessage : std::string(szMessage));
        if (s_Reports.size() > MAX_KEPT_REPORTS)
            s_Reports.pop_front();
        handler = s_Handler;
    }
    if (handler)
        handler(szDataFile, szMessage);
}
} // namespace

void FmodReport(const char* szFormat, ...)
{
    char szText[1024];
    va_list args;
    va_start(args, szFormat);
    // Text beyond 1023 bytes is cut, and the result stays terminated.
    std::vsnprintf(szText, sizeof(szText), szFormat, args);
    va_end(args);
    Keep(nullptr, szText);
}

void FmodReportFile(const char* szDataFile, const char* szFormat, ...)
{
    char szText[1024];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szText, sizeof(szText), szFormat, args);
    va_end(args);
    Keep(szDataFile ? szDataFile : "(unnamed)", szText);
}

std::string FmodQuote(const std::string& sText)
{
    constexpr size_t MAX_QUOTED_BYTES = 64;
    std::string sQuoted = "\"";
    // With a three-byte character at bytes 63 to 65, byte 64 is a continuation byte, so the cut
    // moves back to 63 and the whole character is left out.
    size_t uShown = sText.size() > MAX_QUOTED_BYTES ? MAX_QUOTED_BYTES : sText.size();
    // Never half a UTF-8 character.
    while (uShown < sText.size() && uShown > 0 && (static_cast<unsigned char>(sText[uShown]) & 0xC0) == 0x80)
        --uShown;
    for (size_t i = 0; i < uShown; ++i)
    {
        const unsigned char u = static_cast<unsigned char>(sText[i]);
        sQuoted.push_back(u < 0x20 || u == 0x7F ? '?' : sText[i]);
    }
    sQuoted += sText.size() > uShown ? "...\"" : "\"";
    return sQuoted;
}

FmodReportHandler FmodSetReportHandler(FmodReportHandler handler)
{
    std::lock_guard<std::mutex> lock(g_FmodReportMutex);
    FmodReportHandler previous = std::move(s_Handler);
    s_Handler = std::move(handler);
    return previous;
}

std::vector<std::string> FmodGetReports()
{
    std::lock_guard<std::mutex> lock(g_FmodReportMutex);
    return std::vector<std::string>(s_Reports.begin(), s_Reports.end());
}

void FmodClearReports()
{
    std::lock_guard<std::mutex> lock(g_FmodReportMutex);
    std::deque<std::string>().swap(s_Reports);
}
