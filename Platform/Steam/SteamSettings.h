// What the online-store client would know on a real machine: whether it runs, who is logged
// on.
//
// The stand-ins keep two such records, each read from the environment on first use through
// the one reader of Platform/Win32/EnvironmentSettings.h; tests and the program's entry may set
// them outright, and neither is ever read from the game's command line, which is the game's:
//   SteamSettings (this file), the online-store client:
//     SKARROW_STEAM_CLIENT_RUNNING  0 or 1 (default 1)
//     SKARROW_STEAM_LOGGED_ON       0 or 1 (default 1)
//     SKARROW_STEAM_USER_ID         decimal 64-bit user id (default 76561197960265729)
//     SKARROW_STEAM_PERSONA_NAME    the user's persona name (default "Pilot"; at most 255
//                                   bytes are kept)
//   VisionSettings (Platform/Vision/VisionSettings.h), the 3D engine:
//     SKARROW_DESKTOP_WIDTH, SKARROW_DESKTOP_HEIGHT  desktop size in pixels (1920 x 1080)
//     SKARROW_MAX_FRAMES, SKARROW_MAX_SECONDS        limits of an unattended run (none)
// A value that does not parse keeps its default and is reported.
#pragma once

#include <cstdint>
#include <string>

struct SteamSettings
{
    bool m_bClientRunning = true;
    bool m_bLoggedOn = true;
    uint64_t m_ulUserId = 76561197960265729ull; // an individual account in the public universe
    uint32_t m_uAppId = 1;                      // the game's application id (tests only)
    std::string m_sPersonaName = "Pilot";       // the user's persona name
    bool m_bOverlayEnabled = true;

    // The current settings (read from the environment the first time).
    static SteamSettings Get();
    static void Set(const SteamSettings& settings);
    // Defaults overridden by the environment; a value that does not parse keeps its default
    // and is reported (SteamTestAccess reads the reports; standard error shows them).
    static SteamSettings FromEnvironment();
};
