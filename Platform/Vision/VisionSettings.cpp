#include "Platform/Vision/VisionSettings.h"

#include "Platform/Vision/VisError.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
std::mutex s_Mutex;
bool s_bLoaded = false;
VisionSettings s_Settings;

// Reads an integer variable in [iMin, iMax]; keeps the value when unset or unusable.
void ReadInt(const char* szName, int iMin, int iMax, int& iValue)
{
    const char* szText = std::getenv(szName);
    if (!szText || !*szText)
        return;
    int iParsed = 0;
    const char* szEnd = szText + std::strlen(szText);
    const auto result = std::from_chars(szText, szEnd, iParsed);
    if (result.ec != std::errc() || result.ptr != szEnd || iParsed < iMin || iParsed > iMax)
    {
        Vision::Error.Warning("VisionSettings::FromEnvironment: %s='%s' is not a number from %d to %d; keeping %d",
                              szName, szText, iMin, iMax, iValue);
        return;
    }
    iValue = iParsed;
}

void ReadSeconds(const char* szName, double& fValue)
{
    const char* szText = std::getenv(szName);
    if (!szText || !*szText)
        return;
    double fParsed = 0.0;
    const char* szEnd = szText + std::strlen(szText);
    const auto result = std::from_chars(szText, szEnd, fParsed);
    if (result.ec != std::errc() || result.ptr != szEnd || !(fParsed >= 0.0))
    {
        Vision::Error.Warning("VisionSettings::FromEnvironment: %s='%s' is not a number of seconds; keeping %g", szName,
                              szText, fValue);
        return;
    }
    fValue = fParsed;
}
} // namespace

VisionSettings VisionSettings::Get()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!s_bLoaded)
    {
        s_Settings = FromEnvironment();
        s_bLoaded = true;
    }
    return s_Settings;
}

void VisionSettings::Set(const VisionSettings& settings)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Settings = settings;
    s_bLoaded = true;
}

VisionSettings VisionSettings::FromEnvironment()
{
    VisionSettings settings;
    ReadInt("SKARROW_DESKTOP_WIDTH", 1, 65535, settings.m_iDesktopWidth);
    ReadInt("SKARROW_DESKTOP_HEIGHT", 1, 65535, settings.m_iDesktopHeight);
    ReadInt("SKARROW_MAX_FRAMES", 0, 2147483647, settings.m_iMaxFrames);
    ReadSeconds("SKARROW_MAX_SECONDS", settings.m_fMaxSeconds);
    return settings;
}
