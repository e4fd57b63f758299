// The mission scene's view of its objects. Interactive objects that are enabled are linked,
// in the order they were enabled, into one list per kind (EObjectType, 0 to 11); every object
// the mission registered is also in the typed collection of its class, found by its name (the
// first registered under a name wins) or iterated in registration order, whether it is
// enabled or not. Scripts, the AI, the HUD and the hit tests find objects through it; game
// objects reach it through the mission's global access (GlobalAccess.h). The mission scene
// implements it; every lookup that finds nothing returns null, and so does every player
// operation for a player index other than 0 and 1 or a player that does not exist.
#pragma once

#include "OrvexEngine/Interface/Useful/ObjectColection.h"

#include <cstdint>

class CBaseAirVehicle;
class CBaseBuilding;
class CBaseCamera;
class CBaseGroundVehicle;
class CBasePlane;
class CBaseShip;
class CFragObject;
class CInteractiveObject;
class CParatrooper;
class CPath3D;
class CPlayer;
class CRacePoint;
class CSpawnPoint;
class CTrainCarriege;
class CVNAABox;
class CWayPoint;
class IAirport;
class IInteractiveObjectsGroup;

class IObjectAccess
{
public:
    // Appends the object to the list of its kind.
    virtual void LinkObject(CInteractiveObject* pObject) = 0;
    // Takes the object out of its kind's list and clears its links.
    virtual void UnlinkObject(CInteractiveObject* pObject) = 0;
    // Deleting through this view deletes the whole scene.
    virtual ~IObjectAccess() = default;
    // Head and tail of a kind's list (kinds outside 0 .. 11 have none).
    virtual CInteractiveObject* GetFirstObject(int32_t /*iKind*/) { return nullptr; }
    virtual CInteractiveObject* GetLastObject(int32_t /*iKind*/) { return nullptr; }
    // The object after this one in its kind's list (null at the end).
    virtual CInteractiveObject* GetNextObject(const CInteractiveObject* /*pObject*/) const { return nullptr; }
    // A count raised at every change of any kind's list (an object linked or unlinked), for
    // those who keep a copy of the lists; 0 from an access that does not count its changes,
    // whose lists must be walked every time.
    virtual uint64_t GetListChanges() const { return 0; }
    // The player's plane, else the object a script switched the player to.
    virtual CInteractiveObject* GetPlayerObject(int32_t /*iPlayer*/) { return nullptr; }
    virtual CPlayer* GetPlayer(int32_t /*iPlayer*/) { return nullptr; }
    // The player's terrain-assist switch (scripts turn it off); false without that player.
    virtual bool IsPlayerTerrainAssistOn(int32_t /*iPlayer*/) { return false; }
    // The object highlighted as the player's automatic target.
    virtual CInteractiveObject* GetPlayerTarget(int32_t /*iPlayer*/) { return nullptr; }
    // The first of plane, way point, spawn point, race point, flak zone, ship, ground vehicle,
    // air vehicle, building, train carriage and paratrooper of that name.
    virtual CInteractiveObject* GetInteractiveObject(const char* /*szName*/) { return nullptr; }
    virtual IInteractiveObjectsGroup* GetGroup(const char* /*szName*/) { return nullptr; }
    // The group "Wingmen".
    virtual IInteractiveObjectsGroup* GetWingmenGroup() { return nullptr; }
    virtual CBasePlane* GetPlane(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CBasePlane>* GetPlanes() { return nullptr; }
    virtual CBaseShip* GetShip(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CBaseShip>* GetShips() { return nullptr; }
    virtual CBaseGroundVehicle* GetGroundVehicle(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CBaseGroundVehicle>* GetGroundVehicles() { return nullptr; }
    virtual CBaseAirVehicle* GetAirVehicle(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CBaseAirVehicle>* GetAirVehicles() { return nullptr; }
    virtual CObjectColection<CTrainCarriege>* GetTrainCarrieges() { return nullptr; }
    virtual CBaseBuilding* GetBuilding(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CBaseBuilding>* GetBuildings() { return nullptr; }
    virtual CPath3D* GetPath(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CPath3D>* GetPaths() { return nullptr; }
    virtual IAirport* GetAirport(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<IAirport>* GetAirports() { return nullptr; }
    virtual CWayPoint* GetWayPoint(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CWayPoint>* GetWayPoints() { return nullptr; }
    virtual CSpawnPoint* GetSpawnPoint(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CSpawnPoint>* GetSpawnPoints() { return nullptr; }
    virtual CRacePoint* GetRacePoint(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CRacePoint>* GetRacePoints() { return nullptr; }
    virtual CFragObject* GetFragObject(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CFragObject>* GetFragObjects() { return nullptr; }
    virtual CBaseCamera* GetCamera(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CBaseCamera>* GetCameras() { return nullptr; }
    virtual CParatrooper* GetParatrooper(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CParatrooper>* GetParatroopers() { return nullptr; }
    virtual CVNAABox* GetAABox(const char* /*szName*/) { return nullptr; }
    virtual CObjectColection<CVNAABox>* GetAABoxes() { return nullptr; }
};
