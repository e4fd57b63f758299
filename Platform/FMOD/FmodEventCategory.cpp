/*
 * Holds the settings of one node of the category tree and works out what reaches an event below
 * it. The setters check a value and store it on this node alone, and the getters give that same
 * value back. The effective functions combine the values from this node up through m_pParent to
 * the root at the time of the call, so a change to a parent counts at once for its children. The
 * calls that return FMOD_RESULT take the sound system's lock; the effective ones leave that to
 * their caller.
 */
#include "Platform/FMOD/FmodEventCategory.h"

#include "Platform/FMOD/FmodDsp.h"
#include "Platform/FMOD/FmodLock.h"
#include "Platform/FMOD/FmodTestHooks.h"

#include <cmath>

namespace FMOD
{
EventCategory::EventCategory(std::string sPath, EventCategory* pParent)
    : m_sPath(std::move(sPath)), m_pParent(pParent), m_pChannelGroup(new ChannelGroup)
{
    // Cut from m_sPath because sPath was moved from: "sound effects/planes" gives "planes", and a
    // path with no slash is its own name.
    const size_t iSlash = m_sPath.rfind('/');
    m_sName = iSlash == std::string::npos ? m_sPath : m_sPath.substr(iSlash + 1);
}

EventCategory::~EventCategory() { delete m_pChannelGroup; }

FMOD_RESULT EventCategory::setVolume(float fVolume)
{
    CFmodLockGuard lock(FmodLock());
    // NaN compares false with both bounds, so only the isfinite test keeps it out of the product
    // in GetEffectiveVolume.
    if (!std::isfinite(fVolume) || fVolume < 0.0f || fVolume > 1.0f)
        return FMOD_ERR_INVALID_PARAM;
    m_fVolume = fVolume;
    return FMOD_OK;
}

FMOD_RESULT EventCategory::getVolume(float* pfVolume)
{
    CFmodLockGuard lock(FmodLock());
    if (!pfVolume)
        return FMOD_ERR_INVALID_PARAM;
    *pfVolume = m_fVolume;
    return FMOD_OK;
}

FMOD_RESULT EventCategory::setPitch(float fPitch, FMOD_EVENT_PITCHUNITS eUnits)
{
    CFmodLockGuard lock(FmodLock());
    if (!std::isfinite(fPitch))
        return FMOD_ERR_INVALID_PARAM;
    // Raw: speed - 1, so 1 is one octave up.
    const float fOctaves = eUnits == FMOD_EVENT_PITCHUNITS_OCTAVES ? fPitch : (fPitch > -1.0f ? std::log2(1.0f + fPitch) : -4.0f);
    // Four octaves either way is a speed from 1/16 to 16. Raw -0.5 is stored as -1, while raw 31
    // would be 5 octaves and is refused.
    if (fOctaves < -4.0f || fOctaves > 4.0f)
        return FMOD_ERR_INVALID_PARAM;
    m_fPitch = fOctaves;
    return FMOD_OK;
}

FMOD_RESULT EventCategory::getPitch(float* pfPitch, FMOD_EVENT_PITCHUNITS eUnits)
{
    CFmodLockGuard lock(FmodLock());
    if (!pfPitch)
        return FMOD_ERR_INVALID_PARAM;
    *pfPitch = eUnits == FMOD_EVENT_PITCHUNITS_OCTAVES ? m_fPitch : std::exp2(m_fPitch) - 1.0f;
    return FMOD_OK;
}

FMOD_RESULT EventCategory::setMute(bool bMute)
{
    CFmodLockGuard lock(FmodLock());
    m_bMute = bMute;
    return FMOD_OK;
}

FMOD_RESULT EventCategory::getMute(bool* pbMute)
{
    CFmodLockGuard lock(FmodLock());
    if (!pbMute)
        return FMOD_ERR_INVALID_PARAM;
    *pbMute = m_bMute;
    return FMOD_OK;
}

FMOD_RESULT EventCategory::setPaused(bool bPaused)
{
    CFmodLockGuard lock(FmodLock());
    m_bPaused = bPaused;
    return FMOD_OK;
}

FMOD_RESULT EventCategory::getPaused(bool* pbPaused)
{
    CFmodLockGuard lock(FmodLock());
    if (!pbPaused)
        return FMOD_ERR_INVALID_PARAM;
    *pbPaused = m_bPaused;
    return FMOD_OK;
}

FMOD_RESULT EventCategory::getChannelGroup(ChannelGroup** ppChannelGroup)
{
    CFmodLockGuard lock(FmodLock());
    if (!ppChannelGroup)
        return FMOD_ERR_INVALID_PARAM;
    *ppChannelGroup = nullptr;
    // The output is already null here, so a failure forced for this path leaves no old pointer
    // with the caller.
    if (FmodTestHooks().m_FailedChannelGroups.count(m_sPath))
        return FMOD_ERR_TEST_FAILURE;
    *ppChannelGroup = m_pChannelGroup;
    return FMOD_OK;
}

FMOD_RESULT EventCategory::getName(const char** pszName)
{
    CFmodLockGuard lock(FmodLock());
    if (!pszName)
        return FMOD_ERR_INVALID_PARAM;
    *pszName = m_sName.c_str();
    return FMOD_OK;
}

float EventCategory::GetEffectiveVolume() const
{
    float fVolume = 1.0f;
    for (const EventCategory* pCategory = this; pCategory; pCategory = pCategory->m_pParent)
        fVolume *= pCategory->m_fVolume;
    return fVolume;
}

float EventCategory::GetEffectivePitch() const
{
    float fPitch = 0.0f;
    for (const EventCategory* pCategory = this; pCategory; pCategory = pCategory->m_pParent)
        fPitch += pCategory->m_fPitch;
    return fPitch;
}

bool EventCategory::IsEffectivelyMuted() const
{
    for (const EventCategory* pCategory = this; pCategory; pCategory = pCategory->m_pParent)
        if (pCategory->m_bMute)
            return true;
    return false;
}

bool EventCategory::IsEffectivelyPaused() const
{
    for (const EventCategory* pCategory = this; pCategory; pCategory = pCategory->m_pParent)
        if (pCategory->m_bPaused)
            return true;
    return false;
}
} // namespace FMOD
