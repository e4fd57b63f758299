/*
 * Drives an application window through test access and checks what reaches the program. Window
 * messages wait in a queue until a pump, run directly or by UpdateScreen, hands them to the
 * pre-translate callback, where a recorder copies them. Close requests take another path and show
 * in VGLWantClose, which also answers for the frame and time limits of the settings. Those limits
 * are set before the window opens.
 */
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/VisAppConfig.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisWindow.h"
#include "Platform/Vision/VisionApp.h"
#include "Platform/Vision/VisionSettings.h"

#include <vector>

namespace
{
// Records the window messages that reach the pre-translate callback.
class CMessageRecorder : public IVisCallbackHandler_cl
{
public:
    CMessageRecorder() { VInputCallbacks::OnPreTranslateMessage += this; }
    // A recorder is a local of its test, so it leaves the callback before the fixture resets the
    // engine.
    ~CMessageRecorder() override { VInputCallbacks::OnPreTranslateMessage -= this; }
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        // Stores a copy, because the tests read the message after the pump has returned. The cast
        // holds as long as the recorder is registered with this one callback only.
        m_Messages.push_back(*static_cast<VWindowsMessageDataObject*>(pData)->m_pMsg);
    }
    std::vector<VWindowsMessage> m_Messages;
};

class CWindowTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        VisionTestAccess::UseTestClock(0.0);
        m_pApp = new VisionApp_cl("Test");
        Vision::SetApplication(m_pApp);
    }

    // Not part of SetUp, because some tests check the state without a window or change the
    // settings first. A failed assertion here leaves only this helper, not the calling test.
    void Open()
    {
        VisAppConfig_cl config(800, 600);
        ASSERT_TRUE(m_pApp->InitEngine(&config));
    }

    VisionApp_cl* m_pApp = nullptr;
};
} // namespace

TEST_F(CWindowTest, MinimisingAndRestoringReachThePreTranslateCallbackAtThePump)
{
    Open();
    CMessageRecorder recorder;
    ASSERT_TRUE(VisionTestAccess::MinimizeWindow());
    EXPECT_FALSE(VisionTestAccess::MinimizeWindow()); // already minimised
    EXPECT_TRUE(VisionTestAccess::GetWindowState().m_bMinimized);
    EXPECT_TRUE(recorder.m_Messages.empty()); // nothing arrives before the pump
    VGLRunMessagePump();
    ASSERT_EQ(recorder.m_Messages.size(), 1u);
    EXPECT_EQ(recorder.m_Messages[0].message, WM_SIZE);
    // A minimised window reports a size of zero.
    EXPECT_EQ(recorder.m_Messages[0].lParam, 0);

    ASSERT_TRUE(VisionTestAccess::RestoreWindow());
    EXPECT_FALSE(VisionTestAccess::RestoreWindow());
    // Presenting pumps as well.
    Vision::Video.UpdateScreen();
    ASSERT_EQ(recorder.m_Messages.size(), 2u);
    EXPECT_EQ(recorder.m_Messages[1].message, WM_SIZE);
    // The width is in the low 16 bits and the height in the next 16: 600 * 65536 + 800 = 39322400.
    const intptr_t lSize = recorder.m_Messages[1].lParam;
    EXPECT_EQ(lSize & 0xFFFF, 800);
    EXPECT_EQ((lSize >> 16) & 0xFFFF, 600);
    // A delivered message has left the queue, so another pump adds nothing.
    VGLRunMessagePump();
    EXPECT_EQ(recorder.m_Messages.size(), 2u);
}

TEST_F(CWindowTest, MessagesArriveInPostingOrderAndOnlyWhileAWindowIsOpen)
{
    CMessageRecorder recorder;
    VWindowsMessage msg;
    msg.message = 0x0100;
    // Dropped, not kept for later: once the window is open, the pending count covers only the
    // three messages of the loop.
    VisionTestAccess::PostWindowMessage(msg);
    EXPECT_FALSE(VisionTestAccess::MinimizeWindow());
    VGLRunMessagePump();
    EXPECT_TRUE(recorder.m_Messages.empty());

    Open();
    for (uint32_t uMessage : {0x0100u, 0x0101u, 0x0102u})
    {
        msg.message = uMessage;
        VisionTestAccess::PostWindowMessage(msg);
    }
    EXPECT_EQ(VisionTestAccess::GetPendingWindowMessageCount(), 3);
    VGLRunMessagePump();
    ASSERT_EQ(recorder.m_Messages.size(), 3u);
    EXPECT_EQ(recorder.m_Messages[0].message, 0x0100u);
    EXPECT_EQ(recorder.m_Messages[2].message, 0x0102u);

    // Closing drops what is still pending.
    VisionTestAccess::PostWindowMessage(msg);
    // No pump runs between the post and this call, so the message is still waiting when the window
    // goes.
    m_pApp->DeInitEngine();
    EXPECT_EQ(VisionTestAccess::GetPendingWindowMessageCount(), 0);
}

TEST_F(CWindowTest, TheWindowAsksToCloseWhenTheUserClosesIt)
{
    EXPECT_EQ(VGLWantClose(), 0);
    // Must leave no request behind, or the window opened next would want to close at once.
    VisionTestAccess::CloseWindow(); // no window yet: nothing to close
    Open();
    EXPECT_EQ(VGLWantClose(), 0);
    VisionTestAccess::CloseWindow();
    EXPECT_EQ(VGLWantClose(), 1);
    EXPECT_TRUE(m_pApp->WantsToQuit());
    EXPECT_FALSE(m_pApp->RunFrame());
}

TEST_F(CWindowTest, TheRunsFrameLimitClosesTheWindow)
{
    VisionSettings settings;
    settings.m_iMaxFrames = 3;
    VisionSettings::Set(settings);
    Open();
    EXPECT_TRUE(m_pApp->RunFrame());
    EXPECT_TRUE(m_pApp->RunFrame());
    EXPECT_EQ(VGLWantClose(), 0);
    // The third frame reaches the limit, so this call already returns false, not a fourth one.
    EXPECT_FALSE(m_pApp->RunFrame());
    EXPECT_EQ(VGLWantClose(), 1);
}

TEST_F(CWindowTest, TheRunsTimeLimitClosesTheWindow)
{
    VisionSettings settings;
    settings.m_fMaxSeconds = 1.5;
    VisionSettings::Set(settings);
    // Moved before opening to show that the limit counts from there: measured from zero, 50 would
    // be far beyond 1.5.
    VisionTestAccess::SetTestClock(50.0);
    Open();
    VisionTestAccess::AdvanceTestClock(1.4);
    EXPECT_EQ(VGLWantClose(), 0);
    // 1.4 + 0.1 reaches 1.5, and reaching the limit is enough.
    VisionTestAccess::AdvanceTestClock(0.1);
    EXPECT_EQ(VGLWantClose(), 1);
}

TEST_F(CWindowTest, DesktopModeComesFromTheSettings)
{
    VVideoMode mode{};
    // Works without an open window; these are the sizes that hold before the test sets its own.
    ASSERT_TRUE(VVideo::GetCurrentAdapterMode(0, mode));
    EXPECT_EQ(mode.m_iXRes, 1920);
    EXPECT_EQ(mode.m_iYRes, 1080);

    VisionSettings settings;
    settings.m_iDesktopWidth = 2560;
    settings.m_iDesktopHeight = 1440;
    VisionSettings::Set(settings);
    ASSERT_TRUE(VVideo::GetCurrentAdapterMode(0, mode));
    EXPECT_EQ(mode.m_iXRes, 2560);
    EXPECT_EQ(mode.m_iYRes, 1440);

    // Zeroed so that a write by a failing call would show. Adapter 0 is accepted, while 1 and -1
    // are refused.
    VVideoMode untouched{};
    EXPECT_FALSE(VVideo::GetCurrentAdapterMode(1, untouched));
    EXPECT_FALSE(VVideo::GetCurrentAdapterMode(-1, untouched));
    EXPECT_EQ(untouched.m_iXRes, 0);
}
