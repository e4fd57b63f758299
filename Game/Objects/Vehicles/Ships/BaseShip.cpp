/*
 * Runs a ship: its models, up to two physics bodies, control manager and carried airport, and the
 * fires that mark damage on its hull. CreateComponents builds the parts and wires their events. A
 * collision or bullet can leave a hit point in the ship's own axes, with its source, before the
 * base handler runs; OnHealthRatioChanged then turns that point into a fire, or tries random hull
 * points when the loss came from elsewhere. Destruction clears the bodies' masks and starts the
 * sinking state, which SetShipState does not leave again.
 */
#include "Game/Objects/Vehicles/Ships/BaseShip.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Explosions/BigExplosionModel.h"
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShipModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/VehicleSoundModel.h"
#include "Game/Objects/Vehicles/Ships/ShipControlManager.h"
#include "Game/Objects/Weapons/BaseTurret.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The debris of a ship's final explosion.
constexpr const char* SHIP_DEBRIS_TYPE = "EPT_BIGGERPARTICLES";
constexpr int SHIP_DEBRIS_PIECES = 8;
// How far (up to) a random damage point's ray starts from the ship, m.
constexpr float SHIP_RANDOM_REACH = 100.0f;
// Added to the random height so that the ray starts above the ship's origin even on a draw of 0: 0
// * 100 + 20 = 20 m.
constexpr float SHIP_RANDOM_RISE = 20.0f;
// The characters of ".MODEL" that the collision model's name replaces.
constexpr size_t SHIP_MODEL_EXTENSION_LENGTH = 6;


// +1 or -1 by the parity of one draw.
float ShipRandomSign() { return (MsvcRand() & 1) ? 1.0f : -1.0f; }
} // namespace

CBaseShip::CBaseShip(int iShipType) : m_iShipType(iShipType)
{
    SetKindAndType(EOT_SHIP, iShipType);
    // Without a record the sway and the gun damage multiplier keep their defaults.
    if (const SBaseShipConfig* pRecord = GetRecord())
    {
        m_vSway = SwayOf(pRecord->m_fSwayMaxAngle, pRecord->m_fSwayMaxDepth, pRecord->m_fSwaySpeed);
        m_fGunDamageMultiplier = pRecord->m_fGunDamageMultiplier;
    }
}

CBaseShip::~CBaseShip()
{
    // The handler is removed with the same object pointer and method that MakeBody added, while
    // the bodies still exist.
    for (CPhysXInteractiveCollisionalObject* pBody : {m_pHull, m_pSecond})
        if (pBody)
            pBody->GetCollisionEvent().Remove(static_cast<CInteractiveObject*>(this), &CInteractiveObject::OnObjectCollision);
    // The collision set holds pointers to the bodies, so it is emptied before they are deleted.
    GetCollisional()->RemoveAllObjects();
    delete m_pHull;
    delete m_pSecond;
    m_pHull = m_pSecond = nullptr;
    // The flag is set by CreateComponents, so a ship that never got its description has nothing to
    // remove here.
    if (m_bFollowsHealth)
        GetHealthRatioEvent().Remove(this, &CBaseShip::OnHealthRatioChanged);
    DeleteOwnModels();
    m_StateEvent.Remove(this, &CBaseShip::OnOwnStateChanged);
    if (m_pManager)
        m_StateEvent.Remove(m_pManager, &CShipControlManager::OnStateChanged);
    // Both the state event and the control extension must forget the manager before it is deleted.
    CControlExtension::SetModel(nullptr);
    delete m_pManager;
    m_pManager = nullptr;
    m_BulletHitEvent.Unbind();
    // The carried airport is the mission's: it only stops being the ship's child (when it is
    // still there: an airport deleted first has left by itself).
    for (int i = GetChildrenCount() - 1; m_pAirport && i >= 0; --i)
        if (GetChild(i) == m_pAirport)
            RemoveChildAt(i);
    m_pAirport = nullptr;
}

const SBaseShipConfig* CBaseShip::GetRecord() const
{
    return CGlobalData::GetInstance()->m_gameData.GetShipConfig(m_iShipType);
}

CShipModel* CBaseShip::GetShipModel() const
{
    // The downcast rests on CreateComponents, which gives the extension a CShipModel.
    return static_cast<CShipModel*>(const_cast<CBaseShip*>(this)->CShapeExtension::GetModel());
}

OrvexVector3f CBaseShip::SwayOf(float fMaxAngle, float fMaxDepth, float fSpeed)
{
    // Angle and speed come in hundredths: (5, 0.3, 50) becomes (0.05, 0.3, 0.5). The square tests
    // the angle's size for either sign, so 150 gives 1.5, then 2.25 > 1, and the whole sway falls
    // back to no angle, no depth and speed 1.
    OrvexVector3f vSway(fMaxAngle * 0.01f, fMaxDepth, fSpeed * 0.01f);
    if (vSway.x * vSway.x > 1.0f)
        vSway = OrvexVector3f(0.0f, 0.0f, 1.0f);
    return vSway;
}

int CBaseShip::RandomDamageTries(float fLastRatio, float fRatio, int iMaxFires, int iFires)
{
    // One try for each fire's worth of health lost, at least 1 and at most the room left. A drop
    // from 1.0 to 0.5 with 10 fires gives 5; with 8 already burning the room is 2, so 2. A rise in
    // health gives a negative number and so 1.
    const float fTries = (fLastRatio - fRatio) * static_cast<float>(iMaxFires);
    // Never more tries than fires the model still takes: a record asking for millions of fires
    // costs no more than its room.
    const int iRoom = std::max(iMaxFires - iFires, 1);
    // Written as a negation so that a NaN also ends here and never reaches the cast to int.
    if (!(fTries >= 1.0f))
        return 1;
    return fTries >= static_cast<float>(iRoom) ? iRoom : static_cast<int>(fTries);
}

OrvexString CBaseShip::CollisionModelName(const char* szModelFile)
{
    const std::string sModel = szModelFile ? szModelFile : "";
    // The last six characters are cut without looking at them: "Ship.MODEL" keeps "Ship". A name
    // of six characters or fewer keeps nothing. If no file has the resulting name, the visible
    // model's own file serves for collisions.
    const size_t uKept = sModel.size() > SHIP_MODEL_EXTENSION_LENGTH ? sModel.size() - SHIP_MODEL_EXTENSION_LENGTH : 0;
    const std::string sCollision = sModel.substr(0, uKept) + COLLISION_SUFFIX;
    return OrvexString(CDataFile::Exists(sCollision.c_str()) ? sCollision.c_str() : sModel.c_str());
}

CPhysXInteractiveCollisionalObject* CBaseShip::MakeBody(const char* szModel, bool bTriangleMesh, int iGroup, int iMask)
{
    auto* pBody = new CPhysXInteractiveCollisionalObject(szModel, m_vScale, OrvexVector3f(),
                                                         m_Desc.m_iPlayer == FLAGGED_PLAYER, bTriangleMesh);
    pBody->SetGroup(iGroup);
    pBody->SetMask(iMask);
    pBody->GetCollisionEvent().Add(static_cast<CInteractiveObject*>(this), &CInteractiveObject::OnObjectCollision);
    // The user data is read back as a CEntity3D pointer, as OnExplosionCollision does. With
    // several base classes the address can differ by type, so the cast here must match the one
    // there.
    pBody->SetUserData(static_cast<CEntity3D*>(this));
    return pBody;
}

void CBaseShip::CreateComponents()
{
    // The base goes first because it creates the turret set. The vehicle scale must be set before
    // this method runs: it starts at zero, and the bodies, the effect offset and the part's box
    // are all built with it.
    CBaseVehicle::CreateComponents();
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBaseShipConfig& record = *GetRecord();
    // The smaller of the ship's own distance and the global ship limit: 800 and 600 give 600.
    // SetDescription scales the result by the display quality afterwards.
    m_fLodDistance = std::min(record.m_fLODDistance,
                              static_cast<float>(pGlobalData->m_physicsData.GetGlobalLodSettings()->m_iShip));
    m_fDraft = record.m_fDraft;
    // Guards against a second subscription, which would place fires twice for each change of
    // health.
    if (!m_bFollowsHealth)
    {
        GetHealthRatioEvent().Add(this, &CBaseShip::OnHealthRatioChanged);
        m_bFollowsHealth = true;
    }
    CShapeExtension::SetModel(new CShipModel(this, record.m_iSmallExplosions, record.m_fDeckHalfLength,
                                             record.m_fDeckHalfWidth, record.m_fDeckZOffset));
    for (int32_t i = 0; i < std::min(record.m_iEffectsCount, SBaseVehicleConfig_::EFFECTS_CAPACITY); ++i)
    {
        const SEffectConfig& effect = record.m_aEffects[i];
        // Only the first particle effect supplies the explosion model; the break below ends the
        // search, and a ship without such an effect gets no model here.
        if (effect.m_eKind != EEK_PARTICLE)
            continue;
        OrvexVector3f vOffset(effect.m_vPosition.x * m_vScale.x, effect.m_vPosition.y * m_vScale.y,
                              effect.m_vPosition.z * m_vScale.z);
        CExplosionExtension::SetModel(new CBigExplosionModel(
            this, effect.m_sEmitterType.c_str(), SHIP_DEBRIS_TYPE, SHIP_DEBRIS_PIECES, vOffset, effect.m_vWind,
            pGlobalData->m_physicsData.GetRandomBurningDuration(EOT_SHIP)));
        break;
    }

    const OrvexString sCollision = CollisionModelName(record.m_sModelFile.c_str());
    // One type has no hull body, so m_pHull may be null for the ship's whole life and its users
    // must test it. Ships of a size above 1 get a triangle mesh for the hull; the second body does
    // not.
    if (m_iShipType != HULL_LESS_TYPE)
        m_pHull = MakeBody(sCollision.AsChar(), record.m_iShipSize > 1, HULL_GROUP, HULL_MASK);
    m_pSecond = MakeBody(sCollision.AsChar(), false, SECOND_GROUP, SECOND_MASK);

    m_pManager = new CShipControlManager(this);
    CControlExtension::SetModel(m_pManager);
    // Both handlers are added before the first state change below, so that the manager and the
    // ship hear of it.
    m_StateEvent.Add(this, &CBaseShip::OnOwnStateChanged);
    m_StateEvent.Add(m_pManager, &CShipControlManager::OnStateChanged);
    if (m_State.m_iCurrentState != SSeaVehicleState::SINKING && m_State.m_iCurrentState != SSeaVehicleState::AT_REST)
        ChangeVehicleState(m_State, SSeaVehicleState::AT_REST, m_StateEvent);
    SetMaxSpeed(MAX_SPEED);
    SetMaxAngularVelocity(OrvexVector3f(MAX_TURN_RATE, MAX_TURN_RATE, MAX_TURN_RATE));

    // A box of 2 units a side stands in when there is no intact mesh to measure.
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

void CBaseShip::SetShipState(int iState)
{
    const int iCurrent = m_State.m_iCurrentState;
    // Sinking is final. Asking for the current state again does nothing, except for
    // FOLLOWING_PATH, which goes through once more.
    if (iCurrent != SSeaVehicleState::SINKING && (iState != iCurrent || iState == SSeaVehicleState::FOLLOWING_PATH))
        ChangeVehicleState(m_State, iState, m_StateEvent);
}

void CBaseShip::SetWaterLevel(float fHeave)
{
    if (m_iShipType == FIXED_HEIGHT_TYPE)
        return;
    OrvexVector3f vPosition = GetPosition();
    // The origin lies below the water by the draft: a heave of 0.5 with a draft of 3 gives z =
    // -2.5.
    vPosition.z = fHeave - m_fDraft;
    SetPosition(vPosition);
}

void CBaseShip::SetPosition(const OrvexVector3f& vPosition)
{
    CBaseVehicle::SetPosition(vPosition);
    if (m_iShipType != HULL_LESS_TYPE || !IsDestroyed() || m_bVanished)
        return;
    // The time advances by one frame time per call, so the wreck vanishes only while something
    // keeps setting its position. m_bVanished then stops the count for good.
    m_fVanishTimer += CGlobalData::GetInstance()->m_session.m_frameTime;
    if (m_fVanishTimer > VANISH_TIME)
    {
        if (CShapeModel* pShape = GetShapeModel())
            pShape->SetActive(false);
        m_bVanished = true;
    }
}

void CBaseShip::SetAirport(CAirport* pAirport)
{
    // Setting the same airport again must not detach and re-add it. A null pointer just lets the
    // old one go, with its field collision switched off.
    if (m_pAirport == pAirport)
        return;
    if (m_pAirport)
    {
        RemoveChild(m_pAirport);
        m_pAirport->SetFieldCollisionEnabled(false);
    }
    m_pAirport = pAirport;
    if (!pAirport)
        return;
    AddChild(pAirport);
    // The field follows the ship's present state; OnEnable, OnDisable and OnDestroyed keep it in
    // step later.
    pAirport->SetFieldCollisionEnabled(IsEnabled());
}

void CBaseShip::SetLocalHitPoint(const OrvexVector3f& vWorldPoint)
{
    const OrvexMatrix3x3 mRotation = GetGlobalOrientationMatrix();
    // The transpose undoes the rotation, so the point stays on the same spot of the hull as the
    // ship moves. With an unturned ship at (100, 0, 0), a hit at (110, 5, 3) is kept as (10, 5,
    // 3).
    OrvexVector3f vLocal = mRotation.GetTransposed() * (vWorldPoint - GetGlobalPosition());
    vLocal.w = vWorldPoint.w;
    m_vHitPoint = vLocal;
    m_bHitPointValid = true;
}

bool CBaseShip::FindHullPoint(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fLength,
                              OrvexVector3f& vPoint) const
{
    OrvexVector3f vNormal;
    float fDistance = 0.0f;
    // Callers must make sure there is a hull. The second cast runs backwards because the origin, a
    // bullet's for example, may already have passed the surface.
    if (m_pHull->Raycast(vOrigin, vDirection, fLength, vNormal, vPoint, fDistance))
        return true;
    return m_pHull->Raycast(vOrigin, -vDirection, fLength, vNormal, vPoint, fDistance);
}

void CBaseShip::OnEnable()
{
    CBaseVehicle::OnEnable();
    if (m_pAirport)
        m_pAirport->SetFieldCollisionEnabled(true);
}

void CBaseShip::OnDisable()
{
    CBaseVehicle::OnDisable();
    if (m_pAirport)
        m_pAirport->SetFieldCollisionEnabled(false);
}

void CBaseShip::OnEnabledChanged(bool bEnabled)
{
    CCollisional* pSet = GetCollisional();
    // The bodies are in the collision set only while the ship is enabled. The empty check keeps a
    // repeated enabling from adding them twice, which would also break the count of two that
    // OnBulletHit expects.
    if (!bEnabled)
        pSet->RemoveAllObjects();
    else if (pSet->GetObjectsCount() == 0)
    {
        if (m_pHull)
            pSet->AddObject(m_pHull);
        if (m_pSecond)
            pSet->AddObject(m_pSecond);
    }
    CBaseVehicle::OnEnabledChanged(bEnabled);
}

void CBaseShip::OnExplosionCollision(CCollisionalObject3d* pCollision, CCollisionalObject3d* pContact)
{
    CEntity3D* pOwner = pContact ? static_cast<CEntity3D*>(pContact->GetUserData()) : nullptr;
    // When the contact has no owner, or one that is not an explosion, the cast passes null on.
    ApplyExplosionDamage(pCollision, dynamic_cast<CEntity3DExplosion*>(pOwner), true);
}

void CBaseShip::SetGroup(IInteractiveObjectsGroup* pGroup)
{
    CBaseVehicle::SetGroup(pGroup);
    // The turrets join the outermost group, last to first.
    IInteractiveObjectsGroup* pOutermost = pGroup;
    // Climbs to the group without a parent. A null group, or an outermost one of another class,
    // leaves the turrets where they were.
    while (pOutermost && pOutermost->GetParent())
        pOutermost = pOutermost->GetParent();
    auto* pGroupOfTurrets = dynamic_cast<CInteractiveObjectsGroup*>(pOutermost);
    CBaseVehicleTurretsSetup* pTurrets = GetTurrets();
    if (!pGroupOfTurrets || !pTurrets)
        return;
    for (int i = pTurrets->GetTurretCount() - 1; i >= 0; --i)
    {
        CBaseTurret* pTurret = pTurrets->GetTurrets()[i];
        pTurret->SetGroup(pGroupOfTurrets);
        pGroupOfTurrets->AddPlane(pTurret);
    }
}

void CBaseShip::OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    if (pCollision && pCollision->m_CollisionalObjectSet.GetCount() > 0)
    {
        // Only the first contact is looked at. If its ray misses the hull both ways, no point is
        // stored and the collision still goes to the base.
        const CCollisionalObject3d* pContact = pCollision->m_CollisionalObjectSet.Get(0);
        const int iGroup = pContact ? pContact->GetGroup() : 0;
        if (iGroup == 256 || iGroup == 64 || iGroup == 16 || iGroup == 128)
        {
            const OrvexVector3f vOrigin = pContact->GetPosition();
            const OrvexVector3f vForward = pContact->GetOrientation().GetDirection();
            OrvexVector3f vPoint;
            if (!m_pHull)
            {
                SetLocalHitPoint(vOrigin);
                m_iHitSource = HIT_COLLISION;
            }
            else if (FindHullPoint(vOrigin, vForward, HIT_RAY_LENGTH, vPoint))
            {
                SetLocalHitPoint(vPoint);
                m_iHitSource = HIT_COLLISION;
            }
        }
    }
    // Called last, so that a health change it causes finds the hit point already stored.
    CBaseVehicle::OnObjectCollision(pCollision);
}

void CBaseShip::OnBulletHit(IBullet* pBullet, int iPartIndex)
{
    // Both bodies must be in the set, so a disabled ship ignores bullets altogether: no damage and
    // no hit event.
    if (!pBullet || GetCollisional()->GetObjectsCount() != 2 || IsImmortal())
        return;
    CShipModel* pModel = GetShipModel();
    // No point is sought while one is still waiting for a health change or once the fires are at
    // their maximum; machine-gun hits are not counted then either.
    if (pModel && pModel->GetDamageFireCount() < pModel->GetMaxDamageFires() && !m_bHitPointValid)
    {
        bool bPlace = false;
        const int iType = pBullet->GetBulletType();
        if (iType == EBT_BOMB || iType == EBT_ROCKET)
            bPlace = true;
        else if (iType == EBT_MACHINEGUN)
            bPlace = ++m_iMachinegunHits % MACHINEGUN_HITS_PER_POINT == 0;
        if (bPlace)
        {
            const OrvexVector3f vOrigin = pBullet->GetGlobalPosition();
            OrvexVector3f vPoint;
            if (!m_pHull)
            {
                SetLocalHitPoint(vOrigin);
                m_iHitSource = HIT_BULLET;
            }
            else if (FindHullPoint(vOrigin, pBullet->GetGlobalDirection(), HIT_RAY_LENGTH, vPoint))
            {
                SetLocalHitPoint(vPoint);
                m_iHitSource = HIT_BULLET;
            }
        }
    }
    CBaseVehicle::OnBulletHit(pBullet, iPartIndex);
    m_BulletHitEvent.Call(CInteractiveObject::SIOHitInfo{this, pBullet});
}

void CBaseShip::PlaceRandomDamagePoint()
{
    const OrvexVector3f vShip = GetGlobalPosition();
    OrvexVector3f vFrom = vShip;
    // Sign and size are drawn in separate statements because C++ does not fix the order of two
    // calls within one product, and the order of the draws decides the result.
    float fSign = ShipRandomSign();
    vFrom.x += fSign * RandomUnit() * SHIP_RANDOM_REACH;
    fSign = ShipRandomSign();
    vFrom.y += fSign * RandomUnit() * SHIP_RANDOM_REACH;
    vFrom.z += RandomUnit() * SHIP_RANDOM_REACH + SHIP_RANDOM_RISE;
    // Aims at the ship's origin, then shifts x and y by a random share of the box so that the
    // fires spread. From (60, -20, 70) to a ship at the origin the x part is -60; a box maximum of
    // 10 and a draw of 0.5 make it -55.
    OrvexVector3f vDirection = vShip - vFrom;
    const CPhysicalPartInfo* pPart = m_Parts.GetCount() > 0 ? &m_Parts[0] : nullptr;
    if (pPart)
    {
        bool bMax = (MsvcRand() & 1) != 0;
        vDirection.x += RandomUnit() * (bMax ? pPart->m_vBoxMax.x : pPart->m_vBoxMin.x);
        bMax = (MsvcRand() & 1) != 0;
        vDirection.y += RandomUnit() * (bMax ? pPart->m_vBoxMax.y : pPart->m_vBoxMin.y);
    }
    const float fLength = vDirection.Length();
    OrvexVector3f vPoint = vShip;
    if (m_pHull)
    {
        // The length is tested before dividing by it. A ray that misses ends the try without a
        // fire; a ship without a hull burns at its origin instead.
        if (!(fLength > 0.0f) || !FindHullPoint(vFrom, vDirection.Divide(fLength), fLength, vPoint))
            return;
    }
    SetLocalHitPoint(vPoint);
    if (CShipModel* pModel = GetShipModel())
        pModel->AddDamageFire(m_vHitPoint);
}

void CBaseShip::OnHealthRatioChanged(float fRatio)
{
    // At full health nothing is used up: a stored hit point and the last ratio stay as they are.
    if (fRatio >= 1.0f)
        return;
    CShipModel* pModel = GetShipModel();
    // A bullet or collision that stored a point gives one fire at that very spot, however much
    // health it took.
    if (m_iHitSource == HIT_BULLET || m_iHitSource == HIT_COLLISION)
    {
        if (m_bHitPointValid && pModel)
            pModel->AddDamageFire(m_vHitPoint);
    }
    else
    {
        m_iHitSource = HIT_RANDOM;
        const int iMaxFires = pModel ? pModel->GetMaxDamageFires() : 0;
        const int iTries =
            RandomDamageTries(m_fLastHealthRatio, fRatio, iMaxFires, pModel ? pModel->GetDamageFireCount() : 0);
        for (int i = 0; i < iTries; ++i)
            PlaceRandomDamagePoint();
        // Updated only in this branch, so the next random loss also counts what direct hits took:
        // from 1.0, bullets down to 0.8 and a blast down to 0.5 count as 0.5.
        m_fLastHealthRatio = fRatio;
    }
    // The point and its source serve one change only. Otherwise the next loss would reuse the old
    // spot and OnBulletHit would take no new one.
    m_bHitPointValid = false;
    m_iHitSource = HIT_NONE;
}

void CBaseShip::OnDestroyed(CInteractiveObject* pObject)
{
    CBaseVehicle::OnDestroyed(pObject);
    // The bodies stay alive and in the set; only their masks are cleared, so that the wreck no
    // longer asks for collisions.
    for (CPhysXInteractiveCollisionalObject* pBody : {m_pHull, m_pSecond})
        if (pBody)
            pBody->SetMask(0);
    // Tested so that the sinking state is not announced to the handlers a second time.
    if (m_State.m_iCurrentState != SSeaVehicleState::SINKING)
        ChangeVehicleState(m_State, SSeaVehicleState::SINKING, m_StateEvent);
    if (m_pAirport)
        m_pAirport->SetFieldCollisionEnabled(false);
}
