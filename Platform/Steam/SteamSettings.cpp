#include "Platform/Steam/SteamSettings.h"

#include "Platform/Steam/SteamReport.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
std::mutex s_Mutex;
bool s_bLoaded = false;
SteamSettings s_Settings;

void ReadFlag(const char* szName, bool& bValue)
{
    const char* szText = std::getenv(szName);
    if (!szText || !*szText)
        return;
    if (std::strcmp(szText, "0") == 0)
        bValue = false;
    else if (std::strcmp(szText, "1") == 0)
        bValue = true;
    else
        SteamReport("SteamSettings::FromEnvironment: %s='%s' is neither 0 nor 1; keeping %d", szName, szText,
                    bValue ? 1 : 0);
}

void ReadUserId(const char* szName, uint64_t& ulValue)
{
    const char* szText = std::getenv(szName);
    if (!szText || !*szText)
        return;
    uint64_t ulParsed = 0;
    const char* szEnd = szText + std::strlen(szText);
    const auto result = std::from_chars(szText, szEnd, ulParsed);
    if (result.ec != std::errc() || result.ptr != szEnd)
    {
        SteamReport("SteamSettings::FromEnvironment: %s='%s' is not a decimal 64-bit id; keeping %llu", szName, szText,
                    static_cast<unsigned long long>(ulValue));
        return;
    }
    ulValue = ulParsed;
}
} // namespace

SteamSettings SteamSettings::Get()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!s_bLoaded)
    {
        s_Settings = FromEnvironment();
        s_bLoaded = true;
    }
    return s_Settings;
}

void SteamSettings::Set(const SteamSettings& settings)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Settings = settings;
    s_bLoaded = true;
}

SteamSettings SteamSettings::FromEnvironment()
{
    SteamSettings settings;
    ReadFlag("SKARROW_STEAM_CLIENT_RUNNING", settings.m_bClientRunning);
    ReadFlag("SKARROW_STEAM_LOGGED_ON", settings.m_bLoggedOn);
    ReadUserId("SKARROW_STEAM_USER_ID", settings.m_ulUserId);
    return settings;
}
