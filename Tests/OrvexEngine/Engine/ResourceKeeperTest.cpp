// The resource keeper across a mission restart: what the mission loaded survives the scene
// switch's purge and is found again; letting go leaves every count as it was; the physics
// module's shape proxies are kept and let go of exactly as taken.
#include "Tests/OrvexEngine/Objects/ModelFixture.h"

#include "OrvexEngine/Interface/Engine/ResourceKeeper.h"
#include "OrvexEngine/Interface/Objects/World.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Resources/VisFont.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisSceneWriter.h"
#include "Platform/Vision/Terrain/VisTerrain.h"

#include <map>
#include <memory>

namespace
{
class CResourceKeeperTest : public CModelFixture
{
protected:
    void SetUp() override
    {
        CModelFixture::SetUp();
        m_pKeeper = CResourceKeeper::GetInstance();
        ASSERT_NE(m_pKeeper, nullptr);
        ASSERT_FALSE(m_pKeeper->AreResourcesKept());
        VisSceneWriter writer;
        writer.AddEntity("VisBaseEntity_cl", VisVector_cl(0.0f, 0.0f, 100.0f), VisMatrix3x3_cl(), "Models/Plane.model");
        writer.AddEntity("VisBaseEntity_cl", VisVector_cl(50.0f, 0.0f, 0.0f), VisMatrix3x3_cl(), "Models/Hangar.model");
        m_Data.Write("Scenes/Mission.vscene", writer.GetBytes());
    }

    void TearDown() override
    {
        m_pKeeper->ReleaseResources();
        CModelFixture::TearDown();
    }

    // The reference count of every resource of both managers, by the resource.
    static std::map<VManagedResource*, int> Counts()
    {
        std::map<VManagedResource*, int> counts;
        for (const char* szManager : {"Textures", "Static/Dynamic Meshes"})
        {
            VisResourceManager_cl* pManager = Vision::ResourceSystem.GetResourceManagerByName(szManager);
            for (int i = 0; i < pManager->GetResourceCount(); ++i)
                counts[pManager->GetResourceByIndex(i)] = pManager->GetResourceByIndex(i)->GetRefCount();
        }
        return counts;
    }

    CResourceKeeper* m_pKeeper = nullptr;
};
} // namespace

TEST_F(CResourceKeeperTest, ARestartFindsTheMissionsResourcesLoadedAndLettingGoLeavesEveryCountAsItWas)
{
    const int iLiveBefore = VManagedResource::GetLiveResourceCount();
    std::unique_ptr<CWorld> pWorld = std::make_unique<CWorld>();
    pWorld->LoadScene("Scenes/Mission.vscene", 0);
    // A texture the program made in memory: made again, never kept.
    Vision::TextureManager.CreateEmpty2DTextureObject("Radar", 64, 64);
    const std::map<VManagedResource*, int> countsLoaded = Counts();
    const int iLiveLoaded = VManagedResource::GetLiveResourceCount();
    const int iFilesRead = Vision::TextureManager.GetFileLoadCount();
    ASSERT_GT(iLiveLoaded, iLiveBefore + 2);

    // The restart: the keeper takes its references, the scene goes and comes again.
    m_pKeeper->KeepResources();
    EXPECT_TRUE(m_pKeeper->AreResourcesKept());
    EXPECT_EQ(m_pKeeper->GetKeptResourceCount(), static_cast<int>(countsLoaded.size()) - 1);
    pWorld.reset();
    EXPECT_EQ(VManagedResource::GetLiveResourceCount(), iLiveLoaded - 1);
    EXPECT_EQ(Vision::TextureManager.FindTexture("Radar"), nullptr);
    pWorld = std::make_unique<CWorld>();
    pWorld->LoadScene("Scenes/Mission.vscene", 0);
    EXPECT_EQ(Vision::TextureManager.GetFileLoadCount(), iFilesRead);
    EXPECT_EQ(VManagedResource::GetLiveResourceCount(), iLiveLoaded - 1);
    Vision::TextureManager.CreateEmpty2DTextureObject("Radar", 64, 64);

    // Restarting again keeps nothing more.
    m_pKeeper->KeepResources();
    EXPECT_EQ(m_pKeeper->GetKeptResourceCount(), static_cast<int>(countsLoaded.size()) - 1);

    // Quitting the mission: the keeper lets go, every count is as it was before the restart.
    m_pKeeper->ReleaseResources();
    EXPECT_FALSE(m_pKeeper->AreResourcesKept());
    EXPECT_EQ(m_pKeeper->GetKeptResourceCount(), 0);
    const std::map<VManagedResource*, int> countsAfter = Counts();
    ASSERT_EQ(countsAfter.size(), countsLoaded.size());
    for (const auto& entry : countsAfter)
    {
        const VManagedResource* pResource = entry.first;
        const auto itBefore = countsLoaded.find(entry.first);
        if (pResource->GetFilename() == "Radar")
        {
            EXPECT_EQ(entry.second, 1);
            continue;
        }
        ASSERT_NE(itBefore, countsLoaded.end()) << pResource->GetFilename() << " is a new resource";
        EXPECT_EQ(entry.second, itBefore->second) << pResource->GetFilename();
    }
    pWorld.reset();
    EXPECT_EQ(VManagedResource::GetLiveResourceCount(), iLiveBefore);
    // Releasing again does nothing.
    m_pKeeper->ReleaseResources();
    EXPECT_EQ(VManagedResource::GetLiveResourceCount(), iLiveBefore);
}

// Fonts live in a manager of their own here: a restart's purge leaves them loaded, and quitting
// the mission lets go of them.
TEST_F(CResourceKeeperTest, FontsSurviveARestartAndGoWhenTheMissionIsLeft)
{
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));
    VisResourceManager_cl* pFonts = Vision::ResourceSystem.GetResourceManagerByName("Fonts");
    ASSERT_NE(pFonts, nullptr);
    VSmartPtr<VisFont_cl> spFont = Vision::Fonts.LoadFont("Fonts/Small.fnt");
    ASSERT_NE(spFont.GetPtr(), nullptr);
    VisFont_cl* pFont = spFont.GetPtr();
    spFont = nullptr; // the mission's text goes with the scene

    m_pKeeper->KeepResources();
    Vision::ResourceSystem.PurgeAllResources();
    EXPECT_EQ(Vision::Fonts.FindFont("Fonts/Small.fnt"), pFont) << "found loaded after the restart";

    m_pKeeper->ReleaseResources();
    Vision::ResourceSystem.PurgeAllResources();
    EXPECT_EQ(Vision::Fonts.FindFont("Fonts/Small.fnt"), nullptr);
    EXPECT_EQ(pFonts->GetResourceCount(), 0);
}

TEST_F(CResourceKeeperTest, LettingGoKeepsTheFlagsOfTheResourcesAsTheyWere)
{
    CWorld world;
    world.LoadScene("Scenes/Mission.vscene", 0);
    VManagedResource* pTexture = Vision::TextureManager.FindTexture("Textures/Plane.dds");
    ASSERT_NE(pTexture, nullptr);
    pTexture->SetResourceFlag(0x400);
    const uint32_t uFlags = pTexture->GetResourceFlags();
    m_pKeeper->KeepResources();
    m_pKeeper->ReleaseResources();
    EXPECT_EQ(pTexture->GetResourceFlags(), uFlags);
}

TEST_F(CResourceKeeperTest, AResourceItsManagerLetGoOfGoesWithTheKeepersReference)
{
    std::unique_ptr<CWorld> pWorld = std::make_unique<CWorld>();
    pWorld->LoadScene("Scenes/Mission.vscene", 0);
    const int iLiveLoaded = VManagedResource::GetLiveResourceCount();
    m_pKeeper->KeepResources();
    pWorld.reset();
    // The engine starts afresh: its managers let go of everything.
    VisionTestAccess::ResetEngine();
    EXPECT_EQ(VManagedResource::GetLiveResourceCount(), iLiveLoaded);
    const int iKept = m_pKeeper->GetKeptResourceCount();
    m_pKeeper->ReleaseResources();
    EXPECT_EQ(VManagedResource::GetLiveResourceCount(), iLiveLoaded - iKept);
}

TEST_F(CResourceKeeperTest, ShapeProxiesAreLetGoOfExactlyAsTheyWereKept)
{
    VSmartPtr<vPhysXModule> spPhysics = new vPhysXModule;
    spPhysics->AddShapeProxy(new vPhysXShapeProxy("Plane"));
    spPhysics->AddShapeProxy(new vPhysXShapeProxy("Hangar"));
    const int iProxies = vPhysXShapeProxy::GetLiveProxyCount();
    m_pKeeper->KeepResources();
    EXPECT_EQ(m_pKeeper->GetKeptProxyCount(), 2);
    EXPECT_EQ(spPhysics->FindShapeProxy("Plane")->GetRefCount(), 2);

    // During the restarted mission: a proxy goes from the table, another comes.
    spPhysics->RemoveShapeProxy("Hangar");
    EXPECT_EQ(vPhysXShapeProxy::GetLiveProxyCount(), iProxies);
    spPhysics->AddShapeProxy(new vPhysXShapeProxy("Truck"));

    m_pKeeper->ReleaseResources();
    EXPECT_EQ(m_pKeeper->GetKeptProxyCount(), 0);
    // The proxy that left was deleted; the new one kept the one reference it had.
    EXPECT_EQ(vPhysXShapeProxy::GetLiveProxyCount(), iProxies);
    EXPECT_EQ(spPhysics->FindShapeProxy("Plane")->GetRefCount(), 1);
    EXPECT_EQ(spPhysics->FindShapeProxy("Truck")->GetRefCount(), 1);
}

TEST_F(CResourceKeeperTest, WithoutAPhysicsModuleOnlyTheEnginesResourcesAreKept)
{
    ASSERT_EQ(vPhysXModule::GetInstance(), nullptr);
    CWorld world;
    world.LoadScene("Scenes/Mission.vscene", 0);
    m_pKeeper->KeepResources();
    EXPECT_GT(m_pKeeper->GetKeptResourceCount(), 0);
    EXPECT_EQ(m_pKeeper->GetKeptProxyCount(), 0);
}

namespace
{
// The mission scene on a terrain of 2 x 2 sectors.
class CResourceKeeperTerrainTest : public CResourceKeeperTest
{
protected:
    void SetUp() override
    {
        CResourceKeeperTest::SetUp();
        VisSceneWriter writer;
        writer.AddEntity("VisBaseEntity_cl", VisVector_cl(0.0f, 0.0f, 100.0f), VisMatrix3x3_cl(), "Models/Plane.model");
        writer.SetTerrain(VisVector_cl(0.0f, 0.0f, 0.0f), 1000.0f, 2, 2, 2, 0.0f, "Terrain/Island");
        m_Data.Write("Scenes/Island.vscene", writer.GetBytes());
    }

    // A texture made in memory (not from a file) on a layer slot of the sector's surface.
    static VTextureObject* Layer(int iX, int iY, int iLayer, const char* szName)
    {
        VTextureObject* pTexture = Vision::TextureManager.CreateEmpty2DTextureObject(szName, 16, 16);
        VTerrainManager::GetTerrain(0)->GetSector(iX, iY)->CreateSurface()
            ->m_spTextures[VTerrainSectorSurface::FIRST_LAYER_TEXTURE_SLOT + iLayer] = pTexture;
        return pTexture;
    }
};
} // namespace

// A restart keeps the terrain and the textures its sectors' layers use, even those made in
// memory; leaving the mission lets go of them.
TEST_F(CResourceKeeperTerrainTest, ARestartKeepsTheTerrainAndItsSectorsLayers)
{
    std::unique_ptr<CWorld> pWorld = std::make_unique<CWorld>();
    pWorld->LoadScene("Scenes/Island.vscene", 0);
    ASSERT_EQ(VTerrainManager::GetTerrainCount(), 1);
    VTerrain* pTerrain = VTerrainManager::GetTerrain(0);
    const int iTerrainRefs = pTerrain->GetRefCount();
    VTextureObject* pFirst = Layer(0, 0, 0, "Layer 0 0");
    VTextureObject* pLast = Layer(1, 1, 3, "Layer 1 1");
    Layer(1, 0, 1, "Layer 1 0");
    const int iRefs = pLast->GetRefCount();

    m_pKeeper->KeepResources();
    EXPECT_EQ(m_pKeeper->GetKeptTerrain(), pTerrain);
    EXPECT_EQ(pTerrain->GetRefCount(), iTerrainRefs + 1);
    EXPECT_EQ(pLast->GetRefCount(), iRefs + 1);
    pWorld.reset();
    EXPECT_EQ(VTerrainManager::GetTerrainCount(), 0);
    EXPECT_EQ(Vision::TextureManager.FindTexture("Layer 0 0"), pFirst) << "found loaded after the restart";
    EXPECT_EQ(Vision::TextureManager.FindTexture("Layer 1 1"), pLast);
    EXPECT_NE(Vision::TextureManager.FindTexture("Layer 1 0"), nullptr);
    EXPECT_EQ(pTerrain->GetRefCount(), 1) << "out of the scene, held by the keeper alone";
    EXPECT_EQ(pTerrain->GetSector(0, 0), nullptr) << "its sectors went with the scene";

    m_pKeeper->ReleaseResources();
    EXPECT_EQ(m_pKeeper->GetKeptTerrain(), nullptr);
    Vision::ResourceSystem.PurgeAllResources();
    EXPECT_EQ(Vision::TextureManager.FindTexture("Layer 0 0"), nullptr);
    EXPECT_EQ(Vision::TextureManager.FindTexture("Layer 1 1"), nullptr);
}

// The sectors' resources are kept only for a scene of exactly one terrain; the first terrain
// itself whenever there is one.
TEST_F(CResourceKeeperTerrainTest, SectorsAreKeptForOneTerrainAndTheFirstTerrainForAny)
{
    CWorld world;
    world.LoadScene("Scenes/Mission.vscene", 0);
    m_pKeeper->KeepResources();
    const int iWithoutTerrain = m_pKeeper->GetKeptResourceCount();
    EXPECT_EQ(m_pKeeper->GetKeptTerrain(), nullptr) << "a scene without terrain";
    m_pKeeper->ReleaseResources();

    struct SCase
    {
        int m_iTerrains;
        int m_iSectorResources;
    };
    for (const SCase& c : {SCase{1, 2}, SCase{2, 0}})
    {
        SCOPED_TRACE(c.m_iTerrains);
        VTerrainConfig config;
        config.m_iSectorsX = 2;
        for (int i = 0; i < c.m_iTerrains; ++i)
            VTerrainManager::CreateTerrain(config, nullptr, nullptr);
        Layer(0, 0, 0, "Layer A");
        Layer(1, 0, 3, "Layer B");
        const int iTerrainRefs = VTerrainManager::GetTerrain(0)->GetRefCount();
        m_pKeeper->KeepResources();
        // The layer textures are made in memory: only the sectors keep them.
        EXPECT_EQ(m_pKeeper->GetKeptResourceCount(), iWithoutTerrain + c.m_iSectorResources);
        EXPECT_EQ(m_pKeeper->GetKeptTerrain(), VTerrainManager::GetTerrain(0));
        m_pKeeper->ReleaseResources();
        EXPECT_EQ(VTerrainManager::GetTerrain(0)->GetRefCount(), iTerrainRefs) << "let go";
        VTerrainManager::RemoveAllSectors();
        Vision::ResourceSystem.PurgeAllResources();
    }
}
