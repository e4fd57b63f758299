/*
 * Carries one FMOD event through taking, playing, fading and handing back, and for 3D objects
 * feeds it position and velocity. TakeEvent fetches the event, its callers sign the object into
 * the manager's active list, and HandEventBack undoes both. Update then drives fades, returns
 * ended deferred events and moves 3D sounds. End notices travel from FMOD through OnEventCallback
 * to NotifyEventFinished. Volume, pitch, pause, mute and parameter setters act directly on the
 * held event and do nothing without one.
 */
#include "OrvexEngine/Implementation/Managers/SoundManager/SoundObject_XPW.h"

#include "OrvexEngine/Implementation/Managers/SoundManager/SoundManagerImpl.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Engine/WorldPlacement.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodEventProject.h"

namespace
{
// Tells the object's end delegate that its event finished. Issued from within the sound
// system's update, so on the main thread.
FMOD_RESULT OnEventCallback(FMOD::Event*, FMOD_EVENT_CALLBACKTYPE eType, void*, void*, void* pUserData)
{
    if (eType != FMOD_EVENT_CALLBACKTYPE_EVENTFINISHED || !pUserData)
        return FMOD_OK;
    // Play passes its this pointer as a CSoundObject_XPW*, and the cast must name exactly that
    // type. ISoundObject is a virtual base and may lie at another address, so a pointer to it
    // could not be passed here instead.
    static_cast<CSoundObject_XPW*>(pUserData)->NotifyEventFinished();
    return FMOD_OK;
}

FMOD_VECTOR SoundObjectToFmod(const OrvexVector3f& v) { return FMOD_VECTOR{v.x, v.y, v.z}; }
} // namespace

CSoundObject_XPW::CSoundObject_XPW(const char* szEventName, bool bDeferred, bool bNonBlocking)
    : m_pOwner(this), m_sEventName(szEventName), m_bDeferred(bDeferred), m_bNonBlocking(bNonBlocking)
{
    // A failed take leaves the object out of the active list and without an event, which IsValid
    // reports as false.
    if (!m_bDeferred && TakeEvent())
    {
        if (CSoundManagerImpl* pManager = GetManager())
            pManager->AddActiveSoundObject(this);
    }
}

CSoundObject_XPW::~CSoundObject_XPW() { HandEventBack(); }

// Looked up on every call instead of being stored, so an object that outlives the engine or the
// sound manager gets null and skips the manager calls.
CSoundManagerImpl* CSoundObject_XPW::GetManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CSoundManager* pSoundManager = pEngine ? pEngine->GetSoundManager() : nullptr;
    return pSoundManager ? pSoundManager->GetImpl() : nullptr;
}

bool CSoundObject_XPW::TakeEvent()
{
    CSoundManagerImpl* pManager = GetManager();
    FMOD::EventProject* pProject = pManager ? pManager->GetProject() : nullptr;
    if (!pProject)
        return false;
    FMOD::Event* pEvent = nullptr;
    const FMOD_EVENT_MODE uMode = m_bNonBlocking ? FMOD_EVENT_NONBLOCKING : FMOD_EVENT_DEFAULT;
    if (pProject->getEvent(m_sEventName.GetBuffer(), uMode, &pEvent) != FMOD_OK || !pEvent)
    {
        // The requested name is overwritten, so any later attempt asks the project for "error".
        // When the project is merely absent, the return above keeps the name and a later attempt
        // can still succeed.
        m_sEventName = ERROR_EVENT_NAME;
        return false;
    }
    m_pEvent = pEvent;
    return true;
}

void CSoundObject_XPW::HandEventBack()
{
    CSoundManagerImpl* pManager = GetManager();
    // The event may sound on and finish later: its end notice must not reach this object.
    if (m_pEvent)
    {
        m_pEvent->setCallback(nullptr, nullptr);
        if (pManager)
            pManager->NoteVoiceFreed();
    }
    // Runs even when no event is held, as when the destructor follows an earlier Release.
    if (pManager)
        pManager->RemoveActiveSoundObject(this);
    m_pEvent = nullptr;
}

void CSoundObject_XPW::NotifyEventFinished()
{
    // The freed voice is noted before the handler runs, so a handler that starts another sound
    // finds it already counted.
    if (CSoundManagerImpl* pManager = GetManager())
        pManager->NoteVoiceFreed();
    m_EndFunctor.Call(m_pOwner);
}

bool CSoundObject_XPW::Play()
{
    // Covers objects that should already hold an event. A non-deferred one without an event is not
    // given a new one here, so after Release it needs Prepare before Play can succeed.
    if (!m_bDeferred || m_pEvent)
    {
        FMOD_EVENT_STATE uState = 0;
        if (m_pEvent && m_pEvent->getState(&uState) == FMOD_ERR_INVALID_HANDLE)
        {
            // Its instance went to another player: take a new one (the object stays signed in).
            m_pEvent = nullptr;
            TakeEvent();
        }
    }
    else if (TakeEvent())
    {
        if (CSoundManagerImpl* pManager = GetManager())
            pManager->AddActiveSoundObject(this);
    }
    if (!m_pEvent)
        return false;
    // The callback is installed only if a handler is bound at this moment, so the end functor has
    // to be bound before Play. It is set before start so that the end of a very short event is not
    // missed.
    if (m_EndFunctor.IsBound())
        m_pEvent->setCallback(OnEventCallback, this);
    return m_pEvent->start() == FMOD_OK;
}

void CSoundObject_XPW::Stop(bool bImmediate)
{
    if (!m_pEvent)
        return;
    m_pEvent->stop(bImmediate);
    // HandEventBack notes the freed voice itself, hence the either-or. It also clears the
    // callback, so a deferred event that is still fading out afterwards ends without calling the
    // end handler.
    if (m_bDeferred)
        HandEventBack();
    else if (CSoundManagerImpl* pManager = GetManager())
        pManager->NoteVoiceFreed();
}

bool CSoundObject_XPW::PlayWithFadeIn(float fDuration, float fVolumeFactor)
{
    if (!Play())
        return false;
    m_iFadeState = FADE_IN;
    m_fFadeStartVolume = 0.0f;
    // Read after Play, when an event is held, and before the volume is set to 0. With an event
    // volume of 0.8 and a factor of 0.5 the fade ends at 0.4.
    m_fFadeTargetVolume = GetVolume() * fVolumeFactor;
    m_fFadeDuration = fDuration;
    m_fFadeElapsed = 0.0f;
    SetVolume(0.0f);
    return true;
}

void CSoundObject_XPW::FadeOut(float fDuration)
{
    m_iFadeState = FADE_OUT;
    // Starts from the present volume, so a fade-in cut short at 0.3 fades out from 0.3 without a
    // jump. Update stops the sound once the time is over.
    m_fFadeStartVolume = GetVolume();
    m_fFadeTargetVolume = 0.0f;
    m_fFadeDuration = fDuration;
    m_fFadeElapsed = 0.0f;
}

bool CSoundObject_XPW::KeyOff(const char* szParameter)
{
    FMOD::EventParameter* pParameter = nullptr;
    if (!m_pEvent || m_pEvent->getParameter(szParameter, &pParameter) != FMOD_OK || !pParameter)
        return false;
    return pParameter->keyOff() == FMOD_OK;
}

void CSoundObject_XPW::SetVolume(float fVolume)
{
    if (m_pEvent)
        m_pEvent->setVolume(fVolume);
}

float CSoundObject_XPW::GetVolume() const
{
    float fVolume = 1.0f;
    if (m_pEvent)
        m_pEvent->getVolume(&fVolume);
    return fVolume;
}

void CSoundObject_XPW::SetPitch(float fPitch)
{
    // The sound system's raw pitch is the speed - 1.
    if (m_pEvent)
        m_pEvent->setPitch(fPitch - 1.0f, FMOD_EVENT_PITCHUNITS_RAW);
}

// The reverse of SetPitch: a raw 0.5 reads back as speed 1.5. Without an event, or if the query
// fails, normal speed 1 is returned.
float CSoundObject_XPW::GetPitch() const
{
    float fRaw = 0.0f;
    if (!m_pEvent || m_pEvent->getPitch(&fRaw, FMOD_EVENT_PITCHUNITS_RAW) != FMOD_OK)
        return 1.0f;
    return fRaw + 1.0f;
}

bool CSoundObject_XPW::IsPlaying() const
{
    FMOD_EVENT_STATE uState = 0;
    if (!m_pEvent || m_pEvent->getState(&uState) != FMOD_OK)
        return false;
    // Both bits are required, so an event that was started but has no active channel yet counts as
    // not playing.
    return (uState & FMOD_EVENT_STATE_PLAYING) != 0 && (uState & FMOD_EVENT_STATE_CHANNELSACTIVE) != 0;
}

void CSoundObject_XPW::SetPaused(bool bPaused)
{
    // The flag follows what was sent to an event: a call without one is dropped and IsPaused keeps
    // its old answer.
    if (bPaused == m_bPaused || !m_pEvent)
        return;
    m_pEvent->setPaused(bPaused);
    m_bPaused = bPaused;
}

void CSoundObject_XPW::SetMute(bool bMute)
{
    if (bMute == m_bMuted || !m_pEvent)
        return;
    m_pEvent->setMute(bMute);
    m_bMuted = bMute;
}

void CSoundObject_XPW::SetParameter(const char* szParameter, float fValue)
{
    FMOD::EventParameter* pParameter = nullptr;
    if (m_pEvent && m_pEvent->getParameter(szParameter, &pParameter) == FMOD_OK && pParameter)
        pParameter->setValue(fValue);
}

// The event is let go, not stopped, so a sound in progress may play on without this object.
void CSoundObject_XPW::Release()
{
    if (m_pEvent)
        HandEventBack();
}

void CSoundObject_XPW::Prepare()
{
    // With an event already held, TakeEvent is not reached, so a second Prepare neither replaces
    // the event nor signs in again.
    if (m_pEvent || !TakeEvent())
        return;
    if (CSoundManagerImpl* pManager = GetManager())
        pManager->AddActiveSoundObject(this);
}

void CSoundObject_XPW::Unprepare()
{
    if (m_pEvent)
        HandEventBack();
}

bool CSoundObject_XPW::IsValid() const { return m_bDeferred || m_pEvent != nullptr; }

void CSoundObject_XPW::Update(float fDt)
{
    if (fDt == 0.0f)
        return;
    if (m_bDeferred && m_pEvent)
    {
        FMOD_EVENT_STATE uState = 0;
        m_pEvent->getState(&uState);
        // The loading bit protects a non-blocking event that has no channels because its data is
        // still on the way. If the state cannot be read, uState stays 0 and the event is handed
        // back.
        if ((uState & (FMOD_EVENT_STATE_LOADING | FMOD_EVENT_STATE_CHANNELSACTIVE)) == 0)
            HandEventBack();
    }
    if (m_iFadeState == FADE_NONE)
        return;
    m_fFadeElapsed += fDt;
    // With a duration of 0 any positive step ends the fade here, so the division below is not
    // reached with a zero divisor.
    if (m_fFadeElapsed > m_fFadeDuration)
    {
        SetVolume(m_fFadeTargetVolume);
        const bool bFadingOut = m_iFadeState == FADE_OUT;
        // The state is cleared before Stop, so the fade is already over when the stop takes
        // effect. That is why the direction was saved first.
        m_iFadeState = FADE_NONE;
        if (bFadingOut)
            Stop(true);
        return;
    }
    // Linear blend: from 0 to 0.8 over 2 s, an elapsed 0.5 s gives 0.2.
    SetVolume(m_fFadeStartVolume + (m_fFadeTargetVolume - m_fFadeStartVolume) * m_fFadeElapsed / m_fFadeDuration);
}

CSoundObject3D_XPW::CSoundObject3D_XPW(const char* szEventName, bool bDeferred, bool bNonBlocking)
    : CSoundObject_XPW(szEventName, bDeferred, bNonBlocking)
{
}

// The entity is not owned, and Update reads it through this pointer, so AttachTo(nullptr) must be
// called before the entity goes away. After that the fixed position applies again.
void CSoundObject3D_XPW::AttachTo(const IWorldPlacement* pEntity)
{
    if (!pEntity)
    {
        m_iFollowing = 0;
        m_pFollowed = nullptr;
        return;
    }
    m_iFollowing = 1;
    m_pFollowed = pEntity;
    // Starting from the entity's present place keeps the first velocity from being measured
    // against an old position.
    m_vLastFollowedPosition = pEntity->GetGlobalPosition();
}

// Sends a zero velocity at once, then has Update keep it at zero for the given time. This suits an
// entity that is moved abruptly, whose jump would otherwise be heard as a Doppler shift.
void CSoundObject3D_XPW::SuppressVelocity(float fSeconds)
{
    if (!m_pEvent)
        return;
    m_fVelocitySuppressionLeft = fSeconds;
    const FMOD_VECTOR position = SoundObjectToFmod(m_vLastFollowedPosition);
    const FMOD_VECTOR velocity{0.0f, 0.0f, 0.0f};
    m_pEvent->set3DAttributes(&position, &velocity, nullptr);
}

void CSoundObject3D_XPW::Update(float fDt)
{
    if (fDt == 0.0f)
        return;
    CSoundObject_XPW::Update(fDt);
    // The base update may just have handed the event back, after an ended sound or a finished
    // fade-out, so it is checked again.
    if (!m_pEvent)
        return;
    if (m_iFollowing && m_pFollowed)
    {
        const OrvexVector3f vPosition = m_pFollowed->GetGlobalPosition();
        if (vPosition.x == m_vLastFollowedPosition.x && vPosition.y == m_vLastFollowedPosition.y &&
            vPosition.z == m_vLastFollowedPosition.z)
            return;
        // Distance over time: 0.5 units in 0.05 s is 10 units per second, which a velocity factor
        // of 0.5 turns into 5.
        OrvexVector3f vVelocity = (vPosition - m_vLastFollowedPosition).Divide(fDt);
        if (m_fVelocitySuppressionLeft > 0.0f)
        {
            vVelocity = OrvexVector3f(0.0f, 0.0f, 0.0f);
            // A suppression of 0.1 s with steps of 0.04 s silences three moves, as the rest goes
            // 0.06, 0.02, -0.02.
            m_fVelocitySuppressionLeft -= fDt;
        }
        else
        {
            vVelocity = vVelocity * m_fVelocityFactor;
        }
        const FMOD_VECTOR position = SoundObjectToFmod(vPosition);
        const FMOD_VECTOR velocity = SoundObjectToFmod(vVelocity);
        m_pEvent->set3DAttributes(&position, &velocity, nullptr);
        m_vLastFollowedPosition = vPosition;
        return;
    }
    // Sent on every update, so a new SetPosition value takes effect at the next one.
    const FMOD_VECTOR position = SoundObjectToFmod(m_vPosition);
    const FMOD_VECTOR velocity{0.0f, 0.0f, 0.0f};
    m_pEvent->set3DAttributes(&position, &velocity, nullptr);
}

void CSoundObject3D_XPW::DrawDebugInfo()
{
    // Objects at a fixed position print nothing.
    if (!m_iFollowing || !m_pFollowed)
        return;
    const OrvexVector3f& vPosition = m_pFollowed->GetGlobalPosition();
    ORVEX_REPORT("CSoundObject3D_XPW::DrawDebugInfo", "%s at (%.1f, %.1f, %.1f)", m_sEventName.GetBuffer(), vPosition.x,
                 vPosition.y, vPosition.z);
}
