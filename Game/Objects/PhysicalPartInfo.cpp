/*
 * Keeps the health and armour of one part of an object: damage, healing over time and the test for
 * destruction. Damage restarts a timer, and Regenerate waits for that timer to pass the global
 * delay before it restores armour and then health. Parts refer to their parents by index in a
 * shared list, so a part also counts as destroyed when a part above it has no health left.
 */
#include "Game/Objects/PhysicalPartInfo.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"

#include <algorithm>
#include <cfloat>

CPhysicalPartInfo::CPhysicalPartInfo()
    : m_vBoxMin(FLT_MAX, FLT_MAX, FLT_MAX), m_vBoxMax(-FLT_MAX, -FLT_MAX, -FLT_MAX)
{
}

bool CPhysicalPartInfo::IsOwnerImmortal() const { return m_pOwner && m_pOwner->IsImmortal(); }

void CPhysicalPartInfo::ApplyDamage(float fDamage)
{
    if (IsOwnerImmortal())
        return;
    const float fHealthBefore = m_fHealth;
    m_fHealth -= fDamage;
    // Damage that leaves (almost) nothing destroys the part before armour is looked at.
    if (m_fHealth <= DESTROYED_HEALTH)
    {
        m_fHealth = 0.0f;
        m_fLowestHealth = 0.0f;
        m_fArmour = 0.0f;
        m_fTimeSinceDamage = 0.0f;
        return;
    }
    // Armour gives back what it can absorb. With health 100 and armour 30, damage 50 leaves health
    // 80 and armour 0, while damage 20 leaves health 100 and armour 10.
    if (m_fArmour > 0.0f)
    {
        if (fDamage > m_fArmour)
        {
            m_fHealth += m_fArmour;
            m_fArmour = 0.0f;
        }
        else
        {
            m_fHealth = fHealthBefore;
            m_fArmour -= fDamage;
        }
    }
    if (m_fHealth < 0.0f)
        m_fHealth = 0.0f;
    if (m_fHealth < m_fLowestHealth)
        m_fLowestHealth = m_fHealth;
    m_fTimeSinceDamage = 0.0f;
}

void CPhysicalPartInfo::SetHealth(float fHealth)
{
    if (IsOwnerImmortal())
        return;
    m_fHealth = fHealth;
    // Below the maximum the armour stays as it is and the lowest health can only go down; at or
    // above it the armour is refilled and the lowest health starts afresh.
    if (fHealth < m_fMaxHealth)
    {
        m_fLowestHealth = std::min(m_fLowestHealth, fHealth);
        return;
    }
    m_fArmour = m_fMaxArmour;
    m_fLowestHealth = fHealth;
}

bool CPhysicalPartInfo::Regenerate(float fDeltaTime)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData)
        return false;
    const CPhysicsData& physics = pGlobalData->m_physicsData;
    const float fDelay = physics.GetAutoHealDelay();
    const float fFactor = physics.GetAutoHealFactor();
    if (m_fArmour < m_fMaxArmour)
    {
        m_fTimeSinceDamage += fDeltaTime;
        if (m_fTimeSinceDamage >= fDelay)
            m_fArmour = std::min(m_fMaxArmour, m_fArmour + fFactor * fDeltaTime);
    }
    // Health waits for full armour. The exact comparison works because std::min yields the maximum
    // itself once it is reached.
    if (m_fArmour != m_fMaxArmour)
        return false;
    // Healing stops at the threshold share, not at full health: with a threshold of 0.5 and a
    // maximum of 100 it ends once health reaches 50. A part at 0 is not revived. The negated test
    // also turns away the NaN of 0 / 0.
    if (!(m_fHealth / m_fMaxHealth < physics.GetAutoHealTreshold()) || m_fHealth <= 0.0f)
        return false;
    m_fTimeSinceDamage += fDeltaTime;
    if (m_fTimeSinceDamage < fDelay)
        return false;
    m_fHealth = std::min(m_fMaxHealth, m_fHealth + fFactor * fDeltaTime);
    return true;
}

bool CPhysicalPartInfo::IsDestroyed() const
{
    const CPhysicalPartInfo* pPart = this;
    // A list's parents never loop in the data; the walk still stops after as many steps as
    // the list has parts.
    const int iMaxSteps = m_pState ? m_pState->GetCount() + 1 : 1;
    for (int iStep = 0; pPart && iStep < iMaxSteps; ++iStep)
    {
        if (pPart->m_fHealth <= 0.0f)
            return true;
        const int iParent = pPart->m_iParentIndex;
        // A part without a list or a valid parent index is the top of its chain, and nothing up to
        // it was destroyed.
        if (iParent == -1 || !m_pState || iParent < 0 || iParent >= m_pState->GetCount())
            return false;
        pPart = &(*m_pState)[iParent];
    }
    return false;
}

void CPhysicalPartInfo::AddWholeObjectPart(CInteractiveObject* pOwner, float fHitPoints, const OrvexVector3f& vBoxMin,
                                           const OrvexVector3f& vBoxMax, CPhysicalPartList& list)
{
    CPhysicalPartInfo part;
    part.m_pOwner = pOwner;
    part.m_bCritical = false;
    part.m_fTimeSinceDamage = 0.0f;
    // With both at 0 the armour counts as full, so Regenerate goes straight to health.
    part.m_fArmour = part.m_fMaxArmour = 0.0f;
    part.m_fHealth = part.m_fMaxHealth = part.m_fLowestHealth = fHitPoints;
    part.m_vBoxMin = vBoxMin;
    part.m_vBoxMax = vBoxMax;
    part.m_iParentIndex = -1;
    part.m_fShare = 1.0f;
    // The part keeps the list's address, so the list must stay in place as long as the part is
    // used.
    part.m_pState = &list;
    list.PushBack(part);
}
