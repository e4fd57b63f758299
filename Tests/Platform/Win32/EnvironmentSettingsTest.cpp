// The stand-ins' one settings reader: a whole value of the kind and range is taken; anything
// else keeps the value there was, with one report naming the variable and its text.
#include "Platform/Win32/EnvironmentSettings.h"
#include "Tests/Support/ParamName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr const char* VARIABLE = "SKARROW_TEST_SETTING";

std::vector<std::string>& Reports()
{
    static std::vector<std::string> s_vReports;
    return s_vReports;
}

void Record(const char* szMessage) { Reports().push_back(szMessage); }

enum class EKind
{
    Int,     // 1 to 100, starting at 7
    Seconds, // starting at 2.5
    Flag,    // starting true
    UInt64,  // starting at 9
};

struct SSettingCase
{
    const char* m_szName;
    EKind m_eKind;
    const char* m_szText; // null: the variable is unset
    double m_fRead;       // the value afterwards (a flag: 0 or 1)
    bool m_bReported;
};

void PrintTo(const SSettingCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

const SSettingCase SETTING_CASES[] = {
    {"IntTaken", EKind::Int, "42", 42, false},
    {"IntAtTheTopOfItsRange", EKind::Int, "100", 100, false},
    {"IntAboveItsRange", EKind::Int, "101", 7, true},
    {"IntBelowItsRange", EKind::Int, "0", 7, true},
    {"IntWithAUnit", EKind::Int, "42px", 7, true},
    {"IntWithABlankInFront", EKind::Int, " 42", 7, true},
    {"IntTooLargeForItsType", EKind::Int, "99999999999", 7, true},
    {"UnsetKeepsTheValueSilently", EKind::Int, nullptr, 7, false},
    {"EmptyKeepsTheValueSilently", EKind::Int, "", 7, false},
    {"SecondsTaken", EKind::Seconds, "12.5", 12.5, false},
    {"SecondsWithACommaAsInSomeLocales", EKind::Seconds, "1,5", 2.5, true},
    {"NegativeSeconds", EKind::Seconds, "-1", 2.5, true},
    {"SecondsNotANumber", EKind::Seconds, "nan", 2.5, true},
    {"FlagZero", EKind::Flag, "0", 0, false},
    {"FlagOne", EKind::Flag, "1", 1, false},
    {"FlagAsAWord", EKind::Flag, "yes", 1, true},
    {"UInt64Taken", EKind::UInt64, "76561198000000001", 76561198000000001.0, false},
    {"UInt64Negative", EKind::UInt64, "-1", 9, true},
    {"UInt64TooLarge", EKind::UInt64, "18446744073709551616", 9, true},
};

class EnvironmentSettingsTest : public ::testing::TestWithParam<SSettingCase>
{
protected:
    void SetUp() override { Reports().clear(); }
    void TearDown() override { ::unsetenv(VARIABLE); }
};

TEST_P(EnvironmentSettingsTest, TakesAWholeValueInRangeAndReportsAnythingElse)
{
    const SSettingCase& test = GetParam();
    if (test.m_szText)
        ::setenv(VARIABLE, test.m_szText, 1);
    else
        ::unsetenv(VARIABLE);
    const CEnvironmentSettingsReader reader("TestSettings", Record);
    double fRead = 0.0;
    switch (test.m_eKind)
    {
    case EKind::Int:
    {
        int iValue = 7;
        reader.ReadInt(VARIABLE, 1, 100, iValue);
        fRead = iValue;
        break;
    }
    case EKind::Seconds:
    {
        double fValue = 2.5;
        reader.ReadSeconds(VARIABLE, fValue);
        fRead = fValue;
        break;
    }
    case EKind::Flag:
    {
        bool bValue = true;
        reader.ReadFlag(VARIABLE, bValue);
        fRead = bValue ? 1.0 : 0.0;
        break;
    }
    case EKind::UInt64:
    {
        uint64_t ulValue = 9;
        reader.ReadUInt64(VARIABLE, ulValue);
        fRead = static_cast<double>(ulValue);
        break;
    }
    }
    EXPECT_EQ(fRead, test.m_fRead);
    ASSERT_EQ(Reports().size(), test.m_bReported ? 1u : 0u);
    if (test.m_bReported)
    {
        const std::string& sReport = Reports()[0];
        EXPECT_EQ(sReport.rfind("TestSettings::FromEnvironment: SKARROW_TEST_SETTING='", 0), 0u) << sReport;
        EXPECT_NE(sReport.find(std::string("'") + test.m_szText + "'"), std::string::npos) << sReport;
        EXPECT_NE(sReport.find("keeping"), std::string::npos) << sReport;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, EnvironmentSettingsTest, ::testing::ValuesIn(SETTING_CASES), TestSupport::SCaseName());

// A text (a file name) is taken as it is written up to its limit; a longer one keeps the value
// there was, with a report naming its length; unset or empty keeps it silently.
TEST(EnvironmentSettingsTextTest, TakesATextUpToItsLimitAndReportsALongerOne)
{
    Reports().clear();
    const CEnvironmentSettingsReader reader("TestSettings", Record);
    std::string sValue = "kept.txt";
    ::unsetenv(VARIABLE);
    reader.ReadText(VARIABLE, 8, sValue);
    ::setenv(VARIABLE, "", 1);
    reader.ReadText(VARIABLE, 8, sValue);
    EXPECT_EQ(sValue, "kept.txt");
    ::setenv(VARIABLE, "a b/c.tx", 1);
    reader.ReadText(VARIABLE, 8, sValue);
    EXPECT_EQ(sValue, "a b/c.tx") << "eight bytes, blanks and all";
    EXPECT_TRUE(Reports().empty());
    ::setenv(VARIABLE, "a b/c.txt", 1);
    reader.ReadText(VARIABLE, 8, sValue);
    EXPECT_EQ(sValue, "a b/c.tx");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "TestSettings::FromEnvironment: SKARROW_TEST_SETTING is 9 bytes long, more than 8; keeping "
                            "'a b/c.tx'");
    ::unsetenv(VARIABLE);
}

// A report of a use that fails later reaches the bad-value hook like the reads' own; a notice
// reaches only the notice hook, and nothing without one.
TEST(EnvironmentSettingsTextTest, ReportsGoToTheBadValueHookAndNoticesToTheNoticeHook)
{
    Reports().clear();
    static std::vector<std::string> s_vHooked;
    s_vHooked.clear();
    const auto Hook = [](const char* szMessage) { s_vHooked.push_back(szMessage); };
    const CEnvironmentSettingsReader::ReportFunction pBadValue = SetEnvironmentSettingsBadValueHook(Hook);
    CEnvironmentSettingsReader::Notice("unheard %d", 1);
    const CEnvironmentSettingsReader::ReportFunction pNotice = SetEnvironmentSettingsNoticeHook(Hook);
    CEnvironmentSettingsReader("TestSettings", Record).Report("SKARROW_X='%s' cannot be written", "f");
    CEnvironmentSettingsReader::Notice("written to %s", "f");
    SetEnvironmentSettingsBadValueHook(pBadValue);
    SetEnvironmentSettingsNoticeHook(pNotice);
    EXPECT_EQ(s_vHooked, (std::vector<std::string>{"SKARROW_X='f' cannot be written", "written to f"}));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"TestSettings::FromEnvironment: SKARROW_X='f' cannot be written"}));
}

// A record is read from the environment once, at its first Get; Set replaces it.
struct STestRecord
{
    int m_iValue = 7;
    static STestRecord FromEnvironment()
    {
        STestRecord record;
        CEnvironmentSettingsReader("TestRecord", Record).ReadInt(VARIABLE, 1, 100, record.m_iValue);
        return record;
    }
};

TEST(EnvironmentSettingsStoreTest, ReadsOnceAtTheFirstGetAndSetReplaces)
{
    TEnvironmentSettingsStore<STestRecord> store;
    ::setenv(VARIABLE, "12", 1);
    EXPECT_EQ(store.Get().m_iValue, 12);
    ::setenv(VARIABLE, "13", 1);
    EXPECT_EQ(store.Get().m_iValue, 12) << "read once";
    STestRecord record;
    record.m_iValue = 40;
    store.Set(record);
    EXPECT_EQ(store.Get().m_iValue, 40);
    ::unsetenv(VARIABLE);
}
} // namespace
