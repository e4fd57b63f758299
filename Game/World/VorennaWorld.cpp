/*
 * Builds a mission's world, runs it frame by frame and takes it down again. The constructor starts
 * the trails and physics, preloads the aircraft, loads the scene and then builds what needs the
 * scene: collisions, clouds, weather, lights and paths. Update clears a trail flag and the first
 * PreRenderUpdate after it advances the trails, so several views share one step. An event handler
 * gives new renderer nodes the first node's effects. UnloadScene and the destructor share the
 * release of the scene's objects. The last part writes the per-mission plane lists that the
 * preload reads.
 */
#include "Game/World/VorennaWorld.h"

#include "Game/Curtains/BlackCurtain.h"
#include "Game/CustomRenderLoop/CustomRenderLoop.h"
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/CustomRenderLoop/VNShaderPasses.h"
#include "Game/GlobalData/GameData.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/GlobalData/PlaneGalleryTable.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "Game/World/Clouds/CloudsSystem.h"
#include "Game/World/CraterManager.h"
#include "Game/World/Dust/DustManager.h"
#include "Game/World/FogColorChanger/FogColorChanger.h"
#include "Game/World/LensFlares/LensFlares.h"
#include "Game/World/Moon/Moon.h"
#include "Game/World/Precipitation/PrecipitationManager.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Game/World/ScriptRenderSettings.h"
#include "Game/World/Trails/TrailManagers.h"
#include "Game/World/TreeMaps/TreeCollisionMap.h"
#include "Game/World/ViewRenderContext.h"
#include "Game/World/WorldPreCache.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/VNEnginePlugin/NativeVN_Vehicles.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "OrvexEngine/Implementation/Engine/OrvexThreadedTask.h"
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Engine/PhysicsModule.h"
#include "OrvexEngine/Interface/Managers/Collisions/Collisions3DManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisTimer.h"
#include "Platform/Vision/VThreadManager.h"

#include "Platform/Vision/Resources/VisShaderLibrary.h"

#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
// The key of the scene's lower cloud layer entity and of the light that casts the planes' shadows.
const char* const WORLD_LOWER_CLOUDS_KEY = "chmurki_dol";
const char* const WORLD_PLANE_SHADOW_KEY = "PlaneShadow";
// Category words of the static world (collision groups 1, 3 and 2).
constexpr int WORLD_TERRAIN_CATEGORY = 0x2;
// A category word is 1 shifted left by the group number: group 3 gives 0x8, group 2 gives 0x4.
constexpr int WORLD_STATIC_MESH_CATEGORY = 0x8;
constexpr int WORLD_WATER_CATEGORY = 0x4;
// The settings a split view's copy of the first view's scattering and motion blur takes.
const std::vector<const char*> SCATTERING_SETTINGS = {
    "m_fFogNearHeight",       "m_fFogDistanceHeight",  "m_fFogDistanceCurveShape", "m_fFogRangeNear",
    "m_fFogRangeFar",         "m_fFogRangeCurve",      "m_fFogDistance",           "m_fFogDensityDistance",
    "m_fFogDensityHeight",    "m_fFogCameraInfluence", "m_vFogHorizonColor",       "m_vFogNearColor",
    "m_fFogColorCurveShape",  "m_fFogGlowSize",        "m_vSunInnerColor",         "m_vSunOuterColor",
    "m_fSunColorCurveShape",  "m_fSunGlowSize",        "m_bBluuActive",            "m_vBluuColorSun",
    "m_vBluuColorBack",       "m_iBluuStepMode",       "m_fBluuBlurPasses",        "m_fBluuFarFadeOffPow",
    "m_fBluuNearFadeOffPow",  "m_vTintColor",          "m_fTintPow",               "m_fTintBias",
    "m_fDebugShowFogDensity"};
const std::vector<const char*> MOTION_BLUR_SETTINGS = {"m_fAddDirBlurParam", "m_fMultTranslationBlurParam",
                                                       "m_fMultRotationBlurParam"};
// The box of a mission's world, handed to the collisions manager.
const OrvexVector3f WORLD_BOX_MIN(-8000.0f, -8000.0f, -500.0f);
// On x and y this is the same square, -8000 to 8000, that the grid of the tree collision map
// covers.
const OrvexVector3f WORLD_BOX_MAX(8000.0f, 8000.0f, 1500.0f);

// The physics files of a preload list, cooked into shapes on a worker.
class CLoadPhysxFiles_ThreadedTask : public Orvex_ThreadedTask
{
public:
    CLoadPhysxFiles_ThreadedTask(const std::vector<const char*>& files, std::vector<vPhysXShapeProxy*>& output)
        : m_Files(files), m_Output(output)
    {
    }
    // A file that yields no shape is left out, so the output has no null entries and can be
    // shorter than the file list. The world's destructor relies on this: it releases the shapes
    // without testing them.
    void Run(VManagedThread*) override
    {
        static const float s_afUnitScale[3] = {1.0f, 1.0f, 1.0f};
        for (const char* szFile : m_Files)
            if (vPhysXShapeProxy* pProxy = CPhysicsModule::LoadFromFile(szFile, s_afUnitScale))
                m_Output.push_back(pProxy);
    }

private:
    // Both lists are held by reference, so the caller's vectors must outlive the run.
    // LoadPreloadList meets this by waiting for the task while its list is still in scope.
    const std::vector<const char*>& m_Files;
    std::vector<vPhysXShapeProxy*>& m_Output;
};

// The textures of a preload list, loaded on a worker; a texture that does not load is kept null.
class CLoadTextures_ThreadedTask : public Orvex_ThreadedTask
{
public:
    CLoadTextures_ThreadedTask(const std::vector<const char*>& files, std::vector<VTextureObject*>& output)
        : m_Files(files), m_Output(output)
    {
    }
    // The output gets one entry per file, in the order of the list. Since an entry can be null,
    // the loops that add and release references test each pointer first.
    void Run(VManagedThread*) override
    {
        for (const char* szFile : m_Files)
            m_Output.push_back(Vision::TextureManager.Load2DTexture(szFile, 0));
    }

private:
    const std::vector<const char*>& m_Files;
    std::vector<VTextureObject*>& m_Output;
};

// Runs CreateWorldCollisions as a loading task. It may start only after LoadScene, because the
// collision objects stand on the scene's terrain sectors, static meshes and waters.
class CLoadCollisions_ThreadedTask : public Orvex_ThreadedTask
{
public:
    explicit CLoadCollisions_ThreadedTask(CVorennaWorld* pWorld) : m_pWorld(pWorld) {}
    void Run(VManagedThread*) override { m_pWorld->CreateWorldCollisions(); }

private:
    CVorennaWorld* m_pWorld;
};

// Pre-caches the scene's files: the game keeps this step and it does nothing.
class CPreChacheFiles_ThreadedTask : public Orvex_ThreadedTask
{
public:
    void Run(VManagedThread*) override {}
};

// Null both when there is no node 0 and when node 0 is another kind of renderer node, so callers
// have to test the result before they touch its post-processors.
VForwardRenderingSystem* WorldFirstRendererNode()
{
    return dynamic_cast<VForwardRenderingSystem*>(Vision::Renderer.GetRendererNode(0));
}

// Takes off at most one component of the type, the first found. The loop ends right after the
// removal, because the removal changes the list and the count that the loop walks by.
template <class TComponent>
void WorldRemovePostProcessor(VForwardRenderingSystem* pNode)
{
    for (int i = 0; i < pNode->GetPostProcessorCount(); ++i)
        if (dynamic_cast<TComponent*>(pNode->GetPostProcessor(i)))
        {
            pNode->RemovePostProcessor(pNode->GetPostProcessor(i));
            return;
        }
}

// The passes the effects of that kind drew on the players' views (the first of the kind on
// each of the first renderer nodes).
template <class TComponent>
int WorldEffectPasses()
{
    int iPasses = 0;
    for (int iNode = 0; iNode < CVorennaWorld::MOTION_BLUR_VIEWS; ++iNode)
        if (const IVRendererNode* pNode = Vision::Renderer.GetRendererNode(iNode))
            for (int i = 0; i < pNode->GetPostProcessorCount(); ++i)
                if (const TComponent* pComponent = dynamic_cast<const TComponent*>(pNode->GetPostProcessor(i)))
                {
                    iPasses += pComponent->GetPassesDrawn();
                    break;
                }
    return iPasses;
}

// The clock used to stamp terrain sectors as recently used; it reads 0 while the engine has no
// timer.
float WorldResourceTime()
{
    const VisTimer_cl* pTimer = Vision::GetTimer();
    return pTimer ? static_cast<float>(pTimer->GetTime()) : 0.0f;
}

// The terrain shader's constant that takes the light direction (x, y, z, 0).
const char* const TERRAIN_LIGHT_CONSTANT = "g_vLightDir";

// x, y and z normalised (w 1); a vector of length 0 is left as it is.
OrvexVector3f WorldNormalised(const OrvexVector3f& v)
{
    const float fLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a negated "greater than" so that a NaN length also returns the vector unchanged;
    // a test for "0 or less" would be false for NaN and let the divisions run.
    if (!(fLength > 0.0f))
        return v;
    return OrvexVector3f(v.x / fLength, v.y / fLength, v.z / fLength);
}

// Keeps a terrain sector and the textures of its surface's terrain slots resident: each taken,
// stamped with the resource clock, loaded when it is not, and let go again. The surface record
// is made when the sector has none.
void MakeSectorResident(VTerrainSector* pSector)
{
    // The reference is held across the whole pass and given back at the end, so the sector stays
    // alive while its surface and textures are handled and no lasting ownership is taken. Each
    // texture below is treated the same way.
    pSector->AddRef();
    pSector->SetLastUseTime(WorldResourceTime());
    pSector->EnsureLoaded();
    VTerrainSectorSurface* pSurface = pSector->CreateSurface();
    for (int i = CVorennaWorld::FIRST_TERRAIN_TEXTURE_SLOT; i <= CVorennaWorld::LAST_TERRAIN_TEXTURE_SLOT; ++i)
        if (VTextureObject* pTexture = pSurface->m_spTextures[i])
        {
            pTexture->AddRef();
            pTexture->UpdateTimeStamp();
            pTexture->EnsureLoaded();
            pTexture->Release();
        }
    pSector->Release();
}

// The game's render loop of the global data, or null (none made yet, or no global data).
CCustomRenderLoop* WorldRenderLoop()
{
    const CGlobalData* pGlobal = CGlobalData::GetInstance();
    return pGlobal ? pGlobal->GetRenderLoop() : nullptr;
}

// Makes (once) and installs the game's render loop; null without global data.
CCustomRenderLoop* WorldInstallRenderLoop()
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    return pGlobal ? pGlobal->SetMainRenderContextRenderLoop() : nullptr;
}
} // namespace

namespace
{
// Null while no background preload is held. Whoever takes the task out clears this pointer before
// deleting the task, so the getter does not hand out a deleted one. It is atomic, so a read on one
// thread sees a whole pointer stored by another.
std::atomic<VThreadedTask*> g_pHeldPreloadTask{nullptr};
} // namespace

VThreadedTask* GetHeldPreloadTask() { return g_pHeldPreloadTask.load(); }

void SetHeldPreloadTask(VThreadedTask* pTask) { g_pHeldPreloadTask.store(pTask); }

// Looks the descriptor up afresh on each call from the session's current terrain, so nothing has
// to be refreshed when the session changes. It is null without global data; test it before reading
// from it.
const STerrainDesc* WorldTerrainDesc()
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    return pGlobal ? pGlobal->m_gameData.GetTerrainDesc(pGlobal->m_session.m_currentTerrain) : nullptr;
}

// A null scene name becomes an empty string. Later steps lean on earlier ones, so keep their
// order: what is searched for or built from the scene (shadow light, collisions, lights, paths,
// lower clouds) comes after LoadScene, and the final log line reads objects made along the way.
CVorennaWorld::CVorennaWorld(const char* szSceneFileName) : m_sSceneFileName(szSceneFileName ? szSceneFileName : "")
{
    // These numbers are starting capacities and not limits; the vectors grow past them when a
    // mission needs more.
    m_DirectionalLights.reserve(5);
    m_PreloadedModels.reserve(71);
    m_PreloadedTextures.reserve(31);
    m_PreloadedShapes.reserve(47);

    // The collisions manager is told the box of the world.
    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (CCollisions3DManager* pCollisions = pEngine->GetCollisionsManager())
            pCollisions->SetWorldBox(WORLD_BOX_MIN, WORLD_BOX_MAX);

    // The trail system and pools, and the physics, exist before anything of the scene is made.
    CVaporTrail::StaticInit();
    m_pBulletSmoke = std::make_unique<CBulletSmokeManager>();
    m_pTurretBulletSmoke = std::make_unique<CTurretBulletSmokeManager>();
    m_pWingTipTrails = std::make_unique<CWingTipTrailsManager>();
    m_pPhysXManager = std::make_unique<CVNPhysXManager>();
    m_Paths.reserve(242);

    // Split-screen renderer nodes made from now on get the first node's post-processing.
    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (CRenderManager* pRenderManager = pEngine->GetRenderManager())
        {
            pRenderManager->GetViewportReadyEvent().Add(this, &CVorennaWorld::OnRenderSettingsChanged);
            // Remembered so that the destructor removes the handler only if it was added here.
            m_bRenderSettingsSubscribed = true;
        }

    // The scene's buildings and ships are drawn with the game's own lit effects: their library
    // is there before any of the scene's models loads, as a scene's shader libraries are.
    const CVNLightingShaderPass::SCounts lighting = CVNLightingShaderPass::GetCounts();
    // The counters are running totals, so their values at the start are kept. The destructor hands
    // them to DescribeSince, which makes its lighting line about this world's share.
    m_aiLightingAtStart[0] = lighting.m_iBuildingPasses;
    m_aiLightingAtStart[1] = lighting.m_iCustomPasses;
    m_aiLightingAtStart[2] = lighting.m_iUploads;
    Vision::Shaders.LoadShaderLibrary(GAME_SHADER_LIBRARY);

    const CGlobalData* pGlobal = CGlobalData::GetInstance();
    const int32_t iGameType = pGlobal ? pGlobal->m_session.m_gameType : 0;
    // Free-for-all and survival take their planes from the session and the wave table; other game
    // types read a list made for the scene. Without global data the type is 0 and the scene's list
    // is used.
    if (iGameType & (GAME_TYPE_FREE_FOR_ALL | GAME_TYPE_SURVIVAL))
        PreloadSurvivalPlanes();
    else
    {
        // The lists are named after the scene file itself, not the run's folder of scenes.
        const size_t uSlash = m_sSceneFileName.find_last_of("/\\");
        // The offset is one past the last separator, or 0 when there is none: "Scenes/M01.scene"
        // is passed on as "M01.scene", for which GetPlanesByMissionFile names
        // "XML/PlanesByMission/M01.xml".
        PreloadMissionPlanes(m_sSceneFileName.c_str() + (uSlash == std::string::npos ? 0 : uSlash + 1));
    }

    LoadScene(m_sSceneFileName.c_str(), 0);

    // The sorting criterion belongs to the renderer and outlives the world, so the destructor sets
    // it to 1 again, whether or not this branch was taken.
    if (pGlobal && SortsStaticGeometryFrontToBack(pGlobal->m_session.m_currentScene))
        Vision::Renderer.SetStaticGeometrySortingCriterion(0);
    // Has to follow LoadScene, since it looks up the scene's plane shadow light by key and changes
    // the clip planes and effects of node 0.
    AdaptRenderingToQuality();
    TouchTerrain();

    CLoadCollisions_ThreadedTask collisions(this);
    RunLoadingTask(collisions);

    WorldInstallRenderLoop();

    m_pBlackCurtain = std::make_unique<CBlackCurtain>();

    // The clouds: fog layers lie on the ground or the water below them.
    if (const STerrainDesc* pTerrain = WorldTerrainDesc())
        m_pClouds = std::make_unique<CCloudsSystem>(pTerrain->m_Clouds, iGameType, &CVorennaWorld::GetFogGroundHeight);

    // Comes before SetUpSkyAndLights, which writes the blinding and flare limits into the lens
    // flares if they exist by then.
    CreateWeather();

    SetUpShadowDirection();
    SetUpSkyAndLights();
    CollectPaths();
    // The loop now holds a plain pointer to this world. The destructor clears it, but leaves it
    // alone if the loop has been given another world meanwhile.
    if (CCustomRenderLoop* pLoop = WorldRenderLoop())
        pLoop->SetWorld(this);
    m_bTrailFrameFlag = false;

    // The tree collision map of the scene, named after its terrain.
    m_pTreeCollisionMap = std::make_unique<CTreeCollisionMap>(m_sSceneFileName.c_str());

    // The task's Run is empty, yet it still counts: the constructor adds four to m_iLoadingTasks,
    // for the physics files, the textures, the collisions and this step, and the log line below
    // prints the sum.
    CPreChacheFiles_ThreadedTask preCache;
    RunLoadingTask(preCache);

    // The scene's terrain is drawn with the scene: the world keeps a reference while it does.
    if (VTerrainManager::GetTerrainCount() > 0)
    {
        // ReleaseTerrain undoes both the reference and the entry in the scene manager. A null
        // m_pTerrain tells it that there is nothing to undo.
        m_pTerrain = VTerrainManager::GetTerrain(0);
        m_pTerrain->AddRef();
        Vision::GetSceneManager()->AddTerrain(m_pTerrain);
    }

    // Null when the scene has no such entity; PreRenderUpdate then leaves out the step that moves
    // it.
    m_pLowerClouds = Vision::Game.SearchEntity(WORLD_LOWER_CLOUDS_KEY);

    const size_t uSlash = m_sSceneFileName.find_last_of("/\\");
    // The three collision objects are read without a test, because the collision task above has
    // been waited for and has made them.
    OrvexRunLog("world %s loaded: %d loading tasks, terrain %d sectors, %d static meshes, %d waters, far clip %.0f",
                m_sSceneFileName.c_str() + (uSlash == std::string::npos ? 0 : uSlash + 1), m_iLoadingTasks,
                m_pTerrainCollision->GetSectorCount(), m_pStaticMeshCollision->GetActorCount(),
                m_pWaterCollision->GetActorCount(), static_cast<double>(m_fFarClip));
    LogWeather();
    LogSkyAndSun();
    // The pools' trails are all registered: their mesh groups, and every ribbon restarted.
    CVaporTrail::CreateMeshes();
}

float CVorennaWorld::GetFogGroundHeight(float fX, float fY)
{
    // Measured down from 900: the terrain, or the water where it is nearer (a fog over the sea
    // lies on its surface, not on the sea bed); 900 where there is neither.
    const OrvexVector3f vFrom(fX, fY, FOG_MEASURE_HEIGHT);
    // With the surface at height 120 the call gives 780 above ground, and 900 - 780 returns 120.
    // Left at 0, the distance returns the measuring height itself, which is the answer for a place
    // without ground or water.
    float fAbove = 0.0f;
    GetHeightAboveGround(vFrom, fAbove);
    return FOG_MEASURE_HEIGHT - fAbove;
}

// 0 stands for no usable map, either because none has been made yet or because it is not enabled.
// LogWeather prints that as "tree map off".
int32_t CVorennaWorld::GetTreeMapSize() const
{
    return m_pTreeCollisionMap && m_pTreeCollisionMap->IsEnabled() ? m_pTreeCollisionMap->GetGridSize() : 0;
}

// The order follows who uses what: statistics are logged while their sources still exist, objects
// built on the scene go before UnloadScene, and the trail pools go before the trail system. The
// physics manager is among the last to go, after the collision objects and the scene.
CVorennaWorld::~CVorennaWorld()
{
    // First the resources the main menu pre-cached for the mission: its background preload,
    // still held, is run to its end, then the lists are let go of, so that the next mission
    // chosen is preloaded afresh.
    if (VThreadedTask* pPreload = GetHeldPreloadTask())
    {
        // The wait comes before the delete, because a worker may still be inside the task's Run.
        VThreadManager::GetManager().WaitForTask(pPreload);
        SetHeldPreloadTask(nullptr);
        delete pPreload;
    }
    WorldPreCache::Release();

    const NxScene* pScene = m_pPhysXManager->GetScene();
    // The scene's closest-shape casts, then those against one object's own shapes (the terrain's
    // and the water's heights, what a blast or a hull is met at).
    OrvexRunLog("physics: %d steps, %d bodies, %d contact reports, %d ray casts (%d hit) through the scene, %d (%d hit) "
                "against single objects",
                pScene->GetStepCount(), pScene->getNbActors(), m_pPhysXManager->GetContactReportCount(),
                pScene->GetRaycastCount(), pScene->GetRaycastHitCount(), m_pPhysXManager->GetBodyRaycastCount(),
                m_pPhysXManager->GetBodyRaycastHitCount());

    // Preloaded resources let go of.
    for (VDynamicMesh* pMesh : m_PreloadedModels)
        if (pMesh)
            pMesh->Release();
    // Gives back the extra reference that LoadPreloadList took after loading. A null entry is a
    // texture that did not load.
    for (VTextureObject* pTexture : m_PreloadedTextures)
        if (pTexture)
            pTexture->Release();
    for (vPhysXShapeProxy* pProxy : m_PreloadedShapes)
        pProxy->Release();
    m_PreloadedModels.clear();
    m_PreloadedTextures.clear();
    m_PreloadedShapes.clear();

    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (CCollisions3DManager* pCollisions = pEngine->GetCollisionsManager())
            pCollisions->Clear();
    // UnloadScene resets the same three pointers again further down; resetting an empty unique_ptr
    // does nothing, so the order of the two calls does not matter here.
    m_pTerrainCollision.reset();
    m_pStaticMeshCollision.reset();
    m_pWaterCollision.reset();
    CCustomRenderLoop* pLoop = WorldRenderLoop();
    // The loop belongs to the global data and can outlive this world. Its counters are logged and
    // its world pointer cleared only while it still points here, so a loop that already serves
    // another world is left untouched.
    if (pLoop && pLoop->GetWorld() == this)
    {
        // The other effects count their own passes on each player's view.
        OrvexRunLog("render loop: %d views drawn, %d hooks a view; scattering %d, glow %d, motion blur %d, camera dust "
                    "%d, plane shadow %d, antialiasing %d passes; particle stage %lld groups",
                    pLoop->GetViewsDrawn(), pLoop->GetHooksLastView(), pLoop->GetScatteringPasses(),
                    pLoop->GetGlowPasses(), WorldEffectPasses<CPostProcessMotionBlur>(),
                    WorldEffectPasses<CPostProcessCameraDust>(), WorldEffectPasses<CShadowRenderer>(),
                    WorldEffectPasses<CAntialiasing>(), static_cast<long long>(pLoop->GetParticleGroupsDrawn()));
        // Rebuilds the constructor's snapshot from the saved counters. The indices must match the
        // order they were stored in: building passes, custom passes, uploads.
        CVNLightingShaderPass::SCounts lightingAtStart;
        lightingAtStart.m_iBuildingPasses = m_aiLightingAtStart[0];
        lightingAtStart.m_iCustomPasses = m_aiLightingAtStart[1];
        lightingAtStart.m_iUploads = m_aiLightingAtStart[2];
        OrvexRunLog("lighting: %s", CVNLightingShaderPass::DescribeSince(lightingAtStart).c_str());
        pLoop->SetWorld(nullptr);
    }
    m_pMoon.reset();
    m_pClouds.reset();
    m_pPrecipitation.reset();
    m_pDust.reset();
    // The sky box was made through the loop in SetUpSkyAndLights and is not a member of this
    // world, so it has to be destroyed through the loop too.
    if (pLoop)
        pLoop->DestroySkyBox();
    m_pLensFlares.reset();
    m_pBlackCurtain.reset();
    m_pFogColorChanger.reset();
    if (pLoop)
        pLoop->DeleteFullScreenEffect();
    Vision::World.SetActiveSky(nullptr);
    if (m_bRenderSettingsSubscribed)
        if (COrvexEngine* pEngine = GetOrvexEngine())
            if (CRenderManager* pRenderManager = pEngine->GetRenderManager())
                pRenderManager->GetViewportReadyEvent().Remove(this, &CVorennaWorld::OnRenderSettingsChanged);
    ReleaseTerrain();

    UnloadScene();

    OrvexRunLog("vapour trails: %d ribbons drawn in %d mesh groups (%d wing-tip); of %d ribbons lent and freed, %d "
                "with fewer than two stations of their own, %d never showed",
                CVaporTrail::GetDrawnCount(), CVaporTrail::GetGroupsUsed(), CVaporTrail::GetDrawnWingTipCount(),
                CVaporTrail::GetLendingCount(), CVaporTrail::GetShortLendingCount(),
                CVaporTrail::GetDarkLendingCount());
    // The pools register their trails with CVaporTrail, so they go before StaticShutdown,
    // mirroring the constructor, where StaticInit runs before the pools are made. The log line
    // above reads the trail counters, so it too must stay ahead of the shutdown.
    m_pWingTipTrails.reset();
    m_pBulletSmoke.reset();
    m_pTurretBulletSmoke.reset();
    CVaporTrail::StaticShutdown();
    Vision::Renderer.SetRendererNode(0, nullptr);
    // OnRenderSettingsChanged may have set the game's loop on the main context when there were no
    // renderer nodes; this takes it off again.
    VisRenderContext_cl::GetMainRenderContext()->SetRenderLoop(nullptr);
    m_pPhysXManager.reset();
    Vision::Renderer.SetStaticGeometrySortingCriterion(1);
}

// Takes ownership. A manager set earlier is destroyed by the assignment, and passing null just
// removes it. UnloadScene ends the life of whichever manager is held then.
void CVorennaWorld::SetCraterManager(std::unique_ptr<CCraterManager> pCraters)
{
    m_pCraterManager = std::move(pCraters);
}

void CVorennaWorld::UnloadScene()
{
    // The destructor unloads too; a scene already unloaded by its mission is unloaded once.
    if (m_bSceneUnloaded)
        return;
    // Set before the releases start, so that a call that comes back here while they run returns at
    // once.
    m_bSceneUnloaded = true;
    // The craters trace the scene's terrain mesh: they go before it.
    m_pCraterManager.reset();
    // The sun, the lights, the paths and the lower clouds go with the scene.
    m_pSunObject = nullptr;
    // Lights and paths are held as plain pointers to objects of the scene, so they are dropped
    // without being deleted. With m_pSunObject null as well, AimSunAndLights returns at its first
    // test and no light of an unloaded scene is touched.
    m_DirectionalLights.clear();
    m_Paths.clear();
    m_pLowerClouds = nullptr;
    // The terrain goes with the engine scene.
    ReleaseTerrain();
    // The static collision stands on the scene's terrain sectors and static meshes: it goes first.
    m_pTerrainCollision.reset();
    m_pStaticMeshCollision.reset();
    m_pWaterCollision.reset();
    CWorld::UnloadScene();
}

// Called from both UnloadScene and the destructor, so a second call has to do nothing; the null
// pointer set at the end sees to that. The scene manager's entry goes first, while our reference
// still keeps the terrain alive.
void CVorennaWorld::ReleaseTerrain()
{
    if (!m_pTerrain)
        return;
    Vision::GetSceneManager()->RemoveTerrain(m_pTerrain);
    m_pTerrain->Release();
    m_pTerrain = nullptr;
}

// Does not return until the task has run. Callers depend on this: they pass tasks that live on the
// stack and refer to local lists.
void CVorennaWorld::RunLoadingTask(Orvex_ThreadedTask& task)
{
    ++m_iLoadingTasks;
    task.RunAndWait();
}

// ---- aircraft preload

std::string CVorennaWorld::GetPlanesByMissionFile(const char* szSceneFileName)
{
    const std::string sScene = szSceneFileName ? szSceneFileName : "";
    // Cuts at the last dot: "M01.scene" gives "XML/PlanesByMission/M01.xml" and "M01.b.scene"
    // gives "M01.b.xml" in the same folder. A name without a dot, or whose one dot is its first
    // character, gives "". Folders are not removed here, so the caller passes the bare file name.
    const size_t uDot = sScene.rfind('.');
    if (uDot == std::string::npos || uDot == 0)
        return "";
    return "XML/PlanesByMission/" + sScene.substr(0, uDot) + ".xml";
}

// Returns how many Plane entries were taken. It is 0, with the list untouched, when the scene
// gives no list name or the document does not load. The strings added to the list belong to the
// plane configurations and not to the document, so they stay valid after the document is gone.
int CVorennaWorld::ReadPlanesByMission(const char* szSceneFileName, SPlanePreloadList& list)
{
    const std::string sFile = GetPlanesByMissionFile(szSceneFileName);
    if (sFile.empty())
        return 0;
    TiXmlDocument document;
    if (!LoadXmlConfigDocument(sFile.c_str(), document, MAX_PLANES_BY_MISSION_SIZE))
        return 0;
    return ReadPlanesByMissionRoot(document.RootElement(), sFile.c_str(), list);
}

int CVorennaWorld::ReadPlanesByMissionRoot(const TiXmlElement* pRoot, const char* szDocument, SPlanePreloadList& list)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    if (!pRoot || !pGlobal)
        return 0;
    const int32_t* aiSelected = pGlobal->m_session.m_selectedPlane;
    int iTaken = 0;
    for (const TiXmlElement* pPlane = pRoot->FirstChildElement("Plane"); pPlane;
         pPlane = pPlane->NextSiblingElement("Plane"))
    {
        // An entry whose iModel is absent, is not a number or is negative is passed over without a
        // report. A number from PLANE_COUNT upwards is reported and skipped, since it cannot index
        // the plane tables.
        int iModel = -1;
        if (pPlane->QueryIntAttribute("iModel", &iModel) != TIXML_SUCCESS || iModel < 0)
            continue;
        if (iModel >= PLANE_COUNT)
        {
            ORVEX_REPORT_BAD_INPUT("CVorennaWorld::ReadPlanesByMission", szDocument,
                                   "Plane iModel %d is no plane of the game (0 to %d); skipped", iModel,
                                   PLANE_COUNT - 1);
            continue;
        }
        // A plane marked for the menu alone is loaded only if a player has selected it; one that
        // the scene itself places is loaded regardless. With planes 3 and 7 selected, a menu-only
        // entry 5 is skipped, but entry 5 with fromScene is taken. The presence of the attributes
        // decides, not their values.
        const bool bFromMenuOnly = pPlane->Attribute("fromMenu") && !pPlane->Attribute("fromScene");
        if (bFromMenuOnly && iModel != aiSelected[0] && iModel != aiSelected[1])
            continue;
        if (const SBasePlaneConfig* pConfig = pGlobal->m_gameData.GetBasePlaneConfig(iModel))
        {
            AddPlaneFilesToPreloadList(*pConfig, list);
            ++iTaken;
        }
    }
    return iTaken;
}

// Stores character pointers into the configuration's own strings, so the configuration must not
// change until LoadPreloadList has used the list. A file named twice is listed twice; that
// balances out, because each entry takes a reference and later gives one back.
void CVorennaWorld::AddPlaneFilesToPreloadList(const SBasePlaneConfig& plane, SPlanePreloadList& list)
{
    for (const SHighLODConfig& lod : plane.m_VisualModel.m_aHighLODs)
    {
        // A detail level without a model file is skipped as a whole, along with its textures,
        // parts and propellers.
        if (lod.m_sModelFileName.IsEmpty())
            continue;
        const STextureInfo& textures = lod.m_TextureInfo;
        for (const OrvexString* pTexture :
             {&textures.m_sColorMapTextureIntactFileName, &textures.m_sNormalMapTextureIntactFileName,
              &textures.m_sColorMapTextureDamagedFileName, &textures.m_sNormalMapTextureDamagedFileName})
            list.m_Textures.push_back(pTexture->AsChar());
        list.m_Models.push_back(lod.m_sModelFileName.AsChar());
        for (const SVisualPartsInfo& part : lod.m_VisualParts)
            if (!part.m_sModelFileName.IsEmpty())
            {
                // Parts go into the model list and the physics list, as does the low-detail model
                // below. The high-detail model itself and the propeller models go into the model
                // list alone.
                list.m_Models.push_back(part.m_sModelFileName.AsChar());
                list.m_PhysicsFiles.push_back(part.m_sModelFileName.AsChar());
            }
        if (!lod.m_PropellersInfo.m_sBlurredModelFileName.IsEmpty())
            list.m_Models.push_back(lod.m_PropellersInfo.m_sBlurredModelFileName.AsChar());
        if (!lod.m_PropellersInfo.m_sDiscModelFileName.IsEmpty())
            list.m_Models.push_back(lod.m_PropellersInfo.m_sDiscModelFileName.AsChar());
    }
    const OrvexString& sBase = plane.m_VisualModel.m_LowLOD.m_sModelFileName;
    if (!sBase.IsEmpty())
    {
        list.m_Models.push_back(sBase.AsChar());
        list.m_PhysicsFiles.push_back(sBase.AsChar());
    }
}

void CVorennaWorld::AddDecalTextures(SPlanePreloadList& list)
{
    // The art each player chose in its profile (none chosen, or no profile: art number 0); the
    // second player's only when it has chosen a plane.
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobal ? pGlobal->GetProfileData() : nullptr;
    const bool bSecond = pGlobal && pGlobal->m_session.m_selectedPlane[1] != PLANE_NONE;
    // Player 1 is handled even with no plane selected, so the three default names are preloaded in
    // any case. The second pass runs only when the session has a plane for player 2.
    for (int iPlayer = 0; iPlayer < (bSecond ? 2 : 1); ++iPlayer)
    {
        const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(iPlayer) : nullptr;
        struct
        {
            const char* m_szFormat;
            int32_t m_iDecal;
        } const aArts[3] = {{"X_Assets\\Planes\\Textures\\DECALS\\CockpitArt%02d.dds", SProfile::DECAL_COCKPIT_ART},
                            {"X_Assets\\Planes\\Textures\\DECALS\\NoseArt%02d.dds", SProfile::DECAL_NOSE_ART},
                            {"X_Assets\\Planes\\Textures\\DECALS\\WingArt%02d.dds", SProfile::DECAL_WING_ART}};
        for (int i = 0; i < 3; ++i)
        {
            const int32_t iArt = pProfile ? pProfile->m_aiPlaneDecals[aArts[i].m_iDecal] : 0;
            char szName[96];
            // The number is padded to two digits: nose art 7 becomes "NoseArt07.dds" and 12
            // becomes "NoseArt12.dds".
            std::snprintf(szName, sizeof(szName), aArts[i].m_szFormat, static_cast<int>(iArt));
            // The list keeps only pointers, so the text is stored in a member that lives past this
            // function, until the texture task has read it. Each player has three places in a row,
            // in the order cockpit, nose, wing: player 2's nose art is at 1 * 3 + 1 = 4.
            m_asDecalNames[iPlayer * 3 + i] = szName;
            list.m_Textures.push_back(m_asDecalNames[iPlayer * 3 + i].c_str());
        }
        OrvexRunLog("world: player %d's decal art preloaded: %s, %s, %s", iPlayer + 1,
                    m_asDecalNames[iPlayer * 3].c_str(), m_asDecalNames[iPlayer * 3 + 1].c_str(),
                    m_asDecalNames[iPlayer * 3 + 2].c_str());
    }
}

// Asks for each decal number of the three kinds and returns how many textures were found; it keeps
// no pointer and takes no reference itself. Returns 0 without global data.
int CVorennaWorld::LoadAllDecalTextures()
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    if (!pGlobal)
        return 0;
    const SPlaneGalleryTable& gallery = pGlobal->m_gameData.GetPlaneGalleryTable();
    struct
    {
        const char* m_szFormat;
        int32_t m_iHighest;
    } const aKinds[3] = {{"X_Assets\\Planes\\Textures\\DECALS\\NoseArt%02d.dds", gallery.m_iNoseDecals},
                         {"X_Assets\\Planes\\Textures\\DECALS\\WingArt%02d.dds", gallery.m_iWingDecals},
                         {"X_Assets\\Planes\\Textures\\DECALS\\CockpitArt%02d.dds", gallery.m_iCockpitDecals}};
    const int32_t iHighest = std::max(std::max(aKinds[0].m_iHighest, aKinds[1].m_iHighest), aKinds[2].m_iHighest);
    int iAsked = 0;
    int iFound = 0;
    // The highest numbers are included and may differ by kind. With nose 9, wing 4 and cockpit 6
    // the loop runs from 0 to 9 and asks for 10 + 5 + 7 = 22 textures.
    for (int32_t i = 0; i <= iHighest; ++i)
        for (const auto& kind : aKinds)
            if (i <= kind.m_iHighest)
            {
                char szName[96];
                std::snprintf(szName, sizeof(szName), kind.m_szFormat, static_cast<int>(i));
                ++iAsked;
                if (Vision::TextureManager.Load2DTexture(szName, 0))
                    ++iFound;
            }
    OrvexRunLog("world: every decal texture loaded: %d of %d found", iFound, iAsked);
    return iFound;
}

// The planes are mounted before any of their files is asked for. The list is loaded even if no
// plane was read, because LoadPreloadList also adds the players' decal art.
void CVorennaWorld::PreloadMissionPlanes(const char* szSceneFileName)
{
    SPlanePreloadList list;
    WorldPreCache::MountPlanes();
    ReadPlanesByMission(szSceneFileName, list);
    LoadPreloadList(list);
}

// Gathers plane types first and turns them into file lists afterwards: the players' selections,
// then, in survival, the types of the scene's waves. Without global data no planes are gathered,
// but the decal art is still loaded through LoadPreloadList.
void CVorennaWorld::PreloadSurvivalPlanes()
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    SPlanePreloadList list;
    WorldPreCache::MountPlanes();
    if (pGlobal)
    {
        const SGameSession& session = pGlobal->m_session;
        std::vector<int32_t> planes;
        if (session.m_selectedPlane[0] != PLANE_NONE)
            planes.push_back(session.m_selectedPlane[0]);
        // Needs both bits, survival and single screen. In that case a plane selected for player 2
        // is ignored; in free-for-all or split-screen survival it is preloaded as well.
        const bool bSinglePlayerSurvival =
            (session.m_gameType & GAME_TYPE_SURVIVAL) && (session.m_gameType & GAME_TYPE_SINGLE_SCREEN);
        if (!bSinglePlayerSurvival && session.m_selectedPlane[1] != PLANE_NONE)
            planes.push_back(session.m_selectedPlane[1]);
        if (session.m_gameType & GAME_TYPE_SURVIVAL)
            if (CVectorSimple<SSurvivalWave>* pWaves = pGlobal->m_survivalData.GetSurvivalMissionData(session.m_currentScene))
                for (int i = 0; i < pWaves->GetCount(); ++i)
                {
                    const int32_t iPlane = (*pWaves)[i].m_iPlaneType;
                    // A wave whose type has already been gathered adds nothing, so ten waves of
                    // one type list its files once. This test comes before the range check, so an
                    // empty wave slot (PLANE_NONE) is not reported as bad input.
                    if (iPlane == PLANE_NONE || std::find(planes.begin(), planes.end(), iPlane) != planes.end())
                        continue;
                    if (iPlane < 0 || iPlane >= PLANE_COUNT)
                    {
                        ORVEX_REPORT_BAD_INPUT("CVorennaWorld::PreloadSurvivalPlanes", CSurvivalData::XML_FILE_NAME,
                                               "wave %d of scene %d names plane %d, no plane of the game (0 to %d); skipped",
                                               i, session.m_currentScene, iPlane, PLANE_COUNT - 1);
                        continue;
                    }
                    planes.push_back(iPlane);
                }
        // The wave types were checked above but the players' selections were not, so the range is
        // tested again before the configuration is looked up and dereferenced.
        for (int32_t iPlane : planes)
            if (iPlane >= 0 && iPlane < PLANE_COUNT)
                AddPlaneFilesToPreloadList(*pGlobal->m_gameData.GetBasePlaneConfig(iPlane), list);
    }
    LoadPreloadList(list);
}

// Models are loaded here on the calling thread, and the physics shapes and textures in loading
// tasks that are waited for. The preloaded vectors receive the results, and the destructor lets go
// of them.
void CVorennaWorld::LoadPreloadList(SPlanePreloadList& list)
{
    for (const char* szModel : list.m_Models)
        m_PreloadedModels.push_back(Vision::Game.LoadDynamicMesh(szModel, true));
    CLoadPhysxFiles_ThreadedTask physics(list.m_PhysicsFiles, m_PreloadedShapes);
    RunLoadingTask(physics);
    // Has to come before the texture task runs, since that task walks list.m_Textures and would
    // otherwise miss the decal art.
    AddDecalTextures(list);
    CLoadTextures_ThreadedTask textures(list.m_Textures, m_PreloadedTextures);
    RunLoadingTask(textures);
    // One extra reference each keeps them loaded for the mission (the shapes have theirs).
    for (VDynamicMesh* pMesh : m_PreloadedModels)
        if (pMesh)
            pMesh->AddRef();
    for (VTextureObject* pTexture : m_PreloadedTextures)
        if (pTexture)
            pTexture->AddRef();
}

// ---- rendering by quality

float CVorennaWorld::ScaleFarClip(float fFar, int32_t iQuality)
{
    // Quality 0 halves the distance, 2 doubles it and other levels leave it alone: 6000 becomes
    // 3000 or 12000. The clamp comes last, so the result stays between MIN_FAR_CLIP and
    // MAX_FAR_CLIP whatever the scene asked for.
    if (iQuality == 0)
        fFar *= 0.5f;
    else if (iQuality == 2)
        fFar *= 2.0f;
    return std::min(std::max(fFar, MIN_FAR_CLIP), MAX_FAR_CLIP);
}

// Works on node 0 alone. Nodes made later take over what is left on it through
// OnRenderSettingsChanged, so an effect removed here does not reach them either. Without
// configuration data the quality counts as 1.
void CVorennaWorld::AdaptRenderingToQuality()
{
    const CConfigData* pConfig = GetConfigData();
    const int32_t iQuality = pConfig ? pConfig->GetQualityLevel() : 1;
    IVRendererNode* pFirst = Vision::Renderer.GetRendererNode(0);
    VForwardRenderingSystem* pNode = WorldFirstRendererNode();
    if (pFirst && pFirst->GetReferenceContext())
    {
        float fNear = 0.0f, fFar = 0.0f;
        pFirst->GetReferenceContext()->GetClipPlanes(fNear, fFar);
        fFar = ScaleFarClip(fFar, iQuality);
        // Only the highest level gets antialiasing. It is added once here, and
        // OnRenderSettingsChanged gives further nodes a component of their own when it meets this
        // one.
        if (iQuality == 2 && pNode)
            pNode->AddPostProcessor(new CAntialiasing);
        pFirst->GetReferenceContext()->SetClipPlanes(fNear, fFar);
        m_fFarClip = fFar;
    }
    const CGlobalData* pGlobal = CGlobalData::GetInstance();
    const bool bSplitScreen = pGlobal && (pGlobal->m_session.m_gameType & GAME_TYPE_SPLIT_SCREEN);
    // Quality 0 gives up the plane shadow, motion blur and camera dust in any mode, quality 1 only
    // when the screen is split, and quality 2 keeps them in both.
    if (iQuality == 0 || (bSplitScreen && iQuality == 1))
    {
        if (VisLightSource_cl* pShadow = VisLightSource_cl::SearchLight(WORLD_PLANE_SHADOW_KEY))
            pShadow->SetShadowComponent(false);
        if (pNode)
        {
            WorldRemovePostProcessor<CPostProcessMotionBlur>(pNode);
            WorldRemovePostProcessor<CShadowRenderer>(pNode);
            WorldRemovePostProcessor<CPostProcessCameraDust>(pNode);
        }
    }
}

// Does nothing unless there is exactly one terrain. SetUpSkyAndLights makes the sectors resident
// again later, when it also sets their light.
void CVorennaWorld::TouchTerrain()
{
    if (VTerrainManager::GetTerrainCount() != 1)
        return;
    const VTerrain* pTerrain = VTerrainManager::GetTerrain(0);
    // The single index is split into column and row by the number of sectors per row: with 8 per
    // row, index 19 is column 19 % 8 = 3 and row 19 / 8 = 2. The walk starts at the last sector.
    for (int i = pTerrain->GetSectorCount() - 1; i >= 0; --i)
    {
        VTerrainSector* pSector =
            pTerrain->GetSector(i % pTerrain->GetConfig().m_iSectorsX, i / pTerrain->GetConfig().m_iSectorsX);
        if (pSector)
            MakeSectorResident(pSector);
    }
}

// Called through CLoadCollisions_ThreadedTask while the constructor waits, so the constructor does
// not read these members half made. Each object gets its category word straight after it is made.
void CVorennaWorld::CreateWorldCollisions()
{
    m_pTerrainCollision = std::make_unique<CPhysXTerrainCollisionalObject>();
    m_pTerrainCollision->SetGroup(WORLD_TERRAIN_CATEGORY);
    m_pStaticMeshCollision = std::make_unique<CPhysXStaticMeshCollisionalObject>();
    m_pStaticMeshCollision->SetGroup(WORLD_STATIC_MESH_CATEGORY);
    m_pWaterCollision = std::make_unique<CPhysXWaterCollisionalObject>();
    m_pWaterCollision->SetGroup(WORLD_WATER_CATEGORY);
}

void CVorennaWorld::SetUpShadowDirection()
{
    const STerrainDesc* pTerrain = WorldTerrainDesc();
    if (!pTerrain)
        return;
    OrvexVector3f vLight = pTerrain->m_vLightDir;
    const CGlobalData* pGlobal = CGlobalData::GetInstance();
    if (pGlobal && pGlobal->m_session.m_currentScene == RAISED_SUN_SCENE)
    {
        // The vector is normalised first so that the lift counts the same whatever its length, and
        // again afterwards to return to length 1. If the lift were 0.3, (3, 0, -4) would become
        // (0.6, 0, -0.8), then (0.6, 0, -0.5), and end as about (0.768, 0, -0.640).
        vLight = WorldNormalised(vLight);
        vLight.z += RAISED_SUN_LIFT;
        vLight = WorldNormalised(vLight);
        // WorldNormalised returns a vector with w 1, so the terrain's own w is put back before it
        // is handed on.
        vLight.w = pTerrain->m_vLightDir.w;
    }
    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (CRenderManager* pRenderManager = pEngine->GetRenderManager())
        {
            pRenderManager->ResetShadows();
            pRenderManager->SetFakeShadowDirection(vLight.x, vLight.y, vLight.z, vLight.w);
        }
}

void CVorennaWorld::SetUpSkyAndLights()
{
    const STerrainDesc* pTerrain = WorldTerrainDesc();
    // The sky box, when the sky's name has a file name.
    if (pTerrain)
    {
        const std::string sSky = pTerrain->m_sSkyBoxModel.AsChar() ? pTerrain->m_sSkyBoxModel.AsChar() : "";
        const size_t uSlash = sSky.find_last_of("/\\");
        // A name that is empty or ends in a separator has no file part: "Sky/" makes no sky box,
        // while "Sky/Day.model" and "Day.model" do.
        const bool bFileName = !sSky.empty() && (uSlash == std::string::npos || uSlash + 1 < sSky.size());
        CCustomRenderLoop* pLoop = WorldRenderLoop();
        if (bFileName && pLoop)
            pLoop->CreateSkyBox(sSky.c_str(), pTerrain->m_fSkyBoxScale, pTerrain->m_fSkyBoxFarClip);
        if (m_pLensFlares)
        {
            m_pLensFlares->m_fBlindMaxAlpha = pTerrain->m_fBlindMaxAlpha;
            m_pLensFlares->m_fFlaresMaxAlpha = pTerrain->m_fFlaresMaxAlpha;
        }
    }

    // The sun: the terrain's light, or the direction of the scene's first sun glare.
    if (pTerrain)
    {
        m_afSunDirection[0] = pTerrain->m_vLightDir.x;
        m_afSunDirection[1] = pTerrain->m_vLightDir.y;
        m_afSunDirection[2] = pTerrain->m_vLightDir.z;
        m_afSunDirection[3] = pTerrain->m_vLightDir.w;
    }
    if (VisSunGlare_cl* pGlare = VisSunGlareManager_cl::GetGlare(0))
    {
        // The glare is also what AimSunAndLights turns for each view. Without one, that method
        // returns early and the directional lights keep the directions they were placed with.
        m_pSunObject = pGlare;
        for (int i = 0; i < 4; ++i)
            m_afSunDirection[i] = pGlare->GetDirection()[i];
    }

    // The terrain's light: every sector resident, and the two-weight terrain shader lit from
    // the sun.
    if (VTerrainManager::GetTerrainCount() > 0)
    {
        const OrvexVector3f vSun =
            WorldNormalised(OrvexVector3f(m_afSunDirection[0], m_afSunDirection[1], m_afSunDirection[2]));
        // Stored back at length 1 because AimSunAndLights multiplies the direction by the far clip
        // distance; with unit length the sun's spot lies exactly that far away. The w value is
        // left as it was.
        m_afSunDirection[0] = vSun.x;
        m_afSunDirection[1] = vSun.y;
        m_afSunDirection[2] = vSun.z;
        const VTerrain* pTerrainGrid = VTerrainManager::GetTerrain(0);
        const int iColumns = pTerrainGrid->GetConfig().m_iSectorsX;
        for (int iY = 0; iY < pTerrainGrid->GetConfig().m_iSectorsY; ++iY)
            for (int iX = 0; iX < iColumns; ++iX)
            {
                VTerrainSector* pSector = pTerrainGrid->GetSector(iX, iY);
                if (!pSector)
                    continue;
                MakeSectorResident(pSector);
                const VTerrainSectorSurface* pSurface = pSector->GetSurface();
                // Comes after MakeSectorResident on purpose: a sector with no surface, no
                // technique or another effect still becomes resident and merely gets no light
                // constant.
                if (!pSurface || !pSurface->m_spTechnique || pSurface->m_sEffectName != TERRAIN_LIGHT_EFFECT)
                    continue;
                for (int i = 0; i < pSurface->m_spTechnique->GetShaderCount(); ++i)
                {
                    VCompiledShaderPass* pPass = pSurface->m_spTechnique->GetShader(i);
                    if (!pPass)
                        continue;
                    // The vertex and pixel stages are asked separately, because a pass may declare
                    // the constant in one of them, in both or in neither, and it is set only where
                    // it is declared.
                    if (pPass->DeclaresVertexConstant(TERRAIN_LIGHT_CONSTANT))
                        pPass->SetVertexConstant(TERRAIN_LIGHT_CONSTANT, vSun.x, vSun.y, vSun.z, 0.0f);
                    if (pPass->DeclaresPixelConstant(TERRAIN_LIGHT_CONSTANT))
                        pPass->SetPixelConstant(TERRAIN_LIGHT_CONSTANT, vSun.x, vSun.y, vSun.z, 0.0f);
                }
            }
    }

    // The terrain's wind blows every particle effect, each by its variant's share.
    if (pTerrain)
        if (CParticleCache* pParticles = CParticleCache::GetInstance())
            pParticles->SetGlobalWind(pTerrain->m_vGlobalWind);

    // The scene's directional lights with the directions they were placed with.
    for (int i = 0; i < VisLightSource_cl::GetLightCount(); ++i)
    {
        VisLightSource_cl* pLight = VisLightSource_cl::GetLight(i);
        if (pLight->GetType() != VisLightSource_cl::LIGHT_TYPE_DIRECTIONAL)
            continue;
        const float* d = pLight->GetDirection();
        // The placed direction is copied because AimSunAndLights overwrites the light's own
        // direction in each view. Starting from this copy every time keeps the corrections from
        // adding up.
        m_DirectionalLights.push_back({pLight, {d[0], d[1], d[2], 1.0f}});
    }
}

// Gathers the paths the engine plugin holds and names each after its editor object; a path without
// an editor object keeps the name it has. The world stores plain pointers, which UnloadScene drops
// without deleting.
void CVorennaWorld::CollectPaths()
{
    OrvexEnginePlugin_cl* pPlugin = GetOrvexEnginePlugin();
    TEditorObjectsContainer<CPath3D>* pPaths = pPlugin ? pPlugin->GetPath3DContainer() : nullptr;
    if (!pPaths)
        return;
    for (int i = 0; i < pPaths->GetCount(); ++i)
    {
        CPath3D* pPath = pPaths->Get(i);
        if (!pPath)
            continue;
        if (const CNativeOrvex_EditorObject* pEditorObject = pPaths->GetEditorObject(i))
            pPath->SetName(pEditorObject->GetName());
        m_Paths.push_back(pPath);
    }
}

void CVorennaWorld::LogSkyAndSun() const
{
    const CCustomRenderLoop* pLoop = WorldRenderLoop();
    OrvexRunLog("sky and sun: sky box %s, %s, %d directional lights, %d paths, static geometry sorting %d",
                pLoop && pLoop->GetSkyBox() && pLoop->GetSkyBox()->GetModel() ? "on" : "off", m_pSunObject ? "sun glare" : "no sun glare",
                GetDirectionalLightCount(), GetPathCount(), Vision::Renderer.GetStaticGeometrySortingCriterion());
}

// ---- split screen

void CVorennaWorld::OnRenderSettingsChanged(int iNode)
{
    // Handles a viewport that has become ready. If neither this node nor node 0 exists, the main
    // context gets the game's loop and the work is done. Otherwise the node's own context gets the
    // loop, and a node other than the first also gets copies of the first node's effects.
    IVRendererNode* pNode = Vision::Renderer.GetRendererNode(iNode);
    IVRendererNode* pFirst = Vision::Renderer.GetRendererNode(0);
    if (!pNode && !pFirst)
    {
        CCustomRenderLoop* pLoop = WorldRenderLoop();
        if (!pLoop)
            pLoop = WorldInstallRenderLoop();
        VisRenderContext_cl::GetMainRenderContext()->SetRenderLoop(pLoop);
        return;
    }
    VForwardRenderingSystem* pForward = dynamic_cast<VForwardRenderingSystem*>(pNode);
    VForwardRenderingSystem* pFirstForward = dynamic_cast<VForwardRenderingSystem*>(pFirst);
    if (pForward)
    {
        // The node's scene is drawn through the game's loop.
        CCustomRenderLoop* pLoop = WorldRenderLoop();
        if (!pLoop)
            pLoop = WorldInstallRenderLoop();
        pForward->GetReferenceContext()->SetRenderLoop(pLoop);
    }
    for (VForwardRenderingSystem* pMarked : {pFirstForward, pForward})
        if (pMarked && pMarked->GetFinalTargetContext())
            if (IVisVisibilityCollector_cl* pCollector = pMarked->GetFinalTargetContext()->GetVisibilityCollector())
                pCollector->MarkForRecomputation();

    // When the event is for node 0 both pointers are the same and nothing is copied; otherwise its
    // effects would be added to it a second time.
    if (pForward && pFirstForward && pForward != pFirstForward)
        for (int i = 0; i < pFirstForward->GetPostProcessorCount(); ++i)
        {
            const VPostProcessingBaseComponent* pSource = pFirstForward->GetPostProcessor(i);
            VPostProcessingBaseComponent* pClone = nullptr;
            // Stays null for kinds without named settings. For the two kinds with a list, a
            // setting not named there keeps the new component's default, so a new setting has to
            // be added to the list to reach the split views.
            const std::vector<const char*>* pCopied = nullptr;
            if (dynamic_cast<const CPostProcessScattering*>(pSource))
            {
                pClone = new CPostProcessScattering;
                pCopied = &SCATTERING_SETTINGS;
            }
            else if (dynamic_cast<const CPostProcessMotionBlur*>(pSource))
            {
                pClone = new CPostProcessMotionBlur;
                pCopied = &MOTION_BLUR_SETTINGS;
            }
            else if (dynamic_cast<const CAntialiasing*>(pSource))
            {
                // Antialiasing has no settings to carry over, so a fresh component is enough and
                // the copying below is skipped.
                pForward->AddPostProcessor(new CAntialiasing);
                continue;
            }
            // Components of any other kind are not passed on to the node.
            if (!pClone)
                continue;
            // The component's settings, copied by name; the clone takes the active state.
            for (const char* szName : *pCopied)
                pClone->SetVariable(szName, pSource->GetVariableValue(szName).c_str());
            pClone->SetActive(pSource->IsActive());
            pForward->AddPostProcessor(pClone);
        }

    if (pForward)
    {
        const CRenderManager* pRenderManager = GetOrvexEngine() ? GetOrvexEngine()->GetRenderManager() : nullptr;
        const EScreenLayout eLayout = pRenderManager ? pRenderManager->GetScreenLayout() : SCREEN_LAYOUT_SINGLE;
        // Taken from the render manager's layout, not from the game type that
        // AdaptRenderingToQuality looks at; without a render manager the screen counts as single.
        const bool bSplitScreen = eLayout != SCREEN_LAYOUT_SINGLE;
        for (int i = 0; i < pForward->GetPostProcessorCount(); ++i)
            if (CPostProcessMotionBlur* pBlur = dynamic_cast<CPostProcessMotionBlur*>(pForward->GetPostProcessor(i)))
            {
                // Runs after the copying above, so that a motion blur just cloned onto this node
                // gets its shaders too. Only the first one on the node is handled.
                pBlur->CreateShaders(bSplitScreen);
                break;
            }
    }
}

// ---- per frame

int CVorennaWorld::AddBlurredObject(const CObject3D& object)
{
    // Returns how many views took the object: 0 when it has no engine entity or no view has motion
    // blur. Update empties the lists each frame, so a moving object has to be added again after
    // each Update.
    const CObject3DImpl* pImpl = object.GetObject3DImpl();
    VisBaseEntity_cl* pEntity = pImpl ? pImpl->GetEngineEntity() : nullptr;
    if (!pEntity)
        return 0;
    int iViews = 0;
    for (int i = 0; i < MOTION_BLUR_VIEWS; ++i)
        if (CPostProcessMotionBlur* pBlur = CScriptRenderSettings::GetMotionBlurOfNode(i))
            iViews += pBlur->AddBlurredObject(pEntity) ? 1 : 0;
    return iViews;
}

void CVorennaWorld::Update(float fDt)
{
    // The main menu's background preload, once the engine has run it to its end.
    if (VThreadedTask* pPreload = GetHeldPreloadTask())
        if (pPreload->GetState() == TASKSTATE_FINISHED)
        {
            // Only a finished task is deleted here. One that is still waiting or running stays
            // held for a later frame, or until the destructor waits for it.
            SetHeldPreloadTask(nullptr);
            delete pPreload;
        }
    // The first PreRenderUpdate after this finds the flag false, updates the trails and sets it.
    // With two views the second finds it true and skips the trails, so they do not advance twice
    // in one frame.
    m_bTrailFrameFlag = false;
    // Last frame's blurred objects have been drawn; this frame's join as they move.
    for (int i = 0; i < MOTION_BLUR_VIEWS; ++i)
        if (CPostProcessMotionBlur* pBlur = CScriptRenderSettings::GetMotionBlurOfNode(i))
            pBlur->ClearBlurredObjects();
    if (m_pBlackCurtain)
        m_pBlackCurtain->Update(fDt);
    if (m_pPrecipitation)
        m_pPrecipitation->Update(fDt);
    if (m_pDust)
        m_pDust->Update(fDt);
    // The three trail pools need no null test, unlike the weather objects above: they exist from
    // the constructor to the destructor, while rain and dust are made only when the data asks for
    // them.
    m_pBulletSmoke->Update(fDt);
    m_pTurretBulletSmoke->Update(fDt);
    m_pWingTipTrails->Update(fDt);
    // Each mirror (the waters' reflections) takes player 1's mission time.
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobal && pGlobal->HasProfileData() ? pGlobal->GetProfileData() : nullptr;
    const CStatistics* pStatistics = pProfiles ? pProfiles->GetStatistics(0) : nullptr;
    // Stays 0 if there is no global data, no profile data or no statistics, so the mirrors then
    // get time 0.
    const float fMissionTime = pStatistics ? pStatistics->m_Current.m_fMissionTime : 0.0f;
    for (int i = 0; i < VisMirrorManager_cl::GetMirrorCount(); ++i)
        VisMirrorManager_cl::GetMirror(i)->SetSetting(fMissionTime);
}

void CVorennaWorld::PreRenderUpdate(int32_t iScreenIndex)
{
    if (m_pPrecipitation)
        m_pPrecipitation->PreRender(iScreenIndex);
    if (m_pDust)
        m_pDust->PreRender(iScreenIndex);
    AimSunAndLights(iScreenIndex);
    // The trails update once per frame, in the first view rendered after Update.
    if (!m_bTrailFrameFlag)
    {
        CVaporTrail::StaticUpdate();
        m_bTrailFrameFlag = true;
    }
    if (m_pLensFlares)
        m_pLensFlares->Update();
    if (m_pMoon)
    {
        const VisTimer_cl* pTimer = Vision::GetTimer();
        m_pMoon->PreRender(pTimer ? pTimer->GetTimeDifference() : 0.0f);
    }
    // The lower clouds under the view's player; a screen without a player object (no plane,
    // no paratrooper, no player) leaves them where they are.
    if (m_pLowerClouds && iScreenIndex >= 1)
    {
        IGlobalAccess* pAccess = GetGlobalAccess();
        IObjectAccess* pObjects = pAccess ? pAccess->GetObjectAccess() : nullptr;
        // Screens count from 1 and players from 0: screen 2 asks for player 1. That is why index 0
        // is kept out by the test above.
        const CInteractiveObject* pPlayer = pObjects ? pObjects->GetPlayerObject(iScreenIndex - 1) : nullptr;
        if (pPlayer)
        {
            const OrvexVector3f& vPosition = pPlayer->GetGlobalPosition();
            // The clouds follow the player on x and y only and are put at z 0, so climbing or
            // diving does not carry them along.
            m_pLowerClouds->SetPosition(VisVector_cl(vPosition.x, vPosition.y, 0.0f));
        }
    }
}

// Turns the sun glare and the directional lights for the view being drawn. The screen comes from
// the render manager's current index, not from the parameter. It leaves everything as it was
// without a sun glare, a current screen or a camera.
void CVorennaWorld::AimSunAndLights(int32_t iScreenIndex)
{
    if (!m_pSunObject)
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const int32_t iCurrent = pRenderManager ? pRenderManager->GetCurrentScreenIndex() : -1;
    const SScreenViewport* pScreen = iCurrent >= 0 ? pRenderManager->GetScreenViewport(iCurrent) : nullptr;
    if (!pScreen || !pScreen->m_pCamera)
        return;
    (void)iScreenIndex;
    const float fCameraHeight = pScreen->m_pCamera->GetGlobalPosition().z;
    float fNear = 0.0f, fFar = 0.0f;
    // Asks for the view's own context because, during a view's step, the engine's current one can
    // still belong to the view drawn before, with another far plane.
    GetViewRenderContext()->GetClipPlanes(fNear, fFar);
    // The sun and the lights point at the same spot of the sky from any camera height.
    const OrvexVector3f vSun = WorldNormalised(OrvexVector3f(m_afSunDirection[0] * fFar, m_afSunDirection[1] * fFar,
                                                             m_afSunDirection[2] * fFar - fCameraHeight));
    // With the stored direction (0.6, 0, 0.8), far clip 10000 and the camera at height 1000, the
    // vector is (6000, 0, 7000) and the result about (0.651, 0, 0.759). At height 0 the direction
    // comes out unchanged.
    const float afSun[3] = {vSun.x, vSun.y, vSun.z};
    m_pSunObject->SetDirection(afSun);
    for (const SDirectionalLight& light : m_DirectionalLights)
    {
        // A light's direction points away from its source, so it is negated to reach the spot in
        // the sky, lowered by the camera height and negated back below. With the numbers above,
        // (-0.6, 0, -0.8) ends as about (-0.651, 0, -0.759), still opposite to the sun.
        const OrvexVector3f vLight =
            WorldNormalised(OrvexVector3f(-light.m_afDirection[0] * fFar, -light.m_afDirection[1] * fFar,
                                          -light.m_afDirection[2] * fFar - fCameraHeight));
        const float afLight[3] = {-vLight.x, -vLight.y, -vLight.z};
        light.m_pLight->SetDirection(afLight);
    }
}

// Moves only the far end of the fog; its start and colour come unchanged from the terrain. The
// factor is clamped to 0 to 1, so a fog end of 8000 with factor 0.25 becomes 2000, and a factor of
// 3 counts as 1. Without a terrain descriptor the fog stays as it is.
void CVorennaWorld::SetLinearFog(float fFactor)
{
    const STerrainDesc* pTerrain = WorldTerrainDesc();
    if (!pTerrain)
        return;
    const float fClamped = std::min(std::max(fFactor, 0.0f), 1.0f);
    const OrvexColorRGBA& c = pTerrain->m_FogColor;
    // Packed with alpha in the top byte, then red, green and blue: alpha 255 with (16, 32, 48)
    // gives 0xFF102030. The casts come before the shifts, since an alpha of 128 or more shifted as
    // a signed int would run into the sign bit.
    const uint32_t uColour = (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
                             (static_cast<uint32_t>(c.g) << 8) | static_cast<uint32_t>(c.b);
    Vision::World.SetLinearDepthFog(pTerrain->m_fFogStart, pTerrain->m_fFogEnd * fClamped, uColour);
}

// ---- weather

void CVorennaWorld::CreateWeather()
{
    // Rain, dust, lens flares and moon are each made only when the data asks for them, and
    // otherwise stay null. The frame methods and LogWeather therefore test each pointer before
    // use.
    const STerrainDesc* pTerrain = WorldTerrainDesc();
    if (pTerrain && pTerrain->m_Precipitation.m_bEnabled)
    {
        const STerrainPrecipitationConfig& rain = pTerrain->m_Precipitation;
        m_pPrecipitation = std::make_unique<CPrecipitationManager>(rain.m_sTexture.AsChar());
        m_pPrecipitation->SetActive(rain.m_bActiveAtStart, true);
        m_pPrecipitation->SetAltitude(rain.m_fAltitude);
        m_pPrecipitation->m_fIntensity = rain.m_fIntensity;
        m_pPrecipitation->SetTextureSlideSpeed(rain.m_fTextureSlideSpeed);
        // Turns colour bytes into fractions of 1, so 51 becomes 0.2.
        OrvexVector3f vColor(rain.m_Color.r / 255.0f, rain.m_Color.g / 255.0f, rain.m_Color.b / 255.0f);
        vColor.w = 1.0f;
        m_pPrecipitation->SetColor(vColor);
        m_pPrecipitation->SetFallVelocity(rain.m_vFallVelocity);
    }

    CGlobalData* pGlobal = CGlobalData::GetInstance();
    const CPhysicsData* pPhysics = pGlobal ? &pGlobal->m_physicsData : nullptr;
    // Dust is made when both the first streak section and the particle section are present. The
    // enabled flags do not decide whether it exists, only whether it starts active and how strong
    // its layers are.
    if (pPhysics && pPhysics->m_DustStreaks.m_bPresent && pPhysics->m_DustParticles.m_bPresent)
    {
        const CPhysicsData::SDustStreaks& a = pPhysics->m_DustStreaks;
        const CPhysicsData::SDustStreaks& b = pPhysics->m_DustStreaks2;
        const CPhysicsData::SDustParticles& p = pPhysics->m_DustParticles;
        m_pDust = std::make_unique<CDustManager>(a.m_sTexture.c_str(), b.m_sTexture.c_str(), p.m_sParticleEmmitter.c_str());
        if (a.m_bEnabled || p.m_bEnabled)
            m_pDust->SetActive(true, true);
        // A disabled layer is kept with intensity 0 and its other settings are still filled in, so
        // raising the intensity later is enough to show it.
        m_pDust->m_fLayer1Intensity = a.m_bEnabled ? a.m_fIntensity : 0.0f;
        m_pDust->m_fLayer2Intensity = b.m_bEnabled ? b.m_fIntensity : 0.0f;
        m_pDust->SetSlideSpeed1(a.m_fTextureSlideSpeed);
        m_pDust->SetSlideSpeed2(b.m_fTextureSlideSpeed);
        m_pDust->SetSpeedRange1(a.m_fMinSpeed, a.m_fFullSpeed);
        m_pDust->SetSpeedRange2(b.m_fMinSpeed, b.m_fFullSpeed);
        m_pDust->SetTextureScale1(a.m_fTextureScale);
        m_pDust->SetTextureScale2(b.m_fTextureScale);
        m_pDust->SetHorizontalMultiplier1(a.m_fTextureHorizontalMultiplier);
        m_pDust->SetHorizontalMultiplier2(b.m_fTextureHorizontalMultiplier);
        // Each layer is grey: only the red value counts.
        OrvexVector3f vColor1(a.m_auColor[0] / 255.0f, a.m_auColor[0] / 255.0f, a.m_auColor[0] / 255.0f);
        OrvexVector3f vColor2(b.m_auColor[0] / 255.0f, b.m_auColor[0] / 255.0f, b.m_auColor[0] / 255.0f);
        m_pDust->SetColor1(vColor1);
        m_pDust->SetColor2(vColor2);
        m_pDust->m_fParticlesIntensity = p.m_bEnabled ? p.m_fParticlesIntensity : 0.0f;
        m_pDust->SetParticleDistance(p.m_fDistanceMultiplier, p.m_fConstDistanceModifier,
                                     p.m_fLinearMaxOnPlayfieldHeightPercentage);
        m_pDust->SetParticleSpeedRange(p.m_fMinSpeed, p.m_fFullSpeed);
    }

    if (pTerrain && pTerrain->HasLensFlare())
    {
        m_pLensFlares = std::make_unique<CLensFlares>();
        m_pLensFlares->SetSunDirection(pTerrain->m_vLightDir);
        m_pLensFlares->m_fBlindMaxAlpha = pTerrain->m_fBlindMaxAlpha;
        m_pLensFlares->m_fFlaresMaxAlpha = pTerrain->m_fFlaresMaxAlpha;
    }
    // Made in any case, even with a null terrain. That is why LogWeather asks whether it is active
    // instead of testing the pointer alone.
    m_pFogColorChanger = std::make_unique<CFogColorChanger>(pTerrain);
    if (pTerrain && pTerrain->m_bMoonEnabled)
        m_pMoon = std::make_unique<CMoon>(pTerrain->m_vLightDir);
}

void CVorennaWorld::LogWeather() const
{
    // An enabled grid has at most 4096 cells a side, so the longest text is "tree map 4096 x
    // 4096", 20 characters, which fits with its terminator.
    char szTreeMap[32] = "tree map off";
    if (const int32_t iTreeMap = GetTreeMapSize())
        std::snprintf(szTreeMap, sizeof(szTreeMap), "tree map %d x %d", iTreeMap, iTreeMap);
    OrvexRunLog("weather: rain %s, speed dust %s, moon %s, lens flares %s, fog colour %s, %s",
                m_pPrecipitation ? "on" : "off", m_pDust ? "on" : "off", m_pMoon ? "on" : "off",
                m_pLensFlares ? "on" : "off", m_pFogColorChanger && m_pFogColorChanger->IsActive() ? "on" : "off",
                szTreeMap);
}

// ---- the pre-load list writer

CVorennaWorld::EMenuPlanes CVorennaWorld::FlagMenuPlanes(const TiXmlElement* pRoot, const char* szSceneFileName,
                                                          uint8_t (&auFlags)[130])
{
    // Tells three results apart: a document with another root, a mission file without this scene,
    // and a mission found. Flags are only added to auFlags, so what the caller has already set for
    // the scene's own planes is kept.
    if (!pRoot || std::string(pRoot->Value()) != "MissionObjectivesMapping")
        return MENU_PLANES_NOT_A_MISSION_FILE;
    const std::string sScene = szSceneFileName ? szSceneFileName : "";
    for (const TiXmlElement* pMission = pRoot->FirstChildElement("Mission"); pMission;
         pMission = pMission->NextSiblingElement("Mission"))
    {
        const char* szScene = pMission->Attribute("scene");
        // The scene name must match exactly, including case. The first Mission that matches
        // decides the result, and later ones with the same scene are not read.
        if (!szScene || sScene != szScene)
            continue;
        for (const TiXmlElement* pPlane = pMission->FirstChildElement("Plane"); pPlane;
             pPlane = pPlane->NextSiblingElement("Plane"))
        {
            const char* szXml = pPlane->Attribute("xml");
            // Finds the plane number by comparing the xml name with each plane's configuration
            // file name. An entry without an xml attribute does not enter the loop, and a name
            // that matches no plane sets no flag.
            for (int32_t i = 0; szXml && i < PLANE_COUNT; ++i)
                if (std::strcmp(szXml, GetPlaneXMLConfigFileName(i)) == 0)
                {
                    auFlags[i] |= PLANE_FROM_MENU;
                    break;
                }
        }
        return MENU_PLANES_FOUND;
    }
    return MENU_PLANES_NO_MISSION;
}

// Writes one Plane element per flagged plane, in rising order of number, and nothing for the
// others. This is the form that ReadPlanesByMissionRoot reads back. The elements are linked into
// the document, which then owns them, so they are not deleted here.
std::string CVorennaWorld::WritePlanesByMissionText(const uint8_t (&auFlags)[130])
{
    TiXmlDocument document;
    TiXmlElement* pRoot = new TiXmlElement("Planes");
    document.LinkEndChild(pRoot);
    for (int32_t i = 0; i < PLANE_COUNT; ++i)
    {
        if (!auFlags[i])
            continue;
        TiXmlElement* pPlane = new TiXmlElement("Plane");
        pPlane->SetAttribute("iModel", i);
        if (auFlags[i] & PLANE_FROM_SCENE)
            pPlane->SetAttribute("fromScene", 1);
        if (auFlags[i] & PLANE_FROM_MENU)
            pPlane->SetAttribute("fromMenu", 1);
        pRoot->LinkEndChild(pPlane);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    // The text is copied into the returned string before the printer and its buffer go out of
    // scope.
    return printer.CStr();
}

// Joins two sources into one list: the planes placed in the scene and those the menu offers for
// the mission. If the mission data cannot be read, it stops before the list file is created, so an
// existing list stays. If only the mission is not in it, that is reported and the list is written
// with the scene's planes.
bool CVorennaWorld::_SavePlanes(const char* szSceneFileName)
{
    // The helper functions take a reference to an array of exactly 130 flags, so this compiles
    // only while PLANE_COUNT is 130. If the number of planes changes, their signatures must change
    // with it.
    uint8_t auFlags[PLANE_COUNT] = {};
    if (VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin())
        if (const TEditorObjectsContainer<CBasePlane>* pPlanes = pPlugin->GetPlaneContainer())
            for (int i = 0; i < pPlanes->GetCount(); ++i)
            {
                const CNativeVN_BasePlane* pNative = static_cast<const CNativeVN_BasePlane*>(pPlanes->GetEditorObject(i));
                // A missing editor object counts as type -1, which the range test below drops
                // together with types beyond the last plane.
                const int32_t iType = pNative ? pNative->GetPlaneType() : -1;
                if (iType >= 0 && iType < PLANE_COUNT)
                    auFlags[iType] |= PLANE_FROM_SCENE;
            }

    TiXmlDocument document;
    const EMenuPlanes eMenu = LoadXmlConfigDocument(MISSION_DATA_FILE, document, MAX_MISSION_DATA_SIZE)
                                  ? FlagMenuPlanes(document.RootElement(), szSceneFileName, auFlags)
                                  : MENU_PLANES_NOT_A_MISSION_FILE;
    if (eMenu == MENU_PLANES_NOT_A_MISSION_FILE)
    {
        ORVEX_REPORT("CVorennaWorld::_SavePlanes",
                     "CVorennaWorld::_SavePlanes - error during open/parsing of MenuScaleform/MissionData.xml file!");
        return false;
    }
    if (eMenu == MENU_PLANES_NO_MISSION)
        ORVEX_REPORT("CVorennaWorld::_SavePlanes",
                     "CVorennaWorld::_SavePlanes - current scene is not specified in MenuScaleform/MissionData.xml, check: %s",
                     szSceneFileName ? szSceneFileName : "");

    const std::string sFile = GetPlanesByMissionFile(szSceneFileName);
    if (sFile.empty())
    {
        ORVEX_REPORT("CVorennaWorld::_SavePlanes", "The scene %s has no extension: no pre-load list is named after it !",
                     szSceneFileName ? szSceneFileName : "");
        return false;
    }
    const std::string sText = WritePlanesByMissionText(auFlags);
    IVFileOutStream* pStream = Vision::File.Create(sFile.c_str());
    if (!pStream)
    {
        ORVEX_REPORT("CVorennaWorld::_SavePlanes", "%s cannot be written !", sFile.c_str());
        return false;
    }
    // The flush is tried only when the whole text was accepted, and both must succeed for the
    // result to be true. The stream is closed in either case before a failure is reported.
    const bool bWritten = pStream->Write(sText.data(), sText.size()) == sText.size() && pStream->Flush();
    pStream->Close();
    if (!bWritten)
        ORVEX_REPORT("CVorennaWorld::_SavePlanes", "%s was not written whole !", sFile.c_str());
    return bWritten;
}

// The airports of the scene's airport objects.
static std::vector<IAirport*>& VorennaWorldSceneAirports()
{
    // Made on first use, so an airport can be registered before any world exists. The list is
    // shared by all worlds and holds plain pointers that it does not own.
    static std::vector<IAirport*> s_Airports;
    return s_Airports;
}

int32_t CVorennaWorld::GetAirportCount() { return static_cast<int32_t>(VorennaWorldSceneAirports().size()); }

IAirport* CVorennaWorld::GetAirport(int32_t iIndex)
{
    const std::vector<IAirport*>& airports = VorennaWorldSceneAirports();
    // The lower bound is tested before the cast, because -1 as a size_t would be a huge index. An
    // index outside the list gives null.
    return iIndex >= 0 && iIndex < static_cast<int32_t>(airports.size()) ? airports[static_cast<size_t>(iIndex)] : nullptr;
}

// Null and an airport already in the list are ignored, so each airport is counted once and a
// single RemoveSceneAirport is enough to take it out.
void CVorennaWorld::AddSceneAirport(IAirport* pAirport)
{
    std::vector<IAirport*>& airports = VorennaWorldSceneAirports();
    if (pAirport && std::find(airports.begin(), airports.end(), pAirport) == airports.end())
        airports.push_back(pAirport);
}

void CVorennaWorld::RemoveSceneAirport(IAirport* pAirport)
{
    // An airport must be taken out before it is destroyed, since the list keeps a plain pointer to
    // it. The others keep their order, but those after it move down by one, so an index from
    // GetAirport does not stay valid across a removal. An unknown pointer changes nothing.
    std::vector<IAirport*>& airports = VorennaWorldSceneAirports();
    airports.erase(std::remove(airports.begin(), airports.end(), pAirport), airports.end());
}
