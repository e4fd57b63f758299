// Fire-and-forget events with their play limits, the music with its cross-fades, and the count
// of the events playing under a name.
#include "OrvexEngine/Implementation/Managers/SoundManager/SoundManagerImpl.h"

#include "OrvexEngine/Implementation/Managers/SoundManager/SoundObject_XPW.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodSystem.h"

#include <algorithm>
#include <new>
#include <vector>

// Changing the limit of a known name keeps its running count, so events already playing still
// weigh against the new maximum. Lowering it stops none of them.
void CSoundManagerImpl::SetEventPlayLimit(const char* szEventName, int32_t iMaximum)
{
    const CStringHashtableKeyView view(szEventName);
    if (SSoundLimitData* pLimit = m_PlayLimits.FindByView(view))
    {
        pLimit->m_iMaximum = iMaximum;
        return;
    }
    SSoundLimitData* pLimit = new (std::nothrow) SSoundLimitData;
    if (!pLimit)
        return;
    pLimit->m_iMaximum = iMaximum;
    // The table takes over the entry only when the insertion succeeds; otherwise it is still ours
    // to delete.
    if (!m_PlayLimits.Insert(pLimit, CStringHashtableKey(szEventName)))
        delete pLimit;
}

// Null means that the name has no limit. The entry belongs to the table, so callers must not
// delete it.
const CSoundManagerImpl::SSoundLimitData* CSoundManagerImpl::GetPlayLimit(const char* szEventName) const
{
    return m_PlayLimits.FindByView(CStringHashtableKeyView(szEventName));
}

// The counterpart of the increment in PlayEvent and PlayEvent3D, to be called once when an event's
// entry is dropped. Names without a limit are ignored.
void CSoundManagerImpl::LowerPlayCount(const OrvexString& sEventName)
{
    if (SSoundLimitData* pLimit = m_PlayLimits.FindByView(CStringHashtableKeyView(sEventName)))
        --pLimit->m_iCurrent;
}

namespace
{
// What a wave event's callback is handed while the event starts: the file and the system that
// reads it.
struct SWavePlay
{
    // Not copied: it is the caller's string and is good only while PlayWaveFile3D runs.
    const char* m_szFileName;
    FMOD::System* m_pSystem;
};

// Serves an event whose sound is supplied by the program. On creation pParam2 is the place where
// the new sound's pointer goes; on release it is the sound itself.
FMOD_RESULT WaveEventCallback(FMOD::Event* /*pEvent*/, FMOD_EVENT_CALLBACKTYPE eType, void* /*pParam1*/, void* pParam2,
                              void* pUserData)
{
    if (eType == FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_CREATE)
    {
        const auto* pPlay = static_cast<const SWavePlay*>(pUserData);
        // The user data is null once the event has started, so a later request for a sound is
        // refused here and does not read a struct that is gone.
        if (!pPlay || !pPlay->m_pSystem || !pParam2)
            return FMOD_ERR_INVALID_PARAM;
        // Non-blocking, so the file is opened in the background and the call does not hold up the
        // event's start.
        return pPlay->m_pSystem->createSound(pPlay->m_szFileName, FMOD_NONBLOCKING, nullptr,
                                             static_cast<FMOD::Sound**>(pParam2));
    }
    if (eType == FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_RELEASE && pParam2)
        static_cast<FMOD::Sound*>(pParam2)->release();
    return FMOD_OK;
}
} // namespace

// Plays any sound file through the one project event WAVE_EVENT, whose callback supplies the file.
// The callback has to be set before start, because the sound is asked for during it.
void CSoundManagerImpl::PlayWaveFile3D(const char* szFileName, const OrvexVector3f& vPosition, float fVolume)
{
    FMOD::Event* pEvent = nullptr;
    if (!m_pProject || !m_pSystem || !szFileName || !*szFileName ||
        m_pProject->getEvent(WAVE_EVENT, FMOD_EVENT_DEFAULT, &pEvent) != FMOD_OK || !pEvent)
        return;
    // Lives on this stack frame, which is why the user data must be swapped for null before the
    // method returns.
    const SWavePlay play{szFileName, m_pSystem};
    pEvent->setCallback(&WaveEventCallback, const_cast<SWavePlay*>(&play));
    const FMOD_VECTOR position{vPosition.x, vPosition.y, vPosition.z};
    const FMOD_VECTOR velocity{0.0f, 0.0f, 0.0f};
    pEvent->set3DAttributes(&position, &velocity, nullptr);
    pEvent->setVolume(fVolume);
    pEvent->start();
    // The sound is handed over inside start; afterwards only its release is left to do.
    pEvent->setCallback(&WaveEventCallback, nullptr);
    if (SPlayingEvent* pEntry = new (std::nothrow) SPlayingEvent)
    {
        pEntry->m_pEvent = pEvent;
        // Entered under the shared event's name and not the file's, so CountPlayingEvents cannot
        // tell one wave file from another.
        pEntry->m_sEventName = WAVE_EVENT;
        m_vPlayingEvents.PushBack(pEntry);
    }
}

void CSoundManagerImpl::PlayEvent3D(const char* szEventName, const OrvexVector3f& vPosition, float fVolume, float fTimeLimit)
{
    if (!m_pProject || !szEventName)
        return;
    // With a maximum of 3, counts 0 and 1 let an event through and count 2 refuses, since 2 + 1 >=
    // 3. A maximum of 1 or less therefore silences the name.
    SSoundLimitData* pLimit = m_PlayLimits.FindByView(CStringHashtableKeyView(szEventName));
    // So at most maximum - 1 of a name play at once.
    if (pLimit && pLimit->m_iCurrent + 1 >= pLimit->m_iMaximum)
        return;
    FMOD::Event* pEvent = nullptr;
    if (m_pProject->getEvent(szEventName, FMOD_EVENT_DEFAULT, &pEvent) != FMOD_OK || !pEvent)
        return;
    // Counted only once the project has delivered the event, so a failed request takes up no
    // place. The place is given back through LowerPlayCount.
    if (pLimit)
        ++pLimit->m_iCurrent;
    const FMOD_VECTOR position{vPosition.x, vPosition.y, vPosition.z};
    const FMOD_VECTOR velocity{0.0f, 0.0f, 0.0f};
    pEvent->set3DAttributes(&position, &velocity, nullptr);
    pEvent->setVolume(fVolume);
    pEvent->start();
    // A positive limit puts the event in the timed list; zero or a negative one puts it in the
    // plain list. It is never in both.
    if (fTimeLimit > 0.0f)
    {
        if (STimedEvent* pEntry = new (std::nothrow) STimedEvent)
        {
            pEntry->m_pEvent = pEvent;
            pEntry->m_sEventName = szEventName;
            pEntry->m_fTimeLeft = fTimeLimit;
            m_vTimedEvents.PushBack(pEntry);
        }
    }
    else if (SPlayingEvent* pEntry = new (std::nothrow) SPlayingEvent)
    {
        pEntry->m_pEvent = pEvent;
        pEntry->m_sEventName = szEventName;
        m_vPlayingEvents.PushBack(pEntry);
    }
}

// False means a null name or an event the project does not know. True does not promise a sound: it
// is also returned without a project, at the play limit and for other errors of getEvent.
bool CSoundManagerImpl::PlayEvent(const char* szEventName, float fVolume, float fTimeLimit)
{
    if (!m_pProject)
        return true;
    if (!szEventName)
        return false;
    SSoundLimitData* pLimit = m_PlayLimits.FindByView(CStringHashtableKeyView(szEventName));
    if (pLimit && pLimit->m_iCurrent + 1 >= pLimit->m_iMaximum)
        return true;
    FMOD::Event* pEvent = nullptr;
    const FMOD_RESULT eGot = m_pProject->getEvent(szEventName, FMOD_EVENT_NONBLOCKING, &pEvent);
    // Any result other than "not found" counts as true, so a caller can tell a wrong name from an
    // event that merely could not be had this time.
    if (eGot != FMOD_OK || !pEvent)
        return eGot != FMOD_ERR_EVENT_NOTFOUND;
    if (pLimit)
        ++pLimit->m_iCurrent;
    pEvent->setVolume(fVolume);
    if (fTimeLimit > 0.0f)
    {
        if (STimedEvent* pEntry = new (std::nothrow) STimedEvent)
        {
            pEntry->m_pEvent = pEvent;
            pEntry->m_sEventName = szEventName;
            pEntry->m_fTimeLeft = fTimeLimit;
            m_vTimedEvents.PushBack(pEntry);
        }
    }
    else if (SPlayingEvent* pEntry = new (std::nothrow) SPlayingEvent)
    {
        pEntry->m_pEvent = pEvent;
        pEntry->m_sEventName = szEventName;
        m_vPlayingEvents.PushBack(pEntry);
    }
    pEvent->start();
    // Remembered for ReleaseCurrentEvent. PlayEvent3D and PlayWaveFile3D leave it alone, so it
    // stays the last event started by this method.
    m_pCurrentEvent = pEvent;
    return true;
}

// Stops the event PlayEvent started last, but only if one of the two lists still holds it. Without
// an entry the pointer may be out of date, so it is forgotten and not used.
void CSoundManagerImpl::ReleaseCurrentEvent()
{
    if (!m_pCurrentEvent)
        return;
    FMOD::Event* pEvent = m_pCurrentEvent;
    m_pCurrentEvent = nullptr;
    OrvexString sName;
    bool bKept = false;
    for (int32_t i = 0; !bKept && i < m_vPlayingEvents.GetCount(); ++i)
        if (m_vPlayingEvents[i]->m_pEvent == pEvent)
        {
            // The name is copied out before the entry is deleted, as the play count is lowered by
            // it further down.
            sName = m_vPlayingEvents[i]->m_sEventName;
            delete m_vPlayingEvents[i];
            m_vPlayingEvents.RemoveAt(i);
            // Ends this loop right after the removal, so the shifted indices do no harm, and keeps
            // the second loop from running.
            bKept = true;
        }
    for (int32_t i = 0; !bKept && i < m_vTimedEvents.GetCount(); ++i)
        if (m_vTimedEvents[i]->m_pEvent == pEvent)
        {
            sName = m_vTimedEvents[i]->m_sEventName;
            delete m_vTimedEvents[i];
            m_vTimedEvents.RemoveAt(i);
            bKept = true;
        }
    if (!bKept)
        return;
    pEvent->stop(true);
    pEvent->release();
    LowerPlayCount(sName);
    OrvexRunLog("sound: event %s stopped and given up", sName.GetBuffer());
}

// Takes the pointer by reference so that the member itself becomes null, which lets callers pass
// either music slot whether it is filled or not.
void CSoundManagerImpl::DeleteMusic(ISoundObject*& pMusic)
{
    if (!pMusic)
        return;
    pMusic->Stop(true);
    pMusic->Release();
    delete pMusic;
    pMusic = nullptr;
}

// At most two pieces exist at once. With A playing and B still fading out, a request for C swaps
// the slots, deletes B, starts C as the current piece and fades A out as the previous one.
void CSoundManagerImpl::PlayMusic(const char* szEventName, float fFadeTime, float fVolumeFactor)
{
    if (!m_pCurrentMusic && !m_pPreviousMusic)
    {
        m_pCurrentMusic = CreateSoundObject(szEventName, false, true);
        if (m_pCurrentMusic)
            m_pCurrentMusic->PlayWithFadeIn(fFadeTime, fVolumeFactor);
        return;
    }
    // The playing piece becomes the previous one; a piece still fading out from before stops.
    ISoundObject* pSwap = m_pCurrentMusic;
    m_pCurrentMusic = m_pPreviousMusic;
    m_pPreviousMusic = pSwap;
    // After the swap this slot holds the older piece, which is cut off at once to make room.
    DeleteMusic(m_pCurrentMusic);
    // A piece that cannot be made is skipped; the old one still fades out as asked.
    m_pCurrentMusic = CreateSoundObject(szEventName, false, true);
    if (m_pCurrentMusic)
        m_pCurrentMusic->PlayWithFadeIn(fFadeTime, fVolumeFactor);
    if (m_pPreviousMusic)
        m_pPreviousMusic->FadeOut(fFadeTime);
}

// With a fade time the current piece stays in its slot while it fades, and a later PlayMusic or
// StopMusic deals with the object. A time of exactly 0 deletes it immediately. The previous piece
// is cut off either way.
void CSoundManagerImpl::StopMusic(float fFadeTime)
{
    if (m_pCurrentMusic)
    {
        if (fFadeTime != 0.0f)
            m_pCurrentMusic->FadeOut(fFadeTime);
        else
            DeleteMusic(m_pCurrentMusic);
    }
    DeleteMusic(m_pPreviousMusic);
}

// Each dropped entry gives its place back through LowerPlayCount, so the play limits stay in step
// with the emptied lists.
void CSoundManagerImpl::ClearEventTables()
{
    // The objects keep their events but are no longer updated.
    m_vActiveSoundObjects.Clear();
    for (int32_t i = 0; i < m_vPlayingEvents.GetCount(); ++i)
    {
        SPlayingEvent* pEntry = m_vPlayingEvents[i];
        pEntry->m_pEvent->stop(true);
        LowerPlayCount(pEntry->m_sEventName);
        delete pEntry;
    }
    m_vPlayingEvents.Clear();
    for (int32_t i = 0; i < m_vTimedEvents.GetCount(); ++i)
    {
        STimedEvent* pEntry = m_vTimedEvents[i];
        // Unlike the plain events above, timed ones are not stopped immediately, so they may still
        // fade out as the event is designed to.
        pEntry->m_pEvent->stop(false);
        LowerPlayCount(pEntry->m_sEventName);
        delete pEntry;
    }
    m_vTimedEvents.Clear();
    // Its entry has just been deleted, so the pointer must not outlive the lists.
    m_pCurrentEvent = nullptr;
}

// Gathers the distinct events from the sound objects, the plain list and the timed list, and
// returns how many there are. A null or empty name gives 0.
int32_t CSoundManagerImpl::CountPlayingEvents(const char* szEventName) const
{
    if (!szEventName || !*szEventName)
        return 0;
    const OrvexString sName(szEventName);
    // An event is counted once, however many entries hold it.
    std::vector<const FMOD::Event*> vCounted;
    auto CountIfPlaying = [&vCounted](FMOD::Event* pEvent) {
        FMOD_EVENT_STATE uState = 0;
        // Both flags are required: an event that has started but has no active channel is not
        // counted, nor is one whose state cannot be read.
        if (!pEvent || pEvent->getState(&uState) != FMOD_OK || (uState & FMOD_EVENT_STATE_PLAYING) == 0 ||
            (uState & FMOD_EVENT_STATE_CHANNELSACTIVE) == 0)
            return;
        if (std::find(vCounted.begin(), vCounted.end(), pEvent) == vCounted.end())
            vCounted.push_back(pEvent);
    };
    for (int32_t i = 0; i < m_vActiveSoundObjects.GetCount(); ++i)
        if (m_vActiveSoundObjects[i]->GetEventName() == sName)
            CountIfPlaying(m_vActiveSoundObjects[i]->GetEvent());
    for (int32_t i = 0; i < m_vPlayingEvents.GetCount(); ++i)
        if (m_vPlayingEvents[i]->m_sEventName == sName)
            CountIfPlaying(m_vPlayingEvents[i]->m_pEvent);
    for (int32_t i = 0; i < m_vTimedEvents.GetCount(); ++i)
        if (m_vTimedEvents[i]->m_sEventName == sName)
            CountIfPlaying(m_vTimedEvents[i]->m_pEvent);
    return static_cast<int32_t>(vCounted.size());
}
