/*
 * Answers queries about a sound and takes it apart on release. A sound is a stream, a bank or a
 * wave, and the queries choose their source by testing m_spStream and m_spBank before falling back
 * to m_Wave. The calls that return an FMOD_RESULT take the system's lock; release gives it up
 * while it waits for the stream thread.
 */
#include "Platform/FMOD/FmodSound.h"

#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodLock.h"
#include "Platform/FMOD/FmodMemory.h"
#include "Platform/FMOD/FmodStream.h"
#include "Platform/FMOD/FmodSystem.h"

#include <algorithm>
#include <cstring>

namespace FMOD
{
Sound::Sound(System* pSystem, std::string sFileName, FMOD_MODE uMode, size_t uChargedBytes)
    : m_pSystem(pSystem), m_sFileName(std::move(sFileName)), m_uMode(uMode), m_uChargedBytes(uChargedBytes)
{
}

Sound::~Sound()
{
    // The stream goes first because its destructor joins the thread, and the callback on that
    // thread is handed this Sound.
    m_spStream.reset();
    FmodMemory::Refund(m_uChargedBytes);
}

FMOD_RESULT Sound::release()
{
    {
        CFmodLockGuard lock(FmodLock());
        if (m_pSystem->GetEventSystem())
            m_pSystem->GetEventSystem()->ForgetPreloads(this);
        m_pSystem->Forget(this);
        // Stop only sets a flag and wakes the thread, so it can run under the lock; the wait
        // itself is left to Join.
        if (m_spStream)
            m_spStream->Stop();
    }
    // The stream thread takes no lock of the system: it ends once its callback returns.
    if (m_spStream)
        m_spStream->Join();
    // Nothing after the delete reads a member, and the caller's pointer is invalid from here on.
    CFmodLockGuard lock(FmodLock());
    delete this;
    return FMOD_OK;
}

FMOD_RESULT Sound::getUserData(void** ppUserData)
{
    CFmodLockGuard lock(FmodLock());
    if (!ppUserData)
        return FMOD_ERR_INVALID_PARAM;
    *ppUserData = m_spStream ? m_spStream->GetFormat().m_pUserData : nullptr;
    return FMOD_OK;
}

float Sound::GetLengthSeconds() const
{
    // A bank without sounds gives 0.
    if (!m_spBank)
        return m_Wave.GetLengthSeconds();
    float fLongest = 0.0f;
    for (const SFmodBankSound& sound : m_spBank->m_vSounds)
        fLongest = std::max(fLongest, sound.m_fLength);
    return fLongest;
}

FMOD_RESULT Sound::getLength(unsigned int* puLength, FMOD_TIMEUNIT eUnit)
{
    CFmodLockGuard lock(FmodLock());
    if (!puLength)
        return FMOD_ERR_INVALID_PARAM;
    // Adding 0.5 before the cast rounds to the nearest millisecond: 1.2346 s gives 1235, not 1234.
    if (eUnit == FMOD_TIMEUNIT_MS)
    {
        *puLength = static_cast<unsigned int>(static_cast<double>(GetLengthSeconds()) * 1000.0 + 0.5);
        return FMOD_OK;
    }
    if (eUnit == FMOD_TIMEUNIT_RAWBYTES && !m_spBank)
    {
        *puLength = m_Wave.m_uDataBytes;
        return FMOD_OK;
    }
    return FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT Sound::getName(char* szName, int iLength)
{
    CFmodLockGuard lock(FmodLock());
    if (!szName || iLength <= 0)
        return FMOD_ERR_INVALID_PARAM;
    // One byte is kept for the terminator, so a length of 8 copies at most 7 bytes and a length of
    // 1 gives an empty string.
    const size_t uCopy = std::min(m_sFileName.size(), static_cast<size_t>(iLength - 1));
    std::memcpy(szName, m_sFileName.data(), uCopy);
    szName[uCopy] = 0;
    return FMOD_OK;
}

FMOD_RESULT Sound::getFormat(FMOD_SOUND_FORMAT* peFormat, int* piChannels, int* piBits)
{
    CFmodLockGuard lock(FmodLock());
    // Each output is optional. A stream answers from its creation format, where 2 bytes per sample
    // become 16 bits.
    if (m_spStream)
    {
        const SFmodStreamFormat& format = m_spStream->GetFormat();
        if (peFormat)
            *peFormat = format.m_eFormat;
        if (piChannels)
            *piChannels = format.m_iChannels;
        if (piBits)
            *piBits = format.m_iBytesPerSample * 8;
        return FMOD_OK;
    }
    if (peFormat)
        *peFormat = m_spBank ? FMOD_SOUND_FORMAT_NONE : m_Wave.m_eFormat;
    if (piChannels)
        *piChannels = m_spBank ? 0 : m_Wave.m_iChannels;
    if (piBits)
        *piBits = m_spBank ? 0 : m_Wave.m_iBitsPerSample;
    return FMOD_OK;
}

FMOD_RESULT Sound::getNumSubSounds(int* piCount)
{
    CFmodLockGuard lock(FmodLock());
    if (!piCount)
        return FMOD_ERR_INVALID_PARAM;
    *piCount = m_spBank ? static_cast<int>(m_spBank->m_vSounds.size()) : 0;
    return FMOD_OK;
}
} // namespace FMOD
