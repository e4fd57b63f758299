// The few settings of the headless 3D engine that a real machine would supply: the desktop
// size, and the limits that end an unattended run; and the file its frame record is written to.
//
// The stand-ins keep two such records, each read from the environment on first use through
// the one reader of Platform/Win32/EnvironmentSettings.h; tests and the program's entry may set
// them outright, and neither is ever read from the game's command line, which is the game's:
//   VisionSettings (this file), the 3D engine:
//     SKARROW_DESKTOP_WIDTH   pixels, 1 to 65535 (default 1920)
//     SKARROW_DESKTOP_HEIGHT  pixels, 1 to 65535 (default 1080)
//     SKARROW_MAX_FRAMES      frames before the window asks to close (the game's frames and the
//                             frames drawn while it waits between them), 0 no limit (default 0)
//     SKARROW_MAX_SECONDS     s on the engine clock before it does, 0 no limit (default 0)
//     SKARROW_FRAME_RECORD    a file the frame record's counts are written to, one line per
//                             frame and screen (VisFrameRecordFile.h; default none)
//     SKARROW_INPUT_PLAN      a file of keyboard and mouse steps the window plays from the
//                             run's start (Input/InputPlan.h; default none)
//     SKARROW_FRAME_STEP      s the engine clock moves on at each frame, at most 1; 0: it
//                             follows real time (default 0). A stepped run plays the same
//                             on a busy or stalled machine as on a quiet one, as fast as
//                             the machine draws
//   SteamSettings (Platform/Steam/SteamSettings.h), the online-store client:
//     SKARROW_STEAM_CLIENT_RUNNING  0 or 1 (default 1)
//     SKARROW_STEAM_LOGGED_ON       0 or 1 (default 1)
//     SKARROW_STEAM_USER_ID         decimal 64-bit user id
// A value that does not parse keeps its default and is reported.
#pragma once

#include <cstddef>
#include <string>

struct VisionSettings
{
    // The longest file name a setting takes (Linux's limit on a path, less its terminator).
    static constexpr size_t MAX_FILE_NAME_BYTES = 4095;
    static constexpr double MAX_FRAME_STEP = 1.0; // s

    int m_iDesktopWidth = 1920;  // pixels, the desktop mode the single adapter reports
    int m_iDesktopHeight = 1080; // pixels
    int m_iMaxFrames = 0;        // frames; the window asks to close once this many ran or were drawn
                                 // while the game waited (0: no limit)
    double m_fMaxSeconds = 0.0;  // s on the engine clock since the window opened (0: no limit)
    std::string m_sFrameRecordFile; // relative to the working folder; empty: none is written
    std::string m_sInputPlanFile;   // relative to the working folder; empty: none is played
    double m_fFrameStep = 0.0;      // s the engine clock moves on at each frame (0: real time)

    // The current settings (read from the environment the first time).
    static VisionSettings Get();
    // Replaces the current settings.
    static void Set(const VisionSettings& settings);
    // Defaults overridden by the environment variables above; a value that does not parse
    // (or is out of range) keeps its default and is reported through the engine's error output.
    static VisionSettings FromEnvironment();
};
