// The run's own output settings: the verbose run's reports and the fatal error of an exception
// nothing catches or of the 3D engine, each said once on standard output.
#include "Game/Application/RunOutput.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Win32/EnvironmentSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
std::vector<std::string> s_vBadSettings;

void KeepBadSetting(const char* szMessage) { s_vBadSettings.emplace_back(szMessage); }

class CRunOutputVerboseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_vBadSettings.clear();
        m_pPreviousHook = SetEnvironmentSettingsBadValueHook(&KeepBadSetting);
        m_PreviousSink = OrvexSetReportSink(nullptr);
    }
    void TearDown() override
    {
        ::unsetenv("SKARROW_VERBOSE");
        SetEnvironmentSettingsBadValueHook(m_pPreviousHook);
        OrvexSetReportSink(m_PreviousSink);
        OrvexSetRunLogEnabled(false);
    }

    CEnvironmentSettingsReader::ReportFunction m_pPreviousHook = nullptr;
    OrvexReportSink m_PreviousSink;
};
} // namespace

TEST_F(CRunOutputVerboseTest, OnlyOnePutsTheReportsInTheRunLogAndOtherValuesAreReported)
{
    struct SCase
    {
        const char* m_szValue; // null: unset
        bool m_bVerbose;
        const char* m_szBadSetting; // null: none
    };
    const SCase aCases[] = {
        {nullptr, false, nullptr},
        {"", false, nullptr},
        {"0", false, nullptr},
        {"1", true, nullptr},
        {"yes", false, "SKARROW_VERBOSE='yes' is neither 0 nor 1; keeping 0"},
        {" 1", false, "SKARROW_VERBOSE=' 1' is neither 0 nor 1; keeping 0"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szValue ? c.m_szValue : "(unset)");
        s_vBadSettings.clear();
        OrvexSetReportSink(nullptr);
        if (c.m_szValue)
            ::setenv("SKARROW_VERBOSE", c.m_szValue, 1);
        else
            ::unsetenv("SKARROW_VERBOSE");
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        const bool bVerbose = InstallVerboseReportsFromEnvironment();
        OrvexReport("Game/Scenes/Menu.cpp", "CMenu::Open", 12, "There is no current screen !\n");
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);

        EXPECT_EQ(bVerbose, c.m_bVerbose);
        const bool bReported =
            sLog.find("[skarrow] report: CMenu::Open (Game/Scenes/Menu.cpp:12): There is no current screen !\n") !=
            std::string::npos;
        EXPECT_EQ(bReported, c.m_bVerbose) << sLog;
        EXPECT_EQ(sLog.find("verbose run (SKARROW_VERBOSE=1)") != std::string::npos, c.m_bVerbose) << sLog;
        EXPECT_EQ(s_vBadSettings, c.m_szBadSetting ? std::vector<std::string>{c.m_szBadSetting} : std::vector<std::string>{});
    }
}

namespace
{
// In the child of a death test: the run log on, written where the death test reads (standard
// error), as the program's entry has it.
void RunLogToStandardError()
{
    std::fflush(stdout);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    OrvexSetRunLogEnabled(true);
}

void ThrowOnThisThread() { throw std::runtime_error("the mission's table is empty"); }

// The test's own frame catches what its statement throws: a call that may not throw lets the
// exception end the program as the main loop's would.
void CallOnTheMainLoop(void (*pfnCall)()) noexcept { pfnCall(); }
} // namespace

TEST(RunOutputDeathTest, AnExceptionNothingCatchesIsAFatalErrorWithItsOwnCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const szLine =
        "\\[skarrow\\] fatal error: an exception nothing caught ended the game: the mission's table is empty";
    EXPECT_EXIT(
        {
            RunLogToStandardError();
            InstallUncaughtExceptionHandler();
            CallOnTheMainLoop(&ThrowOnThisThread);
        },
        testing::ExitedWithCode(static_cast<int>(EXIT_UNCAUGHT_EXCEPTION)), szLine);
    EXPECT_EXIT(
        {
            RunLogToStandardError();
            InstallUncaughtExceptionHandler();
            std::thread(&ThrowOnThisThread).join();
        },
        testing::ExitedWithCode(static_cast<int>(EXIT_UNCAUGHT_EXCEPTION)), szLine);
    EXPECT_EXIT(
        {
            RunLogToStandardError();
            InstallUncaughtExceptionHandler();
            std::terminate();
        },
        testing::ExitedWithCode(static_cast<int>(EXIT_UNCAUGHT_EXCEPTION)),
        "\\[skarrow\\] fatal error: std::terminate was called without an exception");
}

// The 3D engine's fatal error (a plug-in that does not load) is the run log's line too, and
// only that: the engine's own outputs do not say it again.
TEST(RunOutputDeathTest, TheEnginesFatalErrorIsTheRunLogsLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RunLogToStandardError();
            Vision::Error.SetOutput(true, true);
            Vision::Error.FatalError("Could not load %s", "vPhysX.vPlugin(D)");
        },
        testing::ExitedWithCode(1), "^\\[skarrow\\] fatal error: Could not load vPhysX\\.vPlugin\\(D\\)\n$");
}
