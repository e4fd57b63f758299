/*
 * Checks text building, comparison and bounds handling in OrvexString. The character address cases
 * run from one table through a parameterised test, which looks at both the returned pointer and
 * whether a report was raised.
 */
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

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

TEST(OrvexString, AppendingACharacterKeepsTheTextTerminated)
{
    OrvexString text("Nand");
    text += '/';
    text += 'x';
    // Four characters plus two appended make 6, so the length leaves out the terminating zero.
    EXPECT_EQ(text.GetLength(), 6);
    EXPECT_STREQ(text.GetBuffer(), "Nand/x");
    OrvexString empty;
    empty += 'a';
    EXPECT_EQ(empty, "a");
}

namespace
{
struct SCharAddressCase
{
    const char* m_szName;
    int32_t m_iIndex;
    const char* m_szRest; // the text from the address on, in "abc"
    bool m_bReported;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct.
void PrintTo(const SCharAddressCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

const SCharAddressCase CHAR_ADDRESS_CASES[] = {
    {"First", 0, "abc", false},
    {"Middle", 1, "bc", false},
    {"Last", 2, "c", false},
    {"TheLengthIsTheTerminatingZero", 3, "", false},
    {"PastTheEnd", 4, "", true},
    {"Negative", -1, "", true},
};

class OrvexStringCharAddressTest : public ::testing::TestWithParam<SCharAddressCase>
{
};
} // namespace

TEST_P(OrvexStringCharAddressTest, PointsIntoTheTextOrAtItsEnd)
{
    const SCharAddressCase& test = GetParam();
    const OrvexString text("abc");
    // Must exist before the call below, or its report would be missed.
    CReportCapture reports;
    const char* pAddress = text.GetCharAddress(test.m_iIndex);
    ASSERT_NE(pAddress, nullptr);
    EXPECT_GE(pAddress, text.GetBuffer());
    EXPECT_LE(pAddress, text.GetBuffer() + text.GetLength());
    // With the bounds above, an empty rest pins indexes 4 and -1 to offset 3, the terminator of
    // "abc".
    EXPECT_STREQ(pAddress, test.m_szRest);
    EXPECT_EQ(reports.Contains("OrvexString::GetCharAddress: index"), test.m_bReported);
}

// Case names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, OrvexStringCharAddressTest, ::testing::ValuesIn(CHAR_ADDRESS_CASES),
                         [](const ::testing::TestParamInfo<SCharAddressCase>& info) { return std::string(info.param.m_szName); });
