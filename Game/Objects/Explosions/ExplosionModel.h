// The visible fire of a destroyed object: one particle effect attached to the object that
// starts with the object's destruction, burns at full strength for 60 % of its duration, then
// fades (intensity and wind go down to nothing at the duration) and stops; it also ends when its
// effect has burnt out before (the particle cache stopped the emitter). The object keeps it
// in its explosion extension, which forwards the per-frame update and the enable switch. The
// emitter is made at construction, stopped; the model owns it.
//
// Every start begins at the effect's full intensity and initial wind, so an object revived and
// destroyed again burns visibly again.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

class CInteractiveObject;
class CParticleEmitterCached;

class CExplosionModel
{
public:
    // Full strength up to this share of the duration, then the fade.
    static constexpr float FULL_SHARE = 0.6f;

    // The emitter of the effect type as the owner's child at the offset, with the wind; the
    // model starts with the owner's destroyed event.
    CExplosionModel(CInteractiveObject* pOwner, const char* szEffectType, const OrvexVector3f& vOffset,
                    const OrvexVector3f& vWind, float fDuration);
    virtual ~CExplosionModel();
    CExplosionModel(const CExplosionModel&) = delete;
    CExplosionModel& operator=(const CExplosionModel&) = delete;

    // Nothing once finished; otherwise, when the emitter is stopped, the effect starts (the
    // emitter on the next update) at full intensity and the initial wind.
    virtual void Start(CInteractiveObject* pOwner);
    // Runs the effect: full, then fading, then stopped after the duration or once the cache
    // stopped the emitter because the effect's particle groups had all ended.
    virtual void Update(float fDeltaTime);
    // The emitter runs only while enabled and started.
    virtual void SetEnabled(bool bEnabled);
    // Stops the effect for good.
    virtual void Finish();
    virtual bool IsFinished() const { return m_bFinished; }

    CParticleEmitterCached* GetEmitter() const { return m_pEmitter; }
    bool IsStarted() const { return m_bStarted; }
    bool IsEnabled() const { return m_bEnabled; }
    float GetElapsed() const { return m_fElapsed; }
    float GetDuration() const { return m_fDuration; }
    float GetIntensity() const { return m_fIntensity; }
    const OrvexVector3f& GetWind() const { return m_vWind; }

protected:
    CInteractiveObject* m_pOwner;              // not owned
    CParticleEmitterCached* m_pEmitter = nullptr; // owned
    float m_fElapsed = 0.0f;
    float m_fDuration;
    bool m_bStarted = false;
    OrvexVector3f m_vWindDecay;      // per second
    float m_fIntensityDecay;         // per second
    float m_fFadeStart;
    OrvexVector3f m_vWind;
    float m_fIntensity = 1.0f;
    bool m_bEnabled = true;
    bool m_bFinished = false;
    bool m_bStartPending = true;
    OrvexVector3f m_vInitialWind;
};
