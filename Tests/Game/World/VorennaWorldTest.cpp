// The mission world on the engine object of the stand-ins, constructed on the sample mission the
// build writes (run/Scenes/Britain_MS_00.vscene) with the game's plug-ins: its load sequence
// (loading tasks on the worker pool, pre-load list, static collision of a terrain, a static mesh
// and a water, far clip, the keyed entity), its per-frame update, fog, and unloading once.
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/GlobalData/PlaneGalleryTable.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Game/World/Trails/TrailManagers.h"
#include "Game/World/VorennaWorld.h"

#include "Game/CustomRenderLoop/VNShaderPasses.h"
#include "Game/World/Clouds/CloudsSystem.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/Dust/DustManager.h"
#include "Game/World/FogColorChanger/FogColorChanger.h"
#include "Game/World/LensFlares/LensFlares.h"
#include "Game/World/Moon/Moon.h"
#include "Game/World/Precipitation/PrecipitationManager.h"
#include "OrvexEngine/Interface/Managers/Collisions/Collisions3DManager.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "Tests/Game/World/WeatherTestSupport.h"
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VThreadManager.h"
#include "Tests/Game/VNEnginePlugin/SceneNativesFixture.h"
#include "Tests/Support/ReportCapture.h"
#include "Game/CustomRenderLoop/CustomRenderLoop.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Owns at most one world for the tests that build it. A test constructs the world itself, so it
// can first set up the game data, renderer nodes or report captures that the constructor acts on.
class CVorennaWorldTest : public CSceneNativesFixture
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs a world without the run
    // directory and its scene. The base comes first because the directory is added on top of what
    // it sets up.
    void SetUp() override
    {
        CSceneNativesFixture::SetUp();
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"));
    }
    // The world goes first, while the sectors, mirrors and engine state it was built on still
    // exist. This also covers a test that left early through a failed ASSERT with its world still
    // alive; after a normal reset the first line does nothing.
    void TearDown() override
    {
        m_pVorenna.reset();
        VTerrainManager::RemoveAllSectors();
        VisMirrorManager_cl::RemoveAllMirrors();
        CSceneNativesFixture::TearDown();
    }
    // Null until a test builds a world. Many tests reset it themselves, because what must be left
    // after the world's end can only be checked before TearDown clears up.
    std::unique_ptr<CVorennaWorld> m_pVorenna;
};
} // namespace

TEST_F(CVorennaWorldTest, TheSampleMissionLoadsWithItsPoolsPhysicsAndStaticWorld)
{
    // The run's game data, whose sample terrain has a cumulus and a fog layer.
    ASSERT_TRUE(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    // The capture has to exist before the world does, since the reports of interest are raised
    // while the constructor loads the mission.
    CReportCapture reports;
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    EXPECT_TRUE(m_pVorenna->IsSceneLoaded());
    EXPECT_FALSE(reports.Contains("bad input"));
    EXPECT_GE(m_pVorenna->GetLoadingTaskCount(), 4) << "physics files, textures, collisions, pre-cache";
    // A fatal check, because the lines below compare this manager with the singleton and then go
    // on to the collisions built with it.
    ASSERT_NE(m_pVorenna->GetPhysXManager(), nullptr);
    EXPECT_EQ(CVNPhysXManager::GetInstance(), m_pVorenna->GetPhysXManager());
    EXPECT_NE(CBulletSmokeManager::GetInstance(), nullptr);
    EXPECT_NE(CWingTipTrailsManager::GetInstance(), nullptr);
    EXPECT_TRUE(CVaporTrail::IsInitialised());
    ASSERT_NE(m_pVorenna->GetTerrainCollision(), nullptr);
    EXPECT_EQ(m_pVorenna->GetTerrainCollision()->GetSectorCount(), 1);
    EXPECT_EQ(m_pVorenna->GetStaticMeshCollision()->GetActorCount(), 1) << "the hangar";
    EXPECT_EQ(m_pVorenna->GetWaterCollision()->GetActorCount(), 1);
    // Each kind of static collision has a bit of its own: 2 for terrain, 4 for water, 8 for static
    // meshes. The ray casts further down pick one kind by these bits, so a changed group would
    // also make them miss.
    EXPECT_EQ(m_pVorenna->GetTerrainCollision()->GetGroup(), 0x2);
    EXPECT_EQ(m_pVorenna->GetStaticMeshCollision()->GetGroup(), 0x8);
    EXPECT_EQ(m_pVorenna->GetWaterCollision()->GetGroup(), 0x4);
    ASSERT_NE(m_pVorenna->GetLowerClouds(), nullptr);
    EXPECT_STREQ(m_pVorenna->GetLowerClouds()->GetEntityKey(), "chmurki_dol");
    ASSERT_NE(m_pVorenna->GetClouds(), nullptr);
    EXPECT_EQ(m_pVorenna->GetClouds()->GetLayerCount(), 2) << "the sample terrain's cumulus and fog layers";

    // The static world answers once the world stands: the land at 10 and the Channel's floor at
    // -20, the hangar's roof at 10 + 8, the water's surface at sea level.
    float fHeight = 0;
    // The two points show that heights come from the terrain at the given place and not from one
    // constant: land at (1000, 1000) and sea floor at (3000, -4000).
    ASSERT_TRUE(GetTerrainHeight(1000, 1000, fHeight));
    EXPECT_NEAR(fHeight, 10.0f, 1e-3f);
    ASSERT_TRUE(GetTerrainHeight(3000, -4000, fHeight));
    EXPECT_NEAR(fHeight, -20.0f, 1e-3f);
    OrvexVector3f vNormal, vImpact;
    float fDistance = 0;
    // The ray starts at 100 and is 200 long, so it reaches down to -100 and would also pass the
    // sea floor at -20. An impact at 0 can therefore only be the water's surface.
    EXPECT_TRUE(RaycastWater(OrvexVector3f(3000, -4000, 100), OrvexVector3f(0, 0, -1), 200, vNormal, vImpact, fDistance));
    EXPECT_NEAR(vImpact.z, 0.0f, 1e-2f);
    // The mask 1u << 3 is 8, the static mesh group checked above. The ray runs from 500 down to
    // -500, so the roof at 18 and the land under it are both in reach.
    ASSERT_TRUE(PhysXRaycastClosest(OrvexVector3f(-1000, 700, 500), OrvexVector3f(0, 0, -1), true, 1u << 3, 1000,
                                    vNormal, vImpact, fDistance));
    EXPECT_NEAR(vImpact.z, 18.0f, 1e-2f);
    // Here the mask 1u << 1 is 2, the terrain group, at a place where the land stands at 10.
    ASSERT_TRUE(PhysXRaycastClosest(OrvexVector3f(-100, -100, 500), OrvexVector3f(0, 0, -1), true, 1u << 1, 1000,
                                    vNormal, vImpact, fDistance));
    EXPECT_NEAR(vImpact.z, 10.0f, 1e-2f);
    // The world has to end inside the test. TearDown removes all sectors and mirrors itself, so a
    // terrain or mirror the world left behind would no longer show there.
    m_pVorenna.reset();
    EXPECT_EQ(VTerrainManager::GetTerrainCount(), 0) << "the scene's static world went with it";
    EXPECT_EQ(VisMirrorManager_cl::GetMirrorCount(), 0);
}

// The world preloads the decal art each player chose in its profile: cockpit, nose and wing of
// player 1, then of player 2 when that player chose a plane.
TEST_F(CVorennaWorldTest, TheDecalArtPreloadedIsTheOneThePlayersProfilesChose)
{
    // The decal choices live in the profiles and the plane choices in the session, both reached
    // through this one global object. They must be in place before the world is built, because the
    // constructor picks the names.
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    ASSERT_TRUE(pGlobal->LoadFromBinaryFile(0));
    CProfileData* pProfiles = pGlobal->GetProfileData();
    ASSERT_NE(pProfiles, nullptr);
    // The six numbers all differ, so a mix-up of kinds or players would show. The expected names
    // run cockpit, nose, wing, so the third stored number comes first: {1, 2, 3} gives
    // CockpitArt03, NoseArt01, WingArt02.
    const int32_t aaiArt[2][SProfile::DECALS] = {{1, 2, 3}, {12, 14, 16}}; // nose, wing, cockpit
    for (int32_t iPlayer = 0; iPlayer < 2; ++iPlayer)
        for (int i = 0; i < SProfile::DECALS; ++i)
            pProfiles->GetProfile(iPlayer)->m_aiPlaneDecals[i] = aaiArt[iPlayer][i];
    // Player 2's decals are preloaded only if that player has a plane, so one is chosen here.
    // Without it the last three names would not be filled from player 2's profile.
    pGlobal->m_session.m_selectedPlane[1] = 1;
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    // The art number is written with two digits, so 3 becomes 03 while 16 stays as it is. Entries
    // 0 to 2 belong to player 1 and 3 to 5 to player 2.
    const char* const aszExpected[6] = {
        "X_Assets\\Planes\\Textures\\DECALS\\CockpitArt03.dds", "X_Assets\\Planes\\Textures\\DECALS\\NoseArt01.dds",
        "X_Assets\\Planes\\Textures\\DECALS\\WingArt02.dds",     "X_Assets\\Planes\\Textures\\DECALS\\CockpitArt16.dds",
        "X_Assets\\Planes\\Textures\\DECALS\\NoseArt12.dds",    "X_Assets\\Planes\\Textures\\DECALS\\WingArt14.dds"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_pVorenna->GetDecalName(i), aszExpected[i]) << i;
    // The session is global and outlives the test, so the choice is taken back, and the changed
    // profiles are dropped with the next line.
    pGlobal->m_session.m_selectedPlane[1] = PLANE_NONE;
    pGlobal->DestroyProfileData();
}

TEST_F(CVorennaWorldTest, ThePreloadListOfTheSampleMissionIsReadThroughItsRules)
{
    // The reader is static, so no world is built. The fixture is still needed, because it makes
    // the run directory with the sample's list available.
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    pGlobal->m_session.m_selectedPlane[0] = PLANE_NONE;
    pGlobal->m_session.m_selectedPlane[1] = PLANE_NONE;
    SPlanePreloadList list;
    // With no plane chosen by either player, an entry marked for the menu alone is passed over,
    // which leaves the two others.
    EXPECT_EQ(CVorennaWorld::ReadPlanesByMission("Britain_MS_00.vscene", list), 2) << "the menu-only plane is left";
    // Choosing plane 1 brings in the menu-only entry, so the count rises from 2 to 3. A plane the
    // menu merely offers is loaded only when a player really picked it.
    pGlobal->m_session.m_selectedPlane[0] = 1;
    EXPECT_EQ(CVorennaWorld::ReadPlanesByMission("Britain_MS_00.vscene", list), 3) << "player 1 chose it";
    pGlobal->m_session.m_selectedPlane[0] = PLANE_NONE;
    // The list's file name is made by cutting the scene's extension. A scene without one has no
    // list file, and the reader then takes nothing.
    EXPECT_EQ(CVorennaWorld::ReadPlanesByMission("Britain_MS_00", list), 0) << "no extension, no list";
}

TEST(VorennaWorldPreloadList, EntriesAreTakenByTheirAttributesAndTheTable)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    // Plane 5 is player 1's choice, while the other cases use planes nobody chose. That separates
    // entries taken for their attributes from the one that names a chosen plane.
    pGlobal->m_session.m_selectedPlane[0] = 5;
    pGlobal->m_session.m_selectedPlane[1] = PLANE_NONE;
    // One entry of a list and how many planes the reader must take from it, which is 1 or 0.
    struct SCase
    {
        const char* m_szEntry;
        int m_iTaken;
    };
    // An entry from the scene counts even if the menu offers it too, and so does one with no
    // origin at all; one from the menu alone is left unless its plane is chosen. The number must
    // be present and lie from 0 to 129, so -1, 130 and 4000000 give nothing even when marked as
    // from the scene.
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
        // A fresh list for each case, so that no plane taken from an earlier entry can influence
        // the next result.
        SPlanePreloadList list;
        CReportCapture reports;
        EXPECT_EQ(CVorennaWorld::ReadPlanesByMissionRoot(document.RootElement(), "test.xml", list), c.m_iTaken)
            << c.m_szEntry;
    }
    // Player 1's choice is put back to none, as later tests share the same session and their
    // preload counts depend on it.
    pGlobal->m_session.m_selectedPlane[0] = PLANE_NONE;
}

TEST(VorennaWorldPreloadList, AnEntryBeyondThePlaneTableIsReportedAsBadInput)
{
    TiXmlDocument document;
    // 130 is the first number past the table, whose last plane is 129. The entry is marked as from
    // the scene, so only its number can be the reason for leaving it out.
    document.Parse("<Planes><Plane iModel=\"130\" fromScene=\"1\"/></Planes>");
    SPlanePreloadList list;
    CReportCapture reports;
    EXPECT_EQ(CVorennaWorld::ReadPlanesByMissionRoot(document.RootElement(), "XML/PlanesByMission/X.xml", list), 0);
    // The bad entry is not dropped silently: the report gives the number, so the author of a list
    // can find it.
    EXPECT_TRUE(reports.Contains("Plane iModel 130 is no plane of the game"));
}

TEST(VorennaWorldPreloadList, TheListFileIsTheSceneCutAtItsLastDot)
{
    EXPECT_EQ(CVorennaWorld::GetPlanesByMissionFile("Britain_MS_00.vscene"), "XML/PlanesByMission/Britain_MS_00.xml");
    // Only the last dot counts and folders are kept, so "Scenes/a.b.vscene" becomes "Scenes/a.b"
    // with the list folder in front and .xml behind.
    EXPECT_EQ(CVorennaWorld::GetPlanesByMissionFile("Scenes/a.b.vscene"), "XML/PlanesByMission/Scenes/a.b.xml");
    EXPECT_EQ(CVorennaWorld::GetPlanesByMissionFile("Britain_MS_00"), "");
    // The last dot is the first character, so nothing is left of the name and the result is empty,
    // just as for a name without a dot or a null pointer. Callers can take an empty result as "no
    // list".
    EXPECT_EQ(CVorennaWorld::GetPlanesByMissionFile(".vscene"), "");
    EXPECT_EQ(CVorennaWorld::GetPlanesByMissionFile(nullptr), "");
}

TEST(VorennaWorldFarClip, TheQualityScalesAndClampsTheFarClip)
{
    // A far clip as set for the level, a quality level, and the far clip the world must use for
    // the two.
    struct SCase
    {
        float m_fBase;
        int m_iQuality;
        float m_fFar;
    };
    // The cases fit factors of 0.5, 1 and 2 for quality 0, 1 and 2, followed by a clamp to 3500 to
    // 8500. So 8000 at quality 0 gives 4000, while 6000 gives 3000 and is lifted to 3500. At
    // quality 2, 4000 gives 8000, but 6000 gives 12000 and is cut to 8500.
    for (const SCase& c : {SCase{6000, 0, 3500}, SCase{6000, 1, 6000}, SCase{6000, 2, 8500}, SCase{8000, 0, 4000},
                           SCase{2000, 1, 3500}, SCase{9000, 1, 8500}, SCase{4000, 2, 8000}})
        EXPECT_FLOAT_EQ(CVorennaWorld::ScaleFarClip(c.m_fBase, c.m_iQuality), c.m_fFar) << c.m_fBase << " q" << c.m_iQuality;
}

TEST_F(CVorennaWorldTest, UpdateFadesTheTrailsAndTheFirstViewUpdatesThemOncePerFrame)
{
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    // The counter is static and may already have been raised by earlier worlds, so the test
    // compares against its value at this point.
    const int iUpdates = CVaporTrail::GetStaticUpdateCount();
    // Update opens a new frame by clearing the flag. The first view that renders afterwards
    // updates the trails and sets it, and further views of the same frame find it set and leave
    // the trails alone.
    m_pVorenna->Update(0.1f);
    EXPECT_FALSE(m_pVorenna->GetTrailFrameFlag());
    m_pVorenna->PreRenderUpdate(1);
    m_pVorenna->PreRenderUpdate(2);
    EXPECT_EQ(CVaporTrail::GetStaticUpdateCount(), iUpdates + 1) << "two views, one trail update";
    EXPECT_TRUE(m_pVorenna->GetTrailFrameFlag());
    // The flag is still set from the frame before, so this call adds no trail update. Only after
    // the next Update does view 1 make the second one.
    m_pVorenna->PreRenderUpdate(0);
    m_pVorenna->Update(0.1f);
    m_pVorenna->PreRenderUpdate(1);
    EXPECT_EQ(CVaporTrail::GetStaticUpdateCount(), iUpdates + 2);

    CVaporTrail* pTrail = CBulletSmokeManager::GetTrailFromPool();
    ASSERT_NE(pTrail, nullptr);
    pTrail->m_fOpacity = 1.0f;
    // The trail goes back to the pool at full opacity. The pointer stays usable, because the pool
    // keeps its trails and the test goes on to watch this one.
    CBulletSmokeManager::ReturnTrailToPool(pTrail);
    // Sixteen updates of 0.1 add up to 1.6 seconds. By then the world's updates must have faded
    // the returned trail completely and switched it off.
    for (int i = 0; i < 16; ++i)
        m_pVorenna->Update(0.1f);
    EXPECT_FALSE(pTrail->m_bActive);
}

// The game's shader library is there before the scene's models load, so the sample's buildings
// and ship are drawn with its lit effects: the lighting passes are made, and the world's end
// says how many and how often they took the scene's light.
TEST_F(CVorennaWorldTest, TheGamesLibraryComesBeforeTheSceneSoItsBuildingsAndShipsAreLit)
{
    ASSERT_TRUE(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    // The counts run on from world to world, so they are taken before loading, and only the growth
    // since then is judged.
    const CVNLightingShaderPass::SCounts before = CVNLightingShaderPass::GetCounts();
    CReportCapture reports;
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    // The library must be loaded before the scene. A model looks for its lit effects as it loads,
    // so a library that came later would leave its surfaces without them and the checks below
    // would fail.
    EXPECT_NE(Vision::Shaders.FindLibrary(CVorennaWorld::GAME_SHADER_LIBRARY), nullptr);
    EXPECT_FALSE(reports.Contains("BuildingLit")) << "no surface without its effect";
    EXPECT_FALSE(reports.Contains("CustomLit"));
    const CVNLightingShaderPass::SCounts after = CVNLightingShaderPass::GetCounts();
    EXPECT_GT(after.m_iBuildingPasses, before.m_iBuildingPasses) << "the buildings";
    EXPECT_GT(after.m_iCustomPasses, before.m_iCustomPasses) << "the landing ship";
    // The run log is switched on only around the world's end, whose lighting line is wanted.
    // Nothing the load wrote can then be mistaken for it.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    // The destructor writes the line, so the reset has to stand between starting and ending the
    // capture.
    m_pVorenna.reset();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    // The expected text is worked out after the world has gone, from the same counts as at the
    // start. It matches only if the destructor reported exactly what was added since then.
    EXPECT_NE(sLog.find("lighting: " + CVNLightingShaderPass::DescribeSince(before) + "\n"), std::string::npos) << sLog;
}

// The world hands the collisions manager the box of a mission's world as it starts loading.
TEST_F(CVorennaWorldTest, TheWorldHandsTheCollisionsManagerItsBox)
{
    // The manager belongs to the engine and not to the world, so the box can be read from it once
    // the constructor has returned.
    CCollisions3DManager* pCollisions = GetOrvexEngine()->GetCollisionsManager();
    ASSERT_NE(pCollisions, nullptr);
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    // The box spans 16000 units along x and y and 2000 in height, from 500 below sea level to 1500
    // above. Exact comparison is right here, as the values are handed over and not calculated.
    const OrvexAabb3d& box = pCollisions->GetWorldBox();
    EXPECT_EQ(box.m_vMin.x, -8000.0f);
    EXPECT_EQ(box.m_vMin.y, -8000.0f);
    EXPECT_EQ(box.m_vMin.z, -500.0f);
    EXPECT_EQ(box.m_vMax.x, 8000.0f);
    EXPECT_EQ(box.m_vMax.y, 8000.0f);
    EXPECT_EQ(box.m_vMax.z, 1500.0f);
    // Both corners are points, so their fourth component has to be 1.
    EXPECT_EQ(box.m_vMin.w, 1.0f);
    EXPECT_EQ(box.m_vMax.w, 1.0f);
}

TEST_F(CVorennaWorldTest, UnloadingThenDeletingUnloadsOnce)
{
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    ASSERT_TRUE(m_pVorenna->IsSceneLoaded());
    // Unloading early must leave the world object itself usable. The scene's entities and the
    // collision standing on its terrain go now, while the managers last until the world is
    // destroyed.
    m_pVorenna->UnloadScene();
    EXPECT_EQ(Vision::World.GetSceneEntityCount(), 0);
    EXPECT_EQ(m_pVorenna->GetTerrainCollision(), nullptr) << "it stood on the scene's terrain";
    // The second call and the destructor after it both meet a world that is already unloaded. They
    // must find nothing left to release.
    m_pVorenna->UnloadScene();
    m_pVorenna.reset();
    EXPECT_EQ(CVNPhysXManager::GetInstance(), nullptr);
    EXPECT_EQ(CBulletSmokeManager::GetInstance(), nullptr);
    EXPECT_FALSE(CVaporTrail::IsInitialised());
    // A count of 0 shows that each collision object the world created was destroyed, whether it
    // went with the scene or with the world.
    EXPECT_EQ(CPhysXCollisionalObject::GetLiveCount(), 0);
}

TEST_F(CVorennaWorldTest, ScriptFogScalesTheTerrainFogEndWithinZeroToOne)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    // The current terrain is remembered because it is global and SetLinearFog takes its fog
    // distances from that terrain. Without choosing terrain 0 the values set below would not be
    // used.
    const int32_t iTerrain = pGlobal->m_session.m_currentTerrain;
    pGlobal->m_session.m_currentTerrain = 0;
    STerrainDesc* pTerrain = pGlobal->m_gameData.GetTerrainDesc(0);
    pTerrain->m_fFogStart = 100.0f;
    pTerrain->m_fFogEnd = 5000.0f;
    // A script's fog factor and the fog end it must lead to, with the terrain's own end at 5000.
    struct SCase
    {
        float m_fFactor;
        float m_fEnd;
    };
    // The factor is held between 0 and 1 before it scales the end: 1.7 counts as 1 and gives 5000,
    // 0.5 gives 2500, and -0.2 counts as 0. The start is not scaled and stays at 100 throughout.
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
    // The node, its far clip and its effects must all be in place before the world is built, since
    // the constructor reads and changes the first renderer node.
    spNode->GetReferenceContext()->SetClipPlanes(1.0f, 6000.0f);
    spNode->AddPostProcessor(new CPostProcessMotionBlur);
    spNode->AddPostProcessor(new CPostProcessScattering);
    Vision::Renderer.SetRendererNode(0, spNode);
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    // The test does not force a quality. It works out what to expect from the configured level, so
    // it holds on whichever one the run uses.
    const int32_t iQuality = GetConfigData()->GetQualityLevel();
    float fNear = 0, fFar = 0;
    spNode->GetReferenceContext()->GetClipPlanes(fNear, fFar);
    EXPECT_FLOAT_EQ(fFar, CVorennaWorld::ScaleFarClip(6000.0f, iQuality));
    EXPECT_FLOAT_EQ(m_pVorenna->GetFarClip(), fFar);
    bool bBlur = false, bAntialiasing = false, bScattering = false;
    // The effects are found by type and not by position, since the world may add or remove some
    // and so shift the rest.
    for (int i = 0; i < spNode->GetPostProcessorCount(); ++i)
    {
        bBlur = bBlur || dynamic_cast<CPostProcessMotionBlur*>(spNode->GetPostProcessor(i));
        bAntialiasing = bAntialiasing || dynamic_cast<CAntialiasing*>(spNode->GetPostProcessor(i));
        bScattering = bScattering || dynamic_cast<CPostProcessScattering*>(spNode->GetPostProcessor(i));
    }
    EXPECT_EQ(bBlur, iQuality != 0) << "quality " << iQuality;
    // The test adds no antialiasing itself, so at quality 2 the world must have added it, and at
    // the other levels it must not be there.
    EXPECT_EQ(bAntialiasing, iQuality == 2);
    EXPECT_TRUE(bScattering);
    m_pVorenna.reset();
    // The renderer is global, and a node left in slot 0 would be picked up and changed by the next
    // world.
    Vision::Renderer.SetRendererNode(0, nullptr);
}

// Falling bombs and torpedoes join the motion blur of each of the players' views that has one,
// once a frame; the world's update empties the lists for the next frame.
TEST_F(CVorennaWorldTest, ABlurredObjectJoinsTheMotionBlurOfEachViewThatHasOneForOneFrame)
{
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("View", 0.0f);
    // One node more than the players have views. The extra one also has motion blur, so it can
    // show that objects join only in the players' views.
    VSmartPtr<VForwardRenderingSystem> aspNodes[CVorennaWorld::MOTION_BLUR_VIEWS + 1];
    CPostProcessMotionBlur* apBlurs[CVorennaWorld::MOTION_BLUR_VIEWS + 1] = {};
    for (int i = 0; i <= CVorennaWorld::MOTION_BLUR_VIEWS; ++i)
    {
        aspNodes[i] = new VForwardRenderingSystem(spContext);
        aspNodes[i]->AddPostProcessor(new CPostProcessScattering);
        // View 1 gets no motion blur, and its pointer in apBlurs stays null. The checks below
        // therefore name views 0, 2 and 3 instead of looping over all of them.
        if (i != 1)
            aspNodes[i]->AddPostProcessor(apBlurs[i] = new CPostProcessMotionBlur);
    }
    // The world is built before the nodes are put in place. At quality 0 it strips motion blur
    // from the first node, which would upset the counts expected here.
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    // The views as the game has them after the world's own quality settings.
    for (int i = 0; i <= CVorennaWorld::MOTION_BLUR_VIEWS; ++i)
        Vision::Renderer.SetRendererNode(i, aspNodes[i]);
    CObject3D bomb;
    CObject3D torpedo;
    // The result is the number of views the object joined: one for each player's view, less view
    // 1.
    EXPECT_EQ(m_pVorenna->AddBlurredObject(bomb), CVorennaWorld::MOTION_BLUR_VIEWS - 1) << "view 1 has no blur";
    // Joining twice in one frame would blur the object twice, so the second request is refused in
    // every view and the result is 0.
    EXPECT_EQ(m_pVorenna->AddBlurredObject(bomb), 0) << "once a frame";
    EXPECT_EQ(m_pVorenna->AddBlurredObject(torpedo), CVorennaWorld::MOTION_BLUR_VIEWS - 1);
    const VisBaseEntity_cl* pBombEntity = bomb.GetObject3DImpl()->GetEngineEntity();
    for (int i : {0, 2, 3})
    {
        // Two entries and not three, because the bomb's second request added nothing. The bomb
        // joined first, so its engine entity is at the front.
        ASSERT_EQ(apBlurs[i]->GetBlurredObjects().size(), 2u) << "view " << i;
        EXPECT_EQ(apBlurs[i]->GetBlurredObjects()[0], pBombEntity);
    }
    EXPECT_TRUE(apBlurs[CVorennaWorld::MOTION_BLUR_VIEWS]->GetBlurredObjects().empty()) << "not a player's view";
    // Update starts the next frame by emptying the lists. An object in motion has to join again
    // each frame, and the next request for the bomb is accepted once more.
    m_pVorenna->Update(0.02f);
    for (int i : {0, 2, 3})
        EXPECT_TRUE(apBlurs[i]->GetBlurredObjects().empty()) << "view " << i;
    EXPECT_EQ(m_pVorenna->AddBlurredObject(bomb), CVorennaWorld::MOTION_BLUR_VIEWS - 1) << "the next frame";
    m_pVorenna.reset();
    // All the nodes are taken out of the global renderer, the extra one included, so no later
    // world draws into them.
    for (int i = 0; i <= CVorennaWorld::MOTION_BLUR_VIEWS; ++i)
        Vision::Renderer.SetRendererNode(i, nullptr);
}

// ---- weather

TEST_F(CVorennaWorldTest, TheSampleMissionHasItsWeatherAndSaysSo)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    ASSERT_TRUE(pGlobal->LoadFromBinaryFile(0));
    // A window, so that the render manager has the player's screen.
    OpenWeatherWindow(800, 600);
    // The viewports follow from the window opened just above. Without this rebuild there would be
    // no screen, and the rain and dust would get no entry to check.
    GetOrvexEngine()->GetRenderManager()->RebuildScreenViewports();
    CReportCapture reports;
    // Logging surrounds the constructor, because the weather line is written while the world
    // loads.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_FALSE(reports.Contains("bad input"));
    // The text stops before the size of the tree map, which this test leaves open.
    EXPECT_NE(sLog.find("weather: rain on, speed dust on, moon on, lens flares on, fog colour on, tree map "),
              std::string::npos)
        << sLog;

    // The sample terrain's rain: its block's settings in every screen's rain, the colour from
    // bytes stored blue, green, red.
    ASSERT_NE(m_pVorenna->GetPrecipitation(), nullptr);
    // The same manager is kept by reference through the change of layout below, so the second
    // round of checks sees its rebuilt entries and not a new manager.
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
        // The byte 180 becomes 180/255, about 0.706, and 200 becomes about 0.784. The two differ,
        // so reading the stored bytes in the wrong order would swap them and fail.
        EXPECT_FLOAT_EQ(object.m_afColor[0], 180.0f / 255.0f);
        EXPECT_FLOAT_EQ(object.m_afColor[2], 200.0f / 255.0f);
        EXPECT_FLOAT_EQ(object.m_afColor[3], 1.0f);
        EXPECT_FLOAT_EQ(object.m_vFallVelocity.y, -25.0f);
    }
    // A split screen rebuilds the rain for its two screens: each keeps the terrain's rain.
    CRenderManager* pRender = GetOrvexEngine()->GetRenderManager();
    // Two screens need two rain entries. The objects are fetched again in the loop, since the ones
    // from the single screen no longer count after the rebuild.
    pRender->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    ASSERT_EQ(rain.GetEntryCount(), 2);
    for (int i = 0; i < rain.GetEntryCount(); ++i)
    {
        SCOPED_TRACE(i);
        const CPrecipitationObject& object = *rain.GetObject(i);
        EXPECT_FLOAT_EQ(object.m_fAltitude, 1400.0f);
        EXPECT_FLOAT_EQ(object.m_fTextureSlideSpeed, 1.5f);
        EXPECT_FLOAT_EQ(object.m_afColor[0], 180.0f / 255.0f);
        EXPECT_FLOAT_EQ(object.m_afColor[2], 200.0f / 255.0f);
        EXPECT_FLOAT_EQ(object.m_afColor[3], 1.0f);
        EXPECT_FLOAT_EQ(object.m_vFallVelocity.y, -25.0f);
    }
    // Back to one screen, which the check for a single dust entry below relies on. It also keeps
    // later tests from starting with a split screen.
    pRender->SetScreenLayout(SCREEN_LAYOUT_SINGLE);

    // The speed dust from the physics data's blocks: grey layers from their red values.
    ASSERT_NE(m_pVorenna->GetDust(), nullptr);
    const CDustManager& dust = *m_pVorenna->GetDust();
    EXPECT_TRUE(dust.IsActive());
    EXPECT_FLOAT_EQ(dust.m_fLayer1Intensity, 0.8f);
    EXPECT_FLOAT_EQ(dust.m_fLayer2Intensity, 0.5f);
    ASSERT_EQ(dust.GetEntryCount(), 1);
    const CDustObject::SLayer& layer1 = dust.GetObject(0)->m_aLayers[0];
    // The green channel holds the red value from the data, 230/255 or about 0.902. That is what
    // makes the layer grey.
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
    // The record is emptied just before drawing, so what is found in it afterwards comes from this
    // one scene pass. Update and PreRenderUpdate have to run first, as they prepare what the pass
    // draws.
    VisionTestAccess::ClearFrameRecord();
    VisRenderContext_cl::GetMainRenderContext()->RenderScene();
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    bool bRain = false, bDust = false, bMoon = false;
    for (const VisRecordedEntity_t& entity : frame.m_Entities)
    {
        // Rain and dust are told apart by the name of the model they draw. The rain must also have
        // exactly one surface.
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
    // The sample scene's terrain, which the world reads when it loads.
    STerrainDesc* pTerrain = pGlobal->m_gameData.GetTerrainDesc(CSceneDataHelpers::GetTerrainEnumFromSceneEnum(0));
    ASSERT_NE(pTerrain, nullptr);
    // A full copy of the terrain's description, since several of its fields are changed and the
    // game data is shared with the other tests.
    const STerrainDesc saved = *pTerrain;
    pTerrain->m_Precipitation.m_bEnabled = false;
    pTerrain->m_bMoonEnabled = false;
    // The flares need a cap above 0.1. This one sits exactly on the limit and the other lies below
    // it, so the test also settles that the limit itself is not enough.
    pTerrain->m_fBlindMaxAlpha = 0.1f;
    pTerrain->m_fFlaresMaxAlpha = 0.05f;
    pTerrain->m_FogColors.Clear();
    // Whether there is speed dust is decided by the physics data and not by the terrain, so it is
    // switched off and later restored on its own.
    pGlobal->m_physicsData.m_DustParticles.m_bPresent = false;
    CReportCapture reports;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    *pTerrain = saved;
    // The shared data is put back as soon as the world is built and before the first check. The
    // world has read what it needs by then.
    pGlobal->m_physicsData.m_DustParticles.m_bPresent = true;
    EXPECT_EQ(m_pVorenna->GetPrecipitation(), nullptr);
    EXPECT_EQ(m_pVorenna->GetDust(), nullptr);
    EXPECT_EQ(m_pVorenna->GetMoon(), nullptr);
    EXPECT_EQ(m_pVorenna->GetLensFlares(), nullptr) << "0.1 is not above 0.1";
    EXPECT_NE(sLog.find("weather: rain off, speed dust off, moon off, lens flares off, fog colour off, tree map 64 x 64"),
              std::string::npos)
        << sLog;
    // A frame and a view must also run with each of these weather objects missing, so every use of
    // them in the world needs its null check.
    m_pVorenna->Update(0.02f);
    m_pVorenna->PreRenderUpdate(1);
}

// ---- sky, sun, lights and paths

namespace
{
// The sample mission's sun (its glare), normalised.
OrvexVector3f SampleSunDirection()
{
    // The length is the root of 0.7225 + 0.25 + 0.0324, about 1.00245, which gives roughly
    // (0.8479, 0.4988, 0.1796). The numbers must match the glare in the sample mission.
    const float fLength = std::sqrt(0.85f * 0.85f + 0.5f * 0.5f + 0.18f * 0.18f);
    return OrvexVector3f(0.85f / fLength, 0.5f / fLength, 0.18f / fLength);
}

// The sample terrain's light, normalised.
OrvexVector3f SampleTerrainLightDirection()
{
    // The length is the root of 0.09 + 0.64 + 0.25, about 0.98995, so the result is roughly
    // (0.3030, -0.8081, 0.5051).
    const float fLength = std::sqrt(0.3f * 0.3f + 0.8f * 0.8f + 0.5f * 0.5f);
    return OrvexVector3f(0.3f / fLength, -0.8f / fLength, 0.5f / fLength);
}
} // namespace

TEST_F(CVorennaWorldTest, TheSampleMissionHasItsSkyBoxSunLightAndPathAndSaysSo)
{
    ASSERT_TRUE(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    CReportCapture reports;
    // The game's loop has drawn a view (of a context that sees a scene) before the world comes.
    CCustomRenderLoop* pEarlyLoop = CGlobalData::GetInstance()->SetMainRenderContextRenderLoop();
    // The loop counts a view only for a context that can see a scene, so this one gets a
    // visibility collector and is made the active one.
    VSmartPtr<VisRenderContext_cl> spEarly = new VisRenderContext_cl("Early");
    spEarly->SetVisibilityCollector(new VisionVisibilityCollector_cl);
    spEarly->Activate();
    pEarlyLoop->OnDoRenderLoop(nullptr);
    VisRenderContext_cl::GetMainRenderContext()->Activate();
    // The loop must really have counted a view before the world comes. Otherwise the zero checked
    // after the load would prove nothing.
    ASSERT_EQ(pEarlyLoop->GetViewsDrawn(), 1);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(pEarlyLoop->GetViewsDrawn(), 0) << "the world's arrival starts the loop's counts afresh";
    OrvexSetRunLogEnabled(false);
    EXPECT_FALSE(reports.Contains("bad input"));
    // The seven paths and the single light named here are looked at one by one further down.
    EXPECT_NE(sLog.find("sky and sun: sky box on, sun glare, 1 directional lights, 7 paths, static geometry sorting 1\n"),
              std::string::npos)
        << sLog;
    // The order of the two log lines is compared by position. If the first were missing, its
    // position would be the largest possible value and the check would fail as well.
    EXPECT_LT(sLog.find("world Britain_MS_00.vscene loaded"), sLog.find("sky and sun:"));

    // The sky box of the terrain's sky on the game's loop, which draws the main render context
    // (the scene's renderer node is no forward rendering system).
    CCustomRenderLoop* pLoop = CGlobalData::GetInstance()->GetRenderLoop();
    ASSERT_NE(pLoop, nullptr);
    // Had slot 0 held a forward rendering system, the loop would have gone to that node's context
    // instead of the main one.
    EXPECT_EQ(VisRenderContext_cl::GetMainRenderContext()->GetRenderLoop(), pLoop);
    EXPECT_EQ(pLoop->GetWorld(), m_pVorenna.get());
    ASSERT_NE(pLoop->GetSkyBox(), nullptr);
    ASSERT_NE(pLoop->GetSkyBox()->GetModel(), nullptr) << "the terrain's sky model";
    EXPECT_FLOAT_EQ(pLoop->GetSkyBox()->GetRadius(), 105.0f) << "the sample sky is a cube of 100 m";
    EXPECT_TRUE(Vision::Callbacks.OnRenderHook.IsRegistered(pLoop->GetSkyBox())) << "it draws at the render hook";

    // The sun is the scene's glare, its direction normalised over the terrain; the shadow light.
    ASSERT_NE(m_pVorenna->GetSunObject(), nullptr);
    EXPECT_EQ(m_pVorenna->GetSunObject(), VisSunGlareManager_cl::GetGlare(0));
    const OrvexVector3f vSun = SampleSunDirection();
    EXPECT_NEAR(m_pVorenna->GetSunDirection()[0], vSun.x, 1e-5f);
    EXPECT_NEAR(m_pVorenna->GetSunDirection()[1], vSun.y, 1e-5f);
    EXPECT_NEAR(m_pVorenna->GetSunDirection()[2], vSun.z, 1e-5f);
    ASSERT_EQ(m_pVorenna->GetDirectionalLightCount(), 1);
    EXPECT_EQ(m_pVorenna->GetDirectionalLight(0)->GetKey(), "PlaneShadow");
    // An index past the last light gives null and does not read beyond the list.
    EXPECT_EQ(m_pVorenna->GetDirectionalLight(1), nullptr);
    // The terrain's sectors were made resident with a surface record each.
    const VTerrain* pTerrain = VTerrainManager::GetTerrain(0);
    ASSERT_NE(pTerrain, nullptr);
    // The running number is turned into a column by the remainder and a row by the quotient. On a
    // terrain four sectors wide, number 6 would be column 2 of row 1.
    for (int i = 0; i < pTerrain->GetSectorCount(); ++i)
        EXPECT_NE(pTerrain->GetSector(i % pTerrain->GetConfig().m_iSectorsX, i / pTerrain->GetConfig().m_iSectorsX)->GetSurface(),
                  nullptr);

    // The convoy's road, the reserve's patrol route, the railway, the scene cameras' three paths
    // and the coastal patrol's route, named as in the scene, in its order.
    ASSERT_EQ(m_pVorenna->GetPathCount(), 7);
    ASSERT_NE(m_pVorenna->GetPath(0), nullptr);
    EXPECT_STREQ(m_pVorenna->GetPath(0)->GetName().GetBuffer(), "Convoy_Route");
    EXPECT_EQ(m_pVorenna->GetPath(0)->GetNodeCount(), 3);
    ASSERT_NE(m_pVorenna->GetPath(1), nullptr);
    EXPECT_STREQ(m_pVorenna->GetPath(1)->GetName().GetBuffer(), "Patrol_Route");
    ASSERT_NE(m_pVorenna->GetPath(2), nullptr);
    EXPECT_STREQ(m_pVorenna->GetPath(2)->GetName().GetBuffer(), "Train_Dover_Line");
    ASSERT_NE(m_pVorenna->GetPath(6), nullptr);
    EXPECT_STREQ(m_pVorenna->GetPath(6)->GetName().GetBuffer(), "Coastal_Route");
    // Valid indices run from 0 to 6, and one on either side of that range must give null.
    EXPECT_EQ(m_pVorenna->GetPath(7), nullptr);
    EXPECT_EQ(m_pVorenna->GetPath(-1), nullptr);

    // The loop belongs to the global data and outlives the world. It must therefore drop its
    // pointers to the world and the sky box, or it would go on drawing with destroyed objects.
    m_pVorenna.reset();
    EXPECT_EQ(pLoop->GetSkyBox(), nullptr);
    EXPECT_EQ(pLoop->GetWorld(), nullptr);
    EXPECT_EQ(Vision::Callbacks.OnRenderHook.GetCallbackCount(), 0);
    EXPECT_EQ(VisRenderContext_cl::GetMainRenderContext()->GetRenderLoop(), nullptr);
    EXPECT_EQ(VisSunGlareManager_cl::GetGlareCount(), 0) << "the glare went with the scene";
}

TEST_F(CVorennaWorldTest, EachViewAimsTheSunAndLightsAtTheSameSpotOfTheSky)
{
    ASSERT_TRUE(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    OpenWeatherWindow(800, 600);
    CRenderManager* pRenderManager = GetOrvexEngine()->GetRenderManager();
    pRenderManager->RebuildScreenViewports();
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    ASSERT_NE(m_pVorenna->GetSunObject(), nullptr);
    VisLightSource_cl* pLight = m_pVorenna->GetDirectionalLight(0);
    // Fatal, because the light is used through this pointer at the end of the test.
    ASSERT_NE(pLight, nullptr);

    // No current screen: nothing is aimed.
    m_pVorenna->PreRenderUpdate(1);
    EXPECT_EQ(m_pVorenna->GetSunObject()->GetAimCount(), 0);

    CCamera camera;
    camera.SetGlobalPosition(OrvexVector3f(500.0f, 200.0f, 1000.0f));
    // The viewport must exist before a camera is put into it. Screen 1 is the one made current
    // below.
    ASSERT_NE(pRenderManager->GetScreenViewport(1), nullptr);
    pRenderManager->GetScreenViewport(1)->m_pCamera = &camera;
    pRenderManager->SetCurrentScreenIndex(1);
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("View");
    // The far plane of the active context sets how far away the sun's spot in the sky lies, here
    // 8000.
    spContext->SetClipPlanes(1.0f, 8000.0f);
    spContext->Activate();
    // Aiming has no guard for one call per frame, unlike the trails. Each view has its own camera,
    // so each one has to aim again and two calls count as two.
    m_pVorenna->PreRenderUpdate(1);
    m_pVorenna->PreRenderUpdate(1);
    EXPECT_EQ(m_pVorenna->GetSunObject()->GetAimCount(), 2) << "once per view";

    const OrvexVector3f vSun = SampleSunDirection();
    const auto normalised = [](float fX, float fY, float fZ) {
        const float fLength = std::sqrt(fX * fX + fY * fY + fZ * fZ);
        return OrvexVector3f(fX / fLength, fY / fLength, fZ / fLength);
    };
    // The sun's spot lies 8000 along its direction, and only the camera's height is taken off, not
    // its x of 500 or y of 200. For z that is about 1436 - 1000 = 436, so from high up the sun is
    // aimed lower.
    const OrvexVector3f vAimed = normalised(vSun.x * 8000.0f, vSun.y * 8000.0f, vSun.z * 8000.0f - 1000.0f);
    const float* pfSun = m_pVorenna->GetSunObject()->GetDirection();
    EXPECT_NEAR(pfSun[0], vAimed.x, 1e-5f);
    EXPECT_NEAR(pfSun[1], vAimed.y, 1e-5f);
    EXPECT_NEAR(pfSun[2], vAimed.z, 1e-5f);
    // The sample's light was placed along (0.3, 0.2, -1).
    const OrvexVector3f vLight = normalised(-0.3f * 8000.0f, -0.2f * 8000.0f, 1.0f * 8000.0f - 1000.0f);
    // A light's direction is the way its rays travel, so the spot lies the opposite way, at
    // (-2400, -1600, 8000). Less the camera's height that is (-2400, -1600, 7000), and the light
    // then points along its negative.
    EXPECT_NEAR(pLight->GetDirection()[0], -vLight.x, 1e-5f);
    EXPECT_NEAR(pLight->GetDirection()[1], -vLight.y, 1e-5f);
    EXPECT_NEAR(pLight->GetDirection()[2], -vLight.z, 1e-5f);

    // With no mission (no player objects), the lower clouds stay where the scene put them.
    EXPECT_FLOAT_EQ(m_pVorenna->GetLowerClouds()->GetPosition().z, 900.0f);
    // The viewport holds a plain pointer to the local camera, so it is cleared before the camera
    // goes out of scope. The current screen is unset too, as later tests expect none.
    pRenderManager->GetScreenViewport(1)->m_pCamera = nullptr;
    pRenderManager->SetCurrentScreenIndex(-1);
    m_pVorenna.reset();
}

namespace
{
// A mission's access that has a player object for player 1 only.
class CPlayerOneAccess : public IGlobalAccess, public IObjectAccess
{
public:
    // The player object is borrowed and not owned, so it must live as long as this access is
    // registered.
    explicit CPlayerOneAccess(CInteractiveObject* pPlayer) : m_pPlayer(pPlayer) {}
    // The object answers both interfaces itself, which saves the test a second one.
    IObjectAccess* GetObjectAccess() override { return this; }
    CDamageExplosionManager* GetDamageExplosionManager() override { return nullptr; }
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    // Player 0 gets null, so one access serves both cases: a view whose player has an object and a
    // view whose player has none.
    CInteractiveObject* GetPlayerObject(int32_t iPlayer) override { return iPlayer == 1 ? m_pPlayer : nullptr; }

private:
    CInteractiveObject* m_pPlayer;
};
} // namespace

TEST_F(CVorennaWorldTest, TheLowerCloudsLieAtSeaLevelUnderTheViewsPlayer)
{
    ASSERT_TRUE(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    VisBaseEntity_cl* pClouds = m_pVorenna->GetLowerClouds();
    ASSERT_NE(pClouds, nullptr);
    // The position differs from the clouds' on every axis, and its height of 1500 shows whether
    // that height is wrongly carried over.
    CWayPoint player(OrvexVector3f(300.0f, -400.0f, 1500.0f));
    CPlayerOneAccess access(&player);
    SetGlobalAccess(&access);
    // Screen 1 is player 0's, who has no object: the clouds stay where the scene put them.
    m_pVorenna->PreRenderUpdate(1);
    EXPECT_FLOAT_EQ(pClouds->GetPosition().z, 900.0f);
    // Screen numbers start at 1 and player numbers at 0, so screen 2 belongs to player 1, the one
    // with an object.
    m_pVorenna->PreRenderUpdate(2);
    EXPECT_FLOAT_EQ(pClouds->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(pClouds->GetPosition().y, -400.0f);
    EXPECT_FLOAT_EQ(pClouds->GetPosition().z, 0.0f) << "at sea level, whatever the player's height";
    // The access is a local object. It is taken out of the global pointer before it and the player
    // go out of scope.
    SetGlobalAccess(nullptr);
    m_pVorenna.reset();
}

TEST_F(CVorennaWorldTest, TheFrontToBackScenesSortTheirStaticGeometryUntilTheWorldEnds)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    // A mixture of scenes in which some sort front to back and others do not. Each gets a world of
    // its own, because the criterion is set as the world is built.
    for (const int32_t iScene : {5, 7, 8, 6, 0})
    {
        pGlobal->m_session.m_currentScene = iScene;
        m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
        EXPECT_EQ(Vision::Renderer.GetStaticGeometrySortingCriterion(), CVorennaWorld::SortsStaticGeometryFrontToBack(iScene) ? 0 : 1)
            << iScene;
        m_pVorenna.reset();
        // The criterion belongs to the renderer and would carry over into the next mission, so the
        // world has to put it back to 1 when it ends.
        EXPECT_EQ(Vision::Renderer.GetStaticGeometrySortingCriterion(), 1) << iScene;
    }
    // The loop compares the renderer with the same function that chose the setting. These two
    // fixed answers make sure that the function does tell scenes apart.
    EXPECT_TRUE(CVorennaWorld::SortsStaticGeometryFrontToBack(7));
    EXPECT_FALSE(CVorennaWorld::SortsStaticGeometryFrontToBack(6));
    pGlobal->m_session.m_currentScene = -1;
}

TEST_F(CVorennaWorldTest, TheRaisedSunSceneLiftsTheFakeShadowDirection)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    ASSERT_TRUE(pGlobal->LoadFromBinaryFile(0));
    const OrvexVector3f vSun = SampleTerrainLightDirection();
    for (const int32_t iScene : {CVorennaWorld::RAISED_SUN_SCENE, 0})
    {
        pGlobal->m_session.m_currentScene = iScene;
        m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
        const VisVector4_t& vShadow = Vision::Renderer.GetFakeShadowDirection();
        if (iScene == CVorennaWorld::RAISED_SUN_SCENE)
        {
            // Lifting means adding 0.5 to the normalised height and normalising again: 0.5051 +
            // 0.5 = 1.0051, over a new length of about 1.3248, gives z of about 0.759. The new
            // length also shortens x from 0.303 to about 0.229.
            const float fZ = vSun.z + 0.5f;
            const float fLength = std::sqrt(vSun.x * vSun.x + vSun.y * vSun.y + fZ * fZ);
            EXPECT_NEAR(vShadow.z, fZ / fLength, 1e-5f);
            EXPECT_NEAR(vShadow.x, vSun.x / fLength, 1e-5f);
        }
        else
        {
            // In other scenes the light goes through unnormalised. A normalised one would be 0.303
            // here instead of 0.3.
            EXPECT_FLOAT_EQ(vShadow.x, 0.3f) << "the terrain's light as stored";
            EXPECT_FLOAT_EQ(vShadow.z, 0.5f);
        }
        // Both start at -1, so a call that wrote nothing would leave a sum of -2 and fail.
        int iStatic = -1, iEntities = -1;
        Vision::Renderer.GetShadowCasters(iStatic, iEntities);
        EXPECT_EQ(iStatic + iEntities, 0) << "the engine's shadows are off";
        m_pVorenna.reset();
    }
    pGlobal->m_session.m_currentScene = -1;
}

TEST_F(CVorennaWorldTest, TheTwoWeightTerrainShaderIsLitFromTheSun)
{
    ASSERT_TRUE(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    // Every sector the scene makes draws with the two-weight terrain effect and one of the
    // resident texture slots holds a texture.
    VShaderEffectDesc_t desc;
    // The world finds the shader by this effect name and sets the constant by its name, so the
    // effect must carry both for the light to arrive.
    desc.m_sName = CVorennaWorld::TERRAIN_LIGHT_EFFECT;
    desc.m_VertexConstants.insert("g_vLightDir");
    VSmartPtr<VCompiledEffect> spEffect = new VCompiledEffect(desc, "");
    VSmartPtr<VTextureObject> spTexture = Vision::TextureManager.Load2DTexture("Arial_0.dds", 0);
    ASSERT_NE(spTexture.GetPtr(), nullptr);
    // Gives each new sector a surface that uses the test's effect and texture, so the world finds
    // them when it goes over the terrain after loading.
    struct CSectorShader : public IVisCallbackHandler_cl
    {
        VCompiledEffect* m_pEffect = nullptr;
        VTextureObject* m_pTexture = nullptr;
        void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
        {
            // The cast holds only because the handler is registered with the sector event alone,
            // whose data object is of this type.
            VTerrainSectorSurface* pSurface = static_cast<VTerrainSectorDataObject*>(pData)->m_pSector->CreateSurface();
            pSurface->m_spTechnique = m_pEffect->GetDefaultTechnique();
            pSurface->m_sEffectName = m_pEffect->GetName();
            // The texture goes into the last slot the world looks at, so a loop that stopped one
            // slot short would be noticed.
            pSurface->m_spTextures[CVorennaWorld::LAST_TERRAIN_TEXTURE_SLOT] = m_pTexture;
        }
    } shader;
    shader.m_pEffect = spEffect;
    shader.m_pTexture = spTexture;
    // The sectors are made while the world loads, so the handler has to be registered first. It is
    // removed right after, because it is a local object.
    VTerrainManager::OnSectorCreated += &shader;
    const int iReferences = spTexture->GetRefCount();
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    VTerrainManager::OnSectorCreated -= &shader;
    float afLight[4] = {};
    ASSERT_TRUE(spEffect->GetDefaultTechnique()->GetShader(0)->GetVertexConstant("g_vLightDir", afLight));
    const OrvexVector3f vSun = SampleSunDirection();
    EXPECT_NEAR(afLight[0], vSun.x, 1e-5f);
    EXPECT_NEAR(afLight[1], vSun.y, 1e-5f);
    EXPECT_NEAR(afLight[2], vSun.z, 1e-5f);
    // A direction has no position, so its fourth component is 0.
    EXPECT_EQ(afLight[3], 0.0f);
    // The sample terrain has one sector and so one surface, which accounts for the one extra
    // reference. Any more would mean that touching the texture had kept hold of it.
    EXPECT_EQ(spTexture->GetRefCount(), iReferences + 1) << "the surface's own reference; the touch gave its back";
    m_pVorenna.reset();
}

TEST_F(CVorennaWorldTest, ASplitScreenNodeTakesClonesOfTheFirstNodesPostProcessing)
{
    VSmartPtr<VisRenderContext_cl> spFirstTarget = new VisRenderContext_cl("Node0Target");
    spFirstTarget->SetVisibilityCollector(new VisionVisibilityCollector_cl);
    VSmartPtr<VForwardRenderingSystem> spFirst = new VForwardRenderingSystem(spFirstTarget);
    Vision::Renderer.SetRendererNode(0, spFirst);
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    // The loop is set on the node's reference context, which renders the scene, and not on the
    // target it was created with.
    EXPECT_EQ(spFirst->GetReferenceContext()->GetRenderLoop(), CGlobalData::GetInstance()->GetRenderLoop())
        << "the first node's scene context";
    EXPECT_EQ(spFirstTarget->GetRenderLoop(), nullptr);

    // The first node's effects as the level's settings leave them, whatever the quality did.
    while (spFirst->GetPostProcessorCount() > 0)
        spFirst->RemovePostProcessor(spFirst->GetPostProcessor(0));
    CPostProcessScattering* pScattering = new CPostProcessScattering;
    ASSERT_TRUE(pScattering->SetVariable("m_fFogRangeFar", "12345"));
    ASSERT_TRUE(pScattering->SetVariable("m_vTintColor", "128,64,255,255"));
    ASSERT_TRUE(pScattering->SetVariable("m_bBluuActive", "TRUE"));
    // The effect is switched off so that the copy can show it takes over the active state as well
    // as the settings.
    pScattering->SetActive(false);
    CPostProcessMotionBlur* pBlur = new CPostProcessMotionBlur;
    ASSERT_TRUE(pBlur->SetVariable("m_fMultRotationBlurParam", "0.3"));
    spFirst->AddPostProcessor(pScattering);
    spFirst->AddPostProcessor(new CShadowRenderer);
    spFirst->AddPostProcessor(pBlur);
    spFirst->AddPostProcessor(new CPostProcessCameraDust);
    spFirst->AddPostProcessor(new CAntialiasing);

    // The render manager announces player 2's node.
    VSmartPtr<VisRenderContext_cl> spTarget = new VisRenderContext_cl("Node1Target");
    spTarget->SetVisibilityCollector(new VisionVisibilityCollector_cl);
    VSmartPtr<VForwardRenderingSystem> spNode = new VForwardRenderingSystem(spTarget);
    // The node must be registered before the event is fired, since the event carries only the
    // number and the world looks the node up by it.
    Vision::Renderer.SetRendererNode(1, spNode);
    GetOrvexEngine()->GetRenderManager()->GetViewportReadyEvent().Fire(1);

    EXPECT_EQ(spNode->GetReferenceContext()->GetRenderLoop(), CGlobalData::GetInstance()->GetRenderLoop());
    // Both views have to work out again what they see once a node is added, and each must be
    // marked once and not more.
    EXPECT_EQ(spTarget->GetVisibilityCollector()->GetRecomputationMarkCount(), 1);
    EXPECT_EQ(spFirstTarget->GetVisibilityCollector()->GetRecomputationMarkCount(), 1);
    // Three of the first node's five effects are copied and keep their order: scattering, motion
    // blur, antialiasing. The checks below go by these positions.
    ASSERT_EQ(spNode->GetPostProcessorCount(), 3) << "the shadow renderer and camera dust are not cloned";
    const CPostProcessScattering* pScatteringClone = dynamic_cast<CPostProcessScattering*>(spNode->GetPostProcessor(0));
    ASSERT_NE(pScatteringClone, nullptr);
    // The copy must be an object of its own, since each node has its own list of effects and each
    // view its own state.
    EXPECT_NE(pScatteringClone, pScattering);
    EXPECT_FALSE(pScatteringClone->IsActive());
    EXPECT_EQ(pScatteringClone->GetVariableValue("m_fFogRangeFar"), "12345");
    EXPECT_EQ(pScatteringClone->GetVariableValue("m_vTintColor"), "128,64,255,255");
    EXPECT_EQ(pScatteringClone->GetVariableValue("m_bBluuActive"), "TRUE");
    EXPECT_EQ(pScatteringClone->GetVariableValue("m_fTintBias"), "0") << "an unset setting keeps its default";
    const CPostProcessMotionBlur* pBlurClone = dynamic_cast<CPostProcessMotionBlur*>(spNode->GetPostProcessor(1));
    ASSERT_NE(pBlurClone, nullptr);
    EXPECT_TRUE(pBlurClone->IsActive());
    EXPECT_EQ(pBlurClone->GetVariableValue("m_fMultRotationBlurParam"), "0.3");
    EXPECT_EQ(pBlurClone->GetShaderCreationCount(), 1);
    EXPECT_FALSE(pBlurClone->HasSplitScreenShaders()) << "the render manager's layout is still the single view";
    EXPECT_NE(dynamic_cast<CAntialiasing*>(spNode->GetPostProcessor(2)), nullptr);

    // The first node announced again copies nothing onto itself.
    GetOrvexEngine()->GetRenderManager()->GetViewportReadyEvent().Fire(0);
    // Still the five effects it had. Copying a node onto itself would have added to the list being
    // read.
    EXPECT_EQ(spFirst->GetPostProcessorCount(), 5);

    // Once the world is gone it no longer listens.
    m_pVorenna.reset();
    EXPECT_EQ(Vision::Renderer.GetRendererNode(0), nullptr) << "the world takes renderer node 0 away";
    VSmartPtr<VForwardRenderingSystem> spLater = new VForwardRenderingSystem(new VisRenderContext_cl("Node2Target"));
    // Node 0 is put back with all its effects and node 2 is registered. If the world were still
    // listening, the event would find everything it needs to copy, so an empty list can only mean
    // that it stopped.
    Vision::Renderer.SetRendererNode(0, spFirst);
    Vision::Renderer.SetRendererNode(2, spLater);
    GetOrvexEngine()->GetRenderManager()->GetViewportReadyEvent().Fire(2);
    EXPECT_EQ(spLater->GetPostProcessorCount(), 0);
    Vision::Renderer.SetRendererNode(0, nullptr);
    Vision::Renderer.SetRendererNode(1, nullptr);
    Vision::Renderer.SetRendererNode(2, nullptr);
}

TEST_F(CVorennaWorldTest, WithoutRendererNodesTheGameLoopDrawsTheMainContext)
{
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    Vision::Renderer.SetRendererNode(0, nullptr);
    // The loop is taken off the main context first. If it is there afterwards,
    // OnRenderSettingsChanged must have put it back.
    VisRenderContext_cl::GetMainRenderContext()->SetRenderLoop(nullptr);
    m_pVorenna->OnRenderSettingsChanged(3);
    EXPECT_EQ(VisRenderContext_cl::GetMainRenderContext()->GetRenderLoop(), CGlobalData::GetInstance()->GetRenderLoop());
    m_pVorenna.reset();
}

TEST_F(CVorennaWorldTest, UnloadingLetsGoOfTheScenesSunLightsPathsAndCloudsAndTheDestructorOfTheSky)
{
    ASSERT_TRUE(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    ASSERT_EQ(m_pVorenna->GetPathCount(), 7);
    // Pointers to the sun, lights, paths and clouds would dangle once the scene has gone, so the
    // world must drop them here. The sky box hangs on the render loop and stays until the
    // destructor.
    m_pVorenna->UnloadScene();
    EXPECT_EQ(m_pVorenna->GetPathCount(), 0);
    EXPECT_EQ(m_pVorenna->GetDirectionalLightCount(), 0);
    EXPECT_EQ(m_pVorenna->GetSunObject(), nullptr);
    EXPECT_EQ(m_pVorenna->GetLowerClouds(), nullptr);
    EXPECT_EQ(VisLightSource_cl::GetLightCount(), 0);
    // A view after the unload touches nothing of the scene.
    m_pVorenna->Update(0.02f);
    m_pVorenna->PreRenderUpdate(1);
    CCustomRenderLoop* pLoop = CGlobalData::GetInstance()->GetRenderLoop();
    ASSERT_NE(pLoop, nullptr);
    EXPECT_NE(pLoop->GetSkyBox(), nullptr) << "the sky goes with the world";
    m_pVorenna.reset();
    EXPECT_EQ(pLoop->GetSkyBox(), nullptr);
}

TEST_F(CVorennaWorldTest, TheSceneManagerDrawsTheTerrainWhileTheWorldHoldsIt)
{
    // The terrain can leave in two ways: by an unload before the world's end, or by the world's
    // end alone. The scene manager has to be empty after both.
    for (bool bUnloadFirst : {false, true})
    {
        SCOPED_TRACE(bUnloadFirst);
        m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
        ASSERT_EQ(VTerrainManager::GetTerrainCount(), 1);
        VTerrain* pTerrain = VTerrainManager::GetTerrain(0);
        EXPECT_EQ(m_pVorenna->GetTerrain(), pTerrain);
        EXPECT_EQ(pTerrain->GetRefCount(), 1);
        IVisSceneManager_cl* pScene = Vision::GetSceneManager();
        ASSERT_EQ(pScene->GetNumTerrains(), 1);
        EXPECT_EQ(pScene->GetTerrain(0), pTerrain);
        if (bUnloadFirst)
        {
            m_pVorenna->UnloadScene();
            EXPECT_EQ(pScene->GetNumTerrains(), 0) << "the terrain goes with the scene";
            EXPECT_EQ(m_pVorenna->GetTerrain(), nullptr);
        }
        else
        {
            // Release returns the number of references left, so 0 means that exactly one was held.
            // AddRef restores it at once, so the world's own release still comes out even. The
            // terrain does not go at 0, because the terrain manager decides when it is deleted.
            EXPECT_EQ(pTerrain->Release(), 0);
            pTerrain->AddRef();
        }
        m_pVorenna.reset();
        EXPECT_EQ(pScene->GetNumTerrains(), 0);
    }
}

TEST(VorennaWorldSceneManager, ATerrainLeavesTheSceneManagerBeforeTheTerrainManagerDeletesIt)
{
    VTerrainConfig config;
    // A flat terrain at height 0 is enough, as only its registration matters. No world is
    // involved, so nothing but the two managers can take it out.
    VTerrain* pTerrain = VTerrainManager::CreateTerrain(config, [](float, float, void*) { return 0.0f; }, nullptr);
    IVisSceneManager_cl* pScene = Vision::GetSceneManager();
    pScene->AddTerrain(pTerrain);
    pScene->AddTerrain(pTerrain);
    EXPECT_EQ(pScene->GetNumTerrains(), 1) << "a terrain is added once";
    // Deleting the terrain must also strike it from the scene manager's list, or the next frame
    // would draw a deleted object.
    VTerrainManager::RemoveAllSectors();
    EXPECT_EQ(pScene->GetNumTerrains(), 0);
    EXPECT_EQ(pScene->GetTerrain(0), nullptr);
}

TEST_F(CVorennaWorldTest, TheTerrainsWindBlowsTheParticles)
{
    ASSERT_TRUE(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    // The sample scene's terrain, which the world reads when it loads.
    STerrainDesc* pTerrain = pGlobal->m_gameData.GetTerrainDesc(CSceneDataHelpers::GetTerrainEnumFromSceneEnum(0));
    ASSERT_NE(pTerrain, nullptr);
    const OrvexVector3f vSaved = pTerrain->m_vGlobalWind;
    pTerrain->m_vGlobalWind = OrvexVector3f(3.0f, -2.0f, 1.0f);
    // The wind in the cache is cleared first, so a value found there later must come from the
    // world.
    CParticleCache::GetInstance()->SetGlobalWind(OrvexVector3f());
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    const OrvexVector3f& vWind = CParticleCache::GetInstance()->GetGlobalWind();
    EXPECT_EQ(vWind.x, 3.0f);
    EXPECT_EQ(vWind.y, -2.0f);
    EXPECT_EQ(vWind.z, 1.0f);
    // The fourth component is set to 1 by the hand-over, as the terrain's wind was given with
    // three values only.
    EXPECT_EQ(vWind.w, 1.0f);
    pTerrain->m_vGlobalWind = vSaved;
    CParticleCache::GetInstance()->SetGlobalWind(OrvexVector3f());
}

namespace
{
// A stand-in for the main menu's background preload: it says when it is deleted.
class CWorldTestPreloadTask : public VThreadedTask
{
public:
    // The flag is held by reference, so it must outlive the task. In the test it is declared
    // before the task is made.
    explicit CWorldTestPreloadTask(bool& bDeleted) : m_bDeleted(bDeleted) {}
    ~CWorldTestPreloadTask() override { m_bDeleted = true; }
    void Run(VManagedThread*) override {}

private:
    bool& m_bDeleted;
};
} // namespace

TEST_F(CVorennaWorldTest, UpdateDeletesTheMenusPreloadOnceTheEngineHasRunItToItsEnd)
{
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    m_pVorenna->Update(0.02f); // no task held: nothing
    bool bDeleted = false;
    auto* pTask = new CWorldTestPreloadTask(bDeleted);
    // From here the held task belongs to the world's update, which deletes it once it has
    // finished. The test must not delete it itself.
    SetHeldPreloadTask(pTask);
    m_pVorenna->Update(0.02f);
    EXPECT_FALSE(bDeleted) << "never scheduled: not finished";
    EXPECT_EQ(GetHeldPreloadTask(), pTask);
    // Waiting makes sure the task has ended before the next Update. Without it the result would
    // depend on how fast the worker thread was.
    ASSERT_TRUE(VThreadManager::GetManager().ScheduleTask(pTask));
    VThreadManager::GetManager().WaitForTask(pTask);
    m_pVorenna->Update(0.02f);
    EXPECT_TRUE(bDeleted);
    // The held pointer must be cleared along with the delete, or the next Update would look at a
    // deleted task.
    EXPECT_EQ(GetHeldPreloadTask(), nullptr);
}

// ---- the pre-load list writer

namespace
{
// Covers what the writer has to cope with: another scene, one scene listed twice, one plane in two
// spellings of its path, and an entry that names no plane.
const char* const SAVE_PLANES_MISSION_DATA =
    "<MissionObjectivesMapping>\n"
    "  <Mission scene=\"Other.vscene\"><Plane xml=\"XML\\PlaneConfig\\ENG_Spitfire.xml\"/></Mission>\n"
    "  <Mission scene=\"Britain_MS_00.vscene\">\n"
    "    <Plane xml=\"XML\\PlaneConfig\\ENG_Hurricane.xml\"/>\n"
    "    <Plane xml=\"XML\\PlaneConfig\\ENG_Spitfire.xml\"/>\n"
    "    <Plane xml=\"XML/PlaneConfig/JAP_JudySEA.xml\"/>\n"
    "    <Plane xml=\"XML\\PlaneConfig\\JAP_JudySEA.xml\"/>\n"
    "    <Plane/>\n"
    "  </Mission>\n"
    "  <Mission scene=\"Britain_MS_00.vscene\"><Plane xml=\"XML\\PlaneConfig\\ENG_Hurricane.xml\"/></Mission>\n"
    "</MissionObjectivesMapping>\n";
} // namespace

TEST_F(CVorennaWorldTest, TheWriterListsTheScenesPlanesAndThoseTheMissionOffers)
{
    // The test's own data is searched before the run directory, so this file hides the mission
    // file of the run.
    m_Data.WriteText("MenuScaleform/MissionData.xml", SAVE_PLANES_MISSION_DATA);
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    CReportCapture reports;
    ASSERT_TRUE(m_pVorenna->_SavePlanes("Britain_MS_00.vscene"));
    // The sample places planes of types 1 (three), 8 and 4; the mission offers 0 and 1 and,
    // with the table's own spelling only, 129.
    const std::vector<uint8_t> vWritten = TestSupport::ReadBytes(m_Data.Path() / "XML/PlanesByMission/Britain_MS_00.xml");
    // The planes come in order of their number and each origin is written only where it applies.
    // Planes 0 and 1 are placed in the scene and also offered by the mission, so they carry both
    // marks in a single entry.
    EXPECT_EQ(std::string(vWritten.begin(), vWritten.end()),
              "<Planes>\n"
              "    <Plane iModel=\"0\" fromScene=\"1\" fromMenu=\"1\" />\n"
              "    <Plane iModel=\"1\" fromScene=\"1\" fromMenu=\"1\" />\n"
              "    <Plane iModel=\"4\" fromScene=\"1\" />\n"
              "    <Plane iModel=\"5\" fromScene=\"1\" />\n"
              "    <Plane iModel=\"8\" fromScene=\"1\" />\n"
              "    <Plane iModel=\"129\" fromMenu=\"1\" />\n"
              "</Planes>\n");
    EXPECT_FALSE(reports.Contains("not specified"));
    // What it wrote is a list the reader takes.
    CGlobalData::GetInstance()->m_session.m_selectedPlane[0] = PLANE_NONE;
    SPlanePreloadList list;
    // Six entries were written but five are taken: plane 129 comes from the menu alone and nobody
    // has chosen it.
    EXPECT_EQ(CVorennaWorld::ReadPlanesByMission("Britain_MS_00.vscene", list), 5) << "0, 1, 4, 5 and 8";
}

TEST_F(CVorennaWorldTest, AMissionFileWithoutTheSceneListsTheScenesPlanesAlone)
{
    m_Data.WriteText("MenuScaleform/MissionData.xml", SAVE_PLANES_MISSION_DATA);
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    CReportCapture reports;
    // A scene is matched exactly: case and folders count.
    ASSERT_TRUE(m_pVorenna->_SavePlanes("britain_MS_00.vscene"));
    // The missing scene is reported but does not stop the writer: the scene's own planes are
    // listed all the same and the call succeeds.
    EXPECT_TRUE(reports.Contains("CVorennaWorld::_SavePlanes - current scene is not specified in "
                                 "MenuScaleform/MissionData.xml, check: britain_MS_00.vscene"));
    // The output file takes its name from the argument as it was given, lower-case letter
    // included. No entry carries a menu mark.
    const std::vector<uint8_t> vWritten = TestSupport::ReadBytes(m_Data.Path() / "XML/PlanesByMission/britain_MS_00.xml");
    EXPECT_EQ(std::string(vWritten.begin(), vWritten.end()),
              "<Planes>\n"
              "    <Plane iModel=\"0\" fromScene=\"1\" />\n"
              "    <Plane iModel=\"1\" fromScene=\"1\" />\n"
              "    <Plane iModel=\"4\" fromScene=\"1\" />\n"
              "    <Plane iModel=\"5\" fromScene=\"1\" />\n"
              "    <Plane iModel=\"8\" fromScene=\"1\" />\n"
              "</Planes>\n");
}

TEST_F(CVorennaWorldTest, AMissingOrDamagedMissionFileWritesNothing)
{
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    // The run's mission file is found behind the test's data; each case puts its own in front.
    const std::string sHuge = "<MissionObjectivesMapping>" + std::string(CVorennaWorld::MAX_MISSION_DATA_SIZE, ' ') +
                              "</MissionObjectivesMapping>";
    struct SCase
    {
        const char* m_szName;
        const char* m_szText;
    };
    // One case each for broken XML, a wrong root element, no content and too much of it. The huge
    // text is well formed apart from its length, so only the size limit can refuse it.
    for (const SCase& c : {SCase{"cut", "<MissionObjectivesMapping><Mission scene=\"Britain"},
                           SCase{"other root", "<Missions><Mission scene=\"Britain_MS_00.vscene\"/></Missions>"},
                           SCase{"empty", ""}, SCase{"too large", sHuge.c_str()}})
    {
        m_Data.WriteText("MenuScaleform/MissionData.xml", c.m_szText);
        // An older list is put in place anew for each case, so a partial or empty write would show
        // as a change.
        m_Data.WriteText("XML/PlanesByMission/Britain_MS_00.xml", "<Planes/>");
        CReportCapture reports;
        EXPECT_FALSE(m_pVorenna->_SavePlanes("Britain_MS_00.vscene")) << c.m_szName;
        EXPECT_TRUE(reports.Contains(
            "CVorennaWorld::_SavePlanes - error during open/parsing of MenuScaleform/MissionData.xml file!"))
            << c.m_szName;
        const std::vector<uint8_t> vKept = TestSupport::ReadBytes(m_Data.Path() / "XML/PlanesByMission/Britain_MS_00.xml");
        EXPECT_EQ(std::string(vKept.begin(), vKept.end()), "<Planes/>") << c.m_szName;
    }
}

TEST(VorennaWorldPreloadList, TheMenuPlanesComeFromTheFirstMissionOfTheScene)
{
    TiXmlDocument document;
    document.Parse(SAVE_PLANES_MISSION_DATA);
    uint8_t auFlags[PLANE_COUNT] = {};
    // The planes offered are marked in an array with one entry for each plane of the game. The
    // Spitfire's path leads to plane 1, and plane 0, which belongs to another scene, stays
    // unmarked.
    EXPECT_EQ(CVorennaWorld::FlagMenuPlanes(document.RootElement(), "Other.vscene", auFlags),
              CVorennaWorld::MENU_PLANES_FOUND);
    EXPECT_EQ(auFlags[1], CVorennaWorld::PLANE_FROM_MENU);
    EXPECT_EQ(auFlags[0], 0);
    // A null scene and a null root give different results, so the caller can tell a scene that is
    // not listed from a file that is no mission file.
    EXPECT_EQ(CVorennaWorld::FlagMenuPlanes(document.RootElement(), nullptr, auFlags), CVorennaWorld::MENU_PLANES_NO_MISSION);
    EXPECT_EQ(CVorennaWorld::FlagMenuPlanes(nullptr, "Other.vscene", auFlags), CVorennaWorld::MENU_PLANES_NOT_A_MISSION_FILE);
    const uint8_t auNone[PLANE_COUNT] = {};
    // With no plane marked, the text is still a valid document with an empty root.
    EXPECT_EQ(CVorennaWorld::WritePlanesByMissionText(auNone), "<Planes />\n");
}

TEST_F(CVorennaWorldTest, ASurvivalMatchPreloadsEachWavesPlaneOnceAndSkipsABadOne)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    ASSERT_TRUE(pGlobal->LoadFromBinaryFile(0));
    SGameSession& session = pGlobal->m_session;
    // Copied before anything is changed, because the session, the waves and the planes' models are
    // all shared with later tests and are put back at the end.
    const SGameSession saved = session;
    session.m_gameType = GAME_TYPE_SURVIVAL | GAME_TYPE_SINGLE_SCREEN;
    session.m_currentScene = SCENE_FIRST_QUICK_PLAY;
    session.m_selectedPlane[0] = 1;
    session.m_selectedPlane[1] = 5; // a single-player match leaves player 2's choice out
    CVectorSimple<SSurvivalWave>* pWaves = pGlobal->m_survivalData.GetSurvivalMissionData(SCENE_FIRST_QUICK_PLAY);
    ASSERT_NE(pWaves, nullptr);
    const CVectorSimple<SSurvivalWave> savedWaves = *pWaves;
    // Each plane that can come brings one model of its own (its visual model is only that one).
    SVisualModelConfig asSavedModels[3];
    for (const int32_t iPlane : {1, 5, 8})
    {
        SVisualModelConfig& visual = pGlobal->m_gameData.m_aPlanes[iPlane].m_VisualModel;
        // Planes 1, 5 and 8 are saved at indices 0, 1 and 2, the order in which they are put back
        // below.
        asSavedModels[iPlane == 1 ? 0 : iPlane == 5 ? 1 : 2] = visual;
        visual = SVisualModelConfig();
        // All three planes name the same model file. A count of 2 for two planes therefore counts
        // planes and not different files.
        visual.m_LowLOD.m_sModelFileName = "Models/Hangar.model";
    }
    // Builds a world for the given waves and returns how many models it preloaded. The world is
    // ended before returning, so two never exist side by side.
    const auto preloadedModels = [&](std::initializer_list<int32_t> planes) {
        pWaves->Clear();
        for (const int32_t iPlane : planes)
        {
            SSurvivalWave wave;
            wave.m_iPlaneType = iPlane;
            // Two planes in each wave, yet each type is to be preloaded once, whatever number the
            // wave brings.
            wave.m_iPlaneCount = 2;
            pWaves->PushBack(wave);
        }
        m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
        const int iModels = m_pVorenna->GetPreloadedModelCount();
        m_pVorenna.reset();
        return iModels;
    };
    const int iPlayerOnly = preloadedModels({});
    const int iWithWave = preloadedModels({8});
    // Player 2 also has a plane chosen, so a result of 1 shows that the match for one screen
    // ignores it.
    EXPECT_EQ(iPlayerOnly, 1) << "player 1's plane alone";
    EXPECT_EQ(iWithWave, 2) << "and the wave's";
    CReportCapture reports;
    // The second 8 repeats the first, and 1 is already loaded for the player. 200 and -4 lie
    // outside 0 to 129 and PLANE_NONE names no plane, which leaves the same two as with a single
    // wave.
    EXPECT_EQ(preloadedModels({8, 8, 200, PLANE_NONE, 1, -4}), iWithWave)
        << "repeats and the player's own plane once, none and bad numbers not at all";
    EXPECT_TRUE(reports.Contains("names plane 200, no plane of the game (0 to 129); skipped"));
    EXPECT_TRUE(reports.Contains("names plane -4, no plane of the game"));
    *pWaves = savedWaves;
    pGlobal->m_gameData.m_aPlanes[1].m_VisualModel = asSavedModels[0];
    pGlobal->m_gameData.m_aPlanes[5].m_VisualModel = asSavedModels[1];
    pGlobal->m_gameData.m_aPlanes[8].m_VisualModel = asSavedModels[2];
    session = saved;
}

// Every frame each mirror (the sample's water) takes player 1's mission time, not the frame's.
TEST_F(CVorennaWorldTest, EachMirrorTakesPlayerOnesMissionTimeEveryFrame)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    m_pVorenna = std::make_unique<CVorennaWorld>("Scenes/Britain_MS_00.vscene");
    ASSERT_GE(VisMirrorManager_cl::GetMirrorCount(), 1) << "the sample's water";
    // Without the players' profiles (and their statistics) the time is 0, and none are made.
    pGlobal->DestroyProfileData();
    // A value other than 0 is set first, so the 0 found after Update must have been written and
    // not simply left there.
    VisMirrorManager_cl::GetMirror(0)->SetSetting(5.0f);
    m_pVorenna->Update(0.02f);
    EXPECT_FLOAT_EQ(VisMirrorManager_cl::GetMirror(0)->GetSetting(), 0.0f);
    // Asking for the profiles creates them, as the next line makes use of. The world must
    // therefore check whether they exist before it asks for the time.
    EXPECT_FALSE(pGlobal->HasProfileData());
    CStatistics* pStatistics = pGlobal->GetProfileData()->GetStatistics(0);
    ASSERT_NE(pStatistics, nullptr);
    // Player 2 gets a time of its own, so a world that read the wrong player's statistics would
    // show 99.
    pGlobal->GetProfileData()->GetStatistics(1)->m_Current.m_fMissionTime = 99.0f; // player 2's
    pStatistics->m_Current.m_fMissionTime = 12.5f;
    m_pVorenna->Update(0.02f);
    for (int i = 0; i < VisMirrorManager_cl::GetMirrorCount(); ++i)
        EXPECT_FLOAT_EQ(VisMirrorManager_cl::GetMirror(i)->GetSetting(), 12.5f) << i;
    // 12.5 + 0.5 gives 13, far from the frame time of 0.02 passed to Update. The mirror thus
    // follows the mission clock anew each frame.
    pStatistics->AddMissionTime(0.5f);
    m_pVorenna->Update(0.02f);
    EXPECT_FLOAT_EQ(VisMirrorManager_cl::GetMirror(0)->GetSetting(), 13.0f) << "the next frame's";
    m_pVorenna.reset();
    pGlobal->DestroyProfileData();
}

// Every decal texture of the game data's art numbers loads, kind by kind up to its own number
// (the run's data holds the art 00 and 01 of each kind).
TEST(VorennaWorldDecals, EveryDecalTextureUpToEachKindsNumberLoads)
{
    // This test has no fixture, so it adds the data directory itself and must remove it again at
    // the end.
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"));
    SPlaneGalleryTable& gallery = CGlobalData::GetInstance()->m_gameData.GetPlaneGalleryTable();
    const SPlaneGalleryTable saved = gallery;
    struct SCase
    {
        int32_t m_iNose, m_iWing, m_iCockpit;
        const char* m_szLogged;
    };
    // Each number is the highest art of its kind, counted from 0, and -1 means there is none. So
    // {1, 0, 2} asks for 2 + 1 + 3 = 6 textures, of which one is missing, and {-1, 1, -1} asks for
    // 0 + 2 + 0 = 2.
    const SCase aCases[] = {{1, 0, 2, "5 of 6 found"},  // cockpit art 02 is not in the data
                            {0, 0, 0, "3 of 3 found"},
                            {-1, 1, -1, "2 of 2 found"},
                            {-1, -1, -1, "0 of 0 found"}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szLogged);
        gallery.m_iNoseDecals = c.m_iNose;
        gallery.m_iWingDecals = c.m_iWing;
        gallery.m_iCockpitDecals = c.m_iCockpit;
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        const int iFound = CVorennaWorld::LoadAllDecalTextures();
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);
        EXPECT_NE(sLog.find(std::string("world: every decal texture loaded: ") + c.m_szLogged), std::string::npos)
            << sLog;
        // The expected count is the first character of the logged text, which works as long as it
        // has a single digit.
        EXPECT_EQ(iFound, c.m_szLogged[0] - '0');
    }
    // Only the first case goes as far as cockpit art 01, so the texture must have stayed loaded
    // through the cases after it.
    EXPECT_NE(Vision::TextureManager.FindTexture("X_Assets\\Planes\\Textures\\DECALS\\CockpitArt01.dds"), nullptr);
    gallery = saved;
    Vision::File.RemoveAllDataDirectories();
}
