// Screen viewports and layouts: the whole window at index 0 and the players' views of every
// layout at two window sizes, their reference sizes and scales, the wide test, the layout
// switch and its event, a window without size, and the projection of world points into the
// current viewport's reference coordinates.
#include "OrvexEngine/Implementation/Managers/RenderManager/RenderContextImpl.h"
#include "OrvexEngine/Interface/Engine/StandardScreensDescriptor.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Base for the viewport tests. No window is opened in SetUp, because one test needs the state
// without any window size.
class CScreenViewportsTest : public ::testing::Test
{
protected:
    void SetUp() override { VisionTestAccess::ResetEngine(); }
    void TearDown() override { VisionTestAccess::ResetEngine(); }

    // Can be called again to change the size. A render manager that already exists is then told
    // through RebuildScreenViewports.
    static void OpenWindow(int iWidth, int iHeight)
    {
        VVideoConfig config;
        config.m_iXRes = iWidth;
        config.m_iYRes = iHeight;
        VisHeadlessWindow::Open(config, 0);
    }
};

// A player's view of a layout in fractions of the window, with its reference size as a factor
// of the whole window's and its aspect as a factor of the base aspect.
struct SView
{
    // Edges as fractions of the window, with y running downwards. In a 1280 wide window a right
    // edge of 0.5 is at 640.
    float m_fLeft, m_fTop, m_fRight, m_fBottom;
    // In a split layout a side's reference factor is 1.5 times its share of the window: 0.5 * 1.5
    // = 0.75 and 1 * 1.5 = 1.5. The aspect factor is the width share divided by the height share,
    // so a left half has 0.5 / 1 = 0.5.
    float m_fReferenceX, m_fReferenceY, m_fAspect;
};

// The views are listed in viewport order without the whole window, so entry i describes viewport i
// + 1.
struct SLayoutCase
{
    const char* m_szName;
    EScreenLayout m_eLayout;
    std::vector<SView> m_vViews;
};

// At 1280x720 this is 640x720 pixels with a reference size of 960x1080. The scale is 640 / 960 =
// 2/3 on both axes, and the aspect is 0.5 * 1.7778 = 0.8889.
const SView HALF_LEFT{0.0f, 0.0f, 0.5f, 1.0f, 0.75f, 1.5f, 0.5f};
const SView HALF_RIGHT{0.5f, 0.0f, 1.0f, 1.0f, 0.75f, 1.5f, 0.5f};
// At 1280x720 this is 1280x360 pixels with a reference size of 1920x540. The scale is again 2/3,
// and the aspect is twice the base aspect.
const SView HALF_TOP{0.0f, 0.0f, 1.0f, 0.5f, 1.5f, 0.75f, 2.0f};
const SView HALF_BOTTOM{0.0f, 0.5f, 1.0f, 1.0f, 1.5f, 0.75f, 2.0f};
// A quarter keeps the shape of the window, so its aspect factor is 1. At 1280x720 it is 640x360
// pixels with a reference size of 960x540.
const SView QUARTER_TL{0.0f, 0.0f, 0.5f, 0.5f, 0.75f, 0.75f, 1.0f};
const SView QUARTER_TR{0.5f, 0.0f, 1.0f, 0.5f, 0.75f, 0.75f, 1.0f};
const SView QUARTER_BL{0.0f, 0.5f, 0.5f, 1.0f, 0.75f, 0.75f, 1.0f};
const SView QUARTER_BR{0.5f, 0.5f, 1.0f, 1.0f, 0.75f, 0.75f, 1.0f};

// The single view has factors of 1 and so no reduced scale. The two layouts for three players
// combine one half with two quarters, which works without special cases because halves and
// quarters share the same scale.
const SLayoutCase LAYOUT_CASES[] = {
    {"Single", SCREEN_LAYOUT_SINGLE, {{0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}}},
    {"SplitVertical", SCREEN_LAYOUT_SPLIT_VERTICAL, {HALF_LEFT, HALF_RIGHT}},
    {"SplitHorizontal", SCREEN_LAYOUT_SPLIT_HORIZONTAL, {HALF_TOP, HALF_BOTTOM}},
    {"Quad", SCREEN_LAYOUT_QUAD, {QUARTER_TL, QUARTER_TR, QUARTER_BL, QUARTER_BR}},
    {"LeftAndTwoRight", SCREEN_LAYOUT_LEFT_AND_TWO_RIGHT, {HALF_LEFT, QUARTER_TR, QUARTER_BR}},
    {"TopAndTwoBottom", SCREEN_LAYOUT_TOP_AND_TWO_BOTTOM, {HALF_TOP, QUARTER_BL, QUARTER_BR}},
};

struct SViewportWindowCase
{
    const char* m_szName;
    int m_iWidth;
    int m_iHeight;
    float m_fReferenceWidth; // of the whole window
    float m_fAspect;         // base aspect
};

// One window on each side of the wide test. The reference height is 720 in both, so the widths are
// 720 * 16 / 9 = 1280 and 720 * 4 / 3 = 960.
const SViewportWindowCase WINDOW_CASES[] = {
    {"Wide1280x720", 1280, 720, 1280.0f, 1.7777778f},
    {"Narrow1024x768", 1024, 768, 960.0f, 1.3333334f},
};

// Runs every layout with every window size: 6 layouts times 2 windows make 12 cases.
class CLayoutTableTest : public CScreenViewportsTest,
                         public ::testing::WithParamInterface<std::tuple<SLayoutCase, SViewportWindowCase>>
{
};
} // namespace

TEST_P(CLayoutTableTest, BuildsTheWholeWindowThenTheLayoutsViews)
{
    const SLayoutCase& layout = std::get<0>(GetParam());
    const SViewportWindowCase& window = std::get<1>(GetParam());
    OpenWindow(window.m_iWidth, window.m_iHeight);
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    // A new manager is expected to start with the single layout, so that case leaves it alone and
    // the next check covers the default.
    if (layout.m_eLayout != SCREEN_LAYOUT_SINGLE)
        renderManager.SetScreenLayout(layout.m_eLayout);
    EXPECT_EQ(renderManager.GetScreenLayout(), layout.m_eLayout);

    const float fW = static_cast<float>(window.m_iWidth);
    const float fH = static_cast<float>(window.m_iHeight);
    // The whole window comes on top of the layout's own views, so the quad layout has 1 + 4 = 5
    // viewports.
    ASSERT_EQ(renderManager.GetScreenViewportCount(), 1 + static_cast<int>(layout.m_vViews.size()));
    const SScreenViewport* pWhole = renderManager.GetScreenViewport(0);
    EXPECT_FALSE(pWhole->m_bPlayerView);
    EXPECT_EQ(pWhole->m_fRight, fW);
    EXPECT_EQ(pWhole->m_fBottom, fH);
    EXPECT_NEAR(pWhole->m_fReferenceWidth, window.m_fReferenceWidth, 0.01f);
    EXPECT_NEAR(pWhole->m_fReferenceHeight, 720.0f, 0.01f);
    EXPECT_FLOAT_EQ(pWhole->m_fAspect, window.m_fAspect);
    for (size_t i = 0; i < layout.m_vViews.size(); ++i)
    {
        const SView& view = layout.m_vViews[i];
        // Index 0 is the whole window, hence the shift by one.
        const SScreenViewport* pViewport = renderManager.GetScreenViewport(static_cast<int32_t>(i + 1));
        SCOPED_TRACE("viewport " + std::to_string(i + 1));
        EXPECT_TRUE(pViewport->m_bPlayerView);
        EXPECT_EQ(pViewport->m_pCamera, nullptr);
        EXPECT_FLOAT_EQ(pViewport->m_fLeft, view.m_fLeft * fW);
        EXPECT_FLOAT_EQ(pViewport->m_fTop, view.m_fTop * fH);
        EXPECT_FLOAT_EQ(pViewport->m_fRight, view.m_fRight * fW);
        EXPECT_FLOAT_EQ(pViewport->m_fBottom, view.m_fBottom * fH);
        EXPECT_NEAR(pViewport->m_fReferenceWidth, view.m_fReferenceX * window.m_fReferenceWidth, 0.01f);
        EXPECT_NEAR(pViewport->m_fReferenceHeight, view.m_fReferenceY * 720.0f, 0.01f);
        EXPECT_FLOAT_EQ(pViewport->m_fAspect, view.m_fAspect * window.m_fAspect);
        // A half or a quarter draws 2D content at two thirds of the whole window's size.
        const float fScale = view.m_fReferenceX == 1.0f ? pWhole->m_fScaleX : pWhole->m_fScaleX * 2.0f / 3.0f;
        // At 1024x768 the whole window's scale is 1024 / 960 = 1.0667, so a half or a quarter has
        // 0.7111. Both axes must agree, or 2D content would be stretched.
        EXPECT_NEAR(pViewport->m_fScaleX, fScale, 1e-5f);
        EXPECT_NEAR(pViewport->m_fScaleY, fScale, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CLayoutTableTest,
                         ::testing::Combine(::testing::ValuesIn(LAYOUT_CASES), ::testing::ValuesIn(WINDOW_CASES)),
                         [](const ::testing::TestParamInfo<std::tuple<SLayoutCase, SViewportWindowCase>>& info) {
                             // Builds names such as Quad_Narrow1024x768. GoogleTest requires them
                             // to be unique and accepts only letters, digits and underscores,
                             // which the m_szName texts have to respect.
                             return std::string(std::get<0>(info.param).m_szName) + "_" +
                                    std::get<1>(info.param).m_szName;
                         });

TEST_F(CScreenViewportsTest, HalvesOfAnOddWidthAreTheIntegerHalfWide)
{
    OpenWindow(1281, 720);
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    renderManager.SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    // The size of a half is an integer division, 1281 / 2 = 640, while its position is the exact
    // fraction, 0.5 * 1281 = 640.5. The right half therefore ends at 640.5 + 640 = 1280.5, and
    // half a pixel stays uncovered between the halves and at the right edge.
    EXPECT_EQ(renderManager.GetScreenViewport(1)->m_fRight, 640.0f);
    EXPECT_EQ(renderManager.GetScreenViewport(2)->m_fLeft, 640.5f);
    EXPECT_EQ(renderManager.GetScreenViewport(2)->m_fRight, 1280.5f);
}

TEST_F(CScreenViewportsTest, AWindowOfRatioExactlyOnePointFiveFiveIsNotWide)
{
    // 1240 / 800 is exactly 1.55, the limit itself, and the comparison is strict. One pixel more
    // gives 1241 / 800 = 1.55125, which counts as wide.
    OpenWindow(1240, 800);
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    EXPECT_FALSE(renderManager.IsWideScreen());
    // The base aspect of a window that is not wide is 4:3, not the window's own ratio of 1.55.
    EXPECT_FLOAT_EQ(renderManager.GetScreenViewport(0)->m_fAspect, 1.3333334f);
    OpenWindow(1241, 800);
    // The manager is already built, so it has to derive its viewports again from the new window
    // size.
    renderManager.RebuildScreenViewports();
    EXPECT_TRUE(renderManager.IsWideScreen());
}

TEST_F(CScreenViewportsTest, AWindowWithoutSizeHasNoViewports)
{
    // No window is opened, so there is no size to derive viewports from. Even the whole window
    // entry at index 0 is then missing.
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    EXPECT_EQ(renderManager.GetScreenViewportCount(), 0);
    EXPECT_FALSE(renderManager.IsWideScreen());
    // The layout can still be changed in this state, but the rebuild yields no viewports.
    renderManager.SetScreenLayout(SCREEN_LAYOUT_QUAD);
    EXPECT_EQ(renderManager.GetScreenViewportCount(), 0);
    // Selecting an index that has no viewport is allowed; the lookup gives null, so callers have
    // to check it.
    renderManager.SetCurrentScreenIndex(0);
    EXPECT_EQ(renderManager.GetCurrentScreenViewport(), nullptr);
}

namespace
{
struct SLayoutListener
{
    void OnLayoutChanged()
    {
        ++m_iCalls;
        // Reads the count during the call, not afterwards, which shows whether the viewports were
        // rebuilt before the event fired.
        m_iViewportsSeen = m_pRenderManager->GetScreenViewportCount();
    }
    // Has to be set before the event can fire, since OnLayoutChanged uses it unchecked.
    CRenderManager* m_pRenderManager = nullptr;
    int m_iCalls = 0;
    int m_iViewportsSeen = 0;
};
} // namespace

TEST_F(CScreenViewportsTest, ALayoutChangeRebuildsThenTellsTheListenersAndTheSameLayoutDoesNothing)
{
    OpenWindow(1280, 720);
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    SLayoutListener listener{&renderManager};
    renderManager.GetLayoutChangedEvent().Add(&listener, &SLayoutListener::OnLayoutChanged);

    renderManager.SetScreenLayout(SCREEN_LAYOUT_QUAD);
    EXPECT_EQ(listener.m_iCalls, 1);
    EXPECT_EQ(listener.m_iViewportsSeen, 5) << "the listeners see the new viewports";
    // The same layout: the viewports are not rebuilt (a camera set on one stays) and nobody is told.
    int iCamera = 0;
    // The address of a local int serves only as a non-null marker and must not be dereferenced as
    // a camera. Freshly built viewports have no camera, so a rebuild would wipe it out.
    renderManager.GetScreenViewport(1)->m_pCamera.Assign(reinterpret_cast<CCamera*>(&iCamera), nullptr);
    renderManager.SetScreenLayout(SCREEN_LAYOUT_QUAD);
    EXPECT_EQ(listener.m_iCalls, 1);
    EXPECT_NE(renderManager.GetScreenViewport(1)->m_pCamera, nullptr);

    CReportCapture reports;
    // A value that names no layout is reported and the quad layout stays. The listener is not
    // called either: its count goes from 1 to 2 only with the switch to the single layout below.
    renderManager.SetScreenLayout(static_cast<EScreenLayout>(6));
    EXPECT_TRUE(reports.Contains("no screen layout 6"));
    EXPECT_EQ(renderManager.GetScreenLayout(), SCREEN_LAYOUT_QUAD);
    renderManager.SetScreenLayout(SCREEN_LAYOUT_SINGLE);
    EXPECT_EQ(listener.m_iCalls, 2);
    EXPECT_EQ(renderManager.GetScreenViewportCount(), 2);
    // The event holds a plain pointer to the local listener, so it is taken off before the test
    // ends.
    renderManager.GetLayoutChangedEvent().Remove(&listener, &SLayoutListener::OnLayoutChanged);
}

namespace
{
using CProjectionTest = CDraw2DFixture;
} // namespace

TEST_F(CProjectionTest, APointProjectsIntoTheCurrentViewportsReferenceUnitsFromItsCentre)
{
    // The left half has a reference size of 960x1080 in the fixture's window, which the expected
    // coordinates below are based on.
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(new VisRenderContext_cl("Left"));
    // The node is both put in slot 0 and made current; without a node the projection only reports
    // an error, as the next test shows.
    Vision::Renderer.SetRendererNode(0, spNode);
    Vision::Renderer.SetCurrentRendererNode(spNode);
    // The node draws the left half; its camera at the origin looks along x with 90 degrees.
    spNode->GetReferenceContext()->SetViewport(0, 0, 640, 720);
    spNode->SetFieldOfView(90.0f, 0.0f);
    // Viewport 1 is the left half and matches the 640x720 pixels the node draws into. The two must
    // agree, because pixels from the node's context are converted with the scale and centre of the
    // current viewport.
    m_pRenderManager->SetCurrentScreenIndex(1);

    // Starts away from the expected zero, so a projection that left it unwritten would fail.
    OrvexVector2f vOut(7.0f, 7.0f);
    CRenderManager::Project2D_ReferenceContext(OrvexVector3f(10.0f, 0.0f, 0.0f), vOut);
    EXPECT_NEAR(vOut.x, 0.0f, 1e-4f);
    EXPECT_NEAR(vOut.y, 0.0f, 1e-4f);
    // 45 degrees to the right: the right edge, 480 units from the centre of the 960-wide half.
    CRenderManager::Project2D_ReferenceContext(OrvexVector3f(10.0f, -10.0f, 0.0f), vOut);
    EXPECT_NEAR(vOut.x, 480.0f, 1e-2f);
    EXPECT_NEAR(vOut.y, 0.0f, 1e-4f);
    // Upwards is up.
    CRenderManager::Project2D_ReferenceContext(OrvexVector3f(10.0f, 0.0f, 1.0f), vOut);
    EXPECT_GT(vOut.y, 0.0f);
}

TEST_F(CProjectionTest, WithoutACurrentScreenOrNodeTheProjectionIsReportedAndZero)
{
    CReportCapture reports;
    OrvexVector2f vOut(7.0f, 7.0f);
    // First failure: without a current screen there is no viewport to convert into. The result is
    // still written, as zero, and does not keep the caller's old value.
    m_pRenderManager->SetCurrentScreenIndex(-1);
    CRenderManager::Project2D_ReferenceContext(OrvexVector3f(10.0f, 0.0f, 0.0f), vOut);
    EXPECT_TRUE(reports.Contains("There is no current screen !"));
    EXPECT_EQ(vOut.x, 0.0f);
    EXPECT_EQ(vOut.y, 0.0f);

    // Clears the first report and refills the vector, so the second half cannot pass on leftovers.
    reports.Clear();
    vOut.Set(7.0f, 7.0f);
    // Second failure: a screen is selected, but this test has set no renderer node and there is no
    // camera to project with.
    m_pRenderManager->SetCurrentScreenIndex(0);
    CRenderManager::Project2D_ReferenceContext(OrvexVector3f(10.0f, 0.0f, 0.0f), vOut);
    EXPECT_TRUE(reports.Contains("no renderer node"));
    EXPECT_EQ(vOut.x, 0.0f);
}

// A point on the camera's plane has no place on the screen: the engine leaves its answer
// unwritten, and both projections report it and give the viewport's centre rather than the
// top-left corner (a HUD marker would jump there). A point behind the camera still comes out
// mirrored, as the engine puts it.
TEST_F(CProjectionTest, APointOnTheCamerasPlaneIsReportedAndGivesTheViewportsCentre)
{
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(new VisRenderContext_cl("Left"));
    Vision::Renderer.SetRendererNode(0, spNode);
    Vision::Renderer.SetCurrentRendererNode(spNode);
    spNode->GetReferenceContext()->SetViewport(0, 0, 640, 720);
    spNode->SetFieldOfView(90.0f, 0.0f);
    m_pRenderManager->SetCurrentScreenIndex(1);

    CReportCapture reports;
    OrvexVector2f vOut(7.0f, 7.0f);
    // The camera looks along x, so x = 0 means a depth of zero, whatever y and z are, and the
    // perspective division has no result.
    CRenderManager::Project2D_ReferenceContext(OrvexVector3f(0.0f, 10.0f, 5.0f), vOut);
    // Coordinates count from the centre, so zero is the middle of the view. The top-left corner of
    // this 960x1080 view would be (-480, 540).
    EXPECT_EQ(vOut.x, 0.0f);
    EXPECT_EQ(vOut.y, 0.0f);
    EXPECT_TRUE(reports.Contains("cannot be projected"));

    // The same projection through a render context object, which works on the engine context
    // attached to it and takes the output vector first.
    CRenderContext context;
    context.GetImpl()->AttachEngineContext(spNode->GetReferenceContext());
    reports.Clear();
    vOut.Set(7.0f, 7.0f);
    context.Project2D(vOut, OrvexVector3f(0.0f, -10.0f, 5.0f));
    EXPECT_EQ(vOut.x, 0.0f);
    EXPECT_EQ(vOut.y, 0.0f);
    EXPECT_TRUE(reports.Contains("cannot be projected"));

    // Behind the camera: mirrored to the other side, not refused.
    reports.Clear();
    // Dividing by a negative depth flips the signs, so (-10, 10, 0) lands where (10, -10, 0) does:
    // at the right edge, 480 units from the centre.
    CRenderManager::Project2D_ReferenceContext(OrvexVector3f(-10.0f, 10.0f, 0.0f), vOut);
    EXPECT_NEAR(vOut.x, 480.0f, 1e-2f);
    context.Project2D(vOut, OrvexVector3f(-10.0f, 10.0f, 0.0f));
    EXPECT_NEAR(vOut.x, 480.0f, 1e-2f);
    // Covers both calls above: a point behind the camera is projected without a report.
    EXPECT_EQ(reports.Count(), 0u);
    // The engine context was obtained from the node, so the render context lets go of it before it
    // is destroyed itself.
    context.GetImpl()->AttachEngineContext(nullptr);
}
