/*
 * Builds a building from its record, then handles bullet hits, explosions and its own destruction.
 * The scale and mesh flag must be set before SetDescription, which creates the models, collision
 * bodies and single physical part from them. m_apBodies owns the bodies, while the set from
 * GetCollisional holds just the pair in use, picked by m_bDestroyedPairActive. OnDestroyed flips
 * that flag and swaps the pairs; OnEnabledChanged fills or empties the set by the same flag.
 * m_bListening and m_bFollowsDestroyed record which event handlers the destructor has to take off.
 */
#include "Game/Objects/Buildings/BaseBuilding.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Explosions/ExplosionModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/BuildingModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/BuildingSoundModel.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

namespace
{
// The vector scaled per axis, w 1.
OrvexVector3f BuildingScaled(const OrvexVector3f& v, const OrvexVector3f& vScale)
{
    return OrvexVector3f(v.x * vScale.x, v.y * vScale.y, v.z * vScale.z);
}
} // namespace

CBaseBuilding::CBaseBuilding(int iBuildingType)
    : CShapeExtension(this), CSoundExtension(this), CExplosionExtension(this), m_iBuildingType(iBuildingType)
{
}

CBaseBuilding::~CBaseBuilding()
{
    // Handlers come off while the bodies still exist. The destroyed bodies never had one, so the
    // intact pair is enough.
    if (m_apBodies[BODY_INTACT_A] && m_bListening)
        m_apBodies[BODY_INTACT_A]->GetCollisionEvent().Remove(static_cast<CInteractiveObject*>(this),
                                                              &CInteractiveObject::OnObjectCollision);
    if (m_apBodies[BODY_INTACT_B] && m_bListening)
        m_apBodies[BODY_INTACT_B]->GetCollisionEvent().Remove(static_cast<CInteractiveObject*>(this),
                                                              &CInteractiveObject::OnObjectCollision);
    // The set holds plain pointers to the bodies, so it is emptied before they are deleted.
    GetCollisional()->RemoveAllObjects();
    for (CPhysXInteractiveCollisionalObject*& pBody : m_apBodies)
    {
        delete pBody;
        pBody = nullptr;
    }
    if (m_bFollowsDestroyed)
        GetDestroyedEvent().Remove(this, &CBaseBuilding::OnDestroyed);
    // Each model pointer is cleared after its delete, because the extension bases are destroyed
    // later and must not find a freed model.
    delete CSoundExtension::GetModel();
    CSoundExtension::SetModel(nullptr);
    delete CExplosionExtension::GetModel();
    CExplosionExtension::SetModel(nullptr);
    delete CShapeExtension::GetModel();
    CShapeExtension::SetModel(nullptr);
    m_BulletHitEvent.Unbind();
}

void CBaseBuilding::OnEnable()
{
    CInteractiveObject::OnEnable();
    if (m_iBuildingType != PLACEHOLDER_TYPE && GetShapeModel())
        GetShapeModel()->SetActive(true);
}

void CBaseBuilding::OnDisable()
{
    CInteractiveObject::OnDisable();
    if (m_iBuildingType != PLACEHOLDER_TYPE && GetShapeModel())
        GetShapeModel()->SetActive(false);
}

void CBaseBuilding::OnExplosionCollision(CCollisionalObject3d* pCollision, CCollisionalObject3d* pContact)
{
    if (m_iBuildingType != CONTACT_DAMAGE_TYPE)
    {
        CInteractiveObject::OnExplosionCollision(pCollision, pContact);
        return;
    }
    // A contact after destruction does no further damage.
    if (IsDestroyed())
        return;
    // User data is an untyped pointer, so it must be cast back to the type it was stored as,
    // CEntity3D. The dynamic cast then drops contacts with anything but an explosion, and a null
    // contact falls out the same way.
    CEntity3D* pOwner = pContact ? static_cast<CEntity3D*>(pContact->GetUserData()) : nullptr;
    if (CEntity3DExplosion* pExplosion = dynamic_cast<CEntity3DExplosion*>(pOwner))
        ApplyExplosionDamage(pCollision, pExplosion, true);
}

void CBaseBuilding::SetDescription(const SInteractiveObjectDesc& desc)
{
    CInteractiveObject::SetDescription(desc);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (m_iBuildingType == PLACEHOLDER_TYPE)
        CShapeExtension::SetModel(new CFakeBuildingModel(this));
    else
    {
        auto* pModel = new CBuildingModel(this);
        pModel->SetPrimarySortingKey(10);
        CShapeExtension::SetModel(pModel);
    }
    // The building type must have a record, since the pointer is dereferenced at once.
    const SBaseBuildingConfig& record = *pGlobalData->m_gameData.GetBuildingConfig(m_iBuildingType);
    m_fGunDamageFactor = record.m_fDamageFromGunMultiplier;
    // Both the record's count and the array's capacity bound the loop.
    for (int32_t i = 0; i < record.m_iEffectsCount && i < SBaseBuildingConfig::EFFECTS_CAPACITY; ++i)
    {
        const SEffectConfig& effect = record.m_aEffects[i];
        if (effect.m_eKind != EEK_PARTICLE)
            continue;
        // One explosion model is kept, so the last particle effect wins: with particle effects at
        // 0 and 2, the model from 0 is deleted and the one from 2 stays. Each new model draws its
        // own burning duration.
        delete CExplosionExtension::GetModel();
        // The offset is scaled with the building so the fire stays at the same spot on the model;
        // the wind is passed unscaled.
        CExplosionExtension::SetModel(new CExplosionModel(this, effect.m_sEmitterType.c_str(),
                                                          BuildingScaled(effect.m_vPosition, m_vScale), effect.m_vWind,
                                                          pGlobalData->m_physicsData.GetRandomBurningDuration(EOT_BUILDING)));
    }
    // The fire's sound burns for a time of its own, drawn from the same range.
    const float fSoundBurning = pGlobalData->m_physicsData.GetRandomBurningDuration(EOT_BUILDING);
    // This class's own SetScale just stores the value, so the qualified call is what hands it to
    // the entity. A scale set after the description does not get this far.
    CEntity3D::SetScale(m_vScale);

    // Without a mesh the part gets a box of two units a side, not multiplied by the scale. With a
    // mesh, a corner at x = -2 and a scale of 3 gives -6.
    OrvexVector3f vMin(-1.0f, -1.0f, -1.0f), vMax(1.0f, 1.0f, 1.0f);
    if (const CModel3D* pMesh = GetShapeModel()->GetIntactModel())
    {
        const OrvexAabb3d& box = pMesh->GetBoundingBox();
        vMin = BuildingScaled(box.m_vMin, m_vScale);
        vMax = BuildingScaled(box.m_vMax, m_vScale);
    }
    CreateBodies(record.m_sModelFile.c_str(), record.m_sDestroyedModelFile.c_str());
    // A second description must not add the handler again, or one destruction would run
    // OnDestroyed twice.
    if (!m_bFollowsDestroyed)
    {
        GetDestroyedEvent().Add(this, &CBaseBuilding::OnDestroyed);
        m_bFollowsDestroyed = true;
    }

    // Cleared first so that a repeated description still leaves exactly one part, which SetBox
    // relies on when it writes to index 0.
    m_PhysicalState.Clear();
    CPhysicalPartInfo::AddWholeObjectPart(this, m_Desc.m_fMaxHitPoints, vMin, vMax, m_PhysicalState);
    // After the part: the sound model takes the health it starts from off it.
    CSoundExtension::SetModel(new CBuildingSoundModel(this, fSoundBurning));

    // Comes last because enabling or disabling works on the shape model set above.
    if (m_Desc.m_bEnabled)
        OnEnable();
    else
        OnDisable();
}

void CBaseBuilding::CreateBodies(const char* szModel, const char* szDestroyedModel)
{
    // Bodies are built once. A later description keeps them, along with the handlers already added
    // and the scale they were built with.
    if (m_apBodies[BODY_INTACT_A])
        return;
    // The handler is registered through the CInteractiveObject base, and the destructor casts to
    // the same base to remove it.
    CInteractiveObject* pSelf = this;
    const OrvexVector3f vOrigin;
    if (m_iBuildingType == PLACEHOLDER_TYPE)
    {
        // The corners are a starting size that SetBox replaces.
        auto* pBox = new CPhysXBox(OrvexVector3f(-1, -1, -1), OrvexVector3f(1, 1, 1), vOrigin, true);
        // With several base classes the address of the CEntity3D part may differ from that of the
        // whole object, so the cast before storing must match the one readers use.
        pBox->SetUserData(static_cast<CEntity3D*>(this));
        pBox->SetGroup(GROUP_A);
        // This one box stands in for both intact bodies: 0x40040 is MASK_A (64, or 0x40) combined
        // with MASK_B (0x40000).
        pBox->SetMask(PLACEHOLDER_MASK);
        pBox->GetCollisionEvent().Add(pSelf, &CInteractiveObject::OnObjectCollision);
        m_apBodies[BODY_INTACT_A] = pBox;
    }
    else
    {
        const bool bMesh = m_uMeshCollision != 0;
        // Rows are indexed by EBody, so their order must follow the enum.
        const struct
        {
            const char* m_szFile;
            bool m_bMesh;
            int m_iGroup;
            int m_iMask;
        } bodies[BODY_COUNT] = {
            {szModel, bMesh, GROUP_A, MASK_A},
            {szModel, false, GROUP_B, MASK_B},
            {szDestroyedModel, bMesh, GROUP_A, 0},
            {szDestroyedModel, false, GROUP_B, 0},
        };
        for (int i = 0; i < BODY_COUNT; ++i)
        {
            auto* pBody = new CPhysXInteractiveCollisionalObject(bodies[i].m_szFile, m_vScale, vOrigin, true, bodies[i].m_bMesh);
            pBody->SetUserData(static_cast<CEntity3D*>(this));
            pBody->SetGroup(bodies[i].m_iGroup);
            pBody->SetMask(bodies[i].m_iMask);
            if (i == BODY_INTACT_A || i == BODY_INTACT_B)
                pBody->GetCollisionEvent().Add(pSelf, &CInteractiveObject::OnObjectCollision);
            m_apBodies[i] = pBody;
        }
    }
    m_bListening = true;
    m_bDestroyedPairActive = false;
}

void CBaseBuilding::AddActivePair()
{
    CCollisional* pSet = GetCollisional();
    // Each pair is two neighbouring enum values: 0 and 1 intact, 2 and 3 destroyed. The null check
    // matters for the placeholder, which fills slot 0 alone and so registers nothing once
    // destroyed.
    const int iFirst = m_bDestroyedPairActive ? BODY_DESTROYED_A : BODY_INTACT_A;
    for (int i = iFirst; i < iFirst + 2; ++i)
        if (m_apBodies[i])
            pSet->AddObject(m_apBodies[i]);
}

void CBaseBuilding::OnEnabledChanged(bool bEnabled)
{
    // Emptying first keeps a repeated enable from registering the same bodies twice.
    GetCollisional()->RemoveAllObjects();
    if (bEnabled)
        AddActivePair();
}

// The base handler runs at most once per bullet. A rocket from another weapon does its damage and
// returns at the weapon check; an ordinary machine-gun bullet makes its sound, does its damage and
// then fires the event; an ordinary bullet from any other weapon does nothing here.
void CBaseBuilding::OnBulletHit(IBullet* pBullet, int iPartIndex)
{
    if (!pBullet)
        return;
    const int iBulletKind = pBullet->GetBulletType();
    const bool bExplosive = iBulletKind == EBT_BOMB || iBulletKind == EBT_ROCKET || iBulletKind == 4;
    if (bExplosive)
        CInteractiveObject::OnBulletHit(pBullet, iPartIndex);
    IWeapon* pWeapon = pBullet->GetWeapon();
    if (!pWeapon || pWeapon->GetWeaponType() != EWT_MACHINEGUN)
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->PlayEvent3D(WALL_HIT_EVENT, pBullet->GetGlobalPosition(), 1.0f, 0.0f);
    // An explosive bullet from a machine gun has had its damage already.
    if (!bExplosive)
        CInteractiveObject::OnBulletHit(pBullet, iPartIndex);
    // Fired after the damage on either path, so listeners see the building's state after the hit.
    m_BulletHitEvent.Call(CInteractiveObject::SIOHitInfo{this, pBullet});
}

void CBaseBuilding::OnDestroyed(CInteractiveObject* /*pObject*/)
{
    CCollisional* pSet = GetCollisional();
    // Has to be read before the set is emptied: a filled set is the sign that the building was
    // registered, and a disabled one must not gain bodies by being destroyed.
    const bool bRegistered = pSet->GetObjectsCount() > 0;
    pSet->RemoveAllObjects();
    // The flag stays set, so enabling the building again later registers the destroyed pair.
    m_bDestroyedPairActive = true;
    if (bRegistered)
        AddActivePair();
    CreateExplosion();
    const OrvexString* pName = GetName();
    const CExplosionModel* pFire = CExplosionExtension::GetModel();
    // The extension stores the base sound model type, so the cast is needed to reach the burning
    // time; a missing model logs as 0.
    const CBuildingSoundModel* pSound = dynamic_cast<const CBuildingSoundModel*>(CSoundExtension::GetModel());
    OrvexRunLog("building %s destroyed: burns for %.1f s, its fire sounds for %.1f s",
                pName ? pName->GetBuffer() : "(unnamed)", pFire ? pFire->GetDuration() : 0.0f,
                pSound ? pSound->GetBurningDuration() : 0.0f);
}

// Call it after SetDescription: before that there is neither a body nor a part to take the
// corners.
void CBaseBuilding::SetBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    m_vBoxMin = vMin;
    m_vBoxMax = vMax;
    // The cast fails for ordinary buildings, whose mesh or hull bodies stay as they are, but the
    // part's box below changes for them too.
    if (auto* pBox = dynamic_cast<CPhysXBox*>(m_apBodies[BODY_INTACT_A]))
        pBox->SetBox(vMin, vMax);
    if (m_PhysicalState.GetCount() > 0)
    {
        m_PhysicalState[0].m_vBoxMin = vMin;
        m_PhysicalState[0].m_vBoxMax = vMax;
    }
}

void CBaseBuilding::Update(float fDeltaTime)
{
    // Each base has its own Update, so each is called by its qualified name; the plain name would
    // call this override again.
    CInteractiveObject::Update(fDeltaTime);
    CSoundExtension::Update(fDeltaTime);
    CShapeExtension::Update(fDeltaTime);
    CExplosionExtension::Update(fDeltaTime);
}
