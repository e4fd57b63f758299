// The program's fatal error: why it gave up is said once, where the run's reader looks (the run
// log when it is on, standard error when it is off), and the exit code is never 0.
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Process.h"
#include "Platform/Win32/ProcessTestAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SEnd
{
    UINT m_uExitCode;
    std::string m_sMessage;
};

struct SRunLogFatalCase
{
    const char* m_szName;
    bool m_bRunLog;
    unsigned int m_uAskedCode;
    UINT m_uExitCode;
    const char* m_szOutput; // standard output
    const char* m_szErrors; // standard error
};

class CRunLogFatalErrorTest : public testing::TestWithParam<SRunLogFatalCase>
{
protected:
    void TearDown() override
    {
        SetProcessEndInterceptor(nullptr);
        OrvexSetRunLogEnabled(false);
    }
};
} // namespace

TEST_P(CRunLogFatalErrorTest, SaysWhyOnceAndEndsWithAFailureCode)
{
    const SRunLogFatalCase& c = GetParam();
    std::vector<SEnd> vEnds;
    SetProcessEndInterceptor([&](UINT uExitCode, const std::string& sMessage) { vEnds.push_back({uExitCode, sMessage}); });
    OrvexSetRunLogEnabled(c.m_bRunLog);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    OrvexFatalError(c.m_uAskedCode, "the game data could not be read (%s)", "GlobalData_WIN32.bin: block 1");
    const std::string sErrors = testing::internal::GetCapturedStderr();
    const std::string sOutput = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sOutput, c.m_szOutput);
    EXPECT_EQ(sErrors, c.m_szErrors);
    ASSERT_EQ(vEnds.size(), 1u);
    EXPECT_EQ(vEnds[0].m_uExitCode, c.m_uExitCode);
    // A test's interceptor is told why.
    EXPECT_EQ(vEnds[0].m_sMessage, "the game data could not be read (GlobalData_WIN32.bin: block 1)");
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, CRunLogFatalErrorTest,
    testing::Values(
        SRunLogFatalCase{"RunLogOn", true, 3, 3,
                         "[skarrow] fatal error: the game data could not be read (GlobalData_WIN32.bin: block 1)\n", ""},
        SRunLogFatalCase{"RunLogOff", false, 3, 3, "",
                         "fatal error: the game data could not be read (GlobalData_WIN32.bin: block 1)\n"},
        SRunLogFatalCase{"CodeZeroIsAFailureToo", true, 0, 1,
                         "[skarrow] fatal error: the game data could not be read (GlobalData_WIN32.bin: block 1)\n", ""}),
    [](const testing::TestParamInfo<SRunLogFatalCase>& info) { return std::string(info.param.m_szName); });

// A routine that returns its exit code says why the same way; turning the log off again gives
// standard error back the fatal errors.
TEST(OrvexSayFatalError, FollowsTheRunLogOnAndOff)
{
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    OrvexSayFatalError("the store client is not running (%d)", 1);
    // A reason that quotes data stays one line.
    OrvexSayFatalError("%s", "DvdRoot\n\x1b[2J: not mounted\x7f");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[skarrow] fatal error: the store client is not running (1)\n"
                                                      "[skarrow] fatal error: DvdRoot??[2J: not mounted?\n");

    OrvexSetRunLogEnabled(false);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    OrvexSayFatalError("%s", "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "fatal error: (no reason given)\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

namespace
{
std::vector<std::string> s_vToldHook;

void TellHook(const char* szWhy) { s_vToldHook.emplace_back(szWhy); }
} // namespace

// Turning the log off takes only its own hook away: one installed by another stays.
TEST(OrvexSayFatalError, TurningTheLogOffKeepsAnotherHook)
{
    s_vToldHook.clear();
    const FatalErrorHook pPrevious = SetFatalErrorHook(&TellHook);
    OrvexSetRunLogEnabled(false);
    OrvexSayFatalError("no window");
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    OrvexSayFatalError("no memory");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[skarrow] fatal error: no memory\n");
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(s_vToldHook, std::vector<std::string>{"no window"});
    SetFatalErrorHook(pPrevious);
}
