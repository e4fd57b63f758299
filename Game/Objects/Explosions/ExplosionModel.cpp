/*
 * Takes one particle emitter through full burn, linear fade and stop each time its owner is
 * destroyed. Start only resets the run's values; the next Update unpauses the emitter, and later
 * ones compare the elapsed time with the fade start and the duration. Both ways a run can end in
 * Update set the pending flag again and clear the started flag, which readies the model for
 * another Start.
 */
#include "Game/Objects/Explosions/ExplosionModel.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"

CExplosionModel::CExplosionModel(CInteractiveObject* pOwner, const char* szEffectType, const OrvexVector3f& vOffset,
                                 const OrvexVector3f& vWind, float fDuration)
    : m_pOwner(pOwner), m_fDuration(fDuration), m_vWind(vWind), m_vInitialWind(vWind)
{
    m_pOwner->GetDestroyedEvent().Add(this, &CExplosionModel::Start);
    m_pEmitter = new CParticleEmitterCached(szEffectType);
    m_pOwner->AddChild(m_pEmitter);
    m_pEmitter->SetPosition(vOffset);
    m_pEmitter->SetWind(vWind);
    // The duration must be above 0, since both decay rates divide by the fade time. A duration of
    // 10 s fades from 6 s on, over 4 s, losing 0.25 of intensity per second.
    const float fFadeTime = (1.0f - FULL_SHARE) * fDuration;
    m_fIntensityDecay = 1.0f / fFadeTime;
    m_fFadeStart = FULL_SHARE * fDuration;
    m_vWindDecay = vWind.Divide(fFadeTime);
}

// Uses the owner to detach the emitter and to unsubscribe, so the owner must outlive the model.
CExplosionModel::~CExplosionModel()
{
    if (m_pEmitter)
    {
        m_pOwner->RemoveChild(m_pEmitter);
        delete m_pEmitter;
        m_pEmitter = nullptr;
    }
    m_pOwner->GetDestroyedEvent().Remove(this, &CExplosionModel::Start);
}

void CExplosionModel::Start(CInteractiveObject* /*pOwner*/)
{
    // An emitter that is still running means a burning fire, which a further event does not
    // restart.
    if (m_bFinished || !m_pEmitter || !m_pEmitter->IsPaused())
        return;
    m_fElapsed = 0.0f;
    m_bStarted = true;
    m_fIntensity = 1.0f;
    m_vWind = m_vInitialWind;
    m_pEmitter->SetIntensity(m_fIntensity);
    m_pEmitter->SetWind(m_vWind);
}

void CExplosionModel::Update(float fDeltaTime)
{
    if (m_bFinished || !m_bStarted)
        return;
    m_fElapsed += fDeltaTime;
    // The pending case is tested first because a newly started emitter is still paused and would
    // otherwise pass for one that has burnt out. The enabled test below likewise keeps a fire
    // paused by SetEnabled from counting as ended.
    if (m_bStartPending)
    {
        m_pEmitter->SetPaused(false);
        m_bStartPending = false;
    }
    else if (m_pEmitter->IsPaused() && m_bEnabled)
    {
        // The particle cache stopped the emitter when its effect's particle groups had all
        // ended: the run ends with them.
        m_bStartPending = true;
        m_bStarted = false;
        m_fElapsed = 0.0f;
        return;
    }
    if (m_fElapsed <= m_fFadeStart)
        return;
    if (m_fElapsed > m_fDuration)
    {
        m_pEmitter->SetPaused(true);
        m_bStartPending = true;
        m_bStarted = false;
        m_fElapsed = 0.0f;
        return;
    }
    m_vWind -= m_vWindDecay * fDeltaTime;
    m_fIntensity -= m_fIntensityDecay * fDeltaTime;
    m_pEmitter->SetWind(m_vWind);
    m_pEmitter->SetIntensity(m_fIntensity);
}

void CExplosionModel::SetEnabled(bool bEnabled)
{
    // Only the emitter is paused: the elapsed time and the fade go on with each Update, so a fire
    // enabled again resumes at its later stage.
    m_bEnabled = bEnabled;
    if (m_pEmitter)
        m_pEmitter->SetPaused(!(bEnabled && m_bStarted));
}

void CExplosionModel::Finish()
{
    if (m_pEmitter)
        m_pEmitter->SetPaused(true);
    m_bFinished = true;
}
