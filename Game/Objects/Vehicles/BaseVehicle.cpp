/*
 * Holds what air and ground vehicles share: setup from a description, switching on and off, damage
 * on the host, the update of the attached models and the choice of detail by distance.
 * SetDescription is the entry point and calls the virtual CreateComponents, where a derived class
 * adds its body and models on top of the turret set made here. After that, Update moves the
 * control, shape, sound, explosion and turret extensions in a fixed order, while the destroyed
 * event leads to OnDestroyed. Derived destructors have to call DeleteOwnModels, as the destructor
 * here deletes only the turret set.
 */
#include "Game/Objects/Vehicles/BaseVehicle.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Explosions/ExplosionModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/SoundModel.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"

void CVehiclePhysicSimulation::StartSimulation(const SPhysicSimulationDesc& desc)
{
    SPhysicSimulationParams params;
    params.m_vVelocity = desc.m_vLinearVelocity;
    params.m_vAngularVelocity = desc.m_vAngularVelocity;
    params.m_fMass = desc.m_fMass;
    // The further parameters are told apart only by position, so this order has to stay as the
    // body expects it.
    params.m_afFurther[0] = desc.m_fFactor;
    params.m_afFurther[1] = desc.m_fUnset;
    params.m_afFurther[2] = desc.m_fFirstCoefficient;
    params.m_afFurther[3] = desc.m_fSecondCoefficient;
    m_pBody->StartPhysicSimulation(params);
}

void CVehiclePhysicSimulation::StopSimulation() { m_pBody->StopPhysicSimulation(); }
// Position and rotation are read straight from the body; no copy is kept here.
OrvexVector3f CVehiclePhysicSimulation::GetSimulatedPosition() { return m_pBody->GetPosition(); }
OrvexMatrix3x3 CVehiclePhysicSimulation::GetSimulatedRotation() { return m_pBody->GetRotationMatrix(); }

CBaseVehicle::CBaseVehicle()
    : CShapeExtension(this), CSoundExtension(this), CControlExtension(this), CExplosionExtension(this),
      CTurretsExtension(this), CPhysicsExtension(this)
{
    m_vScale.w = 1.0f;
}

// The destroyed event is left only if CreateComponents joined it, so an object that never got a
// description has nothing to remove.
CBaseVehicle::~CBaseVehicle()
{
    if (m_bFollowsDestroyed)
        GetDestroyedEvent().Remove(this, &CBaseVehicle::OnDestroyed);
    delete CTurretsExtension::GetModel();
    CTurretsExtension::SetModel(nullptr);
}

// Meant for derived destructors, while the vehicle the models were given is still whole. A missing
// model is harmless, since deleting null does nothing, and the cleared pointers make a second call
// harmless too.
void CBaseVehicle::DeleteOwnModels()
{
    delete CShapeExtension::GetModel();
    CShapeExtension::SetModel(nullptr);
    delete CSoundExtension::GetModel();
    CSoundExtension::SetModel(nullptr);
    delete CExplosionExtension::GetModel();
    CExplosionExtension::SetModel(nullptr);
}

// The pair is stored twice: the description can be replaced later, and the own copy is what
// SetDescription restores it from.
void CBaseVehicle::SetKindAndType(int32_t eObjectType, int32_t iTypeIndex)
{
    m_eOwnKind = eObjectType;
    m_iOwnTypeIndex = iTypeIndex;
    m_Desc.m_eObjectType = eObjectType;
    m_Desc.m_iTypeIndex = iTypeIndex;
}

void CBaseVehicle::SetDescription(const SInteractiveObjectDesc& desc)
{
    CInteractiveObject::SetDescription(desc);
    // The class decides its kind and type, not the incoming description; a negative kind means
    // none was set and leaves the description as it came.
    if (m_eOwnKind >= 0)
    {
        m_Desc.m_eObjectType = m_eOwnKind;
        m_Desc.m_iTypeIndex = m_iOwnTypeIndex;
    }
    // The order matters: the components set the detail distance that the quality then scales, and
    // enabling or disabling acts on models that must already exist.
    CreateComponents();
    ApplyLodQuality();
    if (m_Desc.m_bEnabled)
        OnEnable();
    else
        OnDisable();
}

int CBaseVehicle::GetDisplayQualityLevel()
{
    const CConfigData* pConfig = GetConfigData();
    return pConfig && pConfig->IsInitialized() ? pConfig->GetQualityLevel() : 1;
}

// A distance of 400 becomes 200 at low quality and 800 at high; any other level keeps 400.
float CBaseVehicle::LodDistanceForQuality(float fDistance, int iLevel)
{
    if (iLevel == QUALITY_LOW)
        return fDistance * 0.5f;
    if (iLevel == QUALITY_HIGH)
        return fDistance * 2.0f;
    return fDistance;
}

// Scales the member in place, so it must follow a fresh distance from CreateComponents: run twice
// at low quality, 400 would shrink to 200 and then to 100.
void CBaseVehicle::ApplyLodQuality() { m_fLodDistance = LodDistanceForQuality(m_fLodDistance, GetDisplayQualityLevel()); }

// Both steps are guarded, so a repeated call neither leaks a turret set nor subscribes twice,
// which would run OnDestroyed twice for one destruction.
void CBaseVehicle::CreateComponents()
{
    if (!CTurretsExtension::GetModel())
        CTurretsExtension::SetModel(new CBaseVehicleTurretsSetup(this));
    if (!m_bFollowsDestroyed)
    {
        // OnDestroyed is virtual, so a call through this member pointer reaches the derived
        // class's version; derived classes need no subscription of their own.
        GetDestroyedEvent().Add(this, &CBaseVehicle::OnDestroyed);
        m_bFollowsDestroyed = true;
    }
}

void CBaseVehicle::OnEnable()
{
    CInteractiveObject::OnEnable();
    if (CShapeModel* pShape = GetShapeModel())
        pShape->SetActive(true);
    if (CBaseVehicleTurretsSetup* pTurrets = GetTurrets())
    {
        pTurrets->SetTurretsEntityActive(true);
        pTurrets->SetEnabled(true);
        pTurrets->SetTurretsShootingEnabled(true);
    }
    SetExplosionActive(true);
}

void CBaseVehicle::OnDisable()
{
    CInteractiveObject::OnDisable();
    if (CShapeModel* pShape = GetShapeModel())
        pShape->SetActive(false);
    if (CBaseVehicleTurretsSetup* pTurrets = GetTurrets())
    {
        pTurrets->SetTurretsEntityActive(false);
        pTurrets->SetEnabled(false);
        pTurrets->SetTurretsShootingEnabled(false);
    }
    SetExplosionActive(false);
}

void CBaseVehicle::SetArmed(bool bArmed)
{
    m_Desc.m_bArmed = bArmed;
    // Only the enabled switch turns; the turrets stay active as entities, and Update keeps placing
    // them while the set is off.
    if (CBaseVehicleTurretsSetup* pTurrets = GetTurrets())
        pTurrets->SetEnabled(bArmed);
}

void CBaseVehicle::SetImmortal(bool bImmortal)
{
    CInteractiveObject::SetImmortal(bImmortal);
    // The turrets get the value read back from the base rather than the argument, so they agree
    // with the vehicle itself.
    if (CBaseVehicleTurretsSetup* pTurrets = GetTurrets())
        pTurrets->SetTurretsImmortal(IsImmortal());
}

void CBaseVehicle::OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Only the host works out damage; without global data the machine counts as not the host.
    if (pGlobalData && pGlobalData->m_bIsHost)
        CInteractiveObject::OnObjectCollision(pCollision);
}

void CBaseVehicle::OnBulletHit(IBullet* pBullet, int iPartIndex)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || !pGlobalData->m_bIsHost || !pBullet || pBullet->GetBulletType() == HARMLESS_BULLET_TYPE)
        return;
    CInteractiveObject::OnBulletHit(pBullet, iPartIndex);
}

void CBaseVehicle::Update(float fDeltaTime)
{
    // Taken before anything can move the vehicle, so the travel includes what the base and the
    // controls do. It adds up path length: 5 out and 5 back count as 10.
    const OrvexVector3f vBefore = GetGlobalPosition();
    CInteractiveObject::Update(fDeltaTime);
    CControlExtension::Update(fDeltaTime);
    CShapeExtension::Update(fDeltaTime);
    CSoundExtension::Update(fDeltaTime);
    CExplosionExtension::Update(fDeltaTime);
    if (IsEnabled())
    {
        // A disarmed vehicle's set is switched off and not updated, but a ship or a carriage
        // still carries its turrets along.
        CBaseVehicleTurretsSetup* pTurrets = GetTurrets();
        if (pTurrets && !pTurrets->IsEnabled())
            pTurrets->PlaceLooseTurrets();
        CTurretsExtension::Update(fDeltaTime);
    }
    // The first update may put the vehicle where its controls have it (a train on its line):
    // that is no travel.
    if (m_bUpdated)
        m_fTravel += (GetGlobalPosition() - vBefore).Length();
    // Set at the end, so that the first update still sees it false and adds no travel.
    m_bUpdated = true;
}

void CBaseVehicle::OnWeaponFired(IWeapon* pWeapon) { m_WeaponFiredEvent.Fire(pWeapon); }

void CBaseVehicle::OnDestroyed(CInteractiveObject* /*pObject*/)
{
    if (CBaseVehicleTurretsSetup* pTurrets = GetTurrets())
        pTurrets->SetTurretsDestroyed(true);
    // Whether an explosion model exists depends on the record's effects.
    CreateExplosion();
}

void CBaseVehicle::UpdateLodForCamera(const OrvexVector3f& vCameraPosition)
{
    if (!IsEnabled())
        return;
    // Squared distances are compared, which saves a square root.
    const float fDistanceSquared = (vCameraPosition - GetGlobalPosition()).LengthSquared();
    // A vehicle whose record names no low-detail mesh keeps its full one at any distance.
    CShapeModel* pShape = GetShapeModel();
    // A destroyed model is left alone, so that a change of distance does not bring an intact mesh
    // back.
    if (pShape && pShape->GetLowDetailModel() && pShape->GetModelState() != CShapeModel::MODEL_DESTROYED)
    {
        const CModel3D* pShown = pShape->GetModel();
        // The limit itself counts as far: with a distance of 300, 299 shows the full model and 300
        // the low one. The counter below rises only if the shown model really changed.
        pShape->SetLowDetail(!(fDistanceSquared < m_fLodDistance * m_fLodDistance));
        m_iModelDetailSwitches += pShape->GetModel() != pShown ? 1 : 0;
    }
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CBaseVehicleTurretsSetup* pTurrets = GetTurrets();
    if (pGlobalData && pTurrets)
    {
        // Turrets have their own limit, which ApplyLodQuality does not touch.
        const float fTurret = static_cast<float>(pGlobalData->m_physicsData.GetGlobalLodSettings()->m_iTurret);
        const bool bHidden = pTurrets->AreTurretsHidden();
        pTurrets->SetTurretsHidden(!(fDistanceSquared < fTurret * fTurret));
        // One change counts every turret in the set: hiding four adds 4.
        if (pTurrets->AreTurretsHidden() != bHidden)
            m_iTurretDetailSwitches += pTurrets->GetTurrets().GetCount();
    }
}

void CBaseVehicle::AddVehiclePart(const OrvexVector3f& vBoxMin, const OrvexVector3f& vBoxMax)
{
    // The box is passed on as given, so callers scale it first, and the maximum hit points must
    // already be in the description.
    CPhysicalPartInfo::AddWholeObjectPart(this, m_Desc.m_fMaxHitPoints, vBoxMin, vBoxMax, m_Parts);
}
