/*
 * Checks the engine object from creation to destruction: the order in which its managers come and
 * go, the values it starts with, its nested pause, mute and busy counters, and the helpers for
 * reports, local time and random numbers. Apart from the random number test, each test gets its
 * engine from the fixture's CreateEngine and drives it through its own methods. The pause and
 * rendering tests also change the process-wide frame flags, which live outside the engine object,
 * so they put them back before they end.
 */
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include "OrvexEngine/Interface/Managers/Collisions/Collisions3DManager.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/OrvexInterfaceManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "Platform/Win32/Rand.h"
#include "Platform/Win32/Threads.h"
#include "Tests/Support/ReportCapture.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <limits>
#include <thread>

namespace
{
using Step = COrvexEngineImpl::EEngineStep;

// Compared as a whole, so the position counts as well as the name: a manager added to the engine
// needs an entry at the exact place where it is created.
const std::vector<std::string> CREATION_ORDER = {
    "RenderManager", "FunctionCaller", "InterfaceManager", "CollisionsManager", "LuaScriptManager", "TextManager",
    "SceneManager",  "IOManager",      "VideoManager",     "SaveManager",       "OSManager",        "SoundManager",
    "InputDeviceManager", "DebugDrawManager", "TrophySystem", "SystemMessagesManager"};

// The same 16 names as above, but not simply reversed: SceneManager is created seventh and goes
// first, while RenderManager is created first and goes fourteenth.
const std::vector<std::string> DESTRUCTION_ORDER = {
    "SceneManager", "InterfaceManager", "CollisionsManager", "TextManager",   "IOManager",
    "VideoManager", "SaveManager",      "SoundManager",      "InputDeviceManager", "DebugDrawManager",
    "LuaScriptManager", "SystemMessagesManager", "OSManager", "RenderManager", "FunctionCaller", "TrophySystem"};

using CEngineObjectTest = CEngineFixture;

TEST_F(CEngineObjectTest, CreatesAndDestroysTheManagersInTheirOrders)
{
    // Must exist before CreateEngine, or the creation steps would pass unrecorded.
    CStepRecorder steps;
    COrvexEngineImpl* pEngine = CreateEngine();
    ASSERT_NE(pEngine, nullptr);
    EXPECT_EQ(steps.Get(COrvexEngineImpl::STEP_CREATE), CREATION_ORDER);

    DestroyOrvexEngine();
    EXPECT_EQ(GetOrvexEngine(), nullptr);
    EXPECT_EQ(steps.Get(COrvexEngineImpl::STEP_DESTROY), DESTRUCTION_ORDER);

    // A second destruction has nothing to do.
    DestroyOrvexEngine();
    // The recorded list only grows, so a size still at 16 shows that no destroy step ran again.
    EXPECT_EQ(steps.Get(COrvexEngineImpl::STEP_DESTROY).size(), DESTRUCTION_ORDER.size());
}

TEST_F(CEngineObjectTest, HandsOutEveryManagerAndNoSystemMenu)
{
    EXPECT_EQ(GetOrvexEngine(), nullptr);
    COrvexEngine* pEngine = CreateEngine();
    ASSERT_EQ(GetOrvexEngine(), pEngine);

    EXPECT_NE(pEngine->GetSceneManager(), nullptr);
    EXPECT_NE(pEngine->GetFunctionCaller(), nullptr);
    EXPECT_NE(pEngine->GetTextManager(), nullptr);
    EXPECT_NE(pEngine->GetLuaScriptManager(), nullptr);
    EXPECT_NE(pEngine->GetCollisionsManager(), nullptr);
    EXPECT_NE(pEngine->GetIOManager(), nullptr);
    EXPECT_NE(pEngine->GetVideoManager(), nullptr);
    EXPECT_NE(pEngine->GetSaveManager(), nullptr);
    EXPECT_NE(pEngine->GetSoundManager(), nullptr);
    EXPECT_NE(pEngine->GetOSManager(), nullptr);
    EXPECT_NE(pEngine->GetInputDeviceManager(), nullptr);
    EXPECT_NE(pEngine->GetDebugDrawManager(), nullptr);
    EXPECT_NE(pEngine->GetTrophySystem(), nullptr);
    EXPECT_NE(pEngine->GetSystemMessagesManager(), nullptr);
    // Unlike the managers above, the system menu is null on a fresh engine, so a caller has to
    // check it before use.
    EXPECT_EQ(pEngine->GetSystemMenu(), nullptr);

    // The render manager's one screen has the standard reference size; the interface manager
    // works in the same space.
    CRenderManager* pRenderManager = pEngine->GetRenderManager();
    ASSERT_NE(pRenderManager, nullptr);
    ASSERT_EQ(pRenderManager->GetScreenCount(), 1);
    EXPECT_EQ(pRenderManager->GetScreen(0)->GetWidth(), 640.0f);
    EXPECT_EQ(pRenderManager->GetScreen(0)->GetHeight(), 456.0f);
    // With one screen only index 0 is valid; -1 means that none is current.
    EXPECT_EQ(pRenderManager->GetCurrentScreenIndex(), -1);
    EXPECT_EQ(pEngine->GetInterfaceManager()->GetReferenceWidth(), 640);
    EXPECT_EQ(pEngine->GetInterfaceManager()->GetReferenceHeight(), 456);
    EXPECT_FALSE(pEngine->GetCollisionsManager()->GetDebugDraw());
}

TEST_F(CEngineObjectTest, StartsWithTheDefaultClocksAndCounters)
{
    COrvexEngineImpl* pEngine = CreateEngine();
    EXPECT_FALSE(pEngine->IsPaused());
    EXPECT_EQ(pEngine->GetMuteCounter(), 0);
    EXPECT_EQ(pEngine->GetBusyCounter(), 0);
    EXPECT_FALSE(pEngine->GetUseFixedTimeStep());
    // The fixed step has a length even though its use is off by default.
    EXPECT_FLOAT_EQ(pEngine->GetFixedTimeStep(), 0.1f);
    EXPECT_FLOAT_EQ(pEngine->GetTimeScale(), 1.0f);
    EXPECT_EQ(pEngine->GetTotalTime(), 0.0f);
    EXPECT_EQ(pEngine->GetQuitCode(), 0);
    EXPECT_TRUE(pEngine->IsRenderingEnabled());
    // The engine takes the thread that creates it as its main thread.
    EXPECT_EQ(pEngine->GetMainThreadId(), GetCurrentThreadId());
}

// Pauses nest: after two pauses one unpause leaves the count at 1, still paused, and only the
// second brings it to 0.
TEST_F(CEngineObjectTest, PauseCounterPairs)
{
    COrvexEngine* pEngine = CreateEngine();
    pEngine->Pause();
    pEngine->Pause();
    pEngine->Unpause();
    EXPECT_TRUE(pEngine->IsPaused());
    pEngine->Unpause();
    EXPECT_FALSE(pEngine->IsPaused());
}

// Each counter goes up and down 80000 times (4 x 20000) from competing threads. A single lost
// update would leave it off zero at the end.
TEST_F(CEngineObjectTest, CountersStayExactUnderThreads)
{
    COrvexEngineImpl* pEngine = CreateEngine();
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 20000;
    std::vector<std::thread> vThreads;
    for (int t = 0; t < THREADS; ++t)
        vThreads.emplace_back([pEngine] {
            for (int i = 0; i < ROUNDS; ++i)
            {
                pEngine->Pause();
                pEngine->Mute();
                pEngine->BeginBusy();
                pEngine->EndBusy();
                pEngine->Unmute();
                pEngine->Unpause();
            }
        });
    for (std::thread& thread : vThreads)
        thread.join();
    EXPECT_EQ(pEngine->GetPauseCounter(), 0);
    EXPECT_EQ(pEngine->GetMuteCounter(), 0);
    EXPECT_EQ(pEngine->GetBusyCounter(), 0);
}

// The Unpause that brings the count to 0 blocks while a paused frame is being drawn. The test
// plays the renderer by setting the flag itself, so Unpause has to run on another thread: called
// here, it would wait for a flag that nobody clears.
TEST_F(CEngineObjectTest, UnpauseToZeroWaitsForThePausedFrameBeingDrawn)
{
    COrvexEngine* pEngine = CreateEngine();
    pEngine->Pause();
    GetOrvexFrameFlags().m_bPausedFrameInProgress = true;
    std::atomic<bool> bReturned{false};
    std::thread unpauser([&] {
        pEngine->Unpause();
        bReturned = true;
    });
    // Time for the thread to reach the wait inside Unpause. If it starts late, bReturned is still
    // false, so the check below cannot fail by chance.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(bReturned.load());
    // Has to come before the join, which would otherwise wait for ever.
    GetOrvexFrameFlags().m_bPausedFrameInProgress = false;
    unpauser.join();
    EXPECT_TRUE(bReturned.load());
    EXPECT_FALSE(pEngine->IsPaused());
}

// The flag has the opposite sense of the setter: enabling with false sets m_bRenderingDisabled to
// true.
TEST_F(CEngineObjectTest, RenderingSwitchIsTheProcessWideFlag)
{
    COrvexEngine* pEngine = CreateEngine();
    pEngine->SetRenderingEnabled(false);
    EXPECT_TRUE(GetOrvexFrameFlags().m_bRenderingDisabled.load());
    EXPECT_FALSE(pEngine->IsRenderingEnabled());
    pEngine->SetRenderingEnabled(true);
    EXPECT_TRUE(pEngine->IsRenderingEnabled());
}

TEST_F(CEngineObjectTest, TheEnginesOwnReportsReachTheEngineLayersReportRoutine)
{
    Vision::Error.SetOutput(false, false);
    CreateEngine();
    // Starts after CreateEngine, so that nothing reported during creation adds to the exact count
    // of 2.
    CReportCapture reports;
    Vision::Error.Warning("renderer node slot %d is empty", 7);
    Vision::Error.Error("texture %s is broken", "Sky.dds");
    ASSERT_EQ(reports.Count(), 2u);
    EXPECT_EQ(reports.Reports()[0].m_sMethod, "Vision::Error");
    EXPECT_EQ(reports.Reports()[0].m_sMessage, "3D engine warning: renderer node slot 7 is empty");
    EXPECT_EQ(reports.Reports()[1].m_sMessage, "3D engine error: texture Sky.dds is broken");
}

TEST_F(CEngineObjectTest, DvdRootIsObsoleteAndStaysEmpty)
{
    COrvexEngine* pEngine = CreateEngine();
    CReportCapture reports;
    EXPECT_TRUE(pEngine->GetDvdRootDirectory().IsEmpty());
    pEngine->SetDvdRootDirectory("D:\\");
    EXPECT_TRUE(reports.Contains("Obsolete !"));
    EXPECT_TRUE(pEngine->GetDvdRootDirectory().IsEmpty());
}

TEST_F(CEngineObjectTest, LocalDateTimeFollowsTheLocalClock)
{
    COrvexEngine* pEngine = CreateEngine();
    const std::time_t before = std::time(nullptr);
    // Copied at once, so the fields checked are those read between the two clock readings; that
    // bracket makes a tolerance unnecessary.
    const SOrvexDateTime dateTime = *pEngine->GetLocalDateTime();
    const std::time_t after = std::time(nullptr);

    std::tm fields{};
    // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
    fields.tm_year = dateTime.m_iYear - 1900;
    fields.tm_mon = dateTime.m_iMonth - 1;
    fields.tm_mday = dateTime.m_iDay;
    fields.tm_hour = dateTime.m_iHour;
    fields.tm_min = dateTime.m_iMinute;
    fields.tm_sec = dateTime.m_iSecond;
    // Lets mktime work out whether daylight saving applies; a fixed 0 would put the result an hour
    // off in summer.
    fields.tm_isdst = -1;
    const std::time_t read = std::mktime(&fields);
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
    // Checked separately because mktime normalises fields out of range: a month of 13 would
    // quietly become January of the next year.
    EXPECT_GE(dateTime.m_iMonth, 1);
    EXPECT_LE(dateTime.m_iMonth, 12);
}

TEST_F(CEngineObjectTest, RandomIntStaysWithinZeroToN)
{
    MsvcSrand(7);
    // The upper bound n is itself allowed, so 0 can only give 0. For the largest int, n + 1 does
    // not fit an int, which a plain signed modulo could not handle.
    for (int n : {0, 1, 5, 100, 40000, std::numeric_limits<int>::max()})
        for (int i = 0; i < 200; ++i)
        {
            const int iValue = OrvexRandomInt(n);
            EXPECT_GE(iValue, 0);
            EXPECT_LE(iValue, n);
        }
    // The C runtime's generator modulo n + 1.
    MsvcSrand(7);
    const int iRaw = MsvcRand();
    // The same seed again replays the same first number, so a raw value of 61, say, must come out
    // as 1.
    MsvcSrand(7);
    EXPECT_EQ(OrvexRandomInt(9), iRaw % 10);
    // No range below 0.
    EXPECT_EQ(OrvexRandomInt(-1), 0);
}
} // namespace
