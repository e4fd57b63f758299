// What every bullet offers (machine-gun rounds, shells, bombs, torpedoes, rockets, flak): a 3D
// object that a weapon launches, that flies for its life time and reports what it hit. An
// object that a bullet hits reads its damage, its explosion damage, its kind and the weapon
// (whose owner is the shooter) from it.
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"

class CInteractiveObject;
class IWeapon;

// The kinds of bullet the damage rules look at.
enum EBulletType : int
{
    EBT_MACHINEGUN = 0,
    EBT_BOMB = 1,
    EBT_TORPEDO = 2,
    EBT_ROCKET = 3,
};

class IBullet : public CObject3D
{
public:
    ~IBullet() override = default;

    virtual void Update(float fDeltaTime) = 0;
    virtual void Launch(IWeapon* pWeapon) = 0;
    virtual bool IsFlying() = 0;
    virtual void Deactivate() = 0;
    virtual void OnLaunched() = 0;
    virtual void SetWeapon(IWeapon* pWeapon) = 0;
    // The weapon that launched the bullet; null for a bullet waiting in its pool.
    virtual IWeapon* GetWeapon() = 0;
    virtual float GetLifeTime() = 0; // s left
    virtual int GetBulletType() = 0;
    // The ballistic damage, already multiplied by the launching weapon's damage multiplier.
    virtual float GetDamage() = 0;
    // The damage of the bullet's own explosion.
    virtual float GetExplosionDamage() = 0;
    virtual void SetLifeTime(float fSeconds) = 0;
    virtual void OnHit(ICollisionallObject3dInterface::SCollisionInfo* pCollision) = 0;
    virtual bool IsVisualOnly() = 0;
    virtual bool IsExploded() = 0;
    virtual void SetExploded(bool bExploded) = 0;
    // The object the bullet struck directly, or null.
    virtual CInteractiveObject* GetHitObject() = 0;
};
