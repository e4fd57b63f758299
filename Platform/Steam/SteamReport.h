// The client's own report line (engine internals): every report is kept for test access
// and written to standard error.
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
