/*
 * Keeps the launch state and life time common to the bullet kinds, leaving the flight to
 * UpdateBullet, which sees the life time already reduced.
 */
#include "Game/Objects/Weapons/BaseBullet.h"

#include "Game/Objects/Weapons/Weapon.h"

void CBaseBullet::Update(float fDeltaTime)
{
    m_Params.m_fLifeTime -= fDeltaTime;
    UpdateBullet(fDeltaTime);
}

void CBaseBullet::Launch(IWeapon* pWeapon)
{
    SetActive(true);
    m_pWeapon = pWeapon;
    m_bFlying = true;
    m_bExploded = false;
    if (!pWeapon)
        return;
    if (const SBulletParams* pParams = pWeapon->GetBulletParams())
        m_Params = *pParams;
    // The fresh copy above keeps the multiplier from compounding on reuse: 100 at 1.5 gives 150 at
    // each launch.
    m_Params.m_fDamage *= pWeapon->GetDamageMultiplier();
}

void CBaseBullet::Deactivate()
{
    SetActive(false);
    m_pWeapon = nullptr;
    m_bFlying = false;
    m_bExploded = false;
}
