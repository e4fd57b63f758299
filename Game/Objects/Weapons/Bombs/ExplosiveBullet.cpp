/*
 * Gives explosive bullets their common life cycle around one physics box. Launch resets the bullet
 * and hands it to the weapon; the subclass later puts the box into the collision set and sets its
 * mask, after which contacts arrive through OnBoxContact at the subclass's OnHit.
 * StartSharedExplosion takes the box out again and asks the damage-explosion manager for the area
 * damage. m_bBoxInSet follows the set, so a repeated add or removal of the box does nothing.
 */
#include "Game/Objects/Weapons/Bombs/ExplosiveBullet.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/HeavyWeaponOwner.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/VNManagers/DamageExplosionManager/DamageExplosionManager.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cmath>

CExplosiveBullet::CExplosiveBullet(int iBulletType, const OrvexVector3f& vBoxMin, const OrvexVector3f& vBoxMax,
                                   int iBoxGroup)
    : CBaseBullet(iBulletType)
{
    // Not static: a static box never meets the static world (terrain, buildings) it falls onto.
    m_pBox = new CPhysXInteractiveCollisionalObject(vBoxMin, vBoxMax, OrvexVector3f(), false);
    // GetContactObject casts the user data straight back to CEntity3D, so exactly that pointer
    // type has to be stored; a pointer to another base could have a different address.
    m_pBox->SetUserData(static_cast<CEntity3D*>(this));
    m_pBox->SetGroup(iBoxGroup);
    m_pBox->SetMask(0);
    m_pBox->GetCollisionEvent().Add(this, &CExplosiveBullet::OnBoxContact);
    SetActive(false);
}

CExplosiveBullet::~CExplosiveBullet()
{
    // The box leaves the collision set and loses its handler before it is deleted, so the set
    // keeps no pointer to a dead box.
    TakeBoxOutOfSet();
    m_pBox->GetCollisionEvent().Remove(this, &CExplosiveBullet::OnBoxContact);
    delete m_pBox;
}

void CExplosiveBullet::OnBoxContact(ICollisionallObject3dInterface::SCollisionInfo* pCollision) { OnHit(pCollision); }

CInteractiveObject* CExplosiveBullet::GetContactObject(const CCollisionalObject3d* pContact)
{
    // The static cast relies on the user data being a CEntity3D or null; the dynamic cast then
    // turns an entity that is not interactive into null.
    CEntity3D* pOwner = pContact ? static_cast<CEntity3D*>(pContact->GetUserData()) : nullptr;
    return dynamic_cast<CInteractiveObject*>(pOwner);
}

CInteractiveObject* CExplosiveBullet::GetShooter() const { return m_pWeapon ? m_pWeapon->GetOwner() : nullptr; }

IHeavyWeaponOwner* CExplosiveBullet::GetCarrier() const { return dynamic_cast<IHeavyWeaponOwner*>(GetShooter()); }

namespace
{
// A coordinate as the run log shows it, in whole metres: a place just under the water's surface
// reads 0, not -0.
double ExplosiveLogShown(float fValue)
{
    return std::round(static_cast<double>(fValue)) + 0.0;
}
} // namespace

void CExplosiveBullet::LogEnd(const char* szKind, const char* szHow, const CInteractiveObject* pObject,
                              const char* szAfter) const
{
    const CInteractiveObject* pShooter = GetShooter();
    const OrvexString* pShooterName = pShooter ? pShooter->GetName() : nullptr;
    const OrvexString* pObjectName = pObject ? pObject->GetName() : nullptr;
    const OrvexVector3f vAt = GetGlobalPosition();
    OrvexRunLog("%s of %s: %s%s%s%s at (%.0f, %.0f, %.0f)", szKind, pShooterName ? pShooterName->AsChar() : "?", szHow,
                pObject ? " " : "", pObject ? (pObjectName ? pObjectName->AsChar() : "?") : "",
                szAfter ? szAfter : "", ExplosiveLogShown(vAt.x), ExplosiveLogShown(vAt.y), ExplosiveLogShown(vAt.z));
}

float CExplosiveBullet::GetKindTTL() const
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_physicsData.GetBulletTTL(m_iBulletType) : 0.0f;
}

CParticleEmitterCached* CExplosiveBullet::MakeEmitter(const char* szType)
{
    CParticleEmitterCached* pEmitter = new CParticleEmitterCached(szType);
    pEmitter->SetPaused(true);
    return pEmitter;
}

void CExplosiveBullet::StartEmitterHere(CParticleEmitterCached* pEmitter)
{
    if (!pEmitter)
        return;
    // Moved before it is resumed, so nothing is emitted at the place of its last use.
    pEmitter->SetGlobalPosition(GetGlobalPosition());
    pEmitter->SetPaused(false);
}

void CExplosiveBullet::SetHidden(bool bHidden)
{
    m_bHidden = bHidden;
    SetActive(!bHidden);
}

void CExplosiveBullet::PutBoxIntoSet()
{
    if (m_bBoxInSet)
        return;
    GetCollisional()->AddObject(m_pBox);
    m_bBoxInSet = true;
}

void CExplosiveBullet::TakeBoxOutOfSet()
{
    if (!m_bBoxInSet)
        return;
    GetCollisional()->RemoveObject(m_pBox);
    m_bBoxInSet = false;
}

void CExplosiveBullet::Launch(IWeapon* pWeapon)
{
    CBaseBullet::Launch(pWeapon);
    m_bFlying = false;
    m_iState = 0;
    m_pHitObject = nullptr;
    SetHidden(false);
    // Comes last, so that the rack receives a bullet that is already reset and shown.
    if (pWeapon)
        pWeapon->AttachBullet(this);
}

void CExplosiveBullet::Deactivate()
{
    CBaseBullet::Deactivate();
    m_pBox->SetMask(0);
    // Goes before RemoveAllObjects so that m_bBoxInSet is cleared too; were it left true, the next
    // PutBoxIntoSet would return without adding the box.
    TakeBoxOutOfSet();
    StopEffects();
    GetCollisional()->RemoveAllObjects();
    m_bHidden = true;
    m_pHitObject = nullptr;
}

float CExplosiveBullet::GetExplosionRadius()
{
    // A range of 20 with a player multiplier of 1.5 gives 30 when the shooter's m_iPlayer is not
    // 0; for another shooter, or none, it stays 20.
    float fRadius = m_Params.m_fExplosionRange;
    const CInteractiveObject* pShooter = GetShooter();
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pShooter && pShooter->GetDesc().m_iPlayer != 0 && pGlobalData)
        fRadius *= pGlobalData->m_physicsData.GetPlayerRangeMultiplier(m_iBulletType);
    return fRadius;
}

void CExplosiveBullet::StartSharedExplosion(const char* szFunction)
{
    // Only a caller that gives a name is counted and reported: CTorpedoBullet passes null, so its
    // explosions leave the count alone.
    if (szFunction)
    {
        if (m_iExplosionCount > 0)
            ORVEX_REPORT(szFunction, "%s() - ExplodeTimes > 0\n", szFunction);
        ++m_iExplosionCount;
    }
    // The bullet is hidden, its box switched off and m_bExploded set before the manager is called,
    // so it is already out of play when the damage is asked for. Without a manager it still ends
    // this way, but causes no area damage.
    SetHidden(true);
    m_pBox->SetMask(0);
    TakeBoxOutOfSet();
    m_bExploded = true;
    IGlobalAccess* pAccess = GetGlobalAccess();
    if (CDamageExplosionManager* pExplosions = pAccess ? pAccess->GetDamageExplosionManager() : nullptr)
        pExplosions->CreateExplosionAt(this, GetExplosionRadius(), m_Params.m_fExplosionDamage, false, GetHitObject());
}

void CExplosiveBullet::BlurWhileSeen()
{
    if (!WasVisible() || !IsActive())
        return;
    IGlobalAccess* pAccess = GetGlobalAccess();
    if (CVorennaWorld* pWorld = pAccess ? pAccess->GetWorld() : nullptr)
        pWorld->AddBlurredObject(*this);
}
