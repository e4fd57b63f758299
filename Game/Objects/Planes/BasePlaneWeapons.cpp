// The plane's weapons: the mounts of its record, one weapon per kind, the current secondary
// weapon and the relays of the weapons' events.
#include "Game/Objects/Planes/BasePlane.h"

#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/Controller.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "OrvexEngine/Interface/Useful/Report.h"


namespace
{
// Returns a pointer into the record itself, not a copy. It is null when there is no global data or
// no record for the type, so callers test it before they read mounts or delays.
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

// The kinds a secondary mount holds and the cycling goes through: 1 .. 6, never the machine gun.
bool IsSecondaryKind(int32_t iKind) { return iKind >= EWT_BOMB && iKind <= EWT_FAKE_FLAK; }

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

// Only notes the request and checks nothing: CreateWeapons later tests the mount, the kind and
// whether the two fit.
void CBasePlane::QueueWeaponMount(int32_t iMount, int32_t iWeaponKind) { m_vMountQueue.push_back({iMount, iWeaponKind}); }

// Queues the kind on every unused mount that takes it; the weapon itself appears when
// CreateWeapons works through the queue. With three free mounts flagged gun, bomb, and bomb plus
// rocket, a request for rockets queues only mount 2 and returns true. False means no record or no
// mount to queue.
bool CBasePlane::AddSecondaryWeapon(int32_t iKind)
{
    const SPlaneWeaponsConfig* pWeapons = PlaneWeaponsOf(m_iPlaneType);
    if (!pWeapons)
        return false;
    bool bQueued = false;
    for (int32_t i = 0; i < pWeapons->m_Slots.GetCount(); ++i)
    {
        // A mount counts as used only once CreateWeapons has filled it, so two requests before
        // that call can queue the same mount twice.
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

// Turns the queue into weapons in the order of queueing. The first accepted entry of a kind
// creates its one weapon and binds the events; later entries of that kind only add mount points.
// Bombs queued on the free mounts 1 and 2 thus give one bomb weapon with two mount points.
void CBasePlane::CreateWeapons()
{
    const SPlaneWeaponsConfig* pWeapons = PlaneWeaponsOf(m_iPlaneType);
    const bool bPlayer = m_Desc.m_iPlayer != 0;
    const char* szType = GetPlaneName(m_iPlaneType);
    for (const SQueuedMount& entry : m_vMountQueue)
    {
        const int32_t iMount = entry.m_iMount;
        const int32_t iKind = entry.m_iWeaponKind;
        // Without a record the count is 0, so every entry fails the range test below and pWeapons
        // is not dereferenced further down.
        const int32_t iMounts = pWeapons ? pWeapons->m_Slots.GetCount() : 0;
        if (iMount < 0 || iMount >= iMounts || iKind < EWT_MACHINEGUN || iKind > EWT_ROCKET)
        {
            ORVEX_REPORT_BAD_INPUT("CBasePlane::CreateWeapons", szType ? szType : "plane record",
                                   "mount %d of kind %d: the record has %d mounts and planes carry kinds 0 to 3; "
                                   "left out",
                                   static_cast<int>(iMount), static_cast<int>(iKind), static_cast<int>(iMounts));
            continue;
        }
        const SWeaponSlotConfig& mount = pWeapons->m_Slots[iMount];
        if (!MountTakes(mount, iKind))
        {
            ORVEX_REPORT_BAD_INPUT("CBasePlane::CreateWeapons", szType ? szType : "plane record",
                                   "mount %d takes no weapon of kind %d; left out", static_cast<int>(iMount),
                                   static_cast<int>(iKind));
            continue;
        }
        IWeapon*& pWeapon = m_apWeapons[iKind];
        if (!pWeapon)
        {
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
                // The plane's description picks the delay here; SetPlayer picks it again from the
                // player it is given.
                pHeavy->SetReloadTime(SpawnDelay(*pWeapons, iKind, bPlayer));
                pHeavy->GetAmmoChangedEvent().Bind(this, &CBasePlane::RelayAmmoChanged);
                pHeavy->GetBulletCreatedEvent().Bind(this, &CBasePlane::RelayBulletCreated);
                pWeapon = pHeavy;
                // The kind created last becomes the current one: bombs and then rockets in the
                // queue leave rockets selected. Unlike CycleSecondWeapon and ChangeSecondWeapon,
                // this fires no secondary weapon event.
                m_iSecondWeapon = iKind;
            }
            pWeapon->GetFiredEvent().Bind(this, &CBasePlane::RelayWeaponFired);
            // A weapon added after the player's controller settings were applied (a script's
            // rockets) aims as the plane's other weapons do.
            if (m_pControllerManager &&
                m_pControllerManager->GetManualControllerMode() != CControllerManager::EMCM_NONE)
                pWeapon->SetControllerSetup(m_pControllerManager->GetManualControllerType(),
                                            m_pControllerManager->GetManualControllerMode());
        }
        // A mount already used (queued twice) carries nothing more.
        if (IsMountUsed(iMount))
            continue;
        // m_vMountUsed must already cover every mount of the record: IsMountUsed answers false
        // beyond its end, and this write checks no bounds.
        m_vMountUsed[static_cast<size_t>(iMount)] = 1;
        pWeapon->AddMountPoint(mount.m_vPosition, mount.m_iVisualPartIdx);
    }
    // Rejected entries go too, so each is reported once and not tried again at the next call.
    m_vMountQueue.clear();
}

// Stores the player, finds its number, applies the profile's decals and then sets the reload times
// of the heavy weapons again. With null the number becomes -1, the decals 0 and the delays those
// of an AI plane.
void CBasePlane::SetPlayer(CPlayer* pPlayer)
{
    const SPlaneWeaponsConfig* pWeapons = PlaneWeaponsOf(m_iPlaneType);
    m_pPlayer = pPlayer;
    // The player's number: where the mission keeps it.
    m_iPlayerNumber = -1;
    if (pPlayer)
    {
        IGlobalAccess* pAccess = GetGlobalAccess();
        IObjectAccess* pObjects = pAccess ? pAccess->GetObjectAccess() : nullptr;
        for (int32_t i = 0; i < 2 && m_iPlayerNumber < 0; ++i)
            if (pObjects && pObjects->GetPlayer(i) == pPlayer)
                m_iPlayerNumber = i;
    }
    // The decals of the player's profile; a player the mission does not list has none.
    int32_t aiDecals[SProfile::DECALS] = {};
    if (pPlayer && m_iPlayerNumber >= 0)
    {
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
        if (const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(m_iPlayerNumber) : nullptr)
            for (int i = 0; i < SProfile::DECALS; ++i)
                aiDecals[i] = pProfile->m_aiPlaneDecals[i];
    }
    SetCamouflage(aiDecals[SProfile::DECAL_NOSE_ART], aiDecals[SProfile::DECAL_WING_ART],
                  aiDecals[SProfile::DECAL_COCKPIT_ART]);
    if (!pWeapons)
        return;
    // Weapons created before the player was known get the matching delays here. A kind the plane
    // lacks is a null entry, for which dynamic_cast yields null, so it is skipped.
    for (int iKind : {EWT_BOMB, EWT_TORPEDO, EWT_ROCKET})
        if (auto* pHeavy = dynamic_cast<CHeavyWeapon*>(m_apWeapons[iKind]))
            pHeavy->SetReloadTime(SpawnDelay(*pWeapons, iKind, pPlayer != nullptr));
}

void CBasePlane::SetCamouflage(int32_t iNose, int32_t iWing, int32_t iCockpit)
{
    ApplyProfileCamouflage(iNose, iWing, iCockpit);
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

// Steps through the kinds, wrapping at the ends, until it meets one that has a weapon. With bombs
// (1) and rockets (3), forward from 3 tries 4, 5 and 6, wraps to 1 and selects bombs.
void CBasePlane::CycleSecondWeapon(bool bForward)
{
    if (!IsSecondaryKind(m_iSecondWeapon))
        return;
    int32_t iKind = m_iSecondWeapon;
    // One round of the secondary kinds comes back to the current one at the latest.
    for (int32_t iStep = EWT_BOMB; iStep <= EWT_FAKE_FLAK; ++iStep)
    {
        if (bForward)
            iKind = iKind + 1 >= EWT_NONE ? EWT_BOMB : iKind + 1;
        else
            iKind = iKind - 1 < EWT_BOMB ? EWT_FAKE_FLAK : iKind - 1;
        if (m_apWeapons[iKind])
        {
            // If the current kind is the only one carried, the sixth step lands on it again and
            // the event still fires.
            m_iSecondWeapon = iKind;
            m_SecondaryWeaponEvent.Call(static_cast<EWeaponType>(iKind));
            return;
        }
    }
}

// A kind without a weapon is ignored, so the selection cannot move to an empty entry. Choosing the
// kind already selected fires the event again.
void CBasePlane::ChangeSecondWeapon(int32_t iKind)
{
    if (!IsSecondaryKind(iKind) || !GetWeapon(iKind))
        return;
    m_iSecondWeapon = iKind;
    m_SecondaryWeaponEvent.Call(static_cast<EWeaponType>(iKind));
}

void CBasePlane::RelayAmmoChanged(IWeapon::SWeaponAmmoChangeDesc* pChange)
{
    // Listeners hear only of the current secondary weapon; changes to the others are dropped, not
    // kept for a later switch.
    if (pChange && pChange->m_pWeapon && pChange->m_pWeapon->GetWeaponType() == m_iSecondWeapon)
        m_AmmoEvent.Fire(pChange);
}

void CBasePlane::DeleteWeapons()
{
    for (IWeapon*& pWeapon : m_apWeapons)
    {
        if (!pWeapon)
            continue;
        // Unbound before the delete, so that nothing a weapon might fire while it is destroyed
        // reaches the plane.
        pWeapon->GetFiredEvent().Unbind();
        pWeapon->GetAmmoChangedEvent().Unbind();
        pWeapon->GetBulletCreatedEvent().Unbind();
        delete pWeapon;
        pWeapon = nullptr;
    }
    // EWT_NONE is no secondary kind, so CycleSecondWeapon returns at once until a new weapon is
    // created.
    m_iSecondWeapon = EWT_NONE;
}

int CBasePlane::GetControlOwnerKind() const
{
    return m_pControllerManager ? m_pControllerManager->GetControlOwner() : static_cast<int>(ECOK_AI);
}

bool CBasePlane::IsInNoseView() const
{
    const CPlayerVNCameraManager* pCameras = m_pPlayer ? m_pPlayer->GetCameraManager() : nullptr;
    const CPlaneVNCameraManager* pViews = pCameras ? pCameras->GetPlaneCameras() : nullptr;
    return pViews && pViews->GetView() == EPCV_NOSE;
}

void CBasePlane::GetLookValue(float& fX, float& fY) const
{
    const OrvexVector2f vLook = GetLook();
    fX = vLook.x;
    fY = vLook.y;
}

int CBasePlane::GetManualPlayerIndex() const { return m_pControllerManager ? m_pControllerManager->GetPlayer() : -1; }

// Needs both conditions: no AI override and every control bit set. A player who steers only some
// of the controls does not count.
bool CBasePlane::IsFullyManual() const
{
    return m_pControllerManager && !m_pControllerManager->IsAIOverride() &&
           m_pControllerManager->GetManualControlBits() == CPlaneController::CONTROL_ALL;
}

bool CBasePlane::GetAimDirection(OrvexVector3f& vDirection) const
{
    return CMachinegunWeapon::GetCrosshairDirection(*this, *this, vDirection);
}
