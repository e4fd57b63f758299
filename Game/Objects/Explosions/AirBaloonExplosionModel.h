// The death of an air vehicle, driven by its state rather than its destruction: when it is
// destroyed its hull catches fire and its gas explodes; when it comes down the gas explosion
// stops, the hull fire fades out over 4 s and the 90 s fire of the wreck begins; when it is
// switched off everything stops for good.
#pragma once

#include "Game/Objects/Explosions/ExplosionModel.h"
#include "Game/Objects/Vehicles/VehicleStates.h"

class CBaseAirVehicle;
class CParticleEmitterCached;

class CAirBaloonExplosionModel : public CExplosionModel
{
public:
    static constexpr float DURATION = 90.0f;        // s
    static constexpr float HULL_FADE_TIME = 8.0f;   // s on the timer
    static constexpr const char* HULL_FIRE = "EPT_SHIPEXPLOSION";
    static constexpr const char* GAS_EXPLOSION = "EPT_BALOON_EXPL";

    // The base fire (90 s) of the effect type; the hull fire as the owner's child at
    // (-11, 0, 0); the gas explosion on its own. Follows the owner's state event.
    CAirBaloonExplosionModel(CBaseAirVehicle* pOwner, const char* szEffectType, const OrvexVector3f& vOffset,
                             const OrvexVector3f& vWind);
    ~CAirBaloonExplosionModel() override;

    // The destroyed event does not start an air vehicle's fire.
    void Start(CInteractiveObject* /*pOwner*/) override {}
    // The base update, then the hull fire's fade.
    void Update(float fDeltaTime) override;
    // The base finish, then the gas explosion and the hull fire stop.
    void Finish() override;
    // 1 falling: hull fire and gas explosion; 2 crashed: the wreck's fire, no gas, the fade
    // begins; 3 switched off: finish.
    void OnAirVehicleState(const SAirVehicleState& state);

    CParticleEmitterCached* GetHullFire() const { return m_pHullFire; }
    CParticleEmitterCached* GetGasExplosion() const { return m_pGasExplosion; }
    float GetFadeTimer() const { return m_fFadeTimer; }

private:
    CBaseAirVehicle* m_pAirOwner;                    // not owned
    CParticleEmitterCached* m_pHullFire = nullptr;     // owned
    CParticleEmitterCached* m_pGasExplosion = nullptr; // owned
    float m_fFadeTimer = 0.0f;
};
