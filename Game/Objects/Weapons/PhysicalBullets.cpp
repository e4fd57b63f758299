/*
 * Moves rounds as colliding volumes: each bullet owns one box whose collision event calls back
 * into the bullet's OnHit. Launch gives the volume its mask and puts it in the entity's collision
 * set, UpdateBullet advances the position, and OnHit passes a strike on to the object and sets the
 * life time to zero. That zero also makes later contacts of the same flight return early.
 * Deactivate clears the mask and the set, which leaves the bullet ready for another launch.
 */
#include "Game/Objects/Weapons/PhysicalBullets.h"

#include "Game/Objects/Collisional/BulletCollisional.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/BaseTurret.h"
#include "Game/Objects/Weapons/TurretGunWeapon.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"

namespace
{
// Read at launch only, so a change leaves rounds already in flight with the mask they have.
bool g_bPhysicalBulletsEveryRoundAsPlayers = false;

// The hit of a physical round: part index -1 (no particular part).
constexpr int kPhysicalBulletNoPart = -1;
} // namespace

CPhysicalBullet::CPhysicalBullet(int iBulletType) : CBaseBullet(iBulletType), m_pVolume(new CBulletCollisional())
{
    // Stored as exactly a CEntity3D pointer, because ContactObject casts the user data back to
    // that type; the address of another base class could differ.
    m_pVolume->SetUserData(static_cast<CEntity3D*>(this));
    m_pVolume->SetLocalBox(OrvexVector3f(-ROUND_HALF_SIZE, -ROUND_HALF_SIZE, -ROUND_HALF_SIZE),
                           OrvexVector3f(ROUND_HALF_SIZE, ROUND_HALF_SIZE, ROUND_HALF_SIZE), OrvexVector3f());
    // Bound through IBullet, so the event reaches the OnHit of the derived round.
    m_pVolume->GetCollisionEvent().Add(static_cast<IBullet*>(this), &IBullet::OnHit);
}

CPhysicalBullet::~CPhysicalBullet()
{
    // The set has to let go of the volume before the delete below, or it would hold a dangling
    // pointer.
    GetCollisional()->RemoveAllObjects();
    m_pVolume->GetCollisionEvent().Remove(static_cast<IBullet*>(this), &IBullet::OnHit);
    delete m_pVolume;
}

// A null contact, empty user data and an entity that is not interactive all end as null, so
// callers need one test.
CInteractiveObject* CPhysicalBullet::ContactObject(const CCollisionalObject3d* pContact)
{
    CEntity3D* pEntity = pContact ? static_cast<CEntity3D*>(pContact->GetUserData()) : nullptr;
    return dynamic_cast<CInteractiveObject*>(pEntity);
}

void CPhysicalBullet::LaunchWithMask(IWeapon* pWeapon, int iMask)
{
    CBaseBullet::Launch(pWeapon);
    SetPosition(m_Params.m_vStartPosition);
    OrvexVector3f vUp(0.0f, 0.0f, 1.0f);
    // A direction straight up or down is parallel to z: the cross product is zero and gives no
    // side axis, so y becomes the up vector instead.
    if (m_Params.m_vDirection.Cross(vUp).LengthSquared() <= 0.0f)
        vUp = OrvexVector3f(0.0f, 1.0f, 0.0f);
    SetOrientation(m_Params.m_vDirection, vUp);
    // Cleared before the visual-only return, so such a round cannot keep the mask of an earlier
    // launch.
    m_pVolume->SetMask(0);
    if (m_Params.m_bVisualOnly)
        return;
    m_pVolume->SetMask(iMask);
    // The count test keeps the volume from being added twice when a bullet is launched again
    // without Deactivate.
    if (GetCollisional()->GetObjectsCount() == 0)
        GetCollisional()->AddObject(m_pVolume);
}

void CPhysicalBullet::UpdateBullet(float fDeltaTime) { IncPosition(GetDirection() * (m_Params.m_fSpeed * fDeltaTime)); }

void CPhysicalBullet::Deactivate()
{
    CBaseBullet::Deactivate();
    m_pVolume->SetMask(0);
    GetCollisional()->RemoveAllObjects();
}

void CMachinegunBullet::SetEveryRoundAsPlayers(bool bEvery) { g_bPhysicalBulletsEveryRoundAsPlayers = bEvery; }

bool CMachinegunBullet::IsEveryRoundAsPlayers() { return g_bPhysicalBulletsEveryRoundAsPlayers; }

void CMachinegunBullet::Launch(IWeapon* pWeapon)
{
    CInteractiveObject* pOwner = pWeapon ? pWeapon->GetOwner() : nullptr;
    const bool bPlayer = pOwner && pOwner->GetDesc().m_iPlayer != 0;
    // The masks differ by 0x1001DE - 0x1001D0 = 0xE, which holds the dust bit 2 and the water bit
    // 4; an AI round's mask has neither.
    LaunchWithMask(pWeapon, bPlayer || g_bPhysicalBulletsEveryRoundAsPlayers ? PLAYER_MASK : AI_MASK);
}

void CMachinegunBullet::OnHit(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    if (!pCollision || !m_bFlying || m_Params.m_fLifeTime <= 0.0f)
        return;
    CInteractiveObject* pShooter = m_pWeapon ? m_pWeapon->GetOwner() : nullptr;
    for (int i = 0; i < pCollision->m_CollisionalObjectSet.GetCount(); ++i)
    {
        const CCollisionalObject3d* pContact = pCollision->m_CollisionalObjectSet.Get(i);
        if (!pContact)
            continue;
        const int iGroup = pContact->GetGroup();
        // Strike bits win over dust and water when a contact has both. A striking contact that is
        // the shooter, or has no interactive object, is passed over without any effect and the
        // loop goes on.
        if (iGroup & STRIKE_GROUPS)
        {
            CInteractiveObject* pObject = ContactObject(pContact);
            if (pObject && pObject != pShooter)
            {
                m_pHitObject = pObject;
                pObject->OnBulletHit(this, kPhysicalBulletNoPart);
                // Returning at once means one object at most is hit, even when several touch in
                // the same event; CTurretBullet hits them all.
                m_Params.m_fLifeTime = 0.0f;
                return;
            }
        }
        else if (iGroup & DUST_GROUP)
            CParticleCache::GetInstance()->CreateTemporaryEmitter("EPT_VEHICLE_DUST", GetGlobalPosition(), nullptr, EFFECT_TIME);
        else if (iGroup & WATER_GROUP)
            CParticleCache::GetInstance()->CreateTemporaryEmitter("EPT_SHIP_TRAIL", GetGlobalPosition(), nullptr, EFFECT_TIME);
    }
}

// This mask has no 0x100 bit, which is one of STRIKE_GROUPS, and no dust or water bits.
void CTurretBullet::Launch(IWeapon* pWeapon) { LaunchWithMask(pWeapon, MASK); }

void CTurretBullet::UpdateBullet(float fDeltaTime)
{
    // At speed 500 and a 0.02 s frame the round moves 10 units; a launcher velocity of 100 along
    // the same line adds 2 more.
    OrvexVector3f vMove = GetDirection() * (m_Params.m_fSpeed * fDeltaTime);
    if (m_Params.m_bAddLauncherVelocity)
        vMove += m_Params.m_vLauncherVelocity * fDeltaTime;
    IncPosition(vMove);
}

void CTurretBullet::OnHit(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    if (!pCollision || !m_bFlying || m_Params.m_fLifeTime <= 0.0f)
        return;
    IWeapon* pWeapon = m_pWeapon;
    CInteractiveObject* pShooter = pWeapon ? pWeapon->GetOwner() : nullptr;
    // The turret that fired is the round's other own object.
    const auto* pGun = dynamic_cast<const CTurretGunWeapon*>(pWeapon);
    const CInteractiveObject* pTurret = pGun ? pGun->GetTurret() : nullptr;
    bool bStruck = false;
    for (int i = 0; i < pCollision->m_CollisionalObjectSet.GetCount(); ++i)
    {
        CInteractiveObject* pObject = ContactObject(pCollision->m_CollisionalObjectSet.Get(i));
        if (!pObject || pObject == pShooter || pObject == pTurret)
            continue;
        m_pHitObject = pObject;
        pObject->OnBulletHit(this, kPhysicalBulletNoPart);
        bStruck = true;
    }
    // Ended only after the loop, so two objects touched in one event both take the hit, and
    // m_pHitObject is left naming the last one.
    if (bStruck)
        m_Params.m_fLifeTime = 0.0f;
}
