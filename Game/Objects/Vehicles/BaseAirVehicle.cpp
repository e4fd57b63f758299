/*
 * Moves an airborne object through its states, from hanging intact to falling, crashed and
 * switched off. The base's SetDescription calls CreateComponents, which builds the models, the
 * body and the control manager and publishes the first state. From then on contacts, destruction
 * and the crash timer change the state, and the state event carries each change to OnStateChanged
 * here and to the manager. The body, its listening flag and the collisional set are shared by
 * these paths, so the body has to leave the set and lose its handler before it is deleted.
 */
#include "Game/Objects/Vehicles/BaseAirVehicle.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Explosions/AirBaloonExplosionModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/AirVehicleControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/AirVehicleModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/VehicleSoundModel.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"

#include <algorithm>
#include <vector>

// Only kind and type are fixed here; models and body wait for SetDescription, which puts this pair
// back over the incoming description before it calls CreateComponents.
CBaseAirVehicle::CBaseAirVehicle(int iVehicleType) : m_iVehicleType(iVehicleType)
{
    SetKindAndType(EOT_AIRVEHICLE, iVehicleType);
}

// Whatever holds a pointer lets go before its target is deleted: the set drops the body, the state
// event and the control extension drop the manager. DeleteOwnModels does not cover the manager, so
// it is deleted here.
CBaseAirVehicle::~CBaseAirVehicle()
{
    // A crash has already removed this handler and cleared the flag; the removal is then skipped.
    if (m_pBody && m_bListening)
        m_pBody->GetCollisionEvent().Remove(static_cast<CInteractiveObject*>(this), &CInteractiveObject::OnObjectCollision);
    GetCollisional()->RemoveAllObjects();
    delete m_pBody;
    m_pBody = nullptr;
    DeleteOwnModels();
    m_StateEvent.Remove(this, &CBaseAirVehicle::OnStateChanged);
    if (m_pManager)
        m_StateEvent.Remove(m_pManager, &CAirVehicleControlManager::OnStateChanged);
    CControlExtension::SetModel(nullptr);
    delete m_pManager;
    m_pManager = nullptr;
}

void CBaseAirVehicle::CreateComponents()
{
    CBaseVehicle::CreateComponents();
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBaseVehicleConfig_& record = *pGlobalData->m_gameData.GetAirVehicleConfig(m_iVehicleType);
    // The nearer of the two limits wins: a record of 800 with a global 500 gives 500, which
    // SetDescription then scales by the display quality.
    m_fLodDistance = std::min(record.m_fLODDistance,
                              static_cast<float>(pGlobalData->m_physicsData.GetGlobalLodSettings()->m_iAirVehicle));
    // The shape model has to exist before the box is measured below, where it is used without a
    // null test.
    CShapeExtension::SetModel(new CAirVehicleModel(this));
    m_pBody = new CPhysXInteractiveCollisionalObject(record.m_sModelFile.c_str(), m_vScale, OrvexVector3f(), false, false);
    m_pBody->SetUserData(static_cast<CEntity3D*>(this));
    m_pBody->SetGroup(BODY_GROUP);
    m_pBody->SetMask(BODY_MASK);
    m_pBody->GetCollisionEvent().Add(static_cast<CInteractiveObject*>(this), &CInteractiveObject::OnObjectCollision);
    m_bListening = true;

    // The first particle effect becomes the explosion model and ends the search; a record without
    // one sets no explosion model.
    for (int32_t i = 0; i < record.m_iEffectsCount; ++i)
    {
        const SEffectConfig& effect = record.m_aEffects[i];
        if (effect.m_eKind != EEK_PARTICLE)
            continue;
        // The record's offset is for the unscaled model: (1, 0, 3) at scale 2 becomes (2, 0, 6).
        OrvexVector3f vOffset(effect.m_vPosition.x * m_vScale.x, effect.m_vPosition.y * m_vScale.y,
                              effect.m_vPosition.z * m_vScale.z);
        vOffset.w = 1.0f;
        CExplosionExtension::SetModel(new CAirBaloonExplosionModel(this, effect.m_sEmitterType.c_str(), vOffset, effect.m_vWind));
        break;
    }

    // Starting from not started makes intact a real change, and both handlers are added before it,
    // so both hear it.
    m_State.m_iCurrentState = m_State.m_iPreviousState = SAirVehicleState::NOT_STARTED;
    m_pManager = new CAirVehicleControlManager(this);
    CControlExtension::SetModel(m_pManager);
    m_StateEvent.Add(this, &CBaseAirVehicle::OnStateChanged);
    m_StateEvent.Add(m_pManager, &CAirVehicleControlManager::OnStateChanged);
    if (m_State.m_iCurrentState != SAirVehicleState::INTACT)
        ChangeVehicleState(m_State, SAirVehicleState::INTACT, m_StateEvent);

    // Without an intact mesh the part is the cube from -1 to 1 on each axis, taken unscaled.
    OrvexVector3f vMin(-1.0f, -1.0f, -1.0f), vMax(1.0f, 1.0f, 1.0f);
    if (const CModel3D* pMesh = GetShapeModel()->GetIntactModel())
    {
        const OrvexAabb3d& box = pMesh->GetBoundingBox();
        vMin = OrvexVector3f(box.m_vMin.x * m_vScale.x, box.m_vMin.y * m_vScale.y, box.m_vMin.z * m_vScale.z);
        vMax = OrvexVector3f(box.m_vMax.x * m_vScale.x, box.m_vMax.y * m_vScale.y, box.m_vMax.z * m_vScale.z);
    }
    AddVehiclePart(vMin, vMax);
    // After the part: the sound model takes the health it starts from off it.
    CSoundExtension::SetModel(new CVehicleSoundModel(this));
    // The drawn model gets the same scale as the body and the part's box, so the three keep
    // matching.
    GetShapeModel()->SetScaleOverrideEnabled(true);
    GetShapeModel()->SetScaleOverride(m_vScale);
    // The timer is only filled here; Update leaves it alone until the state is crashed.
    m_fCrashTimer = CRASH_TIME;
}

void CBaseAirVehicle::SetAirVehicleState(int iState)
{
    if (iState != m_State.m_iCurrentState)
        ChangeVehicleState(m_State, iState, m_StateEvent);
}

void CBaseAirVehicle::OnStateChanged(const SAirVehicleState& state)
{
    if (state.m_iCurrentState == SAirVehicleState::CRASHED)
    {
        // Inside the body's own collision event: the event lets a handler leave while it fires.
        if (m_pBody && m_bListening)
        {
            m_pBody->GetCollisionEvent().Remove(static_cast<CInteractiveObject*>(this), &CInteractiveObject::OnObjectCollision);
            m_bListening = false;
        }
        GetCollisional()->RemoveAllObjects();
        if (CShapeModel* pShape = GetShapeModel())
            pShape->SetActive(false);
    }
    else if (state.m_iCurrentState == SAirVehicleState::SWITCHED_OFF)
    {
        SetEnabled(false);
    }
}

void CBaseAirVehicle::Update(float fDeltaTime)
{
    CBaseVehicle::Update(fDeltaTime);
    // After switching off, the state is no longer crashed and the timer is negative, so the switch
    // happens once. With updates of 0.4 s the timer goes 0.6, 0.2, -0.2 and the third one switches
    // off; exactly 0 still waits for the next update.
    if (m_State.m_iCurrentState != SAirVehicleState::CRASHED || m_fCrashTimer < 0.0f)
        return;
    m_fCrashTimer -= fDeltaTime;
    if (m_fCrashTimer < 0.0f)
        SetAirVehicleState(SAirVehicleState::SWITCHED_OFF);
}

// CreateComponents does not put the body into the set; it enters here, and before the body exists
// enabling adds nothing.
void CBaseAirVehicle::OnEnabledChanged(bool bEnabled)
{
    CCollisional* pSet = GetCollisional();
    if (!bEnabled)
        pSet->RemoveAllObjects();
    else if (m_pBody)
        pSet->AddObject(m_pBody);
}

void CBaseAirVehicle::OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    // The base applies damage on the host only; the reactions to the contacts below run on every
    // machine.
    CBaseVehicle::OnObjectCollision(pCollision);
    if (!pCollision)
        return;
    // The contacts are read first: a crash or a destruction changes the body's listening.
    std::vector<int> vGroups;
    // A null contact is kept as group 0, which matches neither test below.
    for (int i = 0; i < pCollision->m_CollisionalObjectSet.GetCount(); ++i)
    {
        const CCollisionalObject3d* pContact = pCollision->m_CollisionalObjectSet.Get(i);
        vGroups.push_back(pContact ? pContact->GetGroup() : 0);
    }
    for (auto it = vGroups.rbegin(); it != vGroups.rend(); ++it)
    {
        // The ground groups are bits, 0xE being 2, 4 and 8: group 4 gives 4 and crashes the
        // vehicle, group 64 gives 0 and goes on to the exact comparison.
        if ((*it & GROUND_GROUPS) != 0)
        {
            if (m_State.m_iCurrentState != SAirVehicleState::CRASHED)
                ChangeVehicleState(m_State, SAirVehicleState::CRASHED, m_StateEvent);
        }
        else if (*it == BODY_GROUP)
        {
            SetHitPoints(m_Desc.m_fMaxHitPoints * 0.0f);
        }
    }
}

void CBaseAirVehicle::OnBulletHit(IBullet* pBullet, int iPartIndex)
{
    if (IsEnabled())
        CBaseVehicle::OnBulletHit(pBullet, iPartIndex);
}

void CBaseAirVehicle::OnDestroyed(CInteractiveObject* pObject)
{
    CBaseVehicle::OnDestroyed(pObject);
    // Mask 14 has the same bits as GROUND_GROUPS, so the falling body can still meet the ground
    // and crash, but no longer other air vehicles.
    if (m_pBody)
        m_pBody->SetMask(DESTROYED_MASK);
    if (m_State.m_iCurrentState != SAirVehicleState::FALLING)
        ChangeVehicleState(m_State, SAirVehicleState::FALLING, m_StateEvent);
}
