// The one report routine of the engine layer and the game. Every failed check calls it
// with the source file, the "Class::Method" text, the line and a printf-style message,
// then carries on. The shipped program keeps it silent; a sink installed by a test or a
// verbose run sees every report.
#pragma once

#include <functional>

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

// Reports with this file and line.
#define ORVEX_REPORT(szMethod, ...) OrvexReport(__FILE__, szMethod, __LINE__, __VA_ARGS__)
