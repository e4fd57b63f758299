#include "OrvexEngine/Interface/Managers/SoundManager/DelayedSoundObject.h"

#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"

CDelayedSoundObject::CDelayedSoundObject(ISoundObject* pSound, float fDelay) : m_pSound(pSound), m_fDelay(fDelay) {}

CDelayedSoundObject::~CDelayedSoundObject() { delete m_pSound; }

void CDelayedSoundObject::Play()
{
    if (!m_pSound)
        return;
    if (m_fDelay <= 0.0f)
    {
        m_bPending = false;
        m_pSound->Play();
        return;
    }
    m_bPending = true;
    m_fLeft = m_fDelay;
}

void CDelayedSoundObject::Stop(bool bImmediate)
{
    m_bPending = false;
    if (m_pSound)
        m_pSound->Stop(bImmediate);
}

bool CDelayedSoundObject::KeyOff(const char* szParameter)
{
    if (m_bPending)
    {
        m_bPending = false;
        return true;
    }
    return m_pSound ? m_pSound->KeyOff(szParameter) : false;
}

bool CDelayedSoundObject::IsPlaying() const { return m_bPending || (m_pSound && m_pSound->IsPlaying()); }

void CDelayedSoundObject::Update(float fDt)
{
    if (!m_bPending)
        return;
    m_fLeft -= fDt;
    if (m_fLeft > 0.0f)
        return;
    m_bPending = false;
    m_pSound->Play();
}
