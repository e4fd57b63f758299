#include "Tools/WaveMaker/SampleSounds.h"

namespace
{
constexpr uint32_t SAMPLE_RATE = 8000; // Hz
constexpr uint16_t BITS_PER_SAMPLE = 8;
constexpr size_t HEADER_SIZE = 44;

void PutU16(std::vector<uint8_t>& bytes, uint16_t uValue)
{
    bytes.push_back(static_cast<uint8_t>(uValue));
    bytes.push_back(static_cast<uint8_t>(uValue >> 8));
}

void PutU32(std::vector<uint8_t>& bytes, uint32_t uValue)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(uValue >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& bytes, const char* szTag)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(szTag[i]));
}
} // namespace

std::vector<uint8_t> SampleSounds::MakeNoiseWave(float fSeconds, uint32_t uSeed)
{
    const uint32_t uFrames = fSeconds > 0.0f ? static_cast<uint32_t>(fSeconds * SAMPLE_RATE) : 0;
    std::vector<uint8_t> bytes;
    bytes.reserve(HEADER_SIZE + uFrames);
    PutTag(bytes, "RIFF");
    PutU32(bytes, static_cast<uint32_t>(HEADER_SIZE - 8 + uFrames));
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1); // PCM
    PutU16(bytes, 1); // mono
    PutU32(bytes, SAMPLE_RATE);
    PutU32(bytes, SAMPLE_RATE * BITS_PER_SAMPLE / 8);
    PutU16(bytes, BITS_PER_SAMPLE / 8);
    PutU16(bytes, BITS_PER_SAMPLE);
    PutTag(bytes, "data");
    PutU32(bytes, uFrames);
    uint32_t uNoise = uSeed;
    for (uint32_t i = 0; i < uFrames; ++i)
    {
        uNoise = uNoise * 1664525u + 1013904223u;
        const int iNoise = static_cast<int>((uNoise >> 24) & 0xFF) - 128;
        const int iLevel = static_cast<int>(static_cast<int64_t>(iNoise) * (uFrames - i) / uFrames);
        bytes.push_back(static_cast<uint8_t>(128 + iLevel)); // 8-bit PCM is unsigned about 128
    }
    return bytes;
}

std::vector<SampleSounds::SFile> SampleSounds::AllFiles()
{
    return {
        {"Sound/weapon_sound_41.wav", MakeNoiseWave(0.6f, 41)},
        {"Sound/weapon_sound_44.wav", MakeNoiseWave(1.5f, 44)},
    };
}
