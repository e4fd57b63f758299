#include "Platform/Win32/EnvironmentSettings.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// The variable's text, or null when it is unset or empty.
const char* TextOf(const char* szName)
{
    const char* szText = std::getenv(szName);
    return szText && *szText ? szText : nullptr;
}

// Parses the whole text as a T ("C" locale, no blanks, nothing after the number).
template <class T>
bool ParseWhole(const char* szText, T& value)
{
    const char* szEnd = szText + std::strlen(szText);
    const auto result = std::from_chars(szText, szEnd, value);
    return result.ec == std::errc() && result.ptr == szEnd;
}
} // namespace

void CEnvironmentSettingsReader::Report(const char* szFormat, ...) const
{
    char szMessage[512];
    const int iPrefix = std::snprintf(szMessage, sizeof(szMessage), "%s::FromEnvironment: ", m_szOwner);
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szMessage + iPrefix, sizeof(szMessage) - static_cast<size_t>(iPrefix), szFormat, args);
    va_end(args);
    if (m_pReport)
        m_pReport(szMessage);
}

void CEnvironmentSettingsReader::ReadInt(const char* szName, int iMin, int iMax, int& iValue) const
{
    const char* szText = TextOf(szName);
    if (!szText)
        return;
    int iParsed = 0;
    if (!ParseWhole(szText, iParsed) || iParsed < iMin || iParsed > iMax)
    {
        Report("%s='%s' is not a number from %d to %d; keeping %d", szName, szText, iMin, iMax, iValue);
        return;
    }
    iValue = iParsed;
}

void CEnvironmentSettingsReader::ReadSeconds(const char* szName, double& fValue) const
{
    const char* szText = TextOf(szName);
    if (!szText)
        return;
    double fParsed = 0.0;
    if (!ParseWhole(szText, fParsed) || !(fParsed >= 0.0))
    {
        Report("%s='%s' is not a number of seconds; keeping %g", szName, szText, fValue);
        return;
    }
    fValue = fParsed;
}

void CEnvironmentSettingsReader::ReadFlag(const char* szName, bool& bValue) const
{
    const char* szText = TextOf(szName);
    if (!szText)
        return;
    if (std::strcmp(szText, "0") == 0)
        bValue = false;
    else if (std::strcmp(szText, "1") == 0)
        bValue = true;
    else
        Report("%s='%s' is neither 0 nor 1; keeping %d", szName, szText, bValue ? 1 : 0);
}

void CEnvironmentSettingsReader::ReadUInt64(const char* szName, uint64_t& ulValue) const
{
    const char* szText = TextOf(szName);
    if (!szText)
        return;
    uint64_t ulParsed = 0;
    if (!ParseWhole(szText, ulParsed))
    {
        Report("%s='%s' is not a decimal 64-bit number; keeping %llu", szName, szText,
               static_cast<unsigned long long>(ulValue));
        return;
    }
    ulValue = ulParsed;
}
