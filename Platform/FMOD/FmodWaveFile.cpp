/*
 * Checks the start of a wave file and fills an SFmodWaveInfo with its sample format and amount of
 * data. ReadHeader tests the signature, then walks the chunks: it takes the format from "fmt ",
 * skips chunks it does not know and stops at "data" without reading the samples. The format must
 * come first because its block size turns data bytes into frames. Faults of structure go through
 * Bad, an unsupported encoding gets its own report and result, and a data chunk that is cut short
 * is still accepted.
 */
#include "Platform/FMOD/FmodWaveFile.h"

#include "Platform/FMOD/FmodFile.h"
#include "Platform/FMOD/FmodReport.h"

#include <cstring>

namespace
{
// Format tags of the fmt chunk.
constexpr uint16_t WAVE_FORMAT_PCM = 0x0001;
constexpr uint16_t WAVE_FORMAT_IEEE_FLOAT = 0x0003;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
// The fmt chunk: 16 bytes, 18 with an extension size, 40 in the extensible form.
constexpr uint32_t FMT_MIN_BYTES = 16;
// Also the size of the buffer the chunk is read into.
constexpr uint32_t FMT_MAX_BYTES = 64;
constexpr int32_t MIN_SAMPLE_RATE = 1000;   // Hz
constexpr int32_t MAX_SAMPLE_RATE = 192000; // Hz
constexpr int32_t WAVE_MAX_CHANNELS = 8;

// Put together byte by byte, low byte first, so neither the machine's byte order nor alignment
// matters: 0x44 0xAC gives 0xAC44, or 44100.
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p)
{
    // Each byte is widened before its shift; a top byte of 0x80 or more would otherwise be shifted
    // into the sign bit of an int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

FMOD_RESULT Bad(const char* szName, const char* szWhy)
{
    FmodReportFile(szName, "not a readable wave file: %s", szWhy);
    return FMOD_ERR_FILE_BAD;
}
} // namespace

namespace FmodWaveFile
{
bool HasWaveSignature(const unsigned char* pBytes, size_t uSize)
{
    // The size test must come first, as it keeps both comparisons inside the buffer. Bytes 4 to 7,
    // the RIFF size, are not checked.
    return uSize >= 12 && std::memcmp(pBytes, "RIFF", 4) == 0 && std::memcmp(pBytes + 8, "WAVE", 4) == 0;
}

FMOD_RESULT ReadHeader(CFmodFile& file, const char* szName, SFmodWaveInfo& info)
{
    info = SFmodWaveInfo();
    const uint64_t uFileSize = file.GetSize();
    unsigned char aRiff[12];
    if (file.Seek(0) != FMOD_OK || file.ReadExactly(aRiff, sizeof(aRiff)) != FMOD_OK)
        return Bad(szName, "shorter than its RIFF header");
    if (!HasWaveSignature(aRiff, sizeof(aRiff)))
        return Bad(szName, "no RIFF WAVE signature");

    bool bFormatSeen = false;
    uint16_t uBlockAlign = 0;
    // 64 bits wide, so that adding a chunk size near 4 GB cannot wrap round and lead the walk back
    // to an earlier chunk.
    uint64_t uPosition = sizeof(aRiff);
    for (int iChunk = 0; iChunk < MAX_CHUNKS; ++iChunk)
    {
        unsigned char aChunk[8];
        if (uPosition + sizeof(aChunk) > uFileSize || file.Seek(static_cast<uint32_t>(uPosition)) != FMOD_OK ||
            file.ReadExactly(aChunk, sizeof(aChunk)) != FMOD_OK)
            return Bad(szName, "it ends before its data chunk");
        // The stored size leaves out the chunk's own 8-byte header. A chunk of 5 bytes therefore
        // moves the walk on by 8 + 6, the last byte being padding.
        const uint32_t uChunkBytes = U32(aChunk + 4);
        uPosition += sizeof(aChunk);

        if (std::memcmp(aChunk, "fmt ", 4) == 0)
        {
            if (bFormatSeen)
                return Bad(szName, "two format chunks");
            // The upper limit keeps the read below inside aFormat.
            if (uChunkBytes < FMT_MIN_BYTES || uChunkBytes > FMT_MAX_BYTES)
                return Bad(szName, "a format chunk of an impossible size");
            unsigned char aFormat[FMT_MAX_BYTES];
            if (file.ReadExactly(aFormat, uChunkBytes) != FMOD_OK)
                return Bad(szName, "it ends inside its format chunk");
            uint16_t uTag = U16(aFormat);
            info.m_iChannels = U16(aFormat + 2);
            const uint32_t uSampleRate = U32(aFormat + 4);
            uBlockAlign = U16(aFormat + 12);
            info.m_iBitsPerSample = U16(aFormat + 14);
            if (uTag == WAVE_FORMAT_EXTENSIBLE)
            {
                // The sub-format's first two bytes are the format tag.
                if (uChunkBytes < 40)
                    return Bad(szName, "an extensible format chunk that is too short");
                uTag = U16(aFormat + 24);
            }
            if (info.m_iChannels < 1 || info.m_iChannels > WAVE_MAX_CHANNELS)
                return Bad(szName, "a channel count outside 1 to 8");
            // Compared while unsigned: a rate of 0x80000000 or more would turn negative as an
            // int32_t.
            if (uSampleRate < static_cast<uint32_t>(MIN_SAMPLE_RATE) || uSampleRate > static_cast<uint32_t>(MAX_SAMPLE_RATE))
                return Bad(szName, "a sample rate outside 1000 to 192000 Hz");
            info.m_iSampleRate = static_cast<int32_t>(uSampleRate);
            if (uTag == WAVE_FORMAT_PCM)
            {
                switch (info.m_iBitsPerSample)
                {
                case 8: info.m_eFormat = FMOD_SOUND_FORMAT_PCM8; break;
                case 16: info.m_eFormat = FMOD_SOUND_FORMAT_PCM16; break;
                case 24: info.m_eFormat = FMOD_SOUND_FORMAT_PCM24; break;
                case 32: info.m_eFormat = FMOD_SOUND_FORMAT_PCM32; break;
                default: return Bad(szName, "PCM samples of a size other than 8, 16, 24 or 32 bits");
                }
            }
            else if (uTag == WAVE_FORMAT_IEEE_FLOAT && info.m_iBitsPerSample == 32)
            {
                info.m_eFormat = FMOD_SOUND_FORMAT_PCMFLOAT;
            }
            else
            {
                FmodReportFile(szName, "wave encoding %u is not supported", uTag);
                return FMOD_ERR_FORMAT;
            }
            // Stereo at 16 bits must give 2 * 16 / 8 = 4. With at least one channel and 8 bits
            // this also rules out a block size of 0, by which the data chunk is later divided.
            if (uBlockAlign != info.m_iChannels * info.m_iBitsPerSample / 8)
                return Bad(szName, "a block size that does not match its channels and sample size");
            bFormatSeen = true;
        }
        else if (std::memcmp(aChunk, "data", 4) == 0)
        {
            if (!bFormatSeen)
                return Bad(szName, "sample data before the format chunk");
            // Cannot go below zero, because the chunk's header was found to end within the file.
            const uint64_t uPresent = uFileSize - uPosition;
            uint64_t uBytes = uChunkBytes;
            if (uBytes > uPresent)
            {
                FmodReportFile(szName, "the data chunk claims %u bytes but only %llu are present; the sound is cut there", uChunkBytes, static_cast<unsigned long long>(uPresent));
                uBytes = uPresent;
                info.m_bTruncated = true;
            }
            // Only whole frames count: 1003 bytes at 4 bytes a frame give 250 frames and 1000 data
            // bytes.
            info.m_uFrames = static_cast<uint32_t>(uBytes / uBlockAlign);
            info.m_uDataBytes = info.m_uFrames * uBlockAlign;
            return FMOD_OK;
        }
        // The next chunk; chunks are padded to an even size.
        uPosition += static_cast<uint64_t>(uChunkBytes) + (uChunkBytes & 1u);
    }
    // Reached when MAX_CHUNKS chunks went by without a data chunk; the limit bounds the walk
    // through a file of many tiny chunks.
    return Bad(szName, "too many chunks before the data chunk");
}
} // namespace FmodWaveFile
