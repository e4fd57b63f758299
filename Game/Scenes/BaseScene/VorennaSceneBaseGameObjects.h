// The game-objects layer of the mission scene. It keeps the mission's objects twice: in
// seventeen typed collections by name (every object registered, enabled or not) and in twelve
// lists by kind (the enabled interactive objects, in the order they were enabled). At the
// mission's start it makes the two default mission-area boxes from the terrain, registers
// every object the scene file and the world made, and lets cameras, flak zones, planes and
// airports resolve what they refer to, and the players' planes (the scene's "Player" and the
// second player's) may fly over the whole mission area while the other AI pilots keep to the
// AI's box; each frame, unless the mission is paused, it steps the
// objects kind by kind; before each screen is drawn it hands the screen's camera to the moving
// objects; at the end it deletes the boxes. Main thread only.
//
// A collection holds at most COLLECTION_SIZE objects: a further one is not registered, and the
// run log says so as bad input of the scene file (the collection and the object's name). A scene-file entry that made no object is reported and skipped.
#pragma once

#include "Game/Scenes/BaseScene/VorennaSceneBaseManagers.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CParticleEmitterCached;
class IWeapon;

class CVorennaSceneBaseGameObjects : public CVorennaSceneBaseManagers
{
public:
    // Objects of one class a mission keeps.
    static constexpr int COLLECTION_SIZE = 503;
    // Kinds of interactive objects (EObjectType).
    static constexpr int OBJECT_KINDS = 12;
    // Entities named "AABB_<n>" looked for, n from 0.
    static constexpr int ENTITY_BOXES = 50;
    // How far inside the mission area the AI's area lies, and how much lower its top, m.
    static constexpr float AI_BOX_INSET = 500.0f;
    static constexpr float AI_BOX_LOWER_TOP = 200.0f;

    CVorennaSceneBaseGameObjects(const char* szSceneFileName, int32_t iPlayersCount);
    ~CVorennaSceneBaseGameObjects() override;

    void Init() override;
    void DeInit() override;
    void OnNextFrame(float fDt) override;
    void Render(int32_t iScreenIndex) override;

    // Updates the moving kinds' lists (the planes' first, through UpdatePlanes), then the
    // [from, to) share of the buildings, groups and race points, then the flak zones.
    virtual void UpdateObjects(float fDt, float fFrom, float fTo);
    // Updates the planes' list, in its order.
    virtual void UpdatePlanes(float fDt);
    // Before the screen is drawn: with the camera of the render manager's screen of that index
    // (nothing without one), every ship, ground vehicle and air vehicle in the lists switches
    // its model and turret detail by its distance to it. The screens, and those without a
    // camera, are counted for the run log's line at the mission's end.
    virtual void RenderObjects(int32_t iScreenIndex);
    // The debug views, a developer's switch the game never sets (off at the start): while on,
    // each frame, after the objects' step, every plane draws its view (parts, hit sphere,
    // flight line), every ship, ground vehicle, building and air vehicle its parts' boxes, and
    // every scene camera and the camera of each player's screen its sphere, each for that
    // frame.
    void SetDebugViews(bool bOn) { m_bDebugViews = bOn; }
    bool GetDebugViews() const { return m_bDebugViews; }
    void DrawDebugViews();
    virtual void CreateSceneObjects();
    virtual void InitSceneObjects();

    // IObjectAccess: the lists.
    void LinkObject(CInteractiveObject* pObject) override;
    void UnlinkObject(CInteractiveObject* pObject) override;
    CInteractiveObject* GetFirstObject(int32_t iKind) override;
    CInteractiveObject* GetLastObject(int32_t iKind) override;
    // The object after and before this one in its kind's list (null at the ends or outside).
    CInteractiveObject* GetNextObject(const CInteractiveObject* pObject) const override;
    uint64_t GetListChanges() const override { return m_uListChanges; }
    CInteractiveObject* GetPreviousObject(const CInteractiveObject* pObject) const;

    // Registration. Each object goes into its collection under its name (the interactive
    // object's name; a class the game does not know yet is given with its interactive object).
    // False, reported, when the collection is full or no object is given. The shots of a
    // plane's, ship's and ground vehicle's weapons and turrets go to the bullet factory (its
    // Fire is added to the object's weapon-fired event); a train's carriages reach it through
    // their head, which the mission binds. The hits of planes, ships, ground vehicles and
    // buildings go to the mission sound; a plane's AI pilot keeps to the AI's box.
    bool AddPlane(CBasePlane* pPlane, CInteractiveObject* pObject);
    // Takes a plane the scene was handed out of its planes again (before the plane goes).
    void RemovePlane(CBasePlane* pPlane);
    bool AddShip(CBaseShip* pShip, CInteractiveObject* pObject);
    bool AddGroundVehicle(CBaseGroundVehicle* pVehicle, CInteractiveObject* pObject);
    bool AddAirVehicle(CBaseAirVehicle* pVehicle, CInteractiveObject* pObject);
    bool AddBuilding(CBaseBuilding* pBuilding, CInteractiveObject* pObject);
    bool AddTrainCarriege(CTrainCarriege* pCarriage, CInteractiveObject* pObject);
    bool AddParatrooper(CParatrooper* pParatrooper, CInteractiveObject* pObject);
    bool AddWayPoint(CWayPoint* pPoint);
    bool AddSpawnPoint(CSpawnPoint* pPoint);
    bool AddRacePoint(CRacePoint* pPoint);
    bool AddFragObject(CFragObject* pZone);
    bool AddGroup(IInteractiveObjectsGroup* pGroup);
    bool AddAirport(IAirport* pAirport);
    bool AddPath(CPath3D* pPath);
    bool AddCamera(CBaseCamera* pCamera, const OrvexString& sName);
    bool AddAABox(CVNAABox* pBox);
    bool AddParticleEmitter(CParticleEmitterCached* pEmitter, const OrvexString& sName);
    // The weapon's shots go to the mission's bullet factory (its fired event is bound to the
    // factory's Fire); armed objects call it for each weapon when they are registered.
    void BindWeaponFire(IWeapon* pWeapon);
    // The factory's Fire added to the weapon-fired event of a plane or vehicle (the object as
    // it is, whatever typed pointer it was registered with); other objects have none.
    void BindShotsOf(CInteractiveObject* pObject);
    // The hit event of a plane bound to the mission sound's OnPlaneHit, that of a ship, ground
    // vehicle or building to its OnObjectHit; other objects have none.
    void BindHitsOf(CInteractiveObject* pObject);

    CVNAABox* GetDefaultBox() const { return m_pDefaultBox; }
    CVNAABox* GetAIBox() const { return m_pAIBox; }

    // "objects of <scene>: N planes, N ships, ..." as the run log says it at the mission's start.
    std::string DescribeObjects() const;
    // What moved, as the run log says it at the mission's end: the distances the ground
    // vehicles and the trains covered ("vehicles moved: ..."), the ships that swayed or sank
    // ("ships: ..."), and the screens and detail switches of RenderObjects ("vehicle detail: ...").
    std::vector<std::string> DescribeWhatMoved() const;
    // Writes those lines into the run log, once: DeInit does, unless a subclass did before it
    // deleted objects of its own (the mission's trains).
    void LogWhatMoved();

protected:
    CObjectColection<CBasePlane> m_Planes{COLLECTION_SIZE};
    CObjectColection<CWayPoint> m_WayPoints{COLLECTION_SIZE};
    CObjectColection<CSpawnPoint> m_SpawnPoints{COLLECTION_SIZE};
    CObjectColection<CRacePoint> m_RacePoints{COLLECTION_SIZE};
    CObjectColection<CFragObject> m_FragObjects{COLLECTION_SIZE};
    CObjectColection<CBaseShip> m_Ships{COLLECTION_SIZE};
    CObjectColection<CBaseGroundVehicle> m_GroundVehicles{COLLECTION_SIZE};
    CObjectColection<CBaseAirVehicle> m_AirVehicles{COLLECTION_SIZE};
    CObjectColection<CBaseBuilding> m_Buildings{COLLECTION_SIZE};
    CObjectColection<IInteractiveObjectsGroup> m_Groups{COLLECTION_SIZE};
    CObjectColection<IAirport> m_Airports{COLLECTION_SIZE};
    CObjectColection<CPath3D> m_Paths{COLLECTION_SIZE};
    CObjectColection<CBaseCamera> m_Cameras{COLLECTION_SIZE};
    CObjectColection<CTrainCarriege> m_TrainCarrieges{COLLECTION_SIZE};
    CObjectColection<CParatrooper> m_Paratroopers{COLLECTION_SIZE};
    CObjectColection<CVNAABox> m_AABoxes{COLLECTION_SIZE};
    CObjectColection<CParticleEmitterCached> m_ParticleEmitters{COLLECTION_SIZE};

    // The interactive object registered with a typed pointer of a class the game does not know
    // yet (planes, ships, vehicles, buildings, carriages, paratroopers); null for others.
    CInteractiveObject* AsInteractiveObject(const void* pTyped) const
    {
        const auto it = m_AsObject.find(pTyped);
        return it != m_AsObject.end() ? it->second : nullptr;
    }

    // The buildings as interactive objects, in the building collection's order.
    CVectorSimple<CInteractiveObject*> m_vBuildingObjects{COLLECTION_SIZE, 1.5f};

private:
    template <class T>
    bool Register(CObjectColection<T>& collection, T* pObject, const char* szName, const char* szCollection);
    void CreateDefaultBoxes();
    // A plane whose AI pilot keeps to the AI's box gets the default box instead.
    void GiveDefaultBox(CInteractiveObject* pPlane);
    void CreateEntityBoxes();
    void DeleteBoxes();
    void UpdateList(int iKind, float fDt);

    CInteractiveObject* m_apHeads[OBJECT_KINDS] = {};
    bool m_bDebugViews = false;
    CInteractiveObject* m_apTails[OBJECT_KINDS] = {};
    uint64_t m_uListChanges = 1; // GetListChanges
    // The number the layer's objects carry as their lists' owner; no two layers share one.
    const uint64_t m_uListOwner;
    CVNAABox* m_pDefaultBox = nullptr; // in the box collection, which owns every box
    CVNAABox* m_pAIBox = nullptr;
    std::unordered_map<const void*, CInteractiveObject*> m_AsObject;
    int m_iBoxesDeleted = 0; // boxes of the collection already deleted
    // Screens whose objects were prepared, and those of them without a camera (nothing switched
    // its detail); the run log says both at the mission's end.
    int m_iDetailScreens = 0;
    int m_iDetailScreensWithoutCamera = 0;
    bool m_bWhatMovedLogged = false;
};
