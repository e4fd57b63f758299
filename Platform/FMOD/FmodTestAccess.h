// Test access to the sound system stand-in: the sound clock, failures to provoke, the driver's
// speaker mode, what each event instance is doing, and the record of what was played. The
// program never calls these.
#pragma once

#include "Platform/FMOD/FmodRecord.h"
#include "Platform/FMOD/FmodTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace FMOD
{
class EventSystem;
}

namespace FmodTestAccess
{
// Back to the start state: the steady clock, no provoked failures, a stereo driver, empty
// records and reports, memory figures cleared. Event systems still alive are left alone.
void Reset();

// The sound clock stands still until advanced.
void UseTestClock(double fStartSeconds = 0.0);
void AdvanceClock(double fSeconds);
void UseRealClock();

// getCategory fails for this category path ("master", "sound effects/planes").
void FailCategory(const char* szPath, bool bFail = true);
// The category's getChannelGroup fails.
void FailChannelGroup(const char* szPath, bool bFail = true);
void FailDspCreation(bool bFail);
// Called on the switching thread, under the sound system's lock, each time an effect unit is
// switched on or off (an empty function stops the calls).
void OnDspSwitched(std::function<void()> onSwitched);
void SetDriverSpeakerMode(FMOD_SPEAKERMODE eSpeakerMode);

// The event system alive (the last one made), or null.
FMOD::EventSystem* GetEventSystem();

// What an instance of an event is doing now.
struct SInstanceView
{
    std::string m_sEvent;           // "group/event"
    std::string m_sCategory;
    uint32_t m_uSerial = 0;         // of its handle; 0 when it was given up
    FMOD_EVENT_STATE m_uState = 0;
    bool m_bHasCallback = false;
    float m_fVolume = 1.0f;         // its own
    float m_fEffectiveVolume = 1.0f; // with its categories and mute
    float m_fPitchRaw = 0.0f;
    float m_fSpeed = 1.0f;          // with its categories' pitch
    bool m_bPaused = false;
    bool m_bEffectivelyPaused = false;
    bool m_bMute = false;
    bool m_bEffectivelyMuted = false;
    double m_fPosition = 0.0;       // s played
    double m_fLength = 0.0;         // s; < 0 for a loop
    bool m_b3D = false;
    FMOD_VECTOR m_vPosition{0.0f, 0.0f, 0.0f};
    FMOD_VECTOR m_vVelocity{0.0f, 0.0f, 0.0f};
    // Heard by the nearest listener: the pitch factor of the Doppler shift and the distance
    // attenuation (1 for 2D events).
    float m_fDopplerFactor = 1.0f;
    float m_fAttenuation = 1.0f;
    bool m_bHasProgrammerSound = false;
    std::vector<std::pair<std::string, float>> m_vParameters;
};
// Every instance that holds a handle or sounds, in the order of the projects and events.
std::vector<SInstanceView> GetInstances();
// Those of one event that are sounding.
std::vector<SInstanceView> GetSounding(const std::string& sEvent);

// The user streams made since the last reset, oldest first (their statistics outlive them).
struct SStreamView
{
    std::string m_sName;
    int m_iChannels = 0;
    int m_iFrequency = 0; // Hz
    FMOD_SOUND_FORMAT m_eFormat = FMOD_SOUND_FORMAT_NONE;
    bool m_bRunning = false;       // its thread pulls the callback
    uint64_t m_uBytesPlayed = 0;   // bytes the callback gave
    uint64_t m_uSoundingBytes = 0; // of those, bytes that were not 0
    uint64_t m_uCallbacks = 0;
};
std::vector<SStreamView> GetStreams();
// Waits (up to uTimeoutMs of real time each) until every running user stream has pulled what
// is due at the sound clock's present reading; false when one did not in time. No sound may be
// released while it waits.
bool WaitForStreams(unsigned int uTimeoutMs = 5000);

std::vector<SFmodRecord> GetRecords();
uint64_t GetDroppedRecords();
void ClearRecords();
std::vector<std::string> GetReports();
void ClearReports();
} // namespace FmodTestAccess
