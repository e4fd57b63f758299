// A tank or other ground vehicle: a vehicle that stands, follows paths, can be handed to the
// physics simulation (pushed as a rigid body until it touches the ground or a static object),
// dies and burns. It publishes its state (SGroundVehicleState) through its state event; its
// control manager follows it. States: 0 standing, 1 following a path, 2 following a vehicle
// path, 3 simulated, 4 dying, 5 stopped for good, 6 not started.
//
// Its body is a convex hull of its record's model, of group 128 (4096 while simulated).
// Weapons come from the record's type letters; it carries its bomb, torpedo and rocket racks
// itself (IHeavyWeaponOwner). Main thread only.
#pragma once

#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Vehicles/VehicleStates.h"
#include "Game/Objects/Weapons/HeavyWeaponOwner.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CGroundVehicleControlManager;
class CPhysXInteractiveCollisionalObject;
struct SBaseVehicleConfig_;

class CBaseGroundVehicle : public CBaseVehicle, public IHeavyWeaponOwner
{
public:
    static constexpr int BODY_GROUP = 128;
    static constexpr int SIMULATION_GROUP = 4096;
    static constexpr int NORMAL_MASK = 0x40040;
    static constexpr int SIMULATION_MASK = 478;
    // Contacts of these groups end a simulation.
    static constexpr int GROUND_GROUPS = 0xE;
    // Collisional objects of this group stay when the vehicle dies.
    static constexpr int KEPT_GROUP = 0x40000;
    // The player number whose vehicles get the body flag.
    static constexpr int FLAGGED_PLAYER = 5;
    // Its fire is a big explosion whose debris is of this type, with no pieces.
    static constexpr const char* DEBRIS_TYPE = "EPT_BIGGERPARTICLES";
    static constexpr int DEBRIS_PIECES = 0;

    explicit CBaseGroundVehicle(int iVehicleType);
    ~CBaseGroundVehicle() override;

    int GetVehicleType() const { return m_iVehicleType; }
    // Changes only when (current != 5 or s = 3) and (s != current or s = 1); then previous =
    // current, current = s and the state event fires.
    void SetVehicleState(int iState);
    const SGroundVehicleState& GetVehicleState() const { return m_State; }
    TVehicleStateEvent<SGroundVehicleState>& GetStateEvent() { return m_StateEvent; }
    TFunctorSingleOneArg<const CInteractiveObject::SIOHitInfo&>& GetBulletHitEvent() { return m_BulletHitEvent; }
    CVectorSimple<IWeapon*>& GetWeapons() { return m_Weapons; }
    CGroundVehicleControlManager* GetGroundControlManager() const { return m_pManager; }
    CPhysXInteractiveCollisionalObject* GetBody() const { return m_pBody; }

    void OnEnable() override { CBaseVehicle::OnEnable(); }
    void OnDisable() override { CBaseVehicle::OnDisable(); }
    // False empties the entity's collisional set; true adds the body to an empty set.
    void OnEnabledChanged(bool bEnabled) override;
    // The vehicle's damage; while simulated, the first contact with the ground or a static
    // object stops it for good.
    void OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision) override;
    // Nothing while disabled; otherwise the damage, then the bullet-hit event.
    void OnBulletHit(IBullet* pBullet, int iPartIndex) override;
    void OnWeaponFired(IWeapon* pWeapon) override { CBaseVehicle::OnWeaponFired(pWeapon); }
    // The base reaction; unless dying or stopped: the collisional objects (but explosions')
    // leave, and the vehicle starts dying.
    void OnDestroyed(CInteractiveObject* pObject) override;
    void CreateComponents() override;

    // As the carrier of its racks: the mounts are given in the vehicle's own frame, and it
    // releases at no speed (it has no flight parameters that would give one).
    CEntity3D* GetReleaseEntity() override { return this; }
    float GetPresentSpeed() const override { return 0.0f; }
    float GetSpeedLimit() const override { return 0.0f; }

    // The kind of weapon a record's type name gives: a gun is made as a machine gun, an
    // unknown letter is reported and gives a machine gun.
    static EWeaponType WeaponKindOf(const char* szType);
    // The record of the vehicle's type.
    const SBaseVehicleConfig_* GetRecord() const;

private:
    // Body group and mask by the state, then the collisional set by it.
    void OnStateChanged(const SGroundVehicleState& state);
    void CreateWeapons(const SBaseVehicleConfig_& record);
    void CreateEffects(const SBaseVehicleConfig_& record);

    int m_iVehicleType;
    CVectorSimple<IWeapon*> m_Weapons{5, 1.5f};
    SGroundVehicleState m_State;
    TVehicleStateEvent<SGroundVehicleState> m_StateEvent{5};
    CPhysXInteractiveCollisionalObject* m_pBody = nullptr; // owned
    int m_iNormalMask = 0;
    int m_iSimulationMask = 0;
    TFunctorSingleOneArg<const CInteractiveObject::SIOHitInfo&> m_BulletHitEvent;
    CGroundVehicleControlManager* m_pManager = nullptr; // owned (also the control extension's)
    CVehiclePhysicSimulation* m_pSimulation = nullptr;  // owned
};
