/*
 * Brings the game's scene object classes and their containers up and down with the engine, and
 * ties the life of the scene objects to the engine's scene events. Initialisation goes from module
 * to classes, preloads, containers and last the callbacks; de-initialisation takes the callbacks
 * off first and deletes the containers last. In between, one static callback object turns a
 * scene's unloading into disposal and its loading into a log line. These paths share the
 * containers, group tree and terrain pointer held by the plug-in. The data-preload switch and the
 * failing-creation counter are read during initialisation, so they must be set before it.
 */
#include "Game/VNEnginePlugin/VNEnginePlugin.h"

#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/VNEnginePlugin/CallbackHandler.h"
#include "Game/VNEnginePlugin/EffectRegistration.h"
#include "Game/VNEnginePlugin/NativeVN_Airport.h"
#include "Game/VNEnginePlugin/NativeVN_Camera.h"
#include "Game/VNEnginePlugin/NativeVN_FragObject.h"
#include "Game/VNEnginePlugin/NativeVN_InteractiveObject.h"
#include "Game/VNEnginePlugin/NativeVN_Points.h"
#include "Game/VNEnginePlugin/NativeVN_Terrain.h"
#include "Game/VNEnginePlugin/NativeVN_Vehicles.h"
#include "Game/VNEnginePlugin/VNEnginePluginTestAccess.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisEditorManager.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisTypedObject.h"
#include "Platform/Win32/MessageBox.h"

#include <atomic>
#include <new>

namespace
{
// The exit code of a start whose plug-in could not make its containers.
constexpr unsigned int EXIT_PLUGIN_CONTAINERS = 4;

// Read once, in OnInitEnginePlugin; a change after that has no effect on the initialisation
// already done.
std::atomic<bool> s_bVNDataPreload{true};
// Test access: the creation that fails (counting down to 0), -1 for none.
int s_iVNFailingCreation = -1;

// The engine's scene callbacks the plug-in follows: a scene loaded (the objects line), a
// scene about to be unloaded (its scene objects go first).
class CVNSceneCallbacks : public IVisCallbackHandler_cl
{
public:
    // One handler serves both callbacks and tells them apart by the address of the sender, so
    // registering it with another callback needs a further branch here.
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
        if (!pData || !pPlugin)
            return;
        // Disposal has to run on the event before the unloading, while the scene still exists for
        // the objects to release what they made in it.
        if (pData->m_pSender == &Vision::Callbacks.OnBeforeSceneUnloaded)
            pPlugin->DisposeEditorObjects();
        else if (pData->m_pSender == &Vision::Callbacks.OnAfterSceneLoaded)
        {
            const std::string sLine = pPlugin->DescribeSceneObjects();
            // The line can contain a terrain file name, so it is passed as an argument to "%s"; a
            // percent sign in it is then printed and not read as a format.
            if (!sLine.empty())
                OrvexRunLog("%s", sLine.c_str());
        }
    }
};

// Static because the engine's callbacks are given its address from initialisation until
// OnDeInitEnginePlugin deregisters it.
CVNSceneCallbacks s_VNSceneCallbacks;

// "1 way point", "3 way points".
std::string CountVNObjects(int iCount, const char* szOne, const char* szMany)
{
    return std::to_string(iCount) + " " + (iCount == 1 ? szOne : szMany);
}
} // namespace

// Does nothing more after OnDeInitEnginePlugin, since DeleteContainers leaves null pointers
// behind.
VNEnginePlugin_cl::~VNEnginePlugin_cl() { DeleteContainers(); }

VModule* VNEnginePlugin_cl::GetModule()
{
    // Built on the first call and shared by later ones. Building it calls GetVNEnginePlugin, so
    // asking for the module also creates the plug-in if it does not exist yet.
    static VModule s_Module(PLUGIN_NAME, MODULE_VERSION, "Skarrow", "the Skarrow team",
                            "The game's scene objects: planes, vehicles, ships, buildings, airports, way points, "
                            "cameras, particles, flak zones and the terrain",
                            GetVNEnginePlugin());
    return &s_Module;
}

void VNEnginePlugin_cl::SetDataPreload(bool bPreload) { s_bVNDataPreload = bPreload; }

bool VNEnginePlugin_cl::GetDataPreload() { return s_bVNDataPreload.load(); }

namespace
{
// The game's scene object classes, in the order they are registered.
const VType* const* GetVNNativeTypes()
{
    // The array has the size NATIVE_CLASS_COUNT, so a new class needs both an entry and a higher
    // count. An entry too many does not compile, but one too few leaves a null at the end, which
    // GetRegisteredNativeTypeCount would dereference. Being local to the function, the table is
    // filled on first use and not during static initialisation.
    static const VType* const s_apTypes[VNEnginePlugin_cl::NATIVE_CLASS_COUNT] = {
        CNativeVN_Airport::GetClassTypeId(),        CNativeVN_AirportRunaway::GetClassTypeId(),
        CNativeVN_BaseAirVehicle::GetClassTypeId(), CNativeVN_BaseBuilding::GetClassTypeId(),
        CNativeVN_BaseShip::GetClassTypeId(),       CNativeVN_BaseVehicle::GetClassTypeId(),
        CNativeVN_Camera::GetClassTypeId(),         CNativeVN_FragObject::GetClassTypeId(),
        CNativeVN_InteractiveObject::GetClassTypeId(), CNativeVN_Particles::GetClassTypeId(),
        CNativeVN_BasePlane::GetClassTypeId(),      CNativeVN_RacePoint::GetClassTypeId(),
        CNativeVN_Spawnpoint::GetClassTypeId(),     CNativeVN_Terrain::GetClassTypeId(),
        CNativeVN_Waypoint::GetClassTypeId()};
    return s_apTypes;
}
} // namespace

void VNEnginePlugin_cl::RegisterNativeTypes()
{
    VTypeManager& types = Vision::GetTypeManager();
    for (int i = 0; i < NATIVE_CLASS_COUNT; ++i)
        types.RegisterType(GetVNNativeTypes()[i]);
    // The other scene objects are entity scene objects of the engine layer's plug-in; the
    // terrain is the one that holds no entity.
    types.AddSceneObjectBase(CNativeVN_Terrain::GetClassTypeId());
}

int VNEnginePlugin_cl::GetRegisteredNativeTypeCount()
{
    int iRegistered = 0;
    for (int i = 0; i < NATIVE_CLASS_COUNT; ++i)
    {
        const VType* pType = GetVNNativeTypes()[i];
        // Looks the class up by name and compares the address, so a different type registered
        // under the same name does not count.
        if (Vision::GetTypeManager().FindType(pType->GetName()) == pType)
            ++iRegistered;
    }
    return iRegistered;
}

// Makes one object, or shows the message and ends the start. The test counter drops by one per
// call while it is not negative: set to 2, the first two calls create, the third finds 0 and
// creates nothing, and the counter then rests at -1, where calls create normally again.
template <class T>
T* VNEnginePlugin_cl::CreateOrStop(const char* szWhat)
{
    T* pCreated = nullptr;
    // The nothrow form gives null when memory runs out, so that real shortage and the test's
    // forced failure take the same path below.
    if (s_iVNFailingCreation != 0)
        pCreated = new (std::nothrow) T;
    if (s_iVNFailingCreation >= 0)
        --s_iVNFailingCreation;
    if (pCreated)
        return pCreated;
    const std::string sMessage = std::string("The game cannot start: there is no memory for the ") + szWhat +
                                 " of the game's scene objects.";
    MessageBoxA(nullptr, sMessage.c_str(), "Skarrow", MB_OK);
    OrvexFatalError(EXIT_PLUGIN_CONTAINERS, "%s", sMessage.c_str());
    return nullptr;
}

void VNEnginePlugin_cl::OnInitEnginePlugin()
{
    const bool bStandAlone = GetOrvexFrameFlags().m_bStandAlone.load();
    const bool bInEditor = Vision::Editor.IsInEditor();
    if (bInEditor)
    {
        Vision::Error.SetReportStatus(false);
        Vision::Error.SetOutput(false, false, nullptr);
    }
    // Called in both cases, so a start outside the editor explicitly sets the naming to false.
    CInteractiveObject::SetNamingForEditor(bInEditor);
    Vision::RegisterModule(GetModule());
    RegisterNativeTypes();
    RegisterVNEffectClasses();
    m_pModuleCleanup = std::make_unique<VModuleCleanup>(GetModule());
    if (bStandAlone)
        CParticleCache::GetInstance()->PreloadEffects();
    if (GetDataPreload())
    {
        // Without a global data object the preload is skipped and the start goes on.
        if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        {
            // The returned records are dropped; the calls are made for the loading they cause.
            for (int32_t iPlane = 0; iPlane < PLANE_COUNT; ++iPlane)
                pGlobalData->m_gameData.GetBasePlaneConfig(iPlane);
            pGlobalData->LoadTerrainPrefabsList();
        }
    }
    // The containers exist before the scene callbacks are registered below, so a scene event that
    // reaches the plug-in finds them in place.
    CreateContainers();
    if (bStandAlone)
    {
        // Owned by the plug-in; OnDeInitEnginePlugin deregisters and deletes it. In a host that is
        // not stand-alone the pointer stays null.
        m_pCallbackHandler = new CCallbackHandler;
        Vision::Callbacks.OnUpdateSceneBegin.RegisterCallback(m_pCallbackHandler);
    }
    Vision::Callbacks.OnAfterSceneLoaded.RegisterCallback(&s_VNSceneCallbacks);
    Vision::Callbacks.OnBeforeSceneUnloaded.RegisterCallback(&s_VNSceneCallbacks);
    // The counts are read back from the registration and not assumed, so a number of scene natives
    // below NATIVE_CLASS_COUNT in the log shows that a class is not known to the type system.
    OrvexRunLog("plug-in %s initialised: %d scene natives and %d effect classes registered", PLUGIN_NAME,
                GetRegisteredNativeTypeCount(), GetRegisteredVNEffectClassCount());
}

void VNEnginePlugin_cl::OnDeInitEnginePlugin()
{
    // From here on unloading a scene no longer triggers DisposeEditorObjects, so the scene's
    // objects have to be gone before this call.
    Vision::Callbacks.OnAfterSceneLoaded.DeregisterCallback(&s_VNSceneCallbacks);
    Vision::Callbacks.OnBeforeSceneUnloaded.DeregisterCallback(&s_VNSceneCallbacks);
    if (m_pCallbackHandler)
    {
        // Deregistered before the delete, otherwise the engine would keep a pointer to a deleted
        // handler and call it at the next scene update.
        Vision::Callbacks.OnUpdateSceneBegin.DeregisterCallback(m_pCallbackHandler);
        delete m_pCallbackHandler;
        m_pCallbackHandler = nullptr;
    }
    // The module's clean-up unregisters its classes and the module.
    m_pModuleCleanup.reset();
    DeleteContainers();
}

void VNEnginePlugin_cl::CreateContainers()
{
    // A repeated initialisation starts with fresh containers instead of leaking the old ones. The
    // chain below stops at the first null: if the ships, fourth in line, fail, then planes, way
    // points and cameras are set and the rest, with the group tree, stay null.
    DeleteContainers();
    // In this order; a creation that fails stops the start.
    if (!(m_pPlanes = CreateOrStop<TEditorObjectsContainer<CBasePlane>>("plane container")) ||
        !(m_pWayPoints = CreateOrStop<TEditorObjectsContainer<CWayPoint>>("way-point container")) ||
        !(m_pCameras = CreateOrStop<TEditorObjectsContainer<CBaseCamera>>("camera container")) ||
        !(m_pShips = CreateOrStop<TEditorObjectsContainer<CBaseShip>>("ship container")) ||
        !(m_pBuildings = CreateOrStop<TEditorObjectsContainer<CBaseBuilding>>("building container")) ||
        !(m_pGroundVehicles = CreateOrStop<TEditorObjectsContainer<CBaseGroundVehicle>>("ground-vehicle container")) ||
        !(m_pAirVehicles = CreateOrStop<TEditorObjectsContainer<CBaseAirVehicle>>("air-vehicle container")) ||
        !(m_pParticles = CreateOrStop<TEditorObjectsContainer<CParticleEmitterCached>>("particle container")) ||
        !(m_pSpawnPoints = CreateOrStop<TEditorObjectsContainer<CSpawnPoint>>("spawn-point container")) ||
        !(m_pRacePoints = CreateOrStop<TEditorObjectsContainer<CRacePoint>>("race-point container")) ||
        !(m_pFragObjects = CreateOrStop<TEditorObjectsContainer<CFragObject>>("flak-zone container")) ||
        !(m_pAirports = CreateOrStop<TEditorObjectsContainer<IAirport>>("airport container")))
        return;
    m_pGroupTree = CreateOrStop<CVNIntObjectGroupTree>("group tree");
}

// Works on a partly created set too, because deleting a null pointer does nothing.
void VNEnginePlugin_cl::DeleteContainers()
{
    // In this order: planes, way points, ships, buildings, ground vehicles, cameras, air
    // vehicles, particles, spawn points, race points, flak zones, airports, then the groups.
    delete m_pPlanes;
    delete m_pWayPoints;
    delete m_pShips;
    delete m_pBuildings;
    delete m_pGroundVehicles;
    delete m_pCameras;
    delete m_pAirVehicles;
    delete m_pParticles;
    delete m_pSpawnPoints;
    delete m_pRacePoints;
    delete m_pFragObjects;
    delete m_pAirports;
    delete m_pGroupTree;
    // The pointers are cleared so that a second call deletes nothing twice and the container
    // getters return null instead of a dangling pointer.
    m_pPlanes = nullptr;
    m_pWayPoints = nullptr;
    m_pShips = nullptr;
    m_pBuildings = nullptr;
    m_pGroundVehicles = nullptr;
    m_pCameras = nullptr;
    m_pAirVehicles = nullptr;
    m_pParticles = nullptr;
    m_pSpawnPoints = nullptr;
    m_pRacePoints = nullptr;
    m_pFragObjects = nullptr;
    m_pAirports = nullptr;
    m_pGroupTree = nullptr;
}

// Taking the array by reference fixes its size at compile time. Entries are null where a container
// does not exist, so callers must check each one. The order differs from that in DeleteContainers:
// here the points, flak zones and cameras go before the ships.
void VNEnginePlugin_cl::GetContainersInDisposalOrder(CEditorObjectsContainerBase* (&apContainers)[CONTAINER_COUNT]) const
{
    CEditorObjectsContainerBase* const apOrdered[CONTAINER_COUNT] = {
        m_pPlanes, m_pWayPoints, m_pSpawnPoints, m_pRacePoints,    m_pFragObjects, m_pCameras,
        m_pShips,  m_pBuildings, m_pGroundVehicles, m_pAirVehicles, m_pParticles,   m_pAirports};
    for (int i = 0; i < CONTAINER_COUNT; ++i)
        apContainers[i] = apOrdered[i];
}

STerrainInfo* VNEnginePlugin_cl::GetTerrainInfo() const
{
    // Null also while DisposeEditorObjects is releasing the terrain, as the pointer is cleared
    // first.
    return m_pTerrainNative ? m_pTerrainNative->GetTerrainInfo() : nullptr;
}

void VNEnginePlugin_cl::DisposeEditorObjects()
{
    // The tree is emptied while the scene objects are still alive, so it holds no groups by the
    // time the first of them is deleted.
    if (m_pGroupTree)
        m_pGroupTree->Clear();
    CEditorObjectsContainerBase* apContainers[CONTAINER_COUNT];
    GetContainersInDisposalOrder(apContainers);
    for (CEditorObjectsContainerBase* pContainer : apContainers)
    {
        if (!pContainer)
            continue;
        // Each scene object releases what it made, then goes; the container is emptied first,
        // so that a scene object's destructor finds nothing to leave.
        const int iCount = pContainer->GetCount();
        // The list is given a size of at least 1, also for an empty container.
        CVectorSimple<CNativeOrvex_EditorObject*> vNatives(iCount > 0 ? iCount : 1, 1.5f);
        for (int i = 0; i < iCount; ++i)
            vNatives.PushBack(pContainer->GetEditorObject(i));
        pContainer->Clear();
        for (CNativeOrvex_EditorObject* pNative : vNatives)
        {
            // Called before the delete and not left to the destructor: a virtual call made from a
            // base destructor no longer reaches the derived class's override, such as the one of
            // the planes. Each object is gone before the next is disposed of, so a DisposeObject
            // must not use earlier objects of its container.
            pNative->DisposeObject();
            delete pNative;
        }
    }
    if (CNativeVN_Terrain* pTerrain = m_pTerrainNative)
    {
        // Cleared before the disposal, so code reached from it sees no terrain, and a second call
        // of this method finds nothing to delete.
        m_pTerrainNative = nullptr;
        pTerrain->DisposeObject();
        delete pTerrain;
    }
}

// Builds the line from the parts that exist, joined by commas. Two planes, one ship, one group and
// a terrain file named T give "scene objects: 2 planes, 1 ship, 1 group, terrain T".
std::string VNEnginePlugin_cl::DescribeSceneObjects() const
{
    struct SKind
    {
        const CEditorObjectsContainerBase* m_pContainer;
        const char* m_szOne;
        const char* m_szMany;
    };
    // This order sets only the wording of the line and is independent of the disposal order. A new
    // kind of container needs a row here to be reported.
    const SKind kinds[] = {
        {m_pPlanes, "plane", "planes"},
        {m_pShips, "ship", "ships"},
        {m_pGroundVehicles, "ground vehicle", "ground vehicles"},
        {m_pAirVehicles, "air vehicle", "air vehicles"},
        {m_pBuildings, "building", "buildings"},
        {m_pAirports, "airport", "airports"},
        {m_pWayPoints, "way point", "way points"},
        {m_pSpawnPoints, "spawn point", "spawn points"},
        {m_pRacePoints, "race point", "race points"},
        {m_pFragObjects, "flak zone", "flak zones"},
        {m_pCameras, "camera", "cameras"},
        {m_pParticles, "particle emitter", "particle emitters"},
    };
    std::string sLine;
    for (const SKind& kind : kinds)
    {
        if (!kind.m_pContainer || kind.m_pContainer->GetCount() == 0)
            continue;
        sLine += (sLine.empty() ? "" : ", ") + CountVNObjects(kind.m_pContainer->GetCount(), kind.m_szOne, kind.m_szMany);
    }
    const STerrainInfo* pTerrain = GetTerrainInfo();
    // Groups alone do not make a line: with no objects and no terrain the result is empty whatever
    // the tree holds.
    if (sLine.empty() && !pTerrain)
        return std::string();
    if (m_pGroupTree && m_pGroupTree->GetGroupCount() > 0)
        sLine += (sLine.empty() ? "" : ", ") + CountVNObjects(m_pGroupTree->GetGroupCount(), "group", "groups");
    // A terrain on its own is enough for a line, which then has no leading comma.
    if (pTerrain)
        sLine += (sLine.empty() ? "" : ", ") + std::string("terrain ") + pTerrain->m_sTerrainFileName.GetBuffer();
    return "scene objects: " + sLine;
}

VNEnginePlugin_cl* GetVNEnginePlugin()
{
    // Never destroyed: the engine may de-initialise its plug-ins while the process ends, and
    // scene objects may outlive the statics.
    static VNEnginePlugin_cl* s_pPlugin = new VNEnginePlugin_cl;
    return s_pPlugin;
}

// Counts from 0 in the order of CreateContainers: 0 fails the plane container, 11 the airports and
// 12 the group tree; -1 fails none.
void VNEnginePluginTestAccess::FailCreation(int iCreation) { s_iVNFailingCreation = iCreation; }
