/*
 * Encodes a synthetic movie with FFmpeg, from generated pictures and a sine tone to a finished
 * container file. Write sets up the container, the picture encoder and, if there are channels, the
 * sound encoder, then alternates sound and pictures, flushes both encoders and ends the file. One
 * SSampleVideoWriter holds the FFmpeg objects for the whole run, and its single frame and packet
 * are reused for both streams. Encoders must be open before the header is written, and flushed
 * before the trailer.
 */
#include "Tools/VideoMaker/SampleVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Brightness steps between pictures, and the levels they cycle through.
constexpr int SAMPLE_VIDEO_LUMA_BASE = 24;
// With 32 levels the brightness runs from 24 to 24 + 6 * 31 = 210. The bar's 8 up or down widens
// that to 16 to 218, which stays inside the 16 to 235 of limited-range video.
constexpr int SAMPLE_VIDEO_LUMA_STEP = 6;
constexpr int SAMPLE_VIDEO_LUMA_LEVELS = 32;
// The tone: Hz and its share of full scale.
constexpr double SAMPLE_VIDEO_TONE = 440.0;
// In 16-bit samples the peak is 0.3 * 32767, about 9830.
constexpr double SAMPLE_VIDEO_VOLUME = 0.3;
constexpr double SAMPLE_VIDEO_TWO_PI = 6.283185307179586;

// Owns the FFmpeg objects of one movie, so that Write can return at any step. The two stream
// pointers are only borrowed: the streams belong to m_pFormat and are freed with it.
struct SSampleVideoWriter
{
    AVFormatContext* m_pFormat = nullptr;
    AVCodecContext* m_pVideo = nullptr;
    AVCodecContext* m_pAudio = nullptr;
    AVStream* m_pVideoStream = nullptr;
    AVStream* m_pAudioStream = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
    // Samples per channel generated so far; also the time stamp of the next sound frame and the
    // phase of the tone.
    int64_t m_iSamples = 0;

    // Members still null are fine here, as FFmpeg's free functions accept them. The output file is
    // closed before the format context, since pb is reached through it.
    ~SSampleVideoWriter()
    {
        av_frame_free(&m_pFrame);
        av_packet_free(&m_pPacket);
        avcodec_free_context(&m_pVideo);
        avcodec_free_context(&m_pAudio);
        if (m_pFormat)
        {
            if (m_pFormat->pb)
                avio_closep(&m_pFormat->pb);
            avformat_free_context(m_pFormat);
        }
    }

    // Sends a frame (null flushes) and writes the packets that come out.
    bool Encode(AVCodecContext* pContext, AVStream* pStream, AVFrame* pFrame)
    {
        if (avcodec_send_frame(pContext, pFrame) < 0)
            return false;
        // One frame may yield no packet or several, so packets are taken until the encoder wants
        // more input (EAGAIN) or, after a flush, has no more (AVERROR_EOF).
        for (;;)
        {
            const int iResult = avcodec_receive_packet(pContext, m_pPacket);
            if (iResult == AVERROR(EAGAIN) || iResult == AVERROR_EOF)
                return true;
            if (iResult < 0)
                return false;
            // The muxer may have chosen another time base for the stream when the header was
            // written. In a stream timed in milliseconds, picture 1 at 25 a second goes from 1 to
            // 40.
            av_packet_rescale_ts(m_pPacket, pContext->time_base, pStream->time_base);
            m_pPacket->stream_index = pStream->index;
            // The call takes over the packet's data and leaves the packet blank, ready for the
            // next round.
            if (av_interleaved_write_frame(m_pFormat, m_pPacket) < 0)
                return false;
        }
    }

    bool WritePicture(const SampleVideo::SMovie& movie, int iPicture)
    {
        // Unreferencing also resets the fields, so format and size are set again before the buffer
        // is requested. Fresh buffers matter because the encoder may still hold a reference to the
        // previous ones.
        av_frame_unref(m_pFrame);
        m_pFrame->format = AV_PIX_FMT_YUV420P;
        m_pFrame->width = movie.m_iWidth;
        m_pFrame->height = movie.m_iHeight;
        if (av_frame_get_buffer(m_pFrame, 0) < 0)
            return false;
        const int iLuma = SampleVideo::PictureLuma(iPicture);
        // A bar a tenth of the width wide moves across; the rest is flat, so that the mean
        // stays the picture's level.
        const int iBar = (iPicture * 4) % movie.m_iWidth;
        for (int y = 0; y < movie.m_iHeight; ++y)
            for (int x = 0; x < movie.m_iWidth; ++x)
            {
                // The bar is cut off at the right edge rather than wrapped: at 160 wide, picture
                // 39 shows only columns 156 to 159 and picture 40 starts again at 0.
                const bool bBar = x >= iBar && x < iBar + movie.m_iWidth / 10;
                m_pFrame->data[0][y * m_pFrame->linesize[0] + x] =
                    static_cast<uint8_t>(bBar ? (y < movie.m_iHeight / 2 ? iLuma + 8 : iLuma - 8) : iLuma);
            }
        // In YUV420P both colour planes are halved in each direction, and 128 is neutral, so the
        // picture is grey. Rows are addressed by linesize because they may be padded.
        for (int p = 1; p < 3; ++p)
            for (int y = 0; y < movie.m_iHeight / 2; ++y)
                std::memset(m_pFrame->data[p] + y * m_pFrame->linesize[p], 128, static_cast<size_t>(movie.m_iWidth / 2));
        // The encoder's time base is one picture, so the picture's number is its time stamp.
        m_pFrame->pts = iPicture;
        return Encode(m_pVideo, m_pVideoStream, m_pFrame);
    }

    // Encodes whole chunks until at least iUntil samples are out; the surplus counts towards the
    // next call. With chunks of 1024 at 44100 Hz and 25 pictures a second, the first picture needs
    // 1764 samples and gets 2048, while the fourth needs 7056 and adds one chunk to reach 7168.
    bool WriteSound(const SampleVideo::SMovie& movie, int64_t iUntil)
    {
        // A frame size of 0 means the encoder takes any number of samples, as the PCM ones do.
        const int iChunk = m_pAudio->frame_size > 0 ? m_pAudio->frame_size : 1024;
        while (m_iSamples < iUntil)
        {
            av_frame_unref(m_pFrame);
            m_pFrame->format = m_pAudio->sample_fmt;
            m_pFrame->nb_samples = iChunk;
            m_pFrame->sample_rate = m_pAudio->sample_rate;
            if (av_channel_layout_copy(&m_pFrame->ch_layout, &m_pAudio->ch_layout) < 0 || av_frame_get_buffer(m_pFrame, 0) < 0)
                return false;
            const AVSampleFormat eFormat = m_pAudio->sample_fmt;
            const bool bPlanar = av_sample_fmt_is_planar(eFormat) != 0;
            const int iBytes = av_get_bytes_per_sample(eFormat);
            for (int i = 0; i < iChunk; ++i)
            {
                // Counting from the movie's start keeps the wave unbroken from one chunk to the
                // next.
                const double fValue = SAMPLE_VIDEO_VOLUME *
                                      std::sin(SAMPLE_VIDEO_TWO_PI * SAMPLE_VIDEO_TONE * static_cast<double>(m_iSamples + i) /
                                               static_cast<double>(movie.m_iSampleRate));
                for (int c = 0; c < movie.m_iChannels; ++c)
                {
                    // Planar formats have one plane per channel; packed ones interleave them in
                    // plane 0. In 16-bit stereo, sample 3 of the second channel is at byte (3 * 2
                    // + 1) * 2 = 14.
                    uint8_t* pOut = bPlanar ? m_pFrame->data[c] + static_cast<size_t>(i) * iBytes
                                            : m_pFrame->data[0] + static_cast<size_t>(i * movie.m_iChannels + c) * iBytes;
                    // Mapping to the packed format lets one case serve both layouts; a sample type
                    // other than these two fails the movie.
                    switch (av_get_packed_sample_fmt(eFormat))
                    {
                    case AV_SAMPLE_FMT_FLT:
                    {
                        const float f = static_cast<float>(fValue);
                        std::memcpy(pOut, &f, sizeof(f));
                        break;
                    }
                    case AV_SAMPLE_FMT_S16:
                    {
                        const int16_t s = static_cast<int16_t>(std::lround(fValue * 32767.0));
                        std::memcpy(pOut, &s, sizeof(s));
                        break;
                    }
                    default: return false;
                    }
                }
            }
            m_pFrame->pts = m_iSamples;
            m_iSamples += iChunk;
            if (!Encode(m_pAudio, m_pAudioStream, m_pFrame))
                return false;
        }
        return true;
    }
};

// Gives a context that is not opened yet, for the caller to fill in and own; the new stream stays
// with pFormat. Null when the encoder is unknown or an allocation fails.
AVCodecContext* SampleVideoEncoder(const char* szName, AVFormatContext* pFormat, AVStream** ppStream)
{
    const AVCodec* pCodec = avcodec_find_encoder_by_name(szName);
    if (!pCodec)
        return nullptr;
    *ppStream = avformat_new_stream(pFormat, nullptr);
    return *ppStream ? avcodec_alloc_context3(pCodec) : nullptr;
}
} // namespace

int SampleVideo::PictureLuma(int iPicture)
{
    // The levels repeat after 32 pictures: 0 and 32 both give 24, 31 gives 210.
    return SAMPLE_VIDEO_LUMA_BASE + SAMPLE_VIDEO_LUMA_STEP * (iPicture % SAMPLE_VIDEO_LUMA_LEVELS);
}

bool SampleVideo::Write(const std::string& sPath, const SMovie& movie, std::string& sError)
{
    SSampleVideoWriter writer;
    const auto Fail = [&sError](const char* szWhy) {
        sError = szWhy;
        return false;
    };
    // Even sizes are required because the colour planes have half the width and height.
    if (movie.m_iWidth < 2 || movie.m_iHeight < 2 || movie.m_iWidth % 2 || movie.m_iHeight % 2 || movie.m_iFrameRate <= 0 ||
        movie.m_iPictures <= 0 || movie.m_iChannels < 0 || movie.m_iChannels > 2)
        return Fail("the movie's sizes are not ones this writer makes");
    // The container is chosen by its format name, not by the path's extension, so the path may end
    // in anything.
    if (avformat_alloc_output_context2(&writer.m_pFormat, nullptr, movie.m_sFormat.c_str(), sPath.c_str()) < 0 ||
        !writer.m_pFormat)
        return Fail("no such container");
    writer.m_pVideo = SampleVideoEncoder(movie.m_sVideoCodec.c_str(), writer.m_pFormat, &writer.m_pVideoStream);
    if (!writer.m_pVideo)
        return Fail("no picture encoder of that name");
    AVCodecContext* pVideo = writer.m_pVideo;
    pVideo->width = movie.m_iWidth;
    pVideo->height = movie.m_iHeight;
    pVideo->time_base = AVRational{1, movie.m_iFrameRate};
    pVideo->framerate = AVRational{movie.m_iFrameRate, 1};
    pVideo->pix_fmt = AV_PIX_FMT_YUV420P;
    pVideo->bit_rate = 400000;
    pVideo->gop_size = 12;
    // Such containers keep the codec's headers in their own header; the flag has to be set before
    // the encoder is opened.
    if (writer.m_pFormat->oformat->flags & AVFMT_GLOBALHEADER)
        pVideo->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The parameters are copied after opening, because opening fills in the codec's header data.
    if (avcodec_open2(pVideo, pVideo->codec, nullptr) < 0 ||
        avcodec_parameters_from_context(writer.m_pVideoStream->codecpar, pVideo) < 0)
        return Fail("the picture encoder cannot be opened");
    writer.m_pVideoStream->time_base = pVideo->time_base;
    writer.m_pVideoStream->avg_frame_rate = pVideo->framerate;

    if (movie.m_iChannels > 0)
    {
        writer.m_pAudio = SampleVideoEncoder(movie.m_sAudioCodec.c_str(), writer.m_pFormat, &writer.m_pAudioStream);
        if (!writer.m_pAudio)
            return Fail("no sound encoder of that name");
        AVCodecContext* pAudio = writer.m_pAudio;
        const AVCodec* pCodec = pAudio->codec;
        // Takes the first sample format the encoder lists, which WriteSound must be able to fill.
        pAudio->sample_fmt = pCodec->sample_fmts ? pCodec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
        pAudio->sample_rate = movie.m_iSampleRate;
        av_channel_layout_default(&pAudio->ch_layout, movie.m_iChannels);
        pAudio->bit_rate = 64000;
        pAudio->time_base = AVRational{1, movie.m_iSampleRate};
        if (writer.m_pFormat->oformat->flags & AVFMT_GLOBALHEADER)
            pAudio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(pAudio, pCodec, nullptr) < 0 ||
            avcodec_parameters_from_context(writer.m_pAudioStream->codecpar, pAudio) < 0)
            return Fail("the sound encoder cannot be opened");
        writer.m_pAudioStream->time_base = pAudio->time_base;
    }
    writer.m_pFrame = av_frame_alloc();
    writer.m_pPacket = av_packet_alloc();
    if (!writer.m_pFrame || !writer.m_pPacket)
        return Fail("out of memory");
    // Opened only now, so settings that no encoder accepts leave no file behind.
    if (avio_open(&writer.m_pFormat->pb, sPath.c_str(), AVIO_FLAG_WRITE) < 0)
        return Fail("the file cannot be written");
    if (avformat_write_header(writer.m_pFormat, nullptr) < 0)
        return Fail("the container's header cannot be written");
    // Sound limits are computed from the start, so rounding does not add up: at 24 pictures a
    // second and 44100 Hz they are 1837, then 3675.
    for (int i = 0; i < movie.m_iPictures; ++i)
    {
        // The sound up to the picture's end comes with it.
        if (writer.m_pAudio &&
            !writer.WriteSound(movie, static_cast<int64_t>(i + 1) * movie.m_iSampleRate / movie.m_iFrameRate))
            return Fail("the sound could not be encoded");
        if (!writer.WritePicture(movie, i))
            return Fail("a picture could not be encoded");
    }
    // Delayed packets are still in the encoders and must be written before the trailer.
    if (!writer.Encode(writer.m_pVideo, writer.m_pVideoStream, nullptr) ||
        (writer.m_pAudio && !writer.Encode(writer.m_pAudio, writer.m_pAudioStream, nullptr)))
        return Fail("the encoders could not be flushed");
    if (av_write_trailer(writer.m_pFormat) < 0)
        return Fail("the container's end cannot be written");
    return true;
}
