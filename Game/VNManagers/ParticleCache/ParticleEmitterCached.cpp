/*
 * Passes the requests made of one placed particle effect to the process-wide cache, with the
 * emitter itself as the key to its record there. Construction registers it and destruction
 * unregisters it. Locally it keeps only its type and flags; the stopped flag follows the start and
 * stop requests made here, while intensity, scale and wind go straight through.
 */
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"

#include "Game/VNManagers/ParticleCache/ParticleCache.h"

CParticleEmitterCached::CParticleEmitterCached(const char* szType)
    : m_sType(szType && *szType ? szType : DEFAULT_TYPE)
{
    CParticleCache::GetInstance()->RegisterEmitter(this);
}

CParticleEmitterCached::~CParticleEmitterCached() { CParticleCache::GetInstance()->UnRegisterEmitter(this); }

void CParticleEmitterCached::SetPaused(bool bPaused)
{
    // The two flags have the same sense, so pausing a new emitter, which begins stopped, does
    // nothing and unpausing it starts it.
    if (bPaused == m_bStopped)
        return;
    m_bStopped = bPaused;
    if (bPaused)
        CParticleCache::GetInstance()->StopEmitter(this);
    else
        CParticleCache::GetInstance()->StartEmitter(this);
}

void CParticleEmitterCached::SetIntensity(float fIntensity) { CParticleCache::GetInstance()->SetEmitterIntensity(this, fIntensity); }

void CParticleEmitterCached::SetScale(float fScale) { CParticleCache::GetInstance()->SetEmitterScale(this, fScale); }

void CParticleEmitterCached::SetWind(const OrvexVector3f& vWind) { CParticleCache::GetInstance()->SetEmitterWind(this, vWind); }

void CParticleEmitterCached::Restart() { CParticleCache::GetInstance()->RestartEmitter(this); }

void CParticleEmitterCached::QueueRestart() { CParticleCache::GetInstance()->QueueRestart(this); }

void CParticleEmitterCached::SetFillPercentage(float fPercentage, float fSecond)
{
    CParticleCache::GetInstance()->SetEmitterFillPercentage(this, fPercentage, fSecond);
}

void CParticleEmitterCached::StopWithParticles()
{
    // Unlike SetPaused this does not look at the flag first, so the cache gets the request even
    // from a stopped emitter.
    CParticleCache::GetInstance()->StopEmitterWithParticles(this);
    m_bStopped = true;
}

void CParticleEmitterCached::StartWithFill(float fFraction)
{
    m_bStopped = false;
    CParticleCache::GetInstance()->StartEmitterWithFill(this, fFraction);
}

void CParticleEmitterCached::MoveAndRestart(const OrvexVector3f& vPosition)
{
    CParticleCache* pCache = CParticleCache::GetInstance();
    pCache->StopEmitterWithParticles(this);
    SetGlobalPosition(vPosition);
    m_bStopped = false;
    // The fraction 1.0 means 100 percent.
    pCache->StartEmitterWithFill(this, 1.0f);
}

void CParticleEmitterCached::SetActive(bool bActive)
{
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    CParticleCache::GetInstance()->SetEmitterVisible(this, bActive);
}
