// 2D texts in the fixture font "Fonts/Small.fnt" (height 16; A 8 wide advancing 9, B 10 with
// its box 1 in, V 9, i 5, space 5; A then V kerned by -2): glyphs, alignment, spacing, scale,
// lines, colour, what each change rebuilds, and the fonts' measures.
#include "OrvexEngine/Implementation/Objects/2D/Text2DImpl.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"
#include "Tests/Support/ReportCapture.h"

namespace
{
// A failed font load here is a fatal failure in SetUp, so gtest skips the test body, and the
// measures below can rely on the font being present.
class CText2DTest : public CDraw2DFixture
{
protected:
    void SetUp() override
    {
        CDraw2DFixture::SetUp();
        ASSERT_TRUE(m_Font.Load("Fonts/Small.fnt"));
    }

    // The left edge of drawn glyph g (pixels).
    static float GlyphLeft(const VisDraw2D_t& draw, size_t uGlyph) { return draw.m_Vertices.at(uGlyph * 6).x; }

    // The argument is not used: Render2D hands back the 2D draws of a whole frame, so the helper
    // fits only tests in which a single text draws. The count is checked with EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value; callers then take
    // at(0), which throws on an empty list.
    std::vector<VisDraw2D_t> DrawText(CText2D&)
    {
        std::vector<VisDraw2D_t> vDraws = Render2D();
        EXPECT_EQ(vDraws.size(), 1u);
        return vDraws;
    }

    // Texts are given this font's address. As a fixture member it outlives the texts, which are
    // locals of the test bodies.
    CFont m_Font;
};
} // namespace

TEST_F(CText2DTest, ANewTextDrawsNothingUntilItHasAFontAndAText)
{
    CText2D text;
    EXPECT_STREQ(reinterpret_cast<const char*>(text.GetText()), "");
    EXPECT_EQ(text.GetFont(), nullptr);
    EXPECT_EQ(text.GetAlignment(), 0);
    EXPECT_EQ(text.GetScale(), 1.0f);
    EXPECT_EQ(text.GetColor(), OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    // A text without a font and, further down, a font with a null text both draw nothing: either
    // one alone is not enough.
    text.SetText(u"AB");
    EXPECT_TRUE(Render2D().empty());
    text.SetFont(&m_Font);
    text.SetText(nullptr);
    EXPECT_TRUE(Render2D().empty());
}

TEST_F(CText2DTest, EachDrawnGlyphIsSixVerticesInTheFontsPage)
{
    CText2D text;
    text.SetFont(&m_Font);
    text.SetText(u"AB iA");
    // The whole string comes out as one draw. Four of its five characters have an image, so it
    // holds 4 * 6 = 24 vertices.
    const VisDraw2D_t draw = DrawText(text).at(0);
    EXPECT_EQ(draw.m_eKind, VIS_DRAW2D_TRIANGLES);
    EXPECT_EQ(draw.m_Vertices.size(), 24u) << "five characters, the space draws nothing";
    EXPECT_EQ(draw.m_sTexture, "Fonts/Small_0.dds");
    EXPECT_EQ(draw.m_uTransparency, VIS_TRANSP_ALPHA);
    EXPECT_EQ(draw.m_uRenderFlags, 0x84);
    EXPECT_EQ(draw.m_uColour, 0xFFFFFFFFu);
}

TEST_F(CText2DTest, TheFirstLineIsCentredVerticallyOnThePositionAndStartsAtIt)
{
    CText2D text;
    text.SetFont(&m_Font);
    text.SetText(u"A\nA");
    // Positions count from the middle of the 1280 x 720 screen with y upward, while vertices are
    // in pixels with y downward: (100, 50) becomes pixel (740, 310).
    text.SetPosition(100.0f, 50.0f);
    const VisDraw2D_t draw = DrawText(text).at(0);
    ASSERT_EQ(draw.m_Vertices.size(), 12u);
    // A's box: x 0 to 8, y 2 to 14 in the line 0 to 16, moved down by 8 (half the height).
    EXPECT_FLOAT_EQ(draw.m_Vertices[0].x, 740.0f);
    // 310 + 6 = 316 for the bottom edge and 310 - 6 = 304 for the top one: the box is 12 high and
    // centred on the position.
    EXPECT_FLOAT_EQ(draw.m_Vertices[0].y, 360.0f - 50.0f - (2.0f - 8.0f)); // bottom left
    EXPECT_FLOAT_EQ(draw.m_Vertices[4].y, 360.0f - 50.0f - (14.0f - 8.0f)); // top right
    // The second line is one font height lower, again at the position's x.
    EXPECT_FLOAT_EQ(draw.m_Vertices[6].x, 740.0f);
    // Six vertices per glyph put the second A at index 6; its bottom edge is at 316 + 16 = 332,
    // lower on the screen because pixel y grows downward.
    EXPECT_FLOAT_EQ(draw.m_Vertices[6].y, draw.m_Vertices[0].y + 16.0f);
}

TEST_F(CText2DTest, CentredAndRightAlignedTextsMoveLeftByHalfOrAllOfTheirWidth)
{
    CText2D text;
    text.SetFont(&m_Font);
    text.SetText(u"ABBA");
    // The sum of the advances: 9 + 10 + 10 + 9 = 38.
    const float fWidth = CText2D::MeasureTextWidth(u"ABBA", &m_Font, 0.0f, 1.0f);
    ASSERT_EQ(fWidth, 38.0f);
    const float fLeft = GlyphLeft(DrawText(text).at(0), 0);
    EXPECT_FLOAT_EQ(fLeft, 640.0f);
    // Alignment 1 moves the first glyph from 640 to 621 and alignment 2 to 602. A value outside
    // the known ones, here 5, behaves like 0 and leaves it at 640.
    for (const auto& alignment : {std::make_pair(1, 0.5f), std::make_pair(2, 1.0f), std::make_pair(5, 0.0f)})
    {
        text.SetAlignment(alignment.first);
        // The flags have to be read before DrawText, because drawing rebuilds what is marked and
        // clears them.
        EXPECT_TRUE(text.GetTextImpl()->IsTransformDirty());
        EXPECT_FALSE(text.GetTextImpl()->IsLayoutDirty()) << "the glyphs are not asked for again";
        EXPECT_FLOAT_EQ(GlyphLeft(DrawText(text).at(0), 0), fLeft - alignment.second * fWidth)
            << "alignment " << alignment.first;
    }
}

TEST_F(CText2DTest, SpacingMovesEachGlyphByTheSpacesBeforeItAndScaleScalesAll)
{
    CText2D text;
    text.SetFont(&m_Font);
    text.SetText(u"ABBA");
    const VisDraw2D_t plain = DrawText(text).at(0);
    text.SetCharacterSpacing(2.0f);
    const VisDraw2D_t spaced = DrawText(text).at(0);
    // Glyph 3 has three gaps before it, so it moves by 3 * 2 = 6, while the first glyph has none
    // and stays.
    EXPECT_FLOAT_EQ(GlyphLeft(spaced, 3) - GlyphLeft(plain, 3), 6.0f);
    EXPECT_FLOAT_EQ(GlyphLeft(spaced, 0), GlyphLeft(plain, 0));
    // Scale 2 around the position: B's box starts 1 + 9 units on, now twice that.
    text.SetCharacterSpacing(0.0f);
    text.SetScale(2.0f);
    const VisDraw2D_t scaled = DrawText(text).at(0);
    EXPECT_FLOAT_EQ(GlyphLeft(scaled, 1), 640.0f + 2.0f * 10.0f);
    // The vertical centring is scaled too: the top edge goes from 6 to 12 above the position, to
    // pixel 348.
    EXPECT_FLOAT_EQ(scaled.m_Vertices[4].y, 360.0f - 2.0f * (14.0f - 8.0f));
}

TEST_F(CText2DTest, TheTextIsTurnedAndMovedWithItsParent)
{
    CEntity2D parent;
    CText2D text;
    text.SetFont(&m_Font);
    text.SetText(u"A");
    parent.AddChild(&text);
    // Drawing once before the parent changes leaves the text already built, so the second draw
    // shows that a parent's move reaches a text that was not touched itself.
    DrawText(text);
    parent.SetPosition(20.0f, 0.0f);
    parent.SetRotation(1.5707964f);
    // The parent's position puts the text at pixel (660, 360). After the turn it runs down the
    // screen: the box's width of 8 becomes y 360 to 368 and its height of 12 becomes x 654 to 666.
    // The tolerance allows for the rounding of the angle.
    const VisDraw2D_t draw = DrawText(text).at(0);
    // The glyph's box (0..8, -6..6 around the position) turned a quarter clockwise.
    EXPECT_NEAR(draw.m_fLeft, 660.0f - 6.0f, 1e-3f);
    EXPECT_NEAR(draw.m_fRight, 660.0f + 6.0f, 1e-3f);
    EXPECT_NEAR(draw.m_fTop, 360.0f, 1e-3f);
    EXPECT_NEAR(draw.m_fBottom, 368.0f, 1e-3f);
}

TEST_F(CText2DTest, OnlyARealChangeMarksTheTextForRebuilding)
{
    CText2D text;
    text.SetFont(&m_Font);
    text.SetText(u"AB");
    DrawText(text);
    CText2DImpl* pImpl = text.GetTextImpl();
    // These five calls repeat values already in place, so neither flag may be raised; the draw
    // above had cleared both.
    text.SetText(u"AB");
    text.SetFont(&m_Font);
    text.SetAlignment(0);
    text.SetScale(1.0f);
    text.SetCharacterSpacing(0.0f);
    EXPECT_FALSE(pImpl->IsLayoutDirty());
    EXPECT_FALSE(pImpl->IsTransformDirty());
    text.SetText(u"ABA");
    EXPECT_TRUE(pImpl->IsLayoutDirty());
    EXPECT_EQ(DrawText(text).at(0).m_Vertices.size(), 18u);
    // A shorter text reuses the arrays.
    const int32_t iCapacity = pImpl->GetVertexCapacity();
    text.SetText(u"A");
    EXPECT_EQ(DrawText(text).at(0).m_Vertices.size(), 6u);
    EXPECT_EQ(pImpl->GetVertexCapacity(), iCapacity);
}

TEST_F(CText2DTest, AColourIsWrittenIntoTheDrawnVerticesAtOnce)
{
    CText2D text;
    text.SetFont(&m_Font);
    text.SetText(u"AB");
    DrawText(text);
    // Each channel is scaled to 0..255 and cut, not rounded: 0.5 * 255 = 127.5 gives 0x7F. Alpha
    // sits in the top byte, then red, green and blue. Vertex 11 is the last one of "AB", so the
    // colour has reached the end of the array before any draw.
    text.SetColor(OrvexColorRGBAf(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_FALSE(text.GetTextImpl()->IsTransformDirty());
    EXPECT_EQ(text.GetTextImpl()->GetScreenVertices()[11].m_uColour, 0x7FFF0000u);
    EXPECT_EQ(DrawText(text).at(0).m_uColour, 0x7FFF0000u);
}

TEST_F(CText2DTest, WithoutTheFontAgainNothingIsDrawn)
{
    CText2D text;
    text.SetFont(&m_Font);
    text.SetText(u"AB");
    DrawText(text);
    text.SetFont(nullptr);
    EXPECT_TRUE(Render2D().empty());
    OrvexString sName;
    text.GetDebugName(sName);
    EXPECT_EQ(sName, "Text2D, , ");
}

TEST_F(CText2DTest, WithoutACurrentScreenTheTextIsReportedAndNotDrawn)
{
    CText2D text;
    text.SetFont(&m_Font);
    text.SetText(u"AB");
    Vision::RenderLoopHelper.BeginOverlayRendering();
    // Index -1 means that no screen is current. The text is drawn by a direct call between the
    // overlay brackets, since a full render would choose a screen itself.
    m_pRenderManager->SetCurrentScreenIndex(-1);
    CReportCapture reports;
    text.Draw(0);
    Vision::RenderLoopHelper.EndOverlayRendering();
    EXPECT_TRUE(reports.Contains("There is no current screen !"));
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_Draws2D.empty());
    EXPECT_EQ(DrawText(text).at(0).m_Vertices.size(), 12u) << "drawn once a screen is current";
}

TEST_F(CText2DTest, MeasuresAddTheSpacingBetweenCharactersOnly)
{
    EXPECT_EQ(CText2D::MeasureTextWidth(nullptr, &m_Font, 2.0f, 1.0f), 0.0f);
    EXPECT_EQ(CText2D::MeasureTextWidth(u"A", &m_Font, 2.0f, 1.0f), 9.0f);
    // The kerning counts, and there is one gap: 9 + 9 - 2 = 16, plus 2 of spacing. In the next
    // line the scale applies to the spacing as well: (19 + 2) * 0.5 = 10.5.
    EXPECT_EQ(CText2D::MeasureTextWidth(u"AV", &m_Font, 2.0f, 1.0f), 16.0f + 2.0f);
    EXPECT_EQ(CText2D::MeasureTextWidth(u"AB", &m_Font, 2.0f, 0.5f), (19.0f + 2.0f) * 0.5f);
    // B's image starts 1 after its pen: the width keeps that margin on both sides.
    EXPECT_EQ(CText2D::MeasureTextWidth(u"BA", &m_Font, 0.0f, 1.0f), 19.0f - 1.0f + 2.0f);
    EXPECT_EQ(CText2D::MeasureTextWidth(u"", &m_Font, 2.0f, 1.0f), 0.0f);
    EXPECT_EQ(CText2D::MeasureTextWidth(u"AB", nullptr, 2.0f, 1.0f), 0.0f);
}

TEST_F(CText2DTest, AFontMeasuresWidthsAndItsHeight)
{
    EXPECT_STREQ(m_Font.GetFileName(), "Fonts/Small.fnt");
    EXPECT_EQ(m_Font.GetHeight(), 16);
    EXPECT_EQ(m_Font.GetCharWidth(u'B'), 11) << "its advance, less its image's offset, plus twice the offset";
    EXPECT_EQ(m_Font.GetTextWidth(u"AV"), 16);
    // 19 is the width of "AB" alone; the A after the line break adds nothing, where a plain sum
    // would give 28.
    EXPECT_EQ(m_Font.GetTextWidth("AB\nA"), 19);
    // The cast picks the overload, as a bare nullptr would fit both the char and the char16_t
    // version.
    EXPECT_EQ(m_Font.GetTextWidth(static_cast<const char16_t*>(nullptr)), 0);

    CFont unloaded;
    EXPECT_EQ(unloaded.GetFileName(), nullptr);
    EXPECT_EQ(unloaded.GetHeight(), 0);
    CReportCapture reports;
    // A font that failed to load keeps the name it was asked for, unlike one that was never given
    // a file, whose name is null. It then measures 0.
    CFont missing("Fonts/Missing.fnt");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_TRUE(reports.Contains("Fonts/Missing.fnt"));
    EXPECT_STREQ(missing.GetFileName(), "Fonts/Missing.fnt");
    EXPECT_EQ(missing.GetTextWidth(u"AB"), 0);
}

TEST_F(CText2DTest, TheFrameRecordNamesEachTextItsFontAndItsDrawablesPriority)
{
    CText2D under;
    under.SetFont(&m_Font);
    under.SetText(u"AB");
    under.SetPriority(3);
    CText2D over;
    over.SetFont(&m_Font);
    over.SetText(u"BA\nA");
    over.SetPriority(-5);
    CSprite2D sprite;
    sprite.SetSize(10.0f, 10.0f);
    sprite.SetPriority(1);

    // The record is emptied first, so the three draws counted below come from this one render.
    VisionTestAccess::ClearFrameRecord();
    m_pRenderer->Render();
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_Draws2D.size(), 3u);
    // Drawn from the highest priority to the lowest: the text below, the sprite, the text above.
    EXPECT_EQ(frame.m_Draws2D[0].m_sText, u"AB");
    EXPECT_EQ(frame.m_Draws2D[0].m_iPriority, 3);
    EXPECT_EQ(frame.m_Draws2D[0].m_sFont, "Fonts/Small.fnt");
    EXPECT_EQ(frame.m_Draws2D[1].m_iPriority, 1);
    EXPECT_TRUE(frame.m_Draws2D[1].m_sText.empty()) << "a sprite after a text is no text";
    EXPECT_TRUE(frame.m_Draws2D[1].m_sFont.empty());
    const std::vector<VisDraw2D_t> vOver = frame.FindTexts(u"BA\nA");
    ASSERT_EQ(vOver.size(), 1u);
    EXPECT_EQ(vOver[0].m_iPriority, -5);
    // The B of the first line has its box 1 in, at 641, so the left edge of the whole draw comes
    // from the A below it.
    EXPECT_FLOAT_EQ(vOver[0].m_fLeft, 640.0f) << "where it was drawn: its second line's A at its position";
    EXPECT_FLOAT_EQ(frame.m_Draws2D[0].m_fLeft, 640.0f);
    // The search compares whole texts: "A" is part of both texts but equal to neither.
    EXPECT_TRUE(frame.FindTexts(u"A").empty());
}
