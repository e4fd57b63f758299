// The game's engine plug-in: its classes and module, its containers and their growth, the
// disposal of a scene's objects, a start without memory for its containers, and the host
// without the game application.
#include "Tests/Game/VNEnginePlugin/SceneNativesFixture.h"

#include "Game/CustomRenderLoop/CustomRenderLoop.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/VNEnginePlugin/NativeVN_Points.h"
#include "Game/VNEnginePlugin/NativeVN_Terrain.h"
#include "Game/VNEnginePlugin/VNEnginePluginTestAccess.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisTypedObject.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace
{
// Adds nothing to the scene fixture except a suite name of its own. The tests start with the
// plug-in already initialised, so those that need a different start call DeInitEnginePlugin first.
class CVNEnginePluginTest : public CSceneNativesFixture
{
};
} // namespace

TEST_F(CVNEnginePluginTest, InitialisingRegistersTheFifteenClassesInTheGamesModule)
{
    EXPECT_STREQ(m_pPlugin->GetPluginName(), "VNEnginePlugin");
    EXPECT_EQ(VNEnginePlugin_cl::GetRegisteredNativeTypeCount(), 15);
    const VType* pWaypoint = Vision::GetTypeManager().FindType("CNativeVN_Waypoint");
    // A fatal check, because the lines below dereference the type.
    ASSERT_NE(pWaypoint, nullptr);
    EXPECT_EQ(pWaypoint->GetModule(), VNEnginePlugin_cl::GetModule());
    EXPECT_EQ(VNEnginePlugin_cl::GetModule()->GetVersion(), 0x01000100u);
    EXPECT_EQ(VNEnginePlugin_cl::GetModule()->GetPlugin(), m_pPlugin);
    EXPECT_TRUE(Vision::IsModuleRegistered(VNEnginePlugin_cl::GetModule()));
    // Race and spawn points are registered as kinds of entity scene objects.
    const VType* pRacePoint = Vision::GetTypeManager().FindType("CNativeVN_RacePoint");
    ASSERT_NE(pRacePoint, nullptr);
    EXPECT_STREQ(pRacePoint->GetBaseType()->GetName(), "CNativeOrvex_Entity3D");
    EXPECT_STREQ(pWaypoint->GetBaseType()->GetName(), "CNativeVN_InteractiveObject");

    // Shutting down drops the containers themselves, so the getters return null;
    // DisposeEditorObjects only empties them. The second start then has to build them anew.
    m_pPlugin->DeInitEnginePlugin();
    EXPECT_EQ(VNEnginePlugin_cl::GetRegisteredNativeTypeCount(), 0);
    EXPECT_FALSE(Vision::IsModuleRegistered(VNEnginePlugin_cl::GetModule()));
    EXPECT_EQ(m_pPlugin->GetWayPointContainer(), nullptr);
    EXPECT_EQ(m_pPlugin->GetGroupTree(), nullptr);
    m_pPlugin->InitEnginePlugin();
    EXPECT_NE(m_pPlugin->GetAirportContainer(), nullptr);
}

TEST_F(CVNEnginePluginTest, The243rdSceneObjectGrowsAContainerTo364AndKeepsTheOrder)
{
    TEditorObjectsContainer<CWayPoint>* pContainer = m_pPlugin->GetWayPointContainer();
    ASSERT_NE(pContainer, nullptr);
    EXPECT_EQ(pContainer->GetCapacity(), 242);
    // Keeps the order of insertion outside the container, so the order can be compared after the
    // growth.
    std::vector<CNativeVN_Waypoint*> vNatives;
    for (int i = 0; i < 243; ++i)
    {
        vNatives.push_back(new CNativeVN_Waypoint);
        pContainer->Add(vNatives.back());
    }
    // The first 242 objects fill the initial capacity exactly; the 243rd is the first that does
    // not fit, and that single growth gives 364.
    EXPECT_EQ(pContainer->GetCapacity(), 364);
    ASSERT_EQ(pContainer->GetCount(), 243);
    // The container is handed natives but gives back their way points, so each entry is compared
    // with GetWayPoint() of the native at the same index. A failure prints that index.
    for (int i = 0; i < 243; ++i)
        EXPECT_EQ(pContainer->Get(i), vNatives[static_cast<size_t>(i)]->GetWayPoint()) << i;
    // The valid indexes run from 0 to 242. Index 243 lies within the capacity of 364 but past the
    // count, and must give null, not an unused slot.
    EXPECT_EQ(pContainer->Get(243), nullptr);
    m_pPlugin->DisposeEditorObjects();
    EXPECT_EQ(pContainer->GetCount(), 0);
}

TEST_F(CVNEnginePluginTest, DisposingTwiceLeavesEveryContainerAndTheTreeEmpty)
{
    ASSERT_TRUE(LoadScene("<WayPoint name=\"W\" groups=\"A/B\"/><SpawnPoint name=\"S\"/>"
                          "<Camera name=\"C\" type=\"2\"/><Terrain name=\"Britain_MS_02\"/>"));
    // These checks show that the scene really filled the plug-in; without them the zeros and nulls
    // below would prove nothing.
    EXPECT_EQ(m_pPlugin->GetWayPointContainer()->GetCount(), 1);
    EXPECT_EQ(m_pPlugin->GetGroupTree()->GetGroupCount(), 3);
    ASSERT_NE(m_pPlugin->GetTerrainInfo(), nullptr);
    // The second pass disposes of what is already empty and must end in the same state.
    for (int i = 0; i < 2; ++i)
    {
        m_pPlugin->DisposeEditorObjects();
        // The containers are different types, so each is cast to the common base; a braced list in
        // a range-for needs elements of one type.
        for (const CEditorObjectsContainerBase* pContainer :
             {static_cast<const CEditorObjectsContainerBase*>(m_pPlugin->GetWayPointContainer()),
              static_cast<const CEditorObjectsContainerBase*>(m_pPlugin->GetSpawnPointContainer()),
              static_cast<const CEditorObjectsContainerBase*>(m_pPlugin->GetCameraContainer())})
            EXPECT_EQ(pContainer->GetCount(), 0);
        EXPECT_EQ(m_pPlugin->GetGroupTree()->GetGroupCount(), 0);
        EXPECT_EQ(m_pPlugin->GetTerrainNative(), nullptr);
        // The session holds its own pointer to the terrain info, which has to be cleared along
        // with the plug-in's.
        EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_pTerrainInfo, nullptr);
    }
}

TEST_F(CVNEnginePluginTest, UnloadingTheSceneDisposesOfItsObjectsFirst)
{
    ASSERT_TRUE(LoadScene("<WayPoint name=\"W\"/><Terrain name=\"Britain_MS_02\"/>"));
    // The test does not call DisposeEditorObjects here; unloading alone must bring it about.
    UnloadScene();
    EXPECT_EQ(m_pPlugin->GetWayPointContainer()->GetCount(), 0);
    EXPECT_EQ(m_pPlugin->GetTerrainNative(), nullptr);
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_pTerrainInfo, nullptr);
    // A second scene with its own terrain loads after it.
    EXPECT_TRUE(LoadScene("<Terrain name=\"Britain_MS_03\"/>", "Second"));
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_currentTerrain, 2);
}

TEST_F(CVNEnginePluginTest, AContainerThatCannotBeMadeStopsTheStartWithAMessage)
{
    m_pPlugin->DeInitEnginePlugin();
    VNEnginePluginTestAccess::FailCreation(3);
    m_pPlugin->InitEnginePlugin();
    // Switched off before the first fatal check, since a failed ASSERT leaves the test at once and
    // would keep the failure set for later tests.
    VNEnginePluginTestAccess::FailCreation(-1);
    // The exit code is recorded and the process runs on, which lets the test look at the
    // half-built plug-in.
    ASSERT_EQ(ExitCodes().size(), 1u);
    EXPECT_EQ(ExitCodes()[0], 4u);
    // What was made before is there; nothing after.
    EXPECT_NE(m_pPlugin->GetCameraContainer(), nullptr);
    EXPECT_EQ(m_pPlugin->GetShipContainer(), nullptr);
    EXPECT_EQ(m_pPlugin->GetGroupTree(), nullptr);
    // Disposal has to cope with containers and a group tree that are null.
    m_pPlugin->DisposeEditorObjects();

    m_pPlugin->DeInitEnginePlugin();
    VNEnginePluginTestAccess::FailCreation(12);
    m_pPlugin->InitEnginePlugin();
    VNEnginePluginTestAccess::FailCreation(-1);
    // The codes add up over the test: one from the first failed start and one from this one.
    ASSERT_EQ(ExitCodes().size(), 2u);
    EXPECT_NE(m_pPlugin->GetAirportContainer(), nullptr);
    EXPECT_EQ(m_pPlugin->GetGroupTree(), nullptr) << "the group tree too";
}

TEST_F(CVNEnginePluginTest, AHostWithoutTheGameApplicationPreloadsParticlesAndKeepsTheGamesRenderLoop)
{
    m_pPlugin->DeInitEnginePlugin();
    GetOrvexFrameFlags().m_bStandAlone.store(true);
    m_pPlugin->InitEnginePlugin();
    // The flag is set only while the plug-in starts, so what follows rests on what the start did
    // with it.
    GetOrvexFrameFlags().m_bStandAlone.store(false);
    EXPECT_TRUE(CParticleCache::GetInstance()->HasPreloadedEffects());
    VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
    // A plain loop is put in place first, so that finding the game's loop after the callback
    // proves it was replaced.
    pMain->SetRenderLoop(new VisionRenderLoop_cl);
    Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
    EXPECT_NE(dynamic_cast<CCustomRenderLoop*>(pMain->GetRenderLoop()), nullptr);
    m_pPlugin->DeInitEnginePlugin();
    // The same steps after shutdown must leave the plain loop alone: the plug-in no longer reacts
    // to the start of a scene update.
    pMain->SetRenderLoop(new VisionRenderLoop_cl);
    Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
    EXPECT_EQ(dynamic_cast<CCustomRenderLoop*>(pMain->GetRenderLoop()), nullptr);
    pMain->SetRenderLoop(nullptr);
}
