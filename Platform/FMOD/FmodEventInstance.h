// Inside the stand-in: one instance of an event (its project keeps up to the event's most), and
// the handles the program holds to instances. Guarded by the sound system's lock.
#pragma once

#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodProjectFile.h"
#include "Platform/FMOD/FmodTypes.h"

#include <cstdint>
#include <vector>

namespace FMOD
{
class EventCategory;
class EventProject;
class Sound;
} // namespace FMOD

class CFmodEventInstance
{
public:
    enum EPhase
    {
        PHASE_IDLE,     // loaded, not sounding
        PHASE_LOADING,  // its data loads at the next update
        PHASE_ERROR,    // its data could not be loaded
        PHASE_PLAYING,  // started
        PHASE_STOPPING, // fading out after a stop
    };

    CFmodEventInstance(FMOD::EventProject* pProject, int iEvent);
    ~CFmodEventInstance();
    CFmodEventInstance(const CFmodEventInstance&) = delete;
    CFmodEventInstance& operator=(const CFmodEventInstance&) = delete;

    // Gives the instance a new handle (the old one is given up) and its starting values.
    // False when no handle can be had.
    bool Acquire(bool bLoading);
    // Gives the handle up and forgets the callback; the instance stops without telling anyone.
    void Abandon();

    FMOD_RESULT Start();
    FMOD_RESULT Stop(bool bImmediate);
    // Advances by dt seconds; true when it stopped sounding in this step.
    bool Advance(double fDt);
    // The end is told at the next update (EVENTFINISHED, then the programmer sound's release).
    void EndNow();
    // The update's part for this instance: the end callbacks, then nothing more.
    void TellFinished();
    // Its data was loaded (or could not be) at an update.
    void FinishLoading(bool bLoaded, FMOD_RESULT eResult);

    FMOD_EVENT_STATE GetState() const;
    bool IsSounding() const { return m_ePhase == PHASE_PLAYING || m_ePhase == PHASE_STOPPING; }
    bool IsBusy() const { return IsSounding() || m_ePhase == PHASE_LOADING; }
    FMOD::EventCategory* GetCategory() const;
    float GetEffectiveVolume() const;
    float GetEffectiveSpeed() const; // 1 at normal speed
    bool IsEffectivelyPaused() const;
    bool IsEffectivelyMuted() const;
    FMOD::EventParameter* GetParameter(const char* szName);

    FMOD::EventProject* m_pProject;
    int m_iEvent;                       // index of its definition in the project
    const SFmodEventDef* m_pDef;
    FMOD::Event* m_pHandle = nullptr;   // the handle given out last; null when none is valid
    EPhase m_ePhase = PHASE_IDLE;
    FMOD_RESULT m_eLoadResult = FMOD_OK;
    bool m_bStartRequested = false;     // start once loaded
    bool m_bFinishPending = false;      // tell the end at the next update
    double m_fPosition = 0.0;           // s played
    double m_fLength = 0.0;             // s; < 0 for a loop
    double m_fFadeLeft = 0.0;           // s of fade-out left
    float m_fVolume = 1.0f;
    float m_fPitchRaw = 0.0f;           // playing speed - 1
    bool m_bPaused = false;
    bool m_bMute = false;
    FMOD_VECTOR m_vPosition{0.0f, 0.0f, 0.0f};
    FMOD_VECTOR m_vVelocity{0.0f, 0.0f, 0.0f};
    FMOD_EVENT_CALLBACK m_pCallback = nullptr;
    void* m_pUserData = nullptr;
    FMOD::Sound* m_pProgrammerSound = nullptr; // handed over by SOUNDDEF_CREATE; not owned
    std::vector<float> m_vParameterValues;
    std::vector<FMOD::EventParameter*> m_vParameters; // owned, made on first request
    uint64_t m_uAcquireOrder = 0;
    uint64_t m_uStartOrder = 0;
};

// The handles: never freed while the program runs, so a handle kept after its instance went
// away is still safe to call. A handle given up is reused only after many others were.
struct SFmodHandleArena
{
    // Handles given up that are kept unused before they are reused.
    static constexpr size_t KEPT_RETIRED = 4096;
    // Handles made at most.
    static constexpr size_t MAX_HANDLES = 65536;

    static FMOD::Event* Issue(CFmodEventInstance* pInstance);
    static void Retire(FMOD::Event* pHandle);
    static CFmodEventInstance* InstanceOf(const FMOD::Event* pHandle) { return pHandle ? pHandle->Instance() : nullptr; }
};
