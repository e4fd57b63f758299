/*
 * Gathers a mission's objects into bounded, named collections and into one linked list per object
 * kind, then updates, prepares for drawing and reports on them. Init makes the default boxes
 * first, registers what the editor's containers and the world hold, and only then lets those
 * objects look one another up. Each frame steps the physics and then walks the lists and the
 * building, group and race-point collections. The list links live inside the objects and carry
 * this scene's number, so links left by another scene are not followed. DeInit writes the totals
 * to the run log before it deletes the boxes.
 */
#include "Game/Scenes/BaseScene/VorennaSceneBaseGameObjects.h"

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Scenes/BaseScene/ScrapManager.h"

#include "Game/World/Physics/VNPhysXManager.h"

#include "Game/Cameras/BaseCamera.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Orders_PP/Action.h"
#include "Game/Controllers/AI/Orders_PP/AIClock.h"
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/Controllers/AI/GroupOrderStatistics.h"
#include "Game/Controllers/AI/MasterTurretAI.h"
#include "Game/Controllers/AI/Orders_PP/AttackOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/MovementOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/OrderStatistics.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseAirVehicle.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Vehicles/Ships/ShipControlManager.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Weapons/FragZone/FragObject.h"
#include "Game/Objects/Weapons/FragZone/FragWeapon.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Objects/WayPoints/RacePoint.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "OrvexEngine/Interface/Objects/EntitySearch.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/VNEnginePlugin/NativeVN_InteractiveObject.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/NamedAabb3d.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace
{
// Source of the scene numbers. The constructor adds one before it reads, so the first scene gets 1
// and 0 is not handed out as an owner.
std::atomic<uint64_t> g_uGameObjectsListOwners{0};
// 180 divided by pi. It turns the ships' sway into degrees for the log: 0.1 radians becomes about
// 5.7 degrees.
constexpr float GAME_OBJECTS_DEGREES_PER_RADIAN = 57.295776f;

// The object's place in the lists of the layer with that number (kept in the object), or null
// when it is in none of them.
CInteractiveObject::SSceneListLinks* GameObjectsLinksOf(const CInteractiveObject* pObject, uint64_t uOwner)
{
    // The owner is compared by number, not by the scene's address. A new scene may be placed where
    // a deleted one was, and must not take over links that the old one left in an object.
    CInteractiveObject::SSceneListLinks* pLinks = pObject ? &pObject->GetSceneListLinks() : nullptr;
    return pLinks && pLinks->m_uOwner == uOwner ? pLinks : nullptr;
}
} // namespace

// The number is taken once and kept for the life of the scene; LinkObject stamps it into each
// object it links.
CVorennaSceneBaseGameObjects::CVorennaSceneBaseGameObjects(const char* szSceneFileName, int32_t iPlayersCount)
    : CVorennaSceneBaseManagers(szSceneFileName, iPlayersCount), m_uListOwner(++g_uGameObjectsListOwners)
{
}

// After a DeInit this call finds nothing more to delete, because DeleteBoxes remembers how far it
// got.
CVorennaSceneBaseGameObjects::~CVorennaSceneBaseGameObjects()
{
    // A scene destroyed without its DeInit.
    DeleteBoxes();
}

// The common entry to the collections. It returns false for a null object, for a full collection
// and when the collection itself refuses the entry. Callers do their further wiring only after
// true, and a caller that allocated the object still owns it after false.
template <class T>
bool CVorennaSceneBaseGameObjects::Register(CObjectColection<T>& collection, T* pObject, const char* szName,
                                            const char* szCollection)
{
    if (!pObject)
    {
        ORVEX_REPORT("CVorennaSceneBaseGameObjects::Register", "%s: an entry without its object is skipped", szCollection);
        return false;
    }
    // The test comes before the insertion: with COLLECTION_SIZE entries inside, the next one is
    // reported and left out, and the mission goes on without it.
    if (collection.GetCount() >= COLLECTION_SIZE)
    {
        // The scene asks for more than a mission holds: the run log says which object is left out.
        ORVEX_REPORT_BAD_INPUT("CVorennaSceneBaseGameObjects::Register", GetName(),
                               "%s: a mission keeps at most %d; \"%s\" is not registered", szCollection,
                               COLLECTION_SIZE, szName ? szName : "");
        return false;
    }
    return collection.Add(pObject, szName ? szName : "");
}

namespace
{
// The AI pilot of the object when it is a plane that has one, else null.
CAIPlaneController* GameObjectsAIPilotOf(CInteractiveObject* pObject)
{
    // The cast gives null both for a null object and for one that is not a plane, so callers may
    // pass the result of a failed lookup.
    const auto* pPlane = dynamic_cast<CBasePlane*>(pObject);
    const CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr;
    return pControllers ? pControllers->GetAIPilot() : nullptr;
}
} // namespace

// Registers the plane, then connects its shots and hits and gives its pilot an area. A refused
// plane gets none of this, so it is not left half connected.
bool CVorennaSceneBaseGameObjects::AddPlane(CBasePlane* pPlane, CInteractiveObject* pObject)
{
    // Both pointers must be there. A missing interactive object turns the typed pointer into null,
    // and Register then refuses the entry; m_AsObject therefore gets no null object here.
    if (!Register(m_Planes, pObject ? pPlane : nullptr, NameOf(pObject), "planes"))
        return false;
    // Leads from the typed pointer back to the interactive object, which RemovePlane needs to find
    // the name.
    m_AsObject[pPlane] = pObject;
    BindShotsOf(pObject);
    BindHitsOf(pObject);
    // The AI pilot keeps to the AI's area, 500 inside the mission's.
    if (CAIPlaneController* pPilot = GameObjectsAIPilotOf(pObject))
        pPilot->SetMissionArea(m_pAIBox);
    return true;
}

// Undoes the registration only: the collection entry and the map entry. The linked list is left to
// UnlinkObject. A plane that is not in the map is ignored, so a second removal does nothing.
void CVorennaSceneBaseGameObjects::RemovePlane(CBasePlane* pPlane)
{
    const auto it = m_AsObject.find(pPlane);
    if (it == m_AsObject.end())
        return;
    // The name comes from the object in the map entry, so the entry may be erased only after this
    // line.
    m_Planes.Remove(pPlane, NameOf(it->second));
    m_AsObject.erase(it);
}

// Sends hits to the mission's sound manager. The class tests run in order and the first match
// wins: a plane reports to OnPlaneHit, while ships, ground vehicles and buildings share
// OnObjectHit. Without a sound manager nothing is bound.
void CVorennaSceneBaseGameObjects::BindHitsOf(CInteractiveObject* pObject)
{
    IMissionSoundManager* pSound = GetMissionSoundManager();
    if (!pSound)
        return;
    if (auto* pPlane = dynamic_cast<CBasePlane*>(pObject))
    {
        pPlane->GetHitEvent().Bind(pSound, &IMissionSoundManager::OnPlaneHit);
        // A plane also reports its kills, which the other branches do not do.
        pPlane->GetKilledSomethingEvent().Add(pSound, &IMissionSoundManager::OnKilledSomething);
    }
    else if (auto* pShip = dynamic_cast<CBaseShip*>(pObject))
        pShip->GetBulletHitEvent().Bind(pSound, &IMissionSoundManager::OnObjectHit);
    else if (auto* pVehicle = dynamic_cast<CBaseGroundVehicle*>(pObject))
        pVehicle->GetBulletHitEvent().Bind(pSound, &IMissionSoundManager::OnObjectHit);
    else if (auto* pBuilding = dynamic_cast<CBaseBuilding*>(pObject))
        pBuilding->GetBulletHitEvent().Bind(pSound, &IMissionSoundManager::OnObjectHit);
}

// Connects the weapons of an object to the bullet fabric, so that each shot it announces reaches
// CBulletFabric::Fire. The second branch takes any CBaseVehicle; AddShip and AddGroundVehicle both
// come through here.
void CVorennaSceneBaseGameObjects::BindShotsOf(CInteractiveObject* pObject)
{
    CBulletFabric* pFabric = GetBulletFabric();
    if (!pFabric)
        return;
    if (auto* pPlane = dynamic_cast<CBasePlane*>(pObject))
        pPlane->GetWeaponFiredEvent().Add(pFabric, &CBulletFabric::Fire);
    else if (auto* pVehicle = dynamic_cast<CBaseVehicle*>(pObject))
        pVehicle->GetWeaponFiredEvent().Add(pFabric, &CBulletFabric::Fire);
}

// For a weapon that stands on its own, such as a flak zone's, rather than one announced by its
// carrier. A null weapon is accepted and ignored.
void CVorennaSceneBaseGameObjects::BindWeaponFire(IWeapon* pWeapon)
{
    if (pWeapon && GetBulletFabric())
        pWeapon->GetFiredEvent().Bind(GetBulletFabric(), &CBulletFabric::Fire);
}

// The same order as in AddPlane: register, remember the object, then connect shots and hits. A
// ship gets no mission area here.
bool CVorennaSceneBaseGameObjects::AddShip(CBaseShip* pShip, CInteractiveObject* pObject)
{
    if (!Register(m_Ships, pObject ? pShip : nullptr, NameOf(pObject), "ships"))
        return false;
    m_AsObject[pShip] = pObject;
    BindShotsOf(pObject);
    BindHitsOf(pObject);
    return true;
}

bool CVorennaSceneBaseGameObjects::AddGroundVehicle(CBaseGroundVehicle* pVehicle, CInteractiveObject* pObject)
{
    if (!Register(m_GroundVehicles, pObject ? pVehicle : nullptr, NameOf(pObject),
                  "ground vehicles"))
        return false;
    m_AsObject[pVehicle] = pObject;
    BindShotsOf(pObject);
    BindHitsOf(pObject);
    return true;
}

// An air vehicle is registered and mapped to its object, but neither its shots nor its hits are
// connected here.
bool CVorennaSceneBaseGameObjects::AddAirVehicle(CBaseAirVehicle* pVehicle, CInteractiveObject* pObject)
{
    if (!Register(m_AirVehicles, pObject ? pVehicle : nullptr, NameOf(pObject), "air vehicles"))
        return false;
    m_AsObject[pVehicle] = pObject;
    return true;
}

bool CVorennaSceneBaseGameObjects::AddBuilding(CBaseBuilding* pBuilding, CInteractiveObject* pObject)
{
    if (!Register(m_Buildings, pObject ? pBuilding : nullptr, NameOf(pObject), "buildings"))
        return false;
    // Buildings are updated from this array by index, not from a linked list. The object is added
    // only after Register accepted it, so a refused building is not updated either.
    m_vBuildingObjects.PushBack(pObject);
    m_AsObject[pBuilding] = pObject;
    // Only hits are connected for a building; BindShotsOf has no branch for one.
    BindHitsOf(pObject);
    return true;
}

bool CVorennaSceneBaseGameObjects::AddTrainCarriege(CTrainCarriege* pCarriage, CInteractiveObject* pObject)
{
    if (!Register(m_TrainCarrieges, pObject ? pCarriage : nullptr, NameOf(pObject), "trains"))
        return false;
    m_AsObject[pCarriage] = pObject;
    return true;
}

bool CVorennaSceneBaseGameObjects::AddParatrooper(CParatrooper* pParatrooper, CInteractiveObject* pObject)
{
    if (!Register(m_Paratroopers, pObject ? pParatrooper : nullptr, NameOf(pObject),
                  "paratroopers"))
        return false;
    m_AsObject[pParatrooper] = pObject;
    return true;
}

bool CVorennaSceneBaseGameObjects::AddWayPoint(CWayPoint* pPoint)
{
    return Register(m_WayPoints, pPoint, NameOf(pPoint), "way points");
}

bool CVorennaSceneBaseGameObjects::AddSpawnPoint(CSpawnPoint* pPoint)
{
    return Register(m_SpawnPoints, pPoint, NameOf(pPoint), "spawn points");
}

bool CVorennaSceneBaseGameObjects::AddRacePoint(CRacePoint* pPoint)
{
    // The cast picks the way-point base for NameOf. It keeps a null pointer null, so a missing
    // race point still reaches Register and is reported there.
    return Register(m_RacePoints, pPoint, NameOf(static_cast<CWayPoint*>(pPoint)), "race points");
}

bool CVorennaSceneBaseGameObjects::AddFragObject(CFragObject* pZone)
{
    if (!Register(m_FragObjects, pZone, NameOf(pZone), "flak zones"))
        return false;
    // The zone can be used without a test here, because Register has already refused a null one.
    BindWeaponFire(pZone->GetWeapon());
    return true;
}

bool CVorennaSceneBaseGameObjects::AddGroup(IInteractiveObjectsGroup* pGroup)
{
    // The name is worked out before Register sees the pointer, so null must be tested here as
    // well. The airport, path and box versions do the same.
    return Register(m_Groups, pGroup, pGroup ? pGroup->GetName() : "", "groups");
}

bool CVorennaSceneBaseGameObjects::AddAirport(IAirport* pAirport)
{
    return Register(m_Airports, pAirport, pAirport ? pAirport->GetName().GetBuffer() : "", "airports");
}

bool CVorennaSceneBaseGameObjects::AddPath(CPath3D* pPath)
{
    return Register(m_Paths, pPath, pPath ? pPath->GetName().GetBuffer() : "", "paths");
}

bool CVorennaSceneBaseGameObjects::AddCamera(CBaseCamera* pCamera, const OrvexString& sName)
{
    // The name comes from the caller, who reads it from the editor's entry and not from the
    // camera.
    return Register(m_Cameras, pCamera, sName.GetBuffer(), "cameras");
}

// On true the box belongs to the scene, and DeleteBoxes deletes it. On false it still belongs to
// the caller, who must delete it.
bool CVorennaSceneBaseGameObjects::AddAABox(CVNAABox* pBox)
{
    return Register(m_AABoxes, pBox, pBox ? pBox->GetName().GetBuffer() : "", "mission-area boxes");
}

bool CVorennaSceneBaseGameObjects::AddParticleEmitter(CParticleEmitterCached* pEmitter, const OrvexString& sName)
{
    return Register(m_ParticleEmitters, pEmitter, sName.GetBuffer(), "particle emitters");
}

// Appends the object to the list of its kind. From an empty list, linking A makes it head and
// tail; linking B then sets A's next to B, B's previous to A and the tail to B, while the head
// stays A. Null is ignored, and a kind outside the table is reported.
void CVorennaSceneBaseGameObjects::LinkObject(CInteractiveObject* pObject)
{
    if (!pObject)
        return;
    const int32_t iKind = pObject->GetDesc().m_eObjectType;
    if (iKind < 0 || iKind >= OBJECT_KINDS)
    {
        ORVEX_REPORT("CVorennaSceneBaseGameObjects::LinkObject", "An object of kind %d is in no list", iKind);
        return;
    }
    // An object is in its list at most once: linked again, it would close the list into a loop.
    CInteractiveObject::SSceneListLinks& links = pObject->GetSceneListLinks();
    // Only this scene's number counts as "linked already". Links that carry another scene's number
    // are overwritten below.
    if (links.m_uOwner == m_uListOwner)
    {
        ORVEX_REPORT("CVorennaSceneBaseGameObjects::LinkObject", "%s is in its list already; not linked again",
                     NameOf(pObject));
        return;
    }
    // Counted after the duplicate test, so a refused object does not count as a change.
    ++m_uListChanges;
    links.m_uOwner = m_uListOwner;
    // The old tail is read here, and its next link set below, before m_apTails is given the new
    // object.
    links.m_pPrevious = m_apTails[iKind];
    if (m_apTails[iKind])
        m_apTails[iKind]->GetSceneListLinks().m_pNext = pObject;
    links.m_pNext = nullptr;
    m_apTails[iKind] = pObject;
    if (!m_apHeads[iKind])
        m_apHeads[iKind] = pObject;
}

// Takes the object out by joining its neighbours. The list is chosen by the kind in the
// description, so that kind must still be the one the object was linked under.
void CVorennaSceneBaseGameObjects::UnlinkObject(CInteractiveObject* pObject)
{
    if (!pObject)
        return;
    const int32_t iKind = pObject->GetDesc().m_eObjectType;
    if (iKind < 0 || iKind >= OBJECT_KINDS)
        return;
    // Null when the object is not in this scene's lists. Both neighbours then count as null, and
    // no other object's links are changed.
    CInteractiveObject::SSceneListLinks* pLinks = GameObjectsLinksOf(pObject, m_uListOwner);
    ++m_uListChanges;
    CInteractiveObject* pPrevious = pLinks ? pLinks->m_pPrevious : nullptr;
    CInteractiveObject* pNext = pLinks ? pLinks->m_pNext : nullptr;
    // With A, B and C in the list, removing B sets A's next to C and C's previous to A. Removing A
    // instead moves the head to B and clears B's previous.
    if (m_apHeads[iKind] == pObject)
        m_apHeads[iKind] = pNext;
    else if (pPrevious)
        pPrevious->GetSceneListLinks().m_pNext = pNext;
    if (m_apTails[iKind] == pObject)
        m_apTails[iKind] = pPrevious;
    else if (pNext)
        pNext->GetSceneListLinks().m_pPrevious = pPrevious;
    // Clears the owner number along with the neighbours. The object can then be linked again, and
    // GetNextObject gives null for it instead of a stale neighbour.
    if (pLinks)
        *pLinks = CInteractiveObject::SSceneListLinks();
}

// A kind outside the table gives null, the same answer as an empty list, so a loop over the result
// simply does not start.
CInteractiveObject* CVorennaSceneBaseGameObjects::GetFirstObject(int32_t iKind)
{
    return iKind >= 0 && iKind < OBJECT_KINDS ? m_apHeads[iKind] : nullptr;
}

CInteractiveObject* CVorennaSceneBaseGameObjects::GetLastObject(int32_t iKind)
{
    return iKind >= 0 && iKind < OBJECT_KINDS ? m_apTails[iKind] : nullptr;
}

// Null at the end of the list, and also for a null object or one that is not in this scene's
// lists, so a walk ends there and does not stray into another scene's objects.
CInteractiveObject* CVorennaSceneBaseGameObjects::GetNextObject(const CInteractiveObject* pObject) const
{
    const CInteractiveObject::SSceneListLinks* pLinks = GameObjectsLinksOf(pObject, m_uListOwner);
    return pLinks ? pLinks->m_pNext : nullptr;
}

CInteractiveObject* CVorennaSceneBaseGameObjects::GetPreviousObject(const CInteractiveObject* pObject) const
{
    const CInteractiveObject::SSceneListLinks* pLinks = GameObjectsLinksOf(pObject, m_uListOwner);
    return pLinks ? pLinks->m_pPrevious : nullptr;
}

// Makes two boxes from the terrain: one over the whole area and a smaller one for the AI. With the
// centre at 0 and a half size of 10000, the first runs from -10000 to 10000 and, with an inset of
// 500, the second from -9500 to 9500.
void CVorennaSceneBaseGameObjects::CreateDefaultBoxes()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const STerrainInfo* pTerrain = pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr;
    if (!pTerrain)
    {
        // Without a terrain the mission has no area: the boxes are points at the origin.
        ORVEX_REPORT("CVorennaSceneBaseGameObjects::Init", "The scene %s has no terrain: its mission area is empty",
                     GetName());
    }
    const float fCx = pTerrain ? pTerrain->m_fCentreX : 0.0f;
    const float fCy = pTerrain ? pTerrain->m_fCentreY : 0.0f;
    const float fHx = pTerrain ? pTerrain->m_fHalfSizeX : 0.0f;
    const float fHy = pTerrain ? pTerrain->m_fHalfSizeY : 0.0f;
    const float fZMin = pTerrain ? pTerrain->m_fMinHeight : 0.0f;
    const float fZMax = pTerrain ? pTerrain->m_fMaxHeight : 0.0f;
    m_pDefaultBox = SceneAllocation::New<CVNAABox>("CVNAABox", OrvexVector3f(fCx - fHx, fCy - fHy, fZMin),
                                                   OrvexVector3f(fCx + fHx, fCy + fHy, fZMax));
    if (m_pDefaultBox)
    {
        // The name must be set before AddAABox, which registers the box under the name it has at
        // that moment.
        m_pDefaultBox->SetName("AABB_default");
        if (!AddAABox(m_pDefaultBox))
        {
            // A refused box is not in the collection, so DeleteBoxes would not find it. It is
            // deleted here, and the member is cleared so that no pilot is given a freed box.
            delete m_pDefaultBox;
            m_pDefaultBox = nullptr;
        }
    }
    // The sides move inwards by AI_BOX_INSET and the top comes down by AI_BOX_LOWER_TOP; the floor
    // is that of the full box.
    m_pAIBox = SceneAllocation::New<CVNAABox>(
        "CVNAABox", OrvexVector3f(fCx - fHx + AI_BOX_INSET, fCy - fHy + AI_BOX_INSET, fZMin),
        OrvexVector3f(fCx + fHx - AI_BOX_INSET, fCy + fHy - AI_BOX_INSET, fZMax - AI_BOX_LOWER_TOP));
    if (m_pAIBox)
    {
        m_pAIBox->SetName("AABB_default_for_AI");
        if (!AddAABox(m_pAIBox))
        {
            delete m_pAIBox;
            m_pAIBox = nullptr;
        }
    }
}

// The order matters: the boxes come first because AddPlane hands out the AI box, then all objects
// are registered, and then they are set up, which may need any of them.
void CVorennaSceneBaseGameObjects::Init()
{
    CVorennaSceneBaseManagers::Init();
    SceneAllocation::Trace("CVorennaSceneBaseGameObjects::Init");
    // When the layer below has stopped the start, no boxes or objects are made.
    if (IsStartStopped())
        return;
    // These counters are static and outlive a scene. Without the resets, the report at the end
    // would add this mission's orders to those of the mission before.
    CAIActionCounter::Reset();
    CAIOrderCounter::Reset();
    CAIAttackOrderCounter::Reset();
    CAIMovementOrderCounter::Reset();
    CAIGroupOrderCounter::Reset();
    CAIClock::StartMission();
    CreateDefaultBoxes();
    CreateSceneObjects();
    InitSceneObjects();
    // The players' planes may fly over the whole mission area.
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // AddPlane gave each pilot the AI box, the players' planes included. These calls widen the
    // area for the plane named "Player" and for the session's second player plane, and either may
    // be missing.
    GiveDefaultBox(AsInteractiveObject(GetPlane("Player")));
    GiveDefaultBox(pGlobalData ? static_cast<CBasePlane*>(pGlobalData->m_session.m_pSecondPlayerPlane) : nullptr);
}

void CVorennaSceneBaseGameObjects::GiveDefaultBox(CInteractiveObject* pPlane)
{
    CAIPlaneController* pPilot = GameObjectsAIPilotOf(pPlane);
    // The area is changed only while it is still the AI box that AddPlane set. An area that
    // something else chose during the set-up is kept.
    if (pPilot && pPilot->GetMissionArea() == m_pAIBox)
        pPilot->SetMissionArea(m_pDefaultBox);
}

// The interactive object an editor entry made, or null.
static CInteractiveObject* VorennaSceneGameObjectOf(const CEditorObjectsContainerBase* pContainer, int iIndex)
{
    // An entry that is null or of another class gives null. The Add methods take that as a missing
    // object, so the entry is reported and left out.
    const auto* pNative = dynamic_cast<const CNativeVN_InteractiveObject*>(pContainer->GetEditorObject(iIndex));
    return pNative ? pNative->GetGameObject() : nullptr;
}

// Registers everything the scene is made of, from the editor's containers, the group tree, the
// world and the engine's named boxes. A single entry that is refused does not stop the rest.
void CVorennaSceneBaseGameObjects::CreateSceneObjects()
{
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    // Without the plugin or its plane container the method ends at once, so the world's paths and
    // the named boxes are not registered either.
    if (!pPlugin || !pPlugin->GetPlaneContainer())
        return;
    // The typed pointer and the interactive object are read at the same index of the same
    // container, so the two belong to one entry. Planes, ships and both vehicle kinds follow the
    // same pattern.
    for (int i = 0; i < pPlugin->GetBuildingContainer()->GetCount(); ++i)
        AddBuilding(pPlugin->GetBuildingContainer()->Get(i), VorennaSceneGameObjectOf(pPlugin->GetBuildingContainer(), i));
    for (int i = 0; i < pPlugin->GetPlaneContainer()->GetCount(); ++i)
        AddPlane(pPlugin->GetPlaneContainer()->Get(i), VorennaSceneGameObjectOf(pPlugin->GetPlaneContainer(), i));
    for (int i = 0; i < pPlugin->GetWayPointContainer()->GetCount(); ++i)
        AddWayPoint(pPlugin->GetWayPointContainer()->Get(i));
    for (int i = 0; i < pPlugin->GetSpawnPointContainer()->GetCount(); ++i)
        AddSpawnPoint(pPlugin->GetSpawnPointContainer()->Get(i));
    for (int i = 0; i < pPlugin->GetRacePointContainer()->GetCount(); ++i)
        AddRacePoint(pPlugin->GetRacePointContainer()->Get(i));
    for (int i = 0; i < pPlugin->GetFragObjectContainer()->GetCount(); ++i)
        AddFragObject(pPlugin->GetFragObjectContainer()->Get(i));
    for (int i = 0; i < pPlugin->GetShipContainer()->GetCount(); ++i)
        AddShip(pPlugin->GetShipContainer()->Get(i), VorennaSceneGameObjectOf(pPlugin->GetShipContainer(), i));
    for (int i = 0; i < pPlugin->GetGroundVehicleContainer()->GetCount(); ++i)
        AddGroundVehicle(pPlugin->GetGroundVehicleContainer()->Get(i),
                         VorennaSceneGameObjectOf(pPlugin->GetGroundVehicleContainer(), i));
    for (int i = 0; i < pPlugin->GetAirVehicleContainer()->GetCount(); ++i)
        AddAirVehicle(pPlugin->GetAirVehicleContainer()->Get(i),
                      VorennaSceneGameObjectOf(pPlugin->GetAirVehicleContainer(), i));
    if (CVNIntObjectGroupTree* pTree = pPlugin->GetGroupTree())
        for (int i = 0; i < pTree->GetGroupCount(); ++i)
            AddGroup(pTree->GetGroup(i));
    if (CVorennaWorld* pWorld = GetVorennaWorld())
        for (int i = 0; i < pWorld->GetPathCount(); ++i)
            AddPath(pWorld->GetPath(i));
    for (int i = 0; i < pPlugin->GetAirportContainer()->GetCount(); ++i)
        AddAirport(pPlugin->GetAirportContainer()->Get(i));
    if (CVorennaWorld* pWorld = GetVorennaWorld())
        for (int i = 0; i < pWorld->GetAirportCount(); ++i)
        {
            // The world lists the scene's airports too: those are in already.
            IAirport* pAirport = pWorld->GetAirport(i);
            // Compares the airport itself, not just its name: another airport under a name already
            // taken still goes to AddAirport. A null entry goes there too, so that Register
            // reports it.
            if (!pAirport || m_Airports.Find(pAirport->GetName().GetBuffer()) != pAirport)
                AddAirport(pAirport);
        }
    for (int i = 0; i < pPlugin->GetCameraContainer()->GetCount(); ++i)
    {
        const CNativeOrvex_EditorObject* pEntry = pPlugin->GetCameraContainer()->GetEditorObject(i);
        // Without an editor entry the camera is still registered, under an empty name.
        AddCamera(pPlugin->GetCameraContainer()->Get(i), pEntry ? pEntry->GetName() : OrvexString());
    }
    for (int i = 0; i < pPlugin->GetParticleContainer()->GetCount(); ++i)
    {
        const CNativeOrvex_EditorObject* pEntry = pPlugin->GetParticleContainer()->GetEditorObject(i);
        AddParticleEmitter(pPlugin->GetParticleContainer()->Get(i), pEntry ? pEntry->GetName() : OrvexString());
    }
    if (const OrvexEnginePlugin_cl* pEnginePlugin = GetOrvexEnginePlugin())
        if (const TEditorObjectsContainer<OrvexNamedAabb3d>* pBoxes = pEnginePlugin->GetBoxContainer())
            for (int i = 0; i < pBoxes->GetCount(); ++i)
            {
                const OrvexNamedAabb3d* pEntry = pBoxes->Get(i);
                if (!pEntry)
                {
                    ORVEX_REPORT("CVorennaSceneBaseGameObjects::CreateSceneObjects", "A named box entry without its box is skipped");
                    continue;
                }
                // The scene makes its own box from the two corners and owns that one; the engine's
                // entry is only read.
                CVNAABox* pBox = SceneAllocation::New<CVNAABox>("CVNAABox", pEntry->m_vMin, pEntry->m_vMax);
                if (!pBox)
                    continue;
                pBox->SetName(pEntry->GetName().GetBuffer());
                // A box the collection refused has no other owner, so it is deleted on the spot.
                if (!AddAABox(pBox))
                    delete pBox;
            }
    CreateEntityBoxes();
}

// Makes boxes from placed entities named AABB_0, AABB_1 and so on, up to ENTITY_BOXES - 1. A
// missing number is skipped and does not end the search, so a scene with only AABB_0 and AABB_5
// gets both, provided the limit is above 5.
void CVorennaSceneBaseGameObjects::CreateEntityBoxes()
{
    for (int j = 0; j < ENTITY_BOXES; ++j)
    {
        char szName[24];
        // The buffer has room to spare: the five characters of the prefix, at most eleven for an
        // int and the closing zero need 17 of the 24.
        std::snprintf(szName, sizeof(szName), "AABB_%d", j);
        OrvexVector3f vPosition;
        OrvexVector3f vScaling;
        if (!OrvexSearchEntity(szName, vPosition, vScaling))
            continue;
        // The entity's scaling is taken as the box's full size around its position. At x = 100
        // with a scaling of 40, the box runs from 80 to 120.
        const OrvexVector3f vHalf = vScaling * 0.5f;
        CVNAABox* pBox = SceneAllocation::New<CVNAABox>("CVNAABox", vPosition - vHalf, vPosition + vHalf);
        if (!pBox)
            continue;
        pBox->SetName(szName);
        if (!AddAABox(pBox))
            delete pBox;
    }
}

// Runs after all registrations, because each step is given the scene to look others up in. Called
// earlier, a camera or airport could miss an object that had not been registered yet.
void CVorennaSceneBaseGameObjects::InitSceneObjects()
{
    for (int i = 0; i < m_Cameras.GetCount(); ++i)
        if (CBaseCamera* pCamera = m_Cameras.GetAt(i))
            pCamera->InitFromScene(this);
    // An airport on a ship finds its carrier among the scene's ships.
    for (int i = 0; i < m_Airports.GetCount(); ++i)
        if (IAirport* pAirport = m_Airports.GetAt(i))
            pAirport->AttachToShip(this);
    for (int i = 0; i < m_FragObjects.GetCount(); ++i)
        if (CFragObject* pZone = m_FragObjects.GetAt(i))
            pZone->Validate(this);
    // The scene file's planes are enabled (or not) now that they are named and every object is
    // known: an enabled plane's first enabling links it into the plane list and sets its first
    // state.
    for (int i = 0; i < m_Planes.GetCount(); ++i)
        if (auto* pPlane = dynamic_cast<CBasePlane*>(AsInteractiveObject(m_Planes.GetAt(i))))
            pPlane->ReapplyEnabled();
}

// The kind indexes the table without a test, so it must be from 0 to OBJECT_KINDS - 1; the callers
// pass fixed kinds. An empty list does nothing.
void CVorennaSceneBaseGameObjects::UpdateList(int iKind, float fDt)
{
    CInteractiveObject* pObject = m_apHeads[iKind];
    while (pObject)
    {
        pObject->Update(fDt);
        // The link as it is after the update: an object disabled by its update ends the walk.
        pObject = GetNextObject(pObject);
    }
}

void CVorennaSceneBaseGameObjects::UpdatePlanes(float fDt) { UpdateList(EOT_PLANE, fDt); }

// fFrom and fTo are fractions that choose a slice of the buildings, groups and race points. The
// linked lists are walked in full whatever the slice, so calling this twice in a frame with two
// slices would update planes and vehicles twice.
void CVorennaSceneBaseGameObjects::UpdateObjects(float fDt, float fFrom, float fTo)
{
    SceneAllocation::Trace("update objects");
    UpdatePlanes(fDt);
    for (int iKind : {EOT_SHIP, EOT_VEHICLE, EOT_AIRVEHICLE, EOT_TRAIN, EOT_PARATROOPER})
        UpdateList(iKind, fDt);
    const int iBuildings = m_vBuildingObjects.GetCount();
    // Both ends are rounded down, so neighbouring slices meet without overlap: with 10 buildings,
    // 0.25 to 0.5 covers 2, 3 and 4, and 0.5 to 1 covers 5 to 9. The last test holds the index
    // inside the array if fTo is above 1.
    for (int i = static_cast<int>(iBuildings * fFrom); i < static_cast<int>(iBuildings * fTo) && i < iBuildings; ++i)
        m_vBuildingObjects[i]->Update(fDt);
    const int iGroups = m_Groups.GetCount();
    // The entries are used without a null test because Register lets no null group in; the race
    // points below rely on the same rule.
    for (int i = static_cast<int>(iGroups * fFrom); i < static_cast<int>(iGroups * fTo) && i < iGroups; ++i)
        m_Groups.GetAt(i)->Update(fDt);
    const int iRacePoints = m_RacePoints.GetCount();
    for (int i = static_cast<int>(iRacePoints * fFrom); i < static_cast<int>(iRacePoints * fTo) && i < iRacePoints; ++i)
        static_cast<CWayPoint*>(m_RacePoints.GetAt(i))->Update(fDt);
    // The flak zones come last, after this frame's planes and vehicles have moved.
    UpdateList(EOT_FRAGOBJECT, fDt);
}

// Prepares the detail of planes and vehicles for one screen. It runs once per screen, so an object
// seen on two screens has its detail chosen anew for each.
void CVorennaSceneBaseGameObjects::RenderObjects(int32_t iScreenIndex)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pScreen = pRenderManager ? pRenderManager->GetScreenViewport(iScreenIndex) : nullptr;
    CCamera* pCamera = pScreen ? pScreen->m_pCamera.Get() : nullptr;
    // Counted before the camera test, so the log's number of screens includes those without a
    // camera: 100 screens with 4 of them lacking one means 96 were prepared.
    ++m_iDetailScreens;
    if (!pCamera)
    {
        ++m_iDetailScreensWithoutCamera;
        return;
    }
    const OrvexVector3f vCamera = pCamera->GetGlobalPosition();
    // Every plane chooses its level of detail for the screen's camera; the vehicles of the
    // ship, ground-vehicle and air-vehicle lists switch their detail (trains are not in them).
    for (CBasePlane* pTyped : m_Planes.GetObjects())
        if (auto* pPlane = dynamic_cast<CBasePlane*>(AsInteractiveObject(pTyped)))
            pPlane->UpdateModelForView(pCamera);
    // A vehicle needs only the camera's position for its choice of detail, while a plane above is
    // given the camera itself. The cast passes over an object in these lists that is not a
    // vehicle.
    for (int iKind : {EOT_SHIP, EOT_VEHICLE, EOT_AIRVEHICLE})
        for (CInteractiveObject* pObject = m_apHeads[iKind]; pObject; pObject = GetNextObject(pObject))
            if (CBaseVehicle* pVehicle = dynamic_cast<CBaseVehicle*>(pObject))
                pVehicle->UpdateLodForCamera(vCamera);
}

void CVorennaSceneBaseGameObjects::OnNextFrame(float fDt)
{
    // The layer below is stepped even while the session is paused; the pause test comes after it
    // and holds back only the physics and the objects.
    CVorennaSceneBaseManagers::OnNextFrame(fDt);
    if (IsStartStopped())
        return;
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData && pGlobalData->m_session.m_bPaused)
        return;
    // The physics steps first, so the objects' updates see this frame's physics and not that of
    // the frame before.
    PhysXUpdate(fDt);
    // From 0 to 1 is the whole range, so each frame updates all buildings, groups and race points.
    UpdateObjects(fDt, 0.0f, 1.0f);
    // Drawn after the updates, so the shapes match where the objects are now.
    if (m_bDebugViews)
        DrawDebugViews();
}

// Draws the planes, then the parts of the ships, ground vehicles, buildings and air vehicles in
// the linked lists, then the cameras. It reads positions and is not part of the objects' own
// updates.
void CVorennaSceneBaseGameObjects::DrawDebugViews()
{
    for (CBasePlane* pTyped : m_Planes.GetObjects())
        if (auto* pPlane = dynamic_cast<CBasePlane*>(AsInteractiveObject(pTyped)))
            pPlane->DebugDraw();
    for (int iKind : {EOT_SHIP, EOT_VEHICLE, EOT_BUILDING, EOT_AIRVEHICLE})
        for (CInteractiveObject* pObject = m_apHeads[iKind]; pObject; pObject = GetNextObject(pObject))
            pObject->DebugDrawPhysicalParts();
    // The scene's cameras, and the camera each player's screen shows.
    for (CBaseCamera* pCamera : m_Cameras.GetObjects())
        if (pCamera)
            pCamera->DebugDraw();
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    // The count starts at 1, so viewport 0 is not marked. A missing render manager ends the loop
    // before its first step.
    for (int32_t i = 1; pRenderManager && i < pRenderManager->GetScreenViewportCount(); ++i)
        if (const SScreenViewport* pScreen = pRenderManager->GetScreenViewport(i))
            if (pScreen->m_pCamera)
                CBaseCamera::DebugDrawAt(pScreen->m_pCamera->GetGlobalPosition());
}

void CVorennaSceneBaseGameObjects::Render(int32_t iScreenIndex)
{
    if (IsStartStopped())
        return;
    // The detail is chosen before the layer below renders, so that the drawing uses the models
    // picked for this screen's camera.
    RenderObjects(iScreenIndex);
    CVorennaSceneBaseManagers::Render(iScreenIndex);
}

// Starts where the last call stopped. After 12 boxes m_iBoxesDeleted is 12, and a second call
// finds nothing to do. The collection still holds the old addresses, so its boxes must not be used
// after this.
void CVorennaSceneBaseGameObjects::DeleteBoxes()
{
    // The collection keeps its entries until the scene goes; each box is deleted once.
    for (int i = m_iBoxesDeleted; i < m_AABoxes.GetCount(); ++i)
        delete m_AABoxes.GetAt(i);
    m_iBoxesDeleted = m_AABoxes.GetCount();
    // The two default boxes were registered like the others and went with the loop, so they are
    // only cleared here; a delete of their own would free them twice.
    m_pDefaultBox = nullptr;
    m_pAIBox = nullptr;
}

void CVorennaSceneBaseGameObjects::DeInit()
{
    SceneAllocation::Trace("CVorennaSceneBaseGameObjects::DeInit");
    for (int i = 0; i < m_FragObjects.GetCount(); ++i)
        if (const CFragObject* pZone = m_FragObjects.GetAt(i))
            OrvexRunLog("flak zone %s: %d shells fired", NameOf(pZone),
                        pZone->GetWeapon()->GetShellsFired());
    // The report reads the objects, the master AI and the scrap manager, so it has to be written
    // before the layer below shuts down.
    LogWhatMoved();
    DeleteBoxes();
    CVorennaSceneBaseManagers::DeInit();
}

// Writes the report once per scene. When it was already written before DeInit, the call there does
// nothing, and the log keeps the totals of the earlier moment.
void CVorennaSceneBaseGameObjects::LogWhatMoved()
{
    if (m_bWhatMovedLogged)
        return;
    m_bWhatMovedLogged = true;
    // Each line goes through "%s", so a percent sign in an object's name is printed and not read
    // as a format.
    for (const std::string& sLine : DescribeWhatMoved())
        OrvexRunLog("%s", sLine.c_str());
}

// Builds the end-of-mission report as separate lines without changing the scene. The fixed totals
// come first, then lines for each plane and each AI pilot, then the AI counters, so the number of
// lines grows with the planes.
std::vector<std::string> CVorennaSceneBaseGameObjects::DescribeWhatMoved() const
{
    // Each registered object as the vehicle it is (a collection may hold an object of another
    // class under its typed pointer).
    const auto VehicleOf = [this](const void* pTyped) {
        // Null when the object is not a CBaseVehicle. The loops below skip such an entry, yet it
        // still counts in the "of %d" totals, which come from the collections.
        return dynamic_cast<const CBaseVehicle*>(AsInteractiveObject(pTyped));
    };
    int iModelSwitches = 0;
    int iTurretSwitches = 0;
    const auto CountSwitches = [&](const CBaseVehicle* pVehicle) {
        iModelSwitches += pVehicle->GetModelDetailSwitches();
        iTurretSwitches += pVehicle->GetTurretDetailSwitches();
    };
    // The vehicles of the collection that moved, and how far they went in all; the switches of
    // those RenderObjects prepares.
    const auto Travel = [&](const auto& collection, bool bSwitches, int& iMoved, float& fTravel) {
        for (const auto* pTyped : collection.GetObjects())
            if (const CBaseVehicle* pVehicle = VehicleOf(pTyped))
            {
                // A vehicle counts as moved with any travel above zero. Three vehicles with 0, 120
                // and 30 give 2 moved and 150 in all.
                iMoved += pVehicle->GetTravel() > 0.0f ? 1 : 0;
                fTravel += pVehicle->GetTravel();
                if (bSwitches)
                    CountSwitches(pVehicle);
            }
    };
    int iMovedVehicles = 0;
    float fDriven = 0.0f;
    Travel(m_GroundVehicles, true, iMovedVehicles, fDriven);
    int iMovedTrains = 0;
    float fRun = 0.0f;
    // The trains pass false, because RenderObjects does not switch their detail and there is
    // nothing to count.
    Travel(m_TrainCarrieges, false, iMovedTrains, fRun);
    // Air vehicles add only their detail switches; their travel is in none of the lines.
    for (const CBaseAirVehicle* pTyped : m_AirVehicles.GetObjects())
        if (const CBaseVehicle* pVehicle = VehicleOf(pTyped))
            CountSwitches(pVehicle);
    int iSwayed = 0;
    int iSank = 0;
    float fLargestSway = 0.0f;
    for (const CBaseShip* pTyped : m_Ships.GetObjects())
    {
        const auto* pShip = dynamic_cast<const CBaseShip*>(VehicleOf(pTyped));
        if (!pShip)
            continue;
        // Every ship has its control manager once it has its description.
        const CShipControlManager* pControls = pShip->GetShipControlManager();
        const float fSway = pControls ? pControls->GetLargestSway() : 0.0f;
        // The ships that swayed are counted, but the angle kept is the largest of any ship and not
        // a sum.
        iSwayed += fSway > 0.0f ? 1 : 0;
        fLargestSway = std::max(fLargestSway, fSway);
        // Reads the state at this moment: only ships whose state is SINKING when the report is
        // built are counted.
        iSank += pShip->GetShipState().m_iCurrentState == SSeaVehicleState::SINKING ? 1 : 0;
        CountSwitches(pShip);
    }

    std::vector<std::string> vLines;
    char szText[256];
    std::snprintf(szText, sizeof(szText), "vehicles moved: %d of %d ground vehicles drove %.1f m, %d of %d trains ran %.1f m",
                  iMovedVehicles, m_GroundVehicles.GetCount(), static_cast<double>(fDriven), iMovedTrains,
                  m_TrainCarrieges.GetCount(), static_cast<double>(fRun));
    // The line is copied into a string, so the one buffer can serve for the next. A text longer
    // than the buffer is cut off at 255 characters.
    vLines.emplace_back(szText);
    std::snprintf(szText, sizeof(szText), "ships: %d of %d swayed (up to %.1f degrees), %d sank", iSwayed, m_Ships.GetCount(),
                  static_cast<double>(fLargestSway * GAME_OBJECTS_DEGREES_PER_RADIAN), iSank);
    vLines.emplace_back(szText);
    std::snprintf(szText, sizeof(szText),
                  "vehicle detail: %d screens drawn, %d without a camera, %d model switches, %d turret switches",
                  m_iDetailScreens, m_iDetailScreensWithoutCamera, iModelSwitches, iTurretSwitches);
    vLines.emplace_back(szText);
    // Adds up the tallies of the planes registered now. A plane taken out by RemovePlane no longer
    // counts.
    CBasePlane::SDamageTally damage;
    for (const CBasePlane* pTyped : m_Planes.GetObjects())
        if (const auto* pPlane = dynamic_cast<const CBasePlane*>(AsInteractiveObject(pTyped)))
        {
            const CBasePlane::SDamageTally& tally = pPlane->GetDamageTally();
            damage.m_iHits += tally.m_iHits;
            damage.m_iPartsDestroyed += tally.m_iPartsDestroyed;
            damage.m_iFell += tally.m_iFell;
            damage.m_iCrashed += tally.m_iCrashed;
            damage.m_iRespawned += tally.m_iRespawned;
        }
    std::snprintf(szText, sizeof(szText), "plane damage of %s: %d hits, %d parts destroyed, %d fell, %d crashed, %d respawned",
                  GetName(), damage.m_iHits, damage.m_iPartsDestroyed, damage.m_iFell, damage.m_iCrashed,
                  damage.m_iRespawned);
    vLines.emplace_back(szText);
    // Only planes that have a shape model add to these totals; the others are passed over.
    CPlaneShapeModel_XPW::STally visual;
    for (const CBasePlane* pTyped : m_Planes.GetObjects())
        if (const auto* pPlane = dynamic_cast<const CBasePlane*>(AsInteractiveObject(pTyped)))
            if (const CPlaneShapeModel_XPW* pModel = pPlane->GetShapeModelImpl())
            {
                visual.m_iLevelChanges += pModel->GetTally().m_iLevelChanges;
                visual.m_iPartsTornOff += pModel->GetTally().m_iPartsTornOff;
                visual.m_iPartsRebuilt += pModel->GetTally().m_iPartsRebuilt;
                visual.m_iMuzzleFlashes += pModel->GetTally().m_iMuzzleFlashes;
            }
    std::snprintf(szText, sizeof(szText),
                  "plane visual models of %s: %d level changes, %d parts torn off, %d rebuilt, %d muzzle flashes", GetName(),
                  visual.m_iLevelChanges, visual.m_iPartsTornOff, visual.m_iPartsRebuilt, visual.m_iMuzzleFlashes);
    vLines.emplace_back(szText);
    int iSmoke = 0, iFallen = 0;
    // The control-surface bones and gear legs the detailed models posed, and on how many planes.
    int32_t iAnimatedBones = 0;
    int32_t iAnimatedLegs = 0;
    int32_t iAnimatedPlanes = 0;
    for (const CBasePlane* pTyped : m_Planes.GetObjects())
        if (const auto* pPlane = dynamic_cast<const CBasePlane*>(AsInteractiveObject(pTyped)))
            if (const CPlaneShapeModel_XPW* pModel = pPlane->GetShapeModelImpl())
            {
                iSmoke += pModel->GetTally().m_iSmokeSources;
                iFallen += pModel->GetTally().m_iFallingParts;
                // Set to zero for each plane, so that the test below asks about this plane alone
                // and not about the sum so far.
                int32_t iBones = 0;
                int32_t iLegs = 0;
                pModel->CountAnimatedBones(iBones, iLegs);
                iAnimatedBones += iBones;
                iAnimatedLegs += iLegs;
                // A plane counts once when at least one bone or leg was posed: 6 bones and no legs
                // add 1, none of either adds 0.
                iAnimatedPlanes += iBones + iLegs > 0 ? 1 : 0;
            }
    std::snprintf(szText, sizeof(szText), "plane animation of %s: %d control-surface bones and %d gear legs driven on %d planes",
                  GetName(), iAnimatedBones, iAnimatedLegs, iAnimatedPlanes);
    vLines.emplace_back(szText);
    const CScrapManager* pScrap = GetScrapManager();
    // Null when there is no scrap manager or when it works through another class; the settled and
    // sunk numbers are then printed as 0.
    const auto* pScrapImpl = pScrap ? dynamic_cast<const CScrapManager_XPW*>(pScrap->GetImpl()) : nullptr;
    std::snprintf(szText, sizeof(szText), "plane damage effects: %d smoke sources, %d falling parts (%d settled, %d sank)",
                  iSmoke, iFallen, pScrapImpl ? pScrapImpl->GetSettledTotal() : 0,
                  pScrapImpl ? pScrapImpl->GetSankCount() : 0);
    vLines.emplace_back(szText);
    for (const CBasePlane* pTyped : m_Planes.GetObjects())
        if (const auto* pPlane = dynamic_cast<const CBasePlane*>(AsInteractiveObject(pTyped)))
        {
            // Each plane gets a flight line. The engine line follows only when there is text for
            // it, so a plane takes one or two lines.
            vLines.push_back(pPlane->DescribeFlight());
            const std::string sEngine = pPlane->DescribeEngine();
            if (!sEngine.empty())
                vLines.push_back(sEngine);
        }
    // Each AI plane's pilot: its last order, skill, evasions and turn-backs.
    for (const CBasePlane* pTyped : m_Planes.GetObjects())
        if (auto* pPlane = dynamic_cast<CBasePlane*>(AsInteractiveObject(pTyped)))
            if (const CAIPlaneController* pPilot = pPlane->GetDesc().m_iPlayer == 0 ? GameObjectsAIPilotOf(pPlane) : nullptr)
                vLines.push_back(pPilot->Describe());
    // The steps the AI pilots' actions ran since the mission started.
    vLines.push_back(CAIActionCounter::Describe());
    // How the AI pilots' plane orders were used.
    vLines.push_back(CAIOrderCounter::Describe());
    // How the AI pilots' attacks on objects, ace attacks and bombing orders were used.
    vLines.push_back(CAIAttackOrderCounter::Describe());
    // How their movement orders and evasive manoeuvres were used.
    vLines.push_back(CAIMovementOrderCounter::Describe());
    // The turrets' targets and bursts, then the master AI's collision checks between the planes.
    if (const CMasterAI* pMasterAI = GetMasterAI())
    {
        // The turrets' line needs its own manager inside the master AI. Without a master AI both
        // lines are left out and the group lines still follow.
        if (const CMasterTurretAI* pTurretAI = pMasterAI->GetMasterTurretAI())
            vLines.push_back(pTurretAI->Describe());
        vLines.push_back(pMasterAI->Describe());
    }
    // How the groups' orders were used.
    vLines.push_back(CAIGroupOrderCounter::Describe(m_Groups.GetCount()));
    vLines.push_back(CAIGroupOrderCounter::DescribeOrders());
    return vLines;
}

// Counts what is registered in the collections, not what is in the linked lists, so an object that
// is registered but not linked is included. Groups, paths, cameras, spawn points, race points and
// particle emitters are not named.
std::string CVorennaSceneBaseGameObjects::DescribeObjects() const
{
    char szText[512];
    std::snprintf(szText, sizeof(szText),
                  "objects of %s: %d planes, %d ships, %d ground vehicles, %d air vehicles, %d trains, %d "
                  "paratroopers, %d buildings, %d way points, %d flak zones, %d airports, %d mission-area boxes",
                  GetName(), m_Planes.GetCount(), m_Ships.GetCount(), m_GroundVehicles.GetCount(),
                  m_AirVehicles.GetCount(), m_TrainCarrieges.GetCount(), m_Paratroopers.GetCount(),
                  m_Buildings.GetCount(), m_WayPoints.GetCount(), m_FragObjects.GetCount(), m_Airports.GetCount(),
                  m_AABoxes.GetCount());
    return szText;
}
