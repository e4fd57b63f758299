/*
 * Repeats shot sounds at set intervals, with one timer per id. Callers add a timer and switch it
 * on or off by its id; Update advances the active ones and sends each due shot through Shoot to
 * OnShot. While the session is paused, no timer advances.
 */
#include "Game/Sound/AsyncMachinegun.h"

#include "Game/GlobalData/GlobalData.h"

int32_t CAsyncMachinegun::Find(int32_t iId) const
{
    for (int32_t i = 0; i < m_vTimers.GetCount(); ++i)
        if (m_vTimers[i].m_iId == iId)
            return i;
    return -1;
}

int32_t CAsyncMachinegun::AddTimer(int32_t iId, int32_t iFirstSound, int32_t iSecondSound, float fInterval)
{
    const int32_t iFound = Find(iId);
    // An id already present keeps its sounds and interval; the new arguments are ignored.
    if (iFound >= 0)
        return iFound;
    SShotTimer timer;
    timer.m_iId = iId;
    timer.m_iFirstSound = iFirstSound;
    timer.m_iSecondSound = iSecondSound;
    timer.m_fInterval = fInterval;
    timer.m_bAlternating = iSecondSound != NO_SOUND;
    m_vTimers.PushBack(timer);
    return m_vTimers.GetCount() - 1;
}

void CAsyncMachinegun::RemoveTimer(int32_t iId)
{
    const int32_t iFound = Find(iId);
    if (iFound >= 0)
        m_vTimers.RemoveAt(iFound);
}

void CAsyncMachinegun::SetTimerActive(int32_t iId, bool bActive)
{
    const int32_t iFound = Find(iId);
    if (iFound < 0 || m_vTimers[iFound].m_bActive == bActive)
        return;
    m_vTimers[iFound].m_bActive = bActive;
    // Starts fully elapsed, so the next unpaused Update fires at once. Repeating the current state
    // returned above and does not disturb the rhythm.
    m_vTimers[iFound].m_fElapsed = m_vTimers[iFound].m_fInterval;
}

const CAsyncMachinegun::SShotTimer* CAsyncMachinegun::GetTimer(int32_t iId) const
{
    const int32_t iFound = Find(iId);
    return iFound >= 0 ? &m_vTimers[iFound] : nullptr;
}

void CAsyncMachinegun::Shoot(int32_t iSound)
{
    ++m_iShots;
    OnShot(iSound);
}

void CAsyncMachinegun::Update(float fDt)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData && pGlobalData->m_session.m_bPaused)
        return;
    for (int32_t i = 0; i < m_vTimers.GetCount(); ++i)
    {
        SShotTimer& timer = m_vTimers[i];
        if (!timer.m_bActive)
            continue;
        timer.m_fElapsed += fDt;
        if (timer.m_fElapsed < timer.m_fInterval)
            continue;
        if (timer.m_bAlternating)
        {
            Shoot(timer.m_bSecondNext ? timer.m_iSecondSound : timer.m_iFirstSound);
            timer.m_bSecondNext = !timer.m_bSecondNext;
        }
        else
            Shoot(timer.m_iFirstSound);
        // The excess is dropped and an update fires a timer at most once: with an interval of 0.1
        // and frames of 0.04, the shot comes at 0.12 and counting restarts from 0.
        timer.m_fElapsed = 0.0f;
    }
}
