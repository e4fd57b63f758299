#include "Platform/Steam/SteamSettings.h"

#include "Platform/Steam/SteamReport.h"
#include "Platform/Win32/EnvironmentSettings.h"

namespace
{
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
    return settings;
}
