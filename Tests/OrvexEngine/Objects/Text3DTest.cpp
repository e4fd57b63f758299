// 3D texts in the fixture font "Fonts/Small.fnt" (height 16; A 8 x 12 at 2 below the line's
// top, advancing 9; B 8 x 12 one unit in, advancing 10): "AB" lays out over x 0 .. 18 and
// z 2 .. 14 in the text's X-Z plane. Alignment, colour, what each change rebuilds, and a text
// asked for without a font.
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/Text3D.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace
{
// Each test gives its own text the font loaded here, then checks the mesh the text builds. Span
// reads the mesh's extent and MeshColor its colour, so the tests compare plain numbers instead of
// vertices.
class CText3DTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        // The directory must be known before the font's relative path can be found. A failed
        // assertion in SetUp makes the test framework skip the test body.
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));
        ASSERT_TRUE(m_Font.Load("Fonts/Small.fnt"));
    }

    // The box the mesh's vertices span: x and z, least and largest.
    struct SBox
    {
        float m_fMinX, m_fMaxX, m_fMinZ, m_fMaxZ;
    };

    static SBox Span(const CText3D& text)
    {
        // The box starts inside out, so the first vertex sets both ends of each range. Without a
        // mesh it is returned that way and the caller's comparisons fail as well.
        SBox box{1e9f, -1e9f, 1e9f, -1e9f};
        const VisMeshBuffer_cl* pMesh = text.GetTextMesh();
        // An EXPECT and not an ASSERT, since a fatal assertion needs a function returning void.
        EXPECT_NE(pMesh, nullptr);
        if (!pMesh || !pMesh->GetVertexBuffer())
            return box;
        for (const VisModelVertex_t& vertex : *pMesh->GetVertexBuffer())
        {
            box.m_fMinX = std::min(box.m_fMinX, vertex.m_afPosition[0]);
            box.m_fMaxX = std::max(box.m_fMaxX, vertex.m_afPosition[0]);
            box.m_fMinZ = std::min(box.m_fMinZ, vertex.m_afPosition[2]);
            box.m_fMaxZ = std::max(box.m_fMaxZ, vertex.m_afPosition[2]);
            // The text lies flat in its plane, so a y other than 0 is an error for every
            // alignment.
            EXPECT_EQ(vertex.m_afPosition[1], 0.0f);
        }
        return box;
    }

    // The colour of every vertex when they all have one; 0 otherwise.
    static uint32_t MeshColor(const CText3D& text)
    {
        const VisMeshBuffer_cl* pMesh = text.GetTextMesh();
        // Returning 0 cannot be mistaken for success here, because the colours the tests expect
        // are opaque and so not 0.
        if (!pMesh || !pMesh->GetVertexBuffer() || pMesh->GetVertexBuffer()->empty())
            return 0;
        const uint32_t uFirst = pMesh->GetVertexBuffer()->front().m_uColor;
        for (const VisModelVertex_t& vertex : *pMesh->GetVertexBuffer())
            if (vertex.m_uColor != uFirst)
                return 0;
        return uFirst;
    }

    // The texts point to this font without owning it. As a fixture member it outlives the texts
    // declared in the test bodies.
    CFont m_Font;
};

struct SAlignmentCase
{
    const char* m_szName;
    int32_t m_iAlignment;
    float m_fMinX, m_fMaxX, m_fMinZ, m_fMaxZ;
};

// Makes the test framework print the case's name in a failure instead of the raw bytes of the
// struct.
void PrintTo(const SAlignmentCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

class CText3DAlignmentTest : public CText3DTest, public ::testing::WithParamInterface<SAlignmentCase>
{
};

// The unaligned box is x 0 .. 18, z 2 .. 14. Alignments 0, 1 and 2 all lower z by half of 14,
// giving -5 .. 7, and shift x by 0, 9 or 18. Any other value, here 7, shifts by the full 18 and
// 14, giving x -18 .. 0 and z -12 .. 0.
const SAlignmentCase ALIGNMENT_CASES[] = {
    {"LeftStartsAtTheOrigin", 0, 0.0f, 18.0f, -5.0f, 7.0f},
    {"CentreCentresOnIt", 1, -9.0f, 9.0f, -5.0f, 7.0f},
    {"RightEndsAtIt", 2, -18.0f, 0.0f, -5.0f, 7.0f},
    {"AnyOtherShiftsByTheWholeWidthAndHeight", 7, -18.0f, 0.0f, -12.0f, 0.0f},
};
} // namespace

TEST_F(CText3DTest, ANewTextHasNoFontNoTextNoMeshAndIsWhiteCentredAndUnscaled)
{
    CText3D text;
    EXPECT_EQ(text.GetFont(), nullptr);
    // The empty text is a pointer to a terminator, not null, so callers may read it without a
    // check.
    ASSERT_NE(text.GetText(), nullptr);
    EXPECT_EQ(text.GetText()[0], u'\0');
    EXPECT_EQ(text.GetTextMesh(), nullptr);
    EXPECT_EQ(text.GetAlignment(), 1);
    EXPECT_EQ(text.GetColor(), OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(text.GetScale().x, 1.0f);
    EXPECT_TRUE(text.IsVisible());
}

TEST_P(CText3DAlignmentTest, TheTextStandsAgainstTheOriginAsAligned)
{
    CText3D text;
    text.SetFont(&m_Font);
    text.SetAlignment(GetParam().m_iAlignment);
    text.SetText(u"AB");
    ASSERT_NE(text.GetTextMesh(), nullptr);
    // Two glyphs of two triangles each, with no shared vertices: 2 x 6 = 12.
    EXPECT_EQ(text.GetTextMesh()->GetVertexCount(), 12);
    const SBox box = Span(text);
    EXPECT_EQ(box.m_fMinX, GetParam().m_fMinX);
    EXPECT_EQ(box.m_fMaxX, GetParam().m_fMaxX);
    EXPECT_EQ(box.m_fMinZ, GetParam().m_fMinZ);
    EXPECT_EQ(box.m_fMaxZ, GetParam().m_fMaxZ);

    // Set on the built mesh, from another alignment, it gives the same.
    CText3D other;
    other.SetFont(&m_Font);
    // The starting alignment has to differ from the one under test, or the later call would change
    // nothing: left starts from right, the others start from left.
    other.SetAlignment(GetParam().m_iAlignment == 0 ? 2 : 0);
    other.SetText(u"AB");
    other.SetAlignment(GetParam().m_iAlignment);
    const SBox again = Span(other);
    EXPECT_EQ(again.m_fMinX, GetParam().m_fMinX);
    EXPECT_EQ(again.m_fMaxZ, GetParam().m_fMaxZ);
}

INSTANTIATE_TEST_SUITE_P(Alignments, CText3DAlignmentTest, ::testing::ValuesIn(ALIGNMENT_CASES),
                         [](const ::testing::TestParamInfo<SAlignmentCase>& info) { return info.param.m_szName; });

TEST_F(CText3DTest, AligningTwiceDoesNotShiftTwice)
{
    CText3D text;
    text.SetFont(&m_Font);
    text.SetText(u"AB");
    // A new text is already centred, so both calls repeat the current alignment. If the offset
    // were added to the placed vertices again, the least x would go from -9 to -18.
    text.SetAlignment(1);
    text.SetAlignment(1);
    const SBox box = Span(text);
    EXPECT_EQ(box.m_fMinX, -9.0f);
    EXPECT_EQ(box.m_fMinZ, -5.0f);
}

TEST_F(CText3DTest, TheColourIsPackedIntoEveryVertexBeforeAndAfterTheText)
{
    CText3D text;
    text.SetFont(&m_Font);
    text.SetColor(OrvexColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    text.SetText(u"AB");
    // Packed as alpha, red, green, blue from the high byte down. Half of 255 is 127.5 and is cut
    // to 0x7F, not rounded up to 0x80.
    EXPECT_EQ(MeshColor(text), 0xFFFF7F00u);
    // Recoloured in place: the same mesh.
    const VisMeshBuffer_cl* pMesh = text.GetTextMesh();
    text.SetColor(OrvexColorRGBAf(2.0f, -1.0f, 0.5f, 1.5f));
    EXPECT_EQ(text.GetTextMesh(), pMesh);
    // Packing clamps each channel to 0 .. 1 first: red 2 becomes FF, green -1 becomes 00 and alpha
    // 1.5 becomes FF. The text itself still returns the colour as it was given.
    EXPECT_EQ(MeshColor(text), 0xFFFF007Fu);
    EXPECT_EQ(text.GetColor(), OrvexColorRGBAf(2.0f, -1.0f, 0.5f, 1.5f));
}

TEST_F(CText3DTest, WithoutAFontTheTextAndMeshHeldAreKept)
{
    CText3D text;
    {
        // The inner scope ends this capture before the second one below, which counts its reports.
        CReportCapture reports;
        text.SetText(u"AB");
        EXPECT_TRUE(reports.Contains("CText3DImpl::SetText - Font NOT set, use SetFont first!"));
    }
    EXPECT_EQ(text.GetText()[0], u'\0');
    EXPECT_EQ(text.GetTextMesh(), nullptr);

    text.SetFont(&m_Font);
    text.SetText(u"AB");
    VisMeshBuffer_cl* pMesh = text.GetTextMesh();
    ASSERT_NE(pMesh, nullptr);
    // Taking the font away does not drop the mesh. The refused text that follows must leave both
    // the old string and the old mesh in place.
    text.SetFont(nullptr);
    CReportCapture reports;
    text.SetText(u"V");
    EXPECT_EQ(reports.Count(), 1u);
    EXPECT_EQ(std::u16string(text.GetText()), u"AB");
    EXPECT_EQ(text.GetTextMesh(), pMesh);
}

TEST_F(CText3DTest, ANewFontTakesEffectAtTheNextText)
{
    // Declared before the text that will point to it, so it is destroyed after that text.
    CFont unloaded;
    CText3D text;
    text.SetFont(&m_Font);
    text.SetText(u"AB");
    VisMeshBuffer_cl* pMesh = text.GetTextMesh();
    text.SetFont(&unloaded);
    EXPECT_EQ(text.GetTextMesh(), pMesh);
    EXPECT_EQ(text.GetFont(), &unloaded);
    // A font that holds no engine font builds nothing either.
    CReportCapture reports;
    text.SetText(u"V");
    EXPECT_EQ(reports.Count(), 1u);
    EXPECT_EQ(text.GetTextMesh(), pMesh);
}

TEST_F(CText3DTest, SetActiveShowsOrHidesTheTextAndLeavesTheEntityAlone)
{
    CText3D text;
    // Compared with the starting value and not a fixed one: the test only claims that SetActive on
    // a text leaves the entity's own flag unchanged, whatever it was.
    const bool bActive = text.IsActive();
    text.SetActive(false);
    EXPECT_FALSE(text.IsVisible());
    EXPECT_EQ(text.IsActive(), bActive);
    text.SetActive(true);
    EXPECT_TRUE(text.IsVisible());
    EXPECT_EQ(text.IsActive(), bActive);
}

TEST_F(CText3DTest, TheMeshGoesWithTheTextAndTheFontStays)
{
    // Taken as a baseline, since other mesh buffers may be alive. The second SetText must replace
    // the first mesh, so the count rises by one and not two.
    const int iBuffers = VisMeshBuffer_cl::GetLiveMeshBufferCount();
    {
        CText3D text;
        text.SetFont(&m_Font);
        text.SetText(u"AB");
        text.SetText(u"BA");
        EXPECT_EQ(VisMeshBuffer_cl::GetLiveMeshBufferCount(), iBuffers + 1);
    }
    EXPECT_EQ(VisMeshBuffer_cl::GetLiveMeshBufferCount(), iBuffers);
    EXPECT_TRUE(m_Font.IsLoaded());
}
