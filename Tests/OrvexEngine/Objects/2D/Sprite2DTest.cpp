// Sprites as the 3D engine is handed them: the quad of a new sprite, its pixels on whole and
// split screens, flips, blend modes, colour, textures, transforms through a parent, and what
// happens without a screen to draw on.
#include "OrvexEngine/Implementation/Objects/2D/Sprite2DImpl.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"

#include <cmath>

namespace
{
using CSprite2DTest = CDraw2DFixture;

constexpr float SPRITE_HALF_PI = 1.5707964f;

// The one draw of the frame.
VisDraw2D_t OnlyDraw(const std::vector<VisDraw2D_t>& vDraws)
{
    // A check that does not stop the test, because the function returns a value and ASSERT needs a
    // void one. For an empty list the return below gives a default draw instead of reading element
    // 0.
    EXPECT_EQ(vDraws.size(), 1u);
    return vDraws.empty() ? VisDraw2D_t() : vDraws[0];
}

// A hundredth of a pixel is allowed, enough for expected values rounded to two decimals such as
// 286.67 for 286.666.
void ExpectBounds(const VisDraw2D_t& draw, float fLeft, float fTop, float fRight, float fBottom)
{
    EXPECT_NEAR(draw.m_fLeft, fLeft, 1e-2f);
    EXPECT_NEAR(draw.m_fTop, fTop, 1e-2f);
    EXPECT_NEAR(draw.m_fRight, fRight, 1e-2f);
    EXPECT_NEAR(draw.m_fBottom, fBottom, 1e-2f);
}
} // namespace

// The quad is 256 units on a side and the scale is 1, so it reaches 128 pixels from the centre
// (640, 360). Pixel rows count downwards: the bottom edge is 360 + 128 = 488.
TEST_F(CSprite2DTest, ANewSpriteIsAWhiteAlphaBlendedSquareOnTheScreensCentre)
{
    CSprite2D sprite;
    EXPECT_EQ(sprite.GetWidth(), 256.0f);
    EXPECT_EQ(sprite.GetHeight(), 256.0f);
    const VisDraw2D_t draw = OnlyDraw(Render2D());
    EXPECT_EQ(draw.m_eKind, VIS_DRAW2D_TRIANGLES);
    // Two triangles of three vertices with no sharing. This stops the test on a wrong count, since
    // the loop below indexes six.
    ASSERT_EQ(draw.m_Vertices.size(), 6u);
    ExpectBounds(draw, 640.0f - 128.0f, 360.0f - 128.0f, 640.0f + 128.0f, 360.0f + 128.0f);
    EXPECT_EQ(draw.m_uColour, 0xFFFFFFFFu);
    EXPECT_EQ(draw.m_sTexture, "");
    EXPECT_EQ(draw.m_uTransparency, VIS_TRANSP_ALPHA);
    EXPECT_EQ(draw.m_uRenderFlags, 0x84);
    // Triangles bottom left, bottom right, top right and top left, bottom left, top right.
    const float afCorners[6][2] = {{512, 488}, {768, 488}, {768, 232}, {512, 232}, {512, 488}, {768, 232}};
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(draw.m_Vertices[i].x, afCorners[i][0], 1e-3f) << "vertex " << i;
        EXPECT_NEAR(draw.m_Vertices[i].y, afCorners[i][1], 1e-3f) << "vertex " << i;
    }
}

// The size is in reference units and the screen decides the pixels. A half is 640 wide with its
// centre at 320, and 100 units become 66.67 pixels, so the left edge is 320 - 33.33 = 286.67.
TEST_F(CSprite2DTest, ASpriteCoversItsSizeInThePixelsOfEachScreen)
{
    CSprite2D sprite;
    sprite.SetSize(100.0f, 100.0f);
    ExpectBounds(OnlyDraw(Render2D()), 590.0f, 310.0f, 690.0f, 410.0f);

    // The left half of a two-player split draws at two thirds.
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    sprite.SetScreen(1);
    ExpectBounds(OnlyDraw(Render2D()), 286.67f, 326.67f, 353.33f, 393.33f);
    // The right half: the same, 640 pixels on.
    sprite.SetScreen(2);
    ExpectBounds(OnlyDraw(Render2D()), 640.0f + 286.67f, 326.67f, 640.0f + 353.33f, 393.33f);
}

// Positive y goes up while pixel rows count down, so (200, 100) puts the centre at 640 + 200 = 840
// and 360 - 100 = 260. The 100 x 20 quad then covers 20 x 100 pixels.
TEST_F(CSprite2DTest, PositionAndAPositiveTurnAreUpAndClockwise)
{
    CSprite2D sprite;
    sprite.SetSize(100.0f, 20.0f);
    sprite.SetPosition(200.0f, 100.0f);
    sprite.SetRotation(SPRITE_HALF_PI);
    const VisDraw2D_t draw = OnlyDraw(Render2D());
    // Turned a quarter clockwise, the wide quad stands tall, above and right of the centre.
    ExpectBounds(draw, 840.0f - 10.0f, 260.0f - 50.0f, 840.0f + 10.0f, 260.0f + 50.0f);
    // Its top-left corner (screen vertex 3) went to the top right.
    EXPECT_NEAR(draw.m_Vertices[3].x, 850.0f, 1e-3f);
    EXPECT_NEAR(draw.m_Vertices[3].y, 210.0f, 1e-3f);
}

TEST_F(CSprite2DTest, MovingTheParentMovesTheSpriteAtItsNextDraw)
{
    CEntity2D parent;
    CSprite2D sprite;
    sprite.SetSize(10.0f, 10.0f);
    parent.AddChild(&sprite);
    // This draw computes the vertices, so the dirty flag seen below comes from the parent's move.
    ExpectBounds(OnlyDraw(Render2D()), 635.0f, 355.0f, 645.0f, 365.0f);
    parent.SetPosition(100.0f, -50.0f);
    // The move marks the sprite through the hierarchy, and the new pixels are worked out at the
    // next draw: centre 640 + 100 = 740 and 360 + 50 = 410, with 5 to each side.
    EXPECT_TRUE(sprite.GetSpriteImpl()->IsDirty());
    ExpectBounds(OnlyDraw(Render2D()), 735.0f, 405.0f, 745.0f, 415.0f);
}

namespace
{
struct SFlipCase
{
    const char* m_szName;
    bool m_bHorizontal;
    bool m_bVertical;
    float m_afTopLeftUV[2]; // of the screen vertex at the quad's top-left corner
};

const SFlipCase FLIP_CASES[] = {
    {"none", false, false, {0.0f, 0.0f}},
    {"horizontal", true, false, {1.0f, 0.0f}},
    {"vertical", false, true, {0.0f, 1.0f}},
    {"both", true, true, {1.0f, 1.0f}},
};

// Adds the parameter interface to the window fixture, so each case runs with its own engine and
// window.
class CSpriteFlipTest : public CSprite2DTest, public ::testing::WithParamInterface<SFlipCase>
{
};
} // namespace

// A flip shows in the texture coordinates of fixed corners. With the horizontal flip, the top-left
// vertex reads u = 1 and the bottom-right one u = 0, while v stays 0 and 1.
TEST_P(CSpriteFlipTest, MirrorsTheTextureAcrossTheQuad)
{
    CSprite2D sprite;
    sprite.SetHorizontalFlip(GetParam().m_bHorizontal);
    sprite.SetVerticalFlip(GetParam().m_bVertical);
    const VisDraw2D_t draw = OnlyDraw(Render2D());
    ASSERT_EQ(draw.m_Vertices.size(), 6u);
    // Screen vertex 3 is the top-left corner, 1 the bottom right: always opposite coordinates.
    EXPECT_EQ(draw.m_Vertices[3].u, GetParam().m_afTopLeftUV[0]);
    EXPECT_EQ(draw.m_Vertices[3].v, GetParam().m_afTopLeftUV[1]);
    EXPECT_EQ(draw.m_Vertices[1].u, 1.0f - GetParam().m_afTopLeftUV[0]);
    EXPECT_EQ(draw.m_Vertices[1].v, 1.0f - GetParam().m_afTopLeftUV[1]);
    EXPECT_EQ(draw.m_Vertices[4].u, draw.m_Vertices[0].u) << "both triangles share the bottom-left corner";
    // One call takes the flip back, so u at the top left is 0 again, also in the cases that had
    // put 1 there.
    sprite.SetFlip(false);
    EXPECT_EQ(OnlyDraw(Render2D()).m_Vertices[3].u, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Flips, CSpriteFlipTest, ::testing::ValuesIn(FLIP_CASES), TestSupport::SCaseName());

namespace
{
struct SBlendCase
{
    const char* m_szName;
    bool m_bEnabled;
    int32_t m_iSource;
    int32_t m_iDestination;
    // The marker is for this table alone: the test turns it into the state left by the previous
    // draw and expects reports.
    uint8_t m_uTransparency; // 0xFF: not supported
};

// With blending off the expected state is VIS_TRANSP_NONE, although the row still carries factors.
// The last row is enabled with a pair the sprite has no state for.
const SBlendCase BLEND_CASES[] = {
    {"disabled", false, 1, 1, VIS_TRANSP_NONE},
    {"alpha", true, BLEND_FACTOR_SOURCE_ALPHA, BLEND_FACTOR_INVERSE_SOURCE_ALPHA, VIS_TRANSP_ALPHA},
    {"additive", true, BLEND_FACTOR_SOURCE_ALPHA, BLEND_FACTOR_ONE, VIS_TRANSP_ADDITIVE},
    {"one one", true, BLEND_FACTOR_ONE, BLEND_FACTOR_ONE, 0xFF},
};

class CSpriteBlendTest : public CSprite2DTest, public ::testing::WithParamInterface<SBlendCase>
{
};
} // namespace

// Draws once with a known state, changes the record, then draws twice. The record is read at draw
// time, so the change needs no other call.
TEST_P(CSpriteBlendTest, TheBlendingRecordChoosesTheEnginesTransparency)
{
    CSprite2D sprite;
    // Drawn additive once, so an unsupported pair shows what it keeps.
    SMaterialBlending additive;
    additive.m_iDestinationFactor = BLEND_FACTOR_ONE;
    sprite.GetMaterial()->SetBlending(additive);
    ASSERT_EQ(OnlyDraw(Render2D()).m_uTransparency, VIS_TRANSP_ADDITIVE);

    SMaterialBlending blending;
    blending.m_bEnabled = GetParam().m_bEnabled;
    blending.m_iSourceFactor = GetParam().m_iSource;
    blending.m_iDestinationFactor = GetParam().m_iDestination;
    sprite.GetMaterial()->SetBlending(blending);
    // Set up after the additive draw, so the count covers the two frames below and nothing before
    // them.
    CReportCapture reports;
    // Two frames tell a report on every draw (2) from one made just the first time (1), and show
    // that the kept state lasts.
    for (int iFrame = 0; iFrame < 2; ++iFrame)
    {
        const VisDraw2D_t draw = OnlyDraw(Render2D());
        const uint8_t uExpected =
            GetParam().m_uTransparency == 0xFF ? static_cast<uint8_t>(VIS_TRANSP_ADDITIVE) : GetParam().m_uTransparency;
        EXPECT_EQ(draw.m_uTransparency, uExpected) << "an unsupported pair keeps the previous state";
        EXPECT_EQ(draw.m_uRenderFlags, 0x84);
    }
    EXPECT_EQ(reports.Count(), GetParam().m_uTransparency == 0xFF ? 2u : 0u) << "reported on every draw";
    // The supported cases have no report, so element 0 may be read just when there is one.
    if (reports.Count() > 0)
    {
        EXPECT_EQ(reports.Reports()[0].m_sMessage, "Blending mode not impelemented !");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CSpriteBlendTest, ::testing::ValuesIn(BLEND_CASES), TestSupport::SCaseName());

TEST_F(CSprite2DTest, TheMaterialsColourIsPackedIntoEveryVertexOnEachDraw)
{
    CSprite2D sprite;
    sprite.GetMaterial()->SetColor(OrvexColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    // The alpha goes into the material's own colour and leaves red, green and blue alone.
    sprite.SetAlpha(0.5f);
    EXPECT_EQ(sprite.GetMaterial()->GetColor().a, 0.5f);
    const VisDraw2D_t draw = OnlyDraw(Render2D());
    for (const VisVertex2D_t& vertex : draw.m_Vertices)
        EXPECT_EQ(vertex.m_uColour, 0x7FFF0000u);
    // A colour change needs no recomputation and shows at once.
    sprite.GetMaterial()->SetColor(OrvexColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(sprite.GetSpriteImpl()->IsDirty());
    EXPECT_EQ(OnlyDraw(Render2D()).m_uColour, 0xFF0000FFu);
}

// Position, turn, flip and blending are first moved off their defaults, so that the reset made by
// SetTexture can be seen.
TEST_F(CSprite2DTest, ATextureGivesItsSizeAndResetsTheQuad)
{
    CTexture texture("Gauge", OrvexVector2f(64.0f, 32.0f));
    CSprite2D sprite;
    sprite.SetPosition(10.0f, 10.0f);
    sprite.SetRotation(1.0f);
    sprite.SetFlip(true);
    SMaterialBlending off;
    off.m_bEnabled = false;
    sprite.GetMaterial()->SetBlending(off);
    // This draw puts the disabled blending into the render state. Without it, the alpha state
    // checked after SetTexture could simply be the initial one.
    Render2D();
    sprite.SetTexture(&texture);
    EXPECT_EQ(sprite.GetWidth(), 64.0f);
    EXPECT_EQ(sprite.GetHeight(), 32.0f);
    EXPECT_EQ(sprite.GetPosition().x, 0.0f);
    EXPECT_EQ(sprite.GetRotation(), 0.0f);
    EXPECT_FALSE(sprite.GetHorizontalFlip());
    // The render state is back at alpha until the next draw, which applies the material's record
    // again and ends at VIS_TRANSP_NONE.
    EXPECT_EQ(sprite.GetSpriteImpl()->GetRenderState().m_uTransparency, VIS_TRANSP_ALPHA);
    const VisDraw2D_t draw = OnlyDraw(Render2D());
    EXPECT_EQ(draw.m_sTexture, "Gauge");
    // The size now comes from the texture: 640 - 32 = 608 to 672 across and 360 - 16 = 344 to 376
    // down.
    ExpectBounds(draw, 608.0f, 344.0f, 672.0f, 376.0f);
    EXPECT_EQ(draw.m_uTransparency, VIS_TRANSP_NONE) << "the blending record is the material's, kept";
}

TEST_F(CSprite2DTest, AnotherMaterialGivesItsColourAndTextureButNotItsBlending)
{
    CTexture texture("Arrow", OrvexVector2f(8.0f, 8.0f));
    CMaterial other;
    other.SetColor(OrvexColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    other.SetTexture(&texture);
    SMaterialBlending off;
    off.m_bEnabled = false;
    other.SetBlending(off);
    CSprite2D sprite;
    // Colour and texture are taken over into the sprite's own material. Its blending stays enabled
    // although the other's is off, and unlike SetTexture this does not take the texture's 8 x 8
    // size.
    sprite.SetMaterial(&other);
    EXPECT_EQ(sprite.GetMaterial()->GetTexture(), &texture);
    EXPECT_EQ(sprite.GetMaterial()->GetColor(), other.GetColor());
    EXPECT_TRUE(sprite.GetMaterial()->GetBlending().m_bEnabled);
    EXPECT_EQ(sprite.GetWidth(), 256.0f) << "the size stays";
}

TEST_F(CSprite2DTest, ModelVerticesCopiedFromAnotherBufferAreDrawn)
{
    CVertexBuffer buffer;
    buffer.SetVertexCount(4);
    // In model units with y up. The quad stands on the sprite's position instead of being centred
    // on it, so vertices rebuilt from the width and height would land elsewhere.
    const float afCorners[4][2] = {{-10, 40}, {10, 40}, {10, 0}, {-10, 0}};
    for (int i = 0; i < 4; ++i)
    {
        SVertex& vertex = buffer.GetVertexForWrite(i);
        // New vertices come with w = 1, so filling in x and y is enough for a position.
        EXPECT_EQ(vertex.m_vPosition.w, 1.0f);
        vertex.m_vPosition.x = afCorners[i][0];
        vertex.m_vPosition.y = afCorners[i][1];
        vertex.m_fU = 0.5f;
    }
    CSprite2D sprite;
    // Drawn once with the default quad, so the new buffer has to replace vertices that were
    // already computed.
    Render2D();
    sprite.SetVertexBuffer(&buffer);
    // The height follows from the vertices, 40 - 0. On screen the quad runs from 360 - 40 = 320
    // down to 360.
    EXPECT_EQ(sprite.GetHeight(), 40.0f);
    const VisDraw2D_t draw = OnlyDraw(Render2D());
    ExpectBounds(draw, 630.0f, 320.0f, 650.0f, 360.0f);
    EXPECT_EQ(draw.m_Vertices[0].u, 0.5f);
}

// Calls Draw directly, because Render2D goes through the screens and would set a current one.
TEST_F(CSprite2DTest, WithoutACurrentScreenTheOldVerticesStayAndNothingIsDrawn)
{
    CSprite2D sprite;
    sprite.SetSize(10.0f, 10.0f);
    // A direct call has to open the overlay pass itself, and close it again before the next frame
    // is rendered.
    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    (void)p2D;
    m_pRenderManager->SetCurrentScreenIndex(-1);
    CReportCapture reports;
    sprite.Draw(0);
    Vision::RenderLoopHelper.EndOverlayRendering();
    EXPECT_TRUE(reports.Contains("There is no current screen !"));
    // Staying dirty is what lets the sprite recover: the next draw with a screen computes the
    // vertices that this one could not.
    EXPECT_TRUE(sprite.GetSpriteImpl()->IsDirty());
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_Draws2D.empty());
    // The next frame has a screen again.
    ExpectBounds(OnlyDraw(Render2D()), 635.0f, 355.0f, 645.0f, 365.0f);
}

TEST_F(CSprite2DTest, AnInvisibleSpriteIsNotDrawnAndTheDebugNameSaysWhatItShows)
{
    CSprite2D sprite;
    sprite.SetVisible(false);
    EXPECT_TRUE(Render2D().empty());
    OrvexString sName;
    // The name shows whole units with the fraction cut off: 12.7 gives 12, not 13.
    sprite.SetSize(12.7f, 30.0f);
    sprite.GetDebugName(sName);
    EXPECT_EQ(sName, "Sprite2D, No Texture, size 12x30");
    CTexture texture("Hud\\Compass", OrvexVector2f(16.0f, 16.0f));
    // Setting the texture also replaces the size, so the name changes from 12x30 to 16x16.
    sprite.SetTexture(&texture);
    sprite.GetDebugName(sName);
    EXPECT_EQ(sName, "Sprite2D, Hud\\Compass, size 16x16");
}
