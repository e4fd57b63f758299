// The mission's sound manager. Only its one-time start-up is here so far: the mission event
// project, its reverb and its three banks, loaded through the engine's sound manager when the
// game data is loaded. The mission's music, voices, cinematic mode and the rest of the manager
// come with the missions' sound.
#pragma once

class CMissionSoundManager_XPW
{
public:
    static constexpr const char* PROJECT_FILE = "Sound/MissionSounds/PC/Vorenna.fev";
    static constexpr const char* REVERB_PRESET = "reverb1";

    // The first call that finds the engine's sound manager loads the project, sets the reverb
    // and loads the banks; every later call does nothing. Without a sound manager nothing is
    // loaded (and a later call tries again).
    static void InitSoundSystem();
    // Whether the sound system has been set up.
    static bool IsSoundSystemInitialised();
};
