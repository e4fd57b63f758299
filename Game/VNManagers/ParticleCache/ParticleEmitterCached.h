// A particle effect of a logical type ("EPT_FIREWORKS") placed in the world: an engine-layer
// entity that can be positioned, parented, started, stopped and tuned. Every request goes to
// the particle cache (ParticleCache.h), which keeps the emitter's record. It is created
// stopped and leaves the cache when deleted; its holder deletes it. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

class CParticleEmitterCached : public CEntity3D
{
public:
    // The type used when none is given.
    static constexpr const char* DEFAULT_TYPE = "EPT_PLANESMOKEFIRE";

    // Stopped, registered with the particle cache under the type (the default for null or "").
    explicit CParticleEmitterCached(const char* szType);
    ~CParticleEmitterCached() override;

    void OnTransformChanged() override { m_bTransformChanged = true; }

    // Nothing when unchanged; true stops the effect, false starts it.
    void SetPaused(bool bPaused);
    bool IsPaused() const { return m_bStopped; }
    void SetIntensity(float fIntensity);
    using CEntity3D::SetScale;
    void SetScale(float fScale);
    void SetWind(const OrvexVector3f& vWind);
    // The effect starts again, its live particles discarded (a stopped emitter is unaffected).
    void Restart();
    // Starts the emitter once the mission scene has finished its initialisation.
    void QueueRestart();
    // The effect's particles are filled to that percentage and respawned.
    void SetFillPercentage(float fPercentage, float fSecond);
    // Emission and live particles stop at once; the emitter is stopped.
    void StopWithParticles();
    // Started with its effect filled to the fraction (0..1) of its particles.
    void StartWithFill(float fFraction);
    // Stopped with its particles, moved, and started again full.
    void MoveAndRestart(const OrvexVector3f& vPosition);
    // Hides or shows the current effect; the emitter keeps running and stays in the engine
    // layer's list of active entities.
    void SetActive(bool bActive) override;
    bool IsActive() const override { return m_bActive; }

    const OrvexString& GetType() const { return m_sType; }
    bool HasTransformChanged() const { return m_bTransformChanged; }
    void ClearTransformChanged() { m_bTransformChanged = false; }

private:
    OrvexString m_sType;
    bool m_bStopped = true;
    bool m_bActive = true;
    bool m_bTransformChanged = false;
};
