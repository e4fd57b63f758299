/*
 * Runs racks of mounted items through release and reload, and predicts where a drop will land.
 * Item i and mount point i belong together, so AddMountPoint grows both lists. Update readies an
 * item when its timer runs out, Fire releases the first ready one through the fired event,
 * AttachBullet hands a bullet to a free item, and the emptied item starts its reload.
 * PredictImpact stands apart from that cycle: it reads the owner's place, heading and speed and
 * fills the impact record.
 */
#include "Game/Objects/Weapons/HeavyWeapon.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/HeavyWeaponOwner.h"

#include <cmath>

CHeavyWeapon::CHeavyWeapon(CInteractiveObject* pOwner) : CBaseWeapon(pOwner)
{
    if (m_pOwner)
        m_pOwner->GetDestroyedEvent().Add(this, &CHeavyWeapon::OnOwnerDestroyed);
}

// An owner still set here must be alive, since its event is used to unsubscribe.
CHeavyWeapon::~CHeavyWeapon()
{
    if (m_pOwner)
        m_pOwner->GetDestroyedEvent().Remove(this, &CHeavyWeapon::OnOwnerDestroyed);
}

void CHeavyWeapon::DescribeBullet(int iKind)
{
    // The kind is set even without global data; the numbers then keep what they had.
    m_BulletParams.m_iBulletType = iKind;
    m_iWeaponType = iKind;
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData)
        return;
    const CPhysicsData& tuning = pGlobalData->m_physicsData;
    m_BulletParams.m_fLifeTime = tuning.GetBulletTTL(iKind);
    m_BulletParams.m_fDamage = tuning.GetBalisticDamage(iKind);
    m_BulletParams.m_fExplosionDamage = tuning.GetExplosionDamage(iKind);
    m_BulletParams.m_fExplosionRange = tuning.GetExplosionRange(iKind);
    m_BulletParams.m_fSpeed = tuning.GetBulletSpeed(iKind, true);
}

IHeavyWeaponOwner* CHeavyWeapon::GetHeavyOwner() const { return dynamic_cast<IHeavyWeaponOwner*>(m_pOwner); }

CEntity3D* CHeavyWeapon::GetReleaseEntity() const
{
    IHeavyWeaponOwner* pOwner = GetHeavyOwner();
    CEntity3D* pEntity = pOwner ? pOwner->GetReleaseEntity() : nullptr;
    return pEntity ? pEntity : m_pOwner;
}

bool CHeavyWeapon::IsItemReady(int iIndex) const
{
    return iIndex >= 0 && iIndex < m_Items.GetCount() && m_Items[iIndex].m_bReady;
}

// A new item has no reload time to wait for, so the next Update with a living owner readies it and
// counts it as ammunition.
const SWeaponMountPoint& CHeavyWeapon::AddMountPoint(const OrvexVector3f& vPosition, int iValue)
{
    m_Items.PushBack(SMountedItem());
    return CBaseWeapon::AddMountPoint(vPosition, iValue);
}

void CHeavyWeapon::AttachBullet(IBullet* pBullet)
{
    if (!pBullet)
        return;
    for (SMountedItem& item : m_Items)
    {
        if (item.m_pBullet || item.m_fReloadTimer > 0.0f)
            continue;
        item.m_pBullet = pBullet;
        return;
    }
}

void CHeavyWeapon::Fire()
{
    int iItem = -1;
    for (int i = 0; i < m_Items.GetCount() && iItem < 0; ++i)
        if (m_Items[i].m_bReady)
            iItem = i;
    if (iItem < 0)
        return;
    m_iLastReleased = iItem;
    if (const CEntity3D* pEntity = GetReleaseEntity())
    {
        m_BulletParams.m_vStartPosition =
            pEntity->GetGlobalOrientationMatrix() * m_MountPoints[iItem].m_vPosition + pEntity->GetGlobalPosition();
        m_BulletParams.m_vDirection = pEntity->GetGlobalDirection();
    }
    // The item is still ready, with its timer run out, while the event is raised, so a bullet made
    // in a handler can take it through AttachBullet. Starting the reload before this would make
    // AttachBullet pass the item over.
    m_FiredEvent.Call(this);
    if (IBullet* pBullet = m_Items[iItem].m_pBullet)
    {
        pBullet->OnLaunched();
        m_BulletCreatedEvent.Call(pBullet);
    }
    AddAmmo(-1);
    SMountedItem& item = m_Items[iItem];
    item.m_pBullet = nullptr;
    item.m_bReady = false;
    item.m_fReloadTimer = m_fReloadTime;
}

void CHeavyWeapon::Update(float fDeltaTime)
{
    // A destroyed owner freezes the reloads; a rack without an owner goes on.
    if (m_pOwner && m_pOwner->IsDestroyed())
        return;
    for (int i = 0; i < m_Items.GetCount(); ++i)
    {
        SMountedItem& item = m_Items[i];
        if (item.m_bReady)
            continue;
        item.m_fReloadTimer -= fDeltaTime;
        if (item.m_fReloadTimer > 0.0f)
            continue;
        item.m_bReady = true;
        AddAmmo(1);
    }
}

void CHeavyWeapon::OnOwnerEnabled(bool bEnabled)
{
    for (SMountedItem& item : m_Items)
        if (item.m_pBullet)
            item.m_pBullet->SetActive(bEnabled);
}

void CHeavyWeapon::HideMountedBullets() { OnOwnerEnabled(false); }

void CHeavyWeapon::OnOwnerDestroyed(CInteractiveObject* /*pOwner*/) { HideMountedBullets(); }

CRocketWeapon::CRocketWeapon(CInteractiveObject* pOwner) : CHeavyWeapon(pOwner) { DescribeBullet(EWT_ROCKET); }

CBombWeapon::CBombWeapon(CInteractiveObject* pOwner) : CDropableWeapon(pOwner) { DescribeBullet(EWT_BOMB); }

CTorpedoWeapon::CTorpedoWeapon(CInteractiveObject* pOwner) : CDropableWeapon(pOwner) { DescribeBullet(EWT_TORPEDO); }

namespace
{
// The place of a drop after fTime s: along the velocity, falling under gravity.
OrvexVector3f DropPointAt(const OrvexVector3f& vStart, const OrvexVector3f& vVelocity, float fGravity, float fTime)
{
    OrvexVector3f vPoint = vStart + vVelocity * fTime;
    vPoint.z = vStart.z + vVelocity.z * fTime + fGravity * fTime * fTime * 0.5f;
    return vPoint;
}
} // namespace

const SDropImpact& CDropableWeapon::PredictImpact()
{
    // Cleared first, so an early return leaves an invalid record; the fall point and fall time
    // then keep their former values.
    m_Impact = SDropImpact();
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const float fGravity = pGlobalData ? pGlobalData->m_physicsData.GetGravity() : 0.0f;
    // A gravity that does not pull down gives no fall to predict.
    if (!m_pOwner || !(fGravity < 0.0f))
        return m_Impact;
    const OrvexVector3f vStart = m_pOwner->GetGlobalPosition();
    const IHeavyWeaponOwner* pCarrier = GetHeavyOwner();
    float fSpeed = pCarrier ? pCarrier->GetPresentSpeed() : 0.0f;
    if (pCarrier && fSpeed > pCarrier->GetSpeedLimit())
        fSpeed = pCarrier->GetSpeedLimit();
    // The vertical speed is raised by 1 and any climb cut to 0: level flight drops with 0, a dive
    // at 30 starts with -29.
    OrvexVector3f vVelocity = m_pOwner->GetGlobalDirection() * fSpeed + OrvexVector3f(0.0f, 0.0f, 1.0f);
    if (vVelocity.z > 0.0f)
        vVelocity.z = 0.0f;

    // Solves z + vz * t + g * t * t / 2 = 0 for the time to reach height 0. From 500 with vz 0 and
    // g -10 the root is 200 and the time -200 / -20 = 10 s.
    const float fRoot = std::sqrt(std::fabs(4.0f * vVelocity.z * vVelocity.z - 8.0f * vStart.z * fGravity));
    float fTime = (-2.0f * vVelocity.z - fRoot) / (2.0f * fGravity);
    if (fTime < 0.0f)
        fTime = (-2.0f * vVelocity.z + fRoot) / (2.0f * fGravity);
    m_fFallTime = fTime;
    m_vFallPoint = DropPointAt(vStart, vVelocity, fGravity, 1.1f * fTime);
    // The curve is traced as two straight pieces, up to 0.6 and then to 1.1 of the fall time. In
    // the example above they end at heights 320 and -105, so the second one crosses height 0
    // before it ends.
    const OrvexVector3f vNear = DropPointAt(vStart, vVelocity, fGravity, 0.6f * fTime);

    SWorldTraceResult trace;
    bool bHit = TraceSegmentAgainstWorld(vStart, vNear, trace, true, true, true);
    if (!bHit)
    {
        trace = SWorldTraceResult();
        bHit = TraceSegmentAgainstWorld(vNear, m_vFallPoint, trace, true, true, true);
    }
    // Nothing met: the far point is moved down by its height above the ground, and a place without
    // terrain counts as water.
    if (!bHit || !trace.m_pNearest)
    {
        float fHeight = 0.0f;
        const bool bTerrain = GetHeightAboveGround(m_vFallPoint, fHeight);
        m_Impact.m_vPoint = OrvexVector3f(m_vFallPoint.x, m_vFallPoint.y, m_vFallPoint.z - fHeight);
        m_Impact.m_vNormal = OrvexVector3f(0.0f, 0.0f, 1.0f);
        m_Impact.m_vGroundPoint = m_Impact.m_vPoint;
        m_Impact.m_vGroundNormal = m_Impact.m_vNormal;
        m_Impact.m_bValid = true;
        m_Impact.m_bWater = !bTerrain;
        return m_Impact;
    }
    const STraceResult& nearest = *trace.m_pNearest;
    m_Impact.m_vPoint = nearest.m_vPoint;
    m_Impact.m_vNormal = nearest.m_vNormal;
    m_Impact.m_bValid = true;
    m_Impact.m_bWater = trace.m_pNearest == &trace.m_Water;
    const STraceResult* pGround = &nearest;
    // A static mesh is not ground, so the ground point is the nearer of terrain and water on the
    // same trace: terrain at 40 wins over water at 55. With neither met, the mesh's own point is
    // used.
    if (trace.m_pNearest == &trace.m_StaticMesh)
    {
        if (trace.m_Terrain.m_bHit && (!trace.m_Water.m_bHit || trace.m_Water.m_fDistance > trace.m_Terrain.m_fDistance))
            pGround = &trace.m_Terrain;
        else if (!trace.m_Water.m_bHit)
            pGround = &trace.m_StaticMesh;
        else
            pGround = &trace.m_Water;
    }
    m_Impact.m_vGroundPoint = pGround->m_vPoint;
    m_Impact.m_vGroundNormal = pGround->m_vNormal;
    return m_Impact;
}
