// What every weapon offers: guns, bomb and torpedo racks, rocket rails, turret guns and flak
// batteries. A weapon belongs to one interactive object (the shooter of its bullets), knows
// where its barrels sit on it (mount points), keeps the description of the bullet it launches
// and announces each shot through its fired event; whoever listens (the mission's bullet
// factory) launches the bullets. Main thread only; each event has its own lock.
#pragma once

#include "Game/Objects/Weapons/BulletParams.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CInteractiveObject;
class IBullet;

// The kinds of weapon (and of the bullets the weapons' damage tables are read for): 0 machine
// gun, 1 bomb, 2 torpedo, 3 rocket, 4 turret gun, 5 flak, 6 scripted fake flak, 7 none.
enum EWeaponType : int
{
    EWT_MACHINEGUN = 0,
    EWT_BOMB = 1,
    EWT_TORPEDO = 2,
    EWT_ROCKET = 3,
    EWT_GUN = 4,
    EWT_FLAK = 5,
    EWT_FAKE_FLAK = 6,
    EWT_NONE = 7,
};

// Where a barrel or hard point sits on the owner: x forward, y to the side, z up, in the
// owner's own frame; the value is the owner's mount record's, kept for it.
struct SWeaponMountPoint
{
    OrvexVector3f m_vPosition;
    int m_iValue = 0;
};

class IWeapon
{
public:
    // The ammunition event's payload: the weapon and the new count minus the old.
    struct SWeaponAmmoChangeDesc
    {
        IWeapon* m_pWeapon = nullptr;
        int m_iDelta = 0;
    };

    using CMountPoints = CVectorSimple<SWeaponMountPoint>;

    virtual ~IWeapon() = default;
    virtual void Fire() = 0;
    virtual void Update(float fDeltaTime) = 0;
    virtual const SWeaponMountPoint& AddMountPoint(const OrvexVector3f& vPosition, int iValue) = 0;
    virtual const CMountPoints& GetMountPoints() const = 0;
    virtual void AttachBullet(IBullet* pBullet) = 0;
    // The interactive object that carries the weapon: the shooter of its bullets.
    virtual CInteractiveObject* GetOwner() = 0;
    virtual int GetWeaponType() = 0;
    virtual int GetBulletType() = 0;
    virtual SBulletParams* GetBulletParams() = 0;
    // The kill camera's two display flags of the bullets launched from now on: every bullet
    // shown from its first update (show_bullets, flag 5 of the description) and every bullet
    // trailing smoke (show_streak, flag 4).
    virtual void SetBulletDisplay(bool bShowBullets, bool bShowStreak)
    {
        if (SBulletParams* pParams = GetBulletParams())
        {
            pParams->m_bShowAtFirstUpdate = bShowBullets;
            pParams->m_bTrailAtFirstUpdate = bShowStreak;
        }
    }
    virtual int GetAmmo() const = 0;
    virtual void SetAmmo(int iAmmo) = 0;
    virtual void AddAmmo(int iDelta) = 0;
    virtual bool CanFire() const = 0;
    virtual TFunctorSingleOneArg<SWeaponAmmoChangeDesc*>& GetAmmoChangedEvent() = 0;
    virtual TFunctorSingleOneArg<IWeapon*>& GetFiredEvent() = 0;
    virtual TFunctorSingleOneArg<IBullet*>& GetBulletCreatedEvent() = 0;
    virtual void SetControllerSetup(int iControllerType, int iControllerMode) = 0;
    virtual int GetControllerMode() const = 0;
    virtual int GetControllerType() const = 0;
    virtual void SetVisible(bool bVisible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void OnOwnerEnabled(bool bEnabled) = 0;
    virtual float GetDamageMultiplier() const = 0;
    virtual void SetDamageMultiplier(float fMultiplier) = 0;
};
