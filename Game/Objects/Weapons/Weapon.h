// What every weapon offers: firing, its per-frame step, the object that carries it (the
// shooter of its bullets), its kind and the kind of bullet it fires. Weapons of planes,
// vehicles, turrets and flak zones implement it.
#pragma once

class CInteractiveObject;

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

class IWeapon
{
public:
    virtual ~IWeapon() = default;
    virtual void Fire() = 0;
    virtual void Update(float fDeltaTime) = 0;
    // The interactive object that carries the weapon: the shooter of its bullets.
    virtual CInteractiveObject* GetOwner() = 0;
    virtual int GetWeaponType() = 0;
    virtual int GetBulletType() = 0;
};
