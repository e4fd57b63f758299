/*
 * Turns date records into calendar time to measure the seconds between them, and splits such a
 * span into fields. CompareDates works on the fields alone and needs no conversion.
 */
#include "Game/Useful/DateTime.h"

#include <ctime>

static_assert(sizeof(time_t) >= 8, "dates are counted with a 64-bit time_t");

static time_t DateTimeToCalendar(const SDateTime& date)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so June 2010 becomes 110 and 5.
    t.tm_year = date.m_iYear - 1900;
    t.tm_mon = date.m_iMonth - 1;
    t.tm_mday = date.m_iDay;
    t.tm_hour = date.m_iHour;
    t.tm_min = date.m_iMinute;
    t.tm_sec = date.m_iSecond;
    t.tm_isdst = 0;
    return std::mktime(&t);
}

static double DateTimeDifference(const SDateTime& a, const SDateTime& b)
{
    // difftime subtracts its second argument from its first, so b goes first to make a later b
    // positive.
    return std::difftime(DateTimeToCalendar(b), DateTimeToCalendar(a));
}

int64_t SecondsBetween(const SDateTime& a, const SDateTime& b) { return static_cast<int64_t>(DateTimeDifference(a, b)); }

int CompareDates(const SDateTime& a, const SDateTime& b)
{
    const int32_t aFieldsA[6] = {a.m_iYear, a.m_iMonth, a.m_iDay, a.m_iHour, a.m_iMinute, a.m_iSecond};
    const int32_t aFieldsB[6] = {b.m_iYear, b.m_iMonth, b.m_iDay, b.m_iHour, b.m_iMinute, b.m_iSecond};
    for (int i = 0; i < 6; ++i)
    {
        if (aFieldsA[i] > aFieldsB[i])
            return 1;
        if (aFieldsA[i] < aFieldsB[i])
            return -1;
    }
    return 0;
}

void DateDifference(SDateTime& out, const SDateTime& a, const SDateTime& b)
{
    const double SECONDS_PER_YEAR = 31536000.0;  // 365 days
    const double SECONDS_PER_MONTH = 2592000.0;  // 30 days
    const double SECONDS_PER_DAY = 86400.0;
    // The inputs are read only here, before the first write, so out may be the same record as a or
    // b. A span of 400 days gives 1 year, then 35 days give 1 month and 5 days. For a negative
    // span the casts truncate towards zero, so no field comes out positive.
    double fRest = DateTimeDifference(a, b);
    out.m_iYear = static_cast<int32_t>(fRest / SECONDS_PER_YEAR);
    fRest -= out.m_iYear * SECONDS_PER_YEAR;
    out.m_iMonth = static_cast<int32_t>(fRest / SECONDS_PER_MONTH);
    fRest -= out.m_iMonth * SECONDS_PER_MONTH;
    out.m_iDay = static_cast<int32_t>(fRest / SECONDS_PER_DAY);
    fRest -= out.m_iDay * SECONDS_PER_DAY;
    out.m_iHour = static_cast<int32_t>(fRest / 3600.0);
    fRest -= out.m_iHour * 3600.0;
    out.m_iMinute = static_cast<int32_t>(fRest / 60.0);
    fRest -= out.m_iMinute * 60.0;
    out.m_iSecond = static_cast<int32_t>(fRest);
}
