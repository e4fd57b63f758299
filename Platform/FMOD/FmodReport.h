// The sound system's own report line: files it cannot read, calls it refuses. Every report is
// kept (the newest few hundred) for test access and handed to an installed handler; nothing
// is printed otherwise. The engine layer installs a handler that forwards reports to its own
// report routine and the run log. Any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#if defined(__GNUC__)
#define FMOD_PRINTF_LIKE(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))
#else
#define FMOD_PRINTF_LIKE(fmtIndex, argIndex)
#endif

using FmodReportHandler = std::function<void(const char* szText)>;

void FmodReport(const char* szFormat, ...) FMOD_PRINTF_LIKE(1, 2);
// Installs a handler (an empty one removes it) and returns the previous one.
FmodReportHandler FmodSetReportHandler(FmodReportHandler handler);
std::vector<std::string> FmodGetReports();
void FmodClearReports();
