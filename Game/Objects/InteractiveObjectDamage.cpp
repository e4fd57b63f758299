// The interactive object's hit points and every path by which they change: bullet hits,
// explosions, collisions, damage in a volume, script and game changes, co-op healing, and the
// ratio the HUD shows. The multipliers are the physics tuning's, for the current difficulty.
#include "Game/Objects/InteractiveObject.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Math/Obb3d.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Collisions/OrvexCollision.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// A change of hit points smaller than this (squared) is no change.
constexpr float MIN_HIT_POINT_CHANGE_SQUARED = 0.000001f;
// Parts the plane blend of the displayed health reads.
constexpr int PLANE_DISPLAY_PARTS = 6;
// Weights of the displayed plane health: the two most damaged critical parts, then the
// fifth and sixth entries.
constexpr float DISPLAY_SECOND_WEIGHT = 0.5f;
// Each of the fifth and sixth entries can take at most 0.05 off the displayed ratio, and only when
// the first entry is whole.
constexpr float DISPLAY_TAIL_WEIGHT = 0.05f;

// Null while there is no global data; callers then leave the damage unscaled.
const CPhysicsData* GetInteractiveObjectTuning()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? &pGlobalData->m_physicsData : nullptr;
}

// Without global data nobody is the authority, so explosion and collision damage is dropped.
bool IsInteractiveObjectAuthority()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData && pGlobalData->m_bIsHost;
}

// A null object counts as not human, so damage with no shooter or source follows the AI rules.
bool IsHumanControlled(const CInteractiveObject* pObject) { return pObject && pObject->GetDesc().m_iPlayer != 0; }

// Null is on nobody's side, so damage without a known source is never reduced as friendly fire.
bool AreOnSameSide(const CInteractiveObject* pFirst, const CInteractiveObject* pSecond)
{
    return pFirst && pSecond && pFirst->GetDesc().m_eConflictSide == pSecond->GetDesc().m_eConflictSide;
}

// The bodies a falling wreck lands on: the ground's and the airfields' and the objects' groups.
bool IsLandingGroup(int iGroup)
{
    return iGroup == CInteractiveObject::AIRFIELD_GROUP || iGroup == 0x100 || iGroup == 0x40 || iGroup == 0x10 ||
           iGroup == 0x80;
}

// The run log's words for a weapon's kind.
const char* WeaponKindText(int iKind)
{
    // Indexed directly by the weapon's kind, so the order must follow the kind's numeric values: 1
    // gives "bomb", while 7 is past the end and gets the fallback text.
    static const char* const KIND_NAMES[] = {"machine gun", "bomb", "torpedo", "rocket", "gun", "flak", "fake flak"};
    if (iKind >= 0 && iKind < static_cast<int>(sizeof(KIND_NAMES) / sizeof(KIND_NAMES[0])))
        return KIND_NAMES[iKind];
    return "no known weapon";
}

// szNone is used only for a null object; an object without a name, or with an empty one, gets its
// own text.
const char* ObjectNameText(const CInteractiveObject* pObject, const char* szNone)
{
    const OrvexString* pName = pObject ? pObject->GetName() : nullptr;
    return pName && !pName->IsEmpty() ? pName->GetBuffer() : (pObject ? "(unnamed object)" : szNone);
}

CInteractiveObject* GetInteractiveShooter(IBullet* pBullet)
{
    IWeapon* pWeapon = pBullet ? pBullet->GetWeapon() : nullptr;
    return pWeapon ? pWeapon->GetOwner() : nullptr;
}

// The part's box in the world: centred on the rotated middle of its box in the object's space.
OrvexObb3d GetPartWorldBox(const CPhysicalPartInfo& part, const OrvexMatrix3x3& mRotation, const OrvexVector3f& vPosition)
{
    // A box from (0,0,0) to (4,2,2) has the half size (2,1,1) and the local centre (2,1,1). The
    // centre is rotated before the position is added, and the extents become -half to +half around
    // it.
    const OrvexVector3f vHalf = (part.m_vBoxMax - part.m_vBoxMin) * 0.5f;
    const OrvexVector3f vLocalCentre = part.m_vBoxMin + vHalf;
    OrvexObb3d box;
    box.m_vPosition = mRotation * vLocalCentre + vPosition;
    box.m_mOrientation = mRotation;
    box.m_vMin = -vHalf;
    box.m_vMax = vHalf;
    return box;
}
} // namespace

// Summed from the parts, not read from the description. One critical part at zero makes the whole
// total zero, whatever the others hold; an object without parts also has zero.
float CInteractiveObject::GetTotalHitPoints() const
{
    float fTotal = 0.0f;
    for (const CPhysicalPartInfo& part : GetConstPhysicalState())
    {
        if (part.m_bCritical && part.m_fHealth <= 0.0f)
            return 0.0f;
        fTotal += part.m_fHealth;
    }
    return fTotal;
}

// Applies the critical-part rule of GetTotalHitPoints to the state passed in. An empty state
// counts as destroyed, while immortal and already destroyed objects are left alone.
void CInteractiveObject::CheckDestruction(const SPhysicalState& state)
{
    if (m_Desc.m_bDestroyed || m_Desc.m_bImmortal)
        return;
    bool bDestroy = state.IsEmpty();
    float fTotal = 0.0f;
    for (const CPhysicalPartInfo& part : state)
    {
        if (part.m_bCritical && part.m_fHealth <= 0.0f)
        {
            // The sum is incomplete after this break, which does not matter because the flag alone
            // decides.
            bDestroy = true;
            break;
        }
        fTotal += part.m_fHealth;
    }
    if (bDestroy || fTotal <= 0.0f)
        BecomeDestroyed();
}

// The fraction is of the part's maximum, not of its current health: 0.25 on a part with a maximum
// of 40 deals 10. No event is fired here; that is left to the caller.
bool CInteractiveObject::DamagePart(int iPartIndex, float fFraction)
{
    SPhysicalState& state = GetPhysicalState();
    if (iPartIndex < 0 || iPartIndex >= state.GetCount())
        return false;
    CPhysicalPartInfo& part = state[iPartIndex];
    part.ApplyDamage(fFraction * part.m_fMaxHealth);
    return true;
}

void CInteractiveObject::LogKill(const CInteractiveObject* pKiller, const CInteractiveObject* pVictim, int iWeaponType)
{
    OrvexRunLog("kill: %s destroyed %s with %s", ObjectNameText(pKiller, "nobody"), ObjectNameText(pVictim, "nothing"),
                WeaponKindText(iWeaponType));
}

// Reports a hit to the shooter, then to this object, then a kill if there was one. The caller must
// read bWasDestroyed before it applies the damage, since a kill is recognised by the change
// between that value and the present state.
void CInteractiveObject::FireHitEvents(IBullet* pBullet, CInteractiveObject* pShooter, bool bWasDestroyed)
{
    // The events receive the address of this member, so it has to be filled before the first of
    // them is called.
    m_HitInfo.pTarget = this;
    m_HitInfo.pBullet = pBullet;
    if (pShooter)
        pShooter->m_HitSomethingEvent.Call(&m_HitInfo);
    m_HitByEvent.Call(pShooter);
    if (!m_Desc.m_bDestroyed || bWasDestroyed)
        return;
    // The log line and the shooter's kill event happen once per life; SetHitPoints clears the flag
    // when it revives the object.
    if (!m_bKillCredited)
    {
        m_bKillCredited = true;
        IWeapon* pWeapon = pBullet ? pBullet->GetWeapon() : nullptr;
        LogKill(pShooter, this, pWeapon ? pWeapon->GetWeaponType() : EWT_NONE);
        if (pShooter)
            pShooter->m_KilledSomethingEvent.Fire(&m_HitInfo);
    }
    m_KilledByEvent.Call(pShooter);
}

void CInteractiveObject::OnBulletHit(IBullet* pBullet, int iPartIndex)
{
    SPhysicalState& state = GetPhysicalState();
    if (!pBullet || m_Desc.m_bImmortal || !m_Desc.m_bEnabled || iPartIndex < 0 || iPartIndex >= state.GetCount())
        return;
    const bool bWasDestroyed = m_Desc.m_bDestroyed;
    // The bullet factor scales only the direct damage. The explosion part is added here because
    // ApplyExplosionDamage skips the object a bullet's explosion has as its target.
    float fDamage = pBullet->GetDamage() * GetBulletDamageFactor() + pBullet->GetExplosionDamage();
    CInteractiveObject* pShooter = GetInteractiveShooter(pBullet);
    if (const CPhysicsData* pTuning = GetInteractiveObjectTuning())
    {
        // The reductions multiply: an AI hit on an AI object of its own side takes both this one
        // and the AI against AI one.
        if (AreOnSameSide(this, pShooter))
            fDamage *= pTuning->GetFriendlyFireReduction();
        if (IsHumanControlled(pShooter))
        {
            if (pBullet->GetBulletType() == EBT_MACHINEGUN)
                fDamage *= pTuning->GetPlayerMGDamageMultiplier();
        }
        else if (!IsHumanControlled(this))
            fDamage *= pTuning->GetAIvsAIFireReduction();
    }
    if (pShooter)
        fDamage *= pShooter->GetDamageMultiplier();

    // The part takes exactly this damage (planes divide it among their parts their own way).
    const float fMaxHealth = state[iPartIndex].m_fMaxHealth;
    // DamagePart multiplies by the maximum again, so 15 damage on a part of 60 goes in as 0.25 and
    // comes out as 15. A part with no maximum gets a zero fraction instead of a division by zero.
    DamagePart(iPartIndex, fMaxHealth > 0.0f ? fDamage / fMaxHealth : 0.0f);
    // Fired before FireHitEvents, so if a listener destroys the object in response, that call
    // still sees the change and counts it as this hit's kill.
    m_PhysicalStateEvent.Fire(GetPhysicalState());
    m_HealthRatioEvent.Fire(GetTotalHitPoints() / m_Desc.m_fMaxHitPoints);
    FireHitEvents(pBullet, pShooter, bWasDestroyed);
}

void CInteractiveObject::OnExplosionCollision(CCollisionalObject3d* pCollision, CCollisionalObject3d* pContact)
{
    // The cast relies on the user data having been stored as a CEntity3D pointer. Owners that are
    // not explosions drop out at the dynamic_cast.
    CEntity3D* pOwner = pContact ? static_cast<CEntity3D*>(pContact->GetUserData()) : nullptr;
    CEntity3DExplosion* pExplosion = dynamic_cast<CEntity3DExplosion*>(pOwner);
    if (pExplosion)
        ApplyExplosionDamage(pCollision, pExplosion, false);
}

void CInteractiveObject::ApplyExplosionDamage(CCollisionalObject3d* pCollision, CEntity3DExplosion* pExplosion, bool bByContact)
{
    if (!pExplosion || !IsInteractiveObjectAuthority())
        return;
    // Taken before ChangeHitPoints, which may destroy the object; read later, it would hide the
    // kill from FireHitEvents.
    const bool bWasDestroyed = m_Desc.m_bDestroyed;
    CInteractiveObject* pSource = dynamic_cast<CInteractiveObject*>(pExplosion->GetSourceObject());
    // Each blast deals its damage in the contacts of one physics step.
    pExplosion->Deactivate();

    float fDamage = 0.0f;
    // The explosion's target takes the full strength with no falloff; other objects get a value
    // from the contact or from their position.
    if (pExplosion->GetTarget() == this)
    {
        // The bullet itself has damaged the object it struck.
        if (pExplosion->GetBullet())
            return;
        fDamage = pExplosion->GetStrength();
    }
    else if (bByContact)
        fDamage = pExplosion->DamageToObject(pCollision);
    else
        fDamage = pExplosion->DamageAt(GetGlobalPosition());

    if (const CPhysicsData* pTuning = GetInteractiveObjectTuning())
    {
        if (AreOnSameSide(this, pSource))
            fDamage *= pTuning->GetFriendlyFireReduction();
        if (!IsHumanControlled(this) && !IsHumanControlled(pSource))
            fDamage *= pTuning->GetAIvsAIFireReduction();
    }
    // Unlike a bullet, a blast lowers the object as a whole. The change is signed, so 40 damage
    // with a multiplier of 1.5 is passed as -60.
    ChangeHitPoints(-(fDamage * (pSource ? pSource->GetDamageMultiplier() : 1.0f)));

    IBullet* pBullet = pExplosion->GetBullet();
    // Filled even when there is no bullet, so the record does not keep the bullet of an earlier
    // hit.
    m_HitInfo.pTarget = this;
    m_HitInfo.pBullet = pBullet;
    // Objects' own explosions hit and kill nobody's score.
    if (!pBullet)
        return;
    FireHitEvents(pBullet, GetInteractiveShooter(pBullet), bWasDestroyed);
}

void CInteractiveObject::OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    if (!pCollision || m_Desc.m_bImmortal || !IsInteractiveObjectAuthority())
        return;
    // The contacts are read into a list first: damage may change what the record holds.
    std::vector<CCollisionalObject3d*> vContacts;
    for (int i = 0; i < pCollision->m_CollisionalObjectSet.GetCount(); ++i)
        vContacts.push_back(pCollision->m_CollisionalObjectSet.Get(i));
    for (CCollisionalObject3d* pContact : vContacts)
        if (pContact && pContact->GetGroup() == EXPLOSION_GROUP)
            OnExplosionCollision(pCollision->m_pObject, pContact);
    // Tested after the explosions, so a wreck made by one of them in this same call still goes on
    // to the landing contacts.
    if (!m_Desc.m_bDestroyed || !m_pExplosion)
        return;
    for (CCollisionalObject3d* pContact : vContacts)
    {
        if (!pContact || !IsLandingGroup(pContact->GetGroup()))
            continue;
        // What the wreck lands on takes its explosion's full damage.
        CEntity3D* pOwner = static_cast<CEntity3D*>(pContact->GetUserData());
        m_pExplosion->SetTarget(dynamic_cast<CInteractiveObject*>(pOwner));
    }
}

// Deals the full damage to each part the volume touches, without dividing it: two touched parts at
// 10 lose up to 20 together. Networked games are refused. The result tells whether a part was
// touched, even with zero damage.
bool CInteractiveObject::DamagePartsInVolume(const CBoundigVolume* pVolume, float fDamage)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pVolume || (pGlobalData && pGlobalData->m_bNetworked))
        return false;
    SPhysicalState& state = GetPhysicalState();
    const OrvexMatrix3x3& mRotation = GetGlobalOrientationMatrix();
    const OrvexVector3f vPosition = GetGlobalPosition();
    bool bHit = false;
    for (CPhysicalPartInfo& part : state)
    {
        const CObb3dBoundingVolume box(GetPartWorldBox(part, mRotation, vPosition));
        if (!OrvexCollision::IsInCollision(pVolume, &box))
            continue;
        part.ApplyDamage(fDamage);
        bHit = true;
    }
    if (bHit && fDamage > 0.0f)
        m_PhysicalStateEvent.Fire(state);
    return bHit;
}

// Healing raises every part by the same ratio; damage lowers the healthier parts to a common ratio
// and leaves those already below it.
void CInteractiveObject::ChangeHitPoints(float fDelta)
{
    // Squaring makes the test independent of sign; the limit corresponds to a change of 0.001.
    if (fDelta * fDelta < MIN_HIT_POINT_CHANGE_SQUARED)
        return;
    SPhysicalState& state = GetPhysicalState();
    const float fTotal = GetTotalHitPoints();
    // Other kinds, and immortal planes, continue to the ratio code below, where the ratio is held
    // at zero or above.
    if (m_Desc.m_eObjectType == EOT_PLANE && fTotal + fDelta <= 0.0f && !m_Desc.m_bImmortal)
    {
        // A plane's wreck keeps its first part.
        BecomeDestroyed();
        for (int i = 1; i < state.GetCount(); ++i)
            state[i].SetHealth(0.0f);
        NotifyHitPointsChanged();
        return;
    }
    if (fDelta > 0.0f)
    {
        // With a maximum of 100, healing 10 is a step of 0.1: a part of 40 at half health goes
        // from 20 to 24. What a full part cannot take is lost, not passed on.
        const float fStep = fDelta / m_Desc.m_fMaxHitPoints;
        for (CPhysicalPartInfo& part : state)
            part.SetHealth(part.m_fMaxHealth * std::clamp(part.GetHealthRatio() + fStep, 0.0f, 1.0f));
    }
    else
    {
        // Two parts of 50 holding 50 and 30, hit for 30, give (80 - 30) / 100 = 0.5, so both end
        // at 25.
        const float fRatio = std::clamp((fTotal + fDelta) / m_Desc.m_fMaxHitPoints, 0.0f, 1.0f);
        for (CPhysicalPartInfo& part : state)
            if (part.GetHealthRatio() > fRatio)
                part.SetHealth(part.m_fMaxHealth * fRatio);
    }
    NotifyHitPointsChanged();
}

void CInteractiveObject::SetHitPoints(float fValue)
{
    if (GetTotalHitPoints() == fValue || m_Desc.m_bImmortal)
        return;
    SPhysicalState& state = GetPhysicalState();
    // The value becomes zero, so the revival branch is skipped and the parts are emptied by the
    // share code.
    if (fValue <= 0.0f)
    {
        BecomeDestroyed();
        fValue = 0.0f;
    }
    // Any positive value revives a destroyed object to full health; the amount itself is not used.
    if (m_Desc.m_bDestroyed && fValue > 0.0f)
    {
        // Revived: every part whole again (the marker stays hidden).
        for (CPhysicalPartInfo& part : state)
        {
            part.m_fArmour = part.m_fMaxArmour;
            part.m_fHealth = part.m_fMaxHealth;
            part.m_fLowestHealth = part.m_fMaxHealth;
        }
        m_Desc.m_bDestroyed = false;
        m_bKillCredited = false;
    }
    else
    {
        for (CPhysicalPartInfo& part : state)
        {
            if (part.m_pOwner && part.m_pOwner->IsImmortal())
                continue;
            // A share of 0.25 of 80 hit points gives the part 20. Parts with an immortal owner
            // were skipped above.
            part.m_fHealth = part.m_fShare * fValue;
            if (part.m_fHealth >= part.m_fMaxHealth)
            {
                part.m_fArmour = part.m_fMaxArmour;
                part.m_fLowestHealth = part.m_fHealth;
            }
            else
                part.m_fLowestHealth = std::min(part.m_fLowestHealth, part.m_fHealth);
        }
    }
    NotifyHitPointsChanged();
}

// Sets the maximum and also refills: each part's current health becomes its share of the new
// value, except where the part's owner is immortal and only the maximum changes.
void CInteractiveObject::SetMaxHitPoints(float fValue)
{
    if (m_Desc.m_bImmortal)
        return;
    m_Desc.m_fMaxHitPoints = fValue;
    for (CPhysicalPartInfo& part : GetPhysicalState())
    {
        const float fHealth = part.m_fShare * fValue;
        if (!(part.m_pOwner && part.m_pOwner->IsImmortal()))
        {
            part.m_fHealth = fHealth;
            // Compared with the part's old maximum. Raising 100 to 200 at a share of 0.5 gives 100
            // against 50, which restores the armour and resets the lowest health.
            if (fHealth >= part.m_fMaxHealth)
            {
                part.m_fArmour = part.m_fMaxArmour;
                part.m_fLowestHealth = fHealth;
            }
            else
                part.m_fLowestHealth = std::min(part.m_fLowestHealth, fHealth);
        }
        // Must stay after the comparison above, which needs the old maximum.
        part.m_fMaxHealth = fHealth;
    }
    NotifyHitPointsChanged();
}

// The heal is an ordinary positive change, so it is spread over all parts and capped at their
// maxima; the bullet plays no role.
void CInteractiveObject::ApplyCoopHeal(IBullet* /*pBullet*/)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData)
        ChangeHitPoints(*pGlobalData->m_physicsData.GetCoopHeal());
}

// Listeners get the parts first, then the ratio, which is zero as soon as a critical part is dead.
void CInteractiveObject::NotifyHitPointsChanged()
{
    m_PhysicalStateEvent.Fire(GetPhysicalState());
    m_HealthRatioEvent.Fire(GetTotalHitPoints() / m_Desc.m_fMaxHitPoints);
}

float CInteractiveObject::GetDisplayHealthRatio()
{
    const SPhysicalState& state = GetPhysicalState();
    if (state.IsEmpty())
        return 0.0f;
    // Other kinds show their first part alone.
    if (m_Desc.m_eObjectType != EOT_PLANE)
        return state[0].GetHealthRatio();

    // Critical parts first, each class from the most damaged.
    std::vector<std::pair<bool, float>> vParts;
    for (const CPhysicalPartInfo& part : state)
        vParts.emplace_back(part.m_bCritical, part.GetHealthRatio());
    // Swaps neighbours until a pass changes nothing. The comparisons are strict, so equal entries
    // never swap and the loop ends. Non-critical 0.2, critical 0.9, critical 0.4 becomes critical
    // 0.4, critical 0.9, non-critical 0.2.
    for (bool bSwapped = true; bSwapped;)
    {
        bSwapped = false;
        for (size_t i = 0; i + 1 < vParts.size(); ++i)
        {
            const std::pair<bool, float>& a = vParts[i];
            const std::pair<bool, float>& b = vParts[i + 1];
            if ((a.second > b.second && a.first == b.first) || (!a.first && b.first))
            {
                std::swap(vParts[i], vParts[i + 1]);
                bSwapped = true;
            }
        }
    }
    // A plane of fewer parts counts the missing ones as intact.
    while (vParts.size() < static_cast<size_t>(PLANE_DISPLAY_PARTS))
        vParts.emplace_back(false, 1.0f);
    const float r0 = vParts[0].second;
    const float r1 = vParts[1].second;
    // The padding above guarantees that these indices exist; for a plane of four parts both tail
    // terms vanish.
    const float r4 = vParts[4].second;
    const float r5 = vParts[5].second;
    const float s = r0 * r0;
    // The worst entry dominates: at r0 = 0 the result is 0, and with everything whole it is 1.
    // With r0 = 0.5 and the rest whole, s is 0.25 and the result is 0.875 * 0.5 + 0.125 = 0.5625.
    return (1.0f - DISPLAY_SECOND_WEIGHT * s) * r0 + DISPLAY_SECOND_WEIGHT * s * r1 - DISPLAY_TAIL_WEIGHT * s * (1.0f - r4) -
           DISPLAY_TAIL_WEIGHT * s * (1.0f - r5);
}

void CInteractiveObject::DebugDrawPhysicalParts()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CDebugDrawManager* pDebugDraw = pEngine ? pEngine->GetDebugDrawManager() : nullptr;
    if (!pDebugDraw)
        return;
    const OrvexMatrix3x3& mRotation = GetGlobalOrientationMatrix();
    const OrvexVector3f vPosition = GetGlobalPosition();
    for (const CPhysicalPartInfo& part : GetPhysicalState())
    {
        const OrvexObb3d box = GetPartWorldBox(part, mRotation, vPosition);
        const OrvexVector3f vSize = part.m_vBoxMax - part.m_vBoxMin;
        // Green fading to black as the part loses health (the engine's 32-bit colour word).
        const int32_t iShade = -128 - static_cast<int32_t>(part.GetHealthRatio() * 127.0f);
        // The negative product wraps into the unsigned word, which sets the top byte to 0xFF: a
        // whole part has shade -255 and gives 0xFF01FF00.
        const uint32_t uColor = static_cast<uint32_t>(iShade * 0xFF00);
        pDebugDraw->DrawOBB3D(&box.m_mOrientation, &box.m_vPosition, &vSize, uColor, 1.0f, 0.0f);
    }
}
