// A user stream of the sound system (System::createStream with FMOD_OPENUSER): the program
// supplies its samples through a read callback, which the stream's own thread pulls while a
// channel plays it. Nothing is output: the thread consumes the samples at the stream's rate
// against the sound clock (FmodClock.h), one decode buffer at a time and one buffer ahead, and
// counts what it was given (bytes, callbacks, bytes that were not silence).
//
// Threads. The stream thread never takes the sound system's lock, so a callback may wait for a
// lock of the program's that is held while the program stops the channel: Stop only asks the
// thread to end; Join (at the sound's release) waits for it. Counters are atomic.
#pragma once

#include "Platform/FMOD/FmodTypes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// How a user stream is made: the creation information, checked.
struct SFmodStreamFormat
{
    int m_iChannels = 0;
    int m_iFrequency = 0;                 // Hz
    FMOD_SOUND_FORMAT m_eFormat = FMOD_SOUND_FORMAT_NONE;
    int m_iBytesPerSample = 0;            // of one channel
    unsigned int m_uDecodeBufferSamples = 0; // per channel, per callback
    FMOD_SOUND_PCMREADCALLBACK m_pCallback = nullptr;
    void* m_pUserData = nullptr;

    // Bytes of one callback's request.
    unsigned int GetBlockBytes() const
    {
        return m_uDecodeBufferSamples * static_cast<unsigned int>(m_iChannels * m_iBytesPerSample);
    }
    // The format read from creation information; with the reason when it cannot be used:
    // FMOD_ERR_FORMAT for a sample format a stream cannot play, FMOD_ERR_INVALID_PARAM else.
    static FMOD_RESULT FromExInfo(const FMOD_CREATESOUNDEXINFO& info, SFmodStreamFormat& format, std::string& sError);
};

// What a user stream was given, kept after the stream is gone (for tests and the log).
struct SFmodStreamStats
{
    std::string m_sName;
    SFmodStreamFormat m_Format;
    std::atomic<bool> m_bRunning{false};
    std::atomic<uint64_t> m_uBytes{0};         // pulled from the callback
    std::atomic<uint64_t> m_uSoundingBytes{0}; // of those, bytes that were not 0
    std::atomic<uint64_t> m_uCallbacks{0};
};

namespace FmodStreams
{
// Streams whose statistics are kept: the newest ones.
constexpr size_t MAX_KEPT = 64;
// The statistics of the streams made since the last Clear, oldest first.
std::vector<std::shared_ptr<const SFmodStreamStats>> Get();
void Clear();
} // namespace FmodStreams

class CFmodUserStream
{
public:
    // Samples of one channel a callback may be asked for at most (a larger decode buffer is
    // refused).
    static constexpr unsigned int MAX_DECODE_BUFFER_SAMPLES = 65536;
    // ms the thread sleeps between its looks at the clock.
    static constexpr int POLL_MS = 2;

    CFmodUserStream(FMOD::Sound* pSound, const std::string& sName, const SFmodStreamFormat& format);
    // Stops and joins the thread.
    ~CFmodUserStream();
    CFmodUserStream(const CFmodUserStream&) = delete;
    CFmodUserStream& operator=(const CFmodUserStream&) = delete;

    const SFmodStreamFormat& GetFormat() const { return m_Format; }
    // Starts the thread (a stream plays on one channel at a time); false when it runs.
    bool Start();
    // Asks the thread to end; does not wait for it (a callback may still be running).
    void Stop();
    // Waits for the thread after Stop.
    void Join();
    bool IsRunning() const { return m_bRunning.load(); }
    void SetPaused(bool bPaused);
    bool IsPaused() const { return m_bPaused.load(); }

    // What the stream was given so far.
    uint64_t GetBytesPlayed() const { return m_spStats->m_uBytes.load(); }
    uint64_t GetSoundingBytes() const { return m_spStats->m_uSoundingBytes.load(); }
    uint64_t GetCallbackCount() const { return m_spStats->m_uCallbacks.load(); }
    // Test access: waits (up to uTimeoutMs of real time) until the thread has pulled all that
    // is due at the sound clock's present reading, or has ended; false on the timeout.
    bool WaitUntilCaughtUp(unsigned int uTimeoutMs);

private:
    void Run();
    // Bytes due at the clock's reading (one block ahead), under m_Mutex.
    uint64_t DueBytes(double fNow) const;

    FMOD::Sound* m_pSound; // not owned; outlives the thread
    SFmodStreamFormat m_Format;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;     // stop, pause, clock moves (tests)
    std::condition_variable m_Progress; // after each pass of the thread
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStopRequested{false};
    std::atomic<bool> m_bPaused{false};
    // Under m_Mutex: the clock at the start, the paused time so far and when the pause began.
    double m_fStart = 0.0;
    double m_fPausedTotal = 0.0;
    double m_fPausedSince = -1.0;
    uint64_t m_uBytesAtStart = 0; // the count when the thread last started
    std::shared_ptr<SFmodStreamStats> m_spStats; // shared with FmodStreams
    std::vector<unsigned char> m_vBuffer; // the thread's own
};
