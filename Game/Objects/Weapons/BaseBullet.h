// What the bullet kinds share: the launching weapon, the kind, the description copied at each
// launch (damage already multiplied by the weapon's multiplier), the flying and exploded flags
// and the object struck directly. The bullet factory creates, launches, updates and pools
// them; a kind adds its flight in UpdateBullet.
#pragma once

#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/BulletParams.h"

class CBaseBullet : public IBullet
{
public:
    explicit CBaseBullet(int iBulletType) : m_iBulletType(iBulletType) {}

    // Life time -= dt, then UpdateBullet.
    void Update(float fDeltaTime) override;
    // Active and shown, the weapon stored, flying, not exploded, the weapon's description
    // copied with its damage times the weapon's damage multiplier.
    void Launch(IWeapon* pWeapon) override;
    bool IsFlying() override { return m_bFlying; }
    // Hidden, no weapon, neither flying nor exploded.
    void Deactivate() override;
    void OnLaunched() override {}
    void SetWeapon(IWeapon* pWeapon) override { m_pWeapon = pWeapon; }
    IWeapon* GetWeapon() override { return m_pWeapon; }
    float GetLifeTime() override { return m_Params.m_fLifeTime; }
    int GetBulletType() override { return m_iBulletType; }
    float GetDamage() override { return m_Params.m_fDamage; }
    float GetExplosionDamage() override { return m_Params.m_fExplosionDamage; }
    void SetLifeTime(float fSeconds) override { m_Params.m_fLifeTime = fSeconds; }
    bool IsVisualOnly() override { return m_Params.m_bVisualOnly; }
    bool IsExploded() override { return m_bExploded; }
    void SetExploded(bool bExploded) override { m_bExploded = bExploded; }
    CInteractiveObject* GetHitObject() override { return m_pHitObject; }

    // The kind's own work of a frame.
    virtual void UpdateBullet(float fDeltaTime) = 0;

    const SBulletParams& GetParams() const { return m_Params; }

protected:
    IWeapon* m_pWeapon = nullptr; // not owned
    int m_iBulletType;
    SBulletParams m_Params;
    bool m_bFlying = false;
    bool m_bExploded = false;
    CInteractiveObject* m_pHitObject = nullptr; // not owned
};
