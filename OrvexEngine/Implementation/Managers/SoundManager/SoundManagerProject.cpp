// Event projects, event groups, reverb, sound banks, compressors and the music low-pass: what
// the game's mission sound loads and sets through the sound manager.
#include "OrvexEngine/Implementation/Managers/SoundManager/SoundManagerImpl.h"

#include "OrvexEngine/Implementation/Managers/SoundManager/SoundObject_XPW.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/FMOD/FmodDsp.h"
#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodEventCategory.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodMemory.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodSystem.h"

#include <new>

// Loads and frees the data sounds play from (one project, one extra event file, event groups,
// preloaded banks) and builds the compressors placed on mix categories. Loading goes through
// m_pEventSystem and m_pSystem and is skipped while they are null; event groups also need the
// project, so LoadProject comes first. Banks and compressors sit in lists that own them until
// UnloadSoundBanks and ReleaseCompressors empty them. The compressor list and the pointer to the
// current compressor share one mutex, since both must change together.
void CSoundManagerImpl::LoadProject(const char* szFileName)
{
    if (!m_pEventSystem)
        return;
    if (m_pProject)
        ORVEX_REPORT("CSoundManagerImpl::LoadProject", "multiple projects not supported by this wrapper jet");
    m_pProject = nullptr;
    // The result code is not looked at. The pointer cleared just above serves as the test: if it
    // is still null after the call, the load failed.
    m_pEventSystem->load(szFileName, nullptr, &m_pProject);
    if (!m_pProject)
    {
        ORVEX_REPORT("CSoundManagerImpl::LoadProject", "[HALT] no project no fun...");
        ORVEX_REPORT_BAD_INPUT("CSoundManagerImpl::LoadProject", szFileName, "the sound project could not be loaded; no sound plays");
        return;
    }
    OrvexRunLog("sound: project %s loaded", szFileName);
}

void CSoundManagerImpl::LoadEventFile(const char* szFileName)
{
    if (!m_pEventSystem)
        return;
    m_pEventFile = nullptr;
    // A failed load puts the pointer back to null, because UnloadEventFile goes by the pointer
    // alone. Unlike LoadProject, a failure here is not reported.
    if (m_pEventSystem->load(szFileName, nullptr, &m_pEventFile) != FMOD_OK)
        m_pEventFile = nullptr;
}

void CSoundManagerImpl::UnloadEventFile()
{
    if (!m_pEventFile)
        return;
    // Playing instances are cut off at once, before the release takes away the data they play
    // from. Clearing the pointer afterwards makes a second call harmless.
    m_pEventFile->stopAllEvents(true);
    m_pEventFile->release();
    m_pEventFile = nullptr;
}

void CSoundManagerImpl::LoadEventGroup(const char* szGroup)
{
    FMOD::EventGroup* pGroup = nullptr;
    // The true asks FMOD to cache the group's events as well. The default mode makes the load
    // blocking, so streams and samples are ready on return and the first play does not wait for
    // them. An unknown group is passed over silently.
    if (m_pProject && m_pProject->getGroup(szGroup, true, &pGroup) == FMOD_OK && pGroup)
        pGroup->loadEventData(FMOD_EVENT_RESOURCE_STREAMS_AND_SAMPLES, FMOD_EVENT_DEFAULT);
}

void CSoundManagerImpl::FreeEventGroup(const char* szGroup)
{
    FMOD::EventGroup* pGroup = nullptr;
    // The false keeps FMOD from caching the events of a group that is about to be freed. In the
    // call below, a null event means the whole group, and true waits for loads still under way.
    if (m_pProject && m_pProject->getGroup(szGroup, false, &pGroup) == FMOD_OK && pGroup)
        pGroup->freeEventData(nullptr, true);
}

void CSoundManagerImpl::SetReverbPreset(const char* szPreset)
{
    FMOD_REVERB_PROPERTIES properties{};
    // The ambient reverb changes only when the preset is found, so an unknown name leaves the
    // previous reverb in force.
    if (m_pEventSystem && m_pEventSystem->getReverbPreset(szPreset, &properties) == FMOD_OK)
        m_pEventSystem->setReverbAmbientProperties(&properties);
}

// Opens the bank as a sound, registers it with the event system, then records it for
// UnloadSoundBanks. Each step that fails undoes the ones before it, so a bank is either fully in
// the list or not loaded at all.
void CSoundManagerImpl::LoadSoundBank(const char* szFileName, int32_t iStreamInstance)
{
    if (!m_pSystem || !m_pEventSystem || !szFileName)
        return;
    // The instance number also picks the mode: 0 loads the bank as compressed samples, while any
    // other value, such as 2, opens it as a stream.
    const FMOD_MODE uMode = iStreamInstance != 0 ? BANK_MODE_STREAM : BANK_MODE_COMPRESSED_SAMPLE;
    FMOD::Sound* pSound = nullptr;
    if (m_pSystem->createSound(szFileName, uMode, nullptr, &pSound) != FMOD_OK || !pSound)
        return;
    if (m_pEventSystem->preloadFSB(szFileName, iStreamInstance, pSound) != FMOD_OK)
    {
        pSound->release();
        return;
    }
    SSoundBank* pBank = new (std::nothrow) SSoundBank;
    if (!pBank)
    {
        // The event system must let go of the bank before its sound is released, or it would keep
        // a sound that no longer exists.
        m_pEventSystem->unloadFSB(szFileName, iStreamInstance);
        pSound->release();
        return;
    }
    pBank->m_pSound = pSound;
    // The file name and instance number together identify the preload, so unloadFSB needs the same
    // pair later.
    pBank->m_sFileName = szFileName;
    pBank->m_iStreamInstance = iStreamInstance;
    m_vSoundBanks.PushBack(pBank);
}

void CSoundManagerImpl::UnloadSoundBanks()
{
    // Each bank is unregistered before its sound is released, the same order as in the failure
    // path of LoadSoundBank. Without an event system the sounds and records are still freed.
    for (int32_t i = 0; i < m_vSoundBanks.GetCount(); ++i)
    {
        SSoundBank* pBank = m_vSoundBanks[i];
        if (m_pEventSystem)
            m_pEventSystem->unloadFSB(pBank->m_sFileName.GetBuffer(), pBank->m_iStreamInstance);
        pBank->m_pSound->release();
        delete pBank;
    }
    m_vSoundBanks.Clear();
}

// FMOD applies this size to streams opened afterwards, so it has to be set before LoadSoundBank
// opens a streamed bank.
void CSoundManagerImpl::SetStreamBufferSize(uint32_t uBytes)
{
    if (m_pSystem)
        m_pSystem->setStreamBufferSize(uBytes, FMOD_TIMEUNIT_RAWBYTES);
}

// Creates the compressor, sets it up, then hangs it on the category's channel group. Nothing looks
// for an existing one, so two calls for the same category put two compressors in its chain.
void CSoundManagerImpl::CreateCompressor(const char* szCategory, float fThreshold, float fAttack, float fRelease,
                                         float fMakeUpGain, bool bMakeCurrent)
{
    std::lock_guard<std::recursive_mutex> lock(m_CompressorsMutex);
    if (!m_pSystem || !m_pEventSystem)
        return;
    FMOD::DSP* pCompressor = nullptr;
    if (m_pSystem->createDSPByType(FMOD_DSP_TYPE_COMPRESSOR, &pCompressor) != FMOD_OK || !pCompressor)
        return;
    // All four values are set before the unit joins the channel group, so it does not process
    // sound with its default settings.
    pCompressor->setParameter(FMOD_DSP_COMPRESSOR_THRESHOLD, fThreshold);
    pCompressor->setParameter(FMOD_DSP_COMPRESSOR_ATTACK, fAttack);
    pCompressor->setParameter(FMOD_DSP_COMPRESSOR_RELEASE, fRelease);
    pCompressor->setParameter(FMOD_DSP_COMPRESSOR_GAINMAKEUP, fMakeUpGain);
    FMOD::EventCategory* pCategory = nullptr;
    FMOD::ChannelGroup* pChannelGroup = nullptr;
    // The tests run left to right and each uses the result of the one before. Up to here nothing
    // but this function knows the compressor, so releasing it is the whole cleanup.
    if (!szCategory || m_pEventSystem->getCategory(szCategory, &pCategory) != FMOD_OK || !pCategory ||
        pCategory->getChannelGroup(&pChannelGroup) != FMOD_OK || !pChannelGroup)
    {
        pCompressor->release();
        return;
    }
    pChannelGroup->addDSP(pCompressor);
    m_vCompressors.PushBack(pCompressor);
    // The list owns every compressor (ReleaseCompressors releases each once); the current one
    // is only a pointer into it, so the one it replaces stays where it is.
    if (bMakeCurrent)
        m_pCurrentCompressor = pCompressor;
}

void CSoundManagerImpl::SetCompressorsActive(bool bActive)
{
    std::lock_guard<std::recursive_mutex> lock(m_CompressorsMutex);
    for (int32_t i = 0; i < m_vCompressors.GetCount(); ++i)
        m_vCompressors[i]->setActive(bActive);
    if (m_pCurrentCompressor)
        m_pCurrentCompressor->setActive(bActive);
}

// The current pointer is cleared under the same lock as the list, since it points at a unit
// released here. A pointer obtained earlier from GetCurrentCompressor must not be used after this.
void CSoundManagerImpl::ReleaseCompressors()
{
    std::lock_guard<std::recursive_mutex> lock(m_CompressorsMutex);
    for (int32_t i = 0; i < m_vCompressors.GetCount(); ++i)
        m_vCompressors[i]->release();
    m_pCurrentCompressor = nullptr;
    m_vCompressors.Clear();
}

int32_t CSoundManagerImpl::GetCompressorCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CompressorsMutex);
    return m_vCompressors.GetCount();
}

// The lock covers reading the pointer, not what the caller does with it afterwards.
FMOD::DSP* CSoundManagerImpl::GetCurrentCompressor() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CompressorsMutex);
    return m_pCurrentCompressor;
}

// Returns 0 when there is no current compressor. That can also be a real setting, so the value
// does not tell the two cases apart.
float CSoundManagerImpl::GetCompressorParameter(int iIndex) const
{
    std::lock_guard<std::recursive_mutex> lock(m_CompressorsMutex);
    float fValue = 0.0f;
    if (m_pCurrentCompressor)
        m_pCurrentCompressor->getParameter(iIndex, &fValue);
    return fValue;
}

// Reaches the current compressor alone; the others in the list keep the values they were created
// with.
void CSoundManagerImpl::SetCompressorParameter(int iIndex, float fValue)
{
    std::lock_guard<std::recursive_mutex> lock(m_CompressorsMutex);
    if (m_pCurrentCompressor)
        m_pCurrentCompressor->setParameter(iIndex, fValue);
}

// The accessors from here on fix the FMOD parameter index and leave the locking and the null check
// to the two methods above.
float CSoundManagerImpl::GetCompressorThreshold() const { return GetCompressorParameter(FMOD_DSP_COMPRESSOR_THRESHOLD); }
void CSoundManagerImpl::SetCompressorThreshold(float fValue) { SetCompressorParameter(FMOD_DSP_COMPRESSOR_THRESHOLD, fValue); }
float CSoundManagerImpl::GetCompressorAttack() const { return GetCompressorParameter(FMOD_DSP_COMPRESSOR_ATTACK); }
void CSoundManagerImpl::SetCompressorAttack(float fValue) { SetCompressorParameter(FMOD_DSP_COMPRESSOR_ATTACK, fValue); }
float CSoundManagerImpl::GetCompressorRelease() const { return GetCompressorParameter(FMOD_DSP_COMPRESSOR_RELEASE); }
void CSoundManagerImpl::SetCompressorRelease(float fValue) { SetCompressorParameter(FMOD_DSP_COMPRESSOR_RELEASE, fValue); }
float CSoundManagerImpl::GetCompressorMakeUpGain() const { return GetCompressorParameter(FMOD_DSP_COMPRESSOR_GAINMAKEUP); }
void CSoundManagerImpl::SetCompressorMakeUpGain(float fValue) { SetCompressorParameter(FMOD_DSP_COMPRESSOR_GAINMAKEUP, fValue); }

// A cutoff set while there is no low-pass filter is dropped, not stored for later.
void CSoundManagerImpl::SetMusicLowPassCutoff(float fHertz)
{
    if (m_pMusicLowPass)
        m_pMusicLowPass->setParameter(FMOD_DSP_LOWPASS_SIMPLE_CUTOFF, fHertz);
}

void CSoundManagerImpl::UnloadProject()
{
    // Event tables and both music slots are emptied while the project still exists, and the
    // project goes last. The separately loaded event file and the sound banks are not touched
    // here; they have their own unload calls.
    ClearEventTables();
    DeleteMusic(m_pCurrentMusic);
    DeleteMusic(m_pPreviousMusic);
    if (m_pProject)
    {
        m_pProject->stopAllEvents(true);
        m_pProject->release();
    }
    m_pProject = nullptr;
}

void CSoundManagerImpl::DrawDebugStatistics()
{
    int iCurrent = 0;
    int iMaximum = 0;
    FMOD_Memory_GetStats(&iCurrent, &iMaximum);
    ORVEX_REPORT("CSoundManagerImpl::DrawDebugStatistics", "FMOD Currently allocated memory : %d B", iCurrent);
    ORVEX_REPORT("CSoundManagerImpl::DrawDebugStatistics", "FMOD Maximum allocated memory : %d B", iMaximum);
    for (int32_t i = 0; i < m_vActiveSoundObjects.GetCount(); ++i)
        m_vActiveSoundObjects[i]->DrawDebugInfo();

    // Per name: active sound objects, then fire-and-forget events without a time limit.
    ORVEX_REPORT("CSoundManagerImpl::DrawDebugStatistics", "Event name: Count:");
    for (int32_t i = 0; i < m_vActiveSoundObjects.GetCount(); ++i)
    {
        const OrvexString& sName = m_vActiveSoundObjects[i]->GetEventName();
        bool bSeen = false;
        // A name is reported at its first place in the list and skipped later. For A, B, A the
        // output is A 2, then B 1, and the third entry prints nothing.
        for (int32_t j = 0; j < i && !bSeen; ++j)
            bSeen = m_vActiveSoundObjects[j]->GetEventName() == sName;
        if (bSeen)
            continue;
        int32_t iCount = 0;
        // Counting can start at i because the scan above found no earlier entry with this name.
        // Each comparison adds 1 or 0.
        for (int32_t j = i; j < m_vActiveSoundObjects.GetCount(); ++j)
            iCount += m_vActiveSoundObjects[j]->GetEventName() == sName;
        ORVEX_REPORT("CSoundManagerImpl::DrawDebugStatistics", "%s %d", sName.GetBuffer(), iCount);
    }
    ORVEX_REPORT("CSoundManagerImpl::DrawDebugStatistics", "Simple event name: Count:");
    // The same first-occurrence counting, over the fire-and-forget events.
    for (int32_t i = 0; i < m_vPlayingEvents.GetCount(); ++i)
    {
        const OrvexString& sName = m_vPlayingEvents[i]->m_sEventName;
        bool bSeen = false;
        for (int32_t j = 0; j < i && !bSeen; ++j)
            bSeen = m_vPlayingEvents[j]->m_sEventName == sName;
        if (bSeen)
            continue;
        int32_t iCount = 0;
        for (int32_t j = i; j < m_vPlayingEvents.GetCount(); ++j)
            iCount += m_vPlayingEvents[j]->m_sEventName == sName;
        ORVEX_REPORT("CSoundManagerImpl::DrawDebugStatistics", "%s %d", sName.GetBuffer(), iCount);
    }
}
