// 2D drawing of the headless engine: the overlay pass over the current render context's
// viewport, triangle lists and textured quads recorded as they were handed over, what is
// refused, and the projection of world points by a render context.
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/FrameRecordPrinting.h"

#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisRender2DInterface.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"

#include <string>
#include <vector>

namespace
{
class CRender2DTest : public CVisionTest
{
protected:
    // The window is opened after the base set-up. Its 800 x 600 size is what a pass covers when no
    // context is active.
    void SetUp() override
    {
        CVisionTest::SetUp();
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
    }
};

const VSimpleRenderState_t ALPHA(VIS_TRANSP_ALPHA, 0x84);
} // namespace

TEST_F(CRender2DTest, APassDrawsOverTheCurrentContextsViewportAndRecordsWhatItIsGiven)
{
    // The context takes the right half of the window, x from 400 to 800, so an offset that was
    // forgotten or applied twice shows up in the recorded bounds.
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("Player2");
    spContext->SetViewport(400, 0, 400, 600);
    spContext->Activate();
    VTextureObject* pTexture = Vision::TextureManager.CreateEmpty2DTextureObject("Radar", 32, 32);

    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    ASSERT_NE(p2D, nullptr);
    // Each vertex is x, y, u, v and colour. The x values span 10 to 30 and the y values 5 to 20,
    // with the smallest y in the last vertex, so the bounds can't be taken from the first vertex
    // alone.
    const VisVertex2D_t aVertices[3] = {{10, 20, 0, 1, 0x11223344u}, {30, 20, 1, 1, 0x11223344u}, {10, 5, 0, 0, 0x11223344u}};
    p2D->DrawTriangleList(3, aVertices, pTexture, ALPHA);
    p2D->DrawTexturedQuad(0, 0, 400, 600, nullptr, 0.25f, 0, 0.75f, 1, 0xFF000000u, VSimpleRenderState_t(VIS_TRANSP_NONE, 4));
    Vision::RenderLoopHelper.EndOverlayRendering();

    // No present has happened yet, so the draws are still in the open frame.
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    // The pass's begin and end are recorded as calls too, which shows that both draws fall between
    // them.
    EXPECT_EQ(frame.GetCallSequence(), (std::vector<VisRecordedCall_e>{VIS_CALL_BEGIN_OVERLAY, VIS_CALL_DRAW_2D,
                                                                      VIS_CALL_DRAW_2D, VIS_CALL_END_OVERLAY}));
    ASSERT_EQ(frame.m_OverlayPasses.size(), 1u);
    EXPECT_EQ(frame.m_OverlayPasses[0].m_iViewportX, 400);
    EXPECT_EQ(frame.m_OverlayPasses[0].m_iViewportWidth, 400);
    ASSERT_EQ(frame.m_Draws2D.size(), 2u);
    const VisDraw2D_t& triangles = frame.m_Draws2D[0];
    EXPECT_EQ(triangles.m_eKind, VIS_DRAW2D_TRIANGLES);
    ASSERT_EQ(triangles.m_Vertices.size(), 3u);
    EXPECT_EQ(triangles.m_Vertices[1].x, 30.0f) << "vertices as given, relative to the viewport";
    // The bounds are in pixels of the back buffer.
    EXPECT_EQ(triangles.m_fLeft, 410.0f);
    // Viewport x plus vertex x: 400 + 30 = 430. The viewport's y is 0, so top and bottom stay at 5
    // and 20.
    EXPECT_EQ(triangles.m_fRight, 430.0f);
    EXPECT_EQ(triangles.m_fTop, 5.0f);
    EXPECT_EQ(triangles.m_fBottom, 20.0f);
    EXPECT_EQ(triangles.m_uColour, 0x11223344u);
    EXPECT_EQ(triangles.m_sTexture, "Radar");
    EXPECT_EQ(triangles.m_uTransparency, VIS_TRANSP_ALPHA);
    EXPECT_EQ(triangles.m_uRenderFlags, 0x84);
    const VisDraw2D_t& quad = frame.m_Draws2D[1];
    EXPECT_EQ(quad.m_eKind, VIS_DRAW2D_TEXTURED_QUAD);
    // The quad runs from 0 to 400 within the viewport, so it is recorded from 400 to 800.
    EXPECT_EQ(quad.m_fLeft, 400.0f);
    EXPECT_EQ(quad.m_fRight, 800.0f);
    EXPECT_EQ(quad.m_fU0, 0.25f);
    EXPECT_EQ(quad.m_fU1, 0.75f);
    // A draw without a texture is recorded with an empty name.
    EXPECT_EQ(quad.m_sTexture, "");
    EXPECT_EQ(quad.m_uTransparency, VIS_TRANSP_NONE);
    EXPECT_TRUE(VisionTestAccess::GetReports().empty());
}

TEST_F(CRender2DTest, WithoutAContextThePassCoversTheWholeWindow)
{
    Vision::RenderLoopHelper.BeginOverlayRendering();
    Vision::RenderLoopHelper.EndOverlayRendering();
    // Copied out by value, since GetOpenFrame() is used here as a temporary that ends with this
    // statement.
    const VisOverlayPass_t pass = VisionTestAccess::GetOpenFrame().m_OverlayPasses.at(0);
    EXPECT_EQ(pass.m_iViewportX, 0);
    EXPECT_EQ(pass.m_iViewportWidth, 800);
    EXPECT_EQ(pass.m_iViewportHeight, 600);
}

TEST_F(CRender2DTest, DrawsOutsideAPassOrWithoutWholeTrianglesAreReported)
{
    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    const VisVertex2D_t aVertices[5] = {};
    // Five vertices hold one whole triangle: 5 - 5 % 3 = 3 are kept and the last two dropped.
    p2D->DrawTriangleList(5, aVertices, nullptr, ALPHA);
    // Fewer than three vertices, or a null array as in the next call, leaves nothing to record.
    p2D->DrawTriangleList(2, aVertices, nullptr, ALPHA);
    p2D->DrawTriangleList(3, nullptr, nullptr, ALPHA);
    Vision::RenderLoopHelper.EndOverlayRendering();
    // The pass has ended, but the interface pointer is still usable. The draw is reported and not
    // recorded.
    p2D->DrawTexturedQuad(0, 0, 1, 1, nullptr, 0, 0, 1, 1, 0, ALPHA);
    // An end without an open pass is not recorded either, so the frame counts one end.
    Vision::RenderLoopHelper.EndOverlayRendering();

    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_Draws2D.size(), 1u);
    EXPECT_EQ(frame.m_Draws2D[0].m_Vertices.size(), 3u) << "the whole triangle of five vertices";
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("no whole triangles"));
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("no overlay pass is open"));
    EXPECT_EQ(frame.CountCalls(VIS_CALL_END_OVERLAY), 1);
}

TEST_F(CRender2DTest, VerticesCountAgainstTheFramesLimit)
{
    // Two such lists must exceed the limit while one fits. Trimming to whole triangles takes off
    // two vertices at most, so at least half the limit plus one remains. With a limit of 200, for
    // example, 103 is trimmed to 102, and two lists make 204.
    std::vector<VisVertex2D_t> vVertices(VisFrameRecord::MAX_ITEMS_PER_FRAME / 2 + 3);
    vVertices.resize(vVertices.size() - vVertices.size() % 3);
    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    p2D->DrawTriangleList(static_cast<int>(vVertices.size()), vVertices.data(), nullptr, ALPHA);
    // The list is dropped as a whole, not cut down to the room left, and counts as one dropped
    // item whatever its number of vertices.
    p2D->DrawTriangleList(static_cast<int>(vVertices.size()), vVertices.data(), nullptr, ALPHA);
    Vision::RenderLoopHelper.EndOverlayRendering();
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    EXPECT_EQ(frame.m_Draws2D.size(), 1u);
    EXPECT_EQ(frame.m_uDroppedItems, 1u) << "the second list is counted, not kept";
}

TEST_F(CRender2DTest, ADrawKeepsTheLabelTheProgramGaveUntilTheNextOneOrTheEndOfThePass)
{
    const VisVertex2D_t aVertices[3] = {{10, 20, 0, 1}, {30, 20, 1, 1}, {10, 5, 0, 0}};
    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    // Drawn before a label is set, so it is recorded with priority 0 and empty text and font.
    p2D->DrawTriangleList(3, aVertices, nullptr, ALPHA);
    p2D->SetDrawLabel(-7, u"Score", "Fonts/Hud.fnt");
    p2D->DrawTriangleList(3, aVertices, nullptr, ALPHA);
    // The label is not used up by the draw before: this quad carries it as well.
    p2D->DrawTexturedQuad(0, 0, 1, 1, nullptr, 0, 0, 1, 1, 0, ALPHA);
    // Setting a label replaces the whole of it. Null text and font are recorded as empty strings
    // and don't keep the earlier ones.
    p2D->SetDrawLabel(4, nullptr, nullptr);
    p2D->DrawTriangleList(3, aVertices, nullptr, ALPHA);
    Vision::RenderLoopHelper.EndOverlayRendering();
    // The label ended with the previous pass, so the draw in this one is back to priority 0 rather
    // than 4.
    p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    p2D->DrawTriangleList(3, aVertices, nullptr, ALPHA);
    Vision::RenderLoopHelper.EndOverlayRendering();

    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_Draws2D.size(), 5u);
    struct SExpected
    {
        int m_iPriority;
        std::u16string m_sText;
        std::string m_sFont;
    };
    const SExpected aExpected[5] = {
        {0, u"", ""}, {-7, u"Score", "Fonts/Hud.fnt"}, {-7, u"Score", "Fonts/Hud.fnt"}, {4, u"", ""}, {0, u"", ""}};
    for (size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame.m_Draws2D[i].m_iPriority, aExpected[i].m_iPriority);
        EXPECT_EQ(frame.m_Draws2D[i].m_sText, aExpected[i].m_sText);
        EXPECT_EQ(frame.m_Draws2D[i].m_sFont, aExpected[i].m_sFont);
    }
    // Two draws carry the text: the triangle list and the quad that followed the label.
    EXPECT_EQ(frame.FindTexts(u"Score").size(), 2u);
}

// Thousands of sprites a frame: every draw of every frame is kept, with its own vertices, and
// the history of frames stays within a few megabytes a frame.
TEST_F(CRender2DTest, FramesOfThousandsOfSpritesKeepEveryDrawInBoundedMemory)
{
    constexpr int kSprites = 5000;
    // Two frames more than the default history holds, so that the memory check at the end also
    // covers old frames being let go.
    const size_t uFrames = VisFrameRecord::DEFAULT_HISTORY_FRAMES + 2;
    VTextureObject* pTexture = Vision::TextureManager.GetPlainWhiteTexture();
    for (size_t uFrame = 0; uFrame < uFrames; ++uFrame)
    {
        IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
        for (int i = 0; i < kSprites; ++i)
        {
            const float x = static_cast<float>(i % 100) * 8.0f;
            // Sprites lie in rows of 100. The frame number is added to y, so the vertices of one
            // frame can't pass for those of another.
            const float y = static_cast<float>(i / 100) * 12.0f + static_cast<float>(uFrame);
            const VisVertex2D_t aQuad[6] = {{x, y + 8, 0, 1}, {x + 8, y + 8, 1, 1}, {x, y, 0, 0},
                                            {x + 8, y + 8, 1, 1}, {x + 8, y, 1, 0}, {x, y, 0, 0}};
            // The sprite's index serves as its priority, which lets a single draw be identified in
            // the record.
            p2D->SetDrawLabel(i, nullptr, nullptr);
            // Odd sprites have the white texture and even ones none, so neighbouring draws differ
            // in state.
            p2D->DrawTriangleList(6, aQuad, i % 2 ? pTexture : nullptr, ALPHA);
        }
        Vision::RenderLoopHelper.EndOverlayRendering();
        // Presenting closes the open frame and moves it into the history; the next pass starts a
        // new one.
        VisFrameRecord::RecordPresent(static_cast<unsigned int>(uFrame));
    }
    EXPECT_EQ(VisionTestAccess::GetDroppedRecordCount(), 0u);
    const VisFrameRecord_t last = VisionTestAccess::GetLastFrame();
    ASSERT_EQ(last.m_Draws2D.size(), static_cast<size_t>(kSprites));
    // Sprite 4321 is in column 21 of row 43. Its vertex 4 is the top right corner: x = 21 * 8 + 8
    // = 176 and y = 43 * 12 = 516 plus the number of the last frame.
    const VisDraw2D_t& draw = last.m_Draws2D[4321];
    EXPECT_EQ(draw.m_iPriority, 4321);
    ASSERT_EQ(draw.m_Vertices.size(), 6u);
    EXPECT_EQ(draw.m_Vertices[4].x, 21.0f * 8.0f + 8.0f);
    EXPECT_EQ(draw.m_Vertices[4].y, 43.0f * 12.0f + static_cast<float>(uFrames - 1));
    EXPECT_EQ(draw.m_sTexture, pTexture->GetFilename());
    EXPECT_EQ(last.m_Draws2D[4320].m_sTexture, "");
    // One frame is added to the history for the open one.
    EXPECT_LT(VisFrameRecord::GetMemoryBytes(), (VisFrameRecord::DEFAULT_HISTORY_FRAMES + 1) * 3u * 1024u * 1024u)
        << "the kept frames and the open one, at 3 MB a frame at most";
}

TEST_F(CRender2DTest, AContextProjectsWhatItsCameraSeesIntoItsViewport)
{
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("View");
    spContext->SetViewport(100, 50, 400, 300);
    // With a vertical angle of 0 the angle follows from the viewport's shape: the tangent of half
    // of 90 degrees is 1 across and 300 / 400 = 0.75 up.
    spContext->SetFOV(90.0f, 0.0f);
    // The camera at the origin looks along x, y to its left, z up.
    float fX = -1.0f;
    // Both start outside the viewport, so values that were left unwritten would fail the checks.
    float fY = -1.0f;
    // A point straight ahead lands in the viewport's centre: 100 + 400 / 2 = 300 and 50 + 300 / 2
    // = 200. The viewport's offset is part of the result.
    ASSERT_TRUE(spContext->Project2D(VisVector_cl(10.0f, 0.0f, 0.0f), fX, fY));
    EXPECT_FLOAT_EQ(fX, 300.0f);
    EXPECT_FLOAT_EQ(fY, 200.0f);
    // At 45 degrees to the left: the viewport's left edge; up by the vertical half-angle's tangent
    // (3/4 of the horizontal one): its top.
    ASSERT_TRUE(spContext->Project2D(VisVector_cl(10.0f, 10.0f, 7.5f), fX, fY));
    EXPECT_FLOAT_EQ(fX, 100.0f);
    EXPECT_FLOAT_EQ(fY, 50.0f);
    // A turned and moved camera.
    spContext->GetCamera()->SetPosition(0.0f, 0.0f, 100.0f);
    spContext->GetCamera()->SetRotationMatrix(VisMatrix3x3_cl(0, -1, 0, 1, 0, 0, 0, 0, 1)); // looks along +y
    // Seen from the moved camera the point is 10 ahead and 10 to the right, at the same height.
    // That is 45 degrees, the right edge: 100 + 400 = 500.
    ASSERT_TRUE(spContext->Project2D(VisVector_cl(10.0f, 10.0f, 100.0f), fX, fY));
    EXPECT_FLOAT_EQ(fX, 500.0f) << "a point to its right";
    EXPECT_FALSE(spContext->Project2D(VisVector_cl(0.0f, -10.0f, 100.0f), fX, fY)) << "behind it";
}
