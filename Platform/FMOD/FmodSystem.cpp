/*
 * Keeps the sound system's settings and turns files or read callbacks into sounds that can be
 * played. The public calls take the shared lock and check their arguments before they store or
 * build anything. Creation calls need an initialised system, reserve bytes in the memory pool,
 * build the object and add it to the list that owns it. playSound accepts only sounds from that
 * list and adds a channel for each successful play. Sounds and effects leave through Forget, which
 * also cuts channels off from a sound that goes away.
 */
#include "Platform/FMOD/FmodSystem.h"

#include "Platform/FMOD/FmodBankFile.h"
#include "Platform/FMOD/FmodChannel.h"
#include "Platform/FMOD/FmodClock.h"
#include "Platform/FMOD/FmodDsp.h"
#include "Platform/FMOD/FmodLock.h"
#include "Platform/FMOD/FmodMemory.h"
#include "Platform/FMOD/FmodRecord.h"
#include "Platform/FMOD/FmodReport.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodStream.h"
#include "Platform/FMOD/FmodTestHooks.h"
#include "Platform/FMOD/FmodWaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Both limits are themselves allowed; setStreamBufferSize refuses a size outside them and does not
// clamp it.
constexpr unsigned int MIN_STREAM_BUFFER_BYTES = 1024;
constexpr unsigned int MAX_STREAM_BUFFER_BYTES = 16 * 1024 * 1024;
// Bytes a sound's record is charged, beside its samples.
constexpr size_t SOUND_BYTES = 256;
// Channels a system keeps, stopped ones included, before a play is refused.
constexpr size_t MAX_CHANNELS = 4096;
// The name a user stream without one is known by in the records.
constexpr const char* USER_STREAM_NAME = "<user stream>";

// A null vector passes, because the listener setter takes null to mean "leave this attribute as it
// is". One NaN or infinite component is enough to fail the whole vector.
bool FmodSystemIsFinite(const FMOD_VECTOR* pVector)
{
    return !pVector || (std::isfinite(pVector->x) && std::isfinite(pVector->y) && std::isfinite(pVector->z));
}
} // namespace

namespace FMOD
{
System::System(EventSystem* pEventSystem) : m_pEventSystem(pEventSystem) {}

// The order matters: channels are detached first so that none refers to a sound about to be
// deleted, and they are deleted last because Forget(Sound*) still walks m_vChannels.
System::~System()
{
    // Sounds, channels and effects the program did not release go with the system.
    for (Channel* pChannel : m_vChannels)
        pChannel->Detach();
    // The list is swapped into a local one, so a Forget call made while a sound is being deleted
    // edits the emptied member and not the vector this loop is walking.
    std::vector<Sound*> vSounds;
    vSounds.swap(m_vSounds);
    for (Sound* pSound : vSounds)
        delete pSound;
    // Swapped out for the same reason as the sounds: Forget(DSP*) erases from m_vDsps.
    std::vector<DSP*> vDsps;
    vDsps.swap(m_vDsps);
    for (DSP* pDsp : vDsps)
        delete pDsp;
    for (Channel* pChannel : m_vChannels)
        delete pChannel;
}

// Drops the sound from the owning list without deleting it; a sound that is no longer listed, as
// during the destructor, is simply not found. Its channels are detached but stay in m_vChannels,
// so handles the program still holds remain valid.
void System::Forget(Sound* pSound)
{
    m_vSounds.erase(std::remove(m_vSounds.begin(), m_vSounds.end(), pSound), m_vSounds.end());
    for (Channel* pChannel : m_vChannels)
        if (pChannel->GetSound() == pSound)
            pChannel->Detach();
}

void System::Forget(DSP* pDsp) { m_vDsps.erase(std::remove(m_vDsps.begin(), m_vDsps.end(), pDsp), m_vDsps.end()); }

// Each output pointer may be null when the caller does not want that value. The speaker mode comes
// from the test hooks and is independent of what setSpeakerMode stored.
FMOD_RESULT System::getDriverCaps(int iId, unsigned int* puCaps, int* piMinFrequency, int* piMaxFrequency,
                                  FMOD_SPEAKERMODE* peSpeakerMode)
{
    CFmodLockGuard lock(FmodLock());
    if (iId != 0)
        return FMOD_ERR_INVALID_PARAM;
    if (puCaps)
        *puCaps = 0;
    if (piMinFrequency)
        *piMinFrequency = 8000;
    if (piMaxFrequency)
        *piMaxFrequency = 192000;
    if (peSpeakerMode)
        *peSpeakerMode = FmodTestHooks().m_eDriverSpeakerMode;
    return FMOD_OK;
}

FMOD_RESULT System::setSpeakerMode(FMOD_SPEAKERMODE eSpeakerMode)
{
    CFmodLockGuard lock(FmodLock());
    // This test comes before the range check, so after initialisation even a valid mode is refused
    // and the stored one stays.
    if (m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    if (eSpeakerMode < FMOD_SPEAKERMODE_RAW || eSpeakerMode > FMOD_SPEAKERMODE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    m_eSpeakerMode = eSpeakerMode;
    return FMOD_OK;
}

FMOD_RESULT System::getSpeakerMode(FMOD_SPEAKERMODE* peSpeakerMode)
{
    CFmodLockGuard lock(FmodLock());
    if (!peSpeakerMode)
        return FMOD_ERR_INVALID_PARAM;
    *peSpeakerMode = m_eSpeakerMode;
    return FMOD_OK;
}

FMOD_RESULT System::setSoftwareFormat(int iSampleRate, FMOD_SOUND_FORMAT eFormat, int iOutputChannels, int iMaxInputChannels,
                                      FMOD_DSP_RESAMPLER eResampler)
{
    CFmodLockGuard lock(FmodLock());
    if (m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    // Everything is checked before the first store, so a refused call leaves the previous format
    // whole. The format range covers the plain PCM formats and excludes NONE and the compressed
    // ones. Zero output channels are allowed and are also the default.
    if (iSampleRate < 8000 || iSampleRate > 192000 || eFormat < FMOD_SOUND_FORMAT_PCM8 || eFormat > FMOD_SOUND_FORMAT_PCMFLOAT ||
        iOutputChannels < 0 || iOutputChannels > 8 || iMaxInputChannels < 0 || iMaxInputChannels > 8 ||
        (eResampler != FMOD_DSP_RESAMPLER_NOINTERP && eResampler != FMOD_DSP_RESAMPLER_LINEAR))
        return FMOD_ERR_INVALID_PARAM;
    m_iSampleRate = iSampleRate;
    m_eFormat = eFormat;
    m_iOutputChannels = iOutputChannels;
    m_eResampler = eResampler;
    return FMOD_OK;
}

FMOD_RESULT System::getSoftwareFormat(int* piSampleRate, FMOD_SOUND_FORMAT* peFormat, int* piOutputChannels)
{
    CFmodLockGuard lock(FmodLock());
    if (piSampleRate)
        *piSampleRate = m_iSampleRate;
    if (peFormat)
        *peFormat = m_eFormat;
    if (piOutputChannels)
        *piOutputChannels = m_iOutputChannels;
    return FMOD_OK;
}

FMOD_RESULT System::set3DSettings(float fDopplerScale, float fDistanceFactor, float fRolloffScale)
{
    CFmodLockGuard lock(FmodLock());
    // NaN has to be caught by isfinite, since every ordered comparison with it is false and it
    // would slip past the range tests. The distance factor must be above zero because it scales
    // the speed of sound used as a divisor in the Doppler calculation; the other two may be 0.
    if (!std::isfinite(fDopplerScale) || !std::isfinite(fDistanceFactor) || !std::isfinite(fRolloffScale) || fDopplerScale < 0.0f ||
        fDistanceFactor <= 0.0f || fRolloffScale < 0.0f)
        return FMOD_ERR_INVALID_PARAM;
    m_fDopplerScale = fDopplerScale;
    m_fDistanceFactor = fDistanceFactor;
    m_fRolloffScale = fRolloffScale;
    return FMOD_OK;
}

FMOD_RESULT System::get3DSettings(float* pfDopplerScale, float* pfDistanceFactor, float* pfRolloffScale)
{
    CFmodLockGuard lock(FmodLock());
    if (pfDopplerScale)
        *pfDopplerScale = m_fDopplerScale;
    if (pfDistanceFactor)
        *pfDistanceFactor = m_fDistanceFactor;
    if (pfRolloffScale)
        *pfRolloffScale = m_fRolloffScale;
    return FMOD_OK;
}

FMOD_RESULT System::set3DNumListeners(int iCount)
{
    CFmodLockGuard lock(FmodLock());
    if (iCount < 1 || iCount > MAX_LISTENERS)
        return FMOD_ERR_INVALID_PARAM;
    // Only the count changes. A listener above a lowered count keeps its attributes in the array
    // and shows them again when the count is raised.
    m_iListenerCount = iCount;
    return FMOD_OK;
}

FMOD_RESULT System::get3DNumListeners(int* piCount)
{
    CFmodLockGuard lock(FmodLock());
    if (!piCount)
        return FMOD_ERR_INVALID_PARAM;
    *piCount = m_iListenerCount;
    return FMOD_OK;
}

FMOD_RESULT System::set3DListenerAttributes(int iListener, const FMOD_VECTOR* pPosition, const FMOD_VECTOR* pVelocity,
                                            const FMOD_VECTOR* pForward, const FMOD_VECTOR* pUp)
{
    CFmodLockGuard lock(FmodLock());
    // The index is held against the current count, not MAX_LISTENERS: with the default count of 1
    // only listener 0 can be set. All four vectors are checked before any is stored, so a bad one
    // cannot leave the listener half updated.
    if (iListener < 0 || iListener >= m_iListenerCount || !FmodSystemIsFinite(pPosition) || !FmodSystemIsFinite(pVelocity) || !FmodSystemIsFinite(pForward) ||
        !FmodSystemIsFinite(pUp))
        return FMOD_ERR_INVALID_PARAM;
    SListener& listener = m_aListeners[iListener];
    if (pPosition)
        listener.m_vPosition = *pPosition;
    if (pVelocity)
        listener.m_vVelocity = *pVelocity;
    if (pForward)
        listener.m_vForward = *pForward;
    if (pUp)
        listener.m_vUp = *pUp;
    return FMOD_OK;
}

FMOD_RESULT System::get3DListenerAttributes(int iListener, FMOD_VECTOR* pPosition, FMOD_VECTOR* pVelocity,
                                            FMOD_VECTOR* pForward, FMOD_VECTOR* pUp)
{
    CFmodLockGuard lock(FmodLock());
    if (iListener < 0 || iListener >= m_iListenerCount)
        return FMOD_ERR_INVALID_PARAM;
    const SListener& listener = m_aListeners[iListener];
    if (pPosition)
        *pPosition = listener.m_vPosition;
    if (pVelocity)
        *pVelocity = listener.m_vVelocity;
    if (pForward)
        *pForward = listener.m_vForward;
    if (pUp)
        *pUp = listener.m_vUp;
    return FMOD_OK;
}

FMOD_RESULT System::setFileSystem(FMOD_FILE_OPENCALLBACK pOpen, FMOD_FILE_CLOSECALLBACK pClose, FMOD_FILE_READCALLBACK pRead,
                                  FMOD_FILE_SEEKCALLBACK pSeek, int iBlockAlign)
{
    CFmodLockGuard lock(FmodLock());
    // The callbacks work as a set. Four give a custom file layer and none restores the default;
    // with three of four, both flags are false and the call is refused, leaving the earlier set in
    // place.
    const bool bAll = pOpen && pClose && pRead && pSeek;
    const bool bNone = !pOpen && !pClose && !pRead && !pSeek;
    if ((!bAll && !bNone) || iBlockAlign < 0)
        return FMOD_ERR_INVALID_PARAM;
    m_FileCallbacks.m_pOpen = pOpen;
    m_FileCallbacks.m_pClose = pClose;
    m_FileCallbacks.m_pRead = pRead;
    m_FileCallbacks.m_pSeek = pSeek;
    return FMOD_OK;
}

FMOD_RESULT System::createDSPByType(FMOD_DSP_TYPE eType, DSP** ppDsp)
{
    CFmodLockGuard lock(FmodLock());
    if (!ppDsp)
        return FMOD_ERR_INVALID_PARAM;
    *ppDsp = nullptr;
    if (!m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    if (eType != FMOD_DSP_TYPE_COMPRESSOR && eType != FMOD_DSP_TYPE_LOWPASS_SIMPLE)
        return FMOD_ERR_UNSUPPORTED;
    if (FmodTestHooks().m_bFailDspCreation)
        return FMOD_ERR_TEST_FAILURE;
    // The charge is the last step that can be refused, so none of the error returns above has
    // bytes to give back.
    if (!FmodMemory::Charge(DSP::BYTES))
        return FMOD_ERR_MEMORY;
    DSP* pDsp = new DSP(this, eType);
    m_vDsps.push_back(pDsp);
    *ppDsp = pDsp;
    return FMOD_OK;
}

FMOD_RESULT System::setStreamBufferSize(unsigned int uSize, FMOD_TIMEUNIT eUnit)
{
    CFmodLockGuard lock(FmodLock());
    if (eUnit != FMOD_TIMEUNIT_RAWBYTES || uSize < MIN_STREAM_BUFFER_BYTES || uSize > MAX_STREAM_BUFFER_BYTES)
        return FMOD_ERR_INVALID_PARAM;
    // Read when a streamed file is created, so a new size does not alter the charge of sounds that
    // already exist.
    m_uStreamBufferBytes = uSize;
    return FMOD_OK;
}

FMOD_RESULT System::getStreamBufferSize(unsigned int* puSize, FMOD_TIMEUNIT* peUnit)
{
    CFmodLockGuard lock(FmodLock());
    if (puSize)
        *puSize = m_uStreamBufferBytes;
    if (peUnit)
        *peUnit = FMOD_TIMEUNIT_RAWBYTES;
    return FMOD_OK;
}

// Tells the file's kind from its first bytes, not from its name. A wave file has only its header
// read here, while a sound bank is read whole and parsed. On failure *ppSound is null, unless
// ppSound itself was null.
FMOD_RESULT System::createSound(const char* szName, FMOD_MODE uMode, FMOD_CREATESOUNDEXINFO*, Sound** ppSound)
{
    CFmodLockGuard lock(FmodLock());
    if (!ppSound)
        return FMOD_ERR_INVALID_PARAM;
    *ppSound = nullptr;
    if (!szName || !*szName)
        return FMOD_ERR_INVALID_PARAM;
    if (!m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;

    CFmodFile file(m_FileCallbacks);
    const FMOD_RESULT eOpen = file.Open(szName);
    if (eOpen != FMOD_OK)
        return eOpen;
    unsigned char aStart[32] = {};
    // A file shorter than 32 bytes is read only as far as it goes, and the signature tests are
    // given that length so that they do not take the zero padding for file content.
    const size_t uStart = std::min<size_t>(sizeof(aStart), file.GetSize());
    if (file.ReadExactly(aStart, uStart) != FMOD_OK)
    {
        FmodReportFile(szName, "could not be read");
        return FMOD_ERR_FILE_BAD;
    }

    const bool bStream = (uMode & FMOD_CREATESTREAM) != 0;
    if (FmodWaveFile::HasWaveSignature(aStart, uStart))
    {
        SFmodWaveInfo wave;
        const FMOD_RESULT eRead = FmodWaveFile::ReadHeader(file, szName, wave);
        if (eRead != FMOD_OK)
            return eRead;
        // A stream holds its read-ahead buffer; anything else holds its samples.
        const size_t uBytes = SOUND_BYTES + (bStream ? m_uStreamBufferBytes : wave.m_uDataBytes);
        // With the default buffer a streamed wave costs 256 + 16384 = 16640 bytes however long it
        // is; unstreamed, one with 1,000,000 data bytes costs 1,000,256. The same figure is handed
        // to the Sound.
        if (!FmodMemory::Charge(uBytes))
        {
            FmodReportFile(szName, "the sound memory is full");
            return FMOD_ERR_MEMORY;
        }
        Sound* pSound = new Sound(this, szName, uMode, uBytes);
        pSound->m_Wave = wave;
        m_vSounds.push_back(pSound);
        *ppSound = pSound;
        return FMOD_OK;
    }

    const size_t uMagic = std::strlen(FmodBankFile::MAGIC);
    // The length test comes first, so a file shorter than the magic is never compared against the
    // padding behind it.
    if (uStart >= uMagic && std::memcmp(aStart, FmodBankFile::MAGIC, uMagic) == 0)
    {
        // The whole file is read anew by name below, so the handle used for the signature is
        // closed first.
        file.Close();
        std::string sBytes;
        const FMOD_RESULT eRead = FmodReadWholeFile(m_FileCallbacks, szName, FmodBankFile::MAX_FILE_BYTES, sBytes);
        if (eRead != FMOD_OK)
            return eRead;
        // The unique_ptr frees the bank on each error return below, until ownership moves to the
        // sound. Parsing has to come before the charge, because the amount depends on what the
        // bank holds.
        std::unique_ptr<SFmodBankData> spBank(new SFmodBankData);
        if (!FmodBankFile::Parse(sBytes, szName, *spBank))
            return FMOD_ERR_FILE_BAD;
        const size_t uBytes = SOUND_BYTES + spBank->GetChargedBytes();
        if (!FmodMemory::Charge(uBytes))
        {
            FmodReportFile(szName, "the sound memory is full");
            return FMOD_ERR_MEMORY;
        }
        Sound* pSound = new Sound(this, szName, uMode, uBytes);
        pSound->m_spBank = std::move(spBank);
        m_vSounds.push_back(pSound);
        *ppSound = pSound;
        return FMOD_OK;
    }

    FmodReportFile(szName, "neither a wave file nor a sound bank");
    return FMOD_ERR_FORMAT;
}
} // namespace FMOD

namespace FMOD
{
FMOD_RESULT System::createStream(const char* szName, FMOD_MODE uMode, FMOD_CREATESOUNDEXINFO* pExInfo, Sound** ppSound)
{
    CFmodLockGuard lock(FmodLock());
    if (!ppSound)
        return FMOD_ERR_INVALID_PARAM;
    *ppSound = nullptr;
    // Without FMOD_OPENUSER this is createSound with the stream flag added. The lock is already
    // held here and createSound takes it again, so it must be one that its holder can enter twice.
    if (!(uMode & FMOD_OPENUSER))
        return createSound(szName, uMode | FMOD_CREATESTREAM, pExInfo, ppSound);
    if (!m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    // With FMOD_OPENMEMORY the name argument may point at raw data instead of text, so it is not
    // read as a string. A null or empty name also gets the placeholder.
    const std::string sName = szName && !(uMode & FMOD_OPENMEMORY) && *szName ? szName : USER_STREAM_NAME;
    if (!pExInfo)
    {
        FmodReportFile(sName.c_str(), "a user stream needs its creation information");
        return FMOD_ERR_INVALID_PARAM;
    }
    SFmodStreamFormat format;
    std::string sError;
    const FMOD_RESULT eFormat = SFmodStreamFormat::FromExInfo(*pExInfo, format, sError);
    if (eFormat != FMOD_OK)
    {
        FmodReportFile(sName.c_str(), "%s", sError.c_str());
        return eFormat;
    }
    // A stream holds its read-ahead buffer: two decode buffers.
    const size_t uBytes = SOUND_BYTES + 2u * format.GetBlockBytes();
    // For example, 4096 samples of 16-bit stereo make a block of 4096 * 4 = 16384 bytes, so the
    // charge is 256 + 2 * 16384 = 33024.
    if (!FmodMemory::Charge(uBytes))
    {
        FmodReportFile(sName.c_str(), "the sound memory is full");
        return FMOD_ERR_MEMORY;
    }
    Sound* pSound = new Sound(this, sName, uMode | FMOD_CREATESTREAM, uBytes);
    // The stream takes a pointer to its sound, so the sound is built first and then owns the
    // stream. Its thread is not started until playSound.
    pSound->m_spStream.reset(new CFmodUserStream(pSound, sName, format));
    m_vSounds.push_back(pSound);
    *ppSound = pSound;
    return FMOD_OK;
}

FMOD_RESULT System::playSound(FMOD_CHANNELINDEX eChannel, Sound* pSound, bool bPaused, Channel** ppChannel)
{
    CFmodLockGuard lock(FmodLock());
    if (ppChannel)
        *ppChannel = nullptr;
    // The pointer is looked up among this system's sounds before it is dereferenced, so one that
    // is not in the list is refused without being touched.
    if (!pSound || eChannel != FMOD_CHANNEL_FREE ||
        std::find(m_vSounds.begin(), m_vSounds.end(), pSound) == m_vSounds.end())
        return FMOD_ERR_INVALID_PARAM;
    if (!m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    // Stopped channels count too, since they stay in the list as handles until the system is
    // destroyed.
    if (m_vChannels.size() >= MAX_CHANNELS)
        return FMOD_ERR_MEMORY;
    if (CFmodUserStream* pStream = pSound->GetUserStream())
    {
        // The pause state is set before the thread starts; otherwise a stream started paused could
        // pull its callback first.
        pStream->SetPaused(bPaused);
        // Start returns false while the stream is already running, and the play then fails before
        // a channel or a record is made.
        if (!pStream->Start())
            return FMOD_ERR_UNSUPPORTED;
    }
    Channel* pChannel = new Channel(pSound, bPaused, FmodClockNow());
    m_vChannels.push_back(pChannel);
    FmodRecord::Add(SFmodRecord::KIND_STARTED, pSound->GetFileName(), 0);
    // The caller may pass null: the system owns the channel either way.
    if (ppChannel)
        *ppChannel = pChannel;
    return FMOD_OK;
}
} // namespace FMOD
