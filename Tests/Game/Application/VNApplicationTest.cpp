// The game application's hooks as the engine-layer application calls them.
#include "Game/Application/VNApplication.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/GlobalDataTestAccess.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystemImplInterface.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Game/World/VorennaWorld.h"
#include "Platform/Vision/VisFile.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/RecordingScene.h"

#include "Platform/Steam/SteamClient.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Platform/Win32/Rand.h"

#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The first value of the generator seeded with the time in seconds.
int FirstValueSeededWith(unsigned int uSeed)
{
    // Seeding replaces the state of the one shared generator. A value that a test wants to compare
    // has to be drawn before this helper is called.
    MsvcSrand(uSeed);
    return MsvcRand();
}

// The generator is seeded with the clock seed (the wall clock's seconds, fixed here).
TEST(CVNApplicationTest, HooksAreBoundToTheEngineLayerApplicationAndOnInitSeedsTheGeneratorWithTheClock)
{
    CVNApplication* pApplication = CVNApplication::GetInstance();
    ASSERT_NE(pApplication, nullptr);
    IOrvexApplicationInterface& application = pApplication->GetApplicationImpl();

    FixClockSeed(77);
    // A known seed goes in first. If the hook did not seed at all, the value drawn after it would
    // be the first one of seed 1, which the last check of this test rules out.
    MsvcSrand(1);
    application.GetBeforeStartFunctor().Call();
    // Drawn at once after the hook, because both comparisons below seed the generator anew.
    const int iFirst = MsvcRand();
    EXPECT_EQ(iFirst, FirstValueSeededWith(77));
    EXPECT_NE(iFirst, FirstValueSeededWith(1));
}

TEST(CVNApplicationTest, OnInitInitialisesTheGamesEnginePluginWithoutPreloadingTheGameData)
{
    // Preloading is switched on beforehand, so finding it off afterwards shows that the hook
    // switched it off and not that it was off already.
    VNEnginePlugin_cl::SetDataPreload(true);
    CVNApplication::GetInstance()->GetApplicationImpl().GetBeforeStartFunctor().Call();
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    EXPECT_TRUE(pPlugin->IsInitialized());
    EXPECT_FALSE(VNEnginePlugin_cl::GetDataPreload());
    EXPECT_EQ(VNEnginePlugin_cl::GetRegisteredNativeTypeCount(), VNEnginePlugin_cl::NATIVE_CLASS_COUNT);
    EXPECT_NE(pPlugin->GetWayPointContainer(), nullptr);
    // The plugin is shared by the whole process, so the test undoes the initialisation that the
    // hook made.
    pPlugin->DeInitEnginePlugin();
}

TEST(CVNApplicationTest, OnDeInitShutsSteamDown)
{
    // Steam's state is process-wide too. It is reset before the test to start from a known point
    // and after it to leave nothing behind, and the initialisation is asserted because the
    // shutdown check would pass without it.
    SteamTestAccess::Reset();
    ASSERT_TRUE(SteamAPI_Init());
    CVNApplication::GetInstance()->GetApplicationImpl().GetShutdownFunctor().Call();
    EXPECT_FALSE(SteamAPI_IsInitialized());
    SteamTestAccess::Reset();
    // The end destroyed the game data; the tests after this one have it again.
    GlobalDataTestAccess::AllowRecreation();
}

class CVNApplicationEngineTest : public CEngineFixture
{
protected:
    // A test that ends the application destroys the game data; the tests after it have it again.
    void TearDown() override
    {
        CEngineFixture::TearDown();
        GlobalDataTestAccess::AllowRecreation();
    }
};

// The second argument decides the role, and just in lower case. "client" is accepted with two or
// three arguments in all, "server" with exactly two. Anything else gives the defaults, not
// networked and host, so "server extra" with its three arguments is treated like a start without a
// role.
TEST(CVNApplicationTest, TheCommandLineSetsTheNetworkRole)
{
    struct SCase
    {
        // The whole argument list, with the program's name first, so its size is the argc that the
        // parser gets.
        std::vector<std::string> m_vArguments;
        bool m_bNetworked;
        bool m_bHost;
    };
    const SCase aCases[] = {
        {{"Skarrow"}, false, true},
        {{"Skarrow", "client"}, true, false},
        {{"Skarrow", "client", "host.example"}, true, false},
        {{"Skarrow", "client", "host.example", "more"}, false, true},
        {{"Skarrow", "server"}, true, true},
        {{"Skarrow", "server", "extra"}, false, true},
        {{"Skarrow", "Client"}, false, true},
        {{"Skarrow", "SERVER"}, false, true},
        {{"Skarrow", "/s", "Britain_MS_00"}, false, true},
    };
    for (const SCase& test : aCases)
    {
        std::vector<char*> vArgv;
        // The parser takes writable char pointers, so it gets the characters of copies and the
        // table stays untouched. The copies are complete before pointers into them are taken, as a
        // growing vector could move the strings.
        std::vector<std::string> vCopies = test.m_vArguments;
        for (std::string& sArgument : vCopies)
            vArgv.push_back(&sArgument[0]);
        // The cases run on the same application one after another, so they also show that a role
        // is replaced and not kept: the four-argument case follows two client cases and still has
        // to give the defaults.
        CVNApplication::GetInstance()->ParseCommandLine(static_cast<int>(vArgv.size()), vArgv.data());
        const std::string sLine = test.m_vArguments.size() > 1 ? test.m_vArguments[1] : "(none)";
        EXPECT_EQ(IsNetworkedFromCommandLine(), test.m_bNetworked) << sLine << " of " << test.m_vArguments.size();
        EXPECT_EQ(IsHostFromCommandLine(), test.m_bHost) << sLine << " of " << test.m_vArguments.size();
    }
    // A count of 0 comes with a null array, which must not be read. It also sets the defaults
    // again for the tests that follow.
    CVNApplication::GetInstance()->ParseCommandLine(0, nullptr);
    EXPECT_FALSE(IsNetworkedFromCommandLine());
}

// A host name that is too long is dropped as a whole, not cut: the name becomes empty and a report
// is made, but the process stays a networked client. A name of exactly MAX_SERVER_HOST characters
// is kept, one character more is refused.
TEST(CVNApplicationTest, TheHostAfterClientIsKeptUpToTheLongestHostNameAndALongerOneIsReported)
{
    struct SCase
    {
        size_t m_uLength;
        bool m_bKept;
    };
    for (const SCase& test : {SCase{0, true}, SCase{12, true}, SCase{CVNApplication::MAX_SERVER_HOST, true},
                              SCase{CVNApplication::MAX_SERVER_HOST + 1, false}, SCase{200000, false}})
    {
        SCOPED_TRACE(test.m_uLength);
        std::string sProgram = "Skarrow";
        std::string sClient = "client";
        std::string sHost(test.m_uLength, 'h');
        // As the process hands them: the arguments, then a null.
        char* apArgv[] = {&sProgram[0], &sClient[0], &sHost[0], nullptr};
        // Made anew for each case, so a report from an earlier length cannot be taken for one of
        // this length.
        CReportCapture reports;
        CVNApplication::GetInstance()->ParseCommandLine(3, apArgv);
        EXPECT_TRUE(IsNetworkedFromCommandLine());
        EXPECT_FALSE(IsHostFromCommandLine());
        EXPECT_EQ(GetServerHostFromCommandLine(), test.m_bKept ? sHost : "");
        // For the empty name both outcomes give an empty host, so it is the absence of a report
        // that shows the name was accepted.
        EXPECT_EQ(reports.Contains("longer than 255 characters"), !test.m_bKept);
    }
    // Parsing an empty command line also clears the host, so no name is left for later tests.
    CVNApplication::GetInstance()->ParseCommandLine(0, nullptr);
    EXPECT_EQ(GetServerHostFromCommandLine(), "");
}

// The return value tells whether the path was taken. The limit itself is still accepted and one
// character more is not, and a refusal leaves the stored path as it was, with no part of the new
// one copied in.
TEST(CVNApplicationTest, AnInstalledDataPathLongerThanAPathMayBeIsRefusedAndTheOneBeforeKept)
{
    const std::string sLongest(MAX_INSTALLED_DATA_PATH, 'a');
    EXPECT_TRUE(SetInstalledDataPath(sLongest.c_str()));
    EXPECT_EQ(GetInstalledDataPath(), sLongest);
    const std::string sTooLong(MAX_INSTALLED_DATA_PATH + 1, 'b');
    EXPECT_FALSE(SetInstalledDataPath(sTooLong.c_str()));
    EXPECT_EQ(GetInstalledDataPath(), sLongest);
    EXPECT_FALSE(SetInstalledDataPath(std::string(100000, 'c').c_str()));
    EXPECT_TRUE(SetInstalledDataPath("/games/skarrow"));
    // Storing a path does not switch to it. The flag chooses between the installed path and the
    // normal data root, and clearing it brings the normal root back although the installed path is
    // still stored.
    SetInstalledDataFlag(true);
    EXPECT_STREQ(GetCurrentDataRoot(), "/games/skarrow");
    SetInstalledDataFlag(false);
    EXPECT_STREQ(GetCurrentDataRoot(), GetDataRootPath());
}

// Each first scene and curtain that cannot be made ends the start with exit code 4.
TEST_F(CVNApplicationEngineTest, AFirstSceneOrCurtainThatCannotBeMadeEndsTheStart)
{
    COrvexEngineImpl* pEngine = CreateEngine();
    // Each failing allocation, with the scenes queued before it and whether player 0's profile
    // was marked past the press-start step (once the intro video is queued).
    struct SCase
    {
        const char* m_szFailing;
        int m_iQueued;
        bool m_bMarked;
    };
    // The rows follow the order in which StartFirstScenes makes its objects, a curtain before its
    // scene. Scenes queued before a failure stay queued: when CFMVScene cannot be made, the two
    // before it are still there.
    const SCase aCases[] = {{"CSimpleCurtain", 0, false}, {"VNPellmarkLogoScene", 0, false},
                            {"CVNFadingSceneCurtain", 1, false}, {"CDummyScene", 1, false},
                            {"CFMVScene", 2, false}, {"CMainMenuFlashScene", 3, true}};
    COrvexSceneManager* pScenes = pEngine->GetSceneManager();
    SProfile* pProfile = CGlobalData::GetInstance()->GetProfileData()->GetProfile(0);
    ASSERT_NE(pProfile, nullptr);
    for (const SCase& test : aCases)
    {
        SCOPED_TRACE(test.m_szFailing);
        // The last row ends with the profile marked, and the mark belongs to what is checked, so
        // every run starts from an unmarked profile.
        pProfile->m_bIntroSeen = 0;
        const size_t uBefore = ExitCodes().size();
        // Nothing is taken from the queue between the rows, so it grows by 0, 0, 1, 1, 2 and 3,
        // which is 7 by the end. The checks therefore compare differences, and the exit codes are
        // treated the same way.
        const int iQueuedBefore = pScenes->GetEnqueuedScenesCount();
        SceneAllocation::FailingName() = test.m_szFailing;
        CVNApplication::GetInstance()->StartFirstScenes();
        const std::vector<UINT> vCodes = ExitCodes();
        ASSERT_EQ(vCodes.size(), uBefore + 1);
        EXPECT_EQ(vCodes.back(), CVNApplication::EXIT_FIRST_SCENES_NOT_MADE);
        EXPECT_EQ(pScenes->GetEnqueuedScenesCount() - iQueuedBefore, test.m_iQueued);
        EXPECT_EQ(pProfile->m_bIntroSeen, test.m_bMarked ? 1 : 0);
    }
    const int iQueuedBefore = pScenes->GetEnqueuedScenesCount();
    // The name stays in force until it is cleared. Without this the run that should succeed would
    // fail at CMainMenuFlashScene again.
    SceneAllocation::FailingName().clear();
    pProfile->m_bIntroSeen = 0;
    CVNApplication::GetInstance()->StartFirstScenes();
    EXPECT_EQ(pScenes->GetEnqueuedScenesCount() - iQueuedBefore, 4);
    // Six failing rows gave one exit code each, so a total of six means that the successful run
    // added none.
    EXPECT_EQ(ExitCodes().size(), 6u);
    EXPECT_EQ(pProfile->m_bIntroSeen, 1);
    CGlobalData::GetInstance()->DestroyProfileData();
}

TEST_F(CVNApplicationEngineTest, OnDeInitResetsTheTrophiesStopsTheGamesSoundAndLetsTheParticleTypesGo)
{
    COrvexEngineImpl* pEngine = CreateEngine();
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Data"));
    // The game's sound as the game data's loading leaves it (once in the process), with music.
    CSoundManager* pSound = pEngine->GetSoundManager();
    CMissionSoundManager_XPW::InitSoundSystem();
    if (!pSound->GetProject())
    {
        pSound->LoadProject(CMissionSoundManager_XPW::PROJECT_FILE);
        pSound->LoadSoundBank("Sound/MissionSounds/PC/music_bank.fsb", 3);
    }
    ASSERT_NE(pSound->GetProject(), nullptr);
    pSound->PlayMusic("music/MenuMusic", 0.0f, 1.0f);
    // The music has to be sounding before the shutdown, or the empty list after it would prove
    // nothing.
    ASSERT_EQ(FmodTestAccess::GetSounding("music/MenuMusic").size(), 1u);
    // The store's statistics asked for.
    ASSERT_TRUE(SteamAPI_Init());
    ITrophySystem_ImplInterface* pTrophies = pEngine->GetTrophySystem()->GetImplementation();
    ASSERT_NE(pTrophies, nullptr);
    pTrophies->RequestStats();
    ASSERT_NE(pTrophies->GetState(), TROPHY_STATE_IDLE);
    // A mission's particle types.
    SParticleConfig type;
    type.m_sName = "EPT_DEINIT_TEST";
    CGlobalData::GetInstance()->m_gameData.GetParticles().PushBack(type);
    CGlobalData::GetInstance()->m_session.m_currentScene = -1;
    // The types are gathered from the game data, so this call has to come after the new type was
    // added there.
    CParticleCache::GetInstance()->InitSceneTypes();
    ASSERT_GT(CParticleCache::GetInstance()->GetSceneTypeCount(), 0);

    // The hook does not destroy the engine, so pTrophies and pSound, which were fetched before it,
    // can still be read afterwards. The game data is gone, and GetInstance gives null instead of
    // making it again.
    CVNApplication::GetInstance()->GetApplicationImpl().GetShutdownFunctor().Call();
    EXPECT_EQ(pTrophies->GetState(), TROPHY_STATE_IDLE);
    EXPECT_TRUE(FmodTestAccess::GetSounding("music/MenuMusic").empty());
    EXPECT_EQ(pSound->GetProject(), nullptr);
    EXPECT_EQ(CParticleCache::GetInstance()->GetSceneTypeCount(), 0);
    EXPECT_EQ(CGlobalData::GetInstance(), nullptr);
    EXPECT_FALSE(SteamAPI_IsInitialized());
}

TEST_F(CVNApplicationEngineTest, OnDeInitTearsTheScenesDownWhileTheEngineStillExists)
{
    COrvexEngineImpl* pEngine = CreateEngine();
    CEventLog log;
    COrvexSceneManager* pScenes = pEngine->GetSceneManager();
    pScenes->ChangeScene(new CRecordingScene("menu", &log));
    // ChangeScene by itself just queues the scene; the update makes it the current one, which the
    // shutdown then has to end.
    pScenes->Update(0.1f);
    // Empties the log of what the start of the scene wrote, so the next Take holds the entries of
    // the shutdown alone: first the DeInit, then the deletion.
    log.Take();
    CVNApplication::GetInstance()->GetApplicationImpl().GetShutdownFunctor().Call();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"menu DeInit", "menu deleted"}));
    EXPECT_EQ(pScenes->GetCurrentScene(), nullptr);
}
} // namespace

TEST_F(CVNApplicationEngineTest, TheFirstMissionsSceneLoadsIntoGameObjectsAndItsDeInitRunsAtOnDeInit)
{
    if (!std::filesystem::exists(SKARROW_BINARY_DIR "/run/Scenes/Britain_MS_00.vscene"))
        GTEST_SKIP() << "the sample data is not built";
    COrvexEngineImpl* pEngine = CreateEngine();
    GetOrvexFrameFlags().m_bStandAlone.store(false);
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"));
    // The engine's plugin is initialised before the game's, and the end of the test takes them
    // down in the opposite order.
    GetOrvexEnginePlugin()->InitEnginePlugin();
    // Switched off before InitEnginePlugin, so that the plugin starts without loading the game
    // data in advance.
    VNEnginePlugin_cl::SetDataPreload(false);
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    pPlugin->InitEnginePlugin();
    CVNApplication* pApplication = CVNApplication::GetInstance();

    auto* pMission = new CVorennaMission("Britain_MS_00.vscene", 1);
    COrvexSceneManager* pScenes = pEngine->GetSceneManager();
    pScenes->ChangeScene(pMission);
    // The scene is loaded during this update, so its world and objects can be looked at only after
    // it.
    pScenes->Update(0.1f);
    ASSERT_EQ(pScenes->GetCurrentScene(), pMission);
    ASSERT_NE(pMission->GetVorennaWorld(), nullptr);
    EXPECT_TRUE(pMission->GetVorennaWorld()->IsSceneLoaded());
    // The same five way points are expected in two places, the plugin's container and the
    // mission's own list.
    EXPECT_EQ(pPlugin->GetWayPointContainer()->GetCount(), 5);
    EXPECT_EQ(pMission->GetWayPoints()->GetCount(), 5);
    ASSERT_NE(CGlobalData::GetInstance()->m_session.m_pTerrainInfo, nullptr);

    // The scene manager owns the mission and deletes it here, so pMission is not used any more.
    // The game data goes as well, which is why the terrain is now looked up through the plugin and
    // not through the session.
    pApplication->GetApplicationImpl().GetShutdownFunctor().Call();
    EXPECT_EQ(pScenes->GetCurrentScene(), nullptr);
    EXPECT_EQ(pPlugin->GetWayPointContainer()->GetCount(), 0);
    EXPECT_EQ(pPlugin->GetGroupTree()->GetGroupCount(), 0);
    EXPECT_EQ(pPlugin->GetTerrainInfo(), nullptr);

    pPlugin->DeInitEnginePlugin();
    GetOrvexEnginePlugin()->ClearEditorContainers();
    GetOrvexEnginePlugin()->DeInitEnginePlugin();
    SteamTestAccess::Reset();
}
