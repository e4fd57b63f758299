/*
 * Collects formatted reports in one list for the whole process, under a mutex so that several
 * threads may report at once.
 */
#include "Platform/GFx/GFxReport.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Scaleform
{
namespace
{
// Reports kept; older ones are dropped beyond this.
constexpr size_t MAX_REPORTS = 256;

std::mutex s_Mutex;
std::vector<std::string> s_Reports;
} // namespace

void GFxReport(const char* szFormat, ...)
{
    char szText[1024];
    va_list args;
    va_start(args, szFormat);
    // Text beyond 1023 characters is cut. Formatting happens before the lock is taken, which keeps
    // the locked part short.
    std::vsnprintf(szText, sizeof(szText), szFormat, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (s_Reports.size() >= MAX_REPORTS)
        s_Reports.erase(s_Reports.begin());
    s_Reports.emplace_back(szText);
}

std::vector<std::string> GFxGetReports()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    // The copy is made while the lock is still held.
    return s_Reports;
}

void GFxClearReports()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Reports.clear();
}
} // namespace Scaleform
