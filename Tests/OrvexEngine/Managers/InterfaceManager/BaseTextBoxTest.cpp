// Wrapping a text into lines by words and by characters: where lines break, line breaks in
// the text, the indent (also with blanks that have no width), and the line objects that stay
// allocated when a later text is shorter.
#include "OrvexEngine/Interface/Managers/InterfaceManager/BaseTextBox.h"
#include "Tests/OrvexEngine/Managers/InterfaceManager/WidgetFixture.h"
#include "Tests/Support/ReportCapture.h"

namespace
{
// Every character is 10 wide, a blank iBlankWidth; the font is not needed.
class CMeasuredTextBox : public CBaseTextBox
{
public:
    // The null font works only because MeasureText below supplies each width. The height of 100
    // and the scale of 1 play no part in wrapping. Passing a blank width of zero or less builds
    // the degenerate case that the indent test needs.
    CMeasuredTextBox(float fWidth, int iBlankWidth = 10) : CBaseTextBox(fWidth, 100.0f, nullptr, 1.0f), m_iBlankWidth(iBlankWidth) {}

    void OnTextUpdate() override { ++m_iUpdates; }
    // Gives round widths, so each expected break can be worked out by hand: "AB CD" measures 50
    // with the default blank. Only u' ' counts as a blank.
    int MeasureText(const OrvexWideString& sText) override
    {
        int iWidth = 0;
        for (int i = 0; i < sText.GetLength(); ++i)
            iWidth += sText[i] == u' ' ? m_iBlankWidth : 10;
        return iWidth;
    }

    // Stops at GetLineCount, not GetLineObjectCount, so empty line objects left over from a longer
    // text do not show up. Converting to UTF-8 lets a failed comparison print readable text.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> vLines;
        for (int i = 0; i < GetLineCount(); ++i)
            vLines.push_back(GetLine(i).ToUtf8());
        return vLines;
    }

    // Counts the calls of OnTextUpdate, which shows whether a call on the box really produced a
    // new text.
    int m_iUpdates = 0;
    int m_iBlankWidth;
};

struct SWrapCase
{
    const char* m_szName;
    float m_fWidth;
    bool m_bWords;
    // In the same units as the box width, not in characters: 25 with blanks of 10 becomes three
    // blanks.
    int m_iIndent;
    const char16_t* m_szText;
    std::vector<std::string> m_vLines;
};

class BaseTextBoxWrapTest : public ::testing::TestWithParam<SWrapCase>
{
};
} // namespace

// The formula below, traced for "ABCD" by characters at width 50: A needs 10+10+0+10 = 30 and B
// needs 10+10+10+10 = 40, so both fit. C finds a running width of 30, needs 60 and starts the next
// line.
TEST_P(BaseTextBoxWrapTest, LinesBreakWhereTheNextUnitWouldNotFit)
{
    const SWrapCase& c = GetParam();
    CMeasuredTextBox box(c.m_fWidth);
    // Wrap mode and indent are set before the text, so the single SetText below wraps with both in
    // force.
    box.SetWrapByWords(c.m_bWords);
    box.SetIndent(c.m_iIndent);
    box.SetText(c.m_szText, u'\n');
    EXPECT_EQ(box.Lines(), c.m_vLines);
    // The three setter calls together may notify only once.
    EXPECT_EQ(box.m_iUpdates, 1);
    // Wrapping must not alter the stored text: added indents, the blanks between characters and
    // the breaks exist only in the line objects.
    EXPECT_EQ(OrvexWideString::ToUtf8(box.GetText()), OrvexWideString::ToUtf8(c.m_szText));
}

// Needed width of a unit: (indent on the first line) + blank + unit + running width + 10, where
// the running width counts the blanks skipped before a word as well as the blank put between.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseTextBoxWrapTest,
    ::testing::Values(
        SWrapCase{"words fit on one line", 200.0f, true, 0, u"AB CD", {"AB CD"}},
        SWrapCase{"the third word breaks", 100.0f, true, 0, u"AB CD EF", {"AB CD", "EF"}},
        SWrapCase{"a first word wider than the box leaves line zero empty", 50.0f, true, 0, u"ABCDEFG", {"", "ABCDEFG"}},
        SWrapCase{"a line break ends a line", 200.0f, true, 0, u"AB\nCD", {"AB", "CD"}},
        SWrapCase{"two line breaks give an empty line", 200.0f, true, 0, u"AB\n\nCD", {"AB", "", "CD"}},
        SWrapCase{"characters are units separated by blanks", 100.0f, false, 0, u"ABC", {"A B C"}},
        SWrapCase{"characters break like words", 50.0f, false, 0, u"ABCD", {"A B", "C D"}},
        SWrapCase{"characters after a line break", 200.0f, false, 0, u"AB\nCD", {"A B", "C D"}},
        SWrapCase{"the indent is rounded up to whole blanks", 200.0f, true, 25, u"AB", {"   AB"}},
        SWrapCase{"the indent counts on the first line only", 70.0f, true, 25, u"AB CD EF", {"   AB", "CD EF"}},
        SWrapCase{"an empty text gives one empty line", 100.0f, true, 0, u"", {""}}),
    [](const ::testing::TestParamInfo<SWrapCase>& info) { return TestSupport::TestName(info.param.m_szName); });

// The indent is built from whole blanks, so its count depends on the blank's width. With a width
// of 0 or -3, adding blanks never reaches 20; the box must settle for one blank and report it.
TEST(BaseTextBoxTest, AnIndentWithBlanksWithoutWidthStillEnds)
{
    for (int iBlank : {0, -3})
    {
        // Created inside the loop so that a report from the first width cannot satisfy the check
        // for the second.
        CReportCapture reports;
        CMeasuredTextBox box(200.0f, iBlank);
        box.SetIndent(20);
        box.SetText(u"AB", u'\n');
        EXPECT_EQ(box.Lines(), (std::vector<std::string>{" AB"})) << iBlank;
        EXPECT_TRUE(reports.Contains("indent")) << iBlank;
    }
}

// A break character of zero equals the terminator of the text. Taken as an ordinary line break, it
// would make the scan step over the end, so the text has to come out as one line.
TEST(BaseTextBoxTest, AZeroBreakCharacterNeverReadsPastTheText)
{
    CMeasuredTextBox box(200.0f);
    box.SetText(u"AB CD", u'\0');
    EXPECT_EQ(box.Lines(), (std::vector<std::string>{"AB CD"}));
}

TEST(BaseTextBoxTest, AShorterTextLeavesTheExtraLineObjectsEmpty)
{
    CMeasuredTextBox box(200.0f);
    box.SetText(u"A\nB\nC\nD\nE", u'\n');
    EXPECT_EQ(box.GetLineCount(), 5);
    box.SetText(u"F\nG", u'\n');
    EXPECT_EQ(box.GetLineCount(), 2);
    // Asserts rather than expects, because the loop below reads line objects up to index 4.
    ASSERT_EQ(box.GetLineObjectCount(), 5);
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(box.GetLine(i).IsEmpty()) << i;
    EXPECT_EQ(box.Lines(), (std::vector<std::string>{"F", "G"}));
}

// Null differs from an empty text, which gives one empty line: here nothing is wrapped again and
// OnTextUpdate is not called a second time.
TEST(BaseTextBoxTest, ANullTextKeepsTheTextAndTheLines)
{
    CMeasuredTextBox box(200.0f);
    box.SetText(u"A\nB", u'\n');
    box.SetText(nullptr, u'\n');
    EXPECT_EQ(box.Lines(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(box.m_iUpdates, 1);
}

// "EF" needs 10+20+70+10 = 110, which fits in 200 but not in 100. Only the size changes, so the
// box has to wrap its stored text itself.
TEST(BaseTextBoxTest, ANewSizeWrapsTheTextAgain)
{
    CMeasuredTextBox box(200.0f);
    box.SetText(u"AB CD EF", u'\n');
    EXPECT_EQ(box.GetLineCount(), 1);
    box.SetSize(OrvexVector2f(100.0f, 100.0f));
    EXPECT_EQ(box.Lines(), (std::vector<std::string>{"AB CD", "EF"}));
}

TEST_F(CWidgetFixture, TheVisibleLineCountIsTheHeightOverTheScaledFontHeight)
{
    // CMeasuredTextBox always passes a null font, so this test needs its own box that takes the
    // fixture's font. No text is set, hence the zero width.
    class CBox : public CBaseTextBox
    {
    public:
        CBox(CFont* pFont) : CBaseTextBox(100.0f, 100.0f, pFont, 1.0f) {}
        void OnTextUpdate() override {}
        int MeasureText(const OrvexWideString&) override { return 0; }
    };
    CBox box(&m_Font); // 16 high
    // The count is rounded down to whole lines: 100 / 16 = 6.25 gives 6, and at scale 2 the font
    // is 32 high, so 3.125 gives 3.
    EXPECT_EQ(box.GetVisibleLineCount(), 6);
    box.SetScale(2.0f);
    EXPECT_EQ(box.GetVisibleLineCount(), 3);
    // Without a font there is no height to divide by, and the answer is zero lines.
    CBox noFont(nullptr);
    EXPECT_EQ(noFont.GetVisibleLineCount(), 0);
}
