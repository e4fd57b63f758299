/*
 * Runs a train as one head that owns a list of carriages, each a vehicle with its own parts and
 * state. CreateComponents builds those parts from the type's record, and AddCarriage links a new
 * carriage behind the last one. Enabling travels down the m_pNextCarriage links, while Update
 * walks the head's list. State changes go out through m_StateEvent, which the control manager
 * listens to, so it has to be subscribed before a change it should see.
 */
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Explosions/BigExplosionModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/GroundVehicleModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/VehicleSoundModel.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

CTrainCarriege::CTrainCarriege(int iCarriageType) : m_iCarriageType(iCarriageType)
{
    // Every carriage is a train object; the record comes from its carriage type.
    SetKindAndType(EOT_TRAIN, 0);
}

CTrainCarriege::~CTrainCarriege()
{
    // The cast and the method must match the pair added in CreateBody, or the subscription would
    // not be found.
    if (m_pBody)
        m_pBody->GetCollisionEvent().Remove(static_cast<CInteractiveObject*>(this), &CInteractiveObject::OnObjectCollision);
    // An enabled carriage has its body in the collisional set, so the set is emptied before the
    // body is deleted and keeps no pointer to it.
    GetCollisional()->RemoveAllObjects();
    delete m_pBody;
    m_pBody = nullptr;
    DeleteOwnModels();
    m_StateEvent.Remove(this, &CTrainCarriege::OnOwnStateChanged);
    // Needs the manager as the subscriber to remove, so it comes before the manager is deleted.
    if (m_pManager)
        m_StateEvent.Remove(m_pManager, &CTrainControlManager::OnStateChanged);
    // The control extension holds the same pointer as m_pManager; it is cleared first so that it
    // does not point to a deleted manager.
    CControlExtension::SetModel(nullptr);
    delete m_pManager;
    m_pManager = nullptr;
    for (int i = 0; i < m_Carriages.GetCount(); ++i)
        delete m_Carriages.GetAt(i);
    delete m_pSmoke;
    m_pSmoke = nullptr;
}

const STrainCarriegeConfig* CTrainCarriege::FindRecord(int iCarriageType)
{
    if (iCarriageType < 0 || iCarriageType >= CGameData::TRAIN_CARRIAGES_CAPACITY)
        return nullptr;
    const STrainCarriegeConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetTrainCarriegeConfig(iCarriageType);
    return pRecord && pRecord->m_bLoaded ? pRecord : nullptr;
}

// Dereferences the record unchecked. CreateTerrainTrain and AddCarriage call FindRecord before
// they construct a carriage, and new creators have to do the same.
const STrainCarriegeConfig& CTrainCarriege::GetRecord() const
{
    return *CGlobalData::GetInstance()->m_gameData.GetTrainCarriegeConfig(m_iCarriageType);
}

OrvexVector3f CTrainCarriege::GetTrainScale()
{
    float afScale[4];
    CGlobalData::GetInstance()->m_physicsData.GetTrainScale(afScale);
    OrvexVector3f vScale(afScale[0], afScale[1], afScale[2]);
    vScale.w = afScale[3];
    return vScale;
}

// A record length of 10 with a train scale x of 1.5 gives 15.
float CTrainCarriege::GetCarriageLength() const { return GetRecord().m_fCarriegeLength * GetTrainScale().x; }

float CTrainCarriege::GetTrainLength() const
{
    // A head of 20 with two carriages of 15 gives 50. A coupled carriage has an empty list, so it
    // returns just its own length.
    float fLength = GetCarriageLength();
    for (int i = 0; i < m_Carriages.GetCount(); ++i)
        fLength += m_Carriages.GetAt(i)->GetCarriageLength();
    return fLength;
}

// A null name is replaced in the same way as in AddCarriage, so storing and searching use the same
// key.
CTrainCarriege* CTrainCarriege::FindCarriage(const char* szName) const { return m_Carriages.Find(szName ? szName : ""); }

CTrainCarriege* CTrainCarriege::GetCarriage(int iIndex) const
{
    return iIndex >= 0 && iIndex < m_Carriages.GetCount() ? m_Carriages.GetAt(iIndex) : nullptr;
}

void CTrainCarriege::SetCarriageState(int iState)
{
    if (m_State.m_iCurrentState == STrainCarriegeState::DESTROYED_STOPPING)
        return;
    // Asking for state 1 while in 1 does nothing, but asking for 2 while in 2 fires the event
    // again with previous and current both 2.
    if (iState == m_State.m_iCurrentState && iState != STrainCarriegeState::FOLLOWING_CARRIAGE)
        return;
    ChangeVehicleState(m_State, iState, m_StateEvent);
}

void CTrainCarriege::CreateExplosionModel(const STrainCarriegeConfig& record)
{
    for (int32_t i = 0; i < record.m_iEffectsCount && i < STrainCarriegeConfig::EFFECTS_CAPACITY; ++i)
    {
        const SEffectConfig& effect = record.m_aEffects[i];
        // The first particle effect becomes the explosion model and the return below ends the
        // search; a record without one sets no model here.
        if (effect.m_eKind != EEK_PARTICLE)
            continue;
        const float fDuration = CGlobalData::GetInstance()->m_physicsData.GetExplosionDuration(EOT_TRAIN);
        CExplosionExtension::SetModel(new CBigExplosionModel(this, effect.m_sEmitterType.c_str(), DEBRIS_TYPE, DEBRIS_PIECES,
                                                             effect.m_vPosition, effect.m_vWind, fDuration));
        return;
    }
}

void CTrainCarriege::CreateBody(const OrvexVector3f& vBoxMin, const OrvexVector3f& vBoxMax)
{
    m_pBody = new CPhysXInteractiveCollisionalObject(vBoxMin, vBoxMax, OrvexVector3f(), false);
    // Passed as CEntity3D, so code that reads the user data must take it back as that type.
    m_pBody->SetUserData(static_cast<CEntity3D*>(this));
    m_pBody->SetGroup(BODY_GROUP);
    m_pBody->SetMask(BODY_MASK);
    m_pBody->GetCollisionEvent().Add(static_cast<CInteractiveObject*>(this), &CInteractiveObject::OnObjectCollision);
}

void CTrainCarriege::CreateComponents()
{
    CBaseVehicle::CreateComponents();
    // The manager doubles as the mark that the parts exist. A later description still reaches the
    // base class but does not add a second body, model or subscription.
    if (m_pManager)
        return; // built by an earlier description
    const STrainCarriegeConfig& record = GetRecord();
    m_fLodDistance = record.m_fLODDistance;
    CShapeExtension::SetModel(new CGroundVehicleModel(this, DUST_TYPE, OrvexVector3f()));
    m_pManager = new CTrainControlManager(this);
    CControlExtension::SetModel(m_pManager);
    m_StateEvent.Add(this, &CTrainCarriege::OnOwnStateChanged);
    // Both handlers are added before the change to BUILT below, so the manager receives that first
    // event.
    m_StateEvent.Add(m_pManager, &CTrainControlManager::OnStateChanged);
    CreateExplosionModel(record);

    // A carriage whose mesh is missing gets a box of 2 units around it.
    OrvexVector3f vMin(-1.0f, -1.0f, -1.0f), vMax(1.0f, 1.0f, 1.0f);
    if (const CModel3D* pMesh = GetShapeModel()->GetIntactModel())
    {
        vMin = pMesh->GetBoundingBox().m_vMin;
        vMax = pMesh->GetBoundingBox().m_vMax;
    }
    CreateBody(vMin, vMax);
    // A new carriage goes from 5 to 0 here. State 3 is final and is not left, and a carriage
    // already in 0 does not fire again.
    if (m_State.m_iCurrentState != STrainCarriegeState::DESTROYED_STOPPING &&
        m_State.m_iCurrentState != STrainCarriegeState::BUILT)
        ChangeVehicleState(m_State, STrainCarriegeState::BUILT, m_StateEvent);
    AddVehiclePart(vMin, vMax);
    // After the part: the sound model takes the health it starts from off it.
    CSoundExtension::SetModel(new CVehicleSoundModel(this));
    SetScale(GetTrainScale());
}

void CTrainCarriege::StartSmoke()
{
    // The emitter is made once and kept; later calls only unpause it.
    if (!m_pSmoke)
    {
        m_pSmoke = new CParticleEmitterCached(SMOKE_TYPE);
        AddChild(m_pSmoke);
        m_pSmoke->SetPosition(OrvexVector3f(SMOKE_X, 0.0f, SMOKE_Z));
        m_pSmoke->SetWind(OrvexVector3f(0.0f, 0.0f, SMOKE_WIND_Z));
    }
    m_pSmoke->SetPaused(false);
}

CTrainCarriege* CTrainCarriege::AddCarriage(int iCarriageType, const char* szName, float fHitPoints)
{
    // Both refusals come before anything is created, so a rejected call leaves the chain and the
    // head's state as they were.
    if (!FindRecord(iCarriageType))
    {
        ORVEX_REPORT("CTrainCarriege::AddCarriage", "Carriage type %d has no record: \"%s\" is not added !", iCarriageType,
                     szName ? szName : "");
        return nullptr;
    }
    if (m_Carriages.GetCount() >= CARRIAGE_BUCKETS)
    {
        ORVEX_REPORT("CTrainCarriege::AddCarriage", "A train holds at most %d carriages: \"%s\" is not added !",
                     CARRIAGE_BUCKETS, szName ? szName : "");
        return nullptr;
    }
    auto* pCarriage = new CTrainCarriege(iCarriageType);
    pCarriage->SetVehicleScale(GetTrainScale());
    // The first carriage takes the head from 0 to 1 and starts the smoke; while the head stays in
    // 1, further carriages skip this block.
    if (m_State.m_iCurrentState != STrainCarriegeState::HEAD_RUNNING)
    {
        if (m_State.m_iCurrentState != STrainCarriegeState::DESTROYED_STOPPING)
            ChangeVehicleState(m_State, STrainCarriegeState::HEAD_RUNNING, m_StateEvent);
        StartSmoke();
    }

    SInteractiveObjectDesc desc;
    desc.m_fHitPoints = desc.m_fMaxHitPoints = fHitPoints;
    desc.m_bDestroyed = false;
    desc.m_bEnabled = true;
    desc.m_eObjectType = EOT_TRAIN;
    desc.m_iTypeIndex = 0;
    desc.m_fExplosionRange = 0.0f;
    desc.m_fExplosionDamage = 0.0f;
    desc.m_uExplosionKind = 0;
    desc.m_iPlayer = 0;
    desc.m_uFlags = 0;
    desc.m_uSavedFlags = 0;
    desc.m_pGroup = nullptr;
    desc.m_eConflictSide = ECS_ENEMY;
    desc.m_bImmortal = false;
    desc.m_bArmed = true;
    desc.m_bKillCamEnforced = false;
    desc.m_bKillCamNotEnforced = false;
    pCarriage->SetDescription(desc);
    pCarriage->SetEnabled(false);
    // Shots are passed to the head's handler, so a listener on the head's weapon-fired event also
    // hears the carriages.
    pCarriage->GetWeaponFiredEvent().Add(static_cast<CBaseVehicle*>(this), &CBaseVehicle::OnWeaponFired);
    pCarriage->GetDesc().MakeName() = szName ? szName : "";
    pCarriage->SetPosition(GetPosition());
    // This event fires before the links below are set, so a handler still finds no carriage in
    // front.
    if (pCarriage->m_State.m_iCurrentState != STrainCarriegeState::DESTROYED_STOPPING)
        ChangeVehicleState(pCarriage->m_State, STrainCarriegeState::FOLLOWING_CARRIAGE, pCarriage->m_StateEvent);

    // Adding A and then B to a head gives head, A, B: A has the head in front, B has A in front,
    // and the head's next stays A.
    if (m_Carriages.GetCount() == 0)
    {
        pCarriage->m_pCarriageInFront = this;
        m_pNextCarriage = pCarriage;
    }
    else
    {
        CTrainCarriege* pLast = m_Carriages.GetAt(m_Carriages.GetCount() - 1);
        pCarriage->m_pCarriageInFront = pLast;
        pLast->m_pNextCarriage = pCarriage;
        pCarriage->m_pNextCarriage = nullptr;
    }
    // Added to the list only after linking, since the last entry above must still be the former
    // last carriage.
    m_Carriages.Add(pCarriage, szName ? szName : "");
    return pCarriage;
}

void CTrainCarriege::SetEnabled(bool bEnabled)
{
    CInteractiveObject::SetEnabled(bEnabled);
    // Each carriage passes the call to the one behind until the link is null. Called on a middle
    // carriage, it switches that one and those behind it, not those in front.
    if (m_pNextCarriage)
        m_pNextCarriage->SetEnabled(bEnabled);
}

void CTrainCarriege::OnEnabledChanged(bool bEnabled)
{
    CCollisional* pSet = GetCollisional();
    if (!bEnabled)
    {
        pSet->RemoveAllObjects();
        return;
    }
    // Enabling may come before CreateComponents has made the body; there is nothing to add then.
    if (!m_pBody)
        return;
    // Looks for the body first, so that enabling twice does not put it into the set twice.
    for (int i = 0; i < pSet->GetObjectsCount(); ++i)
        if (pSet->GetObject(i) == m_pBody)
            return;
    pSet->AddObject(m_pBody);
}

// The body's event is bound to the CInteractiveObject method; being virtual, the call arrives
// here.
void CTrainCarriege::OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    CBaseVehicle::OnObjectCollision(pCollision);
}

void CTrainCarriege::Update(float fDeltaTime)
{
    if (m_pCarriageInFront)
        return;
    CBaseVehicle::Update(fDeltaTime);
    // The qualified call bypasses this class's own Update, which would return at once because a
    // coupled carriage has one in front.
    for (int i = 0; i < m_Carriages.GetCount(); ++i)
        m_Carriages.GetAt(i)->CBaseVehicle::Update(fDeltaTime);
}

void CTrainCarriege::OnDestroyed(CInteractiveObject* pObject)
{
    CBaseVehicle::OnDestroyed(pObject);
    if (m_pBody)
        m_pBody->SetMask(0);
    // A running head goes from 1 to 4, and a second call takes it from 4 to 3. A following
    // carriage goes straight from 2 to 3, and in 3 no event is fired.
    const int iCurrent = m_State.m_iCurrentState;
    if (iCurrent == STrainCarriegeState::HEAD_RUNNING)
        ChangeVehicleState(m_State, STrainCarriegeState::HEAD_DESTROYED_RUNNING, m_StateEvent);
    else if (iCurrent != STrainCarriegeState::DESTROYED_STOPPING)
        ChangeVehicleState(m_State, STrainCarriegeState::DESTROYED_STOPPING, m_StateEvent);
}
