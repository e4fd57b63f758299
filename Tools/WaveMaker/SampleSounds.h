// The sample sounds the data set plays as raw wave files rather than sound-project events: the
// torpedo's splash as it enters the water and its underwater blast (noise under a falling
// envelope), and the radio voice lines (a steady tone per speaker, of the line's length). Each
// is a short mono 8-bit PCM wave at 8000 Hz, the same bytes every time.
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

// A RIFF wave file of fSeconds of a tone of fHertz.
std::vector<uint8_t> MakeToneWave(float fSeconds, float fHertz);

// The voice lines: their names ("VO_CONTROL_01") and lengths in seconds.
struct SVoiceLine
{
    const char* m_szName;
    float m_fSeconds;
};
std::vector<SVoiceLine> VoiceLines();

// "Sound/weapon_sound_41.wav" (0.6 s), "Sound/weapon_sound_44.wav" (1.5 s), then
// "Sound/<name>.wav" for each voice line.
std::vector<SFile> AllFiles();
} // namespace SampleSounds
