// A rocket (kind 3). Released, it drops off its rail for a quarter second, then accelerates
// toward an aim point found by a world ray at launch (or, with nothing ahead, a point in the
// air at its reach), turning toward the crosshair's aim when its plane is flown by hand in
// the pointer mode. Its box grows ahead of it with its speed. It explodes at the aim point,
// at the end of its life, or where its box meets an object: 5 units from a plane it strikes,
// just short of an air vehicle, or, for anything else, at the surface a ray finds (a surface
// beyond the aim point is passed over). States: 0 hanging, 1 flying, 2 exploded, 3 exhaust
// stopped, 4 done; it lives 4 s after exploding. Main thread only.
#pragma once

#include "Game/Objects/Weapons/Bombs/ExplosiveBullet.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"

class CRocketBullet : public CExplosiveBullet
{
public:
    static constexpr int BOX_GROUP = 0x10000;
    static constexpr int LIVE_MASK = 0x1001D0;
    // The rail drop: this long, this fast down the plane's up axis.
    static constexpr float RAIL_TIME = 0.25f;   // s
    static constexpr float RAIL_DROP = 2.0f;    // units/s
    // It explodes this long before its life would end.
    static constexpr float LIFE_MARGIN = 0.1f;  // s
    // Explosions before a struck plane and short of an air vehicle or a surface.
    static constexpr float PLANE_STANDOFF = 5.0f;
    static constexpr float SURFACE_STANDOFF = 2.0f;
    // The box is this many times longer than its scale, whose speed part is this.
    static constexpr float BOX_LENGTH_FACTOR = 2.0f;
    static constexpr float BOX_SPEED_FACTOR = 24.0f;
    // Without an aim hit the air burst's reach is shortened the more the rocket climbs.
    static constexpr float CLIMB_SHORTENING = 0.8f;
    static constexpr const char* EXHAUST_EFFECT = "EPT_ROCKETSMOKE";
    static constexpr const char* LAND_EFFECT = "EPT_ROCKETEXPLOSION";
    static constexpr const char* WATER_EFFECT = "EPT_ROCKETEXPLOSION_WATER";
    static constexpr const char* AIR_EFFECT = "EPT_AAFRAG_EXPL";

    CRocketBullet();
    ~CRocketBullet() override;

    void OnLaunched() override;
    void UpdateBullet(float fDeltaTime) override;
    void OnHit(ICollisionallObject3dInterface::SCollisionInfo* pCollision) override;
    // The explosion; the rocket lives 2 x fSeconds after it.
    virtual void StartExplosion(float fSeconds);

    const OrvexVector3f& GetAimPoint() const { return m_vAimPoint; }
    float GetDistanceToAim() const { return m_fDistanceToAim; }
    float GetDistanceFlown() const { return m_fDistanceFlown; }
    float GetSpeed() const { return m_Params.m_fSpeed; }
    float GetBoxScale() const { return m_fBoxScale; }
    bool IsAimed() const { return m_bAimed; }
    bool IsTurned() const { return m_bTurned; }
    CParticleEmitterCached* GetAirEmitter() const { return m_pAirEmitter; }
    CParticleEmitterCached* GetLandEmitter() const { return m_pLandEmitter; }
    CParticleEmitterCached* GetWaterEmitter() const { return m_pWaterEmitter; }

protected:
    void StopEffects() override;

private:
    // The top speed: the kind's rocket speed plus the speed at launch.
    float GetTopSpeed() const;
    void ResizeBox();
    void TurnTowardAim();

    float m_fFlightTime = 0.0f; // s
    float m_fDistanceFlown = 0.0f;
    float m_fDistanceToAim = 0.0f;
    OrvexVector3f m_vAimPoint;
    OrvexVector3f m_vPrevious;
    CParticleEmitterCached* m_pExhaustEmitter; // owned
    CParticleEmitterCached* m_pLandEmitter;    // owned
    CParticleEmitterCached* m_pWaterEmitter;   // owned
    CParticleEmitterCached* m_pAirEmitter;     // owned
    bool m_bAimed = false;
    bool m_bTurned = false;
    float m_fAge = 0.0f; // s
    float m_fLaunchSpeed = 0.0f;
    float m_fBoxScale = 1.0f;
    OrvexVector3f m_vRailDown; // the plane's up axis at launch, for a rocket whose plane is gone
};
