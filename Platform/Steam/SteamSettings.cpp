#include "Platform/Steam/SteamSettings.h"

#include "Platform/Steam/SteamReport.h"
#include "Platform/Win32/EnvironmentSettings.h"

#include <cstdlib>

namespace
{
// bytes of a persona name kept from the environment; the store allows far fewer
constexpr size_t MAX_PERSONA_NAME_BYTES = 255;

TEnvironmentSettingsStore<SteamSettings>& Store()
{
    static TEnvironmentSettingsStore<SteamSettings> s_Store;
    return s_Store;
}

// Unusable values go to the client's report line.
void ReportToClient(const char* szMessage) { SteamReport("%s", szMessage); }
} // namespace

SteamSettings SteamSettings::Get() { return Store().Get(); }

void SteamSettings::Set(const SteamSettings& settings) { Store().Set(settings); }

SteamSettings SteamSettings::FromEnvironment()
{
    const CEnvironmentSettingsReader reader("SteamSettings", ReportToClient);
    SteamSettings settings;
    reader.ReadFlag("SKARROW_STEAM_CLIENT_RUNNING", settings.m_bClientRunning);
    reader.ReadFlag("SKARROW_STEAM_LOGGED_ON", settings.m_bLoggedOn);
    reader.ReadUInt64("SKARROW_STEAM_USER_ID", settings.m_ulUserId);
    if (const char* szName = std::getenv("SKARROW_STEAM_PERSONA_NAME"))
    {
        if (*szName)
            settings.m_sPersonaName.assign(szName);
        if (settings.m_sPersonaName.size() > MAX_PERSONA_NAME_BYTES)
        {
            SteamReport("SteamSettings: SKARROW_STEAM_PERSONA_NAME is longer than %zu bytes; the first %zu are kept",
                        MAX_PERSONA_NAME_BYTES, MAX_PERSONA_NAME_BYTES);
            settings.m_sPersonaName.resize(MAX_PERSONA_NAME_BYTES);
        }
    }
    return settings;
}
