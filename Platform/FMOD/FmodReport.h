// The sound system's own report line: files it cannot read, calls it refuses. Every report is
// kept (the newest few hundred) as "<file>: <message>" for test access and handed to an
// installed handler; nothing is printed otherwise. A report about a data file names what is at
// fault in it (the line, the element and the value, shown with FmodQuote) and what is done
// instead. The engine layer installs a handler that
// sends reports about data files to its bad-input report (the run log) and the others to its
// report routine. Any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#if defined(__GNUC__)
#define FMOD_PRINTF_LIKE(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))
#else
#define FMOD_PRINTF_LIKE(fmtIndex, argIndex)
#endif

// szDataFile: the data file at fault ("<file>" or "<file>:<line>"), or null for a report
// about a call.
using FmodReportHandler = std::function<void(const char* szDataFile, const char* szMessage)>;

// A report about a call.
void FmodReport(const char* szFormat, ...) FMOD_PRINTF_LIKE(1, 2);
// A report about a data file that cannot be read as it is.
void FmodReportFile(const char* szDataFile, const char* szFormat, ...) FMOD_PRINTF_LIKE(2, 3);
// A text from a data file as a report shows it: between double quotes, control characters as
// '?', cut after 64 bytes with "..." (a report stays one short line whatever the file holds).
std::string FmodQuote(const std::string& sText);
// Installs a handler (an empty one removes it) and returns the previous one.
FmodReportHandler FmodSetReportHandler(FmodReportHandler handler);
std::vector<std::string> FmodGetReports();
void FmodClearReports();
