// The sound manager over the sound system stand-in: start-up, volumes and categories,
// fire-and-forget events with their play limits and time limits, compressors, banks, projects
// and their unloading.
#include "Tests/OrvexEngine/Managers/SoundManager/SoundManagerTestSupport.h"

#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/FMOD/FmodDsp.h"
#include "Platform/FMOD/FmodEventCategory.h"
#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Tests/Support/ReportCapture.h"

#include <atomic>
#include <memory>
#include <chrono>
#include <thread>

using namespace SoundManagerTestSupport;

namespace
{
// Asks the event system directly instead of the manager, so a test can tell a volume that reached
// the category from one the manager only remembers. A category that cannot be had gives -1, which
// no volume clamped to 0..1 can equal.
float CategoryVolume(const char* szPath)
{
    FMOD::EventCategory* pCategory = nullptr;
    float fVolume = -1.0f;
    if (FmodTestAccess::GetEventSystem()->getCategory(szPath, &pCategory) == FMOD_OK)
        pCategory->getVolume(&fVolume);
    return fVolume;
}

// Adds nothing to the fixture; TEST_F names the suite after its class, so this gives these tests a
// suite of their own.
class SoundManagerTest : public CSoundManagerFixture
{
};
} // namespace

TEST_F(SoundManagerTest, StartUpPreparesTheSoundSystemAndShutdownReleasesIt)
{
    CSoundManager* pSound = Start(false);
    FMOD::EventSystem* pEventSystem = pSound->GetEventSystem();
    ASSERT_NE(pEventSystem, nullptr);
    EXPECT_TRUE(pEventSystem->IsInitialized());
    FMOD::System* pSystem = pSound->GetSystem();
    // Starts at a value other than stereo, so the check fails if getSpeakerMode writes nothing.
    FMOD_SPEAKERMODE eMode = -1;
    pSystem->getSpeakerMode(&eMode);
    EXPECT_EQ(eMode, FMOD_SPEAKERMODE_STEREO) << "Config.xml's mode 0 keeps the driver's";
    int iRate = 0;
    FMOD_SOUND_FORMAT eFormat = FMOD_SOUND_FORMAT_NONE;
    pSystem->getSoftwareFormat(&iRate, &eFormat, nullptr);
    EXPECT_EQ(iRate, 44100);
    EXPECT_EQ(eFormat, FMOD_SOUND_FORMAT_PCM16);
    unsigned int uBuffer = 0;
    pSystem->getStreamBufferSize(&uBuffer, nullptr);
    EXPECT_EQ(uBuffer, 262144u);

    // The music low-pass sits open on the music category.
    FMOD::DSP* pLowPass = Impl()->GetMusicLowPass();
    ASSERT_NE(pLowPass, nullptr);
    float fCutoff = 0.0f;
    pLowPass->getParameter(FMOD_DSP_LOWPASS_SIMPLE_CUTOFF, &fCutoff);
    EXPECT_FLOAT_EQ(fCutoff, 22000.0f);
    // The cutoff is read back through the pointer taken before the call, so the setter has to
    // change the filter already in place, not put a new one beside it.
    pSound->SetMusicLowPassCutoff(800.0f);
    pLowPass->getParameter(FMOD_DSP_LOWPASS_SIMPLE_CUTOFF, &fCutoff);
    EXPECT_FLOAT_EQ(fCutoff, 800.0f);
    EXPECT_EQ(pLowPass->GetChannelGroup() != nullptr, true);

    // Destroyed here and not left to TearDown, so that the release can be checked inside the test.
    // TearDown calls it again and so relies on a second call doing no harm. The pointers taken
    // above must not be used from here on.
    DestroyOrvexEngine();
    EXPECT_EQ(FmodTestAccess::GetEventSystem(), nullptr);
}

TEST_F(SoundManagerTest, AMusicCategoryWithoutChannelGroupLeavesNoLowPassBehind)
{
    // Has to come before Start(), because the filter is made during it: the start-up test finds
    // one there without loading a project.
    FmodTestAccess::FailChannelGroup("music");
    CSoundManager* pSound = Start();
    EXPECT_EQ(Impl()->GetMusicLowPass(), nullptr);
    EXPECT_EQ(pSound->GetSystem()->GetDspCount(), 0) << "the filter was released";
    // No expectation follows; the call only has to return when there is no filter to set.
    pSound->SetMusicLowPassCutoff(800.0f); // the kill effect finds no filter
}

TEST_F(SoundManagerTest, MasterVolumeIsClampedSetOnMasterAndRemembered)
{
    CSoundManager* pSound = Start(false);
    pSound->SetMasterVolume(1.7f);
    EXPECT_FLOAT_EQ(pSound->GetMasterVolume(), 1.0f);
    pSound->SetMasterVolume(-0.2f);
    EXPECT_FLOAT_EQ(pSound->GetMasterVolume(), 0.0f);
    // The remembered volume and the category's own are checked apart, since either could be right
    // without the other.
    EXPECT_FLOAT_EQ(CategoryVolume("master"), 0.0f);
    pSound->SetMasterVolume(0.4f);
    EXPECT_FLOAT_EQ(CategoryVolume("master"), 0.4f);
}

TEST_F(SoundManagerTest, WithoutAMasterCategoryTheVolumeIsOnlyRemembered)
{
    CSoundManager* pSound = Start(false);
    // Armed after start-up, so the engine starts normally and only the volume call below misses
    // its category.
    FmodTestAccess::FailCategory("master");
    pSound->SetMasterVolume(0.3f);
    EXPECT_FLOAT_EQ(pSound->GetMasterVolume(), 0.3f);
    // The failure is lifted before reading, or CategoryVolume would itself miss the category and
    // return -1. The 1.0 then shows that 0.3 never reached it.
    FmodTestAccess::FailCategory("master", false);
    EXPECT_FLOAT_EQ(CategoryVolume("master"), 1.0f);
}

TEST_F(SoundManagerTest, CategoriesAreSetOnlyWithAProjectAndReachEventsBelowThem)
{
    CSoundManager* pSound = Start(false);
    pSound->SetCategoryVolume("music", 0.5f);
    // The same 1.0 comes back for an unknown category further down, so a reader of this value
    // cannot tell "full volume" from "not there".
    EXPECT_FLOAT_EQ(pSound->GetCategoryVolume("music"), 1.0f) << "no project: not set";
    pSound->LoadProject("Sound/Test.fev");
    pSound->SetCategoryVolume("music", 0.5f);
    EXPECT_FLOAT_EQ(pSound->GetCategoryVolume("music"), 0.5f);
    EXPECT_FLOAT_EQ(pSound->GetCategoryVolume("no such category"), 1.0f);

    std::unique_ptr<ISoundObject3D> spEngine(pSound->CreateSoundObject3DAtPosition("planes/engine", OrvexVector3f(), false, false));
    ASSERT_TRUE(spEngine);
    spEngine->Play();
    pSound->SetCategoryMute("sound effects", true);
    // The event sits in "sound effects/planes" while the mute is set on "sound effects", so the
    // effective state has to be gathered from the whole category path.
    std::vector<FmodTestAccess::SInstanceView> vViews = Sounding("planes/engine");
    ASSERT_EQ(vViews.size(), 1u);
    EXPECT_TRUE(vViews[0].m_bEffectivelyMuted) << "muted through its parent category";
    pSound->SetCategoryMute("sound effects", false);
    pSound->SetCategoryPaused("sound effects/planes", true);
    EXPECT_TRUE(Sounding("planes/engine")[0].m_bEffectivelyPaused);
    pSound->SetCategoryPaused("sound effects/planes", false);
    // A pitch of 1 is expected to give speed 2, so this value is not a plain factor for which 1
    // would mean unchanged.
    pSound->SetCategoryPitch("sound effects", 1.0f);
    EXPECT_FLOAT_EQ(Sounding("planes/engine")[0].m_fSpeed, 2.0f);
    pSound->SetCategoryVolume("sound effects", 0.5f);
    pSound->SetCategoryVolume("sound effects/planes", 0.5f);
    // Volumes multiply down the path: 0.5 for "sound effects" times 0.5 for "sound effects/planes"
    // gives 0.25. The pitch still set from above has no part in it.
    EXPECT_FLOAT_EQ(Sounding("planes/engine")[0].m_fEffectiveVolume, 0.25f);
    spEngine->Stop(true);
}

// Both play calls count against the name's limit: at most maximum - 1 play at once, and a
// reaped event lets the name play again.
TEST_F(SoundManagerTest, PlayLimitLetsOneFewerThanItsMaximumPlay)
{
    // One row goes through PlayEvent and the other through PlayEvent3D, so both calls have to pass
    // the same steps.
    struct SCase
    {
        const char* m_szShort; // ends after 1 s
        const char* m_szLoop;
        bool m_b3D;
    };
    const SCase aCases[] = {{"hits/small", "hits/loop", false}, {"planes/pass", "planes/engine", true}};
    CSoundManager* pSound = Start();
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szShort);
        // The last argument, the time limit, is 0 in both calls, so these events end only by their
        // own length and the timed list stays out of this test.
        auto play = [&](const char* szEvent) {
            if (c.m_b3D)
                pSound->PlayEvent3D(szEvent, OrvexVector3f(1.0f, 2.0f, 3.0f), 1.0f, 0.0f);
            else
                pSound->PlayEvent(szEvent, 1.0f, 0.0f);
        };
        // With a maximum of 3 the first two calls take the count to 1 and 2; the third would bring
        // it to 3 and is refused, which leaves two sounding.
        pSound->SetEventPlayLimit(c.m_szShort, 3);
        for (int i = 0; i < 3; ++i)
            play(c.m_szShort);
        Step(0.1f);
        EXPECT_EQ(Sounding(c.m_szShort).size(), 2u);
        EXPECT_EQ(Impl()->GetPlayLimit(c.m_szShort)->m_iCurrent, 2);
        // Once they ended and were reaped, the name may play again.
        Step(1.0f);
        EXPECT_TRUE(Sounding(c.m_szShort).empty());
        // A second step is needed because the manager reaps before the sound system updates. The
        // step above ends the events (1.1 s passed, 1 s long), but only this one finds them ended
        // and lowers the count.
        Step(0.1f);
        EXPECT_EQ(Impl()->GetPlayLimit(c.m_szShort)->m_iCurrent, 0);
        EXPECT_EQ(Impl()->GetPlayingEventCount(), 0);
        play(c.m_szShort);
        Step(0.1f);
        EXPECT_EQ(Sounding(c.m_szShort).size(), 1u);

        // The loop has no end of its own, so finding nothing sounding after 0.1 s means that it
        // was refused, not that it ran out.
        pSound->SetEventPlayLimit(c.m_szLoop, 1);
        play(c.m_szLoop);
        Step(0.1f);
        EXPECT_TRUE(Sounding(c.m_szLoop).empty()) << "a limit of 1 never plays";
        // Lets the last short event run out before the next case: 0.1 + 0.1 + 1.0 s have passed
        // since it was played, against its length of 1 s.
        Step(1.0f);
    }
}

TEST_F(SoundManagerTest, AnEventThatCannotBeHadLeavesTheCountAlone)
{
    CSoundManager* pSound = Start();
    // The limit gives the name a count to look at. Both play calls must leave it at 0, since a
    // place taken for an event that was never had would have no ending to give it back.
    pSound->SetEventPlayLimit("hits/missing", 4);
    pSound->PlayEvent("hits/missing", 1.0f, 0.0f);
    pSound->PlayEvent3D("hits/missing", OrvexVector3f(), 1.0f, 0.0f);
    EXPECT_EQ(Impl()->GetPlayLimit("hits/missing")->m_iCurrent, 0);
    EXPECT_EQ(Impl()->GetPlayingEventCount(), 0);
    // A new maximum keeps the count.
    pSound->SetEventPlayLimit("hits/small", 4);
    pSound->PlayEvent("hits/small", 1.0f, 0.0f);
    // Raised while one event plays. If the new maximum set the count back to 0, that event would
    // no longer be held against it and too many could play.
    pSound->SetEventPlayLimit("hits/small", 8);
    EXPECT_EQ(Impl()->GetPlayLimit("hits/small")->m_iCurrent, 1);
    EXPECT_EQ(Impl()->GetPlayLimit("hits/small")->m_iMaximum, 8);
}

TEST_F(SoundManagerTest, ATimedEventStopsOnTheFirstUpdateItsTimeIsBelowZero)
{
    CSoundManager* pSound = Start();
    // The engine event loops, so only the 0.5 s time limit can end it here.
    pSound->PlayEvent3D("planes/engine", OrvexVector3f(1.0f, 2.0f, 3.0f), 0.7f, 0.5f);
    std::vector<FmodTestAccess::SInstanceView> vViews = Sounding("planes/engine");
    ASSERT_EQ(vViews.size(), 1u);
    EXPECT_FLOAT_EQ(vViews[0].m_fVolume, 0.7f);
    EXPECT_FLOAT_EQ(vViews[0].m_vPosition.y, 2.0f);
    // 0.125 is exact in binary, so four steps bring the time left to exactly 0. With a step such
    // as 0.1 rounding could decide on which side of 0 it lands, and with it the update that stops
    // the event.
    for (int i = 0; i < 4; ++i)
        Step(0.125f); // 0.5 s - 4 x 0.125 s: 0 left, not below
    EXPECT_EQ(Sounding("planes/engine").size(), 1u);
    // The time left goes from 0 to -0.125 here. The test for "below 0" is made before the frame's
    // time is taken off, so the stop waits for the next update, 0.75 s after the start.
    Step(0.125f);
    EXPECT_EQ(Sounding("planes/engine").size(), 1u) << "still sounding on the update that takes it below 0";
    Step(0.125f);
    EXPECT_TRUE(Sounding("planes/engine").empty()) << "stopped on the update that finds it below 0";
    EXPECT_EQ(Impl()->GetTimedEventCount(), 0);

    // A time limit of 0 means none, not an immediate stop; twenty seconds of steps leave the loop
    // sounding.
    pSound->PlayEvent("hits/loop", 1.0f, 0.0f);
    for (int i = 0; i < 20; ++i)
        Step(1.0f);
    EXPECT_EQ(Sounding("hits/loop").size(), 1u) << "without a time limit it lives until its channels end";
}

// The events of a name now sounding: a sound object's loop and the fire-and-forget and timed
// events of that name, each once; a stopped object and other names are not counted.
TEST_F(SoundManagerTest, PlayingEventsAreCountedByNameEachOnce)
{
    CSoundManager* pSound = Start();
    std::unique_ptr<ISoundObject> spLoop(pSound->CreateSoundObject("planes/engine", false, false));
    std::unique_ptr<ISoundObject> spStopped(pSound->CreateSoundObject("planes/engine", false, false));
    ASSERT_TRUE(spLoop && spStopped);
    EXPECT_EQ(pSound->CountPlayingEvents("planes/engine"), 0) << "made, not started";
    spLoop->Play();
    spStopped->Play();
    pSound->PlayEvent3D("planes/engine", OrvexVector3f(), 1.0f, 0.0f);
    pSound->PlayEvent3D("planes/engine", OrvexVector3f(), 1.0f, 5.0f);
    pSound->PlayEvent("hits/loop", 1.0f, 0.0f);
    Step(0.1f);
    // Four are the two sound objects, the event without a time limit and the one limited to 5 s;
    // "hits/loop" sounds too but has another name.
    EXPECT_EQ(pSound->CountPlayingEvents("planes/engine"), 4);
    spStopped->Stop(true);
    Step(0.1f);
    EXPECT_EQ(pSound->CountPlayingEvents("planes/engine"), 3);
    EXPECT_EQ(pSound->CountPlayingEvents("hits/loop"), 1);
    EXPECT_EQ(pSound->CountPlayingEvents("hits/small"), 0);
    // An empty or null name may be asked for and counts as nothing playing.
    EXPECT_EQ(pSound->CountPlayingEvents(""), 0);
    EXPECT_EQ(pSound->CountPlayingEvents(nullptr), 0);
    // One whose bank is still loading sounds from the update that starts it.
    pSound->PlayEvent("planes/shot", 1.0f, 0.0f);
    EXPECT_EQ(pSound->CountPlayingEvents("planes/shot"), 0);
    Step(0.1f);
    EXPECT_EQ(pSound->CountPlayingEvents("planes/shot"), 1);
    // Both objects stop and release while the engine still exists. The unique pointers delete them
    // at the end of the test body, which is before TearDown destroys the engine.
    for (ISoundObject* pObject : {spLoop.get(), spStopped.get()})
    {
        pObject->Stop(true);
        pObject->Release();
    }
}

// "planes/shot" plays a sound of a bank that is not read yet: taken without blocking, it loads
// until the sound system's next update, after the manager's reaping in the same frame. Until it
// ends it is still playing, and it still counts against its limit.
TEST_F(SoundManagerTest, AnEventStillLoadingIsNotReaped)
{
    CSoundManager* pSound = Start();
    // A maximum of 2 leaves room for a single event, so the second play further down shows whether
    // the first still counts.
    pSound->SetEventPlayLimit("planes/shot", 2);
    pSound->PlayEvent("planes/shot", 1.0f, 0.0f);
    // The state is a set of flags, so the loading flag is masked out before comparing. at(0)
    // throws if no instance was made, where an index would read past the end.
    ASSERT_EQ(FmodTestAccess::GetInstances().at(0).m_uState & FMOD_EVENT_STATE_LOADING, FMOD_EVENT_STATE_LOADING);
    Step(0.1f);
    EXPECT_EQ(Sounding("planes/shot").size(), 1u) << "loaded and started";
    EXPECT_EQ(Impl()->GetPlayingEventCount(), 1);
    EXPECT_EQ(Impl()->GetPlayLimit("planes/shot")->m_iCurrent, 1);
    pSound->PlayEvent("planes/shot", 1.0f, 0.0f);
    Step(0.1f);
    EXPECT_EQ(Sounding("planes/shot").size(), 1u) << "the limit held";
    Step(0.5f); // 0.5 s long
    Step(0.1f);
    EXPECT_EQ(Impl()->GetPlayLimit("planes/shot")->m_iCurrent, 0);
}

TEST_F(SoundManagerTest, APausedFrameReapsNothingButTheSoundSystemStillUpdates)
{
    CSoundManager* pSound = Start();
    pSound->SetEventPlayLimit("hits/small", 5);
    pSound->PlayEvent("hits/small", 1.0f, 0.0f);
    Step(0.1f);
    // Step() would give the sound clock and the manager the same time. Moving the clock alone lets
    // the 1 s event end while the manager sees a frame of 0 seconds, as in a pause.
    FmodTestAccess::AdvanceClock(2.0);
    pSound->Update(0.0f);
    EXPECT_TRUE(Sounding("hits/small").empty()) << "the sound system moved on";
    EXPECT_EQ(Impl()->GetPlayingEventCount(), 1) << "but nothing was reaped";
    EXPECT_EQ(Impl()->GetPlayLimit("hits/small")->m_iCurrent, 1);
    // The first update with time in it catches up on the reaping that the paused frame left out.
    Step(0.1f);
    EXPECT_EQ(Impl()->GetPlayingEventCount(), 0);
}

TEST_F(SoundManagerTest, MakingACompressorCurrentKeepsTheOldOneForASingleRelease)
{
    CSoundManager* pSound = Start();
    FMOD::System* pSystem = pSound->GetSystem();
    // Taken as a baseline because the music low-pass made at start-up is already among the units,
    // so the count does not begin at 0.
    const int iBefore = pSystem->GetDspCount();
    pSound->CreateCompressor("sound effects", -10.0f, 50.0f, 100.0f, 3.0f, true);
    FMOD::DSP* pFirst = Impl()->GetCurrentCompressor();
    pSound->CreateCompressor("voices", -20.0f, 20.0f, 200.0f, 6.0f, true);
    ASSERT_NE(Impl()->GetCurrentCompressor(), pFirst);
    EXPECT_EQ(Impl()->GetCompressorCount(), 2);
    EXPECT_EQ(pSystem->GetDspCount(), iBefore + 2) << "the replaced current one still works";
    // The threshold and gain calls work on the current compressor, so this is the second one's
    // -20, not the first one's -10.
    EXPECT_FLOAT_EQ(Impl()->GetCompressorThreshold(), -20.0f);
    Impl()->SetCompressorMakeUpGain(9.0f);
    EXPECT_FLOAT_EQ(Impl()->GetCompressorMakeUpGain(), 9.0f);

    // The OS manager's notice switches every compressor.
    GetOrvexEngine()->GetOSManager()->GetOverlayChanged().Call(false);
    // Starts as true so that a getter that writes nothing fails the check. The unit asked is the
    // replaced one, which shows that the notice goes beyond the current compressor.
    bool bActive = true;
    pFirst->getActive(&bActive);
    EXPECT_FALSE(bActive);

    pSound->ReleaseCompressors();
    EXPECT_EQ(Impl()->GetCompressorCount(), 0);
    EXPECT_EQ(Impl()->GetCurrentCompressor(), nullptr);
    // Back at the baseline: the replaced unit was released together with the current one.
    EXPECT_EQ(pSystem->GetDspCount(), iBefore);
    EXPECT_FLOAT_EQ(Impl()->GetCompressorThreshold(), 0.0f);
}

// The OS manager's overlay notice comes from the secondary thread while the main thread makes
// and releases compressors and updates the sound.
TEST_F(SoundManagerTest, TheOverlayNoticeSwitchesCompressorsSafelyFromAnotherThread)
{
    CSoundManager* pSound = Start();
    std::atomic<bool> bStop{false};
    std::atomic<int> iNotices{0};
    // Captures the test's locals by reference, so the thread has to be joined before the body
    // ends. The parity of the running count makes the notices alternate between true and false.
    std::thread secondary([&] {
        while (!bStop.load())
        {
            GetOrvexEngine()->GetOSManager()->GetOverlayChanged().Call(iNotices.fetch_add(1) % 2 == 0);
            std::this_thread::yield();
        }
    });
    // Until both sides have done enough to meet.
    for (int i = 0; i < 200 || iNotices.load() < 50; ++i)
    {
        // Every third unit is made current, so the notices meet a changing current compressor as
        // well as a changing list. The list grows to 20 units before round 19, 39 and so on
        // empties it.
        pSound->CreateCompressor("voices", -10.0f, 50.0f, 100.0f, 3.0f, i % 3 == 0);
        if (i % 20 == 19)
            pSound->ReleaseCompressors();
        Step(0.01f);
    }
    // The thread loops until it sees this flag, so joining first would never return.
    bStop.store(true);
    secondary.join();
    pSound->ReleaseCompressors();
    EXPECT_EQ(Impl()->GetCompressorCount(), 0);
}

// The notice goes through the compressor list under its lock: while it switches a unit, a reader
// on another thread waits. The wait is bounded, so without the lock the reader is seen to pass.
TEST_F(SoundManagerTest, TheOverlayNoticeHoldsTheCompressorListWhileItSwitches)
{
    CSoundManager* pSound = Start();
    pSound->CreateCompressor("sound effects", -10.0f, 50.0f, 100.0f, 3.0f, true);
    pSound->CreateCompressor("voices", -20.0f, 20.0f, 200.0f, 6.0f, false);
    std::thread reader;
    std::atomic<bool> bRead{false};
    // This flag and the switch counter can be plain variables: the notice's thread writes them,
    // and the test reads them only after joining that thread.
    bool bReadDuringSwitch = false;
    int iSwitches = 0;
    FmodTestAccess::OnDspSwitched([&] {
        // Only the first switch starts a reader. Assigning a new thread over one that is still
        // joinable would terminate the program.
        if (iSwitches++ > 0)
            return;
        reader = std::thread([&] {
            EXPECT_EQ(Impl()->GetCompressorCount(), 2);
            bRead.store(true);
        });
        // Waits at most 20 x 10 ms. While the notice holds the lock the reader cannot finish until
        // this callback returns, so waiting without a bound would hang the test.
        for (int i = 0; i < 20 && !bRead.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Kept in its own variable because bRead does turn true later, once the notice has let go
        // of the list.
        bReadDuringSwitch = bRead.load();
    });
    std::thread secondary([&] { GetOrvexEngine()->GetOSManager()->GetOverlayChanged().Call(false); });
    secondary.join();
    // The callback refers to locals of this test and must be gone before they are, as TearDown
    // destroys the engine afterwards.
    FmodTestAccess::OnDspSwitched(nullptr);
    // If no unit was switched, no reader was started, and joining it would throw; the assertion
    // ends the test first.
    ASSERT_TRUE(reader.joinable());
    reader.join();
    EXPECT_FALSE(bReadDuringSwitch);
    EXPECT_TRUE(bRead.load());
    EXPECT_EQ(iSwitches, 3) << "both units, and the current one again";
}

TEST_F(SoundManagerTest, ACompressorForAMissingCategoryIsReleasedAndForgotten)
{
    CSoundManager* pSound = Start();
    const int iBefore = pSound->GetSystem()->GetDspCount();
    pSound->CreateCompressor("no such category", -10.0f, 50.0f, 100.0f, 3.0f, true);
    EXPECT_EQ(Impl()->GetCompressorCount(), 0);
    EXPECT_EQ(Impl()->GetCurrentCompressor(), nullptr);
    EXPECT_EQ(pSound->GetSystem()->GetDspCount(), iBefore);
    // The second way to fail: "voices" exists, so here it is the unit itself that cannot be made,
    // and again nothing may stay in the list.
    FmodTestAccess::FailDspCreation(true);
    pSound->CreateCompressor("voices", -10.0f, 50.0f, 100.0f, 3.0f, false);
    EXPECT_EQ(Impl()->GetCompressorCount(), 0);
}

TEST_F(SoundManagerTest, BanksAreLoadedAsStreamsOrSamplesServeEventsAndUnload)
{
    CSoundManager* pSound = Start();
    pSound->LoadSoundBank("Sound/sound_bank.fsb", 0);
    pSound->LoadSoundBank("Sound/streamed_missing.fsb", 4);
    EXPECT_EQ(Impl()->GetSoundBankCount(), 1) << "a bank that cannot be made is not remembered";
    EXPECT_EQ(pSound->GetSystem()->GetSoundCount(), 1);
    // Served by the preloaded bank even when its file is gone.
    std::filesystem::remove(m_spData->Folder() / "Sound/sound_bank.fsb");
    pSound->PlayEvent("planes/shot", 1.0f, 0.0f);
    // Just enough time to have the event started, while nearly all of its 0.5 s is still left for
    // the checks below.
    Step(0.0001f);
    ASSERT_EQ(Sounding("planes/shot").size(), 1u);
    // The length comes from the bank text the fixture wrote, so it shows that the event got the
    // bank's sound.
    EXPECT_FLOAT_EQ(static_cast<float>(Sounding("planes/shot")[0].m_fLength), 0.5f);
    // Unloaded while "planes/shot" still sounds: an event that uses the bank does not keep its
    // sound alive.
    pSound->UnloadSoundBanks();
    EXPECT_EQ(Impl()->GetSoundBankCount(), 0);
    EXPECT_EQ(pSound->GetSystem()->GetSoundCount(), 0);
}

TEST_F(SoundManagerTest, ASecondProjectIsReportedAndADamagedOneReachesTheLog)
{
    CSoundManager* pSound = Start();
    CReportCapture reports;
    pSound->LoadProject("Sound/Test.fev");
    EXPECT_TRUE(reports.Contains("multiple projects not supported by this wrapper jet"));
    EXPECT_NE(pSound->GetProject(), nullptr);

    // The fault is on the third line, after the header and the group, which is the 3 expected in
    // the log message. The value is text where a number belongs.
    WriteText("Sound/Broken.fev", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent e length=fast\n");
    // The first project has to go, or this load would be turned down as a second project, as
    // above.
    pSound->UnloadProject();
    reports.Clear();
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    pSound->LoadProject("Sound/Broken.fev");
    // Capturing ends before the first expectation, since failure messages are written to the same
    // output and would be swallowed.
    const std::string sRunLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(pSound->GetProject(), nullptr);
    EXPECT_TRUE(reports.Contains("[HALT] no project no fun..."));
    // The run log names the file, the line, the element and the value, and what is done instead.
    EXPECT_EQ(sRunLog, "[skarrow] bad input: Sound/Broken.fev:3: event \"e\": length=\"fast\" must be a number from 0 "
                       "to 3600; the file is not read\n"
                       "[skarrow] bad input: Sound/Broken.fev: the sound project could not be loaded; no sound plays\n");
    // With no project loaded, playing and updating only have to return; nothing is checked after
    // them.
    pSound->PlayEvent("hits/small", 1.0f, 0.0f);
    Step(0.1f);
}

TEST_F(SoundManagerTest, ALongSummaryOfTheEventsStartedGoesOnOverMoreRunLogLinesAtTheQuit)
{
    // Sixty events of long names: their summary is far longer than a run log line holds.
    std::string sProject = "SKARROW-SOUND-PROJECT 1\nproject Many\ngroup \"long group of events\"\n";
    std::vector<std::string> vEvents;
    for (int i = 0; i < 60; ++i)
    {
        vEvents.push_back("an event with a rather long name " + std::to_string(i));
        sProject += "event \"" + vEvents.back() + "\" length=1\n";
    }
    WriteText("Sound/Many.fev", sProject);
    CSoundManager* pSound = Start(false);
    pSound->LoadProject("Sound/Many.fev");
    // The total of 61 expected below counts from here, so the records are cleared just before the
    // play calls.
    FmodTestAccess::ClearRecords();
    for (const std::string& sEvent : vEvents)
        pSound->PlayEvent(("long group of events/" + sEvent).c_str(), 1.0f, 0.0f);
    // Plays the last event a second time: 60 + 1 makes the total of 61, and this name alone is
    // listed with "x 2".
    pSound->PlayEvent(("long group of events/" + vEvents.back()).c_str(), 1.0f, 0.0f);

    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    GetOrvexEngine()->GetQuitRequestedFunctors().Fire(ORVEX_QUIT_IMMEDIATE);
    // A second quit request must add nothing, or the joined lines would no longer equal a single
    // summary.
    GetOrvexEngine()->GetQuitRequestedFunctors().Fire(ORVEX_QUIT_IMMEDIATE);
    const std::string sRunLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);

    // Whole lines, the first the summary's start, the others its continuation; each event once,
    // with its count, and the summary said once.
    std::vector<std::string> vLines;
    for (size_t uAt = 0; uAt < sRunLog.size();)
    {
        const size_t uEnd = sRunLog.find('\n', uAt);
        // Ends the test if the last line is cut off. Going on would be worse: npos + 1 wraps to 0
        // and the loop would start again from the top without end.
        ASSERT_NE(uEnd, std::string::npos) << sRunLog;
        vLines.push_back(sRunLog.substr(uAt, uEnd - uAt));
        uAt = uEnd + 1;
    }
    // An entry such as "long group of events/an event with a rather long name 10 x 1, " has 62
    // characters, so sixty make about 3700. At under 1000 a line that needs more than three lines.
    ASSERT_GE(vLines.size(), 3u) << sRunLog;
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    EXPECT_EQ(vLines[0].rfind("[skarrow] sound: 61 events started: long group of events/" + vEvents[0] + " x 1, ", 0), 0u)
        << sRunLog;
    std::string sJoined;
    for (size_t i = 0; i < vLines.size(); ++i)
    {
        EXPECT_LT(vLines[i].size(), 1000u) << vLines[i];
        const std::string sPrefix = i == 0 ? "[skarrow] " : "[skarrow] sound: events started, continued: long group of events/";
        // The prefix of a continued line includes the group's name, so a line that began in the
        // middle of an event would fail here.
        ASSERT_EQ(vLines[i].rfind(sPrefix, 0), 0u) << vLines[i];
        // The 21 characters kept from a continued line's prefix are "long group of events/", which
        // belong to its first event. The ", " is put back because the break between two lines
        // takes its place.
        sJoined += (i == 0 ? "" : ", ") + vLines[i].substr(i == 0 ? sPrefix.size() : sPrefix.size() - 21);
    }
    EXPECT_EQ(sJoined, CSoundManagerImpl::SummariseStartedEvents()) << "cut only between events";
    EXPECT_NE(sJoined.find("long group of events/" + vEvents.back() + " x 2"), std::string::npos) << sRunLog;
}

TEST_F(SoundManagerTest, UnloadingTheProjectClearsTheTablesAndDeletesTheMusic)
{
    CSoundManager* pSound = Start();
    pSound->SetEventPlayLimit("hits/loop", 10);
    // From here each table gets something for the unload to clear: a limited event, a timed one,
    // the music and a sound object of the test's own.
    pSound->PlayEvent("hits/loop", 1.0f, 0.0f);
    pSound->PlayEvent("hits/small", 1.0f, 3.0f);
    pSound->PlayMusic("music/theme_a", 1.0f, 1.0f);
    std::unique_ptr<ISoundObject> spObject(pSound->CreateSoundObject("hits/loop", false, false));
    ASSERT_TRUE(spObject);
    spObject->Play();
    // One is the object made above, the other belongs to the music; the two fire-and-forget events
    // are held in tables of their own.
    EXPECT_EQ(Impl()->GetActiveSoundObjectCount(), 2);

    pSound->UnloadProject();
    EXPECT_EQ(pSound->GetProject(), nullptr);
    EXPECT_EQ(Impl()->GetActiveSoundObjectCount(), 0);
    EXPECT_EQ(Impl()->GetPlayingEventCount(), 0);
    EXPECT_EQ(Impl()->GetTimedEventCount(), 0);
    // The limit itself outlives the project and only its count returns to 0. Otherwise the stopped
    // events would go on taking places from the next project's.
    EXPECT_EQ(Impl()->GetPlayLimit("hits/loop")->m_iCurrent, 0);
    EXPECT_EQ(Impl()->GetCurrentMusic(), nullptr);
    EXPECT_TRUE(FmodTestAccess::GetInstances().empty());
    // The object kept its (now invalid) event and is not updated any more.
    EXPECT_FALSE(spObject->IsPlaying());
    // The test still owns the object and deletes it after the unload, so its calls must cope with
    // an event that is gone and answer false.
    EXPECT_FALSE(spObject->Play());
}

TEST_F(SoundManagerTest, ReverbPresetAndEventGroupsGoThroughTheProject)
{
    CSoundManager* pSound = Start();
    pSound->SetReverbPreset("reverb1");
    FMOD_REVERB_PROPERTIES properties{};
    pSound->GetEventSystem()->getReverbAmbientProperties(&properties);
    // 1.5 and -800 are the decay and room values of "reverb1" in the fixture's project text.
    EXPECT_FLOAT_EQ(properties.fDecayTime, 1.5f);
    EXPECT_FLOAT_EQ(properties.fRoom, -800.0f);
    // An unknown preset changes nothing, so the decay time of the one before it stays.
    pSound->SetReverbPreset("no such preset");
    pSound->GetEventSystem()->getReverbAmbientProperties(&properties);
    EXPECT_FLOAT_EQ(properties.fDecayTime, 1.5f);

    pSound->LoadEventGroup("planes");
    std::filesystem::remove(m_spData->Folder() / "Sound/sound_bank.fsb");
    std::unique_ptr<ISoundObject> spShot(pSound->CreateSoundObject("planes/shot", false, false));
    EXPECT_TRUE(spShot) << "the group's bank was read when the group was loaded";
    // Gives up the object before the group is freed, so no sound object still holds an event of
    // that group.
    spShot.reset();
    pSound->FreeEventGroup("planes");
    EXPECT_EQ(pSound->CreateSoundObject("planes/shot", false, false), nullptr) << "freed, and its file is gone";
}

TEST_F(SoundManagerTest, TheLogoProjectLoadsBesideTheMissionProject)
{
    CSoundManager* pSound = Start();
    WriteText("Sound/Logo.fev", "SKARROW-SOUND-PROJECT 1\ngroup logo\nevent press length=1\n");
    pSound->LoadEventFile("Sound/Logo.fev");
    ASSERT_NE(Impl()->GetEventFile(), nullptr);
    FMOD::Event* pEvent = nullptr;
    ASSERT_EQ(Impl()->GetEventFile()->getEvent("logo/press", FMOD_EVENT_DEFAULT, &pEvent), FMOD_OK);
    // Started so that the unload has a sounding event to end. It lasts 1 s and the clock is not
    // moved again, so it cannot have run out by itself.
    pEvent->start();
    pSound->UnloadEventFile();
    EXPECT_EQ(Impl()->GetEventFile(), nullptr);
    EXPECT_TRUE(Sounding("logo/press").empty());
}
