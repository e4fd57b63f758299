// A torpedo (kind 2). Released, it falls like a bomb to the height its rack predicted. Over
// land it ends there with a small blast and no damage; released above the kind's highest drop
// it breaks up on the water and explodes; otherwise it levels off and runs along the water at
// the kind's water speed until it meets a ship (its box) or runs the length free water allows,
// and explodes. States: 0 hanging, 1 falling, 2 water entry, 3 running, 4 exploded, 5 land
// impact, 6 clean-up, 7 done. It lives 7 s after exploding (0.5 s after a land impact).
// While falling to a predicted height its life is renewed; a release without a valid
// prediction falls for the kind's life time and ends. Main thread only.
#pragma once

#include "Game/Objects/Weapons/Bombs/ExplosiveBullet.h"

class ISoundObject3D;

class CTorpedoBullet : public CExplosiveBullet
{
public:
    static constexpr int BOX_GROUP = 0x8000;
    static constexpr int LIVE_MASK = 0x10;
    static constexpr float EXPLOSION_TIME = 7.0f;   // s
    static constexpr float LAND_IMPACT_TIME = 0.5f; // s
    // A falling torpedo turns level while its nose points more than this up or down.
    static constexpr float LEVEL_TOLERANCE = 0.05f;
    static constexpr const char* WAKE_EFFECT = "EPT_TORPEDOKILWATER";
    static constexpr const char* IMPACT_EFFECT = "EPT_TORPEDOIMPACT";
    static constexpr const char* LAND_EFFECT = "EPT_PLANE_EXP";
    static constexpr const char* WATER_SOUND = "collisions/with water";
    static constexpr const char* ENTRY_SOUND = "Sound\\weapon_sound_41.wav";
    static constexpr const char* EXPLOSION_SOUND = "Sound\\weapon_sound_44.wav";

    CTorpedoBullet();
    ~CTorpedoBullet() override;

    void OnLaunched() override;
    void UpdateBullet(float fDeltaTime) override;
    // Running in the water: the first object other than the shooter is hit and the torpedo
    // explodes; before that it ends as a land impact.
    void OnHit(ICollisionallObject3dInterface::SCollisionInfo* pCollision) override;
    // The explosion; the torpedo lives fSeconds after it.
    virtual void Explode(float fSeconds);

    bool BreaksOnEntry() const { return m_bBreaksOnEntry; }
    bool IsOverLand() const { return m_bOverLand; }
    float GetRunLength() const { return m_fRunLength; }
    float GetDistanceRun() const { return m_fDistanceRun; }
    const OrvexVector3f& GetImpactPoint() const { return m_vImpactPoint; }
    CParticleEmitterCached* GetWakeEmitter() const { return m_pWakeEmitter; }
    CParticleEmitterCached* GetExplosionEmitter() const { return m_pExplosionEmitter; }
    CParticleEmitterCached* GetLandEmitter() const { return m_pLandEmitter; }

protected:
    void StopEffects() override;

private:
    void EnterWater();

    float m_fFallTime = 0.0f; // s
    OrvexVector3f m_vStart;
    OrvexVector3f m_vVelocity;
    CParticleEmitterCached* m_pWakeEmitter;      // owned
    CParticleEmitterCached* m_pExplosionEmitter; // owned
    CParticleEmitterCached* m_pLandEmitter;      // owned
    bool m_bOverLand = false;
    OrvexVector3f m_vImpactPoint;
    float m_fDistanceRun = 0.0f;
    float m_fRunLength = 1000.0f;
    bool m_bBreaksOnEntry = false;
    bool m_bFallEnds = false; // the release predicted where the fall ends
    ISoundObject3D* m_pWaterSound = nullptr; // owned
};
