#include "Game/Application/RunOutput.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/EnvironmentSettings.h"

#include <cstdlib>
#include <exception>
#include <string>

namespace
{
// The environment variable of the verbose run.
constexpr const char* VERBOSE_SETTING = "SKARROW_VERBOSE";

// What the exception being handled says (the description of a standard exception, the type
// of another), or why std::terminate was called without one.
std::string DescribeCurrentException()
{
    const std::exception_ptr pException = std::current_exception();
    if (!pException)
        return "std::terminate was called without an exception";
    try
    {
        std::rethrow_exception(pException);
    }
    catch (const std::exception& exception)
    {
        return std::string("an exception nothing caught ended the game: ") + exception.what();
    }
    catch (...)
    {
        return "an exception nothing caught ended the game: not a standard exception";
    }
}

[[noreturn]] void EndOnTerminate()
{
    const std::string sWhy = DescribeCurrentException();
    OrvexFatalError(EXIT_UNCAUGHT_EXCEPTION, "%s", sWhy.c_str());
    // Only a test's end interceptor returns; a terminate handler must not.
    std::abort();
}
} // namespace

bool InstallVerboseReportsFromEnvironment()
{
    bool bVerbose = false;
    // A value that cannot be used reaches the settings' bad-value hook (the run log).
    CEnvironmentSettingsReader("RunSettings", nullptr).ReadFlag(VERBOSE_SETTING, bVerbose);
    if (!bVerbose)
        return false;
    OrvexReportToRunLog();
    OrvexRunLog("verbose run (%s=1): every report of the report routine follows as a \"report:\" line",
                VERBOSE_SETTING);
    return true;
}

void InstallUncaughtExceptionHandler() { std::set_terminate(&EndOnTerminate); }
