// Bitmap fonts of the headless engine: the description file (good and damaged ones), the
// layout of a text into glyph vertices (advances, kerning, spaces, line feeds under a tall
// glyph, characters the font lacks), its measure, and one font object per file.
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/TemporaryFolder.h"

#include "Platform/Vision/Resources/VisFont.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisRender2DInterface.h"

#include <string>
#include <vector>

namespace
{
// The fixture font "Fonts/Small.fnt": height 16, a 64 x 32 page; A (8 x 12 at 2 below the
// line's top, advance 9), B (offset 1, advance 10), V (advance 9), g (8 x 16 at 4, advance 9,
// reaching 20 below the top), i (3 wide, offset 1, advance 5), space (advance 5); A then V
// kerned by -2.
class CFontTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));
        m_pFont = Vision::Fonts.LoadFont("Fonts/Small.fnt");
        ASSERT_NE(m_pFont, nullptr) << VisGetLastResourceError();
    }

    std::vector<VisVertex2D_t> Layout(const char16_t* szText, int iMax = 600)
    {
        std::vector<VisVertex2D_t> vVertices(static_cast<size_t>(iMax));
        VTextureObject* pTexture = nullptr;
        const int iCount = m_pFont->GenerateVertices(szText, vVertices.data(), iMax, pTexture);
        EXPECT_EQ(pTexture, m_pFont->GetTexture());
        vVertices.resize(static_cast<size_t>(iCount));
        return vVertices;
    }

    VisFont_cl* m_pFont = nullptr;
};

// The box of glyph g of a layout: left, bottom, right, top.
struct SBox
{
    float m_fLeft, m_fBottom, m_fRight, m_fTop;
};

SBox GlyphBox(const std::vector<VisVertex2D_t>& vVertices, size_t uGlyph)
{
    const VisVertex2D_t& bottomLeft = vVertices[uGlyph * 6];
    const VisVertex2D_t& topRight = vVertices[uGlyph * 6 + 4];
    return {bottomLeft.x, bottomLeft.y, topRight.x, topRight.y};
}
} // namespace

TEST_F(CFontTest, TheDescriptionGivesHeightPageAndGlyphs)
{
    EXPECT_EQ(m_pFont->GetFontHeight(), 16.0f);
    ASSERT_NE(m_pFont->GetTexture(), nullptr);
    EXPECT_EQ(m_pFont->GetTexture()->GetFilename(), "Fonts/Small_0.dds");
    EXPECT_EQ(m_pFont->GetDescription().m_sFace, "Small");
    EXPECT_EQ(m_pFont->GetDescription().m_Glyphs.size(), 6u);
    EXPECT_EQ(Vision::Fonts.LoadFont("FONTS\\small.FNT"), m_pFont) << "one font object per file";
    EXPECT_EQ(Vision::Fonts.GetManager().GetResourceCount(), 1);
}

TEST_F(CFontTest, EachGlyphIsTwoTrianglesOfItsBoxWithItsTextureRectangle)
{
    const std::vector<VisVertex2D_t> vVertices = Layout(u"B");
    ASSERT_EQ(vVertices.size(), 6u);
    // Bottom left, bottom right, top left; bottom right, top right, top left. The first line's
    // top is at the font's height; B sits 2 below it, 12 high, 1 right of the pen.
    const float afExpected[6][4] = {{1, 2, 8.0f / 64, 12.0f / 32}, {9, 2, 16.0f / 64, 12.0f / 32},
                                    {1, 14, 8.0f / 64, 0},          {9, 2, 16.0f / 64, 12.0f / 32},
                                    {9, 14, 16.0f / 64, 0},         {1, 14, 8.0f / 64, 0}};
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(vVertices[i].x, afExpected[i][0]) << "vertex " << i;
        EXPECT_FLOAT_EQ(vVertices[i].y, afExpected[i][1]) << "vertex " << i;
        EXPECT_FLOAT_EQ(vVertices[i].u, afExpected[i][2]) << "vertex " << i;
        EXPECT_FLOAT_EQ(vVertices[i].v, afExpected[i][3]) << "vertex " << i;
        EXPECT_EQ(vVertices[i].m_uColour, 0xFFFFFFFFu);
    }
}

TEST_F(CFontTest, ThePenMovesByAdvanceAndKerningAndSpacesDrawNothing)
{
    // A at 0; V kerned 2 closer (pen 9 - 2); space moves 5 and draws nothing; B at 7 + 9 + 5 + 1;
    // "x" is not in the font and is skipped; i follows B's advance.
    const std::vector<VisVertex2D_t> vVertices = Layout(u"AV Bxi");
    ASSERT_EQ(vVertices.size(), 4u * 6u);
    EXPECT_FLOAT_EQ(GlyphBox(vVertices, 0).m_fLeft, 0.0f);
    EXPECT_FLOAT_EQ(GlyphBox(vVertices, 1).m_fLeft, 7.0f);
    EXPECT_FLOAT_EQ(GlyphBox(vVertices, 2).m_fLeft, 22.0f);
    EXPECT_FLOAT_EQ(GlyphBox(vVertices, 3).m_fLeft, 32.0f);
    // No kerning across a pair the font does not list.
    EXPECT_FLOAT_EQ(GlyphBox(Layout(u"VA"), 1).m_fLeft, 9.0f);
}

TEST_F(CFontTest, TheFontsSpacingWidensEveryStepOfThePenInTheLayoutAndTheMeasure)
{
    // The fixture font with 3 of spacing: A at 0, V at 9 - 2 + 3, B after V's advance and
    // spacing; the measure ends 3 further per glyph.
    const std::vector<uint8_t> vSmall = TestSupport::ReadBytes(SKARROW_SOURCE_DIR "/Tests/Fixtures/Fonts/Small.fnt");
    std::string sText(vSmall.begin(), vSmall.end());
    const size_t uAt = sText.find("spacing=0,0");
    ASSERT_NE(uAt, std::string::npos);
    sText.replace(uAt, 11, "spacing=3,0");
    TestSupport::CTemporaryFolder folder("font");
    TestSupport::WriteText(folder.Path() / "Spaced.fnt", sText);
    ASSERT_TRUE(Vision::File.AddDataDirectory(folder.Path().c_str()));
    VisFont_cl* pFont = Vision::Fonts.LoadFont("Spaced.fnt");
    ASSERT_NE(pFont, nullptr) << VisGetLastResourceError();

    std::vector<VisVertex2D_t> vVertices(18);
    VTextureObject* pTexture = nullptr;
    ASSERT_EQ(pFont->GenerateVertices(u"AVB", vVertices.data(), 18, pTexture), 18);
    EXPECT_FLOAT_EQ(GlyphBox(vVertices, 1).m_fLeft, 10.0f);
    EXPECT_FLOAT_EQ(GlyphBox(vVertices, 2).m_fLeft, 10.0f + 12.0f + 1.0f);
    VisRect_t rect;
    ASSERT_TRUE(pFont->GetTextDimension(u"AV", -1, rect));
    EXPECT_FLOAT_EQ(rect.m_fMaxX, 9.0f - 2.0f + 9.0f + 2.0f * 3.0f);
}

TEST_F(CFontTest, ALineFeedStartsLowerByTheTallestGlyphOfTheLineEnded)
{
    // g reaches 20 below its line's top: the second line's top is at 16 - 20.
    const std::vector<VisVertex2D_t> vTall = Layout(u"gA\nA");
    ASSERT_EQ(vTall.size(), 18u);
    EXPECT_FLOAT_EQ(GlyphBox(vTall, 2).m_fLeft, 0.0f);
    EXPECT_FLOAT_EQ(GlyphBox(vTall, 2).m_fTop, -4.0f - 2.0f);
    // A line of short glyphs is the font's height.
    const std::vector<VisVertex2D_t> vShort = Layout(u"A\n\nA");
    ASSERT_EQ(vShort.size(), 12u);
    EXPECT_FLOAT_EQ(GlyphBox(vShort, 1).m_fTop, 16.0f - 32.0f - 2.0f);
}

TEST_F(CFontTest, OnlyWholeGlyphsThatFitAreWritten)
{
    EXPECT_EQ(Layout(u"AAA", 17).size(), 12u);
    EXPECT_EQ(Layout(nullptr).size(), 0u);
}

TEST_F(CFontTest, TheMeasureSpansTheLongestLineAndEveryLine)
{
    VisRect_t rect;
    ASSERT_TRUE(m_pFont->GetTextDimension(u"AV\nBBB\ng", -1, rect));
    EXPECT_FLOAT_EQ(rect.m_fMinX, 0.0f);
    EXPECT_FLOAT_EQ(rect.m_fMaxX, 30.0f);
    EXPECT_FLOAT_EQ(rect.m_fMaxY, 16.0f);
    EXPECT_FLOAT_EQ(rect.m_fMinY, 16.0f - 16.0f - 16.0f - 20.0f);
    ASSERT_TRUE(m_pFont->GetTextDimension(u"AV\nBBB", 2, rect));
    EXPECT_FLOAT_EQ(rect.m_fMaxX, 16.0f) << "the first two characters: A, then V kerned";
    EXPECT_FALSE(m_pFont->GetTextDimension(nullptr, -1, rect));
}

TEST_F(CFontTest, TheMeasureSpansTheGlyphImagesWithTheirOffsets)
{
    // B's image starts 1 after its pen, i's too; A's at its pen.
    VisRect_t rect;
    ASSERT_TRUE(m_pFont->GetTextDimension(u"BA", -1, rect));
    EXPECT_FLOAT_EQ(rect.m_fMinX, 1.0f);
    EXPECT_FLOAT_EQ(rect.m_fMaxX, 19.0f) << "the pen's end";
    ASSERT_TRUE(m_pFont->GetTextDimension(u"A\n iB", -1, rect));
    EXPECT_FLOAT_EQ(rect.m_fMinX, 0.0f) << "the leftmost image of every line";
    ASSERT_TRUE(m_pFont->GetTextDimension(u" i", -1, rect));
    EXPECT_FLOAT_EQ(rect.m_fMinX, 6.0f) << "a space before the first image moves it";
    ASSERT_TRUE(m_pFont->GetTextDimension(u"  ", -1, rect));
    EXPECT_FLOAT_EQ(rect.m_fMinX, 0.0f) << "no image: from the pen's start";
    EXPECT_FLOAT_EQ(rect.m_fMaxX, 10.0f);

    // A glyph reaching left of its pen, and one reaching beyond its advance.
    const std::vector<uint8_t> vSmall = TestSupport::ReadBytes(SKARROW_SOURCE_DIR "/Tests/Fixtures/Fonts/Small.fnt");
    std::string sText(vSmall.begin(), vSmall.end());
    for (const auto& change : {std::make_pair(std::string("width=8 height=12 xoffset=1 yoffset=2 xadvance=10"),
                                              std::string("width=8 height=12 xoffset=-2 yoffset=2 xadvance=10")),
                               std::make_pair(std::string("x=16 y=0  width=8 height=12 xoffset=0"),
                                              std::string("x=16 y=0  width=8 height=12 xoffset=4"))})
    {
        const size_t uAt = sText.find(change.first);
        ASSERT_NE(uAt, std::string::npos) << change.first;
        sText.replace(uAt, change.first.size(), change.second);
    }
    TestSupport::CTemporaryFolder folder("font");
    TestSupport::WriteText(folder.Path() / "Offset.fnt", sText);
    ASSERT_TRUE(Vision::File.AddDataDirectory(folder.Path().c_str()));
    VisFont_cl* pFont = Vision::Fonts.LoadFont("Offset.fnt");
    ASSERT_NE(pFont, nullptr) << VisGetLastResourceError();
    ASSERT_TRUE(pFont->GetTextDimension(u"BA", -1, rect));
    EXPECT_FLOAT_EQ(rect.m_fMinX, -2.0f);
    EXPECT_FLOAT_EQ(rect.m_fMaxX, 19.0f);
    ASSERT_TRUE(pFont->GetTextDimension(u"AV", -1, rect));
    EXPECT_FLOAT_EQ(rect.m_fMaxX, 7.0f + 4.0f + 8.0f) << "V's image ends 3 beyond its advance";
}

TEST_F(CFontTest, AFontWithoutItsPageStillLoadsAndDrawsWhite)
{
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures/Fonts"));
    // "Small.fnt" at a root's top finds its page beside it: there is one in Fonts/ only.
    VisFont_cl* pFont = Vision::Fonts.LoadFont("Small.fnt");
    ASSERT_NE(pFont, nullptr);
    EXPECT_NE(pFont->GetTexture(), nullptr);
    VisionTestAccess::ClearReports();

    EXPECT_EQ(Vision::Fonts.LoadFont("Fonts/None.fnt"), nullptr);
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("Fonts/None.fnt"));
}

namespace
{
struct SBadFontCase
{
    const char* m_szName;
    std::string m_sText;
    const char* m_szReason; // a part of the error
};

const std::string GOOD_HEAD = "common lineHeight=16 scaleW=64 scaleH=32 pages=1\npage id=0 file=\"p.dds\"\n";

const SBadFontCase BAD_FONT_CASES[] = {
    {"empty", "", "no \"common\" line"},
    {"no common", "page id=0 file=\"p.dds\"\n", "no \"common\" line"},
    {"no page", "common lineHeight=16 scaleW=64 scaleH=32 pages=1\n", "no page 0"},
    {"zero height", "common lineHeight=0 scaleW=64 scaleH=32 pages=1\npage id=0 file=\"p.dds\"\n", "lineHeight"},
    {"height not a number", "common lineHeight=1x scaleW=64 scaleH=32 pages=1\n", "line 1 (common): lineHeight=\"1x\""},
    {"page too large", "common lineHeight=16 scaleW=99999 scaleH=32 pages=1\n", "scaleW"},
    {"quote not closed", GOOD_HEAD + "info face=\"Small\n", "line 3: a quoted text is not closed"},
    {"code point beyond unicode", GOOD_HEAD + "char id=1114112 x=0 y=0 width=1 height=1\n", "id="},
    {"negative width", GOOD_HEAD + "char id=65 x=0 y=0 width=-1 height=1\n", "width="},
    {"huge number", GOOD_HEAD + "char id=65 x=99999999999999999999999999 y=0\n", "x="},
    {"char without id", GOOD_HEAD + "char x=0 y=0 width=1 height=1\n", "without id"},
    {"page 0 without file", "common lineHeight=16 scaleW=64 scaleH=32 pages=1\npage id=0\n", "names no file"},
};

class CBadFontTest : public ::testing::TestWithParam<SBadFontCase>
{
};
} // namespace

TEST_P(CBadFontTest, IsRefusedNamingTheLineAndTheFault)
{
    VisFontDescription_t description;
    std::string sError;
    EXPECT_FALSE(VisFontFile::Parse(GetParam().m_sText.data(), GetParam().m_sText.size(), description, sError));
    EXPECT_NE(sError.find(GetParam().m_szReason), std::string::npos) << sError;
}

INSTANTIATE_TEST_SUITE_P(Files, CBadFontTest, ::testing::ValuesIn(BAD_FONT_CASES), TestSupport::SCaseName());

TEST(CFontFileTest, GlyphsOfOtherPagesAreDroppedAndCountedAndUnknownTagsSkipped)
{
    const std::string sText = GOOD_HEAD + "chars count=2\nchar id=65 x=0 y=0 width=8 height=8 page=0\n"
                                          "char id=66 x=0 y=0 width=8 height=8 page=1\nfuture tag=1\n"
                                          "kerning first=65 second=66 amount=-3\r\n";
    VisFontDescription_t description;
    std::string sError;
    ASSERT_TRUE(VisFontFile::Parse(sText.data(), sText.size(), description, sError)) << sError;
    EXPECT_EQ(description.m_Glyphs.size(), 1u);
    EXPECT_EQ(description.m_iDroppedGlyphs, 1);
    EXPECT_EQ(description.m_Kernings.at(VisFontFile::KerningKey(65, 66)), -3);
    EXPECT_EQ(description.m_sPageFile, "p.dds");
}

TEST(CFontFileTest, AFileBeyondTheSizeLimitIsRefusedUnread)
{
    VisFontDescription_t description;
    std::string sError;
    EXPECT_FALSE(VisFontFile::Parse(nullptr, static_cast<size_t>(VisFontFile::MAX_FILE_SIZE) + 1, description, sError));
    EXPECT_NE(sError.find("more than"), std::string::npos) << sError;
}

TEST_F(CFontTest, ATextMeshLiesInTheXZPlaneInTheColourGiven)
{
    VSmartPtr<VisMeshBuffer_cl> spMesh = m_pFont->CreateTextMesh(u"A V", 0x80102030u, 0, nullptr);
    ASSERT_NE(spMesh, nullptr);
    // The layout's glyphs (the space has none), font y as z.
    const std::vector<VisVertex2D_t> vLayout = Layout(u"A V");
    ASSERT_EQ(spMesh->GetVertexCount(), static_cast<int>(vLayout.size()));
    EXPECT_EQ(spMesh->GetPrimitiveCount(), static_cast<int>(vLayout.size()) / 3);
    EXPECT_NE(spMesh->GetVertexDescriptor().m_uStreamMask & VERTEX_STREAM_COLOR, 0u);
    for (size_t i = 0; i < vLayout.size(); ++i)
    {
        const VisModelVertex_t& vertex = spMesh->GetVertexBuffer()->at(i);
        EXPECT_EQ(vertex.m_afPosition[0], vLayout[i].x);
        EXPECT_EQ(vertex.m_afPosition[1], 0.0f);
        EXPECT_EQ(vertex.m_afPosition[2], vLayout[i].y);
        EXPECT_EQ(vertex.m_afTexCoord[1], vLayout[i].v);
        EXPECT_EQ(vertex.m_uColor, 0x80102030u);
    }
    EXPECT_EQ(m_pFont->CreateTextMesh(nullptr, 0, 0, nullptr), nullptr);
}

TEST_F(CFontTest, LockedVerticesSharedWithAnotherBufferAreCopiedFirst)
{
    VSmartPtr<VisMeshBuffer_cl> spMesh = m_pFont->CreateTextMesh(u"A", 0xFFFFFFFFu, 0, nullptr);
    VSmartPtr<VisMeshBuffer_cl> spShared = new VisMeshBuffer_cl;
    spShared->SetVertexBuffer(spMesh->GetVertexBuffer(), spMesh->GetVertexDescriptor(), spMesh->GetVertexCount());
    VisModelVertex_t* pVertices = spMesh->LockVertices();
    ASSERT_NE(pVertices, nullptr);
    EXPECT_EQ(spMesh->LockVertices(), nullptr); // locked already
    pVertices[0].m_uColor = 0u;
    spMesh->UnlockVertices();
    EXPECT_EQ(spMesh->GetVertexBuffer()->at(0).m_uColor, 0u);
    EXPECT_EQ(spShared->GetVertexBuffer()->at(0).m_uColor, 0xFFFFFFFFu);
    // Once its own, the buffer writes in place.
    EXPECT_EQ(spMesh->LockVertices(), pVertices);
    spMesh->UnlockVertices();
}
