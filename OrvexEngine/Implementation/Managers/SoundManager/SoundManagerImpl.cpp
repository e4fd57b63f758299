// Start-up and shutdown of the sound system, the frame update (reaping fire-and-forget events,
// sound objects, listeners), volumes and categories, and the sound objects' creation.
#include "OrvexEngine/Implementation/Managers/SoundManager/SoundManagerImpl.h"

#include "OrvexEngine/Implementation/Managers/SoundManager/SoundObject_XPW.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Engine/WorldPlacement.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/FMOD/FmodDsp.h"
#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodEventCategory.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodMemory.h"
#include "Platform/FMOD/FmodRecord.h"
#include "Platform/FMOD/FmodReport.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"

#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Brings the FMOD event system up and down, advances it once per frame and hands out sound
// objects. Init creates the system and keeps the raw pointers that the other methods test before
// use, so calls made before it or after Shutdown mostly do nothing or only remember a value.
// Update first drops finished fire-and-forget events, then updates the signed-in sound objects,
// then sends the player cameras as listeners, and last lets FMOD process it all. Shutdown writes
// the summary of started events while the event system still exists, then releases the system and
// clears the pointers. The Doppler state is shared by the camera-cut handler, the scale setter and
// the listener update.
static_assert(sizeof(CSoundManagerImpl) <= TFaceStorage<CSoundManagerImpl>::kSize, "the sound manager's face storage is too small");

namespace
{
// The block the sound system works in. The stand-in measures its use against the block's size
// and never writes to it.
alignas(16) unsigned char s_aSoundMemory[CSoundManagerImpl::MEMORY_POOL_BYTES];

// Speaker modes of Config.xml that replace the driver's.
constexpr int32_t MIN_CONFIG_SPEAKER_MODE = 1;
constexpr int32_t MAX_CONFIG_SPEAKER_MODE = CConfigData::MAX_SPEAKER_MODE;

FMOD_VECTOR ToFmod(const OrvexVector3f& v) { return FMOD_VECTOR{v.x, v.y, v.z}; }

// The sound system reads every file through the 3D engine's file manager, so that data
// directories and mounted archives serve it as they serve everything else.
FMOD_RESULT OpenFile(const char* szName, int, unsigned int* puFileSize, void** ppHandle, void**)
{
    // The open stream itself becomes FMOD's file handle, so the read, seek and close callbacks
    // cast the handle straight back to it.
    IVFileInStream* pStream = Vision::File.Open(szName);
    if (!pStream)
        return FMOD_ERR_FILE_NOTFOUND;
    // FMOD takes a 32-bit size, so the 64-bit one is clamped rather than cut: a 5 GB file reports
    // 0xFFFFFFFF and a negative size reports 0.
    const int64_t iSize = pStream->GetSize();
    *puFileSize = iSize < 0 ? 0u : (iSize > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<unsigned int>(iSize));
    *ppHandle = pStream;
    return FMOD_OK;
}

FMOD_RESULT CloseFile(void* pHandle, void*)
{
    if (!pHandle)
        return FMOD_ERR_INVALID_PARAM;
    static_cast<IVFileInStream*>(pHandle)->Close();
    return FMOD_OK;
}

FMOD_RESULT ReadFile(void* pHandle, void* pBuffer, unsigned int uSizeBytes, unsigned int* puBytesRead, void*)
{
    if (!pHandle)
        return FMOD_ERR_INVALID_PARAM;
    // A short read still succeeds, with the smaller count telling FMOD how much arrived. Only a
    // read that yields nothing at all reports the end of the file.
    const size_t uRead = static_cast<IVFileInStream*>(pHandle)->Read(pBuffer, uSizeBytes);
    *puBytesRead = static_cast<unsigned int>(uRead);
    return uRead == 0 ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

FMOD_RESULT SeekFile(void* pHandle, unsigned int uPosition, void*)
{
    if (!pHandle)
        return FMOD_ERR_INVALID_PARAM;
    // FMOD gives the position as an absolute offset, hence the seek from the start of the file.
    return static_cast<IVFileInStream*>(pHandle)->SetPos(uPosition, VFS_SETPOS_SET) ? FMOD_OK : FMOD_ERR_FILE_COULDNOTSEEK;
}
} // namespace

CSoundManagerImpl::CSoundManagerImpl(CSoundManager* pFace, CBaseImpl* pBase) : TImplementation(pFace, pBase) {}

CSoundManagerImpl::~CSoundManagerImpl()
{
    // The table stores pointers to records made on the heap, so they are deleted one by one before
    // the table forgets them.
    for (int32_t i = 0; i < m_PlayLimits.GetCount(); ++i)
        delete m_PlayLimits.GetAt(i);
    m_PlayLimits.Clear();
}

void CSoundManagerImpl::Init()
{
    // Data files the sound system cannot read are bad input, which the run log names; its
    // other reports go to the report routine.
    FmodSetReportHandler([](const char* szDataFile, const char* szMessage) {
        if (szDataFile)
            ORVEX_REPORT_BAD_INPUT("CSoundManagerImpl", szDataFile, "%s", szMessage);
        else
            ORVEX_REPORT("CSoundManagerImpl", "sound system: %s", szMessage);
    });

    // FMOD accepts its memory block only before any of its systems exist, so this must stay ahead
    // of the creation call.
    FMOD_Memory_Initialize(s_aSoundMemory, MEMORY_POOL_BYTES, nullptr, nullptr, nullptr);
    if (FMOD_EventSystem_Create(&m_pEventSystem) != FMOD_OK || !m_pEventSystem)
    {
        // A null event system marks the sound as unavailable. The early return also leaves the
        // overlay and quit handlers unregistered.
        m_pEventSystem = nullptr;
        ORVEX_REPORT("CSoundManagerImpl::Init", "The sound system could not be created");
        return;
    }
    m_pEventSystem->getSystemObject(&m_pSystem);

    // Stereo is the value that stays if the driver query writes nothing.
    FMOD_SPEAKERMODE eSpeakerMode = FMOD_SPEAKERMODE_STEREO;
    m_pSystem->getDriverCaps(0, nullptr, nullptr, nullptr, &eSpeakerMode);
    const CConfigData* pConfig = GetConfigData();
    const int32_t iConfigMode = pConfig && pConfig->IsInitialized() ? pConfig->GetSpeakerMode() : 0;
    // A missing or unread configuration gives mode 0, which lies below the accepted range, so the
    // driver's mode stays. A value above the maximum is passed over in the same way.
    if (iConfigMode >= MIN_CONFIG_SPEAKER_MODE && iConfigMode <= MAX_CONFIG_SPEAKER_MODE)
        eSpeakerMode = iConfigMode;
    // Speaker mode and software format have to be set before the event system's init, because that
    // call opens the output with them.
    m_pSystem->setSpeakerMode(eSpeakerMode);
    m_pSystem->setSoftwareFormat(OUTPUT_RATE, FMOD_SOUND_FORMAT_PCM16, 0, 0, FMOD_DSP_RESAMPLER_LINEAR);
    m_pSystem->set3DSettings(m_fDopplerScale, 1.0f, 1.0f);
    m_pEventSystem->init(MAX_CHANNELS, EVENT_SYSTEM_INIT_FLAGS, nullptr, 0);
    m_pEventSystem->getMusicSystem(&m_pMusicSystem);
    m_pSystem->setFileSystem(OpenFile, CloseFile, ReadFile, SeekFile, FILE_BLOCK_ALIGN);

    // The filter is optional: if it cannot be made, the pointer is null and the music plays
    // without it.
    if (m_pSystem->createDSPByType(FMOD_DSP_TYPE_LOWPASS_SIMPLE, &m_pMusicLowPass) != FMOD_OK)
        m_pMusicLowPass = nullptr;
    FMOD::EventCategory* pMusic = nullptr;
    if (m_pMusicLowPass && m_pEventSystem->getCategory("music", &pMusic) == FMOD_OK && pMusic)
    {
        FMOD::ChannelGroup* pChannelGroup = nullptr;
        if (pMusic->getChannelGroup(&pChannelGroup) == FMOD_OK && pChannelGroup)
        {
            // The cut-off is opened before the filter joins the music's channel group, so that
            // adding it does not dull the music.
            m_pMusicLowPass->setParameter(FMOD_DSP_LOWPASS_SIMPLE_CUTOFF, MUSIC_LOW_PASS_OPEN_HZ);
            pChannelGroup->addDSP(m_pMusicLowPass);
        }
        else
        {
            // Released, and forgotten with it, so the cut-off setter finds no filter.
            m_pMusicLowPass->release();
            m_pMusicLowPass = nullptr;
        }
    }

    m_pCurrentCompressor = nullptr;
    m_pSystem->setStreamBufferSize(DEFAULT_STREAM_BUFFER_BYTES, FMOD_TIMEUNIT_RAWBYTES);

    COrvexEngine* pEngine = GetOrvexEngine();
    // The binding holds a pointer to this manager, so Shutdown has to undo it before the manager
    // goes away.
    if (COSManager* pOSManager = pEngine ? pEngine->GetOSManager() : nullptr)
        pOSManager->GetOverlayChanged().Bind(this, &CSoundManagerImpl::SetCompressorsActive);
    // A quit at once ends the process without shutting the sound down: the summary is said then.
    m_pQuitEngine = pEngine;
    if (m_pQuitEngine)
        m_pQuitEngine->GetQuitRequestedFunctors().Add(this, &CSoundManagerImpl::OnQuitRequested);
    OrvexRunLog("sound system started (speaker mode %d, %d channels)", eSpeakerMode, MAX_CHANNELS);
}

// Starts of a, b and a again give "sound: 3 events started: a x 2, b x 1"; with no starts the line
// ends after "0 events started". The total counts only the records still kept, and the dropped
// ones are added as a note at the end.
std::string CSoundManagerImpl::SummariseStartedEvents()
{
    // Each event with the number of its starts, in the order of its first start.
    std::vector<std::pair<std::string, int>> vStarted;
    int iTotal = 0;
    for (const SFmodRecord& record : FmodRecord::Get())
    {
        if (record.m_eKind != SFmodRecord::KIND_STARTED)
            continue;
        ++iTotal;
        // A linear search keeps the order of first starts, which a sorted map would lose.
        auto it = vStarted.begin();
        while (it != vStarted.end() && it->first != record.m_sEvent)
            ++it;
        if (it == vStarted.end())
            vStarted.emplace_back(record.m_sEvent, 1);
        else
            ++it->second;
    }
    std::string sLine = "sound: " + std::to_string(iTotal) + " events started";
    for (size_t i = 0; i < vStarted.size(); ++i)
        sLine += (i == 0 ? ": " : ", ") + vStarted[i].first + " x " + std::to_string(vStarted[i].second);
    if (const uint64_t uDropped = FmodRecord::GetDropped())
        sLine += " (and " + std::to_string(uDropped) + " older records not kept)";
    return sLine;
}

void CSoundManagerImpl::OnQuitRequested(int32_t /*iCode*/) { LogStartedEventsOnce(); }

void CSoundManagerImpl::LogStartedEventsOnce()
{
    // Both the quit request and Shutdown come through here, and the flag lets only the first of
    // them write. Events started after a quit request are therefore not in the summary. Without an
    // event system nothing is logged and the flag stays clear.
    if (m_bStartedEventsLogged || !m_pEventSystem)
        return;
    m_bStartedEventsLogged = true;
    // A run log line holds about a thousand characters: a longer summary goes on over more lines,
    // each cut after an event's count, so that the events started last are told too.
    constexpr size_t MAX_PIECE = 900;
    const std::string sSummary = SummariseStartedEvents();
    size_t uAt = 0;
    // The subtraction cannot wrap, because each cut lies at most 900 characters past uAt and the
    // loop runs only while more than that remains.
    while (sSummary.size() - uAt > MAX_PIECE)
    {
        // The search runs backwards from 900 characters past the start of the piece, so it finds
        // the last separator that still keeps the piece within the limit.
        size_t uCut = sSummary.rfind(", ", uAt + MAX_PIECE);
        // With no separator inside this piece, for instance in one very long name, the text is cut
        // at exactly 900 characters so that the loop still moves on.
        if (uCut == std::string::npos || uCut <= uAt)
            uCut = uAt + MAX_PIECE;
        OrvexRunLog("%s%s", uAt == 0 ? "" : "sound: events started, continued: ", sSummary.substr(uAt, uCut - uAt).c_str());
        // A cut at a separator drops its two characters: a cut at 890 continues at 892. A forced
        // cut in the middle of a name continues at the cut itself, so no character is lost.
        uAt = sSummary.compare(uCut, 2, ", ") == 0 ? uCut + 2 : uCut;
    }
    OrvexRunLog("%s%s", uAt == 0 ? "" : "sound: events started, continued: ", sSummary.substr(uAt).c_str());
}

void CSoundManagerImpl::Shutdown()
{
    // The handler is removed from the engine it was added to, which was remembered in Init, and
    // not from whatever GetOrvexEngine returns by now.
    if (m_pQuitEngine)
        m_pQuitEngine->GetQuitRequestedFunctors().Remove(this, &CSoundManagerImpl::OnQuitRequested);
    m_pQuitEngine = nullptr;
    // This has to come before the event system is released and its pointer cleared, since the
    // summary is skipped without one.
    LogStartedEventsOnce();
    COrvexEngine* pEngine = GetOrvexEngine();
    if (COSManager* pOSManager = pEngine ? pEngine->GetOSManager() : nullptr)
        pOSManager->GetOverlayChanged().Unbind();

    // The project and the separate event file are given up while the event system that holds them
    // is still alive.
    if (m_pProject)
        UnloadProject();
    if (m_pEventFile)
    {
        m_pEventFile->stopAllEvents(true);
        m_pEventFile->release();
        m_pEventFile = nullptr;
    }
    if (m_pEventSystem)
    {
        m_pEventSystem->unload();
        // The system frees its sounds and effect units with it.
        m_pEventSystem->release();
    }
    // The getters and setters test these pointers, so clearing them turns later calls into no-ops
    // instead of uses of a released system.
    m_pEventSystem = nullptr;
    m_pSystem = nullptr;
    m_pMusicSystem = nullptr;
    m_pMusicLowPass = nullptr;
    {
        // The compressor list may be switched from another thread, so it is emptied under its
        // lock. The units were already freed with the system, so they are only forgotten here.
        std::lock_guard<std::recursive_mutex> lock(m_CompressorsMutex);
        m_vCompressors.Clear();
        m_pCurrentCompressor = nullptr;
    }
    // Only the bank records are deleted; their sounds went with the system above.
    for (int32_t i = 0; i < m_vSoundBanks.GetCount(); ++i)
        delete m_vSoundBanks[i];
    m_vSoundBanks.Clear();
    // The handler is taken off last, so that reports made during the release still reach the log.
    FmodSetReportHandler(nullptr);
}

void CSoundManagerImpl::Update(float fDt)
{
    // A frame time of zero must not get in here, because UpdateListeners divides by it. The event
    // system below is updated regardless.
    if (m_pProject && fDt > 0.0f)
    {
        ReapPlayingEvents();
        ReapTimedEvents(fDt);
        // An object may sign out while it updates; the last one then takes its place, which is
        // looked at next.
        int32_t i = 0;
        while (i < m_vActiveSoundObjects.GetCount())
        {
            CSoundObject_XPW* pObject = m_vActiveSoundObjects[i];
            pObject->Update(fDt);
            if (i < m_vActiveSoundObjects.GetCount() && m_vActiveSoundObjects[i] == pObject)
                ++i;
        }
        UpdateListeners(fDt);
        // The previous music is kept alive for as long as it still sounds, and is released and
        // deleted in the first frame that finds it silent.
        if (m_pPreviousMusic && !m_pPreviousMusic->IsPlaying())
        {
            m_pPreviousMusic->Release();
            delete m_pPreviousMusic;
            m_pPreviousMusic = nullptr;
        }
    }
    if (m_pEventSystem)
        m_pEventSystem->update();
}

void CSoundManagerImpl::ReapPlayingEvents()
{
    int32_t i = 0;
    while (i < m_vPlayingEvents.GetCount())
    {
        SPlayingEvent* pEntry = m_vPlayingEvents[i];
        FMOD_EVENT_STATE uState = 0;
        // An event whose state cannot be read counts as finished; otherwise its record would stay
        // in the list and hold its play count for good.
        const bool bHaveState = pEntry->m_pEvent->getState(&uState) == FMOD_OK;
        // An event still loading has no active channels yet, so the loading flag keeps it from
        // being reaped before it has sounded.
        const bool bFinished = !bHaveState || (uState & FMOD_EVENT_STATE_ERROR) != 0 ||
                               (uState & (FMOD_EVENT_STATE_LOADING | FMOD_EVENT_STATE_CHANNELSACTIVE)) == 0;
        if (!bFinished)
        {
            ++i;
            continue;
        }
        // The name belongs to the entry, so the count has to be lowered before the entry is
        // deleted.
        LowerPlayCount(pEntry->m_sEventName);
        if (pEntry->m_pEvent == m_pCurrentEvent)
            m_pCurrentEvent = nullptr;
        // The index stays put after a removal, because another entry now sits in this place and
        // has yet to be looked at.
        m_vPlayingEvents.RemoveAt(i);
        delete pEntry;
    }
}

void CSoundManagerImpl::ReapTimedEvents(float fDt)
{
    int32_t i = 0;
    while (i < m_vTimedEvents.GetCount())
    {
        STimedEvent* pEntry = m_vTimedEvents[i];
        FMOD_EVENT_STATE uState = 0;
        const bool bHaveState = pEntry->m_pEvent->getState(&uState) == FMOD_OK;
        // The time is tested before it is lowered, and only a value below zero ends the event. A
        // limit of 0.5 s at 0.25 s per frame goes 0.25, 0, -0.25, and the event is stopped in the
        // fourth frame.
        if (bHaveState && (uState & FMOD_EVENT_STATE_CHANNELSACTIVE) != 0 && !(pEntry->m_fTimeLeft < 0.0f))
        {
            pEntry->m_fTimeLeft -= fDt;
            ++i;
            continue;
        }
        // Passing false lets the event play out its authored fade instead of breaking off.
        pEntry->m_pEvent->stop(false);
        LowerPlayCount(pEntry->m_sEventName);
        if (pEntry->m_pEvent == m_pCurrentEvent)
            m_pCurrentEvent = nullptr;
        m_vTimedEvents.RemoveAt(i);
        delete pEntry;
    }
}

void CSoundManagerImpl::UpdateListeners(float fDt)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (!pRenderManager || !m_pEventSystem)
        return;
    // Viewport 0 is the whole window; the players' views are viewports 1 to 3, listeners 0 to 2.
    // The Doppler ramp after a camera cut steps once per frame, however many views there are,
    // and each listener ramps from its own velocity before the cut.
    bool bRampStepped = false;
    float fRamp = 1.0f;
    const int32_t iViewports = pRenderManager->GetScreenViewportCount();
    // With three viewports the loop serves views 1 and 2 as listeners 0 and 1. The second bound
    // keeps the index inside the per-view arrays.
    for (int32_t iScreen = 1; iScreen < iViewports && iScreen < LISTENER_POSITIONS; ++iScreen)
    {
        const SScreenViewport* pViewport = pRenderManager->GetScreenViewport(iScreen);
        const IWorldPlacement* pCamera = pViewport ? pViewport->m_pCamera.GetPlacement() : nullptr;
        // A view without a camera leaves its listener as it was. If no view has one, the ramp does
        // not step and so cannot end either.
        if (!pCamera)
            continue;
        if (m_apListenerCameras[iScreen] != pCamera)
        {
            m_apListenerCameras[iScreen] = pCamera;
            OrvexRunLog("sound listener %d follows the camera of player view %d", iScreen - 1, iScreen);
        }
        // The position is copied by value, since it is needed again at the end of the loop as the
        // start of the next frame's movement.
        const OrvexVector3f vPosition = pCamera->GetGlobalPosition();
        // The direction getters share one result: copy each before the next.
        const OrvexVector3f vForward = pCamera->GetGlobalDirection();
        const OrvexVector3f vUp = pCamera->GetGlobalUpDirection();

        // The global Doppler factor is set together with the first view that has a camera, and the
        // later views reuse the same fRamp.
        if (!bRampStepped)
        {
            bRampStepped = true;
            fRamp = m_bDopplerRampActive ? StepDopplerRamp(fDt) : 1.0f;
            m_pSystem->set3DSettings(fRamp * m_fDopplerScale, 1.0f, 1.0f);
        }
        // Velocity is the movement since the last frame over the frame time, so a camera cut looks
        // like enormous speed: a jump of 70 units in 0.1 s reads as 700 units/s.
        OrvexVector3f vVelocity = (vPosition - m_avListenerPositions[iScreen]).Divide(fDt);
        OrvexVector3f& vHeld = m_avHeldListenerVelocities[iScreen];
        // The ramp blends from the velocity before the cut to the measured one. With a held
        // velocity of 0, a measured 700 units/s and a ramp of 0.1 / 7, the listener gets 10
        // units/s instead of 700. The held value is refreshed only outside a ramp, which keeps the
        // jump out of it.
        if (m_bDopplerRampActive)
            vVelocity = vHeld + (vVelocity - vHeld) * fRamp;
        else
            vHeld = vVelocity;
        const FMOD_VECTOR position = ToFmod(vPosition);
        const FMOD_VECTOR velocity = ToFmod(vVelocity * m_fDopplerScale);
        const FMOD_VECTOR forward = ToFmod(vForward);
        const FMOD_VECTOR up = ToFmod(vUp);
        m_pEventSystem->set3DListenerAttributes(iScreen - 1, &position, &velocity, &forward, &up);
        m_avListenerPositions[iScreen] = vPosition;
    }
    // The comparison with exactly zero is reliable because StepDopplerRamp clamps the time to 0.
    // In that last frame the ramp is already 1, so switching it off causes no step.
    if (m_bDopplerRampActive && bRampStepped && m_fDopplerRampTimeLeft == 0.0f)
    {
        m_bDopplerRampActive = false;
        OrvexRunLog("the Doppler shift is whole again %g s after a camera cut", static_cast<double>(DOPPLER_RAMP_SECONDS));
    }
}

// With 7 s left, a frame of 1.75 s leaves 5.25 s and gives 0.25; at 0 s left the result is 1.
float CSoundManagerImpl::StepDopplerRamp(float fDt)
{
    m_fDopplerRampTimeLeft -= fDt;
    if (m_fDopplerRampTimeLeft < 0.0f)
        m_fDopplerRampTimeLeft = 0.0f;
    else if (m_fDopplerRampTimeLeft > DOPPLER_RAMP_SECONDS)
        m_fDopplerRampTimeLeft = DOPPLER_RAMP_SECONDS;
    return (DOPPLER_RAMP_SECONDS - m_fDopplerRampTimeLeft) / DOPPLER_RAMP_SECONDS;
}

void CSoundManagerImpl::SetMasterVolume(float fVolume)
{
    // Written as a negated test so that a NaN also becomes 0, which a plain "less than zero" would
    // let through.
    if (!(fVolume > 0.0f))
        fVolume = 0.0f;
    else if (fVolume > 1.0f)
        fVolume = 1.0f;
    // Without a "master" category only the value is remembered.
    FMOD::EventCategory* pMaster = nullptr;
    if (m_pEventSystem && m_pEventSystem->getCategory("master", &pMaster) == FMOD_OK && pMaster)
        pMaster->setVolume(fVolume);
    // The clamped value is kept even when no category took it, so GetMasterVolume answers with
    // what was last asked for, within 0 to 1.
    m_fMasterVolume = fVolume;
}

// Null stands for every kind of failure: no event system, a null name or a path FMOD does not
// know. The category setters then do nothing.
FMOD::EventCategory* CSoundManagerImpl::FindCategory(const char* szCategory) const
{
    FMOD::EventCategory* pCategory = nullptr;
    if (!m_pEventSystem || !szCategory || m_pEventSystem->getCategory(szCategory, &pCategory) != FMOD_OK)
        return nullptr;
    return pCategory;
}

void CSoundManagerImpl::SetCategoryVolume(const char* szCategory, float fVolume)
{
    if (!m_pProject)
        return;
    if (FMOD::EventCategory* pCategory = FindCategory(szCategory))
        pCategory->setVolume(fVolume);
}

// A category that cannot be found reads as full volume, 1. Unlike the setters, this does not ask
// for a loaded project.
float CSoundManagerImpl::GetCategoryVolume(const char* szCategory) const
{
    float fVolume = 1.0f;
    if (FMOD::EventCategory* pCategory = FindCategory(szCategory))
        pCategory->getVolume(&fVolume);
    return fVolume;
}

// The pitch is a shift in octaves, so 0 leaves the sound unchanged, 1 doubles its frequency and -1
// halves it.
void CSoundManagerImpl::SetCategoryPitch(const char* szCategory, float fOctaves)
{
    if (!m_pProject)
        return;
    if (FMOD::EventCategory* pCategory = FindCategory(szCategory))
        pCategory->setPitch(fOctaves, FMOD_EVENT_PITCHUNITS_OCTAVES);
}

void CSoundManagerImpl::SetCategoryMute(const char* szCategory, bool bMute)
{
    if (!m_pProject)
        return;
    if (FMOD::EventCategory* pCategory = FindCategory(szCategory))
        pCategory->setMute(bMute);
}

void CSoundManagerImpl::SetCategoryPaused(const char* szCategory, bool bPaused)
{
    if (!m_pProject)
        return;
    if (FMOD::EventCategory* pCategory = FindCategory(szCategory))
        pCategory->setPaused(bPaused);
}

void CSoundManagerImpl::SetDopplerScale(float fScale)
{
    // While a ramp is running this full value lasts only until the next listener update, which
    // sets the scale multiplied by the ramp again.
    if (m_pSystem)
        m_pSystem->set3DSettings(fScale, 1.0f, 1.0f);
    // The scale is stored even without a system; Init and the listener update read it from here.
    m_fDopplerScale = fScale;
}

void CSoundManagerImpl::SetListenersCount(int32_t iCount)
{
    // The count is not remembered, so a call made before Init has no effect.
    if (m_pSystem)
        m_pSystem->set3DNumListeners(iCount);
}

void CSoundManagerImpl::OnCameraSwitched(const SSwitchCameraEventInfo& info)
{
    // Only an instant cut makes the listener jump; a blended switch moves the camera over time and
    // needs no ramp.
    if (info.m_fBlendTime != 0.0f)
        return;
    // A second cut during a ramp starts the full time again, still from the velocity held before
    // the first cut.
    m_bDopplerRampActive = true;
    m_fDopplerRampTimeLeft = DOPPLER_RAMP_SECONDS;
}

// The caller owns the result and has to expect null: for a null or empty name, when memory runs
// out, and when the object finds itself invalid after construction.
ISoundObject* CSoundManagerImpl::CreateSoundObject(const char* szEventName, bool bDeferred, bool bNonBlocking)
{
    if (!szEventName || !*szEventName)
        return nullptr;
    CSoundObject_XPW* pObject = new (std::nothrow) CSoundObject_XPW(szEventName, bDeferred, bNonBlocking);
    if (pObject && !pObject->IsValid())
    {
        delete pObject;
        return nullptr;
    }
    return pObject;
}

ISoundObject3D* CSoundManagerImpl::CreateSoundObject3DAtPosition(const char* szEventName, const OrvexVector3f& vPosition,
                                                                 bool bDeferred, bool bNonBlocking)
{
    if (!szEventName || !*szEventName)
        return nullptr;
    CSoundObject3D_XPW* pObject = new (std::nothrow) CSoundObject3D_XPW(szEventName, bDeferred, bNonBlocking);
    if (pObject && !pObject->IsValid())
    {
        delete pObject;
        return nullptr;
    }
    // A failed allocation passes the validity check above as null, so the pointer is tested again
    // before use.
    if (pObject)
        pObject->SetPosition(vPosition);
    return pObject;
}

ISoundObject3D* CSoundManagerImpl::CreateSoundObject3DAttached(const char* szEventName, const IWorldPlacement* pEntity,
                                                               bool bDeferred, bool bNonBlocking)
{
    if (!szEventName || !*szEventName)
        return nullptr;
    CSoundObject3D_XPW* pObject = new (std::nothrow) CSoundObject3D_XPW(szEventName, bDeferred, bNonBlocking);
    if (pObject && !pObject->IsValid())
    {
        delete pObject;
        return nullptr;
    }
    // The object is attached only once it is known to be valid, so a failed creation never touches
    // the entity.
    if (pObject)
        pObject->AttachTo(pEntity);
    return pObject;
}

// The list does not own its objects and does not look for duplicates: an object added twice is
// updated twice per frame until it is removed.
void CSoundManagerImpl::AddActiveSoundObject(CSoundObject_XPW* pObject) { m_vActiveSoundObjects.PushBack(pObject); }

void CSoundManagerImpl::RemoveActiveSoundObject(CSoundObject_XPW* pObject)
{
    int32_t i = 0;
    while (i < m_vActiveSoundObjects.GetCount())
    {
        // The index advances only when nothing was removed, so an entry moved into the gap is
        // checked too, and an object listed twice is taken off completely. That matters because
        // its owner may delete it afterwards, and Update would then call through a dangling
        // pointer.
        if (m_vActiveSoundObjects[i] == pObject)
            m_vActiveSoundObjects.RemoveAt(i);
        else
            ++i;
    }
}
