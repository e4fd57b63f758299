/*
 * Plain scans over the argument list and printing helpers, all without state; argument 0, the
 * program's name, is skipped.
 */
#include "Tools/Support/ToolUsage.h"

#include <cstdio>
#include <cstring>

bool ToolUsage::AsksForHelp(int iArgc, char** pArgv)
{
    for (int i = 1; i < iArgc; ++i)
        if (std::strcmp(pArgv[i], "--help") == 0 || std::strcmp(pArgv[i], "-h") == 0)
            return true;
    return false;
}

const char* ToolUsage::FindUnknownOption(int iArgc, char** pArgv, const char* const* pAllowed)
{
    for (int i = 1; i < iArgc; ++i)
    {
        const char* szArgument = pArgv[i];
        // Anything longer than a lone "-" counts as an option, so a negative number such as "-5"
        // is reported too unless it is allowed.
        if (szArgument[0] != '-' || szArgument[1] == '\0')
            continue;
        bool bAllowed = false;
        for (const char* const* p = pAllowed; p && *p && !bAllowed; ++p)
            bAllowed = std::strcmp(*p, szArgument) == 0;
        if (!bAllowed)
            return szArgument;
    }
    return nullptr;
}

int ToolUsage::PrintHelp(const char* szHelp)
{
    std::fputs(szHelp, stdout);
    return 0;
}

int ToolUsage::UsageError(const char* szTool, const char* szHelp, const char* szProblem)
{
    if (szProblem)
        std::fprintf(stderr, "%s: %s\n", szTool, szProblem);
    const char* szEnd = std::strchr(szHelp, '\n');
    // The precision cuts the text before its first line break; a help text without one is printed
    // whole.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(szEnd ? szEnd - szHelp : std::strlen(szHelp)), szHelp);
    std::fprintf(stderr, "(%s --help tells more)\n", szTool);
    return EXIT_USAGE;
}
