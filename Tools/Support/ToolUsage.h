// The command line shared by the data-building tools: "--help" (or "-h") anywhere prints the
// tool's help on standard output and ends with exit code 0; a wrong command line prints the
// usage on standard error and ends with EXIT_USAGE, the same code for every tool.
#pragma once

namespace ToolUsage
{
// the exit code of every tool for a command line it cannot use
constexpr int EXIT_USAGE = 2;

// True when one of the arguments asks for help.
bool AsksForHelp(int iArgc, char** pArgv);
// The first argument that starts with '-' and is not one of szAllowed (a null-ended list, or
// null for none); null when there is none. A lone "-" is no option.
const char* FindUnknownOption(int iArgc, char** pArgv, const char* const* pAllowed = nullptr);
// Prints the help (szHelp, which begins with the usage line) on standard output.
int PrintHelp(const char* szHelp);
// Prints "<tool>: <problem>" when a problem is given, then the help's first line (the usage),
// on standard error; returns EXIT_USAGE.
int UsageError(const char* szTool, const char* szHelp, const char* szProblem = nullptr);
} // namespace ToolUsage
