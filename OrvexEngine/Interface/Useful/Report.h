// The one report routine of the engine layer and the game. Every failed check calls it
// with the source file, the "Class::Method" text, the line and a printf-style message,
// then carries on. The shipped program keeps it silent; a sink installed by a test or a
// verbose run sees every report.
#pragma once

#include <functional>
#include <string>

#if defined(__GNUC__)
#define ORVEX_PRINTF_LIKE(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))
#else
#define ORVEX_PRINTF_LIKE(fmtIndex, argIndex)
#endif

void OrvexReport(const char* szFile, const char* szMethod, int iLine, const char* szFormat, ...)
    ORVEX_PRINTF_LIKE(4, 5);

// Receives a formatted report. Called on the reporting thread, one report at a time.
using OrvexReportSink = std::function<void(const char* szFile, const char* szMethod, int iLine, const char* szMessage)>;

// Installs a sink (an empty one silences reports again) and returns the previous one.
OrvexReportSink OrvexSetReportSink(OrvexReportSink sink);

// Writes every report to standard error.
void OrvexReportToStderr();

// Writes every report to the run log (RunLog.h), one line each (OrvexReportLine). Bad input is
// left out: it has its run-log line already. The verbose run's sink; any thread.
void OrvexReportToRunLog();

// A report as one readable line, "report: <Class::Method> (<file>:<line>): <message>", with the
// source file as the repository names it (without the build's folder), the message's trailing
// line ends dropped and any other control character shown as '?'.
std::string OrvexReportLine(const char* szFile, const char* szMethod, int iLine, const char* szMessage);

// Reports with this file and line.
#define ORVEX_REPORT(szMethod, ...) OrvexReport(__FILE__, szMethod, __LINE__, __VA_ARGS__)

// Bad outside data: a file that a player, the launcher, a modder or a damaged disk can
// change (a missing element, a value that does not parse, a file too large or not
// well-formed). Writes one line to the run log, "bad input: <data file>: <message>", where
// the message names the element or value and says what is used instead (or that the file is
// refused); control characters from the data are shown as '?'. The same text reaches the
// report sink as a report of szMethod. Unlike the reports of failed checks, these lines show
// in the shipped program. Any thread.
void OrvexReportBadInput(const char* szFile, const char* szMethod, int iLine, const char* szDataFile,
                         const char* szFormat, ...) ORVEX_PRINTF_LIKE(5, 6);

// Receives each piece of bad input as its data file and message, besides the run log and the
// report sink (a tool that reads data shows them as its own diagnostics). Called on the
// reporting thread.
using OrvexBadInputSink = std::function<void(const char* szDataFile, const char* szMessage)>;

// Installs a bad-input sink (an empty one removes it) and returns the previous one.
OrvexBadInputSink OrvexSetBadInputSink(OrvexBadInputSink sink);

// Reports bad input with this file and line, e.g.
//   ORVEX_REPORT_BAD_INPUT("CConfigData::LoadXml", "Config.xml", "Resolution x=\"abc\" is not a number; using 800");
#define ORVEX_REPORT_BAD_INPUT(szMethod, szDataFile, ...)                                                              \
    OrvexReportBadInput(__FILE__, szMethod, __LINE__, szDataFile, __VA_ARGS__)
