// The sample intro movie and the small movies of the tests, encoded with FFmpeg: a picture that
// steps its brightness each frame (so that a picture can be told by its luminance) over a moving
// bar, and a steady tone. By default the intro: 160 x 90, 25 pictures a second for 5 seconds,
// WMV 8 pictures and WMA 2 stereo sound at 44100 Hz in an ASF file (planar float samples, as
// most players' decoders give them).
#pragma once

#include <string>

namespace SampleVideo
{
// Where the intro goes, below the run folder.
constexpr const char* INTRO_FILE = "DvdRoot_XBOX/Video/IntroPC.wmv";

struct SMovie
{
    int m_iWidth = 160;        // pixels, even
    int m_iHeight = 90;        // pixels, even
    int m_iFrameRate = 25;     // pictures a second
    int m_iPictures = 125;
    int m_iChannels = 2;       // 0: no sound stream
    int m_iSampleRate = 44100; // Hz
    std::string m_sVideoCodec = "wmv2";
    std::string m_sAudioCodec = "wmav2"; // "pcm_s16le" gives interleaved samples
    std::string m_sFormat = "asf";
};

// The mean luminance of picture iPicture's whole area (within the codec's loss, about 1).
int PictureLuma(int iPicture);
// Writes the movie; false with the reason in sError.
bool Write(const std::string& sPath, const SMovie& movie, std::string& sError);
} // namespace SampleVideo
