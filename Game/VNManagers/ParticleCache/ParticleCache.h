// The particle cache: one process-wide register of the particle emitters of the game, which
// hands each running emitter its effect. Emitters register when created and leave when
// deleted; every start, stop and change of an emitter goes through here, and the cache keeps
// each emitter's record (running, intensity, wind, scale, restarts, a queued start).
//
// It also keeps temporary emitters: fire-and-forget effects (explosions, hits, shot flashes)
// that it owns, starts at once and deletes when their lifetime has run out in its per-frame
// Update.
//
// The engine effects behind the records (effect files, pools, the per-frame placement) come
// with the game's visual effects; until then the records are all there is. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <map>

class CEntity3D;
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

    // A temporary emitter of the type (the default type for null or ""), started at once and
    // owned by the cache: without a parent at the world position, with one as its child at the
    // local position. A lifetime of 0 or more (s) counts down in Update; a negative one lasts
    // until the emitter has stopped. The emitter is deleted when it expires.
    CParticleEmitterCached* CreateTemporaryEmitter(const char* szType, const OrvexVector3f& vPosition,
                                                   CEntity3D* pParent, float fLifetime);
    // Deletes every temporary emitter.
    void DeleteTemporaryEmitters();
    // The per-frame step: nothing for a dt of exactly 0; otherwise the temporary emitters lose dt
    // of their lifetime and those that run out (or have stopped, when untimed) are deleted.
    void Update(float fDeltaTime);
    int GetTemporaryEmitterCount() const { return m_temporaryEmitters.GetCount(); }

    int GetEmitterCount() const { return static_cast<int>(m_Emitters.size()); }
    // The emitter's record, or null for an emitter the cache does not know.
    const SEmitterRecord* GetRecord(const CParticleEmitterCached* pEmitter) const;

private:
    // One temporary emitter (the emitter owned).
    struct STemporaryEmitter
    {
        CParticleEmitterCached* m_pEmitter;
        bool m_bTimed;
        float m_fTimeLeft; // s
    };

    CParticleCache() = default;
    SEmitterRecord* Find(CParticleEmitterCached* pEmitter);
    static void DeleteTemporaryEmitter(STemporaryEmitter* pRecord);

    CVectorSimple<STemporaryEmitter*> m_temporaryEmitters{5, 1.5f};

    std::map<const CParticleEmitterCached*, SEmitterRecord> m_Emitters;
    bool m_bPreloaded = false;
};
