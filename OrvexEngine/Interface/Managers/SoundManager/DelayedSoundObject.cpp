/*
 * Wraps a sound object and puts a timer in front of its key-off. KeyOff stores the parameter and
 * starts the timer, Update counts it down and passes the key-off on, and Play or Stop drops it
 * before then. The timer moves only through Update, so the owner has to keep calling that. The
 * other calls go straight to the wrapped sound when there is one.
 */
#include "OrvexEngine/Interface/Managers/SoundManager/DelayedSoundObject.h"

CDelayedSoundObject::CDelayedSoundObject(ISoundObject* pSound, float fDelay) : m_pSound(pSound), m_fDelay(fDelay) {}

CDelayedSoundObject::~CDelayedSoundObject() { delete m_pSound; }

bool CDelayedSoundObject::Play()
{
    if (!m_pSound)
        return false;
    if (m_bKeyOffPending)
    {
        // The wrapped sound has not heard of the key-off yet, so dropping the flag is enough to
        // let it play on.
        m_bKeyOffPending = false;
        return true;
    }
    m_pSound->Stop(true);
    return m_pSound->Play();
}

void CDelayedSoundObject::Stop(bool bImmediate)
{
    m_bKeyOffPending = false;
    if (m_pSound)
        m_pSound->Stop(bImmediate);
}

bool CDelayedSoundObject::PlayWithFadeIn(float fDuration, float fVolumeFactor)
{
    return m_pSound ? m_pSound->PlayWithFadeIn(fDuration, fVolumeFactor) : false;
}

void CDelayedSoundObject::FadeOut(float fDuration)
{
    if (m_pSound)
        m_pSound->FadeOut(fDuration);
}

bool CDelayedSoundObject::KeyOff(const char* szParameter)
{
    if (!m_pSound)
        return false;
    // Each call starts the full delay again. The true returned means the key-off was armed, not
    // that the wrapped sound accepted it.
    m_fDelayLeft = m_fDelay;
    m_bKeyOffPending = true;
    m_sParameter = szParameter;
    return true;
}

void CDelayedSoundObject::SetVolume(float fVolume)
{
    if (m_pSound)
        m_pSound->SetVolume(fVolume);
}

float CDelayedSoundObject::GetVolume() const { return m_pSound ? m_pSound->GetVolume() : 0.0f; }

void CDelayedSoundObject::SetPitch(float fPitch)
{
    if (m_pSound)
        m_pSound->SetPitch(fPitch);
}

float CDelayedSoundObject::GetPitch() const { return m_pSound ? m_pSound->GetPitch() : 0.0f; }

bool CDelayedSoundObject::IsPlaying() const { return m_pSound && m_pSound->IsPlaying(); }

void CDelayedSoundObject::SetPaused(bool bPaused)
{
    if (m_pSound)
        m_pSound->SetPaused(bPaused);
}

bool CDelayedSoundObject::IsPaused() const { return m_pSound && m_pSound->IsPaused(); }

void CDelayedSoundObject::SetMute(bool bMute)
{
    if (m_pSound)
        m_pSound->SetMute(bMute);
}

bool CDelayedSoundObject::IsMuted() const { return m_pSound && m_pSound->IsMuted(); }

void CDelayedSoundObject::SetParameter(const char* szParameter, float fValue)
{
    if (m_pSound)
        m_pSound->SetParameter(szParameter, fValue);
}

void CDelayedSoundObject::Release()
{
    if (m_pSound)
        m_pSound->Release();
}

TFunctorSingleOneArg<ISoundObject*>& CDelayedSoundObject::GetEndFunctor()
{
    // A reference must be returned even without a sound, so the member m_NoEnd stands in; nothing
    // in this class fires it.
    return m_pSound ? m_pSound->GetEndFunctor() : m_NoEnd;
}

void CDelayedSoundObject::Prepare()
{
    if (m_pSound)
        m_pSound->Prepare();
}

void CDelayedSoundObject::Unprepare()
{
    if (m_pSound)
        m_pSound->Unprepare();
}

void CDelayedSoundObject::Update(float fDt)
{
    if (!m_bKeyOffPending)
        return;
    m_fDelayLeft -= fDt;
    // The test is strict, so a remainder of exactly 0 waits one more tick. A delay of 0.5 s with
    // ticks of 0.25 s leaves 0.25, then 0, and the third tick sends the key-off.
    if (m_fDelayLeft >= 0.0f)
        return;
    m_bKeyOffPending = false;
    // No null test is needed, because KeyOff sets the pending flag only when there is a wrapped
    // sound.
    m_pSound->KeyOff(m_sParameter.AsChar());
}
