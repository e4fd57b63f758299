// What the online-store client would know on a real machine: whether it runs, who is logged
// on. Filled from the environment on first use (SKARROW_STEAM_CLIENT_RUNNING (0 or 1),
// SKARROW_STEAM_LOGGED_ON (0 or 1), SKARROW_STEAM_USER_ID (decimal 64-bit)); tests and the
// program's entry may set them outright. Never read from the game's command line.
#pragma once

#include <cstdint>

struct SteamSettings
{
    bool m_bClientRunning = true;
    bool m_bLoggedOn = true;
    uint64_t m_ulUserId = 76561197960265729ull; // an individual account in the public universe

    // The current settings (read from the environment the first time).
    static SteamSettings Get();
    static void Set(const SteamSettings& settings);
    // Defaults overridden by the environment; a value that does not parse keeps its default
    // and is reported (SteamTestAccess reads the reports; standard error shows them).
    static SteamSettings FromEnvironment();
};
