#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

TEST(OrvexString, SubStrStopsAtTheEndOfTheText)
{
    struct SCase
    {
        int32_t iStart, iCount;
        const char* szExpected;
        bool bReports;
    };
    const SCase cases[] = {
        {2, 3, "cde", false}, {4, 5, "ef", true}, {0, 0, "", false}, {1, -2, "", false},
        {6, 1, "", true},     {-1, 2, "", true},  {0, 6, "abcdef", false},
    };
    const OrvexString text("abcdef");
    for (const SCase& c : cases)
    {
        CReportCapture capture;
        EXPECT_EQ(text.SubStr(c.iStart, c.iCount), c.szExpected) << c.iStart << "," << c.iCount;
        EXPECT_EQ(capture.Count() > 0, c.bReports) << c.iStart << "," << c.iCount;
    }
}

TEST(OrvexString, NullTextIsEmptyAndFormatAndCaseBlindCompareWork)
{
    OrvexString text(static_cast<const char*>(nullptr));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(text.GetBuffer(), "");
    text.Format("%s\\%d", "Nand", 42);
    EXPECT_EQ(text, "Nand\\42");
    EXPECT_TRUE(OrvexString("Models/Plane.MODEL").EqualsNoCase("models/plane.model"));
    EXPECT_FALSE(OrvexString("abc").EqualsNoCase("abcd"));
}
