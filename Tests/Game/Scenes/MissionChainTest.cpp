// The mission scene's chain: the nesting of the layers' Init and DeInit, the order in which the
// managers are made, stepped and deleted, a start that stops when one of them cannot be made,
// the published global access, the freeze toggle, and the scene tables.
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/Curtains/BlackCurtain.h"
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/HudComponent.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/VNManagers/PostprocessManager/PostprocessManager.h"
#include "Game/World/VorennaWorld.h"
#include "Game/Scenes/BaseScene/SceneTables.h"
#include "Game/Useful/VNStateMachine.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Engine/PhysicsModule.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Tests/Game/Scenes/MissionTestSupport.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
using MissionTest::CMissionFixture;
using TSteps = std::vector<std::string>;

// The order shows the nesting: each layer calls the one beneath it before doing its own work,
// except that the managers' layer makes CMasterAI and the sound manager before it calls
// CVorennaSceneBase::Init. The other managers follow once that base has run.
const TSteps kMissionChainInit = {
    "CVorennaMission::Init", "CVorennaScene::Init", "CVorennaSceneBaseGameLuaListener::Init",
    "CVorennaSceneBaseStateProcessing::Init", "CVorennaSceneBaseManagers::Init", "create CMasterAI",
    "create CMissionSoundManager_XPW", "CVorennaSceneBase::Init", "create CVorennaWorld", "create CVNTimer",
    "create CBulletFabric", "create CGoalManager", "create CScrapManager", "create CCommonHud",
    "create CCommonHudManager", "create CVNDialogManager", "create CRandomActionManager",
    "create CLuaScriptPauseManager", "create CHitTestManager", "create CDamageExplosionManager",
    "create CGroupParticleLimiter", "create CMissionObjectivesManager", "create CMedalManager",
    "CVorennaSceneBaseGameObjects::Init", "CVorennaSceneBasePlayers::Init", "CVorennaSceneBaseGameMenu::Init"};

// The deletions are not the creations reversed: CBulletFabric goes before CGoalManager although it
// was made first, and the sound manager goes last, after the scene base's DeInit. CVorennaWorld
// and CVNTimer have a create step but no delete step, so their end is checked through their
// getters.
const TSteps kMissionChainDeInit = {
    "CVorennaMission::DeInit", "CVorennaScene::DeInit", "CVorennaSceneBaseGameLuaListener::DeInit",
    "CVorennaSceneBaseStateProcessing::DeInit", "CVorennaSceneBaseGameMenu::DeInit",
    "CVorennaSceneBasePlayers::DeInit", "CVorennaSceneBaseGameObjects::DeInit", "CVorennaSceneBaseManagers::DeInit",
    "delete CMedalManager", "delete CMissionObjectivesManager", "delete CGroupParticleLimiter",
    "delete CVNDialogManager", "delete CCommonHudManager", "delete CCommonHud", "delete CBulletFabric",
    "delete CGoalManager", "delete CScrapManager", "delete CMasterAI", "delete CRandomActionManager",
    "delete CLuaScriptPauseManager", "delete CHitTestManager", "delete CDamageExplosionManager",
    "CVorennaSceneBase::DeInit", "delete CMissionSoundManager_XPW"};

// CBulletFabric has to stay the first entry, since the test of a frame without time drops exactly
// that one to get its expected list.
const TSteps kMissionChainUpdate = {
    "update CBulletFabric", "update CGoalManager", "update CMasterAI", "update CCommonHud",
    "update CMissionSoundManager_XPW", "update CVNDialogManager", "update CScrapManager",
    "update CRandomActionManager", "update CLuaScriptPauseManager", "update CHitTestManager",
    "update CDamageExplosionManager", "update CGroupParticleLimiter", "update objects"};

class CMissionChainTest : public CMissionFixture
{
protected:
    // What the mission's start writes to the run log.
    static std::string InitLogged(CVorennaMission& mission)
    {
        // The run log is written to standard output, so it is switched on just for the captured
        // Init and off again afterwards, which keeps it out of the other tests' output.
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        mission.Init();
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);
        return sLog;
    }
};

TEST_F(CMissionChainTest, InitAndDeInitNestTheLayersAndMakeAndDeleteTheManagersInTheirOrders)
{
    CVorennaMission mission("Nowhere.vscene", 1);
    // TakeSteps hands over the steps recorded since the previous call. Each comparison below
    // therefore covers a single phase, and a call whose result is ignored only clears the record.
    EXPECT_TRUE(TakeSteps().empty()) << "the constructor makes nothing";
    mission.Init();
    EXPECT_EQ(TakeSteps(), kMissionChainInit);
    // The mission is reached through a base-class pointer, so it is cast to the same interface
    // before the addresses are compared.
    EXPECT_EQ(GetGlobalAccess(), static_cast<IGlobalAccess*>(&mission));
    EXPECT_NE(mission.GetWorld(), nullptr);
    EXPECT_NE(mission.GetHitTestManager(), nullptr);
    EXPECT_EQ(mission.GetCommonHud()->GetVisibility(), 0xFE4BA7D0u) << "every component but the curtain group";

    mission.DeInit();
    EXPECT_EQ(TakeSteps(), kMissionChainDeInit);
    EXPECT_EQ(GetGlobalAccess(), nullptr);
    // The mission object outlives its DeInit, so deleting a manager is not enough: its pointer
    // must also be cleared, or these getters would hand out dead objects. The world and the timer,
    // which leave no delete step, are covered here.
    for (const void* pManager :
         {static_cast<const void*>(mission.GetWorld()), static_cast<const void*>(mission.GetScrapManager()),
          static_cast<const void*>(mission.GetMissionSoundManager()), static_cast<const void*>(mission.GetHitTestManager()),
          static_cast<const void*>(mission.GetMissionObjectivesManager()), static_cast<const void*>(mission.GetTimer()),
          static_cast<const void*>(mission.GetDamageExplosionManager()), static_cast<const void*>(mission.GetMasterAI()),
          static_cast<const void*>(mission.GetCommonHud()), static_cast<const void*>(mission.GetMedalManager())})
        EXPECT_EQ(pManager, nullptr);
}

// Each manager that cannot be made stops the start where it was to be made: the rest of Init
// is skipped, a frame does nothing, and DeInit deletes what was made, in its order.
class CMissionPartialInitTest : public CMissionFixture, public ::testing::WithParamInterface<const char*>
{
};

// One run for each manager name. The expected steps are derived from the two whole lists and from
// what this Init really recorded, so a change in the order of creation needs an edit only in those
// lists.
TEST_P(CMissionPartialInitTest, AManagerThatCannotBeMadeStopsTheStartAndDeInitDeletesWhatWasMade)
{
    const std::string sFailing = GetParam();
    // The name has to be set before Init, which is where the managers are allocated.
    SceneAllocation::FailingName() = sFailing;
    CVorennaMission mission("Nowhere.vscene", 1);
    mission.Init();
    const TSteps vInit = TakeSteps();
    // The create step is recorded even for the allocation that fails, so its place in the list
    // marks where the start stopped.
    const auto itFailed = std::find(vInit.begin(), vInit.end(), "create " + sFailing);
    ASSERT_NE(itFailed, vInit.end());
    // Everything up to the failed allocation ran as in a whole start; after it the layers only
    // return, making nothing.
    const size_t uMade = static_cast<size_t>(itFailed - vInit.begin()) + 1;
    // std::equal reads as many elements from the second range as the first one has, so uMade must
    // not exceed the whole list. For CMasterAI, at index 5, uMade is 6: five layer steps and the
    // failed creation.
    ASSERT_LE(uMade, kMissionChainInit.size());
    EXPECT_TRUE(std::equal(vInit.begin(), vInit.begin() + static_cast<std::ptrdiff_t>(uMade), kMissionChainInit.begin()));
    // Layer names may still turn up after the failure, since the outer layers go on calling the
    // inner ones. Only creations are ruled out.
    for (auto it = vInit.begin() + static_cast<std::ptrdiff_t>(uMade); it != vInit.end(); ++it)
        EXPECT_EQ(it->find("create "), std::string::npos) << *it;

    // With some managers absent, neither a frame nor a render may step those that do exist, so the
    // record must stay empty.
    mission.OnNextFrame(0.1f);
    mission.Render(1);
    EXPECT_TRUE(TakeSteps().empty());

    mission.DeInit();
    const TSteps vDeInit = TakeSteps();
    // Only the managers made are deleted, in the whole DeInit's order.
    TSteps vExpected;
    // Layer steps are expected whatever failed. A deletion is expected only when the matching
    // creation was recorded and was not the failing one. If the sound manager fails, "delete
    // CMasterAI" is the only deletion left.
    for (const std::string& sStep : kMissionChainDeInit)
    {
        // "delete " has seven characters, which is why seven are compared here and substr(7) below
        // yields the bare class name.
        if (sStep.compare(0, 7, "delete ") != 0)
        {
            vExpected.push_back(sStep);
            continue;
        }
        const std::string sCreated = "create " + sStep.substr(7);
        if (std::find(vInit.begin(), vInit.end(), sCreated) != vInit.end() && sCreated != "create " + sFailing)
            vExpected.push_back(sStep);
    }
    EXPECT_EQ(vDeInit, vExpected);
    // The access is published before the first manager is made, so a broken start must withdraw it
    // as well.
    EXPECT_EQ(GetGlobalAccess(), nullptr);
}

// The names are spread over the chain, from the first manager to the last. For CVNTimer the world
// already exists, but it has no delete step, so the expected list is the same as when
// CVorennaWorld itself fails.
INSTANTIATE_TEST_SUITE_P(EachManager, CMissionPartialInitTest,
                         ::testing::Values("CMasterAI", "CMissionSoundManager_XPW", "CVorennaWorld", "CVNTimer",
                                           "CBulletFabric", "CGoalManager", "CCommonHud", "CVNDialogManager",
                                           "CHitTestManager", "CMedalManager"));

TEST_F(CMissionChainTest, EachFrameStepsTheManagersInTheirOrderUnlessPausedAndTheBulletsOnlyWithTime)
{
    CVorennaMission mission("Nowhere.vscene", 1);
    mission.Init();
    TakeSteps();
    ASSERT_NE(CVNPhysXManager::GetInstance(), nullptr);
    // The physics manager is reached as a process-wide instance and Init may already have stepped
    // it, so the test counts from this value and not from zero.
    const int iPhysicsUpdates = CVNPhysXManager::GetInstance()->GetStepCounter();
    mission.OnNextFrame(0.1f);
    EXPECT_EQ(TakeSteps(), kMissionChainUpdate);
    EXPECT_EQ(CVNPhysXManager::GetInstance()->GetStepCounter(), iPhysicsUpdates + 1) << "the physics once a frame";

    // A frame of zero length is not a pause: apart from the bullets, every manager is still
    // updated, and the physics counter rises too, which the count of two further down relies on.
    mission.OnNextFrame(0.0f);
    TSteps vWithoutBullets(kMissionChainUpdate.begin() + 1, kMissionChainUpdate.end());
    EXPECT_EQ(TakeSteps(), vWithoutBullets);

    // The paused frame leaves no manager step and no physics step. The frame time still changes
    // from the previous frame's 0 to 0.1, which shows that the scene base ran.
    CGlobalData::GetInstance()->m_session.m_bPaused = true;
    mission.OnNextFrame(0.1f);
    EXPECT_TRUE(TakeSteps().empty());
    EXPECT_EQ(CVNPhysXManager::GetInstance()->GetStepCounter(), iPhysicsUpdates + 2) << "no physics while paused";
    EXPECT_FLOAT_EQ(CGlobalData::GetInstance()->m_session.m_frameTime, 0.1f) << "the scene base's step still runs";
    mission.DeInit();
}

TEST_F(CMissionChainTest, TheGlobalAccessIsTheNewMissionsFromTheFirstStepOfInitBeforeItsWorldExists)
{
    CVorennaMission mission("Nowhere.vscene", 1);
    EXPECT_EQ(GetGlobalAccess(), nullptr);
    IGlobalAccess* pSeen = nullptr;
    bool bWorldSeen = true;
    // The sink runs inside Init and looks at the access at the moment CMasterAI is made, the first
    // manager and the one before the world. It captures the two locals by reference, so they have
    // to outlive Init.
    SceneAllocation::TraceSink() = [&](const char* szStep) {
        if (std::string(szStep) == "create CMasterAI")
        {
            pSeen = GetGlobalAccess();
            // bWorldSeen starts as true, so the expectation below fails if this step never comes.
            // A null access would also give false here, which is why pSeen is checked as well.
            bWorldSeen = pSeen && pSeen->GetWorld() != nullptr;
        }
    };
    mission.Init();
    EXPECT_EQ(pSeen, static_cast<IGlobalAccess*>(&mission));
    EXPECT_FALSE(bWorldSeen);
    // Both interfaces must lead to the same mission. The casts adjust the pointer to the matching
    // base before the comparison.
    EXPECT_EQ(GetGlobalAccess()->GetObjectAccess(), static_cast<IObjectAccess*>(&mission));
    mission.DeInit();
    EXPECT_EQ(GetGlobalAccess(), nullptr);
}

TEST_F(CMissionChainTest, AnUnknownSceneFileGivesSceneNumber45AndTheatre0)
{
    struct SCase
    {
        const char* m_szFile;
        int32_t m_iScene;
        int32_t m_iTheatre;
    };
    // The rows cover one scene from each theatre, one known scene without a theatre (-1) and two
    // unknown names. An unknown name still gets theatre 0, not -1. The last row shows that the
    // lookup is case-sensitive, as a lower-case name falls through to 45.
    for (const SCase& test : {SCase{"Nowhere.vscene", 45, 0}, SCase{"Britain_MS_00.vscene", 0, 0},
                              SCase{"Africa_MS_01.vscene", 9, 1}, SCase{"Russia_MS_08.vscene", 21, 2},
                              SCase{"Pacific_MS_09.vscene", 29, 3}, SCase{"QP_Dover.vscene", 31, -1},
                              SCase{"britain_ms_00.vscene", 45, 0}})
    {
        SCOPED_TRACE(test.m_szFile);
        CVorennaMission mission(test.m_szFile, 1);
        // Scene number and theatre are read only after Init, and every row overwrites both, so the
        // cases do not depend on their order.
        mission.Init();
        EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_currentScene, test.m_iScene);
        EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_theatre, test.m_iTheatre);
        mission.DeInit();
    }
}

// Running from the data archives, a mission mounts its theatre archive as it starts; leaving it
// for the next scene or for the menu lets that archive and the all-planes archive go, while a
// restart keeps both for the new start.
TEST_F(CMissionChainTest, LeavingForTheNextSceneOrQuittingUnmountsTheMissionsArchivesARestartKeepsThem)
{
    TestSupport::CTemporaryFolder folder("mission-archives");
    // An empty archive: its end-of-directory record alone.
    std::vector<uint8_t> vEmptyArchive = {'P', 'K', 5, 6};
    // The record has a fixed length of 22 bytes. With everything after the signature zero it
    // announces no entries and no comment, so the file can be mounted though it holds nothing.
    vEmptyArchive.resize(22, 0);
    // VNData00.v puts the file system into archive mode, the second file is the all-planes
    // archive, and the third belongs to the theatre of the Britain scene started below.
    for (const char* szArchive : {"VNData00.v", "VNData_allplanes_00.v", "VNData_britain_00.v"})
        TestSupport::WriteBytes(folder.Path() / szArchive, vEmptyArchive);
    using S = CVorennaSceneBaseStateProcessing;
    // m_pLeave is a plain function pointer, so the lambdas in the table must not capture anything.
    struct SCase
    {
        const char* m_szLeave;
        void (*m_pLeave)(CVorennaMission&);
        bool m_bMountedAfter;
    };
    // The qualified calls m.S::RestartMission() and m.S::RestartFromCheckpoint() run the state
    // layer's own versions, whatever the mission class declares under those names.
    const SCase aCases[] = {
        {"next scene", [](CVorennaMission& m) { m.GoToNextScene(); }, false},
        {"quit", [](CVorennaMission& m) { m.QuitMission(); }, false},
        {"restart", [](CVorennaMission& m) { m.S::RestartMission(); }, true},
        {"restart from the checkpoint", [](CVorennaMission& m) { m.S::RestartFromCheckpoint(); }, true},
        {"no leave code", [](CVorennaMission&) {}, true}};
    // Every case starts from a new file-system instance, because the previous round destroyed its
    // own. Nothing mounted in one case can make the next one pass.
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szLeave);
        CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance();
        // The root must be set before the mount, which looks for the archives there.
        pFileSystem->SetDataRoot(folder.String().c_str());
        pFileSystem->MountDataArchives();
        // Without archive mode there would be no archive to let go and the mounted flags checked
        // below would say nothing, so the case stops here.
        ASSERT_TRUE(pFileSystem->IsArchiveMode());
        // The menu's preload mounted the all-planes archive.
        pFileSystem->SetAllPlanesArchiveMounted(true);
        {
            // The inner block ends the mission's life before the flags are read and before the
            // file-system instance is destroyed.
            CVorennaMission mission("Britain_MS_00.vscene", 1);
            mission.Init();
            EXPECT_TRUE(pFileSystem->IsSceneArchiveMounted());
            // The way of leaving is chosen before DeInit, and the flags are read only after both.
            // The case without a leave call shows that DeInit alone keeps the archives mounted.
            c.m_pLeave(mission);
            mission.DeInit();
        }
        EXPECT_EQ(pFileSystem->IsAllPlanesArchiveMounted(), c.m_bMountedAfter);
        EXPECT_EQ(pFileSystem->IsSceneArchiveMounted(), c.m_bMountedAfter);
        // The keeping cases still have both archives mounted here. They are released first, then
        // the instance goes, and the data directories last, so the next round begins with none.
        pFileSystem->SetAllPlanesArchiveMounted(false);
        pFileSystem->SetSceneDataArchives("", false);
        CVNFileSystemManager::DestroyInstance();
        Vision::File.RemoveAllDataDirectories();
    }
}

// A mission started without the main menu's preload (from the debug menu) has its world mount
// the all-planes archive before it preloads the planes, a campaign mission and a survival match
// alike; in folder mode there is nothing to mount.
TEST_F(CMissionChainTest, TheWorldMountsTheAllPlanesArchiveBeforeItPreloadsThePlanes)
{
    TestSupport::CTemporaryFolder folder("mission-planes-archive");
    std::vector<uint8_t> vEmptyArchive = {'P', 'K', 5, 6};
    vEmptyArchive.resize(22, 0);
    // This archive stays in the folder for all cases. What changes from case to case is
    // VNData00.v, which decides between archive and folder mode.
    TestSupport::WriteBytes(folder.Path() / "VNData_allplanes_00.v", vEmptyArchive);
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    // The game type belongs to the global session and each case overwrites it, so it is put back
    // after the loop.
    const int32_t iSavedGameType = session.m_gameType;
    struct SCase
    {
        const char* m_szName;
        bool m_bArchiveMode; // VNData00.v in the data root
        int32_t m_iGameType;
        bool m_bMounted;
    };
    // The game types are bit flags: the survival match is the single-screen bit combined with the
    // survival bit. In the third row the planes archive lies on the disk but must not be mounted.
    const SCase aCases[] = {{"campaign mission", true, GAME_TYPE_SINGLE_SCREEN, true},
                            {"survival match", true, GAME_TYPE_SINGLE_SCREEN | GAME_TYPE_SURVIVAL, true},
                            {"folder mode", false, GAME_TYPE_SINGLE_SCREEN, false}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        std::error_code error;
        // The overload with an error code does not throw, and a file that is not there is no
        // failure, so every round starts without VNData00.v whatever the last one left.
        std::filesystem::remove(folder.Path() / "VNData00.v", error);
        if (c.m_bArchiveMode)
            TestSupport::WriteBytes(folder.Path() / "VNData00.v", vEmptyArchive);
        CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance();
        pFileSystem->SetDataRoot(folder.String().c_str());
        pFileSystem->MountDataArchives();
        ASSERT_EQ(pFileSystem->IsArchiveMode(), c.m_bArchiveMode);
        // The archive must not be mounted yet, so that finding it mounted after Init can be put
        // down to the mission.
        ASSERT_FALSE(pFileSystem->IsAllPlanesArchiveMounted());
        // Counted after the base archives are mounted, so the difference taken below holds only
        // what the mission's start adds.
        const int iDirectories = Vision::File.GetDataDirectoryCount();
        // Set before Init, where the world preloads the planes and so needs the archive.
        session.m_gameType = c.m_iGameType;
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        {
            CVorennaMission mission("Britain_MS_00.vscene", 1);
            mission.Init();
            EXPECT_EQ(pFileSystem->IsAllPlanesArchiveMounted(), c.m_bMounted);
            // The all-planes archive and the theatre archive (absent here: nothing for it).
            EXPECT_EQ(Vision::File.GetDataDirectoryCount(), iDirectories + (c.m_bMounted ? 1 : 0));
            mission.DeInit();
        }
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);
        // Each mode has its own log line, so a wrong branch shows even if the mounted flag
        // happened to be right. On failure only the first 2000 characters of the log are printed.
        EXPECT_NE(sLog.find(c.m_bMounted ? "data: the all-planes archive mounted for the mission's planes"
                                         : "data: the mission's planes come from the data folder"),
                  std::string::npos)
            << sLog.substr(0, 2000);
        pFileSystem->SetAllPlanesArchiveMounted(false);
        pFileSystem->SetSceneDataArchives("", false);
        CVNFileSystemManager::DestroyInstance();
        Vision::File.RemoveAllDataDirectories();
    }
    session.m_gameType = iSavedGameType;
}

TEST(SceneTablesTest, TheatresOfSceneNumbers)
{
    // The pairs stand at both ends of each range: 0 to 8 is theatre 0, 9 to 14 is 1, 15 to 21 is
    // 2, 22 to 29 is 3, 30 to 38 has none, and 39 to 45 is 0 again. Numbers outside 0 to 45 give
    // -1.
    const int32_t aiExpected[][2] = {{-2, -1}, {-1, -1}, {0, 0},  {8, 0},  {9, 1},  {14, 1}, {15, 2}, {21, 2},
                                     {22, 3},  {29, 3},  {30, -1}, {38, -1}, {39, 0}, {44, 0}, {45, 0}, {46, -1}};
    for (const auto& pair : aiExpected)
        EXPECT_EQ(GetSceneTheatre(pair[0]), pair[1]) << pair[0];
}

TEST(SceneTablesTest, SceneFileNamesAndNumbers)
{
    EXPECT_STREQ(GetSceneFileNameForMission(0), "Britain_MS_00.vscene");
    EXPECT_STREQ(GetSceneFileNameForMission(43), "Ultimate_Test_Scene.vscene");
    // 45 is the number every unknown name gets, so it has no file to go back to. The two lookups
    // are inverse only for scenes in the table, and callers must expect null here.
    EXPECT_EQ(GetSceneFileNameForMission(45), nullptr);
    EXPECT_EQ(GetSceneFileNameForMission(-1), nullptr);
    EXPECT_EQ(GetSceneFileNameForMission(46), nullptr);
    EXPECT_EQ(GetSceneEnumFromFileName("Test_Lotniska.vscene"), 41);
    // A null name is treated like an unknown one.
    EXPECT_EQ(GetSceneEnumFromFileName(nullptr), 45);
}

TEST(SceneTablesTest, WeaponKindsByTheFirstLetterOfTheirName)
{
    // Only B, T, R and G, in either case, choose another weapon. Any other first letter gives the
    // machine gun, so "Flak" does, as do an empty name and a null one.
    const std::pair<const char*, EWeaponType> aCases[] = {
        {"MG 7.7", EWT_MACHINEGUN}, {"machinegun", EWT_MACHINEGUN}, {"Bomb", EWT_BOMB}, {"bomb", EWT_BOMB},
        {"Torpedo", EWT_TORPEDO}, {"t", EWT_TORPEDO}, {"Rocket", EWT_ROCKET}, {"rocket", EWT_ROCKET},
        {"Gun", EWT_GUN}, {"g", EWT_GUN}, {"Flak", EWT_MACHINEGUN}, {"", EWT_MACHINEGUN}, {nullptr, EWT_MACHINEGUN}};
    for (const auto& test : aCases)
        EXPECT_EQ(WeaponTypeEnumResolver(test.first), test.second) << (test.first ? test.first : "(null)");
}

// Freezing takes effect at once, but unfreezing has two stages: the time step and the master AI
// come back with the toggle, the particle effects only after UNFREEZE_FRAMES frames.
TEST_F(CMissionChainTest, TogglingThePauseTwiceResumesTheEffectsFiveFramesLater)
{
    CVorennaMission mission("Nowhere.vscene", 1);
    mission.Init();
    COrvexEngine* pEngine = GetOrvexEngine();
    mission.TogglePause();
    EXPECT_TRUE(mission.IsFrozen());
    EXPECT_TRUE(pEngine->GetUseFixedTimeStep());
    // Time is held by making the engine use a fixed step of 0, so both the switch and the value
    // matter: a non-zero fixed step would let the frozen mission run on.
    EXPECT_FLOAT_EQ(pEngine->GetFixedTimeStep(), 0.0f);
    EXPECT_FALSE(mission.GetMasterAI()->IsActive());
    EXPECT_TRUE(CParticleCache::GetInstance()->AreAllEffectsHalted());
    EXPECT_FALSE(mission.AreEffectsHalted()) << "the pause menu's freeze is the state layer's own";

    mission.TogglePause();
    EXPECT_FALSE(mission.IsFrozen());
    EXPECT_FALSE(pEngine->GetUseFixedTimeStep());
    EXPECT_TRUE(mission.GetMasterAI()->IsActive());
    // The check comes before the frame, so the effects must still be halted going into the last of
    // these frames and be free once it has run.
    for (int i = 0; i < CVorennaScene::UNFREEZE_FRAMES; ++i)
    {
        EXPECT_TRUE(CParticleCache::GetInstance()->AreAllEffectsHalted()) << "frame " << i;
        mission.OnNextFrame(0.1f);
    }
    EXPECT_FALSE(CParticleCache::GetInstance()->AreAllEffectsHalted());
    mission.DeInit();
}

// A frozen mission stays frozen through its rendered frames (the pause menu's freeze, which
// the render step applies and lifts, is another): time stands at a fixed step of 0, the physics
// module is paused, the first player's camera is held with its rotation and shakes cleared, and
// the motion blur of the renderer nodes is off; unfreezing gives each back.
TEST_F(CMissionChainTest, AFrozenMissionStaysFrozenAsItRendersWithItsPhysicsCameraAndBlurHeld)
{
    // The context and the node are set up before the mission, so that a renderer node with motion
    // blur exists when the freeze looks for one.
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("View", 0.0f);
    VSmartPtr<VForwardRenderingSystem> spNode = new VForwardRenderingSystem(spContext);
    CPostProcessMotionBlur* pBlur = new CPostProcessMotionBlur;
    spNode->AddPostProcessor(pBlur);
    Vision::Renderer.SetRendererNode(1, spNode);
    CVorennaMission mission("Nowhere.vscene", 1);
    mission.Init();
    std::unique_ptr<CVNPhysXManager> pPhysics;
    // A physics manager is made only when the mission did not bring one, so there is never a
    // second. The smart pointer then stays empty and the reset at the end does nothing.
    if (!CVNPhysXManager::GetInstance())
        pPhysics = std::make_unique<CVNPhysXManager>();
    ASSERT_NE(vPhysXModule::GetInstance(), nullptr);
    COrvexEngine* pEngine = GetOrvexEngine();
    // A non-zero step set beforehand shows that the 0 read in the loop was written by the freeze
    // and is not simply a starting value.
    pEngine->SetFixedTimeStep(0.02f);
    ASSERT_NE(mission.GetPlayer(0), nullptr);
    CPlayerVNCameraManager* pCamera = mission.GetPlayer(0)->GetCameraManager();
    ASSERT_NE(pCamera, nullptr);
    // The rotation and both shakes get targets and times other than zero; otherwise the zeros
    // expected after the freeze would prove nothing.
    pCamera->RotateCamera(10.0f, 20.0f, 30.0f, 2.0f);
    pCamera->AddCameraShake(2.0f, 1.0f, false);
    pCamera->SetConstantShakeIntensity(3.0f, 1.0f);
    ASSERT_TRUE(pBlur->IsActive());

    mission.TogglePause();
    // The first round sees the state straight after the toggle, the next two see it after a whole
    // frame and a render. That is where the render step could lift a freeze which is not its own.
    for (int iFrame = 0; iFrame < 3; ++iFrame)
    {
        SCOPED_TRACE(iFrame);
        EXPECT_TRUE(mission.IsFrozen());
        EXPECT_TRUE(pEngine->GetUseFixedTimeStep());
        EXPECT_EQ(pEngine->GetFixedTimeStep(), 0.0f);
        EXPECT_TRUE(CPhysicsModule::IsPaused());
        EXPECT_FALSE(mission.GetMasterAI()->IsActive());
        EXPECT_TRUE(CParticleCache::GetInstance()->AreAllEffectsHalted());
        EXPECT_TRUE(pCamera->IsFrozen());
        EXPECT_FALSE(pBlur->IsTargetActive());
        EXPECT_EQ(pBlur->GetBlend(), 0.0f);
        mission.OnNextFrame(0.1f);
        mission.Render(1);
    }
    for (int iAxis = 0; iAxis < 3; ++iAxis)
        EXPECT_EQ(pCamera->GetRotationTarget()[iAxis], 0.0f) << iAxis;
    EXPECT_EQ(pCamera->GetRotationTime(), 0.0f);
    // The additional and the constant shake are stored separately, so both must be cleared. Were
    // one forgotten, the camera would start shaking again at the unfreeze.
    for (const CPlayerVNCameraManager::SBlend& shake : {pCamera->GetAdditionalShake(), pCamera->GetConstantShake()})
    {
        EXPECT_EQ(shake.m_fTarget, 0.0f);
        EXPECT_EQ(shake.m_fTime, 0.0f);
    }

    // One render follows the toggle before anything is checked, so the release has to survive the
    // render step just as the freeze did.
    mission.TogglePause();
    mission.Render(1);
    EXPECT_FALSE(mission.IsFrozen());
    EXPECT_FALSE(pEngine->GetUseFixedTimeStep());
    EXPECT_FALSE(CPhysicsModule::IsPaused());
    EXPECT_TRUE(mission.GetMasterAI()->IsActive());
    EXPECT_FALSE(pCamera->IsFrozen());
    EXPECT_TRUE(pBlur->IsTargetActive());
    EXPECT_EQ(pBlur->GetBlend(), 1.0f) << "resumed at once";
    mission.DeInit();
    // The locally made physics manager, if there is one, goes only after the mission has ended.
    // The renderer is global, so its node is taken out last and later tests do not find this one.
    pPhysics.reset();
    Vision::Renderer.SetRendererNode(1, nullptr);
}

TEST_F(CMissionChainTest, EachFrameOfTheMissionStepsTheParticleEffectsAndAFrozenOneDoesNot)
{
    CVorennaMission mission("Nowhere.vscene", 1);
    mission.Init();
    CParticleCache* pParticles = CParticleCache::GetInstance();
    // A lifetime of 0.15 lies between one and two frames of 0.1, so the frame in which the emitter
    // disappears tells how much time it was given.
    pParticles->CreateTemporaryEmitter(nullptr, OrvexVector3f(), nullptr, 0.15f);
    ASSERT_EQ(pParticles->GetTemporaryEmitterCount(), 1);

    mission.TogglePause();
    // Two frozen frames would add up to 0.2, more than the lifetime, if they counted.
    mission.OnNextFrame(0.1f);
    mission.OnNextFrame(0.1f);
    EXPECT_EQ(pParticles->GetTemporaryEmitterCount(), 1) << "a frozen mission's effects do not run out";

    mission.TogglePause();
    // Frames of zero length use up the unfreeze delay without ageing the emitter. After them it
    // has reached 0.1 of 0.15 in the first timed frame and 0.2 in the second, which removes it.
    for (int i = 0; i < CVorennaScene::UNFREEZE_FRAMES; ++i)
        mission.OnNextFrame(0.0f);
    mission.OnNextFrame(0.1f);
    EXPECT_EQ(pParticles->GetTemporaryEmitterCount(), 1);
    mission.OnNextFrame(0.1f);
    EXPECT_EQ(pParticles->GetTemporaryEmitterCount(), 0);
    mission.DeInit();
}

// Counts the render manager's layout changes while it lives.
class CMissionChainLayoutChanges
{
public:
    explicit CMissionChainLayoutChanges(CRenderManager* pRender) : m_pRender(pRender)
    {
        // The event keeps this object's address, so the destructor must take the handler out
        // again, and the render manager has to outlive the counter.
        m_pRender->GetLayoutChangedEvent().Add(this, &CMissionChainLayoutChanges::OnChanged);
    }
    ~CMissionChainLayoutChanges() { m_pRender->GetLayoutChangedEvent().Remove(this, &CMissionChainLayoutChanges::OnChanged); }
    void OnChanged() { ++m_iChanges; }

    CRenderManager* m_pRender;
    int m_iChanges = 0;
};

TEST_F(CMissionChainTest, AMissionsEndDeletesItsTemporaryEmittersRestoresTheParticleTypesAndOneWholeView)
{
    ParticlesVector& types = CGlobalData::GetInstance()->m_gameData.GetParticles();
    // The particle types belong to the global game data. The old count lets the end of the test
    // remove just what was added.
    const int iTypes = types.GetCount();
    SParticleConfig type;
    type.m_sName = "EPT_CHAIN_TEST";
    SParticleVariant variant;
    variant.SetFileName("ChainTest.vfx");
    type.m_Variants.PushBack(variant);
    // The type is added before the mission starts, because Init is where the particle cache takes
    // over the scene's types.
    types.PushBack(type);
    // The session's mode is only a request. Init passes it to the render manager, which is why the
    // layout is read from there after Init.
    CGlobalData::GetInstance()->m_session.m_splitScreenMode = SCREEN_LAYOUT_SPLIT_VERTICAL;
    CRenderManager* pRender = GetOrvexEngine()->GetRenderManager();
    CParticleCache* pParticles = CParticleCache::GetInstance();
    {
        CVorennaMission mission("Nowhere.vscene", 1);
        mission.Init();
        EXPECT_GT(pParticles->GetSceneTypeCount(), 0) << "the mission's types";
        // The addresses are compared, so the cache must refer to the entry in the game data itself
        // and not to a copy of it.
        EXPECT_EQ(pParticles->FindType("EPT_CHAIN_TEST"), &types[types.GetCount() - 1]);
        EXPECT_EQ(pRender->GetScreenLayout(), SCREEN_LAYOUT_SPLIT_VERTICAL);
        // Effects of the mission still running at its end (its type's file is not loaded: an
        // untimed one would end at once).
        pParticles->CreateTemporaryEmitter("EPT_CHAIN_TEST", OrvexVector3f(), nullptr, 100.0f);
        // Lifetimes of 100 and 50 are far longer than the single frame of 0.1, so both emitters
        // can only go through DeInit.
        pParticles->CreateTemporaryEmitter("EPT_CHAIN_TEST", OrvexVector3f(), nullptr, 50.0f);
        mission.OnNextFrame(0.1f);
        ASSERT_EQ(pParticles->GetTemporaryEmitterCount(), 2);
        // Counting starts after the mission's own change to the split layout, so the one change
        // expected is the return to the single view. The counter is declared after the mission and
        // is destroyed before it.
        CMissionChainLayoutChanges changes(pRender);
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        mission.DeInit();
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);
        EXPECT_EQ(pParticles->GetTemporaryEmitterCount(), 0);
        EXPECT_EQ(pParticles->GetRunningEmitterCount(), 0);
        EXPECT_EQ(pParticles->GetSceneTypeCount(), 0) << "the game data's types again";
        EXPECT_EQ(pRender->GetScreenLayout(), SCREEN_LAYOUT_SINGLE);
        EXPECT_EQ(changes.m_iChanges, 1);
        EXPECT_NE(sLog.find("particles of Nowhere.vscene: 2 temporary emitters deleted at the mission's end"),
                  std::string::npos)
            << sLog;
    }
    // Removed from the back until the old count is reached, and only after the block has destroyed
    // the mission whose types were looked up there.
    while (types.GetCount() > iTypes)
        types.RemoveAt(types.GetCount() - 1);
}

// The input adapter of the game while it lives, with the profiles it follows.
class CMissionChainInput
{
public:
    CMissionChainInput() : m_pInput(CInputAdapter::GetInstance()) {}
    // The adapter goes before the profile data it follows. A test declares this object ahead of
    // its mission, so the mission is destroyed first and never outlives the adapter.
    ~CMissionChainInput()
    {
        CInputAdapter::DestroyInstance();
        CGlobalData::GetInstance()->DestroyProfileData();
    }
    CInputAdapter* m_pInput;
};

// Listens to one signal of both players.
class CMissionChainSignalListener
{
public:
    void OnSignal(const CInputAdapter::SSignalEvent&) { ++m_iSignals; }
    int m_iSignals = 0;
};

TEST_F(CMissionChainTest, TheMissionTakesThePlayersSignalsButFourteenAndLetsThemGoAtItsEnd)
{
    CMissionChainInput input;
    ASSERT_NE(input.m_pInput, nullptr);
    // The last signal below the mission's first game signal: number 14, the one left to other
    // listeners. 20 stands for all those the mission takes.
    constexpr int32_t LEFT_ALONE = CVorennaMission::FIRST_GAME_SIGNAL - 1;
    constexpr int32_t TAKEN = 20;
    CMissionChainSignalListener listener;
    // Both signals are bound for both players before Init, so the test can tell a signal the
    // mission takes over from one it does not touch.
    for (int32_t iPlayer : {0, 1})
        for (int32_t iSignal : {LEFT_ALONE, TAKEN})
            input.m_pInput->GetPlayer(iPlayer).m_aMenuSignals[iSignal].Bind(&listener, &CMissionChainSignalListener::OnSignal);

    CVorennaMission mission("Nowhere.vscene", 1);
    mission.Init();
    // A signal has one bound object, so taking it means replacing the listener. The addresses are
    // compared as untyped pointers because listener and mission are unrelated types.
    for (int32_t iPlayer : {0, 1})
        for (int32_t iSignal = 0; iSignal < CInputAdapter::MENU_SIGNALS; ++iSignal)
            EXPECT_EQ(input.m_pInput->GetPlayer(iPlayer).m_aMenuSignals[iSignal].GetBoundObject(),
                      iSignal == LEFT_ALONE ? static_cast<const void*>(&listener) : static_cast<const void*>(&mission))
                << "player " << iPlayer << ", signal " << iSignal;
    // A game signal does nothing in a mission; signal 14 still reaches its listener.
    input.m_pInput->GetPlayer(0).m_aMenuSignals[TAKEN].Call({TAKEN, CInputAdapter::SIGNAL_PRESSED, 0});
    EXPECT_EQ(listener.m_iSignals, 0);
    input.m_pInput->GetPlayer(1).m_aMenuSignals[LEFT_ALONE].Call({LEFT_ALONE, CInputAdapter::SIGNAL_PRESSED, 1});
    EXPECT_EQ(listener.m_iSignals, 1);

    mission.DeInit();
    // The mission clears the signals it took but does not give them back: signal 20, bound to the
    // listener before Init, is empty now. Whoever wants it again has to bind it anew.
    for (int32_t iPlayer : {0, 1})
        for (int32_t iSignal = 0; iSignal < CInputAdapter::MENU_SIGNALS; ++iSignal)
            EXPECT_EQ(input.m_pInput->GetPlayer(iPlayer).m_aMenuSignals[iSignal].GetBoundObject(),
                      iSignal == LEFT_ALONE ? static_cast<const void*>(&listener) : nullptr)
                << "player " << iPlayer << ", signal " << iSignal;
    // The listener is declared after the input and so dies first, while the adapter still holds it
    // for signal 14. It has to be removed by hand.
    for (int32_t iPlayer : {0, 1})
        input.m_pInput->RemoveSignalListener(LEFT_ALONE, iPlayer, &listener);
}

TEST_F(CMissionChainTest, EachFrameReadsThePlayersInputAfterTheSceneBaseAlsoWhilePaused)
{
    CMissionChainInput input;
    CVorennaMission mission("Nowhere.vscene", 1);
    mission.Init();
    TakeSteps();
    const int64_t iBefore = input.m_pInput->GetUpdateCount();
    mission.OnNextFrame(0.1f);
    EXPECT_EQ(input.m_pInput->GetUpdateCount(), iBefore + 1);
    // The input is read before the first manager is stepped, so the managers see this frame's
    // input. The step appears only because this test has made an adapter; the plain update list is
    // expected without one.
    TSteps vExpected = {"update CInputAdapter"};
    vExpected.insert(vExpected.end(), kMissionChainUpdate.begin(), kMissionChainUpdate.end());
    EXPECT_EQ(TakeSteps(), vExpected);

    // While paused, the input is the only step left. Without it a paused game would not notice the
    // button that ends the pause.
    CGlobalData::GetInstance()->m_session.m_bPaused = true;
    mission.OnNextFrame(0.1f);
    EXPECT_EQ(input.m_pInput->GetUpdateCount(), iBefore + 2);
    EXPECT_EQ(TakeSteps(), TSteps{"update CInputAdapter"});
    mission.DeInit();
}

TEST_F(CMissionChainTest, TheMasterAIsActiveSwitchIsRestoredAsItWasBeforeTheFreeze)
{
    CVorennaMission mission("Nowhere.vscene", 1);
    mission.Init();
    // Switched off before the freeze, so the second toggle has to restore the remembered value;
    // simply switching the AI on would fail here.
    mission.GetMasterAI()->SetActive(false);
    mission.TogglePause();
    mission.TogglePause();
    EXPECT_FALSE(mission.GetMasterAI()->IsActive());
    mission.DeInit();
}

// A split mission on a scene without a second player's plane says so; its second player flies
// nothing, on the screen's second half all the same.
TEST_F(CMissionChainTest, ASplitMissionWithoutASecondPlayersPlaneSaysSoAndItsSecondPlayerFliesNothing)
{
    CVorennaSplitMission mission("Nowhere.vscene", 0);
    // The capture must exist before Init, since the missing plane is reported during the start.
    CReportCapture reports;
    const std::string sLog = InitLogged(mission);
    EXPECT_TRUE(reports.Contains("no plane for the second player"));
    // This scene has no planes at all, so player 0 flies nothing either. What matters is that
    // player 1 still gets viewport 2.
    EXPECT_NE(sLog.find("split screen of Nowhere.vscene: player 0 flies nothing on viewport 1, player 1 flies nothing on "
                        "viewport 2\n"),
              std::string::npos)
        << sLog;
    mission.DeInit();
    EXPECT_EQ(GetOrvexEngine()->GetRenderManager()->GetScreenLayout(), SCREEN_LAYOUT_SINGLE);
}

// Two players share the particles and the time: the split mission halves the particle
// cache's intensity and locks the engine's time scale for its life, and gives back what it
// found when it ends.
TEST_F(CMissionChainTest, ASplitMissionHalvesTheParticlesAndLocksTheTimeScaleUntilItEnds)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CParticleCache* pParticles = CParticleCache::GetInstance();
    // The particle cache is shared beyond this test. Its intensity is kept here and put back in
    // the last line, independently of what the mission restores.
    const float fBefore = pParticles->GetGlobalIntensity();
    // A value other than 1 shows that the mission halves what it finds, 0.8 to 0.4, and later
    // returns to 0.8 and not to a fixed default.
    pParticles->SetGlobalIntensity(0.8f);
    CVorennaSplitMission mission("Nowhere.vscene", 0);
    CReportCapture reports;
    const std::string sLog = InitLogged(mission);
    EXPECT_FLOAT_EQ(pParticles->GetGlobalIntensity(), 0.4f);
    EXPECT_FLOAT_EQ(mission.GetSavedParticleFactor(), 0.8f);
    EXPECT_NE(sLog.find("split screen of Nowhere.vscene: particles at 0.40 (were 0.80), time scale locked at 1.00\n"),
              std::string::npos)
        << sLog;
    // No slow motion while the screen is shared.
    pEngine->SetTimeScale(0.25f);
    // The lock does not defer the request, it drops it: the scale reads 1 although 0.25 was asked
    // for just before.
    EXPECT_FLOAT_EQ(pEngine->GetTimeScale(), 1.0f);

    mission.DeInit();
    EXPECT_FALSE(mission.IsSplit());
    EXPECT_FLOAT_EQ(pParticles->GetGlobalIntensity(), 0.8f);
    pEngine->SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(pEngine->GetTimeScale(), 0.5f) << "the time scale is free again";
    // The engine is shared, and the 0.5 set above would slow down the tests that follow.
    pEngine->SetTimeScale(1.0f);
    pParticles->SetGlobalIntensity(fBefore);
}

// A cut-scene is shown on one view: the screen joins for player 0 when it starts (not when
// the pause menu gives way to it), and splits again behind a black screen once it is over, the
// picture fading back a moment later. Each change of layout has both players find their
// screen look again.
TEST_F(CMissionChainTest, ACutSceneJoinsTheSplitScreenAndItsEndSplitsItAgainBehindTheBlack)
{
    using S = CVorennaSceneBaseStateProcessing;
    CRenderManager* pRender = GetOrvexEngine()->GetRenderManager();
    CVorennaSplitMission mission("Nowhere.vscene", 0);
    CReportCapture reports;
    mission.Init();
    // The sound listeners: one for each view.
    FMOD::System* pSoundSystem = nullptr;
    if (FMOD::EventSystem* pEvents = FmodTestAccess::GetEventSystem())
        pEvents->getSystemObject(&pSoundSystem);
    ASSERT_NE(pSoundSystem, nullptr);
    // The count is asked from FMOD at every call, so the checks compare what the sound system
    // really has and not what the mission believes.
    auto listeners = [pSoundSystem]() {
        int iListeners = 0;
        pSoundSystem->get3DNumListeners(&iListeners);
        return iListeners;
    };
    EXPECT_EQ(listeners(), 2);
    CPlayer* pFirst = mission.GetScenePlayer(0);
    CPlayer* pSecond = mission.GetScenePlayer(1);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_NE(mission.GetWorld(), nullptr);
    CBlackCurtain* pBlack = mission.GetWorld()->GetBlackCurtain();
    ASSERT_NE(pBlack, nullptr);
    ASSERT_TRUE(mission.IsSplit());
    EXPECT_EQ(pRender->GetScreenLayout(), SCREEN_LAYOUT_SPLIT_VERTICAL);
    EXPECT_EQ(pSecond->GetViewportIndex(), 2);
    EXPECT_TRUE(pSecond->IsActive());
    // Init has already made the managers read the screen look, so the later counts are taken
    // relative to these two values.
    const int iFirstReads = pFirst->GetPostprocessManager()->GetAttachCount();
    const int iSecondReads = pSecond->GetPostprocessManager()->GetAttachCount();
    EXPECT_GE(iFirstReads, 1) << "the split at the start re-reads the screen look";
    EXPECT_GE(iSecondReads, 1);

    // What each HUD shows when the cut-scene starts goes at once.
    auto hiddenAtOnce = [](const CPlayer* pPlayer) {
        // Collects the kinds that are fading out at rate 0, which is how a component hidden
        // without a fade shows itself. The cast passes over empty places and components of another
        // base.
        std::vector<int> vKinds;
        for (int i = 0; i <= CPlayerHud::KIND_MOVE_WARNING; ++i)
            if (const auto* pComponent = dynamic_cast<const CBaseHudComponent*>(pPlayer->GetHud()->GetComponent(i)))
                if (pComponent->IsFadingOut() && pComponent->GetFadeRate() == 0.0f)
                    vKinds.push_back(i);
        return vKinds;
    };
    // Two cut-scenes, one after the other: each joins the screen and splits it again.
    for (int iCutScene = 1; iCutScene <= 2; ++iCutScene)
    {
        SCOPED_TRACE("cut-scene " + std::to_string(iCutScene));
        // Everything is shown first, so there is something to hide, and the marks left by the
        // previous cut-scene are gone. The two assertions below make sure of that.
        for (CPlayer* pPlayer : {pFirst, pSecond})
            for (int i = 0; i <= CPlayerHud::KIND_MOVE_WARNING; ++i)
                if (IHudComponent* pComponent = pPlayer->GetHud()->GetComponent(i))
                    pComponent->Show(1.0f);
        ASSERT_TRUE(hiddenAtOnce(pFirst).empty());
        ASSERT_TRUE(hiddenAtOnce(pSecond).empty());
        // Switched off by hand, so that finding it on during the cut-scene proves that joining the
        // screen turned it on.
        pFirst->SetTargetingIndicatorActive(false);
        mission.GetStateMachine()->SendEvent(S::EVENT_ENTER_CINEMATIC, 0.0f);
        for (const CPlayer* pPlayer : {pFirst, pSecond})
        {
            const std::vector<int> vHidden = hiddenAtOnce(pPlayer);
            EXPECT_NE(std::find(vHidden.begin(), vHidden.end(), static_cast<int>(CPlayerHud::KIND_DIALOGS)), vHidden.end())
                << "player " << pPlayer->GetIndex();
            EXPECT_NE(std::find(vHidden.begin(), vHidden.end(), static_cast<int>(CPlayerHud::KIND_CROSSHAIR)), vHidden.end())
                << "player " << pPlayer->GetIndex();
        }
        ASSERT_EQ(mission.GetMissionState(), S::STATE_CINEMATIC);
        EXPECT_FALSE(mission.IsSplit());
        EXPECT_EQ(listeners(), 1);
        EXPECT_EQ(pRender->GetScreenLayout(), SCREEN_LAYOUT_SINGLE);
        // The second player does not keep viewport 2, which the single layout lacks. It shares
        // number 1 with the first player, and only the active flag tells which of them is shown.
        EXPECT_EQ(pSecond->GetViewportIndex(), 1);
        EXPECT_FALSE(pSecond->IsActive());
        EXPECT_TRUE(pFirst->IsActive());
        EXPECT_TRUE(pFirst->IsTargetingIndicatorActive()) << "player 0 has the one view";
        EXPECT_EQ(pFirst->GetViewportIndex(), 1);
        // Each cut-scene changes the layout twice, and each change adds one read: the first stands
        // at +1 when joined and +2 when split again, the second at +3 and +4.
        EXPECT_EQ(pFirst->GetPostprocessManager()->GetAttachCount(), iFirstReads + 2 * iCutScene - 1);
        EXPECT_EQ(pSecond->GetPostprocessManager()->GetAttachCount(), iSecondReads + 2 * iCutScene - 1);
        // The cut-scene's frames run the mission's frame, and leave the picture alone.
        TakeSteps();
        mission.OnNextFrame(0.05f);
        EXPECT_FALSE(StepsStartingWith(TakeSteps(), "update CMissionSoundManager_XPW").empty());
        EXPECT_EQ(pBlack->GetState(), CBlackCurtain::STATE_HIDDEN);
        EXPECT_FALSE(mission.IsWaitingForBlack());

        // The cut-scene is over: black at once, and the split waits for the next frame.
        mission.GetStateMachine()->SendEvent(S::EVENT_LEAVE_CINEMATIC, 0.0f);
        EXPECT_EQ(mission.GetMissionState(), S::STATE_PLAY);
        EXPECT_EQ(pBlack->GetState(), CBlackCurtain::STATE_BLACK);
        EXPECT_TRUE(mission.IsWaitingForBlack());
        EXPECT_FALSE(mission.IsSplit());
        mission.OnNextFrame(0.05f);
        EXPECT_TRUE(mission.IsSplit());
        EXPECT_EQ(listeners(), 2);
        EXPECT_FALSE(mission.IsWaitingForBlack());
        EXPECT_EQ(pRender->GetScreenLayout(), SCREEN_LAYOUT_SPLIT_VERTICAL);
        EXPECT_EQ(pSecond->GetViewportIndex(), 2);
        EXPECT_TRUE(pSecond->IsActive());
        EXPECT_EQ(pFirst->GetPostprocessManager()->GetAttachCount(), iFirstReads + 2 * iCutScene);
        EXPECT_EQ(pSecond->GetPostprocessManager()->GetAttachCount(), iSecondReads + 2 * iCutScene);
        // The picture stays black for a tenth of a second after the split, then fades back.
        EXPECT_TRUE(mission.IsFadeBackPending());
        // The wait is counted in frame time: after this frame 0.05 of the 0.1 seconds has passed
        // and the screen stays black; the next frame completes it and starts the fade.
        mission.OnNextFrame(0.05f);
        EXPECT_EQ(pBlack->GetState(), CBlackCurtain::STATE_BLACK);
        mission.OnNextFrame(0.05f);
        EXPECT_FALSE(mission.IsFadeBackPending());
        EXPECT_EQ(pBlack->GetState(), CBlackCurtain::STATE_FADING_BACK);
        // The fade back runs its second to the end.
        for (int i = 0; i < 25; ++i)
            mission.OnNextFrame(0.05f);
        // The 25 frames of 0.05 make 1.25 seconds, enough for the fade of one second to finish, so
        // the second cut-scene starts from a hidden curtain.
        EXPECT_EQ(pBlack->GetState(), CBlackCurtain::STATE_HIDDEN);
    }

    // From the pause menu into a cut-scene the screen stays split.
    mission.GetStateMachine()->GoToState(S::STATE_PAUSE_MENU);
    mission.GetStateMachine()->GoToState(S::STATE_CINEMATIC);
    EXPECT_TRUE(mission.IsSplit());
    EXPECT_EQ(pRender->GetScreenLayout(), SCREEN_LAYOUT_SPLIT_VERTICAL);
    mission.DeInit();
}

TEST_F(CMissionChainTest, ASplitMissionHasTwoPlayersAndSetsTheSplitScreensGameType)
{
    // Init is not called: the number of players, the single view and the session's game type must
    // be in place after construction, so that they are known when the start reads them.
    CVorennaSplitMission mission("Britain_MS_00.vscene", 1);
    EXPECT_EQ(mission.GetPlayersCount(), 2);
    EXPECT_EQ(mission.GetSingleView(), 1);
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_gameType, 2);
    EXPECT_STREQ(mission.GetName(), "Britain_MS_00.vscene");
}
} // namespace
