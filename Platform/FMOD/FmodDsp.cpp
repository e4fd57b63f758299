/*
 * Keeps the settings of effect units and their order on channel groups. A unit and its group point
 * at each other without owning each other, so whichever is destroyed first clears the other's
 * pointer. The public calls take the sound lock; Remove, GetParameterCount and the destructors do
 * not, and rely on their callers for it.
 */
#include "Platform/FMOD/FmodDsp.h"

#include "Platform/FMOD/FmodLock.h"
#include "Platform/FMOD/FmodMemory.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/FMOD/FmodTestHooks.h"

#include <algorithm>
#include <cmath>

namespace
{

// The limits are inclusive, and the default is what a new unit starts with.
struct SParameterRange
{
    float m_fMin;
    float m_fMax;
    float m_fDefault;
};

// The parameters of each type, in index order.
const SParameterRange COMPRESSOR_PARAMETERS[] = {
    {-60.0f, 0.0f, 0.0f},    // threshold, dB
    {10.0f, 200.0f, 50.0f},  // attack, ms
    {20.0f, 1000.0f, 50.0f}, // release, ms
    {0.0f, 30.0f, 0.0f},     // make-up gain, dB
};
const SParameterRange LOWPASS_SIMPLE_PARAMETERS[] = {
    {10.0f, 22000.0f, 5000.0f}, // cut-off, Hz
};

const SParameterRange* Ranges(FMOD_DSP_TYPE eType, int& iCount)
{
    // Each count must match its table's length and stay within DSP::MAX_PARAMETERS, since the
    // callers index both the table and m_afParameters by it. Types other than the compressor get
    // the single low-pass entry.
    if (eType == FMOD_DSP_TYPE_COMPRESSOR)
    {
        iCount = 4;
        return COMPRESSOR_PARAMETERS;
    }
    iCount = 1;
    return LOWPASS_SIMPLE_PARAMETERS;
}
} // namespace

namespace FMOD
{
DSP::DSP(System* pSystem, FMOD_DSP_TYPE eType) : m_pSystem(pSystem), m_eType(eType)
{
    int iCount = 0;
    const SParameterRange* pRanges = Ranges(eType, iCount);
    // Slots past the type's count are zeroed; a low-pass unit fills slot 0 with 5000 and leaves
    // slots 1 to 3 at 0.
    for (int i = 0; i < MAX_PARAMETERS; ++i)
        m_afParameters[i] = i < iCount ? pRanges[i].m_fDefault : 0.0f;
}

DSP::~DSP()
{
    // Without this the group's chain would keep a pointer to freed memory.
    if (m_pChannelGroup)
        m_pChannelGroup->Remove(this);
    FmodMemory::Refund(BYTES);
}

int DSP::GetParameterCount() const
{
    int iCount = 0;
    Ranges(m_eType, iCount);
    return iCount;
}

FMOD_RESULT DSP::release()
{
    CFmodLockGuard lock(FmodLock());
    // The system must drop its pointer before the unit is freed. The lock guard is a local, so it
    // can still unlock after the delete.
    m_pSystem->Forget(this);
    delete this;
    return FMOD_OK;
}

FMOD_RESULT DSP::setParameter(int iIndex, float fValue)
{
    CFmodLockGuard lock(FmodLock());
    int iCount = 0;
    const SParameterRange* pRanges = Ranges(m_eType, iCount);
    // NaN compares false with both limits and would pass the range test alone, hence isfinite. For
    // a compressor's index 0, -60 and 0 are accepted and -61 is refused.
    if (iIndex < 0 || iIndex >= iCount || !std::isfinite(fValue) || fValue < pRanges[iIndex].m_fMin ||
        fValue > pRanges[iIndex].m_fMax)
        return FMOD_ERR_INVALID_PARAM;
    m_afParameters[iIndex] = fValue;
    return FMOD_OK;
}

FMOD_RESULT DSP::getParameter(int iIndex, float* pfValue)
{
    CFmodLockGuard lock(FmodLock());
    if (!pfValue || iIndex < 0 || iIndex >= GetParameterCount())
        return FMOD_ERR_INVALID_PARAM;
    *pfValue = m_afParameters[iIndex];
    return FMOD_OK;
}

FMOD_RESULT DSP::setActive(bool bActive)
{
    CFmodLockGuard lock(FmodLock());
    m_bActive = bActive;
    // The hook runs with the sound lock held, on every call, even when the switch already had this
    // value.
    if (FmodTestHooks().m_OnDspSwitched)
        FmodTestHooks().m_OnDspSwitched();
    return FMOD_OK;
}

FMOD_RESULT DSP::getActive(bool* pbActive)
{
    CFmodLockGuard lock(FmodLock());
    if (!pbActive)
        return FMOD_ERR_INVALID_PARAM;
    *pbActive = m_bActive;
    return FMOD_OK;
}

FMOD_RESULT DSP::getType(FMOD_DSP_TYPE* peType)
{
    CFmodLockGuard lock(FmodLock());
    if (!peType)
        return FMOD_ERR_INVALID_PARAM;
    *peType = m_eType;
    return FMOD_OK;
}

ChannelGroup::~ChannelGroup()
{
    // The units outlive the group; with the pointer cleared, their destructors will not call
    // Remove on a group that is gone.
    for (DSP* pDsp : m_vDsps)
        pDsp->m_pChannelGroup = nullptr;
}

FMOD_RESULT ChannelGroup::addDSP(DSP* pDsp, void** ppConnection)
{
    CFmodLockGuard lock(FmodLock());
    if (ppConnection)
        *ppConnection = nullptr;
    if (!pDsp)
        return FMOD_ERR_INVALID_PARAM;
    // This also covers a unit already on this group, so it moves to the head instead of appearing
    // twice: adding B to the chain A, B gives B, A.
    if (pDsp->m_pChannelGroup)
        pDsp->m_pChannelGroup->Remove(pDsp);
    m_vDsps.insert(m_vDsps.begin(), pDsp);
    pDsp->m_pChannelGroup = this;
    // Set directly rather than through setActive, so m_OnDspSwitched does not run here.
    pDsp->m_bActive = true;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getNumDSPs(int* piCount)
{
    CFmodLockGuard lock(FmodLock());
    if (!piCount)
        return FMOD_ERR_INVALID_PARAM;
    *piCount = static_cast<int>(m_vDsps.size());
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getDSP(int iIndex, DSP** ppDsp)
{
    CFmodLockGuard lock(FmodLock());
    if (!ppDsp)
        return FMOD_ERR_INVALID_PARAM;
    *ppDsp = nullptr;
    if (iIndex < 0 || iIndex >= static_cast<int>(m_vDsps.size()))
        return FMOD_ERR_INVALID_PARAM;
    *ppDsp = m_vDsps[static_cast<size_t>(iIndex)];
    return FMOD_OK;
}

void ChannelGroup::Remove(DSP* pDsp)
{
    // The order of the remaining units is kept, and a unit not in the chain changes nothing.
    m_vDsps.erase(std::remove(m_vDsps.begin(), m_vDsps.end(), pDsp), m_vDsps.end());
    pDsp->m_pChannelGroup = nullptr;
}
} // namespace FMOD
