// The header of a RIFF wave file (.wav): the sound system reads only what it needs to know a
// sound's format and length, never the samples. PCM of 8, 16, 24 or 32 bits and 32-bit float,
// 1 to 8 channels, also in the extensible header form; other encodings are refused. A file
// whose data ends before its data chunk says is taken as far as it goes (reported).
#pragma once

#include "Platform/FMOD/FmodTypes.h"

#include <cstddef>
#include <cstdint>

class CFmodFile;

struct SFmodWaveInfo
{
    int32_t m_iChannels = 0;
    int32_t m_iSampleRate = 0;       // Hz
    int32_t m_iBitsPerSample = 0;
    FMOD_SOUND_FORMAT m_eFormat = FMOD_SOUND_FORMAT_NONE;
    uint32_t m_uDataBytes = 0;       // sample bytes present in the file
    uint32_t m_uFrames = 0;          // sample frames present
    bool m_bTruncated = false;       // the data chunk claims more than the file holds
    float GetLengthSeconds() const { return m_iSampleRate > 0 ? static_cast<float>(static_cast<double>(m_uFrames) / m_iSampleRate) : 0.0f; }
};

namespace FmodWaveFile
{
// Chunks looked at before the data chunk must have come.
constexpr int MAX_CHUNKS = 64;

// True when the first bytes are those of a RIFF wave file.
bool HasWaveSignature(const unsigned char* pBytes, size_t uSize);
// Reads the header of the open file from its start. FMOD_ERR_FORMAT for an encoding that is not
// taken, FMOD_ERR_FILE_BAD (reported, naming szName) for a damaged header.
FMOD_RESULT ReadHeader(CFmodFile& file, const char* szName, SFmodWaveInfo& info);
} // namespace FmodWaveFile
