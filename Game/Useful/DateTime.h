// Whole-second arithmetic on the engine's local date record. The players' records use it to
// tell whether more than a week has passed since a stored date. Dates are read as local time
// without daylight saving; time_t is 64 bits here.
#pragma once

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"

#include <cstdint>

// Year, month (1 to 12), day, hour, minute, second, local time.
typedef SOrvexDateTime SDateTime;

// Seconds from a to b (negative when b is earlier), the difference truncated to whole seconds.
int64_t SecondsBetween(const SDateTime& a, const SDateTime& b);
// -1 when a is earlier than b, 1 when later, 0 when equal: year first, then month, day, hour,
// minute, second.
int CompareDates(const SDateTime& a, const SDateTime& b);
// The span from a to b in 365-day years, 30-day months, days, hours, minutes and seconds.
void DateDifference(SDateTime& out, const SDateTime& a, const SDateTime& b);
