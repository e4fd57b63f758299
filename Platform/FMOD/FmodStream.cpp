/*
 * Pulls blocks from a program's read callback on a thread per stream, at the pace the sound clock
 * would play them, and counts the bytes instead of playing them. FromExInfo checks the creation
 * information and fills the format; Start launches Run, which loops until Stop sets a flag, and
 * Join waits for it to end. m_Mutex guards the timing fields that DueBytes reads, but is not held
 * during the callback.
 */
#include "Platform/FMOD/FmodStream.h"

#include "Platform/FMOD/FmodClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>

namespace
{
std::mutex g_FmodStreamsMutex;
// Ownership is shared with the streams, so statistics stay readable after their stream is
// destroyed.
std::deque<std::shared_ptr<const SFmodStreamStats>> g_FmodStreams;
} // namespace

std::vector<std::shared_ptr<const SFmodStreamStats>> FmodStreams::Get()
{
    std::lock_guard<std::mutex> lock(g_FmodStreamsMutex);
    return std::vector<std::shared_ptr<const SFmodStreamStats>>(g_FmodStreams.begin(), g_FmodStreams.end());
}

void FmodStreams::Clear()
{
    std::lock_guard<std::mutex> lock(g_FmodStreamsMutex);
    g_FmodStreams.clear();
}

// The format is written only after every check has passed; a failure sets sError and leaves it
// untouched.
FMOD_RESULT SFmodStreamFormat::FromExInfo(const FMOD_CREATESOUNDEXINFO& info, SFmodStreamFormat& format, std::string& sError)
{
    // Checked before the other fields, since a structure of another size may hold them at other
    // offsets.
    if (info.cbsize != static_cast<int32_t>(sizeof(FMOD_CREATESOUNDEXINFO)))
    {
        sError = "the creation information's size is not this system's";
        return FMOD_ERR_INVALID_PARAM;
    }
    if (info.numchannels < 1 || info.numchannels > 8)
    {
        sError = "channels outside 1 to 8";
        return FMOD_ERR_INVALID_PARAM;
    }
    if (info.defaultfrequency < 8000 || info.defaultfrequency > 192000)
    {
        sError = "a frequency outside 8000 to 192000 Hz";
        return FMOD_ERR_INVALID_PARAM;
    }
    int iBytes = 0;
    switch (info.format)
    {
    case FMOD_SOUND_FORMAT_PCM8: iBytes = 1; break;
    case FMOD_SOUND_FORMAT_PCM16: iBytes = 2; break;
    case FMOD_SOUND_FORMAT_PCM32:
    case FMOD_SOUND_FORMAT_PCMFLOAT: iBytes = 4; break;
    default:
        sError = "a sample format a user stream does not take";
        return FMOD_ERR_FORMAT;
    }
    if (info.decodebuffersize == 0 || info.decodebuffersize > CFmodUserStream::MAX_DECODE_BUFFER_SAMPLES)
    {
        sError = "a decode buffer outside 1 to 65536 samples";
        return FMOD_ERR_INVALID_PARAM;
    }
    if (!info.pcmreadcallback)
    {
        sError = "no read callback";
        return FMOD_ERR_INVALID_PARAM;
    }
    format.m_iChannels = info.numchannels;
    format.m_iFrequency = info.defaultfrequency;
    format.m_eFormat = info.format;
    format.m_iBytesPerSample = iBytes;
    format.m_uDecodeBufferSamples = info.decodebuffersize;
    format.m_pCallback = info.pcmreadcallback;
    format.m_pUserData = info.userdata;
    return FMOD_OK;
}

CFmodUserStream::CFmodUserStream(FMOD::Sound* pSound, const std::string& sName, const SFmodStreamFormat& format)
    : m_pSound(pSound), m_Format(format), m_spStats(std::make_shared<SFmodStreamStats>()), m_vBuffer(format.GetBlockBytes())
{
    m_spStats->m_sName = sName;
    m_spStats->m_Format = format;
    std::lock_guard<std::mutex> lock(g_FmodStreamsMutex);
    g_FmodStreams.push_back(m_spStats);
    if (g_FmodStreams.size() > FmodStreams::MAX_KEPT)
        g_FmodStreams.pop_front();
}

CFmodUserStream::~CFmodUserStream()
{
    Stop();
    Join();
}

bool CFmodUserStream::Start()
{
    // A thread that has finished is still joinable and must be joined before m_Thread is assigned
    // again, or std::thread would terminate the program.
    if (m_Thread.joinable())
    {
        if (m_bRunning.load())
            return false;
        m_Thread.join();
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_fStart = FmodClockNow();
        m_fPausedTotal = 0.0;
        // A stream started while paused counts as paused from its start, so only the first block
        // is due.
        m_fPausedSince = m_bPaused.load() ? m_fStart : -1.0;
        // The byte count runs on across restarts, so this start is measured from its present
        // value.
        m_uBytesAtStart = m_spStats->m_uBytes.load();
    }
    m_bStopRequested.store(false);
    m_bRunning.store(true);
    m_spStats->m_bRunning.store(true);
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void CFmodUserStream::Stop()
{
    {
        // Setting the flag under the mutex keeps it from falling between Run's test and its wait,
        // where the wake-up would be lost.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStopRequested.store(true);
    }
    m_Wake.notify_all();
}

void CFmodUserStream::Join()
{
    // A thread cannot join itself, so a call made from inside the callback returns without
    // waiting.
    if (m_Thread.joinable() && m_Thread.get_id() != std::this_thread::get_id())
        m_Thread.join();
}

void CFmodUserStream::SetPaused(bool bPaused)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // A repeated pause must not move m_fPausedSince forward, or the time already paused would
        // count as played.
        if (bPaused == m_bPaused.load())
            return;
        const double fNow = FmodClockNow();
        if (bPaused)
            m_fPausedSince = fNow;
        else if (m_fPausedSince >= 0.0)
        {
            m_fPausedTotal += std::max(0.0, fNow - m_fPausedSince);
            m_fPausedSince = -1.0;
        }
        m_bPaused.store(bPaused);
    }
    m_Wake.notify_all();
}

// The caller holds m_Mutex. At 48000 Hz, stereo and 2 bytes per sample, a start at 10 s, a clock
// of 13 s and 1 s of pauses give 2 s played, or 384000 bytes, plus one block and the bytes counted
// before this start. During a pause m_fPausedSince replaces the clock, so the result stands still.
uint64_t CFmodUserStream::DueBytes(double fNow) const
{
    const double fPlayed = (m_fPausedSince >= 0.0 ? m_fPausedSince : fNow) - m_fStart - m_fPausedTotal;
    const double fFrameBytes = static_cast<double>(m_Format.m_iChannels * m_Format.m_iBytesPerSample);
    const double fBytes = std::max(0.0, fPlayed) * static_cast<double>(m_Format.m_iFrequency) * fFrameBytes;
    // One block ahead, as a real stream keeps its buffer filled.
    return m_uBytesAtStart + static_cast<uint64_t>(std::floor(fBytes)) + m_Format.GetBlockBytes();
}

void CFmodUserStream::Run()
{
    const unsigned int uBlock = m_Format.GetBlockBytes();
    for (;;)
    {
        uint64_t uDue = 0;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_bStopRequested.load())
                break;
            uDue = DueBytes(FmodClockNow());
        }
        // Catches up to the amount computed above; a stop is noticed between blocks, not during a
        // callback.
        while (m_spStats->m_uBytes.load() < uDue && !m_bStopRequested.load())
        {
            // Cleared so that whatever the callback leaves unwritten counts as silence instead of
            // repeating the last block.
            std::fill(m_vBuffer.begin(), m_vBuffer.end(), static_cast<unsigned char>(0));
            m_Format.m_pCallback(m_pSound, m_vBuffer.data(), uBlock);
            // Counts non-zero bytes, not samples: a 16-bit sample of 0x0100 adds one.
            const uint64_t uSounding = static_cast<uint64_t>(
                std::count_if(m_vBuffer.begin(), m_vBuffer.end(), [](unsigned char c) { return c != 0; }));
            m_spStats->m_uSoundingBytes.fetch_add(uSounding);
            m_spStats->m_uCallbacks.fetch_add(1);
            m_spStats->m_uBytes.fetch_add(uBlock);
        }
        m_Progress.notify_all();
        std::unique_lock<std::mutex> lock(m_Mutex);
        // Only a stop ends this wait early; a changed pause state is taken up at the next poll.
        m_Wake.wait_for(lock, std::chrono::milliseconds(POLL_MS), [this] { return m_bStopRequested.load(); });
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bRunning.store(false);
        m_spStats->m_bRunning.store(false);
    }
    m_Progress.notify_all();
}

bool CFmodUserStream::WaitUntilCaughtUp(unsigned int uTimeoutMs)
{
    // The clock is read once so that the target does not move away during the wait. A stopped or
    // stopping stream also gives true; false means the time ran out.
    std::unique_lock<std::mutex> lock(m_Mutex);
    const double fNow = FmodClockNow();
    return m_Progress.wait_for(lock, std::chrono::milliseconds(uTimeoutMs), [this, fNow] {
        return !m_bRunning.load() || m_bStopRequested.load() || m_spStats->m_uBytes.load() >= DueBytes(fNow);
    });
}
