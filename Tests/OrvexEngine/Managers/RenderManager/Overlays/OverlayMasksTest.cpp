// Overlay quads, sprites and texts as the 3D engine draws them: screen masks over the whole
// window after the overlay pass, in the frame record; and the frozen frame under them in paused
// frames. An engine over a headless window; the fixture font "Fonts/Small.fnt" (page 64 x 32,
// height 16; A 8 x 12 at texel (0, 0), B 8 x 12 at texel (8, 0); "AB" measures 19 units).
#include "OrvexEngine/Implementation/Managers/RenderManager/Overlays/OverlayRendererImpl.h"
#include "OrvexEngine/Implementation/Managers/RenderManager/Overlays/OverlayTestAccess.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Engine/StandardScreensDescriptor.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Rotations of 2D entities are in radians while the masks take degrees.
constexpr float DEGREES_PER_RADIAN = 57.295776f;
// A mask's order is the negative of its overlay's priority, and higher orders are drawn first.
// This order therefore puts the frozen frame below any overlay with a priority above -1000000.
constexpr int FROZEN_FRAME_ORDER = 1000000;

class COverlayMasksTest : public CDraw2DFixture
{
protected:
    void SetUp() override
    {
        // The overlay font is shared by the whole process. Forgetting it before and after each
        // test keeps a font found by one test from turning up in the next.
        COverlayTestAccess::ForgetOverlayFont();
        CDraw2DFixture::SetUp();
        ASSERT_TRUE(m_Font.Load("Fonts/Small.fnt"));
    }

    void TearDown() override
    {
        COverlayTestAccess::ForgetOverlayFont();
        CDraw2DFixture::TearDown();
    }

    // The overlays of a frame as the frame draws them: the overlay layer over screen 0, then the
    // engine's screen masks. The frame's record (left open).
    VisFrameRecord_t DrawFrame(bool bResolve = false, bool bShowFrozenFrame = false)
    {
        // Empties the record first, so the returned frame holds the calls of this one drawing and
        // nothing from earlier ones.
        VisionTestAccess::ClearFrameRecord();
        m_pRenderManager->SetCurrentScreenIndex(0);
        // The overlay pass has to come before the screen masks, as in a real frame. The screen
        // index is valid only around these calls and goes back to -1 afterwards.
        m_pRenderManager->RenderOverlays(bResolve, bShowFrozenFrame);
        Vision::Renderer.RenderScreenMasks();
        m_pRenderManager->SetCurrentScreenIndex(-1);
        return VisionTestAccess::GetOpenFrame();
    }

    // The window at another size.
    void Reopen(int iWidth, int iHeight)
    {
        VisHeadlessWindow::Close();
        OpenWindow(iWidth, iHeight);
        // The viewports were worked out for the window that has just closed, so they are rebuilt
        // for the new size before anything is drawn.
        m_pRenderManager->RebuildScreenViewports();
    }

    // The masks of a plain frame in drawing order: the first lies at the bottom, the last on top.
    std::vector<VisDraw2D_t> DrawMasks() { return DrawFrame().GetDraws2D(VIS_DRAW2D_SCREEN_MASK); }

    // Texts keep a pointer to this font and do not copy it. The tests' texts are locals, so they
    // are gone before the fixture and its font.
    CFont m_Font;
};

// Quads: the mask's rectangle in window pixels from reference units, at both aspect ratios.
struct SMaskWindowCase
{
    const char* m_szName;
    int m_iWidth;
    int m_iHeight;
    // The reference height is 456 at both aspect ratios and the width follows the window: 456 * 4
    // / 3 = 608, and 456 * 16 / 9 = 810.67, used as 810.
    float m_fReferenceWidth;
};

class COverlayQuadPlacementTest : public COverlayMasksTest, public ::testing::WithParamInterface<SMaskWindowCase>
{
};

TEST_P(COverlayQuadPlacementTest, AQuadCoversItsReferenceRectangleScaledToTheWindow)
{
    const SMaskWindowCase& window = GetParam();
    Reopen(window.m_iWidth, window.m_iHeight);
    EXPECT_EQ(COverlayRenderer::GetReferenceSize().x, window.m_fReferenceWidth);

    COverlayColoredQuad quad;
    quad.SetSize(81.0f, 45.6f);
    quad.SetPosition(-100.0f, 50.0f);
    quad.SetColor(OrvexColorRGBA(0, 0, 0, 128));
    const std::vector<VisDraw2D_t> vMasks = DrawMasks();
    ASSERT_EQ(vMasks.size(), 1u);
    const VisDraw2D_t& mask = vMasks[0];
    // For the 1280 x 720 window the scales are 1280 / 810 = 1.580 and 720 / 456 = 1.579, so the
    // quad of 81 x 45.6 units covers 128 x 72 pixels. Its centre lies at 640 - 158.0 = 482.0
    // across and 360 + 78.9 = 438.9 down, which puts the left edge at about 418 and the top at
    // about 403. Positions count from the centre of the window, with y down.
    const float fScaleX = static_cast<float>(window.m_iWidth) / window.m_fReferenceWidth;
    const float fScaleY = static_cast<float>(window.m_iHeight) / 456.0f;
    const float fCentreX = static_cast<float>(window.m_iWidth) * 0.5f - 100.0f * fScaleX;
    const float fCentreY = static_cast<float>(window.m_iHeight) * 0.5f + 50.0f * fScaleY;
    EXPECT_NEAR(mask.m_fLeft, fCentreX - 40.5f * fScaleX, 1e-3f);
    EXPECT_NEAR(mask.m_fRight, fCentreX + 40.5f * fScaleX, 1e-3f);
    EXPECT_NEAR(mask.m_fTop, fCentreY - 22.8f * fScaleY, 1e-3f);
    EXPECT_NEAR(mask.m_fBottom, fCentreY + 22.8f * fScaleY, 1e-3f);
    // Masks hold their colour as alpha, red, green, blue from the highest byte down, so an alpha
    // of 128 becomes the leading 0x80.
    EXPECT_EQ(mask.m_uColour, 0x80000000u);
    EXPECT_EQ(mask.m_uTransparency, VIS_TRANSP_ALPHA);
    EXPECT_EQ(mask.m_sTexture, "PlainWhite");
    EXPECT_EQ(mask.m_fRotation, 0.0f) << "an unturned quad's mask does not rotate";
}

INSTANTIATE_TEST_SUITE_P(Windows, COverlayQuadPlacementTest,
                         ::testing::Values(SMaskWindowCase{"Wide1280x720", 1280, 720, 810.0f},
                                           SMaskWindowCase{"Narrow1024x768", 1024, 768, 608.0f}),
                         [](const ::testing::TestParamInfo<SMaskWindowCase>& info) { return std::string(info.param.m_szName); });

TEST_F(COverlayMasksTest, AQuadMadeBeforeTheWindowChangedIsPlacedForTheNewWindow)
{
    COverlayColoredQuad quad;
    quad.SetSize(608.0f, 456.0f);
    // The quad got its size while the wide window was open. Its rectangle in pixels must therefore
    // be worked out when it is drawn and not kept from SetSize: 608 units then become 608 * 1024 /
    // 608 = 1024 pixels.
    Reopen(1024, 768);
    const VisDraw2D_t mask = DrawMasks().at(0);
    EXPECT_NEAR(mask.m_fLeft, 0.0f, 1e-3f) << "608 units of the narrow reference span the window";
    EXPECT_NEAR(mask.m_fRight, 1024.0f, 1e-3f);
    EXPECT_NEAR(mask.m_fBottom, 768.0f, 1e-3f);
}

TEST_F(COverlayMasksTest, ATurnedQuadTurnsItsMaskAboutItsCentre)
{
    COverlayColoredQuad quad;
    quad.SetSize(100.0f, 50.0f);
    quad.SetPosition(20.0f, 0.0f);
    quad.SetRotation(0.5f);
    const std::vector<VisDraw2D_t> vMasks = DrawMasks();
    ASSERT_EQ(vMasks.size(), 1u);
    const VisDraw2D_t& mask = vMasks[0];
    EXPECT_NE(mask.m_fRotation, 0.0f);
    // Half a radian is about 28.65 degrees. The mask's rectangle stays unturned; the turn is
    // stored beside it as an angle and a centre, which has to be the middle of that rectangle.
    EXPECT_NEAR(mask.m_fRotation, quad.GetGlobalRotation() * DEGREES_PER_RADIAN, 1e-3f);
    EXPECT_NEAR(mask.m_fCenterX, (mask.m_fLeft + mask.m_fRight) * 0.5f, 1e-3f);
    EXPECT_NEAR(mask.m_fCenterY, (mask.m_fTop + mask.m_fBottom) * 0.5f, 1e-3f);
}

TEST_F(COverlayMasksTest, AMovedParentMovesTheQuadsMask)
{
    CEntity2D parent;
    COverlayColoredQuad quad;
    parent.AddChild(&quad);
    const float fLeftBefore = DrawMasks().at(0).m_fLeft;
    parent.SetPosition(81.0f, 0.0f);
    EXPECT_NEAR(DrawMasks().at(0).m_fLeft, fLeftBefore + 128.0f, 1e-3f) << "81 units of 810 over 1280 pixels";
    // Detached by hand while both objects are alive, so neither destructor meets a link to the
    // other.
    parent.RemoveChild(&quad);
}

TEST_F(COverlayMasksTest, HigherPrioritiesAreDrawnOnTopWhateverTheOrderOfCreation)
{
    // The quad meant for the top is made first, so the expected order cannot come from the order
    // of creation.
    COverlayColoredQuad top;
    top.SetPriority(99999);
    top.SetColor(OrvexColorRGBA(255, 0, 0, 255));
    COverlayColoredQuad bottom;
    bottom.SetPriority(0);
    bottom.SetColor(OrvexColorRGBA(0, 255, 0, 255));
    std::vector<VisDraw2D_t> vMasks = DrawMasks();
    ASSERT_EQ(vMasks.size(), 2u);
    EXPECT_EQ(vMasks[0].m_uColour, 0xFF00FF00u) << "priority 0 first";
    EXPECT_EQ(vMasks[1].m_uColour, 0xFFFF0000u) << "priority 99999 last, on top";
    EXPECT_EQ(top.GetPriority(), 99999);

    bottom.SetPriority(100000);
    vMasks = DrawMasks();
    ASSERT_EQ(vMasks.size(), 2u);
    EXPECT_EQ(vMasks[1].m_uColour, 0xFF00FF00u) << "a new priority changes the drawing order";
    EXPECT_TRUE(COverlayRenderer::Get().IsRegistered(&bottom)) << "and nothing else";
}

// An overlay that notes its name each time it is drawn.
class CNamedOverlay : public COverlayDrawable
{
public:
    CNamedOverlay(const char* szName, int iPriority, std::vector<std::string>& vLog) : m_sName(szName), m_vLog(vLog)
    {
        // The priority is set before registering, so the overlay enters the list at its proper
        // place.
        SetPriority(iPriority);
        Register();
    }
    // Takes the overlay off the layer before its name and log reference go, so the layer cannot
    // draw a destroyed object.
    ~CNamedOverlay() override { Unregister(); }
    void PreRender(COverlayRenderContext*) override {}
    void Render(COverlayRenderContext*) override { m_vLog.push_back(m_sName); }
    void PostRender(COverlayRenderContext*) override {}

private:
    std::string m_sName;
    std::vector<std::string>& m_vLog;
};

// The layer draws its list from the lowest priority up, so each overlay lies over those below
// it; of equal priorities the one shown last is drawn first.
TEST_F(COverlayMasksTest, TheLayerDrawsItsOverlaysFromTheLowestPriorityUp)
{
    std::vector<std::string> vLog;
    CNamedOverlay b("B", 30, vLog);
    CNamedOverlay a("A", 10, vLog);
    CNamedOverlay c("C", 20, vLog);
    CNamedOverlay d("D", 10, vLog);
    DrawFrame();
    // A and D share priority 10, and D was registered later, so it is drawn before A.
    EXPECT_EQ(vLog, (std::vector<std::string>{"D", "A", "C", "B"}));
    vLog.clear();
    c.SetPriority(5);
    b.SetPriority(-1);
    DrawFrame();
    // B at -1 and C at 5 move ahead of the two overlays at 10, which keep their order D, A.
    // Negative priorities are allowed and sort like the others.
    EXPECT_EQ(vLog, (std::vector<std::string>{"B", "C", "D", "A"}));
}

TEST_F(COverlayMasksTest, AHiddenQuadStaysRegisteredAndDrawsNothing)
{
    COverlayColoredQuad quad;
    // A hidden quad keeps its place on the layer and is skipped when drawn. Texts behave
    // differently: hiding one takes it off the layer.
    quad.SetVisible(false);
    EXPECT_FALSE(quad.IsVisible());
    EXPECT_TRUE(COverlayRenderer::Get().IsRegistered(&quad));
    EXPECT_TRUE(DrawMasks().empty());
    quad.SetVisible(true);
    EXPECT_EQ(DrawMasks().size(), 1u);
}

TEST_F(COverlayMasksTest, ASpriteWithoutTextureDrawsARectangleOfItsMaterialColour)
{
    COverlaySprite2D sprite;
    sprite.SetSize(10.0f, 10.0f);
    sprite.GetMaterial().SetColor(OrvexColorRGBAf(1.0f, 0.5f, 0.0f, 0.5f));
    const std::vector<VisDraw2D_t> vMasks = DrawMasks();
    ASSERT_EQ(vMasks.size(), 1u);
    EXPECT_EQ(vMasks[0].m_sTexture, "PlainWhite");
    // 0.5 * 255 = 127.5 is cut to 127, or 0x7F, for both alpha and green. Rounding would give
    // 0x80.
    EXPECT_EQ(vMasks[0].m_uColour, 0x7FFF7F00u) << "each channel times 255, truncated";
}

TEST_F(COverlayMasksTest, ASpriteShowsItsTextureAtItsOwnSizeSampledAtTexelCentres)
{
    // Declared before the material and the sprite that refer to it, so it is destroyed after them.
    CTexture texture;
    ASSERT_TRUE(texture.Load("Fonts/Small_0.dds")); // 64 x 32
    CMaterial material;
    material.SetTexture(&texture);
    COverlaySprite2D sprite;
    sprite.SetSize(81.0f, 45.6f);
    sprite.SetMaterial(material);
    const std::vector<VisDraw2D_t> vMasks = DrawMasks();
    ASSERT_EQ(vMasks.size(), 1u);
    const VisDraw2D_t& mask = vMasks[0];
    EXPECT_EQ(mask.m_sTexture, "Fonts/Small_0.dds");
    EXPECT_NEAR(mask.m_fRight - mask.m_fLeft, 128.0f, 1e-3f) << "the quad's size, not the texture's";
    EXPECT_NEAR(mask.m_fBottom - mask.m_fTop, 72.0f, 1e-3f);
    // The shift of 0.5 / 63 across and 0.5 / 31 down is added to the far edge as well as the near
    // one. The rectangle therefore still spans exactly one whole texture, and U1 ends slightly
    // above 1.
    EXPECT_FLOAT_EQ(mask.m_fU0, 0.5f / 63.0f);
    EXPECT_FLOAT_EQ(mask.m_fV0, 0.5f / 31.0f);
    EXPECT_FLOAT_EQ(mask.m_fU1, 1.0f + 0.5f / 63.0f);
}

TEST_F(COverlayMasksTest, ATextDrawsOneRectangleOfTheFontsPagePerGlyphInItsColour)
{
    COverlayText2D text(&m_Font);
    text.SetText(u"AB");
    text.SetAlignment(COverlayText2D::ALIGN_CENTER);
    text.SetColor(OrvexColorRGBA(255, 128, 0, 255));
    const std::vector<VisDraw2D_t> vGlyphs = DrawMasks();
    ASSERT_EQ(vGlyphs.size(), 2u);
    for (const VisDraw2D_t& glyph : vGlyphs)
    {
        EXPECT_EQ(glyph.m_sTexture, "Fonts/Small_0.dds");
        EXPECT_EQ(glyph.m_uColour, 0xFFFF8000u) << "the text's colour reaches its glyphs";
        EXPECT_EQ(glyph.m_uTransparency, VIS_TRANSP_ALPHA);
        EXPECT_EQ(glyph.m_sText, u"AB") << "each glyph's draw names the text it spells";
        EXPECT_NE(glyph.m_sFont.find("Small.fnt"), std::string::npos) << glyph.m_sFont;
    }
    // Centred on the screen's centre: "AB" is 19 units wide; A's box starts at its pen.
    const VisDraw2D_t& a = vGlyphs[0];
    EXPECT_NEAR(a.m_fLeft, 640.0f - 9.5f, 1e-3f);
    // Glyphs keep their size in pixels: A is 8 texels wide and 8 pixels wide on a window of 1280.
    // Only a text's position is scaled from reference units, as the moved text below shows.
    EXPECT_NEAR(a.m_fRight - a.m_fLeft, 8.0f, 1e-3f);
    EXPECT_NEAR(a.m_fBottom - a.m_fTop, 12.0f, 1e-3f);
    // Source rectangles in texels, one texel wider and higher than the glyph.
    EXPECT_FLOAT_EQ(a.m_fU0, 0.0f);
    // A is 8 x 12 texels at (0, 0), so with the extra texel its far corner lies at 9 / 64 and 13 /
    // 32. The extra texel enlarges only the source rectangle, not the one on the screen.
    EXPECT_FLOAT_EQ(a.m_fU1, 9.0f / 64.0f);
    EXPECT_FLOAT_EQ(a.m_fV1, 13.0f / 32.0f);
    EXPECT_FLOAT_EQ(vGlyphs[1].m_fU0, 8.0f / 64.0f);
    EXPECT_NEAR(vGlyphs[1].m_fLeft, 640.0f - 9.5f + 10.0f, 1e-3f) << "B's box starts 1 in from its pen at 9";
}

TEST_F(COverlayMasksTest, AMovedTextMovesItsGlyphsInReferenceUnits)
{
    COverlayText2D text(&m_Font);
    text.SetText(u"A");
    const VisDraw2D_t before = DrawMasks().at(0);
    text.SetPosition(81.0f, 45.6f);
    // The offset scales like a quad's: 81 * 1280 / 810 = 128 pixels across and 45.6 * 720 / 456 =
    // 72 down.
    const VisDraw2D_t after = DrawMasks().at(0);
    EXPECT_NEAR(after.m_fLeft - before.m_fLeft, 128.0f, 1e-3f);
    EXPECT_NEAR(after.m_fTop - before.m_fTop, 72.0f, 1e-3f) << "y down, like the quads";
    text.SetText(u"AB");
    EXPECT_EQ(DrawMasks().size(), 2u) << "a new text gives a new glyph list";
    text.SetText(u"");
    EXPECT_TRUE(DrawMasks().empty());
}

TEST_F(COverlayMasksTest, HidingATextUnregistersItAndShowingItRegistersItAtItsPriority)
{
    COverlayText2D text(&m_Font);
    text.SetText(u"A");
    // Set before the text is hidden, to show that the priority survives the time off the layer.
    // When shown again the text returns at 42, above the quad at 41.
    text.SetPriority(42);
    text.SetVisible(false);
    EXPECT_FALSE(COverlayRenderer::Get().IsRegistered(&text));
    EXPECT_TRUE(DrawMasks().empty());
    COverlayColoredQuad quad;
    quad.SetPriority(41);
    text.SetVisible(true);
    EXPECT_TRUE(COverlayRenderer::Get().IsRegistered(&text));
    const std::vector<VisDraw2D_t> vMasks = DrawMasks();
    ASSERT_EQ(vMasks.size(), 2u);
    // Orders are negated priorities, so the quad at -41 comes before the text at -42, and the
    // later mask lies on top.
    EXPECT_EQ(vMasks[0].m_iMaskOrder, -41);
    EXPECT_EQ(vMasks[1].m_iMaskOrder, -42) << "the text over the quad";
}

TEST_F(COverlayMasksTest, TextsWithoutAFontGetTheOverlayFontOnceItExistsAndShareIt)
{
    COverlayText2D early;
    EXPECT_EQ(early.GetFont(), nullptr) << "no Arial.fnt yet";
    early.SetText(u"A");
    EXPECT_TRUE(DrawMasks().empty()) << "a text without a font draws nothing";

    TestSupport::CTemporaryFolder data("overlayfont");
    // The font takes the name the overlay font is looked up by. Its page is copied under its old
    // name, because the renamed font file still refers to it by that name.
    std::filesystem::copy_file(SKARROW_SOURCE_DIR "/Tests/Fixtures/Fonts/Small.fnt", data / "Arial.fnt");
    std::filesystem::copy_file(SKARROW_SOURCE_DIR "/Tests/Fixtures/Fonts/Small_0.dds", data / "Small_0.dds");
    ASSERT_TRUE(Vision::File.AddDataDirectory(data.String().c_str()));
    // A text built without a font tries again in SetColor, so it can pick up a font file that
    // became reachable only after the text was made.
    early.SetColor(OrvexColorRGBA(255, 255, 255, 255));
    ASSERT_NE(early.GetFont(), nullptr) << "the next SetColor gives it the overlay font";
    EXPECT_STREQ(early.GetFont()->GetFileName(), "Arial.fnt");
    COverlayText2D late;
    EXPECT_EQ(late.GetFont(), early.GetFont()) << "one font for every overlay text";
    COverlayText2D own(&m_Font);
    EXPECT_EQ(own.GetFont(), &m_Font);
    early.SetText(u"A");
    EXPECT_EQ(DrawMasks().size(), 1u);
}

// The frozen frame: what each kind of frame captures and shows under the overlays.
struct SOverlayFlagsCase
{
    const char* m_szName;
    // Captures the picture into the frozen-frame texture before the overlays are drawn.
    bool m_bResolve;
    // Draws the captured picture under the overlays. It is a separate flag because later paused
    // frames show the picture without capturing again.
    bool m_bShowFrozenFrame;
};

class COverlayFlagsTest : public COverlayMasksTest, public ::testing::WithParamInterface<SOverlayFlagsCase>
{
};

TEST_P(COverlayFlagsTest, TheFrozenFrameLiesUnderEveryOverlayInPausedFramesOnly)
{
    // The start-up curtain's black quad at 99999 and a green quad below it.
    CStartupShutdownCourtain curtain;
    COverlayColoredQuad below;
    below.SetPriority(5);
    below.SetColor(OrvexColorRGBA(0, 255, 0, 255));

    const VisFrameRecord_t frame = DrawFrame(GetParam().m_bResolve, GetParam().m_bShowFrozenFrame);
    // For the first paused frame the sequence is resolve, begin overlay, end overlay, screen masks
    // and then three 2D draws: frozen picture, green quad, black quad. The resolve has to come
    // first, or the overlays would be part of the frozen picture and be drawn twice.
    std::vector<VisRecordedCall_e> vExpected;
    if (GetParam().m_bResolve)
        vExpected.push_back(VIS_CALL_RESOLVE);
    vExpected.insert(vExpected.end(), {VIS_CALL_BEGIN_OVERLAY, VIS_CALL_END_OVERLAY, VIS_CALL_SCREEN_MASKS});
    if (GetParam().m_bShowFrozenFrame)
        vExpected.push_back(VIS_CALL_DRAW_2D); // the frozen picture, under everything
    vExpected.insert(vExpected.end(), {VIS_CALL_DRAW_2D, VIS_CALL_DRAW_2D});
    EXPECT_EQ(frame.GetCallSequence(), vExpected);
    ASSERT_EQ(frame.m_OverlayPasses.size(), 1u);
    EXPECT_EQ(frame.m_OverlayPasses[0].m_iViewportWidth, 1280);
    EXPECT_EQ(frame.m_OverlayPasses[0].m_iViewportHeight, 720);

    COverlayRendererImpl* pImpl = COverlayRenderer::Get().GetImpl();
    // The frozen picture, when shown, takes index 0 and moves the two quads up by one.
    const size_t uFirst = GetParam().m_bShowFrozenFrame ? 1u : 0u;
    ASSERT_EQ(frame.m_Draws2D.size(), uFirst + 2u);
    EXPECT_EQ(frame.m_Draws2D[uFirst].m_uColour, 0xFF00FF00u);
    EXPECT_EQ(frame.m_Draws2D[uFirst + 1].m_uColour, 0xFF000000u);
    if (GetParam().m_bShowFrozenFrame)
    {
        const VisDraw2D_t& frozen = frame.m_Draws2D[0];
        EXPECT_EQ(frozen.m_eKind, VIS_DRAW2D_SCREEN_MASK);
        EXPECT_EQ(frozen.m_iMaskOrder, FROZEN_FRAME_ORDER);
        // The picture covers the whole window as the bottom layer, so nothing lies under it to
        // blend with.
        EXPECT_EQ(frozen.m_uTransparency, VIS_TRANSP_NONE);
        EXPECT_EQ(frozen.m_uRenderFlags & VIS_RENDERSTATEFLAG_FILTERING, 0) << "pixel for pixel";
        EXPECT_FLOAT_EQ(frozen.m_fLeft, 0.0f);
        EXPECT_FLOAT_EQ(frozen.m_fRight, 1280.0f);
        EXPECT_FLOAT_EQ(frozen.m_fBottom, 720.0f);
        // In the NextPaused case nothing was captured earlier in this fixture, so showing the
        // picture must be enough to create its texture.
        ASSERT_NE(pImpl->GetFrozenFrameTexture(), nullptr);
        EXPECT_EQ(frozen.m_sTexture, pImpl->GetFrozenFrameTexture()->GetFilename());
    }
    if (GetParam().m_bResolve)
    {
        ASSERT_EQ(frame.m_Resolves.size(), 1u);
        EXPECT_EQ(frame.m_Resolves[0].m_sTexture, pImpl->GetFrozenFrameTexture()->GetFilename());
    }
}

// The three kinds of frame in the order a pause produces them: nothing frozen, then capture and
// show, then show only.
INSTANTIATE_TEST_SUITE_P(Frames, COverlayFlagsTest,
                         ::testing::Values(SOverlayFlagsCase{"Normal", false, false},
                                           SOverlayFlagsCase{"FirstPaused", true, true},
                                           SOverlayFlagsCase{"NextPaused", false, true}),
                         [](const ::testing::TestParamInfo<SOverlayFlagsCase>& info) {
                             return std::string(info.param.m_szName);
                         });

// The frame the frozen picture was taken in, as each frame's frozen-frame mask showed it (0
// when a frame showed none).
TEST_F(COverlayMasksTest, PausedFramesShowThePictureOfTheFirstPausedFrameUntilANormalFrame)
{
    // A window other than the default shows that the frozen texture takes the window's size, as
    // checked at the end.
    Reopen(1024, 768);
    struct SFrame
    {
        bool m_bResolve;
        bool m_bShow;
    };
    // Normal, first paused, paused, paused, normal, first paused.
    const SFrame aFrames[] = {{false, false}, {true, true}, {false, true}, {false, true}, {false, false}, {true, true}};
    std::vector<uint64_t> vShown;
    std::vector<uint64_t> vNumbers;
    VisionTestAccess::ClearFrameRecord();
    for (const SFrame& f : aFrames)
    {
        // The steps of DrawFrame are repeated here because that helper clears the record and
        // leaves the frame open, while this test needs frames that follow one another.
        m_pRenderManager->SetCurrentScreenIndex(0);
        m_pRenderManager->RenderOverlays(f.m_bResolve, f.m_bShow);
        Vision::Renderer.RenderScreenMasks();
        const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
        vNumbers.push_back(frame.m_uNumber);
        const std::vector<VisDraw2D_t> vMasks = frame.GetDraws2D(VIS_DRAW2D_SCREEN_MASK);
        // The frozen picture has the highest order and so is the first mask. Its image frame is
        // the number of the frame it was captured in.
        vShown.push_back(vMasks.empty() ? 0u : vMasks[0].m_uImageFrame);
        EXPECT_EQ(frame.CountCalls(VIS_CALL_RESOLVE), f.m_bResolve ? 1 : 0);
        // Ends the frame so that the next pass records a new one with its own number.
        Vision::Video.UpdateScreen();
    }
    // The frame at index 1 captures, and 2 and 3 go on showing its number. The normal frame at 4
    // shows nothing, and the one at 5 captures afresh and shows its own number instead of the old
    // picture.
    EXPECT_EQ(vShown, (std::vector<uint64_t>{0u, vNumbers[1], vNumbers[1], vNumbers[1], 0u, vNumbers[5]}));
    const VTextureObject* pFrozen = COverlayRenderer::Get().GetImpl()->GetFrozenFrameTexture();
    ASSERT_NE(pFrozen, nullptr);
    EXPECT_EQ(pFrozen->GetTextureWidth(), 1024);
    EXPECT_EQ(pFrozen->GetTextureHeight(), 768);
}

TEST_F(COverlayMasksTest, TheFrozenFrameGoesWithTheRenderManager)
{
    // Counted before the second manager exists, so a frozen mask left behind by it would show as
    // one too many after the scope.
    const int iMasks = VisScreenMask_cl::GetMaskCount();
    {
        // A newer render manager draws the overlays and keeps its own frozen frame.
        CStandardScreensDescriptor descriptor;
        // The newest render manager supplies the renderer that COverlayRenderer::Get returns. When
        // it goes at the end of the scope, Get returns the fixture's own again.
        CRenderManager going(descriptor);
        ASSERT_EQ(&COverlayRenderer::Get(), going.GetOverlayRenderer());
        going.SetCurrentScreenIndex(0);
        // Capturing and showing makes the newer manager create its frozen mask, the one extra mask
        // counted below.
        going.RenderOverlays(true, true);
        going.SetCurrentScreenIndex(-1);
        ASSERT_NE(going.GetOverlayRenderer()->GetImpl()->GetFrozenFrameMask(), nullptr);
        EXPECT_EQ(VisScreenMask_cl::GetMaskCount(), iMasks + 1);
    }
    EXPECT_EQ(VisScreenMask_cl::GetMaskCount(), iMasks);
    EXPECT_EQ(&COverlayRenderer::Get(), m_pRenderManager->GetOverlayRenderer());
    EXPECT_EQ(COverlayRenderer::Get().GetImpl()->GetFrozenFrameMask(), nullptr) << "not the other's";
    // Showing the frozen frame without a capture is enough to make the fixture's renderer create a
    // mask of its own.
    EXPECT_TRUE(DrawFrame(false, true).HasCall(VIS_CALL_SCREEN_MASKS));
    EXPECT_NE(COverlayRenderer::Get().GetImpl()->GetFrozenFrameMask(), nullptr) << "made again when needed";
}

// Curtains change their quads on the engine's secondary thread and texts are shown and hidden
// on waiting threads while the main thread draws the frames (run under the thread sanitizer).
TEST_F(COverlayMasksTest, OverlaysChangedOnOtherThreadsWhileFramesAreDrawn)
{
    // The quad and the text are declared before the thread that changes them and are destroyed
    // only after the join.
    COverlayColoredQuad quad;
    COverlayText2D text(&m_Font);
    text.SetText(u"AB");
    std::atomic<bool> bStop{false};
    std::thread changer([&] {
        // Runs until the frames are done, but for at least 200 rounds, so changes are made even
        // when the drawing finishes first. The break further down caps the loop a little past
        // 100000 rounds when drawing is slow.
        for (int i = 0; !bStop.load() || i < 200; ++i)
        {
            // The cast wraps the counter at 256, so the alpha runs through all its values again
            // and again.
            quad.SetColor(OrvexColorRGBA(0, 0, 0, static_cast<uint8_t>(i)));
            quad.SetVisible(i % 2 == 0);
            quad.SetSize(static_cast<float>(i % 50), 10.0f);
            // Hides the text in every third round, which takes it off the layer. The list of
            // overlays itself therefore changes while the main thread walks through it, not just
            // the values of its entries.
            text.SetVisible(i % 3 != 0);
            text.SetText(i % 2 ? u"A" : u"AB");
            text.SetPriority(i % 7);
            if (i > 100000)
                break;
        }
    });
    // Of the 50 frames every fifth shows the frozen picture and every tenth also captures it, so
    // each capture is shown in the same frame and the frames between draw the overlays alone.
    for (int iFrame = 0; iFrame < 50; ++iFrame)
        DrawFrame(iFrame % 10 == 0, iFrame % 5 == 0);
    bStop.store(true);
    changer.join();
    // The last round may have left the text hidden and so unregistered. Showing it after the join
    // gives a known state, whichever round was the last.
    text.SetVisible(true);
    EXPECT_TRUE(COverlayRenderer::Get().IsRegistered(&text));
}
} // namespace
