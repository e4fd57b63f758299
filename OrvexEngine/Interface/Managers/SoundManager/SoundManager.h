// The sound manager: the face the engine object owns (GetSoundManager) over CSoundManagerImpl
// (OrvexEngine/Implementation/Managers/SoundManager/SoundManagerImpl.h), the implementation over
// the sound system, built inside the face. It starts the sound system with the engine and stops
// it with it; every frame it reaps finished fire-and-forget events, advances the sound objects,
// places one 3D listener per split-screen view and lets the sound system update. It plays
// fire-and-forget events with per-name play limits, one piece of music at a time with
// cross-fades, steers the event categories, and keeps the project, banks and compressors the
// game's mission sound loads through it. The engine layer itself loads no project.
//
// The virtual operations come first, in their order; every other operation forwards to the
// implementation's operation of the same name. Main thread only, except
// SetCompressorsActive, which the OS manager may call from the secondary thread.
#pragma once

#include "OrvexEngine/Interface/Engine/CameraSwitchInfo.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdint>

class IWorldPlacement;
class CSoundManagerImpl;
class ISoundObject;
class ISoundObject3D;
class OrvexVector3f;

namespace FMOD
{
class EventProject;
class EventSystem;
class System;
} // namespace FMOD

template <>
struct TFaceStorage<CSoundManagerImpl>
{
    static constexpr size_t kSize = 1024;
};

class CSoundManager : public CBaseFace, public TFace<CSoundManagerImpl>
{
public:
    // Builds the implementation and starts the sound system.
    CSoundManager();
    // Stops the sound system and destroys the implementation.
    ~CSoundManager() override;

    // Once per engine frame, on the main thread.
    virtual void Update(float fDt);
    // Clamped to 0..1, set on the "master" category and remembered.
    virtual void SetMasterVolume(float fVolume);
    // The volume last set.
    virtual float GetMasterVolume() const;
    // Sound objects the caller owns; null for a null or empty name or an event that cannot be
    // had (when not deferred).
    virtual ISoundObject3D* CreateSoundObject3DAtPosition(const char* szEventName, const OrvexVector3f& vPosition,
                                                          bool bDeferred, bool bNonBlocking);
    virtual ISoundObject3D* CreateSoundObject3DAttached(const char* szEventName, const IWorldPlacement* pEntity,
                                                        bool bDeferred, bool bNonBlocking);
    virtual ISoundObject* CreateSoundObject(const char* szEventName, bool bDeferred, bool bNonBlocking);

    // Categories, by path ("music", "sound effects/planes"); a missing category is ignored.
    void SetCategoryVolume(const char* szCategory, float fVolume);
    // 1.0 for a category that does not exist.
    float GetCategoryVolume(const char* szCategory) const;
    void SetCategoryPitch(const char* szCategory, float fOctaves);
    void SetCategoryMute(const char* szCategory, bool bMute);
    void SetCategoryPaused(const char* szCategory, bool bPaused);
    void SetDopplerScale(float fScale);
    // One listener per split-screen view.
    void SetListenersCount(int32_t iCount);
    // Fire-and-forget events; fTimeLimit > 0 stops the event after that many seconds. PlayEvent
    // answers false when the loaded project has no event of the name (nothing is played), true
    // otherwise (also when the event's play limit or a missing project keeps it silent).
    void PlayEvent3D(const char* szEventName, const OrvexVector3f& vPosition, float fVolume, float fTimeLimit);
    bool PlayEvent(const char* szEventName, float fVolume, float fTimeLimit);
    // Stops at once and gives up the current event, the one PlayEvent started last while it
    // still plays; nothing when there is none.
    void ReleaseCurrentEvent();
    // A wave file of the data ("Sound\\weapon_sound_44.wav") played once at a place through the
    // project's 3D programmer-sound event "weapons/wave".
    void PlayWaveFile3D(const char* szFileName, const OrvexVector3f& vPosition, float fVolume);
    // At most iMaximum - 1 fire-and-forget events of that name play at once.
    void SetEventPlayLimit(const char* szEventName, int32_t iMaximum);
    // Fades the new piece in over fFadeTime while the old one fades out.
    void PlayMusic(const char* szEventName, float fFadeTime, float fVolumeFactor);
    void StopMusic(float fFadeTime);
    // A camera cut (transition time 0) makes the Doppler shift come back over 7 seconds.
    void OnCameraSwitched(const SSwitchCameraEventInfo& info);
    void SetUnusedFlag(uint8_t uFlag);
    // The events of that name now sounding (held by sound objects or fire-and-forget), each
    // once; the mission's end reports its planes' loops with it.
    int32_t CountPlayingEvents(const char* szEventName) const;

    // Projects, banks and effects (the game's mission sound).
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

    // What the voice channels reach the sound system through; null while there is none.
    FMOD::EventProject* GetProject() const;
    // The start-up screens' event project (LoadEventFile); null while none is loaded.
    FMOD::EventProject* GetEventFile() const;
    FMOD::EventSystem* GetEventSystem() const;
    FMOD::System* GetSystem() const;

    CSoundManagerImpl* GetImpl() const { return GetImplementation(); }
    // Grows by one each time a sound object gives up its voice (stops, finishes or hands it
    // back): a play refused for want of a voice is worth asking again only once it has grown.
    uint64_t GetFreedVoiceCount() const;

    static const char* const kInterfaceSource;
};
