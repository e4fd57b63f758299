// Two bullet classes that collide frame by frame instead of being hit-tested at launch: a
// machine-gun round and a turret round, each with a bullet collision volume in its entity's
// collision set. No bullet kind of the factory makes them (the ray bullets took their place);
// they are complete for whoever launches them by hand. They fly straight (a turret round also
// with its launcher's velocity when flag 1 is set) and end at their first contact that counts.
#pragma once

#include "Game/Objects/Weapons/BaseBullet.h"

class CBulletCollisional;

// What the physical rounds share: the volume, its mask at launch, straight flight.
class CPhysicalBullet : public CBaseBullet
{
public:
    // The contact groups a round strikes.
    static constexpr int STRIKE_GROUPS = 0x1D0;
    static constexpr int DUST_GROUP = 2;
    static constexpr int WATER_GROUP = 4;
    static constexpr float EFFECT_TIME = 3.0f; // s
    // The round's box: a cube of this half size about its centre.
    static constexpr float ROUND_HALF_SIZE = 0.5f;

    explicit CPhysicalBullet(int iBulletType);
    ~CPhysicalBullet() override;

    // Straight on at the description's speed.
    void UpdateBullet(float fDeltaTime) override;
    // The volume switched off (mask 0) and the entity's collision set emptied.
    void Deactivate() override;
    CBulletCollisional* GetVolume() const { return m_pVolume; }

protected:
    // Base launch at the start position facing the direction; the volume joins the entity's
    // set with the mask unless the shot is visual only.
    void LaunchWithMask(IWeapon* pWeapon, int iMask);
    // The interactive object behind a contact volume, or null.
    static CInteractiveObject* ContactObject(const CCollisionalObject3d* pContact);

    CBulletCollisional* m_pVolume = nullptr; // owned
};

class CMachinegunBullet : public CPhysicalBullet
{
public:
    static constexpr int PLAYER_MASK = 0x1001DE;
    static constexpr int AI_MASK = 0x1001D0;

    CMachinegunBullet() : CPhysicalBullet(0) {}
    // A player's round (or every round while the process-wide flag is set) also meets what
    // only the players' rounds meet.
    void Launch(IWeapon* pWeapon) override;
    // A striking contact (not the shooter) takes the hit on no particular part and the round
    // ends; ground and water contacts leave dust or a splash for 3 s.
    void OnHit(ICollisionallObject3dInterface::SCollisionInfo* pCollision) override;

    static void SetEveryRoundAsPlayers(bool bEvery);
    static bool IsEveryRoundAsPlayers();
};

class CTurretBullet : public CPhysicalBullet
{
public:
    static constexpr int MASK = 0x1000D0;

    explicit CTurretBullet(int iBulletType) : CPhysicalBullet(iBulletType) {}
    void Launch(IWeapon* pWeapon) override;
    // Every contact that is neither the shooter nor the turret that fired takes the hit on no
    // particular part, and the round ends.
    void OnHit(ICollisionallObject3dInterface::SCollisionInfo* pCollision) override;
    void UpdateBullet(float fDeltaTime) override;
};
