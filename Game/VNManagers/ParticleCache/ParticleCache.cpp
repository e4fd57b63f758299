#include "Game/VNManagers/ParticleCache/ParticleCache.h"

#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

CParticleCache* CParticleCache::GetInstance()
{
    // Never destroyed: emitters held by statics may leave it during the process's exit.
    static CParticleCache* s_pCache = new CParticleCache;
    return s_pCache;
}

void CParticleCache::PreloadEffects() { m_bPreloaded = true; }

CParticleCache::SEmitterRecord* CParticleCache::Find(CParticleEmitterCached* pEmitter)
{
    const auto it = m_Emitters.find(pEmitter);
    if (it == m_Emitters.end())
    {
        ORVEX_REPORT("CParticleCache::Find", "The emitter %p is not registered", static_cast<void*>(pEmitter));
        return nullptr;
    }
    return &it->second;
}

const CParticleCache::SEmitterRecord* CParticleCache::GetRecord(const CParticleEmitterCached* pEmitter) const
{
    const auto it = m_Emitters.find(pEmitter);
    return it == m_Emitters.end() ? nullptr : &it->second;
}

void CParticleCache::RegisterEmitter(CParticleEmitterCached* pEmitter)
{
    if (pEmitter)
        m_Emitters[pEmitter] = SEmitterRecord();
}

void CParticleCache::UnRegisterEmitter(CParticleEmitterCached* pEmitter) { m_Emitters.erase(pEmitter); }

void CParticleCache::StartEmitter(CParticleEmitterCached* pEmitter)
{
    if (SEmitterRecord* pRecord = Find(pEmitter))
    {
        pRecord->m_bRunning = true;
        pRecord->m_bRestartQueued = false;
    }
}

void CParticleCache::StopEmitter(CParticleEmitterCached* pEmitter)
{
    if (SEmitterRecord* pRecord = Find(pEmitter))
        pRecord->m_bRunning = false;
}

void CParticleCache::SetEmitterIntensity(CParticleEmitterCached* pEmitter, float fIntensity)
{
    if (SEmitterRecord* pRecord = Find(pEmitter))
        pRecord->m_fIntensity = fIntensity;
}

void CParticleCache::SetEmitterScale(CParticleEmitterCached* pEmitter, float fScale)
{
    if (SEmitterRecord* pRecord = Find(pEmitter))
        pRecord->m_fScale = fScale;
}

void CParticleCache::SetEmitterWind(CParticleEmitterCached* pEmitter, const OrvexVector3f& vWind)
{
    if (SEmitterRecord* pRecord = Find(pEmitter))
        pRecord->m_vWind = vWind;
}

void CParticleCache::RestartEmitter(CParticleEmitterCached* pEmitter)
{
    SEmitterRecord* pRecord = Find(pEmitter);
    if (pRecord && pRecord->m_bRunning)
        ++pRecord->m_iRestarts;
}

void CParticleCache::QueueRestart(CParticleEmitterCached* pEmitter)
{
    if (SEmitterRecord* pRecord = Find(pEmitter))
        pRecord->m_bRestartQueued = true;
}

void CParticleCache::StartQueuedEmitters()
{
    for (auto& entry : m_Emitters)
        if (entry.second.m_bRestartQueued)
            const_cast<CParticleEmitterCached*>(entry.first)->SetPaused(false);
}

CParticleEmitterCached* CParticleCache::CreateTemporaryEmitter(const char* szType, const OrvexVector3f& vPosition,
                                                               CEntity3D* pParent, float fLifetime)
{
    CParticleEmitterCached* pEmitter = new CParticleEmitterCached(szType);
    if (pParent)
    {
        pEmitter->SetPosition(vPosition);
        pParent->AddChild(pEmitter);
    }
    else
    {
        pEmitter->SetGlobalPosition(vPosition);
    }
    pEmitter->SetPaused(false);
    m_temporaryEmitters.PushBack(new STemporaryEmitter{pEmitter, fLifetime >= 0.0f, fLifetime});
    return pEmitter;
}

void CParticleCache::DeleteTemporaryEmitter(STemporaryEmitter* pRecord)
{
    if (CEntity3D* pParent = pRecord->m_pEmitter->GetParent())
        pParent->RemoveChild(pRecord->m_pEmitter);
    delete pRecord->m_pEmitter;
    delete pRecord;
}

void CParticleCache::DeleteTemporaryEmitters()
{
    for (int i = 0; i < m_temporaryEmitters.GetCount(); ++i)
        DeleteTemporaryEmitter(m_temporaryEmitters[i]);
    m_temporaryEmitters.Clear();
}

void CParticleCache::Update(float fDeltaTime)
{
    if (fDeltaTime == 0.0f)
        return;
    for (int i = 0; i < m_temporaryEmitters.GetCount();)
    {
        STemporaryEmitter* pRecord = m_temporaryEmitters[i];
        bool bExpired;
        if (pRecord->m_bTimed)
        {
            pRecord->m_fTimeLeft -= fDeltaTime;
            bExpired = pRecord->m_fTimeLeft <= 0.0f;
        }
        else
        {
            // An untimed emitter ends with its effect: once it has stopped.
            const SEmitterRecord* pEmitterRecord = GetRecord(pRecord->m_pEmitter);
            bExpired = !pEmitterRecord || !pEmitterRecord->m_bRunning;
        }
        if (!bExpired)
        {
            ++i;
            continue;
        }
        DeleteTemporaryEmitter(pRecord);
        // The last record takes its place and is looked at next.
        m_temporaryEmitters.RemoveAt(i);
    }
}
