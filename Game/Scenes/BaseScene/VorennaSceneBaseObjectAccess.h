// The object-access layer of the mission scene: the lookups of IObjectAccess over the typed
// collections of the game-objects layer, and the players' objects. A name is looked up in the
// collection's table (the first object registered under it); the empty name finds the first
// object registered without a name. Main thread only.
#pragma once

#include "Game/Scenes/BaseScene/VorennaSceneBasePlayers.h"

class CVorennaSceneBaseObjectAccess : public CVorennaSceneBasePlayers
{
public:
    using CVorennaSceneBasePlayers::CVorennaSceneBasePlayers;

    // Player indices outside 0 and 1 are reported and answer null, as a missing player does.
    CInteractiveObject* GetPlayerObject(int32_t iPlayer) override;
    CPlayer* GetPlayer(int32_t iPlayer) override;
    bool IsPlayerTerrainAssistOn(int32_t iPlayer) override;
    CInteractiveObject* GetPlayerTarget(int32_t iPlayer) override;
    CInteractiveObject* GetInteractiveObject(const char* szName) override;
    IInteractiveObjectsGroup* GetGroup(const char* szName) override { return m_Groups.Find(szName); }
    IInteractiveObjectsGroup* GetWingmenGroup() override { return m_Groups.Find("Wingmen"); }
    CBasePlane* GetPlane(const char* szName) override { return m_Planes.Find(szName); }
    CObjectColection<CBasePlane>* GetPlanes() override { return &m_Planes; }
    CBaseShip* GetShip(const char* szName) override { return m_Ships.Find(szName); }
    CObjectColection<CBaseShip>* GetShips() override { return &m_Ships; }
    CBaseGroundVehicle* GetGroundVehicle(const char* szName) override { return m_GroundVehicles.Find(szName); }
    CObjectColection<CBaseGroundVehicle>* GetGroundVehicles() override { return &m_GroundVehicles; }
    CBaseAirVehicle* GetAirVehicle(const char* szName) override { return m_AirVehicles.Find(szName); }
    CObjectColection<CBaseAirVehicle>* GetAirVehicles() override { return &m_AirVehicles; }
    CObjectColection<CTrainCarriege>* GetTrainCarrieges() override { return &m_TrainCarrieges; }
    CBaseBuilding* GetBuilding(const char* szName) override { return m_Buildings.Find(szName); }
    CObjectColection<CBaseBuilding>* GetBuildings() override { return &m_Buildings; }
    CPath3D* GetPath(const char* szName) override { return m_Paths.Find(szName); }
    CObjectColection<CPath3D>* GetPaths() override { return &m_Paths; }
    IAirport* GetAirport(const char* szName) override { return m_Airports.Find(szName); }
    CObjectColection<IAirport>* GetAirports() override { return &m_Airports; }
    CWayPoint* GetWayPoint(const char* szName) override { return m_WayPoints.Find(szName); }
    CObjectColection<CWayPoint>* GetWayPoints() override { return &m_WayPoints; }
    CSpawnPoint* GetSpawnPoint(const char* szName) override { return m_SpawnPoints.Find(szName); }
    CObjectColection<CSpawnPoint>* GetSpawnPoints() override { return &m_SpawnPoints; }
    CRacePoint* GetRacePoint(const char* szName) override { return m_RacePoints.Find(szName); }
    CObjectColection<CRacePoint>* GetRacePoints() override { return &m_RacePoints; }
    CFragObject* GetFragObject(const char* szName) override { return m_FragObjects.Find(szName); }
    CObjectColection<CFragObject>* GetFragObjects() override { return &m_FragObjects; }
    CBaseCamera* GetCamera(const char* szName) override { return m_Cameras.Find(szName); }
    CObjectColection<CBaseCamera>* GetCameras() override { return &m_Cameras; }
    CParatrooper* GetParatrooper(const char* szName) override { return m_Paratroopers.Find(szName); }
    CObjectColection<CParatrooper>* GetParatroopers() override { return &m_Paratroopers; }
    CVNAABox* GetAABox(const char* szName) override { return m_AABoxes.Find(szName); }
    CObjectColection<CVNAABox>* GetAABoxes() override { return &m_AABoxes; }

    // The carriage of that name: a registered one, else one held by a registered train.
    virtual CTrainCarriege* GetTrainCarriege(const char* szName);
    virtual CParticleEmitterCached* GetParticleEmitter(const char* szName) { return m_ParticleEmitters.Find(szName); }

private:
    static bool IsPlayerIndex(int32_t iPlayer, const char* szMethod);
};
