// The substring rule of the narrow and the wide text (one function serves both): it stops at
// the end of the text and reports a position outside it.
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace
{
// One row serves both the narrow and the wide test, with the expected text kept in narrow form.
struct SSubStrCase
{
    const char* m_szName;
    int32_t m_iStart;
    int32_t m_iCount;
    const char* m_szResult; // from "abcdef"
    // True when the start lies outside the text or the text ends before the count is met. A count
    // of zero or less from a valid start gives an empty text silently.
    bool m_bReported;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const SSubStrCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

// Start 4 with count 5 has only "ef" left, so that is returned and reported. With start 5 and
// INT_MAX, adding the two would overflow an int32_t, yet "f" must still come back.
const SSubStrCase SUBSTR_CASES[] = {
    {"Middle", 2, 3, "cde", false},
    {"Whole", 0, 6, "abcdef", false},
    {"RunsPastTheEnd", 4, 5, "ef", true},
    {"CountOfZero", 0, 0, "", false},
    {"NegativeCount", 3, -2, "", false},
    {"StartAtTheEnd", 6, 1, "", true},
    {"StartPastTheEnd", 9, 2, "", true},
    {"NegativeStart", -1, 2, "", true},
    {"LargestCount", 5, INT_MAX, "f", true},
};

class SubStrTest : public ::testing::TestWithParam<SSubStrCase>
{
};

TEST_P(SubStrTest, NarrowText)
{
    const SSubStrCase& test = GetParam();
    // Has to exist before SubStr runs, since it collects the reports made from then on.
    CReportCapture reports;
    EXPECT_EQ(OrvexString("abcdef").SubStr(test.m_iStart, test.m_iCount), test.m_szResult);
    EXPECT_EQ(reports.Contains("OrvexString::SubStr: index out of string array!"), test.m_bReported);
    // The exact count also catches a second report or one with another wording.
    EXPECT_EQ(reports.Count(), test.m_bReported ? 1u : 0u);
}

TEST_P(SubStrTest, WideText)
{
    const SSubStrCase& test = GetParam();
    CReportCapture reports;
    EXPECT_EQ(OrvexWideString(u"abcdef").SubStr(test.m_iStart, test.m_iCount).ToUtf8(), test.m_szResult);
    EXPECT_EQ(reports.Contains("OrvexWideString::SubStr: index out of string array!"), test.m_bReported);
    EXPECT_EQ(reports.Count(), test.m_bReported ? 1u : 0u);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SubStrTest, ::testing::ValuesIn(SUBSTR_CASES),
                         [](const ::testing::TestParamInfo<SSubStrCase>& info) { return std::string(info.param.m_szName); });
} // namespace
