/*
 * Drives the engine call by call through its main update, secondary update and idle frame, and
 * checks what each does with managers, time, paused drawing, volume and quitting. The fixture
 * makes an engine for each test, and the tests move the test clock or set the timer's difference
 * by hand, so the expected steps can be stated as numbers. Results come back from the engine's
 * getters, from small recorders registered as callbacks, and from the recorded draw calls. The
 * frame flags are shared with the engine, so a test that raises an in-progress flag lowers it
 * again. Process ends are recorded instead of carried out, which lets a test go on after an
 * immediate quit.
 */
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/FrameRecordPrinting.h"

#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SimpleCurtain.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"
#include "Platform/Steam/SteamClient.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisTimer.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Win32/ProcessTestAccess.h"
#include "Tests/Support/RecordingCurtain.h"
#include "Tests/Support/ReportCapture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
// Compared as a whole list, so a step that is added, dropped or moved in the engine's update fails
// the test until this list follows.
const std::vector<std::string> UPDATE_ORDER = {
    "IOManager",          "CollisionsManager", "InterfaceManager", "SceneManager", "FunctionCaller",
    "VideoManager",       "InputDeviceManager", "DebugDrawManager", "SoundManager", "TrophySystem",
    "OSManager",          "QuitCheck",          "VolumeFade"};

// The steps of an unpaused tick. The paused case copies this list and appends "Timer", so that
// step must not be added here.
const std::vector<std::string> SECONDARY_ORDER = {
    "SecondaryFunctors", "FunctionCaller", "StartupShutdownCurtain", "IOManager", "InputDeviceManager",
    "OSManager",         "SystemMessagesManager", "SceneManagerCurtain"};

// Keeps every dt a handler was called with.
struct SDtRecorder
{
    // Called through the recorder's address, so the recorder has to outlive the updates that the
    // test runs.
    void OnTick(float fDt) { m_vDts.push_back(fDt); }
    std::vector<float> m_vDts;
};

// A debug primitive that keeps the steps it was aged with.
class CAgeRecorder : public CDebugPrimitive
{
public:
    CAgeRecorder(float fLifetime, std::vector<float>& vAges) : CDebugPrimitive(fLifetime), m_vAges(vAges) {}
    void Age(float fDt) override
    {
        // Notes the step before passing it on, so the test sees the value the primitive was given,
        // whatever the base class does with it.
        m_vAges.push_back(fDt);
        CDebugPrimitive::Age(fDt);
    }

private:
    // A reference to the test's own vector: the test can read the steps without touching the
    // primitive it has handed over. The vector must live as long as the primitive is being aged.
    std::vector<float>& m_vAges;
};

class CEngineFrameTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the engine is created on a prepared fixture.
        CEngineFixture::SetUp();
        m_pEngine = CreateEngine();
    }

    // Secondary updates with the clock advanced by fStep before each, until the start-up and
    // shutdown curtain reaches the state (at most iMaxTicks ticks).
    void TickCurtainUntil(int32_t iState, double fStep = 0.1, int iMaxTicks = 100)
    {
        // The pointer is fetched once and used for the whole loop, so the curtain must already
        // exist when this is called.
        CStartupShutdownCourtain* pCurtain = m_pEngine->GetSceneManager()->GetStartupShutdownCurtain();
        // Ends early when the state is reached. With the defaults it gives up after 100 ticks of
        // 0.1 s, ten seconds of clock time, so a stuck curtain fails the test instead of hanging
        // it.
        for (int i = 0; i < iMaxTicks && pCurtain->GetState() != iState; ++i)
        {
            VisionTestAccess::AdvanceTestClock(fStep);
            m_pEngine->SecondaryUpdate();
        }
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_EQ(pCurtain->GetState(), iState);
    }

    // Hides the start-up curtain as the first scene would.
    void HideStartupCurtain()
    {
        // One tick first, because the first secondary tick makes the curtain that is then told to
        // hide.
        m_pEngine->SecondaryUpdate();
        m_pEngine->GetSceneManager()->GetStartupShutdownCurtain()->Show(false);
        TickCurtainUntil(CStartupShutdownCourtain::STATE_HIDDEN);
    }

    // Set anew in SetUp for each test; this class does not delete it.
    COrvexEngineImpl* m_pEngine = nullptr;
};

TEST_F(CEngineFrameTest, UpdateRunsTheManagersInOrder)
{
    CStepRecorder steps;
    // A result of 0 tells the caller to keep looping; once a quit is done the quit code comes back
    // instead.
    EXPECT_EQ(m_pEngine->Update(), 0);
    EXPECT_EQ(steps.Get(COrvexEngineImpl::STEP_UPDATE), UPDATE_ORDER);
}

TEST_F(CEngineFrameTest, SecondaryUpdateRunsItsStepsInOrderAndKeepsTheTimerCurrentOnlyWhilePaused)
{
    CStepRecorder steps;
    // The count so far is the base, so the checks below hold however often the timer was updated
    // during set-up.
    const unsigned int uTimerUpdates = Vision::GetTimer()->GetUpdateCount();
    m_pEngine->SecondaryUpdate();
    EXPECT_EQ(steps.Get(COrvexEngineImpl::STEP_SECONDARY_UPDATE), SECONDARY_ORDER);
    EXPECT_EQ(Vision::GetTimer()->GetUpdateCount(), uTimerUpdates);

    steps.Clear();
    m_pEngine->Pause();
    m_pEngine->SecondaryUpdate();
    std::vector<std::string> vPaused = SECONDARY_ORDER;
    // A paused tick runs the same steps and then updates the timer last.
    vPaused.push_back("Timer");
    EXPECT_EQ(steps.Get(COrvexEngineImpl::STEP_SECONDARY_UPDATE), vPaused);
    EXPECT_EQ(Vision::GetTimer()->GetUpdateCount(), uTimerUpdates + 1);

    // Not while the main thread renders a frame.
    GetOrvexFrameFlags().m_bFrameInProgress = true;
    m_pEngine->SecondaryUpdate();
    EXPECT_EQ(Vision::GetTimer()->GetUpdateCount(), uTimerUpdates + 1);
    // The flag is shared state. It must be down again before the last case, which expects the
    // timer to be updated.
    GetOrvexFrameFlags().m_bFrameInProgress = false;
    m_pEngine->Unpause();

    // Nor while 3D rendering is on and nothing pauses; but while rendering is off, yes.
    m_pEngine->SetRenderingEnabled(false);
    // Rendering being off is enough by itself: the engine was unpaused just above, yet the count
    // goes from +1 to +2.
    m_pEngine->SecondaryUpdate();
    EXPECT_EQ(Vision::GetTimer()->GetUpdateCount(), uTimerUpdates + 2);
}

// The frames move the scene curtain on in their own time: a curtain fading in over a tenth of a
// second covers after a tenth of a second of frames, though no secondary tick came (a headless
// run's frames may be many between two ticks, and the scene change waits for the curtain).
TEST_F(CEngineFrameTest, TheFramesFadeTheSceneCurtainInTheirOwnTime)
{
    auto* pCurtain = new CSimpleCurtain(0.0f, 0.0f, 0.0f, 1.0f, 0.1f); // the engine's from here on
    m_pEngine->GetSceneManager()->SetCurtain(pCurtain);
    pCurtain->FadeIn();
    int iFrames = 0;
    // The limit of 60 frames, one second of clock time, keeps a curtain that does not move from
    // looping forever.
    for (; iFrames < 60 && pCurtain->GetState() != COverlayCurtain::CURTAIN_COVERING; ++iFrames)
    {
        VisionTestAccess::AdvanceTestClock(1.0 / 60.0);
        EXPECT_EQ(m_pEngine->Update(), 0);
    }
    EXPECT_EQ(pCurtain->GetState(), COverlayCurtain::CURTAIN_COVERING);
    // Six frames of 1/60 s make the 0.1 s fade. The upper limit of eight leaves room for a first
    // frame that adds no time and for rounding.
    EXPECT_GE(iFrames, 6);
    EXPECT_LE(iFrames, 8) << "a tenth of a second of frames, and the first frame's own";
}

// Frames and secondary ticks together move the curtain on by the clock's time once: each by the
// time since either of them last moved it.
TEST_F(CEngineFrameTest, FramesAndSecondaryTicksCountTheCurtainsTimeOnce)
{
    auto* pCurtain = new CRecordingCurtain("scene", nullptr);
    m_pEngine->GetSceneManager()->SetCurtain(pCurtain);
    m_pEngine->Update(); // the first measures from itself
    VisionTestAccess::AdvanceTestClock(0.05);
    m_pEngine->SecondaryUpdate();
    VisionTestAccess::AdvanceTestClock(0.03);
    m_pEngine->Update();
    // The clock has not moved since the frame just before, so this tick must add a step of 0 and
    // not count the 0.03 s again.
    m_pEngine->SecondaryUpdate();
    VisionTestAccess::AdvanceTestClock(0.02);
    m_pEngine->Update();
    const std::vector<float> vSteps = pCurtain->Steps();
    ASSERT_EQ(vSteps.size(), 5u);
    // One entry per call, in order: frame 0, tick 0.05, frame 0.03, tick 0, frame 0.02. They add
    // up to 0.10 s, exactly what the clock was advanced.
    const float afExpected[] = {0.0f, 0.05f, 0.03f, 0.0f, 0.02f};
    for (size_t i = 0; i < vSteps.size(); ++i)
        EXPECT_NEAR(vSteps[i], afExpected[i], 1.5e-3f) << "step " << i;
}

TEST_F(CEngineFrameTest, TheCurtainStandsStillWhileTheSystemOverlayIsOpen)
{
    // The engine deletes the curtain when it is torn down, after this test's locals are gone.
    auto* pCurtain = new CRecordingCurtain("loading", nullptr);
    m_pEngine->GetSceneManager()->SetCurtain(pCurtain);
    SteamAPI_Init();
    // This tick sets the starting point, so the steps after it measure just the clock advances
    // below.
    m_pEngine->SecondaryUpdate();

    ASSERT_TRUE(SteamTestAccess::RaiseOverlay(true));
    VisionTestAccess::AdvanceTestClock(0.1);
    m_pEngine->SecondaryUpdate();
    ASSERT_TRUE(SteamTestAccess::RaiseOverlay(false));
    VisionTestAccess::AdvanceTestClock(0.1);
    m_pEngine->SecondaryUpdate();

    // Read from the end, since the first tick may have left a step as well. The tick under the
    // overlay gives 0 and the one after it gives 0.1, not 0.2: the time spent under the overlay is
    // dropped, not caught up.
    const std::vector<float> vSteps = pCurtain->Steps();
    ASSERT_GE(vSteps.size(), 2u);
    EXPECT_EQ(vSteps[vSteps.size() - 2], 0.0f);
    EXPECT_NEAR(vSteps.back(), 0.1f, 1e-3f);
}

struct STimeStepCase
{
    // Becomes the suffix of the test's name, so it must be unique in its list and hold just
    // letters and digits.
    const char* m_szName;
    bool m_bUseFixedStep;
    float m_fFixedStep;      // s
    // Handed to the timer in every case, also the fixed ones, where it differs from the expected
    // step to show that it is ignored.
    float m_fTimerDifference; // s
    float m_fExpectedDt;      // s
};

class CEngineTimeStepTest : public CEngineFrameTest, public ::testing::WithParamInterface<STimeStepCase>
{
};

// Runs three frames with the same settings and reads the step through a callback in the function
// caller. The total must be three times that step: "Measured" gives 0.05 s a frame and 0.15 s in
// all.
TEST_P(CEngineTimeStepTest, EveryManagerGetsTheFrameStepAndTheTotalTimeSumsIt)
{
    const STimeStepCase& testCase = GetParam();
    SDtRecorder recorder;
    m_pEngine->GetFunctionCaller()->Add(&recorder, &SDtRecorder::OnTick, 0);
    m_pEngine->SetFixedTimeStep(testCase.m_fFixedStep);
    m_pEngine->SetUseFixedTimeStep(testCase.m_bUseFixedStep);
    Vision::GetTimer()->SetTimeDifference(testCase.m_fTimerDifference);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_pEngine->Update(), 0);
    // Fatal, because with an empty list the loop below would check nothing and pass.
    ASSERT_EQ(recorder.m_vDts.size(), 3u);
    for (float fDt : recorder.m_vDts)
        EXPECT_FLOAT_EQ(fDt, testCase.m_fExpectedDt);
    EXPECT_FLOAT_EQ(m_pEngine->GetTotalTime(), 3.0f * testCase.m_fExpectedDt);
}

// A measured step is raised to at least 0.0001 s, so 0.00003 and 0 both become 0.0001. A fixed
// step is taken as it is, even 0, which leaves the total time at 0.
INSTANTIATE_TEST_SUITE_P(
    Steps, CEngineTimeStepTest,
    ::testing::Values(STimeStepCase{"Measured", false, 0.1f, 0.05f, 0.05f},
                      STimeStepCase{"RaisedToTheSmallestStep", false, 0.1f, 0.00003f, 0.0001f},
                      STimeStepCase{"NoTimePassed", false, 0.1f, 0.0f, 0.0001f},
                      STimeStepCase{"Fixed", true, 0.25f, 0.05f, 0.25f},
                      STimeStepCase{"FixedZeroStandsStill", true, 0.0f, 0.05f, 0.0f}),
    [](const ::testing::TestParamInfo<STimeStepCase>& info) { return std::string(info.param.m_szName); });

struct STimeScaleCase
{
    const char* m_szName;
    float m_fScale;
    // What the engine is expected to keep for the scale it was given; it differs from the input
    // where that is negative, infinite or not a number.
    float m_fStored;
    bool m_bSlowMotion;
};

class CEngineTimeScaleTest : public CEngineFrameTest, public ::testing::WithParamInterface<STimeScaleCase>
{
};

TEST_P(CEngineTimeScaleTest, StoresASafeScaleAndKeepsTheUnscaledStepFinite)
{
    const STimeScaleCase& testCase = GetParam();
    // Plants a known real step while the scale is still 1, so the zero-scale cases have an earlier
    // value to fall back on.
    m_pEngine->SetUnscaledTimeStep(0.02f);
    m_pEngine->SetTimeScale(testCase.m_fScale);
    // This also catches a stored NaN, since a NaN compares unequal to everything, the expected 0
    // included.
    EXPECT_EQ(m_pEngine->GetTimeScale(), testCase.m_fStored);
    EXPECT_EQ(Vision::GetTimer()->GetSlowMotion(), testCase.m_bSlowMotion);
    if (testCase.m_bSlowMotion)
    {
        EXPECT_EQ(Vision::GetTimer()->GetSlowMotionTimeScale(), testCase.m_fStored);
    }

    // The timer's difference under this scale is the real time times the scale.
    const float fRealStep = 0.04f;
    // For "Half" this passes 0.04 * 0.5 = 0.02, and dividing by the scale must give 0.04 back. For
    // a stored scale of 0 it passes 0, from which the real step cannot be worked out.
    m_pEngine->SetUnscaledTimeStep(fRealStep * testCase.m_fStored);
    const float fUnscaled = m_pEngine->GetUnscaledTimeStep();
    EXPECT_TRUE(std::isfinite(fUnscaled));
    if (testCase.m_fStored > 0.0f)
    {
        EXPECT_FLOAT_EQ(fUnscaled, fRealStep);
    }
    else
    {
        EXPECT_FLOAT_EQ(fUnscaled, 0.02f); // the last real step stands
    }
}

// Slow motion is expected for each stored scale other than 1. Negative, infinite and NaN inputs
// are all stored as 0, so time stops instead of running on a bad factor.
INSTANTIATE_TEST_SUITE_P(
    Scales, CEngineTimeScaleTest,
    ::testing::Values(STimeScaleCase{"One", 1.0f, 1.0f, false}, STimeScaleCase{"Half", 0.5f, 0.5f, true},
                      STimeScaleCase{"Zero", 0.0f, 0.0f, true}, STimeScaleCase{"Negative", -1.0f, 0.0f, true},
                      STimeScaleCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.0f, true},
                      STimeScaleCase{"Infinite", std::numeric_limits<float>::infinity(), 0.0f, true}),
    [](const ::testing::TestParamInfo<STimeScaleCase>& info) { return std::string(info.param.m_szName); });

TEST_F(CEngineFrameTest, LockedTimeScaleIgnoresChanges)
{
    m_pEngine->SetTimeScale(0.5f);
    m_pEngine->SetTimeScaleLocked(true);
    // Arrives while locked, so 0.5 has to stay.
    m_pEngine->SetTimeScale(2.0f);
    EXPECT_EQ(m_pEngine->GetTimeScale(), 0.5f);
    m_pEngine->SetTimeScaleLocked(false);
    // Shows that the lock is really off, and that returning to 1 also switches the timer's slow
    // motion off.
    m_pEngine->SetTimeScale(1.0f);
    EXPECT_EQ(m_pEngine->GetTimeScale(), 1.0f);
    EXPECT_FALSE(Vision::GetTimer()->GetSlowMotion());
}

TEST_F(CEngineFrameTest, UnscaledStepHasAFloor)
{
    // At a scale of 1 the step itself is tested: 0.00001 s is raised to 0.0001 s, the same floor
    // the measured frame step has.
    m_pEngine->SetUnscaledTimeStep(0.00001f);
    EXPECT_FLOAT_EQ(m_pEngine->GetUnscaledTimeStep(), 0.0001f);
}

TEST_F(CEngineFrameTest, DebugDrawAgesWithTheUnscaledStepWhileTheOthersGetTheScaledOne)
{
    std::vector<float> vAges;
    // The lifetime of 1 s is far longer than the 0.02 s the primitive is aged here, so it cannot
    // run out during the test.
    m_pEngine->GetDebugDrawManager()->AddPrimitive(new CAgeRecorder(1.0f, vAges));
    SDtRecorder recorder;
    m_pEngine->GetFunctionCaller()->Add(&recorder, &SDtRecorder::OnTick, 0);

    m_pEngine->SetTimeScale(0.5f);
    m_pEngine->SetUnscaledTimeStep(0.01f); // 0.02 s of real time under a scale of 0.5
    Vision::GetTimer()->SetTimeDifference(0.01f);
    m_pEngine->Update();
    ASSERT_EQ(vAges.size(), 1u);
    // One frame, two steps: the debug primitive gets 0.01 / 0.5 = 0.02 s, while the function
    // caller gets the scaled 0.01 s. Debug drawings thus last their real time in slow motion.
    EXPECT_FLOAT_EQ(vAges[0], 0.02f);
    EXPECT_FLOAT_EQ(recorder.m_vDts.at(0), 0.01f);
}

TEST_F(CEngineFrameTest, MuteFadesTheMasterVolumeOutAndUnmuteFadesItIn)
{
    CSoundManager* pSound = m_pEngine->GetSoundManager();
    Vision::GetTimer()->SetTimeDifference(0.1f);
    m_pEngine->Mute();
    m_pEngine->Update();
    // A frame of 0.1 s takes 0.2 off the volume, so a full fade lasts 0.5 s, or five such frames.
    EXPECT_FLOAT_EQ(pSound->GetMasterVolume(), 0.8f);
    // Ten more frames would take off 2.0, far more than is left, so the exact 0 afterwards shows
    // that the fade stops at its limit. The same holds for the exact 1 after unmuting.
    for (int i = 0; i < 10; ++i)
        m_pEngine->Update();
    EXPECT_EQ(pSound->GetMasterVolume(), 0.0f);

    m_pEngine->Unmute();
    m_pEngine->Update();
    EXPECT_FLOAT_EQ(pSound->GetMasterVolume(), 0.2f);
    for (int i = 0; i < 10; ++i)
        m_pEngine->Update();
    EXPECT_EQ(pSound->GetMasterVolume(), 1.0f);
}

TEST_F(CEngineFrameTest, SecondaryUpdateMeasuresRealTimeFromItsPreviousTick)
{
    SDtRecorder recorder;
    m_pEngine->GetSecondaryUpdateFunctors().Add(&recorder, &SDtRecorder::OnTick);
    m_pEngine->SecondaryUpdate();
    VisionTestAccess::AdvanceTestClock(0.25);
    m_pEngine->SecondaryUpdate();
    // Slow motion does not touch the secondary clock.
    m_pEngine->SetTimeScale(0.5f);
    VisionTestAccess::AdvanceTestClock(0.01);
    m_pEngine->SecondaryUpdate();
    ASSERT_EQ(recorder.m_vDts.size(), 3u);
    // There is no earlier tick to measure from, so the first step is 0.
    EXPECT_EQ(recorder.m_vDts[0], 0.0f);
    EXPECT_FLOAT_EQ(recorder.m_vDts[1], 0.25f);
    EXPECT_FLOAT_EQ(recorder.m_vDts[2], 0.01f);
}

// Counts the secondary updates that run at the same time.
struct SOverlapProbe
{
    void OnTick(float)
    {
        // Each thread counts itself in and gets its own number, so a second thread inside at the
        // same time would see 2.
        const int iNow = ++m_iInside;
        int iMax = m_iMaxInside.load();
        // Raises the maximum without a lock. When the exchange fails, iMax is reloaded with the
        // current value, so the loop ends once this thread has written its number or another has
        // stored one at least as high.
        while (iNow > iMax && !m_iMaxInside.compare_exchange_weak(iMax, iNow))
        {
        }
        // Stays inside for a while, so that two overlapping updates would really meet here.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        --m_iInside;
        ++m_iCalls;
    }
    std::atomic<int> m_iInside{0};
    std::atomic<int> m_iMaxInside{0};
    std::atomic<int> m_iCalls{0};
};

TEST_F(CEngineFrameTest, SecondaryUpdateNeverRunsOnTwoThreadsAtOnce)
{
    SOverlapProbe probe;
    m_pEngine->GetSecondaryUpdateFunctors().Add(&probe, &SOverlapProbe::OnTick);
    constexpr int ROUNDS = 40;
    std::thread other([this] {
        for (int i = 0; i < ROUNDS; ++i)
            m_pEngine->SecondaryUpdate();
    });
    for (int i = 0; i < ROUNDS; ++i)
        m_pEngine->SecondaryUpdate();
    // Both threads must be done before the counters are read.
    other.join();
    // All 80 calls must have run: a thread that finds an update running has to wait its turn, not
    // skip its tick.
    EXPECT_EQ(probe.m_iCalls.load(), 2 * ROUNDS);
    EXPECT_EQ(probe.m_iMaxInside.load(), 1);
    EXPECT_FALSE(m_pEngine->IsSecondaryUpdateRunning());
}

TEST_F(CEngineFrameTest, IdleFrameDoesNothingOffTheMainThread)
{
    VisHeadlessWindow::Open(VVideoConfig(), 0);
    // The window is closed before the other thread runs, so there is a quit to be noticed, and its
    // idle frame must leave it alone.
    VisionTestAccess::CloseWindow();
    m_pEngine->Pause();
    std::thread other([this] { m_pEngine->IdleFrame(); });
    other.join();
    EXPECT_EQ(m_pEngine->GetQuitCode(), 0);
    EXPECT_TRUE(ExitCodes().empty());

    // On the main thread its quit check sees the closing window and ends the process at once.
    m_pEngine->IdleFrame();
    EXPECT_EQ(m_pEngine->GetQuitCode(), ORVEX_QUIT_IMMEDIATE);
    // One entry with the value 0: the process was ended once, with exit code 0, although the
    // engine's quit code is ORVEX_QUIT_IMMEDIATE.
    EXPECT_EQ(ExitCodes(), std::vector<UINT>{0});
    m_pEngine->Unpause();
}

TEST_F(CEngineFrameTest, PausedImageIsRedrawnAtMostSixtyTimesASecond)
{
    GetOrvexFrameFlags().m_bRenderingAllowed = true;
    CRenderManager* pRenderManager = m_pEngine->GetRenderManager();
    const unsigned int uPresents = Vision::Video.GetPresentCount();
    m_pEngine->Pause();

    // Idle frames every 5 ms: one paused frame per four calls.
    m_pEngine->IdleFrame();
    std::vector<int> vDrawnAt;
    for (int iCall = 1; iCall <= 12; ++iCall)
    {
        VisionTestAccess::AdvanceTestClock(0.005);
        const int iBefore = pRenderManager->GetOverlayRenderCount();
        m_pEngine->IdleFrame();
        if (pRenderManager->GetOverlayRenderCount() != iBefore)
            vDrawnAt.push_back(iCall);
    }
    // Three calls make 15 ms, short of 1/60 s (about 16.7 ms), and the fourth makes 20 ms, so a
    // frame is drawn. The wait then starts again from that frame; if the spare 3.3 ms were carried
    // over, the second frame would come at call 7.
    EXPECT_EQ(vDrawnAt, (std::vector<int>{4, 8, 12}));
    // The base was taken before the first idle frame, so exactly three presents also shows that
    // this first call drew nothing.
    EXPECT_EQ(Vision::Video.GetPresentCount(), uPresents + 3);
    EXPECT_EQ(pRenderManager->GetCurrentScreenIndex(), -1);
    EXPECT_FALSE(GetOrvexFrameFlags().m_bPausedFrameInProgress.load());
    m_pEngine->Unpause();
}

TEST_F(CEngineFrameTest, FirstPausedFrameAfterANormalFrameResolvesTheImage)
{
    GetOrvexFrameFlags().m_bRenderingAllowed = true;
    CRenderManager* pRenderManager = m_pEngine->GetRenderManager();
    m_pEngine->Pause();
    // Starts the redraw interval and draws nothing, which is why the count after the next idle
    // frame is 1.
    m_pEngine->IdleFrame();

    // 20 ms is longer than the redraw interval of 1/60 s, so each such step makes the next idle
    // frame draw.
    VisionTestAccess::AdvanceTestClock(0.02);
    m_pEngine->IdleFrame();
    EXPECT_EQ(pRenderManager->GetOverlayRenderCount(), 1);
    EXPECT_TRUE(pRenderManager->GetLastOverlayResolve());
    EXPECT_TRUE(pRenderManager->GetLastOverlayShowFrozenFrame());
    EXPECT_TRUE(GetOrvexFrameFlags().m_bPausedFrameDrawn.load());

    VisionTestAccess::AdvanceTestClock(0.02);
    m_pEngine->IdleFrame();
    EXPECT_EQ(pRenderManager->GetOverlayRenderCount(), 2);
    // The image was already resolved by the paused frame before and has not changed, so it is
    // reused.
    EXPECT_FALSE(pRenderManager->GetLastOverlayResolve());

    // A normal frame clears the flag; the next paused frame resolves again.
    GetOrvexFrameFlags().m_bPausedFrameDrawn = false;
    VisionTestAccess::AdvanceTestClock(0.02);
    m_pEngine->IdleFrame();
    EXPECT_TRUE(pRenderManager->GetLastOverlayResolve());
    m_pEngine->Unpause();
}

TEST_F(CEngineFrameTest, PausedFrameDrawsTheOverlayLayerOverTheFrozenImage)
{
    VVideoConfig config;
    config.m_iXRes = 800;
    config.m_iYRes = 600;
    VisHeadlessWindow::Open(config, 0);
    // Follows the opening of the window, so that the viewports are built for its 800 by 600 size.
    m_pEngine->GetRenderManager()->RebuildScreenViewports();
    // The first secondary tick makes the start-up curtain, whose black quad covers the screen.
    m_pEngine->SecondaryUpdate();
    GetOrvexFrameFlags().m_bRenderingAllowed = true;
    const VisContextCamera_cl* pMainCamera = VisRenderContext_cl::GetMainRenderContext()->GetCamera();
    m_pEngine->Pause();
    m_pEngine->IdleFrame();
    // Drops what was recorded so far, so the checks below see the one paused frame that follows.
    VisionTestAccess::ClearFrameRecord();
    VisionTestAccess::AdvanceTestClock(0.02);
    m_pEngine->IdleFrame();

    const VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();
    // The overlay pass, then the screen masks: the frozen picture, then the curtain over it.
    EXPECT_EQ(frame.GetCallSequence(),
              (std::vector<VisRecordedCall_e>{VIS_CALL_RESOLVE, VIS_CALL_BEGIN_OVERLAY, VIS_CALL_END_OVERLAY,
                                              VIS_CALL_SCREEN_MASKS, VIS_CALL_DRAW_2D, VIS_CALL_DRAW_2D,
                                              VIS_CALL_PRESENT}));
    EXPECT_EQ(frame.m_OverlayPasses.size(), 1u);
    EXPECT_TRUE(m_pEngine->GetRenderManager()->GetLastOverlayResolve());
    EXPECT_TRUE(m_pEngine->GetRenderManager()->GetLastOverlayShowFrozenFrame());
    // Fatal, because the checks below index both entries.
    ASSERT_EQ(frame.m_Draws2D.size(), 2u);
    EXPECT_EQ(frame.m_Draws2D[0].m_iMaskOrder, 1000000);
    EXPECT_EQ(frame.m_Draws2D[0].m_uImageFrame, frame.m_uNumber) << "this frame's picture";
    EXPECT_EQ(frame.m_Draws2D[1].m_uColour, 0xFF000000u);
    EXPECT_FLOAT_EQ(frame.m_Draws2D[1].m_fRight, 800.0f);
    EXPECT_FLOAT_EQ(frame.m_Draws2D[1].m_fBottom, 600.0f);
    // It shows through the main context, which gets its own camera back afterwards.
    EXPECT_EQ(VisRenderContext_cl::GetCurrentContext(), VisRenderContext_cl::GetMainRenderContext());
    EXPECT_EQ(VisRenderContext_cl::GetMainRenderContext()->GetCamera(), pMainCamera);
    m_pEngine->Unpause();
}

TEST_F(CEngineFrameTest, PausedFrameBeforeTheFirstSceneIsBlack)
{
    // No pause is requested here: switched-off rendering alone makes the idle frame draw, and with
    // no scene picture to freeze it clears the screen instead of running the overlay pass.
    m_pEngine->SetRenderingEnabled(false);
    m_pEngine->IdleFrame();
    VisionTestAccess::ClearFrameRecord();
    VisionTestAccess::AdvanceTestClock(0.02);
    m_pEngine->IdleFrame();
    const VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();
    EXPECT_EQ(frame.GetCallSequence(),
              (std::vector<VisRecordedCall_e>{VIS_CALL_BEGIN_RENDERING, VIS_CALL_BEGIN_2D, VIS_CALL_CLEAR,
                                              VIS_CALL_END_2D, VIS_CALL_END_RENDERING, VIS_CALL_PRESENT}));
    ASSERT_EQ(frame.m_Clears.size(), 1u);
    EXPECT_EQ(frame.m_Clears[0].m_uColour, 0x000000u);
    EXPECT_EQ(m_pEngine->GetRenderManager()->GetOverlayRenderCount(), 0);
}

TEST_F(CEngineFrameTest, NothingIsDrawnWhileNothingPauses)
{
    GetOrvexFrameFlags().m_bRenderingAllowed = true;
    m_pEngine->IdleFrame();
    // Six times the redraw interval, so the lack of a frame is due to nothing pausing and not to
    // the time limit.
    VisionTestAccess::AdvanceTestClock(0.1);
    m_pEngine->IdleFrame();
    EXPECT_EQ(m_pEngine->GetRenderManager()->GetOverlayRenderCount(), 0);
}

TEST_F(CEngineFrameTest, IdleFramesFadeTheVolumeWhileMuted)
{
    GetOrvexFrameFlags().m_bRenderingAllowed = true;
    m_pEngine->Pause();
    m_pEngine->Mute();
    m_pEngine->IdleFrame();
    VisionTestAccess::AdvanceTestClock(0.1);
    m_pEngine->IdleFrame();
    // The same rate as in the main update: 0.1 s of clock time takes off 0.2. The first idle frame
    // adds nothing to the fade.
    EXPECT_FLOAT_EQ(m_pEngine->GetSoundManager()->GetMasterVolume(), 0.8f);
    m_pEngine->Unmute();
    m_pEngine->Unpause();
}

TEST_F(CEngineFrameTest, QuitThroughTheCurtainEndsTheLoopOnceTheCurtainCovers)
{
    // The start-up curtain covers at first, and a quit would then be done in the very next update.
    // Hiding it lets the test watch the fade.
    HideStartupCurtain();
    m_pEngine->RequestQuit(2);
    EXPECT_EQ(m_pEngine->GetQuitCode(), 2);
    CStartupShutdownCourtain* pCurtain = m_pEngine->GetSceneManager()->GetStartupShutdownCurtain();
    EXPECT_EQ(pCurtain->GetState(), CStartupShutdownCourtain::STATE_FADING_IN);

    // Still fading in: the loop goes on.
    EXPECT_EQ(m_pEngine->Update(), 0);
    EXPECT_FALSE(m_pEngine->IsQuitDone());

    TickCurtainUntil(CStartupShutdownCourtain::STATE_SHOWN);
    // The update that finds the curtain covering still returns 0 and marks the quit as done; the
    // next one hands the quit code to the caller.
    EXPECT_EQ(m_pEngine->Update(), 0);
    EXPECT_TRUE(m_pEngine->IsQuitDone());
    const float fTotal = m_pEngine->GetTotalTime();
    EXPECT_EQ(m_pEngine->Update(), 2);
    EXPECT_GT(m_pEngine->GetTotalTime(), fTotal);
    EXPECT_EQ(m_pEngine->GetPauseCounter(), 0);
    // On this path the process is not ended by the engine; the loop's caller gets the code and
    // decides.
    EXPECT_TRUE(ExitCodes().empty());
}

TEST_F(CEngineFrameTest, FirstQuitCodeWins)
{
    HideStartupCurtain();
    // A code of 0 does not count as a quit, so it does not take the first place and the 2 after it
    // wins over the 3.
    m_pEngine->RequestQuit(0);
    EXPECT_EQ(m_pEngine->GetQuitCode(), 0);
    m_pEngine->RequestQuit(2);
    m_pEngine->RequestQuit(3);
    EXPECT_EQ(m_pEngine->GetQuitCode(), 2);
    EXPECT_TRUE(ExitCodes().empty());
}

TEST_F(CEngineFrameTest, TheQuitEventFiresOnceWithTheWinningCode)
{
    struct SQuitListener
    {
        std::vector<int32_t> m_vCodes;
        void On(int32_t iCode) { m_vCodes.push_back(iCode); }
    } listener;
    m_pEngine->GetQuitRequestedFunctors().Add(&listener, &SQuitListener::On);
    HideStartupCurtain();
    m_pEngine->RequestShutdown(0, nullptr, 0);
    m_pEngine->RequestShutdown(2, nullptr, 0);
    m_pEngine->RequestQuit(ORVEX_QUIT_IMMEDIATE);
    // The request with 0 sends no event, the one with 2 sends it, and the immediate quit that
    // comes later sends none.
    EXPECT_EQ(std::vector<int32_t>{2}, listener.m_vCodes);
    // The listener is a local and the engine outlives it, so it has to be taken off the list
    // before the test returns.
    m_pEngine->GetQuitRequestedFunctors().Remove(&listener, &SQuitListener::On);
}

TEST_F(CEngineFrameTest, AnImmediateQuitTellsItsListenersBeforeTheProcessEnds)
{
    std::vector<size_t> vExitsBefore;
    struct SQuitListener
    {
        // Member functions of a local struct cannot use the test's local variables, so the work is
        // passed in as a callable.
        std::function<void()> m_OnQuit;
        void On(int32_t) { m_OnQuit(); }
    } listener;
    listener.m_OnQuit = [&] { vExitsBefore.push_back(ExitCodes().size()); };
    m_pEngine->GetQuitRequestedFunctors().Add(&listener, &SQuitListener::On);
    m_pEngine->RequestQuit(ORVEX_QUIT_IMMEDIATE);
    // One entry with the value 0: the listener ran once, and no process end had been recorded by
    // then.
    EXPECT_EQ(std::vector<size_t>{0}, vExitsBefore);
    EXPECT_EQ(ExitCodes(), std::vector<UINT>{0});
    m_pEngine->GetQuitRequestedFunctors().Remove(&listener, &SQuitListener::On);
}

TEST_F(CEngineFrameTest, QuitCodeThreeShutsSteamDownAndEndsTheProcess)
{
    ASSERT_TRUE(SteamAPI_Init());
    m_pEngine->RequestQuit(ORVEX_QUIT_IMMEDIATE);
    EXPECT_FALSE(SteamAPI_IsInitialized());
    EXPECT_EQ(ExitCodes(), std::vector<UINT>{0});
}

TEST_F(CEngineFrameTest, ImmediateQuitLetsARunningSaveFinish)
{
    // Stays at -1 if the process end is never reached, so that case fails the check as well.
    std::atomic<int> iBusyAtEnd{-1};
    ProcessEndInterceptor previous = SetProcessEndInterceptor(
        [&](UINT, const std::string&) { iBusyAtEnd = m_pEngine->GetBusyCounter(); });
    // Raised before the thread starts; otherwise the quit could run before the engine counts as
    // busy.
    m_pEngine->BeginBusy();
    std::thread saver([this] {
        // Keeps the engine busy while the quit request is already waiting on the main thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        m_pEngine->EndBusy();
    });
    m_pEngine->RequestQuit(ORVEX_QUIT_IMMEDIATE);
    saver.join();
    // The interceptor refers to this test's locals, so the earlier one must be back in place
    // before they go.
    SetProcessEndInterceptor(previous);
    EXPECT_EQ(iBusyAtEnd.load(), 0);
}

TEST_F(CEngineFrameTest, BusyEngineQuitsWithoutThePauseHandshake)
{
    // The curtain covers from the start; a paused frame "being drawn" would hold the handshake.
    m_pEngine->BeginBusy();
    GetOrvexFrameFlags().m_bPausedFrameInProgress = true;
    m_pEngine->RequestQuit(2);
    EXPECT_EQ(m_pEngine->Update(), 0);
    // One update is enough although the flag says a paused frame is being drawn: a busy engine
    // does not wait for it.
    EXPECT_TRUE(m_pEngine->IsQuitDone());
    GetOrvexFrameFlags().m_bPausedFrameInProgress = false;
    m_pEngine->EndBusy();
}

TEST_F(CEngineFrameTest, RequestShutdownKeepsCopiesOfTheSceneNamesAndNeverEndsAtOnce)
{
    HideStartupCurtain();
    std::vector<OrvexString> vNames = {"MainMenu", "Credits"};
    m_pEngine->RequestShutdown(ORVEX_QUIT_IMMEDIATE, vNames.data(), 2);
    // Destroys the caller's strings, so the names read below can only come from the engine's own
    // copies.
    vNames.clear();
    EXPECT_EQ(m_pEngine->GetQuitCode(), ORVEX_QUIT_IMMEDIATE);
    ASSERT_EQ(m_pEngine->GetSceneNameCount(), 2);
    EXPECT_EQ(m_pEngine->GetSceneName(0), "MainMenu");
    EXPECT_EQ(m_pEngine->GetSceneName(1), "Credits");
    // Unlike RequestQuit, this call sends even ORVEX_QUIT_IMMEDIATE through the curtain, so no
    // process end is recorded.
    EXPECT_EQ(m_pEngine->GetSceneManager()->GetStartupShutdownCurtain()->GetState(),
              CStartupShutdownCourtain::STATE_FADING_IN);
    EXPECT_TRUE(ExitCodes().empty());
}

TEST_F(CEngineFrameTest, RequestShutdownWithoutNamesReportsAndStillQuits)
{
    HideStartupCurtain();
    CReportCapture reports;
    // A null list with a count of 3: the names are left out and reported, and the quit goes ahead
    // with a name count of 0.
    m_pEngine->RequestShutdown(2, nullptr, 3);
    EXPECT_TRUE(reports.Contains("No scene names for a count of 3 !"));
    EXPECT_EQ(m_pEngine->GetQuitCode(), 2);
    EXPECT_EQ(m_pEngine->GetSceneNameCount(), 0);
    EXPECT_EQ(m_pEngine->GetSceneManager()->GetStartupShutdownCurtain()->GetState(),
              CStartupShutdownCourtain::STATE_FADING_IN);
}

TEST_F(CEngineFrameTest, ClosingTheWindowEndsTheProcessFromTheFrame)
{
    VisHeadlessWindow::Open(VVideoConfig(), 0);
    // With the window open the frame's quit check finds nothing, so the end recorded below comes
    // from closing the window.
    EXPECT_EQ(m_pEngine->Update(), 0);
    EXPECT_TRUE(ExitCodes().empty());
    VisionTestAccess::CloseWindow();
    m_pEngine->Update();
    EXPECT_EQ(m_pEngine->GetQuitCode(), ORVEX_QUIT_IMMEDIATE);
    EXPECT_EQ(ExitCodes(), std::vector<UINT>{0});
}
} // namespace
