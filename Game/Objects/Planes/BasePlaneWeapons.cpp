// The plane's weapons: the mounts of its record, one weapon per kind, the current secondary
// weapon and the relays of the weapons' events.
#include "Game/Objects/Planes/BasePlane.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
const SPlaneWeaponsConfig* PlaneWeaponsOf(int32_t iPlaneType)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pRecord = pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(iPlaneType) : nullptr;
    return pRecord ? &pRecord->m_Weapons : nullptr;
}

// Whether the mount takes the kind (0 machine gun, 1 bomb, 2 torpedo, 3 rocket).
bool MountTakes(const SWeaponSlotConfig& mount, int32_t iKind)
{
    switch (iKind)
    {
    case EWT_MACHINEGUN:
        return mount.m_bGun;
    case EWT_BOMB:
        return mount.m_bBomb;
    case EWT_TORPEDO:
        return mount.m_bTorpedo;
    case EWT_ROCKET:
        return mount.m_bRocket;
    default:
        return false;
    }
}

// The reload time of a secondary kind on a player's plane or an AI's.
float SpawnDelay(const SPlaneWeaponsConfig& weapons, int32_t iKind, bool bPlayer)
{
    switch (iKind)
    {
    case EWT_BOMB:
        return bPlayer ? weapons.m_fBombPlayerSpawnDelay : weapons.m_fBombAISpawnDelay;
    case EWT_TORPEDO:
        return bPlayer ? weapons.m_fTorpedoPlayerSpawnDelay : weapons.m_fTorpedoAISpawnDelay;
    default:
        return bPlayer ? weapons.m_fRocketPlayerSpawnDelay : weapons.m_fRocketAISpawnDelay;
    }
}
} // namespace

void CBasePlane::QueueWeaponMount(int32_t iMount, int32_t iWeaponKind) { m_vMountQueue.push_back({iMount, iWeaponKind}); }

bool CBasePlane::AddSecondaryWeapon(int32_t iKind)
{
    const SPlaneWeaponsConfig* pWeapons = PlaneWeaponsOf(m_iPlaneType);
    if (!pWeapons)
        return false;
    bool bQueued = false;
    for (int32_t i = 0; i < pWeapons->m_Slots.GetCount(); ++i)
    {
        if (IsMountUsed(i))
            continue;
        if (iKind > EWT_ROCKET || MountTakes(pWeapons->m_Slots[i], iKind))
        {
            QueueWeaponMount(i, iKind);
            bQueued = true;
        }
    }
    return bQueued;
}

void CBasePlane::CreateWeapons()
{
    const SPlaneWeaponsConfig* pWeapons = PlaneWeaponsOf(m_iPlaneType);
    const bool bPlayer = m_Desc.m_iPlayer != 0;
    for (const SQueuedMount& entry : m_vMountQueue)
    {
        const int32_t iMount = entry.m_iMount;
        const int32_t iKind = entry.m_iWeaponKind;
        const bool bMountKnown = pWeapons && iMount >= 0 && iMount < pWeapons->m_Slots.GetCount();
        if (!bMountKnown || iKind < EWT_MACHINEGUN || iKind > EWT_ROCKET)
        {
            ORVEX_REPORT("CBasePlane::CreateWeapons", "plane type %d: mount %d of kind %d is no mount of the record; left out",
                         static_cast<int>(m_iPlaneType), static_cast<int>(iMount), static_cast<int>(iKind));
            continue;
        }
        const SWeaponSlotConfig& mount = pWeapons->m_Slots[iMount];
        IWeapon*& pWeapon = m_apWeapons[iKind];
        if (!pWeapon)
        {
            if (!MountTakes(mount, iKind))
            {
                ORVEX_REPORT("CBasePlane::CreateWeapons", "plane type %d: mount %d takes no weapon of kind %d; left out",
                             static_cast<int>(m_iPlaneType), static_cast<int>(iMount), static_cast<int>(iKind));
                continue;
            }
            if (iKind == EWT_MACHINEGUN)
                pWeapon = new CMachinegunWeapon(this, pWeapons->m_iMachinegunStreakInterval,
                                                pWeapons->m_fMachinegunShootPeriod, pWeapons->m_fMachinegunDamage);
            else
            {
                CHeavyWeapon* pHeavy = nullptr;
                if (iKind == EWT_BOMB)
                    pHeavy = new CBombWeapon(this);
                else if (iKind == EWT_TORPEDO)
                    pHeavy = new CTorpedoWeapon(this);
                else
                    pHeavy = new CRocketWeapon(this);
                pHeavy->SetReloadTime(SpawnDelay(*pWeapons, iKind, bPlayer));
                pHeavy->GetAmmoChangedEvent().Bind(this, &CBasePlane::RelayAmmoChanged);
                pHeavy->GetBulletCreatedEvent().Bind(this, &CBasePlane::RelayBulletCreated);
                pWeapon = pHeavy;
                m_iSecondWeapon = iKind;
            }
            pWeapon->GetFiredEvent().Bind(this, &CBasePlane::RelayWeaponFired);
        }
        m_vMountUsed[static_cast<size_t>(iMount)] = 1;
        pWeapon->AddMountPoint(mount.m_vPosition, mount.m_iVisualPartIdx);
    }
    m_vMountQueue.clear();
}

bool CBasePlane::IsMountUsed(int32_t iMount) const
{
    return iMount >= 0 && static_cast<size_t>(iMount) < m_vMountUsed.size() &&
           m_vMountUsed[static_cast<size_t>(iMount)] != 0;
}

IWeapon* CBasePlane::GetWeapon(int32_t iKind) const
{
    return iKind >= EWT_MACHINEGUN && iKind < EWT_NONE ? m_apWeapons[iKind] : nullptr;
}

int32_t CBasePlane::GetWeaponAmmo(int32_t iKind) const
{
    const IWeapon* pWeapon = GetWeapon(iKind);
    return pWeapon ? pWeapon->GetAmmo() : 0;
}

void CBasePlane::CycleSecondWeapon(bool bForward)
{
    if (m_iSecondWeapon == EWT_NONE)
        return;
    int32_t iKind = m_iSecondWeapon;
    do
    {
        if (bForward)
            iKind = iKind + 1 >= EWT_NONE ? EWT_BOMB : iKind + 1;
        else
            iKind = iKind - 1 < EWT_BOMB ? EWT_FAKE_FLAK : iKind - 1;
    } while (!m_apWeapons[iKind]);
    m_iSecondWeapon = iKind;
    m_SecondaryWeaponEvent.Call(static_cast<EWeaponType>(iKind));
}

void CBasePlane::ChangeSecondWeapon(int32_t iKind)
{
    if (!GetWeapon(iKind))
        return;
    m_iSecondWeapon = iKind;
    m_SecondaryWeaponEvent.Call(static_cast<EWeaponType>(iKind));
}

void CBasePlane::RelayAmmoChanged(IWeapon::SWeaponAmmoChangeDesc* pChange)
{
    if (pChange && pChange->m_pWeapon && pChange->m_pWeapon->GetWeaponType() == m_iSecondWeapon)
        m_AmmoEvent.Fire(pChange);
}

void CBasePlane::DeleteWeapons()
{
    for (IWeapon*& pWeapon : m_apWeapons)
    {
        if (!pWeapon)
            continue;
        pWeapon->GetFiredEvent().Unbind();
        pWeapon->GetAmmoChangedEvent().Unbind();
        pWeapon->GetBulletCreatedEvent().Unbind();
        delete pWeapon;
        pWeapon = nullptr;
    }
    m_iSecondWeapon = EWT_NONE;
}
