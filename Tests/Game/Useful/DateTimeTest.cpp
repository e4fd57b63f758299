/*
 * Checks arithmetic on calendar dates held as separate fields: the signed seconds between two
 * dates, their order, and the split of a span into years, months, days and time. Tables of named
 * cases built by one helper feed the first two tests, and a single worked span feeds the third.
 * Each test runs once for each zone listed at the end. The zone is state of the whole process, so
 * it is set before and put back after every test.
 */
#include "Game/Useful/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace
{
// Dates are local: each test runs in a fixed zone and restores the one it found.
class CDateTimeTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        const char* szOld = std::getenv("TZ");
        // Kept apart from the text because a TZ that is set but empty is not the same as one that
        // is not set.
        m_bHadZone = szOld != nullptr;
        if (szOld)
            m_sOldZone = szOld;
        // The old value has been copied by now, since setenv may make the pointer from getenv
        // invalid. The 1 lets it replace an existing value.
        setenv("TZ", GetParam(), 1);
        // Makes the C library take up the changed TZ; the restore needs the same call.
        tzset();
    }
    void TearDown() override
    {
        if (m_bHadZone)
            setenv("TZ", m_sOldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    bool m_bHadZone = false;
    std::string m_sOldZone;
};

SDateTime DateTimeTestDate(int32_t iYear, int32_t iMonth, int32_t iDay, int32_t iHour, int32_t iMinute, int32_t iSecond)
{
    SDateTime date;
    date.m_iYear = iYear;
    date.m_iMonth = iMonth;
    date.m_iDay = iDay;
    date.m_iHour = iHour;
    date.m_iMinute = iMinute;
    date.m_iSecond = iSecond;
    return date;
}

struct SDateTimeSecondsCase
{
    const char* m_szName;
    SDateTime m_From;
    SDateTime m_To;
    // Positive when m_To is the later date, negative when it is the earlier one.
    int64_t m_iSeconds;
};
} // namespace

TEST_P(CDateTimeTest, SecondsBetweenCountsWholeSeconds)
{
    // Both ends of each row have the same offset from UTC, so one expected value serves both
    // zones. The first is 7 * 86400 + 1 = 604801, and 2038 and 2039 give 730 * 86400 = 63072000.
    // The last check uses row 0 by position, so that row has to stay first.
    const SDateTimeSecondsCase aCases[] = {
        {"a week and a second", DateTimeTestDate(2026, 1, 1, 0, 0, 0), DateTimeTestDate(2026, 1, 8, 0, 0, 1), 604801},
        {"backwards", DateTimeTestDate(2026, 1, 8, 0, 0, 1), DateTimeTestDate(2026, 1, 1, 0, 0, 0), -604801},
        {"across a month end", DateTimeTestDate(2026, 1, 31, 23, 59, 0), DateTimeTestDate(2026, 2, 1, 0, 1, 0), 120},
        {"across February of a leap year", DateTimeTestDate(2024, 2, 28, 0, 0, 0), DateTimeTestDate(2024, 3, 1, 0, 0, 0), 172800},
        {"across a year end", DateTimeTestDate(2025, 12, 31, 12, 0, 0), DateTimeTestDate(2026, 1, 1, 12, 0, 0), 86400},
        {"past 2038", DateTimeTestDate(2038, 1, 1, 0, 0, 0), DateTimeTestDate(2040, 1, 1, 0, 0, 0), 63072000},
        {"the same date", DateTimeTestDate(2026, 6, 1, 10, 0, 0), DateTimeTestDate(2026, 6, 1, 10, 0, 0), 0},
    };
    for (const SDateTimeSecondsCase& c : aCases)
        EXPECT_EQ(SecondsBetween(c.m_From, c.m_To), c.m_iSeconds) << c.m_szName;
    // More than a week for the players' check.
    EXPECT_GT(SecondsBetween(aCases[0].m_From, aCases[0].m_To), 604800);
}

TEST_P(CDateTimeTest, CompareDatesPutsTheLargerFieldFirst)
{
    struct SCompareCase
    {
        const char* m_szName;
        SDateTime m_A;
        SDateTime m_B;
        // Compared exactly, so the result has to be -1, 0 or 1 and not just any number of the
        // right sign.
        int m_iResult;
    };
    const SCompareCase aCases[] = {
        {"equal", DateTimeTestDate(2026, 3, 4, 5, 6, 7), DateTimeTestDate(2026, 3, 4, 5, 6, 7), 0},
        {"a later month outweighs an earlier day", DateTimeTestDate(2026, 4, 1, 0, 0, 0), DateTimeTestDate(2026, 3, 30, 0, 0, 0), 1},
        {"an earlier month", DateTimeTestDate(2026, 3, 30, 0, 0, 0), DateTimeTestDate(2026, 4, 1, 0, 0, 0), -1},
        {"a later year outweighs the rest", DateTimeTestDate(2027, 1, 1, 0, 0, 0), DateTimeTestDate(2026, 12, 31, 23, 59, 59), 1},
        {"a later day", DateTimeTestDate(2026, 3, 5, 0, 0, 0), DateTimeTestDate(2026, 3, 4, 23, 0, 0), 1},
        {"a later hour", DateTimeTestDate(2026, 3, 4, 6, 0, 0), DateTimeTestDate(2026, 3, 4, 5, 59, 0), 1},
        {"a later minute", DateTimeTestDate(2026, 3, 4, 5, 7, 0), DateTimeTestDate(2026, 3, 4, 5, 6, 59), 1},
        {"an earlier second", DateTimeTestDate(2026, 3, 4, 5, 6, 6), DateTimeTestDate(2026, 3, 4, 5, 6, 7), -1},
    };
    for (const SCompareCase& c : aCases)
        EXPECT_EQ(CompareDates(c.m_A, c.m_B), c.m_iResult) << c.m_szName;
}

TEST_P(CDateTimeTest, DateDifferenceSplitsIntoYearsOfDaysAndMonthsOfThirty)
{
    SDateTime span;
    // 400 days, 3 h, 4 min, 5 s: one 365-day year, one 30-day month and 5 days.
    DateDifference(span, DateTimeTestDate(2025, 1, 1, 0, 0, 0), DateTimeTestDate(2026, 2, 5, 3, 4, 5));
    EXPECT_EQ(span.m_iYear, 1);
    EXPECT_EQ(span.m_iMonth, 1);
    // By the calendar, 1 January 2025 to 5 February 2026 is a year, a month and 4 days; 5 comes
    // from taking each month as 30 days.
    EXPECT_EQ(span.m_iDay, 5);
    EXPECT_EQ(span.m_iHour, 3);
    EXPECT_EQ(span.m_iMinute, 4);
    EXPECT_EQ(span.m_iSecond, 5);
}

// In this notation the sign is reversed, so CET-1 lies one hour ahead of UTC. The second zone
// brings in summer time, with its rules spelled out in the string.
INSTANTIATE_TEST_SUITE_P(Zones, CDateTimeTest, ::testing::Values("UTC0", "CET-1CEST,M3.5.0,M10.5.0/3"));
