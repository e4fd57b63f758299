// The sample sounds the data set plays as raw wave files rather than sound-project events: the
// torpedo's splash as it enters the water and its underwater blast. Each is a short mono 8-bit
// PCM wave at 8000 Hz, noise under a falling envelope, the same bytes every time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SampleSounds
{
struct SFile
{
    std::string m_sName; // inside the data folder
    std::vector<uint8_t> m_Bytes;
};

// A RIFF wave file of fSeconds of noise that fades from full to silence; uSeed picks the noise.
std::vector<uint8_t> MakeNoiseWave(float fSeconds, uint32_t uSeed);

// "Sound/weapon_sound_41.wav" (0.6 s) and "Sound/weapon_sound_44.wav" (1.5 s).
std::vector<SFile> AllFiles();
} // namespace SampleSounds
