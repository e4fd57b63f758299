// Video modes no display can have, the run's frame and time limits whatever state the window
// is in, and the system's termination signals as the window's close request.
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/VisAppConfig.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisWindow.h"
#include "Platform/Vision/VisionApp.h"
#include "Platform/Vision/VisionSettings.h"
#include "Platform/Win32/Clock.h"
#include "Platform/Win32/Threads.h"
#include "Tests/Support/TemporaryFolder.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
// Fixture for runs under a limit: a test clock that the tests move by hand, and an application
// whose engine is not started until a test calls Open.
class CRunLimitsTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        VisionTestAccess::UseTestClock(10.0);
        m_pApp = new VisionApp_cl("Test");
        Vision::SetApplication(m_pApp);
    }

    // Starts the engine with a window of this size and returns whether that worked. The settings a
    // test needs are put in place before this call.
    bool Open(int iWidth, int iHeight)
    {
        VisAppConfig_cl config(iWidth, iHeight);
        return m_pApp->InitEngine(&config);
    }

    // Sets both limits on fresh default settings, so anything set earlier is replaced. A 0 means
    // no limit of that kind: with (3, 0.0) only the frames count.
    static void SetLimits(int iFrames, double fSeconds)
    {
        VisionSettings settings;
        settings.m_iMaxFrames = iFrames;
        settings.m_fMaxSeconds = fSeconds;
        VisionSettings::Set(settings);
    }

    VisionApp_cl* m_pApp = nullptr;
};

struct SModeCase
{
    const char* m_szName;
    int m_iWidth;
    int m_iHeight;
    bool m_bOpens;
};

class CVideoModeTest : public CRunLimitsTest, public testing::WithParamInterface<SModeCase>
{
};
} // namespace

TEST_P(CVideoModeTest, OnlyModesADisplayCanHaveOpen)
{
    const SModeCase& c = GetParam();
    EXPECT_EQ(Open(c.m_iWidth, c.m_iHeight), c.m_bOpens);
    EXPECT_EQ(Vision::Video.IsInitialized(), c.m_bOpens);
    // The report has to appear exactly when the mode is refused, so a mode that opens must not
    // leave one either.
    EXPECT_EQ(VisionTestAccess::HasReportContaining("cannot be set"), !c.m_bOpens);
}

// 16384 opens and 16385 does not, which fixes the upper bound from both sides.
INSTANTIATE_TEST_SUITE_P(Modes, CVideoModeTest,
                         testing::Values(SModeCase{"Usual", 1024, 768, true}, SModeCase{"Largest", 16384, 16384, true},
                                         SModeCase{"ZeroWide", 0, 600, false}, SModeCase{"ZeroHigh", 800, 0, false},
                                         SModeCase{"Negative", -800, 600, false},
                                         SModeCase{"WiderThanAnyDisplay", 16385, 600, false},
                                         SModeCase{"HigherThanAnyDisplay", 800, 65535, false}),
                         [](const testing::TestParamInfo<SModeCase>& info) { return std::string(info.param.m_szName); });

TEST_F(CRunLimitsTest, TheFrameLimitEndsARunWhoseWindowNeverOpened)
{
    SetLimits(3, 0.0);
    // The refused mode leaves the run without a window, yet frames go on being counted: two pass
    // and the third reaches the limit.
    ASSERT_FALSE(Open(0, 0));
    EXPECT_EQ(VGLWantClose(), 0);
    m_pApp->RunFrame();
    m_pApp->RunFrame();
    EXPECT_EQ(VGLWantClose(), 0);
    // RunFrame itself returns false on the frame that reaches the limit, so a loop on its result
    // ends there.
    EXPECT_FALSE(m_pApp->RunFrame());
    EXPECT_EQ(VGLWantClose(), 1);
}

TEST_F(CRunLimitsTest, ALimitOfOneFrameEndsTheRunAfterItsFirstFrame)
{
    SetLimits(1, 0.0);
    ASSERT_TRUE(Open(800, 600));
    EXPECT_EQ(VGLWantClose(), 0);
    EXPECT_FALSE(m_pApp->RunFrame());
    EXPECT_EQ(VGLGetCloseReason(), VIS_CLOSE_FRAME_LIMIT);
}

TEST_F(CRunLimitsTest, TheFrameLimitCountsTheFramesDrawnWhileTheGameWaits)
{
    // The limit of 4 is made up of two game frames and two screen updates made without one.
    SetLimits(4, 0.0);
    ASSERT_TRUE(Open(800, 600));
    EXPECT_TRUE(m_pApp->RunFrame());
    EXPECT_TRUE(m_pApp->RunFrame());
    EXPECT_EQ(Vision::Game.GetFrameCounter(), 2u);
    // The game waits inside its next frame (a controller is missing): its frames stop, and the
    // engine draws the frozen picture again and again.
    Vision::Video.UpdateScreen();
    EXPECT_EQ(VGLWantClose(), 0);
    Vision::Video.UpdateScreen();
    EXPECT_EQ(VGLGetCloseReason(), VIS_CLOSE_FRAME_LIMIT);
    EXPECT_EQ(Vision::Game.GetFrameCounter(), 2u) << "the game's own frame count is left as it is";
}

TEST_F(CRunLimitsTest, TheTimeLimitCountsFromTheFirstAttemptToOpenAWindow)
{
    SetLimits(0, 1.5);
    // No engine started yet: no run to limit.
    VisionTestAccess::AdvanceTestClock(5.0);
    // Five seconds are far beyond the limit of 1.5 and still do not count.
    EXPECT_EQ(VGLWantClose(), 0);
    // The failed attempt starts the count: 1.4 s after it the run goes on, and the next 0.1 s
    // reach the limit.
    ASSERT_FALSE(Open(800, 0));
    VisionTestAccess::AdvanceTestClock(1.4);
    EXPECT_EQ(VGLWantClose(), 0);
    VisionTestAccess::AdvanceTestClock(0.1);
    EXPECT_EQ(VGLWantClose(), 1);
}

TEST_F(CRunLimitsTest, TheTimeLimitHoldsWhileTheWindowIsMinimisedOrAfterItClosed)
{
    SetLimits(0, 2.0);
    ASSERT_TRUE(Open(800, 600));
    ASSERT_TRUE(VisionTestAccess::MinimizeWindow());
    // No frame is run here, so the limit has to be found when the close request is asked for and
    // not in the frame loop.
    VisionTestAccess::AdvanceTestClock(2.0);
    EXPECT_EQ(VGLWantClose(), 1);

    // The second half needs a run of its own. The reset is followed by the clock, the limits and a
    // new application, the same steps as at the start of a test.
    VisionTestAccess::ResetEngine();
    VisionTestAccess::UseTestClock(10.0);
    SetLimits(0, 2.0);
    m_pApp = new VisionApp_cl("Test");
    Vision::SetApplication(m_pApp);
    ASSERT_TRUE(Open(800, 600));
    m_pApp->DeInitEngine();
    VisionTestAccess::AdvanceTestClock(2.0);
    EXPECT_EQ(VGLWantClose(), 1);
}

TEST_F(CRunLimitsTest, AStepRunsTheClockByFramesAndTheLimitNamesTheWaitThePlanStandsAt)
{
    const TestSupport::CTemporaryFolder folder("run-limits");
    const std::string sPlan = (folder / "plan.txt").string();
    // The stream is a temporary that closes at the end of this statement, so the whole plan is on
    // disk before the engine opens it. Nothing in the test meets the "wait" line, so the plan
    // stays there.
    std::ofstream(sPlan) << "0 key A down\nwait the mission starts\n1 key A up\n";
    VisionSettings settings;
    // 1.75 lies between two steps of 0.5: three frames give 1.5 and the fourth gives 2.0, so it is
    // clear which frame passes the limit.
    settings.m_fMaxSeconds = 1.75;
    settings.m_fFrameStep = 0.5;
    settings.m_sInputPlanFile = sPlan;
    VisionSettings::Set(settings);
    // Undoes the test clock of the set-up, so that the stepping seen below comes from the frame
    // step in the settings.
    VisionTestAccess::UseRealClock();
    ASSERT_TRUE(Open(800, 600));
    EXPECT_TRUE(IsClockStepped());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(m_pApp->RunFrame());
        Sleep(1);
    }
    EXPECT_EQ(VGLWantClose(), 0) << "three frames are 1.5 s however long they took";
    m_pApp->RunFrame();
    ASSERT_EQ(VGLWantClose(), 1);
    EXPECT_EQ(VGLDescribeCloseReason(VGLGetCloseReason()),
              "the run's time limit was reached (SKARROW_MAX_SECONDS=1.75); the input plan was still waiting for 'the "
              "mission starts'");
    VisionTestAccess::ResetEngine();
    EXPECT_FALSE(IsClockStepped()) << "a new run starts on the real clock";
}

TEST_F(CRunLimitsTest, WindowOpenFailsWhateverTheModeWhenToldTo)
{
    VisionTestAccess::SetWindowOpenFails(true);
    EXPECT_FALSE(Open(800, 600));
    // The same application can open its window after a failed try, with nothing reset in between.
    VisionTestAccess::SetWindowOpenFails(false);
    EXPECT_TRUE(Open(800, 600));
}

// The signals reach the process itself: run in a child.
TEST(CTerminationSignalDeathTest, TheFirstSignalClosesTheWindowAndTheSecondEndsTheProcess)
{
    // In this style the child starts the test program afresh and runs only this test, instead of
    // going on from a copy of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int iSignal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(iSignal);
        // The exit code tells how far the child came: 2 for a close request before any signal, 3
        // for a first signal without effect, 4 for a second one that did not end the process. The
        // right end is 128 plus the signal, 143 for SIGTERM (15) and 130 for SIGINT (2). The text
        // on stderr proves that the first signal was survived.
        EXPECT_EXIT(
            {
                VisionTestAccess::ResetEngine();
                VGLCloseOnTerminationSignals();
                if (VGLWantClose() != 0)
                    std::_Exit(2);
                std::raise(iSignal);
                // No window is open, and the close request holds all the same.
                if (VGLWantClose() != 1)
                    std::_Exit(3);
                std::fprintf(stderr, "close requested\n");
                std::raise(iSignal);
                std::_Exit(4);
            },
            testing::ExitedWithCode(128 + iSignal), "close requested");
    }
}
