#include "Game/Objects/Weapons/FragZone/FragObject.h"

#include "Game/GlobalData/GlobalData.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>

namespace
{
// The zone's volume is its size's product over this (the tuning's density is per this much).
constexpr float FRAG_VOLUME_UNIT = 1e-6f;
} // namespace

CFragObject::CFragObject() { m_Desc.m_eObjectType = EOT_FRAGOBJECT; }

CFragObject::~CFragObject()
{
    for (SFragGunTimer* pTimer : m_GunTimers)
        delete pTimer;
}

float CFragObject::DrawDelay() const
{
    const float fRandom = static_cast<float>(MsvcRand()) / static_cast<float>(MSVC_RAND_MAX);
    return m_fMinimumDelay + fRandom * (m_fMaximumDelay - m_fMinimumDelay);
}

void CFragObject::SetFiringDelays(float fMinimum, float fMaximum)
{
    m_fMinimumDelay = fMinimum;
    m_fMaximumDelay = fMaximum;
}

void CFragObject::SetGunCount(int iCount)
{
    iCount = std::clamp(iCount, 0, MAX_GUNS);
    while (m_GunTimers.GetCount() < iCount)
    {
        SFragGunTimer* pTimer = new SFragGunTimer;
        pTimer->m_fThreshold = DrawDelay();
        m_GunTimers.PushBack(pTimer);
    }
    while (m_GunTimers.GetCount() > iCount)
    {
        delete m_GunTimers[m_GunTimers.GetCount() - 1];
        m_GunTimers.RemoveAt(m_GunTimers.GetCount() - 1);
    }
    m_iGunCount = iCount;
}

void CFragObject::SetSize(const OrvexVector3f& vSize)
{
    m_vSize = vSize;
    m_fVolume = vSize.x * vSize.y * vSize.z * FRAG_VOLUME_UNIT;
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const float fDensity = pGlobalData ? pGlobalData->m_physicsData.GetMaxExploCountAtTheSameTime() : 0.0f;
    // At least one gun; a cap beyond the guns there are changes nothing.
    const double dCap = static_cast<double>(fDensity) * static_cast<double>(m_fVolume);
    if (!(dCap < static_cast<double>(m_iGunCount)))
        return;
    const int iCap = dCap >= 1.0 ? static_cast<int>(dCap) : 1;
    if (iCap < m_iGunCount)
        SetGunCount(iCap);
}
