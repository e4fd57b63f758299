// The low-level sound system: output format, 3D settings and listeners, the file layer, effect
// units and sounds. It belongs to an event system (EventSystem::getSystemObject) and is
// initialised and released with it. Format settings are taken only before initialisation.
#pragma once

#include "Platform/FMOD/FmodFile.h"
#include "Platform/FMOD/FmodTypes.h"

#include <cstdint>
#include <vector>

namespace FMOD
{
class Channel;
class DSP;
class EventSystem;
class Sound;

class System
{
public:
    // Listeners the stand-in keeps: one per split-screen view.
    static constexpr int MAX_LISTENERS = 4;

    // Driver 0 only: its speaker mode as the sound card's control panel sets it.
    FMOD_RESULT getDriverCaps(int iId, unsigned int* puCaps, int* piMinFrequency, int* piMaxFrequency,
                              FMOD_SPEAKERMODE* peSpeakerMode);
    FMOD_RESULT setSpeakerMode(FMOD_SPEAKERMODE eSpeakerMode);
    FMOD_RESULT getSpeakerMode(FMOD_SPEAKERMODE* peSpeakerMode);
    FMOD_RESULT setSoftwareFormat(int iSampleRate, FMOD_SOUND_FORMAT eFormat, int iOutputChannels, int iMaxInputChannels,
                                  FMOD_DSP_RESAMPLER eResampler);
    FMOD_RESULT getSoftwareFormat(int* piSampleRate, FMOD_SOUND_FORMAT* peFormat, int* piOutputChannels);
    // Doppler scale (0 switches the Doppler shift off), metres per game unit, roll-off scale.
    FMOD_RESULT set3DSettings(float fDopplerScale, float fDistanceFactor, float fRolloffScale);
    FMOD_RESULT get3DSettings(float* pfDopplerScale, float* pfDistanceFactor, float* pfRolloffScale);
    FMOD_RESULT set3DNumListeners(int iCount); // 1 to MAX_LISTENERS
    FMOD_RESULT get3DNumListeners(int* piCount);
    // Position, velocity (units per second), forward and up of a listener below the count.
    FMOD_RESULT set3DListenerAttributes(int iListener, const FMOD_VECTOR* pPosition, const FMOD_VECTOR* pVelocity,
                                        const FMOD_VECTOR* pForward, const FMOD_VECTOR* pUp);
    FMOD_RESULT get3DListenerAttributes(int iListener, FMOD_VECTOR* pPosition, FMOD_VECTOR* pVelocity, FMOD_VECTOR* pForward,
                                        FMOD_VECTOR* pUp);
    // Every file the system opens from now on goes through these four; all null: files are
    // opened from the working folder again.
    FMOD_RESULT setFileSystem(FMOD_FILE_OPENCALLBACK pOpen, FMOD_FILE_CLOSECALLBACK pClose, FMOD_FILE_READCALLBACK pRead,
                              FMOD_FILE_SEEKCALLBACK pSeek, int iBlockAlign);
    FMOD_RESULT createDSPByType(FMOD_DSP_TYPE eType, DSP** ppDsp);
    // Bytes (FMOD_TIMEUNIT_RAWBYTES) a stream reads ahead: 1 KiB to 16 MiB.
    FMOD_RESULT setStreamBufferSize(unsigned int uSize, FMOD_TIMEUNIT eUnit);
    FMOD_RESULT getStreamBufferSize(unsigned int* puSize, FMOD_TIMEUNIT* peUnit);
    // A wave file (its header) or a sound bank (.fsb). Sample data is charged against the
    // memory pool unless the sound streams.
    FMOD_RESULT createSound(const char* szName, FMOD_MODE uMode, FMOD_CREATESOUNDEXINFO* pExInfo, Sound** ppSound);
    // A stream: with FMOD_OPENUSER a user stream whose samples the creation information's read
    // callback supplies (szName may be null; its format, channels, frequency and decode buffer
    // checked, FMOD_ERR_FORMAT for a format it cannot play); otherwise a wave file read as it
    // plays (createSound with FMOD_CREATESTREAM).
    FMOD_RESULT createStream(const char* szName, FMOD_MODE uMode, FMOD_CREATESOUNDEXINFO* pExInfo, Sound** ppSound);
    // Plays the sound on a free channel (FMOD_CHANNEL_FREE, the only index taken), paused or
    // not; a user stream's thread starts pulling its callback. A user stream plays on one
    // channel at a time (a second play while it runs fails).
    FMOD_RESULT playSound(FMOD_CHANNELINDEX eChannel, Sound* pSound, bool bPaused, Channel** ppChannel);

    // Stand-in side.
    bool IsInitialized() const { return m_bInitialized; }
    EventSystem* GetEventSystem() const { return m_pEventSystem; }
    const SFmodFileCallbacks& GetFileCallbacks() const { return m_FileCallbacks; }
    int GetSoundCount() const { return static_cast<int>(m_vSounds.size()); }
    int GetDspCount() const { return static_cast<int>(m_vDsps.size()); }
    int GetChannelCount() const { return static_cast<int>(m_vChannels.size()); }
    const std::vector<Sound*>& GetSounds() const { return m_vSounds; }
    struct SListener
    {
        FMOD_VECTOR m_vPosition{0.0f, 0.0f, 0.0f};
        FMOD_VECTOR m_vVelocity{0.0f, 0.0f, 0.0f};
        FMOD_VECTOR m_vForward{0.0f, 0.0f, 1.0f};
        FMOD_VECTOR m_vUp{0.0f, 1.0f, 0.0f};
    };
    const SListener& GetListener(int iListener) const { return m_aListeners[iListener]; }
    float GetDopplerScale() const { return m_fDopplerScale; }
    float GetDistanceFactor() const { return m_fDistanceFactor; }
    float GetRolloffScale() const { return m_fRolloffScale; }

private:
    friend class EventSystem;
    friend class Sound;
    friend class DSP;
    explicit System(EventSystem* pEventSystem);
    ~System();
    void SetInitialized() { m_bInitialized = true; }
    void Forget(Sound* pSound);
    void Forget(DSP* pDsp);

    EventSystem* m_pEventSystem;
    bool m_bInitialized = false;
    FMOD_SPEAKERMODE m_eSpeakerMode = FMOD_SPEAKERMODE_STEREO;
    int m_iSampleRate = 48000; // Hz
    FMOD_SOUND_FORMAT m_eFormat = FMOD_SOUND_FORMAT_PCM16;
    int m_iOutputChannels = 0;
    FMOD_DSP_RESAMPLER m_eResampler = FMOD_DSP_RESAMPLER_LINEAR;
    float m_fDopplerScale = 1.0f;
    float m_fDistanceFactor = 1.0f;
    float m_fRolloffScale = 1.0f;
    int m_iListenerCount = 1;
    SListener m_aListeners[MAX_LISTENERS];
    SFmodFileCallbacks m_FileCallbacks;
    unsigned int m_uStreamBufferBytes = 16384;
    std::vector<Sound*> m_vSounds; // owned
    std::vector<DSP*> m_vDsps;     // owned
    std::vector<Channel*> m_vChannels; // owned; stopped ones kept as handles
};
} // namespace FMOD
