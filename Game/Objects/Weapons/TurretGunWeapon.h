// The gun of a turret: one shot per Fire, from the record's muzzles in turn (scaled with the
// turret's owner), along the gun entity's forward axis with a random aim error, carrying a
// plane owner's velocity. Every tracer-interval-th shot trails smoke; a hidden turret fires
// only those. The bullet kind is chosen from the turret type at each shot. The turret binds
// the fired event. Fire allocates nothing.
#pragma once

#include "Game/Objects/Weapons/BaseWeapon.h"

class CBaseTurret;
struct SBaseTurretConfig;

class CTurretGunWeapon : public CBaseWeapon
{
public:
    // Three uniform values of [0, this] make the aim error's random direction.
    static constexpr float AIM_ERROR_RANGE = 10.0f;

    // Damage, bullet speed and life time (range / speed) from the turret's record; explosion
    // damage 0; weapon kind 4. A record whose bullet speed is not above 0 gives a gun that
    // fires nothing (reported); a tracer interval below 1 counts as 1 (reported).
    CTurretGunWeapon(CInteractiveObject* pOwner, CBaseTurret* pTurret, int iTracerInterval, float fMuzzleScale);

    void Fire() override;
    void Update(float /*fDeltaTime*/) override {}

    CBaseTurret* GetTurret() const { return m_pTurret; }
    int GetShotCount() const { return m_iShotCount; }
    int GetTracerInterval() const { return m_iTracerInterval; }
    int GetMuzzleCount() const { return m_iMuzzleCount; }
    // Shots emitted (a hidden turret's held shots are not).
    int GetEmittedCount() const { return m_iEmitted; }
    bool CanShoot() const { return m_bCanShoot; }

private:
    CBaseTurret* m_pTurret; // not owned
    const SBaseTurretConfig* m_pRecord = nullptr;
    int m_iVisualOnlyPeriod = 1;
    int m_iShotCount = 0;
    int m_iTracerInterval;
    int m_iMuzzleCount = 0;
    float m_fMuzzleScale;
    float m_fRange = 0.0f;
    float m_fSpread = 0.0f;
    bool m_bCanShoot = true;
    int m_iEmitted = 0;
};
