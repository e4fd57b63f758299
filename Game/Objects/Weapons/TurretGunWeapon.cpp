/*
 * Turns each Fire into one filled-in set of bullet parameters and a fired event. The constructor
 * takes the lasting values from the turret's record once; Fire then adds what changes from shot to
 * shot, the tracer flags, direction and start point, and hands the weapon to the event's listener.
 * The parameter block is reused, so the values of one shot stand only until a later Fire writes
 * over them.
 */
#include "Game/Objects/Weapons/TurretGunWeapon.h"

#include "Game/GlobalData/BaseTurretConfig.h"
#include "Game/Objects/Weapons/BaseTurret.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Game/Objects/Weapons/WeaponOwner.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Useful/Report.h"

CTurretGunWeapon::CTurretGunWeapon(CInteractiveObject* pOwner, CBaseTurret* pTurret, int iTracerInterval,
                                   float fMuzzleScale)
    : CBaseWeapon(pOwner), m_pTurret(pTurret), m_iTracerInterval(iTracerInterval), m_fMuzzleScale(fMuzzleScale)
{
    m_iWeaponType = EWT_GUN;
    m_pRecord = pTurret ? pTurret->GetRecord() : nullptr;
    const int iType = pTurret ? pTurret->GetTurretType() : -1;
    if (m_iTracerInterval < 1)
    {
        ORVEX_REPORT("CTurretGunWeapon::CTurretGunWeapon", "turret type %d: tracer interval %d; every shot trails smoke",
                     iType, m_iTracerInterval);
        // Fire divides the shot count by this interval for its remainder, so a 0 kept here would
        // be a division by zero.
        m_iTracerInterval = 1;
    }
    if (!m_pRecord)
    {
        m_bCanShoot = false;
        return;
    }
    m_iMuzzleCount = m_pRecord->m_iMuzzlesCount;
    // A count that does not fit the record's muzzle array becomes 0, and Fire then starts its
    // shots at the gun entity's own position.
    if (m_iMuzzleCount < 0 || m_iMuzzleCount > SBaseTurretConfig::MUZZLES_CAPACITY)
        m_iMuzzleCount = 0;
    m_fRange = m_pRecord->m_fRange;
    m_fSpread = TurretRecordSpread(*m_pRecord);
    m_BulletParams.m_iBulletType = GetTurretBulletType(iType);
    m_BulletParams.m_fDamage = m_pRecord->m_fDamage;
    m_BulletParams.m_fExplosionDamage = 0.0f;
    m_BulletParams.m_fSpeed = m_pRecord->m_fBulletSpeed;
    // The negated test refuses a NaN speed as well as zero and negative ones, before the division
    // below.
    if (!(m_BulletParams.m_fSpeed > 0.0f))
    {
        ORVEX_REPORT("CTurretGunWeapon::CTurretGunWeapon", "turret type %d: bullet speed %g; the gun fires nothing", iType,
                     static_cast<double>(m_BulletParams.m_fSpeed));
        m_bCanShoot = false;
        return;
    }
    m_BulletParams.m_fLifeTime = m_fRange / m_BulletParams.m_fSpeed;
    if (m_iMuzzleCount == 0)
        ORVEX_REPORT("CTurretGunWeapon::CTurretGunWeapon", "turret type %d has no muzzle; it fires from its gun", iType);
}

void CTurretGunWeapon::Fire()
{
    if (!m_bCanShoot || !m_pTurret)
        return;
    SBulletParams& params = m_BulletParams;
    params.m_bVisualOnly = m_iShotCount % m_iVisualOnlyPeriod != 0;
    // The count is tested before it rises, so the first shot is a tracer: with an interval of 5,
    // shots 0, 5 and 10 trail.
    params.m_bTrailAtLaunch = m_iShotCount % m_iTracerInterval == 0;
    ++m_iShotCount;
    params.m_bVisibleAtLaunch = true;
    // A hidden turret emits only its tracers.
    if (m_pTurret->IsHidden() && (params.m_bVisualOnly || !params.m_bTrailAtLaunch))
        return;
    params.m_iBulletType = GetTurretBulletType(m_pTurret->GetTurretType());

    CEntity3D* pGun = m_pTurret->GetGunEntity();
    const OrvexVector3f vForward = pGun ? pGun->GetGlobalDirection() : OrvexVector3f(1.0f, 0.0f, 0.0f);
    CInteractiveObject* pOwner = m_pTurret->GetOwnerObject();
    if (pOwner && pOwner->GetDesc().m_eObjectType == EOT_PLANE)
    {
        const IHitTestShape* pShape = dynamic_cast<const IHitTestShape*>(pOwner);
        params.m_vLauncherVelocity = pOwner->GetGlobalDirection() * (pShape ? pShape->GetHitTestSpeed() : 0.0f);
        params.m_vLauncherVelocity.w = 1.0f;
        params.m_bAddLauncherVelocity = true;
    }

    // A random direction of three positive parts, centred on 0 and scaled by the spread.
    OrvexVector3f vError(RandomFloat(AIM_ERROR_RANGE), 0.0f, 0.0f);
    vError.y = RandomFloat(AIM_ERROR_RANGE);
    vError.z = RandomFloat(AIM_ERROR_RANGE);
    const float fErrorLength = vError.Length();
    if (fErrorLength > 0.0f)
        vError = vError * (1.0f / fErrorLength);
    // Each part of the unit error lies in 0 to 1, so the offset is at most half the spread per
    // axis, measured at full range. With a spread of 20, an error of (1, 0, 0) shifts the aim by
    // (10, -10, -10).
    OrvexVector3f vAim = vForward * m_fRange + (vError - OrvexVector3f(0.5f, 0.5f, 0.5f)) * m_fSpread;
    const float fAimLength = vAim.Length();
    params.m_vDirection = fAimLength > 0.0f ? vAim * (1.0f / fAimLength) : vForward;
    params.m_vDirection.w = 1.0f;

    OrvexVector3f vStart = pGun ? pGun->GetGlobalPosition() : m_pTurret->GetGlobalPosition();
    if (m_iMuzzleCount > 0 && pGun)
    {
        // The count has risen by now: with two muzzles the first shot leaves from index 1, the
        // second from index 0.
        const OrvexVector3f& vMuzzle = m_pRecord->m_avMuzzles[m_iShotCount % m_iMuzzleCount];
        vStart += pGun->GetGlobalOrientationMatrix() * (vMuzzle * m_fMuzzleScale);
    }
    vStart.w = 1.0f;
    params.m_vStartPosition = vStart;
    ++m_iEmitted;
    m_FiredEvent.Call(this);
}
