// What the program's run says on standard output besides its own steps: every report of the
// report routine in a verbose run, and why the program gave up when an exception nothing
// catches ends it. The program's entry installs both before anything else runs.
#pragma once

// The exit code of a program ended by an exception that nothing caught.
constexpr unsigned int EXIT_UNCAUGHT_EXCEPTION = 5;

// SKARROW_VERBOSE, a setting of the run read from the environment: "1" writes every report of
// the report routine to the run log (OrvexReportToRunLog, Report.h); unset, empty or "0" keeps
// the reports silent, and any other value is a setting that cannot be used (reported as the
// other settings of the environment are) and keeps them silent too. True when the reports
// were put in the run log.
bool InstallVerboseReportsFromEnvironment();

// From now on an exception that nothing catches, on any thread, ends the program as a fatal
// error: "fatal error: an exception nothing caught ended the game: <what it says>", exit code
// EXIT_UNCAUGHT_EXCEPTION. The same for any other call of std::terminate.
void InstallUncaughtExceptionHandler();
