#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"

#include "OrvexEngine/Interface/Engine/StandardScreensDescriptor.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "OrvexEngine/Implementation/Managers/RenderManager/RenderManagerImpl.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/FrameRecordPrinting.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
class CRenderManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { VisionTestAccess::ResetEngine(); }
    void TearDown() override { VisionTestAccess::ResetEngine(); }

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
    EXPECT_EQ(renderManager.GetScreen(0)->GetWidth(), 640.0f);
    EXPECT_EQ(renderManager.GetScreen(0)->GetHeight(), 456.0f);
    EXPECT_EQ(renderManager.GetScreen(0)->GetCamera(), nullptr);
    EXPECT_EQ(renderManager.GetScreen(1), nullptr);
    EXPECT_EQ(renderManager.GetWindowWidth(), 1280);
    EXPECT_EQ(renderManager.GetWindowHeight(), 720);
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
    for (int i = 0; i < 2; ++i)
    {
        const SScreenViewport* pViewport = renderManager.GetScreenViewport(i);
        EXPECT_EQ(pViewport->m_bPlayerView, i == 1);
        EXPECT_EQ(pViewport->m_pCamera, nullptr);
        EXPECT_EQ(pViewport->m_fRight, 1280.0f);
        EXPECT_EQ(pViewport->m_fBottom, 720.0f);
        EXPECT_NEAR(pViewport->m_fReferenceWidth, 1280.0f, 0.01f);
        EXPECT_NEAR(pViewport->m_fReferenceHeight, 720.0f, 0.01f);
        EXPECT_NEAR(pViewport->m_fScaleX, 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(pViewport->m_fAspect, 1.7777778f);
    }
    EXPECT_EQ(renderManager.GetScreenViewport(2), nullptr);
    renderManager.SetCurrentScreenIndex(1);
    EXPECT_EQ(renderManager.GetCurrentScreenViewport(), renderManager.GetScreenViewport(1));
}

TEST_F(CRenderManagerTest, FourToThreeWindowIsNotWide)
{
    OpenWindow(1024, 768);
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    EXPECT_FLOAT_EQ(renderManager.GetScreenViewport(0)->m_fAspect, 1.3333334f);
    EXPECT_NEAR(renderManager.GetScreenViewport(0)->m_fReferenceWidth, 960.0f, 0.01f);
}

// Stands in for a camera on the camera list.
struct SCameraStandIn
{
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
    EXPECT_EQ(camera.m_iUpdates, 2);
    renderManager.GetLayoutChangedEvent().Remove(&camera, &SCameraStandIn::UpdateFieldOfView);
    renderManager.GetLayoutChangedEvent().Fire();
    EXPECT_EQ(camera.m_iUpdates, 3);
    renderManager.GetLayoutChangedEvent().Remove(&camera, &SCameraStandIn::UpdateFieldOfView);
    renderManager.GetLayoutChangedEvent().Remove(&camera, &SCameraStandIn::UpdateFieldOfView);
    renderManager.GetLayoutChangedEvent().Fire();
    EXPECT_EQ(camera.m_iUpdates, 3);
}

struct SOverlayFlagsCase
{
    const char* m_szName;
    bool m_bResolve;
    bool m_bShowFrozenFrame;
};

class COverlayFlagsTest : public CRenderManagerTest, public ::testing::WithParamInterface<SOverlayFlagsCase>
{
};

TEST_P(COverlayFlagsTest, OverlayPassDrawsTheVisibleOverlaysOfTheFirstScreenLowestPriorityFirst)
{
    OpenWindow(1280, 720);
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    // The start-up curtain's black quad at 99999, a green quad below it and a hidden one.
    CStartupShutdownCourtain curtain;
    COverlayColoredQuad below;
    below.SetPriority(5);
    below.SetColor(OrvexColorRGBA(0, 255, 0, 255));
    COverlayColoredQuad hidden;
    hidden.SetPriority(7);
    hidden.SetVisible(false);

    VisionTestAccess::ClearFrameRecord();
    renderManager.RenderOverlays(GetParam().m_bResolve, GetParam().m_bShowFrozenFrame);
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    std::vector<VisRecordedCall_e> vExpected;
    if (GetParam().m_bResolve)
        vExpected.push_back(VIS_CALL_RESOLVE);
    vExpected.push_back(VIS_CALL_BEGIN_OVERLAY);
    if (GetParam().m_bShowFrozenFrame)
        vExpected.push_back(VIS_CALL_DRAW_2D); // the frozen picture, under everything
    vExpected.insert(vExpected.end(), {VIS_CALL_DRAW_2D, VIS_CALL_DRAW_2D, VIS_CALL_END_OVERLAY});
    EXPECT_EQ(frame.GetCallSequence(), vExpected);
    ASSERT_EQ(frame.m_OverlayPasses.size(), 1u);
    EXPECT_EQ(frame.m_OverlayPasses[0].m_iViewportWidth, 1280);
    EXPECT_EQ(frame.m_OverlayPasses[0].m_iViewportHeight, 720);
    EXPECT_EQ(renderManager.GetLastOverlayResolve(), GetParam().m_bResolve);
    EXPECT_EQ(renderManager.GetLastOverlayShowFrozenFrame(), GetParam().m_bShowFrozenFrame);
    const size_t uFirst = GetParam().m_bShowFrozenFrame ? 1u : 0u;
    ASSERT_EQ(frame.m_Draws2D.size(), uFirst + 2u);
    EXPECT_EQ(frame.m_Draws2D[uFirst].m_uColour, 0xFF00FF00u);
    EXPECT_EQ(frame.m_Draws2D[uFirst + 1].m_uColour, 0xFF000000u);
    if (GetParam().m_bShowFrozenFrame)
    {
        const VisDraw2D_t& frozen = frame.m_Draws2D[0];
        EXPECT_EQ(frozen.m_eKind, VIS_DRAW2D_TEXTURED_QUAD);
        EXPECT_EQ(frozen.m_uTransparency, VIS_TRANSP_NONE);
        EXPECT_FLOAT_EQ(frozen.m_fRight, 1280.0f);
        EXPECT_FLOAT_EQ(frozen.m_fBottom, 720.0f);
        EXPECT_FALSE(frozen.m_sTexture.empty());
    }
    if (GetParam().m_bResolve)
    {
        ASSERT_EQ(frame.m_Resolves.size(), 1u);
        EXPECT_EQ(frame.m_Resolves[0].m_sTexture, renderManager.GetImpl()->GetFrozenFrameTexture()->GetFilename());
    }
}

// The frame the frozen picture was taken in, as the overlay pass of each frame showed it (0
// when a frame showed none).
TEST_F(CRenderManagerTest, PausedFramesShowThePictureOfTheFirstPausedFrameUntilANormalFrame)
{
    OpenWindow(1024, 768);
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    VisionTestAccess::ClearFrameRecord();
    struct SFrame
    {
        bool m_bResolve;
        bool m_bShow;
    };
    // Normal, first paused, paused, paused, normal, first paused.
    const SFrame aFrames[] = {{false, false}, {true, true}, {false, true}, {false, true}, {false, false}, {true, true}};
    std::vector<uint64_t> vShown;
    std::vector<uint64_t> vNumbers;
    for (const SFrame& f : aFrames)
    {
        renderManager.RenderOverlays(f.m_bResolve, f.m_bShow);
        const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
        vNumbers.push_back(frame.m_uNumber);
        const std::vector<VisDraw2D_t> vQuads = frame.GetDraws2D(VIS_DRAW2D_TEXTURED_QUAD);
        vShown.push_back(vQuads.empty() ? 0u : vQuads[0].m_uImageFrame);
        EXPECT_EQ(frame.CountCalls(VIS_CALL_RESOLVE), f.m_bResolve ? 1 : 0);
        Vision::Video.UpdateScreen();
    }
    EXPECT_EQ(vShown, (std::vector<uint64_t>{0u, vNumbers[1], vNumbers[1], vNumbers[1], 0u, vNumbers[5]}));
    EXPECT_EQ(renderManager.GetImpl()->GetFrozenFrameTexture()->GetTextureWidth(), 1024);
    EXPECT_EQ(renderManager.GetImpl()->GetFrozenFrameTexture()->GetTextureHeight(), 768);
}

INSTANTIATE_TEST_SUITE_P(Frames, COverlayFlagsTest,
                         ::testing::Values(SOverlayFlagsCase{"Normal", false, false},
                                           SOverlayFlagsCase{"FirstPaused", true, true},
                                           SOverlayFlagsCase{"NextPaused", false, true}),
                         [](const ::testing::TestParamInfo<SOverlayFlagsCase>& info) {
                             return std::string(info.param.m_szName);
                         });

TEST_F(CRenderManagerTest, OverlaysAreDrawnInWindowPixelsFromTheirReferenceUnits)
{
    // The overlay font, and a texture for the sprite.
    TestSupport::CTemporaryFolder data("overlays");
    std::filesystem::copy_file(SKARROW_SOURCE_DIR "/Tests/Fixtures/Fonts/Small.fnt", data / "Arial.fnt");
    std::filesystem::copy_file(SKARROW_SOURCE_DIR "/Tests/Fixtures/Fonts/Small_0.dds", data / "Small_0.dds");
    ASSERT_TRUE(Vision::File.AddDataDirectory(data.String().c_str()));
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));

    // 1280 x 720 is wide: the reference area is 810 x 456 over the whole window.
    OpenWindow(1280, 720);
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    COverlayColoredQuad quad;
    quad.SetPriority(99980);
    quad.SetSize(810.0f, 456.0f);
    quad.SetColor(OrvexColorRGBA(0, 0, 0, 128));
    COverlaySprite2D sprite;
    sprite.SetPriority(99985);
    sprite.SetSize(81.0f, 45.6f);
    sprite.SetPosition(-405.0f + 40.5f, 228.0f - 22.8f);
    sprite.SetRotation(0.5f);
    CTexture texture;
    ASSERT_TRUE(texture.Load("Textures/dxt1.dds"));
    sprite.GetMaterial().SetTexture(&texture);
    COverlayText2D text;
    text.SetPriority(99990);
    text.SetText(u"AB");
    text.SetAlignment(1, 2);
    text.SetColor(OrvexColorRGBA(255, 128, 0, 255));

    VisionTestAccess::ClearFrameRecord();
    renderManager.RenderOverlays(false, false);
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_Draws2D.size(), 3u);
    const VisDraw2D_t& dimming = frame.m_Draws2D[0];
    EXPECT_EQ(dimming.m_eKind, VIS_DRAW2D_TRIANGLES);
    EXPECT_EQ(dimming.m_sTexture, "");
    EXPECT_NEAR(dimming.m_fLeft, 0.0f, 1e-3f);
    EXPECT_NEAR(dimming.m_fTop, 0.0f, 1e-3f);
    EXPECT_NEAR(dimming.m_fRight, 1280.0f, 1e-3f);
    EXPECT_NEAR(dimming.m_fBottom, 720.0f, 1e-3f);
    EXPECT_EQ(dimming.m_uColour, 0x80000000u);
    // A tenth of the area in the bottom left corner, turned clockwise about its centre.
    const VisDraw2D_t& corner = frame.m_Draws2D[1];
    ASSERT_EQ(corner.m_Vertices.size(), 6u);
    float fCentreX = 0.0f;
    float fCentreY = 0.0f;
    for (const VisVertex2D_t& vertex : corner.m_Vertices)
    {
        fCentreX += vertex.x / 6.0f;
        fCentreY += vertex.y / 6.0f;
    }
    EXPECT_NEAR(fCentreX, 64.0f, 1e-2f);
    EXPECT_NEAR(fCentreY, 684.0f, 1e-2f);
    // Triangles (bottom left, bottom right, top left) and (bottom right, top right, top left).
    const VisVertex2D_t& topLeft = corner.m_Vertices[2];
    const VisVertex2D_t& topRight = corner.m_Vertices[4];
    EXPECT_NEAR(std::atan2(topRight.y - topLeft.y, topRight.x - topLeft.x), 0.5f, 1e-3f);
    EXPECT_EQ(corner.m_sTexture, "Textures/dxt1.dds");
    // The text in the overlay font, its block centred across and standing on the screen's centre.
    const VisDraw2D_t& label = frame.m_Draws2D[2];
    EXPECT_EQ(label.m_Vertices.size(), 12u);
    EXPECT_EQ(label.m_sTexture, "Small_0.dds");
    EXPECT_EQ(label.m_uColour, 0xFFFF8000u);
    const float fScaleX = 1280.0f / 810.0f;
    const float fScaleY = 720.0f / 456.0f;
    // "AB" is 19 units wide and 16 high; A's box starts at its pen, B's ends 18 units on.
    EXPECT_NEAR(label.m_fLeft, (405.0f - 9.5f) * fScaleX, 1e-2f);
    EXPECT_NEAR(label.m_fRight, (405.0f - 9.5f + 18.0f) * fScaleX, 1e-2f);
    EXPECT_NEAR(label.m_fTop, (228.0f - 16.0f + 2.0f) * fScaleY, 1e-2f);
    EXPECT_NEAR(label.m_fBottom, (228.0f - 2.0f) * fScaleY, 1e-2f);
}

// A screen set without any screen.
class CNoScreensDescriptor : public IMainScreensDescriptor
{
public:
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
    EXPECT_EQ(renderManager.GetOverlayRenderCount(), 0);
}

TEST_F(CRenderManagerTest, OverlaysAreRenderedWithTheFlagsOfTheCall)
{
    CStandardScreensDescriptor descriptor;
    CRenderManager renderManager(descriptor);
    renderManager.RenderOverlays(true, true);
    renderManager.RenderOverlays(false, true);
    EXPECT_EQ(renderManager.GetOverlayRenderCount(), 2);
    EXPECT_FALSE(renderManager.GetLastOverlayResolve());
    EXPECT_TRUE(renderManager.GetLastOverlayShowFrozenFrame());
}
} // namespace
