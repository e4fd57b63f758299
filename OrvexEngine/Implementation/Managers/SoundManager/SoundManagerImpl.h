// The sound manager's implementation over the sound system (Platform/FMOD), built inside its
// face CSoundManager. ISoundManangerImpl lists its operations in their order; CSoundManagerImpl
// adds the ones the sound objects use and those the game calls through the face.
//
// The manager owns the fire-and-forget event records, the play-limit records, the music
// objects, the compressors and the banks; the sound objects it creates belong to their callers
// and only sign in to its active list while they hold an event.
#pragma once

#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <mutex>
#include <string>

class CCamera;
class IWorldPlacement;
class COrvexEngine;

class CSoundObject_XPW;

namespace FMOD
{
class DSP;
class EventCategory;
class Event;
class MusicSystem;
class Sound;
} // namespace FMOD

class ISoundManangerImpl
{
public:
    virtual ~ISoundManangerImpl() = default;
    virtual void Init() = 0;
    virtual void Shutdown() = 0;
    virtual void Update(float fDt) = 0;
    virtual void SetMasterVolume(float fVolume) = 0;
    virtual float GetMasterVolume() const = 0;
    virtual void SetCategoryVolume(const char* szCategory, float fVolume) = 0;
    virtual float GetCategoryVolume(const char* szCategory) const = 0;
    virtual void SetCategoryPitch(const char* szCategory, float fOctaves) = 0;
    virtual void SetCategoryMute(const char* szCategory, bool bMute) = 0;
    virtual void SetCategoryPaused(const char* szCategory, bool bPaused) = 0;
    virtual void SetDopplerScale(float fScale) = 0;
    virtual void SetListenersCount(int32_t iCount) = 0;
    virtual ISoundObject3D* CreateSoundObject3DAtPosition(const char* szEventName, const OrvexVector3f& vPosition,
                                                          bool bDeferred, bool bNonBlocking) = 0;
    virtual ISoundObject3D* CreateSoundObject3DAttached(const char* szEventName, const IWorldPlacement* pEntity,
                                                        bool bDeferred, bool bNonBlocking) = 0;
    virtual ISoundObject* CreateSoundObject(const char* szEventName, bool bDeferred, bool bNonBlocking) = 0;
    virtual void PlayEvent3D(const char* szEventName, const OrvexVector3f& vPosition, float fVolume, float fTimeLimit) = 0;
    virtual bool PlayEvent(const char* szEventName, float fVolume, float fTimeLimit) = 0;
    virtual void SetEventPlayLimit(const char* szEventName, int32_t iMaximum) = 0;
    virtual void PlayMusic(const char* szEventName, float fFadeTime, float fVolumeFactor) = 0;
    virtual void StopMusic(float fFadeTime) = 0;
    virtual void OnCameraSwitched(const SSwitchCameraEventInfo& info) = 0;
    virtual void SetUnusedFlag(uint8_t uFlag) = 0;
};

class CSoundManagerImpl : public ISoundManangerImpl, public TImplementation<CSoundManager, CBaseImpl>
{
public:
    // A play limit: at most m_iMaximum - 1 fire-and-forget events of a name at once.
    struct SSoundLimitData
    {
        int32_t m_iMaximum = 0;
        int32_t m_iCurrent = 0; // entries of that name now counted as playing
    };
    // A fire-and-forget event that lives until its channels end.
    struct SPlayingEvent
    {
        FMOD::Event* m_pEvent = nullptr;
        OrvexString m_sEventName;
    };
    // A fire-and-forget event with a time limit.
    struct STimedEvent
    {
        FMOD::Event* m_pEvent = nullptr;
        OrvexString m_sEventName;
        float m_fTimeLeft = 0.0f; // s
    };
    // A bank loaded with LoadSoundBank.
    struct SSoundBank
    {
        FMOD::Sound* m_pSound = nullptr;
        OrvexString m_sFileName;
        int32_t m_iStreamInstance = 0;
    };

    // The memory block the sound system works in, bytes.
    static constexpr int32_t MEMORY_POOL_BYTES = 25165824;
    // Channels mixed at once.
    static constexpr int32_t MAX_CHANNELS = 64;
    // Initialisation flags of the event system.
    static constexpr uint32_t EVENT_SYSTEM_INIT_FLAGS = 0x04000082;
    static constexpr int32_t OUTPUT_RATE = 44100; // Hz
    // Files are read in blocks of this size.
    static constexpr int32_t FILE_BLOCK_ALIGN = 4096;
    // Stream read-ahead at start-up, bytes.
    static constexpr uint32_t DEFAULT_STREAM_BUFFER_BYTES = 262144;
    // The music low-pass lets everything through at start.
    static constexpr float MUSIC_LOW_PASS_OPEN_HZ = 22000.0f;
    // After a camera cut the Doppler shift comes back over this many seconds.
    static constexpr float DOPPLER_RAMP_SECONDS = 7.0f;
    // Listener positions are kept for player views 1 to 3 (entry 0 is never used).
    static constexpr int32_t LISTENER_POSITIONS = 4;
    // Buckets of the play-limit table.
    static constexpr int32_t PLAY_LIMIT_BUCKETS = 4001;
    // Mode flags of sound creation for banks.
    static constexpr uint32_t BANK_MODE_STREAM = 0x80;
    static constexpr uint32_t BANK_MODE_COMPRESSED_SAMPLE = 0x200;

    CSoundManagerImpl(CSoundManager* pFace, CBaseImpl* pBase);
    ~CSoundManagerImpl() override;
    CSoundManagerImpl(const CSoundManagerImpl&) = delete;
    CSoundManagerImpl& operator=(const CSoundManagerImpl&) = delete;

    void Init() override;
    // Writes what the sound system started in this run to the run log in one line, "sound: N
    // events started: <event> x n, ...", before it stops.
    void Shutdown() override;
    // That line: every event started so far with its number of starts, first started first.
    static std::string SummariseStartedEvents();
    // A quit request says the line at once (a quit at once ends the process without Shutdown).
    void OnQuitRequested(int32_t iCode);
    void Update(float fDt) override;
    void SetMasterVolume(float fVolume) override;
    float GetMasterVolume() const override { return m_fMasterVolume; }
    void SetCategoryVolume(const char* szCategory, float fVolume) override;
    float GetCategoryVolume(const char* szCategory) const override;
    void SetCategoryPitch(const char* szCategory, float fOctaves) override;
    void SetCategoryMute(const char* szCategory, bool bMute) override;
    void SetCategoryPaused(const char* szCategory, bool bPaused) override;
    void SetDopplerScale(float fScale) override;
    void SetListenersCount(int32_t iCount) override;
    ISoundObject3D* CreateSoundObject3DAtPosition(const char* szEventName, const OrvexVector3f& vPosition, bool bDeferred,
                                                  bool bNonBlocking) override;
    ISoundObject3D* CreateSoundObject3DAttached(const char* szEventName, const IWorldPlacement* pEntity,
                                                bool bDeferred, bool bNonBlocking) override;
    ISoundObject* CreateSoundObject(const char* szEventName, bool bDeferred, bool bNonBlocking) override;
    void PlayEvent3D(const char* szEventName, const OrvexVector3f& vPosition, float fVolume, float fTimeLimit) override;
    bool PlayEvent(const char* szEventName, float fVolume, float fTimeLimit) override;
    void SetEventPlayLimit(const char* szEventName, int32_t iMaximum) override;
    // A wave file ("Sound\\weapon_sound_44.wav") played once at a place through the project's
    // 3D programmer-sound event WAVE_EVENT, the way the voice lines are played; nothing without
    // that event or when the file cannot be read.
    static constexpr const char* WAVE_EVENT = "weapons/wave";
    void PlayWaveFile3D(const char* szFileName, const OrvexVector3f& vPosition, float fVolume);
    void PlayMusic(const char* szEventName, float fFadeTime, float fVolumeFactor) override;
    void StopMusic(float fFadeTime) override;
    void OnCameraSwitched(const SSwitchCameraEventInfo& info) override;
    void SetUnusedFlag(uint8_t uFlag) override { m_uUnusedFlag = uFlag; }
    // Takes every occurrence of the object off the active list.
    virtual void RemoveActiveSoundObject(CSoundObject_XPW* pObject);

    // Used by the sound objects.
    void AddActiveSoundObject(CSoundObject_XPW* pObject);
    FMOD::EventProject* GetProject() const { return m_pProject; }
    FMOD::EventSystem* GetEventSystem() const { return m_pEventSystem; }
    FMOD::System* GetSystem() const { return m_pSystem; }

    // Called by the game through the face.
    void LoadProject(const char* szFileName);
    void LoadEventFile(const char* szFileName);
    void UnloadEventFile();
    void LoadEventGroup(const char* szGroup);
    void FreeEventGroup(const char* szGroup);
    void SetReverbPreset(const char* szPreset);
    void LoadSoundBank(const char* szFileName, int32_t iStreamInstance);
    void UnloadSoundBanks();
    void SetStreamBufferSize(uint32_t uBytes);
    void CreateCompressor(const char* szCategory, float fThreshold, float fAttack, float fRelease, float fMakeUpGain,
                          bool bMakeCurrent);
    void SetCompressorsActive(bool bActive);
    void ReleaseCompressors();
    void SetMusicLowPassCutoff(float fHertz);
    void ClearEventTables();
    void UnloadProject();
    // Tuning of the current compressor; 0 (and nothing set) without one.
    float GetCompressorThreshold() const;
    void SetCompressorThreshold(float fValue);
    float GetCompressorAttack() const;
    void SetCompressorAttack(float fValue);
    float GetCompressorRelease() const;
    void SetCompressorRelease(float fValue);
    float GetCompressorMakeUpGain() const;
    void SetCompressorMakeUpGain(float fValue);
    // Reports the sound memory and the events playing, per name (not called by the program).
    void DrawDebugStatistics();
    // The events of that name now sounding: those held by sound objects and the fire-and-forget
    // ones, each once; 0 for a null or empty name.
    int32_t CountPlayingEvents(const char* szEventName) const;
    // The current event: the one PlayEvent started last, while it is kept (until it ends, its
    // time runs out or the tables are cleared); null when there is none.
    FMOD::Event* GetCurrentEvent() const { return m_pCurrentEvent; }
    // Stops the current event at once and gives it up; nothing when there is none.
    void ReleaseCurrentEvent();

    // Voices the sound objects gave up (stopped, finished, handed back): one more each time, so
    // that whoever was refused one knows when to ask again.
    void NoteVoiceFreed() { ++m_uVoicesFreed; }
    uint64_t GetFreedVoiceCount() const { return m_uVoicesFreed; }

    // Read by tests and the debug statistics.
    int32_t GetActiveSoundObjectCount() const { return m_vActiveSoundObjects.GetCount(); }
    int32_t GetPlayingEventCount() const { return m_vPlayingEvents.GetCount(); }
    int32_t GetTimedEventCount() const { return m_vTimedEvents.GetCount(); }
    int32_t GetCompressorCount() const;
    int32_t GetSoundBankCount() const { return m_vSoundBanks.GetCount(); }
    // Null when the name has no limit record.
    const SSoundLimitData* GetPlayLimit(const char* szEventName) const;
    ISoundObject* GetCurrentMusic() const { return m_pCurrentMusic; }
    ISoundObject* GetPreviousMusic() const { return m_pPreviousMusic; }
    FMOD::DSP* GetMusicLowPass() const { return m_pMusicLowPass; }
    FMOD::DSP* GetCurrentCompressor() const;
    bool IsDopplerRampActive() const { return m_bDopplerRampActive; }
    float GetDopplerRampTimeLeft() const { return m_fDopplerRampTimeLeft; }
    FMOD::EventProject* GetEventFile() const { return m_pEventFile; }

private:
    // Steps of Update.
    void ReapPlayingEvents();
    void ReapTimedEvents(float fDt);
    void UpdateListeners(float fDt);
    // Steps the Doppler ramp by one frame; gives how far it has come back (0 to 1).
    float StepDopplerRamp(float fDt);
    // Lowers the name's count when it has a limit record.
    void LowerPlayCount(const OrvexString& sEventName);
    // Stops, releases and deletes a music object and clears the pointer.
    static void DeleteMusic(ISoundObject*& pMusic);
    // The category of that path, or null (nothing is set on a missing category).
    FMOD::EventCategory* FindCategory(const char* szCategory) const;
    float GetCompressorParameter(int iIndex) const;
    void SetCompressorParameter(int iIndex, float fValue);

    FMOD::System* m_pSystem = nullptr;
    FMOD::EventSystem* m_pEventSystem = nullptr;
    FMOD::EventProject* m_pProject = nullptr;
    FMOD::EventProject* m_pEventFile = nullptr;
    FMOD::MusicSystem* m_pMusicSystem = nullptr;
    FMOD::DSP* m_pCurrentCompressor = nullptr;         // one of m_vCompressors; not owned apart
    ISoundObject* m_pCurrentMusic = nullptr;           // owned
    FMOD::Event* m_pCurrentEvent = nullptr;            // of m_vPlayingEvents or m_vTimedEvents
    ISoundObject* m_pPreviousMusic = nullptr;          // owned
    FMOD::DSP* m_pMusicLowPass = nullptr;
    CVectorSimple<FMOD::DSP*> m_vCompressors{5, 1.5f}; // owned: released by ReleaseCompressors
    CVectorSimple<SSoundBank*> m_vSoundBanks{5, 1.5f}; // owned
    bool m_bDopplerRampActive = false;
    // The summary of the started events is said once per run.
    void LogStartedEventsOnce();
    bool m_bStartedEventsLogged = false;
    COrvexEngine* m_pQuitEngine = nullptr; // the engine whose quit requests are followed
    float m_fDopplerScale = 1.0f;
    float m_fDopplerRampTimeLeft = 0.0f;               // s, 0 to DOPPLER_RAMP_SECONDS
    CVectorSimple<CSoundObject_XPW*> m_vActiveSoundObjects{31, 1.5f};
    uint64_t m_uVoicesFreed = 0;
    CVectorSimple<SPlayingEvent*> m_vPlayingEvents{5, 1.5f}; // owned
    CVectorSimple<STimedEvent*> m_vTimedEvents{5, 1.5f};     // owned
    OrvexVector3f m_avListenerPositions[LISTENER_POSITIONS];  // last position sent per player view
    // units/s per player view, the velocity its Doppler ramp starts from: one per view, since a
    // value shared by the views would ramp each player's listener from the other's velocity.
    OrvexVector3f m_avHeldListenerVelocities[LISTENER_POSITIONS];
    const IWorldPlacement* m_apListenerCameras[LISTENER_POSITIONS] = {}; // the camera each listener last followed (said in the run log)
    float m_fMasterVolume = 1.0f;
    OrvexVectorHashTable<SSoundLimitData, CStringHashtableKey> m_PlayLimits{PLAY_LIMIT_BUCKETS}; // records owned
    uint8_t m_uUnusedFlag = 0;
    // The compressor list is switched from the OS manager's thread too.
    mutable std::recursive_mutex m_CompressorsMutex;
};
