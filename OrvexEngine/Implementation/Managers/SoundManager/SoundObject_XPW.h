// The sound objects the sound manager creates: CSoundObject_XPW over one event of the sound
// system, CSoundObject3D_XPW with a fixed position or following a 3D entity.
//
// A non-deferred object takes its event when it is built and keeps it until Release, Unprepare
// or its destruction; a deferred one takes an event on Play or Prepare and gives it back on
// Stop, Release, Unprepare or when its update finds the event's channels ended. While it holds
// an event it is in the sound manager's active list, which updates it every frame (fades,
// release of ended deferred events, 3D motion). Giving an event back clears the event's
// callback first, so that no end notice reaches an object that is gone. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>

class CSoundManagerImpl;

namespace FMOD
{
class Event;
}

class CSoundObject_XPW : public virtual ISoundObject
{
public:
    enum EFadeState : int32_t
    {
        FADE_IN = 0,
        FADE_OUT = 1,
        FADE_NONE = 2
    };
    // The name an object takes when its event cannot be had.
    static constexpr const char* ERROR_EVENT_NAME = "error";

    CSoundObject_XPW(const char* szEventName, bool bDeferred, bool bNonBlocking);
    ~CSoundObject_XPW() override;
    CSoundObject_XPW(const CSoundObject_XPW&) = delete;
    CSoundObject_XPW& operator=(const CSoundObject_XPW&) = delete;

    bool Play() override;
    void Stop(bool bImmediate) override;
    bool PlayWithFadeIn(float fDuration, float fVolumeFactor) override;
    void FadeOut(float fDuration) override;
    bool KeyOff(const char* szParameter) override;
    void SetVolume(float fVolume) override;
    float GetVolume() const override;
    void SetPitch(float fPitch) override;
    float GetPitch() const override;
    bool IsPlaying() const override;
    void SetPaused(bool bPaused) override;
    bool IsPaused() const override { return m_bPaused; }
    void SetMute(bool bMute) override;
    bool IsMuted() const override { return m_bMuted; }
    void SetParameter(const char* szParameter, float fValue) override;
    void Release() override;
    TFunctorSingleOneArg<ISoundObject*>& GetEndFunctor() override { return m_EndFunctor; }
    void Prepare() override;
    void Unprepare() override;

    // Fades, and the release of a deferred event whose channels ended; nothing when fDt is 0.
    virtual void Update(float fDt);
    // Deferred, or an event is held.
    virtual bool IsValid() const;
    // Nothing here; the 3D object shows its name where it is.
    virtual void DrawDebugInfo() {}

    // Calls the end delegate's handler with the object (the event callback does).
    void NotifyEventFinished();

    const OrvexString& GetEventName() const { return m_sEventName; }
    FMOD::Event* GetEvent() const { return m_pEvent; }
    bool IsDeferred() const { return m_bDeferred; }
    int32_t GetFadeState() const { return m_iFadeState; }

protected:
    // The sound manager's implementation, or null when there is no engine or no sound manager.
    static CSoundManagerImpl* GetManager();
    // Asks the project for the event; on failure the name becomes "error".
    bool TakeEvent();
    // Signs out of the active list and forgets the event (not stopped), clearing its callback.
    void HandEventBack();

    ISoundObject* m_pOwner; // this object, as the end handler is given it
    TFunctorSingleOneArg<ISoundObject*> m_EndFunctor;
    int32_t m_iFadeState = FADE_NONE;
    float m_fFadeStartVolume = 0.0f;
    float m_fFadeTargetVolume = 0.0f;
    float m_fFadeDuration = 0.0f; // s
    float m_fFadeElapsed = 0.0f;  // s
    FMOD::Event* m_pEvent = nullptr;
    OrvexString m_sEventName;
    bool m_bPaused = false;
    bool m_bMuted = false;
    bool m_bDeferred;
    bool m_bNonBlocking;
};

class CSoundObject3D_XPW : public CSoundObject_XPW, public ISoundObject3D
{
public:
    CSoundObject3D_XPW(const char* szEventName, bool bDeferred, bool bNonBlocking);
    ~CSoundObject3D_XPW() override = default;

    void AttachTo(const IWorldPlacement* pEntity) override;
    void SuppressVelocity(float fSeconds) override;
    void SetVelocityFactor(float fFactor) override { m_fVelocityFactor = fFactor; }
    void SetPosition(const OrvexVector3f& vPosition) override { m_vPosition = vPosition; }

    // Then, with an event: the followed entity's position and velocity, or the fixed position.
    void Update(float fDt) override;
    // Reports the event name at the followed entity's position.
    void DrawDebugInfo() override;

    bool IsFollowing() const { return m_iFollowing != 0; }
    const OrvexVector3f& GetFixedPosition() const { return m_vPosition; }

private:
    int32_t m_iFollowing = 0;
    const IWorldPlacement* m_pFollowed = nullptr; // not owned
    OrvexVector3f m_vPosition;                // the fixed position
    OrvexVector3f m_vLastFollowedPosition;
    float m_fVelocitySuppressionLeft = 0.0f;  // s
    float m_fVelocityFactor = 1.0f;
};
