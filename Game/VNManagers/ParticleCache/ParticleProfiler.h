// A diagnostic of the particle effects of one scene: per effect file, how often effects were
// started, stopped and made, how large and dense they are and how often they were seen, written
// as a tab-separated text file for a spreadsheet ("PP<scene><Www><Mmm><dd><hhmm>.tab"). It watches
// the particle cache's running emitters. The game makes none; the benchmark does. Main thread
// only.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"

#include <ctime>
#include <string>
#include <vector>

class CParticleCache;
class CParticleEmitterCached;

class CParticleProfiler
{
public:
    // Event bits of RecordEvent.
    enum EEvent
    {
        EVENT_START = 1,
        EVENT_STOP = 2,
        EVENT_INSTANCE = 4,
        EVENT_LIFETIME = 8,
        EVENT_NEAR_CLIP = 16,
    };
    struct SGroupTexture
    {
        int m_iWidth = 0;
        int m_iHeight = 0;
        std::string m_sName;
    };
    // One effect file's figures.
    struct SEntry
    {
        std::string m_sVisionEffect; // the file name without a leading '\' or '/'
        std::string m_sVNEffect;     // the type of the emitter that first used it
        int m_iStartCount = 0;
        int m_iStopCount = 0;
        int m_iGroupsCount = 0;
        int m_iActiveParticlesCount = 0;
        int m_iShaderPassCount = 0;
        std::vector<SGroupTexture> m_Textures; // per group
        float m_fSummedLifeTime = 0.0f;
        int m_iInstancesCount = 0;
        float m_afBox[3] = {0.0f, 0.0f, 0.0f};
        float m_fBoxVolume = 0.0f;
        int m_iVisibleFrames = 0;
        int m_iInvisibleFrames = 0;
        float m_fNearClipDisplacement = 0.0f;
    };

    // The scene's name and start time (local calendar time).
    CParticleProfiler(const CParticleCache& cache, const char* szSceneName, std::time_t start);
    virtual ~CParticleProfiler();
    CParticleProfiler(const CParticleProfiler&) = delete;
    CParticleProfiler& operator=(const CParticleProfiler&) = delete;

    // The scene's name, start and the file's name: "PP" + the scene + the start as
    // "Www Mmm dd hh:mm" without blanks and colons (English names, whatever the locale) + ".tab".
    void BeginScene(const char* szSceneName, std::time_t start);
    // The entry of the running emitter's effect file (false when it had one already or the
    // emitter has no effect).
    bool AddEffect(const CParticleEmitterCached* pEmitter);
    // AddEffect, then the events of the bits counted.
    void RecordEvent(int iBits, const CParticleEmitterCached* pEmitter);
    // Samples every running emitter: its effect's largest group box and whether a group was seen.
    void Update(float fDeltaTime);
    // Writes the file into the folder (created when missing); false when it cannot be written.
    bool WriteFile(const std::string& sFolder) const;

    const std::string& GetFileName() const { return m_sFileName; }
    int GetEntryCount() const { return m_entries.GetCount(); }
    const SEntry* GetEntry(int i) const { return m_entries.GetAt(i); }
    const SEntry* FindEntry(const char* szEffectFile) const;
    // The table as it is written.
    std::string Format() const;

private:
    SEntry* EntryOf(const CParticleEmitterCached* pEmitter) const;

    OrvexVectorHashTable<SEntry, CStringHashtableKey> m_entries{2048};
    std::string m_sFileName;
    std::time_t m_StartTime = 0;
    std::string m_sSceneName;
    float m_fDuration = 0.0f;
    const CParticleCache& m_Cache;
};
