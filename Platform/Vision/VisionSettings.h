// The few settings of the headless 3D engine that a real machine would supply: the desktop
// size, and the limits that end an unattended run. Filled from the environment on first use
// (SKARROW_DESKTOP_WIDTH, SKARROW_DESKTOP_HEIGHT, SKARROW_MAX_FRAMES, SKARROW_MAX_SECONDS);
// tests and the program's entry may set them outright. Never read from the game's command line.
#pragma once

struct VisionSettings
{
    int m_iDesktopWidth = 1920;  // pixels, the desktop mode the single adapter reports
    int m_iDesktopHeight = 1080; // pixels
    int m_iMaxFrames = 0;        // frames; the window asks to close once this many ran (0: no limit)
    double m_fMaxSeconds = 0.0;  // s on the engine clock since the window opened (0: no limit)

    // The current settings (read from the environment the first time).
    static VisionSettings Get();
    // Replaces the current settings.
    static void Set(const VisionSettings& settings);
    // Defaults overridden by the environment variables above; a value that does not parse
    // (or is out of range) keeps its default and is reported through the engine's error output.
    static VisionSettings FromEnvironment();
};
