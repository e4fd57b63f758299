// The kit's own reports of misuse (a second start, a stop with live objects, a call on a value
// that cannot take it): kept for test access, never printed. What a movie does wrong goes to
// the loader's log instead (GFxLoader.h).
#pragma once

#include <string>
#include <vector>

#if defined(__GNUC__)
#define GFX_PRINTF_LIKE(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))
#else
#define GFX_PRINTF_LIKE(fmtIndex, argIndex)
#endif

namespace Scaleform
{
void GFxReport(const char* szFormat, ...) GFX_PRINTF_LIKE(1, 2);
std::vector<std::string> GFxGetReports();
void GFxClearReports();
} // namespace Scaleform
