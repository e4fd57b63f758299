// The substring rule that the narrow and the wide text share: OrvexString::SubStr and
// OrvexWideString::SubStr are this one function over their characters.
#pragma once

#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstdint>
#include <string>

// The characters of sText from iStart to iStart + iCount - 1. A count of 0 or less gives the
// empty text; a position before the start or at or past the end reports "<szMethod>: index
// out of string array!" and ends the copy there, so the result holds what exists.
template <class TChar>
std::basic_string<TChar> OrvexSubStr(const std::basic_string<TChar>& sText, int32_t iStart, int32_t iCount,
                                     const char* szMethod)
{
    std::basic_string<TChar> sResult;
    if (iCount <= 0)
        return sResult;
    const int64_t iLength = static_cast<int64_t>(sText.size());
    const int64_t iEnd = static_cast<int64_t>(iStart) + iCount;
    if (iStart < 0 || iEnd > iLength)
        ORVEX_REPORT(szMethod, "%s: index out of string array!", szMethod);
    if (iStart < 0 || iStart >= iLength)
        return sResult;
    return sText.substr(static_cast<size_t>(iStart), static_cast<size_t>((iEnd < iLength ? iEnd : iLength) - iStart));
}
