#include "Platform/Steam/SteamReport.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

namespace
{
// Reports kept for test access; the oldest go first beyond this.
constexpr size_t MAX_KEPT_REPORTS = 1000;

std::atomic<bool> g_bSteamReportsPrinted{true};
std::mutex g_SteamReportMutex;
std::deque<std::string> s_Reports;
} // namespace

void SteamReport(const char* szFormat, ...)
{
    char szText[1024];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szText, sizeof(szText), szFormat, args);
    va_end(args);
    if (g_bSteamReportsPrinted.load())
        std::fprintf(stderr, "Steam: %s\n", szText);
    std::lock_guard<std::mutex> lock(g_SteamReportMutex);
    s_Reports.emplace_back(szText);
    if (s_Reports.size() > MAX_KEPT_REPORTS)
        s_Reports.pop_front();
}

std::vector<std::string> SteamGetReports()
{
    std::lock_guard<std::mutex> lock(g_SteamReportMutex);
    return std::vector<std::string>(s_Reports.begin(), s_Reports.end());
}

void SteamClearReports()
{
    std::lock_guard<std::mutex> lock(g_SteamReportMutex);
    s_Reports.clear();
}

void SteamSetReportsPrinted(bool bPrinted) { g_bSteamReportsPrinted.store(bPrinted); }
