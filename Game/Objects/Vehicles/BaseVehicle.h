// The base of every moving game object that is not a plane or a paratrooper: ground vehicles,
// train carriages, ships and air vehicles. It is an interactive object with all six
// extensions (shape, sound, control, explosion, turrets, physics body), one damageable part,
// a scale handed over by whoever places it, a low-detail distance scaled by the display
// quality, and an event gathering the shots of all its weapons. The bullets' hit tests meet it
// as the mesh its shape model shows.
//
// A vehicle is complete once its description is set: SetDescription copies it and calls
// CreateComponents, where each kind builds its models, control manager, bodies and weapons
// from its record, then scales the detail distance and enables or disables the vehicle. Each
// frame the mission updates it (base, control, shape, sound, explosion, turrets, in that
// order) and, per screen, switches its detail by the camera's distance. Network clients leave
// all damage to the host. Main thread only.
#pragma once

#include "Game/Objects/Explosions/ExplosionModel.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/ObjectWithControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithExplosion/ObjectWithExplosion.h"
#include "Game/Objects/ObjectExtension/ObjectWithPhysicSimulation/ObjectWithPhysicSimulation.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ObjectWithShape.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/ObjectWithSound.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/SoundModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithTurrets/ObjectWithTurrets.h"
#include "Game/Objects/Vehicles/BaseVehicleTurretsSetup.h"
#include "Game/Objects/Weapons/WeaponOwner.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"

class IPhysicSimulationObject;
class IWeapon;

// What the physics extension of a vehicle drives: the simulation interface of its body.
class CVehiclePhysicSimulation
{
public:
    explicit CVehiclePhysicSimulation(IPhysicSimulationObject* pBody) : m_pBody(pBody) {}
    void StartSimulation(const SPhysicSimulationDesc& desc);
    void StopSimulation();
    OrvexVector3f GetSimulatedPosition();
    OrvexMatrix3x3 GetSimulatedRotation();
    IPhysicSimulationObject* GetBody() const { return m_pBody; }

private:
    IPhysicSimulationObject* m_pBody; // not owned: the vehicle's body
};

class CBaseVehicle : public CInteractiveObject,
                     public TObjectWithShape<CInteractiveObject, CShapeModel>,
                     public TObjectWithSound<CInteractiveObject, CSoundModel>,
                     public TObjectWithControl<CInteractiveObject, IObjectControl>,
                     public CObjectWithExplosion<CInteractiveObject, CExplosionModel>,
                     public TObjectWithTurrets<CBaseVehicle, CBaseVehicleTurretsSetup>,
                     public TObjectWithPhysicSimulation<CInteractiveObject, CVehiclePhysicSimulation>,
                     public IHitTestShape
{
public:
    using CShapeExtension = TObjectWithShape<CInteractiveObject, CShapeModel>;
    using CSoundExtension = TObjectWithSound<CInteractiveObject, CSoundModel>;
    using CControlExtension = TObjectWithControl<CInteractiveObject, IObjectControl>;
    using CExplosionExtension = CObjectWithExplosion<CInteractiveObject, CExplosionModel>;
    using CTurretsExtension = TObjectWithTurrets<CBaseVehicle, CBaseVehicleTurretsSetup>;
    using CPhysicsExtension = TObjectWithPhysicSimulation<CInteractiveObject, CVehiclePhysicSimulation>;

    // Level 0 halves the detail distance, level 2 doubles it.
    static constexpr int QUALITY_LOW = 0;
    static constexpr int QUALITY_HIGH = 2;
    // Bullets of this type never damage a vehicle.
    static constexpr int HARMLESS_BULLET_TYPE = 5;

    // No component yet.
    CBaseVehicle();
    // Leaves its destroyed event and deletes the turret set (the kinds delete the rest).
    ~CBaseVehicle() override;

    // Copies the description (the kind and type index stay the vehicle's own), builds the
    // components, scales the detail distance, then enables or disables the vehicle.
    void SetDescription(const SInteractiveObjectDesc& desc) override;
    // The base enabling, then the shape shown, the turrets shown, enabled and allowed to
    // shoot, and the fire enabled; disabling switches the same off.
    void OnEnable() override;
    void OnDisable() override;
    // Stores the flag; the turret set follows it (the vehicle stays enabled).
    void SetArmed(bool bArmed) override;
    // Only while not dead; the turrets get the resulting flag either way.
    void SetImmortal(bool bImmortal) override;
    SPhysicalState& GetPhysicalState() override { return m_Parts; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_Parts; }
    // Collision damage only on the host.
    void OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision) override;
    // Bullet damage only on the host and never from a bullet of type 5.
    void OnBulletHit(IBullet* pBullet, int iPartIndex) override;
    // Base, control, shape, sound, explosion, then the turrets while enabled. The distance the
    // vehicle moved in it is added to its travel (from its second update on: the first may
    // place it).
    void Update(float fDeltaTime) override;

    // Fires the weapon-fired event.
    virtual void OnWeaponFired(IWeapon* pWeapon);
    // The turrets marked destroyed, then the vehicle's explosion; the kinds add their own.
    virtual void OnDestroyed(CInteractiveObject* pObject);
    // Scales the detail distance by the display quality.
    virtual void ApplyLodQuality();
    // The base creates the turret set and follows the vehicle's destroyed event.
    virtual void CreateComponents();
    virtual TFunctorArrayOneArg<IWeapon*>& GetWeaponFiredEvent() { return m_WeaponFiredEvent; }
    // While enabled: the low-detail mesh from the detail distance on (unless the wreck is
    // shown or there is no low-detail mesh), the turrets' low detail from the turret distance
    // on. The mission calls it before each screen is drawn, with that screen's camera. Each
    // change of the mesh shown, and of each turret's detail, is counted.
    virtual void UpdateLodForCamera(const OrvexVector3f& vCameraPosition);
    virtual void SetVehicleScale(const OrvexVector3f& vScale) { m_vScale = vScale; }
    virtual const OrvexVector3f& GetVehicleScale() const { return m_vScale; }

    // What the bullets' hit tests meet: the box of the mesh its shape model shows.
    bool GetShapeBounds(OrvexVector3f& vMin, OrvexVector3f& vMax) const override
    {
        return CShapeExtension::m_pModel && CShapeExtension::m_pModel->GetShownMeshBounds(vMin, vMax);
    }

    IObjectControl* GetControlManager() { return CControlExtension::GetModel(); }
    CShapeModel* GetShapeModel() { return CShapeExtension::GetModel(); }
    CSoundModel* GetSoundModel() { return CSoundExtension::GetModel(); }
    CExplosionModel* GetExplosionModel() { return CExplosionExtension::GetModel(); }
    CBaseVehicleTurretsSetup* GetTurrets() { return CTurretsExtension::GetModel(); }
    float GetLodDistance() const { return m_fLodDistance; }
    // What the run log says at the mission's end: m moved in the vehicle's updates, and the
    // detail switches UpdateLodForCamera made (of its mesh, and of its turrets one by one).
    float GetTravel() const { return m_fTravel; }
    int GetModelDetailSwitches() const { return m_iModelDetailSwitches; }
    int GetTurretDetailSwitches() const { return m_iTurretDetailSwitches; }

    // The display quality level ("lod" of Config.xml), 1 without a configuration.
    static int GetDisplayQualityLevel();
    // The distance at the quality level: halved at 0, doubled at 2, kept at any other.
    static float LodDistanceForQuality(float fDistance, int iLevel);

protected:
    // Deletes the shape, sound and explosion models a vehicle kind made for itself (from its
    // destructor, while the vehicle is still whole) and forgets them.
    void DeleteOwnModels();
    // The single part: the description's maximum hit points and the box (w kept).
    void AddVehiclePart(const OrvexVector3f& vBoxMin, const OrvexVector3f& vBoxMax);
    // The kind and record index the models read from the description.
    void SetKindAndType(int32_t eObjectType, int32_t iTypeIndex);

    TFunctorArrayOneArg<IWeapon*> m_WeaponFiredEvent{5};
    float m_fLodDistance = 0.0f;
    SPhysicalState m_Parts;
    OrvexVector3f m_vScale{0.0f, 0.0f, 0.0f};

private:
    int32_t m_eOwnKind = -1;
    int32_t m_iOwnTypeIndex = 0;
    bool m_bFollowsDestroyed = false;
    float m_fTravel = 0.0f; // m
    bool m_bUpdated = false;
    int m_iModelDetailSwitches = 0;
    int m_iTurretDetailSwitches = 0;
};
