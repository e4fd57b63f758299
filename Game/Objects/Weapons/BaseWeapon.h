// What the weapons share: the owner, the kind, the ammunition with its event, the bullet
// description, the mount points, the fired and bullet-created events, the visible flag, the
// owner's controller set-up and a damage multiplier. Concrete weapons fire and update.
#pragma once

#include "Game/Objects/Weapons/Weapon.h"

class CBaseWeapon : public IWeapon
{
public:
    // Kind 7 until the concrete weapon sets it; no ammunition; a description of kind 49.
    explicit CBaseWeapon(CInteractiveObject* pOwner);
    ~CBaseWeapon() override;
    CBaseWeapon(const CBaseWeapon&) = delete;
    CBaseWeapon& operator=(const CBaseWeapon&) = delete;

    const SWeaponMountPoint& AddMountPoint(const OrvexVector3f& vPosition, int iValue) override;
    const CMountPoints& GetMountPoints() const override { return m_MountPoints; }
    void AttachBullet(IBullet* /*pBullet*/) override {}
    CInteractiveObject* GetOwner() override { return m_pOwner; }
    int GetWeaponType() override { return m_iWeaponType; }
    int GetBulletType() override { return m_BulletParams.m_iBulletType; }
    SBulletParams* GetBulletParams() override { return &m_BulletParams; }
    int GetAmmo() const override { return m_iAmmo; }
    // Stores the count and reports the change (also a change of 0).
    void SetAmmo(int iAmmo) override;
    // Adds the delta, never below 0, and reports the change made (also a change of 0).
    void AddAmmo(int iDelta) override;
    bool CanFire() const override { return true; }
    TFunctorSingleOneArg<SWeaponAmmoChangeDesc*>& GetAmmoChangedEvent() override { return m_AmmoChangedEvent; }
    TFunctorSingleOneArg<IWeapon*>& GetFiredEvent() override { return m_FiredEvent; }
    TFunctorSingleOneArg<IBullet*>& GetBulletCreatedEvent() override { return m_BulletCreatedEvent; }
    void SetControllerSetup(int iControllerType, int iControllerMode) override
    {
        m_iControllerType = iControllerType;
        m_iControllerMode = iControllerMode;
    }
    int GetControllerMode() const override { return m_iControllerMode; }
    int GetControllerType() const override { return m_iControllerType; }
    void SetVisible(bool bVisible) override { m_bVisible = bVisible; }
    bool IsVisible() const override { return m_bVisible; }
    void OnOwnerEnabled(bool /*bEnabled*/) override {}
    float GetDamageMultiplier() const override { return m_fDamageMultiplier; }
    void SetDamageMultiplier(float fMultiplier) override { m_fDamageMultiplier = fMultiplier; }

protected:
    void NotifyAmmoChanged(int iDelta);

    CInteractiveObject* m_pOwner; // not owned
    int m_iWeaponType = EWT_NONE;
    int m_iAmmo = 0;
    SBulletParams m_BulletParams;
    SWeaponAmmoChangeDesc m_AmmoChange;
    CMountPoints m_MountPoints{5, 1.5f};
    TFunctorSingleOneArg<SWeaponAmmoChangeDesc*> m_AmmoChangedEvent;
    TFunctorSingleOneArg<IWeapon*> m_FiredEvent;
    TFunctorSingleOneArg<IBullet*> m_BulletCreatedEvent;
    bool m_bVisible = false;
    // Before the owner's first set-up: the pad in arcade steering (not the crosshair mode).
    int m_iControllerMode = 0;
    int m_iControllerType = 0;
    float m_fDamageMultiplier = 1.0f;
};
