// The stand-ins' settings from the process environment (the SKARROW_* variables): the input is
// their values, separated by zero bytes, in the order of ENVIRONMENT_FUZZ_NAMES; a value the
// input does not reach is unset. VisionSettings and SteamSettings read them
// (FromEnvironment), as the stand-ins do on first use, and the program's entry reads the
// verbose run's setting (InstallVerboseReportsFromEnvironment).
//
// Promises: each setting is its default or the value its variable's whole text gives, within
// its range (sizes 1 to 65535, frames 0 or more, seconds 0 or more and never NaN, flags "0" and
// "1", a 64-bit user id); a variable whose text is not taken is said once through the hook the
// program's entry installs, and one that is taken is not; the persona name is the variable's
// text cut to 255 bytes, or the default when it is empty or unset; the reports go to the run log
// exactly when SKARROW_VERBOSE is "1".
#include "Game/Application/RunOutput.h"
#include "Platform/Steam/SteamSettings.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisionSettings.h"
#include "Platform/Win32/EnvironmentSettings.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const ENVIRONMENT_FUZZ_NAMES[] = {
    "SKARROW_DESKTOP_WIDTH",        "SKARROW_DESKTOP_HEIGHT",    "SKARROW_MAX_FRAMES",
    "SKARROW_MAX_SECONDS",          "SKARROW_STEAM_CLIENT_RUNNING", "SKARROW_STEAM_LOGGED_ON",
    "SKARROW_STEAM_USER_ID",        "SKARROW_STEAM_PERSONA_NAME", "SKARROW_VERBOSE",
};
constexpr size_t ENVIRONMENT_FUZZ_COUNT = sizeof(ENVIRONMENT_FUZZ_NAMES) / sizeof(ENVIRONMENT_FUZZ_NAMES[0]);

// The variables the hook was told of in this input.
std::vector<std::string> g_vSaid;

void OnBadValue(const char* szMessage) { g_vSaid.push_back(szMessage ? szMessage : ""); }

// Whether the hook was told of the variable exactly once.
bool SaidOnce(const char* szName)
{
    int iCount = 0;
    for (const std::string& sLine : g_vSaid)
        iCount += sLine.rfind(std::string(szName) + "=", 0) == 0 ? 1 : 0;
    return iCount == 1;
}

// The setting is its default (and, when the variable has a text, that text was said), or the
// value the text gives (and nothing was said).
template <class T>
void CheckSetting(const char* szName, const char* szText, const T& value, const T& defaultValue, bool bTaken)
{
    if (!szText || !*szText)
    {
        SKARROW_FUZZ_CHECK(value == defaultValue);
        return;
    }
    SKARROW_FUZZ_CHECK(bTaken ? !SaidOnce(szName) : (value == defaultValue && SaidOnce(szName)));
}

// The whole text as a decimal number within [iMin, iMax].
bool WholeInt(const char* szText, long long iMin, long long iMax, long long& iValue)
{
    if (!szText || !*szText || !(std::isdigit(static_cast<unsigned char>(szText[0])) || szText[0] == '-'))
        return false;
    char* pEnd = nullptr;
    errno = 0;
    iValue = std::strtoll(szText, &pEnd, 10);
    return errno == 0 && *pEnd == '\0' && iValue >= iMin && iValue <= iMax;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    Vision::Error.SetOutput(false, false);
    SteamTestAccess::SetReportsPrinted(false);
    SetEnvironmentSettingsBadValueHook(&OnBadValue);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    // The values: the input cut at its zero bytes; the variables past the last are unset.
    std::vector<std::string> vValues;
    for (size_t uStart = 0; uStart < uSize && vValues.size() < ENVIRONMENT_FUZZ_COUNT;)
    {
        const uint8_t* pZero = static_cast<const uint8_t*>(std::memchr(pData + uStart, 0, uSize - uStart));
        const size_t uEnd = pZero ? static_cast<size_t>(pZero - pData) : uSize;
        vValues.emplace_back(reinterpret_cast<const char*>(pData + uStart), uEnd - uStart);
        uStart = uEnd + 1;
    }
    const char* aszText[ENVIRONMENT_FUZZ_COUNT] = {};
    for (size_t i = 0; i < ENVIRONMENT_FUZZ_COUNT; ++i)
    {
        if (i < vValues.size())
        {
            setenv(ENVIRONMENT_FUZZ_NAMES[i], vValues[i].c_str(), 1);
            aszText[i] = vValues[i].c_str();
        }
        else
            unsetenv(ENVIRONMENT_FUZZ_NAMES[i]);
    }
    g_vSaid.clear();
    SteamTestAccess::ClearReports();

    const VisionSettings vision = VisionSettings::FromEnvironment();
    const VisionSettings visionDefaults;
    long long iValue = 0;
    SKARROW_FUZZ_CHECK(vision.m_iDesktopWidth >= 1 && vision.m_iDesktopWidth <= 65535);
    SKARROW_FUZZ_CHECK(vision.m_iDesktopHeight >= 1 && vision.m_iDesktopHeight <= 65535);
    SKARROW_FUZZ_CHECK(vision.m_iMaxFrames >= 0);
    SKARROW_FUZZ_CHECK(!std::isnan(vision.m_fMaxSeconds) && vision.m_fMaxSeconds >= 0.0);
    const bool bWidth = WholeInt(aszText[0], 1, 65535, iValue);
    if (bWidth)
        SKARROW_FUZZ_CHECK(vision.m_iDesktopWidth == iValue);
    CheckSetting(ENVIRONMENT_FUZZ_NAMES[0], aszText[0], vision.m_iDesktopWidth, visionDefaults.m_iDesktopWidth, bWidth);
    const bool bHeight = WholeInt(aszText[1], 1, 65535, iValue);
    if (bHeight)
        SKARROW_FUZZ_CHECK(vision.m_iDesktopHeight == iValue);
    CheckSetting(ENVIRONMENT_FUZZ_NAMES[1], aszText[1], vision.m_iDesktopHeight, visionDefaults.m_iDesktopHeight, bHeight);
    const bool bFrames = WholeInt(aszText[2], 0, 2147483647, iValue);
    if (bFrames)
        SKARROW_FUZZ_CHECK(vision.m_iMaxFrames == iValue);
    CheckSetting(ENVIRONMENT_FUZZ_NAMES[2], aszText[2], vision.m_iMaxFrames, visionDefaults.m_iMaxFrames, bFrames);
    // Seconds: a text taken changes nothing said; one not taken keeps the default.
    CheckSetting(ENVIRONMENT_FUZZ_NAMES[3], aszText[3], vision.m_fMaxSeconds, visionDefaults.m_fMaxSeconds,
                 !SaidOnce(ENVIRONMENT_FUZZ_NAMES[3]));

    const SteamSettings steam = SteamSettings::FromEnvironment();
    const SteamSettings steamDefaults;
    for (size_t i : {size_t(4), size_t(5)})
    {
        const bool bValue = i == 4 ? steam.m_bClientRunning : steam.m_bLoggedOn;
        const bool bDefault = i == 4 ? steamDefaults.m_bClientRunning : steamDefaults.m_bLoggedOn;
        const bool bTaken = aszText[i] && (std::strcmp(aszText[i], "0") == 0 || std::strcmp(aszText[i], "1") == 0);
        if (bTaken)
            SKARROW_FUZZ_CHECK(bValue == (aszText[i][0] == '1'));
        CheckSetting(ENVIRONMENT_FUZZ_NAMES[i], aszText[i], bValue, bDefault, bTaken);
    }
    CheckSetting(ENVIRONMENT_FUZZ_NAMES[6], aszText[6], steam.m_ulUserId, steamDefaults.m_ulUserId,
                 !SaidOnce(ENVIRONMENT_FUZZ_NAMES[6]));
    // A user id taken is the decimal number its text is, digits only.
    if (aszText[6] && *aszText[6] && !SaidOnce(ENVIRONMENT_FUZZ_NAMES[6]))
        SKARROW_FUZZ_CHECK(std::strspn(aszText[6], "0123456789") == std::strlen(aszText[6]) &&
                           std::strtoull(aszText[6], nullptr, 10) == steam.m_ulUserId);
    const std::string sName = aszText[7] && *aszText[7] ? std::string(aszText[7]).substr(0, 255) : steamDefaults.m_sPersonaName;
    SKARROW_FUZZ_CHECK(steam.m_sPersonaName == sName);
    SteamTestAccess::ClearReports();

    const bool bVerbose = InstallVerboseReportsFromEnvironment();
    const bool bVerboseTaken = aszText[8] && (std::strcmp(aszText[8], "0") == 0 || std::strcmp(aszText[8], "1") == 0);
    SKARROW_FUZZ_CHECK(bVerbose == (aszText[8] && std::strcmp(aszText[8], "1") == 0));
    CheckSetting(ENVIRONMENT_FUZZ_NAMES[8], aszText[8], bVerbose, false, bVerboseTaken);
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}
