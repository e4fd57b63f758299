// The 2D renderer and its drawables: which drawables are drawn on which screen in which order
// (screens from the last to 0, within a screen from the highest priority value to the lowest,
// the newest last among equals), registration while visible, screen lists, the 2D lock.
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
using CRendererTest = CDraw2DFixture;

using CLog = std::vector<std::string>;

// Number of drawables registered for a screen. The drawable's own screen list can be longer, since
// it also keeps screens for which the drawable is not registered.
int ListCount(const CRenderer& renderer, int iScreen) { return renderer.GetList(iScreen).GetCount(); }
} // namespace

TEST_F(CRendererTest, ANewDrawableIsDrawnOnTheWholeWindowAtPriorityZero)
{
    // Drawing appends the drawable's name and the screen index, so "A@0" is A drawn on screen 0.
    // The log is declared before the drawables in these tests so that it outlives them.
    CLog vLog;
    CNotingDrawable drawable(vLog, "A");
    EXPECT_TRUE(drawable.IsVisible());
    EXPECT_EQ(drawable.GetPriority(), 0);
    ASSERT_EQ(drawable.GetScreens().GetCount(), 1);
    EXPECT_EQ(drawable.GetScreens()[0], 0);
    m_pRenderer->Render();
    EXPECT_EQ(vLog, (CLog{"A@0"}));
}

TEST_F(CRendererTest, ALowerPriorityIsDrawnLaterAndTheNewestLastAmongEquals)
{
    CLog vLog;
    // The last argument is the priority. A and B share 5 and so keep their order of creation,
    // while Top, with the lowest value, comes last and covers the others.
    CNotingDrawable a(vLog, "A", 5);
    CNotingDrawable b(vLog, "B", 5);
    CNotingDrawable top(vLog, "Top", -10);
    CNotingDrawable bottom(vLog, "Bottom", 0);
    m_pRenderer->Render();
    EXPECT_EQ(vLog, (CLog{"A@0", "B@0", "Bottom@0", "Top@0"}));

    vLog.clear();
    a.SetPriority(5);
    m_pRenderer->Render();
    EXPECT_EQ(vLog, (CLog{"A@0", "B@0", "Bottom@0", "Top@0"})) << "the same priority changes nothing";

    vLog.clear();
    // Changing to 4 and back takes A out of its place and enters it again behind B, although its
    // final value is the one it started with.
    a.SetPriority(4);
    a.SetPriority(5);
    m_pRenderer->Render();
    EXPECT_EQ(vLog, (CLog{"B@0", "A@0", "Bottom@0", "Top@0"})) << "re-prioritised: the newest of 5";
}

TEST_F(CRendererTest, ScreensAreDrawnFromTheLastViewportToTheWholeWindowEachInItsOwnPass)
{
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    CLog vLog;
    CNotingDrawable whole(vLog, "Whole");
    CNotingDrawable left(vLog, "Left");
    // SetScreen replaces the default screen 0, so Left is drawn on the left half only.
    left.SetScreen(1);
    CNotingDrawable right(vLog, "Right");
    right.SetScreen(2);
    CNotingDrawable both(vLog, "Both", 3);
    // AddScreen extends the list, so it holds 0, 1 and 2 until screen 0 is removed. With priority
    // 3, Both is drawn before the priority 0 drawables on its two screens.
    both.AddScreen(1);
    both.AddScreen(2);
    both.RemoveScreen(0);

    // Set to a known value that no pass uses, so the check after rendering can tell whether the
    // index was restored.
    m_pRenderManager->SetCurrentScreenIndex(-1);
    const std::vector<VisDraw2D_t> vDraws = Render2D();
    EXPECT_EQ(vLog, (CLog{"Both@2", "Right@2", "Both@1", "Left@1", "Whole@0"}));
    EXPECT_EQ(m_pRenderManager->GetCurrentScreenIndex(), -1) << "the index found is restored";
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    // One overlay pass for each of the screens 2, 1 and 0, in that order. In the 1280 wide window
    // the right half starts at x = 640.
    ASSERT_EQ(frame.m_OverlayPasses.size(), 3u);
    EXPECT_EQ(frame.m_OverlayPasses[0].m_iViewportX, 640) << "the right half first";
    EXPECT_EQ(frame.m_OverlayPasses[0].m_iViewportWidth, 640);
    EXPECT_EQ(frame.m_OverlayPasses[1].m_iViewportX, 0);
    EXPECT_EQ(frame.m_OverlayPasses[1].m_iViewportWidth, 640);
    EXPECT_EQ(frame.m_OverlayPasses[2].m_iViewportWidth, 1280);
    EXPECT_EQ(frame.CountCalls(VIS_CALL_END_OVERLAY), 3);
    EXPECT_EQ(CRenderer::GetCurrent2DInterface(), nullptr) << "only while a screen is drawn";
}

TEST_F(CRendererTest, ScreensWithoutAListOrViewportAreNeverDrawn)
{
    CLog vLog;
    CNotingDrawable drawable(vLog, "A");
    // None of the three added indices has a viewport in this layout. Screen 3 does have a list, so
    // the drawable is registered there, but that list is not reached.
    drawable.AddScreen(7);
    drawable.AddScreen(-1);
    drawable.AddScreen(3);
    EXPECT_EQ(drawable.GetScreens().GetCount(), 4) << "indices are kept";
    EXPECT_EQ(ListCount(*m_pRenderer, 3), 1);
    m_pRenderer->Render();
    EXPECT_EQ(vLog, (CLog{"A@0"})) << "the single-player layout has no viewport 3";
}

TEST_F(CRendererTest, OnlyAVisibleDrawableIsRegisteredAndOnlyOnce)
{
    CLog vLog;
    // Held by pointer so that the test chooses the moment of destruction.
    auto pDrawable = std::make_unique<CNotingDrawable>(vLog, "A");
    pDrawable->SetVisible(false);
    pDrawable->SetVisible(false);
    // While hidden, the drawable only remembers the new screen; the registration for both screens
    // happens when it becomes visible below.
    pDrawable->AddScreen(1);
    EXPECT_EQ(ListCount(*m_pRenderer, 0) + ListCount(*m_pRenderer, 1), 0);
    m_pRenderer->Render();
    EXPECT_TRUE(vLog.empty());

    pDrawable->SetVisible(true);
    EXPECT_EQ(ListCount(*m_pRenderer, 0), 1);
    EXPECT_EQ(ListCount(*m_pRenderer, 1), 1);
    m_pRenderer->Render();
    EXPECT_EQ(vLog, (CLog{"A@1", "A@0"}));

    // Destroyed while invisible or visible, it leaves nothing behind.
    pDrawable->SetVisible(false);
    pDrawable.reset();
    EXPECT_EQ(ListCount(*m_pRenderer, 0) + ListCount(*m_pRenderer, 1), 0);
    // The second case: this one is visible, hence registered for screens 0 and 2, at the moment it
    // is destroyed.
    pDrawable = std::make_unique<CNotingDrawable>(vLog, "B");
    pDrawable->AddScreen(2);
    pDrawable.reset();
    EXPECT_EQ(ListCount(*m_pRenderer, 0) + ListCount(*m_pRenderer, 2), 0);
}

TEST_F(CRendererTest, AScreenListNamingOneScreenTwiceDrawsTheDrawableOnce)
{
    CLog vLog;
    CNotingDrawable drawable(vLog, "A");
    CVectorSimple<int> vScreens(5, 1.5f);
    // Naming screen 0 twice must still give one registration. With two, the drawable would be
    // drawn twice, and hiding it might leave one entry behind.
    vScreens.PushBack(0);
    vScreens.PushBack(0);
    drawable.SetScreens(vScreens);
    m_pRenderer->Render();
    EXPECT_EQ(vLog, (CLog{"A@0"}));
    drawable.SetVisible(false);
    EXPECT_EQ(ListCount(*m_pRenderer, 0), 0);
    // A list given as its own is kept.
    drawable.SetScreens(drawable.GetScreens());
    EXPECT_EQ(drawable.GetScreens().GetCount(), 2);
}

namespace
{
// Notes whether another thread could take the 2D lock while it was drawn.
class CLockProbe : public CDrawable2D
{
public:
    void Draw(int) override
    {
        // The attempt has to come from another thread, since a critical section lets the thread
        // that already owns it enter again. TryEnterCriticalSection returns at once, so the join
        // cannot deadlock while the renderer holds the lock.
        std::thread probe([this] {
            m_bTaken = TryEnterCriticalSection(&CRenderer::Get2DLock());
            if (m_bTaken)
                LeaveCriticalSection(&CRenderer::Get2DLock());
        });
        probe.join();
        ++m_iDraws;
    }
    void GetDebugName(OrvexString& sName) const override { sName = "probe"; }

    // Starts as true, the failing value, so the test cannot pass unless Draw has really probed the
    // lock.
    bool m_bTaken = true;
    int m_iDraws = 0;
};
} // namespace

TEST_F(CRendererTest, DrawablesAreDrawnUnderThe2DLockAndResortedUnderIt)
{
    CLockProbe probe;
    m_pRenderer->Render();
    ASSERT_EQ(probe.m_iDraws, 1);
    EXPECT_FALSE(probe.m_bTaken);

    // A new priority waits for whoever holds the lock.
    std::atomic<bool> bResorted{false};
    EnterCriticalSection(&CRenderer::Get2DLock());
    // The priority has to differ from the probe's 0, because setting the same value changes
    // nothing and need not wait for the lock.
    std::thread resorter([&] {
        probe.SetPriority(2);
        bResorted = true;
    });
    // Gives the thread time to reach the lock. As long as this thread holds it, SetPriority cannot
    // finish and the flag stays false.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(bResorted.load());
    // Must come before the join: the resorter needs the lock to finish, so joining first would
    // wait forever.
    LeaveCriticalSection(&CRenderer::Get2DLock());
    resorter.join();
    EXPECT_TRUE(bResorted.load());
}

TEST_F(CRendererTest, ADrawableLeftWhenTheRendererGoesHoldsNoListOfIt)
{
    CLog vLog;
    CNotingDrawable drawable(vLog, "A");
    // One queue, for the default screen 0; the drawable keeps references to the lists it is
    // registered in.
    ASSERT_EQ(drawable.GetQueues().GetCount(), 1);
    // Destroys the renderer while the drawable is still alive. m_pRenderer must not be used after
    // this.
    DestroyOrvexEngine();
    EXPECT_EQ(drawable.GetQueues().GetCount(), 0);
    drawable.SetPriority(3); // touches no freed list
    drawable.SetVisible(false);
}
