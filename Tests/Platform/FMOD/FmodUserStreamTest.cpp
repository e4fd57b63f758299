// User streams: the stream thread pulls the read callback at the stream's rate on the sound
// clock, one decode buffer ahead; a stopped or paused channel pulls nothing; releasing the sound
// joins the thread; creation information it cannot play is refused.
#include "Platform/FMOD/FmodChannel.h"
#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/FMOD/FmodTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

namespace
{
// Plays user-made streams on a test clock and counts how often their read callback is called. The
// creation information carries the callback and a pointer to these counters; createStream takes
// it, and once playSound has started the channel the stream's thread calls UserStreamTestRead,
// which finds the counters through the sound's user data. The counters are atomic because that
// thread writes them while the test reads them. A test moves the clock, waits for the streams to
// catch up and only then compares counts.
struct SUserStreamCalls
{
    std::atomic<int> m_iCalls{0};
    std::atomic<unsigned int> m_uLastLength{0};
};

// Runs on the stream's thread, so it touches only the atomics and the buffer it is given. It fills
// the whole length asked for and reports success.
FMOD_RESULT UserStreamTestRead(FMOD::Sound* pSound, void* pData, unsigned int uLength)
{
    void* pUserData = nullptr;
    pSound->getUserData(&pUserData);
    auto* pCalls = static_cast<SUserStreamCalls*>(pUserData);
    pCalls->m_iCalls.fetch_add(1);
    pCalls->m_uLastLength.store(uLength);
    // The fill is not zero, so the data is not silence; the first test expects every byte played
    // to count as sounding.
    std::memset(pData, 1, uLength);
    return FMOD_OK;
}

// The counters are a member, destroyed only after TearDown has released the system, so they
// outlast the callbacks even when a test stops early on a failed ASSERT.
class CFmodUserStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FmodTestAccess::Reset();
        FmodTestAccess::UseTestClock(10.0);
        ASSERT_EQ(FMOD_EventSystem_Create(&m_pEventSystem), FMOD_OK);
        ASSERT_EQ(m_pEventSystem->init(64, 0, nullptr), FMOD_OK);
        m_pEventSystem->getSystemObject(&m_pSystem);
        // Must be exactly the size of the structure; another size is refused, as the second test
        // shows.
        m_Info.cbsize = static_cast<int32_t>(sizeof(FMOD_CREATESOUNDEXINFO));
        m_Info.numchannels = 2;
        m_Info.defaultfrequency = 8000;
        m_Info.format = FMOD_SOUND_FORMAT_PCM16;
        // The size is in frames, not bytes: 800 x 2 channels x 2 bytes = 3200, and 8000 / 800 =
        // 10.
        m_Info.decodebuffersize = 800; // 3200 bytes a call, 10 calls a second
        m_Info.pcmreadcallback = UserStreamTestRead;
        m_Info.userdata = &m_Calls;
    }
    void TearDown() override
    {
        m_pEventSystem->release();
        FmodTestAccess::Reset();
    }

    FMOD::EventSystem* m_pEventSystem = nullptr;
    FMOD::System* m_pSystem = nullptr;
    FMOD_CREATESOUNDEXINFO m_Info;
    SUserStreamCalls m_Calls;
};

TEST_F(CFmodUserStreamTest, TheThreadPullsAtTheStreamsRateUntilTheChannelStops)
{
    FMOD::Sound* pSound = nullptr;
    ASSERT_EQ(m_pSystem->createStream(nullptr, 0xC42, &m_Info, &pSound), FMOD_OK);
    FMOD::Channel* pChannel = nullptr;
    ASSERT_EQ(m_pSystem->playSound(FMOD_CHANNEL_FREE, pSound, false, &pChannel), FMOD_OK);
    // Without this wait the count would depend on how far the thread had got.
    ASSERT_TRUE(FmodTestAccess::WaitForStreams());
    EXPECT_EQ(m_Calls.m_iCalls.load(), 1) << "one buffer ahead at the start";
    ASSERT_EQ(FmodTestAccess::GetStreams().size(), 1u);
    EXPECT_TRUE(FmodTestAccess::GetStreams()[0].m_bRunning);
    EXPECT_EQ(m_Calls.m_uLastLength.load(), 3200u);
    FmodTestAccess::AdvanceClock(1.0);
    ASSERT_TRUE(FmodTestAccess::WaitForStreams());
    // The one call made ahead plus ten for the second that passed.
    EXPECT_EQ(m_Calls.m_iCalls.load(), 11);
    bool bPlaying = false;
    ASSERT_EQ(pChannel->isPlaying(&bPlaying), FMOD_OK);
    EXPECT_TRUE(bPlaying) << "a looping user stream plays until stopped";

    pChannel->setPaused(true);
    FmodTestAccess::AdvanceClock(1.0);
    ASSERT_TRUE(FmodTestAccess::WaitForStreams());
    EXPECT_EQ(m_Calls.m_iCalls.load(), 11) << "nothing while paused";
    pChannel->setPaused(false);

    // Drops the earlier records, so the single one expected below is the one stop() causes.
    FmodTestAccess::ClearRecords();
    ASSERT_EQ(pChannel->stop(), FMOD_OK);
    ASSERT_EQ(pChannel->isPlaying(&bPlaying), FMOD_OK);
    EXPECT_FALSE(bPlaying);
    const std::vector<SFmodRecord> vRecords = FmodTestAccess::GetRecords();
    ASSERT_EQ(vRecords.size(), 1u);
    EXPECT_EQ(vRecords[0].m_eKind, SFmodRecord::KIND_FINISHED);
    // The stopped stream's thread pulls nothing more, even before the sound is released.
    const int iAtStop = m_Calls.m_iCalls.load();
    FmodTestAccess::AdvanceClock(1.0);
    // The result is not checked; the wait only gives the thread a chance to make a call it should
    // not make.
    FmodTestAccess::WaitForStreams(200);
    EXPECT_LE(m_Calls.m_iCalls.load(), iAtStop + 1) << "at most a call that was running";
    ASSERT_EQ(pSound->release(), FMOD_OK); // joins the thread
    // Read after the join, so the number is final and the next comparison can be exact, unlike the
    // one that allowed for a running call.
    const int iCalls = m_Calls.m_iCalls.load();
    FmodTestAccess::AdvanceClock(1.0);
    EXPECT_EQ(m_Calls.m_iCalls.load(), iCalls);
    const std::vector<FmodTestAccess::SStreamView> vStreams = FmodTestAccess::GetStreams();
    // The stream stays listed after its sound is released, which is what lets its totals be read
    // here. With 11 calls they would be 35200 bytes.
    ASSERT_EQ(vStreams.size(), 1u);
    EXPECT_FALSE(vStreams[0].m_bRunning);
    EXPECT_EQ(vStreams[0].m_uBytesPlayed, static_cast<uint64_t>(iCalls) * 3200u);
    EXPECT_EQ(vStreams[0].m_uSoundingBytes, vStreams[0].m_uBytesPlayed);
}

TEST_F(CFmodUserStreamTest, CreationInformationItCannotPlayIsRefused)
{
    struct SCase
    {
        const char* m_szName;
        // Spoils one field. The lambdas below capture nothing, so they convert to this plain
        // function pointer.
        void (*m_pBreak)(FMOD_CREATESOUNDEXINFO&);
        FMOD_RESULT m_eResult;
    };
    // A sample format that cannot be played gives FMOD_ERR_FORMAT, and the other faults give
    // FMOD_ERR_INVALID_PARAM. 24-bit is refused here although the wave header reader accepts it.
    const SCase aCases[] = {
        {"no format", [](FMOD_CREATESOUNDEXINFO& info) { info.format = FMOD_SOUND_FORMAT_NONE; }, FMOD_ERR_FORMAT},
        {"24-bit", [](FMOD_CREATESOUNDEXINFO& info) { info.format = FMOD_SOUND_FORMAT_PCM24; }, FMOD_ERR_FORMAT},
        {"another size", [](FMOD_CREATESOUNDEXINFO& info) { info.cbsize = 136; }, FMOD_ERR_INVALID_PARAM},
        {"no channels", [](FMOD_CREATESOUNDEXINFO& info) { info.numchannels = 0; }, FMOD_ERR_INVALID_PARAM},
        {"no callback", [](FMOD_CREATESOUNDEXINFO& info) { info.pcmreadcallback = nullptr; }, FMOD_ERR_INVALID_PARAM},
        {"no buffer", [](FMOD_CREATESOUNDEXINFO& info) { info.decodebuffersize = 0; }, FMOD_ERR_INVALID_PARAM},
    };
    for (const SCase& test : aCases)
    {
        SCOPED_TRACE(test.m_szName);
        // A fresh copy of the valid information for each case, so only the one spoiled field can
        // cause the refusal.
        FMOD_CREATESOUNDEXINFO info = m_Info;
        test.m_pBreak(info);
        // Starts as a non-null value that is never dereferenced, so the null check below proves
        // that createStream clears the pointer on failure.
        FMOD::Sound* pSound = reinterpret_cast<FMOD::Sound*>(this);
        EXPECT_EQ(m_pSystem->createStream(nullptr, 0xC42, &info, &pSound), test.m_eResult);
        EXPECT_EQ(pSound, nullptr);
    }
    // A refused creation must leave no stream behind in the list.
    EXPECT_TRUE(FmodTestAccess::GetStreams().empty());
}
} // namespace
