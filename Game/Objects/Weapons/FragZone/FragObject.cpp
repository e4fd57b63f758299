#include "Game/Objects/Weapons/FragZone/FragObject.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Weapons/FragZone/FragWeapon.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>

namespace
{
// The zone's volume is its size's product over this (the tuning's density is per this much).
constexpr float FRAG_VOLUME_UNIT = 1e-6f;
} // namespace

CFragObject::CFragObject() : m_pWeapon(new CFragWeapon(this)) { m_Desc.m_eObjectType = EOT_FRAGOBJECT; }

CFragObject::~CFragObject()
{
    delete m_pWeapon;
    for (SFragGunTimer* pTimer : m_GunTimers)
        delete pTimer;
}

float CFragObject::DrawDelay() const
{
    const float fRandom = RandomUnit();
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

void CFragObject::Validate(IObjectAccess* pObjects)
{
    // The zone may have joined the mission's lists while the scene loaded: it leaves them
    // first, so that it is listed once.
    CInteractiveObject::OnDisable();
    if (IsEnabled())
        CInteractiveObject::OnEnable();
    if (!m_szBoundObjectName || !m_szBoundObjectName[0])
        return;
    CInteractiveObject* pObject = pObjects ? pObjects->GetInteractiveObject(m_szBoundObjectName) : nullptr;
    if (!pObject || pObject == this)
    {
        ORVEX_REPORT("CFragObject::Validate", "CFragObject::Validate no such %s object \n", m_szBoundObjectName);
        return;
    }
    // The zone moves with the object, keeping its place beside it.
    const OrvexVector3f vOffset = GetGlobalPosition() - pObject->GetGlobalPosition();
    pObject->AddChild(this);
    SetPosition(vOffset);
}

void CFragObject::Update(float fDeltaTime)
{
    CInteractiveObject::Update(fDeltaTime);
    for (SFragGunTimer* pTimer : m_GunTimers)
    {
        if (pTimer->m_bFire)
        {
            m_pWeapon->Fire();
            pTimer->m_bFire = false;
            pTimer->m_fThreshold = DrawDelay();
            pTimer->m_fElapsed = 0.0f;
        }
        else if (pTimer->m_fElapsed > pTimer->m_fThreshold)
            pTimer->m_bFire = true;
        else
            pTimer->m_fElapsed += fDeltaTime;
    }
}
