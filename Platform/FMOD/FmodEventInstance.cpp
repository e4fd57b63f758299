/*
 * Runs the life of an event instance and of the handles through which the program reaches it.
 * Acquire ties a fresh handle to the instance and resets it, Start sets the length and the playing
 * phase, and Advance moves the position until the length or the fade-out ends. An end is only
 * noted by EndNow; the callbacks for it come later through TellFinished. A callback may take the
 * instance away, so code that goes on after one first checks that the handle still leads here. The
 * functions take no lock themselves and count on their caller for it.
 */
#include "Platform/FMOD/FmodEventInstance.h"

#include "Platform/FMOD/FmodEventCategory.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodLock.h"
#include "Platform/FMOD/FmodRecord.h"
#include "Platform/FMOD/FmodSound.h"

#include <cmath>
#include <deque>

namespace
{
// The arena's storage: guarded by the sound system's lock. Never freed, so a handle stays
// safe to call for the whole run.
struct SArenaStorage
{
    std::deque<FMOD::Event*> m_Handles; // made by Issue, never freed
    std::deque<FMOD::Event*> m_Retired; // oldest first
    uint32_t m_uNextSerial = 0;
};

SArenaStorage& Arena()
{
    static SArenaStorage* s_pArena = new SArenaStorage;
    return *s_pArena;
}
} // namespace

FMOD::Event* SFmodHandleArena::Issue(CFmodEventInstance* pInstance)
{
    SArenaStorage& arena = Arena();
    FMOD::Event* pHandle = nullptr;
    // The oldest retired handle is reused once more than 4096 wait, or as soon as one waits when
    // all 65536 are made. The long wait keeps a stale handle dead for a while before it leads to
    // another instance.
    if (!arena.m_Retired.empty() && (arena.m_Retired.size() > KEPT_RETIRED || arena.m_Handles.size() >= MAX_HANDLES))
    {
        pHandle = arena.m_Retired.front();
        arena.m_Retired.pop_front();
    }
    else if (arena.m_Handles.size() < MAX_HANDLES)
    {
        pHandle = new FMOD::Event;
        arena.m_Handles.push_back(pHandle);
    }
    else
    {
        return nullptr;
    }
    pHandle->m_pInstance = pInstance;
    pHandle->m_uSerial = ++arena.m_uNextSerial;
    return pHandle;
}

void SFmodHandleArena::Retire(FMOD::Event* pHandle)
{
    // A handle with no instance is already in the queue; adding it twice would later issue it to
    // two instances at once.
    if (!pHandle || !pHandle->m_pInstance)
        return;
    pHandle->m_pInstance = nullptr;
    Arena().m_Retired.push_back(pHandle);
}

// m_pDef points into the project's event list, so that list must not change while instances live.
// iEvent must be a valid index, as nothing checks it here.
CFmodEventInstance::CFmodEventInstance(FMOD::EventProject* pProject, int iEvent)
    : m_pProject(pProject), m_iEvent(iEvent), m_pDef(&pProject->GetData().m_vEvents[static_cast<size_t>(iEvent)])
{
    for (const SFmodParameterDef& parameter : m_pDef->m_vParameters)
        m_vParameterValues.push_back(parameter.m_fValue);
    m_vParameters.resize(m_pDef->m_vParameters.size(), nullptr);
}

CFmodEventInstance::~CFmodEventInstance()
{
    Abandon();
    for (FMOD::EventParameter* pParameter : m_vParameters)
        delete pParameter;
}

bool CFmodEventInstance::Acquire(bool bLoading)
{
    FMOD::Event* pHandle = SFmodHandleArena::Issue(this);
    if (!pHandle)
        return false;
    // The new handle is issued first, so a failure leaves the instance and its old handle as they
    // were.
    SFmodHandleArena::Retire(m_pHandle);
    m_pHandle = pHandle;
    m_ePhase = bLoading ? PHASE_LOADING : PHASE_IDLE;
    m_eLoadResult = FMOD_OK;
    m_bStartRequested = false;
    m_bFinishPending = false;
    m_fPosition = 0.0;
    m_fLength = 0.0;
    m_fFadeLeft = 0.0;
    m_fVolume = m_pDef->m_fVolume;
    m_fPitchRaw = 0.0f;
    m_bPaused = false;
    m_bMute = false;
    m_vPosition = FMOD_VECTOR{0.0f, 0.0f, 0.0f};
    m_vVelocity = FMOD_VECTOR{0.0f, 0.0f, 0.0f};
    m_pCallback = nullptr;
    m_pUserData = nullptr;
    // A programmer sound of the last owner belongs to the system, which frees it at the end.
    m_pProgrammerSound = nullptr;
    for (size_t i = 0; i < m_vParameterValues.size(); ++i)
        m_vParameterValues[i] = m_pDef->m_vParameters[i].m_fValue;
    m_uAcquireOrder = m_pProject->GetEventSystem()->NextOrder();
    return true;
}

void CFmodEventInstance::Abandon()
{
    SFmodHandleArena::Retire(m_pHandle);
    m_pHandle = nullptr;
    m_ePhase = PHASE_IDLE;
    m_bStartRequested = false;
    m_bFinishPending = false;
    m_pCallback = nullptr;
    m_pUserData = nullptr;
    m_pProgrammerSound = nullptr;
}

FMOD_RESULT CFmodEventInstance::Start()
{
    if (m_ePhase == PHASE_LOADING)
    {
        m_bStartRequested = true;
        return FMOD_OK;
    }
    if (m_ePhase == PHASE_ERROR)
        return m_eLoadResult;

    // Kept in a local because a callback can replace m_pHandle; the tests below ask whether this
    // handle still leads here.
    FMOD::Event* pHandle = m_pHandle;
    if (m_pDef->m_bProgrammer)
    {
        void* pName = const_cast<char*>(m_pDef->m_sName.c_str());
        if (m_pProgrammerSound)
        {
            FMOD::Sound* pOld = m_pProgrammerSound;
            // Cleared before the callback, so that a call made from inside it cannot release the
            // same sound again.
            m_pProgrammerSound = nullptr;
            if (m_pCallback)
                m_pCallback(pHandle, FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_RELEASE, pName, pOld, m_pUserData);
            if (SFmodHandleArena::InstanceOf(pHandle) != this)
                return FMOD_ERR_INVALID_HANDLE;
        }
        if (m_pCallback)
        {
            FMOD::Sound* pSound = nullptr;
            const FMOD_RESULT eResult =
                m_pCallback(pHandle, FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_CREATE, pName, &pSound, m_pUserData);
            if (SFmodHandleArena::InstanceOf(pHandle) != this)
                return FMOD_ERR_INVALID_HANDLE;
            if (eResult == FMOD_OK)
                m_pProgrammerSound = pSound;
        }
    }

    // The first source that applies sets the length. A negative length means a loop, so the -1
    // that GetBankSoundLength gives for a missing sound is turned into 0. With length 0 the event
    // ends at the first unpaused Advance with a dt above 0.
    if (m_pDef->m_bLoop)
        m_fLength = -1.0;
    else if (m_pDef->m_bHasLength)
        m_fLength = m_pDef->m_fLength;
    else if (!m_pDef->m_sSound.empty())
        m_fLength = m_pProject->GetBankSoundLength(m_iEvent) > 0.0f ? m_pProject->GetBankSoundLength(m_iEvent) : 0.0;
    else if (m_pProgrammerSound)
        m_fLength = m_pProgrammerSound->GetLengthSeconds();
    else
        m_fLength = 0.0;
    // Starting while already playing or fading begins again from 0 and takes a new start order,
    // which getEvent compares when it steals.
    m_fPosition = 0.0;
    m_fFadeLeft = 0.0;
    m_ePhase = PHASE_PLAYING;
    m_uStartOrder = m_pProject->GetEventSystem()->NextOrder();
    FmodRecord::Add(SFmodRecord::KIND_STARTED, m_pDef->GetPath(), pHandle ? pHandle->GetSerial() : 0);
    return FMOD_OK;
}

FMOD_RESULT CFmodEventInstance::Stop(bool bImmediate)
{
    if (m_ePhase == PHASE_LOADING)
    {
        m_bStartRequested = false;
        return FMOD_OK;
    }
    if (m_ePhase == PHASE_PLAYING)
    {
        if (bImmediate || m_pDef->m_fFadeOut <= 0.0f)
        {
            EndNow();
        }
        else
        {
            m_ePhase = PHASE_STOPPING;
            // Counted down in Advance. A second gentle stop while fading changes nothing, so the
            // fade does not start over.
            m_fFadeLeft = m_pDef->m_fFadeOut;
            FmodRecord::Add(SFmodRecord::KIND_FADING_OUT, m_pDef->GetPath(), m_pHandle ? m_pHandle->GetSerial() : 0);
        }
    }
    else if (m_ePhase == PHASE_STOPPING && bImmediate)
    {
        EndNow();
    }
    return FMOD_OK;
}

void CFmodEventInstance::EndNow()
{
    m_ePhase = PHASE_IDLE;
    m_bFinishPending = true;
    FmodRecord::Add(SFmodRecord::KIND_FINISHED, m_pDef->GetPath(), m_pHandle ? m_pHandle->GetSerial() : 0);
}

bool CFmodEventInstance::Advance(double fDt)
{
    // Written as !(fDt > 0.0) so that NaN is turned away along with zero and negative steps. A
    // pause holds the fade-out too.
    if (!IsSounding() || IsEffectivelyPaused() || !(fDt > 0.0))
        return false;
    // The position runs at the effective speed, but the fade below runs on plain dt: at speed 2 a
    // step of 0.5 s moves the position 1 s and the fade 0.5 s.
    m_fPosition += fDt * GetEffectiveSpeed();
    if (m_ePhase == PHASE_STOPPING)
    {
        m_fFadeLeft -= fDt;
        if (m_fFadeLeft <= 0.0)
        {
            EndNow();
            return true;
        }
        return false;
    }
    if (m_fLength >= 0.0 && m_fPosition >= m_fLength)
    {
        EndNow();
        return true;
    }
    return false;
}

void CFmodEventInstance::TellFinished()
{
    FMOD::Event* pHandle = m_pHandle;
    if (m_pCallback)
    {
        m_pCallback(pHandle, FMOD_EVENT_CALLBACKTYPE_EVENTFINISHED, nullptr, nullptr, m_pUserData);
        if (SFmodHandleArena::InstanceOf(pHandle) != this)
            return;
    }
    // The finish callback may have started the event again; the sound held then belongs to the new
    // playback and must not be released here.
    if (m_pProgrammerSound && !IsSounding())
    {
        FMOD::Sound* pSound = m_pProgrammerSound;
        m_pProgrammerSound = nullptr;
        if (m_pCallback)
            m_pCallback(pHandle, FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_RELEASE, const_cast<char*>(m_pDef->m_sName.c_str()), pSound,
                        m_pUserData);
    }
}

void CFmodEventInstance::FinishLoading(bool bLoaded, FMOD_RESULT eResult)
{
    if (bLoaded)
    {
        m_ePhase = PHASE_IDLE;
        return;
    }
    m_ePhase = PHASE_ERROR;
    m_eLoadResult = eResult;
    m_bStartRequested = false;
    FmodRecord::Add(SFmodRecord::KIND_LOAD_FAILED, m_pDef->GetPath(), m_pHandle ? m_pHandle->GetSerial() : 0);
}

FMOD_EVENT_STATE CFmodEventInstance::GetState() const
{
    switch (m_ePhase)
    {
    case PHASE_LOADING: return FMOD_EVENT_STATE_LOADING;
    case PHASE_ERROR: return FMOD_EVENT_STATE_ERROR;
    case PHASE_PLAYING: return FMOD_EVENT_STATE_PLAYING | FMOD_EVENT_STATE_CHANNELSACTIVE;
    case PHASE_STOPPING: return FMOD_EVENT_STATE_CHANNELSACTIVE;
    case PHASE_IDLE: break;
    }
    return FMOD_EVENT_STATE_READY;
}

FMOD::EventCategory* CFmodEventInstance::GetCategory() const
{
    return m_pProject->GetEventSystem()->FindCategory(m_pDef->m_sCategory);
}

float CFmodEventInstance::GetEffectiveVolume() const
{
    if (IsEffectivelyMuted())
        return 0.0f;
    const FMOD::EventCategory* pCategory = GetCategory();
    return m_fVolume * (pCategory ? pCategory->GetEffectiveVolume() : 1.0f);
}

// Raw 0.5, event pitch 1 and category pitch -2 give 1.5 * 2^-1 = 0.75. A raw pitch below -1 would
// run backwards, so the result stops at 0.
float CFmodEventInstance::GetEffectiveSpeed() const
{
    const FMOD::EventCategory* pCategory = GetCategory();
    const float fOctaves = m_pDef->m_fPitch + (pCategory ? pCategory->GetEffectivePitch() : 0.0f);
    const float fSpeed = (1.0f + m_fPitchRaw) * std::exp2(fOctaves);
    return fSpeed > 0.0f ? fSpeed : 0.0f;
}

bool CFmodEventInstance::IsEffectivelyPaused() const
{
    const FMOD::EventCategory* pCategory = GetCategory();
    return m_bPaused || (pCategory && pCategory->IsEffectivelyPaused());
}

bool CFmodEventInstance::IsEffectivelyMuted() const
{
    const FMOD::EventCategory* pCategory = GetCategory();
    return m_bMute || (pCategory && pCategory->IsEffectivelyMuted());
}

FMOD::EventParameter* CFmodEventInstance::GetParameter(const char* szName)
{
    for (size_t i = 0; i < m_pDef->m_vParameters.size(); ++i)
    {
        if (m_pDef->m_vParameters[i].m_sName != szName)
            continue;
        if (!m_vParameters[i])
            m_vParameters[i] = new FMOD::EventParameter(this, static_cast<int>(i));
        // The object is kept for the instance's whole life, but each Acquire changes the handle,
        // so it is brought up to date at each request.
        m_vParameters[i]->m_pHandle = m_pHandle;
        return m_vParameters[i];
    }
    return nullptr;
}
