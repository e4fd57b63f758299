/*
 * Checks how processes are started and ended, with real programs such as /bin/true and with real
 * exits in child processes. StartProcess hands back an id that WaitForProcess turns into an exit
 * code; EndProcess runs the registered hooks and then either leaves or calls the interceptor.
 * Hooks and interceptors outlive the test that sets them, so the fixture drops the interceptors
 * and the tests remove their hooks by id. The death tests need neither, since their hooks are
 * added in a child process.
 */
#include "Platform/Win32/Process.h"
#include "Platform/Win32/ProcessTestAccess.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// A fresh folder under the system's temporary folder, removed afterwards.
class CProcessTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The interceptors set by the tests capture locals by reference; one left in place would
        // be called by a later test with those locals gone.
        SetProcessEndInterceptor(nullptr);
        SetProcessStartInterceptor(nullptr);
    }

    TestSupport::CTemporaryFolder m_Folder{"process"};
};

// Gives a full path because StartProcess refuses a bare name. An empty result means neither place
// has the program, and the caller skips its test.
std::string FindTouch()
{
    for (const char* szPath : {"/usr/bin/touch", "/bin/touch"})
        if (fs::exists(szPath))
            return szPath;
    return {};
}
} // namespace

TEST_F(CProcessTest, StartsAProgramByPathAndReportsItsExitCode)
{
    struct SCase
    {
        const char* m_szPath;
        int m_iExitCode;
    };
    for (const SCase& c : {SCase{"/bin/true", 0}, SCase{"/bin/false", 1}})
    {
        std::string sError;
        // Starts at -1 so that the check for a positive id proves StartProcess wrote one.
        int iProcessId = -1;
        ASSERT_TRUE(StartProcess({c.m_szPath, {}, ""}, &sError, &iProcessId)) << c.m_szPath << ": " << sError;
        EXPECT_GT(iProcessId, 0);
        EXPECT_EQ(WaitForProcess(iProcessId), c.m_iExitCode) << c.m_szPath;
    }
}

TEST_F(CProcessTest, RefusesWhatItCannotStartAndSaysWhy)
{
    struct SCase
    {
        SProcessStart m_Start;
        const char* m_szReasonPart;
    };
    // The last case has a program that exists and a working folder that does not, so the message
    // has to name the folder rather than the program.
    const std::vector<SCase> vCases = {
        {{(m_Folder / "NoSuchProgram").string(), {}, ""}, "No such file"},
        {{"true", {}, ""}, "Not an absolute path"},         // never looked up on the search path
        {{"", {}, ""}, "Not an absolute path"},
        {{"/bin/true", {}, (m_Folder / "NoSuchFolder").string()}, "NoSuchFolder"},
    };
    for (const SCase& c : vCases)
    {
        std::string sError;
        // Starts at 0, not -1, so the check below shows that a refused start itself sets the id to
        // -1.
        int iProcessId = 0;
        EXPECT_FALSE(StartProcess(c.m_Start, &sError, &iProcessId)) << c.m_Start.m_sPath;
        EXPECT_NE(sError.find(c.m_szReasonPart), std::string::npos) << sError;
        EXPECT_EQ(iProcessId, -1);
    }
}

TEST_F(CProcessTest, ArgumentsReachTheProgramWithoutAShell)
{
    const std::string sTouch = FindTouch();
    if (sTouch.empty())
        GTEST_SKIP() << "no touch program";
    // A command interpreter would split this at ';' and run a second command.
    const std::string sArgument = "first file;touch second $(echo third)";
    int iProcessId = -1;
    ASSERT_TRUE(StartProcess({sTouch, {sArgument}, m_Folder.String()}, nullptr, &iProcessId));
    ASSERT_EQ(WaitForProcess(iProcessId), 0);
    EXPECT_TRUE(fs::exists(m_Folder / sArgument)); // one file, named exactly as passed, in the working folder
    // Through a shell, the argument would have made the files "first", "file", "second" and
    // "third"; the absence of the last two shows that neither ';' nor $( ) was acted on.
    EXPECT_FALSE(fs::exists(m_Folder / "second"));
    EXPECT_FALSE(fs::exists(m_Folder / "third"));
}

TEST_F(CProcessTest, StartInterceptorSeesTheRequestInsteadOfStarting)
{
    std::vector<SProcessStart> vSeen;
    // The interceptor's return value becomes the result of StartProcess, so a program that need
    // not exist counts as started.
    SetProcessStartInterceptor([&](const SProcessStart& start, std::string*) {
        vSeen.push_back(start);
        return true;
    });
    int iProcessId = 0;
    EXPECT_TRUE(StartProcess({"/opt/Launcher/Run.exe", {"-a"}, "/opt/Launcher"}, nullptr, &iProcessId));
    ASSERT_EQ(vSeen.size(), 1u);
    EXPECT_EQ(vSeen[0].m_sPath, "/opt/Launcher/Run.exe");
    EXPECT_EQ(vSeen[0].m_vArguments, std::vector<std::string>{"-a"});
    EXPECT_EQ(vSeen[0].m_sWorkingFolder, "/opt/Launcher");
    // The path rule holds even for an interceptor.
    EXPECT_FALSE(StartProcess({"Run.exe", {}, ""}));
    // Still one request: the relative path was refused before the interceptor was asked.
    EXPECT_EQ(vSeen.size(), 1u);
}

TEST_F(CProcessTest, EndRunsHooksInOrderThenTheInterceptor)
{
    std::vector<std::string> vOrder;
    const int iFirst = AddProcessEndHook([&] { vOrder.push_back("flush log"); });
    const int iRemoved = AddProcessEndHook([&] { vOrder.push_back("removed"); });
    const int iLast = AddProcessEndHook([&] { vOrder.push_back("close file"); });
    RemoveProcessEndHook(iRemoved);
    // With an interceptor set, EndProcess returns to its caller, which lets the test go on and end
    // the process a second time.
    SetProcessEndInterceptor([&](UINT uExitCode, const std::string& sMessage) {
        vOrder.push_back("end " + std::to_string(uExitCode) + " " + sMessage);
    });

    EndProcess(4, "Could not start the launcher");
    EXPECT_TRUE(SetProcessShutdownParameters(0x280, 1));
    // Ending the current process this way takes the same path as EndProcess, with an empty
    // message; hence the trailing blank in "end 0 " below.
    EXPECT_TRUE(TerminateProcess(GetCurrentProcess(), 0));
    // Only the current process can be ended.
    EXPECT_FALSE(TerminateProcess(nullptr, 9));

    // The hooks appear twice because an intercepted end leaves them registered. The shutdown
    // parameters and the refused TerminateProcess add no entry.
    EXPECT_EQ(vOrder, (std::vector<std::string>{"flush log", "close file", "end 4 Could not start the launcher",
                                                "flush log", "close file", "end 0 "}));
    // TearDown does not remove hooks, and these hold a reference to vOrder, so they must go before
    // the test returns.
    RemoveProcessEndHook(iFirst);
    RemoveProcessEndHook(iLast);
}

TEST_F(CProcessTest, HookThatEndsTheProcessAgainDoesNotRunHooksTwice)
{
    int iHookRuns = 0;
    std::vector<UINT> vCodes;
    const int iHook = AddProcessEndHook([&] {
        ++iHookRuns;
        EndProcess(2);
    });
    SetProcessEndInterceptor([&](UINT uExitCode, const std::string&) { vCodes.push_back(uExitCode); });
    EndProcess(1);
    EXPECT_EQ(iHookRuns, 1);
    // The inner end comes first: EndProcess(2) reaches the interceptor while EndProcess(1) is
    // still running its hook, and the outer call follows with 1.
    EXPECT_EQ(vCodes, (std::vector<UINT>{2, 1}));
    RemoveProcessEndHook(iHook);
}

TEST(ProcessDeathTest, EndLeavesWithTheCodeAfterTheHooks)
{
    // The statement runs in a child process, so the hook and the exit leave the test program
    // untouched. The pattern is matched against the child's stderr and fixes the order: message,
    // then hook.
    EXPECT_EXIT(
        {
            AddProcessEndHook([] { std::fputs("hook ran\n", stderr); });
            EndProcess(7, "ending now");
        },
        ::testing::ExitedWithCode(7), "ending now\nhook ran");
}

// A fatal error says why once, before the hooks run, and never leaves with 0.
TEST(ProcessDeathTest, AFatalErrorSaysWhyOnceAndLeavesWithAFailureCode)
{
    // Asked to leave with 0, it leaves with 1. The anchors at both ends of the pattern rule out a
    // second message or other output.
    EXPECT_EXIT(
        {
            AddProcessEndHook([] { std::fputs("hook ran\n", stderr); });
            EndProcessWithFatalError(0, "no window");
        },
        ::testing::ExitedWithCode(1), "^fatal error: no window\nhook ran\n$");
}

TEST(ComputerName, TheMachinesNameFillsABufferLongEnoughAndOnlySuch)
{
    // The zero fill and the byte held back keep the name terminated even if gethostname cuts it.
    char szExpected[256] = {};
    ASSERT_EQ(gethostname(szExpected, sizeof(szExpected) - 1), 0);
    const DWORD uLength = static_cast<DWORD>(std::strlen(szExpected));
    char szName[256];
    DWORD uSize = sizeof(szName);
    ASSERT_TRUE(GetComputerNameA(szName, &uSize));
    EXPECT_STREQ(szName, szExpected);
    EXPECT_EQ(uSize, uLength);
    // For a name of 4 letters this offers 4 bytes where 5 are needed: the call fails and sets the
    // size to 5, counting the zero, while a success reports 4 without it.
    uSize = uLength; // no room for the zero
    std::memset(szName, 'x', sizeof(szName));
    EXPECT_FALSE(GetComputerNameA(szName, &uSize));
    EXPECT_EQ(uSize, uLength + 1);
    EXPECT_EQ(szName[0], 'x') << "nothing written";
}
