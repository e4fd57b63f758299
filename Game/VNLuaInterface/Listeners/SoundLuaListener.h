// What the SND_ script functions reach: every sound listener of the script interface (the
// mission's sound manager). A sound id is what CreateSound or CreateSound3D answered; -1 names
// no sound. Texts are owned by the caller and valid during the call only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstddef>
#include <cstdint>

// The longest voice-line name, in characters, a script may give and the mission's sound manager
// turns into a wave file's name (the voice files' names are far shorter).
constexpr size_t MAX_VOICE_NAME_LENGTH = 64;

class ISoundLuaListener
{
public:
    virtual ~ISoundLuaListener() = default;
    // Plays the story voice line; false when it cannot be played.
    virtual bool SetVoice(const char* /*szVoice*/, bool /*bUnused*/) { return false; }
    virtual void SetVoiceMute(bool /*bMute*/) {}
    // Kept for the binding's order; no script function calls it.
    virtual void SetVoiceChannelsState(uint32_t /*uState*/) {}
    virtual void StopStoryVoice() {}
    virtual void AddRandomVoice(int32_t /*iKind*/, const char* /*szVoice*/, const char* /*szKey*/) {}
    virtual void RemoveRandomVoice(int32_t /*iKind*/, const char* /*szVoice*/) {}
    virtual void MuteRandomVoices(bool /*bMute*/) {}
    virtual void PlaySound(const char* /*szEvent*/, float /*fVolume*/, bool /*bFlag*/, float /*fDuration*/) {}
    virtual void PlaySound3D(const char* /*szEvent*/, OrvexVector3f /*vPosition*/, float /*fVolume*/, bool /*bFlag*/,
                             float /*fDuration*/)
    {
    }
    virtual int32_t CreateSound(const char* /*szEvent*/, float /*fVolume*/) { return -1; }
    virtual int32_t CreateSound3D(const char* /*szEvent*/, const OrvexVector3f& /*vPosition*/, float /*fVolume*/)
    {
        return -1;
    }
    virtual void StartSound(int32_t /*iSound*/) {}
    virtual void StopSound(int32_t /*iSound*/) {}
    virtual void KeyOffSound(int32_t /*iSound*/, const char* /*szParameter*/) {}
    virtual void SetSoundVolume(int32_t /*iSound*/, float /*fVolume*/) {}
    virtual void SetSoundPitch(int32_t /*iSound*/, float /*fPitch*/) {}
    virtual void ReleaseSound(int32_t /*iSound*/) {}
    virtual void PreloadSound(const char* /*szEvent*/) {}
    virtual void PreloadStoryVoice(const char* /*szVoice*/) {}
    virtual void SetDopplerFactor(float /*fFactor*/) {}
    virtual void PlayBattleMusic(float /*fFade*/) {}
    virtual void PlayCalmMusic(float /*fFade*/) {}
    virtual void PlayEpicMusic(float /*fFade*/) {}
    virtual void SetSoundCategoryMute(const char* /*szCategory*/, bool /*bMute*/) {}
};
