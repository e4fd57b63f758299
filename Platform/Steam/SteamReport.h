// The client's own report line (engine internals): every report is kept for test access
// and written to standard error (unless a test has switched the writing off).
#pragma once

#include <string>
#include <vector>

#if defined(__GNUC__)
#define STEAM_PRINTF_LIKE(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))
#else
#define STEAM_PRINTF_LIKE(fmtIndex, argIndex)
#endif

void SteamReport(const char* szFormat, ...) STEAM_PRINTF_LIKE(1, 2);
std::vector<std::string> SteamGetReports();
void SteamClearReports();
// Whether reports are written to standard error (true at start; Reset sets it again).
void SteamSetReportsPrinted(bool bPrinted);
