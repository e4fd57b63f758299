/*
 * Plays one sound without mixing it: whether a wave still plays is worked out from the sound clock
 * when asked, while a user stream is asked itself. The start time and the two pause fields
 * together give the time played. Stopping, by call or because the sound goes, is final and is
 * recorded once.
 */
#include "Platform/FMOD/FmodChannel.h"

#include "Platform/FMOD/FmodClock.h"
#include "Platform/FMOD/FmodLock.h"
#include "Platform/FMOD/FmodRecord.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodStream.h"

#include <algorithm>

namespace FMOD
{
Channel::Channel(Sound* pSound, bool bPaused, double fStart) : m_pSound(pSound), m_bPaused(bPaused), m_fStart(fStart)
{
    // A channel that starts paused counts its pause from the start, so it has played 0 seconds
    // until resumed.
    if (bPaused)
        m_fPausedSince = fStart;
}

void Channel::Detach()
{
    // A channel already stopped has its finish recorded, so none is added here.
    if (!m_bStopped && m_pSound)
        FmodRecord::Add(SFmodRecord::KIND_FINISHED, m_pSound->GetFileName(), 0);
    m_bStopped = true;
    m_pSound = nullptr;
}

bool Channel::IsPlayingNow() const
{
    if (m_bStopped || !m_pSound)
        return false;
    if (CFmodUserStream* pStream = m_pSound->GetUserStream())
        return pStream->IsRunning();
    if (m_pSound->GetMode() & FMOD_LOOP_NORMAL)
        return true;
    const double fNow = FmodClockNow();
    // While paused, the reading is frozen at the pause's start. Started at 10 with 2 s of earlier
    // pauses, a channel has played 3 s at 15; paused since 14, it stays at 2 s.
    const double fPlayed = (m_fPausedSince >= 0.0 ? m_fPausedSince : fNow) - m_fStart - m_fPausedTotal;
    return fPlayed < static_cast<double>(m_pSound->GetLengthSeconds());
}

FMOD_RESULT Channel::isPlaying(bool* pbPlaying)
{
    CFmodLockGuard lock(FmodLock());
    if (!pbPlaying)
        return FMOD_ERR_INVALID_PARAM;
    *pbPlaying = IsPlayingNow();
    return FMOD_OK;
}

FMOD_RESULT Channel::stop()
{
    CFmodLockGuard lock(FmodLock());
    if (m_bStopped)
        return FMOD_OK;
    if (m_pSound)
    {
        if (CFmodUserStream* pStream = m_pSound->GetUserStream())
            pStream->Stop();
        FmodRecord::Add(SFmodRecord::KIND_FINISHED, m_pSound->GetFileName(), 0);
    }
    m_bStopped = true;
    return FMOD_OK;
}

FMOD_RESULT Channel::setPaused(bool bPaused)
{
    CFmodLockGuard lock(FmodLock());
    if (m_bStopped)
        return FMOD_OK;
    // A repeated pause must not move m_fPausedSince, or the time already paused would count as
    // played.
    if (bPaused != m_bPaused)
    {
        const double fNow = FmodClockNow();
        if (bPaused)
            m_fPausedSince = fNow;
        else if (m_fPausedSince >= 0.0)
        {
            m_fPausedTotal += std::max(0.0, fNow - m_fPausedSince);
            m_fPausedSince = -1.0;
        }
        m_bPaused = bPaused;
    }
    if (CFmodUserStream* pStream = m_pSound ? m_pSound->GetUserStream() : nullptr)
        pStream->SetPaused(bPaused);
    return FMOD_OK;
}

FMOD_RESULT Channel::getPaused(bool* pbPaused)
{
    CFmodLockGuard lock(FmodLock());
    if (!pbPaused)
        return FMOD_ERR_INVALID_PARAM;
    *pbPaused = m_bPaused;
    return FMOD_OK;
}
} // namespace FMOD
