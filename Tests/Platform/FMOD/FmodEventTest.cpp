// Events of the stand-in on the sound clock: how long they sound, how they end and tell it,
// how many play at once, how categories reach them, loading, programmer sounds, listeners and
// the Doppler shift, and what a released project leaves behind.
#include "Tests/Platform/FMOD/FmodTestSupport.h"

#include "Platform/FMOD/FmodDsp.h"
#include "Platform/FMOD/FmodEventCategory.h"
#include "Platform/FMOD/FmodMemory.h"
#include "Platform/FMOD/FmodSound.h"

#include <vector>

using namespace FmodTest;

namespace
{
// Records what each callback was told.
struct SCallbackLog
{
    // Kept in the order of the calls, so a test can compare the whole sequence, not just which
    // types came.
    std::vector<FMOD_EVENT_CALLBACKTYPE> m_vTypes;
    // The sound given to an event that asks for one. It is only passed on here; the test that
    // created it sets it before the start.
    FMOD::Sound* m_pToHandOver = nullptr;
    std::vector<FMOD::Sound*> m_vReleased;
};

// Works on the log given to setCallback as user data, so that log has to live as long as the event
// may still call. The meaning of pParam2 depends on the type: on SOUNDDEF_CREATE it points to the
// place where the sound is to be written, on SOUNDDEF_RELEASE it is the sound itself.
FMOD_RESULT RecordCallback(FMOD::Event*, FMOD_EVENT_CALLBACKTYPE eType, void*, void* pParam2, void* pUserData)
{
    SCallbackLog* pLog = static_cast<SCallbackLog*>(pUserData);
    pLog->m_vTypes.push_back(eType);
    if (eType == FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_CREATE)
        *static_cast<FMOD::Sound**>(pParam2) = pLog->m_pToHandOver;
    if (eType == FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_RELEASE)
        pLog->m_vReleased.push_back(static_cast<FMOD::Sound*>(pParam2));
    return FMOD_OK;
}

class FmodEventTest : public CFmodTest
{
protected:
    // The base class goes first, since the project is loaded into the system it sets up. A failed
    // assertion here keeps the test body from running, so the tests may use m_pProject unchecked.
    void SetUp() override
    {
        CFmodTest::SetUp();
        m_pProject = LoadSample();
        ASSERT_NE(m_pProject, nullptr);
    }

    // Googletest's ASSERT macros return nothing and so cannot stand in a function with a result. A
    // failure is therefore recorded with the path, and the caller gets whatever is in pEvent,
    // which starts as null.
    FMOD::Event* Get(const char* szPath, FMOD_EVENT_MODE uMode = FMOD_EVENT_DEFAULT)
    {
        FMOD::Event* pEvent = nullptr;
        EXPECT_EQ(m_pProject->getEvent(szPath, uMode, &pEvent), FMOD_OK) << szPath;
        return pEvent;
    }

    // Asks the event system and not the project, by a path that may leave out the leading
    // "master".
    FMOD::EventCategory* Category(const char* szPath)
    {
        FMOD::EventCategory* pCategory = nullptr;
        EXPECT_EQ(m_pEventSystem->getCategory(szPath, &pCategory), FMOD_OK) << szPath;
        return pCategory;
    }

    // Becomes null in the test that releases the project itself.
    FMOD::EventProject* m_pProject = nullptr;
};
} // namespace

TEST_F(FmodEventTest, EventSoundsForItsLengthAndTellsItsEndAtTheUpdate)
{
    FMOD::Event* pEvent = Get("ui/click");
    SCallbackLog log;
    pEvent->setCallback(RecordCallback, &log);
    EXPECT_EQ(State(pEvent), FMOD_EVENT_STATE_READY);
    ASSERT_EQ(pEvent->start(), FMOD_OK);
    EXPECT_EQ(State(pEvent), FMOD_EVENT_STATE_PLAYING | FMOD_EVENT_STATE_CHANNELSACTIVE);
    // After 0.4 s the event still sounds and after 0.5 s in all it has ended, so its length lies
    // between the two. The empty log shows that nothing is told early.
    Pass(0.4);
    EXPECT_EQ(State(pEvent), FMOD_EVENT_STATE_PLAYING | FMOD_EVENT_STATE_CHANNELSACTIVE);
    EXPECT_TRUE(log.m_vTypes.empty());
    Pass(0.1);
    EXPECT_EQ(State(pEvent), FMOD_EVENT_STATE_READY);
    EXPECT_EQ(log.m_vTypes, std::vector<FMOD_EVENT_CALLBACKTYPE>{FMOD_EVENT_CALLBACKTYPE_EVENTFINISHED});
}

TEST_F(FmodEventTest, ImmediateStopEndsAtOnceAndFadeOutRunsItsTime)
{
    FMOD::Event* pEvent = Get("planes/engine");
    SCallbackLog log;
    pEvent->setCallback(RecordCallback, &log);
    pEvent->start();
    Pass(10.0);
    EXPECT_EQ(State(pEvent), FMOD_EVENT_STATE_PLAYING | FMOD_EVENT_STATE_CHANNELSACTIVE) << "a loop plays on";
    // Without the immediate flag the event leaves the playing state at once, but its channels stay
    // active while it fades: still at 0.3 s, no longer at 0.6 s. The end is told once for the
    // whole course.
    pEvent->stop(false);
    EXPECT_EQ(State(pEvent), FMOD_EVENT_STATE_CHANNELSACTIVE);
    Pass(0.3);
    EXPECT_EQ(State(pEvent), FMOD_EVENT_STATE_CHANNELSACTIVE);
    Pass(0.3);
    EXPECT_EQ(State(pEvent), FMOD_EVENT_STATE_READY);
    EXPECT_EQ(log.m_vTypes.size(), 1u);

    pEvent->start();
    pEvent->stop(true);
    EXPECT_EQ(State(pEvent), FMOD_EVENT_STATE_READY);
    EXPECT_EQ(log.m_vTypes.size(), 1u) << "told at the next update, not from within stop";
    // An update with no time passing, which is enough to deliver the end that the immediate stop
    // left waiting.
    Pass(0.0);
    EXPECT_EQ(log.m_vTypes.size(), 2u);
}

TEST_F(FmodEventTest, KeyOffEndsALoopThroughItsFadeOutOnlyOnASustainParameter)
{
    FMOD::Event* pEvent = Get("planes/engine");
    pEvent->start();
    FMOD::EventParameter* pThrottle = nullptr;
    ASSERT_EQ(pEvent->getParameter("throttle", &pThrottle), FMOD_OK);
    // "throttle" has no sustain point to let go of, so the call is refused and the loop plays on.
    EXPECT_EQ(pThrottle->keyOff(), FMOD_ERR_INVALID_PARAM);
    float fValue = 0.0f;
    pThrottle->setValue(7.0f);
    pThrottle->getValue(&fValue);
    EXPECT_FLOAT_EQ(fValue, 1.0f) << "clamped to the range";
    FMOD::EventParameter* pRelease = nullptr;
    ASSERT_EQ(pEvent->getParameter("release", &pRelease), FMOD_OK);
    EXPECT_EQ(pRelease->keyOff(), FMOD_OK);
    // The same state as after stop(false): no longer playing, channels still active for the
    // fade-out.
    EXPECT_EQ(State(pEvent), FMOD_EVENT_STATE_CHANNELSACTIVE);
    FMOD::EventParameter* pMissing = nullptr;
    EXPECT_EQ(pEvent->getParameter("rpm", &pMissing), FMOD_ERR_EVENT_NOTFOUND);
}

TEST_F(FmodEventTest, AnEventThatMayNotStealRefusesBeyondItsPlaybacks)
{
    // An instance that was taken but not started is idle: the next getEvent may take it.
    Get("ui/click")->start();
    // The first instance is already playing, so this takes a second one. With both busy, the third
    // request has nothing left.
    Get("ui/click")->start();
    FMOD::Event* pThird = nullptr;
    EXPECT_EQ(m_pProject->getEvent("ui/click", FMOD_EVENT_DEFAULT, &pThird), FMOD_ERR_EVENT_FAILED);
    // A refused request leaves the caller's pointer at null.
    EXPECT_EQ(pThird, nullptr);
    Pass(0.5);
    EXPECT_EQ(m_pProject->getEvent("ui/click", FMOD_EVENT_DEFAULT, &pThird), FMOD_OK) << "an ended instance is taken again";
}

TEST_F(FmodEventTest, StealingTakesTheOldestAndItsHandleGoesInvalid)
{
    FMOD::Event* pOld = Get("ui/beep");
    pOld->start();
    // Puts time between the two starts, so that there is a clear oldest instance.
    Pass(0.1);
    FMOD::Event* pYounger = Get("ui/beep");
    pYounger->start();
    // The theft happens in getEvent itself: the old handle is invalid before the new event has
    // been started.
    FMOD::Event* pNew = Get("ui/beep");
    ASSERT_NE(pNew, nullptr);
    FMOD_EVENT_STATE uState = 0;
    EXPECT_EQ(pOld->getState(&uState), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(pOld->setVolume(0.5f), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(State(pYounger), FMOD_EVENT_STATE_PLAYING | FMOD_EVENT_STATE_CHANNELSACTIVE);
    const std::vector<SFmodRecord> vRecords = FmodTestAccess::GetRecords();
    ASSERT_FALSE(vRecords.empty());
    EXPECT_EQ(vRecords.back().m_eKind, SFmodRecord::KIND_STOLEN);
    // The serial can still be read from a handle that has gone invalid, which lets the record be
    // matched to the event that lost its instance.
    EXPECT_EQ(vRecords.back().m_uSerial, pOld->GetSerial());
}

TEST_F(FmodEventTest, CategoriesScaleVolumeAndMuteAndPauseEverythingBelowThem)
{
    FMOD::Event* pEngine = Get("planes/engine");
    pEngine->setVolume(0.8f);
    pEngine->start();
    Category("master")->setVolume(0.5f);
    // The views are taken again after each change, as a list already returned does not follow what
    // happens later.
    std::vector<FmodTestAccess::SInstanceView> vViews = FmodTestAccess::GetSounding("planes/engine");
    ASSERT_EQ(vViews.size(), 1u);
    // 0.8 x planes 1 x sound effects 0.5 (from the project) x master 0.5
    EXPECT_FLOAT_EQ(vViews[0].m_fEffectiveVolume, 0.2f);

    Category("sound effects")->setMute(true);
    vViews = FmodTestAccess::GetSounding("planes/engine");
    // The mute comes from the category above, so only the effective values change. The event's own
    // flag stays false, and lifting the category's mute needs no repair on the event.
    EXPECT_TRUE(vViews[0].m_bEffectivelyMuted);
    EXPECT_FALSE(vViews[0].m_bMute);
    EXPECT_FLOAT_EQ(vViews[0].m_fEffectiveVolume, 0.0f);
    Category("sound effects")->setMute(false);

    FMOD::Event* pFlyby = Get("planes/flyby");
    pFlyby->start();
    Category("sound effects")->setPaused(true);
    Pass(5.0);
    EXPECT_EQ(State(pFlyby), FMOD_EVENT_STATE_PLAYING | FMOD_EVENT_STATE_CHANNELSACTIVE) << "paused above: no time passes";
    Category("sound effects")->setPaused(false);
    // Pitch counts in octaves here, so 1.0 doubles the speed. The 2 s event is at 1.8 s after the
    // 0.9 s below and reaches its end with the next 0.1 s. The 5 s spent paused did not count.
    Category("sound effects/planes")->setPitch(1.0f);
    Pass(0.9);
    EXPECT_EQ(State(pFlyby), FMOD_EVENT_STATE_PLAYING | FMOD_EVENT_STATE_CHANNELSACTIVE);
    Pass(0.1);
    EXPECT_EQ(State(pFlyby), FMOD_EVENT_STATE_READY) << "an octave up plays 2 s in 1 s";

    FMOD::EventCategory* pMissing = nullptr;
    EXPECT_EQ(m_pEventSystem->getCategory("sound effects/tanks", &pMissing), FMOD_ERR_EVENT_NOTFOUND);
}

TEST_F(FmodEventTest, NonBlockingEventsLoadTheirBankAtTheNextUpdateAndStartThen)
{
    FMOD::Event* pShot = Get("planes/shot", FMOD_EVENT_NONBLOCKING);
    EXPECT_EQ(State(pShot), FMOD_EVENT_STATE_LOADING);
    // Accepted while the bank is still to be loaded: the start is remembered and takes effect in
    // the update that loads it.
    pShot->start();
    EXPECT_EQ(State(pShot), FMOD_EVENT_STATE_LOADING);
    Pass(0.0);
    EXPECT_EQ(State(pShot), FMOD_EVENT_STATE_PLAYING | FMOD_EVENT_STATE_CHANNELSACTIVE);
    Pass(0.25);
    EXPECT_EQ(State(pShot), FMOD_EVENT_STATE_READY) << "the bank sound's length";
}

TEST_F(FmodEventTest, AMissingBankFailsABlockingEventAndErrsANonBlockingOne)
{
    // The project is already loaded, so only the bank is missing: it is not read before an event
    // needs it.
    std::filesystem::remove(m_Folder / "effects.fsb");
    FMOD::Event* pShot = nullptr;
    EXPECT_EQ(m_pProject->getEvent("planes/shot", FMOD_EVENT_DEFAULT, &pShot), FMOD_ERR_FILE_NOTFOUND);
    // The same missing file, but the request succeeds because loading is put off. The failure
    // appears only at the update, as the error state, and a later start answers with the reason.
    ASSERT_EQ(m_pProject->getEvent("planes/shot", FMOD_EVENT_NONBLOCKING, &pShot), FMOD_OK);
    pShot->start();
    Pass(0.0);
    EXPECT_EQ(State(pShot), FMOD_EVENT_STATE_ERROR);
    EXPECT_EQ(pShot->start(), FMOD_ERR_FILE_NOTFOUND);
}

TEST_F(FmodEventTest, APreloadedBankServesEventsAndGoesWithItsSound)
{
    FMOD::Sound* pBank = nullptr;
    ASSERT_EQ(m_pSystem->createSound(Path("effects.fsb").c_str(), FMOD_CREATECOMPRESSEDSAMPLE, nullptr, &pBank), FMOD_OK);
    ASSERT_EQ(m_pEventSystem->preloadFSB(Path("effects.fsb").c_str(), 0, pBank), FMOD_OK);
    // With the file gone, the event can only be served from the bank held in memory.
    std::filesystem::remove(m_Folder / "effects.fsb");
    FMOD::Event* pShot = Get("planes/shot", FMOD_EVENT_NONBLOCKING);
    EXPECT_EQ(State(pShot), FMOD_EVENT_STATE_READY) << "nothing to load";
    // Releasing the sound also ends the preload. The next request goes to the disk and finds no
    // file, and unloadFSB has no entry left to remove.
    pBank->release();
    FMOD::Event* pAgain = nullptr;
    EXPECT_EQ(m_pProject->getEvent("planes/shot", FMOD_EVENT_DEFAULT, &pAgain), FMOD_ERR_FILE_NOTFOUND);
    EXPECT_EQ(m_pEventSystem->unloadFSB(Path("effects.fsb").c_str(), 0), FMOD_ERR_EVENT_NOTFOUND);
}

TEST_F(FmodEventTest, ProgrammerSoundIsAskedForAtStartAndGivenBackAfterTheEnd)
{
    FMOD::Sound* pLine = nullptr;
    ASSERT_EQ(m_pSystem->createSound(FixturePath("mono8.wav").c_str(), FMOD_NONBLOCKING, nullptr, &pLine), FMOD_OK);
    SCallbackLog log;
    // Has to be set before the start, because the event asks for its sound from within start(), as
    // the log shows before any update.
    log.m_pToHandOver = pLine;
    FMOD::Event* pVoice = Get("voices/voice");
    pVoice->setCallback(RecordCallback, &log);
    ASSERT_EQ(pVoice->start(), FMOD_OK);
    EXPECT_EQ(log.m_vTypes, std::vector<FMOD_EVENT_CALLBACKTYPE>{FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_CREATE});
    FMOD_EVENT_INFO info{};
    pVoice->getInfo(nullptr, nullptr, &info);
    EXPECT_FLOAT_EQ(info.fLengthMs, 500.0f) << "the wave file's length";
    Pass(0.5);
    // The sound comes back only after the end has been told, so it must stay alive until the
    // release callback and not just until the finish.
    EXPECT_EQ(log.m_vTypes, (std::vector<FMOD_EVENT_CALLBACKTYPE>{FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_CREATE,
                                                                  FMOD_EVENT_CALLBACKTYPE_EVENTFINISHED,
                                                                  FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_RELEASE}));
    // The very pointer that was handed over, given back once.
    EXPECT_EQ(log.m_vReleased, std::vector<FMOD::Sound*>{pLine});
}

TEST_F(FmodEventTest, AReleasedEventEndsAtOnceFreesItsInstanceAndItsHandleGoesInvalid)
{
    FMOD::Event* pEvent = Get("planes/engine");
    SCallbackLog log;
    pEvent->setCallback(RecordCallback, &log);
    pEvent->start();
    // Unlike stop(true), which leaves the end to be told at the next update, a release drops it
    // for good. The second below gives a late call the chance to show itself.
    ASSERT_EQ(pEvent->release(), FMOD_OK);
    EXPECT_TRUE(FmodTestAccess::GetSounding("planes/engine").empty()) << "a loop ends with its release";
    EXPECT_EQ(pEvent->start(), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(pEvent->release(), FMOD_ERR_INVALID_HANDLE);
    Pass(1.0);
    EXPECT_TRUE(log.m_vTypes.empty()) << "nobody is told of the end";
    // The instance serves the next getEvent.
    FMOD::Event* pNext = Get("planes/engine");
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(pNext->start(), FMOD_OK);

    // A programmer-sound event keeps its handle: its sound would not be handed back.
    FMOD::Event* pVoice = Get("voices/voice");
    EXPECT_EQ(pVoice->release(), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(State(pVoice), FMOD_EVENT_STATE_READY);
}

TEST_F(FmodEventTest, AReleasedProjectLeavesHandlesThatAnswerInvalidAndCallsNoOne)
{
    FMOD::Event* pEvent = Get("ui/click");
    SCallbackLog log;
    pEvent->setCallback(RecordCallback, &log);
    pEvent->start();
    ASSERT_EQ(m_pProject->release(), FMOD_OK);
    // The handle is dead after the release, so nothing may go through this member any more.
    m_pProject = nullptr;
    EXPECT_EQ(pEvent->start(), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(pEvent->setCallback(nullptr, nullptr), FMOD_ERR_INVALID_HANDLE);
    // Longer than the click sounds, so an end still waiting to be told would reach the log here.
    Pass(1.0);
    EXPECT_TRUE(log.m_vTypes.empty());
    // The instances are gone, yet pEvent could still be asked above: handles outlive the project
    // they came from, so that a late call gets an error.
    EXPECT_TRUE(FmodTestAccess::GetInstances().empty());
}

TEST_F(FmodEventTest, ListenerAndVelocitiesGiveTheDopplerShiftAndDistanceTheAttenuation)
{
    FMOD::Event* pFlyby = Get("planes/flyby");
    const FMOD_VECTOR position{100.0f, 0.0f, 0.0f};
    // The event is at x = 100 and moves toward lower x, that is, toward the listener at the
    // origin, so the shift must raise the pitch: 340 / 306 is about 1.11.
    const FMOD_VECTOR towardListener{-34.0f, 0.0f, 0.0f};
    ASSERT_EQ(pFlyby->set3DAttributes(&position, &towardListener), FMOD_OK);
    pFlyby->start();
    std::vector<FmodTestAccess::SInstanceView> vViews = FmodTestAccess::GetSounding("planes/flyby");
    ASSERT_EQ(vViews.size(), 1u);
    // 340 / (340 - 34)
    EXPECT_NEAR(vViews[0].m_fDopplerFactor, 340.0f / 306.0f, 1e-5f);
    // Minimum distance 1: 1 / (1 + 99)
    EXPECT_NEAR(vViews[0].m_fAttenuation, 0.01f, 1e-6f);

    m_pSystem->set3DSettings(0.0f, 1.0f, 1.0f);
    vViews = FmodTestAccess::GetSounding("planes/flyby");
    EXPECT_FLOAT_EQ(vViews[0].m_fDopplerFactor, 1.0f) << "a Doppler scale of 0 switches the shift off";

    // An event that is not a 3D one refuses a position instead of ignoring it.
    EXPECT_EQ(Get("ui/click")->set3DAttributes(&position, nullptr), FMOD_ERR_NEEDS3D);
    const FMOD_VECTOR forward{1.0f, 0.0f, 0.0f};
    EXPECT_EQ(m_pEventSystem->set3DListenerAttributes(1, &position, nullptr, &forward, nullptr), FMOD_ERR_INVALID_PARAM)
        << "one listener until more are asked for";
    ASSERT_EQ(m_pSystem->set3DNumListeners(2), FMOD_OK);
    EXPECT_EQ(m_pEventSystem->set3DListenerAttributes(1, &position, nullptr, &forward, nullptr), FMOD_OK);
    vViews = FmodTestAccess::GetSounding("planes/flyby");
    // The second listener stands exactly at the event's position. The first one alone would still
    // give 0.01, so the loudest result counts, not a mean.
    EXPECT_FLOAT_EQ(vViews[0].m_fAttenuation, 1.0f) << "the nearest listener hears it";
}

// Found by SoundProjectFuzz: a category declared as "master/master/x" was made under one key
// and looked up under another, so the category the project declared could not be had.
TEST_F(FmodEventTest, CategoryNamedThroughMasterTwiceIsFoundAsDeclared)
{
    // The category is declared with "master" twice and the event names it with "master" once; both
    // must lead to the same one, or the event would be tied to a category without the declared
    // volume.
    Write("twice.fev", "SKARROW-SOUND-PROJECT 1\ncategory \"master/master/menu sounds\" volume=0.75\n"
                       "group g\nevent e length=1 category=\"master/menu sounds\"\n");
    FMOD::EventProject* pProject = nullptr;
    ASSERT_EQ(m_pEventSystem->load(Path("twice.fev").c_str(), nullptr, &pProject), FMOD_OK);
    // The volume of 0.75 is the mark of the declared category: one newly made under another
    // spelling would not carry it.
    for (const char* szPath : {"master/master/menu sounds", "master/menu sounds", "menu sounds"})
    {
        FMOD::EventCategory* pCategory = nullptr;
        ASSERT_EQ(m_pEventSystem->getCategory(szPath, &pCategory), FMOD_OK) << szPath;
        float fVolume = 0.0f;
        pCategory->getVolume(&fVolume);
        EXPECT_FLOAT_EQ(fVolume, 0.75f) << szPath;
    }
    FMOD::EventCategory* pMaster = nullptr;
    ASSERT_EQ(m_pEventSystem->getCategory("master/master", &pMaster), FMOD_OK);
    // Repeating "master" with nothing after it must lead back to the top category, not to a child
    // of that name.
    EXPECT_EQ(pMaster, Category("master"));
}

TEST_F(FmodEventTest, ReverbPresetsComeFromLoadedProjects)
{
    FMOD_REVERB_PROPERTIES properties{};
    // The preset is known only because SetUp has loaded the sample project.
    ASSERT_EQ(m_pEventSystem->getReverbPreset("reverb1", &properties), FMOD_OK);
    EXPECT_FLOAT_EQ(properties.fDecayTime, 2.5f);
    EXPECT_EQ(m_pEventSystem->getReverbPreset("cave", &properties), FMOD_ERR_EVENT_NOTFOUND);
}

TEST_F(FmodEventTest, EffectUnitsSitOnACategorysChannelGroupUntilReleased)
{
    FMOD::DSP* pCompressor = nullptr;
    ASSERT_EQ(m_pSystem->createDSPByType(FMOD_DSP_TYPE_COMPRESSOR, &pCompressor), FMOD_OK);
    // A value outside the parameter's range is refused with an error, unlike an event parameter,
    // which clamps it.
    EXPECT_EQ(pCompressor->setParameter(FMOD_DSP_COMPRESSOR_ATTACK, 5.0f), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(pCompressor->setParameter(FMOD_DSP_COMPRESSOR_ATTACK, 20.0f), FMOD_OK);
    FMOD::ChannelGroup* pGroup = nullptr;
    ASSERT_EQ(Category("voices")->getChannelGroup(&pGroup), FMOD_OK);
    pGroup->addDSP(pCompressor);
    bool bActive = false;
    pCompressor->getActive(&bActive);
    EXPECT_TRUE(bActive);
    int iCount = 0;
    pGroup->getNumDSPs(&iCount);
    EXPECT_EQ(iCount, 1);
    // Nobody takes the unit out of the group by hand: its release does so, and the count falls
    // from 1 to 0.
    pCompressor->release();
    pGroup->getNumDSPs(&iCount);
    EXPECT_EQ(iCount, 0);
}

TEST_F(FmodEventTest, FilesAreReadThroughTheProgramsCallbacks)
{
    // Static, because the callbacks are passed as plain function pointers and a lambda converts to
    // one only if it captures nothing. The reset below matters when the test runs more than once
    // in one process.
    static int s_iOpened = 0;
    s_iOpened = 0;
    auto open = [](const char* szName, int, unsigned int* puSize, void** ppHandle, void**) -> FMOD_RESULT {
        ++s_iOpened;
        std::FILE* pFile = std::fopen(szName, "rb");
        if (!pFile)
            return FMOD_ERR_FILE_NOTFOUND;
        // Goes to the end to learn the size, then back, since reading is expected to begin at the
        // first byte.
        std::fseek(pFile, 0, SEEK_END);
        *puSize = static_cast<unsigned int>(std::ftell(pFile));
        std::fseek(pFile, 0, SEEK_SET);
        *ppHandle = pFile;
        return FMOD_OK;
    };
    auto close = [](void* pHandle, void*) -> FMOD_RESULT {
        std::fclose(static_cast<std::FILE*>(pHandle));
        return FMOD_OK;
    };
    auto read = [](void* pHandle, void* pBuffer, unsigned int uSize, unsigned int* puRead, void*) -> FMOD_RESULT {
        *puRead = static_cast<unsigned int>(std::fread(pBuffer, 1, uSize, static_cast<std::FILE*>(pHandle)));
        // A short read counts as success, with the number of bytes in puRead; only a read that
        // yields nothing reports the end of the file.
        return *puRead ? FMOD_OK : FMOD_ERR_FILE_EOF;
    };
    auto seek = [](void* pHandle, unsigned int uPosition, void*) -> FMOD_RESULT {
        return std::fseek(static_cast<std::FILE*>(pHandle), uPosition, SEEK_SET) == 0 ? FMOD_OK : FMOD_ERR_FILE_COULDNOTSEEK;
    };
    // Set after SetUp has loaded the sample, so that load is not counted. The two opens below are
    // the wave file and the project loaded once more.
    ASSERT_EQ(m_pSystem->setFileSystem(open, close, read, seek, 4096), FMOD_OK);
    FMOD::Sound* pSound = nullptr;
    ASSERT_EQ(m_pSystem->createSound(FixturePath("stereo24.wav").c_str(), 0, nullptr, &pSound), FMOD_OK);
    FMOD::EventProject* pProject = nullptr;
    ASSERT_EQ(m_pEventSystem->load(Path("sample.fev").c_str(), nullptr, &pProject), FMOD_OK);
    EXPECT_EQ(s_iOpened, 2);
    EXPECT_EQ(m_pSystem->setFileSystem(open, nullptr, read, seek, 0), FMOD_ERR_INVALID_PARAM) << "all four or none";
}

TEST_F(FmodEventTest, TheMemoryBlockBoundsWhatCanBeLoaded)
{
    // SetUp has already created a system, and the memory block is accepted only while none exists:
    // the second call below, made with a system in place, is refused.
    m_pEventSystem->release();
    m_pEventSystem = nullptr;
    // Static, because the system still lives in this block when the test body returns.
    static unsigned char s_aBlock[96 * 1024];
    ASSERT_EQ(FMOD_Memory_Initialize(s_aBlock, sizeof(s_aBlock), nullptr, nullptr, nullptr), FMOD_OK);
    ASSERT_EQ(FMOD_EventSystem_Create(&m_pEventSystem), FMOD_OK);
    EXPECT_EQ(FMOD_Memory_Initialize(s_aBlock, sizeof(s_aBlock), nullptr, nullptr, nullptr), FMOD_ERR_INITIALIZED);
    ASSERT_EQ(m_pEventSystem->init(64, 0, nullptr), FMOD_OK);
    // The pointer from SetUp belonged to the system released above, so it has to be fetched again.
    m_pEventSystem->getSystemObject(&m_pSystem);
    // Keeps the read-ahead small enough for a stream to fit into what the first sound leaves free.
    m_pSystem->setStreamBufferSize(4096, FMOD_TIMEUNIT_RAWBYTES);
    FMOD::Sound* pSound = nullptr;
    // 17640 bytes of samples fit once beside the system, not twice.
    EXPECT_EQ(m_pSystem->createSound(FixturePath("stereo16.wav").c_str(), 0, nullptr, &pSound), FMOD_OK);
    // The first sound has not been released, although pSound is reused, so its samples still take
    // up their part of the block.
    EXPECT_EQ(m_pSystem->createSound(FixturePath("stereo16.wav").c_str(), 0, nullptr, &pSound), FMOD_ERR_MEMORY);
    EXPECT_EQ(m_pSystem->createSound(FixturePath("stereo16.wav").c_str(), FMOD_CREATESTREAM, nullptr, &pSound), FMOD_OK)
        << "a stream holds only its read-ahead";
    int iCurrent = 0;
    int iMaximum = 0;
    FMOD_Memory_GetStats(&iCurrent, &iMaximum);
    EXPECT_LE(iCurrent, static_cast<int>(sizeof(s_aBlock)));
    // The maximum is the highest use so far, so it cannot lie below the present one.
    EXPECT_GE(iMaximum, iCurrent);
}
