/*
 * Carries out the program's calls on event handles and their parameters. Each call takes the sound
 * lock and looks up the live instance behind the handle, answering FMOD_ERR_INVALID_HANDLE when
 * there is none, before it reads or changes that instance. Starting and stopping are passed on to
 * CFmodEventInstance, while volume, pitch, pause, mute and position are written straight into its
 * fields. A parameter has no instance lookup of its own: it compares the handle it was given out
 * for with the one the instance has now.
 */
#include "Platform/FMOD/FmodEvent.h"

#include "Platform/FMOD/FmodEventInstance.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodLock.h"

#include <cmath>

namespace
{
// A null vector passes, because to set3DAttributes it means "leave this value" and is not an
// error.
bool IsFinite(const FMOD_VECTOR* pVector)
{
    return !pVector || (std::isfinite(pVector->x) && std::isfinite(pVector->y) && std::isfinite(pVector->z));
}
} // namespace

namespace FMOD
{
FMOD_RESULT Event::start()
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    return pInstance ? pInstance->Start() : FMOD_ERR_INVALID_HANDLE;
}

FMOD_RESULT Event::stop(bool bImmediate)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    return pInstance ? pInstance->Stop(bImmediate) : FMOD_ERR_INVALID_HANDLE;
}

FMOD_RESULT Event::release()
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    // Refused before anything is touched, so the event plays on and the handle stays valid.
    if (pInstance->m_pDef->m_bProgrammer)
        return FMOD_ERR_INVALID_PARAM;
    // The sound is ended while the instance still belongs to this handle; only then is the
    // instance given up.
    pInstance->Stop(true);
    pInstance->Abandon();
    return FMOD_OK;
}

FMOD_RESULT Event::getState(FMOD_EVENT_STATE* puState)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    if (!puState)
        return FMOD_ERR_INVALID_PARAM;
    *puState = pInstance->GetState();
    return FMOD_OK;
}

FMOD_RESULT Event::setVolume(float fVolume)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    // An out-of-range volume is refused, not clamped as EventParameter::setValue does, and the old
    // volume stays.
    if (!std::isfinite(fVolume) || fVolume < 0.0f || fVolume > 1.0f)
        return FMOD_ERR_INVALID_PARAM;
    pInstance->m_fVolume = fVolume;
    return FMOD_OK;
}

FMOD_RESULT Event::getVolume(float* pfVolume)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    if (!pfVolume)
        return FMOD_ERR_INVALID_PARAM;
    *pfVolume = pInstance->m_fVolume;
    return FMOD_OK;
}

FMOD_RESULT Event::setPitch(float fPitch, FMOD_EVENT_PITCHUNITS eUnits)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    if (!std::isfinite(fPitch))
        return FMOD_ERR_INVALID_PARAM;
    // Pitch is stored in raw units whichever unit it came in, so the limits below apply to both.
    // One octave up gives 2^1 - 1 = 1 (double speed), one down gives -0.5 (half speed), and 4
    // octaves give 15, the highest accepted. A huge octave value overflows to infinity and is
    // refused by the same limit.
    const float fRaw = eUnits == FMOD_EVENT_PITCHUNITS_OCTAVES ? std::exp2(fPitch) - 1.0f : fPitch;
    // From standing still to sixteen times the speed.
    if (!(fRaw >= -1.0f) || fRaw > 15.0f)
        return FMOD_ERR_INVALID_PARAM;
    pInstance->m_fPitchRaw = fRaw;
    return FMOD_OK;
}

FMOD_RESULT Event::getPitch(float* pfPitch, FMOD_EVENT_PITCHUNITS eUnits)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    if (!pfPitch)
        return FMOD_ERR_INVALID_PARAM;
    // The inverse of setPitch: raw 1 reads back as log2(2) = 1 octave. Raw -1 is a standstill,
    // whose logarithm would be minus infinity, so -16 octaves is answered instead.
    const float fRaw = pInstance->m_fPitchRaw;
    *pfPitch = eUnits == FMOD_EVENT_PITCHUNITS_OCTAVES ? (fRaw > -1.0f ? std::log2(1.0f + fRaw) : -16.0f) : fRaw;
    return FMOD_OK;
}

FMOD_RESULT Event::setPaused(bool bPaused)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    pInstance->m_bPaused = bPaused;
    return FMOD_OK;
}

FMOD_RESULT Event::getPaused(bool* pbPaused)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    if (!pbPaused)
        return FMOD_ERR_INVALID_PARAM;
    *pbPaused = pInstance->m_bPaused;
    return FMOD_OK;
}

FMOD_RESULT Event::setMute(bool bMute)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    pInstance->m_bMute = bMute;
    return FMOD_OK;
}

FMOD_RESULT Event::getMute(bool* pbMute)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    if (!pbMute)
        return FMOD_ERR_INVALID_PARAM;
    *pbMute = pInstance->m_bMute;
    return FMOD_OK;
}

FMOD_RESULT Event::set3DAttributes(const FMOD_VECTOR* pPosition, const FMOD_VECTOR* pVelocity, const FMOD_VECTOR*)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    // Checked before the vectors, so an event that is not 3D answers FMOD_ERR_NEEDS3D even when
    // they are null or hold bad numbers.
    if (!pInstance->m_pDef->m_b3D)
        return FMOD_ERR_NEEDS3D;
    // Both vectors are checked before either is stored, so a bad velocity cannot leave a new
    // position behind.
    if (!IsFinite(pPosition) || !IsFinite(pVelocity))
        return FMOD_ERR_INVALID_PARAM;
    if (pPosition)
        pInstance->m_vPosition = *pPosition;
    if (pVelocity)
        pInstance->m_vVelocity = *pVelocity;
    return FMOD_OK;
}

FMOD_RESULT Event::get3DAttributes(FMOD_VECTOR* pPosition, FMOD_VECTOR* pVelocity, FMOD_VECTOR* pOrientation)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    if (!pInstance->m_pDef->m_b3D)
        return FMOD_ERR_NEEDS3D;
    if (pPosition)
        *pPosition = pInstance->m_vPosition;
    if (pVelocity)
        *pVelocity = pInstance->m_vVelocity;
    // No orientation is kept, so zeros are given rather than leaving the caller's vector unset.
    if (pOrientation)
        *pOrientation = FMOD_VECTOR{0.0f, 0.0f, 0.0f};
    return FMOD_OK;
}

FMOD_RESULT Event::setCallback(FMOD_EVENT_CALLBACK pCallback, void* pUserData)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    // The callback and its user data change under one lock, so no code holding that lock sees a
    // new callback with old data.
    pInstance->m_pCallback = pCallback;
    pInstance->m_pUserData = pUserData;
    return FMOD_OK;
}

FMOD_RESULT Event::getParameter(const char* szName, EventParameter** ppParameter)
{
    CFmodLockGuard lock(FmodLock());
    // This comes before the handle check so that the output can be cleared first; every later
    // failure then leaves the caller with null, not an old pointer.
    if (!ppParameter)
        return FMOD_ERR_INVALID_PARAM;
    *ppParameter = nullptr;
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    if (!szName)
        return FMOD_ERR_INVALID_PARAM;
    *ppParameter = pInstance->GetParameter(szName);
    return *ppParameter ? FMOD_OK : FMOD_ERR_EVENT_NOTFOUND;
}

FMOD_RESULT Event::getInfo(int* piIndex, const char** pszName, FMOD_EVENT_INFO* pInfo)
{
    CFmodLockGuard lock(FmodLock());
    CFmodEventInstance* pInstance = Instance();
    if (!pInstance)
        return FMOD_ERR_INVALID_HANDLE;
    // Each of the three outputs is optional, and a null one is skipped.
    if (piIndex)
        *piIndex = pInstance->m_iEvent;
    // The name is not copied: the pointer leads into the event definition's own string.
    if (pszName)
        *pszName = pInstance->m_pDef->m_sName.c_str();
    if (pInfo)
    {
        // A negative length marks an event without an end and is reported as exactly -1; otherwise
        // seconds become milliseconds, so 2.5 gives 2500.
        pInfo->fLengthMs = pInstance->m_fLength < 0.0 ? -1.0f : static_cast<float>(pInstance->m_fLength * 1000.0);
        pInfo->fPositionMs = static_cast<float>(pInstance->m_fPosition * 1000.0);
        pInfo->iMaxPlaybacks = pInstance->m_pDef->m_iMaxPlaybacks;
        pInfo->iInstancesActive = 0;
        // Counts the sounding instances of the same event across the project, this one included if
        // it sounds.
        for (const CFmodEventInstance* pOther : pInstance->m_pProject->GetInstances())
            if (pOther->m_iEvent == pInstance->m_iEvent && pOther->IsSounding())
                ++pInfo->iInstancesActive;
    }
    return FMOD_OK;
}

FMOD_RESULT EventParameter::setValue(float fValue)
{
    CFmodLockGuard lock(FmodLock());
    // The parameter object belongs to the instance, which may since have been taken for another
    // handle; comparing handles stops an old holder from changing the new holder's event. The null
    // test is needed because a parameter never given out and an instance without a handle would
    // otherwise compare equal.
    if (!m_pHandle || m_pInstance->m_pHandle != m_pHandle)
        return FMOD_ERR_INVALID_HANDLE;
    if (!std::isfinite(fValue))
        return FMOD_ERR_INVALID_PARAM;
    const SFmodParameterDef& def = m_pInstance->m_pDef->m_vParameters[static_cast<size_t>(m_iIndex)];
    // With a range of 0 to 10, 12 is stored as 10 and -3 as 0, and the call still succeeds. Only
    // values that are not finite are refused, since NaN would slip through both comparisons.
    m_pInstance->m_vParameterValues[static_cast<size_t>(m_iIndex)] =
        fValue < def.m_fMin ? def.m_fMin : (fValue > def.m_fMax ? def.m_fMax : fValue);
    return FMOD_OK;
}

FMOD_RESULT EventParameter::getValue(float* pfValue)
{
    CFmodLockGuard lock(FmodLock());
    if (!m_pHandle || m_pInstance->m_pHandle != m_pHandle)
        return FMOD_ERR_INVALID_HANDLE;
    if (!pfValue)
        return FMOD_ERR_INVALID_PARAM;
    *pfValue = m_pInstance->m_vParameterValues[static_cast<size_t>(m_iIndex)];
    return FMOD_OK;
}

FMOD_RESULT EventParameter::keyOff()
{
    CFmodLockGuard lock(FmodLock());
    if (!m_pHandle || m_pInstance->m_pHandle != m_pHandle)
        return FMOD_ERR_INVALID_HANDLE;
    // Whether there is a sustain point is fixed by the definition, so this answer does not depend
    // on whether the event is playing.
    if (!m_pInstance->m_pDef->m_vParameters[static_cast<size_t>(m_iIndex)].m_bKeyOff)
        return FMOD_ERR_INVALID_PARAM;
    // Only a playing event without an end (negative length) is held by its sustain point, so only
    // that one is stopped, with false to let it fade out. In other phases, or with a fixed length,
    // the call succeeds and changes nothing.
    if (m_pInstance->m_ePhase == CFmodEventInstance::PHASE_PLAYING && m_pInstance->m_fLength < 0.0)
        return m_pInstance->Stop(false);
    return FMOD_OK;
}
} // namespace FMOD
