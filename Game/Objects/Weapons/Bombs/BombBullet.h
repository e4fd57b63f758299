// A falling bomb (kind 1). Released, it falls from the release point along the plane's heading
// at the plane's speed (never upwards) under the world's gravity, nose along its path, until
// it passes below the height its rack predicted, or its box meets an object that is not its
// own plane, or the ground or the water; then it explodes with the land or water effect and
// sound (states: 0 hanging, 1 falling, 2 exploded, 3 effect started, 4 done) and lives 4 s
// more. Main thread only.
#pragma once

#include "Game/Objects/Weapons/Bombs/ExplosiveBullet.h"

class CBombBullet : public CExplosiveBullet
{
public:
    static constexpr int BOX_GROUP = 0x4000;
    // Ships, ground vehicles, buildings and the airfields' objects; with them the ground and the
    // water it strikes (dust or spray) and the planes and air vehicles it meets (a balloon).
    static constexpr int LIVE_MASK = 0x100190 | 0x40 | 0x4 | 0x2;
    static constexpr const char* LAND_EFFECT = "EPT_BOMBEXPLOSION";
    static constexpr const char* WATER_EFFECT = "EPT_BOMBEXPLOSION_WATER";

    CBombBullet();
    ~CBombBullet() override;

    void OnLaunched() override;
    void UpdateBullet(float fDeltaTime) override;
    // The first contact with an object other than the shooter, or with the ground or the water,
    // explodes the bomb on it; its own plane's body is passed over.
    void OnHit(ICollisionallObject3dInterface::SCollisionInfo* pCollision) override;
    // The explosion; the bomb lives 2 x fSeconds after it.
    virtual void StartExplosion(float fSeconds);

    const OrvexVector3f& GetVelocity() const { return m_vVelocity; }
    const OrvexVector3f& GetPredictedImpact() const { return m_vPredictedImpact; }
    bool IsOverLand() const { return m_bOverLand; }
    CParticleEmitterCached* GetLandEmitter() const { return m_pLandEmitter; }
    CParticleEmitterCached* GetWaterEmitter() const { return m_pWaterEmitter; }

protected:
    void StopEffects() override;

private:
    OrvexVector3f m_vVelocity;
    OrvexVector3f m_vStart;
    OrvexVector3f m_vPredictedImpact;
    float m_fFallTime = 0.0f; // s
    OrvexVector3f m_vPrevious;
    OrvexVector3f m_vFlightDirection;
    CParticleEmitterCached* m_pLandEmitter;  // owned
    CParticleEmitterCached* m_pWaterEmitter; // owned
    bool m_bCraterMade = false;
    bool m_bOverLand = true;
    bool m_bHitAirVehicle = false;
};
