// The particle cache: one process-wide register of the particle emitters of the game, which
// hands each running emitter its effect. Emitters register when created and leave when
// deleted; every start, stop and change of an emitter goes through here, and the cache keeps
// each emitter's record (running, intensity, wind, scale, restarts, a queued start).
//
// It also keeps temporary emitters: fire-and-forget effects (explosions, hits, shot flashes)
// that it owns, starts at once and deletes when their lifetime has run out in its per-frame
// Update.
//
// A running emitter owns one engine effect (VisParticleEffect.h): made from one of its type's
// variant files, drawn at random, or taken back from the collection of idle effects
// (CacheCollection.h) where a stopped emitter of the same type returned it. The effect files of
// every type are loaded once, before the first mission, and adapted to the quality level of
// Config.xml.
//
// The per-frame Update also ages the running emitters, stops those whose effect has burnt out,
// fades each one's intensity with its distance to the nearest camera (each re-evaluated every
// 15th frame, the work spread over the frames), follows moved emitters, turns those whose type
// keeps its direction with them, and blows each with its own wind plus the terrain's wind times
// its variant's share. The record keeps what it handed the effect.
//
// The tables are bounded: at most MAX_STARTED running and MAX_STOPPED stopped emitters,
// MAX_TYPES types and MAX_EFFECT_FILES effect files; one more is refused with a report.
//
// A mission gives the cache its particle types when it starts: the game data's list, where the
// mission's terrain has variants of its own of a type (other effect files), the terrain's
// record in its place. The emitters the mission registers take their type from there; at the
// mission's end the cache deletes its temporary emitters, forgets the running ones and goes
// back to the game data's list. Main thread only.
#pragma once

#include "Game/VNManagers/ParticleCache/CacheCollection.h"
#include "Game/VNManagers/ParticleCache/ParticleMemoryManager.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CEntity3D;
class CPostProcessScattering;
class CParticleEmitterCached;
class VisParticleEffect_cl;
class VisParticleEffectFile_cl;
struct VisParticleDescriptor_t;
class IVisCallbackDataObject_cl;
struct SParticleConfig;

class CParticleCache
{
public:
    // What the cache knows of one emitter.
    struct SRegisteredEmitter
    {
        CParticleEmitterCached* m_pEmitter = nullptr; // the owner (not owned)
        // The engine effect while running (one reference held by the cache); null while stopped.
        VisParticleEffect_cl* m_pEffect = nullptr;
        bool m_bRunning = false;
        float m_fIntensity = 1.0f;
        float m_fScale = 1.0f;
        OrvexVector3f m_vWind;         // x, y, z; w 1
        int m_iRestarts = 0;           // Restart calls while running
        // The emitter's type in the game data's particle list; null for a type it does not name.
        const SParticleConfig* m_pConfig = nullptr;
        float m_fAge = 0.0f;      // s since the last start
        float m_fWindMult = 0.0f; // the share of the global wind of the variant last started
        // What the effect is given: where it is, its rotation (types that keep their
        // direction), its intensity (the global intensity x the emitter's x the distance
        // factor) and its wind; and whether the nearest camera is beyond the type's simulation
        // distance.
        OrvexVector3f m_vEffectPosition;
        OrvexMatrix3x3 m_mEffectRotation;
        float m_fEffectIntensity = 1.0f;
        OrvexVector3f m_vEffectWind;
        bool m_bBeyondSimulationDistance = false;
        // Its place in the running list while it runs (GetRunningRecord), -1 while stopped: a
        // stop takes it out of there without a search.
        int m_iRunningSlot = -1;
    };
    using SEmitterRecord = SRegisteredEmitter;

    // Table bounds.
    static constexpr int MAX_STARTED = 4000;
    static constexpr int MAX_STOPPED = 8000;
    static constexpr int MAX_TYPES = 900;
    static constexpr int MAX_EFFECT_FILES = 1556;
    // The folder of the effect files; a variant's file name follows it.
    static constexpr const char* EFFECT_FOLDER = "VorennaProject\\FX\\Particles\\";
    // Idle effects kept per type.
    static constexpr int COLLECTION_CAPACITY = 32;
    // The terrain number of a scene without terrain.
    static constexpr int NO_TERRAIN = 62;
    // The resource flag on files the cache keeps.
    static constexpr uint32_t KEPT_FILE_FLAG = 0x200u;
    // The resource flag on the textures loaded while the effects are preloaded: the effects'
    // own pictures.
    static constexpr uint32_t PRELOADED_TEXTURE_FLAG = 0x1000u;
    // A descriptor's near-clip displacement holding this bit pattern keeps its own shader.
    static constexpr int32_t CUSTOM_SHADER_MARK = -1;

    // Counts of the mission's run, for its log.
    struct SStatistics
    {
        int m_iEffectsStarted = 0;    // starts that gave an emitter an effect
        int m_iTemporaryStarted = 0;  // of them, temporary emitters
        int m_iTakenFromCollection = 0;
        int m_iReturned = 0;          // effects given back to the collection
        int m_iRefused = 0;           // registrations and starts refused by a full table
    };

    // The distance factor of the intensity: 1 up to the near distance, falling linearly to the
    // minimum factor at the far distance and staying there beyond.
    static constexpr float DEFAULT_NEAR_DISTANCE = 200.0f;  // m
    static constexpr float DEFAULT_FAR_DISTANCE = 5000.0f;  // m
    static constexpr float DEFAULT_MIN_INTENSITY_FACTOR = 0.2f;
    // Frames between two intensity updates of the same emitter.
    static constexpr int INTENSITY_PERIOD = 15;
    // The age an emitter started from the queue begins with (s): the scene's placed effects
    // run their first 11 seconds before they may end by themselves.
    static constexpr float QUEUED_START_AGE = -10.0f;

    // The cache of the process, created on first use.
    static CParticleCache* GetInstance();

    ~CParticleCache();
    CParticleCache(const CParticleCache&) = delete;
    CParticleCache& operator=(const CParticleCache&) = delete;

    // Loads the effect file of every variant of every type of the game data's list, once; the
    // textures loaded meanwhile get PRELOADED_TEXTURE_FLAG.
    void PreloadEffects();
    bool HasPreloadedEffects() const { return m_bPreloaded; }
    // The textures the preload marked.
    int GetPreloadedTextureCount() const { return m_iPreloadedTextures; }
    int GetEffectFileCount() const { return m_effectFiles.GetCount(); }
    // Loads the file of each variant of the type not loaded yet (a full table refuses more, with
    // a report).
    void LoadTypeEffectFiles(const SParticleConfig& type);
    VisParticleEffectFile_cl* FindEffectFile(const CStringHashtableKey& key) const { return m_effectFiles.Find(key); }
    // After the mission's world is made: every file's particle shaders prepared (the alpha
    // range, the terrain's light direction, and the fog of renderer node 0's atmospheric
    // scattering, worked out afresh, in the passes that declare them), and every type's fade
    // distances given to its files' descriptors.
    void SetupSceneEffects();
    // Whether the last SetupSceneEffects found the scattering whose fog the shaders take.
    bool HasSceneFog() const { return m_bSceneFog; }
    // One file's particle shaders prepared as SetupSceneEffects does.
    void SetupEffectFileShaders(VisParticleEffectFile_cl* pFile);
    // The techniques of a new effect's groups from their descriptors and the quality level; with
    // bDisableInterpolation each group's interpolation is switched off. Descriptors that keep
    // their own shader are left alone.
    void BuildShaderFlags(VisParticleEffect_cl* pEffect, bool bDisableInterpolation) const;
    // The technique flags of a descriptor at a quality level.
    static std::string ShaderFlagsFor(const VisParticleDescriptor_t& descriptor, int iQuality);
    // At quality 2 every descriptor of the effect's file not keeping its own shader gets the
    // near-clip displacement 0.
    void ApplyQualityToEffect(VisParticleEffect_cl* pEffect) const;
    // Whether the descriptor's near-clip displacement holds the custom-shader mark (by its bits).
    static bool IsCustomShader(const VisParticleDescriptor_t& descriptor);
    // The quality level of Config.xml (1 when it is not loaded); a test may set its own.
    int GetQualityLevel() const;
    void SetQualityLevelOverride(int iQuality) { m_iQualityOverride = iQuality; }
    // The engine's resource notice of a loaded effect file: its descriptors fade by distance, and
    // at quality 0 their rates are halved.
    // (The cache listens from its creation to its end.)
    void OnHandleCallback(IVisCallbackDataObject_cl* pData);
    // The terrain whose variants apply (NO_TERRAIN: none).
    int GetTerrain() const { return m_iTerrain; }

    // A mission's start, before its world is made: the types of the game data's list by name,
    // each type of the current scene's terrain whose variants differ from the default's (their
    // count, or a file) in place of the default. A terrain type the list does not name is left
    // out.
    void InitSceneTypes();
    // A mission's end: the game data's list is the types' source again.
    void RestoreDefaultTypes();
    // The application's end: the cache lets go of the types it holds (the game data goes
    // first) and of its effect files; a later preload loads them again.
    void ReleaseEffectFiles();
    // The type an emitter of that name gets: the mission's while one has set them, else the
    // game data's; null when neither names it.
    const SParticleConfig* FindType(const OrvexString& sType) const;
    // The mission's types, and how many of them are its terrain's own (0 and 0 outside a
    // mission).
    int GetSceneTypeCount() const { return static_cast<int>(m_SceneTypes.size()); }
    int GetTerrainTypeCount() const { return m_iTerrainTypes; }

    // Idle effects are reused (switching it off clears the collection).
    void SetCollectionsEnabled(bool bEnabled);
    bool AreCollectionsEnabled() const { return m_bUseCollections; }
    void ClearCollections();
    CCacheCollection& GetCollection() { return m_collection; }
    CParticleMemoryManager& GetMemoryManager() { return m_memoryManager; }
    const SStatistics& GetStatistics() const { return m_statistics; }
    // The counts and the engine's peak of live particles start again.
    void ResetStatistics();
    // The most particles alive at once in a frame since the last reset.
    int GetPeakParticleCount() const;

    void RegisterEmitter(CParticleEmitterCached* pEmitter);
    void UnRegisterEmitter(CParticleEmitterCached* pEmitter);
    void StartEmitter(CParticleEmitterCached* pEmitter);
    void StopEmitter(CParticleEmitterCached* pEmitter);
    // Emission and live particles stopped, then as StopEmitter.
    void StopEmitterWithParticles(CParticleEmitterCached* pEmitter);
    // StartEmitter, then the effect filled to fFraction x 100 percent.
    void StartEmitterWithFill(CParticleEmitterCached* pEmitter, float fFraction);
    void SetEmitterFillPercentage(CParticleEmitterCached* pEmitter, float fPercentage, float fSecond);
    // The current effect shown or hidden.
    void SetEmitterVisible(CParticleEmitterCached* pEmitter, bool bVisible);
    void SetEmitterIntensity(CParticleEmitterCached* pEmitter, float fIntensity);
    void SetEmitterScale(CParticleEmitterCached* pEmitter, float fScale);
    void SetEmitterWind(CParticleEmitterCached* pEmitter, const OrvexVector3f& vWind);
    void RestartEmitter(CParticleEmitterCached* pEmitter);
    // The emitter joins the queue of emitters started when the mission has set itself up.
    void QueueRestart(CParticleEmitterCached* pEmitter);
    bool IsRestartQueued(const CParticleEmitterCached* pEmitter) const;
    // Starts the queued emitters in the order they were queued (the mission calls it when set
    // up), each registered and stopped one with the age QUEUED_START_AGE, and empties the queue.
    void StartQueuedEmitters();

    // A temporary emitter of the type (the default type for null or ""), started at once and
    // owned by the cache: without a parent at the world position, with one as its child at the
    // local position. A lifetime of 0 or more (s) counts down in Update; a negative one lasts
    // until the emitter has stopped. The emitter is deleted when it expires. An untimed one whose
    // start gave no effect (an unknown type, a missing effect file, no room) ends at once:
    // null, reported.
    CParticleEmitterCached* CreateTemporaryEmitter(const char* szType, const OrvexVector3f& vPosition,
                                                   CEntity3D* pParent, float fLifetime);
    // Deletes every temporary emitter.
    void DeleteTemporaryEmitters();
    // A mission's end, once its world is gone: the temporary emitters deleted, and the
    // running emitters forgotten (their records are kept while they stay registered; none
    // runs until it is started again).
    void ClearAllEmitters();
    // The per-frame step: nothing while halted or for a dt of exactly 0; otherwise the
    // temporary emitters lose dt of their lifetime and those that run out (or have stopped,
    // when untimed) are deleted; the idle effects age; then every running emitter ages by dt,
    // is stopped when its effect has burnt out (age 1 s or more), has its intensity
    // re-evaluated when its turn in the period comes, follows its emitter when that moved (and
    // turns with it every frame when its type keeps its direction), and takes its wind.
    void Update(float fDeltaTime);
    int GetTemporaryEmitterCount() const { return m_temporaryEmitters.GetCount(); }
    // The distance factor and the beyond-simulation-distance flag of a running emitter from
    // the nearest camera, and its effect's intensity.
    void UpdateEmitterIntensity(CParticleEmitterCached* pEmitter);
    // The distance factor for a camera that far (m).
    float GetDistanceFactor(float fDistance) const;
    // The distances of the factor; each change recomputes its slope and offset.
    void SetNearDistance(float fDistance);
    void SetFarDistance(float fDistance);
    void SetMinIntensityFactor(float fFactor);

    // Every engine effect halted (true) or running again, the cache's and any other: while
    // halted Update and SetEmitterIntensity do nothing.
    void SetAllEffectsHalted(bool bHalted);
    bool AreAllEffectsHalted() const { return m_bHalted; }
    // The multiplier of every effect's intensity.
    float GetGlobalIntensity() const { return m_fGlobalIntensity; }
    void SetGlobalIntensity(float fIntensity) { m_fGlobalIntensity = fIntensity; }
    // The terrain's wind, added to every effect times its variant's share (w 1).
    const OrvexVector3f& GetGlobalWind() const { return m_vGlobalWind; }
    void SetGlobalWind(const OrvexVector3f& vWind);
    // The running emitters in the order Update visits them.
    int GetRunningEmitterCount() const { return m_startedEmitters.GetCount(); }
    const SEmitterRecord* GetRunningRecord(int i) const
    {
        return i >= 0 && i < m_startedRecords.GetCount() ? m_startedRecords[i] : nullptr;
    }
    int GetFrameCounter() const { return m_iFrameCounter; }

    // A debugging aid: for each particle group i of the effect its box, in DEBUG_BOX_COLOUR
    // with lines 1 pixel wide, and at the box's centre the text "[i] <effect file>" (the file's
    // name without a leading "\" or "/").
    static constexpr uint32_t DEBUG_BOX_COLOUR = 0xFFFFFF00u; // 0xAARRGGBB: opaque yellow
    void DebugDrawEffect(const VisParticleEffect_cl* pEffect) const;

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

    CParticleCache();
    SEmitterRecord* Find(CParticleEmitterCached* pEmitter);
    // The record without a report when there is none.
    SEmitterRecord* GetMutableRecord(const CParticleEmitterCached* pEmitter);
    // The effect of one of the type's variants (drawn at random) at the emitter; null (reported)
    // when the type has no variant or the file is not loaded.
    VisParticleEffect_cl* InstantiateEffect(CParticleEmitterCached* pEmitter, SEmitterRecord& record);
    // The running emitter's effect back to the collection, or finished and let go.
    void ReleaseEmitterEffect(SEmitterRecord& record);
    // Hands the record's effect its position, rotation, intensity and wind.
    void ApplyToEffect(const SEmitterRecord& record) const;
    void UpdateEmitterIntensity(CParticleEmitterCached* pEmitter, SEmitterRecord& record);
    // The emitter off its parent and deleted (it unregisters itself).
    static void DeleteTemporaryEmitterObject(CParticleEmitterCached* pEmitter);
    static void DeleteTemporaryEmitter(STemporaryEmitter* pRecord);
    void RecomputeIntensitySlope();
    // Takes the record's emitter out of the running list at its slot (the last one moves into
    // its place and takes the slot).
    void RemoveStarted(SEmitterRecord& record);
    // The shaders of one file with the fog of the scattering given (none without it).
    void SetupEffectFileShaders(VisParticleEffectFile_cl* pFile, const CPostProcessScattering* pFog);

    CVectorSimple<STemporaryEmitter*> m_temporaryEmitters{5, 1.5f};
    // Emitters to start when the mission has set itself up, in the order queued; an emitter
    // leaves it when it unregisters.
    CVectorSimple<CParticleEmitterCached*> m_startQueue{5, 1.5f};
    // The running emitters, in the order they started (a leaving one's place taken by the last),
    // and beside each its record (records stay where they are while registered).
    CVectorSimple<CParticleEmitterCached*> m_startedEmitters{5, 1.5f};
    CVectorSimple<SEmitterRecord*> m_startedRecords{5, 1.5f};

    std::map<const CParticleEmitterCached*, SEmitterRecord> m_Emitters;
    // The same records by emitter, for the look-ups the emitters make every frame (the map's
    // records stay where they are while registered).
    std::unordered_map<const CParticleEmitterCached*, SEmitterRecord*> m_RecordOf;
    bool m_bPreloaded = false;
    int m_iPreloadedTextures = 0;
    bool m_bSceneFog = false;

    float m_fNearDistance = DEFAULT_NEAR_DISTANCE;
    float m_fFarDistance = DEFAULT_FAR_DISTANCE;
    float m_fMinIntensityFactor = DEFAULT_MIN_INTENSITY_FACTOR;
    // The factor's line between the near and the far distance: slope x distance + offset.
    float m_fIntensitySlope = (1.0f - DEFAULT_MIN_INTENSITY_FACTOR) / (DEFAULT_NEAR_DISTANCE - DEFAULT_FAR_DISTANCE);
    float m_fIntensityOffset = 1.0f - m_fIntensitySlope * DEFAULT_NEAR_DISTANCE;
    int m_iFrameCounter = 0; // frames modulo the intensity period
    float m_fGlobalIntensity = 1.0f;
    OrvexVector3f m_vGlobalWind;
    bool m_bHalted = false;
    // The mission's types by name (records of the game data, not owned); empty outside a
    // mission.
    std::unordered_map<std::string, const SParticleConfig*> m_SceneTypes;
    int m_iTerrainTypes = 0;
    int m_iTerrain = NO_TERRAIN;
    bool m_bUseCollections = true;
    int m_iQualityOverride = -1;
    // Files loaded for the mission's terrain types, let go when the defaults come back.
    std::vector<CStringHashtableKey> m_terrainFiles;
    // Loaded effect files by variant key, one reference each.
    OrvexVectorHashTable<VisParticleEffectFile_cl, CStringHashtableKey> m_effectFiles{MAX_EFFECT_FILES};
    CCacheCollection m_collection{nullptr, true};
    CParticleMemoryManager m_memoryManager; // kept, not consulted: no pool
    SStatistics m_statistics;
    // Hands the engine's resource notices to OnHandleCallback.
    class CResourceListener;
    std::unique_ptr<CResourceListener> m_pResourceListener;
};
