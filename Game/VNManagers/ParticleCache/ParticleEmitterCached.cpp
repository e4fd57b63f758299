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
