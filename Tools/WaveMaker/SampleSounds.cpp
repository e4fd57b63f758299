#include "Tools/WaveMaker/SampleSounds.h"

#include <algorithm>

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

namespace
{
// The header of a mono 8-bit wave of that many frames.
std::vector<uint8_t> WaveHeader(uint32_t uFrames)
{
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
    return bytes;
}

uint32_t FramesOf(float fSeconds) { return fSeconds > 0.0f ? static_cast<uint32_t>(fSeconds * SAMPLE_RATE) : 0; }
} // namespace

std::vector<uint8_t> SampleSounds::MakeNoiseWave(float fSeconds, uint32_t uSeed)
{
    const uint32_t uFrames = FramesOf(fSeconds);
    std::vector<uint8_t> bytes = WaveHeader(uFrames);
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

std::vector<uint8_t> SampleSounds::MakeToneWave(float fSeconds, float fHertz)
{
    const uint32_t uFrames = FramesOf(fSeconds);
    std::vector<uint8_t> bytes = WaveHeader(uFrames);
    // A square wave a quarter of full scale high: whole periods of SAMPLE_RATE / fHertz frames.
    const uint32_t uHalfPeriod = fHertz > 0.0f ? std::max<uint32_t>(1, static_cast<uint32_t>(SAMPLE_RATE / fHertz / 2)) : 1;
    for (uint32_t i = 0; i < uFrames; ++i)
        bytes.push_back(static_cast<uint8_t>((i / uHalfPeriod) % 2 ? 128 + 32 : 128 - 32));
    return bytes;
}

std::vector<SampleSounds::SVoiceLine> SampleSounds::VoiceLines()
{
    return {
        // The story lines of the sample mission's control, also the options menu's preview.
        {"VO_CONTROL_01", 2.0f}, {"VO_CONTROL_02", 2.5f}, {"VO_CONTROL_03", 1.5f}, {"VO_CONTROL_04", 2.0f},
        {"VO_CONTROL_05", 3.0f},
        // The Britain flight leader's wingman orders and a wingman's answer.
        {"VO_BRITAINLEAD_01", 1.5f}, {"VO_BRITAINLEAD_03", 1.5f}, {"VO_BRITAINLEAD_04", 1.5f},
        {"VO_BRITAINLEAD_05", 1.5f}, {"VO_REDTWO_06", 1.0f},
        // Remarks on hits and kills, and the flight's chatter.
        {"VO_WINGMAN_07", 1.2f}, {"VO_WINGMAN_08", 1.0f}, {"VO_WINGMAN_09", 1.4f},
        {"VO_WINGMAN_10", 1.2f}, {"VO_WINGMAN_11", 1.0f},
        // The flight leaders of the first missions over the desert, the Eastern front and the Pacific.
        {"VO_AFRICALEAD_01", 2.0f}, {"VO_AFRICALEAD_02", 1.5f}, {"VO_RUSSIALEAD_01", 2.0f},
        {"VO_RUSSIALEAD_02", 1.5f}, {"VO_PACIFICLEAD_01", 2.0f}, {"VO_PACIFICLEAD_02", 1.5f},
    };
}

std::vector<SampleSounds::SFile> SampleSounds::AllFiles()
{
    std::vector<SFile> files = {
        {"Sound/weapon_sound_41.wav", MakeNoiseWave(0.6f, 41)},
        {"Sound/weapon_sound_44.wav", MakeNoiseWave(1.5f, 44)},
    };
    // One pitch per speaker: the speaker is the name between its first and last underscore.
    for (const SVoiceLine& line : VoiceLines())
    {
        const std::string sName(line.m_szName);
        const std::string sSpeaker = sName.substr(3, sName.rfind('_') - 3);
        uint32_t uHash = 0;
        for (char c : sSpeaker)
            uHash = uHash * 31u + static_cast<unsigned char>(c);
        files.push_back({"Sound/" + sName + ".wav", MakeToneWave(line.m_fSeconds, 200.0f + static_cast<float>(uHash % 400u))});
    }
    return files;
}
