/*
 * Checks what a render manager builds when it is constructed and what it passes on to the engine:
 * its screens, its viewports, the shadow settings, the overlay renderer and the event fired on
 * layout changes. Tests that depend on a window size open a headless window first, because the
 * constructor derives the viewports from it. Results are read back through the manager's getters,
 * the global Vision::Renderer or the recorded frame. That engine state is shared by the whole
 * process, so the fixture resets it before and after a test. Several tests rely on scope: overlays
 * move between overlay renderers as managers are created and destroyed.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"

#include "OrvexEngine/Interface/Engine/StandardScreensDescriptor.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayPostprocessing.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/FrameRecordPrinting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CRenderManagerTest : public ::testing::Test
{
protected:
    // The reset runs at both ends, so a test neither inherits a window or shadow setting from an
    // earlier suite nor leaves its own behind.
    void SetUp() override { VisionTestAccess::ResetEngine(); }
    void TearDown() override { VisionTestAccess::ResetEngine(); }

    // Not part of SetUp, because some tests run without a window. Call it before constructing the
    // render manager, which reads the window size while it builds its viewports.
    void OpenWindow(int iWidth, int iHeight)
    {
        VVideoConfig config;
        config.m_iXRes = iWidth;
        config.m_iYRes = iHeight;
        VisHeadlessWindow::Open(config, 0);
    }
};

TEST_F(CRenderManagerTest, BuildsOneScreenFromTheStandardDescriptor)
{
    OpenWindow(1280, 720);
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    ASSERT_EQ(renderManager.GetScreenCount(), 1);
    // The screen's size comes from the descriptor and not from the window: it stays 640 by 456
    // although the window is 1280 by 720.
    EXPECT_EQ(renderManager.GetScreen(0)->GetWidth(), 640.0f);
    EXPECT_EQ(renderManager.GetScreen(0)->GetHeight(), 456.0f);
    EXPECT_EQ(renderManager.GetScreen(0)->GetCamera(), nullptr);
    // One screen means index 0 is the last valid one; an index past the end gives null, so callers
    // can probe without checking the count.
    EXPECT_EQ(renderManager.GetScreen(1), nullptr);
    EXPECT_EQ(renderManager.GetWindowWidth(), 1280);
    EXPECT_EQ(renderManager.GetWindowHeight(), 720);
    // -1 stands for no current screen. A new manager starts that way, and the current viewport is
    // then null.
    EXPECT_EQ(renderManager.GetCurrentScreenIndex(), -1);
    EXPECT_EQ(renderManager.GetCurrentScreenViewport(), nullptr);
    ASSERT_NE(renderManager.GetRenderer(), nullptr);
}

TEST_F(CRenderManagerTest, SinglePlayerLayoutHasTheWholeWindowTwice)
{
    OpenWindow(1280, 720);
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    ASSERT_EQ(renderManager.GetScreenViewportCount(), 2);
    // Even a single player has two viewports: index 0 is the whole window and index 1 the player's
    // view. They cover the same pixels and differ here only in the player view flag.
    for (int i = 0; i < 2; ++i)
    {
        const SScreenViewport* pViewport = renderManager.GetScreenViewport(i);
        EXPECT_EQ(pViewport->m_bPlayerView, i == 1);
        EXPECT_EQ(pViewport->m_pCamera, nullptr);
        EXPECT_EQ(pViewport->m_fRight, 1280.0f);
        EXPECT_EQ(pViewport->m_fBottom, 720.0f);
        // The reference height is 720 and the width follows the base aspect, 720 * 16 / 9 = 1280.
        // This window matches that exactly, so the scale is 1280 / 1280 = 1.
        EXPECT_NEAR(pViewport->m_fReferenceWidth, 1280.0f, 0.01f);
        EXPECT_NEAR(pViewport->m_fReferenceHeight, 720.0f, 0.01f);
        EXPECT_NEAR(pViewport->m_fScaleX, 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(pViewport->m_fAspect, 1.7777778f);
    }
    EXPECT_EQ(renderManager.GetScreenViewport(2), nullptr);
    renderManager.SetCurrentScreenIndex(1);
    // Compares pointers: the current viewport is the very object at that index, not a copy, so a
    // change made through one is seen through the other.
    EXPECT_EQ(renderManager.GetCurrentScreenViewport(), renderManager.GetScreenViewport(1));
}

TEST_F(CRenderManagerTest, FourToThreeWindowIsNotWide)
{
    OpenWindow(1024, 768);
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    EXPECT_FLOAT_EQ(renderManager.GetScreenViewport(0)->m_fAspect, 1.3333334f);
    // The reference height stays 720 and the 4:3 aspect gives 720 * 4 / 3 = 960, not the 1024
    // pixels of the window.
    EXPECT_NEAR(renderManager.GetScreenViewport(0)->m_fReferenceWidth, 960.0f, 0.01f);
}

TEST_F(CRenderManagerTest, ConstructionSwitchesTheShadowsOffAndTheShadowCallsReachTheEngine)
{
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    // Starts at -1, which is neither on nor off, so a query that wrote nothing would fail the
    // first checks.
    int iStatic = -1;
    int iEntities = -1;
    Vision::Renderer.GetShadowCasters(iStatic, iEntities);
    EXPECT_EQ(iStatic, 0);
    EXPECT_EQ(iEntities, 0);
    Vision::Renderer.GetShadowReceivers(iStatic, iEntities);
    EXPECT_EQ(iStatic, 0);
    EXPECT_EQ(iEntities, 0);
    EXPECT_EQ(Vision::Renderer.m_uShadowOption, 0);

    renderManager.SetFakeShadowDirection(0.5f, -0.25f, -1.0f, 2.0f);
    const VisVector4_t& vDirection = Vision::Renderer.GetFakeShadowDirection();
    // Exact comparison is fine here because all four values are representable in binary and are
    // only passed through.
    EXPECT_EQ(vDirection.x, 0.5f);
    EXPECT_EQ(vDirection.y, -0.25f);
    EXPECT_EQ(vDirection.z, -1.0f);
    EXPECT_EQ(vDirection.w, 2.0f);
    // The colour given is not passed on: the engine always gets all-zero channels.
    renderManager.SetFakeShadowColor(OrvexColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(Vision::Renderer.GetFakeShadowColor(), 0u);

    // Construction has already switched everything off, so some settings are switched on again
    // behind the manager's back; otherwise ResetShadows would have nothing to change and the
    // checks below would prove nothing.
    Vision::Renderer.SetShadowCasters(1, 1);
    Vision::Renderer.SetShadowReceivers(1, 0);
    Vision::Renderer.m_uShadowOption = 1;
    renderManager.ResetShadows();
    Vision::Renderer.GetShadowCasters(iStatic, iEntities);
    EXPECT_EQ(iStatic + iEntities, 0);
    Vision::Renderer.GetShadowReceivers(iStatic, iEntities);
    EXPECT_EQ(iStatic + iEntities, 0);
    EXPECT_EQ(Vision::Renderer.m_uShadowOption, 0);
}

TEST_F(CRenderManagerTest, OwnsTheOverlayRendererAndTheVideoInterface)
{
    OpenWindow(1280, 720);
    // An overlay shown before any render manager exists waits; the render manager's overlay
    // renderer takes it over and draws it.
    COverlayColoredQuad early;
    // The two quads get different priorities, 3 here and 2 for the later one.
    early.SetPriority(3);
    // Declared outside the inner scope, because the draws are checked after the render manager is
    // gone.
    std::vector<VisDraw2D_t> draws;
    {
        CStandardScreensDescriptor descriptor;
        CRenderManager renderManager(descriptor);
        ASSERT_NE(renderManager.GetOverlayRenderer(), nullptr);
        // The global accessor returns this manager's renderer while it is the newest, which is why
        // an overlay constructed from here on registers with it without being told.
        EXPECT_EQ(renderManager.GetOverlayRenderer(), &COverlayRenderer::Get()) << "new overlays go into it";
        EXPECT_TRUE(renderManager.GetOverlayRenderer()->IsRegistered(&early));
        // Declared after the render manager and so destroyed before it: this overlay leaves a
        // renderer that still exists. The early quad takes the other path and outlives the
        // renderer.
        COverlayColoredQuad late;
        late.SetPriority(2);
        EXPECT_TRUE(renderManager.GetOverlayRenderer()->IsRegistered(&late));
        ASSERT_NE(renderManager.GetVideoInterface(), nullptr);
        // The video interface's post-processing overlay is made on first need, hidden.
        COverlayPostprocessing* pVideo = renderManager.GetVideoInterface()->GetPostprocessing();
        ASSERT_NE(pVideo, nullptr);
        EXPECT_FALSE(pVideo->IsVisible());

        // Drops what was recorded so far, so that the count below covers this one pass only.
        VisionTestAccess::ClearFrameRecord();
        // Screen 0 is made current just for this pass and set back to -1 afterwards, as the
        // overlays are rendered for the current screen.
        renderManager.SetCurrentScreenIndex(0);
        renderManager.RenderOverlays(false, false);
        Vision::Renderer.RenderScreenMasks();
        renderManager.SetCurrentScreenIndex(-1);
        // Has to be read inside the scope, while both quads are still shown, and after
        // RenderScreenMasks has run.
        draws = VisionTestAccess::GetOpenFrame().GetDraws2D(VIS_DRAW2D_SCREEN_MASK);
    }
    EXPECT_EQ(draws.size(), 2u) << "both quads' masks, the one shown before the render manager too";
    // The render manager is gone: the overlay still shown waits again and goes safely.
    EXPECT_TRUE(COverlayRenderer::Get().IsRegistered(&early));
}

TEST_F(CRenderManagerTest, TwoRenderManagersHandTheirOverlaysOnWhenTheNewerGoes)
{
    CStandardScreensDescriptor descriptor;
    CRenderManager older(descriptor);
    // Created while only the older manager exists, so it starts in that manager's overlay renderer
    // and has to move when the newer one appears.
    COverlayColoredQuad quad;
    {
        CRenderManager newer(descriptor);
        EXPECT_TRUE(newer.GetOverlayRenderer()->IsRegistered(&quad));
        // A handover is a move, not a copy: if the quad stayed registered in both renderers it
        // could be drawn twice.
        EXPECT_FALSE(older.GetOverlayRenderer()->IsRegistered(&quad));
    }
    EXPECT_TRUE(older.GetOverlayRenderer()->IsRegistered(&quad));
    EXPECT_EQ(&COverlayRenderer::Get(), older.GetOverlayRenderer());
}

// Stands in for a camera on the camera list.
struct SCameraStandIn
{
    // Counts the calls, so a test can tell how many times this object is on the event's list.
    void UpdateFieldOfView() { ++m_iUpdates; }
    int m_iUpdates = 0;
};

TEST_F(CRenderManagerTest, CameraListKeepsEveryAddAndRemovesOneAtATime)
{
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    SCameraStandIn camera;
    renderManager.GetLayoutChangedEvent().Add(&camera, &SCameraStandIn::UpdateFieldOfView);
    renderManager.GetLayoutChangedEvent().Add(&camera, &SCameraStandIn::UpdateFieldOfView);
    renderManager.GetLayoutChangedEvent().Fire();
    // Adding the same object and method twice gives two entries, so one Fire calls it twice.
    EXPECT_EQ(camera.m_iUpdates, 2);
    renderManager.GetLayoutChangedEvent().Remove(&camera, &SCameraStandIn::UpdateFieldOfView);
    renderManager.GetLayoutChangedEvent().Fire();
    // Remove took off one of the two entries, so this Fire adds one call: 2 + 1 = 3.
    EXPECT_EQ(camera.m_iUpdates, 3);
    renderManager.GetLayoutChangedEvent().Remove(&camera, &SCameraStandIn::UpdateFieldOfView);
    // The remove before this one took the last entry, so this one finds nothing and must do no
    // harm. The count then stays at 3.
    renderManager.GetLayoutChangedEvent().Remove(&camera, &SCameraStandIn::UpdateFieldOfView);
    renderManager.GetLayoutChangedEvent().Fire();
    EXPECT_EQ(camera.m_iUpdates, 3);
}

// A screen set without any screen.
class CNoScreensDescriptor : public IMainScreensDescriptor
{
public:
    // With a count of zero the manager has no reason to ask for a screen; the two functions below
    // only give harmless empty answers.
    int32_t GetScreenCount() const override { return 0; }
    const IScreenDescriptor* GetScreenDescriptor(int32_t) const override { return nullptr; }
    SScreenExtent GetScreenExtent(int32_t) const override { return SScreenExtent{}; }
};

TEST_F(CRenderManagerTest, OverlayRenderingWithoutAnyScreenDrawsNothing)
{
    CNoScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    CStartupShutdownCourtain curtain;
    EXPECT_EQ(renderManager.GetScreenCount(), 0);
    EXPECT_EQ(renderManager.GetScreen(0), nullptr);
    VisionTestAccess::ClearFrameRecord();
    renderManager.RenderOverlays(true, true);
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_Calls.empty());
    // A call that finds no screen is not counted as a rendering, unlike the calls in the next
    // test, which has a screen.
    EXPECT_EQ(renderManager.GetOverlayRenderCount(), 0);
}

TEST_F(CRenderManagerTest, OverlaysAreRenderedWithTheFlagsOfTheCall)
{
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    renderManager.RenderOverlays(true, true);
    renderManager.RenderOverlays(false, true);
    EXPECT_EQ(renderManager.GetOverlayRenderCount(), 2);
    // The getters keep the flags of the latest call only: (true, true) was followed by (false,
    // true), so the resolve flag is now false and the frozen frame flag still true.
    EXPECT_FALSE(renderManager.GetLastOverlayResolve());
    EXPECT_TRUE(renderManager.GetLastOverlayShowFrozenFrame());
}
} // namespace
