// The run log: one readable line per thing that happened (start-up steps, plug-ins, window,
// engine object, frames, quit) and per piece of bad outside data the program met
// (OrvexReportBadInput, Report.h), written to standard output and flushed at once, so
// nothing is lost when the process ends without running destructors. Off until the
// program's entry turns it on; any thread.
#pragma once

#if defined(__GNUC__)
#define ORVEX_RUN_LOG_PRINTF_LIKE __attribute__((format(printf, 1, 2)))
#else
#define ORVEX_RUN_LOG_PRINTF_LIKE
#endif

// Writes one line (the text is cut at 1023 characters).
void OrvexRunLog(const char* szFormat, ...) ORVEX_RUN_LOG_PRINTF_LIKE;
// While the log is on, a fatal error anywhere in the process (Platform/Win32/Process.h,
// SayFatalError) is its line "fatal error: <why>".
void OrvexSetRunLogEnabled(bool bEnabled);
// Ends the process (Platform/Win32/Process.h, EndProcess) with the message said once: as the
// run log's last line "the run ends: <message>" when the log is on, on standard error when it
// is off. Returns only when a test intercepts the end.
void OrvexEndRun(unsigned int uExitCode, const char* szMessage);
bool OrvexIsRunLogEnabled();

// The program gives up: says why once, as the run log's line "fatal error: <why>" when the log
// is on (on standard error when it is off), and ends the process with the exit code, never 0
// (0 becomes 1). Returns only when a test intercepts the end.
void OrvexFatalError(unsigned int uExitCode, const char* szFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// Says a fatal error as OrvexFatalError does, without ending the process (for a routine that
// returns its exit code instead).
void OrvexSayFatalError(const char* szFormat, ...) ORVEX_RUN_LOG_PRINTF_LIKE;
