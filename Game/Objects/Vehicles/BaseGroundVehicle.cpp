/*
 * Builds a ground vehicle from its record and ties its body's collision behaviour to its state.
 * CreateComponents makes weapons, body, simulation, effect models and control manager, then
 * publishes standing, which also brings the body into the collisional set. Later changes come from
 * SetVehicleState, from a ground contact during simulation and from destruction; each fires the
 * state event, and OnStateChanged then sets the body's group, mask and place in the set.
 * OnObjectCollision reads that group back to tell whether the vehicle is being simulated, so state
 * and group must change together.
 */
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Explosions/BigExplosionModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/GroundVehicleControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/GroundVehicleModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/VehicleSoundModel.h"
#include "Game/Objects/Vehicles/VehicleWeaponFactory.h"
#include "Game/Objects/Weapons/WeaponTypeResolver.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"

#include <algorithm>

namespace
{
// The offset scaled per axis by the vehicle's scale, w 1.
OrvexVector3f GroundVehicleScaledOffset(const OrvexVector3f& vOffset, const OrvexVector3f& vScale)
{
    // An offset of (1, 2, 3) at scale (2, 2, 1) gives (2, 4, 3).
    OrvexVector3f v(vOffset.x * vScale.x, vOffset.y * vScale.y, vOffset.z * vScale.z);
    v.w = 1.0f;
    return v;
}
} // namespace

CBaseGroundVehicle::CBaseGroundVehicle(int iVehicleType) : m_iVehicleType(iVehicleType)
{
    SetKindAndType(EOT_VEHICLE, iVehicleType);
}

// The set and the body's event release the body before it is deleted, and the extensions lose
// their pointers before the manager and the simulation go. Unlike the air vehicle, this class
// keeps its collision handler for the body's whole life, so no flag is needed.
CBaseGroundVehicle::~CBaseGroundVehicle()
{
    if (m_pBody)
        m_pBody->GetCollisionEvent().Remove(static_cast<CInteractiveObject*>(this), &CInteractiveObject::OnObjectCollision);
    GetCollisional()->RemoveAllObjects();
    delete m_pBody;
    m_pBody = nullptr;
    for (IWeapon* pWeapon : m_Weapons)
        delete pWeapon;
    m_Weapons.Clear();
    DeleteOwnModels();
    m_StateEvent.Remove(this, &CBaseGroundVehicle::OnStateChanged);
    if (m_pManager)
        m_StateEvent.Remove(m_pManager, &CGroundVehicleControlManager::OnStateChanged);
    CControlExtension::SetModel(nullptr);
    delete m_pManager;
    m_pManager = nullptr;
    // The simulation works on the body without owning it, and the body is already gone here, so
    // nothing may start or read a simulation from this point.
    CPhysicsExtension::SetModel(nullptr);
    delete m_pSimulation;
    m_pSimulation = nullptr;
    m_BulletHitEvent.Unbind();
}

const SBaseVehicleConfig_* CBaseGroundVehicle::GetRecord() const
{
    return CGlobalData::GetInstance()->m_gameData.GetVehicleConfig(m_iVehicleType);
}

EWeaponType CBaseGroundVehicle::WeaponKindOf(const char* szType)
{
    const EWeaponType eKind = WeaponTypeEnumResolver(szType);
    return eKind == EWT_GUN ? EWT_MACHINEGUN : eKind;
}

// A type for which the factory returns null is skipped, so the list holds no nulls but its indices
// can differ from the record's: if the second of three weapons fails, the third stands at index 1.
// The weapons are owned and deleted by the destructor.
void CBaseGroundVehicle::CreateWeapons(const SBaseVehicleConfig_& record)
{
    for (int32_t i = 0; i < record.m_iWeaponsCount; ++i)
    {
        if (IWeapon* pWeapon = CreateVehicleWeapon(this, WeaponKindOf(record.m_aWeapons[i].m_sType.c_str())))
            m_Weapons.PushBack(pWeapon);
    }
}

// The first effect of each kind wins, because later ones find the model already set. For particle
// A, dust B, particle C, A becomes the explosion, B the shape model, and C is dropped.
void CBaseGroundVehicle::CreateEffects(const SBaseVehicleConfig_& record)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    for (int32_t i = 0; i < record.m_iEffectsCount; ++i)
    {
        const SEffectConfig& effect = record.m_aEffects[i];
        const OrvexVector3f vOffset = GroundVehicleScaledOffset(effect.m_vPosition, m_vScale);
        if (effect.m_eKind == EEK_PARTICLE && !GetExplosionModel())
            CExplosionExtension::SetModel(new CBigExplosionModel(this, effect.m_sEmitterType.c_str(), DEBRIS_TYPE, DEBRIS_PIECES,
                                                                 vOffset, effect.m_vWind,
                                                                 pGlobalData->m_physicsData.GetExplosionDuration(EOT_VEHICLE)));
        else if (effect.m_eKind == EEK_PARTICLE_DUST && !GetShapeModel())
            CShapeExtension::SetModel(new CGroundVehicleModel(this, effect.m_sEmitterType.c_str(), vOffset));
    }
    // The shape model is needed whatever the record lists, since CreateComponents uses it without
    // a null test. The explosion model has no such fallback and may stay null.
    if (!GetShapeModel())
        CShapeExtension::SetModel(new CGroundVehicleModel(this, "EPT_VEHICLE_DUST", OrvexVector3f()));
}

void CBaseGroundVehicle::CreateComponents()
{
    CBaseVehicle::CreateComponents();
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // The type must have a record: it is dereferenced at once.
    const SBaseVehicleConfig_& record = *pGlobalData->m_gameData.GetVehicleConfig(m_iVehicleType);
    m_fLodDistance = std::min(record.m_fLODDistance,
                              static_cast<float>(pGlobalData->m_physicsData.GetGlobalLodSettings()->m_iVehicle));
    CreateWeapons(record);
    // Both masks are set before the first state change, because OnStateChanged applies them from
    // these members.
    m_iNormalMask = NORMAL_MASK;
    m_iSimulationMask = SIMULATION_MASK;

    OrvexVector3f vOrigin;
    m_pBody = new CPhysXInteractiveCollisionalObject(record.m_sModelFile.c_str(), m_vScale, vOrigin,
                                                     m_Desc.m_iPlayer == FLAGGED_PLAYER, false);
    m_pBody->SetUserData(static_cast<CEntity3D*>(this));
    m_pBody->SetGroup(BODY_GROUP);
    m_pBody->SetMask(m_iNormalMask);
    m_pBody->GetCollisionEvent().Add(static_cast<CInteractiveObject*>(this), &CInteractiveObject::OnObjectCollision);
    // The simulation drives this same body, so it can only be made after it.
    m_pSimulation = new CVehiclePhysicSimulation(m_pBody);
    CPhysicsExtension::SetModel(m_pSimulation);

    CreateEffects(record);

    m_State.m_iCurrentState = m_State.m_iPreviousState = SGroundVehicleState::NOT_STARTED;
    m_pManager = new CGroundVehicleControlManager(this);
    CControlExtension::SetModel(m_pManager);
    m_StateEvent.Add(this, &CBaseGroundVehicle::OnStateChanged);
    m_StateEvent.Add(m_pManager, &CGroundVehicleControlManager::OnStateChanged);
    // Published once both handlers are in place. OnStateChanged answers standing by enabling, and
    // this is how the body first gets into the collisional set.
    ChangeVehicleState(m_State, SGroundVehicleState::STANDING, m_StateEvent);

    // Here the fallback cube is scaled as well: at scale 2 it reaches from -2 to 2.
    OrvexVector3f vMin(-1.0f, -1.0f, -1.0f), vMax(1.0f, 1.0f, 1.0f);
    if (const CModel3D* pMesh = GetShapeModel()->GetIntactModel())
    {
        vMin = pMesh->GetBoundingBox().m_vMin;
        vMax = pMesh->GetBoundingBox().m_vMax;
    }
    AddVehiclePart(OrvexVector3f(vMin.x * m_vScale.x, vMin.y * m_vScale.y, vMin.z * m_vScale.z),
                   OrvexVector3f(vMax.x * m_vScale.x, vMax.y * m_vScale.y, vMax.z * m_vScale.z));
    // After the part: the sound model takes the health it starts from off it.
    CSoundExtension::SetModel(new CVehicleSoundModel(this));
    GetShapeModel()->SetScaleOverrideEnabled(true);
    GetShapeModel()->SetScaleOverride(m_vScale);
}

void CBaseGroundVehicle::OnStateChanged(const SGroundVehicleState& state)
{
    if (!m_pBody)
        return;
    // Mask 478 contains the ground bits 2, 4 and 8, which 0x40040 lacks, so it is the simulated
    // body that can meet the ground. Group 4096 is also the mark OnObjectCollision looks for.
    if (state.m_iCurrentState == SGroundVehicleState::PHYSICS_SIMULATION)
    {
        m_pBody->SetGroup(SIMULATION_GROUP);
        m_pBody->SetMask(m_iSimulationMask);
        OnEnabledChanged(true);
        return;
    }
    m_pBody->SetGroup(BODY_GROUP);
    m_pBody->SetMask(m_iNormalMask);
    // A dying vehicle's collisional objects left the set on its destruction: they stay out.
    if (state.m_iCurrentState == SGroundVehicleState::DYING)
        return;
    // Stopped for good empties the set; the remaining states make sure the body is in it, for
    // instance after a stopped vehicle was simulated again and then stands.
    OnEnabledChanged(state.m_iCurrentState != SGroundVehicleState::STOPPED_FOR_GOOD);
}

void CBaseGroundVehicle::SetVehicleState(int iState)
{
    const int iCurrent = m_State.m_iCurrentState;
    // From 5 only 3 is accepted, so 5 to 0 is ignored. Asking for 1 while in 1 fires again, so the
    // listeners are told of each order to follow a path, while 0 to 0 does nothing.
    if ((iCurrent != SGroundVehicleState::STOPPED_FOR_GOOD || iState == SGroundVehicleState::PHYSICS_SIMULATION) &&
        (iState != iCurrent || iState == SGroundVehicleState::FOLLOWING_PATH))
        ChangeVehicleState(m_State, iState, m_StateEvent);
}

void CBaseGroundVehicle::OnEnabledChanged(bool bEnabled)
{
    CCollisional* pSet = GetCollisional();
    if (!bEnabled)
    {
        pSet->RemoveAllObjects();
        return;
    }
    // Most state changes call this with true, so without the test for an empty set the body would
    // be added again each time.
    if (m_pBody && pSet->GetObjectsCount() == 0)
        pSet->AddObject(m_pBody);
}

void CBaseGroundVehicle::OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    CBaseVehicle::OnObjectCollision(pCollision);
    // The group is 4096 only while simulated; at other times contacts bring no more than the
    // base's damage.
    if (!pCollision || !m_pBody || m_pBody->GetGroup() != SIMULATION_GROUP)
        return;
    for (int i = 0; i < pCollision->m_CollisionalObjectSet.GetCount(); ++i)
    {
        const CCollisionalObject3d* pContact = pCollision->m_CollisionalObjectSet.Get(i);
        if (pContact && (pContact->GetGroup() & GROUND_GROUPS) != 0)
        {
            if (m_State.m_iCurrentState != SGroundVehicleState::STOPPED_FOR_GOOD)
                ChangeVehicleState(m_State, SGroundVehicleState::STOPPED_FOR_GOOD, m_StateEvent);
            // One ground contact is enough: the change has already put the body back to group 128
            // and emptied the set, so further contacts have nothing to decide.
            return;
        }
    }
}

void CBaseGroundVehicle::OnBulletHit(IBullet* pBullet, int iPartIndex)
{
    if (!IsEnabled())
        return;
    CBaseVehicle::OnBulletHit(pBullet, iPartIndex);
    // The event also fires when the base ignored the hit, as off the host or for a harmless
    // bullet, so a listener cannot take it as proof of damage.
    m_BulletHitEvent.Call(CInteractiveObject::SIOHitInfo{this, pBullet});
}

void CBaseGroundVehicle::OnDestroyed(CInteractiveObject* pObject)
{
    // The base part runs even for a vehicle already dying or stopped; only what follows is limited
    // to the first time.
    CBaseVehicle::OnDestroyed(pObject);
    const int iCurrent = m_State.m_iCurrentState;
    if (iCurrent == SGroundVehicleState::STOPPED_FOR_GOOD || iCurrent == SGroundVehicleState::DYING)
        return;
    CCollisional* pSet = GetCollisional();
    // Going backwards keeps the indices still to be visited valid when an entry is removed. Null
    // entries are removed too.
    for (int i = pSet->GetObjectsCount() - 1; i >= 0; --i)
    {
        const CCollisionalObject3d* pObjectInSet = pSet->GetObject(i);
        if (!pObjectInSet || pObjectInSet->GetGroup() != KEPT_GROUP)
            pSet->RemoveObjectAt(i);
    }
    // Comes after the clearing; OnStateChanged returns early for dying, so the body is not put
    // back.
    ChangeVehicleState(m_State, SGroundVehicleState::DYING, m_StateEvent);
}
