// The mission sound manager's start-up: the sample mission project and its banks load once,
// through the engine's sound manager, and the run's sound summary names what was started; the
// mission's end names the loops its planes have sounding.
#include "Game/Sound/MissionSoundManager.h"

#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Tests/Game/Objects/PlaneSoundFixture.h"
#include "OrvexEngine/Implementation/Managers/SoundManager/SoundManagerImpl.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodMemory.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Drives the mission sound manager against the sample sound project and checks what it loads,
// counts, mutes and reports. The fixtures reset the FMOD test access and add the data directory
// before an engine or a project is set up. The tests then call CMissionSoundManager_XPW directly
// or through Lua functions, and read the outcome from FmodTestAccess, the summary strings or the
// bad-input sink. The start-up flag, the FMOD records and the test clock are static state that
// outlives a single test, so set-up and tear-down have to put them in order.
class CMissionSoundManagerTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        FmodTestAccess::Reset();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing below runs
        // without the data. The engine is not created here because the test first needs a start-up
        // call made without one.
        ASSERT_TRUE(Vision::File.AddDataDirectory((std::string(SKARROW_SOURCE_DIR) + "/Data").c_str()));
    }
};
} // namespace

// One test: the start-up is once per process, and so is the shutdown at its end.
TEST_F(CMissionSoundManagerTest, TheFirstCallWithASoundManagerLoadsTheProjectOnceAndLaterCallsNothing)
{
    CMissionSoundManager_XPW::InitSoundSystem(); // no engine yet: nothing, and not marked done
    EXPECT_FALSE(CMissionSoundManager_XPW::IsSoundSystemInitialised());
    CreateEngine();
    CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
    // Fatal, because the rest of the test calls through this pointer.
    ASSERT_NE(pSound, nullptr);
    int iMemoryBefore = 0;
    int iMost = 0;
    // The baseline is taken with the engine up but the project not yet loaded, so the comparison
    // at the end covers just what the start-up and the playing add. The peak value in iMost is not
    // checked.
    FMOD_Memory_GetStats(&iMemoryBefore, &iMost);
    CReportCapture reports;
    CMissionSoundManager_XPW::InitSoundSystem();
    EXPECT_TRUE(CMissionSoundManager_XPW::IsSoundSystemInitialised());
    ASSERT_NE(pSound->GetProject(), nullptr);
    EXPECT_EQ(reports.Count(), 0u);
    // Kept to compare identity: the same address after the second call shows that the project was
    // not replaced.
    FMOD::EventProject* pProject = pSound->GetProject();
    CMissionSoundManager_XPW::InitSoundSystem();
    EXPECT_EQ(pSound->GetProject(), pProject);
    EXPECT_FALSE(reports.Contains("multiple projects")) << "a second call loads nothing";

    // The summary reads zero right after the records are cleared, so the counts below come from
    // the three PlayEvent3D calls alone.
    FmodTestAccess::ClearRecords();
    EXPECT_EQ(CSoundManagerImpl::SummariseStartedEvents(), "sound: 0 events started");
    for (int i = 0; i < 2; ++i)
        pSound->PlayEvent3D("bullet hits/small, wall", OrvexVector3f(), 1.0f, 0.0f);
    pSound->PlayEvent3D("torpedo explosion/tank & missle explosion", OrvexVector3f(), 1.0f, 0.0f);
    // The total is the sum of the per-event counts, 2 + 1 = 3. The first event's own name contains
    // a comma, so this line cannot be split into events at its commas.
    EXPECT_EQ(CSoundManagerImpl::SummariseStartedEvents(),
              "sound: 3 events started: bullet hits/small, wall x 2, torpedo explosion/tank & missle explosion x 1");

    // The application's end: the music stops at once, the project and its banks go, and nothing
    // loads them again.
    pSound->PlayMusic("music/MenuMusic", 2.0f, 1.0f);
    // Without music sounding here, the empty result after the shutdown would prove nothing.
    ASSERT_EQ(FmodTestAccess::GetSounding("music/MenuMusic").size(), 1u);
    CMissionSoundManager_XPW::ShutdownSoundSystem();
    EXPECT_TRUE(FmodTestAccess::GetSounding("music/MenuMusic").empty());
    EXPECT_EQ(pSound->GetProject(), nullptr);
    int iMemoryAfter = 0;
    FMOD_Memory_GetStats(&iMemoryAfter, &iMost);
    EXPECT_EQ(iMemoryAfter, iMemoryBefore) << "every bank and sound let go";
    // The flag stays set through the shutdown, and that is what turns the InitSoundSystem call
    // below into a no-op: the project stays null instead of being loaded again.
    EXPECT_TRUE(CMissionSoundManager_XPW::IsSoundSystemInitialised());
    CMissionSoundManager_XPW::InitSoundSystem();
    EXPECT_EQ(pSound->GetProject(), nullptr);
    // The capture has been open since before the first load, so this covers the load, the playing,
    // the shutdown and the late start-up call together.
    EXPECT_EQ(reports.Count(), 0u);
}

TEST(CMissionSoundHitsTest, EachHitOfAPlaneOrAnObjectIsCountedForTheMissionsEnd)
{
    CMissionSoundManager_XPW manager;
    EXPECT_EQ(manager.DescribeHitsHeard(), "sound: 0 plane hits and 0 object hits heard");
    // The hits go in through the interface, while the counters and the text are read from the
    // concrete class.
    IMissionSoundManager& sound = manager;
    // Both pointers are null, so a hit is counted even when it names no object and no bullet; the
    // counting must come before, or apart from, any use of them.
    sound.OnPlaneHit({nullptr, nullptr});
    sound.OnPlaneHit({nullptr, nullptr});
    sound.OnObjectHit({nullptr, nullptr});
    EXPECT_EQ(manager.GetPlaneHitsHeard(), 2);
    EXPECT_EQ(manager.GetObjectHitsHeard(), 1);
    EXPECT_EQ(manager.DescribeHitsHeard(), "sound: 2 plane hits and 1 object hits heard");
}

// The line the mission's end logs about its planes' loops.
namespace
{
// The mission's planes, as its object access keeps them.
class CPlaneLoopsObjects : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    // Hands out the address of a member, so the manager may use it only while this object lives.
    CObjectColection<CBasePlane>* GetPlanes() override { return &m_Planes; }

    CObjectColection<CBasePlane> m_Planes{16};
};

class CPlaneLoopsSummaryTest : public CPlaneSoundFixture
{
protected:
    // A plane of type 0 at x, flown by that player (0: the AI), kept in the mission's planes.
    CBasePlane* AddPlane(const char* szName, int32_t iPlayer, float fX)
    {
        // The vector owns the plane through a unique_ptr, so the raw pointers held by the
        // collection and returned to the test stay valid when the vector grows.
        m_vPlanes.push_back(std::make_unique<CBasePlane>(0));
        CBasePlane* pPlane = m_vPlanes.back().get();
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        // The player number decides which engine loop the summary names: player 1 is expected
        // under "player/plane engines/engine", the AI planes with 0 under "plane engines/engine".
        desc.m_iPlayer = iPlayer;
        pPlane->SetDescription(desc);
        pPlane->SetGlobalPosition(OrvexVector3f(fX, 0.0f, 0.0f));
        m_Objects.m_Planes.Add(pPlane, szName);
        return pPlane;
    }
    // Gives each plane two updates of 0.1 before the single Tick, so the loops have been requested
    // by the time the sound side advances and the summary is read.
    void UpdatePlanes()
    {
        for (int iFrame = 0; iFrame < 2; ++iFrame)
            for (const std::unique_ptr<CBasePlane>& spPlane : m_vPlanes)
                spPlane->Update(0.1f);
        Tick();
    }

    // Declared before m_vPlanes, so it is destroyed after it: the collection still exists while
    // the planes it points to are being destroyed.
    CPlaneLoopsObjects m_Objects;
    std::vector<std::unique_ptr<CBasePlane>> m_vPlanes;
};
} // namespace

TEST_F(CPlaneLoopsSummaryTest, TheLineNamesTheLoopsThePlanesHaveSounding)
{
    CMissionSoundManager_XPW manager;
    const std::string sNone = "sound: 0 plane engine loops, 0 machine-gun loops";
    EXPECT_EQ(manager.DescribePlaneLoops(), sNone) << "no object access";
    manager.SetObjectAccess(&m_Objects);
    EXPECT_EQ(manager.DescribePlaneLoops(), sNone) << "no planes";

    // With the camera at x = 0 the planes' distances are simply 100, 200, 300 and 5000.
    CameraAt(0.0f);
    CBasePlane* pPlayer = AddPlane("Player", 1, 100.0f);
    AddPlane("Wingman", 0, 200.0f);
    AddPlane("Enemy_1", 0, -300.0f);
    AddPlane("Enemy_far", 0, 5000.0f); // beyond an AI plane's loop distance
    UpdatePlanes();
    // Three of the four planes count: the player's own loop once, and the AI loop twice for
    // Wingman at 200 and Enemy_1 at -300. Enemy_far adds nothing, so the line reports loops that
    // sound and not planes that exist.
    EXPECT_EQ(manager.DescribePlaneLoops(),
              "sound: 3 plane engine loops (player/plane engines/engine x 1, plane engines/engine x 2), 0 machine-gun "
              "loops");

    // Only the player's sound model is told to shoot, and the planes are not updated again; the
    // Tick is enough to bring the machine-gun loop into the count.
    pPlayer->GetSoundModel()->SetShooting(true);
    Tick();
    EXPECT_EQ(manager.DescribePlaneLoops(),
              "sound: 3 plane engine loops (player/plane engines/engine x 1, plane engines/engine x 2), 1 machine-gun "
              "loops (player/plane engines/machine guns x 1)");

    // A disabled plane's loops go; without a sound manager nothing is counted.
    m_vPlanes[1]->SetEnabled(false);
    // Index 1 is Wingman, the second plane added. Its engine loop leaves the AI count, 2 to 1, and
    // the total, 3 to 2, while the player's two loops stay.
    Tick();
    // The static form takes the planes and the sound manager as arguments, which lets the next
    // check pass a null manager while the loops are still sounding.
    EXPECT_EQ(CMissionSoundManager_XPW::SummarisePlaneLoops(&m_Objects.m_Planes, m_pSound),
              "sound: 2 plane engine loops (player/plane engines/engine x 1, plane engines/engine x 1), 1 machine-gun "
              "loops (player/plane engines/machine guns x 1)");
    EXPECT_EQ(CMissionSoundManager_XPW::SummarisePlaneLoops(&m_Objects.m_Planes, nullptr), sNone);
}

// What the mission's states do with the game's sound categories.
namespace
{
class CMissionSoundCategoriesTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        FmodTestAccess::Reset();
        // Replaces the real clock for this fixture; TearDown has to undo it, because the setting
        // is not tied to the fixture's lifetime.
        FmodTestAccess::UseTestClock();
        ASSERT_TRUE(Vision::File.AddDataDirectory((std::string(SKARROW_SOURCE_DIR) + "/Data").c_str()));
        CreateEngine();
        m_pSound = GetOrvexEngine()->GetSoundManager();
        // Loads through the sound manager itself and not through InitSoundSystem, which does its
        // work just once per process and would load nothing for a later test.
        m_pSound->LoadProject(CMissionSoundManager_XPW::PROJECT_FILE);
        ASSERT_NE(m_pSound->GetProject(), nullptr);
    }
    void TearDown() override
    {
        // Back to the real clock before the engine fixture is torn down, so that later tests do
        // not inherit the test clock.
        FmodTestAccess::UseRealClock();
        CEngineFixture::TearDown();
    }
    // One event of each kind the sets treat differently, sounding.
    void PlayOneOfEach()
    {
        // The names cover distinct outcomes of muting: the voice is muted, the sweep is paused and
        // the menu sound is untouched. The 3D ambience below is both muted and paused.
        for (const char* szEvent : {"voices/ambient noise", "other/sineSweepIn", "menu sounds/accomplished"})
            m_pSound->PlayEvent(szEvent, 1.0f, 0.0f);
        m_pSound->PlayEvent3D("environment/fire ambience", OrvexVector3f(), 1.0f, 0.0f);
    }
    // "muted", "paused", both or neither, as the event's categories leave it.
    static std::string StateOf(const char* szEvent)
    {
        // Looks at the first sounding instance only, so an event should not be sounding twice when
        // its state is asked for. "silent" means that no instance exists, which is different from
        // an instance that is muted.
        const std::vector<FmodTestAccess::SInstanceView> vSounding = FmodTestAccess::GetSounding(szEvent);
        if (vSounding.empty())
            return "silent";
        const FmodTestAccess::SInstanceView& view = vSounding.front();
        std::string sState = view.m_bEffectivelyMuted ? "muted" : "";
        // The space is added only after "muted", so the possible texts are "muted", "paused" and
        // "muted paused"; an empty result becomes "playing".
        if (view.m_bEffectivelyPaused)
            sState += sState.empty() ? "paused" : " paused";
        return sState.empty() ? "playing" : sState;
    }

    // Borrowed from the engine, which CreateEngine sets up anew for each test.
    CSoundManager* m_pSound = nullptr;
};
} // namespace

TEST_F(CMissionSoundCategoriesTest, MutingTheGameSilencesTheBattleAndVoicesButHoldsCutScenesAndEnvironment)
{
    CMissionSoundManager_XPW manager;
    PlayOneOfEach();
    // Muting is not one uniform action: voices run on unheard, the sweep is held where it is, and
    // the environment gets both. Code that relies on a muted sound still advancing must know which
    // kind it is.
    manager.SetGameSoundsMuted(true);
    EXPECT_EQ(StateOf("voices/ambient noise"), "muted");
    EXPECT_EQ(StateOf("other/sineSweepIn"), "paused");
    EXPECT_EQ(StateOf("environment/fire ambience"), "muted paused");
    EXPECT_EQ(StateOf("menu sounds/accomplished"), "playing") << "the menus keep their sounds";
    // Must lift the pauses as well as the mutes; the environment event reads "playing" only when
    // both are gone.
    manager.SetGameSoundsMuted(false);
    for (const char* szEvent : {"voices/ambient noise", "other/sineSweepIn", "environment/fire ambience"})
        EXPECT_EQ(StateOf(szEvent), "playing") << szEvent;
}

TEST_F(CMissionSoundCategoriesTest, PausingTheGameHoldsTheBattleVoicesAndCutScenes)
{
    CMissionSoundManager_XPW manager;
    PlayOneOfEach();
    // Here the voices are paused and not muted, so they resume at the same place, and the
    // environment is paused without a mute.
    manager.SetGameSoundsPaused(true);
    EXPECT_EQ(StateOf("voices/ambient noise"), "paused");
    EXPECT_EQ(StateOf("other/sineSweepIn"), "paused");
    EXPECT_EQ(StateOf("environment/fire ambience"), "paused");
    EXPECT_EQ(StateOf("menu sounds/accomplished"), "playing");
    manager.SetGameSoundsPaused(false);
    EXPECT_EQ(StateOf("voices/ambient noise"), "playing");
    EXPECT_EQ(StateOf("other/sineSweepIn"), "playing");
}

TEST_F(CMissionSoundCategoriesTest, ReleasingTheMissionSoundsStopsThemAndLeavesNoCategoryMutedOrPaused)
{
    CMissionSoundManager_XPW manager;
    PlayOneOfEach();
    // Both states are set together so that the release has to clear each of them.
    manager.SetGameSoundsMuted(true);
    manager.SetGameSoundsPaused(true);
    manager.ReleaseMissionSounds();
    // "silent" shows that the instance is gone, not merely muted or paused by its category.
    EXPECT_EQ(StateOf("voices/ambient noise"), "silent");
    // The categories belong to the project, which stays loaded after the release. A mute or pause
    // left on them would therefore catch these newly started events.
    PlayOneOfEach();
    for (const char* szEvent : {"voices/ambient noise", "other/sineSweepIn", "environment/fire ambience"})
        EXPECT_EQ(StateOf(szEvent), "playing") << szEvent;
}

// The plane sound models learn from this event that a cut-scene begins.
namespace
{
struct SPlaneSoundsCalls
{
    // Keeps the arguments in call order, so a missing, doubled or reversed call shows up in the
    // vector comparison.
    void OnCall(bool bStop) { m_vCalls.push_back(bStop); }
    std::vector<bool> m_vCalls;
};
} // namespace

TEST(CMissionSoundPlaneSoundsTest, StoppingThePlaneSoundsTellsEveryListenerAndTheRandomVoicesFlagIsKept)
{
    CMissionSoundManager_XPW manager;
    SPlaneSoundsCalls first;
    SPlaneSoundsCalls second;
    manager.GetPlaneSoundsEvent()->Add(&first, &SPlaneSoundsCalls::OnCall);
    manager.GetPlaneSoundsEvent()->Add(&second, &SPlaneSoundsCalls::OnCall);
    manager.StopPlaneSounds(true);
    manager.StopPlaneSounds(false);
    // Both listeners get the true and then the false: the first does not consume the call, and the
    // argument is passed on unchanged.
    EXPECT_EQ(first.m_vCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(second.m_vCalls, (std::vector<bool>{true, false}));
    // Still false after StopPlaneSounds(true), so stopping the plane sounds does not touch the
    // random voices flag.
    EXPECT_FALSE(manager.AreRandomVoicesMuted());
    manager.MuteRandomVoices(true);
    EXPECT_TRUE(manager.AreRandomVoicesMuted());
}

namespace
{
// A Lua state with the game's script functions as globals.
struct SSoundScriptState : ILuaScriptManagerInterface
{
    // RegisterFunctions calls back into RegisterFunction below. That works inside the constructor
    // because m_pState is initialised before the body runs and the virtual call resolves to this
    // class. No standard Lua libraries are opened, so a chunk can use just the language and the
    // registered functions.
    SSoundScriptState() : m_pState(luaL_newstate()) { CVNLuaInterface::RegisterFunctions(this); }
    ~SSoundScriptState() override { lua_close(m_pState); }
    void Run(const std::string& sChunk)
    {
        // luaL_dostring compiles and runs the chunk and gives 0 on success. A fatal failure here
        // leaves only Run; the calling test goes on.
        ASSERT_EQ(luaL_dostring(m_pState, sChunk.c_str()), 0) << sChunk;
    }
    void LoadFileScript(const char*) override {}
    void RegisterFunction(const char* szName, OrvexLuaFunction pFunction) override
    {
        lua_register(m_pState, szName, pFunction);
    }
    bool ExecuteFunction(const char*, const char*, ...) override { return false; }
    int32_t GetMemoryUsage() override { return 0; }
    void Reserved() override {}
    void UnloadScript() override {}
    lua_State* m_pState;
};
} // namespace

// Names the sound project or the data lack are said once per function and name, with nothing
// played; known names say nothing. Voice names up to the shared limit reach the sound manager.
TEST_F(CMissionSoundCategoriesTest, AScriptsUnknownSoundAndVoiceNamesAreSaidOnceAndPlayNothing)
{
    TestSupport::CTemporaryFolder voices("voices");
    const std::vector<uint8_t> vWave =
        TestSupport::ReadBytes(std::string(SKARROW_SOURCE_DIR) + "/Tests/Fixtures/Sound/mono16.wav");
    ASSERT_FALSE(vWave.empty());
    voices.Write("Sound/VO_KNOWN_01.wav", vWave);
    // Exactly the longest accepted voice name; the last row adds one more character and must be
    // refused as no plain name, without a file lookup deciding it.
    const std::string sLong(MAX_VOICE_NAME_LENGTH, 'V');
    voices.Write("Sound/" + sLong + ".wav", vWave);
    // Joins the fixture's data directory as another one, so the two names written above count as
    // voice lines of the data.
    ASSERT_TRUE(Vision::File.AddDataDirectory(voices.String().c_str()));
    std::vector<std::string> vBadInput;
    // The sink captures the local vector by reference, so the previous sink has to be put back
    // before the test returns.
    const OrvexBadInputSink previous =
        OrvexSetBadInputSink([&](const char*, const char* szMessage) { vBadInput.push_back(szMessage); });
    // Each complaint is made once per function and name. Forgetting earlier ones keeps this test
    // independent of what ran before it.
    CLuaCall::ForgetReports();
    {
        // The inner block ends the Lua state first and then the manager, before the sink is
        // restored and the script interface is destroyed.
        CMissionSoundManager_XPW manager;
        SSoundScriptState script;
        const struct
        {
            std::string m_sCall;
            const char* m_szSaid; // "" for nothing
        } rows[] = {
            {"SND_PlaySound('menu sounds/accomplished')", ""},
            {"SND_PlaySound('menu sounds/no such event')",
             "SND_PlaySound: argument 1 \"menu sounds/no such event\" names no sound event of the sound project; nothing is played"},
            {"SND_PlaySound('menu sounds/no such event', 0.5)", ""}, // said once
            {"SND_SetVoice('VO_KNOWN_01')", ""},
            {"SND_SetVoice('VO_NOBODY_01')", "SND_SetVoice: argument 1 \"VO_NOBODY_01\" names no voice line of the data"},
            {"SND_PreloadStoryVoice('VO_KNOWN_01')", ""},
            {"SND_PreloadStoryVoice('VO_NOBODY_02')", "SND_PreloadStoryVoice: argument 1 \"VO_NOBODY_02\" names no voice line"},
            {"SND_PreloadStoryVoice('" + sLong + "')", ""},
            {"SND_PreloadStoryVoice('" + sLong + "W')", "SND_PreloadStoryVoice: argument 1 is no plain voice name"},
        };
        // The rows depend on their order: the third repeats the second's unknown event and expects
        // silence because the name has already been reported.
        for (const auto& row : rows)
        {
            vBadInput.clear();
            script.Run(row.m_sCall);
            // A text is matched as a part of the message, so more may surround it. In the other
            // branch vBadInput[0] is evaluated only if the check fails, that is, when an entry
            // exists.
            if (*row.m_szSaid)
            {
                ASSERT_EQ(vBadInput.size(), 1u) << row.m_sCall;
                EXPECT_NE(vBadInput[0].find(row.m_szSaid), std::string::npos) << vBadInput[0];
            }
            else
                EXPECT_TRUE(vBadInput.empty()) << row.m_sCall << ": " << vBadInput[0];
        }
        EXPECT_EQ(StateOf("menu sounds/accomplished"), "playing");
    }
    OrvexSetBadInputSink(previous);
    CVNLuaInterface::DestroyInstance();
}

// The script's Doppler factor is the sound system's 3D Doppler scale: a source closing on the
// listener at a tenth of the speed of sound is heard higher by its share, and not at all with
// a factor of 0; the listeners' update keeps the factor the script gave.
TEST_F(CMissionSoundCategoriesTest, TheScriptsDopplerFactorScalesTheDopplerShiftOfThe3DSounds)
{
    CMissionSoundManager_XPW manager;
    SSoundScriptState script;
    FMOD::Event* pFire = nullptr;
    // The event is fetched from the project directly because the test has to set a velocity, and
    // PlayEvent3D is given only a position.
    ASSERT_EQ(m_pSound->GetProject()->getEvent("environment/fire ambience", FMOD_EVENT_DEFAULT, &pFire), FMOD_OK);
    const FMOD_VECTOR position{100.0f, 0.0f, 0.0f};
    const FMOD_VECTOR closing{-34.0f, 0.0f, 0.0f}; // m/s, towards the listener at the origin
    ASSERT_EQ(pFire->set3DAttributes(&position, &closing), FMOD_OK);
    ASSERT_EQ(pFire->start(), FMOD_OK);
    // Gives -1 when nothing sounds, a value that none of the expected factors has, so a lost event
    // fails the comparison.
    const auto Heard = [] {
        const std::vector<FmodTestAccess::SInstanceView> vViews = FmodTestAccess::GetSounding("environment/fire ambience");
        return vViews.empty() ? -1.0f : vViews.front().m_fDopplerFactor;
    };
    // With a speed of sound of 340 m/s and a listener at rest, the pitch factor is 340 / (340 -
    // 34) = 340 / 306, about 1.11.
    EXPECT_NEAR(Heard(), 340.0f / 306.0f, 1e-5f) << "the full shift";
    // The script's factor scales the closing speed: 0.5 gives 340 / (340 - 17) = 340 / 323, 2
    // gives 340 / (340 - 68) = 340 / 272, and 0 leaves 1. The last row puts the factor back to 1.
    const struct
    {
        const char* m_szCall;
        float m_fHeard;
    } rows[] = {
        {"SND_SetDopplerFactor(0.5)", 340.0f / 323.0f},
        {"SND_SetDopplerFactor(2)", 340.0f / 272.0f},
        {"SND_SetDopplerFactor(0)", 1.0f},
        {"SND_SetDopplerFactor(1)", 340.0f / 306.0f},
    };
    for (const auto& row : rows)
    {
        script.Run(row.m_szCall);
        EXPECT_NEAR(Heard(), row.m_fHeard, 1e-5f) << row.m_szCall;
        // The listeners' update runs between two identical checks, so an update that wrote its own
        // Doppler scale would fail the second one.
        m_pSound->Update(0.1f);
        EXPECT_NEAR(Heard(), row.m_fHeard, 1e-5f) << row.m_szCall << ", after the listeners' update";
    }
    pFire->stop(true);
    CVNLuaInterface::DestroyInstance();
}
