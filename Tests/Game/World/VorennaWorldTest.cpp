// The mission world on the engine object of the stand-ins, constructed on the sample mission the
// build writes (run/Scenes/Britain_MS_00.vscene) with the game's plug-ins: its load sequence
// (loading tasks on the worker pool, pre-load list, static collision of a terrain, a static mesh
// and a water, far clip, the keyed entity), its per-frame update, fog, and unloading once.
#include "Game/GlobalData/GlobalData.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Game/World/Trails/TrailManagers.h"
#include "Game/World/VorennaWorld.h"
#include "Game/World/Clouds/CloudsSystem.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/Dust/DustManager.h"
#include "Game/World/FogColorChanger/FogColorChanger.h"
#include "Game/World/LensFlares/LensFlares.h"
#include "Game/World/Moon/Moon.h"
#include "Game/World/Precipitation/PrecipitationManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "Tests/Game/World/WeatherTestSupport.h"
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisRenderer.h"
#include "Tests/Game/VNEnginePlugin/SceneNativesFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace
{
class CVorennaWorldTest : public CSceneNativesFixture
{
protected:
    void SetUp() override
    {
        CSceneNativesFixture::SetUp();
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"));
    }
    void TearDown() override
    {
        m_pVorenna.reset();
        VTerrainManager::RemoveAllSectors();
        VisMirrorManager_cl::RemoveAllMirrors();
        CSceneNativesFixture::TearDown();
    }
    std::unique_ptr<CVorennaWorld> m_pVorenna;
};
} // namespace

TEST_F(CVorennaWorldTest, TheSampleMissionLoadsWithItsPoolsPhysicsAndStaticWorld)
{
    // The run's game data, whose sample terrain has a cumulus and a fog layer.
    ASSERT_TRUE(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    CReportCapture reports;
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    EXPECT_TRUE(m_pVorenna->IsSceneLoaded());
    EXPECT_FALSE(reports.Contains("bad input"));
    EXPECT_GE(m_pVorenna->GetLoadingTaskCount(), 4) << "physics files, textures, collisions, pre-cache";
    ASSERT_NE(m_pVorenna->GetPhysXManager(), nullptr);
    EXPECT_EQ(CVNPhysXManager::GetInstance(), m_pVorenna->GetPhysXManager());
    EXPECT_NE(CBulletSmokeManager::GetInstance(), nullptr);
    EXPECT_NE(CWingTipTrailsManager::GetInstance(), nullptr);
    EXPECT_TRUE(CVaporTrail::IsInitialised());
    ASSERT_NE(m_pVorenna->GetTerrainCollision(), nullptr);
    EXPECT_EQ(m_pVorenna->GetTerrainCollision()->GetSectorCount(), 1);
    EXPECT_EQ(m_pVorenna->GetStaticMeshCollision()->GetActorCount(), 1) << "the hangar";
    EXPECT_EQ(m_pVorenna->GetWaterCollision()->GetActorCount(), 1);
    EXPECT_EQ(m_pVorenna->GetTerrainCollision()->GetGroup(), 0x2);
    EXPECT_EQ(m_pVorenna->GetStaticMeshCollision()->GetGroup(), 0x8);
    EXPECT_EQ(m_pVorenna->GetWaterCollision()->GetGroup(), 0x4);
    ASSERT_NE(m_pVorenna->GetLowerClouds(), nullptr);
    EXPECT_STREQ(m_pVorenna->GetLowerClouds()->GetEntityKey(), "chmurki_dol");
    ASSERT_NE(m_pVorenna->GetClouds(), nullptr);
    EXPECT_EQ(m_pVorenna->GetClouds()->GetLayerCount(), 2) << "the sample terrain's cumulus and fog layers";

    // The static world answers once the world stands: the terrain at 10, the hangar's roof at
    // 10 + 8, the water's surface at 2.
    float fHeight = 0;
    ASSERT_TRUE(GetTerrainHeight(1000, 1000, fHeight));
    EXPECT_NEAR(fHeight, 10.0f, 1e-3f);
    OrvexVector3f vNormal, vImpact;
    float fDistance = 0;
    EXPECT_TRUE(RaycastWater(OrvexVector3f(3000, -3000, 100), OrvexVector3f(0, 0, -1), 200, vNormal, vImpact, fDistance));
    EXPECT_NEAR(vImpact.z, 2.0f, 1e-2f);
    ASSERT_TRUE(PhysXRaycastClosest(OrvexVector3f(-1000, 700, 500), OrvexVector3f(0, 0, -1), true, 1u << 3, 1000,
                                    vNormal, vImpact, fDistance));
    EXPECT_NEAR(vImpact.z, 18.0f, 1e-2f);
    ASSERT_TRUE(PhysXRaycastClosest(OrvexVector3f(-100, -100, 500), OrvexVector3f(0, 0, -1), true, 1u << 1, 1000,
                                    vNormal, vImpact, fDistance));
    EXPECT_NEAR(vImpact.z, 10.0f, 1e-2f);
    m_pVorenna.reset();
    EXPECT_EQ(VTerrainManager::GetTerrainCount(), 0) << "the scene's static world went with it";
    EXPECT_EQ(VisMirrorManager_cl::GetMirrorCount(), 0);
}

TEST_F(CVorennaWorldTest, ThePreloadListOfTheSampleMissionIsReadThroughItsRules)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    pGlobal->m_session.m_selectedPlane[0] = PLANE_NONE;
    pGlobal->m_session.m_selectedPlane[1] = PLANE_NONE;
    SPlanePreloadList list;
    EXPECT_EQ(CVorennaWorld::ReadPlanesByMission("Britain_MS_00.vscene", list), 2) << "the menu-only plane is left";
    pGlobal->m_session.m_selectedPlane[0] = 1;
    EXPECT_EQ(CVorennaWorld::ReadPlanesByMission("Britain_MS_00.vscene", list), 3) << "player 1 chose it";
    pGlobal->m_session.m_selectedPlane[0] = PLANE_NONE;
    EXPECT_EQ(CVorennaWorld::ReadPlanesByMission("Britain_MS_00", list), 0) << "no extension, no list";
}

TEST(VorennaWorldPreloadList, EntriesAreTakenByTheirAttributesAndTheTable)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    pGlobal->m_session.m_selectedPlane[0] = 5;
    pGlobal->m_session.m_selectedPlane[1] = PLANE_NONE;
    struct SCase
    {
        const char* m_szEntry;
        int m_iTaken;
    };
    for (const SCase& c : {SCase{"<Plane iModel=\"3\" fromScene=\"1\" fromMenu=\"1\"/>", 1},
                           SCase{"<Plane iModel=\"3\" fromMenu=\"1\"/>", 0}, SCase{"<Plane iModel=\"5\" fromMenu=\"0\"/>", 1},
                           SCase{"<Plane iModel=\"3\"/>", 1}, SCase{"<Plane iModel=\"-1\" fromScene=\"1\"/>", 0},
                           SCase{"<Plane fromScene=\"1\"/>", 0}, SCase{"<Plane iModel=\"129\"/>", 1},
                           SCase{"<Plane iModel=\"130\" fromScene=\"1\"/>", 0},
                           SCase{"<Plane iModel=\"4000000\" fromScene=\"1\"/>", 0}})
    {
        const std::string sText = std::string("<Planes>") + c.m_szEntry + "</Planes>";
        TiXmlDocument document;
        document.Parse(sText.c_str());
        SPlanePreloadList list;
        CReportCapture reports;
        EXPECT_EQ(CVorennaWorld::ReadPlanesByMissionRoot(document.RootElement(), "test.xml", list), c.m_iTaken)
            << c.m_szEntry;
    }
    pGlobal->m_session.m_selectedPlane[0] = PLANE_NONE;
}

TEST(VorennaWorldPreloadList, AnEntryBeyondThePlaneTableIsReportedAsBadInput)
{
    TiXmlDocument document;
    document.Parse("<Planes><Plane iModel=\"130\" fromScene=\"1\"/></Planes>");
    SPlanePreloadList list;
    CReportCapture reports;
    EXPECT_EQ(CVorennaWorld::ReadPlanesByMissionRoot(document.RootElement(), "XML/PlanesByMission/X.xml", list), 0);
    EXPECT_TRUE(reports.Contains("Plane iModel 130 is no plane of the game"));
}

TEST(VorennaWorldPreloadList, TheListFileIsTheSceneCutAtItsLastDot)
{
    EXPECT_EQ(CVorennaWorld::GetPlanesByMissionFile("Britain_MS_00.vscene"), "XML/PlanesByMission/Britain_MS_00.xml");
    EXPECT_EQ(CVorennaWorld::GetPlanesByMissionFile("Scenes/a.b.vscene"), "XML/PlanesByMission/Scenes/a.b.xml");
    EXPECT_EQ(CVorennaWorld::GetPlanesByMissionFile("Britain_MS_00"), "");
    EXPECT_EQ(CVorennaWorld::GetPlanesByMissionFile(".vscene"), "");
    EXPECT_EQ(CVorennaWorld::GetPlanesByMissionFile(nullptr), "");
}

TEST(VorennaWorldFarClip, TheQualityScalesAndClampsTheFarClip)
{
    struct SCase
    {
        float m_fBase;
        int m_iQuality;
        float m_fFar;
    };
    for (const SCase& c : {SCase{6000, 0, 3500}, SCase{6000, 1, 6000}, SCase{6000, 2, 8500}, SCase{8000, 0, 4000},
                           SCase{2000, 1, 3500}, SCase{9000, 1, 8500}, SCase{4000, 2, 8000}})
        EXPECT_FLOAT_EQ(CVorennaWorld::ScaleFarClip(c.m_fBase, c.m_iQuality), c.m_fFar) << c.m_fBase << " q" << c.m_iQuality;
}

TEST_F(CVorennaWorldTest, UpdateFadesTheTrailsAndTheFirstViewUpdatesThemOncePerFrame)
{
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    const int iUpdates = CVaporTrail::GetStaticUpdateCount();
    m_pVorenna->Update(0.1f);
    EXPECT_FALSE(m_pVorenna->GetTrailFrameFlag());
    m_pVorenna->PreRenderUpdate(1);
    m_pVorenna->PreRenderUpdate(2);
    EXPECT_EQ(CVaporTrail::GetStaticUpdateCount(), iUpdates + 1) << "two views, one trail update";
    EXPECT_TRUE(m_pVorenna->GetTrailFrameFlag());
    m_pVorenna->PreRenderUpdate(0);
    m_pVorenna->Update(0.1f);
    m_pVorenna->PreRenderUpdate(1);
    EXPECT_EQ(CVaporTrail::GetStaticUpdateCount(), iUpdates + 2);

    CVaporTrail* pTrail = CBulletSmokeManager::GetTrailFromPool();
    ASSERT_NE(pTrail, nullptr);
    pTrail->m_fOpacity = 1.0f;
    CBulletSmokeManager::ReturnTrailToPool(pTrail);
    for (int i = 0; i < 16; ++i)
        m_pVorenna->Update(0.1f);
    EXPECT_FALSE(pTrail->m_bActive);
}

TEST_F(CVorennaWorldTest, UnloadingThenDeletingUnloadsOnce)
{
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    ASSERT_TRUE(m_pVorenna->IsSceneLoaded());
    m_pVorenna->UnloadScene();
    EXPECT_EQ(Vision::World.GetSceneEntityCount(), 0);
    EXPECT_EQ(m_pVorenna->GetTerrainCollision(), nullptr) << "it stood on the scene's terrain";
    m_pVorenna->UnloadScene();
    m_pVorenna.reset();
    EXPECT_EQ(CVNPhysXManager::GetInstance(), nullptr);
    EXPECT_EQ(CBulletSmokeManager::GetInstance(), nullptr);
    EXPECT_FALSE(CVaporTrail::IsInitialised());
    EXPECT_EQ(CPhysXCollisionalObject::GetLiveCount(), 0);
}

TEST_F(CVorennaWorldTest, ScriptFogScalesTheTerrainFogEndWithinZeroToOne)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    const int32_t iTerrain = pGlobal->m_session.m_currentTerrain;
    pGlobal->m_session.m_currentTerrain = 0;
    STerrainDesc* pTerrain = pGlobal->m_gameData.GetTerrainDesc(0);
    pTerrain->m_fFogStart = 100.0f;
    pTerrain->m_fFogEnd = 5000.0f;
    struct SCase
    {
        float m_fFactor;
        float m_fEnd;
    };
    for (const SCase& c : {SCase{1.7f, 5000.0f}, SCase{1.0f, 5000.0f}, SCase{0.5f, 2500.0f}, SCase{-0.2f, 0.0f}})
    {
        CVorennaWorld::SetLinearFog(c.m_fFactor);
        EXPECT_FLOAT_EQ(Vision::World.GetFogStart(), 100.0f);
        EXPECT_FLOAT_EQ(Vision::World.GetFogEnd(), c.m_fEnd) << c.m_fFactor;
    }
    pGlobal->m_session.m_currentTerrain = iTerrain;
}

TEST_F(CVorennaWorldTest, FarClipAndHeavyEffectsFollowTheQualityOfTheFirstRendererNode)
{
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("View", 0.0f);
    VSmartPtr<VForwardRenderingSystem> spNode = new VForwardRenderingSystem(spContext);
    spNode->GetReferenceContext()->SetClipPlanes(1.0f, 6000.0f);
    spNode->AddPostProcessor(new CPostProcessMotionBlur);
    spNode->AddPostProcessor(new CPostProcessScattering);
    Vision::Renderer.SetRendererNode(0, spNode);
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    const int32_t iQuality = GetConfigData()->GetQualityLevel();
    float fNear = 0, fFar = 0;
    spNode->GetReferenceContext()->GetClipPlanes(fNear, fFar);
    EXPECT_FLOAT_EQ(fFar, CVorennaWorld::ScaleFarClip(6000.0f, iQuality));
    EXPECT_FLOAT_EQ(m_pVorenna->GetFarClip(), fFar);
    bool bBlur = false, bAntialiasing = false, bScattering = false;
    for (int i = 0; i < spNode->GetPostProcessorCount(); ++i)
    {
        bBlur = bBlur || dynamic_cast<CPostProcessMotionBlur*>(spNode->GetPostProcessor(i));
        bAntialiasing = bAntialiasing || dynamic_cast<CAntialiasing*>(spNode->GetPostProcessor(i));
        bScattering = bScattering || dynamic_cast<CPostProcessScattering*>(spNode->GetPostProcessor(i));
    }
    EXPECT_EQ(bBlur, iQuality != 0) << "quality " << iQuality;
    EXPECT_EQ(bAntialiasing, iQuality == 2);
    EXPECT_TRUE(bScattering);
    m_pVorenna.reset();
    Vision::Renderer.SetRendererNode(0, nullptr);
}

// ---- weather

TEST_F(CVorennaWorldTest, TheSampleMissionHasItsWeatherAndSaysSo)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    ASSERT_TRUE(pGlobal->LoadFromBinaryFile(0));
    // A window, so that the render manager has the player's screen.
    OpenWeatherWindow(800, 600);
    GetOrvexEngine()->GetRenderManager()->RebuildScreenViewports();
    CReportCapture reports;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_FALSE(reports.Contains("bad input"));
    EXPECT_NE(sLog.find("weather: rain on, speed dust on, moon on, lens flares on, fog colour on, tree map "),
              std::string::npos)
        << sLog;

    // The sample terrain's rain: its block's settings in every screen's rain, the colour from
    // bytes stored blue, green, red.
    ASSERT_NE(m_pVorenna->GetPrecipitation(), nullptr);
    const CPrecipitationManager& rain = *m_pVorenna->GetPrecipitation();
    EXPECT_TRUE(rain.IsActive());
    EXPECT_EQ(rain.GetFade(), 1.0f) << "active at start, at once";
    EXPECT_FLOAT_EQ(rain.m_fIntensity, 0.6f);
    ASSERT_EQ(rain.GetEntryCount(), 1) << "one player's screen";
    for (int i = 0; i < rain.GetEntryCount(); ++i)
    {
        const CPrecipitationObject& object = *rain.GetObject(i);
        EXPECT_FLOAT_EQ(object.m_fAltitude, 1400.0f);
        EXPECT_FLOAT_EQ(object.m_fTextureSlideSpeed, 1.5f);
        EXPECT_FLOAT_EQ(object.m_afColor[0], 180.0f / 255.0f);
        EXPECT_FLOAT_EQ(object.m_afColor[2], 200.0f / 255.0f);
        EXPECT_FLOAT_EQ(object.m_afColor[3], 1.0f);
        EXPECT_FLOAT_EQ(object.m_vFallVelocity.y, -25.0f);
    }

    // The speed dust from the physics data's blocks: grey layers from their red values.
    ASSERT_NE(m_pVorenna->GetDust(), nullptr);
    const CDustManager& dust = *m_pVorenna->GetDust();
    EXPECT_TRUE(dust.IsActive());
    EXPECT_FLOAT_EQ(dust.m_fLayer1Intensity, 0.8f);
    EXPECT_FLOAT_EQ(dust.m_fLayer2Intensity, 0.5f);
    ASSERT_EQ(dust.GetEntryCount(), 1);
    const CDustObject::SLayer& layer1 = dust.GetObject(0)->m_aLayers[0];
    EXPECT_FLOAT_EQ(layer1.m_afColor[1], 230.0f / 255.0f);
    EXPECT_FLOAT_EQ(layer1.m_fMinSpeed, 60.0f);
    EXPECT_FLOAT_EQ(layer1.m_fHorizontalMultiplier, 2.0f);
    EXPECT_EQ(dust.GetEmitter(0)->GetType(), "SpeedDust");

    // The lens flare with the terrain's caps, and the moon toward its light.
    ASSERT_NE(m_pVorenna->GetLensFlares(), nullptr);
    EXPECT_FLOAT_EQ(m_pVorenna->GetLensFlares()->m_fBlindMaxAlpha, 0.4f);
    EXPECT_FLOAT_EQ(m_pVorenna->GetLensFlares()->m_fFlaresMaxAlpha, 0.6f);
    EXPECT_FLOAT_EQ(m_pVorenna->GetLensFlares()->GetSunSource().y, -80000.0f);
    ASSERT_NE(m_pVorenna->GetMoon(), nullptr);
    EXPECT_GT(m_pVorenna->GetMoon()->GetUnitDirection().z, 0.0f);
    ASSERT_NE(m_pVorenna->GetFogColorChanger(), nullptr);
    EXPECT_TRUE(m_pVorenna->GetFogColorChanger()->IsActive()) << "the terrain's three fog-colour samples";

    // A frame: the view of screen 1 draws the rain, the dust sheets and the moon.
    m_pVorenna->Update(0.02f);
    m_pVorenna->PreRenderUpdate(1);
    VisionTestAccess::ClearFrameRecord();
    VisRenderContext_cl::GetMainRenderContext()->RenderScene();
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    bool bRain = false, bDust = false, bMoon = false;
    for (const VisRecordedEntity_t& entity : frame.m_Entities)
    {
        bRain = bRain || (entity.m_sMesh.find("RainModel02") != std::string::npos && entity.m_iSurfaceCount == 1);
        bDust = bDust || entity.m_sMesh.find("RainModel01") != std::string::npos;
    }
    for (const VisRecordedMeshObject_t& object : frame.m_MeshObjects)
        bMoon = bMoon || (object.m_sTexture == CMoon::TEXTURE_FILE_NAME && object.m_Positions.size() == 6u);
    EXPECT_TRUE(bRain);
    EXPECT_TRUE(bDust);
    EXPECT_TRUE(bMoon);
    m_pVorenna.reset();
}

TEST_F(CVorennaWorldTest, ATerrainWithoutWeatherMakesNone)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    ASSERT_TRUE(pGlobal->LoadFromBinaryFile(0));
    STerrainDesc* pTerrain = pGlobal->m_gameData.GetTerrainDesc(pGlobal->m_session.m_currentTerrain);
    ASSERT_NE(pTerrain, nullptr);
    const STerrainDesc saved = *pTerrain;
    pTerrain->m_Precipitation.m_bEnabled = false;
    pTerrain->m_bMoonEnabled = false;
    pTerrain->m_fBlindMaxAlpha = 0.1f;
    pTerrain->m_fFlaresMaxAlpha = 0.05f;
    pTerrain->m_FogColors.Clear();
    pGlobal->m_physicsData.m_DustParticles.m_bPresent = false;
    CReportCapture reports;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    *pTerrain = saved;
    pGlobal->m_physicsData.m_DustParticles.m_bPresent = true;
    EXPECT_EQ(m_pVorenna->GetPrecipitation(), nullptr);
    EXPECT_EQ(m_pVorenna->GetDust(), nullptr);
    EXPECT_EQ(m_pVorenna->GetMoon(), nullptr);
    EXPECT_EQ(m_pVorenna->GetLensFlares(), nullptr) << "0.1 is not above 0.1";
    EXPECT_NE(sLog.find("weather: rain off, speed dust off, moon off, lens flares off, fog colour off, tree map 64 x 64"),
              std::string::npos)
        << sLog;
    m_pVorenna->Update(0.02f);
    m_pVorenna->PreRenderUpdate(1);
}
