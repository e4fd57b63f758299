/*
 * Makes, pools and retires bullets by kind. Fire takes a bullet from its kind's pool, or has the
 * kind's registered creator make one, launches it and appends it to m_Live. For machine guns it
 * also tests the burst's rays in one batch and sets the bullets' lives to their hit times. Update
 * advances the live bullets and returns those whose life has run out to their pools. The ended
 * event fires whenever a bullet leaves m_Live.
 */
#include "Game/Objects/Weapons/BulletFabric.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"
#include "Game/Objects/Weapons/Bombs/BombBullet.h"
#include "Game/Objects/Weapons/Bombs/TorpedoBullet.h"
#include "Game/Objects/Weapons/FragZone/FragBullet.h"
#include "Game/Objects/Weapons/Rockets/RocketBullet.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstring>

namespace
{
// These wrappers give the constructors the one signature of BulletCreator. Only the turret wrapper
// passes the kind on, since its class serves several kinds.
IBullet* CreateRayMachineGunBulletOfKind(int /*iBulletType*/) { return new CRayMachineGunBullet(); }
IBullet* CreateRayTurretBulletOfKind(int iBulletType) { return new CRayTurretBullet(iBulletType); }
IBullet* CreateBombBulletOfKind(int /*iBulletType*/) { return new CBombBullet(); }
IBullet* CreateTorpedoBulletOfKind(int /*iBulletType*/) { return new CTorpedoBullet(); }
IBullet* CreateRocketBulletOfKind(int /*iBulletType*/) { return new CRocketBullet(); }
IBullet* CreateFragBulletOfKind(int /*iBulletType*/) { return new CFragBullet(); }
IBullet* CreateFakeFragBulletOfKind(int /*iBulletType*/) { return new CFakeFragBullet(); }

// The classes of the kinds: the ray bullets, bombs, torpedoes, rockets and flak shells.
struct SBulletFabricKinds
{
    CBulletFabric::BulletCreator m_apCreators[CBulletFabric::KIND_COUNT] = {};
    SBulletFabricKinds()
    {
        m_apCreators[0] = &CreateRayMachineGunBulletOfKind;
        m_apCreators[1] = &CreateBombBulletOfKind;
        m_apCreators[2] = &CreateTorpedoBulletOfKind;
        m_apCreators[3] = &CreateRocketBulletOfKind;
        m_apCreators[4] = &CreateFragBulletOfKind;
        m_apCreators[5] = &CreateFakeFragBulletOfKind;
        for (int i = 6; i < CBulletFabric::KIND_COUNT; ++i)
            m_apCreators[i] = &CreateRayTurretBulletOfKind;
    }
};

SBulletFabricKinds& BulletFabricKinds()
{
    // Built on first use, so a kind can be registered before a CBulletFabric exists; the fabrics
    // share this one table.
    static SBulletFabricKinds s_Kinds;
    return s_Kinds;
}

// Bullets that flew into a player's or an AI's shots: every hit-testing mask.
constexpr uint32_t kBulletFabricPlayerMask = 0xFF;
constexpr uint32_t kBulletFabricAIMask = 0xC1;
} // namespace

const char* GetBulletModelFileName(int iBulletType)
{
    switch (iBulletType)
    {
    case 0:
        return "X_Assets/Bullet/Bullet02.MODEL";
    case 1:
        return "VorennaProject/Models/Vehicles/Air/DefaultBomb.MODEL";
    case 2:
        return "VorennaProject/Models/Vehicles/Air/DefaultTorpedo.MODEL";
    case 3:
        return "VorennaProject/Models/Vehicles/Air/DefaultRocket.MODEL";
    default:
        return "X_Assets/Bullet/BulletTurret.MODEL";
    }
}

void CBulletFabric::RegisterBulletKind(int iBulletType, BulletCreator pCreator)
{
    if (!SBulletParams::IsPooledKind(iBulletType))
    {
        ORVEX_REPORT("CBulletFabric::RegisterBulletKind", "bullet kind %d is outside 0 to %d", iBulletType, KIND_COUNT - 1);
        return;
    }
    // Changes only the bullets made from now on; those already pooled keep their class. A fabric
    // loads models in its constructor alone, for the kinds that have a creator at that time.
    BulletFabricKinds().m_apCreators[iBulletType] = pCreator;
}

CBulletFabric::BulletCreator CBulletFabric::GetBulletCreator(int iBulletType)
{
    return SBulletParams::IsPooledKind(iBulletType) ? BulletFabricKinds().m_apCreators[iBulletType] : nullptr;
}

CBulletFabric::CBulletFabric()
{
    // Kinds of one model file share it.
    for (int i = 0; i < KIND_COUNT; ++i)
    {
        if (!GetBulletCreator(i))
            continue;
        // Kind 4 loads the turret model; kind 5 has the same file name, finds that model at j = 4
        // and shares the pointer. The loop ends at the first match.
        for (int j = 0; j < i && !m_apModels[i]; ++j)
            if (m_apModels[j] && std::strcmp(GetBulletModelFileName(j), GetBulletModelFileName(i)) == 0)
                m_apModels[i] = m_apModels[j];
        if (!m_apModels[i])
            m_apModels[i] = CShapeModel::LoadMesh(GetBulletModelFileName(i));
    }
}

TFunctorArrayOneArg<IBullet*>& CBulletFabric::GetBulletEndedEvent()
{
    static TFunctorArrayOneArg<IBullet*> s_Event;
    return s_Event;
}

CBulletFabric::~CBulletFabric()
{
    for (IBullet* pBullet : m_Live)
    {
        // Fired while the bullet still exists, so that listeners can drop their pointers to it.
        GetBulletEndedEvent().Fire(pBullet);
        delete pBullet;
    }
    m_Live.Clear();
    for (SBulletPool& pool : m_aPools)
    {
        for (IBullet* pBullet : pool.m_Bullets)
            delete pBullet;
        pool.m_Bullets.Clear();
    }
    for (int i = 0; i < KIND_COUNT; ++i)
    {
        CModel3D* pModel = m_apModels[i];
        if (!pModel)
            continue;
        // The pointer is cleared in each slot that shares it before the delete; otherwise a later
        // slot would delete the same model again.
        for (int j = i; j < KIND_COUNT; ++j)
            if (m_apModels[j] == pModel)
                m_apModels[j] = nullptr;
        delete pModel;
    }
}

int CBulletFabric::GetPooledCount(int iBulletType) const
{
    return SBulletParams::IsPooledKind(iBulletType) ? m_aPools[iBulletType].m_Bullets.GetCount() : 0;
}

CModel3D* CBulletFabric::GetModel(int iBulletType) const
{
    return SBulletParams::IsPooledKind(iBulletType) ? m_apModels[iBulletType] : nullptr;
}

void CBulletFabric::CountGrowth(int iCapacityBefore, int iCapacityAfter)
{
    // A push within the capacity leaves both values equal and is not counted; only a reallocation
    // after the warm-up is.
    if (iCapacityAfter != iCapacityBefore && m_fTime >= WARM_UP_TIME)
        ++m_iGrowthAfterWarmUp;
}

IBullet* CBulletFabric::TakeBullet(int iBulletType)
{
    // The kind indexes the pools unchecked, so a caller must have tested it first, as Fire does.
    CVectorSimple<IBullet*>& pool = m_aPools[iBulletType].m_Bullets;
    if (!pool.IsEmpty())
    {
        IBullet* pBullet = pool[pool.GetCount() - 1];
        pool.RemoveAt(pool.GetCount() - 1);
        return pBullet;
    }
    BulletCreator pCreator = GetBulletCreator(iBulletType);
    IBullet* pBullet = pCreator ? pCreator(iBulletType) : nullptr;
    if (!pBullet)
        return nullptr;
    pBullet->SetModel(m_apModels[iBulletType]);
    ++m_iCreated;
    if (m_fTime >= WARM_UP_TIME)
        ++m_iGrowthAfterWarmUp;
    return pBullet;
}

void CBulletFabric::Fire(IWeapon* pWeapon)
{
    if (!pWeapon)
        return;
    const int iWeaponType = pWeapon->GetWeaponType();
    const int iBulletType = pWeapon->GetBulletType();
    if (!SBulletParams::IsPooledKind(iBulletType) || !GetBulletCreator(iBulletType))
    {
        ++m_iDroppedShots;
        ORVEX_REPORT("CBulletFabric::Fire", "no bullet of kind %d (weapon kind %d); shot dropped", iBulletType, iWeaponType);
        return;
    }
    const bool bMachineGun = iWeaponType == EWT_MACHINEGUN;
    // A machine gun with 4 mount points fires 4 bullets at once, and with none it fires nothing;
    // other weapons fire 1. The cap also bounds iBatch, which indexes the batch arrays.
    int iBurst = bMachineGun ? pWeapon->GetMountPoints().GetCount() : 1;
    if (iBurst > MAX_BURST)
        iBurst = MAX_BURST;

    CRayMachineGunBullet* pLast = nullptr;
    int iBatch = 0;
    for (int i = 0; i < iBurst; ++i)
    {
        IBullet* pBullet = TakeBullet(iBulletType);
        if (!pBullet)
        {
            ++m_iDroppedShots;
            ORVEX_REPORT("CBulletFabric::Fire", "bullet of kind %d could not be made; shot dropped", iBulletType);
            continue;
        }
        pBullet->Launch(pWeapon);
        const int iCapacity = m_Live.GetCapacity();
        m_Live.PushBack(pBullet);
        CountGrowth(iCapacity, m_Live.GetCapacity());
        ++m_iFired;
        if (!bMachineGun)
            continue;
        // A machine gun whose kind is registered with another class still fires, but its bullets
        // take no part in the ray test.
        CRayMachineGunBullet* pRay = dynamic_cast<CRayMachineGunBullet*>(pBullet);
        if (!pRay)
            continue;
        const SBulletParams& params = pRay->GetParams();
        m_aRays[iBatch].m_vOrigin = params.m_vStartPosition;
        m_aRays[iBatch].m_vDirection = params.m_vDirection;
        // Points into the bullet itself, so the test writes its result where the bullet keeps it.
        m_apResults[iBatch] = &pRay->GetHitTestResult();
        m_apBatch[iBatch] = pRay;
        ++iBatch;
        pLast = pRay;
    }
    if (!pLast || iBatch == 0)
        return;
    CHitTestManager* pHitTests = CHitTestManager::GetInstance();
    if (!pHitTests)
        return;
    CInteractiveObject* pOwner = pWeapon->GetOwner();
    const bool bPlayer = pOwner && pOwner->GetDesc().m_iPlayer != 0;
    // The batch takes one speed and one life, those of the last ray bullet, so the bullets of a
    // burst need to agree in both.
    const SBulletParams& last = pLast->GetParams();
    pHitTests->TestBulletBatch(m_aRays, m_apResults, iBatch, last.m_fSpeed, last.m_fLifeTime,
                               bPlayer ? kBulletFabricPlayerMask : kBulletFabricAIMask, pOwner, true);
    // Each bullet of the burst ends where its ray ends.
    for (int i = 0; i < iBatch; ++i)
    {
        if (m_apResults[i]->m_pTarget)
            ++m_iHits;
        // A round with 2 s to live that hits after 0.4 s gets a life of 0.4 s, so it is retired
        // about when it arrives. A hit time of 0 leaves the life as launched.
        if (m_apResults[i]->m_fHitTime > 0.0f)
            m_apBatch[i]->SetLifeTime(m_apResults[i]->m_fHitTime);
        // The arrays must not keep pointers into bullets that may be reused or deleted before the
        // next burst.
        m_apResults[i] = &m_UnusedResult;
        m_apBatch[i] = nullptr;
    }
}

void CBulletFabric::Update(float fDt)
{
    m_fTime += fDt;
    int i = 0;
    while (i < m_Live.GetCount())
    {
        IBullet* pBullet = m_Live[i];
        // The life is tested before the update, so a bullet whose life runs out during its update
        // stays in m_Live until the next call.
        if (pBullet->GetLifeTime() > 0.0f)
        {
            pBullet->Update(fDt);
            ++i;
            continue;
        }
        pBullet->Deactivate();
        GetBulletEndedEvent().Fire(pBullet);
        // The pool is chosen by the kind the bullet itself reports, so a creator must make bullets
        // that report the kind it is registered for; otherwise TakeBullet would later hand out the
        // wrong class.
        CVectorSimple<IBullet*>& pool = m_aPools[pBullet->GetBulletType()].m_Bullets;
        const int iCapacity = pool.GetCapacity();
        pool.PushBack(pBullet);
        CountGrowth(iCapacity, pool.GetCapacity());
        // The last live bullet takes the freed place and is visited next.
        m_Live.RemoveAt(i);
    }
}

// Retires the live bullets whatever life they have left and keeps them for reuse, where the
// destructor deletes them. m_Live is walked directly and cleared afterwards, so a handler of the
// ended event must not fire new bullets here.
void CBulletFabric::ReleaseAll()
{
    for (IBullet* pBullet : m_Live)
    {
        pBullet->Deactivate();
        GetBulletEndedEvent().Fire(pBullet);
        m_aPools[pBullet->GetBulletType()].m_Bullets.PushBack(pBullet);
    }
    m_Live.Clear();
}
