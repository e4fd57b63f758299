// The game's plug-in of the 3D engine. Initialising it registers the game's fifteen scene
// object classes (the NativeVN_* editor objects) in the plug-in's module and creates the
// twelve containers in which the scene objects of a loaded mission scene register by kind,
// and the scene's group tree. The mission, the AI, the scripts and the HUD find the scene's
// planes, ships, vehicles, way points, cameras and the rest through the containers, and its
// groups through the tree. When the mission's scene is unloaded, DisposeEditorObjects lets
// every scene object release what it made and deletes it. The scene's one terrain object is
// held apart (GetTerrainNative).
//
// In a host without the game application (the scene editor or a viewer: the engine layer's
// stand-alone switch is still on) the plug-in also preloads the particles and installs the
// game's render loop. With the data-preload switch on (the game application turns it off
// before it initialises the plug-in) it loads every plane record of the game data first.
//
// One instance per process (GetVNEnginePlugin); the game application initialises it in its
// OnInit. A container or the group tree that cannot be created stops the start with a
// message. Classes are registered by explicit calls from the initialisation. Main thread only.
#pragma once

#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"
#include "Platform/Vision/VisPlugin.h"

#include <memory>
#include <string>

class CBaseAirVehicle;
class CBaseBuilding;
class CBaseCamera;
class CBaseGroundVehicle;
class CBasePlane;
class CBaseShip;
class CCallbackHandler;
class CFragObject;
class CNativeVN_Terrain;
class CParticleEmitterCached;
class CRacePoint;
class CSpawnPoint;
class CVNIntObjectGroupTree;
class CWayPoint;
class IAirport;
class VModule;
class VModuleCleanup;
struct STerrainInfo;

class VNEnginePlugin_cl : public IVisPlugin_cl
{
    friend class VNEnginePluginTestAccess;

public:
    static constexpr const char* PLUGIN_NAME = "VNEnginePlugin";
    static constexpr unsigned int MODULE_VERSION = 0x01000100;
    // The classes of the game's scene objects.
    static constexpr int NATIVE_CLASS_COUNT = 15;
    static constexpr int CONTAINER_COUNT = 12;

    VNEnginePlugin_cl() = default;
    ~VNEnginePlugin_cl() override;

    // Registers the module and the classes, preloads what the switches ask for, creates the
    // containers and the group tree (and the callback handler of a stand-alone host).
    void OnInitEnginePlugin() override;
    // The reverse; the scene objects are not touched (DisposeEditorObjects went first).
    void OnDeInitEnginePlugin() override;
    const char* GetPluginName() override { return PLUGIN_NAME; }

    TEditorObjectsContainer<CBasePlane>* GetPlaneContainer() const { return m_pPlanes; }
    TEditorObjectsContainer<CBaseShip>* GetShipContainer() const { return m_pShips; }
    TEditorObjectsContainer<CBaseGroundVehicle>* GetGroundVehicleContainer() const { return m_pGroundVehicles; }
    TEditorObjectsContainer<CBaseAirVehicle>* GetAirVehicleContainer() const { return m_pAirVehicles; }
    TEditorObjectsContainer<CBaseBuilding>* GetBuildingContainer() const { return m_pBuildings; }
    TEditorObjectsContainer<CWayPoint>* GetWayPointContainer() const { return m_pWayPoints; }
    TEditorObjectsContainer<CSpawnPoint>* GetSpawnPointContainer() const { return m_pSpawnPoints; }
    TEditorObjectsContainer<CRacePoint>* GetRacePointContainer() const { return m_pRacePoints; }
    TEditorObjectsContainer<CFragObject>* GetFragObjectContainer() const { return m_pFragObjects; }
    TEditorObjectsContainer<CBaseCamera>* GetCameraContainer() const { return m_pCameras; }
    TEditorObjectsContainer<CParticleEmitterCached>* GetParticleContainer() const { return m_pParticles; }
    TEditorObjectsContainer<IAirport>* GetAirportContainer() const { return m_pAirports; }
    CVNIntObjectGroupTree* GetGroupTree() const { return m_pGroupTree; }

    // The scene's terrain object and its description (null when the scene has none).
    CNativeVN_Terrain* GetTerrainNative() const { return m_pTerrainNative; }
    void SetTerrainNative(CNativeVN_Terrain* pTerrainNative) { m_pTerrainNative = pTerrainNative; }
    STerrainInfo* GetTerrainInfo() const;

    // End of a mission's scene: the groups go, then every container's scene objects (each
    // releases what it made, then is deleted), then the terrain object.
    void DisposeEditorObjects();

    // "scene objects: 2 planes, ..." naming each kind with the count its container holds and
    // the groups; empty when the scene made none.
    std::string DescribeSceneObjects() const;

    // The data-preload switch: on until the game application turns it off.
    static void SetDataPreload(bool bPreload);
    static bool GetDataPreload();

    // The module of the game's classes.
    static VModule* GetModule();
    // Registers the fifteen classes with the engine's type system (in their fixed order).
    static void RegisterNativeTypes();
    // How many of them the type system knows now.
    static int GetRegisteredNativeTypeCount();

private:
    template <class T>
    T* CreateOrStop(const char* szWhat);
    void CreateContainers();
    void DeleteContainers();
    // Every container, in the order their scene objects are disposed of.
    void GetContainersInDisposalOrder(CEditorObjectsContainerBase* (&apContainers)[CONTAINER_COUNT]) const;

    TEditorObjectsContainer<CBasePlane>* m_pPlanes = nullptr;
    TEditorObjectsContainer<CBaseShip>* m_pShips = nullptr;
    TEditorObjectsContainer<CBaseGroundVehicle>* m_pGroundVehicles = nullptr;
    TEditorObjectsContainer<CBaseAirVehicle>* m_pAirVehicles = nullptr;
    TEditorObjectsContainer<CBaseBuilding>* m_pBuildings = nullptr;
    TEditorObjectsContainer<CWayPoint>* m_pWayPoints = nullptr;
    TEditorObjectsContainer<CSpawnPoint>* m_pSpawnPoints = nullptr;
    TEditorObjectsContainer<CRacePoint>* m_pRacePoints = nullptr;
    TEditorObjectsContainer<CFragObject>* m_pFragObjects = nullptr;
    TEditorObjectsContainer<CBaseCamera>* m_pCameras = nullptr;
    TEditorObjectsContainer<CParticleEmitterCached>* m_pParticles = nullptr;
    TEditorObjectsContainer<IAirport>* m_pAirports = nullptr;
    CVNIntObjectGroupTree* m_pGroupTree = nullptr;
    CCallbackHandler* m_pCallbackHandler = nullptr;     // stand-alone host only
    CNativeVN_Terrain* m_pTerrainNative = nullptr;      // not in a container
    std::unique_ptr<VModuleCleanup> m_pModuleCleanup;   // while initialised
};

// The plug-in of the process.
VNEnginePlugin_cl* GetVNEnginePlugin();
