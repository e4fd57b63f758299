// The fixed-capacity text of the raw records: its image sizes, the copy rule and how a damaged
// image is told.
#include "Game/GlobalData/GDString.h"

#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

// For these capacities, all multiples of four, the text part takes four bytes more than the
// capacity and the whole image four more again: 16 gives 20 and 24.
TEST(GDString, ImageSizesAndLengthPlaces)
{
    EXPECT_EQ(TGDString<16>::IMAGE_SIZE, 24u);
    EXPECT_EQ(TGDString<16>::IMAGE_TEXT_SIZE, 20u);
    EXPECT_EQ(TGDString<40>::IMAGE_SIZE, 48u);
    EXPECT_EQ(TGDString<40>::IMAGE_TEXT_SIZE, 44u);
    EXPECT_EQ(TGDString<80>::IMAGE_SIZE, 88u);
    EXPECT_EQ(TGDString<80>::IMAGE_TEXT_SIZE, 84u);
    EXPECT_EQ(TGDString<256>::IMAGE_SIZE, 264u);
}

// The text is one character over the capacity, so the report names the 41 needed and the first 40
// are kept.
TEST(GDString, ATextLongerThanTheCapacityIsReportedAndCut)
{
    CReportCapture reports;
    const std::string sText(41, 'a');
    TGDString<40> sValue;
    sValue.copyFromChars(sText.c_str());
    EXPECT_TRUE(reports.Contains("GDString: too small container. Need 41"));
    EXPECT_EQ(sValue.GetLength(), 40);
    EXPECT_EQ(std::string(sValue.c_str()), std::string(40, 'a'));

    // Exactly 40 characters still fit. The earlier report is cleared first so that the count
    // speaks for this copy alone.
    reports.Clear();
    TGDString<40> sFits;
    sFits.copyFromVString(OrvexString(std::string(40, 'b')));
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_EQ(sFits.GetLength(), 40);
}

TEST(GDString, ANullTextIsEmptyAndACopyReplacesTheWholeText)
{
    TGDString<16> sValue("long enough text");
    sValue.copyFromChars("ab");
    EXPECT_TRUE(sValue == "ab");
    EXPECT_EQ(sValue.GetLength(), 2);
    // Nothing of the longer text stays behind the shorter one.
    EXPECT_EQ(sValue, TGDString<16>("ab"));
    // Null counts as an empty text: the old "ab" goes, and the value equals a newly made one.
    sValue.copyFromChars(nullptr);
    EXPECT_TRUE(sValue.IsEmpty());
    EXPECT_EQ(sValue, TGDString<16>());
}

// The 6 characters present leave room for 10 of the 15 appended, so "engine_loo" is kept; the
// report gives the whole length wanted, 6 + 15 = 21.
TEST(GDString, AppendingReportsAndCutsWhatDoesNotFit)
{
    CReportCapture reports;
    TGDString<16> sValue("Sound\\");
    sValue.append("engine_loop.wav");
    EXPECT_TRUE(reports.Contains("Need 21"));
    EXPECT_EQ(std::string(sValue.c_str()), "Sound\\engine_loo");
    EXPECT_EQ(sValue.GetLength(), 16);
}

// The length must be within 0 to 16 and point at the end of the text: "abc" passes with 3, but not
// with 2 or 5.
TEST(GDString, AnImageIsTakenOnlyWhenItsTextAndLengthAgree)
{
    struct SCase
    {
        const char* m_szName;
        std::string m_sCharacters; // the character bytes of the image, zero-padded
        int32_t m_iLength;
        bool m_bTaken;
    };
    const std::string sFull(16, 'q');
    for (const SCase& c : {SCase{"empty", "", 0, true}, SCase{"text", "abc", 3, true},
                           SCase{"full", sFull, 16, true}, SCase{"no terminator", sFull + "r", 16, false},
                           SCase{"length too short", "abc", 2, false}, SCase{"length too long", "abc", 5, false},
                           SCase{"negative length", "", -1, false}, SCase{"length over capacity", sFull, 17, false}})
    {
        std::string sImage = c.m_sCharacters;
        sImage.resize(TGDString<16>::IMAGE_TEXT_SIZE, '\0');
        // Starting from a text shows that a refused image empties the value instead of leaving the
        // old one.
        TGDString<16> sValue("previous");
        EXPECT_EQ(sValue.SetFromImage(sImage.data(), sImage.size(), c.m_iLength), c.m_bTaken) << c.m_szName;
        if (c.m_bTaken)
        {
            EXPECT_EQ(std::string(sValue.c_str()), c.m_sCharacters) << c.m_szName;
            EXPECT_EQ(sValue.GetLength(), c.m_iLength) << c.m_szName;
        }
        else
        {
            EXPECT_TRUE(sValue.IsEmpty()) << c.m_szName;
        }
    }
}
