// The game world of one mission or quick-play match: the mission scene constructs it with the
// scene file name (for example "Britain_MS_00.vscene") while the loading curtain covers the
// screen, updates it every frame, has it aim the lights and weather at each rendered view and
// deletes it when the scene ends. The constructor is the whole load sequence: the trail pools
// and the physics manager first (objects made while the scene file loads use them), the
// aircraft the mission can show preloaded on worker tasks, the scene file, far clip, shadows
// and post-processing by the graphics quality, the static collision of terrain, static meshes
// and water (a worker task), the game's render loop installed, the weather, the sky box, the sun,
// the terrain's light and the directional lights, the paths of the scene, and the terrain
// pinned. While a task runs the main thread only runs idle engine frames, which never touch the
// physics scene. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Objects/World.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBlackCurtain;
class CVNPhysXManager;
struct STerrainDesc;
class CCloudsSystem;
class CTreeCollisionMap;
class CPath3D;
class IAirport;
class CBulletSmokeManager;
class CCraterManager;
class CObject3D;
class CTurretBulletSmokeManager;
class CWingTipTrailsManager;
class CPhysXTerrainCollisionalObject;
class CPhysXStaticMeshCollisionalObject;
class CPhysXWaterCollisionalObject;
class TiXmlElement;
class VDynamicMesh;
class VTextureObject;
class vPhysXShapeProxy;
class VisBaseEntity_cl;
class VisLightSource_cl;
class VisSunGlare_cl;
class VTerrain;
class VThreadedTask;
struct SBasePlaneConfig;
// The weather, the sky's moon and the sun's lens flare.
class CDustManager;
class CFogColorChanger;
class CLensFlares;
class CMoon;
class CPrecipitationManager;

// The files a preload step lists and the loading tasks load; it owns none of the names.
struct SPlanePreloadList
{
    std::vector<const char*> m_Textures;
    std::vector<const char*> m_Models;
    std::vector<const char*> m_PhysicsFiles;
    SPlanePreloadList()
    {
        m_Textures.reserve(31);
        m_Models.reserve(71);
        m_PhysicsFiles.reserve(47);
    }
};

class CVorennaWorld : public CWorld
{
public:
    // bytes, the largest pre-load list read
    static constexpr size_t MAX_PLANES_BY_MISSION_SIZE = 256 * 1024;
    // The far clip distance's range after the graphics quality scaled it.
    static constexpr float MIN_FAR_CLIP = 3500.0f; // engine units
    static constexpr float MAX_FAR_CLIP = 8500.0f;
    // The game's own shader library (the weather's effects, the lit buildings and ships),
    // loaded before the scene.
    static constexpr const char* GAME_SHADER_LIBRARY = "Shaders/VorennaShaders.ShaderLib";

    // The scenes whose static geometry is drawn front to back (sorting criterion 0):
    // "Britain_MS_06.vscene", "Britain_MS_08.vscene" and "Britain_MS_09.vscene".
    static bool SortsStaticGeometryFrontToBack(int32_t iScene) { return iScene == 5 || iScene == 7 || iScene == 8; }
    // The scene whose sun stands higher than its terrain's light ("Pacific_MS_02.vscene"): the
    // light direction is raised by this in z and normalised again.
    static constexpr int32_t RAISED_SUN_SCENE = 23;
    static constexpr float RAISED_SUN_LIFT = 0.5f;
    // The terrain shader whose technique takes the light direction.
    static constexpr const char* TERRAIN_LIGHT_EFFECT = "Terrain2Weight";
    // The texture slots of a terrain sector's surface made resident with it.
    static constexpr int FIRST_TERRAIN_TEXTURE_SLOT = 11;
    static constexpr int LAST_TERRAIN_TEXTURE_SLOT = 14;
    // The main menu's mission file the pre-load list writer reads, and its size limit (bytes).
    static constexpr const char* MISSION_DATA_FILE = "MenuScaleform/MissionData.xml";
    static constexpr size_t MAX_MISSION_DATA_SIZE = 1024 * 1024;
    // Flags of a plane number in the pre-load list writer.
    static constexpr uint8_t PLANE_FROM_SCENE = 1;
    static constexpr uint8_t PLANE_FROM_MENU = 2;

    // The load sequence.
    explicit CVorennaWorld(const char* szSceneFileName);
    ~CVorennaWorld() override;

    // Lets go of what the world holds of the scene (sun, directional lights, paths, the lower
    // clouds), removes the game objects of the scene file, then unloads the engine scene; once,
    // whether the mission or the destructor asks first.
    void UnloadScene() override;

    // Handler of the render manager's renderer-node event: installs the game's render loop on
    // the new node's reference context (the one that draws its scene) and gives the node
    // copies of the first node's
    // scattering, motion blur and antialiasing (split screen).
    void OnRenderSettingsChanged(int iNode);

    // Development operation: rewrites the scene's pre-load list from the planes placed in the
    // loaded scene and the planes the main menu's mission file offers for it. Nothing calls it
    // while a mission loads. False (reported) when the mission file cannot be read or the list
    // cannot be written; nothing is written then.
    bool _SavePlanes(const char* szSceneFileName);
    // Flags the planes the mission file (its root element) offers for the scene with
    // PLANE_FROM_MENU: the <Plane> children of the first <Mission> whose "scene" is the scene
    // file name (exactly), each by its "xml" compared exactly with the plane table's file
    // names.
    enum EMenuPlanes
    {
        MENU_PLANES_NOT_A_MISSION_FILE, // no <MissionObjectivesMapping> root: nothing flagged
        MENU_PLANES_NO_MISSION,         // no mission of that scene: nothing flagged
        MENU_PLANES_FOUND
    };
    static EMenuPlanes FlagMenuPlanes(const TiXmlElement* pRoot, const char* szSceneFileName, uint8_t (&auFlags)[130]);
    // The pre-load list document of those flags, as text (no XML declaration).
    static std::string WritePlanesByMissionText(const uint8_t (&auFlags)[130]);

    // Once per frame before the players and objects, when the session is not paused.
    void Update(float fDt);
    // Once per rendered view, with that view's screen index (1 for the first 3D view).
    void PreRenderUpdate(int32_t iScreenIndex);
    // The script's fog: the terrain's linear fog with its end scaled by the factor (0 to 1).
    static void SetLinearFog(float fFactor);
    // Where the fog layers of the terrain's clouds lie at (x, y): the height of the terrain or
    // the water below, whichever is higher, measured down from FOG_MEASURE_HEIGHT (that height
    // where there is neither).
    static float GetFogGroundHeight(float fX, float fY);
    static constexpr float FOG_MEASURE_HEIGHT = 900.0f;

    // The pre-load list of a scene: "XML/PlanesByMission/<scene up to its last '.'>.xml"; ""
    // for a name without an extension.
    static std::string GetPlanesByMissionFile(const char* szSceneFileName);
    // Reads the scene's pre-load list into the list; the number of planes taken.
    static int ReadPlanesByMission(const char* szSceneFileName, SPlanePreloadList& list);
    // The same on a read document's root ("Planes"); an entry naming no plane of the game
    // (outside 0 to 129) is skipped and reported.
    static int ReadPlanesByMissionRoot(const TiXmlElement* pRoot, const char* szDocument, SPlanePreloadList& list);
    static void AddPlaneFilesToPreloadList(const SBasePlaneConfig& plane, SPlanePreloadList& list);
    // The decal art of the players' profiles (cockpit, nose, wing of player 1, then of player 2
    // when it chose a plane) kept in the decal names and appended to the textures.
    void AddDecalTextures(SPlanePreloadList& list);
    // Every decal texture of the game, as 2D textures of the engine's texture manager: for i
    // from 0 to the highest of the game data's nose, wing and cockpit art numbers, nose art i,
    // wing art i and cockpit art i, each while i does not exceed its kind's number. Not part of
    // the load sequence. The number of textures found.
    static int LoadAllDecalTextures();
    // Decal name i (0 to 5: cockpit, nose, wing of player 1, then of player 2); empty when not
    // preloaded.
    const std::string& GetDecalName(int i) const { return m_asDecalNames[i]; }
    // Body of the collision task (a worker thread): terrain, static meshes and water.
    void CreateWorldCollisions();

    // The far clip distance the graphics quality (0 low, 1 medium, 2 high) makes of a base
    // distance, and whether that quality adds antialiasing.
    static float ScaleFarClip(float fFar, int32_t iQuality);

    CVNPhysXManager* GetPhysXManager() const { return m_pPhysXManager.get(); }
    CPhysXTerrainCollisionalObject* GetTerrainCollision() const { return m_pTerrainCollision.get(); }
    CPhysXStaticMeshCollisionalObject* GetStaticMeshCollision() const { return m_pStaticMeshCollision.get(); }
    CPhysXWaterCollisionalObject* GetWaterCollision() const { return m_pWaterCollision.get(); }
    VisBaseEntity_cl* GetLowerClouds() const { return m_pLowerClouds; }
    // The scene's terrain, drawn with the scene while the world keeps its reference; null when
    // the scene has none or has been unloaded.
    VTerrain* GetTerrain() const { return m_pTerrain; }
    // Loading tasks run by the load sequence.
    int GetLoadingTaskCount() const { return m_iLoadingTasks; }
    float GetFarClip() const { return m_fFarClip; }
    int GetPreloadedModelCount() const { return static_cast<int>(m_PreloadedModels.size()); }
    int GetPreloadedTextureCount() const { return static_cast<int>(m_PreloadedTextures.size()); }
    int GetPreloadedShapeCount() const { return static_cast<int>(m_PreloadedShapes.size()); }
    bool GetTrailFrameFlag() const { return m_bTrailFrameFlag; }

    // The paths of the scene file, each named as in the scene; null out of range.
    int32_t GetPathCount() const { return static_cast<int32_t>(m_Paths.size()); }
    CPath3D* GetPath(int32_t iIndex) const
    {
        return iIndex >= 0 && iIndex < GetPathCount() ? m_Paths[static_cast<size_t>(iIndex)] : nullptr;
    }
    // The sun: the scene's first sun glare (null when it has none) and the sun's direction (the
    // glare's, else the terrain's light direction).
    VisSunGlare_cl* GetSunObject() const { return m_pSunObject; }
    const float* GetSunDirection() const { return m_afSunDirection; }
    // The scene's directional lights with their directions when the scene was loaded.
    int32_t GetDirectionalLightCount() const { return static_cast<int32_t>(m_DirectionalLights.size()); }
    VisLightSource_cl* GetDirectionalLight(int32_t iIndex) const
    {
        return iIndex >= 0 && iIndex < GetDirectionalLightCount() ? m_DirectionalLights[static_cast<size_t>(iIndex)].m_pLight
                                                                  : nullptr;
    }
    // The mission's airports: those the scene's airport objects made (each registers its
    // airport while it lives, in loading order; the world does not own them), then the
    // world's own, of which there are none. Null out of range.
    static int32_t GetAirportCount();
    static IAirport* GetAirport(int32_t iIndex);
    static void AddSceneAirport(IAirport* pAirport);
    static void RemoveSceneAirport(IAirport* pAirport);

    // The world's black curtain, which scripts fade (made once the render loop is installed).
    CBlackCurtain* GetBlackCurtain() const { return m_pBlackCurtain.get(); }

    // The cloud layers of the terrain (made after the static collision, which gives the fog
    // layers their ground).
    CCloudsSystem* GetClouds() const { return m_pClouds.get(); }

    // The weather, each null when the terrain or the physics data has none: rain when the
    // terrain's precipitation is enabled, speed dust when the physics data has the dust streaks
    // and particles, the moon when the terrain's moon is on, the lens flare when either of the
    // terrain's flare intensities is above 0.1; the fog colour changer always.
    CPrecipitationManager* GetPrecipitation() const { return m_pPrecipitation.get(); }
    CDustManager* GetDust() const { return m_pDust.get(); }
    CMoon* GetMoon() const { return m_pMoon.get(); }
    CLensFlares* GetLensFlares() const { return m_pLensFlares.get(); }
    CFogColorChanger* GetFogColorChanger() const { return m_pFogColorChanger.get(); }
    // The scene's tree collision map (made after the scene file; a disabled map when the scene
    // has none), and its grid side: 0 when it is not enabled.
    CTreeCollisionMap* GetTreeCollisionMap() const { return m_pTreeCollisionMap.get(); }
    int32_t GetTreeMapSize() const;

    // The slot for a crater manager: a bomb that bursts over land asks the manager in it for a
    // crater and the render loop draws its craters. The world starts with the slot empty and
    // fills it with nothing itself, so no mission lays craters; whoever fills it (after the
    // scene has loaded, as the manager lays its craters on the scene's terrain mesh) hands the
    // manager over, and it goes with the scene.
    void SetCraterManager(std::unique_ptr<CCraterManager> pCraters);
    CCraterManager* GetCraterManager() const { return m_pCraterManager.get(); }
    // The object's engine entity joins this frame's blurred objects of the motion blur of each
    // player's view (the first MOTION_BLUR_VIEWS renderer nodes) that has one; the lists are
    // emptied at the start of each Update. Returns the number of views it joined.
    static constexpr int MOTION_BLUR_VIEWS = 4;
    int AddBlurredObject(const CObject3D& object);

private:
    void PreloadMissionPlanes(const char* szSceneFileName);
    void PreloadSurvivalPlanes();
    // Steps 3 to 7 of a preload: models here, shapes and textures on worker tasks.
    void LoadPreloadList(SPlanePreloadList& list);
    void AdaptRenderingToQuality();
    void TouchTerrain();
    void SetUpSkyAndLights();
    void CollectPaths();
    // The light direction of the terrain, raised on the raised-sun scene, handed to the render
    // manager as the fake shadows' direction with the engine's shadows off.
    void SetUpShadowDirection();
    // Aims the sun and the directional lights at the sky above the view of the screen.
    void AimSunAndLights(int32_t iScreenIndex);
    void LogSkyAndSun() const;
    void RunLoadingTask(class Orvex_ThreadedTask& task);
    // Takes the terrain out of the scene manager and lets go of the world's reference; once.
    void ReleaseTerrain();
    // Rain, speed dust, lens flare, fog colour and moon, after the clouds; and the log line.
    void CreateWeather();
    void LogWeather() const;

    bool m_bTrailFrameFlag = false;
    float m_afSunDirection[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    struct SDirectionalLight
    {
        VisLightSource_cl* m_pLight; // not owned
        float m_afDirection[4];
    };
    std::vector<SDirectionalLight> m_DirectionalLights;
    VisSunGlare_cl* m_pSunObject = nullptr; // not owned
    std::vector<CPath3D*> m_Paths;          // not owned: the scene's path objects hold them
    bool m_bRenderSettingsSubscribed = false;
    // The lighting passes counted when the world began (building passes, custom passes,
    // uploads), for the line its end logs.
    int32_t m_aiLightingAtStart[3] = {};
    std::vector<VDynamicMesh*> m_PreloadedModels;         // one reference each
    std::vector<VTextureObject*> m_PreloadedTextures;     // one reference each (null kept)
    std::vector<vPhysXShapeProxy*> m_PreloadedShapes;     // one reference each
    std::unique_ptr<CBulletSmokeManager> m_pBulletSmoke;
    std::unique_ptr<CCraterManager> m_pCraterManager;
    std::unique_ptr<CTurretBulletSmokeManager> m_pTurretBulletSmoke;
    std::unique_ptr<CWingTipTrailsManager> m_pWingTipTrails;
    std::unique_ptr<CVNPhysXManager> m_pPhysXManager;
    std::unique_ptr<CCloudsSystem> m_pClouds;
    std::unique_ptr<CPrecipitationManager> m_pPrecipitation;
    std::unique_ptr<CDustManager> m_pDust;
    std::unique_ptr<CLensFlares> m_pLensFlares;
    std::unique_ptr<CBlackCurtain> m_pBlackCurtain;
    std::unique_ptr<CFogColorChanger> m_pFogColorChanger;
    std::unique_ptr<CMoon> m_pMoon;
    std::unique_ptr<CTreeCollisionMap> m_pTreeCollisionMap;
    std::unique_ptr<CPhysXTerrainCollisionalObject> m_pTerrainCollision;
    std::unique_ptr<CPhysXStaticMeshCollisionalObject> m_pStaticMeshCollision;
    std::unique_ptr<CPhysXWaterCollisionalObject> m_pWaterCollision;
    VisBaseEntity_cl* m_pLowerClouds = nullptr; // not owned
    VTerrain* m_pTerrain = nullptr;             // one reference; the terrain manager owns it
    std::string m_asDecalNames[6];              // cockpit, nose, wing of player 1, then player 2
    std::string m_sSceneFileName;
    int m_iLoadingTasks = 0;
    float m_fFarClip = 0.0f;
    bool m_bSceneUnloaded = false;
};

// The description of the game session's current terrain, or null.
const STerrainDesc* WorldTerrainDesc();

// The main menu's background preload task while one is held, process-wide so that it outlives
// the menu scene that started it (null when none): the menu holds it here, and the world's
// Update deletes it, and clears the pointer, once the engine reports it finished.
VThreadedTask* GetHeldPreloadTask();
void SetHeldPreloadTask(VThreadedTask* pTask);
