// The text widgets in the fixture font (16 high): the label's alignment and its visibility
// that also enables, the text box's line places, its error line and vertical alignment, and
// the scrollable text box's window at the ends of its text.
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleScrollableTextBox.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleTextBox.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "Tests/OrvexEngine/Managers/InterfaceManager/WidgetFixture.h"
#include "Tests/Support/ReportCapture.h"

namespace
{
// Checks where the text widgets put their lines and what each line shows, with the widgets built
// directly and no form, panel or mouse involved. Desc describes a text box in the fixture font at
// scale 1, and Shown and AllShown read the line texts back for comparison. A widget's origin is
// its centre, so a box 200 by 100 runs from -100 to 100 across and from 50 down to -50, and the
// expected places are worked out from those edges. The order of calls matters in several tests, as
// some setters place or write the lines again and others do not.
class TextWidgetsTest : public CWidgetFixture
{
protected:
    CSimpleTextBox::SDesc Desc(float fWidth, float fHeight)
    {
        CSimpleTextBox::SDesc desc;
        desc.m_fWidth = fWidth;
        desc.m_fHeight = fHeight;
        // The description holds a pointer to the fixture's font, which outlives the boxes made
        // inside a test.
        desc.m_pFont = &m_Font;
        desc.m_fScale = 1.0f;
        return desc;
    }

    static std::string Shown(const CSimpleTextLines& lines, int i) { return OrvexWideString::ToUtf8(lines.Get(i)->GetText()); }
    static std::vector<std::string> AllShown(const CSimpleTextLines& lines)
    {
        // Unused lines come back as empty strings, so comparing the whole list also checks how
        // many line texts there are.
        std::vector<std::string> v;
        for (int i = 0; i < lines.GetCount(); ++i)
            v.push_back(Shown(lines, i));
        return v;
    }
};
} // namespace

TEST_F(TextWidgetsTest, ALabelsTextStandsAtTheEdgeItsAlignmentNames)
{
    CSimpleLabel label(200.0f, 20.0f, &m_Font);
    // A new label is aligned left, so its text starts at the left edge, half of 200 from the
    // centre.
    EXPECT_EQ(label.GetText2D()->GetPosition().x, -100.0f);
    label.SetAlignment(2);
    EXPECT_EQ(label.GetText2D()->GetPosition().x, 100.0f);
    EXPECT_EQ(label.GetText2D()->GetAlignment(), 2);
    // The new size moves the text at once: the right edge of a label 100 wide is at 50, without
    // another SetAlignment.
    label.SetSize(OrvexVector2f(100.0f, 20.0f));
    EXPECT_EQ(label.GetText2D()->GetPosition().x, 50.0f);
    label.SetAlignment(1);
    EXPECT_EQ(label.GetText2D()->GetPosition().x, 0.0f);
    label.SetAlignment(5);
    EXPECT_EQ(label.GetText2D()->GetPosition().x, 0.0f) << "another value keeps the place";
    label.SetText(u"AB");
    EXPECT_EQ(label.GetTextWidth(u"AB"), CText2D::MeasureTextWidth(u"AB", &m_Font, 0.0f, 1.0f));
    label.SetTextScale(2.0f);
    EXPECT_EQ(label.GetTextWidth(u"AB"), 2.0f * CText2D::MeasureTextWidth(u"AB", &m_Font, 0.0f, 1.0f));
}

TEST_F(TextWidgetsTest, HidingALabelAlsoDisablesIt)
{
    CSimpleLabel label(200.0f, 20.0f, &m_Font);
    // Enabled by hand first, so that the false below can only come from SetVisible.
    label.SetEnabled(true);
    label.SetVisible(false);
    EXPECT_FALSE(label.IsEnabled());
    EXPECT_FALSE(label.GetText2D()->IsVisible());
    label.SetVisible(true);
    EXPECT_TRUE(label.IsEnabled());
    // The alpha ends up in the text object's colour.
    label.SetAlpha(0.3f);
    EXPECT_FLOAT_EQ(label.GetText2D()->GetColor().a, 0.3f);
}

TEST_F(TextWidgetsTest, ATextBoxPlacesOneLinePerFittingLineFromTheTop)
{
    CSimpleTextBox box(Desc(200.0f, 100.0f));
    const CSimpleTextLines& lines = box.GetLineTexts();
    // The height over the line height alone, 6.25 cut to 6; the spacing between lines is not
    // counted.
    ASSERT_EQ(lines.GetCount(), 6); // 100 / 16
    EXPECT_EQ(box.GetLineSpacing(), 2.0f);
    EXPECT_FALSE(box.IsEnabled());
    // The first line is half a line under the top edge, 50 - 8 = 42, and each next one is 16 + 2 =
    // 18 lower.
    const float afY[] = {42.0f, 24.0f, 6.0f, -12.0f, -30.0f, -48.0f};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(lines.Get(i)->GetPosition().y, afY[i]) << i;
        EXPECT_EQ(lines.Get(i)->GetPosition().x, -100.0f) << i;
    }
    box.SetHorizontalAlignment(2);
    EXPECT_EQ(lines.Get(3)->GetPosition().x, 100.0f);
    EXPECT_EQ(lines.Get(3)->GetAlignment(), 2);
    box.SetText(u"AB\nBA", u'\n');
    EXPECT_EQ(AllShown(lines), (std::vector<std::string>{"AB", "BA", "", "", "", ""}));
}

TEST_F(TextWidgetsTest, ATextOfMoreLinesThanTheBoxShowsTheErrorLine)
{
    CSimpleTextBox box(Desc(200.0f, 100.0f));
    box.SetText(u"A\nB", u'\n');
    // Seven lines against six line texts: the first line text takes the message in place of the
    // text.
    box.SetText(u"A\nB\nA\nB\nA\nB\nA", u'\n');
    EXPECT_EQ(Shown(box.GetLineTexts(), 0), "CSimpleTextBox::OnTextUpdate() error");
    EXPECT_EQ(Shown(box.GetLineTexts(), 1), "B") << "the others keep what they showed";
}

TEST_F(TextWidgetsTest, VerticalAlignmentMovesTheUsedLinesDown)
{
    CSimpleTextBox box(Desc(200.0f, 100.0f));
    box.SetText(u"A\nB", u'\n');
    const CSimpleTextLines& lines = box.GetLineTexts();
    // The shift is half of the free height, (100 - 36) / 2.
    box.SetVerticalAlignment(1); // used 2 x (16 + 2) = 36: down by 32
    EXPECT_EQ(lines.Get(0)->GetPosition().y, 42.0f - 32.0f);
    EXPECT_EQ(lines.Get(1)->GetPosition().y, 24.0f - 32.0f);
    box.SetVerticalAlignment(2);
    // All of the free height, 100 - 36 = 64, measured from the top and not added to the earlier
    // 32.
    EXPECT_EQ(lines.Get(0)->GetPosition().y, 42.0f - 64.0f);
    // Setting the horizontal alignment drops the vertical shift, so code that wants both must set
    // the vertical one last.
    box.SetHorizontalAlignment(0);
    EXPECT_EQ(lines.Get(0)->GetPosition().y, 42.0f) << "placed from the top again";
}

TEST_F(TextWidgetsTest, ATextBoxWrapsItsWordsInItsFont)
{
    CSimpleTextBox box(Desc(500.0f, 100.0f));
    // Widths are measured and not written as numbers, so the test holds for whatever glyph widths
    // the font has.
    const int iWord = box.MeasureText(OrvexWideString(u"AB"));
    const int iBlank = box.MeasureText(OrvexWideString(u" "));
    ASSERT_GT(iWord, 0);
    // The second word needs a blank, itself, the first word, the blank skipped and the margin.
    const float fNeeded = static_cast<float>(2 * iBlank + 2 * iWord + 10);
    // One unit too narrow, the smallest shortage that must push the second word onto the next
    // line.
    box.SetSize(OrvexVector2f(fNeeded - 1.0f, 100.0f));
    box.SetText(u"AB AB", u'\n');
    EXPECT_EQ(AllShown(box.GetLineTexts())[0], "AB");
    EXPECT_EQ(AllShown(box.GetLineTexts())[1], "AB");
    // The new size alone wraps the text again; SetText is not repeated.
    box.SetSize(OrvexVector2f(fNeeded, 100.0f));
    EXPECT_EQ(AllShown(box.GetLineTexts())[0], "AB AB");
    EXPECT_EQ(AllShown(box.GetLineTexts())[1], "");
    // Words twice as wide no longer fit side by side. GetLineCount counts the wrapped lines, while
    // GetCount counts the line texts, which stay at 6 though only 100 / 32 = 3 lines would fit.
    box.SetScale(2.0f);
    EXPECT_EQ(box.GetLineCount(), 2) << "a new scale wraps again";
    EXPECT_EQ(box.GetLineTexts().GetCount(), 6) << "the line texts stay";
}

TEST_F(TextWidgetsTest, AScrollableTextBoxScrollsToTheEndOfItsTextAndNoFurther)
{
    CSimpleScrollableTextBox box(200.0f, 100.0f, &m_Font, 1.0f);
    EXPECT_EQ(box.GetShownLineCount(), 6);
    box.SetText(u"1\n2\n3\n4\n5\n6\n7\n8\n9", u'\n');
    EXPECT_EQ(box.GetTotalLineCount(), 9);
    box.ScrollUp();
    EXPECT_EQ(box.GetFirstShownLine(), 0);
    // The last window starts at 9 - 6 = 3, so two of the five calls do nothing.
    for (int i = 0; i < 5; ++i)
        box.ScrollDown();
    EXPECT_EQ(box.GetFirstShownLine(), 3);
    EXPECT_EQ(AllShown(box.GetLineTexts()), (std::vector<std::string>{"4", "5", "6", "7", "8", "9"}));
    // One step back is enough to move the window to index 2, line "3"; the ignored calls were not
    // saved up.
    box.ScrollUp();
    EXPECT_EQ(AllShown(box.GetLineTexts())[0], "3");
}

TEST_F(TextWidgetsTest, ExtraLinesLetTheWindowScrollPastTheEndIntoBlankLines)
{
    CSimpleScrollableTextBox box(200.0f, 100.0f, &m_Font, 1.0f);
    // Extra lines add to the furthest start: 9 + 2 - 6 = 5, which leaves two blank lines at the
    // bottom.
    box.SetExtraLines(2);
    box.SetText(u"1\n2\n3\n4\n5\n6\n7\n8\n9", u'\n');
    for (int i = 0; i < 9; ++i)
        box.ScrollDown();
    EXPECT_EQ(box.GetFirstShownLine(), 5);
    EXPECT_EQ(AllShown(box.GetLineTexts()), (std::vector<std::string>{"6", "7", "8", "9", "", ""}));
    // Only the index goes back to 0; the line texts keep the window they last showed.
    box.ResetScroll();
    EXPECT_EQ(box.GetFirstShownLine(), 0);
    EXPECT_EQ(AllShown(box.GetLineTexts())[0], "6") << "without updating the texts";
}

TEST_F(TextWidgetsTest, AShortTextDoesNotScroll)
{
    CSimpleScrollableTextBox box(200.0f, 100.0f, &m_Font, 1.0f);
    box.SetText(u"1\n2", u'\n');
    // 2 - 6 is negative, so the furthest start has to be held at 0.
    box.ScrollDown();
    EXPECT_EQ(box.GetFirstShownLine(), 0);
    EXPECT_EQ(AllShown(box.GetLineTexts()), (std::vector<std::string>{"1", "2", "", "", "", ""}));
}

TEST_F(TextWidgetsTest, AScrollableBoxsLinesArePlacedOnceItIsAligned)
{
    CSimpleScrollableTextBox box(200.0f, 100.0f, &m_Font, 1.0f);
    // Unlike CSimpleTextBox, this box leaves its lines at the origin when built; even the sixth is
    // still at 0.
    EXPECT_EQ(box.GetLineTexts().Get(5)->GetPosition().y, 0.0f);
    box.SetHorizontalAlignment(1);
    EXPECT_EQ(box.GetLineTexts().Get(0)->GetPosition().y, 42.0f);
    // One line down is 16 + 10 = 26 here, against 18 in CSimpleTextBox.
    EXPECT_EQ(box.GetLineTexts().Get(1)->GetPosition().y, 42.0f - 26.0f) << "line spacing 10";
}

TEST_F(TextWidgetsTest, SetVisibleLineOutsideTheLinesOnlyReports)
{
    CSimpleScrollableTextBox box(200.0f, 100.0f, &m_Font, 1.0f);
    CReportCapture reports;
    // The valid indexes are 0 to 5, so 6 and -1 are the nearest values outside at each end.
    box.SetVisibleLine(false, 6);
    box.SetVisibleLine(false, -1);
    EXPECT_TRUE(reports.Contains("there is no 6 line"));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(box.GetLineTexts().Get(i)->IsVisible()) << i;
    // The last valid index does hide its line, which shows that the check above could have failed.
    box.SetVisibleLine(false, 5);
    EXPECT_FALSE(box.GetLineTexts().Get(5)->IsVisible());
}

TEST_F(TextWidgetsTest, AScrollableBoxWhoseScaleShrinksWritesOnlyItsLineTexts)
{
    CSimpleScrollableTextBox box(200.0f, 100.0f, &m_Font, 1.0f);
    box.SetText(u"1\n2\n3\n4\n5\n6\n7\n8\n9", u'\n');
    // Line texts are made for the first scale and not added later, so writing must stop at their
    // count and not at the 12 shown lines, or it would run past the sixth.
    box.SetScale(0.5f); // 12 lines would fit, there are 6 texts
    EXPECT_EQ(box.GetShownLineCount(), 12);
    EXPECT_EQ(box.GetLineTexts().GetCount(), 6);
    EXPECT_EQ(AllShown(box.GetLineTexts())[5], "6");
}
