#include "Platform/Win32/EnvironmentSettings.h"

#include <atomic>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The variable's text, or null when it is unset or empty.
const char* TextOf(const char* szName)
{
    const char* szText = std::getenv(szName);
    return szText && *szText ? szText : nullptr;
}

std::atomic<CEnvironmentSettingsReader::ReportFunction> s_pBadValueHook{nullptr};
std::atomic<CEnvironmentSettingsReader::ReportFunction> s_pNoticeHook{nullptr};

// Parses the whole text as a T ("C" locale, no blanks, nothing after the number).
template <class T>
bool ParseWhole(const char* szText, T& value)
{
    // Both checks are needed: "12px" parses as 12 without an error but stops at the "p", so the
    // end test refuses it. A number too large for T comes back as an error, and a leading "+" or
    // blank is refused too.
    const char* szEnd = szText + std::strlen(szText);
    const auto result = std::from_chars(szText, szEnd, value);
    return result.ec == std::errc() && result.ptr == szEnd;
}
} // namespace

CEnvironmentSettingsReader::ReportFunction SetEnvironmentSettingsBadValueHook(
    CEnvironmentSettingsReader::ReportFunction pHook)
{
    return s_pBadValueHook.exchange(pHook);
}

CEnvironmentSettingsReader::ReportFunction SetEnvironmentSettingsNoticeHook(
    CEnvironmentSettingsReader::ReportFunction pHook)
{
    return s_pNoticeHook.exchange(pHook);
}

void CEnvironmentSettingsReader::Notice(const char* szFormat, ...)
{
    // Loaded once, so the pointer tested is the one called even if another thread removes the hook
    // in between.
    const ReportFunction pHook = s_pNoticeHook.load();
    if (!pHook)
        return;
    char szMessage[512];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szMessage, sizeof(szMessage), szFormat, args);
    va_end(args);
    pHook(szMessage);
}

void CEnvironmentSettingsReader::Report(const char* szFormat, ...) const
{
    char szMessage[512];
    // The prefix length marks where the message proper begins. For "VisionSettings" it is 33,
    // which leaves 479 of the 512 bytes for the rest and its terminator; longer text is cut. The
    // owner's function gets the whole line, the hook only the part after the prefix.
    const int iPrefix = std::snprintf(szMessage, sizeof(szMessage), "%s::FromEnvironment: ", m_szOwner);
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szMessage + iPrefix, sizeof(szMessage) - static_cast<size_t>(iPrefix), szFormat, args);
    va_end(args);
    if (m_pReport)
        m_pReport(szMessage);
    if (const ReportFunction pHook = s_pBadValueHook.load())
        pHook(szMessage + iPrefix);
}

// " (what 0 means)" when the value kept is 0 and the setting says what that means.
std::string CEnvironmentSettingsReader::ZeroMeaning(double fKept, const char* szZeroMeans)
{
    return fKept == 0.0 && szZeroMeans ? std::string(" (") + szZeroMeans + ")" : std::string();
}

void CEnvironmentSettingsReader::ReadInt(const char* szName, int iMin, int iMax, int& iValue,
                                         const char* szZeroMeans) const
{
    const char* szText = TextOf(szName);
    if (!szText)
        return;
    int iParsed = 0;
    // The range is checked only after a successful parse. With a range of 1 to 65535, "70000"
    // parses but is reported, and a width of 1920 stays.
    if (!ParseWhole(szText, iParsed) || iParsed < iMin || iParsed > iMax)
    {
        Report("%s='%s' is not a number from %d to %d; keeping %d%s", szName, szText, iMin, iMax, iValue,
               ZeroMeaning(iValue, szZeroMeans).c_str());
        return;
    }
    iValue = iParsed;
}

void CEnvironmentSettingsReader::ReadSeconds(const char* szName, double& fValue, const char* szZeroMeans) const
{
    const char* szText = TextOf(szName);
    if (!szText)
        return;
    double fParsed = 0.0;
    // The negated comparison also refuses NaN, which the parser accepts as text and which a plain
    // "less than 0" test would let through.
    if (!ParseWhole(szText, fParsed) || !(fParsed >= 0.0))
    {
        Report("%s='%s' is not a number of seconds; keeping %g%s", szName, szText, fValue,
               ZeroMeaning(fValue, szZeroMeans).c_str());
        return;
    }
    fValue = fParsed;
}

void CEnvironmentSettingsReader::ReadFlag(const char* szName, bool& bValue) const
{
    const char* szText = TextOf(szName);
    if (!szText)
        return;
    // The whole text is compared, so "01", "true" and "1 " are reported and the value stays.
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
    // A minus sign is not accepted for an unsigned type, so "-1" is reported and does not wrap to
    // a huge id.
    if (!ParseWhole(szText, ulParsed))
    {
        Report("%s='%s' is not a decimal 64-bit number; keeping %llu", szName, szText,
               static_cast<unsigned long long>(ulValue));
        return;
    }
    ulValue = ulParsed;
}

void CEnvironmentSettingsReader::ReadText(const char* szName, size_t uMaxBytes, std::string& sValue) const
{
    const char* szText = TextOf(szName);
    if (!szText)
        return;
    const size_t uBytes = std::strlen(szText);
    // The limit counts bytes, not characters, and is inclusive. Longer text is refused whole,
    // since a shortened file name would point to a different file.
    if (uBytes > uMaxBytes)
    {
        Report("%s is %zu bytes long, more than %zu; keeping '%s'", szName, uBytes, uMaxBytes, sValue.c_str());
        return;
    }
    sValue.assign(szText, uBytes);
}
