/*
 * Runs an air vehicle's death effects from its state event. The handler starts and stops the
 * emitters, Update fades the hull fire while m_fFadeTimer is above zero, and Finish ends
 * everything.
 */
#include "Game/Objects/Explosions/AirBaloonExplosionModel.h"

#include "Game/Objects/Vehicles/BaseAirVehicle.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"

#include <algorithm>

CAirBaloonExplosionModel::CAirBaloonExplosionModel(CBaseAirVehicle* pOwner, const char* szEffectType,
                                                   const OrvexVector3f& vOffset, const OrvexVector3f& vWind)
    : CExplosionModel(pOwner, szEffectType, vOffset, vWind, DURATION), m_pAirOwner(pOwner)
{
    pOwner->GetStateEvent().Add(this, &CAirBaloonExplosionModel::OnAirVehicleState);
    m_pHullFire = new CParticleEmitterCached(HULL_FIRE);
    pOwner->AddChild(m_pHullFire);
    m_pHullFire->SetPosition(OrvexVector3f(-11.0f, 0.0f, 0.0f));
    m_pHullFire->SetWind(OrvexVector3f());
    m_pGasExplosion = new CParticleEmitterCached(GAS_EXPLOSION);
}

CAirBaloonExplosionModel::~CAirBaloonExplosionModel()
{
    // The owner must still be alive here, as the handler and the child emitter are both taken off
    // it before the emitter is deleted.
    m_pAirOwner->GetStateEvent().Remove(this, &CAirBaloonExplosionModel::OnAirVehicleState);
    m_pAirOwner->RemoveChild(m_pHullFire);
    delete m_pHullFire;
    m_pHullFire = nullptr;
    delete m_pGasExplosion;
    m_pGasExplosion = nullptr;
}

void CAirBaloonExplosionModel::OnAirVehicleState(const SAirVehicleState& state)
{
    // Once finished, later states cannot light the fires again.
    if (IsFinished())
        return;
    switch (state.m_iCurrentState)
    {
    case SAirVehicleState::FALLING:
        m_pHullFire->SetPaused(false);
        // This emitter is not the owner's child, so it stays where the fall began.
        m_pGasExplosion->SetGlobalPosition(m_pAirOwner->GetGlobalPosition());
        m_pGasExplosion->SetPaused(false);
        break;
    case SAirVehicleState::CRASHED:
        // The qualified call is needed because this class's own Start does nothing.
        CExplosionModel::Start(m_pAirOwner);
        m_pGasExplosion->SetPaused(true);
        m_fFadeTimer = HULL_FADE_TIME;
        break;
    case SAirVehicleState::SWITCHED_OFF: Finish(); break;
    default: break;
    }
}

void CAirBaloonExplosionModel::Update(float fDeltaTime)
{
    CExplosionModel::Update(fDeltaTime);
    if (IsFinished() || !(m_fFadeTimer > 0.0f))
        return;
    m_fFadeTimer -= fDeltaTime;
    // The timer runs from 8 s: intensity is 0.5 at 8, 0.25 at 6 and 0 from 4 down, and the emitter
    // is paused when the timer runs out.
    m_pHullFire->SetIntensity(std::max(0.0f, std::min(1.0f, m_fFadeTimer * 0.125f - 0.5f)));
    if (m_fFadeTimer <= 0.0f)
        m_pHullFire->SetPaused(true);
}

void CAirBaloonExplosionModel::Finish()
{
    CExplosionModel::Finish();
    m_pGasExplosion->SetPaused(true);
    m_pHullFire->SetPaused(true);
}
