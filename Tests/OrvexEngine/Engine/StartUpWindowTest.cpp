// The window at start-up when Config.xml asks for a video mode no display can have, and the
// program's end when the system asks it to end.
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include "OrvexEngine/Implementation/Engine/OrvexApplicationImpl.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "Platform/Steam/SteamClient.h"
#include "Platform/Vision/VisionSettings.h"
#include "Tests/Support/ConfigXml.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

namespace
{
// Config.xml with the given mode, read from a folder of its own.
class CModeConfig
{
public:
    // The mode goes through a real Config.xml and its reader rather than being set directly, so
    // the file has to be written before CConfigData is made from the folder.
    CModeConfig(int iWidth, int iHeight, bool bWindowed)
    {
        TestSupport::SConfigXml xml;
        xml.m_iWidth = iWidth;
        xml.m_iHeight = iHeight;
        xml.m_bWindowed = bWindowed;
        TestSupport::WriteConfigXml(m_Folder.Path(), xml);
        m_pConfig = std::make_unique<CConfigData>(m_Folder.String());
    }
    const CConfigData& Get() const { return *m_pConfig; }

private:
    // Declared before m_pConfig, so the folder exists when the constructor writes to it and is
    // removed only after the configuration is gone.
    TestSupport::CTemporaryFolder m_Folder{"startup-window"};
    std::unique_ptr<CConfigData> m_pConfig;
};

// The mode asked for, and the place where the 800 x 600 window that replaces it is expected.
struct SModeCase
{
    const char* m_szName;
    int m_iWidth;
    int m_iHeight;
    bool m_bWindowed;
    int m_iX; // pixels, where the fallback window stands
    int m_iY;
};

void PrintTo(const SModeCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

class CStartUpWindowTest : public CEngineFixture
{
protected:
    // Copes with a test that made no application, one whose start-up failed and one that is still
    // running.
    void TearDown() override
    {
        if (m_pApplication)
        {
            // A failed start-up leaves no engine, and then there is nothing to shut down.
            if (GetOrvexEngine())
                m_pApplication->Shutdown();
            // As a member it would otherwise live on until after the base fixture's TearDown.
            m_pApplication.reset();
        }
        CEngineFixture::TearDown();
    }

    bool StartUp(const CConfigData& config)
    {
        // The configuration has to be set before StartUp, which takes the video mode from it.
        m_pApplication = std::make_unique<COrvexApplicationImpl>();
        m_pApplication->SetConfigData(&config);
        return m_pApplication->StartUp();
    }

    std::unique_ptr<COrvexApplicationImpl> m_pApplication;
};

class CImpossibleModeTest : public CStartUpWindowTest, public testing::WithParamInterface<SModeCase>
{
};
} // namespace

TEST_P(CImpossibleModeTest, FallsBackToTheDefaultModeAndSaysSo)
{
    const SModeCase& c = GetParam();
    const CModeConfig config(c.m_iWidth, c.m_iHeight, c.m_bWindowed);
    // The fallback is reported during StartUp, so the capture must already be in place.
    CReportCapture reports;
    ASSERT_TRUE(StartUp(config.Get()));

    const VisionTestAccess::SWindowState window = VisionTestAccess::GetWindowState();
    EXPECT_TRUE(window.m_bOpen);
    EXPECT_EQ(window.m_iWidth, 800);
    EXPECT_EQ(window.m_iHeight, 600);
    // Only the size falls back. The choice between window and full screen stays as configured:
    // -1024 x 768 full screen becomes 800 x 600 full screen at 0, 0.
    EXPECT_EQ(window.m_bFullScreen, !c.m_bWindowed);
    EXPECT_EQ(window.m_iX, c.m_iX);
    EXPECT_EQ(window.m_iY, c.m_iY);
    EXPECT_NE(GetOrvexEngine(), nullptr);
    // Falling back counts as a successful start, so no end of the process may have been asked for.
    EXPECT_TRUE(ExitCodes().empty());
    const std::string sReport = "Config.xml: video mode " + std::to_string(c.m_iWidth) + " x " +
                                std::to_string(c.m_iHeight) + " cannot be opened; using 800 x 600 instead";
    EXPECT_TRUE(reports.Contains(sReport)) << sReport;
}

// An empty size, one negative side beside a valid one, and a positive size that is too large.
INSTANTIATE_TEST_SUITE_P(Modes, CImpossibleModeTest,
                         testing::Values(SModeCase{"ZeroByZeroWindowed", 0, 0, true, 560, 240},
                                         SModeCase{"NegativeFullScreen", -1024, 768, false, 0, 0},
                                         SModeCase{"LargerThanAnyDisplay", 100000, 600, true, 560, 240}),
                         [](const testing::TestParamInfo<SModeCase>& info) { return std::string(info.param.m_szName); });

// 1024 x 768 is an ordinary mode, but here every attempt to open a window fails, the 800 x 600
// fallback included, so start-up has to give up.
TEST_F(CStartUpWindowTest, WithoutAnyModeThatOpensTheProgramStopsWithAClearMessage)
{
    const CModeConfig config(1024, 768, true);
    VisionTestAccess::SetWindowOpenFails(true);
    // Initialised here so that the check below shows the failed start-up shutting Steam down
    // again.
    ASSERT_TRUE(SteamAPI_Init());
    std::string sMessage;
    std::vector<UINT> vCodes;
    // Receives the request to end instead of letting the process end, so StartUp can return false
    // and the test can go on.
    const ProcessEndInterceptor previous = SetProcessEndInterceptor([&](UINT uCode, const std::string& sText) {
        vCodes.push_back(uCode);
        sMessage = sText;
    });
    CReportCapture reports;
    EXPECT_FALSE(StartUp(config.Get()));
    // The lambda holds references to locals of this test, so it must not stay installed after
    // them.
    SetProcessEndInterceptor(previous);

    // One entry means that the end was asked for exactly once, with code 1.
    EXPECT_EQ(vCodes, std::vector<UINT>{1});
    // The message names the mode from Config.xml, not the fallback that failed last.
    EXPECT_NE(sMessage.find("window could not be opened (video mode 1024 x 768)"), std::string::npos) << sMessage;
    EXPECT_TRUE(reports.Contains("video mode 1024 x 768 cannot be opened; using 800 x 600 instead"));
    EXPECT_FALSE(SteamAPI_IsInitialized());
    EXPECT_EQ(GetOrvexEngine(), nullptr);
    EXPECT_EQ(m_pApplication->GetSecondaryThread(), nullptr);
}

namespace
{
// Run ends the process: these run it in a child process, which a run that never ends would
// hold for ever; the alarm ends such a child instead.
class CStartUpRunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // In this style the child runs the test binary afresh up to its death test instead of
        // continuing a fork of a process that may have threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        UseTestWorkingFolder();
    }

    // In the child: a fresh engine, the frame limit given, the quit code and the busy counter
    // written out as the process ends, pfnOnFrame called each frame.
    [[noreturn]] static void RunChild(int iWidth, int iHeight, int iMaxFrames, void (*pfnOnFrame)(int))
    {
        ::alarm(20);
        VisionTestAccess::ResetEngine();
        VisionSettings settings;
        settings.m_iMaxFrames = iMaxFrames;
        VisionSettings::Set(settings);
        // No interceptor, so that ending the process really ends the child.
        SetProcessEndInterceptor(nullptr);
        // Static, so the hook below can reach it without a capture.
        static CModeConfig* s_pConfig = nullptr;
        s_pConfig = new CModeConfig(iWidth, iHeight, true);
        AddProcessEndHook([] {
            COrvexEngineImpl* pEngine = static_cast<COrvexEngineImpl*>(GetOrvexEngine());
            // The tests match this line on stderr, so its wording and order must stay in step with
            // their patterns. -1 stands for no engine.
            std::fprintf(stderr, "ended: quit code %d, busy %d, window %d x %d\n", pEngine ? pEngine->GetQuitCode() : -1,
                         pEngine ? pEngine->GetBusyCounter() : -1, VisionTestAccess::GetWindowState().m_iWidth,
                         VisionTestAccess::GetWindowState().m_iHeight);
            delete s_pConfig; // its folder; the child skips destructors
        });
        // Static because a local struct's methods cannot use the automatic variables of the
        // function around it.
        static void (*s_pfnOnFrame)(int) = nullptr;
        s_pfnOnFrame = pfnOnFrame;
        struct SFrameHook
        {
            void OnFrame()
            {
                // Incremented before the call, so the callback sees the first frame as 1.
                if (s_pfnOnFrame)
                    s_pfnOnFrame(++m_iFrame);
            }
            int m_iFrame = 0;
        } hook;
        COrvexApplicationImpl application;
        application.SetConfigData(&s_pConfig->Get());
        application.GetFrameFunctor().Bind(&hook, &SFrameHook::OnFrame);
        application.Run();
        // Reached only if Run fails to end the process; exit code 7 then fails the tests, which
        // expect 0.
        std::fprintf(stderr, "Run returned\n");
        std::_Exit(7);
    }
};
} // namespace

// The 0 x 0 mode falls back to 800 x 600 and the run stops at its limit of 3 frames. The quit code
// 3 is not that frame count: the signal tests below set no limit and expect 3 too. The process
// itself still exits with 0.
TEST_F(CStartUpRunTest, ARunWhoseModeCannotOpenEndsAtItsFrameLimit)
{
    EXPECT_EXIT(RunChild(0, 0, 3, nullptr), testing::ExitedWithCode(0), "ended: quit code 3, busy 0, window 800 x 600");
}

TEST_F(CStartUpRunTest, ATerminationSignalQuitsAsClosingTheWindowDoes)
{
    for (const int iSignal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(iSignal);
        // RunChild takes a plain function pointer, so the lambda cannot capture the loop variable
        // and reads the signal from here.
        static int s_iSignal = 0;
        s_iSignal = iSignal;
        EXPECT_EXIT(RunChild(800, 600, 0,
                             [](int iFrame) {
                                 // By the second frame the main loop is surely running; raising on
                                 // one frame only sends a single signal.
                                 if (iFrame == 2)
                                     std::raise(s_iSignal);
                             }),
                    testing::ExitedWithCode(0), "ended: quit code 3, busy 0");
    }
}

// The busy count is raised before the signal, so quitting has to wait about 50 ms for EndBusy. A
// program that ended at once would print busy 1 and fail the match.
TEST_F(CStartUpRunTest, ASaveInProgressFinishesBeforeATerminationSignalEndsTheProgram)
{
    EXPECT_EXIT(RunChild(800, 600, 0,
                         [](int iFrame) {
                             if (iFrame != 2)
                                 return;
                             // A save on another thread, still writing when the signal comes.
                             GetOrvexEngine()->BeginBusy();
                             // Detached so that the callback returns to the main loop straight
                             // away; destroying a thread that is still joinable would terminate
                             // the program.
                             std::thread([] {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                 GetOrvexEngine()->EndBusy();
                             }).detach();
                             std::raise(SIGTERM);
                         }),
                testing::ExitedWithCode(0), "ended: quit code 3, busy 0");
}
