// An event instance as the program holds it: a handle to one of the instances an event keeps
// (as many as its project allows it to play at once). The handle stays valid until that
// instance is taken by a later getEvent, its project is released or the event system goes;
// then every call answers FMOD_ERR_INVALID_HANDLE, and the handle is never freed under the
// program's feet (handles are recycled only long after they were given up).
#pragma once

#include "Platform/FMOD/FmodTypes.h"

#include <cstdint>

class CFmodEventInstance;
struct SFmodHandleArena;

namespace FMOD
{
class EventParameter;

class Event
{
public:
    // Starts (or restarts) the instance. A programmer sound is asked for first (callback
    // SOUNDDEF_CREATE). An instance whose data is still loading starts once it is loaded.
    FMOD_RESULT start();
    // Immediately, or through the event's fade-out; FMOD_EVENT_CALLBACKTYPE_EVENTFINISHED follows
    // at the next update.
    FMOD_RESULT stop(bool bImmediate = false);
    // Gives the handle up: a sounding instance ends at once and the instance is free for the
    // next getEvent; every later call on the handle answers FMOD_ERR_INVALID_HANDLE. Not for
    // programmer-sound events (their sound is not handed back).
    FMOD_RESULT release();
    FMOD_RESULT getState(FMOD_EVENT_STATE* puState);
    FMOD_RESULT setVolume(float fVolume); // 0 to 1
    FMOD_RESULT getVolume(float* pfVolume);
    // Raw units: the playing speed - 1 (0 unchanged); octaves: doublings of the speed.
    FMOD_RESULT setPitch(float fPitch, FMOD_EVENT_PITCHUNITS eUnits = FMOD_EVENT_PITCHUNITS_RAW);
    FMOD_RESULT getPitch(float* pfPitch, FMOD_EVENT_PITCHUNITS eUnits = FMOD_EVENT_PITCHUNITS_RAW);
    FMOD_RESULT setPaused(bool bPaused);
    FMOD_RESULT getPaused(bool* pbPaused);
    FMOD_RESULT setMute(bool bMute);
    FMOD_RESULT getMute(bool* pbMute);
    // 3D events only; a null vector leaves that value; the orientation is not used.
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* pPosition, const FMOD_VECTOR* pVelocity,
                                const FMOD_VECTOR* pOrientation = nullptr);
    FMOD_RESULT get3DAttributes(FMOD_VECTOR* pPosition, FMOD_VECTOR* pVelocity, FMOD_VECTOR* pOrientation = nullptr);
    // The callback (null: none) and the user data it is given.
    FMOD_RESULT setCallback(FMOD_EVENT_CALLBACK pCallback, void* pUserData);
    FMOD_RESULT getParameter(const char* szName, EventParameter** ppParameter);
    // The event's name (valid while its project is loaded) and what is known of this instance.
    FMOD_RESULT getInfo(int* piIndex, const char** pszName, FMOD_EVENT_INFO* pInfo);

    // Stand-in side: a number given to each handle, for records and tests.
    uint32_t GetSerial() const { return m_uSerial; }

private:
    friend class ::CFmodEventInstance;
    friend struct ::SFmodHandleArena;
    Event() = default;
    ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // The live instance, or null once the handle was given up.
    CFmodEventInstance* Instance() const { return m_pInstance; }

    CFmodEventInstance* m_pInstance = nullptr;
    uint32_t m_uSerial = 0;
};

// A parameter of an event instance, from Event::getParameter; valid as long as that handle.
class EventParameter
{
public:
    // Clamped to the parameter's range.
    FMOD_RESULT setValue(float fValue);
    FMOD_RESULT getValue(float* pfValue);
    // Releases the parameter's sustain point: a looping event then ends through its fade-out.
    // A parameter without one is FMOD_ERR_INVALID_PARAM.
    FMOD_RESULT keyOff();

private:
    friend class ::CFmodEventInstance;
    EventParameter(CFmodEventInstance* pInstance, int iIndex) : m_pInstance(pInstance), m_iIndex(iIndex) {}
    ~EventParameter() = default;
    EventParameter(const EventParameter&) = delete;
    EventParameter& operator=(const EventParameter&) = delete;

    CFmodEventInstance* m_pInstance;
    int m_iIndex;
    Event* m_pHandle = nullptr; // the handle it was last given out for
};
} // namespace FMOD
