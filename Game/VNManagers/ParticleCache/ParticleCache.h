// The particle cache: one process-wide register of the particle emitters of the game, which
// hands each running emitter its effect. Emitters register when created and leave when
// deleted; every start, stop and change of an emitter goes through here, and the cache keeps
// each emitter's record (running, intensity, wind, scale, restarts, a queued start).
//
// The engine effects behind the records (effect files, pools, the per-frame placement) come
// with the game's visual effects; until then the records are all there is. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <map>

class CParticleEmitterCached;

class CParticleCache
{
public:
    // What the cache knows of one emitter.
    struct SEmitterRecord
    {
        bool m_bRunning = false;
        float m_fIntensity = 1.0f;
        float m_fScale = 1.0f;
        OrvexVector3f m_vWind;         // x, y, z; w 1
        int m_iRestarts = 0;           // Restart calls while running
        bool m_bRestartQueued = false; // starts when the mission has set itself up
    };

    // The cache of the process, created on first use.
    static CParticleCache* GetInstance();

    // Preloads the particle effects of the configured kinds (only the scene editor's and
    // viewers' host asks).
    void PreloadEffects();
    bool HasPreloadedEffects() const { return m_bPreloaded; }

    void RegisterEmitter(CParticleEmitterCached* pEmitter);
    void UnRegisterEmitter(CParticleEmitterCached* pEmitter);
    void StartEmitter(CParticleEmitterCached* pEmitter);
    void StopEmitter(CParticleEmitterCached* pEmitter);
    void SetEmitterIntensity(CParticleEmitterCached* pEmitter, float fIntensity);
    void SetEmitterScale(CParticleEmitterCached* pEmitter, float fScale);
    void SetEmitterWind(CParticleEmitterCached* pEmitter, const OrvexVector3f& vWind);
    void RestartEmitter(CParticleEmitterCached* pEmitter);
    void QueueRestart(CParticleEmitterCached* pEmitter);
    // Starts every emitter whose start was queued (the mission calls it when set up).
    void StartQueuedEmitters();

    int GetEmitterCount() const { return static_cast<int>(m_Emitters.size()); }
    // The emitter's record, or null for an emitter the cache does not know.
    const SEmitterRecord* GetRecord(const CParticleEmitterCached* pEmitter) const;

private:
    CParticleCache() = default;
    SEmitterRecord* Find(CParticleEmitterCached* pEmitter);

    std::map<const CParticleEmitterCached*, SEmitterRecord> m_Emitters;
    bool m_bPreloaded = false;
};
