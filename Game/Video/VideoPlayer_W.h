// The PC video player: FFmpeg opens and decodes the movie (a plain file path relative to the
// working folder, '\' or '/' separators, the file protocol only), its pictures go into a ring
// of ten Y/U/V texture triples that its render loop (CVideoRenderloop, installed in the main
// render context while the player is open) draws full width through the "I420toRGB" pass, and
// its sound goes to the sound system as a user stream whose read callback takes decoded samples
// from a ring buffer (planar samples are made interleaved first). Pictures are paced by a
// steady clock since Play and chosen by the nearest timestamp, so late pictures are skipped.
//
// Threads. The main thread opens, plays, updates, renders, stops and closes. The sound
// system's stream thread runs the read callback, which decodes more sound when the ring runs
// short. Both decode under the decoder lock, and the ring's positions and count are only
// touched under it. The end event fires on the main thread (end of the file, Stop) or on the
// thread that calls Stop, never on the stream thread; it fires once per Play.
//
// A movie that cannot be played (missing, larger than MAX_FILE_SIZE, unreadable, without a
// picture stream, with a picture stream that cannot be decoded or no frame rate) is reported
// as bad input once, and Play ends it at once (the end event fires), so that whoever waits for
// the end goes on. A sound that cannot be played (no sound stream, no decoder, a sample format
// the sound system does not take) is reported and the pictures play without it. A movie whose
// file is smaller than the size its header declares, or can no longer be read, was cut short or
// damaged: it ends where its pictures end, and that is reported as bad input too.
#pragma once

#include "Game/Video/VideoPlayer.h"
#include "Platform/Win32/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SVideoPlayerParts;

class CVideoPlayer_W : public CVideoPlayer
{
public:
    // Pictures decoded ahead: ten texture triples.
    static constexpr int SLOTS = 10;
    // bytes, the largest movie file opened
    static constexpr int64_t MAX_FILE_SIZE = 512ll * 1024 * 1024;
    // pixels, the largest picture side taken
    static constexpr int MAX_PICTURE_SIDE = 4096;
    // The sound ring holds the sound of this many pictures (and a third more).
    static constexpr int RING_PICTURES = 11;
    static constexpr double RING_MARGIN = 1.33;
    // Bytes the ring may take at most (a movie asking for more has no sound).
    static constexpr int64_t MAX_RING_BYTES = 64ll * 1024 * 1024;
    // The user stream's announced length (bytes) and decode buffer (samples of one channel).
    static constexpr unsigned int STREAM_LENGTH = 4096;
    static constexpr unsigned int STREAM_DECODE_BUFFER = 2048;
    // A looping, software-mixed stream whose data the program supplies.
    static constexpr unsigned int STREAM_MODE = 0xC42;
    // A slot further than this from the clock is never chosen (s).
    static constexpr double FAR_PICTURE = 1000.0;
    // The picture's height as a share of the screen's width: a 16:9 picture across the width.
    static constexpr float PICTURE_ASPECT = 0.5625f;
    static constexpr const char* SHADER_LIBRARY = "Shaders\\VNVideo.ShaderLib";
    static constexpr const char* EFFECT = "I420toRGB";

    // The steady clock the pictures are paced by, in seconds; tests may hand another.
    using TClock = double (*)();

    explicit CVideoPlayer_W(const char* szFileName);
    // Closes what is still open, frees the decoder lock's users first.
    ~CVideoPlayer_W() override;

    bool Open() override;
    // Stops the channel first (a looping user stream never ends by itself), waits until it no
    // longer plays, releases the sound (its thread joined), frees the decoders and the file,
    // puts the previous render loop back and frees the textures, the pass and the ring.
    void Close() override;
    // While playing: every slot older than the picture on screen gets the next picture. dt is
    // not used: the clock paces the pictures.
    void Update(float fDt) override;
    // Fills the ten slots, starts the sound and the clock. A movie that did not open ends here.
    void Play() override;
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    float GetTime() override;

    // Draws the current picture (the render loop's call): a black clear, then while playing the
    // slot nearest to the clock through the pass.
    void Render();
    // The read callback's work: fills uLength bytes with the next sound, decoding more while the
    // ring runs short, silence when not playing or at the end of the file.
    void ReadAudio(void* pData, unsigned int uLength);

    void SetClock(TClock pClock) { m_pClock = pClock ? pClock : DefaultClock; }
    static double DefaultClock();
    // The plain path turned into this system's: '/' separators, and each part matched without
    // regard to case when the exact spelling does not exist.
    static std::string ResolvePath(const char* szPlainPath);

    // What the movie is and did.
    bool IsOpen() const;
    bool IsPlaying() const { return m_bPlaying.load(); }
    int GetWidth() const { return m_iWidth; }   // pixels
    int GetHeight() const { return m_iHeight; } // pixels
    double GetFrameRate() const { return m_fFrameRate; } // pictures a second
    bool HasSound() const { return m_iSoundChannels > 0; }
    int GetSoundChannels() const { return m_iSoundChannels; }
    int GetSoundFrequency() const { return m_iSoundFrequency; } // Hz
    int GetSoundBytesPerSample() const { return m_iBytesPerSample; }
    // The end of the movie's pictures as its file declares it (s; 0 when it declares none).
    double GetDeclaredEnd() const { return m_fDeclaredEnd; }
    // The file's size and the size its header declares (a Windows Media file's; 0 otherwise).
    int64_t GetFileBytes() const { return m_iFileBytes; }
    int64_t GetDeclaredBytes() const { return m_iDeclaredBytes; }
    // The movie ended by itself from a file smaller than it declares, or because its file could
    // not be read on.
    bool WasCutShort() const { return m_bCutShort; }
    // Pictures shown (each counted once), decoded and never shown, and end events fired.
    int GetPicturesShown() const { return m_iPicturesShown; }
    int GetPicturesSkipped() const { return m_iPicturesSkipped.load(); }
    int GetEndCount() const { return m_iEndCount.load(); }
    // ms the last Close waited for the channel to stop playing.
    int GetCloseWaitSteps() const { return m_iCloseWaitSteps; }
    // The presentation time of a slot (s), the slot shown last, the ring's size and fill.
    double GetSlotTime(int iSlot) const;
    int GetShownSlot() const { return m_iShownSlot; }
    size_t GetRingSize() const;
    size_t GetRingAvailable();

private:
    bool OpenSound();
    // One picture into the slot, under the decoder lock; false at the end of the file (the
    // movie then ends: not playing, channel stopped, end event).
    bool DecodePicture(int iSlot);
    // Reads packets until a sound packet gave samples; false at the end of the file. Under
    // the decoder lock.
    bool DecodeMoreSound();
    // Appends a decoded sound frame to the ring (interleaved), under the decoder lock.
    void AppendSound();
    void AppendToRing(const unsigned char* pBytes, size_t uLength);
    // Uploads the decoded picture into the slot.
    void UploadPicture(int iSlot);
    // Not playing, channel stopped, the end event (once per Play).
    void End();
    // The file's pictures have run out: a movie cut short is told so, then it ends.
    void EndOfPictures();
    void FireEnd();
    int ChooseSlot(double fElapsed) const;
    void FreeDecoding();
    void FreeEngineParts();

    TClock m_pClock;
    std::unique_ptr<SVideoPlayerParts> m_spParts; // FFmpeg, sound system and engine objects
    int m_iWidth = 0;
    int m_iHeight = 0;
    double m_fFrameRate = 0.0;
    double m_afSlotTimes[SLOTS] = {};
    int m_iShownSlot = 0;
    double m_fShownTime = -1.0; // of the picture shown last; -1 none yet
    int m_iPicturesShown = 0;
    std::atomic<int> m_iPicturesSkipped{0};
    bool m_abSlotShown[SLOTS] = {};
    // The sound ring, under the decoder lock.
    std::vector<unsigned char> m_vRing;
    size_t m_uRingAvailable = 0;
    size_t m_uRingRead = 0;
    size_t m_uRingWrite = 0;
    int m_iSoundChannels = 0;
    int m_iSoundFrequency = 0;
    int m_iBytesPerSample = 0;
    double m_fVideoTimeBase = 0.0; // s per timestamp unit
    double m_fAudioTimeBase = 0.0;
    double m_fPlayStart = 0.0;     // the clock at Play
    bool m_bEndOfFile = false;     // under the decoder lock
    bool m_bReadFailed = false;    // a read failed other than at the file's end; under the lock
    double m_fDeclaredEnd = 0.0;   // s
    int64_t m_iFileBytes = 0;
    int64_t m_iDeclaredBytes = 0;
    bool m_bCutShort = false;
    bool m_bOpenFailed = false;
    int m_iCloseWaitSteps = 0;
    CRITICAL_SECTION m_DecoderLock;
    std::atomic<bool> m_bPlaying{false};
    std::atomic<bool> m_bEndFired{false};
    std::atomic<int> m_iEndCount{0};
};
