#include "Game/VNManagers/ParticleCache/ParticleCache.h"

#include "Game/Cameras/VNCameraManager.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>

namespace
{
// The game data's particle type of that name, or null.
const SParticleConfig* ParticleCacheFindType(const OrvexString& sType)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    if (!pGlobal)
        return nullptr;
    const ParticlesVector& types = pGlobal->m_gameData.GetParticles();
    for (int i = 0; i < types.GetCount(); ++i)
        if (types[i].m_sName == sType)
            return &types[i];
    return nullptr;
}
} // namespace

CParticleCache* CParticleCache::GetInstance()
{
    // Never destroyed: emitters held by statics may leave it during the process's exit.
    static CParticleCache* s_pCache = new CParticleCache;
    return s_pCache;
}

void CParticleCache::PreloadEffects() { m_bPreloaded = true; }

namespace
{
// Whether two types make their effects of the same files: as many variants, each file of the
// one among the other's.
bool ParticleCacheSameVariants(const SParticleConfig& a, const SParticleConfig& b)
{
    if (a.m_Variants.GetCount() != b.m_Variants.GetCount())
        return false;
    for (int i = 0; i < a.m_Variants.GetCount(); ++i)
    {
        bool bFound = false;
        for (int j = 0; j < b.m_Variants.GetCount() && !bFound; ++j)
            bFound = a.m_Variants[i].m_Key.GetHash() == b.m_Variants[j].m_Key.GetHash() &&
                     a.m_Variants[i].m_sFileName == b.m_Variants[j].m_sFileName;
        if (!bFound)
            return false;
    }
    return true;
}
} // namespace

void CParticleCache::InitSceneTypes()
{
    m_SceneTypes.clear();
    m_iTerrainTypes = 0;
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    if (!pGlobal)
        return;
    const ParticlesVector& types = pGlobal->m_gameData.GetParticles();
    for (int i = 0; i < types.GetCount(); ++i)
        m_SceneTypes.emplace(types[i].m_sName.AsChar(), &types[i]);
    // A scene the game does not know (or none) has no terrain of its own.
    const int32_t iScene = pGlobal->m_session.m_currentScene;
    const int32_t iTerrain =
        iScene >= 0 && iScene < SCENE_COUNT ? CSceneDataHelpers::GetTerrainEnumFromSceneEnum(iScene) : TERRAIN_NONE;
    const STerrainDesc* pTerrain = iTerrain == TERRAIN_NONE ? nullptr : pGlobal->m_gameData.GetTerrainDesc(iTerrain);
    if (!pTerrain)
        return;
    const ParticlesVector& terrainTypes = pTerrain->m_ParticlesOverride;
    for (int i = 0; i < terrainTypes.GetCount(); ++i)
    {
        const auto it = m_SceneTypes.find(terrainTypes[i].m_sName.AsChar());
        if (it == m_SceneTypes.end() || ParticleCacheSameVariants(*it->second, terrainTypes[i]))
            continue;
        it->second = &terrainTypes[i];
        ++m_iTerrainTypes;
    }
}

void CParticleCache::RestoreDefaultTypes()
{
    m_SceneTypes.clear();
    m_iTerrainTypes = 0;
}

void CParticleCache::ReleaseEffectFiles() { RestoreDefaultTypes(); }

const SParticleConfig* CParticleCache::FindType(const OrvexString& sType) const
{
    if (m_SceneTypes.empty())
        return ParticleCacheFindType(sType);
    const auto it = m_SceneTypes.find(sType.AsChar());
    return it == m_SceneTypes.end() ? nullptr : it->second;
}

CParticleCache::SEmitterRecord* CParticleCache::Find(CParticleEmitterCached* pEmitter)
{
    const auto it = m_RecordOf.find(pEmitter);
    if (it == m_RecordOf.end())
    {
        ORVEX_REPORT("CParticleCache::Find", "The emitter %p is not registered", static_cast<void*>(pEmitter));
        return nullptr;
    }
    return it->second;
}

const CParticleCache::SEmitterRecord* CParticleCache::GetRecord(const CParticleEmitterCached* pEmitter) const
{
    const auto it = m_RecordOf.find(pEmitter);
    return it == m_RecordOf.end() ? nullptr : it->second;
}

void CParticleCache::RegisterEmitter(CParticleEmitterCached* pEmitter)
{
    if (!pEmitter)
        return;
    SEmitterRecord record;
    record.m_pConfig = FindType(pEmitter->GetType());
    SEmitterRecord& stored = m_Emitters[pEmitter];
    stored = record;
    m_RecordOf[pEmitter] = &stored;
}

void CParticleCache::UnRegisterEmitter(CParticleEmitterCached* pEmitter)
{
    RemoveStarted(pEmitter);
    m_RecordOf.erase(pEmitter);
    m_Emitters.erase(pEmitter);
}

void CParticleCache::RemoveStarted(const CParticleEmitterCached* pEmitter)
{
    for (int i = 0; i < m_startedEmitters.GetCount(); ++i)
        if (m_startedEmitters[i] == pEmitter)
        {
            m_startedEmitters.RemoveAt(i);
            m_startedRecords.RemoveAt(i);
            return;
        }
}

void CParticleCache::StartEmitter(CParticleEmitterCached* pEmitter)
{
    SEmitterRecord* pRecord = Find(pEmitter);
    if (!pRecord)
        return;
    if (!pRecord->m_bRunning)
    {
        m_startedEmitters.PushBack(pEmitter);
        m_startedRecords.PushBack(pRecord);
    }
    pRecord->m_bRunning = true;
    pRecord->m_bRestartQueued = false;
    pRecord->m_fAge = 0.0f;
    // A new effect is made of one of the type's variants, drawn at random, whose share of the
    // global wind it takes.
    if (pRecord->m_pConfig && pRecord->m_pConfig->m_Variants.GetCount() > 0)
        pRecord->m_fWindMult =
            pRecord->m_pConfig->m_Variants[MsvcRand() % pRecord->m_pConfig->m_Variants.GetCount()].m_fWindMult;
    pRecord->m_vEffectPosition = pEmitter->GetGlobalPosition();
    if (pRecord->m_pConfig && pRecord->m_pConfig->m_bKeepDirection)
        pRecord->m_mEffectRotation = pEmitter->GetGlobalOrientationMatrix();
}

void CParticleCache::StopEmitter(CParticleEmitterCached* pEmitter)
{
    SEmitterRecord* pRecord = Find(pEmitter);
    if (!pRecord)
        return;
    if (pRecord->m_bRunning)
        RemoveStarted(pEmitter);
    pRecord->m_bRunning = false;
}

void CParticleCache::SetEmitterIntensity(CParticleEmitterCached* pEmitter, float fIntensity)
{
    // A value given while every effect is halted is lost.
    if (m_bHalted)
        return;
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
        if (entry.second.m_bRestartQueued && !entry.second.m_bRunning)
        {
            const_cast<CParticleEmitterCached*>(entry.first)->SetPaused(false);
            entry.second.m_fAge = QUEUED_START_AGE;
        }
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

void CParticleCache::ClearAllEmitters()
{
    DeleteTemporaryEmitters();
    for (int i = 0; i < m_startedRecords.GetCount(); ++i)
        m_startedRecords[i]->m_bRunning = false;
    m_startedEmitters.Clear();
    m_startedRecords.Clear();
}

void CParticleCache::Update(float fDeltaTime)
{
    if (m_bHalted || fDeltaTime == 0.0f)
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

    m_iFrameCounter = (m_iFrameCounter + 1) % INTENSITY_PERIOD;
    for (int i = 0; i < m_startedEmitters.GetCount(); ++i)
    {
        CParticleEmitterCached* pEmitter = m_startedEmitters[i];
        SEmitterRecord* pRecord = m_startedRecords[i];
        pRecord->m_fAge += fDeltaTime;
        // Each emitter's turn comes every period, the emitters spread over its frames.
        if ((m_iFrameCounter + i) % INTENSITY_PERIOD == 0)
            UpdateEmitterIntensity(pEmitter, *pRecord);
        if (pEmitter->HasTransformChanged())
        {
            pRecord->m_vEffectPosition = pEmitter->GetGlobalPosition();
            pEmitter->ClearTransformChanged();
        }
        if (pRecord->m_pConfig && pRecord->m_pConfig->m_bKeepDirection)
            pRecord->m_mEffectRotation = pEmitter->GetGlobalOrientationMatrix();
        pRecord->m_vEffectWind = pRecord->m_vWind + m_vGlobalWind * pRecord->m_fWindMult;
    }
}

void CParticleCache::UpdateEmitterIntensity(CParticleEmitterCached* pEmitter)
{
    if (SEmitterRecord* pRecord = Find(pEmitter))
        UpdateEmitterIntensity(pEmitter, *pRecord);
}

void CParticleCache::UpdateEmitterIntensity(CParticleEmitterCached* pEmitter, SEmitterRecord& record)
{
    if (!record.m_bRunning)
        return;
    const float fDistance = CVNCameraManager::GetMinDistanceToCameras(pEmitter->GetGlobalPosition());
    record.m_bBeyondSimulationDistance = record.m_pConfig && fDistance > record.m_pConfig->m_fSimulationDistance;
    record.m_fEffectIntensity = m_fGlobalIntensity * record.m_fIntensity * GetDistanceFactor(fDistance);
}

float CParticleCache::GetDistanceFactor(float fDistance) const
{
    if (fDistance <= m_fNearDistance)
        return 1.0f;
    return m_fIntensitySlope * std::min(fDistance, m_fFarDistance) + m_fIntensityOffset;
}

void CParticleCache::RecomputeIntensitySlope()
{
    m_fIntensitySlope = (1.0f - m_fMinIntensityFactor) / (m_fNearDistance - m_fFarDistance);
    m_fIntensityOffset = 1.0f - m_fIntensitySlope * m_fNearDistance;
}

void CParticleCache::SetNearDistance(float fDistance)
{
    m_fNearDistance = fDistance;
    RecomputeIntensitySlope();
}

void CParticleCache::SetFarDistance(float fDistance)
{
    m_fFarDistance = fDistance;
    RecomputeIntensitySlope();
}

void CParticleCache::SetMinIntensityFactor(float fFactor)
{
    m_fMinIntensityFactor = fFactor;
    RecomputeIntensitySlope();
}

void CParticleCache::SetGlobalWind(const OrvexVector3f& vWind) { m_vGlobalWind = OrvexVector3f(vWind.x, vWind.y, vWind.z); }
