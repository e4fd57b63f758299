// The game application's hooks as the engine-layer application calls them.
#include "Game/Application/VNApplication.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/World/VorennaWorld.h"
#include "Platform/Vision/VisFile.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/RecordingScene.h"

#include "Platform/Steam/SteamClient.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Platform/Win32/Rand.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace
{
// The first value of the generator seeded with the time in seconds.
int FirstValueSeededWith(std::time_t time)
{
    MsvcSrand(static_cast<unsigned int>(time));
    return MsvcRand();
}

TEST(CVNApplicationTest, HooksAreBoundToTheEngineLayerApplicationAndOnInitSeedsTheGeneratorWithTheTime)
{
    CVNApplication* pApplication = CVNApplication::GetInstance();
    ASSERT_NE(pApplication, nullptr);
    IOrvexApplicationInterface& application = pApplication->GetApplicationImpl();

    MsvcSrand(1);
    const std::time_t before = std::time(nullptr);
    application.GetBeforeStartFunctor().Call();
    const int iFirst = MsvcRand();
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(iFirst == FirstValueSeededWith(before) || iFirst == FirstValueSeededWith(after)) << iFirst;
}

TEST(CVNApplicationTest, OnInitInitialisesTheGamesEnginePluginWithoutPreloadingTheGameData)
{
    VNEnginePlugin_cl::SetDataPreload(true);
    CVNApplication::GetInstance()->GetApplicationImpl().GetBeforeStartFunctor().Call();
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    EXPECT_TRUE(pPlugin->IsInitialized());
    EXPECT_FALSE(VNEnginePlugin_cl::GetDataPreload());
    EXPECT_EQ(VNEnginePlugin_cl::GetRegisteredNativeTypeCount(), VNEnginePlugin_cl::NATIVE_CLASS_COUNT);
    EXPECT_NE(pPlugin->GetWayPointContainer(), nullptr);
    pPlugin->DeInitEnginePlugin();
}

TEST(CVNApplicationTest, OnDeInitShutsSteamDown)
{
    SteamTestAccess::Reset();
    ASSERT_TRUE(SteamAPI_Init());
    CVNApplication::GetInstance()->GetApplicationImpl().GetShutdownFunctor().Call();
    EXPECT_FALSE(SteamAPI_IsInitialized());
    SteamTestAccess::Reset();
}

class CVNApplicationEngineTest : public CEngineFixture
{
};

TEST_F(CVNApplicationEngineTest, OnDeInitTearsTheScenesDownWhileTheEngineStillExists)
{
    COrvexEngineImpl* pEngine = CreateEngine();
    CEventLog log;
    COrvexSceneManager* pScenes = pEngine->GetSceneManager();
    pScenes->ChangeScene(new CRecordingScene("menu", &log));
    pScenes->Update(0.1f);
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
    GetOrvexEnginePlugin()->InitEnginePlugin();
    VNEnginePlugin_cl::SetDataPreload(false);
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    pPlugin->InitEnginePlugin();
    CVNApplication* pApplication = CVNApplication::GetInstance();

    auto* pMission = new CVorennaMission("Britain_MS_00.vscene", 1);
    COrvexSceneManager* pScenes = pEngine->GetSceneManager();
    pScenes->ChangeScene(pMission);
    pScenes->Update(0.1f);
    ASSERT_EQ(pScenes->GetCurrentScene(), pMission);
    ASSERT_NE(pMission->GetVorennaWorld(), nullptr);
    EXPECT_TRUE(pMission->GetVorennaWorld()->IsSceneLoaded());
    EXPECT_EQ(pPlugin->GetWayPointContainer()->GetCount(), 4);
    EXPECT_EQ(pMission->GetWayPoints()->GetCount(), 4);
    ASSERT_NE(CGlobalData::GetInstance()->m_session.m_pTerrainInfo, nullptr);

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
