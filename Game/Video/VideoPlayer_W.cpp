/*
 * Plays a movie full-screen: FFmpeg reads and decodes the file, Vision textures hold the pictures
 * and an FMOD user stream pulls the sound. Open builds the decoders, the sound ring, the textures
 * and the render loop; Play fills the picture slots, starts the sound and then the clock; Close
 * undoes it all. While playing, Update refills slots older than the shown one, Render draws the
 * slot nearest to the clock, and FMOD's callback empties the ring through ReadAudio. Pictures and
 * sound come from one file, so either side may read packets meant for the other and must decode
 * them too. m_DecoderLock therefore covers the decoders, the ring and the channel. Both ways to
 * end, the last picture and Stop, meet in End.
 */
#include "Game/Video/VideoPlayer_W.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/FMOD/FmodChannel.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisRenderLoop.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Win32/Clock.h"
#include "Platform/Win32/Files.h"
#include "Platform/Win32/Threads.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
// ms Close waits at most for a channel that still reports playing after it was stopped.
constexpr int VIDEO_CLOSE_WAIT_MS = 2000;
// The chroma planes are half the picture's size.
constexpr int VIDEO_CHROMA_DIVISOR = 2;
} // namespace

// The render loop the player installs in the main render context while it is open: it draws
// only the movie.
class CVideoRenderloop : public VisionRenderLoop_cl
{
public:
    // The pointer does not own the player. The loop is reference-counted and may outlive it, so
    // FreeEngineParts calls Detach before letting go of the loop.
    explicit CVideoRenderloop(CVideoPlayer_W* pPlayer) : m_pPlayer(pPlayer) {}
    void OnDoRenderLoop(void*) override
    {
        if (m_pPlayer)
            m_pPlayer->Render();
    }
    // The player is closing: the loop draws nothing from now on.
    void Detach() { m_pPlayer = nullptr; }

private:
    CVideoPlayer_W* m_pPlayer;
};

// The FFmpeg, Vision and FMOD objects of one movie. FreeDecoding frees the FFmpeg ones,
// FreeEngineParts the Vision ones, and Close releases the sound between stopping it and freeing
// the decoders.
struct SVideoPlayerParts
{
    // Also the mark of an open movie: IsOpen only tests this pointer, so a failed Open has to
    // leave it null.
    AVFormatContext* m_pFormat = nullptr;
    AVCodecContext* m_pVideo = nullptr;
    AVCodecContext* m_pAudio = nullptr;
    // Indexes into m_pFormat->streams; -1 when there is no such stream or, for the sound, when it
    // cannot be played.
    int m_iVideoStream = -1;
    int m_iAudioStream = -1;
    const AVCodec* m_pVideoCodec = nullptr;
    const AVCodec* m_pAudioCodec = nullptr;
    AVFrame* m_pVideoFrame = nullptr;
    AVFrame* m_pAudioFrame = nullptr;
    // One packet shared by DecodePicture and DecodeMoreSound. Both run under the decoder lock and
    // unreference it before the next read.
    AVPacket* m_pPacket = nullptr;
    // Pictures of another layout or size are converted into this one first.
    SwsContext* m_pScaler = nullptr;
    // The scaler's target, in the movie's own size. UploadPicture gives it its buffer when the
    // first picture needs converting, and later pictures reuse it.
    AVFrame* m_pPicture = nullptr;
    // Planar sound is made interleaved by the resampler.
    SwrContext* m_pResampler = nullptr;
    AVSampleFormat m_eDecodedFormat = AV_SAMPLE_FMT_NONE; // what the decoder gives
    // The resampler's output for one sound frame, kept between frames so that its memory is
    // reused.
    std::vector<uint8_t> m_vConverted;
    bool m_bVideoDrained = false; // the decoder was told the file ended
    // In units of the picture stream's time base, and meaningful only while m_bHasTimestamp is
    // set.
    int64_t m_iLastTimestamp = 0;
    bool m_bHasTimestamp = false;

    // What the main render context drew before Open; FreeEngineParts puts it back.
    VSmartPtr<IVisRenderLoop_cl> m_spPreviousLoop;
    VSmartPtr<CVideoRenderloop> m_spLoop;
    bool m_bLoopInstalled = false;
    // One full-size brightness plane and two half-size colour planes per slot. Slot i of the three
    // arrays together makes one picture, whose time is m_afSlotTimes[i].
    VSmartPtr<VTextureObject> m_aspY[CVideoPlayer_W::SLOTS];
    VSmartPtr<VTextureObject> m_aspU[CVideoPlayer_W::SLOTS];
    VSmartPtr<VTextureObject> m_aspV[CVideoPlayer_W::SLOTS];
    VSmartPtr<VShaderEffectLib> m_spLibrary;
    VSmartPtr<VCompiledShaderPass> m_spPass;

    FMOD::Sound* m_pSound = nullptr;
    // Only stopped here, not freed: the channel belongs to the sound system, while m_pSound is
    // released by Close.
    FMOD::Channel* m_pChannel = nullptr;
    // Filled by OpenSound and used by Play, which creates the stream from it.
    FMOD_CREATESOUNDEXINFO m_ExInfo;
};

namespace
{
// FMOD calls this when its stream wants more samples, on its own thread while the movie plays. The
// player comes from the user data OpenSound put into m_ExInfo. Without one the buffer is filled
// with silence, and FMOD_OK is returned either way so that the stream goes on.
FMOD_RESULT VideoPlayerReadCallback(FMOD::Sound* pSound, void* pData, unsigned int uLength)
{
    void* pUserData = nullptr;
    if (!pSound || pSound->getUserData(&pUserData) != FMOD_OK || !pUserData)
    {
        if (pData)
            std::memset(pData, 0, uLength);
        return FMOD_OK;
    }
    static_cast<CVideoPlayer_W*>(pUserData)->ReadAudio(pData, uLength);
    return FMOD_OK;
}

// The sound system's format of an interleaved sample format; none for the others.
FMOD_SOUND_FORMAT VideoSoundFormat(AVSampleFormat eFormat, int& iBytes)
{
    // Only packed formats are listed, because OpenSound first turns a planar format into its
    // packed twin: FLTP arrives here as FLT and gives 4 bytes. Formats such as 64-bit doubles end
    // in the default case, and the movie then plays without sound.
    switch (eFormat)
    {
    case AV_SAMPLE_FMT_U8: iBytes = 1; return FMOD_SOUND_FORMAT_PCM8;
    case AV_SAMPLE_FMT_S16: iBytes = 2; return FMOD_SOUND_FORMAT_PCM16;
    case AV_SAMPLE_FMT_S32: iBytes = 4; return FMOD_SOUND_FORMAT_PCM32;
    case AV_SAMPLE_FMT_FLT: iBytes = 4; return FMOD_SOUND_FORMAT_PCMFLOAT;
    default: iBytes = 1; return FMOD_SOUND_FORMAT_NONE;
    }
}

// For example 30000/1001 gives about 29.97. A zero denominator gives 0, which the callers'
// "greater than 0" tests then turn away.
double VideoRational(AVRational value) { return value.den != 0 ? static_cast<double>(value.num) / value.den : 0.0; }

// Bytes of the start of a file read for its container's own account of its length.
constexpr size_t VIDEO_HEADER_BYTES = 4096;
// ASF (Windows Media) objects: the header object and, inside it, the file properties.
constexpr uint8_t VIDEO_ASF_HEADER[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                          0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr uint8_t VIDEO_ASF_FILE_PROPERTIES[16] = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                                   0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};

// Builds the number from its bytes, the last one first, so the result depends neither on the
// machine's byte order nor on the alignment of p. The bytes 10 01 00 00 00 00 00 00 (hexadecimal)
// give 0x110, which is 272.
uint64_t VideoLittleEndian64(const uint8_t* p)
{
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = u << 8 | p[i];
    return u;
}

// The bytes a Windows Media file's properties say the file holds; 0 for a file of another kind
// or a header without them. A cut file keeps its header, and with it what the whole one held.
int64_t VideoAsfDeclaredBytes(const uint8_t* pHeader, size_t uSize)
{
    constexpr size_t HEADER_OBJECT = 30; // guid, size, object count, two reserved bytes
    constexpr size_t OBJECT_HEAD = 24;   // guid, size
    constexpr size_t FILE_SIZE_AT = 40;  // object head, file id
    if (uSize < HEADER_OBJECT || std::memcmp(pHeader, VIDEO_ASF_HEADER, 16) != 0)
        return 0;
    // Walks the objects inside the header object. Each starts with a 16-byte id and an 8-byte size
    // that counts this head too, so an object of 100 bytes at 30 is followed by one at 130. The
    // condition keeps the whole head within the bytes read.
    for (size_t uAt = HEADER_OBJECT; uAt + OBJECT_HEAD <= uSize;)
    {
        const uint64_t uObject = VideoLittleEndian64(pHeader + uAt + 16);
        if (std::memcmp(pHeader + uAt, VIDEO_ASF_FILE_PROPERTIES, 16) == 0)
        {
            // The file size takes bytes 40 to 47 of the object, so 48 of them must have been read.
            if (uAt + FILE_SIZE_AT + 8 > uSize)
                return 0;
            const uint64_t uBytes = VideoLittleEndian64(pHeader + uAt + FILE_SIZE_AT);
            // A larger number would turn negative in the signed result; it counts as not declared.
            return uBytes <= static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(uBytes) : 0;
        }
        // A size below 24 could stop the walk from advancing (0 would loop for ever), and one
        // beyond the bytes read leaves nothing to walk on to. The loop condition guarantees uAt <
        // uSize, so the subtraction cannot wrap round.
        if (uObject < OBJECT_HEAD || uObject > uSize - uAt)
            return 0;
        uAt += static_cast<size_t>(uObject);
    }
    return 0;
}

// Tells whether a frame can go to the textures as it is: 8-bit planar 4:2:0 of the movie's size.
// Line sizes must be positive, as FFmpeg marks pictures stored bottom-up with negative ones; those
// go through the scaler as well.
bool IsPlainPicture(const AVFrame& frame, int iWidth, int iHeight)
{
    return (frame.format == AV_PIX_FMT_YUV420P || frame.format == AV_PIX_FMT_YUVJ420P) && frame.width == iWidth &&
           frame.height == iHeight && frame.linesize[0] > 0 && frame.linesize[1] > 0 && frame.linesize[2] > 0;
}

// Finds, sets up and opens the decoder of a stream; null when it worked, else what failed
// ("no decoder" or "cannot be opened"; the caller says of which stream).
const char* OpenStreamDecoder(const AVStream& stream, const AVCodec*& pCodec, AVCodecContext*& pContext)
{
    // Both results are written through the references even on failure, so a context that was made
    // but not opened stays with the caller, which frees it.
    pCodec = avcodec_find_decoder(stream.codecpar->codec_id);
    pContext = pCodec ? avcodec_alloc_context3(pCodec) : nullptr;
    if (!pContext || avcodec_parameters_to_context(pContext, stream.codecpar) < 0)
        return "has no decoder";
    // Tells the decoder in which unit the packets' timestamps are counted; it is set before the
    // decoder is opened.
    pContext->pkt_timebase = stream.time_base;
    if (avcodec_open2(pContext, pCodec, nullptr) < 0)
        return "decoder cannot be opened";
    return nullptr;
}
} // namespace

// The clock the constructor installs. Play and GetTime both read the time through m_pClock, so the
// start and the elapsed time come from the same source.
double CVideoPlayer_W::DefaultClock() { return GetSteadySeconds(); }

CVideoPlayer_W::CVideoPlayer_W(const char* szFileName)
    : CVideoPlayer(szFileName), m_pClock(DefaultClock), m_spParts(new SVideoPlayerParts)
{
    // Made here and not in Open, because Close and GetRingAvailable take the lock even when no
    // movie was ever opened.
    InitializeCriticalSection(&m_DecoderLock);
}

CVideoPlayer_W::~CVideoPlayer_W()
{
    // Close must come first: it takes the lock itself, and until it has released the sound FMOD's
    // callback may take it too.
    Close();
    DeleteCriticalSection(&m_DecoderLock);
}

// Finds a file whose path is spelled with other letter cases or with backslashes. "Data\Intro.wmv"
// becomes "Data/Intro.wmv"; if the disk only has "data/intro.wmv", the walk goes from "." to
// "./data" and "./data/intro.wmv", and the result is "data/intro.wmv". When some part has no
// match, the path is returned with only its slashes changed, and opening it then fails.
std::string CVideoPlayer_W::ResolvePath(const char* szPlainPath)
{
    std::string sPath = szPlainPath ? szPlainPath : "";
    std::replace(sPath.begin(), sPath.end(), '\\', '/');
    if (sPath.empty() || FileExists(sPath))
        return sPath;
    // Each part as it is spelled on the disk.
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path found = sPath[0] == '/' ? fs::path("/") : fs::path(".");
    for (const fs::path& part : fs::path(sPath).relative_path())
    {
        const std::string sPart = part.string();
        if (sPart.empty() || sPart == ".")
            continue;
        // The exact spelling wins over a match that differs in case, and a part once chosen is not
        // reconsidered.
        if (fs::exists(found / part, error))
        {
            found /= part;
            continue;
        }
        bool bMatched = false;
        // The calls that take an error code do not throw: a directory that cannot be listed just
        // ends the search. Of several names differing only in case, the first one listed is taken.
        for (fs::directory_iterator it(found, error), end; !error && it != end; it.increment(error))
        {
            const std::string sName = it->path().filename().string();
            if (sName.size() == sPart.size() &&
                std::equal(sName.begin(), sName.end(), sPart.begin(), [](char a, char b) {
                    // The cast is needed because tolower is undefined for negative values, which a
                    // plain char may hold for non-ASCII letters.
                    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                }))
            {
                found /= sName;
                bMatched = true;
                break;
            }
        }
        if (!bMatched)
            return sPath;
    }
    std::string sFound = found.string();
    // A relative path was searched from ".", which the caller did not write.
    if (sFound.compare(0, 2, "./") == 0)
        sFound.erase(0, 2);
    return sFound;
}

bool CVideoPlayer_W::IsOpen() const { return m_spParts->m_pFormat != nullptr; }

double CVideoPlayer_W::GetSlotTime(int iSlot) const { return iSlot >= 0 && iSlot < SLOTS ? m_afSlotTimes[iSlot] : 0.0; }

size_t CVideoPlayer_W::GetRingSize() const { return m_vRing.size(); }

size_t CVideoPlayer_W::GetRingAvailable()
{
    // The stream thread changes this count while the movie plays.
    CCriticalSectionLock lock(m_DecoderLock);
    return m_uRingAvailable;
}

// Builds everything in the order of what depends on what: file size, streams, picture decoder,
// sound, then render loop, textures and shader. Failures up to the decoders' memory go back
// through Fail and leave the player closed. Later ones only cost the sound or the drawing, and
// Open still returns true. Opening an open movie does nothing.
bool CVideoPlayer_W::Open()
{
    if (IsOpen())
        return true;
    SVideoPlayerParts& parts = *m_spParts;
    const char* szFile = m_sFileName.GetBuffer();
    const std::string sPath = ResolvePath(szFile);
    // Set in advance so that each early return leaves it true; only reaching the end of Open
    // clears it.
    m_bOpenFailed = true;

    // The size first: a file too large is not handed to the decoders.
    const FileHandle hFile = FileOpen(sPath, FILE_ACCESS_READ);
    if (hFile == FILE_HANDLE_INVALID)
    {
        ORVEX_REPORT_BAD_INPUT("CVideoPlayer_W::Open", szFile, "the movie is missing; it is not played");
        return false;
    }
    const int64_t iSize = FileGetSize(hFile);
    uint8_t auHeader[VIDEO_HEADER_BYTES];
    // A file shorter than the buffer gives fewer bytes; the count really read is what bounds the
    // header walk below.
    const int64_t iHeader = iSize > 0 ? FileRead(hFile, auHeader, sizeof(auHeader)) : 0;
    FileClose(hFile);
    // Kept for EndOfPictures, which compares the bytes on the disk with the bytes the file
    // declares.
    m_iFileBytes = iSize;
    m_iDeclaredBytes = iHeader > 0 ? VideoAsfDeclaredBytes(auHeader, static_cast<size_t>(iHeader)) : 0;
    if (iSize <= 0 || iSize > MAX_FILE_SIZE)
    {
        ORVEX_REPORT_BAD_INPUT("CVideoPlayer_W::Open", szFile, "the movie is %lld bytes (1 to %lld taken); it is not played",
                               static_cast<long long>(iSize), static_cast<long long>(MAX_FILE_SIZE));
        return false;
    }

    // FFmpeg's own messages stay out of the run's output: what matters is reported here.
    av_log_set_level(AV_LOG_QUIET);
    // The file protocol only: nothing the file names is fetched from elsewhere.
    AVDictionary* pOptions = nullptr;
    av_dict_set(&pOptions, "protocol_whitelist", "file", 0);
    const int iOpened = avformat_open_input(&parts.m_pFormat, sPath.c_str(), nullptr, &pOptions);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or not
    // the file opened.
    av_dict_free(&pOptions);
    if (iOpened < 0)
    {
        parts.m_pFormat = nullptr;
        ORVEX_REPORT_BAD_INPUT("CVideoPlayer_W::Open", szFile, "the movie is not a file the decoders read; it is not played");
        return false;
    }
    // Freeing the decoding parts is enough here, because this is only used before the sound, the
    // render loop and the textures are made.
    const auto Fail = [this, szFile](const char* szWhy) {
        ORVEX_REPORT_BAD_INPUT("CVideoPlayer_W::Open", szFile, "%s; it is not played", szWhy);
        FreeDecoding();
        return false;
    };
    if (avformat_find_stream_info(parts.m_pFormat, nullptr) < 0)
        return Fail("the movie's streams cannot be read");

    // The last stream of each kind is taken.
    for (unsigned int i = 0; i < parts.m_pFormat->nb_streams; ++i)
    {
        const AVCodecParameters* pParameters = parts.m_pFormat->streams[i]->codecpar;
        if (pParameters->codec_type == AVMEDIA_TYPE_VIDEO)
            parts.m_iVideoStream = static_cast<int>(i);
        else if (pParameters->codec_type == AVMEDIA_TYPE_AUDIO)
            parts.m_iAudioStream = static_cast<int>(i);
    }
    if (parts.m_iVideoStream < 0)
        return Fail("the movie has no picture stream");
    AVStream* pVideoStream = parts.m_pFormat->streams[parts.m_iVideoStream];
    if (const char* szWhy = OpenStreamDecoder(*pVideoStream, parts.m_pVideoCodec, parts.m_pVideo))
        return Fail((std::string("the movie's picture stream ") + szWhy).c_str());
    m_iWidth = parts.m_pVideo->width;
    m_iHeight = parts.m_pVideo->height;
    // A side of 1 would give chroma planes of size 0 (1 / 2).
    if (m_iWidth < VIDEO_CHROMA_DIVISOR || m_iHeight < VIDEO_CHROMA_DIVISOR || m_iWidth > MAX_PICTURE_SIDE ||
        m_iHeight > MAX_PICTURE_SIDE)
        return Fail("the movie's pictures are not 2 to 4096 pixels a side");
    // The average rate, or the nominal one when the average is not known; neither: no pacing.
    AVRational rate = pVideoStream->avg_frame_rate;
    if (rate.den == 0)
        rate = pVideoStream->r_frame_rate;
    m_fFrameRate = VideoRational(rate);
    // The rate is a divisor later, for the ring's size and for the time of pictures without a
    // timestamp, so zero must not get through. Writing the test as "not greater than 0" catches
    // NaN as well.
    if (rate.den == 0 || !(m_fFrameRate > 0.0) || !std::isfinite(m_fFrameRate))
        return Fail("the movie has no frame rate");
    // Seconds per timestamp unit: with 1/1000, the timestamp 2500 means 2.5 s.
    m_fVideoTimeBase = VideoRational(pVideoStream->time_base);
    if (!(m_fVideoTimeBase > 0.0))
        return Fail("the movie's pictures have no time base");
    // Where the pictures end by the file's own account: the picture stream's start and length,
    // else the whole file's; none when neither is given.
    m_fDeclaredEnd = 0.0;
    // With a time base of 1/1000, a length of 60000 and a start of 500, the pictures end at 60.5
    // s. The whole file's length is counted in AV_TIME_BASE units instead, which are microseconds.
    // The result is only quoted in EndOfPictures' report; it does not decide when the movie ends.
    if (pVideoStream->duration != AV_NOPTS_VALUE && pVideoStream->duration > 0)
        m_fDeclaredEnd = static_cast<double>(pVideoStream->duration) * m_fVideoTimeBase +
                         (pVideoStream->start_time != AV_NOPTS_VALUE
                              ? static_cast<double>(pVideoStream->start_time) * m_fVideoTimeBase
                              : 0.0);
    else if (parts.m_pFormat->duration != AV_NOPTS_VALUE && parts.m_pFormat->duration > 0)
        m_fDeclaredEnd = static_cast<double>(parts.m_pFormat->duration) / AV_TIME_BASE +
                         (parts.m_pFormat->start_time != AV_NOPTS_VALUE
                              ? static_cast<double>(parts.m_pFormat->start_time) / AV_TIME_BASE
                              : 0.0);
    if (!std::isfinite(m_fDeclaredEnd) || m_fDeclaredEnd < 0.0)
        m_fDeclaredEnd = 0.0;
    // Cleared once per Open, so a cut movie is reported once however often it is played.
    m_bCutShort = false;
    parts.m_pVideoFrame = av_frame_alloc();
    parts.m_pAudioFrame = av_frame_alloc();
    parts.m_pPacket = av_packet_alloc();
    parts.m_pPicture = av_frame_alloc();
    // Checked together, since FreeDecoding accepts those that were not made.
    if (!parts.m_pVideoFrame || !parts.m_pAudioFrame || !parts.m_pPacket || !parts.m_pPicture)
        return Fail("the decoders' memory could not be had");

    if (!OpenSound())
    {
        // Pictures without sound.
        if (parts.m_pAudio)
            avcodec_free_context(&parts.m_pAudio);
        // No packet has the index -1, so from here on DecodePicture passes over the sound packets.
        parts.m_iAudioStream = -1;
        m_iSoundChannels = 0;
        m_iSoundFrequency = 0;
        m_iBytesPerSample = 0;
    }

    // The movie replaces whatever the main render context drew.
    if (VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext())
    {
        // Kept so that FreeEngineParts can put it back. Without a main render context no loop is
        // installed, and the rest of Open goes on.
        parts.m_spPreviousLoop = pMain->GetRenderLoop();
        parts.m_spLoop = new CVideoRenderloop(this);
        pMain->SetRenderLoop(parts.m_spLoop);
        parts.m_bLoopInstalled = true;
    }
    for (int i = 0; i < SLOTS; ++i)
    {
        // A time of 0 also stands for a slot not filled yet, so UploadPicture does not count a
        // skipped picture when it first fills the slot.
        m_afSlotTimes[i] = 0.0;
        m_abSlotShown[i] = false;
        char szName[32];
        std::snprintf(szName, sizeof(szName), "MovieY%d", i);
        // One byte per texel. The three planes are not merged here; Render binds them to the
        // samplers 0, 1 and 2 of the pass. A movie of 640 x 360 gets chroma textures of 320 x 180.
        parts.m_aspY[i] = Vision::TextureManager.CreateEmpty2DTextureObject(szName, m_iWidth, m_iHeight, VTEXTURE_FORMAT_L8);
        std::snprintf(szName, sizeof(szName), "MovieU%d", i);
        parts.m_aspU[i] = Vision::TextureManager.CreateEmpty2DTextureObject(
            szName, m_iWidth / VIDEO_CHROMA_DIVISOR, m_iHeight / VIDEO_CHROMA_DIVISOR, VTEXTURE_FORMAT_L8);
        std::snprintf(szName, sizeof(szName), "MovieV%d", i);
        parts.m_aspV[i] = Vision::TextureManager.CreateEmpty2DTextureObject(
            szName, m_iWidth / VIDEO_CHROMA_DIVISOR, m_iHeight / VIDEO_CHROMA_DIVISOR, VTEXTURE_FORMAT_L8);
    }
    parts.m_spLibrary = Vision::Shaders.LoadShaderLibrary(SHADER_LIBRARY);
    // Each step allows for the one before having failed. If no pass comes out, the movie still
    // runs with its sound and its end event, and Render only clears the screen.
    VSmartPtr<VCompiledEffect> spEffect = parts.m_spLibrary ? Vision::Shaders.CreateEffect(EFFECT, nullptr, 0) : nullptr;
    VCompiledTechnique* pTechnique = spEffect ? spEffect->GetDefaultTechnique() : nullptr;
    parts.m_spPass = pTechnique ? pTechnique->GetShader(0) : nullptr;
    if (!parts.m_spPass)
        ORVEX_REPORT("CVideoPlayer_W::Open", "no \"%s\" pass in %s: the movie's pictures are not drawn", EFFECT, SHADER_LIBRARY);
    m_iShownSlot = 0;
    // Differs from the time 0 of a usual first picture, so Render counts that one as shown.
    m_fShownTime = -1.0;
    m_bOpenFailed = false;
    return true;
}

// Opens the sound decoder, sizes the ring and describes the FMOD stream, which only Play creates.
// False means that the movie plays without sound; Open then clears what was set here.
bool CVideoPlayer_W::OpenSound()
{
    SVideoPlayerParts& parts = *m_spParts;
    const char* szFile = m_sFileName.GetBuffer();
    const auto NoSound = [szFile](const char* szWhy) {
        ORVEX_REPORT_BAD_INPUT("CVideoPlayer_W::Open", szFile, "%s; the pictures play without it", szWhy);
        return false;
    };
    if (parts.m_iAudioStream < 0)
        return NoSound("the movie has no sound stream");
    AVStream* pStream = parts.m_pFormat->streams[parts.m_iAudioStream];
    if (const char* szWhy = OpenStreamDecoder(*pStream, parts.m_pAudioCodec, parts.m_pAudio))
        return NoSound((std::string("the movie's sound stream ") + szWhy).c_str());
    const int iChannels = parts.m_pAudio->ch_layout.nb_channels;
    const int iFrequency = parts.m_pAudio->sample_rate;
    if (iChannels < 1 || iChannels > 8 || iFrequency < 8000 || iFrequency > 192000)
        return NoSound("the movie's sound is not 1 to 8 channels of 8000 to 192000 Hz");
    // Planar samples are played interleaved.
    parts.m_eDecodedFormat = parts.m_pAudio->sample_fmt;
    // The sample type stays and only the arrangement changes, for example from FLTP to FLT.
    const AVSampleFormat ePacked = av_get_packed_sample_fmt(parts.m_eDecodedFormat);
    int iBytes = 1;
    const FMOD_SOUND_FORMAT eFormat = VideoSoundFormat(ePacked, iBytes);
    if (eFormat == FMOD_SOUND_FORMAT_NONE)
        return NoSound("the movie's sound is in a sample format the sound system does not take");
    // Planar sound keeps each channel in a block of its own, while FMOD wants the channels
    // alternating. Layout and rate are the same on both sides, so the resampler only rearranges. A
    // single channel has nothing to interleave and does without it.
    if (av_sample_fmt_is_planar(parts.m_eDecodedFormat) && iChannels > 1)
    {
        if (swr_alloc_set_opts2(&parts.m_pResampler, &parts.m_pAudio->ch_layout, ePacked, iFrequency,
                                &parts.m_pAudio->ch_layout, parts.m_eDecodedFormat, iFrequency, 0, nullptr) < 0 ||
            swr_init(parts.m_pResampler) < 0)
        {
            // This also sets the pointer to null, by which AppendSound decides whether to convert.
            swr_free(&parts.m_pResampler);
            return NoSound("the movie's planar sound cannot be made interleaved");
        }
    }
    m_fAudioTimeBase = VideoRational(pStream->time_base);

    // The ring holds the sound of eleven pictures and a third, at least two of the stream's
    // requests.
    const double fBytesPerSecond = static_cast<double>(iFrequency) * iChannels * iBytes;
    // For 44100 Hz, two channels and 2 bytes a sample there are 176400 bytes a second; at 25
    // pictures a second that is 7056 bytes a picture, and so a ring of about 80000 bytes.
    const double fRing = std::trunc(std::trunc(fBytesPerSecond * (1.0 / m_fFrameRate) * RING_PICTURES) * RING_MARGIN);
    const double fBlock = static_cast<double>(STREAM_DECODE_BUFFER) * iChannels * iBytes;
    // ReadAudio can only answer a request that fits the ring as a whole, so at slow sound rates or
    // high picture rates the block size decides.
    const double fSize = std::max(fRing, 2.0 * fBlock);
    // Negated so that a size that is not a number is refused too, before it is cast.
    if (!(fSize <= static_cast<double>(MAX_RING_BYTES)))
        return NoSound("the movie's sound would need too large a ring");
    // The size stays fixed until Close. The ring's positions and its wrapping are all counted
    // against it.
    m_vRing.assign(static_cast<size_t>(fSize), 0);
    m_uRingAvailable = m_uRingRead = m_uRingWrite = 0;

    parts.m_ExInfo = FMOD_CREATESOUNDEXINFO();
    parts.m_ExInfo.cbsize = static_cast<int32_t>(sizeof(FMOD_CREATESOUNDEXINFO));
    parts.m_ExInfo.length = STREAM_LENGTH;
    parts.m_ExInfo.numchannels = iChannels;
    parts.m_ExInfo.defaultfrequency = iFrequency;
    parts.m_ExInfo.format = eFormat;
    // Counted in samples, not bytes: the size of the pieces FMOD asks for, from which the ring's
    // least size was worked out above.
    parts.m_ExInfo.decodebuffersize = STREAM_DECODE_BUFFER;
    parts.m_ExInfo.pcmreadcallback = VideoPlayerReadCallback;
    // How the callback finds its player; Close releases the sound before the player goes.
    parts.m_ExInfo.userdata = this;
    m_iSoundChannels = iChannels;
    m_iSoundFrequency = iFrequency;
    m_iBytesPerSample = iBytes;
    return true;
}

// Fills the slots first, then starts the sound, then the clock, so the first pictures are ready at
// time 0. Sound packets met while the slots are filled go into the ring and wait there.
void CVideoPlayer_W::Play()
{
    SVideoPlayerParts& parts = *m_spParts;
    if (!IsOpen())
    {
        // A movie that could not be opened ends at once.
        FireEnd();
        return;
    }
    // Allows FireEnd to fire once more for this run.
    m_bEndFired.store(false);
    for (int i = 0; i < SLOTS; ++i)
    {
        // A slot that cannot be filled means the pictures have run out, and the movie ends before
        // its sound is started.
        if (!DecodePicture(i))
        {
            EndOfPictures();
            return;
        }
    }
    if (HasSound())
    {
        // Engine, sound manager and sound system may each be missing; the movie then plays
        // silently after a report.
        CSoundManager* pSound = GetOrvexEngine() ? GetOrvexEngine()->GetSoundManager() : nullptr;
        FMOD::System* pSystem = pSound ? pSound->GetSystem() : nullptr;
        FMOD::Sound* pStream = nullptr;
        // Created before the lock is taken: FMOD may already ask for samples during this call,
        // perhaps on another thread, and the callback takes the same lock. As m_bPlaying is not
        // set yet, such requests get silence.
        if (pSystem && !parts.m_pSound &&
            pSystem->createStream(nullptr, STREAM_MODE, &parts.m_ExInfo, &pStream) == FMOD_OK)
            parts.m_pSound = pStream;
        // End, Close and the callback work with the same state from other calls or threads, so the
        // channel is set under the lock.
        CCriticalSectionLock lock(m_DecoderLock);
        if (parts.m_pSound && !parts.m_pChannel)
        {
            FMOD::Channel* pChannel = nullptr;
            if (pSystem->playSound(FMOD_CHANNEL_FREE, parts.m_pSound, false, &pChannel) == FMOD_OK)
                parts.m_pChannel = pChannel;
        }
        if (!parts.m_pChannel)
            ORVEX_REPORT("CVideoPlayer_W::Play", "the sound system did not take the sound of %s", m_sFileName.GetBuffer());
    }
    // Read only now, so that the time spent on decoding and on starting the sound does not count
    // as movie time. Setting m_bPlaying last is what lets ReadAudio hand out sound and Render
    // draw.
    m_fPlayStart = m_pClock();
    m_bPlaying.store(true);
}

float CVideoPlayer_W::GetTime()
{
    // A start of 0 means that Play has never got as far as the clock. After the end the time goes
    // on counting from the last start.
    if (!m_bPlaying.load() && m_fPlayStart == 0.0)
        return 0.0f;
    return static_cast<float>(m_pClock() - m_fPlayStart);
}

// Refills the slots whose pictures are older than the one on screen. With slots at 1.00, 1.04 and
// 1.08 s and the last one shown, the first two get the next two pictures; the shown one is left
// alone. The frame time is not used, since the pace comes from the clock and from the slot Render
// chose.
void CVideoPlayer_W::Update(float)
{
    // m_bPlaying is tested on each round because EndOfPictures clears it in the middle of the
    // loop.
    for (int i = 0; i < SLOTS && m_bPlaying.load(); ++i)
    {
        if (m_afSlotTimes[m_iShownSlot] > m_afSlotTimes[i] && !DecodePicture(i))
            EndOfPictures();
    }
}

// Does not pass through EndOfPictures, so a movie stopped early is not reported as cut short.
void CVideoPlayer_W::Stop() { End(); }

// Called when no further picture can be had. Decides whether the file was cut short, reports that
// once, and ends the movie in either case.
void CVideoPlayer_W::EndOfPictures()
{
    double fLast = 0.0;
    bool bReadFailed = false;
    {
        // Copied under the lock because the stream thread may set the read failure in
        // DecodeMoreSound; the report is then made without holding it.
        CCriticalSectionLock lock(m_DecoderLock);
        const SVideoPlayerParts& parts = *m_spParts;
        if (parts.m_bHasTimestamp)
            fLast = static_cast<double>(parts.m_iLastTimestamp) * m_fVideoTimeBase;
        bReadFailed = m_bReadFailed;
    }
    // Only the file tells: the time of the last picture decoded varies with the machine's load
    // (a whole movie's may fall a second short of its declared length on a busy machine).
    const bool bFewerBytes = m_iDeclaredBytes > m_iFileBytes;
    // For example a file that declares 5000000 bytes and has 3000000. Files without a declared
    // size have 0 here and never count as shorter.
    if (!m_bCutShort && (bReadFailed || bFewerBytes))
    {
        m_bCutShort = true;
        char szLength[64] = "";
        if (m_fDeclaredEnd > 0.0)
            std::snprintf(szLength, sizeof(szLength), " of the %.2f s it declares", m_fDeclaredEnd);
        char szBytes[96] = "";
        if (bFewerBytes)
            std::snprintf(szBytes, sizeof(szBytes), ", its file %lld of the %lld bytes it declares",
                          static_cast<long long>(m_iFileBytes), static_cast<long long>(m_iDeclaredBytes));
        ORVEX_REPORT_BAD_INPUT("CVideoPlayer_W::Update", m_sFileName.GetBuffer(),
                               "the movie's pictures end at %.2f s%s%s%s: it was cut short and ends early", fLast,
                               szLength, szBytes, bReadFailed ? ", where its file could not be read on" : "");
    }
    End();
}

// The flag is cleared under the lock: a callback at work finishes first, and the next one finds
// the movie stopped and gives silence.
void CVideoPlayer_W::End()
{
    {
        CCriticalSectionLock lock(m_DecoderLock);
        m_bPlaying.store(false);
        if (m_spParts->m_pChannel)
            m_spParts->m_pChannel->stop();
    }
    // Outside the lock, since the handler may run arbitrary code. If it closed the player with the
    // lock held, Close would wait for the stream thread while that thread waited for the lock.
    FireEnd();
}

void CVideoPlayer_W::FireEnd()
{
    // Once per Play, whichever of the end of the file and Stop comes first.
    if (m_bEndFired.exchange(true))
        return;
    m_iEndCount.fetch_add(1);
    m_EndEvent.Call();
}

// Decodes the next picture of the file into a slot. It loops because a decoder may need several
// packets before it gives a picture; sound packets met on the way are decoded into the ring. False
// means that the movie is not open or has no more pictures.
bool CVideoPlayer_W::DecodePicture(int iSlot)
{
    CCriticalSectionLock lock(m_DecoderLock);
    SVideoPlayerParts& parts = *m_spParts;
    if (!parts.m_pFormat)
        return false;
    for (;;)
    {
        // Asked before anything is read: the decoder may still hold pictures from earlier packets,
        // and those come first.
        const int iReceived = avcodec_receive_frame(parts.m_pVideo, parts.m_pVideoFrame);
        if (iReceived == 0)
        {
            UploadPicture(iSlot);
            av_frame_unref(parts.m_pVideoFrame);
            return true;
        }
        // Once the decoder has been told of the end, any result other than a picture is final.
        // Without the second test the loop could go round for ever.
        if (iReceived == AVERROR_EOF || (m_bEndOfFile && parts.m_bVideoDrained))
            return false;
        // After the end was met, by this method or by DecodeMoreSound, the file is not read again.
        const int iRead = m_bEndOfFile ? AVERROR_EOF : av_read_frame(parts.m_pFormat, parts.m_pPacket);
        if (iRead < 0)
        {
            // Any error but the normal end of the file is remembered, so that EndOfPictures can
            // report that reading broke off.
            m_bReadFailed = m_bReadFailed || iRead != AVERROR_EOF;
            // The pictures the decoder still holds come out before the end.
            m_bEndOfFile = true;
            // Kept apart from m_bEndOfFile, because DecodeMoreSound may reach the end first and
            // does not tell the picture decoder. This branch then still does it, on the next call
            // here.
            parts.m_bVideoDrained = true;
            // A null packet switches the decoder to giving out what it holds; after that it
            // answers AVERROR_EOF.
            avcodec_send_packet(parts.m_pVideo, nullptr);
            continue;
        }
        if (parts.m_pPacket->stream_index == parts.m_iVideoStream)
            avcodec_send_packet(parts.m_pVideo, parts.m_pPacket);
        else if (parts.m_pPacket->stream_index == parts.m_iAudioStream && parts.m_pAudio &&
                 avcodec_send_packet(parts.m_pAudio, parts.m_pPacket) >= 0)
        {
            // One packet may hold several sound frames, so the decoder is emptied before the next
            // packet.
            while (avcodec_receive_frame(parts.m_pAudio, parts.m_pAudioFrame) == 0)
            {
                AppendSound();
                av_frame_unref(parts.m_pAudioFrame);
            }
        }
        av_packet_unref(parts.m_pPacket);
    }
}

// Copies the decoded frame into the slot's three textures and gives the slot its time. The caller
// holds the decoder lock.
void CVideoPlayer_W::UploadPicture(int iSlot)
{
    SVideoPlayerParts& parts = *m_spParts;
    AVFrame* pFrame = parts.m_pVideoFrame;
    if (!IsPlainPicture(*pFrame, m_iWidth, m_iHeight))
    {
        // Another layout or size: converted into the movie's own.
        if (pFrame->width <= 0 || pFrame->height <= 0 || pFrame->width > MAX_PICTURE_SIDE || pFrame->height > MAX_PICTURE_SIDE)
            return;
        // Gives back the same scaler as long as sizes and format stay the same, and replaces it
        // when they change.
        parts.m_pScaler = sws_getCachedContext(parts.m_pScaler, pFrame->width, pFrame->height,
                                               static_cast<AVPixelFormat>(pFrame->format), m_iWidth, m_iHeight,
                                               AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        AVFrame* pPicture = parts.m_pPicture;
        if (pPicture->width != m_iWidth || pPicture->height != m_iHeight || !pPicture->data[0])
        {
            // Unreferencing resets the fields, so they are filled in anew for the allocation. If
            // that fails, the frame is emptied again and the test below sees it by its null data.
            av_frame_unref(pPicture);
            pPicture->format = AV_PIX_FMT_YUV420P;
            pPicture->width = m_iWidth;
            pPicture->height = m_iHeight;
            if (av_frame_get_buffer(pPicture, 0) < 0)
                av_frame_unref(pPicture);
        }
        if (!parts.m_pScaler || !pPicture->data[0] ||
            sws_scale(parts.m_pScaler, pFrame->data, pFrame->linesize, 0, pFrame->height, pPicture->data,
                      pPicture->linesize) <= 0)
        {
            // The slot keeps its earlier picture and time.
            m_iPicturesSkipped.fetch_add(1);
            return;
        }
        // The code below takes the time from pFrame, which from here on is the converted picture.
        pPicture->best_effort_timestamp = pFrame->best_effort_timestamp;
        pPicture->pts = pFrame->pts;
        pFrame = pPicture;
    }
    // The line size is passed as the pitch because the decoder may pad its rows beyond the
    // picture's width. A texture that could not be made is left out.
    if (parts.m_aspY[iSlot])
        parts.m_aspY[iSlot]->UpdateRect(0, 0, 0, m_iWidth, m_iHeight, pFrame->linesize[0], pFrame->data[0]);
    if (parts.m_aspU[iSlot])
        parts.m_aspU[iSlot]->UpdateRect(0, 0, 0, m_iWidth / VIDEO_CHROMA_DIVISOR, m_iHeight / VIDEO_CHROMA_DIVISOR,
                                        pFrame->linesize[1], pFrame->data[1]);
    if (parts.m_aspV[iSlot])
        parts.m_aspV[iSlot]->UpdateRect(0, 0, 0, m_iWidth / VIDEO_CHROMA_DIVISOR, m_iHeight / VIDEO_CHROMA_DIVISOR,
                                        pFrame->linesize[2], pFrame->data[2]);
    // A picture without a timestamp follows the one before it.
    int64_t iTimestamp = pFrame->best_effort_timestamp;
    if (iTimestamp == AV_NOPTS_VALUE)
        iTimestamp = pFrame->pts;
    // Timestamp 2500 with a time base of 1/1000 gives 2.5 s; a picture without one after it, at 25
    // pictures a second, gets 2.5 + 0.04 = 2.54 s. A first picture without a timestamp starts at
    // 0.
    double fTime = 0.0;
    if (iTimestamp != AV_NOPTS_VALUE)
        fTime = static_cast<double>(iTimestamp) * m_fVideoTimeBase;
    else if (parts.m_bHasTimestamp)
        fTime = static_cast<double>(parts.m_iLastTimestamp) * m_fVideoTimeBase + 1.0 / m_fFrameRate;
    if (iTimestamp != AV_NOPTS_VALUE)
    {
        parts.m_iLastTimestamp = iTimestamp;
        parts.m_bHasTimestamp = true;
    }
    // The picture it replaces was never on screen.
    if (m_abSlotShown[iSlot] == false && m_afSlotTimes[iSlot] > 0.0)
        m_iPicturesSkipped.fetch_add(1);
    // Update and ChooseSlot compare these times, and comparisons with NaN are always false, so
    // only finite values are stored.
    m_afSlotTimes[iSlot] = std::isfinite(fTime) ? fTime : 0.0;
    m_abSlotShown[iSlot] = false;
}

// Reads on until a packet has given sound; false at the end of the file or without a sound
// decoder. ReadAudio calls it with the lock held, on the thread that asks for the samples.
bool CVideoPlayer_W::DecodeMoreSound()
{
    SVideoPlayerParts& parts = *m_spParts;
    if (!parts.m_pFormat || !parts.m_pAudio)
        return false;
    for (;;)
    {
        const int iRead = m_bEndOfFile ? AVERROR_EOF : av_read_frame(parts.m_pFormat, parts.m_pPacket);
        if (iRead < 0)
        {
            m_bReadFailed = m_bReadFailed || iRead != AVERROR_EOF;
            m_bEndOfFile = true;
            return false;
        }
        bool bGotSound = false;
        if (parts.m_pPacket->stream_index == parts.m_iVideoStream)
        {
            // The sound is needed now: this picture is decoded and dropped.
            if (avcodec_send_packet(parts.m_pVideo, parts.m_pPacket) >= 0)
                while (avcodec_receive_frame(parts.m_pVideo, parts.m_pVideoFrame) == 0)
                {
                    // The picture packets cannot simply be left out: later pictures are usually
                    // coded as changes to earlier ones, so the decoder has to see them all.
                    m_iPicturesSkipped.fetch_add(1);
                    av_frame_unref(parts.m_pVideoFrame);
                }
        }
        else if (parts.m_pPacket->stream_index == parts.m_iAudioStream &&
                 avcodec_send_packet(parts.m_pAudio, parts.m_pPacket) >= 0)
        {
            while (avcodec_receive_frame(parts.m_pAudio, parts.m_pAudioFrame) == 0)
            {
                AppendSound();
                av_frame_unref(parts.m_pAudioFrame);
                bGotSound = true;
            }
        }
        av_packet_unref(parts.m_pPacket);
        // A sound packet may yield no frame yet; reading then goes on with the next packet.
        if (bGotSound)
            return true;
    }
}

// Puts the frame just decoded into the ring as interleaved samples. Both decoding loops use it,
// with the lock held.
void CVideoPlayer_W::AppendSound()
{
    SVideoPlayerParts& parts = *m_spParts;
    const AVFrame& frame = *parts.m_pAudioFrame;
    // Only frames of the layout the stream was opened with are taken.
    if (m_vRing.empty() || frame.nb_samples <= 0 || frame.format != parts.m_eDecodedFormat ||
        frame.ch_layout.nb_channels != m_iSoundChannels)
        return;
    // Bytes of one sample for all channels: two channels of 2 bytes make 4.
    const size_t uFrameBytes = static_cast<size_t>(m_iSoundChannels) * static_cast<size_t>(m_iBytesPerSample);
    if (parts.m_pResampler)
    {
        // An upper limit that includes samples the resampler still holds. What swr_convert returns
        // is the number really written, and only that much goes into the ring.
        const int iOut = swr_get_out_samples(parts.m_pResampler, frame.nb_samples);
        if (iOut <= 0)
            return;
        parts.m_vConverted.resize(static_cast<size_t>(iOut) * uFrameBytes);
        uint8_t* pOut = parts.m_vConverted.data();
        const int iConverted = swr_convert(parts.m_pResampler, &pOut, iOut,
                                           const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
        if (iConverted > 0)
            AppendToRing(pOut, static_cast<size_t>(iConverted) * uFrameBytes);
        return;
    }
    // Interleaved already (or a single channel, whose one plane is interleaved).
    AppendToRing(frame.data[0], static_cast<size_t>(frame.nb_samples) * uFrameBytes);
}

// Writes a block at the write position, in two pieces when it runs past the end. In a ring of 100
// with the position at 90, a block of 30 puts 10 bytes at the end and 20 at the start, and the
// position becomes 20. Before playing nothing takes bytes out, so wrapping would overwrite sound
// not yet heard.
void CVideoPlayer_W::AppendToRing(const unsigned char* pBytes, size_t uLength)
{
    const size_t uSize = m_vRing.size();
    if (!pBytes || uLength == 0 || uSize == 0)
        return;
    // A block larger than the ring keeps its newest part.
    if (uLength > uSize)
    {
        pBytes += uLength - uSize;
        uLength = uSize;
    }
    if (m_uRingWrite + uLength <= uSize)
    {
        std::memcpy(&m_vRing[m_uRingWrite], pBytes, uLength);
        // The remainder matters when the block ends exactly at the ring's end: 90 + 10 = 100
        // becomes 0.
        m_uRingWrite = (m_uRingWrite + uLength) % uSize;
    }
    else
    {
        // Wraps: only while playing; before that the block is dropped.
        if (!m_bPlaying.load())
            return;
        const size_t uFirst = uSize - m_uRingWrite;
        std::memcpy(&m_vRing[m_uRingWrite], pBytes, uFirst);
        std::memcpy(&m_vRing[0], pBytes + uFirst, uLength - uFirst);
        m_uRingWrite = uLength - uFirst;
    }
    // Never more than the ring holds: bytes overwritten before they were read no longer count.
    m_uRingAvailable = std::min(m_uRingAvailable + uLength, uSize);
}

// Answers one request of the sound stream, filling the whole buffer either from the ring or with
// silence. The lock is held while missing sound is decoded, so a picture being decoded by Update
// and this call wait for each other.
void CVideoPlayer_W::ReadAudio(void* pData, unsigned int uLength)
{
    if (!pData || uLength == 0)
        return;
    CCriticalSectionLock lock(m_DecoderLock);
    // Silence while not playing (the ring keeps what it holds); while playing, more sound is
    // decoded until the request can be met, silence at the end of the file.
    if (!m_bPlaying.load())
    {
        std::memset(pData, 0, uLength);
        return;
    }
    // A request larger than the ring could never be met, as the count stops at the ring's size; it
    // is refused here, or the loop would read the movie to its end.
    while (m_uRingAvailable < uLength)
    {
        if (!m_bPlaying.load() || uLength > m_vRing.size() || !DecodeMoreSound())
        {
            std::memset(pData, 0, uLength);
            return;
        }
    }
    auto* pOut = static_cast<unsigned char*>(pData);
    const size_t uSize = m_vRing.size();
    // Reads in two pieces where the ring wraps: size 100, position 90 and a request of 30 give 10
    // bytes from the end and 20 from the start. Otherwise the second piece is 0 bytes long.
    const size_t uFirst = std::min<size_t>(uLength, uSize - m_uRingRead);
    std::memcpy(pOut, &m_vRing[m_uRingRead], uFirst);
    std::memcpy(pOut + uFirst, &m_vRing[0], uLength - uFirst);
    m_uRingRead = (m_uRingRead + uLength) % uSize;
    m_uRingAvailable -= uLength;
}

// Picks the slot whose time is nearest to the clock, whether before or after it. With slots at
// 1.00, 1.04 and 1.08 s and 1.05 s elapsed, the distances are 0.05, 0.01 and 0.03, so slot 1 is
// taken. On a tie the lower slot wins, and if none is nearer than FAR_PICTURE it is slot 0.
int CVideoPlayer_W::ChooseSlot(double fElapsed) const
{
    int iBest = 0;
    double fBest = FAR_PICTURE;
    for (int i = 0; i < SLOTS; ++i)
    {
        const double fDistance = std::fabs(m_afSlotTimes[i] - fElapsed);
        if (fDistance < fBest)
        {
            fBest = fDistance;
            iBest = i;
        }
    }
    return iBest;
}

// Called by the installed render loop. The screen is cleared to black first in any case, so the
// area around the picture, and the whole screen when nothing plays, is black.
void CVideoPlayer_W::Render()
{
    SVideoPlayerParts& parts = *m_spParts;
    Vision::RenderLoopHelper.ClearScreen(0, 0xFF000000u, 1.0f, 0, 1);
    if (!m_bPlaying.load() || !parts.m_spPass)
        return;
    const int iSlot = ChooseSlot(static_cast<double>(GetTime()));
    // Update reads this to tell which slots are older and may be refilled.
    m_iShownSlot = iSlot;
    // A picture usually stays for several frames; comparing the times counts it once.
    if (m_afSlotTimes[iSlot] != m_fShownTime)
    {
        m_fShownTime = m_afSlotTimes[iSlot];
        ++m_iPicturesShown;
    }
    // Tells UploadPicture that this picture was seen and does not count as skipped when it is
    // replaced.
    m_abSlotShown[iSlot] = true;
    parts.m_spPass->SetSamplerTexture(0, parts.m_aspY[iSlot]);
    parts.m_spPass->SetSamplerTexture(1, parts.m_aspU[iSlot]);
    parts.m_spPass->SetSamplerTexture(2, parts.m_aspV[iSlot]);
    int iScreenWidth = 0;
    int iScreenHeight = 0;
    VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    if (!pContext)
        pContext = VisRenderContext_cl::GetMainRenderContext();
    if (pContext)
        pContext->GetSize(iScreenWidth, iScreenHeight);
    const float W = static_cast<float>(iScreenWidth);
    const float H = static_cast<float>(iScreenHeight);
    // The picture takes the full width and is centred in height. With an aspect of 0.5625, a
    // screen of 1024 x 768 gives a picture 576 high with its top at 96. On a wider screen fTop is
    // negative, and as much is cut off above as below.
    const float fTop = (H - PICTURE_ASPECT * W) * 0.5f;
    const float afRect[4] = {0.0f, fTop, W, fTop + PICTURE_ASPECT * W};
    // Texel centres of the movie's picture.
    const float fU = 0.5f / static_cast<float>(m_iWidth);
    const float fV = 0.5f / static_cast<float>(m_iHeight);
    // Both edges move by the same half texel, so the picture is shifted but not scaled. For a
    // width of 640 that is about 0.0008.
    const float afUV[4] = {fU, fV, 1.0f + fU, 1.0f + fV};
    Vision::RenderLoopHelper.RenderQuadWithPass(parts.m_spPass, afRect, afUV, 0xFFFFFFFFu, nullptr);
}

// Takes the player down in a fixed order: no more playing, sound stopped and released, then the
// decoders and the ring that its callback uses, then the drawing. It fires no end event, and on a
// player that is not open it finds nothing to free.
void CVideoPlayer_W::Close()
{
    SVideoPlayerParts& parts = *m_spParts;
    m_bPlaying.store(false);
    // The looping user stream never ends by itself: it is stopped before the wait.
    FMOD::Channel* pChannel = nullptr;
    {
        CCriticalSectionLock lock(m_DecoderLock);
        // Copied under the lock, but waited for and released without it: a callback at work needs
        // the lock to finish, and holding it here would block both threads.
        pChannel = parts.m_pChannel;
        if (pChannel)
            pChannel->stop();
    }
    m_iCloseWaitSteps = 0;
    if (pChannel)
    {
        bool bPlaying = true;
        // Ends when the channel has stopped, when FMOD reports an error for it, or after the
        // limit, so that a channel that never reports its end cannot hang the game.
        while (m_iCloseWaitSteps < VIDEO_CLOSE_WAIT_MS && pChannel->isPlaying(&bPlaying) == FMOD_OK && bPlaying)
        {
            Sleep(1);
            ++m_iCloseWaitSteps;
        }
    }
    // Releasing the sound joins its stream thread: no callback runs after this.
    if (parts.m_pSound)
        parts.m_pSound->release();
    {
        // The callbacks are over; the lock now keeps out other callers, such as DecodePicture,
        // while the decoders go.
        CCriticalSectionLock lock(m_DecoderLock);
        parts.m_pSound = nullptr;
        parts.m_pChannel = nullptr;
        FreeDecoding();
    }
    FreeEngineParts();
}

// Also called by Open after a failure, with only some of the parts made: FFmpeg's free functions
// accept null and set the pointers they are given to null. Afterwards IsOpen is false and the
// player can be opened again.
void CVideoPlayer_W::FreeDecoding()
{
    SVideoPlayerParts& parts = *m_spParts;
    av_frame_free(&parts.m_pVideoFrame);
    av_frame_free(&parts.m_pAudioFrame);
    av_frame_free(&parts.m_pPicture);
    av_packet_free(&parts.m_pPacket);
    avcodec_free_context(&parts.m_pVideo);
    avcodec_free_context(&parts.m_pAudio);
    swr_free(&parts.m_pResampler);
    sws_freeContext(parts.m_pScaler);
    // sws_freeContext gets the pointer by value and cannot clear it, so it is done here.
    parts.m_pScaler = nullptr;
    if (parts.m_pFormat)
        avformat_close_input(&parts.m_pFormat);
    parts.m_iVideoStream = -1;
    parts.m_iAudioStream = -1;
    parts.m_bVideoDrained = false;
    parts.m_bHasTimestamp = false;
    parts.m_vConverted.clear();
    // These belong to the file just closed; left set, they would make the next movie end before
    // its first packet is read.
    m_bEndOfFile = false;
    m_bReadFailed = false;
}

// Gives the screen back and drops the textures, the shader and the ring. Close calls it after the
// sound is released, since the callback reads the ring.
void CVideoPlayer_W::FreeEngineParts()
{
    SVideoPlayerParts& parts = *m_spParts;
    if (parts.m_bLoopInstalled)
    {
        // The earlier loop is put back only if the player's own is still installed; one set by
        // someone else in the meantime stays.
        if (VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext())
            if (pMain->GetRenderLoop() == parts.m_spLoop.GetPtr())
                pMain->SetRenderLoop(parts.m_spPreviousLoop);
        parts.m_bLoopInstalled = false;
    }
    // Detached before it is released, because a render context may still hold a reference and call
    // it.
    if (parts.m_spLoop)
        parts.m_spLoop->Detach();
    parts.m_spLoop = nullptr;
    parts.m_spPreviousLoop = nullptr;
    for (int i = 0; i < SLOTS; ++i)
    {
        parts.m_aspY[i] = nullptr;
        parts.m_aspU[i] = nullptr;
        parts.m_aspV[i] = nullptr;
    }
    parts.m_spPass = nullptr;
    parts.m_spLibrary = nullptr;
    // Swapping with an empty vector gives the memory back, which clear() alone would not do.
    std::vector<unsigned char>().swap(m_vRing);
    m_uRingAvailable = m_uRingRead = m_uRingWrite = 0;
}
